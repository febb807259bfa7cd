// DXF drawing files: a drawing with every host entity, tables, blocks, layouts and a custom
// object written, read back and written again gives the same file; an independent reader
// (ezdxf) opens and audits it; damaged files keep what is readable and name the damage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbDxfFiler.h"
#include "AcDbHatch.h"
#include "AcDbLayout.h"
#include "AcDbLine.h"
#include "AcDbMText.h"
#include "AcDbPoint.h"
#include "AcDbPolyline.h"
#include "AcDbProxyObject.h"
#include "AcDbRay.h"
#include "AcDbRegion.h"
#include "AcDbSolid.h"
#include "AcDbSpline.h"
#include "AcDbSymbolTable.h"
#include "AcDbText.h"
#include "AcDbViewport.h"
#include "AcDbXline.h"
#include "AcRxClass.h"
#include "AcUt.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "EzdxfAudit.h"
#include "HostDxfCommon.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"

// A module-style object: fields read back by position, one of them a reference.
class DxfFileTestObject : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(DxfFileTestObject);
  Adesk::Int32 count = 0;
  std::string label;
  double length = 0.0;
  AcDbObjectId target;

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override {
    if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, "DxfFileTestObject");
    filer->writeInt32(static_cast<AcDb::DxfCode>(90), count);
    filer->writeString(static_cast<AcDb::DxfCode>(1), label.c_str());
    filer->writeDouble(static_cast<AcDb::DxfCode>(40), length);
    filer->writeObjectId(static_cast<AcDb::DxfCode>(340), target);
    return filer->filerStatus();
  }
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override {
    if (Acad::ErrorStatus es = AcDbObject::dxfInFields(filer); es != Acad::eOk) return es;
    if (!filer->atSubclassData("DxfFileTestObject")) return Acad::eBadDxfSequence;
    resbuf rb;
    if (filer->readItem(&rb) != Acad::eOk || !hostItemKindIs(rb, HostResbufKind::kInt32)) return Acad::eBadDxfSequence;
    count = rb.resval.rlong;
    if (filer->readItem(&rb) != Acad::eOk || !hostItemKindIs(rb, HostResbufKind::kText)) return Acad::eBadDxfSequence;
    label = rb.resval.rstring;
    if (filer->readItem(&rb) != Acad::eOk || !hostItemKindIs(rb, HostResbufKind::kReal)) return Acad::eBadDxfSequence;
    length = rb.resval.rreal;
    if (filer->readItem(&rb) != Acad::eOk || !hostItemKindIs(rb, HostResbufKind::kEntityName)) return Acad::eBadDxfSequence;
    return acdbGetObjectId(target, rb.resval.rlname);
  }
};
HOST_RX_DEFINE_MEMBERS(DxfFileTestObject)
HOST_RX_DEFINE_RXINIT(DxfFileTestObject, AcDbObject, 25, 76, 0x81, "TEST_DXF_OBJECT", "TEST_DXF_APP")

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

// Adds a closed entity to the block.

template <typename Table, typename Record>
AcDbObjectId addRecord(AcDbObjectId tableId, Record* record, const char* name) {
  Table* table = nullptr;
  EXPECT_EQ(acdbOpenObject(table, tableId, AcDb::kForWrite), Acad::eOk);
  record->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, record), Acad::eOk);
  record->close();
  table->close();
  return id;
}

// A drawing with records of every kind the host files.
std::unique_ptr<AcDbDatabase> richDrawing() {
  DxfFileTestObject::rxInit();
  auto db = std::make_unique<AcDbDatabase>();

  auto* dashed = new AcDbLinetypeTableRecord();
  dashed->setComments("Dashed __ __");
  dashed->setPatternLength(0.75);
  const AcDbObjectId dashedId = addRecord<AcDbLinetypeTable>(db->linetypeTableId(), dashed, "Dashed");
  auto* walls = new AcDbLayerTableRecord();
  walls->setColor(AcCmColor(3));
  walls->setIsOff(true);
  walls->setLinetypeObjectId(dashedId);
  walls->setLineWeight(AcDb::kLnWt035);
  const AcDbObjectId wallsId = addRecord<AcDbLayerTable>(db->layerTableId(), walls, "Walls");
  auto* frozen = new AcDbLayerTableRecord();
  frozen->setIsFrozen(true);
  addRecord<AcDbLayerTable>(db->layerTableId(), frozen, "L\xE4ngen");
  auto* mono = new AcDbTextStyleTableRecord();
  mono->setTextSize(2.5);
  mono->setXScale(0.75);
  mono->setFileName("romans.shx");
  const AcDbObjectId monoId = addRecord<AcDbTextStyleTable>(db->textStyleTableId(), mono, "Mono");
  auto* engineering = new AcDbDimStyleTableRecord();
  engineering->setDimscale(50.0);
  engineering->setDimtxt(2.5);
  engineering->setDimclrd(AcCmColor(1));
  engineering->setDimlwd(AcDb::kLnWt018);
  engineering->setDimdec(2);
  engineering->setDimdsep(',');
  engineering->setDimtxsty(monoId);
  addRecord<AcDbDimStyleTable>(db->dimStyleTableId(), engineering, "Eng");
  addRecord<AcDbRegAppTable>(db->regAppTableId(), new AcDbRegAppTableRecord(), "TEST_DXF_APP");

  auto* door = new AcDbBlockTableRecord();
  door->setOrigin(AcGePoint3d(1, 2, 0));
  const AcDbObjectId doorId = addRecord<AcDbBlockTable>(db->blockTableId(), door, "Door");
  testsupport::appendEntityId(doorId, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0.9, 0, 0)));
  testsupport::appendEntityId(doorId, new AcDbAttributeDefinition(AcGePoint3d(0, 1, 0), "D1", "TAG", "Door number?", monoId));

  const AcDbObjectId model = db->modelSpaceId();
  auto* line = new AcDbLine(AcGePoint3d(0.1, 0.2, 0.3), AcGePoint3d(10, 20, 0));
  line->setLayer(wallsId);
  line->setColorIndex(1);
  const AcDbObjectId lineId = testsupport::appendEntityId(model, line);
  testsupport::appendEntityId(model, new AcDbArc(AcGePoint3d(5, 5, 0), 2.0, 0.0, 1.5));
  testsupport::appendEntityId(model, new AcDbCircle(AcGePoint3d(-3, 4, 0), AcGeVector3d(0, 0, 1), 1.0 / 3.0));
  auto* lightweight = new AcDbPolyline();
  lightweight->addVertexAt(0, AcGePoint2d(0, 0), 0.5);
  lightweight->addVertexAt(1, AcGePoint2d(4, 0));
  lightweight->addVertexAt(2, AcGePoint2d(4, 3), 0.0, 0.1, 0.2);
  lightweight->setClosed(Adesk::kTrue);
  testsupport::appendEntityId(model, lightweight);
  AcGePoint3dArray vertices;
  vertices.append(AcGePoint3d(0, 0, 0));
  vertices.append(AcGePoint3d(2, 1, 0));
  vertices.append(AcGePoint3d(3, -1, 0));
  testsupport::appendEntityId(model, new AcDb2dPolyline(AcDb::k2dSimplePoly, vertices, 0.0, Adesk::kTrue));
  testsupport::appendEntityId(model, new AcDbText(AcGePoint3d(1, 1, 0), "\xF8" "12 L\xE4nge ^x", monoId, 0.35, 0.0));
  auto* mtext = new AcDbMText();
  mtext->setLocation(AcGePoint3d(2, 8, 0));
  mtext->setContents("Erste Zeile\\PZweite Zeile");
  mtext->setTextHeight(0.25);
  mtext->setWidth(6.0);
  testsupport::appendEntityId(model, mtext);
  auto* hatch = new AcDbHatch();
  hatch->setPattern(AcDbHatch::kPreDefined, "SOLID");
  AcGePoint2dArray loop;
  loop.append(AcGePoint2d(0, 0));
  loop.append(AcGePoint2d(1, 0));
  loop.append(AcGePoint2d(1, 1));
  AcGeDoubleArray bulges;
  bulges.append(0.0);
  bulges.append(0.0);
  bulges.append(0.0);
  hatch->appendLoop(AcDbHatch::kExternal | AcDbHatch::kPolyline, loop, bulges);
  testsupport::appendEntityId(model, hatch);
  AcGePoint3dArray fit;
  fit.append(AcGePoint3d(0, 0, 0));
  fit.append(AcGePoint3d(1, 2, 0));
  fit.append(AcGePoint3d(3, 1, 0));
  testsupport::appendEntityId(model, new AcDbSpline(fit));
  AcGePoint3dArray outline;
  outline.append(AcGePoint3d(10, 10, 0));
  outline.append(AcGePoint3d(12, 10, 0));
  outline.append(AcGePoint3d(12, 11, 0));
  testsupport::appendEntityId(model, new AcDbRegion(outline));
  testsupport::appendEntityId(model, new AcDbBlockReference(AcGePoint3d(7, 7, 0), doorId));
  auto* ray = new AcDbRay();
  ray->setBasePoint(AcGePoint3d(1, 1, 0));
  ray->setUnitDir(AcGeVector3d(0, 1, 0));
  testsupport::appendEntityId(model, ray);
  auto* xline = new AcDbXline();
  xline->setBasePoint(AcGePoint3d(0, 0, 0));
  xline->setUnitDir(AcGeVector3d(1, 0, 0));
  testsupport::appendEntityId(model, xline);
  testsupport::appendEntityId(model, new AcDbPoint(AcGePoint3d(4, 4, 4)));
  testsupport::appendEntityId(model, new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)));

  // A second paper-space layout: its block's entities travel in the BLOCKS section.
  const AcDbObjectId sheetId = addRecord<AcDbBlockTable>(db->blockTableId(), new AcDbBlockTableRecord(), "*Paper_Space0");
  auto* layout = new AcDbLayout();
  layout->setLayoutName("Sheet 2");
  layout->setTabOrder(2);
  layout->setBlockTableRecordId(sheetId);
  AcDbDictionary* layouts = nullptr;
  EXPECT_EQ(acdbOpenObject(layouts, db->layoutDictionaryId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId layoutId;
  EXPECT_EQ(layouts->setAt("Sheet 2", layout, layoutId), Acad::eOk);
  layout->close();
  layouts->close();
  AcDbBlockTableRecord* sheet = nullptr;
  EXPECT_EQ(acdbOpenObject(sheet, sheetId, AcDb::kForWrite), Acad::eOk);
  sheet->setLayoutId(layoutId);
  sheet->close();
  testsupport::appendEntityId(sheetId, new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 0, 1), 0.5));

  auto* viewport = new AcDbViewport();
  viewport->setCenterPoint(AcGePoint3d(5, 4, 0));
  viewport->setWidth(8);
  viewport->setHeight(6);
  viewport->setViewHeight(20);
  testsupport::appendEntityId(db->paperSpaceId(), viewport);

  // Extended data, an extension dictionary and a persistent reactor on the line; the custom
  // object in the named-objects dictionary points at it.
  AcDbLine* opened = nullptr;
  EXPECT_EQ(acdbOpenObject(opened, lineId, AcDb::kForWrite), Acad::eOk);
  resbuf* xdata = acutBuildList(1001, "TEST_DXF_APP", 1000, "\xB0" "C", 1040, 0.1, 1070, 7, 0);
  EXPECT_EQ(opened->setXData(xdata), Acad::eOk);
  acutRelRb(xdata);
  EXPECT_EQ(opened->createExtensionDictionary(), Acad::eOk);
  auto* custom = new DxfFileTestObject();
  custom->count = 70000;
  custom->label = "B\xFC" "gel";
  custom->length = 0.1 + 0.2;
  custom->target = lineId;
  AcDbDictionary* named = nullptr;
  EXPECT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId customId;
  EXPECT_EQ(named->setAt("TEST_DXF", custom, customId), Acad::eOk);
  custom->close();
  named->close();
  opened->addPersistentReactor(customId);
  opened->close();

  // Locked last: entities on a locked layer do not open for write.
  AcDbLayerTableRecord* wallsOpen = nullptr;
  EXPECT_EQ(acdbOpenObject(wallsOpen, wallsId, AcDb::kForWrite), Acad::eOk);
  wallsOpen->setIsLocked(true);
  wallsOpen->close();

  db->setLuprec(2);
  db->setTextstyle(monoId);
  db->setClayer(wallsId);
  db->setUcs(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0));
  return db;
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

bool mentions(const HostReadReport& report, const std::string& text) {
  return report.text().find(text) != std::string::npos;
}

}  // namespace

TEST(DxfFile, WritingWhatWasReadGivesTheSameFile) {
  auto original = richDrawing();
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
}

TEST(DxfFile, IndependentReaderAuditsTheFileWithoutErrors) {
  if (!testsupport::ezdxfAvailable())
    GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf (Debian package python3-ezdxf)";
  auto db = richDrawing();
  const std::string path = temporaryPath("audit");
  std::string error;
  ASSERT_TRUE(writeDxfFile(*db, path, error)) << error;
  std::string output;
  const int status = testsupport::ezdxfAudit(
      path, output, "print('entities', len(doc.modelspace()), len(doc.layout('Sheet 2')))\n");
  std::remove(path.c_str());
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("entities 15 1"), std::string::npos) << output;
}

TEST(DxfFile, ClassThatIsGoneBecomesAProxyThatKeepsItsRecord) {
  auto db = richDrawing();
  std::string text = write(*db);
  // The same file as another program sees it: the class and its application are unknown.
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"DxfFileTestObject", "DxfFileTestGone"},
                                 {"TEST_DXF_OBJECT", "TEST_DXF_GONE"}}) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  }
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

// Each damaged file names the damage and keeps every record it can read.
TEST(DxfFile, DamagedFilesKeepWhatIsReadable) {
  auto db = std::make_unique<AcDbDatabase>();
  testsupport::appendEntityId(db->modelSpaceId(), new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0)));
  testsupport::appendEntityId(db->modelSpaceId(), new AcDbLine(AcGePoint3d(3, 3, 0), AcGePoint3d(4, 4, 0)));
  testsupport::appendEntityId(db->modelSpaceId(), new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 5.5));
  testsupport::appendEntityId(db->modelSpaceId(), new AcDbLine(AcGePoint3d(5, 5, 0), AcGePoint3d(6, 6, 0)));
  const std::string good = write(*db);

  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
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
  auto db = richDrawing();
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
