// The outline of a bar drawn as a real bar: the offset edge, the rounded corners of both edges
// and the closed contour, for the demonstration bars with worked values, for every form of
// the catalogue, and for degenerate legs and diameters (no NaN, no crash).
#include "trv_baroutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BarMarkValueFixture.h"
#include "AcGeCircArc3d.h"
#include "gl_tolerances.h"
#include "trv_shapebuilders.h"

namespace {

class BarOutline : public BarMarkValueFixture {};

struct Vertex {
  double x, y, bulge;
};

std::vector<Vertex> verticesOf(const AcDbPolyline& pl) {
  std::vector<Vertex> out;
  for (unsigned i = 0; i < pl.numVerts(); ++i) {
    AcGePoint3d p;
    double b = 0.0;
    pl.getPointAt(i, p);
    pl.getBulgeAt(i, b);
    out.push_back({p.x, p.y, b});
  }
  return out;
}

void expectVertices(const AcDbPolyline& pl, const std::vector<Vertex>& expected) {
  const std::vector<Vertex> actual = verticesOf(pl);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("vertex " + std::to_string(i));
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-12);
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-12);
    EXPECT_NEAR(actual[i].bulge, expected[i].bulge, 1e-12);
  }
}

void fill(AcDbPolyline& pl, const std::vector<Vertex>& vertices) {
  for (const Vertex& v : vertices) pl.addVertexAt(pl.numVerts(), AcGePoint2d(v.x, v.y), v.bulge);
}

// The radius and centre of every arc segment of a polyline, in order.
struct Arc {
  double radius;
  AcGePoint3d center;
};
std::vector<Arc> arcsOf(const AcDbPolyline& pl) {
  std::vector<Arc> arcs;
  for (unsigned i = 0; i + 1 < pl.numVerts(); ++i) {
    if (pl.segType(i) != AcDbPolyline::kArc) continue;
    AcGeCircArc3d arc;
    pl.getArcSegAt(i, arc);
    arcs.push_back({arc.radius(), arc.center()});
  }
  return arcs;
}

// The contour of `shape` (changed in place), checked to be finite and to return to its start.
std::vector<Vertex> closedContourOf(const TRV_BarOutlineInput& in, AcDbPolyline& shape, AcDbPolyline& contour) {
  AcDbPolyline second;
  getOutLinePoly(in, contour, second, shape);
  const std::vector<Vertex> c = verticesOf(contour);
  for (const Vertex& v : c) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.bulge));
  EXPECT_GE(c.size(), 5u);
  if (c.empty()) return c;
  EXPECT_NEAR(c.front().x, c.back().x, 1e-12);
  EXPECT_NEAR(c.front().y, c.back().y, 1e-12);
  return c;
}

bool allFinite(const AcDbPolyline& pl) {
  for (const Vertex& v : verticesOf(pl))
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.bulge)) return false;
  return true;
}

// A bar of diameter dia (mm) with bending-roll factor f, no hooks.
TRV_BarOutlineInput barOf(int form, double dia, double factor) {
  TRV_BarOutlineInput in;
  in.shape = static_cast<TRV_CNBEnums::ShapeForm>(form);
  in.realDiameter = dia;
  in.diameter = dia;
  in.bendRadius = factor * dia / 2000.0;
  in.hookBendRadius = in.bendRadius;
  in.hookAngle = 3 * GL_PI / 4;
  return in;
}

TEST_F(BarOutline, StraightBarGivesARectangleOneDiameterWide) {
  TRV_BarOutlineInput in = barOf(17, 12, 4);
  AcDbPolyline shape;
  fill(shape, {{0, 0, 0}, {2, 0, 0}});
  AcDbPolyline contour, second;
  getOutLinePoly(in, contour, second, shape);
  expectVertices(second, {{0, 0.012, 0}, {2, 0.012, 0}});
  expectVertices(contour, {{0, 0, 0}, {2, 0, 0}, {2, 0.012, 0}, {0, 0.012, 0}, {0, 0, 0}});

  // Mirrored A1 without hooks is offset to the other side.
  in.mirrored = true;
  AcDbPolyline mirroredShape;
  fill(mirroredShape, {{0, 0, 0}, {2, 0, 0}});
  getOutLinePoly(in, contour, second, mirroredShape);
  expectVertices(second, {{0, -0.012, 0}, {2, -0.012, 0}});
  EXPECT_EQ(boxes(), 0u);
}

// A2, legs 0.80 and 2.40, diameter 12, bending-roll factor 4: R = 0.024, d = 0.012.
TEST_F(BarOutline, DemonstrationA2CornerIsRoundedConcentricallyWithRPlusDAndR) {
  const TRV_BarOutlineInput in = barOf(18, 12, 4);
  AcGeDoubleArray legs;
  legs.append(0.80);
  legs.append(2.40);
  AcDbPolyline shape;
  createShapeA2(shape, AcGePoint3d(), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeMatrix3d(), 1.0, legs,
                AcGeDoubleArray(), false);
  AcDbPolyline contour, second;
  getOutLinePoly(in, contour, second, shape);
  const double q = std::tan(GL_PI / 8);  // a quarter circle
  expectVertices(second, {{0.012, 0.8, 0}, {0.012, 0.036, q}, {0.036, 0.012, 0}, {2.4, 0.012, 0}});
  expectVertices(contour, {{0, 0.8, 0},
                           {0, 0.036, q},
                           {0.036, 0, 0},
                           {2.4, 0, 0},
                           {2.4, 0.012, 0},
                           {0.036, 0.012, -q},
                           {0.012, 0.036, 0},
                           {0.012, 0.8, 0},
                           {0, 0.8, 0}});
  const std::vector<Arc> arcs = arcsOf(contour);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_NEAR(arcs[0].radius, 0.036, 1e-12);
  EXPECT_NEAR(arcs[1].radius, 0.024, 1e-12);
  EXPECT_NEAR(arcs[0].center.distanceTo(arcs[1].center), 0.0, 1e-12);
  EXPECT_EQ(boxes(), 0u);
}

// B2, 0.30 x 0.50, diameter 8, with 135 degree standard hooks: a stirrup, so the corners
// are rounded with d on the first edge and sharp on the second; the hook bends with Rh.
TEST_F(BarOutline, DemonstrationB2StirrupHasSharpInnerCornersAndHookBendsOfRh) {
  TRV_BarOutlineInput in = barOf(1, 8, 4);
  in.isStirrup = true;
  in.hooks.m_HookType[0] = in.hooks.m_HookType[1] = TRV_CNBEnums::kStdHook;
  in.hooks.m_LengthDS[0] = in.hooks.m_LengthDS[1] = 10;
  in.drawOutline = true;
  AcGeDoubleArray legs, angles;
  legs.append(0.30);
  legs.append(0.50);
  legs.append(0.08);
  angles.append(GL_PI / 4);
  AcDbPolyline shape;
  createShapeB2(shape, AcGePoint3d(), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis,
                AcGeMatrix3d(), 1.0, legs, angles, false);
  ASSERT_EQ(shape.numVerts(), 7u);
  AcDbPolyline contour;
  const std::vector<Vertex> c = closedContourOf(in, shape, contour);
  ASSERT_EQ(c.size(), 25u);

  const double d = 0.008, Rh = 0.016;
  int firstEdgeCorners = 0, hookBends = 0;
  for (const Arc& arc : arcsOf(contour)) {
    if (std::fabs(arc.radius - d) < 1e-9) ++firstEdgeCorners;
    else if (std::fabs(arc.radius - (Rh + d)) < 1e-9 || std::fabs(arc.radius - Rh) < 1e-9) ++hookBends;
    else ADD_FAILURE() << "unexpected radius " << arc.radius;
  }
  EXPECT_EQ(firstEdgeCorners, 3);  // the three full corners between the hook bends
  EXPECT_EQ(hookBends, 4);         // each hook bend on both edges

  // The corner at the origin: a quarter circle of radius d outside, sharp inside (twice the
  // same point); the end hook cut to B = cot(67.5 deg) (2 rD + Rh) + 2 nD x 10.
  const double q = std::tan(GL_PI / 8);
  const double B = q * (0.008 + Rh) + 0.008 * 10;
  const std::vector<Vertex> expected = {{0, d, q}, {d, 0, 0}};
  EXPECT_NEAR(c[5].x, expected[0].x, 1e-12);
  EXPECT_NEAR(c[5].y, expected[0].y, 1e-12);
  EXPECT_NEAR(c[5].bulge, expected[0].bulge, 1e-12);
  EXPECT_NEAR(c[6].x, expected[1].x, 1e-12);
  EXPECT_NEAR(c[6].y, expected[1].y, 1e-12);
  for (int i : {17, 18}) {
    EXPECT_NEAR(c[i].x, d, 1e-12);
    EXPECT_NEAR(c[i].y, d, 1e-12);
  }
  const std::vector<Vertex> s = verticesOf(shape);
  EXPECT_NEAR(s[5].x - s[6].x, B, 1e-12);
  EXPECT_NEAR(s[5].y, s[6].y, 1e-12);
}

// A Z bar: the offset lies inside the first bend and crosses over before the second, whose
// larger radius therefore moves to the second edge. The slanted cross-over segment moves
// the two centres of each bend slightly apart.
TEST_F(BarOutline, CrossingOffsetExchangesTheEdgesAndTheirRadii) {
  const TRV_BarOutlineInput in = barOf(19, 10, 4);
  AcDbPolyline shape;
  fill(shape, {{0, 1, 0}, {0, 0, 0}, {2, 0, 0}, {2, -1, 0}});
  AcDbPolyline contour, second;
  getOutLinePoly(in, contour, second, shape);
  const double d = 0.01, R = 0.02;
  // After the crossing the shape polyline holds the inner point of the second bend.
  AcGePoint3d p;
  shape.getPointAt(2, p);
  EXPECT_NEAR(p.x, 2 - d, 1e-12);
  EXPECT_NEAR(p.y, -d, 1e-12);
  const std::vector<Arc> arcs = arcsOf(contour);
  ASSERT_EQ(arcs.size(), 4u);
  const double radii[4] = {R + d, R, R + d, R};  // first edge forward, second edge back
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(arcs[static_cast<std::size_t>(i)].radius, radii[i], 1e-12) << i;
  EXPECT_LT(arcs[0].center.distanceTo(arcs[3].center), 0.05 * d);
  EXPECT_LT(arcs[1].center.distanceTo(arcs[2].center), 0.05 * d);
}

// A line running into an arc of radius 0.625 (bulge 0.5, turning either way) and out of it
// into a line: each joint gets a fillet pair round one centre, R on the inner edge and R + d
// on the outer, and the bar's arc keeps its centre on both edges (radii 0.625 and 0.615). A
// tangent joint passes straight through.
TEST_F(BarOutline, LineArcJointsAreFilletedConcentricallyAndTangentJointsPassThrough) {
  const TRV_BarOutlineInput in = barOf(19, 10, 4);
  const double d = 0.01, R = 0.02;
  for (const double bulge : {0.5, -0.5}) {
    SCOPED_TRACE(bulge);
    AcDbPolyline shape;
    fill(shape, {{0, 0, 0}, {1, 0, bulge}, {2, 0, 0}, {3, 0.5, 0}});
    AcDbPolyline contour;
    closedContourOf(in, shape, contour);
    const std::vector<Arc> arcs = arcsOf(contour);
    ASSERT_EQ(arcs.size(), 6u);
    const double pairs[3][2] = {{R, R + d}, {0.625, 0.615}, {R, R + d}};
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const Arc& first = arcs[i];
      const Arc& second = arcs[5 - i];
      EXPECT_LT(first.center.distanceTo(second.center), 1e-9);
      EXPECT_NEAR(std::min(first.radius, second.radius), std::min(pairs[i][0], pairs[i][1]), 1e-9);
      EXPECT_NEAR(std::max(first.radius, second.radius), std::max(pairs[i][0], pairs[i][1]), 1e-9);
    }
  }
  AcDbPolyline tangent;
  fill(tangent, {{0, 0, 0}, {2.5, 0, std::tan(GL_PI / 8)}, {3, 0.5, 0}, {3, 2, 0}});
  AcDbPolyline contour;
  EXPECT_EQ(closedContourOf(in, tangent, contour).size(), 9u);
  const std::vector<Arc> arcs = arcsOf(contour);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_NEAR(arcs[0].radius, 0.5, 1e-12);
  EXPECT_NEAR(arcs[1].radius, 0.49, 1e-12);
  EXPECT_LT(arcs[0].center.distanceTo(arcs[1].center), 1e-12);
  EXPECT_EQ(boxes(), 0u);
}

using Build = std::function<void(AcDbPolyline&, const AcGeDoubleArray&)>;
struct Form {
  int form;
  Build build;
  int legs;
  // Corners between lines only, each leg longer than its fillets (D1's fixed 15 mm ends are
  // not).
  bool onlyLines;
};

std::vector<Form> catalogue() {
  const AcGePoint3d o;
  const AcGeVector3d x = AcGeVector3d::kXAxis, y = AcGeVector3d::kYAxis;
  const AcGeMatrix3d m;
  const auto plain = [=](auto builder) -> Build {
    return [=](AcDbPolyline& p, const AcGeDoubleArray& l) {
      AcGeDoubleArray a;
      a.append(GL_PI / 2);
      builder(p, o, x, y, m, 1.0, l, a, false);
    };
  };
  const Build b2 = [=](AcDbPolyline& p, const AcGeDoubleArray& l) {
    AcGeDoubleArray a;
    a.append(GL_PI / 2);
    createShapeB2(p, o, x, y, AcGeVector3d::kZAxis, m, 1.0, l, a, false);
  };
  const Build b4 = [=](AcDbPolyline& p, const AcGeDoubleArray& l) {
    AcGeDoubleArray a;
    a.append(GL_PI / 2);
    createShapeB4(p, o, x, y, AcGeVector3d::kZAxis, m, 1.0, l, a, false);
  };
  const Build s31 = [=](AcDbPolyline& p, const AcGeDoubleArray& l) { createShape31(p, o, x, y, m, 1.0, l, false); };
  const auto d3 = [=](int form) -> Build {
    return [=](AcDbPolyline& p, const AcGeDoubleArray& l) {
      AcGeDoubleArray a;
      a.append(0);
      createShapeD3(p, o, x, y, m, 1.0, l, a, static_cast<TRV_CNBEnums::ShapeForm>(form));
    };
  };
  return {
      {0, plain(createShapeB1), 2, true},   {1, b2, 3, true},
      {2, plain(createShapeB3), 4, true},   {3, plain(createShapeC1), 3, true},
      {4, plain(createShapeC2), 4, true},   {5, plain(createShapeC3), 5, true},
      {6, plain(createShapeD1), 1, false},   {7, plain(createShapeE2), 3, false},
      {11, plain(createShapeD2), 3, true},  {12, plain(createShapeE1), 1, false},
      {13, plain(createShapeE3), 2, false}, {14, b4, 4, true},
      {15, d3(15), 3, true},                {16, d3(16), 3, false},
      {17, plain(createShapeA1), 1, true},  {18, plain(createShapeA2), 2, true},
      {19, plain(createShapeA3), 3, true},  {20, plain(createShapeA4), 5, true},
      {25, plain(createShape12A), 3, false}, {26, plain(createShape13), 3, false},
      {29, plain(createShape25), 5, true},  {31, s31, 4, true},
      {32, plain(createShape33), 3, false}, {34, plain(createShape44), 5, true},
      {37, plain(createShape67), 2, false},
  };
}

AcGeDoubleArray legsOf(const Form& form, const std::vector<double>& values) {
  AcGeDoubleArray legs;
  for (int i = 0; i < form.legs; ++i) legs.append(values[static_cast<std::size_t>(i) % values.size()]);
  // Form 25's distances D and E stay shorter than their legs.
  if (form.form == 29) {
    legs[3] = legs[0] * 0.6;
    legs[4] = -legs[0] * 0.8;
  }
  return legs;
}

// The corners of line-only forms carry R + d on the first edge and R on the second, each pair
// around one centre; every form gives a contour that returns to its start. The forms are
// drawn as their views would store them (the view's polyline is read at joints of two arcs).
TEST_F(BarOutline, EveryCatalogueFormGivesAClosedContourWithCornerRadiiRPlusDAndR) {
  struct Bar {
    std::vector<double> legs;
    double dia;
    double factor;
  };
  const std::vector<Bar> bars = {{{1.0, 0.6, 0.8, 0.5, 0.4}, 12, 4}, {{0.5, 1.2, 0.3, 0.9, 0.7}, 20, 7}};
  for (const Form& form : catalogue()) {
    for (const Bar& bar : bars) {
      SCOPED_TRACE("form " + std::to_string(form.form) + " diameter " + std::to_string(bar.dia));
      AcDbPolyline shape;
      form.build(shape, legsOf(form, bar.legs));
      ASSERT_GE(shape.numVerts(), 2u);
      TRV_BarOutlineInput in = barOf(form.form, bar.dia, bar.factor);
      AcDbPolyline view;
      form.build(view, legsOf(form, bar.legs));
      in.viewPolyline = &view;
      AcDbPolyline contour;
      closedContourOf(in, shape, contour);
      const double d = bar.dia / 1000.0;
      // Every arc of the first edge, bends of the bar and fillets alike, has its partner round
      // the same centre on the second edge (which runs backwards in the contour); the thin
      // bar's legs are all longer than its fillets, D1's 15 mm ends excepted.
      const std::vector<Arc> all = arcsOf(contour);
      if (&bar == &bars.front() && form.form != 6) {
        for (std::size_t i = 0; i < all.size(); ++i)
          EXPECT_LT(all[i].center.distanceTo(all[all.size() - 1 - i].center), 0.05 * d) << "arc " << i;
      }
      if (!form.onlyLines) continue;
      const double R = bar.factor * bar.dia / 2000.0;
      std::vector<AcGePoint3d> outer, inner;
      for (const Arc& arc : arcsOf(contour)) {
        if (std::fabs(arc.radius - (R + d)) < 1e-9)
          outer.push_back(arc.center);
        else if (std::fabs(arc.radius - R) < 1e-9)
          inner.push_back(arc.center);
        else
          ADD_FAILURE() << "unexpected radius " << arc.radius;
      }
      if (shape.numVerts() > 2) {
        EXPECT_FALSE(outer.empty());
      }
      ASSERT_EQ(outer.size(), inner.size());
      // Both arcs of a corner go round one bending roll (the second edge runs backwards in
      // the contour). Where the offset changes sides the edges cross over on a slanted
      // segment, which moves the next rolls' centres slightly apart.
      for (std::size_t i = 0; i < outer.size(); ++i)
        EXPECT_LT(outer[i].distanceTo(inner[inner.size() - 1 - i]), 0.05 * d) << "corner " << i;
    }
  }
}

// G5: legs down to zero and diameters larger than the legs draw something sound or nothing.
TEST_F(BarOutline, DegenerateLegsAndThickBarsNeverGiveNaNOrInfinity) {
  const std::vector<double> lengths = {1.0, 0.05, 0.001, 0.0};
  const std::vector<double> diameters = {0.0, 12.0, 500.0};
  for (const Form& form : catalogue()) {
    for (double length : lengths) {
      for (double dia : diameters) {
        for (int hooked = 0; hooked < 2; ++hooked) {
          SCOPED_TRACE("form " + std::to_string(form.form) + " leg " + std::to_string(length) + " diameter " +
                       std::to_string(dia) + (hooked ? " hooked" : ""));
          AcDbPolyline shape;
          form.build(shape, legsOf(form, {length, length * 0.5 + 0.001 * hooked, length}));
          TRV_BarOutlineInput in = barOf(form.form, dia, 4);
          if (hooked) {
            in.hooks.m_HookType[0] = TRV_CNBEnums::kStdHook;
            in.hooks.m_HookType[1] = TRV_CNBEnums::k180Hook;
            in.hooks.m_LengthDS[0] = 5;
            in.drawOutline = true;
          }
          AcDbPolyline contour, second;
          getOutLinePoly(in, contour, second, shape);
          EXPECT_TRUE(allFinite(contour));
          EXPECT_TRUE(allFinite(second));
        }
      }
    }
  }
}

TEST_F(BarOutline, AnEmptyShapeIsFilledFromTheViewAndTooFewVerticesDrawNothing) {
  const TRV_BarOutlineInput bare = barOf(17, 10, 4);
  AcDbPolyline contour, second, shape;
  getOutLinePoly(bare, contour, second, shape);
  EXPECT_EQ(contour.numVerts(), 0u);
  EXPECT_EQ(second.numVerts(), 0u);

  AcDbPolyline view;
  fill(view, {{0, 0, 0}, {1, 0, 0}});
  TRV_BarOutlineInput in = bare;
  in.viewPolyline = &view;
  getOutLinePoly(in, contour, second, shape);
  EXPECT_EQ(shape.numVerts(), 2u);
  EXPECT_EQ(contour.numVerts(), 5u);
}

TEST_F(BarOutline, NearlyStraightCornersAndFlatArcsAreNotFilleted) {
  const TRV_BarOutlineInput in = barOf(19, 10, 4);
  // 0.005 rad off straight: passed through unrounded.
  AcDbPolyline nearlyStraight;
  fill(nearlyStraight, {{0, 0, 0}, {1, 0, 0}, {2, std::tan(0.005), 0}});
  AcDbPolyline realPoly;
  AcArray<double> none;
  AcArray<int> flags;
  calcRealPoly(in, nearlyStraight, realPoly, 0.05, 0.05, none, none, flags, 1);
  EXPECT_EQ(realPoly.numVerts(), 3u);
  // A corner after an arc of |bulge| < 0.001 is rounded like one between lines.
  AcDbPolyline flatArc;
  fill(flatArc, {{0, 0, 0.0005}, {1, 0, 0}, {1, 1, 0}});
  calcRealPoly(in, flatArc, realPoly, 0.05, 0.05, none, none, flags, 1);
  ASSERT_EQ(realPoly.numVerts(), 4u);
  AcGePoint3d p;
  realPoly.getPointAt(1, p);
  EXPECT_NEAR(p.x, 0.95, 1e-9);
}

TEST_F(BarOutline, ClosedViewReturnsToItsFirstVertex) {
  TRV_BarOutlineInput in = barOf(0, 10, 4);
  in.closed = true;
  AcDbPolyline shape;
  fill(shape, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
  shape.setClosed(Adesk::kTrue);
  AcDbPolyline outline;
  calcOutlinePoly(in, shape, outline);
  const std::vector<Vertex> o = verticesOf(outline);
  ASSERT_EQ(o.size(), 5u);
  EXPECT_NEAR(o.front().x, o.back().x, 1e-12);
  EXPECT_NEAR(o.front().y, o.back().y, 1e-12);
  AcDbPolyline contour, second;
  getOutLinePoly(in, contour, second, shape);
  EXPECT_TRUE(shape.isClosed());
  const std::vector<Vertex> c = verticesOf(contour);
  EXPECT_NEAR(c.front().x, 0.0, 1e-12);
  EXPECT_NEAR(c.back().x, 0.0, 1e-12);
  EXPECT_NEAR(c.back().y, 0.0, 1e-12);
}

}  // namespace
