// The numbering of bar marks and what a bar mark answers to it.
#include "TRV_CBarMark.h"
#include "TRV_CPM.h"
#include "TRV_CRcParam.h"

// The manager asks the bar mark's own class state.
bool TRV_CPMTraits<TRV_CBarMark>::posSort(const TRV_LabelPair& a, const TRV_LabelPair& b) {
  // Layings sort through this too, and the registry map is keyed by it, so a changed order under
  // existing entries would make lookups miss them.
  return TRV_CBarMark::posSort(a, b);
}

// nextFreeLabel repeats this step until a pair is free, so an unchanged answer uses up its bounded
// tries.
TRV_LabelPair TRV_CPMTraits<TRV_CBarMark>::nextPos(const TRV_LabelPair& pos) { return TRV_CBarMark::nextPos(pos); }

TRV_LabelPair TRV_CPMTraits<TRV_CBarMark>::firstPos(const CString& subLabel) {
  return TRV_CBarMark::firstPos(subLabel);
}

// Sent only when adding or removing an entry changes the greatest label's text.
void TRV_CPMTraits<TRV_CBarMark>::newGreatest() { TRV_CBarMark::newGreatest(); }

void TRV_CPMTraits<TRV_CBarMark>::objectAddedToPM(const TRV_CBarMark* object) {
  TRV_CMeshBarBase::objectAddedToPM(object);
}

void TRV_CPMTraits<TRV_CBarMark>::objectDeletedFromPM(const TRV_CBarMark* object) {
  // Runs after the emptied entry has left the registry, with the object still alive.
  TRV_CMeshBarBase::objectDeletedFromPM(object);
}

int TRV_CPMBarMarkHooks::isAStirrup(const TRV_CBarMark& mark) { return mark.isAStirrup(); }

void TRV_CPMBarMarkHooks::setGridToBeRedrawn(int stirrupMesh) {
  // Any non-zero value picks the stirrup-mesh grid; the other grid is left alone.
  if (stirrupMesh != 0)
    TRV_CBarMark::setGridToBeRedrawnSM(true);
  else
    TRV_CBarMark::setGridToBeRedrawnRC(true);
}

int TRV_CPMBarMarkHooks::equal(const TRV_CBarMark& mark, const TRV_CBarMark& other) { return mark.equal(other); }

int TRV_CPMBarMarkHooks::equal(const TRV_CBarMark& mark, const TRV_CMeshPlaced& placed) { return mark.equal(placed); }

int TRV_CPMBarMarkHooks::like(const TRV_CBarMark& mark, const TRV_CBarMark& other) { return mark.like(other, 1); }

int TRV_CPMBarMarkHooks::like(const TRV_CBarMark& mark, const TRV_CMeshPlaced& placed) {
  // The overload follows the second argument's static type.
  return mark.like(placed, 1);
}

int TRV_CPMBarMarkHooks::getSMLong(const TRV_CBarMark& mark) { return mark.getSMLong() ? 1 : 0; }

double TRV_CPMBarMarkHooks::getSMLength(const TRV_CBarMark& mark) { return mark.getSMLength(); }
