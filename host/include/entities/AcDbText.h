#pragma once
#include <string>

#include "AcDbEntity.h"

namespace AcDb {
enum TextHorzMode : int {
  kTextLeft = 0,
  kTextCenter = 1,
  kTextRight = 2,
  kTextAlign = 3,
  kTextMid = 4,
  kTextFit = 5,
};
enum TextVertMode : int {
  kTextBase = 0,
  kTextBottom = 1,
  kTextVertMid = 2,
  kTextTop = 3,
};
}  // namespace AcDb

// A one-line text. Left-aligned on its baseline, it sits at its position; any other
// alignment places it by its alignment point (aligned and fitted texts run from the position
// to the alignment point). Its plane is the object coordinate system of its normal; the
// rotation turns it from that system's X axis. Sizes come from the host's font model
// (HostTextMetrics.h).
class HOST_API AcDbText : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbText);
  AcDbText();
  AcDbText(const AcGePoint3d& position, const char* text, AcDbObjectId style = AcDbObjectId::kNull,
           double height = 0.0, double rotation = 0.0);
  ~AcDbText() override;


  // Records (layouts in HostDxfCommon.h).
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;

  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  AcGePoint3d alignmentPoint() const { return m_alignmentPoint; }
  Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& point);
  // Left on the baseline: the alignment point is not used.
  bool isDefaultAlignment() const { return m_horizontalMode == AcDb::kTextLeft && m_verticalMode == AcDb::kTextBase; }
  // A copy the caller frees with acad_free.
  char* textString() const;
  const char* textStringConst() const { return m_text.c_str(); }
  // A null text is refused.
  Acad::ErrorStatus setTextString(const char* text);
  AcDbObjectId textStyle() const { return m_style; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId style);
  double height() const { return m_height; }
  // A negative height is refused.
  Acad::ErrorStatus setHeight(double height);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double rotation);
  double widthFactor() const { return m_widthFactor; }
  // A width factor that is not positive is refused.
  Acad::ErrorStatus setWidthFactor(double factor);
  double oblique() const { return m_oblique; }
  Acad::ErrorStatus setOblique(double angle);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  AcDb::TextHorzMode horizontalMode() const { return m_horizontalMode; }
  Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode mode);
  AcDb::TextVertMode verticalMode() const { return m_verticalMode; }
  Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode mode);
  // Backward (mirrored in x: it reads from right to left) and upside down (mirrored in y).
  bool isMirroredInX() const { return (m_generation & kBackward) != 0; }
  Acad::ErrorStatus mirrorInX(bool mirror);
  bool isMirroredInY() const { return (m_generation & kUpsideDown) != 0; }
  Acad::ErrorStatus mirrorInY(bool mirror);

  Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  void getEcs(AcGeMatrix3d& ecs) const override;
  // The box of the text's frame: advance width by height, sheared by the oblique angle,
  // turned and placed by the alignment.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Positions, normal, rotation, height (by the scale in the text's plane) follow the matrix.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  void list() const override;

 protected:
  // The first AcDbText part of the DXF record, which attribute definitions share; the
  // second part (73 vertical mode) is the text's own.
  Acad::ErrorStatus dxfOutTextPart(AcDbDxfFiler* filer) const;
  Acad::ErrorStatus dxfInTextPart(AcDbDxfFiler* filer);
  // The vertical mode as a reader sets it (no undo recording, no redraw).
  void hostSetVerticalMode(AcDb::TextVertMode mode) { m_verticalMode = mode; }

 private:
  // The corners of the text's frame in world coordinates, counter-clockwise from the lower left.
  void frameCorners(AcGePoint3d corners[4]) const;

  AcGePoint3d m_position;
  AcGePoint3d m_alignmentPoint;
  std::string m_text;
  AcDbObjectId m_style;
  double m_height = 0.0;
  double m_rotation = 0.0;
  double m_widthFactor = 1.0;
  double m_oblique = 0.0;
  AcGeVector3d m_normal{0.0, 0.0, 1.0};
  double m_thickness = 0.0;
  AcDb::TextHorzMode m_horizontalMode = AcDb::kTextLeft;
  AcDb::TextVertMode m_verticalMode = AcDb::kTextBase;
  // The generation flags of the drawing format (DXF group 71).
  static constexpr Adesk::Int16 kBackward = 2, kUpsideDown = 4;
  Adesk::Int16 m_generation = 0;
};
