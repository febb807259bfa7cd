/*
 * An abstract set of drawing properties that a drawable reaches through subEntityTraits() of its
 * draw context, sets before it issues primitives, and can mostly read back to restore after a
 * temporary change.
 */
#pragma once
#include "AcDb.h"
#include "AcDbObjectId.h"
#include "AcGi.h"
#include "AcRxObject.h"

// The properties later primitives of the same draw call are drawn with.
class HOST_API AcGiSubEntityTraits : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcGiSubEntityTraits);
  ~AcGiSubEntityTraits() override;

  virtual void setColor(Adesk::UInt16 color) = 0;
  virtual void setTrueColor(const AcCmEntityColor& color) = 0;
  virtual void setLayer(AcDbObjectId layerId) = 0;
  virtual void setLineType(AcDbObjectId linetypeId) = 0;
  // The one property here without a getter: a caller that changes it for a while has to keep the
  // earlier marker itself.
  virtual void setSelectionMarker(Adesk::Int32 marker) = 0;
  virtual void setFillType(AcGiFillType type) = 0;
  virtual void setLineWeight(AcDb::LineWeight weight) = 0;
  // Without an argument this sets the scale to 1.0; it does not keep the current one.
  virtual void setLineTypeScale(double scale = 1.0) = 0;
  virtual void setThickness(double thickness) = 0;

  virtual Adesk::UInt16 color() const = 0;
  virtual AcCmEntityColor trueColor() const = 0;
  virtual AcDbObjectId layerId() const = 0;
  virtual AcDbObjectId lineTypeId() const = 0;
  virtual AcGiFillType fillType() const = 0;
  virtual AcDb::LineWeight lineWeight() const = 0;
  virtual double lineTypeScale() const = 0;
  virtual double thickness() const = 0;
};
