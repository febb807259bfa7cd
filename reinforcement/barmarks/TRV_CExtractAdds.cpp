// The extract additions and their record (v: the mesh field's version).
//
//  #  item                      DWG                  DXF              read when
//  1  translation vector        Vector3d             210              always
//  -  text offsets              Int16 n, n Vector3d  70, n x 210      v < 35
//  -  older vector pairs        Int16 k, 2k Vector3d 70, 2k x 210     v < 34, skipped
//  2  long flag                 Boolean              90 (Bool)        always
//  3  show in formwork          Boolean              90 (Bool)        v > 31
//  4  mirror flag               Boolean              90 (Bool)        v > 117
//  5  geometry additions        record               record           always
//  -  older shape data          Boolean, Double      2 items          v < 33 and shape 0, skipped
//  -  a laid-mesh record        record               -                v = 25
//  6  dimension additions       record               record           v > 33
//  7  reserved byte             chunk 1              310              v > 99
//  8  marker 12345663           Int32                90               v > 99 (not compared)
//
// Items marked "-" are read only.
#include "TRV_CExtractAdds.h"

#include <type_traits>

#include "AcGeMatrix3d.h"
#include "TRV_CMeshPlaced.h"
#include "trv_valuerecordfields.h"

namespace {

// Version 25 stored a laid mesh inside the extract: DWG reads it into a scratch sheet and
// drops it.
struct PassedOverLaidMesh {
  TRV_CMeshPlaced sheet;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version) { return sheet.dwgInFields(filer, nullptr, version); }
};

// The geometry or dimension part of the additions, const where they are.
template <class Part, class Adds>
auto& partOf(Adds& adds) {
  if constexpr (std::is_const_v<Adds>)
    return static_cast<const Part&>(adds);
  else
    return static_cast<Part&>(adds);
}

}  // namespace

TRV_CExtractAdds::TRV_CExtractAdds() = default;

TRV_CExtractAdds::TRV_CExtractAdds(const TRV_CExtractAdds& other)
    : TRV_CExGeoAdds(other),
      TRV_CExDimAdds(other),
      m_TransVector(other.m_TransVector),
      m_IsLong(other.m_IsLong),
      m_ShowExtrFW(other.m_ShowExtrFW),
      m_MirrorFlag(other.m_MirrorFlag) {
  m_Reserved = other.m_Reserved;  // after the block bound (and zeroed) its byte
}

TRV_CExtractAdds& TRV_CExtractAdds::operator=(const TRV_CExtractAdds& other) {
  TRV_CExGeoAdds::operator=(other);
  TRV_CExDimAdds::operator=(other);
  m_TransVector = other.m_TransVector;
  m_IsLong = other.m_IsLong;
  m_ShowExtrFW = other.m_ShowExtrFW;
  m_MirrorFlag = other.m_MirrorFlag;
  m_Reserved = other.m_Reserved;
  return *this;
}

void TRV_CExtractAdds::transformBy(const AcGeMatrix3d& matrix, int mirror) {
  m_TransVector.transformBy(matrix);
  if (mirror == 0) return;
  m_MirrorFlag = m_MirrorFlag ? Adesk::kFalse : Adesk::kTrue;
  for (TRV_CDimValues& value : getVecDimValuesNc()) value.m_PosLegDim = -value.m_PosLegDim;
}

struct TRV_CExtractAdds::Record {
  static constexpr const char* kSource = "nbbuemadbx";

  template <class Io, class Adds>
  static void fields(Io& io, Adds& adds) {
    const long version = io.version();
    io.vector(210, adds.m_TransVector);
    if constexpr (Io::kReading)
      if (version < 35) oldTextOffsets(io, adds);
    io.boolean(90, adds.m_IsLong);
    if (version > 31) io.boolean(90, adds.m_ShowExtrFW);
    if (version > 117) io.boolean(90, adds.m_MirrorFlag);
    io.nested(partOf<TRV_CExGeoAdds>(adds));
    if constexpr (Io::kReading) {
      if (version < 33 && io.ok() && static_cast<int>(adds.getShape()) == 0) {
        Adesk::Boolean skippedFlag = 0;
        double skippedValue = 0.0;
        io.boolean(90, skippedFlag);
        io.real(40, skippedValue);
      }
      if constexpr (!Io::kDxf) {
        if (version == 25) {
          PassedOverLaidMesh laidMesh;
          io.nested(laidMesh);
        }
      }
    }
    if (version > 33) io.nested(partOf<TRV_CExDimAdds>(adds));
    if (version > 99) {
      io.block(adds.m_ReservedBlock);
      trvExtractMarker(io);
    }
  }

  // Records before 35 hold the text offsets here, before 34 also pairs of vectors, skipped.
  template <class Io>
  static void oldTextOffsets(Io& io, TRV_CExtractAdds& adds) {
    std::vector<TRV_CDimValues>& values = adds.getVecDimValuesNc();
    Adesk::Int16 count = 0;
    trvCountItem(io, trv_kind::Int16{}, trv_kind::Int16{}, 70, count);
    if (!io.ok()) return;
    values.resize(static_cast<std::size_t>(count));
    for (TRV_CDimValues& value : values) io.vector(210, value.m_PosLegDim);
    if (io.version() >= 34) return;
    trvCountItem(io, trv_kind::Int16{}, trv_kind::Int16{}, 70, count);
    AcGeVector3d skipped;
    for (int i = 0; i < 2 * count && io.ok(); ++i) io.vector(210, skipped);
  }
};

Acad::ErrorStatus TRV_CExtractAdds::dwgInFields(AcDbDwgFiler* filer, TRV_CAcMeshField* /*owner*/,
                                                const long& version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

Acad::ErrorStatus TRV_CExtractAdds::dxfInFields(AcDbDxfFiler* filer, TRV_CAcMeshField* /*owner*/,
                                                const long& version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

Acad::ErrorStatus TRV_CExtractAdds::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, kTrvValueRecordVersion);
}

Acad::ErrorStatus TRV_CExtractAdds::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, kTrvValueRecordVersion);
}
