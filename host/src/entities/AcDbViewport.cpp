/*
 * Keeps a viewport's rectangle on the sheet (centre, width, height) apart from the view shown in
 * it (direction, target, view centre, view height, twist). The two meet in the custom scale, which
 * is not stored but derived from the two heights. Setters refuse unusable values where they check,
 * and call beginChange before storing. The free function at the end finds the current viewport of
 * a database, either in the viewport table or among the entities of paper space.
 */
#include "AcDbViewport.h"

#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "AcDbLayoutManager.h"
#include "AcDbSymbolTable.h"
#include "AcRxClass.h"
#include "CurveChain.h"
#include "EntitySupport.h"
#include "HostDxfCommon.h"

HOST_RX_DEFINE_MEMBERS(AcDbViewport)

AcDbViewport::AcDbViewport() = default;
AcDbViewport::~AcDbViewport() = default;

Acad::ErrorStatus AcDbViewport::setCenterPoint(const AcGePoint3d& center) {
  host::entities::beginChange(this);
  m_center = center;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setHeight(double height) {
  // Zero is allowed here, whereas setViewHeight refuses it because customScale divides by the view
  // height.
  if (height < 0.0) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_height = height;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setWidth(double width) {
  if (width < 0.0) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_width = width;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setOn() {
  host::entities::beginChange(this);
  m_on = true;
  // Turning on a viewport that is already on keeps its status number. After setOff the old number
  // is gone: a status of 3 goes to 0 and comes back as 1.
  if (m_status == 0) m_status = 1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setOff() {
  host::entities::beginChange(this);
  m_on = false;
  m_status = 0;
  return Acad::eOk;
}

// Sheet height per unit of view height: a viewport 10 high showing 40 units has scale 0.25.
// Without a positive view height the answer is 1.
double AcDbViewport::customScale() const { return m_viewHeight > 0.0 ? m_height / m_viewHeight : 1.0; }

// Sets the scale by changing the view height and leaves the rectangle alone: height 10 at scale
// 0.5 gives a view height of 20. A viewport of height zero would need a view height of zero, which
// setViewHeight refuses. A later setHeight changes the scale again.
Acad::ErrorStatus AcDbViewport::setCustomScale(double scale) {
  if (!(scale > 0.0)) return Acad::eInvalidInput;
  return setViewHeight(m_height / scale);
}

Acad::ErrorStatus AcDbViewport::setPerspectiveOn() {
  host::entities::beginChange(this);
  m_perspective = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setPerspectiveOff() {
  host::entities::beginChange(this);
  m_perspective = false;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setViewDirection(const AcGeVector3d& direction) {
  // Only a direction without length is refused; the vector is stored with the length it came with.
  if (direction.isZeroLength()) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_viewDirection = direction;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setViewCenter(const AcGePoint2d& center) {
  host::entities::beginChange(this);
  m_viewCenter = center;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setViewTarget(const AcGePoint3d& target) {
  host::entities::beginChange(this);
  m_viewTarget = target;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setTwistAngle(double angle) {
  host::entities::beginChange(this);
  m_twistAngle = angle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setViewHeight(double height) {
  if (!(height > 0.0)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_viewHeight = height;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setLensLength(double length) {
  host::entities::beginChange(this);
  m_lensLength = length;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setNonRectClipOn() {
  host::entities::beginChange(this);
  m_nonRectClip = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setNonRectClipOff() {
  host::entities::beginChange(this);
  m_nonRectClip = false;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setNonRectClipEntityId(AcDbObjectId id) {
  host::entities::beginChange(this);
  m_clipEntity = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::getUcs(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis) const {
  origin = m_ucsOrigin;
  xAxis = m_ucsXAxis;
  yAxis = m_ucsYAxis;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                       const AcGeVector3d& yAxis) {
  // The axes must span a plane, but they need not be perpendicular. They are brought to unit
  // length and otherwise kept as given.
  if (xAxis.isZeroLength() || yAxis.isZeroLength() || xAxis.isParallelTo(yAxis)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_ucsOrigin = origin;
  m_ucsXAxis = xAxis.normal();
  m_ucsYAxis = yAxis.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::getGeomExtents(AcDbExtents& extents) const {
  // The box is flat, at the elevation of the centre: 10 by 6 around (5, 3, 0) runs from (0, 0, 0)
  // to (10, 6, 0).
  const AcGeVector3d half(m_width / 2.0, m_height / 2.0, 0.0);
  extents = AcDbExtents(m_center - half, m_center + half);
  return Acad::eOk;
}

// One scale factor serves both sides, and the rectangle stays parallel to the X and Y axes, so a
// rotation only moves the centre. The view height is untouched, so doubling the size also doubles
// the custom scale. The scale is checked first, leaving the viewport unchanged on failure.
Acad::ErrorStatus AcDbViewport::transformBy(const AcGeMatrix3d& xform) {
  const double scale = xform.scale();
  if (!(scale > 0.0)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_center = xform * m_center;
  m_width *= scale;
  m_height *= scale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                              int, int) const {
  // The trailing marker arguments are ignored in both overloads, which differ only in passing on a
  // projection plane.
  return host::entities::intersectEntities(this, other, type, points);
}

Acad::ErrorStatus AcDbViewport::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                              const AcGePlane& projPlane, AcGePoint3dArray& points, int,
                                              int) const {
  return host::entities::intersectEntities(this, other, type, points, &projPlane);
}

void AcDbViewport::list() const {
  AcDbEntity::list();
  using namespace host::entities;
  listPoint("Center", m_center);
  listValue("Width", m_width);
  listValue("Height", m_height);
  acutPrintf("%18s %d\n", "Number", m_number);
  acutPrintf("%18s %s\n", "Status", m_on ? "On" : "Off");
  listValue("Custom scale", customScale());
  listVector("View direction", m_viewDirection);
  listPoint("View target", m_viewTarget);
  acutPrintf("%18s  X=%10.4f  Y=%10.4f\n", "View center", m_viewCenter.x, m_viewCenter.y);
  listValue("View height", m_viewHeight);
  // The twist is kept in radians and listed in degrees.
  listValue("Twist angle", host::filing::toDegrees(m_twistAngle));
}

// Declared with the layout manager; defined here, where a viewport's number can be read.
AcDbObjectId acdbGetCurVportId(AcDbDatabase* db) {
  if (db == nullptr) return AcDbObjectId::kNull;
  // Treats an erased object like a missing one. The null it gives passes through dynamic_cast as
  // null, so each caller below needs a single test.
  const auto live = [](AcDbObjectId id) {
    AcDbObject* object = id.hostObject();
    return object != nullptr && !object->isErased() ? object : nullptr;
  };
  // With tilemode on, the result is the id of a viewport table record; otherwise it is the id of a
  // viewport entity in paper space. Callers must be ready for either type.
  if (db->tilemode()) {
    const auto* viewports = dynamic_cast<const AcDbViewportTable*>(live(db->viewportTableId()));
    AcDbObjectId id;
    if (viewports == nullptr || viewports->getAt("*Active", id) != Acad::eOk) return AcDbObjectId::kNull;
    return id;
  }
  // The layout is shown with its first view current; its own viewport (numbered 1, the sheet)
  // only where it holds no view. In a layout that numbers none so, the first viewport is the one.
  const auto* paperSpace = dynamic_cast<const AcDbBlockTableRecord*>(live(db->paperSpaceId()));
  if (paperSpace == nullptr) return AcDbObjectId::kNull;
  AcDbObjectId sheet;
  // The order of the entities decides. With viewports numbered 1, 2 and 3 in that order, the id of
  // number 2 is returned at once; with only number 1 present, the loop runs out and that one is
  // the answer.
  for (AcDbObjectId id : paperSpace->hostEntityIds()) {
    const auto* viewport = dynamic_cast<const AcDbViewport*>(live(id));
    if (viewport == nullptr) continue;
    if (viewport->number() != 1) return id;
    // Keeps the first viewport numbered 1 and ignores later ones with the same number.
    if (sheet.isNull()) sheet = id;
  }
  // Null when paper space holds no live viewport.
  return sheet;
}
