/*
 * Draws at the working drawing's scale factor for as long as an instance lives. The first instance
 * pushes a scaling transform onto its draw context and the last one to go pops it. The state is
 * kept per document, so nested instances share one push and do not scale twice. The static getters
 * and getTransformByMatrix read the same stored factor and matrices.
 */
#include "TRV_CDrawScaler.h"

#include <cmath>

#include "AcGiCommonDraw.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_setupaccess.h"

TRV_CDocData<double> TRV_CDrawScaler::ms_ScaleFactor TRV_INIT_ORDER(kTrvInitDrawScaler + 0)(1.0);
TRV_CDocData<AcGeMatrix3d> TRV_CDrawScaler::ms_ScaleMatrix TRV_INIT_ORDER(kTrvInitDrawScaler + 1);
TRV_CDocData<AcGeMatrix3d> TRV_CDrawScaler::ms_ScaleMatrixInverse TRV_INIT_ORDER(kTrvInitDrawScaler + 2);
TRV_CDocData<AcGiWorldDraw*> TRV_CDrawScaler::ms_pWorldDraw TRV_INIT_ORDER(kTrvInitDrawScaler + 3)(nullptr);
TRV_CDocData<AcGiViewportDraw*> TRV_CDrawScaler::ms_pViewportDraw TRV_INIT_ORDER(kTrvInitDrawScaler + 4)(
    nullptr);
TRV_CDocData<int> TRV_CDrawScaler::ms_InstanceCounter TRV_INIT_ORDER(kTrvInitDrawScaler + 5)(0);

namespace {

// A factor read from a file may be 0 or not finite; scaling by it would collapse the
// drawing and leave no inverse, so it draws unscaled. A negative factor stays.
double usableFactor(double factor) {
  return std::isfinite(factor) && std::fabs(factor) > GL_EPS ? factor : 1.0;
}

}  // namespace

TRV_CDrawScaler::TRV_CDrawScaler(AcGiCommonDraw* draw) {
  // The working drawing's setup decides, not the database the context draws for. Read
  // before counting: should the read throw, no destructor runs to undo the count.
  const double factor = usableFactor(trv_getScaleFacFromSetup(nullptr));
  const int counter = ++ms_InstanceCounter.get();
  AcGiWorldDraw* worldDraw = AcGiWorldDraw::cast(draw);
  AcGiViewportDraw* viewportDraw = AcGiViewportDraw::cast(draw);

  // The matrices are rebuilt only when the factor changes, and always with it, so that the three
  // stored values agree.
  if (!gl_equal(factor, ms_ScaleFactor.get())) {
    ms_ScaleFactor.get() = factor;
    AcGeMatrix3d& scale = ms_ScaleMatrix.get();
    scale.setToScaling(factor);
    ms_ScaleMatrixInverse.get() = scale.inverse();
  }

  if (counter != 1) return;
  // A viewport context is used if there is one and none is recorded yet; otherwise the world
  // context is tried. The recorded pointer tells the destructor where to pop.
  if (viewportDraw == nullptr || ms_pViewportDraw.get() != nullptr) {
    if (worldDraw != nullptr && ms_pWorldDraw.get() == nullptr) {
      worldDraw->geometry().pushModelTransform(ms_ScaleMatrix.get());
      ms_pWorldDraw.get() = worldDraw;
    }
  } else {
    viewportDraw->geometry().pushModelTransform(ms_ScaleMatrix.get());
    ms_pViewportDraw.get() = viewportDraw;
  }
}

TRV_CDrawScaler::~TRV_CDrawScaler() {
  if (--ms_InstanceCounter.get() != 0) return;
  AcGiViewportDraw*& viewportDraw = ms_pViewportDraw.get();
  AcGiWorldDraw*& worldDraw = ms_pWorldDraw.get();
  if (viewportDraw != nullptr && AcGiViewportDraw::cast(viewportDraw) != nullptr) {
    viewportDraw->geometry().popModelTransform();
    // Cleared so that the next first instance can push again.
    viewportDraw = nullptr;
  } else if (worldDraw != nullptr && AcGiWorldDraw::cast(worldDraw) != nullptr) {
    worldDraw->geometry().popModelTransform();
    worldDraw = nullptr;
  }
}

double TRV_CDrawScaler::getScaleFactor() { return ms_ScaleFactor.get(); }

const AcGeMatrix3d& TRV_CDrawScaler::getScaleMatrix() { return ms_ScaleMatrix.get(); }

const AcGeMatrix3d& TRV_CDrawScaler::getScaleMatrixInverse() { return ms_ScaleMatrixInverse.get(); }

AcGeMatrix3d TRV_CDrawScaler::getTransformByMatrix(const AcGeMatrix3d& m) const {
  if (gl_equal(ms_ScaleFactor.get(), 1.0)) return m;
  const AcGeMatrix3d& scale = ms_ScaleMatrix.get();
  AcGeMatrix3d inverse = scale;
  inverse.invert();
  // Read from the right: scale up, apply m, scale back. With factor 2, a shift by 10 becomes a
  // shift by 5, which the pushed scaling draws as 10; a rotation about the origin is unchanged.
  return inverse * m * scale;
}
