// The numbering of bar marks and the least forms of what a bar mark answers to it.
#include <cstring>

#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CPM.h"
#include "TRV_CRcParam.h"

namespace {
bool isDash(const CString& label) { return label == "-"; }
}  // namespace

// Two "-" labels fall through to the laid meshes' order, which keeps the order strict.
bool TRV_CPMTraits<TRV_CBarMark>::posSort(const TRV_LabelPair& a, const TRV_LabelPair& b) {
  if (TRV_CAcMeshField::getTRVU_Active() != 0 && a.second != b.second) return std::strcmp(a.second, b.second) < 0;
  if (isDash(a.first) != isDash(b.first)) return isDash(a.first);
  return TRV_CMeshPlaced::posSort(a, b);
}

TRV_LabelPair TRV_CPMTraits<TRV_CBarMark>::nextPos(const TRV_LabelPair& pos) {
  // The count mode's getter is not const; reading it changes nothing.
  TRV_CRcParam* param = const_cast<TRV_CRcParam*>(TRV_CRcParam::instance());
  return trvGetNextPos(pos, param->getPrefix(), param->getSuffix(), param->getCountMode(), param->getCountVar());
}

TRV_LabelPair TRV_CPMTraits<TRV_CBarMark>::firstPos(const CString& subLabel) {
  const TRV_CRcParam* param = TRV_CRcParam::instance();
  return {param->getPrefix() + param->getCountVar() + param->getSuffix(),
          TRV_CAcMeshField::getTRVU_Active() != 0 ? param->getActualGroup() : subLabel};
}

void TRV_CPMTraits<TRV_CBarMark>::newGreatest() {}

void TRV_CPMTraits<TRV_CBarMark>::objectAddedToPM(const TRV_CBarMark* object) {
  TRV_CMeshBarBase::objectAddedToPM(object);
}

void TRV_CPMTraits<TRV_CBarMark>::objectDeletedFromPM(const TRV_CBarMark* object) {
  TRV_CMeshBarBase::objectDeletedFromPM(object);
}

int TRV_CPMBarMarkHooks::isAStirrup(const TRV_CBarMark& mark) { return mark.getSMType().IsEmpty() ? 0 : 1; }

void TRV_CPMBarMarkHooks::setGridToBeRedrawn(int /*stirrupMesh*/) {}

int TRV_CPMBarMarkHooks::equal(const TRV_CBarMark& /*mark*/, const TRV_CBarMark& /*other*/) { return 0; }

int TRV_CPMBarMarkHooks::equal(const TRV_CBarMark& /*mark*/, const TRV_CMeshPlaced& /*placed*/) { return 0; }

int TRV_CPMBarMarkHooks::like(const TRV_CBarMark& /*mark*/, const TRV_CBarMark& /*other*/) { return 0; }

int TRV_CPMBarMarkHooks::like(const TRV_CBarMark& /*mark*/, const TRV_CMeshPlaced& /*placed*/) { return 0; }

int TRV_CPMBarMarkHooks::getSMLong(const TRV_CBarMark& /*mark*/) { return 0; }

double TRV_CPMBarMarkHooks::getSMLength(const TRV_CBarMark& /*mark*/) { return 0.0; }
