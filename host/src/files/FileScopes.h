#pragma once
// Scopes and helpers the file readers and writers share.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "HostReadNotices.h"

struct HostReadReport;

namespace host::files {

// A writer goes through the objects in order, and on a large drawing each is a cache miss: the
// object a few places ahead of `at` is fetched meanwhile.
inline void fetchAhead(const std::vector<AcDbObjectId>& ids, std::size_t at) {
  constexpr std::size_t kAhead = 8;
  if (at + kAhead < ids.size())
    if (const AcDbObject* object = ids[at + kAhead].hostObject()) __builtin_prefetch(object);
}

// The database being written is the working one while its records are written, as module
// writers may look names up there.
class WorkingDatabaseScope {
 public:
  explicit WorkingDatabaseScope(AcDbDatabase* db)
      : m_previous(acdbHostApplicationServices()->workingDatabase()) {
    acdbHostApplicationServices()->setWorkingDatabase(db);
  }
  ~WorkingDatabaseScope() { acdbHostApplicationServices()->setWorkingDatabase(m_previous); }
  WorkingDatabaseScope(const WorkingDatabaseScope&) = delete;
  WorkingDatabaseScope& operator=(const WorkingDatabaseScope&) = delete;

 private:
  AcDbDatabase* m_previous;
};

// The database being read is the working one meanwhile, without undo recording: readers
// resolve names in the working database, and module readers file what they read into lists
// of the working drawing. Modules hear that it is being read (HostDrawingRead).
class ReadingScope {
 public:
  explicit ReadingScope(AcDbDatabase* db) : m_db(db), m_working(db), m_read(db) {
    db->disableUndoRecording(Adesk::kTrue);
  }
  ~ReadingScope() { m_db->disableUndoRecording(Adesk::kFalse); }
  ReadingScope(const ReadingScope&) = delete;
  ReadingScope& operator=(const ReadingScope&) = delete;

 private:
  AcDbDatabase* m_db;
  WorkingDatabaseScope m_working;
  HostDrawingRead m_read;
};

// A layout and a block record are paired where each names the other. A layout whose link to its
// block names anything but a live block record (the layout itself, say), or another layout's
// block, is damage, which other programs refuse: named, and set to the block that names the
// layout, or dropped where no block does; so is one naming a block that names another layout or
// none, where a block names the layout. So is a block whose layout link names another block's
// layout: set to the one layout that names the block; and *Model_Space, where its link and the
// model layout's cross, goes with the model layout. Answers the layouts and blocks repaired.
std::vector<AcDbObjectId> repairLayoutLinks(AcDbDatabase& db, HostReadReport& report);

}  // namespace host::files
