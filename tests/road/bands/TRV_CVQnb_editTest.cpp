// The cross-slope band's explode into plain entities on the copy layer, and its answers to
// the host: moving and turning by its start point, no grips, the companion told of erasing and
// listing, no copies, and extents from its drawn lines.
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDbExtents.h"
#include "AcDbIdMapping.h"
#include "AcDbLine.h"
#include "AcDbText.h"
#include "BandFixture.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "ScopedInstall.h"
#include "TRV_CVQnb.h"
#include "TRV_CVQnb2ARX.h"

namespace {

// A companion that notes what the band tells it.
class RecordingBandCompanion : public TRV_CVQnb2ARX {
 public:
  using TRV_CVQnb2ARX::list;
  void list(const TRV_CVQnb* band) const override { listed.push_back(band); }
  Acad::ErrorStatus notifySubErase(TRV_CVQnb* band, int erasing) override {
    erased.push_back({band, erasing});
    return Acad::eInvalidInput;  // not looked at
  }
  mutable std::vector<const TRV_CVQnb*> listed;
  std::vector<std::pair<TRV_CVQnb*, int>> erased;
};

class BandEdit : public BandFixture {
 protected:
  void fillExample(TRV_CVQnb& band) {
    band.setTextSize(3.5);
    addPoints(band.getPointMapLeft(), {{0.0, 2.5}, {0.1, -2.5}});
    addPoints(band.getPointMapRight(), {{0.0, -2.0}, {0.1, -2.0}});
  }
  // The exploded entities, owned by the test.
  static std::vector<std::unique_ptr<AcDbEntity>> exploded(const TRV_CVQnb& band) {
    AcDbVoidPtrArray set;
    EXPECT_EQ(band.explode(set), Acad::eOk);
    std::vector<std::unique_ptr<AcDbEntity>> entities;
    for (int i = 0; i < set.length(); ++i) entities.emplace_back(static_cast<AcDbEntity*>(set[i]));
    return entities;
  }
  static std::vector<AcGePoint3d> vertices(const AcDbEntity& entity) {
    std::vector<AcGePoint3d> points;
    const auto* polyline = AcDb2dPolyline::cast(&entity);
    for (unsigned i = 0; polyline != nullptr && i < polyline->numVerts(); ++i) {
      AcGePoint3d point;
      double bulge = 0.0;
      polyline->getVertexAt(i, point, bulge);
      points.push_back(point);
    }
    return points;
  }
  static std::string textOf(const AcDbEntity& entity) {
    char* copy = AcDbText::cast(&entity)->textString();
    const std::string text = copy;
    acad_free(copy);
    return text;
  }
  static std::vector<HostDrawRecord> drawnLines(TRV_CVQnb& band) {
    HostRecordingWorldDraw world;
    band.worldDraw(&world);
    std::vector<HostDrawRecord> lines;
    for (const HostDrawRecord& record : world.records())
      if (record.kind == HostDrawPrimitive::kPolyline) lines.push_back(record);
    return lines;
  }
};

// The layout of the display as polylines, texts and lines, in its order, on the copy layer,
// which the explode makes when the drawing lacks it.
TEST_F(BandEdit, ExplodeGivesPlainEntitiesOnTheCopyLayer) {
  TRV_CVQnb band;
  fillExample(band);
  const auto entities = exploded(band);
  // P: 2D polyline, T: text, L: line.
  const std::string expected = "PPP" "TTTTTT" "PPPPP" "L" "TTTT" "TLTL";
  std::string kinds;
  for (const auto& entity : entities) {
    kinds += AcDb2dPolyline::cast(entity.get()) ? 'P' : AcDbText::cast(entity.get()) ? 'T'
             : AcDbLine::cast(entity.get())     ? 'L' : '?';
    const std::unique_ptr<char, decltype(&acad_free)> layer(entity->layer(), &acad_free);
    EXPECT_STREQ(layer.get(), TRV_CVQnb::kExplodeLayer);
  }
  ASSERT_EQ(kinds, expected);
  EXPECT_EQ(vertices(*entities[0]), (std::vector<AcGePoint3d>{AcGePoint3d(0, 2.5, 0), AcGePoint3d(100, -2.5, 0)}));
  EXPECT_EQ(vertices(*entities[2]), (std::vector<AcGePoint3d>{AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)}));
  const auto* station = AcDbText::cast(entities[3].get());
  EXPECT_EQ(textOf(*station), "0+0.00");
  EXPECT_NEAR(station->rotation(), 3.0 * std::numbers::pi / 2.0, 1e-12);
  EXPECT_NEAR(station->height(), 0.35, 1e-12);
  EXPECT_NEAR(station->position().y, -2.5 - 0.35, 1e-9);
  const auto* left = AcDbText::cast(entities[19].get());
  EXPECT_EQ(textOf(*left), "links");
  EXPECT_NEAR(left->rotation(), 0.0, 1e-12);
}

// Explode keeps every point of a side.
// Read from either file and exploded before any display, a band draws its texts at the size
// it keeps.
TEST_F(BandEdit, ABandExplodedRightAfterReadingHasTextsOfItsSize) {
  auto* band = new TRV_CVQnb();
  fillExample(*band);
  expectTextsOfTheirSizeAfterReading(band, 12);
}

TEST_F(BandEdit, ExplodeKeepsEveryPointOfALongSide) {
  TRV_CVQnb band;
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < 150; ++i) points.emplace_back(i * 0.01, 0.5);
  addPoints(band.getPointMapRight(), points);
  const auto entities = exploded(band);
  ASSERT_EQ(entities.size(), 2u);  // without left points: the right line and the zero line
  EXPECT_EQ(vertices(*entities[0]).size(), 150u);
}

TEST_F(BandEdit, TransformingMovesTheStartPointAndTheDiagramStaysLevel) {
  TRV_CVQnb band;
  fillExample(band);
  band.setStartPoint(AcGePoint3d(10, 0, 0));
  AcGeMatrix3d move;
  move.setToTranslation(AcGeVector3d(5, 5, 0));
  ASSERT_EQ(band.transformBy(move), Acad::eOk);
  EXPECT_TRUE(band.getStartPoint().isEqualTo(AcGePoint3d(15, 5, 0)));
  band.setStartPoint(AcGePoint3d(10, 0, 0));
  AcGeMatrix3d turn;
  turn.setToRotation(std::numbers::pi / 2.0, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
  ASSERT_EQ(band.transformBy(turn), Acad::eOk);
  EXPECT_NEAR(band.getStartPoint().distanceTo(AcGePoint3d(0, 10, 0)), 0.0, 1e-9);
  const std::vector<HostDrawRecord> lines = drawnLines(band);
  ASSERT_FALSE(lines.empty());
  EXPECT_NEAR(lines[0].points[0].distanceTo(AcGePoint3d(0, 12.5, 0)), 0.0, 1e-9);
  EXPECT_NEAR(lines[0].points[1].distanceTo(AcGePoint3d(100, 7.5, 0)), 0.0, 1e-9);
}

TEST_F(BandEdit, ABandHasNoGripsAndCannotBeCopied) {
  TRV_CVQnb band;
  fillExample(band);
  AcGePoint3dArray grips;
  AcDbIntArray modes, ids;
  EXPECT_EQ(band.getGripPoints(grips, modes, ids), Acad::eOk);
  EXPECT_EQ(grips.length(), 0);
  AcDbIntArray indices;
  indices.append(0);
  EXPECT_EQ(band.moveGripPointsAt(indices, AcGeVector3d(1, 1, 0)), Acad::eOk);
  EXPECT_TRUE(band.getStartPoint().isEqualTo(AcGePoint3d::kOrigin));
  AcDbIdMapping mapping;
  AcDbObject* clone = &band;
  EXPECT_EQ(band.deepClone(nullptr, clone, mapping), Acad::eOk);
  EXPECT_EQ(clone, nullptr);
}

TEST_F(BandEdit, TheCompanionHearsOfErasingAndListing) {
  RecordingBandCompanion companion;
  auto* band = testsupport::appendEntity(m_db->modelSpaceId(), new TRV_CVQnb());
  const AcDbObjectId id = band->objectId();
  {
    companion::ScopedInstall<TRV_CVQnb2ARX> installed(&companion, &TRV_CVQnb::getProtExt, &TRV_CVQnb::setProtExt);
    TRV_CVQnb* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
    open->list();
    EXPECT_EQ(open->erase(), Acad::eOk);
    open->close();
    ASSERT_EQ(companion.erased.size(), 1u);
    EXPECT_EQ(companion.erased[0].first, open);
    EXPECT_EQ(companion.erased[0].second, 1);
    EXPECT_EQ(companion.listed, (std::vector<const TRV_CVQnb*>{open}));
  }
  // Without the companion the band still erases itself.
  TRV_CVQnb* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite, true), Acad::eOk);
  EXPECT_EQ(open->erase(false), Acad::eOk);
  open->close();
  EXPECT_EQ(companion.erased.size(), 1u);
}

TEST_F(BandEdit, ExtentsComeFromTheDrawnLines) {
  auto* band = testsupport::appendEntity(m_db->modelSpaceId(), new TRV_CVQnb());
  const AcDbObjectId id = band->objectId();
  TRV_CVQnb* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
  fillExample(*open);
  open->close();
  ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForRead), Acad::eOk);
  AcDbExtents extents;
  EXPECT_EQ(open->getGeomExtents(extents), Acad::eOk);
  open->close();
  EXPECT_LE(extents.minPoint().x, 0.0);
  EXPECT_GE(extents.maxPoint().x, 100.0);
  EXPECT_GE(extents.maxPoint().y, 2.5);
  // The table lies under the lowest point.
  EXPECT_LT(extents.minPoint().y, -2.5);
}

}  // namespace
