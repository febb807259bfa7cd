#pragma once
// The draw context of a capture: never a plot, never paper-space output, the working
// database.
#include "AcGiContext.h"
#include "trv_base_api.h"

// Not exported: only the capture contexts create it.
class TRV_CGiContext : public AcGiContext {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CGiContext);

  TRV_CGiContext() = default;
  ~TRV_CGiContext() override;

  Adesk::Boolean isPsOut() const override { return Adesk::kFalse; }
  Adesk::Boolean isPlotGeneration() const override { return Adesk::kFalse; }
  AcDbDatabase* database() const override;
  bool isBoundaryClipping() const override { return false; }
};
