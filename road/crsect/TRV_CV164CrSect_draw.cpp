// How a cross section draws itself: its polylines stood upright in the vertical plane through
// the insertion point and turned to the road axis, and, when asked, a flat copy at the second
// view point scaled by the inverse secondary-scale ratio there. Snaps come from the captured
// graphics of the same drawing code.
#include <cmath>

#include "AcDbHostApplicationServices.h"
#include "AcGiCommonDraw.h"
#include "AcGiGeometry.h"
#include "AcGiSubEntityTraits.h"
#include "TRV_CV164CrSect.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_capturequeries.h"
#include "trv_recordframe.h"
#include "trvv_stations.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// Each pair of consecutive vertices as one two-point polyline, its ends taken through `place`.
template <class Place>
void drawPairs(AcGiWorldDraw* wd, const std::vector<TRV_CV164CrSect::Polyline>& polylines, Place place) {
  for (const TRV_CV164CrSect::Polyline& polyline : polylines) {
    for (std::size_t i = 1; i < polyline.size(); ++i) {
      const AcGePoint3d ends[2] = {place(polyline[i - 1]), place(polyline[i])};
      wd->geometry().polyline(2, ends);
    }
  }
}

void setSectionTraits(AcGiWorldDraw* wd) {
  wd->subEntityTraits().setFillType(kAcGiFillNever);
  wd->subEntityTraits().setSelectionMarker(2);
}

}  // namespace

Adesk::Boolean TRV_CV164CrSect::worldDraw(AcGiWorldDraw* wd) {
  return trvGuarded(this, kTrvNoOpenCheck, Adesk::kTrue, [&] {
    if (wd->isDragging()) return Adesk::kTrue;
    wd->subEntityTraits().setSelectionMarker(0);
    worldDrawCsecPls(wd);
    if (m_BoolCopy == 1) drawSecondViewOfCsec(wd);
    return Adesk::kTrue;
  });
}

// The section plane stands upright by a quarter turn about x through P, then turns about -z
// by the angle from the section normal to -y, less the angle to the axis. The insertion
// point's height is kept, so that a section raised off the ground plane is drawn there.
void TRV_CV164CrSect::worldDrawCsecPls(AcGiWorldDraw* wd) const {
  const AcGePoint3d p = m_PointInsert;
  const AcGeMatrix3d upright = AcGeMatrix3d::rotation(kHalfPi, AcGeVector3d::kXAxis, p);
  const double a = m_CsecNormal.angleTo(-AcGeVector3d::kYAxis, AcGeVector3d::kZAxis) - m_Angle2Axis;
  const AcGeMatrix3d turned = AcGeMatrix3d::rotation(a, -AcGeVector3d::kZAxis, p);
  const AcGeMatrix3d placement = turned * upright;
  setSectionTraits(wd);
  drawPairs(wd, m_Polylines,
            [&](const AcGePoint2d& s) { return placement * AcGePoint3d(p.x + s.x, p.y + s.y, p.z); });
}

// A ratio of nothing or beyond measure would put the copy at infinity: it is drawn full size.
// The ratio is looked up without the getter's read check: the host also draws closed entities
// (proxy graphics on saving).
void TRV_CV164CrSect::drawSecondViewOfCsec(AcGiWorldDraw* wd) const {
  double r = trvv_GetNmForPoint(m_PointCopy);
  if (!std::isfinite(r) || r <= GL_EPS) r = 1.0;
  const AcGePoint3d q = m_PointCopy;
  setSectionTraits(wd);
  drawPairs(wd, m_Polylines, [&](const AcGePoint2d& s) { return AcGePoint3d(q.x + s.x / r, q.y + s.y / r, 0.0); });
}

Acad::ErrorStatus TRV_CV164CrSect::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                                  const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                  const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                  AcDbIntArray& geomIds) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_DAVTransactionManager scope(acdbHostApplicationServices()->workingDatabase());
    return trv_getOsnapPoints(this, mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
  });
}
