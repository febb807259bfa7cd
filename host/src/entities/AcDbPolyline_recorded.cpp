// The recording contexts draw a polyline segment by segment, as the display does.
#include "AcDbPolyline.h"
#include "AcGeCircArc3d.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint2d.h"
#include "HostCurveMath.h"
#include "HostRecordingDraw.h"

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::pline(const AcDbPolyline& pline, Adesk::UInt32 fromIndex,
                                               Adesk::UInt32 numSegs) const {
  const unsigned int vertices = pline.numVerts();
  const unsigned int segments = vertices < 2 ? 0 : (pline.isClosed() ? vertices : vertices - 1);
  const unsigned int last = (numSegs == 0 || fromIndex + numSegs > segments) ? segments : fromIndex + numSegs;
  // The points getLineSegAt gives, with the plane's matrix made once for the polyline
  // rather than twice a segment.
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(pline.normal());
  const auto worldPoint = [&](unsigned int index) {
    AcGePoint2d point;
    pline.getPointAt(index % vertices, point);
    return toWorld * AcGePoint3d(point.x, point.y, pline.elevation());
  };
  for (unsigned int i = fromIndex; i < last; ++i) {
    // A bulge of numeric noise draws its chord, from the vertices: its centre lies too far off.
    AcDbPolyline::SegType type = pline.segType(i);
    double bulge = 0.0;
    if (type == AcDbPolyline::kArc && pline.getBulgeAt(i, bulge) == Acad::eOk && host::curve::drawnAsChord(bulge))
      type = AcDbPolyline::kLine;
    switch (type) {
      case AcDbPolyline::kLine: {
        // The end as a segment gives it back: its start plus its vector.
        const AcGePoint3d start = worldPoint(i);
        const AcGePoint3d points[2] = {start, start + (worldPoint(i + 1) - start)};
        polyline(2, points, nullptr, -1);
        break;
      }
      case AcDbPolyline::kArc: {
        AcGeCircArc3d arc;
        if (pline.getArcSegAt(i, arc) != Acad::eOk) break;
        circularArc(arc.center(), arc.radius(), arc.normal(), arc.startPoint() - arc.center(),
                    arc.endAng() - arc.startAng(), kAcGiArcSimple);
        break;
      }
      default:
        break;
    }
  }
  return Adesk::kFalse;
}

template Adesk::Boolean HostRecordingGeometry<AcGiWorldGeometry>::pline(const AcDbPolyline&, Adesk::UInt32,
                                                                      Adesk::UInt32) const;
template Adesk::Boolean HostRecordingGeometry<AcGiViewportGeometry>::pline(const AcDbPolyline&, Adesk::UInt32,
                                                                         Adesk::UInt32) const;
