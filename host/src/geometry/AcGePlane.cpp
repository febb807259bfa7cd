/*
 * Adds ways to define an unbounded plane by normal or by axes on top of AcGePlanarEnt, which does
 * the geometry. When only a normal is given, the in-plane axes are chosen here.
 */
#include "AcGePlane.h"

AcGePlane::AcGePlane() : AcGePlanarEnt(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis) {}

// Delegating first gives the object a valid world frame before set replaces it.
AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) : AcGePlane() { set(origin, normal); }

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis)
    : AcGePlanarEnt(origin, uAxis, vAxis) {}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& normal) {
  // A plane parallel to the world's, as nearly every entity's is: the axes below work out to
  // the world's own.
  if (normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0) {
    setFrame(origin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis);
    return *this;
  }
  const AcGeVector3d n = normal.normal();
  const AcGeVector3d x = n.perpVector();
  // With y = n cross x, setFrame's x cross y gives back n, so the normal keeps the requested side.
  setFrame(origin, x, n.crossProduct(x));
  return *this;
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis) {
  setFrame(origin, uAxis, vAxis);
  return *this;
}

AcGePlane* AcGePlane::copy() const { return new AcGePlane(*this); }

// Compares the point sets: origins, in-plane axes and the side the normal points to may differ.
bool AcGePlane::isEqualTo(const AcGeEntity3d& other, const AcGeTol& tol) const {
  const auto* plane = dynamic_cast<const AcGePlane*>(&other);
  return plane && m_normal.isParallelTo(plane->normal(), tol) && isOn(plane->pointOnPlane(), tol);
}

AcGePlane& AcGePlane::transformBy(const AcGeMatrix3d& m) {
  AcGePlanarEnt::transformBy(m);
  return *this;
}
