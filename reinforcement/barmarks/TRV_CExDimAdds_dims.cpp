// The computations on the dimension additions: the developed length of a shape, and the
// leg dimension texts of a bar-mark view (which leg, which points, what text, where).
#include <cfloat>
#include <cmath>

#include "AcDbPolyline.h"
#include "AcDbUcs.h"
#include "AcGeCircArc3d.h"
#include "AcGeContext.h"
#include "AcGeMatrix3d.h"
#include "AcGePolyline3d.h"
#include "AcGiCommonDraw.h"
#include "AcGiTextStyle.h"
#include "TRV_CExDimAdds.h"
#include "TRV_CHookValues.h"
#include "TRV_CRcBMView.h"
#include "gl_tolerances.h"
#include "trv_drawhelpers.h"
#include "trv_leglengths.h"
#include "trv_stirrupdims.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_textdirection.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = "nbbuemadbx";
// The text size the stored text offsets belong to.
constexpr double kOffsetTextSize = 0.125;
// Texts of this size and smaller are placed but not drawn.
constexpr double kSmallestTextSize = 0.0001;

bool hasHook(const TRV_CHookValues& hooks, int end) { return hooks.m_HookType[end] != TRV_CNBEnums::kNoHook; }
// End 0 goes with the first dimension and end 1 with the last one, as calcInsertPoint pairs them
// when it lengthens a leg for its hook.
bool is180(const TRV_CHookValues& hooks, int end) { return hooks.m_HookType[end] == TRV_CNBEnums::k180Hook; }

// The negative index is caught before the cast, which would otherwise turn it into a huge unsigned
// one. A failed read is reported and gives false, and basePoint passes that on so that the text is
// dropped.
bool vertexOf(const AcDbPolyline& poly, int i, AcGePoint3d& point) {
  const Acad::ErrorStatus es = i < 0 ? Acad::eInvalidInput : poly.getPointAt(static_cast<unsigned>(i), point);
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
  return es == Acad::eOk;
}

AcGePoint3d footOf(const AcGePoint3d& x, const AcGePoint3d& a, const AcGePoint3d& b) {
  AcGePoint3d result;
  trv_LotRX(x, a, b, result);
  return result;
}

// The leg a dimension measures, by the table of shape forms (f = 1 - s).
int legIndex(int shape, int index, int d, int s) {
  // With s = 1 for a hook at the start, d + f == k means d == k - 1 + s, so one test serves bars
  // with and without that hook. For shape 4, d + f == 5 is dimension 4 without the hook (leg 1)
  // and dimension 5 with it (leg 2).
  const int f = 1 - s;
  switch (shape) {
    case 0: return index == 0 ? 0 : (index == 1 ? 2 : 1);
    // Here d is compared without the hook shift; only the resulting leg moves: dimension 2 gives
    // leg 0 or 1, dimension 3 gives leg 2 or 3.
    case 2: return d == 2 ? s : (d == 3 ? s + 2 : index);
    case 3:
    case 27: return d + f == 4 ? index - 1 : index;
    case 4:
    case 30: return d + f == 5 ? s + 1 : index;
    case 5:
    case 35:
      // Without a start hook, dimension 4 measures leg 4, dimensions 5, 6 and 8 all measure leg 1,
      // and dimension 7 keeps its index.
      if (d + f == 5) return s + 4;
      if (d + f == 6 || d + f == 7 || d + f == 9) return s + 1;
      return index;
    case 7:
      if (d + f == 2) return s + 2;
      if (d + f == 3 || d + f == 4) return s + 1;
      if (d + f == 5) return s + 3;
      return index;
    default: return index;
  }
}

// The point the text of a dimension starts from, on the bar polyline; false when a point
// cannot be read.
bool basePoint(int shape, int index, int isLast, const AcDbPolyline& shapePolyline, const AcDbPolyline& bar,
               const AcGePolyline3d& bar3d, const TRV_CHookValues& hooks, double nm, double Rh, double realDiameter,
               double diameter, double scaleFactor, int mirror, AcGePoint3d& B) {
  const int s = hasHook(hooks, 0) ? 1 : 0;
  // These two dimensions start from the shape polyline, not from the bar. For a view the scale
  // correction is applied to copies, so that the caller's polylines keep their geometry.
  if (shape == 0 && (index == 0 || index == 1)) {
    const TRV_CRcBMView* view = TRV_CRcBMView::cast(&shapePolyline);
    if (view == nullptr) return vertexOf(shapePolyline, index, B);
    AcDbPolyline scaled;
    trv_copyPoly(shapePolyline, scaled);
    AcGePolyline3d bar3dCopy = bar3d;
    view->correct4ScaleFactor(scaled, bar3dCopy);
    return vertexOf(scaled, index, B);
  }
  AcDbPolyline P;
  // From here on r is an index into P, the corrected polyline, and no longer the index passed in.
  // The shape cases below adjust it further before the vertex is read.
  int r = trvHookCorrectedLeg(P, bar, index, isLast, static_cast<TRV_CNBEnums::ShapeForm>(shape), hooks, nm, Rh,
                              realDiameter, diameter, scaleFactor, mirror);
  AcGePoint3d a;
  AcGePoint3d b;
  AcGePoint3d c;
  // The start is the foot of vertex s + 2 on the line through vertices s + 1 and s, so it need not
  // be a vertex of P.
  if (shape == 25 && r == s + 2) {
    if (!vertexOf(P, s + 2, a) || !vertexOf(P, s + 1, b) || !vertexOf(P, s, c)) return false;
    B = footOf(a, b, c);
    return true;
  }
  // Both legs start from the middle of segment s + 1 (parameter s + 1.5), dropped onto a
  // neighbouring segment: the one from s to s + 1 for k = 0, the one from s + 2 to s + 3 for k =
  // 1.
  if (shape == 26 && (r == s + 1 || r == s + 2)) {
    const int k = r == s + 1 ? 0 : 1;
    if (P.getPointAtParam(s + 1.5, a) != Acad::eOk || !vertexOf(P, s + k + 1, b) || !vertexOf(P, s + 3 * k, c))
      return false;
    B = footOf(a, b, c);
    return true;
  }
  // Without a start hook, index 1 becomes 2; with one, index 1 becomes 0. The case r == s + 2 has
  // already returned above.
  if (shape == 25 && r == s + 1 && s == 0)
    r = r + 1;
  else if (shape == 25 && s == 1 && r > 0 && r <= 1)
    r = r - 1;
  // The chain must stay exclusive, since a changed index could match a later case. Without a start
  // hook 3 becomes 0, 4 becomes 3 and 5 becomes 4.
  if (shape == 29) {
    if (r == s + 3)
      r = s;
    else if (r == s + 4)
      r = s + 3;
    else if (r >= s + 5)
      r = r - 1;
  }
  // This shape takes its points from the 3D polyline, so the range is checked here instead of in
  // vertexOf.
  if (shape == 40) {
    if (r < 0 || r >= bar3d.numControlPoints()) return false;
    B = bar3d.controlPointAt(r);
    return true;
  }
  return vertexOf(P, r, B);
}

// The last argument makes both conversions treat the value as a displacement, so the origin of the
// user coordinate system does not enter the result.
AcGeVector3d ucsVector(const AcGeVector3d& v, bool toUser) {
  ads_point from = {v.x, v.y, v.z};
  ads_point to = {0.0, 0.0, 0.0};
  if (toUser)
    acdbWcs2Ucs(from, to, Adesk::kTrue);
  else
    acdbUcs2Wcs(from, to, Adesk::kTrue);
  return AcGeVector3d(to[0], to[1], to[2]);
}

// A text direction in the plane of the normal (the host draws texts only there).
AcGeVector3d inPlane(const AcGeVector3d& direction, const AcGeVector3d& normal) {
  // A direction along the normal has no part in the plane, and the cross product below would give
  // no axis to turn about.
  if (direction.isParallelTo(normal)) return trv_GetArbitraryXAxis(normal);
  // After the parallel case, a whole number of quarter turns means that the direction is already
  // perpendicular to the normal.
  const double quarters = trv_wmod(normal.angleTo(direction)) / (M_PI / 2.0);
  // Turning the normal by 90 degrees towards the direction gives the direction's projection into
  // the plane, as a unit vector. For normal (0,0,1) and direction (1,0,1) the angle is half a
  // quarter turn, and the result is (1,0,0).
  if (std::fabs(quarters - std::round(quarters)) > GL_EPS)
    return AcGeVector3d(normal).rotateBy(M_PI / 2.0, normal.crossProduct(direction));
  return direction;
}

}  // namespace

double TRV_CExDimAdds::calcSumLength(const TRV_CRcBMView* view, TRV_CNBEnums::ShapeForm shape,
                                     const TRV_CHookValues& hooks, double Rh, double realDiameter, double diameter,
                                     const double* legStep, const double* sumStep) const {
  if (view == nullptr) return 0.0;
  if (shape == 32) return calcSumLength33(view, Rh, realDiameter, diameter, legStep, sumStep);
  // Shape 7 is summed with all its legs measured as straight legs.
  const TRV_CNBEnums::ShapeForm form = shape == 7 ? static_cast<TRV_CNBEnums::ShapeForm>(10) : shape;
  const int s = hasHook(hooks, 0) ? 1 : 0;
  const int vertices = static_cast<int>(view->numVerts());
  // Shape 29 runs over two indices more than the polyline has segments; legs s + 3 and s + 4 are
  // set to zero in the loop. With 6 vertices and no start hook, indices 0 to 6 are visited and
  // five of them count.
  const int n = form == 29 ? vertices + 1 : vertices - 1;
  const double nm = view->getNmCorrect();
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    // Legs are measured at scale 1.0, without a view or a text direction, so the sum does not
    // depend on how the shape is drawn.
    double L = calcLegLength(i, *view, 0, i >= n - 1 ? 1 : 0, form, hooks, nm, Rh, realDiameter, diameter,
                             view->getMirrorFlag(), 1.0, nullptr, legStep, nullptr);
    if (form == 29 && (i == s + 3 || i == s + 4)) L = 0.0;
    // The leg counts as a quarter arc of radius L, less L twice. The contribution is negative: L =
    // 0.4 gives 0.628 - 0.8 = -0.172. Shape 26 below takes L off only once.
    if (i == s + 1 && form == 25) L = L * M_PI / 2.0 - 2.0 * L;
    if (i == s + 1 && form == 26) L = L * M_PI / 2.0 - L;
    if (form == 16 && i == s + 2) L = L * M_PI;
    sum += L;
  }
  // Without a sum step the plain sum is returned, even when a leg step was passed to the legs.
  return sumStep != nullptr ? trv_round1(sum, *sumStep) : sum;
}

double TRV_CExDimAdds::calcSumLength33(const TRV_CRcBMView* view, double Rh, double realDiameter, double diameter,
                                       const double* legStep, const double* sumStep) const {
  if (view == nullptr) return 0.0;
  // The caller's hooks do not reach this sum; the legs are measured with default hook values.
  const TRV_CHookValues none;
  const TRV_CNBEnums::ShapeForm form = static_cast<TRV_CNBEnums::ShapeForm>(32);
  const int n = static_cast<int>(view->numVerts()) - 1;
  double L[3];
  // Exactly three legs are asked for, whatever the vertex count; the count only decides which one
  // is flagged as last. With 4 vertices that is leg 2.
  for (int i = 0; i < 3; ++i)
    L[i] = calcLegLength(i, *view, 0, i >= n - 1 ? 1 : 0, form, none, view->getNmCorrect(), Rh, realDiameter,
                         diameter, view->getMirrorFlag(), 1.0, nullptr, legStep, nullptr);
  // Legs 0 and 2 count twice, and leg 1 is the radius of three quarter arcs, less three times
  // itself. Legs 1.0, 0.1 and 0.5 give 2.0 + 0.471 + 1.0 - 0.3 = 3.171.
  const double sum = 2.0 * L[0] + 1.5 * M_PI * L[1] + 2.0 * L[2] - 3.0 * L[1];
  return sumStep != nullptr ? trv_round1(sum, *sumStep) : sum;
}

int TRV_CExDimAdds::drawLinearDim(AcGiCommonDraw* draw, TRV_CNBEnums::ShapeForm shape,
                                  const AcDbPolyline& shapePolyline, const AcDbPolyline& barPolyline,
                                  const AcGePolyline3d& bar3d, const AcGiTextStyle& style, const double& nm,
                                  const double& extraAngle, const double& /*unused*/, int mirror,
                                  const TRV_CHookValues& hooks, double realDiameter, double diameter, double Rh,
                                  double scaleFactor, const TRV_CNBEnums::Units& unit, const double* precision,
                                  const CStringArray* texts, const AcDbPolyline* view) const {
  // This is the base of the selection markers: dimension d gets n + d + 1. With 5 knots the first
  // dimension has marker 6. A skipped dimension leaves its number unused, so the others keep
  // theirs.
  const int n = bar3d.numKnots() > 0 ? bar3d.numKnots() : static_cast<int>(shapePolyline.numVerts());
  const AcGeVector3d N = shapePolyline.normal();
  // Whether the view looks at the shape from behind, once for all its dimensions.
  bool mirrored = false;
  bool upsideDown = false;
  trv_arrangeTextDir(N, AcGeVector3d::kXAxis, draw, mirrored, upsideDown);
  const TRV_CRcBMView* shapeView = TRV_CRcBMView::cast(&shapePolyline);
  const bool drawn = style.textSize() > kSmallestTextSize;
  const int count = getNumberDim();
  for (int d = 0; d < count; ++d) {
    // In shape 0 the third dimension also depends on a switch of the view; a plain polyline has no
    // such switch and always passes this test.
    if (shape == 0 && d == 2 && shapeView != nullptr && !shapeView->isB1HookDimOn()) continue;
    if (m_VecDimValues[static_cast<std::size_t>(d)].m_ShowDim == Adesk::kFalse) continue;
    CString text;
    // Some dimensions share the text of another one: in shape 14 dimension 3 takes text 1, in
    // shapes 5 and 35 dimension 7 takes text 6 and dimension 8 takes text 5. A text left empty is
    // filled from the measured length by calcInsertPoint.
    if (texts != nullptr && d < texts->GetSize()) {
      int k = d;
      if (shape == 14 && d == 3) k = 1;
      if ((shape == 5 || shape == 35) && d == 7) k = 6;
      if ((shape == 5 || shape == 35) && d == 8) k = 5;
      if (k < texts->GetSize()) text = texts->GetAt(k);
    }
    // An empty text sets the style in the draw context.
    if (drawn) trv_CommonDrawText(draw, AcGePoint3d::kOrigin, N, AcGeVector3d::kXAxis, "", 0, 0, style);
    AcGePoint3d textPosition;
    AcGePoint3d insertPoint;
    AcGeVector3d direction;
    // The last dimension is the last in the list, even if it is hidden. A result other than 1
    // skips the dimension before its selection marker is set.
    if (calcInsertPoint(d, d == count - 1 ? 1 : 0, shape, nm, extraAngle, textPosition, insertPoint, direction,
                        shapePolyline, barPolyline, bar3d, style, text, mirror, hooks, realDiameter, diameter, Rh,
                        draw, scaleFactor, unit, precision, view, mirrored ? 1 : 0) != 1)
      continue;
    direction = inPlane(direction, N);
    trvSetSelectionMarker(draw, n + d + 1);
    AcGeVector3d textNormal = N;
    bool seenFromBehind = false;
    bool textUpsideDown = false;
    // The view is tested again because the reading sense depends on this text's own direction,
    // whereas the test before the loop used the X axis.
    trv_arrangeTextDir(N, direction, draw, seenFromBehind, textUpsideDown);
    if (seenFromBehind) textNormal = -textNormal;
    if (textUpsideDown) direction = -direction;
    if (drawn) trv_CommonDrawText(draw, textPosition, textNormal, direction, text, -1, 0, style);
    // A spiral carries one dimension.
    if (shape == 12 || shape == 38) break;
  }
  return 1;
}

int TRV_CExDimAdds::calcInsertPoint(int d, int isLast, const TRV_CNBEnums::ShapeForm& shape, const double& nm,
                                    const double& extraAngle, AcGePoint3d& textPosition, AcGePoint3d& insertPoint,
                                    AcGeVector3d& direction, const AcDbPolyline& shapePolyline,
                                    const AcDbPolyline& barPolyline, const AcGePolyline3d& bar3d,
                                    const AcGiTextStyle& style, CString& text, int mirror,
                                    const TRV_CHookValues& hooks, double realDiameter, double diameter, double Rh,
                                    const AcGiCommonDraw* draw, double scaleFactor, const TRV_CNBEnums::Units& unit,
                                    const double* precision, const AcDbPolyline* view, int mirrored) const {
  // The steps build on each other: leg points, direction and its angle, stored offset, start
  // point, measured length, and last the shift by the text's extents. A result of 0 can leave the
  // output arguments partly set.
  const double size = style.textSize();
  // A style of the float maximum hides the texts.
  if (gl_equal(size, FLT_MAX, 0.1) || d >= getNumberDim()) return 0;
  const int form = static_cast<int>(shape);
  const int s = hasHook(hooks, 0) ? 1 : 0;
  int index = d;
  int second = d;
  int rotate = 0;
  // Shape 10 keeps the defaults, in which the dimension number is also the leg index and nothing
  // is turned.
  if (form != 10) setIndexRotate(shape, d, index, second, rotate, hooks);
  AcGePoint3d P[2];
  AcGePoint3d Q[2];
  AcGeVector3d arcOffset;
  // P gives the direction and the middle of the dimension, Q the vector R that is handed to the
  // length measurement.
  if (getPts4Dim(d, second, isLast, shape, P, barPolyline, bar3d, hooks, Q, shapePolyline, realDiameter, diameter,
                 nm, mirror, Rh, scaleFactor, arcOffset, TRV_CRcBMView::cast(view)) == 0)
    return 0;
  // Coinciding points give no direction to align the text with.
  if (P[0] == P[1] || Q[0] == Q[1]) return 0;
  const AcGeVector3d N = shapePolyline.normal();
  direction = P[1] - P[0];
  AcGeVector3d R = Q[1] - Q[0];
  if (rotate != 0) {
    direction.rotateBy(M_PI / 2.0, N);
    R.rotateBy(M_PI / 2.0, N);
  }
  AcGeVector3d O;
  AcGeContext::gOrthoVector(N, O);
  // The angle a and direction5 are taken before the text may be reversed for reading, so the
  // offset and the height shift further down follow the leg and not the reading sense.
  const double a = O.angleTo(direction, N);
  const AcGeVector3d direction5 = direction;
  // The matrix carries the world axes to O, N x O and N. Followed by the rotation by a, this makes
  // the x part of a stored offset run along the leg and the y part across it.
  const AcGeMatrix3d M =
      AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                                  AcGeVector3d::kZAxis, AcGePoint3d::kOrigin, O.normal(),
                                  N.crossProduct(O).normal(), N);
  // Seen from behind, the angle appears mirrored: 30 degrees is judged as 150.
  const double b = mirrored != 0 ? trv_wmod(M_PI - a) : a;
  if (turnTextDir(b, draw) != 0) {
    direction = -direction;
    R = -R;
  }
  // This works on a copy, so the stored offset stays unchanged. Only its length follows the text
  // size: an offset of 0.3 with text size 0.25 becomes 0.425. A zero offset has no direction to
  // grow in and stays zero.
  AcGeVector3d offset = m_VecDimValues[static_cast<std::size_t>(d)].m_PosLegDim;
  offset.transformBy(M);
  // The stored offsets belong to texts of size 0.125.
  if (!offset.isZeroLength()) offset += offset.normal() * (size - kOffsetTextSize);
  offset.rotateBy(a + extraAngle, N);
  if (mirror != 0) offset = -offset;
  AcGePoint3d B;
  if (!basePoint(form, index, isLast, shapePolyline, barPolyline, bar3d, hooks, nm, Rh, realDiameter, diameter,
                 scaleFactor, mirror, B))
    return 0;
  if (form == 12 || form == 38)
    insertPoint = B + ucsVector(P[1] - P[0], true) / 2.0 + offset;
  else if (form == 16 && d == 2)
    insertPoint = B + (P[1] - P[0]) / 2.0 + offset;
  else
    insertPoint = B + (P[1] - P[0]) / 2.0 + offset + arcOffset;
  // The point is reflected through P[1]: with P[1] at 10, a point at 8 moves to 12.
  if (form == 0 && d == 2) insertPoint = P[1] + (P[1] - insertPoint);
  // On an arc segment the text moves by the distance from the chord's middle to the arc's middle.
  // A half circle over (0,0) and (2,0) with its top at (1,1) shifts it by (0,1).
  if (form == 13 && index > s + 1 && index + 1 < static_cast<int>(barPolyline.numVerts()) &&
      barPolyline.segType(static_cast<unsigned>(index)) == AcDbPolyline::kArc) {
    AcGePoint3d p0;
    AcGePoint3d p1;
    AcGePoint3d middle;
    if (vertexOf(barPolyline, index, p0) && vertexOf(barPolyline, index + 1, p1) &&
        barPolyline.getPointAtParam(index + 0.5, middle) == Acad::eOk)
      insertPoint += middle - (p0 + (p1 - p0) / 2.0);
  }
  double length = calcLegLength(legIndex(form, index, d, s), shapePolyline, 1, isLast, shape, hooks, nm, Rh,
                                realDiameter, diameter, mirror, scaleFactor, &R, precision, view);
  // The test comes before the hook allowance, which would otherwise give a leg without length a
  // text.
  if (length < GL_EPS) return 0;
  // A 180 degree hook adds twice the bar diameter plus Rh, with the diameter converted from
  // millimetres to metres: 20 mm and Rh = 0.04 add 0.12.
  if ((is180(hooks, 0) && d == 0) || (is180(hooks, 1) && isLast != 0)) length += 2.0 * (realDiameter / 1000.0 + Rh);
  // A text passed in is kept as it is; the length then only decides whether the dimension is drawn
  // at all.
  if (text.IsEmpty()) {
    if (view == nullptr) length = trv_round(length, 2);
    text = trvLenAsString(length, unit, (form == 16 && d == 2) ? 1 : 0, 0, precision);
  }
  const AcGePoint2d extents = style.extents(text, Adesk::kFalse, -1, Adesk::kFalse);
  AcGeVector3d u = direction.normal();
  bool upsideDown = false;
  if (draw != nullptr) {
    bool flipped = false;
    trv_arrangeTextDir(N, direction, draw, flipped, upsideDown);
    if (upsideDown) u = -u;
  }
  // The insert point is the middle of the text, so its start lies half the width back along the
  // reading direction.
  textPosition = insertPoint - u * (extents.x / 2.0);
  if (form == 0 && d == 2) textPosition = P[1] + offset;
  AcGeVector3d v = direction5.normal();
  // This finds out whether a was measured from the normal's arbitrary X axis or from another
  // reference, and picks the side for the perpendicular accordingly.
  const bool along = gl_equal(trv_GetArbitraryXAxis(N).angleTo(v, N), a, 1e-9);
  v.rotateBy(along ? M_PI / 2.0 : -M_PI / 2.0, N);
  if (upsideDown) v = -v;
  textPosition -= v * (extents.y / 2.0);
  // Without a draw context this text goes to the other side: half the height was taken off above,
  // and adding the full height leaves half on the opposite side.
  if (draw == nullptr && form == 0 && d == 2) textPosition += v * extents.y;
  return 1;
}
