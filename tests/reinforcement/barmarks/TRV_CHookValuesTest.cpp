// Hook values: defaults, both records with their version gate and damaged items, the bar-list
// code, the comparison and the bend angle at a vertex.
#include "TRV_CHookValues.h"

#include <gtest/gtest.h>

#include "AcDbPolyline.h"
#include "BarMarkValueFixture.h"
#include "RecordItems.h"
#include "ValueRecordReads.h"
#include "gl_tolerances.h"

using namespace recorditems;

namespace {

// Compared with EXPECT_EQ throughout, so a length that was never set has to come back as exactly
// this value, not merely near it.
constexpr double kUnset = TRV_CHookValues::kUnsetLength;

class HookValues : public BarMarkValueFixture {};

// The two ends differ in type and side, so a record that swaps them no longer matches. The start's
// side is left at its default, which the record test expects as 0.
TRV_CHookValues sampleHooks() {
  TRV_CHookValues hooks;
  hooks.m_HookType[0] = TRV_CNBEnums::kAngleHook;
  hooks.m_HookType[1] = TRV_CNBEnums::k180Hook;
  hooks.m_HookOtherSide[1] = Adesk::kTrue;
  hooks.setBothLength(5.0);
  return hooks;
}

// Polylines are not copyable: each test fills its own.
struct Line : AcDbPolyline {
  // Appending at numVerts() keeps the vertices in the order of the list, and the angle tests
  // address them by that index.
  Line(std::initializer_list<std::pair<double, double>> points) {
    for (const auto& [x, y] : points) addVertexAt(numVerts(), AcGePoint2d(x, y));
  }
};

TEST_F(HookValues, DefaultsHaveNoHooksAndUnsetLengthsAndPassTheirCheck) {
  const TRV_CHookValues hooks;
  EXPECT_EQ(hooks.getNrOfHooks(), 0);
  EXPECT_EQ(hooks.getSTLIStr(1), "---");
  EXPECT_EQ(hooks.m_LengthDS[0], kUnset);
  EXPECT_EQ(hooks.m_LengthDS[1], kUnset);
  hooks.check();
  EXPECT_EQ(boxes(), 0u);
}

// The second length is still kUnset, so the one assignment of -1.0 breaks two rules: one box each
// for type 7 and side 2, plus two for the lengths, makes 4. An unset pair passes, as the defaults
// show.
TEST_F(HookValues, CheckReportsEachBrokenInvariant) {
  TRV_CHookValues hooks;
  hooks.m_HookType[1] = static_cast<TRV_CNBEnums::HookType>(7);
  hooks.m_HookOtherSide[0] = 2;
  hooks.m_LengthDS[0] = -1.0;  // negative and unequal to the other length
  hooks.check();
  EXPECT_EQ(boxes(), 4u);
}

TEST_F(HookValues, RecordsFollowTheTableAndReadBackEqual) {
  const TRV_CHookValues hooks = sampleHooks();
  HostDwgItemFiler dwg;
  ASSERT_EQ(hooks.dwgOutFields(&dwg), Acad::eOk);
  // Type and side alternate, start before end, and both lengths follow. The position of an item is
  // its sole identification, since the DXF codes 70 and 40 repeat.
  expectItems(dwg, {I16(2), Bool32{0}, I16(4), Bool32{1}, 5.0, 5.0});
  HostDxfItemFiler dxf;
  ASSERT_EQ(hooks.dxfOutFields(&dxf), Acad::eOk);
  expectItems(dxf, {{70, I16(2)}, {70, Bool32{0}}, {70, I16(4)}, {70, Bool32{1}}, {40, 5.0}, {40, 5.0}});
  dxf.rewind();

  TRV_CHookValues fromDwg;
  TRV_CHookValues fromDxf;
  // Version 807 lies above the gate at 700, so both lengths are read from the record.
  readBoth(dwg, dxf, 807, fromDwg, fromDxf);
  EXPECT_EQ(fromDwg == hooks, 1);
  EXPECT_EQ(fromDxf == hooks, 1);
}

TEST_F(HookValues, RecordsBefore700CarryOneLengthForBothEnds) {
  struct Case {
    long version;
    std::vector<Item> items;
    double second;
  };
  // At 699 the fifth item is the last and its 3.0 goes to both ends; at 700 a sixth item is read
  // and the second end gets 4.0.
  const std::vector<Case> cases = {
      {699, {{70, I16(1)}, {70, Flag{0}}, {70, I16(0)}, {70, Flag{0}}, {40, 3.0}}, 3.0},
      {700, {{70, I16(1)}, {70, Flag{0}}, {70, I16(0)}, {70, Flag{0}}, {40, 3.0}, {40, 4.0}}, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TRV_CHookValues fromDwg;
    TRV_CHookValues fromDxf;
    readBothFromItems(c.items, c.version, fromDwg, fromDxf);
    for (const TRV_CHookValues* hooks : {&fromDwg, &fromDxf}) {
      EXPECT_EQ(hooks->m_HookType[0], TRV_CNBEnums::kStdHook);
      EXPECT_EQ(hooks->m_LengthDS[0], 3.0);
      EXPECT_EQ(hooks->m_LengthDS[1], c.second);
    }
  }
}

TEST_F(HookValues, AnUnsetLengthSurvivesTheRoundingOfDxfText) {
  HostDxfItemFiler dxf;
  writeDxf(dxf, {{70, I16(0)}, {70, I16(0)}, {70, I16(0)}, {70, I16(0)}, {40, -3.402823e38}, {40, -3.4028e38}});
  dxf.rewind();
  TRV_CHookValues hooks;
  // Set to 1.0 beforehand so that kUnset afterwards must come from the read and not from the
  // constructor.
  hooks.setBothLength(1.0);
  ASSERT_EQ(hooks.dxfInFields(&dxf, 807), Acad::eOk);
  EXPECT_EQ(hooks.m_LengthDS[0], kUnset);
  EXPECT_EQ(hooks.m_LengthDS[1], kUnset);
}

TEST_F(HookValues, ItemsOfAnotherKindStopTheReadWithOneBox) {
  HostDwgItemFiler dwg;
  // The second item is a double where the start's side is due, so the read stops there.
  writeDwg(dwg, {I16(1), 2.5, I16(0), Bool32{0}, 1.0, 1.0});
  TRV_CHookValues hooks;
  EXPECT_EQ(hooks.dwgInFields(&dwg, 807), Acad::eDwgObjectImproperlyRead);
  HostDxfItemFiler dxf;
  // Two good items, then a string where the end's type is due. Together with the DWG read above
  // this makes the two boxes counted at the end.
  writeDxf(dxf, {{70, I16(1)}, {70, I16(0)}, {1, std::string("x")}});
  dxf.rewind();
  EXPECT_EQ(hooks.dxfInFields(&dxf, 807), Acad::eBadDxfSequence);
  EXPECT_EQ(boxes(), 2u);
}

TEST_F(HookValues, BarListCodeTakesTheKindBeforeTheEnd) {
  struct Case {
    TRV_CNBEnums::HookType start, end;
    Adesk::Boolean startOther, endOther;
    int asStored;
    const char* code;
  };
  // The first letter is the kind, then one place per end. In "PRL" the 180 hook alone would give
  // S, but the parallel kind at the other end wins; the sides 1 and 0 give R and L. In "P-R" the
  // start has no hook, so it shows a dash although its side flag is set. Passing 0 for asStored
  // turns the L of "UL-" into R.
  const Case cases[] = {
      {TRV_CNBEnums::kStdHook, TRV_CNBEnums::kNoHook, 0, 0, 1, "UL-"},
      {TRV_CNBEnums::kStdHook, TRV_CNBEnums::kNoHook, 0, 0, 0, "UR-"},
      {TRV_CNBEnums::kAngleHook, TRV_CNBEnums::kStdHook, 0, 1, 1, "ULR"},
      {TRV_CNBEnums::kNoHook, TRV_CNBEnums::kB3Parallel, 1, 1, 1, "P-R"},
      {TRV_CNBEnums::k180Hook, TRV_CNBEnums::kB3Parallel, 1, 0, 1, "PRL"},
      {TRV_CNBEnums::k180Hook, TRV_CNBEnums::k180Hook, 0, 0, 1, "SLL"},
  };
  for (const Case& c : cases) {
    TRV_CHookValues hooks;
    hooks.m_HookType[0] = c.start;
    hooks.m_HookType[1] = c.end;
    hooks.m_HookOtherSide[0] = c.startOther;
    hooks.m_HookOtherSide[1] = c.endOther;
    EXPECT_EQ(hooks.getSTLIStr(c.asStored), c.code);
  }
  EXPECT_EQ(sampleHooks().getNrOf180Hooks(), 1);
}

TEST_F(HookValues, EqualityToleratesTinyLengthDifferencesButNotAnotherSide) {
  TRV_CHookValues a = sampleHooks();
  TRV_CHookValues b = sampleHooks();
  b.m_LengthDS[1] += 1e-11;
  EXPECT_EQ(a == b, 1);
  // The tiny length difference is still there, but it was just shown to count as equal, so the
  // side alone causes the 0.
  b.m_HookOtherSide[0] = Adesk::kTrue;
  EXPECT_EQ(a == b, 0);
}

// The angle runs counter-clockwise from the edge back to the previous vertex to the edge onward.
// For the left turn at (1,0) these point at pi and pi / 2, which gives -pi / 2, or 3 pi / 2 after
// adding a full turn.
TEST_F(HookValues, AngleAtVertexMeasuresTheBendCounterClockwise) {
  const Line left({{0, 0}, {1, 0}, {1, 1}});
  const Line right({{0, 0}, {1, 0}, {1, -1}});
  const Line straight({{0, 0}, {1, 0}, {2, 0}});
  EXPECT_DOUBLE_EQ(getAngleAtVertex(left, 0), GL_PI);
  // Index 3 is one past the last vertex. Like the first vertex it yields pi, the value of a
  // straight line, and no box.
  EXPECT_DOUBLE_EQ(getAngleAtVertex(left, 3), GL_PI);
  EXPECT_DOUBLE_EQ(getAngleAtVertex(left, 1), 3 * GL_PI / 2);
  EXPECT_DOUBLE_EQ(getAngleAtVertex(right, 1), GL_PI / 2);
  EXPECT_DOUBLE_EQ(getAngleAtVertex(straight, 1), GL_PI);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(HookValues, OtherDirectionFollowsTheFirstBendAfterAStartHook) {
  const TRV_CHookValues noHooks;
  TRV_CHookValues startHook;
  startHook.m_HookType[0] = TRV_CNBEnums::kStdHook;
  // A2 as built (angle 3 pi / 2 at vertex 1); with a start hook the bend is looked for at 2.
  const Line a2({{0, 1}, {0, 0}, {1, 0}});
  EXPECT_EQ(noHooks.checkOtherDirection(a2, static_cast<TRV_CNBEnums::ShapeForm>(18)), 1);
  // Vertex 2 is the last point of this line, so there is no bend to find there.
  EXPECT_EQ(startHook.checkOtherDirection(a2, static_cast<TRV_CNBEnums::ShapeForm>(18)), 0);
  // The extra leading point is the hook's leg; it moves the same corner from index 1 to index 2.
  const Line hookedA2({{1, 2}, {0, 1}, {0, 0}, {1, 0}});
  EXPECT_EQ(startHook.checkOtherDirection(hookedA2, static_cast<TRV_CNBEnums::ShapeForm>(18)), 1);
  // Here the edge back points down, at 3 pi / 2, so the corner measures pi / 2 and falls on the
  // other side of pi.
  const Line mirroredA2({{0, -1}, {0, 0}, {1, 0}});
  EXPECT_EQ(noHooks.checkOtherDirection(mirroredA2, static_cast<TRV_CNBEnums::ShapeForm>(18)), 0);
  // C1 bends below pi at its first corner.
  const Line c1({{0, 0}, {1, 0}, {2, -1}});
  EXPECT_EQ(noHooks.checkOtherDirection(c1, static_cast<TRV_CNBEnums::ShapeForm>(3)), 1);
  EXPECT_EQ(noHooks.checkOtherDirection(c1, static_cast<TRV_CNBEnums::ShapeForm>(17)), 1);
  // The corner of 3 pi / 4 is unchanged from the two checks above; the shape form alone turns the
  // answer to 0.
  EXPECT_EQ(noHooks.checkOtherDirection(c1, static_cast<TRV_CNBEnums::ShapeForm>(0)), 0);
}

}  // namespace
