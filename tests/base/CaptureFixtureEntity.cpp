/*
 * Draws a picture of lines, half circle, circle, text and filled rectangle, or a custom draw in
 * its place, and answers geometric queries by passing itself to the trv_ functions. The deferred
 * flag splits the standard picture: worldDraw then draws the lines and returns false, which asks
 * the caller for viewportDraw as well. explode follows the same protocol against capture contexts
 * while the creation mode is on.
 */
#include "CaptureFixtureEntity.h"

#include "AcDbHostApplicationServices.h"
#include "AcGiTextStyle.h"
#include "AcRxClass.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "gl_tolerances.h"
#include "trv_capturequeries.h"
#include "trv_createmode.h"

HOST_RX_DEFINE_MEMBERS(CaptureFixtureEntity)
HOST_RX_DEFINE_RXINIT(CaptureFixtureEntity, AcDbCurve, 0, 0, 0, "TRV_CAPTUREFIXTURE", "TRVCAPTURETEST_APP")

void CaptureFixtureEntity::drawPicture(AcGiCommonDraw& draw, AcGiGeometry& geometry, bool lines, bool rest) {
  // Traits hold for what is drawn after them, so marker and colour have to be set ahead of each
  // primitive.
  AcGiSubEntityTraits& traits = draw.subEntityTraits();
  if (lines) {
    traits.setSelectionMarker(1);
    traits.setColor(1);
    const AcGePoint3d points[3] = {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 5, 0)};
    geometry.polyline(3, points);
  }
  if (!rest) return;
  traits.setSelectionMarker(2);
  traits.setColor(2);
  // Starts at the centre plus the radius along X, at (7,5), and turns by GL_PI about +Z through
  // (5,7) to (3,5).
  geometry.circularArc(AcGePoint3d(5, 5, 0), 2.0, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, GL_PI);
  traits.setSelectionMarker(3);
  traits.setColor(3);
  geometry.circle(AcGePoint3d(20, 0, 0), 1.0, AcGeVector3d::kZAxis);
  traits.setSelectionMarker(4);
  traits.setColor(4);
  AcGiTextStyle style;
  style.setTextSize(1.0);
  geometry.text(AcGePoint3d(0, 8, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, "AB", -1, Adesk::kFalse, style);
  traits.setSelectionMarker(5);
  traits.setColor(5);
  traits.setFillType(kAcGiFillAlways);
  const AcGePoint3d corners[4] = {AcGePoint3d(12, 2, 0), AcGePoint3d(16, 2, 0), AcGePoint3d(16, 4, 0),
                                  AcGePoint3d(12, 4, 0)};
  geometry.polygon(4, corners);
  // Fill is turned off again so that later primitives on the same traits stay unfilled.
  traits.setFillType(kAcGiFillNever);
}

Adesk::Boolean CaptureFixtureEntity::worldDraw(AcGiWorldDraw* draw) {
  draw->subEntityTraits().setLayer(layerId());
  if (customDraw) {
    // A deferred custom draw leaves worldDraw empty, since viewportDraw runs the whole of it;
    // drawing it here too would double it.
    if (!deferred) customDraw(*draw, draw->geometry());
    return deferred ? Adesk::kFalse : Adesk::kTrue;
  }
  drawPicture(*draw, draw->geometry(), true, !deferred);
  return deferred ? Adesk::kFalse : Adesk::kTrue;
}

void CaptureFixtureEntity::viewportDraw(AcGiViewportDraw* draw) {
  ++viewportDraws;
  draw->subEntityTraits().setLayer(layerId());
  // deferred is not tested here, so parts 2 to 5 would come twice if a caller went on after
  // worldDraw had answered true.
  if (customDraw)
    customDraw(*draw, draw->geometry());
  else
    drawPicture(*draw, draw->geometry(), false, true);
}

Acad::ErrorStatus CaptureFixtureEntity::getGeomExtents(AcDbExtents& extents) const {
  return trv_getGeomExtents(this, extents);
}

Acad::ErrorStatus CaptureFixtureEntity::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                      AcGePoint3dArray& points, int thisGsMarker,
                                                      int otherGsMarker) const {
  return trv_intersectWith(this, other, type, points, thisGsMarker, otherGsMarker);
}

Acad::ErrorStatus CaptureFixtureEntity::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                                       const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                       const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                       AcDbIntArray& geomIds) const {
  return trv_getOsnapPoints(this, mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
}

Acad::ErrorStatus CaptureFixtureEntity::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                                          Adesk::Boolean extend) const {
  return trv_getClosestPointTo(this, givenPoint, pointOnCurve, extend);
}

Acad::ErrorStatus CaptureFixtureEntity::explode(AcDbVoidPtrArray&) const {
  // Both draw methods are non-const, and viewportDraw counts its calls in the entity.
  auto* self = const_cast<CaptureFixtureEntity*>(this);
  // Target block and mode must be set before the first draw, as the entities are created while
  // drawing.
  trvSetBTRObjIdOrigin(blockId());
  trvSetCreateAndDrawEntites(1);
  TRV_CGiWorldDraw world;
  if (!self->worldDraw(&world)) {
    TRV_CGiViewportDraw viewport(
        TRV_CGiViewportDraw::getCurrentViewportId(acdbHostApplicationServices()->workingDatabase()));
    self->viewportDraw(&viewport);
  }
  // The mode is not tied to the contexts above, so it has to be switched off before returning.
  trvSetCreateAndDrawEntites(0);
  return Acad::eOk;
}
