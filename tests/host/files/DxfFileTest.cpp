// DXF drawing files: a drawing with every host entity, tables, blocks, layouts and a custom
// object written, read back and written again gives the same file; damaged files keep what
// is readable and name the damage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbLayout.h"
#include "AcDbLine.h"
#include "AcDbProxyObject.h"
#include "AcDbSymbolTable.h"
#include "AcRxClass.h"
#include "AcUt.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "HostDxfCommon.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostText.h"
#include "NativeFile.h"
#include "RichDrawing.h"
#include "SymbolTableRecords.h"

namespace {

std::string temporaryPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("cadhost-dxf-" + std::to_string(getpid()) + "-" + name + ".dxf"))
      .string();
}

std::string fileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string write(AcDbDatabase& db) {
  std::string text, error;
  EXPECT_TRUE(writeDxfText(db, text, error)) << error;
  return text;
}

int countEntities(const AcDbDatabase& db, const char* className) {
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(db.modelSpaceId().hostObject());
  int count = 0;
  for (AcDbObjectId id : block->hostEntityIds()) {
    const AcDbObject* object = id.hostObject();
    if (object != nullptr && !object->isErased() && std::string(object->isA()->name()) == className) ++count;
  }
  return count;
}

// The text with the first `from` replaced by `to`.
std::string replacedFirst(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

bool mentions(const HostReadReport& report, const std::string& text) {
  return report.text().find(text) != std::string::npos;
}

}  // namespace

TEST(DxfFile, WritingWhatWasReadGivesTheSameFile) {
  auto original = testsupport::richDrawing();
  const std::string path = temporaryPath("roundtrip");
  std::string error;
  ASSERT_TRUE(writeDxfFile(*original, path, error)) << error;
  const std::string first = fileText(path);

  HostReadReport report;
  std::unique_ptr<AcDbDatabase> read = readDxfFile(path, report);
  ASSERT_NE(read, nullptr) << report.text();
  EXPECT_TRUE(report.ok()) << report.text();
  EXPECT_EQ(write(*read), first);
  std::remove(path.c_str());

  // What the file carries arrives where the modules look for it.
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(read->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  AcDbLayerTableRecord* walls = nullptr;
  ASSERT_EQ(layers->getAt("WALLS", walls, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(walls->isOff() && walls->isLocked() && !walls->isFrozen());
  EXPECT_EQ(walls->color().colorIndex(), 3);
  EXPECT_EQ(walls->lineWeight(), AcDb::kLnWt035);
  EXPECT_EQ(host::filing::recordName(walls->linetypeObjectId()), "Dashed");
  EXPECT_EQ(read->clayer(), walls->objectId());
  walls->close();
  layers->close();
  EXPECT_EQ(read->luprec(), 2);
  EXPECT_EQ(read->ucsxdir(), AcGeVector3d(0, 1, 0));
  EXPECT_EQ(host::filing::recordName(read->textstyle()), "Mono");

  AcDbDictionary* named = nullptr;
  ASSERT_EQ(read->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  AcDbObjectId customId;
  ASSERT_EQ(named->getAt("TEST_DXF", customId), Acad::eOk);
  named->close();
  const auto* custom = dynamic_cast<const DxfFileTestObject*>(customId.hostObject());
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->count, 70000);
  EXPECT_EQ(custom->label, "B\xFC" "gel");
  EXPECT_EQ(custom->length, 0.1 + 0.2);
  const auto* line = dynamic_cast<const AcDbLine*>(custom->target.hostObject());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->ownerId(), read->modelSpaceId());
  EXPECT_EQ(line->startPoint(), AcGePoint3d(0.1, 0.2, 0.3));
  EXPECT_FALSE(line->extensionDictionary().isNull());
  ASSERT_EQ(line->reactors()->length(), 1);
  EXPECT_EQ(acdbPersistentReactorObjectId(line->reactors()->at(0)), customId);
  AcDbLine* lineOpen = nullptr;
  ASSERT_EQ(acdbOpenObject(lineOpen, line->objectId(), AcDb::kForRead), Acad::eOk);
  resbuf* xdata = lineOpen->xData("TEST_DXF_APP");
  lineOpen->close();
  ASSERT_NE(xdata, nullptr);
  ASSERT_NE(xdata->rbnext, nullptr);
  EXPECT_STREQ(xdata->rbnext->resval.rstring, "\xB0" "C");
  acutRelRb(xdata);
  EXPECT_EQ(countEntities(*read, "AcDb2dPolyline"), 1);
  const auto* paper = dynamic_cast<const AcDbBlockTableRecord*>(read->paperSpaceId().hostObject());
  ASSERT_NE(paper, nullptr);
  EXPECT_EQ(paper->hostEntityIds().size(), 1u);
  EXPECT_FALSE(paper->getLayoutId().isNull());
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(read->getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
  AcDbObjectId sheetId;
  EXPECT_EQ(blocks->getAt("*Paper_Space0", sheetId), Acad::eOk);
  blocks->close();
  const auto* sheet = dynamic_cast<const AcDbBlockTableRecord*>(sheetId.hostObject());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->hostEntityIds().size(), 1u);
  const auto* layout = dynamic_cast<const AcDbLayout*>(sheet->getLayoutId().hostObject());
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->getBlockTableRecordId(), sheetId);
  EXPECT_EQ(layout->getTabOrder(), 2);
  EXPECT_EQ(layout->plotPaperUnits(), AcDbLayout::kInches);
  EXPECT_EQ(layout->plotRotation(), AcDbLayout::k90degrees);
  double width = 0.0, height = 0.0;
  layout->getPlotPaperSize(width, height);
  EXPECT_EQ(width, 279.4);
  EXPECT_EQ(height, 431.8);
  AcGePoint2d limMin, limMax;
  layout->getLimits(limMin, limMax);
  EXPECT_EQ(limMin, AcGePoint2d(-0.25, -0.5));
  EXPECT_EQ(limMax, AcGePoint2d(16.75, 10.5));
}

namespace {

// The file as another program sees it: the test object's class and application are unknown;
// `more` replaces other texts.
void goneClass(std::string& text, std::vector<std::pair<std::string, std::string>> more = {}) {
  more.insert(more.begin(), {{"DxfFileTestObject", "DxfFileTestGone"}, {"TEST_DXF_OBJECT", "TEST_DXF_GONE"}});
  for (const auto& [from, to] : more) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  }
}

}  // namespace

TEST(DxfFile, ClassThatIsGoneBecomesAProxyThatKeepsItsRecord) {
  auto db = testsupport::richDrawing();
  std::string text = write(*db);
  goneClass(text);
  HostReadReport report;
  auto read = readDxfText(text, report);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(report.problems.size(), 1u) << report.text();
  EXPECT_TRUE(mentions(report, "DxfFileTestGone")) << report.text();

  AcDbDictionary* named = nullptr;
  ASSERT_EQ(read->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  AcDbObjectId proxyId;
  ASSERT_EQ(named->getAt("TEST_DXF", proxyId), Acad::eOk);
  named->close();
  EXPECT_TRUE(proxyId.hostObject()->isAProxy());

  // The record goes out as it came, and the class entry says that it was a proxy.
  const std::string again = write(*read);
  const std::size_t record = text.find("TEST_DXF_GONE\n  5\n");
  ASSERT_NE(record, std::string::npos);
  const std::string original = text.substr(record, text.find("\n  0\n", record) - record);
  EXPECT_NE(again.find(original), std::string::npos) << original;
  EXPECT_NE(again.find("DxfFileTestGone\n  3\nTEST_DXF_APP\n 90\n129\n 91\n1\n280\n1\n"), std::string::npos);
  HostReadReport secondReport;
  auto second = readDxfText(again, secondReport);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(write(*second), again);
}

// A 32-bit group written above INT32_MAX (another program's unsigned writer) reaches a reader
// whole, and a proxy keeps it as the file held it, through DXF and the native format alike.
TEST(DxfFile, AValueAboveInt32MaxIsKeptAsTheFileHeldIt) {
  auto db = testsupport::richDrawing();
  std::string text = write(*db);
  goneClass(text, {{"\n 90\n70000\n", "\n 90\n4294967295\n"}});
  HostReadReport report;
  auto read = readDxfText(text, report);
  ASSERT_NE(read, nullptr);
  const std::string again = write(*read);
  EXPECT_NE(again.find("\n 90\n4294967295\n"), std::string::npos);
  std::string bytes, error;
  ASSERT_TRUE(writeNativeBuffer(*read, bytes, error)) << error;
  HostReadReport nativeReport;
  auto native = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), nativeReport);
  ASSERT_NE(native, nullptr) << nativeReport.text();
  EXPECT_NE(write(*native).find("\n 90\n4294967295\n"), std::string::npos);

  // The filer hands it out with its bits in rlong and its whole value to hostItemInteger.
  HostDxfItemFiler filer;
  HostDxfItem item;
  item.code = 90;
  item.integer = -1;
  item.unsignedInteger = true;
  ASSERT_EQ(filer.appendItem(item), Acad::eOk);
  filer.writeInt32(static_cast<AcDb::DxfCode>(90), -1);
  resbuf rb{};
  ASSERT_EQ(filer.readItem(&rb), Acad::eOk);
  EXPECT_EQ(rb.resval.rlong, -1);
  EXPECT_EQ(hostItemInteger(rb), 4294967295LL);
  EXPECT_FALSE(hostItemIntegerFits(rb, INT32_MIN, INT32_MAX));
  ASSERT_EQ(filer.readItem(&rb), Acad::eOk);
  EXPECT_EQ(hostItemInteger(rb), -1);
  EXPECT_TRUE(hostItemIntegerFits(rb, INT16_MIN, INT16_MAX));
}

// A proxy keeps 64-bit groups (160-169) at both ends of their range and the handles of 480 and
// 481 as the file held them, through DXF and the native format; a value its group's kind does
// not hold is damage: the record is named and left out.
TEST(DxfFile, SixtyFourBitAndHandleGroupsAreKeptAndWiderValuesAreDamage) {
  auto db = testsupport::richDrawing();
  std::string good = write(*db);
  goneClass(good);
  const std::size_t record = good.find("TEST_DXF_GONE\n  5\n");
  ASSERT_NE(record, std::string::npos);
  const std::string groups = "160\n-9223372036854775808\n169\n9223372036854775807\n480\n" +
                             good.substr(record + 18, good.find('\n', record + 18) - record - 18) + "\n481\n1A2B3C\n";
  good.insert(good.find("\n  0\n", record) + 1, groups);
  {
    HostReadReport report;
    auto read = readDxfText(good, report);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(report.problems.size(), 1u) << report.text();  // the class that is gone
    EXPECT_NE(write(*read).find(groups), std::string::npos);
    std::string bytes, error;
    ASSERT_TRUE(writeNativeBuffer(*read, bytes, error)) << error;
    HostReadReport nativeReport;
    auto native = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), nativeReport);
    ASSERT_NE(native, nullptr) << nativeReport.text();
    EXPECT_NE(write(*native).find(groups), std::string::npos);
  }
  const struct {
    const char* from;
    const char* to;
  } wider[] = {
      {"169\n9223372036854775807\n", "169\n9223372036854775808\n"},
      {"160\n-9223372036854775808\n", "160\n-9223372036854775809\n"},
      {"160\n-9223372036854775808\n", "160\n1.5\n"},
      {"481\n1A2B3C\n", "481\n1A2B3X\n"},
  };
  for (const auto& c : wider) {
    SCOPED_TRACE(c.to);
    std::string text = good;
    text.replace(text.find(c.from), std::strlen(c.from), c.to);
    HostReadReport report;
    auto read = readDxfText(text, report);
    ASSERT_NE(read, nullptr);
    const std::string to(c.to);
    const std::size_t value = to.find('\n') + 1;
    EXPECT_TRUE(mentions(report, "bad value \"" + to.substr(value, to.size() - value - 1) + "\" in group " +
                                     to.substr(0, value - 1) + "; kept unchanged as a proxy"))
        << report.text();
    // The record is kept as it came, the value the group cannot hold included.
    EXPECT_NE(write(*read).find(to), std::string::npos);
  }
  // Extended data alike: 1070 and 1071 are signed, 16 and 32 bits; the message names the group
  // and its value.
  const struct {
    const char* wide;
    const char* said;
  } wideXData[] = {
      {"1070\n4294967295\n", "damaged extended data (group 1070 holds 4294967295); the extended data is left out"},
      {"1070\n70000\n", "damaged extended data (group 1070 holds 70000); the extended data is left out"},
      {"1071\n4294967295\n", "damaged extended data (group 1071 holds 4294967295); the extended data is left out"},
      {"1071\n-2147483649\n", "extended data: bad value \"-2147483649\" in group 1071; the record is left out"},
  };
  for (const auto& [wide, said] : wideXData) {
    SCOPED_TRACE(wide);
    std::string text = good;
    text.replace(text.find("1070\n7\n"), 7, wide);
    HostReadReport report;
    auto read = readDxfText(text, report);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(report.ok());
    EXPECT_TRUE(mentions(report, said)) << report.text();
    EXPECT_EQ(write(*read).find(wide), std::string::npos);
  }
}

// Each damaged file names the damage and keeps every record it can read.
TEST(DxfFile, DamagedFilesKeepWhatIsReadable) {
  auto db = std::make_unique<AcDbDatabase>();
  testsupport::appendEntityId(db->modelSpaceId(), new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0)));
  testsupport::appendEntityId(db->modelSpaceId(), new AcDbLine(AcGePoint3d(3, 3, 0), AcGePoint3d(4, 4, 0)));
  testsupport::appendEntityId(db->modelSpaceId(), new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 5.5));
  testsupport::appendEntityId(db->modelSpaceId(), new AcDbLine(AcGePoint3d(5, 5, 0), AcGePoint3d(6, 6, 0)));
  const std::string good = write(*db);

  const auto replaced = [&](const std::string& from, const std::string& to) { return replacedFirst(good, from, to); };
  const std::size_t entities = good.find("ENTITIES");
  struct Case {
    const char* name;
    std::string text;
    const char* problem;
    int lines, circles;
  };
  const Case cases[] = {
      {"missing EOF", good.substr(0, good.rfind("  0\nEOF")), "without EOF", 3, 1},
      {"bad group code", replaced(" 10\n3.0\n", "1x0\n3.0\n"), "bad group code", 2, 1},
      {"bad number", replaced(" 40\n5.5\n", " 40\n5,5\n"), "bad value \"5,5\" in group 40", 3, 0},
      {"point without y", replaced(" 21\n6.0\n", ""), "without its y group 21", 2, 1},
      {"unknown record", replaced("  0\nCIRCLE\n", "  0\nWOBBLE\n"), "record type WOBBLE is unknown", 3, 0},
      {"truncated section", good.substr(0, good.find(" 11\n6.0", entities) + 4), "not closed by ENDSEC", 2, 1},
      {"damaged preview",
       replaced("  0\nEOF", "  0\nSECTION\n  2\nTHUMBNAILIMAGE\n 90\n2\n310\n01\nx1\n02\n  0\nENDSEC\n  0\nEOF"),
       "section THUMBNAILIMAGE is damaged", 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> read;
    ASSERT_NO_THROW(read = readDxfText(c.text, report));
    ASSERT_NE(read, nullptr) << report.text();
    EXPECT_TRUE(mentions(report, c.problem)) << report.text();
    EXPECT_EQ(countEntities(*read, "AcDbLine"), c.lines) << report.text();
    EXPECT_EQ(countEntities(*read, "AcDbCircle"), c.circles) << report.text();
    // The readable rest is a whole drawing again.
    std::string text, error;
    EXPECT_TRUE(writeDxfText(*read, text, error)) << error;
  }

  HostReadReport report;
  EXPECT_EQ(readDxfText("no drawing at all\n", report), nullptr);
  EXPECT_FALSE(report.ok());
  HostReadReport missing;
  EXPECT_EQ(readDxfFile(temporaryPath("missing"), missing), nullptr);
  EXPECT_TRUE(mentions(missing, "cannot open"));
}

namespace {

// Sections kept whole as other programs write them: the preview image (its byte count, then
// its bytes in lines of hex digits) and a solid's modeler data (schemas, then records whose
// binary data follow their byte count, 94).
const std::string kPreview = "  0\nSECTION\n  2\nTHUMBNAILIMAGE\n 90\n6\n310\n280000\n310\n00B4FF\n  0\nENDSEC\n";
const std::string kModelerData =
    "  0\nSECTION\n  2\nACDSDATA\n 70\n2\n 71\n2\n"
    "  0\nACDSSCHEMA\n 90\n0\n  1\nAcDb3DSolid_ASM_Data\n  2\nAcDbDs::ID\n280\n10\n 91\n8\n  2\nASM_Data\n280\n15\n"
    " 91\n0\n101\nACDSRECORD\n 95\n0\n 90\n2\n  2\nAcDbDs::TreatedAsObjectData\n280\n1\n291\n1\n"
    "  0\nACDSRECORD\n 90\n1\n  2\nAcDbDs::ID\n280\n10\n320\n2F\n  2\nASM_Data\n280\n15\n"
    " 94\n5\n310\n0001\n310\n02037F\n"
    "  0\nENDSEC\n";

// A drawing of one line whose .cdw holds `sections` as its setting of the sections kept whole,
// written by the native writer and read back.
std::unique_ptr<AcDbDatabase> readThroughCdw(const std::string& sections, HostReadReport& report) {
  AcDbDatabase db;
  testsupport::appendEntityId(db.modelSpaceId(), new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0)));
  db.hostKeptSections() = sections;
  std::string bytes, error;
  EXPECT_TRUE(writeNativeBuffer(db, bytes, error)) << error;
  return readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

}  // namespace

// The sections kept whole are checked as they are read, from DXF and from a .cdw alike: binary
// data that readers of the format refuse (an odd number of hex digits, another character), a
// byte count its data do not fill, a record the section holds no such, or a second section of a
// name is named as damage and left out, so that no output carries it.
TEST(DxfFile, KeptSectionsAreCheckedAsTheyAreRead) {
  auto db = std::make_unique<AcDbDatabase>();
  testsupport::appendEntityId(db->modelSpaceId(), new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0)));
  const std::string good = write(*db);
  const std::string both = kPreview + kModelerData;
  const struct {
    const char* name;
    std::string sections;
    const char* said;  // null: sound
    std::string kept;
  } cases[] = {
      {"sound sections", both, nullptr, both},
      {"odd number of hex digits", replacedFirst(both, "310\n280000\n", "310\n28000\n"),
       "section THUMBNAILIMAGE is damaged (binary data (310) that is no even number of hex digits); it is left out",
       kModelerData},
      {"a letter that is no hex digit", replacedFirst(both, "310\n0001\n", "310\n0G01\n"),
       "section ACDSDATA is damaged (binary data (310) that is no even number of hex digits)", kPreview},
      {"a blank after the hex digits", replacedFirst(both, "310\n02037F\n", "310\n02037F \n"),
       "section ACDSDATA is damaged (binary data (310) that is no even number of hex digits)", kPreview},
      {"preview byte count above its data", replacedFirst(both, " 90\n6\n", " 90\n7\n"),
       "section THUMBNAILIMAGE is damaged (byte count (90) 7 where its data holds 6 bytes)", kModelerData},
      {"record byte count below its data", replacedFirst(both, " 94\n5\n", " 94\n4\n"),
       "section ACDSDATA is damaged (byte count (94) 4 where its data holds 5 bytes)", kPreview},
      {"binary data without a byte count", replacedFirst(both, " 94\n5\n", ""),
       "section ACDSDATA is damaged (binary data (310) without its byte count (94))", kPreview},
      {"a record in the preview", replacedFirst(both, "00B4FF\n", "00B4FF\n  0\nLINE\n  8\n0\n"),
       "section THUMBNAILIMAGE is damaged (it holds a record \"LINE\", which no such section holds)", kModelerData},
      {"a record of another kind among the modeler data",
       replacedFirst(both, "  0\nACDSRECORD", "  0\nLINE\n  8\n0\n  0\nACDSRECORD"),
       "section ACDSDATA is damaged (it holds a record \"LINE\", which no such section holds)", kPreview},
      {"another group in the preview", replacedFirst(both, "00B4FF\n", "00B4FF\n 70\n1\n"),
       "section THUMBNAILIMAGE is damaged (group 70, which no preview image holds)", kModelerData},
      {"a second preview", both + kPreview, "a second section THUMBNAILIMAGE; it is left out", both},
  };
  for (const auto& c : cases) {
    for (const bool native : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (native ? " through a .cdw" : " in DXF"));
      HostReadReport report;
      const auto read = native ? readThroughCdw(c.sections, report)
                               : readDxfText(replacedFirst(good, "  0\nEOF", c.sections + "  0\nEOF"), report);
      ASSERT_NE(read, nullptr) << report.text();
      EXPECT_EQ(report.ok(), c.said == nullptr) << report.text();
      if (c.said != nullptr) EXPECT_TRUE(mentions(report, c.said)) << report.text();
      EXPECT_EQ(report.damageCount(), c.said == nullptr ? 0u : 1u) << report.text();
      EXPECT_EQ(read->hostKeptSections(), c.kept);
      EXPECT_EQ(countEntities(*read, "AcDbLine"), 1);
      // What is kept goes into the output whole, and only that.
      const std::string again = write(*read);
      EXPECT_NE(again.find("  0\nENDSEC\n" + c.kept + "  0\nEOF"), std::string::npos);
    }
  }
}

// A .cdw's setting of the sections kept whole holds those only, each once, whole and closed:
// what else it held would go into every DXF file written from it (a second ENTITIES section,
// which readers take for the drawing's own).
TEST(DxfFile, ACdwKeepsOnlyTheSectionsTheDxfReaderKeeps) {
  const std::string entities =
      "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\n99\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n"
      " 10\n0\n 20\n0\n 30\n0\n 11\n9\n 21\n9\n 31\n0\n  0\nENDSEC\n";
  const std::string header = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n";
  const std::string objects =
      "  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n  0\nENDSEC\n";
  const std::string unclosed = kModelerData.substr(0, kModelerData.rfind("  0\nENDSEC\n"));
  const struct {
    const char* name;
    std::string setting;
    const char* said;
    std::string kept;
  } cases[] = {
      {"an ENTITIES section after the preview", kPreview + entities,
       "the setting DXF_SECTIONS: section \"ENTITIES\" is not one kept whole; it is left out", kPreview},
      {"a HEADER section", header + kModelerData, "section \"HEADER\" is not one kept whole", kModelerData},
      {"an OBJECTS section", kPreview + objects, "section \"OBJECTS\" is not one kept whole", kPreview},
      {"a section without ENDSEC before another", unclosed + kPreview,
       "section \"ACDSDATA\" is not closed by ENDSEC; it is left out", kPreview},
      {"a section without ENDSEC at the end", kPreview + unclosed, "section \"ACDSDATA\" is not closed by ENDSEC",
       kPreview},
      {"a record outside any section", "  0\nLINE\n  8\n0\n" + kPreview, "a record \"LINE\" outside any section",
       kPreview},
      {"groups after ENDSEC", replacedFirst(kPreview, "ENDSEC\n", "ENDSEC\n  2\nENTITIES\n") + kModelerData,
       "section THUMBNAILIMAGE is damaged (groups after its ENDSEC)", kModelerData},
      {"text that is no DXF", kPreview + "x\n", "the setting DXF_SECTIONS: its text is damaged", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostReadReport report;
    const auto read = readThroughCdw(c.setting, report);
    ASSERT_NE(read, nullptr) << report.text();
    EXPECT_TRUE(mentions(report, c.said)) << report.text();
    EXPECT_EQ(report.damageCount(), 1u) << report.text();
    EXPECT_EQ(read->hostKeptSections(), c.kept);
    // The DXF written has one section of each kind and the drawing's one line.
    const std::string text = write(*read);
    for (const char* section : {"HEADER", "ENTITIES", "OBJECTS"})
      EXPECT_EQ(occurrences(text, std::string("SECTION\n  2\n") + section + "\n"), 1u) << section;
    HostReadReport again;
    const auto back = readDxfText(text, again);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(again.ok()) << again.text();
    EXPECT_EQ(countEntities(*back, "AcDbLine"), 1);
  }
}

// A message quotes what the file holds safely: no byte of it a terminal takes for a control
// (C0, DEL, C1, nor a "\U+XXXX" of one, which becomes the control as the text leaves as UTF-8),
// a long value cut with its length named, every quote closed. A short file's end is said once,
// at its last line.
TEST(DxfFile, MessagesQuoteTheFileSafelyAndNameTheEndOnce) {
  auto db = std::make_unique<AcDbDatabase>();
  testsupport::appendEntityId(db->modelSpaceId(), new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(3, 3, 0)));
  testsupport::appendEntityId(db->modelSpaceId(), new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 5.5));
  const std::string good = write(*db);
  const auto replaced = [&](const std::string& from, const std::string& to) { return replacedFirst(good, from, to); };
  const std::size_t shortEnd = good.find(" 40\n5.5\n") + 4;  // the file ends after the radius's code
  const struct {
    const char* name;
    std::string text;
    const char* said;
  } cases[] = {
      {"control and high bytes in a group code", replaced(" 11\n3.0\n", "\x1b[2J\xff\n3.0\n"),
       "bad group code \"\\x1b[2J\\xff\""},
      {"control bytes in a value", replaced(" 40\n5.5\n", " 40\n5\x1b]0;x\x07\x9d" "5\n"),
       "bad value \"5\\x1b]0;x\\x07\\x9d5\" in group 40"},
      {"an escape of a control in a value", replaced(" 40\n5.5\n", " 40\n\\U+009B2J\\U+001b\\U+00E9\n"),
       "bad value \"\\u009b2J\\u001b\\U+00E9\" in group 40"},
      {"a quote in a value", replaced(" 40\n5.5\n", " 40\n5\"5\n"), "bad value \"5\\\"5\" in group 40"},
      {"a long value", replaced(" 40\n5.5\n", " 40\n" + std::string(5000, '7') + "\n"),
       "bad value \"7777777777777777777777777777777777777777\"... (5000 bytes) in group 40"},
      {"a control in a record type", replaced("  0\nCIRCLE\n", "  0\nCIR\x1b" "CLE\n"),
       "record type CIR\\x1bCLE is unknown"},
      {"a short file", good.substr(0, shortEnd),
       "the file ends without EOF inside section ENTITIES, which is not closed by ENDSEC: it is truncated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostReadReport report;
    ASSERT_NE(readDxfText(c.text, report), nullptr);
    const std::string text = report.text();
    EXPECT_TRUE(mentions(report, c.said)) << text;
    const std::string shown = host::cp1252ToUtf8(text);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const auto byte = static_cast<unsigned char>(shown[i]);
      EXPECT_TRUE((byte >= 0x20 && byte != 0x7F) || byte == '\n') << "byte " << int(byte) << " in " << text;
      // C1 controls in UTF-8: C2 80 to C2 9F.
      if (byte == 0xC2 && i + 1 < shown.size()) EXPECT_GE(static_cast<unsigned char>(shown[i + 1]), 0xA0u) << text;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::size_t quotes = 0;
      for (std::size_t i = 0; i < line.size(); ++i) quotes += line[i] == '"' && (i == 0 || line[i - 1] != '\\');
      EXPECT_EQ(quotes % 2, 0u) << line;
    }
  }
  // The short file: its end once, at its last line, and the record it cuts named without it.
  HostReadReport report;
  readDxfText(good.substr(0, shortEnd), report);
  const std::size_t lastLine = static_cast<std::size_t>(std::count(good.begin(), good.begin() + shortEnd, '\n'));
  std::size_t ends = 0;
  for (const HostReadProblem& p : report.problems) {
    const bool end = p.message.find("truncated") != std::string::npos || p.message.find("ends") != std::string::npos ||
                     p.message.find("end of the text") != std::string::npos;
    ends += end;
    if (end) EXPECT_EQ(p.line, lastLine) << report.text();
  }
  EXPECT_EQ(ends, 1u) << report.text();
  EXPECT_TRUE(mentions(report, "group code 40 without a value at line " + std::to_string(lastLine))) << report.text();
}

// A number no drawing holds is damage in every real-valued group, whoever reads it: a host
// record, a custom object through the DXF filer, extended data. The record is named and left
// out as a damaged one is (extended data with its object), except a custom record, which is
// kept as it came as a proxy; nothing else is lost.
TEST(DxfFile, NonFiniteNumbersAreDamage) {
  auto drawing = testsupport::richDrawing();
  const std::string good = write(*drawing);
  const struct {
    const char* name;
    std::string group;  // as written, the number last
    const char* named;
    int linesLost;
    bool keptAsItCame;
  } places[] = {
      {"radius of a circle", " 40\n0.5\n", "CIRCLE", 0, false},
      {"number of a custom object", " 40\n0.30000000000000004\n", "TEST_DXF_OBJECT", 0, true},
      {"real of extended data", "1040\n0.1\n", "LINE", 1, false},
  };
  for (const auto& place : places) {
    for (const char* bad : {"nan", "-nan", "inf", "-Infinity", "1e309"}) {
      SCOPED_TRACE(std::string(place.name) + " \"" + bad + "\"");
      std::string text = good;
      const std::size_t at = text.find(place.group);
      ASSERT_NE(at, std::string::npos);
      const std::size_t number = place.group.rfind('\n', place.group.size() - 2) + 1;
      text.replace(at + number, place.group.size() - number - 1, bad);
      HostReadReport report;
      std::unique_ptr<AcDbDatabase> read = readDxfText(text, report);
      ASSERT_NE(read, nullptr) << report.text();
      EXPECT_TRUE(mentions(report, std::string("bad value \"") + bad + "\"")) << report.text();
      EXPECT_TRUE(mentions(report, place.named)) << report.text();
      EXPECT_EQ(mentions(report, "kept unchanged as a proxy"), place.keptAsItCame) << report.text();
      EXPECT_EQ(countEntities(*read, "AcDbLine"), countEntities(*drawing, "AcDbLine") - place.linesLost);
      std::string again, error;
      EXPECT_TRUE(writeDxfText(*read, again, error)) << error;
      // The writer makes no such number: only a kept record gives back the one it came with.
      EXPECT_EQ(again.find(std::string("\n") + bad + "\n") != std::string::npos, place.keptAsItCame);
      if (place.keptAsItCame) continue;
      EXPECT_EQ(again.find("\nnan\n"), std::string::npos);
      EXPECT_EQ(again.find("\ninf\n"), std::string::npos);
    }
  }
}

// A custom record whose groups the tag layer cannot turn into items is kept as its class
// reader's damage is: named, whole as it came, as a proxy that DXF and the native format give
// back unchanged; the links of other records to it (the dictionary entry, the line's reactor)
// stay.
TEST(DxfFile, CustomRecordsTheTagLayerRefusesAreKeptAsTheyCame) {
  auto drawing = testsupport::richDrawing();
  const std::string good = write(*drawing);
  const auto recordOf = [](const std::string& text) {
    const std::size_t at = text.find("  0\nTEST_DXF_OBJECT\n");
    return at == std::string::npos ? std::string() : text.substr(at, text.find("\n  0\n", at + 1) - at);
  };
  const std::string record = recordOf(good);
  ASSERT_NE(record.find(" 90\n70000\n  1\n"), std::string::npos) << record;
  const struct {
    const char* name;
    std::string from, to;  // in the record
    const char* problem;
  } cases[] = {
      {"real not finite", " 40\n0.30000000000000004\n", " 40\n-inf\n", "bad value \"-inf\" in group 40"},
      {"integer as a real", " 90\n70000\n", " 90\n1e3\n", "bad value \"1e3\" in group 90"},
      {"integer of 33 bits", " 90\n70000\n", " 90\n8589934592\n", "bad value \"8589934592\" in group 90"},
      {"point without y", " 90\n70000\n", " 90\n70000\n 10\n1.5\n", "point group 10 without its y group 20"},
      // A y group alone is a real to the tag layer: the class's reader refuses it.
      {"y without its point", " 90\n70000\n", " 90\n70000\n 20\n1.5\n", "failed (eBadDxfSequence (52)); kept as a proxy"},
      {"extended data out of place", " 90\n70000\n", " 90\n70000\n1001\nTEST_DXF_APP\n",
       "damaged extended data (group 1 holds \"B\xFC" "gel\", which is no group of extended data); kept unchanged as a proxy"},
      {"extended point without y", " 40\n0.30000000000000004\n",
       " 40\n0.30000000000000004\n1001\nTEST_DXF_APP\n1010\n1.0\n", "without its y group 1020"},
      // Codes no item holds go back as their lines, whatever number the code line holds.
      {"code line of letters", " 90\n70000\n", " 90\n70000\nabc\nhello\n", "bad group code \"abc\""},
      {"code -32768", " 90\n70000\n", " 90\n70000\n-32768\nhello\n", "unknown group code -32768;"},
      {"code 98304, -32768 in 16 bits", " 90\n70000\n", " 90\n70000\n98304\nhello\n", "unknown group code 98304;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string damaged = record;
    damaged.replace(damaged.find(c.from), c.from.size(), c.to);
    std::string text = good;
    text.replace(text.find(record), record.size(), damaged);
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> read = readDxfText(text, report);
    ASSERT_NE(read, nullptr) << report.text();
    EXPECT_FALSE(report.ok());
    EXPECT_TRUE(mentions(report, c.problem)) << report.text();
    EXPECT_TRUE(mentions(report, ": TEST_DXF_OBJECT ")) << report.text();
    EXPECT_TRUE(mentions(report, "as a proxy")) << report.text();

    AcDbDictionary* named = nullptr;
    ASSERT_EQ(read->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
    AcDbObjectId kept;
    EXPECT_EQ(named->getAt("TEST_DXF", kept), Acad::eOk);
    named->close();
    EXPECT_NE(AcDbProxyObject::cast(kept.hostObject()), nullptr);
    int reactorsToIt = 0;
    for (AcDbObjectId id : read->hostObjectIds()) {
      const auto* line = AcDbLine::cast(id.hostObject());
      if (line == nullptr || line->reactors() == nullptr) continue;
      for (int i = 0; i < line->reactors()->length(); ++i)
        reactorsToIt += acdbPersistentReactorObjectId(line->reactors()->at(i)) == kept;
    }
    EXPECT_EQ(reactorsToIt, 1);

    const std::string again = write(*read);
    EXPECT_EQ(recordOf(again), damaged);
    std::string bytes, error;
    ASSERT_TRUE(writeNativeBuffer(*read, bytes, error)) << error;
    HostReadReport native;
    std::unique_ptr<AcDbDatabase> throughNative =
        readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), native);
    ASSERT_NE(throughNative, nullptr) << native.text();
    EXPECT_EQ(recordOf(write(*throughNative)), damaged) << native.text();
  }
}

// The header's variables are read as records are: one with a group that does not read (a
// group code of letters or of more digits than any code has, in a value's code or in its own
// 9 group, a real that is not finite, an integer beyond its group's 64 bits), or without a
// value, is named and left out, and the drawing counts as damaged; the variables after it read
// as before, and none is written without its value. Another writer's variable, a 64-bit one
// too, goes back as it came.
TEST(DxfFile, DamagedHeaderVariablesAreNamedAndLeftOut) {
  auto db = std::make_unique<AcDbDatabase>();
  testsupport::appendEntityId(db->modelSpaceId(), new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0)));
  db->setLtscale(2.5);
  const std::string good = write(*db);
  const std::string before = "  9\n$HANDSEED\n";
  ASSERT_NE(good.find(before), std::string::npos);
  // A variable of another writer, kept as it came, before those of the host.
  const auto withVariable = [&](const std::string& variable) {
    std::string text = good;
    return text.insert(text.find(before), variable);
  };
  const std::string insbase = "  9\n$INSBASE\n 10\n1.0\n 20\n2.0\n 30\n3.0\n";
  for (const std::string& variable : {insbase, std::string("  9\n$REQUIREDVERSIONS\n160\n-9223372036854775808\n")}) {
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> read = readDxfText(withVariable(variable), report);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(report.ok()) << report.text();
    EXPECT_EQ(write(*read), withVariable(variable));
  }
  const auto replacedIn = [&](const std::string& text, const std::string& from, const std::string& to) {
    std::string changed = text;
    return changed.replace(changed.find(from), from.size(), to);
  };
  const struct {
    const char* name;
    std::string text;
    const char* problem;
    double ltscale;
  } cases[] = {
      {"letters in place of a value's code", withVariable(replacedIn(insbase, " 10\n", "abc\n")),
       "variable $INSBASE: bad group code \"abc\"; left out", 2.5},
      {"a code of 20 digits", withVariable(replacedIn(insbase, " 20\n", "12345678901234567890\n")),
       "variable $INSBASE: bad group code \"12345678901234567890\"; left out", 2.5},
      {"its own 9 damaged", withVariable(replacedIn(insbase, "  9\n", "x9\n")),
       "variable $INSBASE: bad group code \"x9\"; left out", 2.5},
      {"no value", withVariable("  9\n$INSBASE\n"), "variable $INSBASE without a value; left out", 2.5},
      {"a real that is not finite", withVariable(replacedIn(insbase, "2.0", "inf")),
       "variable $INSBASE: bad value \"inf\" in group 20; left out", 2.5},
      {"a real of the host beyond a double", replacedIn(good, "$LTSCALE\n 40\n2.5\n", "$LTSCALE\n 40\n1e309\n"),
       "variable $LTSCALE: bad value \"1e309\" in group 40; left out", 1.0},
      {"a variable of the host", replacedIn(good, "$LTSCALE\n 40\n", "$LTSCALE\n4o\n"),
       "variable $LTSCALE: bad group code \"4o\"; left out", 1.0},
      {"before the first variable", replacedIn(good, "HEADER\n", "HEADER\nabc\nx\n"),
       "a group: bad group code \"abc\"; left out", 2.5},
      {"a 64-bit value beyond 64 bits", withVariable("  9\n$REQUIREDVERSIONS\n160\n9223372036854775808\n"),
       "variable $REQUIREDVERSIONS: bad value \"9223372036854775808\" in group 160; left out", 2.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> read = readDxfText(c.text, report);
    ASSERT_NE(read, nullptr) << report.text();
    EXPECT_FALSE(report.ok());
    EXPECT_TRUE(mentions(report, c.problem)) << report.text();
    EXPECT_EQ(read->ltscale(), c.ltscale);
    EXPECT_EQ(countEntities(*read, "AcDbLine"), 1);
    if (c.ltscale == 2.5) EXPECT_EQ(write(*read), good);
  }
}

// A real that is not finite goes to no file, DXF or .cdw, whose readers take none back: the
// write fails, names the object and the group (the item for .cdw), and leaves no file.
TEST(DxfFile, ARealThatIsNotFiniteIsWrittenToNoFile) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  const struct {
    const char* name;
    std::function<AcDbEntity*()> make;
    const char* dxfProblem;
    const char* nativeProblem;
  } cases[] = {
      {"a point", [&] { return new AcDbLine(AcGePoint3d(0, nan, 0), AcGePoint3d(1, 1, 0)); },
       "group 20 holds a real that is not finite", "(Point3d): number is not finite"},
      {"a real", [&] { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), -inf); },
       "group 40 holds a real that is not finite", "(Double): number is not finite"},
      {"a real of extended data", [&] {
         auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
         resbuf* xdata = acutBuildList(AcDb::kDxfRegAppName, "TEST_DXF_APP", 1040, inf, 0);
         line->setXData(xdata);
         acutRelRb(xdata);
         return line;
       },
       "group 1040 holds a real that is not finite", "(Double): number is not finite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto db = std::make_unique<AcDbDatabase>();
    testsupport::addSymbolTableRecord<AcDbRegAppTable, AcDbRegAppTableRecord>(db.get(), "TEST_DXF_APP");
    const AcDbObjectId id = testsupport::appendEntityId(db->modelSpaceId(), c.make());
    const std::string named = std::string(id.hostObject()->isA()->name()) == "AcDbLine" ? "LINE " : "CIRCLE ";
    char handleText[17];
    id.handle().getIntoAsciiBuffer(handleText);
    const std::string handle = named + handleText + ": ";
    std::string text, error;
    EXPECT_FALSE(writeDxfText(*db, text, error));
    EXPECT_NE(error.find(handle + c.dxfProblem), std::string::npos) << error;
    const std::string path = temporaryPath("not-finite");
    EXPECT_FALSE(writeDxfFile(*db, path, error));
    EXPECT_NE(error.find(handle + c.dxfProblem), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
    std::string bytes;
    EXPECT_FALSE(writeNativeBuffer(*db, bytes, error));
    EXPECT_NE(error.find(c.nativeProblem), std::string::npos) << error;
    EXPECT_NE(error.find(std::string(" ") + handleText + ":"), std::string::npos) << error;
  }
}

namespace {

AcDbObject* blankOfClass(const AcDbObject* object) {
  const std::string name = object->isA()->name();
  if (name == "AcDbDictionary") return new AcDbDictionary();
  if (name == "AcDbLayout") return new AcDbLayout();
  if (name == "AcDbBlockTableRecord") return new AcDbBlockTableRecord();
  if (name == "AcDbLayerTableRecord") return new AcDbLayerTableRecord();
  if (name == "AcDbLinetypeTableRecord") return new AcDbLinetypeTableRecord();
  if (name == "AcDbTextStyleTableRecord") return new AcDbTextStyleTableRecord();
  if (name == "AcDbDimStyleTableRecord") return new AcDbDimStyleTableRecord();
  if (name == "AcDbViewportTableRecord") return new AcDbViewportTableRecord();
  if (name == "AcDbRegAppTableRecord") return new AcDbRegAppTableRecord();
  if (name == "AcDbBlockTable") return new AcDbBlockTable();
  if (name == "AcDbLayerTable") return new AcDbLayerTable();
  if (name == "AcDbLinetypeTable") return new AcDbLinetypeTable();
  if (name == "AcDbTextStyleTable") return new AcDbTextStyleTable();
  if (name == "AcDbDimStyleTable") return new AcDbDimStyleTable();
  if (name == "AcDbViewportTable") return new AcDbViewportTable();
  if (name == "AcDbRegAppTable") return new AcDbRegAppTable();
  return nullptr;
}

// The DXF record as one text, references by id.
std::string dxfRecordText(const AcDbObject* object) {
  HostDxfItemFiler filer(AcDb::kFileFiler);
  EXPECT_EQ(object->dxfOutFields(&filer), Acad::eOk);
  std::ostringstream text;
  for (const HostDxfItem& item : filer.items())
    text << item.code << ':' << static_cast<int>(item.value) << ':' << item.integer << ':' << item.coordinates[0]
         << ',' << item.coordinates[1] << ',' << item.coordinates[2] << ':' << item.bytes << ':'
         << item.id.asOldId() << '\n';
  return text.str();
}

}  // namespace

// The DWG record of every dictionary, table, record and layout carries all that its DXF
// record does: a copy read from it writes the same DXF record.
TEST(HostRecordFiling, DwgRecordCarriesWhatTheDxfRecordDoes) {
  auto db = testsupport::richDrawing();
  int checked = 0;
  for (AcDbObjectId id : db->hostObjectIds()) {
    const AcDbObject* object = id.hostObject();
    std::unique_ptr<AcDbObject> copy(object != nullptr ? blankOfClass(object) : nullptr);
    if (copy == nullptr) continue;
    SCOPED_TRACE(object->isA()->name());
    HostDwgItemFiler filer(AcDb::kFileFiler);
    ASSERT_EQ(object->dwgOutFields(&filer), Acad::eOk);
    filer.rewind();
    ASSERT_EQ(copy->dwgInFields(&filer), Acad::eOk);
    EXPECT_TRUE(filer.atEnd());
    EXPECT_EQ(dxfRecordText(copy.get()), dxfRecordText(object));
    if (const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(object)) {
      const auto* blockCopy = static_cast<const AcDbBlockTableRecord*>(copy.get());
      EXPECT_EQ(blockCopy->hostEntityIds(), block->hostEntityIds());
      EXPECT_EQ(blockCopy->origin(), block->origin());
    }
    ++checked;
  }
  EXPECT_GT(checked, 25);

  // A count beyond the items left is a damaged record; the dictionary keeps what it had.
  HostDwgItemFiler damaged(AcDb::kFileFiler);
  damaged.writeSoftPointerId(AcDbObjectId::kNull);
  damaged.writeInt32(0);
  damaged.writeHardOwnershipId(AcDbObjectId::kNull);
  damaged.writeInt32(0);
  damaged.writeBool(true);
  damaged.writeInt32(5);
  damaged.writeString("ONLY");
  damaged.writeHardOwnershipId(db->layerZero());
  damaged.rewind();
  AcDbDictionary dictionary;
  EXPECT_EQ(dictionary.dwgInFields(&damaged), Acad::eDwgObjectImproperlyRead);
  EXPECT_FALSE(dictionary.isTreatElementsAsHard());
  EXPECT_EQ(dictionary.numEntries(), 0u);
}

// New handles go above every handle of the file, whether the reader adds an object while it
// reads (a layer only an entity names) or later, and whatever stands past EOF.
TEST(DxfFile, NewHandlesGoAboveEveryHandleOfTheFile) {
  auto db = std::make_unique<AcDbDatabase>();
  testsupport::appendEntityId(db->modelSpaceId(), new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0)));
  testsupport::appendEntityId(db->modelSpaceId(), new AcDbLine(AcGePoint3d(3, 3, 0), AcGePoint3d(4, 4, 0)));
  const std::string good = write(*db);
  // The handles of every record (the header's seed is no record's).
  const auto highestHandle = [](const std::string& text) {
    std::istringstream lines(text);
    std::string code, value, type;
    unsigned long long highest = 0;
    while (std::getline(lines, code) && std::getline(lines, value)) {
      if (code == "  0") type = value;
      if ((code == "  5" || code == "105") && type != "SECTION")
        highest = std::max(highest, std::stoull(value, nullptr, 16));
    }
    return highest;
  };
  std::string namedOnly = good;
  const std::size_t layerGroup = namedOnly.find("  8\n0\n", good.find("ENTITIES"));
  ASSERT_NE(layerGroup, std::string::npos);
  namedOnly.replace(layerGroup, 6, "  8\nNAMED-ONLY\n");
  struct Case {
    const char* name;
    std::string text;
    unsigned long long highest;
  };
  const Case cases[] = {
      {"as written", good, highestHandle(good)},
      {"a layer only an entity names", namedOnly, highestHandle(namedOnly)},
      {"a record past EOF", good + "  0\nLINE\n  5\nFFFF\n", 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostReadReport report;
    const std::unique_ptr<AcDbDatabase> read = readDxfText(c.text, report);
    ASSERT_NE(read, nullptr) << report.text();
    EXPECT_EQ(countEntities(*read, "AcDbLine"), 2) << report.text();
    EXPECT_GT(read->handseed().value(), c.highest);
    const auto* layers = dynamic_cast<const AcDbLayerTable*>(read->layerTableId().hostObject());
    ASSERT_NE(layers, nullptr);
    AcDbObjectId added;
    if (layers->getAt("NAMED-ONLY", added) == Acad::eOk) {
      EXPECT_GT(added.handle().value(), c.highest);
    }
    AcDbObjectId line;
    AcDbLine* fresh = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    ASSERT_EQ(read->addAcDbObject(line, fresh), Acad::eOk);
    EXPECT_GT(line.handle().value(), c.highest);
    fresh->close();
  }
}

// The seed written lies above every record's handle the file holds, whatever the database was
// told: a program that trusts it never gives a new object a handle the file has.
TEST(DxfFile, TheSeedWrittenLiesAboveEveryRecordHandle) {
  AcDbDatabase db;
  db.hostRecordHandles().tableHeads["VIEW"] = AcDbHandle(0x5000);
  ASSERT_LT(db.handseed().value(), 0x5000u);
  const std::string text = write(db);
  EXPECT_NE(text.find("TABLE\n  2\nVIEW\n  5\n5000\n"), std::string::npos);
  EXPECT_NE(text.find("$HANDSEED\n  5\n5001\n"), std::string::npos);
}

namespace {

std::string hexText(unsigned long long value) {
  std::ostringstream text;
  text << std::uppercase << std::hex << value;
  return text.str();
}

// The text with the handles of the records the host keeps no object for (block heads and
// ends, the VIEW and UCS table heads, vertices) moved to 900 on, and the seed to 1000 above
// them, as a file another program saved may have them.
std::string withHandlesOfAnotherProgram(const std::string& text) {
  std::istringstream lines(text);
  std::string code, value, type, name, out;
  unsigned long long next = 0x900;
  while (std::getline(lines, code) && std::getline(lines, value)) {
    if (code == "  0") type = value;
    if (code == "  2") name = value;
    const bool noObject = type == "BLOCK" || type == "ENDBLK" || type == "VERTEX" || type == "SEQEND" ||
                          (type == "TABLE" && (name == "VIEW" || name == "UCS"));
    if (code == "  5" && noObject) value = hexText(next++);
    if (code == "  5" && type == "SECTION") value = "1000";
    out += code + "\n" + value + "\n";
  }
  return out;
}

// Where two texts part, for a readable failure.
std::string firstDifference(const std::string& a, const std::string& b) {
  const auto at = static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
  const std::size_t from = at > 60 ? at - 60 : 0;
  return "after \"" + a.substr(from, at - from) + "\": \"" + a.substr(at, 40) + "\" against \"" + b.substr(at, 40) + "\"";
}

std::unique_ptr<AcDbDatabase> readDxfOk(const std::string& text) {
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = readDxfText(text, report);
  EXPECT_TRUE(db != nullptr && report.ok()) << report.text();
  return db;
}

std::unique_ptr<AcDbDatabase> throughNative(AcDbDatabase& db) {
  std::string bytes, error;
  EXPECT_TRUE(writeNativeBuffer(db, bytes, error)) << error;
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> read =
      readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
  EXPECT_TRUE(read != nullptr && report.ok()) << report.text();
  return read;
}

// The rich drawing without its custom object, which files DXF only.
std::unique_ptr<AcDbDatabase> richDrawingForBothFormats() {
  auto drawing = testsupport::richDrawing();
  AcDbDictionary* named = nullptr;
  EXPECT_EQ(drawing->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  AcDbObjectId customId;
  EXPECT_EQ(named->getAt("TEST_DXF", customId), Acad::eOk);
  named->close();
  AcDbObject* custom = nullptr;
  EXPECT_EQ(acdbOpenObject(custom, customId, AcDb::kForWrite), Acad::eOk);
  if (custom != nullptr) {
    EXPECT_EQ(custom->erase(), Acad::eOk);
    custom->close();
  }
  return drawing;
}

// The drawing through DXF, through the native format, and through both.
const struct {
  const char* name;
  std::function<std::unique_ptr<AcDbDatabase>(AcDbDatabase&)> trip;
} kRoundTrips[] = {
    {"DXF", [](AcDbDatabase& db) { return readDxfOk(write(db)); }},
    {"native", [](AcDbDatabase& db) { return throughNative(db); }},
    {"DXF, native", [](AcDbDatabase& db) { return throughNative(*readDxfOk(write(db))); }},
};

}  // namespace

// The handles a file gives the records the host keeps no object for, and its seed, stay on
// every round trip, so that no later save gives them to others.
TEST(DxfFile, RoundTripsKeepTheFilesHandlesAndSeed) {
  auto drawing = richDrawingForBothFormats();
  const std::string original = withHandlesOfAnotherProgram(write(*drawing));
  ASSERT_NE(original.find("$HANDSEED\n  5\n1000\n"), std::string::npos);
  ASSERT_NE(original.find("TABLE\n  2\nUCS\n  5\n9"), std::string::npos);
  ASSERT_NE(original.find("ENDBLK\n  5\n9"), std::string::npos);
  ASSERT_NE(original.find("SEQEND\n  5\n9"), std::string::npos);
  for (const auto& roundTrip : kRoundTrips) {
    SCOPED_TRACE(roundTrip.name);
    std::unique_ptr<AcDbDatabase> db = readDxfOk(original);
    for (int round = 1; round <= 2; ++round) {
      db = roundTrip.trip(*db);
      ASSERT_TRUE(db);
      const std::string text = write(*db);
      EXPECT_TRUE(text == original) << "round " << round << ": " << firstDifference(text, original);
    }
    EXPECT_EQ(db->handseed(), AcDbHandle(0x1000));
  }
}

namespace {

// The layout of the drawing's paper space, open for write.
AcDbLayout* openPaperLayout(AcDbDatabase& db) {
  const auto* paper = dynamic_cast<const AcDbBlockTableRecord*>(db.paperSpaceId().hostObject());
  AcDbLayout* layout = nullptr;
  EXPECT_TRUE(paper != nullptr && acdbOpenObject(layout, paper->getLayoutId(), AcDb::kForWrite) == Acad::eOk);
  return layout;
}

}  // namespace

// Other programs print the current sheet on the header's paper limits: a drawing gives those of
// its current layout (the one of *Paper_Space, not another sheet's) after $TILEMODE, where an
// R2000 header has them among the host's variables, once after every round trip.
TEST(DxfFile, TheHeaderGivesTheCurrentSheetsPaperLimitsOnce) {
  auto drawing = richDrawingForBothFormats();
  AcDbLayout* layout = openPaperLayout(*drawing);
  ASSERT_NE(layout, nullptr);
  // A3 landscape, its limits about the printable area's corner.
  EXPECT_EQ(layout->hostSetPaper(AcDbLayout::kMillimeters, 420.0, 297.0, AcDbLayout::k0degrees,
                                 AcGePoint2d(-7.5, -10.0), AcGePoint2d(412.5, 287.0)),
            Acad::eOk);
  layout->close();
  const std::string limits =
      "$TILEMODE\n 70\n1\n  9\n$PLIMMIN\n 10\n-7.5\n 20\n-10.0\n  9\n$PLIMMAX\n 10\n412.5\n 20\n287.0\n  9\n$LUPREC\n";
  const std::string original = write(*drawing);
  EXPECT_NE(original.find(limits), std::string::npos) << original.substr(0, original.find("ENDSEC"));
  for (const auto& roundTrip : kRoundTrips) {
    SCOPED_TRACE(roundTrip.name);
    std::unique_ptr<AcDbDatabase> db;
    for (int round = 1; round <= 2; ++round) {
      db = roundTrip.trip(db ? *db : *drawing);
      ASSERT_TRUE(db);
      const std::string text = write(*db);
      EXPECT_TRUE(text == original) << "round " << round << ": " << firstDifference(text, original);
    }
  }
}

// The layout the host makes for a drawing keeps its page setup's defaults, which state no
// sheet (inches, no paper size, limits 12 x 9): the header gives no paper limits, after every
// round trip, until the layout is given a paper.
TEST(DxfFile, APaperThatStatesNoSheetGivesTheHeaderNoPaperLimits) {
  AcDbDatabase made;
  const std::string original = write(made);
  EXPECT_EQ(original.find("$PLIM"), std::string::npos) << original.substr(0, original.find("ENDSEC"));
  for (const auto& roundTrip : kRoundTrips) {
    SCOPED_TRACE(roundTrip.name);
    std::unique_ptr<AcDbDatabase> db;
    for (int round = 1; round <= 2; ++round) {
      db = roundTrip.trip(db ? *db : made);
      ASSERT_TRUE(db);
      const std::string text = write(*db);
      EXPECT_TRUE(text == original) << "round " << round << ": " << firstDifference(text, original);
    }
  }
  // Letter, in inches: a sheet, whose limits are the page setup's.
  AcDbLayout* layout = openPaperLayout(made);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->hostSetPaper(AcDbLayout::kInches, 215.9, 279.4, AcDbLayout::k0degrees, AcGePoint2d(0.0, 0.0),
                                 AcGePoint2d(12.0, 9.0)),
            Acad::eOk);
  layout->close();
  EXPECT_NE(write(made).find("$PLIMMIN\n 10\n0.0\n 20\n0.0\n  9\n$PLIMMAX\n 10\n12.0\n 20\n9.0\n"),
            std::string::npos);
}

// Without a layout of paper space there is no sheet to print: the header gives no paper limits.
TEST(DxfFile, WithoutALayoutOfPaperSpaceTheHeaderGivesNoPaperLimits) {
  const struct {
    const char* name;
    std::function<void(AcDbDatabase&, AcDbLayout&)> lose;
  } cases[] = {
      {"the layout erased", [](AcDbDatabase&, AcDbLayout& layout) { EXPECT_EQ(layout.erase(), Acad::eOk); }},
      {"the layout naming model space",
       [](AcDbDatabase& db, AcDbLayout& layout) {
         EXPECT_EQ(layout.setBlockTableRecordId(db.modelSpaceId()), Acad::eOk);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbDatabase db;
    AcDbLayout* layout = openPaperLayout(db);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->hostSetPaper(AcDbLayout::kMillimeters, 420.0, 297.0, AcDbLayout::k0degrees,
                                   AcGePoint2d(0.0, 0.0), AcGePoint2d(420.0, 297.0)),
              Acad::eOk);
    c.lose(db, *layout);
    layout->close();
    const std::string text = write(db);
    EXPECT_EQ(text.find("$PLIM"), std::string::npos) << text.substr(0, text.find("ENDSEC"));
  }
}

// A block the file defines twice keeps the later definition's begin and end records with their
// handles; the earlier ones, which are not written, give no handle twice, whatever handles
// they hold.
TEST(DxfFile, ABlockDefinedTwiceKeepsTheLaterDefinitionsHandles) {
  AcDbDatabase db;
  testsupport::addSymbolTableRecord(db.blockTableId(), new AcDbBlockTableRecord(), "DETAIL");
  const std::string text = write(db);
  const std::size_t begin = text.rfind("  0\nBLOCK\n", text.find("\n  2\nDETAIL\n", text.find("\nBLOCKS\n")));
  const std::size_t end = text.find("  0\n", text.find("  0\nENDBLK\n", begin) + 4);
  ASSERT_LT(begin, end);
  const std::string later = text.substr(begin, end - begin);
  const auto withHandle = [](std::string records, const std::string& type, const std::string& handle) {
    const std::size_t at = records.find("  0\n" + type + "\n  5\n") + type.size() + 9;
    return records.replace(at, records.find('\n', at) - at, handle);
  };
  const std::string own = withHandle(withHandle(later, "BLOCK", "A00"), "ENDBLK", "A01");
  ASSERT_NE(own.find("ENDBLK\n  5\nA01\n"), std::string::npos) << own;
  for (const std::string& earlier : {later, own}) {
    SCOPED_TRACE(earlier == later ? "the same handles" : "handles of its own");
    std::unique_ptr<AcDbDatabase> read = readDxfOk(text.substr(0, begin) + earlier + text.substr(begin));
    ASSERT_TRUE(read);
    const std::string again = write(*read);
    EXPECT_NE(again.find(later), std::string::npos) << again;
    EXPECT_EQ(again.find("\nA00\n"), std::string::npos);
  }
}

// Saved views and named UCSs are a file's own, kept whole: a table of them is made where the
// file holds a record of it or a head with more than every writer writes (a bare head keeps its
// handle only), and every round trip gives the text back, with the proxy-graphics switch.
TEST(DxfFile, SavedViewsAndNamedUcssComeBackWhole) {
  AcDbDatabase made;
  made.setSaveProxyGraphics(false);
  std::string text = write(made);
  const auto endOfTable = [&](const char* name) {
    const std::size_t head = text.find(std::string("TABLE\n  2\n") + name + "\n");
    EXPECT_NE(head, std::string::npos) << name;
    return text.find("  0\nENDTAB\n", head);
  };
  const std::size_t viewHead = text.find("TABLE\n  2\nVIEW\n  5\n") + 19;
  const std::string viewTable = text.substr(viewHead, text.find('\n', viewHead) - viewHead);
  const std::string view = "  0\nVIEW\n  5\nA000\n330\n" + viewTable +
                           "\n100\nAcDbSymbolTableRecord\n100\nAcDbViewTableRecord\n  2\nDETAIL A\n 70\n1\n"
                           " 40\n50.0\n 41\n80.0\n 10\n5.0\n 20\n6.0\n 12\n1.0\n 22\n2.0\n 32\n3.0\n 50\n15.0\n"
                           "1001\nACAD\n1000\nview data\n";
  text.insert(endOfTable("VIEW"), view);
  const std::string ucsHeadData = "1001\nACAD\n1000\nhead of the UCS table\n";
  text.insert(endOfTable("UCS"), ucsHeadData);

  std::unique_ptr<AcDbDatabase> read = readDxfOk(text);
  ASSERT_TRUE(read);
  ASSERT_FALSE(read->viewTableId().isNull());
  ASSERT_FALSE(read->ucsTableId().isNull());
  const auto* views = dynamic_cast<const AcDbSymbolTable*>(read->viewTableId().hostObject());
  ASSERT_NE(views, nullptr);
  ASSERT_EQ(views->hostRecordIds().size(), 1u);
  const auto* detail = dynamic_cast<const AcDbViewTableRecord*>(views->hostRecordIds()[0].hostObject());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->hostName(), "DETAIL A");
  const std::string original = write(*read);
  EXPECT_NE(original.find(view), std::string::npos) << original;
  EXPECT_NE(original.find(ucsHeadData + "  0\nENDTAB\n"), std::string::npos);
  for (const auto& roundTrip : kRoundTrips) {
    SCOPED_TRACE(roundTrip.name);
    std::unique_ptr<AcDbDatabase> db = roundTrip.trip(*readDxfOk(original));
    ASSERT_TRUE(db);
    EXPECT_FALSE(db->saveProxyGraphics());
    const std::string again = write(*db);
    EXPECT_TRUE(again == original) << firstDifference(again, original);
  }
}

// The records that follow a 2D polyline keep what the file gave them beyond the host's vertex
// (their own colour, a tangent, extended data) through both formats, owned by their polyline
// whatever the file named; once the polyline changes, its vertices go out as they now stand,
// with those groups beside them.
TEST(DxfFile, APolylinesVerticesKeepTheirOwnGroups) {
  auto drawing = richDrawingForBothFormats();
  std::string expected = write(*drawing);
  const std::size_t vertex = expected.find("  0\nVERTEX\n");
  ASSERT_NE(vertex, std::string::npos);
  const std::size_t layer = expected.find("  8\n", vertex), point = expected.find(" 10\n", vertex);
  const std::string pointGroup = expected.substr(point, expected.find(" 20\n", point) - point);
  // The file's own order: its colour after the layer, a tangent after the point's groups,
  // extended data at the end.
  expected.insert(expected.find("  0\n", point), " 50\n0.5\n1001\nTEST_DXF_APP\n1000\nvertex note\n");
  expected.insert(expected.find("\n", layer + 5) + 1, " 62\n3\n");
  const std::size_t seqend = expected.find("  0\nSEQEND\n", vertex);
  expected.insert(expected.find("  8\n", seqend), "  6\nDASHED\n");
  // The space as the vertex's owner, as some writers give it.
  const std::size_t polylineOwner = expected.rfind("330\n", expected.rfind("  0\nPOLYLINE\n", vertex) + 40);
  const std::string space = expected.substr(polylineOwner, expected.find("\n", polylineOwner + 4) + 1 - polylineOwner);
  const std::size_t owner = expected.find("330\n", vertex);
  const std::string original =
      std::string(expected).replace(owner, expected.find("\n", owner + 4) + 1 - owner, space);
  ASSERT_NE(original, expected);
  for (const auto& roundTrip : kRoundTrips) {
    SCOPED_TRACE(roundTrip.name);
    std::unique_ptr<AcDbDatabase> db = readDxfOk(original);
    db = roundTrip.trip(*db);
    ASSERT_TRUE(db);
    const std::string text = write(*db);
    EXPECT_TRUE(text == expected) << firstDifference(text, expected);

    // Moved: the new points, with the groups the host does not write beside them.
    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbObjectId polylineId;
    for (AcDbObjectId id : model->hostEntityIds())
      if (AcDb2dPolyline::cast(id.hostObject()) != nullptr) polylineId = id;
    model->close();
    AcDbEntity* polyline = nullptr;
    ASSERT_EQ(acdbOpenObject(polyline, polylineId, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(polyline->transformBy(AcGeMatrix3d::translation(AcGeVector3d(100.0, 0.0, 0.0))), Acad::eOk);
    polyline->close();
    const std::string moved = write(*db);
    const std::size_t at = moved.find("  0\nVERTEX\n");
    const std::string record = moved.substr(at, moved.find("  0\n", at + 4) - at);
    for (const char* group : {" 62\n3\n", " 50\n0.5\n", "1000\nvertex note\n"})
      EXPECT_NE(record.find(group), std::string::npos) << group << " in " << record;
    EXPECT_EQ(record.find(pointGroup), std::string::npos)
        << record;
  }
}

// A handle once given is never given again: not to a new object after the one that had it
// was erased, nor after a record the host keeps nothing of, whatever files lay between.
TEST(DxfFile, NewObjectsNeverGetAHandleGivenBefore) {
  auto drawing = std::make_unique<AcDbDatabase>();
  testsupport::appendEntityId(drawing->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  const AcDbObjectId erased =
      testsupport::appendEntityId(drawing->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0)));
  AcDbObject* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, erased, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(line->erase(), Acad::eOk);
  line->close();
  const std::string withErased = write(*drawing);

  // A VIEW record, which the host does not keep, with the highest handle of the file.
  std::string withView = write(*readDxfOk(withErased));
  const std::size_t viewTable = withView.find("TABLE\n  2\nVIEW\n");
  const std::size_t end = withView.find("  0\nENDTAB\n", viewTable);
  ASSERT_NE(end, std::string::npos);
  withView.insert(end, "  0\nVIEW\n  5\nFFF\n100\nAcDbSymbolTableRecord\n100\nAcDbViewTableRecord\n  2\nTOP\n 70\n0\n");

  const struct {
    const char* name;
    std::string text;
    AcDbHandle given;
  } cases[] = {
      {"an erased line", withErased, erased.handle()},
      {"a VIEW record", withView, AcDbHandle(0xFFF)},
  };
  for (const auto& c : cases) {
    for (const auto& roundTrip : kRoundTrips) {
      SCOPED_TRACE(std::string(c.name) + ", " + roundTrip.name);
      HostReadReport report;
      std::unique_ptr<AcDbDatabase> db = readDxfText(c.text, report);
      ASSERT_TRUE(db) << report.text();
      for (int round = 1; round <= 2; ++round) db = roundTrip.trip(*db);
      ASSERT_TRUE(db);
      AcDbObjectId added;
      auto* fresh = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
      ASSERT_EQ(db->addAcDbObject(added, fresh), Acad::eOk);
      fresh->close();
      EXPECT_LT(c.given, added.handle());
    }
  }
}

// A damaged file may use the last 64-bit handle: the seed must not wrap round to the null
// handle, and new objects still get handles no record has.
TEST(DxfFile, TheLastHandleInUseLeavesNewHandlesFree) {
  auto drawing = std::make_unique<AcDbDatabase>();
  testsupport::appendEntityId(drawing->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  std::string text = write(*drawing);
  const std::size_t end = text.find("  0\nENDSEC\n", text.find("  2\nENTITIES\n"));
  ASSERT_NE(end, std::string::npos);
  text.insert(end, "  0\nPOINT\n  5\nFFFFFFFFFFFFFFFF\n100\nAcDbEntity\n  8\n0\n100\nAcDbPoint\n"
                   " 10\n1.0\n 20\n2.0\n 30\n0.0\n");
  for (const auto& roundTrip : kRoundTrips) {
    SCOPED_TRACE(roundTrip.name);
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> db = readDxfText(text, report);
    ASSERT_TRUE(db) << report.text();
    db = roundTrip.trip(*db);
    ASSERT_TRUE(db);
    std::set<Adesk::UInt64> given;
    for (int i = 0; i < 2; ++i) {
      AcDbObjectId added;
      auto* fresh = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
      ASSERT_EQ(db->addAcDbObject(added, fresh), Acad::eOk);
      fresh->close();
      EXPECT_FALSE(added.handle().isNull());
      EXPECT_TRUE(given.insert(added.handle().value()).second);
    }
  }
}

namespace {

// The text of a drawing with a layer "WALLS", a line on it and a text style "SHAPES", as the
// host writes it.
std::string foreignBase() {
  AcDbDatabase db;
  const AcDbObjectId walls = testsupport::addSymbolTableRecord<AcDbLayerTable, AcDbLayerTableRecord>(&db, "WALLS");
  testsupport::addSymbolTableRecord<AcDbTextStyleTable, AcDbTextStyleTableRecord>(&db, "SHAPES");
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));
  line->setLayer(walls);
  testsupport::appendEntityId(db.modelSpaceId(), line);
  return write(db);
}

// The text with the value of the first group `code` after `after` replaced (the code as written,
// right-aligned: " 62").
std::string withValue(std::string text, const std::string& after, const std::string& code, const std::string& value) {
  const std::size_t from = text.find(after);
  EXPECT_NE(from, std::string::npos) << after;
  const std::size_t at = text.find("\n" + code + "\n", from);
  EXPECT_NE(at, std::string::npos) << code;
  if (from == std::string::npos || at == std::string::npos) return text;
  const std::size_t start = at + code.size() + 2;
  return text.replace(start, text.find('\n', start) - start, value);
}

}  // namespace

// What other programs write in their tables reads with exit 0 and goes back as it came through
// DXF and the native format: a dimension style naming its text style by name (340) with an
// empty arrow block (341) and no decimal separator (278 0), and a shape file's text style, which
// has no name and flag 1.
TEST(DxfFile, OtherWritersTableRecordsReadAndComeBackAsTheyCame) {
  const std::string base = foreignBase();
  const struct {
    const char* name;
    std::string text;
    const char* kept;    // in every text written
    const char* notice;  // in the read report
  } cases[] = {
      {"text style by name", withValue(base, "AcDbDimStyleTableRecord", "340", "Standard\n341\n"),
       "340\nStandard\n341\n\n", "group 340 holds the name \"Standard\" where a handle belongs"},
      {"no decimal separator", withValue(base, "AcDbDimStyleTableRecord", "278", "0"), "278\n0\n", ""},
      {"shape file", replacedFirst(base, "\n  2\nSHAPES\n 70\n0\n", "\n  2\n\n 70\n1\n"), "\n  2\n\n 70\n1\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.text, base);
    HostReadReport report;
    auto read = readDxfText(c.text, report);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(report.ok()) << report.text();
    EXPECT_TRUE(mentions(report, c.notice)) << report.text();
    EXPECT_NE(write(*read).find(c.kept), std::string::npos) << write(*read);
    std::string bytes, error;
    ASSERT_TRUE(writeNativeBuffer(*read, bytes, error)) << error;
    HostReadReport nativeReport;
    auto native = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), nativeReport);
    ASSERT_NE(native, nullptr) << nativeReport.text();
    EXPECT_TRUE(nativeReport.ok()) << nativeReport.text();
    EXPECT_NE(write(*native).find(c.kept), std::string::npos);
  }
  // The dimension style takes the text style its group names.
  HostReadReport report;
  auto read = readDxfText(cases[0].text, report);
  ASSERT_NE(read, nullptr);
  AcDbDimStyleTableRecord* style = nullptr;
  ASSERT_EQ(acdbOpenObject(style, host::filing::findRecord(read->dimStyleTableId(), "Standard"), AcDb::kForRead),
            Acad::eOk);
  EXPECT_EQ(style->dimtxsty(), host::filing::findRecord(read->textStyleTableId(), "Standard"));
  style->close();
}

// A damaged group of a table record is left out and named, the record and its other groups
// stay; the drawing counts as damaged. What the reader makes up is named in a notice.
TEST(DxfFile, ADamagedTableGroupIsLeftOutAloneAndMadeRecordsAreNamed) {
  const std::string base = foreignBase();
  for (const char* value : {"abc", "999"}) {
    SCOPED_TRACE(value);
    HostReadReport report;
    auto read = readDxfText(withValue(base, "\nWALLS\n", " 62", value), report);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(report.ok());
    EXPECT_TRUE(mentions(report, "the group is left out, the record kept")) << report.text();
    EXPECT_FALSE(host::filing::findRecord(read->layerTableId(), "WALLS").isNull());
    const std::string again = write(*read);
    EXPECT_EQ(again.find(std::string("\n") + value + "\n"), std::string::npos);
    EXPECT_EQ(countEntities(*read, "AcDbLine"), 1);
  }
  // A layer only entities name (the entity's reader tells it, as a drawing opened hears it), and
  // a dimension style table without "Standard".
  HostReadReport report;
  const HostReadNoticeScope notices(report);
  const std::string renamed = withValue(replacedFirst(base, "\n  8\nWALLS\n", "\n  8\nGHOST\n"), "AcDbDimStyleTableRecord", "  2", "Other");
  auto read = readDxfText(renamed, report);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(report.ok()) << report.text();
  EXPECT_TRUE(mentions(report, "layer \"GHOST\", which entities name and the LAYER table does not hold, is made"))
      << report.text();
  EXPECT_TRUE(mentions(report, "dimension style \"Standard\", which the DIMSTYLE table does not hold, is made"))
      << report.text();
}

// A dimension style names a text style (340), arrow blocks (341-344) and linetypes (345-347):
// one that names a record of another kind is damage, named with the group, and goes back as
// written; one that names the right kind reads clean, whichever record comes first in the file.
TEST(DxfFile, ADimensionStyleNamingARecordOfAnotherKindIsNamed) {
  const std::string base = foreignBase();
  HostReadReport baseReport;
  auto baseRead = readDxfText(base, baseReport);
  ASSERT_NE(baseRead, nullptr);
  const auto handleOf = [](AcDbObjectId id) {
    char text[20] = "";
    id.handle().getIntoAsciiBuffer(text);
    return std::string(text);
  };
  const std::string layer = handleOf(host::filing::findRecord(baseRead->layerTableId(), "WALLS"));
  const std::string style = handleOf(host::filing::findRecord(baseRead->textStyleTableId(), "SHAPES"));
  const std::string block = handleOf(baseRead->modelSpaceId());
  const std::string linetype = handleOf(baseRead->continuousLinetype());
  const struct {
    const char* code;
    std::string named;
    const char* said;  // empty: read clean
  } cases[] = {
      {"340", layer, "group 340 names LAYER "},
      {"341", style, "group 341 names STYLE "},
      {"344", linetype, "group 344 names LTYPE "},
      {"345", block, "group 345 names BLOCK_RECORD "},
      {"347", layer, "group 347 names LAYER "},
      {"342", block, ""},
      {"346", linetype, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " naming " + c.named);
    const std::string text = replacedFirst(base, "\n371\n", std::string("\n") + c.code + "\n" + c.named + "\n371\n");
    HostReadReport report;
    auto read = readDxfText(text, report);
    ASSERT_NE(read, nullptr);
    const bool damage = *c.said != '\0';
    EXPECT_EQ(report.ok(), !damage) << report.text();
    EXPECT_EQ(mentions(report, c.said + c.named + ", which is no "), damage) << report.text();
    EXPECT_NE(write(*read).find(std::string("\n") + c.code + "\n" + c.named + "\n"), std::string::npos);
  }
}

// R13 and R14 records carry their subclass markers: such a file reads whole with a notice. An
// R12 file is refused in one message, with or without its $ACADVER.
TEST(DxfFile, R14ReadsAndR12IsRefusedWithOrWithoutItsVersion) {
  HostReadReport report;
  auto read = readDxfText(replacedFirst(foreignBase(), "AC1015", "AC1014"), report);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(report.ok()) << report.text();
  EXPECT_TRUE(mentions(report, "DXF version AC1014 (R13 or R14) is read as its records are written")) << report.text();
  EXPECT_EQ(countEntities(*read, "AcDbLine"), 1);

  const std::string r12 = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDSEC\n  0\nEOF\n";
  HostReadReport refused;
  EXPECT_EQ(readDxfText(r12, refused), nullptr);
  EXPECT_EQ(refused.text(),
            "DXF without $ACADVER (R12 or older) is not read: its records have no subclass markers; save the drawing as "
            "DXF R2000 or later\n");
}

// A key given several times keeps the entry that suits the dictionary (the first of equals); each
// other object the dictionary owns stays under a key of its own, the next free one of the key
// followed by -2, -3 ..., and what names no record or names the kept object again is dropped.
// Named with the dictionary, as damage. Keys of their own are counted past those the dictionary
// holds, one that another repeated key gives among them.
TEST(DxfFile, ARepeatedKeyKeepsOneEntryAndGivesTheDictionarysOtherObjectsKeysOfTheirOwn) {
  AcDbDatabase empty;
  std::string text = write(empty);
  std::string records;
  for (const char* handle : {"F041", "F042", "F043", "F044", "F045"})
    records +=
        std::string("  0\nXRECORD\n  5\n") + handle + "\n330\nF040\n100\nAcDbXrecord\n280\n1\n  1\n" + handle + "\n";
  text.insert(text.rfind("  0\nENDSEC\n"),
              "  0\nDICTIONARY\n  5\nF040\n330\n8\n100\nAcDbDictionary\n280\n0\n281\n1\n"
              "  3\nK\n350\nF041\n  3\nK-2\n350\nF044\n  3\nK\n350\nF042\n  3\nK\n350\nF041\n  3\nK\n350\nF043\n"
              "  3\nK\n350\nFFFF\n  3\nK-2\n350\nF045\n" +
                  records);
  text = replacedFirst(text, "  3\nACAD_LAYOUT\n350\n11\n", "  3\nACAD_LAYOUT\n350\n11\n  3\nREPEATED\n350\nF040\n");
  HostReadReport report;
  auto read = readDxfText(text, report);
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(report.ok());
  for (const char* message :
       {"DICTIONARY F040: entry \"K\" is given 5 times; kept: the one naming AcDbProxyObject F041; kept under the key "
        "\"K-3\": the one naming AcDbProxyObject F042; dropped: the one naming it again; kept under the key \"K-4\": the "
        "one naming AcDbProxyObject F043; dropped: the one naming FFFF, which no record has\n",
        "DICTIONARY F040: entry \"K-2\" is given 2 times; kept: the one naming AcDbProxyObject F044; kept under the key "
        "\"K-2-2\": the one naming AcDbProxyObject F045\n"})
    EXPECT_TRUE(mentions(report, message)) << message << "\n" << report.text();
  EXPECT_NE(write(*read).find("  0\nDICTIONARY\n  5\nF040\n330\n8\n100\nAcDbDictionary\n280\n0\n281\n1\n"
                              "  3\nK\n350\nF041\n  3\nK-2\n350\nF044\n  3\nK-2-2\n350\nF045\n"
                              "  3\nK-3\n350\nF042\n  3\nK-4\n350\nF043\n  0\nXRECORD\n  5\nF041\n330\nF040\n"),
            std::string::npos);
}

// The dictionary finds a key without regard to case, so a key given again in another case is a
// repeated key: named, and judged as one given again in its own case.
TEST(DxfFile, AKeyGivenAgainInAnotherCaseIsARepeatedKey) {
  AcDbDatabase empty;
  std::string text = write(empty);
  text.insert(text.rfind("  0\nENDSEC\n"),
              "  0\nDICTIONARY\n  5\nF040\n330\n8\n100\nAcDbDictionary\n280\n0\n281\n1\n"
              "  3\nM\n350\nF041\n  3\nm\n350\nF042\n  3\nm\n350\nFFFF\n"
              "  0\nXRECORD\n  5\nF041\n330\nF040\n100\nAcDbXrecord\n280\n1\n  1\nfirst\n"
              "  0\nXRECORD\n  5\nF042\n330\nF040\n100\nAcDbXrecord\n280\n1\n  1\nsecond\n");
  text = replacedFirst(text, "  3\nACAD_LAYOUT\n350\n11\n", "  3\nACAD_LAYOUT\n350\n11\n  3\nREPEATED\n350\nF040\n");
  HostReadReport report;
  auto read = readDxfText(text, report);
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(report.ok());
  EXPECT_TRUE(mentions(report, "DICTIONARY F040: entry \"M\" is given 3 times, also as \"m\"; kept: the one naming "
                               "AcDbProxyObject F041; kept under the key \"m-2\": the one naming AcDbProxyObject F042; "
                               "dropped: the one naming FFFF, which no record has\n"))
      << report.text();
  // The first object keeps its entry and its owner.
  EXPECT_NE(write(*read).find("  3\nM\n350\nF041\n  3\nm-2\n350\nF042\n  0\nXRECORD\n  5\nF041\n330\nF040\n"),
            std::string::npos);
}
