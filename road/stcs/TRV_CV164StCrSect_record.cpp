// The standard cross-section definition's records, after the object part.
//
//  #   item                                     DWG                 read when
//  1   version 105                              Int32
//  2   name                                     String
//  3   cross-fall definition left, right        Double, Double
//  5   insertion point                          Point3d
//  6   animation maximum, minimum, maximum
//      and minimum with stress points           Point3d each
// 10   number of polylines                      Int32
// 11   per polyline: number of elements, then
//      per element the marker and its record    Int32, (Int32, record)
// 12   number of stress points                  Int32
// 13   per stress point: name, point            String, Point2d
// 14   reserved byte                            chunk of 1 byte     version > 102
// 15   hectometre option                        Boolean             version > 102
// 16   end marker 123456789                     Int32               read, not compared
//
// A newer record is read in the layout of 105. The DXF record holds the subclass marker and
// the end marker only (90): a definition passed through DXF keeps its defaults.
#include "TRV_CV164StCrSect.h"
#include "TRV_CV164StCrSectElem.h"
#include "trv_roadrecords.h"
#include "trv_stcsrecord.h"

namespace {

// An element's record inside the definition's, of the definition's version; the element's
// reader shows its own boxes.
struct ElementRecord {
  TRV_CV164StCrSectElem* element;

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const {
    element->dwgOut(filer);
    return filer->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version) {
    TRV_DwgItemReader in(filer, kStcsSource);
    if (element->dwgIn(in, static_cast<int>(version))) return filer->filerStatus();
    return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : Acad::eDwgObjectImproperlyRead;
  }
};

}  // namespace

struct TRV_CV164StCrSect::Record {
  using Parent = AcDbObject;
  static constexpr const char* kSource = kStcsSource;
  static constexpr const char* kSubclass = "TRV_CV164StCrSect";

  template <class Io, class Definition>
  static void fields(Io& io, Definition& definition) {
    if constexpr (!Io::kDxf) content(io, definition);
    Adesk::Int32 marker = kStcsMarker;
    io.int32(90, marker);
  }

  template <class Io, class Definition>
  static void content(Io& io, Definition& definition) {
    // Newer records are read as the current layout, not left to a proxy.
    trvVersionItem(io, trv_kind::Int32{}, trv_kind::Int32{}, 90, kStcsVersion, kTrvRoadCompanion, true);
    // Reading replaces: undo and restore read into live definitions.
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      definition.clearContent();
      definition.m_HektoOption = 0;
    }
    io.text(1, definition.m_Name);
    io.real(40, definition.m_QuerDefLinks);
    io.real(40, definition.m_QuerDefRechts);
    io.point(10, definition.m_PointInsert);
    io.point(10, definition.m_PointMaxForAnim);
    io.point(10, definition.m_PointMinForAnim);
    io.point(10, definition.m_PointMaxWithStrPoint);
    io.point(10, definition.m_PointMinWithStrPoint);
    polylines(io, definition);
    stressPoints(io, definition);
    if (io.version() > kStcsLastWithoutOption) {
      io.block(definition.m_ReservedBlock);
      io.boolean(290, definition.m_HektoOption);
    }
  }

  // Each element after the marker in front of it; the definition owns the elements read.
  template <class Io, class Definition>
  static void polylines(Io& io, Definition& definition) {
    Adesk::Int32 count = static_cast<Adesk::Int32>(definition.m_Polylines.size());
    io.count(90, count);
    if constexpr (Io::kReading) {
      for (Adesk::Int32 i = 0; i < count && io.ok(); ++i) {
        Adesk::Int32 length = 0;
        io.count(90, length);
        Polyline& polyline = definition.m_Polylines.emplace_back();
        for (Adesk::Int32 k = 0; k < length && io.ok(); ++k) {
          Adesk::Int32 marker = 0;
          io.int32(90, marker);
          if (!io.ok()) break;
          ElementRecord element{polyline.emplace_back(new TRV_CV164StCrSectElem())};
          io.nested(element);
        }
      }
    } else {
      for (const Polyline& polyline : definition.m_Polylines) {
        Adesk::Int32 length = static_cast<Adesk::Int32>(polyline.size());
        io.count(90, length);
        for (TRV_CV164StCrSectElem* element : polyline) {
          Adesk::Int32 marker = kStcsMarker;
          io.int32(90, marker);
          io.nested(ElementRecord{element});
        }
      }
    }
  }

  // A name met twice keeps the last point.
  template <class Io, class Definition>
  static void stressPoints(Io& io, Definition& definition) {
    Adesk::Int32 count = static_cast<Adesk::Int32>(definition.m_StressPoints.size());
    io.count(90, count);
    if constexpr (Io::kReading) {
      for (Adesk::Int32 i = 0; i < count && io.ok(); ++i) {
        std::string name;
        AcGePoint2d point;
        trvRoadText(io, 1, name);
        io.item(trv_kind::Point2d{}, trv_kind::Point2d{}, 10, point);
        if (io.ok()) definition.m_StressPoints[name] = point;
      }
    } else {
      for (const auto& [name, point] : definition.m_StressPoints) {
        trvRoadText(io, 1, name);
        io.item(trv_kind::Point2d{}, trv_kind::Point2d{}, 10, point);
      }
    }
  }
};

Acad::ErrorStatus TRV_CV164StCrSect::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvDwgOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CV164StCrSect::dwgInFields(AcDbDwgFiler* filer) {
  return trvReadRecordNotApplicableOnException<Record, TRV_DwgIn>(this, filer);
}

Acad::ErrorStatus TRV_CV164StCrSect::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvDxfOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CV164StCrSect::dxfInFields(AcDbDxfFiler* filer) {
  return trvDxfInRecord<Record>(this, filer);
}
