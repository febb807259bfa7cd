// The dimension additions and their record (v: the owner's version).
//
//  #  item                  DWG                DXF            read when
//  1  n dimension values    Int16              70 Int16       v > 34
//  2  text offsets          n Vector3d         n x 210        v > 34
//  3  shown flags           n Boolean          n x 70 (Bool)  v > 118 (older: as they are)
//  4  m entity ids          Int16              70 Int16       v > 33
//  5  entity ids            m HardPointerId    m x 340        v > 33 (DWG drops null ids)
//  6  reserved byte         chunk 1            310            v > 99
//  7  marker 12345663       Int32              90             v > 99 (not compared)
#include "TRV_CExDimAdds.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbEntity.h"
#include "AcGeMatrix3d.h"
#include "AcGiCommonDraw.h"
#include "TRV_CExtractAdds.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_valueitems.h"

namespace {

constexpr const char* kSource = "nbbuemadbx";
constexpr TRV_FilingCheck filed(kSource);
constexpr Adesk::Int32 kMarker = 12345663;

}  // namespace

TRV_CExDimAdds::TRV_CExDimAdds() = default;

TRV_CExDimAdds::TRV_CExDimAdds(const TRV_CExDimAdds& other)
    : m_VecDimValues(other.m_VecDimValues), m_EntityIds(other.m_EntityIds) {
  m_Reserved = other.m_Reserved;  // after the block bound (and zeroed) its byte
}

TRV_CExDimAdds& TRV_CExDimAdds::operator=(const TRV_CExDimAdds& other) {
  m_VecDimValues = other.m_VecDimValues;
  m_EntityIds = other.m_EntityIds;
  m_Reserved = other.m_Reserved;
  return *this;
}

const TRV_CExGeoAdds* TRV_CExDimAdds::getExGeoAdds() const {
  return dynamic_cast<const TRV_CExtractAdds*>(this);
}

TRV_CExGeoAdds* TRV_CExDimAdds::getExGeoAddsNc() { return dynamic_cast<TRV_CExtractAdds*>(this); }

void TRV_CExDimAdds::transformBy(const AcGeMatrix3d& matrix) {
  for (TRV_CDimValues& value : m_VecDimValues) value.m_PosLegDim.transformBy(matrix);
}

void TRV_CExDimAdds::drawRadialDim(AcGiCommonDraw* draw) const {
  for (int i = 0; i < m_EntityIds.length();) {
    AcDbEntity* entity = nullptr;
    if (trvOpenObject(entity, m_EntityIds[i], AcDb::kForRead) != Acad::eOk || entity == nullptr) {
      m_EntityIds.removeAt(i);
      continue;
    }
    if (AcGiViewportDraw* viewportDraw = AcGiViewportDraw::cast(draw))
      entity->viewportDraw(viewportDraw);
    else if (AcGiWorldDraw* worldDraw = AcGiWorldDraw::cast(draw))
      entity->worldDraw(worldDraw);
    const Acad::ErrorStatus es = entity->close();
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    ++i;
  }
}

template <typename In>
void TRV_CExDimAdds::readFields(In& in, long version) {
  if (version > 34) {
    int count = 0;
    if (in.count(count)) m_VecDimValues.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count && in.ok(); ++i) in.readVector3d(m_VecDimValues[i].m_PosLegDim);
    if (version > 118)
      for (int i = 0; i < count && in.ok(); ++i) in.flag(m_VecDimValues[i].m_ShowDim);
  }
  if (version > 33) {
    int count = 0;
    // A re-read replaces the ids.
    if (in.count(count)) m_EntityIds.setLogicalLength(0);
    for (int i = 0; i < count && in.ok(); ++i) {
      AcDbObjectId id;
      bool keep = false;
      if (in.entityId(id, keep) && keep) m_EntityIds.append(id);
    }
  }
  if (version > 99) {
    in.block(m_ReservedBlock);
    Adesk::Int32 marker = 0;
    in.readInt32(marker);
  }
}

Acad::ErrorStatus TRV_CExDimAdds::dwgInFields(AcDbDwgFiler* filer, const long& version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, Acad::eDwgObjectImproperlyRead, [&] {
    TRV_CValueDwgIn in(filer, kSource);
    readFields(in, version);
    return in.status();
  });
}

Acad::ErrorStatus TRV_CExDimAdds::dxfInFields(AcDbDxfFiler* filer, const long& version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    TRV_CValueDxfIn in(filer, kSource);
    readFields(in, version);
    return in.status();
  });
}

Acad::ErrorStatus TRV_CExDimAdds::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    filed(filer->writeInt16(static_cast<Adesk::Int16>(m_VecDimValues.size())));
    for (const TRV_CDimValues& value : m_VecDimValues) filed(filer->writeVector3d(value.m_PosLegDim));
    for (const TRV_CDimValues& value : m_VecDimValues) filed(filer->writeBoolean(value.m_ShowDim));
    filed(filer->writeInt16(static_cast<Adesk::Int16>(m_EntityIds.length())));
    for (int i = 0; i < m_EntityIds.length(); ++i)
      filed(filer->writeHardPointerId(AcDbHardPointerId(m_EntityIds[i])));
    m_ReservedBlock.dwgOutFields(filer);
    filed(filer->writeInt32(kMarker));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CExDimAdds::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    filed(filer->writeInt16(trvDxfCode(70), static_cast<Adesk::Int16>(m_VecDimValues.size())));
    for (const TRV_CDimValues& value : m_VecDimValues)
      filed(filer->writeVector3d(trvDxfCode(210), value.m_PosLegDim));
    for (const TRV_CDimValues& value : m_VecDimValues)
      filed(filer->writeBoolean(trvDxfCode(70), value.m_ShowDim));
    filed(filer->writeInt16(trvDxfCode(70), static_cast<Adesk::Int16>(m_EntityIds.length())));
    for (int i = 0; i < m_EntityIds.length(); ++i) filed(filer->writeObjectId(trvDxfCode(340), m_EntityIds[i]));
    m_ReservedBlock.dxfOutFields(filer);
    filed(filer->writeInt32(trvDxfCode(90), kMarker));
    return filer->filerStatus();
  });
}
