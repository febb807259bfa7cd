/*
 * Holds a planar polyline as 2D points with bulges and widths, placed in space by a normal and an
 * elevation. Area, plane, extents, explosion and the curve chain are not computed here:
 * hostAsLightweight builds a temporary AcDbPolyline that answers, and a unique_ptr deletes it.
 * transformBy goes the same way and then copies the result back through copyFromLightweight. The
 * setters validate first and call beginChange before they touch a member, so a rejected value
 * leaves the entity unchanged.
 */
#include "AcDb2dPolyline.h"

#include <cmath>
#include <memory>

#include "AcDbExtents.h"
#include "AcDbPolyline.h"
#include "AcGePlane.h"
#include "AcRxClass.h"
#include "CurveChain.h"
#include "EntitySupport.h"

HOST_RX_DEFINE_MEMBERS(AcDb2dPolyline)

using host::entities::kNoVertices;

void host::entities::build2dPolylineChain(const AcDb2dPolyline& polyline, CurveChain& chain) {
  const std::unique_ptr<AcDbPolyline> lightweight(polyline.hostAsLightweight());
  buildPolylineChain(*lightweight, chain);
}

AcDb2dPolyline::AcDb2dPolyline() = default;

AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation,
                               Adesk::Boolean closed, double defStartWidth, double defEndWidth,
                               const AcGeDoubleArray* bulges)
    : m_type(type),
      m_elevation(elevation),
      m_defaultStartWidth(defStartWidth),
      m_defaultEndWidth(defEndWidth),
      m_closed(closed != Adesk::kFalse) {
  // Only x and y are kept; the height of the whole polyline comes from the elevation argument. A
  // bulge array shorter than the vertex array is allowed, and the remaining vertices keep the
  // bulge a new Vertex starts with.
  for (int i = 0; i < vertices.length(); ++i) {
    Vertex v;
    v.point.set(vertices[i].x, vertices[i].y);
    if (bulges != nullptr && i < bulges->length()) v.bulge = (*bulges)[i];
    m_vertices.push_back(v);
  }
}

AcDb2dPolyline::~AcDb2dPolyline() = default;

Acad::ErrorStatus AcDb2dPolyline::setPolyType(AcDb::Poly2dType type) {
  host::entities::beginChange(this);
  m_type = type;
  return Acad::eOk;
}

void AcDb2dPolyline::makeClosed() {
  host::entities::beginChange(this);
  m_closed = true;
}

void AcDb2dPolyline::makeOpen() {
  host::entities::beginChange(this);
  m_closed = false;
}

Acad::ErrorStatus AcDb2dPolyline::setNormal(const AcGeVector3d& normal) {
  AcGeVector3d unit;
  if (!host::entities::unitNormal(normal, unit)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_normal = unit;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setElevation(double elevation) {
  host::entities::beginChange(this);
  m_elevation = elevation;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setThickness(double thickness) {
  host::entities::beginChange(this);
  m_thickness = thickness;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setDefaultStartWidth(double width) {
  // A negative width on a vertex means "use the default", so the default itself has to be a real
  // width.
  if (width < 0.0) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_defaultStartWidth = width;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setDefaultEndWidth(double width) {
  if (width < 0.0) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_defaultEndWidth = width;
  return Acad::eOk;
}

// The point is taken as plane coordinates: x and y are stored as given and z is dropped. A
// negative width makes the vertex follow the polyline's default width.
Acad::ErrorStatus AcDb2dPolyline::appendVertex(const AcGePoint3d& point, double bulge, double startWidth,
                                               double endWidth) {
  host::entities::beginChange(this);
  Vertex v;
  v.point.set(point.x, point.y);
  v.bulge = bulge;
  v.startWidth = startWidth;
  v.endWidth = endWidth;
  m_vertices.push_back(v);
  return Acad::eOk;
}

// Returns the world point, unlike the stored plane coordinates. With a Z normal and elevation 5, a
// stored (1, 2) comes back as (1, 2, 5).
Acad::ErrorStatus AcDb2dPolyline::getVertexAt(unsigned int index, AcGePoint3d& point, double& bulge) const {
  if (index >= numVerts()) return Acad::eInvalidInput;
  const Vertex& v = m_vertices[index];
  point = AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(v.point.x, v.point.y, m_elevation);
  bulge = v.bulge;
  return Acad::eOk;
}

// The caller owns the returned object. Widths are resolved on the way: a vertex start width of -1
// with a default of 0.5 arrives as 0.5, so the copy no longer shows which widths were inherited.
AcDbPolyline* AcDb2dPolyline::hostAsLightweight() const {
  auto* polyline = new AcDbPolyline(numVerts());
  polyline->setNormal(m_normal);
  polyline->setElevation(m_elevation);
  polyline->setThickness(m_thickness);
  polyline->setClosed(m_closed ? Adesk::kTrue : Adesk::kFalse);
  for (const Vertex& v : m_vertices)
    polyline->addVertexAt(polyline->numVerts(), v.point, v.bulge, v.startWidth < 0.0 ? m_defaultStartWidth : v.startWidth,
                          v.endWidth < 0.0 ? m_defaultEndWidth : v.endWidth);
  polyline->setPropertiesFrom(this);
  return polyline;
}

// Expects a polyline made by hostAsLightweight from this entity, since vertices are matched by
// index and their number is not adjusted.
void AcDb2dPolyline::copyFromLightweight(const AcDbPolyline& polyline) {
  m_normal = polyline.normal();
  m_elevation = polyline.elevation();
  m_thickness = polyline.thickness();
  for (unsigned int i = 0; i < numVerts(); ++i) {
    polyline.getPointAt(i, m_vertices[i].point);
    polyline.getBulgeAt(i, m_vertices[i].bulge);
    // A vertex with both widths negative keeps them and goes on following the defaults. If either
    // one is set, both are overwritten with the resolved widths.
    if (m_vertices[i].startWidth >= 0.0 || m_vertices[i].endWidth >= 0.0)
      polyline.getWidthsAt(i, m_vertices[i].startWidth, m_vertices[i].endWidth);
  }
}

HOST_DEFINE_CHAIN_CURVE_QUERIES(AcDb2dPolyline, kNoVertices)

Acad::ErrorStatus AcDb2dPolyline::getArea(double& area) const {
  const std::unique_ptr<AcDbPolyline> lightweight(hostAsLightweight());
  return lightweight->getArea(area);
}

Acad::ErrorStatus AcDb2dPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  const std::unique_ptr<AcDbPolyline> lightweight(hostAsLightweight());
  return lightweight->getPlane(plane, planarity);
}

void AcDb2dPolyline::getEcs(AcGeMatrix3d& ecs) const { ecs = AcGeMatrix3d::planeToWorld(m_normal); }

Acad::ErrorStatus AcDb2dPolyline::getGeomExtents(AcDbExtents& extents) const {
  const std::unique_ptr<AcDbPolyline> lightweight(hostAsLightweight());
  return lightweight->getGeomExtents(extents);
}

Acad::ErrorStatus AcDb2dPolyline::transformBy(const AcGeMatrix3d& xform) {
  const std::unique_ptr<AcDbPolyline> lightweight(hostAsLightweight());
  // The copy is transformed first, so a refused matrix returns before this entity is changed.
  if (Acad::ErrorStatus es = lightweight->transformBy(xform); es != Acad::eOk) return es;
  host::entities::beginChange(this);
  // Default widths scale as the vertex widths do.
  double scale = 1.0;
  // The scale is measured against the old normal, so this has to run before copyFromLightweight
  // replaces m_normal.
  host::curve::keepsCircles(xform, m_normal, scale);
  m_defaultStartWidth *= scale;
  m_defaultEndWidth *= scale;
  copyFromLightweight(*lightweight);
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::explode(AcDbVoidPtrArray& entitySet) const {
  const std::unique_ptr<AcDbPolyline> lightweight(hostAsLightweight());
  return lightweight->explode(entitySet);
}

void AcDb2dPolyline::list() const {
  AcDbCurve::list();
  using namespace host::entities;
  static const char* const kTypes[] = {"simple", "fit curve", "quadratic spline", "cubic spline"};
  // The range test keeps the index inside kTypes, whose order has to follow the enum values 0 to
  // 3.
  listText("type", m_type >= 0 && m_type <= 3 ? kTypes[m_type] : "unknown");
  acutPrintf("%18s%s\n", "", m_closed ? "Closed" : "Open");
  for (unsigned int i = 0; i < numVerts(); ++i) {
    AcGePoint3d point;
    double bulge = 0.0;
    getVertexAt(i, point, bulge);
    listPoint("at point", point);
    if (bulge != 0.0) listValue("bulge", bulge);
  }
}
