// The cross section's display (upright and turned to the axis, the second view at its scale,
// nothing while dragged), its snaps through the captured graphics, the edits it hands to the
// companion's interface and the fixed answers without one, and the QRM point import.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "AcDbPolyline.h"
#include "AcDbLine.h"
#include "DrawingEntities.h"
#include "HostCommandLine.h"
#include "HostRecordingDraw.h"
#include "RoadFixture.h"
#include "ScopedInstall.h"
#include "TRV_CObjSetup.h"
#include "TRV_CRegion.h"
#include "TRV_CSecondaryScale.h"
#include "TRV_CV164CrSect.h"
#include "TRV_CV164CrSect_PE_Impl.h"
#include "trv_setupaccess.h"
#include "trvv_stations.h"

namespace {

// A companion that records what it is handed and answers with `answer`.
class RecordingCrSect : public TRV_CV164CrSect_PE_Impl {
 public:
  using TRV_CV164CrSect_PE_Impl::list;
  using TRV_CV164CrSect_PE_Impl::subErase;

  // The line is handed over whatever `answer` says, so a caller that gets a failure status still
  // holds a new entity and has to delete it.
  Acad::ErrorStatus explode(const AcDbEntity* entity, AcDbVoidPtrArray& entitySet) override {
    calls.push_back("explode");
    seen = entity;
    entitySet.append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    return answer;
  }
  // Adds one point even when `answer` is a failure. The test can then see that the section passes
  // on both the points and the status, without clearing one because of the other.
  Acad::ErrorStatus getGripPoints(const AcDbEntity* entity, AcGePoint3dArray& points, AcDbIntArray&,
                                  AcDbIntArray&) override {
    calls.push_back("grips");
    seen = entity;
    points.append(AcGePoint3d(7, 7, 7));
    return answer;
  }
  Acad::ErrorStatus moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray&, const AcGeVector3d& offset) override {
    calls.push_back("move grips");
    seen = entity;
    lastOffset = offset;
    return answer;
  }
  Acad::ErrorStatus transformBy(AcDbEntity* entity, const AcGeMatrix3d&) override {
    calls.push_back("transform");
    seen = entity;
    return answer;
  }
  // Any nonzero `erasing` is logged as "erase" and zero as "unerase". Nothing is done to the
  // section itself, so whether it ends up erased depends on what the section does with the
  // returned status.
  Acad::ErrorStatus subErase(TRV_CV164CrSect* section, int erasing) override {
    calls.push_back(erasing ? "erase" : "unerase");
    seen = section;
    return answer;
  }
  void list(const TRV_CV164CrSect* section) const override {
    calls.push_back("list");
    seen = section;
  }

  Acad::ErrorStatus answer = Acad::eOk;
  // Mutable because `list` is const and still has to log its call.
  mutable std::vector<std::string> calls;
  // Holds the entity of the latest call only; each call overwrites it.
  mutable const AcDbEntity* seen = nullptr;
  AcGeVector3d lastOffset;
};

// A companion whose every edit throws.
class ThrowingCrSect : public TRV_CV164CrSect_PE_Impl {
 public:
  using TRV_CV164CrSect_PE_Impl::subErase;
  // Throws an int, not a `std::exception`, so a handler for standard exceptions alone would not
  // stop it.
  Acad::ErrorStatus transformBy(AcDbEntity*, const AcGeMatrix3d&) override { throw 1; }
  Acad::ErrorStatus subErase(TRV_CV164CrSect*, int) override { throw 1; }
};

// Keeps the drawing order. The second view test relies on this when it takes the first two records
// as the upright view and the next two as the copy.
std::vector<HostDrawRecord> polylines(const std::vector<HostDrawRecord>& records) {
  std::vector<HostDrawRecord> lines;
  for (const HostDrawRecord& record : records)
    if (record.kind == HostDrawPrimitive::kPolyline) lines.push_back(record);
  return lines;
}

// Builds one small section, draws it into a recorder and compares the segments. The tests share
// this one shape, so the expected points can be worked out by hand from its three vertices.
class CrSect : public RoadFixture {
 protected:
  // A section of one polyline (-3, 0), (0, 1), (4, -0.5) and one of a single vertex, which
  // draws nothing.
  static TRV_CV164CrSect* section(const AcGePoint3d& insert, const AcGeVector3d& normal, double angle) {
    // Both object ids are null, so the section refers to no region and no axis, and can be drawn
    // without being in a database.
    auto* s = new TRV_CV164CrSect(insert, normal, 2.5, -2.5, AcDbObjectId::kNull, AcDbObjectId::kNull, angle);
    // Three vertices give two segments, (-3, 0) to (0, 1) and (0, 1) to (4, -0.5). The lone vertex
    // lies far off at (9, 9), so a point drawn or snapped there by mistake is easy to tell from
    // the others.
    s->polylines() = {{AcGePoint2d(-3, 0), AcGePoint2d(0, 1), AcGePoint2d(4, -0.5)}, {AcGePoint2d(9, 9)}};
    return s;
  }

  // Returns a copy of the records, since the recorder ends with this function.
  static std::vector<HostDrawRecord> draw(TRV_CV164CrSect& s, bool dragging = false) {
    HostRecordingWorldDraw wd;
    wd.settings.dragging = dragging;
    // `worldDraw` has to answer true while dragging as well: for AutoCAD that means the drawing is
    // complete and no per-viewport drawing is to follow.
    EXPECT_TRUE(s.worldDraw(&wd));
    return wd.records();
  }

  // Expects each segment as a polyline of its own with two points, in drawing order and in the
  // given direction. The function returns void because the ASSERT macros need that; a failed one
  // ends this helper but not the test that called it.
  static void expectSegments(const std::vector<HostDrawRecord>& lines,
                             const std::vector<std::pair<AcGePoint3d, AcGePoint3d>>& expected) {
    // Has to come before the loop, which indexes `expected` by the positions in `lines`.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(lines[i].points.size(), 2u);
      EXPECT_NEAR(lines[i].points[0].distanceTo(expected[i].first), 0.0, 1e-9);
      EXPECT_NEAR(lines[i].points[1].distanceTo(expected[i].second), 0.0, 1e-9);
      // The same marker that the snap test passes to `getOsnapPoints`. If the drawing used another
      // one, the snap request would no longer name these segments.
      EXPECT_EQ(lines[i].traits.selectionMarker, 2);
      EXPECT_EQ(lines[i].traits.fillType, kAcGiFillNever);
    }
  }
};

// The section plane stands upright through the insertion point and turns with the normal
// and the angle to the axis; the insertion point's height is kept.
TEST_F(CrSect, StandsUprightThroughTheInsertionPointTurnedToTheAxis) {
  // The arc cosine of 0 is a quarter turn in radians.
  const double halfPi = std::acos(0.0);
  const struct {
    const char* what;
    AcGePoint3d insert;
    AcGeVector3d normal;
    double angle;
    // Where the section's (x, y) goes, relative to the insertion point.
    AcGeVector3d across, up;
  } cases[] = {
      {"normal -y: the x axis's plane", {0, 0, 0}, {0, -1, 0}, 0.0, {1, 0, 0}, {0, 0, 1}},
      {"raised and moved", {10, 20, 5}, {0, -1, 0}, 0.0, {1, 0, 0}, {0, 0, 1}},
      {"normal +x: turned a quarter", {0, 0, 0}, {1, 0, 0}, 0.0, {0, 1, 0}, {0, 0, 1}},
      {"normal +x less a quarter to the axis", {0, 0, 0}, {1, 0, 0}, halfPi, {-1, 0, 0}, {0, 0, 1}},
  };
  // For the raised case the vertex (4, -0.5) goes to (10 + 4, 20, 5 - 0.5) = (14, 20, 4.5). In the
  // last case the angle takes a quarter turn off the normal's own, so `across` is -x and (-3, 0)
  // lands at (3, 0, 0).
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TRV_CV164CrSect> s(section(c.insert, c.normal, c.angle));
    // The expected place is worked out from the table's vectors and not from the section's own
    // matrix, so an error in that matrix cannot hide in the expectation.
    auto at = [&](double x, double y) { return c.insert + x * c.across + y * c.up; };
    expectSegments(polylines(draw(*s)), {{at(-3, 0), at(0, 1)}, {at(0, 1), at(4, -0.5)}});
  }
}

TEST_F(CrSect, TheSecondViewIsAFlatCopyAtTheInverseRatioOfItsPoint) {
  // The classes have to be registered before the hierarchy is built, and the hierarchy before the
  // scale object is made and appended below.
  TRV_CObjSetup::rxInit();
  TRV_CRegion::rxInit();
  TRV_CSecondaryScale::rxInit();
  acrxBuildClassHierarchy();
  // The drawing gets scale 100 and the square from (100, 0) to (200, 100) gets scale 200, so a
  // point inside the square and one outside it have different ratios.
  ASSERT_EQ(trv_setDwgScaleToSetup(100.0, m_db), Acad::eOk);
  const AcDbObjectId scaled = testsupport::appendEntityId(
      m_db->modelSpaceId(), new TRV_CSecondaryScale(AcGePoint2d(100, 0), AcGePoint2d(200, 100), 200.0, 0));
  get_SecScaleList().append(scaled);
  const double r = trvv_GetNmForPoint(AcGePoint3d(150, 50, 0));
  // Guards the test itself. With a ratio near 1 the scaled case would look like the unscaled one
  // and would pass even if the section ignored the ratio.
  ASSERT_GT(std::fabs(r - 1.0), 0.1);

  // The point (50, 50) lies outside the square and (150, 50) inside it. The height 3 of the first
  // point must not show up in the copy, which is expected at height 0.
  const struct {
    const char* what;
    int copy;
    AcGePoint3d point;
    double ratio;
  } cases[] = {{"off", 0, {50, 50, 3}, 1.0}, {"no secondary scale", 1, {50, 50, 3}, 1.0},
               {"in a secondary scale", 1, {150, 50, 0}, r}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TRV_CV164CrSect> s(section(AcGePoint3d::kOrigin, AcGeVector3d(0, -1, 0), 0.0));
    s->setBoolCopy(c.copy);
    s->setPointCopy(c.point);
    const std::vector<HostDrawRecord> lines = polylines(draw(*s));
    // The upright view accounts for two segments and the copy for two more, which follow it as
    // records 2 and 3. The assertion also protects the access to those two below.
    ASSERT_EQ(lines.size(), c.copy ? 4u : 2u);
    if (!c.copy) continue;
    // Lengths are divided by the ratio and the point itself stays put. At ratio 1 the vertex (4,
    // -0.5) goes to (54, 49.5, 0); at a ratio of 2 around (150, 50) it would go to (152, 49.75,
    // 0).
    auto at = [&](double x, double y) { return AcGePoint3d(c.point.x + x / c.ratio, c.point.y + y / c.ratio, 0.0); };
    expectSegments({lines[2], lines[3]}, {{at(-3, 0), at(0, 1)}, {at(0, 1), at(4, -0.5)}});
  }
}

// The host draws closed entities too, when it saves their proxy graphics.
TEST_F(CrSect, DrawsItsSecondViewWhileClosed) {
  // A plain pointer, because the database owns the section once it is appended. The copy is
  // switched on before that, while the section is not yet in a database and needs no opening.
  TRV_CV164CrSect* s = section(AcGePoint3d::kOrigin, AcGeVector3d(0, -1, 0), 0.0);
  s->setBoolCopy(1);
  testsupport::appendEntity(m_db->modelSpaceId(), s);
  host::CommandLineCapture commandLine;
  EXPECT_EQ(polylines(draw(*s)).size(), 4u);
  // Neither the command line nor a message box may report that the section was read without being
  // open.
  EXPECT_EQ(commandLine.text(), "");
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(CrSect, DrawsNothingWhileDragged) {
  std::unique_ptr<TRV_CV164CrSect> s(section(AcGePoint3d::kOrigin, AcGeVector3d(0, -1, 0), 0.0));
  // With the copy on, the empty result covers both views. All kinds of primitives count here, not
  // only polylines.
  s->setBoolCopy(1);
  EXPECT_TRUE(draw(*s, true).empty());
}

TEST_F(CrSect, SnapsToTheEndsOfItsDrawnSegments) {
  std::unique_ptr<TRV_CV164CrSect> s(section(AcGePoint3d(1, 2, 0), AcGeVector3d(0, -1, 0), 0.0));
  AcGePoint3dArray snaps;
  AcDbIntArray geomIds;
  // The section is asked for end points under marker 2. Its insertion point (1, 2, 0) shifts the
  // vertices: (-3, 0) to (-2, 2, 0), (0, 1) to (1, 2, 1) and (4, -0.5) to (5, 2, -0.5).
  ASSERT_EQ(s->getOsnapPoints(AcDb::kOsModeEnd, 2, AcGePoint3d(1, 2, 0), AcGePoint3d::kOrigin, AcGeMatrix3d(), snaps,
                              geomIds),
            Acad::eOk);
  // Looks for a point anywhere in the list, so neither the order matters nor a vertex reported
  // twice because two segments share it.
  auto snapped = [&](const AcGePoint3d& p) {
    for (int i = 0; i < snaps.length(); ++i)
      if (snaps[i].distanceTo(p) < 1e-9) return true;
    return false;
  };
  EXPECT_TRUE(snapped(AcGePoint3d(-2, 2, 0)));
  EXPECT_TRUE(snapped(AcGePoint3d(1, 2, 1)));
  EXPECT_TRUE(snapped(AcGePoint3d(5, 2, -0.5)));
  // This is where the lone vertex (9, 9) would lie. No segment is drawn to it, so it offers no
  // snap.
  EXPECT_FALSE(snapped(AcGePoint3d(10, 2, 9)));
}

TEST_F(CrSect, WithoutTheCompanionItRefusesErasingAndOffersNothing) {
  TRV_CV164CrSect* s = testsupport::appendEntity(m_db->modelSpaceId(), section(AcGePoint3d::kOrigin,
                                                                              AcGeVector3d(0, -1, 0), 0.0));
  // Erasing and transforming need the section open for writing. The refusal below is then the
  // section's own answer and not one about its open state.
  ASSERT_EQ(acdbOpenObject(s, s->objectId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(s->erase(), Acad::eCannotBeErasedByCaller);
  EXPECT_FALSE(s->isErased());
  AcGePoint3dArray grips;
  AcDbIntArray modes, ids;
  // Success with an empty list: a caller cannot tell from the status that no companion is there.
  EXPECT_EQ(s->getGripPoints(grips, modes, ids), Acad::eOk);
  EXPECT_EQ(grips.length(), 0);
  // The move by 5 also reports success, yet the insertion point stays at the origin.
  EXPECT_EQ(s->transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0))), Acad::eOk);
  EXPECT_TRUE(s->getPointInsert().isEqualTo(AcGePoint3d::kOrigin));
  AcDbVoidPtrArray pieces;
  EXPECT_EQ(s->explode(pieces), Acad::eOk);
  EXPECT_EQ(pieces.length(), 0);
  host::CommandLineCapture commandLine;
  s->list();
  EXPECT_EQ(commandLine.text(), "");
  s->close();
}

TEST_F(CrSect, HandsEveryEditToTheCompanionAndAnswersWithIt) {
  RecordingCrSect companion;
  // A failure on purpose. Without a companion these calls answer `eOk` or, for erasing,
  // `eCannotBeErasedByCaller`, so `eInvalidInput` can only have come from the companion.
  companion.answer = Acad::eInvalidInput;
  // Declared after the companion and before the section. Destruction runs backwards, so the
  // section goes first, then the installation, and the companion outlives both.
  const companion::ScopedInstall<TRV_CV164CrSect_PE_Impl> installed(&companion, TRV_CV164CrSect::getProtExt,
                                                                    TRV_CV164CrSect::setProtExt);
  std::unique_ptr<TRV_CV164CrSect> s(section(AcGePoint3d::kOrigin, AcGeVector3d(0, -1, 0), 0.0));
  AcGePoint3dArray grips;
  AcDbIntArray modes, ids, indices;
  indices.append(0);
  AcDbVoidPtrArray pieces;
  EXPECT_EQ(s->getGripPoints(grips, modes, ids), Acad::eInvalidInput);
  EXPECT_EQ(grips.length(), 1);
  EXPECT_EQ(s->moveGripPointsAt(indices, AcGeVector3d(1, 2, 3)), Acad::eInvalidInput);
  EXPECT_TRUE(companion.lastOffset.isEqualTo(AcGeVector3d(1, 2, 3)));
  EXPECT_EQ(s->transformBy(AcGeMatrix3d()), Acad::eInvalidInput);
  EXPECT_EQ(s->explode(pieces), Acad::eInvalidInput);
  EXPECT_EQ(pieces.length(), 1);
  // The array holds bare pointers and frees nothing, and this line was never put in a database, so
  // the test deletes it.
  delete static_cast<AcDbEntity*>(pieces[0]);
  // This section is in no database, so `subErase` is called directly. The filed section further
  // down goes through the whole of `erase`.
  EXPECT_EQ(s->subErase(Adesk::kTrue), Acad::eInvalidInput);
  s->list();
  // Compares number and order, so a call passed on twice fails as well as one that is missing.
  EXPECT_EQ(companion.calls,
            (std::vector<std::string>{"grips", "move grips", "transform", "explode", "erase", "list"}));
  EXPECT_EQ(companion.seen, s.get());

  // With the companion's consent the section goes.
  companion.answer = Acad::eOk;
  TRV_CV164CrSect* filed = testsupport::appendEntity(m_db->modelSpaceId(), section(AcGePoint3d::kOrigin,
                                                                                  AcGeVector3d(0, -1, 0), 0.0));
  ASSERT_EQ(acdbOpenObject(filed, filed->objectId(), AcDb::kForWrite), Acad::eOk);
  // The companion only logs the request and answers `eOk`; the erased state checked next therefore
  // comes from the section's side.
  EXPECT_EQ(filed->erase(), Acad::eOk);
  EXPECT_TRUE(filed->isErased());
  filed->close();
}

TEST_F(CrSect, AnExceptionFromTheCompanionEndsInTheOverridesOwnAnswer) {
  ThrowingCrSect companion;
  const companion::ScopedInstall<TRV_CV164CrSect_PE_Impl> installed(&companion, TRV_CV164CrSect::getProtExt,
                                                                    TRV_CV164CrSect::setProtExt);
  std::unique_ptr<TRV_CV164CrSect> s(section(AcGePoint3d::kOrigin, AcGeVector3d(0, -1, 0), 0.0));
  host::CommandLineCapture commandLine;
  // The same refusal as without a companion, so a failing companion never lets a section be
  // erased. `transformBy` differs: here it answers `eNotApplicable`, where without a companion it
  // answers `eOk`.
  EXPECT_EQ(s->subErase(Adesk::kTrue), Acad::eCannotBeErasedByCaller);
  EXPECT_EQ(s->transformBy(AcGeMatrix3d()), Acad::eNotApplicable);
  // Only that something is printed is required; the wording is left open.
  EXPECT_NE(commandLine.text(), "");
}

TEST_F(CrSect, ImportsQrmPointsAndTakesTheReplacementAfterAJumpOf128) {
  // Builds a raw record with a 32-bit code at byte 8 and two floats at bytes 16 and 20. Copying
  // bytes avoids any question of alignment.
  auto record = [](Adesk::Int32 code, float x, float y) {
    tagQRM_SECT_PPT r{};
    // The filler is not zero, so an import that read from a wrong offset would get a conspicuous
    // value instead of a harmless 0.
    std::memset(r.bytes, 0x5A, sizeof r.bytes);  // fields not read
    std::memcpy(r.bytes + 8, &code, sizeof code);
    std::memcpy(r.bytes + 16, &x, sizeof x);
    std::memcpy(r.bytes + 20, &y, sizeof y);
    return r;
  };
  TRV_CV164CrSect s;
  std::vector<AcGePoint2d> points;
  // Carries the code of the last record from one call to the next. The caller has to keep it and
  // start it before the first record.
  int previous = 0;
  const AcGePoint2d replacement(-1, -1);
  // From 0 to 5 is no jump of 128, so the record's own point is taken, with y turned round: (1.5,
  // 2.0) is stored as (1.5, -2.0).
  EXPECT_EQ(s.importSTCSElem_101(record(5, 1.5f, 2.0f), points, previous, replacement), 1);
  // 133 - 5 = 128, so the replacement is stored, the record's (3, 4) is dropped and the answer is
  // 0.
  EXPECT_EQ(s.importSTCSElem_101(record(133, 3.0f, 4.0f), points, previous, replacement), 0);
  // 134 - 133 = 1, an ordinary step again. The jump therefore has to update `previous` too; left
  // at 5, it would give a difference of 129 here.
  EXPECT_EQ(s.importSTCSElem_101(record(134, 0.25f, -0.5f), points, previous, replacement), 1);
  EXPECT_EQ(previous, 134);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(points[0].isEqualTo(AcGePoint2d(1.5, -2.0)));
  EXPECT_TRUE(points[1].isEqualTo(replacement));
  EXPECT_TRUE(points[2].isEqualTo(AcGePoint2d(0.25, 0.5)));
}

}  // namespace
