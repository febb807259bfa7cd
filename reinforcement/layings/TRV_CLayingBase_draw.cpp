// The arrow line that leads from a laying line to a laying's label.
#include <cfloat>
#include <cmath>

#include "AcDbLine.h"
#include "AcGiCommonDraw.h"
#include "AcGePlane.h"
#include "TRV_CLayingBase.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CViewObject2ARX.h"
#include "gl_tolerances.h"
#include "trv_drawhelpers.h"
#include "trv_polyline.h"
#include "trv_utilities.h"

namespace {

// A point counts as unset when x, y and z all hold exactly -DBL_MAX; one ordinary coordinate is
// enough to make it set.
bool isUnset(const AcGePoint3d& point) {
  return point.x == -DBL_MAX && point.y == -DBL_MAX && point.z == -DBL_MAX;
}

// The closest point of `point` on the line through `origin` along `direction`.
AcGePoint3d footOn(const AcGePoint3d& point, const AcGePoint3d& origin, const AcGeVector3d& direction) {
  // Dividing by the squared length lets callers pass a direction of any length. With origin
  // (0,0,0), direction (2,0,0) and point (3,5,0) the factor is 6 / 4 = 1.5, and the foot is
  // (3,0,0).
  const double length2 = direction.dotProduct(direction);
  // A zero direction gives no line to project on, so the origin stands in and the division by zero
  // is avoided.
  if (length2 <= 0.0) return origin;
  return origin + direction * ((point - origin).dotProduct(direction) / length2);
}

bool isLinearType(TRV_CRcEnums::LayingType type) {
  return type == TRV_CRcEnums::kLT_BV1 || type == TRV_CRcEnums::kLT_BV2 || type == TRV_CRcEnums::kLT_Harp;
}

// The style's offset of layings and frames, at the view's secondary scale when sizes adjust.
double layingOffset(AcGiCommonDraw* draw, const TRV_CViewObject& view) {
  const TRV_CRcStyle* style = view.getRcStyle();
  // Without a style the offset is 0.0, so callers can add it without a test of their own.
  if (style == nullptr) return 0.0;
  const double size = style->set_RcLineSize(draw, &view, TRV_CRcEnums::kLnOffsets);
  return style->getAdjSize() != 0 ? size * view.getNmCorrect() : size;
}

}  // namespace

// Changes the caller's two points in place: they are projected, cut back to a crossing with
// `line`, and shortened to maxLength before drawArrowLine gets them.
void TRV_CLayingBase::cDrawArrows(AcGiCommonDraw* draw, AcGePoint3d* pts, const AcDbPolyline& line, int flag,
                                  double maxLength) const {
  if (pts == nullptr || isUnset(pts[0])) return;
  // A laying without laying line has no label to lead to.
  const TRV_CRcSLView* setList = getRcSLView();
  if (setList == nullptr || setList->getDrawTextBlock() == 0) return;
  // In a drag with flag 0 the protocol extension draws from the points as they came in, neither
  // projected nor shortened. Without an extension the normal path below goes on.
  if (draw != nullptr && draw->isDragging() && flag == 0) {
    if (TRV_CViewObject2ARX* protExt = getProtExt()) {
      protExt->drawArrows(this, draw, pts);
      return;
    }
  }
  const auto* sob = dynamic_cast<const TRV_CRcSoBView*>(this);
  const bool section = sob != nullptr && getLayingType() == TRV_CRcEnums::kLT_S1;
  // A set-of-bars view of type S1 draws its arrow just for a nonzero flag.
  if (section && flag == 0) return;

  // Both points must lie in the polyline's plane before the intersection, since lines that pass at
  // different heights do not meet in space.
  const AcGePlane plane(getPtInsert(), line.normal());
  pts[0] = pts[0].orthoProject(plane);
  pts[1] = pts[1].orthoProject(plane);
  AcGePoint3dArray crossings;
  if (line.numVerts() > 0) {
    const AcDbLine arrow(pts[0], pts[1]);
    arrow.intersectWith(&line, AcDb::kOnBothOperands, crossings);
  }
  const bool crossed = !crossings.isEmpty();
  // A crossing becomes the new start. Without one, flag 0 collapses the arrow to zero length at
  // pts[1], while a nonzero flag keeps the projected start.
  if (crossed)
    pts[0] = crossings[0];
  else if (flag == 0)
    pts[0] = pts[1];
  const double distance = pts[0].distanceTo(pts[1]);
  // For a distance of 50 and a maxLength of 20 the ratio is 0.4. The second test keeps a zero
  // distance out of the division even when maxLength is negative.
  if (distance > maxLength && distance > 0.0) {
    AcGePoint3d shortened;
    trv_pzzpRX(pts[0], pts[1], maxLength / distance, shortened);
    pts[1] = shortened;
  }
  drawArrowLine(draw, pts, crossed, flag);
}

// For a set of bars with a nonzero flag and no crossing, pts is not drawn: the bars are joined or
// nothing appears. In the other cases pts is drawn as one segment.
void TRV_CLayingBase::drawArrowLine(AcGiCommonDraw* draw, const AcGePoint3d* pts, bool crossed, int flag) const {
  const auto* sob = dynamic_cast<const TRV_CRcSoBView*>(this);
  if (sob != nullptr && flag != 0 && !crossed) {
    // A section set without crossing joins its bars along its first arrow, when its label
    // has been moved off the view.
    if (getLayingType() != TRV_CRcEnums::kLT_S1 || getTextBlockVecs(draw).getVector(0).isZeroLength()) return;
    const AcGeVector3d along = sob->getVecArrowNr(0);
    // Neighbours are joined in pairs, so n bars give up to n - 1 pieces and a single bar gives
    // none. A bar that does not open drops both pieces touching it: of four bars with the second
    // missing, just the last two are joined.
    for (int k = 0; k + 1 < getNrOfChildren(); ++k) {
      const TRV_CRcSBView* first = sob->getChildNrView(k);
      const TRV_CRcSBView* second = sob->getChildNrView(k + 1);
      if (first == nullptr || second == nullptr) continue;
      const AcGePoint3d piece[2] = {footOn(first->getPtInsert(), getPtInsert(), along),
                                    footOn(second->getPtInsert(), getPtInsert(), along)};
      trv_CommonDrawPolyline(draw, 2, piece, nullptr, -1);
    }
    return;
  }
  trv_CommonDrawPolyline(draw, 2, pts, nullptr, -1);
}

// ---- the laying's shifts of its text block ----

AcGeVector3d TRV_CLayingBase::calcOffsetsLaying(AcGiCommonDraw* draw, const AcGePoint2d& labelExtent, double half,
                                                const AcGePoint2d& frameSize) const {
  const TRV_CRcSLView* line = getRcSLView();
  if (line == nullptr) return AcGeVector3d();
  const TRV_CRcEnums::LayingType type = line->getLayingType();
  const auto* set = dynamic_cast<const TRV_CRcSoBView*>(this);
  const bool several = line->getNrOfChildren() > 1;
  double y = 0.0;
  // The first matching case wins. With a frame height of 10 and half = 2, y is 10 / 2 + 2 / 4 =
  // 5.5.
  if ((isLinearType(type) && set != nullptr && set->getTBConnection() == TRV_CRcEnums::kMid) ||
      (this == line && several)) {
    y = frameSize.y / 2 + half / 4;
    if (set != nullptr && type == TRV_CRcEnums::kLT_Harp) y += layingOffset(draw, *this);
  } else if (type == TRV_CRcEnums::kLT_Harp && set != nullptr && several) {
    // Reached by harp sets not connected in the middle. A label height of 4 and half = 1 give -2 -
    // 2 = -4, which turns to +4 when the distance to the first bar is negative.
    y = -labelExtent.y / 2 - 2.0 * half;
    if (line->getDistTo1stBar() < 0.0) y = -y;
  }
  return AcGeVector3d(0.0, y, 0.0);
}

void TRV_CLayingBase::correctPtFrame(AcGiCommonDraw* draw, double half, AcGePoint3d& p) const {
  const auto* set = dynamic_cast<const TRV_CRcSoBView*>(this);
  const TRV_CRcSLView* line = getRcSLView();
  if (set == nullptr || line == nullptr) return;
  const int sets = line->getNrOfChildren();
  // With two or more sets the x passed in is replaced, not shifted: half = 2 gives -12 whatever it
  // was before.
  if (sets >= 2) {
    p.x = -6.0 * half;
    return;
  }
  if (sets != 1) return;
  const TRV_CRcEnums::TBConnection connection = set->getTBConnection();
  const double offset = layingOffset(draw, *this);
  // Records created before version 710 shift for an end connection alone; later ones also shift
  // the other way for connections that are neither end nor middle. This keeps the two generations
  // apart.
  if (getCreateVersion() < 710) {
    if (connection == TRV_CRcEnums::kEnd) p.x += offset;
  } else if (connection != TRV_CRcEnums::kMid) {
    p.x += connection == TRV_CRcEnums::kEnd ? offset : -offset;
  }
}

void TRV_CLayingBase::offsetLeftRight(AcGePoint3d* pts, AcGiCommonDraw* draw) const {
  const TRV_CRcSLView* line = getRcSLView();
  if (line == nullptr) return;
  const auto* set = dynamic_cast<const TRV_CRcSoBView*>(this);
  const TRV_CTextBlockVecs& vecs = getTextBlockVecs(draw);
  const AcGeVector3d n = normal();
  const AcGeVector3d x = trv_GetArbitraryXAxis(n).rotateBy(getAngle4Object(), n).normal();
  // The block stands beside its connection: left of an end, right of a front.
  if ((set != nullptr && line->getNrOfChildren() == 1) || this == line) {
    // A laying line keeps this full shift. A set's connection may cancel or reverse it below,
    // depending on the version it was created with.
    AcGeVector3d s = x * vecs.getWidthToLeft();
    if (set != nullptr) {
      const TRV_CRcEnums::TBConnection connection = set->getTBConnection();
      if (getCreateVersion() >= 710) {
        if (connection == TRV_CRcEnums::kMid) s = AcGeVector3d();
        if (connection == TRV_CRcEnums::kFront) s = -s;
      } else if (connection != TRV_CRcEnums::kEnd) {
        s = AcGeVector3d();
      }
    }
    for (int i = 0; i < kNrOfTextBlockParts; ++i) pts[i] += s;
  }
  if (!isLinearType(line->getLayingType())) return;
  // Centred over the line: the block's middle goes to its point.
  double c = (vecs.getWidthToRight() - vecs.getWidthToLeft()) / 2;
  // A set connected at an end or front was already placed by the shift above, so it is not centred
  // as well.
  if (set != nullptr && set->getTBConnection() != TRV_CRcEnums::kMid) c = 0.0;
  AcGeVector3d u = x * c;
  const double poly = getAnglePoly();
  const bool reversed = std::fabs(poly - M_PI) <= GL_EPS || std::fabs(poly - M_PI) <= GL_EPS * 0.01 * std::fabs(poly);
  // The shift is subtracted below, so negating it here moves the block the opposite way along x.
  if (this == line || (set != nullptr && reversed && getCreateVersion() >= 700)) u = -u;
  for (int i = 0; i < kNrOfTextBlockParts; ++i) pts[i] -= u;
}
