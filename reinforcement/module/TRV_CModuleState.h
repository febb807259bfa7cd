#pragma once
// The state the whole reinforcement module shares: the companion's mesh-field and view
// interfaces, the fast-load and alternative-numbering switches, the block-edit and
// label-renaming state of the numbering, and the deferred display of a drawing that loads
// with a layout current. Low in the module so that settings and bar marks reach it without
// the mesh field or the views; those classes keep their own names for it.
#include <set>
#include <utility>

#include "AcDbObjectId.h"
#include "CString.h"
#include "TRV_CDocData.h"
#include "trv_rein_api.h"

class AcDbEntity;
class TRV_CBarMark2ARX;
class TRV_CMeshField2ARX;
class TRV_CViewObject2ARX;

class TRV_REIN_API TRV_CModuleState {
 public:
  // The companion application's mesh-field interface; null while none is installed. Only
  // the companion application sets it; the module never owns it.
  static TRV_CMeshField2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CMeshField2ARX* protExt) { ms_pProtExt = protExt; }
  // The companion application's view interface, likewise.
  static TRV_CViewObject2ARX* getViewProtExt() { return ms_pViewProtExt; }
  static void setViewProtExt(TRV_CViewObject2ARX* protExt) { ms_pViewProtExt = protExt; }
  // The companion application's bar-mark interface, likewise; the settings ask it too.
  static TRV_CBarMark2ARX* getBarMarkProtExt() { return ms_pBarMarkProtExt; }
  static void setBarMarkProtExt(TRV_CBarMark2ARX* protExt) { ms_pBarMarkProtExt = protExt; }
  // The viewport text-size correction of the bar-mark grid, which the bar styles' texts
  // follow; 1.0 while the module is loaded, set only by the companion application.
  static double getBMGridVPCorrect() { return ms_BMGridVPCorrect; }

  // Module-wide, not per drawing.
  static int getFastLoad() { return ms_FastLoad; }
  static void setFastLoad(int on) { ms_FastLoad = on; }
  // The alternative numbering mode of the companion application; once on, it stays on.
  static int getTRVU_Active() { return ms_TRVU_Active; }
  static void setTRVU_Active() { ms_TRVU_Active = 1; }

  // ---- numbering state (per working drawing) ----
  // A block is being edited in place: the position managers register nothing meanwhile.
  static int getBEditActive();
  static void setBEditActive(int active);
  // Label renamings (old label pair, new label pair) collected for the laid meshes.
  using LabelChange = std::pair<std::pair<CString, CString>, std::pair<CString, CString>>;
  static void addLabel2Change(const LabelChange& change);
  static const std::set<LabelChange>& getLabels2Change();
  static void clearLabels2Change();
  // The labels to show; empty means all.
  static std::set<CString>& getStaticVisibleLabels();

  // ---- deferred display (per working drawing) ----
  static int getLoadComplete();
  static void setLoadComplete();
  // Queues an entity (not an erased one, nor one in no database) by id in the queue of its
  // own drawing for redrawing when that drawing has loaded; an entity that lies in a block
  // definition queues its block too.
  static void addObject2Redraw(AcDbEntity* entity);
  // Outside model space marks the graphics of every queued entity of the working drawing
  // modified, passing over ids that no longer open; empties the queue in any case,
  // refreshes the queued blocks and marks the load complete.
  static void redrawObject2Redraw();
  // Marks the graphics of the direct references of every queued block of the working drawing
  // modified (blocks that no longer open are passed over) and empties the queue.
  static void redrawBlocks2Redraw();

  static TRV_CDocData<int> ms_LoadComplete;
  // Ids, not pointers: a queued object may be gone with its drawing before the queue runs.
  static TRV_CDocData<std::set<AcDbObjectId>> ms_Objects2Redraw;
  static TRV_CDocData<std::set<AcDbObjectId>> ms_Blocks2Redraw;
  static TRV_CDocData<int> ms_BEditActive;
  static TRV_CDocData<std::set<LabelChange>> ms_Labels2Change;
  static TRV_CBarMark2ARX* ms_pBarMarkProtExt;
  static double ms_BMGridVPCorrect;

 private:
  static TRV_CMeshField2ARX* ms_pProtExt;
  static TRV_CViewObject2ARX* ms_pViewProtExt;
  static int ms_FastLoad;
  static int ms_TRVU_Active;
};
