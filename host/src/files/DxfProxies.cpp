#include "DxfProxies.h"

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbProxyObject.h"
#include "AcRxClass.h"
#include "DxfFile.h"
#include "HostProxyGraphics.h"

namespace {

bool keepsDxfItems(const HostProxyRecord& record) { return !record.dxfItems.empty() || record.dwgBytes.empty(); }

const HostProxyRecord& recordOf(const AcDbObject* object) {
  static const HostProxyRecord none;
  if (const auto* entity = AcDbProxyEntity::cast(object)) return entity->record();
  if (const auto* proxy = AcDbProxyObject::cast(object)) return proxy->record();
  return none;
}

bool isKeptOwnerGroup(const HostDxfItem& item) {
  return item.code == 330 && item.value == HostDxfItem::Value::kRaw;
}

}  // namespace

bool dxfIsProxy(const AcDbObject* object) {
  return AcDbProxyEntity::cast(object) != nullptr || AcDbProxyObject::cast(object) != nullptr;
}

std::string dxfProxyRecordName(const AcDbObject* proxy) {
  const HostProxyRecord& record = recordOf(proxy);
  if (keepsDxfItems(record) && !record.dxfName.empty()) return record.dxfName;
  return AcDbProxyEntity::cast(proxy) != nullptr ? "ACAD_PROXY_ENTITY" : "ACAD_PROXY_OBJECT";
}

bool dxfProxyHoldsItsOwnerGroup(const AcDbObject* object) {
  if (!object->isAProxy()) return false;  // most records: no cast
  const std::vector<HostDxfItem>& items = recordOf(object).dxfItems;
  return !items.empty() && isKeptOwnerGroup(items.front());
}

bool dxfProxyClass(const AcDbObject* proxy, DxfProxyClass& out) {
  const HostProxyRecord& record = recordOf(proxy);
  // A proxy read from another program's proxy form stands for no class the file can name.
  if (record.className.empty() || record.className == AcDbProxyEntity::desc()->name() ||
      record.className == AcDbProxyObject::desc()->name() || record.dxfName.empty())
    return false;
  out.className = record.className;
  out.dxfName = record.dxfName;
  out.appName = record.appName;
  out.proxyFlags = record.proxyFlags;
  out.isEntity = record.isEntity;
  return true;
}

AcDbObject* dxfMakeProxy(const DxfProxyClass& cls, std::vector<HostDxfItem> items,
                         std::vector<std::uint8_t> graphics) {
  HostProxyRecord record;
  record.className = cls.className;
  record.dxfName = cls.dxfName;
  record.appName = cls.appName;
  record.proxyFlags = cls.proxyFlags;
  record.isEntity = cls.isEntity;
  record.dxfItems = std::move(items);
  record.graphics = std::move(graphics);
  return hostMakeProxy(record);
}

bool dxfReplaceWithProxy(AcDbObject* resident, AcDbObject* proxy) {
  return hostReplaceWithProxy(resident, proxy);
}

void dxfReadProxyEntityPart(AcDbObject* proxy, AcDbDatabase* db) {
  auto* entity = AcDbProxyEntity::cast(proxy);
  if (entity == nullptr) return;
  HostDxfItemFiler filer(AcDb::kFileFiler);
  filer.setReadingDatabase(db);
  const std::vector<HostDxfItem>& items = entity->hostState().record.dxfItems;
  // A damaged owner group kept ahead of the entity part is no part of it.
  for (std::size_t i = !items.empty() && isKeptOwnerGroup(items.front()) ? 1 : 0; i < items.size(); ++i)
    filer.appendItem(items[i]);
  entity->hostState().reading = true;
  try {
    entity->AcDbEntity::dxfInFields(&filer);
  } catch (...) {
    // The entity part is for showing the proxy only; the record stays whole either way.
  }
  entity->hostState().reading = false;
}

AcRxClass* dxfDemandLoadClass(const std::string& className, const std::string& appName) {
  return hostDemandLoadClass(className.c_str(), appName.c_str());
}

// Custom entities carry their graphics for other viewers; the recorder that draws them comes
// with the proxy-graphics work. Proxies read from DXF give back the graphics they came with.
// Proxies write back the graphics they were read with, whatever $PROXYGRAPHICS says: they are
// part of the record a proxy keeps. Custom entities are drawn afresh unless it is off.
std::vector<std::uint8_t> hostProxyGraphicsOf(const AcDbEntity* entity) {
  if (entity == nullptr) return {};
  if (const auto* proxy = AcDbProxyEntity::cast(entity)) {
    const HostProxyRecord record = proxy->record();
    if (record.dxfItems.empty() || record.dxfName == "ACAD_PROXY_ENTITY") return {};
    return record.graphics;
  }
  const AcDbDatabase* db = entity->database();
  if (!hostIsCustomEntity(entity) || (db != nullptr && !db->saveProxyGraphics())) return {};
  // Drawing changes nothing in the entity; saveAs is not const only by its signature.
  return hostRecordProxyGraphics(const_cast<AcDbEntity*>(entity));
}
