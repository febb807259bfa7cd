#pragma once
#include <string>

#include "AcDbEntity.h"

// A multi-line text: formatted contents placed at its location by its attachment point, in
// the plane of its normal, its lines running along its direction. Sizes come from the
// host's font model (HostTextMetrics.h), with the width factor of its text style.
class HOST_API AcDbMText : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbMText);

  enum AttachmentPoint {
    kTopLeft = 1,
    kTopCenter = 2,
    kTopRight = 3,
    kMiddleLeft = 4,
    kMiddleCenter = 5,
    kMiddleRight = 6,
    kBottomLeft = 7,
    kBottomCenter = 8,
    kBottomRight = 9,
  };
  // Every direction is laid out left to right; the value is kept.
  enum FlowDirection {
    kLtoR = 1,
    kRtoL = 2,
    kTtoB = 3,
    kBtoT = 4,
    kByStyle = 5,
  };

  AcDbMText();
  ~AcDbMText() override;


  // Records (layouts in HostDxfCommon.h).
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;

  // The paragraph break code of the contents, "\P".
  static const char* paragraphBreak();

  // A copy the caller frees with acad_free.
  char* contents() const;
  const char* contentsConst() const { return m_contents.c_str(); }
  // A null text is refused.
  Acad::ErrorStatus setContents(const char* contents);
  AcGePoint3d location() const { return m_location; }
  Acad::ErrorStatus setLocation(const AcGePoint3d& location);
  AcGeVector3d normal() const { return m_normal; }
  // The direction is brought into the new plane (the plane's X axis when it stands on it).
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  // The unit direction of the lines, in the text's plane.
  AcGeVector3d direction() const { return m_direction; }
  // Projected into the text's plane; a direction along the normal is refused.
  Acad::ErrorStatus setDirection(const AcGeVector3d& direction);
  AttachmentPoint attachment() const { return m_attachment; }
  // Values outside 1 to 9 are refused.
  Acad::ErrorStatus setAttachment(AttachmentPoint attachment);
  FlowDirection flowDirection() const { return m_flowDirection; }
  Acad::ErrorStatus setFlowDirection(FlowDirection direction);
  double textHeight() const { return m_textHeight; }
  // A height that is not positive is refused.
  Acad::ErrorStatus setTextHeight(double height);
  // The wrap width; 0 lays every paragraph out on one line. A negative width is refused.
  double width() const { return m_width; }
  Acad::ErrorStatus setWidth(double width);
  AcDbObjectId textStyle() const { return m_style; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId style);

  // The size of the laid-out contents.
  double actualWidth() const;
  double actualHeight() const;

  Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  // The box of the laid-out contents placed by the attachment point.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Location, normal, direction, text height and width follow the matrix.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  void list() const override;

 private:
  double styleWidthFactor() const;

  std::string m_contents;
  AcGePoint3d m_location;
  AcGeVector3d m_normal{0.0, 0.0, 1.0};
  AcGeVector3d m_direction{1.0, 0.0, 0.0};
  AttachmentPoint m_attachment = kTopLeft;
  FlowDirection m_flowDirection = kLtoR;
  double m_textHeight = 0.2;
  double m_width = 0.0;
  AcDbObjectId m_style;
};
