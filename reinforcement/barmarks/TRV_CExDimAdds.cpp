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

#include "AcDbEntity.h"
#include "AcGeMatrix3d.h"
#include "AcGiCommonDraw.h"
#include "TRV_CExtractAdds.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_valuerecordfields.h"

namespace {

constexpr const char* kSource = "nbbuemadbx";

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

struct TRV_CExDimAdds::Record {
  static constexpr const char* kSource = ::kSource;

  template <class Io, class Adds>
  static void fields(Io& io, Adds& adds) {
    const long version = io.version();
    if (version > 34) {
      Adesk::Int16 count = static_cast<Adesk::Int16>(adds.m_VecDimValues.size());
      trvCountItem(io, trv_kind::Int16{}, trv_kind::Int16{}, 70, count);
      if constexpr (Io::kReading) {
        if (!io.ok()) return;
        adds.m_VecDimValues.resize(static_cast<std::size_t>(count));
      }
      for (auto& value : adds.m_VecDimValues) io.vector(210, value.m_PosLegDim);
      // Older records leave the flags as they are.
      if (version > 118)
        for (auto& value : adds.m_VecDimValues) io.boolean(70, value.m_ShowDim);
    }
    if (version > 33) entityIds(io, adds.m_EntityIds);
    if (version > 99) {
      io.block(adds.m_ReservedBlock);
      trvExtractMarker(io);
    }
  }

  template <class Io, class Ids>
  static void entityIds(Io& io, Ids& ids) {
    Adesk::Int16 count = static_cast<Adesk::Int16>(ids.length());
    trvCountItem(io, trv_kind::Int16{}, trv_kind::Int16{}, 70, count);
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      // A re-read replaces the ids; DWG drops the null ones, DXF keeps every id item.
      ids.setLogicalLength(0);
      for (int i = 0; i < count && io.ok(); ++i) {
        AcDbObjectId id;
        io.hardId(340, id);
        if (io.ok() && (Io::kDxf || !id.isNull())) ids.append(id);
      }
    } else {
      for (int i = 0; i < ids.length(); ++i) io.hardId(340, ids[i]);
    }
  }
};

Acad::ErrorStatus TRV_CExDimAdds::dwgInFields(AcDbDwgFiler* filer, const long& version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

Acad::ErrorStatus TRV_CExDimAdds::dxfInFields(AcDbDxfFiler* filer, const long& version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

Acad::ErrorStatus TRV_CExDimAdds::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, kTrvValueRecordVersion);
}

Acad::ErrorStatus TRV_CExDimAdds::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, kTrvValueRecordVersion);
}
