// The elevation-mark chain: its registration, the angle it keeps, the height it computes for
// a point, how it follows a transformation of its marks, its records and its audit.
#include "TRV_CHoehenKotenKette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AcDbAuditInfo.h"
#include "AcGeLine3d.h"
#include "ClassRegistration.h"
#include "ElevationFixture.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "RecordItems.h"

namespace {

// A quarter turn in radians. As the angle of increase it makes heights grow along +y, while 0
// makes them grow along +x.
constexpr double kHalfPi = 1.5707963267948966;

class Chain : public ElevationFixture {};

TEST_F(Chain, RegistersBothClassesAsInvisibleEntitiesOfTheModule) {
  testsupport::expectClassRegistration(
      TRV_CHoehenKotenKette::desc(),
      {"TRV_CHoehenKotenKette", "AcDbEntity", "TRV_HOEHENKOTENKETTE", "TARPLAN_DBX", 25, 76, 0x49});
  testsupport::expectClassRegistration(
      TRV_CHoehenKote::desc(),
      {"TRV_CHoehenKote", "AcDbEntity", "TRV_HOEHENKOTE", "TARPLAN_DBX", 25, 76, 0x49});
}

// The setter folds the angle by whole turns, so the getter may return another number than was
// given: 7.0 comes back as 7.0 - 6.2832 = 0.7168, and -pi/2 as 3 pi/2. An angle already inside the
// turn passes unchanged.
TEST_F(Chain, KeepsTheAngleOfIncreaseWithinOneTurn) {
  const struct {
    double given, kept;
  } cases[] = {{7.0, 7.0 - 2 * M_PI}, {-kHalfPi, 3 * kHalfPi}, {kHalfPi, kHalfPi}};
  for (const auto& c : cases) {
    TRV_CHoehenKotenKette chain;
    chain.koordinatenZuwachs(c.given);
    EXPECT_NEAR(chain.koordinatenZuwachs(), c.kept, 1e-12) << c.given;
  }
}

TEST_F(Chain, WithoutMarksComputesZeroSelectsAllAndAuditErasesItself) {
  // The base height of 5.0 is there to show that an empty chain skips the whole computation: the
  // height is 0.0, not 5.0 and not 5.0 + 3.
  const AcDbObjectId id = addChain(5.0);
  Opened<TRV_CHoehenKotenKette> chain(id, AcDb::kForWrite);
  double factor = 1.0;
  EXPECT_EQ(chain->hoehe(AcGePoint3d(0, 3, 0), 0.0, AcGeMatrix3d(), factor, 1.0), 0.0);
  TRV_CHoehenKote stranger;
  EXPECT_FALSE(chain->isControllingKote(stranger));
  // With no marks there is none left unselected, so even an empty selection counts as complete.
  EXPECT_TRUE(chain->allKotenSelected(AcDbObjectIdArray()));

  // The checking pass has to leave the chain as it is, because the fixing pass after it must meet
  // the same single error again. An empty chain has no mark to repair, so the fix is to erase the
  // chain itself, which is why it is held open for write.
  AcDbAuditInfo check(false);
  EXPECT_EQ(chain->audit(&check), Acad::eLeftErrorsUnfixed);
  EXPECT_EQ(check.numErrors(), 1);
  AcDbAuditInfo fix(true);
  EXPECT_EQ(chain->audit(&fix), Acad::eFixedAllErrors);
  EXPECT_TRUE(chain->isErased());
}

// One table for the height of a point: zero line, angle, base height, rounding, factor, the
// drawing's units per metre and the length factor.
TEST_F(Chain, HeightOfAPointFollowsTheZeroLineAngleBaseRoundingAndFactors) {
  // The rows agree with base + (x cos angle + y sin angle) * lengthFactor * |factor| /
  // unitsPerMetre. The millimetre row gives 2500 / 1000 = 2.5 and the length factor row 4 * 0.5 =
  // 2. Rounding is a step width, with 0 for none: -1.2374 comes out on step -247 of 0.005, which
  // is -1.235. Without a companion a negative factor works by its magnitude and is handed back
  // unchanged.
  const struct {
    const char* what;
    double angle, base, rounding, factor, unitsPerMetre, lengthFactor;
    AcGePoint3d point;
    double expected;
    double factorAfter;
  } cases[] = {
      {"straight up", kHalfPi, 0.0, 0.0, 1.0, 1.0, 1.0, {4, 2.5, 0}, 2.5, 1.0},
      {"below the zero line", kHalfPi, 0.0, 0.0, 1.0, 1.0, 1.0, {0, -1.2374, 0}, -1.2374, 1.0},
      {"rounded away from zero", kHalfPi, 0.0, 0.005, 1.0, 1.0, 1.0, {0, -1.2374, 0}, -1.235, 1.0},
      {"base height", kHalfPi, 10.0, 0.0, 1.0, 1.0, 1.0, {0, 2, 0}, 12.0, 1.0},
      {"heights growing along x", 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, {3, 7, 0}, 3.0, 1.0},
      {"growing downwards", 3 * kHalfPi, 0.0, 0.0, 1.0, 1.0, 1.0, {0, 2, 0}, -2.0, 1.0},
      {"millimetre drawing", kHalfPi, 0.0, 0.0, 1.0, 1000.0, 1.0, {0, 2500, 0}, 2.5, 1.0},
      {"length factor", kHalfPi, 0.0, 0.0, 1.0, 1.0, 0.5, {0, 4, 0}, 2.0, 1.0},
      {"negative factor without companion", kHalfPi, 0.0, 0.0, -2.0, 1.0, 1.0, {0, 1, 0}, 2.0, -2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The scale is stored in the drawing, which all rows share, so each row has to set it.
    // Otherwise the row after the millimetre drawing would still divide by 1000.
    trv_setScaleFacToSetup(c.unitsPerMetre, m_db);
    const AcDbObjectId id = addChain(c.base);
    // A chain without marks answers 0 for any point, so one mark is needed. Its position at y = 1
    // does not shift the result: the first row still measures 2.5 from y = 0.
    addMark(id, AcGePoint3d(1, 1, 0));
    {
      // The inner block ends the write access before the chain is opened again for reading.
      Opened<TRV_CHoehenKotenKette> chain(id, AcDb::kForWrite);
      chain->koordinatenZuwachs(c.angle);
    }
    Opened<TRV_CHoehenKotenKette> chain(id, AcDb::kForRead);
    // hoehe takes the factor by reference and may replace it, so it gets a copy, and the copy is
    // compared afterwards.
    double factor = c.factor;
    EXPECT_NEAR(chain->hoehe(c.point, c.rounding, AcGeMatrix3d(), factor, c.lengthFactor), c.expected, 1e-9);
    EXPECT_EQ(factor, c.factorAfter);
  }
}

TEST_F(Chain, ANegativeFactorBecomesTheSecondaryScaleWhenTheCompanionAsks) {
  // The companion is passed to nothing; being in scope during the call is enough for the chain to
  // consult it. With its consent -2.0 is no longer a multiplier: the height stays 3.0, where the
  // magnitude would have given 6.0, and the caller gets the replaced factor back.
  RecordingInfoDialog companion;
  companion.entityFactor = true;
  const AcDbObjectId id = addChain();
  addMark(id, AcGePoint3d(0, 1, 0));
  Opened<TRV_CHoehenKotenKette> chain(id, AcDb::kForRead);
  double factor = -2.0;
  // No secondary-scale region: the factor at the point is 1.
  EXPECT_NEAR(chain->hoehe(AcGePoint3d(0, 3, 0), 0.0, AcGeMatrix3d(), factor, 1.0), 3.0, 1e-9);
  EXPECT_EQ(factor, 1.0);
}

TEST_F(Chain, NormalAsDirectionMeasuresAlongTheMarkNormal) {
  const AcDbObjectId id = addChain();
  addMark(id, AcGePoint3d(0, 0, 0));
  {
    Opened<TRV_CHoehenKotenKette> chain(id, AcDb::kForWrite);
    chain->useNormalAsDir(true);
    // The angle is set to show that it no longer counts. Measured with it, the point (5, 6, 1.5)
    // would give 5 cos 1 + 6 sin 1, about 7.75; along the mark's normal only z = 1.5 remains.
    chain->koordinatenZuwachs(1.0);
  }
  Opened<TRV_CHoehenKotenKette> chain(id, AcDb::kForRead);
  double factor = 1.0;
  EXPECT_NEAR(chain->hoehe(AcGePoint3d(5, 6, 1.5), 0.0, AcGeMatrix3d(), factor, 1.0), 1.5, 1e-9);
}

TEST_F(Chain, TransformingItsMarksTurnsTheZeroDirectionAndMirroringAddsHalfATurn) {
  // The turn takes the zero direction from +x to +y. The mirroring alone would take +x to -x; the
  // added half turn brings it back to +x, so the expected direction equals the one before.
  const struct {
    const char* what;
    AcGeMatrix3d xform;
    AcGeVector3d direction;
  } cases[] = {
      {"turned a quarter", AcGeMatrix3d::rotation(kHalfPi, AcGeVector3d::kZAxis), {0, 1, 0}},
      {"mirrored at the y axis", AcGeMatrix3d::mirroring(AcGeLine3d(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis)),
       {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AcDbObjectId id = addChain();
    addMark(id, AcGePoint3d(1, 1, 0));
    Opened<TRV_CHoehenKotenKette> chain(id, AcDb::kForWrite);
    EXPECT_EQ(chain->transformBy2(c.xform), Acad::eOk);
    // Compared with a tolerance, since a rotation by the rounded quarter turn leaves a tiny
    // remainder in x instead of an exact 0.
    EXPECT_TRUE(chain->zeroDirection().isEqualTo(c.direction)) << chain->zeroDirection().x << " "
                                                              << chain->zeroDirection().y;
  }
}

TEST_F(Chain, AuditKeepsTheControllingMarkAndDropsOtherBrokenOnes) {
  const AcDbObjectId id = addChain();
  // Braced initialisers run from left to right, so the marks enter the chain in array order. That
  // matters here because the first mark in the list is the one that controls the chain.
  const AcDbObjectId marks[3] = {addMark(id, AcGePoint3d(0, 1, 0)), addMark(id, AcGePoint3d(0, 2, 0)),
                                 addMark(id, AcGePoint3d(0, 3, 0))};
  Opened<TRV_CHoehenKotenKette> chain(id, AcDb::kForWrite);
  // Erased while the chain is held open: the list keeps them, as a damaged drawing may.
  for (const AcDbObjectId& broken : {marks[0], marks[2]}) {
    Opened<TRV_CHoehenKote> mark(broken, AcDb::kForWrite);
    mark->erase();
  }
  AcDbAuditInfo fix(true);
  // Two errors but one fix still count as all fixed: the broken controlling mark is reported and
  // kept on purpose, and only the third mark is taken out of the list.
  EXPECT_EQ(chain->audit(&fix), Acad::eFixedAllErrors);
  EXPECT_EQ(fix.numErrors(), 2);
  EXPECT_EQ(fix.numFixes(), 1);
  // Each error counted is named with what became of it.
  ASSERT_EQ(fix.messages().size(), 2u);
  EXPECT_NE(fix.messages()[0].find("mark 1 of 3  does not open as an elevation mark  kept: it controls the chain"),
            std::string::npos) << fix.messages()[0];
  // Marks are numbered from 1 and by their place in the list as the audit found it, so a reader of
  // the log can match them to the original chain.
  EXPECT_NE(fix.messages()[1].find("mark 3 of 3  does not open as an elevation mark  dropped"), std::string::npos)
      << fix.messages()[1];
  ASSERT_EQ(chain->getMarkIds().length(), 2);
  // The erased first mark is still at the front. Dropping it would hand control to the second
  // mark.
  EXPECT_EQ(chain->getMarkIds()[0], marks[0]);
  EXPECT_EQ(chain->getMarkIds()[1], marks[1]);
}

// ---- records ----

class ChainRecord : public ElevationFixture {
 protected:
  // A chain with two marks and a null id in its list (as a damaged drawing may hold it).
  AcDbObjectId chainWithNullId() {
    const AcDbObjectId id = addChain(3.5);
    addMark(id, AcGePoint3d(0, 1, 0));
    addMark(id, AcGePoint3d(0, 2, 0));
    return id;
  }
};

TEST_F(ChainRecord, RoundTripsThroughBothFormats) {
  const AcDbObjectId id = chainWithNullId();
  {
    Opened<TRV_CHoehenKotenKette> chain(id, AcDb::kForWrite);
    chain->plusPrefix(false);
    chain->useNormalAsDir(true);
    chain->koordinatenZuwachs(0.25);
  }
  Opened<TRV_CHoehenKotenKette> chain(id, AcDb::kForRead);
  HostDwgItemFiler dwg;
  ASSERT_EQ(chain->dwgOutFields(&dwg), Acad::eOk);
  dwg.rewind();
  TRV_CHoehenKotenKette fromDwg;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  HostDxfItemFiler dxf;
  ASSERT_EQ(chain->dxfOutFields(&dxf), Acad::eOk);
  dxf.rewind();
  TRV_CHoehenKotenKette fromDxf;
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  for (const TRV_CHoehenKotenKette* read : {&fromDwg, &fromDxf}) {
    EXPECT_EQ(read->getMarkIds().length(), 2);
    // Exact comparison is right here: 3.5 and 0.25 have exact binary forms, and 0.25 lies within
    // one turn, so the angle setter leaves it alone.
    EXPECT_EQ(read->basisHoehe(), 3.5);
    EXPECT_EQ(read->koordinatenZuwachs(), 0.25);
    EXPECT_FALSE(read->plusPrefix());
    EXPECT_TRUE(read->useNormalAsDir());
    // Saving takes the superscript flag from the drawing's setup.
    EXPECT_EQ(read->superscript(), !trv_getSmallMmFromSetup(m_db));
  }
}

TEST_F(ChainRecord, TheCompanionChoosesTheSuperscriptFlagOnSavingAndHearsItOnReading) {
  RecordingInfoDialog companion;
  for (const int choice : {0, 1}) {
    companion.superscript = choice;
    // The companion outlives the loop pass, so its log is emptied each time. The final check then
    // allows exactly one call, the one made by reading; saving asks the companion but adds nothing
    // to the log.
    companion.told.clear();
    Opened<TRV_CHoehenKotenKette> chain(addChain(), AcDb::kForRead);
    HostDwgItemFiler dwg;
    ASSERT_EQ(chain->dwgOutFields(&dwg), Acad::eOk);
    // Saving changes the flag on the chain itself, not just in the record, although the chain is
    // open only for reading.
    EXPECT_EQ(chain->superscript(), choice == 1);
    dwg.rewind();
    TRV_CHoehenKotenKette read;
    ASSERT_EQ(read.dwgInFields(&dwg), Acad::eOk);
    EXPECT_EQ(companion.told, std::vector<std::string>{choice ? "setSuperscript 1" : "setSuperscript 0"});
  }
}

// Records of every version, built from item lists.
TEST_F(ChainRecord, ReadsEveryVersionAndLeavesANewerOneAsProxy) {
  const AcDbObjectId markId = addMark(addChain(), AcGePoint3d(0, 1, 0));
  // Version 1 ends its own fields without the normal-as-direction switch, which then reads as
  // false; version 2 carries it. Version 3 is newer than the class knows and must be refused, so
  // that the host can keep the record as a proxy.
  const struct {
    Adesk::Int32 version;
    bool withSwitch;
    Acad::ErrorStatus status;
    bool normalAsDirection;
  } cases[] = {{1, false, Acad::eOk, false}, {2, true, Acad::eOk, true}, {3, true, Acad::eMakeMeProxy, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    HostDwgItemFiler filer;
    TRV_CHoehenKotenKette plain;
    // The qualified call files only the base class part, which the chain's reader consumes first.
    // The items after it must follow the reader's order one for one, or each later field would be
    // read from the wrong item.
    plain.AcDbEntity::dwgOutFields(&filer);
    filer.writeInt32(c.version);
    filer.writeVector3d(AcGeVector3d(0, 1, 0));
    filer.writeDouble(kHalfPi);
    filer.writeDouble(2.0);
    filer.writePoint3d(AcGePoint3d(1, 2, 3));
    filer.writeBool(true);
    // The count covers the null id too: two are announced and two are written, though only one
    // survives the read.
    filer.writeInt32(2);
    filer.writeSoftPointerId(AcDbSoftPointerId(markId));
    filer.writeSoftPointerId(AcDbSoftPointerId(AcDbObjectId::kNull));
    if (c.withSwitch) filer.writeBool(true);
    char block[8] = {0, 0, 0, 0, 1, 0, 0, 0};
    filer.writeBChunk({8, block});
    filer.writeInt32(TRV_CHoehenKotenKette::ms_kTestValue);
    filer.rewind();
    TRV_CHoehenKotenKette chain;
    EXPECT_EQ(chain.dwgInFields(&filer), c.status);
    if (c.status != Acad::eOk) continue;
    EXPECT_EQ(chain.useNormalAsDir(), c.normalAsDirection);
    // The null id is dropped.
    ASSERT_EQ(chain.getMarkIds().length(), 1);
    EXPECT_EQ(chain.getMarkIds()[0], markId);
    EXPECT_EQ(chain.referenzPunkt(), AcGePoint3d(1, 2, 3));
  }
}

TEST_F(ChainRecord, ADamagedCountOrAnIdOfAnotherKindIsRefused) {
  HostDwgItemFiler dwg;
  TRV_CHoehenKotenKette plain;
  plain.AcDbEntity::dwgOutFields(&dwg);
  dwg.writeInt32(2);
  dwg.writeVector3d(AcGeVector3d(1, 0, 0));
  dwg.writeDouble(kHalfPi);
  dwg.writeDouble(0.0);
  dwg.writePoint3d(AcGePoint3d::kOrigin);
  dwg.writeBool(true);
  // The record stops at the negative count, so the read must be refused there, before the count is
  // used to fetch ids.
  dwg.writeInt32(-5);
  dwg.rewind();
  TRV_CHoehenKotenKette fromDwg;
  EXPECT_EQ(fromDwg.dwgInFields(&dwg), Acad::eDwgObjectImproperlyRead);

  HostDxfItemFiler dxf;
  plain.AcDbEntity::dxfOutFields(&dxf);
  // Group 91 announces one id, but a real number in group 40 follows where the id should be. The
  // reader has to notice the wrong group instead of taking it for an id.
  recorditems::writeDxf(dxf, {{100, std::string("TRV_CHoehenKotenKette")},
                              {90, recorditems::I32{2}},
                              {91, recorditems::I32{1}},
                              {40, 1.0}});
  dxf.rewind();
  TRV_CHoehenKotenKette fromDxf;
  EXPECT_EQ(fromDxf.dxfInFields(&dxf), Acad::eBadDxfSequence);
}

}  // namespace
