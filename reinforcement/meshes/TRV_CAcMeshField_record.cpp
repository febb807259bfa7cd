// The mesh field's record, after the polyline's own part (for the undo filer only the entity
// part: undo records carry no vertices).
//
//  #   item                              DWG                 DXF             read when
//  -   subclass marker                   -                   100 "TRV_CAcMeshField"
//  1   version 807                       Int32               90              DWG 22..807, DXF 700..807
//  2   insert point                      Point3d             10              always
//  3-5 angle, width, length              3 Double            50, 40, 40      always
//  6   mesh type                         its record          its groups      always
//  7-8 minimum lap lengths               2 Double            40, 40          always
//  9   layouts 0, 1                      2 Int32             90, 90          always
//  10  displacement of every 2nd row     Int32               90              DWG before 600: a
//                                                                            Boolean (true: in X)
//  11  mesh view                         Int32               90              always
//  12  side view                         Int16               90              DWG before 800: a
//                                                                            Boolean
//  13  rectangular                       Boolean             90              always
//  14  multiplier                        Int16               70              always (replaced)
//  15  scale correction                  Double              40              always
//  16  stirrup display type, MPOS count  2 Int16             70, 70          always
//  17  bending-roll diameter             Double              40              version >= 111
//  18  MPOS arrows: n, n x (dist, angle) Int32, 2n Double    90, 2n x 40     always
//  19  cut marks: rows r, per row m,     Int32, Int32,       90, 90,         version >= 700
//      m x (drawn, point)                Boolean, Point3d    70, 10
//  20  lap-length vectors: n, n vectors  Int32, Vector3d     90, 210         version >= 100
//  21  mesh style name                   String              1               always
//  22  two label distances               2 Double            40, 40          before 800 only
//  23  distance of both sides            Double              40              version >= 23
//  24  label-distance selector           Int16               70              always
//  25  MPOS block size                   Point2d             40, 40          always
//  26  rows: n, n row records            Int32, records      90, groups      always
//  27  stirrup flag                      Boolean             90              always
//  28  extract additions                 record              groups          stirrup flag before
//                                                                            29, view 4 from 29
//                                                                            (written for view 4)
//  29  group                             String              1               version >= 300
//  30  drawing mesh present, its record  Boolean, record     70, groups      version >= 600
//  31  draw frame, draw dimensions       2 Boolean           290, 290        version >= 600
//  32  dimension positions: n, records   Int16, records      70, groups      version >= 600
//  33  polygon data                      record              groups          version >= 700
//  34  MPOS mesh lines: n, n ids         Int32, soft ptrs    90, 330         version >= 806
//  35  label data per viewport           map record          90, 330, 40s    version >= 800
//  36  old distance of both sides        chunk (8 bytes)     310             version >= 100
//  37  end marker 12345663               Int32               90              version >= 100, not
//                                                                            compared
//  38  purge references                  hard pointers       -               purge filers only
//
// Reading replaces: the lists are emptied before the record fills them. A damaged DWG record
// stays a proxy, so that saving the drawing gives it back unchanged.
#include <cfloat>
#include <cmath>
#include <memory>
#include <type_traits>

#include "AcDbHostApplicationServices.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CDrawingMesh.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CExtractAdds.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcBase.h"
#include "TRV_CVpDepData_record.h"
#include "gl_tolerances.h"
#include "trv_linksread.h"
#include "trv_meshstyles.h"
#include "trv_modulefunctions.h"
#include "trv_recordfields.h"
#include "trv_regionlookups.h"

namespace {

constexpr const char* kSubclass = "TRV_CAcMeshField";
constexpr long kOldestDwg = 22;
constexpr long kOldestDxf = 700;
constexpr Adesk::Int32 kFieldMarker = 12345663;
// Every second row displaced in X or in Y.
constexpr int kDisplaceInX = 0;
constexpr int kDisplaceInY = 1;
// DXF text keeps about seven digits of -FLT_MAX: a read value this close means "unset".
constexpr double kEpsF = 0.0011920928955078125;

// A list filed as its count and its entries; reading empties the list and sizes it first.
template <class Io, class List, class Entry>
void listItems(Io& io, int code, List& list, Entry entry) {
  Adesk::Int32 count = static_cast<Adesk::Int32>(list.size());
  io.count(code, count);
  if constexpr (Io::kReading) {
    if (!io.ok()) return;
    list.clear();
    list.resize(static_cast<std::size_t>(count));
  }
  for (auto& item : list) {
    if (!io.ok()) return;
    entry(item);
  }
}

// Stops a record whose data cannot be: one box, and nothing after it is read.
template <class Io>
void damaged(Io& io, TRV_SourceSite where = TRV_SourceSite::current()) {
  const Acad::ErrorStatus status = Io::kDxf ? Acad::eBadDxfSequence : Acad::eDwgObjectImproperlyRead;
  trvCheckFiling(status, TRV_CAcMeshField::kSource, where);
  io.stop(status);
}

// A row is read for its field, with the field's stored version.
template <class Row>
struct RowRecord {
  Row& row;
  TRV_CAcMeshField* field;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const { return row.dwgOutFields(filer); }
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const { return row.dxfOutFields(filer); }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version) { return row.dwgInFields(filer, field, version); }
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version) { return row.dxfInFields(filer, field, version); }
};

// The bending data of an old stirrup field, read for the field.
template <class Adds>
struct ExtractRecord {
  Adds& adds;
  TRV_CAcMeshField* field;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const { return adds.dwgOutFields(filer); }
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const { return adds.dxfOutFields(filer); }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version) { return adds.dwgInFields(filer, field, version); }
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version) { return adds.dxfInFields(filer, field, version); }
};

TRV_CAcMeshField* readTarget(TRV_CAcMeshField& field) { return &field; }
TRV_CAcMeshField* readTarget(const TRV_CAcMeshField& /*field*/) { return nullptr; }

AcDbDatabase* drawingOf(const TRV_CAcMeshField& field) {
  return field.database() != nullptr ? field.database() : acdbHostApplicationServices()->workingDatabase();
}

}  // namespace

struct TRV_CAcMeshField::Record {
  template <class Io, class Field>
  static void fields(Io& io, Field& field);
  template <class Io, class Field>
  static void layoutItems(Io& io, Field& field);
  template <class Io, class Field>
  static void markItems(Io& io, Field& field);
  template <class Io, class Field>
  static void labelItems(Io& io, Field& field);
  template <class Io, class Field>
  static void rowItems(Io& io, Field& field);
  template <class Io, class Field>
  static void drawingMeshItems(Io& io, Field& field);
  template <class Io, class Field>
  static void tailItems(Io& io, Field& field);
};

template <class Io, class Field>
void TRV_CAcMeshField::Record::fields(Io& io, Field& field) {
  io.version(kCurrentVersion, "VuzudirE.VAD", Io::kDxf ? kOldestDxf : kOldestDwg);
  if constexpr (Io::kReading) {
    if (!io.ok()) return;
    field.emptyFiledLists();
  }
  io.point(10, field.m_PtInsert);
  io.real(50, field.m_Angle);
  io.real(40, field.m_Width);
  io.real(40, field.m_Length);
  io.nested(field.m_Mesh);
  io.real(40, field.m_MinLapLength[0]);
  io.real(40, field.m_MinLapLength[1]);
  layoutItems(io, field);
  markItems(io, field);
  labelItems(io, field);
  rowItems(io, field);
  drawingMeshItems(io, field);
  tailItems(io, field);
}

// Items 9 to 17: the layout rules, the view and the field's numbers.
template <class Io, class Field>
void TRV_CAcMeshField::Record::layoutItems(Io& io, Field& field) {
  io.int32(90, field.m_Layout[0]);
  io.int32(90, field.m_Layout[1]);
  if (io.version() >= 600) {
    io.int32(90, field.m_Displace2nd);
  } else if constexpr (Io::kReading) {
    Adesk::Int32 inX = 0;
    io.boolean(90, inX);
    if (io.ok()) field.m_Displace2nd = inX != 0 ? kDisplaceInX : kDisplaceInY;
  }
  io.int32(90, field.m_MeshView);
  if (io.version() >= 800) {
    io.item(trv_kind::Int16{}, trv_kind::Int32{}, 90, field.m_SideView);
  } else if constexpr (Io::kReading) {
    Adesk::Int32 alongWidth = 1;
    io.boolean(90, alongWidth);
    field.m_SideView = alongWidth != 0 ? 1 : 0;
  }
  io.boolean(90, field.m_Rectangular);
  io.int16(70, field.m_MultArea);
  if constexpr (Io::kReading)
    if (io.ok()) field.takeAreaMultiplier();
  io.real(40, field.m_nmCorrection);
  io.int16(70, field.m_MFDT);
  io.int16(70, field.m_NrMPOS);
  if (io.version() >= 111) io.real(40, field.m_BSdbr);
  if constexpr (Io::kReading && Io::kDxf)
    if (gl_equal(field.m_BSdbr, -FLT_MAX, kEpsF)) field.m_BSdbr = -FLT_MAX;
}

// Items 18 to 20: arrows, cut marks and lap-length vectors.
template <class Io, class Field>
void TRV_CAcMeshField::Record::markItems(Io& io, Field& field) {
  listItems(io, 90, field.m_Arrows4MPOS, [&](auto& arrow) {
    io.real(40, arrow.m_Dist);
    io.real(40, arrow.m_Angle);
  });
  if (io.version() >= 700)
    listItems(io, 90, field.m_CutMarks, [&](auto& marks) {
      listItems(io, 90, marks, [&](auto& mark) {
        io.item(trv_kind::Bool{}, trv_kind::Int16{}, 70, mark.m_DrawCut);
        io.point(10, mark.m_PtCut);
      });
    });
  if (io.version() >= 100) listItems(io, 90, field.m_LapLengthVecs, [&](auto& vector) { io.vector(210, vector); });
}

// Items 21 to 25: the mesh style and the label distances.
template <class Io, class Field>
void TRV_CAcMeshField::Record::labelItems(Io& io, Field& field) {
  CString styleName;
  if constexpr (!Io::kReading) styleName = field.styleNameToFile();
  io.text(1, styleName);
  if constexpr (Io::kReading) {
    if (!io.ok()) return;
    if constexpr (Io::kDxf) {
      // Resolved by name when the field is drawn or written.
      field.m_pMeshStyle = nullptr;
      field.m_MeshStyleName = styleName;
    } else {
      field.resolveMeshStyle(styleName);
    }
    if (io.version() < 800) {
      // Before the per-viewport data the field had one pair of label distances.
      TRV_CMeshFieldData& data = Io::kDxf ? field.getMeshFieldDataIdNc() : field.getMeshFieldDataNc(nullptr);
      io.real(40, data.m_DistLabelMem[0]);
      io.real(40, data.m_DistLabelMem[1]);
    }
  }
  if (io.version() >= 23) io.real(40, field.m_DistBothSides);
  io.int16(70, field.m_LabelDistSelector);
  if constexpr (Io::kDxf) {
    io.real(40, field.m_SizeMBMPOS.x);
    io.real(40, field.m_SizeMBMPOS.y);
  } else {
    io.item(trv_kind::Point2d{}, trv_kind::Point2d{}, 10, field.m_SizeMBMPOS);
  }
}

// Items 26 to 29: the rows, the stirrup data and the group.
template <class Io, class Field>
void TRV_CAcMeshField::Record::rowItems(Io& io, Field& field) {
  Adesk::Int32 count = static_cast<Adesk::Int32>(field.m_MeshRowArray.size());
  io.count(90, count);
  if constexpr (Io::kReading) {
    if (!io.ok()) return;
    field.m_MeshRowArray.clear();
    field.m_MeshRowArray.resize(static_cast<std::size_t>(count), TRV_CMeshRow(&field));
  }
  for (auto& row : field.m_MeshRowArray) {
    if (!io.ok()) return;
    RowRecord<std::remove_reference_t<decltype(row)>> record{row, readTarget(field)};
    io.nested(record);
  }
  io.boolean(90, field.m_IsAStirrup);
  if constexpr (Io::kReading) {
    const bool oldStirrup = field.m_IsAStirrup != 0 && io.version() < 29;
    if (io.ok() && (oldStirrup || (field.m_MeshView == TRV_CAcMeshField::kOldStirrupView && io.version() >= 29))) {
      field.m_pExtractAdds = std::make_unique<TRV_CExtractAdds>();
      ExtractRecord<TRV_CExtractAdds> record{*field.m_pExtractAdds, &field};
      io.nested(record);
      if (io.ok() && io.filerType() == AcDb::kFileFiler) {
        TRV_CDblStr missing{field.m_pExtractAdds->getStDiam(), field.m_Mesh.getMaterial()};
        TRV_CRcBase::addMissingDBR(missing);
      }
    }
  } else if (field.m_MeshView == TRV_CAcMeshField::kOldStirrupView) {
    // The reader takes bending data for view 4, so a field of the old form that stays (and its
    // undo record) keeps them.
    const TRV_CExtractAdds none;
    ExtractRecord<const TRV_CExtractAdds> record{field.m_pExtractAdds != nullptr ? *field.m_pExtractAdds : none,
                                                 nullptr};
    io.nested(record);
  }
  if (io.version() >= 300) io.text(1, field.m_Group);
}

// Items 30 to 32: the drawing mesh and its dimensions.
template <class Io, class Field>
void TRV_CAcMeshField::Record::drawingMeshItems(Io& io, Field& field) {
  if (io.version() < 600) return;
  Adesk::Int32 present = field.m_pDrawingMesh != nullptr ? 1 : 0;
  io.item(trv_kind::Bool{}, trv_kind::Int16{}, 70, present);
  if constexpr (Io::kReading) {
    if (!io.ok()) return;
    if (present == 0)
      field.m_pDrawingMesh.reset();
    else if (field.m_pDrawingMesh == nullptr)
      field.m_pDrawingMesh = std::make_unique<TRV_CDrawingMesh>(&field);
  }
  if (field.m_pDrawingMesh != nullptr) io.nested(*field.m_pDrawingMesh);
  io.boolean(290, field.m_DrawFrame);
  io.boolean(290, field.m_DrawZMDim);
  Adesk::Int16 count = static_cast<Adesk::Int16>(field.m_VecPosZMDim.size());
  io.int16(70, count);
  if constexpr (Io::kReading) {
    if (!io.ok()) return;
    if (count < 0) return damaged(io);
    field.m_VecPosZMDim.resize(static_cast<std::size_t>(count));
  }
  for (auto& position : field.m_VecPosZMDim) {
    if (!io.ok()) return;
    io.nested(position);
  }
}

// Items 33 to 37: polygon data, mesh lines, label data and the closing items.
template <class Io, class Field>
void TRV_CAcMeshField::Record::tailItems(Io& io, Field& field) {
  if (io.version() >= 700) io.nested(field.m_PolyMesh);
  if (io.version() >= 806) listItems(io, 90, field.m_MPOSMeshlines, [&](auto& id) { io.softId(330, id); });
  if (io.version() >= 800) io.nested(field.m_VpData);
  if (io.version() < 100) return;
  io.block(field.m_OldDistBlock);
  Adesk::Int32 marker = kFieldMarker;
  io.int32(90, marker);
}

// Before a record fills them, the lists hold nothing of the field's former state.
void TRV_CAcMeshField::emptyFiledLists() {
  m_Arrows4MPOS.clear();
  m_CutMarks.clear();
  m_LapLengthVecs.clear();
  m_VecPosZMDim.clear();
  m_MPOSMeshlines.clear();
  m_VpData.entriesNc().clear();
}

// The name the record files: the style's entry name, looked up by the stored name when the
// field has no style yet; "STANDARD" without one.
CString TRV_CAcMeshField::styleNameToFile() const {
  if (isErased()) return GetDefaultName();
  if (m_pMeshStyle == nullptr) m_pMeshStyle = get_MeshStyleObj(m_MeshStyleName, drawingOf(*this));
  const TRV_CMeshStyle* style = getMeshStyle();
  return style != nullptr ? style->getMSObjName() : GetDefaultName();
}

// A style the drawing lacks is imported by the companion when the drawing asks for it, else
// the drawing's "STANDARD" stands in; the name read is kept.
void TRV_CAcMeshField::resolveMeshStyle(const CString& name) {
  AcDbDatabase* db = drawingOf(*this);
  TRV_CMeshStyle* style = get_MeshStyleObj(name, db);
  if (style == nullptr && getImportMS() != 0) {
    if (TRV_CMeshField2ARX* protExt = getProtExt()) {
      protExt->importMeshStyle(this);
      style = get_MeshStyleObj(name, db);
    }
  }
  if (style == nullptr) style = get_MeshStyleObj(GetDefaultName(), db);
  m_pMeshStyle = style;
  m_MeshStyleName = name;
}

// The multiplier is the one of the multiplier area the field lies in, whatever was filed.
void TRV_CAcMeshField::takeAreaMultiplier() {
  const AcGePoint3d at = m_PtInsert.transformBy(TRV_CDrawScaler::getScaleMatrix());
  const double point[3] = {at.x, at.y, at.z};
  m_MultArea = static_cast<Adesk::Int16>(PvmuChkEnt(point, this));
}

// ---- DWG ----

Acad::ErrorStatus TRV_CAcMeshField::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, Acad::eAmbiguousOutput, [&] {
    const Acad::ErrorStatus es =
        filer->filerType() == AcDb::kUndoFiler ? AcDbEntity::dwgOutFields(filer) : AcDbPolyline::dwgOutFields(filer);
    if (!trvCheckFiling(es, kSource)) return es;
    TRV_DwgOut io(filer, kSource);
    Record::fields(io, *this);
    if (filer->filerType() == AcDb::kPurgeFiler && getMeshStyle() != nullptr) dwgOutFieldsPurge(filer);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CAcMeshField::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eMakeMeProxy, [&] {
    const Acad::ErrorStatus es =
        filer->filerType() == AcDb::kUndoFiler ? AcDbEntity::dwgInFields(filer) : AcDbPolyline::dwgInFields(filer);
    if (!trvCheckFiling(es, kSource)) return es;
    TRV_DwgIn io(filer, kSource);
    Record::fields(io, *this);
    // A record that cannot be read stays a proxy and is saved back as it came.
    if (!io.ok()) return io.status() == Acad::eDwgObjectImproperlyRead ? Acad::eMakeMeProxy : io.status();
    if (io.version() < 113 && m_MeshView == kOldStirrupView) addMeshCorrDim(this);
    trvNoteRecordLinksRead(*this, filer->filerType());
    queueOldStirrup(filer);
    return filer->filerStatus();
  });
}

void TRV_CAcMeshField::dwgOutFieldsPurge(AcDbDwgFiler* filer) const {
  const TRV_CMeshStyle* style = getMeshStyle();
  if (style == nullptr) return;
  AcDbObjectIdArray ids;
  style->getAllLinetypes(ids);
  style->getAllTextstyles(ids);
  for (const AcDbObjectId& id : ids) trvCheckFiling(filer->writeHardPointerId(AcDbHardPointerId(id)), kSource);
}

// ---- DXF ----

Acad::ErrorStatus TRV_CAcMeshField::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, Acad::eAmbiguousOutput, [&] {
    if (avoidR12DXFOUT(this, filer) != 0) return Acad::eOk;
    if (filer->filerType() == AcDb::kBagFiler) trvCheckFiling(filer->writePoint3d(trvDxfCode(10), m_PtInsert), kSource);
    const Acad::ErrorStatus es = AcDbPolyline::dxfOutFields(filer);
    if (!trvCheckFiling(es, kSource)) return es;
    TRV_DxfOut io(filer, kSource);
    io.subclass(kSubclass);
    Record::fields(io, *this);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CAcMeshField::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eAmbiguousInput, [&] {
    if (filer->filerType() == AcDb::kBagFiler) {
      resbuf dropped{};
      filer->readItem(&dropped);
    }
    const Acad::ErrorStatus es = AcDbPolyline::dxfInFields(filer);
    if (!trvCheckFiling(es, kSource)) return es;
    setLinetype("CONTINUOUS", Adesk::kTrue);
    TRV_DxfIn io(filer, kSource);
    io.subclass(kSubclass);
    Record::fields(io, *this);
    if (io.ok()) trvNoteRecordLinksRead(*this, filer->filerType());
    return io.status();
  });
}
