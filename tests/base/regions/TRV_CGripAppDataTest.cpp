// Grip application data: the per-document pool behind trvAddGripPoint, the hull and the
// conversions between grips, application data, indices and points.
#include "TRV_CGripAppData.h"

#include <gtest/gtest.h>

#include <memory>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "TRV_CDrawScaler.h"

namespace {

// Each test gets a fresh working database, so it starts on a pool that no other test has filled.
// The pool size and the indices checked below depend on that.
class GripAppData : public testing::Test {
 protected:
  void SetUp() override {
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = std::make_unique<AcDbDatabase>();
    acdbHostApplicationServices()->setWorkingDatabase(m_db.get());
  }
  void TearDown() override {
    // The earlier database is put back before this one is destroyed, so the host is never left
    // with a working database that no longer exists.
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    m_db.reset();
  }
  // The host frees the grip records it is given; a test that collects grips does the same.
  static void freeGrips(AcDbGripDataPtrArray& grips) {
    for (int i = 0; i < grips.length(); ++i) delete grips[i];
    grips.setLogicalLength(0);
  }
  static int indexOf(const AcDbGripData* grip) {
    // The cast is unchecked: it holds for grips made by trvAddGripPoint, not for a plain
    // AcDbGripData such as the two added by hand below.
    return static_cast<const TRV_CGripAppData*>(grip->appData())->index();
  }

  AcDbDatabase* m_previous = nullptr;
  std::unique_ptr<AcDbDatabase> m_db;
};

TEST_F(GripAppData, GripsCarryTheirIndexAndTheNextRequestReusesTheSameData) {
  AcDbGripDataPtrArray grips;
  for (int i = 0; i < 3; ++i) trvAddGripPoint(grips, AcGePoint3d(i, 0, 0), 0);
  ASSERT_EQ(grips.length(), 3);
  // The addresses are kept past the deletion of the grips, because the application data belongs to
  // the pool and outlives the grip that points to it.
  const void* first[3];
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(indexOf(grips[i]), i);
    first[i] = grips[i]->appData();
  }
  // The 1 reserves room and adds no element, so the array holds one point after the append and the
  // copy brings it to 1 + 3 = 4.
  AcGePoint3dArray points(1);
  points.append(AcGePoint3d(9, 9, 9));
  trvCopyGripData2PtArray(grips, points);
  ASSERT_EQ(points.length(), 4);  // appended behind what was there
  EXPECT_EQ(points[3], AcGePoint3d(2, 0, 0));
  freeGrips(grips);

  for (int i = 0; i < 3; ++i) trvAddGripPoint(grips, AcGePoint3d(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(grips[i]->appData(), first[i]);
  freeGrips(grips);

  // Another drawing has a pool of its own.
  AcDbDatabase other;
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  trvAddGripPoint(grips, AcGePoint3d(), 0);
  EXPECT_NE(grips[0]->appData(), first[0]);
  EXPECT_EQ(indexOf(grips[0]), 0);
  freeGrips(grips);
  // The local database dies at the end of this body, before TearDown runs, so the working database
  // has to be switched back here.
  acdbHostApplicationServices()->setWorkingDatabase(m_db.get());
}

TEST_F(GripAppData, PoolEntriesKeepTheirIndexWhenTheArrayHoldsGripsFromElsewhere) {
  AcDbGripDataPtrArray grips;
  // Two foreign grips take places 0 and 1, so the grip added next gets index 2. The pool must then
  // grow to three entries at once, with 0 and 1 numbered as well.
  grips.append(new AcDbGripData());
  grips.append(new AcDbGripData());
  trvAddGripPoint(grips, AcGePoint3d(), 0);
  EXPECT_EQ(indexOf(grips[2]), 2);
  const std::vector<TRV_CGripAppData*>& pool = TRV_CGripAppData::getVecDataApp();
  ASSERT_EQ(pool.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(pool[k]->index(), k);
  freeGrips(grips);
}

TEST_F(GripAppData, AScaledGripFollowsTheDrawingScalersMatrix) {
  // The matrix is shared static state. It is restored before the checks, which also shows that the
  // point is scaled when the grip is added: (1,1,0) becomes (2,2,0) with a last argument of 1 and
  // stays as it is with 0.
  AcGeMatrix3d& matrix = TRV_CDrawScaler::ms_ScaleMatrix.get();
  const AcGeMatrix3d saved = matrix;
  matrix = AcGeMatrix3d::scaling(2.0);
  AcDbGripDataPtrArray grips;
  trvAddGripPoint(grips, AcGePoint3d(1, 1, 0), 1);
  trvAddGripPoint(grips, AcGePoint3d(1, 1, 0), 0);
  matrix = saved;
  EXPECT_EQ(grips[0]->gripPoint(), AcGePoint3d(2, 2, 0));
  EXPECT_EQ(grips[1]->gripPoint(), AcGePoint3d(1, 1, 0));
  freeGrips(grips);
}

TEST_F(GripAppData, IndicesGoThroughAHullAndComeBackInOrder) {
  AcDbIntArray indices;
  indices.append(4);
  indices.append(0);
  TRV_CGripAppDataHull hull;
  trvCopyIntArray2AppData(indices, hull);
  const AcDbVoidPtrArray& appData = hull;
  ASSERT_EQ(appData.length(), 2);
  EXPECT_EQ(static_cast<TRV_CGripAppData*>(appData[0])->index(), 4);
  EXPECT_EQ(static_cast<TRV_CGripAppData*>(appData[1])->index(), 0);

  AcDbIntArray back;
  // The 7 already in the array shows that the copy appends: the result is 7, 4, 0.
  back.append(7);
  trvCopyAppData2IntArray(hull.getGripAddData(), back);
  ASSERT_EQ(back.length(), 3);
  EXPECT_EQ(back[1], 4);
  EXPECT_EQ(back[2], 0);

  // A missing entry keeps its place, naming no grip.
  AcDbVoidPtrArray withGap;
  // This array borrows its pointers from the hull, which goes on owning them, so nothing is
  // deleted through it.
  withGap.append(appData[0]);
  withGap.append(nullptr);
  withGap.append(appData[1]);
  AcDbIntArray aligned;
  trvCopyAppData2IntArray(withGap, aligned);
  ASSERT_EQ(aligned.length(), 3);
  EXPECT_EQ(aligned[0], 4);
  EXPECT_EQ(aligned[1], -1);
  EXPECT_EQ(aligned[2], 0);

  // Moved, the entries have one owner: the sanitizer sees no double delete.
  TRV_CGripAppDataHull moved(std::move(hull));
  EXPECT_EQ(moved.getGripAddData().length(), 2);
  EXPECT_EQ(hull.getGripAddData().length(), 0);  // NOLINT: checking the moved-from state
}

}  // namespace
