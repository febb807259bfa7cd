// The hook correction of a shape polyline: standard and parallel hooks shifted and cut to
// their real length, the sideways shift, 180 degree hooks rebuilt as a U, the forms whose
// hooks stay, the widening of saucepans, and stripping hooks; with worked values.
#include "trv_hookcorrection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BarMarkValueFixture.h"
#include "gl_tolerances.h"
#include "trv_barfunctions.h"

namespace {

class HookCorrection : public BarMarkValueFixture {};

struct Vertex {
  double x, y;
};

void fill(AcDbPolyline& pl, const std::vector<Vertex>& vertices) {
  for (const Vertex& v : vertices) pl.addVertexAt(pl.numVerts(), AcGePoint2d(v.x, v.y));
}

void expectVertices(const AcDbPolyline& pl, const std::vector<Vertex>& expected) {
  ASSERT_EQ(pl.numVerts(), expected.size());
  for (unsigned i = 0; i < pl.numVerts(); ++i) {
    SCOPED_TRACE("vertex " + std::to_string(i));
    AcGePoint3d p;
    ASSERT_EQ(pl.getPointAt(i, p), Acad::eOk);
    EXPECT_NEAR(p.x, expected[i].x, 1e-12);
    EXPECT_NEAR(p.y, expected[i].y, 1e-12);
  }
}

// Diameter 10 (rD = nD = 0.005), Rh = 0.02, hook angle 135 degrees, straight part 5
// diameters, drawn as outline.
TRV_BarOutlineInput hookedBar(int form) {
  TRV_BarOutlineInput in;
  in.shape = static_cast<TRV_CNBEnums::ShapeForm>(form);
  in.realDiameter = in.diameter = 10;
  in.bendRadius = in.hookBendRadius = 0.02;
  in.hookAngle = 3 * GL_PI / 4;
  in.hooks.m_LengthDS[0] = 5;
  in.hooks.m_LengthDS[1] = 99;  // never read for the length of a standard hook
  in.drawOutline = true;
  return in;
}

// cot(theta / 2) = tan(pi / 8) for 135 degrees.
const double kCot = std::tan(GL_PI / 8);
const double kA = (kCot - 1) * (0.01 + 0.02);             // shift along the turned direction
const double kB = kCot * (0.01 + 0.02) + 0.01 * 5;         // straight length of the hook
const double kShift = -kA * std::sqrt(0.5);                // each component of the shift

TEST_F(HookCorrection, StandardEndHookIsShiftedByAAndCutToB) {
  TRV_BarOutlineInput in = hookedBar(18);
  in.hooks.m_HookType[1] = TRV_CNBEnums::kStdHook;
  AcDbPolyline pl;
  fill(pl, {{0, 0}, {1, 0}, {1, 0.1}});
  correct4Hooks(in, pl, nullptr);
  // Turned by +135 degrees about the inner end, the hook points to (-1, -1): the shift is A
  // along (1, 1), with A negative.
  expectVertices(pl, {{0, 0}, {1 - kShift, -kShift}, {1 - kShift, -kShift + kB}});
  EXPECT_EQ(boxes(), 0u);
}

// Next to an arc the hook is not shifted but the arc grows by |A| on the hook side.
TEST_F(HookCorrection, StandardHookAfterAnArcLengthensTheArc) {
  TRV_BarOutlineInput in = hookedBar(26);
  in.hooks.m_HookType[1] = TRV_CNBEnums::kStdHook;
  AcDbPolyline pl;
  // A quarter circle about (0, 1) from (0, 0) to (1, 1), then the hook straight on.
  pl.addVertexAt(0, AcGePoint2d(0, 0), std::tan(GL_PI / 8));
  pl.addVertexAt(1, AcGePoint2d(1, 1));
  pl.addVertexAt(2, AcGePoint2d(1, 1.1));
  correct4Hooks(in, pl, nullptr);
  const double delta = -kA;  // the radius is 1
  const double x = std::cos(delta), y = 1 + std::sin(delta);
  expectVertices(pl, {{0, 0}, {x, y}, {x, y + kB}});
  double bulge = 0.0;
  ASSERT_EQ(pl.getBulgeAt(0, bulge), Acad::eOk);
  EXPECT_NEAR(bulge, std::tan((GL_PI / 2 + delta) / 4), 1e-12);
}

TEST_F(HookCorrection, ParallelStartHookIsShiftedSidewaysWhereItWouldLieOnTheBar) {
  struct Case {
    const char* name;
    double farY;      // the last leg runs up (the bar turns away) or down
    bool sideways;    // the hook gets the shift by one diameter
  };
  for (const Case& c : {Case{"turning away", 1.0, false}, Case{"turning towards", -1.0, true}}) {
    SCOPED_TRACE(c.name);
    TRV_BarOutlineInput in = hookedBar(19);
    in.hooks.m_HookType[0] = TRV_CNBEnums::kB3Parallel;
    AcDbPolyline pl;
    fill(pl, {{0, 0.1}, {0, 0}, {1, 0}, {1, c.farY}});
    correct4Hooks(in, pl, nullptr);
    // Turned by -135 degrees the hook points to (1, -1): the shift is A along (-1, 1).
    double x = kShift, y = -kShift;
    // One bar diameter (0.01) square to (1, -1), turned back to the bar's side.
    if (c.sideways) {
      x += 0.01 * std::sqrt(0.5);
      y += 0.01 * std::sqrt(0.5);
    }
    expectVertices(pl, {{x, y + kB}, {x, y}, {1, 0}, {1, c.farY}});
  }
  // Forms 17, 0 and 6 never get the sideways shift.
  TRV_BarOutlineInput a1 = hookedBar(17);
  a1.hooks.m_HookType[0] = TRV_CNBEnums::kB3Parallel;
  AcDbPolyline pl;
  fill(pl, {{0, 0.1}, {0, 0}, {1, 0}, {1, -1}});
  correct4Hooks(a1, pl, nullptr);
  expectVertices(pl, {{kShift, -kShift + kB}, {kShift, -kShift}, {1, 0}, {1, -1}});
}

TEST_F(HookCorrection, HooksStayAsStoredWithoutReestablishOutlineOrForFormsElevenAndFifteen) {
  struct Case {
    const char* name;
    int form;
    int reestablish;
    bool outline;
  };
  for (const Case& c : {Case{"not re-established", 18, 0, true}, Case{"no outline", 18, 1, false},
                        Case{"form 11", 11, 1, true}, Case{"form 15", 15, 1, true}}) {
    SCOPED_TRACE(c.name);
    TRV_BarOutlineInput in = hookedBar(c.form);
    in.exInFwReestablish = c.reestablish;
    in.drawOutline = c.outline;
    in.hooks.m_HookType[0] = in.hooks.m_HookType[1] = TRV_CNBEnums::kStdHook;
    AcDbPolyline pl;
    fill(pl, {{0, 0.1}, {0, 0}, {1, 0}, {1, 0.1}});
    correct4Hooks(in, pl, nullptr);
    expectVertices(pl, {{0, 0.1}, {0, 0}, {1, 0}, {1, 0.1}});
  }
}

// L = 5 x 10 / 1000 + (0.01 + 0.02) + 2 (0.01 + 0.02) = 0.14, W = 2 (0.01 + 0.02) = 0.06.
TEST_F(HookCorrection, HundredEightyDegreeHooksAreRebuiltAsAU) {
  const double L = trvRealHookLength(5, 10, 10, TRV_CNBEnums::k180Hook, 0.02);
  ASSERT_NEAR(L, 0.14, 1e-12);
  const double W = 0.06;
  struct Case {
    const char* name;
    bool otherSide;
    bool outline;
    double scale;
    std::vector<Vertex> expected;
  };
  const std::vector<Case> cases = {
      {"end hook", false, true, 3.0, {{0, 0}, {1, 0}, {1, W}, {1 - (L - W), W}}},
      {"other side", true, true, 3.0, {{0, 0}, {1, 0}, {1, -W}, {1 - (L - W), -W}}},
      // Without outline the legs follow the view's scale factor; the hook is rebuilt anyway.
      {"scaled", false, false, 2.0, {{0, 0}, {1, 0}, {1, 2 * W}, {1 - 2 * (L - W), 2 * W}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRV_BarOutlineInput in = hookedBar(18);
    in.hooks.m_HookType[1] = TRV_CNBEnums::k180Hook;
    in.hooks.m_HookOtherSide[1] = c.otherSide;
    in.drawOutline = c.outline;
    in.scaleFactor = c.scale;
    AcDbPolyline pl;
    fill(pl, {{0, 0}, {1, 0}, {1, 0.05}});
    correct4Hooks(in, pl, nullptr);
    expectVertices(pl, c.expected);
  }
  // At the start the U opens the other way round, so both ends bend to the same side.
  TRV_BarOutlineInput in = hookedBar(18);
  in.hooks.m_HookType[0] = TRV_CNBEnums::k180Hook;
  AcDbPolyline pl;
  fill(pl, {{0, 0.05}, {0, 0}, {1, 0}});
  correct4Hooks(in, pl, nullptr);
  expectVertices(pl, {{L - W, W}, {0, W}, {0, 0}, {1, 0}});
}

TEST_F(HookCorrection, SaucepansOfFormEightAreWidenedByOneDiameter) {
  struct Case {
    const char* name;
    double secondCornerX;  // 1 gives right angles; a little more makes them 89.9 degrees
    bool widened;
  };
  const double slanted = 1.0 + std::tan(0.1 * GL_PI / 180);
  for (const Case& c : {Case{"right angles", 1.0, true}, Case{"89.9 degrees", slanted, false}}) {
    SCOPED_TRACE(c.name);
    TRV_BarOutlineInput in = hookedBar(8);
    AcDbPolyline pl;
    fill(pl, {{0, 1}, {1, 1}, {c.secondCornerX, 0}, {2, 0}, {2, 1}, {3, 1}});
    EXPECT_EQ(isItASaucePan(pl, 1, in.hooks), c.widened ? 1 : 0);
    correct4Hooks(in, pl, nullptr);
    const double w = c.widened ? 0.01 : 0.0;
    expectVertices(pl, {{0, 1}, {1 + w, 1}, {c.secondCornerX, 0}, {2, 0}, {2 - w, 1}, {3, 1}});
  }
  // The mirrored pan (270, 90, 90, 270) counts too.
  AcDbPolyline mirrored;
  fill(mirrored, {{0, -1}, {1, -1}, {1, 0}, {2, 0}, {2, -1}, {3, -1}});
  EXPECT_EQ(isItASaucePan(mirrored, 1, TRV_CHookValues()), 1);
}

std::vector<Vertex> verticesOf(const AcDbPolyline& pl) {
  std::vector<Vertex> vertices;
  for (unsigned i = 0; i < pl.numVerts(); ++i) {
    AcGePoint3d p;
    pl.getPointAt(i, p);
    vertices.push_back({p.x, p.y});
  }
  return vertices;
}

double segmentLength(const AcDbPolyline& pl, unsigned segment) {
  AcGePoint3d a;
  AcGePoint3d b;
  pl.getPointAt(segment, a);
  pl.getPointAt(segment + 1, b);
  return a.distanceTo(b);
}

// A new bar mark has no straight hook length: the hook is taken as the view's polyline holds
// it. A hook segment of 0.05 at diameter 10 draws as a set length of 5 diameters would, for
// each kind of hook and at either end, instead of reaching out by -FLT_MAX.
TEST_F(HookCorrection, AnUnsetStraightLengthIsTheHookSegmentOfTheView) {
  struct Case {
    const char* name;
    int end;
    TRV_CNBEnums::HookType type;
    bool outline;
    bool withView;  // else the working polyline itself holds the hook
  };
  const std::vector<Case> cases = {
      {"standard end hook", 1, TRV_CNBEnums::kStdHook, true, true},
      {"standard start hook", 0, TRV_CNBEnums::kStdHook, true, true},
      {"parallel end hook without a view", 1, TRV_CNBEnums::kB3Parallel, true, false},
      {"180 degree end hook", 1, TRV_CNBEnums::k180Hook, true, true},
      {"180 degree start hook without outline", 0, TRV_CNBEnums::k180Hook, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbPolyline view;
    if (c.end == 1)
      fill(view, {{0, 0}, {1, 0}, {1, 0.05}});
    else
      fill(view, {{0, 0.05}, {0, 0}, {1, 0}});
    const auto corrected = [&](double length) {
      TRV_BarOutlineInput in = hookedBar(18);
      in.hooks.m_HookType[c.end] = c.type;
      in.hooks.setBothLength(length);
      in.drawOutline = c.outline;
      in.scaleFactor = 2.0;
      if (c.withView) in.viewPolyline = &view;
      AcDbPolyline pl;
      fill(pl, verticesOf(view));
      correct4Hooks(in, pl, nullptr);
      return verticesOf(pl);
    };
    AcDbPolyline unset;
    fill(unset, corrected(TRV_CHookValues::kUnsetLength));
    expectVertices(unset, corrected(5));
  }
  // A "B1" gets new hooks whatever its hook types: each one's straight leg is as long as the
  // diagonal the stirrup starts with (here at nm 2, which the view's polyline already holds).
  AcDbPolyline stirrup;
  fill(stirrup, {{1.0, 0.6}, {1.2, 0.8}, {0, 0.8}, {0, 0}, {1.2, 0}, {1.2, 0.8}});
  AcDbPolyline rebuilt;
  getPolyHooksCorrect(rebuilt, stirrup, static_cast<TRV_CNBEnums::ShapeForm>(0), 0.02, TRV_CHookValues(), 10, 10,
                      AcGeVector3d::kZAxis, 2.0, 1.0, 0, 1);
  ASSERT_EQ(rebuilt.numVerts(), 8u);
  EXPECT_NEAR(segmentLength(rebuilt, 0), 0.2 * std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(segmentLength(rebuilt, 6), 0.2 * std::sqrt(2.0), 1e-12);
  for (const Vertex& v : verticesOf(rebuilt)) {
    EXPECT_GE(v.x, -0.5);
    EXPECT_LE(v.x, 1.7);
    EXPECT_GE(v.y, -0.5);
    EXPECT_LE(v.y, 1.3);
  }
}

TEST_F(HookCorrection, StrippingHooksAnswersTheLastVertexLeft) {
  TRV_CHookValues hooks;
  hooks.m_HookType[0] = hooks.m_HookType[1] = TRV_CNBEnums::kStdHook;
  AcDbPolyline source;
  fill(source, {{0, 0.1}, {0, 0}, {1, 0}, {2, 0}, {2, 0.1}});
  AcDbPolyline target;
  EXPECT_EQ(getPolyWithoutHooks(hooks, 5, source, target, nullptr), 2);  // the bar mark's count - 3
  expectVertices(target, {{0, 0}, {1, 0}, {2, 0}});

  TRV_HookStripView view;
  view.exInFwReestablish = 0;
  view.vertexCount = 5;
  AcDbPolyline kept;
  EXPECT_EQ(getPolyWithoutHooks(hooks, 5, source, kept, &view), 4);
  EXPECT_EQ(kept.numVerts(), 5u);

  view.is3DBar = true;
  AcDbPolyline untouched;
  EXPECT_EQ(getPolyWithoutHooks(hooks, 5, source, untouched, &view), 0);
  EXPECT_EQ(untouched.numVerts(), 0u);

  // 180 degree hooks come off only while the polyline has more vertices than the view.
  TRV_CHookValues u;
  u.m_HookType[0] = u.m_HookType[1] = TRV_CNBEnums::k180Hook;
  AcDbPolyline pl;
  fill(pl, {{0, 0.1}, {0, 0}, {1, 0}, {1, 0.1}});
  remove180Hooks(u, 4, pl);
  EXPECT_EQ(pl.numVerts(), 4u);
  remove180Hooks(u, 3, pl);
  expectVertices(pl, {{0, 0}, {1, 0}});
}

}  // namespace
