#pragma once
// What the detailing module exports for the companion application. The module is built with
// hidden visibility; the unit tests link its objects directly, where the attribute is
// harmless.
#define TRV_DET_API __attribute__((visibility("default")))
