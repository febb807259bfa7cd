#include "trv_meshgeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbPolyline.h"
#include "AcDbRay.h"
#include "AcDbUcs.h"
#include "AcGePlane.h"
#include "AcadStatus.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CGiWorldDraw.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"

namespace {

constexpr const char* kUserSource = "\\src\\b\\DBX\\NBUSERDBX";
// The single-precision epsilon times 10^4: the tolerance of lengths that came from input.
constexpr double kEpsF = 0.0011920928955078125;

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kUserSource, line);
}

}  // namespace

// ---- point in polygon ----

namespace {

constexpr double kRayStep = 0.1;
// One full turn of rays; an outline that lets no side lead by then encloses nothing.
constexpr int kMaxRays = 63;

}  // namespace

namespace {

// The corners of a closed outline of straight edges lying in the world's plane through the
// point; false for any other outline.
bool flatPolygonThrough(const AcDbPolyline& outline, const AcGePoint3d& point, std::vector<AcGePoint2d>& corners) {
  const AcGeVector3d normal = outline.normal();
  const unsigned int n = outline.numVerts();
  if (!outline.isClosed() || n < 3 || normal.x != 0.0 || normal.y != 0.0 || normal.z != 1.0) return false;
  if (!(std::fabs(point.z - outline.elevation()) <= AcGeContext::gTol.equalPoint())) return false;
  corners.resize(n);
  for (unsigned int i = 0; i < n; ++i) {
    double bulge = 0.0;
    if (outline.getPointAt(i, corners[i]) != Acad::eOk || outline.getBulgeAt(i, bulge) != Acad::eOk || bulge != 0.0)
      return false;
  }
  return true;
}

// The answer of the rays for a polygon of straight edges, counted directly: a point within the
// point tolerance of an edge lies on the outline; else the crossings right of the point on its
// horizontal, an edge counting when one end lies above it and the other not, so that a line
// through a corner counts once. Every ray that misses the corners gives this parity.
int insideFlatPolygon(const AcGePoint2d& p, const std::vector<AcGePoint2d>& corners, int onBoundary) {
  const double tolerance = AcGeContext::gTol.equalPoint();
  bool inside = false;
  for (std::size_t i = 0, n = corners.size(); i < n; ++i) {
    const AcGePoint2d& a = corners[i];
    const AcGePoint2d& b = corners[(i + 1) % n];
    const AcGeVector2d edge = b - a;
    const double lengthSqrd = edge.dotProduct(edge);
    const double t = lengthSqrd > 0.0 ? std::clamp((p - a).dotProduct(edge) / lengthSqrd, 0.0, 1.0) : 0.0;
    if ((a + edge * t).distanceTo(p) <= tolerance) return onBoundary != 0 ? 1 : 0;
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * edge.x / edge.y) inside = !inside;
  }
  return inside ? 1 : 0;
}

}  // namespace

int trvTestPtInside(const AcGePoint3d& point, const AcDbPolyline& outline, int onBoundary) {
  // Outlines of meshes and holes are nearly always such polygons, and a field tests every
  // piece of every sheet's edges: there the rays' answer is counted without the host.
  thread_local std::vector<AcGePoint2d> corners;
  if (flatPolygonThrough(outline, point, corners))
    return insideFlatPolygon(AcGePoint2d(point.x, point.y), corners, onBoundary);

  // Under a scaler of its own, on a context that draws nowhere: the scale factor is the
  // working drawing's while the test runs.
  TRV_CGiWorldDraw capture(kAcGiStandardDisplay, 1, kTrvAllMarkers);
  TRV_CDrawScaler scaler(&capture);

  AcGePoint3d closest;
  const Acad::ErrorStatus es = outline.getClosestPointTo(point, closest, Adesk::kFalse);
  assertStatus(es, 175);
  if (es == Acad::eOk && closest == point) return onBoundary != 0 ? 1 : 0;

  const AcGeVector3d normal = outline.normal();
  AcGeVector3d direction = trv_GetArbitraryXAxis(normal);
  AcDbRay ray;
  ray.setBasePoint(point);
  int inside = 0;
  int outside = 0;
  for (int rays = 0; rays < kMaxRays && std::abs(inside - outside) < 2; ++rays) {
    direction.rotateBy(kRayStep, normal);
    ray.setUnitDir(direction);
    AcGePoint3dArray crossings;
    if (outline.intersectWith(&ray, AcDb::kOnBothOperands, crossings) != Acad::eOk) return 0;
    ++(crossings.length() % 2 == 1 ? inside : outside);
  }
  return inside - outside >= 2 ? 1 : 0;
}

// ---- directions and points ----

int zAxisDown(const AcGeVector3d& v) {
  AcGeVector3d x(1.0, 0.0, 0.0);
  AcGeVector3d y(0.0, 1.0, 0.0);
  if (const AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) {
    x = db->ucsxdir();
    y = db->ucsydir();
  }
  const AcGeVector3d cross = x.crossProduct(y).normal();
  const ads_point ucs = {cross.x, cross.y, cross.z};
  const ads_point worldNormal = {0.0, 0.0, 1.0};
  ads_point world = {0.0, 0.0, 1.0};
  acdbUcs2Ecs(ucs, world, worldNormal, Adesk::kTrue);
  const AcGeVector3d z(world[0], world[1], world[2]);
  return (z + v).length() < 1.0 ? 1 : 0;
}

AcGePoint3d getTextBlockPt(const AcGePoint3d pts[2], double t, const AcGeVector3d& normal, double dist) {
  const AcGeVector3d along = pts[1] - pts[0];
  const AcGePoint3d onLine = pts[0] + along * t;
  if (along.length() <= GL_EPS) return onLine;
  AcGeVector3d right = along.normal();
  right.rotateBy(-GL_PI / 2.0, normal);
  return onLine + right * dist;
}

// ---- meshes along a length ----

int lytkX_Meshes_PassMesh_LapFix(double& rest, double meshLength, double total, double lap, int allowShort) {
  if (!std::isfinite(meshLength) || !std::isfinite(total) || !std::isfinite(lap)) {
    rest = 0.0;
    return -1;
  }
  const double step = meshLength - lap;
  // Each further mesh adds nothing: no count of them covers the length.
  if (step <= GL_EPS) {
    if (allowShort == 0) return -1;
    rest = total;
    return 1;
  }
  // Clamped before the conversion: a step just above GL_EPS can give any quotient, and a
  // length below zero needs no meshes.
  const double quotient = std::clamp((total - lap + GL_EPS) / step, -1.0, double(INT_MAX / 2));
  int count = static_cast<int>(quotient) + 1;
  rest = total - (count - 1) * step;
  if ((count > 1 && gl_equal(rest, lap, kEpsF)) || rest < std::fabs(lap)) {
    --count;
    rest = 0.0;
  }
  const bool lapTooLong = lap > meshLength / 2.0;
  const bool lastTooShort = rest > GL_EPS && 1.5 * std::fabs(lap) > rest;
  if ((lapTooLong || lastTooShort) && allowShort == 0) return -1;
  return count;
}

// ---- cut markers ----

namespace {

// Beyond the bar's end parameter a derivative says nothing new; a bar without one stops here.
constexpr int kMaxDirectionPasses = 64;
// Within 30 degrees of the reference axis or its opposite the marker is of kind 1.
constexpr double kKind1Below = 0.523598776;
constexpr double kKind1Above = 2.617993877589793;

bool samePoint(const AcGePoint3d& a, const AcGePoint3d& b) {
  return gl_equal(a.x, b.x) && gl_equal(a.y, b.y) && gl_equal(a.z, b.z);
}

// Whether the bar's direction runs from its start to the cut point rather than along its
// derivative: for any curve but a polyline of other than two vertices, when its ends differ
// and the cut lies away from its start.
bool directionFromStart(const AcDbCurve& bar, const AcGePoint3d& start, const AcGePoint3d& end,
                        const AcGePoint3d& point) {
  const AcDbPolyline* polyline = AcDbPolyline::cast(&bar);
  if (polyline != nullptr && polyline->numVerts() != 2) return false;
  return !samePoint(start, end) && !samePoint(point, start);
}

// The bar's unit direction at the cut point in the plane; false when none is found.
bool barDirectionInPlane(const AcGePoint3d& point, const AcDbCurve& bar, const AcGeVector3d& planeNormal,
                         AcGeVector3d& barDir) {
  AcGePoint3d start, end;
  assertStatus(bar.getStartPoint(start), 1090);
  assertStatus(bar.getEndPoint(end), 1091);
  const bool fromStart = directionFromStart(bar, start, end, point);
  double endParam = 0.0;
  const bool hasEnd = bar.getEndParam(endParam) == Acad::eOk && std::isfinite(endParam);
  for (int pass = 0; pass < kMaxDirectionPasses && (!hasEnd || pass <= endParam); ++pass) {
    AcGeVector3d direction = point - start;
    if (!fromStart && bar.getFirstDeriv(static_cast<double>(pass), direction) != Acad::eOk) return false;
    barDir = direction.orthoProject(planeNormal);
    if (!barDir.isZeroLength()) {
      barDir.normalize();
      return true;
    }
    // The difference from the start lies along the normal on every pass.
    if (fromStart) return false;
  }
  return false;
}

// The outline's tangent at the cut point, or at the point as the drawing scaler places it
// when the outline is drawn scaled.
bool outlineTangent(const AcGePoint3d& point, const AcDbPolyline& outline, AcGeVector3d& tangent) {
  if (outline.getFirstDeriv(point, tangent) == Acad::eOk) return true;
  if (gl_equal(TRV_CDrawScaler::getScaleFactor(), 1.0)) return false;
  const AcGePoint3d scaled = AcGePoint3d(point).transformBy(TRV_CDrawScaler::getScaleMatrix());
  return outline.getFirstDeriv(scaled, tangent) == Acad::eOk;
}

// The direction halfway between a and b about the normal, taken across the smaller angle and
// at right angles to a when a and b are equal.
AcGeVector3d halfAngleDirection(const AcGeVector3d& a, const AcGeVector3d& b, const AcGeVector3d& normal) {
  double angle = a.angleTo(b, normal);
  if (angle > GL_PI) angle -= GL_PI;
  AcGeVector3d result = a;
  return result.rotateBy(angle > GL_PI / 2.0 ? angle / 2.0 : angle / 2.0 + GL_PI / 2.0, normal);
}

}  // namespace

int trvCalcCutMarker(const AcGePoint3d& point, const AcDbCurve* bar, const AcDbPolyline* outline,
                     AcGeVector3d& barDir, AcGeVector3d* outlinePerp, const AcGeVector3d& normal) {
  if (bar == nullptr || outline == nullptr) return 2;
  AcGeVector3d reference = trv_GetArbitraryXAxis(normal);
  reference.rotateBy(GL_PI / 4.0, normal);

  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kPlanar;
  assertStatus(outline->getPlane(plane, planarity), 1084);
  if (!barDirectionInPlane(point, *bar, plane.normal(), barDir)) return 2;

  AcGeVector3d tangent;
  if (!outlineTangent(point, *outline, tangent) || tangent.isZeroLength()) return 2;
  const double angle = reference.angleTo(tangent);
  const int kind = angle < kKind1Below || angle > kKind1Above ? 1 : 2;
  if (outlinePerp != nullptr && tangent.length() > GL_EPS) *outlinePerp = halfAngleDirection(tangent, tangent, normal);
  return kind;
}

bool trvSameCutPoint(const AcGePoint3d& a, const AcGePoint3d& b) { return samePoint(a, b); }

void trvRecalcNewCutMark(AcGiRegenType regen, int index, const AcGePoint3d& cut,
                         const std::vector<BV3CutMark>& oldMarks, std::vector<BV3CutMark>& newMarks) {
  constexpr int kLastHostRegenType = kAcGiSaveWorldDrawForProxy;
  if (regen <= kLastHostRegenType) {
    for (const BV3CutMark& mark : oldMarks)
      if (trvSameCutPoint(mark.m_PtCut, cut)) {
        newMarks.push_back(mark);
        return;
      }
  } else if (index >= 0 && static_cast<std::size_t>(index) < oldMarks.size()) {
    const std::size_t position = newMarks.size() < oldMarks.size() ? newMarks.size() : static_cast<std::size_t>(index);
    newMarks.push_back(oldMarks[position]);
    return;
  }
  newMarks.push_back(BV3CutMark{1, cut});
}
