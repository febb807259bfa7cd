#include "TRV_CViewObject.h"

TRV_CViewObject2ARX* TRV_CViewObject::ms_pProtExt = nullptr;

TRV_CViewObject::TRV_CViewObject(ViewType viewType) : m_ViewType(viewType) {}

TRV_CViewObject::~TRV_CViewObject() = default;
