// Undo through the undo filer: an object's state is its own DWG record, written at its
// first write assertion in a group and read back into the same live object on undo.
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbObject.h"
#include "HostDwgItemFiler.h"
#include "HostObjectAccess.h"

struct HostUndoLog {
  struct Record {
    AcDbObjectId id;
    // The erase state is not part of the object's record: the host keeps it beside.
    bool wasErased;
    // Null when the object could not file itself; its erase state is still restored.
    std::unique_ptr<HostDwgItemFiler> state;
  };

  // Objects are created with rising handles, so those created in a group are the handles
  // from its first to its end, less the spans in which recording was off.
  struct Group {
    Adesk::UInt64 firstHandle = 0;
    Adesk::UInt64 endHandle = 0;  // the handle seed at the end; open groups use the current one
    std::vector<Record> records;
    std::set<AcDbObjectId> recorded;
    std::vector<std::pair<Adesk::UInt64, Adesk::UInt64>> unrecorded;
    std::optional<Adesk::UInt64> offSince;

    bool createdHere(Adesk::UInt64 handle, Adesk::UInt64 end) const {
      if (handle < firstHandle || handle >= end) return false;
      if (offSince && handle >= *offSince) return false;
      for (const auto& span : unrecorded)
        if (handle >= span.first && handle < span.second) return false;
      return true;
    }
  };

  std::vector<Group> groups;  // oldest first; while depth > 0 the last one is open
  int depth = 0;
  bool replaying = false;
};

void HostUndoLogDeleter::operator()(HostUndoLog* log) const { delete log; }

void AcDbDatabase::startUndoGroup() {
  if (!m_undoLog) m_undoLog.reset(new HostUndoLog);
  if (m_undoLog->depth++ > 0) return;
  HostUndoLog::Group group;
  group.firstHandle = handseed().value();
  if (m_undoDisabled) group.offSince = group.firstHandle;
  m_undoLog->groups.push_back(std::move(group));
}

Acad::ErrorStatus AcDbDatabase::endUndoGroup() {
  if (!m_undoLog || m_undoLog->depth == 0) return Acad::eNotApplicable;
  if (--m_undoLog->depth > 0) return Acad::eOk;
  HostUndoLog::Group& group = m_undoLog->groups.back();
  group.endHandle = handseed().value();
  if (group.offSince) {
    group.unrecorded.emplace_back(*group.offSince, group.endHandle);
    group.offSince.reset();
  }
  return Acad::eOk;
}

bool AcDbDatabase::isUndoGroupOpen() const { return m_undoLog && m_undoLog->depth > 0; }

int AcDbDatabase::numUndoGroups() const {
  if (!m_undoLog) return 0;
  return static_cast<int>(m_undoLog->groups.size()) - (m_undoLog->depth > 0 ? 1 : 0);
}

void AcDbDatabase::disableUndoRecording(Adesk::Boolean disable) {
  const bool off = disable != Adesk::kFalse;
  if (off == m_undoDisabled) return;
  m_undoDisabled = off;
  if (!isUndoGroupOpen()) return;
  HostUndoLog::Group& group = m_undoLog->groups.back();
  const Adesk::UInt64 seed = handseed().value();
  if (off) {
    group.offSince = seed;
  } else if (group.offSince) {
    group.unrecorded.emplace_back(*group.offSince, seed);
    group.offSince.reset();
  }
}

void AcDbDatabase::hostRecordUndo(AcDbObject* obj) {
  if (obj == nullptr || m_undoDisabled || !isUndoGroupOpen() || m_undoLog->replaying) return;
  HostUndoLog::Group& group = m_undoLog->groups.back();
  const AcDbObjectId id = obj->objectId();
  // Inserted first: a writer that asserts write access itself must not record again.
  if (!group.recorded.insert(id).second) return;
  // Undo erases an object created in the group; its states need no record.
  if (group.createdHere(id.handle().value(), handseed().value())) return;
  auto state = std::make_unique<HostDwgItemFiler>(AcDb::kUndoFiler);
  const bool wasErased = obj->isErased();
  if (obj->dwgOutFields(state.get()) != Acad::eOk) state.reset();
  group.records.push_back({id, wasErased, std::move(state)});
}

Acad::ErrorStatus AcDbDatabase::undo() {
  if (!m_undoLog || m_undoLog->depth > 0 || m_undoLog->groups.empty()) return Acad::eNotApplicable;
  HostUndoLog::Group& group = m_undoLog->groups.back();

  // A reader may not run under another holder's read or notify open: refuse before
  // anything changes.
  for (const auto& record : group.records) {
    const AcDbObject* obj = record.id.hostObject();
    if (obj == nullptr || obj->isWriteEnabled()) continue;
    if (obj->isReadEnabled()) return Acad::eWasOpenForRead;
    if (obj->isNotifyEnabled()) return Acad::eWasOpenForNotify;
  }

  struct Replaying {
    bool& flag;
    explicit Replaying(bool& f) : flag(f) { flag = true; }
    ~Replaying() { flag = false; }
  } replaying(m_undoLog->replaying);

  Acad::ErrorStatus result = Acad::eOk;
  for (auto it = group.records.rbegin(); it != group.records.rend(); ++it) {
    AcDbObject* obj = it->id.hostObject();
    if (obj == nullptr) continue;
    HostWriteAccess access(obj);
    Acad::ErrorStatus es = access.status();
    if (es == Acad::eOk) {
      // The erase state first, as the record's header would bring it: a reader that erases
      // its object keeps the last word.
      obj->hostSetErased(it->wasErased);
      if (it->state) {
        it->state->rewind();
        es = obj->dwgInFields(it->state.get());
      }
    }
    if (es != Acad::eOk && result == Acad::eOk) result = es;
  }

  for (const AcDbObjectId& id : hostObjectIds()) {
    if (!group.createdHere(id.handle().value(), group.endHandle)) continue;
    if (AcDbObject* obj = id.hostObject()) obj->hostSetErased(true);
  }
  m_undoLog->groups.pop_back();
  return result;
}
