// How a road region draws itself: at each end a bar of 10 drawing units across the axis with
// two arms of 5 (forward and outward at the start, backward and outward at the end), and the
// region's name at the outer end of the left arm, in the drawing's current text style. The
// lengths are drawing units, not scaled.
#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGiCommonDraw.h"
#include "AcGiGeometry.h"
#include "AcGiSubEntityTraits.h"
#include "AcGiTextStyleRecord.h"
#include "TRV_CVRegion.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kThreeHalvesPi = 4.71238898038469;
constexpr double kSevenQuartersPi = 5.497787143782138;
constexpr double kThreeQuartersPi = 2.356194490192345;
constexpr double kFiveQuartersPi = 3.9269908169872414;
constexpr double kArm = 5.0;

AcGePoint3d along(const AcGePoint3d& from, double angle) {
  return from + kArm * AcGeVector3d(std::cos(angle), std::sin(angle), 0.0);
}

// The angle from x to the direction, counter-clockwise about z; a direction of no length
// draws the bracket as for x.
double angleOf(const AcGeVector3d& direction) {
  if (direction.isZeroLength()) return 0.0;
  return AcGeVector3d::kXAxis.angleTo(direction, AcGeVector3d::kZAxis);
}

// The drawing's current text style, or the host's default when it names none.
void loadCurrentStyle(AcGiTextStyle& style) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  CString name;
  AcDbTextStyleTableRecord* record = nullptr;
  if (db != nullptr && acdbOpenObject(record, db->textstyle(), AcDb::kForRead) == Acad::eOk) {
    const char* recordName = nullptr;
    if (record->getName(recordName) == Acad::eOk && recordName != nullptr) name = recordName;
    record->close();
  }
  const Acad::ErrorStatus es = fromAcDbTextStyle(style, name);
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), TRV_CVRegion::kSource, __LINE__);
}

}  // namespace

Adesk::Boolean TRV_CVRegion::worldDraw(AcGiWorldDraw* wd) {
  return trvGuarded(this, kTrvNoOpenCheck, Adesk::kTrue, [&] {
    if (wd->isDragging()) wd->subEntityTraits().setSelectionMarker(0);
    loadCurrentStyle(m_TextStyle);
    drawBracket(wd, m_StartPoint, m_PtRiwiTangenteStart, true);
    drawBracket(wd, m_EndPoint, m_PtRiwiTangenteEnd, false);
    return Adesk::kTrue;
  });
}

// The start bracket's arms point forward, the end bracket's backward. The name point keeps
// where the start's name stands.
void TRV_CVRegion::drawBracket(AcGiWorldDraw* wd, const AcGePoint3d& at, const AcGePoint3d& direction,
                               bool start) {
  // A direction of no length writes the name along x, as its bracket stands.
  AcGeVector3d towards(direction.x, direction.y, 0.0);
  if (towards.isZeroLength()) towards = AcGeVector3d::kXAxis;
  const double a = angleOf(direction.asVector());
  const AcGePoint3d left = along(at, a + kHalfPi);
  const AcGePoint3d leftArm = along(left, a + (start ? kQuarterPi : kThreeQuartersPi));
  const AcGePoint3d right = along(at, a + kThreeHalvesPi);
  const AcGePoint3d rightArm = along(right, a + (start ? kSevenQuartersPi : kFiveQuartersPi));
  const AcGePoint3d bracket[4] = {leftArm, left, right, rightArm};
  wd->geometry().polyline(4, bracket);
  if (start) m_NamePoint = leftArm;
  wd->geometry().text(leftArm, m_Normal, towards, m_RegionName, -1, Adesk::kFalse, m_TextStyle);
}
