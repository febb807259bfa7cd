#include "AcDbLayoutManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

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

// The name of the live layout of the id; null for anything else.
const char* liveLayoutName(AcDbObjectId id) {
  const auto* layout = liveObject<const AcDbLayout>(id);
  const char* name = nullptr;
  return layout != nullptr && layout->getLayoutName(name) == Acad::eOk ? name : nullptr;
}

struct NameLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return hostCompareNames(a.c_str(), b.c_str()) < 0;
  }
};
using Reached = std::map<std::string, AcDbObjectId, NameLess>;

// The layout each name reaches (ASCII case aside), of the live layouts of the dictionary: the
// model layout where it has the name, else the first so named in the dictionary's order. Of two
// a file lists under one key, the dictionary holds the first read; of two under keys of their
// own, the one whose key comes first.
Reached reachedLayouts(const AcDbDictionary& layouts, const AcDbDatabase& db) {
  Reached reached;
  std::unique_ptr<AcDbDictionaryIterator> it(layouts.newIterator());
  for (; it && !it->done(); it->next()) {
    const char* name = liveLayoutName(it->objectId());
    if (name == nullptr) continue;
    const auto [at, first] = reached.emplace(name, it->objectId());
    if (!first && AcDbLayout::cast(it->objectId().hostObject())->getBlockTableRecordId() == db.modelSpaceId())
      at->second = it->objectId();
  }
  return reached;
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
  db = orWorking(db);
  const AcDbDictionary* layouts = layoutDictionary(db);
  if (layouts == nullptr || name == nullptr) return AcDbObjectId::kNull;
  const Reached reached = reachedLayouts(*layouts, *db);
  if (const auto named = reached.find(name); named != reached.end()) return named->second;
  // A file may list a layout under another key than its name: the key reaches it where no
  // layout has that name, unless another of its own name hides it.
  AcDbObjectId keyed;
  if (layouts->getAt(name, keyed) != Acad::eOk) return AcDbObjectId::kNull;
  const char* own = liveLayoutName(keyed);
  if (own == nullptr) return keyed;
  const auto byOwn = reached.find(own);
  return byOwn == reached.end() || byOwn->second == keyed ? keyed : AcDbObjectId::kNull;
}

std::vector<AcDbObjectId> AcDbLayoutManager::hostListedLayouts(const AcDbDatabase* db) const {
  db = orWorking(db);
  const AcDbDictionary* layouts = layoutDictionary(db);
  std::vector<AcDbObjectId> listed;
  if (layouts == nullptr) return listed;
  const Reached reached = reachedLayouts(*layouts, *db);
  std::unique_ptr<AcDbDictionaryIterator> it(layouts->newIterator());
  for (; it && !it->done(); it->next()) {
    const char* name = liveLayoutName(it->objectId());
    if (name == nullptr) continue;
    if (const auto at = reached.find(name); at != reached.end() && at->second == it->objectId())
      listed.push_back(it->objectId());
  }
  return listed;
}
