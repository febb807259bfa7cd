#pragma once
#include "AcDbObjectId.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcRxObject.h"

// The view a viewport draw draws into.
class HOST_API AcGiViewport : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcGiViewport);
  ~AcGiViewport() override;

  virtual void getModelToEyeTransform(AcGeMatrix3d& xform) const = 0;
  virtual void getEyeToModelTransform(AcGeMatrix3d& xform) const = 0;
  virtual void getWorldToEyeTransform(AcGeMatrix3d& xform) const = 0;
  virtual void getEyeToWorldTransform(AcGeMatrix3d& xform) const = 0;

  virtual Adesk::Boolean isPerspective() const = 0;
  virtual Adesk::Boolean doPerspective(AcGePoint3d& point) const = 0;
  virtual Adesk::Boolean doInversePerspective(AcGePoint3d& point) const = 0;

  // Pixels per drawing unit in x and y at the given point.
  virtual void getNumPixelsInUnitSquare(const AcGePoint3d& givenWorldPoint, AcGePoint2d& pixelArea,
                                        bool includePerspective = true) const = 0;

  virtual void getCameraLocation(AcGePoint3d& location) const = 0;
  virtual void getCameraTarget(AcGePoint3d& target) const = 0;
  virtual void getCameraUpVector(AcGeVector3d& upVector) const = 0;

  // The number of the viewport entity's id (AcDbObjectId::asOldId), 0 when there is none;
  // 32 bits, as on the original platform.
  virtual Adesk::Int32 viewportId() const = 0;
  virtual Adesk::Int16 acadWindowId() const = 0;
  virtual void getViewportDcCorners(AcGePoint2d& lowerLeft, AcGePoint2d& upperRight) const = 0;
  virtual Adesk::Boolean getFrontAndBackClipValues(Adesk::Boolean& clipFront, Adesk::Boolean& clipBack,
                                                   double& front, double& back) const = 0;
  virtual double linetypeScaleMultiplier() const = 0;
  virtual double linetypeGenerationCriteria() const = 0;
  virtual Adesk::Boolean layerVisible(const AcDbObjectId& layerId) const = 0;
  virtual AcGeVector3d viewDir() const = 0;
};
