// What a bar mark does with its laying children: attaching a laying line and opening the
// children. Kept with the layings, which the bar marks do not see.
#include "TRV_CBarMark.h"
#include "TRV_CRcSLView.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"

namespace {

bool isSpiral(TRV_CNBEnums::ShapeForm form) { return form == 12 || form == 38; }

}  // namespace

// Links both sides: the laying gets this bar mark as its parent and the bar mark lists the
// laying's id. Both objects must be open for write. The result is the new number of children, so
// the added one has the index result - 1.
int TRV_CBarMark::addChildDBX(TRV_CRcSLView* laying) {
  TRV_DAVTransactionManager scope(database());
  if (trvGetObject<TRV_CRcBase>(scope, objectId(), AcDb::kForWrite, true) == nullptr)
    trvAssertFailed("trvGetObject<TRV_CRcBase>(pTrans, objectId(), AcDb::kForWrite, Adesk::kTrue )",
                    __FILE__, __LINE__);
  if (trvGetObject<TRV_CRcSLView>(scope, laying->objectId(), AcDb::kForWrite, true) == nullptr)
    trvAssertFailed(
        "trvGetObject<TRV_CRcSLView>(pTrans, pRcSLView->objectId(), AcDb::kForWrite, Adesk::kTrue )",
        __FILE__, __LINE__);
  assertWriteEnabled();
  laying->assertWriteEnabled();
  laying->setParentIdDBX(objectId());
  m_ChildIdList.append(laying->objectId());
  m_NoChildRedraw = Adesk::kTrue;
  return m_ChildIdList.length();
}

const TRV_CRcSLView* TRV_CBarMark::getChildNr(int index) const {
  if (index < 0 || index >= m_ChildIdList.length() || m_ChildIdList[index].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcSLView>(scope, m_ChildIdList[index], AcDb::kForRead);
}

TRV_CRcSLView* TRV_CBarMark::getChildNrNc(int index) {
  if (index < 0 || index >= m_ChildIdList.length() || m_ChildIdList[index].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcSLView>(scope, m_ChildIdList[index], AcDb::kForWrite);
}

// A child that does not open as a laying line is passed over.
const TRV_CRcSLView* TRV_CBarMark::getSpiralChild() const {
  if (!isSpiral(getShape())) return nullptr;
  for (int i = 0; i < m_ChildIdList.length(); ++i) {
    const TRV_CRcSLView* child = getChildNr(i);
    // The first child that has children of its own and the spiral view type wins; later ones are
    // not looked at.
    if (child != nullptr && child->getNrOfChildren() > 0 && child->getViewType() == TRV_CViewObject::kSpiral)
      return child;
  }
  return nullptr;
}

// Searches with read access and reopens only the child found for write, so the children passed
// over are not opened for writing.
TRV_CRcSLView* TRV_CBarMark::getSpiralChildNc() {
  assertWriteEnabled();
  const TRV_CRcSLView* child = getSpiralChild();
  if (child == nullptr) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcSLView>(scope, child->objectId(), AcDb::kForWrite);
}

// Counts by laying type, without the shape test and the view type that getSpiralChild uses. One
// child that does not open makes the whole result -1, even after spirals were counted, so callers
// must tell -1 from a count; 0 means that all children opened and none is a spiral, or that there
// are none.
int TRV_CBarMark::getNrSpiralChildren() const {
  int count = 0;
  for (int i = 0; i < m_ChildIdList.length(); ++i) {
    const TRV_CRcSLView* child = getChildNr(i);
    if (child == nullptr) return -1;
    if (child->getLayingType() == TRV_CRcEnums::kLT_Spiral) ++count;
  }
  return count;
}
