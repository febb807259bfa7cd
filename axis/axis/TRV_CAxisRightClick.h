#pragma once
// The interface through which the companion application attaches its edit handlers to grid
// axes. The module only declares it: the companion derives from it and stores its instance
// in TRV_CAxis::ms_protExt. Inside the module the axis asks it one thing: the paper-space
// viewport that counts as current, for labels turned to the sheet.
#include "AcDbObjectId.h"
#include "TRV_CRightClickRx.h"
#include "trv_axis_api.h"

class TRV_AXIS_API TRV_CAxisRightClick : public TRV_CRightClickRx {
 public:
  TRV_CAxisRightClick();
  TRV_CAxisRightClick(const TRV_CAxisRightClick& other);
  TRV_CAxisRightClick& operator=(const TRV_CAxisRightClick& other);
  ~TRV_CAxisRightClick() override;

  // Declared pure again: the companion answers them.
  int infoEditEnabled(const AcDbEntity* entity) const override = 0;
  int quendrixEnabled(const AcDbEntity* entity) const override = 0;
  int trviExplodeEnabled(const AcDbEntity* entity) const override = 0;
  void quendrix(const AcDbEntity* entity) const override = 0;

  // Called by nothing in the system.
  virtual void reserved() const = 0;
  // The paper-space viewport the axis is being drawn or exploded in; null when none.
  virtual AcDbObjectId getCurViewportId() const = 0;
};
