/*
 * Reads the items of a stored record one after the other from a DWG or a DXF filer, and replaces
 * names of style elements that a drawing lacks. Both readers keep an ok flag that the first
 * failure clears; from then on their reads do nothing, so a caller can list its reads without
 * testing each one. The failure is reported once, with the source position that was handed through
 * from the read. The DWG reader takes values in typed calls, while the DXF reader fetches a
 * generic item and checks its kind first.
 */
#include "trv_recorditems.h"

#include "AcGeVector3d.h"
#include "AcUt.h"
#include "HostResbuf.h"
#include "TRV_COStream.h"
#include "trv_moduleglue.h"

// Returns whether status was eOk, so that a caller can report and branch in one step. The line
// shown is that of where, not of this function.
bool trvCheckFiling(Acad::ErrorStatus status, const char* sourceName, std::source_location where) {
  if (status == Acad::eOk) return true;
  trvAssertFailed(acadErrorStatusText(status), sourceName, static_cast<int>(where.line()));
  return false;
}

// ---- DWG ----

bool TRV_DwgItemReader::take(Acad::ErrorStatus status, const std::source_location& where) {
  // m_Ok only ever goes from true to false here. The return value tells the caller whether the
  // value just read may be used.
  if (status != Acad::eOk) {
    m_Ok = false;
    trvCheckFiling(status, m_SourceName, where);
  }
  return m_Ok;
}

void TRV_DwgItemReader::check(Acad::ErrorStatus status, std::source_location where) {
  // After a failure further statuses are dropped, so one broken record does not raise a box for
  // each item.
  if (m_Ok) take(status, where);
}

void TRV_DwgItemReader::readInt16(Adesk::Int16& value, std::source_location where) {
  if (m_Ok) take(m_pFiler->readInt16(&value), where);
}

void TRV_DwgItemReader::readInt16(Adesk::Int32& value, std::source_location where) {
  // The filer fills 16 bits, so a local of that size takes the value and is then widened: a stored
  // -1 stays -1. On failure value keeps what it had.
  Adesk::Int16 stored = 0;
  if (m_Ok && take(m_pFiler->readInt16(&stored), where)) value = stored;
}

void TRV_DwgItemReader::readInt16(AcDb::LineWeight& value, std::source_location where) {
  Adesk::Int16 stored = 0;
  if (m_Ok && take(m_pFiler->readInt16(&stored), where)) value = static_cast<AcDb::LineWeight>(stored);
}

void TRV_DwgItemReader::readBoolean(Adesk::Int32& value, std::source_location where) {
  Adesk::Boolean stored = 0;
  if (m_Ok && take(m_pFiler->readBoolean(&stored), where)) value = stored;
}

void TRV_DwgItemReader::readDouble(double& value, std::source_location where) {
  if (m_Ok) take(m_pFiler->readDouble(&value), where);
}

void TRV_DwgItemReader::readVector3d(AcGeVector3d& value, std::source_location where) {
  if (m_Ok) take(m_pFiler->readVector3d(&value), where);
}

void TRV_DwgItemReader::readString(CString& value, std::source_location where) {
  if (!m_Ok) return;
  char* text = nullptr;
  // A null string from the filer is read as an empty one.
  if (take(m_pFiler->readString(&text), where)) value = text != nullptr ? text : "";
  // The filer allocates the text and the reader has to free it, also when the read failed after
  // allocating.
  if (text != nullptr) acad_free(text);
}

// ---- DXF ----

namespace {

// Both widths are accepted, so an integer item fits whichever integer group code it was stored
// under.
bool isInteger(const resbuf& item) {
  return hostItemKindIs(item, HostResbufKind::kInt16) || hostItemKindIs(item, HostResbufKind::kInt32);
}
bool isReal(const resbuf& item) { return hostItemKindIs(item, HostResbufKind::kReal); }
bool isPoint(const resbuf& item) { return hostItemKindIs(item, HostResbufKind::kPoint); }
bool isText(const resbuf& item) { return hostItemKindIs(item, HostResbufKind::kText); }
bool isBinary(const resbuf& item) { return hostItemKindIs(item, HostResbufKind::kBinary); }

}  // namespace

// Fetches the next item and returns it if its kind fits, otherwise null. The pointer is to m_Item,
// which the next read overwrites.
const resbuf* TRV_DxfItemReader::next(bool (*kindFits)(const resbuf&),
                                      const std::source_location& where) {
  if (!m_Ok) return nullptr;
  const Acad::ErrorStatus es = m_pFiler->readItem(&m_Item);
  // The kind is tested only after a successful read; otherwise m_Item could still hold the item
  // before.
  if (es == Acad::eOk && kindFits(m_Item)) return &m_Item;
  m_Ok = false;
  // The end of the items leaves the filer's status as it was: a record cut short is a bad
  // sequence all the same.
  if (m_pFiler->filerStatus() == Acad::eOk) {
    // es being eOk here means that an item came but was of the wrong kind; otherwise there was no
    // item left. An error the filer already has is kept and not replaced.
    if (es == Acad::eOk)
      m_pFiler->setError(Acad::eBadDxfSequence, "Error: unexpected group code %d", int{m_Item.restype});
    else
      m_pFiler->setError(Acad::eBadDxfSequence, "Error: the record ends early");
  }
  // Reports the filer's status and not es, which is eOk for an item of the wrong kind.
  trvCheckFiling(m_pFiler->filerStatus(), m_SourceName, where);
  return nullptr;
}

void TRV_DxfItemReader::readInt16(Adesk::Int16& value, std::source_location where) {
  if (const resbuf* item = next(isInteger, where)) value = item->resval.rint;
}

void TRV_DxfItemReader::readInt16(Adesk::Int32& value, std::source_location where) {
  if (const resbuf* item = next(isInteger, where)) value = item->resval.rint;
}

void TRV_DxfItemReader::readInt16(AcDb::LineWeight& value, std::source_location where) {
  if (const resbuf* item = next(isInteger, where))
    value = static_cast<AcDb::LineWeight>(item->resval.rint);
}

void TRV_DxfItemReader::readInt32(Adesk::Int32& value, std::source_location where) {
  if (const resbuf* item = next(isInteger, where)) value = static_cast<Adesk::Int32>(item->resval.rlong);
}

void TRV_DxfItemReader::readDouble(double& value, std::source_location where) {
  if (const resbuf* item = next(isReal, where)) value = item->resval.rreal;
}

void TRV_DxfItemReader::readVector3d(AcGeVector3d& value, std::source_location where) {
  if (const resbuf* item = next(isPoint, where))
    value.set(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
}

void TRV_DxfItemReader::readString(CString& value, std::source_location where) {
  if (const resbuf* item = next(isText, where))
    value = item->resval.rstring != nullptr ? item->resval.rstring : "";
}

// Hands out the whole item, or null on failure; use its data before the next read.
const resbuf* TRV_DxfItemReader::readBinary(std::source_location where) {
  return next(isBinary, where);
}

// ---- names of the style elements ----

CString trvCheckStyleElementName(const CString& stored, bool tableLacksName, UINT kindId,
                                 const char* kindFallback, const CString& replacement,
                                 CString& lastMissing, int& repeatCount) {
  // lastMissing and repeatCount belong to the caller and must be kept between calls. "A" missing
  // twice in a row gives counts 0 and 1, so the hint comes once; if "B" is then missing, the count
  // is 0 again and a new hint is shown.
  if (stored != lastMissing)
    repeatCount = 0;
  else
    ++repeatCount;
  // A name that is found leaves lastMissing alone: after "A" missing, "B" found and "A" missing
  // again, the count is 1 and no second hint appears.
  if (!tableLacksName) return stored;
  if (repeatCount == 0) {
    // The strings are loaded anew for each hint, in the thread's language of the moment.
    const CString notFound = trvLoadString(407, "%s nicht gefunden");
    const CString kind = trvLoadString(kindId, kindFallback);
    const CString insteadOf = trvLoadString(267, "Verwende an Stelle von '%s' %s");
    const CString replacedBy = kind + " '" + replacement + "'";
    CString sentence;
    // Fills the two %s in order: the missing name, then the kind with its replacement. A
    // translated text has to keep that order.
    sentence.Format(insteadOf, static_cast<const char*>(stored), static_cast<const char*>(replacedBy));
    trvBeep << setFormat(notFound) << kind << "!\n" << sentence << kTrvHint;
  }
  lastMissing = stored;
  return replacement;
}
