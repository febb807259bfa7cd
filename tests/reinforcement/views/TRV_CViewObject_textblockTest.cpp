// The text block of a bar-mark view: the reference points and widths under the host's one
// font metric, upright and turned, the frame sizes of the frame forms, and the parts drawn
// centred on their points with the diameter code the host shows as the sign.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AcDbExtents.h"
#include "AcGiTextStyle.h"
#include "AcDbSymbolTable.h"
#include "HostDxfItemFiler.h"
#include "HostRecordingDraw.h"
#include "HostViewportDisplay.h"
#include "SheetViewports.h"
#include "LabelViewFixture.h"
#include "gl_tolerances.h"

namespace {

constexpr int kA2 = 18;

class TextBlock : public LabelViewFixture {
 protected:
  // Width of a text, and height of "L", in a text element of the view's style.
  double widthIn(TRV_CRcEnums::TextName element, const char* text) const {
    return m_Style->set_RcText(nullptr, element, 1.0).extents(text, Adesk::kFalse, -1, Adesk::kFalse).x;
  }
  double heightIn(TRV_CRcEnums::TextName element) const { return m_Style->set_RcText(nullptr, element, 1.0).textSize(); }

  static std::vector<HostDrawRecord> texts(const HostRecordingViewportDraw& draw) {
    std::vector<HostDrawRecord> found;
    for (const HostDrawRecord& r : draw.records())
      if (r.kind == HostDrawPrimitive::kText) found.push_back(r);
    return found;
  }
};

}  // namespace

TEST_F(TextBlock, UprightPartsFollowTheFrameAtTheTextBlockPoint) {
  markOf(kA2, 16.0, 8.0);
  HostRecordingViewportDraw draw;
  AcGePoint3d pts[TRV_CViewObject::kNrOfTextBlockParts];
  EXPECT_EQ(m_Orig->getTextBlockPts(&draw, pts, 1), 0);
  const AcGePoint3d anchor = m_Orig->getPt4TextBlock();
  // The label "a12" is as wide as "888": the frame is that wide.
  const double e = widthIn(TRV_CRcEnums::kTxLabel, "888");
  const double count = widthIn(TRV_CRcEnums::kTxNrDiamType0, " 8%%c16,");
  const double length = widthIn(TRV_CRcEnums::kTxDistance, "L=3.20m");
  const double half = heightIn(TRV_CRcEnums::kTxLabel) / 2;
  EXPECT_TRUE(pts[0].isEqualTo(anchor));
  EXPECT_NEAR(pts[1].x - anchor.x, e / 2 + count / 2, 1e-12);
  EXPECT_NEAR(pts[2].x - anchor.x, e / 2 + count + length / 2, 1e-12);
  EXPECT_NEAR(pts[3].x - anchor.x, -e / 2 - half, 1e-12);
  for (int i : {1, 2, 3}) EXPECT_NEAR(pts[i].y, anchor.y, 1e-12) << i;
  const TRV_CTextBlockVecs& vecs = m_Orig->getTextBlockVecs(&draw);
  const int needed[] = {1, 1, 1, 0, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(vecs.getNeeded(i), needed[i]) << i;
  EXPECT_NEAR(vecs.getWidthToRight(), e / 2 + count + length, 1e-12);
  EXPECT_NEAR(vecs.getWidthToLeft(), (e / 2 - (-e / 2 - half)) / 2, 1e-12);
}

TEST_F(TextBlock, ATurnedBlockReadsUprightWithCountAndLengthExchanged) {
  CountedBarMark* mark = markOf(kA2, 16.0, 8.0);
  // The same bar turned by a half turn: its block must not read upside down.
  TRV_CRcBMView* view = viewOf(mark, TRV_CViewObject::kCopy_BM, {{0.0, 0.0}, {1.0, 0.0}}, GL_PI);
  view->setViewType(TRV_CViewObject::kOrig_BM);
  HostRecordingViewportDraw draw;
  AcGePoint3d pts[TRV_CViewObject::kNrOfTextBlockParts];
  ASSERT_EQ(view->getTextBlockPts(&draw, pts, 1), 1);
  const AcGePoint3d anchor = view->getPt4TextBlock();
  const double e = widthIn(TRV_CRcEnums::kTxLabel, "888");
  const double count = widthIn(TRV_CRcEnums::kTxNrDiamType0, " 8%%c16,");
  const double length = widthIn(TRV_CRcEnums::kTxDistance, "L=3.20m ");  // a blank after it when turned
  EXPECT_TRUE(pts[0].isEqualTo(anchor));
  // From the left: count, length, frame.
  EXPECT_NEAR(pts[1].x - anchor.x, -e / 2 - length - count / 2, 1e-12);
  EXPECT_NEAR(pts[2].x - anchor.x, -e / 2 - length / 2, 1e-12);
  // The texts run left to right all the same.
  view->viewportDraw(&draw);
  const std::vector<HostDrawRecord> drawn = texts(draw);
  ASSERT_EQ(drawn.size(), 3u);
  for (const HostDrawRecord& r : drawn) EXPECT_GT(r.direction.x, 0.99) << r.text;
}

TEST_F(TextBlock, UserOffsetsMoveEachPartByItsOwnVector) {
  markOf(kA2, 16.0, 8.0);
  HostRecordingViewportDraw draw;
  AcGePoint3d before[6], after[6];
  m_Orig->getTextBlockPts(&draw, before, 1);
  TRV_CTextBlockVecs& vecs = m_Orig->getTextBlockVecsNc(&draw);
  vecs.setVector(0, AcGeVector3d(1.0, 0.5, 0.0));
  vecs.setVector(1, AcGeVector3d(1.0, 0.5, 0.0));
  vecs.setVector(2, AcGeVector3d(1.0, 0.0, 0.0));
  m_Orig->getTextBlockPts(&draw, after, 1);
  EXPECT_TRUE((after[0] - before[0]).isEqualTo(AcGeVector3d(1.0, 0.5, 0.0)));
  EXPECT_TRUE((after[1] - before[1]).isEqualTo(AcGeVector3d(1.0, 0.5, 0.0)));
  // The spacing's vector holds the frame's as well (it is relative to it from version 700).
  EXPECT_TRUE((after[2] - before[2]).isEqualTo(AcGeVector3d(1.0, 0.0, 0.0)));
  // The comment and text parts, which have no vector, stay.
  EXPECT_TRUE(after[3].isEqualTo(before[3]));
}

TEST_F(TextBlock, CopyShowsNoFrameAndStartsItsTextAtTheFramePoint) {
  CountedBarMark* mark = markOf(kA2, 16.0, 8.0);
  m_Style->setBMCopyText("Kopie");
  TRV_CRcBMView* copy = viewOf(mark, TRV_CViewObject::kCopy_BM, {{5.0, 0.0}, {6.0, 0.0}});
  HostRecordingViewportDraw draw;
  AcGePoint3d pts[6];
  copy->getTextBlockPts(&draw, pts, 1);
  EXPECT_EQ(copy->getTextBlockVecs(&draw).getNeeded(0), 0);
  const double count = widthIn(TRV_CRcEnums::kTxNrDiamType2, "Kopie a12");
  EXPECT_NEAR(pts[1].x - pts[0].x, count / 2, 1e-12);
}

TEST_F(TextBlock, FrameFormsGetTheirSizesAndGaps) {
  markOf(kA2, 16.0, 8.0);
  const double h = heightIn(TRV_CRcEnums::kTxLabel);
  const double w888 = widthIn(TRV_CRcEnums::kTxLabel, "888");
  const double half = h / 2;
  const AcGePoint3d anchor = m_Orig->getPt4TextBlock();
  struct Case {
    TRV_CMSEnums::FrameForm form;
    double halfWidth;
    double halfHeight;
  } cases[] = {
      // A square frame of "888" is a circle: radius half its width plus 1.5 gaps of half/4.
      {TRV_CMSEnums::kFrameForm3, w888 / 2 + 1.5 * half / 4, w888 / 2 + 1.5 * half / 4},
      // The rectangle: the label's width and the height of "888", with a gap of half the label height.
      {TRV_CMSEnums::kFrameForm0, widthIn(TRV_CRcEnums::kTxLabel, "a12") / 2 + half, h / 2 + half},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    m_Style->setFrameForm(c.form);
    HostRecordingViewportDraw draw;
    AcDbPolyline outline;
    static_cast<const TRV_CViewObject*>(m_Orig)->drawBlock(&draw, outline);
    ASSERT_GT(outline.numVerts(), 0u);
    AcDbExtents box;
    ASSERT_EQ(outline.getGeomExtents(box), Acad::eOk);
    EXPECT_NEAR(box.maxPoint().x - anchor.x, c.halfWidth, 1e-9);
    EXPECT_NEAR(box.maxPoint().y - anchor.y, c.halfHeight, 1e-9);
  }
}

TEST_F(TextBlock, PartsAreDrawnCentredWithTheHostDiameterCode) {
  markOf(kA2, 16.0, 8.0);
  HostRecordingViewportDraw draw;
  m_Orig->viewportDraw(&draw);
  AcGePoint3d pts[6];
  m_Orig->getTextBlockPts(&draw, pts, 1);
  const std::vector<HostDrawRecord> drawn = texts(draw);
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].text, "a12");
  EXPECT_EQ(drawn[1].text, " 8%%c16,");
  EXPECT_EQ(drawn[2].text, "L=3.20m");
  const double count = widthIn(TRV_CRcEnums::kTxNrDiamType0, " 8%%c16,");
  const double h = heightIn(TRV_CRcEnums::kTxNrDiamType0);
  EXPECT_TRUE(drawn[1].points[0].isEqualTo(pts[1] - AcGeVector3d(count / 2, h / 2, 0.0)));
}

TEST_F(TextBlock, ACommentIsDrawnAsParagraphsInTheCommentTextStyleRecord) {
  CountedBarMark* mark = markOf(kA2, 16.0, 8.0);
  // The comment shows once its record asks for it: the flag follows the comment's text.
  {
    TRV_CBarMark* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, mark->objectId(), AcDb::kForWrite), Acad::eOk);
    HostDxfItemFiler out;
    ASSERT_EQ(open->dxfOutFields(&out), Acad::eOk);
    HostDxfItemFiler in;
    bool afterComment = false;
    for (HostDxfItem item : out.items()) {
      if (afterComment) item.integer = 1;
      afterComment = item.value == HostDxfItem::Value::kText && item.bytes == "two\nlines \xD8";
      ASSERT_EQ(in.appendItem(item), Acad::eOk);
    }
    ASSERT_EQ(open->dxfInFields(&in), Acad::eOk);
    open->close();
  }
  ASSERT_TRUE(mark->getDisplayComment());
  HostRecordingViewportDraw draw;
  m_Orig->viewportDraw(&draw);
  std::vector<std::string> shown;
  for (const HostDrawRecord& r : texts(draw)) shown.push_back(r.text);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "two"), shown.end());
  // The capital sign becomes the host's diameter code, shown as the diameter sign.
  EXPECT_NE(std::find(shown.begin(), shown.end(), "lines \xF8"), shown.end()) << testing::PrintToString(shown);
  AcDbTextStyleTable* table = nullptr;
  ASSERT_EQ(m_db->getTextStyleTable(table, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(table->has("RazararE_VAVUZIZUVIVIV"));
  table->close();
}

TEST_F(TextBlock, TextsReadUprightThroughAViewportTurnedByAHalfTurn) {
  markOf(kA2, 16.0, 8.0);
  auto* viewport = new AcDbViewport();
  viewport->setCenterPoint(AcGePoint3d(100, 50, 0));
  viewport->setWidth(150);
  viewport->setHeight(100);
  viewport->setViewHeight(10);
  viewport->setTwistAngle(GL_PI);
  testsupport::putOnSheet(m_db, viewport);
  HostRecordingViewportDraw draw;
  hostSetViewportFrom(draw, *viewport);
  AcGePoint3d pts[6];
  EXPECT_EQ(m_Orig->getTextBlockPts(&draw, pts, 1), 1);
  m_Orig->viewportDraw(&draw);
  const std::vector<HostDrawRecord> drawn = texts(draw);
  ASSERT_EQ(drawn.size(), 3u);
  // On the sheet the model runs the other way: the texts run along model -x.
  for (const HostDrawRecord& r : drawn) EXPECT_LT(r.direction.x, -0.99) << r.text;
}

TEST_F(TextBlock, ALabelAtAngleZeroRunsAlongTheSheetOfItsViewport) {
  markOf(kA2, 16.0, 8.0);
  m_Style->setPosAngleNull(1);
  auto* viewport = new AcDbViewport();
  viewport->setCenterPoint(AcGePoint3d(100, 50, 0));
  viewport->setWidth(150);
  viewport->setHeight(100);
  viewport->setViewHeight(10);
  viewport->setTwistAngle(GL_PI / 2);
  testsupport::putOnSheet(m_db, viewport);
  struct Case {
    const char* what;
    bool throughViewport;
    AcGeVector3d direction;
  } cases[] = {
      // The twist turns the model counter-clockwise on the sheet: the sheet's x is model -y.
      {"viewport", true, AcGeVector3d(0, -1, 0)},
      {"model space", false, AcGeVector3d(1, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostRecordingViewportDraw draw;
    if (c.throughViewport) hostSetViewportFrom(draw, *viewport);
    m_Orig->viewportDraw(&draw);
    const std::vector<HostDrawRecord> drawn = texts(draw);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0].text, "a12");
    EXPECT_TRUE(drawn[0].direction.isEqualTo(c.direction)) << drawn[0].direction.x << "," << drawn[0].direction.y;
  }
}

namespace {

// A view that is no bar-mark view but shows a bar mark in the fixture's style, as a laying
// view does.
class LeaderView : public TRV_CViewObject {
 public:
  LeaderView(const TRV_CBarMark* mark, const TRV_CRcStyle* style)
      : TRV_CViewObject(nullptr, kOrig_SL, AcGePoint3d::kOrigin, 0.0, 0.0, TRV_CNBEnums::kNoBlock),
        m_Mark(mark),
        m_RcStyle(style) {}
  const TRV_CBarMark* getBarMark() const override { return m_Mark; }
  const TRV_CRcStyle* getRcStyle() const override { return m_RcStyle; }

 private:
  const TRV_CBarMark* m_Mark;
  const TRV_CRcStyle* m_RcStyle;
};

class Leader : public LabelViewFixture {
 protected:
  void styleLook(TRV_CRcStyle& style) override {
    TRV_CStyleLine arrow = style.getRcLine(TRV_CRcEnums::kLnArrowToBarMark);
    arrow.m_Length = 1.0;
    style.setRcLine(TRV_CRcEnums::kLnArrowToBarMark, arrow);
  }
  // A square frame of half side 0.1 around the point.
  static void frameAround(const AcGePoint2d& centre, AcDbPolyline& frame) {
    const double corners[4][2] = {{-0.1, -0.1}, {0.1, -0.1}, {0.1, 0.1}, {-0.1, 0.1}};
    for (unsigned i = 0; i < 4; ++i) frame.addVertexAt(i, centre + AcGeVector2d(corners[i][0], corners[i][1]));
    frame.setClosed(Adesk::kTrue);
  }
};

}  // namespace

// The leader runs from where the line to the original view's block leaves the frame, and
// is cut to the style's arrow length; a frame round the block itself has none.
TEST_F(Leader, TheLeaderLeavesTheFrameTowardsTheBlockAndIsCutToTheArrowLength) {
  markOf(kA2, 16.0, 8.0);
  const AcGePoint3d block = m_Orig->getPtInsert();
  LeaderView view(m_Orig->getBarMark(), m_Style);
  HostRecordingViewportDraw probe;
  const double arrowLength = m_Style->set_RcLine(&probe, &view, TRV_CRcEnums::kLnArrowToBarMark);
  ASSERT_GT(arrowLength, 0.3);
  struct Case {
    const char* what;
    double frameX;  // the frame's centre, level with the block
    std::vector<AcGePoint3d> leader;
  };
  const Case cases[] = {
      {"near: the whole way to the block", block.x + 0.3, {block + AcGeVector3d(0.2, 0, 0), block}},
      {"far: cut to the arrow length", block.x + 5.0,
       {block + AcGeVector3d(4.9, 0, 0), block + AcGeVector3d(4.9 - arrowLength, 0, 0)}},
      {"round the block: no leader", block.x, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AcGePoint2d centre(c.frameX, block.y);
    AcDbPolyline frame;
    frameAround(centre, frame);
    HostRecordingViewportDraw draw;
    EXPECT_EQ(view.drawArrowToBM(&draw, frame, AcGePoint3d(centre.x, centre.y, 0.0)), 1);
    std::vector<AcGePoint3d> leader;
    for (const HostDrawRecord& r : draw.records())
      if (r.kind == HostDrawPrimitive::kPolyline) leader = r.points;
    ASSERT_EQ(leader.size(), c.leader.size());
    for (std::size_t i = 0; i < leader.size(); ++i)
      EXPECT_TRUE(leader[i].isEqualTo(c.leader[i])) << i << ": " << leader[i].x << "," << leader[i].y;
  }
}
