// The polygon data of a mesh field, nested in the field's record without a version word of
// its own.
//
//  #  item                     DWG             DXF                       read when
//  1  draw excess              Boolean         290                       always
//  2  number of holes n        Int32           90                        always
//  3  n holes                  the polyline's  the polyline's groups,    always
//                              own record      then 100 kHoleEnd
//  4  minimal size             Point2d         10 (x, y, 0)              always
//  5  size raster              Int16           70                        always
//  6  reserved byte            chunk 1         310                       always
//  7  end marker 12345663      Int32           90                        always, not compared
//
// A polyline's DXF reader takes every group up to the next subclass marker; the marker after
// each hole keeps it from taking the items that follow the holes.
#include "TRV_CPolyMesh.h"

#include <memory>

#include "AcDbPolyline.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_recordfields.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\polymeshdbx";
constexpr Adesk::Int32 kMarker = 12345663;
constexpr const char* kHoleEnd = "TRV_CPolyMeshHole";

bool s_CheckRunning = false;

void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, kSource, line);
}

// A filer call the ports have no item for ends the record when it fails; the box is shown
// once.
template <class Io>
bool took(Io& io, Acad::ErrorStatus es) {
  if (es == Acad::eOk) return true;
  trvCheckFiling(es, kSource);
  io.stop(Io::kDxf ? Acad::eBadDxfSequence : Acad::eDwgObjectImproperlyRead);
  return false;
}

// DWG files the size as a 2D point, DXF as a point with z 0.
template <class Io, class Size>
void minimalSize(Io& io, Size& size) {
  if constexpr (Io::kDxf) {
    AcGePoint3d point(size.x, size.y, 0.0);
    io.point(10, point);
    if constexpr (Io::kReading) {
      if (io.ok()) size.set(point.x, point.y);
    }
  } else {
    io.item(trv_kind::Point2d{}, trv_kind::Point2d{}, 10, size);
  }
}

}  // namespace

TRV_CPolyMesh::TRV_CPolyMesh() = default;

TRV_CPolyMesh::~TRV_CPolyMesh() { deleteHoles(); }

void TRV_CPolyMesh::deleteHoles() {
  for (AcDbPolyline* hole : m_vecOfHoles) delete hole;
  m_vecOfHoles.clear();
}

template <class Io, class Self>
void TRV_CPolyMesh::fields(Io& io, Self& poly) {
  io.boolean(290, poly.m_DrawExcess);
  Adesk::Int32 count = static_cast<Adesk::Int32>(poly.m_vecOfHoles.size());
  io.count(90, count);
  if constexpr (Io::kReading) {
    poly.readHoles(io, count);
  } else {
    for (const AcDbPolyline* hole : poly.m_vecOfHoles) {
      io.nested(*hole);
      if constexpr (Io::kDxf) io.subclass(kHoleEnd);
    }
  }
  minimalSize(io, poly.m_MinimalSize);
  io.int16(70, poly.m_MinSizeRaster);
  io.block(poly.m_ReservedBlock);
  Adesk::Int32 marker = kMarker;
  io.int32(90, marker);
}

// The holes of the record replace the held ones, once the count is known to be sound.
template <class Io>
void TRV_CPolyMesh::readHoles(Io& io, Adesk::Int32 count) {
  if (!io.ok()) return;
  deleteHoles();
  for (Adesk::Int32 i = 0; i < count && io.ok(); ++i) {
    auto hole = std::make_unique<AcDbPolyline>();
    Acad::ErrorStatus es = Acad::eOk;
    if constexpr (Io::kDxf) {
      es = hole->dxfInFields(io.filer());
      if (es == Acad::eOk && !io.filer()->atSubclassData(kHoleEnd)) {
        io.filer()->setError(Acad::eBadDxfSequence, "Error: expected subclass marker %s", kHoleEnd);
        es = Acad::eBadDxfSequence;
      }
    } else {
      es = hole->dwgInFields(io.filer());
    }
    if (took(io, es)) m_vecOfHoles.push_back(hole.release());
  }
}

Acad::ErrorStatus TRV_CPolyMesh::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    TRV_DwgOut io(filer, kSource);
    fields(io, *this);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CPolyMesh::dwgInFields(AcDbDwgFiler* filer, int /*version*/) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, Acad::eDwgObjectImproperlyRead, [&] {
    TRV_DwgIn io(filer, kSource);
    fields(io, *this);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CPolyMesh::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    TRV_DxfOut io(filer, kSource);
    fields(io, *this);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CPolyMesh::dxfInFields(AcDbDxfFiler* filer, int /*version*/) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    TRV_DxfIn io(filer, kSource);
    fields(io, *this);
    return io.status();
  });
}

void TRV_CPolyMesh::check() const {
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  assertThat(m_DrawExcess == Adesk::kTrue || m_DrawExcess == Adesk::kFalse,
             "m_DrawExcess == Adesk::kTrue || m_DrawExcess == Adesk::kFalse", __LINE__);
  for (const AcDbPolyline* hole : m_vecOfHoles) {
    assertThat(hole != nullptr, "m_vecOfHoles[i]", __LINE__);
    if (hole != nullptr) assertThat(hole->objectId().isNull(), "m_vecOfHoles[i]->objectId().isNull()", __LINE__);
  }
  for (double size : {m_MinimalSize.x, m_MinimalSize.y})
    assertThat(size >= 0.0 || gl_equal(size, -1.0, GL_EPS), "m_MinimalSize[i] >= 0. || EQUAL(m_MinimalSize[i], -1., GL_EPS)",
               __LINE__);
  assertThat(m_MinSizeRaster >= 0 && m_MinSizeRaster <= 3, "m_MinSizeRaster >= kAnySize && m_MinSizeRaster <= kOnlyQuarter",
             __LINE__);
}
