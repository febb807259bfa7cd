// The mesh field displayed: the reduced form while it is dragged, when excess parts get a
// line of their own, which pieces of an edge are drawn, the MPOS arrows it drops, and the
// fields that erase themselves when displayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "RecordingReinforcement.h"
#include "MeshStyleDrawing.h"
#include "TRV_CMeshPlaced.h"
#include "trv_meshstyles.h"

namespace {

class MeshFieldDisplay : public MeshStyleDrawing {
 protected:
  void SetUp() override {
    MeshStyleDrawing::SetUp();
    m_field.setSize(4.0, 3.0);
    m_field.resize(1);
    const double length = 3.0, width = 4.0;
    m_field[0][0]->initGeoPL(nullptr, &length, &width);
  }
  static size_t polylines(const HostRecordingWorldDraw& draw, size_t count) {
    size_t found = 0;
    for (const HostDrawRecord& r : draw.records())
      if (r.kind == HostDrawPrimitive::kPolyline && r.points.size() == count) ++found;
    return found;
  }
  // A polygonal field: the square 0..10 with the square hole 4..6.
  void polygon() {
    m_field.setRectangular(0);
    const AcGePoint2d corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (unsigned i = 0; i < 4; ++i) m_field.addVertexAt(i, corners[i]);
    m_field.setClosed(Adesk::kTrue);
    auto* hole = new AcDbPolyline();
    const AcGePoint2d inner[4] = {{4, 4}, {6, 4}, {6, 6}, {4, 6}};
    for (unsigned i = 0; i < 4; ++i) hole->addVertexAt(i, inner[i]);
    hole->setClosed(Adesk::kTrue);
    m_field.getPolyMeshDataNc().addHole(hole);
    // The excess line looks different, so that excess parts are drawn separately.
    TRV_CStyleLine excess = m_style.getMSLine(6);
    excess.m_Color = static_cast<Adesk::Int16>(m_style.getMSLine(0).m_Color + 1);
    m_style.setMSLine(6, excess);
  }
};

TEST_F(MeshFieldDisplay, DraggingShowsTheReducedFormExceptForAnMposField) {
  struct Case {
    const char* name;
    int view;
    int stirrup;
    double bothSides;
    size_t rectangles, lines;
  };
  const std::vector<Case> cases = {
      {"plan", 0, 0, 0.0, 1, 0},
      {"side view, one face", 2, 0, 0.0, 0, 1},
      {"side view, both faces", 2, 0, 0.2, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_field.setMeshView(static_cast<TRV_CNBEnums::MeshView>(c.view));
    m_field.setIsAStirrup(c.stirrup);
    m_field.setDistBothSides(c.bothSides);
    HostRecordingWorldDraw draw;
    draw.settings.dragging = true;
    m_field.commonDraw(&draw);
    EXPECT_EQ(polylines(draw, 5), c.rectangles);
    EXPECT_EQ(polylines(draw, 2), c.lines);
    EXPECT_TRUE(std::all_of(draw.records().begin(), draw.records().end(),
                            [](const HostDrawRecord& r) { return r.kind == HostDrawPrimitive::kPolyline; }));
  }
  // An MPOS field that is no stirrup field draws its label even while dragged.
  m_field.setMeshView(TRV_CNBEnums::kMPOS);
  m_field.setIsAStirrup(0);
  HostRecordingWorldDraw draw;
  draw.settings.dragging = true;
  m_field.commonDraw(&draw);
  EXPECT_TRUE(std::any_of(draw.records().begin(), draw.records().end(),
                          [](const HostDrawRecord& r) { return r.kind == HostDrawPrimitive::kText; }));
}

TEST_F(MeshFieldDisplay, ExcessPartsGetTheirOwnLineOnlyWhereItLooksDifferent) {
  polygon();
  HostRecordingWorldDraw draw;
  m_field.getPolyMeshDataNc().setDrawExcess(0);
  EXPECT_EQ(m_field.calcExcessSeparatly(&draw), 1);
  m_field.getPolyMeshDataNc().setDrawExcess(1);
  TRV_CStyleLine line = m_style.getMSLine(0);
  line.m_Length = 7.0;  // the scale is not compared
  m_style.setMSLine(6, line);
  EXPECT_EQ(m_field.calcExcessSeparatly(&draw), 0);
  line.m_Color = 1;
  m_style.setMSLine(6, line);
  EXPECT_EQ(m_field.calcExcessSeparatly(&draw), 1);
  draw.settings.dragging = true;
  EXPECT_EQ(m_field.calcExcessSeparatly(&draw), 0);
  m_field.setRectangular(1);
  draw.settings.dragging = false;
  EXPECT_EQ(m_field.calcExcessSeparatly(&draw), 0);
}

// The drawing's styles come back closed from their lookup, and the excess test runs before the
// field draws: it reads the style open, whether the field holds it already or not yet.
TEST_F(MeshFieldDisplay, ExcessPartsCompareTheLinesOfAStyleOfTheDrawing) {
  polygon();
  init_MeshStyle(m_db);
  TRV_CMeshStyle* shared = get_MeshStyleObj(GetDefaultName(), m_db);
  ASSERT_NE(shared, nullptr);
  TRV_CMeshStyle* style = nullptr;
  ASSERT_EQ(acdbOpenObject(style, shared->objectId(), AcDb::kForWrite), Acad::eOk);
  TRV_CStyleLine excess = style->getMSLine(6);
  excess.m_Color = static_cast<Adesk::Int16>(style->getMSLine(0).m_Color + 1);
  style->setMSLine(6, excess);
  style->close();
  HostRecordingWorldDraw draw;
  m_field.setMeshStyle(shared);
  EXPECT_EQ(m_field.calcExcessSeparatly(&draw), 1);
  EXPECT_EQ(m_field.calcExcessSeparatly(&draw), 1);
  EXPECT_FALSE(shared->isReadEnabled());
}

TEST_F(MeshFieldDisplay, AnEdgeIsCutIntoPiecesWhereItCrossesTheOutlineAndTheHoles) {
  polygon();
  struct Case {
    const char* name;
    AcGePoint3d from, to;
    int drawExcess;
    size_t pieces;
  };
  const std::vector<Case> cases = {
      {"across the hole", {1, 5, 0}, {9, 5, 0}, 1, 3},
      {"out of the field, excess drawn", {5, 2, 0}, {15, 2, 0}, 1, 2},
      {"out of the field, excess not drawn", {5, 2, 0}, {15, 2, 0}, 0, 1},
      {"touching the outline at its ends", {0, 2, 0}, {10, 2, 0}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_field.getPolyMeshDataNc().setDrawExcess(c.drawExcess);
    ASSERT_EQ(m_field.calcExcessSeparatly(nullptr), 1);
    HostRecordingWorldDraw draw;
    const AcGePoint3d edge[2] = {c.from, c.to};
    m_field.drawExcessParts(&draw, 1, edge, 0);
    EXPECT_EQ(polylines(draw, 2), c.pieces);
  }
}

TEST_F(MeshFieldDisplay, AnMposArrowWithoutDistanceIsDroppedAtTheNextDisplay) {
  m_field.setMeshView(TRV_CNBEnums::kMPOS);
  m_field.getArrows4MPOSNc() = {{1e-11, 0.0}, {2.0, 0.5}};
  HostRecordingWorldDraw draw;
  m_field.commonDraw(&draw);
  ASSERT_EQ(m_field.getArrows4MPOS().size(), 1u);
  EXPECT_DOUBLE_EQ(m_field.getArrows4MPOS()[0].m_Dist, 2.0);
}

TEST_F(MeshFieldDisplay, AFieldWithoutStyleDrawsNothing) {
  m_field.setMeshStyle(nullptr);
  HostRecordingWorldDraw draw;
  m_field.commonDraw(&draw);
  EXPECT_TRUE(draw.records().empty());
}

// The host draws a field it holds open for read. A field listed for erasing, or one without
// rows, goes at that display when it may be erased (an old stirrup field, or any field with
// the companion); one that refuses raises the box at every display and stays listed.
TEST_F(MeshFieldDisplay, AListedOrRowlessFieldErasesItselfAtItsNextDisplay) {
  struct Case {
    const char* what;
    int view;
    bool listed, rowless, companion, erased;
  };
  const Case cases[] = {
      {"old stirrup field, listed", 4, true, false, false, true},
      {"old stirrup field without rows", 4, false, true, false, true},
      {"plan field, listed, with the companion", 0, true, false, true, true},
      {"plan field, listed, without the companion", 0, true, false, false, false},
      {"plan field without rows, without the companion", 0, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    std::optional<companion::InstalledMeshField> installed;
    if (c.companion) installed.emplace();
    auto* field = new TRV_CAcMeshField();
    field->setMeshView(static_cast<TRV_CNBEnums::MeshView>(c.view));
    if (c.rowless) field->resize(0);
    const AcDbObjectId id = testsupport::appendEntityId(m_db->modelSpaceId(), field);
    if (c.listed) TRV_CAcMeshField::getEraseList()->insert(field);
    for (int display = 1; display <= 2; ++display) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) break;
      HostRecordingViewportDraw perViewport;
      HostRecordingWorldDraw world(&perViewport.recording());
      hostDrawEntity(entity, world, &perViewport);
      EXPECT_EQ(entity->close(), Acad::eOk);
      EXPECT_EQ(field->isErased(), c.erased);
      EXPECT_EQ(boxes(), c.erased ? 0u : static_cast<std::size_t>(display));
      EXPECT_EQ(TRV_CAcMeshField::getStaticEraseList().count(field), c.listed && !c.erased ? 1u : 0u);
    }
    TRV_CAcMeshField::clearEraseList();
  }
}

}  // namespace
