#pragma once
// The frame the drawn entities of the module (bar marks, their tables and grids, the views)
// share around their own drawing: the flag that marks a drawing in progress, the proxy
// graphics under the drawing scale, and the snap, intersection and closest-point answers
// taken from what the entity draws.
#include "AcDbEntity.h"
#include "AcGiGeometry.h"
#include "AcGiCommonDraw.h"
#include "TRV_CDrawScaler.h"
#include "TRV_COStream.h"
#include "TRV_CSaveProxyDbx.h"
#include "TRV_CSimpleDocLockDBX.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_capturequeries.h"
#include "trv_moduleglue.h"

// Runs draw with flag set to 1, cleared on every way out: a draw that throws is not drawing
// any more.
template <class Draw>
void trvWhileDrawing(int& flag, Draw&& draw) {
  struct Active {
    int& flag;
    ~Active() { flag = 0; }
  } active{flag = 1};
  draw();
}

// The entity's proxy graphics: the host's part, then draw under the drawing scale, unless the
// companion's save code (24 without it) says that none are saved.
template <class Draw>
void trvSaveScaledProxyGraphics(AcDbEntity* entity, AcGiWorldDraw* wd, AcDb::SaveType saveType, int saveCode,
                                Draw&& draw) {
  if (trv_getSaveProxy() == 0 || saveCode == 1 || saveCode == 5) return;
  AcGiWorldGeometry& geometry = wd->geometry();
  geometry.pushModelTransform(TRV_CDrawScaler::getScaleMatrix());
  // Popped on every way out: the recorder is the host's and outlives this call.
  struct Pop {
    AcGiWorldGeometry& geometry;
    ~Pop() { geometry.popModelTransform(); }
  } pop{geometry};
  entity->AcDbEntity::saveAs(wd, saveType);
  draw();
}

inline Acad::ErrorStatus trvFrameOsnapPoints(const AcDbEntity* entity, AcDb::OsnapMode mode, int gsSelectionMark,
                                             const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                             const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray& geomIds) {
  TRV_DAVTransactionManager scope(entity->database());
  entity->assertReadEnabled();
  TRV_CSimpleDocLockDBX lock;
  return trv_getOsnapPoints(entity, mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
}

inline Acad::ErrorStatus trvFrameIntersectWith(const AcDbEntity* entity, const AcDbEntity* other,
                                               AcDb::Intersect type, AcGePoint3dArray& points, int thisGsMarker,
                                               int otherGsMarker) {
  TRV_DAVTransactionManager scope(entity->database());
  entity->assertReadEnabled();
  TRV_CSimpleDocLockDBX lock;
  return trv_intersectWith(entity, other, type, points, thisGsMarker, otherGsMarker);
}

// During BREAK the reinforcement objects refuse, warning on every other question only (each
// kind of entity keeps its own toggle), and answer their start point.
template <class Curve>
Acad::ErrorStatus trvFrameClosestPointTo(const Curve* curve, const AcGePoint3d& givenPoint,
                                         AcGePoint3d& pointOnCurve, Adesk::Boolean extend, bool breakCommand,
                                         bool& toggle) {
  curve->assertReadEnabled();
  TRV_CSimpleDocLockDBX lock;
  if (breakCommand) {
    toggle = !toggle;
    if (toggle)
      trvBeep << trvLoadString(40075, "Mit dem BRUCH Kommando k\xF6nnen keine Bewehrungsobjekte bearbeitet werden")
              << kTrvWarning;
    curve->getStartPoint(pointOnCurve);
    return Acad::eNotApplicable;
  }
  return trv_getClosestPointTo(curve, givenPoint, pointOnCurve, extend ? 1 : 0);
}
