#pragma once
// The common base of the non-graphic reinforcement model objects (the bar mark and the older
// set-list, set-of-bars and single-bar objects). A model object keeps the ids of its
// children (laying views) and of its views (bar-mark views).
#include "AcDbEntity.h"
#include "AcDbObjectId.h"
#include "AcGeArrays.h"
#include "trv_rein_api.h"

class TRV_CBarMark;
class TRV_CRcBMView;

class TRV_REIN_API TRV_CRcBase : public AcDbEntity {
 public:
  explicit TRV_CRcBase(TRV_CBarMark* barMark = nullptr);
  ~TRV_CRcBase() override;

  // The number of entries of the view list, null ids included.
  int getNrOfViews() const;
  // The view of list entry index, opened for read through a transaction scope of the
  // object's database (erased views included, a locked layer unlocked for the open); null
  // for an index outside the list, a null id or an object that is no bar-mark view.
  virtual const TRV_CRcBMView* getViewNr(int index) const;

 protected:
  AcDbObjectIdArray m_ChildIdList;
  AcDbObjectIdArray m_ViewIdList;
  TRV_CBarMark* m_pBarMark;
};
