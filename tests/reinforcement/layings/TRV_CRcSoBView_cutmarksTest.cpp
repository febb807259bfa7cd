// The cut markers of a group of bars where its base line crosses its bars, the laying line
// under the label at the middle bar, and the choice of that bar: what the drawing leaves in a
// recording draw context.
#include "TRV_CRcSoBView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcDbDictionary.h"
#include "AcDbPolyline.h"
#include "AcGeTol.h"
#include "AcGiTextStyle.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "LayingStyle.h"
#include "TRV_CPM.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcStyle.h"
#include "trv_drawhelpers.h"
#include "trv_setupaccess.h"

namespace {

// A straight group from the origin along X, its label a box of half size 1 about the label
// block's point, 3 above the end of the course.
class CutSoB : public TRV_CRcSoBView {
 public:
  CutSoB(double length, int drawAllBars)
      : TRV_CRcSoBView(kOrig_SoB, AcGePoint3d::kOrigin, 0.0, 0.0, nullptr, drawAllBars, 0, 1, 1, nullptr,
                       TRV_CNBEnums::kNoBlock, length, 1.0, 0.0) {}
  AcGePoint3d getPt4TextBlock() const override { return TRV_CRcSoBView::getPt4TextBlock() + AcGeVector3d(0, 3, 0); }
  void viewportDraw(AcGiViewportDraw* draw) override {
    commonDrawBase(draw);
    if (!hasLabel) return;
    const AcGeVector3d dx(1, 0, 0), dy(0, 1, 0);
    const AcGePoint3d& c = labelCentre;
    const AcGePoint3d box[5] = {c - dx - dy, c + dx - dy, c + dx + dy, c - dx + dy, c - dx - dy};
    trv_CommonDrawPolyline(draw, 5, box, nullptr, -1);
  }
  double correction() const { return m_nmCorrection; }
  bool hasLabel = false;
  AcGePoint3d labelCentre;
};

// A single bar that adds itself to the bar walks, as a shown single bar does.
class OfferedBar : public TRV_CRcSBView {
 public:
  void getAllBV1SB(std::set<const TRV_CViewObject*>& result) const override { result.insert(this); }
};

struct Segment {
  AcGePoint3d from, to;
};

std::string describe(const std::vector<Segment>& segments) {
  std::string text;
  for (const Segment& s : segments)
    text += "(" + std::to_string(s.from.x) + "," + std::to_string(s.from.y) + ")-(" + std::to_string(s.to.x) + "," +
            std::to_string(s.to.y) + ")\n";
  return text;
}

class CutMarkers : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    TRV_CRcSoBView::rxInit();
    TRV_CRcSBView::rxInit();
    TRV_CRcSLView::rxInit();
    TRV_CRcStyle::rxInit();
    acrxBuildClassHierarchy();
    registerBarClasses();
    // Sizes in drawing units: cut markers 0.5, the base-line marker 0.25, arrow wings 2.
    m_StyleId = addLayingStyle(m_db, {{15, 1.0}, {16, 2.0}, {17, 2.0}, {22, 0.5}, {23, 0.25}});
    ASSERT_FALSE(m_StyleId.isNull());
  }
  void TearDown() override {
    TRV_CViewObject::getRedrawAfterCommand().clear();
    TRV_CRcParam::instanceNc(m_db)->setLLUnderTB(0);
    BarMarkValueFixture::TearDown();
  }
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }

  // A single bar across the X axis at x, from y = -1 to y = 1; a null id for a gap.
  AcDbObjectId bar(double x, bool offered = false) {
    auto* single = offered ? new OfferedBar() : new TRV_CRcSBView();
    // A new view has its insertion point for both vertices.
    single->setPointAt(0, AcGePoint2d(x, -1));
    single->setPointAt(1, AcGePoint2d(x, 1));
    return append(single);
  }

  // The view with the bars as children below a laying line of the type (none for no line),
  // the line below the bar mark or else labelled.
  CutSoB* lay(CutSoB* view, const std::vector<double>& bars, TRV_CRcEnums::LayingType type, bool withLine = true,
              const TRV_CBarMark* mark = nullptr, const char* label = "") {
    for (double x : bars) view->getChildIdsNc().append(std::isnan(x) ? AcDbObjectId::kNull : bar(x));
    if (!withLine) {
      append(view);
      return view;
    }
    auto* line = new TRV_CRcSLView();
    line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, &type, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr);
    line->setRcStyleId(m_StyleId);
    line->setLabelSubLabel({label, ""});
    if (mark != nullptr) line->setParentIdDBX(mark->objectId());
    const AcDbObjectId lineId = append(line);
    view->setParentIdDBX(lineId);
    const AcDbObjectId viewId = append(view);
    AcDbObject* opened = nullptr;
    EXPECT_EQ(acdbOpenObject(opened, lineId, AcDb::kForWrite), Acad::eOk);
    line->getChildIdsNc().append(viewId);
    opened->close();
    return view;
  }

  // A bar mark of the label with views from a to b, registered as the drawing's marks are
  // once they draw.
  TRV_CBarMark* markWith(const char* label, const std::vector<std::pair<AcGePoint2d, AcGePoint2d>>& views) {
    auto* mark = new TRV_CBarMark();
    mark->setLabelSubLabel({label, ""});
    append(mark);
    for (const auto& [a, b] : views) {
      auto* view = new TRV_CRcBMView(nullptr, TRV_CViewObject::kOrig_BM, AcGePoint3d(a.x, a.y, 0.0), 0.0,
                                     AcGeVector3d(), 0);
      view->setPointAt(0, a);
      view->setPointAt(1, b);
      append(view);
      EXPECT_GT(mark->addViewDBX(view), 0);
    }
    trv_RcEnginePM()->add(mark);
    return mark;
  }
  // A laying without bar mark of the label and type, registered as such layings are once
  // they draw: one group whose one bar crosses the X axis at x.
  void unmarkedLaying(const char* label, TRV_CRcEnums::LayingType type, double x) {
    auto* view = new CutSoB(4.0, 1);
    view->getChildIdsNc().append(bar(x, true));
    lay(view, {}, type, true, nullptr, label);
    TRV_CRcSLView* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, view->getParentId(), AcDb::kForRead), Acad::eOk);
    trv_getNSPM()->add(line);
    line->close();
  }

  void setIntersec(TRV_CMSEnums::Intersec form) {
    TRV_CRcStyle* style = nullptr;
    ASSERT_EQ(acdbOpenObject(style, m_StyleId, AcDb::kForWrite), Acad::eOk);
    style->setIntersec(form);
    style->close();
  }

  static std::vector<const HostDrawRecord*> circles(const HostRecordingWorldDraw& draw) {
    std::vector<const HostDrawRecord*> result;
    for (const HostDrawRecord& record : draw.records())
      if (record.kind == HostDrawPrimitive::kCircle) result.push_back(&record);
    return result;
  }
  // The circles drawn are those about the centres; the bars come in no fixed order, so the
  // markers are compared as a set.
  static void expectCirclesAbout(const HostRecordingWorldDraw& draw, const std::vector<AcGePoint3d>& centres) {
    const auto drawn = circles(draw);
    EXPECT_EQ(drawn.size(), centres.size());
    for (const AcGePoint3d& centre : centres)
      EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                              [&](const HostDrawRecord* circle) { return circle->points[0].isEqualTo(centre); }))
          << centre.x << "," << centre.y;
  }
  // The two-point polylines drawn with style line `kind`.
  static std::vector<Segment> segments(const HostRecordingWorldDraw& draw, int kind) {
    std::vector<Segment> result;
    for (const HostDrawRecord& record : draw.records())
      if (record.kind == HostDrawPrimitive::kPolyline && record.points.size() == 2 && record.traits.color == 100 + kind)
        result.push_back({record.points[0], record.points[1]});
    return result;
  }

  AcDbObjectId m_StyleId;
};

const double kNaN = std::nan("");

// The Part's edge cases, each drawn through the straight group's drawing.
TEST_F(CutMarkers, CrossingsGetTheirMarkersWhereTheyShould) {
  const double q = 0.5 / std::sqrt(2.0);
  struct Case {
    const char* name;
    TRV_CRcEnums::LayingType type;
    std::vector<double> bars;
    TRV_CMSEnums::Intersec form = TRV_CMSEnums::kIntersec1;
    bool withLine = true;
    bool storedOff = false;  // the crossing at (2, 0) remembered with its marker off
    std::vector<AcGePoint3d> circles = {};
    std::vector<Segment> strokes = {};  // drawn with line 22
  };
  const Case cases[] = {
      {.name = "circles at each crossing", .type = TRV_CRcEnums::kLT_BV1, .bars = {1, 2, 3},
       .circles = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
      {.name = "strokes along (1, 1) on the bars", .type = TRV_CRcEnums::kLT_BV1, .bars = {1, 3},
       .form = TRV_CMSEnums::kIntersec2,
       .strokes = {{{1 - q, -q, 0}, {1 + q, q, 0}}, {{3 - q, -q, 0}, {3 + q, q, 0}}}},
      {.name = "an arrow laying marks no bar at its ends", .type = TRV_CRcEnums::kLT_BV1, .bars = {0, 2, 4},
       .circles = {{2, 0, 0}}},
      {.name = "an oblique laying marks no bar at its ends", .type = TRV_CRcEnums::kLT_BV2, .bars = {0, 2, 4},
       .circles = {{2, 0, 0}}},
      {.name = "a harp laying marks the bars at its ends", .type = TRV_CRcEnums::kLT_Harp, .bars = {0, 2, 4},
       .circles = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}},
      {.name = "a remembered marker stays off", .type = TRV_CRcEnums::kLT_BV1, .bars = {1, 2, 3},
       .storedOff = true, .circles = {{1, 0, 0}, {3, 0, 0}}},
      {.name = "a gap in the children is no bar", .type = TRV_CRcEnums::kLT_BV1, .bars = {1, kNaN, 3},
       .circles = {{1, 0, 0}, {3, 0, 0}}},
      {.name = "without laying line nothing is drawn", .type = TRV_CRcEnums::kLT_BV1, .bars = {1, 2},
       .withLine = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setIntersec(c.form);
    auto* view = new CutSoB(4.0, 1);
    if (c.storedOff) view->getCutMarksNc().assign(1, {BV3CutMark{0, AcGePoint3d(2, 0, 0)}});
    lay(view, c.bars, c.type, c.withLine);
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, view->objectId(), AcDb::kForRead), Acad::eOk);
    HostRecordingWorldDraw draw;
    view->commonDrawBV1(&draw);
    expectCirclesAbout(draw, c.circles);
    for (const HostDrawRecord* circle : circles(draw)) {
      EXPECT_NEAR(circle->radius, 0.5, 1e-9);
      EXPECT_EQ(circle->traits.color, 122);
    }
    const std::vector<Segment> strokes = segments(draw, 22);
    ASSERT_EQ(strokes.size(), c.strokes.size()) << describe(strokes);
    for (const Segment& e : c.strokes)
      EXPECT_TRUE(std::any_of(strokes.begin(), strokes.end(), [&](const Segment& d) {
        return d.from.isEqualTo(e.from) && d.to.isEqualTo(e.to);
      })) << describe(strokes);
    // Crossings on the bars get no marker across the base line without the laying line
    // under the label.
    EXPECT_TRUE(segments(draw, 23).empty()) << describe(segments(draw, 23));
    EXPECT_EQ(boxes(), 0u);
    opened->close();
  }
}

// The marks are stored back only while the view waits to be redrawn; a remembered one keeps
// its flag, new crossings come in drawn.
TEST_F(CutMarkers, AViewQueuedForRedrawKeepsTheMarksOfItsCrossings) {
  auto* view = new CutSoB(4.0, 1);
  view->getCutMarksNc().assign(1, {BV3CutMark{0, AcGePoint3d(2, 0, 0)}, BV3CutMark{1, AcGePoint3d(9, 9, 0)}});
  lay(view, {1, 2}, TRV_CRcEnums::kLT_BV1);
  HostRecordingWorldDraw draw;
  view->commonDrawBV1(&draw);
  ASSERT_EQ(view->getCutMarks()[0].size(), 2u);  // not queued: left as they were
  EXPECT_TRUE(view->getCutMarks()[0][1].m_PtCut.isEqualTo(AcGePoint3d(9, 9, 0)));

  TRV_CViewObject::getRedrawAfterCommand().insert(view);
  view->commonDrawBV1(&draw);
  const std::vector<BV3CutMark>& marks = view->getCutMarks()[0];
  ASSERT_EQ(marks.size(), 2u);
  const int drawnAt1 = marks[0].m_PtCut.isEqualTo(AcGePoint3d(1, 0, 0)) ? 0 : 1;
  EXPECT_TRUE(marks[drawnAt1].m_PtCut.isEqualTo(AcGePoint3d(1, 0, 0)));
  EXPECT_EQ(marks[drawnAt1].m_DrawCut, 1);
  EXPECT_TRUE(marks[1 - drawnAt1].m_PtCut.isEqualTo(AcGePoint3d(2, 0, 0)));
  EXPECT_EQ(marks[1 - drawnAt1].m_DrawCut, 0);
}

// With the laying line under the label every crossing gets its marker across the base line,
// and the middle bar alone the underline below the label, led to the bar with an arrowhead
// there; the leader to the label is then left out. The label stands beside the end of the
// course by its width to the left, so the box's place is read from the label's point.
TEST_F(CutMarkers, TheMiddleBarCarriesTheLayingLineUnderTheLabelInsteadOfTheLeader) {
  setIntersec(TRV_CMSEnums::kIntersec1);
  for (const bool under : {false, true}) {
    SCOPED_TRACE(under ? "with the laying line under the label" : "without it");
    TRV_CRcParam::instanceNc(m_db)->setLLUnderTB(under ? 1 : 0);
    auto* view = new CutSoB(4.0, 1);
    view->setTBConnection(TRV_CRcEnums::kEnd);
    lay(view, {1, 2, 3}, TRV_CRcEnums::kLT_BV1);
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, view->objectId(), AcDb::kForRead), Acad::eOk);
    HostRecordingWorldDraw draw;
    view->getTextBlockVecsNc(&draw).getVectorNc(0) = AcGeVector3d(0, 3, 0);
    AcGePoint3d label[TRV_CViewObject::kNrOfTextBlockParts];
    view->getTextBlockPts(&draw, label, 1);
    view->hasLabel = true;
    view->labelCentre = label[0];  // the box spans (x0 - 1, 2) to (x0 + 1, 4)
    const double x0 = label[0].x;
    ASSERT_NEAR(label[0].y, 3.0, 1e-9);
    view->commonDrawBV1(&draw);
    EXPECT_EQ(circles(draw).size(), 3u);
    // The leader runs from the end of the course towards the label's point up to the box.
    const AcGePoint3d leaderEnd(4.0 + (x0 - 4.0) * 2.0 / 3.0, 2.0, 0.0);
    const std::vector<Segment> leader = segments(draw, 15);
    const bool leaderDrawn = std::any_of(leader.begin(), leader.end(), [&](const Segment& s) {
      return s.from.isEqualTo(AcGePoint3d(4, 0, 0)) && s.to.isEqualTo(leaderEnd);
    });
    EXPECT_EQ(leaderDrawn, !under) << describe(leader);
    const std::vector<Segment> drawn = segments(draw, 23);
    if (!under) {
      EXPECT_TRUE(drawn.empty()) << describe(drawn);
    } else {
      const double text =
          view->getRcStyle()->set_RcText(&draw, TRV_CRcEnums::kTxLabelNoBarMark, view->correction()).textSize();
      const double y = 2.0 - 0.2 * text;
      const double w = 2.0;
      const double c = std::cos(M_PI / 8), s = std::sin(M_PI / 8);
      // The bars come in no fixed order: the segments are compared as a set, to the
      // label's rounding.
      AcGeTol tol;
      tol.setEqualPoint(1e-6);
      const std::vector<Segment> expected = {
          {{1, -0.25, 0}, {1, 0.25, 0}},                   // across the base line at each bar
          {{2, -0.25, 0}, {2, 0.25, 0}},
          {{3, -0.25, 0}, {3, 0.25, 0}},
          {{x0 - 1, y, 0}, {x0 + 1, y, 0}},                // the underline
          {{x0 - 1, y, 0}, {2, y, 0}},                     // cut where it meets the bar's line
          {{2, 0, 0}, {2, y, 0}},                          // down to the bar
          {{2, 0, 0}, {2, 0, 0}},                          // from the bar to the arrow's end
          {{2 + c * w, s * w, 0}, {2, 0, 0}},              // the arrowhead
          {{2 + c * w, -s * w, 0}, {2, 0, 0}},
      };
      ASSERT_EQ(drawn.size(), expected.size()) << describe(drawn);
      for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const Segment& e = expected[i];
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const Segment& d) {
          return (d.from.isEqualTo(e.from, tol) && d.to.isEqualTo(e.to, tol)) ||
                 (d.from.isEqualTo(e.to, tol) && d.to.isEqualTo(e.from, tol));
        })) << describe(drawn);
      }
    }
    EXPECT_EQ(boxes(), 0u);
    opened->close();
  }
}

// A linear laying marks the views of its bar mark that are of no group of bars or of its own;
// a view that another group lays is that group's to mark.
TEST_F(CutMarkers, ALinearLayingLeavesTheBarMarkViewsOfOtherGroups) {
  setIntersec(TRV_CMSEnums::kIntersec1);
  enum Owner { kNoGroup, kThisGroup, kOtherGroup };
  struct Case {
    const char* name;
    std::vector<Owner> owners;  // of the views across the base line at x = 1, 2, 3
    std::vector<AcGePoint3d> circles;
  };
  const Case cases[] = {
      {"all of other groups", {kOtherGroup, kOtherGroup, kOtherGroup}, {}},
      {"of no group, its own and another's", {kNoGroup, kThisGroup, kOtherGroup}, {{1, 0, 0}, {2, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRV_CBarMark* mark = markWith("8", {{{1, -1}, {1, 1}}, {{2, -1}, {2, 1}}, {{3, -1}, {3, 1}}});
    CutSoB* view = lay(new CutSoB(4.0, 1), {}, TRV_CRcEnums::kLT_BV1, true, mark);
    const AcDbObjectId other = lay(new CutSoB(4.0, 1), {}, TRV_CRcEnums::kLT_BV1, true, mark)->objectId();
    for (int i = 0; i < 3; ++i) {
      TRV_CRcBMView* barView = nullptr;
      ASSERT_EQ(acdbOpenObject(barView, mark->getViewNr(i)->objectId(), AcDb::kForWrite), Acad::eOk);
      const Owner owner = c.owners[static_cast<std::size_t>(i)];
      barView->setSetOfBarId(owner == kNoGroup ? AcDbObjectId::kNull : owner == kThisGroup ? view->objectId() : other);
      barView->close();
    }
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, view->objectId(), AcDb::kForRead), Acad::eOk);
    HostRecordingWorldDraw draw;
    view->commonDrawBV1(&draw);
    expectCirclesAbout(draw, c.circles);
    opened->close();
  }
}

// A pointer laying marks where its pointers cross the bars of its label: the views of the first
// bar mark so labelled and the bars of the arrow, oblique, pointer, harp and distribution
// layings without bar mark so labelled. A stored arrow runs from the insertion point, the extra
// pointer on from there along the view's own polyline.
TEST_F(CutMarkers, PointersMarkTheBarsOfTheirLabel) {
  setIntersec(TRV_CMSEnums::kIntersec1);
  TRV_CBarMark* five = markWith("5", {{{1, -1}, {1, 1}},     // across the pointer along X
                                      {{-1, 2}, {1, 2}},     // across the pointer along Y
                                      {{-1, -1}, {1, -1}},   // across the way to the own polyline
                                      {{2, -3}, {2, -1}},    // across the own polyline
                                      {{9, 9}, {9, 10}}});   // across nothing
  markWith("6", {{{3, -1}, {3, 1}}});
  unmarkedLaying("5", TRV_CRcEnums::kLT_BV1, 2.0);
  unmarkedLaying("5", TRV_CRcEnums::kLT_S1, 0.5);
  unmarkedLaying("6", TRV_CRcEnums::kLT_BV1, 3.5);
  struct Case {
    const char* name;
    std::vector<AcGeVector3d> arrows = {};
    bool ownPolyline = false;  // from (0, -2) to (3, -2)
    bool extraList = true;     // the extra pointer has its cut-mark list
    const char* label = "5";
    bool belowMark = false;
    TRV_CRcEnums::LayingType type = TRV_CRcEnums::kLT_BV3;
    bool dragging = false;
    std::vector<AcGePoint3d> circles = {};
  };
  const Case cases[] = {
      {.name = "stored arrows", .arrows = {{4, 0, 0}, {0, 4, 0}}, .circles = {{1, 0, 0}, {0, 2, 0}, {2, 0, 0}}},
      {.name = "a laying below the mark takes its label", .arrows = {{4, 0, 0}, {0, 4, 0}}, .label = "",
       .belowMark = true, .circles = {{1, 0, 0}, {0, 2, 0}, {2, 0, 0}}},
      {.name = "the extra pointer", .ownPolyline = true, .circles = {{0, -1, 0}, {2, -2, 0}}},
      {.name = "the extra pointer without its cut-mark list", .ownPolyline = true, .extraList = false},
      {.name = "another label", .arrows = {{4, 0, 0}, {0, 4, 0}}, .label = "7"},
      {.name = "a section laying", .arrows = {{4, 0, 0}, {0, 4, 0}}, .type = TRV_CRcEnums::kLT_S1},
      {.name = "while dragged", .arrows = {{4, 0, 0}, {0, 4, 0}}, .dragging = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* view = new CutSoB(4.0, 1);
    for (const AcGeVector3d& arrow : c.arrows) view->addArrow(arrow, -1);
    if (c.ownPolyline) {
      view->setPointAt(0, AcGePoint2d(0, -2));
      view->setPointAt(1, AcGePoint2d(3, -2));
      if (c.extraList) view->getCutMarksNc().resize(c.arrows.size() + 1);
    }
    lay(view, {}, c.type, true, c.belowMark ? five : nullptr, c.label);
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, view->objectId(), AcDb::kForRead), Acad::eOk);
    HostRecordingWorldDraw draw;
    draw.settings.dragging = c.dragging;
    view->drawBV3Arrows(&draw, AcDbPolyline());
    expectCirclesAbout(draw, c.circles);
    opened->close();
  }
  EXPECT_EQ(boxes(), 0u);
}

// The middle bar by the numbers of bars shown at start, middle and end, and the walk from an
// index to the next child that is there.
TEST_F(CutMarkers, TheMiddleBarFollowsTheNumbersOfBarsShown) {
  struct Case {
    const char* name;
    int children;
    long first, mid, last;
    int drawAll = 0;
    long offset = 0;
    std::vector<int> gaps = {};  // children with a null id
    int expected;           // -1: no bar
  };
  const Case cases[] = {
      {.name = "two at each end", .children = 9, .first = 2, .mid = 0, .last = 2, .expected = 1},
      {.name = "three at the end", .children = 9, .first = 0, .mid = 0, .last = 3, .expected = 7},
      {.name = "four at the start", .children = 9, .first = 4, .mid = 0, .last = 0, .expected = 2},
      {.name = "more at the end than at the start", .children = 9, .first = 1, .mid = 0, .last = 3, .expected = 6},
      {.name = "every bar of an odd count", .children = 9, .first = 0, .mid = 0, .last = 0, .drawAll = 1,
       .expected = 4},
      {.name = "every bar of an even count", .children = 8, .first = 0, .mid = 0, .last = 0, .drawAll = 1,
       .expected = 4},
      {.name = "bars shown in the middle", .children = 6, .first = 1, .mid = 1, .last = 1, .expected = 3},
      {.name = "no bar shown at all", .children = 9, .first = 0, .mid = 0, .last = 0, .expected = -1},
      {.name = "no children", .children = 0, .first = 0, .mid = 1, .last = 0, .expected = -1},
      {.name = "a gap is walked backwards", .children = 9, .first = 0, .mid = 1, .last = 0, .gaps = {4},
       .expected = 3},
      {.name = "an offset past the end wraps to the start", .children = 9, .first = 0, .mid = 1, .last = 0,
       .offset = 6, .expected = 0},
      {.name = "and on past gaps", .children = 9, .first = 0, .mid = 1, .last = 0, .offset = 6, .gaps = {0},
       .expected = 1},
      {.name = "a negative offset below the start wraps to the end", .children = 9, .first = 0, .mid = 1,
       .last = 0, .offset = -5, .expected = 8},
      {.name = "only gaps", .children = 2, .first = 0, .mid = 1, .last = 0, .gaps = {0, 1}, .expected = -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* view = new CutSoB(4.0, c.drawAll);
    std::vector<double> bars;
    for (int i = 0; i < c.children; ++i)
      bars.push_back(std::find(c.gaps.begin(), c.gaps.end(), i) != c.gaps.end() ? kNaN : static_cast<double>(i));
    lay(view, bars, TRV_CRcEnums::kLT_BV1);
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, view->objectId(), AcDb::kForWrite), Acad::eOk);
    view->setNrBarsDispl(0, c.first);
    view->setNrBarsDispl(1, c.mid);
    view->setNrBarsDispl(2, c.last);
    view->setLL2LLOffset(c.offset);
    const TRV_CViewObject* middle = view->getMostMiddleBar();
    if (c.expected < 0)
      EXPECT_EQ(middle, nullptr);
    else
      EXPECT_EQ(middle, view->getChildNrView(c.expected));
    opened->close();
  }
}

}  // namespace
