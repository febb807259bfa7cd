#include "AcDbLayoutManager.h"

#include <string>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayout.h"
#include "AcDbSymbolTable.h"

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
  AcDbObjectId id;
  if (layouts == nullptr || name == nullptr || layouts->getAt(name, id) != Acad::eOk)
    return AcDbObjectId::kNull;
  return id;
}
