#pragma once
// The scope that holds a document lock while the reinforcement module reads or changes a
// drawing's objects. The module cannot lock a document itself: it asks the companion
// application through the mesh-field interface, and does nothing without it.
#include "trv_rein_api.h"

class AcDbDatabase;

class TRV_REIN_API TRV_CSimpleDocLockDBX {
 public:
  // Locks the current document.
  TRV_CSimpleDocLockDBX();
  // Locks the document of db (passed on as it is, also when null).
  explicit TRV_CSimpleDocLockDBX(const AcDbDatabase* db);
  // Unlocks through whichever interface is installed by then.
  ~TRV_CSimpleDocLockDBX();
  // A copy would unlock without having locked: locks are not copied.
  TRV_CSimpleDocLockDBX(const TRV_CSimpleDocLockDBX&) = delete;
  // Each lock stays balanced on its own, so assigning one takes nothing over.
  TRV_CSimpleDocLockDBX& operator=(const TRV_CSimpleDocLockDBX&) { return *this; }
};
