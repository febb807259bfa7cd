// What a bar mark does with its laying children: attaching a laying line and opening the
// children. The laying lines are reached through the services the layings install.
#include "TRV_CBarMark.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_modelservices.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"

namespace {

const TRV_LayingServices& layings() { return trvLayingServices(); }

bool isSpiral(TRV_CNBEnums::ShapeForm form) { return form == 12 || form == 38; }

}  // namespace

// Links a laying line and this mark in both directions and returns the new number of children, so
// the new child has the index result - 1. The laying line must already be in the database, because
// it is opened through its object id.
int TRV_CBarMark::addChildDBX(TRV_CRcSLView* laying) {
  TRV_DAVTransactionManager scope(database());
  if (trvGetObject<TRV_CRcBase>(scope, objectId(), AcDb::kForWrite, true) == nullptr)
    trvAssertFailed("trvGetObject<TRV_CRcBase>(pTrans, objectId(), AcDb::kForWrite, Adesk::kTrue )",
                    __FILE__, __LINE__);
  AcDbObject* object = layings().objectOf(*laying);
  if (trvOpenLayingLine(scope, object->objectId(), AcDb::kForWrite, true) == nullptr)
    trvAssertFailed(
        "trvGetObject<TRV_CRcSLView>(pTrans, pRcSLView->objectId(), AcDb::kForWrite, Adesk::kTrue )",
        __FILE__, __LINE__);
  // The failed opens above are merely reported; these two checks insist on write access before
  // either side of the link is changed.
  assertWriteEnabled();
  object->assertWriteEnabled();
  layings().setParentIdDBX(*laying, objectId());
  m_ChildIdList.append(object->objectId());
  m_NoChildRedraw = Adesk::kTrue;
  return m_ChildIdList.length();
}

// Null stands for a bad index, an empty id and a child that does not open as a laying line;
// callers cannot tell these apart.
const TRV_CRcSLView* TRV_CBarMark::getChildNr(int index) const {
  if (index < 0 || index >= m_ChildIdList.length() || m_ChildIdList[index].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvOpenLayingLine(scope, m_ChildIdList[index], AcDb::kForRead);
}

TRV_CRcSLView* TRV_CBarMark::getChildNrNc(int index) {
  if (index < 0 || index >= m_ChildIdList.length() || m_ChildIdList[index].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvOpenLayingLine(scope, m_ChildIdList[index], AcDb::kForWrite);
}

// A child that does not open as a laying line is passed over.
const TRV_CRcSLView* TRV_CBarMark::getSpiralChild() const {
  if (!isSpiral(getShape())) return nullptr;
  for (int i = 0; i < m_ChildIdList.length(); ++i) {
    const TRV_CRcSLView* child = getChildNr(i);
    // The first match wins. A spiral view without children of its own is passed over.
    if (child != nullptr && layings().getNrOfChildren(*child) > 0 && layings().isSpiralView(*child))
      return child;
  }
  return nullptr;
}

TRV_CRcSLView* TRV_CBarMark::getSpiralChildNc() {
  assertWriteEnabled();
  const TRV_CRcSLView* child = getSpiralChild();
  if (child == nullptr) return nullptr;
  TRV_DAVTransactionManager scope(database());
  // The search opens the children for read, so the one found is opened again by its id, this time
  // for write.
  return trvOpenLayingLine(scope, layings().objectIdOf(*child), AcDb::kForWrite);
}

int TRV_CBarMark::getNrSpiralChildren() const {
  int count = 0;
  for (int i = 0; i < m_ChildIdList.length(); ++i) {
    const TRV_CRcSLView* child = getChildNr(i);
    // One child that does not open spoils the whole count, unlike in getSpiralChild. With a
    // spiral, an unreadable child and another spiral the result is -1, not 2.
    if (child == nullptr) return -1;
    if (layings().getLayingType(*child) == TRV_CRcEnums::kLT_Spiral) ++count;
  }
  return count;
}
