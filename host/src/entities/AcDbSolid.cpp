/*
 * Keeps a three- or four-cornered face as four points, a normal and a thickness, and answers
 * reads, edits, transforms, extents and listing from those members. Edits that can be refused make
 * their checks first, then call beginChange, then write, so a refused call leaves the entity as it
 * was. Drawing and filing work on the same members.
 */
#include "AcDbSolid.h"

#include "AcDbExtents.h"
#include "AcRxClass.h"
#include "EntitySupport.h"

HOST_RX_DEFINE_MEMBERS(AcDbSolid)

AcDbSolid::AcDbSolid() = default;

AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3)
    : m_points{pt0, pt1, pt2, pt3} {}

// The third corner is stored twice to fill the fourth slot; worldDraw finds the last two equal and
// draws a triangle.
AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2)
    : m_points{pt0, pt1, pt2, pt2} {}

AcDbSolid::~AcDbSolid() = default;

Acad::ErrorStatus AcDbSolid::getPointAt(int index, AcGePoint3d& point) const {
  if (index < 0 || index > 3) return Acad::eInvalidInput;
  point = m_points[index];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setPointAt(int index, const AcGePoint3d& point) {
  if (index < 0 || index > 3) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_points[index] = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setNormal(const AcGeVector3d& normal) {
  AcGeVector3d unit;
  if (!host::entities::unitNormal(normal, unit)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_normal = unit;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setThickness(double thickness) {
  host::entities::beginChange(this);
  m_thickness = thickness;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::getGeomExtents(AcDbExtents& extents) const {
  AcDbExtents box;
  for (const AcGePoint3d& p : m_points) box.addPoint(p);
  host::entities::addThickness(box, m_normal, m_thickness);
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::transformBy(const AcGeMatrix3d& xform) {
  AcGeVector3d normal;
  if (!host::entities::transformNormal(xform, m_normal, normal)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  for (AcGePoint3d& p : m_points) p = xform * p;
  // Scales the thickness by how far the old normal, once transformed, reaches along the new one:
  // doubling all sizes gives a factor of 2, so 3 becomes 6. It needs the old m_normal, so it must
  // come before the assignment below.
  m_thickness *= (xform * m_normal).dotProduct(normal);
  m_normal = normal;
  return Acad::eOk;
}

void AcDbSolid::list() const {
  AcDbEntity::list();
  for (const AcGePoint3d& p : m_points) host::entities::listPoint("at point", p);
  if (m_thickness != 0.0) host::entities::listValue("thickness", m_thickness);
}
