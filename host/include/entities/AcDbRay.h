#pragma once
#include "HostUnboundedLine.h"

// A half line from its base point along its unit direction; its curve parameter is the
// distance from the base point. It has no end (end parameter and point answer
// eNotApplicable); extending it continues it backwards.
class HOST_API AcDbRay : public HostUnboundedLine {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbRay);
  AcDbRay();
  ~AcDbRay() override;

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;

 protected:
  const char* hostDxfSubclass() const override { return "AcDbRay"; }
};
