// The set-of-bars view's arrows, its own part of the record (both formats, the layouts of
// older versions, damaged counts), the spiral's insertion point and the pointers and arrows
// its label drawing calls back for.
#include "TRV_CRcSoBView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcDbPolyline.h"
#include "DrawingEntities.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostRecordingDraw.h"
#include "RecordItems.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"

using namespace recorditems;

namespace {

// Gives the tests the view angle and type that the view's record and drawing keep.
class SoB : public TRV_CRcSoBView {
 public:
  explicit SoB(ViewType type = kOrig_SoB) : TRV_CRcSoBView(type) {}
  void setAngle(double angle) { m_Angle = angle; }
};

class RcSoBView : public BarMarkValueFixture {
 protected:
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }
  // A laying line of the type in the drawing, the parent of the view (kept outside the
  // drawing, so that the test may change it).
  void layBelow(TRV_CRcSoBView* view, TRV_CRcEnums::LayingType type) {
    auto* line = new TRV_CRcSLView();
    line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, &type, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr);
    view->setParentIdDBX(append(line));
  }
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
  static void ownPolyline(AcDbPolyline* view, const AcGePoint3d& start, const AcGePoint3d& end) {
    view->setPointAt(0, AcGePoint2d(start.x, start.y));
    view->setPointAt(1, AcGePoint2d(end.x, end.y));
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

// A pointer view whose own polyline leaves the insertion point files one more cut-mark list
// than it has arrows; a spiral view files its arrows only.
TEST_F(RcSoBView, OwnRecordReadsBackEqualInBothFormats) {
  struct Case {
    TRV_CViewObject::ViewType type;
    TRV_CRcEnums::LayingType laying;
    std::size_t lists;
  };
  for (const Case& c : {Case{TRV_CViewObject::kOrig_SoB, TRV_CRcEnums::kLT_BV3, 3},
                        Case{TRV_CViewObject::kSpiral, TRV_CRcEnums::kLT_Spiral, 2}}) {
    SCOPED_TRACE(c.type);
    auto owned = std::make_unique<SoB>(c.type);
    SoB* view = owned.get();
    layBelow(view, c.laying);
    ownPolyline(view, AcGePoint3d(1, 0, 0), AcGePoint3d(5, 0, 0));
    view->addArrow(AcGeVector3d(1, 2, 0), -1);
    view->addArrow(AcGeVector3d(3, 0, 0), -1);
    EXPECT_EQ(view->hasABV3PtrSpecial(), c.laying == TRV_CRcEnums::kLT_BV3 ? 1 : 0);
    view->getCutMarksNc().resize(c.lists);
    view->getCutMarksNc()[c.lists - 1].push_back(BV3CutMark{1, AcGePoint3d(2, 3, 4)});
    view->setDistToFirstBar(-0.25);
    view->setTBConnection(TRV_CRcEnums::kEnd);
    view->setLL2LLOffset(7);
    view->getSLSoBDataIdNc(AcDbObjectId::kNull).setAngle4Block(1.5);
    const double length = 4.0;
    view->initGeoSoB(&length);

    HostDwgItemFiler dwg;
    HostDxfItemFiler dxf;
    ASSERT_EQ(view->dwgOutFieldsSoB(&dwg), Acad::eOk);
    ASSERT_EQ(view->dxfOutFieldsSoB(&dxf), Acad::eOk);
    dxf.rewind();
    SoB dwgRead(c.type), dxfRead(c.type);
    SoB* fromDwg = &dwgRead;
    SoB* fromDxf = &dxfRead;
    for (TRV_CRcSoBView* read : {fromDwg, fromDxf}) {
      layBelow(read, c.laying);
      ownPolyline(read, AcGePoint3d(1, 0, 0), AcGePoint3d(5, 0, 0));
    }
    ASSERT_EQ(fromDwg->dwgInFieldsSoB(&dwg, 807), Acad::eOk);
    ASSERT_EQ(fromDxf->dxfInFieldsSoB(&dxf, 807), Acad::eOk);
    for (const TRV_CRcSoBView* read : {fromDwg, fromDxf}) {
      ASSERT_EQ(read->getNrOfArrows(), 2);
      EXPECT_TRUE(read->getVecArrowNr(0).isEqualTo(AcGeVector3d(1, 2, 0)));
      const bool spiral = c.type == TRV_CViewObject::kSpiral;
      ASSERT_EQ(read->getCutMarks().size(), c.lists);
      EXPECT_EQ(read->getCutMarks().back().size(), spiral ? 0u : 1u);
      if (!spiral) {
        EXPECT_EQ(read->getCutMarks().back()[0].m_PtCut, AcGePoint3d(2, 3, 4));
      }
      EXPECT_EQ(read->distTo1stBarDBX(), -0.25);
      EXPECT_EQ(read->getTBConnection(), TRV_CRcEnums::kEnd);
      EXPECT_EQ(read->getLL2LLOffset(), 7);
      EXPECT_EQ(read->getSLSoBDataId(AcDbObjectId::kNull).getAngle4Block(), 1.5);
      EXPECT_EQ(read->getLength(), 4.0);
      EXPECT_EQ(read->getAngle4Laying(), -DBL_MAX);
    }
  }
  EXPECT_EQ(boxes(), 0u);
}

// Items of a record of a view without arrows, as of `version`.
std::vector<Item> sobItems(long version) {
  std::vector<Item> items = {{90, I32(0)}, {40, 2.5}};
  if (version > 399) items.push_back({40, 0.75});
  for (const I32 shown : {I32(1), I32(-1), I32(2)}) items.push_back({90, shown});
  items.push_back({70, Flag{1}});
  if (version > 599) items.push_back({70, Flag{0}});
  for (int i = 0; i < 3; ++i) items.push_back({70, Flag{i == 1 ? 0 : 1}});
  if (version > 599) items.push_back({70, Flag{0}});
  if (version > 799) {
    items.insert(items.end(), {{90, I32(1)}, {330, Id{}}, {40, 0.5}});
  } else {
    items.push_back({40, 0.5});
  }
  items.insert(items.end(), {{90, I32(1)}, {10, AcGeVector3d(0, 1, 0)}});
  if (version > 199) items.insert(items.end(), {{40, 3.0}, {40, 0.2}});
  if (version > 699) items.push_back({40, 1.0});
  if (version > 399) items.push_back({70, I16(0)});
  items.push_back({310, Chunk{std::string(12, '\0')}});
  items.push_back({90, I32(48664173)});
  return items;
}

TEST_F(RcSoBView, OlderVersionsKeepTheirLayouts) {
  for (const long version : {150L, 350L, 500L, 650L, 750L, 807L}) {
    for (const TRV_CRcEnums::LayingType laying : {TRV_CRcEnums::kLT_BV1, TRV_CRcEnums::kLT_Harp}) {
      SCOPED_TRACE(testing::Message() << version << " " << laying);
      std::vector<std::unique_ptr<TRV_CRcSoBView>> reads;
      for (int format = 0; format < 2; ++format) {
        auto read = std::make_unique<TRV_CRcSoBView>();
        layBelow(read.get(), laying);
        if (format == 0) {
          HostDwgItemFiler dwg;
          writeItems(dwg, sobItems(version));
          EXPECT_EQ(read->dwgInFieldsSoB(&dwg, version), Acad::eOk);
        } else {
          HostDxfItemFiler dxf;
          writeItems(dxf, sobItems(version));
          EXPECT_EQ(read->dxfInFieldsSoB(&dxf, version), Acad::eOk);
        }
        reads.push_back(std::move(read));
      }
      for (const auto& read : reads) {
        EXPECT_EQ(read->getShownLength(), 2.5);
        EXPECT_EQ(read->distTo1stBarDBX(), version > 399 ? 0.75 : -FLT_MAX);
        EXPECT_EQ(read->getNrBarsDispl(1), -1);
        EXPECT_EQ(read->getDrawCutDisplay(), 1);
        EXPECT_EQ(read->getDrawFilled(), 0);
        EXPECT_EQ(read->getDrawLinLayDist(), version > 599 ? 0 : 1);
        EXPECT_EQ(read->getSLSoBDataId(AcDbObjectId::kNull).getAngle4Block(), 0.5);
        ASSERT_EQ(read->getBV2LapText().size(), 1u);
        EXPECT_EQ(read->getLength(), version > 199 ? 3.0 : 0.0);
        EXPECT_EQ(read->getAngle4Laying(), version > 699 ? 1.0 : 0.0);
        const bool oldHarp = version < 400 && laying == TRV_CRcEnums::kLT_Harp;
        EXPECT_EQ(read->getTBConnection(),
                  version > 399 ? TRV_CRcEnums::kFront : (oldHarp ? TRV_CRcEnums::kEnd : TRV_CRcEnums::kMid));
      }
    }
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(RcSoBView, DamagedCountsAnswerTheBadRecordStatusWithoutACrash) {
  for (const I32 count : {I32(-1), I32(100000)}) {
    SCOPED_TRACE(count);
    std::vector<Item> items = sobItems(807);
    items[0] = {90, count};
    TRV_CRcSoBView fromDwg, fromDxf;
    HostDwgItemFiler dwg;
    writeItems(dwg, items);
    EXPECT_NE(fromDwg.dwgInFieldsSoB(&dwg, 807), Acad::eOk);
    HostDxfItemFiler dxf;
    writeItems(dxf, items);
    EXPECT_NE(fromDxf.dxfInFieldsSoB(&dxf, 807), Acad::eOk);
    EXPECT_EQ(fromDwg.getNrOfArrows(), 0);
  }
  // A text where the number of lap texts stands.
  std::vector<Item> items = sobItems(807);
  for (Item& item : items)
    if (std::holds_alternative<AcGeVector3d>(item.value)) item.value = std::string("x");
  TRV_CRcSoBView read;
  HostDxfItemFiler dxf;
  writeItems(dxf, items);
  EXPECT_NE(read.dxfInFieldsSoB(&dxf, 807), Acad::eOk);
}

TEST_F(RcSoBView, SpiralInsertionPointLiesBesideItsFirstBar) {
  auto owned = std::make_unique<TRV_CRcSoBView>(TRV_CViewObject::kSpiral);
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

std::vector<std::pair<AcGePoint3d, AcGePoint3d>> lines(const HostRecordingWorldDraw& draw) {
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> result;
  for (const HostDrawRecord& record : draw.records())
    if (record.kind == HostDrawPrimitive::kPolyline && record.points.size() == 2)
      result.emplace_back(record.points[0], record.points[1]);
  return result;
}

// Two arrows and the extra pointer along the own polyline, each with a marker of its own;
// the polyline itself drawn once.
TEST_F(RcSoBView, PointerLayingDrawsEveryPointerWithItsOwnMarker) {
  auto owned = std::make_unique<TRV_CRcSoBView>();
  TRV_CRcSoBView* view = owned.get();
  layBelow(view, TRV_CRcEnums::kLT_BV3);
  ownPolyline(view, AcGePoint3d(1, 0, 0), AcGePoint3d(5, 0, 0));
  view->addArrow(AcGeVector3d(0, 2, 0), -1);
  view->addArrow(AcGeVector3d(0, -2, 0), -1);
  HostRecordingWorldDraw draw;
  AcDbPolyline frame;
  EXPECT_EQ(view->drawBV3Arrows(&draw, frame), 1);
  const auto drawn = lines(draw);
  ASSERT_EQ(drawn.size(), 4u);
  const AcGePoint3d insert = view->getPtInsert();
  EXPECT_EQ(drawn[0], std::make_pair(insert, insert + AcGeVector3d(0, 2, 0)));
  EXPECT_EQ(drawn[1], std::make_pair(insert, insert + AcGeVector3d(0, -2, 0)));
  EXPECT_EQ(drawn[2], std::make_pair(insert, AcGePoint3d(1, 0, 0)));
  EXPECT_EQ(drawn[3], std::make_pair(AcGePoint3d(1, 0, 0), AcGePoint3d(5, 0, 0)));
  std::vector<Adesk::Int32> markers;
  for (const HostDrawRecord& record : draw.records()) markers.push_back(record.traits.selectionMarker);
  EXPECT_EQ(markers, (std::vector<Adesk::Int32>{1, 2, 3, 3}));
}

// Without a harp line each bar gets an arrow from the insertion point; with one, only while
// dragging, a stroke from the harp line.
TEST_F(RcSoBView, SectionLayingDrawsArrowsOrHarpStrokesToItsBars) {
  auto owned = std::make_unique<TRV_CRcSoBView>();
  TRV_CRcSoBView* view = owned.get();
  layBelow(view, TRV_CRcEnums::kLT_S1);
  addBar(view, {AcGePoint3d(2, 1, 0), AcGePoint3d(2, 1, 0)});
  addBar(view, {AcGePoint3d(4, -1, 0), AcGePoint3d(4, -1, 0)});
  const AcGePoint3d insert = view->getPtInsert();
  AcDbPolyline frame;
  {
    HostRecordingWorldDraw draw;
    EXPECT_EQ(view->drawS1Arrows(&draw, frame), 1);
    const auto drawn = lines(draw);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].first, insert);
    EXPECT_EQ(drawn[1].second, AcGePoint3d(4, -1, 0));
  }
  view->addArrow(AcGeVector3d(10, 0, 0), -1);
  for (const bool dragging : {false, true}) {
    HostRecordingWorldDraw draw;
    draw.settings.dragging = dragging;
    view->drawS1Arrows(&draw, frame);
    const auto drawn = lines(draw);
    ASSERT_EQ(drawn.size(), dragging ? 2u : 0u);
    if (dragging) {
      EXPECT_EQ(drawn[0], std::make_pair(insert + AcGeVector3d(2, 0, 0), AcGePoint3d(2, 1, 0)));
    }
  }
}

}  // namespace
