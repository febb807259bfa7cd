// What the host asks of a bar-mark view: every edit operation's default without the
// companion and its forward with it, the zero grip move, the listing per view type, the
// curve queries of a 3D bar (off-bar points and non-planar bars refused), the view index,
// the oblique sides and the 3D bar's coordinate system and turns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcGePlane.h"
#include "DrawingEntities.h"
#include "HostCommandLine.h"
#include "HostDxfItemFiler.h"
#include "RecordingReinforcement.h"
#include "TRV_CBarMark.h"
#include "TRV_CExGeoAdds.h"
#include "TRV_CGripAppData.h"
#include "TRV_CRcBMView.h"
#include "gl_tolerances.h"
#include "trv_recordframe.h"

using companion::InstalledViewObject;

namespace {

using View = TRV_CViewObject::ViewType;

// Each test builds its views here, and declaring an InstalledViewObject in the test body is what
// puts the companion in force. Code before that declaration therefore sees the view alone.
class BMViewHost : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarClasses();
  }
  void TearDown() override {
    // The extension is held by the class and not by a view, so one left in place would answer for
    // the views of the next test. It is cleared before the base fixture takes its own parts down.
    TRV_CViewObject::setProtExt(nullptr);
    BarMarkValueFixture::TearDown();
  }

  // A view of the type through the points, in the drawing, as one view of a new mark of the
  // shape form with the start hook given.
  TRV_CRcBMView* viewOf(View type, const std::vector<AcGePoint2d>& points = {{0, 0}, {2, 0}}, int form = 17,
                        TRV_CNBEnums::HookType startHook = TRV_CNBEnums::kNoHook) {
    // The points list needs at least two entries, since the first two are read without a check.
    // The mark takes its geometry from geo, so diameter, form and hook are set before it is built.
    TRV_CExGeoAdds geo;
    geo.setStDiam(12.0);
    geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(form));
    geo.getHookValuesNc().m_HookType[0] = startHook;
    m_Mark = new TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, "B500B");
    m_Mark->setLabelSubLabel({"7", ""});
    testsupport::appendEntity(m_db->modelSpaceId(), m_Mark);
    auto* view = new TRV_CRcBMView(nullptr, type, AcGePoint3d(points[0].x, points[0].y, 0.0), 0.0, AcGeVector3d(), 0);
    // A polyline's setPointAt changes an existing vertex, so the first two points overwrite
    // vertices the new view already has. Further points are added behind them.
    view->setPointAt(0, points[0]);
    view->setPointAt(1, points[1]);
    for (unsigned i = 2; i < points.size(); ++i) view->addVertexAt(i, points[i]);
    // The mark keeps its views as a list of ids, and the view gets its id on entering the drawing.
    // Appending therefore comes before addViewDBX.
    testsupport::appendEntity(m_db->modelSpaceId(), view);
    m_Mark->addViewDBX(view);
    return view;
  }
  // The view opened in the mode for the time of the call.
  template <class Body>
  static void opened(TRV_CRcBMView* view, AcDb::OpenMode mode, Body&& body) {
    // An ASSERT that fails here leaves this helper but not the calling test. One that fails inside
    // the body leaves just the body, so the view is still closed; an exception from the body would
    // skip the close.
    TRV_CRcBMView* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, view->objectId(), mode), Acad::eOk);
    body(open);
    open->close();
  }
  static void set3DBar(TRV_CRcBMView* view, const std::vector<AcGePoint3d>& points) {
    AcGePoint3dArray array;
    for (const AcGePoint3d& p : points) array.append(p);
    // The whole 3D bar is replaced, while the polyline's own vertices stay as they were. A view
    // can thus hold two different shapes, and the tests tell from the answer which of them was
    // used.
    view->get3DBarDataNc() = AcGePolyline3d(array);
  }

  // Names the mark of the latest viewOf call, because each call makes a new one. The drawing holds
  // the marks, so nothing is deleted here.
  TRV_CBarMark* m_Mark = nullptr;
};

// A companion whose transform throws, as a failing edit command would.
class ThrowingCompanion : public InstalledViewObject {
 public:
  // The exception leaves through the companion's interface, so whoever called it has to catch it.
  Acad::ErrorStatus transformBy(AcDbEntity*, const AcGeMatrix3d&) override { throw std::runtime_error("edit"); }
};

// The name is the key under which the companion counts the call, and withoutCompanion is the
// status the view gives on its own.
struct Forward {
  const char* name;
  std::function<Acad::ErrorStatus(TRV_CRcBMView*)> call;
  Acad::ErrorStatus withoutCompanion;
};

// The same table runs twice in one test, first alone and then with the companion, so both answers
// come from identical calls. A name must match what the companion records: the offset curves count
// as getOffsetCurvesBM although the method called is getOffsetCurves.
const std::vector<Forward>& forwards() {
  static const std::vector<Forward> table = {
      {"getGripPoints",
       [](TRV_CRcBMView* v) {
         // The output arrays in these calls are dropped, as the table compares the status alone.
         AcDbGripDataPtrArray grips;
         return v->getGripPoints(grips, 1.0, 5, AcGeVector3d::kZAxis, 0);
       },
       Acad::eOk},
      {"getStretchPoints",
       [](TRV_CRcBMView* v) {
         AcGePoint3dArray points;
         return v->getStretchPoints(points);
       },
       Acad::eOk},
      {"moveStretchPointsAt",
       [](TRV_CRcBMView* v) { return v->moveStretchPointsAt(AcDbIntArray(), AcGeVector3d(1, 0, 0)); }, Acad::eOk},
      {"transformBy", [](TRV_CRcBMView* v) { return v->transformBy(AcGeMatrix3d::translation({1, 0, 0})); },
       Acad::eOk},
      {"explode",
       [](TRV_CRcBMView* v) {
         AcDbVoidPtrArray entities;
         return v->explode(entities);
       },
       static_cast<Acad::ErrorStatus>(159)},
      {"subErase", [](TRV_CRcBMView* v) { return v->subErase(Adesk::kTrue); }, Acad::eCannotBeErasedByCaller},
      {"audit", [](TRV_CRcBMView* v) { return v->audit(nullptr); }, Acad::eOk},
      {"getOffsetCurvesBM",
       [](TRV_CRcBMView* v) {
         AcDbVoidPtrArray curves;
         return v->getOffsetCurves(0.1, curves);
       },
       Acad::eOk},
  };
  return table;
}

}  // namespace

// ---- edit operations ----

TEST_F(BMViewHost, EveryEditOperationAnswersItsDefaultAloneAndForwardsWithTheCompanion) {
  TRV_CRcBMView* view = viewOf(View::kOrig_BM);
  // Taken before the table runs, because the table holds a translation by 1 along X, a stretch and
  // an erase, each of which would show in the checks after the loop.
  const AcGePoint3d start = view->getPtInsert();
  for (const Forward& f : forwards()) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.call(view), f.withoutCompanion);
  }
  // Nothing moved, nothing was erased, and the context menu offers nothing.
  AcGePoint3d point;
  ASSERT_EQ(view->getStartPoint(point), Acad::eOk);
  EXPECT_EQ(point, start);
  EXPECT_FALSE(view->isErased());
  EXPECT_EQ(view->infoEditMultiEnabled(AcDbObjectIdArray()), 0);
  EXPECT_EQ(view->trviExplodeEnabled(), 0);

  InstalledViewObject companion;
  // None of the defaults in the table is eInvalidInput, so this status can come only from the
  // companion and not from a fallback in the view.
  companion.entityStatus = Acad::eInvalidInput;
  for (const Forward& f : forwards()) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.call(view), Acad::eInvalidInput);
    // The companion did not exist during the first loop, so its count starts at zero and exactly
    // one call per operation is expected. A second forward would fail here even with the right
    // status.
    EXPECT_EQ(companion.count(f.name), 1);
  }
  // This call returns nothing to compare, so its forward shows only in the count below.
  view->infoEdit();
  EXPECT_EQ(view->infoEditMultiEnabled(AcDbObjectIdArray()), 1);
  EXPECT_EQ(view->trviExplodeEnabled(), 1);
  EXPECT_EQ(companion.count("infoEdit"), 1);
}

TEST_F(BMViewHost, TheClassIdIsTheCompanionsOnlyWhileItsViewInterfaceIsInstalled) {
  TRV_CRcBMView* view = viewOf(View::kOrig_BM);
  const CLSID companionId = {0x01351EF3, 0x5EA5, 0x11D3, {0xAD, 0x79, 0x00, 0x00, 0xC0, 0x86, 0x37, 0x2C}};
  // The id is filled with 0xAB first. If getClassID returned eOk without writing, the leftover
  // bytes would match neither expected id.
  const auto classIdOf = [view] {
    CLSID id;
    std::memset(&id, 0xAB, sizeof id);
    EXPECT_EQ(view->getClassID(&id), Acad::eOk);
    return id;
  };
  CLSID hostId{};
  EXPECT_EQ(AcDbPolyline().getClassID(&hostId), Acad::eOk);
  // If the plain polyline's id equalled the companion's, the two comparisons below could not tell
  // who answered.
  EXPECT_NE(std::memcmp(&hostId, &companionId, sizeof(CLSID)), 0);
  const CLSID alone = classIdOf();
  EXPECT_EQ(std::memcmp(&alone, &hostId, sizeof(CLSID)), 0);
  InstalledViewObject companion;
  const CLSID withCompanion = classIdOf();
  EXPECT_EQ(std::memcmp(&withCompanion, &companionId, sizeof(CLSID)), 0);
  // A null pointer is accepted with eOk, here while the companion is installed.
  EXPECT_EQ(view->getClassID(nullptr), Acad::eOk);
}

TEST_F(BMViewHost, WithoutTheCompanionAViewCannotBeErased) {
  TRV_CRcBMView* view = viewOf(View::kOrig_BM);
  // erase() asks the view's subErase and gives up on any status but eOk, so the refusal leaves the
  // view in the drawing and it can be opened again below.
  opened(view, AcDb::kForWrite, [](TRV_CRcBMView* v) { EXPECT_EQ(v->erase(), Acad::eCannotBeErasedByCaller); });
  EXPECT_FALSE(view->isErased());
  InstalledViewObject companion;
  opened(view, AcDb::kForWrite, [](TRV_CRcBMView* v) { EXPECT_EQ(v->erase(), Acad::eOk); });
  EXPECT_TRUE(view->isErased());
}

TEST_F(BMViewHost, AGripMoveForwardsItsGripIndicesButAZeroMoveOfAStoredViewDoesNot) {
  TRV_CRcBMView* view = viewOf(View::kOrig_BM);
  InstalledViewObject companion;
  AcDbIntArray indices;
  // The indices are out of order, 3 before 1, so a sorted or renumbered copy would not pass the
  // element checks below.
  indices.append(3);
  indices.append(1);
  TRV_CGripAppDataHull hull;
  // The grips reach the view packed in app data and come out again as plain indices at the
  // companion, so this test covers both directions of the conversion.
  trvCopyIntArray2AppData(indices, hull);
  // A zero offset is answered with eOk before the companion is asked, which is why its count stays
  // at 0. The same hull with an offset of 0.5 is then forwarded.
  EXPECT_EQ(view->moveGripPointsAt(hull, AcGeVector3d(), 0), Acad::eOk);
  EXPECT_EQ(companion.count("moveGripPointsAt"), 0);
  EXPECT_EQ(view->moveGripPointsAt(hull, AcGeVector3d(0.5, 0, 0), 0), Acad::eOk);
  EXPECT_EQ(companion.count("moveGripPointsAt"), 1);
  ASSERT_EQ(companion.movedIndices.length(), 2);
  EXPECT_EQ(companion.movedIndices[0], 3);
  EXPECT_EQ(companion.movedIndices[1], 1);

  // The older grip form has no grips, companion or not.
  AcGePoint3dArray grips;
  // The companion is still installed here, and the three output arrays start empty.
  AcDbIntArray modes, ids;
  EXPECT_EQ(view->getGripPoints(grips, modes, ids), Acad::eOk);
  EXPECT_TRUE(grips.isEmpty());
}

TEST_F(BMViewHost, AnExceptionInTheCompanionGivesNotApplicableAndOneCriticalLine) {
  TRV_CRcBMView* view = viewOf(View::kOrig_BM);
  ThrowingCompanion companion;
  host::CommandLineCapture commandLine;
  EXPECT_EQ(view->transformBy(AcGeMatrix3d()), Acad::eNotApplicable);
  // The text after the first failure is kept and compared after the second. Both calls give
  // eNotApplicable, but the repeated failure adds nothing to the command line.
  const std::string first = commandLine.text();
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(view->transformBy(AcGeMatrix3d()), Acad::eNotApplicable);
  EXPECT_EQ(commandLine.text(), first);
}

TEST_F(BMViewHost, ExtendIsIgnoredWhileTheFormworkFlagIsSetAndThePolylinesOtherwise) {
  TRV_CRcBMView* view = viewOf(View::kOrig_BM);
  // A new view starts with the flag set. The checks that follow depend on it, so the test stops
  // here if that changes.
  ASSERT_NE(view->getExInFwReestablish(), 0);
  opened(view, AcDb::kForWrite, [](TRV_CRcBMView* v) {
    // Both forms of extend report eOk although they do nothing, so the status does not tell a
    // caller whether the curve grew. The end point, still at X = 2, does.
    EXPECT_EQ(v->extend(Adesk::kFalse, AcGePoint3d(5, 0, 0)), Acad::eOk);
    EXPECT_EQ(v->extend(3.0), Acad::eOk);
  });
  AcGePoint3d end;
  view->getEndPoint(end);
  EXPECT_EQ(end, AcGePoint3d(2, 0, 0));

  // A record with the flag cleared: the polyline extends.
  HostDxfItemFiler written;
  // The flag is changed by a trip through DXF: the fields are written out, edited item by item and
  // read back into the same view.
  opened(view, AcDb::kForRead, [&](TRV_CRcBMView* v) { ASSERT_EQ(v->dxfOutFields(&written), Acad::eOk); });
  HostDxfItemFiler cleared;
  for (HostDxfItem item : written.items()) {
    // The length 4 is needed because a plain literal would end at its first zero byte. The match
    // covers each binary item with these four bytes, not the flag by name, so the check after
    // reading confirms that the flag was among them.
    if (item.value == HostDxfItem::Value::kBinary && item.bytes == std::string("\x01\0\0\0", 4))
      item.bytes = std::string(4, '\0');
    ASSERT_EQ(cleared.appendItem(item), Acad::eOk);
  }
  opened(view, AcDb::kForWrite, [&](TRV_CRcBMView* v) {
    ASSERT_EQ(v->dxfInFields(&cleared), Acad::eOk);
    ASSERT_EQ(v->getExInFwReestablish(), 0);
    // The point (5, 0, 0) lies on the line of the segment from (0, 0) to (2, 0), so the polyline
    // can reach it by moving its end.
    EXPECT_EQ(v->extend(Adesk::kFalse, AcGePoint3d(5, 0, 0)), Acad::eOk);
  });
  view->getEndPoint(end);
  EXPECT_EQ(end, AcGePoint3d(5, 0, 0));
}

// ---- listing ----

TEST_F(BMViewHost, ListPrintsTitleLabelCountStyleInsertAndLayerButNoCountForAVEView) {
  struct Case {
    View type;
    const char* title;
    bool count;
  };
  for (const Case& c : {Case{View::kOrig_BM, "Steelbar extract, ", true},
                        Case{View::kFormwork_BM, "Steelbar extract in the formwork, ", true},
                        Case{View::kCopy_BM, "Extract copy, ", true}, Case{View::kVE_BM, "VE-Laying, ", false}}) {
    SCOPED_TRACE(c.title);
    TRV_CRcBMView* view = viewOf(c.type);
    // The capture begins anew for each case, after the view is built, so the title has to be the
    // very first text it holds.
    host::CommandLineCapture commandLine;
    opened(view, AcDb::kForRead, [](TRV_CRcBMView* v) { v->list(); });
    const std::string text = commandLine.text();
    // Searching backwards from position 0 can match at the start only, which makes this a prefix
    // test.
    EXPECT_EQ(text.rfind(c.title, 0), 0u) << text;
    EXPECT_NE(text.find("Position 7 \nBending form :"), std::string::npos) << text;
    EXPECT_EQ(text.find("layed bars") != std::string::npos, c.count) << text;
    EXPECT_NE(text.find("Insertion point : X: 0"), std::string::npos) << text;
    EXPECT_NE(text.find("Layer : 0"), std::string::npos) << text;
    EXPECT_EQ(text.find("style"), std::string::npos) << text;
  }
  TRV_CRcBMView* view = viewOf(View::kOrig_BM);
  // With both companions installed the style appears in the listing, which the cases above rule
  // out for a view alone, and the bending form is listed through the mark's companion.
  InstalledViewObject views;
  companion::InstalledBarMark marks;
  host::CommandLineCapture commandLine;
  opened(view, AcDb::kForRead, [](TRV_CRcBMView* v) { v->list(); });
  EXPECT_NE(commandLine.text().find("mesh style : COMPANION_STYLE"), std::string::npos) << commandLine.text();
  EXPECT_EQ(marks.count("listBendingForm"), 1);
}

// ---- curve queries of a 3D bar ----

TEST_F(BMViewHost, TheCurveQueriesOfA3DBarAnswerFromItsPoints) {
  // The polyline ends at (9, 9) and the 3D bar at (4, 0, 4), so an answer taken from the wrong
  // shape is noticed.
  TRV_CRcBMView* view = viewOf(View::kOrig_BM, {{0, 0}, {9, 9}});
  // The legs are 3 and 4 long. Parameters count whole legs and run linearly within one, so 1.5 is
  // the middle of the second leg, at Z = 2 and at distance 3 + 2 = 5.
  set3DBar(view, {{1, 0, 0}, {4, 0, 0}, {4, 0, 4}});
  AcGePoint3d point;
  double value = 0.0;
  AcGeVector3d vector;
  EXPECT_EQ(view->getStartPoint(point), Acad::eOk);
  EXPECT_EQ(point, AcGePoint3d(1, 0, 0));
  EXPECT_EQ(view->getEndPoint(point), Acad::eOk);
  EXPECT_EQ(point, AcGePoint3d(4, 0, 4));
  EXPECT_EQ(view->getEndParam(value), Acad::eOk);
  EXPECT_DOUBLE_EQ(value, 2.0);
  EXPECT_EQ(view->getPointAtParam(1.5, point), Acad::eOk);
  EXPECT_EQ(point, AcGePoint3d(4, 0, 2));
  EXPECT_EQ(view->getParamAtPoint(AcGePoint3d(4, 0, 1), value), Acad::eOk);
  // One unit up a leg of four: 1 + 1/4.
  EXPECT_DOUBLE_EQ(value, 1.25);
  EXPECT_EQ(view->getDistAtParam(1.5, value), Acad::eOk);
  EXPECT_DOUBLE_EQ(value, 5.0);
  EXPECT_EQ(view->getParamAtDist(5.0, value), Acad::eOk);
  EXPECT_DOUBLE_EQ(value, 1.5);
  EXPECT_EQ(view->getPointAtDist(1.0, point), Acad::eOk);
  EXPECT_EQ(point, AcGePoint3d(2, 0, 0));
  EXPECT_EQ(view->getDistAtPoint(AcGePoint3d(4, 0, 3), value), Acad::eOk);
  // The whole first leg and three units of the second: 3 + 3.
  EXPECT_DOUBLE_EQ(value, 6.0);
  EXPECT_EQ(view->getFirstDeriv(AcGePoint3d(4, 0, 3), vector), Acad::eOk);
  // The derivative is the full leg vector, not a unit vector, because the parameter grows by 1
  // over the leg's length of 4.
  EXPECT_EQ(vector, AcGeVector3d(0, 0, 4));
  // The parameter forms keep their fixed answer.
  EXPECT_EQ(view->getFirstDeriv(1.5, vector), Acad::eOk);
  EXPECT_EQ(vector, AcGeVector3d::kXAxis);
  EXPECT_EQ(view->getSecondDeriv(AcGePoint3d(4, 0, 3), vector), Acad::eOk);
  EXPECT_EQ(vector, AcGeVector3d::kXAxis);

  // A point off the bar has no parameter and no distance.
  value = 7.0;
  EXPECT_EQ(view->getParamAtPoint(AcGePoint3d(2, 1, 0), value), Acad::eInvalidInput);
  // The value was 7 before the call, so the zero shows that a refused query still overwrites its
  // output.
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(view->getDistAtPoint(AcGePoint3d(2, 1, 0), value), Acad::eInvalidInput);

  // Without a 3D bar the polyline answers.
  view->get3DBarDataNc() = AcGePolyline3d();
  EXPECT_EQ(view->getEndPoint(point), Acad::eOk);
  EXPECT_EQ(point, AcGePoint3d(9, 9, 0));
  EXPECT_EQ(view->getDistAtParam(1.0, value), Acad::eOk);
  EXPECT_NEAR(value, std::sqrt(162.0), 1e-12);
}

TEST_F(BMViewHost, APlanar3DBarGivesItsPlaneAndABentOneIsRefused) {
  TRV_CRcBMView* view = viewOf(View::kOrig_BM);
  set3DBar(view, {{0, 0, 1}, {3, 0, 1}, {3, 2, 1}});
  AcGePlane plane;
  // Preset to the opposite of the expected answer, so a call that left it unwritten would fail.
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  EXPECT_TRUE(view->isPlanar());
  ASSERT_EQ(view->getPlane(plane, planarity), Acad::eOk);
  EXPECT_EQ(planarity, AcDb::kPlanar);
  EXPECT_TRUE(plane.normal().isParallelTo(AcGeVector3d::kZAxis));
  // The point lies far from the bar but at the same height Z = 1, so this tests the plane's
  // position as well as its direction.
  EXPECT_NEAR(plane.distanceTo(AcGePoint3d(7, 7, 1)), 0.0, 1e-12);

  set3DBar(view, {{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {3, 2, 5}});
  // On refusal the planarity is left as the caller had it, so only the status tells that no plane
  // was found. The last leg rises by 5 out of the plane of the first two.
  planarity = AcDb::kPlanar;
  EXPECT_FALSE(view->isPlanar());
  EXPECT_EQ(view->getPlane(plane, planarity), static_cast<Acad::ErrorStatus>(158));
  EXPECT_EQ(planarity, AcDb::kPlanar);
}

// ---- the 3D bar's coordinate system ----

TEST_F(BMViewHost, TheCoordinateSystemOfA3DBarFollowsItsFirstLegsOrFallsBackToTheNormal) {
  TRV_CRcBMView* view = viewOf(View::kOrig_BM);
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  EXPECT_EQ(view->get3DBarCoord(origin, x, y, z), 0);  // no 3D bar

  // A repeated first point is passed over; the second leg spans the plane.
  set3DBar(view, {{1, 1, 0}, {1, 1, 0}, {1, 1, 2}, {1, 1, 3}, {1, 4, 3}});
  // The first leg with a length gives x = (0, 0, 1). The point (1, 1, 3) continues that line and
  // fixes no plane, so the leg towards +Y does. The y axis comes out as (0, -1, 0), on the side
  // away from that leg, and z completes a right-handed system.
  EXPECT_EQ(view->get3DBarCoord(origin, x, y, z), 1);
  EXPECT_EQ(origin, AcGePoint3d(1, 1, 0));
  EXPECT_EQ(x, AcGeVector3d::kZAxis);
  EXPECT_EQ(y, AcGeVector3d(0, -1, 0));
  EXPECT_EQ(z, AcGeVector3d(1, 0, 0));
  EXPECT_EQ(x.crossProduct(y), z);

  // Points on one line: the polyline's normal.
  set3DBar(view, {{0, 0, 0}, {0, 0, 2}, {0, 0, 5}});
  // The result 0 does not mean that the axes are unset. They are still usable, but x is
  // perpendicular to Z while this bar runs along Z, so x is not the bar's direction here.
  EXPECT_EQ(view->get3DBarCoord(origin, x, y, z), 0);
  EXPECT_TRUE(x.isPerpendicularTo(AcGeVector3d::kZAxis));
  EXPECT_NEAR(x.length(), 1.0, 1e-12);
  EXPECT_TRUE(z.isParallelTo(AcGeVector3d::kZAxis));
}

TEST_F(BMViewHost, RotatingTheBarToZeroBringsItOntoTheWorldAxesWithTheMarksTurns) {
  TRV_CRcBMView* view = viewOf(View::kOrig_BM);
  set3DBar(view, {{1, 1, 1}, {1, 3, 1}, {1, 3, 4}});
  AcGeMatrix3d matrices[3];
  // The stored bar itself is changed. Its first leg, 2 long along Y, ends on the X axis from the
  // origin to (2, 0, 0), and the second leg is turned into the plane Z = 0.
  view->rotate3DBarToZero(1, matrices);
  EXPECT_TRUE(matrices[1].isEqualTo(AcGeMatrix3d::kIdentity));
  EXPECT_TRUE(matrices[2].isEqualTo(AcGeMatrix3d::kIdentity));
  const AcGePolyline3d& bar = view->get3DBarData();
  EXPECT_TRUE(bar.fitPointAt(0).isEqualTo(AcGePoint3d::kOrigin));
  EXPECT_TRUE(bar.fitPointAt(1).isEqualTo(AcGePoint3d(2, 0, 0)));
  // Only the height is checked, which leaves open on which side of the X axis the third point
  // falls.
  EXPECT_NEAR(bar.fitPointAt(2).z, 0.0, 1e-12);

  // The class's own matrices serve when none are given.
  AcGeMatrix3d turnX, turnY, toWorld;
  // The two angles are turns about X and Y. An angle of 1e-12 gives a matrix equal to the identity
  // within the tolerance.
  view->get3DBarViewMatrices(toWorld, turnX, turnY, GL_PI / 2, 1e-12);
  EXPECT_TRUE(turnX.isEqualTo(AcGeMatrix3d::rotation(GL_PI / 2, AcGeVector3d::kXAxis)));
  EXPECT_TRUE(turnY.isEqualTo(AcGeMatrix3d::kIdentity));
  view->rotate3DBarToZero(0);

  // Without a 3D bar there is no system to align: the identity, not a degenerate matrix.
  view->get3DBarDataNc() = AcGePolyline3d();
  // toWorld still holds the matrix of the earlier call, so the identity must be written and not
  // merely left in place.
  view->get3DBarViewMatrices(toWorld, turnX, turnY, 0.0, 0.0);
  EXPECT_TRUE(toWorld.isEqualTo(AcGeMatrix3d::kIdentity));
}

// ---- the view among its mark's views, oblique sides, parallel offsets ----

TEST_F(BMViewHost, TheViewIndexIsItsPlaceInTheMarksListOrMinusOne) {
  TRV_CRcBMView* first = viewOf(View::kOrig_BM);
  auto* second = new TRV_CRcBMView(nullptr, View::kCopy_BM, AcGePoint3d(), 0.0, AcGeVector3d(), 0);
  testsupport::appendEntity(m_db->modelSpaceId(), second);
  m_Mark->addViewDBX(second);
  EXPECT_EQ(first->getViewIndex(), 0);
  EXPECT_EQ(second->getViewIndex(), 1);
  // The index is looked up in the mark's list at each call and not stored in the view: the second
  // view moves from 1 to 0, and the removed one finds no place although it still exists.
  m_Mark->getViewIdsNc().removeAt(0);
  EXPECT_EQ(first->getViewIndex(), -1);
  EXPECT_EQ(second->getViewIndex(), 0);
  // Outside a drawing and never copied, a view has no id to look for.
  TRV_CRcBMView loose(View::kOrig_BM);
  // The mark is set, so the answer -1 comes from the view's own missing id and not from a missing
  // mark.
  loose.setBarMarkId(m_Mark->objectId());
  EXPECT_EQ(loose.getViewIndex(), -1);
  // Without a set-of-bars view there is no place among its children.
  EXPECT_EQ(first->getViewIndexSoB(), -1);
}

TEST_F(BMViewHost, ObliqueSidesFollowTheShapeFormAndTheStartHook) {
  struct Case {
    int form;
    TRV_CNBEnums::HookType hook;
    std::vector<int> oblique;  // of the sides 0 to 5
  };
  const TRV_CNBEnums::HookType hooked = static_cast<TRV_CNBEnums::HookType>(1);
  // Form 2 shows the effect of a start hook: its oblique sides 0 and 2 become 1 and 3, because the
  // hook comes first in the count of sides. Form 17 has no oblique side.
  const std::vector<Case> cases = {
      {3, TRV_CNBEnums::kNoHook, {1, 3}}, {30, hooked, {2, 4}}, {11, hooked, {2, 4}},
      {2, TRV_CNBEnums::kNoHook, {0, 2}}, {2, hooked, {1, 3}},  {36, hooked, {1}},
      {14, TRV_CNBEnums::kNoHook, {0}},   {17, TRV_CNBEnums::kNoHook, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "form " << c.form << " hook " << c.hook);
    TRV_CRcBMView* view = viewOf(View::kOrig_BM, {{0, 0}, {2, 0}}, c.form, c.hook);
    std::vector<int> oblique;
    // The view has one segment but is asked about six sides, so the answer rests on the form and
    // the hook of its mark and not on the points drawn.
    for (int side = 0; side < 6; ++side)
      if (view->isObliqueSide(side) != 0) oblique.push_back(side);
    EXPECT_EQ(oblique, c.oblique);
  }
}

TEST_F(BMViewHost, AnOffsetIsParallelToASegmentInEitherSense) {
  // Segment 0 runs along (1, 1) and segment 1 along (0, 1). Length and sign of the offset do not
  // matter: (-3, -3) is parallel to the first, while (1, -1) is perpendicular to it. The offset
  // (1, 1) fits segment 0 but not segment 1, so the index really selects the segment.
  TRV_CRcBMView* view = viewOf(View::kOrig_BM, {{0, 0}, {2, 2}, {2, 5}});
  EXPECT_EQ(view->offsetParallel2Vertex(0, AcGeVector3d(1, 1, 0)), 1);
  EXPECT_EQ(view->offsetParallel2Vertex(0, AcGeVector3d(-3, -3, 0)), 1);
  EXPECT_EQ(view->offsetParallel2Vertex(0, AcGeVector3d(1, -1, 0)), 0);
  EXPECT_EQ(view->offsetParallel2Vertex(1, AcGeVector3d(0, -1, 0)), 1);
  EXPECT_EQ(view->offsetParallel2Vertex(1, AcGeVector3d(1, 1, 0)), 0);
}
