#include "TRV_CRcSLView.h"

#include "AcDbHostApplicationServices.h"
#include "TRV_CBarMark.h"
#include "TRV_CPM.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CRcStyle.h"
#include "gl_tolerances.h"
#include "trv_objectopen.h"
#include "trv_moduleglue.h"
#include "trv_utilities.h"

TRV_CDocData<std::set<TRV_CRcSLView*>> TRV_CRcSLView::ms_ConvertS2ToS1 TRV_INIT_RC_GLOBAL(42);
TRV_CDocData<std::set<TRV_CRcSLView*>> TRV_CRcSLView::ms_CalcDistTo1stBar TRV_INIT_RC_GLOBAL(41);

// The queues (of the view's drawing, or the working one) and the working drawing's manager
// must never keep a destroyed view.
TRV_CRcSLView::~TRV_CRcSLView() {
  if (m_ParentId.isNull() && acdbHostApplicationServices()->workingDatabase() != nullptr) {
    TRV_CPM<TRV_CRcSLView>* positions = trv_getNSPM();
    if (positions->contains(this)) positions->remove(this);
  }
  ms_ConvertS2ToS1.get(database()).erase(this);
  ms_CalcDistTo1stBar.get(database()).erase(this);
}

const TRV_CRcStyle* TRV_CRcSLView::getRcStyle() const {
  if (m_RcStyleId.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcStyle>(scope, m_RcStyleId, AcDb::kForRead, true, 1);
}

void TRV_CRcSLView::setRcStyleId(const AcDbObjectId& id) {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  if (id != m_RcStyleId && database() != nullptr && database() == working) {
    assertWriteEnabled();
    recordGraphicsModified();
  }
  m_RcStyleId = id;
}

const std::set<TRV_CRcSLView*>& TRV_CRcSLView::getConvertS2ToS1() {
  return ms_ConvertS2ToS1.get();
}

void TRV_CRcSLView::clearConvertS2ToS1() { ms_ConvertS2ToS1.get().clear(); }

void TRV_CRcSLView::addConvertS2ToS1(TRV_CRcSLView* view) {
  ms_ConvertS2ToS1.get(view->database()).insert(view);
}

const TRV_CRcSoBView* TRV_CRcSLView::getChildNrView(int n) const {
  if (n < 0 || n >= m_ChildIdList.length() || m_ChildIdList[n].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcSoBView>(scope, m_ChildIdList[n], AcDb::kForRead, true);
}

void TRV_CRcSLView::initNonGeoSL(const double* diameter, const int* multiplier, const CString* material,
                                 const CString* text, TRV_CRcEnums::LayingType* layingType, int* drawTextBlock,
                                 int* drawAsExtract, AcGeVector3d* exInFwViewDir, int* asSingleBarLay, int* harpLong,
                                 int* doubleShear, short* lenFromVertex) {
  assertWriteEnabled();
  auto take = [](auto& member, const auto* value) {
    if (value != nullptr) member = *value;
  };
  take(m_Diameter, diameter);
  take(m_Multiplier, multiplier);
  take(m_Material, material);
  take(m_Text, text);
  take(m_LayingType, layingType);
  take(m_DrawTextBlock, drawTextBlock);
  take(m_DrawAsExtract, drawAsExtract);
  take(m_ExInFwViewDir, exInFwViewDir);
  take(m_AsSingleBarLay, asSingleBarLay);
  take(m_HarpLong, harpLong);
  take(m_bDoubleShear, doubleShear);
  take(m_LenFromVertex, lenFromVertex);
}

int TRV_CRcSLView::getBendingSymbol(int end) const {
  if (end != 0 && end != 1) {
    trvAssertFailed("this && (nr == 0 || nr == 1)", __FILE__, __LINE__);
    return 0;
  }
  return m_BendingSymbol[end];
}

void TRV_CRcSLView::setBendingSymbol(int symbol, int end) {
  assertWriteEnabled();
  if (end != 0 && end != 1) {
    trvAssertFailed("this && (nr == 0 || nr == 1)", __FILE__, __LINE__);
    return;
  }
  m_BendingSymbol[end] = symbol;
}

const std::pair<CString, CString>& TRV_CRcSLView::getLabelSubLabel() const {
  const TRV_CBarMark* barMark = getBarMark();
  return barMark != nullptr ? barMark->getLabelSubLabel() : m_LabelSubLabel;
}

int TRV_CRcSLView::drawSetList() const {
  return getNrOfChildren() > 1 && !getLabelSubLabel().first.IsEmpty() ? 1 : 0;
}

void TRV_CRcSLView::addCalcDistTo1stBar(const TRV_CRcSLView* view) {
  if (view == nullptr || view->database() != acdbHostApplicationServices()->workingDatabase()) return;
  const TRV_CRcEnums::LayingType type = view->getLayingType();
  if (type == TRV_CRcEnums::kLT_BV1 || type == TRV_CRcEnums::kLT_BV2 || type == TRV_CRcEnums::kLT_Harp)
    ms_CalcDistTo1stBar.get().insert(const_cast<TRV_CRcSLView*>(view));
}

const std::set<TRV_CRcSLView*>& TRV_CRcSLView::getCalcDistTo1stBar() { return ms_CalcDistTo1stBar.get(); }

void TRV_CRcSLView::clearCalcDistTo1stBar() { ms_CalcDistTo1stBar.get().clear(); }

double TRV_CRcSLView::getVE_CM(int* found, std::map<double, int>* counts) const {
  const TRV_CRcSoBView* first = getChildNrView(0);
  const double length = first != nullptr ? first->getCPRMLength() : 0.0;
  if (length > GL_EPS) {
    if (found != nullptr) *found = 1;
    // A multiplier of 0 would give no length per bar: nothing is counted.
    if (counts != nullptr && m_Multiplier != 0) (*counts)[trv_round(length / m_Multiplier, 2)] += m_Multiplier;
  }
  return length;
}

const TRV_CSpiralData* TRV_CRcSLView::getSpiralData() const {
  if (const TRV_CBarMark* mark = getBarMark()) return mark->getSpiralData();
  return TRV_CBarMark::getStaticSpiralData();
}

CString TRV_CRcSLView::msg4Empty() {
  return "Momentan befinden sich keine Verlegungen ohne zugewiesenen Auszug in der Zeichnung";
}

bool TRV_CRcSLView::posSort(const std::pair<CString, CString>& a, const std::pair<CString, CString>& b) {
  return TRV_CBarMark::posSort(a, b);
}

std::pair<CString, CString> TRV_CRcSLView::nextPos(const std::pair<CString, CString>& pos) {
  return TRV_CBarMark::nextPos(pos);
}

std::pair<CString, CString> TRV_CRcSLView::firstPos(const CString& subLabel) {
  return TRV_CBarMark::firstPos(subLabel);
}

void TRV_CRcSLView::newGreatest() { TRV_CBarMark::newGreatest(); }

void TRV_CRcSLView::objectAddedToPM(const TRV_CRcSLView* view) {
  if (view != nullptr && !view->m_ParentId.isNull()) TRV_CBarMark::setGridToBeRedrawnRC(true);
}

void TRV_CRcSLView::objectDeletedFromPM(const TRV_CRcSLView* view) {
  if (view != nullptr && !view->m_ParentId.isNull()) TRV_CBarMark::setGridToBeRedrawnRC(true);
}

void TRV_CRcSLView::destroyPM() { TRV_CPMTraits<TRV_CRcSLView>::destroyPM(); }

int TRV_CRcSLView::correctPM() {
  if (m_LabelSubLabel.first.IsEmpty() || !m_ParentId.isNull()) return 1;
  TRV_CPM<TRV_CRcSLView>* positions = trv_getNSPM();
  if (positions->contains(this) != 0) return 1;
  if (database() != nullptr && database() == acdbHostApplicationServices()->workingDatabase() &&
      calcKindOfBlock() == TRV_CNBEnums::kNoBlock)
    positions->add(this);
  return 1;
}

// The manager's notices are the laying line's own.
void TRV_CPMTraits<TRV_CRcSLView>::objectAddedToPM(const TRV_CRcSLView* object) {
  TRV_CRcSLView::objectAddedToPM(object);
}

void TRV_CPMTraits<TRV_CRcSLView>::objectDeletedFromPM(const TRV_CRcSLView* object) {
  TRV_CRcSLView::objectDeletedFromPM(object);
}
