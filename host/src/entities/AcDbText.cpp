/*
 * Holds a text's fields and works out its geometry. The setters check their argument where a range
 * applies, then call beginChange before storing. Text is laid out in the plane of the normal: a
 * baseline direction u and an up direction v are built there, and the modes decide where the box
 * sits relative to its anchor point. frameCorners does that layout and getGeomExtents boxes its
 * result, while transformBy reworks normal, rotation, height and width factor together so that
 * they still describe the same layout.
 */
#include "AcDbText.h"

#include <cmath>

#include "AcDbExtents.h"
#include "AcGePlane.h"
#include "AcRxClass.h"
#include "EntitySupport.h"
#include "HostCurveMath.h"
#include "HostTextMetrics.h"

HOST_RX_DEFINE_MEMBERS(AcDbText)

AcDbText::AcDbText() = default;

// Both points start out equal, so aligned or fitted text has no span until one of them moves and
// is laid out by its rotation meanwhile. A null text becomes an empty one.
AcDbText::AcDbText(const AcGePoint3d& position, const char* text, AcDbObjectId style, double height, double rotation)
    : m_position(position),
      m_alignmentPoint(position),
      m_text(text != nullptr ? text : ""),
      m_style(style),
      m_height(height),
      m_rotation(rotation) {}

AcDbText::~AcDbText() = default;

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& position) {
  host::entities::beginChange(this);
  m_position = position;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& point) {
  host::entities::beginChange(this);
  m_alignmentPoint = point;
  return Acad::eOk;
}

char* AcDbText::textString() const { return host::entities::callerCopy(m_text); }

Acad::ErrorStatus AcDbText::setTextString(const char* text) {
  if (text == nullptr) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_text = text;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setTextStyle(AcDbObjectId style) {
  host::entities::beginChange(this);
  m_style = style;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setHeight(double height) {
  // Zero is accepted, as it is when a record is read back.
  if (height < 0.0) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_height = height;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setRotation(double rotation) {
  host::entities::beginChange(this);
  m_rotation = rotation;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setWidthFactor(double factor) {
  // Written as a negated test so that NaN, which fails every comparison, is refused along with
  // zero and negative factors.
  if (!(factor > 0.0)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_widthFactor = factor;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setOblique(double angle) {
  host::entities::beginChange(this);
  m_oblique = angle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& normal) {
  AcGeVector3d unit;
  // The layout code takes the normal to have length one: removing the normal part of a span with a
  // single dot product is right only then.
  if (!host::entities::unitNormal(normal, unit)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_normal = unit;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setThickness(double thickness) {
  host::entities::beginChange(this);
  m_thickness = thickness;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setHorizontalMode(AcDb::TextHorzMode mode) {
  // list() uses the mode as an index into its table of labels, so a value outside the enum must
  // not be stored.
  if (mode < AcDb::kTextLeft || mode > AcDb::kTextFit) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_horizontalMode = mode;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setVerticalMode(AcDb::TextVertMode mode) {
  if (mode < AcDb::kTextBase || mode > AcDb::kTextTop) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_verticalMode = mode;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::mirrorInX(bool mirror) {
  host::entities::beginChange(this);
  // Only the backward bit changes; the upside-down bit keeps its state. The operators work in int,
  // hence the cast back.
  m_generation = static_cast<Adesk::Int16>(mirror ? m_generation | kBackward : m_generation & ~kBackward);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::mirrorInY(bool mirror) {
  host::entities::beginChange(this);
  m_generation = static_cast<Adesk::Int16>(mirror ? m_generation | kUpsideDown : m_generation & ~kUpsideDown);
  return Acad::eOk;
}

// Gives the corners in world coordinates, going round the box: start and end of the lower edge,
// then end and start of the upper one.
void AcDbText::frameCorners(AcGePoint3d corners[4]) const {
  const AcGePoint2d size = host::text::extents(m_text.c_str(), -1, false, m_height, m_widthFactor);
  double w = size.x, h = size.y;
  const AcGeMatrix3d ecs = AcGeMatrix3d::planeToWorld(m_normal);
  AcGeVector3d u = ecs * AcGeVector3d(std::cos(m_rotation), std::sin(m_rotation), 0.0);
  AcGePoint3d anchor = isDefaultAlignment() ? m_position : m_alignmentPoint;
  double x0 = 0.0;
  AcGeVector3d span = m_alignmentPoint - m_position;
  // Drops the part of the span along the normal, so the direction taken from it lies in the text's
  // plane even if the two points differ in elevation.
  span -= m_normal * span.dotProduct(m_normal);
  const bool spans = m_horizontalMode == AcDb::kTextAlign || m_horizontalMode == AcDb::kTextFit;
  if (spans && !span.isZeroLength()) {
    // The text runs from the position to the alignment point; aligned text keeps its shape.
    const double length = span.length();
    // With natural width 10, height 2 and a span of 20, aligned text gets height 2 * 20 / 10 = 4,
    // while fitted text keeps height 2 and only widens to 20. The test on w avoids dividing by
    // zero for text without width.
    if (m_horizontalMode == AcDb::kTextAlign && w > 0.0) h *= length / w;
    w = length;
    u = span / length;
    anchor = m_position;
  } else if (m_horizontalMode == AcDb::kTextCenter || m_horizontalMode == AcDb::kTextMid) {
    x0 = -w / 2.0;
  } else if (m_horizontalMode == AcDb::kTextRight) {
    x0 = -w;
  }
  // Middle alignment centres vertically whatever the vertical mode says. Baseline and bottom both
  // leave y0 at zero.
  double y0 = 0.0;
  if (m_horizontalMode == AcDb::kTextMid || m_verticalMode == AcDb::kTextVertMid)
    y0 = -h / 2.0;
  else if (m_verticalMode == AcDb::kTextTop)
    y0 = -h;
  const AcGeVector3d v = m_normal.crossProduct(u);
  const double shear = std::tan(m_oblique);
  // The oblique angle moves each edge by its own height above the anchor line times the tangent.
  // At 45 degrees and height 2 from the baseline, the lower edge stays and the upper one shifts by
  // 2.
  const double xs[4] = {x0 + y0 * shear, x0 + w + y0 * shear, x0 + w + (y0 + h) * shear, x0 + (y0 + h) * shear};
  const double ys[4] = {y0, y0, y0 + h, y0 + h};
  for (int k = 0; k < 4; ++k) corners[k] = anchor + u * xs[k] + v * ys[k];
}

Acad::ErrorStatus AcDbText::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane.set(m_position, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

void AcDbText::getEcs(AcGeMatrix3d& ecs) const { ecs = AcGeMatrix3d::planeToWorld(m_normal); }

Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const {
  AcGePoint3d corners[4];
  frameCorners(corners);
  AcDbExtents box;
  for (const AcGePoint3d& corner : corners) box.addPoint(corner);
  host::entities::addThickness(box, m_normal, m_thickness);
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform) {
  AcGeVector3d normal;
  // All checks come before beginChange, so a refused transform leaves the text as it was.
  if (!host::entities::transformNormal(xform, m_normal, normal)) return Acad::eInvalidInput;
  const AcGeMatrix3d ecs = AcGeMatrix3d::planeToWorld(m_normal);
  const AcGeVector3d u = ecs * AcGeVector3d(std::cos(m_rotation), std::sin(m_rotation), 0.0);
  const AcGeVector3d along = xform * u, up = xform * m_normal.crossProduct(u);
  // The image of the baseline may leave the new plane, so it is projected back onto it; a baseline
  // that collapses there has no rotation to store.
  AcGeVector3d direction = along - normal * along.dotProduct(normal);
  if (direction.isZeroLength()) return Acad::eInvalidInput;
  direction.normalize();
  // Only the part of the transformed up vector square to the baseline counts as height. Scaling
  // text along X by 3 in X and 2 in Y gives 2 here, so the height doubles and the width factor
  // grows by 3 / 2.
  const double heightScale = (up - direction * up.dotProduct(direction)).length();
  if (!(heightScale > 0.0)) return Acad::eInvalidInput;
  const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(normal);
  const AcGeVector3d inPlane = toPlane * direction;

  host::entities::beginChange(this);
  m_position = xform * m_position;
  m_alignmentPoint = xform * m_alignmentPoint;
  // Needs the old normal, so it must stay ahead of the assignment to m_normal.
  m_thickness *= (xform * m_normal).dotProduct(normal);
  m_normal = normal;
  m_rotation = std::atan2(inPlane.y, inPlane.x);
  // The advance scales with the image of the text's direction, the height with that of its up.
  m_widthFactor *= along.length() / heightScale;
  m_height *= heightScale;
  return Acad::eOk;
}

void AcDbText::list() const {
  AcDbEntity::list();
  using namespace host::entities;
  listText("text", m_text.c_str());
  listPoint(isDefaultAlignment() ? "start point" : "alignment point", isDefaultAlignment() ? m_position : m_alignmentPoint);
  listValue("height", m_height);
  listValue("rotation angle", m_rotation * 180.0 / host::curve::kPi);
  listValue("width scale factor", m_widthFactor);
  listValue("obliquing angle", m_oblique * 180.0 / host::curve::kPi);
  // The labels stand in the order of the enum values, which index them directly.
  static const char* const kHorizontal[] = {"left", "center", "right", "aligned", "middle", "fit"};
  static const char* const kVertical[] = {"baseline", "bottom", "middle", "top"};
  listText("horizontal", kHorizontal[m_horizontalMode]);
  listText("vertical", kVertical[m_verticalMode]);
}
