#pragma once
// The hook correction of a bar-mark view's shape polyline: before a view is drawn as a real
// bar, hooks stored in their dimensioned form are rebuilt as bent hooks (standard hooks turned
// by the hook angle and given their real length, 180 degree hooks as a U, the hooks of forms
// 0, 2 and 6 rebuilt) and forms 8 and 34 widened by one bar diameter; and the helpers that
// strip hooks. The polyline is changed in place; nothing is stored. An unset straight length
// of the hook values is read off the hook segment of the view's polyline.
#include "AcArray.h"
#include "AcDbPolyline.h"
#include "AcGeVector3d.h"
#include "TRV_CHookValues.h"
#include "TRV_CNBEnums.h"
#include "trv_baroutline.h"
#include "trv_rein_api.h"

// The whole correction; null hook values take the bar mark's (input.hooks).
TRV_REIN_API void correct4Hooks(const TRV_BarOutlineInput& input, AcDbPolyline& polyline,
                                const TRV_CHookValues* hookValues);
// One standard or parallel hook at end 0 (start) or 1: turned by the hook angle, shifted by
// A along the turned direction, cut to the straight length B (both times nm).
TRV_REIN_API void correct4Hook(const TRV_BarOutlineInput& input, AcDbPolyline& polyline, int end,
                               const TRV_CHookValues& hooks, double A, double B);
// The sideways shift of a hook by one bar diameter where it would lie on the bar.
TRV_REIN_API void correctOffset(const TRV_BarOutlineInput& input, const TRV_CHookValues& hooks, int end,
                                AcGeVector3d& direction, AcDbPolyline& polyline, const AcArray<int>& hookVertices);
// Drops the end vertex of each 180 degree hook when the polyline has more vertices than the
// view's (viewVertexCount).
TRV_REIN_API void remove180Hooks(const TRV_CHookValues& hooks, unsigned viewVertexCount, AcDbPolyline& polyline);

// Rebuilds the 180 degree hooks and the hooks of forms 0, 2 and 6 (an empty target is filled
// from the source first); diameters in millimetres. `enabled` 0 only copies.
TRV_REIN_API void getPolyHooksCorrect(AcDbPolyline& target, const AcDbPolyline& source,
                                      TRV_CNBEnums::ShapeForm shape, double Rh, const TRV_CHookValues& hooks,
                                      double realDiameter, double diameter, const AcGeVector3d& normal, double nm,
                                      double scale, int mirror, int enabled);

// What stripping hooks needs of a source that is a bar-mark view.
struct TRV_HookStripView {
  bool is3DBar = false;        // isA3DBar()
  int exInFwReestablish = 1;   // getExInFwReestablish()
  unsigned vertexCount = 0;    // the view's getNumVerts()
};
// Copies the source without its hook segments into the target and answers the index of the
// last vertex left; `barMarkVertexCount` the bar mark's getNumVerts(). `view` null when the
// source is no bar-mark view.
TRV_REIN_API int getPolyWithoutHooks(const TRV_CHookValues& hooks, int barMarkVertexCount, const AcDbPolyline& source,
                                     AcDbPolyline& target, const TRV_HookStripView* view);
// Whether the polyline is a saucepan from vertex firstVertex: hooks + 6 vertices, lines only,
// corners 90, 270, 270, 90 degrees (or mirrored).
TRV_REIN_API int isItASaucePan(const AcDbPolyline& polyline, int firstVertex, const TRV_CHookValues& hooks);
