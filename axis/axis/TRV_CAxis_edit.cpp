// The grid axis as a curve: the straight segment from start to end, parameter 0 at the start
// and 1 at the end. Its snaps, grips, stretch, transformation, offset, split, explode and
// listing; distance queries and extending are not offered.
#include <cmath>
#include <utility>

#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcDbUcs.h"
#include "AcGeLine3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGePlane.h"
#include "AcGiTextStyle.h"
#include "AcUt.h"
#include "TRV_CAxis.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_setupaccess.h"

namespace {

// Statuses the host's commands expect of a curve that offers no distances and cannot extend.
constexpr auto kNotImplemented = Acad::eNotImplementedYet;
// Both intersectWith overloads return this for a null entity, before any line is built.
constexpr auto kNullEntity = static_cast<Acad::ErrorStatus>(20);

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

// ---- curve queries ----

Adesk::Boolean TRV_CAxis::isPlanar() const {
  assertReadEnabled();
  return Adesk::kTrue;
}

Acad::ErrorStatus TRV_CAxis::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  assertReadEnabled();
  plane.set(m_StartPoint, m_Normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Adesk::Boolean TRV_CAxis::isClosed() const {
  assertReadEnabled();
  return Adesk::kFalse;
}

Adesk::Boolean TRV_CAxis::isPeriodic() const {
  assertReadEnabled();
  return Adesk::kFalse;
}

Acad::ErrorStatus TRV_CAxis::getStartParam(double& param) const {
  assertReadEnabled();
  param = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CAxis::getEndParam(double& param) const {
  assertReadEnabled();
  param = 1.0;
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CAxis::getStartPoint(AcGePoint3d& point) const {
  assertReadEnabled();
  point = m_StartPoint;
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CAxis::getEndPoint(AcGePoint3d& point) const {
  assertReadEnabled();
  point = m_EndPoint;
  return Acad::eOk;
}

// The parameter is a fraction of the axis length: on an axis from (0,0,0) to (10,0,0), 0.25 gives
// (2.5,0,0). It is not checked here against the range 0 to 1.
Acad::ErrorStatus TRV_CAxis::getPointAtParam(double param, AcGePoint3d& point) const {
  assertReadEnabled();
  point = AcGeLineSeg3d(m_StartPoint, m_EndPoint).evalPoint(param);
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CAxis::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  assertReadEnabled();
  param = AcGeLineSeg3d(m_StartPoint, m_EndPoint).paramOf(point);
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CAxis::getDistAtParam(double, double&) const {
  assertReadEnabled();
  return kNotImplemented;
}

Acad::ErrorStatus TRV_CAxis::getParamAtDist(double, double&) const {
  assertReadEnabled();
  return kNotImplemented;
}

Acad::ErrorStatus TRV_CAxis::getDistAtPoint(const AcGePoint3d&, double&) const {
  assertReadEnabled();
  return kNotImplemented;
}

Acad::ErrorStatus TRV_CAxis::getPointAtDist(double, AcGePoint3d&) const {
  assertReadEnabled();
  return kNotImplemented;
}

// A point on the axis is start + t * (end - start), so the derivative is the same everywhere and
// the given point is not needed. It is not a unit vector: its length is the length of the axis.
Acad::ErrorStatus TRV_CAxis::getFirstDeriv(const AcGePoint3d&, AcGeVector3d& firstDeriv) const {
  assertReadEnabled();
  firstDeriv = m_EndPoint - m_StartPoint;
  return Acad::eOk;
}

// The flag that asks for the curve to be extended is ignored. The answer stays on the segment, so
// a point beyond an end gives that end.
Acad::ErrorStatus TRV_CAxis::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                               Adesk::Boolean) const {
  assertReadEnabled();
  pointOnCurve = AcGeLineSeg3d(m_StartPoint, m_EndPoint).closestPointTo(givenPoint);
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CAxis::getClosestPointTo(const AcGePoint3d& givenPoint, const AcGeVector3d& direction,
                                               AcGePoint3d& pointOnCurve, Adesk::Boolean) const {
  assertReadEnabled();
  pointOnCurve = AcGeLineSeg3d(m_StartPoint, m_EndPoint).projClosestPointTo(givenPoint, direction);
  return Acad::eOk;
}

// The two overloads refuse with different statuses: this one with eInvalidInput, the one that
// takes a point with kNotImplemented.
Acad::ErrorStatus TRV_CAxis::extend(double) {
  assertWriteEnabled();
  return Acad::eInvalidInput;
}

Acad::ErrorStatus TRV_CAxis::extend(Adesk::Boolean, const AcGePoint3d&) {
  assertWriteEnabled();
  return kNotImplemented;
}

// ---- offset and split ----

Acad::ErrorStatus TRV_CAxis::getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const {
  assertReadEnabled();
  AcDbLine line(m_StartPoint, m_EndPoint);
  // The side a line offsets to depends on its normal, so the temporary line needs the axis's own
  // before it is asked.
  line.setNormal(m_Normal);
  AcDbVoidPtrArray lines;
  // The axis offsets to the side opposite a line's.
  const Acad::ErrorStatus es = line.getOffsetCurves(-offsetDist, lines);
  // The pieces are new entities that belong to this method. Each line is turned into an axis with
  // this one's properties, which passes to the caller through offsetCurves.
  for (int i = 0; i < lines.length(); ++i) {
    auto* piece = static_cast<AcDbEntity*>(lines[i]);
    if (const AcDbLine* offsetLine = AcDbLine::cast(piece)) {
      auto* axis = new TRV_CAxis(offsetLine->startPoint(), offsetLine->endPoint());
      copyProps(axis);
      offsetCurves.append(axis);
    }
    // Deleted whether or not it was a line; a piece of another kind gives no axis.
    delete piece;
  }
  // This is the line's own status, so a failed offset reaches the caller as such.
  return es;
}

Acad::ErrorStatus TRV_CAxis::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
  assertReadEnabled();
  const AcGeLineSeg3d segment(m_StartPoint, m_EndPoint);
  // Every parameter splits the whole segment: n parameters give up to 2n axes.
  for (int i = 0; i < params.length(); ++i) {
    AcGeCurve3d* first = nullptr;
    AcGeCurve3d* second = nullptr;
    // With parameters 0.25 and 0.5 on an axis of length 100, the results run 0 to 25, 25 to 100, 0
    // to 50 and 50 to 100.
    segment.getSplitCurves(params[i], first, second);
    // A parameter that does not give two halves ends the loop: later parameters are not tried, the
    // axes already appended stay, and the result is still eOk.
    if (first == nullptr || second == nullptr) {
      delete first;
      delete second;
      break;
    }
    for (AcGeCurve3d* piece : {first, second}) {
      if (const auto* line = dynamic_cast<const AcGeLineSeg3d*>(piece)) {
        auto* axis = new TRV_CAxis();
        copyProps(axis);
        axis->setStartPoint(line->startPoint());
        axis->setEndPoint(line->endPoint());
        curveSegments.append(axis);
      }
      // The geometry halves were allocated by the split and only their end points are used, so
      // they are freed here.
      delete piece;
    }
  }
  return Acad::eOk;
}

// Turns each point into its parameter and leaves the work to the overload above, so the order of
// the points is the order of the results.
Acad::ErrorStatus TRV_CAxis::getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curveSegments) const {
  assertReadEnabled();
  AcGeDoubleArray params;
  for (int i = 0; i < points.length(); ++i) {
    double param = 0.0;
    getParamAtPoint(points[i], param);
    params.append(param);
  }
  return getSplitCurves(params, curveSegments);
}

// ---- grips, stretch and snaps ----

Acad::ErrorStatus TRV_CAxis::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
  assertReadEnabled();
  // The order is a contract with moveGripPointsAt, which gets these positions back as indices: 0
  // is the start, 1 the end, 2 the midpoint.
  gripPoints.append(m_StartPoint);
  gripPoints.append(m_EndPoint);
  gripPoints.append(m_StartPoint + 0.5 * (m_EndPoint - m_StartPoint));
  return Acad::eOk;
}

// The midpoint is reported here too, but moveStretchPointsAt passes over its index.
Acad::ErrorStatus TRV_CAxis::getStretchPoints(AcGePoint3dArray& stretchPoints, AcDbIntArray& osnapModes,
                                              AcDbIntArray& geomIds) const {
  return getGripPoints(stretchPoints, osnapModes, geomIds);
}

// Drops the part of the offset along the normal, so a drag cannot lift an end out of the axis's
// plane. With normal (0,0,1), the offset (3,4,5) becomes (3,4,0).
AcGeVector3d TRV_CAxis::planarOffset(const AcGeVector3d& offset) const {
  AcGeVector3d x = trv_GetArbitraryXAxis(m_Normal);
  const AcGeVector3d y = m_Normal.crossProduct(x);
  return offset.dotProduct(x) * x + offset.dotProduct(y) * y;
}

Acad::ErrorStatus TRV_CAxis::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  assertWriteEnabled();
  const AcGeVector3d move = planarOffset(offset);
  for (int i = 0; i < indices.length(); ++i) {
    switch (indices[i]) {
      // An end may not be moved onto the other.
      case 0:
        if (!(m_StartPoint + move).isEqualTo(m_EndPoint)) m_StartPoint += move;
        break;
      case 1:
        if (!(m_EndPoint + move).isEqualTo(m_StartPoint)) m_EndPoint += move;
        break;
      case 2:
        // The midpoint moves the axis only when dragged alone.
        if (indices.length() == 1) {
          // Together with an end grip, this would add the same move to that end twice. Grips 0 and
          // 2 dragged by 5 therefore move the start by 5 and leave the end where it is.
          m_StartPoint += move;
          m_EndPoint += move;
        }
        break;
      default:
        break;
    }
  }
  return Acad::eOk;
}

// Keeps only the two ends and hands them to moveGripPointsAt. Without this filter a lone index 2
// would count as the midpoint dragged alone and shift the whole axis; as it is, nothing moves.
Acad::ErrorStatus TRV_CAxis::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  assertWriteEnabled();
  AcDbIntArray ends;
  for (int i = 0; i < indices.length(); ++i)
    if (indices[i] == 0 || indices[i] == 1) ends.append(indices[i]);
  return moveGripPointsAt(ends, offset);
}

Acad::ErrorStatus TRV_CAxis::getOsnapPoints(AcDb::OsnapMode mode, int, const AcGePoint3d& pickPoint,
                                            const AcGePoint3d& lastPoint, const AcGeMatrix3d&,
                                            AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
  assertReadEnabled();
  switch (mode) {
    case AcDb::kOsModeEnd:
      snapPoints.append(m_StartPoint);
      snapPoints.append(m_EndPoint);
      break;
    case AcDb::kOsModeMid:
      snapPoints.append(m_StartPoint + 0.5 * (m_EndPoint - m_StartPoint));
      break;
    case AcDb::kOsModePerp:
      // The foot is taken on the endless line, so it may lie beyond an end: for an axis from
      // (0,0,0) to (10,0,0) and the last point (15,5,0) it is (15,0,0). The nearest snap below
      // works on the segment and would give (10,0,0) for a pick there.
      snapPoints.append(AcGeLine3d(m_StartPoint, m_EndPoint).closestPointTo(lastPoint));
      break;
    case AcDb::kOsModeNear:
      snapPoints.append(AcGeLineSeg3d(m_StartPoint, m_EndPoint).closestPointTo(pickPoint));
      break;
    default:
      break;
  }
  return Acad::eOk;
}

// ---- intersections and transformation ----

Acad::ErrorStatus TRV_CAxis::intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                           int thisGsMarker, int otherGsMarker) const {
  assertReadEnabled();
  if (other == nullptr) return kNullEntity;
  // A temporary line stands in for the axis, with the same normal. Its status is not passed on, so
  // a caller learns from the points array whether anything was found.
  AcDbLine line(m_StartPoint, m_EndPoint);
  line.setNormal(m_Normal);
  line.intersectWith(other, type, points, thisGsMarker, otherGsMarker);
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CAxis::intersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& projPlane,
                                           AcGePoint3dArray& points, int thisGsMarker, int otherGsMarker) const {
  assertReadEnabled();
  if (other == nullptr) return kNullEntity;
  AcDbLine line(m_StartPoint, m_EndPoint);
  line.setNormal(m_Normal);
  line.intersectWith(other, type, projPlane, points, thisGsMarker, otherGsMarker);
  return Acad::eOk;
}

// Only the two points change. A scaling matrix lengthens the axis but leaves the text height
// m_dTHmm, which is a paper size, as it was.
Acad::ErrorStatus TRV_CAxis::transformBy(const AcGeMatrix3d& xform) {
  assertWriteEnabled();
  // The normal stays: the axis keeps its plane's orientation.
  m_StartPoint.transformBy(xform);
  m_EndPoint.transformBy(xform);
  return Acad::eOk;
}

// ---- explode ----

Acad::ErrorStatus TRV_CAxis::explode(AcDbVoidPtrArray& entitySet) const {
  assertReadEnabled();
  AcDbDatabase* db = database();
  // k turns paper millimetres into drawing units. With a drawing scale of 100 and a scale factor
  // of 1 it is 0.1, so a text height of 3.5 becomes 0.35.
  const double k = trv_getDwgScaleFromSetup(db) * trv_getScaleFacFromSetup(db) / 1000.0;
  const AcGeVector3d u = (m_EndPoint - m_StartPoint).normal();
  AcGiTextStyle style;
  // The style has to be set up first, because the symbol radius and the label box below are both
  // measured with it.
  labelStyle(k * m_dTHmm, style);
  const double r = symbolRadius(style, k);
  const AcGePoint2d labelBox = style.extents(m_PosNumber, Adesk::kFalse, -1, Adesk::kFalse);

  // The default frame lies in the axis's plane: x along the axis, y at a right angle to it. It is
  // handed to zeroDirectionFrame only when the 0-degree direction is on.
  AcGeVector3d xAxis = u, yAxis = m_Normal.crossProduct(u);
  int paper = 0;
  if (m_AngleZero != 0) paper = zeroDirectionFrame(companionViewportId(), xAxis, yAxis);

  auto* line = new AcDbLine(m_StartPoint, m_EndPoint);
  line->setPropertiesFrom(this);
  entitySet.append(line);

  // The centres lie one radius beyond the ends, so each circle touches its end. An axis from
  // (0,0,0) to (10,0,0) with r = 2 has them at (-2,0,0) and (12,0,0).
  AcGePoint3d startLabel = m_StartPoint - r * u, endLabel = m_EndPoint + r * u;
  // Copied before centreLabels is given the label points, so the circles keep these centres while
  // the texts use the points as they stand after that call.
  const AcGePoint3d centres[2] = {startLabel, endLabel};
  bool turned = m_ExplTurnText != 0;
  if (m_AngleZero != 0) {
    // The labels read along the frame's former y direction, and the m_ExplTurnText setting has no
    // effect in this case. From x = (1,0,0) and y = (0,1,0), x becomes (0,1,0), or (0,-1,0) when
    // paper is 1.
    std::swap(xAxis, yAxis);
    turned = false;
    if (paper == 1) xAxis = -xAxis;
  }
  const AcGeVector3d reading = centreLabels(turned, xAxis, yAxis, labelBox, startLabel, endLabel);
  // angleTo measures counterclockwise about the normal from the reading direction to the plane's X
  // axis, while the text needs the angle the other way round. A reading direction at 30 degrees
  // measures 330, and 360 - 330 gives 30.
  const double rotation = kTwoPi - reading.angleTo(trv_GetArbitraryXAxis(m_Normal), m_Normal);

  // Only circled labels are exploded; an axis without symbols gives its line alone.
  if (m_SymbolType != kSymbolCircle) return Acad::eOk;
  const AcGePoint3d labels[2] = {startLabel, endLabel};
  const int on[2] = {m_CaptionStart, m_CaptionEnd};
  for (int i = 0; i < 2; ++i) {
    if (on[i] == 0) continue;
    auto* circle = new AcDbCircle(centres[i], m_Normal, r);
    circle->setPropertiesFrom(this);
    // Has to follow setPropertiesFrom, which copies the axis's linetype and would overwrite this
    // one. The same holds for the text's linetype and colour below.
    circle->setLinetype(m_ContinuousLinetypeId);
    entitySet.append(circle);
    auto* text = new AcDbText(labels[i], m_PosNumber, m_TextStyleId, k * m_dTHmm, rotation);
    text->setAlignmentPoint(labels[i]);
    text->setNormal(m_Normal);
    text->setPropertiesFrom(this);
    text->setLinetype(m_ContinuousLinetypeId);
    text->setColorIndex(m_TextColorIndex);
    entitySet.append(text);
  }
  return Acad::eOk;
}

// ---- listing ----

void TRV_CAxis::list() const {
  assertReadEnabled();
  AcDbCurve::list();
  auto printPoint = [](const CString& name, const char* layout, const AcGePoint3d& point) {
    const ads_point world = {point.x, point.y, point.z};
    ads_point ucs = {point.x, point.y, point.z};
    // kFalse converts a point, not a direction, so the origin of the UCS counts too: with an
    // unrotated UCS at (5,0,0), the point (10,0,0) is listed with X = 5.
    acdbWcs2Ucs(world, ucs, Adesk::kFalse);
    CString line;
    line.Format(layout, ucs[0], ucs[1], ucs[2]);
    acutPrintf("%s%s", static_cast<const char*>(name), static_cast<const char*>(line));
  };
  acutPrintf("\n");
  printPoint(trvLoadString(3, "Startpoint"), "    : X = %f, Y = %f, Z = %f\n", m_StartPoint);
  printPoint(trvLoadString(4, "Endpoint"), "      : X = %f, Y = %f, Z = %f\n", m_EndPoint);
  acutPrintf("\n");
  // A style that no longer opens ends the listing here.
  AcDbTextStyleTableRecord* record = nullptr;
  if (acdbOpenObject(record, m_TextStyleId, AcDb::kForRead) != Acad::eOk) return;
  const char* name = nullptr;
  const Acad::ErrorStatus named = record->getName(name);
  // The name belongs to the record, so it is copied before the record closes. The status is tested
  // only after the close, so that no path leaves the record open.
  const CString styleName = name != nullptr ? name : "";
  record->close();
  if (named != Acad::eOk) return;
  const CString yes = trvLoadString(29, "Yes"), no = trvLoadString(30, "No"), none = trvLoadString(16, "None");
  CString height;
  // The 3 is only a minimum width; six decimals are still printed, so 3.5 appears as 3.500000.
  height.Format(" : %3f\n", m_dTHmm);
  acutPrintf("%s      : %s\n", static_cast<const char*>(trvLoadString(5, "Textstyle")),
             static_cast<const char*>(styleName));
  acutPrintf("%s%s", static_cast<const char*>(trvLoadString(2, "Textheight [mm]")), static_cast<const char*>(height));
  acutPrintf("%s   : %s\n", static_cast<const char*>(trvLoadString(1, "Label")),
             static_cast<const char*>(m_PosNumber));
  // Each row pairs the string id of its caption with the value to print. A flag counts as set only
  // when it is exactly 1; the last two rows show None instead of No when it is not.
  const std::pair<UINT, CString> rows[] = {
      {7, m_SymbolType == kSymbolCircle ? trvLoadString(17, "Circle") : none},
      {8, m_CaptionStart == 1 ? yes : no},
      {9, m_CaptionEnd == 1 ? yes : no},
      {10, m_AngleZero == 1 ? yes : none},
      {11, m_Size == 1 ? yes : none},
  };
  for (const auto& [id, value] : rows)
    acutPrintf("%s        : %s\n", static_cast<const char*>(trvLoadString(id, "")), static_cast<const char*>(value));
}
