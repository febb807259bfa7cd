#pragma once
#include "AcGeMatrix3d.h"
#include "AcGeVector3d.h"
#include "HostApi.h"

class AcDbViewport;
class HostRecordingViewportDraw;

// How a paper-space viewport shows the model.
// A viewport's display system: origin at the view target, z along the view direction, x = Z x
// direction (the world X axis for a plan view, -X seen from below), then turned by minus the
// twist angle about z, so the model turns counter-clockwise on the sheet by the twist.
// viewCenter() is a point of that system's x-y plane. Views are parallel projections:
// perspective is not applied.
HOST_API void hostViewportDisplayAxes(const AcDbViewport& viewport, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                      AcGeVector3d& zAxis);
// Model (world) coordinates to paper coordinates of the viewport's layout:
// paper = centre + scale x (display point - view centre), scale = height / view height; the
// display depth is kept (scaled) as paper z.
HOST_API AcGeMatrix3d hostModelToPaperTransform(const AcDbViewport& viewport);
// Sets the view of a recording viewport draw from a paper-space viewport: viewport object id,
// target, view direction, twisted up vector, camera distance (the direction's length), device
// corners (0,0)-(width, height) x pixelsPerPaperUnit and pixels per model unit (scale x
// pixelsPerPaperUnit), so that AcGiViewport answers that viewport's view.
HOST_API void hostSetViewportFrom(HostRecordingViewportDraw& draw, const AcDbViewport& viewport,
                                  double pixelsPerPaperUnit = 1.0);
