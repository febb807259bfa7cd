#include "TRV_CMeshBarBase.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "TRV_CBarMark.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CMeshParam.h"
#include "TRV_CModuleState.h"
#include "TRV_CPM.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_barfunctions.h"
#include "trv_modelservices.h"
#include "trv_moduleglue.h"
#include "trv_utilities.h"

namespace {
// The laid meshes, which the positions do not see, answer through their services.
const TRV_MeshServices& meshes() { return trvMeshServices(); }
}  // namespace

TRV_CMeshBarBase::~TRV_CMeshBarBase() = default;

TRV_CMeshBarBase::operator const TRV_CBarMark*() const { return dynamic_cast<const TRV_CBarMark*>(this); }

TRV_CMeshBarBase::operator TRV_CBarMark*() { return dynamic_cast<TRV_CBarMark*>(this); }

TRV_CMeshBarBase::operator const TRV_CMeshPlaced*() const {
  return meshes().asMeshPlaced != nullptr ? meshes().asMeshPlaced(*this) : nullptr;
}

TRV_CMeshBarBase::operator TRV_CMeshPlaced*() {
  return meshes().asMeshPlacedNc != nullptr ? meshes().asMeshPlacedNc(*this) : nullptr;
}

TRV_CMeshBarBase::operator const TRV_CAcMeshField*() const {
  const TRV_CMeshPlaced* placed = *this;
  return placed != nullptr ? meshes().getMeshField(*placed) : nullptr;
}

TRV_CMeshBarBase::operator TRV_CAcMeshField*() {
  TRV_CMeshPlaced* placed = *this;
  return placed != nullptr ? meshes().getMeshFieldNc(*placed) : nullptr;
}

const TRV_LabelPair& TRV_CMeshBarBase::getLabelSubLabel() const {
  if (const TRV_CBarMark* mark = *this) return mark->getLabelSubLabel();
  const TRV_CMeshPlaced* placed = *this;
  return meshes().getLabelSubLabel(*placed);
}

int TRV_CMeshBarBase::isExtract() const { return static_cast<const TRV_CBarMark*>(*this) != nullptr ? 1 : 0; }

int TRV_CMeshBarBase::isAStirrup() const {
  if (const TRV_CBarMark* mark = *this) return TRV_CPMBarMarkHooks::isAStirrup(*mark);
  const TRV_CMeshPlaced* placed = *this;
  return meshes().isAStirrup(*placed);
}

int TRV_CMeshBarBase::equal(const TRV_CMeshBarBase& other) const {
  if (this == &other) return 1;
  const TRV_CMeshPlaced* placed = *this;
  const TRV_CMeshPlaced* otherPlaced = other;
  if (placed != nullptr && otherPlaced != nullptr) return meshes().equal(*placed, *otherPlaced);
  const TRV_CBarMark* mark = *this;
  const TRV_CBarMark* otherMark = other;
  if (mark != nullptr && otherPlaced != nullptr) return TRV_CPMBarMarkHooks::equal(*mark, *otherPlaced);
  if (placed != nullptr) return TRV_CPMBarMarkHooks::equal(*otherMark, *placed);
  return TRV_CPMBarMarkHooks::equal(*otherMark, *mark);
}

int TRV_CMeshBarBase::like(const TRV_CMeshBarBase& other, int /*n*/) const {
  const TRV_CMeshPlaced* placed = *this;
  const TRV_CMeshPlaced* otherPlaced = other;
  if (placed != nullptr && otherPlaced != nullptr) return meshes().like(*placed, *otherPlaced, 1);
  const TRV_CBarMark* mark = *this;
  const TRV_CBarMark* otherMark = other;
  if (mark != nullptr && otherPlaced != nullptr) return TRV_CPMBarMarkHooks::like(*mark, *otherPlaced);
  if (placed != nullptr) return TRV_CPMBarMarkHooks::like(*otherMark, *placed);
  return TRV_CPMBarMarkHooks::like(*otherMark, *mark);
}

void TRV_CMeshBarBase::makeLike(const TRV_CMeshBarBase& other) {
  TRV_CMeshPlaced* placed = *this;
  const TRV_CMeshPlaced* otherPlaced = other;
  if (placed != nullptr && otherPlaced != nullptr) meshes().makeLike(*placed, *otherPlaced);
}

namespace {
// The sheet's field lies in a block definition (not in a layout).
bool fieldInBlock(const AcDbEntity* field) {
  const char* owner = field != nullptr ? trv_BlockTable(field) : nullptr;
  if (owner == nullptr) return false;
  const CString name(owner);
  return name.CompareNoCase("*Model_Space") != 0 && name.CompareNoCase("*Paper_Space") != 0;
}
}  // namespace

double TRV_CMeshBarBase::getRealMulti(const CString& group) const {
  const TRV_CMeshPlaced* placed = *this;
  if (placed == nullptr) return 0.0;
  double multi = meshes().getRealMulti(*placed, group);
  const TRV_CAcMeshField* meshField = meshes().getMeshField(*placed);
  const AcDbEntity* field = meshField != nullptr ? meshes().fieldEntity(*meshField) : nullptr;
  if (fieldInBlock(field) && TRV_CMeshParam::instance()->getCountInBlks() != 0)
    multi *= insertFactorOfBlock(field->ownerId());
  if (meshes().isAStirrup(*placed) != 0) multi *= meshes().getTotalNr(*placed, meshes().getLabelSubLabel(*placed));
  return multi;
}

// ---- the numbering of laid meshes, which bar marks share ----

void TRV_CMeshBarBase::newGreatest() {
  if (TRV_DAVTransactionManager::getUndoRedoActive()) return;
  if (TRV_CMeshField2ARX* protExt = TRV_CModuleState::getProtExt()) protExt->runCommand("(V:OVIDERUV) ");
}

namespace {

bool textLess(const CString& a, const CString& b) { return std::strcmp(a, b) < 0; }

bool beginsWithDigit(const CString& text) {
  return !text.IsEmpty() && std::isdigit(static_cast<unsigned char>(text[0])) != 0;
}

// Takes the leading digits off the text, unless it begins with '0' (nothing is taken then).
CString takeNumber(CString& text) {
  if (text.IsEmpty() || text[0] == '0') return CString();
  int n = 0;
  while (n < text.GetLength() && std::isdigit(static_cast<unsigned char>(text[n])) != 0) ++n;
  const CString number = text.Left(n);
  text = text.Mid(n);
  return number;
}

}  // namespace

bool TRV_CMeshBarBase::posSort(const TRV_LabelPair& a, const TRV_LabelPair& b) {
  if (a.first == b.first && a.second == b.second) return false;
  if (TRV_CModuleState::getTRVU_Active() != 0 && a.second != b.second) return textLess(a.second, b.second);

  const TRV_CMeshParam* param = TRV_CMeshParam::instance(nullptr);
  const CString& prefix = param->getPrefix();
  const CString& suffix = param->getSuffix();
  const int affixes = prefix.GetLength() + suffix.GetLength();
  const auto bare = [&](const CString& label) {
    CString text = label;
    if (label.Left(prefix.GetLength()) == prefix) text = text.Mid(prefix.GetLength());
    if (label.Right(suffix.GetLength()) == suffix && text.GetLength() >= suffix.GetLength())
      text = text.Left(text.GetLength() - suffix.GetLength());
    return text;
  };
  CString x = bare(a.first);
  CString y = bare(b.first);
  if (affixes > 0 && x.GetLength() == a.first.GetLength() - affixes && y.GetLength() == b.first.GetLength() - affixes) {
    if (param->getCountMode() == 0 && beginsWithDigit(x) && beginsWithDigit(y))
      return std::atoi(x) < std::atoi(y);
    return textLess(x, y);
  }

  if (!a.first.IsEmpty() && !b.first.IsEmpty() && beginsWithDigit(a.first) != beginsWithDigit(b.first))
    return beginsWithDigit(a.first);

  x = a.first;
  y = b.first;
  int common = 0;
  while (common < x.GetLength() && common < y.GetLength() && x[common] == y[common] &&
         std::isdigit(static_cast<unsigned char>(x[common])) == 0)
    ++common;
  x = x.Mid(common);
  y = y.Mid(common);
  if (x.IsEmpty() || y.IsEmpty()) return textLess(a.first, b.first);
  const CString nx = takeNumber(x);
  const CString ny = takeNumber(y);
  if (!nx.IsEmpty() && !ny.IsEmpty()) {
    if (nx == ny) return textLess(x, y);
    return std::atoi(nx) < std::atoi(ny);
  }
  return textLess(a.first, b.first);
}

TRV_LabelPair TRV_CMeshBarBase::firstPos(const CString& subLabel) {
  const TRV_CMeshParam* param = TRV_CMeshParam::instance(nullptr);
  return {param->getPrefix() + param->getCountVar() + param->getSuffix(), subLabel};
}

CString TRV_CMeshBarBase::msg4Empty() {
  return trvLoadString(40191, "In der Zeichnung gibt es momentan keine Matten");
}

TRV_LabelPair TRV_CMeshBarBase::nextPos(const TRV_LabelPair& pos) {
  const TRV_CMeshParam* param = TRV_CMeshParam::instance();
  return trvGetNextPos(pos, param->getPrefix(), param->getSuffix(), param->getCountMode(), param->getCountVar());
}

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
