#pragma once
// Visibility of the host library's interface. Modules build with hidden visibility, so
// every host class whose type information or virtual table crosses a module boundary
// carries HOST_API.
#define HOST_API __attribute__((visibility("default")))
