/*
 * Holds a circular arc as centre, normal, radius and two angles in radians, and answers geometric
 * questions about it. The two angles alone do not show how far the arc runs, so arcPiece turns
 * them into a piece whose end lies above its start; area, extents, snaps, listing and transformBy
 * work from that piece. The setters and constructors bring angles into one turn with wrapAngle.
 * Equal angles mean a full circle throughout.
 */
#include "AcDbArc.h"

#include <cmath>
#include <utility>

#include "AcDbExtents.h"
#include "AcGePlane.h"
#include "AcRxClass.h"
#include "CurveChain.h"
#include "EntitySupport.h"

HOST_RX_DEFINE_MEMBERS(AcDbArc)

using host::curve::CurvePiece;
using host::curve::kTwoPi;

namespace {

// fmod keeps the sign of its first argument, so a negative remainder needs one more turn: -90
// degrees stays -90 and becomes 270, while 450 becomes 90.
double wrapAngle(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0.0 ? a + kTwoPi : a;
}

// The arc as a piece: counter-clockwise about the normal from the arbitrary X axis, the end
// angle taken above the start angle (equal angles make a full turn).
CurvePiece arcPiece(const AcDbArc& arc) {
  AcGeVector3d x;
  AcGeContext::gOrthoVector(arc.normal(), x);
  // An arc across the X axis is stored with its end below its start. From 270 to 90 degrees, the
  // end is raised to 450, which gives the true sweep of 180.
  double end = arc.endAngle();
  while (end <= arc.startAngle()) end += kTwoPi;
  return CurvePiece::arc(arc.center(), arc.normal(), x, arc.radius(), arc.startAngle(), end);
}

}  // namespace

AcDbArc::AcDbArc() = default;

AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
    : m_center(center), m_radius(radius), m_startAngle(wrapAngle(startAngle)), m_endAngle(wrapAngle(endAngle)) {}

AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : AcDbArc(center, radius, startAngle, endAngle) {
  host::entities::unitNormal(normal, m_normal);
}

AcDbArc::~AcDbArc() = default;

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& center) {
  host::entities::beginChange(this);
  m_center = center;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setRadius(double radius) {
  // Written as a negated test so that NaN is rejected along with zero and negative values.
  if (!(radius > 0.0)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_radius = radius;
  return Acad::eOk;
}

// Setting the start equal to the end makes a full circle, not an empty arc; the same holds for
// setEndAngle.
Acad::ErrorStatus AcDbArc::setStartAngle(double angle) {
  host::entities::beginChange(this);
  m_startAngle = wrapAngle(angle);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setEndAngle(double angle) {
  host::entities::beginChange(this);
  m_endAngle = wrapAngle(angle);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& normal) {
  AcGeVector3d unit;
  if (!host::entities::unitNormal(normal, unit)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_normal = unit;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setThickness(double thickness) {
  host::entities::beginChange(this);
  m_thickness = thickness;
  return Acad::eOk;
}

HOST_DEFINE_CHAIN_CURVE_QUERIES(AcDbArc, Acad::eNotApplicable)

Acad::ErrorStatus AcDbArc::getArea(double& area) const {
  const CurvePiece piece = arcPiece(*this);
  const double sweep = piece.upper - piece.lower;
  area = 0.5 * m_radius * m_radius * (sweep - std::sin(sweep));
  return Acad::eOk;
}

// A positive distance enlarges the arc and a negative one shrinks it: radius 5 with -2 gives 3,
// while -5 is refused since no radius is left. Centre and angles stay the same. The new arc is
// handed over to the caller through the array.
Acad::ErrorStatus AcDbArc::getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const {
  const double radius = m_radius + offsetDist;
  if (!(radius > 0.0)) return Acad::eInvalidInput;
  auto* arc = new AcDbArc(m_center, m_normal, radius, m_startAngle, m_endAngle);
  arc->m_thickness = m_thickness;
  arc->setPropertiesFrom(this);
  offsetCurves.append(arc);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane.set(m_center, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

void AcDbArc::getEcs(AcGeMatrix3d& ecs) const { ecs = AcGeMatrix3d::planeToWorld(m_normal); }

Acad::ErrorStatus AcDbArc::getGeomExtents(AcDbExtents& extents) const {
  AcDbExtents box;
  arcPiece(*this).addToExtents(box);
  host::entities::addThickness(box, m_normal, m_thickness);
  extents = box;
  return Acad::eOk;
}

// Works everything out from the old values before beginChange, so a matrix that is refused leaves
// the arc untouched. One that would turn the circle into another curve gives eNotApplicable.
Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& xform) {
  double scale = 1.0;
  if (!host::curve::keepsCircles(xform, m_normal, scale)) return Acad::eNotApplicable;
  AcGeVector3d normal;
  if (!host::entities::transformNormal(xform, m_normal, normal)) return Acad::eInvalidInput;
  const CurvePiece piece = arcPiece(*this);
  const AcGePoint3d center = xform * m_center;
  AcGePoint3d start = xform * piece.startPoint(), end = xform * piece.endPoint();
  // A reflection runs the arc the other way round its new normal.
  if (xform.det() < 0.0) std::swap(start, end);
  // The X axis follows from the normal, so a new normal can move the zero direction. The angles
  // are therefore measured again from the transformed end points instead of being turned along.
  AcGeVector3d x;
  AcGeContext::gOrthoVector(normal, x);
  const AcGeVector3d y = normal.crossProduct(x);
  const auto angleOf = [&](const AcGePoint3d& p) { return std::atan2((p - center).dotProduct(y), (p - center).dotProduct(x)); };
  // Both ends of a full circle are the same point, and rounding could turn their measured angles
  // into a tiny sweep. The case is noted here, and the end angle is then copied from the start.
  // The tolerance absorbs rounding in upper - lower.
  const bool fullTurn = piece.upper - piece.lower >= kTwoPi - 1e-12;
  host::entities::beginChange(this);
  // Has to come before m_normal is replaced, as it needs the old normal. Under a uniform scale of
  // 2 the transformed normal has length 2, so the thickness doubles.
  m_thickness *= (xform * m_normal).dotProduct(normal);
  m_center = center;
  m_normal = normal;
  m_radius *= scale;
  m_startAngle = wrapAngle(angleOf(start));
  m_endAngle = fullTurn ? m_startAngle : wrapAngle(angleOf(end));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getOsnapPoints(AcDb::OsnapMode mode, int, const AcGePoint3d& pickPoint,
                                          const AcGePoint3d& lastPoint, const AcGeMatrix3d&,
                                          AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
  const CurvePiece piece = arcPiece(*this);
  switch (mode) {
    case AcDb::kOsModeEnd:
      snapPoints.append(piece.startPoint());
      snapPoints.append(piece.endPoint());
      break;
    case AcDb::kOsModeMid:
      // The middle is taken from the raised end angle: 270 to 450 degrees gives 360, on the arc.
      // Averaging the stored 270 and 90 would give 180, on the opposite side.
      snapPoints.append(piece.pointAt(0.5 * (piece.lower + piece.upper)));
      break;
    case AcDb::kOsModeCen:
      snapPoints.append(m_center);
      break;
    case AcDb::kOsModeQuad:
      // Tries the four quarter points and keeps those on the arc: from 10 to 100 degrees only the
      // one at 90 is added.
      for (int k = 0; k < 4; ++k)
        if (piece.containsParam(k * host::curve::kPi / 2.0, 0.0)) snapPoints.append(piece.pointAt(k * host::curve::kPi / 2.0));
      break;
    case AcDb::kOsModeNear:
      snapPoints.append(piece.pointAt(piece.closestParam(pickPoint)));
      break;
    case AcDb::kOsModePerp: {
      // The parameter found may lie outside the arc's range; then no point is added and the call
      // still succeeds.
      const double t = piece.carrierParamOf(lastPoint);
      if (piece.containsParam(t, 0.0)) snapPoints.append(piece.pointAt(t));
      break;
    }
    default:
      break;
  }
  return Acad::eOk;
}

void AcDbArc::list() const {
  AcDbCurve::list();
  using namespace host::entities;
  const CurvePiece piece = arcPiece(*this);
  listPoint("center point", m_center);
  listValue("radius", m_radius);
  // Angles are stored in radians and listed in degrees.
  listValue("start angle", m_startAngle * 180.0 / host::curve::kPi);
  listValue("end angle", m_endAngle * 180.0 / host::curve::kPi);
  listValue("length", piece.length());
  if (!m_normal.isEqualTo(AcGeVector3d::kZAxis)) listVector("normal", m_normal);
  if (m_thickness != 0.0) listValue("thickness", m_thickness);
}
