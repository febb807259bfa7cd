// Leg lengths, length texts and dimension points of bar shapes.
#include "trv_leglengths.h"

#include <cmath>
#include <vector>

#include "AcDbPolyline.h"
#include "AcDbUcs.h"
#include "AcGeCircArc3d.h"
#include "AcGePolyline3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGeInterval.h"
#include "TRV_CBarMark.h"
#include "TRV_CHookValues.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "gl_tolerances.h"
#include "trv_hookcorrection.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = "nbbuemadbx";
// What a straight leg measures beyond its two vertices.
constexpr double kStraightLegAddition = 2.220446049250313e-9;
// Lengths above this count as a metre or more in the texts.
constexpr double kOneMetre = 1.0000000002220446;

bool hasHook(const TRV_CHookValues& hooks, int end) { return hooks.m_HookType[end] != TRV_CNBEnums::kNoHook; }
bool is180(const TRV_CHookValues& hooks, int end) { return hooks.m_HookType[end] == TRV_CNBEnums::k180Hook; }

void reported(Acad::ErrorStatus status, int line) {
  if (status != Acad::eOk) trvAssertFailed(acadErrorStatusText(status), kSource, line);
}

// Vertex i, with the box when it cannot be read (the origin then).
AcGePoint3d vertex(const AcDbPolyline& poly, int i, bool& ok) {
  AcGePoint3d point;
  const Acad::ErrorStatus es =
      i < 0 ? Acad::eInvalidInput : poly.getPointAt(static_cast<unsigned>(i), point);
  reported(es, __LINE__);
  if (es != Acad::eOk) ok = false;
  return point;
}

AcGePoint3d vertex(const AcDbPolyline& poly, int i) {
  bool ok = true;
  return vertex(poly, i, ok);
}

bool isArc(const AcDbPolyline& poly, int segment) {
  return segment >= 0 && segment + 1 < static_cast<int>(poly.numVerts()) &&
         poly.segType(static_cast<unsigned>(segment)) == AcDbPolyline::kArc;
}

bool arcOf(const AcDbPolyline& poly, int segment, AcGeCircArc3d& arc) {
  const Acad::ErrorStatus es =
      segment < 0 ? Acad::eInvalidInput : poly.getArcSegAt(static_cast<unsigned>(segment), arc);
  reported(es, __LINE__);
  return es == Acad::eOk;
}

double arcRadius(const AcDbPolyline& poly, int segment) {
  AcGeCircArc3d arc;
  return arcOf(poly, segment, arc) ? arc.radius() : 0.0;
}

// The point of an arc segment half way along it.
AcGePoint3d arcMiddle(const AcDbPolyline& poly, int segment) {
  AcGePoint3d point;
  reported(poly.getPointAtParam(segment + 0.5, point), __LINE__);
  return point;
}

AcGePoint3d foot(const AcGePoint3d& x, const AcGePoint3d& a, const AcGePoint3d& b) {
  AcGePoint3d result;
  trv_LotRX(x, a, b, result);
  return result;
}

// The acute-angle share c(a, b, c) of a corner at b with bending radius r.
double acuteShare(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const AcGeVector3d& normal,
                  double r) {
  const AcGeVector3d u = (a - b).normal();
  const AcGeVector3d v = (c - b).normal();
  if (u.isZeroLength() || v.isZeroLength()) return 0.0;
  const double theta = u.angleTo(v, normal);
  // From a right angle on nothing is taken off. At pi/2 the formula below gives r - r = 0, so the
  // value runs on without a jump.
  if (theta >= M_PI / 2.0 && theta <= 1.5 * M_PI) return 0.0;
  const double h = theta / 2.0;
  // A corner folded back onto itself has no tangent length (G5).
  if (std::fabs(std::sin(h)) <= GL_EPS) return 0.0;
  // This is r * |cot(theta / 2)| - r: for 60 degrees and r = 0.036 it is 0.062 - 0.036 = 0.026.
  // The absolute value lets 300 degrees, the same corner seen from the other side, give the same.
  return std::fabs(std::sin(M_PI / 2.0 - h) * r / std::sin(h)) - r;
}

// Length of one leg, divided by nm. `poly` is what is measured and may be a corrected copy, while
// `argument` is the caller's polyline: the copy is a plain polyline, so only the caller's can be a
// bar-mark view with a bar mark behind it.
double straightLeg(int leg, const AcDbPolyline& poly, const AcDbPolyline& argument, int isLast,
                   TRV_CNBEnums::ShapeForm shape, const TRV_CHookValues& hooks, double nm, double scaleFactor,
                   const AcGeVector3d* direction) {
  const int n = static_cast<int>(poly.numVerts());
  const AcGePoint3d p0 = vertex(poly, leg);
  const bool hasNext = leg + 1 < n;
  const AcGePoint3d p1 = vertex(poly, hasNext ? leg + 1 : leg - 1);
  if (hasNext && isArc(poly, leg)) {
    AcGeCircArc3d arc;
    return arcOf(poly, leg, arc) ? arc.length(arc.startAng(), arc.endAng()) / nm : 0.0;
  }
  AcGePoint3d q = p1;
  // Only the part of the leg along the direction counts: a leg of (3, 4) measured along x gives 3.
  // A zero vector counts as no direction.
  if (direction != nullptr && !direction->isZeroLength()) q = p0 + direction->normal() * direction->normal().dotProduct(p1 - p0);
  double length = p0.distanceTo(q) / nm + kStraightLegAddition;
  // getPolyHooksCorrect multiplies the legs of a 180 degree hook by the scale factor, so it is
  // divided out again here.
  const bool hookLeg = (leg == 0 && is180(hooks, 0)) || (isLast != 0 && is180(hooks, 1));
  // A scale factor of 0 from a file would divide by zero: it counts as none (G5).
  if (hookLeg && std::isfinite(scaleFactor) && scaleFactor > GL_EPS) length /= scaleFactor;
  const TRV_CRcBMView* view = TRV_CRcBMView::cast(&argument);
  if (view == nullptr || (shape != 8 && shape != 39)) return length;
  const TRV_CBarMark* mark = view->getBarMark();
  const TRV_CRcParam* params = TRV_CRcParam::instance(view->database());
  // The acute-angle share comes off a leg without a hook, on a bar that is no stirrup, and only
  // when the parameters ask for it.
  const bool carriesHook = (leg == 0 && hasHook(hooks, 0)) || (isLast != 0 && hasHook(hooks, 1));
  if (mark != nullptr && !mark->isAStirrup() && params != nullptr && params->getDim4AcuteAngle() != 0 && !carriesHook)
    length -= correct4AcuteAngles(view, leg, hooks);
  return length;
}

}  // namespace

// Fills the target from the source and answers the index the leg has there. Only when the leg is
// itself a 180 degree hook is the hook rebuilt; otherwise the target is a plain copy. It is
// emptied first because getPolyHooksCorrect copies the source only into an empty target.
int trvHookCorrectedLeg(AcDbPolyline& target, const AcDbPolyline& source, int leg, int isLast,
                        TRV_CNBEnums::ShapeForm shape, const TRV_CHookValues& hooks, double nm, double Rh,
                        double realDiameter, double diameter, double scaleFactor, int mirror) {
  while (target.numVerts() > 0) target.removeVertexAt(0);
  if ((is180(hooks, 0) && leg == 0) || (is180(hooks, 1) && isLast != 0)) {
    // With six vertices and a 180 degree hook at both ends the last leg is segment 4. Each rebuilt
    // hook adds a segment, so it becomes segment 6 of eight vertices.
    getPolyHooksCorrect(target, source, shape, Rh, hooks, realDiameter, diameter, source.normal(), nm, scaleFactor,
                        mirror, 1);
    // A rebuilt 180 degree hook takes one segment more.
    if (isLast != 0) return leg + 1 + (is180(hooks, 0) ? 1 : 0);
    return leg;
  }
  reported(trv_copyPoly(source, target), __LINE__);
  return leg;
}

// Settles the leg's index on the measured polyline first, then takes the length by form: from the
// bar mark, from an arc's radius or from the leg itself. Rounding comes last, so it covers what
// the form adds.
double calcLegLength(int leg, const AcDbPolyline& polyline, int correctHooks, int isLast,
                     TRV_CNBEnums::ShapeForm shape, const TRV_CHookValues& hooks, const double& nm, double Rh,
                     double realDiameter, double diameter, int mirror, double scaleFactor,
                     const AcGeVector3d* direction, const double* roundStep, const AcDbPolyline* view) {
  AcDbPolyline corrected;
  const AcDbPolyline* poly = &polyline;
  if (correctHooks != 0) {
    leg = trvHookCorrectedLeg(corrected, polyline, leg, isLast, shape, hooks, nm, Rh, realDiameter, diameter,
                              scaleFactor, mirror);
    poly = &corrected;
  }
  const int s = hasHook(hooks, 0) ? 1 : 0;
  double length = 0.0;
  if (shape == 40) {
    const AcDbPolyline& points = view != nullptr ? *view : *poly;
    length = vertex(points, leg).distanceTo(vertex(points, leg + 1)) / nm;
  } else if (shape == 12 || shape == 38) {
    const TRV_CRcBMView* bmView = view != nullptr ? TRV_CRcBMView::cast(view) : nullptr;
    const TRV_CBarMark* mark = bmView != nullptr ? bmView->getBarMark() : nullptr;
    length = mark != nullptr ? mark->getSpiralDiameter() : 0.0;
  } else if (shape == 13 && leg == s + 1) {
    length = 2.0 * arcRadius(*poly, s) / nm;
  } else if ((shape == 7 && leg == s + 1) || (shape == 25 && leg == s + 1) || (shape == 26 && leg == s + 1) ||
             (shape == 32 && leg == 1) || (shape == 16 && leg == 2)) {
    length = arcRadius(*poly, leg) / nm * ((shape == 26 || shape == 32) ? 2.0 : 1.0);
  } else {
    int index = leg;
    // Form 29 reads some segments under a further leg number: without a start hook, leg 3 is
    // segment 0 again, leg 4 is segment 2 again, and leg 5 is segment 4.
    if (shape == 29) {
      if (leg == s + 3)
        index = s;
      else if (leg == s + 4)
        index = s + 2;
      else if (leg >= s + 5)
        index = leg - 1;
    }
    length = straightLeg(index, *poly, polyline, isLast, shape, hooks, nm, scaleFactor, direction);
  }
  // The legs beside the arc take in its radius: 1.0 with a radius of 0.1 gives 1.1. In form 32 a
  // leg other than 0 gets the whole diameter, 1.2.
  if ((shape == 25 || shape == 26 || shape == 32) && (leg == s || leg == s + 2)) {
    const double r = arcRadius(*poly, s + 1) / nm;
    length += (shape == 32 && leg != 0) ? 2.0 * r : r;
  }
  return roundStep != nullptr ? trv_round1(length, *roundStep) : length;
}

double correct4AcuteAngles(const TRV_CRcBMView* view, int leg, const TRV_CHookValues& hooks) {
  if (view == nullptr) return 0.0;
  auto* mark = const_cast<TRV_CBarMark*>(view->getBarMark());
  if (mark == nullptr) return 0.0;
  const double r = mark->getDBR() + mark->getRealDiameter() / 1000.0;
  const int s = hasHook(hooks, 0) ? 1 : 0;
  const int e = hasHook(hooks, 1) ? 1 : 0;
  const int n = static_cast<int>(view->numVerts());
  const AcGeVector3d normal = view->normal();
  double correction = 0.0;
  auto isLine = [&](int segment) {
    return segment >= 0 && segment + 1 < n && view->segType(static_cast<unsigned>(segment)) == AcDbPolyline::kLine;
  };
  // A corner counts only between two lines and not where a hook joins. With four vertices and no
  // hook, leg 0 has the corner at its end, leg 1 has both, and leg 2 has the one at its start, as
  // 2 < 4 - 0 - 2 fails.
  if (leg >= s + 1 && isLine(leg - 1) && isLine(leg))
    correction += acuteShare(vertex(*view, leg - 1), vertex(*view, leg), vertex(*view, leg + 1), normal, r);
  if (leg < n - e - 2 && isLine(leg) && isLine(leg + 1))
    correction += acuteShare(vertex(*view, leg), vertex(*view, leg + 1), vertex(*view, leg + 2), normal, r);
  return correction;
}

CString trvLenAsString(double length, TRV_CNBEnums::Units unit, int isRadius, int raw, const double* precision) {
  double x = length;
  CString format = "%g";
  const bool metre = unit == TRV_CNBEnums::kMeter;
  if (raw == 0 && ((metre && x < 1.0) || unit == TRV_CNBEnums::kCentimeter)) {
    // Lengths below one metre are written in centimetres.
    x *= 100.0;
  } else if (metre) {
    format = "%.2f";
    if (precision != nullptr && x > kOneMetre && *precision < 0.009999999777955395) {
      CString step;
      // The decimals are counted from the printed precision: 0.005 has five characters, less the
      // two of the leading `0.`, which makes three decimals. A precision of 0.01 does not get here
      // and keeps two.
      step.Format("%g", *precision);
      // The decimals the precision shows; a precision read from a file is clamped (G7).
      int decimals = step.GetLength() - 2;
      decimals = decimals < 0 ? 0 : (decimals > 16 ? 16 : decimals);
      format.Format("%%.%df", decimals);
    }
  }
  if (unit == TRV_CNBEnums::kMillimeter) {
    if (raw == 0) x *= 1000.0;
    format = "%g";
  } else if (unit == TRV_CNBEnums::kInch) {
    if (raw == 0) x *= 39.37;
    format = "%.2f";
  }
  CString text;
  text.Format(format, x);
  if (metre && length >= 1.0) {
    const int point = text.Find('.');
    if ((point >= 0 && text.GetLength() - point - 1 <= 2) || (point < 0 && text.GetLength() < 3))
      text.Format("%.2f", x);
  }
  // Takes off the trailing zeros a finer precision leaves but keeps two decimals: 1.25 at
  // precision 0.005 is first 1.250, then 1.25.
  if (raw == 0 && metre && x > kOneMetre) {
    for (;;) {
      const int point = text.Find('.');
      const int n = text.GetLength();
      if (n < 5 || text[n - 1] != '0' || point < 0 || n - point - 1 <= 2) break;
      text = text.Left(n - 1);
    }
  }
  if (raw != 0) return text;
  return isRadius != 0 ? CString("R=") + text : CString("-") + text + "-";
}

// Finds the two points a leg's dimension runs between and the reference points that go with them.
// Some leg numbers name no segment but a projection, built from feet on the lines of the form.
// Legs without a construction of their own end up at the vertices of their segment.
int getPts4Dim(int d, int second, int isLast, TRV_CNBEnums::ShapeForm shape, AcGePoint3d points[2],
               const AcDbPolyline& bar, const AcGePolyline3d& bar3d, const TRV_CHookValues& hooks,
               AcGePoint3d references[2], const AcDbPolyline& shapePolyline, double realDiameter, double diameter,
               double nm, int mirror, double Rh, double scaleFactor, AcGeVector3d& arcOffset,
               const TRV_CRcBMView* /*view*/) {
  arcOffset = AcGeVector3d(0.0, 0.0, 0.0);
  points[0] = points[1] = references[0] = references[1] = AcGePoint3d::kOrigin;
  AcDbPolyline B;
  AcDbPolyline S;
  // Both polylines get the same hook rebuild, so one index serves for both, and `second` is moved
  // by the same shift as the leg.
  trvHookCorrectedLeg(B, bar, d, isLast, shape, hooks, nm, Rh, realDiameter, diameter, scaleFactor, mirror);
  const int v = trvHookCorrectedLeg(S, shapePolyline, d, isLast, shape, hooks, nm, Rh, realDiameter, diameter,
                                    scaleFactor, mirror);
  second += v - d;
  const int s = hasHook(hooks, 0) ? 1 : 0;
  // t raises s by the 180 degree hooks that moved v, so v - t below still tells the leg's place
  // within the form.
  const int t = s + ((isLast != 0 && is180(hooks, 1)) ? hooks.getNrOf180Hooks() : 0);
  bool ok = true;
  // Vertices j, j + 1: the dimension points on the bar, the reference points on the shape.
  auto plain = [&](int j) {
    points[0] = vertex(B, j, ok);
    points[1] = vertex(B, j + 1, ok);
    references[0] = vertex(S, j, ok);
    references[1] = vertex(S, j + 1, ok);
    return ok ? 1 : 0;
  };
  // The same construction on both polylines from vertex `from`; `build` makes the two points
  // of one polyline from its vertices A0, A1, ....
  auto both = [&](int from, int count, bool reverse, auto build) {
    AcGePoint3d a[5];
    AcGePoint3d r[5];
    // `reverse` fills the arrays from the far end, so the second half of a form can use the
    // construction written for its first. The arrays hold five vertices, the largest count asked
    // for below.
    for (int i = 0; i < count; ++i) {
      const int j = reverse ? from + count - 1 - i : from + i;
      a[i] = vertex(B, j, ok);
      r[i] = vertex(S, j, ok);
    }
    build(a, points);
    build(r, references);
    return 1;
  };
  switch (static_cast<int>(shape)) {
    case 40:
      if (second < 0 || second + 1 >= bar3d.numControlPoints()) return 0;
      points[0] = references[0] = bar3d.controlPointAt(second);
      points[1] = references[1] = bar3d.controlPointAt(second + 1);
      return 1;
    case 2:
      if (v == 0) return plain(second);
      return both(s, 4, false, [v](const AcGePoint3d* A, AcGePoint3d* out) {
        const AcGePoint3d& T0 = v > 2 ? A[3] : A[0];
        const AcGePoint3d& T1 = v > 2 ? A[2] : A[1];
        // T0 is moved parallel to the line A[1] A[2] until it stands over T1. With A[0] = (1, 3),
        // A[1] = (0, 0) and A[2] = (4, 0) the foot is (1, 0) and out[1] = (0, 3): leg 1 measures 1
        // and leg 2 measures 3.
        out[1] = T0 + (T1 - foot(T0, A[1], A[2]));
        out[0] = v == 1 ? A[0] : (v == 2 ? A[1] : A[3]);
      });
    case 3:
    case 27:
    case 4:
    case 30: {
      const int k = (shape == 3 || shape == 27) ? 0 : 1;
      if (v < t + 2 + k || v == t + 4 + k) return plain(second);
      return both(t, 3, false, [v, t, k](const AcGePoint3d* A, AcGePoint3d* out) {
        // The foot splits a slanting segment into two parts at a right angle. With A[0] = (0, 0),
        // A[1] = (2, 0) and A[2] = (5, 4) the foot is (5, 0): the first of the two legs measures 3
        // from A[1], the next one 4 from A[2].
        out[1] = foot(A[2], A[0], A[1]);
        out[0] = v == t + 2 + k ? A[1] : A[2];
      });
    }
    case 29: {
      if (v < t + 3) return plain(second);
      if (v == t + 5) {
        plain(t + 3);
        return ok ? 1 : 0;
      }
      const int count = hasHook(hooks, 1) ? 5 : 4;
      both(t, count, false, [v, t](const AcGePoint3d* A, AcGePoint3d* out) {
        const AcGePoint3d& from = v == t + 3 ? A[0] : A[3];
        out[0] = from;
        out[1] = foot(from, A[1], A[2]);
      });
      if (v == t + 3) references[1] = points[1];
      return 1;
    }
    case 5:
    case 35: {
      if (v < t + 5 || v == t + 9) return plain(second);
      // Legs t + 5 and t + 6 use vertices t to t + 2 and start at A[1] and A[2]. Legs t + 7 and t
      // + 8 use vertices t + 5 down to t + 3 and start at A[2] and A[1].
      const int g = v - t > 6 ? 1 : 0;
      return both(t + 3 * g, 3, g == 1, [v, t](const AcGePoint3d* A, AcGePoint3d* out) {
        out[1] = foot(A[2], A[0], A[1]);
        out[0] = v < t + 7 ? A[v - t - 4] : (v == t + 7 ? A[2] : A[1]);
      });
    }
    case 7:
      if (v < s + 1) return plain(second);
      if (v == s + 1 || v >= s + 4) return plain(second + s);
      {
        // Legs s + 2 and s + 3 run from vertex `second` to the centre of the arc in segment s + 1.
        AcGeCircArc3d arc;
        points[0] = references[0] = vertex(B, second, ok);
        points[1] = references[1] = arcOf(B, s + 1, arc) ? arc.center() : AcGePoint3d::kOrigin;
        return 1;
      }
    case 25:
    case 26: {
      const AcDbPolyline& P = shape == 26 ? bar : B;
      if (second < s || second > s + 2) break;
      AcGePoint3d A[4];
      for (int i = 0; i < 4; ++i) A[i] = vertex(P, s + i, ok);
      if (shape == 25) {
        AcGeCircArc3d arc;
        if (second == s) {
          points[0] = A[0];
          points[1] = foot(A[0], A[2], A[3]);
        } else if (second == s + 2) {
          points[0] = foot(A[3], A[1], A[0]);
          points[1] = A[3];
        } else {
          points[0] = vertex(B, s + 2, ok);
          points[1] = arcOf(B, s + 1, arc) ? arc.center() : AcGePoint3d::kOrigin;
        }
      } else {
        AcGePoint3d C;
        // C is the middle of the arc. Its feet on the lines of the two legs bound the span across
        // the arc, and each leg is measured up to its foot.
        reported(bar.getPointAtParam(s + 1.5, C), __LINE__);
        const AcGePoint3d f0 = foot(C, A[0], A[1]);
        const AcGePoint3d f1 = foot(C, A[2], A[3]);
        points[0] = second == s ? A[0] : (second == s + 1 ? f0 : f1);
        points[1] = second == s ? f0 : (second == s + 1 ? f1 : A[3]);
      }
      references[0] = points[0];
      references[1] = points[1];
      return 1;
    }
    default:
      break;
  }
  points[0] = references[0] = vertex(B, second, ok);
  points[1] = references[1] = vertex(B, second + 1, ok);
  if (!ok) return 0;
  if (isArc(B, second) && shape != 13) {
    const AcGePoint3d chordMiddle = points[0] + (points[1] - points[0]) / 2.0;
    // Points from the middle of the chord to the middle of the arc, so its length is the height of
    // the arc. For a straight leg it stays zero.
    arcOffset = arcMiddle(B, second) - chordMiddle;
    if (shape == 12 || shape == 38) {
      // The spiral's side view lies in the user system: its points go to world coordinates.
      auto toWorld = [](const AcGeVector3d& u) {
        ads_point from = {u.x, u.y, u.z};
        ads_point to = {0.0, 0.0, 0.0};
        // kTrue marks a displacement, which is turned but not shifted by the origin of the user
        // system. The points are therefore turned about the middle of the chord, which stays where
        // it is.
        acdbUcs2Wcs(from, to, Adesk::kTrue);
        return AcGeVector3d(to[0], to[1], to[2]);
      };
      arcOffset = toWorld(arcOffset);
      points[0] = references[0] = chordMiddle + toWorld(points[0] - chordMiddle);
      points[1] = references[1] = chordMiddle + toWorld(points[1] - chordMiddle);
    }
  }
  return 1;
}

// Bar-mark views of three-dimensional bars measure between the control points of their 3D
// bar; that comes with the views' 3D bars.
namespace {

// The assertions of the polyline leg length name the unit it came from.
constexpr const char* kLegSource = "\\src\\b\\DBX\\NBUSERDBX";

// The control points of a bar-mark view drawn as a 3D bar; null for any other polyline. The
// view's 3D bar is not built yet, so every bar is measured along its polyline so far.
const std::vector<AcGePoint3d>* controlPointsOf3DBar(const AcDbPolyline& /*bar*/) { return nullptr; }

}  // namespace

// Length of a leg in drawing units; unlike calcLegLength it does not divide by nm. With
// `withHooks` set the legs are numbered without the hooks: on five vertices with a hook at both
// ends, leg 0 is segment 1, leg 1 is segment 2, and leg 2 answers 0.
double trvGetLegLength(const AcDbPolyline& bar, const TRV_CHookValues& hooks, int leg, int withHooks) {
  const std::vector<AcGePoint3d>* controlPoints = controlPointsOf3DBar(bar);
  int points = static_cast<int>(controlPoints != nullptr ? controlPoints->size() : bar.numVerts());
  if (withHooks != 0) {
    if (hooks.m_HookType[0] != TRV_CNBEnums::kNoHook) ++leg;
    if (hooks.m_HookType[1] != TRV_CNBEnums::kNoHook) --points;
  }
  // A 3D bar's last leg stays countable with an end hook: only the start hook shifts it.
  if (controlPoints != nullptr && leg >= 0 && static_cast<std::size_t>(leg) + 1 < controlPoints->size()) {
    const auto index = static_cast<std::size_t>(leg);
    return (*controlPoints)[index].distanceTo((*controlPoints)[index + 1]);
  }
  if (leg < 0 || leg + 1 >= points) return 0.0;
  const auto index = static_cast<unsigned>(leg);
  switch (bar.segType(index)) {
    case AcDbPolyline::kLine: {
      AcGeLineSeg3d line;
      const Acad::ErrorStatus es = bar.getLineSegAt(index, line);
      if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kLegSource, 1327);
      return line.length();
    }
    case AcDbPolyline::kArc: {
      AcGeCircArc3d arc;
      const Acad::ErrorStatus es = bar.getArcSegAt(index, arc);
      if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kLegSource, 1330);
      AcGeInterval interval;
      arc.getInterval(interval);
      return arc.length(interval.lowerBound(), interval.upperBound());
    }
    default:
      return 0.0;
  }
}
