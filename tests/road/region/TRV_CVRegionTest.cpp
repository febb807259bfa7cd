// The road region's display (a bracket and the name at each end, in the drawing's current
// text style, the name point rewritten), its end-point snaps, and the requests it hands to the
// companion's interface with the fixed answers without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbSymbolTableRecord.h"
#include "DrawingEntities.h"
#include "HostCommandLine.h"
#include "HostRecordingDraw.h"
#include "RoadFixture.h"
#include "ScopedInstall.h"
#include "SymbolTableRecords.h"
#include "TRV_CVRegion.h"
#include "TRV_CVRegion_PE_Impl.h"

namespace {

// The tests draw, snap, erase, move and list a region and compare the outcome with what was
// recorded. Display and snap cases work on regions outside the drawing, while the request cases
// append one to model space and open it for write first. This companion stands at the receiving
// end of those requests: it notes each call and the object passed, and gives back a status the
// test chooses. It neither moves nor erases anything itself, so a change in the region's state
// comes from the region's own handling of that status.
class RecordingRegionCompanion : public TRV_CVRegion_PE_Impl {
 public:
  using TRV_CVRegion_PE_Impl::list;
  using TRV_CVRegion_PE_Impl::subErase;

  Acad::ErrorStatus transformBy(AcDbEntity* entity, const AcGeMatrix3d&) override {
    calls.push_back("transform");
    seen = entity;
    return answer;
  }
  Acad::ErrorStatus subErase(TRV_CVRegion* region, int erasing) override {
    calls.push_back(erasing ? "erase" : "unerase");
    seen = region;
    return answer;
  }
  void list(const TRV_CVRegion* region) const override {
    calls.push_back("list");
    seen = region;
  }

  // Shared by transformBy and subErase, and read at the time of the call, so a test can change it
  // between requests.
  Acad::ErrorStatus answer = Acad::eOk;
  // Mutable, as is the field below, because list is const and still has to record.
  mutable std::vector<std::string> calls;
  mutable const AcDbEntity* seen = nullptr;
};

class Region : public RoadFixture {
 protected:
  // The region stores a direction as a point, so each vector is added to the origin; a zero vector
  // therefore files the origin itself, which is the case without a direction.
  static std::unique_ptr<TRV_CVRegion> region(const AcGePoint3d& start, const AcGeVector3d& startDirection,
                                              const AcGePoint3d& end, const AcGeVector3d& endDirection) {
    auto r = std::make_unique<TRV_CVRegion>(CString("B1"), AcDbSoftPointerId());
    r->setStartPoint(start);
    r->setPtRiwiTangenteStart(AcGePoint3d::kOrigin + startDirection);
    r->setEndPoint(end);
    r->setPtRiwiTangenteEnd(AcGePoint3d::kOrigin + endDirection);
    return r;
  }

  // The tolerance of 0.01 covers expected coordinates rounded to two decimals, such as 3.54 for
  // 3.5355.
  static void expectNear(const AcGePoint3d& actual, const AcGePoint3d& expected) {
    EXPECT_NEAR(actual.distanceTo(expected), 0.0, 0.01) << actual.x << ", " << actual.y << ", " << actual.z;
  }
};

// Start (0, 0, 0) and end (100, 0, 0), both directions alike.
TEST_F(Region, DrawsABracketAndTheNameAtEachEnd) {
  // The bar reaches 5 to each side of the point, square to the direction, and each arm goes on for
  // 5 at 45 degrees: 5 * 0.7071 = 3.54, so the left arm ends at (3.54, 5 + 3.54). At the end point
  // the arms lean back towards the start, hence 100 - 3.54 = 96.46.
  const std::vector<AcGePoint3d> startAlongX = {{3.54, 8.54, 0}, {0, 5, 0}, {0, -5, 0}, {3.54, -8.54, 0}};
  const std::vector<AcGePoint3d> endAlongX = {{96.46, 8.54, 0}, {100, 5, 0}, {100, -5, 0}, {96.46, -8.54, 0}};
  const struct {
    const char* what;
    AcGeVector3d direction;
    // The start bracket and the end bracket, from the left arm's end.
    std::vector<AcGePoint3d> start, end;
    AcGeVector3d textDirection;
  } cases[] = {
      {"along x", {1, 0, 0}, startAlongX, endAlongX, {1, 0, 0}},
      {"along y, the direction's height ignored for the name",
       {0, 2, 7},
       {{-8.54, 3.54, 0}, {-5, 0, 0}, {5, 0, 0}, {8.54, 3.54, 0}},
       {{91.46, -3.54, 0}, {95, 0, 0}, {105, 0, 0}, {108.54, -3.54, 0}},
       {0, 1, 0}},
      {"no direction: as along x", {0, 0, 0}, startAlongX, endAlongX, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TRV_CVRegion> r = region(AcGePoint3d::kOrigin, c.direction, AcGePoint3d(100, 0, 0), c.direction);
    HostRecordingWorldDraw wd;
    EXPECT_TRUE(r->worldDraw(&wd));
    const std::vector<HostDrawRecord>& records = wd.records();
    // Each end gives two records, the bracket at 2k and its name at 2k + 1. The assertion leaves
    // the test before a shorter list could be indexed.
    ASSERT_EQ(records.size(), 4u);
    for (std::size_t k = 0; k < 2; ++k) {
      const HostDrawRecord& bracket = records[2 * k];
      const HostDrawRecord& name = records[2 * k + 1];
      const std::vector<AcGePoint3d>& expected = k == 0 ? c.start : c.end;
      ASSERT_EQ(bracket.kind, HostDrawPrimitive::kPolyline);
      ASSERT_EQ(bracket.points.size(), 4u);
      for (std::size_t i = 0; i < 4; ++i) expectNear(bracket.points[i], expected[i]);
      ASSERT_EQ(name.kind, HostDrawPrimitive::kText);
      EXPECT_EQ(name.text, "B1");
      // The name sits at the end of the left arm, the bracket's first point.
      expectNear(name.points[0], expected[0]);
      EXPECT_TRUE(name.direction.isEqualTo(c.textDirection));
    }
    // The end's name is drawn too, but the point kept is the one at the start.
    expectNear(r->namePoint(), c.start[0]);
  }
}

// Every display takes the drawing's current text style, whatever the region filed.
TEST_F(Region, WritesItsNameInTheCurrentTextStyleAndKeepsItsSize) {
  const AcDbObjectId style =
      testsupport::addSymbolTableRecord<AcDbTextStyleTable, AcDbTextStyleTableRecord>(m_db, "ROADNAMES");
  AcDbTextStyleTableRecord* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, style, AcDb::kForWrite), Acad::eOk);
  record->setTextSize(4.5);
  // Closed before drawing, since a record still open for write cannot be opened by others for
  // reading.
  record->close();
  m_db->setTextstyle(style);
  std::unique_ptr<TRV_CVRegion> r = region(AcGePoint3d::kOrigin, {1, 0, 0}, AcGePoint3d(100, 0, 0), {1, 0, 0});
  // Differs from the style's 4.5, so the checks below show that drawing uses the style's size and
  // also stores it in the region.
  r->setTextSize(2.0);
  HostRecordingWorldDraw wd;
  r->worldDraw(&wd);
  ASSERT_EQ(wd.records().size(), 4u);
  EXPECT_EQ(wd.records()[1].styleName, "ROADNAMES");
  EXPECT_DOUBLE_EQ(wd.records()[1].height, 4.5);
  EXPECT_DOUBLE_EQ(r->getTextSize(), 4.5);
}

TEST_F(Region, SnapsToItsEndPointsOnlyWhenAskedForEnds) {
  std::unique_ptr<TRV_CVRegion> r = region(AcGePoint3d(1, 2, 3), {1, 0, 0}, AcGePoint3d(40, 2, 3), {1, 0, 0});
  const struct {
    AcDb::OsnapMode mode;
    Acad::ErrorStatus status;
    int points;
  } cases[] = {{AcDb::kOsModeEnd, Acad::eOk, 2}, {AcDb::kOsModeMid, Acad::eInvalidInput, 0},
               {AcDb::kOsModeNear, Acad::eInvalidInput, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    AcGePoint3dArray snaps;
    AcDbIntArray ids;
    EXPECT_EQ(r->getOsnapPoints(c.mode, 0, AcGePoint3d::kOrigin, AcGePoint3d::kOrigin, AcGeMatrix3d(), snaps, ids),
              c.status);
    // A refused mode must leave the array empty as well as return its status; the length is
    // settled before the points are indexed.
    ASSERT_EQ(snaps.length(), c.points);
    if (c.points == 0) continue;
    EXPECT_TRUE(snaps[0].isEqualTo(AcGePoint3d(1, 2, 3)));
    EXPECT_TRUE(snaps[1].isEqualTo(AcGePoint3d(40, 2, 3)));
  }
}

TEST_F(Region, WithoutTheCompanionItRefusesErasingAndStaysPut) {
  TRV_CVRegion* r = testsupport::appendEntity(
      m_db->modelSpaceId(), region(AcGePoint3d::kOrigin, {1, 0, 0}, AcGePoint3d(100, 0, 0), {1, 0, 0}).release());
  // The same pointer is opened again through its id, because erasing and transforming need the
  // object open for write.
  ASSERT_EQ(acdbOpenObject(r, r->objectId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(r->erase(), Acad::eCannotBeErasedByCaller);
  EXPECT_FALSE(r->isErased());
  // Unlike erasing, the move reports success although the start point stays where it was.
  EXPECT_EQ(r->transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0))), Acad::eOk);
  EXPECT_TRUE(r->getStartPoint().isEqualTo(AcGePoint3d::kOrigin));
  host::CommandLineCapture commandLine;
  r->list();
  EXPECT_EQ(commandLine.text(), "");
  r->close();
}

TEST_F(Region, HandsErasingMovingAndListingToTheCompanion) {
  RecordingRegionCompanion companion;
  // Declared after the companion and so destroyed before it, which means the companion outlives
  // its installation.
  const companion::ScopedInstall<TRV_CVRegion_PE_Impl> installed(&companion, TRV_CVRegion::getProtExt,
                                                                 TRV_CVRegion::setProtExt);
  TRV_CVRegion* r = testsupport::appendEntity(
      m_db->modelSpaceId(), region(AcGePoint3d::kOrigin, {1, 0, 0}, AcGePoint3d(100, 0, 0), {1, 0, 0}).release());
  ASSERT_EQ(acdbOpenObject(r, r->objectId(), AcDb::kForWrite), Acad::eOk);
  // The failing answer comes first: the region must pass it on and stay unerased, so that the
  // later erase with eOk starts from a live object.
  companion.answer = Acad::eInvalidInput;
  EXPECT_EQ(r->transformBy(AcGeMatrix3d()), Acad::eInvalidInput);
  EXPECT_EQ(r->erase(), Acad::eInvalidInput);
  EXPECT_FALSE(r->isErased());
  r->list();
  companion.answer = Acad::eOk;
  EXPECT_EQ(r->erase(), Acad::eOk);
  EXPECT_TRUE(r->isErased());
  r->close();
  // The refused erase is listed too, since the companion records a call before it answers.
  EXPECT_EQ(companion.calls, (std::vector<std::string>{"transform", "erase", "list", "erase"}));
  // Only the last call's object is kept, so this checks the second erase; the closed pointer is
  // compared, not followed.
  EXPECT_EQ(companion.seen, r);
}

}  // namespace
