/*
 * Owns one traits object and one context for the draw object that holds it, creating both at
 * construction and deleting both at destruction.
 */
#include "TRV_CGiCommonDraw.h"

#include "TRV_CGiContext.h"
#include "TRV_CGiSubEntityTraits.h"

TRV_CGiCommonDraw::TRV_CGiCommonDraw(int regenType, Adesk::Int32 markerToDraw)
    : m_pTraits(new TRV_CGiSubEntityTraits()),
      m_pContext(new TRV_CGiContext()),
      m_RegenType(regenType),
      m_MarkerToDraw(markerToDraw) {}

TRV_CGiCommonDraw::~TRV_CGiCommonDraw() {
  delete m_pTraits;
  delete m_pContext;
}
