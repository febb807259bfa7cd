// The protocol base class: its defaults and its class object.
#include "TRV_CRightClickRx.h"

#include <gtest/gtest.h>

#include "AcDbExtents.h"
#include "AcDbLine.h"
#include "AcDbSubentPath.h"
#include "AcGePlane.h"
#include "AcRxClass.h"

namespace {

// An interface that changes nothing.
class PlainInterface : public TRV_CRightClickRx {};

// PlainInterface has no overrides, so the bodies that answer here are the base class's own. They
// fall into groups: of the first four queries infoEditEnabled alone says 1, explode and getPlane
// refuse with eNotApplicable, and the later operations report eOk without acting.
TEST(RightClickRx, AnInterfaceThatOverridesNothingAnswersTheHarmlessDefaults) {
  PlainInterface rx;
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbObjectIdArray ids;
  EXPECT_EQ(rx.infoEditEnabled(&line), 1);
  EXPECT_EQ(rx.infoEditMultiEnabled(&line, ids), 0);
  EXPECT_EQ(rx.quendrixEnabled(&line), 0);
  EXPECT_EQ(rx.trviExplodeEnabled(&line), 0);

  AcDbVoidPtrArray exploded;
  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kPlanar;
  EXPECT_EQ(rx.explode(&line, exploded), Acad::eNotApplicable);
  EXPECT_EQ(exploded.length(), 0);
  EXPECT_EQ(rx.getPlane(&line, plane, planarity), Acad::eNotApplicable);
  AcDbFullSubentPath path;
  EXPECT_EQ(rx.subentPtr(&line, path), nullptr);

  // Every other status operation answers eOk and hands out nothing.
  AcGePoint3dArray points;
  AcDbIntArray ints, more;
  AcDbObject* replaced = nullptr;
  AcDbObjectId replacedId;
  int exchange = 0, numPaths = 0;
  AcDbFullSubentPath* paths = nullptr;
  AcDbExtents extents;
  // Had transformBy acted, this move would take the line's end from (1, 0, 0) to (6, 0, 0), which
  // the last check of the test would catch.
  const AcGeMatrix3d move = AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0));
  EXPECT_EQ(rx.audit(&line, nullptr), Acad::eOk);
  EXPECT_EQ(rx.decomposeForSave(&line, AcDb::kDHL_CURRENT, replaced, replacedId, exchange), Acad::eOk);
  EXPECT_EQ(rx.subErase(&line, 1), Acad::eOk);
  EXPECT_EQ(rx.getGripPoints(&line, points, ints, more), Acad::eOk);
  EXPECT_EQ(rx.getGsMarkersAtSubentPath(&line, path, ints), Acad::eOk);
  EXPECT_EQ(rx.getOsnapPoints(&line, AcDb::kOsModeEnd, 1, AcGePoint3d(), AcGePoint3d(), move, points, ints),
            Acad::eOk);
  EXPECT_EQ(rx.getStretchPoints(&line, points), Acad::eOk);
  EXPECT_EQ(rx.getSubentPathsAtGsMarker(&line, 2, 1, AcGePoint3d(), move, numPaths, paths, 0, nullptr),
            Acad::eOk);
  EXPECT_EQ(rx.moveGripPointsAt(&line, ints, AcGeVector3d(1, 0, 0)), Acad::eOk);
  EXPECT_EQ(rx.moveStretchPointsAt(&line, ints, AcGeVector3d(1, 0, 0)), Acad::eOk);
  EXPECT_EQ(rx.transformBy(&line, move), Acad::eOk);
  EXPECT_EQ(rx.getGeomExtents(&line, extents), Acad::eOk);
  // The same two arrays went through the grip, osnap and stretch calls above, so one length check
  // each, made after the last of them, covers them together.
  EXPECT_EQ(points.length(), 0);
  EXPECT_EQ(ints.length(), 0);
  EXPECT_EQ(paths, nullptr);
  EXPECT_EQ(line.endPoint(), AcGePoint3d(1, 0, 0));  // transformBy moved nothing
}

TEST(RightClickRx, TheClassObjectExistsOnlyOnceTheCompanionRegistersTheClass) {
  // The class object is state of the whole process, and an earlier test may have registered it.
  // Removing it first makes the null check below independent of test order.
  if (TRV_CRightClickRx::desc() != nullptr) deleteAcRxClass(TRV_CRightClickRx::desc());
  EXPECT_EQ(TRV_CRightClickRx::desc(), nullptr);

  TRV_CRightClickRx::rxInit();
  AcRxClass* cls = TRV_CRightClickRx::desc();
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->name(), "TRV_CRightClickRx");
  EXPECT_STREQ(cls->parentName(), "AcRxObject");
  EXPECT_EQ(cls->dxfName(), nullptr);

  PlainInterface rx;
  AcDbLine line;
  // PlainInterface declares no class object of its own, so it answers with the inherited one and
  // the cast succeeds. A line is an AcRxObject too but not of this class, so its cast gives null.
  EXPECT_EQ(TRV_CRightClickRx::cast(&rx), &rx);
  EXPECT_EQ(TRV_CRightClickRx::cast(&line), nullptr);
  EXPECT_EQ(TRV_CRightClickRx::cast(nullptr), nullptr);
}

}  // namespace
