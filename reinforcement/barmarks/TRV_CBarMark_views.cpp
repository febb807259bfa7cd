// A bar mark's views and its registration in the position managers: attaching and finding
// views, moving the views of one mark to another, and keeping a mark registered under its
// label (ordinary marks in the bar-mark manager, stirrup-mesh marks in the mesh-bar manager).
#include "AcDbHostApplicationServices.h"
#include "AcDbPolyline.h"
#include "TRV_CBMGrid.h"
#include "TRV_CBarMark.h"
#include "TRV_CModuleState.h"
#include "TRV_CPM.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_CRcBMView.h"
#include "TRV_CSimpleDocLockDBX.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_modelservices.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"

namespace {

// The view type is the view's own; the bar-mark view gives it no setter of its own here, so
// the mark reaches the base's member as a class derived from the base may.
struct ViewTypeAccess : TRV_CViewObject {
  static constexpr TRV_CViewObject::ViewType TRV_CViewObject::*kMember = &ViewTypeAccess::m_ViewType;
};

void setViewType(TRV_CViewObject& view, TRV_CViewObject::ViewType type) { view.*ViewTypeAccess::kMember = type; }

// The mark's TRV_CMeshBarBase part in the mesh-bar manager, the mark itself in the
// bar-mark manager.
TRV_CMeshBarBase* meshBarPart(TRV_CBarMark& mark) { return &mark; }

bool inWorkingDrawing(const TRV_CBarMark& mark) {
  return mark.database() != nullptr && mark.database() == acdbHostApplicationServices()->workingDatabase();
}

// Whether the mark opens for write now; nothing does while UNDO or REDO runs.
bool opensForWrite(const TRV_CBarMark& mark) {
  if (TRV_DAVTransactionManager::getUndoRedoActive()) return false;
  TRV_DAVTransactionManager scope(mark.database());
  return trvGetObject<TRV_CBarMark>(scope, mark.objectId(), AcDb::kForWrite) != nullptr;
}

// Walks the mesh-bar manager with its cursor to the label whose first object is `first` (with
// null: whose first object carries `label`) and visits the objects after it while visit
// answers true. The cursor is put back where it was.
template <typename Visit>
void walkLabelOf(const TRV_LabelPair& label, const TRV_CMeshBarBase* first, Visit&& visit) {
  TRV_CPM<TRV_CMeshBarBase>* positions = trv_getPM()->start();
  while (positions->nextLabel() != 0) {
    const TRV_CMeshBarBase* head = positions->current();
    if (first != nullptr ? head != first : head->getLabelSubLabel() != label) continue;
    while (positions->next() != 0 && visit(positions->current())) {
    }
    break;
  }
  positions->restore();
}

}  // namespace

// ---- attaching ----

int TRV_CBarMark::addViewDBX(TRV_CRcBMView* view) {
  TRV_DAVTransactionManager scope(database());
  TRV_CRcBase* self = trvGetObject<TRV_CRcBase>(scope, objectId(), AcDb::kForWrite, true);
  if (self == nullptr)
    trvAssertFailed("trvGetObject<TRV_CRcBase>(pTrans, objectId(), AcDb::kForWrite, Adesk::kTrue )",
                    __FILE__, __LINE__);
  TRV_CRcBMView* opened =
      trvGetObject<TRV_CRcBMView>(scope, view->objectId(), AcDb::kForWrite, true);
  if (opened == nullptr)
    trvAssertFailed(
        "trvGetObject<TRV_CRcBMView>(pTrans, pRcBMView->objectId(), AcDb::kForWrite, Adesk::kTrue )",
        __FILE__, __LINE__);
  assertWriteEnabled();
  view->assertWriteEnabled();
  view->setBarMarkId(objectId());
  m_ViewIdList.append(view->objectId());
  return m_ViewIdList.length();
}

// ---- finding views ----

const TRV_CRcBMView* TRV_CBarMark::getBMOrig() const {
  for (int i = 0; i < m_ViewIdList.length(); ++i) {
    const TRV_CRcBMView* view = getViewNr(i);
    if (view == nullptr) continue;
    const TRV_CViewObject::ViewType type = view->getViewType();
    if (type == TRV_CViewObject::kOrig_BM || type == TRV_CViewObject::kVE_BM) return view;
  }
  return nullptr;
}

TRV_CRcBMView* TRV_CBarMark::getBMOrigNc() {
  for (int i = 0; i < m_ViewIdList.length(); ++i) {
    TRV_CRcBMView* view = getViewNrNc(i);
    if (view == nullptr) continue;
    const TRV_CViewObject::ViewType type = view->getViewType();
    if (type == TRV_CViewObject::kOrig_BM || type == TRV_CViewObject::kVE_BM) return view;
  }
  return nullptr;
}

int TRV_CBarMark::existACopy() const {
  for (int i = 0; i < m_ViewIdList.length(); ++i) {
    const TRV_CRcBMView* view = getViewNr(i);
    if (view != nullptr && view->getViewType() == TRV_CViewObject::kCopy_BM) return 1;
  }
  return 0;
}

Acad::ErrorStatus TRV_CBarMark::copyShape2Poly(AcDbPolyline& out) const {
  const TRV_CRcBMView* shape = getBMOrig();
  for (int i = 0; shape == nullptr && i < m_ViewIdList.length(); ++i) {
    const TRV_CRcBMView* view = getViewNr(i);
    if (view != nullptr && view->getViewType() == TRV_CViewObject::kCopy_BM) shape = view;
  }
  if (shape == nullptr) shape = getViewNr(m_ViewIdList.length() - 1);
  // A mark without a view has no shape to give.
  if (shape == nullptr) return Acad::eNotApplicable;
  return trv_copyPoly(*shape, out);
}

int TRV_CBarMark::getNumVerts() const {
  const TRV_CRcBMView* view = getViewNr(0);
  return view != nullptr ? static_cast<int>(view->numVerts()) : 0;
}

int TRV_CBarMark::getStartVert() const {
  return getHookValues().m_HookType[0] != TRV_CNBEnums::kNoHook ? 1 : 0;
}

int TRV_CBarMark::getEndVert() const {
  return getNumVerts() - (getHookValues().m_HookType[1] != TRV_CNBEnums::kNoHook ? 2 : 1);
}

const TRV_CRcBMStVar* TRV_CBarMark::getStVar() const {
  if (m_StVarId.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcBMStVar>(scope, m_StVarId, AcDb::kForRead, true, 1);
}

TRV_CRcBMStVar* TRV_CBarMark::getStVarNc() {
  if (m_StVarId.isNull()) return nullptr;
  TRV_CSimpleDocLockDBX lock(database());
  TRV_DAVTransactionManager scope(database());
  AcDbObject* object = nullptr;
  const Acad::ErrorStatus es = scope.getObject(object, m_StVarId, AcDb::kForWrite);
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, __LINE__);
  auto* table = object != nullptr && !object->isAProxy() ? dynamic_cast<TRV_CRcBMStVar*>(object) : nullptr;
  // A dangling table id is repaired by clearing it.
  if (table == nullptr) m_StVarId.setNull();
  return table;
}

long TRV_CBarMark::getAllAddNumber() const {
  const TRV_CRcBMStVar* table = getStVar();
  return m_AddNumber + (table != nullptr ? table->getAllAddNumber() : 0);
}

void TRV_CBarMark::getAllBV1SB(std::set<const TRV_CViewObject*>& result) const {
  TRV_CRcBase::getAllBV1SB(result);
  for (int i = 0; i < m_ViewIdList.length(); ++i)
    if (const TRV_CRcBMView* view = getViewNr(i)) result.insert(view);
}

void TRV_CBarMark::barsInExtents(std::vector<TRV_CViewObject*>& result, const AcDbExtents& extents) const {
  TRV_CRcBase::barsInExtents(result, extents);
  for (int i = 0; i < m_ViewIdList.length(); ++i) {
    const TRV_CRcBMView* view = getViewNr(i);
    if (view != nullptr && view->getViewType() == TRV_CViewObject::kFormwork_BM && view->isInExtents(extents))
      result.push_back(const_cast<TRV_CRcBMView*>(view));
  }
}

int TRV_CBarMark::isToDelete() const { return m_ViewIdList.isEmpty() && !isErased() ? 1 : 0; }

// ---- moving views ----

void TRV_CBarMark::getAllViewsFrom(TRV_CBarMark* other, int flag) {
  if (TRV_DAVTransactionManager::getUndoRedoActive()) return;
  TRV_DAVTransactionManager scope(database());
  TRV_CSimpleDocLockDBX lock(database());
  if (trvGetObject<TRV_CBarMark>(scope, objectId(), AcDb::kForWrite) == nullptr)
    trvAssertFailed("trvGetObject<TRV_CBarMark>(pTrans, objectId(), AcDb::kForWrite )", __FILE__, __LINE__);
  if (trvGetObject<TRV_CBarMark>(scope, other->objectId(), AcDb::kForWrite) == nullptr)
    trvAssertFailed("trvGetObject<TRV_CBarMark>(pTrans, pBarMark->objectId(), AcDb::kForWrite )", __FILE__,
                    __LINE__);
  assertWriteEnabled();
  other->assertWriteEnabled();
  if (m_LabelSubLabel != other->m_LabelSubLabel)
    TRV_CModuleState::addLabel2Change({m_LabelSubLabel, other->m_LabelSubLabel});
  // With a grid of this mark's kind the other mark's original view has no cell of its own.
  const bool gridExists =
      (isAStirrup() != 0 ? TRV_CBMGrid::getBMGridSM() : TRV_CBMGrid::getBMGridRC()) != nullptr;
  for (int i = other->m_ViewIdList.length() - 1; i >= 0; --i) {
    TRV_CRcBMView* view = other->getViewNrNc(i);
    if (view == nullptr) continue;
    const bool original = view->getViewType() == TRV_CViewObject::kOrig_BM;
    if ((flag != 0 || gridExists) && original) {
      setViewType(*view, TRV_CViewObject::kFormwork_BM);
      view->erase();
      continue;
    }
    if (original) setViewType(*view, isAStirrup() ? TRV_CViewObject::kFormwork_BM : TRV_CViewObject::kCopy_BM);
    addViewDBX(view);
  }
  other->m_ViewIdList.setLogicalLength(0);
  if (other->erase() == Acad::eCannotBeErasedByCaller) addCollected4Redraw(other);
}

// ---- position registration ----

int TRV_CBarMark::correctPM(int flag) {
  if (m_LabelSubLabel.first.IsEmpty() || isErased()) return 1;
  const bool stirrup = isAStirrup() != 0;
  if (!stirrup && trv_RcEnginePM()->contains(this) != 0) return 1;
  if (stirrup && trv_getPM()->contains(meshBarPart(*this)) != 0) return 1;
  if (!inWorkingDrawing(*this) || calcKindOfBlock() != TRV_CNBEnums::kNoBlock) return 1;
  if (!stirrup) {
    trv_RcEnginePM()->add(this);
    return 1;
  }
  TRV_CPM<TRV_CMeshBarBase>* meshBars = trv_getPM();
  if (flag != 0) {
    TRV_CMeshBarBase* model = nullptr;
    const TRV_LabelPair label = meshBars->matchLabel(meshBarPart(*this), &m_LabelSubLabel, model);
    TRV_CMeshBarBase* registered = meshBars->find(label, 0);
    TRV_CBarMark* first = registered != nullptr ? static_cast<TRV_CBarMark*>(*registered) : nullptr;
    const bool merge = first != nullptr && first != this;
    // Taking another mark's bar and giving up the views change this mark and the one it
    // joins. Where they do not open for write now (the one who draws this mark holds it open
    // for read), the mark stays unregistered, so that a later regeneration that can write
    // does it.
    if ((model != nullptr || merge) && !(opensForWrite(*this) && (!merge || opensForWrite(*first)))) return 1;
    if (model != nullptr) meshBarPart(*this)->makeLike(*model);
    if (merge) {
      first->getAllViewsFrom(this, 1);
      return 0;
    }
  }
  meshBars->add(meshBarPart(*this));
  return 1;
}

int TRV_CBarMark::getAllMeshPlaced(std::vector<TRV_CMeshPlaced*>& result) const {
  if (isAStirrup() == 0) return 0;
  walkLabelOf(m_LabelSubLabel, this, [&](TRV_CMeshBarBase* position) {
    TRV_CMeshPlaced* placed = *position;
    if (placed == nullptr || position->getLabelSubLabel() != m_LabelSubLabel) return false;
    result.push_back(placed);
    return true;
  });
  return 1;
}

int TRV_CBarMark::getSMLayed() const {
  if (isAStirrup() == 0) return getNrOfChildren() > 0 ? 1 : 0;
  int laid = 0;
  walkLabelOf(m_LabelSubLabel, nullptr, [&](TRV_CMeshBarBase* position) {
    const TRV_CAcMeshField* field = *position;
    if (position->getLabelSubLabel() == m_LabelSubLabel && field != nullptr &&
        trvMeshServices().getMeshView(*field) != static_cast<TRV_CNBEnums::MeshView>(3))
      laid = 1;
    return laid == 0;
  });
  return laid;
}

void trv_RemoveFromPositionManagement(const TRV_CBarMark& mark) {
  auto& changed = const_cast<TRV_CBarMark&>(mark);
  if (mark.isAStirrup() != 0)
    trv_getPM()->remove(meshBarPart(changed));
  else
    trv_RcEnginePM()->remove(&changed);
}
