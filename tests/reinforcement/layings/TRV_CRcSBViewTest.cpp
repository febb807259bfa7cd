// The single-bar view: registration and defaults, its record (both formats at the current
// version, the layouts of older versions, a newer record left to the proxy, damaged
// records), the queue of old spiral bars and their repair once a drawing is open, the lap
// points of node snap, its section display and bundle, the edits without and with the
// companion, and its listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcDbDictionary.h"
#include "AcDbLine.h"
#include "AcRxDictionary.h"
#include "AcRxEvent.h"
#include "ClassRegistration.h"
#include "DrawingEntities.h"
#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "LayingRecordItems.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"
#include "SoBDrawFixture.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CLoadReactor.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CSpiralData.h"
#include "trv_checkscope.h"

using namespace recorditems;

namespace {

class SBView : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarClasses();
    TRV_CRcStyle::rxInit();
    // The snaps run the bar's drawing into the capture contexts.
    registerLayingDrawClasses();
  }
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }

  // A laying line of the type with one set-of-bars view (lap in cm, cut display as given);
  // answers the set-of-bars view.
  TRV_CRcSoBView* laying(TRV_CRcEnums::LayingType type, double lap = 0.0, int cutDisplay = 0,
                         const AcDbObjectId& barMark = AcDbObjectId()) {
    auto* line = new TRV_CRcSLView();
    line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, &type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr);
    line->setParentIdDBX(barMark);
    append(line);
    const TRV_CViewObject::ViewType viewType =
        type == TRV_CRcEnums::kLT_Spiral ? TRV_CViewObject::kSpiral : TRV_CViewObject::kOrig_SoB;
    auto* sob = new TRV_CRcSoBView(viewType, AcGePoint3d(), 0.0, 0.0, nullptr, 1, cutDisplay, 1, 1, nullptr,
                                   TRV_CNBEnums::kNoBlock, 1.0, 0.2, lap);
    sob->setParentIdDBX(line->objectId());
    line->getChildIdsNc().append(append(sob));
    return sob;
  }
  // Hangs the bar below the set-of-bars view.
  static void hang(TRV_CRcSoBView* sob, TRV_CRcSBView* bar) {
    bar->setParentIdDBX(sob->objectId());
    sob->getChildIdsNc().append(bar->objectId());
  }
  // A bar along the points below the set-of-bars view (none: a bar alone).
  TRV_CRcSBView* bar(std::initializer_list<AcGePoint3d> points, TRV_CRcSoBView* sob = nullptr) {
    auto* view = new TRV_CRcSBView(TRV_CViewObject::kOrig_SB, *points.begin(), 0.0, nullptr, TRV_CNBEnums::kNoBlock);
    outline(*view, points);
    append(view);
    if (sob != nullptr) hang(sob, view);
    return view;
  }
  static void outline(AcDbPolyline& polyline, std::initializer_list<AcGePoint3d> points) {
    unsigned i = 0;
    for (const AcGePoint3d& p : points) {
      if (i < polyline.numVerts())
        polyline.setPointAt(i, AcGePoint2d(p.x, p.y));
      else
        polyline.addVertexAt(i, AcGePoint2d(p.x, p.y));
      ++i;
    }
  }

  template <class Filer>
  static void write(const TRV_CRcSBView* view, Filer& filer) {
    AcDbObject* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, view->objectId(), AcDb::kForRead), Acad::eOk);
    if constexpr (std::is_same_v<Filer, HostDxfItemFiler>)
      EXPECT_EQ(view->dxfOutFields(&filer), Acad::eOk);
    else
      EXPECT_EQ(view->dwgOutFields(&filer), Acad::eOk);
    open->close();
  }

  using Stored = layingitems::StoredView<TRV_CRcSBView>;
  // A stored record of the version: the view-object part with the outline, the laying's part
  // (`children` entries), the bar's own items.
  Stored readStored(bool dxf, long version, const std::vector<Item>& own, const AcDbPolyline* polyline = nullptr,
                    I32 children = 0) {
    return layingitems::readStoredView<TRV_CRcSBView>(
        m_db, dxf, version, "TRV_CRcSBView", TRV_CViewObject::kOrig_SB,
        layingitems::layingItems(AcDbObjectId(), children, {}), [&](auto& filer) { writeItems(filer, own); },
        polyline);
  }

  // The lap points that node snap offers (the points of the drawing come after them).
  static std::vector<AcGePoint3d> snapPoints(const TRV_CRcSBView* view, AcDb::OsnapMode mode) {
    AcGePoint3dArray points;
    AcDbIntArray ids;
    AcDbEntity* open = nullptr;
    EXPECT_EQ(acdbOpenObject(open, view->objectId(), AcDb::kForRead), Acad::eOk);
    view->getOsnapPoints(mode, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), points, ids);
    open->close();
    return std::vector<AcGePoint3d>(points.asArrayPtr(), points.asArrayPtr() + points.length());
  }
};

// The bar's own items of a stored record of the version, every member away from its
// default: the arrow line off, not re-established, a bundle of three.
std::vector<Item> sbItems(long version) {
  std::vector<Item> items = {{90, Bool32{0}}};
  if (version > 804) items.push_back({90, Bool32{0}});
  items.insert(items.end(), {{210, AcGeVector3d(0, 0.5, 0)}, {210, AcGeVector3d(0, -0.25, 0)}});
  if (version > 199) items.push_back({70, I16(3)});
  items.insert(items.end(), {{310, Chunk{std::string(1, '\0')}}, {90, I32(48664173)}});
  return items;
}

TEST_F(SBView, RegistersAsTheSingleBarViewAndStartsFromItsDefaults) {
  testsupport::expectClassRegistration(TRV_CRcSBView::desc(), {"TRV_CRcSBView", "AcDbPolyline",
                                                               "TRV_B_CADSRC_SINGLEBAR_VIEW", "VEDEDERI_ROD", 25, 76, 0});
  TRV_CRcSBView view;
  EXPECT_EQ(view.getViewType(), TRV_CViewObject::kUndefined);
  EXPECT_EQ(view.getPtInsert(), AcGePoint3d::kOrigin);
  EXPECT_EQ(view.getDrawS1Line(), 1);
  EXPECT_EQ(view.getReestablish(), 1);
  EXPECT_EQ(view.getNrOfBarBundle(), 1);
  EXPECT_TRUE(view.getSym4UpBending(0).isZeroLength());
  EXPECT_TRUE(view.getSym4UpBending(2).isZeroLength());  // no third end
  EXPECT_EQ(view.getNoArrow(), 0);
  EXPECT_EQ(view.getPt4TextBlock(), AcGePoint3d::kOrigin);
  EXPECT_EQ(TRV_CRcSBView::cast(&view), &view);
  TRV_CRcSoBView other;
  EXPECT_EQ(TRV_CRcSBView::cast(&other), nullptr);
}

// Written, read back and written again, a bar files the same items in both formats; the
// DXF reader anchors the bar at its first vertex.
TEST_F(SBView, WritesAndReadsBackEqualInBothFormats) {
  TRV_CRcSBView* view = bar({AcGePoint3d(1, 0, 0), AcGePoint3d(5, 0, 0)});
  testsupport::whileOpenForWrite(view, [&] {
    view->initGeoVO(nullptr, nullptr, nullptr, nullptr);
    view->setDrawS1Line(0);
    view->setNr4BarBundles(3);
    view->setSym4UpBending(0, AcGeVector3d(0, 0.5, 0));
    view->setSym4UpBending(1, AcGeVector3d(0, -0.25, 0));
  });
  HostDwgItemFiler dwg(AcDb::kFileFiler, m_db);
  HostDxfItemFiler dxf(AcDb::kFileFiler);
  write(view, dwg);
  write(view, dxf);
  TRV_CRcSBView *fromDwg = nullptr, *fromDxf = nullptr;
  ASSERT_EQ(layingitems::readIntoNewView(m_db, dwg, fromDwg), Acad::eOk);
  ASSERT_EQ(layingitems::readIntoNewView(m_db, dxf, fromDxf), Acad::eOk);
  EXPECT_TRUE(dwg.atEnd());
  EXPECT_TRUE(dxf.atEOF());
  HostDwgItemFiler dwgAgain(AcDb::kFileFiler, m_db);
  HostDxfItemFiler dxfAgain(AcDb::kFileFiler);
  write(fromDwg, dwgAgain);
  write(fromDxf, dxfAgain);
  expectSameItems(dwgAgain, dwg);
  dxfAgain.rewind();
  dxf.rewind();
  expectSameItems(dxfAgain, dxf);
  for (const TRV_CRcSBView* read : {fromDwg, fromDxf}) {
    EXPECT_EQ(read->getDrawS1Line(), 0);
    EXPECT_EQ(read->getReestablish(), 1);
    EXPECT_EQ(read->getNrOfBarBundle(), 3);
    EXPECT_EQ(read->getRealNumberOfBars(0, 1), 3.0);
    EXPECT_EQ(read->getRealNumberOfBars(1, 0), 3.0);
    EXPECT_TRUE(read->getSym4UpBending(0).isEqualTo(AcGeVector3d(0, 0.5, 0)));
    EXPECT_TRUE(read->getSym4UpBending(1).isEqualTo(AcGeVector3d(0, -0.25, 0)));
    EXPECT_EQ(read->getPtInsert(), AcGePoint3d(1, 0, 0));
    EXPECT_EQ(read->getLengthInM(), 4.0);
  }
  EXPECT_TRUE(TRV_CRcSBView::ms_OldSpirals.get(m_db).empty());
  EXPECT_EQ(boxes(), 0u);
}

// Every gate of both readers from item lists; what a version does not store keeps its
// default. The DXF layout starts at 200.
TEST_F(SBView, OlderVersionsKeepTheirLayouts) {
  for (const long version : {150L, 199L, 200L, 804L, 805L, 807L}) {
    for (const bool dxf : {false, true}) {
      if (dxf && version < 200) continue;
      SCOPED_TRACE(testing::Message() << version << (dxf ? " DXF" : " DWG"));
      const Stored stored = readStored(dxf, version, sbItems(version));
      ASSERT_EQ(stored.status, Acad::eOk);
      EXPECT_TRUE(stored.whole);
      const TRV_CRcSBView* read = stored.view;
      EXPECT_EQ(read->getDrawS1Line(), 0);
      EXPECT_EQ(read->getReestablish(), version > 804 ? 0 : 1);
      EXPECT_EQ(read->getNrOfBarBundle(), version > 199 ? 3 : 1);
      EXPECT_TRUE(read->getSym4UpBending(1).isEqualTo(AcGeVector3d(0, -0.25, 0)));
    }
  }
}

TEST_F(SBView, ANewerRecordIsLeftToTheProxy) {
  for (const bool dxf : {false, true}) {
    const Stored stored = readStored(dxf, 808, sbItems(807));
    EXPECT_EQ(stored.status, Acad::eMakeMeProxy);
    EXPECT_EQ(stored.view->getNrOfBarBundle(), 1);
  }
  layingitems::expectNewerRecordStaysAProxy(m_db, "TRV_CRcSBView", "TRV_B_CADSRC_SINGLEBAR_VIEW",
                                            TRV_CViewObject::kOrig_SB);
}

// Damage stops the reader at that item with one box; what follows keeps its value.
TEST_F(SBView, DamagedRecordsStopWithOneBoxAndReadNothingPastTheDamage) {
  struct Case {
    const char* what;
    std::size_t at;  // the damaged item of the bar's own items
    Item item;
    I32 children;
  };
  const Case cases[] = {
      {"negative child count", 0, {90, Bool32{0}}, -1},
      {"huge child count", 0, {90, Bool32{0}}, 100000},
      {"a text for the arrow flag", 0, {1, std::string("x")}, 0},
      {"a real for a symbol", 2, {40, 1.5}, 0},
      {"a text for the bundle", 4, {1, std::string("x")}, 0},
      {"a wide value for the bundle", 4, {70, I32(70000)}, 0},
  };
  for (const Case& c : cases) {
    for (const bool dxf : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (dxf ? " DXF" : " DWG"));
      if (!dxf && c.item.code == 70) continue;  // DWG has no 16-bit check to make
      host::MessageBoxes::reset();
      host::MessageBoxes::setFixedAnswer(IDIGNORE);
      std::vector<Item> items = sbItems(807);
      items[c.at] = c.item;
      const Stored stored = readStored(dxf, 807, items, nullptr, c.children);
      EXPECT_EQ(stored.status, dxf ? Acad::eBadDxfSequence : Acad::eDwgObjectImproperlyRead);
      EXPECT_EQ(boxes(), 1u);
      EXPECT_FALSE(stored.whole);
      EXPECT_EQ(stored.view->getNrOfBarBundle(), 1);  // never reached
    }
  }
}

// A record before 200 whose outline has more than two vertices waits for the spiral repair
// in its own drawing's set, and leaves it when it is destroyed.
TEST_F(SBView, OnlyOldRecordsOfMoreThanTwoVerticesWaitForTheSpiralRepair) {
  struct Case {
    long version;
    int vertices;
    bool queued;
  };
  for (const Case& c : {Case{150, 4, true}, Case{199, 3, true}, Case{150, 2, false}, Case{200, 4, false}}) {
    SCOPED_TRACE(testing::Message() << c.version << " " << c.vertices);
    AcDbPolyline polyline;
    for (int i = 0; i < c.vertices; ++i) polyline.addVertexAt(i, AcGePoint2d(i, i % 2));
    const Stored stored = readStored(false, c.version, sbItems(c.version), &polyline);
    ASSERT_EQ(stored.status, Acad::eOk);
    EXPECT_EQ(TRV_CRcSBView::ms_OldSpirals.get(m_db).count(stored.view), c.queued ? 1u : 0u);
  }
  TRV_CRcSBView::ms_OldSpirals.get(m_db).clear();
  auto* loose = new TRV_CRcSBView();
  TRV_CRcSBView::ms_OldSpirals.get(m_db).insert(loose);
  delete loose;
  EXPECT_TRUE(TRV_CRcSBView::ms_OldSpirals.get(m_db).empty());
}

// A drawing with an old spiral bar and an S2 laying, opened: the load reactor hears that the
// file is read and repairs the spiral (only a spiral laying's bar) and gives the S2 laying
// an S1 clone of its style. The set and the queue are empty afterwards.
TEST_F(SBView, AnOpenedDrawingsOldSpiralsAndS2LayingsAreRepairedByTheLoadReactor) {
  // A spiral bar mark with its spiral data.
  auto* spiral = new TRV_CSpiralData(nullptr);
  spiral->setDist(1, 2.0);
  spiral->setPitch(1, 0.5);
  TRV_CBarMark::getStaticSpiralData() = spiral;
  TRV_CExGeoAdds geo;
  geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(12));
  const AcDbObjectId mark = append(new TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, "B500B"));
  TRV_CRcSoBView* spiralSoB = laying(TRV_CRcEnums::kLT_Spiral, 0.0, 0, mark);
  TRV_CRcSoBView* sectionSoB = laying(TRV_CRcEnums::kLT_S1, 0.0, 0, mark);
  // Both bars come from old records with the spiral's old outline of four vertices.
  AcDbPolyline old;
  outline(old, {AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(3, 1, 0), AcGePoint3d(3, 0, 0)});
  TRV_CRcSBView* bars[2] = {};
  for (TRV_CRcSBView*& read : bars) {
    const Stored stored = readStored(false, 150, sbItems(150), &old);
    ASSERT_EQ(stored.status, Acad::eOk);
    read = stored.view;
  }
  hang(spiralSoB, bars[0]);
  hang(sectionSoB, bars[1]);
  ASSERT_EQ(TRV_CRcSBView::ms_OldSpirals.get(m_db).size(), 2u);
  // An S2 laying with its style.
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  auto* styles = new AcDbDictionary();
  AcDbObjectId stylesId, styleId;
  ASSERT_EQ(named->setAt("TRV_RCSTYLE", styles, stylesId), Acad::eOk);
  named->close();
  auto* style = new TRV_CRcStyle();
  ASSERT_EQ(styles->setAt("RC_STANDARD", style, styleId), Acad::eOk);
  style->close();
  styles->close();
  auto* s2 = new TRV_CRcSLView();
  s2->setRcStyleId(styleId);
  append(s2);
  TRV_CRcSLView::addConvertS2ToS1(s2);

  {
    TRV_CLoadReactor reactor;
    AcRxEvent* events = AcRxEvent::cast(acrxSysRegistry()->at("AcRxEvent"));
    ASSERT_NE(events, nullptr);
    events->addReactor(&reactor);
    events->fireInitialDwgFileOpenComplete(m_db);
    events->removeReactor(&reactor);
  }

  // The spiral bar runs along the spiral from the old outline's second vertex.
  EXPECT_GT(bars[0]->numVerts(), 4u);
  AcGePoint3d first;
  ASSERT_EQ(bars[0]->getStartPoint(first), Acad::eOk);
  EXPECT_TRUE(first.isEqualTo(AcGePoint3d(0, 1, 0))) << first.x << " " << first.y;
  EXPECT_EQ(spiralSoB->getNrOfArrows(), 2);  // the label arrows of a repaired spiral
  // The section bar keeps its old geometry.
  EXPECT_EQ(bars[1]->numVerts(), 4u);
  EXPECT_EQ(sectionSoB->getNrOfArrows(), 0);
  EXPECT_TRUE(TRV_CRcSBView::ms_OldSpirals.get(m_db).empty());
  // The S2 laying draws with its S1 clone.
  EXPECT_NE(s2->getRcStyleId(), styleId);
  AcDbDictionary* after = nullptr;
  ASSERT_EQ(acdbOpenObject(after, stylesId, AcDb::kForRead), Acad::eOk);
  AcDbObjectId clone;
  EXPECT_EQ(after->getAt("RC_STANDARD_S2", clone), Acad::eOk);
  after->close();
  EXPECT_EQ(s2->getRcStyleId(), clone);
  EXPECT_TRUE(TRV_CRcSLView::getConvertS2ToS1().empty());
}

// Node snap offers the lap points of a straight two-vertex bar: the lap (cm) from each end
// of the bar (m), only while it falls inside the bar and the bar does not show cut.
TEST_F(SBView, NodeSnapOffersTheLapPointsInsideAStraightBar) {
  struct Case {
    const char* what;
    double lap;
    int cutDisplay;
    std::initializer_list<AcGePoint3d> points;
    AcDb::OsnapMode mode;
    std::vector<AcGePoint3d> laps;
  };
  const AcGePoint3d a(0, 0, 0), b(5, 0, 0);
  const Case cases[] = {
      {"a 1 m lap on a 5 m bar", 100.0, 0, {a, b}, AcDb::kOsModeNode, {AcGePoint3d(1, 0, 0), AcGePoint3d(4, 0, 0)}},
      {"a lap longer than the bar", 600.0, 0, {a, b}, AcDb::kOsModeNode, {}},
      {"a lap as long as the bar", 500.0, 0, {a, b}, AcDb::kOsModeNode, {}},
      {"an unset lap", -FLT_MAX, 0, {a, b}, AcDb::kOsModeNode, {}},
      {"no lap", 0.0, 0, {a, b}, AcDb::kOsModeNode, {}},
      {"a bar shown cut", 100.0, 1, {a, b}, AcDb::kOsModeNode, {}},
      {"a bar without length", 100.0, 0, {a, a}, AcDb::kOsModeNode, {}},
      {"three vertices", 100.0, 0, {a, b, AcGePoint3d(5, 5, 0)}, AcDb::kOsModeNode, {}},
      {"end point snap", 100.0, 0, {a, b}, AcDb::kOsModeEnd, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CRcSoBView* sob = laying(TRV_CRcEnums::kLT_BV1, c.lap, c.cutDisplay);
    const TRV_CRcSBView* view = bar(c.points, sob);
    const std::vector<AcGePoint3d> points = snapPoints(view, c.mode);
    ASSERT_GE(points.size(), c.laps.size());
    for (std::size_t i = 0; i < c.laps.size(); ++i)
      EXPECT_TRUE(points[i].isEqualTo(c.laps[i])) << i;
    if (c.laps.empty()) {
      const bool inside = std::any_of(points.begin(), points.end(), [](const AcGePoint3d& p) {
        return p.isEqualTo(AcGePoint3d(1, 0, 0)) || p.isEqualTo(AcGePoint3d(4, 0, 0));
      });
      EXPECT_FALSE(inside);
    }
  }
  EXPECT_EQ(boxes(), 0u);
}

// A bar shows in section when its set-of-bars view draws the cut display or its outline is a
// point; only bars seen lengthwise join the laying's set of lengthwise bars.
TEST_F(SBView, BarsShownInSectionStayOutOfTheLengthwiseBars) {
  struct Case {
    const char* what;
    int cutDisplay;
    std::initializer_list<AcGePoint3d> points;
    int cut;
  };
  const Case cases[] = {
      {"two vertices apart", 0, {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)}, 0},
      {"two vertices on one point", 0, {AcGePoint3d(2, 2, 0), AcGePoint3d(2, 2, 0)}, 1},
      {"a parent drawing the cut display", 1, {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)}, 1},
      {"a spiral's many vertices", 0, {AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CRcSoBView* sob = laying(TRV_CRcEnums::kLT_S1, 0.0, c.cutDisplay);
    const TRV_CRcSBView* view = bar(c.points, sob);
    EXPECT_EQ(view->cutDisplay(), c.cut);
    std::set<const TRV_CViewObject*> lengthwise;
    view->getRcSLView()->getAllBV1SB(lengthwise);
    EXPECT_EQ(lengthwise.count(view), c.cut == 0 ? 1u : 0u);
    EXPECT_EQ(view->isToDelete(), 1);
  }
}

// The bar answers for its laying: parents, bar mark and style come through the set-of-bars
// view; a bar without one answers nothing.
TEST_F(SBView, ParentsAndStyleComeThroughTheSetOfBarsView) {
  TRV_CRcSoBView* sob = laying(TRV_CRcEnums::kLT_S1);
  TRV_CRcSBView* view = bar({AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)}, sob);
  EXPECT_EQ(view->getParentView(), sob);
  EXPECT_EQ(view->getRcSLView()->objectId(), sob->getParentId());
  EXPECT_EQ(view->getLayingType(), TRV_CRcEnums::kLT_S1);
  const AcDbObjectId style = append(new AcDbLine());
  view->setRcStyleId(style);
  EXPECT_EQ(view->getRcStyleId(), style);
  EXPECT_EQ(view->getBarMark(), nullptr);
  TRV_CRcSBView* alone = bar({AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)});
  EXPECT_EQ(alone->getParentView(), nullptr);
  EXPECT_EQ(alone->getRcSLView(), nullptr);
  EXPECT_TRUE(alone->getRcStyleId().isNull());
  EXPECT_EQ(alone->getLayingType(), TRV_CRcEnums::kUndefined);
}

// Without the companion the bar refuses erase and offers no grips or stretch points; it
// stays where it is. With it, the stretch goes to the companion; a zero offset moves nothing.
TEST_F(SBView, EditsGoToTheCompanion) {
  TRV_CRcSBView* view = bar({AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)});
  AcDbEntity* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, view->objectId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(view->erase(), Acad::eCannotBeErasedByCaller);
  AcDbGripDataPtrArray grips;
  EXPECT_EQ(view->getGripPoints(grips, 1.0, 1, AcGeVector3d::kZAxis, 0), Acad::eOk);
  EXPECT_EQ(grips.length(), 0);
  AcGePoint3dArray stretch;
  EXPECT_EQ(view->getStretchPoints(stretch), Acad::eOk);
  EXPECT_EQ(stretch.length(), 0);
  AcGeMatrix3d move;
  move.setToTranslation(AcGeVector3d(5, 0, 0));
  EXPECT_EQ(view->transformBy(move), Acad::eOk);
  EXPECT_EQ(view->getPtInsert(), AcGePoint3d(0, 0, 0));
  {
    companion::InstalledViewObject views;
    AcDbIntArray indices;
    indices.append(0);
    EXPECT_EQ(view->getStretchPoints(stretch), Acad::eOk);
    EXPECT_EQ(view->moveStretchPointsAt(indices, AcGeVector3d(1, 0, 0)), Acad::eOk);
    EXPECT_EQ(view->moveStretchPointsAt(indices, AcGeVector3d()), Acad::eOk);
    EXPECT_EQ(view->transformBy(move), Acad::eOk);
    EXPECT_EQ(views.calls(),
              (std::vector<std::string>{"getStretchPoints", "moveStretchPointsAt", "transformBy"}));
  }
  open->close();
}

// The listing names the single bar, a missing extract, start and end point and the layer.
TEST_F(SBView, ListsTheBarWithItsEndPoint) {
  for (const bool lengthwise : {true, false}) {
    SCOPED_TRACE(lengthwise);
    const AcGePoint3d end = lengthwise ? AcGePoint3d(4, 0, 0) : AcGePoint3d(1, 0, 0);
    const TRV_CRcSBView* view = bar({AcGePoint3d(1, 0, 0), end}, laying(TRV_CRcEnums::kLT_S1));
    host::CommandLineCapture commandLine;
    AcDbEntity* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, view->objectId(), AcDb::kForRead), Acad::eOk);
    opened->list();
    opened->close();
    const std::string text = commandLine.text();
    for (const char* expected : {"\nSteelbar laying, Single bar\n", "No extract assigned\n", "Position : ",
                                 "Start point : X: 1.000000", "Layer : 0\n"})
      EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
    EXPECT_EQ(text.find("End point : X: 4.000000") != std::string::npos, lengthwise) << text;
  }
  EXPECT_EQ(boxes(), 0u);
}

// The bar's invariants: each broken one raises its box; a lengthwise bar is anchored at its
// first vertex.
TEST_F(SBView, CheckNamesEachBrokenInvariantAndAnchorsTheBar) {
  const int before = DebugCheckActive;
  DebugCheckActive = 1;
  const Stored stored = readStored(false, 807, {{90, Bool32{2}}, {90, Bool32{1}}, {210, AcGeVector3d()},
                                                {210, AcGeVector3d()}, {70, I16(4)},
                                                {310, Chunk{std::string(1, '\0')}}, {90, I32(48664173)}});
  ASSERT_EQ(stored.status, Acad::eOk);
  TRV_CRcSBView* view = stored.view;
  testsupport::whileOpenForWrite(view, [&] { outline(*view, {AcGePoint3d(2, 0, 0), AcGePoint3d(6, 0, 0)}); });
  host::MessageBoxes::reset();
  host::MessageBoxes::setFixedAnswer(IDIGNORE);
  view->check();
  std::vector<std::string> texts;
  for (const auto& box : host::MessageBoxes::log()) texts.push_back(box.text);
  const auto has = [&](const char* what) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(what) != t.npos; });
  };
  EXPECT_TRUE(has("m_DrawS1Line ==Adesk::kTrue")) << testing::PrintToString(texts);
  EXPECT_TRUE(has("m_Nr4BarBundles >= 1 && m_Nr4BarBundles <= 3"));
  EXPECT_FALSE(has("m_Reestablish"));
  EXPECT_EQ(view->getPtInsert(), AcGePoint3d(2, 0, 0));
  DebugCheckActive = before;
}

}  // namespace
