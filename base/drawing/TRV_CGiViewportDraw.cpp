/*
 * Bundles what an entity's viewport draw works with: a collecting geometry, a viewport
 * description, and the traits and context held by the common draw part. The geometry points back
 * to this object and reads traits, regen type and marker through it, so it is of no use without
 * its owner.
 */
#include "TRV_CGiViewportDraw.h"

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayoutManager.h"
#include "AcRxClass.h"
#include "TRV_CGiContext.h"
#include "TRV_CGiSubEntityTraits.h"

HOST_RX_DEFINE_MEMBERS(TRV_CGiViewportDraw);
HOST_RX_DEFINE_RXINIT_NAME_ONLY(TRV_CGiViewportDraw, AcGiViewportDraw)

TRV_CGiViewportDraw2ARX::~TRV_CGiViewportDraw2ARX() = default;

TRV_CGiViewportDraw2ARX* TRV_CGiViewportDraw::ms_pProtExt = nullptr;

namespace {
AcDbDatabase* workingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }
}  // namespace

// The geometry receives this before construction is finished, so its constructor may store the
// pointer but must not call through it.
TRV_CGiViewportDraw::TRV_CGiViewportDraw(AcDbObjectId viewportId, AcGiRegenType regenType, int collect,
                                         Adesk::Int32 markerToDraw)
    : m_pGeometry(std::make_unique<TRV_CGiViewportGeometry>(this, collect)),
      m_pViewport(nullptr),
      m_CommonDraw(regenType, markerToDraw) {
  // In model space the entity draws for the model view, not for a viewport entity.
  const AcDbDatabase* db = workingDatabase();
  if (!viewportId.isNull() && db != nullptr && db->tilemode()) viewportId = AcDbObjectId::kNull;
  m_pViewport = new TRV_CGiViewport(viewportId);
}

TRV_CGiViewportDraw::~TRV_CGiViewportDraw() {
  m_pGeometry.reset();  // the geometry goes before the viewport; the member alone would outlive it
  delete m_pViewport;
}

AcGiSubEntityTraits& TRV_CGiViewportDraw::subEntityTraits() const { return m_CommonDraw.subEntityTraits(); }

AcGiContext* TRV_CGiViewportDraw::context() { return m_CommonDraw.context(); }

AcDbObjectId TRV_CGiViewportDraw::getCurrentViewportId(AcDbDatabase* db) {
  // An installed extension decides alone, and db is then not looked at; the host is asked only
  // without one.
  if (ms_pProtExt != nullptr) return ms_pProtExt->getCurViewportId();
  return acdbGetCurVportId(db);
}
