// Objects whose class goes away with its module: each becomes a proxy of its own record, as if
// the drawing had been read without the module, so that it still lists, saves and draws.
#include "AcDbDatabase.h"
#include "AcDbProxyObject.h"
#include "AcRxClass.h"
#include "HostObjectTable.h"

namespace {

HostProxyRecord identityOf(const AcRxClass& cls, bool isEntity) {
  HostProxyRecord record;
  record.className = cls.name();
  record.dxfName = cls.dxfName() ? cls.dxfName() : "";
  record.appName = cls.appName() ? cls.appName() : "";
  record.proxyFlags = cls.proxyFlags();
  record.dwgVersion = cls.dwgVersion(record.maintenanceVersion);
  record.isEntity = isEntity;
  return record;
}

// The proxy of the object's record, or null when the record does not write.
AcDbObject* proxyOf(AcDbObject* obj, HostProxyGraphicsRecorder graphics) {
  const bool opened = !obj->isReadEnabled() && obj->hostOpen(AcDb::kForRead, true) == Acad::eOk;
  if (!opened && !obj->isReadEnabled()) return nullptr;
  auto* entity = AcDbEntity::cast(obj);
  HostProxyRecord record = identityOf(*obj->isA(), entity != nullptr);
  HostDwgItemFiler items(AcDb::kFileFiler, obj->database());
  Acad::ErrorStatus es = Acad::eOk;
  try {
    es = obj->dwgOutFields(&items);
    if (es == Acad::eOk) es = items.filerStatus();
    // Its DXF items too, so that a DXF file carries the record under its own name and a
    // drawing read with the module there again has the object back.
    HostDxfItemFiler dxf(AcDb::kFileFiler);
    if (es == Acad::eOk && obj->dxfOutFields(&dxf) == Acad::eOk && dxf.filerStatus() == Acad::eOk)
      record.dxfItems = dxf.items();
    const AcDbDatabase* db = obj->database();
    if (es == Acad::eOk && entity != nullptr && graphics != nullptr && db->saveProxyGraphics())
      record.graphics = graphics(entity);
  } catch (...) {
    es = Acad::eInvalidInput;
  }
  if (opened) obj->close();
  if (es != Acad::eOk) return nullptr;

  AcDbObject* proxy = hostMakeProxy(record);
  items.rewind();
  // Outside a database it needs no open, as the reader's proxies of records that fail.
  es = proxy->dwgInFields(&items);
  if (es != Acad::eOk) {
    delete proxy;
    return nullptr;
  }
  return proxy;
}

}  // namespace

std::size_t hostTurnIntoProxies(const AcRxClass* cls, HostProxyGraphicsRecorder graphics) {
  if (cls == nullptr) return 0;
  std::vector<AcDbObject*> all;
  hostAllObjects(all);
  std::size_t made = 0;
  for (AcDbObject* obj : all) {
    const AcRxClass* own = obj->isA();
    if (own == nullptr || !own->isDerivedFrom(cls) || obj->isAProxy()) continue;
    AcDbObject* proxy = proxyOf(obj, graphics);
    if (proxy == nullptr) continue;
    const bool isNew = obj->isNewObject();
    if (!hostReplaceWithProxy(obj, proxy)) {
      delete proxy;
      continue;
    }
    proxy->hostSetNewObject(isNew);
    ++made;
  }
  return made;
}
