// The multiplier area: construction, listing, proxy graphics and its records.
#include "TRV_CMultiplArea.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcUt.h"
#include "TRV_CDocData.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_region_internal.h"

HOST_RX_DEFINE_MEMBERS(TRV_CMultiplArea);
HOST_RX_DEFINE_RXINIT(TRV_CMultiplArea, TRV_CRegion, 25, 76, 0, "TRV_MULTIPLAREALWPOLYLINE",
                      "TRViBASE_DBX");

AcArray<AcDbObjectId>& get_MultiplList() {
  static TRV_CDocData<AcArray<AcDbObjectId>> s_lists;
  return s_lists.get();
}

TRV_CMultiplArea::TRV_CMultiplArea() = default;

TRV_CMultiplArea::TRV_CMultiplArea(AcGePoint2d p1, AcGePoint2d p2, int multiplier, int inUcs) {
  setDefault();
  setRect(p1, p2, inUcs);
  setMultiplier(multiplier);
  setLabel();
}

TRV_CMultiplArea::TRV_CMultiplArea(const AcGePoint2dArray& points, int multiplier, int inUcs) {
  setDefault();
  setPoly(points, inUcs);
  setMultiplier(multiplier);
  setLabel();
}

TRV_CMultiplArea::TRV_CMultiplArea(AcDbObjectId polylineId, int multiplier) {
  setDefault();
  setMultiplier(multiplier);
  setLabel();
  takeOverOutline(polylineId);
}

TRV_CMultiplArea::TRV_CMultiplArea(const TRV_CMultiplArea& other)
    : TRV_CRegion(other), m_Multiplier(other.m_Multiplier) {}

TRV_CMultiplArea& TRV_CMultiplArea::operator=(const TRV_CMultiplArea& other) {
  TRV_CRegion::operator=(other);
  m_Multiplier = other.m_Multiplier;
  return *this;
}

TRV_CMultiplArea::~TRV_CMultiplArea() = default;

void TRV_CMultiplArea::setDefault() {
  setRectFlag(0);
  setLabel();
  setTextWidth(0.8);
}

void TRV_CMultiplArea::setLabel() {
  CString text;
  text.Format("%d X", static_cast<int>(m_Multiplier));
  setText(text);
}

Adesk::UInt16 TRV_CMultiplArea::getMultiplier() const {
  assertReadEnabled();
  return m_Multiplier;
}

void TRV_CMultiplArea::setMultiplier(int multiplier) {
  assertWriteEnabled();
  m_Multiplier = static_cast<Adesk::UInt16>(multiplier);
}

void TRV_CMultiplArea::list() const {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CRegion::list();
    acutPrintf("\n\t");
    acutPrintf("%s", static_cast<const char*>(trvLoadString(1, "")));
    acutPrintf("\n\t");
    acutPrintf("%s: %d", static_cast<const char*>(trvLoadString(3, "")),
               static_cast<int>(m_Multiplier));
  });
}

void TRV_CMultiplArea::saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) {
  saveOutlineAsProxy(wd, saveType);
}

// ---- records ----

Acad::ErrorStatus TRV_CMultiplArea::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    const Acad::ErrorStatus es = TRV_CRegion::dwgOutFields(filer);
    if (es != Acad::eOk) return es;
    filer->writeUInt16(kCurrentVersion);
    filer->writeUInt16(m_Multiplier);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CMultiplArea::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    Acad::ErrorStatus es = TRV_CRegion::dwgInFields(filer);
    if (es != Acad::eOk) return es;
    Adesk::UInt16 version = 0;
    if (!trv_region::readSubclassVersion(filer, kCurrentVersion, version, es)) return es;
    if (version == 1) filer->readUInt16(&m_Multiplier);
    if (filer->filerStatus() == Acad::eOk)
      trv_region::enterReadObject(this, get_MultiplList, true);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CMultiplArea::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    const Acad::ErrorStatus es = TRV_CRegion::dxfOutFields(filer);
    if (es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, "TRV_CMultiplArea");
    filer->writeUInt16(static_cast<AcDb::DxfCode>(70), kCurrentVersion);
    filer->writeUInt16(static_cast<AcDb::DxfCode>(71), m_Multiplier);
    return filer->filerStatus();
  });
}

// Not entered in the list: only DWG reads are.
Acad::ErrorStatus TRV_CMultiplArea::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    Acad::ErrorStatus es = TRV_CRegion::dxfInFields(filer);
    if (es != Acad::eOk) return es;
    Adesk::UInt16 version = 0;
    if (!trv_region::readSubclassVersion(filer, "TRV_CMultiplArea", kCurrentVersion, version, es)) return es;
    resbuf item;
    if (!trv_region::readExpectedGroup(filer, 71, item, false)) return filer->filerStatus();
    m_Multiplier = static_cast<Adesk::UInt16>(item.resval.rint);
    return filer->filerStatus();
  });
}
