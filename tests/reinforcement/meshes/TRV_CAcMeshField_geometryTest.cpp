// Where a mesh field and its labels lie: corner points by view, drawn size and naked type of
// stirrup fields, MPOS arrows, the second face, label distances, the block kind and the
// section-view test.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbViewport.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "SheetViewports.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CMeshPlaced.h"
#include "WorkingDrawingTest.h"
#include "gl_tolerances.h"

namespace {

using testsupport::WorkingDrawingTest;

// Each test gives a field plain numbers, asks for one geometric answer and compares it with values
// worked out by hand, usually from a table of cases. Points that were turned or scaled are
// compared within 1e-9, because sine and cosine round, while stored values that are just handed
// back are compared exactly. The expected list sets how many points are read, so the actual array
// must be at least as long. The block kind and section view tests need a working drawing, because
// a block or a viewport has to exist there.
void expectPoints(const AcGePoint3d* actual, const std::vector<AcGePoint3d>& expected) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9);
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9);
    EXPECT_NEAR(actual[i].z, expected[i].z, 1e-9);
  }
}

// A field of width 2 and length 3 at (1, 1), in the view, side view and angle given.
TEST(AcMeshFieldGeometry, CornerPointsFollowTheViewTheAngleAndTheScale) {
  struct Case {
    const char* name;
    int view, side;
    double angle, factor;  // factor -1: none given
    int scaled;
    std::vector<AcGePoint3d> corners;
  };
  // A corner left at (9, 9, 9) was not written. The old stirrup form leaves all four that way,
  // although getCornerPts still answers 1.
  const AcGePoint3d untouched(9, 9, 9);
  // Width 2 and length 3 scaled by the factor 2 reach from (1, 1) to (5, 7); scaled by the field's
  // 0.5 they reach (2, 2.5). Turned by a quarter, the corner offset (2, 3) becomes (-3, 2) and
  // lands at (-2, 3). For MPOS the offset (-0.3, -0.2) from the insert point becomes (0.2, -0.3),
  // which gives (1.2, 0.7).
  const std::vector<Case> cases = {
      {"plan", 0, 1, 0.0, -1, 0, {{1, 1, 0}, {3, 1, 0}, {3, 4, 0}, {1, 4, 0}}},
      {"plan scaled by the factor", 1, 1, 0.0, 2.0, 1, {{1, 1, 0}, {5, 1, 0}, {5, 7, 0}, {1, 7, 0}}},
      {"plan scaled by the field", 0, 1, 0.0, -1, 1, {{1, 1, 0}, {2, 1, 0}, {2, 2.5, 0}, {1, 2.5, 0}}},
      {"plan turned", 0, 1, GL_PI / 2, -1, 0, {{1, 1, 0}, {1, 3, 0}, {-2, 3, 0}, {-2, 1, 0}}},
      // No block size drawn yet: 0.6 by 0.4 round the insert point, turned, never scaled.
      {"MPOS", 3, 1, GL_PI / 2, 2.0, 1, {{1.2, 0.7, 0}, {1.2, 1.3, 0}, {0.8, 1.3, 0}, {0.8, 0.7, 0}}},
      {"side along the width", 2, 1, 0.0, -1, 0, {{1, 1, 0}, {3, 1, 0}, {3, 1, 0}, {1, 1, 0}}},
      {"side along the length", 2, 0, 0.0, -1, 0, {{1, 1, 0}, {1, 4, 0}, {1, 4, 0}, {1, 4, 0}}},
      {"old stirrup form", 4, 1, 0.0, -1, 0, {untouched, untouched, untouched, untouched}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRV_CAcMeshField field;
    field.setPtInsert(AcGePoint3d(1, 1, 0));
    field.setSize(2.0, 3.0);
    field.setAngle(c.angle);
    field.setNmCorrect(0.5);
    field.setMeshView(static_cast<TRV_CNBEnums::MeshView>(c.view));
    field.setSideView(c.side);
    AcGePoint3d corners[4] = {untouched, untouched, untouched, untouched};
    // A factor of -1 turns into a null pointer, and a scaled call then falls back on the field's
    // own 0.5. A given factor takes precedence over it.
    EXPECT_EQ(field.getCornerPts(corners, c.scaled, c.factor < 0 ? nullptr : &c.factor), 1);
    // A side view is a line given as four points. Along the width they run there and back, (1, 1),
    // (3, 1), (3, 1), (1, 1); along the length the last three all lie at the far end (1, 4).
    expectPoints(corners, c.corners);
  }
}

TEST(AcMeshFieldGeometry, StirrupFieldsShowTheirFirstSheetsLengthAndLoseTheTypeEnding) {
  struct Case {
    const char* type;
    int stirrup;
    int view;
    const char* naked;
    double length, width;
  };
  // The first sheet's 2.5 replaces the length in view 0 and the width in view 1, and the other
  // measure stays as stored. View 2 keeps both, yet its type still loses the ending, since that
  // depends on the stirrup flag and not on the view.
  for (const Case& c : std::vector<Case>{{"Q188-BT", 1, 0, "Q188", 2.5, 4.0},
                                         {"Q188-B", 1, 1, "Q188", 6.0, 2.5},
                                         {"Q188-BT", 1, 2, "Q188", 6.0, 4.0},  // side views as stored
                                         {"Q188-BT", 0, 0, "Q188-BT", 6.0, 4.0}}) {
    SCOPED_TRACE(c.type);
    TRV_CAcMeshField field;
    field.getMeshNc().setType(c.type);
    field.setIsAStirrup(c.stirrup);
    field.setMeshView(static_cast<TRV_CNBEnums::MeshView>(c.view));
    field.setSize(4.0, 6.0);
    // The shown length differs from the stored 4 and 6, so the result tells which measure was
    // replaced.
    field[0][0]->setShownLength(2.5);
    double length = 0.0, width = 0.0;
    field.getDrawnSize(length, width);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(field.getNakedType(), c.naked);
  }
  // A row emptied by a read has no first sheet to show.
  TRV_CAcMeshField field;
  field.setIsAStirrup(1);
  field.setSize(4.0, 6.0);
  // With the row empty, getDrawnSize must not reach for a first sheet; the width stays at the
  // stored 4.
  field[0].resize(0);
  double length = 0.0, width = 0.0;
  field.getDrawnSize(length, width);
  EXPECT_EQ(width, 4.0);
}

TEST(AcMeshFieldGeometry, AnMposArrowEndsWhereItsDistanceAndAngleSay) {
  TRV_CAcMeshField field;
  field.setMeshView(static_cast<TRV_CNBEnums::MeshView>(TRV_CNBEnums::kMPOS));
  field.setPtInsert(AcGePoint3d(1, 2, 0));
  field.setAngle(0.3);
  field.setNmCorrect(2.0);
  field.getArrows4MPOSNc().push_back({1.5, 0.8});
  // The distance 1.5 is scaled by 2 to 3, and the arrow's angle 0.8 is added to the field's 0.3,
  // so the end lies 3 away from the insert point at 1.1 radians.
  const AcGePoint3d end = field.getMPOSEndPoint(0);
  EXPECT_NEAR(end.x, 1 + 3 * std::cos(1.1), 1e-9);
  EXPECT_NEAR(end.y, 2 + 3 * std::sin(1.1), 1e-9);
  // getMPOSArrow is the way back: it takes the scale and the field's angle out of the point again,
  // giving 1.5 and 0.8.
  const TRV_CMPOSArrow arrow = field.getMPOSArrow(end);
  EXPECT_NEAR(arrow.m_Dist, 1.5, 1e-9);
  EXPECT_NEAR(arrow.m_Angle, 0.8, 1e-9);
  // An arrow the field does not have ends at the insert point.
  EXPECT_EQ(field.getMPOSEndPoint(1), field.getPtInsert());
  EXPECT_EQ(field.getMPOSEndPoint(-1), field.getPtInsert());
}

TEST(AcMeshFieldGeometry, OnlyASideViewWithADistanceHasASecondFace) {
  struct Case {
    int view, side;
    double distance;
    int both;
    AcGeVector3d moved;
  };
  // Turned by pi/2 and scaled by 2.
  for (const Case& c : std::vector<Case>{{2, 1, 0.5, 1, {2 * 0.5, 0, 0}},
                                         {2, 0, 0.5, 1, {0, 2 * 0.5, 0}},
                                         {2, 1, 0.0, 0, {0, 0, 0}},
                                         {0, 1, 0.5, 0, {2 * 0.5, 0, 0}}}) {
    TRV_CAcMeshField field;
    field.setMeshView(static_cast<TRV_CNBEnums::MeshView>(c.view));
    field.setSideView(c.side);
    field.setDistBothSides(c.distance);
    field.setAngle(GL_PI / 2);
    field.setNmCorrect(2.0);
    // The two answers are independent. The plan view in the last case has no second face, yet
    // bothSidesPts still moves its points by 1, so a caller has to ask bothSides first.
    EXPECT_EQ(field.bothSides(), c.both);
    AcGePoint3d pts[2] = {{0, 0, 0}, {1, 0, 0}};
    field.bothSidesPts(pts);
    // Both points move by the same vector, across the line shown. After the quarter turn the width
    // runs along y, so side 1 moves by 0.5 * 2 = 1 in x; the length runs along x, so side 0 moves
    // by 1 in y.
    expectPoints(pts, {AcGePoint3d::kOrigin + c.moved, AcGePoint3d(1, 0, 0) + c.moved});
  }
}

TEST(AcMeshFieldGeometry, TheLabelsOfAPassTakeTheStoredDistancesInTurn) {
  TRV_CAcMeshField field;
  TRV_CMeshFieldData& stored = field.getMeshFieldDataIdNc();
  stored.m_DistLabelMem[0] = 0.7;
  stored.m_DistLabelMem[1] = 1.4;
  field.setLabelDistSelector(1);  // as each draw pass starts
  const AcGePoint3d pts[2];
  // A distance of -FLT_MAX asks for a stored one. The calls for first and second use up slots 0
  // and 1 in that order.
  double first = -FLT_MAX, second = -FLT_MAX, given = 3.0;
  EXPECT_EQ(field.getDistLabel(pts, first, nullptr), 1);
  EXPECT_EQ(field.getDistLabel(pts, second, nullptr), 1);
  EXPECT_EQ(field.getDistLabel(pts, given, nullptr), 1);
  EXPECT_EQ(first, 0.7);
  EXPECT_EQ(second, 1.4);
  EXPECT_EQ(given, 3.0);  // a distance already set stays
  // A selector from a damaged file still picks one of the two.
  field.setLabelDistSelector(7);
  double next = -FLT_MAX;
  // The selector 7 leads to slot 0, as 1 did, instead of reading past the two stored distances.
  field.getDistLabel(pts, next, nullptr);
  EXPECT_EQ(next, 0.7);
}

TEST(AcMeshFieldGeometry, PointsOnThePlaneAndVisibleLabels) {
  TRV_CAcMeshField field;
  field.setPtInsert(AcGePoint3d(0, 0, 2));
  // Only the height over the insert point counts: 0.001 is within the tolerance and 0.01 is not,
  // while the 5 units in x and y play no part.
  EXPECT_EQ(field.testPtOnPLane(AcGePoint3d(5, 5, 2.001)), 1);
  EXPECT_EQ(field.testPtOnPLane(AcGePoint3d(5, 5, 2.01)), 0);

  field[0][0]->setLabelSubLabel({"M4", ""});
  // The set is shared by all fields, so it is cleared before and after to keep labels from passing
  // between tests.
  std::set<CString>& visible = TRV_CAcMeshField::getStaticVisibleLabels();
  visible.clear();
  EXPECT_EQ(field.isLabelIn(), 0);
  visible.insert("M3");
  EXPECT_EQ(field.isLabelIn(), 0);
  visible.insert("M4");
  EXPECT_EQ(field.isLabelIn(), 1);
  visible.clear();
}

class AcMeshFieldInDrawing : public WorkingDrawingTest {
 protected:
  void SetUp() override {
    WorkingDrawingTest::SetUp();
    TRV_CAcMeshField::rxInit();
    // The hierarchy is built after rxInit, because it links the classes registered up to then into
    // the runtime class tree.
    acrxBuildClassHierarchy();
  }
};

TEST_F(AcMeshFieldInDrawing, TheBlockKindIsLookedUpOnlyWhenAsked) {
  auto* record = new AcDbBlockTableRecord();
  record->setName("DETAIL");
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(m_db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId blockId;
  ASSERT_EQ(table->add(blockId, record), Acad::eOk);
  // The new record and the table are still open after the add; they are closed so that
  // appendEntity can open the block by its id.
  record->close();
  table->close();
  TRV_CAcMeshField* inBlock = testsupport::appendEntity(blockId, new TRV_CAcMeshField());
  TRV_CAcMeshField* inModel = testsupport::appendEntity(m_db->modelSpaceId(), new TRV_CAcMeshField());
  // The order of these calls matters. With 0 the field answers what it knows, which is kNoBlock at
  // first; with 1 it looks its block up and remembers it, so the next call with 0 answers
  // kStdBlock.
  EXPECT_EQ(inBlock->kindOfBlock(0), TRV_CNBEnums::kNoBlock);
  EXPECT_EQ(inBlock->kindOfBlock(1), TRV_CNBEnums::kStdBlock);
  EXPECT_EQ(inBlock->kindOfBlock(0), TRV_CNBEnums::kStdBlock);
  // Model space is a block table record too, but it does not count as a block even after a lookup.
  EXPECT_EQ(inModel->kindOfBlock(1), TRV_CNBEnums::kNoBlock);
}

// A plan field whose labels stand upright on it, seen through a layout viewport.
TEST_F(AcMeshFieldInDrawing, AFieldIsASectionWhenTheViewportLooksAlongItsLabels) {
  struct Case {
    const char* name;
    AcGeVector3d labels, viewDirection;
    bool throughViewport;
    int section, side;
  };
  // A section needs a viewport, labels that leave the field's plane and a view direction parallel
  // to them. The sign of the direction does not matter: labels along (0, 1, 0) seen along (0, -1,
  // 0) make a section. The side is then 1 when looking along the length and 0 when looking along
  // the width.
  const std::vector<Case> cases = {
      {"labels in the plane", {0, 0, 1}, {0, 0, 1}, true, 0, -1},
      {"labels against the plane", {0, 0, -1}, {0, 0, 1}, true, 0, -1},
      {"model space without a companion", {0, 1, 0}, {0, 1, 0}, false, 0, -1},
      {"view across the labels", {0, 1, 0}, {1, 0, 0}, true, 0, -1},
      // The width runs along x, the length along y.
      {"looking along the length", {0, 1, 0}, {0, -1, 0}, true, 1, 1},
      {"looking along the width", {1, 0, 0}, {1, 0, 0}, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* viewport = new AcDbViewport();
    viewport->setViewDirection(c.viewDirection);
    // The viewport has to be on the sheet before the draw is set up, since its object id is what
    // the view hands to the field.
    testsupport::putOnSheet(m_db, viewport);
    TRV_CAcMeshField field;
    field.setSize(2.0, 3.0);
    field[0][0]->getTextBlockVecsIdNc().getNormalNc() = c.labels;
    HostRecordingViewportDraw draw;
    if (c.throughViewport) draw.view.viewportObjectId = viewport->objectId();
    // The side starts at -1, so the cases without a section show that it is left unwritten.
    TRV_CNBEnums::SideView side = static_cast<TRV_CNBEnums::SideView>(-1);
    EXPECT_EQ(field.isA3dSectionView(&draw, &side), c.section);
    EXPECT_EQ(static_cast<int>(side), c.side);
  }
}

}  // namespace
