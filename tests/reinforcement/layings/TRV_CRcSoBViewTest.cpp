// The set-of-bars view's arrows, children, label frames, the sets it offers the companion,
// the spiral's insertion point and children. The record and the counts:
// TRV_CRcSoBViewRecordTest.cpp; the drawing: TRV_CRcSoBView_drawTest.cpp.
#include "TRV_CRcSoBView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <set>
#include <vector>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcDbExtents.h"
#include "AcDbPolyline.h"
#include "AcGePlane.h"
#include "DrawingEntities.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostRecordingDraw.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_drawhelpers.h"

using namespace recorditems;

namespace {

// Gives the tests the view angle and type that the view's record and drawing keep.
class SoB : public TRV_CRcSoBView {
 public:
  explicit SoB(ViewType type = kOrig_SoB)
      : TRV_CRcSoBView(type, AcGePoint3d::kOrigin, 0.0, 0.0, nullptr, 0, 0, 1, 1, nullptr, TRV_CNBEnums::kNoBlock, 0.0,
                       0.0, 0.0) {}
  void setAngle(double angle) { m_Angle = angle; }
};

class RcSoBView : public BarMarkValueFixture {
 protected:
  // Registered as the module registers it: an object of a class the host does not know is
  // kind of every class.
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    TRV_CRcSoBView::rxInit();
    TRV_CRcSBView::rxInit();
    acrxBuildClassHierarchy();
  }
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }
  // A single-bar child of the view whose polyline runs through the points, inserted at the
  // first.
  TRV_CRcSBView* addBar(TRV_CRcSoBView* view, std::initializer_list<AcGePoint3d> points) {
    auto* bar = new TRV_CRcSBView();
    bar->initGeoVO(points.begin(), nullptr, nullptr, nullptr);
    unsigned int i = 0;
    for (const AcGePoint3d& p : points) {
      if (i < bar->numVerts())
        bar->setPointAt(i, AcGePoint2d(p.x, p.y));
      else
        bar->addVertexAt(i, AcGePoint2d(p.x, p.y));
      ++i;
    }
    bar->setParentIdDBX(view->objectId());
    view->getChildIdsNc().append(append(bar));
    return bar;
  }
};

TEST_F(RcSoBView, ArrowsAreKeptInTheViewsFrameAndGivenBackInTheWorld) {
  SoB view;
  view.setAngle(M_PI / 2);
  view.addArrow(AcGeVector3d(0, 1, 0), -1);
  view.addArrow(AcGeVector3d(-2, 0, 0), -1);
  ASSERT_EQ(view.getNrOfArrows(), 2);
  ASSERT_EQ(view.getCutMarks().size(), 2u);
  EXPECT_TRUE(view.getVecArrowNr(0).isEqualTo(AcGeVector3d(0, 1, 0)));
  view.setNmCorrect(2.0);
  EXPECT_TRUE(view.getVecArrowNr(1).isEqualTo(AcGeVector3d(-4, 0, 0)));
  EXPECT_EQ(view.getVecArrowNr(2), AcGeVector3d::kIdentity);

  view.getCutMarksNc()[0].push_back(BV3CutMark{1, AcGePoint3d(1, 1, 0)});
  view.addArrow(AcGeVector3d(1, 0, 0), 0);  // a replaced arrow forgets its cut marks
  EXPECT_TRUE(view.getCutMarks()[0].empty());
  view.addArrow(AcGeVector3d(1, 0, 0), 5);  // outside the list: nothing
  EXPECT_EQ(view.getNrOfArrows(), 2);
}

TEST_F(RcSoBView, SpiralInsertionPointLiesBesideItsFirstBar) {
  auto owned = std::make_unique<SoB>(TRV_CViewObject::kSpiral);
  TRV_CRcSoBView* view = owned.get();
  EXPECT_EQ(view->getPtInsertSpiral(0), view->getPtInsert());  // no arrows: the box
  EXPECT_EQ(boxes(), 1u);
  view->addArrow(AcGeVector3d(0.4, 0, 0), -1);
  view->addArrow(AcGeVector3d(0.4, 0, 0), -1);
  // The bar's rectangle: (0, -1) (0, 1) (2, 1) (2, -1), 2 wide.
  addBar(view, {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(2, 0, 0)});
  EXPECT_TRUE(view->getPtInsertSpiral(0).isEqualTo(AcGePoint3d(1.4, 0, 0)));
  EXPECT_TRUE(view->getPtInsert().isEqualTo(AcGePoint3d(1.4, 0, 0)));
  EXPECT_TRUE(view->getPtInsertSpiral(1).isEqualTo(AcGePoint3d(1.8, 0, 0)));
  EXPECT_EQ(boxes(), 1u);
}

TEST_F(RcSoBView, CornerPointsOfASpiralBarCloseTheRectangle) {
  TRV_CRcSBView bar;
  bar.setPointAt(0, AcGePoint2d(0, 0));
  bar.setPointAt(1, AcGePoint2d(1, 1));
  bar.addVertexAt(2, AcGePoint2d(2, 0));
  AcGePoint3d c[5];
  bar.getSpiralCornerPts(c);
  const AcGePoint3d expected[5] = {{0, -1, 0}, {0, 1, 0}, {2, 1, 0}, {2, -1, 0}, {0, -1, 0}};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(c[i].isEqualTo(expected[i])) << i;
}

// Every view that enters a set is one of its own drawing: none that is new, and none of
// another drawing in the working drawing's set. An erased view is dropped by the next look,
// and a view destroyed with its drawing leaves nothing behind.
TEST_F(RcSoBView, TheCompanionsSetsHoldOnlyLiveViewsOfTheirOwnDrawing) {
  struct Set {
    const char* name;
    void (*add)(TRV_CRcSoBView*);
    const std::set<TRV_CRcSoBView*>& (*get)();
    void (*clear)();
  };
  const Set sets[] = {
      {"reestablish", &TRV_CRcSoBView::addSOB2Reestablish, &TRV_CRcSoBView::getSOB2Reestablish,
       &TRV_CRcSoBView::deleteSOB2Reestablish},
      {"delete", &TRV_CRcSoBView::addSOB2Delete, &TRV_CRcSoBView::getSOB2Delete, &TRV_CRcSoBView::deleteSOB2Delete},
  };
  const companion::InstalledViewObject companion;  // lets a laying view be erased
  for (const Set& set : sets) {
    SCOPED_TRACE(set.name);
    auto* kept = new TRV_CRcSoBView();
    append(kept);
    auto* erased = new TRV_CRcSoBView();
    const AcDbObjectId erasedId = append(erased);
    TRV_CRcSoBView fresh;  // in no drawing
    set.add(kept);
    set.add(erased);
    set.add(&fresh);
    set.add(nullptr);
    EXPECT_EQ(set.get(), (std::set<TRV_CRcSoBView*>{kept, erased}));

    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, erasedId, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(opened->erase(), Acad::eOk);
    opened->close();
    EXPECT_EQ(set.get(), (std::set<TRV_CRcSoBView*>{kept}));

    auto* side = new AcDbDatabase();
    auto* other = new TRV_CRcSoBView();
    testsupport::appendEntity(side->modelSpaceId(), other);
    set.add(other);
    EXPECT_EQ(set.get(), (std::set<TRV_CRcSoBView*>{kept}));
    acdbHostApplicationServices()->setWorkingDatabase(side);
    EXPECT_EQ(set.get(), (std::set<TRV_CRcSoBView*>{other}));
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
    delete side;  // its view goes with it
    EXPECT_EQ(set.get(), (std::set<TRV_CRcSoBView*>{kept}));
    set.clear();
    EXPECT_TRUE(set.get().empty());
  }
}

TEST_F(RcSoBView, TheHotGripIsKeptPerDrawingAndTheStretchFactorForAll) {
  EXPECT_EQ(TRV_CRcSoBView::getHotGripSOB(), -1);
  TRV_CRcSoBView::setHotGripSOB(3);
  EXPECT_EQ(TRV_CRcSoBView::getHotGripSOB(), 3);
  AcDbDatabase side;
  acdbHostApplicationServices()->setWorkingDatabase(&side);
  EXPECT_EQ(TRV_CRcSoBView::getHotGripSOB(), -1);
  TRV_CRcSoBView::setStretchFactor(2.0);
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
  EXPECT_EQ(TRV_CRcSoBView::getHotGripSOB(), 3);
  EXPECT_EQ(TRV_CRcSoBView::getStretchFactor(), 2.0);
  TRV_CRcSoBView::setStretchFactor(1.0);
}

// Each viewport drawn through has a frame of its own; every other context shares one.
TEST_F(RcSoBView, EachViewportKeepsItsOwnLabelFrame) {
  TRV_CRcSoBView view;
  HostRecordingWorldDraw world;
  HostRecordingViewportDraw first, second, model;
  first.view.viewportObjectId = append(new AcDbPolyline());
  second.view.viewportObjectId = append(new AcDbPolyline());
  AcDbPolyline& firstFrame = view.getLabelFrameNc(&first);
  EXPECT_EQ(firstFrame.numVerts(), 0u);
  firstFrame.addVertexAt(0, AcGePoint2d(1, 2));
  EXPECT_EQ(view.getLabelFrame(&first).numVerts(), 1u);
  EXPECT_EQ(&view.getLabelFrame(&first), &firstFrame);
  EXPECT_NE(&view.getLabelFrame(&second), &firstFrame);
  EXPECT_EQ(view.getLabelFrame(&second).numVerts(), 0u);
  EXPECT_EQ(&view.getLabelFrameNc(&model), &view.getLabelFrameNc(&world));
  EXPECT_EQ(&view.getLabelFrame(nullptr), &view.getLabelFrameNc(&world));
}

// Draws a label part (0, 0)-(0, 2) and, while its base line is on, the base line to (10, 0),
// per viewport as the view does; a throwing view throws after the label.
class LabelledSoB : public TRV_CRcSoBView {
 public:
  void viewportDraw(AcGiViewportDraw* draw) override { commonDraw(draw); }
  void commonDraw(AcGiCommonDraw* draw) override {
    const AcGePoint3d label[2] = {AcGePoint3d(0, 0, 0), AcGePoint3d(0, 2, 0)};
    trv_CommonDrawPolyline(draw, 2, label, nullptr, -1);
    if (getDrawBaseLine() != 0) {
      const AcGePoint3d base[2] = {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)};
      trv_CommonDrawPolyline(draw, 2, base, nullptr, -1);
    }
    if (throwing) throw 1;
  }
  bool throwing = false;
};

TEST_F(RcSoBView, TheLabelsExtentsLeaveTheBaseLineOutAndItsSwitchAsItWas) {
  for (const bool throwing : {false, true}) {
    SCOPED_TRACE(throwing);
    auto* view = new LabelledSoB();
    view->throwing = throwing;
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, append(view), AcDb::kForRead), Acad::eOk);
    AcDbExtents extents;
    AcGePoint3d base;
    view->getGeomExtentsOnlyTextBlock(extents, 0.0, base);
    EXPECT_EQ(view->getDrawBaseLine(), 1);
    if (!throwing) {
      EXPECT_TRUE(extents.maxPoint().isEqualTo(AcGePoint3d(0, 2, 0)));
      AcDbExtents all;
      view->getGeomExtents(all);
      EXPECT_TRUE(all.maxPoint().isEqualTo(AcGePoint3d(10, 2, 0)));
    }
    opened->close();
  }
}

// A set of bars holds single-bar views, or bars shown as extracts in the formwork; each
// opens only as its own kind.
TEST_F(RcSoBView, ChildrenOpenAsSingleBarsOrAsFormworkExtracts) {
  registerBarClasses();
  acrxBuildClassHierarchy();
  auto owned = std::make_unique<TRV_CRcSoBView>();
  TRV_CRcSoBView* view = owned.get();
  addBar(view, {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)});
  view->getChildIdsNc().append(append(new TRV_CRcBMView()));
  view->getChildIdsNc().append(AcDbObjectId::kNull);
  TRV_DAVTransactionManager scope(m_db);  // keeps what the view opens open
  EXPECT_NE(view->getChildNrView(0), nullptr);
  EXPECT_EQ(view->getExInFwNrView(0), nullptr);
  EXPECT_EQ(view->getChildNrView(1), nullptr);
  EXPECT_NE(view->getExInFwNrView(1), nullptr);
  TRV_CRcBMView* extract = view->getExInFwNrViewNc(1);
  ASSERT_NE(extract, nullptr);
  EXPECT_TRUE(extract->isWriteEnabled());
  TRV_CRcSBView* bar = view->getChildNrViewNc(0);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isWriteEnabled());
  for (const int i : {2, 3, -1}) {
    EXPECT_EQ(view->getExInFwNrView(i), nullptr) << i;
    EXPECT_EQ(view->getChildNrViewNc(i), nullptr) << i;
  }
}

TEST_F(RcSoBView, TheSpiralsOutlineGoesToItsFirstBar) {
  auto owned = std::make_unique<SoB>(TRV_CViewObject::kSpiral);
  TRV_CRcSoBView* view = owned.get();
  const std::vector<AcGePoint3d> outline = {AcGePoint3d(5, 5, 0), AcGePoint3d(6, 6, 0), AcGePoint3d(7, 5, 0)};
  view->createChildrenSpiral(&outline);  // no child: nothing changes
  EXPECT_EQ(view->getNrOfArrows(), 0);

  TRV_CRcSBView* bar = addBar(view, {AcGePoint3d(0, 0, 0), AcGePoint3d(9, 0, 0)});
  view->createChildrenSpiral(nullptr);
  view->createChildrenSpiral(&outline);
  ASSERT_EQ(bar->numVerts(), 3u);
  for (unsigned i = 0; i < 3; ++i) {
    AcGePoint3d p;
    bar->getPointAt(i, p);
    EXPECT_TRUE(p.isEqualTo(outline[i])) << i;
  }
  EXPECT_TRUE(bar->getPtInsert().isEqualTo(outline[0]));
  // Its first corner edge runs from (5, 4) to (5, 6).
  EXPECT_NEAR(bar->getAngle(), M_PI / 2, 1e-9);
  ASSERT_EQ(view->getNrOfArrows(), 2);
  EXPECT_TRUE(view->getVecArrowNr(1).isEqualTo(AcGeVector3d(0.4, 0, 0)));
  EXPECT_EQ(view->getBV2LapText().size(), 4u);
  view->clearBV2Offset();
  EXPECT_TRUE(view->getBV2LapText().empty());
}

// A companion that gives one grip and one stretch point at (1, 2, 0) and the plane through
// it across X, and whose operations fail while `fail` is set.
class EditingCompanion : public companion::RecordingViewObject {
 public:
  using companion::RecordingViewObject::getGripPoints;
  using companion::RecordingViewObject::moveGripPointsAt;

  Acad::ErrorStatus audit(AcDbObject* o, AcDbAuditInfo* i) override { return failOr(RecordingViewObject::audit(o, i)); }
  Acad::ErrorStatus getPlane(const AcDbEntity*, AcGePlane& plane, AcDb::Planarity& planarity) override {
    plane.set(kPoint, AcGeVector3d::kXAxis);
    planarity = AcDb::kLinear;
    return failOr(answer("getPlane"));
  }
  Acad::ErrorStatus getGripPoints(const AcDbEntity*, AcGePoint3dArray& points, AcDbIntArray&, AcDbIntArray&) override {
    points.append(kPoint);
    return failOr(answer("getGripPoints"));
  }
  Acad::ErrorStatus getStretchPoints(const AcDbEntity* e, AcGePoint3dArray& points) override {
    points.append(kPoint);
    return failOr(RecordingViewObject::getStretchPoints(e, points));
  }
  Acad::ErrorStatus moveGripPointsAt(AcDbEntity*, const AcDbIntArray& indices, const AcGeVector3d&) override {
    movedIndices = indices;
    return failOr(answer("moveGripPointsAt"));
  }
  Acad::ErrorStatus moveStretchPointsAt(AcDbEntity* e, const AcDbIntArray& i, const AcGeVector3d& v) override {
    return failOr(RecordingViewObject::moveStretchPointsAt(e, i, v));
  }
  Acad::ErrorStatus transformBy(AcDbEntity* e, const AcGeMatrix3d& m) override {
    return failOr(RecordingViewObject::transformBy(e, m));
  }

  static constexpr AcGePoint3d kPoint{1, 2, 0};
  bool fail = false;

 private:
  Acad::ErrorStatus failOr(Acad::ErrorStatus status) {
    if (fail) throw std::runtime_error("companion failed");
    return status;
  }
};

// Each edit of a group goes to the companion with the view, and a failure inside it is
// answered with eNotApplicable; without it the group offers no grips or points, answers eOk
// and stays where it is. Grips and stretch points come in the drawing's scale.
TEST_F(RcSoBView, EditsGoToTheCompanionOrLeaveTheGroupAsItIs) {
  auto* view = new TRV_CRcSoBView();
  const AcDbObjectId id = append(view);
  AcDbEntity* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
  AcGeMatrix3d& scale = TRV_CDrawScaler::ms_ScaleMatrix.get();
  const AcGeMatrix3d savedScale = scale;
  scale = AcGeMatrix3d::scaling(2.0);
  // What a case's grips or points end up as; each is dropped after it is looked at.
  struct Out {
    AcDbGripDataPtrArray grips;
    AcGePoint3dArray points;
    // The number of grips and points, each checked to lie in the drawing's scale unless
    // the companion failed on the way.
    int take(bool check = true) {
      const int n = grips.length() + points.length();
      for (int i = 0; i < grips.length(); ++i) {
        if (check) {
          EXPECT_EQ(grips[i]->gripPoint(), AcGePoint3d(2, 4, 0));
        }
        delete grips[i];
      }
      for (int i = 0; check && i < points.length(); ++i) EXPECT_EQ(points[i], AcGePoint3d(2, 4, 0));
      grips.setLogicalLength(0);
      points.setLogicalLength(0);
      return n;
    }
  } out;
  struct Case {
    const char* name;
    Acad::ErrorStatus (*run)(TRV_CRcSoBView&, Out&);
    int pointsWith;  // grips or points the companion's answer leaves
  };
  const Case cases[] = {
      {"audit", [](TRV_CRcSoBView& v, Out&) { return v.audit(nullptr); }, 0},
      {"getGripPoints",
       [](TRV_CRcSoBView& v, Out& o) { return v.getGripPoints(o.grips, 1.0, 3, AcGeVector3d::kZAxis, 0); }, 1},
      {"getStretchPoints", [](TRV_CRcSoBView& v, Out& o) { return v.getStretchPoints(o.points); }, 1},
      {"moveGripPointsAt",
       [](TRV_CRcSoBView& v, Out&) { return v.moveGripPointsAt(AcDbVoidPtrArray(), AcGeVector3d(1, 0, 0), 0); }, 0},
      {"moveStretchPointsAt",
       [](TRV_CRcSoBView& v, Out&) { return v.moveStretchPointsAt(AcDbIntArray(), AcGeVector3d()); }, 0},
      {"transformBy",
       [](TRV_CRcSoBView& v, Out&) { return v.transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0))); }, 0},
  };
  companion::Installed<EditingCompanion, TRV_CViewObject> companion;
  companion.entityStatus = Acad::eInvalidInput;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRV_CViewObject::setProtExt(nullptr);
    EXPECT_EQ(c.run(*view, out), Acad::eOk);
    EXPECT_EQ(out.take(), 0);
    TRV_CViewObject::setProtExt(&companion);
    companion.clear();
    companion.fail = false;
    EXPECT_EQ(c.run(*view, out), Acad::eInvalidInput);
    EXPECT_EQ(out.take(), c.pointsWith);
    EXPECT_EQ(companion.calls(), std::vector<std::string>{c.name});
    companion.fail = true;
    EXPECT_EQ(c.run(*view, out), Acad::eNotApplicable);
    out.take(false);
  }
  scale = savedScale;
  companion.fail = false;
  companion.clear();

  // A grip let go where it was picked asks nobody; the older grip form gives none; info
  // edit and the plane are the companion's.
  EXPECT_EQ(view->moveGripPointsAt(AcDbVoidPtrArray(), AcGeVector3d(), 0), Acad::eOk);
  AcDbIntArray snapModes, geomIds;
  EXPECT_EQ(view->getGripPoints(out.points, snapModes, geomIds), Acad::eOk);
  EXPECT_TRUE(out.points.isEmpty());
  view->infoEdit();
  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  EXPECT_EQ(view->getPlane(plane, planarity), Acad::eInvalidInput);
  EXPECT_EQ(planarity, AcDb::kLinear);
  EXPECT_EQ(companion.calls(), (std::vector<std::string>{"infoEdit", "getPlane"}));
  EXPECT_TRUE(view->isPlanar());

  TRV_CViewObject::setProtExt(nullptr);
  view->infoEdit();
  EXPECT_EQ(view->getPlane(plane, planarity), Acad::eOk);
  EXPECT_EQ(planarity, AcDb::kPlanar);
  EXPECT_TRUE(plane.normal().isEqualTo(view->normal()));
  EXPECT_EQ(view->getPtInsert(), AcGePoint3d::kOrigin);
  EXPECT_EQ(companion.calls().size(), 2u);
  open->close();
}

}  // namespace
