// The mesh parameters and their holder object: creation with and without the companion,
// grades per layout, the record item by item at the current version, every older version
// gate (records built from item lists), and newer or too old records staying proxies
// through a DXF file.
#include "TRV_CMeshParam.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayoutManager.h"
#include "AcRxClass.h"
#include "ClassRegistration.h"
#include "DxfFile.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "HostReadReport.h"
#include "MeshParamDrawing.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"
#include "TRV_CDictParam.h"
#include "TRV_CMeshStyle.h"
#include "trv_meshfunctions.h"
#include "trv_meshstyles.h"

namespace {

using recorditems::Bool32;
using recorditems::Chunk;
using recorditems::expectSameItems;
using recorditems::I16;
using recorditems::I32;
using recorditems::Id;
using recorditems::Item;
using recorditems::Mode;
using recorditems::writeItems;

// The version the writers file. The proxy test further down looks for the same number as text, so
// both change together.
constexpr int kCurrent = 807;
// Stands after the version and again as the last item, so a record cut before its end can be
// recognised by the missing second one.
constexpr I32 kMarker = 12345663;

// The scale travels as the eight raw bytes of a double inside a chunk, in the byte order of the
// machine.
std::string scaleBlock(double scale) {
  std::string bytes(8, '\0');
  std::memcpy(&bytes[0], &scale, 8);
  return bytes;
}

// A record of version v, every value away from the defaults; the grades of version 700 on
// are kept under `layout`, plus an entry under an id that names nothing.
std::vector<Item> storedRecord(int v, AcDbObjectId layout, I16 selector = 1) {
  // Each condition below is a version gate, and the items follow the order in which the readers
  // ask for them. An item moved or given a wrong gate shifts all that come after it.
  std::vector<Item> items{{90, I32(v)}, {90, kMarker}};
  if (v >= 600) {
    items.push_back({1, std::string("trvstli_43.tab")});
    items.push_back({1, std::string("trvbsusr_43.dvb")});
  } else {
    // Before version 600 a number stood for the two file names. Selector 1 means the same "_43"
    // names that the newer records spell out, so both kinds can be checked alike.
    items.push_back({70, selector});
  }
  items.push_back({70, Mode{1}});
  for (const char* text : {"P-", "A", "-S"}) items.push_back({1, std::string(text)});
  // The fourth value, 7.5, is the one read back through getTolSimCross.
  for (double d : {1.5, 2.5, 6.5, 7.5}) items.push_back({40, d});
  if (v >= 700) items.push_back({290, Bool32{0}});
  if (v >= 800) {
    items.push_back({290, Bool32{1}});
    items.push_back({290, Bool32{1}});
  }
  if (v >= 200) items.push_back({70, I16(3)});
  if (v >= 700) {
    for (const char* grade : {"S7", "M7", "C7"}) {
      // From version 700 on each grade is a small table of its own: a count, then a layout id and
      // a name per entry. With one entry that makes three items per grade.
      items.push_back({70, I16(1)});
      items.push_back({330, Id{layout}});
      items.push_back({1, std::string(grade)});
    }
  } else if (v >= 400) {
    // Versions 400 to 699 have one name per grade and no layout; below 400 there are no grades at
    // all.
    for (const char* grade : {"S4", "M4", "C4"}) items.push_back({1, std::string(grade)});
  }
  if (v >= 400) items.push_back({40, 2.5});
  if (v >= 800) {
    items.push_back({40, 0.3});
    items.push_back({40, 0.6});
  }
  // Four filed integers that no getter in these tests returns; they matter here for their place in
  // the order and for being written back unchanged.
  if (v >= 600)
    for (I32 value : {I32(0), I32(0), I32(0), I32(34566344)}) items.push_back({90, value});
  if (v >= 100) items.push_back({310, Chunk{scaleBlock(50.0)}});
  items.push_back({90, kMarker});
  return items;
}

using MeshParam = MeshParamDrawing;

TEST_F(MeshParam, ANewDrawingWithoutTheCompanionHasTheDefaults) {
  const TRV_CMeshParam* param = TRV_CMeshParam::instance();
  EXPECT_EQ(TRV_CMeshParam::instance(m_db), param);
  EXPECT_STREQ(param->getUsedStliTab(), "trvstli_49.tab");
  EXPECT_STREQ(param->getUsedBsUsrDvb(), "trvbsusr_49.dvb");
  EXPECT_STREQ(param->getCountVar(), "1");
  EXPECT_EQ(param->getTolSimCross(), 5.0);
  EXPECT_EQ(param->getUseLike4Poly(), 1);
  EXPECT_EQ(param->getLengthFac(), 1);
  EXPECT_EQ(param->getBfeInfluenceFactor(1), 0.5);
  EXPECT_EQ(param->getMuMScale(), 25.0);
  // A new drawing's lap length is this large negative number, whereas a record older than version
  // 400 reads as 3.0.
  EXPECT_EQ(param->getConcreteLapLength(), -3.4028234663852886e+38);
  EXPECT_EQ(param->getInitDone(), 0);
  EXPECT_STREQ(param->getSteelGrade(m_db), "");
  EXPECT_STREQ(param->getMeshGrade(m_db), "");
  EXPECT_STREQ(param->getConcreteGrade(m_db), "");
  // The stored grades of a new drawing are empty, yet these two functions still answer with a
  // grade of their own.
  CString grade;
  trv_bmmatrDBX(grade);
  EXPECT_STREQ(grade, "500M");
  trv_bsmatrDBX(grade);
  EXPECT_STREQ(grade, "500S");
}

TEST_F(MeshParam, TheCompanionInitialisesNewParametersAndSuppliesMissingGrades) {
  companion::InstalledMeshField meshField;
  companion::InstalledViewObject viewObject;
  std::vector<AcDbDatabase*> given;
  // Records which database each call hands to the companion, so both the number and the order of
  // the calls can be checked.
  meshField.onInitMeshParam = [&](TRV_CMeshParam*, AcDbDatabase* db) { given.push_back(db); };
  const TRV_CMeshParam* param = TRV_CMeshParam::instance();
  // Created (with the database asked for, null here), then offered again while not done.
  EXPECT_EQ(given, (std::vector<AcDbDatabase*>{nullptr, nullptr}));
  // instanceNc offers the parameters to the companion a third time before setInitDone runs; the
  // instance call on the next line then adds none.
  TRV_CMeshParam::instanceNc()->setInitDone();
  TRV_CMeshParam::instance();
  EXPECT_EQ(given.size(), 3u);  // the instanceNc above came while it was not done yet
  EXPECT_STREQ(param->getUsedStliTab(), "");  // the companion fills the names

  // The grades were not set, so the first getter for each asks the companion and stores the
  // answer.
  EXPECT_STREQ(param->getSteelGrade(m_db), "B500B");
  EXPECT_STREQ(param->getMeshGrade(m_db), "B500A");
  EXPECT_STREQ(param->getConcreteGrade(m_db), "C30/37");
  EXPECT_EQ(viewObject.count("steelGradeText"), 1);
  EXPECT_EQ(meshField.count("getMeshGradeText"), 1);
  // Kept: asked once.
  param->getMeshGrade(m_db);
  EXPECT_EQ(meshField.count("getMeshGradeText"), 1);
  // Resets the counters, so the notification count starts at zero for the working drawing.
  meshField.clear();
  TRV_CMeshParam::instanceNc();
  EXPECT_EQ(meshField.count("notifyMeshParamWrite"), 1);
  AcDbDatabase other;
  TRV_CMeshParam::instanceNc(&other);
  EXPECT_EQ(meshField.count("notifyMeshParamWrite"), 1);  // not the working drawing
  // Three calls so far plus two for the other drawing, which is created and then offered again
  // while not done. The first of these is entry 3, with its own database instead of null.
  ASSERT_EQ(given.size(), 5u);
  EXPECT_EQ(given[3], &other);
}

TEST_F(MeshParam, GradesAreKeptPerLayoutAndAMissingOneIsCopiedFromTheFirst) {
  TRV_CMeshParam* param = TRV_CMeshParam::instanceNc();
  param->setSteelGrade("B500");
  EXPECT_STREQ(param->getSteelGrade(m_db), "B500");
  AcDbLayoutManager* layouts = acdbHostApplicationServices()->layoutManager();
  ASSERT_EQ(layouts->setCurrentLayout("Layout1", m_db), Acad::eOk);
  // If both layouts had the same key, the checks below would pass without testing anything.
  ASSERT_NE(TRV_CMeshParam::activeLayoutKey(), modelKey());
  param->setMeshGrade("M-LAYOUT");
  EXPECT_STREQ(param->getSteelGrade(m_db), "B500");  // a copy, now under the layout
  ASSERT_EQ(layouts->setCurrentLayout("Model", m_db), Acad::eOk);
  // Changes the model's entry after the copy was made. Layout1 still answering "B500" shows that
  // it has its own entry and does not look at the model's.
  param->setSteelGrade("B550");
  ASSERT_EQ(layouts->setCurrentLayout("Layout1", m_db), Acad::eOk);
  EXPECT_STREQ(param->getSteelGrade(m_db), "B500");
  EXPECT_STREQ(param->getMeshGrade(m_db), "M-LAYOUT");
  // Another drawing asking gets the first entry, whatever layout is active.
  AcDbDatabase other;
  // "B550" is the model's present value, which is the first entry. Layout1 is active at this
  // moment and would give "B500".
  EXPECT_STREQ(param->getSteelGrade(&other), "B550");
}

TEST_F(MeshParam, TheRecordOfTheCurrentVersionFollowsItsTableItemByItem) {
  TRV_CMeshParam* param = TRV_CMeshParam::instanceNc();
  {
    HostDwgItemFiler in;
    writeItems(in, storedRecord(kCurrent, modelKey()));
    // The DWG reader gets the database as an argument, while the DXF reader takes the filer alone.
    ASSERT_EQ(param->dwgInFields(&in, m_db), Acad::eOk);
    EXPECT_TRUE(in.atEnd());
  }
  HostDwgItemFiler dwg;
  ASSERT_EQ(param->dwgOutFields(&dwg), Acad::eOk);
  // Reading and writing must give back the very list that was read, with each item in its place;
  // the DXF form is held against the same list.
  expectSameItems(dwg, storedRecord(kCurrent, modelKey()));
  HostDxfItemFiler dxf;
  ASSERT_EQ(param->dxfOutFields(&dxf), Acad::eOk);
  expectSameItems(dxf, storedRecord(kCurrent, modelKey()));
  dxf.rewind();
  // The ids in the filer belong to the drawing that is replaced here, so the entry's layout does
  // not match any in the new one. The read itself still succeeds.
  newDrawing();
  ASSERT_EQ(TRV_CMeshParam::instanceNc()->dxfInFields(&dxf), Acad::eOk);
  EXPECT_STREQ(TRV_CMeshParam::instance()->getConcreteGrade(m_db), "");  // other drawing's key
}

TEST_F(MeshParam, EveryOlderVersionIsReadIntoTheCurrentLayout) {
  // The pairs 800/799, 700/699, 600/599, 400/399, 200/199 and 100/99 lie on both sides of a gate,
  // the others between gates. 22 is the lowest version read here; 21 is refused in the proxy test.
  const int versions[] = {807, 800, 799, 750, 700, 699, 650, 600, 599, 500,
                          400, 399, 200, 199, 100, 99, 22};
  for (int v : versions) {
    for (bool viaDxf : {false, true}) {
      SCOPED_TRACE(std::string(viaDxf ? "DXF " : "DWG ") + std::to_string(v));
      // A fresh drawing for each pass, so a value left by the previous record cannot hide one that
      // was not read.
      newDrawing();
      TRV_CMeshParam* p = TRV_CMeshParam::instanceNc();
      Acad::ErrorStatus es;
      if (viaDxf) {
        HostDxfItemFiler filer;
        writeItems(filer, storedRecord(v, modelKey()));
        es = p->dxfInFields(&filer);
      } else {
        HostDwgItemFiler filer;
        writeItems(filer, storedRecord(v, modelKey()));
        es = p->dwgInFields(&filer, m_db);
        EXPECT_TRUE(filer.atEnd());
      }
      ASSERT_EQ(es, Acad::eOk);
      // Holds for all versions: from 600 on the names are in the record, below that they come from
      // selector 1.
      EXPECT_STREQ(p->getUsedStliTab(), "trvstli_43.tab");
      EXPECT_STREQ(p->getUsedBsUsrDvb(), "trvbsusr_43.dvb");
      EXPECT_EQ(p->getCountMode(), 1);
      EXPECT_STREQ(p->getSuffix(), "-S");
      EXPECT_EQ(p->getTolSimCross(), 7.5);
      EXPECT_EQ(p->getUseLike4Poly(), v >= 700 ? 0 : 1);
      EXPECT_EQ(p->getCountInBlks(), v >= 800 ? 1 : 0);
      EXPECT_EQ(p->getTbPerVp(), v >= 800 ? 1 : 0);
      EXPECT_EQ(p->getLengthFac(), v >= 200 ? 3 : 1);
      // Three sources by version: the entry under the model's key (700 on), the single names (400
      // to 699), and fixed names for older records. The fixed ones are not the empty strings a new
      // drawing starts with.
      const char* steel = v >= 700 ? "S7" : v >= 400 ? "S4" : "550S";
      const char* mesh = v >= 700 ? "M7" : v >= 400 ? "M4" : "550M";
      const char* concrete = v >= 700 ? "C7" : v >= 400 ? "C4" : "B 25";
      EXPECT_STREQ(p->getSteelGrade(m_db), steel);
      EXPECT_STREQ(p->getMeshGrade(m_db), mesh);
      EXPECT_STREQ(p->getConcreteGrade(m_db), concrete);
      EXPECT_EQ(p->getConcreteLapLength(), v >= 400 ? 2.5 : 3.0);
      // Records below 800 have no factors and read as 0.25 and 0.5; the 0.5 is also what a new
      // drawing has.
      EXPECT_EQ(p->getBfeInfluenceFactor(0), v >= 800 ? 0.3 : 0.25);
      EXPECT_EQ(p->getBfeInfluenceFactor(1), v >= 800 ? 0.6 : 0.5);
      // From version 100 on the eight bytes of the chunk give 50.0; below that there is no chunk
      // and the default 25.0 remains.
      EXPECT_EQ(p->getMuMScale(), v >= 100 ? 50.0 : 25.0);
      EXPECT_EQ(p->getInitDone(), 1);
    }
  }
}

TEST_F(MeshParam, ARecordCutShortLeavesTheParametersUninitialised) {
  // Ten items end after the second of the four reals. The other length lacks just the closing
  // marker, so even a record with all its values counts as incomplete without it.
  for (std::size_t kept : {std::size_t{10}, storedRecord(kCurrent, modelKey()).size() - 1}) {
    for (bool viaDxf : {false, true}) {
      SCOPED_TRACE(std::string(viaDxf ? "DXF, " : "DWG, ") + std::to_string(kept) + " items");
      newDrawing();
      std::vector<Item> items = storedRecord(kCurrent, modelKey());
      items.resize(kept);
      TRV_CMeshParam* p = TRV_CMeshParam::instanceNc();
      if (viaDxf) {
        HostDxfItemFiler filer;
        writeItems(filer, items);
        p->dxfInFields(&filer);
      } else {
        HostDwgItemFiler filer;
        writeItems(filer, items);
        p->dwgInFields(&filer, m_db);
      }
      // The state is what is tested, not the returned status: parameters from a damaged record
      // must not pass as initialised.
      EXPECT_EQ(p->getInitDone(), 0);
    }
  }
}

TEST_F(MeshParam, TheTableSelectorOfOldRecordsPicksTheFileNames) {
  for (I16 selector : {I16(0), I16(1), I16(2)}) {
    SCOPED_TRACE(selector);
    newDrawing();
    TRV_CMeshParam* p = TRV_CMeshParam::instanceNc();
    HostDwgItemFiler filer;
    // Version 500 lies below 600, where the record still has the selector in place of the names.
    writeItems(filer, storedRecord(500, modelKey(), selector));
    ASSERT_EQ(p->dwgInFields(&filer, m_db), Acad::eOk);
    // Just selector 1 picks the older pair. 0 and 2 both lead to the "_49" names that a new
    // drawing has.
    EXPECT_STREQ(p->getUsedStliTab(), selector == 1 ? "trvstli_43.tab" : "trvstli_49.tab");
    EXPECT_STREQ(p->getUsedBsUsrDvb(), selector == 1 ? "trvbsusr_43.dvb" : "trvbsusr_49.dvb");
  }
}

TEST_F(MeshParam, GradesOfNoLayoutAreNotWritten) {
  // Parameters made while no drawing is the working one keep their grades under the null id.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  AcDbDatabase other;
  const TRV_CMeshParam* param = TRV_CMeshParam::instance(&other);
  // Set back before writing, so the missing grades are due to how the parameters were made and not
  // to the state while they are filed.
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
  HostDxfItemFiler dxf;
  param->dxfOutFields(&dxf);
  int zeroCounts = 0;
  // Stops one item early because each item is judged with the one after it. The first two counts
  // are followed by the next count (70), the third by the lap length (40). The length factor
  // before them is 1 and so is not counted.
  for (std::size_t i = 0; i + 1 < dxf.items().size(); ++i)
    if (dxf.items()[i].code == 70 && dxf.items()[i].integer == 0 &&
        (dxf.items()[i + 1].code == 70 || dxf.items()[i + 1].code == 40))
      ++zeroCounts;  // the three grade counts, between the length factor and the lap length
  EXPECT_EQ(zeroCounts, 3);
  // Group 330 holds the layout id of an entry, so none may appear when no grade is written.
  for (const HostDxfItem& item : dxf.items()) EXPECT_NE(item.code, 330);
}

TEST_F(MeshParam, TheHolderRegistersAndFilesTheParametersOfItsDrawing) {
  testsupport::expectClassRegistration(
      TRV_CDictParam::desc(), {"TRV_CDictParam", "AcDbObject", "TRV_CDictParam", "VEDEDERI_ROD", 25, 76, 0});

  TRV_CMeshParam::instanceNc()->setPrefix("HOLDER");
  auto* holder = new TRV_CDictParam();
  AcDbObjectId id;
  // The holder files the parameters of the drawing it sits in, so it has to be in the database
  // before it writes.
  ASSERT_EQ(m_db->addAcDbObject(id, holder), Acad::eOk);
  HostDwgItemFiler dwg;
  ASSERT_EQ(holder->dwgOutFields(&dwg), Acad::eOk);
  HostDxfItemFiler dxf;
  ASSERT_EQ(holder->dxfOutFields(&dxf), Acad::eOk);
  holder->close();

  AcDbDatabase other;
  for (bool viaDxf : {false, true}) {
    SCOPED_TRACE(viaDxf ? "DXF" : "DWG");
    auto* copy = new TRV_CDictParam();
    // Added to the other drawing first, for the same reason: the reader fills the parameters of
    // the holder's own database.
    ASSERT_EQ(other.addAcDbObject(id, copy), Acad::eOk);
    dwg.rewind();
    dxf.rewind();
    EXPECT_EQ(viaDxf ? copy->dxfInFields(&dxf) : copy->dwgInFields(&dwg), Acad::eOk);
    EXPECT_STREQ(TRV_CMeshParam::instance(&other)->getPrefix(), "HOLDER");
    EXPECT_EQ(TRV_CMeshParam::instance(&other)->getInitDone(), 1);
    // Clears the prefix, otherwise the DXF pass could find "HOLDER" left over from the DWG pass
    // and succeed without reading.
    TRV_CMeshParam::instanceNc(&other)->setPrefix("");
    copy->close();
  }
}

// The record of the first object of that subclass: from its subclass marker to the next
// entity or object.
std::string recordOf(const std::string& text, const std::string& subclass) {
  // Searches for the whole marker lines, group code included, so the same name elsewhere in the
  // text is not taken for the start.
  const std::size_t at = text.find("100\n" + subclass + "\n");
  if (at == std::string::npos) return "";
  // The record ends before the next group 0, written as "  0". If none follows, the length becomes
  // larger than the text and substr returns the rest.
  return text.substr(at, text.find("\n  0\n", at) - at);
}

TEST_F(MeshParam, RecordsOfVersionsTheReadersRefuseStayProxiesThroughAFile) {
  const std::string text = drawingText();
  const struct {
    const char* subclass;
    const char* version;
  } cases[] = {{"TRV_CDictParam", "808"}, {"TRV_CDictParam", "21"}, {"TRV_CMeshStyle", "808"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.subclass) + " " + c.version);
    std::string changed = text;
    // The version has to follow the marker directly and be 807. When the current version rises,
    // this text must follow, or the assertion below stops the test.
    const std::string current = "100\n" + std::string(c.subclass) + "\n 90\n807\n";
    const std::size_t at = changed.find(current);
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, current.size(), "100\n" + std::string(c.subclass) + "\n 90\n" + c.version + "\n");

    HostReadReport report;
    std::unique_ptr<AcDbDatabase> read = readDxfText(changed, report);
    ASSERT_NE(read, nullptr);
    // The newer record is kept, with a notice and no damage.
    EXPECT_TRUE(report.ok()) << report.text();
    EXPECT_EQ(report.noticeCount(), 1u) << report.text();
    std::string back, error;
    ASSERT_TRUE(writeDxfText(*read, back, error)) << error;
    const std::string record = recordOf(changed, c.subclass);
    // Without this check two empty results would compare equal although the record was not found.
    ASSERT_FALSE(record.empty());
    // Compared as text, so the proxy has to keep the group codes and the number format as well as
    // the values.
    EXPECT_EQ(recordOf(back, c.subclass), record);
  }
}

// A holder record without its subclass marker (or under another marker) is not read as
// default parameters: the reader refuses it, and the host names it and keeps it as a proxy
// that writes its items back unchanged.
TEST_F(MeshParam, AHolderRecordWithoutItsSubclassMarkerIsKeptAsAProxy) {
  const std::string text = drawingText();
  const std::string marker = "100\nTRV_CDictParam\n";
  // The empty replacement removes the marker; the other one puts a foreign subclass name in its
  // place.
  for (const char* replacement : {"", "100\nTRV_CDictRcParam\n"}) {
    SCOPED_TRACE(replacement);
    std::string changed = text;
    const std::size_t at = changed.find(marker);
    ASSERT_NE(at, std::string::npos);
    // The first 40 characters after the marker serve to recognise the record's items in the file
    // written back.
    const std::string items = changed.substr(at + marker.size(), 40);
    changed.replace(at, marker.size(), replacement);

    HostReadReport report;
    std::unique_ptr<AcDbDatabase> read = readDxfText(changed, report);
    ASSERT_NE(read, nullptr);
    EXPECT_NE(report.text().find("the reader of TRV_CDictParam failed"), std::string::npos) << report.text();
    EXPECT_NE(report.text().find("kept as a proxy"), std::string::npos) << report.text();
    std::string back, error;
    ASSERT_TRUE(writeDxfText(*read, back, error)) << error;
    // The replacement and the items must still be adjacent, so a foreign marker is also kept where
    // it stood.
    EXPECT_NE(back.find(replacement + items), std::string::npos);
  }
}

}  // namespace
