/*
 * A chain of straight segments through stored points, where vertex i has parameter i and the
 * fraction runs along the segment that follows. segmentOf turns a parameter into a segment index
 * for evaluation, derivatives, length and splitting, and its callers first make sure there are two
 * points. Length is summed by lengthTo, and paramAtLength walks the segments the other way round.
 * Fewer than two points are tolerated, with the origin standing in for an empty list.
 */
#include "AcGePolyline3d.h"

#include <algorithm>
#include <cmath>

#include "AcGeLineSeg3d.h"
#include "AcGeMatrix3d.h"
#include "AcGePlane.h"

AcGePolyline3d::AcGePolyline3d(const AcGePoint3dArray& points) : m_points(points) {}

double AcGePolyline3d::knotAt(int index) const {
  (void)m_points[index];  // the same range check as the points
  return index;
}

AcGePolyline3d& AcGePolyline3d::setFitPointAt(int index, const AcGePoint3d& point) {
  m_points[index] = point;
  return *this;
}

AcGePolyline3d& AcGePolyline3d::setControlPointAt(int index, const AcGePoint3d& point) {
  return setFitPointAt(index, point);
}

AcGePoint3d AcGePolyline3d::startPoint() const { return m_points.isEmpty() ? AcGePoint3d::kOrigin : m_points[0]; }

AcGePoint3d AcGePolyline3d::endPoint() const {
  return m_points.isEmpty() ? AcGePoint3d::kOrigin : m_points[m_points.length() - 1];
}

// plane is written only when the result is true. Coinciding or collinear points count as planar,
// though many planes would fit them.
bool AcGePolyline3d::isPlanar(AcGePlane& plane, const AcGeTol& tol) const {
  const AcGePoint3d origin = startPoint();
  // The first direction away from the start, then the first point off that line.
  AcGeVector3d along;
  for (const AcGePoint3d& p : m_points) {
    if (!p.isEqualTo(origin, tol)) {
      along = (p - origin).normal();
      break;
    }
  }
  // All points coincide within tolerance, so a horizontal plane through them is picked.
  if (along.isZeroLength()) {
    plane.set(origin, AcGeVector3d::kZAxis);
    return true;
  }
  AcGeVector3d normal;
  for (const AcGePoint3d& p : m_points) {
    // What remains after removing the part along the line is the point's offset from it.
    const AcGeVector3d off = (p - origin).orthoProject(along);
    if (off.length() > tol.equalPoint()) {
      normal = along.crossProduct(off).normal();
      break;
    }
  }
  // The points are collinear; any normal across the line gives a plane that holds them.
  if (normal.isZeroLength()) {
    plane.set(origin, along.perpVector());
    return true;
  }
  // Three points fixed this plane, so the rest still have to be checked against it.
  const AcGePlane candidate(origin, normal);
  for (const AcGePoint3d& p : m_points)
    if (!candidate.isOn(p, tol)) return false;
  plane = candidate;
  return true;
}

void AcGePolyline3d::getInterval(AcGeInterval& interval) const {
  interval.set(0.0, std::max(0, m_points.length() - 1));
}

// Needs two points or more. With four points last is 2, so 1.5 gives segment 1, while 2.0, 3.0 and
// anything beyond give segment 2.
int AcGePolyline3d::segmentOf(double param) const {
  const int last = m_points.length() - 2;
  if (param <= 0.0) return 0;
  if (param >= last) return last;
  return static_cast<int>(std::floor(param));
}

AcGePoint3d AcGePolyline3d::evalPoint(double param) const {
  if (m_points.length() < 2) return startPoint();
  const int i = segmentOf(param);
  // param - i may lie outside 0 to 1 at the ends, which extends the first or last segment in a
  // straight line.
  return m_points[i] + (m_points[i + 1] - m_points[i]) * (param - i);
}

AcGePoint3d AcGePolyline3d::evalPoint(double param, int numDeriv, AcGeVector3dArray& derivatives) const {
  derivatives.setLogicalLength(0);
  for (int k = 1; k <= numDeriv; ++k) {
    AcGeVector3d d;
    if (k == 1 && m_points.length() >= 2) {
      // At an inner vertex the derivative is that of the segment starting there; at the final
      // vertex it is that of the last segment.
      const int i = segmentOf(param);
      d = m_points[i + 1] - m_points[i];
    }
    derivatives.append(d);
  }
  return evalPoint(param);
}

double AcGePolyline3d::paramOf(const AcGePoint3d& point, const AcGeTol& tol) const {
  if (m_points.length() < 2) return 0.0;
  double best = 0.0, bestDistance = -1.0;
  for (int i = 0; i + 1 < m_points.length(); ++i) {
    const AcGeLineSeg3d segment(m_points[i], m_points[i + 1]);
    const double t = segment.paramOf(point, tol);
    const double d = point.distanceTo(segment.evalPoint(t));
    // The first segment wins a tie, so a shared vertex gets the lower parameter.
    if (bestDistance < 0.0 || d < bestDistance - tol.equalPoint()) {
      best = i + t;
      bestDistance = d;
    }
  }
  return best;
}

AcGePoint3d AcGePolyline3d::closestPointTo(const AcGePoint3d& point, const AcGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

// Signed arc length from the start: whole segments before i plus the used part of segment i. A
// negative parameter gives a negative length, which paramAtLength depends on.
double AcGePolyline3d::lengthTo(double param) const {
  if (m_points.length() < 2) return 0.0;
  const int i = segmentOf(param);
  double sum = 0.0;
  for (int k = 0; k < i; ++k) sum += segmentLength(k);
  return sum + (param - i) * segmentLength(i);
}

double AcGePolyline3d::length(double fromParam, double toParam, double) const {
  return std::fabs(lengthTo(toParam) - lengthTo(fromParam));
}

// With segments of length 3 and 4, going 3.5 forward from 0.5 aims at 1.5 + 3.5 = 5. The first
// segment ends at 3, so 2 of the second's 4 remain and the result is 1.5.
double AcGePolyline3d::paramAtLength(double datumParam, double length, bool posParamDir, double) const {
  const int count = m_points.length();
  if (count < 2) return datumParam;
  // Arc length grows with the parameter; find where it reaches the target.
  const double target = lengthTo(datumParam) + (posParamDir ? length : -length);
  double reached = 0.0;
  int i = 0;
  // Stops before the last segment, so a target beyond the end is measured along that segment and
  // gives a parameter past the interval.
  for (; i < count - 2; ++i) {
    const double next = reached + segmentLength(i);
    if (target < next) break;
    reached = next;
  }
  // Walking back from the start: before the first segment.
  if (target < 0.0) i = 0, reached = 0.0;
  const double len = segmentLength(i);
  // A segment of no length cannot be divided into, so its starting vertex is the answer.
  if (!(len > 0.0)) return i;
  return i + (target - reached) / len;
}

bool AcGePolyline3d::isClosed(const AcGeTol& tol) const {
  return m_points.length() >= 2 && startPoint().isEqualTo(endPoint(), tol);
}

// Appends one new segment per span and a matching 1 in newCurves, keeping what the arrays already
// held. The raw pointers pass to the caller.
bool AcGePolyline3d::explode(AcGeVoidPointerArray& curves, AcGeIntArray& newCurves) const {
  if (m_points.length() < 2) return false;
  for (int i = 0; i + 1 < m_points.length(); ++i) {
    curves.append(new AcGeLineSeg3d(m_points[i], m_points[i + 1]));
    newCurves.append(1);
  }
  return true;
}

// The caller receives new objects. At or beyond an end, the whole curve is copied into one piece
// and the other stays null.
void AcGePolyline3d::getSplitCurves(double param, AcGeCurve3d*& piece1, AcGeCurve3d*& piece2) const {
  piece1 = piece2 = nullptr;
  const double last = std::max(0, m_points.length() - 1);
  const double eps = AcGeInterval::kDefaultTolerance;
  if (!(param > eps)) {
    piece2 = copy();
    return;
  }
  if (!(param < last - eps)) {
    piece1 = copy();
    return;
  }
  const AcGePoint3d at = evalPoint(param);
  AcGePoint3dArray before, after;
  const int i = segmentOf(param);
  // Splitting points 0 to 3 at 1.5 gives vertices 0, 1 and the split point, then the split point,
  // 2 and 3. Each new polyline counts its parameters from 0 again.
  for (int k = 0; k <= i; ++k) before.append(m_points[k]);
  // A split at a vertex does not repeat it.
  if (!at.isEqualTo(before.last())) before.append(at);
  after.append(at);
  // Only the vertex right after the split can coincide with it as the end of the cut segment;
  // later ones are kept even if they repeat the position.
  for (int k = i + 1; k < m_points.length(); ++k)
    if (k > i + 1 || !m_points[k].isEqualTo(at)) after.append(m_points[k]);
  piece1 = new AcGePolyline3d(before);
  piece2 = new AcGePolyline3d(after);
}

AcGePolyline3d* AcGePolyline3d::copy() const { return new AcGePolyline3d(*this); }

// Vertices are compared pairwise in order, so a reversed polyline, or one with an extra vertex on
// the same path, is different.
bool AcGePolyline3d::isEqualTo(const AcGeEntity3d& other, const AcGeTol& tol) const {
  const auto* poly = dynamic_cast<const AcGePolyline3d*>(&other);
  if (!poly || poly->m_points.length() != m_points.length()) return false;
  for (int i = 0; i < m_points.length(); ++i)
    if (!m_points[i].isEqualTo(poly->m_points[i], tol)) return false;
  return true;
}

AcGePolyline3d& AcGePolyline3d::transformBy(const AcGeMatrix3d& m) {
  for (AcGePoint3d& p : m_points) p.transformBy(m);
  return *this;
}
