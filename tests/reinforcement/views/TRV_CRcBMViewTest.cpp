// The bar-mark view: every view type through both records at the current version, older
// records through every gate, copy filers, the companion's DXF guard, and the draw driver's
// order of steps (veto, orphan, style) per viewport, with the scale restored after a throw.
#include "TRV_CRcBMView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcDbLine.h"
#include "AcDbViewport.h"
#include "DrawingEntities.h"
#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostRecordingDraw.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcStyle.h"
#include "trv_checkscope.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_setupaccess.h"

using companion::RecordingViewObject;
using namespace recorditems;

namespace {

// Differs from the polyline vertices of the hand-written records, so a test can tell from which of
// the two an insert point was read.
const AcGePoint3d kInsert(1.0, 2.0, 0.0);
const AcGeVector3d kToBlock(3.0, -1.0, 0.0);

// Builds on the bar mark fixture and adds ids to refer to, a view filled with unusual values, and
// writers for stored records of a chosen version. The writers come in two halves, the shared
// view-object part and the view's own part, which have to be written in this order.
class BMView : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarClasses();
    // Plain lines are enough here: the record tests store and compare the ids and do not use the
    // objects behind them as marks or styles.
    for (AcDbObjectId& id : m_Ids) id = append(new AcDbLine());
    m_Viewport = testsupport::appendEntityId(m_db->paperSpaceId(), new AcDbViewport());
  }
  // These settings are static or global and would leak into the next test. The companion pointer
  // matters most, since it may point to a local object of the test that has just ended. The base
  // class comes last, because the correction list is looked up by the database.
  void TearDown() override {
    TRV_CViewObject::setProtExt(nullptr);
    TRV_CRcBMView::getCorrDimList(m_db).setLogicalLength(0);
    DebugCheckActive = 1;
    BarMarkValueFixture::TearDown();
  }
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }

  // A view of the type with every field away from its default; the symbols and the label
  // mode above 1 go through the DXF Boolean writer.
  TRV_CRcBMView* fullView(TRV_CViewObject::ViewType type) const {
    auto* view = new TRV_CRcBMView(nullptr, type, kInsert, 0.5, kToBlock, 1);
    view->setPointAt(1, AcGePoint2d(9.0, 2.0));
    view->addVertexAt(2, AcGePoint2d(9.0, 7.0));
    // Asking for the entry of a viewport that has none yet creates it. Together with the entry
    // under the null id, which a new view already has, the map then holds two.
    TRV_CBMViewData& perViewport = view->getBMViewDataIdNc(m_Viewport);
    perViewport.setVecToBlock(AcGeVector3d(-2.0, 4.0, 0.0));
    perViewport.setAngle4Block(1.25);
    // One leg dimension is shown and one hidden, so that mixed-up or lost show flags are noticed.
    view->getVecDimValuesNc() = {{AcGeVector3d(0.1, 0.2, 0.0), 1}, {AcGeVector3d(-0.3, 0.0, 0.0), 0}};
    view->setBarMarkId(m_Ids[0]);
    view->setStyleId(m_Ids[1]);
    view->setSetOfBarId(m_Ids[2]);
    view->setScaleFactor(0.5);
    // Marks the second end only, with two different vectors, so that swapping the ends or the
    // vectors shows up.
    view->setEndMarker(1, 1, AcGeVector3d(1, 1, 0), AcGeVector3d(-1, 1, 0));
    view->setBendingSymbol(TRV_CViewObject::kRightDown, 0);
    view->setBendingSymbol(TRV_CViewObject::kLeftDown, 1);
    view->setCapped(0, 0.25);
    // One end may carry -1 here; the invariant test below sets both ends negative to have the
    // capping reported.
    view->setCapped(1, -1.0);
    view->setE1ViewToggledFlag(1);
    view->setSMMBView(TRV_CNBEnums::kOnlyPos);
    AcGePoint3dArray points;
    // A 3D bar starts at the insert point, as a DXF reader puts it there.
    points.append(kInsert);
    points.append(AcGePoint3d(1, 0, 2));
    view->get3DBarDataNc() = AcGePolyline3d(points);
    view->setShowAddition(1);
    return view;
  }

  // The last argument of fileObject gives the direction: true reads the filer into the object, and
  // false in writeFrom writes the object out.
  template <typename Filer>
  static Acad::ErrorStatus readInto(const AcDbObjectId& id, Filer& filer) {
    return testsupport::fileObject(id, filer, true);
  }
  template <typename Filer>
  static Acad::ErrorStatus writeFrom(const AcDbObjectId& id, Filer& filer) {
    return testsupport::fileObject(id, filer, false);
  }
  // A static cast without a test of the open status: the id has to name a view of this class that
  // can be opened for read.
  static const TRV_CRcBMView& viewOf(const AcDbObjectId& id) {
    AcDbObject* opened = nullptr;
    acdbOpenObject(opened, id, AcDb::kForRead);
    opened->close();
    return *static_cast<TRV_CRcBMView*>(opened);
  }

  // The view-object part of a stored record of the version (no additions, no text lines).
  template <typename Filer>
  void writeViewObjectPart(Filer& filer, long version, TRV_CViewObject::ViewType type) const {
    constexpr bool dxf = std::is_same_v<Filer, HostDxfItemFiler>;
    // The first vertex (4, 5) is deliberately not the insert point (1, 2). After reading DXF the
    // insert point is expected at the vertex, after DWG at the stored point.
    AcDbPolyline plain;
    plain.addVertexAt(0, AcGePoint2d(4.0, 5.0));
    plain.addVertexAt(1, AcGePoint2d(8.0, 5.0));
    std::vector<Item> items = {{90, I32(version)}};
    if constexpr (dxf) {
      plain.dxfOutFields(&filer);
      filer.writeString(AcDb::kDxfSubclass, "TRV_CRcBMView");
      writeItems(filer, items);
      filer.writePoint3d(trvDxfCode(10), kInsert);
    } else {
      plain.dwgOutFields(&filer);
      writeItems(filer, items);
      filer.writePoint3d(kInsert);
    }
    items = {{50, 0.0}, {50, 0.0}};
    // Before 200 the bar mark id was part of this half, and in DWG only. From 200 on writeViewPart
    // stores it among the view's own items.
    if (version < 200) items.push_back({0, Id{m_Ids[0]}, kDwgOnly});
    items.insert(items.end(), {{90, I32(type)}, {40, 1.0}});
    // From 800 on a count of one and a null id stand in front of the pairs of flag and vector.
    if (version > 799) items.insert(items.end(), {{90, I32(1)}, {330, Id{AcDbObjectId()}}});
    // Five pairs before 400, six from 400 on. Up to 601 the vector goes to DXF alone, so a DWG
    // record of 400 has six flags in a row, while one of 702 has flag and vector in turn.
    for (int line = 0; line < (version >= 400 ? 6 : 5); ++line) {
      items.push_back({90, Bool32{0}});
      items.push_back({210, AcGeVector3d(), version > 601 ? kBoth : kDxfOnly});
    }
    if (version > 799) items.push_back({210, AcGeVector3d(0, 0, 1)});
    writeItems(filer, items);
    // The style id had its old place here as a hard pointer, also in DWG only. With the bar mark
    // id above it explains why the reading test expects both ids for every version.
    if constexpr (!dxf)
      if (version < 200) filer.writeHardPointerId(AcDbHardPointerId(m_Ids[1]));
    items = {{90, I32(0)}};
    if (version >= 800) items.push_back({70, I32(0), kDwgOnly});
    items.insert(items.end(), {{70, I16(0), kDxfOnly}, {310, Chunk{std::string(1, '\0')}}, {90, I32(48664173)}});
    writeItems(filer, items);
  }

  // The view's own items of a stored record of the version; `block` is the stored
  // re-establish block.
  template <typename Filer>
  void writeViewPart(Filer& filer, long version, const std::string& block) const {
    constexpr bool dxf = std::is_same_v<Filer, HostDxfItemFiler>;
    std::vector<Item> items;
    // From 800 on the text-block data is stored per viewport, here one entry under m_Viewport.
    // Older records have a bare vector without a key, which the reader files under the null id.
    if (version >= 800) items.insert(items.end(), {{90, I32(1)}, {330, Id{m_Viewport}}});
    items.push_back({210, kToBlock});
    if (version >= 800) items.push_back({40, 0.75});
    // The count 2 is followed by both vectors, and the show flags come after them as a group. A
    // reader that took vector and flag in turn would lose its place from 119 on.
    items.insert(items.end(), {{90, I32(2)}, {210, AcGeVector3d(1, 0, 0)}, {210, AcGeVector3d(0, 1, 0)}});
    if (version > 118) items.insert(items.end(), {{70, Flag{0}}, {70, Flag{1}}});
    if (version > 101) items.push_back({90, Bool32{1}});
    // DWG records from 102 to 105 contain one extra vector, which has to be read over to keep the
    // position. Version 105 in the reading test passes through here.
    if (version >= 102 && version <= 105) items.push_back({0, AcGeVector3d(9, 9, 9), kDwgOnly});
    if (version >= 200) items.push_back({330, Id{m_Ids[0]}});
    writeItems(filer, items);
    // Written through the filer directly, since the two formats differ in more than the group
    // code: DXF takes a plain id under 340, DWG a hard pointer.
    if (version >= 200) {
      if constexpr (dxf)
        filer.writeObjectId(trvDxfCode(340), m_Ids[1]);
      else
        filer.writeHardPointerId(AcDbHardPointerId(m_Ids[1]));
    }
    items.clear();
    if (version >= 300) items.push_back({330, Id{m_Ids[2]}});
    // The marker of the first end is present and followed by its two vectors; the second is absent
    // and has none. A reader that expected vectors after every flag would run into the bending
    // symbols 2 and 4.
    if (version >= 400)
      items.insert(items.end(), {{40, 0.5}, {70, Flag{1}}, {210, AcGeVector3d(1, 1, 0)}, {210, AcGeVector3d(2, 2, 0)},
                                 {70, Flag{0}}, {70, Mode{2}}, {70, Mode{4}}, {40, 0.125}, {40, 0.0}, {70, Flag{1}}});
    // The label mode is a number in DWG but a Boolean in DXF, hence two items of which each format
    // gets one.
    if (version >= 700) items.insert(items.end(), {{90, I32(1), kDwgOnly}, {90, Bool32{1}, kDxfOnly}, {90, I32(0)}});
    if (version >= 703) items.push_back({290, Bool32{1}});
    items.insert(items.end(), {{310, Chunk{block}}, {90, I32(48664173)}});
    writeItems(filer, items);
  }

  // By position: the bar mark, the style and the set of bars. The writers and the checks rely on
  // this order.
  AcDbObjectId m_Ids[3];
  AcDbObjectId m_Viewport;
};

}  // namespace

// ---- construction and accessors ----

TEST_F(BMView, ThePseudoConstructorsViewAndTheAnswersByViewType) {
  // Creating through the class descriptor runs the constructor the host uses before it reads a
  // record. The caller owns the result, hence the unique pointer.
  std::unique_ptr<AcRxObject> made(TRV_CRcBMView::desc()->create());
  const auto* view = TRV_CRcBMView::cast(made.get());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getViewType(), TRV_CViewObject::kUndefined);
  EXPECT_EQ(view->getPtInsert(), AcGePoint3d::kOrigin);
  EXPECT_EQ(view->getMirrorFlag(), 0);
  // Even an empty view has one entry, under the null id, so a lookup without a viewport finds
  // data.
  ASSERT_EQ(view->getBMViewDataMap().size(), 1);
  EXPECT_EQ(view->getBMViewDataId(AcDbObjectId()).getVecToBlock(), AcGeVector3d());
  EXPECT_EQ(view->getExInFwReestablish(), 1);
  EXPECT_EQ(view->getChildIndex(), -1);

  // The scale factor counts for original views and extract copies only; additions show on
  // original views always, on the others when asked.
  struct Case {
    TRV_CViewObject::ViewType type;
    double scale;
    int showAddition;
  };
  for (const Case& c : {Case{TRV_CViewObject::kOrig_BM, 0.5, 1}, Case{TRV_CViewObject::kCopy_BM, 0.5, 0},
                        Case{TRV_CViewObject::kFormwork_BM, 1.0, 0}, Case{TRV_CViewObject::kVE_BM, 1.0, 0}}) {
    SCOPED_TRACE(c.type);
    TRV_CRcBMView typed(nullptr, c.type, kInsert, 0.0, kToBlock, 0);
    // The same 0.5 is set on each type. The formwork and VE views still answer 1.0, so the
    // getter's result depends on the view type and not just on the value set.
    typed.setScaleFactor(0.5);
    EXPECT_EQ(typed.getScaleFactor(), c.scale);
    EXPECT_EQ(typed.getShowAddition(), c.showAddition);
    EXPECT_EQ(typed.getBMViewDataId(AcDbObjectId()).getVecToBlock(), kToBlock);
  }
  // The one-shot flags go together; the once-original mark stays.
  TRV_CRcBMView flagged;
  // Set before the reset together with the six one-shot flags, to show that the reset spares it.
  flagged.setWasOnceABMOrig(1);
  flagged.nextWdNoBlock();
  flagged.nextWdOnlyTextBlock();
  flagged.nextWdOutLine();
  flagged.nextWdNoOutLine();
  flagged.nextWdE1ToggledDim();
  flagged.nextWdNoDim();
  flagged.nextWdReset();
  // A sum of zero is enough, as each flag is 0 or 1 and none can cancel another.
  EXPECT_EQ(flagged.getWdNoBlock() + flagged.getWdOnlyTextBlock() + flagged.getWdOutLine() +
                flagged.getWdNoOutLine() + flagged.getWdE1ToggledDim() + flagged.getWdNoDim(),
            0);
  EXPECT_EQ(flagged.getWasOnceABMOrig(), 1);
}

TEST_F(BMView, CheckReportsEachBrokenInvariantOnce) {
  struct Case {
    const char* what;
    // Applied to a sound original view. Each case breaks a single rule, so a second box would mean
    // that one fault is reported twice.
    std::function<void(TRV_CRcBMView&)> breakIt;
    std::size_t boxes;
  };
  const std::vector<Case> cases = {
      {"sound", [](TRV_CRcBMView&) {}, 0},
      {"symbol", [](TRV_CRcBMView& v) { v.setBendingSymbol(static_cast<TRV_CViewObject::BendingSymbol>(5), 1); }, 1},
      {"scale", [](TRV_CRcBMView& v) { v.setScaleFactor(-1.0); }, 1},
      {"label mode", [](TRV_CRcBMView& v) { v.setSMMBView(TRV_CNBEnums::kUndefined); }, 1},
      {"capping", [](TRV_CRcBMView& v) { v.setCapped(0, -1.0), v.setCapped(1, -1.0); }, 1},
      {"both outline flags", [](TRV_CRcBMView& v) { v.nextWdOutLine(), v.nextWdNoOutLine(); }, 1},
      {"text-block angle", [](TRV_CRcBMView& v) { v.getBMViewDataIdNc(AcDbObjectId()).setAngle4Block(7.0); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counting starts anew for each case, and the ignore answer lets check() go on to its
    // remaining tests after a box.
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    TRV_CRcBMView view(nullptr, TRV_CViewObject::kOrig_BM, kInsert, 0.0, kToBlock, 0);
    c.breakIt(view);
    view.check();
    EXPECT_EQ(boxes(), c.boxes);
  }
}

// ---- records ----

TEST_F(BMView, EveryViewTypeWritesAndReadsBackEqualInBothFormats) {
  for (auto type : {TRV_CViewObject::kOrig_BM, TRV_CViewObject::kCopy_BM, TRV_CViewObject::kFormwork_BM,
                    TRV_CViewObject::kVE_BM}) {
    SCOPED_TRACE(type);
    const AcDbObjectId written = append(fullView(type));
    // The targets start as undefined views, so the view type too has to come from the record.
    const AcDbObjectId fromDwg = append(new TRV_CRcBMView());
    const AcDbObjectId fromDxf = append(new TRV_CRcBMView());
    HostDwgItemFiler dwg;
    HostDxfItemFiler dxf;
    ASSERT_EQ(writeFrom(written, dwg), Acad::eOk);
    ASSERT_EQ(writeFrom(written, dxf), Acad::eOk);
    ASSERT_EQ(readInto(fromDwg, dwg), Acad::eOk);
    ASSERT_EQ(readInto(fromDxf, dxf), Acad::eOk);
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_TRUE(dxf.atEOF());
    // Written again, each read view gives the same items: nothing was lost or changed.
    HostDwgItemFiler dwgAgain;
    HostDxfItemFiler dxfAgain;
    writeFrom(fromDwg, dwgAgain);
    writeFrom(fromDxf, dxfAgain);
    expectSameItems(dwgAgain, dwg);
    expectSameItems(dxfAgain, dxf);
    for (const AcDbObjectId& id : {fromDwg, fromDxf}) {
      const TRV_CRcBMView& read = viewOf(id);
      EXPECT_EQ(read.getViewType(), type);
      EXPECT_EQ(read.getBendingSymbol(0), TRV_CViewObject::kRightDown);
      EXPECT_EQ(read.getBendingSymbol(1), TRV_CViewObject::kLeftDown);
      EXPECT_EQ(read.getSMMBView(), TRV_CNBEnums::kOnlyPos);
      // The entry under the null id and the one for m_Viewport that fullView added.
      EXPECT_EQ(read.getBMViewDataMap().size(), 2);
      EXPECT_EQ(read.getBMViewDataId(m_Viewport).getAngle4Block(), 1.25);
      EXPECT_EQ(read.getBMViewDataId(AcDbObjectId()).getVecToBlock(), kToBlock);
      EXPECT_EQ(read.get3DBarData().numFitPoints(), 2);
      EXPECT_EQ(read.getMirrorFlag(), 1);
      EXPECT_EQ(read.getEndMarkerVec(1, 1), AcGeVector3d(-1, 1, 0));
      EXPECT_EQ(read.getRcStyleId(), m_Ids[1]);
      EXPECT_EQ(read.getExInFwReestablish(), 1);
    }
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(BMView, OlderRecordsAreReadThroughEveryGate) {
  struct Case {
    long version;
    const char* block;
    // Given separately because the blocks contain zero bytes: taken as a C string, "\0\0\0\0"
    // would have length zero.
    int blockLength;
  };
  const std::string zeros(4, '\0');
  // Most versions sit at a gate: 112 is the last whose dimensions are queued, 118 the last without
  // show flags, 399 the last before scale and markers, 702 the last before the additions flag, 799
  // the last without viewport entries. The block of 118 is a single zero byte and still leaves the
  // value at 1, so its length counts and not its content.
  for (const Case& c : {Case{101, "\1", 1}, Case{105, "\0\0\0\0", 4}, Case{112, "\0\0\0\0", 4},
                        Case{118, "\0", 1}, Case{200, "\0\0\0\0", 4}, Case{399, "\0\0\0\0", 4},
                        Case{400, "\0\0\0\0", 4}, Case{702, "\0\0\0\0", 4}, Case{799, "\0\0\0\0", 4},
                        Case{807, "\0\0\0\0", 4}}) {
    SCOPED_TRACE(c.version);
    const std::string block(c.block, static_cast<std::size_t>(c.blockLength));
    for (auto type : {TRV_CViewObject::kOrig_BM, TRV_CViewObject::kFormwork_BM}) {
      for (int f = 0; f < 2; ++f) {
        const bool dxf = f == 1;
        // The DXF layout starts at 200.
        if (dxf && c.version < 200) continue;
        SCOPED_TRACE(dxf ? "DXF" : "DWG");
        const AcDbObjectId id = append(new TRV_CRcBMView());
        if (dxf) {
          HostDxfItemFiler filer;
          writeViewObjectPart(filer, c.version, type);
          writeViewPart(filer, c.version, block);
          filer.rewind();
          ASSERT_EQ(readInto(id, filer), Acad::eOk);
          EXPECT_TRUE(filer.atEOF());
        } else {
          HostDwgItemFiler filer;
          writeViewObjectPart(filer, c.version, type);
          writeViewPart(filer, c.version, block);
          ASSERT_EQ(readInto(id, filer), Acad::eOk);
          EXPECT_TRUE(filer.atEnd());
        }
        const TRV_CRcBMView& read = viewOf(id);
        // The DXF reader puts the insert point on the polyline's first vertex.
        EXPECT_EQ(read.getPtInsert(), dxf ? AcGePoint3d(4.0, 5.0, 0.0) : kInsert);
        // Data from before 800 has no viewport key and is found under the null id.
        const AcDbObjectId vpKey = c.version >= 800 ? m_Viewport : AcDbObjectId();
        EXPECT_EQ(read.getBMViewDataId(vpKey).getVecToBlock(), kToBlock);
        ASSERT_EQ(read.getVecDimValues().size(), 2u);
        EXPECT_EQ(read.getVecDimValues()[1].m_PosLegDim, AcGeVector3d(0, 1, 0));
        // Show flags before 119 keep the default of an added entry.
        EXPECT_EQ(read.getVecDimValues()[0].m_ShowDim, c.version > 118 ? 0 : 1);
        EXPECT_EQ(read.getMirrorFlag(), c.version > 101 ? 1 : 0);
        // The oldest layout carries both ids in the view-object part.
        EXPECT_EQ(read.getBarMarkId(), m_Ids[0]);
        EXPECT_EQ(read.getRcStyleId(), m_Ids[1]);
        EXPECT_EQ(read.getSetOfBarId(), c.version >= 300 ? m_Ids[2] : AcDbObjectId());
        // The stored 0.5 is in the record from 400 on for both types, but a formwork view answers
        // 1.0 whatever was read.
        EXPECT_EQ(read.getScaleFactor(), c.version >= 400 && type == TRV_CViewObject::kOrig_BM ? 0.5 : 1.0);
        EXPECT_EQ(read.getEndMarkerExist(0), c.version >= 400 ? 1 : 0);
        EXPECT_EQ(read.getEndMarkerVec(0, 1), c.version >= 400 ? AcGeVector3d(2, 2, 0) : AcGeVector3d());
        EXPECT_EQ(read.getBendingSymbol(1), c.version >= 400 ? TRV_CViewObject::kLeftDown : TRV_CViewObject::kNoSymbol);
        EXPECT_EQ(read.getCapped(0), c.version >= 400 ? 0.125 : 0.0);
        EXPECT_EQ(read.getE1ViewToggledFlag(), c.version >= 400 ? 1 : 0);
        EXPECT_EQ(read.getSMMBView(), c.version >= 700 ? 1 : 0);
        // An original view answers 1 for every version. The formwork view needs the stored flag,
        // which exists from 703 on, so 702 still gives 0.
        EXPECT_EQ(read.getShowAddition(), c.version >= 703 || type == TRV_CViewObject::kOrig_BM ? 1 : 0);
        // A stored block of one byte leaves the default.
        EXPECT_EQ(read.getExInFwReestablish(), c.blockLength == 1 ? 1 : 0);
        // Old original views wait for their leg dimensions to be corrected; formwork extracts do not.
        const AcDbObjectIdArray& queued = TRV_CRcBMView::getCorrDimList(m_db);
        // The list is shared by all reads of this test and keeps growing, so it is searched for
        // this view's id and not compared by length. TearDown empties it.
        EXPECT_EQ(queued.contains(id), c.version < 113 && type == TRV_CViewObject::kOrig_BM);
      }
    }
  }
  // Ten versions in DWG and six in DXF, each for two view types, make 32 reads, and the notice
  // came once for all of them.
  EXPECT_EQ(boxes(), 1u);  // the older-version notice
}

TEST_F(BMView, ANewerRecordIsAProxyAndADamagedCountStopsReadingWithOneBox) {
  {
    HostDwgItemFiler filer;
    // Just the first half is written. The version is near its start, so the reader has to turn the
    // record away before it needs the view's own items.
    writeViewObjectPart(filer, 808, TRV_CViewObject::kOrig_BM);
    EXPECT_EQ(readInto(append(new TRV_CRcBMView()), filer), Acad::eMakeMeProxy);
  }
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    const AcDbObjectId id = append(new TRV_CRcBMView());
    // The items are sound up to the number of leg dimensions, which is -1. The vector behind it is
    // bait: it must not end up in the view's list.
    const std::vector<Item> damaged = {{90, I32(1)}, {330, Id{m_Viewport}}, {210, kToBlock}, {40, 0.0},
                                       {90, I32(-1)}, {210, AcGeVector3d(1, 0, 0)}};
    Acad::ErrorStatus es;
    if (f == 0) {
      HostDwgItemFiler filer;
      writeViewObjectPart(filer, 807, TRV_CViewObject::kOrig_BM);
      writeItems(filer, damaged);
      es = readInto(id, filer);
      EXPECT_EQ(es, Acad::eDwgObjectImproperlyRead);
    } else {
      HostDxfItemFiler filer;
      writeViewObjectPart(filer, 807, TRV_CViewObject::kOrig_BM);
      writeItems(filer, damaged);
      es = readInto(id, filer);
      EXPECT_EQ(es, Acad::eBadDxfSequence);
    }
    EXPECT_EQ(boxes(), 1u);
    EXPECT_TRUE(viewOf(id).getVecDimValues().empty());
  }
}

TEST_F(BMView, OnlyCopyFilersCarryTheOneShotFlags) {
  for (auto filerType : {AcDb::kCopyFiler, AcDb::kFileFiler}) {
    TRV_CRcBMView* view = fullView(TRV_CViewObject::kOrig_BM);
    const AcDbObjectId written = append(view);
    // Set on the view after it was appended and just before writing, since these flags apply to
    // the next drawing and are cleared by a reset.
    view->nextWdNoBlock();
    view->nextWdNoOutLine();
    view->setWasOnceABMOrig(1);
    const AcDbObjectId read = append(new TRV_CRcBMView());
    // The filer type is the sole difference between the two rounds, so it alone decides whether
    // the flags travel.
    HostDwgItemFiler filer(filerType);
    writeFrom(written, filer);
    ASSERT_EQ(readInto(read, filer), Acad::eOk);
    const int carried = filerType == AcDb::kCopyFiler ? 1 : 0;
    EXPECT_EQ(viewOf(read).getWdNoBlock(), carried);
    EXPECT_EQ(viewOf(read).getWdNoOutLine(), carried);
    EXPECT_EQ(viewOf(read).getWasOnceABMOrig(), carried);
    // This flag was never set, so it has to be 0 with both filers; a 1 would mean it was confused
    // with its opposite, which was.
    EXPECT_EQ(viewOf(read).getWdOutLine(), 0);
  }
}

TEST_F(BMView, TheCompanionsActiveCommandKeepsAnExtractFromDxfChanges) {
  RecordingViewObject companion;
  TRV_CViewObject::setProtExt(&companion);
  // Source and target name the same mark, which leaves the active command as the one thing that
  // differs between the two rounds.
  const AcDbObjectId markId = append(new TRV_CBarMark());
  TRV_CRcBMView* source = fullView(TRV_CViewObject::kCopy_BM);
  source->setBarMarkId(markId);
  const AcDbObjectId written = append(source);
  HostDxfItemFiler dxf;
  writeFrom(written, dxf);
  for (const char* command : {"TRVCMDACTIVE", "OTHER"}) {
    SCOPED_TRACE(command);
    companion.activeCommandName = command;
    // The target differs from the record in type, vector and leg dimensions, so it is visible
    // whether the record was taken over.
    auto* target = new TRV_CRcBMView(nullptr, TRV_CViewObject::kOrig_BM, kInsert, 0.0, AcGeVector3d(), 0);
    target->setBarMarkId(markId);
    const AcDbObjectId id = append(target);
    // One written record serves both rounds and has to be read from its start each time.
    dxf.rewind();
    host::CommandLineCapture output;
    const Acad::ErrorStatus es = readInto(id, dxf);
    // The refusal is no error for the host: the read reports success, the view keeps its old
    // values, and the user is told on the command line.
    EXPECT_EQ(es, Acad::eOk);
    const bool guarded = std::string(command) == "TRVCMDACTIVE";
    EXPECT_EQ(viewOf(id).getViewType(), guarded ? TRV_CViewObject::kOrig_BM : TRV_CViewObject::kCopy_BM);
    EXPECT_EQ(viewOf(id).getVecDimValues().size(), guarded ? 0u : 2u);
    EXPECT_EQ(output.text().find("This extract cannot be modified in this way") != std::string::npos, guarded);
  }
}

// ---- drawing ----

namespace {

// A viewport whose drag query throws: the driver asks it after the scale was changed.
class ThrowingViewportDraw : public HostRecordingViewportDraw {
 public:
  // Throws at a point where the view's state is altered, which is what makes the restoring
  // observable.
  Adesk::Boolean isDragging() const override { throw std::runtime_error("drag"); }
};

}  // namespace

TEST_F(BMView, TheDriverStopsAtVetoOrphanAndMissingStyleAndDrawsPerViewport) {
  RecordingViewObject companion;
  TRV_CViewObject::setProtExt(&companion);
  TRV_CRcStyle style;
  auto* mark = new TRV_CBarMark();
  append(mark);
  auto* view = new TRV_CRcBMView(nullptr, TRV_CViewObject::kOrig_BM, kInsert, 0.0, kToBlock, 0);
  append(view);
  // Ties the view to its mark; without this step it would count as an orphan, like the next one,
  // and never get as far as the style.
  mark->addViewDBX(view);
  auto* orphan = new TRV_CRcBMView(nullptr, TRV_CViewObject::kCopy_BM, kInsert, 0.0, kToBlock, 0);
  append(orphan);

  struct Case {
    const char* what;
    int veto;
    const TRV_CRcStyle* style;
    std::vector<std::string> calls;
    // The marker is set after the veto and before the style is looked up: 0 when the veto stops
    // the drawing, 1 even when no style is found.
    int marker;
  };
  const std::vector<Case> cases = {
      {"veto", 1, &style, {"drawVeto"}, 0},
      {"no style", 0, nullptr, {"drawVeto", "initialRcStyle"}, 1},
      {"drawn", 0, &style, {"drawVeto", "initialRcStyle", "currentCommand"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    companion.veto = c.veto;
    companion.initialRc = c.style;
    // A layout's two viewports and model space each draw the view once.
    for (AcDbObjectId viewport : {m_Viewport, m_Ids[0], AcDbObjectId()}) {
      // The companion's record is emptied for each viewport, so the full sequence has to appear
      // anew every time.
      companion.clear();
      HostRecordingViewportDraw draw;
      draw.view.viewportObjectId = viewport;
      view->viewportDraw(&draw);
      // The driver's steps come first; what the drawn bar then asks is not the driver's.
      std::vector<std::string> calls = companion.calls();
      // Cuts off extra calls at the end only. A list that is too short stays as it is and fails
      // the comparison.
      if (calls.size() > c.calls.size()) calls.resize(c.calls.size());
      EXPECT_EQ(calls, c.calls);
      EXPECT_EQ(draw.traits().values.selectionMarker, c.marker);
    }
  }
  // A view without its bar mark erases itself while the companion is loaded ...
  HostRecordingViewportDraw draw;
  // The companion is still installed here. The orphan has an owner database but no mark, and the
  // driver erases it instead of drawing.
  orphan->viewportDraw(&draw);
  EXPECT_TRUE(orphan->isErased());
  // ... and stays, drawing nothing, without it.
  TRV_CViewObject::setProtExt(nullptr);
  auto* alone = new TRV_CRcBMView(nullptr, TRV_CViewObject::kCopy_BM, kInsert, 0.0, kToBlock, 0);
  append(alone);
  alone->viewportDraw(&draw);
  EXPECT_FALSE(alone->isErased());
  // The same draw object was used for the erased orphan, so this also shows that the orphan drew
  // nothing before it went.
  EXPECT_TRUE(draw.records().empty());
}

// The views draw at 1000 / the viewport's scale; without a viewport, or with an id that is
// none, at the drawing's scale.
TEST_F(BMView, TheDrawingScaleComesFromTheViewportElseFromTheDrawing) {
  // Read from the drawing's setup and not written as a number, so the expected fallback follows
  // whatever the fixture's drawing has.
  const double drawingScale = trv_getDwgScaleFromSetup(m_db);
  companion::InstalledMeshField meshField;
  auto* viewport = new AcDbViewport();
  viewport->setHeight(10.0);
  // The drawing's scale becomes 1000 / 0.02 = 50000 for this viewport.
  viewport->setCustomScale(0.02);
  const AcDbObjectId scaled = testsupport::appendEntityId(m_db->paperSpaceId(), viewport);
  struct Case {
    const char* what;
    AcDbObjectId current;
    double scale;
  };
  const Case cases[] = {
      {"no viewport known", AcDbObjectId::kNull, drawingScale},
      {"the companion's current viewport", scaled, 1000.0 / 0.02},
      {"a current id that is no viewport", m_Ids[0], drawingScale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The viewport is passed in through the companion, because getScale is called without a draw
    // object.
    meshField.currentViewport = c.current;
    double scale = 0.0;
    // The result is 1 in the fallback cases too, so a caller cannot tell from it whether a
    // viewport was found.
    EXPECT_EQ(getScale(nullptr, scale), 1);
    EXPECT_NEAR(scale, c.scale, 1e-9);
  }
}

TEST_F(BMView, AThrowWhileDrawingLeavesTheFiledScaleFactor) {
  RecordingViewObject companion;
  TRV_CViewObject::setProtExt(&companion);
  TRV_CRcStyle style;
  // A style and a mark are both needed: without them the driver would stop before it reaches the
  // drag query, and nothing would be thrown.
  companion.initialRc = &style;
  auto* mark = new TRV_CBarMark();
  append(mark);
  auto* view = new TRV_CRcBMView(nullptr, TRV_CViewObject::kOrig_BM, kInsert, 0.0, kToBlock, 0);
  append(view);
  mark->addViewDBX(view);
  // Zero is the value to be kept. The driver works with a changed scale while it draws, so a throw
  // without restoring would leave that one in the view and in the next saved record.
  view->setScaleFactor(0.0);
  view->nextWdNoBlock();
  view->nextWdNoDim();
  host::CommandLineCapture output;
  ThrowingViewportDraw draw;
  // The exception has to be caught inside viewportDraw; if it came through, the test would end
  // here.
  view->viewportDraw(&draw);
  EXPECT_FALSE(output.text().empty());  // the critical-error line
  EXPECT_EQ(view->getScaleFactor(), 0.0);
}
