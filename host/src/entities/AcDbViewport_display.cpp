// How a paper-space viewport shows the model: its display axes and its model-to-paper transform.
#include "AcDbViewport.h"
#include "HostRecordingDraw.h"
#include "HostViewportDisplay.h"

void hostViewportDisplayAxes(const AcDbViewport& viewport, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                             AcGeVector3d& zAxis) {
  const AcGeVector3d direction = viewport.viewDirection();
  zAxis = direction.normal();
  // World Z crossed with the direction gives a horizontal X axis; a vertical direction gives zero
  // length and takes the fixed axes below. Direction (0,-1,0) gives X = (1,0,0) and then Y =
  // (0,0,1).
  xAxis = AcGeVector3d::kZAxis.crossProduct(direction);
  if (!xAxis.isZeroLength()) {
    xAxis = xAxis.normal();
    yAxis = zAxis.crossProduct(xAxis);
  } else if (zAxis.z < 0.0) {
    // X flips together with Z to keep the frame right-handed.
    xAxis = -AcGeVector3d::kXAxis;  // seen from below
    yAxis = AcGeVector3d::kYAxis;
    zAxis = -AcGeVector3d::kZAxis;
  } else {
    xAxis = AcGeVector3d::kXAxis;
    yAxis = AcGeVector3d::kYAxis;
    zAxis = AcGeVector3d::kZAxis;
  }
  // Turning the axes by minus the twist makes the model appear turned by plus the twist.
  xAxis.rotateBy(-viewport.twistAngle(), zAxis);
  yAxis.rotateBy(-viewport.twistAngle(), zAxis);
}

AcGeMatrix3d hostModelToPaperTransform(const AcDbViewport& viewport) {
  AcGeVector3d x, y, z;
  hostViewportDisplayAxes(viewport, x, y, z);
  // setCoordSystem maps display coordinates to world, so the inverse is needed.
  const AcGeMatrix3d worldToDisplay = AcGeMatrix3d().setCoordSystem(viewport.viewTarget(), x, y, z).inverse();
  const AcGePoint2d viewCenter = viewport.viewCenter();
  const AcGeVector3d fromViewCenter(-viewCenter.x, -viewCenter.y, 0.0);
  // Applied right to left: with scale 0.5 and view centre (10,0), display point (14,0) becomes
  // (4,0), then (2,0), then lands 2 units right of the viewport's centre.
  return AcGeMatrix3d::translation(viewport.centerPoint().asVector()) *
         AcGeMatrix3d::scaling(viewport.customScale()) * AcGeMatrix3d::translation(fromViewCenter) * worldToDisplay;
}

void hostSetViewportFrom(HostRecordingViewportDraw& draw, const AcDbViewport& viewport, double pixelsPerPaperUnit) {
  AcGeVector3d x, y, z;
  hostViewportDisplayAxes(viewport, x, y, z);
  HostViewSetup& view = draw.view;
  view.viewportObjectId = viewport.objectId();
  view.target = viewport.viewTarget();
  view.viewDirection = viewport.viewDirection();
  view.upVector = y;
  view.cameraDistance = viewport.viewDirection().length();
  view.lowerLeftDc = AcGePoint2d(0.0, 0.0);
  view.upperRightDc = AcGePoint2d(viewport.width() * pixelsPerPaperUnit, viewport.height() * pixelsPerPaperUnit);
  view.pixelsPerUnit = viewport.customScale() * pixelsPerPaperUnit;
}
