// The mesh field's record: round trips in both formats, the layouts of older versions, records
// that are too new, too old or damaged, the mesh style and the multiplier on reading, the old
// stirrup fields, the undo and purge filers. The rows, polygon data, drawing mesh and dimension
// positions are filed by their own records, which these tests write through their writers.
#include "TRV_CAcMeshField.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcDbLine.h"
#include "AcDbProxyObject.h"
#include "AcDbSymbolTable.h"
#include "AcRxEvent.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostReadReport.h"
#include "NativeFile.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"
#include "TRV_CDrawingMesh.h"
#include "TRV_CExtractAdds.h"
#include "TRV_CLoadReactor.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CMultiplArea.h"
#include "TRV_CPM.h"
#include "TRV_CRcBase.h"
#include "TRV_CRegion.h"
#include "trv_meshstyles.h"

using namespace recorditems;
using companion::InstalledMeshField;

namespace {

const double kUnset = -3.4028234663852886e38;
const double kOldDist = 0.125;

// A mesh type's record as of `version`.
std::vector<Item> meshTypeItems(long version) {
  std::vector<Item> items = {{1, std::string("Q188A")}};
  for (double value : {6.0, 2.3, kUnset, kUnset, kUnset, 0.5, 0.4}) items.push_back({40, value});
  items.push_back({90, Bool32{1}});
  if (version >= 600)
    items.insert(items.end(), {{90, I16(0), kDwgOnly}, {90, I32(0), kDxfOnly}});
  else if (version > 27)
    items.push_back({90, Bool32{0}});
  items.push_back({70, I16(7)});
  for (double value : {0.008, 0.006}) items.push_back({40, value});
  items.push_back({90, Bool32{0}});
  for (double value : {0.15, 0.25}) items.push_back({40, value});
  items.insert(items.end(), {{70, I16(2)}, {70, I16(0)}});
  for (int i = 0; i < 3; ++i) items.push_back({40, kUnset});
  items.push_back({1, std::string("B500A")});
  if (version >= 100) items.push_back({310, Chunk{std::string(1, '\0')}});
  items.push_back({90, I32(12345663)});
  return items;
}

// What a stored field record holds; the counts may be damaged.
struct Stored {
  long version = TRV_CAcMeshField::kCurrentVersion;
  I32 view = 0;
  // The Boolean that older records hold for the displacement and the side view.
  I32 oldFlag = 1;
  std::string style = "STANDARD";
  I16 multiplier = 1;
  I32 stirrup = 0;
  int rows = 0;
  I32 arrows = 2;
  I32 lapVectors = 1;
  I16 dimensions = 2;
  bool realForLayout = false;
  std::vector<AcDbObjectId> meshLines;
  // The bending data of an old stirrup field in the layout of its version; empty: those of
  // `bending` (a new record's without it) as the current writer files them.
  std::vector<Item> bendingData;
  const TRV_CExtractAdds* bending = nullptr;
  // The rows of this field in place of `rows` new ones.
  const TRV_CAcMeshField* rowsOf = nullptr;
};

template <typename Filer>
constexpr bool isDxf() {
  return std::is_same_v<Filer, HostDxfItemFiler>;
}

// A sub-record as its own writer files it.
template <typename Filer, class Record>
void writeSubRecord(Filer& filer, const Record& record) {
  if constexpr (isDxf<Filer>())
    record.dxfOutFields(&filer);
  else
    record.dwgOutFields(&filer);
}

// A record as the stored values say, after the polyline part of `base`; the sub-records are
// written by their own writers.
template <typename Filer>
void writeField(Filer& filer, const Stored& s, const AcDbPolyline& base = AcDbPolyline()) {
  constexpr bool dxf = isDxf<Filer>();
  const long v = s.version;
  if constexpr (dxf) {
    // The bag filer of entity lists gets the insert point first.
    if (filer.filerType() == AcDb::kBagFiler) filer.writePoint3d(AcDb::kDxfXCoord, AcGePoint3d(1, 2, 0));
    base.AcDbPolyline::dxfOutFields(&filer);
    filer.writeString(AcDb::kDxfSubclass, "TRV_CAcMeshField");
  } else {
    base.AcDbPolyline::dwgOutFields(&filer);
  }
  std::vector<Item> items = {{90, I32(v)}, {10, AcGePoint3d(1, 2, 0)}, {50, 0.5}, {40, 4.0}, {40, 6.0}};
  const std::vector<Item> mesh = meshTypeItems(v);
  items.insert(items.end(), mesh.begin(), mesh.end());
  items.insert(items.end(), {{40, 0.3}, {40, 0.35}});
  if (s.realForLayout)
    items.insert(items.end(), {{40, 2.0, kDwgOnly}, {1, std::string("2"), kDxfOnly}});
  else
    items.push_back({90, I32(2)});
  items.push_back({90, I32(5)});
  items.push_back(v >= 600 ? Item{90, I32(2)} : Item{90, Bool32{s.oldFlag}});
  items.push_back({90, s.view});
  if (v >= 800)
    items.insert(items.end(), {{90, I16(0), kDwgOnly}, {90, I32(0), kDxfOnly}});
  else
    items.insert(items.end(), {{90, Bool32{s.oldFlag}, kDwgOnly}, {90, I32(s.oldFlag), kDxfOnly}});
  items.insert(items.end(), {{90, Bool32{0}}, {70, s.multiplier}, {40, 2.0}, {70, I16(2)}, {70, I16(3)}});
  if (v >= 111) items.push_back({40, 0.012});
  items.push_back({90, s.arrows});
  if (s.arrows == 2) items.insert(items.end(), {{40, 1.0}, {40, 0.25}, {40, 2.0}, {40, 0.5}});
  if (v >= 700)
    items.insert(items.end(), {{90, I32(2)}, {90, I32(1)}, {70, Flag{1}}, {10, AcGePoint3d(3, 4, 0)}, {90, I32(0)}});
  if (v >= 100) {
    items.push_back({90, s.lapVectors});
    if (s.lapVectors == 1) items.push_back({210, AcGeVector3d(0, 1, 0)});
  }
  items.push_back({1, s.style});
  if (v < 800) items.insert(items.end(), {{40, 0.7}, {40, 0.8}});
  if (v >= 23) items.push_back({40, 0.05});
  items.push_back({70, I16(2)});
  items.insert(items.end(), {{40, 1.5, kDxfOnly}, {40, 0.75, kDxfOnly}});
  writeItems(filer, items);
  if constexpr (!dxf) filer.writePoint2d(AcGePoint2d(1.5, 0.75));

  writeItems(filer, {{90, I32(s.rowsOf != nullptr ? s.rowsOf->getSize() : s.rows)}});
  TRV_CAcMeshField owner;
  for (int i = 0; s.rowsOf != nullptr && i < s.rowsOf->getSize(); ++i) writeSubRecord(filer, (*s.rowsOf)[i]);
  for (int i = 0; s.rowsOf == nullptr && i < s.rows; ++i) {
    const TRV_CMeshRow row(&owner);
    writeSubRecord(filer, row);
  }
  writeItems(filer, {{90, Bool32{s.stirrup}}});
  if ((s.stirrup != 0 && v < 29) || (s.view == 4 && v >= 29)) {
    const TRV_CExtractAdds adds;
    if (!s.bendingData.empty())
      writeItems(filer, s.bendingData);
    else
      writeSubRecord(filer, s.bending != nullptr ? *s.bending : adds);
  }
  if (v >= 300) writeItems(filer, {{1, std::string("G7")}});
  if (v >= 600) {
    writeItems(filer, {{70, Flag{1}}});
    const TRV_CDrawingMesh drawingMesh;
    writeSubRecord(filer, drawingMesh);
    writeItems(filer, {{290, Bool32{0}}, {290, Bool32{1}}, {70, s.dimensions}});
    for (int i = 0; i < s.dimensions; ++i) {
      const TRV_CPosZMDim position;
      writeSubRecord(filer, position);
    }
  }
  if (v >= 700) {
    const TRV_CPolyMesh polygon;
    writeSubRecord(filer, polygon);
  }
  items.clear();
  if (v >= 806) {
    items.push_back({90, I32(s.meshLines.size())});
    for (const AcDbObjectId& id : s.meshLines) items.push_back({330, Id{id}});
  }
  if (v >= 800) items.insert(items.end(), {{90, I32(1)}, {330, Id{AcDbObjectId()}}, {40, 0.7}, {40, 0.8}});
  if (v >= 100) {
    items.push_back({310, Chunk{std::string(reinterpret_cast<const char*>(&kOldDist), sizeof kOldDist)}});
    items.push_back({90, I32(12345663)});
  }
  writeItems(filer, items);
}

template <typename Filer>
Acad::ErrorStatus readField(TRV_CAcMeshField& field, Filer& filer) {
  if constexpr (isDxf<Filer>()) {
    filer.rewind();
    return field.dxfInFields(&filer);
  } else {
    return field.dwgInFields(&filer);
  }
}

template <typename Filer>
Acad::ErrorStatus writeFieldOut(const TRV_CAcMeshField& field, Filer& filer) {
  if constexpr (isDxf<Filer>())
    return field.dxfOutFields(&filer);
  else
    return field.dwgOutFields(&filer);
}

template <typename Filer>
bool readWhole(const Filer& filer) {
  if constexpr (isDxf<Filer>())
    return filer.atEOF();
  else
    return filer.atEnd();
}

class AcMeshFieldRecord : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    TRV_CMeshStyle::rxInit();
    TRV_CAcMeshField::rxInit();
    acrxBuildClassHierarchy();
    trvRearmReports();
    init_MeshStyle(m_db);
  }
  void TearDown() override {
    TRV_CAcMeshField::setImportMS(0);
    BarMarkValueFixture::TearDown();
  }
  AcDbObjectId appendLine() { return testsupport::appendEntityId(m_db->modelSpaceId(), new AcDbLine()); }
  const TRV_CMeshStyle* standardStyle() const { return get_MeshStyleObj("STANDARD", m_db); }

  template <typename Filer>
  void expectCurrentRecordBothWays();
  template <typename Filer>
  void expectEveryVersion(const std::vector<long>& versions);
  template <typename Filer>
  void expectRowsFiledByTheirRecords();
};

template <typename Filer>
void AcMeshFieldRecord::expectCurrentRecordBothWays() {
  Stored stored;
  stored.meshLines = {appendLine(), appendLine()};
  Filer filer;
  writeField(filer, stored);
  TRV_CAcMeshField field;
  ASSERT_EQ(readField(field, filer), Acad::eOk);
  EXPECT_TRUE(readWhole(filer));
  EXPECT_EQ(field.getPtInsert(), AcGePoint3d(1, 2, 0));
  EXPECT_EQ(field.getAngle(), 0.5);
  EXPECT_EQ(field.getLength(), 6.0);
  EXPECT_EQ(field.getMesh().getType(), "Q188A");
  EXPECT_EQ(field.getMinLapLength(1), 0.35);
  EXPECT_EQ(field.getLayout(0), 2);
  EXPECT_EQ(field.getLayout(1), 5);
  EXPECT_EQ(field.getDisplace2nd(), 2);
  EXPECT_EQ(field.getSideView(), 0);
  EXPECT_EQ(field.getRectangular(), 0);
  EXPECT_EQ(field.getNmCorrect(), 2.0);
  EXPECT_EQ(field.getMFDT(), 2);
  EXPECT_EQ(field.getNrMPOS(), 3);
  EXPECT_EQ(field.getBSdbr(), 0.012);
  ASSERT_EQ(field.getArrows4MPOS().size(), 2u);
  EXPECT_EQ(field.getArrows4MPOS()[1].m_Angle, 0.5);
  ASSERT_EQ(field.getCutMarks().size(), 2u);
  ASSERT_EQ(field.getCutMarks(0).size(), 1u);
  EXPECT_EQ(field.getCutMarks(0)[0].m_DrawCut, 1);
  EXPECT_EQ(field.getCutMarks(0)[0].m_PtCut, AcGePoint3d(3, 4, 0));
  EXPECT_TRUE(field.getCutMarks(1).empty());
  ASSERT_EQ(field.getLapLengthSize(), 1);
  EXPECT_EQ(field.getLapLengthVec(0), AcGeVector3d(0, 1, 0));
  EXPECT_EQ(field.getDistBothSides(), 0.05);
  EXPECT_EQ(field.getSize(), 0);
  EXPECT_EQ(field.isAStirrup(), 0);
  EXPECT_EQ(field.getGroup(), "G7");
  EXPECT_NE(field.getDrawingMesh(), nullptr);
  EXPECT_EQ(field.getDrawFrame(), 0);
  EXPECT_EQ(field.getDrawZMDim(), 1);
  EXPECT_EQ(field.getVecPosZMDim().size(), 2u);
  EXPECT_EQ(field.getMPOSMeshlines(), stored.meshLines);
  EXPECT_EQ(field.getMeshFieldDataId().m_DistLabelMem[1], 0.8);
  EXPECT_EQ(field.getOldDistBothSides(), kOldDist);
  // Written again, the record is the one read.
  Filer again;
  ASSERT_EQ(writeFieldOut(field, again), Acad::eOk);
  Filer expected;
  writeField(expected, stored, field);
  expectSameItems(again, expected);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(AcMeshFieldRecord, TheCurrentDwgRecordReadsAndWritesBackItemForItem) {
  expectCurrentRecordBothWays<HostDwgItemFiler>();
}

TEST_F(AcMeshFieldRecord, TheCurrentDxfRecordReadsAndWritesBackItemForItem) {
  expectCurrentRecordBothWays<HostDxfItemFiler>();
}

template <typename Filer>
void AcMeshFieldRecord::expectEveryVersion(const std::vector<long>& versions) {
  const std::vector<AcDbObjectId> lines = {appendLine()};
  for (const long v : versions) {
    for (const I32 oldFlag : {1, 0}) {
      if (oldFlag == 0 && v >= 800) continue;  // the flag only stands in older records
      SCOPED_TRACE(testing::Message() << "version " << v << ", old flag " << oldFlag);
      Stored stored;
      stored.version = v;
      stored.oldFlag = oldFlag;
      stored.meshLines = lines;
      Filer filer;
      writeField(filer, stored);
      TRV_CAcMeshField field;
      ASSERT_EQ(readField(field, filer), Acad::eOk);
      EXPECT_TRUE(readWhole(filer));
      EXPECT_EQ(field.getMesh().getMaterial(), "B500A");
      EXPECT_EQ(field.getDisplace2nd(), v >= 600 ? 2 : (oldFlag != 0 ? 0 : 1));
      EXPECT_EQ(field.getSideView(), v >= 800 ? 0 : oldFlag);
      EXPECT_EQ(field.getBSdbr(), v >= 111 ? 0.012 : kUnset);
      EXPECT_EQ(field.getLapLengthSize(), v >= 100 ? 1 : 0);
      EXPECT_EQ(field.getCutMarks().size(), v >= 700 ? 2u : 0u);
      EXPECT_EQ(field.getDistBothSides(), v >= 23 ? 0.05 : 0.0);
      EXPECT_EQ(field.getGroup(), v >= 300 ? "G7" : "");
      EXPECT_EQ(field.getDrawingMesh() != nullptr, v >= 600);
      EXPECT_EQ(field.getVecPosZMDim().size(), v >= 600 ? 2u : 0u);
      EXPECT_EQ(field.getMPOSMeshlines().size(), v >= 806 ? 1u : 0u);
      // Older records hold one pair of label distances, for every viewport.
      EXPECT_EQ(field.getMeshFieldDataId().m_DistLabelMem[0], 0.7);
      EXPECT_EQ(field.getOldDistBothSides(), v >= 100 ? kOldDist : 0.0);
    }
  }
  // The notice that the drawing holds records of an older version, once.
  EXPECT_EQ(boxes(), 1u);
}

TEST_F(AcMeshFieldRecord, OlderDwgRecordsAreReadThroughEveryGate) {
  expectEveryVersion<HostDwgItemFiler>({22, 23, 28, 99, 100, 110, 111, 299, 300, 599, 600, 699, 700, 799, 800, 805, 806});
}

TEST_F(AcMeshFieldRecord, OlderDxfRecordsAreReadThroughEveryGate) {
  expectEveryVersion<HostDxfItemFiler>({700, 799, 800, 805, 806});
}

TEST_F(AcMeshFieldRecord, RecordsOutsideTheKnownVersionsStayProxiesAndNothingIsRead) {
  struct Case {
    long version;
    bool dxf;
  };
  for (const Case& c : {Case{21, false}, Case{808, false}, Case{699, true}, Case{808, true}}) {
    SCOPED_TRACE(c.version);
    Stored stored;
    stored.version = c.version;
    TRV_CAcMeshField field;
    bool whole = true;
    Acad::ErrorStatus es;
    if (c.dxf) {
      HostDxfItemFiler filer;
      writeField(filer, stored);
      es = readField(field, filer);
      whole = readWhole(filer);
    } else {
      HostDwgItemFiler filer;
      writeField(filer, stored);
      es = readField(field, filer);
      whole = readWhole(filer);
    }
    EXPECT_EQ(es, Acad::eMakeMeProxy);
    EXPECT_FALSE(whole);
    EXPECT_EQ(field.getPtInsert(), AcGePoint3d());
    EXPECT_EQ(field.getSize(), 1);
  }
  EXPECT_EQ(boxes(), 0u);
}

// Damage stops the record with one box: a damaged DWG record stays a proxy (it is saved back
// as it came), a DXF one is a bad sequence; nothing after the damage is read.
TEST_F(AcMeshFieldRecord, DamagedRecordsStopWithOneBoxAndNothingReadPastTheDamage) {
  struct Case {
    const char* what;
    void (*damage)(Stored&);
  };
  const Case cases[] = {
      {"negative arrow count", [](Stored& s) { s.arrows = -1; }},
      {"huge lap-vector count", [](Stored& s) { s.lapVectors = 0x7fffffff; }},
      {"negative dimension count", [](Stored& s) { s.dimensions = -2; }},
      {"an item of another kind", [](Stored& s) { s.realForLayout = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stored stored;
    stored.meshLines = {appendLine()};
    c.damage(stored);
    for (const bool dxf : {false, true}) {
      host::MessageBoxes::reset();
      host::MessageBoxes::setFixedAnswer(IDIGNORE);
      TRV_CAcMeshField field;
      Acad::ErrorStatus es;
      bool whole = true;
      if (dxf) {
        HostDxfItemFiler filer;
        writeField(filer, stored);
        es = readField(field, filer);
        whole = readWhole(filer);
      } else {
        HostDwgItemFiler filer;
        writeField(filer, stored);
        es = readField(field, filer);
        whole = readWhole(filer);
      }
      EXPECT_EQ(es, dxf ? Acad::eBadDxfSequence : Acad::eMakeMeProxy) << dxf;
      EXPECT_EQ(boxes(), 1u) << dxf;
      EXPECT_FALSE(whole) << dxf;
      EXPECT_TRUE(field.getMPOSMeshlines().empty()) << dxf;
      EXPECT_EQ(field.getOldDistBothSides(), 0.0) << dxf;
    }
  }
}

// Filers that throw at an item of the field's own: the MPOS block size in DWG, the mesh style
// name in DXF.
struct DwgReadThrows : HostDwgItemFiler {
  Acad::ErrorStatus readPoint2d(AcGePoint2d*) override { throw std::runtime_error("read"); }
};
struct DwgWriteThrows : HostDwgItemFiler {
  Acad::ErrorStatus writePoint2d(const AcGePoint2d&) override { throw std::runtime_error("write"); }
};
bool isStyleName(int code, const char* value) {
  return code == AcDb::kDxfText && std::strcmp(value, "STANDARD") == 0;
}
struct DxfReadThrows : HostDxfItemFiler {
  Acad::ErrorStatus readItem(resbuf* item) override {
    const Acad::ErrorStatus es = HostDxfItemFiler::readItem(item);
    if (isStyleName(item->restype, item->resval.rstring)) throw std::runtime_error("read");
    return es;
  }
};
struct DxfWriteThrows : HostDxfItemFiler {
  Acad::ErrorStatus writeString(AcDb::DxfCode code, const char* value) override {
    if (isStyleName(code, value)) throw std::runtime_error("write");
    return HostDxfItemFiler::writeString(code, value);
  }
};

// Each filing override catches what is thrown, says so on the command line and answers its
// own status: a DWG record becomes a proxy.
TEST_F(AcMeshFieldRecord, AnExceptionWhileFilingGivesEachOverridesStatus) {
  TRV_CAcMeshField field;
  host::CommandLineCapture output;
  DwgWriteThrows dwgOut;
  EXPECT_EQ(field.dwgOutFields(&dwgOut), Acad::eAmbiguousOutput);
  DxfWriteThrows dxfOut;
  EXPECT_EQ(field.dxfOutFields(&dxfOut), Acad::eAmbiguousOutput);
  DwgReadThrows dwgIn;
  writeField(static_cast<HostDwgItemFiler&>(dwgIn), Stored());
  EXPECT_EQ(field.dwgInFields(&dwgIn), Acad::eMakeMeProxy);
  DxfReadThrows dxfIn;
  writeField(static_cast<HostDxfItemFiler&>(dxfIn), Stored());
  dxfIn.rewind();
  EXPECT_EQ(field.dxfInFields(&dxfIn), Acad::eAmbiguousInput);
  EXPECT_FALSE(output.text().empty());
  EXPECT_EQ(boxes(), 0u);
}

template <typename Filer>
void AcMeshFieldRecord::expectRowsFiledByTheirRecords() {
  Stored stored;
  stored.rows = 2;
  Filer filer;
  writeField(filer, stored);
  TRV_CAcMeshField field;
  ASSERT_EQ(readField(field, filer), Acad::eOk);
  ASSERT_EQ(field.getSize(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(field[i].getMeshField(), &field);
  // What the rows file is theirs; written, read and written again it stays the same.
  Filer first;
  ASSERT_EQ(writeFieldOut(field, first), Acad::eOk);
  TRV_CAcMeshField back;
  ASSERT_EQ(readField(back, first), Acad::eOk);
  ASSERT_EQ(back.getSize(), 2);
  EXPECT_EQ(back[1].getMeshField(), &back);
  Filer second;
  ASSERT_EQ(writeFieldOut(back, second), Acad::eOk);
  expectSameItems(second, first);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(AcMeshFieldRecord, DwgRowsAreFiledByTheirOwnRecordsForTheField) {
  expectRowsFiledByTheirRecords<HostDwgItemFiler>();
}

TEST_F(AcMeshFieldRecord, DxfRowsAreFiledByTheirOwnRecordsForTheField) {
  expectRowsFiledByTheirRecords<HostDxfItemFiler>();
}

// A DWG record naming a style the drawing lacks takes "STANDARD" and writes it back; the
// companion imports the style first when the drawing asks for it. DXF keeps the name only.
TEST_F(AcMeshFieldRecord, AMissingMeshStyleFallsBackToStandardAfterTheImportWasTried) {
  Stored stored;
  stored.style = "MISSING";
  for (const int import : {0, 1}) {
    SCOPED_TRACE(import);
    TRV_CAcMeshField::setImportMS(import);
    InstalledMeshField companion;
    HostDwgItemFiler filer;
    writeField(filer, stored);
    TRV_CAcMeshField field;
    ASSERT_EQ(readField(field, filer), Acad::eOk);
    EXPECT_EQ(companion.count("importMeshStyle"), import);
    EXPECT_EQ(field.getMeshStyle(), standardStyle());
    HostDwgItemFiler again;
    ASSERT_EQ(field.dwgOutFields(&again), Acad::eOk);
    HostDwgItemFiler expected;
    Stored standard = stored;
    standard.style = "STANDARD";
    writeField(expected, standard, field);
    expectSameItems(again, expected);

    HostDxfItemFiler dxf;
    writeField(dxf, stored);
    TRV_CAcMeshField fromDxf;
    ASSERT_EQ(readField(fromDxf, dxf), Acad::eOk);
    EXPECT_EQ(companion.count("importMeshStyle"), import);
    EXPECT_EQ(fromDxf.getMeshStyle(), nullptr);
  }
  EXPECT_EQ(boxes(), 0u);
}

// Whatever multiplier a record holds, the field counts as often as the multiplier area around
// its insert point says (once outside every area).
TEST_F(AcMeshFieldRecord, TheMultiplierIsTheOneOfTheAreaAroundTheInsertPoint) {
  Stored stored;
  stored.multiplier = 7;
  for (const bool inArea : {false, true}) {
    if (inArea) {
      TRV_CRegion::rxInit();
      TRV_CMultiplArea::rxInit();
      acrxBuildClassHierarchy();
      get_MultiplList().append(testsupport::appendEntityId(
          m_db->modelSpaceId(), new TRV_CMultiplArea(AcGePoint2d(0, 0), AcGePoint2d(10, 10), 3, 0)));
    }
    for (const bool dxf : {false, true}) {
      // Only a field of the drawing lies in one of its areas; its own part names its owner.
      const AcDbObjectId id = testsupport::appendEntityId(m_db->modelSpaceId(), new TRV_CAcMeshField());
      TRV_CAcMeshField* field = nullptr;
      ASSERT_EQ(acdbOpenObject(field, id, AcDb::kForWrite), Acad::eOk);
      if (dxf) {
        HostDxfItemFiler filer;
        writeField(filer, stored, *field);
        EXPECT_EQ(readField(*field, filer), Acad::eOk);
      } else {
        HostDwgItemFiler filer;
        writeField(filer, stored, *field);
        EXPECT_EQ(readField(*field, filer), Acad::eOk);
      }
      EXPECT_EQ(field->getMultArea(), inArea ? 3 : 1) << dxf;
      field->close();
    }
  }
}

// Stirrup fields of old records read their bending data; those before version 113 wait for
// their dimensions to be corrected, from DWG only. Their diameter joins the missing
// bending-roll diameters when read from a file.
TEST_F(AcMeshFieldRecord, OldStirrupFieldsReadTheirBendingDataAndWaitForTheirDimensions) {
  const Chunk reserved{std::string(1, '\0')};
  const Item end{90, I32(12345663)};
  // Version 28: offset, no dimension offsets and pairs, long, the diameter with an unused
  // value, shape 0 with its unused flag and value.
  const std::vector<Item> bending28 = {{210, AcGeVector3d(2, 0, 0)}, {70, I16(0)}, {70, I16(0)}, {90, Flag{1}},
                                       {40, 10.0}, {40, 0.0}, {70, I32(0)}, {90, Flag{0}}, {40, 0.0}};
  // Version 110: offset, long, formwork, the geometry and dimension parts with their blocks.
  const std::vector<Item> bending110 = {{210, AcGeVector3d(2, 0, 0)}, {90, Flag{1}}, {90, Flag{0}}, {40, 10.0},
                                        {10, AcGeVector3d()}, {70, I32(0)}, {310, reserved}, end, {70, I16(0)},
                                        {70, I16(0)}, {310, reserved}, end, {310, reserved}, end};
  struct Case {
    long version;
    I32 view;
    I32 stirrup;
    bool dxf;
    std::vector<Item> bendingData;
    bool bending;
    int queued;
  };
  const Case cases[] = {
      {28, 0, 1, false, bending28, true, 0},   {28, 4, 0, false, {}, false, 1},
      {110, 4, 0, false, bending110, true, 1}, {110, 0, 1, false, {}, false, 0},
      {807, 4, 0, false, {}, true, 0},         {807, 4, 0, true, {}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " view " << c.view << (c.dxf ? " DXF" : " DWG"));
    TRV_CRcBase::getMissingDBR().clear();
    Stored stored;
    stored.version = c.version;
    stored.view = c.view;
    stored.stirrup = c.stirrup;
    stored.bendingData = c.bendingData;
    TRV_CAcMeshField field;
    if (c.dxf) {
      HostDxfItemFiler filer(AcDb::kFileFiler);
      writeField(filer, stored);
      ASSERT_EQ(readField(field, filer), Acad::eOk);
      EXPECT_TRUE(readWhole(filer));
    } else {
      HostDwgItemFiler filer;
      writeField(filer, stored);
      ASSERT_EQ(readField(field, filer), Acad::eOk);
      EXPECT_TRUE(readWhole(filer));
    }
    EXPECT_EQ(field.getExtractAdds() != nullptr, c.bending);
    EXPECT_EQ(TRV_CAcMeshField::meshCorrDimLength(), c.queued);
    EXPECT_EQ(TRV_CRcBase::getMissingDBR().size(), c.bending ? 1u : 0u);
  }
  EXPECT_EQ(TRV_CAcMeshField::meshCorrDimLength(), 0);  // the fields have left the queue
  EXPECT_EQ(boxes(), 1u);  // the notice of older records
}

// Undo records carry no vertices: writing leaves them out, reading leaves them as they are.
TEST_F(AcMeshFieldRecord, TheUndoFilerLeavesTheVerticesAlone) {
  TRV_CAcMeshField square, plain;
  for (unsigned int i = 2; i < 4; ++i) square.addVertexAt(i, AcGePoint2d(i, 1.0));
  HostDwgItemFiler undoSquare(AcDb::kUndoFiler), undoPlain(AcDb::kUndoFiler), file;
  ASSERT_EQ(square.dwgOutFields(&undoSquare), Acad::eOk);
  ASSERT_EQ(plain.dwgOutFields(&undoPlain), Acad::eOk);
  ASSERT_EQ(square.dwgOutFields(&file), Acad::eOk);
  expectSameItems(undoSquare, undoPlain);
  EXPECT_GT(file.items().size(), undoSquare.items().size());
  TRV_CAcMeshField back;
  back.addVertexAt(2, AcGePoint2d(5.0, 5.0));
  undoSquare.rewind();
  ASSERT_EQ(back.dwgInFields(&undoSquare), Acad::eOk);
  EXPECT_TRUE(undoSquare.atEnd());
  ASSERT_EQ(back.numVerts(), 3u);
  AcGePoint2d vertex;
  back.getPointAt(2, vertex);
  EXPECT_EQ(vertex, AcGePoint2d(5.0, 5.0));
  EXPECT_EQ(boxes(), 0u);
}

// A purge filer learns the linetypes and text styles of the field's mesh style after the end
// marker; a field without a style names none.
TEST_F(AcMeshFieldRecord, APurgeFilerKeepsTheLinetypesAndTextStylesOfTheFieldsStyle) {
  TRV_CAcMeshField field;
  field.setMeshStyle(const_cast<TRV_CMeshStyle*>(standardStyle()));
  HostDwgItemFiler purge(AcDb::kPurgeFiler), file;
  ASSERT_EQ(field.dwgOutFields(&purge), Acad::eOk);
  ASSERT_EQ(field.dwgOutFields(&file), Acad::eOk);
  AcDbObjectIdArray ids;
  standardStyle()->getAllLinetypes(ids);
  standardStyle()->getAllTextstyles(ids);
  ASSERT_FALSE(ids.isEmpty());
  // The record as a file filer gets it, then one hard pointer per name.
  const std::size_t record = file.items().size();
  ASSERT_EQ(purge.items().size(), record + static_cast<std::size_t>(ids.length()));
  for (int i = 0; i < ids.length(); ++i) {
    const HostDwgItem& item = purge.items()[record + static_cast<std::size_t>(i)];
    EXPECT_STREQ(hostDwgItemTypeName(item.type), hostDwgItemTypeName(HostDwgItemType::kHardPointerId)) << i;
    EXPECT_EQ(item.id, ids[i]) << i;
  }

  // In a drawing without mesh styles the field has none, and names nothing.
  AcDbDatabase bare;
  acdbHostApplicationServices()->setWorkingDatabase(&bare);
  TRV_CAcMeshField alone;
  HostDwgItemFiler purgeAlone(AcDb::kPurgeFiler), fileAlone;
  ASSERT_EQ(alone.dwgOutFields(&purgeAlone), Acad::eOk);
  ASSERT_EQ(alone.dwgOutFields(&fileAlone), Acad::eOk);
  EXPECT_EQ(purgeAlone.items().size(), fileAlone.items().size());
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
}

TEST_F(AcMeshFieldRecord, ANewerFieldInADrawingStaysAProxyAndComesBackUnchanged) {
  const AcDbObjectId id = testsupport::appendEntityId(m_db->modelSpaceId(), new TRV_CAcMeshField());
  std::string text, error;
  ASSERT_TRUE(writeDxfText(*m_db, text, error)) << error;
  const std::string current = "100\nTRV_CAcMeshField\n 90\n807\n";
  const std::size_t at = text.find(current);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, current.size(), "100\nTRV_CAcMeshField\n 90\n808\n");
  HostReadReport report;
  auto fromText = readDxfText(text, report);
  ASSERT_NE(fromText, nullptr);
  AcDbObjectId readId;
  ASSERT_EQ(fromText->getAcDbObjectId(readId, false, id.handle()), Acad::eOk);
  AcDbObject* read = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(read, readId, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(read->isAProxy());
  read->close();
  std::string again;
  ASSERT_TRUE(writeDxfText(*fromText, again, error)) << error;
  const std::size_t start = text.find("TRV_B_REINFORCEMENT_MESH\n  5\n");
  ASSERT_NE(start, std::string::npos);
  const std::string record = text.substr(start, text.find("\n  0\n", start) - start);
  EXPECT_NE(again.find(record), std::string::npos);
}

}  // namespace

namespace {

class AcMeshFieldRows : public AcMeshFieldRecord {};

// A field that goes takes its laid meshes out of the drawing's numbering.
TEST_F(AcMeshFieldRows, AFieldThatGoesTakesItsLaidMeshesOutOfTheNumbering) {
  const TRV_LabelPair label{"M1", ""};
  auto* field = new TRV_CAcMeshField();
  TRV_CMeshPlaced* sheet = (*field)[0][0];
  sheet->setLabelSubLabel(label);
  ASSERT_EQ(trv_getPM()->add(sheet), 1);
  ASSERT_EQ(trv_getPM()->find(label, 0), sheet);
  delete field;
  EXPECT_EQ(trv_getPM()->find(label, 0), nullptr);
}

// Every laid mesh equal to the model, the model itself excepted, takes the size given.
TEST_F(AcMeshFieldRows, LaidMeshesEqualToAModelTakeTheSizeGiven) {
  TRV_CAcMeshField field;
  TRV_CMeshRow row(&field);
  TRV_CMeshPlaced model, size;
  model.setMeshRow(&row);
  size.setMeshRow(&row);
  const double length = 2.0, width = 1.0;
  size.initGeoPL(nullptr, &length, &width);
  TRV_CMeshPlaced* laid = field[0][0];
  field.makeEqual(*laid, size);
  EXPECT_NE(laid->getRealLength(), length);  // the model keeps its size
  field.makeEqual(model, size);
  EXPECT_EQ(laid->getRealLength(), length);
  EXPECT_EQ(laid->getRealWidth(), width);
  EXPECT_EQ(field.getTotalNr(laid->getLabelSubLabel()), 0.0);  // no stirrup field
}

}  // namespace

namespace {

constexpr double kQuarterTurn = 1.5707963267948966;

// Stirrup meshes of older drawings: the fields of view 4 that a drawing file holds wait until
// the drawing is read whole, then each becomes a bar mark with its view, or stays as it is and
// is named in the drawing's one notice.
class OldStirrupFields : public AcMeshFieldRecord {
 protected:
  void SetUp() override {
    AcMeshFieldRecord::SetUp();
    registerBarClasses();
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(m_db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName("BUEGEL");
    ASSERT_EQ(layers->add(m_layer, layer), Acad::eOk);
    layer->close();
    layers->close();
    // The laid mesh the bar mark takes its label, size and label placing from.
    TRV_CMeshPlaced* sheet = m_rows[0][0];
    sheet->setLabelSubLabel({"M7", "a"});
    const double length = 2.5, width = 1.25, angle = kQuarterTurn;
    sheet->initGeoPL(nullptr, &length, &width, nullptr, nullptr, nullptr, &angle);
    sheet->getPlDataNc(nullptr).setMBView(static_cast<TRV_CNBEnums::MBView>(2));
    // The polyline part of the records: in model space, on the layer, starting at (0.5, 0.5).
    for (unsigned int i = 0; i < 3; ++i) m_outline.addVertexAt(i, AcGePoint2d(0.5 + i, 0.5 + (i == 2 ? 1 : 0)));
    ASSERT_EQ(m_outline.setLayer(m_layer), Acad::eOk);
    m_outline.setOwnerId(m_db->modelSpaceId());
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
    m_read.reset();
    AcMeshFieldRecord::TearDown();
  }

  // Bending data with a hook length of 0.15 and a formwork shift of (0.5, 0.25), read from
  // their record.
  static TRV_CExtractAdds bendingData(bool lengthwise, bool formwork) {
    TRV_CExGeoAdds geo;
    geo.setStDiam(6.0);
    geo.getHookValuesNc().setBothLength(0.15);
    HostDwgItemFiler filer;
    writeItems(filer, {{210, AcGeVector3d(0.5, 0.25, 0)}, {90, Bool32{lengthwise ? 1 : 0}},
                       {90, Bool32{formwork ? 1 : 0}}, {90, Bool32{0}}});
    geo.dwgOutFields(&filer);
    TRV_CExDimAdds().dwgOutFields(&filer);
    writeItems(filer, {{310, Chunk{std::string(1, '\0')}}, {90, I32(12345663)}});
    TRV_CExtractAdds adds;
    EXPECT_EQ(adds.dwgInFields(&filer, nullptr, 807), Acad::eOk);
    return adds;
  }
  // A current record of view 4 with the laid rows and the bending data.
  Stored stirrupField(const TRV_CExtractAdds& adds) const {
    Stored stored;
    stored.view = TRV_CAcMeshField::kOldStirrupView;
    stored.bending = &adds;
    stored.rowsOf = &m_rows;
    return stored;
  }

  // m_db with one field record per entry in model space, on layer BUEGEL with an outline that
  // starts at (0.5, 0.5), saved in the host's own format and opened as the shell opens a
  // drawing: read, made the working drawing, the load reactor told. Answers the fields'
  // handles.
  std::vector<AcDbHandle> open(const std::vector<Stored>& fields) {
    std::vector<AcDbHandle> handles;
    for (const Stored& stored : fields) {
      HostDwgItemFiler filer(AcDb::kFileFiler, m_db);
      writeField(filer, stored, m_outline);
      HostProxyRecord record;
      record.className = "TRV_CAcMeshField";
      record.dxfName = "TRV_B_REINFORCEMENT_MESH";
      record.appName = "VEDEDERI_ROD";
      record.isEntity = true;
      record.dwgVersion = 25;
      record.maintenanceVersion = 76;
      record.dwgBytes = filer.toBytes();
      handles.push_back(testsupport::appendEntityId(m_db->modelSpaceId(), AcDbProxyEntity::make(record)).handle());
    }
    std::string bytes, error;
    EXPECT_TRUE(writeNativeBuffer(*m_db, bytes, error)) << error;
    HostReadReport report;
    m_read = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
    if (m_read == nullptr) {
      ADD_FAILURE() << "the drawing does not read";
      return handles;
    }
    acdbHostApplicationServices()->setWorkingDatabase(m_read.get());
    TRV_CLoadReactor reactor;
    acrxEvent()->addReactor(&reactor);
    acrxEvent()->fireInitialDwgFileOpenComplete(m_read.get());
    acrxEvent()->removeReactor(&reactor);
    return handles;
  }
  // The object of the opened drawing under the handle, erased or not.
  AcDbObject* readObject(const AcDbHandle& handle) const {
    AcDbObjectId id;
    if (m_read->getAcDbObjectId(id, false, handle) != Acad::eOk) return nullptr;
    return id.hostObject();
  }
  // The bar marks in a drawing's model space (the opened drawing's) that are not erased.
  std::vector<const TRV_CBarMark*> barMarks() const { return barMarksOf(m_read.get()); }
  static std::vector<const TRV_CBarMark*> barMarksOf(AcDbDatabase* db) {
    std::vector<const TRV_CBarMark*> marks;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return marks;
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      it->getEntityId(id);
      if (const auto* mark = dynamic_cast<const TRV_CBarMark*>(id.hostObject()); mark != nullptr && !mark->isErased())
        marks.push_back(mark);
    }
    delete it;
    space->close();
    return marks;
  }

  AcDbObjectId m_layer;
  AcDbPolyline m_outline;
  TRV_CAcMeshField m_rows;
  std::unique_ptr<AcDbDatabase> m_read;
};

// The field gives way to a bar mark of its mesh type with the label, size and placing of its
// laid mesh; a view shows the mark in the field's outline, and a second one, moved by the
// scaled formwork shift, when the bending data ask for it.
TEST_F(OldStirrupFields, AFieldOfTheOldFormReadsAsABarMarkWithItsViews) {
  struct Case {
    bool lengthwise;
    bool formwork;
    double length;
  };
  const Case cases[] = {{true, false, 1.25}, {false, true, 2.5}};
  const TRV_CExtractAdds adds[] = {bendingData(true, false), bendingData(false, true)};
  host::CommandLineCapture commandLine;
  const std::vector<AcDbHandle> handles = open({stirrupField(adds[0]), stirrupField(adds[1])});
  ASSERT_NE(m_read, nullptr);
  const std::vector<const TRV_CBarMark*> marks = barMarks();
  ASSERT_EQ(marks.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(testing::Message() << (c.lengthwise ? "lengthwise" : "across") << (c.formwork ? ", formwork" : ""));
    ASSERT_NE(readObject(handles[k]), nullptr);
    EXPECT_TRUE(readObject(handles[k])->isErased());
    const TRV_CBarMark& mark = *marks[(marks[0]->getSMLong() != 0) == c.lengthwise ? 0 : 1];
    EXPECT_EQ(mark.getSMLong() != 0, c.lengthwise);
    EXPECT_EQ(mark.getLabelSubLabel(), (TRV_LabelPair{"M7", "a"}));
    EXPECT_EQ(mark.getMaterial(), "B500A");
    EXPECT_EQ(mark.getSMType(), "Q188A");
    EXPECT_EQ(mark.getSMLength(), c.length);
    EXPECT_EQ(mark.getBendingRadius(), 0.012);
    EXPECT_EQ(mark.getDiameter(), 6.0);
    EXPECT_TRUE(mark.getHookValues() == adds[k].getHookValues());
    EXPECT_EQ(mark.ownerId(), m_read->modelSpaceId());
    EXPECT_EQ(mark.layerId().handle(), m_layer.handle());
    ASSERT_EQ(mark.getNrOfViews(), c.formwork ? 2 : 1);
    const AcGePoint3d starts[2] = {AcGePoint3d(0.5, 0.5, 0), AcGePoint3d(1.5, 1.0, 0)};
    for (int i = 0; i < mark.getNrOfViews(); ++i) {
      SCOPED_TRACE(i);
      const TRV_CRcBMView* view = mark.getViewNr(i);
      ASSERT_NE(view, nullptr);
      EXPECT_EQ(view->getViewType(), i == 0 ? TRV_CViewObject::kOrig_BM : TRV_CViewObject::kFormwork_BM);
      EXPECT_EQ(view->ownerId(), m_read->modelSpaceId());
      EXPECT_EQ(view->layerId(), mark.layerId());
      EXPECT_EQ(view->getStyleId(), get_MeshStyleObj("STANDARD", m_read.get())->objectId());
      EXPECT_EQ(view->numVerts(), 3u);
      EXPECT_TRUE(view->getPtInsert().isEqualTo(starts[i]));
      EXPECT_EQ(view->getAngle(), kQuarterTurn);
      EXPECT_EQ(view->getAnglePoly(), kQuarterTurn);
      EXPECT_EQ(view->getNmCorrect(), 2.0);
    }
    // The label block of the original view stands at the field's insert point.
    const TRV_CRcBMView* original = mark.getViewNr(0);
    EXPECT_TRUE(original->getBMViewData(nullptr).getVecToBlock().isEqualTo(AcGeVector3d(0.5, 1.5, 0)));
    EXPECT_EQ(original->getSMMBView(), 2);
  }
  // Both marks are numbered in the opened drawing.
  std::set<const TRV_CMeshBarBase*> numbered;
  for (const TRV_CBarMark* mark : marks)
    if (trv_getPM()->contains(const_cast<TRV_CBarMark*>(mark)) != 0) numbered.insert(mark);
  EXPECT_EQ(numbered.size(), 2u);
  EXPECT_EQ(commandLine.text().find("WARN"), std::string::npos) << commandLine.text();
  EXPECT_TRUE(m_read->undoRecording());
  EXPECT_EQ(boxes(), 0u);
}

// A field that lacks its bending data or a laid mesh stays as it is read; one notice of the
// drawing names each such field with what it lacks, and the other fields are converted.
TEST_F(OldStirrupFields, AFieldThatLacksAPartStaysAndTheNoticeNamesIt) {
  const TRV_CExtractAdds adds = bendingData(true, false);
  Stored noBending;  // before version 29 only the stirrup flag brings bending data
  noBending.version = 28;
  noBending.view = TRV_CAcMeshField::kOldStirrupView;
  Stored noLaidMesh = stirrupField(adds);
  noLaidMesh.rowsOf = nullptr;
  host::CommandLineCapture commandLine;
  const std::vector<AcDbHandle> handles = open({noBending, stirrupField(adds), noLaidMesh});
  ASSERT_NE(m_read, nullptr);
  for (const std::size_t kept : {std::size_t{0}, std::size_t{2}}) {
    SCOPED_TRACE(kept);
    const auto* field = dynamic_cast<const TRV_CAcMeshField*>(readObject(handles[kept]));
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->isErased());
    EXPECT_EQ(field->getMeshView(), TRV_CAcMeshField::kOldStirrupView);
    EXPECT_EQ(field->getExtractAdds() != nullptr, kept == 2);
  }
  EXPECT_TRUE(readObject(handles[1])->isErased());
  EXPECT_EQ(barMarks().size(), 1u);
  const std::string& text = commandLine.text();
  char names[3][17] = {};
  for (int i = 0; i < 3; ++i) handles[static_cast<std::size_t>(i)].getIntoAsciiBuffer(names[i]);
  EXPECT_NE(text.find(std::string(names[0]) + ": no bending data"), std::string::npos) << text;
  EXPECT_NE(text.find(std::string(names[2]) + ": no laid mesh"), std::string::npos) << text;
  EXPECT_EQ(text.find(std::string(names[1]) + ":"), std::string::npos) << text;
  const std::string heading = "could not be turned into bar marks";
  ASSERT_NE(text.find(heading), std::string::npos) << text;
  EXPECT_EQ(text.find(heading, text.find(heading) + 1), std::string::npos) << text;
}

// Only a field read from a drawing file waits for the conversion: not one read from DXF, where
// the old form stays a field, nor an undo record, which the writer makes with the bending data.
TEST_F(OldStirrupFields, OnlyAFieldReadFromADrawingFileWaits) {
  const TRV_CExtractAdds adds = bendingData(true, false);
  TRV_CAcMeshField source;
  HostDwgItemFiler file;
  writeField(file, stirrupField(adds), m_outline);
  ASSERT_EQ(source.dwgInFields(&file), Acad::eOk);
  struct Case {
    const char* name;
    bool dxf;
    AcDb::FilerType type;
    bool converted;
  };
  const Case cases[] = {
      {"file", false, AcDb::kFileFiler, true},
      {"DXF file", true, AcDb::kFileFiler, false},
      {"undo", false, AcDb::kUndoFiler, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* field = new TRV_CAcMeshField();
    const AcDbObjectId id = testsupport::appendEntityId(m_db->modelSpaceId(), field);
    ASSERT_EQ(acdbOpenObject(field, id, AcDb::kForWrite), Acad::eOk);
    if (c.dxf) {
      HostDxfItemFiler filer(c.type);
      writeField(filer, stirrupField(adds), m_outline);
      ASSERT_EQ(readField(*field, filer), Acad::eOk);
    } else {
      HostDwgItemFiler filer(c.type, m_db);
      ASSERT_EQ(source.dwgOutFields(&filer), Acad::eOk);
      ASSERT_EQ(field->dwgInFields(&filer), Acad::eOk);
      EXPECT_TRUE(filer.atEnd());
    }
    EXPECT_NE(field->getExtractAdds(), nullptr);
    field->close();
    const std::size_t before = barMarksOf(m_db).size();
    TRV_CAcMeshField::convertOldStirrups(m_db);
    EXPECT_EQ(field->isErased(), c.converted);
    EXPECT_EQ(barMarksOf(m_db).size(), before + (c.converted ? 1u : 0u));
  }
}

// An append that fails stops the conversion: the field stays, and so does undo recording.
TEST_F(OldStirrupFields, AFailedAppendKeepsTheField) {
  const TRV_CExtractAdds adds = bendingData(true, true);
  auto* field = new TRV_CAcMeshField();
  const AcDbObjectId id = testsupport::appendEntityId(m_db->modelSpaceId(), field);
  ASSERT_EQ(acdbOpenObject(field, id, AcDb::kForWrite), Acad::eOk);
  HostDwgItemFiler filer(AcDb::kFileFiler, m_db);
  writeField(filer, stirrupField(adds), m_outline);
  ASSERT_EQ(readField(*field, filer), Acad::eOk);
  // Owned by a table, the field has no block to append to.
  field->setOwnerId(m_db->layerTableId());
  EXPECT_EQ(field->convertToSteelbar(), TRV_CAcMeshField::StirrupKept::kNotAppended);
  EXPECT_FALSE(field->isErased());
  EXPECT_TRUE(m_db->undoRecording());
  EXPECT_EQ(boxes(), 1u);
  EXPECT_TRUE(barMarksOf(m_db).empty());
  field->setOwnerId(m_db->modelSpaceId());
  field->close();
}

}  // namespace
