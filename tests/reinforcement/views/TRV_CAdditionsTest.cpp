// The view additions of the coupler family on their views: symbols at a bar end, the vertex
// pulled back, no symbol without scale, one drawing per view that shows additions, sizes that
// follow the bar outline, the leader kept at the symbol, the orphan that goes only with the
// companion, the host's requests with and without the companion, LIST, and the records of
// all four kinds through both filers, older and newer versions and damage.
#include "TRV_CAdditions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AdditionsFixture.h"
#include "AcDbIdMapping.h"
#include "ClassRegistration.h"
#include "DrawingEntities.h"
#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"

using namespace recorditems;

namespace {

// One insert point serves the additions built here and the hand-written record, so a value read
// back can be compared exactly instead of within a tolerance.
const AcGePoint3d kInsert(1.0, 1.0, 0.0);

// The base fixture supplies the views, marks and attached additions. This class adds access by id
// and a coupler record written item by item, so that layouts the current writer no longer produces
// can be read too.
class Additions : public AdditionsFixture {
 protected:
  // The object is closed again before the reference is returned, so it is good for reading as long
  // as the database holds the object. Neither the open status nor the cast is tested here: the id
  // must name an addition that can be opened.
  static const TRV_CAdditions& additionOf(const AcDbObjectId& id) {
    AcDbObject* opened = nullptr;
    acdbOpenObject(opened, id, AcDb::kForRead);
    opened->close();
    return *dynamic_cast<TRV_CAdditions*>(opened);
  }
  // Puts the entity into model space without entering it in a view's list of additions. That is
  // enough for the record tests, which do not draw.
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }

  // A stored record of a coupler of the version: the common part, then the kind's tail.
  template <typename Filer>
  void writeCouplerRecord(Filer& filer, long version) const {
    // One template writes both layouts. The two filers differ in the subclass marker and in how a
    // point is written; the order of the values is the same.
    constexpr bool dxf = std::is_same_v<Filer, HostDxfItemFiler>;
    // Two vertices, so that the vertex count after reading shows that the polyline part was taken
    // from the record.
    AcDbPolyline leader;
    leader.addVertexAt(0, AcGePoint2d(4.0, 5.0));
    leader.addVertexAt(1, AcGePoint2d(6.0, 5.0));
    // The addition is a polyline, so the base class's fields come first. In DXF the subclass
    // marker has to stand between them and the addition's own values.
    if constexpr (dxf) {
      leader.dxfOutFields(&filer);
      filer.writeString(AcDb::kDxfSubclass, "TRV_CRcCoupling");
    } else {
      leader.dwgOutFields(&filer);
    }
    // Version, owning view, then the vertex index 2. The version leads, because the reader needs
    // it to know which of the later values are present.
    writeItems(filer, {{90, I32(version)}, {330, Id{m_ViewId}}, {70, I16(2)}});
    if constexpr (dxf)
      filer.writePoint3d(trvDxfCode(10), kInsert);
    else
      filer.writePoint3d(kInsert);
    // The angle, then the text and the material. Both strings carry code 1, so their order alone
    // tells them apart.
    std::vector<Item> items = {{50, 0.5}, {1, std::string("M20")}, {1, std::string("steel")}};
    // The leader flag exists from 103 on. It is stored as 0 because the constructor's value is 1,
    // so the result shows whether the flag came from the record.
    if (version > 102) items.push_back({90, Bool32{0}});
    // The two scale factors are stored as raw bytes: two doubles of 8 bytes give the chunk length
    // of 16 below.
    const double factors[2] = {2.0, 0.5};
    items.insert(items.end(), {{310, Chunk{std::string(reinterpret_cast<const char*>(factors), 16)}},
                               {90, I32(48664173)},
                               {310, Chunk{std::string(1, '\0')}},
                               {90, I32(48664173)}});
    writeItems(filer, items);
  }

  // Has to be set before writeCouplerRecord is called, since the id goes into the record and is
  // compared after reading.
  AcDbObjectId m_ViewId;
};

}  // namespace

// ---- drawing ----

TEST_F(Additions, EachEndSymbolIsDrawnAtTheBarEndTurnedBackIntoTheBar) {
  // A straight bar from (0, 0) to (2, 0), the symbol at its end vertex: the bar runs back
  // into it, so the symbols reach from x = 2 towards the bar.
  struct Case {
    const char* what;
    std::function<TRV_CAdditions*(const AcDbObjectId&)> make;
    HostDrawPrimitive kind;
    // One point list per drawn primitive, in drawing order. The cross needs two, the rectangles
    // one closed list of five points.
    std::vector<std::vector<AcGePoint3d>> shapes;
  };
  // All sizes start from 0.025 to each side of the bar. The coupler is 0.12 long, so its far edge
  // lies at 2 - 0.12 = 1.88. The nut is half of 0.025 long, so its far edge lies at 2 - 0.0125 =
  // 1.9875. The cross is centred on the bar end and reaches from 1.975 to 2.025.
  const std::vector<Case> cases = {
      {"coupler: a solid rectangle 0.12 long and 0.05 wide",
       [](const AcDbObjectId& v) { return new TRV_CRcCoupling(v, 1, kInsert, 0.0, "M", ""); },
       HostDrawPrimitive::kPolygon,
       {{{2, 0.025, 0}, {1.88, 0.025, 0}, {1.88, -0.025, 0}, {2, -0.025, 0}, {2, 0.025, 0}}}},
      {"thread: a cross",
       [](const AcDbObjectId& v) { return new TRV_CRcThread(v, 1, kInsert, 0.0, "M", ""); },
       HostDrawPrimitive::kPolyline,
       {{{2.025, 0.025, 0}, {1.975, -0.025, 0}}, {{1.975, 0.025, 0}, {2.025, -0.025, 0}}}},
      {"nut: the outline of a rectangle half as long as wide",
       [](const AcDbObjectId& v) { return new TRV_CRcNut(v, 1, kInsert, 0.0, "M", ""); },
       HostDrawPrimitive::kPolyline,
       {{{2, 0.025, 0}, {1.9875, 0.025, 0}, {1.9875, -0.025, 0}, {2, -0.025, 0}, {2, 0.025, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh view for each kind keeps the additions of the earlier cases out of the drawing.
    TRV_CRcBMView* view = viewOf({{0, 0}, {2, 0}});
    TRV_CAdditions* addition = attach(c.make(view->objectId()), view);
    HostRecordingViewportDraw draw;
    addition->viewportDraw(&draw);
    const std::vector<const HostDrawRecord*> drawn = ofKind(draw, c.kind);
    // At least as many, not exactly: other primitives of the same kind may follow. The comparison
    // below starts at index 0, so the symbol has to be drawn before them.
    ASSERT_GE(drawn.size(), c.shapes.size());
    for (std::size_t s = 0; s < c.shapes.size(); ++s) {
      ASSERT_EQ(drawn[s]->points.size(), c.shapes[s].size());
      for (std::size_t i = 0; i < c.shapes[s].size(); ++i)
        EXPECT_TRUE(drawn[s]->points[i].isEqualTo(c.shapes[s][i]))
            << s << "/" << i << ": " << drawn[s]->points[i].x << ", " << drawn[s]->points[i].y;
      // The fill type is asked of the open shapes too, so a thread or nut drawn with other traits
      // fails here even if its points are right.
      EXPECT_EQ(drawn[s]->traits.fillType, kAcGiFillAlways);
    }
    // The label is drawn; the leader runs from the symbol to the label.
    EXPECT_EQ(ofKind(draw, HostDrawPrimitive::kText).size(), 1u);
  }
  // The drawing must not have raised a message box for any of the kinds.
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(Additions, TheLeaderStartsAtTheSymbolAndAVertexBeyondTheViewIsPulledBack) {
  TRV_CRcBMView* view = viewOf({{0, 0}, {1, 0}, {1, 1}});
  // Index 7 is past the last vertex of this view, whose three vertices are numbered 0 to 2.
  TRV_CAdditions* coupler = attach(new TRV_CRcCoupling(view->objectId(), 7, kInsert, 0.0, "M", ""), view);
  HostRecordingViewportDraw draw;
  coupler->viewportDraw(&draw);
  // Drawn at the last vertex (1, 1), and the addition keeps the lowered index.
  EXPECT_EQ(coupler->getVertex(), 2);
  const std::vector<const HostDrawRecord*> symbol = ofKind(draw, HostDrawPrimitive::kPolygon);
  ASSERT_EQ(symbol.size(), 1u);
  // The last leg runs upwards from (1, 0) to (1, 1), so the symbol is turned by a quarter and its
  // width lies along x: the first corner is at 1 - 0.025 = 0.975.
  EXPECT_TRUE(symbol[0]->points[0].isEqualTo(AcGePoint3d(0.975, 1.0, 0.0)));
  // The leader's first vertex moved to the symbol end, width 0.025 beyond the bar end.
  AcGePoint3d first;
  // The leader is the addition's own polyline, so drawing has changed the entity itself and not
  // just the picture.
  ASSERT_EQ(coupler->getPointAt(0, first), Acad::eOk);
  EXPECT_TRUE(first.isEqualTo(AcGePoint3d(1.0, 1.025, 0.0)));
}

TEST_F(Additions, AreDrawnOnEveryViewOfTheMarkThatShowsThemAndNotWithoutScale) {
  // The three views share this mark. The addition finds the other views through it, although it is
  // attached to the original alone.
  TRV_CBarMark* mark = newMark(17, 10.0);
  TRV_CRcBMView* original = viewOf({{0, 0}, {2, 0}}, mark);
  TRV_CRcBMView* shownCopy = viewOf({{0, 5}, {2, 5}}, mark, TRV_CViewObject::kCopy_BM);
  // The third view is a copy that was not asked to show additions. It has to stay without a
  // symbol, which is why three views give two symbols below.
  viewOf({{0, 9}, {2, 9}}, mark, TRV_CViewObject::kCopy_BM);
  shownCopy->setShowAddition(1);
  TRV_CAdditions* coupler = attach(new TRV_CRcCoupling(original->objectId(), 0, kInsert, 0.0, "", ""), original);
  {
    HostRecordingViewportDraw draw;
    coupler->viewportDraw(&draw);
    const std::vector<const HostDrawRecord*> symbols = ofKind(draw, HostDrawPrimitive::kPolygon);
    // The original comes first and the copy second. Each first corner lies 0.025 above its bar, at
    // y = 0 and y = 5.
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_NEAR(symbols[0]->points[0].y, 0.025, 1e-12);
    EXPECT_NEAR(symbols[1]->points[0].y, 5.025, 1e-12);
  }
  // A view without scale shows no symbol; the copy still does.
  original->setScaleFactor(0.0);
  HostRecordingViewportDraw draw;
  coupler->viewportDraw(&draw);
  EXPECT_EQ(ofKind(draw, HostDrawPrimitive::kPolygon).size(), 1u);
}

TEST_F(Additions, WithTheOutlineTheCouplerFollowsTheBarDiameterAndTheThreadKeepsItsSize) {
  m_Style->setFromScale(25.0);
  TRV_CRcBMView* view = viewOf({{0, 0}, {2, 0}}, newMark(17, 20.0));
  // A precondition of the numbers below. Without the outline the coupler would have its fixed
  // length of 0.12, as in the first drawing test.
  ASSERT_TRUE(view->isToDrawOutline(nullptr, 0));
  TRV_CAdditions* coupler = attach(new TRV_CRcCoupling(view->objectId(), 1, kInsert, 0.0, "", ""), view);
  TRV_CAdditions* thread = attach(new TRV_CRcThread(view->objectId(), 1, kInsert, 0.0, "", ""), view);
  HostRecordingViewportDraw couplerDraw, threadDraw;
  coupler->viewportDraw(&couplerDraw);
  thread->viewportDraw(&threadDraw);
  // Width 0.1 x 20 x 0.025 = 0.05 each side, length six times that.
  const std::vector<const HostDrawRecord*> box = ofKind(couplerDraw, HostDrawPrimitive::kPolygon);
  ASSERT_EQ(box.size(), 1u);
  // The first edge runs along the bar, 6 x 0.05 = 0.3. The second crosses it and spans both sides,
  // 2 x 0.05 = 0.1.
  EXPECT_NEAR(box[0]->points[0].distanceTo(box[0]->points[1]), 0.3, 1e-9);
  EXPECT_NEAR(box[0]->points[1].distanceTo(box[0]->points[2]), 0.1, 1e-9);
  const std::vector<const HostDrawRecord*> cross = ofKind(threadDraw, HostDrawPrimitive::kPolyline);
  ASSERT_GE(cross.size(), 2u);
  // The cross keeps 0.025 to each side, so one stroke is the diagonal of a square of 0.05, about
  // 0.0707, whatever the bar diameter.
  EXPECT_NEAR(cross[0]->points[0].distanceTo(cross[0]->points[1]), 0.05 * std::sqrt(2.0), 1e-9);
}

TEST_F(Additions, AnAdditionWithoutViewGoesOnlyWhileTheCompanionIsLoaded) {
  TRV_CRcBMView* view = viewOf({{0, 0}, {2, 0}});
  TRV_CAdditions* coupler = attach(new TRV_CRcCoupling(view->objectId(), 0, kInsert, 0.0, "", ""), view);
  // Clearing the view id makes the addition an orphan, although the view itself still exists.
  coupler->setViewObjId(AcDbObjectId::kNull);
  {
    HostRecordingViewportDraw draw;
    coupler->viewportDraw(&draw);
    EXPECT_TRUE(draw.records().empty());
    EXPECT_FALSE(coupler->isErased());
  }
  // Both parts of the companion are installed for the second drawing. The erase request goes
  // through the addition's part, where subErase is counted; with no companion at all erasing is
  // refused, as the host request test shows.
  companion::InstalledViewObject views;
  companion::InstalledAddition additions;
  HostRecordingViewportDraw draw;
  coupler->viewportDraw(&draw);
  EXPECT_TRUE(coupler->isErased());
  EXPECT_EQ(additions.count("subErase"), 1);
}

TEST_F(Additions, TheViewFindsItsBendingLabelAndShiftsTheVerticesOfItsOwnAdditions) {
  TRV_CRcBMView* view = viewOf({{0, 0}, {1, 0}, {1, 1}});
  TRV_CRcBMView* other = viewOf({{5, 0}, {6, 0}});
  TRV_CAdditions* coupler = attach(new TRV_CRcCoupling(view->objectId(), 0, kInsert, 0.0, "", ""), view);
  EXPECT_EQ(view->getAdditionBendSym(), nullptr);
  // The label has to be found behind the coupler, which was attached first and is no bending
  // label.
  TRV_CRcBending* label = attach(new TRV_CRcBending(view->objectId(), 1, kInsert, 0.0, 4.0), view);
  // An addition in the list that names another view is not this view's to move.
  TRV_CAdditions* stranger = attach(new TRV_CRcThread(other->objectId(), 0, kInsert, 0.0, "", ""), view);
  EXPECT_EQ(view->getAdditionBendSym(), label);
  EXPECT_EQ(view->getAdditionBendSymNc(), label);
  // The argument is added to each index and not put in its place: the coupler goes from 0 to 2 and
  // the label from 1 to 3. Index 3 is beyond this view's last vertex and is kept; pulling back is
  // left to the drawing.
  view->moveAdditionPos(2);
  EXPECT_EQ(coupler->getVertex(), 2);
  EXPECT_EQ(label->getVertex(), 3);
  EXPECT_EQ(stranger->getVertex(), 0);
}

// The first coupler, thread or nut names the material of the view's label; the bending label
// sets the mark's roll to its factor times the diameter.
TEST_F(Additions, TheEndAdditionNamesTheMaterialAndTheBendingLabelTheRoll) {
  TRV_CBarMark* mark = newMark(1, 12.0);
  TRV_CRcBMView* view = viewOf({{0, 0}, {1, 0}, {1, 1}}, mark);
  EXPECT_STREQ(view->getMaterial(), "B500B");
  // A diameter of 12 gives 0.012 as long as no bending label is attached, and the bending diameter
  // reads as a dash.
  EXPECT_DOUBLE_EQ(mark->getDBR(), 0.012);
  EXPECT_STREQ(mark->getBendingDiam(), "-");
  attach(new TRV_CRcBending(view->objectId(), 1, kInsert, 0.0, 4.0), view);
  // A bending label has no material of its own, so the view's answer must not change with it.
  EXPECT_STREQ(view->getMaterial(), "B500B");
  // 4 x 12 = 48, and getDBR gives half of that divided by 1000: 0.024. The hook value follows with
  // the same number.
  EXPECT_DOUBLE_EQ(mark->getDBR(), 0.024);
  EXPECT_DOUBLE_EQ(mark->getDBRHook(), 0.024);
  EXPECT_STREQ(mark->getBendingDiam(), "4");
  attach(new TRV_CRcThread(view->objectId(), 2, kInsert, 0.0, "M12", "S1"), view);
  attach(new TRV_CRcCoupling(view->objectId(), 0, kInsert, 0.0, "MU12", "S2"), view);
  // The thread sits at vertex 2 and the coupler at vertex 0, yet the thread's S1 wins because it
  // was attached first. The order in the list decides, not the position on the bar.
  EXPECT_STREQ(view->getMaterial(), "S1");
}

// ---- host requests ----

TEST_F(Additions, WithoutTheCompanionNothingMovesOrGoesAndWithItEveryRequestIsHandedOn) {
  TRV_CRcBMView* view = viewOf({{0, 0}, {2, 0}});
  TRV_CAdditions* nut = attach(new TRV_CRcNut(view->objectId(), 0, kInsert, 0.0, "", ""), view);
  AcDbObject* opened = nullptr;
  // The nut stays open for write up to the end of the test, because erasing, transforming and
  // moving points are requests that change the object.
  ASSERT_EQ(acdbOpenObject(opened, nut->objectId(), AcDb::kForWrite), Acad::eOk);
  const AcGeVector3d offset(1, 0, 0);
  struct Request {
    // The name is also the key under which the companion counts the request, so it has to match
    // the recorded name exactly.
    const char* name;
    std::function<Acad::ErrorStatus()> ask;
    // The answer expected while no companion is installed. Erasing is refused; the other requests
    // report success and do nothing.
    Acad::ErrorStatus alone;
  };
  AcGePoint3dArray points;
  AcDbIntArray modes, ids;
  AcDbGripDataPtrArray grips;
  AcDbVoidPtrArray appData;
  const std::vector<Request> requests = {
      {"subErase", [&] { return nut->erase(); }, Acad::eCannotBeErasedByCaller},
      {"transformBy", [&] { return nut->transformBy(AcGeMatrix3d::translation(offset)); }, Acad::eOk},
      {"getGripPoints", [&] { return nut->getGripPoints(grips, 1.0, 3, AcGeVector3d::kZAxis, 0); }, Acad::eOk},
      {"moveGripPointsAt", [&] { return nut->moveGripPointsAt(appData, offset, 0); }, Acad::eOk},
      {"getStretchPoints", [&] { return nut->getStretchPoints(points); }, Acad::eOk},
      {"moveStretchPointsAt", [&] { return nut->moveStretchPointsAt(ids, offset); }, Acad::eOk},
      {"audit", [&] { return nut->audit(nullptr); }, Acad::eOk},
  };
  for (const Request& r : requests) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.ask(), r.alone);
  }
  // A success status alone would not show that nothing happened. If one of the moves had been
  // carried out, the first vertex would have left the origin by the offset of 1 in x.
  AcGePoint3d first;
  nut->getPointAt(0, first);
  EXPECT_EQ(first, AcGePoint3d::kOrigin);
  EXPECT_FALSE(nut->isErased());
  EXPECT_EQ(nut->getGripPoints(points, modes, ids), Acad::eOk);
  EXPECT_TRUE(points.isEmpty());
  AcDbObject* clone = nullptr;
  AcDbIdMapping mapping;
  // Cloning reports success but hands back no clone, so a caller has to look at the pointer and
  // not at the status.
  EXPECT_EQ(nut->deepClone(nullptr, clone, mapping), Acad::eOk);
  EXPECT_EQ(clone, nullptr);

  companion::InstalledAddition companion;
  // None of the answers without the companion has this value, so getting it back shows that the
  // status comes from the companion unchanged.
  companion.entityStatus = Acad::eInvalidInput;
  for (const Request& r : requests) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.ask(), Acad::eInvalidInput);
    EXPECT_EQ(companion.count(r.name), 1);
  }
  // A move by nothing asks nobody.
  EXPECT_EQ(nut->moveGripPointsAt(appData, AcGeVector3d(), 0), Acad::eOk);
  // The count is still 1 from the loop above, so the zero offset was answered before the companion
  // was reached.
  EXPECT_EQ(companion.count("moveGripPointsAt"), 1);
  opened->close();
}

TEST_F(Additions, ListNamesTheKindAndAddsTheStyleLineOnlyWithTheCompanion) {
  TRV_CRcBMView* view = viewOf({{0, 0}, {2, 0}});
  // The kind's name in English, or the German one while the module's table lacks it.
  struct Case {
    TRV_CAdditions* addition;
    const char* name;
    const char* german;
  };
  const std::vector<Case> cases = {
      {attach(new TRV_CRcCoupling(view->objectId(), 0, kInsert, 0.0, "", ""), view), "Collar", "Muffe"},
      {attach(new TRV_CRcThread(view->objectId(), 0, kInsert, 0.0, "", ""), view), "Thread", "Gewinde"},
      {attach(new TRV_CRcNut(view->objectId(), 0, kInsert, 0.0, "", ""), view), "Anchor", "Ankermutter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Called twice for each addition, without and with the companion, so the two texts differ by
    // the companion's share alone.
    auto lines = [&] {
      host::CommandLineCapture capture;
      AcDbObject* opened = nullptr;
      EXPECT_EQ(acdbOpenObject(opened, c.addition->objectId(), AcDb::kForRead), Acad::eOk);
      c.addition->list();
      opened->close();
      return capture.text();
    };
    const std::string alone = lines();
    EXPECT_EQ(std::count(alone.begin(), alone.end(), '\n'), 3);
    EXPECT_TRUE(alone.find(c.name) != std::string::npos || alone.find(c.german) != std::string::npos) << alone;
    // Lives to the end of the loop body, so the next kind again starts without the companion and
    // its three lines.
    companion::InstalledViewObject companion;
    const std::string withCompanion = lines();
    EXPECT_EQ(std::count(withCompanion.begin(), withCompanion.end(), '\n'), 4);
    EXPECT_NE(withCompanion.find("COMPANION_STYLE"), std::string::npos);
  }
}

// ---- records ----

TEST_F(Additions, EveryKindWritesAndReadsBackEqualInBothFormats) {
  TRV_CRcBMView* view = viewOf({{0, 0}, {2, 0}});
  struct Kind {
    const char* name;
    // Factories instead of finished objects: each call gives a new entity to append, and the empty
    // one takes the part of the object the reader fills.
    std::function<TRV_CAdditions*()> full;
    std::function<TRV_CAdditions*()> empty;
  };
  const AcDbObjectId viewId = view->objectId();
  // Vertex 3 does not exist on this view of two vertices. It has to come back as 3 all the same,
  // since reading does not pull it back.
  const std::vector<Kind> kinds = {
      {"coupler", [&] { return new TRV_CRcCoupling(viewId, 3, kInsert, 1.5, "M20", "B500B"); },
       [] { return new TRV_CRcCoupling(); }},
      {"thread", [&] { return new TRV_CRcThread(viewId, 3, kInsert, 1.5, "M20", "B500B"); },
       [] { return new TRV_CRcThread(); }},
      {"nut", [&] { return new TRV_CRcNut(viewId, 3, kInsert, 1.5, "M20", "B500B"); },
       [] { return new TRV_CRcNut(); }},
      {"bending", [&] { return new TRV_CRcBending(viewId, 3, kInsert, 1.5, 4.0); },
       [] { return new TRV_CRcBending(); }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    TRV_CAdditions* full = k.full();
    full->setScaleXY(2.0, 0.5);
    const AcDbObjectId written = append(full);
    const AcDbObjectId fromDwg = append(k.empty());
    const AcDbObjectId fromDxf = append(k.empty());
    HostDwgItemFiler dwg;
    HostDxfItemFiler dxf;
    ASSERT_EQ(testsupport::fileObject(written, dwg, false), Acad::eOk);
    ASSERT_EQ(testsupport::fileObject(written, dxf, false), Acad::eOk);
    dxf.rewind();
    ASSERT_EQ(testsupport::fileObject(fromDwg, dwg, true), Acad::eOk);
    ASSERT_EQ(testsupport::fileObject(fromDxf, dxf, true), Acad::eOk);
    // Nothing may be left over: a remaining item would mean that the reader takes fewer values
    // than the writer stores.
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_TRUE(dxf.atEOF());
    HostDwgItemFiler dwgAgain;
    HostDxfItemFiler dxfAgain;
    testsupport::fileObject(fromDwg, dwgAgain, false);
    testsupport::fileObject(fromDxf, dxfAgain, false);
    // Comparing a second writing with the first also covers stored values that have no getter
    // among the checks below.
    expectSameItems(dwgAgain, dwg);
    expectSameItems(dxfAgain, dxf);
    for (const AcDbObjectId& id : {fromDwg, fromDxf}) {
      const TRV_CAdditions& read = additionOf(id);
      EXPECT_EQ(read.getViewObjId(), viewId);
      EXPECT_EQ(read.getVertex(), 3);
      EXPECT_EQ(read.getPtInsert(), kInsert);
      EXPECT_EQ(read.getAngle(), 1.5);
      EXPECT_EQ(read.getScaleXY(0), 2.0);
      EXPECT_EQ(read.getScaleXY(1), 0.5);
      EXPECT_EQ(read.getShowLine(), full->getShowLine());
      // Compared with the source and not with fixed strings, because the bending label is built
      // from a factor and has neither text nor material passed to it.
      EXPECT_EQ(read.getText(), full->getText());
      EXPECT_EQ(read.getMaterial(), full->getMaterial());
    }
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(Additions, OlderRecordsKeepTheLeaderFlagNewerOnesStayProxiesAndDamageStopsWithOneBox) {
  m_ViewId = viewOf({{0, 0}, {2, 0}})->objectId();
  // 102 is the last version without the leader flag, 103 the first with it, and 807 the highest
  // that is still read; 808 is refused below.
  for (long version : {102L, 103L, 807L}) {
    SCOPED_TRACE(version);
    for (int f = 0; f < 2; ++f) {
      const AcDbObjectId id = append(new TRV_CRcCoupling());
      if (f == 0) {
        HostDwgItemFiler filer;
        writeCouplerRecord(filer, version);
        ASSERT_EQ(testsupport::fileObject(id, filer, true), Acad::eOk);
        EXPECT_TRUE(filer.atEnd());
      } else {
        HostDxfItemFiler filer;
        writeCouplerRecord(filer, version);
        ASSERT_EQ(testsupport::fileObject(id, filer, true), Acad::eOk);
        EXPECT_TRUE(filer.atEOF());
      }
      const TRV_CAdditions& read = additionOf(id);
      // Records up to 102 have no leader flag: the constructor's stays.
      EXPECT_EQ(read.getShowLine(), version > 102 ? 0 : 1);
      EXPECT_EQ(read.getViewObjId(), m_ViewId);
      EXPECT_EQ(read.getText(), CString("M20"));
      EXPECT_EQ(read.getScaleXY(0), 2.0);
      EXPECT_EQ(read.numVerts(), 2u);
    }
  }
  // Six records were read, older ones among them, and the notice appeared once for all of them.
  EXPECT_EQ(boxes(), 1u);  // the older-version notice
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    const AcDbObjectId id = append(new TRV_CRcCoupling());
    if (f == 0) {
      HostDwgItemFiler filer;
      // One above the highest version that is read. The layout is otherwise sound, so the version
      // number alone leads to the proxy status.
      writeCouplerRecord(filer, 808);
      EXPECT_EQ(testsupport::fileObject(id, filer, true), Acad::eMakeMeProxy);
    } else {
      HostDxfItemFiler filer;
      writeCouplerRecord(filer, 808);
      EXPECT_EQ(testsupport::fileObject(id, filer, true), Acad::eMakeMeProxy);
    }
  }
  // A text where the angle belongs: one box, reading stops.
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    // The reset drops the notice counted above, and the fixed answer lets the run go on past the
    // box.
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    const AcDbObjectId id = append(new TRV_CRcThread());
    // The record breaks off in the common part: after the vertex index comes a string that does
    // not belong there, and nothing follows it.
    const std::vector<Item> damaged = {{90, I32(807)}, {330, Id{m_ViewId}}, {70, I16(2)}, {1, std::string("x")}};
    AcDbPolyline leader;
    if (f == 0) {
      HostDwgItemFiler filer;
      leader.dwgOutFields(&filer);
      writeItems(filer, damaged);
      EXPECT_EQ(testsupport::fileObject(id, filer, true), Acad::eDwgObjectImproperlyRead);
    } else {
      HostDxfItemFiler filer;
      leader.dxfOutFields(&filer);
      filer.writeString(AcDb::kDxfSubclass, "TRV_CRcThread");
      writeItems(filer, damaged);
      EXPECT_EQ(testsupport::fileObject(id, filer, true), Acad::eBadDxfSequence);
    }
    EXPECT_EQ(boxes(), 1u);
  }
}

TEST_F(Additions, CheckAllowsNoFullTurnAndNoNegativeVertex) {
  host::MessageBoxes::reset();
  host::MessageBoxes::setFixedAnswer(IDIGNORE);
  // Unlike the view's, the angle has no tolerance above a full turn.
  TRV_CRcThread sound(AcDbObjectId::kNull, 0, kInsert, 6.28, "", "");
  sound.check();
  EXPECT_EQ(boxes(), 0u);
  TRV_CRcThread fullTurn(AcDbObjectId::kNull, 0, kInsert, 2.0 * M_PI, "", "");
  fullTurn.check();
  EXPECT_EQ(boxes(), 1u);
  TRV_CRcNut negative(AcDbObjectId::kNull, 0, kInsert, 0.0, "", "");
  // The move is relative: 0 + (-1) gives the index -1. The box count is not reset in between, so
  // the second report makes it 2.
  negative.moveVertexPos(-1);
  negative.check();
  EXPECT_EQ(boxes(), 2u);
}

TEST_F(Additions, TheFourKindsRegisterAsTheirDrawingsNameThem) {
  using testsupport::ClassRegistration;
  // The class and DXF names are what a saved drawing refers to, so changing one would cut existing
  // drawings off from the class. The coupler's DXF name ends in COUPLINGBOX, unlike its class
  // name; the other entries are the same for all four kinds.
  testsupport::expectClassRegistration(
      TRV_CRcCoupling::desc(),
      {"TRV_CRcCoupling", "AcDbPolyline", "TRV_B_CADSRC_COUPLINGBOX", "VEDEDERI_ROD", 25, 76, 0});
  testsupport::expectClassRegistration(
      TRV_CRcThread::desc(), {"TRV_CRcThread", "AcDbPolyline", "TRV_B_CADSRC_THREAD", "VEDEDERI_ROD", 25, 76, 0});
  testsupport::expectClassRegistration(
      TRV_CRcNut::desc(), {"TRV_CRcNut", "AcDbPolyline", "TRV_B_CADSRC_NUT", "VEDEDERI_ROD", 25, 76, 0});
  testsupport::expectClassRegistration(
      TRV_CRcBending::desc(), {"TRV_CRcBending", "AcDbPolyline", "TRV_B_CADSRC_BENDING", "VEDEDERI_ROD", 25, 76, 0});
}
