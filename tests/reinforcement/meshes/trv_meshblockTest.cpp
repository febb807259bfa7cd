// The label block of laid meshes and stirrup bar views: the texts, their places and the frame
// as worked out by hand, the flags of the lines placed, line points and skipped draws.
#include "trv_meshblock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "DrawingEntities.h"
#include "HostMessageBoxes.h"
#include "HostRecordingDraw.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CDrawingMesh.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshRow.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CObjSetup.h"
#include "TRV_CRcBMView.h"
#include "TRV_CTextBlockVecs.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_setupaccess.h"

namespace {

struct Text {
  std::string text;
  AcGePoint3d at;
  double height;
};

class MeshBlock : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    TRV_CObjSetup::rxInit();  // the scale is kept in the drawing's setup object
    TRV_CBarMark::rxInit();
    TRV_CRcBMView::rxInit();
    TRV_CAcMeshField::rxInit();
    TRV_CMeshStyle::rxInit();
    acrxBuildClassHierarchy();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
    // Scale 1:1000 keeps the style heights as they are.
    trv_setDwgScaleToSetup(1000.0, m_db);
  }
  void TearDown() override {
    m_field.setMeshStyle(nullptr);
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
    host::MessageBoxes::reset();
  }

  // Label 2 high; every other line 1 high; a plain rectangle frame.
  static void shape(TRV_CMeshStyle& style, std::initializer_list<int> labelRecords) {
    for (int kind = 0; kind < TRV_CMeshStyle::kNrOfTexts; ++kind) style.getMSText(kind).m_Height = 1.0;
    for (int kind : labelRecords) style.getMSText(kind).m_Height = 2.0;
    style.setFrameForm(TRV_CMSEnums::kFrameForm0);
  }

  // A laid mesh "M3" of type Q188A, material X1, 5.00 by 2.15, in view 0.
  TRV_CMeshPlaced& laidMesh() {
    shape(m_style, {0});
    m_style.setText4Dim("L/W=");
    m_style.setUnit(TRV_CNBEnums::kMeter);
    m_field.setMeshStyle(&m_style);
    m_field.getMeshNc().setType("Q188A");
    m_field.getMeshNc().setMaterial("X1");
    TRV_CMeshPlaced& placed = *m_row[0];
    placed.setLabelSubLabel({"M3", ""});
    const double length = 5.0, width = 2.15;
    placed.initGeoPL(nullptr, &length, &width);
    return placed;
  }

  static std::vector<Text> texts(const HostRecordingWorldDraw& draw) {
    std::vector<Text> result;
    for (const HostDrawRecord& record : draw.records())
      if (record.kind == HostDrawPrimitive::kText) result.push_back({record.text, record.points[0], record.height});
    return result;
  }
  static void expectTexts(const HostRecordingWorldDraw& draw, const std::vector<Text>& expected) {
    const std::vector<Text> actual = texts(draw);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(expected[i].text);
      EXPECT_EQ(actual[i].text, expected[i].text);
      EXPECT_NEAR(actual[i].at.x, expected[i].at.x, 1e-9);
      EXPECT_NEAR(actual[i].at.y, expected[i].at.y, 1e-9);
      EXPECT_NEAR(actual[i].height, expected[i].height, 1e-9);
    }
  }
  // The extents of the lines drawn: the frame's corners.
  static void expectFrame(const HostRecordingWorldDraw& draw, const AcGePoint3d& low, const AcGePoint3d& high) {
    AcGePoint3d lowest(1e300, 1e300, 0), highest(-1e300, -1e300, 0);
    for (const HostDrawRecord& record : draw.records())
      if (record.kind == HostDrawPrimitive::kPolyline)
        for (const AcGePoint3d& point : record.points) {
          lowest.set(std::min(lowest.x, point.x), std::min(lowest.y, point.y), 0);
          highest.set(std::max(highest.x, point.x), std::max(highest.y, point.y), 0);
        }
    EXPECT_TRUE(lowest.isEqualTo(low)) << lowest.x << " " << lowest.y;
    EXPECT_TRUE(highest.isEqualTo(high)) << highest.x << " " << highest.y;
  }
  static std::vector<int> needed(const TRV_CTextBlockVecs& vectors) {
    std::vector<int> result;
    for (int i = 0; i < 6; ++i) result.push_back(vectors.getNeeded(i));
    return result;
  }

  // A mesh style "STYLE" of the drawing for stirrups: label 2 high, "BT" after the type, the
  // bend note when given.
  AcDbObjectId stirrupStyle(const char* bend) {
    AcDbDictionary* named = nullptr;
    EXPECT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    auto* style = new TRV_CMeshStyle();
    shape(*style, {22});
    style->setStirrupBT("BT");
    if (bend != nullptr) style->setStirrupBend(bend);
    AcDbObjectId styleId;
    EXPECT_EQ(named->setAt("STYLE", style, styleId), Acad::eOk);
    style->close();
    named->close();
    return styleId;
  }
  // A stirrup bar mark "7" of type S12, not yet in the drawing.
  static TRV_CBarMark* stirrupMark() {
    auto* mark = new TRV_CBarMark();
    mark->setLabelSubLabel({"7", ""});
    mark->setSMTypeDBX("S12");
    return mark;
  }

  AcDbDatabase* m_db = new AcDbDatabase();
  AcDbDatabase* m_previous = nullptr;
  TRV_CMeshStyle m_style;
  TRV_CAcMeshField m_field;
  TRV_CMeshRow m_row{&m_field};
};

// Label "M3": Tw = 2 x 0.6 x 2 = 2.4, Th = h = 2, so S = (2.4, 2) and G = 0.5. The middle
// point lies at insert + (-S.x/2 - G, Th/2 + 2G) = (10, 20) + (-1.7, 2) = (8.3, 22).
TEST_F(MeshBlock, ALaidMeshDrawsLabelFrameTypeAndSize) {
  TRV_CMeshPlaced& placed = laidMesh();
  TRV_CTextBlockVecs vectors;
  vectors.setNeeded(4, 1);  // left from an earlier draw
  HostRecordingWorldDraw draw;
  drawMeshBlock(&draw, AcGeVector3d::kXAxis, AcGePoint3d(10, 20, 0), &placed, nullptr, 2.0,
                TRV_CNBEnums::kPosTypeSize, 0.0, vectors, nullptr, 0);
  expectTexts(draw, {
                        // label anchor: middle + (-Tw/2, -Th/2)
                        {"M3", {7.1, 21, 0}, 2},
                        // type anchor middle + (S.x/2 + 2G, 0), text moved down by half an "L"
                        {" 2 Q188A X1", {10.5, 21.5, 0}, 1},
                        // size anchor middle + (-S.x - 2G, -Th/2 - 3G), moved down a text height
                        {"L/W=5.00/2.15", {4.9, 18.5, 0}, 1},
                    });
  // Frame round (S.x, Th) with the gap G, centred on the middle point.
  expectFrame(draw, {6.6, 20.5, 0}, {10.0, 23.5, 0});
  EXPECT_EQ(needed(vectors), (std::vector<int>{1, 1, 0, 0, 0, 0}));
}

TEST_F(MeshBlock, TheCountPrefixesTheTypeByMeshView) {
  struct Case {
    double count;
    const char* type;
  };
  // In view 0 a count must exceed 1 to show; whole counts print without places.
  for (const Case& c : std::vector<Case>{{2.0, " 2 Q188A X1"}, {1.5, " 1.50 Q188A X1"}, {1.0, " Q188A X1"},
                                         {-3.0, " 3 Q188A X1"}}) {
    SCOPED_TRACE(c.count);
    TRV_CMeshPlaced& placed = laidMesh();
    TRV_CTextBlockVecs vectors;
    HostRecordingWorldDraw draw;
    drawMeshBlock(&draw, AcGeVector3d::kXAxis, AcGePoint3d::kOrigin, &placed, nullptr, c.count,
                  TRV_CNBEnums::kPosType, 0.0, vectors, nullptr, 0);
    const std::vector<Text> drawn = texts(draw);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].text, c.type);
  }
}

TEST_F(MeshBlock, LinePointsTakeThePlacesWithTheirDisplacements) {
  TRV_CMeshPlaced& placed = laidMesh();
  TRV_CTextBlockVecs vectors;
  vectors.setVector(0, AcGeVector3d(1, 2, 0));
  AcGePoint3d points[6];
  HostRecordingWorldDraw draw;
  drawMeshBlock(&draw, AcGeVector3d::kXAxis, AcGePoint3d(10, 20, 0), &placed, nullptr, 2.0,
                TRV_CNBEnums::kPosTypeSize, 0.0, vectors, points, 0);
  expectTexts(draw, {{"M3", {7.1, 21, 0}, 2}});  // the label is drawn still
  expectFrame(draw, {6.6, 20.5, 0}, {10.0, 23.5, 0});
  EXPECT_TRUE(points[0].isEqualTo(AcGePoint3d(11.5, 23.5, 0)));
  EXPECT_TRUE(points[1].isEqualTo(AcGePoint3d(4.9, 18.5, 0)));
  EXPECT_EQ(needed(vectors), (std::vector<int>{1, 1, 0, 0, 0, 0}));
}

TEST_F(MeshBlock, OnlyThePositionLeavesTypeAndSizeOut) {
  TRV_CMeshPlaced& placed = laidMesh();
  TRV_CTextBlockVecs vectors;
  HostRecordingWorldDraw draw;
  drawMeshBlock(&draw, AcGeVector3d::kXAxis, AcGePoint3d(10, 20, 0), &placed, nullptr, 2.0,
                TRV_CNBEnums::kOnlyPos, 0.0, vectors, nullptr, 0);
  // The type line keeps only the material that differs from the grade.
  expectTexts(draw, {{"M3", {7.1, 21, 0}, 2}, {" X1", {10.5, 21.5, 0}, 1}});
  EXPECT_EQ(needed(vectors), (std::vector<int>{1, 0, 0, 0, 0, 0}));
}

TEST_F(MeshBlock, CapturePassesDrawNothingAndKeepTheFlags) {
  TRV_CMeshPlaced& placed = laidMesh();
  TRV_CTextBlockVecs vectors;
  vectors.setNeeded(3, 1);
  HostRecordingWorldDraw draw;
  draw.settings.regenType = 35;
  drawMeshBlock(&draw, AcGeVector3d::kXAxis, AcGePoint3d::kOrigin, &placed, nullptr, 2.0,
                TRV_CNBEnums::kPosTypeSize, 0.0, vectors, nullptr, 0);
  EXPECT_TRUE(draw.records().empty());
  EXPECT_EQ(needed(vectors), (std::vector<int>{0, 0, 0, 1, 0, 0}));
}

TEST_F(MeshBlock, AStirrupSheetWithoutItsExtractDropsTheTypeLine) {
  TRV_CMeshPlaced& placed = laidMesh();
  m_field.setIsAStirrup(1);
  TRV_CTextBlockVecs vectors;
  HostRecordingWorldDraw draw;
  drawMeshBlock(&draw, AcGeVector3d::kXAxis, AcGePoint3d(10, 20, 0), &placed, nullptr, 2.0,
                TRV_CNBEnums::kPosType, 0.0, vectors, nullptr, 0);
  expectTexts(draw, {{"M3", {7.1, 21, 0}, 2}});
  EXPECT_EQ(needed(vectors), (std::vector<int>(6, 0)));
}

TEST_F(MeshBlock, ABlockOfTheFieldsPolygonDialogDrawsNothing) {
  TRV_CMeshPlaced& placed = laidMesh();
  m_field.setDraw4PolymeshDlg(1);
  TRV_CTextBlockVecs vectors;
  vectors.setNeeded(2, 1);
  HostRecordingWorldDraw draw;
  drawMeshBlock(&draw, AcGeVector3d::kXAxis, AcGePoint3d::kOrigin, &placed, nullptr, 2.0,
                TRV_CNBEnums::kPosTypeSize, 0.0, vectors, nullptr, 0);
  EXPECT_TRUE(draw.records().empty());
  EXPECT_EQ(needed(vectors), (std::vector<int>{0, 0, 1, 0, 0, 0}));
}

// The style's text goes before the sizes as it is, whatever format signs it holds.
TEST_F(MeshBlock, TheSizeTextKeepsTheStylesTextAsItIs) {
  for (const char* before : {"L%s=", "%d%%", "100% "}) {
    SCOPED_TRACE(before);
    TRV_CMeshPlaced& placed = laidMesh();
    m_style.setText4Dim(before);
    TRV_CTextBlockVecs vectors;
    HostRecordingWorldDraw draw;
    drawMeshBlock(&draw, AcGeVector3d::kXAxis, AcGePoint3d(10, 20, 0), &placed, nullptr, 1.0,
                  TRV_CNBEnums::kPosTypeSize, 0.0, vectors, nullptr, 0);
    const std::vector<Text> drawn = texts(draw);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[2].text, std::string(before) + "5.00/2.15");
  }
}

// A side view (mesh view 2) of a row: the count before the type, the laying direction after
// it and the distance of the row's sheets under the block. The label is 2 high as in plan,
// so the middle point is (8.3, 22) again.
TEST_F(MeshBlock, ASideViewShowsTheLayingDirectionAndTheLapOrDistance) {
  TRV_CMeshPlaced& placed = laidMesh();
  m_style.getMSText(15).m_Height = 2.0;
  m_style.setAcross("across");
  m_style.setOverlap("lap");
  m_style.setDistance("gap");
  m_field.setMeshView(static_cast<TRV_CNBEnums::MeshView>(2));
  struct Case {
    double count, minLap;
    const char* type;
    const char* lap;
  };
  for (const Case& c : std::vector<Case>{{-2.0, 0.3, " 2 Q188A X1", "lap 2.15m"},
                                         {3.0, 0.0, " 3 Q188A X1", "gap 2.15m"},
                                         {0.5, 0.3, " 0.50 Q188A X1", nullptr}}) {
    SCOPED_TRACE(c.type);
    m_field.setMinLapLength(0, c.minLap);
    TRV_CTextBlockVecs vectors;
    HostRecordingWorldDraw draw;
    drawMeshBlock(&draw, AcGeVector3d::kXAxis, AcGePoint3d(10, 20, 0), &placed, nullptr, c.count,
                  TRV_CNBEnums::kPosType, 0.0, vectors, nullptr, 0);
    // The word stands after the type text (0.6 wide a letter); the lap line a text height
    // under the size anchor (4.9, 19.5), the sheet's width apart from its row's next one.
    const double typeWidth = 0.6 * std::string(c.type).size();
    std::vector<Text> expected = {{"M3", {7.1, 21, 0}, 2},
                                  {c.type, {10.5, 21.5, 0}, 1},
                                  {"across", {12.7 + typeWidth, 21.5, 0}, 1}};
    if (c.lap != nullptr) expected.push_back({c.lap, {4.9, 18.5, 0}, 1});
    expectTexts(draw, expected);
    EXPECT_EQ(vectors.getNeeded(4), c.lap != nullptr ? 1 : 0);
  }
}

// An MPOS block whose field reads to the left turns its type line round: it ends at the
// mirrored anchor, left of the label. The middle point is the insert point.
TEST_F(MeshBlock, AFlippedMposBlockPutsTheTypeLeftOfTheLabel) {
  TRV_CMeshPlaced& placed = laidMesh();
  m_style.getMSText(30).m_Height = 2.0;
  m_field.setMeshView(static_cast<TRV_CNBEnums::MeshView>(TRV_CNBEnums::kMPOS));
  m_field.setAngle(GL_PI);
  TRV_CTextBlockVecs vectors;
  HostRecordingWorldDraw draw;
  drawMeshBlock(&draw, AcGeVector3d::kXAxis, AcGePoint3d(10, 20, 0), &placed, nullptr, 2.0,
                TRV_CNBEnums::kPosType, 0.0, vectors, nullptr, 0);
  // type anchor middle - (S.x/2 + 2G, 0) = (7.8, 20), text 6.6 wide ends there
  expectTexts(draw, {{"M3", {8.8, 19, 0}, 2}, {" 2 Q188A X1", {1.2, 19.5, 0}, 1}});
}

// Each MPOS arrow runs from the frame round the block to its end, under a selection marker
// of its own. The frame spans x 8.3 to 11.7 round the insert point (10, 20).
TEST_F(MeshBlock, MposArrowsRunFromTheFrameToTheirEnds) {
  TRV_CMeshPlaced& placed = laidMesh();
  m_style.getMSText(30).m_Height = 2.0;
  m_field.setMeshView(static_cast<TRV_CNBEnums::MeshView>(TRV_CNBEnums::kMPOS));
  m_field.setPtInsert(AcGePoint3d(10, 20, 0));
  m_field.getArrows4MPOSNc().push_back({5.0, 0.0});
  m_field.getArrows4MPOSNc().push_back({4.0, GL_PI / 2});
  m_field.getArrows4MPOSNc().push_back({0.5, 0.0});  // ends inside the frame: no arrow
  TRV_CTextBlockVecs vectors;
  HostRecordingWorldDraw draw;
  drawMeshBlock(&draw, AcGeVector3d::kXAxis, AcGePoint3d(10, 20, 0), &placed, nullptr, 1.0,
                TRV_CNBEnums::kOnlyPos, 0.0, vectors, nullptr, 0);
  std::vector<const HostDrawRecord*> arrows;
  for (const HostDrawRecord& record : draw.records())
    if (record.kind == HostDrawPrimitive::kPolyline && record.traits.selectionMarker >= 2) arrows.push_back(&record);
  ASSERT_EQ(arrows.size(), 2u);
  EXPECT_TRUE(arrows[0]->points[0].isEqualTo(AcGePoint3d(11.7, 20, 0)));
  EXPECT_TRUE(arrows[0]->points[1].isEqualTo(AcGePoint3d(15, 20, 0)));
  EXPECT_EQ(arrows[0]->traits.selectionMarker, 2);
  EXPECT_TRUE(arrows[1]->points[0].isEqualTo(AcGePoint3d(10, 21.5, 0)));
  EXPECT_TRUE(arrows[1]->points[1].isEqualTo(AcGePoint3d(10, 24, 0)));
  EXPECT_EQ(arrows[1]->traits.selectionMarker, 3);
  EXPECT_EQ(draw.traits().values.selectionMarker, 1);
}

// A field drawn as single bars labels its sheets as being worked on: no position, no frame,
// the type and size lines only.
TEST_F(MeshBlock, AFieldWithADrawingMeshShowsOnlyTypeAndSizeLines) {
  TRV_CMeshPlaced& placed = laidMesh();
  m_field.setDrawingMesh(new TRV_CDrawingMesh());
  TRV_CTextBlockVecs vectors;
  HostRecordingWorldDraw draw;
  drawMeshBlock(&draw, AcGeVector3d::kXAxis, AcGePoint3d(10, 20, 0), &placed, nullptr, 2.0,
                TRV_CNBEnums::kPosType, 0.0, vectors, nullptr, 0);
  const std::vector<Text> drawn = texts(draw);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].text, std::string(trvLoadString(13526, "Zeichnungsmatte")));
  EXPECT_EQ(drawn[1].text, std::string(trvLoadString(13525, "in Bearbeitung")));
  for (const HostDrawRecord& record : draw.records()) EXPECT_NE(record.kind, HostDrawPrimitive::kPolyline);
  EXPECT_EQ(needed(vectors), (std::vector<int>{1, 1, 0, 0, 0, 0}));
}

// A stirrup bar mark "7" shown as a mesh: view 4 records, the stirrup ending after the type,
// the bar mark's text and the bend note under the block. Tw = 1.2, Th = h = 2, so
// S = (2, 2), G = 0.5 and the middle point is (0, 0) + (-1.5, 2).
TEST_F(MeshBlock, AStirrupBarMarkDrawsTypeTextAndBend) {
  const AcDbObjectId styleId = stirrupStyle("bent");
  TRV_CBarMark* mark = stirrupMark();
  mark->setSMText("links");
  const AcDbObjectId markId = testsupport::appendEntityId(m_db->modelSpaceId(), mark);
  auto* view = new TRV_CRcBMView(TRV_CViewObject::kOrig_BM);
  view->setBarMarkId(markId);
  view->setStyleId(styleId);
  const AcDbObjectId viewId = testsupport::appendEntityId(m_db->modelSpaceId(), view);
  AcDbObject* opened = nullptr;  // drawn while open, as the host draws it
  ASSERT_EQ(acdbOpenObject(opened, viewId, AcDb::kForRead), Acad::eOk);

  TRV_CTextBlockVecs vectors;
  vectors.setVector(5, AcGeVector3d(0, -1, 0));
  HostRecordingWorldDraw draw;
  drawMeshBlock(&draw, AcGeVector3d::kXAxis, AcGePoint3d::kOrigin, nullptr, view, 3.0, TRV_CNBEnums::kPosType,
                0.0, vectors, nullptr, 0);
  expectTexts(draw, {
                        {"7", {-2.1, 1, 0}, 2},
                        // view 4 shows any positive count; anchor middle + (S.x/2 + 2G, 0)
                        {" 3 S12BT", {0.5, 1.5, 0}, 1},
                        // from (type x - G/2, size y - 3G) = (0.25, -2): (-W/2, -H), then moved
                        {"bent", {-0.95, -4, 0}, 1},
                        // anchor middle + (-S.x/2 - 5G, 0), ends there
                        {"links", {-8, 1.5, 0}, 1},
                    });
  opened->close();
  expectFrame(draw, {-3, 0.5, 0}, {0, 3.5, 0});
  EXPECT_EQ(needed(vectors), (std::vector<int>{1, 0, 1, 0, 0, 1}));
}

// A stirrup view drawn by the host shows its label as the mesh block, at its insert point
// moved by the block vector of the viewport.
TEST_F(MeshBlock, AStirrupViewDrawsTheMeshBlockAsItsLabel) {
  const AcDbObjectId styleId = stirrupStyle(nullptr);
  TRV_CBarMark* mark = stirrupMark();
  testsupport::appendEntityId(m_db->modelSpaceId(), mark);
  auto* view = new TRV_CRcBMView(nullptr, TRV_CViewObject::kOrig_BM, AcGePoint3d(4, 5, 0), 0.0,
                                 AcGeVector3d(1, 1, 0), 0);
  view->setStyleId(styleId);
  view->setSMMBView(TRV_CNBEnums::kPosTypeSize);
  testsupport::appendEntityId(m_db->modelSpaceId(), view);
  mark->addViewDBX(view);
  view->nextWdOnlyTextBlock();
  HostRecordingViewportDraw draw;
  view->viewportDraw(&draw);
  bool label = false, type = false;
  for (const HostDrawRecord& record : draw.records()) {
    if (record.kind != HostDrawPrimitive::kText) continue;
    label = label || record.text == "7";
    type = type || record.text.find("S12BT") != std::string::npos;
    // The stirrup's length is not set: its size shows no float maximum.
    EXPECT_EQ(record.text.find("340282"), std::string::npos) << record.text;
  }
  EXPECT_TRUE(label);
  EXPECT_TRUE(type);
}

}  // namespace
