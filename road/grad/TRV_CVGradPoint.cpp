/*
 * Works out the parabola that rounds off a tangent point, in metres and percent, and turns it into
 * drawn positions with heights stretched by the superelevation. getRoundingOffPoints places the
 * curve's ends from the tangent length and registers their stations. getDomeOrSagPoint needs those
 * ends and the start's station and height, so it has to run second.
 */
#include "TRV_CVGradPoint.h"

#include <cmath>

#include "gl_tolerances.h"

namespace {

bool isDefined(double value) { return !gl_equal(value, kTrvvUndefined); }

// An undefined grade counts as level in the geometry, as its label prints it.
double gradeOrLevel(double incline) { return isDefined(incline) ? incline : 0.0; }

bool differs(const AcGePoint3d& a, const AcGePoint3d& b) {
  return !gl_equal(a.x, b.x) || !gl_equal(a.y, b.y) || !gl_equal(a.z, b.z);
}

}  // namespace

// The undefined marker is a negative number; taking its absolute value would turn it into a huge
// real radius.
TRV_CVGradPoint::TRV_CVGradPoint(double height, double station, double radius)
    : m_Height(height), m_Station(station), m_Radius(radius == kTrvvUndefined ? radius : std::fabs(radius)) {}

TRV_CVGradPoint::~TRV_CVGradPoint() = default;

void TRV_CVGradPoint::setRootRadius(double radius) { m_Radius = std::fabs(radius); }

bool TRV_CVGradPoint::hasRadius() const { return isDefined(m_Radius); }

int TRV_CVGradPoint::isItADome() const { return m_InclinePrev > m_InclineFollow ? 1 : 0; }

// Ask hasRadius first: on a crest an undefined radius comes back as +DBL_MAX, which no longer
// matches the marker.
double TRV_CVGradPoint::signedRadius() const { return isItADome() ? -m_Radius : m_Radius; }

double TRV_CVGradPoint::getTangent() const {
  if (!isDefined(m_InclinePrev) || !isDefined(m_InclineFollow) || !isDefined(m_Radius)) return 0.0;
  // Radius 2000 m with grades of 2 and -1 percent gives 2000 * 3 / 200 = 30 m.
  return std::fabs(m_Radius * (m_InclinePrev - m_InclineFollow) / 200.0);
}

double TRV_CVGradPoint::getStich() const {
  if (!isDefined(m_InclinePrev) || !isDefined(m_InclineFollow) || !isDefined(m_Radius)) return 0.0;
  const double half = (m_InclinePrev - m_InclineFollow) / 2.0;
  // The same curve gives 2000 * 1.5 * 1.5 / 20000 = 0.225 m, returned as -0.225 because it is a
  // crest.
  const double f = m_Radius * half * half / 20000.0;
  return isItADome() ? -f : f;
}

void TRV_CVGradPoint::getRoundingOffPoints(double superelevation, double nmRelation, AcGePoint3d tangentPoint,
                                           TRV_OrdinateMap& ordinates, AcGePoint3d& curveStart,
                                           AcGePoint3d& curveEnd, AcGePoint2d& startStationHeight) const {
  // Without a radius or one of the grades this is 0, and both ends fall on the tangent point.
  const double t = getTangent();
  const double hA = t * gradeOrLevel(m_InclinePrev) / 100.0;
  curveStart.set(tangentPoint.x - t / nmRelation, tangentPoint.y - hA * superelevation / nmRelation, tangentPoint.z);
  const double sA = m_Station - t / 1000.0;
  const double HA = m_Height - hA;
  startStationHeight.set(sA, HA);
  trvv_registerOrdinate(ordinates, sA, curveStart, HA);

  const double hE = t * gradeOrLevel(m_InclineFollow) / 100.0;
  curveEnd.set(tangentPoint.x + t / nmRelation, tangentPoint.y + hE * superelevation / nmRelation, tangentPoint.z);
  trvv_registerOrdinate(ordinates, m_Station + t / 1000.0, curveEnd, m_Height + hE);
}

void TRV_CVGradPoint::getDomeOrSagPoint(double superelevation, double nmRelation, AcGePoint3d curveStart,
                                        AcGePoint3d curveEnd, double /*station*/, double /*height*/,
                                        TRV_OrdinateMap& ordinates, AcGePoint3d& apex,
                                        AcGePoint2d& startStationHeight) const {
  const double r = signedRadius();
  const double s1 = gradeOrLevel(m_InclinePrev) / 100.0;
  // A curve without a radius has no shape: its start stands for it.
  if (!isDefined(m_Radius) || std::fabs(r) <= GL_EPS) {
    apex = curveStart;
    return;
  }
  // Where the curve is level, measured in metres from its start.
  const double x0 = -r * s1;
  // Height above the curve's start: with r = -2000 and s1 = 0.02 the level point lies 40 m in and
  // 0.4 m up.
  const double h0 = x0 * x0 / (2.0 * r) + s1 * x0;
  apex.set(curveStart.x + x0 / nmRelation, curveStart.y + h0 / nmRelation * superelevation, curveStart.z);
  // A level point on either end is left out, as getRoundingOffPoints has already registered that
  // station.
  if (curveStart.x <= apex.x && apex.x < curveEnd.x && differs(apex, curveStart) && differs(apex, curveEnd)) {
    trvv_registerOrdinate(ordinates, startStationHeight.x + x0 / 1000.0, apex, startStationHeight.y + h0);
    return;
  }
  // No level point inside: the curve point halfway along stands in.
  const double xm = (curveEnd.x - curveStart.x) / 2.0 * nmRelation;
  // Grades of 1 and 3 percent with radius 2000 put the level point 20 m before the start, so xm =
  // 20 is used: 0.3 m up before stretching.
  const double hm = (xm * xm / (2.0 * r) + s1 * xm) * superelevation;
  apex.set(curveStart.x + xm / nmRelation, curveStart.y + hm / nmRelation, curveStart.z);
}
