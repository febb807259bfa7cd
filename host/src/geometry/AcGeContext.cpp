#include "AcGeContext.h"

#include <cmath>

#include "AcGeVector3d.h"

// Constant-initialised, so module globals built while a module loads can rely on it.
constinit AcGeTol AcGeContext::gTol{};

void AcGeContext::gOrthoVector(const AcGeVector3d& normal, AcGeVector3d& x) {
  const double len = normal.length();
  if (!(len > 0.0)) {
    x = AcGeVector3d::kIdentity;
    return;
  }
  const AcGeVector3d n = normal / len;
  constexpr double kLimit = 1.0 / 64.0;
  const AcGeVector3d w =
      std::fabs(n.x) < kLimit && std::fabs(n.y) < kLimit ? AcGeVector3d::kYAxis : AcGeVector3d::kZAxis;
  const AcGeVector3d cross = w.crossProduct(n);
  x = cross / cross.length();
}
