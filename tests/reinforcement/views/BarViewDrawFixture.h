#pragma once
// The fixture of the tests that draw bar-mark views through the draw driver: the bar classes
// registered, the companion's view interface installed with a reinforcement style of the
// drawing as its initial one, and original views of new bar marks.
#include <vector>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcDbDictionary.h"
#include "DrawingEntities.h"
#include "RecordingReinforcement.h"
#include "TRV_CBarMark.h"
#include "TRV_CDictRcParam.h"
#include "TRV_CExGeoAdds.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcStyle.h"
#include "trv_recordframe.h"

class BarViewDrawFixture : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    TRV_CBarMark::rxInit();
    TRV_CRcBMView::rxInit();
    TRV_CRcStyle::rxInit();
    TRV_CDictRcParam::rxInit();
    acrxBuildClassHierarchy();
    trvRearmReports();
    TRV_CViewObject::setProtExt(&m_Companion);
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    m_Style = new TRV_CRcStyle();
    ASSERT_EQ(named->setAt("BARVIEWS", m_Style, m_StyleId), Acad::eOk);
    named->close();
    styleLook(*m_Style);
    m_Style->close();
    m_Companion.initialRc = m_Style;
  }
  void TearDown() override {
    TRV_CViewObject::setProtExt(nullptr);
    BarMarkValueFixture::TearDown();
  }
  // The look of the style, set while it is open for write.
  virtual void styleLook(TRV_CRcStyle&) {}

  // An original view of a new bar mark of the form and diameter (mm), bending-roll factor 4,
  // through the points, capped at both ends by the values.
  TRV_CRcBMView* viewOf(int form, double diameter, const std::vector<AcGePoint2d>& points, double cap0 = 0.0,
                        double cap1 = 0.0) {
    return placeView(newMark(form, diameter), TRV_CViewObject::kOrig_BM, points, 0.0, cap0, cap1);
  }
  // A new bar mark of the form and diameter (mm), bending-roll factor 4, in model space.
  TRV_CBarMark* newMark(int form, double diameter) {
    TRV_CExGeoAdds geo;
    geo.setStDiam(diameter);
    geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(form));
    auto* mark = new TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, "B500B", "", 0, TRV_CNBEnums::kNoBlock, nullptr,
                                  4.0 * diameter / 2000.0);
    testsupport::appendEntity(m_db->modelSpaceId(), mark);
    return mark;
  }
  // A view of the type of the mark through the points in the fixture's style, given to the mark.
  TRV_CRcBMView* placeView(TRV_CBarMark* mark, TRV_CViewObject::ViewType type, const std::vector<AcGePoint2d>& points,
                           double angle = 0.0, double cap0 = 0.0, double cap1 = 0.0) {
    auto* view = new TRV_CRcBMView(nullptr, type, AcGePoint3d(points[0].x, points[0].y, 0.0), angle,
                                   AcGeVector3d(), 0);
    view->setPointAt(0, points[0]);
    view->setPointAt(1, points[1]);
    for (unsigned i = 2; i < points.size(); ++i) view->addVertexAt(i, points[i]);
    view->setStyleId(m_StyleId);
    view->setCapped(0, cap0);
    view->setCapped(1, cap1);
    testsupport::appendEntity(m_db->modelSpaceId(), view);
    mark->addViewDBX(view);
    return view;
  }

  companion::RecordingViewObject m_Companion;
  TRV_CRcStyle* m_Style = nullptr;
  AcDbObjectId m_StyleId;
};
