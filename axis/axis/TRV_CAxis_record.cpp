// The grid axis's records, after the entity part.
//
//  #   item                              DWG            DXF          read when
//  -   subclass marker                   -              100 "TRV_AXIS"
//  1   version 2                         UInt16         70           always
//  2   start point                       Point3d        10           always
//  3   end point                         Point3d        11           always
//  4   normal                            Vector3d       210          always
//  5   text height (paper mm)            Double         40           always
//  6   label                             String         1            always
//  7   text style                        HardPointer    340          always
//  8   text colour index                 UInt16         71           always
//  9   symbol kind                       UInt16         72           always
//  10  label at the start                Boolean        290          DWG: version > 1
//  11  label at the end                  Boolean        291          DWG: version > 1
//  12  labels in the 0-degree direction  Boolean        292          DWG: version > 1
//  13  symbol fitted to the label        Boolean        293          DWG: version > 1
//  14  reserved byte                     chunk (1)      310          always
//  15  end marker 0x123ABC12             UInt32         -            DWG: version > 1, not compared
//
// A version-1 DWG record carries neither the flags nor the marker; its flags read as 1, 0, 0,
// 0. The DXF record is the same for every version and has no marker. DXF groups are checked
// one by one, the flags by the kind of their value only.
#include "TRV_CAxis.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "HostResbuf.h"
#include "trv_moduleglue.h"
#include "trv_recorditems.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

namespace {

using Code = AcDb::DxfCode;

// Flags of a record older than the one that files them.
constexpr int kOldCaptionStart = 1;

// A failing call of a writer or of the reserved-byte and marker readers: the box, and on.
void reportFiling(Acad::ErrorStatus status, int line) {
  if (status != Acad::eOk) trvAssertFailed(acadErrorStatusText(status), TRV_CAxis::kSource, line);
}

// The DXF reader's items in their fixed order. Each item must carry its group code; a
// mismatch sets the filer's error (50) with the code it expected and ends the record.
class AxisDxfReader {
 public:
  explicit AxisDxfReader(AcDbDxfFiler* filer) : m_pFiler(filer) {}

  // The next item when its code is `code`. Items the reader may take back are pushed back on
  // a mismatch, so that the next reader sees them.
  const resbuf* take(int code, bool pushBack, const char* message) {
    if (m_pFiler->readItem(&m_Item) != Acad::eOk) return nullptr;
    if (m_Item.restype == code) return &m_Item;
    if (pushBack) m_pFiler->pushBackItem();
    m_pFiler->setError(Acad::eInvalidDxfCode, message, code);
    return nullptr;
  }
  const resbuf* take(int code, bool pushBack = true) { return take(code, pushBack, "nError: expected group code %d"); }

  // An integer value, its group code unchecked (the flags). Another kind is a bad sequence.
  const resbuf* takeInteger() {
    if (m_pFiler->readItem(&m_Item) != Acad::eOk) return nullptr;
    if (hostItemKindIs(m_Item, HostResbufKind::kInt16) || hostItemKindIs(m_Item, HostResbufKind::kInt32))
      return &m_Item;
    m_pFiler->setError(Acad::eBadDxfSequence, "Error: group code %d carries no integer", int{m_Item.restype});
    return nullptr;
  }

  bool kindIs(const resbuf* item, HostResbufKind kind) {
    if (item == nullptr) return false;
    if (hostItemKindIs(*item, kind)) return true;
    m_pFiler->setError(Acad::eBadDxfSequence, "Error: group code %d carries a value of another kind",
                       int{item->restype});
    return false;
  }

  // The status a failed item leaves: the filer's, or a bad sequence when the filer kept none.
  Acad::ErrorStatus status() const {
    return m_pFiler->filerStatus() != Acad::eOk ? m_pFiler->filerStatus() : Acad::eBadDxfSequence;
  }

 private:
  AcDbDxfFiler* m_pFiler;
  resbuf m_Item{};
};

bool isInteger(const resbuf* item) {
  return item != nullptr &&
         (hostItemKindIs(*item, HostResbufKind::kInt16) || hostItemKindIs(*item, HostResbufKind::kInt32));
}

}  // namespace

Acad::ErrorStatus TRV_CAxis::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    const Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer);
    if (es != Acad::eOk) return es;
    filer->writeUInt16(kCurrentVersion);
    filer->writePoint3d(m_StartPoint);
    filer->writePoint3d(m_EndPoint);
    filer->writeVector3d(m_Normal);
    filer->writeDouble(m_dTHmm);
    filer->writeString(m_PosNumber);
    filer->writeHardPointerId(AcDbHardPointerId(m_TextStyleId));
    filer->writeUInt16(m_TextColorIndex);
    filer->writeUInt16(m_SymbolType);
    filer->writeBoolean(static_cast<Adesk::Boolean>(m_CaptionStart));
    filer->writeBoolean(static_cast<Adesk::Boolean>(m_CaptionEnd));
    filer->writeBoolean(static_cast<Adesk::Boolean>(m_AngleZero));
    filer->writeBoolean(static_cast<Adesk::Boolean>(m_Size));
    m_ReservedBlock.dwgOutFields(filer);
    reportFiling(filer->writeUInt32(kEndMarker), __LINE__);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CAxis::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    const Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer);
    if (es != Acad::eOk) return es;
    TRV_DwgItemReader in(filer, kSource);
    // Reading stops at the first failing call, with one box.
    auto readUInt16 = [&](Adesk::UInt16& value) { return in.ok() && in.check(filer->readUInt16(&value)); };
    Adesk::UInt16 version = 0;
    if (!readUInt16(version)) return Acad::eDwgObjectImproperlyRead;
    if (version > kCurrentVersion) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(version, kCurrentVersion, kCompanion);
    Adesk::UInt16 colorIndex = 0, symbolType = 0;
    const bool read = in.readPoint3d(m_StartPoint) && in.readPoint3d(m_EndPoint) && in.readVector3d(m_Normal) &&
                      in.readDouble(m_dTHmm) && in.readString(m_PosNumber) && in.readHardPointer(m_TextStyleId) &&
                      readUInt16(colorIndex) && readUInt16(symbolType);
    if (!read) return Acad::eDwgObjectImproperlyRead;
    m_TextColorIndex = colorIndex;
    m_SymbolType = symbolType;
    if (version > 1) {
      if (!(in.readBoolean(m_CaptionStart) && in.readBoolean(m_CaptionEnd) && in.readBoolean(m_AngleZero) &&
            in.readBoolean(m_Size)))
        return Acad::eDwgObjectImproperlyRead;
    } else {
      m_CaptionStart = kOldCaptionStart;
      m_CaptionEnd = 0;
      m_AngleZero = 0;
      m_Size = 0;
    }
    m_ReservedBlock.dwgInFields(filer);
    if (version > 1) {
      Adesk::UInt32 marker = 0;
      reportFiling(filer->readUInt32(&marker), __LINE__);
    }
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CAxis::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    const Acad::ErrorStatus es = AcDbCurve::dxfOutFields(filer);
    if (es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, "TRV_AXIS");
    filer->writeUInt16(trvDxfCode(70), kCurrentVersion);
    filer->writePoint3d(trvDxfCode(10), m_StartPoint);
    filer->writePoint3d(trvDxfCode(11), m_EndPoint);
    filer->writeVector3d(trvDxfCode(210), m_Normal);
    filer->writeDouble(trvDxfCode(40), m_dTHmm);
    filer->writeString(trvDxfCode(1), m_PosNumber);
    filer->writeHardPointerId(trvDxfCode(340), m_TextStyleId);
    filer->writeUInt16(trvDxfCode(71), m_TextColorIndex);
    filer->writeUInt16(trvDxfCode(72), m_SymbolType);
    reportFiling(filer->writeBool(trvDxfCode(290), m_CaptionStart), __LINE__);
    reportFiling(filer->writeBool(trvDxfCode(291), m_CaptionEnd), __LINE__);
    reportFiling(filer->writeBool(trvDxfCode(292), m_AngleZero), __LINE__);
    reportFiling(filer->writeBool(trvDxfCode(293), m_Size), __LINE__);
    m_ReservedBlock.dxfOutFields(filer);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CAxis::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    const Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer);
    if (es != Acad::eOk) return es;
    // A record of another subclass is refused rather than leaving a default axis silently.
    if (!filer->atSubclassData("TRV_AXIS")) return Acad::eBadDxfSequence;
    AxisDxfReader in(filer);
    const resbuf* item = in.take(70, true, "nError: expected object version group code %d");
    if (!isInteger(item)) return in.status();
    const int version = static_cast<Adesk::UInt16>(item->resval.rint);
    if (version > kCurrentVersion) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(version, kCurrentVersion, kCompanion);

    AcGePoint3d start, end;
    AcGeVector3d normal;
    if (!in.kindIs(item = in.take(10, false), HostResbufKind::kPoint)) return in.status();
    start.set(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
    if (!in.kindIs(item = in.take(11, false), HostResbufKind::kPoint)) return in.status();
    end.set(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
    if (!in.kindIs(item = in.take(210, false), HostResbufKind::kPoint)) return in.status();
    normal.set(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
    m_StartPoint = start;
    m_EndPoint = end;
    m_Normal = normal;
    if (!in.kindIs(item = in.take(40), HostResbufKind::kReal)) return in.status();
    m_dTHmm = item->resval.rreal;
    if (!in.kindIs(item = in.take(1), HostResbufKind::kText)) return in.status();
    m_PosNumber = item->resval.rstring;
    if (!in.kindIs(item = in.take(340), HostResbufKind::kEntityName)) return in.status();
    AcDbObjectId styleId;
    reportFiling(acdbGetObjectId(styleId, item->resval.rlname), __LINE__);
    m_TextStyleId = styleId;
    if (!isInteger(item = in.take(71))) return in.status();
    m_TextColorIndex = static_cast<Adesk::UInt16>(item->resval.rint);
    if (!isInteger(item = in.take(72))) return in.status();
    m_SymbolType = static_cast<Adesk::UInt16>(item->resval.rint);
    // The flags are taken by position, for every stored version.
    int* const flags[] = {&m_CaptionStart, &m_CaptionEnd, &m_AngleZero, &m_Size};
    for (int* flag : flags) {
      if ((item = in.takeInteger()) == nullptr) return in.status();
      *flag = item->resval.rint;
    }
    m_ReservedBlock.dxfInFields(filer);
    return filer->filerStatus();
  });
}
