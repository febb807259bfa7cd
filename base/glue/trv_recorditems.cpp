/*
 * Reads typed items one after another from a DWG or DXF filer into a record's fields and turns the
 * first failure into one assertion box. Both readers keep a flag that drops at that failure; later
 * reads see it and leave the filer and their fields alone. DWG reads pass their status through
 * done, while DXF reads go through next, which also checks the item's kind before a value is taken
 * from it. Values that arrive whole but cannot be right, such as a real that is not finite, are
 * marked on the filer as well, so its status shows the failure to whoever asks it later. A nested
 * record's result is handed over with take, which shows no box.
 */
#include "trv_recorditems.h"

#include <cmath>
#include <cstdint>

#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcUt.h"
#include "HostResbuf.h"
#include "trv_moduleglue.h"

// The line shown is that of the call which supplied where. The readers pass it down unchanged, so
// the box points at the record's own read and not at a helper here.
bool trvCheckFiling(Acad::ErrorStatus status, const char* sourceName, TRV_SourceSite where) {
  if (status == Acad::eOk) return true;
  trvAssertFailed(acadErrorStatusText(status), sourceName, static_cast<int>(where.line()));
  return false;
}

// ---- DWG ----

bool TRV_DwgItemReader::done(Acad::ErrorStatus status, const TRV_SourceSite& where) {
  // Leaves the filer's status alone: a failing filer call is expected to come with its status, and
  // fail sets it for damage found here.
  if (status != Acad::eOk) {
    m_Ok = false;
    trvCheckFiling(status, m_SourceName, where);
  }
  return m_Ok;
}

// The flag is tested first, so a failure after the first one raises no second box.
bool TRV_DwgItemReader::check(Acad::ErrorStatus status, TRV_SourceSite where) {
  return m_Ok && done(status, where);
}

// The filer is marked before the box, so status() already answers with the failure. After an
// earlier failure nothing happens, and the first status stays.
void TRV_DwgItemReader::fail(TRV_SourceSite where) {
  if (!m_Ok) return;
  m_pFiler->setFilerStatus(Acad::eDwgObjectImproperlyRead);
  done(Acad::eDwgObjectImproperlyRead, where);
}

// Fails if either the nested status or the filer's is bad. The filer receives the nested status
// only while its own is still eOk, so an earlier failure is not overwritten.
bool TRV_DwgItemReader::take(Acad::ErrorStatus status) {
  if (status == Acad::eOk && m_pFiler->filerStatus() == Acad::eOk) return m_Ok;
  if (m_pFiler->filerStatus() == Acad::eOk) m_pFiler->setFilerStatus(status);
  m_Ok = false;
  return false;
}

namespace {

// The overloads let readReal test a real, a vector or a point by its type; one bad coordinate
// rejects the whole value.
bool allFinite(double value) { return std::isfinite(value); }
bool allFinite(const AcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool allFinite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

// A real that is not finite was written by no record's writer: damage, as a failing read is.
template <typename Value>
bool TRV_DwgItemReader::readReal(Value& value, Acad::ErrorStatus (AcDbDwgFiler::*read)(Value*),
                                 const TRV_SourceSite& where) {
  // The filer writes into a copy, so the caller's field changes only after both the read and the
  // finite test have passed.
  Value stored = value;
  if (!m_Ok || !done((m_pFiler->*read)(&stored), where)) return false;
  if (!allFinite(stored)) {
    fail(where);
    return false;
  }
  value = stored;
  return true;
}

bool TRV_DwgItemReader::readDouble(double& value, TRV_SourceSite where) {
  return readReal(value, &AcDbDwgFiler::readDouble, where);
}

bool TRV_DwgItemReader::readVector3d(AcGeVector3d& value, TRV_SourceSite where) {
  return readReal(value, &AcDbDwgFiler::readVector3d, where);
}

bool TRV_DwgItemReader::readString(CString& value, TRV_SourceSite where) {
  if (!m_Ok) return false;
  char* text = nullptr;
  const bool read = done(m_pFiler->readString(&text), where);
  if (read) value = text != nullptr ? text : "";
  // The filer hands over an allocated string, which is freed here even if the read failed after
  // setting it.
  if (text != nullptr) acad_free(text);
  return read;
}

// Judges only the two values given: after an earlier failure finite ones still answer true, so
// ok() remains the test for the record.
bool TRV_DwgItemReader::finite(double x, double y, TRV_SourceSite where) {
  if (std::isfinite(x) && std::isfinite(y)) return true;
  fail(where);
  return false;
}

bool TRV_DwgItemReader::readSoftPointer(AcDbObjectId& value, TRV_SourceSite where) {
  AcDbSoftPointerId stored;
  if (!m_Ok || !done(m_pFiler->readSoftPointerId(&stored), where)) return false;
  value = stored;
  return true;
}

bool TRV_DwgItemReader::readHardPointer(AcDbObjectId& value, TRV_SourceSite where) {
  AcDbHardPointerId stored;
  if (!m_Ok || !done(m_pFiler->readHardPointerId(&stored), where)) return false;
  value = stored;
  return true;
}

bool TRV_DwgItemReader::readPoint3d(AcGePoint3d& value, TRV_SourceSite where) {
  return readReal(value, &AcDbDwgFiler::readPoint3d, where);
}

// ---- DXF ----

namespace {

// These tests are passed to next as the kind a field expects.
bool isReal(const resbuf& item) { return hostItemKindIs(item, HostResbufKind::kReal); }
bool isPoint(const resbuf& item) { return hostItemKindIs(item, HostResbufKind::kPoint); }
bool isText(const resbuf& item) { return hostItemKindIs(item, HostResbufKind::kText); }
bool isBinary(const resbuf& item) { return hostItemKindIs(item, HostResbufKind::kBinary); }
bool isReference(const resbuf& item) { return hostItemKindIs(item, HostResbufKind::kEntityName); }

}  // namespace

bool trvDxfIntegerFits(AcDbDxfFiler* filer, const resbuf& item, std::int64_t low, std::int64_t high) {
  if (hostItemIntegerFits(item, low, high)) return true;
  // An error already on the filer is kept, since the first failure is the one to report.
  if (filer->filerStatus() == Acad::eOk)
    filer->setError(Acad::eBadDxfSequence, "Error: value %lld in group %d does not fit its item",
                    static_cast<long long>(hostItemInteger(item)), int{item.restype});
  return false;
}

bool trvDxfRealFinite(AcDbDxfFiler* filer, const resbuf& item) {
  // A point and a real use different members of the item's value, so the kind decides which one is
  // read.
  const bool finite = isPoint(item) ? allFinite(AcGeVector3d(item.resval.rpoint[0], item.resval.rpoint[1],
                                                             item.resval.rpoint[2]))
                                    : allFinite(item.resval.rreal);
  if (finite) return true;
  if (filer->filerStatus() == Acad::eOk)
    filer->setError(Acad::eBadDxfSequence, "Error: a value that is not finite in group %d", int{item.restype});
  return false;
}

bool TRV_DxfItemReader::isInteger(const resbuf& item) {
  return hostItemKindIs(item, HostResbufKind::kInt16) || hostItemKindIs(item, HostResbufKind::kInt32);
}

// The returned pointer refers to m_Item, which the next read fills again, so callers take the
// value out at once.
const resbuf* TRV_DxfItemReader::next(bool (*kindFits)(const resbuf&),
                                      const TRV_SourceSite& where) {
  if (!m_Ok) return nullptr;
  const Acad::ErrorStatus es = m_pFiler->readItem(&m_Item);
  if (es == Acad::eOk && kindFits(m_Item)) return &m_Item;
  m_Ok = false;
  // The end of the items leaves the filer's status as it was: a record cut short is a bad
  // sequence all the same.
  if (m_pFiler->filerStatus() == Acad::eOk) {
    // Tells an item of the wrong kind, which has a group code to name, from a read that delivered
    // no item.
    if (es == Acad::eOk)
      m_pFiler->setError(Acad::eBadDxfSequence, "Error: unexpected group code %d", int{m_Item.restype});
    else
      m_pFiler->setError(Acad::eBadDxfSequence, "Error: the record ends early");
  }
  // Shows the filer's status and not es, because es may only say that the items have ended.
  trvCheckFiling(m_pFiler->filerStatus(), m_SourceName, where);
  return nullptr;
}

// Relies on the filer's error being set beforehand: with eOk there, trvCheckFiling would show no
// box.
void TRV_DxfItemReader::refuse(const TRV_SourceSite& where) {
  m_Ok = false;
  trvCheckFiling(m_pFiler->filerStatus(), m_SourceName, where);
}

// The range is checked on the whole value before any narrowing. For readInt16 it is -32768 to
// 32767, so a stored 40000 is refused and does not turn into -25536.
const resbuf* TRV_DxfItemReader::nextInteger(std::int64_t low, std::int64_t high, const TRV_SourceSite& where) {
  const resbuf* item = next(isInteger, where);
  if (item == nullptr || trvDxfIntegerFits(m_pFiler, *item, low, high)) return item;
  refuse(where);
  return nullptr;
}

bool TRV_DxfItemReader::readSubclass(const char* name, TRV_SourceSite where) {
  if (!m_Ok) return false;
  if (m_pFiler->atSubclassData(name)) return true;
  m_Ok = false;
  // After a failed parent's part the marker is not where it belongs: that failure had its box.
  if (m_pFiler->filerStatus() != Acad::eOk) return false;
  m_pFiler->setError(Acad::eBadDxfSequence, "Error: expected subclass marker %s", name);
  trvCheckFiling(Acad::eBadDxfSequence, m_SourceName, where);
  return false;
}

void TRV_DxfItemReader::fail(TRV_SourceSite where) {
  if (!m_Ok) return;
  // The message is set only on a filer without an error, but the box names a bad sequence either
  // way.
  if (m_pFiler->filerStatus() == Acad::eOk) m_pFiler->setError(Acad::eBadDxfSequence, "Error: damaged record");
  m_Ok = false;
  trvCheckFiling(Acad::eBadDxfSequence, m_SourceName, where);
}

// Works as the DWG reader's take does, except that the status goes in through setError with a
// message.
bool TRV_DxfItemReader::take(Acad::ErrorStatus status) {
  if (status == Acad::eOk && m_pFiler->filerStatus() == Acad::eOk) return m_Ok;
  if (m_pFiler->filerStatus() == Acad::eOk) m_pFiler->setError(status, "Error: damaged record");
  m_Ok = false;
  return false;
}

// Kind first, then value: the finite test picks its member by kind, so it must not see an item of
// another sort.
const resbuf* TRV_DxfItemReader::nextReal(bool (*kindFits)(const resbuf&), const TRV_SourceSite& where) {
  const resbuf* item = next(kindFits, where);
  if (item == nullptr || trvDxfRealFinite(m_pFiler, *item)) return item;
  refuse(where);
  return nullptr;
}

bool TRV_DxfItemReader::readDouble(double& value, TRV_SourceSite where) {
  const resbuf* item = nextReal(isReal, where);
  if (item != nullptr) value = item->resval.rreal;
  return item != nullptr;
}

bool TRV_DxfItemReader::readVector3d(AcGeVector3d& value, TRV_SourceSite where) {
  const resbuf* item = nextReal(isPoint, where);
  if (item != nullptr) value.set(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
  return item != nullptr;
}

bool TRV_DxfItemReader::readString(CString& value, TRV_SourceSite where) {
  const resbuf* item = next(isText, where);
  // A text item without a string counts as empty text and does not fail the record.
  if (item != nullptr) value = item->resval.rstring != nullptr ? item->resval.rstring : "";
  return item != nullptr;
}

bool TRV_DxfItemReader::readObjectId(AcDbObjectId& value, TRV_SourceSite where) {
  const resbuf* item = next(isReference, where);
  // The lookup's status is not examined, so only a missing item or one of another kind fails the
  // record here.
  if (item != nullptr) acdbGetObjectId(value, item->resval.rlname);
  return item != nullptr;
}

const resbuf* TRV_DxfItemReader::readBinary(TRV_SourceSite where) {
  // Use the chunk before the next read, which overwrites the item it is described by.
  return next(isBinary, where);
}
