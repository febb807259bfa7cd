/*
 * Treats the curve as the chain of straight pieces through its fit points. The whole part of a
 * parameter picks the piece and the fraction the place on it, so fit point i sits at parameter i.
 * paramOf and evalPoint share this numbering, and closestPointTo joins them.
 */
#include "AcGeNurbCurve2d.h"

#include <algorithm>
#include <cmath>

#include "AcGeLineSeg2d.h"
#include "AcGeMatrix2d.h"

AcGeNurbCurve2d::AcGeNurbCurve2d(const AcGePoint2dArray& fitPoints) : m_fitPoints(fitPoints) {}

// A bad index returns false and leaves point as it was.
Adesk::Boolean AcGeNurbCurve2d::getFitPointAt(int index, AcGePoint2d& point) const {
  if (index < 0 || index >= m_fitPoints.length()) return Adesk::kFalse;
  point = m_fitPoints[index];
  return Adesk::kTrue;
}

AcGePoint2d AcGeNurbCurve2d::startPoint() const {
  return m_fitPoints.isEmpty() ? AcGePoint2d::kOrigin : m_fitPoints[0];
}

AcGePoint2d AcGeNurbCurve2d::endPoint() const {
  return m_fitPoints.isEmpty() ? AcGePoint2d::kOrigin : m_fitPoints[m_fitPoints.length() - 1];
}

// Four fit points give 0 to 3; none or one gives the empty span 0 to 0.
void AcGeNurbCurve2d::getInterval(AcGeInterval& interval) const {
  interval.set(0.0, std::max(0, m_fitPoints.length() - 1));
}

AcGePoint2d AcGeNurbCurve2d::evalPoint(double param) const {
  const int count = m_fitPoints.length();
  if (count < 2) return startPoint();
  // Clamping keeps i + 1 in range. With four points, parameter 3 uses i = 2 and fraction 1, which
  // is the last point; parameters outside the interval extend the end pieces.
  const int i = std::clamp(static_cast<int>(std::floor(param)), 0, count - 2);
  return m_fitPoints[i] + (m_fitPoints[i + 1] - m_fitPoints[i]) * (param - i);
}

double AcGeNurbCurve2d::paramOf(const AcGePoint2d& point, const AcGeTol& tol) const {
  double best = 0.0, bestDistance = -1.0;
  for (int i = 0; i + 1 < m_fitPoints.length(); ++i) {
    const AcGeLineSeg2d segment(m_fitPoints[i], m_fitPoints[i + 1]);
    const double t = segment.paramOf(point, tol);
    const double d = point.distanceTo(segment.evalPoint(t));
    // A later piece must be closer by more than the tolerance, so a shared point gets the
    // parameter from the earlier one. The negative start value means nothing has been found yet.
    if (bestDistance < 0.0 || d < bestDistance - tol.equalPoint()) {
      best = i + t;
      bestDistance = d;
    }
  }
  return best;
}

AcGePoint2d AcGeNurbCurve2d::closestPointTo(const AcGePoint2d& point, const AcGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

AcGeNurbCurve2d* AcGeNurbCurve2d::copy() const { return new AcGeNurbCurve2d(*this); }

// Compares fit points in order, so the same curve run backwards is not equal.
bool AcGeNurbCurve2d::isEqualTo(const AcGeEntity2d& other, const AcGeTol& tol) const {
  const auto* curve = dynamic_cast<const AcGeNurbCurve2d*>(&other);
  if (!curve || curve->m_fitPoints.length() != m_fitPoints.length()) return false;
  for (int i = 0; i < m_fitPoints.length(); ++i)
    if (!m_fitPoints[i].isEqualTo(curve->m_fitPoints[i], tol)) return false;
  return true;
}

AcGeNurbCurve2d& AcGeNurbCurve2d::transformBy(const AcGeMatrix2d& m) {
  for (AcGePoint2d& p : m_fitPoints) p.transformBy(m);
  return *this;
}
