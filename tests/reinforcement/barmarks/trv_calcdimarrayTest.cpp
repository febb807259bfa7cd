// The leg dimensions of the standard bending shapes measured on small polylines worked out
// by hand, with and without a start hook and at a scale; missing vertices are reported.
#include "trv_calcdimarray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "AcDbPolyline.h"
#include "BarMarkValueFixture.h"

namespace {

using Measure = std::function<int(AcArray<double>&, const AcDbPolyline&, const TRV_CHookValues&, double)>;

// The functions in one argument order.
#define PLAIN(NAME) [](AcArray<double>& l, const AcDbPolyline& p, const TRV_CHookValues&, double s) { return NAME(l, p, s); }
// The start-hook argument reaches the measured function here, whereas PLAIN drops it, so a row
// built with PLAIN has to keep shifts false.
#define HOOKED(NAME) \
  [](AcArray<double>& l, const AcDbPolyline& p, const TRV_CHookValues& h, double s) { return NAME(l, p, h, s); }
// Swaps the last two arguments, for functions that take the scale before the hooks.
#define SCALE_FIRST(NAME) \
  [](AcArray<double>& l, const AcDbPolyline& p, const TRV_CHookValues& h, double s) { return NAME(l, p, s, h); }

struct Row {
  const char* name;
  Measure measure;
  // Whether a start hook moves the measuring one vertex on.
  bool shifts;
  std::vector<AcGePoint2d> vertices;
  // Expected lengths at scale 1, in the order the function stores them; their count is also the
  // expected return value.
  std::vector<double> legs;
};

// Slanted segments show which measure a shape takes. The piece from (1, 0) to (1.3, -0.4) counts
// as its extents 0.3 and 0.4 in C1, without sign, but as its true length 0.5 in 26. B1 and B2
// expect 2 and 3, so their first segment, of length 1, is left out.
std::vector<Row> rows() {
  const std::vector<AcGePoint2d> c1 = {{0, 0}, {1, 0}, {1.3, -0.4}};
  const std::vector<AcGePoint2d> c2 = {{0, 0}, {1, 0}, {1.3, -0.4}, {3.3, -0.4}};
  const std::vector<AcGePoint2d> c3 = {{0, 0}, {1, 0}, {1.3, -0.4}, {3.3, -0.4}, {3.6, 0}, {4.6, 0}};
  const std::vector<AcGePoint2d> b3 = {{0, 1}, {1, 0}, {4, 0}, {5, 2}};
  return {
      {"B1", PLAIN(calcDimArrayB1), false, {{0, 0}, {1, 0}, {1, 2}, {4, 2}}, {2, 3}},
      {"B2", PLAIN(calcDimArrayB2), false, {{0, 0}, {1, 0}, {1, 2}, {4, 2}}, {2, 3}},
      {"B3", SCALE_FIRST(calcDimArrayB3), true, b3, {1, 1, 3, 1}},
      {"B4", PLAIN(calcDimArrayB4), false, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, std::sqrt(2.0), 1}},
      {"C1", HOOKED(calcDimArrayC1), true, c1, {1, 0.3, 0.4}},
      {"C2", HOOKED(calcDimArrayC2), true, c2, {1, 0.3, 0.4, 2}},
      {"C3", HOOKED(calcDimArrayC3), true, c3, {1, 0.3, 0.4, 2, 1}},
      {"D2", HOOKED(calcDimArrayD2), true, {{9, 9}, {0, 0}, {0, 1}, {2, 1}, {2, 0}, {5, 0}}, {2, 1, 3}},
      {"25", SCALE_FIRST(calcDimArray25), true, b3, {std::sqrt(2.0), 3, std::sqrt(5.0), 1, 2}},
      {"33", PLAIN(calcDimArray33), false, {{0, 0}, {2, 0}, {2, 1}, {5, 1}}, {2.5, 1, 4}},
      {"15", HOOKED(calcDimArray15), true, c1, {0.5, 1, 0.4}},
      {"26", HOOKED(calcDimArray26), true, c2, {1, 0.5, 2, 0.4}},
      {"46", HOOKED(calcDimArray46), true, c3, {1, 0.5, 2, 0.4, 1}},
  };
}

// The reset drops earlier vertices, so the polyline holds just the given points, joined by
// straight segments.
void build(AcDbPolyline& polyline, const std::vector<AcGePoint2d>& vertices) {
  polyline.reset(Adesk::kFalse, 0);
  unsigned i = 0;
  for (const AcGePoint2d& v : vertices) polyline.addVertexAt(i++, v);
}

// Sets the start entry alone; the end entry keeps whatever the default constructor gives it.
TRV_CHookValues startHook(bool hooked) {
  TRV_CHookValues hooks;
  hooks.m_HookType[0] = hooked ? TRV_CNBEnums::kStdHook : TRV_CNBEnums::kNoHook;
  return hooks;
}

class LegDimensions : public BarMarkValueFixture {};

TEST_F(LegDimensions, MeasuredPerShapeWithAndWithoutStartHook) {
  for (const Row& row : rows()) {
    for (bool hooked : {false, true}) {
      // A copy, because the hooked pass inserts a point in front. If C1 failed to skip that point,
      // its first leg would run from (-7, 3) to (0, 0), about 7.6 instead of 1.
      std::vector<AcGePoint2d> vertices = row.vertices;
      // The hook segment comes first; functions that ignore hooks measure the same polyline.
      if (hooked && row.shifts) vertices.insert(vertices.begin(), AcGePoint2d(-7, 3));
      AcDbPolyline polyline;
      build(polyline, vertices);
      for (double scale : {1.0, 2.0}) {
        AcArray<double> legs;
        // A stale value that has to vanish: a function that appended without clearing would fail
        // the length check below.
        legs.append(99.0);
        ASSERT_EQ(row.measure(legs, polyline, startHook(hooked), scale), static_cast<int>(row.legs.size()))
            << row.name;
        // Fatal on a mismatch, since the loop below indexes legs by the expected count.
        ASSERT_EQ(legs.length(), static_cast<int>(row.legs.size())) << row.name;
        for (std::size_t i = 0; i < row.legs.size(); ++i)
          EXPECT_NEAR(legs[static_cast<int>(i)], row.legs[i] / scale, 1e-12)
              << row.name << " leg " << i << (hooked ? " hooked" : "") << " scale " << scale;
      }
    }
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(LegDimensions, D3MeasuresNothingAndKeepsTheArray) {
  AcDbPolyline polyline;
  build(polyline, {{0, 0}, {1, 0}});
  AcArray<double> legs;
  // Two recognisable values, so that clearing, appending or overwriting would each show up.
  legs.append(7.0);
  legs.append(8.0);
  EXPECT_EQ(calcDimArrayD3(legs, polyline, startHook(true), 1.0), 0);
  ASSERT_EQ(legs.length(), 2);
  EXPECT_EQ(legs[0], 7.0);
  EXPECT_EQ(legs[1], 8.0);
}

// A polyline short of vertices is reported and measured with the origin in their place; a
// scale of 0 divides nothing.
TEST_F(LegDimensions, MissingVerticesAndZeroScale) {
  AcDbPolyline polyline;
  build(polyline, {{0, 0}, {1, 0}, {1.3, -0.4}});
  AcArray<double> legs;
  EXPECT_EQ(calcDimArrayC3(legs, polyline, startHook(false), 0.0), 5);
  // C3 reads six vertices and the polyline has three, which gives one message box per missing
  // vertex.
  EXPECT_EQ(boxes(), 3u);
  EXPECT_NEAR(legs[0], 1.0, 1e-12);
  EXPECT_NEAR(legs[3], std::hypot(1.3, 0.4), 1e-12);  // to the origin
  // Both ends of the last leg are missing, so it runs from origin to origin.
  EXPECT_EQ(legs[4], 0.0);
}

}  // namespace
