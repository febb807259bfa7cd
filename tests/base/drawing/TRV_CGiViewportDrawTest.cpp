// The viewport capture context: the viewport it draws through, its fixed viewport answers
// and the current-viewport query that a companion can take over.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayoutManager.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbTransactionManager.h"
#include "AcDbViewport.h"
#include "HostMessageBoxes.h"
#include "RecordingViewportDraw.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CObjSetup.h"
#include "trv_setupaccess.h"

namespace {

// Builds viewport captures over a scratch database and checks what they answer, which objects they
// hold open, and how they behave when an open, a lookup or a close fails. The fixture makes its
// own database the working one for each test and puts the earlier one back afterwards. Tests
// append a paper space viewport, choose model space or layout through tilemode, and then construct
// the capture. Open states are probed from outside by trying to open the same record or table for
// write. The message box log is shared by the whole process, so it is reset on both sides of a
// test to keep its counts exact.
class ViewportCapture : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&m_db);
  }
  void TearDown() override {
    // This has to happen before the fixture's members are destroyed, or the host services would
    // keep a pointer to the dead m_db.
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    host::MessageBoxes::reset();
  }

  // A layout viewport, closed, with the perspective flag given.
  AcDbObjectId addViewport(bool perspective) {
    auto* viewport = new AcDbViewport();
    viewport->setCenterPoint(AcGePoint3d(100, 100, 0));
    viewport->setWidth(80);
    viewport->setHeight(60);
    viewport->hostSetNumber(2);
    if (perspective) viewport->setPerspectiveOn();
    AcDbBlockTableRecord* paper = nullptr;
    // EXPECT is used because ASSERT returns without a value, which does not compile in a function
    // that returns an id.
    EXPECT_EQ(acdbOpenObject(paper, m_db.paperSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(paper->appendAcDbEntity(id, viewport), Acad::eOk);
    paper->close();
    // Appending leaves the entity open for write, and an object open for write cannot be opened by
    // anyone else. Without this close the capture could not read the viewport.
    viewport->close();
    return id;
  }

  // Tells whether someone still holds the active viewport record: an open for write fails as long
  // as a reader has it. On success the record is closed at once, so the probe does not disturb
  // later steps.
  Acad::ErrorStatus openActiveRecordForWrite() {
    AcDbViewportTable* table = nullptr;
    EXPECT_EQ(m_db.getViewportTable(table, AcDb::kForRead), Acad::eOk);
    AcDbViewportTableRecord* record = nullptr;
    const Acad::ErrorStatus es = table->getAt("*ACTIVE", record, AcDb::kForWrite);
    table->close();
    if (es == Acad::eOk) record->close();
    return es;
  }

  AcDbDatabase m_db;
  AcDbDatabase* m_previous = nullptr;
};

TEST_F(ViewportCapture, InModelSpaceAGivenViewportIsNotUsed) {
  // The viewport has perspective on, so the false answer below shows that the entity was passed
  // over and not merely read.
  const AcDbObjectId viewportId = addViewport(true);
  ASSERT_TRUE(m_db.tilemode());
  TRV_CGiViewportDraw draw(viewportId);
  EXPECT_TRUE(draw.viewportObjectId().isNull());
  EXPECT_EQ(draw.viewport().viewportId(), 0);
  EXPECT_FALSE(draw.viewport().isPerspective());
  EXPECT_TRUE(host::MessageBoxes::log().empty());
}

// The viewport entity is opened in a transaction that ends in the constructor: what the
// answers need is copied while it is open, and nothing is read from it later.
TEST_F(ViewportCapture, InALayoutTheViewportsIdAndPerspectiveAreKeptAfterItClosed) {
  m_db.setTilemode(Adesk::kFalse);
  const AcDbObjectId viewportId = addViewport(true);
  {
    // The inner scope ends the capture's life before the record is probed again after the block.
    TRV_CGiViewportDraw draw(viewportId, static_cast<AcGiRegenType>(kTrvRegenForOsnap), 1, 4);
    EXPECT_EQ(m_db.transactionManager()->numActiveTransactions(), 0);
    EXPECT_FALSE(viewportId.hostObject()->isReadEnabled());
    EXPECT_EQ(draw.viewportObjectId(), viewportId);
    // The number comes from the object id and not from the viewport number 2 set in addViewport.
    EXPECT_EQ(draw.viewport().viewportId(), viewportId.asOldId());
    EXPECT_TRUE(draw.viewport().isPerspective());
    EXPECT_EQ(static_cast<int>(draw.regenType()), kTrvRegenForOsnap);
    EXPECT_EQ(draw.markerToDraw(), 4);
    // The active viewport record is held for read while the capture lives.
    EXPECT_NE(openActiveRecordForWrite(), Acad::eOk);

    for (auto get : {&AcGiViewport::getModelToEyeTransform, &AcGiViewport::getEyeToModelTransform,
                     &AcGiViewport::getWorldToEyeTransform, &AcGiViewport::getEyeToWorldTransform}) {
      AcGeMatrix3d m;
      // The matrix starts as a scaling by 2, so finding the identity proves that the getter wrote
      // to it.
      m.setToScaling(2.0);
      (draw.viewport().*get)(m);
      EXPECT_EQ(m, AcGeMatrix3d::kIdentity);
    }
  }
  // The same probe that failed inside the block now succeeds, so the destructor has given up its
  // read of the record.
  EXPECT_EQ(openActiveRecordForWrite(), Acad::eOk);
  EXPECT_TRUE(host::MessageBoxes::log().empty());

  TRV_CGiViewportDraw plain(addViewport(false));
  EXPECT_FALSE(plain.viewport().isPerspective());
}

TEST_F(ViewportCapture, AViewportThatDoesNotOpenIsReportedAndLeftOut) {
  m_db.setTilemode(Adesk::kFalse);
  const AcDbObjectId viewportId = addViewport(true);
  AcDbObject* viewport = nullptr;
  ASSERT_EQ(acdbOpenObject(viewport, viewportId, AcDb::kForWrite), Acad::eOk);
  // The id stays non-null after erasing, but an ordinary open of an erased object fails, which is
  // the failure wanted here.
  viewport->erase();
  viewport->close();
  TRV_CGiViewportDraw draw(viewportId);
  ASSERT_EQ(host::MessageBoxes::log().size(), 1u);
  EXPECT_NE(host::MessageBoxes::log()[0].text.find("TRVVPDRAW"), std::string::npos);
  EXPECT_TRUE(draw.viewportObjectId().isNull());
  EXPECT_FALSE(draw.viewport().isPerspective());
}

// Abort in the assertion box throws in the base library; the capture's destructor must not
// let it out.
TEST_F(ViewportCapture, AFailingCloseOfTheActiveRecordDoesNotEscapeTheDestructor) {
  m_db.setTilemode(Adesk::kFalse);
  const AcDbObjectId viewportId = addViewport(false);
  AcDbViewportTable* table = nullptr;
  ASSERT_EQ(m_db.getViewportTable(table, AcDb::kForRead), Acad::eOk);
  AcDbObjectId activeId;
  // Only the id is fetched, so the test itself does not hold the record open when the capture
  // reads it.
  ASSERT_EQ(table->getAt("*ACTIVE", activeId), Acad::eOk);
  table->close();
  // The capture is declared inside the macro's statement, so its destructor runs there too and is
  // covered by the check.
  EXPECT_NO_THROW({
    TRV_CGiViewportDraw draw(viewportId);
    activeId.hostObject()->close();  // behind the capture's back: its own close then fails
    host::MessageBoxes::script({IDABORT});
  });
  EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
}

// An Abort while the capture is built leaves its constructor: the viewport table is closed
// and the geometry freed (the sanitizer's leak check watches it).
TEST_F(ViewportCapture, AnAbortInTheActiveRecordLookupLeavesTheTableClosed) {
  m_db.setTilemode(Adesk::kFalse);
  const AcDbObjectId viewportId = addViewport(false);
  AcDbViewportTable* table = nullptr;
  ASSERT_EQ(m_db.getViewportTable(table, AcDb::kForRead), Acad::eOk);
  AcDbViewportTableRecord* active = nullptr;
  ASSERT_EQ(table->getAt("*ACTIVE", active, AcDb::kForWrite), Acad::eOk);
  table->close();
  // The name is still looked up by the capture, but its record is now erased, so the lookup fails
  // and brings up the box that is answered with Abort.
  ASSERT_EQ(active->erase(), Acad::eOk);
  active->close();
  host::MessageBoxes::script({IDABORT});
  EXPECT_ANY_THROW({ TRV_CGiViewportDraw draw(viewportId); });
  EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
  // A table with a reader left on it cannot be opened for write, so this success shows that it was
  // closed while the exception passed through.
  ASSERT_EQ(m_db.getViewportTable(table, AcDb::kForWrite), Acad::eOk);
  table->close();
}

TEST_F(ViewportCapture, AnIdThatIsNoViewportGivesNoViewportEntity) {
  m_db.setTilemode(Adesk::kFalse);
  // Layer zero is an existing object of another class: the id is good but the type is wrong, and
  // the capture then answers as if it had no viewport.
  TRV_CGiViewportDraw draw(m_db.layerZero());
  EXPECT_TRUE(draw.viewportObjectId().isNull());
  EXPECT_EQ(draw.viewport().viewportId(), 0);
}

TEST_F(ViewportCapture, TheViewportAndDrawGiveTheirFixedAnswers) {
  TRV_CObjSetup::rxInit();
  // The scale factor is stored before the capture exists, so it is in place whenever the capture
  // reads it.
  ASSERT_EQ(trv_setScaleFacToSetup(0.001, &m_db), Acad::eOk);
  TRV_CGiViewportDraw draw(AcDbObjectId::kNull);
  const AcGiViewport& viewport = draw.viewport();
  AcGePoint2d pixels;
  viewport.getNumPixelsInUnitSquare(AcGePoint3d(), pixels);
  EXPECT_DOUBLE_EQ(pixels.x, 1000000.0);
  EXPECT_DOUBLE_EQ(pixels.y, 1000000.0);

  AcGePoint3d point(1, 2, 3);
  EXPECT_FALSE(viewport.doPerspective(point));
  EXPECT_FALSE(viewport.doInversePerspective(point));
  AcGePoint3d camera(4, 5, 6);
  viewport.getCameraLocation(camera);
  viewport.getCameraTarget(camera);
  // One comparison after both getters is enough: the point keeps its starting value only if
  // neither of them wrote to it.
  EXPECT_EQ(camera, AcGePoint3d(4, 5, 6));
  AcGePoint2d lowerLeft(1, 1), upperRight(2, 2);
  viewport.getViewportDcCorners(lowerLeft, upperRight);
  EXPECT_EQ(upperRight, AcGePoint2d(2, 2));
  Adesk::Boolean front = Adesk::kTrue, back = Adesk::kTrue;
  double frontValue = 3.0, backValue = 4.0;
  EXPECT_FALSE(viewport.getFrontAndBackClipValues(front, back, frontValue, backValue));
  EXPECT_EQ(frontValue, 3.0);
  EXPECT_EQ(viewport.acadWindowId(), 0);
  EXPECT_EQ(viewport.linetypeScaleMultiplier(), 1.0);
  EXPECT_EQ(viewport.linetypeGenerationCriteria(), 1.0);
  EXPECT_TRUE(viewport.layerVisible(m_db.layerZero()));
  EXPECT_EQ(viewport.viewDir(), AcGeVector3d::kZAxis);

  EXPECT_EQ(draw.sequenceNumber(), 0u);
  // The smallest 32-bit value is included to show that no sign or range test is applied.
  for (Adesk::Int32 id : {0, 1, -5, INT32_MIN}) EXPECT_TRUE(draw.isValidId(id));
  EXPECT_EQ(&draw.geometry(), draw.rawGeometry());
  // All three accessors lead to one object, so what an entity draws through geometry() is what a
  // reader of myGeometry() finds.
  EXPECT_EQ(&draw.geometry(), &draw.myGeometry());
  EXPECT_FALSE(draw.context()->isPlotGeneration());
  EXPECT_EQ(draw.numberOfIsolines(), 1u);
  EXPECT_EQ(TRV_CGiViewport::cast(&viewport), &viewport);
}

TEST_F(ViewportCapture, TheCurrentViewportIsTheCompanionsWhenItIsInstalled) {
  EXPECT_EQ(TRV_CGiViewportDraw::getCurrentViewportId(&m_db), acdbGetCurVportId(&m_db));
  EXPECT_FALSE(TRV_CGiViewportDraw::getCurrentViewportId(&m_db).isNull());
  {
    companion::InstalledViewportDraw installed;
    // A layer id serves as the answer because it cannot be mistaken for the real current viewport,
    // and it shows that the companion's id is passed on without a type check.
    const AcDbObjectId chosen = m_db.layerZero();
    installed.setViewportId(chosen);
    EXPECT_EQ(TRV_CGiViewportDraw::getCurrentViewportId(&m_db), chosen);
    // A null database is fine here because the companion answers; the count of 2 below confirms
    // that it was asked both times.
    EXPECT_EQ(TRV_CGiViewportDraw::getCurrentViewportId(nullptr), chosen);
    EXPECT_EQ(installed.calls(), 2);
  }
  // Leaving the scope has removed the companion, so later tests get the host's own answer again.
  EXPECT_EQ(TRV_CGiViewportDraw::getProtExt(), nullptr);
}

}  // namespace
