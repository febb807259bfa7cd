// The road region's records, after the entity part. No end marker.
//
//  #   item                                DWG                    DWG read when   DXF
//  -   subclass marker                     -                                      100
//  1   version 105                         Int32                  always; > 105: proxy   70 (16-bit read)
//  2   region name                         String                 always          1
//  3   region type                         Int32                  version > 4     90
//  4   name point                          Point3d                always          10
//  5   factor                              Double                 always          40, after the points
//  6   normal                              Vector3d               always          210, see below
//  7   start point                         Point3d                always          10
//  8   start direction                     Point3d                version > 1     10
//  9   end point                           Point3d                always          10
// 10   end direction                       Point3d                version > 1     10
// 11   assigned axis                       soft pointer           always          330
// 12   standard cross-section name         String                 always          1
// 13   standard cross section              soft pointer           version > 5     330
// 14   3D solids: count, ids               Int32, soft pointers   version > 100   90, 330
// 15   text size                           Double                 version > 2     40; else 3.5
// 16   horizontal axes: count, name, id    Int32, String, soft    version > 4     90, 1, 330
// 17   vertical axes: count, name, id      Int32, String, soft    version > 4     90, 1, 330
//
// DXF files the normal only when it is not (0, 0, 1) or the filer asks for defaults; the
// reader looks at the item after the solids: group 210 is the normal, followed by the text
// size, any other item is the text size itself (from version 3; older records have none, and a
// record without the normal has the default one). DXF files the axes in every version.
// Reading replaces the solids and axes a live region held.
#include "TRV_CVRegion.h"
#include "trv_roadrecords.h"

struct TRV_CVRegion::Record {
  using Parent = AcDbEntity;
  static constexpr const char* kSource = TRV_CVRegion::kSource;
  static constexpr const char* kSubclass = "TRV_CVRegion";
  // Records up to this version file no start and end direction.
  static constexpr long kLastWithoutDirections = 1;
  // Records up to this version file no text size: it is kOldTextSize.
  static constexpr long kLastWithoutTextSize = 2;
  static constexpr double kOldTextSize = 3.5;
  // Records up to this version file neither the region type nor, in DWG, the axes.
  static constexpr long kLastWithoutTypeAndAxes = 4;
  static constexpr long kLastWithoutStcsId = 5;
  static constexpr long kLastWithoutSolids = 100;

  template <class Io, class Region>
  static void fields(Io& io, Region& region) {
    trvRoadVersion(io);
    io.text(1, region.m_RegionName);
    if (io.version() > kLastWithoutTypeAndAxes) io.int32(90, region.m_RegionTyp);
    io.point(10, region.m_NamePoint);
    if constexpr (!Io::kDxf) {
      io.real(40, region.m_Factor);
      io.vector(210, region.m_Normal);
    }
    io.point(10, region.m_StartPoint);
    if (io.version() > kLastWithoutDirections) io.point(10, region.m_PtRiwiTangenteStart);
    io.point(10, region.m_EndPoint);
    if (io.version() > kLastWithoutDirections) io.point(10, region.m_PtRiwiTangenteEnd);
    if constexpr (Io::kDxf) io.real(40, region.m_Factor);
    io.softId(330, region.m_AssAxisId);
    io.text(1, region.m_StCrSectName);
    if (io.version() > kLastWithoutStcsId) io.softId(330, region.m_StcsId);
    // Reading replaces: undo and restore read into live regions.
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      region.m_3dSolids.clear();
      region.m_HorAxes.clear();
      region.m_VertAxes.clear();
    }
    if (io.version() > kLastWithoutSolids) trvRoadIds(io, region.m_3dSolids);
    if constexpr (Io::kDxf) {
      const bool normal =
          trvDxfDefaultedItem(io, trv_kind::Vector{}, trv_kind::Vector{}, 210, region.m_Normal, AcGeVector3d::kZAxis);
      // A record without a text size loses the item that stands in the normal's place.
      if constexpr (Io::kReading) {
        resbuf lost{};
        if (io.ok() && !normal && io.version() <= kLastWithoutTextSize) io.filer()->readItem(&lost);
      }
    }
    textSize(io, region);
    // DXF files the axes in every version.
    if (Io::kDxf || io.version() > kLastWithoutTypeAndAxes) {
      axes(io, region.m_HorAxes);
      axes(io, region.m_VertAxes);
    }
    if constexpr (Io::kReading && !Io::kDxf) region.check();
  }

  template <class Io, class Region>
  static void textSize(Io& io, Region& region) {
    if constexpr (Io::kReading) {
      double size = kOldTextSize;
      if (io.version() > kLastWithoutTextSize) io.real(40, size);
      if (io.ok()) region.m_TextStyle.setTextSize(size);
    } else {
      io.real(40, region.m_TextStyle.textSize());
    }
  }

  // A name met twice keeps its first id.
  template <class Io, class Axes>
  static void axes(Io& io, Axes& axes) {
    trvCountedList(io, 90, axes, [](Io& in, auto& axis) {
      trvRoadText(in, 1, axis.first);
      in.softId(330, axis.second);
    });
  }
};

Acad::ErrorStatus TRV_CVRegion::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvDwgOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CVRegion::dwgInFields(AcDbDwgFiler* filer) {
  return trvReadRecordNotApplicableOnException<Record, TRV_DwgIn>(this, filer);
}

Acad::ErrorStatus TRV_CVRegion::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvDxfOutRecord<Record>(this, filer);
}

// A failing entity part is reported and the record read on, as this reader always has.
Acad::ErrorStatus TRV_CVRegion::dxfInFields(AcDbDxfFiler* filer) {
  return trvReadRecordNotApplicableOnException<Record, TRV_DxfIn>(this, filer, true);
}
