// What a model object asks of its laying children: their bars, their counts, and the
// consistency test that walks them and its views. The layings and the bar-mark views are
// reached through the services they install.
#include <cmath>
#include <limits>

#include "TRV_CBarMark.h"
#include "TRV_CMeshParam.h"
#include "TRV_CRcBase.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_barfunctions.h"
#include "trv_checkscope.h"
#include "trv_linkwalk.h"
#include "trv_modelservices.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"

namespace {

constexpr const char* kSource = "rc_basedbx";

// One flag for the checks of all model objects: a check never runs inside another.
bool s_CheckRunning = false;

const TRV_LayingServices& layings() { return trvLayingServices(); }

void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, kSource, line);
}

// The children in list order up to the first null id, each opened by open (or skipped).
template <typename T, typename Visit>
void forEachChild(const TRV_CRcBase& object, bool openErased,
                  T* (*open)(TRV_DAVTransactionManager&, const AcDbObjectId&, AcDb::OpenMode, bool),
                  Visit&& visit) {
  const AcDbObjectIdArray& children = object.getChildIds();
  TRV_DAVTransactionManager scope(object.database());
  for (int i = 0; i < children.length() && !children[i].isNull(); ++i)
    if (const T* child = open(scope, children[i], AcDb::kForRead, openErased)) visit(*child);
}

}  // namespace

// The laying lines of one object are walked as one walk: a laying that several of them reach
// is walked once.

void TRV_CRcBase::getAllBV1SB(std::set<const TRV_CViewObject*>& result) const {
  const TRV_CLinkWalk walk(TRV_LinkWalk::kAllBars);
  forEachChild(*this, true, &trvOpenLayingLine,
               [&](const TRV_CRcSLView& laying) { layings().getAllBV1SB(laying, result); });
}

void TRV_CRcBase::barsInExtents(std::vector<TRV_CViewObject*>& result, const AcDbExtents& extents) const {
  const TRV_CLinkWalk walk(TRV_LinkWalk::kBarsInExtents);
  forEachChild(*this, false, &trvOpenLaying,
               [&](const TRV_CLayingBase& laying) { layings().barsInExtents(laying, result, extents); });
}

double TRV_CRcBase::getRealNumberOfBars(int a, int b, const CString& group) const {
  // A distribution (VE) mark belongs to its own group alone: another group gets the
  // smallest int as its "no count" answer.
  if (const TRV_CBarMark* mark = dynamic_cast<const TRV_CBarMark*>(this); mark != nullptr && !group.IsEmpty()) {
    const TRV_CRcBMView* orig = mark->getBMOrig();
    if (orig != nullptr && trvBMViewServices().isVEView(*orig) && mark->getGroup() != group)
      return static_cast<double>(std::numeric_limits<int>::min());
  }
  long long sum = 0;
  const TRV_CLinkWalk walk(TRV_LinkWalk::kBarCount);
  const TRV_CMeshParam* meshParam = TRV_CMeshParam::instance();
  const bool countInBlocks = meshParam != nullptr && meshParam->getCountInBlks() != 0;
  TRV_DAVTransactionManager scope(database());
  for (int i = 0; i < m_ChildIdList.length(); ++i) {
    TRV_CRcSLView* laying = trvOpenLayingLine(scope, m_ChildIdList[i], AcDb::kForRead);
    if (laying == nullptr || !layings().getDrawTextBlock(*laying) || !layings().getDrawNrOfBars(*laying)) continue;
    if (!group.IsEmpty() && layings().getGroup(*laying) != group) continue;
    // Truncated, and held inside the int range before the conversion.
    const double count = layings().getRealNumberOfBars(*laying, a, b);
    if (!std::isfinite(count)) continue;
    long long bars = static_cast<long long>(
        std::fmax(std::fmin(count, std::numeric_limits<int>::max()), std::numeric_limits<int>::min()));
    // A laying inside a block definition counts once per insert of that block.
    if (countInBlocks && layings().kindOfBlock(*laying) == TRV_CNBEnums::kStdBlock)
      bars *= insertFactorOfBlock(layings().objectOf(*laying)->ownerId());
    // Beyond what the sum holds, it stays at its end.
    if (__builtin_add_overflow(sum, bars, &sum))
      sum = bars > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
  }
  return static_cast<double>(sum);
}

void TRV_CRcBase::check() const {
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope running(s_CheckRunning);
  if (!running.runs()) return;
  TRV_DAVTransactionManager scope(database());
  assertThat(m_NoChildRedraw == TRUE || m_NoChildRedraw == FALSE,
             "m_NoChildRedraw ==TRUE || m_NoChildRedraw ==FALSE", __LINE__);
  assertThat(m_TransformChildren == TRUE || m_TransformChildren == FALSE,
             "m_TransformChildren==TRUE || m_TransformChildren==FALSE", __LINE__);
  assertThat(m_ChildIdList.length() >= 0, "m_ChildIdList.length() >= 0", __LINE__);
  assertThat(m_ViewIdList.length() >= 0, "m_ViewIdList.length() >= 0", __LINE__);
  assertThat(m_ChildIdList.length() < 100000, "m_ChildIdList.length() < 100000", __LINE__);
  assertThat(m_ViewIdList.length() < 100000, "m_ViewIdList.length() < 100000", __LINE__);

  const TRV_CRcBase* firstModelChild = nullptr;
  for (int i = 0; i < m_ChildIdList.length(); ++i) {
    if (m_ChildIdList[i].isNull()) continue;
    int foundAt = -1;
    assertThat(m_ChildIdList.find(m_ChildIdList[i], foundAt), "m_ChildIdList.find ( m_ChildIdList[i], foundAt )",
               __LINE__);
    assertThat(foundAt == i, "foundAt == i", __LINE__);
    AcDbObject* child = nullptr;
    const Acad::ErrorStatus es = scope.getObject(child, m_ChildIdList[i], AcDb::kForRead, true, 1);
    if (es == Acad::ePermanentlyErased) continue;
    if (es != Acad::eOk) {
      trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
      continue;
    }
    if (child->isAProxy()) return;
    const auto* modelChild = dynamic_cast<const TRV_CRcBase*>(child);
    const TRV_CLayingBase* layingChild = layings().asLaying != nullptr ? layings().asLaying(child) : nullptr;
    assertThat(modelChild != nullptr || layingChild != nullptr, "pRcChild || pLayingChild", __LINE__);
    if (modelChild != nullptr) {
      if (firstModelChild == nullptr) firstModelChild = modelChild;
      else
        assertThat(modelChild->objectId() != firstModelChild->objectId(),
                   "!pRc1stChild || !pRcChild || pRcChild->objectId() != pRc1stChild->objectId()", __LINE__);
      modelChild->check();
    } else if (layingChild != nullptr) {
      layings().check(*layingChild);
    }
  }

  if (m_pBarMark == nullptr) assertThat(m_ViewIdList.length() <= 1, "m_ViewIdList.length() <= 1", __LINE__);
  for (int i = 0; i < m_ViewIdList.length(); ++i) {
    if (m_ViewIdList[i].isNull() || m_ViewIdList[i].database() != database()) continue;
    if (const TRV_CRcBMView* view = trvOpenBMView(scope, m_ViewIdList[i], AcDb::kForRead, true))
      trvBMViewServices().check(*view);
  }
}
