#pragma once
// What the road module exports for the companion application. The module is built with hidden
// visibility; the unit tests link its objects directly, where the attribute is harmless.
#define TRV_ROAD_API __attribute__((visibility("default")))
