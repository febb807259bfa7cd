#pragma once
// A scope that holds the companion's document lock while the base library changes the
// drawing's dictionaries. Without the companion's interface it does nothing.
#include "AdeskTypes.h"
#include "trv_base_api.h"

class AcDbDatabase;

class TRV_BASE_API TRV_CSimpleDocLockDBXBase {
 public:
  TRV_CSimpleDocLockDBXBase() : TRV_CSimpleDocLockDBXBase(nullptr) {}
  explicit TRV_CSimpleDocLockDBXBase(const AcDbDatabase* db);
  // Unlocks through whichever interface is installed by then.
  ~TRV_CSimpleDocLockDBXBase();
  TRV_CSimpleDocLockDBXBase(const TRV_CSimpleDocLockDBXBase&) = delete;
  TRV_CSimpleDocLockDBXBase& operator=(const TRV_CSimpleDocLockDBXBase&) = delete;
};

// Only its copy assignment is exported, for the companions; nothing in the system uses it.
class TRV_BASE_API TRV_CSimpleDocLock {
 public:
  TRV_CSimpleDocLock& operator=(const TRV_CSimpleDocLock& other);

 private:
  Adesk::Int32 m_Value = 0;
};
