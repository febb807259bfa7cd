// How an elevation mark draws: the symbol block entity by entity, the symbol line, the
// extension line in its three forms, the text above or below the symbol, the plain texts of
// proxy graphics with the raised digits lifted, and marks of a block at each place of it.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "AcDbBlockReference.h"
#include "ElevationFixture.h"
#include "HostRecordingDraw.h"
#include "PlacesDrawn.h"

namespace {

class MarkDrawing : public ElevationFixture {
 protected:
  // The records of one viewport draw of the mark, with the regeneration type given.
  std::vector<HostDrawRecord> drawn(AcDbObjectId id, int regen = kAcGiStandardDisplay) {
    Opened<TRV_CHoehenKote> mark(id, AcDb::kForRead);
    HostRecordingViewportDraw draw;
    draw.setRegenType(regen);
    mark->viewportDraw(&draw);
    return draw.records();
  }
  static std::vector<HostDrawRecord> ofKind(const std::vector<HostDrawRecord>& records,
                                            HostDrawPrimitive kind) {
    std::vector<HostDrawRecord> found;
    for (const HostDrawRecord& r : records)
      if (r.kind == kind) found.push_back(r);
    return found;
  }
  // Two-point lines of non-zero length (the reference point marker has none).
  static std::vector<HostDrawRecord> lines(const std::vector<HostDrawRecord>& records) {
    std::vector<HostDrawRecord> found;
    for (const HostDrawRecord& r : ofKind(records, HostDrawPrimitive::kPolyline))
      if (r.points.size() == 2 && !r.points[0].isEqualTo(r.points[1])) found.push_back(r);
    return found;
  }
};

TEST_F(MarkDrawing, DrawsSymbolLineSymbolAndTextAroundTheReferencePoint) {
  const AcDbObjectId id = addMark(addChain(), AcGePoint3d(2, 3, 0));
  const std::vector<HostDrawRecord> records = drawn(id);
  // The symbol line, 3 h long (h = 0.25) under the symbol; no extension line.
  const std::vector<HostDrawRecord> drawnLines = lines(records);
  ASSERT_EQ(drawnLines.size(), 1u);
  EXPECT_TRUE(drawnLines[0].points[0].isEqualTo(AcGePoint3d(1.625, 3, 0)));
  EXPECT_TRUE(drawnLines[0].points[1].isEqualTo(AcGePoint3d(2.375, 3, 0)));
  // The triangle at h times its size, tip on the symbol base point.
  const std::vector<HostDrawRecord> polygons = ofKind(records, HostDrawPrimitive::kPolygon);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_TRUE(polygons[0].points[0].isEqualTo(AcGePoint3d(2, 3, 0)));
  EXPECT_TRUE(polygons[0].points[1].isEqualTo(AcGePoint3d(1.875, 3.25, 0)));
  const std::vector<HostDrawRecord> texts = ofKind(records, HostDrawPrimitive::kText);
  ASSERT_FALSE(texts.empty());
  // Above the symbol: 2.25 h up.
  EXPECT_GT(texts[0].points[0].y, 3.0);
  Opened<TRV_CHoehenKote> mark(id, AcDb::kForRead);
  EXPECT_TRUE(mark->kneeAtRef().isEqualTo(mark->refPoint()));
  EXPECT_TRUE(mark->kneeAtSymbol().isEqualTo(mark->refPoint()));
}

TEST_F(MarkDrawing, TextGoesBelowTheSymbolOfAMarkOpeningDownwards) {
  const AcDbObjectId id = addMark(addChain(), AcGePoint3d(0, 0, 0));
  {
    Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
    mark->direction(TRV_CHoehenKote::kOben);
  }
  drawn(id);
  Opened<TRV_CHoehenKote> mark(id, AcDb::kForRead);
  EXPECT_LT(mark->textBasePoint().y, 0.0);
}

// The extension line: none straight across, one segment near the height line, a dog-leg
// farther away whose last piece is drawn only when asked, and a third piece from the symbol
// line's end to a knee the user placed.
TEST_F(MarkDrawing, ExtensionLineTakesItsFormFromWhereTheSymbolLies) {
  const struct {
    const char* what;
    AcGePoint3d symbol;
    bool firstSegment;
    bool placedKnee;
    size_t extensionLines;
  } cases[] = {
      {"straight across", {3, 0, 0}, true, false, 0},
      {"near the height line", {0.2, 2, 0}, true, false, 1},
      {"farther away", {3, 2, 0}, true, false, 2},
      {"farther away, last piece hidden", {3, 2, 0}, false, false, 1},
      {"knee placed", {3, 2, 0}, true, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AcDbObjectId id = addMark(addChain(), AcGePoint3d(0, 0, 0), &c.symbol);
    {
      Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
      mark->showFirstExtensionSegment(c.firstSegment);
    }
    if (c.placedKnee) {
      drawn(id);
      Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
      AcDbIntArray knee;
      knee.append(3);  // symbol, text, knee at the reference point, knee at the symbol
      mark->moveGripPointsAt(knee, AcGeVector3d(0, 1, 0));
      EXPECT_TRUE(mark->kneeAtSymbolFixed());
    }
    // One of the lines is the symbol line.
    EXPECT_EQ(lines(drawn(id)).size(), c.extensionLines + 1);
  }
}

// The symbol block is drawn, never inserted: a mark that finds its block for drawing marks it
// referenced, and so does choosing a user block; a missing block marks nothing.
TEST_F(MarkDrawing, TheSymbolBlockIsMarkedReferenced) {
  auto referenced = [](AcDbObjectId block) {
    return static_cast<AcDbSymbolTableRecord*>(block.hostObject())->hostIsReferenced();
  };
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(m_db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
  AcDbObjectId raw;
  EXPECT_EQ(table->getAt("TRV_LevelMark_Raw", raw), Acad::eOk);
  table->close();
  const AcDbObjectId own = addTriangleBlock("OWN");
  // A mark that never chose its kind knows no block until it draws.
  TRV_CHoehenKotenKette* chain = nullptr;
  ASSERT_EQ(acdbOpenObject(chain, addChain(), AcDb::kForRead), Acad::eOk);
  auto* fresh = new TRV_CHoehenKote(chain);
  chain->close();
  fresh->normal(AcGeVector3d::kZAxis);
  fresh->dimStyle(m_style);
  const AcDbObjectId id = testsupport::appendEntityId(m_db->modelSpaceId(), fresh);
  EXPECT_FALSE(referenced(raw));
  const std::size_t before = boxes();
  drawn(id);
  EXPECT_TRUE(referenced(raw));
  {
    Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
    mark->kind(TRV_CHoehenKote::kBenutzerdefiniert);
    mark->userDefinedBlock("MISSING");
  }
  EXPECT_FALSE(referenced(own));
  {
    Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
    mark->userDefinedBlock("OWN");
  }
  EXPECT_TRUE(referenced(own));
  EXPECT_EQ(boxes(), before);
}

// A SOLID of the block is drawn as its outline, corners 0, 1, 3, 2, as the host draws the
// entity: in stored order a quarter square would cross itself.
TEST_F(MarkDrawing, ASolidOfTheBlockDrawsItsOutline) {
  const AcDbObjectId own =
      testsupport::addSymbolTableRecord(m_db->blockTableId(), new AcDbBlockTableRecord(), "QUARTER");
  testsupport::appendEntityId(own, new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0),
                                                 AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)));
  const AcDbObjectId id = addMark(addChain(), AcGePoint3d(0, 0, 0));
  {
    Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
    mark->kind(TRV_CHoehenKote::kBenutzerdefiniert);
    mark->userDefinedBlock("QUARTER");
  }
  const std::vector<HostDrawRecord> polygons = ofKind(drawn(id), HostDrawPrimitive::kPolygon);
  ASSERT_EQ(polygons.size(), 1u);
  // h = 0.25 about the symbol base point.
  const AcGePoint3d outline[4] = {{0, 0, 0}, {0.25, 0, 0}, {0.25, 0.25, 0}, {0, 0.25, 0}};
  ASSERT_EQ(polygons[0].points.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(polygons[0].points[i].isEqualTo(outline[i])) << i;
  // Equal last corners: a triangle of three.
  const AcDbObjectId triangle = addMark(addChain(), AcGePoint3d(5, 0, 0));
  EXPECT_EQ(ofKind(drawn(triangle), HostDrawPrimitive::kPolygon)[0].points.size(), 3u);
}

TEST_F(MarkDrawing, ShadedDisplayShowsNoSymbol) {
  const AcDbObjectId id = addMark(addChain(), AcGePoint3d(0, 0, 0));
  EXPECT_TRUE(ofKind(drawn(id, kAcGiShadedDisplay), HostDrawPrimitive::kPolygon).empty());
  EXPECT_EQ(ofKind(drawn(id), HostDrawPrimitive::kPolygon).size(), 1u);
}

TEST_F(MarkDrawing, ProxyGraphicsSetTheRaisedDigitsSmallerAndLifted) {
  const AcDbObjectId style = addDimStyle("FOUR", 4, 0, ',');
  const AcDbObjectId id = addMark(addChain(), AcGePoint3d(0, 1.2345, 0));
  {
    Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
    mark->dimStyle(style);
  }
  for (const bool fullHeight : {false, true}) {
    SCOPED_TRACE(fullHeight);
    RecordingInfoDialog companion;
    companion.superscript = fullHeight ? 1 : 0;
    const std::vector<HostDrawRecord> texts =
        ofKind(drawn(id, kAcGiSaveWorldDrawForProxy), HostDrawPrimitive::kText);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "+1,23");
    EXPECT_EQ(texts[1].text, "45");
    EXPECT_NEAR(texts[1].height, 0.7 * 0.25, 1e-9);
    EXPECT_NEAR(texts[1].points[0].y - texts[0].points[0].y, (fullHeight ? 1.0 : 0.66) * 0.25, 1e-9);
    EXPECT_EQ(texts[2].text, "");
  }
}

TEST_F(MarkDrawing, WithoutADimensionStyleNoTextIsDrawn) {
  const AcDbObjectId id = addMark(addChain(), AcGePoint3d(0, 0, 0));
  {
    Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
    mark->dimStyle(AcDbObjectId::kNull);
  }
  EXPECT_TRUE(ofKind(drawn(id), HostDrawPrimitive::kText).empty());
}

// Marks of an anonymous block measure their heights where each insert places them (their chain
// with them): the picture shows at each place what the host draws there, a scaled place twice
// the heights.
TEST_F(MarkDrawing, MarksOfABlockShowTheHeightsOfEachPlace) {
  const AcDbObjectId block =
      testsupport::addSymbolTableRecord(m_db->blockTableId(), new AcDbBlockTableRecord(), "*U1");
  const AcDbObjectId chain = addChain(0.0, block);
  addMark(chain, AcGePoint3d(2, 3, 0), nullptr, block);
  addMark(chain, AcGePoint3d(4, -1, 0), nullptr, block);
  struct Place {
    AcGePoint3d at;
    double scale, degrees;
  };
  for (const Place& p : {Place{{0, 0, 0}, 1, 0}, Place{{20, 5, 0}, 2, 0}, Place{{-10, 30, 0}, 1.5, 90}}) {
    auto* insert = new AcDbBlockReference(p.at, block);
    insert->setScaleFactors(AcGeVector3d(p.scale, p.scale, p.scale));
    insert->setRotation(p.degrees * std::numbers::pi / 180.0);
    testsupport::appendEntity(m_db->modelSpaceId(), insert);
  }
  const std::vector<testsupport::Placed> drawn = testsupport::drawnByRenderer(*m_db);
  testsupport::expectSamePlaces(drawn, testsupport::drawnByHost(*m_db));
  // The chain's heights grow one a metre along y in the block, scaled with it at each place.
  std::vector<std::string> texts;
  for (const testsupport::Placed& p : drawn) texts.push_back(p.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"+3,00", "-1,00", "+6,00", "-2,00", "+4,50", "-1,50"}));
}

}  // namespace
