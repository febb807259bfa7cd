// A reinforcement style whose line lengths are all unset: every laying and bar view draws
// within its own geometry, since a length that is not given is no size.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AcDbExtents.h"
#include "HostRecordingDraw.h"
#include "SoBDrawFixture.h"
#include "TRV_CSpiralData.h"
#include "trv_modulefunctions.h"

namespace {

class UnsetStyleLengths : public SoBDraw {
 protected:
  void styleLook(TRV_CRcStyle& style) override {
    for (int kind = 0; kind < TRV_CRcEnums::kNrOfLines; ++kind) {
      TRV_CStyleLine line = style.getRcLine(kind);
      line.m_Length = kTrvUnsetDouble;
      style.setRcLine(kind, line);
    }
  }

  // The box of the objects' own points (vertices, insertion points, arrow ends), and every
  // point that drawing them left outside it by more than a label's room.
  std::vector<std::string> drawnOutside(const std::vector<AcDbObjectId>& ids) {
    AcDbExtents own;
    for (const AcDbObjectId& id : ids) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
      if (const auto* view = dynamic_cast<const TRV_CViewObject*>(entity)) {
        for (unsigned i = 0; i < view->numVerts(); ++i) {
          AcGePoint3d p;
          view->getPointAt(i, p);
          own.addPoint(p);
        }
        own.addPoint(view->getPtInsert());
      }
      if (const auto* sob = TRV_CRcSoBView::cast(entity))
        for (int i = 0; i < sob->getNrOfArrows(); ++i) own.addPoint(sob->getPtInsert() + sob->getVecArrowNr(i));
      entity->close();
    }
    const double room = 3.0;
    const AcGeVector3d margin(room, room, room);
    const AcGePoint3d low = own.minPoint() - margin, high = own.maxPoint() + margin;
    std::vector<std::string> outside;
    const auto check = [&](const AcGePoint3d& p, const char* what) {
      if (p.x < low.x || p.y < low.y || p.z < low.z || p.x > high.x || p.y > high.y || p.z > high.z)
        outside.push_back(std::string(what) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
    };
    for (const AcDbObjectId& id : ids)
      for (const HostDrawRecord& r : drawnAsTheHostDraws(id)) {
        // An empty text at the origin only puts a text style into the context.
        if (r.kind == HostDrawPrimitive::kText && r.text.empty()) continue;
        for (const AcGePoint3d& p : r.points) check(p, "a point");
        if (r.radius > room) outside.push_back("a radius of " + std::to_string(r.radius));
        if (r.height > room) outside.push_back("a text height of " + std::to_string(r.height));
      }
    return outside;
  }

  AcGePoint3d m_At{10.0, 5.0, 0.0};
};

// A laying of each type with a pointer, three bars (one with a bending symbol) and bending
// symbols at the laying line's ends, and a bar mark's original, formwork and copy views with
// bending symbols and end markers: nothing drawn lies off their own points.
TEST_F(UnsetStyleLengths, EveryLayingAndViewKindDrawsWithinItsObjects) {
  const auto laying = [&](TRV_CRcEnums::LayingType type, TRV_CViewObject::ViewType viewType) {
    TRV_CRcSoBView* view = layingOf(type, m_At, viewType);
    TRV_CRcSoBView* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, m_ViewId, AcDb::kForWrite), Acad::eOk);
    open->setPointAt(0, AcGePoint2d(m_At.x + 1, m_At.y));
    open->setPointAt(1, AcGePoint2d(m_At.x + 5, m_At.y));
    open->addArrow(AcGeVector3d(0, 3, 0), -1);
    open->addArrow(AcGeVector3d(4, 0, 0), -1);
    for (int i = 1; i <= 3; ++i) addBar(view, m_At + AcGeVector3d(i, -1, 0), m_At + AcGeVector3d(i, 1, 0));
    open->close();
    TRV_CRcSBView* bar = nullptr;
    ASSERT_EQ(acdbOpenObject(bar, view->getChildIds()[0], AcDb::kForWrite), Acad::eOk);
    bar->setSym4UpBending(0, AcGeVector3d(0, 0.5, 0));
    bar->close();
    TRV_CRcSLView* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, m_LineId, AcDb::kForWrite), Acad::eOk);
    line->setBendingSymbol(TRV_CViewObject::kUpBending, 0);
    line->setBendingSymbol(TRV_CViewObject::kRightDown, 1);
    line->close();
  };
  const auto views = [&] {
    TRV_CBarMark* mark = newMark(2, 12.0);
    const std::vector<AcGePoint2d> points = {{m_At.x, m_At.y}, {m_At.x + 4, m_At.y}};
    for (TRV_CViewObject::ViewType type :
         {TRV_CViewObject::kOrig_BM, TRV_CViewObject::kFormwork_BM, TRV_CViewObject::kCopy_BM}) {
      TRV_CRcBMView* view = placeView(mark, type, points);
      AcDbObject* open = nullptr;
      ASSERT_EQ(acdbOpenObject(open, view->objectId(), AcDb::kForWrite), Acad::eOk);
      view->setBendingSymbol(TRV_CViewObject::kDownBending, 0);
      view->setBendingSymbol(TRV_CViewObject::kLeftDown, 1);
      view->setEndMarker(0, 1, AcGeVector3d(0, 1, 0), AcGeVector3d(1, 0, 0));
      open->close();
    }
  };
  struct Case {
    const char* what;
    std::function<void()> build;
    bool spiral = false;
  };
  const Case cases[] = {
      {"arrow laying", [&] { laying(TRV_CRcEnums::kLT_BV1, TRV_CViewObject::kOrig_SoB); }},
      {"oblique laying", [&] { laying(TRV_CRcEnums::kLT_BV2, TRV_CViewObject::kOrig_SoB); }},
      {"pointer laying", [&] { laying(TRV_CRcEnums::kLT_BV3, TRV_CViewObject::kOrig_SoB); }},
      {"harp laying", [&] { laying(TRV_CRcEnums::kLT_Harp, TRV_CViewObject::kOrig_SoB); }},
      {"section laying", [&] { laying(TRV_CRcEnums::kLT_S1, TRV_CViewObject::kOrig_SoB); }},
      {"section-schema laying", [&] { laying(TRV_CRcEnums::kLT_S1S, TRV_CViewObject::kOrig_SoB); }},
      {"spiral laying", [&] { laying(TRV_CRcEnums::kLT_Spiral, TRV_CViewObject::kSpiral); }, true},
      {"distribution bars", [&] { laying(TRV_CRcEnums::kLT_VE, TRV_CViewObject::kOrig_SoB); }},
      {"bar-mark views", views},
  };
  // A spiral laying without a bar mark takes the drawing's spiral template for its zones; a
  // new bar mark would take the template away.
  TRV_CSpiralData* previous = TRV_CBarMark::getStaticSpiralData();
  TRV_CSpiralData spiral(nullptr);
  spiral.setDist(0, 1.0);
  spiral.setDist(1, 2.0);
  spiral.setDist(2, 1.0);
  spiral.setPitch(1, 0.2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CBarMark::getStaticSpiralData() = c.spiral ? &spiral : previous;
    const std::size_t before = modelSpaceIds(m_db).size();
    c.build();
    const std::vector<AcDbObjectId> all = modelSpaceIds(m_db);
    const std::vector<AcDbObjectId> made(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    ASSERT_FALSE(made.empty());
    const std::vector<std::string> outside = drawnOutside(made);
    EXPECT_TRUE(outside.empty()) << outside.size() << " drawn off the objects, the first " << outside.front();
    m_At += AcGeVector3d(100, 0, 0);
    TRV_CBarMark::getStaticSpiralData() = previous;
  }
}

}  // namespace
