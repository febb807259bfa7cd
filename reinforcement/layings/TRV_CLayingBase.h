#pragma once
// The common base of the laying views (laying line, set-of-bars and single-bar views). Only
// what the model objects ask of their laying children is here so far; the layings' own
// data and drawing come with them.
#include <set>
#include <vector>

#include "TRV_CRcEnums.h"
#include "TRV_CViewObject.h"
#include "trv_rein_api.h"

class AcDbExtents;

class TRV_REIN_API TRV_CLayingBase : public TRV_CViewObject {
 public:
  explicit TRV_CLayingBase(ViewType viewType = kUndefined) : TRV_CViewObject(viewType) {}
  ~TRV_CLayingBase() override;

  virtual TRV_CRcEnums::LayingType getLayingType() const { return TRV_CRcEnums::kUndefined; }
  // The laying's real number of bars; no bars until the laying computes them.
  virtual double getRealNumberOfBars(int a, int b) const;
  // Adds its bars to the set.
  virtual void getAllBV1SB(std::set<const TRV_CViewObject*>& result) const;
  // Appends its bars that lie in the extents.
  virtual void barsInExtents(std::vector<TRV_CViewObject*>& result, const AcDbExtents& extents) const;
  // The laying's consistency test.
  virtual void check() const;
};
