#pragma once
// The single-bar laying view. Only what the module's start-up and the model objects need is
// here so far: the bundle of bars it stands for, the working drawing's set of old spiral
// layings that the readers collect, and their repair once the drawing is read.
#include <set>

#include "TRV_CDocData.h"
#include "AdeskTypes.h"
#include "TRV_CLayingBase.h"
#include "trv_rein_api.h"

class TRV_REIN_API TRV_CRcSBView : public TRV_CLayingBase {
 public:
  TRV_CRcSBView() : TRV_CLayingBase(kOrig_SB) {}
  ~TRV_CRcSBView() override;

  // The object as a single-bar view, or null.
  static TRV_CRcSBView* cast(const AcRxObject* object) {
    return dynamic_cast<TRV_CRcSBView*>(const_cast<AcRxObject*>(object));
  }

  // The number of bars the view stands for (a bundle of 1 to 3).
  Adesk::Int16 getNrOfBarBundle() const { return m_Nr4BarBundles; }
  void setNr4BarBundles(Adesk::Int16 count);
  // Its bundle; both arguments play no part.
  double getRealNumberOfBars(int withMultiplierArea, int withMultiplier) const override;

  // The rectangle round a spiral bar, closed (five points): its first and last vertices
  // moved either way by the distance of its second vertex from the line through them.
  void getSpiralCornerPts(AcGePoint3d corners[5]) const;

  // Repairs the spiral geometry of the queued views of the working drawing, within a
  // transaction scope on it, and empties the set; nothing happens for an empty set.
  static void correctOldSpirals();

  static TRV_CDocObjects<std::set<TRV_CRcSBView*>> ms_OldSpirals;

 private:
  Adesk::Int16 m_Nr4BarBundles = 1;
};
