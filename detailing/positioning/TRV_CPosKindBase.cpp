/*
 * Connects the host's draw, snap, grip and class-id calls with the single kinds of positioning
 * symbol. Drawing runs the shared TRV_CPosSymbol part first and then the kind's drawOwnParts, both
 * on screen and when saving a proxy. The class id comes from the kind's kindClassId.
 */
#include "TRV_CPosKindBase.h"

#include "AcGiCommonDraw.h"
#include "TRV_CGripAppData.h"
#include "TRV_CSaveProxyDbx.h"
#include "trv_capturequeries.h"
#include "trv_recordframe.h"

// Everything is drawn per viewport.
Adesk::Boolean TRV_CPosKindBase::worldDraw(AcGiWorldDraw*) {
  return Adesk::kFalse;
}

void TRV_CPosKindBase::viewportDraw(AcGiViewportDraw* vd) {
  TRV_CPosSymbol::viewportDraw(vd);
  drawOwnParts(vd, vd->viewportObjectId());
}

void TRV_CPosKindBase::saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CPosSymbol::saveAs(wd, saveType);
    // The kind's parts are added only while the save-proxy setting is on. A world draw has no
    // viewport, hence the null id.
    if (trv_getSaveProxy() != 0) drawOwnParts(wd, AcDbObjectId::kNull);
  });
}

Acad::ErrorStatus TRV_CPosKindBase::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                   const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                   AcDbIntArray& geomIds) const {
  assertReadEnabled();
  return trv_getOsnapPoints(this, mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
}

Acad::ErrorStatus TRV_CPosKindBase::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  assertWriteEnabled();
  return AcDbEntity::moveGripPointsAt(indices, offset);
}

Acad::ErrorStatus TRV_CPosKindBase::moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                                     const int bitflags) {
  assertWriteEnabled();
  AcDbIntArray indices;
  trvCopyAppData2IntArray(appData, indices);
  // Only a single grip goes through the symbol's own stretch code; with several, just the base
  // call below runs. That call follows in both cases and supplies the status.
  if (indices.length() == 1) moveGripStretchPointsAt(indices[0], offset);
  return AcDbEntity::moveGripPointsAt(appData, offset, bitflags);
}

Acad::ErrorStatus TRV_CPosKindBase::getClassID(CLSID* classId) const {
  // With no place to write the id, the base class decides the answer.
  if (classId == nullptr) return AcDbEntity::getClassID(classId);
  *classId = kindClassId();
  return Acad::eOk;
}
