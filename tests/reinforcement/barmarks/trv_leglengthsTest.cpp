// Leg lengths, length texts and leg dimensions of bar shapes with worked values: the texts
// per unit, straight, directed, arc and renumbered legs, acute corners, the developed length,
// the dimension points of each shape family and where and what the dimension texts are.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "AcGiTextStyle.h"
#include "BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "TRV_CBarMark.h"
#include "TRV_CDictRcParam.h"
#include "TRV_CExDimAdds.h"
#include "TRV_CExGeoAdds.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "gl_tolerances.h"
#include "trv_leglengths.h"

namespace {

using Form = TRV_CNBEnums::ShapeForm;
constexpr double kAdd = 2.220446049250313e-9;

Form form(int f) { return static_cast<Form>(f); }

struct Vertex {
  double x;
  double y;
  double bulge = 0.0;
};

void setVertices(AcDbPolyline& pl, const std::vector<Vertex>& vertices) {
  while (pl.numVerts() > 0) pl.removeVertexAt(0);
  for (const Vertex& v : vertices) pl.addVertexAt(pl.numVerts(), AcGePoint2d(v.x, v.y), v.bulge);
}

TRV_CHookValues hooks(TRV_CNBEnums::HookType start = TRV_CNBEnums::kNoHook,
                      TRV_CNBEnums::HookType end = TRV_CNBEnums::kNoHook) {
  TRV_CHookValues h;
  h.m_HookType[0] = start;
  h.m_HookType[1] = end;
  return h;
}

double leg(int i, const AcDbPolyline& pl, int f, const TRV_CHookValues& h = hooks(), double nm = 1.0,
           const AcGeVector3d* direction = nullptr, const double* step = nullptr, double scale = 1.0) {
  return calcLegLength(i, pl, 0, 0, form(f), h, nm, 0.0, 12.0, 12.0, 0, scale, direction, step, nullptr);
}

void expectPoint(const AcGePoint3d& actual, double x, double y, const char* what) {
  EXPECT_NEAR(actual.x, x, 1e-9) << what;
  EXPECT_NEAR(actual.y, y, 1e-9) << what;
}

}  // namespace

TEST(LegLengths, LengthTextsFollowTheUnit) {
  const double milli = 0.001;
  const double fine = 0.005;
  struct Case {
    double length;
    TRV_CNBEnums::Units unit;
    int radius;
    int raw;
    const double* precision;
    const char* text;
  };
  const Case cases[] = {
      {2.5, TRV_CNBEnums::kMeter, 0, 0, nullptr, "-2.50-"},
      {0.85, TRV_CNBEnums::kMeter, 0, 0, nullptr, "-85-"},
      {0.2, TRV_CNBEnums::kMeter, 1, 0, nullptr, "R=20"},
      {1.0, TRV_CNBEnums::kMeter, 0, 0, nullptr, "-1.00-"},
      {12.0, TRV_CNBEnums::kMeter, 0, 0, nullptr, "-12.00-"},
      {1.23456, TRV_CNBEnums::kMeter, 0, 0, &milli, "-1.235-"},
      {1.23456, TRV_CNBEnums::kMeter, 0, 0, nullptr, "-1.23-"},
      // Trailing zeros beyond two decimals go.
      {2.5, TRV_CNBEnums::kMeter, 0, 0, &fine, "-2.50-"},
      {0.85, TRV_CNBEnums::kMeter, 0, 0, &milli, "-85-"},
      {2.5, TRV_CNBEnums::kMeter, 0, 1, nullptr, "2.50"},
      {1.2, TRV_CNBEnums::kCentimeter, 0, 0, nullptr, "-120-"},
      {0.85, TRV_CNBEnums::kMillimeter, 0, 0, nullptr, "-850-"},
      {1.0, TRV_CNBEnums::kInch, 0, 0, nullptr, "-39.37-"},
      {0.2, TRV_CNBEnums::kCentimeter, 1, 0, nullptr, "R=20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(trvLenAsString(c.length, c.unit, c.radius, c.raw, c.precision), c.text);
  }
}

TEST(LegLengths, StraightLegsMeasureInMetresAlongTheirDirection) {
  AcDbPolyline unit;
  setVertices(unit, {{0, 0}, {1, 0}, {1, 3}});
  EXPECT_DOUBLE_EQ(leg(0, unit, 10), 1.000000002220446);
  // At nm 2 the drawing units are halved.
  EXPECT_NEAR(leg(1, unit, 10, hooks(), 2.0), 1.5 + kAdd, 1e-12);
  // The last vertex has no successor: the leg runs back to the one before.
  EXPECT_NEAR(leg(2, unit, 10), 3.0 + kAdd, 1e-12);
  AcDbPolyline slanted;
  setVertices(slanted, {{0, 0}, {3, 4}});
  const AcGeVector3d x(1.0, 0.0, 0.0);
  EXPECT_NEAR(leg(0, slanted, 10, hooks(), 1.0, &x), 3.0 + kAdd, 1e-12);
  const double step = 0.05;
  AcDbPolyline odd;
  setVertices(odd, {{0, 0}, {1.23, 0}});
  EXPECT_DOUBLE_EQ(leg(0, odd, 10, hooks(), 1.0, nullptr, &step), 1.25);
  // A straight leg that carries a 180 degree hook is divided by the scale factor.
  EXPECT_NEAR(leg(0, unit, 10, hooks(TRV_CNBEnums::k180Hook), 1.0, nullptr, nullptr, 2.0), (1.0 + kAdd) / 2.0, 1e-12);
  // A scale factor of 0 from a file divides nothing.
  EXPECT_NEAR(leg(0, unit, 10, hooks(TRV_CNBEnums::k180Hook), 1.0, nullptr, nullptr, 0.0), 1.0 + kAdd, 1e-12);
}

TEST(LegLengths, ArcLegsMeasureByTheirRadiusOrAlongTheArc) {
  // A half circle of radius 1 from (2, 0) to (4, 0) between two straight legs.
  AcDbPolyline arc;
  setVertices(arc, {{0, 0}, {2, 0, 1.0}, {4, 0}, {4, 3}});
  struct Case {
    int form;
    int leg;
    double length;
  };
  const Case cases[] = {
      {7, 1, 1.0},         // the radius
      {26, 1, 2.0},        // twice the radius
      {10, 1, M_PI},       // along the arc
      {25, 0, 2.0 + kAdd + 1.0},  // legs s and s + 2 reach to the centre
      {25, 2, 3.0 + kAdd + 1.0},
      {32, 2, 3.0 + kAdd + 2.0},  // twice the radius for shape 32 beyond leg 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "form " << c.form << " leg " << c.leg);
    EXPECT_NEAR(leg(c.leg, arc, c.form), c.length, 1e-9);
  }
}

class LegLengthViews : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    TRV_CDictRcParam::rxInit();
    registerBarClasses();
  }

  // An original view in the drawing of a new 12 mm bar mark with bending-roll radius 0.024.
  TRV_CRcBMView* viewOf(int f, const std::vector<Vertex>& vertices) {
    TRV_CExGeoAdds geo;
    geo.setStDiam(12.0);
    geo.setShape(form(f));
    auto* mark = new TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, "B500B", "", 0, TRV_CNBEnums::kNoBlock, nullptr, 0.024);
    testsupport::appendEntity(m_db->modelSpaceId(), mark);
    auto* view = new TRV_CRcBMView(nullptr, TRV_CViewObject::kOrig_BM, AcGePoint3d(vertices[0].x, vertices[0].y, 0.0),
                                   0.0, AcGeVector3d(), 0);
    setVertices(*view, vertices);
    testsupport::appendEntity(m_db->modelSpaceId(), view);
    mark->addViewDBX(view);
    return view;
  }
};

TEST_F(LegLengthViews, AcuteCornersOfShape8ShortenBothLegsWhenAsked) {
  const double a60 = GL_PI / 3.0;
  TRV_CRcBMView* acute = viewOf(8, {{2, 0}, {0, 0}, {2 * std::cos(a60), 2 * std::sin(a60)}});
  TRV_CRcBMView* right = viewOf(8, {{2, 0}, {0, 0}, {0, 2}});
  const double r = 0.024 + acute->getBarMark()->getRealDiameter() / 1000.0;
  const double cut = r / std::tan(GL_PI / 6.0) - r;
  struct Case {
    int ask;
    TRV_CRcBMView* view;
    double shortened;
  };
  for (const Case& c : {Case{0, acute, 0.0}, Case{1, acute, cut}, Case{1, right, 0.0}}) {
    SCOPED_TRACE(testing::Message() << "ask " << c.ask << " cut " << c.shortened);
    TRV_CRcParam::instanceNc(m_db)->setDim4AcuteAngle(c.ask);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(leg(i, *c.view, 8), 2.0 + kAdd - c.shortened, 1e-9) << i;
    // Other shapes are not corrected.
    EXPECT_NEAR(leg(0, *c.view, 10), 2.0 + kAdd, 1e-9);
  }
}

TEST_F(LegLengthViews, TheDevelopedLengthSkipsTheRepeatedLegsOfShape29) {
  // Segments of 1, 2, 3, 4 and 5: legs 3 and 4 are not counted, legs 5 and 6 measure
  // segment 4 (the last one back from the end).
  TRV_CRcBMView* view = viewOf(29, {{0, 0}, {1, 0}, {1, 2}, {4, 2}, {4, 6}, {9, 6}});
  const TRV_CExDimAdds adds;
  EXPECT_NEAR(adds.calcSumLength(view, form(29), hooks(), 0.0, 12.0, 12.0, nullptr, nullptr), 16.0 + 5 * kAdd, 1e-9);
  const double step = 0.5;
  EXPECT_DOUBLE_EQ(adds.calcSumLength(view, form(10), hooks(), 0.0, 12.0, 12.0, nullptr, &step), 15.0);
  // Shape 25: legs of 2 and 3 to the centre of a half circle of radius 1, which counts
  // as its quarter circle less the two radii it gave the legs.
  TRV_CRcBMView* arc = viewOf(25, {{0, 0}, {2, 0, 1.0}, {4, 0}, {4, 3}});
  EXPECT_NEAR(adds.calcSumLength(arc, form(25), hooks(), 0.0, 12.0, 12.0, nullptr, nullptr),
              (2.0 + kAdd + 1.0) + (M_PI / 2.0 - 2.0) + (3.0 + kAdd + 1.0), 1e-9);
}

// ---- dimension points ----

namespace {

struct PointsCase {
  int form;
  int d;
  AcGePoint3d p0;
  AcGePoint3d p1;
};

void expectPoints(const AcDbPolyline& pl, const std::vector<PointsCase>& cases) {
  const AcGePolyline3d none;
  for (const PointsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "form " << c.form << " dimension " << c.d);
    AcGePoint3d P[2];
    AcGePoint3d Q[2];
    AcGeVector3d arcOffset;
    ASSERT_EQ(getPts4Dim(c.d, c.d, 0, form(c.form), P, pl, none, hooks(), Q, pl, 12.0, 12.0, 1.0, 0, 0.0, 1.0,
                         arcOffset, nullptr),
              1);
    expectPoint(P[0], c.p0.x, c.p0.y, "point 0");
    expectPoint(P[1], c.p1.x, c.p1.y, "point 1");
    expectPoint(Q[0], c.p0.x, c.p0.y, "reference 0");
    expectPoint(Q[1], c.p1.x, c.p1.y, "reference 1");
  }
}

AcGePoint3d pt(double x, double y) { return AcGePoint3d(x, y, 0.0); }

}  // namespace

TEST(DimensionPoints, ClosedStirrupFormsMeasureTheirDiagonalsAtTheFeet) {
  // Vertices 0..6; the feet: (3, 0) of vertex 2 on the first leg, (1, -1) of vertex 0 and
  // (4, 2) of vertex 3 on the line through vertices 1 and 2.
  AcDbPolyline pl;
  setVertices(pl, {{0, 0}, {2, 0}, {3, 1}, {3, 3}, {1, 4}, {0, 2}, {0, 1}});
  expectPoints(pl, {
                       {2, 0, pt(0, 0), pt(2, 0)},
                       {2, 1, pt(0, 0), pt(1, 1)},
                       {3, 1, pt(2, 0), pt(3, 1)},
                       {3, 2, pt(2, 0), pt(3, 0)},
                       {27, 3, pt(3, 1), pt(3, 0)},
                       {3, 4, pt(1, 4), pt(0, 2)},
                       {4, 2, pt(3, 1), pt(3, 3)},
                       {4, 3, pt(2, 0), pt(3, 0)},
                       {30, 4, pt(3, 1), pt(3, 0)},
                       {4, 5, pt(0, 2), pt(0, 1)},
                       {29, 3, pt(0, 0), pt(1, -1)},
                       {29, 4, pt(3, 3), pt(4, 2)},
                       {29, 5, pt(3, 3), pt(1, 4)},
                       {5, 4, pt(1, 4), pt(0, 2)},
                       {5, 5, pt(2, 0), pt(3, 0)},
                       {35, 6, pt(3, 1), pt(3, 0)},
                       {5, 7, pt(3, 3), pt(1, 4)},
                   });
}

TEST(DimensionPoints, ArcFormsMeasureToTheCentreAndOtherFormsAlongTheirSegments) {
  // A half circle of radius 1 about (3, 0) from vertex 1 to vertex 2.
  AcDbPolyline pl;
  setVertices(pl, {{0, 0}, {2, 0, 1.0}, {4, 0}, {4, 2}});
  expectPoints(pl, {
                       {7, 0, pt(0, 0), pt(2, 0)},
                       {7, 1, pt(2, 0), pt(4, 0)},
                       {7, 2, pt(4, 0), pt(3, 0)},
                       {25, 0, pt(0, 0), pt(4, 0)},
                       {25, 1, pt(4, 0), pt(3, 0)},
                       {25, 2, pt(4, 0), pt(4, 2)},
                       {26, 0, pt(0, 0), pt(3, 0)},
                       {26, 1, pt(3, 0), pt(4, -1)},
                       {18, 2, pt(4, 0), pt(4, 2)},
                   });
  // The text of an arc leg moves out to the arc.
  AcGePoint3d P[2];
  AcGePoint3d Q[2];
  AcGeVector3d arcOffset;
  const AcGePolyline3d none;
  ASSERT_EQ(getPts4Dim(1, 1, 0, form(18), P, pl, none, hooks(), Q, pl, 12, 12, 1, 0, 0, 1, arcOffset, nullptr), 1);
  expectPoint(AcGePoint3d::kOrigin + arcOffset, 0.0, -1.0, "arc offset");
  // A 3D bar measures between its control points.
  AcGePoint3dArray points;
  points.append(pt(0, 0));
  points.append(AcGePoint3d(1, 2, 3));
  const AcGePolyline3d bar(points);
  ASSERT_EQ(getPts4Dim(0, 0, 0, form(40), P, pl, bar, hooks(), Q, pl, 12, 12, 1, 0, 0, 1, arcOffset, nullptr), 1);
  EXPECT_EQ(P[1], AcGePoint3d(1, 2, 3));
  EXPECT_EQ(0, getPts4Dim(1, 1, 0, form(40), P, pl, bar, hooks(), Q, pl, 12, 12, 1, 0, 0, 1, arcOffset, nullptr));
}

// ---- dimension texts ----

namespace {

class DimensionTexts : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    m_Style.setTextSize(0.125);
    // An A2 of legs 0.80 and 2.40 at nm 1.
    setVertices(m_Shape, {{0, 0.8}, {0, 0}, {2.4, 0}});
    m_Adds.setVecDimValues(std::vector<TRV_CDimValues>(2));
  }

  int place(int d, AcGePoint3d& text, AcGePoint3d& insert, CString& label, const AcDbPolyline* view = nullptr,
            TRV_CNBEnums::Units unit = TRV_CNBEnums::kMeter) {
    AcGeVector3d direction;
    const double nm = 1.0;
    const double extra = 0.0;
    const Form f = form(18);
    return m_Adds.calcInsertPoint(d, d == 1, f, nm, extra, text, insert, direction, m_Shape, m_Shape, m_Bar, m_Style,
                                  label, 0, m_Hooks, 12.0, 12.0, 0.024, nullptr, 1.0, unit, nullptr, view, 0);
  }

  AcGiTextStyle m_Style;
  AcDbPolyline m_Shape;
  AcGePolyline3d m_Bar;
  TRV_CHookValues m_Hooks;
  TRV_CExDimAdds m_Adds;
};

}  // namespace

TEST_F(DimensionTexts, EachLegGetsItsLengthInTheUnitAtTheMiddleOfTheLeg) {
  struct Case {
    int d;
    TRV_CNBEnums::Units unit;
    const char* text;
    AcGePoint3d middle;
  };
  for (const Case& c : {Case{0, TRV_CNBEnums::kMeter, "-80-", pt(0, 0.4)}, Case{1, TRV_CNBEnums::kMeter, "-2.40-", pt(1.2, 0)},
                        Case{1, TRV_CNBEnums::kCentimeter, "-240-", pt(1.2, 0)}}) {
    SCOPED_TRACE(c.text);
    AcGePoint3d text;
    AcGePoint3d insert;
    CString label;
    ASSERT_EQ(place(c.d, text, insert, label, nullptr, c.unit), 1);
    EXPECT_STREQ(label, c.text);
    expectPoint(insert, c.middle.x, c.middle.y, "insertion point");
    // The text is centred on the insertion point, beside the leg.
    EXPECT_GT(insert.distanceTo(text), 0.0);
  }
}

TEST_F(DimensionTexts, StoredOffsetsScaleWithTheTextSizeAndHiddenOrShortLegsGetNoText) {
  AcGePoint3d text;
  AcGePoint3d plain;
  CString label;
  m_Style.setTextSize(0.25);
  ASSERT_EQ(place(1, text, plain, label), 1);
  m_Adds.getVecDimValuesNc()[1].m_PosLegDim = AcGeVector3d(0.0, 0.2, 0.0);
  AcGePoint3d moved;
  label.Empty();
  ASSERT_EQ(place(1, text, moved, label), 1);
  EXPECT_NEAR(moved.distanceTo(plain), 0.2 + 0.125, 1e-9);
  m_Style.setTextSize(0.125);
  label.Empty();
  ASSERT_EQ(place(1, text, moved, label), 1);
  EXPECT_NEAR(moved.distanceTo(plain), 0.2, 1e-9);
  // A given text replaces the length.
  label = "-a...b-";
  ASSERT_EQ(place(1, text, moved, label), 1);
  EXPECT_STREQ(label, "-a...b-");
  // The float maximum hides the texts; a dimension beyond the values has none.
  m_Style.setTextSize(FLT_MAX);
  EXPECT_EQ(place(1, text, moved, label), 0);
  m_Style.setTextSize(0.125);
  EXPECT_EQ(place(2, text, moved, label), 0);
  // A leg of no length has no text, a given one neither.
  setVertices(m_Shape, {{0, 0}, {0, 0}, {2.4, 0}});
  EXPECT_EQ(place(0, text, moved, label), 0);
}

TEST_F(DimensionTexts, DrawingWritesTheShownTextsOnly) {
  HostRecordingWorldDraw draw;
  const double nm = 1.0;
  const double zero = 0.0;
  auto texts = [&draw] {
    std::vector<std::string> drawn;
    for (const HostDrawRecord& r : draw.records())
      if (r.kind == HostDrawPrimitive::kText && !r.text.empty()) drawn.push_back(r.text);
    return drawn;
  };
  auto drawAll = [&](const CStringArray* given) {
    draw.recording().clear();
    return m_Adds.drawLinearDim(&draw, form(18), m_Shape, m_Shape, m_Bar, m_Style, nm, zero, zero, 0, m_Hooks, 12.0,
                                12.0, 0.024, 1.0, TRV_CNBEnums::kMeter, nullptr, given, nullptr);
  };
  EXPECT_EQ(drawAll(nullptr), 1);
  EXPECT_EQ(texts(), (std::vector<std::string>{"-80-", "-2.40-"}));
  CStringArray given;
  given.SetSize(2);
  given.SetAt(1, "-2.00...2.40-");
  drawAll(&given);
  EXPECT_EQ(texts(), (std::vector<std::string>{"-80-", "-2.00...2.40-"}));
  m_Adds.getVecDimValuesNc()[0].m_ShowDim = Adesk::kFalse;
  drawAll(nullptr);
  EXPECT_EQ(texts(), (std::vector<std::string>{"-2.40-"}));
  // Texts this small are placed but not drawn.
  m_Style.setTextSize(0.0001);
  drawAll(nullptr);
  EXPECT_TRUE(texts().empty());
}

TEST_F(DimensionTexts, A180DegreeHookIsDimensionedWithItsBend) {
  // The hook rebuilt as a U measures its straight end; the bend 2 x (0.012 + 0.024) is added:
  // 5 x 12 mm + 0.036 + 0.072 = 0.168 in all, where the straight end alone is 0.096; without
  // a view the length is rounded to centimetres.
  m_Hooks.m_HookType[0] = TRV_CNBEnums::k180Hook;
  m_Hooks.m_LengthDS[0] = 5.0;
  setVertices(m_Shape, {{0, 0.3}, {0, 0}, {2.4, 0}});
  AcGePoint3d text;
  AcGePoint3d insert;
  AcGeVector3d direction;
  CString label;
  const double nm = 1.0;
  const double extra = 0.0;
  const Form f = form(10);
  ASSERT_EQ(m_Adds.calcInsertPoint(0, 0, f, nm, extra, text, insert, direction, m_Shape, m_Shape, m_Bar, m_Style,
                                   label, 0, m_Hooks, 12.0, 12.0, 0.024, nullptr, 1.0, TRV_CNBEnums::kMeter, nullptr,
                                   nullptr, 0),
            1);
  EXPECT_STREQ(label, "-17-");
}
