// Records of the spline.
//   DWG: Int16 degree, Bool rational, Bool closed, Bool periodic, Int32 control point count
//        and a Point3d each, Int32 knot count and a Double each, Int32 weight count and a
//        Double each, Double control point tolerance, Double knot tolerance, Int32 fit point
//        count and a Point3d each, Double fit tolerance, Vector3d start and end tangent.
//   DXF: SPLINE (HostDxfCommon.h).
#include <algorithm>
#include <cmath>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbSpline.h"
#include "HostDxfCommon.h"

using namespace host::filing;

namespace {
// Bits of DXF group 70, combined by dxfOutFields and tested one by one in dxfInFields.
constexpr int kClosed = 1;
constexpr int kPeriodic = 2;
constexpr int kRational = 4;
// Largest degree accepted from a record: 64 passes, 65 is refused.
constexpr int kMaxDegree = 64;

// What evaluation relies on: the knots and weights that the control points need.
bool consistent(int degree, bool rational, const AcGePoint3dArray& points, const AcGeDoubleArray& knots,
                const AcGeDoubleArray& weights, const AcGePoint3dArray& fitPoints) {
  if (degree < 1 || degree > kMaxDegree) return false;
  // Without control points the record is either the fit form or an empty spline. Knots or weights
  // would then belong to nothing, and a single fit point gives no curve, matching the minimum of
  // two in setFitData.
  if (points.isEmpty()) return knots.isEmpty() && weights.isEmpty() && fitPoints.length() != 1;
  if (points.length() < degree + 1 || knots.length() != points.length() + degree + 1) return false;
  // Written as a negation so that a NaN knot fails as well, since comparisons with NaN are false.
  for (int i = 1; i < knots.length(); ++i)
    if (!(knots[i] >= knots[i - 1])) return false;
  // Stray weights on a non-rational spline are refused, so a reader that tolerates them has to
  // clear them first.
  if (!rational) return weights.isEmpty();
  return weights.length() == points.length() &&
         std::all_of(weights.begin(), weights.end(), [](double w) { return w > 0.0; });
}

// Reads a count and then that many values through the given filer method, so one function serves
// points and numbers alike. The list is usable only when it returns true.
template <typename T>
bool readList(AcDbDwgFiler* filer, AcArray<T>& list, Acad::ErrorStatus (AcDbDwgFiler::*read)(T*)) {
  Adesk::Int32 count = 0;
  if (!readDwgCount(filer, count, 1)) return false;
  // Checking the status on each pass ends the loop at the first failed read instead of running on
  // to the stored count.
  for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
    T value{};
    (filer->*read)(&value);
    list.append(value);
  }
  return filer->filerStatus() == Acad::eOk;
}
}  // namespace

// The format has no field names, so this order is the format: any change here needs the same
// change in dwgInFields. Each list is preceded by its count, and an empty list is written as a
// count of 0.
Acad::ErrorStatus AcDbSpline::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writeInt16(static_cast<Adesk::Int16>(m_degree));
  filer->writeBool(m_rational);
  filer->writeBool(m_closed);
  filer->writeBool(m_periodic);
  filer->writeInt32(m_controlPoints.length());
  for (const AcGePoint3d& point : m_controlPoints) filer->writePoint3d(point);
  filer->writeInt32(m_knots.length());
  for (double knot : m_knots) filer->writeDouble(knot);
  filer->writeInt32(m_weights.length());
  for (double weight : m_weights) filer->writeDouble(weight);
  filer->writeDouble(m_controlPtTol);
  filer->writeDouble(m_knotTol);
  filer->writeInt32(m_fitPoints.length());
  for (const AcGePoint3d& point : m_fitPoints) filer->writePoint3d(point);
  filer->writeDouble(m_fitTolerance);
  filer->writeVector3d(m_startTangent);
  filer->writeVector3d(m_endTangent);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbSpline::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer); es != Acad::eOk) return es;
  // Read at the 16-bit width that dwgOutFields writes, then widened when stored in m_degree.
  Adesk::Int16 degree = 0;
  bool rational = false, closed = false, periodic = false;
  AcGePoint3dArray controlPoints, fitPoints;
  AcGeDoubleArray knots, weights;
  double controlPtTol = 0.0, knotTol = 0.0, fitTolerance = 0.0;
  AcGeVector3d startTangent, endTangent;
  filer->readInt16(&degree);
  filer->readBool(&rational);
  filer->readBool(&closed);
  filer->readBool(&periodic);
  // The || operators run the reads from left to right, which must stay the record's order: control
  // points, knots, weights. The first failure skips the rest.
  if (!readList(filer, controlPoints, &AcDbDwgFiler::readPoint3d) || !readList(filer, knots, &AcDbDwgFiler::readDouble) ||
      !readList(filer, weights, &AcDbDwgFiler::readDouble))
    return filer->filerStatus();
  filer->readDouble(&controlPtTol);
  filer->readDouble(&knotTol);
  if (!readList(filer, fitPoints, &AcDbDwgFiler::readPoint3d)) return filer->filerStatus();
  filer->readDouble(&fitTolerance);
  filer->readVector3d(&startTangent);
  filer->readVector3d(&endTangent);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  // The lists were read independently, so only here is it known whether their lengths fit each
  // other. Four control points of degree 3 with 7 knots fail, because 8 are needed.
  if (!consistent(degree, rational, controlPoints, knots, weights, fitPoints) || fitTolerance < 0.0)
    return badDwgRecord(filer);
  // The spline's own members change only from here on, so an earlier return leaves them as they
  // were.
  m_degree = degree;
  m_rational = rational;
  m_closed = closed;
  m_periodic = periodic;
  m_controlPoints = controlPoints;
  m_knots = knots;
  m_weights = weights;
  m_controlPtTol = controlPtTol;
  m_knotTol = knotTol;
  m_fitPoints = fitPoints;
  m_fitTolerance = fitTolerance;
  m_startTangent = startTangent;
  m_endTangent = endTangent;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbCurve::dxfOutFields(filer); es != Acad::eOk) return es;
  const auto code = [](int value) { return static_cast<AcDb::DxfCode>(value); };
  filer->writeString(AcDb::kDxfSubclass, "AcDbSpline");
  // A closed rational spline gives 1 | 4 = 5.
  const int flags = (m_closed ? kClosed : 0) | (m_periodic ? kPeriodic : 0) | (m_rational ? kRational : 0);
  filer->writeInt16(code(70), static_cast<Adesk::Int16>(flags));
  filer->writeInt16(code(71), static_cast<Adesk::Int16>(m_degree));
  // The counts go out ahead of the lists, while dxfInFields takes the lengths from the groups it
  // collects.
  filer->writeInt16(code(72), static_cast<Adesk::Int16>(m_knots.length()));
  filer->writeInt16(code(73), static_cast<Adesk::Int16>(m_controlPoints.length()));
  filer->writeInt16(code(74), static_cast<Adesk::Int16>(m_fitPoints.length()));
  filer->writeDouble(code(42), m_knotTol);
  filer->writeDouble(code(43), m_controlPtTol);
  filer->writeDouble(code(44), m_fitTolerance);
  // A zero tangent means none was given and is left out; the reader then keeps its zero start
  // value.
  if (m_startTangent != AcGeVector3d::kIdentity) filer->writeVector3d(code(12), m_startTangent);
  if (m_endTangent != AcGeVector3d::kIdentity) filer->writeVector3d(code(13), m_endTangent);
  // Each value is a group of its own under a shared code, so the order of writing is the only
  // thing that gives a knot its index. The weights and points below work the same way.
  for (double knot : m_knots) filer->writeDouble(code(40), knot);
  for (double weight : m_weights) filer->writeDouble(code(41), weight);
  for (const AcGePoint3d& point : m_controlPoints) filer->writePoint3d(code(10), point);
  for (const AcGePoint3d& point : m_fitPoints) filer->writePoint3d(code(11), point);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbSpline::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbSpline"); es != Acad::eOk) return es;
  // A record without group 71 is read as a cubic.
  Adesk::Int32 flags = 0, degree = 3;
  AcGePoint3dArray controlPoints, fitPoints;
  AcGeDoubleArray knots, weights;
  double controlPtTol = 0.0, knotTol = 0.0, fitTolerance = 0.0, value = 0.0;
  AcGeVector3d startTangent, endTangent;
  AcGePoint3d point;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  // Each list is bounded; the counts 72-74 are checked against the lists themselves.
  const auto room = [](int length) { return length < kMaxCount; };
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 70: ok = takeInt(item, flags); break;
      case 71: ok = takeInt(item, degree); break;
      case 42: ok = takeReal(item, knotTol); break;
      case 43: ok = takeReal(item, controlPtTol); break;
      case 44: ok = takeReal(item, fitTolerance); break;
      case 12: ok = takeVector(item, startTangent); break;
      case 13: ok = takeVector(item, endTangent); break;
      // The && chain sets the order: convert the value, check that the list has room, then append.
      // append returns the new index, so the >= 0 test only turns it into a bool. A false result
      // at any step fails the record under this group code.
      case 40: ok = takeReal(item, value) && room(knots.length()) && knots.append(value) >= 0; break;
      case 41: ok = takeReal(item, value) && room(weights.length()) && weights.append(value) >= 0; break;
      case 10: ok = takePoint(item, point) && room(controlPoints.length()) && controlPoints.append(point) >= 0; break;
      case 11: ok = takePoint(item, point) && room(fitPoints.length()) && fitPoints.append(point) >= 0; break;
      default: break;  // 210 normal, 72-74 counts
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  // The flag bit alone decides, not the presence of weights. Leftover weights must be gone before
  // consistent() runs, or it would refuse the record.
  const bool rational = (flags & kRational) != 0;
  // Other programs write weights of 1 for splines that are not rational.
  if (!rational) weights.setLogicalLength(0);
  // Run after the loop because groups may arrive in any order. A mismatch concerns several lists
  // at once and is reported under the degree's group, 71.
  if (!consistent(degree, rational, controlPoints, knots, weights, fitPoints) || fitTolerance < 0.0)
    return badDxfRecord(filer, 71);
  m_degree = degree;
  m_rational = rational;
  m_closed = (flags & kClosed) != 0;
  m_periodic = (flags & kPeriodic) != 0;
  m_controlPoints = controlPoints;
  m_knots = knots;
  m_weights = weights;
  m_controlPtTol = controlPtTol;
  m_knotTol = knotTol;
  m_fitPoints = fitPoints;
  m_fitTolerance = fitTolerance;
  m_startTangent = startTangent;
  m_endTangent = endTangent;
  return Acad::eOk;
}
