/*
 * Holds one save-proxy flag for a drawing. The object is made on first access and seeded once from
 * the setup object; later reads take the held value and do not ask the setup object again.
 */
#include "TRV_CSaveProxyDbx.h"

#include "AcDbHostApplicationServices.h"
#include "trv_moduleglue.h"
#include "trv_setupaccess.h"

TRV_CDocDataP<TRV_CSaveProxyDbx*> TRV_CSaveProxyDbx::m_pInstance
    TRV_INIT_ORDER(kTrvInitSaveProxy);

TRV_CSaveProxyDbx* TRV_CSaveProxyDbx::instance() {
  if (TRV_CSaveProxyDbx* existing = m_pInstance.get()) return existing;
  // Read first: finding the setup object may create it.
  const int flag = trv_getSaveProxyFromSetup(nullptr) ? 1 : 0;
  auto* created = new TRV_CSaveProxyDbx();
  created->m_SaveProxy = flag;
  m_pInstance.get() = created;
  return created;
}

void TRV_CSaveProxyDbx::destroy() {
  m_pInstance.remove(acdbHostApplicationServices()->workingDatabase());
}

int TRV_CSaveProxyDbx::saveProxy() { return instance()->m_SaveProxy; }

void TRV_CSaveProxyDbx::setSaveProxy(int value, int allDocuments) {
  if (allDocuments == 0) {
    instance()->m_SaveProxy = value;
    return;
  }
  for (TRV_CSaveProxyDbx* object : m_pInstance.getAllValues())
    if (object != nullptr) object->m_SaveProxy = value;
}

int trv_getSaveProxy() { return TRV_CSaveProxyDbx::instance()->saveProxy(); }

// Calling instance() first makes sure the current drawing has an object, so the loop over the
// existing ones reaches it too.
void trv_setSaveProxy(int value) { TRV_CSaveProxyDbx::instance()->setSaveProxy(value, 1); }
