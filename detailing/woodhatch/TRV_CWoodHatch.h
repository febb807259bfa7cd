#pragma once
// The wood hatch: a hatch shown as the annual rings of a sawn timber section instead of a
// pattern. The rings are concentric arcs about a centre beyond the upper right corner of the
// outer loop's box, clipped to the boundary loops, spaced by the pattern scale. Boundary,
// associativity and records stay the hatch's; the class adds the ring drawing, an explode
// into the ring arcs and an unfiled factor.
#include "AcDbHatch.h"
#include "AcGeArrays.h"
#include "AcGeCircArc2d.h"
#include "trv_det_api.h"

class TRV_DET_API TRV_CWoodHatch : public AcDbHatch {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CWoodHatch);

  // Rings per drawing are capped: a tiny pattern scale would otherwise ask for millions.
  static constexpr int kMaxRings = 10000;

  TRV_CWoodHatch();
  TRV_CWoodHatch(const TRV_CWoodHatch& other);
  TRV_CWoodHatch& operator=(const TRV_CWoodHatch& other);
  ~TRV_CWoodHatch() override;

  // Draws the rings into wd, or with a null wd appends one AcDbArc per ring arc (with the
  // hatch's properties) to entitySet; eOk.
  Acad::ErrorStatus ExplodeOrWorldDraw(AcDbVoidPtrArray& entitySet, AcGiWorldDraw* wd) const;
  // Appends the points where the full circle meets loop loopIndex; eOk when the loop could
  // be read in one of its two forms.
  Acad::ErrorStatus getIntPkt(int loopIndex, AcGeCircArc2d circle, AcGePoint2dArray& points) const;

  // The factor, kept in memory only (not filed).
  Acad::ErrorStatus m_Faktor(double& factor) const;
  Acad::ErrorStatus setm_Faktor(double factor);

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  void modifiedGraphics(const AcDbEntity* entity) override;

 private:
  // The box of loop 0; false when the loop cannot be read or gives no point.
  bool outerBox(AcGePoint2d& min, AcGePoint2d& max) const;

  double m_dFaktor = 1.0;
};
