// The cross section's records, after the entity part.
//
//  #   item                                 DWG                 DXF            DWG read when
//  -   subclass marker                      -                   100
//  1   version 105                          Int32               70 (Int32)     always; > 105: proxy
//  2   insertion point                      Point3d             10             always
//  3   section normal                       Vector3d            -              version > 0
//  4   cross fall left                      Double              40             always
//  5   cross fall right                     Double              40             always
//  6   angle to the axis                    Double              -              version > 1; 0 below 102
//  7   region                               soft pointer        330            always
//  8   road axis                            soft pointer        330            always
//  9   number of polylines                  Int32               90             always
// 10   per polyline: vertices, then each    Int32, Point2d      90, 10 (2D)    always
// 11   view ratio                           Double              -              version > 0
// 12   second view flag                     Boolean             -              version > 0
// 13   second view point                    Point3d             -              version > 0
// 14   end marker 123456789                 Int32               -              always, not compared
// 15   ground level marks: count, ids       Int32, soft ptrs    90, 330        version > 2
// 16   side level marks: count, ids         Int32, soft ptrs    90, 330        version > 2
//
// DXF carries neither normal, angle, view ratio nor second view: a section read from DXF keeps
// what it had of them. Counts are read whole (they are written as 32-bit), bounded, and a
// damaged record stops at its first bad item with one box.
#include "TRV_CV164CrSect.h"
#include "trv_roadrecords.h"

struct TRV_CV164CrSect::Record {
  using Parent = AcDbEntity;
  static constexpr const char* kSource = TRV_CV164CrSect::kSource;
  static constexpr const char* kSubclass = "TRV_CV164CrSect";
  // Records below this version filed an angle to the axis that is not one.
  static constexpr long kFirstWithAngle = 102;
  // Records up to this version hold no level marks.
  static constexpr long kLastWithoutLevelMarks = 2;
  static constexpr Adesk::Int32 kMarker = 123456789;

  template <class Io, class Section>
  static void fields(Io& io, Section& section) {
    trvRoadVersion(io);
    io.point(10, section.m_PointInsert);
    if constexpr (!Io::kDxf)
      if (io.version() > 0) io.vector(210, section.m_CsecNormal);
    io.real(40, section.m_CrossFallLeft);
    io.real(40, section.m_CrossFallRight);
    if constexpr (!Io::kDxf) {
      if (io.version() > 1) io.real(40, section.m_Angle2Axis);
      if constexpr (Io::kReading)
        if (io.ok() && io.version() < kFirstWithAngle) section.m_Angle2Axis = 0.0;
    }
    io.softId(330, section.m_RegionId);
    io.softId(330, section.m_AxisId);
    // Reading replaces: undo and restore read into live sections.
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      section.m_LevelMarksGround.clear();
      section.m_LevelMarksSide.clear();
    }
    trvCountedList(io, 90, section.m_Polylines, [](Io& in, auto& polyline) {
      trvCountedList(in, 90, polyline, [](Io& item, auto& vertex) {
        item.item(trv_kind::Point2d{}, trv_kind::Point2d{}, 10, vertex);
      });
    });
    if constexpr (!Io::kDxf) {
      if (io.version() > 0) {
        io.real(40, section.m_NmRelationView);
        io.boolean(290, section.m_BoolCopy);
        io.point(10, section.m_PointCopy);
      }
      Adesk::Int32 marker = kMarker;
      io.int32(90, marker);
    }
    if (io.version() > kLastWithoutLevelMarks) {
      trvRoadIds(io, section.m_LevelMarksGround);
      trvRoadIds(io, section.m_LevelMarksSide);
    }
  }
};

Acad::ErrorStatus TRV_CV164CrSect::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvDwgOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CV164CrSect::dwgInFields(AcDbDwgFiler* filer) {
  return trvReadRecordNotApplicableOnException<Record, TRV_DwgIn>(this, filer);
}

Acad::ErrorStatus TRV_CV164CrSect::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvDxfOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CV164CrSect::dxfInFields(AcDbDxfFiler* filer) {
  return trvDxfInRecord<Record>(this, filer);
}
