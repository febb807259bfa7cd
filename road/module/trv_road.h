#pragma once
// Names the road module's parts share.
#include "CString.h"

// The application name of the module and of each of its class registrations.
inline constexpr const char* kTrvRoadAppName = "TARPLANV_DBX";
// The companion application, named to the older-version warning of the readers.
inline constexpr const char* kTrvRoadCompanion = "TarplanV.ARX";

// Texts of the module's string table (German only). The linetype names go through the
// reporting loader; the others are taken directly.
enum TRV_RoadString : unsigned {
  kStrContinuous = 4,
  kStrDashed = 5,
  kStrDashDot = 6,
  kStrLeft = 7,
  kStrRight = 8,
  kStrAxis = 9,
  kStrGradient = 10,
};

// The module's text of the id; without it the three-line notice and the German fallback.
CString trvRoadString(TRV_RoadString id);
// The module's text of the id, or the German fallback, without a notice.
CString trvRoadStringQuiet(TRV_RoadString id);

// The layer of an explode in the working drawing, made when missing so that the exploded
// entities land on it.
void trvv_provideExplodeLayer(const char* name);
