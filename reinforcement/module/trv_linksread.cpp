#include "trv_linksread.h"

#include <algorithm>
#include <unordered_set>

#include "AcDbObject.h"

namespace {

// Of every drawing: a drawing read but never checked (one read aside) keeps its objects here
// until they go.
std::unordered_set<const AcDbObject*>& noted() {
  static std::unordered_set<const AcDbObject*> objects;
  return objects;
}

}  // namespace

void trvNoteLinksRead(AcDbObject* object, AcDb::FilerType filerType) {
  if (object != nullptr && filerType == AcDb::kFileFiler) noted().insert(object);
}

void trvForgetLinksRead(const AcDbObject* object) {
  if (!noted().empty()) noted().erase(object);
}

std::vector<AcDbObject*> trvTakeLinksRead(AcDbDatabase* db) {
  std::vector<AcDbObject*> taken;
  if (db == nullptr) return taken;
  for (auto it = noted().begin(); it != noted().end();) {
    if ((*it)->database() != db) {
      ++it;
      continue;
    }
    taken.push_back(const_cast<AcDbObject*>(*it));
    it = noted().erase(it);
  }
  std::sort(taken.begin(), taken.end(),
            [](const AcDbObject* a, const AcDbObject* b) { return a->objectId().handle() < b->objectId().handle(); });
  return taken;
}
