// The draw frame of the bar views: a view waits while a drawing loads with a layout current
// and draws once it has loaded; extents, snaps, intersections and the closest point come from
// the view's own drawing; proxy graphics draw back; every override survives an exception
// with its fixed answer and one critical-error line.
#include "TRV_CViewObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbIdMapping.h"
#include "AcDbLine.h"
#include "AcGePlane.h"
#include "AcGiTextStyle.h"
#include "DrawingEntities.h"
#include "HostCommandLine.h"
#include "HostProxyGraphics.h"
#include "HostRecordingDraw.h"
#include "RecordingReinforcement.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CObjSetup.h"
#include "TRV_CSaveProxyDbx.h"
#include "WinLocale.h"
#include "trv_recordframe.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A view that draws a line (0,0)-(10,0) under marker 1 and the upper half circle about
// (10,5) of radius 5 under marker 2, and a text at (20,0) when asked; in its viewports only.
class FrameView : public TRV_CViewObject {
 public:
  // Both vertices lie on the ends of the drawn line, but the geometry the tests measure comes from
  // commonDraw, not from these vertices.
  FrameView() : TRV_CViewObject(kOrig_BM) {
    addVertexAt(0, AcGePoint2d(0.0, 0.0));
    addVertexAt(1, AcGePoint2d(10.0, 0.0));
  }
  void viewportDraw(AcGiViewportDraw* vd) override {
    // The scaler is a local, so it stays alive until commonDraw has returned.
    TRV_CDrawScaler scaler(vd);
    commonDraw(vd);
  }
  void commonDraw(AcGiCommonDraw* draw) override {
    // Counted before anything can leave the method, so a count of 0 proves that commonDraw was not
    // entered at all.
    ++draws;
    // The exception leaves through whichever override of the view started the drawing, which is
    // how the tests reach the handlers of those overrides.
    if (throwing) throw std::runtime_error("draw");
    // A zero answer means nothing may be drawn. The erased view's draw relies on this, because
    // viewportDraw calls commonDraw without a check of its own.
    if (commonDrawBase(draw) == 0) return;
    const AcGePoint3d line[2] = {AcGePoint3d(0.0, 0.0, 0.0), AcGePoint3d(10.0, 0.0, 0.0)};
    draw->rawGeometry()->polyline(2, line);
    // Incremented before use: the line was drawn under 1, the arc gets 2, and the member stays at
    // 2 afterwards. A text drawn below shares marker 2, since nothing raises it again.
    draw->subEntityTraits().setSelectionMarker(++m_SelMarker);
    // The sweep starts at (15,5), passes the top at (10,10) and ends at (5,5). With the line this
    // gives a drawing from (0,0) to (15,10), the numbers used by the tests.
    draw->rawGeometry()->circularArc(AcGePoint3d(10.0, 5.0, 0.0), 5.0, AcGeVector3d::kZAxis,
                                     AcGeVector3d::kXAxis, kPi);
    if (withText)
      draw->rawGeometry()->text(AcGePoint3d(20.0, 0.0, 0.0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, "AB", -1,
                                Adesk::kFalse, textStyle());
  }
  // One style shared by the drawing and by the extents test, which measures "AB" with it to work
  // out the expected box. Changing the size here changes both sides together.
  static const AcGiTextStyle& textStyle() {
    static const AcGiTextStyle style = [] {
      AcGiTextStyle s;
      s.setTextSize(2.0);
      return s;
    }();
    return style;
  }
  int selMarker() const { return m_SelMarker; }
  int redrawPending() const { return m_RedrawPending; }
  int worldDrawActive() const { return m_WorldDrawActive; }

  // Counts the entries into commonDraw, including those that throw or draw nothing.
  int draws = 0;
  bool throwing = false;
  bool withText = false;
};

// Gives each test an empty working drawing that counts as loaded, and puts the process-wide state
// it changes back afterwards. Tests that need a drawing still loading create a second database and
// make it current themselves.
class ViewFrame : public testing::Test {
 protected:
  void SetUp() override {
    // The capture contexts tell themselves from the host's by their classes.
    TRV_CGiWorldDraw::rxInit();
    TRV_CGiViewportDraw::rxInit();
    TRV_CObjSetup::rxInit();  // drawing reads the scale from the drawing's setup object
    // Kept so that TearDown can put it back; m_db dies with the fixture and must not remain the
    // working database.
    m_previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&m_db);
    // Called once m_db is current, so that views in it draw at once instead of waiting for a load
    // to end.
    TRV_CAcMeshField::setLoadComplete();
    m_fastLoad = TRV_CAcMeshField::getFastLoad();
    // A critical-error line is written once and then held back, so tests that expect one need the
    // reports armed again, whatever ran before them in this process.
    trvRearmReports();
  }
  void TearDown() override {
    // The views must be closed while their database still exists. m_db is a member and is
    // destroyed only after TearDown has run.
    for (AcDbObject* opened : m_readOpen) opened->close();
    TRV_CAcMeshField::setFastLoad(m_fastLoad);
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
  }
  // A view in the drawing, open for read until the test ends unless asked otherwise.
  FrameView* appended(bool openForRead = true) {
    // The database owns the view once it is appended, so the tests never delete it. The raw
    // pointer stays good for as long as m_db lives.
    auto* view = new FrameView();
    const AcDbObjectId id = testsupport::appendEntityId(m_db.modelSpaceId(), view);
    AcDbObject* opened = nullptr;
    // Held open for read because the view's methods assert read access when called directly
    // through the pointer. A test that needs to open the view for write must pass false, since an
    // object open for read cannot be opened for write.
    if (openForRead && acdbOpenObject(opened, id, AcDb::kForRead) == Acad::eOk) m_readOpen.push_back(opened);
    return view;
  }
  // Runs only the world draw. The answer follows the ObjectARX rule: true means the entity is
  // finished, false asks the host to call viewportDraw for each viewport. An empty result with a
  // false answer is therefore a view that leaves its drawing to the viewports.
  static std::vector<HostDrawRecord> drawnBy(AcDbEntity* entity, Adesk::Boolean& answer) {
    HostRecordingWorldDraw world;
    answer = entity->worldDraw(&world);
    return world.records();
  }

  AcDbDatabase m_db;
  AcDbDatabase* m_previous = nullptr;
  int m_fastLoad = 0;
  // The objects opened by appended, each closed once in TearDown.
  std::vector<AcDbObject*> m_readOpen;
};

TEST_F(ViewFrame, WaitsWhileALayoutLoadsAndDrawsOnceLoaded) {
  for (int fastLoad : {1, 0}) {
    SCOPED_TRACE(fastLoad);
    AcDbDatabase db;
    // SetUp marked the load complete while m_db was current. This new database still counts as
    // loading, which the first draw below depends on.
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    // Turning tile mode off makes a layout current. In model space the view would not wait.
    db.setTilemode(Adesk::kFalse);
    TRV_CAcMeshField::setFastLoad(fastLoad);
    auto* view = new FrameView();
    const AcDbObjectId id = testsupport::appendEntityId(db.modelSpaceId(), view);
    Adesk::Boolean answer = Adesk::kFalse;
    EXPECT_TRUE(drawnBy(view, answer).empty());
    // True although nothing was drawn: the waiting view also keeps the host from going on to its
    // viewports.
    EXPECT_TRUE(answer);
    EXPECT_EQ(view->redrawPending(), 1);
    // The queue is kept per database and holds the id once.
    EXPECT_EQ(TRV_CAcMeshField::ms_Objects2Redraw.get(&db).count(id), 1u);
    EXPECT_EQ(view->draws, 0);

    // Ends the load. What the view does next depends on the fast-load setting.
    TRV_CAcMeshField::redrawObject2Redraw();
    ASSERT_EQ(TRV_CAcMeshField::getLoadComplete(), 1);
    const std::vector<HostDrawRecord> drawn = drawnBy(view, answer);
    if (fastLoad) {
      // The queued view draws itself once in its world draw, then goes back to its viewports.
      EXPECT_TRUE(answer);
      EXPECT_EQ(drawn.size(), 2u);
      EXPECT_EQ(view->redrawPending(), 0);
      // This further draw also refreshes the answer, which is checked after the branches.
      EXPECT_FALSE(drawnBy(view, answer).size());
    } else {
      EXPECT_TRUE(drawn.empty());
      EXPECT_EQ(view->redrawPending(), 1);
    }
    // With fast load this is the answer of the third draw, without it that of the second. Both end
    // in the same state, with the viewports in charge.
    EXPECT_FALSE(answer);
    // Must come before the end of the loop body, where db is destroyed while it would still be the
    // working database.
    acdbHostApplicationServices()->setWorkingDatabase(&m_db);
  }
}

TEST_F(ViewFrame, AQueuedDrawThatThrowsEndsTheWorldDraw) {
  AcDbDatabase db;
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  db.setTilemode(Adesk::kFalse);
  TRV_CAcMeshField::setFastLoad(1);
  auto* view = new FrameView();
  testsupport::appendEntityId(db.modelSpaceId(), view);
  Adesk::Boolean answer = Adesk::kFalse;
  // Only queues the view; the records and the answer of this waiting draw do not matter here.
  drawnBy(view, answer);
  TRV_CAcMeshField::setLoadComplete();
  view->throwing = true;
  host::CommandLineCapture output;
  drawnBy(view, answer);
  EXPECT_TRUE(answer);
  // The flag that marks a running world draw has to be cleared on the exception path too, or the
  // view would go on as if it were still inside one.
  EXPECT_EQ(view->worldDrawActive(), 0);
  // Still queued: the next draw tries again.
  EXPECT_EQ(view->redrawPending(), 1);
  EXPECT_NE(output.text().find("Kritischer Fehler"), std::string::npos);
  acdbHostApplicationServices()->setWorkingDatabase(&m_db);
}

TEST_F(ViewFrame, ModelSpaceAndWblockDoNotWait) {
  AcDbDatabase db;
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  auto* view = new FrameView();
  testsupport::appendEntityId(db.modelSpaceId(), view);
  // Starts as true so that the false below must have been written by worldDraw.
  Adesk::Boolean answer = Adesk::kTrue;
  drawnBy(view, answer);
  EXPECT_FALSE(answer);
  EXPECT_EQ(view->redrawPending(), 0);

  // The same view now has a layout current, which alone would make it wait; the command name set
  // below is what keeps it from doing so.
  db.setTilemode(Adesk::kFalse);
  // The companion answers for the current command from here until it goes out of scope.
  companion::InstalledViewObject protExt;
  protExt.currentCommandName = "WBLOCK";
  drawnBy(view, answer);
  EXPECT_FALSE(answer);
  EXPECT_EQ(TRV_CAcMeshField::getLoadComplete(), 1);
  acdbHostApplicationServices()->setWorkingDatabase(&m_db);
}

TEST_F(ViewFrame, DrawingStartsAtMarkerOneAndAnErasedViewDrawsNothing) {
  // Not held open for read, because the erase below needs to open the view for write.
  FrameView* view = appended(false);
  HostRecordingViewportDraw viewport;
  view->viewportDraw(&viewport);
  // Stops the test here if the count differs, since the next lines index both records.
  ASSERT_EQ(viewport.records().size(), 2u);
  EXPECT_EQ(viewport.records()[0].traits.selectionMarker, 1);
  EXPECT_EQ(viewport.records()[1].traits.selectionMarker, 2);
  EXPECT_EQ(view->selMarker(), 2);
  // An erased view draws nothing.
  AcDbObject* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, view->objectId(), AcDb::kForWrite), Acad::eOk);
  opened->erase();
  opened->close();
  // A fresh recorder, so the two records of the first draw cannot be mistaken for new ones.
  HostRecordingViewportDraw again;
  // The pointer is still valid: erasing only marks the object, which stays in its database.
  view->viewportDraw(&again);
  EXPECT_TRUE(again.records().empty());
}

TEST_F(ViewFrame, ExtentsComeFromTheDrawing) {
  FrameView* view = appended();
  view->withText = true;
  AcDbExtents plain;
  ASSERT_EQ(view->getGeomExtents(plain), Acad::eOk);
  EXPECT_NEAR(plain.minPoint().x, 0.0, 1e-9);
  EXPECT_NEAR(plain.minPoint().y, 0.0, 1e-9);
  // The top of the arc, centre height 5 plus radius 5. The text is 2 high and does not reach it.
  EXPECT_NEAR(plain.maxPoint().y, 10.0, 1e-9);
  // The arc ends at x = 15, so only the text starting at x = 20 can push the box this far.
  EXPECT_GT(plain.maxPoint().x, 20.0);

  AcDbExtents almostPlain;
  AcGePoint3d base;
  // An angle this small counts as no rotation, so the result is the full box of the drawing and
  // not the text box of the turned case.
  ASSERT_EQ(view->getGeomExtents(almostPlain, 1e-10, base), Acad::eOk);
  EXPECT_EQ(almostPlain.minPoint(), plain.minPoint());
  EXPECT_EQ(almostPlain.maxPoint(), plain.maxPoint());

  // Turned: about the text's insertion point, its first and third corner only.
  const AcGePoint2d size = FrameView::textStyle().extents("AB", Adesk::kTrue, -1, Adesk::kFalse, nullptr);
  AcDbExtents turned;
  ASSERT_EQ(view->getGeomExtents(turned, 0.1, base), Acad::eOk);
  EXPECT_EQ(base, AcGePoint3d(20.0, 0.0, 0.0));
  // Opposite corner of the text seen from its insertion point. For a text 3 wide and 2 high,
  // turning by -0.1 takes (3,2) to about (3.18,1.69). Had the corner (3,0) been counted as well,
  // the box would reach down to about -0.30 instead of 0.
  AcGeVector3d far(size.x, size.y, 0.0);
  far.rotateBy(-0.1, AcGeVector3d::kZAxis);
  AcDbExtents expected;
  // The turned box is relative to the base point, so the first corner is the origin although the
  // text stands at (20,0).
  expected.addPoint(AcGePoint3d::kOrigin);
  expected.addPoint(AcGePoint3d::kOrigin + far);
  EXPECT_TRUE(turned.minPoint().isEqualTo(expected.minPoint()));
  EXPECT_TRUE(turned.maxPoint().isEqualTo(expected.maxPoint()));
}

TEST_F(ViewFrame, ExtentsStayAsPassedDuring3DOrbitAndInAnotherDrawing) {
  FrameView* view = appended();
  // Smaller than the view's own box and partly outside it, so any change to the passed extents
  // would show in the maximum point.
  const AcDbExtents given(AcGePoint3d(-1.0, -1.0, 0.0), AcGePoint3d(1.0, 1.0, 0.0));
  {
    companion::InstalledViewObject protExt;
    protExt.currentCommandName = "3DORBIT";
    AcDbExtents extents = given;
    EXPECT_EQ(view->getGeomExtents(extents), Acad::eOk);
    EXPECT_EQ(extents.maxPoint(), given.maxPoint());
  }
  // The view lives in m_db. With another database current it answers eOk and leaves the extents
  // alone.
  AcDbDatabase other;
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  AcDbExtents extents = given;
  EXPECT_EQ(view->getGeomExtents(extents), Acad::eOk);
  EXPECT_EQ(extents.maxPoint(), given.maxPoint());
  acdbHostApplicationServices()->setWorkingDatabase(&m_db);
}

TEST_F(ViewFrame, SnapsIntersectionsAndClosestPointComeFromTheDrawing) {
  FrameView* view = appended();
  AcGePoint3dArray snaps;
  AcDbIntArray geomIds;
  ASSERT_EQ(view->getOsnapPoints(AcDb::kOsModeEnd, 1, AcGePoint3d(1.0, 0.0, 0.0), AcGePoint3d::kOrigin,
                                 AcGeMatrix3d::kIdentity, snaps, geomIds),
            Acad::eOk);
  // The two ends of the line, as only marker 1 was asked for. The arc's ends at (15,5) and (5,5)
  // carry marker 2 and must not appear. The order of the two points is left open.
  ASSERT_EQ(snaps.length(), 2);
  EXPECT_TRUE(snaps[0].isEqualTo(AcGePoint3d(0.0, 0.0, 0.0)) || snaps[1].isEqualTo(AcGePoint3d(0.0, 0.0, 0.0)));

  // The upper end (5,5) touches the end of the arc, so the single point expected below also shows
  // that the marker limits the test to the line.
  AcDbLine crossing(AcGePoint3d(5.0, -5.0, 0.0), AcGePoint3d(5.0, 5.0, 0.0));
  AcGePoint3dArray points;
  // Under the line's marker, then under the arc's.
  ASSERT_EQ(view->intersectWith(&crossing, AcDb::kOnBothOperands, points, 1), Acad::eOk);
  ASSERT_EQ(points.length(), 1);
  EXPECT_TRUE(points[0].isEqualTo(AcGePoint3d(5.0, 0.0, 0.0)));
  // Starts inside the circle and leaves it once. At x = 13 the distance from the centre is 3, so
  // with radius 5 the height above it is 4, giving y = 9.
  AcDbLine throughArc(AcGePoint3d(13.0, 6.0, 0.0), AcGePoint3d(13.0, 20.0, 0.0));
  // Emptied so that the count below belongs to this call alone.
  points.setLogicalLength(0);
  ASSERT_EQ(view->intersectWith(&throughArc, AcDb::kOnBothOperands, points, 2), Acad::eOk);
  ASSERT_EQ(points.length(), 1);
  EXPECT_TRUE(points[0].isEqualTo(AcGePoint3d(13.0, 9.0, 0.0)));

  AcGePoint3d closest;
  ASSERT_EQ(view->getClosestPointTo(AcGePoint3d(3.0, -2.0, 0.0), closest), Acad::eOk);
  EXPECT_TRUE(closest.isEqualTo(AcGePoint3d(3.0, 0.0, 0.0)));
  // Straight above the arc's centre, so the nearest point is its top, 2 below.
  ASSERT_EQ(view->getClosestPointTo(AcGePoint3d(10.0, 12.0, 0.0), closest), Acad::eOk);
  EXPECT_TRUE(closest.isEqualTo(AcGePoint3d(10.0, 10.0, 0.0)));
}

TEST_F(ViewFrame, BreakIsRefusedWithAWarningOnEveryOtherCall) {
  FrameView* view = appended();
  companion::InstalledViewObject protExt;
  protExt.currentCommandName = "BREAK";
  host::CommandLineCapture output;
  std::vector<bool> warned;
  for (int call = 0; call < 4; ++call) {
    output.clear();
    // Preset to a value that is neither the origin nor on the drawing, which shows that the
    // refused call still writes the point and sets it to the origin.
    AcGePoint3d closest(7.0, 7.0, 7.0);
    EXPECT_EQ(view->getClosestPointTo(AcGePoint3d(5.0, 3.0, 0.0), closest), Acad::eNotApplicable);
    EXPECT_EQ(closest, AcGePoint3d(0.0, 0.0, 0.0));
    // The status is the same on each call; only the text on the command line comes and goes.
    warned.push_back(!output.text().empty());
  }
  // The toggle lives for the module run: the pattern alternates whichever phase it is in.
  EXPECT_NE(warned[0], warned[1]);
  EXPECT_EQ(warned[0], warned[2]);
  EXPECT_EQ(warned[1], warned[3]);
}

TEST_F(ViewFrame, TheBreakWarningSpeaksTheThreadsLanguage) {
  FrameView* view = appended();
  companion::InstalledViewObject protExt;
  protExt.currentCommandName = "BREAK";
  // The locale belongs to the thread and would carry over into later tests. The checks in the loop
  // do not abort the test, so the restoring call at the end is reached after a failed one too.
  const LCID before = GetThreadLocale();
  const struct {
    LCID locale;
    const char* text;
  } cases[] = {
      {0x0409, "With the BREAK command you cannot work on a reinforcement objekt"},
      {0x0407, "Mit dem BRUCH Kommando k\xF6nnen keine Bewehrungsobjekte bearbeitet werden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    SetThreadLocale(c.locale);
    // New for each language, so the text of one case cannot satisfy the other.
    host::CommandLineCapture output;
    // Two calls: one of them warns, whichever phase the toggle is in.
    AcGePoint3d closest;
    view->getClosestPointTo(AcGePoint3d(5.0, 3.0, 0.0), closest);
    view->getClosestPointTo(AcGePoint3d(5.0, 3.0, 0.0), closest);
    EXPECT_NE(output.text().find(c.text), std::string::npos) << output.text();
  }
  SetThreadLocale(before);
}

TEST_F(ViewFrame, TrimRefusesOtherViewsThanBarMarkViews) {
  FrameView* view = appended();
  AcDbLine other(AcGePoint3d(5.0, -5.0, 0.0), AcGePoint3d(5.0, 5.0, 0.0));
  AcGePoint3dArray points;
  const AcGePlane plane(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);
  // The control: the same call without the command is accepted, so the refusal below is due to
  // TRIM alone.
  EXPECT_EQ(view->intersectWith(&other, AcDb::kOnBothOperands, plane, points), Acad::eOk);
  companion::InstalledViewObject protExt;
  protExt.currentCommandName = "TRIM";
  EXPECT_EQ(view->intersectWith(&other, AcDb::kOnBothOperands, plane, points), Acad::eNotApplicable);
}

TEST_F(ViewFrame, ProxyGraphicsDrawBack) {
  FrameView* view = appended();
  // Saves the view as proxy graphics, which are then drawn from the bytes alone, without the view.
  const std::vector<std::uint8_t> graphics = hostRecordProxyGraphics(view);
  ASSERT_FALSE(graphics.empty());
  HostRecordingWorldDraw decoded;
  ASSERT_TRUE(hostDrawProxyGraphics(graphics, &decoded, &m_db));
  ASSERT_EQ(decoded.records().size(), 2u);
  EXPECT_EQ(decoded.records()[0].kind, HostDrawPrimitive::kPolyline);
  EXPECT_TRUE(decoded.records()[0].points[1].isEqualTo(AcGePoint3d(10.0, 0.0, 0.0)));
  EXPECT_EQ(decoded.records()[1].kind, HostDrawPrimitive::kCircularArc);
  EXPECT_NEAR(decoded.records()[1].radius, 5.0, 1e-9);
  // Markers are part of the saved graphics, not only the shapes.
  EXPECT_EQ(decoded.records()[1].traits.selectionMarker, 2);

  // Save codes 1 and 5 and a drawing that saves no proxy graphics write none.
  companion::InstalledViewObject protExt;
  for (int code : {1, 5}) {
    protExt.code = code;
    EXPECT_TRUE(hostRecordProxyGraphics(view).empty()) << code;
  }
  // A code that does not suppress the graphics. It stays set for both settings below, so the empty
  // result can only come from the drawing's setting.
  protExt.code = 24;
  trv_setSaveProxy(0);
  EXPECT_TRUE(hostRecordProxyGraphics(view).empty());
  trv_setSaveProxy(1);
  EXPECT_FALSE(hostRecordProxyGraphics(view).empty());
}

TEST_F(ViewFrame, OnlyTheCompanionClonesOffsetsAndDecomposes) {
  FrameView* view = appended();
  AcDbIdMapping idMap;
  // Points at the view beforehand, so that the null pointer checked below must have been written
  // by the call.
  AcDbObject* clone = view;
  EXPECT_EQ(view->deepClone(nullptr, clone, idMap), Acad::eOk);
  EXPECT_EQ(clone, nullptr);
  clone = view;
  EXPECT_EQ(view->wblockClone(nullptr, clone, idMap), Acad::eOk);
  EXPECT_EQ(clone, nullptr);
  AcDbVoidPtrArray curves;
  EXPECT_EQ(view->getOffsetCurves(1.0, curves), Acad::eOk);
  EXPECT_EQ(curves.length(), 0);
  AcDbObject* replaced = view;
  AcDbObjectId replacedId;
  Adesk::Boolean exchange = Adesk::kFalse;
  EXPECT_EQ(view->decomposeForSave(AcDb::kDHL_CURRENT, replaced, replacedId, exchange), Acad::eOk);
  // No replacement object is made; the caller's pointer is left as it was.
  EXPECT_EQ(replaced, view);

  // With the companion, offsets and older formats are its answers.
  companion::InstalledViewObject protExt;
  // An error the view would not give by itself here, which shows that the companion's status is
  // passed on unchanged.
  protExt.entityStatus = Acad::eInvalidInput;
  EXPECT_EQ(view->getOffsetCurves(1.0, curves), Acad::eInvalidInput);
  EXPECT_EQ(view->decomposeForSave(AcDb::kDHL_CURRENT, replaced, replacedId, exchange), Acad::eInvalidInput);
  // One, not two: the earlier calls were made before the companion was installed.
  EXPECT_EQ(protExt.count("getOffsetCurves"), 1);
  EXPECT_EQ(protExt.count("decomposeForSave"), 1);
}

// A window meets the view's rectangle (0,0)-(15,10) when an edge crosses it or a view corner
// lies inside it, on its boundary included; a window wholly inside the view does not count.
TEST_F(ViewFrame, IsInExtentsTestsEdgesAndCorners) {
  // The right edge of the rectangle is the arc's centre 10 plus radius 5, and the top is 5 plus 5.
  // Changing the drawing in FrameView shifts the cases below.
  FrameView* view = appended();
  struct Case {
    const char* what;
    AcGePoint3d min, max;
    int expected;
  };
  // The first window's edge y = 2 crosses the view's left edge x = 0. The second crosses nothing
  // but holds all four view corners. The third touches only at (15,10). The fourth overlaps the
  // view, yet has no crossing edge and no view corner inside, so it gives 0.
  const Case cases[] = {
      {"crossing an edge", {-5.0, 2.0, 0.0}, {5.0, 4.0, 0.0}, 1},
      {"holding the view", {-1.0, -1.0, 0.0}, {20.0, 20.0, 0.0}, 1},
      {"corner on the boundary", {15.0, 10.0, 0.0}, {20.0, 20.0, 0.0}, 1},
      {"inside the view", {2.0, 2.0, 0.0}, {4.0, 4.0, 0.0}, 0},
      {"apart", {30.0, 30.0, 0.0}, {40.0, 40.0, 0.0}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(view->isInExtents(AcDbExtents(c.min, c.max)), c.expected) << c.what;
}

// A companion whose answers throw: every override that asks it ends in its catch-all.
class ThrowingCompanion : public companion::InstalledViewObject {
 public:
  // Needed for worldDraw and for the intersection in a plane, which ask for the current command; a
  // throwing commonDraw would not reach them.
  CString currentCommand() override { throw std::runtime_error("command"); }
  Acad::ErrorStatus getOffsetCurves(const TRV_CViewObject*, double, AcDbVoidPtrArray&) override {
    throw std::runtime_error("offset");
  }
  Acad::ErrorStatus decomposeForSave(AcDbObject*, AcDb::AcDbDwgVersion, AcDbObject*&, AcDbObjectId&,
                                     int&) override {
    throw std::runtime_error("decompose");
  }
};

TEST_F(ViewFrame, OverridesAnswerTheirValueAfterAnExceptionAndReportOnce) {
  FrameView* view = appended();
  // Makes each override that draws the view to get its result fail inside commonDraw, without any
  // companion.
  view->throwing = true;
  // Not open: the clones' read assertion throws.
  FrameView* closed = appended(false);
  AcDbLine line(AcGePoint3d(5.0, -5.0, 0.0), AcGePoint3d(5.0, 5.0, 0.0));
  const AcGePlane plane(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);
  struct Case {
    const char* what;
    // Whether the failure comes from a ThrowingCompanion. The other cases fail through the
    // throwing view or the closed one.
    bool companion;
    // Results are converted to int so that a Boolean, a byte count and an error status fit one
    // table.
    std::function<int()> run;
    int expected;
  };
  const std::vector<Case> cases = {
      {"worldDraw", true, [&] { HostRecordingWorldDraw wd; return int(view->worldDraw(&wd)); }, 1},
      {"saveAs", false, [&] { return int(hostRecordProxyGraphics(view).size()); }, 0},
      {"decomposeForSave", true,
       [&] {
         AcDbObject* r = nullptr;
         AcDbObjectId id;
         Adesk::Boolean x = Adesk::kFalse;
         return int(view->decomposeForSave(AcDb::kDHL_CURRENT, r, id, x));
       },
       Acad::eNotApplicable},
      {"deepClone", false,
       [&] {
         AcDbIdMapping map;
         AcDbObject* c = nullptr;
         return int(closed->deepClone(nullptr, c, map));
       },
       Acad::eNotApplicable},
      {"wblockClone", false,
       [&] {
         AcDbIdMapping map;
         AcDbObject* c = nullptr;
         return int(closed->wblockClone(nullptr, c, map));
       },
       Acad::eNotApplicable},
      {"getGeomExtents", false,
       [&] {
         AcDbExtents e;
         AcGePoint3d b;
         return int(view->getGeomExtents(e, 0.1, b));
       },
       Acad::eNotApplicable},
      {"getOsnapPoints", false,
       [&] {
         AcGePoint3dArray s;
         AcDbIntArray g;
         return int(view->getOsnapPoints(AcDb::kOsModeEnd, 1, AcGePoint3d::kOrigin, AcGePoint3d::kOrigin,
                                         AcGeMatrix3d::kIdentity, s, g));
       },
       Acad::eNotApplicable},
      {"intersectWith", false,
       [&] {
         AcGePoint3dArray p;
         return int(view->intersectWith(&line, AcDb::kOnBothOperands, p, 1));
       },
       Acad::eNotApplicable},
      {"intersectWith in a plane", true,
       [&] {
         AcGePoint3dArray p;
         return int(view->intersectWith(&line, AcDb::kOnBothOperands, plane, p));
       },
       Acad::eNotApplicable},
      {"getClosestPointTo", false,
       [&] {
         AcGePoint3d c;
         return int(view->getClosestPointTo(AcGePoint3d::kOrigin, c));
       },
       Acad::eNotApplicable},
      {"getOffsetCurves", true,
       [&] {
         AcDbVoidPtrArray c;
         return int(view->getOffsetCurves(1.0, c));
       },
       Acad::eNotApplicable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Destroyed at the end of each pass, so the next case starts without a companion unless it
    // asks for one.
    std::unique_ptr<ThrowingCompanion> installed(c.companion ? new ThrowingCompanion() : nullptr);
    host::CommandLineCapture output;
    EXPECT_EQ(c.run(), c.expected);
    // The second run has to give the same answer while adding no further line.
    EXPECT_EQ(c.run(), c.expected);
    std::size_t lines = 0;
    // Each search starts one character past the last hit, so the loop moves on and ends when
    // nothing more is found.
    for (std::size_t at = output.text().find("Kritischer Fehler"); at != std::string::npos;
         at = output.text().find("Kritischer Fehler", at + 1))
      ++lines;
    // The reports are not armed again between cases, so one line in each also shows that an
    // override's report does not use up that of another.
    EXPECT_EQ(lines, 1u);
  }
}

}  // namespace
