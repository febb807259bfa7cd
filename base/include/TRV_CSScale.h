#pragma once
// A snapshot of a scale carrier for one question: its id, its space, its box and its
// value. Carriers are secondary scales, multiplier areas, paper-space viewports with a
// custom scale and block references tagged with a scale in their "TRVI_NM" data.
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "AcadStatus.h"
#include "trv_base_api.h"

class AcDbEntity;
class TRV_CMultiplArea;
class TRV_CSecondaryScale;

class TRV_BASE_API TRV_CSScale {
 public:
  // The empty snapshot: no carrier, scale and multiplier 0.
  TRV_CSScale();
  // Snapshots of an open region.
  explicit TRV_CSScale(TRV_CSecondaryScale* region);
  explicit TRV_CSScale(TRV_CMultiplArea* region);
  // The snapshot of whatever the id names; empty when it cannot be opened or carries no
  // scale.
  explicit TRV_CSScale(AcDbObjectId id);
  ~TRV_CSScale();

  AcDbObjectId objectId() const { return m_ObjectId; }
  AcDbObjectId blockId() const { return m_BlockId; }
  double nmst() const { return m_Scale; }
  int getMultiplier() const { return m_Multiplier; }
  int isSSC() const { return m_IsSSC; }
  AcGePoint3d minPoint() const { return m_Min; }
  AcGePoint3d maxPoint() const { return m_Max; }

  // 1 when the carrier contains the world point (on its outline included) in the space of
  // the entity (the active layout without one); 0, or -1 from a region outside any
  // database, otherwise.
  int isPointInside(AcGePoint3d point, const AcDbEntity* entity) const;
  // Refreshes the value and the box from the carrier, and enters secondary scales and
  // viewports in the rescale list.
  Acad::ErrorStatus modified();

 private:
  AcDbObjectId m_ObjectId;
  AcDbObjectId m_BlockId;
  AcGePoint3d m_Min;
  AcGePoint3d m_Max;
  double m_Scale = 0.0;
  Adesk::Int32 m_Multiplier = 0;
  Adesk::Int32 m_IsSSC = 0;
};
