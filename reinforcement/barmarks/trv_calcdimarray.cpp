// Leg dimensions per bending shape, measured on the view polyline of a bar.
#include "trv_calcdimarray.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "AcDbPolyline.h"
#include "TRV_CBarMark.h"
#include "gl_tolerances.h"
#include "trv_modelservices.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"

namespace {

constexpr const char* kSource = "SBUSERDBX";

// The vertices first .. first + count - 1; a missing one is reported and measured as the
// origin, and the computation goes on.
std::vector<AcGePoint3d> vertices(const AcDbPolyline& polyline, int first, int count) {
  std::vector<AcGePoint3d> q(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const Acad::ErrorStatus es = polyline.getPointAt(static_cast<unsigned>(first + k), q[k]);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
  }
  return q;
}

int startShift(const TRV_CHookValues& hooks) { return hooks.m_HookType[0] != TRV_CNBEnums::kNoHook ? 1 : 0; }

// A correction of 0 or not finite (a damaged view) would divide by zero: no ratio then (G5).
double divisor(double scale) { return std::isfinite(scale) && std::fabs(scale) > GL_EPS ? scale : 1.0; }

AcGePoint3d foot(const AcGePoint3d& p, const AcGePoint3d& a, const AcGePoint3d& b) {
  AcGePoint3d f;
  trv_LotRX(p, a, b, f);
  return f;
}

// Sets the array to the values, each divided by the scale; answers their number.
int fill(AcArray<double>& legs, std::initializer_list<double> values, double scale) {
  const double s = divisor(scale);
  legs.setLogicalLength(static_cast<int>(values.size()));
  int i = 0;
  for (double v : values) legs[i++] = v / s;
  return i;
}

// The C family on V(h) ..: the straight leg, the run and the offset of the incline, then
// the legs V(h+2)-V(h+3) and V(h+4)-V(h+5) as far as `count` asks.
int calcC(AcArray<double>& legs, const AcDbPolyline& polyline, const TRV_CHookValues& hooks, double scale,
          int count) {
  const std::vector<AcGePoint3d> q = vertices(polyline, startShift(hooks), count == 3 ? 3 : count == 4 ? 4 : 6);
  const AcGePoint3d f = foot(q[2], q[0], q[1]);
  const double d0 = q[0].distanceTo(q[1]);
  const double d1 = q[1].distanceTo(f);
  const double d2 = q[2].distanceTo(f);
  if (count == 3) return fill(legs, {d0, d1, d2}, scale);
  if (count == 4) return fill(legs, {d0, d1, d2, q[2].distanceTo(q[3])}, scale);
  return fill(legs, {d0, d1, d2, q[2].distanceTo(q[3]), q[4].distanceTo(q[5])}, scale);
}

// The length of the incline from its run and offset.
double incline(const AcArray<double>& legs) { return std::sqrt(legs[1] * legs[1] + legs[2] * legs[2]); }

}  // namespace

int calcDimArrayB1(AcArray<double>& legs, const AcDbPolyline& polyline, double scale) {
  const std::vector<AcGePoint3d> q = vertices(polyline, 1, 3);
  return fill(legs, {q[0].distanceTo(q[1]), q[1].distanceTo(q[2])}, scale);
}

int calcDimArrayB2(AcArray<double>& legs, const AcDbPolyline& polyline, double scale) {
  return calcDimArrayB1(legs, polyline, scale);
}

int calcDimArrayB3(AcArray<double>& legs, const AcDbPolyline& polyline, double scale, const TRV_CHookValues& hooks) {
  const std::vector<AcGePoint3d> q = vertices(polyline, startShift(hooks), 4);
  const AcGePoint3d f0 = foot(q[0], q[1], q[2]);
  const AcGePoint3d f3 = foot(q[3], q[1], q[2]);
  return fill(legs, {f0.distanceTo(q[1]), f0.distanceTo(q[0]), q[1].distanceTo(q[2]), f3.distanceTo(q[2])}, scale);
}

int calcDimArrayB4(AcArray<double>& legs, const AcDbPolyline& polyline, double scale) {
  const std::vector<AcGePoint3d> q = vertices(polyline, 0, 4);
  return fill(legs, {q[0].distanceTo(q[1]), q[0].distanceTo(q[2]), q[0].distanceTo(q[3])}, scale);
}

int calcDimArrayC1(AcArray<double>& legs, const AcDbPolyline& polyline, const TRV_CHookValues& hooks, double scale) {
  return calcC(legs, polyline, hooks, scale, 3);
}

int calcDimArrayC2(AcArray<double>& legs, const AcDbPolyline& polyline, const TRV_CHookValues& hooks, double scale) {
  return calcC(legs, polyline, hooks, scale, 4);
}

int calcDimArrayC3(AcArray<double>& legs, const AcDbPolyline& polyline, const TRV_CHookValues& hooks, double scale) {
  return calcC(legs, polyline, hooks, scale, 5);
}

int calcDimArrayD2(AcArray<double>& legs, const AcDbPolyline& polyline, const TRV_CHookValues& hooks, double scale) {
  const std::vector<AcGePoint3d> q = vertices(polyline, startShift(hooks) + 1, 5);
  return fill(legs, {q[1].distanceTo(q[2]), q[0].distanceTo(q[1]), q[3].distanceTo(q[4])}, scale);
}

int calcDimArrayD3(AcArray<double>&, const AcDbPolyline&, const TRV_CHookValues&, double) { return 0; }

int calcDimArray12a(AcArray<double>& legs, const TRV_CRcBMView* view) {
  const TRV_CBarMark* mark = view != nullptr ? trvBMViewServices().getBarMark(*view) : nullptr;
  if (mark == nullptr) {
    legs.setLogicalLength(0);
    return 0;
  }
  const double s = divisor(trvBMViewServices().getNmCorrect(*view));
  double l[3];
  for (int i = 0; i < 3; ++i) l[i] = mark->getLegLength(i, 1, nullptr) / s;
  // The straight legs reach to the centre of the arc: a quarter circle (25) has the radius
  // 2 L1 / pi, a semicircle (26) L1 / pi.
  const double radius = static_cast<int>(mark->getShape()) == 25 ? 2.0 * l[1] / GL_PI : l[1] / GL_PI;
  return fill(legs, {l[0] + radius, l[1], l[2] + radius}, 1.0);
}

int calcDimArray25(AcArray<double>& legs, const AcDbPolyline& polyline, double scale, const TRV_CHookValues& hooks) {
  const std::vector<AcGePoint3d> q = vertices(polyline, startShift(hooks), 4);
  const AcGePoint3d f0 = foot(q[0], q[1], q[2]);
  const AcGePoint3d f3 = foot(q[3], q[1], q[2]);
  return fill(legs,
              {q[0].distanceTo(q[1]), q[1].distanceTo(q[2]), q[2].distanceTo(q[3]), q[0].distanceTo(f0),
               q[3].distanceTo(f3)},
              scale);
}

int calcDimArray33(AcArray<double>& legs, const AcDbPolyline& polyline, double scale) {
  const std::vector<AcGePoint3d> q = vertices(polyline, 0, 4);
  const double d = q[1].distanceTo(q[2]);
  return fill(legs, {q[0].distanceTo(q[1]) + d / 2.0, d, q[2].distanceTo(q[3]) + d}, scale);
}

int calcDimArray15(AcArray<double>& legs, const AcDbPolyline& polyline, const TRV_CHookValues& hooks, double scale) {
  calcDimArrayC1(legs, polyline, hooks, scale);
  return fill(legs, {incline(legs), legs[0], legs[2]}, 1.0);
}

int calcDimArray26(AcArray<double>& legs, const AcDbPolyline& polyline, const TRV_CHookValues& hooks, double scale) {
  calcDimArrayC2(legs, polyline, hooks, scale);
  return fill(legs, {legs[0], incline(legs), legs[3], legs[2]}, 1.0);
}

int calcDimArray46(AcArray<double>& legs, const AcDbPolyline& polyline, const TRV_CHookValues& hooks, double scale) {
  calcDimArrayC3(legs, polyline, hooks, scale);
  return fill(legs, {legs[0], incline(legs), legs[3], legs[2], legs[4]}, 1.0);
}
