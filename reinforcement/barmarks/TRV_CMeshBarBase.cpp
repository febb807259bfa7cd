#include "TRV_CMeshBarBase.h"

#include <climits>
#include <cstdlib>

#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CPM.h"
#include "trv_barfunctions.h"
#include "trv_utilities.h"

TRV_CMeshBarBase::~TRV_CMeshBarBase() = default;

TRV_CMeshBarBase::operator const TRV_CBarMark*() const { return dynamic_cast<const TRV_CBarMark*>(this); }

TRV_CMeshBarBase::operator TRV_CBarMark*() { return dynamic_cast<TRV_CBarMark*>(this); }

TRV_CMeshBarBase::operator const TRV_CMeshPlaced*() const { return dynamic_cast<const TRV_CMeshPlaced*>(this); }

TRV_CMeshBarBase::operator TRV_CMeshPlaced*() { return dynamic_cast<TRV_CMeshPlaced*>(this); }

TRV_CMeshBarBase::operator const TRV_CAcMeshField*() const {
  const TRV_CMeshPlaced* placed = *this;
  return placed != nullptr ? placed->getMeshField() : nullptr;
}

TRV_CMeshBarBase::operator TRV_CAcMeshField*() {
  TRV_CMeshPlaced* placed = *this;
  return placed != nullptr ? placed->getMeshFieldNc() : nullptr;
}

const TRV_LabelPair& TRV_CMeshBarBase::getLabelSubLabel() const {
  if (const TRV_CBarMark* mark = *this) return mark->getLabelSubLabel();
  const TRV_CMeshPlaced* placed = *this;
  return placed->getLabelSubLabel();
}

int TRV_CMeshBarBase::isExtract() const { return static_cast<const TRV_CBarMark*>(*this) != nullptr ? 1 : 0; }

int TRV_CMeshBarBase::isAStirrup() const {
  if (const TRV_CBarMark* mark = *this) return TRV_CPMBarMarkHooks::isAStirrup(*mark);
  const TRV_CMeshPlaced* placed = *this;
  return placed->isAStirrup();
}

int TRV_CMeshBarBase::equal(const TRV_CMeshBarBase& other) const {
  if (this == &other) return 1;
  const TRV_CMeshPlaced* placed = *this;
  const TRV_CMeshPlaced* otherPlaced = other;
  if (placed != nullptr && otherPlaced != nullptr) return placed->equal(*otherPlaced);
  const TRV_CBarMark* mark = *this;
  const TRV_CBarMark* otherMark = other;
  if (mark != nullptr && otherPlaced != nullptr) return TRV_CPMBarMarkHooks::equal(*mark, *otherPlaced);
  if (placed != nullptr) return TRV_CPMBarMarkHooks::equal(*otherMark, *placed);
  return TRV_CPMBarMarkHooks::equal(*otherMark, *mark);
}

int TRV_CMeshBarBase::like(const TRV_CMeshBarBase& other, int /*n*/) const {
  const TRV_CMeshPlaced* placed = *this;
  const TRV_CMeshPlaced* otherPlaced = other;
  if (placed != nullptr && otherPlaced != nullptr) return placed->like(*otherPlaced, 1);
  const TRV_CBarMark* mark = *this;
  const TRV_CBarMark* otherMark = other;
  if (mark != nullptr && otherPlaced != nullptr) return TRV_CPMBarMarkHooks::like(*mark, *otherPlaced);
  if (placed != nullptr) return TRV_CPMBarMarkHooks::like(*otherMark, *placed);
  return TRV_CPMBarMarkHooks::like(*otherMark, *mark);
}

void TRV_CMeshBarBase::makeLike(const TRV_CMeshBarBase& other) {
  TRV_CMeshPlaced* placed = *this;
  const TRV_CMeshPlaced* otherPlaced = other;
  if (placed != nullptr && otherPlaced != nullptr) placed->makeLike(*otherPlaced);
}

namespace {
// The sheet's field lies in a block definition (not in a layout).
bool fieldInBlock(const TRV_CAcMeshField* field) {
  const char* owner = field != nullptr ? trv_BlockTable(field) : nullptr;
  if (owner == nullptr) return false;
  const CString name(owner);
  return name.CompareNoCase("*Model_Space") != 0 && name.CompareNoCase("*Paper_Space") != 0;
}
}  // namespace

double TRV_CMeshBarBase::getRealMulti(const CString& group) const {
  const TRV_CMeshPlaced* placed = *this;
  if (placed == nullptr) return 0.0;
  double multi = placed->getRealMulti(group);
  const TRV_CAcMeshField* field = placed->getMeshField();
  if (fieldInBlock(field) && TRV_CMeshParam::instance()->getCountInBlks() != 0)
    multi *= insertFactorOfBlock(field->ownerId());
  if (placed->isAStirrup() != 0) multi *= placed->getTotalNr(placed->getLabelSubLabel());
  return multi;
}

bool TRV_CMeshBarBase::posSort(const TRV_LabelPair& a, const TRV_LabelPair& b) { return TRV_CMeshPlaced::posSort(a, b); }

TRV_LabelPair TRV_CMeshBarBase::nextPos(const TRV_LabelPair& pos) { return TRV_CMeshPlaced::nextPos(pos); }

TRV_LabelPair TRV_CMeshBarBase::firstPos(const CString& subLabel) { return TRV_CMeshPlaced::firstPos(subLabel); }

void TRV_CMeshBarBase::newGreatest() { TRV_CMeshPlaced::newGreatest(); }

void TRV_CMeshBarBase::destroyPM() { TRV_CMeshPlaced::destroyPM(); }

CString TRV_CMeshBarBase::msg4Empty() { return TRV_CMeshPlaced::msg4Empty(); }

void TRV_CMeshBarBase::objectAddedToPM(const TRV_CMeshBarBase* position) {
  if (const TRV_CBarMark* mark = *position) TRV_CPMBarMarkHooks::setGridToBeRedrawn(TRV_CPMBarMarkHooks::isAStirrup(*mark));
}

void TRV_CMeshBarBase::objectDeletedFromPM(const TRV_CMeshBarBase* position) { objectAddedToPM(position); }

namespace {
// The counting part's value as atoi reads it (leading blanks, a sign, digits; 0 for none),
// held in range: a counting part beyond the integers stays at the greatest.
long long countValue(const CString& text) { return std::strtoll(text, nullptr, 10); }

CString nextNumber(const CString& count, const CString& start) {
  const long long value = countValue(count);
  CString next;
  next.Format("%lld", value < LLONG_MAX ? value + 1 : value);
  while (next.GetLength() < start.GetLength()) next = "0" + next;
  return next;
}

// Letters count like digits of base 26 from the right: a 'z' (or 'Z') restarts at 'a' (or
// 'A') and carries; a counting part of nothing but 'z' grows by one letter.
CString nextLetters(const CString& count) {
  const auto wraps = [](char c) { return c == 'z' || c == 'Z'; };
  int last = count.GetLength() - 1;
  while (last >= 0 && wraps(count[last])) --last;
  if (last < 0) return count + (!count.IsEmpty() && count[0] == 'z' ? "a" : "A");
  CString next = count;
  next.SetAt(last, static_cast<char>(count[last] + 1));
  for (int i = last + 1; i < next.GetLength(); ++i) next.SetAt(i, next[i] == 'z' ? 'a' : 'A');
  return next;
}
}  // namespace

TRV_LabelPair trvGetNextPos(const TRV_LabelPair& pos, const CString& prefix, const CString& suffix,
                            const TRV_CParamEnums::CountMode& mode, const CString& start) {
  // Only the lengths of prefix and suffix are taken off; their texts are not compared.
  CString count = pos.first.Mid(prefix.GetLength());
  count = count.Left(count.GetLength() - suffix.GetLength());
  if (mode == TRV_CParamEnums::kNumbers)
    count = nextNumber(count, start);
  else if (mode == TRV_CParamEnums::kLetters)
    count = nextLetters(count);
  return {prefix + count + suffix, pos.second};
}
