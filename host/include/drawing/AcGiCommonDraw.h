#pragma once
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "AcGi.h"
#include "AcGiContext.h"
#include "AcGiGeometry.h"
#include "AcGiSubEntityTraits.h"
#include "AcGiViewport.h"
#include "AcRxObject.h"

// What a drawable receives: a world draw or a viewport draw. Code that takes the common
// interface tells them apart by cast.
class HOST_API AcGiCommonDraw : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcGiCommonDraw);
  ~AcGiCommonDraw() override;

  virtual AcGiGeometry& geometry() const = 0;
  virtual AcGiGeometry* rawGeometry() const = 0;
  virtual AcGiSubEntityTraits& subEntityTraits() const = 0;
  virtual AcGiRegenType regenType() const = 0;
  // True asks the drawable to stop drawing.
  virtual Adesk::Boolean regenAbort() const = 0;
  virtual Adesk::Boolean isDragging() const = 0;
  virtual AcGiContext* context() = 0;
  virtual double deviation(const AcGiDeviationType type, const AcGePoint3d& point) const = 0;
  virtual Adesk::UInt32 numberOfIsolines() const = 0;
};

class HOST_API AcGiWorldDraw : public AcGiCommonDraw {
 public:
  HOST_RX_DECLARE_MEMBERS(AcGiWorldDraw);
  ~AcGiWorldDraw() override;

  AcGiWorldGeometry& geometry() const override = 0;
};

class HOST_API AcGiViewportDraw : public AcGiCommonDraw {
 public:
  HOST_RX_DECLARE_MEMBERS(AcGiViewportDraw);
  ~AcGiViewportDraw() override;

  AcGiViewportGeometry& geometry() const override = 0;
  virtual AcGiViewport& viewport() const = 0;
  virtual Adesk::UInt32 sequenceNumber() const = 0;
  virtual Adesk::Boolean isValidId(Adesk::Int32 acgiId) const = 0;
  // The viewport entity drawn through; null in model space.
  virtual AcDbObjectId viewportObjectId() const = 0;
};
