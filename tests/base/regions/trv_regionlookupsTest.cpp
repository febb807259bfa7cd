// The scale and multiplier lookups over the drawing's lists, the snapshots they take of
// each carrier, viewport containment and the rescale list.
#include "trv_regionlookups.h"

#include <gtest/gtest.h>

#include <cmath>

#include "AcDbBlockReference.h"
#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "AcDbViewport.h"
#include "AcUt.h"
#include "RecordingRegion.h"
#include "RegionTestSupport.h"
#include "TRV_CObjSetup.h"
#include "TRV_CSScRescaleList.h"
#include "TRV_CSScale.h"
#include "trv_moduleglue.h"
#include "trv_setupaccess.h"

// A clip outline whose containment question ends with the assertion box.
class AbortingOutline : public AcDbPolyline {
 public:
  HOST_RX_DECLARE_MEMBERS(AbortingOutline);
  using AcDbPolyline::getClosestPointTo;
  // Replaces the closest-point query with an assertion box. When the box is answered with Abort an
  // exception leaves this method; the return is reached only if the box comes back normally.
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d&, AcGePoint3d&, Adesk::Boolean) const override {
    trvAssertFailed("eNotApplicable", "clip", 1);
    return Acad::eNotApplicable;
  }
};
HOST_RX_DEFINE_MEMBERS(AbortingOutline)
HOST_RX_DEFINE_RXINIT(AbortingOutline, AcDbPolyline, 0, 0, 0, "TRV_ABORTINGOUTLINE", "TRVLOOKUPTEST_APP")

namespace {

using namespace regiontest;

// Sets the drawing scale to 100, so the factor expected for a carrier is its own scale divided by
// 100. m_entity is the model-space line whose space decides which carriers count.
class RegionLookups : public RegionDrawing {
 protected:
  void SetUp() override {
    RegionDrawing::SetUp();
    // The setup object stores the drawing scale, so its class has to be registered and the
    // hierarchy built before the scale is set below.
    TRV_CObjSetup::rxInit();
    acrxBuildClassHierarchy();
    ASSERT_EQ(trv_setDwgScaleToSetup(100.0, m_db.get()), Acad::eOk);
    m_entity = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  }

  AcDbObjectId scaleRegion(double x0, double y0, double x1, double y1, double scale,
                           AcDbObjectId space = AcDbObjectId::kNull) {
    const AcDbObjectId id =
        append(new TRV_CSecondaryScale(AcGePoint2d(x0, y0), AcGePoint2d(x1, y1), scale, 0), space);
    // Constructing and appending a region does not list it, so the helper does. The order of the
    // helper calls is therefore the order in which the lookup meets the carriers.
    get_SecScaleList().append(id);
    return id;
  }
  AcDbObjectId multiplierArea(double x0, double y0, double x1, double y1, int multiplier) {
    const AcDbObjectId id = append(new TRV_CMultiplArea(AcGePoint2d(x0, y0), AcGePoint2d(x1, y1), multiplier, 0));
    get_MultiplList().append(id);
    return id;
  }
  // The factor for the model-space line at the point.
  double factorAt(double x, double y) {
    const double point[3] = {x, y, 0.0};
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenObject(entity, m_entity, AcDb::kForRead), Acad::eOk);
    // The lookup takes an entity that is already open and leaves it open; closing it stays with
    // this helper.
    const double factor = trv_nm_checkEnt(point, 0, entity);
    entity->close();
    return factor;
  }
  static int multiplierAt(double x, double y) {
    const double point[3] = {x, y, 0.0};
    // The multiplier lookup gets a point and no entity, unlike the scale lookup above.
    return PvmuChk(point);
  }
  AcDbObjectId viewport(double cx, double cy, double w, double h, double scale) {
    auto* vp = new AcDbViewport();
    vp->setCenterPoint(AcGePoint3d(cx, cy, 0));
    vp->setWidth(w);
    vp->setHeight(h);
    vp->setCustomScale(scale);
    // Viewports go into paper space, so they can be carriers only for entities that lie there as
    // well.
    return append(vp, m_db->paperSpaceId());
  }

  AcDbObjectId m_entity;
};

TEST_F(RegionLookups, WithEmptyListsTheFactorIs1AndTheMultiplier1) {
  EXPECT_EQ(factorAt(5, 5), 1.0);
  EXPECT_EQ(multiplierAt(5, 5), 1);
}

TEST_F(RegionLookups, TheFactorIsTheRatioOfTheFirstContainingScaleToTheDrawingScale) {
  scaleRegion(0, 0, 10, 10, 20.0);
  scaleRegion(5, 0, 20, 10, 50.0);   // overlaps the first, listed after it
  scaleRegion(30, 0, 40, 10, 100.0);  // the drawing's own scale
  struct Case {
    double x, y, factor;
  };
  // The point (7, 5) lies in both of the first two regions and takes 20 / 100 = 0.2, not 50 / 100.
  // The point (25, 5) falls in the gap between 20 and 30 and (5, 11) above the regions, so both
  // get the neutral 1.0.
  const Case cases[] = {
      {2, 2, 0.2}, {7, 5, 0.2},   // the first listed wins where they overlap
      {10, 5, 0.2},               // on the outline
      {15, 5, 0.5}, {35, 5, 1.0}, {25, 5, 1.0}, {5, 11, 1.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(factorAt(c.x, c.y), c.factor) << c.x << ',' << c.y;
}

// The order rule is the reverse of the scale's: (7, 5) lies in both areas and gets 3, from the one
// listed later. The corner (20, 10) shows that the outline itself counts as inside.
TEST_F(RegionLookups, TheMultiplierIsTheLastContainingAreas) {
  multiplierArea(0, 0, 10, 10, 2);
  multiplierArea(5, 0, 20, 10, 3);
  EXPECT_EQ(multiplierAt(2, 2), 2);
  EXPECT_EQ(multiplierAt(7, 5), 3);
  EXPECT_EQ(multiplierAt(20, 10), 3);
  EXPECT_EQ(multiplierAt(25, 5), 1);
}

TEST_F(RegionLookups, CarriersInAnotherSpaceOrErasedContainNothing) {
  scaleRegion(0, 0, 10, 10, 20.0, m_db->paperSpaceId());
  EXPECT_EQ(factorAt(5, 5), 1.0);  // the line is in model space

  // Empties the list so that the model-space region added next is the only carrier that can
  // answer.
  get_SecScaleList().setLogicalLength(0);
  const AcDbObjectId id = scaleRegion(0, 0, 10, 10, 20.0);
  EXPECT_DOUBLE_EQ(factorAt(5, 5), 0.2);
  {
    // The scope keeps the companion installed just for the erase.
    companion::InstalledRegion companion;  // regions are erased through it
    TRV_CRegion* region = nullptr;
    ASSERT_EQ(acdbOpenObject(region, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(region->erase(), Acad::eOk);
    region->close();
  }
  EXPECT_EQ(factorAt(5, 5), 1.0);
  // A snapshot of an erased carrier has the null id, the same sign that an entity which is no
  // carrier gives.
  EXPECT_EQ(TRV_CSScale(id).objectId(), AcDbObjectId::kNull);
}

TEST_F(RegionLookups, WithoutADrawingScaleThereIsNoRatio) {
  scaleRegion(0, 0, 10, 10, 20.0);
  // The drawing scale is the divisor of the ratio. With 0 there is nothing to divide by, and the
  // lookup answers 1.0 although the point lies inside the region.
  ASSERT_EQ(trv_setDwgScaleToSetup(0.0, m_db.get()), Acad::eOk);
  EXPECT_EQ(factorAt(5, 5), 1.0);
}

// A tagged block reference carries whatever real its data holds, as a damaged record may.
TEST_F(RegionLookups, ANonFiniteCarrierScaleGivesNoRatio) {
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(m_db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* block = new AcDbBlockTableRecord();
  block->setName("MARK");
  AcDbObjectId blockId;
  // The record joins the table before it receives entities, and both are closed afterwards so that
  // later code can open them.
  ASSERT_EQ(table->add(blockId, block), Acad::eOk);
  // This line gives the block its extents from (0, 0) to (2, 2), so the test point (1, 1) lies
  // inside the reference placed at the origin.
  block->appendAcDbEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 0)));
  block->close();
  table->close();
  for (double scale : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    auto* reference = new AcDbBlockReference(AcGePoint3d(0, 0, 0), blockId);
    resbuf* tag = acutBuildList(1001, "TRVI_NM", 1040, scale, 0);
    reference->setXData(tag);
    // setXData copies the chain, so the caller still owns it and releases it here.
    acutRelRb(tag);
    // The references of earlier passes lie at the same place. Without this the first of them would
    // stay in the list beside the new one.
    get_SecScaleList().setLogicalLength(0);
    get_SecScaleList().append(append(reference));
    EXPECT_EQ(factorAt(1, 1), 1.0) << scale;
  }
}

// Abort in a box raised while a carrier is open ends the question, and the carrier is
// closed all the same. A clip outline that is asked raises such a box.
TEST_F(RegionLookups, AnAbortWhileACarrierIsOpenEndsTheLookupAndClosesTheCarrier) {
  AbortingOutline::rxInit();
  acrxBuildClassHierarchy();
  auto* clip = new AbortingOutline();
  addOutline(*clip, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const AcDbObjectId clipId = append(clip, m_db->paperSpaceId());
  // The viewport covers the same square as the clip, so the point (5, 5) gives the lookup a reason
  // to ask the clip outline.
  const AcDbObjectId clippedId = viewport(5, 5, 10, 10, 0.5);
  AcDbViewport* vp = nullptr;
  ASSERT_EQ(acdbOpenObject(vp, clippedId, AcDb::kForWrite), Acad::eOk);
  vp->setNonRectClipEntityId(clipId);
  vp->setNonRectClipOn();
  vp->close();
  get_SecScaleList().append(clippedId);
  // The entity must share the viewport's space; a model-space line would have the carrier skipped
  // before its clip is asked.
  const AcDbObjectId paperLine = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), m_db->paperSpaceId());
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenObject(entity, paperLine, AcDb::kForRead), Acad::eOk);
  // Answers the next box with Abort.
  host::MessageBoxes::script({IDABORT});
  const double point[3] = {5.0, 5.0, 0.0};
  EXPECT_ANY_THROW(trv_nm_checkEnt(point, 0, entity));
  entity->close();
  EXPECT_EQ(boxes(), 1u);
  // Opening for write fails while somebody still has the object open, so eOk here proves that the
  // carrier was closed on the way out.
  ASSERT_EQ(acdbOpenObject(vp, clippedId, AcDb::kForWrite), Acad::eOk);
  vp->close();
}

TEST_F(RegionLookups, ViewportsAndTaggedBlockReferencesAreScaleCarriersToo) {
  const AcDbObjectId atOne = viewport(5, 5, 10, 10, 1.0);
  const AcDbObjectId atHalf = viewport(25, 5, 10, 10, 0.5);
  // A viewport at scale 1 shows the drawing at its own scale and is no carrier: the snapshot keeps
  // the null id and a scale of 0.
  const TRV_CSScale one(atOne);
  EXPECT_EQ(one.objectId(), AcDbObjectId::kNull);
  EXPECT_EQ(one.nmst(), 0.0);
  const TRV_CSScale half(atHalf);
  EXPECT_EQ(half.objectId(), atHalf);
  EXPECT_EQ(half.blockId(), m_db->paperSpaceId());
  // With the drawing scale 100 and the custom scale 0.5 this is 100 / 0.5 = 200.
  EXPECT_DOUBLE_EQ(half.nmst(), 200.0);  // drawing scale / custom scale
  EXPECT_EQ(half.isSSC(), 1);
  EXPECT_EQ(half.isPointInside(AcGePoint3d(25, 5, 0), nullptr), 0);  // the active layout is model space

  // A block reference tagged with a scale.
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(m_db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* block = new AcDbBlockTableRecord();
  block->setName("DETAIL");
  AcDbObjectId blockId;
  ASSERT_EQ(table->add(blockId, block), Acad::eOk);
  block->appendAcDbEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 0)));
  block->close();
  table->close();
  auto* reference = new AcDbBlockReference(AcGePoint3d(50, 0, 0), blockId);
  resbuf* tag = acutBuildList(1001, "TRVI_NM", 1040, 25.0, 0);
  reference->setXData(tag);
  acutRelRb(tag);
  const AcDbObjectId referenceId = append(reference);
  get_SecScaleList().append(referenceId);
  // The reference at (50, 0) covers x from 50 to 52. The point (51, 1) is inside and gives 25 /
  // 100 = 0.25, while (53, 1) is outside and gives 1.0.
  EXPECT_DOUBLE_EQ(factorAt(51, 1), 0.25);
  EXPECT_EQ(factorAt(53, 1), 1.0);
  EXPECT_EQ(TRV_CSScale(m_entity).objectId(), AcDbObjectId::kNull);  // an untagged entity
}

TEST_F(RegionLookups, AClippedViewportAsksItsClipBoundaryAndARectangularOneItsExtents) {
  auto* clip = new AcDbPolyline();
  // The triangle's long side is the line x + y = 10. The point (2, 2) is inside it; (8, 8) is
  // beyond it but still within the viewport's square from 0 to 10.
  addOutline(*clip, {{0, 0}, {10, 0}, {0, 10}});
  const AcDbObjectId clipId = append(clip, m_db->paperSpaceId());
  const AcDbObjectId clippedId = viewport(5, 5, 10, 10, 0.5);
  AcDbViewport* vp = nullptr;
  ASSERT_EQ(acdbOpenObject(vp, clippedId, AcDb::kForWrite), Acad::eOk);
  vp->setNonRectClipEntityId(clipId);
  vp->setNonRectClipOn();
  EXPECT_EQ(trv_isPointInsideViewPort(AcGePoint3d(2, 2, 0), vp), 1);
  EXPECT_EQ(trv_isPointInsideViewPort(AcGePoint3d(8, 8, 0), vp), 0);    // inside the extents
  EXPECT_EQ(trv_isPointInsideViewPort(AcGePoint3d(30, 30, 0), vp), 0);  // the extents are not asked
  vp->setNonRectClipOff();
  EXPECT_EQ(trv_isPointInsideViewPort(AcGePoint3d(8, 8, 0), vp), 1);
  // The answers differ by the way they are found: a clip boundary says 0 for outside, the plain
  // extents say -1. A caller that tests for inside has to compare with 1, since -1 is not zero.
  EXPECT_EQ(trv_isPointInsideViewPort(AcGePoint3d(30, 30, 0), vp), -1);
  vp->close();
}

TEST_F(RegionLookups, RefreshedCarriersEnterTheRescaleListOnce) {
  // The rescale list is static and outlives a test, so it is emptied before anything is counted.
  TRV_CSScRescaleList::deleteRescaleList();
  const AcDbObjectId id = scaleRegion(0, 0, 10, 10, 20.0);
  TRV_CSScale snapshot(id);
  EXPECT_EQ(snapshot.modified(), Acad::eOk);
  EXPECT_EQ(snapshot.modified(), Acad::eOk);
  // This is the third attempt to enter the same id, after two refreshes; the list must still hold
  // it once.
  TRV_CSScRescaleList::addToRescaleList(id);
  ASSERT_EQ(TRV_CSScRescaleList::getRescaleList().length(), 1);
  EXPECT_EQ(TRV_CSScRescaleList::getRescaleList()[0], id);
  TRV_CSScRescaleList::deleteRescaleList();
  EXPECT_EQ(TRV_CSScRescaleList::getRescaleList().length(), 0);

  // An area's refresh takes its new multiplier and stays out of the list.
  const AcDbObjectId areaId = multiplierArea(0, 0, 10, 10, 2);
  TRV_CSScale area(areaId);
  TRV_CMultiplArea* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, areaId, AcDb::kForWrite), Acad::eOk);
  // The change comes after the snapshot was taken, so the 9 read below can only come from
  // modified() asking the carrier again.
  opened->setMultiplier(9);
  opened->close();
  EXPECT_EQ(area.modified(), Acad::eOk);
  EXPECT_EQ(area.getMultiplier(), 9);
  EXPECT_EQ(TRV_CSScRescaleList::getRescaleList().length(), 0);
  EXPECT_EQ(TRV_CSScale(AcDbObjectId::kNull).modified(), Acad::eNullObjectId);
}

}  // namespace
