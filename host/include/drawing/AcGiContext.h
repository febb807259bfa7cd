#pragma once
#include "AcRxObject.h"

class AcDbDatabase;
class AcGiDrawable;

// What a draw call draws for: the database and the kind of output.
class HOST_API AcGiContext : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcGiContext);
  ~AcGiContext() override;

  virtual Adesk::Boolean isPsOut() const = 0;
  virtual Adesk::Boolean isPlotGeneration() const = 0;
  virtual AcDbDatabase* database() const = 0;
  virtual bool isBoundaryClipping() const = 0;
  // The drawable being drawn, when the context knows it.
  virtual AcGiDrawable* drawable() const { return nullptr; }
};
