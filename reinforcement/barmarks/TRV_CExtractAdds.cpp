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
#include "TRV_CExtractAdds.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGeMatrix3d.h"
#include "TRV_CMeshPlaced.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_valueitems.h"

namespace {

constexpr const char* kSource = "nbbuemadbx";
constexpr TRV_FilingCheck filed(kSource);
constexpr Adesk::Int32 kMarker = 12345663;

// Version 25 stored a laid mesh inside the extract: DWG reads it into a scratch sheet and
// drops it.
struct DwgExtractIn : TRV_CValueDwgIn {
  explicit DwgExtractIn(AcDbDwgFiler* filer) : TRV_CValueDwgIn(filer, kSource) {}
  void laidMesh() {
    TRV_CMeshPlaced passedOver;
    long version = 25;
    take(passedOver.dwgInFields(filer(), nullptr, version));
  }
};

struct DxfExtractIn : TRV_CValueDxfIn {
  explicit DxfExtractIn(AcDbDxfFiler* filer) : TRV_CValueDxfIn(filer, kSource) {}
  void laidMesh() {}
};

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

template <typename In>
void TRV_CExtractAdds::readFields(In& in, long version) {
  in.readVector3d(m_TransVector);
  if (version < 35) {
    int count = 0;
    std::vector<TRV_CDimValues>& values = getVecDimValuesNc();
    if (in.count(count)) values.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count && in.ok(); ++i) in.readVector3d(values[i].m_PosLegDim);
    if (version < 34 && in.count(count)) {
      AcGeVector3d skipped;
      for (int i = 0; i < 2 * count && in.ok(); ++i) in.readVector3d(skipped);
    }
  }
  in.flag(m_IsLong);
  if (version > 31) in.flag(m_ShowExtrFW);
  if (version > 117) in.flag(m_MirrorFlag);
  in.nested(static_cast<TRV_CExGeoAdds&>(*this), version);
  if (version < 33 && in.ok() && static_cast<int>(getShape()) == 0) {
    Adesk::Boolean skippedFlag = 0;
    double skippedValue = 0.0;
    in.flag(skippedFlag);
    in.readDouble(skippedValue);
  }
  if (version == 25 && in.ok()) in.laidMesh();
  if (version > 33) in.nested(static_cast<TRV_CExDimAdds&>(*this), version);
  if (version > 99) {
    in.block(m_ReservedBlock);
    Adesk::Int32 marker = 0;
    in.readInt32(marker);
  }
}

Acad::ErrorStatus TRV_CExtractAdds::dwgInFields(AcDbDwgFiler* filer, TRV_CAcMeshField* /*owner*/,
                                                const long& version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, Acad::eDwgObjectImproperlyRead, [&] {
    DwgExtractIn in(filer);
    readFields(in, version);
    return in.status();
  });
}

Acad::ErrorStatus TRV_CExtractAdds::dxfInFields(AcDbDxfFiler* filer, TRV_CAcMeshField* /*owner*/,
                                                const long& version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    DxfExtractIn in(filer);
    readFields(in, version);
    return in.status();
  });
}

Acad::ErrorStatus TRV_CExtractAdds::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    filed(filer->writeVector3d(m_TransVector));
    filed(filer->writeBoolean(m_IsLong));
    filed(filer->writeBoolean(m_ShowExtrFW));
    filed(filer->writeBoolean(m_MirrorFlag));
    TRV_CExGeoAdds::dwgOutFields(filer);
    TRV_CExDimAdds::dwgOutFields(filer);
    m_ReservedBlock.dwgOutFields(filer);
    filed(filer->writeInt32(kMarker));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CExtractAdds::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    filed(filer->writeVector3d(trvDxfCode(210), m_TransVector));
    for (Adesk::Boolean flag : {m_IsLong, m_ShowExtrFW, m_MirrorFlag})
      filed(filer->writeBoolean(trvDxfCode(90), flag));
    TRV_CExGeoAdds::dxfOutFields(filer);
    TRV_CExDimAdds::dxfOutFields(filer);
    m_ReservedBlock.dxfOutFields(filer);
    filed(filer->writeInt32(trvDxfCode(90), kMarker));
    return filer->filerStatus();
  });
}
