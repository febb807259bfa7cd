// The set-of-bars view's registration, defaults and record (both formats at the current
// version, the layouts of older versions, a newer record left to the proxy, damaged records,
// the extra pointer's cut-mark list whatever order the laying line comes in), its check, its
// counts of bars and the label block's point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcDbViewport.h"
#include "ClassRegistration.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "HostDwgItemFiler.h"
#include "HostCommandLine.h"
#include "HostDxfItemFiler.h"
#include "HostReadReport.h"
#include "LayingRecordItems.h"
#include "RecordItems.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "trv_checkscope.h"

using namespace recorditems;

namespace {

class SoBRecord : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarClasses();
    TRV_CRcSLView::rxInit();
    TRV_CRcSoBView::rxInit();
    acrxBuildClassHierarchy();
  }
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }

  // A laying line of the type in the drawing.
  AcDbObjectId laying(TRV_CRcEnums::LayingType type) {
    auto* line = new TRV_CRcSLView();
    line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, &type, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr);
    return append(line);
  }

  // A view below a laying of the type whose own polyline runs from (1, 0) to (5, 0): a
  // pointer laying's extra pointer. Two arrows, a cut mark on the last list.
  TRV_CRcSoBView* pointerView(TRV_CViewObject::ViewType type, TRV_CRcEnums::LayingType layingType) {
    const std::vector<AcGeVector3d> arrows = {AcGeVector3d(1, 2, 0), AcGeVector3d(3, 0, 0)};
    auto* view = new TRV_CRcSoBView(type, AcGePoint3d(0, 0, 0), 0.0, 2.5, &arrows, 0, 1, 0, 0, nullptr,
                                    TRV_CNBEnums::kNoBlock, 4.0, 0.2, 0.7);
    view->setPointAt(0, AcGePoint2d(1, 0));
    view->setPointAt(1, AcGePoint2d(5, 0));
    view->setParentIdDBX(laying(layingType));
    const std::size_t lists = 2 + static_cast<std::size_t>(view->hasABV3PtrSpecial());
    view->getCutMarksNc().resize(lists);
    view->getCutMarksNc().back().push_back(BV3CutMark{1, AcGePoint3d(2, 3, 4)});
    view->setDistToFirstBar(-0.25);
    view->setTBConnection(TRV_CRcEnums::kEnd);
    view->setLL2LLOffset(7);
    view->getSLSoBDataIdNc(AcDbObjectId::kNull).setAngle4Block(1.5);
    view->getSLSoBDataIdNc(append(new AcDbViewport())).setAngle4Block(0.5);
    append(view);
    return view;
  }

  // A pointer view whose laying line is made after it (a later handle).
  TRV_CRcSoBView* viewBeforeItsLayingLine() {
    TRV_CRcSoBView* view = pointerView(TRV_CViewObject::kOrig_SoB, TRV_CRcEnums::kLT_BV3);
    const AcDbObjectId later = laying(TRV_CRcEnums::kLT_BV3);
    TRV_CRcSoBView* open = nullptr;
    EXPECT_EQ(acdbOpenObject(open, view->objectId(), AcDb::kForWrite), Acad::eOk);
    view->setParentIdDBX(later);
    view->close();
    EXPECT_LT(view->objectId().handle().value(), later.handle().value());
    return view;
  }

  template <class Filer>
  static void write(const TRV_CRcSoBView* view, Filer& filer) {
    AcDbObject* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, view->objectId(), AcDb::kForRead), Acad::eOk);
    if constexpr (std::is_same_v<Filer, HostDxfItemFiler>)
      EXPECT_EQ(view->dxfOutFields(&filer), Acad::eOk);
    else
      EXPECT_EQ(view->dwgOutFields(&filer), Acad::eOk);
    open->close();
  }

  template <class Filer>
  Acad::ErrorStatus readInto(Filer& filer, TRV_CRcSoBView*& view) {
    return layingitems::readIntoNewView(m_db, filer, view);
  }
  // A stored record of the version below the laying line `parent`: view-object part (a
  // polyline without vertices), the laying's part with `children` entries, the view's own
  // items.
  using Stored = layingitems::StoredView<TRV_CRcSoBView>;
  Stored readStored(bool dxf, long version, const AcDbObjectId& parent, const std::vector<Item>& own,
                    I32 children = 0) {
    return layingitems::readStoredView<TRV_CRcSoBView>(m_db, dxf, version, "TRV_CRcSoBView",
                                                       TRV_CViewObject::kOrig_SoB,
                                                       layingitems::layingItems(parent, children, {}),
                                                       [&](auto& filer) { writeItems(filer, own); });
  }
};

// The view's own items of a stored record of the version: n arrows, `lists` cut-mark lists
// of one mark each, and every member away from its default.
std::vector<Item> sobItems(long version, int arrows = 2, int lists = 2) {
  std::vector<Item> items = {{90, I32(arrows)}};
  for (int i = 0; i < lists; ++i) {
    if (i < arrows) items.push_back({10, AcGeVector3d(i + 1, 0, 0)});
    items.insert(items.end(), {{90, I32(1)}, {70, Flag{1}}, {10, AcGePoint3d(i, 1, 0)}});
  }
  items.push_back({40, 2.5});
  if (version > 399) items.push_back({40, 0.75});
  for (const I32 shown : {I32(1), I32(-1), I32(2)}) items.push_back({90, shown});
  items.push_back({70, Flag{0}});
  if (version > 599) items.push_back({70, Flag{1}});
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
  std::string extension(12, '\0');
  extension[0] = 1;  // the label block turned on an arc
  extension[8] = 9;  // the middle bar's index offset
  items.push_back({310, Chunk{extension}});
  items.push_back({90, I32(48664173)});
  return items;
}

TEST_F(SoBRecord, RegistersAsTheSetOfBarsViewAndStartsFromItsDefaults) {
  testsupport::expectClassRegistration(TRV_CRcSoBView::desc(), {"TRV_CRcSoBView", "AcDbPolyline",
                                                                "TRV_B_CADSRC_SETOFBARS_VIEW", "VEDEDERI_ROD", 25, 76, 0});
  TRV_CRcSoBView view;
  EXPECT_EQ(view.getViewType(), TRV_CViewObject::kUndefined);
  EXPECT_EQ(view.getNrOfArrows(), 0);
  EXPECT_EQ(view.getDrawAllBars(), 1);
  EXPECT_EQ(view.getDrawNoBars(), 0);
  EXPECT_EQ(view.getDrawCutDisplay(), 0);
  EXPECT_EQ(view.getDrawFilled(), 1);
  EXPECT_EQ(view.getDrawBaseLine(), 1);
  EXPECT_EQ(view.getDrawLinLayDist(), 1);
  EXPECT_EQ(view.getTBConnection(), TRV_CRcEnums::kMid);
  EXPECT_EQ(view.distTo1stBarDBX(), -FLT_MAX);
  EXPECT_EQ(view.getAngle4Laying(), -DBL_MAX);
  EXPECT_EQ(view.getLengthTMP(), -DBL_MAX);
  EXPECT_EQ(view.getRecalcS1Harp(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(view.getNrBarsDispl(i), TRV_CRcParam::instance(nullptr)->getNrBarsDispl(i));

  const std::vector<AcGeVector3d> arrows = {AcGeVector3d(0, 1, 0), AcGeVector3d(1, 0, 0)};
  TRV_CRcSoBView built(TRV_CViewObject::kOrig_SoB, AcGePoint3d(1, 2, 0), M_PI / 2, 3.0, &arrows, 0, 1, 0, 0, nullptr,
                       TRV_CNBEnums::kNoBlock, 4.0, 0.2, 0.5);
  EXPECT_EQ(built.getPtInsert(), AcGePoint3d(1, 2, 0));
  EXPECT_EQ(built.getShownLength(), 3.0);
  ASSERT_EQ(built.getNrOfArrows(), 2);
  EXPECT_EQ(built.getCutMarks().size(), 2u);
  // Added like addArrow: given back in the world as passed.
  EXPECT_TRUE(built.getVecArrowNr(0).isEqualTo(AcGeVector3d(0, 1, 0)));
  EXPECT_EQ(built.getDrawAllBars(), 0);
  EXPECT_EQ(built.getDrawCutDisplay(), 1);
  EXPECT_EQ(built.getLength(), 4.0);
  EXPECT_EQ(built.getMaxDistOfBars(0, 1), 0.2);
  EXPECT_EQ(built.getLapLength(), 0.5);
}

// Written, read back and written again, a view files the same items in both formats. A
// pointer view whose own polyline leaves the insertion point files three cut-mark lists for
// two arrows; a spiral view its arrows only.
TEST_F(SoBRecord, WritesAndReadsBackEqualInBothFormats) {
  struct Case {
    TRV_CViewObject::ViewType type;
    TRV_CRcEnums::LayingType laying;
    std::size_t lists;
  };
  for (const Case& c : {Case{TRV_CViewObject::kOrig_SoB, TRV_CRcEnums::kLT_BV3, 3},
                        Case{TRV_CViewObject::kOrig_SoB, TRV_CRcEnums::kLT_BV1, 2},
                        Case{TRV_CViewObject::kSpiral, TRV_CRcEnums::kLT_Spiral, 2}}) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.laying);
    const TRV_CRcSoBView* view = pointerView(c.type, c.laying);
    HostDwgItemFiler dwg(AcDb::kFileFiler, m_db);
    HostDxfItemFiler dxf(AcDb::kFileFiler);
    write(view, dwg);
    write(view, dxf);
    TRV_CRcSoBView *fromDwg = nullptr, *fromDxf = nullptr;
    ASSERT_EQ(readInto(dwg, fromDwg), Acad::eOk);
    ASSERT_EQ(readInto(dxf, fromDxf), Acad::eOk);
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
    for (const TRV_CRcSoBView* read : {fromDwg, fromDxf}) {
      ASSERT_EQ(read->getNrOfArrows(), 2);
      EXPECT_TRUE(read->getVecArrowNr(0).isEqualTo(AcGeVector3d(1, 2, 0)));
      ASSERT_EQ(read->getCutMarks().size(), c.lists);
      const bool spiral = c.type == TRV_CViewObject::kSpiral;
      ASSERT_EQ(read->getCutMarks().back().size(), spiral ? 0u : 1u);
      if (!spiral) {
        EXPECT_EQ(read->getCutMarks().back()[0].m_PtCut, AcGePoint3d(2, 3, 4));
      }
      EXPECT_EQ(read->getShownLength(), 2.5);
      EXPECT_EQ(read->distTo1stBarDBX(), -0.25);
      EXPECT_EQ(read->getTBConnection(), TRV_CRcEnums::kEnd);
      EXPECT_EQ(read->getLL2LLOffset(), 7);
      EXPECT_EQ(read->getSLSoBDataId(AcDbObjectId::kNull).getAngle4Block(), 1.5);
      EXPECT_EQ(read->getLength(), 4.0);
      EXPECT_EQ(read->getMaxDistOfBars(0, 1), 0.2);
      EXPECT_EQ(read->getDrawCutDisplay(), 1);
      EXPECT_EQ(read->getAngle4Laying(), -DBL_MAX);
    }
  }
  EXPECT_EQ(boxes(), 0u);
}

// Every gate of both readers from item lists; what a version does not store keeps its
// default. A stored record of the current version is written back item for item.
TEST_F(SoBRecord, OlderVersionsKeepTheirLayouts) {
  for (const long version : {150L, 199L, 200L, 350L, 399L, 400L, 599L, 600L, 699L, 700L, 799L, 800L, 807L}) {
    for (const TRV_CRcEnums::LayingType type : {TRV_CRcEnums::kLT_BV1, TRV_CRcEnums::kLT_Harp}) {
      for (const bool dxf : {false, true}) {
        if (dxf && version < 200) continue;  // the DXF layout starts at 200
        SCOPED_TRACE(testing::Message() << version << " " << type << (dxf ? " DXF" : " DWG"));
        const AcDbObjectId parent = laying(type);
        const Stored stored = readStored(dxf, version, parent, sobItems(version));
        ASSERT_EQ(stored.status, Acad::eOk);
        EXPECT_TRUE(stored.whole);
        const TRV_CRcSoBView* read = stored.view;
        const long v = version;
        ASSERT_EQ(read->getNrOfArrows(), 2);
        ASSERT_EQ(read->getCutMarks().size(), 2u);
        EXPECT_EQ(read->getCutMarks()[1][0].m_PtCut, AcGePoint3d(1, 1, 0));
        EXPECT_EQ(read->getShownLength(), 2.5);
        EXPECT_EQ(read->distTo1stBarDBX(), v > 399 ? 0.75 : -FLT_MAX);
        EXPECT_EQ(read->getNrBarsDispl(1), -1);
        EXPECT_EQ(read->getDrawAllBars(), 0);
        EXPECT_EQ(read->getDrawNoBars(), v > 599 ? 1 : 0);
        EXPECT_EQ(read->getDrawCutDisplay(), 1);
        EXPECT_EQ(read->getDrawFilled(), 0);
        EXPECT_EQ(read->getDrawLinLayDist(), v > 599 ? 0 : 1);
        EXPECT_EQ(read->getSLSoBDataId(AcDbObjectId::kNull).getAngle4Block(), 0.5);
        ASSERT_EQ(read->getBV2LapText().size(), 1u);
        EXPECT_EQ(read->getLength(), v > 199 ? 3.0 : 0.0);
        // Older records take the laying line's old angle (0 here; without laying line 0).
        EXPECT_EQ(read->getAngle4Laying(), v > 699 ? 1.0 : 0.0);
        const bool oldHarp = v < 400 && type == TRV_CRcEnums::kLT_Harp && v >= 200;
        EXPECT_EQ(read->getTBConnection(),
                  v > 399 ? TRV_CRcEnums::kFront : (oldHarp ? TRV_CRcEnums::kEnd : TRV_CRcEnums::kMid));
        EXPECT_EQ(read->getNewTextPosBlckAtArc(), 1);
        EXPECT_EQ(read->getLL2LLOffset(), 9);
        if (v == 807) {
          HostDwgItemFiler dwgAgain(AcDb::kFileFiler, m_db);
          HostDxfItemFiler dxfAgain(AcDb::kFileFiler);
          write(read, dwgAgain);
          write(read, dxfAgain);
          HostDwgItemFiler dwgExpected(AcDb::kFileFiler, m_db);
          HostDxfItemFiler dxfExpected(AcDb::kFileFiler);
          AcDbObject* open = nullptr;
          ASSERT_EQ(acdbOpenObject(open, read->objectId(), AcDb::kForRead), Acad::eOk);
          read->dwgOutFieldsRc(&dwgExpected);
          read->dxfOutFieldsRc(&dxfExpected, "TRV_CRcSoBView");
          open->close();
          writeItems(dwgExpected, sobItems(807));
          writeItems(dxfExpected, sobItems(807));
          expectSameItems(dwgAgain, dwgExpected);
          dxfAgain.rewind();
          expectSameItems(dxfAgain, dxfExpected);
        }
      }
    }
  }
  EXPECT_LE(boxes(), 1u);  // at most the older-version notice
}

TEST_F(SoBRecord, ANewerRecordIsLeftToTheProxy) {
  for (const bool dxf : {false, true}) {
    const Stored stored = readStored(dxf, 808, AcDbObjectId(), sobItems(807));
    EXPECT_EQ(stored.status, Acad::eMakeMeProxy);
    EXPECT_EQ(stored.view->getNrOfArrows(), 0);
  }
}

// A drawing holding a view of a newer version: read, it stays a proxy, and saved again, its
// record is the one read.
TEST_F(SoBRecord, ANewerRecordInADrawingStaysAProxyAndComesBackUnchanged) {
  layingitems::expectNewerRecordStaysAProxy(m_db, "TRV_CRcSoBView", "TRV_B_CADSRC_SETOFBARS_VIEW",
                                            TRV_CViewObject::kOrig_SoB);
}

// Damage stops the reader at that item with one box: what follows keeps its value, and the
// improperly-read status (DXF: bad sequence) is answered.
TEST_F(SoBRecord, DamagedRecordsStopWithOneBoxAndReadNothingPastTheDamage) {
  struct Case {
    const char* what;
    std::size_t at;  // the damaged item of the stored list
    Item item;
  };
  const std::vector<Item> good = sobItems(807);
  const Case cases[] = {
      {"negative arrow count", 0, {90, I32(-1)}},
      {"huge arrow count", 0, {90, I32(100000)}},
      {"negative cut-mark count", 2, {90, I32(-2)}},
      {"huge cut-mark count", 2, {90, I32(2000000000)}},
      {"a text for an arrow", 1, {1, std::string("x")}},
      {"a real for a cut-mark count", 6, {40, 1.5}},
      {"a text for the shown length", 9, {1, std::string("x")}},
      {"negative viewport count", 20, {90, I32(-3)}},
      {"huge lap-text count", 23, {90, I32(100000)}},
      {"a wide value for the connection", 28, {70, I32(70000)}},
  };
  for (const Case& c : cases) {
    for (const bool dxf : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (dxf ? " DXF" : " DWG"));
      if (!dxf && c.item.code == 70) continue;  // DWG has no 16-bit check to make
      host::MessageBoxes::reset();
      host::MessageBoxes::setFixedAnswer(IDIGNORE);
      std::vector<Item> items = good;
      items[c.at] = c.item;
      const Stored stored = readStored(dxf, 807, AcDbObjectId(), items);
      EXPECT_EQ(stored.status, dxf ? Acad::eBadDxfSequence : Acad::eDwgObjectImproperlyRead);
      EXPECT_EQ(boxes(), 1u);
      EXPECT_FALSE(stored.whole);
      const TRV_CRcSoBView* read = stored.view;
      EXPECT_EQ(read->getLL2LLOffset(), 0);  // never reached
      if (c.at < 23) {
        EXPECT_EQ(read->getLength(), 0.0);
      }
    }
  }
}

// A DWG filer that cannot go back in its stream, so cannot say what kind of item comes next.
class ForwardOnlyDwgFiler : public HostDwgItemFiler {
 public:
  using HostDwgItemFiler::HostDwgItemFiler;
  Adesk::Int64 tell() const override { return -1; }
};

// A pointer view whose own polyline carries the extra pointer: a DXF record says so by its
// items, and so does the host's typed DWG stream, so the laying line may come later or not at
// all; a DWG filer that cannot tell needs the laying line, and refuses to read on without it
// only when its polyline could carry the pointer.
TEST_F(SoBRecord, TheExtraCutMarkListNeedsNoLayingLineWhereTheStreamTells) {
  enum class Format { kDxf, kDwg, kForwardOnlyDwg };
  struct Case {
    Format format;
    bool pointerPolyline;  // the own polyline leaves the insertion point
    Acad::ErrorStatus status;
    std::size_t lists;
  };
  const Case cases[] = {{Format::kDxf, true, Acad::eOk, 3},
                        {Format::kDxf, false, Acad::eOk, 3},
                        {Format::kDwg, false, Acad::eOk, 2},
                        {Format::kDwg, true, Acad::eOk, 3},
                        {Format::kForwardOnlyDwg, false, Acad::eOk, 2},
                        {Format::kForwardOnlyDwg, true, Acad::eDwgObjectImproperlyRead, 2}};
  // An id of the drawing whose object is not there (yet).
  AcDbObjectId later;
  ASSERT_EQ(m_db->getAcDbObjectId(later, true, AcDbHandle(0x7777)), Acad::eOk);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.format) << " " << c.pointerPolyline);
    const bool dxf = c.format == Format::kDxf;
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    // The items of a pointer view of two arrows with three lists, and its polyline.
    auto* source = new TRV_CRcSoBView();
    source->setPointAt(0, AcGePoint2d(1, 0));
    source->setPointAt(1, c.pointerPolyline ? AcGePoint2d(5, 0) : AcGePoint2d(1, 0));
    source->setParentIdDBX(later);
    append(source);
    auto run = [&](auto& filer) {
      AcDbObject* open = nullptr;
      ASSERT_EQ(acdbOpenObject(open, source->objectId(), AcDb::kForRead), Acad::eOk);
      if constexpr (std::is_same_v<std::decay_t<decltype(filer)>, HostDxfItemFiler>)
        source->dxfOutFieldsRc(&filer, "TRV_CRcSoBView");
      else
        source->dwgOutFieldsRc(&filer);
      open->close();
      // What the writer filed: the extra list with the pointer polyline.
      writeItems(filer, sobItems(807, 2, c.pointerPolyline || dxf ? 3 : 2));
      TRV_CRcSoBView* read = nullptr;
      EXPECT_EQ(readInto(filer, read), c.status);
      EXPECT_EQ(read->getCutMarks().size(), c.lists);
      EXPECT_EQ(boxes(), c.status == Acad::eOk ? 0u : 1u);
      EXPECT_EQ(read->getLL2LLOffset(), c.status == Acad::eOk ? 9 : 0);
      if (c.status == Acad::eOk && c.lists == 3) {
        EXPECT_EQ(read->getCutMarks()[2][0].m_PtCut, AcGePoint3d(2, 1, 0));
      }
    };
    if (dxf) {
      HostDxfItemFiler filer(AcDb::kFileFiler);
      run(filer);
    } else if (c.format == Format::kDwg) {
      HostDwgItemFiler filer(AcDb::kFileFiler, m_db);
      run(filer);
    } else {
      ForwardOnlyDwgFiler filer(AcDb::kFileFiler, m_db);
      run(filer);
    }
  }
}

// A drawing in which the laying line comes after its pointer view: the view's cut-mark lists
// read right through a DXF file and through a native one, whose item stream tells the extra
// list as DXF's items do.
TEST_F(SoBRecord, ThePointerViewReadsRightWhenItsLayingLineComesLaterInEitherFormat) {
  const TRV_CRcSoBView* view = viewBeforeItsLayingLine();
  for (const bool native : {false, true}) {
    SCOPED_TRACE(native ? "native" : "DXF");
    std::string text, error;
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> read;
    if (native) {
      ASSERT_TRUE(writeNativeBuffer(*m_db, text, error)) << error;
      read = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), report);
    } else {
      ASSERT_TRUE(writeDxfText(*m_db, text, error)) << error;
      read = readDxfText(text, report);
    }
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(report.ok()) << report.text();
    AcDbObjectId at;
    ASSERT_EQ(read->getAcDbObjectId(at, false, view->objectId().handle()), Acad::eOk);
    TRV_CRcSoBView* back = nullptr;
    ASSERT_EQ(acdbOpenObject(back, at, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(back->getNrOfArrows(), 2);
    ASSERT_EQ(back->getCutMarks().size(), 3u);
    ASSERT_EQ(back->getCutMarks()[2].size(), 1u);
    EXPECT_EQ(back->getCutMarks()[2][0].m_PtCut, AcGePoint3d(2, 3, 4));
    EXPECT_EQ(back->getLL2LLOffset(), 7);
    back->close();
  }
  EXPECT_EQ(boxes(), 0u);
}

// The view's own check leaves its invariants to the companion: it turns the module's checks
// off, and names only a view of another class.
TEST_F(SoBRecord, CheckTurnsTheModulesChecksOff) {
  const int before = DebugCheckActive;
  DebugCheckActive = 1;
  TRV_CRcSoBView view;
  view.check();
  EXPECT_EQ(DebugCheckActive, 0);
  EXPECT_EQ(boxes(), 0u);
  DebugCheckActive = before;
}

// The number of bars: spacing (0 takes the view's), length (unset takes the view's), the
// rounding limit 0.1 of a small remainder from three bars on, and spacings too small to lay
// by without a count beyond the child list's bound.
TEST_F(SoBRecord, CalcNrOfBarsCountsTheSpacingsOfTheLength) {
  struct Case {
    const char* what;
    double d, length, maxDist;
    int bars;
  };
  const Case cases[] = {
      {"the view's spacing", 0.0, 100.0, 20.0, 6},
      {"a spacing within the tolerance of 0 is the view's", 0.001, 100.0, 20.0, 6},
      {"a given spacing in hundredths", 2000.0, 100.0, 1.0, 6},
      {"an even division", 2500.0, 100.0, 1.0, 5},
      {"the view's length", 2000.0, -DBL_MAX, 1.0, 6},
      {"a remainder below the limit adds no bar", 2000.0, 101.0, 1.0, 6},
      {"a remainder above the limit adds one", 2000.0, 104.0, 1.0, 7},
      {"below three bars a small remainder counts", 100.0, 0.05, 1.0, 2},
      {"no spacing at all: one bar", 0.0, 100.0, 0.0, 1},
      {"a spacing below GL_EPS: one bar", 0.0, 100.0, 1e-11, 1},
      {"a tiny spacing stops at the bound", 0.0, 100.0, 1e-9, 100000},
      {"a huge length stops at the bound", 100.0, 1e300, 1.0, 100000},
      {"an endless length: one bar", 100.0, HUGE_VAL, 1.0, 1},
      {"a negative length: one bar", 2000.0, -50.0, 1.0, 1},
      {"a negative spacing: one bar", -2000.0, 100.0, 1.0, 1},
  };
  TRV_CRcParam::instanceNc()->setRndLimit(0.1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CRcSoBView view(TRV_CViewObject::kOrig_SoB, AcGePoint3d(), 0.0, 0.0, nullptr, 0, 0, 1, 1, nullptr,
                        TRV_CNBEnums::kNoBlock, 100.0, c.maxDist, 0.0);
    EXPECT_EQ(view.calcNrOfBars(c.d, c.length), c.bars);
  }
  // A laying of single bars counts its children.
  TRV_CRcSoBView single(TRV_CViewObject::kOrig_SoB, AcGePoint3d(), 0.0, 0.0, nullptr, 0, 0, 1, 1, nullptr,
                        TRV_CNBEnums::kNoBlock, 100.0, 20.0, 0.0);
  auto* line = new TRV_CRcSLView();
  int on = 1;
  line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &on, nullptr, nullptr,
                     nullptr);
  single.setParentIdDBX(append(line));
  single.getChildIdsNc().append(AcDbObjectId());
  EXPECT_EQ(single.calcNrOfBars(0.0), 1);
}

// Which of nine bars show for the numbers shown at the start, middle and end.
TEST_F(SoBRecord, DrawBarNrShowsTheStartMiddleAndEndBars) {
  struct Case {
    I32 first, mid, last;
    std::vector<int> shown;
  };
  const Case cases[] = {{2, 1, 2, {0, 1, 4, 7, 8}},
                        {0, 0, 0, {}},
                        {-1, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                        {0, 0, -1, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                        {1, 2, 0, {0, 3, 4}},
                        {0, 3, 0, {3, 4, 5}}};
  const AcDbObjectId parent = laying(TRV_CRcEnums::kLT_BV3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.mid << " " << c.last);
    std::vector<Item> items = sobItems(807, 0, 0);
    items[3] = {90, c.first};
    items[4] = {90, c.mid};
    items[5] = {90, c.last};
    const Stored stored = readStored(false, 807, parent, items, 9);
    ASSERT_EQ(stored.status, Acad::eOk);
    std::vector<int> shown;
    for (int i = 0; i < 9; ++i)
      if (stored.view->drawBarNr(i) != 0) shown.push_back(i);
    EXPECT_EQ(shown, c.shown);
    // Beyond the bars: shown, unless nothing is.
    EXPECT_EQ(stored.view->drawBarNr(9), c.shown.empty() ? 0 : 1);
  }
}

// The label block of an arrow laying sits at its connection; with two set-of-bars views in the
// laying, at the middle of the view.
TEST_F(SoBRecord, TheLabelBlockSitsAtItsConnection) {
  const AcDbObjectId parent = laying(TRV_CRcEnums::kLT_BV1);
  auto* view = new TRV_CRcSoBView(TRV_CViewObject::kOrig_SoB, AcGePoint3d(1, 2, 0), 0.0, 0.0, nullptr, 0, 0, 1, 1,
                                  nullptr, TRV_CNBEnums::kNoBlock, 4.0, 0.2, 0.0);
  view->setParentIdDBX(parent);
  view->setTBConnection(TRV_CRcEnums::kFront);
  EXPECT_EQ(view->getPt4TextBlock(), AcGePoint3d(1, 2, 0));
  view->setTBConnection(TRV_CRcEnums::kEnd);
  EXPECT_TRUE(view->getPt4TextBlock().isEqualTo(AcGePoint3d(5, 2, 0)));
  view->setTBConnection(TRV_CRcEnums::kMid);
  EXPECT_TRUE(view->getPt4TextBlock().isEqualTo(AcGePoint3d(3, 2, 0)));
  view->setTBConnection(TRV_CRcEnums::kEnd);
  {
    TRV_CRcSLView* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, parent, AcDb::kForWrite), Acad::eOk);
    line->getChildIdsNc().append(AcDbObjectId());
    line->getChildIdsNc().append(AcDbObjectId());
    line->close();
  }
  EXPECT_TRUE(view->getPt4TextBlock().isEqualTo(AcGePoint3d(3, 2, 0)));
  EXPECT_EQ(view->getAngle4Object(), 0.0);
  delete view;
}

// Without the companion: the host's class id, and a listing without style line; the part
// lengths only when the laying line has several set-of-bars views.
TEST_F(SoBRecord, ListsTheLayingWithoutStyleAndAnswersTheHostsClassId) {
  TRV_CRcSoBView* view = pointerView(TRV_CViewObject::kOrig_SoB, TRV_CRcEnums::kLT_BV1);
  CLSID own{}, host{};
  EXPECT_EQ(view->getClassID(&own), Acad::eOk);
  view->AcDbEntity::getClassID(&host);
  EXPECT_EQ(std::memcmp(&own, &host, sizeof own), 0);
  for (const int sets : {1, 2}) {
    SCOPED_TRACE(sets);
    {
      TRV_CRcSLView* line = nullptr;
      ASSERT_EQ(acdbOpenObject(line, view->getParentId(), AcDb::kForWrite), Acad::eOk);
      line->getChildIdsNc().append(AcDbObjectId());
      line->close();
    }
    host::CommandLineCapture commandLine;
    AcDbEntity* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, view->objectId(), AcDb::kForRead), Acad::eOk);
    opened->list();
    opened->close();
    const std::string text = commandLine.text();
    for (const char* expected : {"\nSteelbar laying\n", "Position : ", "Insertion point : X: 0.000000", "Layer : 0\n"})
      EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
    EXPECT_EQ(text.find("Steelbar style"), std::string::npos) << text;
    EXPECT_EQ(text.find("2 Part lengths") != std::string::npos, sets == 2) << text;
  }
  EXPECT_EQ(boxes(), 0u);
}

// The step between bars over the view's length, arrows removed one or all with their lists,
// and the spiral's label arrows given once.
TEST_F(SoBRecord, StepsArrowsAndTheSpiralsLabelArrows) {
  TRV_CRcSoBView view(TRV_CViewObject::kOrig_SoB, AcGePoint3d(), M_PI / 2, 0.0, nullptr, 0, 0, 1, 1, nullptr,
                      TRV_CNBEnums::kNoBlock, 100.0, 20.0, 0.0);
  int n = 0;
  EXPECT_TRUE(view.getVecBV2(n).isEqualTo(AcGeVector3d(0, 20, 0)));
  EXPECT_EQ(n, 6);
  TRV_CRcSoBView empty;
  EXPECT_TRUE(empty.getVecBV2(n).isEqualTo(AcGeVector3d(0, 0, 0)));  // one bar, no step
  EXPECT_EQ(n, 1);

  for (int i = 0; i < 3; ++i) view.addArrow(AcGeVector3d(0, i + 1.0, 0), -1);
  view.deleteArrow(1);
  ASSERT_EQ(view.getNrOfArrows(), 2);
  EXPECT_EQ(view.getCutMarks().size(), 2u);
  EXPECT_TRUE(view.getVecArrowNr(1).isEqualTo(AcGeVector3d(0, 3, 0)));
  view.deleteArrow(-1);
  EXPECT_EQ(view.getNrOfArrows(), 0);
  EXPECT_TRUE(view.getCutMarks().empty());

  TRV_CRcSoBView spiral(TRV_CViewObject::kSpiral, AcGePoint3d(), 0.0, 0.0, nullptr, 0, 0, 1, 1, nullptr,
                        TRV_CNBEnums::kNoBlock, 0.0, 0.0, 0.0);
  spiral.setNmCorrect(2.0);
  spiral.calcInsertVecSpiral({});
  ASSERT_EQ(spiral.getNrOfArrows(), 2);
  EXPECT_TRUE(spiral.getVecArrowNr(1).isEqualTo(AcGeVector3d(0.4, 0, 0)));
  EXPECT_EQ(spiral.getBV2LapText().size(), 4u);
  spiral.addArrow(AcGeVector3d(1, 0, 0), 0);
  spiral.calcInsertVecSpiral({});  // it has arrows: unchanged
  EXPECT_TRUE(spiral.getVecArrowNr(0).isEqualTo(AcGeVector3d(2, 0, 0)));  // the correction applied
}

// The view answers with its laying line's style and create version and hands changes to it;
// without laying line it answers the defaults.
TEST_F(SoBRecord, StyleAndCreateVersionAreTheLayingLines) {
  TRV_CRcSoBView* view = pointerView(TRV_CViewObject::kOrig_SoB, TRV_CRcEnums::kLT_BV1);
  const AcDbObjectId style = append(new AcDbViewport());
  view->setRcStyleId(style);
  EXPECT_EQ(view->getRcStyleId(), style);
  const TRV_CRcSLView* line = view->getRcSLView();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->getRcStyleId(), style);
  EXPECT_EQ(view->getCreateVersion(), line->getCreateVersion());
  EXPECT_EQ(view->getBarMarkNc(), nullptr);  // a laying without bar mark
  TRV_CRcSoBView alone;
  EXPECT_TRUE(alone.getRcStyleId().isNull());
  EXPECT_EQ(alone.getCreateVersion(), 807);
}

}  // namespace
