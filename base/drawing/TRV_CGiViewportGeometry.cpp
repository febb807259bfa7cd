/*
 * Collects a viewport draw's primitives through the shared collecting geometry; the world draw
 * stays null, so traits, regen type and marker come from the viewport draw.
 */
#include "TRV_CGiViewportGeometry.h"

#include "AcRxClass.h"
#include "TRV_CGiViewportDraw.h"

HOST_RX_DEFINE_MEMBERS(TRV_CGiViewportGeometry);
HOST_RX_DEFINE_RXINIT_NAME_ONLY(TRV_CGiViewportGeometry, AcGiViewportGeometry)

TRV_CGiViewportGeometry::TRV_CGiViewportGeometry(const TRV_CGiViewportDraw* owner, int collect)
    : TRV_CGiCollectingGeometry(nullptr, owner, collect) {}

TRV_CGiViewportGeometry::~TRV_CGiViewportGeometry() = default;

void TRV_CGiViewportGeometry::setExtents(AcGePoint3d* newExtents) const { m_Geometry.setExtents(newExtents); }
