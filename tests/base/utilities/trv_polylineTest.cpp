// Polyline and element helpers: world-point vertices, copies, placing, shape comparison,
// edited vertices, points on arcs and polygons with arc segments.
#include "TestGeometry.h"
#include "trv_polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AcDbPolyline.h"
#include "AcGeMatrix3d.h"
#include "HostMessageBoxes.h"
#include "gl_tolerances.h"

namespace {

// Checks the polyline and element helpers against numbers worked out by hand. Vertex lists of V
// describe both inputs and expected results: makePoly turns a list into an AcDbPolyline, Poly owns
// it for the length of a test, and expectVertices compares a result with a list to within kTol.
// Most tests loop over a table of cases and put the case name into the failure message. The
// fixture resets the message box log around each test, and many tests end by requiring it to be
// empty, so that an unexpected report fails them too.
constexpr double kTol = 1e-9;

// A bulge belongs to the segment that starts at its vertex. Leaving it out gives 0, a straight
// segment.
struct V {
  double x, y, bulge = 0.0;
};

AcDbPolyline* makePoly(const std::vector<V>& vertices, bool closed = false) {
  auto* pl = new AcDbPolyline;
  for (unsigned i = 0; i < vertices.size(); ++i)
    pl->addVertexAt(i, AcGePoint2d(vertices[i].x, vertices[i].y), vertices[i].bulge);
  pl->setClosed(closed ? Adesk::kTrue : Adesk::kFalse);
  return pl;
}

// Polylines are entities; tests own theirs outside any database.
struct Poly {
  AcDbPolyline* p;
  explicit Poly(const std::vector<V>& vertices = {}, bool closed = false) : p(makePoly(vertices, closed)) {}
  ~Poly() { delete p; }
  // Copying is ruled out because two copies would delete the same polyline.
  Poly(const Poly&) = delete;
  Poly& operator=(const Poly&) = delete;
  AcDbPolyline& operator*() { return *p; }
  AcDbPolyline* operator->() { return p; }
};

void expectVertices(const AcDbPolyline& pl, const std::vector<V>& expected, const std::string& what = "") {
  // A wrong count ends this helper before it indexes past either list. ASSERT returns only from
  // here, so the calling test goes on.
  ASSERT_EQ(pl.numVerts(), expected.size()) << what;
  for (unsigned i = 0; i < expected.size(); ++i) {
    AcGePoint2d p;
    double bulge = 0.0;
    ASSERT_EQ(pl.getPointAt(i, p), Acad::eOk);
    ASSERT_EQ(pl.getBulgeAt(i, bulge), Acad::eOk);
    EXPECT_NEAR(p.x, expected[i].x, kTol) << what << " vertex " << i;
    EXPECT_NEAR(p.y, expected[i].y, kTol) << what << " vertex " << i;
    EXPECT_NEAR(bulge, expected[i].bulge, kTol) << what << " bulge " << i;
  }
}

class Polyline : public testing::Test {
 protected:
  void SetUp() override { host::MessageBoxes::reset(); }
  void TearDown() override { host::MessageBoxes::reset(); }
  static std::size_t boxes() { return host::MessageBoxes::log().size(); }
};

// ---- element record ----

TEST_F(Polyline, ElementAccessorsReadTheVariantOfTheElementType) {
  ELEM line{};
  line.type = 0;
  // Fills the array with 100 to 111, so the expected end point 103, 104, 105 can only come from
  // indices 3 to 5.
  for (int i = 0; i < 12; ++i) line.line[i] = 100.0 + i;  // end point at 3 to 5
  line.apt[0] = 1.0;
  line.bulge = 0.7;  // a line's bulge is never read
  ELEM arc{};
  arc.type = 1;
  arc.bulge = 0.5;
  arc.mpt[0] = 3.0;
  arc.radius = 4.0;
  arc.ept[1] = 6.0;
  arc.winkel = 1.5;
  // Differs from the arc in its type alone, so the accessors must tell the two apart by type while
  // reading the same values.
  ELEM circle = arc;
  circle.type = 2;

  struct Case {
    const ELEM* e;
    int gerade, bogen, kreis;
    double ept[3];
    int hasMpt;
    double bulge, radius, winkel;
  } cases[] = {
      {&line, 1, 0, 0, {103, 104, 105}, 0, 0.0, 0.0, 0.0},
      {&arc, 0, 1, 0, {0, 6, 0}, 1, 0.5, 4.0, 1.5},
      {&circle, 0, 0, 1, {0, 6, 0}, 1, 0.5, 4.0, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e->type);
    EXPECT_EQ(trv_gl_gerade(c.e), c.gerade);
    EXPECT_EQ(trv_gl_bogen(c.e), c.bogen);
    EXPECT_EQ(trv_gl_kreis(c.e), c.kreis);
    double out[3] = {9, 9, 9};
    trv_el_ept(c.e, out);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], c.ept[i]);
    // Prefilled with 9 to show whether the accessor writes. A line has no centre, so the call
    // returns 0 and the 9 stays.
    double mpt[3] = {9, 9, 9};
    EXPECT_EQ(trv_el_mpt(c.e, mpt), c.hasMpt);
    EXPECT_EQ(mpt[0], c.hasMpt ? 3.0 : 9.0);
    EXPECT_EQ(trv_el_bulge(c.e), c.bulge);
    EXPECT_EQ(trv_el_radius(c.e), c.radius);
    EXPECT_EQ(trv_el_winkel(c.e), c.winkel);
  }
  double apt[3] = {};
  trv_el_apt(&line, apt);
  EXPECT_EQ(apt[0], 1.0);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(Polyline, ANullElementIsReportedAndNothingIsRead) {
  double out[3] = {9, 9, 9};
  EXPECT_EQ(trv_gl_gerade(nullptr), 0);
  EXPECT_EQ(trv_el_mpt(nullptr, out), 0);
  trv_el_ept(nullptr, out);
  EXPECT_EQ(trv_el_radius(nullptr), 0.0);
  EXPECT_EQ(out[0], 9.0);
  // One box for each of the four calls above. The 9 left in out shows that neither point accessor
  // wrote to it.
  ASSERT_EQ(boxes(), 4u);
  EXPECT_NE(host::MessageBoxes::log()[0].text.find("p_el\nFile: TRVGLRXDbx"), std::string::npos);
}

// ---- vertices from world points ----

TEST_F(Polyline, TheFirstVertexSetsTheElevationAndLaterOnesAreProjectedIntoThePlane) {
  // The first point's z of 3 becomes the elevation. The later z values 9 and -4 are dropped, since
  // a polyline has one plane for its vertices.
  Poly pl;
  EXPECT_EQ(trvAddVertexAt(*pl, 0, AcGePoint3d(5, 5, 3), 0.0, -1.0, -1.0), Acad::eOk);
  EXPECT_EQ(trvAddVertexAt(*pl, 1, AcGePoint3d(7, 5, 9), 0.0, -1.0, -1.0), Acad::eOk);
  expectVertices(*pl, {{5, 5}, {7, 5}});
  EXPECT_NEAR(pl->elevation(), 3.0, kTol);
  // Moving a vertex by a world point keeps the plane as well.
  EXPECT_EQ(trvSetPointAt(*pl, 1, AcGePoint3d(8, 6, -4)), Acad::eOk);
  expectVertices(*pl, {{5, 5}, {8, 6}});
  // With two vertices present, index 9 is past the end, and the host's refusal is handed back.
  EXPECT_EQ(trvAddVertexAt(*pl, 9, AcGePoint3d(0, 0, 0), 0.0, -1.0, -1.0), Acad::eInvalidInput);
  EXPECT_EQ(boxes(), 0u);  // an empty polyline's missing start point passes silently
}

TEST_F(Polyline, OnATiltedPlaneTheFirstVertexLiesWhereThePointIs) {
  Poly pl;
  // The plane through (2, 3, 4) with this normal lies (2 + 4) / sqrt(2), about 4.243, from the
  // origin. The elevation must therefore be measured along the normal and not taken from the
  // point's z.
  pl->setNormal(AcGeVector3d(1, 0, 1));
  const AcGePoint3d point(2, 3, 4);
  trvAddVertexAt(*pl, 0, point, 0.0, -1.0, -1.0);
  AcGePoint3d world;
  ASSERT_EQ(pl->getPointAt(0, world), Acad::eOk);
  EXPECT_POINT(world, 2, 3, 4);
}

// ---- copies ----

TEST_F(Polyline, CopyKeepsBulgesAndHeaderButNotVertexWidths) {
  Poly src({{0, 0}, {10, 0, 0.4}, {10, 5}});
  // Nonzero widths in the source are what make the zeros in the copy meaningful.
  src->setWidthsAt(0, 1.0, 2.0);
  src->setElevation(2.0);
  src->setThickness(0.5);
  // Starts with a vertex of its own, which the copy must replace and not append to.
  Poly dst({{99, 99}});
  EXPECT_EQ(trv_copyPoly(*src, *dst), Acad::eOk);
  expectVertices(*dst, {{0, 0}, {10, 0, 0.4}, {10, 5}});
  double start = 0.0, end = 0.0;
  dst->getWidthsAt(0, start, end);
  EXPECT_EQ(start, 0.0);
  EXPECT_EQ(end, 0.0);
  EXPECT_EQ(dst->elevation(), 2.0);
  EXPECT_EQ(dst->thickness(), 0.5);

  Poly empty;
  empty->setNormal(AcGeVector3d(0, 0, -1));
  empty->setElevation(7.0);
  empty->setClosed(Adesk::kTrue);
  empty->setPlinegen(Adesk::kTrue);
  // The target still holds three vertices from the first copy. An empty source must remove them
  // and still hand over normal, elevation and both flags.
  EXPECT_EQ(trv_copyPoly(*empty, *dst), Acad::eOk);
  EXPECT_EQ(dst->numVerts(), 0u);
  EXPECT_EQ(dst->normal(), AcGeVector3d(0, 0, -1));
  EXPECT_EQ(dst->elevation(), 7.0);
  EXPECT_TRUE(dst->isClosed());
  EXPECT_TRUE(dst->hasPlinegen());
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(Polyline, CopiesOfOpenAndClosedPolylinesForwardsAndReversed) {
  // Reversing moves each bulge to the other end of its segment and flips its sign. In the open
  // case the arc from (0, 0) to (10, 0) with 0.5 becomes one from (10, 0) to (0, 0), so -0.5
  // stands at (10, 0).
  struct Case {
    const char* name;
    std::vector<V> src;
    bool closed;
    bool reversed;
    std::vector<V> expected;
  } cases[] = {
      {"open reversed", {{0, 0, 0.5}, {10, 0}, {10, 5}}, false, true, {{10, 5}, {10, 0, -0.5}, {0, 0}}},
      {"closed forwards", {{0, 0}, {4, 0, -1.0}, {4, 4}, {0, 4, 0.3}}, true, false,
       {{0, 0}, {4, 0, -1.0}, {4, 4}, {0, 4, 0.3}}},
      // The closing arc from vertex 3 comes first, ending at vertex 0.
      {"closed reversed", {{0, 0}, {4, 0, -1.0}, {4, 4}, {0, 4, 0.3}}, true, true,
       {{0, 0, -0.3}, {0, 4}, {4, 4, 1.0}, {4, 0}}},
  };
  for (const Case& c : cases) {
    Poly src(c.src, c.closed);
    src->setElevation(1.5);
    Poly dst;
    EXPECT_EQ(c.reversed ? trv_copyPolyInvers(*src, *dst) : trv_copyPoly(*src, *dst), Acad::eOk);
    expectVertices(*dst, c.expected, c.name);
    EXPECT_EQ(dst->isClosed(), src->isClosed()) << c.name;
    EXPECT_EQ(dst->elevation(), 1.5) << c.name;
  }
  EXPECT_EQ(boxes(), 0u);
}

// ---- placing ----

TEST_F(Polyline, MoveIntoPolyPlacesTheFirstSegmentOnTheTargets) {
  // The first segment runs along +X, so reaching the target's +Y takes a quarter turn and a shift
  // by (5, 5): (2, 2) turns to (-2, 2) and lands on (3, 7). The side stays 2 long although the
  // target segment is 4 long; nothing is scaled.
  Poly square({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true);
  Poly target({{5, 5}, {5, 9}});  // first segment along +Y
  Poly out;
  EXPECT_EQ(trv_moveIntoPoly(*square, *target, *out), Acad::eOk);
  expectVertices(*out, {{5, 5}, {5, 7}, {3, 7}, {3, 5}});
  EXPECT_TRUE(out->isClosed());

  // A target on the flipped plane keeps the vertices' world positions before placing.
  Poly flipped({{0, 0}, {0, -4}});
  // With this normal the plane's own X axis is world -X while its Y axis stays world +Y. The
  // target's (0, -4) is therefore the same point in world coordinates, but a vertex with a nonzero
  // x is not.
  flipped->setNormal(AcGeVector3d(0, 0, -1));
  Poly path({{0, 0}, {3, 0}, {3, 1}});
  EXPECT_EQ(trv_moveIntoPoly(*path, *flipped, *out), Acad::eOk);
  EXPECT_EQ(out->normal(), AcGeVector3d(0, 0, -1));
  AcGePoint3d p;
  // The target runs from the origin along world -Y; the path turns by a quarter after it.
  const AcGePoint3d expected[] = {{0, 0, 0}, {0, -3, 0}, {1, -3, 0}};
  for (unsigned i = 0; i < 3; ++i) {
    // The overload with a 3D point gives world coordinates, so the check does not depend on the
    // flipped plane's axes.
    out->getPointAt(i, p);
    EXPECT_POINT(p, expected[i].x, expected[i].y, expected[i].z) << "flipped " + std::to_string(i);
  }
  EXPECT_EQ(boxes(), 0u);
}

// ---- comparison ----

TEST_F(Polyline, ComparePolyFindsTheShapeWhateverItsPlaceAndOptions) {
  const std::vector<V> hook = {{0, 0}, {10, 0}, {10, 5}};
  Poly lhs(hook);
  Poly same(hook);
  Poly reversed({{10, 5}, {10, 0}, {0, 0}});
  Poly moved(hook);
  // The rightmost matrix acts first: shift, then turn about (3, 4). Both are rigid, so the shape
  // must still match.
  moved->transformBy(AcGeMatrix3d::rotation(0.7, AcGeVector3d::kZAxis, AcGePoint3d(3, 4, 0)) *
                     AcGeMatrix3d::translation(AcGeVector3d(-20, 8, 0)));
  // Turns right after the long side, where the hook turns left. The reversed hook also turns right
  // but has its short side first, so the reversing option alone cannot match this one.
  Poly mirrored({{0, 0}, {10, 0}, {10, -5}});
  Poly longer({{0, 0}, {10, 0}, {10, 5}, {12, 5}});
  Poly closed(hook, true);
  Poly arcInstead({{0, 0, 0.3}, {10, 0}, {10, 5}});
  Poly slightlyOff({{0, 0}, {10, 0}, {10.001, 5}});

  // The options are passed by pointer, so the values need addresses. A null pointer means the
  // default tolerance or an option that is off.
  const bool yes = true, no = false;
  const double loose = 0.01;
  struct Case {
    const char* name;
    AcDbPolyline* rhs;
    const double* tol;
    const bool* reversed;
    const bool* mirrored;
    int expected;
  } cases[] = {
      {"itself", same.p, nullptr, nullptr, nullptr, 1},
      {"moved and rotated", moved.p, nullptr, nullptr, nullptr, 1},
      {"reversed, no option", reversed.p, nullptr, nullptr, nullptr, 0},
      {"reversed, option off", reversed.p, nullptr, &no, nullptr, 0},
      {"reversed, option on", reversed.p, nullptr, &yes, nullptr, 1},
      {"mirrored, no option", mirrored.p, nullptr, &yes, nullptr, 0},
      {"mirrored, option on", mirrored.p, nullptr, nullptr, &yes, 1},
      {"more vertices", longer.p, nullptr, &yes, &yes, 0},
      {"closed against open", closed.p, nullptr, &yes, &yes, 0},
      {"arc against line", arcInstead.p, nullptr, &yes, &yes, 0},
      {"slightly off, default tolerance", slightlyOff.p, nullptr, nullptr, nullptr, 0},
      {"slightly off, loose tolerance", slightlyOff.p, &loose, nullptr, nullptr, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(trv_comparePoly(*lhs, *c.rhs, c.tol, nullptr, c.reversed, c.mirrored), c.expected) << c.name;
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(Polyline, PerSegmentTolerancesReanchorEachSegment) {
  // The second segment starts 0.05 off, so without re-anchoring it fails even a loose
  // tolerance on its own; with it, each segment is judged alone.
  Poly lhs({{0, 0}, {10, 0}, {10, 5}});
  Poly rhs({{0, 0}, {10.05, 0}, {10.05, 5}});
  AcArray<double> perSegment;
  // First segments of 10 and 10.05 differ by 0.05, within 0.1. The second segments are both 5 long
  // and pass 1e-9 once the offset of their start no longer counts.
  perSegment.append(0.1);
  perSegment.append(1e-9);
  EXPECT_EQ(trv_comparePoly(*lhs, *rhs, nullptr, &perSegment, nullptr, nullptr), 1);
  // Now the first segment has the tight tolerance, and its 0.05 is too much.
  perSegment[0] = 1e-9;
  EXPECT_EQ(trv_comparePoly(*lhs, *rhs, nullptr, &perSegment, nullptr, nullptr), 0);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(Polyline, TheClosingSegmentOfAClosedPolylineIsNotCompared) {
  // Existing drawings are numbered this way: only the last bulge differs.
  Poly lhs({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
  // The bulge at vertex 3 shapes only the segment back to vertex 0. The three segments between the
  // listed vertices are equal, so the result is a match.
  Poly rhs({{0, 0}, {4, 0}, {4, 4}, {0, 4, 0.5}}, true);
  EXPECT_EQ(trv_comparePoly(*lhs, *rhs, nullptr, nullptr, nullptr, nullptr), 1);
}

// ---- edited vertices ----

TEST_F(Polyline, KeepPolyAnglesCarriesTheRestWithTheEditedSegment) {
  const std::vector<V> ref = {{0, 0}, {10, 0}, {10, 5}, {20, 5}};
  const double c30 = std::cos(GL_PI / 6), s30 = std::sin(GL_PI / 6);
  // Rotating (x, y) by -30 degrees about the origin.
  const auto cw = [&](double x, double y) { return V{c30 * x + s30 * y, -s30 * x + c30 * y}; };
  // With backwards 0 the segment before the edited vertex sets the turn and the later vertices
  // follow. In the first case vertex 1 goes from (10, 0) to (0, 10), a turn of 90 degrees; vertex
  // 2 lay (0, 5) from it, which turns to (-5, 0) and gives (-5, 10). In the right-angle case the
  // edited vertex (0, 5) has the origin below it and the still unmoved (10, 5) beside it, and the
  // rest shifts by (-10, 5). With backwards 1 the segment after the edited vertex sets the turn
  // and the earlier vertices follow.
  struct Case {
    const char* name;
    int index;
    int backwards;
    V edited;
    std::vector<V> expected;
  } cases[] = {
      {"turned 90 degrees counter-clockwise", 1, 0, {0, 10}, {{0, 0}, {0, 10}, {-5, 10}, {-5, 20}}},
      {"turned 30 degrees clockwise", 1, 0, cw(10, 0), {{0, 0}, cw(10, 0), cw(10, 5), cw(20, 5)}},
      // The angle at the edited vertex is a right angle: only translated.
      {"right angle", 1, 0, {0, 5}, {{0, 0}, {0, 5}, {0, 10}, {10, 10}}},
      {"backwards about the last vertex", 2, 1, {20, -5}, {{25, -15}, {25, -5}, {20, -5}, {20, 5}}},
  };
  for (const Case& c : cases) {
    Poly before(ref);
    Poly pl(ref);
    // The edit comes before the call: the helper is given the untouched polyline and the edited
    // one, and moves the remaining vertices of the latter.
    pl->setPointAt(static_cast<unsigned>(c.index), AcGePoint2d(c.edited.x, c.edited.y));
    trv_keepPolyAngles(*before, *pl, c.index, c.backwards);
    expectVertices(*pl, c.expected, c.name);
  }
  EXPECT_EQ(boxes(), 0u);
}

// ---- arcs and axes ----

TEST_F(Polyline, PointOnArcWalksTheArcItself) {
  const double h = std::sqrt(0.5);
  const AcGePoint3d o(0, 0, 0);
  // The parameter t is a share of the sweep: half of 270 degrees is 135, hence (-h, h). In the
  // last case the normal points along -Z, so the angle runs clockwise and a quarter turn ends at
  // (0, -1).
  struct Case {
    const char* name;
    AcGeCircArc3d arc;
    double t;
    AcGePoint3d expected;
  } cases[] = {
      {"quarter, half way", AcGeCircArc3d(o, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1, 0, GL_PI / 2), 0.5,
       {h, h, 0}},
      // Past a half turn the walk still follows the arc, not the short way round.
      {"three quarters, half way", AcGeCircArc3d(o, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1, 0, 1.5 * GL_PI),
       0.5, {-h, h, 0}},
      {"full circle, half way", AcGeCircArc3d(o, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 2, 0, 2 * GL_PI), 0.5,
       {-2, 0, 0}},
      {"clockwise, end", AcGeCircArc3d(o, -AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1, 0, GL_PI / 2), 1.0,
       {0, -1, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_POINT(trv_PointOnArc(c.arc, c.t), c.expected.x, c.expected.y, c.expected.z) << c.name;
    // Whatever the sweep or direction, t = 0 must give the arc's own start point.
    EXPECT_POINT(trv_PointOnArc(c.arc, 0.0), c.arc.startPoint().x, c.arc.startPoint().y, 0.0) << c.name;
  }
}

TEST_F(Polyline, ArbitraryXAxisOfNormalsAndTheReportOfAZeroNormal) {
  // For the two normals along Z the expected axis is world Y crossed with the normal, so it flips
  // with the normal's sign. For the X normal it is world Z crossed with it, which is Y.
  struct Case {
    AcGeVector3d normal, expected;
  } cases[] = {
      {{0, 0, 1}, {1, 0, 0}},
      {{0, 0, -1}, {-1, 0, 0}},
      {{1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(trv_GetArbitraryXAxis(c.normal), c.expected);
  EXPECT_EQ(boxes(), 0u);
  // A zero normal has no axis: the result is the zero vector, and one box quotes the call that
  // failed.
  EXPECT_EQ(trv_GetArbitraryXAxis(AcGeVector3d(0, 0, 0)), AcGeVector3d(0, 0, 0));
  ASSERT_EQ(boxes(), 1u);
  EXPECT_NE(host::MessageBoxes::log()[0].text.find("gl_arbaxis ( asDblArray(xAxis), asDblArray(vecNormal))"),
            std::string::npos);
}

// ---- polygon with arc segments ----

TEST_F(Polyline, AreaPerimeterAndCentroidOfPolygonsWithArcs) {
  // The third value of a point is the angle swept by the segment from it to the next point, the
  // last one leading back to the first; 0 is a straight segment. The area carries the sense of
  // rotation, -1 for the clockwise square, while the perimeter stays positive. The half disc has
  // radius 1, so its area is pi / 2, its perimeter the chord 2 plus pi, and its centroid 4 / (3
  // pi), about 0.424, above the chord.
  struct Case {
    const char* name;
    std::vector<std::vector<double>> pts;  // from index 1
    int result;
    double area, perimeter, cx, cy;
  } cases[] = {
      {"unit square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 5100, 1, 4, 0.5, 0.5},
      {"unit square clockwise", {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}, 5100, -1, 4, 0.5, 0.5},
      {"circle of two half circles", {{0, 0, GL_PI}, {2, 0, GL_PI}}, 5100, GL_PI, 2 * GL_PI, 1, 0},
      // A half disc above the chord from (2,0) to (0,0).
      {"half disc", {{0, 0, 0}, {2, 0, GL_PI}}, 5100, GL_PI / 2, 2 + GL_PI, 1, 4 / (3 * GL_PI)},
      {"one vertex", {{3, 3, 0}}, -5001, 0, 0, 7, 7},
  };
  for (const Case& c : cases) {
    // The helper counts points from 1, so the array has one entry more than the case and entry 0
    // stays unused; the count passed on leaves it out.
    std::vector<double[3]> pts(c.pts.size() + 1);
    for (std::size_t i = 0; i < c.pts.size(); ++i)
      for (int k = 0; k < 3; ++k) pts[i + 1][k] = c.pts[i][static_cast<std::size_t>(k)];
    // Prefilled to show what a refused call writes: for one vertex area and perimeter are set to
    // 0, while the centroid keeps its 7.
    double area = 9, perimeter = 9, centroid[3] = {7, 7, 7};
    EXPECT_EQ(trv_gl_area2(pts.data(), static_cast<int>(c.pts.size()), &area, &perimeter, centroid), c.result)
        << c.name;
    EXPECT_NEAR(area, c.area, kTol) << c.name;
    EXPECT_NEAR(perimeter, c.perimeter, kTol) << c.name;
    EXPECT_NEAR(centroid[0], c.cx, kTol) << c.name;
    EXPECT_NEAR(centroid[1], c.cy, kTol) << c.name;
  }
}

}  // namespace
