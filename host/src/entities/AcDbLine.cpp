/*
 * Keeps a straight segment as two points, an extrusion normal and a thickness, and derives its
 * offsets, snap points, extents and listing from those fields at the time of the call. The setters
 * and transformBy call beginChange before they write. setNormal checks its input ahead of that, so
 * a refused vector leaves the line as it was.
 */
#include "AcDbLine.h"

#include <algorithm>
#include <cmath>

#include "AcDbExtents.h"
#include "AcGePlane.h"
#include "AcRxClass.h"
#include "CurveChain.h"
#include "EntitySupport.h"

HOST_RX_DEFINE_MEMBERS(AcDbLine)

AcDbLine::AcDbLine() = default;
AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : m_start(start), m_end(end) {}
AcDbLine::~AcDbLine() = default;

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& point) {
  host::entities::beginChange(this);
  m_start = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& point) {
  host::entities::beginChange(this);
  m_end = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& normal) {
  AcGeVector3d unit;
  if (!host::entities::unitNormal(normal, unit)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_normal = unit;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setThickness(double thickness) {
  host::entities::beginChange(this);
  m_thickness = thickness;
  return Acad::eOk;
}

HOST_DEFINE_CHAIN_CURVE_QUERIES(AcDbLine, Acad::eNotApplicable)

Acad::ErrorStatus AcDbLine::getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const {
  // Seen along the normal, the right of the direction u is u x normal.
  const AcGeVector3d right = (m_end - m_start).crossProduct(m_normal);
  // Zero both for a line without length and for one parallel to the normal: neither has a side to
  // offset to.
  if (right.isZeroLength()) return Acad::eInvalidInput;
  // Positive distances go right, negative ones left: from (0,0,0) to (10,0,0) with normal Z, right
  // is -Y, so a distance of 2 gives a line at y = -2.
  const AcGeVector3d shift = right.normal() * offsetDist;
  auto* line = new AcDbLine(m_start + shift, m_end + shift);
  line->m_normal = m_normal;
  line->m_thickness = m_thickness;
  line->setPropertiesFrom(this);
  // The array takes a raw pointer; nothing here keeps or frees the new line afterwards.
  offsetCurves.append(line);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  const AcGeVector3d direction = m_end - m_start;
  // The normal's plane when the line lies in it, else any plane along the line.
  const bool inNormalPlane = direction.isZeroLength() || direction.isPerpendicularTo(m_normal);
  plane.set(m_start, inNormalPlane ? m_normal : direction.perpVector());
  planarity = AcDb::kLinear;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getGeomExtents(AcDbExtents& extents) const {
  AcDbExtents box;
  box.addPoint(m_start);
  box.addPoint(m_end);
  host::entities::addThickness(box, m_normal, m_thickness);
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& xform) {
  host::entities::beginChange(this);
  m_start = xform * m_start;
  m_end = xform * m_end;
  const AcGeVector3d extrusion = xform * m_normal;
  if (!extrusion.isZeroLength()) {
    // The stretch along the normal moves into the thickness before the normal is made unit again:
    // a uniform scale of 2 turns thickness 3 into 6.
    m_thickness *= extrusion.length();
    m_normal = extrusion.normal();
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getOsnapPoints(AcDb::OsnapMode mode, int, const AcGePoint3d& pickPoint,
                                           const AcGePoint3d& lastPoint, const AcGeMatrix3d&,
                                           AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
  const AcGeVector3d v = m_end - m_start;
  const double vv = v.lengthSqrd();
  // Parameter of the foot of p, 0 at the start and 1 at the end; a zero-length line gives 0
  // instead of dividing by zero.
  const auto footParam = [&](const AcGePoint3d& p) { return vv > 0.0 ? (p - m_start).dotProduct(v) / vv : 0.0; };
  switch (mode) {
    case AcDb::kOsModeEnd:
      snapPoints.append(m_start);
      snapPoints.append(m_end);
      break;
    case AcDb::kOsModeMid:
      snapPoints.append(m_start + v * 0.5);
      break;
    case AcDb::kOsModeNear:
      // Past an end the nearest point is that end: on a line from x = 0 to 10, a pick at x = 13
      // gives 1.3, clamped to 1.
      snapPoints.append(m_start + v * std::clamp(footParam(pickPoint), 0.0, 1.0));
      break;
    case AcDb::kOsModePerp: {
      const double t = footParam(lastPoint);
      // A foot beyond the ends is dropped, not clamped, since the end point would not be
      // perpendicular.
      if (vv > 0.0 && t >= 0.0 && t <= 1.0) snapPoints.append(m_start + v * t);
      break;
    }
    default:
      break;
  }
  return Acad::eOk;
}

void AcDbLine::list() const {
  AcDbCurve::list();
  using namespace host::entities;
  const AcGeVector3d v = m_end - m_start;
  listPoint("from point", m_start);
  listPoint("to point", m_end);
  listValue("Length", v.length());
  // Z plays no part: a delta of (1, -1, 5) lists as -45.
  listValue("Angle in XY Plane", std::atan2(v.y, v.x) * 180.0 / host::curve::kPi);
  listVector("Delta", v);
  if (m_thickness != 0.0) listValue("Thickness", m_thickness);
}
