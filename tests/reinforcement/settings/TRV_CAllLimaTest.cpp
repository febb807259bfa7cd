// The list-mesh store: used standard meshes, the record item by item, meshes not in use left
// out of files but kept in copies, the catalogue records written along and merged on
// reading.
#include "TRV_CAllLima.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CDrawingMesh.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CPM.h"
#include "TRV_CStliTab.h"
#include "trv_meshfunctions.h"
#include "trv_scheduledata.h"

namespace {

using namespace recorditems;

TRV_CLimaData listMesh(const char* name) {
  TRV_CLimaData mesh;
  mesh.setName(name);
  mesh.setLaengsMaxLaenge(6.0);
  mesh.setLaengsAnzahlAnfang(3);
  mesh.setQuerAnzahlEnde(-2);
  mesh.setQuerRandDurchmesser(12.0);
  mesh.setUsedFlag(true);
  mesh.setAppendix("app");
  return mesh;
}

TRV_STLI meshType(const char* name, double length = 5.0) {
  const double pair[2] = {0.15, 0.25};
  const short edgeBars[2] = {2, 4};
  return TRV_STLI(name, length, 2.15, 33.6, 1.1, 1.2, 0.3, 0.4, 1, 8.0, 6.0, 7, pair, edgeBars,
                  10.0, pair, pair, TRV_CNBEnums::kStandardMesh);
}

// The items of listMesh(name) and of meshType(name), DWG and DXF.
void append(std::vector<DxfItem>& items, std::initializer_list<DxfItem> more) {
  items.insert(items.end(), more.begin(), more.end());
}
void listMeshItems(std::vector<DxfItem>& items, const char* name) {
  append(items, {{40, 6.0}, {40, 0.0}, {40, 0.0}, {40, 0.0}, {40, 0.0}, {40, 0.0},
                 {90, Bool32{3}}, {90, Bool32{0}}, {90, Bool32{0}},
                 {40, 0.0}, {40, 0.0}, {40, 0.0}, {40, 0.0}, {40, 0.0}, {40, 0.0}, {40, 0.0},
                 {40, 12.0}, {90, Bool32{0}}, {90, Bool32{-2}}, {1, std::string(name)},
                 {290, Bool32{1}}, {1, std::string("app")}, {90, I32(34566344)}});
}
void meshTypeItems(std::vector<DxfItem>& items, const char* name) {
  append(items, {{1, std::string(name)}, {40, 5.0}, {40, 2.15}, {40, 33.6}, {40, 1.1},
                 {40, 1.2}, {40, 0.3}, {40, 0.4}, {290, Bool32{1}}, {40, 8.0}, {40, 6.0},
                 {290, Bool32{7}}, {40, 0.15}, {40, 0.25}, {70, I16(2)}, {70, I16(4)},
                 {40, 10.0}, {40, 0.15}, {40, 0.25}, {40, 0.15}, {40, 0.25}, {70, I16(0)},
                 {90, I32(6434566)}});
}
// The DWG form of DXF items: 32-bit integers of the list mesh stay Int32 in DWG.
std::vector<Value> dwgOf(const std::vector<DxfItem>& items) {
  std::vector<Value> values;
  for (const DxfItem& item : items) {
    if (item.code == 90 && std::holds_alternative<Bool32>(item.value))
      values.push_back(I32(std::get<Bool32>(item.value).value));
    else
      values.push_back(item.value);
  }
  return values;
}

class AllLima : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
    m_store = &TRV_CMeshParam::instanceNc()->getAllLimaNc();
  }
  void TearDown() override {
    for (TRV_CMeshPlaced* placed : m_placed) {
      trv_getPM()->remove(placed);
      delete placed;
    }
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
  }

  // A laid mesh of the mesh type, registered as a position of the working drawing.
  void layMesh(const char* type, const char* label) {
    auto* placed = new TRV_CMeshPlaced();
    placed->setLabelSubLabel({label, ""});
    auto* mesh = new TRV_CMesh();
    mesh->setType(type);
    placed->setOwnMesh(mesh);
    trv_getPM()->add(placed);
    m_placed.push_back(placed);
  }

  static std::vector<std::string> listNames(const TRV_CAllLima& store) {
    CStringArray names;
    store.getLimaNames(names);
    std::vector<std::string> result;
    for (int i = 0; i < names.GetSize(); ++i) result.emplace_back(static_cast<const char*>(names[i]));
    return result;
  }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
  TRV_CAllLima* m_store = nullptr;
  std::vector<TRV_CMeshPlaced*> m_placed;
};

TEST_F(AllLima, StirrupMeshNamesAreRecordedWithoutTheirSuffixAndOnce) {
  for (const char* type : {"Q188A-BT", "Q188A", "R-257-B", "Q188A-B", "Q131A"})
    m_store->addUsedStdMesh(type);
  const std::set<CString> expected{"Q131A", "Q188A", "R-257"};
  EXPECT_EQ(m_store->getUsedStdMeshes(), expected);
}

TEST_F(AllLima, TheRecordFollowsItsTableItemByItem) {
  TRV_CStliTab::instance()->addMesh(meshType("Q188A"));
  m_store->addUsedStdMesh("Q188A");
  m_store->addUsedStdMesh("UNKNOWN");  // the catalogue does not know it: left out
  m_store->addLimaData(listMesh("L1"));
  std::vector<DxfItem> items{{90, I32(1)}};
  listMeshItems(items, "L1");
  append(items, {{90, I32(0)}, {90, I32(1)}});
  meshTypeItems(items, "Q188A");
  append(items, {{90, I32(34566344)}});

  HostDwgItemFiler dwg(AcDb::kUndoFiler);
  ASSERT_EQ(m_store->dwgOutFields(&dwg), Acad::eOk);
  expectItems(dwg, dwgOf(items));
  HostDxfItemFiler dxf;
  ASSERT_EQ(m_store->dxfOutFields(&dxf), Acad::eOk);
  expectItems(dxf, items);

  // Both readers read back exactly what was written.
  for (bool viaDxf : {false, true}) {
    SCOPED_TRACE(viaDxf ? "DXF" : "DWG");
    m_store->removeLimaData("L1");
    Acad::ErrorStatus es;
    if (viaDxf) {
      dxf.rewind();
      es = m_store->dxfInFields(&dxf, 807);
    } else {
      dwg.rewind();
      es = m_store->dwgInFields(&dwg, 807, m_db);
      EXPECT_TRUE(dwg.atEnd());
    }
    ASSERT_EQ(es, Acad::eOk);
    TRV_CLimaData read;
    ASSERT_EQ(m_store->getLimaData("L1", read), 1);
    EXPECT_EQ(read.getQuerAnzahlEnde(), -2);
    EXPECT_EQ(read.getQuerRandDurchmesser(), 12.0);
    EXPECT_TRUE(read.getUsedFlag());
    EXPECT_STREQ(read.getAppendix(), "app");
  }
}

TEST_F(AllLima, SavingToAFileLeavesUnusedMeshesOutAndCopiesKeepThemAll) {
  m_store->addLimaData(listMesh("L1"));
  m_store->addLimaData(listMesh("L2"));
  auto* drawing = new TRV_CDrawingMesh(nullptr);
  drawing->setName("Z1");
  m_store->addZeimaData(drawing);
  layMesh("L1", "1");
  // A laid mesh with neither a row nor a mesh of its own uses nothing.
  auto* rowless = new TRV_CMeshPlaced();
  rowless->setLabelSubLabel({"2", ""});
  trv_getPM()->add(rowless);
  m_placed.push_back(rowless);
  const struct {
    AcDb::FilerType type;
    int lists, drawings;
  } cases[] = {{AcDb::kFileFiler, 1, 0}, {AcDb::kUndoFiler, 2, 1}, {AcDb::kCopyFiler, 2, 1},
               {AcDb::kDeepCloneFiler, 2, 1}, {AcDb::kWblockCloneFiler, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    HostDwgItemFiler dwg(c.type);
    m_store->dwgOutFields(&dwg);
    ASSERT_FALSE(dwg.items().empty());
    EXPECT_EQ(dwg.items()[0].integer, c.lists);
    // The same for DXF when it goes to a file.
    if (c.type == AcDb::kFileFiler) {
      HostDxfItemFiler dxf(AcDb::kFileFiler);
      m_store->dxfOutFields(&dxf);
      EXPECT_EQ(dxf.items()[0].integer, 1);
      dwg.rewind();
      m_store->dwgInFields(&dwg, 807, m_db);
      EXPECT_EQ(listNames(*m_store), (std::vector<std::string>{"L1"}));
      EXPECT_FALSE(m_store->doesZeimaExist("Z1"));
      m_store->addLimaData(listMesh("L2"));
      auto* again = new TRV_CDrawingMesh(nullptr);
      again->setName("Z1");
      m_store->addZeimaData(again);
    }
  }
  // The store itself keeps everything.
  EXPECT_EQ(listNames(*m_store), (std::vector<std::string>{"L1", "L2"}));
  EXPECT_TRUE(m_store->doesZeimaExist("Z1"));
}

// Laid meshes enter the numbering only as their fields draw: a drawing saved before that keeps
// its list meshes, whatever classes are registered.
TEST_F(AllLima, AnEmptyNumberingKeepsEveryListMeshOnSavingToAFile) {
  TRV_CBarMark::rxInit();
  TRV_CAcMeshField::rxInit();
  acrxBuildClassHierarchy();
  m_store->addLimaData(listMesh("L1"));
  HostDwgItemFiler dwg(AcDb::kFileFiler);
  m_store->dwgOutFields(&dwg);
  ASSERT_FALSE(dwg.items().empty());
  EXPECT_EQ(dwg.items()[0].integer, 1);
}

TEST_F(AllLima, WithoutListMeshesAnUnusedDrawingMeshIsWrittenEvenToAFile) {
  auto* drawing = new TRV_CDrawingMesh(nullptr);
  drawing->setName("Z1");
  m_store->addZeimaData(drawing);
  layMesh("Q188A", "1");
  HostDwgItemFiler dwg(AcDb::kFileFiler);
  m_store->dwgOutFields(&dwg);
  EXPECT_EQ(dwg.items()[0].integer, 0);
  EXPECT_EQ(dwg.items()[1].integer, 1);
}

TEST_F(AllLima, ReadingADrawingMergesItsStandardMeshesWithTheCompanionsCatalogue) {
  companion::InstalledMeshField meshField;
  meshField.onFillStliTab = [](TRV_CStliTab* table) {
    table->addMesh(meshType("Q257A"));
    table->addMesh(meshType("Q188A", 5.0));
    table->setVersion(5);
  };
  TRV_CStliTab* catalogue = TRV_CStliTab::instance();
  ASSERT_EQ(meshField.count("fillStliTab"), 1);

  // A drawing that brings Q188A (other values) and Q335A.
  std::vector<DxfItem> items{{90, I32(0)}, {90, I32(0)}, {90, I32(2)}};
  meshTypeItems(items, "Q188A");
  std::get<double>(items[4].value) = 6.0;  // its length
  meshTypeItems(items, "Q335A");
  append(items, {{90, I32(34566344)}});

  // DXF: merged, the catalogue not reset.
  HostDxfItemFiler dxf;
  writeDxf(dxf, items);
  dxf.rewind();
  ASSERT_EQ(m_store->dxfInFields(&dxf, 807), Acad::eOk);
  EXPECT_EQ(catalogue->getVersion(), 5);
  EXPECT_EQ(meshField.count("fillStliTab"), 1);
  ASSERT_EQ(catalogue->sizeStli(), 3u);
  EXPECT_EQ(catalogue->length(catalogue->typeIdStli("Q188A")), 5.0);  // the existing one stays
  EXPECT_NE(catalogue->typeIdStli("Q335A"), -1);

  // DWG into the working drawing: reset first, so the companion refills before the merge.
  TRV_CStliTab::destroy();
  catalogue = TRV_CStliTab::instance();
  meshField.clear();
  HostDwgItemFiler dwg;
  writeDwg(dwg, dwgOf(items));
  ASSERT_EQ(m_store->dwgInFields(&dwg, 807, m_db), Acad::eOk);
  EXPECT_EQ(meshField.count("fillStliTab"), 1);
  EXPECT_EQ(catalogue->getVersion(), 5);
  EXPECT_EQ(catalogue->sizeStli(), 3u);
  // Reading does not make them used.
  EXPECT_TRUE(m_store->getUsedStdMeshes().empty());

  // An undo record merges nothing.
  TRV_CStliTab::destroy();
  meshField.onFillStliTab = nullptr;
  HostDwgItemFiler undo(AcDb::kUndoFiler);
  writeDwg(undo, dwgOf(items));
  ASSERT_EQ(m_store->dwgInFields(&undo, 807, m_db), Acad::eOk);
  EXPECT_EQ(TRV_CStliTab::instance()->sizeStli(), 0u);
}

TEST_F(AllLima, NegativeCountsStopTheRecordWithOneBox) {
  host::MessageBoxes::setFixedAnswer(IDOK);
  HostDwgItemFiler dwg;
  writeDwg(dwg, {I32(-1), I32(0), I32(0), I32(34566344)});
  EXPECT_EQ(m_store->dwgInFields(&dwg, 807, m_db), Acad::eDwgObjectImproperlyRead);
  HostDxfItemFiler dxf;
  writeDxf(dxf, {{90, I32(0)}, {90, I32(-5)}, {90, I32(0)}, {90, I32(34566344)}});
  dxf.rewind();
  EXPECT_EQ(m_store->dxfInFields(&dxf, 807), Acad::eBadDxfSequence);
  EXPECT_EQ(host::MessageBoxes::log().size(), 2u);
}

// The four edge-bar numbers of a list mesh: the layout draws that many bars, so one beyond
// the records' bound either way stops the record with one box and the format's status; one
// within it is read as stored.
TEST_F(AllLima, EdgeBarNumbersBeyondTheBoundOfEveryCountDamageTheRecord) {
  host::MessageBoxes::setFixedAnswer(IDOK);
  const std::size_t edgeBars[] = {1 + 6, 1 + 7, 1 + 17, 1 + 18};  // after the list count
  for (std::size_t at : edgeBars) {
    for (Adesk::Int32 bars : {100000, -100000, INT32_MAX, INT32_MIN, 99999, -99999}) {
      SCOPED_TRACE(testing::Message() << "item " << at << ": " << bars);
      std::vector<DxfItem> items{{90, I32(1)}};
      listMeshItems(items, "L1");
      append(items, {{90, I32(0)}, {90, I32(0)}, {90, I32(34566344)}});
      items[at].value = Bool32{bars};
      const bool sound = bars > -100000 && bars < 100000;
      for (bool viaDxf : {false, true}) {
        host::MessageBoxes::clearLog();
        m_store->removeLimaData("L1");
        Acad::ErrorStatus es;
        if (viaDxf) {
          HostDxfItemFiler dxf;
          writeDxf(dxf, items);
          dxf.rewind();
          es = m_store->dxfInFields(&dxf, 807);
        } else {
          HostDwgItemFiler dwg;
          writeDwg(dwg, dwgOf(items));
          es = m_store->dwgInFields(&dwg, 807, m_db);
        }
        EXPECT_EQ(es, sound ? Acad::eOk : viaDxf ? Acad::eBadDxfSequence : Acad::eDwgObjectImproperlyRead);
        EXPECT_EQ(host::MessageBoxes::log().size(), sound ? 0u : 1u);
        EXPECT_EQ(m_store->doesLimaExist("L1"), sound);
      }
    }
  }
}

TEST_F(AllLima, TheCompanionCreatesAndReleasesTheProjectData) {
  EXPECT_EQ(m_store->getProjectData(), nullptr);
  companion::InstalledMeshField meshField;
  TRV_CProjectData data;
  meshField.onCreateProjectData = [&](TRV_CAllLima* store) { store->setProjectData(&data); };
  TRV_CMeshParam::instance()->getAllLima();  // asks for the missing project data
  EXPECT_EQ(meshField.count("createProjectData"), 1);
  EXPECT_EQ(m_store->getProjectData(), &data);
  EXPECT_EQ(meshField.count("createProjectData"), 1);
  meshField.onDeleteProjectData = [](TRV_CProjectData** held) { *held = nullptr; };
  delete m_db;  // the parameters go with their drawing, and the store with them
  m_db = new AcDbDatabase();
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
  EXPECT_EQ(meshField.count("deleteProjectData"), 1);
}

}  // namespace
