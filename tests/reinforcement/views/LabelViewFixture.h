#pragma once
// Bar-mark views with a reinforcement style of their own, for the label texts and the text
// block: a mark whose bar count the test chooses (the laying views that count bars come
// later), its original view through given points, and views of the other types.
#include <gtest/gtest.h>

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

// A bar mark that answers a fixed real number of bars, with a comment of two lines (not shown
// until its record asks for it).
class CountedBarMark : public TRV_CBarMark {
 public:
  CountedBarMark(const TRV_CExGeoAdds& geo, const CString& material, short addNumber, double bars)
      : TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, material, "two\nlines \xD8", addNumber, TRV_CNBEnums::kNoBlock,
                     nullptr, 0.024),
        m_Bars(bars) {}
  double getRealNumberOfBars(int, int, const CString&) const override { return m_Bars; }

 private:
  double m_Bars;
};

class LabelViewFixture : public BarMarkValueFixture {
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
    ASSERT_EQ(named->setAt("LABELS", m_Style, m_StyleId), Acad::eOk);
    named->close();
    m_Style->close();
    m_Companion.initialRc = m_Style;
  }
  void TearDown() override {
    TRV_CViewObject::setProtExt(nullptr);
    BarMarkValueFixture::TearDown();
  }

  // A mark of the form and diameter with its original view through the points (an A2 of
  // legs 0.80 and 2.40 by default).
  CountedBarMark* markOf(int form, double diameter, double bars, short addNumber = 0,
                         const CString& material = "B500B",
                         const std::vector<AcGePoint2d>& points = {{0.0, 0.8}, {0.0, 0.0}, {2.4, 0.0}}) {
    TRV_CExGeoAdds geo;
    geo.setStDiam(diameter);
    geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(form));
    auto* mark = new CountedBarMark(geo, material, addNumber, bars);
    mark->setLabelSubLabel({"12", "a"});
    testsupport::appendEntity(m_db->modelSpaceId(), mark);
    m_Orig = viewOf(mark, TRV_CViewObject::kOrig_BM, points);
    return mark;
  }
  TRV_CRcBMView* viewOf(TRV_CBarMark* mark, TRV_CViewObject::ViewType type, const std::vector<AcGePoint2d>& points,
                        double angle = 0.0) {
    auto* view = new TRV_CRcBMView(nullptr, type, AcGePoint3d(points[0].x, points[0].y, 0.0), angle,
                                   AcGeVector3d(), 0);
    view->setPointAt(0, points[0]);
    view->setPointAt(1, points[1]);
    for (unsigned i = 2; i < points.size(); ++i) view->addVertexAt(i, points[i]);
    view->setStyleId(m_StyleId);
    testsupport::appendEntity(m_db->modelSpaceId(), view);
    mark->addViewDBX(view);
    return view;
  }
  companion::RecordingViewObject m_Companion;
  TRV_CRcStyle* m_Style = nullptr;
  AcDbObjectId m_StyleId;
  TRV_CRcBMView* m_Orig = nullptr;
};
