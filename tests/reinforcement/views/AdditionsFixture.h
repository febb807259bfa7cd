#pragma once
// The fixture of the view-addition tests: a working drawing with a reinforcement style,
// bar marks with their views, and additions attached to them as the companion attaches them.
#include <gtest/gtest.h>

#include <vector>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcDbDictionary.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "TRV_CBarMark.h"
#include "TRV_CDictRcParam.h"
#include "TRV_CExGeoAdds.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcBending.h"
#include "TRV_CRcCoupling.h"
#include "TRV_CRcStyle.h"
#include "trv_checkscope.h"
#include "trv_recordframe.h"

class AdditionsFixture : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    TRV_CRcStyle::rxInit();
    TRV_CDictRcParam::rxInit();
    TRV_CRcCoupling::rxInit();
    TRV_CRcThread::rxInit();
    TRV_CRcNut::rxInit();
    TRV_CRcBending::rxInit();
    registerBarClasses();
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    m_Style = new TRV_CRcStyle();
    ASSERT_EQ(named->setAt("ADDITIONS", m_Style, m_StyleId), Acad::eOk);
    named->close();
    // The bar as its line; a test that wants the outline asks for it.
    m_Style->setFromScale(0.0);
    m_Style->close();
  }
  void TearDown() override {
    TRV_CViewObject::setProtExt(nullptr);
    TRV_CAdditions::setProtExt(nullptr);
    DebugCheckActive = 1;
    BarMarkValueFixture::TearDown();
  }

  TRV_CBarMark* newMark(int form, double diameter) {
    TRV_CExGeoAdds geo;
    geo.setStDiam(diameter);
    geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(form));
    auto* mark = new TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, "B500B", "", 0, TRV_CNBEnums::kNoBlock, nullptr,
                                  diameter / 1000.0);
    testsupport::appendEntity(m_db->modelSpaceId(), mark);
    return mark;
  }

  // A view of the mark (a new straight bar of 10 mm when null) through the points.
  TRV_CRcBMView* viewOf(const std::vector<AcGePoint2d>& points, TRV_CBarMark* mark = nullptr,
                        TRV_CViewObject::ViewType type = TRV_CViewObject::kOrig_BM) {
    if (mark == nullptr) mark = newMark(17, 10.0);
    auto* view = new TRV_CRcBMView(nullptr, type, AcGePoint3d(points[0].x, points[0].y, 0.0), 0.0, AcGeVector3d(), 0);
    view->setPointAt(0, points[0]);
    view->setPointAt(1, points[1]);
    for (unsigned i = 2; i < points.size(); ++i) view->addVertexAt(i, points[i]);
    view->setStyleId(m_StyleId);
    testsupport::appendEntity(m_db->modelSpaceId(), view);
    mark->addViewDBX(view);
    return view;
  }

  // The addition in the model space and in its view's list, with a leader of two vertices.
  template <class Addition>
  Addition* attach(Addition* addition, TRV_CRcBMView* view) {
    if (addition->numVerts() == 0) {
      addition->addVertexAt(0, AcGePoint2d(0.0, 0.0));
      addition->addVertexAt(1, AcGePoint2d(addition->getPtInsert().x, addition->getPtInsert().y));
    }
    testsupport::appendEntity(m_db->modelSpaceId(), addition);
    view->getAdditionIdsNc().append(addition->objectId());
    return addition;
  }

  static std::vector<const HostDrawRecord*> ofKind(const HostRecordingViewportDraw& draw, HostDrawPrimitive kind) {
    std::vector<const HostDrawRecord*> found;
    for (const HostDrawRecord& r : draw.records())
      if (r.kind == kind) found.push_back(&r);
    return found;
  }

  AcDbObjectId m_StyleId;
  TRV_CRcStyle* m_Style = nullptr;
};
