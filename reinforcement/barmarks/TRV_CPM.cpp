#include "TRV_CPM.h"

#include "TRV_CModuleState.h"
#include "TRV_CBarMark.h"
#include "TRV_CDocData.h"
#include "trv_moduleglue.h"

namespace {
// The manager goes with its drawing.
TRV_CDocDataP<TRV_CPM<TRV_CBarMark>*> s_RcEnginePM TRV_INIT_RC_GLOBAL(4);
TRV_CDocDataP<TRV_CPM<TRV_CRcSLView>*> s_NSPM TRV_INIT_RC_GLOBAL(43);
TRV_CDocDataP<TRV_CPM<TRV_CMeshBarBase>*> s_MeshBarPM TRV_INIT_RC_GLOBAL(35);
// The managers go when the module unloads (their drawings could not delete them then).
struct ManagerReleaser {
  ~ManagerReleaser() {
    s_RcEnginePM.releaseAll();
    s_NSPM.releaseAll();
    s_MeshBarPM.releaseAll();
  }
} s_ManagerReleaser;

template <typename Manager>
Manager* managerOf(TRV_CDocDataP<Manager*>& holder) {
  Manager*& manager = holder.get();
  if (manager == nullptr) manager = new Manager();
  return manager;
}

// The holder's pointer goes with the manager, so that the next request makes a new one.
template <typename Manager>
void destroyManagerOf(TRV_CDocDataP<Manager*>& holder) {
  Manager*& manager = holder.get();
  delete manager;
  manager = nullptr;
}
}  // namespace

TRV_CPM<TRV_CBarMark>* trv_RcEnginePM() { return managerOf(s_RcEnginePM); }

TRV_CPM<TRV_CRcSLView>* trv_getNSPM() { return managerOf(s_NSPM); }

TRV_CPM<TRV_CMeshBarBase>* trv_getPM() { return managerOf(s_MeshBarPM); }

void TRV_CPMTraits<TRV_CBarMark>::destroyPM() { destroyManagerOf(s_RcEnginePM); }

void TRV_CPMTraits<TRV_CRcSLView>::destroyPM() { destroyManagerOf(s_NSPM); }

void TRV_CMeshBarBase::destroyPM() { destroyManagerOf(s_MeshBarPM); }

int TRV_CPMCommon::blockEditActive() { return TRV_CModuleState::getBEditActive(); }
