/*
 * Keeps a circle as centre, unit normal, radius and thickness. Extents and object snaps go through
 * a CurvePiece of one full turn, built from these fields at each call and not stored, so no setter
 * has to refresh it. Area, offsets and the listing are worked out straight from the fields. Where
 * a change can be refused, the test comes before beginChange, so the circle stays as it was.
 */
#include "AcDbCircle.h"

#include <cmath>

#include "AcDbExtents.h"
#include "AcGePlane.h"
#include "AcRxClass.h"
#include "CurveChain.h"
#include "EntitySupport.h"

HOST_RX_DEFINE_MEMBERS(AcDbCircle)

using host::curve::CurvePiece;

namespace {

CurvePiece circlePiece(const AcDbCircle& circle) {
  AcGeVector3d x;
  // Angle 0 lies along the perpendicular picked here from the normal, so the quadrant snaps depend
  // on this choice.
  AcGeContext::gOrthoVector(circle.normal(), x);
  return CurvePiece::arc(circle.center(), circle.normal(), x, circle.radius(), 0.0, host::curve::kTwoPi);
}

}  // namespace

AcDbCircle::AcDbCircle() = default;

AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : m_center(center), m_radius(radius) {
  host::entities::unitNormal(normal, m_normal);
}

AcDbCircle::~AcDbCircle() = default;

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& center) {
  host::entities::beginChange(this);
  m_center = center;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setRadius(double radius) {
  // The negated comparison refuses NaN along with zero and negative radii.
  if (!(radius > 0.0)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_radius = radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& normal) {
  AcGeVector3d unit;
  if (!host::entities::unitNormal(normal, unit)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_normal = unit;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setThickness(double thickness) {
  host::entities::beginChange(this);
  m_thickness = thickness;
  return Acad::eOk;
}

HOST_DEFINE_CHAIN_CURVE_QUERIES(AcDbCircle, Acad::eNotApplicable)

Acad::ErrorStatus AcDbCircle::getArea(double& area) const {
  area = host::curve::kPi * m_radius * m_radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const {
  const double radius = m_radius + offsetDist;
  // A positive distance grows the circle and a negative one shrinks it: radius 5 offset by -2
  // gives 3, while -5 or -7 leaves no circle and is refused.
  if (!(radius > 0.0)) return Acad::eInvalidInput;
  auto* circle = new AcDbCircle(m_center, m_normal, radius);
  // The thickness is the circle's own field, so it is carried over separately from the entity
  // properties.
  circle->m_thickness = m_thickness;
  circle->setPropertiesFrom(this);
  // The array holds a bare pointer, so the new circle passes to the caller.
  offsetCurves.append(circle);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane.set(m_center, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

void AcDbCircle::getEcs(AcGeMatrix3d& ecs) const { ecs = AcGeMatrix3d::planeToWorld(m_normal); }

Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& extents) const {
  AcDbExtents box;
  circlePiece(*this).addToExtents(box);
  // The rim alone gives a box without the thickness, which is added along the normal.
  host::entities::addThickness(box, m_normal, m_thickness);
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& xform) {
  double scale = 1.0;
  // A map that would turn the circle into an ellipse is refused; otherwise scale receives the
  // factor for the radius.
  if (!host::curve::keepsCircles(xform, m_normal, scale)) return Acad::eNotApplicable;
  AcGeVector3d normal;
  if (!host::entities::transformNormal(xform, m_normal, normal)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  // Needs the old normal, so it must run before m_normal is replaced. The product is the signed
  // stretch along the new normal: under a uniform scale of 2, normal Z gives (0,0,2) by (0,0,1),
  // which is 2, and a thickness of 3 becomes 6.
  m_thickness *= (xform * m_normal).dotProduct(normal);
  m_center = xform * m_center;
  m_normal = normal;
  m_radius *= scale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getOsnapPoints(AcDb::OsnapMode mode, int, const AcGePoint3d& pickPoint,
                                             const AcGePoint3d& lastPoint, const AcGeMatrix3d&,
                                             AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
  const CurvePiece piece = circlePiece(*this);
  switch (mode) {
    case AcDb::kOsModeCen:
      snapPoints.append(m_center);
      break;
    case AcDb::kOsModeQuad:
      for (int k = 0; k < 4; ++k) snapPoints.append(piece.pointAt(k * host::curve::kPi / 2.0));
      break;
    case AcDb::kOsModeNear:
      snapPoints.append(piece.pointAt(piece.closestParam(pickPoint)));
      break;
    case AcDb::kOsModePerp:
      // Measured from the previous point, not from the pick as the near snap is.
      snapPoints.append(piece.pointAt(piece.carrierParamOf(lastPoint)));
      break;
    // Other modes add no point and still answer eOk.
    default:
      break;
  }
  return Acad::eOk;
}

void AcDbCircle::list() const {
  AcDbCurve::list();
  using namespace host::entities;
  listPoint("center point", m_center);
  listValue("radius", m_radius);
  listValue("circumference", host::curve::kTwoPi * m_radius);
  listValue("area", host::curve::kPi * m_radius * m_radius);
  if (!m_normal.isEqualTo(AcGeVector3d::kZAxis)) listVector("normal", m_normal);
  if (m_thickness != 0.0) listValue("thickness", m_thickness);
}
