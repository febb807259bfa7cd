#pragma once
// A custom entity for the capture tests, written as a module entity would be: it draws
// through its worldDraw and viewportDraw and answers the host's geometric queries and its
// explode from its own graphics through the capture contexts.
#include <functional>

#include "AcDbEntity.h"
#include "AcGiCommonDraw.h"

class CaptureFixtureEntity : public AcDbCurve {
 public:
  HOST_RX_DECLARE_MEMBERS(CaptureFixtureEntity);

  // Its standard picture, each part under its own selection marker and colour:
  //   1 lines (0,0)-(10,0)-(10,5); 2 the upper half circle about (5,5) of radius 2;
  //   3 the circle about (20,0) of radius 1; 4 the text "AB" of size 1 at (0,8);
  //   5 the filled rectangle (12,2)-(16,4).
  // Deferred, worldDraw draws the lines and answers false, viewportDraw draws the rest.
  // A custom draw replaces the picture in both.
  bool deferred = false;
  std::function<void(AcGiCommonDraw& draw, AcGiGeometry& geometry)> customDraw;
  int viewportDraws = 0;

  static void drawPicture(AcGiCommonDraw& draw, AcGiGeometry& geometry, bool lines, bool rest);

  Adesk::Boolean worldDraw(AcGiWorldDraw* draw) override;
  void viewportDraw(AcGiViewportDraw* draw) override;

  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  using AcDbCurve::intersectWith;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;
  using AcDbEntity::getOsnapPoints;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  using AcDbCurve::getClosestPointTo;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                      Adesk::Boolean extend = Adesk::kFalse) const override;
  // As the companion's explode command does: the creation mode turns the graphics into host
  // entities in the entity's own block; none are handed back.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
};
