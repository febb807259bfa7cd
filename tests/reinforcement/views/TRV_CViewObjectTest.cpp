// The view-object base through a small fixture view and the bar-mark view: its record part
// in both formats with per-viewport data, the version gates of older records, copy and
// deep-clone filers, damaged records, construction and placement, the consistency check,
// the LIST lines and the per-drawing state.
#include "TRV_CViewObject.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbViewport.h"
#include "../barmarks/BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "DxfFile.h"
#include "NativeFile.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"
#include "SymbolTableRecords.h"
#include "TRV_COStream.h"
#include "TRV_CRcBMView.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"

using namespace recorditems;

namespace {

// The marker is written between the polyline part and the view part of a DXF record. Writer and
// reader have to use the same text, so both take it from here.
constexpr const char* kSubclass = "TRV_CViewFixture";
const AcGePoint3d kInsert(1.0, 2.0, 0.0);

// A view whose record is the base part alone.
class ViewFixture : public TRV_CViewObject {
 public:
  using TRV_CViewObject::TRV_CViewObject;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    // The guard is given the status that stands for a failed DWG read. The version the base part
    // finds is stored in m_Version, where the tests look it up afterwards.
    return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead,
                            [&] { return dwgInFieldsVO(filer, m_Version); });
  }
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    return trvGuardedRecord(this, kTrvReadOpen, [&] { return dwgOutFieldsVO(filer); });
  }
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override {
    return trvGuardedRecord(this, kTrvWriteOpen, [&] { return dxfInFieldsVO(filer, kSubclass, m_Version); });
  }
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override {
    return trvGuardedRecord(this, kTrvReadOpen, [&] { return dxfOutFieldsVO(filer, kSubclass); });
  }
  void setNeeded(const AcDbObjectId& viewport, int line, const AcGeVector3d& offset) {
    // Asking for a viewport without an entry creates one as a copy of the null viewport's. The
    // order of calls therefore matters: what was set for the null viewport before shows up in the
    // new entry as well.
    TRV_CTextBlockVecs& vecs = m_TextBlockVecs.getDataIdNc(viewport);
    vecs.setNeeded(line, 1);
    vecs.setVector(line, offset);
  }
  // The angles are stored without being reduced to one turn, unlike the angle passed to initGeoVO,
  // so a test can give the view values that its check must report.
  void setAngles(double angle, double anglePoly) {
    m_Angle = angle;
    m_AnglePoly = anglePoly;
  }
  // It stays 0 until a record has been read.
  long m_Version = 0;
};

// The fixture view as a registered entity, so that drawing files hold it.
class DrawnView : public ViewFixture {
 public:
  HOST_RX_DECLARE_MEMBERS(DrawnView);
  using ViewFixture::ViewFixture;
};

// The standard vector can be compared and printed by the test framework, so id lists are compared
// in this form, order and null ids included.
std::vector<AcDbObjectId> asVector(const AcDbObjectIdArray& array) {
  return std::vector<AcDbObjectId>(array.asArrayPtr(), array.asArrayPtr() + array.length());
}

AcDbObjectIdArray ids(std::initializer_list<AcDbObjectId> list) {
  AcDbObjectIdArray result;
  for (const AcDbObjectId& id : list) result.append(id);
  return result;
}

// The items of one text-block record as the owner's version lays it out.
std::vector<Item> vecsItems(int version, const AcGeVector3d& firstLine) {
  std::vector<Item> items;
  const int lines = version >= 400 ? 6 : 5;
  for (int i = 0; i < lines; ++i) {
    const bool needed = i == 0;
    items.push_back({90, Bool32{needed ? 1 : 0}});
    // DWG records before 602 hold a vector only for a needed line; DXF records for all.
    const Form form = needed || version > 601 ? kBoth : kDxfOnly;
    items.push_back({210, needed ? firstLine : AcGeVector3d(), form});
  }
  if (version > 799) items.push_back({210, AcGeVector3d(0, 0, 1)});
  return items;
}

class ViewObject : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    // The base class must be set up first, because the entities appended below go into its
    // database.
    BarMarkValueFixture::SetUp();
    TRV_CRcBMView::rxInit();
    // The class hierarchy is rebuilt after the view class has been registered and before a view is
    // made or read.
    acrxBuildClassHierarchy();
    // Some notices are given just once until they are rearmed. Without this call the number of
    // boxes in a test would depend on the tests that ran before it.
    trvRearmReports();
    // The lines merely supply valid ids of existing objects. In the records below the first serves
    // as an addition, the third as the bar mark and the fourth as the style of the oldest layout.
    for (AcDbObjectId& id : m_Ids) id = testsupport::appendEntityId(m_db->modelSpaceId(), new AcDbLine());
    m_Viewport = testsupport::appendEntityId(m_db->paperSpaceId(), new AcDbViewport());
  }
  void TearDown() override {
    // A test that ends early with the check switched off would otherwise leave it off for the
    // tests after it.
    DebugCheckActive = 1;
    BarMarkValueFixture::TearDown();
  }

  // The polyline part of a view with two vertices, the second at (x, 0).
  template <typename Filer>
  static void writePolyline(Filer& filer, double x) {
    AcDbPolyline plain;
    plain.addVertexAt(0, AcGePoint2d(kInsert.x, kInsert.y));
    plain.addVertexAt(1, AcGePoint2d(x, 0.0));
    // The DXF form needs the subclass marker after the polyline part to show where the view's own
    // groups begin; the DWG form is purely sequential and has none.
    if constexpr (std::is_same_v<Filer, HostDxfItemFiler>) {
      plain.dxfOutFields(&filer);
      filer.writeString(AcDb::kDxfSubclass, kSubclass);
    } else {
      plain.dwgOutFields(&filer);
    }
  }

  // A record of the base part in the layout of `version`: two addition ids (the second
  // null), the text-block record under the viewport (the null viewport before 800), and
  // the ids of the oldest layout.
  template <typename Filer>
  void writeRecord(Filer& filer, int version, double secondX = 5.0) {
    constexpr bool dxf = std::is_same_v<Filer, HostDxfItemFiler>;
    writePolyline(filer, secondX);
    const AcGeVector3d offset(0.5, 0.25, 0.0);
    std::vector<Item> head = {{90, I32(version)}};
    writeItems(filer, head);
    if constexpr (dxf) {
      filer.writePoint3d(trvDxfCode(10), kInsert);
    } else {
      filer.writePoint3d(kInsert);
    }
    std::vector<Item> items = {{50, 0.5}, {50, 0.25}};
    // Before version 200 the DWG record held the bar mark's id between the angles and the view
    // type, and the style's id after the text-block record. Both are left out of the DXF form.
    if (version < 200) items.push_back({0, Id{m_Ids[2]}, kDwgOnly});
    items.insert(items.end(), {{90, I32(TRV_CViewObject::kOrig_BM)}, {40, 1.5}});
    // From 800 on the text-block records are counted and each is preceded by its viewport's id.
    // Older layouts have a single record without count or id, which the reader files under the
    // null viewport.
    if (version > 799) items.insert(items.end(), {{90, I32(1)}, {330, Id{m_Viewport}}});
    const std::vector<Item> vecs = vecsItems(version, offset);
    items.insert(items.end(), vecs.begin(), vecs.end());
    writeItems(filer, items);
    if constexpr (!dxf) {
      if (version < 200) filer.writeHardPointerId(AcDbHardPointerId(m_Ids[3]));
    }
    items = {{90, I32(2)}, {330, Id{m_Ids[0]}}, {330, Id{AcDbObjectId()}}};
    // The DWG form has the kind of block as a 32-bit integer and only from 800 on. The DXF form
    // written here carries it as a 16-bit group in every version, although readers of older
    // versions are expected not to apply it.
    if (version > 799) items.push_back({0, I32(TRV_CNBEnums::kStdBlock), kDwgOnly});
    items.push_back({70, I16(TRV_CNBEnums::kStdBlock), kDxfOnly});
    items.insert(items.end(), {{310, Chunk{std::string(1, '\0')}}, {90, I32(48664173)}});
    writeItems(filer, items);
  }

  AcDbObjectId m_Ids[4];
  AcDbObjectId m_Viewport;
};

HOST_RX_DEFINE_MEMBERS(DrawnView);
HOST_RX_DEFINE_RXINIT(DrawnView, AcDbPolyline, 25, 76, 0, "TRV_TEST_VIEW_FIXTURE", "VEDEDERI_ROD");

// ---- record ----

TEST_F(ViewObject, RecordPartWritesItsTableAndBothFormatsReadBackWithPerViewportData) {
  const AcDbObjectId null;
  ViewFixture view(nullptr, TRV_CViewObject::kOrig_SoB, kInsert, 0.5, 0.25, TRV_CNBEnums::kStdBlock);
  view.setNmCorrect(1.5);
  view.setNeeded(null, 0, AcGeVector3d(1, 0, 0));
  view.setNeeded(m_Viewport, 2, AcGeVector3d(0, 2, 0));
  view.getAdditionIdsNc() = ids({m_Ids[0], null, m_Ids[1]});

  HostDxfItemFiler dxf;
  // DXF has to be written first. Writing DWG removes null ids from the view's own list, so in the
  // other order the DXF record would lose the null id as well.
  ASSERT_EQ(view.dxfOutFields(&dxf), Acad::eOk);
  EXPECT_EQ(view.getNrOfAdds(), 3);  // DXF keeps null ids
  HostDwgItemFiler dwg;
  ASSERT_EQ(view.dwgOutFields(&dwg), Acad::eOk);
  // Writing the DWG record changed the view although dwgOutFields is const: of the three ids the
  // null one is gone.
  EXPECT_EQ(asVector(view.getAdditionIds()), (std::vector<AcDbObjectId>{m_Ids[0], m_Ids[1]}));

  HostDwgItemFiler expectedDwg;
  AcDbPolyline plain;
  plain.addVertexAt(0, AcGePoint2d(kInsert.x, kInsert.y));
  plain.addVertexAt(1, AcGePoint2d(kInsert.x, kInsert.y));
  plain.dwgOutFields(&expectedDwg);
  expectedDwg.writeInt32(807);
  expectedDwg.writePoint3d(kInsert);
  // After the two angles come the view type, the scale correction and the number of viewport
  // entries, 2, then the null viewport's id with its text-block record.
  std::vector<Item> tail = {{0, 0.5}, {0, 0.25}, {0, I32(6)}, {0, 1.5}, {0, I32(2)}, {0, Id{null}}};
  for (int i = 0; i < 6; ++i) tail.insert(tail.end(), {{0, Bool32{i == 0}}, {0, AcGeVector3d(i == 0, 0, 0)}});
  tail.insert(tail.end(), {{0, AcGeVector3d(0, 0, 1)}, {0, Id{m_Viewport}}});
  // The viewport's entry started as a copy of the null viewport's.
  for (int i = 0; i < 6; ++i)
    tail.insert(tail.end(), {{0, Bool32{i == 0 || i == 2}}, {0, AcGeVector3d(i == 0, i == 2 ? 2 : 0, 0)}});
  tail.insert(tail.end(), {{0, AcGeVector3d(0, 0, 1)}, {0, I32(2)}, {0, Id{m_Ids[0]}}, {0, Id{m_Ids[1]}},
                           {0, I32(1)}, {0, Chunk{std::string(1, '\0')}}, {0, I32(48664173)}});
  writeItems(expectedDwg, tail);
  expectSameItems(dwg, expectedDwg);

  ViewFixture fromDwg, fromDxf;
  EXPECT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  EXPECT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  EXPECT_TRUE(dwg.atEnd());
  for (const ViewFixture* read : {&fromDwg, &fromDxf}) {
    EXPECT_EQ(read->m_Version, 807);
    EXPECT_EQ(read->getPtInsert(), kInsert);
    EXPECT_EQ(read->getAngle(), 0.5);
    EXPECT_EQ(read->getAnglePoly(), 0.25);
    EXPECT_EQ(read->getViewType(), TRV_CViewObject::kOrig_SoB);
    EXPECT_EQ(read->getNmCorrect(), 1.5);
    EXPECT_EQ(read->kindOfBlock(), TRV_CNBEnums::kStdBlock);
    EXPECT_EQ(read->numVerts(), 2u);
    EXPECT_EQ(read->getTextBlockVecsMap().size(), 2);
    EXPECT_EQ(read->getTextBlockVecsMap().entries().at(null).getVector(0), AcGeVector3d(1, 0, 0));
    EXPECT_EQ(read->getTextBlockVecsMap().entries().at(m_Viewport).getNeeded(2), 1);
    EXPECT_EQ(read->getTextBlockVecsMap().entries().at(m_Viewport).getVector(2), AcGeVector3d(0, 2, 0));
  }
  // The two readers differ on purpose of the record they got: two ids from DWG, three from DXF
  // with the null one still in the middle.
  EXPECT_EQ(asVector(fromDwg.getAdditionIds()), (std::vector<AcDbObjectId>{m_Ids[0], m_Ids[1]}));
  EXPECT_EQ(asVector(fromDxf.getAdditionIds()), (std::vector<AcDbObjectId>{m_Ids[0], null, m_Ids[1]}));
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(ViewObject, ViewPartSurvivesDxfAndNativeDrawingFiles) {
  // The fixture class is registered here because a drawing file names the class of an entity, and
  // the reader can create the view only if that class is known.
  DrawnView::rxInit();
  acrxBuildClassHierarchy();
  auto* view = new DrawnView(nullptr, TRV_CViewObject::kOrig_SL, kInsert, 0.5, 0.25, TRV_CNBEnums::kStdBlock);
  view->setNmCorrect(1.25);
  view->setNeeded(AcDbObjectId::kNull, 0, AcGeVector3d(1, 0, 0));
  view->setNeeded(m_Viewport, 3, AcGeVector3d(0, 0.5, 0));
  view->getAdditionIdsNc() = ids({m_Ids[0]});
  // An object id belongs to one database. The handle is written to the file, so it is the means of
  // finding the same view again in the databases read back.
  const AcDbHandle handle = testsupport::appendEntityId(m_db->modelSpaceId(), view).handle();

  std::string text, error;
  ASSERT_TRUE(writeDxfText(*m_db, text, error)) << error;
  std::string bytes;
  ASSERT_TRUE(writeNativeBuffer(*m_db, bytes, error)) << error;
  HostReadReport dxfReport, nativeReport;
  const std::unique_ptr<AcDbDatabase> fromDxf = readDxfText(text, dxfReport);
  const std::unique_ptr<AcDbDatabase> fromNative =
      readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), nativeReport);
  for (AcDbDatabase* db : {fromDxf.get(), fromNative.get()}) {
    ASSERT_NE(db, nullptr);
    SCOPED_TRACE(db == fromDxf.get() ? "DXF" : "native");
    AcDbObjectId id;
    ASSERT_EQ(db->getAcDbObjectId(id, false, handle), Acad::eOk);
    DrawnView* read = nullptr;
    ASSERT_EQ(acdbOpenObject(read, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(read->getPtInsert(), kInsert);
    EXPECT_EQ(read->getAngle(), 0.5);
    EXPECT_EQ(read->getAnglePoly(), 0.25);
    EXPECT_EQ(read->getViewType(), TRV_CViewObject::kOrig_SL);
    EXPECT_EQ(read->getNmCorrect(), 1.25);
    EXPECT_EQ(read->kindOfBlock(), TRV_CNBEnums::kStdBlock);
    const auto& entries = read->getTextBlockVecsMap().entries();
    ASSERT_EQ(entries.size(), 2u);
    // The entries are ordered with the null viewport first, so the first entry is the general one
    // and the second belongs to m_Viewport.
    EXPECT_TRUE(entries.begin()->first.isNull());
    EXPECT_EQ(entries.begin()->second.getVector(0), AcGeVector3d(1, 0, 0));
    // The viewport is compared by handle, since its id in the newly read database differs from the
    // one in the source drawing.
    EXPECT_EQ(std::next(entries.begin())->first.handle(), m_Viewport.handle());
    EXPECT_EQ(std::next(entries.begin())->second.getVector(3), AcGeVector3d(0, 0.5, 0));
    ASSERT_EQ(read->getNrOfAdds(), 1);
    EXPECT_EQ(read->getAdditionIds()[0].handle(), m_Ids[0].handle());
    read->close();
  }
}

TEST_F(ViewObject, DxfRecordKeepsNullAdditionIdsAndTheKindAsA16BitGroup) {
  ViewFixture view(nullptr, TRV_CViewObject::kOrig_BM, kInsert, 0.0, 0.0, TRV_CNBEnums::kStdBlock);
  view.getAdditionIdsNc() = ids({AcDbObjectId(), m_Ids[0]});
  HostDxfItemFiler dxf;
  ASSERT_EQ(view.dxfOutFields(&dxf), Acad::eOk);
  ViewFixture fromDxf;
  EXPECT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  EXPECT_EQ(asVector(fromDxf.getAdditionIds()), (std::vector<AcDbObjectId>{AcDbObjectId(), m_Ids[0]}));
  bool kindSeen = false;
  // The value of kStdBlock is 1. The search runs over the whole record, so it asks for the group
  // and its value but not for its position.
  for (const HostDxfItem& item : dxf.items()) kindSeen |= item.code == 70 && item.integer == 1;
  EXPECT_TRUE(kindSeen);
}

TEST_F(ViewObject, VersionGatesOfBothReaders) {
  struct Case {
    int version;
    Acad::ErrorStatus dwg, dxf;
  };
  const AcDbObjectId null;
  // The cases stand on both sides of each change in layout: 399 before the sixth line, 601 before
  // the additional vectors, 699/700 for the coordinates and 799/800 for viewport ids and kind of
  // block. The oldest layout, 150, can be read from DWG but not from DXF, and 808 is newer than
  // the current 807 and is refused by both.
  for (const Case& c : {Case{150, Acad::eOk, Acad::eMakeMeProxy}, Case{200, Acad::eOk, Acad::eOk},
                        Case{399, Acad::eOk, Acad::eOk}, Case{601, Acad::eOk, Acad::eOk},
                        Case{699, Acad::eOk, Acad::eOk}, Case{700, Acad::eOk, Acad::eOk},
                        Case{799, Acad::eOk, Acad::eOk}, Case{800, Acad::eOk, Acad::eOk},
                        Case{806, Acad::eOk, Acad::eOk}, Case{807, Acad::eOk, Acad::eOk},
                        Case{808, Acad::eMakeMeProxy, Acad::eMakeMeProxy}}) {
    SCOPED_TRACE(c.version);
    HostDwgItemFiler dwg;
    // 1e39 lies beyond the largest single-precision number, about 3.4e38, but is well within
    // double precision.
    writeRecord(dwg, c.version, 1e39);
    HostDxfItemFiler dxf;
    writeRecord(dxf, c.version, 1e39);
    dxf.rewind();
    // The bar-mark view is used instead of the fixture view because it has the bar mark and style
    // ids that the oldest layout fills.
    TRV_CRcBMView fromDwg, fromDxf;
    long dwgVersion = 0, dxfVersion = 0;
    EXPECT_EQ(fromDwg.dwgInFieldsVO(&dwg, dwgVersion), c.dwg);
    EXPECT_EQ(fromDxf.dxfInFieldsVO(&dxf, kSubclass, dxfVersion), c.dxf);
    for (int f = 0; f < 2; ++f) {
      const bool fromDwgFiler = f == 0;
      if ((fromDwgFiler ? c.dwg : c.dxf) != Acad::eOk) continue;
      SCOPED_TRACE(fromDwgFiler ? "DWG" : "DXF");
      const TRV_CRcBMView& read = fromDwgFiler ? fromDwg : fromDxf;
      EXPECT_EQ(fromDwgFiler ? dwgVersion : dxfVersion, c.version);
      // The kind of block is read from 800 on; older records leave the constructed kind.
      EXPECT_EQ(read.kindOfBlock(), c.version > 799 ? TRV_CNBEnums::kStdBlock : TRV_CNBEnums::kNoBlock);
      const AcDbObjectId key = c.version > 799 ? m_Viewport : null;
      ASSERT_EQ(read.getTextBlockVecsMap().size(), 1);
      EXPECT_EQ(read.getTextBlockVecsMap().entries().count(key), 1u);
      EXPECT_EQ(read.getTextBlockVecsMap().entries().begin()->second.getVector(0), AcGeVector3d(0.5, 0.25, 0));
      // Vertices beyond single precision in records before 700 go to the origin.
      AcGePoint3d second;
      read.getPointAt(1, second);
      // The DWG reader puts the second vertex at 0 for version 699 and keeps 1e39 for version 700.
      // The DXF reader keeps it in every version it accepts.
      EXPECT_EQ(second.x, fromDwgFiler && c.version < 700 ? 0.0 : 1e39);
      EXPECT_EQ(read.getBarMarkId(), c.version < 200 ? m_Ids[2] : null);
      EXPECT_EQ(read.getStyleId(), c.version < 200 ? m_Ids[3] : null);
      const std::vector<AcDbObjectId> adds =
          fromDwgFiler ? std::vector<AcDbObjectId>{m_Ids[0]} : std::vector<AcDbObjectId>{m_Ids[0], null};
      EXPECT_EQ(asVector(read.getAdditionIds()), adds);
    }
    // A record must be consumed to its last item when it is accepted. A refused one may stop
    // early, since its remaining layout is not known.
    EXPECT_TRUE(dwg.atEnd() || c.dwg != Acad::eOk);
  }
  // Only the older-version notice, once.
  EXPECT_EQ(boxes(), 1u);
}

TEST_F(ViewObject, CopyFilersCarryTheSourceIdAndDeepCloneFilersNoKindOfBlock) {
  ViewFixture* view = new ViewFixture(nullptr, TRV_CViewObject::kOrig_BM, kInsert, 0.0, 0.0, TRV_CNBEnums::kNoBlock);
  // The kind is set apart from the constructor's kNoBlock, so the copy's kind tells whether the
  // value travelled through the filer or is just the one it was constructed with.
  view->setKindOfBlock(TRV_CNBEnums::kStdBlock);
  // The view needs an id of its own before it can be named as the source of a copy.
  const AcDbObjectId viewId = testsupport::appendEntityId(m_db->modelSpaceId(), view);
  AcDbObject* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, viewId, AcDb::kForRead), Acad::eOk);
  struct Case {
    AcDb::FilerType type;
    AcDbObjectId source;
    TRV_CNBEnums::KindOfBlock kind;
  };
  // A file filer carries the kind but no source id, a copy filer carries both, a deep-clone filer
  // neither. The target of a deep clone therefore keeps the kind it was constructed with.
  for (const Case& c : {Case{AcDb::kFileFiler, AcDbObjectId(), TRV_CNBEnums::kStdBlock},
                        Case{AcDb::kCopyFiler, viewId, TRV_CNBEnums::kStdBlock},
                        Case{AcDb::kDeepCloneFiler, AcDbObjectId(), TRV_CNBEnums::kNoBlock}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    HostDwgItemFiler dwg(c.type);
    ASSERT_EQ(view->dwgOutFields(&dwg), Acad::eOk);
    ViewFixture copy;
    EXPECT_EQ(copy.dwgInFields(&dwg), Acad::eOk);
    // What is left out depends on the filer type, so reader and writer must agree on it; a
    // leftover item would show that they do not.
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_EQ(copy.getSourceId(), c.source);
    EXPECT_EQ(copy.kindOfBlock(), c.kind);
  }
  opened->close();
}

TEST_F(ViewObject, DamagedRecordsAnswerTheBadRecordStatus) {
  struct Case {
    const char* what;
    std::vector<Item> items;
  };
  // A sound beginning up to the viewport count, which is 0, so that no text-block records follow
  // and the next item is the count of additions.
  const std::vector<Item> head = {{50, 0.0}, {50, 0.0}, {90, I32(0)}, {40, 1.0}, {90, I32(0)}};
  auto after = [&](std::vector<Item> rest) {
    std::vector<Item> items = head;
    items.insert(items.end(), rest.begin(), rest.end());
    return items;
  };
  // Counts are tested below zero and far above what the record holds, as well as a plausible count
  // of 2 with one id behind it. The last two cases break earlier, at the viewport count and at the
  // first angle.
  const Case cases[] = {
      {"negative addition count", after({{90, I32(-1)}})},
      {"huge addition count", after({{90, I32(100000)}})},
      {"missing addition ids", after({{90, I32(2)}, {330, Id{m_Ids[0]}}})},
      {"negative viewport count", {{50, 0.0}, {50, 0.0}, {90, I32(0)}, {40, 1.0}, {90, I32(-3)}}},
      {"text for an angle", {{1, std::string("0.5")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostDwgItemFiler dwg;
    HostDxfItemFiler dxf;
    writePolyline(dwg, 0.0);
    writePolyline(dxf, 0.0);
    writeItems(dwg, {{90, I32(807)}});
    writeItems(dxf, {{90, I32(807)}});
    dwg.writePoint3d(kInsert);
    dxf.writePoint3d(trvDxfCode(10), kInsert);
    writeItems(dwg, c.items);
    writeItems(dxf, c.items);
    ViewFixture fromDwg, fromDxf;
    // Each format has its own status for a damaged record, whatever the damage was.
    EXPECT_EQ(fromDwg.dwgInFields(&dwg), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(fromDxf.dxfInFields(&dxf), Acad::eBadDxfSequence);
  }
}

TEST_F(ViewObject, PurgeFilersGoToTheCompanionOnly) {
  ViewFixture view;
  HostDwgItemFiler purge(AcDb::kPurgeFiler);
  view.dwgOutFieldsPurge(&purge);  // without the companion: nothing
  companion::InstalledViewObject viewInterface;
  view.dwgOutFieldsPurge(&purge);
  // The first call was made before the companion was there and is not counted. The second is
  // passed on, and the view itself writes nothing to the purge filer.
  EXPECT_EQ(viewInterface.count("purgeReferences"), 1);
  EXPECT_TRUE(purge.items().empty());
}

// ---- construction and placement ----

TEST_F(ViewObject, ConstructionPutsTwoVerticesAtTheInsertPointAndWorksOutTheBlock) {
  // A view that is in no block keeps the kind handed to its constructor; the remaining defaults
  // are checked on it as well.
  ViewFixture loose(nullptr, TRV_CViewObject::kOrig_BM, kInsert, 0.5, 0.25, TRV_CNBEnums::kNoBlock);
  EXPECT_EQ(loose.numVerts(), 2u);
  for (unsigned i = 0; i < 2; ++i) {
    AcGePoint3d point;
    loose.getPointAt(i, point);
    EXPECT_EQ(point, kInsert);
  }
  EXPECT_EQ(loose.kindOfBlock(), TRV_CNBEnums::kNoBlock);
  EXPECT_EQ(loose.getTransYourselfFlag(), 1);
  EXPECT_EQ(loose.getLayingType(), TRV_CRcEnums::kUndefined);
  EXPECT_EQ(loose.getParentView(), nullptr);

  struct Case {
    const char* block;
    TRV_CNBEnums::KindOfBlock kind;
  };
  for (const Case& c : {Case{"*MODEL_SPACE", TRV_CNBEnums::kNoBlock}, Case{"*paper_space", TRV_CNBEnums::kNoBlock},
                        Case{"DETAIL", TRV_CNBEnums::kStdBlock}}) {
    SCOPED_TRACE(c.block);
    AcDbObjectId blockId;
    // Model space and paper space exist in every drawing, whereas the ordinary block has to be
    // added to the block table first.
    if (std::string(c.block) == "*MODEL_SPACE") {
      blockId = m_db->modelSpaceId();
    } else if (std::string(c.block) == "*paper_space") {
      blockId = m_db->paperSpaceId();
    } else {
      blockId = testsupport::addSymbolTableRecord<AcDbBlockTable, AcDbBlockTableRecord>(m_db, c.block);
    }
    auto* view = new ViewFixture(nullptr, TRV_CViewObject::kOrig_BM, kInsert, 0.0, 0.0, TRV_CNBEnums::kNoBlock);
    // The kind is worked out from the block that owns the view, so the view must be appended
    // before calcKindOfBlock is asked. It then gives kStdBlock for DETAIL although the constructor
    // was given kNoBlock.
    testsupport::appendEntityId(blockId, view);
    EXPECT_EQ(view->calcKindOfBlock(), c.kind);
  }
}

// A new view takes the secondary-scale correction at its insert point from the mesh
// services; before they are there it keeps 1.
TEST_F(ViewObject, ConstructionTakesTheSecondaryScaleCorrectionAtTheInsertPoint) {
  // The services are shared by all views, so the installed set is saved here and put back at the
  // end of the test.
  const TRV_CViewObject::FrameServices installed = TRV_CViewObject::getFrameServices();
  TRV_CViewObject::FrameServices services = installed;
  services.getNM = nullptr;
  TRV_CViewObject::setFrameServices(services);
  EXPECT_EQ(ViewFixture(nullptr, TRV_CViewObject::kOrig_BM, kInsert, 0.0, 0.0, TRV_CNBEnums::kNoBlock).getNmCorrect(),
            1.0);
  services.getNM = [](const AcGePoint3d& point, double fallback, const AcDbEntity* entity, const AcGiCommonDraw* draw) {
    return point == kInsert && fallback == 1.0 && entity != nullptr && draw == nullptr ? 2.5 : 0.0;
  };
  TRV_CViewObject::setFrameServices(services);
  EXPECT_EQ(ViewFixture(nullptr, TRV_CViewObject::kOrig_BM, kInsert, 0.0, 0.0, TRV_CNBEnums::kNoBlock).getNmCorrect(),
            2.5);
  TRV_CViewObject::setFrameServices(installed);
}

TEST_F(ViewObject, InitGeoChangesOnlyTheGivenPartsAndPlacesUnplacedVertices) {
  ViewFixture view(nullptr, TRV_CViewObject::kOrig_BM, kInsert, 0.5, 0.25, TRV_CNBEnums::kNoBlock);
  // An x of -DBL_MAX marks a vertex as not yet placed. The y beside it plays no part in that and
  // is replaced together with x later on.
  view.addVertexAt(2, AcGePoint2d(-DBL_MAX, 3.0));
  const double angle = -0.5;
  view.initGeoVO(nullptr, &angle, nullptr, nullptr);
  // A negative angle is brought into one turn: -0.5 becomes 2 pi - 0.5, about 5.783.
  EXPECT_NEAR(view.getAngle(), GL_2PI - 0.5, 1e-12);
  EXPECT_EQ(view.getAnglePoly(), 0.25);
  AcGePoint3d third;
  view.getPointAt(2, third);
  // A null pointer means that the part stays as it is. No insert point was given, so the vertex
  // remains unplaced.
  EXPECT_EQ(third.x, -DBL_MAX);

  const AcGePoint3d moved(7.0, 8.0, 0.0);
  // 7.0 is more than one full turn of about 6.283, and unlike the angle above it is not reduced.
  const double anglePoly = 7.0;  // taken as given
  view.initGeoVO(&moved, nullptr, nullptr, &anglePoly);
  EXPECT_EQ(view.getPtInsert(), moved);
  view.getPointAt(2, third);
  // Giving the insert point places the unplaced vertex there. The first vertex already had a
  // position and stays at (1, 2), so moving the insert point does not drag the polyline along.
  EXPECT_EQ(AcGePoint2d(third.x, third.y), AcGePoint2d(7.0, 8.0));
  AcGePoint3d first;
  view.getPointAt(0, first);
  EXPECT_EQ(AcGePoint2d(first.x, first.y), AcGePoint2d(kInsert.x, kInsert.y));
  EXPECT_EQ(view.getAnglePoly(), 7.0);
  const AcGeVector3d normal(0, 0, -1);
  view.initGeoVO(nullptr, nullptr, &normal, nullptr);
  EXPECT_EQ(view.normal(), normal);
}

// A bar-mark view holding a 3D bar answers its vertices from the bar, every other view from
// its polyline; an index beyond the points is refused, not read.
TEST_F(ViewObject, VerticesOfA3DBarComeFromTheBar) {
  TRV_CRcBMView plain;
  TRV_CRcBMView spatial;
  AcGePoint3dArray points;
  points.append(AcGePoint3d(1, 2, 3));
  points.append(AcGePoint3d(4, 5, 6));
  points.append(AcGePoint3d(7, 8, 9));
  // The bar has three points while the view's polyline has two vertices, so index 2 can be
  // answered from the bar alone.
  spatial.get3DBarDataNc() = AcGePolyline3d(points);
  ViewFixture fixture(nullptr, TRV_CViewObject::kOrig_BM, kInsert, 0.0, 0.0, TRV_CNBEnums::kNoBlock);
  struct Case {
    const char* what;
    const TRV_CViewObject* view;
    unsigned index;
    Acad::ErrorStatus status;
    AcGePoint3d point;
  };
  const Case cases[] = {
      {"3D bar, first point", &spatial, 0, Acad::eOk, {1, 2, 3}},
      {"3D bar, beyond the polyline's two vertices", &spatial, 2, Acad::eOk, {7, 8, 9}},
      {"3D bar, beyond its points", &spatial, 3, Acad::eInvalidInput, {-1, -1, -1}},
      {"bar-mark view without 3D bar", &plain, 1, Acad::eOk, {0, 0, 0}},
      {"other view", &fixture, 1, Acad::eOk, kInsert},
      {"other view, beyond its vertices", &fixture, 2, Acad::eInvalidInput, {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The starting value of -1 shows that a refused index leaves the caller's point untouched; the
    // refused cases expect exactly this value back.
    AcGePoint3d point(-1, -1, -1);
    EXPECT_EQ(c.view->getPointAt(c.index, point), c.status);
    EXPECT_EQ(point, c.point);
    AcGePoint2d flat(-1, -1);
    // The 2D overload follows the same rules and drops z, so (7, 8, 9) becomes (7, 8).
    EXPECT_EQ(c.view->getPointAt(c.index, flat), c.status);
    EXPECT_EQ(flat, AcGePoint2d(c.point.x, c.point.y));
  }
}

TEST_F(ViewObject, TransformFlagsSetAndDeleteAsNamed) {
  ViewFixture view;
  // The sense is inverse to what one might expect: setting the flag makes it 0 and deleting it
  // makes it 1, which is also the value of a newly constructed view.
  view.setTransYourselfFlag();
  EXPECT_EQ(view.getTransYourselfFlag(), 0);
  view.deleteTransYourselfFlag();
  EXPECT_EQ(view.getTransYourselfFlag(), 1);
}

// ---- check and LIST ----

TEST_F(ViewObject, CheckReportsEachBrokenInvariantOnlyWhileSwitchedOn) {
  struct Case {
    const char* text;
    // Each case breaks a single value of a fresh view, so exactly one box is expected and its text
    // identifies the condition. The lambdas capture nothing and so convert to this plain function
    // pointer.
    void (*breakIt)(ViewFixture&);
  };
  const Case cases[] = {
      {"m_nmCorrection > 0.", [](ViewFixture& v) { v.setNmCorrect(0.0); }},
      {"m_KindOfBlock == TRV_CNBEnums::kNoBlock || m_KindOfBlock == TRV_CNBEnums::kStdBlock",
       [](ViewFixture& v) { v.setKindOfBlock(static_cast<TRV_CNBEnums::KindOfBlock>(5)); }},
      {"m_Angle >= 0 && m_Angle < M_2PI+GL_EPS", [](ViewFixture& v) { v.setAngles(-0.1, 0.0); }},
      {"m_AnglePoly >= 0 && m_AnglePoly < M_2PI+GL_EPS", [](ViewFixture& v) { v.setAngles(0.0, 7.0); }},
      {"fabs(ptEnd [X]) <= FLT_MAX && fabs(ptEnd [Y]) <= FLT_MAX",
       [](ViewFixture& v) { v.addVertexAt(2, AcGePoint2d(1e39, 0.0)); }},
  };
  ViewFixture sound;
  sound.check();
  EXPECT_EQ(boxes(), 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ViewFixture view;
    c.breakIt(view);
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    // The same broken view is checked first with the switch off and then with it on, so the
    // silence of the first check is due to the switch.
    DebugCheckActive = 0;
    view.check();
    EXPECT_EQ(boxes(), 0u);
    DebugCheckActive = 1;
    view.check();
    ASSERT_EQ(boxes(), 1u);
    EXPECT_NE(host::MessageBoxes::log()[0].text.find(c.text), std::string::npos);
  }
}

TEST_F(ViewObject, ListWritesFiveLabelledLines) {
  ViewFixture view(nullptr, TRV_CViewObject::kOrig_BM, kInsert, 0.5, 0.0, TRV_CNBEnums::kStdBlock);
  // The capture must be in place before the view is written, because the text goes to the command
  // line at once.
  host::CommandLineCapture capture;
  trvBeep << view << endl;
  const std::string text = capture.text();
  // The line of the normal is looked for by its label alone; the other four are compared with
  // their values. The spacing is part of the expected text.
  for (const char* line : {"\nInsertion point:               X: 1.000000 Y: 2.000000 Z: 0.000000",
                           "\nAngle:                     0.500000", "\nNormale:                    ",
                           "\nCorrection of secondary scale:     1.000000", "\nIn a block:             YES"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
  }
}

// ---- per-drawing state ----

TEST_F(ViewObject, RedrawQueueTakesViewsOfTheWorkingDrawingAndForgetsDestroyedOnes) {
  auto* view = new ViewFixture();
  testsupport::appendEntityId(m_db->modelSpaceId(), view);
  ViewFixture loose;
  // The queue outlives a single test, so it is emptied before it is compared and again at the end,
  // while the view in it still exists.
  TRV_CViewObject::getRedrawAfterCommand().clear();
  TRV_CViewObject::addRedrawAfterCommand(view);
  TRV_CViewObject::addRedrawAfterCommand(&loose);  // in no database: not the working one
  EXPECT_EQ(TRV_CViewObject::getRedrawAfterCommand(), std::set<TRV_CViewObject*>{view});
  {
    AcDbDatabase other;
    auto* foreign = new ViewFixture();
    testsupport::appendEntityId(other.modelSpaceId(), foreign);
    // The view is alive and in a database, but not in the working one, so the queue does not take
    // it. It also must not, as that database is destroyed at the end of this block.
    TRV_CViewObject::addRedrawAfterCommand(foreign);
    EXPECT_EQ(TRV_CViewObject::getRedrawAfterCommand().size(), 1u);
  }
  {
    ViewFixture* gone = new ViewFixture();
    // The view is put into the set directly, because addRedrawAfterCommand would turn down one
    // that is in no database. Deleting it must take it out again, or the queue would keep a
    // pointer to freed memory.
    TRV_CViewObject::getRedrawAfterCommand().insert(gone);
    delete gone;
  }
  EXPECT_EQ(TRV_CViewObject::getRedrawAfterCommand(), std::set<TRV_CViewObject*>{view});
  TRV_CViewObject::getRedrawAfterCommand().clear();
}

TEST_F(ViewObject, OffsetObjectsAreErasedAndForgotten) {
  auto* line = new AcDbLine();
  testsupport::appendEntityId(m_db->modelSpaceId(), line);
  TRV_CViewObject::addToOffsetObjects(line);
  // A null pointer is ignored, so the list still holds one object afterwards.
  TRV_CViewObject::addToOffsetObjects(nullptr);
  EXPECT_EQ(TRV_CViewObject::getStaticOffsetObjects().size(), 1u);
  TRV_CViewObject::eraseOffsetObjects();
  // Erasing marks the line but does not free it, so the pointer can still be asked here and added
  // once more below.
  EXPECT_TRUE(line->isErased());
  EXPECT_TRUE(TRV_CViewObject::getStaticOffsetObjects().empty());
  // One erased meanwhile is passed over without a box.
  TRV_CViewObject::addToOffsetObjects(line);
  TRV_CViewObject::eraseOffsetObjects();
  EXPECT_TRUE(TRV_CViewObject::getStaticOffsetObjects().empty());
  EXPECT_EQ(boxes(), 0u);

  TRV_CViewObject::addToTransformList(m_Ids[0]);
  EXPECT_EQ(asVector(TRV_CViewObject::getTransformList()), std::vector<AcDbObjectId>{m_Ids[0]});
  // The list is shared between tests, so it is emptied by hand; otherwise an id of this test's
  // drawing would stay in it.
  TRV_CViewObject::getTransformList().setLogicalLength(0);
}

}  // namespace
