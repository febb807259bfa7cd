// Groups of a DXF file that the host reads but does not model go back where they were, in
// DXF and through the native format, also after the host changed the record.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayout.h"
#include "AcDbLayoutManager.h"
#include "AcDbSymbolTable.h"
#include "DxfFile.h"
#include "HostDxfCommon.h"
#include "HostReadReport.h"
#include "NativeFile.h"
#include "AcDbLine.h"
#include "SymbolTableRecords.h"

namespace {

std::string dxfOf(AcDbDatabase& db) {
  std::string text, error;
  EXPECT_TRUE(writeDxfText(db, text, error)) << error;
  return text;
}

std::unique_ptr<AcDbDatabase> read(const std::string& text) {
  HostReadReport report;
  auto db = readDxfText(text, report);
  EXPECT_TRUE(report.ok()) << report.text();
  return db;
}

std::string replacedFirst(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.substr(0, at) + to + text.substr(at + from.size());
}

// The drawing written to the native format and read back; null where either fails.
std::unique_ptr<AcDbDatabase> throughNative(AcDbDatabase& db) {
  std::string bytes, error;
  EXPECT_TRUE(writeNativeBuffer(db, bytes, error)) << error;
  HostReadReport report;
  auto back = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
  EXPECT_TRUE(report.ok()) << report.text();
  return back;
}

void insertAfter(std::string& text, const std::string& anchor, const std::string& groups) {
  const std::size_t at = text.find(anchor);
  ASSERT_NE(at, std::string::npos) << anchor;
  text.insert(at + anchor.size(), groups);
}

// A drawing of the host's own with a header variable, a layer's plot flag and a block
// reference's attribute sequence it does not model.
std::string drawingWithUnmodelledGroups() {
  AcDbDatabase db;
  testsupport::addSymbolTableRecord<AcDbBlockTable, AcDbBlockTableRecord>(&db, "TAG");
  std::string text = dxfOf(db);
  insertAfter(text, "  9\n$ACADVER\n  1\nAC1015\n", "  9\n$INSUNITS\n 70\n4\n");
  insertAfter(text, "AcDbLayerTableRecord\n  2\n0\n", "290\n0\n");
  insertAfter(text, "  0\nSECTION\n  2\nENTITIES\n",
              "  0\nINSERT\n  5\nF000\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n 66\n1\n"
              "  2\nTAG\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
              "  0\nATTRIB\n  5\nF001\n330\nF000\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n0.0\n 20\n0.0\n"
              " 30\n0.0\n 40\n1.0\n  1\nC4\n100\nAcDbAttribute\n  2\nTAG\n 70\n0\n"
              "  0\nSEQEND\n  5\nF002\n330\nF000\n100\nAcDbEntity\n  8\n0\n");
  return text;
}

TEST(DxfKeptGroups, UnmodelledGroupsGoBackInPlaceThroughBothFormats) {
  const std::string original = drawingWithUnmodelledGroups();
  auto db = read(original);
  ASSERT_NE(db, nullptr);
  const std::string once = dxfOf(*db);
  for (const char* kept : {"  9\n$INSUNITS\n 70\n4\n", "AcDbLayerTableRecord\n  2\n0\n290\n0\n",
                           "AcDbBlockReference\n 66\n1\n", "330\nF000\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n",
                           "AcDbAttribute\n  2\nTAG\n 70\n0\n  0\nSEQEND\n"})
    EXPECT_NE(once.find(kept), std::string::npos) << kept;
  EXPECT_EQ(dxfOf(*read(once)), once);

  std::string bytes, error;
  ASSERT_TRUE(writeNativeBuffer(*db, bytes, error)) << error;
  HostReadReport report;
  auto back = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(report.ok()) << report.text();
  EXPECT_EQ(dxfOf(*back), once);
}

TEST(DxfKeptGroups, AChangedRecordKeepsItsUnmodelledGroupsBesideTheChange) {
  auto db = read(drawingWithUnmodelledGroups());
  ASSERT_NE(db, nullptr);
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, db->layerZero(), AcDb::kForWrite), Acad::eOk);
  layer->setColor(AcCmColor(static_cast<Adesk::UInt16>(5)));
  layer->close();
  const std::string text = dxfOf(*db);
  const std::size_t at = text.find("AcDbLayerTableRecord\n  2\n0\n290\n0\n");
  ASSERT_NE(at, std::string::npos) << text.substr(text.find("AcDbLayerTableRecord"), 200);
  EXPECT_NE(text.find(" 62\n5\n", at), std::string::npos);
}

// Records as other writers write them: groups at their defaults written out, numbers in
// other forms. By value they are the host's form, so the host keeps nothing of them.
TEST(DxfKeptGroups, OrdinaryRecordsOfOtherWritersKeepNothing) {
  AcDbDatabase db;
  std::string text = dxfOf(db);
  const std::string entity = "330\n1F\n100\nAcDbEntity\n  8\n0\n";
  insertAfter(text, "  0\nSECTION\n  2\nENTITIES\n",
              "  0\nLINE\n  5\nF010\n" + entity + "  6\nBYLAYER\n 62\n256\n370\n-1\n100\nAcDbLine\n 39\n0\n"
              " 10\n1\n 20\n2.50\n 30\n0\n 11\n3.0e0\n 21\n4\n210\n0.0\n220\n0.0\n230\n1.0\n"
              "  0\nTEXT\n  5\nF011\n" + entity + "100\nAcDbText\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n2.5\n"
              "  1\nT\n 50\n0\n 41\n1\n 51\n0\n  7\nStandard\n 72\n0\n100\nAcDbText\n 73\n0\n"
              "  0\nLWPOLYLINE\n  5\nF012\n" + entity + "100\nAcDbPolyline\n 90\n2\n 70\n0\n 43\n0.0\n"
              " 10\n0\n 20\n0\n 10\n1\n 20\n0\n"
              "  0\nCIRCLE\n  5\nF013\n" + entity + "100\nAcDbCircle\n 10\n0\n 20\n0\n 40\n1\n");
  auto drawing = read(text);
  ASSERT_NE(drawing, nullptr);
  for (const char* handle : {"F010", "F011", "F012", "F013"})
    EXPECT_EQ(drawing->hostKeptRecords().count(AcDbHandle(handle)), 0u) << handle;
  // The host's own form leaves the defaults out as well.
  const std::string whole = dxfOf(*drawing);
  const std::size_t entities = whole.find("ENTITIES\n");
  const std::string written = whole.substr(entities, whole.find("ENDSEC", entities) - entities);
  for (const char* left : {"210\n", " 39\n", " 41\n", " 43\n", " 73\n"}) EXPECT_EQ(written.find(left), std::string::npos) << left;
}

// Of a record with groups the host does not model, those groups alone are kept, and they go
// back between the groups they lay between, also after the host changed the record.
TEST(DxfKeptGroups, ARecordKeepsOnlyTheGroupsTheHostDoesNotModel) {
  AcDbDatabase db;
  std::string text = dxfOf(db);
  insertAfter(text, "  0\nSECTION\n  2\nENTITIES\n",
              "  0\nLINE\n  5\nF020\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n1.0\n 20\n2.0\n"
              " 30\n0.0\n1071\n77\n 11\n3.0\n 21\n4.0\n 31\n0.0\n");
  auto drawing = read(text);
  ASSERT_NE(drawing, nullptr);
  const auto kept = drawing->hostKeptRecords().find(AcDbHandle("F020"));
  ASSERT_NE(kept, drawing->hostKeptRecords().end());
  EXPECT_NE(kept->second.groups.find("1071\n77\n"), std::string::npos) << kept->second.groups;
  EXPECT_EQ(kept->second.groups.find("AcDbLine"), std::string::npos) << kept->second.groups;
  const std::string inPlace = " 30\n0.0\n1071\n77\n 11\n";
  EXPECT_NE(dxfOf(*drawing).find(inPlace), std::string::npos);

  std::string bytes, error;
  ASSERT_TRUE(writeNativeBuffer(*drawing, bytes, error)) << error;
  HostReadReport report;
  auto back = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(dxfOf(*back).find(inPlace), std::string::npos);

  AcDbObjectId id;
  ASSERT_EQ(back->getAcDbObjectId(id, false, AcDbHandle("F020")), Acad::eOk);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
  line->setEndPoint(AcGePoint3d(5, 6, 0));
  line->close();
  EXPECT_NE(dxfOf(*back).find(" 30\n0.0\n1071\n77\n 11\n5.0\n 21\n6.0\n"), std::string::npos);
}

// A header variable naming a record the file does not hold (ezdxf's "ISO-25" dimension style)
// and an owner handle no record has (one some writers give every record) lose nothing: they
// are notices, and the name goes back as written, through either format.
TEST(DxfKeptGroups, NamesAndOwnersThatNoRecordHasAreNotices) {
  AcDbDatabase db;
  std::string text = dxfOf(db);
  const std::size_t at = text.find("$DIMSTYLE\n  2\n");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, text.find('\n', at + 15) - at, "$DIMSTYLE\n  2\nISO-25");
  insertAfter(text, "  0\nSECTION\n  2\nOBJECTS\n",
              "  0\nXRECORD\n  5\nF030\n330\nFFFFFFFF\n100\nAcDbXrecord\n280\n1\n  1\nkept\n");
  HostReadReport report;
  auto read = readDxfText(text, report);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(report.ok()) << report.text();
  EXPECT_EQ(report.noticeCount(), 2u) << report.text();
  std::string bytes, error;
  ASSERT_TRUE(writeNativeBuffer(*read, bytes, error)) << error;
  HostReadReport nativeReport;
  auto back = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), nativeReport);
  ASSERT_NE(back, nullptr);
  for (AcDbDatabase* drawing : {read.get(), back.get()}) {
    const std::string written = dxfOf(*drawing);
    EXPECT_NE(written.find("$DIMSTYLE\n  2\nISO-25\n"), std::string::npos);
    EXPECT_NE(written.find("XRECORD\n  5\nF030\n"), std::string::npos);
  }
}

// A layout's paper is taken from its plot settings where the host can hold it; paper units or
// a plot rotation out of range are not taken (units the file gives so are millimetres, as other
// readers take them; the rotation keeps the default), and the file's groups go back as they
// came, through either format.
TEST(DxfKeptGroups, APaperValueTheLayoutCannotHoldGoesBackAsItCame) {
  AcDbDatabase db;
  std::string text = dxfOf(db);
  const std::size_t name = text.find("AcDbLayout\n  1\nLayout1\n");
  ASSERT_NE(name, std::string::npos);
  const std::size_t start = text.rfind("AcDbPlotSettings\n", name);
  std::string settings = text.substr(start, name - start);
  settings = replacedFirst(settings, " 44\n0.0\n 45\n0.0\n", " 44\n279.4\n 45\n215.9\n");
  settings = replacedFirst(settings, " 72\n0\n 73\n0\n", " 72\n5\n 73\n9\n");
  text.replace(start, name - start, settings);
  auto drawing = read(text);
  ASSERT_NE(drawing, nullptr);
  auto back = throughNative(*drawing);
  ASSERT_NE(back, nullptr);
  for (AcDbDatabase* sheet : {drawing.get(), back.get()}) {
    const auto* layout = AcDbLayout::cast(
        acdbHostApplicationServices()->layoutManager()->findLayoutNamed("Layout1", sheet).hostObject());
    ASSERT_NE(layout, nullptr);
    double width = 0.0, height = 0.0;
    layout->getPlotPaperSize(width, height);
    EXPECT_EQ(width, 279.4);
    EXPECT_EQ(height, 215.9);
    EXPECT_EQ(layout->plotPaperUnits(), AcDbLayout::kMillimeters);
    EXPECT_EQ(layout->plotRotation(), AcDbLayout::k0degrees);
    EXPECT_NE(dxfOf(*sheet).find(settings), std::string::npos);
  }
}

// A dictionary's keys are unique: an entry the file held null or dangling whose key names a
// record again goes out once, the live one (keys match without regard to case), and so does
// an entry the file held out of the host's order once the dictionary changed. A null entry
// whose key stays free goes back as it came. (A key given again in another case is a repeated
// key, named as damage: DxfFile.)
TEST(DxfKeptGroups, AKeyNamedAgainGoesOutOnceAndOtherKeptEntriesAsTheyCame) {
  AcDbDatabase empty;
  std::string text = dxfOf(empty);
  const std::string entries = "  3\nACAD_LAYOUT\n350\n11\n  3\nA\n350\n0\n  3\nB\n350\n0\n  3\nC\n350\nDEAD\n"
                              "  3\nD\n350\nF041\n  3\nE\n350\nF042\n  3\nAB\n350\nF043\n";
  text = replacedFirst(text, "  3\nACAD_LAYOUT\n350\n11\n", entries);
  for (const char* handle : {"F043\n", "F042\n", "F041\n"})
    insertAfter(text, "  3\nModel\n350\n13\n", std::string("  0\nDICTIONARY\n  5\n") + handle + "330\n8\n100\nAcDbDictionary\n281\n1\n");
  HostReadReport report;
  auto db = readDxfText(text, report);
  ASSERT_NE(db, nullptr);
  ASSERT_TRUE(report.ok()) << report.text();
  EXPECT_NE(dxfOf(*db).find(entries), std::string::npos);

  AcDbDictionary* named = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  for (const char* key : {"A", "c"}) {
    AcDbObjectId id;
    auto* record = new AcDbDictionary;
    ASSERT_EQ(named->setAt(key, record, id), Acad::eOk);
    record->close();
  }
  named->close();
  std::string bytes, error;
  ASSERT_TRUE(writeNativeBuffer(*db, bytes, error)) << error;
  HostReadReport nativeReport;
  auto back = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), nativeReport);
  ASSERT_NE(back, nullptr);
  for (AcDbDatabase* drawing : {db.get(), back.get()}) {
    const std::string written = dxfOf(*drawing);
    const auto count = [&](const std::string& groups) {
      std::size_t n = 0;
      for (std::size_t at = written.find(groups); at != std::string::npos; at = written.find(groups, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count("\n  3\nA\n350\n"), 1u);
    EXPECT_EQ(count("\n  3\nA\n350\n0\n"), 0u);
    EXPECT_EQ(count("\n  3\nB\n350\n0\n"), 1u);
    EXPECT_EQ(count("\n  3\nc\n350\n"), 1u);
    EXPECT_EQ(count("\n  3\nC\n"), 0u);
    for (const char* entry : {"\n  3\nAB\n350\nF043\n", "\n  3\nACAD_LAYOUT\n350\n11\n", "\n  3\nD\n350\nF041\n",
                              "\n  3\nE\n350\nF042\n"})
      EXPECT_EQ(count(entry), 1u) << entry;
  }
}

// The first record of the type from `from` on, up to the next record (where it ends: end).
std::string recordAt(const std::string& text, const std::string& type, std::size_t from, std::size_t* end = nullptr) {
  const std::size_t at = text.find("  0\n" + type + "\n", from);
  EXPECT_NE(at, std::string::npos) << type;
  if (at == std::string::npos) return "";
  const std::size_t next = text.find("\n  0\n", at) + 1;
  if (end != nullptr) *end = next;
  return text.substr(at, next - at);
}

// Block shapes other programs write: each block's BLOCK groups after its name and 70 flags
// (flags, origin, 3 name, 1 path and whatever follows) and ENDBLK groups after its subclass.
struct BlockShape {
  const char* name;
  const char* begin;
  const char* end;
};
const BlockShape kBlockShapes[] = {
    {"*U1", " 70\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\n*U1\n  1\n\n", ""},
    {"TAG", " 70\n2\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\nTAG\n  1\n\n", ""},
    {"OVER", " 70\n12\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\nOVER\n  1\nC:/x/over.dwg\n", ""},
    {"PATHED", " 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\nPATHED\n  1\nC:/x/plain.dwg\n", ""},
    {"DEP|B", " 70\n48\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\nDEP|B\n  1\n\n", ""},
    {"REFD", " 70\n64\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\nREFD\n  1\n\n", ""},
    {"BOLT", " 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\nBOLT\n  1\n\n  4\nM20 bolt 8.8\n", ""},
    {"XD", " 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\nXD\n  1\n\n1001\nBLOCKS_APP\n1000\non the block\n",
     "1001\nBLOCKS_APP\n1070\n5\n"},
};

// A drawing of the shapes; BOLT's records on layer L1, XD's with an extension dictionary
// (F100, F101) and reactors, and an attribute with an extension dictionary (F102).
std::string drawingOfBlockShapes() {
  AcDbDatabase db;
  testsupport::addSymbolTableRecord<AcDbLayerTable, AcDbLayerTableRecord>(&db, "L1");
  testsupport::addSymbolTableRecord<AcDbRegAppTable, AcDbRegAppTableRecord>(&db, "BLOCKS_APP");
  for (const BlockShape& shape : kBlockShapes)
    testsupport::addSymbolTableRecord<AcDbBlockTable, AcDbBlockTableRecord>(&db, shape.name);
  std::string text = dxfOf(db);
  char namedObjects[17], modelSpace[17];
  db.namedObjectsDictionaryId().handle().getIntoAsciiBuffer(namedObjects);
  db.modelSpaceId().handle().getIntoAsciiBuffer(modelSpace);
  std::string dictionaries;
  for (const BlockShape& shape : kBlockShapes) {
    std::size_t from = text.find("100\nAcDbBlockBegin\n  2\n" + std::string(shape.name) + "\n");
    from = text.rfind("  0\nBLOCK\n", from);
    std::size_t beginEnd = 0, endEnd = 0;
    const std::string begin = recordAt(text, "BLOCK", from, &beginEnd);
    const std::string end = recordAt(text, "ENDBLK", beginEnd, &endEnd);
    const std::string beginHandle = begin.substr(14, begin.find('\n', 14) - 14);
    const std::string endHandle = end.substr(15, end.find('\n', 15) - 15);
    const std::string owner = begin.substr(begin.find("330\n") + 4, begin.find("\n100\n") - begin.find("330\n") - 4);
    const bool bolt = std::string(shape.name) == "BOLT", xd = std::string(shape.name) == "XD";
    const auto part = [&](const char* dictionary) {
      return (xd ? "102\n{ACAD_XDICTIONARY\n360\n" + std::string(dictionary) + "\n102\n}\n102\n{ACAD_REACTORS\n330\n" +
                       std::string(namedObjects) + "\n102\n}\n"
                 : std::string()) +
             "330\n" + owner + "\n100\nAcDbEntity\n  8\n" + (bolt ? "L1" : "0") + "\n";
    };
    const std::string newBegin = "  0\nBLOCK\n  5\n" + beginHandle + "\n" + part("F100") +
                                 "100\nAcDbBlockBegin\n  2\n" + shape.name + "\n" + shape.begin;
    // The block's records in the shape, what it holds between them as it stands.
    const std::string inside = text.substr(beginEnd, endEnd - beginEnd - end.size());
    const std::string newEnd =
        "  0\nENDBLK\n  5\n" + endHandle + "\n" + part("F101") + "100\nAcDbBlockEnd\n" + shape.end;
    text.replace(from, endEnd - from, newBegin + inside + newEnd);
    if (xd)
      for (const auto& [dictionary, ownerHandle] : {std::pair{"F100", beginHandle}, std::pair{"F101", endHandle}})
        dictionaries += std::string("  0\nDICTIONARY\n  5\n") + dictionary + "\n330\n" + ownerHandle +
                        "\n100\nAcDbDictionary\n281\n1\n";
  }
  insertAfter(text, "  0\nSECTION\n  2\nENTITIES\n",
              "  0\nINSERT\n  5\nF000\n330\n" + std::string(modelSpace) +
                  "\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n 66\n1\n"
                  "  2\nTAG\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
                  "  0\nATTRIB\n  5\nF001\n102\n{ACAD_XDICTIONARY\n360\nF102\n102\n}\n330\nF000\n100\nAcDbEntity\n"
                  "  8\n0\n100\nAcDbText\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n1.0\n  1\nC4\n100\nAcDbAttribute\n"
                  "  2\nTAG\n 70\n0\n"
                  "  0\nSEQEND\n  5\nF002\n330\nF000\n100\nAcDbEntity\n  8\n0\n");
  dictionaries += "  0\nDICTIONARY\n  5\nF102\n330\nF001\n100\nAcDbDictionary\n281\n1\n";
  text.insert(text.rfind("  0\nENDSEC\n"), dictionaries);
  // The seed above the handles given here.
  const std::size_t seed = text.find("$HANDSEED\n  5\n") + 14;
  text.replace(seed, text.find('\n', seed) - seed, "F200");
  return text;
}

// Every group of a block's begin and end records comes back as the file held it, under the
// records' handles, through DXF and the native format: what names a record the host keeps no
// object for (an extension dictionary its owner) names it still, and the read says nothing
// of it. Renamed or moved, the block's records say so and keep the rest.
TEST(DxfKeptGroups, ABlocksBeginAndEndRecordsKeepEveryGroup) {
  const std::string original = drawingOfBlockShapes();
  HostReadReport report;
  auto db = readDxfText(original, report);
  ASSERT_NE(db, nullptr);
  EXPECT_TRUE(report.ok()) << report.text();
  EXPECT_EQ(report.noticeCount(), 0u) << report.text();
  const std::size_t blocks = original.find("  2\nBLOCKS\n");
  std::string bytes, error;
  ASSERT_TRUE(writeNativeBuffer(*db, bytes, error)) << error;
  HostReadReport nativeReport;
  auto back = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), nativeReport);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(nativeReport.ok()) << nativeReport.text();
  for (AcDbDatabase* drawing : {db.get(), back.get()}) {
    const std::string written = dxfOf(*drawing);
    EXPECT_EQ(written.substr(written.find("  2\nBLOCKS\n")), original.substr(blocks));
  }

  AcDbBlockTableRecord* bolt = nullptr;
  ASSERT_EQ(acdbOpenObject(bolt, host::filing::findRecord(back->blockTableId(), "BOLT"), AcDb::kForWrite), Acad::eOk);
  bolt->setName("NUT");
  bolt->setOrigin(AcGePoint3d(1, 2, 3));
  bolt->close();
  AcDbBlockTableRecord* pathed = nullptr;
  ASSERT_EQ(acdbOpenObject(pathed, host::filing::findRecord(back->blockTableId(), "PATHED"), AcDb::kForWrite),
            Acad::eOk);
  pathed->setPathName("");
  pathed->close();
  AcDbBlockTableRecord* tag = nullptr;
  ASSERT_EQ(acdbOpenObject(tag, host::filing::findRecord(back->blockTableId(), "TAG"), AcDb::kForWrite), Acad::eOk);
  tag->setPathName("C:/x/tag.dwg");
  tag->close();
  const std::string changed = dxfOf(*back);
  for (const char* groups : {"  8\nL1\n100\nAcDbBlockBegin\n  2\nNUT\n 70\n0\n 10\n1.0\n 20\n2.0\n 30\n3.0\n  3\nNUT\n"
                             "  1\n\n  4\nM20 bolt 8.8\n",
                             "  2\nPATHED\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\nPATHED\n  1\n\n",
                             "  2\nTAG\n 70\n6\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\nTAG\n  1\nC:/x/tag.dwg\n"})
    EXPECT_NE(changed.find(groups), std::string::npos) << groups;
}

}  // namespace
