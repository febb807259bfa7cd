#pragma once
// The companion application's document lock, and where the companion installs it.
#include "trv_base_api.h"

class AcDbDatabase;

// Implemented by the companion application. A class of its own: it does not begin with
// the operations of TRV_CRightClickRx.
class TRV_BASE_API TRV_CSimpleDocLock2ARX {
 public:
  // The first slot; the system never deletes the companion's interface.
  virtual ~TRV_CSimpleDocLock2ARX();
  virtual void lockDocument(const AcDbDatabase* db) = 0;
  virtual void unlockDocument() = 0;
};

// The installed document-lock interface; null until the companion sets it.
class TRV_BASE_API TRV_CProtExtBase {
 public:
  static TRV_CSimpleDocLock2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CSimpleDocLock2ARX* protExt) { ms_pProtExt = protExt; }

 private:
  static TRV_CSimpleDocLock2ARX* ms_pProtExt;
};
