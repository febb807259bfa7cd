#pragma once
// The viewport a viewport capture draws through: fixed answers, apart from the viewport
// entity's perspective flag and id.
#include "AcGiViewport.h"
#include "trv_base_api.h"

class AcDbViewportTableRecord;

class TRV_BASE_API TRV_CGiViewport : public AcGiViewport {
 private:
  void* operator new[](std::size_t) noexcept { return nullptr; }
  void operator delete[](void*) {}

 public:
  // Registered as "TRV_CGiViewport"; its cast answers a host viewport and tests against
  // the host's viewport class.
  static AcRxClass* gpDesc;
  static AcRxClass* desc();
  static AcGiViewport* cast(const AcRxObject* inPtr) {
    return (inPtr == nullptr || !inPtr->isKindOf(AcGiViewport::desc()))
               ? nullptr
               : const_cast<AcGiViewport*>(static_cast<const AcGiViewport*>(inPtr));
  }
  AcRxClass* isA() const override;
  static void rxInit();
  static void rxInit(AppNameChangeFuncPtr);

  // A null id: no viewport entity. Otherwise the entity and the active viewport record of
  // the working database are opened for read; what the answers need is copied at once, so
  // that nothing is read after the caller's transaction closed the entity.
  explicit TRV_CGiViewport(const AcDbObjectId& viewportId);
  ~TRV_CGiViewport() override;
  TRV_CGiViewport(const TRV_CGiViewport&) = delete;
  TRV_CGiViewport& operator=(const TRV_CGiViewport&) = delete;

  void getModelToEyeTransform(AcGeMatrix3d& xform) const override;
  void getEyeToModelTransform(AcGeMatrix3d& xform) const override;
  void getWorldToEyeTransform(AcGeMatrix3d& xform) const override;
  void getEyeToWorldTransform(AcGeMatrix3d& xform) const override;
  Adesk::Boolean isPerspective() const override { return m_bPerspective ? Adesk::kTrue : Adesk::kFalse; }
  Adesk::Boolean doPerspective(AcGePoint3d&) const override { return Adesk::kFalse; }
  Adesk::Boolean doInversePerspective(AcGePoint3d&) const override { return Adesk::kFalse; }
  // 1000 divided by the working database's scale factor to metres, in x and y.
  void getNumPixelsInUnitSquare(const AcGePoint3d& givenWorldPoint, AcGePoint2d& pixelArea,
                                bool includePerspective = true) const override;
  void getCameraLocation(AcGePoint3d&) const override {}
  void getCameraTarget(AcGePoint3d&) const override {}
  void getCameraUpVector(AcGeVector3d&) const override {}
  Adesk::Int32 viewportId() const override;
  Adesk::Int16 acadWindowId() const override { return 0; }
  void getViewportDcCorners(AcGePoint2d&, AcGePoint2d&) const override {}
  Adesk::Boolean getFrontAndBackClipValues(Adesk::Boolean&, Adesk::Boolean&, double&, double&) const override {
    return Adesk::kFalse;
  }
  double linetypeScaleMultiplier() const override { return 1.0; }
  double linetypeGenerationCriteria() const override { return 1.0; }
  Adesk::Boolean layerVisible(const AcDbObjectId&) const override { return Adesk::kTrue; }
  AcGeVector3d viewDir() const override;

  // The viewport entity's id; null when none was opened.
  AcDbObjectId viewportObjectId() const { return m_ViewportId; }

 private:
  AcDbObjectId m_ViewportId;
  bool m_bPerspective = false;
  AcDbViewportTableRecord* m_pActiveRecord = nullptr;
};
