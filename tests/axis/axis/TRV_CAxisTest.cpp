// The grid axis: its registration, defaults, the normal rule, the property copy, its
// coordinate system, and the per-drawing viewport switches.
#include "TRV_CAxis.h"

#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AxisFixture.h"
#include "ClassRegistration.h"
#include "trv_axisswitches.h"

namespace {

using Axis = AxisFixture;

// The fixture's SetUp has already run rxInit, so the call in the body is a repeat. It must leave
// the existing class object in place, which is why the descriptor pointer is compared before and
// after.
TEST_F(Axis, RegistersOnceAsACurveOfTheAxisApplication) {
  testsupport::expectClassRegistration(TRV_CAxis::desc(),
                                       {"TRV_CAxis", "AcDbCurve", "TRV_AXIS", "TRVIAXIS_DBX", 25, 76, 0x3ff});
  AcRxClass* first = TRV_CAxis::desc();
  TRV_CAxis::rxInit();
  EXPECT_EQ(TRV_CAxis::desc(), first);
  CLSID id{};
  TRV_CAxis axis;
  EXPECT_EQ(axis.getClassID(&id), Acad::eOk);
  EXPECT_EQ(id.Data1, 0x1D03E9DFu);
  EXPECT_EQ(id.Data4[7], 0x9D);
}

// The text style is not a fixed default: it is compared with the current style of m_db, the
// working drawing.
TEST_F(Axis, ANewAxisHasTheDefaultsAndTheDrawingsCurrentTextStyle) {
  TRV_CAxis axis;
  EXPECT_TRUE(axis.startPoint().isEqualTo(AcGePoint3d(0, 0, 0)));
  EXPECT_TRUE(axis.endPoint().isEqualTo(AcGePoint3d(1, 0, 0)));
  EXPECT_TRUE(axis.normal().isEqualTo(AcGeVector3d(0, 0, 1)));
  EXPECT_DOUBLE_EQ(axis.dTHmm(), 5.0);
  EXPECT_STREQ(axis.posNumber(), "");
  EXPECT_EQ(axis.textStyleId(), m_db->textstyle());
  EXPECT_EQ(axis.textColorIndex(), 256);
  EXPECT_EQ(axis.symbolType(), 1);
  EXPECT_EQ(axis.captionStart(), 1);
  EXPECT_EQ(axis.captionEnd(), 0);
  EXPECT_EQ(axis.angleZero(), 0);
  EXPECT_EQ(axis.size(), 0);
  const TRV_CAxis between(AcGePoint3d(2, 3, 0), AcGePoint3d(5, 7, 0));
  EXPECT_TRUE(between.endPoint().isEqualTo(AcGePoint3d(5, 7, 0)));
}

TEST_F(Axis, ANormalPointingDownIsStoredPointingUp) {
  struct Case {
    AcGeVector3d given, stored;
  };
  // Only z changes sign, and the vector is neither reversed as a whole nor brought to unit length:
  // (0.1, 0.2, -1) becomes (0.1, 0.2, 1). A z of -0.5 stays as given, so a negative z alone does
  // not trigger the rule.
  for (const Case& c : {Case{{0, 0, -1}, {0, 0, 1}}, Case{{0, 0, -0.5}, {0, 0, -0.5}},
                        Case{{0.1, 0.2, -1}, {0.1, 0.2, 1}}, Case{{0, 1, 0}, {0, 1, 0}}}) {
    TRV_CAxis axis;
    EXPECT_EQ(axis.setNormal(c.given), 0);
    EXPECT_TRUE(axis.normal().isEqualTo(c.stored)) << c.given.z;
  }
}

TEST_F(Axis, CopyPropsGivesEverythingButThePoints) {
  // Each property set on the source differs from a new axis's default, so a property that
  // copyProps left out would show up on the target.
  TRV_CAxis source(AcGePoint3d(1, 1, 0), AcGePoint3d(9, 1, 0));
  source.setNormal(AcGeVector3d(0, 1, 0));
  source.setDTHmm(2.5);
  source.setTextColorIndex(4);
  source.setPosNumber("K");
  source.setSymbolType(0);
  source.setCaptionStart(0);
  source.setCaptionEnd(1);
  source.setAngleZero(1);
  source.setSize(1);
  source.setColorIndex(3);
  auto* target = new TRV_CAxis(AcGePoint3d(5, 5, 0), AcGePoint3d(6, 5, 0));
  EXPECT_EQ(source.copyProps(target), Acad::eOk);
  EXPECT_TRUE(target->startPoint().isEqualTo(AcGePoint3d(5, 5, 0)));
  EXPECT_TRUE(target->normal().isEqualTo(AcGeVector3d(0, 1, 0)));
  EXPECT_DOUBLE_EQ(target->dTHmm(), 2.5);
  EXPECT_EQ(target->textColorIndex(), 4);
  EXPECT_STREQ(target->posNumber(), "K");
  EXPECT_EQ(target->symbolType(), 0);
  // Four flags are checked as one decimal number, a digit each: caption start 0, caption end 1,
  // angle zero 1 and size 1 give 0 + 100 + 10 + 1 = 111.
  EXPECT_EQ(target->captionStart() * 1000 + target->captionEnd() * 100 + target->angleZero() * 10 + target->size(),
            111);
  EXPECT_EQ(target->colorIndex(), 3);
  delete target;
}

// The axis runs 5 along world y, so x is (0, 5, 0) / 5 = (0, 1, 0). With the normal (0, 0, 1) as
// z, y is z cross x = (-1, 0, 0), and the start point is the origin.
TEST_F(Axis, ItsCoordinateSystemRunsAlongTheAxisInItsPlane) {
  TRV_CAxis axis(AcGePoint3d(2, 1, 0), AcGePoint3d(2, 6, 0));
  AcGeMatrix3d ecs;
  axis.getEcs(ecs);
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  ecs.getCoordSystem(origin, x, y, z);
  EXPECT_TRUE(origin.isEqualTo(AcGePoint3d(2, 1, 0)));
  EXPECT_TRUE(x.isEqualTo(AcGeVector3d(0, 1, 0)));
  EXPECT_TRUE(y.isEqualTo(AcGeVector3d(-1, 0, 0)));
  EXPECT_TRUE(z.isEqualTo(AcGeVector3d(0, 0, 1)));
}

TEST_F(Axis, TheSwitchesAreOffUntilSetAndBelongToTheirDrawing) {
  EXPECT_FALSE(trv_getAxisVpClip());
  EXPECT_FALSE(trv_getAxisVpAdjust());
  trv_setAxisVpClip(true);
  trv_setAxisVpAdjust(true);
  EXPECT_TRUE(trv_getAxisVpClip());
  EXPECT_TRUE(trv_getAxisVpAdjust());
  {
    AcDbDatabase other;
    acdbHostApplicationServices()->setWorkingDatabase(&other);
    EXPECT_FALSE(trv_getAxisVpClip());
    // Written while the other drawing is current, this must not reach m_db, whose adjust switch is
    // still expected to be on below.
    trv_setAxisVpAdjust(false);
    // The working drawing is put back before the local database is destroyed at the end of the
    // block, so the host is not left pointing at it.
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  EXPECT_TRUE(trv_getAxisVpClip());
  EXPECT_TRUE(trv_getAxisVpAdjust());
  trv_setAxisVpClip(false);
  trv_setAxisVpAdjust(false);
}

}  // namespace
