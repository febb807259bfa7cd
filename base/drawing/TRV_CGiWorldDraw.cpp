/*
 * Gives an entity's world draw its collecting geometry, traits and context. The geometry is owned
 * here and points back to this object to read the current traits and the marker to draw.
 */
#include "TRV_CGiWorldDraw.h"

#include "AcRxClass.h"
#include "TRV_CGiContext.h"
#include "TRV_CGiSubEntityTraits.h"

HOST_RX_DEFINE_MEMBERS(TRV_CGiWorldDraw);
HOST_RX_DEFINE_RXINIT_NAME_ONLY(TRV_CGiWorldDraw, AcGiWorldDraw)

TRV_CGiWorldDraw::TRV_CGiWorldDraw(int regenType, int collect, Adesk::Int32 markerToDraw)
    : m_pGeometry(new TRV_CGiWorldGeometry(this, collect)), m_CommonDraw(regenType, markerToDraw) {}

TRV_CGiWorldDraw::~TRV_CGiWorldDraw() { delete m_pGeometry; }

AcGiSubEntityTraits& TRV_CGiWorldDraw::subEntityTraits() const { return m_CommonDraw.subEntityTraits(); }

AcGiContext* TRV_CGiWorldDraw::context() { return m_CommonDraw.context(); }
