/*
 * Keeps a point as a position, an extrusion direction, a thickness and an ECS rotation, and
 * answers extents, snap and listing queries from those fields. Each change calls beginChange
 * before it writes a field. A refused normal returns earlier, so it leaves the entity unchanged.
 */
#include "AcDbPoint.h"

#include "AcDbExtents.h"
#include "AcRxClass.h"
#include "EntitySupport.h"

HOST_RX_DEFINE_MEMBERS(AcDbPoint)

AcDbPoint::AcDbPoint() = default;
AcDbPoint::AcDbPoint(const AcGePoint3d& position) : m_position(position) {}
AcDbPoint::~AcDbPoint() = default;

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& position) {
  host::entities::beginChange(this);
  m_position = position;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& normal) {
  AcGeVector3d unit;
  if (!host::entities::unitNormal(normal, unit)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_normal = unit;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::setThickness(double thickness) {
  host::entities::beginChange(this);
  m_thickness = thickness;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::setEcsRotation(double angle) {
  host::entities::beginChange(this);
  m_ecsRotation = angle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& extents) const {
  AcDbExtents box;
  box.addPoint(m_position);
  // The thickness stretches the box along the normal, so a point with thickness has the extents of
  // a short line.
  host::entities::addThickness(box, m_normal, m_thickness);
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& xform) {
  host::entities::beginChange(this);
  m_position = xform * m_position;
  const AcGeVector3d extrusion = xform * m_normal;
  // The image of the normal carries both a direction and a stretch. Scaling by 2 turns a thickness
  // of 3 along Z into 6, with the normal still of unit length. An image of zero length has no
  // direction, so normal and thickness are then kept.
  if (!extrusion.isZeroLength()) {
    m_thickness *= extrusion.length();
    m_normal = extrusion.normal();
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::getOsnapPoints(AcDb::OsnapMode mode, int, const AcGePoint3d&, const AcGePoint3d&,
                                            const AcGeMatrix3d&, AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
  if (mode == AcDb::kOsModeNode) snapPoints.append(m_position);
  return Acad::eOk;
}

void AcDbPoint::list() const {
  AcDbEntity::list();
  host::entities::listPoint("at point", m_position);
  if (m_thickness != 0.0) host::entities::listValue("thickness", m_thickness);
}
