// The set-of-bars view's arrows and the spiral's insertion point. The record and the counts:
// TRV_CRcSoBViewRecordTest.cpp; the drawing: TRV_CRcSoBView_drawTest.cpp.
#include "TRV_CRcSoBView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../barmarks/BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "RecordItems.h"
#include "TRV_CRcSBView.h"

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

}  // namespace
