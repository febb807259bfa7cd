/*
 * Keeps formatted paragraph text with its location, plane, direction, height, width, attachment
 * and style. Sizes are not stored: actualWidth, actualHeight and getGeomExtents run the text
 * layout anew at each call, so an edit to the contents or style shows at once. The direction is
 * kept as a unit vector in the plane of the normal, which is why setNormal, setDirection and
 * transformBy project it. Setters that check their input do so before beginChange, so a refused
 * value starts no change.
 */
#include "AcDbMText.h"

#include <cmath>

#include "AcDbExtents.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGePlane.h"
#include "AcRxClass.h"
#include "EntitySupport.h"
#include "HostTextMetrics.h"

HOST_RX_DEFINE_MEMBERS(AcDbMText)

namespace {

// The direction brought into the plane of the normal; its X axis when the direction stands
// on the plane.
AcGeVector3d directionInPlane(const AcGeVector3d& direction, const AcGeVector3d& normal) {
  // Removes the part along the normal, which must be a unit vector for this to work: (1, 0, 1)
  // with normal Z becomes (1, 0, 0).
  AcGeVector3d inPlane = direction - normal * direction.dotProduct(normal);
  if (inPlane.isZeroLength()) AcGeContext::gOrthoVector(normal, inPlane);
  return inPlane.normal();
}

}  // namespace

AcDbMText::AcDbMText() = default;
AcDbMText::~AcDbMText() = default;

const char* AcDbMText::paragraphBreak() { return "\\P"; }

char* AcDbMText::contents() const { return host::entities::callerCopy(m_contents); }

Acad::ErrorStatus AcDbMText::setContents(const char* contents) {
  // An empty string is accepted; just null is refused.
  if (contents == nullptr) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_contents = contents;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& location) {
  host::entities::beginChange(this);
  m_location = location;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& normal) {
  AcGeVector3d unit;
  if (!host::entities::unitNormal(normal, unit)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_normal = unit;
  // The old direction may lean out of the new plane, so it is projected after m_normal has been
  // replaced.
  m_direction = directionInPlane(m_direction, m_normal);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& direction) {
  const AcGeVector3d inPlane = direction - m_normal * direction.dotProduct(m_normal);
  // Unlike setNormal, which falls back to the plane's X axis, an explicit direction along the
  // normal is refused.
  if (inPlane.isZeroLength()) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_direction = inPlane.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint attachment) {
  // getGeomExtents and list compute with m_attachment - 1, and list uses it as an array index, so
  // a value out of range must not get in.
  if (attachment < kTopLeft || attachment > kBottomRight) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_attachment = attachment;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setFlowDirection(FlowDirection direction) {
  if (direction < kLtoR || direction > kByStyle) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_flowDirection = direction;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setTextHeight(double height) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(height > 0.0)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_textHeight = height;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setWidth(double width) {
  if (width < 0.0) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_width = width;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setTextStyle(AcDbObjectId style) {
  host::entities::beginChange(this);
  m_style = style;
  return Acad::eOk;
}

// Read straight from the resident record: measuring must not depend on open states.
double AcDbMText::styleWidthFactor() const {
  const auto* style = AcDbTextStyleTableRecord::cast(m_style.hostObject());
  // A missing style, an object of another class or a factor that is not positive counts as 1.
  return style != nullptr && style->xScale() > 0.0 ? style->xScale() : 1.0;
}

double AcDbMText::actualWidth() const {
  // Each call lays out the whole text; code that needs both width and height does better with one
  // layout, as in getGeomExtents.
  return host::text::layoutMText(m_contents.c_str(), m_textHeight, m_width, styleWidthFactor()).width;
}

double AcDbMText::actualHeight() const {
  return host::text::layoutMText(m_contents.c_str(), m_textHeight, m_width, styleWidthFactor()).height;
}

Acad::ErrorStatus AcDbMText::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane.set(m_location, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& extents) const {
  const host::text::MTextLayout layout =
      host::text::layoutMText(m_contents.c_str(), m_textHeight, m_width, styleWidthFactor());
  // Attachments count from 1, left to right and then downwards: 5, the middle centre, gives column
  // 1 and row 1. A layout 10 wide and 4 high then spans x from -5 to 5 and y from 2 to -2.
  const int column = (m_attachment - 1) % 3, row = (m_attachment - 1) / 3;
  // The box relative to the location: x from the left edge, y down from the top.
  const double left = -layout.width * column / 2.0;
  const double top = layout.height * row / 2.0;
  const AcGeVector3d up = m_normal.crossProduct(m_direction);
  // The text may be turned or tilted, so the four corners are placed in world space before they
  // are boxed.
  AcDbExtents box;
  for (double x : {left, left + layout.width})
    for (double y : {top, top - layout.height}) box.addPoint(m_location + m_direction * x + up * y);
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::transformBy(const AcGeMatrix3d& xform) {
  AcGeVector3d normal;
  // Everything that can fail is worked out in locals before beginChange, so a refused matrix
  // leaves the text unchanged.
  if (!host::entities::transformNormal(xform, m_normal, normal)) return Acad::eInvalidInput;
  const AcGeVector3d along = xform * m_direction, up = xform * m_normal.crossProduct(m_direction);
  AcGeVector3d direction = along - normal * along.dotProduct(normal);
  if (direction.isZeroLength()) return Acad::eInvalidInput;
  direction.normalize();
  // Height grows by the part of the moved up vector square to the new direction. A shear that
  // sends up to (0.5, 1, 0) with direction X keeps the factor at 1, as the lean adds no height.
  const double heightScale = (up - direction * up.dotProduct(direction)).length();
  if (!(heightScale > 0.0)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_location = xform * m_location;
  m_normal = normal;
  m_direction = direction;
  m_textHeight *= heightScale;
  // m_direction was a unit vector, so this length is the stretch along the text: scaling X by 3
  // and Y by 2 makes text along X three times as wide and twice as high.
  m_width *= along.length();
  return Acad::eOk;
}

void AcDbMText::list() const {
  AcDbEntity::list();
  using namespace host::entities;
  listPoint("Location", m_location);
  listValue("Width", m_width);
  listValue("Text height", m_textHeight);
  // In the order of the attachment values, starting at 1.
  static const char* const kAttachment[] = {"TopLeft",    "TopCenter",    "TopRight",
                                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                                            "BottomLeft", "BottomCenter", "BottomRight"};
  listText("Attachment", kAttachment[m_attachment - 1]);
  listVector("Direction", m_direction);
  listText("Contents", m_contents.c_str());
}
