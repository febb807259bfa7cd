#include "DrawOrder.h"

#include <algorithm>
#include <map>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbProxyObject.h"
#include "AcDbSymbolTableRecord.h"

namespace {

// The table is kept as a proxy holding its DXF items: pairs of 331 (the entity) and 5 (its sort
// handle) after the subclass marker.
std::map<AcDbHandle, AcDbHandle> sortHandles(const AcDbBlockTableRecord& block) {
  std::map<AcDbHandle, AcDbHandle> sorts;
  const auto* dictionary = dynamic_cast<const AcDbDictionary*>(block.extensionDictionary().hostObject());
  AcDbObjectId tableId;
  if (dictionary == nullptr || dictionary->isErased() || dictionary->getAt("ACAD_SORTENTS", tableId) != Acad::eOk)
    return sorts;
  const auto* table = dynamic_cast<const AcDbProxyObject*>(tableId.hostObject());
  if (table == nullptr || table->isErased()) return sorts;
  const std::vector<HostDxfItem>& items = table->record().dxfItems;
  bool own = false;
  AcDbHandle entity;
  for (const HostDxfItem& item : items) {
    if (item.code == AcDb::kDxfSubclass) own = item.bytes == "AcDbSortentsTable";
    if (!own) continue;
    if (item.code == 331) {
      entity = item.value == HostDxfItem::Value::kId ? item.id.handle() : item.handle;
    } else if (item.code == 5 && !entity.isNull()) {
      const AcDbHandle sort = item.value == HostDxfItem::Value::kHandle ? item.handle
                                                                         : AcDbHandle(item.bytes.c_str());
      if (!sort.isNull()) sorts[entity] = sort;
      entity.setNull();
    }
  }
  return sorts;
}

}  // namespace

namespace host::svg {

std::vector<AcDbObjectId> drawOrder(const AcDbBlockTableRecord& block) {
  std::vector<AcDbObjectId> ids = block.hostEntityIds();
  const std::map<AcDbHandle, AcDbHandle> sorts = sortHandles(block);
  if (sorts.empty()) return ids;
  auto key = [&](AcDbObjectId id) {
    const AcDbHandle own = id.handle();
    const auto found = sorts.find(own);
    return found == sorts.end() ? own : found->second;
  };
  std::stable_sort(ids.begin(), ids.end(), [&](AcDbObjectId a, AcDbObjectId b) { return key(a) < key(b); });
  return ids;
}

}  // namespace host::svg
