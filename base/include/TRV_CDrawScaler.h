#pragma once
// The scope object under which an entity draws: its geometry, given in metres, is drawn
// scaled about the world origin by the drawing units per metre of the working drawing's
// setup object. Nested scopes on one drawing push the scaling only once.
#include "AcGeMatrix3d.h"
#include "TRV_CDocData.h"
#include "trv_base_api.h"

class AcGiCommonDraw;
class AcGiViewportDraw;
class AcGiWorldDraw;

class TRV_BASE_API TRV_CDrawScaler {
 public:
  // Construct right after entering worldDraw or viewportDraw, before anything is drawn.
  // The outermost scope pushes the scale matrix (identity included) on the draw's
  // geometry, preferring a viewport draw; a context of neither kind gets nothing.
  explicit TRV_CDrawScaler(AcGiCommonDraw* draw);
  // The outermost scope pops what it pushed.
  ~TRV_CDrawScaler();
  TRV_CDrawScaler(const TRV_CDrawScaler&) = delete;
  TRV_CDrawScaler& operator=(const TRV_CDrawScaler&) = delete;

  // The working drawing's factor as the last scope took it (1.0 before the first draw).
  static double getScaleFactor();
  static const AcGeMatrix3d& getScaleMatrix();
  static const AcGeMatrix3d& getScaleMatrixInverse();
  // m expressed in the unscaled coordinates of the drawing code: S^-1 * m * S, or m itself
  // while the factor is 1.
  AcGeMatrix3d getTransformByMatrix(const AcGeMatrix3d& m) const;

  // Per drawing: the factor and its matrices, the context the outermost scope pushed on
  // (at most one of the two) and the number of live scopes.
  static TRV_CDocData<double> ms_ScaleFactor;
  static TRV_CDocData<AcGeMatrix3d> ms_ScaleMatrix;
  static TRV_CDocData<AcGeMatrix3d> ms_ScaleMatrixInverse;
  static TRV_CDocData<AcGiWorldDraw*> ms_pWorldDraw;
  static TRV_CDocData<AcGiViewportDraw*> ms_pViewportDraw;
  static TRV_CDocData<int> ms_InstanceCounter;
};
