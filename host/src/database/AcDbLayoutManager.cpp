#include "AcDbLayoutManager.h"

#include <memory>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayout.h"
#include "AcDbSymbolTable.h"
#include "HostSymbolTables.h"

namespace {

const AcDbDatabase* orWorking(const AcDbDatabase* db) {
  return db != nullptr ? db : acdbHostApplicationServices()->workingDatabase();
}

const AcDbDictionary* layoutDictionary(const AcDbDatabase* db) {
  return db == nullptr ? nullptr
                       : dynamic_cast<const AcDbDictionary*>(db->layoutDictionaryId().hostObject());
}

// A live object of the id, read without an open as the host reads its own records.
template <typename T>
T* liveObject(AcDbObjectId id) {
  auto* object = dynamic_cast<T*>(id.hostObject());
  return (object != nullptr && !object->isErased()) ? object : nullptr;
}

// Whether the id is a live layout of the name (ASCII case aside).
bool isLayoutNamed(AcDbObjectId id, const char* name) {
  const auto* layout = liveObject<const AcDbLayout>(id);
  const char* own = nullptr;
  return layout != nullptr && layout->getLayoutName(own) == Acad::eOk && own != nullptr && hostSameName(own, name);
}

}  // namespace

AcDbObjectId AcDbLayoutManager::getActiveLayoutBTRId(const AcDbDatabase* db) const {
  db = orWorking(db);
  if (db == nullptr) return AcDbObjectId::kNull;
  return db->tilemode() ? db->modelSpaceId() : db->paperSpaceId();
}

Acad::ErrorStatus AcDbLayoutManager::setCurrentLayout(const char* name, AcDbDatabase* db) {
  if (db == nullptr) db = acdbHostApplicationServices()->workingDatabase();
  if (db == nullptr || name == nullptr) return Acad::eInvalidInput;
  const auto* layout = liveObject<AcDbLayout>(findLayoutNamed(name, db));
  if (layout == nullptr) return Acad::eKeyNotFound;
  const AcDbObjectId block = layout->getBlockTableRecordId();
  if (block == db->modelSpaceId()) {
    db->setTilemode(Adesk::kTrue);
    return Acad::eOk;
  }
  auto* incoming = liveObject<AcDbBlockTableRecord>(block);
  if (incoming == nullptr) return Acad::eKeyNotFound;
  if (block != db->paperSpaceId()) {
    // The current layout's block is always "*Paper_Space": the two blocks trade names.
    if (auto* outgoing = liveObject<AcDbBlockTableRecord>(db->paperSpaceId())) {
      const std::string outgoingName = outgoing->hostName();
      outgoing->hostSetName(incoming->hostName());
      incoming->hostSetName(outgoingName);
    }
    db->hostSetPaperSpaceId(block);
  }
  db->setTilemode(Adesk::kFalse);
  return Acad::eOk;
}

int AcDbLayoutManager::countLayouts(const AcDbDatabase* db) const {
  const AcDbDictionary* layouts = layoutDictionary(orWorking(db));
  return layouts == nullptr ? 0 : static_cast<int>(layouts->numEntries());
}

AcDbObjectId AcDbLayoutManager::findLayoutNamed(const char* name, const AcDbDatabase* db) const {
  const AcDbDictionary* layouts = layoutDictionary(orWorking(db));
  if (layouts == nullptr || name == nullptr) return AcDbObjectId::kNull;
  AcDbObjectId keyed;
  if (layouts->getAt(name, keyed) != Acad::eOk) keyed = AcDbObjectId::kNull;
  // A file may list a layout under another key than its name: the name reaches it all the same,
  // and comes first, so that every name the layouts show reaches its own.
  if (!keyed.isNull() && isLayoutNamed(keyed, name)) return keyed;
  std::unique_ptr<AcDbDictionaryIterator> it(layouts->newIterator());
  for (; it && !it->done(); it->next())
    if (isLayoutNamed(it->objectId(), name)) return it->objectId();
  return keyed;
}
