// The axis interface forwards its life to the base interface; it has no data of its own.
#include "TRV_CAxisRightClick.h"

TRV_CAxisRightClick::TRV_CAxisRightClick() = default;
TRV_CAxisRightClick::TRV_CAxisRightClick(const TRV_CAxisRightClick& other) = default;
TRV_CAxisRightClick& TRV_CAxisRightClick::operator=(const TRV_CAxisRightClick& other) = default;
TRV_CAxisRightClick::~TRV_CAxisRightClick() = default;
