#pragma once
// What the base library exports to the modules that link it.
#define TRV_BASE_API __attribute__((visibility("default")))
