#pragma once
// What the reinforcement module exports for the companion applications. The module is built
// with hidden visibility; the unit tests link its objects directly, where the attribute is
// harmless.
#define TRV_REIN_API __attribute__((visibility("default")))
