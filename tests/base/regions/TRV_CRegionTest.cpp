// The region: registration, outline and label operations, stretching, containment,
// display, and the operations left to the companion, with and without its interface.
#include "TRV_CRegion.h"

#include <gtest/gtest.h>

#include "AcDbArc.h"
#include "AcDbCircle.h"
#include "AcDbLayoutManager.h"
#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "ClassRegistration.h"
#include "HostRecordingDraw.h"
#include "RecordingRegion.h"
#include "RegionTestSupport.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiViewportGeometry.h"
#include "TRV_CGripAppData.h"
#include "trv_moduleglue.h"

namespace {

using regiontest::addOutline;
using regiontest::vertices;
using Points = std::vector<AcGePoint2d>;

// The fixture adds nothing to RegionDrawing. Regions on the stack belong to no drawing; tests that
// need an object id or an open state append a heap object and go on with the opened pointer.
class Region : public regiontest::RegionDrawing {};

// Closed rectangle (0,0)-(4,2) built through setRect.
void makeRectangle(TRV_CRegion& region) { region.setRect(AcGePoint2d(0, 0), AcGePoint2d(4, 2), 0); }

TEST_F(Region, TheThreeRegionClassesFollowTheSetupObjectInTheClassTable) {
  struct Expected {
    AcRxClass* cls;
    const char* name;
    const char* parent;
    const char* dxfName;
  };
  const Expected expected[] = {
      {TRV_CRegion::desc(), "TRV_CRegion", "AcDbPolyline", "TRV_CREGIONLWPOLYLINE"},
      {TRV_CSecondaryScale::desc(), "TRV_CSecondaryScale", "TRV_CRegion", "TRV_SSCALELWPOLYLINE"},
      {TRV_CMultiplArea::desc(), "TRV_CMultiplArea", "TRV_CRegion", "TRV_MULTIPLAREALWPOLYLINE"},
  };
  // Entry 0 of the class table is the setup object and the three region classes follow at 1 to 3,
  // hence at least four entries and the i + 1 below. The order matters because a parent has to be
  // registered before its children.
  ASSERT_GE(trvModuleParams.classCount, 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Expected& e = expected[i];
    SCOPED_TRACE(e.name);
    ASSERT_NE(e.cls, nullptr);
    EXPECT_EQ(trvModuleParams.classTable[i + 1].desc(), e.cls);
    testsupport::expectClassRegistration(e.cls, {e.name, e.parent, e.dxfName, "TRViBASE_DBX", 25, 76, 0});
  }
  TRV_CSecondaryScale scale;
  // The cast follows the class chain: a derived scale passes as a region, while a plain polyline,
  // the parent class, does not.
  EXPECT_NE(TRV_CRegion::cast(&scale), nullptr);
  AcDbPolyline plain;
  EXPECT_EQ(TRV_CRegion::cast(&plain), nullptr);
}

TEST_F(Region, ANewRegionHasTheDefaultLabel) {
  TRV_CRegion region;
  EXPECT_STREQ(region.getText(), "  0.00");
  EXPECT_EQ(region.getTextWidth(), 0.8);
  EXPECT_EQ(region.getTextHeight(), 0.0);
  EXPECT_EQ(region.isRectangle(), 0);
  EXPECT_EQ(region.numVerts(), 0u);
}

TEST_F(Region, ARectangleHasFourVerticesAndItsEdgeMidpoints) {
  TRV_CRegion region;
  EXPECT_EQ(region.setRect(AcGePoint2d(0, 0), AcGePoint2d(4, 2), 0), 1);
  EXPECT_EQ(vertices(region), (Points{{0, 0}, {4, 0}, {4, 2}, {0, 2}}));
  EXPECT_TRUE(region.isClosed());
  EXPECT_EQ(region.isRectangle(), 1);
  AcGePoint3dArray edges;
  region.getEdgePoints3d(edges);
  ASSERT_EQ(edges.length(), 4);
  // Point i is the middle of the side from vertex i to the next one. The last side closes the
  // outline: (0,2) to (0,0) gives (0,1).
  const AcGePoint3d expected[4] = {{2, 0, 0}, {4, 1, 0}, {2, 2, 0}, {0, 1, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(edges[i], expected[i]) << i;

  // A polygon has no edge points: the array is emptied.
  TRV_CRegion polygon;
  AcGePoint2dArray points;
  for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(4, 0), AcGePoint2d(0, 3)}) points.append(p);
  polygon.setPoly(points, 0);
  EXPECT_EQ(polygon.isRectangle(), 0);
  // The array still holds the rectangle's four points here, so the zero length below proves that
  // it is cleared. The answer is 1 even though there are no points.
  EXPECT_EQ(polygon.getEdgePoints3d(edges), 1);
  EXPECT_EQ(edges.length(), 0);
}

TEST_F(Region, ThreePointsGiveARectangleOnTheFirstSideThroughTheThirdPoint) {
  TRV_CRegion region;
  EXPECT_EQ(region.set3pDir(AcGePoint2d(0, 0), AcGePoint2d(2, 2), AcGePoint2d(0, 2), 0), 1);
  const Points got = vertices(region);
  // The second point gives just the direction and is no corner itself. The third point (0,2),
  // projected onto the diagonal through (0,0), falls on (1,1), which ends the first side; the
  // opposite side then runs through (0,2) to (-1,1).
  const Points expected{{0, 0}, {1, 1}, {0, 2}, {-1, 1}};
  ASSERT_EQ(got.size(), 4u);
  // The direction is a normalized diagonal, so the corners are compared within tolerance and not
  // bit by bit.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(got[i].isEqualTo(expected[i])) << i;
  EXPECT_EQ(region.isRectangle(), 1);
  // The same point twice gives no direction and no rectangle.
  TRV_CRegion none;
  EXPECT_EQ(none.set3pDir(AcGePoint2d(1, 1), AcGePoint2d(1, 1), AcGePoint2d(0, 2), 0), 0);
  EXPECT_EQ(none.numVerts(), 0u);
}

TEST_F(Region, StretchingARectangleKeepsItRectangularAndTheLabelAtItsCorner) {
  struct Case {
    const char* what;
    std::vector<int> indices;
    AcGeVector3d offset;
    // The order counts too. A stretched edge leaves the list starting at the opposite side: moving
    // edge 0 down gives (4,2), (0,2) first and the moved corners (0,-1), (4,-1) behind them.
    Points expected;
  };
  const Case cases[] = {
      {"edge 0 down", {0}, {0, -1, 0}, {{4, 2}, {0, 2}, {0, -1}, {4, -1}}},
      {"edge 1 right; along the edge counts nothing", {1}, {2, 5, 0}, {{0, 2}, {0, 0}, {6, 0}, {6, 2}}},
      {"the label point alone", {4}, {3, 3, 0}, {{0, 0}, {4, 0}, {4, 2}, {0, 2}}},
      {"edges 0 and 2 in one call: the rectangle moves", {0, 2}, {0, -1, 0}, {{0, -1}, {4, -1}, {4, 1}, {0, 1}}},
  };
  // In the last case both indices have to mean the edges as they were before the call, although
  // moving edge 0 renumbers the vertices. Edge 0 goes from y = 0 to -1 and edge 2 from 2 to 1, so
  // the height stays 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CRegion region;
    makeRectangle(region);
    AcDbIntArray indices;
    for (int index : c.indices) indices.append(index);
    EXPECT_EQ(region.moveStretchPointsAt(indices, c.offset), Acad::eOk);
    const Points got = vertices(region);
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(got[i].isEqualTo(c.expected[i])) << i << ": " << got[i].x << ',' << got[i].y;
    EXPECT_EQ(region.isRectangle(), 1);
  }
}

TEST_F(Region, StretchPointsAreEdgeMidpointsOrVerticesWithTheLabelPointLast) {
  TRV_CRegion rectangle;
  makeRectangle(rectangle);
  // The label point is set well outside the outline, so it cannot be mistaken for a midpoint or a
  // vertex in the list.
  rectangle.setTextPt(AcGePoint3d(7, 7, 0));
  AcGePoint3dArray points;
  EXPECT_EQ(rectangle.getStretchPoints(points), Acad::eOk);
  // Four midpoints and the label point make five. The triangle below gives its three vertices and
  // the label point, four in all. The same numbering is what moveStretchPointsAt takes as indices.
  ASSERT_EQ(points.length(), 5);
  EXPECT_EQ(points[0], AcGePoint3d(2, 0, 0));
  EXPECT_EQ(points[4], AcGePoint3d(7, 7, 0));

  TRV_CRegion polygon;
  addOutline(polygon, {{0, 0}, {4, 0}, {4, 2}});
  polygon.setTextPt(AcGePoint3d(7, 7, 0));
  // The array is emptied first so that the count below covers the polygon alone.
  points.setLogicalLength(0);
  EXPECT_EQ(polygon.getStretchPoints(points), Acad::eOk);
  ASSERT_EQ(points.length(), 4);
  EXPECT_EQ(points[2], AcGePoint3d(4, 2, 0));
  EXPECT_EQ(points[3], AcGePoint3d(7, 7, 0));
}

TEST_F(Region, TheLabelEndsAtTheUpperRightCornerAndAPolygonsLabelStaysWhenVerticesMove) {
  TRV_CRegion region;
  addOutline(region, {{0, 0}, {10, 0}, {10, 5}, {0, 5}});
  region.setText("AB");
  region.setTextHeight(1.0);
  // Host font: advance 0.6 x height x width factor per character, ascent = height.
  const AcGePoint3d label = region.getTextPt();
  // Two characters of 0.6 x 1.0 x 0.8 = 0.48 each make a label 0.96 wide, so it starts at x = 9.04
  // to end at x = 10. Its height of 1 puts the base at 5 - 1 = 4.
  EXPECT_NEAR(label.x, 10 - 2 * 0.6 * 0.8, 1e-9);
  EXPECT_NEAR(label.y, 4.0, 1e-9);

  // Moving the upper right vertex moves the extents; the polygon's label keeps its place.
  AcDbIntArray indices;
  // On a polygon the indices name vertices, so 2 is the corner (10,5), which goes to (13,7). That
  // widens the extents the label was first placed by.
  indices.append(2);
  EXPECT_EQ(region.moveStretchPointsAt(indices, AcGeVector3d(3, 2, 0)), Acad::eOk);
  region.calcTextPt();
  EXPECT_TRUE(region.getTextPt().isEqualTo(label));
  EXPECT_TRUE(region.calcTextPt2().isEqualTo(label));

  // A window round the whole polygon takes the label point along: the outline moves.
  AcDbIntArray all;
  // Indices 0 to 3 are the vertices and 4 is the label point. Each vertex rises by 10, so the
  // corner moved before goes from (13,7) to (13,17).
  for (int i = 0; i <= 4; ++i) all.append(i);
  EXPECT_EQ(region.moveStretchPointsAt(all, AcGeVector3d(0, 10, 0)), Acad::eOk);
  EXPECT_EQ(vertices(region), (Points{{0, 10}, {10, 10}, {13, 17}, {0, 15}}));
  region.calcTextPt();
  EXPECT_TRUE(region.getTextPt().isEqualTo(label));

  // setTextPt leaves the offset: the next derivation puts the label back.
  region.setTextPt(AcGePoint3d(1, 1, 0));
  region.calcTextPt();
  EXPECT_TRUE(region.getTextPt().isEqualTo(label));
}

TEST_F(Region, APointOnTheOutlineIsInsideAndOneInTheNotchOfAnLShapeIsNot) {
  auto* region = new TRV_CRegion();
  addOutline(*region, {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}});
  // Not in a drawing yet: inside the extents it cannot say.
  EXPECT_EQ(region->isPointInside(AcGePoint3d(0.5, 0.5, 0)), -1);
  // A point outside the extents is answered without a drawing, so 0 comes back here where the
  // point inside them gave -1.
  EXPECT_EQ(region->isPointInside(AcGePoint3d(5, 0.5, 0)), 0);
  const AcDbObjectId id = append(region);
  TRV_CRegion* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForRead), Acad::eOk);
  struct Case {
    AcGePoint3d point;
    int inside;
  };
  // The notch point (3,2) lies within the extents of 4 by 3, so it takes the real outline test to
  // reject it. The points level with vertices matter because a line through a corner meets two
  // sides there, which must not upset the crossing count.
  const Case cases[] = {
      {{0.5, 0.5, 0}, 1}, {{0.5, 2.5, 0}, 1}, {{3, 0.5, 0}, 1},  // inside both legs
      {{2, 0, 0}, 1},     {{4, 0.5, 0}, 1},   {{1, 1, 0}, 1},    // on edges and a corner
      {{3, 2, 0}, 0},                                         // in the notch
      {{0.5, 1, 0}, 1},   {{0.5, 0, 0}, 1},                   // level with vertices
      {{-1, 1, 0}, 0},    {{0.5, 3.5, 0}, 0},                 // outside the extents
  };
  for (const Case& c : cases)
    EXPECT_EQ(opened->isPointInside(c.point), c.inside) << c.point.x << ',' << c.point.y;
  opened->close();
}

TEST_F(Region, TheCurveContainmentTestCountsCrossingsButNotTouches) {
  AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0);
  AcDbPolyline bulged;
  // A bulge of 1 on the side from (4,0) to (4,2) is a half circle of radius 1 round (4,1). It
  // reaches x = 5, so 4.8 is inside and 5.2 is outside.
  addOutline(bulged, {{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 1, 1.0);  // a half circle on the right
  AcDbLine open(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  // The arc ends at 3.0 radians, short of closing. Its centre would count as inside a full circle,
  // so the expected 0 comes from the curve being open.
  AcDbArc arc(AcGePoint3d(0, 0, 0), 1.0, 0.0, 3.0);
  // Behind the point where the test's ray (perpendicular to the normal) touches the circle.
  const AcGeVector3d ray = AcGeVector3d::kZAxis.perpVector();
  // The cross product is a unit vector square to the ray, so it marks a point on the circle where
  // the ray is tangent. Going back two units along the ray puts the test point outside, and the
  // ray then touches the circle once. Counted as a crossing, that touch would make the total odd
  // and the point inside.
  const AcGePoint3d touching = AcGePoint3d::kOrigin + AcGeVector3d::kZAxis.crossProduct(ray) - 2.0 * ray;
  struct Case {
    const char* what;
    const AcDbCurve* curve;
    AcGePoint3d point;
    int inside;
  };
  const Case cases[] = {
      {"circle centre", &circle, {0, 0, 0}, 1},
      {"on the circle", &circle, {0, 1, 0}, 1},
      {"outside, the ray touching the circle", &circle, touching, 0},
      {"outside", &circle, {3, 0, 0}, 0},
      {"inside the bulge", &bulged, {4.8, 1, 0}, 1},
      {"beyond the bulge", &bulged, {5.2, 1, 0}, 0},
      {"null", nullptr, {0, 0, 0}, 0},
      {"an open curve", &open, {0.5, 0, 0}, 0},
      {"an arc", &arc, {0, 0, 0}, 0},
  };
  // Null and open curves are answered with 0 and not treated as errors, so a caller cannot tell
  // them from a closed curve that misses the point.
  for (const Case& c : cases) EXPECT_EQ(trv_isPointInsideCurve(c.curve, c.point), c.inside) << c.what;
}

// ---- display ----

TEST_F(Region, TheOutlineAndTheLabelAreDrawnPerViewportAndNothingForProxyGraphics) {
  TRV_CRegion region;
  makeRectangle(region);
  region.setText("L1");
  region.setTextHeight(0.5);

  HostRecordingWorldDraw world;
  HostRecordingViewportDraw viewport;
  // False from the world pass asks the host for the viewport pass, which is where the outline and
  // the label are drawn.
  EXPECT_FALSE(hostDrawEntity(&region, world, &viewport));
  std::size_t lines = 0, texts = 0;
  for (const HostDrawRecord& record : viewport.records()) {
    if (record.kind == HostDrawPrimitive::kPolyline) ++lines;
    if (record.kind != HostDrawPrimitive::kText) continue;
    ++texts;
    EXPECT_EQ(record.text, "L1");
    EXPECT_TRUE(record.points[0].isEqualTo(region.getTextPt()));
    EXPECT_DOUBLE_EQ(record.height, 0.5);
    EXPECT_DOUBLE_EQ(record.widthFactor, 0.8);
  }
  // The outline arrives as four separate lines, one for each side, and not as one closed polyline.
  EXPECT_EQ(lines, 4u);
  EXPECT_EQ(texts, 1u);
  EXPECT_TRUE(world.records().empty());

  HostRecordingWorldDraw proxy;
  proxy.setRegenType(kAcGiSaveWorldDrawForProxy);
  // For proxy graphics the answer is true, which tells the host that no viewport pass is needed,
  // and nothing has been recorded.
  EXPECT_TRUE(region.worldDraw(&proxy));
  EXPECT_TRUE(proxy.records().empty());

  HostRecordingViewportDraw aborted;
  // With the abort flag set before the call, drawing has to stop before the first primitive.
  aborted.settings.abort = true;
  region.viewportDraw(&aborted);
  EXPECT_TRUE(aborted.records().empty());
}

TEST_F(Region, InACaptureTheLabelSizeIsTakenBackByTheDrawingScalersFactor) {
  TRV_CRegion region;
  makeRectangle(region);
  region.setTextHeight(0.5);
  // The factor is shared static state, so it is put back straight after the drawing and before the
  // checks; a failing ASSERT then cannot leave it at 2 for later tests.
  double& factor = TRV_CDrawScaler::ms_ScaleFactor.get();
  const double saved = factor;
  factor = 2.0;
  TRV_CGiViewportDraw capture(acdbGetCurVportId(m_db.get()), static_cast<AcGiRegenType>(13));
  region.viewportDraw(&capture);
  factor = saved;
  EXPECT_EQ(capture.myGeometry().getLineSegs().size(), 4u);  // the outline
  const std::vector<AcGePoint3d>& corners = capture.myGeometry().getPoints3d();
  ASSERT_EQ(corners.size(), 4u);  // the label's box
  // The box is measured by its lowest and highest corner, so the order of the corners does not
  // matter. The text height of 0.5 divided by the factor 2 gives 0.25.
  double low = corners[0].y, high = corners[0].y;
  for (const AcGePoint3d& corner : corners) {
    low = std::min(low, corner.y);
    high = std::max(high, corner.y);
  }
  EXPECT_NEAR(high - low, 0.25, 1e-9);
}

// ---- snaps, intersection, listing ----

TEST_F(Region, SnapsNeedASelectionMarkerAndIntersectionsAreThePolylines) {
  TRV_CRegion region;
  makeRectangle(region);
  AcGePoint3dArray points;
  AcDbIntArray ids;
  const AcGeMatrix3d view;
  // A marker of 0 means that no part of the outline was picked. The call still answers eOk and
  // adds no points, whereas marker 1 gives the four corners as end points.
  EXPECT_EQ(region.getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(), view, points, ids), Acad::eOk);
  EXPECT_EQ(points.length(), 0);
  EXPECT_EQ(region.getOsnapPoints(AcDb::kOsModeEnd, 1, AcGePoint3d(), AcGePoint3d(), view, points, ids), Acad::eOk);
  EXPECT_EQ(points.length(), 4);

  // The line runs level at y = 1 from x = -1 to 5, so it meets the left side at (0,1) and the
  // right side at (4,1).
  AcDbLine line(AcGePoint3d(-1, 1, 0), AcGePoint3d(5, 1, 0));
  AcGePoint3dArray hits;
  EXPECT_EQ(region.intersectWith(&line, AcDb::kOnBothOperands, hits), Acad::eOk);
  EXPECT_EQ(hits.length(), 2);
}

// ---- left to the companion ----

TEST_F(Region, WithoutTheCompanionEditsAnswerFixedStatusesAndChangeNothing) {
  // The rest of the test is meaningful just while no interface is installed, so that is asserted
  // first.
  ASSERT_EQ(TRV_CRegion::getProtExt(), nullptr);
  auto* region = new TRV_CRegion();
  makeRectangle(*region);
  const AcDbObjectId id = append(region);
  TRV_CRegion* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForWrite), Acad::eOk);

  AcDbVoidPtrArray exploded;
  EXPECT_EQ(opened->explode(exploded), static_cast<Acad::ErrorStatus>(159));
  EXPECT_EQ(exploded.length(), 0);
  // Both transform calls answer eOk though nothing moves, so the status does not tell a caller
  // whether the region was transformed. The vertex check at the end does.
  EXPECT_EQ(opened->transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0))), Acad::eOk);
  EXPECT_EQ(opened->transformby(AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0))), Acad::eOk);
  AcDbGripDataPtrArray grips;
  EXPECT_EQ(opened->getGripPoints(grips, 1.0, 3, AcGeVector3d::kZAxis, 0), Acad::eNotApplicable);
  EXPECT_EQ(grips.length(), 0);
  TRV_CGripAppDataHull hull;
  AcDbIntArray indices;
  indices.append(0);
  // The move takes application data and not indices, so a hull supplies one valid entry and the
  // refusal cannot be put down to an empty list.
  trvCopyIntArray2AppData(indices, hull);
  EXPECT_EQ(opened->moveGripPointsAt(hull.getGripAddData(), AcGeVector3d(1, 0, 0), 0), Acad::eNotApplicable);
  EXPECT_EQ(opened->erase(), Acad::eCannotBeErasedByCaller);
  EXPECT_FALSE(opened->isErased());
  EXPECT_EQ(vertices(*opened), (Points{{0, 0}, {4, 0}, {4, 2}, {0, 2}}));
  opened->close();
}

TEST_F(Region, WithTheCompanionEditsGoToItsInterfaceWithTheirArguments) {
  // The object has to live as long as the edits below: it provides the interface they are passed
  // to and records each call for the checks at the end.
  companion::InstalledRegion companion;
  auto* region = new TRV_CRegion();
  makeRectangle(*region);
  const AcDbObjectId id = append(region);
  TRV_CRegion* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForWrite), Acad::eOk);

  AcDbGripDataPtrArray grips;
  EXPECT_EQ(opened->getGripPoints(grips, 1.0, 3, AcGeVector3d::kZAxis, 7), Acad::eOk);
  ASSERT_EQ(grips.length(), 4);
  // The host hands back the application data of the grips it moves.
  AcDbVoidPtrArray moved;
  // Grips 1 and 2 stand for the vertices (4,0) and (4,2), so an offset of 1 in x makes the
  // rectangle 5 wide. The recorded indices 1 and 2 are read back from this same data.
  moved.append(grips[1]->appData());
  moved.append(grips[2]->appData());
  EXPECT_EQ(opened->moveGripPointsAt(moved, AcGeVector3d(1, 0, 0), 5), Acad::eOk);
  for (int i = 0; i < grips.length(); ++i) delete grips[i];
  EXPECT_EQ(vertices(*opened), (Points{{0, 0}, {5, 0}, {5, 2}, {0, 2}}));

  EXPECT_EQ(opened->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 10, 0))), Acad::eOk);
  EXPECT_EQ(vertices(*opened), (Points{{0, 10}, {5, 10}, {5, 12}, {0, 12}}));

  AcDbVoidPtrArray exploded;
  EXPECT_EQ(opened->explode(exploded), Acad::eOk);
  EXPECT_EQ(exploded.length(), 4);
  // The exploded entities are in no drawing and belong to the caller, so the test deletes them.
  for (int i = 0; i < exploded.length(); ++i) delete static_cast<AcDbEntity*>(exploded[i]);

  EXPECT_EQ(opened->erase(), Acad::eOk);
  EXPECT_TRUE(opened->isErased());
  opened->close();

  const auto& calls = companion.calls();
  // The calls are recorded in the order made: grips, move, transform, explode, erase. The erase
  // arrives as subErase with flag 1, since erase() without an argument means erasing and not
  // restoring.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].operation, "getGripPoints");
  EXPECT_EQ(calls[0].flags, 7);
  EXPECT_EQ(calls[1].operation, "moveGripPointsAt");
  EXPECT_EQ(calls[1].indices, (std::vector<int>{1, 2}));
  EXPECT_EQ(calls[1].offset, AcGeVector3d(1, 0, 0));
  EXPECT_EQ(calls[1].flags, 5);
  EXPECT_EQ(calls[1].appDataCount, 2u);
  EXPECT_EQ(calls[2].operation, "transformBy");
  EXPECT_EQ(calls[3].operation, "explode");
  EXPECT_EQ(calls[4].operation, "subErase");
  EXPECT_EQ(calls[4].flags, 1);
  for (const auto& call : calls) EXPECT_EQ(call.object, opened);
}

TEST_F(Region, AnAbortInTheLabelsStyleLookupLeavesTheTableClosed) {
  TRV_CSecondaryScale region(AcGePoint2d(0, 0), AcGePoint2d(6, 3), 20.0, 0);
  AcDbTextStyleTable* table = nullptr;
  ASSERT_EQ(m_db->getTextStyleTable(table, AcDb::kForRead), Acad::eOk);
  // The region's label needs a text style. Erasing the standard record while the table stays in
  // place makes the lookup fail after the table has been opened.
  AcDbTextStyleTableRecord* standard = nullptr;
  ASSERT_EQ(table->getAt("Standard", standard, AcDb::kForWrite), Acad::eOk);
  table->close();
  ASSERT_EQ(standard->erase(), Acad::eOk);
  standard->close();
  // The reset drops boxes counted during the setup, so the single box expected below is the one
  // the lookup raises. The script has to be set after it and before the call.
  host::MessageBoxes::reset();
  host::MessageBoxes::script({IDABORT});
  AcGePoint3d point;
  EXPECT_ANY_THROW(region.getTextInsertPoint3d(point));
  EXPECT_EQ(boxes(), 1u);
  // Opening for write fails while anyone still has the table open. Success here shows that it was
  // closed on the way out of the exception too.
  ASSERT_EQ(m_db->getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
  table->close();
}

TEST_F(Region, TheLabelOfAMovedRegionFollowsItsCornerAtTheNextDisplay) {
  companion::InstalledRegion companion;
  TRV_CRegion region;
  makeRectangle(region);
  region.setTextHeight(0.5);
  const AcGePoint3d before = region.getTextPt();
  // The companion moves the outline; the label is looked at just after the drawing below, because
  // it is the display that derives its point again from the new corner.
  region.transformBy(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0)));
  HostRecordingWorldDraw world;
  HostRecordingViewportDraw viewport;
  hostDrawEntity(&region, world, &viewport);
  EXPECT_TRUE(region.getTextPt().isEqualTo(before + AcGeVector3d(10, 0, 0)));
}

}  // namespace
