#pragma once
// The common base of the laying views (laying line, set-of-bars and single-bar views): the
// parent and children of a laying, held by id. Only what the model objects and bar views
// ask of their layings is here so far; the layings' records and drawing come with them.
#include <set>
#include <vector>

#include "AcDbObjectId.h"
#include "CString.h"
#include "TRV_CRcEnums.h"
#include "TRV_CViewObject.h"
#include "trv_rein_api.h"

class AcDbExtents;
class TRV_CBarMark;
class TRV_CRcSLView;

class TRV_REIN_API TRV_CLayingBase : public TRV_CViewObject {
 public:
  explicit TRV_CLayingBase(ViewType viewType = kUndefined);
  ~TRV_CLayingBase() override;

  // Appends the bars below this laying that lie in the extents; children up to the first
  // null id.
  virtual void barsInExtents(std::vector<TRV_CViewObject*>& result, const AcDbExtents& extents) const;
  // Adds the bars below this laying to the set; null ids are passed over.
  virtual void getAllBV1SB(std::set<const TRV_CViewObject*>& result) const;
  // The laying line's type; kUndefined without a laying line.
  virtual TRV_CRcEnums::LayingType getLayingType() const;
  // The laying line the view belongs to: the line itself or its ancestor; null when none
  // opens. The Nc form opens the ancestors for write.
  virtual const TRV_CRcSLView* getRcSLView() const;
  virtual TRV_CRcSLView* getRcSLViewNc();
  // The bar mark's diameter and material, or the laying line's own when there is no bar
  // mark; 0 and "" without a laying line.
  virtual double getDiameter() const;
  virtual const CString& getMaterial() const;
  // The multiplier of the multiplier area at the laying's reference point: the insertion
  // point of the laying line's first set-of-bars view, or the view's own without a laying
  // line.
  virtual long getMulti() const;
  // Every group counts the same laying: the group plays no part.
  virtual double getRealMulti(const CString& group) const;
  // The parent view: the set-of-bars view of a single-bar view, the laying line of a
  // set-of-bars view; null when none opens. The Nc form opens it for write.
  virtual const TRV_CViewObject* getParentView() const { return getParent(); }
  virtual TRV_CViewObject* getParentViewNc();
  // The laying line's parent opened for read as a bar mark; null when there is none.
  const TRV_CBarMark* getBarMark() const;
  // The laying's real number of bars; none until the layings count their bars.
  virtual double getRealNumberOfBars(int withMultiplierArea, int withMultiplier) const;

  int getNrOfChildren() const { return m_ChildIdList.length(); }
  const AcDbObjectIdArray& getChildIds() const { return m_ChildIdList; }
  AcDbObjectIdArray& getChildIdsNc() { return m_ChildIdList; }
  const AcDbObjectIdArray* getChildIdList() const override { return &m_ChildIdList; }
  void removeAllChildren() { m_ChildIdList.setLogicalLength(0); }
  const AcDbObjectId& getParentId() const { return m_ParentId; }
  // Used while objects are built or converted: no write check.
  void setParentIdDBX(const AcDbObjectId& id) { m_ParentId = id; }
  // Child i opened for read (not erased) as a laying view; null for an index outside the
  // list, a null id or another class.
  const TRV_CLayingBase* getChildNr(int i) const;
  // The parent opened for read (not erased) when it is a laying view; null for a bar mark.
  const TRV_CLayingBase* getParent() const;

  // The laying's consistency test; the laying's own invariants come with its record.
  void check() const {}

 protected:
  AcDbObjectId m_ParentId;
  AcDbObjectIdArray m_ChildIdList;
};
