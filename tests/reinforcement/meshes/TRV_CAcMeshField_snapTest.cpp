// The geometric questions a mesh field answers: its own snap points per form (rectangular,
// polygonal, side view) in their order, snaps through the companion or the drawn graphics,
// extents and intersections of the picture, its plane, subentity paths and curve queries.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbSubentPath.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGePlane.h"
#include "HostReadReport.h"
#include "MeshSample.h"
#include "MeshStyleDrawing.h"
#include "RecordingReinforcement.h"
#include "SvgRenderer.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CMeshPlaced.h"
#include "gl_tolerances.h"
#include "TRV_CGiCommonDraw.h"

using companion::InstalledMeshField;

namespace {

// Lets a row of a case table name the snap query it runs. ownSnaps turns the value into one call
// on the field, so a new kind needs a branch there as well, or it would return no points with
// status eOk.
enum class Snap { kEnd, kNode, kPerp };

using Points = std::vector<AcGePoint3d>;

// The field's own snap points of the kind, from the pick point for perpendicular snaps.
Points ownSnaps(const TRV_CAcMeshField& field, Snap snap, const AcGePoint3d& pick = AcGePoint3d(2, 6, 0)) {
  // Starts empty and is copied out in the order the field filled it, since the tests compare
  // position by position. The pick point is read by the perpendicular query alone; its default (2,
  // 6) lies beyond the far side of the 2 by 3 field, at y = 4.
  AcGePoint3dArray found;
  Acad::ErrorStatus es = Acad::eOk;
  if (snap == Snap::kEnd) es = field.osnapEnd(found);
  if (snap == Snap::kNode) es = field.osnapNode(found);
  if (snap == Snap::kPerp) es = field.osnapPerp(pick, found);
  EXPECT_EQ(es, Acad::eOk);
  return Points(found.begin(), found.end());
}

// Compares in order, not as sets, so a change in the order of the snaps fails too. The size is
// asserted first because the loop indexes both vectors by the expected count. That assertion
// leaves only this helper; the calling test goes on with its next case.
void expectPoints(const Points& actual, const Points& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9);
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9);
    EXPECT_NEAR(actual[i].z, expected[i].z, 1e-9);
  }
}

// Looks at x and y only, so elevation plays no part in the answer. The slack of 1e-6 lets a point
// exactly on the border count as inside despite rounding.
bool contains(const AcDbExtents& box, const AcGePoint3d& p) {
  const double e = 1e-6;
  return p.x >= box.minPoint().x - e && p.x <= box.maxPoint().x + e && p.y >= box.minPoint().y - e &&
         p.y <= box.maxPoint().y + e;
}

// A field of width 2 and length 3 at (1, 1) with one row of one sheet of width 4 and length
// 3 whose laps are 1 across and 0.6 along: tx = 0.25, ty = 0.2.
class MeshFieldSnap : public MeshStyleDrawing {
 protected:
  // The base fixture is set up first, since the rest works on the field it supplies. rxInit
  // registers the viewport class and must come before acrxBuildClassHierarchy, which links the
  // registered classes into the runtime tree.
  void SetUp() override {
    MeshStyleDrawing::SetUp();
    TRV_CGiViewportDraw::rxInit();  // the queries capture the field's viewport display
    acrxBuildClassHierarchy();
    m_field.setPtInsert(AcGePoint3d(1, 1, 0));
    m_field.setSize(2.0, 3.0);
    // Index 0 is the lap across the sheet and index 1 the lap along it. As fractions they are 1.0
    // / 4 = 0.25 and 0.6 / 3 = 0.2, so the lap points fall at x = 1 + 0.25 * 4 = 2 and 4, and at y
    // = 1 + 0.2 * 3 = 1.6 and 3.4.
    m_field.getMeshNc().setLapLength(0, 1.0);
    m_field.getMeshNc().setLapLength(1, 0.6);
    const double length = 3.0, width = 4.0;
    // The sheet is 4 wide in a field only 2 wide, so it reaches x = 5 while the field ends at x =
    // 3. Points at x = 5 can therefore come only from the sheet, and points at x = 3 from the
    // field's own outline.
    m_field[0][0]->initGeoPL(nullptr, &length, &width);
  }
  // Sets both values together so that a case never inherits the side of the one before it. The
  // plain int lets the tables use views by number, and side 1 runs along the width, side 0 along
  // the length.
  void view(int meshView, int side = 1) {
    m_field.setMeshView(static_cast<TRV_CNBEnums::MeshView>(meshView));
    m_field.setSideView(side);
  }
};

// The sheet's corners: 0 at the insert point, 1 along its length (y), 2 along its width (x).
// Its laps: ty on the two edges along its length, then tx on the two along its width.
const Points kSheetLaps = {{1, 1.6, 0}, {1, 3.4, 0}, {5, 1.6, 0}, {5, 3.4, 0},
                           {2, 1, 0},   {4, 1, 0},   {4, 4, 0},   {2, 4, 0}};

// The perpendicular feet fall on the unbounded lines through the sides: from the pick (2, 6) the
// side x = 3 gives (3, 6), though the field stops at y = 4. The scale stretches the corners from
// the insert point, so 0.5 moves the end from x = 3 to 1 + 2 * 0.5 = 2.
TEST_F(MeshFieldSnap, ARectangularFieldSnapsToItsCornersLapsAndTheFeetOnItsSides) {
  struct Case {
    const char* name;
    int view, side;
    double scale;
    Snap snap;
    Points expected;
  };
  const std::vector<Case> cases = {
      {"end", 0, 1, 1.0, Snap::kEnd, {{3, 1, 0}, {1, 1, 0}}},
      {"end, side view 0 of a plan", 1, 0, 1.0, Snap::kEnd, {{1, 4, 0}, {1, 1, 0}}},
      {"end, scaled corners", 0, 1, 0.5, Snap::kEnd, {{2, 1, 0}, {1, 1, 0}}},
      {"perpendicular, sides in order", 0, 1, 1.0, Snap::kPerp, {{2, 1, 0}, {3, 6, 0}, {2, 4, 0}, {1, 6, 0}}},
      {"node", 0, 1, 1.0, Snap::kNode, kSheetLaps},
      // An MPOS block: its 0.6 by 0.4 box for the ends, the insert point for the foot.
      {"MPOS end", TRV_CNBEnums::kMPOS, 1, 1.0, Snap::kEnd, {{1.3, 0.8, 0}, {0.7, 0.8, 0}}},
      {"MPOS perpendicular", TRV_CNBEnums::kMPOS, 1, 1.0, Snap::kPerp, {{1, 1, 0}}},
      {"MPOS node", TRV_CNBEnums::kMPOS, 1, 1.0, Snap::kNode, {}},
      {"old stirrup form perpendicular", 4, 1, 1.0, Snap::kPerp, {}},
      {"old stirrup form node", 4, 1, 1.0, Snap::kNode, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view(c.view, c.side);
    // View, side and scale are set anew for every row because all rows share one field; otherwise
    // the 0.5 of the scaled case would carry over into the rows after it.
    m_field.setNmCorrect(c.scale);
    expectPoints(ownSnaps(m_field, c.snap), c.expected);
  }
}

// The polygon is placed far from the insert point, around (10, 20) to (30, 40), so each expected
// point shows its source: the ends come from the vertices, while the perpendicular feet and the
// laps still come from the rectangle at (1, 1).
TEST_F(MeshFieldSnap, APolygonalFieldEndsAtItsFirstTwoVerticesAndTakesTheRestFromItsCorners) {
  m_field.setRectangular(0);
  const AcGePoint2d vertices[4] = {{10, 20}, {30, 20}, {30, 40}, {10, 40}};
  for (unsigned i = 0; i < 4; ++i) m_field.addVertexAt(i, vertices[i]);
  // Closing the polygon adds no snap: the ends remain the first edge's two vertices, the later one
  // first.
  m_field.setClosed(Adesk::kTrue);
  struct Case {
    const char* name;
    Snap snap;
    Points expected;
  };
  const std::vector<Case> cases = {
      {"end: vertex 1, then vertex 0", Snap::kEnd, {{30, 20, 0}, {10, 20, 0}}},
      {"perpendicular on the corner rectangle", Snap::kPerp, {{2, 1, 0}, {3, 6, 0}, {2, 4, 0}, {1, 6, 0}}},
      {"node", Snap::kNode, kSheetLaps},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectPoints(ownSnaps(m_field, c.snap), c.expected);
  }
}

// Seen edge-on the field shrinks to a line from (1, 1), to (3, 1) for side 1 or to (1, 4) for side
// 0. A second face adds one more foot at the end of the list, offset to the right of the line's
// direction: y = 1 - 0.5 = 0.5 along the width, x = 1 + 0.5 = 1.5 along the length.
TEST_F(MeshFieldSnap, ASideViewSnapsToItsLineAndToTheSecondFace) {
  struct Case {
    const char* name;
    int side;
    double bothSides;
    Snap snap;
    Points expected;
  };
  const std::vector<Case> cases = {
      {"end along the width", 1, 0.0, Snap::kEnd, {{3, 1, 0}, {1, 1, 0}}},
      {"end along the length", 0, 0.0, Snap::kEnd, {{1, 4, 0}, {1, 1, 0}}},
      // Two sides of the flat rectangle have no direction: their feet are their points.
      {"perpendicular, one face", 1, 0.0, Snap::kPerp, {{2, 1, 0}, {3, 1, 0}, {2, 1, 0}, {1, 1, 0}}},
      {"perpendicular, both faces", 1, 0.5, Snap::kPerp, {{2, 1, 0}, {3, 1, 0}, {2, 1, 0}, {1, 1, 0}, {2, 0.5, 0}}},
      {"perpendicular, both faces along the length",
       0,
       0.5,
       Snap::kPerp,
       {{1, 6, 0}, {1, 4, 0}, {1, 4, 0}, {1, 6, 0}, {1.5, 6, 0}}},
      // Edge-on, a sheet shows only the laps along the edge seen.
      {"node along the width", 1, 0.0, Snap::kNode, Points(kSheetLaps.begin() + 4, kSheetLaps.end())},
      {"node along the length", 0, 0.0, Snap::kNode, Points(kSheetLaps.begin(), kSheetLaps.begin() + 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view(2, c.side);
    // Set in every row, zero included, because a nonzero distance is what brings the fifth
    // perpendicular point.
    m_field.setDistBothSides(c.bothSides);
    expectPoints(ownSnaps(m_field, c.snap), c.expected);
  }
}

// Rows are appended whole: all eight laps of row 0, then the eight of row 1 moved by its
// displacement, so (1, 1.6) returns as (1, 11.6).
TEST_F(MeshFieldSnap, NodeSnapsTakeEveryRowInTurn) {
  m_field.resize(2);
  const double length = 3.0, width = 4.0;
  // Only the new row needs its sheet built; row 0 keeps the one from SetUp through the resize.
  m_field[1][0]->initGeoPL(nullptr, &length, &width);
  m_field[1].setDisplacement(AcGeVector3d(0, 10, 0));
  Points expected = kSheetLaps;
  for (const AcGePoint3d& p : kSheetLaps) expected.push_back(p + AcGeVector3d(0, 10, 0));
  expectPoints(ownSnaps(m_field, Snap::kNode), expected);
}

// The first half runs with no companion installed, so the snaps come from the captured graphics.
// The second half installs one and checks that arguments, points and status all pass through
// unchanged.
TEST_F(MeshFieldSnap, SnapsAreTheCompanionsAndWithoutItThoseOfTheDrawnSheet) {
  m_field.setNmCorrect(1.0);
  AcGePoint3dArray points;
  AcDbIntArray ids;
  // Picked with every marker, so that the capture keeps all the graphics.
  EXPECT_EQ(m_field.getOsnapPoints(AcDb::kOsModeEnd, kTrvAllMarkers, AcGePoint3d(1, 1, 0), AcGePoint3d(),
                                   AcGeMatrix3d(),
                                   points, ids),
            Acad::eOk);
  // The corners of the drawn sheet are among the ends of its lines.
  for (const AcGePoint3d& corner : {AcGePoint3d(1, 1, 0), AcGePoint3d(5, 1, 0), AcGePoint3d(5, 4, 0)}) {
    // A search instead of a list comparison, since the drawing also yields the ends of its other
    // lines, in an order this test leaves open.
    bool found = false;
    for (const AcGePoint3d& p : points) found = found || p.distanceTo(corner) < 1e-9;
    EXPECT_TRUE(found) << corner.x << ", " << corner.y;
  }

  InstalledMeshField companion;
  companion.osnapPoints = {AcGePoint3d(7, 8, 0)};
  // An error status next to a filled point list shows that the field hands back the companion's
  // status as it is and still delivers the points.
  companion.osnapStatus = Acad::eInvalidInput;
  AcGePoint3dArray fromCompanion;
  EXPECT_EQ(m_field.getOsnapPoints(AcDb::kOsModeNode, 5, AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6), AcGeMatrix3d(),
                                   fromCompanion, ids),
            Acad::eInvalidInput);
  // Exactly one call: the field asks the companion for nothing else on the way.
  EXPECT_EQ(companion.calls(), std::vector<std::string>{"getOsnapPoints"});
  EXPECT_EQ(companion.osnapEntity, &m_field);
  EXPECT_EQ(companion.osnapMode, AcDb::kOsModeNode);
  EXPECT_EQ(companion.osnapMarker, 5);
  EXPECT_EQ(companion.osnapPick, AcGePoint3d(1, 2, 3));
  EXPECT_EQ(companion.osnapLast, AcGePoint3d(4, 5, 6));
  // Asserted, because the next line reads element 0.
  ASSERT_EQ(fromCompanion.length(), 1);
  EXPECT_EQ(fromCompanion[0], AcGePoint3d(7, 8, 0));
}

// The corners must lie inside the box in each view, which rules out a box that is too small. The
// origin check rules out one stretched to take in the undrawn polyline: the plan starts at (1, 1).
TEST_F(MeshFieldSnap, ExtentsBoundTheDrawnFieldNotItsPolyline) {
  m_field.setNmCorrect(1.0);
  struct Case {
    const char* name;
    int view;
  };
  for (const Case& c : std::vector<Case>{{"plan", 0}, {"side view", 2}, {"MPOS", TRV_CNBEnums::kMPOS}}) {
    SCOPED_TRACE(c.name);
    view(c.view);
    AcDbExtents extents;
    ASSERT_EQ(m_field.getGeomExtents(extents), Acad::eOk);
    AcGePoint3d corners[4];
    m_field.getCornerPts(corners, 1);
    for (const AcGePoint3d& corner : corners) EXPECT_TRUE(contains(extents, corner)) << corner.x << ", " << corner.y;
    // A new field's polyline is a point at the origin, which a plan does not draw.
    if (c.view == 0) {
      EXPECT_FALSE(contains(extents, AcGePoint3d(0, 0, 0)));
    }
  }
}

// The line y = 2 runs from x = 0 to 10 and so crosses the sheet's long edges at x = 1 and x = 1 +
// 4 = 5. Wires may add more crossings, so these two are searched for among the results.
TEST_F(MeshFieldSnap, IntersectionsAreThoseOfTheDrawnSheet) {
  m_field.setNmCorrect(1.0);
  const AcDbLine across(AcGePoint3d(0, 2, 0), AcGePoint3d(10, 2, 0));
  AcGePoint3dArray points;
  EXPECT_EQ(m_field.intersectWith(&across, AcDb::kOnBothOperands, points, kTrvAllMarkers), Acad::eOk);
  for (const AcGePoint3d& crossing : {AcGePoint3d(1, 2, 0), AcGePoint3d(5, 2, 0)}) {
    bool found = false;
    for (const AcGePoint3d& p : points) found = found || p.distanceTo(crossing) < 1e-9;
    EXPECT_TRUE(found) << crossing.x;
  }
  // The projected form is the plain entity's, which finds none.
  AcGePoint3dArray projected;
  EXPECT_EQ(m_field.intersectWith(&across, AcDb::kOnBothOperands, AcGePlane(), projected), Acad::eOk);
  EXPECT_EQ(projected.length(), 0);
}

TEST_F(MeshFieldSnap, ARectangularFieldLiesInThePlaneThroughItsInsertPoint) {
  // Elevation 7 separates the two possible sources of the plane: z = 7 can come only from the
  // insert point, z = 0 from the polyline.
  m_field.setPtInsert(AcGePoint3d(5, 5, 7));  // the polyline stays at elevation 0
  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  EXPECT_EQ(m_field.getPlane(plane, planarity), Acad::eOk);
  EXPECT_EQ(planarity, AcDb::kPlanar);
  EXPECT_TRUE(plane.isOn(AcGePoint3d(0, 0, 7)));
  // Parallel is enough here, so a normal pointing down would pass as well.
  EXPECT_TRUE(plane.normal().isParallelTo(AcGeVector3d::kZAxis));

  // Once the field is not rectangular, the same query answers with the polyline's plane, at z = 0.
  m_field.setRectangular(0);
  EXPECT_EQ(m_field.getPlane(plane, planarity), Acad::eOk);
  EXPECT_TRUE(plane.isOn(AcGePoint3d(0, 0, 0)));
  EXPECT_TRUE(m_field.isPlanar());
}

// Markers count from 1 and indices from 0, so marker 5 is edge 4, whose two ends are vertices 4
// and 5. The paths are delivered even though the status is eNotApplicable, so the status alone
// doesn't tell whether there are any.
TEST(AcMeshFieldSubentities, MarkersAndPathsMapOneToTheOther) {
  TRV_CAcMeshField field;
  struct Case {
    const char* name;
    AcDb::SubentType type;
    int marker;
    Acad::ErrorStatus status;
    std::vector<int> indices;
  };
  const std::vector<Case> cases = {
      {"no marker", AcDb::kEdgeSubentType, 0, Acad::eInvalidInput, {}},
      {"edge", AcDb::kEdgeSubentType, 5, Acad::eNotApplicable, {4}},
      {"vertex", AcDb::kVertexSubentType, 5, Acad::eNotApplicable, {4, 5}},
      {"face", AcDb::kFaceSubentType, 5, Acad::eNotApplicable, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Neither -1 nor the bogus pointer below is a valid answer, so the checks prove that the call
    // writes both outputs, even when it refuses marker 0.
    int count = -1;
    AcDbFullSubentPath* paths = reinterpret_cast<AcDbFullSubentPath*>(&count);  // must be replaced
    EXPECT_EQ(field.getSubentPathsAtGsMarker(c.type, c.marker, AcGePoint3d(), AcGeMatrix3d(), count, paths), c.status);
    ASSERT_EQ(count, static_cast<int>(c.indices.size()));
    EXPECT_EQ(paths == nullptr, c.indices.empty());
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(paths[i].subentId().type(), c.type);
      EXPECT_EQ(paths[i].subentId().index(), c.indices[i]);
    }
    // The array belongs to the caller and is released with delete[]; for the cases without paths
    // the pointer is null and this does nothing.
    delete[] paths;
  }

  struct Back {
    AcDb::SubentType type;
    int index;
    std::vector<int> markers;
  };
  // A vertex answers with the edge that ends at it: vertex 3 closes edge 2, which is marker 3.
  // Vertex 0 would give 0, which means no marker, so it takes 1, the edge that starts there.
  for (const Back& b : std::vector<Back>{{AcDb::kVertexSubentType, 0, {1}},
                                         {AcDb::kVertexSubentType, 3, {3}},
                                         {AcDb::kEdgeSubentType, 3, {4}},
                                         {AcDb::kFaceSubentType, 3, {}}}) {
    SCOPED_TRACE(b.index);
    AcDbIntArray markers;
    EXPECT_EQ(field.getGsMarkersAtSubentPath(AcDbFullSubentPath(field.objectId(), b.type, b.index), markers),
              Acad::eOk);
    EXPECT_EQ(std::vector<int>(markers.begin(), markers.end()), b.markers);
  }
  EXPECT_EQ(field.subentPtr(AcDbFullSubentPath(field.objectId(), AcDb::kEdgeSubentType, 0)), nullptr);
}

TEST(AcMeshFieldCurve, TheFieldStartsAtZeroAndHasNoSpline) {
  TRV_CAcMeshField field;
  // A start value other than zero, so that the check below sees the method write its result.
  double start = 5.0;
  EXPECT_EQ(field.getStartParam(start), Acad::eOk);
  EXPECT_EQ(start, 0.0);
  AcDbSpline* spline = nullptr;
  EXPECT_EQ(field.getSpline(spline), Acad::eNotApplicable);
  EXPECT_EQ(spline, nullptr);
}

// The sample drawing's picture holds every field as the field's extents say: zooming to the
// extents of the fields shows all of them. The SVG's y axis points down.
TEST_F(MeshFieldSnap, EveryFieldOfTheMeshSampleLiesInsideItsPicture) {
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = readMeshSample(report);
  ASSERT_NE(db, nullptr) << report.text();
  // The sample becomes the working database for rendering and for the extents queries that follow.
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  std::string svg, error;
  ASSERT_TRUE(renderModelSpaceSvg(*db, svg, error)) << error;
  std::smatch box;
  ASSERT_TRUE(std::regex_search(svg, box, std::regex("viewBox=\"([-0-9.e]+) ([-0-9.e]+) ([-0-9.e]+) ([-0-9.e]+)\"")));
  // The four viewBox numbers are least x, least y, width and height, so the right and bottom edges
  // are sums.
  const double left = std::stod(box[1]), top = std::stod(box[2]);
  const double right = left + std::stod(box[3]), bottom = top + std::stod(box[4]);

  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(acdbOpenObject(model, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  ASSERT_EQ(model->newIterator(it), Acad::eOk);
  int fields = 0;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    ASSERT_EQ(it->getEntityId(id), Acad::eOk);
    TRV_CAcMeshField* field = nullptr;
    // Opening with the mesh field type fails for entities of other classes, and those are passed
    // over.
    if (acdbOpenObject(field, id, AcDb::kForRead) != Acad::eOk) continue;
    ++fields;
    AcDbExtents extents;
    EXPECT_EQ(field->getGeomExtents(extents), Acad::eOk);
    const AcGePoint3d low = extents.minPoint(), high = extents.maxPoint();
    // Extents to which nothing was added have their minimum above their maximum, so this
    // comparison catches a field that draws nothing.
    EXPECT_LE(low.x, high.x) << "field " << fields << " draws nothing";
    // Flipping y swaps the ends: a field from y = 1 to 4 covers -4 to -1 in the picture, so its
    // high y is held against the top edge and its low y against the bottom.
    EXPECT_TRUE(low.x >= left && high.x <= right && -high.y >= top && -low.y <= bottom)
        << "field " << fields << ": " << low.x << ", " << low.y << " to " << high.x << ", " << high.y;
    field->close();
  }
  // The caller owns the iterator that newIterator hands out.
  delete it;
  model->close();
  // Without a single field the loop would check nothing and the test would pass on an empty
  // drawing.
  EXPECT_GT(fields, 0);
  // Puts the fixture's database back before db is destroyed at the end of the test, which would
  // leave the working database pointing at freed memory.
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
}

}  // namespace
