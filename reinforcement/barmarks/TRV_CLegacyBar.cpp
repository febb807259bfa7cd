/*
 * Keeps the older laying objects out of saved drawings: the writers hand back the filer's status
 * without filing an item, and the erase step removes an object that is still there.
 */
#include "TRV_CLegacyBar.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"

TRV_CLegacyBar::~TRV_CLegacyBar() = default;

Acad::ErrorStatus TRV_CLegacyBar::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] { return filer->filerStatus(); });
}

Acad::ErrorStatus TRV_CLegacyBar::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] { return filer->filerStatus(); });
}

void TRV_CLegacyBar::eraseLegacy(const char* source) {
  // A childless set list read from a file erased itself before its conversion.
  if (isErased()) return;
  const Acad::ErrorStatus es = erase();
  // The box pairs the caller's source name with the line here.
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), source, __LINE__);
}
