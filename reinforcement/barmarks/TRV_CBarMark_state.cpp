// The bar-mark class state of each drawing: the collections the companion application works
// through after a command, the flags for numbering and bar-mark grids, the spiral template,
// the record version read last, and the hooks of the bar-mark position manager. Every value
// but the companion's interface lives per drawing, keyed by the working database (the
// holders in the order of the module's globals).
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "TRV_CModuleState.h"
#include "TRV_CBMGrid.h"
#include "TRV_CBarMark.h"
#include "TRV_CDocData.h"
#include "TRV_CPM.h"
#include "TRV_CRcParam.h"
#include "TRV_CSpiralData.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"

namespace {

using MarkSet = TRV_CBarMark::MarkSet;

TRV_CDocData<int> s_AskForLike TRV_INIT_RC_GLOBAL(5)(0);
TRV_CDocData<int> s_LongInfo TRV_INIT_RC_GLOBAL(6)(0);
TRV_CDocData<int> s_BGFM TRV_INIT_RC_GLOBAL(7)(0);
// The template goes with its drawing when no spiral mark took it over.
TRV_CDocDataP<TRV_CSpiralData*> s_SpiralData TRV_INIT_RC_GLOBAL(8);
TRV_CDocData<MarkSet> s_Collected4ExtractFromBlock TRV_INIT_RC_GLOBAL(9);
TRV_CDocData<MarkSet> s_Collected4Redraw TRV_INIT_RC_GLOBAL(10);
TRV_CDocData<MarkSet> s_Collected4Reestablish TRV_INIT_RC_GLOBAL(11);
TRV_CDocData<long> s_DWGVersionNumber TRV_INIT_RC_GLOBAL(12)(-1);
TRV_CDocData<bool> s_CalculateNewTopPosition TRV_INIT_RC_GLOBAL(13)(false);
TRV_CDocData<bool> s_CopyAndChangeAreaActive TRV_INIT_RC_GLOBAL(14)(false);
TRV_CDocData<bool> s_GridToBeRedrawnRC TRV_INIT_RC_GLOBAL(15)(false);
TRV_CDocData<bool> s_GridToBeRedrawnSM TRV_INIT_RC_GLOBAL(16)(false);

// Not one of the module's globals: created on first use.
TRV_CDocData<MarkSet>& setOfStirrup105() {
  static TRV_CDocData<MarkSet> marks;
  return marks;
}

bool inWorkingDrawing(const TRV_CBarMark* mark) {
  return mark != nullptr && mark->database() == acdbHostApplicationServices()->workingDatabase();
}

}  // namespace

// ---- collections ----

void TRV_CBarMark::addCollected4Redraw(const TRV_CBarMark* mark) {
  if (inWorkingDrawing(mark) && mark->kindOfBlock() == TRV_CNBEnums::kNoBlock)
    s_Collected4Redraw.get().insert(const_cast<TRV_CBarMark*>(mark));
}
void TRV_CBarMark::clearCollected4Redraw() { s_Collected4Redraw.get().clear(); }
const MarkSet& TRV_CBarMark::getCollected4Redraw() { return s_Collected4Redraw.get(); }

void TRV_CBarMark::addCollected4Reestablish(const TRV_CBarMark* mark) {
  if (mark != nullptr) s_Collected4Reestablish.get().insert(const_cast<TRV_CBarMark*>(mark));
}
void TRV_CBarMark::clearCollected4Reestablish() { s_Collected4Reestablish.get().clear(); }
const MarkSet& TRV_CBarMark::getCollected4Reestablish() { return s_Collected4Reestablish.get(); }

void TRV_CBarMark::addCollected4ExtractFromBlock(const TRV_CBarMark* mark) {
  if (inWorkingDrawing(mark)) s_Collected4ExtractFromBlock.get().insert(const_cast<TRV_CBarMark*>(mark));
}
void TRV_CBarMark::removeCollected4ExtractFromBlock(const TRV_CBarMark* mark) {
  if (inWorkingDrawing(mark)) s_Collected4ExtractFromBlock.get().erase(const_cast<TRV_CBarMark*>(mark));
}
void TRV_CBarMark::clearCollected4ExtractFromBlock() { s_Collected4ExtractFromBlock.get().clear(); }
const MarkSet& TRV_CBarMark::getCollected4ExtractFromBlock() { return s_Collected4ExtractFromBlock.get(); }

const MarkSet& TRV_CBarMark::getSetOfStirrup105() { return setOfStirrup105().get(); }
void TRV_CBarMark::clearSetOfStirrup105() { setOfStirrup105().get().clear(); }

// ---- values ----

long TRV_CBarMark::getDWGVersionNumber() { return s_DWGVersionNumber.get(); }
TRV_CSpiralData*& TRV_CBarMark::getStaticSpiralData() { return s_SpiralData.get(); }
bool TRV_CBarMark::getCalculateNewTopPosition() { return s_CalculateNewTopPosition.get(); }
void TRV_CBarMark::clearCalculateNewTopPosition() { s_CalculateNewTopPosition.get() = false; }
bool TRV_CBarMark::getCopyAndChangeAreaActive() { return s_CopyAndChangeAreaActive.get(); }
void TRV_CBarMark::setCopyAndChangeAreaActive(bool active) { s_CopyAndChangeAreaActive.get() = active; }
bool TRV_CBarMark::getGridToBeRedrawnRC() { return s_GridToBeRedrawnRC.get(); }
bool TRV_CBarMark::getGridToBeRedrawnSM() { return s_GridToBeRedrawnSM.get(); }
namespace {

// The host draws the grid again once its graphics are marked changed; UNDO and REDO restore
// the grid's graphics themselves.
void redrawGrid(bool redraw, TRV_CBMGrid* (*openGrid)()) {
  if (!redraw || TRV_DAVTransactionManager::getUndoRedoActive()) return;
  TRV_DAVTransactionManager scope(acdbHostApplicationServices()->workingDatabase());
  if (TRV_CBMGrid* grid = openGrid()) {
    grid->assertWriteEnabled();
    grid->recordGraphicsModified(true);
  }
}

}  // namespace

void TRV_CBarMark::setGridToBeRedrawnRC(bool redraw) {
  s_GridToBeRedrawnRC.get() = redraw;
  redrawGrid(redraw, &TRV_CBMGrid::getBMGridRCNc);
}
void TRV_CBarMark::setGridToBeRedrawnSM(bool redraw) {
  s_GridToBeRedrawnSM.get() = redraw;
  redrawGrid(redraw, &TRV_CBMGrid::getBMGridSMNc);
}
int TRV_CBarMark::getAskForLike() { return s_AskForLike.get(); }
void TRV_CBarMark::setAskForLike(int ask) { s_AskForLike.get() = ask; }
int TRV_CBarMark::getLongInfo() { return s_LongInfo.get(); }
void TRV_CBarMark::setLongInfo(int longInfo) { s_LongInfo.get() = longInfo; }
int TRV_CBarMark::getBGFM() { return s_BGFM.get(); }
void TRV_CBarMark::setBGFM(int value) { s_BGFM.get() = value; }

void TRV_CBarMark::setDWGVersionNumber(long version) { s_DWGVersionNumber.get() = version; }
void TRV_CBarMark::addSetOfStirrup105(TRV_CBarMark* mark) { setOfStirrup105().get().insert(mark); }

// ---- hooks of the position manager ----

TRV_LabelPair TRV_CBarMark::nextPos(const TRV_LabelPair& pair) {
  // The count mode's getter is not const; reading it changes nothing.
  TRV_CRcParam* params = const_cast<TRV_CRcParam*>(TRV_CRcParam::instance());
  return trvGetNextPos(pair, params->getPrefix(), params->getSuffix(), params->getCountMode(), params->getCountVar());
}

TRV_LabelPair TRV_CBarMark::firstPos(const CString& subLabel) {
  const TRV_CRcParam* params = TRV_CRcParam::instance();
  const CString label = params->getPrefix() + params->getCountVar() + params->getSuffix();
  return {label, TRV_CModuleState::getTRVU_Active() ? params->getActualGroup() : subLabel};
}

// A "-" label sorts first; two "-" labels fall through to the laid meshes' order, which
// keeps the order strict.
bool TRV_CBarMark::posSort(const TRV_LabelPair& a, const TRV_LabelPair& b) {
  if (TRV_CModuleState::getTRVU_Active() && a.second != b.second) return a.second < b.second;
  const bool aDash = a.first == "-";
  const bool bDash = b.first == "-";
  if (aDash != bDash) return aDash;
  return TRV_CMeshBarBase::posSort(a, b);
}

void TRV_CBarMark::newGreatest() { s_CalculateNewTopPosition.get() = true; }

void TRV_CBarMark::destroyPM() { TRV_CPMTraits<TRV_CBarMark>::destroyPM(); }

// An empty manager of labelled layings counts as none (its greatest label would be "-").
CString TRV_CBarMark::msg4Empty() {
  TRV_CPM<TRV_CRcSLView>* layings = trv_getNSPM();
  layings->start();
  const bool noLayings = layings->nextLabel() == 0;
  const CString objects = noLayings ? trvLoadString(10635, "Stabstahlobjekte")
                                    : trvLoadString(10637, "Stabstahlausz\xFCge");
  CString text;
  text.Format(trvLoadString(10634, "Keine %s im Positionsmanagement gefunden"), static_cast<const char*>(objects));
  return text;
}
