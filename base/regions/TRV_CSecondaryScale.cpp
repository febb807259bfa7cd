// The secondary scale: construction, listing, proxy graphics and its records.
#include "TRV_CSecondaryScale.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcUt.h"
#include "TRV_CDocData.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_region_internal.h"

HOST_RX_DEFINE_MEMBERS(TRV_CSecondaryScale);
HOST_RX_DEFINE_RXINIT(TRV_CSecondaryScale, TRV_CRegion, 25, 76, 0, "TRV_SSCALELWPOLYLINE",
                      "TRViBASE_DBX");

AcArray<AcDbObjectId>& get_SecScaleList() {
  static TRV_CDocData<AcArray<AcDbObjectId>> s_lists;
  return s_lists.get();
}

TRV_CSecondaryScale::TRV_CSecondaryScale() = default;

TRV_CSecondaryScale::TRV_CSecondaryScale(AcGePoint2d p1, AcGePoint2d p2, double scale, int inUcs) {
  setDefault();
  setRect(p1, p2, inUcs);
  setScale(scale);
}

TRV_CSecondaryScale::TRV_CSecondaryScale(const AcGePoint2dArray& points, double scale, int inUcs) {
  setDefault();
  setPoly(points, inUcs);
  setScale(scale);
}

TRV_CSecondaryScale::TRV_CSecondaryScale(AcDbObjectId polylineId, double scale) {
  setDefault();
  setScale(scale);
  takeOverOutline(polylineId);
}

TRV_CSecondaryScale::TRV_CSecondaryScale(const TRV_CSecondaryScale& other)
    : TRV_CRegion(other), m_ScaleFactor(other.m_ScaleFactor) {}

TRV_CSecondaryScale& TRV_CSecondaryScale::operator=(const TRV_CSecondaryScale& other) {
  TRV_CRegion::operator=(other);
  m_ScaleFactor = other.m_ScaleFactor;
  return *this;
}

TRV_CSecondaryScale::~TRV_CSecondaryScale() = default;

void TRV_CSecondaryScale::setDefault() {
  m_ScaleFactor = 0.0;
  setRectFlag(0);
  setText(trv_region::formatValue("%6.2f", 0.0));
  setTextWidth(0.8);
}

void TRV_CSecondaryScale::setScale(double scale) {
  m_ScaleFactor = scale;
  setText(trv_region::formatValue("%6.2f", scale));
}

double TRV_CSecondaryScale::getScaleFactor() const {
  assertReadEnabled();
  return m_ScaleFactor;
}

void TRV_CSecondaryScale::list() const {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CRegion::list();
    acutPrintf("\n\t");
    acutPrintf("%s", static_cast<const char*>(trv_region::formatOneInt(
                         trvLoadString(2, ""), trv_region::clampToInt(m_ScaleFactor))));
  });
}

void TRV_CSecondaryScale::saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) {
  saveOutlineAsProxy(wd, saveType);
}

// ---- records ----

Acad::ErrorStatus TRV_CSecondaryScale::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    const Acad::ErrorStatus es = TRV_CRegion::dwgOutFields(filer);
    if (es != Acad::eOk) return es;
    filer->writeUInt16(kCurrentVersion);
    filer->writeDouble(m_ScaleFactor);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CSecondaryScale::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    Acad::ErrorStatus es = TRV_CRegion::dwgInFields(filer);
    if (es != Acad::eOk) return es;
    Adesk::UInt16 version = 0;
    if (!trv_region::readSubclassVersion(filer, kCurrentVersion, version, es)) return es;
    if (version == 1) filer->readDouble(&m_ScaleFactor);
    // A region without a scale gives none and stays out of the list.
    if (filer->filerStatus() == Acad::eOk)
      trv_region::enterReadObject(this, get_SecScaleList, m_ScaleFactor != 0.0);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CSecondaryScale::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    const Acad::ErrorStatus es = TRV_CRegion::dxfOutFields(filer);
    if (es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, "TRV_CSecondaryScale");
    filer->writeUInt16(static_cast<AcDb::DxfCode>(70), kCurrentVersion);
    filer->writeDouble(static_cast<AcDb::DxfCode>(40), m_ScaleFactor);
    return filer->filerStatus();
  });
}

// Not entered in the list: only DWG reads are.
Acad::ErrorStatus TRV_CSecondaryScale::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    Acad::ErrorStatus es = TRV_CRegion::dxfInFields(filer);
    if (es != Acad::eOk) return es;
    Adesk::UInt16 version = 0;
    if (!trv_region::readSubclassVersion(filer, "TRV_CSecondaryScale", kCurrentVersion, version, es)) return es;
    resbuf item;
    if (!trv_region::readExpectedGroup(filer, 40, item, false)) return filer->filerStatus();
    m_ScaleFactor = item.resval.rreal;
    return filer->filerStatus();
  });
}
