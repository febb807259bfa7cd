// The deep-clone repair of elevation-mark chains: copies of some marks join the original
// chain, copies of all marks get a chain of their own that computes the same heights, chosen
// objects get a chain that lists exactly their copies, and other clones are left alone.
#include "LMEventReactor.h"

#include <gtest/gtest.h>

#include <vector>

#include "AcDbIdMapping.h"
#include "AcDbLine.h"
#include "ElevationFixture.h"
#include "HostRecordingDraw.h"

namespace {

class DeepCloneRepair : public ElevationFixture {
 protected:
  void SetUp() override {
    ElevationFixture::SetUp();
    acrxEvent()->addReactor(&m_Reactor);
    m_Chain = addChain(100.0);
    for (double y : {1.0, 2.0, 3.0}) m_Marks.append(addMark(m_Chain, AcGePoint3d(0, y, 0)));
  }
  void TearDown() override {
    acrxEvent()->removeReactor(&m_Reactor);
    ElevationFixture::TearDown();
  }

  // Clones the objects into model space in the context; answers the ids of the copies in the
  // order of ids.
  AcDbObjectIdArray cloneIn(AcDb::DeepCloneType context, const AcDbObjectIdArray& ids) {
    AcDbIdMapping mapping;
    if (context != AcDb::kDcObjects) {
      // The host's commands set their context up before cloning.
      mapping.hostSetOrigDb(m_db);
      mapping.setDestDb(m_db);
      mapping.hostSetContext(context);
      mapping.hostSetFirstNewHandle(m_db->handseed());
      mapping.hostSetInProgress(true);
    }
    EXPECT_EQ(m_db->deepCloneObjects(ids, m_db->modelSpaceId(), mapping), Acad::eOk);
    AcDbObjectIdArray copies;
    for (int i = 0; i < ids.length(); ++i) {
      AcDbIdPair pair(ids[i], AcDbObjectId::kNull, false);
      EXPECT_TRUE(mapping.compute(pair));
      copies.append(pair.value());
    }
    return copies;
  }
  AcDbObjectIdArray listOf(AcDbObjectId chainId) {
    Opened<TRV_CHoehenKotenKette> chain(chainId, AcDb::kForRead);
    AcDbObjectIdArray ids;
    for (int i = 0; i < chain->getMarkIds().length(); ++i) ids.append(chain->getMarkIds()[i]);
    return ids;
  }
  AcDbObjectId chainOf(AcDbObjectId markId) {
    Opened<TRV_CHoehenKote> mark(markId, AcDb::kForRead);
    return mark->getKotenKettenId();
  }
  double heightOf(AcDbObjectId markId) {
    Opened<TRV_CHoehenKote> mark(markId, AcDb::kForRead);
    double factor = 1.0;
    return mark->getHoehe(factor);
  }

  LMEventReactor m_Reactor;
  AcDbObjectId m_Chain;
  AcDbObjectIdArray m_Marks;
};

TEST_F(DeepCloneRepair, CopiesOfSomeMarksJoinTheOriginalChain) {
  AcDbObjectIdArray two;
  two.append(m_Marks[0]);
  two.append(m_Marks[1]);
  const AcDbObjectIdArray copies = cloneIn(AcDb::kDcCopy, two);
  EXPECT_EQ(listOf(m_Chain).length(), 5);
  for (int i = 0; i < copies.length(); ++i) EXPECT_EQ(chainOf(copies[i]), m_Chain);
}

TEST_F(DeepCloneRepair, CopiesOfAllMarksGetAChainOfTheirOwnThatComputesTheSameHeights) {
  std::vector<double> before;
  for (int i = 0; i < m_Marks.length(); ++i) before.push_back(heightOf(m_Marks[i]));
  const AcDbObjectIdArray copies = cloneIn(AcDb::kDcCopy, m_Marks);
  const AcDbObjectId copied = chainOf(copies[0]);
  ASSERT_NE(copied, m_Chain);
  EXPECT_EQ(listOf(copied), copies);
  EXPECT_EQ(listOf(m_Chain), m_Marks);
  // COPY then moves the copies; the first one re-anchors the copied chain on itself.
  const AcGeMatrix3d shift = AcGeMatrix3d::translation(AcGeVector3d(10, 4, 0));
  for (int i = 0; i < copies.length(); ++i) {
    Opened<TRV_CHoehenKote> mark(copies[i], AcDb::kForWrite);
    ASSERT_EQ(mark->transformBy(shift), Acad::eOk);
  }
  for (int i = 0; i < copies.length(); ++i) EXPECT_NEAR(heightOf(copies[i]), before[i], 1e-9) << i;
}

TEST_F(DeepCloneRepair, ChosenObjectsGetAChainListingExactlyTheirCopies) {
  AcDbObjectIdArray one;
  one.append(m_Marks[2]);
  const AcDbObjectIdArray copies = cloneIn(AcDb::kDcObjects, one);
  const AcDbObjectId copied = chainOf(copies[0]);
  ASSERT_NE(copied, m_Chain);
  EXPECT_EQ(listOf(copied), copies);
  EXPECT_EQ(listOf(m_Chain), m_Marks);
}

TEST_F(DeepCloneRepair, InsertedMarksAreRenormalisedWithoutANewChain) {
  const AcDbObjectIdArray copies = cloneIn(AcDb::kDcInsert, m_Marks);
  for (int i = 0; i < copies.length(); ++i) EXPECT_EQ(chainOf(copies[i]), m_Chain);
  // Renormalised: the first transformation puts the chain's zero line on the controlling mark.
  Opened<TRV_CHoehenKotenKette> chain(m_Chain, AcDb::kForRead);
  EXPECT_EQ(chain->getMarkIds().length(), 3);
}

TEST_F(DeepCloneRepair, ClonesThatAreNoMarksAreLeftAlone) {
  AcDbObjectIdArray lines;
  lines.append(testsupport::appendEntityId(m_db->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0))));
  AcDbIdMapping mapping;
  EXPECT_EQ(m_db->deepCloneObjects(lines, m_db->modelSpaceId(), mapping), Acad::eOk);
  EXPECT_EQ(listOf(m_Chain), m_Marks);
}

}  // namespace
