/*
 * Collects a world draw's primitives through the shared collecting geometry; the viewport side
 * stays null, so traits, regen type and marker come from the world draw.
 */
#include "TRV_CGiWorldGeometry.h"

#include "AcRxClass.h"
#include "TRV_CGiWorldDraw.h"

HOST_RX_DEFINE_MEMBERS(TRV_CGiWorldGeometry);
HOST_RX_DEFINE_RXINIT_NAME_ONLY(TRV_CGiWorldGeometry, AcGiWorldGeometry)

TRV_CGiWorldGeometry::TRV_CGiWorldGeometry(const TRV_CGiWorldDraw* owner, int collect)
    : TRV_CGiCollectingGeometry(owner, nullptr, collect) {}

TRV_CGiWorldGeometry::~TRV_CGiWorldGeometry() = default;

void TRV_CGiWorldGeometry::setExtents(AcGePoint3d* newExtents) const { m_Geometry.setExtents(newExtents); }
