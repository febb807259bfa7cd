// The multiplier area: construction, listing, proxy graphics and its records.
#include "TRV_CMultiplArea.h"

#include "AcUt.h"
#include "TRV_CDocData.h"
#include "trv_moduleglue.h"
#include "trv_region_record.h"

HOST_RX_DEFINE_MEMBERS(TRV_CMultiplArea);
HOST_RX_DEFINE_RXINIT(TRV_CMultiplArea, TRV_CRegion, 25, 76, 0, "TRV_MULTIPLAREALWPOLYLINE",
                      "TRViBASE_DBX");

// The static is local, so it is built on the first call and does not depend on the order in which
// files are initialised. Callers get a reference and change the list itself.
AcArray<AcDbObjectId>& get_MultiplList() {
  static TRV_CDocData<AcArray<AcDbObjectId>> s_lists;
  return s_lists.get();
}

TRV_CMultiplArea::TRV_CMultiplArea() = default;

// The order matters: setDefault writes a label from the initial multiplier, so setLabel has to run
// again once the real one is stored. A multiplier of 3 then gives the text "3 X".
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

// The label is written here before the outline is taken over, but still after setMultiplier, whose
// value it shows.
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

// Leaves m_Multiplier alone; the label made here shows whatever value the member holds at that
// moment.
void TRV_CMultiplArea::setDefault() {
  setRectFlag(0);
  setLabel();
  setTextWidth(0.8);
}

// Nothing calls this when the multiplier changes: after setMultiplier the text stays as it was
// until the caller runs setLabel.
void TRV_CMultiplArea::setLabel() {
  CString text;
  text.Format("%d X", static_cast<int>(m_Multiplier));
  setText(text);
}

Adesk::UInt16 TRV_CMultiplArea::getMultiplier() const {
  assertReadEnabled();
  return m_Multiplier;
}

// The value is stored in 16 bits, so it has to lie in 0 to 65535; 65536 would be kept as 0.
void TRV_CMultiplArea::setMultiplier(int multiplier) {
  assertWriteEnabled();
  m_Multiplier = static_cast<Adesk::UInt16>(multiplier);
}

// An exception, from the region's part too, ends the listing at that point and is reported by
// trvGuarded; what was printed before stays.
void TRV_CMultiplArea::list() const {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CRegion::list();
    acutPrintf("\n\t");
    acutPrintf("%s", static_cast<const char*>(trvLoadString(1, "")));
    acutPrintf("\n\t");
    // Variable arguments are not converted to match the format, so the casts make sure that %s
    // receives a character pointer and %d an int.
    acutPrintf("%s: %d", static_cast<const char*>(trvLoadString(3, "")),
               static_cast<int>(m_Multiplier));
  });
}

void TRV_CMultiplArea::saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) {
  saveOutlineAsProxy(wd, saveType);
}

// ---- records ----
//
// After the region's record:
//
//  #   item                DWG       DXF                           read when
//  -   subclass marker     -         100 "TRV_CMultiplArea"
//  1   version 1           UInt16    70 UInt16                     always
//  2   multiplier          UInt16    71 UInt16                     DWG: version 1
//
// An older version is warned of. Only DWG reads enter the object in its list.

namespace {

// One description of the fields serves all four record methods, which keeps reading and writing in
// step. Value is deduced as const in the writers, whose object is const, and as a plain UInt16 in
// the readers, which fill it.
template <class Io, class Value>
void multiplierItems(Io& io, Value& value) {
  trv_region::valueFields<trv_kind::UInt16>(io, TRV_CMultiplArea::kCurrentVersion, 71, value);
}

}  // namespace

Acad::ErrorStatus TRV_CMultiplArea::dwgOutFields(AcDbDwgFiler* filer) const {
  return trv_region::record<TRV_CRegion>(this, kTrvNoOpenCheck, filer, "TRV_CMultiplArea",
                                         [&](auto& io) { multiplierItems(io, m_Multiplier); });
}

Acad::ErrorStatus TRV_CMultiplArea::dwgInFields(AcDbDwgFiler* filer) {
  return trv_region::record<TRV_CRegion>(
      this, kTrvNoOpenCheck, filer, "TRV_CMultiplArea", [&](auto& io) {
        multiplierItems(io, m_Multiplier);
        // A record that failed partway is not entered in the list. The list function is passed
        // uncalled, leaving it to enterReadObject to fetch the list.
        if (io.status() == Acad::eOk) trv_region::enterReadObject(this, get_MultiplList, true);
      });
}

Acad::ErrorStatus TRV_CMultiplArea::dxfOutFields(AcDbDxfFiler* filer) const {
  return trv_region::record<TRV_CRegion>(this, kTrvNoOpenCheck, filer, "TRV_CMultiplArea",
                                         [&](auto& io) { multiplierItems(io, m_Multiplier); });
}

// Group code 71 comes from multiplierItems, as in dxfOutFields, so changing it there changes both
// directions and drawings already written with the old code no longer match.
Acad::ErrorStatus TRV_CMultiplArea::dxfInFields(AcDbDxfFiler* filer) {
  return trv_region::record<TRV_CRegion>(this, kTrvNoOpenCheck, filer, "TRV_CMultiplArea",
                                         [&](auto& io) { multiplierItems(io, m_Multiplier); });
}
