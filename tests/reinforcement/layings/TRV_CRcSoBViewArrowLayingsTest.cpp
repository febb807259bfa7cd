// The drawing of arrow, oblique-stroke and harp layings: what each routine leaves in a
// recording draw context (the segments, the style line each is drawn with, their markers).
#include "TRV_CRcSoBView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcDbDictionary.h"
#include "AcDbPolyline.h"
#include "AcGiTextStyle.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "LayingStyle.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcStyle.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_drawhelpers.h"
#include "trv_setupaccess.h"

namespace {

// A straight group draws from its insertion point along X; a group on an arc runs on a
// semicircle from (0, 0) through (2, -2) to (4, 0). Its label stands 3 above the point it is
// attached to and is drawn as a box of half size 1 about `labelCentre` when one is given.
class LinearSoB : public TRV_CRcSoBView {
 public:
  LinearSoB(double length, int drawAllBars, int drawBaseLine)
      : TRV_CRcSoBView(kOrig_SoB, AcGePoint3d::kOrigin, 0.0, 0.0, nullptr, drawAllBars, 0, 1, drawBaseLine, nullptr,
                       TRV_CNBEnums::kNoBlock, length, 1.0, 0.0) {}
  AcGePoint3d getPt4TextBlock() const override { return TRV_CRcSoBView::getPt4TextBlock() + AcGeVector3d(0, 3, 0); }
  // Drawn as the view draws: its drawing restarts the markers first.
  void viewportDraw(AcGiViewportDraw* draw) override {
    commonDrawBase(draw);
    if (throwing) throw 1;
    if (!hasLabel) return;
    const AcGeVector3d dx(1, 0, 0), dy(0, 1, 0);
    const AcGePoint3d& c = labelCentre;
    const AcGePoint3d box[5] = {c - dx - dy, c + dx - dy, c + dx + dy, c - dx + dy, c - dx - dy};
    trv_CommonDrawPolyline(draw, 5, box, nullptr, -1);
  }
  bool hasLabel = false;
  bool throwing = false;
  AcGePoint3d labelCentre;
};

// A segment as drawn: its ends, the colour of its style line (100 + the line kind) and its
// selection marker.
struct Segment {
  AcGePoint3d from, to;
  int line;
  int marker;
};

std::string describe(const std::vector<Segment>& segments) {
  std::string text;
  for (const Segment& s : segments)
    text += "(" + std::to_string(s.from.x) + "," + std::to_string(s.from.y) + ")-(" + std::to_string(s.to.x) + "," +
            std::to_string(s.to.y) + ") line " + std::to_string(s.line) + " marker " + std::to_string(s.marker) + "\n";
  return text;
}

// Where the segment from `from` to the centre of a label's box (half size 1) enters the box.
AcGePoint3d entering(const AcGePoint3d& from, const AcGePoint3d& centre) {
  const AcGeVector3d d = centre - from;
  const double along[2][3] = {{d.x, centre.x, from.x}, {d.y, centre.y, from.y}};
  double t = 0.0;
  for (const auto& [step, middle, start] : along)
    if (std::fabs(step) > 1e-12) t = std::max(t, (middle - (step > 0 ? 1.0 : -1.0) - start) / step);
  return from + d * t;
}

class ArrowLayings : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    TRV_CRcSoBView::rxInit();
    TRV_CRcSBView::rxInit();
    TRV_CRcSLView::rxInit();
    TRV_CRcStyle::rxInit();
    acrxBuildClassHierarchy();
    // Sizes in drawing units: wings 2, the stroke at an arrow 2 long, harp strokes and ticks 5.
    m_StyleId = addLayingStyle(m_db, {{15, 1.0}, {16, 2.0}, {17, 2.0}, {19, 1.0}, {20, 5.0}, {23, 2.0}});
    ASSERT_FALSE(m_StyleId.isNull());
  }
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }

  // The view below a laying line of the type with `groups` groups, the view the first; the
  // view is set up by `change` before it enters the drawing.
  LinearSoB* lay(TRV_CRcEnums::LayingType type, int groups, LinearSoB* view, bool arc) {
    auto* line = new TRV_CRcSLView();
    line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, &type, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr);
    line->setRcStyleId(m_StyleId);
    m_Line = line;
    const AcDbObjectId lineId = append(line);
    if (arc) {
      view->setPointAt(1, AcGePoint2d(4, 0));
      view->setBulgeAt(0, 1.0);
    }
    view->setParentIdDBX(lineId);
    const AcDbObjectId viewId = append(view);
    AcDbObject* opened = nullptr;
    EXPECT_EQ(acdbOpenObject(opened, lineId, AcDb::kForWrite), Acad::eOk);
    for (int i = 0; i < groups; ++i) line->getChildIdsNc().append(i == 0 ? viewId : append(new TRV_CRcSoBView()));
    opened->close();
    return view;
  }

  void setFrameForm(TRV_CMSEnums::FrameForm form) {
    TRV_CRcStyle* style = nullptr;
    ASSERT_EQ(acdbOpenObject(style, m_StyleId, AcDb::kForWrite), Acad::eOk);
    style->setFrameForm(form);
    style->close();
  }

  static std::vector<Segment> segments(const HostRecordingWorldDraw& draw) {
    std::vector<Segment> result;
    for (const HostDrawRecord& record : draw.records())
      if (record.kind == HostDrawPrimitive::kPolyline && record.points.size() == 2)
        result.push_back({record.points[0], record.points[1], record.traits.color, record.traits.selectionMarker});
    return result;
  }

  AcDbObjectId m_StyleId;
  TRV_CRcSLView* m_Line = nullptr;
};

const AcGePoint3d kStart(0, 0, 0);
const AcGePoint3d kEnd(4, 0, 0);
const double kCos = std::cos(M_PI / 8);
const double kSin = std::sin(M_PI / 8);

// The Part's edge cases, each a view, a routine and the segments it must leave.
TEST_F(ArrowLayings, EachLayingDrawsItsMarksAndItsLeaderWhereItShould) {
  enum Routine { kArrows, kArrowOnly, kHarpMarks, kObliqueMarks, kBaseLine };
  struct Case {
    const char* name;
    TRV_CRcEnums::LayingType type;
    Routine routine;
    bool arc = false;
    int groups = 1;
    TRV_CRcEnums::TBConnection connection = TRV_CRcEnums::kMid;
    double length = 4.0;
    double distTo1stBar = -FLT_MAX;
    bool dragging = false;
    int cut = 0;
    int groupLine = 1;
    bool labelReached = true;
    int drawBaseLine = 1;
    TRV_CMSEnums::FrameForm frameForm = TRV_CMSEnums::kFrameForm3;
    std::function<void(LinearSoB&)> change = nullptr;
    std::vector<Segment> expected;
    // A leader that meets the label: from this end to where it enters the label's box.
    std::optional<AcGePoint3d> leaderFrom = std::nullopt;
    int leaderMarker = 0;
  };
  const double w = 2.0;  // wing
  const AcGeVector3d up(0, 1, 0), side(1, 0, 0);
  // The arrow at the start and the one at the end of a straight course along X.
  const std::vector<Segment> straightArrows = {
      {kStart + up, kStart - up, 117, 1},
      {kStart + AcGeVector3d(kCos * w, kSin * w, 0), kStart, 116, 2},
      {kStart + AcGeVector3d(kCos * w, -kSin * w, 0), kStart, 116, 3},
      {kEnd + up, kEnd - up, 117, 4},
      {kEnd + AcGeVector3d(-kCos * w, kSin * w, 0), kEnd, 116, 5},
      {kEnd + AcGeVector3d(-kCos * w, -kSin * w, 0), kEnd, 116, 6},
  };
  auto withLeader = [&](std::vector<Segment> extra) {
    std::vector<Segment> all = straightArrows;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  // Five bars of which the first and the last are shown.
  const auto firstAndLast = [](LinearSoB& view) {
    for (int i = 0; i < 5; ++i) view.getChildIdsNc().append(AcDbObjectId::kNull);
    view.setNrBarsDispl(0, 1);
    view.setNrBarsDispl(1, 0);
    view.setNrBarsDispl(2, 1);
  };
  const double r = 0.5 * std::sqrt(0.5);  // the oblique stroke's half, per axis
  const Case cases[] = {
      {.name = "arrows of a group labelled in the middle", .type = TRV_CRcEnums::kLT_BV1, .routine = kArrows,
       .expected = straightArrows},
      {.name = "the first arrowhead alone", .type = TRV_CRcEnums::kLT_BV1, .routine = kArrowOnly,
       .expected = {{kStart + AcGeVector3d(kCos * w, kSin * w, 0), kStart, 123, 1},
                    {kStart + AcGeVector3d(kCos * w, -kSin * w, 0), kStart, 123, 2}}},
      // Down the semicircle at its start, up at its end: both arrows point out along it.
      {.name = "arrows on an arc", .type = TRV_CRcEnums::kLT_BV1, .routine = kArrows, .arc = true,
       .expected = {{kStart + side, kStart - side, 117, 1},
                    {kStart + AcGeVector3d(kSin * w, -kCos * w, 0), kStart, 116, 2},
                    {kStart + AcGeVector3d(-kSin * w, -kCos * w, 0), kStart, 116, 3},
                    {kEnd - side, kEnd + side, 117, 4},
                    {kEnd + AcGeVector3d(-kSin * w, -kCos * w, 0), kEnd, 116, 5},
                    {kEnd + AcGeVector3d(kSin * w, -kCos * w, 0), kEnd, 116, 6}}},
      // The leader runs from the end towards the label's place 3 above it and on into the
      // label, which stands beside that place along the course; a label it misses gets the
      // leader to its place with a tick.
      {.name = "one group labelled at its end", .type = TRV_CRcEnums::kLT_BV1, .routine = kArrows,
       .connection = TRV_CRcEnums::kEnd, .expected = straightArrows, .leaderFrom = kEnd, .leaderMarker = 7},
      {.name = "a label in a frame of form 5 is met at its extents", .type = TRV_CRcEnums::kLT_BV1,
       .routine = kArrows, .connection = TRV_CRcEnums::kEnd, .frameForm = TRV_CMSEnums::kFrameForm5,
       .expected = straightArrows, .leaderFrom = kEnd, .leaderMarker = 7},
      {.name = "one group labelled at its front", .type = TRV_CRcEnums::kLT_BV1, .routine = kArrows,
       .connection = TRV_CRcEnums::kFront, .expected = straightArrows, .leaderFrom = kStart, .leaderMarker = 7},
      {.name = "a label the leader misses", .type = TRV_CRcEnums::kLT_BV1, .routine = kArrows,
       .connection = TRV_CRcEnums::kEnd, .labelReached = false,
       .expected = withLeader({{kEnd, AcGePoint3d(4, 3, 0), 115, 7}, {AcGePoint3d(9, 3, 0), AcGePoint3d(4, 3, 0), 115, 8}})},
      {.name = "no group line: the leader's line is left out", .type = TRV_CRcEnums::kLT_BV1, .routine = kArrows,
       .connection = TRV_CRcEnums::kEnd, .groupLine = 0, .expected = straightArrows},
      {.name = "two groups never draw the leader", .type = TRV_CRcEnums::kLT_BV1, .routine = kArrows, .groups = 2,
       .connection = TRV_CRcEnums::kEnd, .expected = straightArrows},
      {.name = "no leader while dragged", .type = TRV_CRcEnums::kLT_BV1, .routine = kArrows,
       .connection = TRV_CRcEnums::kEnd, .dragging = true, .expected = straightArrows},
      {.name = "no leader once the laying line under the label is drawn", .type = TRV_CRcEnums::kLT_BV1,
       .routine = kArrows, .connection = TRV_CRcEnums::kEnd, .cut = 1, .labelReached = false,
       .expected = straightArrows},
      {.name = "oblique strokes and the leader", .type = TRV_CRcEnums::kLT_BV2, .routine = kObliqueMarks,
       .connection = TRV_CRcEnums::kEnd,
       .expected = {{kStart + up, kStart - up, 117, 0},
                    {kStart, kStart - side, 117, 0},
                    {kStart + AcGeVector3d(r, r, 0), kStart - AcGeVector3d(r, r, 0), 119, 0},
                    {kEnd - up, kEnd + up, 117, 0},
                    {kEnd, kEnd + side, 117, 0},
                    {kEnd - AcGeVector3d(r, r, 0), kEnd + AcGeVector3d(r, r, 0), 119, 0}},
       .leaderFrom = kEnd, .leaderMarker = 1},
      // Strokes 3 long (the distance to the first bar is below the style's 5) on its side.
      {.name = "harp with its first bar below", .type = TRV_CRcEnums::kLT_Harp, .routine = kHarpMarks,
       .distTo1stBar = -3.0, .change = firstAndLast,
       .expected = {{kStart, AcGePoint3d(0, -3, 0), 120, 1}, {kEnd, AcGePoint3d(4, -3, 0), 120, 2}}},
      {.name = "harp with its first bar above", .type = TRV_CRcEnums::kLT_Harp, .routine = kHarpMarks,
       .distTo1stBar = 3.0, .change = firstAndLast,
       .expected = {{kStart, AcGePoint3d(0, 3, 0), 120, 1}, {kEnd, AcGePoint3d(4, 3, 0), 120, 2}}},
      // The leader runs from the end (the front) of the course to the label's place and, not
      // meeting the label, ends in a tick along the course, the style's line 20 long.
      {.name = "harp labelled at its end, its label missed", .type = TRV_CRcEnums::kLT_Harp, .routine = kHarpMarks,
       .connection = TRV_CRcEnums::kEnd, .distTo1stBar = 3.0, .labelReached = false, .change = firstAndLast,
       .expected = {{kStart, AcGePoint3d(0, 3, 0), 120, 1},
                    {kEnd, AcGePoint3d(4, 3, 0), 120, 2},
                    {kEnd, AcGePoint3d(4, 3, 0), 115, 3},
                    {AcGePoint3d(9, 3, 0), AcGePoint3d(4, 3, 0), 115, 4}}},
      {.name = "harp labelled at its front, its label missed", .type = TRV_CRcEnums::kLT_Harp,
       .routine = kHarpMarks, .connection = TRV_CRcEnums::kFront, .distTo1stBar = 3.0, .labelReached = false,
       .change = firstAndLast,
       .expected = {{kStart, AcGePoint3d(0, 3, 0), 120, 1},
                    {kEnd, AcGePoint3d(4, 3, 0), 120, 2},
                    {kStart, AcGePoint3d(0, 3, 0), 115, 3},
                    {AcGePoint3d(-5, 3, 0), AcGePoint3d(0, 3, 0), 115, 4}}},
      {.name = "harp labelled at its end, its label met", .type = TRV_CRcEnums::kLT_Harp, .routine = kHarpMarks,
       .connection = TRV_CRcEnums::kEnd, .distTo1stBar = 3.0, .change = firstAndLast,
       .expected = {{kStart, AcGePoint3d(0, 3, 0), 120, 1}, {kEnd, AcGePoint3d(4, 3, 0), 120, 2}},
       .leaderFrom = kEnd, .leaderMarker = 3},
      {.name = "harp showing every bar", .type = TRV_CRcEnums::kLT_Harp, .routine = kHarpMarks, .length = 2.0,
       .distTo1stBar = 3.0,
       .expected = {{kStart, AcGePoint3d(0, 3, 0), 120, 1},
                    {AcGePoint3d(1, 0, 0), AcGePoint3d(1, 3, 0), 120, 2},
                    {AcGePoint3d(2, 0, 0), AcGePoint3d(2, 3, 0), 120, 3}}},
      // One bar on an arc: its stroke stands at the start, away from the arc's centre.
      {.name = "harp of one bar on an arc", .type = TRV_CRcEnums::kLT_Harp, .routine = kHarpMarks, .arc = true,
       .length = 0.0, .distTo1stBar = 3.0, .expected = {{kStart, AcGePoint3d(-3, 0, 0), 120, 1}}},
      {.name = "harp on an arc", .type = TRV_CRcEnums::kLT_Harp, .routine = kHarpMarks, .arc = true, .length = 2.0,
       .distTo1stBar = 3.0,
       .expected = {{kStart, AcGePoint3d(-3, 0, 0), 120, 1},
                    {AcGePoint3d(2, -2, 0), AcGePoint3d(2, -5, 0), 120, 2},
                    {kEnd, AcGePoint3d(7, 0, 0), 120, 3}}},
      {.name = "without its base line a group shows its label alone", .type = TRV_CRcEnums::kLT_BV1,
       .routine = kBaseLine, .drawBaseLine = 0, .expected = {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* view = new LinearSoB(c.length, c.change ? 0 : 1, c.drawBaseLine);
    view->setTBConnection(c.connection);
    view->setDistToFirstBar(c.distTo1stBar);
    if (c.change) c.change(*view);
    lay(c.type, c.groups, view, c.arc);
    m_Line->setDrawGroupLine(c.groupLine);
    setFrameForm(c.frameForm);
    // Drawn open for read, as the host draws it.
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, view->objectId(), AcDb::kForRead), Acad::eOk);
    HostRecordingWorldDraw draw;
    draw.settings.dragging = c.dragging;
    // The leader heads for the label's place 3 above the end it is attached to.
    view->getTextBlockVecsNc(&draw).getVectorNc(0) = AcGeVector3d(0, 3, 0);
    AcGePoint3d label[TRV_CViewObject::kNrOfTextBlockParts];
    view->getTextBlockPts(&draw, label, 1);
    view->hasLabel = true;
    view->labelCentre = c.labelReached ? label[0] : label[0] + AcGeVector3d(20, 20, 0);
    const AcGePoint3d pts[2] = {kStart, kEnd};
    switch (c.routine) {
      case kArrows:
      case kArrowOnly:
        view->drawArrows(&draw, c.cut, pts, c.routine == kArrowOnly ? 1 : 0);
        break;
      case kHarpMarks:
        view->drawHarpMarks(&draw, pts, c.cut);
        break;
      case kObliqueMarks:
        view->drawBV2Marks(&draw, pts, c.cut);
        break;
      case kBaseLine:
        EXPECT_EQ(view->commonDrawBV1(&draw), 1);
        break;
    }
    std::vector<Segment> expected = c.expected;
    if (c.leaderFrom) expected.push_back({*c.leaderFrom, entering(*c.leaderFrom, label[0]), 115, c.leaderMarker});
    std::vector<Segment> drawn = segments(draw);
    if (c.routine == kBaseLine) std::erase_if(drawn, [](const Segment& s) { return s.line < 115 || s.line > 120; });
    ASSERT_EQ(drawn.size(), expected.size()) << describe(drawn);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(drawn[i].from.isEqualTo(expected[i].from)) << describe(drawn);
      EXPECT_TRUE(drawn[i].to.isEqualTo(expected[i].to)) << describe(drawn);
      EXPECT_EQ(drawn[i].line, expected[i].line);
      EXPECT_EQ(drawn[i].marker, expected[i].marker);
    }
    EXPECT_EQ(view->getDrawBaseLine(), c.drawBaseLine);
    EXPECT_EQ(boxes(), 0u);
    opened->close();
  }
}

TEST_F(ArrowLayings, TheLayingLinesStyleOpensForWriteThroughTheView) {
  auto* view = new LinearSoB(4.0, 1, 1);
  EXPECT_EQ(view->getRcStyleNc(), nullptr);  // no laying line yet
  lay(TRV_CRcEnums::kLT_BV1, 1, view, false);
  TRV_DAVTransactionManager scope(m_db);  // keeps the style open
  TRV_CRcStyle* style = view->getRcStyleNc();
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->objectId(), m_StyleId);
  EXPECT_TRUE(style->isWriteEnabled());
}

// The leader captures the label with the base line held off; an exception from that drawing
// leaves the filed switch as it was.
TEST_F(ArrowLayings, AnExceptionWhileTheLabelIsCapturedLeavesTheBaseLineSwitchOn) {
  auto* view = new LinearSoB(4.0, 1, 1);
  view->setTBConnection(TRV_CRcEnums::kEnd);
  lay(TRV_CRcEnums::kLT_BV1, 1, view, false);
  view->throwing = true;
  HostRecordingWorldDraw draw;
  const AcGePoint3d pts[2] = {kStart, kEnd};
  AcGeVector3d tick(0, 1, 0);
  try {
    view->drawHarpLine2Pos(&draw, pts, -FLT_MAX, tick, 0);
  } catch (int) {
  }
  EXPECT_EQ(view->getDrawBaseLine(), 1);
}


// The lap text of an oblique laying is the spacing of its bars in the style's unit, centred
// above the lap; a laying of single bars has no spacing to show.
TEST_F(ArrowLayings, TheLapTextShowsTheSpacingInTheStylesUnit) {
  struct Case {
    TRV_CNBEnums::Units unit;
    int singleBars;
    const char* expected;
  } const cases[] = {
      {TRV_CNBEnums::kMeter, 0, "15"},
      {TRV_CNBEnums::kCentimeter, 0, "15"},
      {TRV_CNBEnums::kMillimeter, 0, "150"},
      {TRV_CNBEnums::kMeter, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    auto* view = new LinearSoB(4.0, 1, 1);
    view->setMaxDistOfBars(0.15);
    lay(TRV_CRcEnums::kLT_BV2, 1, view, false);
    int single = c.singleBars;
    AcDbObject* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, m_Line->objectId(), AcDb::kForWrite), Acad::eOk);
    m_Line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &single, nullptr,
                         nullptr, nullptr);
    line->close();
    TRV_CRcStyle* style = nullptr;
    ASSERT_EQ(acdbOpenObject(style, m_StyleId, AcDb::kForWrite), Acad::eOk);
    style->setUnit(c.unit);
    style->close();
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, view->objectId(), AcDb::kForRead), Acad::eOk);
    HostRecordingWorldDraw draw;
    view->drawBV2Laps(&draw, kStart, kEnd, 0.0, 0);
    opened->close();
    std::vector<HostDrawRecord> texts;
    for (const HostDrawRecord& record : draw.records())
      if (record.kind == HostDrawPrimitive::kText) texts.push_back(record);
    // The first, empty, text only sets the style.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, c.expected);
    if (c.expected[0] == 0) continue;
    // Its start stands left of the lap's middle (2, 0), the text above the lap.
    EXPECT_LT(texts[1].points[0].x, 2.0);
    EXPECT_GT(texts[1].points[0].y, 0.0);
  }
}


// Where a laying's label frame starts beside its set: above the line when labelled in the
// middle (a harp the style's offset higher), along the line by that offset and the label's
// left width towards its end or front, beside the bars in a harp group of several; a
// section laying keeps its label on its point. A set keeps its left width when the user
// moves the frame away from its text.
TEST_F(ArrowLayings, TheLabelFrameStandsBesideTheSetByItsConnection) {
  enum Shift { kNone, kAboveCentred, kAboveHarp, kTowardsEnd, kTowardsFront, kBesideHarpBars };
  struct Case {
    const char* name;
    TRV_CRcEnums::LayingType type;
    int groups;
    TRV_CRcEnums::TBConnection connection;
    Shift shift;
    AcGeVector3d frameMoved = AcGeVector3d::kIdentity;
  } const cases[] = {
      {"labelled in the middle", TRV_CRcEnums::kLT_BV1, 1, TRV_CRcEnums::kMid, kAboveCentred},
      {"a harp labelled in the middle", TRV_CRcEnums::kLT_Harp, 1, TRV_CRcEnums::kMid, kAboveHarp},
      {"labelled at its end", TRV_CRcEnums::kLT_BV2, 1, TRV_CRcEnums::kEnd, kTowardsEnd},
      {"labelled at its end, its frame moved", TRV_CRcEnums::kLT_BV1, 1, TRV_CRcEnums::kEnd, kTowardsEnd, {0, 3, 0}},
      {"labelled at its front", TRV_CRcEnums::kLT_BV1, 1, TRV_CRcEnums::kFront, kTowardsFront},
      {"a harp group of two", TRV_CRcEnums::kLT_Harp, 2, TRV_CRcEnums::kEnd, kBesideHarpBars},
      {"a section laying", TRV_CRcEnums::kLT_S1, 1, TRV_CRcEnums::kMid, kNone},
  };
  const double offset = 5.0;  // style line 20
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* view = new LinearSoB(4.0, 1, 1);
    view->setTBConnection(c.connection);
    lay(c.type, c.groups, view, false);
    ASSERT_GE(view->getCreateVersion(), 710);
    HostRecordingWorldDraw draw;
    const TRV_CRcStyle* style = view->getRcStyle();
    ASSERT_NE(style, nullptr);
    const AcGiTextStyle frameStyle = style->set_RcText(&draw, view->getRcEnumLabel(), view->getNmCorrect());
    AcGeMatrix3d objectSystem, blockSystem;
    double half = 0.0;
    AcGePoint2d extent, size;
    AcGeVector3d objectX, blockX, normal;
    view->getValues4TextBlock(&draw, frameStyle, objectSystem, blockSystem, half, extent, size, objectX, blockX,
                              normal, nullptr);
    const double w888 = frameStyle.extents("888", Adesk::kFalse, -1, Adesk::kFalse).x;
    const double above = std::max(extent.y, w888) / 2 + half / 4;
    view->getTextBlockVecsNc(&draw).getVectorNc(0) = c.frameMoved;
    AcGePoint3d pts[TRV_CViewObject::kNrOfTextBlockParts];
    view->getTextBlockPts(&draw, pts, 1);
    const TRV_CTextBlockVecs& vecs = view->getTextBlockVecs(&draw);
    const double left = vecs.getWidthToLeft(), right = vecs.getWidthToRight();
    // Half the frame's width and its margin: the set has no text part to widen it.
    EXPECT_NEAR(left, (std::max(extent.x, w888) + half) / 2, 1e-9);
    AcGeVector3d expected;
    switch (c.shift) {
      case kNone: break;
      case kAboveCentred: expected = AcGeVector3d(-(right - left) / 2, above, 0); break;
      case kAboveHarp: expected = AcGeVector3d(-(right - left) / 2, above + offset, 0); break;
      case kTowardsEnd: expected = AcGeVector3d(offset + left, 0, 0); break;
      case kTowardsFront: expected = AcGeVector3d(-offset - left, 0, 0); break;
      // The laying line's first bar is unset, below: the label goes above.
      case kBesideHarpBars: expected = AcGeVector3d(-6.0 * half, extent.y / 2 + 2.0 * half, 0); break;
    }
    if (vecs.getNeeded(0) != 0) expected += c.frameMoved * view->getTextBlockFactor(&draw);
    const AcGePoint3d want = view->getPt4TextBlock() + expected;
    EXPECT_TRUE(pts[0].isEqualTo(want)) << pts[0].x << "," << pts[0].y << " want " << want.x << "," << want.y;
    EXPECT_GT(half, 0.0);
  }
}

}  // namespace
