// The mesh field: what a new field holds, and the answers it gives the host with and without
// the companion application.
#include "TRV_CAcMeshField.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>

#include "RecordingReinforcement.h"
#include "TRV_CMeshPlaced.h"

using companion::InstalledMeshField;

namespace {

// The fields here are built on the stack, outside any drawing, and asked for their answers
// directly. An InstalledMeshField object plays the companion: a test asks the field first with
// none in scope, then declares one and asks again, so the place of that declaration decides which
// answer is expected. The queues are static and outlive each field, so they are emptied again
// within the test that fills them.
TEST(AcMeshField, ANewFieldIsADegenerateOutlineWithOneRowAndNothingSet) {
  const TRV_CAcMeshField field;
  ASSERT_EQ(field.numVerts(), 2u);
  for (unsigned int index = 0; index < 2; ++index) {
    // The vertex starts at (1, 1), so a call that leaves it unwritten cannot pass for a vertex at
    // the origin.
    AcGePoint2d vertex(1.0, 1.0);
    field.getPointAt(index, vertex);
    EXPECT_EQ(vertex, AcGePoint2d(0.0, 0.0));
  }
  EXPECT_EQ(field.normal(), AcGeVector3d(0.0, 0.0, 1.0));
  EXPECT_EQ(field.getSize(), 1);
  EXPECT_EQ(field[0].getSize(), 1);
  EXPECT_EQ(field.getLayout(0), 13);
  EXPECT_EQ(field.getLayout(1), 13);
  EXPECT_EQ(field.getMFDT(), -1);
  EXPECT_EQ(field.getBSdbr(), -FLT_MAX);
  EXPECT_EQ(field.getSideView(), 1);
  EXPECT_EQ(field.getRectangular(), 1);
  EXPECT_EQ(field.getDrawFrame(), 1);
  EXPECT_EQ(field.getMultArea(), 1);
  // The expected lap is read from the field's own mesh instead of being written as a number, so
  // the check holds for whatever mesh a new field starts with.
  for (int direction = 0; direction < 2; ++direction)
    EXPECT_EQ(field.getMinLapLength(direction), field.getMesh().getLapLength(direction));
}

TEST(AcMeshField, OnlyAPolygonalFieldEditsALaidMeshAlone) {
  TRV_CAcMeshField field;
  TRV_CMeshPlaced placed;
  // A new field is rectangular, so this pointer is dropped and the getter still answers null.
  field.setMesh4Edit(&placed);
  EXPECT_EQ(field.getMesh4Edit(), nullptr);
  field.setRectangular(0);
  field.setMesh4Edit(&placed);
  EXPECT_EQ(field.getMesh4Edit(), &placed);
  // The placed mesh is declared after the field and is destroyed first; taking the pointer back
  // keeps the field from holding a dead mesh while it is destroyed itself.
  field.setMesh4Edit(nullptr);
}

// Each host operation the companion answers, with the field's own answer when it is missing.
struct HandOff {
  const char* name;
  // A plain function pointer lets operations with different parameters share one table; each
  // wrapper below supplies the arguments of its operation.
  Acad::ErrorStatus (*call)(TRV_CAcMeshField& field);
  Acad::ErrorStatus alone;
  Acad::ErrorStatus withCompanion;
};

Acad::ErrorStatus explodeField(TRV_CAcMeshField& field) {
  AcDbVoidPtrArray parts;
  return field.explode(parts);
}
Acad::ErrorStatus eraseField(TRV_CAcMeshField& field) { return field.subErase(Adesk::kTrue); }
Acad::ErrorStatus auditField(TRV_CAcMeshField& field) { return field.audit(nullptr); }
Acad::ErrorStatus moveField(TRV_CAcMeshField& field) {
  AcGeMatrix3d shift;
  // The shift is not an identity, so a field that moved its own outline without the companion
  // would show vertex 0 at (1, 0).
  shift.setToTranslation(AcGeVector3d(1.0, 0.0, 0.0));
  return field.transformBy(shift);
}
Acad::ErrorStatus decomposeField(TRV_CAcMeshField& field) {
  AcDbObject* replacement = nullptr;
  AcDbObjectId replacementId;
  Adesk::Boolean exchange = Adesk::kFalse;
  return field.decomposeForSave(AcDb::kDHL_CURRENT, replacement, replacementId, exchange);
}
Acad::ErrorStatus gripsOfField(TRV_CAcMeshField& field) {
  AcDbGripDataPtrArray grips;
  const Acad::ErrorStatus es = field.getGripPoints(grips, 1.0, 3, AcGeVector3d::kZAxis, 0);
  // This runs in both passes: the companion as installed here offers no grips either, so the array
  // stays empty each time.
  EXPECT_EQ(grips.length(), 0);
  return es;
}

TEST(AcMeshField, WithoutTheCompanionTheFieldRefusesEraseAndExplodeAndKeepsStill) {
  // The two statuses are the answers without and with the companion. Erase turns from
  // eCannotBeErasedByCaller to eOk and explode from 159 to eNotApplicable, while the other four
  // answer eOk both times.
  const HandOff cases[] = {
      {"explode", &explodeField, static_cast<Acad::ErrorStatus>(159), Acad::eNotApplicable},
      {"erase", &eraseField, Acad::eCannotBeErasedByCaller, Acad::eOk},
      {"audit", &auditField, Acad::eOk, Acad::eOk},
      {"transform", &moveField, Acad::eOk, Acad::eOk},
      {"decompose", &decomposeField, Acad::eOk, Acad::eOk},
      {"grips", &gripsOfField, Acad::eOk, Acad::eOk},
  };
  for (const HandOff& c : cases) {
    SCOPED_TRACE(c.name);
    TRV_CAcMeshField field;
    EXPECT_EQ(c.call(field), c.alone);
    // The outline is checked between the two calls, so it is the call without the companion that
    // has to leave it alone.
    EXPECT_EQ(field.numVerts(), 2u);
    AcGePoint2d vertex(1.0, 1.0);
    field.getPointAt(0, vertex);
    EXPECT_EQ(vertex, AcGePoint2d(0.0, 0.0));
    // Declared inside the loop, the companion goes at the end of the round, and the next case
    // starts without one again.
    InstalledMeshField companion;
    EXPECT_EQ(c.call(field), c.withCompanion);
  }
}

TEST(AcMeshField, TheClassIdIsTheCompanionsWhileItIsInstalled) {
  const CLSID companionId = {0xAC135FF8, 0xAC1E, 0x11D1, {0xAE, 0x36, 0x00, 0x00, 0xC0, 0x8F, 0x7C, 0x2B}};
  const TRV_CAcMeshField field;
  auto classIdOf = [&] {
    CLSID id;
    // The filler makes bytes that the call leaves unwritten show up in the comparison.
    std::memset(&id, 0xAB, sizeof id);
    EXPECT_EQ(field.getClassID(&id), Acad::eOk);
    return id;
  };
  // The id expected without the companion is asked of a plain polyline: alone, the field answers
  // with the same id as AcDbPolyline.
  CLSID hostId{};
  EXPECT_EQ(AcDbPolyline().getClassID(&hostId), Acad::eOk);
  const CLSID alone = classIdOf();
  EXPECT_EQ(std::memcmp(&alone, &hostId, sizeof(CLSID)), 0);
  InstalledMeshField companion;
  const CLSID withCompanion = classIdOf();
  EXPECT_EQ(std::memcmp(&withCompanion, &companionId, sizeof(CLSID)), 0);
}

}  // namespace

namespace {

// The state the field keeps for the companion: per drawing, for the process, and the flags
// that can only be set.
TEST(AcMeshFieldState, QueuesAndFlagsKeepWhatTheCompanionPutsAndEmptyOnRequest) {
  TRV_CAcMeshField field;
  TRV_CAcMeshField::addPolygonalsToReInit(&field);
  // The second add of the same field changes nothing: the queue holds a field once, so its size
  // stays 1.
  TRV_CAcMeshField::addPolygonalsToReInit(&field);
  EXPECT_EQ(TRV_CAcMeshField::getPolygonalsToReInit().size(), 1u);
  TRV_CAcMeshField::delPolygonalsToReInit();
  EXPECT_TRUE(TRV_CAcMeshField::getPolygonalsToReInit().empty());

  // The pointer given here leads to the same set that getStaticEraseList reads, so an insert
  // through one shows in the other.
  TRV_CAcMeshField::getEraseList()->insert(&field);
  EXPECT_EQ(TRV_CAcMeshField::getStaticEraseList().count(&field), 1u);
  TRV_CAcMeshField::clearEraseList();
  EXPECT_TRUE(TRV_CAcMeshField::getStaticEraseList().empty());

  // A queued field without bending data has nothing to correct; the queue empties all the same.
  TRV_CAcMeshField::addMeshCorrDim(&field);
  EXPECT_EQ(TRV_CAcMeshField::meshCorrDimLength(), 1);
  TRV_CAcMeshField::meshCorrDim();
  EXPECT_EQ(TRV_CAcMeshField::meshCorrDimLength(), 0);

  TRV_CAcMeshField::setImportMS(1);
  EXPECT_EQ(TRV_CAcMeshField::getImportMS(), 1);
  TRV_CAcMeshField::setImportMS(0);
  EXPECT_EQ(TRV_CAcMeshField::getImportMS(), 0);

  // This flag stays 1 for tests that run later in the same process.
  TRV_CAcMeshField::setDwgIsCloseing();
  EXPECT_EQ(TRV_CAcMeshField::getDwgIsCloseing(), 1);
}

// A field that goes leaves every queue: none holds a freed field for a later pass.
TEST(AcMeshFieldState, AFieldThatGoesLeavesTheQueues) {
  {
    // The inner block ends the field's life before the checks, so its destructor has to take it
    // out of all three queues.
    TRV_CAcMeshField gone;
    TRV_CAcMeshField::addMeshCorrDim(&gone);
    TRV_CAcMeshField::addPolygonalsToReInit(&gone);
    TRV_CAcMeshField::getEraseList()->insert(&gone);
  }
  // A length of zero also presumes that no earlier test left a field queued.
  EXPECT_EQ(TRV_CAcMeshField::meshCorrDimLength(), 0);
  EXPECT_TRUE(TRV_CAcMeshField::getPolygonalsToReInit().empty());
  EXPECT_TRUE(TRV_CAcMeshField::getStaticEraseList().empty());
}

}  // namespace
