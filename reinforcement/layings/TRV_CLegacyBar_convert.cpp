// The conversion of the older set lists, sets of bars and single bars into the laying views
// that keep their data now, run while their records are read. Each step needs the object's
// own view, and some its parent or children: a step whose object does not open as the
// class it needs (missing, a proxy, another class) is left out.
#include "AcDbHostApplicationServices.h"
#include "TRV_CBarMark.h"
#include "TRV_CPM.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CSetList.h"
#include "TRV_CSetOfBars.h"
#include "TRV_CSingleBar.h"
#include "TRV_CViewObject.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_objectopen.h"

namespace {

// The own view of a legacy object opened for write (erased included) as a T.
template <class T>
T* openOwnView(TRV_DAVTransactionManager& scope, const TRV_CLegacyBar& legacy) {
  const AcDbObjectId id = legacy.getOwnViewId();
  return id.isNull() ? nullptr : trvGetObject<T>(scope, id, AcDb::kForWrite, true, 1);
}

// The view id 0 of a legacy object, opened as L; null when it does not open.
template <class L>
AcDbObjectId viewIdOf(TRV_DAVTransactionManager& scope, const AcDbObjectId& id, AcDb::OpenMode mode) {
  const L* legacy = id.isNull() ? nullptr : trvGetObject<L>(scope, id, mode, true, 1);
  return legacy != nullptr ? legacy->getOwnViewId() : AcDbObjectId();
}

// A set-of-bars view shows no single bars when it shows none of its three counts and does
// not draw all bars.
bool showsNoSingleBars(const TRV_CRcSoBView& view) {
  return view.getNrBarsDispl(0) == 0 && view.getNrBarsDispl(1) == 0 && view.getNrBarsDispl(2) == 0 &&
         view.getDrawAllBars() == 0;
}

// The laying types of older drawings that the current format names otherwise.
TRV_CRcEnums::LayingType currentLayingType(int stored) {
  switch (stored) {
    case 4: return TRV_CRcEnums::kLT_BV1;
    case 6: return TRV_CRcEnums::kLT_S1;
    case 8: return TRV_CRcEnums::kLT_S1S;
    default: return static_cast<TRV_CRcEnums::LayingType>(stored);
  }
}

}  // namespace

void TRV_CSetList::connect2Format15_2(double diameter, int multiplier, const CString& material, const CString& label,
                                      const CString& text, int layingType, int drawTextBlock) {
  TRV_DAVTransactionManager scope(database());
  TRV_CRcSLView* view = openOwnView<TRV_CRcSLView>(scope, *this);
  if (view != nullptr) {
    TRV_CRcEnums::LayingType type = currentLayingType(layingType);
    if (layingType == 4) view->setDoubleShearNowDefined();
    view->initNonGeoSL(&diameter, &multiplier, &material, &text, &type, &drawTextBlock, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr);
    // The S2 layings are converted into S1 layings once the drawing is open.
    if (layingType == 6 || layingType == 8) TRV_CRcSLView::addConvertS2ToS1(view);
  }
  const AcDbObjectId parentId = getParentId();
  if (parentId.isNull()) {
    if (view != nullptr) {
      const TRV_LabelPair pair(label, CString());
      view->setLabelSubLabel(pair);
      TRV_CBarMark* mark = trv_RcEnginePM()->find(pair, 0);
      if (view->calcKindOfBlock() == TRV_CNBEnums::kNoBlock) {
        if (mark != nullptr)
          mark->addChildDBX(view);
        else if (view->database() == acdbHostApplicationServices()->workingDatabase())
          trv_getNSPM()->add(view);
      }
    }
  } else {
    // The bar mark lists the view where it listed this object; a view kept as a proxy (the
    // laying views are not read yet) is linked all the same, so that the mark keeps its laying.
    const AcDbObjectId viewId = getOwnViewId();
    AcDbObject* viewObject = nullptr;
    const bool linkable = !viewId.isNull() && scope.getObject(viewObject, viewId, AcDb::kForRead, true, 1) == Acad::eOk &&
                          viewObject != nullptr && (view != nullptr || viewObject->isAProxy());
    TRV_CBarMark* mark = trvGetObject<TRV_CBarMark>(scope, parentId, AcDb::kForWrite, true, 1);
    if (mark != nullptr && linkable) {
      AcDbObjectIdArray& children = mark->getChildIdsNc();
      int at = 0;
      if (children.find(objectId(), at))
        children[at] = viewId;
      else
        children.append(viewId);
    }
    if (view != nullptr) view->setParentIdDBX(parentId);
  }
  if (view != nullptr) {
    for (int i = 0; i < m_ChildIdList.length(); ++i) {
      const AcDbObjectId childView = viewIdOf<TRV_CSetOfBars>(scope, m_ChildIdList[i], AcDb::kForRead);
      if (!childView.isNull()) view->getChildIdsNc().append(childView);
    }
    if (view->getLayingType() == TRV_CRcEnums::kLT_Harp) TRV_CRcSLView::addCalcDistTo1stBar(view);
  }
  eraseLegacy(kSource);
}

void TRV_CSetOfBars::connect2Format15_2(double length, double maxDistOfBars) {
  TRV_DAVTransactionManager scope(database());
  if (TRV_CRcSoBView* view = openOwnView<TRV_CRcSoBView>(scope, *this)) {
    view->initGeoSoB(&length);
    view->setMaxDistOfBars(maxDistOfBars);
    // The set list has converted and erased itself before.
    const AcDbObjectId parentView = viewIdOf<TRV_CSetList>(scope, getParentId(), AcDb::kForWrite);
    if (!parentView.isNull()) view->setParentIdDBX(parentView);
    const bool noSingleBars = showsNoSingleBars(*view);
    for (int i = 0; i < m_ChildIdList.length(); ++i) {
      const AcDbObjectId& child = m_ChildIdList[i];
      view->getChildIdsNc().append(child.isNull() || noSingleBars
                                       ? AcDbObjectId()
                                       : viewIdOf<TRV_CSingleBar>(scope, child, AcDb::kForRead));
    }
    if (view->getLayingType() == TRV_CRcEnums::kLT_Harp) view->setTBConnection(TRV_CRcEnums::kEnd);
  }
  eraseLegacy(kSource);
}

void TRV_CSingleBar::connect2Format15_2(Adesk::Int16 barsPerBundle) {
  TRV_DAVTransactionManager scope(database());
  if (TRV_CRcSBView* view = openOwnView<TRV_CRcSBView>(scope, *this)) {
    view->setNr4BarBundles(barsPerBundle);
    const AcDbObjectId parentView = viewIdOf<TRV_CSetOfBars>(scope, getParentId(), AcDb::kForWrite);
    if (!parentView.isNull()) {
      view->setParentIdDBX(parentView);
      const TRV_CRcSoBView* setOfBars = trvGetObject<TRV_CRcSoBView>(scope, parentView, AcDb::kForWrite, false, 1);
      if (setOfBars != nullptr && TRV_CViewObject::getProtExt() != nullptr && showsNoSingleBars(*setOfBars))
        view->erase();
    }
  }
  eraseLegacy(kSource);
}
