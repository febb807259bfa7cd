#include "TRV_CPM.h"

#include "TRV_CBarMark.h"
#include "TRV_CDocData.h"
#include "trv_moduleglue.h"

namespace {
// The manager goes with its drawing.
TRV_CDocDataP<TRV_CPM<TRV_CBarMark>*> s_RcEnginePM TRV_INIT_RC_GLOBAL(4);
// The managers go when the module unloads (their drawings could not delete them then).
struct ManagerReleaser {
  ~ManagerReleaser() { s_RcEnginePM.releaseAll(); }
} s_ManagerReleaser;
}  // namespace

TRV_CPM<TRV_CBarMark>* trv_RcEnginePM() {
  TRV_CPM<TRV_CBarMark>*& manager = s_RcEnginePM.get();
  if (manager == nullptr) manager = new TRV_CPM<TRV_CBarMark>();
  return manager;
}
