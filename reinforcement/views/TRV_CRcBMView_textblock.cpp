// The drawing of a view's text block at the points its layout computed: the framed label,
// the one-line parts centred on their points, and the comment as multi-line text.
//
// A view that is no bar-mark view but has a bar mark (a laying view) adds a leader from its
// frame to the bar mark's own block (drawArrowToBM); a set-of-bars view draws its pointers
// and arrows from the frame (drawSoBSpecial).
// LEAD: skip the block of a laying whose laying line hides it (getDrawTextBlock) unless dragged.
#include <algorithm>
#include <memory>

#include "AcDbLine.h"
#include "AcDbMText.h"
#include "AcDbViewport.h"
#include "AcGePlane.h"

#include "AcGiCommonDraw.h"
#include "AcGiContext.h"
#include "AcGiTextStyle.h"
#include "AcGiTextStyleRecord.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "TRV_CStyleText.h"
#include "TRV_CViewObject.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_drawhelpers.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_rcstyles.h"
#include "trv_textblock.h"
#include "trv_textdirection.h"
#include "trv_utilities.h"

namespace {

// Text at or below this size is skipped, both for the frame label and for the line parts, while
// the frame itself is still drawn.
constexpr double kMinTextSize = 0.0001;
constexpr const char* kSource = "DRAWBLCK";
// The text style record the comments are drawn with.
constexpr const char* kCommentStyleName = "RazararE_VAVUZIZUVIVIV";

// A failed call is only reported and the caller carries on, so one setter that fails does not stop
// the rest of the drawing.
void reported(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, line);
}

// The text's normal and direction as they read in the draw context.
void arranged(const AcGeVector3d& normal, const AcGeVector3d& xAxis, const AcGiCommonDraw* draw, AcGeVector3d& n,
              AcGeVector3d& d) {
  bool mirrored = false, upsideDown = false;
  trv_arrangeTextDir(normal, xAxis, draw, mirrored, upsideDown);
  // The two flags act independently. Callers take the text's up direction as n x d, so they must
  // build positions from n and d, not from the vectors they passed in. With normal (0,0,1) and
  // xAxis (1,0,0) read upside down, d is (-1,0,0) and up is (0,-1,0): the start moves to the
  // opposite corner and the text stays centred.
  n = mirrored ? -normal : normal;
  d = upsideDown ? -xAxis : xAxis;
}

}  // namespace

// A label written at angle zero runs along the x axis of the sheet in a viewport draw of a
// viewport (the paper's x brought into the model), else along the world x axis; either is
// laid into the view's plane.
AcGeVector3d TRV_CViewObject::labelAtAngleZero(const AcGiCommonDraw* draw, const AcGeVector3d& normal) const {
  AcGeVector3d x = AcGeVector3d::kXAxis;
  // A null draw, or one that is no viewport draw, gives a null id and so keeps the world x axis.
  const AcDbObjectId viewportId = draw != nullptr && draw->isKindOf(AcGiViewportDraw::desc())
                                      ? static_cast<const AcGiViewportDraw*>(draw)->viewportObjectId()
                                      : AcDbObjectId::kNull;
  if (!viewportId.isNull()) {
    TRV_DAVTransactionManager scope(database());
    if (AcDbViewport* viewport = trvGetObject<AcDbViewport>(scope, viewportId, AcDb::kForRead)) {
      AcGeMatrix3d toPaper;
      modelspace2paperspace(viewport, toPaper);
      // The matrix leads from model to paper, so its inverse is what carries the paper's x into
      // the model.
      x = toPaper.inverse() * AcGeVector3d::kXAxis;
    } else {
      trvAssertFailed("viewport open", kSource, 1234);
    }
  }
  // The double cross product removes the part of x along the normal and keeps the rest, scaled to
  // length one. For normal (0,0,1) and x (1,0,1) it gives (1,0,0). It needs an x that is not
  // parallel to the normal.
  return normal.crossProduct(x).crossProduct(normal).normal();
}

void TRV_CRcBMView::drawBlock(AcGiCommonDraw* draw, AcDbPolyline& frameOutline) {
  TRV_CViewObject::drawBlock(draw, frameOutline);
}

int TRV_CViewObject::drawBlock(AcGiCommonDraw* draw, AcDbPolyline& frameOutline) const {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return 1;
  TRV_TextBlockValues values;
  trvTextBlockValues(*this, draw, values);
  const AcGePoint2d& labelExtent = values.labelExtent;
  const AcGePoint2d& size = values.size;
  const AcGePoint2d& extent888 = values.extent888;
  const AcGeVector3d& normal = values.normal;
  const AcGeVector3d& textBlockXAxis = values.textBlockXAxis;
  AcGePoint3d pts[kNrOfTextBlockParts];
  const int turned = getTextBlockPts(draw, pts, 1);
  // Offset from the centre point to the label's start corner, in text directions: a label 6 wide
  // in a block with size.y 4 gets (-3, -2).
  AcGeVector2d labelOffset(-labelExtent.x / 2, -size.y / 2);
  // Frame form 3 is at least extent888.x in both directions, so short labels share one frame size:
  // size.x 5, labelExtent.y 3 and extent888.x 8 give 8 by 8. The next line replaces this for the
  // other forms, whose width follows size.x alone.
  AcGePoint2d frameSize(std::max(size.x, extent888.x), std::max(labelExtent.y, extent888.x));
  if (style->getFrameForm() != TRV_CMSEnums::kFrameForm3) frameSize = AcGePoint2d(size.x, extent888.y);
  const TRV_CTextBlockVecs& vecs = getTextBlockVecs(draw);
  if (vecs.getNeeded(0))
    drawFramePart(draw, pts[0], values.textBlockSystem, normal, textBlockXAxis, labelOffset, getSubLabel() + getLabel(),
                  frameSize, values.half / 4, frameOutline);
  // Runs after the frame part because it works from frameOutline, which that part hands to the
  // frame service. When part 0 is not needed, the outline is still as the caller passed it.
  drawSoBSpecial(draw, frameOutline);
  // The turn reported by the layout reaches the number and diameter text only for bar-mark views
  // of create version 700 or later; otherwise the text is asked for with 0.
  const int turnedText = isKindOf(TRV_CRcBMView::desc()) && getCreateVersion() >= 700 ? turned : 0;
  if (vecs.getNeeded(1))
    drawLinePart(draw, getRcEnumNrDiam(), getNrDiamStr(turnedText), pts[1], normal, textBlockXAxis);
  if (vecs.getNeeded(2)) {
    // The layout keeps room for "-"; it is never drawn.
    const CString dist = getStrDist(draw);
    // A set of bars writes its spacing only when asked to.
    LayingLabelFacts facts;
    // If no laying facts are found the spacing is not hidden; all three conditions must hold to
    // suppress it.
    const bool hidden = getLayingLabelFacts(facts) && facts.setOfBars && !facts.drawLinLayDist;
    if (dist != "" && dist != " " && dist != "-" && !hidden)
      drawLinePart(draw, getRcEnumDist(), dist, pts[2], normal, textBlockXAxis);
  }
  if (vecs.getNeeded(3)) drawLinePart(draw, getRcEnumText(), getStrText(), pts[3], normal, textBlockXAxis);
  if (vecs.getNeeded(4)) {
    const CString mult = getStrMult();
    const TRV_CRcParam* params = TRV_CRcParam::instance(database());
    const bool plotting = draw->context() != nullptr && draw->context()->isPlotGeneration();
    // A multiplier of "0*" is left out only while plotting and only if the parameters ask for
    // that. On screen, or without a context or parameters, it is drawn.
    if (!(mult == "0*" && plotting && params != nullptr && params->getNoPlotMult_0() != 0))
      drawLinePart(draw, getRcEnumMult(), mult, pts[4], normal, textBlockXAxis);
  }
  if (vecs.getNeeded(5)) drawCommentPart(draw, pts[5], normal, textBlockXAxis);
  return 1;
}

int TRV_CViewObject::drawFramePart(AcGiCommonDraw* draw, const AcGePoint3d& point,
                                   const AcGeMatrix3d& textBlockSystem, const AcGeVector3d& normal,
                                   const AcGeVector3d& textBlockXAxis, AcGeVector2d& labelOffset,
                                   const CString& label, const AcGePoint2d& frameSize, double radius,
                                   AcDbPolyline& frameOutline) const {
  const TRV_CRcStyle* style = getRcStyle();
  const AcGiTextStyle& textStyle = style->set_RcText(draw, getRcEnumLabel(), m_nmCorrection);
  AcGeVector3d x = textBlockXAxis;
  // This turns only the label text; the frame is still laid out by textBlockSystem.
  if (style->getPosAngleNull() != 0) x = labelAtAngleZero(draw, normal);
  AcGeVector3d n, d;
  arranged(normal, x, draw, n, d);
  if (textStyle.textSize() > kMinTextSize) {
    // The offset is applied along the arranged directions, so a label that was flipped for reading
    // still sits centred on the point.
    const AcGePoint3d at = point + labelOffset.x * d + labelOffset.y * n.crossProduct(d);
    trv_CommonDrawText(draw, at, n, d, label, -1, 0, textStyle);
  }
  const TRV_CRcEnums::LineName line =
      getBarMark() != nullptr && isKindOf(TRV_CRcBMView::desc()) ? TRV_CRcEnums::kLnFrameWithBarMark
                                                                  : TRV_CRcEnums::kLnFrameOther;
  style->set_RcLine(draw, this, line);
  const TRV_CMSEnums::FrameForm form = style->getFrameForm();
  // The caller passes a quarter of the block's half value. Form 3 uses it as it is, the others get
  // the full half back: half 2 arrives as 0.5 and becomes 2.
  if (form != TRV_CMSEnums::kFrameForm3) radius *= 4.0;
  if (ms_TextBlockServices.drawFrame != nullptr)
    ms_TextBlockServices.drawFrame(draw, n, point, frameSize, radius, textBlockSystem, form, frameOutline);
  // The leader starts where it crosses the frame, so an outline without vertices, as when no frame
  // service is registered and the caller passed an empty one, means no leader.
  if (!isKindOf(TRV_CRcBMView::desc()) && getBarMark() != nullptr && frameOutline.numVerts() > 0)
    drawArrowToBM(draw, frameOutline, point);
  return 1;
}

int TRV_CViewObject::drawArrowToBM(AcGiCommonDraw* draw, const AcDbPolyline& frameOutline,
                                   const AcGePoint3d& framePoint) const {
  const TRV_CRcStyle* style = getRcStyle();
  const TRV_CBarMark* mark = getBarMark();
  if (style == nullptr || mark == nullptr) return 1;
  // The style's size for this line is the greatest leader length; a size of zero turns the leader
  // off.
  const double maxLength = style->set_RcLineSize(draw, this, TRV_CRcEnums::kLnArrowToBarMark) * m_ViewportTBCorrection;
  if (maxLength <= GL_EPS) return 1;
  // Only the mark's view 0 can be the target, and only while it is of type kOrig_BM.
  const TRV_CRcBMView* original = mark->getViewNr(0);
  if (original == nullptr || original->getViewType() != kOrig_BM) return 1;
  const double f = style->getAdjSize() != 0 ? m_nmCorrection : 1.0;
  // The target is the block point of the original view: its insertion point, the vector to its
  // block, and the vector of part 0. Only the last is scaled by f, so with a correction of 2 a
  // vector of (3,0,0) adds 6.
  AcGePoint3d target = original->getPtInsert() + original->getBMViewData(draw).getVecToBlock() +
                       original->getTextBlockVecs(draw).getVector(0) * f;
  AcGePlane plane;
  AcDb::Planarity planarity;
  const Acad::ErrorStatus es = frameOutline.getPlane(plane, planarity);
  if (es == Acad::eOk)
    target = plane.closestPointTo(target);
  else
    reported(es, 1157);
  AcDbLine toTarget(framePoint, target);
  AcGePoint3dArray crossings;
  toTarget.intersectWith(&frameOutline, AcDb::kOnBothOperands, crossings);
  // No crossing, for example when the target lies inside the frame, makes start equal to target;
  // the distance is then zero and nothing is drawn.
  const AcGePoint3d start = crossings.isEmpty() ? target : crossings[0];
  double distance = start.distanceTo(target);
  if (style->getAdjSize() != 0) distance /= m_nmCorrection;
  // A leader of no length is not drawn.
  if (distance <= GL_EPS) return 1;
  AcGePoint3d pts[2] = {start, target};
  // The ratio compares uncorrected lengths but is applied to the real segment. With correction 2,
  // a real distance of 40 counts as 20; a greatest length of 5 gives 0.25, so the leader is 10
  // long. From ratio 1 upwards it runs all the way to the target.
  const double ratio = maxLength / distance;
  if (ratio < 1.0) trv_pzzpRX(start, target, ratio, pts[1]);
  trv_CommonDrawPolyline(draw, 2, pts, nullptr, -1);
  return 1;
}

int TRV_CViewObject::drawLinePart(AcGiCommonDraw* draw, TRV_CRcEnums::TextName element, const CString& text,
                                  const AcGePoint3d& point, const AcGeVector3d& normal,
                                  const AcGeVector3d& xAxis) const {
  const TRV_CRcStyle* style = getRcStyle();
  const AcGiTextStyle& textStyle = style->set_RcText(draw, element, m_nmCorrection);
  if (textStyle.textSize() <= kMinTextSize) return 1;
  const double w = textStyle.extents(text, Adesk::kFalse, -1, Adesk::kFalse).x;
  // The height is taken from "L" and not from the text, so parts in one style sit on the same
  // baseline whatever letters they hold. A text 10 wide with an "L" 2 high starts 5 back and 1
  // below the point.
  const double h = textStyle.extents("L", Adesk::kFalse, -1, Adesk::kFalse).y;
  AcGeVector3d n, d;
  arranged(normal, xAxis, draw, n, d);
  const AcGePoint3d at = point - (w / 2) * d - (h / 2) * n.crossProduct(d);
  trv_CommonDrawText(draw, at, n, d, text, -1, 0, textStyle);
  return 1;
}

int TRV_CViewObject::drawCommentPart(AcGiCommonDraw* draw, const AcGePoint3d& point, const AcGeVector3d& normal,
                                     const AcGeVector3d& xAxis) const {
  // One multi-line text serves every comment; it lives until the module is unloaded.
  static std::unique_ptr<AcDbMText> s_Comment;
  // Since the object is reused, whatever an earlier comment set stays in it. Each property that
  // can differ between views must therefore be set again on every call.
  if (!s_Comment) s_Comment = std::make_unique<AcDbMText>();
  const TRV_CRcStyle* style = getRcStyle();
  const TRV_CBarMark* mark = getBarMark();
  if (style == nullptr || mark == nullptr) return 1;
  const TRV_CStyleText& record = style->getRcText(getRcEnumComment());
  const double factor = style->getAdjSize() != 0 ? m_nmCorrection : 1.0;
  // The correction enters here, through factor, and only if the style adjusts sizes. That is why
  // the text style below is requested with 1.0 and the height is set separately.
  const double height = getScaledTextSize(draw, factor, record.m_Height);
  CString contents = mark->getComment();
  // Pairs are reduced first so that a line end gives one paragraph break and leaves no stray
  // carriage return: "a\r\nb" becomes "a\nb" and then two paragraphs.
  contents.Replace("\r\n", "\n");
  contents.Replace("\n", AcDbMText::paragraphBreak());
  // The slashed o, small here and capital in the next line, becomes the platform's control code
  // for the diameter sign.
  contents.Replace("\xF8", "%%c");
  contents.Replace("\xD8", "%%c");
  AcGeVector3d n, d;
  arranged(normal, xAxis, draw, n, d);
  AcDbMText& text = *s_Comment;
  reported(text.setContents(contents), 1519);
  reported(text.setAttachment(AcDbMText::kTopLeft), 1520);
  reported(text.setFlowDirection(AcDbMText::kLtoR), 1521);
  // Unlike the line parts, the comment is not centred: its point is the top left corner, and the
  // text grows down from there.
  reported(text.setLocation(point), 1522);
  reported(text.setNormal(n), 1523);
  reported(text.setDirection(d), 1524);
  reported(text.setColorIndex(static_cast<Adesk::UInt16>(record.m_Color)), 1525);
  text.setLayer(layerId());
  // Taken as a copy, because the style name is changed next and the style's own record must keep
  // its name.
  AcGiTextStyle textStyle = style->set_RcText(draw, getRcEnumComment(), 1.0);
  textStyle.setStyleName(kCommentStyleName);
  AcDbObjectId styleId;
  reported(toAcDbTextStyle(textStyle, styleId), 1532);
  reported(text.setTextStyle(styleId), 1536);
  reported(text.setTextHeight(height), 1537);
  trv_CommonDrawDraw(draw, &text);
  return 1;
}
