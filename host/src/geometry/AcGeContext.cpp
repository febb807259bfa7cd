#include "AcGeContext.h"

// Constant-initialised, so module globals built while a module loads can rely on it.
constinit AcGeTol AcGeContext::gTol{};
