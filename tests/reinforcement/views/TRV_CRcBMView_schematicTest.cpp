// The schematic of a bar-mark view: a table of forms whose legs are compressed (shortest 1,
// longest 4, the rest by the square root of their excess) or left alone, hooks kept out of
// the extremes and put back; and the leg measures of the first incline.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcGeLineSeg3d.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMView.h"
#include "trv_polyline.h"

namespace {

struct Point {
  double x, y;
};

class BMViewSchematic : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarClasses();
  }

  // A view of a mark of the form (owned by the test) through the points.
  TRV_CRcBMView& viewOf(int form, const std::vector<Point>& points,
                        TRV_CNBEnums::HookType startHook = TRV_CNBEnums::kNoHook) {
    TRV_CExGeoAdds geo;
    geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(form));
    geo.setStDiam(12.0);
    geo.getHookValuesNc().m_HookType[0] = startHook;
    m_Mark = std::make_unique<TRV_CBarMark>(geo);
    m_View = std::make_unique<TRV_CRcBMView>(m_Mark.get(), TRV_CViewObject::kOrig_BM, AcGePoint3d::kOrigin, 0.0,
                                             AcGeVector3d(), 0);
    m_View->reset(Adesk::kFalse, 0);
    for (const Point& p : points) m_View->addVertexAt(m_View->numVerts(), AcGePoint2d(p.x, p.y));
    return *m_View;
  }

  static std::vector<double> segmentLengths(const AcDbPolyline& pl) {
    std::vector<double> lengths;
    for (unsigned i = 0; i + 1 < pl.numVerts(); ++i) {
      AcGeLineSeg3d seg;
      EXPECT_EQ(pl.getLineSegAt(i, seg), Acad::eOk);
      lengths.push_back(seg.length());
    }
    return lengths;
  }

  std::unique_ptr<TRV_CBarMark> m_Mark;
  std::unique_ptr<TRV_CRcBMView> m_View;
};

const double kRoot3 = std::sqrt(3.0);

TEST_F(BMViewSchematic, LegsAreCompressedOnlyForLongAndShortStraightShapes) {
  struct Case {
    const char* what;
    int form;
    std::vector<Point> points;
    TRV_CNBEnums::HookType startHook;
    std::vector<double> legs;  // empty: the polyline stays as it was
  };
  const Case cases[] = {
      {"A2, ratio below 4", 18, {{0, 1}, {0, 0}, {3.9, 0}}, TRV_CNBEnums::kNoHook, {}},
      {"A2, ratio exactly 4", 18, {{0, 0.5}, {0, 0}, {2, 0}}, TRV_CNBEnums::kNoHook, {1, 4}},
      {"form 24 draws like A2", 24, {{0, 0.25}, {0, 0}, {5, 0}}, TRV_CNBEnums::kNoHook, {1, 4}},
      {"A3, middle leg by its root", 19, {{0, 1}, {0, 0}, {4, 0}, {4, 10}}, TRV_CNBEnums::kNoHook,
       {1, 1 + kRoot3 * std::sqrt(3.0 / 3.0), 4}},
      // Legs straight 1, run 2, offset 1, straight 4.
      {"C2", 4, {{0, 0}, {1, 0}, {3, -1}, {7, -1}}, TRV_CNBEnums::kNoHook,
       {1, std::hypot(1 + kRoot3, 1), 4}},
      // The hook (0.2) is shorter than every leg but takes no part: straight 0.5, run 2 and
      // offset 1 give d = 1; the hook comes back at the start with 0.2 / 0.5.
      {"C1 with a start hook", 3, {{0, 0.2}, {0, 0}, {0.5, 0}, {2.5, -1}}, TRV_CNBEnums::kStdHook,
       {0.4, 1, std::hypot(4, 1 + kRoot3)}},
      {"B1 is never changed", 0, {{0, 0.5}, {0, 0}, {3, 0}, {3, 0.5}, {0, 0.5}}, TRV_CNBEnums::kNoHook, {}},
      {"E3 is never changed", 13, {{0, 0}, {0.1, 0}, {5, 0}}, TRV_CNBEnums::kNoHook, {}},
      // A leg of no length cannot be the unit: nothing is divided by it.
      {"A2 with a leg of no length", 18, {{0, 0}, {0, 0}, {3, 0}}, TRV_CNBEnums::kNoHook, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TRV_CRcBMView& view = viewOf(c.form, c.points, c.startHook);
    AcDbPolyline shape;
    trv_copyPoly(view, shape);
    view.makeSchematic(shape);
    if (c.legs.empty()) {
      ASSERT_EQ(shape.numVerts(), c.points.size());
      for (unsigned i = 0; i < shape.numVerts(); ++i) {
        AcGePoint3d p;
        shape.getPointAt(i, p);
        EXPECT_TRUE(p.isEqualTo(AcGePoint3d(c.points[i].x, c.points[i].y, 0))) << i;
      }
      continue;
    }
    const std::vector<double> legs = segmentLengths(shape);
    ASSERT_EQ(legs.size(), c.legs.size());
    for (std::size_t i = 0; i < legs.size(); ++i) EXPECT_NEAR(legs[i], c.legs[i], 1e-9) << i;
  }
  EXPECT_EQ(boxes(), 0u);
}

// The shape is rebuilt about the view's scaling point: the corner of an A2 stays put.
TEST_F(BMViewSchematic, TheSchematicKeepsTheScalingPoint) {
  const TRV_CRcBMView& view = viewOf(18, {{5, 1.5}, {5, 1}, {7, 1}});
  AcDbPolyline shape;
  trv_copyPoly(view, shape);
  view.makeSchematic(shape);
  AcGePoint3d corner;
  ASSERT_EQ(shape.getPointAt(1, corner), Acad::eOk);
  EXPECT_TRUE(corner.isEqualTo(AcGePoint3d(5, 1, 0)));
}

// Run and offset of the first incline, in bar units: the view is drawn at secondary scale 2.
TEST_F(BMViewSchematic, InclineMeasuresDivideByTheSecondaryScale) {
  TRV_CRcBMView& view = viewOf(3, {{0, 0.4}, {0, 0}, {1, 0}, {5, -2}}, TRV_CNBEnums::kStdHook);
  view.setNmCorrect(2.0);
  EXPECT_NEAR(view.getLengthOfIndexC1(3), 2.0, 1e-12);  // run: h + 2
  EXPECT_NEAR(view.getLengthOfIndexC1(4), 1.0, 1e-12);  // offset: h + 3
  EXPECT_EQ(view.getLengthOfIndexC1(2), 0.0);
  EXPECT_NEAR(view.getLengthOfIndexC2(4), 2.0, 1e-12);
  EXPECT_NEAR(view.getLengthOfIndexC3(7), 1.0, 1e-12);
  EXPECT_EQ(view.getLengthOfIndexC3(3), 0.0);

  // B3 without hooks: q0 (0, 1) over the leg q1 (0, 0) - q2 (4, 0), q3 (3, 1) over it too.
  TRV_CRcBMView& b3 = viewOf(2, {{1, 1}, {0, 0}, {4, 0}, {3, 2}});
  EXPECT_NEAR(b3.getLengthOfIndexB3(1), 1.0, 1e-12);
  EXPECT_NEAR(b3.getLengthOfIndexB3(2), 1.0, 1e-12);
  EXPECT_NEAR(b3.getLengthOfIndexB3(3), 1.0, 1e-12);
  EXPECT_EQ(b3.getLengthOfIndexB3(4), 0.0);
  EXPECT_EQ(boxes(), 0u);
}

}  // namespace
