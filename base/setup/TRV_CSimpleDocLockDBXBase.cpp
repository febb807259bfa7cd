/*
 * Ties a document lock to a scope by forwarding to a companion object: construction locks the
 * database's document, destruction unlocks it, and without a companion both do nothing.
 */
#include "TRV_CSimpleDocLockDBXBase.h"

#include "TRV_CSimpleDocLock2ARX.h"

TRV_CSimpleDocLock2ARX::~TRV_CSimpleDocLock2ARX() = default;

TRV_CSimpleDocLock2ARX* TRV_CProtExtBase::ms_pProtExt = nullptr;

TRV_CSimpleDocLockDBXBase::TRV_CSimpleDocLockDBXBase(const AcDbDatabase* db) {
  if (TRV_CSimpleDocLock2ARX* protExt = TRV_CProtExtBase::getProtExt()) protExt->lockDocument(db);
}

// Nothing may leave a destructor, whatever the companion throws.
TRV_CSimpleDocLockDBXBase::~TRV_CSimpleDocLockDBXBase() {
  try {
    if (TRV_CSimpleDocLock2ARX* protExt = TRV_CProtExtBase::getProtExt()) protExt->unlockDocument();
  } catch (...) {
  }
}

// Copies the value alone; assigning neither locks nor unlocks.
TRV_CSimpleDocLock& TRV_CSimpleDocLock::operator=(const TRV_CSimpleDocLock& other) {
  m_Value = other.m_Value;
  return *this;
}
