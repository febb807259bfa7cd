#pragma once
// Switches the host's working database to an object's own database for a scope (objects of a
// drawing other than the working one look their tables and chains up there), with undo
// recording of the previous working database off meanwhile and on again afterwards.
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"

class TRV_CWorkingDatabaseSwitch {
 public:
  explicit TRV_CWorkingDatabaseSwitch(AcDbDatabase* db)
      : m_pPrevious(acdbHostApplicationServices()->workingDatabase()) {
    if (m_pPrevious != nullptr) m_pPrevious->disableUndoRecording(Adesk::kTrue);
    acdbHostApplicationServices()->setWorkingDatabase(db);
  }
  ~TRV_CWorkingDatabaseSwitch() {
    acdbHostApplicationServices()->setWorkingDatabase(m_pPrevious);
    if (m_pPrevious != nullptr) m_pPrevious->disableUndoRecording(Adesk::kFalse);
  }
  TRV_CWorkingDatabaseSwitch(const TRV_CWorkingDatabaseSwitch&) = delete;
  TRV_CWorkingDatabaseSwitch& operator=(const TRV_CWorkingDatabaseSwitch&) = delete;

 private:
  AcDbDatabase* m_pPrevious;
};

// Whether db is a database other than the working one (null counts as the working one).
inline bool trvIsForeignDatabase(const AcDbDatabase* db) {
  return db != nullptr && db != acdbHostApplicationServices()->workingDatabase();
}
