#pragma once
#include "HostUnboundedLine.h"

// A construction line through its base point along its unit direction, unbounded both
// ways: start and end parameters and points answer eNotApplicable.
class HOST_API AcDbXline : public HostUnboundedLine {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbXline);
  AcDbXline();
  ~AcDbXline() override;

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;

 protected:
  const char* hostDxfSubclass() const override { return "AcDbXline"; }
};
