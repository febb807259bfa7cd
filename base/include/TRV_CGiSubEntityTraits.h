/*
 * Setters overwrite a stored value and getters return it, without checks or conversion. A value
 * stays in force until it is set again, so an entity must set its traits before the primitive they
 * are meant for. The collector consults the selection marker when a primitive arrives.
 */
#pragma once
// The sub-entity traits of a capture context: a plain store of what the drawn entity sets.
#include "AcGiSubEntityTraits.h"
#include "trv_base_api.h"

class TRV_BASE_API TRV_CGiSubEntityTraits : public AcGiSubEntityTraits {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CGiSubEntityTraits);

  TRV_CGiSubEntityTraits() = default;
  // Copying is allowed, as the members are plain values and a copy stands on its own.
  TRV_CGiSubEntityTraits(const TRV_CGiSubEntityTraits&) = default;
  TRV_CGiSubEntityTraits& operator=(const TRV_CGiSubEntityTraits&) = default;
  ~TRV_CGiSubEntityTraits() override;

  // The colour index and the true colour are stored apart: setColor(1) leaves trueColor() as it
  // was.
  void setColor(Adesk::UInt16 color) override { m_Color = color; }
  void setTrueColor(const AcCmEntityColor& color) override { m_TrueColor = color; }
  void setLayer(AcDbObjectId layerId) override { m_LayerId = layerId; }
  void setLineType(AcDbObjectId linetypeId) override { m_LinetypeId = linetypeId; }
  void setSelectionMarker(Adesk::Int32 marker) override { m_SelectionMarker = marker; }
  void setFillType(AcGiFillType type) override { m_FillType = type; }
  void setLineWeight(AcDb::LineWeight weight) override { m_LineWeight = weight; }
  void setLineTypeScale(double scale = 1.0) override { m_LinetypeScale = scale; }
  void setThickness(double thickness) override { m_Thickness = thickness; }

  Adesk::UInt16 color() const override { return m_Color; }
  AcCmEntityColor trueColor() const override { return m_TrueColor; }
  AcDbObjectId layerId() const override { return m_LayerId; }
  AcDbObjectId lineTypeId() const override { return m_LinetypeId; }
  AcGiFillType fillType() const override { return m_FillType; }
  AcDb::LineWeight lineWeight() const override { return m_LineWeight; }
  double lineTypeScale() const override { return m_LinetypeScale; }
  double thickness() const override { return m_Thickness; }

  // The marker the entity set last; 0 before it sets any.
  Adesk::Int32 selectionMarker() const { return m_SelectionMarker; }

 private:
  // Primitives drawn before a marker is set count as marker 0, so a capture restricted to marker 3
  // skips them.
  Adesk::Int32 m_SelectionMarker = 0;
  Adesk::UInt16 m_Color = 0;
  // Both ids start out null, so a reader must expect a null layer or linetype until the entity
  // sets one.
  AcDbObjectId m_LayerId;
  AcDbObjectId m_LinetypeId;
  AcGiFillType m_FillType = kAcGiFillNever;
  // 1.0, not 0.0: entities created from a capture carry it (see trv_createmode.h).
  double m_Thickness = 1.0;
  AcCmEntityColor m_TrueColor;
  AcDb::LineWeight m_LineWeight = AcDb::kLnWtByLwDefault;
  double m_LinetypeScale = 1.0;
};
