// The switches live as long as the module: they attach to the base library's per-document
// manager when the module loads, which drops a drawing's entries when the drawing goes.
#include "trv_axisswitches.h"

#include "TRV_CDocData.h"

namespace {

TRV_CDocData<bool>& clipSwitch() {
  static TRV_CDocData<bool> s_Clip(false);
  return s_Clip;
}

TRV_CDocData<bool>& adjustSwitch() {
  static TRV_CDocData<bool> s_Adjust(false);
  return s_Adjust;
}

// Built at load, not at first use, so that every drawing closed meanwhile is seen.
[[maybe_unused]] const bool s_SwitchesBuilt = (clipSwitch(), adjustSwitch(), true);

}  // namespace

void trv_setAxisVpClip(bool on) { clipSwitch().set(on); }
bool trv_getAxisVpClip() { return clipSwitch().get(); }
void trv_setAxisVpAdjust(bool on) { adjustSwitch().set(on); }
bool trv_getAxisVpAdjust() { return adjustSwitch().get(); }
