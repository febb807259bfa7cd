// What an elevation mark answers to editing: its grips and their moves, transformation with
// its chain, explode, listing, erase and unerase, and the audit that repairs damaged marks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AcDbAuditInfo.h"
#include "AcDbBlockReference.h"
#include "AcDbLine.h"
#include "AcDbMText.h"
#include "ElevationFixture.h"
#include "HostCommandLine.h"
#include "HostRecordingDraw.h"

namespace {

// Positions here follow from h = 0.25, as in the drawing tests. A test that needs the text
// position or the knees calls draw first and only then opens the mark for write, because a mark
// not yet drawn has not settled them.
class MarkEditing : public ElevationFixture {
 protected:
  // Drawing the mark once settles its text position and knees, as the screen does.
  void draw(AcDbObjectId id) {
    // Open for this call only, so the mark is free again when the test opens it for write.
    Opened<TRV_CHoehenKote> mark(id, AcDb::kForRead);
    HostRecordingViewportDraw draw;
    mark->viewportDraw(&draw);
  }
  // The points come back in the order that moveGripPointsAt counts them, so a position in this
  // array is also the index to pass there. A failing call is recorded, but the test goes on.
  static AcGePoint3dArray gripsOf(const TRV_CHoehenKote& mark) {
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    EXPECT_EQ(mark.getGripPoints(grips, modes, ids), Acad::eOk);
    return grips;
  }
  static AcDbIntArray indices(std::initializer_list<int> list) {
    AcDbIntArray result;
    for (int i : list) result.append(i);
    return result;
  }
};

// The symbol line is 0.75 long and centred on the symbol at x = 2, so its ends lie at 2 - 0.375 =
// 1.625 and 2 + 0.375 = 2.375. These are grips 2 and 3, behind symbol and text.
TEST_F(MarkEditing, AMarkOnItsSymbolOffersTheSymbolLineEndsAndTakesItsReferencePointThere) {
  const AcDbObjectId id = addMark(addChain(), AcGePoint3d(2, 0, 0));
  draw(id);
  Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
  const AcGePoint3dArray grips = gripsOf(*mark);
  ASSERT_EQ(grips.length(), 4);
  EXPECT_TRUE(grips[2].isEqualTo(AcGePoint3d(1.625, 0, 0)));
  EXPECT_TRUE(grips[3].isEqualTo(AcGePoint3d(2.375, 0, 0)));
  // The reference point starts from the grip that was dragged, not from its old place: 2.375 + 1 =
  // 3.375, where moving it from x = 2 would give 3.
  ASSERT_EQ(mark->moveGripPointsAt(indices({3}), AcGeVector3d(1, 0, 0)), Acad::eOk);
  EXPECT_TRUE(mark->refPoint().isEqualTo(AcGePoint3d(3.375, 0, 0)));
  // Dropped back exactly onto the line's end, the reference point goes onto the symbol. The
  // reference grip now comes last, after the knees left where the point was.
  const int reference = gripsOf(*mark).length() - 1;
  // 3.375 - 1 = 2.375 is the right end of the symbol line, yet the expected point is x = 2, the
  // symbol itself.
  ASSERT_EQ(mark->moveGripPointsAt(indices({reference}), AcGeVector3d(-1, 0, 0)), Acad::eOk);
  EXPECT_TRUE(mark->refPoint().isEqualTo(AcGePoint3d(2, 0, 0)));
}

// Both grips carry the text along, but only grip 1, the text's own, marks its position as set by
// the user. After grip 0, the symbol's, the flag must still be false.
TEST_F(MarkEditing, MovingTheTextOrSymbolGripMovesTheTextAndFixesItsPlace) {
  const AcDbObjectId id = addMark(addChain(), AcGePoint3d(0, 0, 0));
  draw(id);
  Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
  const AcGePoint3d text = mark->textBasePoint();
  mark->moveGripPointsAt(indices({0}), AcGeVector3d(1, 1, 0));
  EXPECT_TRUE(mark->textBasePoint().isEqualTo(text + AcGeVector3d(1, 1, 0)));
  EXPECT_FALSE(mark->textPosUserDefined());
  mark->moveGripPointsAt(indices({1}), AcGeVector3d(0, 2, 0));
  EXPECT_TRUE(mark->textPosUserDefined());
}

TEST_F(MarkEditing, MovingAKneeFixesItAndMovingItOntoTheReferencePointReleasesIt) {
  // Far enough from the reference point, sideways and upwards, for a dog-leg, so the knee at the
  // reference point does not coincide with it.
  const AcGePoint3d symbol(3, 2, 0);
  const AcDbObjectId id = addMark(addChain(), AcGePoint3d(0, 0, 0), &symbol);
  draw(id);
  Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
  const AcGePoint3d knee = mark->kneeAtRef();
  ASSERT_FALSE(knee.isEqualTo(mark->refPoint()));
  mark->moveGripPointsAt(indices({2}), AcGeVector3d(0, 0.5, 0));
  EXPECT_TRUE(mark->kneeAtRefFixed());
  // The vector is taken from where the knee stands now, after the first move, so that it lands
  // exactly on the reference point.
  mark->moveGripPointsAt(indices({2}), mark->refPoint() - mark->kneeAtRef());
  EXPECT_FALSE(mark->kneeAtRefFixed());
}

TEST_F(MarkEditing, ScalingKeepsTheTextAtItsDistanceFromTheSymbol) {
  const AcGePoint3d symbol(1, 1, 0);
  const AcDbObjectId id = addMark(addChain(), AcGePoint3d(0, 0, 0), &symbol);
  draw(id);
  Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
  const double textDistance = mark->textBasePoint().distanceTo(mark->symbolBasePoint());
  // The reference point lies at the origin and stays there, while the symbol goes from (1, 1) to
  // (2, 2), a distance of 2 * sqrt(2). The text keeps its unscaled distance, measured before the
  // call.
  ASSERT_EQ(mark->transformBy(AcGeMatrix3d::scaling(2.0, AcGePoint3d::kOrigin)), Acad::eOk);
  EXPECT_NEAR(mark->symbolBasePoint().distanceTo(mark->refPoint()), 2 * std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(mark->textBasePoint().distanceTo(mark->symbolBasePoint()), textDistance, 1e-12);
}

// The companion's list of selected marks decides whether the chain moves too. While it is empty,
// transforming the second mark leaves the zero line at the origin; once it names both marks,
// transforming the first takes the zero line to (5, 5).
TEST_F(MarkEditing, TransformingAllMarksMovesTheZeroLineAndOneMarkAloneLeavesIt) {
  RecordingInfoDialog companion;
  const AcDbObjectId chainId = addChain();
  const AcDbObjectId first = addMark(chainId, AcGePoint3d(0, 0, 0));
  const AcDbObjectId second = addMark(chainId, AcGePoint3d(0, 1, 0));
  const AcGeMatrix3d shift = AcGeMatrix3d::translation(AcGeVector3d(5, 5, 0));
  {
    Opened<TRV_CHoehenKote> mark(second, AcDb::kForWrite);
    mark->transformBy(shift);
  }
  {
    Opened<TRV_CHoehenKotenKette> chain(chainId, AcDb::kForRead);
    EXPECT_EQ(chain->referenzPunkt(), AcGePoint3d::kOrigin);
  }
  companion.selected.append(first);
  companion.selected.append(second);
  {
    Opened<TRV_CHoehenKote> mark(first, AcDb::kForWrite);
    mark->transformBy(shift);
  }
  Opened<TRV_CHoehenKotenKette> chain(chainId, AcDb::kForRead);
  EXPECT_EQ(chain->referenzPunkt(), AcGePoint3d(5, 5, 0));
}

TEST_F(MarkEditing, ExplodeHandsOutLinesTheSymbolAndTheTextInOrder) {
  const AcGePoint3d symbol(3, 2, 0);
  const AcDbObjectId id = addMark(addChain(), AcGePoint3d(0, 0, 0), &symbol);
  draw(id);
  {
    Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
    // Index 3 is the knee at the symbol.
    mark->moveGripPointsAt(indices({3}), AcGeVector3d(0, 1, 0));  // a placed knee: three pieces
  }
  Opened<TRV_CHoehenKote> mark(id, AcDb::kForRead);
  AcDbVoidPtrArray parts;
  ASSERT_EQ(mark->explode(parts), Acad::eOk);
  std::vector<std::string> kinds;
  for (int i = 0; i < parts.length(); ++i) {
    auto* entity = static_cast<AcDbEntity*>(parts[i]);
    kinds.push_back(entity->isA()->name());
    // Explode hands the new entities over to the caller, so each is deleted here once its class
    // name is noted.
    delete entity;
  }
  // Four lines are the symbol line and the three extension pieces; the symbol follows as a block
  // reference and the text comes last.
  EXPECT_EQ(kinds, (std::vector<std::string>{"AcDbLine", "AcDbLine", "AcDbLine", "AcDbLine",
                                             "AcDbBlockReference", "AcDbMText"}));
}

TEST_F(MarkEditing, ListsKindDirectionPointsAndStyle) {
  const AcDbObjectId id = addMark(addChain(), AcGePoint3d(1, 2, 0));
  Opened<TRV_CHoehenKote> mark(id, AcDb::kForRead);
  host::CommandLineCapture out;
  mark->list();
  // Each line is searched for by itself, so their order is not checked. The escape is a one-byte
  // sharp s and ends before the u, which is no hex digit.
  for (const char* line : {"Art der Kote:: Roh\n", "Ausrichtung: Unten\n",
                           "Referenzpunkt: X = 1.000000, Y = 2.000000, Z = 0.000000\n",
                           "Assoziativ\n", "Bema\xDFungsstil LM\n"})
    EXPECT_NE(out.text().find(line), std::string::npos) << line;
}

TEST_F(MarkEditing, EraseLeavesTheChainAndUneraseBringsBackAnErasedChain) {
  const AcDbObjectId chainId = addChain();
  const AcDbObjectId id = addMark(chainId, AcGePoint3d(0, 0, 0));
  {
    Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
    ASSERT_EQ(mark->erase(), Acad::eOk);
  }
  {
    // Erasing the mark has already taken it off the chain's list. The chain is then erased by
    // hand, so that unerasing the mark has to restore both.
    Opened<TRV_CHoehenKotenKette> chain(chainId, AcDb::kForWrite);
    EXPECT_TRUE(chain->getMarkIds().isEmpty());
    chain->erase();
  }
  TRV_CHoehenKote* mark = nullptr;
  // The last argument allows opening an erased object, which would otherwise be refused.
  ASSERT_EQ(acdbOpenObject(mark, id, AcDb::kForWrite, true), Acad::eOk);
  ASSERT_EQ(mark->erase(Adesk::kFalse), Acad::eOk);
  mark->close();
  Opened<TRV_CHoehenKotenKette> chain(chainId, AcDb::kForRead);
  EXPECT_FALSE(chain->isErased());
  EXPECT_TRUE(chain->getMarkIds().contains(AcDbSoftPointerId(id)));
}

// With a null chain link there is no list to take the mark off, and erase must still succeed.
TEST_F(MarkEditing, AMarkWithoutAChainStillErases) {
  const AcDbObjectId id = addMark(addChain(), AcGePoint3d(0, 0, 0));
  Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
  mark->setKotenKette(AcDbObjectId::kNull);
  EXPECT_EQ(mark->erase(), Acad::eOk);
  EXPECT_TRUE(mark->isErased());
}

TEST_F(MarkEditing, AuditRepairsWhatItFindsAndPutsTheMarkOnTheDamagedLayer) {
  enum class Link { kChain, kNull, kItself };
  // Errors and fixes are counted apart and need not agree: a missing chain gives one error and two
  // fixes, an unknown kind two errors and one fix. A kind of 0 leaves the mark's kind untouched.
  const struct {
    const char* what;
    Link link;
    int kind;
    int found, fixed;
    size_t boxesShown;
  } cases[] = {
      {"no chain", Link::kNull, 0, 1, 2, 1},
      {"unknown kind, no companion", Link::kChain, 7, 2, 1, 0},
      // Named as the link it is, dropped, and then the mark without a chain gets one.
      {"chain link naming the mark itself", Link::kItself, 0, 1, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, since boxesShown is the count for one case over both audits. The
    // fixed answer lets a box return without a user.
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    const AcDbObjectId id = addMark(addChain(), AcGePoint3d(0, 0, 0));
    Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
    if (c.link != Link::kChain) mark->setKotenKette(c.link == Link::kNull ? AcDbObjectId::kNull : id);
    if (c.kind != 0) mark->kind(static_cast<TRV_CHoehenKote::KotenArt>(c.kind));
    // This pass only counts, so the damage is still there for the fixing pass below.
    AcDbAuditInfo check(false);
    EXPECT_EQ(mark->audit(&check), Acad::eLeftErrorsUnfixed);
    EXPECT_EQ(check.numErrors(), c.found);
    // Each error counted is named with the mark.
    EXPECT_EQ(check.messages().size(), static_cast<size_t>(c.found));
    // Finding the prefix at position 0 means that the message starts with it.
    for (const std::string& message : check.messages())
      EXPECT_EQ(message.rfind("TRV_CHoehenKote(", 0), 0u) << message;
    if (c.link == Link::kItself)
      EXPECT_NE(check.messages()[0].find("chain link  names the elevation mark itself  left"), std::string::npos)
          << check.messages()[0];
    // Capturing starts after the first audit, so the layer name looked for below comes from the
    // fixing pass.
    host::CommandLineCapture out;
    AcDbAuditInfo fix(true);
    EXPECT_EQ(mark->audit(&fix), Acad::eFixedAllErrors);
    EXPECT_EQ(fix.numFixes(), c.fixed);
    EXPECT_EQ(fix.messages().size(), static_cast<size_t>(fix.numErrors()));
    EXPECT_EQ(mark->kind(), TRV_CHoehenKote::kRoh);
    EXPECT_NE(out.text().find("TRV_DAMAGED_LM"), std::string::npos);
    EXPECT_EQ(boxes(), c.boxesShown);
    // Repaired: the chain lists the mark, and a second audit finds nothing.
    Opened<TRV_CHoehenKotenKette> chain(mark->getKotenKettenId(), AcDb::kForRead);
    // The link has to hold both ways: the mark names the chain and the chain lists the mark.
    EXPECT_TRUE(chain->getMarkIds().contains(AcDbSoftPointerId(id)));
    AcDbAuditInfo again(false);
    EXPECT_EQ(mark->audit(&again), Acad::eOk);
  }
}

}  // namespace
