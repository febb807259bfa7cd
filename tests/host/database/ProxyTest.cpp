// Proxies keep the record of a class the host cannot read and write it back unchanged in
// both formats; the proxy flags decide what may change; demand loading loads the module of a
// class's application before the host gives up on the class.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AcDbSymbolTableRecord.h"
#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbLine.h"
#include "AcDbProxyObject.h"
#include "AcDbSymbolTable.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "AcUt.h"
#include "AcadAppInfo.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "NativeFile.h"
#include "WinModules.h"
#include "WinRegistry.h"

namespace {

// A custom entity: a text and a reference after the entity part, in both formats.
class ProxyTestShape : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(ProxyTestShape);
  std::string text;
  AcDbObjectId reference;
  AcGePoint3d where;

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    assertReadEnabled();
    AcDbEntity::dwgOutFields(filer);
    filer->writeString(text.c_str());
    filer->writeHardPointerId(reference);
    return filer->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    assertWriteEnabled();
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer); es != Acad::eOk) return es;
    char* t = nullptr;
    filer->readString(&t);
    text = t ? t : "";
    acad_free(t);
    AcDbHardPointerId ref;
    filer->readHardPointerId(&ref);
    reference = ref;
    return filer->filerStatus();
  }
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override {
    assertReadEnabled();
    AcDbEntity::dxfOutFields(filer);
    filer->writeString(AcDb::kDxfSubclass, "ProxyTestShape");
    filer->writeString(static_cast<AcDb::DxfCode>(1), text.c_str());
    filer->writePoint3d(static_cast<AcDb::DxfCode>(10), where);
    return filer->filerStatus();
  }
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override {
    assertWriteEnabled();
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
    if (!filer->atSubclassData("ProxyTestShape")) return Acad::eBadDxfSequence;
    resbuf rb;
    if (filer->readItem(&rb) != Acad::eOk || rb.restype != 1) return Acad::eBadDxfSequence;
    text = rb.resval.rstring;
    if (filer->readItem(&rb) != Acad::eOk || rb.restype != 10) return Acad::eBadDxfSequence;
    where.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    return Acad::eOk;
  }
};
HOST_RX_DEFINE_MEMBERS(ProxyTestShape)
HOST_RX_DEFINE_RXINIT(ProxyTestShape, AcDbEntity, 25, 76, 0, "PROXYTESTSHAPE", "PROXYTEST_APP")

std::string write(AcDbDatabase& db) {
  std::string bytes, error;
  EXPECT_TRUE(writeNativeBuffer(db, bytes, error)) << error;
  return bytes;
}

std::unique_ptr<AcDbDatabase> read(const std::string& bytes) {
  HostReadReport report;
  auto db = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
  EXPECT_TRUE(report.ok()) << report.text();
  return db;
}

template <typename T>
T* at(AcDbDatabase& db, AcDbHandle handle) {
  AcDbObjectId id;
  if (db.getAcDbObjectId(id, false, handle) != Acad::eOk) return nullptr;
  return dynamic_cast<T*>(id.hostObject());
}

// The DXF items an object writes.
std::vector<HostDxfItem> dxfItemsOf(AcDbObject* obj) {
  HostDxfItemFiler filer;
  EXPECT_EQ(acdbOpenAcDbObject(obj, obj->objectId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(obj->dxfOutFields(&filer), Acad::eOk);
  obj->close();
  return filer.items();
}

bool sameItems(const std::vector<HostDxfItem>& a, const std::vector<HostDxfItem>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].code != b[i].code || a[i].integer != b[i].integer || a[i].bytes != b[i].bytes ||
        a[i].coordinates[0] != b[i].coordinates[0] || a[i].handle != b[i].handle)
      return false;
  return true;
}

class Proxies : public testing::Test {
 protected:
  void TearDown() override {
    forgetShapeClass();
    // The demand-load entry a test wrote would make the next run load the module at once.
    RegDeleteKeyA(HKEY_CURRENT_USER, HOST_APPLICATIONS_KEY "\\TRVFIXTURE_APP");
  }
  static void forgetShapeClass() {
    if (ProxyTestShape::desc()) deleteAcRxClass(ProxyTestShape::desc());
  }

  // A drawing with a shape on layer WALLS that refers to a line, written while the shape's
  // class was known.
  std::string drawingWithShape() {
    ProxyTestShape::rxInit();
    AcDbDatabase db;
    AcDbLayerTable* layers = nullptr;
    db.getLayerTable(layers, AcDb::kForWrite);
    auto* walls = new AcDbLayerTableRecord();
    walls->setName("WALLS");
    AcDbObjectId wallsId;
    layers->add(wallsId, walls);
    walls->close();
    layers->close();
    line = testsupport::appendEntityId(db.modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0))).handle();
    auto* newShape = new ProxyTestShape();
    newShape->text = "Pos 1";
    newShape->setLayer(wallsId);
    AcDbObjectId lineId;
    db.getAcDbObjectId(lineId, false, line);
    newShape->reference = lineId;
    shape = testsupport::appendEntityId(db.modelSpaceId(), newShape).handle();
    std::string bytes = write(db);
    return bytes;
  }

  AcDbHandle line, shape;
};

TEST_F(Proxies, UnknownClassStaysAProxyAndIsWrittenBackByteForByteInBothFormats) {
  const std::string original = drawingWithShape();
  forgetShapeClass();

  std::unique_ptr<AcDbDatabase> db = read(original);
  ASSERT_TRUE(db);
  auto* proxy = at<AcDbProxyEntity>(*db, shape);
  ASSERT_NE(proxy, nullptr);
  EXPECT_TRUE(proxy->isAProxy());
  EXPECT_STREQ(proxy->originalClassName(), "ProxyTestShape");
  EXPECT_STREQ(proxy->originalDxfName(), "PROXYTESTSHAPE");
  EXPECT_STREQ(proxy->applicationDescription(), "PROXYTEST_APP");
  // The entity part is read, so the proxy shows on its layer.
  char* layer = proxy->layer();
  EXPECT_STREQ(layer, "WALLS");
  acad_free(layer);
  EXPECT_EQ(write(*db), original);

  // In DXF it is an ACAD_PROXY_ENTITY carrying the record; reading that back gives the same
  // drawing, record for record, as the one written (which from then on keeps the handles
  // that file gave its block and table heads).
  std::string dxf, error;
  ASSERT_TRUE(writeDxfText(*db, dxf, error)) << error;
  EXPECT_NE(dxf.find("ACAD_PROXY_ENTITY"), std::string::npos);
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> fromDxf = readDxfText(dxf, report);
  ASSERT_TRUE(fromDxf);
  EXPECT_TRUE(report.ok()) << report.text();
  auto* proxyFromDxf = at<AcDbProxyEntity>(*fromDxf, shape);
  ASSERT_NE(proxyFromDxf, nullptr);
  EXPECT_STREQ(proxyFromDxf->originalClassName(), "ProxyTestShape");
  EXPECT_EQ(write(*fromDxf), write(*db));
  db.reset();
  fromDxf.reset();

  // With its class back, the record reads as the shape it always was.
  ProxyTestShape::rxInit();
  db = read(original);
  auto* again = at<ProxyTestShape>(*db, shape);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->text, "Pos 1");
  EXPECT_EQ(again->reference.handle(), line);
}

// Proxy graphics are decoded only where a proxy keeps them: damaged ones cost an entity of a
// live class nothing, and a record kept as a proxy with them keeps them among its groups as
// they came (the proxy has nothing to draw), named as damage.
TEST_F(Proxies, DamagedProxyGraphicsStayWithARecordKeptAsAProxy) {
  std::unique_ptr<AcDbDatabase> db = read(drawingWithShape());
  ASSERT_TRUE(db);
  std::string dxf, error;
  ASSERT_TRUE(writeDxfText(*db, dxf, error)) << error;
  db.reset();
  const std::size_t record = dxf.find("\n  0\nPROXYTESTSHAPE\n");
  ASSERT_NE(record, std::string::npos);
  const std::string entityPart = "\n100\nAcDbEntity\n";
  const std::size_t part = dxf.find(entityPart, record);
  ASSERT_NE(part, std::string::npos);
  dxf.insert(part + entityPart.size(), " 92\n4\n310\nZZ00ZZ00\n");

  HostReadReport report;
  db = readDxfText(dxf, report);
  ASSERT_TRUE(db);
  EXPECT_TRUE(report.ok()) << report.text();
  auto* live = at<ProxyTestShape>(*db, shape);
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->text, "Pos 1");
  db.reset();

  // A record its class cannot read, and one of a class that is gone.
  std::string unreadable = dxf;
  const std::size_t own = unreadable.find("\n100\nProxyTestShape\n", part);
  ASSERT_NE(own, std::string::npos);
  unreadable.replace(own, 20, "\n100\nProxyTestShapX\n");
  for (int gone = 0; gone < 2; ++gone) {
    SCOPED_TRACE(gone);
    if (gone == 1) forgetShapeClass();
    HostReadReport failing;
    db = readDxfText(unreadable, failing);
    ASSERT_TRUE(db);
    EXPECT_NE(at<AcDbProxyEntity>(*db, shape), nullptr);
    EXPECT_FALSE(failing.ok());
    EXPECT_NE(failing.text().find("bad value \"ZZ00ZZ00\" in group 310; kept unchanged as a proxy"), std::string::npos)
        << failing.text();
    std::string again;
    ASSERT_TRUE(writeDxfText(*db, again, error)) << error;
    EXPECT_NE(again.find("AcDbEntity\n 92\n4\n310\nZZ00ZZ00\n"), std::string::npos);
    db.reset();
  }
}

TEST_F(Proxies, RecordFromDxfKeepsItsItemsThroughTheNativeFormat) {
  HostProxyRecord record;
  record.className = "ProxyTestShape";
  record.dxfName = "PROXYTESTSHAPE";
  record.appName = "PROXYTEST_APP";
  record.isEntity = true;
  auto item = [](short code, const char* text) {
    HostDxfItem i;
    i.code = code;
    i.value = HostDxfItem::Value::kText;
    i.bytes = text;
    return i;
  };
  HostDxfItem point;
  point.code = 10;
  point.value = HostDxfItem::Value::kPoint;
  point.dimensions = 3;
  point.coordinates[0] = 0.1;
  record.dxfItems = {item(100, "AcDbEntity"), item(8, "0"), item(100, "ProxyTestShape"),
                     item(1, "from DXF"), point};

  std::string bytes;
  {
    AcDbDatabase db;
    shape = testsupport::appendEntityId(db.modelSpaceId(), AcDbProxyEntity::make(record)).handle();
    bytes = write(db);
  }
  std::unique_ptr<AcDbDatabase> db = read(bytes);
  auto* proxy = at<AcDbProxyEntity>(*db, shape);
  ASSERT_NE(proxy, nullptr);
  EXPECT_TRUE(sameItems(proxy->record().dxfItems, record.dxfItems));
  EXPECT_TRUE(sameItems(dxfItemsOf(proxy), record.dxfItems));
  EXPECT_EQ(write(*db), bytes);
  // A record kept only as DXF items cannot carry a layer change, whatever the flags say.
  proxy->hostState().record.proxyFlags = HostProxyFlags::kAllAllowedBits;
  AcDbEntity* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, proxy->objectId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(open->setLayer(db->layerZero()), Acad::eNotApplicable);
  open->close();
  db.reset();

  ProxyTestShape::rxInit();
  db = read(bytes);
  auto* shapeRead = at<ProxyTestShape>(*db, shape);
  ASSERT_NE(shapeRead, nullptr);
  EXPECT_EQ(shapeRead->text, "from DXF");
  EXPECT_EQ(shapeRead->where, AcGePoint3d(0.1, 0, 0));
}

TEST_F(Proxies, FlagsDecideErasingAndPropertyChangesAndAllowedChangesAreKept) {
  const std::string original = drawingWithShape();
  struct Case {
    int flags;
    bool erase;
    bool layer;
  };
  const Case cases[] = {
      {0, false, false},
      {HostProxyFlags::kEraseAllowed, true, false},
      {0x49, true, true},  // erase, layer and visibility
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    forgetShapeClass();
    std::unique_ptr<AcDbDatabase> db = read(original);
    auto* proxy = at<AcDbProxyEntity>(*db, shape);
    ASSERT_NE(proxy, nullptr);
    proxy->hostState().record.proxyFlags = c.flags;
    AcDbEntity* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, proxy->objectId(), AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(open->setLayer(db->layerZero()) == Acad::eOk, c.layer);
    EXPECT_EQ(open->setColorIndex(1), Acad::eNotApplicable);
    EXPECT_EQ(open->erase() == Acad::eOk, c.erase);
    open->close();
    if (c.erase) {
      // An erased proxy is not saved; brought back, it is saved with its changes.
      EXPECT_EQ(at<AcDbObject>(*read(write(*db)), shape), nullptr);
      ASSERT_EQ(acdbOpenObject(open, proxy->objectId(), AcDb::kForWrite, true), Acad::eOk);
      EXPECT_EQ(open->erase(false), Acad::eOk);
      open->close();
    }

    const std::string changed = write(*db);
    db.reset();
    ProxyTestShape::rxInit();
    db = read(changed);
    auto* shapeRead = at<ProxyTestShape>(*db, shape);
    ASSERT_NE(shapeRead, nullptr);
    EXPECT_EQ(shapeRead->layerId() == db->layerZero(), c.layer);
    EXPECT_EQ(shapeRead->text, "Pos 1");
  }
}

TEST_F(Proxies, DemandLoadingLoadsTheModuleNamedByTheApplicationsEntry) {
  char self[4096] = "";
  GetModuleFileNameA(nullptr, self, sizeof(self));
  const std::filesystem::path module = std::filesystem::path(self).parent_path() / "fixtures" / "TRVFIXTURE.dbx";
  if (!std::filesystem::exists(module)) GTEST_SKIP() << "the fixture module is not built: " << module;
  // The host loads the base library before any other module, as the fixture relies on it.
  ASSERT_TRUE(acrxDynamicLinker->loadModule((module.parent_path().parent_path() / "VOZIDODA165.dbx").c_str(), false))
      << acrxDynamicLinker->lastError();

  EXPECT_EQ(hostDemandLoadClass("AcDbLine", nullptr), AcDbLine::desc());
  EXPECT_EQ(hostDemandLoadClass("TRV_CFixtureBase", "TRVFIXTURE_APP"), nullptr);  // no entry
  struct Case {
    int reasons;
    bool loads;
  };
  for (Case c : {Case{AcadApp::kOnLoadRequest, false},
                 Case{AcadApp::kOnProxyDetection | AcadApp::kLoadDisabled, false},
                 Case{AcadApp::kOnProxyDetection | AcadApp::kOnLoadRequest, true}}) {
    SCOPED_TRACE(c.reasons);
    AcadAppInfo entry;
    entry.setAppName("TRVFIXTURE_APP");
    entry.setModuleName(module.c_str());
    entry.setLoadReason(static_cast<AcadApp::LoadReasons>(c.reasons));
    ASSERT_EQ(entry.writeToRegistry(true, false), AcadApp::eOk);
    AcRxClass* cls = hostDemandLoadClass("TRV_CFixtureBase", "TRVFIXTURE_APP");
    EXPECT_EQ(cls != nullptr, c.loads);
    EXPECT_EQ(acrxDynamicLinker->isModuleLoaded("TRVFIXTURE.dbx"), c.loads);
    if (cls != nullptr) {
      EXPECT_STREQ(cls->name(), "TRV_CFixtureBase");
    }
  }
  acrxDynamicLinker->unloadModule("TRVFIXTURE.dbx");
  acrxDynamicLinker->unloadModule("VOZIDODA165.dbx");
  EXPECT_EQ(acrxClassDictionary->at("TRV_CFixtureBase"), nullptr);
}

}  // namespace
