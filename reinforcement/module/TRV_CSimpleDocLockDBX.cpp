/*
 * Forwards each lock and unlock request to the mesh-field interface held in TRV_CModuleState,
 * looking it up anew each time; a null pointer makes the request do nothing.
 */
#include "TRV_CSimpleDocLockDBX.h"

#include "TRV_CModuleState.h"
#include "TRV_CMeshField2ARX.h"

TRV_CSimpleDocLockDBX::TRV_CSimpleDocLockDBX() {
  if (TRV_CMeshField2ARX* protExt = TRV_CModuleState::getProtExt()) protExt->lockCurrentDocument();
}

TRV_CSimpleDocLockDBX::TRV_CSimpleDocLockDBX(const AcDbDatabase* db) {
  if (TRV_CMeshField2ARX* protExt = TRV_CModuleState::getProtExt()) protExt->lockDocument(db);
}

TRV_CSimpleDocLockDBX::~TRV_CSimpleDocLockDBX() {
  if (TRV_CMeshField2ARX* protExt = TRV_CModuleState::getProtExt()) protExt->unlockDocument();
}
