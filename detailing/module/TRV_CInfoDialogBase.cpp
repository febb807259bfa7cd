/*
 * Keeps the one companion pointer and turns it into plain answers for the rest of the module. Each
 * free function fetches the pointer through instance() and falls back to an empty selection, the
 * preset or false when it is null.
 */
#include "TRV_CInfoDialogBase.h"

TRV_CInfoDialogBase* TRV_CInfoDialogBase::ms_pInstance = nullptr;

TRV_CMarkDialog::~TRV_CMarkDialog() = default;
TRV_CInfoDialogBase::~TRV_CInfoDialogBase() = default;

TRV_CInfoDialogBase* TRV_CInfoDialogBase::instance() { return ms_pInstance; }
void TRV_CInfoDialogBase::setInstance(TRV_CInfoDialogBase* instance) { ms_pInstance = instance; }

AcDbObjectIdArray trv_companionSelectedIds() {
  if (TRV_CInfoDialogBase* companion = TRV_CInfoDialogBase::instance())
    return companion->getSelectedIds();
  return AcDbObjectIdArray();
}

bool trv_companionSuperscript(bool preset) {
  TRV_CInfoDialogBase* companion = TRV_CInfoDialogBase::instance();
  if (companion == nullptr) return preset;
  // The companion writes into this copy, so a value set just before an exception is dropped and
  // preset is still intact for the catch branch.
  bool superscript = preset;
  try {
    companion->getSuperscript(superscript);
  } catch (...) {
    return preset;
  }
  return superscript;
}

bool trv_companionUsesEntityFactor() {
  TRV_CInfoDialogBase* companion = TRV_CInfoDialogBase::instance();
  return companion != nullptr && companion->useEntityFactor();
}
