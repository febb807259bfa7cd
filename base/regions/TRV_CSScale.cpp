/*
 * Keeps a snapshot of an object that carries a secondary scale or a multiplier: its id, owning
 * block, bounding box and value. The constructors fill it from an open region or from an id, where
 * the object's class decides the source of the value. isPointInside rejects by block and stored
 * box first and opens the object only for the finer test. Because the box is stored, a changed
 * object needs modified() before the next query; that call also queues secondary scales and
 * viewports for rescaling.
 */
#include "TRV_CSScale.h"

#include <cmath>

#include "AcDbBlockReference.h"
#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayoutManager.h"
#include "AcDbViewport.h"
#include "AcUt.h"
#include "HostResbuf.h"
#include "TRV_CMultiplArea.h"
#include "TRV_CSScRescaleList.h"
#include "TRV_CSecondaryScale.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_objectopen.h"
#include "trv_recordframe.h"
#include "trv_regionlookups.h"
#include "trv_setupaccess.h"

namespace {

// The first real of the entity's "TRVI_NM" data; false when there is none.
bool taggedScale(const AcDbEntity* entity, double& scale) {
  resbuf* data = entity->xData("TRVI_NM");
  bool found = false;
  for (const resbuf* rb = data; rb != nullptr; rb = rb->rbnext) {
    if (rb->restype == 1040) {
      scale = rb->resval.rreal;
      found = true;
      break;
    }
  }
  // The caller of xData owns the chain, so the loop breaks instead of returning and the chain is
  // released whether or not a real was found.
  if (data != nullptr) acutRelRb(data);
  return found;
}

// On failure min and max stay untouched; modified() relies on this to keep a viewport's previous
// box.
bool entityExtents(const AcDbEntity* entity, AcGePoint3d& min, AcGePoint3d& max) {
  AcDbExtents extents;
  if (entity->getGeomExtents(extents) != Acad::eOk) return false;
  min = extents.minPoint();
  max = extents.maxPoint();
  return true;
}

}  // namespace

TRV_CSScale::TRV_CSScale() = default;

TRV_CSScale::TRV_CSScale(TRV_CSecondaryScale* region)
    : m_ObjectId(region->objectId()),
      m_BlockId(region->blockId()),
      m_Scale(region->getScaleFactor()),
      m_IsSSC(1) {
  region->boundingBox(m_Min, m_Max);
}

TRV_CSScale::TRV_CSScale(TRV_CMultiplArea* region)
    : m_ObjectId(region->objectId()),
      m_BlockId(region->blockId()),
      m_Multiplier(region->getMultiplier()),
      m_IsSSC(0) {
  region->boundingBox(m_Min, m_Max);
}

TRV_CSScale::TRV_CSScale(AcDbObjectId id) {
  if (!id.isValid()) return;
  TRV_DAVTransactionManager scope(id.database());
  AcDbObject* object = nullptr;
  if (scope.getObject(object, id, AcDb::kForRead) != Acad::eOk || object == nullptr) return;

  if (TRV_CSecondaryScale* region = TRV_CSecondaryScale::cast(object)) {
    *this = TRV_CSScale(region);
    return;
  }
  // Becomes 1 only after a viewport or block reference has passed its checks, so a viewport at
  // scale 1 leaves with 0.
  m_IsSSC = 0;
  if (const AcDbViewport* viewport = AcDbViewport::cast(object)) {
    const double s = viewport->customScale();
    // A viewport at scale 1 shows the drawing at its own scale: no secondary scale.
    if (gl_equal(s, 1.0) || s <= GL_EPS) return;
    // The id is stored after this check, so a viewport without extents leaves none behind.
    if (!entityExtents(viewport, m_Min, m_Max)) return;
    m_ObjectId = id;
    m_BlockId = viewport->blockId();
    // A setup scale of 500 and a viewport scale of 2 give 250.
    m_Scale = trv_getDwgScaleFromSetup(id.database()) / s;
    m_IsSSC = 1;
  } else if (TRV_CMultiplArea* area = TRV_CMultiplArea::cast(object)) {
    *this = TRV_CSScale(area);
  } else if (const AcDbBlockReference* reference = AcDbBlockReference::cast(object)) {
    double scale = 0.0;
    if (!taggedScale(reference, scale) || !entityExtents(reference, m_Min, m_Max)) return;
    m_ObjectId = id;
    m_BlockId = reference->blockId();
    m_Scale = scale;
    m_IsSSC = 1;
  }
}

TRV_CSScale::~TRV_CSScale() = default;

int TRV_CSScale::isPointInside(AcGePoint3d point, const AcDbEntity* entity) const {
  // Without an entity the point is taken to lie in the active layout.
  const AcDbObjectId space =
      entity != nullptr ? entity->blockId()
                        : acdbHostApplicationServices()->layoutManager()->getActiveLayoutBTRId();
  if (space != m_BlockId) return 0;
  // Points on the border count as inside, and z is ignored.
  if (point.x < m_Min.x || point.x > m_Max.x || point.y < m_Min.y || point.y > m_Max.y) return 0;

  // Closed however the question ends: a region's box may throw on Abort, which ends the
  // caller's operation.
  const TRV_COpenedObject<AcDbObject> object(m_ObjectId, AcDb::kForRead, false, 1);
  if (object.status() != Acad::eOk) return 0;
  int answer = 0;
  if (const TRV_CRegion* region = TRV_CRegion::cast(object)) {
    if (TRV_CSecondaryScale::cast(object) != nullptr || TRV_CMultiplArea::cast(object) != nullptr)
      answer = region->isPointInside(point);
  } else if (const AcDbViewport* viewport = AcDbViewport::cast(object)) {
    // This can be -1, for instance when the clip entity cannot be opened, so callers compare the
    // answer with 1 instead of testing for non-zero.
    answer = trv_isPointInsideViewPort(point, viewport);
  } else if (AcDbBlockReference::cast(object) != nullptr) {
    answer = 1;  // the box decides
  }
  return answer;
}

Acad::ErrorStatus TRV_CSScale::modified() {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Closed before the guard's catch, also when a box in the region throws.
    const TRV_COpenedObject<AcDbObject> object(m_ObjectId, AcDb::kForRead, false, 1);
    if (object.status() != Acad::eOk) return object.status();
    if (TRV_CSecondaryScale* region = TRV_CSecondaryScale::cast(object)) {
      m_Scale = region->getScaleFactor();
      region->boundingBox(m_Min, m_Max);
      TRV_CSScRescaleList::addToRescaleList(m_ObjectId);
    } else if (const AcDbViewport* viewport = AcDbViewport::cast(object)) {
      const double s = viewport->customScale();
      if (std::abs(s) > GL_EPS) m_Scale = 1000.0 / s;
      entityExtents(viewport, m_Min, m_Max);
      TRV_CSScRescaleList::addToRescaleList(m_ObjectId);
    } else if (TRV_CMultiplArea* area = TRV_CMultiplArea::cast(object)) {
      // A multiplier area is refreshed but not queued: the rescale list takes scale carriers only.
      m_Multiplier = area->getMultiplier();
      area->boundingBox(m_Min, m_Max);
    }
    return Acad::eOk;
  });
}
