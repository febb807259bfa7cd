// The gradient's records, after the entity part.
//
//  #   item                                   DWG              DXF          read when
//  -   subclass marker                        -                100          always
//  1   version 105                            Int32            70           always
//  2   normal                                 Vector3d         210          always; DXF: when
//                                                                           written (not the
//                                                                           default, or defaults
//                                                                           asked for)
//  3   number of points n                     Int32            90           always
//  4   name                                   String           1            always
//  5   superelevation                         Double           40           always
//  6   radius-display flag                    Boolean          90           always
//  7   assigned axis                          soft pointer     330          always
//  8   start point                            Point3d          10           always
//  9   NmRelation                             Double           40           version > 1
// 10   text size in paper mm                  Double           40           version > 3 (DXF
//                                                                           older: 3.5)
// 11   n points: height, station, radius,     3 Double,        3 x 40,      always; offset from
//      label offset                           Vector3d         210          version > 2
// 12   axis stations: count, then key, text,  Int32, (Int32,   90, (90, 1,  version > 5
//      position, height each                  String, Point3d, 10, 40)
//                                             Double)
// 13   axis-station display flag              Boolean          90           version > 5
// 14   user stations, as 12                                                 version > 5
// 15   user-station display flag              Boolean          90           version > 5
// 16   reserved byte                          chunk (1)        310          version > 102
// 17   end marker 0xFAED01A3                  UInt32           90           version > 5, not
//                                                                           compared
//
// Reading replaces the points and both station maps; the grades are recomputed from the
// points. A newer record stays a proxy.
#include <cfloat>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "TRV_CVGrad.h"
#include "trv_roadrecords.h"
#include "trvv_stations.h"

namespace {

constexpr Adesk::UInt32 kGradEndMarker = 0xFAED01A3;
const AcGeVector3d kDefaultNormal(0.0, 0.0, 1.0);
const AcGeVector3d kDefaultOffset(0.0, 5.0, 0.0);

}  // namespace

struct TRV_CVGrad::Record {
  using Parent = AcDbEntity;
  static constexpr const char* kSource = TRV_CVGrad::kSource;
  static constexpr const char* kSubclass = "TRV_CVGrad";

  // Counts, keys and flags: 90 in DXF.
  template <class Io, class T>
  static void flag(Io& io, T& field) {
    io.item(trv_kind::Bool{}, trv_kind::Int32{}, 90, field);
  }

  template <class Io, class Grad>
  static void fields(Io& io, Grad& grad) {
    trvRoadVersion(io, kCurrentVersion);
    trvDxfDefaultedItem(io, trv_kind::Vector{}, trv_kind::Vector{}, 210, grad.m_Normal, kDefaultNormal);
    Adesk::Int32 count = static_cast<Adesk::Int32>(grad.m_Points.size());
    io.count(90, count);
    io.text(1, grad.m_Name);
    io.real(40, grad.m_Superelevation);
    flag(io, grad.m_ShowRadius);
    io.softId(330, grad.m_AssAxisId);
    io.point(10, grad.m_StartPoint);
    if (io.version() > 1)
      io.real(40, grad.m_NmRelation);
    else if constexpr (Io::kReading)
      grad.m_NmRelation = 1.0;
    trvRoadTextSize(io, 3, grad.getTextSize(), [&](auto size) { grad.takeTextSize(size); });
    points(io, grad, count);
    if constexpr (Io::kReading) {
      grad.m_AxisStations.clear();
      grad.m_UserStations.clear();
      grad.m_DrawAxisStations = true;
      grad.m_DrawUserStations = true;
    }
    if (io.version() > 5) {
      stations(io, grad.m_AxisStations);
      displayFlag(io, grad.m_DrawAxisStations);
      stations(io, grad.m_UserStations);
      displayFlag(io, grad.m_DrawUserStations);
    }
    if (io.version() > 102) io.block(grad.m_ReservedBlock);
    if (io.version() > 5) {
      Adesk::UInt32 marker = kGradEndMarker;
      io.uint32(90, marker);
    }
  }

  template <class Io, class Grad>
  static void points(Io& io, Grad& grad, Adesk::Int32 count) {
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      grad.clearPoints();
      for (Adesk::Int32 i = 0; i < count && io.ok(); ++i) {
        double height = 0.0, station = 0.0, radius = 0.0;
        AcGeVector3d offset = kDefaultOffset;
        io.real(40, height);
        io.real(40, station);
        io.real(40, radius);
        if (io.version() > 2) io.vector(210, offset);
        if (io.ok() && !trvv_station_hasKey(station)) io.fail();
        if (!io.ok()) break;
        // DXF carries an undefined radius through its float threshold.
        if (Io::kDxf && radius < -FLT_MAX) radius = kTrvvUndefined;
        auto* point = new TRV_CVGradPoint(height, station, radius);
        point->setOffset(offset);
        TRV_CVGradPoint*& slot = grad.m_Points[trvv_station_real2sword(station)];
        delete slot;
        slot = point;
      }
      grad.recomputeInclines();
    } else {
      for (const auto& [key, point] : grad.m_Points) {
        io.real(40, point->getHeight());
        io.real(40, point->getStation());
        io.real(40, point->getRootRadius());
        io.vector(210, point->getOffset());
      }
    }
  }

  template <class Io, class Map>
  static void stations(Io& io, Map& map) {
    Adesk::Int32 count = static_cast<Adesk::Int32>(map.size());
    io.count(90, count);
    if constexpr (Io::kReading) {
      for (Adesk::Int32 i = 0; i < count && io.ok(); ++i) {
        Adesk::Int32 key = 0;
        ORDINATE_VALUE entry;
        station(io, key, entry);
        // A later entry of a key replaces an earlier one.
        if (io.ok()) map[key] = entry;
      }
    } else {
      for (const auto& [key, entry] : map) station(io, key, entry);
    }
  }

  template <class Io, class Key, class Entry>
  static void station(Io& io, Key& key, Entry& entry) {
    io.int32(90, key);
    io.text(1, entry.stationText);
    io.point(10, entry.position);
    io.real(40, entry.crossFall);
  }

  // DWG keeps a flag that reads 1; DXF any value but 0.
  template <class Io, class Flag>
  static void displayFlag(Io& io, Flag& field) {
    if constexpr (Io::kReading) {
      int stored = 1;
      flag(io, stored);
      if (io.ok()) field = Io::kDxf ? stored != 0 : stored == 1;
    } else {
      int stored = field ? 1 : 0;
      flag(io, stored);
    }
  }
};

Acad::ErrorStatus TRV_CVGrad::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvDwgOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CVGrad::dwgInFields(AcDbDwgFiler* filer) {
  return trvReadRecordNotApplicableOnException<Record, TRV_DwgIn>(this, filer);
}

Acad::ErrorStatus TRV_CVGrad::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvDxfOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CVGrad::dxfInFields(AcDbDxfFiler* filer) {
  return trvDxfInRecord<Record>(this, filer);
}
