// Printers of host geometry entities for the message stream.
#include "AcGeCircArc3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGePlanarEnt.h"
#include "TRV_COStream.h"

// Leaves the last line open, as the line printer for AcDbLine does.
TRV_COStream& TRV_COStream::operator<<(const AcGeLineSeg3d& seg) {
  const AcGePoint3d s = seg.startPoint(), e = seg.endPoint();
  appendFixed("LineSeg pt1 %f %f %f \n        pt2 %f %f %f ", s.x, s.y, s.z, e.x, e.y, e.z);
  return *this;
}

// Prints a point and a direction, because this base class also covers unbounded lines, which have
// no end points.
TRV_COStream& TRV_COStream::operator<<(const AcGeLinearEnt3d& line) {
  const AcGePoint3d p = line.pointOnLine();
  const AcGeVector3d d = line.direction();
  appendFixed("LinearEnt ptOnLine %f %f %f \n          vecDir   %f %f %f ", p.x, p.y, p.z, d.x,
              d.y, d.z);
  return *this;
}

// In the text, ptMid is the centre of the circle, and pt(.5) is the point at parameter value 0.5.
// Both angles are in radians, and vecRef is the direction they are measured from.
TRV_COStream& TRV_COStream::operator<<(const AcGeCircArc3d& arc) {
  const AcGePoint3d s = arc.startPoint(), e = arc.endPoint(), h = arc.evalPoint(0.5),
                    c = arc.center();
  const AcGeVector3d n = arc.normal(), r = arc.refVec();
  appendFixed(
      "Arc ptStart %f %f %f \n    ptEnd   %f %f %f \n    pt(.5)  %f %f %f \n    ptMid   %f %f %f "
      "\n    normal  %f %f %f \n    vecRef  %f %f %f \n    Radius  %f \n    Winkel1 %f \n    "
      "Winkel2 %f \n",
      s.x, s.y, s.z, e.x, e.y, e.z, h.x, h.y, h.z, c.x, c.y, c.z, n.x, n.y, n.z, r.x, r.y, r.z,
      arc.radius(), arc.startAng(), arc.endAng());
  return *this;
}

// Ends without a line break; the region printer, which uses this overload for its plane, adds its
// own.
TRV_COStream& TRV_COStream::operator<<(const AcGePlanarEnt& plane) {
  trvBeep << "AcGePlanarEnt \n"
          << "pointOnPlane : " << plane.pointOnPlane() << "\n"
          << "normal : " << plane.normal();
  return *this;
}
