// The layout of a view's text block for one draw context: which of its six parts show, the
// reference point of each, and the widths left and right of its anchor. Computed afresh in
// every draw; only the draw context's needed flags and widths are kept.
//
// The laying views (set lists, sets of bars) add their own shifts through the virtuals
// calcOffsetsLaying, correctPtFrame and offsetLeftRight; they come later than the views
// and cannot be seen from here.
#include <algorithm>
#include <cmath>

#include "AcGiCommonDraw.h"
#include "AcGeTol.h"
#include "AcGiTextStyle.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "TRV_CViewObject.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_textblock.h"
#include "trv_textdirection.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = "DRAWBLCK";

bool isSpiralForm(int form) { return form == 12 || form == 38; }

// The width and height a text's extents box spans: the sum of its two corners.
AcGePoint2d extentOf(const AcGiTextStyle& style, const char* text) {
  AcGePoint2d min, max;
  if (style.extentsBox(text, Adesk::kFalse, -1, Adesk::kFalse, min, max) != Acad::eOk)
    trvAssertFailed("extentsBox", kSource, 1636);
  return AcGePoint2d(min.x + max.x, min.y + max.y);
}

}  // namespace

// Holds the installed callbacks. turnTextDir may be null, and isTextTurned tests it before each
// call.
TRV_CViewObject::TextBlockServices TRV_CViewObject::ms_TextBlockServices;

// What the part calculations share.
struct TRV_CViewObject::TextBlockLayout {
  AcGiCommonDraw* draw;
  const TRV_CRcStyle* style;
  const TRV_CBarMark* mark;
  const TRV_CRcBMView* bmView;
  // Already in drawing coordinates when the part calculations start, so a part is shifted by
  // adding a vector rather than set to a local position.
  AcGePoint3d* pts;
  // A reference to the draw context's own record. Needed flags and widths set through it outlive
  // the layout, which itself lasts for one getTextBlockPts call.
  TRV_CTextBlockVecs& vecs;
  AcGeMatrix3d textBlockSystem;
  AcGeVector3d normal;
  int turned;
  // Scales the user's offsets inside partOffset. The parts' own displacements are not multiplied
  // by it, because they come from measured text.
  double factor;
  AcGePoint2d labelExtent;
  // The part's own displacement (block-local) and its user offset move its point.
  void move(int part, const AcGeVector3d& local, const AcGeVector3d& offset, bool negateLocal) {
    // Only the local displacement goes through the block's matrix and may be negated. The offset
    // arrives from partOffset already turned and scaled in drawing directions, so turning it again
    // here would misplace the part.
    const AcGeVector3d d = textBlockSystem * local;
    pts[part] += (negateLocal ? -d : d) + offset;
  }
};

double trvReadableAngle(double angle, AcGiCommonDraw* draw) {
  return TRV_CViewObject::isTextTurned(angle, draw) ? trv_wmod(angle + GL_PI) : angle;
}

void trvTextCoordSystem(AcGeVector3d& xAxis, AcGeMatrix3d& system, double angle, const AcGeVector3d& normal,
                        AcGiCommonDraw* draw) {
  // The angle is made readable first. trv_arrangeTextDir then has its say about the resulting
  // direction, and its upside-down answer adds another half turn.
  xAxis = trv_GetArbitraryXAxis(normal).rotateBy(trvReadableAngle(angle, draw), normal);
  bool mirrored = false, upsideDown = false;
  trv_arrangeTextDir(normal, xAxis, draw, mirrored, upsideDown);
  if (upsideDown) xAxis.negate();
  // Deriving y from the normal and the final x keeps the system right-handed. Negating x therefore
  // turns the text by half a turn and does not mirror it: with normal (0,0,1), x (1,0,0) gives y
  // (0,1,0), and x (-1,0,0) gives y (0,-1,0).
  const AcGeVector3d yAxis = normal.crossProduct(xAxis).normal();
  // The origin stays at zero, so the matrix only rotates. Callers add the anchor themselves.
  system.setCoordSystem(AcGePoint3d::kOrigin, xAxis, yAxis, normal);
}

int TRV_CViewObject::isTextTurned(double angle, const AcGiCommonDraw* draw) {
  // Without an installed callback no text counts as turned, and trvReadableAngle then returns its
  // angle unchanged.
  return ms_TextBlockServices.turnTextDir != nullptr ? ms_TextBlockServices.turnTextDir(angle, draw) : 0;
}

// ---- text elements ----
// A bar-mark view of a type the table names no element for takes the label's element.

TRV_CRcEnums::TextName TRV_CViewObject::getRcEnumLabel() const {
  return getBarMark() == nullptr ? TRV_CRcEnums::kTxLabelNoBarMark : TRV_CRcEnums::kTxLabel;
}

TRV_CRcEnums::TextName TRV_CViewObject::getRcEnumNrDiam() const {
  if (getBarMark() == nullptr) return TRV_CRcEnums::kTxNrDiamNoBarMark;
  switch (m_ViewType) {
    case kOrig_BM: return TRV_CRcEnums::kTxNrDiamType0;
    case kCopy_BM: return TRV_CRcEnums::kTxNrDiamType2;
    case kVE_BM: return TRV_CRcEnums::kTxNrDiamType3;
    default: return TRV_CRcEnums::kTxLabel;
  }
}

TRV_CRcEnums::TextName TRV_CViewObject::getRcEnumDist() const {
  if (getBarMark() == nullptr) return TRV_CRcEnums::kTxDistanceNoBarMark;
  return m_ViewType == kVE_BM ? TRV_CRcEnums::kTxDistanceType3 : TRV_CRcEnums::kTxDistance;
}

TRV_CRcEnums::TextName TRV_CViewObject::getRcEnumText() const {
  const TRV_CBarMark* mark = getBarMark();
  if (mark == nullptr) return TRV_CRcEnums::kTxFreeTextNoBarMark;
  // The shape is tested before the view type, so a bar mark of form 12, 38 or 13 gets the same
  // text element in every kind of view.
  const int form = mark->getShape();
  if (isSpiralForm(form)) return TRV_CRcEnums::kTxFreeTextShape12;
  if (form == 13) return TRV_CRcEnums::kTxFreeTextType3;
  if (m_ViewType == kOrig_BM) return TRV_CRcEnums::kTxDistance;
  return m_ViewType == kVE_BM ? TRV_CRcEnums::kTxFreeTextType3 : TRV_CRcEnums::kTxLabel;
}

TRV_CRcEnums::TextName TRV_CViewObject::getRcEnumMult() const {
  return getBarMark() == nullptr ? TRV_CRcEnums::kTxCountNoBarMark : TRV_CRcEnums::kTxCount;
}

TRV_CRcEnums::TextName TRV_CViewObject::getRcEnumComment() const { return TRV_CRcEnums::kTxComment; }

// ---- common values ----

double TRV_CViewObject::getTextBlockFactor(AcGiCommonDraw* draw) const {
  // The viewport's correction applies whenever its callback is installed, the view's own only if
  // the style adjusts sizes. With 2.0 for the viewport and 0.5 for the view the result is 1.0, or
  // 2.0 if getAdjSize is 0.
  const double viewport =
      ms_FrameServices.getViewportTBCorrection != nullptr ? ms_FrameServices.getViewportTBCorrection(draw) : 1.0;
  const TRV_CRcStyle* style = getRcStyle();
  return viewport * (style != nullptr && style->getAdjSize() != 0 ? m_nmCorrection : 1.0);
}

void TRV_CViewObject::getValues4TextBlock(const AcGiCommonDraw* draw, const AcGiTextStyle& style,
                                          AcGeMatrix3d& objectSystem, AcGeMatrix3d& textBlockSystem, double& half,
                                          AcGePoint2d& labelExtent, AcGePoint2d& size, AcGeVector3d& objectXAxis,
                                          AcGeVector3d& textBlockXAxis, AcGeVector3d& normal,
                                          AcGePoint2d* extent888) const {
  const CString label = getSubLabel() + getLabel();
  normal = this->normal();
  AcGeTol within10Degrees;
  within10Degrees.setEqualVector(std::cos(0.17453292519943295));
  // A normal pointing straight down, (0,0,-1), becomes (0,0,1), so the text is laid out to be read
  // from above. The flipped normal is also what callers get back, and the user offsets must turn
  // about the same one.
  if (normal.isParallelTo(AcGeVector3d::kZAxis, within10Degrees) && normal.angleTo(AcGeVector3d::kZAxis) > GL_PI / 2)
    normal.negate();
  auto* context = const_cast<AcGiCommonDraw*>(draw);
  trvTextCoordSystem(objectXAxis, objectSystem, getAngle4Object(), normal, context);
  trvTextCoordSystem(textBlockXAxis, textBlockSystem, getAngle4TextBlock(), normal, context);
  // An empty label is measured as "1" so that the frame keeps a size.
  labelExtent = extentOf(style, label.IsEmpty() ? "1" : static_cast<const char*>(label));
  if (extent888 != nullptr) *extent888 = style.extents("888", Adesk::kFalse, -1, Adesk::kFalse);
  // The width is never less than the label's height, so a narrow label such as one digit of 1.2 by
  // 2.5 still gives 2.5. The height is the nominal text size and not the measured extent, which
  // keeps half the same for every label in the style.
  size = AcGePoint2d(std::max(labelExtent.x, labelExtent.y), style.textSize());
  half = 0.5 * size.y;
}

// Returns false and leaves values untouched if the view has no style. A caller must test the style
// or the result before using them.
bool trvTextBlockValues(const TRV_CViewObject& view, AcGiCommonDraw* draw, TRV_TextBlockValues& values) {
  const TRV_CRcStyle* style = view.getRcStyle();
  if (style == nullptr) return false;
  // The style's text object is overwritten by its next use: keep a copy.
  const AcGiTextStyle frameStyle = style->set_RcText(draw, view.getRcEnumLabel(), view.getNmCorrect());
  view.getValues4TextBlock(draw, frameStyle, values.objectSystem, values.textBlockSystem, values.half,
                           values.labelExtent, values.size, values.objectXAxis, values.textBlockXAxis, values.normal,
                           &values.extent888);
  return true;
}

AcGePoint2d TRV_CViewObject::measurePart(AcGiCommonDraw* draw, TRV_CRcEnums::TextName element,
                                         const char* text) const {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return AcGePoint2d();
  const AcGiTextStyle& textStyle = style->set_RcText(draw, element, m_nmCorrection);
  // The width comes from the text itself, the height from "L". Parts of one element thus get the
  // same height whatever letters they hold, and an empty text still reports a line height.
  return AcGePoint2d(textStyle.extents(text, Adesk::kFalse, -1, Adesk::kFalse).x,
                     textStyle.extents("L", Adesk::kFalse, -1, Adesk::kFalse).y);
}

// ---- layout ----

void TRV_CViewObject::calcOffsets(AcGiCommonDraw* draw, AcGePoint3d* pts, const AcGePoint2d& e, double half,
                                  const AcGePoint2d& frameSize) const {
  // All points here are block-local, before any rotation. With no laying shift, no frame
  // correction, a label of 6 by 2.5 and half 1.25, an ordinary view gets parts 1 and 2 at (3, 0),
  // part 3 at (-4.25, 0) and part 4 at (-2.4, 3).
  const AcGeVector3d laying = calcOffsetsLaying(draw, e, half, frameSize);
  pts[0] = AcGePoint3d::kOrigin + laying;
  // The multiplier keeps the laying's start before the frame is moved along the laying.
  const double x0 = pts[0].x;
  correctPtFrame(draw, half, pts[0]);
  const AcGePoint3d& p0 = pts[0];
  const TRV_CBarMark* mark = getBarMark();
  pts[1] = m_ViewType == kCopy_BM && mark != nullptr ? p0 : AcGePoint3d(p0.x + e.x / 2, p0.y, 0.0);
  pts[2] = AcGePoint3d(p0.x + e.x / 2, p0.y, 0.0);
  const int form = mark != nullptr ? static_cast<int>(mark->getShape()) : -1;
  if (isSpiralForm(form) || form == 13) {
    pts[3] = pts[4] = AcGePoint3d(p0.x + e.x / 2, p0.y, 0.0);
  } else {
    pts[3] = AcGePoint3d(p0.x - e.x / 2 - half, p0.y, 0.0);
    // The laying shift is taken out again because getTextBlockPts later adds the placed frame
    // point to part 4. Leaving it in would count the shift twice.
    pts[4] = AcGePoint3d(x0 - e.x / 2.5, p0.y + 1.2 * e.y, 0.0) - laying;
  }
  pts[5] = p0;
  // Here the text goes below the count instead of left of the frame, so its start returns to x =
  // 0; getVecExtText supplies the drop.
  if (mark != nullptr && m_ViewType == kVE_BM) pts[3].x = 0.0;
}

AcGeVector3d TRV_CViewObject::partOffset(const TRV_CTextBlockVecs& vecs, int part, const AcGeVector3d& normal,
                                         double f) const {
  // The frame's vector turns with the object and not with the text block. It is a copy, so
  // rotateBy leaves the stored vector alone.
  AcGeVector3d frame = vecs.getVector(0);
  frame.rotateBy(getAngle4Object(), normal);
  if (part == 0) return frame * f;
  // Views created before version 700 keep each part's vector independent of the frame's, so their
  // saved blocks must go on using this branch to stay where they were placed.
  if (getCreateVersion() < 700) {
    AcGeVector3d own = vecs.getVector(part);
    return own.rotateBy(getAngle4Object(), normal) * f;
  }
  // From version 700 on the parts move with the frame.
  AcGeVector3d relative = vecs.getVector(part) - vecs.getVector(0);
  // With object angle 0, block angle 90 degrees, frame vector (1,0,0), part vector (3,0,0) and f =
  // 2, the relative (2,0,0) turns to (0,2,0) and the result is (2,4,0). The older branch would
  // give (6,0,0).
  return (relative.rotateBy(getAngle4TextBlock(), normal) + frame) * f;
}

// Fills pts with drawing coordinates and returns whether the text is turned. Without a style it
// clears all needed flags and returns 0 with pts untouched, so callers must look at the flags
// before reading a point.
int TRV_CViewObject::getTextBlockPts(AcGiCommonDraw* draw, AcGePoint3d pts[kNrOfTextBlockParts],
                                     int applyOffsets) const {
  // The needed flags and widths are the draw's record of what it laid out, not data of the view.
  TRV_CTextBlockVecs& vecs = const_cast<TRV_CViewObject*>(this)->getTextBlockVecsNc(draw);
  // The record is reused from one draw to the next and the part calculations add to the widths, so
  // both have to restart at zero.
  vecs.setWidthToLeft(0.0);
  vecs.setWidthToRight(0.0);
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) {
    for (int i = 0; i < kNrOfTextBlockParts; ++i) vecs.setNeeded(i, 0);
    return 0;
  }
  const TRV_CBarMark* mark = getBarMark();
  const TRV_CRcBMView* bmView = isKindOf(TRV_CRcBMView::desc()) ? static_cast<const TRV_CRcBMView*>(this) : nullptr;
  TRV_TextBlockValues values;
  trvTextBlockValues(*this, draw, values);
  const AcGeMatrix3d& objectSystem = values.objectSystem;
  const AcGeMatrix3d& textBlockSystem = values.textBlockSystem;
  AcGePoint2d labelExtent = values.labelExtent;
  // A short label is treated as wide as "888", so the parts beside it keep their places for labels
  // of up to about three digits.
  labelExtent.x = std::max(labelExtent.x, values.extent888.x);
  const int turned = isTextTurned(getAngle4TextBlock(), draw);
  const int objectTurned = isTextTurned(getAngle4Object(), draw);
  const AcGePoint2d frameSize(std::max(values.size.x, values.extent888.x),
                              std::max(values.labelExtent.y, values.extent888.x));
  calcOffsets(draw, pts, labelExtent, values.half, frameSize);
  // The widths must be taken while pts is still block-local; after the loop below, x is a drawing
  // coordinate. With part 1 at 3 and part 3 at -4.25 the left width starts at 3.625 and the right
  // one at 3.
  vecs.setWidthToLeft((pts[1].x - pts[3].x) / 2);
  vecs.setWidthToRight(pts[1].x);

  AcGeVector3d anchor = getPt4TextBlock().asVector();
  if (bmView != nullptr && mark != nullptr) {
    const TRV_CRcParam* params = TRV_CRcParam::instance(database());
    // The bar-mark view's vector to its block follows the viewport correction only if the
    // parameter asks for it; otherwise it keeps its stored length.
    const double correction = params != nullptr && params->get152Display() != 0 ? getViewportTBCorrection() : 1.0;
    anchor += bmView->getBMViewData(nullptr).getVecToBlock() * correction;
  }
  if (turned && (mark == nullptr || m_ViewType == kOrig_BM))
    for (int i = 0; i < 4; ++i) pts[i] = AcGePoint3d::kOrigin - pts[i].asVector();
  // The frame belongs where the object's direction puts it, while the other parts line up along
  // the text direction. With pts[0] = (1,0), object angle 0, block angle 90 degrees and anchor
  // (10,10), base is (11,10).
  AcGePoint3d base = objectSystem * pts[0] + anchor;
  AcGeVector3d d;
  // Part 0 must come first, because it fixes d for the others. Continuing the example, pts[0]
  // lands at (10,11), so d is (-1,1) and the frame returns to (11,10). A part at local (4,0) goes
  // to (10,14) and then to (11,13), three units along the text from the frame.
  for (int i = 0; i < kNrOfTextBlockParts; ++i) {
    pts[i] = textBlockSystem * pts[i];
    // Part 4 gets no anchor here: the frame point added to it below already contains the anchor
    // and the correction by d.
    if (i != 4) pts[i] += anchor;
    if (i == 0) {
      if (turned != objectTurned) trv_pzzpRX(base, getPt4TextBlock(), 2.0, base);
      d = pts[0] - base;
    }
    if (i == 4)
      pts[4] += pts[0].asVector();
    else
      pts[i] -= d;
  }
  TextBlockLayout layout{draw,          style,  mark,   bmView, pts, vecs, textBlockSystem, values.normal,
                         turned,        getTextBlockFactor(draw), labelExtent};
  // The order matters. Each later part needs the sizes returned before it, and calcDistPart may
  // move and swap the count's point, which calcNrDiamPart must have placed by then.
  calcFramePart(layout);
  const AcGePoint2d sizeNrDiam = calcNrDiamPart(layout);
  const AcGePoint2d sizeDist = calcDistPart(layout, sizeNrDiam);
  const AcGePoint2d sizeText = calcTextPart(layout, sizeNrDiam, sizeDist);
  calcMultPart(layout, sizeNrDiam, sizeText);
  calcCommentPart(layout, sizeNrDiam);
  // Runs last, since it receives the finished points of all parts.
  if (applyOffsets != 0) offsetLeftRight(pts, draw);
  return turned;
}

// ---- the parts ----

void TRV_CViewObject::calcFramePart(TextBlockLayout& layout) const {
  // A laying view's frame shows by its laying line's rules, which the laying view answers.
  const int needed = !getLabel().IsEmpty() &&
                     ((layout.mark != nullptr && layout.bmView != nullptr && m_ViewType != kCopy_BM) ||
                      framesOwnLabel() != 0);
  layout.vecs.setNeeded(0, needed);
  // Moving the frame does not drag the others along. Part 4 took its place from the frame point
  // earlier, and partOffset adds the frame's vector for each part itself.
  if (needed) layout.pts[0] += partOffset(layout.vecs, 0, layout.normal, layout.factor);
}

AcGePoint2d TRV_CViewObject::calcNrDiamPart(TextBlockLayout& layout) const {
  const int turnedText = layout.bmView != nullptr && getCreateVersion() >= 700 ? layout.turned : 0;
  const CString text = getNrDiamStr(turnedText);
  const int needed = !text.IsEmpty();
  layout.vecs.setNeeded(1, needed);
  // The zero size lets the following parts close up as if the count had no width or height.
  if (!needed) return AcGePoint2d();
  const AcGePoint2d size = measurePart(layout.draw, getRcEnumNrDiam(), text);
  const bool ve = layout.mark != nullptr && m_ViewType == kVE_BM;
  const AcGeVector3d d(ve && layout.turned ? size.x : size.x / 2, 0.0, 0.0);
  // The point moves by half the text's width, 2 for a text 4 wide. For turned text the shift is
  // negated, since the block's x axis is reversed, and the part stays on the same side of the
  // frame.
  layout.move(1, d, partOffset(layout.vecs, 1, layout.normal, layout.factor), layout.turned != 0);
  layout.vecs.setWidthToRight(layout.vecs.getWidthToRight() + size.x);
  return size;
}

AcGePoint2d TRV_CViewObject::calcDistPart(TextBlockLayout& layout, const AcGePoint2d& n) const {
  const TRV_CRcParam* params = TRV_CRcParam::instance(database());
  const bool oldAlign = params != nullptr && params->getOldTBAlign() != 0;
  LayingLabelFacts facts;
  getLayingLabelFacts(facts);
  const TRV_CRcEnums::LayingType type = getLayingType();
  // The value only decides whether the part shows. The text that is measured comes from
  // getStrDist.
  double value = 0.0;
  if (facts.setOfBars) {
    value = facts.spacing * 100.0;
  } else if (layout.mark != nullptr && m_ViewType == kOrig_BM) {
    CString unit;
    value = const_cast<TRV_CBarMark*>(layout.mark)->getLengthInUnit(layout.style, unit, layout.draw, true);
  } else if (layout.mark != nullptr && m_ViewType == kVE_BM) {
    value = layout.mark->getVE_CM(nullptr, nullptr);
  }
  // Section schemas, and pointers without their base line, show no spacing.
  if (type == TRV_CRcEnums::kLT_S1S || (type == TRV_CRcEnums::kLT_BV3 && facts.setOfBars && !facts.drawBaseLine))
    value = 0.0;
  CString text = oldAlign || facts.setList ? CString("-") : getStrDist(layout.draw);
  const bool hasTable = layout.mark != nullptr && !layout.mark->getStVarId().isNull();
  // One case without a value goes on: turned text in the newer alignment whose string is "-". It
  // becomes a single blank, so the part is flagged as not needed, yet the blank's width is counted
  // and the count is still shifted and swapped below.
  if (value <= GL_EPS && !hasTable && (oldAlign || layout.turned == 0 || text != "-")) {
    layout.vecs.setNeeded(2, 0);
    return AcGePoint2d();
  }
  if (oldAlign) {
    text = getStrDist(layout.draw);
  } else {
    if (text == "-") text.Empty();
    if (layout.turned) text += " ";
  }
  const AcGePoint2d size = measurePart(layout.draw, getRcEnumDist(), text);
  const double w = size.x, h = size.y;
  // A set of bars keeps one blank between its count and its spacing.
  const bool setGap = facts.setOfBars && getCreateVersion() >= 700;
  // The width of the blank is what "L L" has beyond two letters: 5 - 2 * 2 = 1.
  const double blank = setGap ? measurePart(layout.draw, getRcEnumDist(), "L L").x -
                                    2.0 * measurePart(layout.draw, getRcEnumDist(), "L").x
                              : 0.0;
  layout.vecs.setNeeded(2, text != "" && text != " ");
  layout.vecs.setWidthToRight(layout.vecs.getWidthToRight() + w);
  AcGeVector3d a, b;
  if (layout.mark != nullptr && m_ViewType == kVE_BM) {
    // The spacing goes below the count: heights of 3 and 3 give -4. For turned text the sign is
    // flipped here and once more by the negating move, so it stays below as the text reads.
    a = AcGeVector3d(w / 2, -(n.y + h) / 1.5 * (layout.turned ? -1.0 : 1.0), 0.0);
    b = AcGeVector3d(w - n.x, 0.0, 0.0);
  } else {
    // Starts behind the count. With a count 4 wide and a spacing 6 wide the shift is 7, so the
    // count covers 0 to 4 and the spacing 4 to 10.
    a = AcGeVector3d(w / 2 + n.x, 0.0, 0.0);
    b = AcGeVector3d((w - n.x) / 2, 0.0, 0.0);
  }
  const AcGeVector3d offset = partOffset(layout.vecs, 2, layout.normal, layout.factor);
  if (!layout.turned) {
    layout.move(2, a, offset, false);
    return size;
  }
  // Turned: the count and the spacing trade places (not in a VE view), and the user's offset
  // still moves the spacing by +O. A set of bars measures from the middle of the pair.
  a = setGap ? AcGeVector3d((blank + 2.0 * n.x + w) / 2, 0.0, 0.0) : a + b;
  layout.move(2, a, offset, true);
  layout.move(1, b, AcGeVector3d(), true);
  // With widths 4 and 6, no set of bars and both points starting together, part 2 has moved to -8
  // and part 1 to -2 - 1 = -3. After the swap the count covers -10 to -6 and the spacing -6 to 0,
  // so the count is still read first.
  if (!(layout.mark != nullptr && m_ViewType == kVE_BM)) std::swap(layout.pts[1], layout.pts[2]);
  // These two moves act on the count, which the swap has just put at index 1. With a blank of 1 it
  // goes from -7.5 to -8.5 and back to -7.5. Done before the swap, they would shift the spacing
  // instead.
  if (setGap) layout.move(1, b, AcGeVector3d(), true);
  if (setGap) layout.move(1, AcGeVector3d(blank, 0.0, 0.0), AcGeVector3d(), false);
  return size;
}

AcGePoint2d TRV_CViewObject::calcTextPart(TextBlockLayout& layout, const AcGePoint2d& sizeNrDiam,
                                          const AcGePoint2d& sizeDist) const {
  const CString text = getStrText();
  AcGePoint2d size = measurePart(layout.draw, getRcEnumText(), text);
  const AcGeVector3d d = getVecExtText(layout.turned, sizeNrDiam, sizeDist, size);
  const int needed = !text.IsEmpty() && text != " ";
  layout.vecs.setNeeded(3, needed);
  LayingLabelFacts facts;
  getLayingLabelFacts(facts);
  // Equal vectors mean the user has not moved the text away from the frame, so it widens the block
  // on the left. A text moved on its own resets the left width to zero, except in a set of bars.
  if (layout.vecs.getVector(0) == layout.vecs.getVector(3))
    layout.vecs.setWidthToLeft(layout.vecs.getWidthToLeft() + size.x);
  else if (!facts.setOfBars)
    layout.vecs.setWidthToLeft(0.0);
  if (needed) layout.move(3, d, partOffset(layout.vecs, 3, layout.normal, layout.factor), layout.turned != 0);
  return size;
}

void TRV_CViewObject::calcMultPart(TextBlockLayout& layout, const AcGePoint2d& sizeNrDiam,
                                   const AcGePoint2d& sizeText) const {
  CString text = getStrMult();
  // If the count already carries the multiplier, emptying the text here clears the needed flag
  // below and keeps it from showing twice.
  if (multiplierAtCount(layout.style)) text.Empty();
  AcGePoint2d size = measurePart(layout.draw, getRcEnumMult(), text);
  const AcGeVector3d d = getVecExtMult(layout.turned, sizeNrDiam, sizeText, size);
  const int needed = !text.IsEmpty();
  layout.vecs.setNeeded(4, needed);
  if (!needed) return;
  AcGeVector3d offset = partOffset(layout.vecs, 4, layout.normal, layout.factor);
  if (getCreateVersion() >= 700 && layout.turned) {
    // The offset relative to the frame turns with the text.
    AcGeVector3d relative = layout.vecs.getVector(4) - layout.vecs.getVector(0);
    // Subtracting the relative part twice reverses it and leaves the frame's share alone. With
    // frame (1,0,0), relative (2,0,0), angle 0 and factor 1, the offset goes from 3 to -1.
    offset -= 2.0 * relative.rotateBy(getAngle4TextBlock(), layout.normal) * layout.factor;
  }
  // Unlike the other parts, the local displacement is not negated for turned text; getVecExtMult
  // sets the sign where it needs one.
  layout.move(4, d, offset, false);
  if (layout.turned && layout.mark != nullptr && isSpiralForm(layout.mark->getShape()))
    trv_pzzpRX(layout.pts[4], layout.pts[0], 2.0, layout.pts[4]);
}

bool TRV_CViewObject::multiplierAtCount(const TRV_CRcStyle* style) const {
  LayingLabelFacts facts;
  // Views that report no laying facts stop here, so the fields of facts are read only after a
  // successful answer.
  if (style == nullptr || style->getMultiAtNum() == 0 || !getLayingLabelFacts(facts)) return false;
  const TRV_CRcEnums::LayingType type = getLayingType();
  if (type == TRV_CRcEnums::kLT_S1S) return false;
  // Sections and pointers without their base line show no count to carry it.
  if ((type == TRV_CRcEnums::kLT_BV3 || type == TRV_CRcEnums::kLT_S1) && facts.setOfBars && !facts.drawBaseLine)
    return false;
  return facts.multiplier > 1;
}

void TRV_CViewObject::calcCommentPart(TextBlockLayout& layout, const AcGePoint2d& sizeNrDiam) const {
  const TRV_CBarMark* mark = layout.mark;
  const int needed = mark != nullptr && layout.bmView != nullptr && mark->getComment().GetLength() > 0 &&
                     mark->getDisplayComment() && (m_ViewType == kOrig_BM || m_ViewType == kVE_BM);
  layout.vecs.setNeeded(5, needed);
  if (!needed) return;
  const double heightL = measurePart(layout.draw, getRcEnumComment(), "L").y;
  // Leaves room for the lines above: with heights of 3 and 3 the comment sits at -8, or at -12 for
  // a VE view with a getVE_LL value. A missing count has height 0 and lets it move up to -2.
  double y = -(3.0 * sizeNrDiam.y + heightL) / 1.5;
  if (m_ViewType == kVE_BM && mark->getVE_LL() > GL_EPS) y *= 1.5;
  // The move below negates the displacement again for turned text, so the comment ends up below
  // the block as it is read.
  if (layout.turned) y = -y;
  layout.move(5, AcGeVector3d(0.0, y, 0.0), partOffset(layout.vecs, 5, layout.normal, layout.factor),
              layout.turned != 0);
}

AcGeVector3d TRV_CViewObject::getVecExtText(int turned, const AcGePoint2d& sizeNrDiam, const AcGePoint2d& sizeDist,
                                            AcGePoint2d& sizeText) const {
  const TRV_CBarMark* mark = getBarMark();
  const double sign = turned ? -1.0 : 1.0;
  if (mark != nullptr && m_ViewType == kVE_BM)
    return AcGeVector3d(0.0, sign * -(2.0 * sizeDist.y + sizeNrDiam.y + sizeText.y) / 1.5, 0.0);
  const int form = mark != nullptr ? static_cast<int>(mark->getShape()) : -1;
  if (isSpiralForm(form) || form == 13)
    return AcGeVector3d(sizeText.x / 2, sign * -(sizeText.y + sizeNrDiam.y) / 1.5, 0.0);
  // Shifts by half the width to the left, so the text ends at the point calcOffsets set beside the
  // frame and grows away from it.
  return AcGeVector3d(-sizeText.x / 2, 0.0, 0.0);
}

AcGeVector3d TRV_CViewObject::getVecExtMult(int turned, const AcGePoint2d& sizeNrDiam, const AcGePoint2d& sizeText,
                                            AcGePoint2d& sizeMult) const {
  const TRV_CBarMark* mark = getBarMark();
  if (mark != nullptr && isSpiralForm(mark->getShape()))
    return AcGeVector3d(sizeMult.x / 2,
                        (turned ? -1.0 : 1.0) * -(1.5 * sizeText.y + (sizeNrDiam.y + sizeMult.y) / 1.5), 0.0);
  return AcGeVector3d(-sizeMult.x, -sizeMult.y / 2, 0.0);
}
