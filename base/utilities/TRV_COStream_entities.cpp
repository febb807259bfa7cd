// Printers of host entities for the message stream.
#include "AcDbExtents.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbRegion.h"
#include "AcDbSpline.h"
#include "AcGePlane.h"
#include "AcGiViewport.h"
#include "CString.h"
#include "TRV_COStream.h"
#include "gl_geometry.h"
#include "trv_moduleglue.h"

namespace {

// Reports a failed host call under the caller's line, which is passed in because __LINE__ here
// would name this helper. If the report returns, the printer carries on with whatever its locals
// hold, so the numbers are set to zero before such calls.
void check(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, line);
}

const char* yesNo(bool value) { return value ? "yes" : "no"; }

}  // namespace

// The text ends in a blank without a line break, so whoever chains further output supplies the
// break.
TRV_COStream& TRV_COStream::operator<<(const AcDbLine& line) {
  const AcGePoint3d s = line.startPoint(), e = line.endPoint();
  const AcGeVector3d n = line.normal();
  appendFixed("Line pt1 %f %f %f \n     pt2 %f %f %f \nnormal() %f %f %f ", s.x, s.y, s.z, e.x,
              e.y, e.z, n.x, n.y, n.z);
  return *this;
}

TRV_COStream& TRV_COStream::operator<<(const AcDbCurve& curve) {
  AcGePoint3d s, e;
  curve.getStartPoint(s);
  curve.getEndPoint(e);
  AcDbExtents extents;
  // eInvalidExtents is the host's answer for a curve that has no box yet; the text then says "no"
  // and both corners print as 0 0 0.
  const bool available = curve.getGeomExtents(extents) != Acad::eInvalidExtents;
  // An AcDbExtents that was not filled holds no usable corners, so they are read only when the box
  // is available.
  const AcGePoint3d lo = available ? extents.minPoint() : AcGePoint3d();
  const AcGePoint3d hi = available ? extents.maxPoint() : AcGePoint3d();
  appendFixed(
      "Curve pt1 %f %f %f \n      pt2 %f %f %f \nExtents available: %s \nExtents %f %f %f\n"
      "        %f %f %f\nClosed   : %s \nPeriodic : %s",
      s.x, s.y, s.z, e.x, e.y, e.z, yesNo(available), lo.x, lo.y, lo.z, hi.x, hi.y, hi.z,
      yesNo(curve.isClosed()), yesNo(curve.isPeriodic()));
  return *this;
}

// Prints a header, then one entry per segment with the vertex it starts from. An open polyline has
// one vertex more than it has segments, and that one follows at the end.
TRV_COStream& TRV_COStream::operator<<(const AcDbPolyline& pline) {
  auto jaNein = [](bool value) { return value ? "JA" : "NEIN"; };
  const AcGeVector3d n = pline.normal();
  appendFixed(
      "Polyline:\nisClosed %s isOnlyLines %s hasPlinegen %s elevation %f thickness %f\n"
      "normal    %f %f %f \n",
      jaNein(pline.isClosed()), jaNein(pline.isOnlyLines()), jaNein(pline.hasPlinegen()),
      pline.elevation(), pline.thickness(), n.x, n.y, n.z);
  // Indexed by the value of segType(), so the order must stay that of the host's enum: line, arc,
  // coincident, point, empty.
  static const char* const kKinds[] = {"Linie", "Bogen", "Zusammenfallend", "Punkt", "Leer"};
  // Signed on purpose: with no vertices, count - 1 must become -1 so that the loop is skipped,
  // where an unsigned value would wrap to a huge number.
  const int count = static_cast<int>(pline.numVerts());
  // A closed polyline has a segment from its last vertex back to the first. Four vertices give 4
  // segments when closed and 3 when open.
  const int segments = pline.isClosed() ? count : count - 1;
  for (int i = 0; i < segments; ++i) {
    // The bulge is the tangent of a quarter of the arc's angle: 0 is a straight segment, 1 a half
    // circle, and the sign gives the direction of turn.
    double bulge = 0.0;
    AcGePoint3d vertex;
    check(pline.getBulgeAt(static_cast<unsigned>(i), bulge), __LINE__);
    check(pline.getPointAt(static_cast<unsigned>(i), vertex), __LINE__);
    const int kind = pline.segType(static_cast<unsigned>(i));
    // A kind outside 0 to 4 prints as an empty text instead of reading past the table.
    appendFixed("Segment %d: %s Bulge : %f\nVertex      %f %f %f\n", i,
                kind >= 0 && kind < 5 ? kKinds[kind] : "", bulge, vertex.x, vertex.y, vertex.z);
  }
  // With 4 vertices and an open polyline the loop printed vertices 0 to 2, and vertex 3 is added
  // here. The count test keeps an empty polyline from asking for index -1.
  if (!pline.isClosed() && count > 0) {
    AcGePoint3d last;
    check(pline.getPointAt(static_cast<unsigned>(count - 1), last), __LINE__);
    appendFixed("Last Vertex %f %f %f", last.x, last.y, last.z);
  }
  return *this;
}

// Fetches the whole NURBS definition in one call, then prints the scalar values and four numbered
// lists. Each list is built in a CString first and goes out behind a heading with its count.
TRV_COStream& TRV_COStream::operator<<(const AcDbSpline& spline) {
  int degree = 0;
  Adesk::Boolean rational = 0, closed = 0, periodic = 0;
  AcGePoint3dArray controlPoints;
  AcGeDoubleArray knots, weights;
  // Both tolerances are printed with twelve decimals, since a value such as 1e-10 would show as
  // 0.000000 with the usual six.
  double controlTol = 0.0, knotTol = 0.0;
  check(spline.getNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights,
                            controlTol, knotTol),
        __LINE__);
  AcDbExtents extents;
  const bool available = spline.getGeomExtents(extents) != Acad::eInvalidExtents;

  *this << "Spline degree " << degree << " \n";
  *this << "fit tolerance : " << setFormat("%.12f") << spline.fitTolerance() << " \n";
  *this << "hasFitData : " << yesNo(spline.hasFitData()) << " \n";
  *this << "isNull     : " << yesNo(spline.isNull()) << " \n";
  *this << "isRational : " << yesNo(rational) << " \n";
  *this << "control point tolerance : " << setFormat("%.12f") << controlTol << " \n";
  *this << "knot tolerance          : " << setFormat("%.12f") << knotTol << " \n";

  // One buffer serves all four lists, so it has to be emptied before each new one or the earlier
  // entries would be printed again.
  CString list;
  for (int i = 0; i < controlPoints.length(); ++i) {
    const AcGePoint3d& p = controlPoints[i];
    list.AppendFormat("   ( %d) pt %f %f %f \n                     weight %f \n", i, p.x, p.y, p.z,
                      spline.weightAt(i));
  }
  *this << controlPoints.length() << " control points: \n" << list << " \n";

  list.Empty();
  // A spline without fit points skips the loop and prints a count of 0 with an empty list.
  for (int i = 0; i < spline.numFitPoints(); ++i) {
    AcGePoint3d p;
    // A fit point that cannot be read is left out, while the others keep their own index, so a gap
    // in the numbering shows which one failed.
    if (spline.getFitPointAt(i, p) == Acad::eOk)
      list.AppendFormat("   ( %d) pt %f %f %f \n", i, p.x, p.y, p.z);
  }
  *this << spline.numFitPoints() << " fit points: \n" << list << " \n";

  list.Empty();
  // For a spline that is not periodic, expect control points + degree + 1 knots: 4 control points
  // of degree 3 give 8.
  for (int i = 0; i < knots.length(); ++i) list.AppendFormat("  ( %d ) %f \n", i, knots[i]);
  *this << knots.length() << " knots: \n" << list << " \n";

  list.Empty();
  // The loop runs over the array's own length and not the number of control points, so an empty
  // array gives "0 weights" and no entries.
  for (int i = 0; i < weights.length(); ++i) list.AppendFormat("  ( %d ) %f \n", i, weights[i]);
  *this << weights.length() << " weights: \n" << list << " \n";

  const AcGePoint3d lo = available ? extents.minPoint() : AcGePoint3d();
  const AcGePoint3d hi = available ? extents.maxPoint() : AcGePoint3d();
  *this << "Extents available: " << yesNo(available) << " \n";
  *this << "Extents " << lo.x << " " << lo.y << " " << lo.z << "\n";
  *this << "        " << hi.x << " " << hi.y << " " << hi.z << "\n";
  return *this;
}

// Prints the directly available values first, then derives a coordinate system from the region's
// plane and asks for the area properties in it.
TRV_COStream& TRV_COStream::operator<<(const AcDbRegion& region) {
  double perimeter = 0.0, area = 0.0;
  AcGeVector3d normal;
  AcGePlane plane;
  AcDb::Planarity planarity;
  check(region.getPerimeter(perimeter), __LINE__);
  check(region.getArea(area), __LINE__);
  check(region.getNormal(normal), __LINE__);
  check(region.getPlane(plane, planarity), __LINE__);
  trvBeep << "AcDbRegion \n";
  trvBeep << "Perimeter : " << perimeter << "\n";
  trvBeep << "Area : " << area << "\n";
  trvBeep << "vecNormal : " << normal << "\n";
  // The cast picks the overload for AcGePlanarEnt, which prints a point on the plane and its
  // normal.
  trvBeep << "regionPlane : " << static_cast<const AcGePlanarEnt&>(plane) << "\n";
  trvBeep << "isNull : " << (region.isNull() ? "TRUE" : "FALSE") << "\n";

  // The area properties in the plane's system: its point, the arbitrary X axis of the
  // normal, and normal x X.
  const AcGePoint3d origin = plane.pointOnPlane();
  double n[3] = {normal.x, normal.y, normal.z}, x[3] = {1, 0, 0};
  // Fills x from n, so the normal must have been read before this point.
  gl_arbaxis(x, n);
  const AcGeVector3d xAxis(x[0], x[1], x[2]);
  // The order of the factors makes the system right-handed: normal (0,0,1) and X (1,0,0) give Y
  // (0,1,0). Swapping them would turn Y round, and with it the sign of the centroid's second
  // coordinate.
  const AcGeVector3d yAxis = normal.crossProduct(xAxis);
  double momInertia[2] = {0, 0}, prinMoments[2] = {0, 0}, radii[2] = {0, 0}, prodInertia = 0.0;
  // These results are two-dimensional and count from origin along xAxis and yAxis, which is why
  // those three are printed as well. A centroid of (2,3) lies at origin + 2 * xAxis + 3 * yAxis.
  AcGePoint2d centroid, low, high;
  AcGeVector2d prinAxes[2];
  // Perimeter and area are written a second time here; the values printed above came from
  // getPerimeter and getArea.
  check(region.getAreaProp(origin, xAxis, yAxis, perimeter, area, centroid, momInertia,
                           prodInertia, prinMoments, prinAxes, radii, low, high),
        __LINE__);
  trvBeep << "Origin : " << origin << "\n";
  trvBeep << "xAxis : " << xAxis << "\n";
  trvBeep << "yAxis : " << yAxis << "\n";
  trvBeep << "centroid : " << centroid << "\n";
  trvBeep << "momInertia[0] : " << momInertia[0] << "\n";
  trvBeep << "momInertia[1] : " << momInertia[1] << "\n";
  trvBeep << "prodInertia : " << prodInertia << "\n";
  trvBeep << "prinMoments[0] : " << prinMoments[0] << "\n";
  trvBeep << "prinMoments[1] : " << prinMoments[1] << "\n";
  trvBeep << "prinAxes[0] : " << prinAxes[0] << "\n";
  trvBeep << "prinAxes[1] : " << prinAxes[1] << "\n";
  trvBeep << "radiiGyration[0] : " << radii[0] << "\n";
  trvBeep << "radiiGyration[1] : " << radii[1] << "\n";
  trvBeep << "extentsLow : " << low << "\n";
  trvBeep << "extentsHigh : " << high << "\n";
  return *this;
}

TRV_COStream& TRV_COStream::operator<<(const AcGiViewport& viewport) {
  // One matrix takes all four transforms in turn, so each must be printed before the next getter
  // overwrites it.
  AcGeMatrix3d matrix;
  viewport.getModelToEyeTransform(matrix);
  *this << "\nModelToEyeTransform\n" << matrix;
  viewport.getEyeToModelTransform(matrix);
  *this << "\nEyeToModelTransform\n" << matrix;
  viewport.getWorldToEyeTransform(matrix);
  *this << "\nWorldToEyeTransform\n" << matrix;
  viewport.getEyeToWorldTransform(matrix);
  *this << "\nEyeToWorldTransform\n" << matrix;
  *this << "\nisPerspective " << static_cast<int>(viewport.isPerspective());
  // Shared by camera location and target in the same way: fetch, print, then reuse.
  AcGePoint3d point;
  viewport.getCameraLocation(point);
  *this << "\nCameraLocation " << point;
  viewport.getCameraTarget(point);
  *this << "\nCameraTarget " << point;
  AcGeVector3d up;
  viewport.getCameraUpVector(up);
  *this << "\nCameraUpVector " << up;
  *this << "\nviewportId " << static_cast<unsigned long>(static_cast<Adesk::UInt32>(viewport.viewportId()));
  *this << "\nacadWindowId " << viewport.acadWindowId();
  AcGePoint2d lowerLeft, upperRight;
  viewport.getViewportDcCorners(lowerLeft, upperRight);
  *this << "\nViewportDcCorners:" << "\nlower_left " << lowerLeft << "\nupper_right " << upperRight;
  Adesk::Boolean clipFront = 0, clipBack = 0;
  double front = 0.0, back = 0.0;
  // The return value tells whether the clip data can be had at all, while the two flags tell which
  // of the planes is switched on. Without the data a single line replaces the four values.
  if (viewport.getFrontAndBackClipValues(clipFront, clipBack, front, back)) {
    *this << "\nFrontAndBackClipValues:" << "\nclip_front " << static_cast<int>(clipFront)
          << "\nclip_back " << static_cast<int>(clipBack) << "\nfront " << front << "\nback " << back;
  } else {
    *this << "\nNo FrontAndBackClipValues";
  }
  *this << "\nlinetypeScaleMultiplier " << viewport.linetypeScaleMultiplier();
  *this << "\nlinetypeGenerationCriteria " << viewport.linetypeGenerationCriteria();
  *this << "\nviewDir " << viewport.viewDir();
  *this << "\nEnd of viewport Object" << endl;
  return *this;
}
