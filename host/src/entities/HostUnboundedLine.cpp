/*
 * Keeps a line without ends as a base point and a unit direction, and answers queries from these
 * two fields. The calls that can refuse their input do so before beginChange, so a refused change
 * leaves both fields as they were.
 */
#include "HostUnboundedLine.h"

#include "AcDbExtents.h"
#include "AcGePlane.h"
#include "AcRxClass.h"
#include "CurveChain.h"
#include "EntitySupport.h"

HostUnboundedLine::HostUnboundedLine() = default;
HostUnboundedLine::~HostUnboundedLine() = default;

Acad::ErrorStatus HostUnboundedLine::setBasePoint(const AcGePoint3d& point) {
  host::entities::beginChange(this);
  m_basePoint = point;
  return Acad::eOk;
}

Acad::ErrorStatus HostUnboundedLine::setUnitDir(const AcGeVector3d& direction) {
  AcGeVector3d unit;
  if (!host::entities::unitNormal(direction, unit)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_unitDir = unit;
  return Acad::eOk;
}

HOST_DEFINE_CHAIN_CURVE_QUERIES(HostUnboundedLine, Acad::eNotApplicable)

Acad::ErrorStatus HostUnboundedLine::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  // Countless planes contain a line: perpVector picks one normal, and kLinear tells the caller
  // that the plane is not the only one.
  plane.set(m_basePoint, m_unitDir.perpVector());
  planarity = AcDb::kLinear;
  return Acad::eOk;
}

Acad::ErrorStatus HostUnboundedLine::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

Acad::ErrorStatus HostUnboundedLine::transformBy(const AcGeMatrix3d& xform) {
  const AcGeVector3d direction = xform * m_unitDir;
  // A projection along the line leaves no direction to normalize. Otherwise scale is removed:
  // (1,0,0) doubled to (2,0,0) is stored as (1,0,0).
  if (direction.isZeroLength()) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_basePoint = xform * m_basePoint;
  m_unitDir = direction.normal();
  return Acad::eOk;
}

void HostUnboundedLine::list() const {
  AcDbCurve::list();
  host::entities::listPoint("base point", m_basePoint);
  host::entities::listVector("unit direction", m_unitDir);
}
