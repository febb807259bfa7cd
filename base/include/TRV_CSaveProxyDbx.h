#pragma once
// The per-document save-proxy-graphics flag: whether the entities of the modules write
// proxy graphics when the drawing is saved. It starts from the setup object's SaveProxy
// and from then on changes only through setSaveProxy.
#include "TRV_CDocData.h"
#include "trv_base_api.h"

class TRV_BASE_API TRV_CSaveProxyDbx {
 public:
  // The working document's object, made on first use from its setup object.
  static TRV_CSaveProxyDbx* instance();
  // Deletes the working document's object; the next instance() starts afresh.
  static void destroy();

  // The flag of the working document's object, whichever object it is asked of.
  int saveProxy();
  // allDocuments 0: the working document's object; otherwise every document's object.
  void setSaveProxy(int value, int allDocuments);

  // One object per document, deleted with its document.
  static TRV_CDocDataP<TRV_CSaveProxyDbx*> m_pInstance;

 private:
  TRV_CSaveProxyDbx() = default;

  int m_SaveProxy = 1;
};

// instance()->saveProxy(): the flag the setup records file and the modules' entities obey.
TRV_BASE_API int trv_getSaveProxy();
// Sets the flag in every open document.
TRV_BASE_API void trv_setSaveProxy(int value);
