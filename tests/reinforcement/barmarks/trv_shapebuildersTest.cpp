// The bending-shape catalogue: every builder against vertices worked out from its legs, the
// guards against too few legs and impossible roots, and the names of the forms.
#include "trv_shapebuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "BarMarkValueFixture.h"
#include "TRV_CRcParam.h"
#include "gl_tolerances.h"
#include "trv_meshfunctions.h"

namespace {

// The tests also read boxes() from the base fixture: valid shapes must leave it at 0, while
// impossible distances and unnamed forms must raise it.
class ShapeBuilders : public BarMarkValueFixture {};

using Build = std::function<void(AcDbPolyline&, const AcGeDoubleArray&, const AcGeDoubleArray&)>;

// Default construction gives the origin here and the identity matrix for kI, so the expected
// vertices of the table are plain leg sums in the XY plane.
const AcGePoint3d kO;
const AcGeVector3d kX(1, 0, 0);
const AcGeVector3d kY(0, 1, 0);
const AcGeMatrix3d kI;

// The builders with the common arguments (origin, X, Y, identity, scale 1, flag false).
#define PLAIN(NAME) \
  [](AcDbPolyline& p, const AcGeDoubleArray& l, const AcGeDoubleArray& a) { NAME(p, kO, kX, kY, kI, 1.0, l, a, false); }

// The bulge belongs to the segment that starts at this vertex and is the tangent of a quarter of
// its arc angle: 0 is straight, 1 a half circle, tan(pi / 8) a quarter circle. Positive values
// turn counterclockwise, negative ones clockwise.
struct Vertex {
  double x, y, bulge;
};

// One catalogue entry. The legs must hold exactly as many values as the builder needs, because the
// guard test drops the last one and expects an empty polyline. Angles stay empty for builders that
// need none, which also makes that test skip its missing-angle check.
struct Row {
  const char* name;
  Build build;
  std::vector<double> legs;
  std::vector<double> angles;
  std::vector<Vertex> vertices;
};

AcGeDoubleArray arrayOf(const std::vector<double>& values) {
  AcGeDoubleArray array;
  for (double v : values) array.append(v);
  return array;
}

std::vector<Row> rows() {
  // D2 has slanted legs at 15 degrees, so a leg of 3 reaches 3 * c15 across and 3 * s15 up.
  const double c15 = std::cos(GL_PI / 12);
  const double s15 = std::sin(GL_PI / 12);
  // The chord of a quarter circle of radius 1. Shape 67 ends at (r2, 0) for that reason.
  const double r2 = std::sqrt(2.0);
  // Bulge of a quarter circle. It is used with a minus sign where the arc runs clockwise, as in
  // E2, E3 and 67.
  const double q = std::tan(GL_PI / 8);
  // B2 and B4 take the plane's normal as an additional argument, so PLAIN does not fit them.
  const Build b2 = [](AcDbPolyline& p, const AcGeDoubleArray& l, const AcGeDoubleArray& a) {
    createShapeB2(p, kO, kX, kY, AcGeVector3d::kZAxis, kI, 1.0, l, a, false);
  };
  const Build b4 = [](AcDbPolyline& p, const AcGeDoubleArray& l, const AcGeDoubleArray& a) {
    createShapeB4(p, kO, kX, kY, AcGeVector3d::kZAxis, kI, 1.0, l, a, false);
  };
  const Build s31 = [](AcDbPolyline& p, const AcGeDoubleArray& l, const AcGeDoubleArray&) {
    createShape31(p, kO, kX, kY, kI, 1.0, l, false);
  };
  // D3 takes the form in place of the flag. Of the forms tried, only 16 rounds the top, with bulge
  // -1 between (0, 1) and (0.5, 1); 15 and 3 give square corners.
  const auto d3 = [](int form) -> Build {
    return [form](AcDbPolyline& p, const AcGeDoubleArray& l, const AcGeDoubleArray& a) {
      createShapeD3(p, kO, kX, kY, kI, 1.0, l, a, static_cast<TRV_CNBEnums::ShapeForm>(form));
    };
  };
  // With the flag set B1 is a plain closed rectangle whose last vertex repeats the first. Without
  // it the stirrup starts with a short diagonal into the corner (2, 1) and ends in that corner.
  const Build b1Closed = [](AcDbPolyline& p, const AcGeDoubleArray& l, const AcGeDoubleArray& a) {
    createShapeB1(p, kO, kX, kY, kI, 1.0, l, a, true);
  };
  // Legs can include the bends. 12A with legs 3 and 2 and radius 0.5 runs straight to 2.5, then
  // arcs to (3, 0.5). In 13 the half circle is 0.5 wide, so a leg of 2 stops at 2 - 0.25 = 1.75.
  // In 25 the last two values are heights: leg 1 at height 0.6 reaches sqrt(1 - 0.36) = 0.8
  // sideways. E2 lists the radius 1 first, then straights of 2 and 3.
  return {
      {"A1", PLAIN(createShapeA1), {2}, {}, {{0, 0, 0}, {2, 0, 0}}},
      {"A2", PLAIN(createShapeA2), {1, 2}, {}, {{0, 1, 0}, {0, 0, 0}, {2, 0, 0}}},
      {"A3", PLAIN(createShapeA3), {1, 2, 3}, {}, {{0, 1, 0}, {0, 0, 0}, {2, 0, 0}, {2, 3, 0}}},
      {"31", s31, {1, 2, 3, 4}, {}, {{1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {3, 0, 0}, {3, 4, 0}}},
      {"A4", PLAIN(createShapeA4), {1, 2, 3, 4, 0.5}, {},
       {{1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {2.5, 4, 0}}},
      {"44", PLAIN(createShape44), {1, 2, 3, 4, 0.5}, {},
       {{-1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {3.5, 4, 0}}},
      {"12A", PLAIN(createShape12A), {3, 2, 0.5}, {}, {{0, 0, 0}, {2.5, 0, q}, {3, 0.5, 0}, {3, 2, 0}}},
      {"13", PLAIN(createShape13), {2, 0.5, 1.5}, {}, {{0, 0, 0}, {0, -1.75, 1}, {0.5, -1.75, 0}, {0.5, -0.5, 0}}},
      {"33", PLAIN(createShape33), {1, 0.2, 0.5}, {},
       {{0, 0.2, 0}, {0.9, 0.2, -1}, {0.9, 0, 0}, {0.6, 0, -1}, {0.6, 0.2, 0}, {0.9, 0.2, -1}, {0.9, 0, 0}, {0, 0, 0}}},
      {"B1 closed", b1Closed, {2, 1}, {}, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 0}}},
      {"B1 stirrup", PLAIN(createShapeB1), {2, 1}, {},
       {{1.9, 0.9, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 0}, {2, 0, 0}, {2, 1, 0}}},
      {"B2", b2, {2, 1, 0.3}, {GL_PI / 2},
       {{0.3, 3, 0}, {0, 3, 0}, {0, 1, 0}, {0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1.7, 1, 0}}},
      {"B3", PLAIN(createShapeB3), {1, 2, 3, 4}, {},
       {{-2, 1, 0}, {-1.7, 2, 0}, {-1, 2, 0}, {0, 0, 0}, {3, 0, 0}, {7, 2, 0}, {7.7, 2, 0}, {8, 1, 0}}},
      {"B4", b4, {1, 2, 3, 0.5}, {GL_PI / 2}, {{0, 3, 0}, {0, 2, 0}, {0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {2.5, 2, 0}}},
      {"25", PLAIN(createShape25), {1, 2, 1, 0.6, -0.8}, {}, {{-0.8, 0.6, 0}, {0, 0, 0}, {2, 0, 0}, {2.6, -0.8, 0}}},
      {"C1", PLAIN(createShapeC1), {1, 2, 3}, {}, {{0, 0, 0}, {1, 0, 0}, {3, -3, 0}}},
      {"C2", PLAIN(createShapeC2), {1, 2, 3, 4}, {}, {{0, 0, 0}, {1, 0, 0}, {3, -3, 0}, {7, -3, 0}}},
      {"C3", PLAIN(createShapeC3), {1, 2, 3, 4, 5}, {},
       {{0, 0, 0}, {1, 0, 0}, {3, -3, 0}, {7, -3, 0}, {9, 0, 0}, {14, 0, 0}}},
      {"D1", PLAIN(createShapeD1), {2}, {},
       {{0, 0.065, 0}, {0, 0.015, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0.015, 0}, {1.96, 0.05, 0}}},
      {"D2", PLAIN(createShapeD2), {1, 2, 3}, {},
       {{0, 0, 0}, {3 * c15, 3 * s15, 0}, {3 * c15, 3 * s15 + 2, 0}, {4 * c15, 2 * s15 + 2, 0}, {4 * c15, 2 * s15, 0},
        {7 * c15, 5 * s15, 0}}},
      {"D3", d3(15), {2, 1, 0.5}, {0}, {{2, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0.5, 1, 0}, {0.5, 0, 0}, {2.5, 0, 0}}},
      {"D3a", d3(16), {2, 1, 0.5}, {0}, {{2, 0, 0}, {0, 0, 0}, {0, 1, -1}, {0.5, 1, 0}, {0.5, 0, 0}, {2.5, 0, 0}}},
      {"D3 other form", d3(3), {2, 1, 0.5}, {0},
       {{2, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0.5, 1, 0}, {0.5, 0, 0}, {2.5, 0, 0}}},
      {"E1", PLAIN(createShapeE1), {2}, {}, {{0, -1, -1}, {0, 1, -1}, {0, -1, 0}}},
      {"E2", PLAIN(createShapeE2), {1, 2, 3}, {GL_PI / 2},
       {{0, 0, 0}, {r2, r2, -q}, {2 * r2, r2, 0}, {2 * r2 + 3 / r2, r2 - 3 / r2, 0}}},
      {"E3", PLAIN(createShapeE3), {1, GL_PI / 2}, {}, {{-1, 0, -1}, {1, 0, -1}, {-1, 0, -q}, {0, 1, 0}}},
      {"67", PLAIN(createShape67), {GL_PI / 2, 1}, {}, {{0, 0, -q}, {r2, 0, 0}}},
  };
}

void expectVertices(const AcDbPolyline& polyline, const std::vector<Vertex>& vertices) {
  // A fatal assertion leaves only this helper, which is enough to keep the loop from indexing past
  // the expected vertices.
  ASSERT_EQ(polyline.numVerts(), vertices.size());
  for (unsigned i = 0; i < polyline.numVerts(); ++i) {
    SCOPED_TRACE("vertex " + std::to_string(i));
    AcGePoint3d point;
    double bulge = 0.0;
    ASSERT_EQ(polyline.getPointAt(i, point), Acad::eOk);
    ASSERT_EQ(polyline.getBulgeAt(i, bulge), Acad::eOk);
    EXPECT_NEAR(point.x, vertices[i].x, 1e-12);
    EXPECT_NEAR(point.y, vertices[i].y, 1e-12);
    EXPECT_NEAR(point.z, 0.0, 1e-12);
    EXPECT_NEAR(bulge, vertices[i].bulge, 1e-12);
  }
}

TEST_F(ShapeBuilders, EachBuilderPlacesTheVerticesOfItsLegs) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.name);
    AcDbPolyline polyline;
    row.build(polyline, arrayOf(row.legs), arrayOf(row.angles));
    expectVertices(polyline, row.vertices);
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(ShapeBuilders, TooFewLegsOrAnglesOrNoScaleLeaveThePolylineEmpty) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.name);
    // Every row has at least one leg, so end() - 1 is valid.
    std::vector<double> shortLegs(row.legs.begin(), row.legs.end() - 1);
    AcDbPolyline polyline;
    row.build(polyline, arrayOf(shortLegs), arrayOf(row.angles));
    EXPECT_EQ(polyline.numVerts(), 0u);
    if (!row.angles.empty()) {
      // The same polyline is used again with full legs, so only the missing angles can be what
      // keeps it empty.
      row.build(polyline, arrayOf(row.legs), AcGeDoubleArray());
      EXPECT_EQ(polyline.numVerts(), 0u);
    }
  }
  AcDbPolyline polyline;
  // A scale of 0 would divide the legs by zero, a NaN leg would spread into the vertices, and E3
  // gets a first leg of 0. One check after the three calls covers them.
  createShapeA1(polyline, kO, kX, kY, kI, 0.0, arrayOf({2}), AcGeDoubleArray(), false);
  createShapeA2(polyline, kO, kX, kY, kI, 1.0, arrayOf({NAN, 1}), AcGeDoubleArray(), false);
  createShapeE3(polyline, kO, kX, kY, kI, 1.0, arrayOf({0, 1}), AcGeDoubleArray(), false);
  EXPECT_EQ(polyline.numVerts(), 0u);
}

TEST_F(ShapeBuilders, ScaleDividesLegsAndTheMatrixPlacesTheShape) {
  AcDbPolyline polyline;
  // Legs 1 and 4 become 0.5 and 2. From the origin (1, 0) they give (1, 0.5), (1, 0) and (3, 0),
  // which the matrix then lifts by 1.
  createShapeA2(polyline, AcGePoint3d(1, 0, 0), kX, kY, AcGeMatrix3d::translation(AcGeVector3d(0, 1, 0)), 2.0,
                arrayOf({1, 4}), AcGeDoubleArray(), false);
  expectVertices(polyline, {{1, 1.5, 0}, {1, 1, 0}, {3, 1, 0}});
}

TEST_F(ShapeBuilders, DistancesLongerThanTheirLegsAreReportedWithoutNaN) {
  AcDbPolyline polyline;
  // The first leg of 1 cannot span a height of 2: 1 - 4 is negative, so the sideways reach falls
  // back to 0 and the vertex lands at (0, 2). The last leg has 1 - 1 = 0 and goes straight down to
  // (2, -1).
  createShape25(polyline, kO, kX, kY, kI, 1.0, arrayOf({1, 2, 1, 2, -1}), AcGeDoubleArray(), false);
  EXPECT_EQ(boxes(), 2u);
  expectVertices(polyline, {{0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {2, -1, 0}});
}

TEST_F(ShapeBuilders, NamesParseBackAsTheCatalogueSays) {
  for (int form = 0; form <= 39; ++form) {
    // These two have no name and would raise a box, which the check for 0 boxes further down would
    // catch.
    if (form == 9 || form == 10) continue;
    SCOPED_TRACE(form);
    const CString name = trvGetShapeAsStr(static_cast<TRV_CNBEnums::ShapeForm>(form));
    // "12" names 24 and its rounded variant 25; "12" parses to 24.
    EXPECT_EQ(trvGetStrAsShape(name), form == 25 ? 24 : form);
  }
  EXPECT_EQ(trvGetShapeAsStr(static_cast<TRV_CNBEnums::ShapeForm>(16)), "D3a");
  EXPECT_EQ(trvGetShapeAsStr(static_cast<TRV_CNBEnums::ShapeForm>(40)), "X3D");
  // The 3D name does not round-trip: form 40 is written as X3D but read back as 10, so the loop
  // stops at 39.
  EXPECT_EQ(trvGetStrAsShape("X3D"), 10);
  // This changes the parameter object that the name lookup reads, so the X3D checks must come
  // before it.
  TRV_CRcParam::instanceNc()->setNorm4Shape(static_cast<TRV_CParamEnums::Norm4Shape>(1));
  EXPECT_EQ(trvGetShapeAsStr(static_cast<TRV_CNBEnums::ShapeForm>(40)), "99-3D");
  EXPECT_EQ(trvGetStrAsShape("99-3D"), 10);
  EXPECT_EQ(trvGetStrAsShape(""), 21);
  EXPECT_EQ(trvGetStrAsShape("VE"), 21);
  // Lower case is not matched to a catalogue name; the answer is 10, as for the 3D names.
  EXPECT_EQ(trvGetStrAsShape("b1"), 10);
  EXPECT_EQ(boxes(), 0u);
  // Each unnamed form raises one box, so the count goes from 0 to 4. The check for 0 must
  // therefore stay ahead of this loop.
  for (int form : {9, 10, 41, -1}) EXPECT_EQ(trvGetShapeAsStr(static_cast<TRV_CNBEnums::ShapeForm>(form)), "Never to reach!");
  EXPECT_EQ(boxes(), 4u);
}

}  // namespace
