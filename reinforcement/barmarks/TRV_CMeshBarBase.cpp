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

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool beginsWithDigit(const CString& text) { return !text.IsEmpty() && isDigit(text[0]); }

// The leading digits of the text (all of them, leading zeros included).
CString leadingDigits(const CString& text) {
  int n = 0;
  while (n < text.GetLength() && isDigit(text[n])) ++n;
  return text.Left(n);
}

// Compares two digit strings by their value, however long: -1, 0 or 1. Leading zeros do not
// count, so "09" and "9" have the same value.
int compareValues(const CString& a, const CString& b) {
  int za = 0;
  int zb = 0;
  while (za < a.GetLength() - 1 && a[za] == '0') ++za;
  while (zb < b.GetLength() - 1 && b[zb] == '0') ++zb;
  const int la = a.GetLength() - za;
  const int lb = b.GetLength() - zb;
  if (la != lb) return la < lb ? -1 : 1;
  const int text = std::strcmp(static_cast<const char*>(a) + za, static_cast<const char*>(b) + zb);
  return text < 0 ? -1 : (text > 0 ? 1 : 0);
}

// The counting parts of two labels of the mesh numbering: by the value of their leading
// number in the number mode, else as texts. Parts of the same value fall back to the texts,
// so that two different labels never count as the same.
bool countLess(const CString& x, const CString& y, bool numbers) {
  if (numbers && beginsWithDigit(x) && beginsWithDigit(y)) {
    const int byValue = compareValues(leadingDigits(x), leadingDigits(y));
    if (byValue != 0) return byValue < 0;
  }
  return textLess(x, y);
}

// The order of labels outside the mesh numbering: labels that begin with a digit first; past
// a common beginning without digits, numbers (without a leading zero) by their value, equal
// ones by what follows them; everything else as text.
bool naturalLess(const CString& a, const CString& b) {
  if (!a.IsEmpty() && !b.IsEmpty() && beginsWithDigit(a) != beginsWithDigit(b)) return beginsWithDigit(a);
  int common = 0;
  while (common < a.GetLength() && common < b.GetLength() && a[common] == b[common] && !isDigit(a[common]))
    ++common;
  const CString x = a.Mid(common);
  const CString y = b.Mid(common);
  if (x.IsEmpty() || y.IsEmpty() || x[0] == '0' || y[0] == '0' || !isDigit(x[0]) || !isDigit(y[0]))
    return textLess(a, b);
  const CString nx = leadingDigits(x);
  const CString ny = leadingDigits(y);
  const int byValue = compareValues(nx, ny);
  if (byValue != 0) return byValue < 0;
  return textLess(x.Mid(nx.GetLength()), y.Mid(ny.GetLength()));
}

}  // namespace

// Labels that carry the mesh prefix and suffix order by their counting parts. The Part's
// steps compare such a label with one that lacks them by the whole texts, which can order
// three labels in a circle (with prefix M and suffix S: M9S before M9m, M9m before M9zS, and
// M9S and M9zS of one value); the numbering's map needs a strict weak order. So the labels
// of the numbering stay together, and a label without the affixes sorts before or after all
// of them as it sorts against the bare prefix.
bool TRV_CMeshBarBase::posSort(const TRV_LabelPair& a, const TRV_LabelPair& b) {
  if (a.first == b.first && a.second == b.second) return false;
  if (TRV_CModuleState::getTRVU_Active() != 0 && a.second != b.second) return textLess(a.second, b.second);

  const TRV_CMeshParam* param = TRV_CMeshParam::instance(nullptr);
  const CString& prefix = param->getPrefix();
  const CString& suffix = param->getSuffix();
  const int p = prefix.GetLength();
  const int s = suffix.GetLength();
  if (p + s == 0) return naturalLess(a.first, b.first);
  // The counting part of a label that carries both affixes (and is long enough for both).
  const auto countingPart = [&](const CString& label, CString& part) {
    if (label.GetLength() < p + s || label.Left(p) != prefix || label.Right(s) != suffix) return false;
    part = label.Mid(p, label.GetLength() - p - s);
    return true;
  };
  CString x;
  CString y;
  const bool carriesA = countingPart(a.first, x);
  const bool carriesB = countingPart(b.first, y);
  if (carriesA && carriesB) return countLess(x, y, param->getCountMode() == TRV_CParamEnums::kNumbers);
  if (!carriesA && !carriesB) return naturalLess(a.first, b.first);
  // One label lies outside the numbering: it goes before the numbering's labels when it
  // sorts up to the bare prefix, else after them.
  const CString& outside = carriesA ? b.first : a.first;
  const bool outsideFirst = !naturalLess(prefix, outside);
  return carriesA ? !outsideFirst : outsideFirst;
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

TRV_LabelPair trvTrimmedLabel(const TRV_LabelPair& label) {
  TRV_LabelPair trimmed = label;
  for (CString* text : {&trimmed.first, &trimmed.second}) {
    text->TrimRight();
    text->TrimLeft();
  }
  return trimmed;
}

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
