// The cross-slope band's records, after the entity part.
//
//  #   item                               DWG           DXF       read when
//  -   subclass marker                    -             100 "TRV_CVQnb"
//  1   version 105                        Int32         70        always
//  2   normal                             Vector3d      210       always; DXF: only when not (0, 0, 1)
//                                                                 or when the filer asks for defaults
//  3   number of left points              Int32         90        always
//  4   number of right points             Int32         90        always
//  5   name                               String        1         always
//  6   superelevation                     Double        40        always
//  7   assigned axis                      SoftPointer   330       always
//  8   start point                        Point3d       10        always
//  9   NmRelation                         Double        40        version > 1
// 10   text size in mm                    Double        40        version > 2 (DXF: else 3.5 mm)
// 11   per left point: cross fall, station    Double, Double  40, 40    always
// 12   per right point: cross fall, station   Double, Double  40, 40    always
// 13   end marker 0xFAED01A4              UInt32        90        version >= 100, not compared
//
// The DXF reader takes the items by position and looks at no group code but 210 (a record
// without it has the default normal); each item's value kind is checked. Counts are 16-bit
// there: a side of more than 32767 points is refused as a bad sequence rather than read short.
// A station without a key (its millimetres beyond an int) is damage too. Reading replaces the
// points a live band held. The DIN flag is not filed. The text size read is kept in
// millimetres for the next display to convert: a drawing is read before it is the working one,
// whose scale would be the wrong one.
#include "TRV_CVQnb.h"
#include "trv_roadrecords.h"
#include "trvv_stations.h"

struct TRV_CVQnb::Record {
  using Parent = AcDbEntity;
  static constexpr const char* kSource = TRV_CVQnb::kSource;
  static constexpr const char* kSubclass = "TRV_CVQnb";
  // Records before this version carry no end marker.
  static constexpr long kFirstWithMarker = 100;

  template <class Io, class Band>
  static void fields(Io& io, Band& band) {
    trvRoadVersion(io, kCurrentVersion);
    trvDxfDefaultedItem(io, trv_kind::Vector{}, trv_kind::Vector{}, 210, band.m_Normal, AcGeVector3d::kZAxis);
    Adesk::Int32 left = static_cast<Adesk::Int32>(band.m_PointsLeft.size());
    Adesk::Int32 right = static_cast<Adesk::Int32>(band.m_PointsRight.size());
    trvCountItem(io, trv_kind::Int32{}, trv_kind::Int16{}, 90, left);
    trvCountItem(io, trv_kind::Int32{}, trv_kind::Int16{}, 90, right);
    io.text(1, band.m_Name);
    io.real(40, band.m_Superelevation);
    io.softId(330, band.m_AssAxisId);
    io.point(10, band.m_StartPoint);
    if (io.version() > 1) io.real(40, band.m_NmRelation);
    // The size read is kept in millimetres for the next display to convert.
    trvRoadTextSize(io, 2, band.getTextSize(), [&](auto mm) { band.keepTextSizeForDisplay(mm); });
    points(io, band, band.m_PointsLeft, left);
    points(io, band, band.m_PointsRight, right);
    if (io.version() >= kFirstWithMarker) {
      Adesk::UInt32 marker = kEndMarker;
      io.uint32(90, marker);
    }
  }

  // Undo and restore read into live bands: the points read replace those held.
  template <class Io, class Band, class Points>
  static void points(Io& io, Band& band, Points& map, Adesk::Int32 count) {
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      if (&map == &band.m_PointsLeft) band.clearPoints();
      for (Adesk::Int32 i = 0; i < count && io.ok(); ++i) {
        double crossFall = 0.0, station = 0.0;
        io.real(40, crossFall);
        io.real(40, station);
        if (io.ok() && !trvv_station_hasKey(station)) io.fail();
        if (io.ok()) insertRead(map, crossFall, station);
      }
    } else {
      for (const auto& [key, point] : map) {
        io.real(40, point->getCrossFall());
        io.real(40, point->getStation());
      }
    }
  }
};

Acad::ErrorStatus TRV_CVQnb::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvDwgOutRecord<Record>(this, filer);
}

// A failing entity part is reported and the record read on, as this reader always has.
Acad::ErrorStatus TRV_CVQnb::dwgInFields(AcDbDwgFiler* filer) {
  return trvReadRecordNotApplicableOnException<Record, TRV_DwgIn>(this, filer, true);
}

Acad::ErrorStatus TRV_CVQnb::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvDxfOutRecord<Record>(this, filer);
}

// A failing entity part is reported and the record read on, as this reader always has.
Acad::ErrorStatus TRV_CVQnb::dxfInFields(AcDbDxfFiler* filer) {
  return trvReadRecordNotApplicableOnException<Record, TRV_DxfIn>(this, filer, true);
}
