// The gradient's editing and queries: explode into plain entities on T__GRAD_COPY, moving with
// the start point, the clone flag of a deep copy, erasing, grips and listing with and without
// the companion, and the extents its display gives.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDbCircle.h"
#include "AcDbExtents.h"
#include "AcDbIdMapping.h"
#include "AcDbSymbolTable.h"
#include "AcDbText.h"
#include "AcGeMatrix3d.h"
#include "DrawingEntities.h"
#include "GradFixture.h"
#include "HostRecordingDraw.h"
#include "TRV_CVGrad2ARX.h"

namespace {

// Counts what the gradient asks of the companion and answers one grip.
class RecordingCompanion : public TRV_CVGrad2ARX {
 public:
  using TRV_CVGrad2ARX::getGripPoints;
  using TRV_CVGrad2ARX::list;
  using TRV_CVGrad2ARX::moveGripPointsAt;
  Acad::ErrorStatus getGripPoints(const TRV_CVGrad*, AcGePoint3dArray& points, AcDbIntArray&,
                                  AcDbIntArray&) const override {
    points.append(AcGePoint3d(1, 2, 3));
    return Acad::eInvalidInput;
  }
  Acad::ErrorStatus moveGripPointsAt(TRV_CVGrad*, const AcDbIntArray&, const AcGeVector3d&) const override {
    ++moves;
    return Acad::eOk;
  }
  void list(const TRV_CVGrad*) const override { ++lists; }
  void notifyDeepClone() override { ++clones; }
  Acad::ErrorStatus notifySubErase(TRV_CVGrad*, int erasing) override {
    erases.push_back(erasing);
    return Acad::eInvalidInput;
  }
  mutable int moves = 0, lists = 0;
  int clones = 0;
  std::vector<int> erases;
};

// The entities of an explode by kind, freed at the end.
struct Exploded {
  ~Exploded() {
    for (void* entity : all) delete static_cast<AcDbEntity*>(entity);
  }
  template <class T>
  std::vector<T*> of() const {
    std::vector<T*> found;
    for (void* entity : all)
      if (T* typed = T::cast(static_cast<AcDbEntity*>(entity))) found.push_back(typed);
    return found;
  }
  AcDbVoidPtrArray all;
};

class GradEdit : public GradFixture {
 protected:
  AcDbObjectId addGradient() {
    auto* grad = new TRV_CVGrad();
    twoCurves(*grad);
    return testsupport::appendEntityId(m_db->modelSpaceId(), grad);
  }

  // Deep-clones the gradient into the model space; calls check with the original and the
  // copy while both are open.
  void cloneInModel(AcDbObjectId id, const std::function<void(TRV_CVGrad&, TRV_CVGrad&)>& check) {
    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, m_db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    TRV_CVGrad* original = nullptr;
    ASSERT_EQ(acdbOpenObject(original, id, AcDb::kForRead), Acad::eOk);
    AcDbIdMapping idMap;
    AcDbObject* clone = nullptr;
    EXPECT_EQ(original->deepClone(model, clone, idMap), Acad::eOk);
    auto* copy = TRV_CVGrad::cast(clone);
    ASSERT_NE(copy, nullptr);
    check(*original, *copy);
    copy->close();
    original->close();
    model->close();
  }

  // Erases the gradient through the host.
  void erase(AcDbObjectId id) {
    TRV_CVGrad* grad = nullptr;
    ASSERT_EQ(acdbOpenObject(grad, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(grad->erase(), Acad::eOk);
    EXPECT_TRUE(grad->isErased());
    grad->close();
  }
};

TEST_F(GradEdit, ExplodeLeavesTheProfileAsPlainEntitiesOnItsLayer) {
  TRV_CVGrad grad;
  twoCurves(grad);
  Exploded exploded;
  ASSERT_EQ(grad.explode(exploded.all), Acad::eOk);
  AcDbObjectId layer;
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(m_db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(layers->getAt("T__GRAD_COPY", layer), Acad::eOk);
  layers->close();
  for (void* entity : exploded.all) EXPECT_EQ(static_cast<AcDbEntity*>(entity)->layerId(), layer);

  // One gradient line, two slope lines and two ticks, four lines of the axis block.
  const auto polylines = exploded.of<AcDb2dPolyline>();
  ASSERT_EQ(polylines.size(), 9u);
  const AcDb2dPolyline* profile = nullptr;
  for (const AcDb2dPolyline* p : polylines)
    if (p->numVerts() == 6) profile = p;
  ASSERT_NE(profile, nullptr);
  // Start, the crest from 0.2 to 0.4 km, the sag from 0.5 to 0.7 km, the end; no tangents.
  const struct {
    AcGePoint3d point;
    int bulgeSign;
  } vertices[] = {{{0, 0, 0}, 0}, {{200, 4, 0}, -1}, {{400, 4, 0}, 0},
                  {{500, 2, 0}, 1}, {{700, 2, 0}, 0}, {{900, 6, 0}, 0}};
  for (unsigned i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    AcGePoint3d point;
    double bulge = 0.0;
    ASSERT_EQ(profile->getVertexAt(i, point, bulge), Acad::eOk);
    EXPECT_TRUE(point.isEqualTo(vertices[i].point));
    EXPECT_EQ((bulge > 0) - (bulge < 0), vertices[i].bulgeSign);
  }
  // The bulge of the arc of 5000 m over the 200-unit chord.
  AcGePoint3d point;
  double bulge = 0.0;
  profile->getVertexAt(1, point, bulge);
  EXPECT_NEAR(bulge, -std::tan(std::asin(200.0 / 2.0 / 5000.0) / 2.0), 1e-12);

  EXPECT_EQ(exploded.of<AcDbCircle>().size(), 2u);
  // Two text blocks of three lines, two grades per symbol, 8 stations with their heights, the
  // largest and smallest height and the name.
  const auto texts = exploded.of<AcDbText>();
  EXPECT_EQ(texts.size(), 6u + 4u + 16u + 3u);
  int downwards = 0;
  for (const AcDbText* text : texts)
    if (std::fabs(text->rotation() - 3.0 * M_PI / 2.0) < 1e-12) ++downwards;
  EXPECT_EQ(downwards, 16);
}

// Explode's axis block has no marks to leave room for: w1 = "107.00" + 1 = 4.6 and w2 =
// "0+20.00" + 1 = 5.2 (texts 1.0 high, characters 0.6 wide); the heights stand w2 + 1 under
// the base line, 3 below the start (base height 100 under 103, rising 4 over 20 units).
TEST_F(GradEdit, TheExplodedAxisBlockStandsOnItsBaseLine) {
  TRV_CVGrad grad;
  grad.setTextSize(10.0);
  grad.setGradName("Achse 1");
  fill(grad, {{0.0, 103.0}, {0.02, 107.0}});
  Exploded exploded;
  ASSERT_EQ(grad.explode(exploded.all), Acad::eOk);
  const struct {
    std::string text;
    double x, y;
  } expected[] = {{"0+0.00", 0, -3},    {"103.00", 0, -9.2}, {"0+20.00", 20, -3},     {"107.00", 20, -9.2},
                  {"107.00", -4.6, 4}, {"103.00", -4.6, 0}, {"Achse 1", -4.6, -2}};
  const auto texts = exploded.of<AcDbText>();
  ASSERT_EQ(texts.size(), std::size(expected));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(texts[i]->textStringConst(), expected[i].text);
    EXPECT_TRUE(texts[i]->position().isEqualTo(AcGePoint3d(expected[i].x, expected[i].y, 0)));
  }
}

// Read from either file and exploded before any display, a gradient draws its texts at the
// size it keeps.
TEST_F(GradEdit, AGradientExplodedRightAfterReadingHasTextsOfItsSize) {
  auto* grad = new TRV_CVGrad();
  twoCurves(*grad);
  expectTextsOfTheirSizeAfterReading(grad, 29);
}

TEST_F(GradEdit, AnEmptyGradientExplodesIntoNothing) {
  TRV_CVGrad empty;
  Exploded exploded;
  EXPECT_EQ(empty.explode(exploded.all), Acad::eOk);
  EXPECT_EQ(exploded.all.length(), 0);
}

TEST_F(GradEdit, MovingMovesTheWholeDrawingWithTheStartPoint) {
  TRV_CVGrad grad;
  twoCurves(grad);
  grad.setNmRelation(3.0);
  HostRecordingWorldDraw before;
  grad.worldDraw(&before);
  AcGeMatrix3d shift;
  shift.setToTranslation(AcGeVector3d(10, 20, 0));
  ASSERT_EQ(grad.transformBy(shift), Acad::eOk);
  EXPECT_TRUE(grad.getStartPoint().isEqualTo(AcGePoint3d(10, 20, 0)));
  EXPECT_EQ(grad.getNmRelation(), 1.0);
  HostRecordingWorldDraw after;
  grad.worldDraw(&after);
  ASSERT_EQ(before.records().size(), after.records().size());
  for (std::size_t i = 0; i < before.records().size(); ++i)
    for (std::size_t k = 0; k < before.records()[i].points.size(); ++k)
      EXPECT_TRUE((before.records()[i].points[k] + AcGeVector3d(10, 20, 0)).isEqualTo(after.records()[i].points[k]));
}

TEST_F(GradEdit, WithoutTheCompanionThereAreNoGripsAndErasingAndCloningStillWork) {
  TRV_CVGrad grad;
  AcGePoint3dArray grips;
  AcDbIntArray modes, ids;
  EXPECT_EQ(grad.getGripPoints(grips, modes, ids), Acad::eOk);
  EXPECT_EQ(grips.length(), 0);
  EXPECT_EQ(grad.moveGripPointsAt(AcDbIntArray(), AcGeVector3d(1, 0, 0)), Acad::eOk);

  const AcDbObjectId id = addGradient();
  cloneInModel(id, [](TRV_CVGrad& original, TRV_CVGrad& copy) {
    EXPECT_EQ(copy.getBClone(), 1);
    EXPECT_EQ(original.getBClone(), 0);
    EXPECT_EQ(copy.getPointMap().size(), 4u);
  });
  erase(id);
}

TEST_F(GradEdit, TheCompanionAnswersGripsAndListingAndHearsOfClonesAndErasing) {
  RecordingCompanion companion;
  TRV_CVGrad::setProtExt(&companion);
  TRV_CVGrad grad;
  AcGePoint3dArray grips;
  AcDbIntArray modes, ids;
  EXPECT_EQ(grad.getGripPoints(grips, modes, ids), Acad::eInvalidInput);
  EXPECT_EQ(grips.length(), 1);
  grad.moveGripPointsAt(AcDbIntArray(), AcGeVector3d(1, 0, 0));
  grad.list();
  EXPECT_EQ(companion.moves, 1);
  EXPECT_EQ(companion.lists, 1);

  const AcDbObjectId id = addGradient();
  cloneInModel(id, [](TRV_CVGrad&, TRV_CVGrad&) {});
  EXPECT_EQ(companion.clones, 1);
  // The companion's answer is not looked at.
  erase(id);
  EXPECT_EQ(companion.erases, std::vector<int>{1});
}

TEST_F(GradEdit, ExtentsAndSnapsComeFromTheDisplay) {
  const AcDbObjectId id = addGradient();
  TRV_CVGrad* grad = nullptr;
  ASSERT_EQ(acdbOpenObject(grad, id, AcDb::kForRead), Acad::eOk);
  AcDbExtents extents;
  EXPECT_EQ(grad->getGeomExtents(extents), Acad::eOk);
  // The profile runs 900 units; the table hangs below it.
  EXPECT_LE(extents.minPoint().x, 0.0);
  EXPECT_GE(extents.maxPoint().x, 900.0);
  EXPECT_LT(extents.minPoint().y, 0.0);
  AcGePoint3dArray snaps;
  AcDbIntArray geomIds;
  EXPECT_EQ(grad->getOsnapPoints(AcDb::kOsModeEnd, 2, AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0), AcGeMatrix3d(),
                                 snaps, geomIds),
            Acad::eOk);
  bool atStart = false;
  for (int i = 0; i < snaps.length(); ++i) atStart = atStart || snaps[i].isEqualTo(AcGePoint3d(0, 0, 0));
  EXPECT_TRUE(atStart);
  grad->close();
}

}  // namespace
