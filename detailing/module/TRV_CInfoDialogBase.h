#pragma once
// The companion application's hook object of the detailing module: the current selection,
// the superscript setting, the choice of the height factor and the mark dialog. The companion
// installs one instance (or none); the module only calls it. The free functions below give
// the answer a caller gets when no instance is installed.
#include "AcDbObjectId.h"
#include "trv_det_api.h"

class TRV_CHoehenKote;

// The dialog the companion opens on one or several marks; the caller deletes it.
class TRV_DET_API TRV_CMarkDialog {
 public:
  virtual ~TRV_CMarkDialog();
  virtual void setOption1(bool on) = 0;
  virtual void setOption2(bool on) = 0;
  virtual void setOption3(bool on) = 0;
  virtual void applyToMark(bool& changed, bool multi) = 0;
  // Kept for the companion's own use; the module never calls them.
  virtual void companionSlot1() = 0;
  virtual void companionSlot2() = 0;
  virtual bool runModal() = 0;
};

class TRV_DET_API TRV_CInfoDialogBase {
 public:
  // Does not clear the installed instance: the companion does that.
  virtual ~TRV_CInfoDialogBase();

  // The first eight operations serve the companion's own dialogs; the module never calls them.
  virtual void companionSlot1() = 0;
  virtual void companionSlot2() = 0;
  virtual void companionSlot3() = 0;
  virtual void companionSlot4() = 0;
  virtual void companionSlot5() = 0;
  virtual void companionSlot6() = 0;
  virtual void companionSlot7() = 0;
  virtual void companionSlot8() = 0;

  virtual TRV_CMarkDialog* createMarkDialog(TRV_CHoehenKote* mark) = 0;
  // A chain read from a file hands on its stored superscript flag.
  virtual void setSuperscript(bool superscript) = 0;
  // May change the preset flag (chain written to a file, mark text).
  virtual void getSuperscript(bool& superscript) = 0;
  virtual AcDbObjectIdArray getSelectedIds() = 0;
  // A mark's audit repaired something.
  virtual void onMarkAudit() = 0;
  // True: a negative chain factor becomes the secondary-scale factor at the point.
  virtual bool useEntityFactor() = 0;

  // The installed instance; null while none is.
  static TRV_CInfoDialogBase* instance();

 protected:
  static void setInstance(TRV_CInfoDialogBase* instance);

 private:
  static TRV_CInfoDialogBase* ms_pInstance;
};

// The companion's selection; empty without an instance.
AcDbObjectIdArray trv_companionSelectedIds();
// The superscript flag after the companion had its say; the preset without an instance. An
// exception in the companion leaves the preset.
bool trv_companionSuperscript(bool preset);
// Whether the companion asks for the secondary-scale factor; false without an instance.
bool trv_companionUsesEntityFactor();
