// Stretching, cloning and extending a mesh field, and the statuses its hand-offs to the
// companion give when the companion throws.
#include "TRV_CAcMeshField.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "AcDbIdMapping.h"
#include "DrawingEntities.h"
#include "RecordingReinforcement.h"
#include "WorkingDrawingTest.h"
#include "trv_recordframe.h"

using companion::InstalledMeshField;
using companion::InstalledViewObject;
using testsupport::appendEntity;

namespace {

// The tests ask a field for edits and copies while recording companions are in scope:
// InstalledMeshField counts the calls and keeps their arguments, InstalledViewObject supplies the
// name of the running command. The answers depend on which of them is installed, on that command
// and on whether the field lives in a drawing. The class is registered before each test, and a
// field from fieldInDrawing arrives open for write and has to be closed by the test that took it.
class AcMeshFieldEdit : public testsupport::WorkingDrawingTest {
 protected:
  void SetUp() override {
    WorkingDrawingTest::SetUp();
    TRV_CAcMeshField::rxInit();  // copies are made through the class
  }
  // A field in the working drawing's model space, opened for write for the test.
  TRV_CAcMeshField* fieldInDrawing() {
    TRV_CAcMeshField* field = appendEntity(m_db->modelSpaceId(), new TRV_CAcMeshField());
    AcDbObject* opened = nullptr;
    // Opening for write fails while the field is open elsewhere, so appendEntity must have given
    // it back closed. The opened pointer leads to the same object, which is why the caller can
    // close it through the returned field.
    EXPECT_EQ(acdbOpenObject(opened, field->objectId(), AcDb::kForWrite), Acad::eOk);
    return field;
  }
};

TEST_F(AcMeshFieldEdit, StretchPointsAreTheCompanionsGripPointsAndNoneWithoutIt) {
  TRV_CAcMeshField field;
  AcGePoint3dArray points;
  EXPECT_EQ(field.getStretchPoints(points), Acad::eOk);
  EXPECT_EQ(points.length(), 0);

  InstalledMeshField companion;
  // The first call left the array empty, so the two points found in it later are exactly the
  // companion's.
  companion.gripPoints = {AcGePoint3d(1.0, 2.0, 0.0), AcGePoint3d(4.0, 2.0, 0.0)};
  EXPECT_EQ(field.getStretchPoints(points), Acad::eOk);
  ASSERT_EQ(points.length(), 2);
  EXPECT_EQ(points[0], AcGePoint3d(1.0, 2.0, 0.0));
  EXPECT_EQ(points[1], AcGePoint3d(4.0, 2.0, 0.0));
}

TEST_F(AcMeshFieldEdit, MovedStretchPointsReachTheCompanionAsGripIndicesAndTheirApplicationData) {
  TRV_CAcMeshField* field = fieldInDrawing();
  AcDbIntArray indices;
  // The indices 0 and 2 leave a gap, so passing on positions in the array, 0 and 1, would be
  // noticed.
  indices.append(0);
  indices.append(2);
  EXPECT_EQ(field->moveStretchPointsAt(indices, AcGeVector3d(1.0, 0.0, 0.0)), Acad::eOk);  // nobody to ask

  InstalledMeshField companion;
  EXPECT_EQ(field->moveStretchPointsAt(indices, AcGeVector3d(1.0, 0.0, 0.0)), Acad::eOk);
  ASSERT_EQ(companion.count("moveGripPointsAt"), 1);
  ASSERT_EQ(companion.movedIndices.length(), 2);
  EXPECT_EQ(companion.movedIndices[0], 0);
  EXPECT_EQ(companion.movedIndices[1], 2);
  // The companion gets the application data of the same two grips beside their indices, and both
  // lists have to agree.
  EXPECT_EQ(companion.movedAppDataIndices, (std::vector<int>{0, 2}));
  field->close();
}

TEST_F(AcMeshFieldEdit, AZeroGripMoveOfAFieldInADrawingDoesNotReachTheCompanion) {
  InstalledMeshField companion;
  const AcDbVoidPtrArray noData;
  TRV_CAcMeshField* field = fieldInDrawing();
  // The field answers a zero offset itself with eOk, so the count stays at 0.
  EXPECT_EQ(field->moveGripPointsAt(noData, AcGeVector3d(0.0, 0.0, 0.0), 0), Acad::eOk);
  EXPECT_EQ(companion.count("moveGripPointsAt"), 0);
  field->close();

  // A field that is in no drawing passes the same zero offset on, and the count rises from 0 to 1.
  TRV_CAcMeshField newField;
  EXPECT_EQ(newField.moveGripPointsAt(noData, AcGeVector3d(0.0, 0.0, 0.0), 0), Acad::eOk);
  EXPECT_EQ(companion.count("moveGripPointsAt"), 1);
}

TEST_F(AcMeshFieldEdit, ExtendingLeavesTheOutlineAsItIs) {
  TRV_CAcMeshField field;
  // A new field has the vertices 0 and 1, so index 2 appends a third one; its position away from
  // the origin would show a change made by either form of extend.
  field.addVertexAt(2, AcGePoint2d(5.0, 5.0));
  EXPECT_EQ(field.extend(3.0), Acad::eOk);
  EXPECT_EQ(field.extend(Adesk::kTrue, AcGePoint3d(-9.0, 0.0, 0.0)), Acad::eOk);
  ASSERT_EQ(field.numVerts(), 3u);
  AcGePoint2d vertex;
  field.getPointAt(2, vertex);
  EXPECT_EQ(vertex, AcGePoint2d(5.0, 5.0));
}

// Copies the field of the drawing into model space, or into another drawing's; answers
// whether a copy was made.
bool copied(AcDbDatabase* db, AcDbObjectId fieldId, bool wblock) {
  AcDbObjectIdArray ids;
  ids.append(fieldId);
  AcDbIdMapping idMap;
  // The target drawing lives only for this call, so a copy made into it goes with it and just the
  // answer is left.
  AcDbDatabase other;
  // A refused copy may fail the whole call: only the mapping tells.
  if (wblock)
    db->wblockCloneObjects(ids, other.modelSpaceId(), idMap, AcDb::kDrcIgnore);
  else
    db->deepCloneObjects(ids, db->modelSpaceId(), idMap);
  // The pair starts with the null id and not cloned, and compute fills it in from the mapping. All
  // three tests are needed: the field is in the mapping, it was really cloned, and the result has
  // an id.
  AcDbIdPair pair(fieldId, AcDbObjectId::kNull, false);
  return idMap.compute(pair) && pair.isCloned() && !pair.value().isNull();
}

TEST_F(AcMeshFieldEdit, CopiesAreMadeOnlyWithTheBarViewCompanionAndNeverDuringAGripStretch) {
  struct Case {
    const char* name;
    bool viewCompanion;
    const char* command;
    bool deepCopy;
    bool wblockCopy;
  };
  // A grip stretch blocks the deep clone alone; the copy into another drawing is still made under
  // that command.
  const Case cases[] = {
      {"no bar-view companion", false, "", false, false},
      {"an ordinary command", true, "COPY", true, true},
      {"a grip stretch", true, "GRIP_STRETCH", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AcDbObjectId fieldId = appendEntity(m_db->modelSpaceId(), new TRV_CAcMeshField())->objectId();
    // The mesh companion is installed in every case, so a difference between the cases comes from
    // the bar-view companion or its command.
    InstalledMeshField meshCompanion;
    // Held by pointer, the bar-view companion exists only in the cases that ask for it and goes at
    // the end of the round.
    std::unique_ptr<InstalledViewObject> viewCompanion;
    if (c.viewCompanion) {
      viewCompanion = std::make_unique<InstalledViewObject>();
      viewCompanion->currentCommandName = c.command;
    }
    EXPECT_EQ(copied(m_db, fieldId, false), c.deepCopy);
    EXPECT_EQ(copied(m_db, fieldId, true), c.wblockCopy);
  }
}

TEST_F(AcMeshFieldEdit, DuringAGripStretchTheFieldAnswersNotApplicableAndNoClone) {
  InstalledViewObject views;
  views.currentCommandName = "GRIP_STRETCH";
  TRV_CAcMeshField* field = fieldInDrawing();
  // The clone starts as a non-null pointer, so finding null afterwards proves that deepClone reset
  // it.
  AcDbObject* clone = field;
  AcDbIdMapping idMap;
  EXPECT_EQ(field->deepClone(nullptr, clone, idMap, Adesk::kTrue), Acad::eNotApplicable);
  EXPECT_EQ(clone, nullptr);
  field->close();
}

// A companion that fails in the middle of every operation.
struct ThrowingMeshField : InstalledMeshField {
  Acad::ErrorStatus explode(const AcDbEntity*, AcDbVoidPtrArray&) override { throw std::runtime_error("explode"); }
  Acad::ErrorStatus subErase(AcDbObject*, int) override { throw std::runtime_error("erase"); }
  Acad::ErrorStatus transformBy(AcDbEntity*, const AcGeMatrix3d&) override { throw std::runtime_error("move"); }
};

TEST_F(AcMeshFieldEdit, AFailingCompanionGivesEachOperationsOwnStatus) {
  ThrowingMeshField companion;
  TRV_CAcMeshField field;
  AcDbVoidPtrArray parts;
  // Explode and erase give the same status as with no companion at all. A transform differs: it
  // answers eOk without a companion but eNotApplicable when the companion throws.
  EXPECT_EQ(field.explode(parts), static_cast<Acad::ErrorStatus>(159));
  EXPECT_EQ(parts.length(), 0);
  EXPECT_EQ(field.subErase(Adesk::kTrue), Acad::eCannotBeErasedByCaller);
  // Even an identity matrix is handed to the companion, or its exception could not decide this
  // status.
  EXPECT_EQ(field.transformBy(AcGeMatrix3d()), Acad::eNotApplicable);
  trvRearmReports();
}

}  // namespace
