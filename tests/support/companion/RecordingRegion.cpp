/*
 * Each operation first appends a record of its arguments, so a call whose work then fails is still
 * listed. Erasing only answers the status a test chose; explode, transformation and grip moves run
 * the polyline's own code on the region, and reading grips offers one grip per vertex. Apart from
 * erasing, the operations cast without a check and need entities that really are TRV_CRegion
 * objects.
 */
#include "RecordingRegion.h"

#include "TRV_CGripAppData.h"

namespace companion {

Acad::ErrorStatus RecordingRegion::subErase(AcDbObject* object, int erasing) {
  Call call;
  call.operation = "subErase";
  call.object = object;
  call.flags = erasing;
  m_calls.push_back(call);
  return eraseStatus;
}

Acad::ErrorStatus RecordingRegion::explode(const AcDbEntity* entity, AcDbVoidPtrArray& entitySet) {
  Call call;
  call.operation = "explode";
  call.object = entity;
  m_calls.push_back(call);
  // The qualified name bypasses virtual dispatch, so AcDbPolyline's version runs directly rather
  // than any override in TRV_CRegion.
  return static_cast<const TRV_CRegion*>(entity)->AcDbPolyline::explode(entitySet);
}

Acad::ErrorStatus RecordingRegion::transformBy(AcDbEntity* entity, const AcGeMatrix3d& xform) {
  Call call;
  call.operation = "transformBy";
  call.object = entity;
  m_calls.push_back(call);
  return static_cast<TRV_CRegion*>(entity)->AcDbPolyline::transformBy(xform);
}

Acad::ErrorStatus RecordingRegion::getGripPoints(const AcDbEntity* entity,
                                                 AcDbGripDataPtrArray& grips, double, int,
                                                 const AcGeVector3d&, int bitflags) {
  Call call;
  call.operation = "getGripPoints";
  call.object = entity;
  call.flags = bitflags;
  m_calls.push_back(call);
  const auto* region = static_cast<const TRV_CRegion*>(entity);
  for (unsigned int i = 0; i < region->numVerts(); ++i) {
    AcGePoint3d vertex;
    region->getPointAt(i, vertex);
    trvAddGripPoint(grips, vertex, 0);
  }
  return Acad::eOk;
}

Acad::ErrorStatus RecordingRegion::moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,
                                                    const AcGeVector3d& offset, int bitflags,
                                                    const AcDbVoidPtrArray& appData) {
  Call call;
  call.operation = "moveGripPointsAt";
  call.object = entity;
  for (int i = 0; i < indices.length(); ++i) call.indices.push_back(indices[i]);
  call.offset = offset;
  call.flags = bitflags;
  call.appDataCount = static_cast<std::size_t>(appData.length());
  m_calls.push_back(call);
  // Indices pass through unchanged as stretch point indices, so grip i has to mean vertex i, the
  // order getGripPoints uses.
  return static_cast<TRV_CRegion*>(entity)->AcDbPolyline::moveStretchPointsAt(indices, offset);
}

}  // namespace companion
