/*
 * Keeps two registers that fill only while a file is read and are emptied per drawing by the take
 * functions. The first is one set of raw pointers for all drawings, so an object must call
 * trvForgetLinksRead before it is destroyed, or the next take would dereference a dead pointer.
 * The second holds ids per drawing and needs no such call.
 */
#include "trv_linksread.h"

#include <algorithm>
#include <set>
#include <unordered_set>
#include <utility>

#include "AcDbObject.h"
#include "TRV_CDocData.h"

namespace {

// Of every drawing: a drawing read but never checked (one read aside) keeps its objects here
// until they go.
std::unordered_set<const AcDbObject*>& noted() {
  static std::unordered_set<const AcDbObject*> objects;
  return objects;
}

// By id, so that an object gone before the check is passed over.
TRV_CDocData<std::set<AcDbObjectId>>& recordLinksRead() {
  static TRV_CDocData<std::set<AcDbObjectId>> ids;
  return ids;
}

}  // namespace

void trvNoteLinksRead(AcDbObject* object, AcDb::FilerType filerType) {
  if (object != nullptr && filerType == AcDb::kFileFiler) noted().insert(object);
}

void trvForgetLinksRead(const AcDbObject* object) {
  if (!noted().empty()) noted().erase(object);
}

std::vector<AcDbObject*> trvTakeLinksRead(AcDbDatabase* db) {
  std::vector<std::pair<AcDbHandle, AcDbObject*>> byHandle;
  if (db == nullptr) return {};
  for (auto it = noted().begin(); it != noted().end();) {
    if ((*it)->database() != db) {
      ++it;
      continue;
    }
    // The cast restores the non-const pointer that trvNoteLinksRead was given; the set stores it
    // as const so that trvForgetLinksRead can look it up.
    byHandle.emplace_back((*it)->objectId().handle(), const_cast<AcDbObject*>(*it));
    it = noted().erase(it);
  }
  std::sort(byHandle.begin(), byHandle.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<AcDbObject*> taken;
  taken.reserve(byHandle.size());
  for (const auto& entry : byHandle) taken.push_back(entry.second);
  return taken;
}

void trvNoteRecordLinksRead(const AcDbObject& object, AcDb::FilerType filerType) {
  if (filerType == AcDb::kFileFiler && object.database() != nullptr && !object.objectId().isNull())
    recordLinksRead().get(object.database()).insert(object.objectId());
}

std::vector<AcDbObjectId> trvTakeRecordLinksRead(AcDbDatabase* db) {
  if (db == nullptr) return {};
  std::set<AcDbObjectId> ids;
  // The swap leaves the drawing's set empty, so a second call returns nothing until more is read.
  ids.swap(recordLinksRead().get(db));
  std::vector<AcDbObjectId> taken(ids.begin(), ids.end());
  // The set was ordered by id, so it is sorted again by handle: 1A comes before 2F whatever their
  // ids.
  std::sort(taken.begin(), taken.end(),
            [](const AcDbObjectId& a, const AcDbObjectId& b) { return a.handle() < b.handle(); });
  return taken;
}
