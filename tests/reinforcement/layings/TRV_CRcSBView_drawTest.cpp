// The single-bar view's drawing as the host's recording contexts see it: bars lengthwise and
// in section, the cut markers of each draw style, bundles, double shear links, the arrow
// line of a section bar, the up-bending symbols, the laying line's bending symbols at a
// bar's ends, a bar whose laying has gone, and the bars a set finds in a window.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "../views/BarViewDrawFixture.h"
#include "AcDbExtents.h"
#include "AcDbPolyline.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "SoBDrawFixture.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_setupaccess.h"

namespace {

using Records = std::vector<HostDrawRecord>;

// The bar lies 4 to the right of the set's start and 2 above it. The arrow line case relies on
// that height of 2 as the longest arrow that can be drawn.
const AcGePoint3d kSet(10.0, 5.0, 0.0);
const AcGePoint3d kBar(14.0, 7.0, 0.0);
// The colours the fixture's style gives each line kind: 100 + the kind.
constexpr int kColourBase = 100;
// The stem is a plain drawing length and is compared unscaled. The two lengths below go into the
// style, so the checks multiply them by m_LineScale first.
constexpr double kStemLength = 0.5;
constexpr double kBendingSymbolLength = 0.4;
constexpr double kOffsetLength = 1.0;

// Keeps the records in drawing order, so an index into the result follows the order of drawing.
// With points at 0 a record of any length passes; otherwise its point count must match exactly.
Records ofKind(const Records& records, HostDrawPrimitive kind, size_t points = 0) {
  Records result;
  for (const HostDrawRecord& r : records)
    if (r.kind == kind && (points == 0 || r.points.size() == points)) result.push_back(r);
  return result;
}
Records circles(const Records& records) { return ofKind(records, HostDrawPrimitive::kCircle); }
// Counts strokes of exactly two points. A polyline drawn in one piece with more vertices would not
// show up here, which is why the lengthwise case can tell that its outline comes segment by
// segment.
Records lines(const Records& records) { return ofKind(records, HostDrawPrimitive::kPolyline, 2); }
Records polygons(const Records& records) { return ofKind(records, HostDrawPrimitive::kPolygon); }

// An absolute distance in drawing units, tight enough that a rounded factor such as 1.155 must
// match the drawing code's own constant.
bool near(const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) < 1e-9; }

// How the set-of-bars view above the bar is built.
struct SetLook {
  // The cases fill this struct by position: {1, 1, GL_PI / 6.0} means cut display on, all bars
  // drawn and an angle of 30 degrees. Reordering the fields would change the cases without a
  // compile error.
  int cutDisplay = 0;
  int drawAllBars = 1;
  double angle = 0.0;
  double shownLength = 0.0;
  // Gives the set's first segment a bulge of 1.0, which in a polyline is a half circle.
  bool arc = false;
};

class SBDraw : public BarViewDrawFixture {
 protected:
  void SetUp() override {
    BarViewDrawFixture::SetUp();
    registerLayingDrawClasses();
    m_Companion.initialRc = nullptr;
    // The factor by which the drawing scale stretches style lengths: a scale of 50 gives 1.0, a
    // scale of 100 gives 2.0. It must be positive, or the expected symbol and arrow lengths would
    // shrink to nothing.
    m_LineScale = trv_getDwgScaleFromSetup(m_db) / 50.0;
    ASSERT_GT(m_LineScale, 0.0);
  }
  void TearDown() override {
    // A failed assertion in a test body skips the resets there, and one test leaves the inside
    // parameter at 0 on purpose, so both are put back here. The lookup needs m_db, hence this runs
    // before the base fixture tears down.
    TRV_CRcParam::instanceNc(m_db)->setLinLay2InsideCut(0);
    TRV_CRcParam::instanceNc(m_db)->setLinLay2Inside(1);
    BarViewDrawFixture::TearDown();
  }
  // Gives each line kind its own colour, so a check can tell from a record's colour which kind
  // drew it. The tests also call this after each case to undo style edits, so whatever a case
  // changes in the style has to be set here.
  void styleLook(TRV_CRcStyle& style) override {
    for (int i = 0; i < TRV_CRcEnums::kNrOfLines; ++i) {
      // This is a copy of the style's line; without setRcLine at the end of the loop the edits
      // would be lost.
      TRV_CStyleLine line = style.getRcLine(i);
      line.m_Color = static_cast<Adesk::Int16>(kColourBase + i);
      if (i == TRV_CRcEnums::kLnBendingSymbols) line.m_Length = kBendingSymbolLength;
      if (i == TRV_CRcEnums::kLnOffsets) line.m_Length = kOffsetLength;
      style.setRcLine(i, line);
    }
    style.setMinRadius(0.0);
    style.setAlways(0);
    style.setDrawStyle(static_cast<TRV_CRcEnums::DrawStyle>(1));
  }

  // A laying line of the type labelled "4", diameter 12, its set-of-bars view at kSet and one
  // single bar inserted at kBar through the outline's points (in model space).
  void build(TRV_CRcEnums::LayingType type, const std::vector<AcGePoint2d>& outline, const SetLook& look = {}) {
    // Parents are appended before their children because a child stores its parent's object id,
    // which exists once the parent is in the database. The downward links follow at the end, when
    // the child ids are known.
    auto* line = new TRV_CRcSLView(TRV_CViewObject::kOrig_SL, kSet, 0.0, nullptr, TRV_CNBEnums::kNoBlock, 12.0, 1,
                                   "B500B", "4", "", type, 1, 0);
    line->setRcStyleId(m_StyleId);
    m_LineId = testsupport::appendEntityId(m_db->modelSpaceId(), line);
    auto* set = new TRV_CRcSoBView(TRV_CViewObject::kOrig_SoB, kSet, look.angle, look.shownLength, nullptr,
                                   look.drawAllBars, look.cutDisplay, 1, 1, nullptr, TRV_CNBEnums::kNoBlock, 1.0, 0.15,
                                   0.0);
    // The set's line runs from (10, 5) to (18, 5), so the bar's x of 14 falls in its middle.
    set->setPointAt(0, AcGePoint2d(kSet.x, kSet.y));
    set->setPointAt(1, AcGePoint2d(kSet.x + 8.0, kSet.y));
    if (look.arc) set->setBulgeAt(0, 1.0);
    set->setParentIdDBX(m_LineId);
    m_SetId = testsupport::appendEntityId(m_db->modelSpaceId(), set);
    auto* bar = new TRV_CRcSBView(TRV_CViewObject::kOrig_SB, kBar, 0.0, nullptr, TRV_CNBEnums::kNoBlock);
    // Drops the vertices the constructor made, so the bar has exactly the vertices of the given
    // outline.
    bar->reset(Adesk::kFalse, 0);
    for (unsigned i = 0; i < outline.size(); ++i) bar->addVertexAt(i, outline[i]);
    bar->setParentIdDBX(m_SetId);
    m_BarId = testsupport::appendEntityId(m_db->modelSpaceId(), bar);
    // The hierarchy is stored in both directions: the parent ids are set above, and here each
    // parent gets its child in its list. Both are needed, as a bar reaches its style upwards and a
    // set finds its bars downwards.
    change<TRV_CRcSoBView>(m_SetId, [&](TRV_CRcSoBView& v) { v.getChildIdsNc().append(m_BarId); });
    change<TRV_CRcSLView>(m_LineId, [&](TRV_CRcSLView& v) { v.getChildIdsNc().append(m_SetId); });
  }
  template <class T>
  void change(const AcDbObjectId& id, const std::function<void(T&)>& edit) {
    // The edit runs while the object is open for write, and the object is closed before anything
    // is drawn. If the open fails, the assertion leaves this helper without calling the edit, but
    // the test goes on.
    T* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
    edit(*object);
    object->close();
  }
  void changeBar(const std::function<void(TRV_CRcSBView&)>& edit) { change<TRV_CRcSBView>(m_BarId, edit); }
  void changeStyle(const std::function<void(TRV_CRcStyle&)>& edit) { change<TRV_CRcStyle>(m_StyleId, edit); }
  // The bar drawn as the host draws it, opened for read.
  Records draw(const std::function<void(HostRecordingViewportDraw&)>& prepare = {}) {
    HostRecordingViewportDraw context;
    // The context is prepared before drawing, so a case can make the same bar see a dragging or
    // exploding host.
    if (prepare) prepare(context);
    TRV_CRcSBView* bar = nullptr;
    EXPECT_EQ(acdbOpenObject(bar, m_BarId, AcDb::kForRead), Acad::eOk);
    // An empty answer also satisfies the cases that expect nothing to be drawn; the failed
    // expectation above is what reports the problem then.
    if (bar == nullptr) return {};
    bar->viewportDraw(&context);
    bar->close();
    return context.records();
  }
  double realRadius() {
    TRV_CRcSBView* bar = nullptr;
    EXPECT_EQ(acdbOpenObject(bar, m_BarId, AcDb::kForRead), Acad::eOk);
    // Converts a diameter in millimetres to a radius in metres: 12 gives 0.006. The value is read
    // from the bar because the real diameter need not equal the nominal one passed to build.
    const double radius = bar->getRealDiameter() / 2000.0;
    bar->close();
    return radius;
  }

  AcDbObjectId m_LineId, m_SetId, m_BarId;
  double m_LineScale = 0.0;
};

// Two vertices on one point make a bar seen end-on. It is built from kBar and so must stay below
// it, since constants in one file are initialised in order of definition.
const std::vector<AcGePoint2d> kCut = {{kBar.x, kBar.y}, {kBar.x, kBar.y}};

// Checks a cut marker of draw style 1 (a cross whose arms end 3 R from the centre).
void expectCross(const Records& drawn, const AcGePoint3d& centre, double radius) {
  // Expects exactly two strokes in the whole drawing, so a caller must keep arrow lines and
  // bending symbols out of it.
  const Records strokes = lines(drawn);
  ASSERT_EQ(strokes.size(), 2u);
  // The offset along each axis is about 2.121 R, which makes the diagonal arm 3 R. For R = 0.04
  // the offset is 0.0849 and the arm 0.12.
  const double h = std::sqrt(2.0 * radius * radius) * 1.5;
  EXPECT_TRUE(near(strokes[0].points[0], centre + AcGeVector3d(h, -h, 0)));
  EXPECT_TRUE(near(strokes[0].points[1], centre + AcGeVector3d(-h, h, 0)));
  EXPECT_TRUE(near(strokes[1].points[0], centre + AcGeVector3d(-h, -h, 0)));
  EXPECT_TRUE(near(strokes[1].points[1], centre + AcGeVector3d(h, h, 0)));
  EXPECT_NEAR(strokes[0].points[0].distanceTo(centre), 3.0 * radius, 1e-9);
}

// Each case builds its own line, set and bar, applies its edits, draws once and checks the
// records. The parameters and the style are shared by all cases and are reset after each one.
TEST_F(SBDraw, EachBarDrawsItsCutsBundlesLinksArrowsAndSymbols) {
  struct Case {
    const char* what;
    TRV_CRcEnums::LayingType type;
    std::vector<AcGePoint2d> outline;
    SetLook set;
    std::function<void()> prepare;
    std::function<void(const Records&)> check;
  };
  // The lambda reads m_BarId when it runs, not when it is defined, so it edits the bar of the case
  // just built. Switching the flag off keeps an arrow line from disturbing the stroke counts.
  const auto noArrowLine = [&] { changeBar([](TRV_CRcSBView& b) { b.setDrawS1Line(0); }); };
  // With the inside parameter at 0 the bar is expected as its plain outline. The strip case leaves
  // the parameter at 1 and turns on the style's always setting instead.
  const auto lengthwise = [&] { TRV_CRcParam::instanceNc(m_db)->setLinLay2Inside(0); };
  const Case cases[] = {
      {"section, draw style 1: a circle of the real radius in the cut line and a cross", TRV_CRcEnums::kLT_S1, kCut,
       {}, noArrowLine,
       [&](const Records& drawn) {
         const Records round = circles(drawn);
         ASSERT_EQ(round.size(), 1u);
         EXPECT_TRUE(near(round[0].points[0], kBar));
         EXPECT_NEAR(round[0].radius, realRadius(), 1e-12);
         EXPECT_EQ(round[0].traits.color, kColourBase + TRV_CRcEnums::kLnCutDisplay);
         EXPECT_EQ(round[0].traits.fillType, kAcGiFillAlways);
         expectCross(drawn, kBar, realRadius());
       }},
      {"a minimum radius above the real one draws the cut with the minimum", TRV_CRcEnums::kLT_S1, kCut, {},
       [&] {
         noArrowLine();
         // The style takes millimetres: 40 comes back as a radius of 0.04, well above that of a
         // bar with diameter 12.
         changeStyle([](TRV_CRcStyle& s) { s.setMinRadius(40.0); });
       },
       [&](const Records& drawn) {
         ASSERT_EQ(circles(drawn).size(), 1u);
         EXPECT_NEAR(circles(drawn)[0].radius, 0.04, 1e-12);
         expectCross(drawn, kBar, 0.04);
       }},
      {"draw style 2: one stroke from lower left to upper right", TRV_CRcEnums::kLT_S1, kCut, {},
       [&] {
         noArrowLine();
         changeStyle([](TRV_CRcStyle& s) { s.setDrawStyle(static_cast<TRV_CRcEnums::DrawStyle>(2)); });
       },
       [&](const Records& drawn) {
         // The same reach as an arm of the cross in style 1, about 2.121 R along each axis; the
         // stroke matches that cross's second one.
         const double h = std::sqrt(2.0) * realRadius() * 1.5;
         const Records strokes = lines(drawn);
         ASSERT_EQ(strokes.size(), 1u);
         EXPECT_TRUE(near(strokes[0].points[0], kBar + AcGeVector3d(-h, -h, 0)));
         EXPECT_TRUE(near(strokes[0].points[1], kBar + AcGeVector3d(h, h, 0)));
         EXPECT_EQ(circles(drawn).size(), 1u);
       }},
      {"draw style 3: no circle, a square of half side R turned with an arrow laying's angle",
       TRV_CRcEnums::kLT_BV1, {{kBar.x, kBar.y}, {kBar.x + 1.0, kBar.y}}, {1, 1, GL_PI / 6.0},
       [&] { changeStyle([](TRV_CRcStyle& s) { s.setDrawStyle(static_cast<TRV_CRcEnums::DrawStyle>(3)); }); },
       [&](const Records& drawn) {
         // The outline has length, so it is the set's cut display that makes this bar appear as a
         // section.
         EXPECT_TRUE(circles(drawn).empty());
         const Records squares = polygons(drawn);
         ASSERT_EQ(squares.size(), 1u);
         // Four corners are recorded as five points.
         ASSERT_EQ(squares[0].points.size(), 5u);
         const double r = realRadius();
         const AcGeVector3d first = squares[0].points[0] - kBar;
         EXPECT_NEAR(first.length(), r * std::sqrt(2.0), 1e-12);
         // An unturned square would start at its lower left corner, at -135 degrees. With the
         // set's 30 degrees added, the first corner is expected at -105 degrees.
         EXPECT_NEAR(std::atan2(first.y, first.x), -3.0 * GL_PI / 4.0 + GL_PI / 6.0, 1e-9);
       }},
      {"a bundle of two: two cuts across the insertion point along the UCS Y axis", TRV_CRcEnums::kLT_S1, kCut, {},
       [&] {
         noArrowLine();
         changeBar([](TRV_CRcSBView& b) { b.setNr4BarBundles(2); });
       },
       [&](const Records& drawn) {
         const Records round = circles(drawn);
         ASSERT_EQ(round.size(), 2u);
         // Follows from the diameter 12 passed in build, so the centres end up 0.012 apart, one
         // nominal diameter. Changing the diameter there means changing this value too.
         const double d = 0.006;  // half the nominal diameter
         EXPECT_TRUE(near(round[0].points[0], kBar + AcGeVector3d(0, d, 0)));
         EXPECT_TRUE(near(round[1].points[0], kBar + AcGeVector3d(0, -d, 0)));
       }},
      {"a bundle of three: three cuts 120 degrees apart, the first stretched by 1.155", TRV_CRcEnums::kLT_S1, kCut,
       {},
       [&] {
         noArrowLine();
         changeBar([](TRV_CRcSBView& b) { b.setNr4BarBundles(3); });
       },
       [&](const Records& drawn) {
         const Records round = circles(drawn);
         ASSERT_EQ(round.size(), 3u);
         // Three touching circles of radius r have their centres 2r / sqrt(3), about 1.1547 r,
         // from the middle. The check needs the rounded 1.155: the exact factor would differ by
         // about 1.8e-6 here, far above the tolerance of near.
         const AcGeVector3d v(0, 0.006 * 1.155, 0);
         EXPECT_TRUE(near(round[0].points[0], kBar + v));
         // rotateBy changes the vector it is called on, so each rotation starts from a copy of v.
         // The positive angle about Z makes the order counterclockwise.
         EXPECT_TRUE(near(round[1].points[0], kBar + AcGeVector3d(v).rotateBy(2 * GL_PI / 3, AcGeVector3d::kZAxis)));
         EXPECT_TRUE(near(round[2].points[0], kBar + AcGeVector3d(v).rotateBy(4 * GL_PI / 3, AcGeVector3d::kZAxis)));
       }},
      {"a double shear link: a second cut at the other end, both moved inside by half the diameter",
       TRV_CRcEnums::kLT_BV1, {{kBar.x, kBar.y}, {kBar.x + 1.0, kBar.y}}, {1, 1, 0.0, 0.5, true},
       [&] {
         // The case combines this parameter, the laying's double shear state and a set with an
         // arc. The symbol goes to index 1, the bar's second end, to show that the second cut
         // carries its own symbol.
         TRV_CRcParam::instanceNc(m_db)->setLinLay2InsideCut(1);
         change<TRV_CRcSLView>(m_LineId, [](TRV_CRcSLView& l) { l.setDoubleShearNowDefined(); });
         changeBar([](TRV_CRcSBView& b) { b.setSym4UpBending(1, AcGeVector3d(0, kStemLength, 0)); });
       },
       [&](const Records& drawn) {
         const Records round = circles(drawn);
         ASSERT_EQ(round.size(), 2u);
         // The bar spans x 14 to 15, so the cuts are expected at 14.006 and 14.994.
         EXPECT_TRUE(near(round[0].points[0], kBar + AcGeVector3d(0.006, 0, 0)));
         EXPECT_TRUE(near(round[1].points[0], kBar + AcGeVector3d(1.0 - 0.006, 0, 0)));
         // The cross of each cut, then the second bar's up-bending stem and its two barbs.
         const Records strokes = lines(drawn);
         // Two crosses give strokes 0 to 3, the stem is stroke 4 and the barbs are 5 and 6. The
         // stem must start at the shifted centre of the second cut, not at the outline's end.
         ASSERT_EQ(strokes.size(), 7u);
         EXPECT_TRUE(near(strokes[4].points[0], round[1].points[0]));
         EXPECT_TRUE(near(strokes[4].points[1], round[1].points[0] + AcGeVector3d(0, kStemLength, 0)));
       }},
      {"an up-bending symbol: a stem from the bar and two barbs of the symbol size at pi/16, each its marker",
       TRV_CRcEnums::kLT_S1, kCut, {},
       [&] {
         noArrowLine();
         changeBar([](TRV_CRcSBView& b) { b.setSym4UpBending(0, AcGeVector3d(0, kStemLength, 0)); });
       },
       [&](const Records& drawn) {
         const Records strokes = lines(drawn);
         // Strokes 0 and 1 are the cross, 2 is the stem, and 3 and 4 are the barbs.
         ASSERT_EQ(strokes.size(), 5u);
         const AcGePoint3d tip = kBar + AcGeVector3d(0, kStemLength, 0);
         EXPECT_TRUE(near(strokes[2].points[0], kBar));
         EXPECT_TRUE(near(strokes[2].points[1], tip));
         const double size = kBendingSymbolLength * m_LineScale;
         for (int i = 3; i < 5; ++i) {
           EXPECT_TRUE(near(strokes[i].points[1], tip));
           // A barb is drawn towards the tip, so its second point is the tip and this vector
           // points back to its free end.
           const AcGeVector3d barb = strokes[i].points[0] - tip;
           EXPECT_NEAR(barb.length(), size, 1e-9);
           // The literal is pi / 16, within the tolerance. angleTo gives an unsigned angle, so the
           // same check holds for the barb on either side of the stem.
           EXPECT_NEAR(barb.angleTo(-AcGeVector3d::kYAxis), 0.196349541, 1e-9);
           EXPECT_EQ(strokes[i].traits.color, kColourBase + TRV_CRcEnums::kLnBendingSymbols);
           // For the first barb the previous stroke is the stem, so stem and barbs must have three
           // consecutive markers.
           EXPECT_EQ(strokes[i].traits.selectionMarker, strokes[i - 1].traits.selectionMarker + 1);
         }
       }},
      {"the section arrow line runs from the harp line towards the bar, cut to the offset line's length",
       TRV_CRcEnums::kLT_S1, kCut, {},
       [&] { change<TRV_CRcSoBView>(m_SetId, [](TRV_CRcSoBView& v) { v.addArrow(AcGeVector3d(8, 0, 0), -1); }); },
       [&](const Records& drawn) {
         // The strokes of the cut's cross are two-point lines as well, so the arrow is picked out
         // by the colour of its line kind.
         Records arrows;
         for (const HostDrawRecord& r : lines(drawn))
           if (r.traits.color == kColourBase + TRV_CRcEnums::kLnOffsets) arrows.push_back(r);
         ASSERT_EQ(arrows.size(), 1u);
         EXPECT_TRUE(near(arrows[0].points[0], AcGePoint3d(kBar.x, kSet.y, 0)));
         // The arrow starts at (14, 5), straight below the bar, and may not pass it. With a line
         // scale of 1 it ends at (14, 6); from a scale of 2 upwards it is held at the height of 2
         // and ends at the bar.
         const double cut = std::fmin(kOffsetLength * m_LineScale, kBar.y - kSet.y);
         EXPECT_TRUE(near(arrows[0].points[1], AcGePoint3d(kBar.x, kSet.y + cut, 0)));
       }},
      {"without the section line flag no arrow line", TRV_CRcEnums::kLT_S1, kCut, {},
       [&] {
         noArrowLine();
         // The same arrow as in the case before, so the bar's flag makes the difference; the two
         // lines left are the cross.
         change<TRV_CRcSoBView>(m_SetId, [](TRV_CRcSoBView& v) { v.addArrow(AcGeVector3d(8, 0, 0), -1); });
       },
       [&](const Records& drawn) { EXPECT_EQ(lines(drawn).size(), 2u); }},
      {"a lengthwise bar: its outline segment by segment from marker 1 in line kind 13", TRV_CRcEnums::kLT_BV1,
       {{kBar.x, kBar.y}, {kBar.x + 2.0, kBar.y}, {kBar.x + 2.0, kBar.y + 1.0}}, {}, lengthwise,
       [&](const Records& drawn) {
         const Records strokes = lines(drawn);
         // Three vertices give two segments, each a record with its own marker.
         ASSERT_EQ(strokes.size(), 2u);
         EXPECT_EQ(strokes[0].traits.selectionMarker, 1);
         EXPECT_EQ(strokes[1].traits.selectionMarker, 2);
         EXPECT_EQ(strokes[0].traits.color, kColourBase + TRV_CRcEnums::kLnBarPolylineType8);
         EXPECT_TRUE(circles(drawn).empty());
       }},
      {"a bar drawn to the inside: a strip of its real width, filled as its set", TRV_CRcEnums::kLT_BV1,
       {{kBar.x, kBar.y}, {kBar.x + 2.0, kBar.y}}, {},
       [&] { changeStyle([](TRV_CRcStyle& s) { s.setAlways(1); }); },
       [&](const Records& drawn) {
         const Records strips = polygons(drawn);
         ASSERT_EQ(strips.size(), 1u);
         ASSERT_EQ(strips[0].points.size(), 5u);
         const double r = realRadius();
         // Points 0 and 2 are opposite corners: the start shifted up by the radius and the end
         // shifted down by it. Together they fix both the length of 2 and the width of twice the
         // radius.
         EXPECT_TRUE(near(strips[0].points[0], kBar + AcGeVector3d(0, r, 0)));
         EXPECT_TRUE(near(strips[0].points[2], kBar + AcGeVector3d(2.0, -r, 0)));
         EXPECT_EQ(strips[0].traits.fillType, kAcGiFillAlways);
         EXPECT_EQ(strips[0].traits.selectionMarker, 2);
         EXPECT_TRUE(lines(drawn).empty());
       }},
      {"a section bar of a set that draws no bars: nothing", TRV_CRcEnums::kLT_S1, kCut, {0, 0}, {},
       [&](const Records& drawn) { EXPECT_TRUE(drawn.empty()); }},
      {"a laying without style: nothing", TRV_CRcEnums::kLT_S1, kCut, {},
       [&] { change<TRV_CRcSLView>(m_LineId, [](TRV_CRcSLView& l) { l.setRcStyleId(AcDbObjectId::kNull); }); },
       [&](const Records& drawn) { EXPECT_TRUE(drawn.empty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier cases' entities stay in the database, but the id members now name the new ones, and
    // draw opens just that bar.
    build(c.type, c.outline, c.set);
    if (c.prepare) c.prepare();
    c.check(draw());
    // An assertion that fails inside check returns from that lambda alone, so these resets still
    // run and the next case starts from the usual settings.
    TRV_CRcParam::instanceNc(m_db)->setLinLay2InsideCut(0);
    TRV_CRcParam::instanceNc(m_db)->setLinLay2Inside(1);
    changeStyle([&](TRV_CRcStyle& s) { styleLook(s); });
  }
  EXPECT_EQ(boxes(), 0u);
}

// A bar seen lengthwise carries its laying line's bending symbols at its own ends, whether
// drawn as its outline or as a strip; a bar in section draws none of them.
TEST_F(SBDraw, ALengthwiseBarCarriesItsLayingLinesBendingSymbols) {
  struct Case {
    const char* what;
    TRV_CRcEnums::LayingType type;
    std::vector<AcGePoint2d> outline;
    // Symbol codes for the bar's first and last end. They are set on the laying line, not on the
    // bar, which is the path this test follows.
    int start, end;
    bool inside;
    std::function<void(const Records&)> check;
  };
  const AcGePoint3d far = kBar + AcGeVector3d(2.0, 0, 0);
  const double size = kBendingSymbolLength * m_LineScale;
  // Circles, cross strokes and ticks are different primitives but share this colour, so the filter
  // works by colour and keeps the drawing order.
  const auto ofSymbols = [](const Records& records) {
    Records result;
    for (const HostDrawRecord& r : records)
      if (r.traits.color == kColourBase + TRV_CRcEnums::kLnBendingSymbols) result.push_back(r);
    return result;
  };
  const Case cases[] = {
      {"a circle at the start, a cross at the end", TRV_CRcEnums::kLT_BV1, {{kBar.x, kBar.y}, {far.x, far.y}},
       TRV_CViewObject::kUpBending, TRV_CViewObject::kDownBending, false,
       [&](const Records& drawn) {
         const Records symbols = ofSymbols(drawn);
         // One circle at the start and two strokes for the cross at the end.
         ASSERT_EQ(symbols.size(), 3u);
         EXPECT_EQ(symbols[0].kind, HostDrawPrimitive::kCircle);
         EXPECT_TRUE(near(symbols[0].points[0], kBar));
         EXPECT_NEAR(symbols[0].radius, size / 2.0, 1e-12);
         EXPECT_EQ(symbols[0].traits.fillType, kAcGiFillNever);
         for (int i = 1; i < 3; ++i) {
           // The midpoint of each stroke must be the bar's end, and the full stroke has the symbol
           // size, so each arm is half of it.
           EXPECT_TRUE(near(symbols[i].points[0] + (symbols[i].points[1] - symbols[i].points[0]) / 2.0, far));
           EXPECT_NEAR(symbols[i].points[0].distanceTo(symbols[i].points[1]), size, 1e-12);
         }
       }},
      {"side ticks of twice the size, at -45 degrees at the start and backwards at the end",
       TRV_CRcEnums::kLT_BV1, {{kBar.x, kBar.y}, {far.x, far.y}}, TRV_CViewObject::kRightDown,
       TRV_CViewObject::kLeftDown, false,
       [&](const Records& drawn) {
         const Records symbols = ofSymbols(drawn);
         ASSERT_EQ(symbols.size(), 2u);
         // A tick of length 2 * size at 45 degrees covers sqrt(2) * size along each axis; a size
         // of 0.4 gives about 0.566.
         const double leg = 2.0 * size / std::sqrt(2.0);
         EXPECT_TRUE(near(symbols[0].points[0], kBar));
         EXPECT_TRUE(near(symbols[0].points[1], kBar + AcGeVector3d(leg, -leg, 0)));
         EXPECT_TRUE(near(symbols[1].points[0], far));
         // The end tick runs back along the bar and down to the same side as the start tick,
         // although the codes are kRightDown and kLeftDown.
         EXPECT_TRUE(near(symbols[1].points[1], far + AcGeVector3d(-leg, -leg, 0)));
       }},
      {"a bar drawn to the inside as a strip keeps them", TRV_CRcEnums::kLT_BV1, {{kBar.x, kBar.y}, {far.x, far.y}},
       TRV_CViewObject::kNoSymbol, TRV_CViewObject::kUpBending, true,
       [&](const Records& drawn) {
         EXPECT_EQ(polygons(drawn).size(), 1u);
         const Records symbols = ofSymbols(drawn);
         // The start has kNoSymbol, so the one record found must belong to the far end.
         ASSERT_EQ(symbols.size(), 1u);
         EXPECT_TRUE(near(symbols[0].points[0], far));
       }},
      {"a bar in section draws none", TRV_CRcEnums::kLT_S1, kCut, TRV_CViewObject::kUpBending,
       TRV_CViewObject::kDownBending, false, [&](const Records& drawn) { EXPECT_TRUE(ofSymbols(drawn).empty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build(c.type, c.outline);
    change<TRV_CRcSLView>(m_LineId, [&](TRV_CRcSLView& l) {
      l.setBendingSymbol(c.start, 0);
      l.setBendingSymbol(c.end, 1);
    });
    changeBar([](TRV_CRcSBView& b) { b.setDrawS1Line(0); });
    // The strip needs the always setting with the inside parameter still at 1; the other cases set
    // that parameter to 0 to get the outline.
    if (c.inside)
      changeStyle([](TRV_CRcStyle& s) { s.setAlways(1); });
    else
      TRV_CRcParam::instanceNc(m_db)->setLinLay2Inside(0);
    c.check(draw());
    TRV_CRcParam::instanceNc(m_db)->setLinLay2Inside(1);
    changeStyle([&](TRV_CRcStyle& s) { styleLook(s); });
  }
  EXPECT_EQ(boxes(), 0u);
}

// A bar its set does not draw is left out, but drawn all the same while it is dragged.
TEST_F(SBDraw, ABarTheSetLeavesOutIsDrawnWhileDragged) {
  build(TRV_CRcEnums::kLT_BV1, {{kBar.x, kBar.y}, {kBar.x + 2.0, kBar.y}}, {0, 0});
  // With the set's switch for drawing all bars already off, clearing the three display values
  // leaves the set with no reason to show this bar.
  change<TRV_CRcSoBView>(m_SetId, [](TRV_CRcSoBView& v) {
    for (int i = 0; i < 3; ++i) v.setNrBarsDispl(i, 0);
  });
  TRV_CRcParam::instanceNc(m_db)->setLinLay2Inside(0);
  EXPECT_TRUE(draw().empty());
  // The outline has one segment, so drawing it while dragged gives exactly one line. The parameter
  // set above is put back in TearDown.
  EXPECT_EQ(lines(draw([](HostRecordingViewportDraw& d) { d.settings.dragging = true; })).size(), 1u);
}

// A section bar's outline away from its insertion point moves there at the first standard
// display, and is then drawn as a cut around it.
TEST_F(SBDraw, ASectionOutlineMovesOntoTheInsertionPoint) {
  // The outline sits at (3, 3), while build inserts the bar at (14, 7).
  build(TRV_CRcEnums::kLT_S1, {{3.0, 3.0}, {3.0, 3.0}});
  changeBar([](TRV_CRcSBView& b) { b.setDrawS1Line(0); });
  const Records drawn = draw();
  ASSERT_EQ(circles(drawn).size(), 1u);
  EXPECT_TRUE(near(circles(drawn)[0].points[0], kBar));
  TRV_CRcSBView* bar = nullptr;
  ASSERT_EQ(acdbOpenObject(bar, m_BarId, AcDb::kForRead), Acad::eOk);
  AcGePoint3d start, end;
  // Reads the stored vertices after drawing: the display must have moved the entity itself, not
  // just placed the cut elsewhere, even though draw opened it for read.
  bar->getStartPoint(start);
  bar->getEndPoint(end);
  EXPECT_TRUE(near(start, kBar));
  EXPECT_TRUE(near(end, kBar));
  bar->close();
  EXPECT_EQ(boxes(), 0u);
}

// A bar whose laying line has gone erases itself, but only in the drawing's own display:
// not while captured, dragged or undone, and not without the companion's consent.
TEST_F(SBDraw, ABarWithoutLayingErasesItselfOnlyInTheStandardDisplay) {
  struct Case {
    const char* what;
    std::function<void(HostRecordingViewportDraw&)> prepare;
    bool undo;
    // What the companion answers to the bar's request to erase.
    Acad::ErrorStatus companionAnswer;
    bool erased;
  };
  const Case cases[] = {
      {"standard display", {}, false, Acad::eOk, true},
      {"captured", [](HostRecordingViewportDraw& d) { d.setRegenType(kAcGiForExplode); }, false, Acad::eOk, false},
      {"dragged", [](HostRecordingViewportDraw& d) { d.settings.dragging = true; }, false, Acad::eOk, false},
      {"during UNDO", {}, true, Acad::eOk, false},
      {"the companion refuses", {}, false, Acad::eCannotBeErasedByCaller, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new bar for each case, as an earlier one may have erased itself.
    build(TRV_CRcEnums::kLT_S1, kCut);
    // The set stays in place, so the bar still has its direct parent and misses the laying line
    // above it.
    change<TRV_CRcSLView>(m_LineId, [](TRV_CRcSLView& l) { EXPECT_EQ(l.erase(Adesk::kTrue), Acad::eOk); });
    // Set after the laying line is gone, so that a refusal meets the bar's erase and not the
    // line's, which has to succeed.
    m_Companion.entityStatus = c.companionAnswer;
    if (c.undo) TRV_DAVTransactionManager::setUndoRedoActiveFlag("UNDO");
    EXPECT_TRUE(draw(c.prepare).empty());
    // The flag is set through a static call and would otherwise carry over into the next case, as
    // would the companion's answer.
    TRV_DAVTransactionManager::setUndoRedoActiveFlag(nullptr);
    m_Companion.entityStatus = Acad::eOk;
    TRV_CRcSBView* bar = nullptr;
    // The last argument also opens erased objects; without it the case that expects an erased bar
    // could not look at it.
    ASSERT_EQ(acdbOpenObject(bar, m_BarId, AcDb::kForRead, true), Acad::eOk);
    EXPECT_EQ(bar->isErased(), c.erased);
    bar->close();
  }
  EXPECT_EQ(boxes(), 0u);
}

// The walk opens each bar while it asks for the bar's extents, also for a caller that holds
// no transaction of its own; it ends at the first place holder.
TEST_F(SBDraw, ASetFindsItsBarsInAWindowUpToItsFirstPlaceHolder) {
  build(TRV_CRcEnums::kLT_BV1, {{kBar.x, kBar.y}, {kBar.x + 1.0, kBar.y}});
  // The null id comes after the bar in the child list, so the walk reaches the bar first and then
  // stops.
  change<TRV_CRcSoBView>(m_SetId, [](TRV_CRcSoBView& v) { v.getChildIdsNc().append(AcDbObjectId()); });
  struct Case {
    const char* what;
    AcGePoint3d low, high;
    std::size_t found;
  };
  // The bar runs from (14, 7) to (15, 7). The first window spans (13, 6) to (16, 8) and holds it;
  // the second starts at (34, 27) and misses it.
  const Case cases[] = {
      {"around the bar", kBar + AcGeVector3d(-1, -1, 0), kBar + AcGeVector3d(2, 1, 0), 1},
      {"away from it", kBar + AcGeVector3d(20, 20, 0), kBar + AcGeVector3d(30, 30, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same question goes to the set and to the laying line above it, which must reach the bar
    // through its set.
    for (const AcDbObjectId& id : {m_SetId, m_LineId}) {
      AcDbEntity* laying = nullptr;
      ASSERT_EQ(acdbOpenObject(laying, id, AcDb::kForRead), Acad::eOk);
      std::vector<TRV_CViewObject*> found;
      dynamic_cast<TRV_CLayingBase&>(*laying).barsInExtents(found, AcDbExtents(c.low, c.high));
      // Closed before the checks, so a failing assertion does not leave the laying open.
      laying->close();
      // The count is asserted first because found[0] below needs at least one element.
      ASSERT_EQ(found.size(), c.found);
      if (c.found != 0) {
        EXPECT_EQ(found[0]->objectId(), m_BarId);
      }
    }
  }
  EXPECT_EQ(boxes(), 0u);
}

}  // namespace
