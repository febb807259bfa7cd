/*
 * Keeps a plane as an origin, two axes and a derived normal, which setFrame alone updates here so
 * that they stay consistent. The distance, projection and intersection methods measure along that
 * normal.
 */
#include "AcGePlanarEnt.h"

#include <cmath>

#include "AcGeLinearEnt3d.h"
#include "AcGeMatrix3d.h"
#include "GeometryTolerance.h"

AcGePlanarEnt::AcGePlanarEnt(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis) {
  setFrame(origin, uAxis, vAxis);
}

void AcGePlanarEnt::setFrame(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis) {
  m_origin = origin;
  m_uAxis = uAxis;
  m_vAxis = vAxis;
  const AcGeVector3d n = uAxis.crossProduct(vAxis);
  const double len = n.length();
  // The normal is scaled to unit length so that offsets along it are distances; parallel or zero
  // axes leave it zero.
  m_normal = len > 0.0 ? n / len : AcGeVector3d::kIdentity;
}

void AcGePlanarEnt::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const {
  origin = m_origin;
  axis1 = m_uAxis;
  axis2 = m_vAxis;
}

bool AcGePlanarEnt::intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& point, const AcGeTol& tol) const {
  const AcGeVector3d v = line.evalPoint(1.0) - line.evalPoint(0.0);
  // A line running along the plane gives no intersection, even when it lies in it.
  if (!v.isZeroLength() && v.isPerpendicularTo(m_normal, tol)) return false;
  const double speed = v.dotProduct(m_normal);
  if (!(std::fabs(speed) > 0.0)) return false;
  // Starting 4 above the plane with a vector going down 8 gives -4 / -8 = 0.5.
  const double t = -signedDistance(line.evalPoint(0.0)) / speed;
  AcGeInterval range;
  line.getInterval(range);
  range.setTolerance(host::geometry::paramTolerance(tol, v.length()));
  if (!range.contains(t)) return false;
  point = line.evalPoint(t);
  return true;
}

bool AcGePlanarEnt::isOn(const AcGePoint3d& point, const AcGeTol& tol) const {
  return std::fabs(signedDistance(point)) <= tol.equalPoint();
}

AcGePoint3d AcGePlanarEnt::closestPointTo(const AcGePoint3d& point, const AcGeTol&) const {
  return point - m_normal * signedDistance(point);
}

double AcGePlanarEnt::distanceTo(const AcGePoint3d& point) const { return std::fabs(signedDistance(point)); }

AcGePlanarEnt& AcGePlanarEnt::transformBy(const AcGeMatrix3d& m) {
  const AcGePoint3d o = m * m_origin;
  // The axes are mapped as points and subtracted, which cancels the translation, and setFrame then
  // derives the normal again.
  setFrame(o, (m * (m_origin + m_uAxis)) - o, (m * (m_origin + m_vAxis)) - o);
  return *this;
}
