#pragma once
// The two per-drawing switches every grid axis of a drawing obeys while it is displayed: clip
// (symbols whose axis end lies outside the viewport move inside it) and adjust (labels keep
// their size on screen instead of on paper). Both are off until the companion application
// sets them; each acts on the working drawing's entry.
#include "trv_axis_api.h"

TRV_AXIS_API void trv_setAxisVpClip(bool on);
TRV_AXIS_API bool trv_getAxisVpClip();
TRV_AXIS_API void trv_setAxisVpAdjust(bool on);
TRV_AXIS_API bool trv_getAxisVpAdjust();
