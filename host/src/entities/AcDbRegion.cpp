/*
 * Keeps a planar region as one outline of points, without a closing repeat, and the normal of its
 * plane; an empty outline is the null region. The constructor and transformBy both pass their
 * points through usableOutline, so the queries can rely on at least three points in one plane.
 * Area and area properties are worked out in 2D after flatten, while perimeter and extents use the
 * 3D points directly.
 */
#include "AcDbRegion.h"

#include <cmath>

#include "AcDbExtents.h"
#include "AcGePlane.h"
#include "AcRxClass.h"
#include "EntitySupport.h"
#include "HostCurveMath.h"

HOST_RX_DEFINE_MEMBERS(AcDbRegion)

namespace {

// The outline's points in the plane coordinates of the origin and axes.
std::vector<AcGePoint2d> flatten(const std::vector<AcGePoint3d>& outline, const AcGePoint3d& origin,
                                 const AcGeVector3d& xAxis, const AcGeVector3d& yAxis) {
  std::vector<AcGePoint2d> points;
  // Coordinates are true lengths only along unit axes, which is why getAreaProp normalises its
  // axes first.
  for (const AcGePoint3d& p : outline) points.emplace_back((p - origin).dotProduct(xAxis), (p - origin).dotProduct(yAxis));
  return points;
}

// A usable outline: the closing repeat dropped, at least three points in one plane,
// enclosing an area. Empty otherwise.
std::vector<AcGePoint3d> usableOutline(std::vector<AcGePoint3d> outline, AcGeVector3d& normal) {
  // A square given as five points with the first repeated becomes four. The size test keeps a
  // single point from being compared with itself.
  if (outline.size() > 1 && outline.front().isEqualTo(outline.back())) outline.pop_back();
  if (outline.size() < 3) return {};
  normal = host::curve::polygonNormal(outline);
  if (normal.isZeroLength()) return {};
  // The side the normal points to does not depend on the outline's direction.
  if (normal.z < 0.0 || (normal.z == 0.0 && (normal.y < 0.0 || (normal.y == 0.0 && normal.x < 0.0)))) normal.negate();
  // The flatness tolerance grows with the outline's reach from its first point, so large outlines
  // are not refused for rounding.
  double size = 0.0;
  for (const AcGePoint3d& p : outline) size = std::max(size, p.distanceTo(outline.front()));
  const double tol = host::curve::pointTolerance(size) * 1e3;
  for (const AcGePoint3d& p : outline)
    if (std::fabs((p - outline.front()).dotProduct(normal)) > tol) return {};
  return outline;
}

}  // namespace

AcDbRegion::AcDbRegion() = default;

AcDbRegion::AcDbRegion(const AcGePoint3dArray& outline) {
  m_outline = usableOutline(std::vector<AcGePoint3d>(outline.begin(), outline.end()), m_normal);
  // usableOutline may have written a normal before refusing the points, so it is reset. The
  // constructor cannot return an error; a refused outline shows as a null region.
  if (m_outline.empty()) m_normal = AcGeVector3d::kZAxis;
}

AcDbRegion::~AcDbRegion() = default;

Acad::ErrorStatus AcDbRegion::getPerimeter(double& perimeter) const {
  if (isNull()) return Acad::eNotApplicable;
  perimeter = 0.0;
  // The modulo adds the closing edge: with four points, the last step measures from point 3 to
  // point 0.
  for (std::size_t i = 0; i < m_outline.size(); ++i)
    perimeter += m_outline[i].distanceTo(m_outline[(i + 1) % m_outline.size()]);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getArea(double& area) const {
  if (isNull()) return Acad::eNotApplicable;
  AcGeVector3d x;
  // Any axis in the plane will do, since turning the axes does not change the area.
  AcGeContext::gOrthoVector(m_normal, x);
  const std::vector<AcGePoint2d> flat = flatten(m_outline, m_outline.front(), x, m_normal.crossProduct(x));
  // The sign follows the outline's direction, which is kept even when the normal was turned round,
  // so only the size counts.
  area = std::fabs(host::curve::loopSignedArea(flat, {}));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getNormal(AcGeVector3d& normal) const {
  if (isNull()) return Acad::eNotApplicable;
  normal = m_normal;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getAreaProp(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                          const AcGeVector3d& yAxis, double& perimeter, double& area,
                                          AcGePoint2d& centroid, double momInertia[2], double& prodInertia,
                                          double prinMoments[2], AcGeVector2d prinAxes[2], double radiiGyration[2],
                                          AcGePoint2d& extentsLow, AcGePoint2d& extentsHigh) const {
  if (isNull()) return Acad::eNotApplicable;
  // Tested before normalising, as a zero vector has no direction.
  if (xAxis.isZeroLength() || yAxis.isZeroLength()) return Acad::eInvalidInput;
  const AcGeVector3d x = xAxis.normal(), y = yAxis.normal();
  const double tol = host::curve::pointTolerance(origin.asVector().length()) * 1e3;
  // The axes must be perpendicular and lie in the region's plane, and so must the origin. Their
  // cross product may point to either side of it.
  if (!x.isPerpendicularTo(y) || !x.crossProduct(y).isParallelTo(m_normal) ||
      std::fabs((origin - m_outline.front()).dotProduct(m_normal)) > tol)
    return Acad::eInvalidInput;
  // Centroid and extents come out in the coordinates of the given origin and axes, not in world
  // coordinates.
  const host::curve::PolygonProperties props = host::curve::polygonProperties(flatten(m_outline, origin, x, y));
  perimeter = props.perimeter;
  area = props.area;
  centroid = props.centroid;
  momInertia[0] = props.momentXX;
  momInertia[1] = props.momentYY;
  prodInertia = props.product;
  prinMoments[0] = props.principalMoments[0];
  prinMoments[1] = props.principalMoments[1];
  prinAxes[0] = props.principalAxes[0];
  prinAxes[1] = props.principalAxes[1];
  radiiGyration[0] = props.radiiOfGyration[0];
  radiiGyration[1] = props.radiiOfGyration[1];
  extentsLow = props.low;
  extentsHigh = props.high;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  if (isNull()) {
    planarity = AcDb::kNonPlanar;
    return Acad::eNotApplicable;
  }
  plane.set(m_outline.front(), m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getGeomExtents(AcDbExtents& extents) const {
  if (isNull()) return Acad::eInvalidExtents;
  AcDbExtents box;
  for (const AcGePoint3d& p : m_outline) box.addPoint(p);
  // Replaces the caller's box rather than extending it.
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::transformBy(const AcGeMatrix3d& xform) {
  // Works on a copy and derives the normal anew from the moved points. A matrix that squashes the
  // outline to a line gives eInvalidInput and leaves the region as it was.
  std::vector<AcGePoint3d> moved;
  for (const AcGePoint3d& p : m_outline) moved.push_back(xform * p);
  AcGeVector3d normal = m_normal;
  if (!m_outline.empty()) {
    moved = usableOutline(moved, normal);
    if (moved.empty()) return Acad::eInvalidInput;
  }
  // Comes after the checks, so a refused transform announces no change, and before the members are
  // touched.
  host::entities::beginChange(this);
  m_outline = moved;
  m_normal = normal;
  return Acad::eOk;
}

void AcDbRegion::list() const {
  AcDbEntity::list();
  using namespace host::entities;
  double area = 0.0, perimeter = 0.0;
  // Also serves as the null test, so the perimeter call below needs no check.
  if (getArea(area) != Acad::eOk) {
    listText("Region", "null");
    return;
  }
  getPerimeter(perimeter);
  listValue("Area", area);
  listValue("Perimeter", perimeter);
  listVector("Normal", m_normal);
}
