// The set-list view's drawing: the group line along the laying, the connectors between its
// sets of bars, the lap-length texts of the gaps between them and the label block. The bars
// themselves are drawn by the set-of-bars and single-bar views.
#include <cfloat>
#include <climits>
#include <cmath>
#include <algorithm>
#include <vector>

#include "AcDbLine.h"
#include "AcGeRay3d.h"
#include "AcGiCommonDraw.h"
#include "AcGiTextStyle.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_barfunctions.h"
#include "trv_capturequeries.h"
#include "trv_drawhelpers.h"
#include "trv_entityframe.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"

namespace {

// Texts of this size or less are not drawn: how the host draws them is not relied on.
constexpr double kMinTextSize = 0.0001;

// An exact marker for a gap without a text. isUnset compares it with ==, so it must be assigned
// whole and not reached by arithmetic.
const AcGePoint3d kUnsetPoint(-DBL_MAX, -DBL_MAX, -DBL_MAX);

bool isUnset(const AcGePoint3d& point) {
  return point.x == -DBL_MAX && point.y == -DBL_MAX && point.z == -DBL_MAX;
}

// Holds the filed drawing switches at 0 and puts them back on every way out, so that an
// exception while the view draws its own graphics cannot leave them changed.
class SwitchesOff {
 public:
  // The old values are copied from the parameters before the body zeroes the fields that the two
  // references are bound to.
  SwitchesOff(int& partLengths, int& groupLine)
      : m_PartLengths(partLengths), m_GroupLine(groupLine), m_OldPartLengths(partLengths), m_OldGroupLine(groupLine) {
    m_PartLengths = 0;
    m_GroupLine = 0;
  }
  ~SwitchesOff() {
    m_PartLengths = m_OldPartLengths;
    m_GroupLine = m_OldGroupLine;
  }
  // A copy would write the old values back a second time, possibly while the switches are still
  // meant to be 0.
  SwitchesOff(const SwitchesOff&) = delete;
  SwitchesOff& operator=(const SwitchesOff&) = delete;

 private:
  int& m_PartLengths;
  int& m_GroupLine;
  int m_OldPartLengths;
  int m_OldGroupLine;
};

bool isStandardDisplay(const AcGiCommonDraw* draw) { return draw->regenType() == kAcGiStandardDisplay; }

}  // namespace

void TRV_CRcSLView::viewportDraw(AcGiViewportDraw* vd) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CDrawScaler scaler(vd);
    trvWhileDrawing(m_WorldDrawActive, [&] { commonDraw(vd); });
  });
}

// The early returns run from the companion's veto to the missing style, and each of them also
// skips the label block at the end. The group line, connectors and lap lengths share the line
// settings made by set_RcLine.
void TRV_CRcSLView::commonDraw(AcGiCommonDraw* draw) {
  TRV_CViewObject2ARX* protExt = getProtExt();
  if (protExt != nullptr && protExt->drawVeto() != 0) return;
  TRV_DAVTransactionManager scope(database());
  // The repair of the parent link or block kind is left out while dragging, so a drag draws the
  // state as it stands.
  if (!draw->isDragging()) {
    if (m_ParentId.isNull())
      correctPM();
    else
      calcKindOfBlock();
  }
  if (commonDrawBase(draw) == 0 || m_ViewType == kSpiral) return;
  if (isStandardDisplay(draw) && !draw->isDragging()) HotGripSL.get() = -1;
  if (isStandardDisplay(draw)) {
    const int gaps = getNrOfChildren() - 1;
    // Offsets belong to gaps by index, so a changed count drops them all instead of trimming: with
    // 4 children and 2 stored offsets, both go and 3 zero vectors take their place.
    if (static_cast<int>(m_LLOffsets.size()) != gaps) m_LLOffsets.clear();
    // Without children the gap count is -1, which the cast to size_t below would turn into a huge
    // size.
    if (getNrOfChildren() == 0) return;
    m_LLOffsets.resize(static_cast<size_t>(gaps));
  }
  if (drawSetList() == 0) return;
  const TRV_CRcStyle* style = getRcStyle();
  // Without a style there is nothing to draw the laying with.
  if (style == nullptr) return;
  // A drag shows the line without asking the sets; otherwise at least one set must want its base
  // line.
  if (draw->isDragging() || drawSLBaseLine() != 0) {
    style->set_RcLine(draw, this, TRV_CRcEnums::kLnLayingLine);
    if (m_bDrawGroupLine != 0) {
      // Only a laying of one straight segment can be cut at a crossing by drawGroupLine; bent or
      // curved ones are drawn as the whole polyline.
      const bool straight = numVerts() == 2 && segType(0) == AcDbPolyline::kLine;
      if (straight && style->getFrameForm() != TRV_CMSEnums::kFrameForm5)
        drawGroupLine(draw);
      else
        trv_CommonDrawPline(draw, *this, 1);
    }
    if (m_ChildIdList.length() > 1) commonDrawSpacing(draw);
    if (m_bDrawPartLenDim != 0 && getNrOfChildren() > 1) drawLapLength(draw);
  }
  AcDbPolyline frame;
  drawBlock(draw, frame);
}

// Draws the straight group line from the start point only as far as the nearest crossing with the
// view's own graphics.
void TRV_CRcSLView::drawGroupLine(AcGiCommonDraw* draw) {
  // Capturing the view's own graphics below must not draw the group line or the lap
  // lengths again.
  const SwitchesOff off(m_bDrawPartLenDim, m_bDrawGroupLine);
  AcGePoint3d ends[2];
  for (const Acad::ErrorStatus es : {getStartPoint(ends[0]), getEndPoint(ends[1])})
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
  const AcDbLine line(ends[0], ends[1]);
  AcGePoint3dArray crossings;
  // Neither operand is extended, so crossings beyond the segment's ends do not count.
  trv_intersectWith(this, &line, AcDb::kOnBothOperands, crossings, INT_MIN, INT_MIN);
  if (crossings.isEmpty()) {
    trv_CommonDrawPline(draw, *this, 1);
    return;
  }
  // Distances are measured from ends[0], so overwriting ends[1] inside the loop is harmless. For a
  // line from 0 to 100 with crossings at 80 and 60, the line drawn ends at 60.
  double nearest = DBL_MAX;
  for (int i = 0; i < crossings.length(); ++i) {
    const double distance = ends[0].distanceTo(crossings[i]);
    if (distance < nearest) {
      nearest = distance;
      ends[1] = crossings[i];
    }
  }
  trv_CommonDrawPolyline(draw, 2, ends, nullptr, -1);
}

// Joins each set to the next by prolonging both into the gap. If one set ends at (0,0) heading
// along +x and the next starts at (10,5) heading along +y, the rays meet at (10,0) and the
// connector bends there.
void TRV_CRcSLView::commonDrawSpacing(AcGiCommonDraw* draw) {
  for (int k = 0; k < getNrOfChildren() - 1; ++k) {
    AcGeRay3d rays[2];
    // A gap without its two rays has no connector.
    if (getIntersectionRays(k, 0, rays[0]) == 0 || getIntersectionRays(k + 1, 1, rays[1]) == 0) continue;
    AcGePoint3d pts[3];
    const bool meet = rays[0].intersectWith(rays[1], pts[1]);
    if (!rays[0].hasStartPoint(pts[0]))
      trvAssertFailed("rays4Intersection[0].hasStartPoint(ptList[0])", kSource, __LINE__);
    if (!rays[1].hasStartPoint(pts[2]))
      trvAssertFailed("rays4Intersection[1].hasStartPoint(ptList[2])", kSource, __LINE__);
    if (meet) {
      trv_CommonDrawPolyline(draw, 3, pts, nullptr, -1);
    } else {
      // Rays that do not meet give a straight connector; only the first two points are drawn, so
      // the second start point moves up.
      pts[1] = pts[2];
      trv_CommonDrawPolyline(draw, 2, pts, nullptr, -1);
    }
  }
}

// With which 0 the ray leaves the set's end and runs onward; with 1 it leaves the start and runs
// backward. The ray is set only when 1 is returned.
int TRV_CRcSLView::getIntersectionRays(int k, int which, AcGeRay3d& ray) const {
  const TRV_CRcSoBView* child = getChildNrView(k);
  if (child == nullptr) return 0;
  const AcGePoint3d start = child->getPtInsert();
  const AcGePoint3d end = child->endPointSoB();
  const AcGePoint3d& from = which == 0 ? end : start;
  AcGeVector3d along;
  switch (child->getPartLengthType()) {
    case TRV_CRcEnums::kPLLine:
      along = which == 0 ? end - start : start - end;
      break;
    case TRV_CRcEnums::kPLArc: {
      // Parameter 1.0 is taken for the arc's end and 0.0 for its start. The derivative at the
      // start points into the set, so it is negated below to point into the gap.
      const Acad::ErrorStatus es = child->getFirstDeriv(which == 0 ? 1.0 : 0.0, along);
      if (es != Acad::eOk) {
        trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
        return 0;
      }
      if (which == 1) along.negate();
      break;
    }
    default:
      return 0;
  }
  // A set whose start and end coincide has no direction to prolong.
  if (along.isZeroLength()) return 0;
  ray.set(from, along);
  return 1;
}

int TRV_CRcSLView::drawSLBaseLine() const {
  for (int i = 0; i < getNrOfChildren(); ++i) {
    const TRV_CRcSoBView* child = getChildNrView(i);
    if (child != nullptr && child->getDrawBaseLine() != 0) return 1;
  }
  return 0;
}

int TRV_CRcSLView::drawLapLength(AcGiCommonDraw* draw) {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return 1;
  // The style's text object is overwritten by its next use: keep a copy.
  const AcGiTextStyle textStyle = style->set_RcText(draw, TRV_CRcEnums::kTxLapLength, m_nmCorrection);
  std::vector<AcGePoint3d> pts;
  std::vector<CString> texts;
  AcGeVector3d normal;
  AcGeVector3d direction;
  calcLapLengthPts(draw, pts, normal, direction, &texts);
  if (textStyle.textSize() <= kMinTextSize) return 1;
  // Both vectors hold one entry per gap, so k pairs a point with its text; gaps that were passed
  // over still carry the marker.
  for (size_t k = 0; k < pts.size() && k < texts.size(); ++k)
    if (!isUnset(pts[k])) trv_CommonDrawText(draw, pts[k], normal, direction, texts[k], -1, 0, textStyle);
  return 1;
}

void TRV_CRcSLView::calcLapLengthPts(AcGiCommonDraw* draw, std::vector<AcGePoint3d>& pts, AcGeVector3d& normal,
                                     AcGeVector3d& direction, std::vector<CString>* texts) const {
  const int gaps = std::max(getNrOfChildren() - 1, 0);
  // Sized before the style is checked, so the caller gets one entry per gap even when nothing can
  // be calculated.
  pts.assign(static_cast<size_t>(gaps), kUnsetPoint);
  if (texts != nullptr) texts->assign(static_cast<size_t>(gaps), CString());
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return;
  const AcGiTextStyle textStyle = style->set_RcText(draw, TRV_CRcEnums::kTxLapLength, m_nmCorrection);
  AcGeMatrix3d block;
  AcGeMatrix3d textBlockSystem;
  double half = 0.0;
  AcGePoint2d labelExtent;
  AcGePoint2d size;
  AcGeVector3d textBlockXAxis;
  getValues4TextBlock(draw, textStyle, block, textBlockSystem, half, labelExtent, size, direction, textBlockXAxis,
                      normal, nullptr);
  // A correction that is no factor leaves the lengths as they are.
  const double correction = m_nmCorrection > GL_EPS && std::isfinite(m_nmCorrection) ? m_nmCorrection : 1.0;
  for (int k = 0; k < gaps; ++k) {
    const TRV_CRcSoBView* a = getChildNrView(k);
    const TRV_CRcSoBView* b = getChildNrView(k + 1);
    // Only straight sets at the laying's own angle count, and both neighbours of a gap must
    // qualify.
    auto inLine = [&](const TRV_CRcSoBView* set) {
      return set != nullptr && set->getPartLengthType() == TRV_CRcEnums::kPLLine &&
             gl_equal(set->getAngle(), m_Angle, GL_EPS);
    };
    if (!inLine(a) || !inLine(b)) continue;
    const AcGePoint3d sa = a->getPtInsert();
    const AcGePoint3d ea = a->endPointSoB();
    const AcGePoint3d sb = b->getPtInsert();
    const AcGePoint3d eb = b->endPointSoB();
    // The nearer pair of facing ends; on a tie the two end points.
    const AcGePoint3d p1 = sb.distanceTo(ea) <= sa.distanceTo(eb) ? ea : sa;
    // Along one line, sets from 0 to 10 and from 8 to 18 have facing ends 2 apart against 18 for
    // the outer pair, so p1 is 10, p2 is 8 and the length is 2.
    const AcGePoint3d p2 = sa.distanceTo(eb) <= sb.distanceTo(ea) ? eb : sb;
    const double length = correctStyleUnit(p1.distanceTo(p2) / correction, style, 0);
    const CString text = trv_GetStr4Block(length, style, nullptr);
    if (texts != nullptr) (*texts)[static_cast<size_t>(k)] = text;
    const AcGePoint2d extent = textStyle.extents(text, Adesk::kFalse, -1, Adesk::kFalse);
    // Centres the text and lowers it by 2.5 text heights in the block's own axes: an extent of 40
    // by 10 gives (-20, -25, 0) before the transformation.
    const AcGeVector3d below = AcGeVector3d(-extent.x / 2, -2.5 * extent.y, 0.0).transformBy(block);
    // Offsets are stored relative to the laying's direction: (0, 5) at an angle of 90 degrees
    // becomes (-5, 0). The size check covers calls made before commonDraw has matched the offsets
    // to the gaps.
    const AcGeVector3d offset = static_cast<size_t>(k) < m_LLOffsets.size()
                                    ? AcGeVector3d(m_LLOffsets[static_cast<size_t>(k)]).rotateBy(m_Angle, this->normal())
                                    : AcGeVector3d();
    pts[static_cast<size_t>(k)] = p1 + (p2 - p1) / 2.0 + below + offset;
  }
}
