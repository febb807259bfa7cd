#pragma once
// A viewport draw context of the system's own, for entities that draw per viewport: what
// the entity draws is collected (or turned into host entities), and its viewport questions
// are answered from the given viewport entity.
#include <memory>

#include "AcDbHostApplicationServices.h"
#include "AcDbLayoutManager.h"
#include "AcGiCommonDraw.h"
#include "TRV_CGiCommonDraw.h"
#include "TRV_CGiViewport.h"
#include "TRV_CGiViewportDraw2ARX.h"
#include "TRV_CGiViewportGeometry.h"
#include "trv_base_api.h"

class TRV_BASE_API TRV_CGiViewportDraw : public AcGiViewportDraw {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CGiViewportDraw);

  // By default the current viewport of the working database. In model space (TILEMODE 1 in
  // the working database) the viewport id is not used.
  explicit TRV_CGiViewportDraw(
      AcDbObjectId viewportId = acdbGetCurVportId(acdbHostApplicationServices()->workingDatabase()),
      AcGiRegenType regenType = kAcGiStandardDisplay, int collect = 1, Adesk::Int32 markerToDraw = kTrvAllMarkers);
  ~TRV_CGiViewportDraw() override;
  TRV_CGiViewportDraw(const TRV_CGiViewportDraw&) = delete;
  TRV_CGiViewportDraw& operator=(const TRV_CGiViewportDraw&) = delete;

  AcGiRegenType regenType() const override { return m_CommonDraw.regenType(); }
  Adesk::Boolean regenAbort() const override { return m_CommonDraw.regenAbort(); }
  AcGiSubEntityTraits& subEntityTraits() const override;
  AcGiGeometry* rawGeometry() const override { return m_pGeometry.get(); }
  Adesk::Boolean isDragging() const override { return m_CommonDraw.isDragging(); }
  double deviation(const AcGiDeviationType type, const AcGePoint3d& point) const override {
    return m_CommonDraw.deviation(type, point);
  }
  Adesk::UInt32 numberOfIsolines() const override { return m_CommonDraw.numberOfIsolines(); }
  AcGiContext* context() override;
  AcGiViewport& viewport() const override { return *m_pViewport; }
  AcGiViewportGeometry& geometry() const override { return *m_pGeometry; }
  Adesk::UInt32 sequenceNumber() const override { return 0; }
  Adesk::Boolean isValidId(Adesk::Int32) const override { return Adesk::kTrue; }
  AcDbObjectId viewportObjectId() const override { return m_pViewport->viewportObjectId(); }

  Adesk::Int32 markerToDraw() const { return m_CommonDraw.markerToDraw(); }
  TRV_CGiViewportGeometry& myGeometry() const { return *m_pGeometry; }
  const TRV_CGiCommonDraw& commonDraw() const { return m_CommonDraw; }

  // The viewport the geometry queries draw through: the companion's answer when it
  // installed its interface (the database is then not used), else the host's current
  // viewport of db.
  static AcDbObjectId getCurrentViewportId(AcDbDatabase* db);
  static TRV_CGiViewportDraw2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CGiViewportDraw2ARX* protExt) { ms_pProtExt = protExt; }

 private:
  static TRV_CGiViewportDraw2ARX* ms_pProtExt;

  // Owned from the first initialiser on: freed when the viewport's constructor throws.
  std::unique_ptr<TRV_CGiViewportGeometry> m_pGeometry;
  TRV_CGiViewport* m_pViewport;
  TRV_CGiCommonDraw m_CommonDraw;
};
