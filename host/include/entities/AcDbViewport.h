#pragma once
#include "AcDbEntity.h"
#include "AcGePoint2d.h"

// A paper-space viewport: a rectangle on the sheet (centre, width, height) showing model
// space as seen along the view direction onto the view target, centred on the view centre,
// viewHeight model units high and turned by the twist angle.
class HOST_API AcDbViewport : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbViewport);
  AcDbViewport();
  ~AcDbViewport() override;


  // Records (layouts in HostDxfCommon.h).
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;

  AcGePoint3d centerPoint() const { return m_center; }
  Acad::ErrorStatus setCenterPoint(const AcGePoint3d& center);
  double height() const { return m_height; }
  double width() const { return m_width; }
  // Negative sizes are refused.
  Acad::ErrorStatus setHeight(double height);
  Acad::ErrorStatus setWidth(double width);
  // The number given by the layout (1 for the layout's own paper-space viewport); -1 until
  // the viewport's layout numbers it.
  int number() const { return m_number; }
  // A viewport that is off shows no model space (its frame still draws). New viewports are on.
  bool isOn() const { return m_on; }
  Acad::ErrorStatus setOn();
  Acad::ErrorStatus setOff();

  // Paper units per model unit: height / viewHeight.
  double customScale() const;
  // Sets the view height to height / scale; a scale that is not positive is refused.
  Acad::ErrorStatus setCustomScale(double scale);
  bool isPerspectiveOn() const { return m_perspective; }
  Acad::ErrorStatus setPerspectiveOn();
  Acad::ErrorStatus setPerspectiveOff();
  AcGeVector3d viewDirection() const { return m_viewDirection; }
  // A zero vector is refused.
  Acad::ErrorStatus setViewDirection(const AcGeVector3d& direction);
  AcGePoint2d viewCenter() const { return m_viewCenter; }
  Acad::ErrorStatus setViewCenter(const AcGePoint2d& center);
  AcGePoint3d viewTarget() const { return m_viewTarget; }
  Acad::ErrorStatus setViewTarget(const AcGePoint3d& target);
  double twistAngle() const { return m_twistAngle; }
  Acad::ErrorStatus setTwistAngle(double angle);
  double viewHeight() const { return m_viewHeight; }
  // A view height that is not positive is refused.
  Acad::ErrorStatus setViewHeight(double height);
  double lensLength() const { return m_lensLength; }
  Acad::ErrorStatus setLensLength(double length);

  bool isNonRectClipOn() const { return m_nonRectClip; }
  Acad::ErrorStatus setNonRectClipOn();
  Acad::ErrorStatus setNonRectClipOff();
  AcDbObjectId nonRectClipEntityId() const { return m_clipEntity; }
  Acad::ErrorStatus setNonRectClipEntityId(AcDbObjectId id);

  // The viewport's user coordinate system (the world system until one is set).
  Acad::ErrorStatus getUcs(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis) const;
  // Axes made unit length; parallel axes are refused.
  Acad::ErrorStatus setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis);

  // The box of the paper outline.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Moves the centre and scales width and height by the matrix's scale; the view stays.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Intersections with the paper outline.
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& projPlane,
                                  AcGePoint3dArray& points, int thisGsMarker = 0,
                                  int otherGsMarker = 0) const override;
  void list() const override;

  // ---- host bookkeeping ----
  // Layouts number their viewports.
  void hostSetNumber(int number) { m_number = number; }
  // The status a DXF file gave (68): 0 off, -1 on but not shown, else the place in the stacking
  // order, 1 the active viewport. The native record keeps on or off only, so it is 1 or 0 for a
  // viewport read from a .cdw or made here; the DXF writer writes the order its number gives.
  int hostStatus() const { return m_status; }

 private:
  AcGePoint3d m_center;
  double m_height = 0.0;
  double m_width = 0.0;
  int m_number = -1;
  bool m_on = true;
  int m_status = 1;
  bool m_perspective = false;
  AcGeVector3d m_viewDirection{0.0, 0.0, 1.0};
  AcGePoint2d m_viewCenter;
  AcGePoint3d m_viewTarget;
  double m_twistAngle = 0.0;
  double m_viewHeight = 1.0;
  double m_lensLength = 50.0;
  bool m_nonRectClip = false;
  AcDbObjectId m_clipEntity;
  AcGePoint3d m_ucsOrigin;
  AcGeVector3d m_ucsXAxis{1.0, 0.0, 0.0};
  AcGeVector3d m_ucsYAxis{0.0, 1.0, 0.0};
};
