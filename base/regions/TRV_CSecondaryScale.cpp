// The secondary scale: construction, listing, proxy graphics and its records.
#include "TRV_CSecondaryScale.h"

#include "AcUt.h"
#include "TRV_CDocData.h"
#include "trv_moduleglue.h"
#include "trv_region_record.h"

HOST_RX_DEFINE_MEMBERS(TRV_CSecondaryScale);
// Naming TRV_CRegion as the parent lets TRV_CRegion::cast accept a secondary scale, which
// TRV_CSScale::isPointInside depends on. The DXF name given here differs from the subclass marker
// that the records write.
HOST_RX_DEFINE_RXINIT(TRV_CSecondaryScale, TRV_CRegion, 25, 76, 0, "TRV_SSCALELWPOLYLINE",
                      "TRViBASE_DBX");

// The list is handed out by reference, so additions change it in place. Code that opens objects
// while walking it should work on a copy, as trv_nm_checkEnt does, because a DWG read may append.
AcArray<AcDbObjectId>& get_SecScaleList() {
  static TRV_CDocData<AcArray<AcDbObjectId>> s_lists;
  return s_lists.get();
}

TRV_CSecondaryScale::TRV_CSecondaryScale() = default;

TRV_CSecondaryScale::TRV_CSecondaryScale(AcGePoint2d p1, AcGePoint2d p2, double scale, int inUcs) {
  // setDefault has to come first: it resets the factor and the label to zero and would wipe out
  // what setScale stores.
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
  // The factor and label are already set when the outline of the existing polyline is taken over.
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

// A factor of 0.0 means no scale; dwgInFields keeps such an object out of the list.
void TRV_CSecondaryScale::setDefault() {
  m_ScaleFactor = 0.0;
  setRectFlag(0);
  setText(trv_region::formatValue("%6.2f", 0.0));
  setTextWidth(0.8);
}

void TRV_CSecondaryScale::setScale(double scale) {
  m_ScaleFactor = scale;
  // The label is rounded while the factor keeps its precision: 33.333 is shown as " 33.33". Factor
  // and label change together here so that they stay in step.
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
    // The factor is listed as a whole number, cut towards zero: 33.9 prints 33. A loaded text
    // without exactly one "%d" is printed as it stands, followed by the number.
    acutPrintf("%s", static_cast<const char*>(trv_region::formatOneInt(
                         trvLoadString(2, ""), trv_region::clampToInt(m_ScaleFactor))));
  });
}

void TRV_CSecondaryScale::saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) {
  saveOutlineAsProxy(wd, saveType);
}

// ---- records ----
//
// After the region's record:
//
//  #   item                DWG       DXF                           read when
//  -   subclass marker     -         100 "TRV_CSecondaryScale"
//  1   version 1           UInt16    70 UInt16                     always
//  2   scale factor        Double    40 double                     DWG: version 1
//
// An older version is warned of. Only DWG reads enter the object in its list.

namespace {

// One declaration serves reading and writing in both formats, so the item order cannot drift
// apart. A DWG record of version 0 leaves value as it was before the read.
template <class Io, class Value>
void scaleItems(Io& io, Value& value) {
  trv_region::valueFields<trv_kind::Real>(io, TRV_CSecondaryScale::kCurrentVersion, 40, value);
}

}  // namespace

Acad::ErrorStatus TRV_CSecondaryScale::dwgOutFields(AcDbDwgFiler* filer) const {
  // The const object selects the writing overload of record, and the filer's type selects the
  // format.
  return trv_region::record<TRV_CRegion>(this, kTrvNoOpenCheck, filer, "TRV_CSecondaryScale",
                                         [&](auto& io) { scaleItems(io, m_ScaleFactor); });
}

Acad::ErrorStatus TRV_CSecondaryScale::dwgInFields(AcDbDwgFiler* filer) {
  return trv_region::record<TRV_CRegion>(
      this, kTrvNoOpenCheck, filer, "TRV_CSecondaryScale", [&](auto& io) {
        // The factor must be read before the object is entered, since the entry depends on it.
        // After a failed read the object is not entered.
        scaleItems(io, m_ScaleFactor);
        // A region without a scale gives none and stays out of the list.
        if (io.status() == Acad::eOk)
          trv_region::enterReadObject(this, get_SecScaleList, m_ScaleFactor != 0.0);
      });
}

Acad::ErrorStatus TRV_CSecondaryScale::dxfOutFields(AcDbDxfFiler* filer) const {
  return trv_region::record<TRV_CRegion>(this, kTrvNoOpenCheck, filer, "TRV_CSecondaryScale",
                                         [&](auto& io) { scaleItems(io, m_ScaleFactor); });
}

Acad::ErrorStatus TRV_CSecondaryScale::dxfInFields(AcDbDxfFiler* filer) {
  // Unlike DWG, DXF expects the factor at version 0 too, so a record without group 40 fails.
  return trv_region::record<TRV_CRegion>(this, kTrvNoOpenCheck, filer, "TRV_CSecondaryScale",
                                         [&](auto& io) { scaleItems(io, m_ScaleFactor); });
}
