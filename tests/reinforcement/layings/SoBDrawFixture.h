#pragma once
// The fixture of the tests that draw set-of-bars views as the host draws them: the laying
// classes and the capture contexts registered, laying lines of a type with one set-of-bars
// view in the fixture's style, and single-bar children.
#include <functional>
#include <vector>

#include "../views/BarViewDrawFixture.h"
#include "AcDbSymbolTableRecord.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CObjSetup.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"

// The laying classes, and the capture contexts, which are told from the host's by their classes
// (an unregistered context would be taken for a kind of every class), and the setup object,
// which a drawn laying reads for the drawing's scale.
inline void registerLayingDrawClasses() {
  TRV_CObjSetup::rxInit();
  TRV_CRcSLView::rxInit();
  TRV_CRcSoBView::rxInit();
  TRV_CRcSBView::rxInit();
  TRV_CGiViewportDraw::rxInit();
  TRV_CGiWorldDraw::rxInit();
  acrxBuildClassHierarchy();
}

class SoBDraw : public BarViewDrawFixture {
 protected:
  void SetUp() override {
    BarViewDrawFixture::SetUp();
    registerLayingDrawClasses();
    m_Companion.initialRc = nullptr;
  }
  void TearDown() override {
    TRV_CRcSoBView::setStretchFactor(1.0);
    BarViewDrawFixture::TearDown();
  }

  // A laying line of the type in the fixture's style, labelled "4", with a set-of-bars view
  // at the insertion point; both in model space, the view closed.
  TRV_CRcSoBView* layingOf(TRV_CRcEnums::LayingType type, const AcGePoint3d& insert,
                           TRV_CViewObject::ViewType viewType = TRV_CViewObject::kOrig_SoB) {
    auto* line = new TRV_CRcSLView(TRV_CViewObject::kOrig_SL, insert, 0.0, nullptr, TRV_CNBEnums::kNoBlock, 12.0, 1,
                                   "B500B", "4", "", type, 1, 0);
    line->setRcStyleId(m_StyleId);
    const AcDbObjectId lineId = testsupport::appendEntityId(m_db->modelSpaceId(), line);
    m_LineId = lineId;
    auto* view = new TRV_CRcSoBView(viewType, insert, 0.0, 0.0, nullptr, 1, 0, 1, 1, nullptr, TRV_CNBEnums::kNoBlock,
                                    1.0, 0.15, 0.0);
    view->reset(Adesk::kFalse, 0);
    view->addVertexAt(0, AcGePoint2d(insert.x, insert.y));
    view->addVertexAt(1, AcGePoint2d(insert.x, insert.y));
    view->setParentIdDBX(lineId);
    m_ViewId = testsupport::appendEntityId(m_db->modelSpaceId(), view);
    TRV_CRcSLView* open = nullptr;
    EXPECT_EQ(acdbOpenObject(open, lineId, AcDb::kForWrite), Acad::eOk);
    open->getChildIdsNc().append(m_ViewId);
    open->close();
    return view;
  }
  // A single-bar child through the points, inserted at the first.
  void addBar(TRV_CRcSoBView* view, const AcGePoint3d& from, const AcGePoint3d& to) {
    auto* bar = new TRV_CRcSBView();
    bar->initGeoVO(&from, nullptr, nullptr, nullptr);
    bar->setPointAt(0, AcGePoint2d(from.x, from.y));
    bar->setPointAt(1, AcGePoint2d(to.x, to.y));
    bar->setParentIdDBX(view->objectId());
    view->getChildIdsNc().append(testsupport::appendEntityId(m_db->modelSpaceId(), bar));
  }
  // The view opened as the host opens what it draws.
  TRV_CRcSoBView* openForRead() {
    TRV_CRcSoBView* view = nullptr;
    EXPECT_EQ(acdbOpenObject(view, m_ViewId, AcDb::kForRead), Acad::eOk);
    return view;
  }
  std::vector<HostDrawRecord> drawInModel(const std::function<void(HostRecordingViewportDraw&)>& prepare = {}) {
    HostRecordingViewportDraw draw;
    if (prepare) prepare(draw);
    TRV_CRcSoBView* view = openForRead();
    view->viewportDraw(&draw);
    view->close();
    return draw.records();
  }

  // The entities of the database's model space, in its order.
  static std::vector<AcDbObjectId> modelSpaceIds(AcDbDatabase* db) {
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* model = nullptr;
    if (acdbOpenObject(model, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return ids;
    AcDbBlockTableRecordIterator* it = nullptr;
    model->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getEntityId(id) == Acad::eOk) ids.push_back(id);
    }
    delete it;
    model->close();
    return ids;
  }
  // What the entity draws as the host draws it (its world draw, then its viewport draw),
  // opened for read as the host opens it; nothing when it does not open.
  static std::vector<HostDrawRecord> drawnAsTheHostDraws(const AcDbObjectId& id) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return {};
    HostRecordingWorldDraw world;
    HostRecordingViewportDraw viewport;
    hostDrawEntity(entity, world, &viewport);
    entity->close();
    std::vector<HostDrawRecord> records = world.records();
    records.insert(records.end(), viewport.records().begin(), viewport.records().end());
    return records;
  }

  AcDbObjectId m_ViewId;
  AcDbObjectId m_LineId;
};
