// Records of the hatch.
//   DWG: Vector3d normal, Double elevation, Bool associative, Int16 pattern type, String
//        pattern name, Double pattern scale, Double pattern angle, Int16 hatch style, Int32
//        loop count; per loop Int32 loop type, Int32 boundary object count and a soft
//        pointer each, then
//          polyline loops: Int32 vertex count; per vertex Point2d, Double bulge;
//          edge loops: Int32 edge count; per edge Int16 edge type, then
//            line: Point2d start, Point2d end;
//            arc: Point2d centre, Double radius, Double start and end angle, Vector2d
//                 reference vector, Bool clockwise;
//            ellipse: Point2d centre, Vector2d major axis, Vector2d minor axis, Double start
//                 and end parameter;
//            spline: Int32 fit point count and a Point2d each.
//   DXF: HATCH (HostDxfCommon.h).
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbHatch.h"
#include "AcGeCircArc2d.h"
#include "AcGeEllipArc2d.h"
#include "AcGeLineSeg2d.h"
#include "AcGeNurbCurve2d.h"
#include "AcUt.h"
#include "HostCurveMath.h"
#include "HostDxfCommon.h"

using namespace host::filing;

namespace {

// Lets only the edge types that readDxfEdge has a case for through, so an unknown number is
// refused before any of the edge's items are taken.
bool validType(int edgeType) { return edgeType >= AcDbHatch::kLine && edgeType <= AcDbHatch::kSpline; }

// Ellipse edges carry angles from the major axis in DXF, the geometry parameters. The
// conversions keep the turn a value lies in, so that spans stay as they were.
double wrapped(double angle) { return std::atan2(std::sin(angle), std::cos(angle)); }
// The ellipse point at parameter p is (cos p, ratio * sin p) in units of the major radius, and
// atan2 gives its angle within one turn. Subtracting wrapped(parameter) leaves the whole turns of
// the parameter, which are added back. With ratio 0.5, 45 degrees becomes about 26.57 and 405
// becomes about 386.57, while multiples of 90 stay as they are.
double parameterToAngle(double parameter, double ratio) {
  return parameter + std::atan2(ratio * std::sin(parameter), std::cos(parameter)) - wrapped(parameter);
}
// The inverse of parameterToAngle: with ratio 0.5, about 26.57 degrees goes back to 45. It divides
// by the ratio, so the caller must have refused a ratio of zero first, as readDxfEdge does.
double angleToParameter(double angle, double ratio) {
  return angle + std::atan2(std::sin(angle) / ratio, std::cos(angle)) - wrapped(angle);
}

// Edges owned while a record is read; released to the hatch when it succeeds.
struct EdgeList {
  // The loops being built hold the same pointers, so this list must be cleared before the hatch
  // keeps those loops. Clearing drops the pointers without deleting the edges; a list that is not
  // cleared deletes them on the way out.
  std::vector<AcGeCurve2d*> edges;
  ~EdgeList() {
    for (AcGeCurve2d* edge : edges) delete edge;
  }
};

// ---- DWG edges ----

void writeEdge(AcDbDwgFiler* filer, const AcGeCurve2d* edge, int type) {
  // The type goes first because readEdge chooses from it which fields follow. A change to the
  // fields of a case has to be made in both functions, in the same order.
  filer->writeInt16(static_cast<Adesk::Int16>(type));
  // The casts below are unchecked, so the type stored beside an edge must match the class of its
  // curve object.
  switch (type) {
    case AcDbHatch::kLine: {
      const auto* line = static_cast<const AcGeLineSeg2d*>(edge);
      filer->writePoint2d(line->startPoint());
      filer->writePoint2d(line->endPoint());
      break;
    }
    case AcDbHatch::kCirArc: {
      const auto* arc = static_cast<const AcGeCircArc2d*>(edge);
      filer->writePoint2d(arc->center());
      filer->writeDouble(arc->radius());
      filer->writeDouble(arc->startAng());
      filer->writeDouble(arc->endAng());
      filer->writeVector2d(arc->refVec());
      filer->writeBool(arc->isClockWise());
      break;
    }
    case AcDbHatch::kEllArc: {
      const auto* ellipse = static_cast<const AcGeEllipArc2d*>(edge);
      filer->writePoint2d(ellipse->center());
      filer->writeVector2d(ellipse->majorAxis());
      filer->writeVector2d(ellipse->minorAxis());
      filer->writeDouble(ellipse->startAng());
      filer->writeDouble(ellipse->endAng());
      break;
    }
    default: {
      const auto* spline = static_cast<const AcGeNurbCurve2d*>(edge);
      // The fit points are the whole record of a spline edge: readEdge builds the curve from them
      // alone, with no knots, weights or tangents.
      filer->writeInt32(spline->numFitPoints());
      for (int i = 0; i < spline->numFitPoints(); ++i) {
        AcGePoint2d point;
        spline->getFitPointAt(i, point);
        filer->writePoint2d(point);
      }
      break;
    }
  }
}

// The edge read back; null when the record is damaged (filer status set).
AcGeCurve2d* readEdge(AcDbDwgFiler* filer, int& type) {
  // The caller owns the edge returned. The reads of each case run without single checks, and the
  // filer status is tested once after them, before the values are used to build a curve.
  Adesk::Int16 edgeType = 0;
  if (filer->readInt16(&edgeType) != Acad::eOk) return nullptr;
  type = edgeType;
  AcGePoint2d a, b;
  AcGeVector2d u, v;
  double radius = 0.0, start = 0.0, end = 0.0;
  bool clockwise = false;
  switch (edgeType) {
    case AcDbHatch::kLine:
      filer->readPoint2d(&a);
      filer->readPoint2d(&b);
      return filer->filerStatus() == Acad::eOk ? new AcGeLineSeg2d(a, b) : nullptr;
    case AcDbHatch::kCirArc:
      filer->readPoint2d(&a);
      filer->readDouble(&radius);
      filer->readDouble(&start);
      filer->readDouble(&end);
      filer->readVector2d(&u);
      filer->readBool(&clockwise);
      if (filer->filerStatus() != Acad::eOk) return nullptr;
      // Written as negated comparisons so that NaN fails too: NaN >= 0.0 is false, and the record
      // is refused. A zero radius passes, a zero reference vector does not, since it gives no
      // direction to measure the angles from.
      if (!(radius >= 0.0) || !(u.length() > 0.0)) break;
      return new AcGeCircArc2d(a, radius, start, end, u, clockwise);
    case AcDbHatch::kEllArc:
      filer->readPoint2d(&a);
      filer->readVector2d(&u);
      filer->readVector2d(&v);
      filer->readDouble(&start);
      filer->readDouble(&end);
      if (filer->filerStatus() != Acad::eOk) return nullptr;
      if (!(u.length() > 0.0) || !(v.length() > 0.0)) break;
      // The record holds no radii for an ellipse; they are the lengths of the two axis vectors,
      // which is why both must be longer than zero.
      return new AcGeEllipArc2d(a, u, v, u.length(), v.length(), start, end);
    case AcDbHatch::kSpline: {
      Adesk::Int32 count = 0;
      if (!readDwgCount(filer, count, 1)) return nullptr;
      AcGePoint2dArray points;
      for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        filer->readPoint2d(&a);
        points.append(a);
      }
      return filer->filerStatus() == Acad::eOk ? new AcGeNurbCurve2d(points) : nullptr;
    }
    default:
      break;
  }
  // Reached by an unknown type or by values that were read well but cannot make a curve. The filer
  // may still report eOk here, and dwgInFields notices a failed edge by the filer status, so it
  // has to be set before null is returned.
  badDwgRecord(filer);
  return nullptr;
}

// ---- DXF items of the hatch part, taken in order ----

// An item copied out of the filer: the loops repeat codes, so they are read by position.
struct Item {
  // The value is a shallow copy of the filer's item. A text is held in the string beside it, and
  // the value's pointer is aimed at that string only after the whole list is built.
  resbuf value{};
  std::string text;
};

// Walks the item list forwards without going back. It refers to the caller's vector and hands out
// pointers into it, so the vector must outlive the cursor and must not grow while the cursor is in
// use.
class ItemCursor {
 public:
  explicit ItemCursor(std::vector<Item>& items) : m_items(items) {}
  bool atEnd() const { return m_position >= m_items.size(); }
  // Past the end this gives -1, which matches none of the group codes asked for, so a record that
  // stops early makes the take functions fail instead of reading beyond the list.
  int peekCode() const { return atEnd() ? -1 : m_items[m_position].value.restype; }
  // The next item when it has the code; null otherwise (nothing consumed).
  const resbuf* take(int code) {
    if (peekCode() != code) return nullptr;
    return &m_items[m_position++].value;
  }
  // False has two causes: the next item has another code and stays in place, or it has the code
  // but its value does not convert, and then it is already consumed. Callers treat both as a
  // damaged record.
  bool takeInt(int code, Adesk::Int32& value) {
    const resbuf* item = take(code);
    return item != nullptr && host::filing::takeInt(*item, value);
  }
  bool takeReal(int code, double& value) {
    const resbuf* item = take(code);
    return item != nullptr && host::filing::takeReal(*item, value);
  }
  bool takePoint(int code, AcGePoint2d& value) {
    const resbuf* item = take(code);
    AcGePoint3d point;
    if (item == nullptr || !host::filing::takePoint(*item, point)) return false;
    // Loop geometry lies in the plane of the hatch, so z is dropped here; the elevation is read
    // separately in dxfInFields.
    value.set(point.x, point.y);
    return true;
  }
  // A count: not negative and at most the items left.
  bool takeCount(int code, Adesk::Int32& value) {
    // Each thing counted takes at least one item, so a larger count cannot be true and is refused
    // before a loop runs on it. The position is already past the count itself: with 10 items and
    // the count at index 4, the position is 5 and the largest count accepted is 5.
    return takeInt(code, value) && value >= 0 && static_cast<std::size_t>(value) <= m_items.size() - m_position;
  }
  std::size_t position() const { return m_position; }
  // Looks at an item without consuming it. The spline case of readDxfEdge needs this to see what
  // stands after a 97.
  int codeAt(std::size_t position) const {
    return position < m_items.size() ? m_items[position].value.restype : -1;
  }

 private:
  std::vector<Item>& m_items;
  std::size_t m_position = 0;
};

// Points along a B-spline (rational with weights other than 1), evenly spaced in its
// parameter: false where the knots do not suit the control points or the weights are not
// positive.
bool splinePoints(int degree, const std::vector<double>& knots, const AcGePoint2dArray& controls,
                  const std::vector<double>& weights, AcGePoint2dArray& out) {
  // Gives 33 points, both ends included. Every refusal comes before the first append, so out is
  // unchanged when the result is false and the caller can go on to another source of points.
  constexpr int kPieces = 32;
  const auto n = static_cast<std::size_t>(controls.length());
  // The degree limit keeps degree + 1 values within the arrays of 11 below. A B-spline needs more
  // control points than its degree and n + degree + 1 knots: a cubic on 4 control points has 8.
  if (degree < 1 || degree > 10 || n <= static_cast<std::size_t>(degree) || knots.size() != n + degree + 1)
    return false;
  for (std::size_t i = 0; i + 1 < knots.size(); ++i)
    if (!std::isfinite(knots[i]) || !(knots[i] <= knots[i + 1])) return false;
  for (double w : weights)
    if (!(w > 0.0) || !std::isfinite(w)) return false;
  // The curve is defined only between these two knots. For a cubic on 4 control points with knots
  // 0 0 0 0 1 1 1 1 they are knots[3] = 0 and knots[4] = 1.
  const double low = knots[degree], high = knots[n];
  if (!(low < high)) return false;
  const auto d = static_cast<std::size_t>(degree);
  for (int k = 0; k <= kPieces; ++k) {
    const double t = low + (high - low) * k / kPieces;
    // The span holding t, then de Boor's steps on the weighted points.
    std::size_t span = d;
    while (span + 1 < n && knots[span + 1] <= t) ++span;
    // The search above stops at span n - 1, so t == high is evaluated in the last span instead of
    // running past the control points.
    double x[11], y[11], w[11];
    for (std::size_t j = 0; j <= d; ++j) {
      const std::size_t i = span - d + j;
      // There must be one weight for each control point, which is not checked here; readDxfEdge
      // adds one with each point it reads. Multiplying the coordinates by the weight lets x, y and
      // w be blended linearly.
      w[j] = weights[i];
      x[j] = controls[static_cast<int>(i)].x * w[j];
      y[j] = controls[static_cast<int>(i)].y * w[j];
    }
    // Each round blends neighbouring values, and the result ends up in index d. The inner index
    // runs downwards so that x[j - 1] still holds the value of the previous round when x[j] is
    // replaced.
    for (std::size_t r = 1; r <= d; ++r)
      for (std::size_t j = d; j >= r; --j) {
        const std::size_t i = span - d + j;
        // Coinciding knots can make the gap 0; alpha is then 0, which avoids the division. Example
        // with degree 1, knots 0 0 1 1 and t = 0.25: the gap is 1, alpha is 0.25, and the point is
        // 0.75 of the first control point plus 0.25 of the second.
        const double gap = knots[i + d - r + 1] - knots[i];
        const double alpha = gap > 0.0 ? (t - knots[i]) / gap : 0.0;
        x[j] = (1.0 - alpha) * x[j - 1] + alpha * x[j];
        y[j] = (1.0 - alpha) * y[j - 1] + alpha * y[j];
        w[j] = (1.0 - alpha) * w[j - 1] + alpha * w[j];
      }
    // Dividing by the blended weight brings the point back to plain coordinates. The check for
    // positive weights above is what keeps this divisor from being zero.
    out.append(AcGePoint2d(x[d] / w[d], y[d] / w[d]));
  }
  return true;
}

// Points along the cubic through the fit points, as CAD programs make it from them and the
// end tangents (a zero one estimated), as evenly spaced in its parameter as splinePoints takes
// them: false where fewer than two distinct points are given.
bool fitPointCurve(const AcGePoint2dArray& fitPoints, const AcGePoint2d& startTangent, const AcGePoint2d& endTangent,
                   AcGePoint2dArray& out) {
  constexpr int kPieces = 32;
  std::vector<AcGePoint3d> fit;
  for (int i = 0; i < fitPoints.length(); ++i) fit.emplace_back(fitPoints[i].x, fitPoints[i].y, 0.0);
  // The interpolation works on 3D points, so the fit points and tangents are passed at z = 0 and z
  // is dropped again from the result.
  const host::curve::BSpline nurbs = host::curve::interpolateFitPoints(
      fit, AcGeVector3d(startTangent.x, startTangent.y, 0.0), AcGeVector3d(endTangent.x, endTangent.y, 0.0));
  if (nurbs.isEmpty()) return false;
  const double low = nurbs.startParam(), high = nurbs.endParam();
  for (int k = 0; k <= kPieces; ++k) {
    const AcGePoint3d p = nurbs.pointAt(low + (high - low) * k / kPieces);
    out.append(AcGePoint2d(p.x, p.y));
  }
  return true;
}

// The caller has already taken the 72 with the edge type. The items are taken strictly in the
// order in which DXF gives them, and null means that one was absent, out of order or out of range.
// The filer status is not set here; dxfInFields reports the failure. The caller owns the edge
// returned.
AcGeCurve2d* readDxfEdge(ItemCursor& in, int type) {
  AcGePoint2d a, b;
  double radius = 0.0, ratio = 0.0, start = 0.0, end = 0.0;
  Adesk::Int32 ccw = 1;
  switch (type) {
    case AcDbHatch::kLine:
      if (!in.takePoint(10, a) || !in.takePoint(11, b)) return nullptr;
      return new AcGeLineSeg2d(a, b);
    case AcDbHatch::kCirArc:
      // DXF gives no reference vector, so the angles are measured from the X axis. The 73 flag
      // says counter-clockwise, while the constructor wants clockwise, hence the test against 0.
      if (!in.takePoint(10, a) || !in.takeReal(40, radius) || !in.takeReal(50, start) || !in.takeReal(51, end) ||
          !in.takeInt(73, ccw) || !(radius >= 0.0))
        return nullptr;
      // Clockwise arcs carry their angles measured clockwise, as DXF keeps them.
      return new AcGeCircArc2d(a, radius, toRadians(start), toRadians(end), AcGeVector2d::kXAxis, ccw == 0);
    case AcDbHatch::kEllArc: {
      if (!in.takePoint(10, a) || !in.takePoint(11, b) || !in.takeReal(40, ratio) || !in.takeReal(50, start) ||
          !in.takeReal(51, end) || !in.takeInt(73, ccw))
        return nullptr;
      const AcGeVector2d major(b.x, b.y);
      // The ratio has to be positive before angleToParameter divides by it, and a major axis
      // without length would give no direction for the minor one.
      if (!(major.length() > 0.0) || !(ratio > 0.0)) return nullptr;
      // The direction of the arc is kept in the side on which the minor axis lies: it is reversed
      // for a clockwise edge. Only its direction counts here, since the radii are passed
      // separately: a major axis of (4, 0) with ratio 0.5 gives radii 4 and 2.
      const AcGeVector2d minor = ccw != 0 ? major.perpVector() : -major.perpVector();
      return new AcGeEllipArc2d(a, major, minor, major.length(), major.length() * ratio,
                                angleToParameter(toRadians(start), ratio), angleToParameter(toRadians(end), ratio));
    }
    case AcDbHatch::kSpline: {
      Adesk::Int32 degree = 0, rational = 0, periodic = 0, knots = 0, controls = 0, fits = 0;
      // The rational and periodic flags are taken to keep the cursor in step, but nothing below
      // depends on them: weights are recognised by their own 42 items.
      if (!in.takeInt(94, degree) || !in.takeInt(73, rational) || !in.takeInt(74, periodic) ||
          !in.takeCount(95, knots) || !in.takeCount(96, controls))
        return nullptr;
      double value = 0.0;
      std::vector<double> knotValues, weights;
      for (Adesk::Int32 i = 0; i < knots; ++i) {
        if (!in.takeReal(40, value)) return nullptr;
        knotValues.push_back(value);
      }
      AcGePoint2dArray controlPoints, fitPoints;
      for (Adesk::Int32 i = 0; i < controls; ++i) {
        if (!in.takePoint(10, a)) return nullptr;
        controlPoints.append(a);
        // Set back to 1 for each control point, so that a point without a 42 does not inherit the
        // weight of the one before. This also keeps weights as long as controlPoints.
        value = 1.0;
        if (in.peekCode() == 42 && !in.takeReal(42, value)) return nullptr;
        weights.push_back(value);
      }
      // Fit data (97, 11..., 12, 13; from R2010 the 97 is there with no fit points too)
      // against the 97 that starts the boundary objects: fit data goes on with fit points,
      // tangents, the next edge or a second 97.
      const std::size_t at = in.position();
      const int after = in.codeAt(at + 1);
      // Decided by the code after the 97. In 97, 97, 330 the first is the fit point count and the
      // second starts the boundary objects. In 97, 330 the only 97 belongs to the boundary objects
      // and is left for dxfInFields.
      if (in.peekCode() == 97 && (after == 11 || after == 12 || after == 13 || after == 97 || after == 72)) {
        if (!in.takeCount(97, fits)) return nullptr;
        for (Adesk::Int32 i = 0; i < fits; ++i) {
          if (!in.takePoint(11, a)) return nullptr;
          fitPoints.append(a);
        }
      }
      // The end tangents, which a writer may give without fit points.
      AcGePoint2d startTangent, endTangent;
      // A tangent that is not given stays (0, 0), which makes fitPointCurve estimate it.
      if (in.peekCode() == 12 && !in.takePoint(12, startTangent)) return nullptr;
      if (in.peekCode() == 13 && !in.takePoint(13, endTangent)) return nullptr;
      // The host keeps spline edges as the polyline through points of the curve: those of a
      // curved spline evaluated from its control points, or of the curve through its fit
      // points where it has none, else its fit points, else its control points (exact for the
      // degree-1 splines the host writes).
      AcGePoint2dArray curve;
      // When splinePoints refuses the data nothing has been added to curve, and the edge falls
      // back to the points as given instead of failing the whole hatch.
      if (degree > 1 && splinePoints(degree, knotValues, controlPoints, weights, curve))
        return new AcGeNurbCurve2d(curve);
      if (degree > 1 && controlPoints.isEmpty() && fitPointCurve(fitPoints, startTangent, endTangent, curve))
        return new AcGeNurbCurve2d(curve);
      return new AcGeNurbCurve2d(fitPoints.isEmpty() ? controlPoints : fitPoints);
    }
    default:
      return nullptr;
  }
}

// The counterpart of readDxfEdge: the items must come in the order in which that function takes
// them, after the 72 that its caller takes. The type must match the class of the edge, as in
// writeEdge.
void writeDxfEdge(AcDbDxfFiler* filer, const AcGeCurve2d* edge, int type) {
  const auto code = [](int value) { return static_cast<AcDb::DxfCode>(value); };
  filer->writeInt16(code(72), static_cast<Adesk::Int16>(type));
  switch (type) {
    case AcDbHatch::kLine: {
      const auto* line = static_cast<const AcGeLineSeg2d*>(edge);
      filer->writePoint2d(code(10), line->startPoint());
      filer->writePoint2d(code(11), line->endPoint());
      break;
    }
    case AcDbHatch::kCirArc: {
      const auto* arc = static_cast<const AcGeCircArc2d*>(edge);
      const AcGeVector2d ref = arc->refVec();
      // DXF has no place for the reference vector, so its angle is folded into both arc angles.
      // With reference (0, 1) and angles 0 to 90 degrees, a counter-clockwise arc is written as 90
      // to 180, a clockwise one as -90 to 0, because its angles run the other way.
      const double offset = (ref.x == 1.0 && ref.y == 0.0) ? 0.0 : std::atan2(ref.y, ref.x);
      // Counter-clockwise: angles from the X axis. Clockwise: angles measured clockwise.
      const double sign = arc->isClockWise() ? -1.0 : 1.0;
      filer->writePoint2d(code(10), arc->center());
      filer->writeDouble(code(40), arc->radius());
      filer->writeDouble(code(50), toDegrees(arc->startAng() + sign * offset));
      filer->writeDouble(code(51), toDegrees(arc->endAng() + sign * offset));
      filer->writeInt16(code(73), arc->isClockWise() ? 0 : 1);
      break;
    }
    case AcDbHatch::kEllArc: {
      const auto* ellipse = static_cast<const AcGeEllipArc2d*>(edge);
      const AcGeVector2d major = ellipse->majorAxis();
      filer->writePoint2d(code(10), ellipse->center());
      filer->writePoint2d(code(11), AcGePoint2d(major.x, major.y));
      // DXF gives the minor axis only as a fraction of the major one. The same ratio turns the
      // parameters into angles, so that readDxfEdge can undo the conversion with the value it
      // reads.
      const double ratio = ellipse->minorRadius() / ellipse->majorRadius();
      filer->writeDouble(code(40), ratio);
      filer->writeDouble(code(50), toDegrees(parameterToAngle(ellipse->startAng(), ratio)));
      filer->writeDouble(code(51), toDegrees(parameterToAngle(ellipse->endAng(), ratio)));
      filer->writeInt16(code(73), ellipse->isClockWise() ? 0 : 1);
      break;
    }
    default: {
      // The polyline through the fit points is the degree-1 spline on them.
      const auto* spline = static_cast<const AcGeNurbCurve2d*>(edge);
      const int n = spline->numFitPoints();
      filer->writeInt32(code(94), 1);
      filer->writeInt16(code(73), 0);
      filer->writeInt16(code(74), 0);
      // Degree 1 needs n + 2 knots, made by repeating the first and the last: three points give 0
      // 0 1 2 2. An edge without points gets zero counts and no knots.
      filer->writeInt32(code(95), n > 0 ? n + 2 : 0);
      filer->writeInt32(code(96), n);
      if (n > 0) {
        filer->writeDouble(code(40), 0.0);
        for (int i = 0; i < n; ++i) filer->writeDouble(code(40), static_cast<double>(i));
        filer->writeDouble(code(40), static_cast<double>(n - 1));
      }
      // The points go out as control points and no fit count follows them. On reading, degree 1
      // skips the curve evaluation, so the same points come back as the edge.
      for (int i = 0; i < n; ++i) {
        AcGePoint2d point;
        spline->getFitPointAt(i, point);
        filer->writePoint2d(code(10), point);
      }
      break;
    }
  }
}

}  // namespace

// The order of the fields is the format: dwgInFields reads them back by position, so a field added
// or moved here must change there as well.
Acad::ErrorStatus AcDbHatch::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writeVector3d(m_normal);
  filer->writeDouble(m_elevation);
  filer->writeBool(m_associative);
  filer->writeInt16(static_cast<Adesk::Int16>(m_patternType));
  filer->writeString(m_patternName.c_str());
  filer->writeDouble(m_patternScale);
  filer->writeDouble(m_patternAngle);
  filer->writeInt16(static_cast<Adesk::Int16>(m_hatchStyle));
  filer->writeInt32(static_cast<Adesk::Int32>(m_loops.size()));
  for (const Loop& loop : m_loops) {
    // The type is written before the contents because the reader asks isPolyline() to learn
    // whether vertices or edges follow.
    filer->writeInt32(loop.type);
    filer->writeInt32(loop.ids.length());
    for (const AcDbObjectId& id : loop.ids) filer->writeSoftPointerId(id);
    if (loop.isPolyline()) {
      filer->writeInt32(static_cast<Adesk::Int32>(loop.vertices.size()));
      for (std::size_t i = 0; i < loop.vertices.size(); ++i) {
        filer->writePoint2d(loop.vertices[i]);
        // The list of bulges may be shorter than the vertices; the missing ones are written as 0,
        // a straight segment, so that each vertex has its pair in the record.
        filer->writeDouble(i < loop.bulges.size() ? loop.bulges[i] : 0.0);
      }
    } else {
      filer->writeInt32(static_cast<Adesk::Int32>(loop.edges.size()));
      // Edges and edge types are parallel lists, read here without a bounds check, so they must be
      // kept equally long.
      for (std::size_t i = 0; i < loop.edges.size(); ++i) writeEdge(filer, loop.edges[i], loop.edgeTypes[i]);
    }
  }
  return filer->filerStatus();
}

// Everything is read into locals and checked first, and the members below are assigned only after
// the last possible failure. A damaged record thus leaves the hatch's own loops and settings as
// they were, though the base class has read its part by then.
Acad::ErrorStatus AcDbHatch::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer); es != Acad::eOk) return es;
  AcGeVector3d normal;
  double elevation = 0.0, scale = 0.0, angle = 0.0;
  bool associative = false;
  Adesk::Int16 patternType = 0, style = 0;
  char* name = nullptr;
  filer->readVector3d(&normal);
  filer->readDouble(&elevation);
  filer->readBool(&associative);
  filer->readInt16(&patternType);
  filer->readString(&name);
  // The name is copied before the filer's buffer is freed. A null name becomes empty and is
  // refused with the other checks below.
  const std::string patternName = name != nullptr ? name : "";
  acad_free(name);
  filer->readDouble(&scale);
  filer->readDouble(&angle);
  filer->readInt16(&style);
  Adesk::Int32 loopCount = 0;
  if (!readDwgCount(filer, loopCount, 3)) return filer->filerStatus();
  // The ranges are checked before the numbers are cast to their enums at the end. The negated test
  // of the scale also refuses NaN.
  if (!usableNormal(normal) || patternType < kUserDefined || patternType > kCustomDefined || style < kNormal ||
      style > kIgnore || patternName.empty() || !(scale > 0.0))
    return badDwgRecord(filer);

  std::vector<Loop> loops;
  EdgeList owned;  // every edge read, until the hatch takes them
  for (Adesk::Int32 n = 0; n < loopCount && filer->filerStatus() == Acad::eOk; ++n) {
    Loop loop;
    Adesk::Int32 count = 0;
    filer->readInt32(&loop.type);
    if (!readDwgCount(filer, count, 1)) break;
    for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
      AcDbSoftPointerId id;
      filer->readSoftPointerId(&id);
      loop.ids.append(id);
    }
    if (loop.isPolyline()) {
      if (!readDwgCount(filer, count, 2)) break;
      for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        AcGePoint2d point;
        double bulge = 0.0;
        filer->readPoint2d(&point);
        filer->readDouble(&bulge);
        loop.vertices.push_back(point);
        loop.bulges.push_back(bulge);
      }
    } else {
      if (!readDwgCount(filer, count, 2)) break;
      for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        int type = 0;
        AcGeCurve2d* edge = readEdge(filer, type);
        // This leaves only the edge loop. The unfinished loop is still added to the list, but the
        // filer status set by readEdge ends the outer loop and the check after it returns before
        // anything is kept.
        if (edge == nullptr) break;
        owned.edges.push_back(edge);
        loop.edges.push_back(edge);
        loop.edgeTypes.push_back(type);
      }
    }
    loops.push_back(std::move(loop));
  }
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();

  // The old edges are freed before their loops are replaced. The list of owned edges must then be
  // cleared before returning, or its destructor would delete the edges that m_loops now holds.
  for (Loop& loop : m_loops) freeLoop(loop);
  owned.edges.clear();
  m_loops = std::move(loops);
  m_normal = normal;
  m_elevation = elevation;
  m_associative = associative;
  m_patternType = static_cast<HatchPatternType>(patternType);
  m_patternName = patternName;
  m_patternScale = scale;
  m_patternAngle = angle;
  m_hatchStyle = static_cast<HatchStyle>(style);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer); es != Acad::eOk) return es;
  const auto code = [](int value) { return static_cast<AcDb::DxfCode>(value); };
  const bool solid = isSolidFill();
  filer->writeString(AcDb::kDxfSubclass, "AcDbHatch");
  // DXF keeps the elevation as the z of a point whose x and y are zero; dxfInFields takes it from
  // the 10 that comes before the loops.
  filer->writePoint3d(code(10), AcGePoint3d(0.0, 0.0, m_elevation));
  filer->writeVector3d(code(210), m_normal);
  filer->writeString(code(2), m_patternName.c_str());
  filer->writeInt16(code(70), solid ? 1 : 0);
  filer->writeInt16(code(71), m_associative ? 1 : 0);
  filer->writeInt32(code(91), static_cast<Adesk::Int32>(m_loops.size()));
  for (const Loop& loop : m_loops) {
    filer->writeInt32(code(92), loop.type);
    if (loop.isPolyline()) {
      bool bulges = false;
      // One bulge other than zero makes the loop write a 42 for each vertex; otherwise none is
      // written, and the reader takes the missing ones as 0.
      for (double bulge : loop.bulges) bulges = bulges || bulge != 0.0;
      filer->writeInt16(code(72), bulges ? 1 : 0);
      filer->writeInt16(code(73), 1);
      filer->writeInt32(code(93), static_cast<Adesk::Int32>(loop.vertices.size()));
      for (std::size_t i = 0; i < loop.vertices.size(); ++i) {
        filer->writePoint2d(code(10), loop.vertices[i]);
        if (bulges) filer->writeDouble(code(42), i < loop.bulges.size() ? loop.bulges[i] : 0.0);
      }
    } else {
      filer->writeInt32(code(93), static_cast<Adesk::Int32>(loop.edges.size()));
      for (std::size_t i = 0; i < loop.edges.size(); ++i) writeDxfEdge(filer, loop.edges[i], loop.edgeTypes[i]);
    }
    // Written with a count of 0 too. After a spline edge it is followed by 330, 92 or 75, none of
    // which readDxfEdge takes for fit data, so it is read as the boundary object count.
    filer->writeInt32(code(97), loop.ids.length());
    for (const AcDbObjectId& id : loop.ids) filer->writeSoftPointerId(code(330), id);
  }
  filer->writeInt16(code(75), static_cast<Adesk::Int16>(m_hatchStyle));
  filer->writeInt16(code(76), static_cast<Adesk::Int16>(m_patternType));
  // A solid fill has no use for these groups; on reading, the defaults of angle 0, scale 1 and
  // single lines stand in for them.
  if (!solid) {
    filer->writeDouble(code(52), toDegrees(m_patternAngle));
    filer->writeDouble(code(41), m_patternScale);
    filer->writeInt16(code(77), m_patternDouble);
    filer->writeInt16(code(78), 0);
  }
  filer->writeInt32(code(98), 0);
  return filer->filerStatus();
}

// Works in two passes: all items are copied out of the filer, then parsed through a cursor. Codes
// such as 10, 72, 73 and 97 mean different things depending on where they stand, and telling them
// apart needs a look ahead. As in dwgInFields, members are assigned only once nothing can fail any
// more.
Acad::ErrorStatus AcDbHatch::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbHatch"); es != Acad::eOk) return es;
  std::vector<Item> items;
  const bool custom = isCustomObject(this);
  {
    resbuf rb;
    Acad::ErrorStatus es = Acad::eOk;
    while (nextItem(filer, rb, es)) {
      if (items.size() >= static_cast<std::size_t>(kMaxCount) || (custom && !fitsItsGroup(rb)))
        return badDxfRecord(filer, rb.restype);
      Item item;
      item.value = rb;
      // The link belongs to the filer's list and would not be valid in the copy.
      item.value.rbnext = nullptr;
      // Texts are kept in the item; binary values are of no use here.
      if (takeText(rb, item.text) || hostItemKindIs(rb, HostResbufKind::kBinary))
        std::memset(&item.value.resval, 0, sizeof item.value.resval);
      // A short text lies inside its string object, so its address can change whenever the list
      // grows. That is why the text pointers are set in a separate loop afterwards.
      items.push_back(std::move(item));
    }
    if (es != Acad::eOk) return es;
  }
  // Texts point into their own item once the list no longer moves.
  for (Item& item : items)
    if (hostItemKindIs(item.value, HostResbufKind::kText)) item.value.resval.rstring = item.text.data();

  ItemCursor in(items);
  AcGePoint3d elevationPoint;
  // These starting values stand for groups that the record leaves out. The pattern name has no
  // such default: it starts empty and is refused if it stays so.
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  std::string patternName;
  Adesk::Int32 associative = 0, style = kNormal, patternType = kPreDefined;
  double angle = 0.0, scale = 1.0;
  Adesk::Int32 patternDouble = 0;
  std::vector<Loop> loops;
  EdgeList owned;
  // Once set, a further 91 is skipped like an unknown group, and a 10 no longer changes the
  // elevation.
  bool loopsRead = false;
  while (!in.atEnd()) {
    const int code = in.peekCode();
    bool ok = true;
    if (code == 91 && !loopsRead) {
      Adesk::Int32 loopCount = 0;
      ok = in.takeCount(91, loopCount);
      for (Adesk::Int32 n = 0; ok && n < loopCount; ++n) {
        Loop loop;
        Adesk::Int32 count = 0;
        ok = in.takeInt(92, loop.type);
        if (ok && loop.isPolyline()) {
          Adesk::Int32 hasBulges = 0, closed = 0;
          // The closed flag is taken only to keep the cursor in step; its value is not kept.
          ok = in.takeInt(72, hasBulges) && in.takeInt(73, closed) && in.takeCount(93, count);
          for (Adesk::Int32 i = 0; ok && i < count; ++i) {
            AcGePoint2d point;
            double bulge = 0.0;
            // The presence of a 42 decides whether a vertex has a bulge, not the flag read above.
            ok = in.takePoint(10, point) && (in.peekCode() != 42 || in.takeReal(42, bulge));
            loop.vertices.push_back(point);
            loop.bulges.push_back(bulge);
          }
        } else if (ok) {
          ok = in.takeCount(93, count);
          for (Adesk::Int32 i = 0; ok && i < count; ++i) {
            Adesk::Int32 type = 0;
            AcGeCurve2d* edge = in.takeInt(72, type) && validType(type) ? readDxfEdge(in, type) : nullptr;
            ok = edge != nullptr;
            if (!ok) break;
            // The edge is entered here as soon as it is read, so that a failure later in the
            // record still frees it.
            owned.edges.push_back(edge);
            loop.edges.push_back(edge);
            loop.edgeTypes.push_back(type);
          }
        }
        if (ok && in.peekCode() == 97) {
          ok = in.takeCount(97, count);
          for (Adesk::Int32 i = 0; ok && i < count; ++i) {
            const resbuf* item = in.take(330);
            AcDbObjectId id;
            ok = item != nullptr && takeId(*item, id);
            loop.ids.append(id);
          }
        }
        loops.push_back(std::move(loop));
      }
      loopsRead = true;
      // A fault anywhere within the loops is reported under 92. The edges read so far are deleted
      // by the owned list on return.
      if (!ok) return badDxfRecord(filer, 92);
      continue;
    }
    // The code was just peeked, so the item is there and the pointer is not null. Taking it before
    // the switch means that unknown groups are passed over too and the loop moves on with each
    // round.
    const resbuf& item = *in.take(code);
    switch (code) {
      case 10: ok = loopsRead || takePoint(item, elevationPoint); break;  // seed points follow the loops
      case 210: ok = takeVector(item, normal) && usableNormal(normal); break;
      case 2: ok = takeText(item, patternName); break;
      case 71: ok = takeInt(item, associative); break;
      case 75: ok = takeInt(item, style) && style >= kNormal && style <= kIgnore; break;
      case 76: ok = takeInt(item, patternType) && patternType >= kUserDefined && patternType <= kCustomDefined; break;
      case 52: ok = takeReal(item, angle); break;
      case 41: ok = takeReal(item, scale) && scale > 0.0; break;
      case 77: ok = takeInt(item, patternDouble); break;
      default: break;  // 70, 78 and pattern lines, 47, 98, gradient groups
    }
    if (!ok) return badDxfRecord(filer, code);
  }
  if (patternName.empty()) return badDxfRecord(filer, 2);

  // From here on nothing returns an error. The owned list is cleared for the same reason as in
  // dwgInFields: the edges now belong to m_loops.
  for (Loop& loop : m_loops) freeLoop(loop);
  owned.edges.clear();
  m_loops = std::move(loops);
  m_normal = normal;
  m_elevation = elevationPoint.z;
  m_associative = associative != 0;
  m_patternType = static_cast<HatchPatternType>(patternType);
  m_patternName = patternName;
  m_patternScale = scale;
  // DXF angles are in degrees and the member is in radians; dxfOutFields converts the other way.
  m_patternAngle = toRadians(angle);
  m_hatchStyle = static_cast<HatchStyle>(style);
  m_patternDouble = custom ? static_cast<Adesk::Int16>(patternDouble) : 0;
  return Acad::eOk;
}
