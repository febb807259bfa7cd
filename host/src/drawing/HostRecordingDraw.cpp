/*
 * Turns draw calls into a list of records. A geometry call fills a record with its arguments and
 * the traits in force, carries it to world coordinates by the recording's model-to-world matrix,
 * unless it is already in world, eye or device coordinates, and adds it to the recording.
 * Drawables nested in a viewport draw get a world draw of their own on the same recording, so
 * their records join one list. An entity is drawn by setting its traits first, then calling
 * worldDraw, and viewportDraw where the first answers false. The trait functions at the end work
 * out what an entity in a block takes from its insert.
 */
#include "HostRecordingDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbProxyObject.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGeCircArc3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGiDrawable.h"
#include "AcGiTextStyle.h"
#include "HostProxyGraphics.h"

namespace {

// Taken by value because transformBy changes the object it is called on; the caller's point stays
// as it was.
AcGePoint3d transformed(AcGePoint3d point, const AcGeMatrix3d& xform) { return point.transformBy(xform); }
// A vector takes the turning and scaling of the matrix but not its translation.
AcGeVector3d transformed(AcGeVector3d vector, const AcGeMatrix3d& xform) { return vector.transformBy(xform); }

// The transformed plane of a primitive given by a normal and an in-plane direction: the
// normal is rebuilt from the transformed in-plane axes, so a mirroring flips it and the
// primitive keeps running counter-clockwise about it.
AcGeVector3d transformedNormal(const AcGeVector3d& normal, const AcGeVector3d& inPlane, const AcGeMatrix3d& xform) {
  // With either vector zero there are no two axes to cross, so the normal is carried over
  // directly.
  if (normal.isZeroLength() || inPlane.isZeroLength()) return transformed(normal, xform).normal();
  const AcGeVector3d u = transformed(inPlane, xform);
  // Mirroring x with normal (0,0,1) and direction (1,0,0): u is (-1,0,0), v stays (0,1,0), and
  // their cross product is (0,0,-1), the flipped normal.
  const AcGeVector3d v = transformed(normal.crossProduct(inPlane), xform);
  return u.crossProduct(v).normal();
}

// The images of the radius along start and a quarter turn on about normal, where the transform
// does not keep the circle round (the images are not equal and square); false where it does.
bool ellipseAxes(const AcGeVector3d& normal, const AcGeVector3d& start, double radius, const AcGeMatrix3d& xform,
                 AcGeVector3d& x, AcGeVector3d& y) {
  // These early answers leave x and y untouched, while the test at the end answers after both are
  // written. A caller must not use them on false.
  if (normal.isZeroLength() || start.isZeroLength()) return false;
  const AcGeVector3d n = normal.normal();
  // What start has along the normal is taken off, so the two radii lie in the plane. A start
  // parallel to the normal leaves nothing, and no ellipse is found.
  const AcGeVector3d along = start - n * n.dotProduct(start);
  if (along.isZeroLength()) return false;
  x = transformed(along.normal() * radius, xform);
  y = transformed(n.crossProduct(along.normal()) * radius, xform);
  const double lx = x.length(), ly = y.length();
  // Both tolerances are relative, so the size of the circle does not matter. Radius 3 with x
  // doubled gives lengths 6 and 3, an ellipse; doubled both ways gives 6 and 6 at a right angle,
  // still round. A collapse to zero compares 0 with 0 and answers false.
  return std::fabs(lx - ly) > 1e-9 * std::max(lx, ly) || std::fabs(x.dotProduct(y)) > 1e-9 * lx * ly;
}

// The text up to length, or all of it when length is negative or too long: "abc" gives "ab" for 2
// and "abc" for -1 or 5. The message must end in a zero character even when a length is given,
// since strlen runs first.
std::string messageText(const char* message, Adesk::Int32 length) {
  if (message == nullptr) return {};
  const std::size_t whole = std::strlen(message);
  if (length < 0 || static_cast<std::size_t>(length) > whole) return std::string(message, whole);
  return std::string(message, static_cast<std::size_t>(length));
}

// A text's frame under the transform. Out of shape, the text's glyphs keep their frame: the
// height takes the scale of the up direction across the baseline, and what is left of the
// transform goes to the width factor (along the baseline) and the oblique angle (the up
// direction leaning along it).
void placeText(HostDrawRecord& record, const AcGeMatrix3d& xform) {
  // Copies of the old frame: the record's fields are overwritten below while the originals are
  // still needed.
  const AcGeVector3d normal = record.normal, direction = record.direction;
  const double height = record.height, width = record.widthFactor, oblique = record.oblique;
  record.normal = transformedNormal(normal, direction, xform);
  record.direction = transformed(direction, xform).normal();
  // This height stands where the transform keeps the shape, or where the frame is too degenerate
  // to measure; otherwise it is replaced below.
  record.height = height * xform.scale();
  AcGeVector3d along, across;
  // A radius of 1 makes the two images the plain scale of the baseline and of the up direction.
  if (ellipseAxes(normal, direction, 1.0, xform, along, across) && !along.isZeroLength()) {
    const double scaleAlong = along.length();
    // The image of the up direction is split in two: lean is its part along the baseline, rise the
    // length of what stands across it.
    const double lean = across.dotProduct(along) / scaleAlong;
    const double rise = (across - along / scaleAlong * lean).length();
    // A rise of zero means the text is flattened onto its baseline; the divisions below could not
    // be made.
    if (rise > 0.0) {
      record.height = height * rise;
      record.widthFactor = width * scaleAlong / rise;
      // With x doubled along the baseline, height 10, width 1 and an oblique angle of 45 degrees,
      // scaleAlong is 2, lean 0 and rise 1: the height stays 10, the width becomes 2 and the angle
      // atan(2), about 63.4 degrees.
      record.oblique = std::atan((scaleAlong * std::tan(oblique) + lean) / rise);
    }
  }
}

// A circle's or arc's plane, radius and (out of shape) ellipse under the transform.
void placeRound(HostDrawRecord& record, const AcGeMatrix3d& xform) {
  const bool circle = record.kind == HostDrawPrimitive::kCircle;
  const AcGeVector3d normal = record.normal;
  // A circle has no start direction, so a perpendicular of its normal stands in for one; it serves
  // the calculation and is not stored.
  const AcGeVector3d start = circle ? normal.perpVector() : record.direction;
  record.normal = transformedNormal(normal, start, xform);
  if (!circle) record.direction = transformed(start, xform).normal();
  // A record that is already an ellipse has its axes carried on as they are. Working them out
  // again from the radius would lose the distortion of the earlier transform.
  if (!record.ellipseX.isZeroLength() || !record.ellipseY.isZeroLength()) {
    record.ellipseX = transformed(record.ellipseX, xform);
    record.ellipseY = transformed(record.ellipseY, xform);
  } else if (!ellipseAxes(normal, start, record.radius, xform, record.ellipseX, record.ellipseY)) {
    // ellipseAxes may have written axes before answering false. Zero axes are what marks the
    // record as round, here and in the test above at the next placing.
    record.ellipseX = record.ellipseY = AcGeVector3d();
  }
  // Scaled last, because ellipseAxes above needs the radius from before the transform.
  record.radius *= xform.scale();
}

}  // namespace

// Carries one record through a transform: first what its kind holds besides points (plane,
// direction, sizes), then the points. Traits, sweep and arc type stay as they are. It can be
// applied again to a record already placed, each transform acting on the result of the one before.
void hostPlaceRecord(HostDrawRecord& record, const AcGeMatrix3d& xform) {
  switch (record.kind) {
    // These kinds hold world, eye or device coordinates, which a model transform does not move;
    // they return before the point loop as well.
    case HostDrawPrimitive::kWorldLine:
    case HostDrawPrimitive::kPolylineEye:
    case HostDrawPrimitive::kPolygonEye:
    case HostDrawPrimitive::kPolylineDc:
    case HostDrawPrimitive::kPolygonDc:
    case HostDrawPrimitive::kRasterImageDc:
    case HostDrawPrimitive::kOwnerDrawDc:
      return;
    case HostDrawPrimitive::kCircle:
    case HostDrawPrimitive::kCircularArc:
      placeRound(record, xform);
      break;
    case HostDrawPrimitive::kText:
      placeText(record, xform);
      break;
    case HostDrawPrimitive::kPolyline:
      // A polyline gives no in-plane direction to rebuild the normal from, so it is carried as a
      // plain vector. A zero normal is left alone.
      if (!record.normal.isZeroLength()) record.normal = transformed(record.normal, xform).normal();
      break;
    // What remains, such as meshes, shells and three-point arcs, is placed by its points alone.
    default:
      break;
  }
  for (AcGePoint3d& p : record.points) p = transformed(p, xform);
}

// ---------------------------------------------------------------------------------------
// HostDrawRecording

void HostDrawRecording::clear() {
  // Pushed transforms go with the records, so one never popped does not reach into what is
  // recorded next.
  m_records.clear();
  m_stack.clear();
}

// Each entry is the whole product so far, so a pop just drops it and needs no inverse. The new
// matrix stands on the right and acts first: with a move by (10,0,0) in force and a scale of 2
// pushed, (1,0,0) becomes (2,0,0), then (12,0,0).
void HostDrawRecording::pushTransform(const AcGeMatrix3d& xform) { m_stack.push_back(modelToWorld() * xform); }

// False when there is nothing to pop; the stack is then unchanged.
bool HostDrawRecording::popTransform() {
  if (m_stack.empty()) return false;
  m_stack.pop_back();
  return true;
}

// ---------------------------------------------------------------------------------------
// HostRecordingGeometry

template <class G>
HostDrawRecord HostRecordingGeometry<G>::newRecord(HostDrawPrimitive kind) const {
  HostDrawRecord record;
  record.kind = kind;
  record.fromViewportDraw = m_viewport;
  // Copied at the moment of the call: a trait changed later affects the records after it, not this
  // one.
  record.traits = m_traits->values;
  return record;
}

// Adds a record made of points, carried to world coordinates if transform is set, and answers the
// record as it lies in the recording. Callers use that reference to fill in what is special to
// their kind, before anything else is added. With null points the record is still added, without
// points, whatever the count says.
template <class G>
HostDrawRecord& HostRecordingGeometry<G>::recordPoints(HostDrawPrimitive kind, Adesk::UInt32 count,
                                                       const AcGePoint3d* points, bool transform) const {
  HostDrawRecord record = newRecord(kind);
  const AcGeMatrix3d& xform = m_recording->modelToWorld();
  if (points != nullptr) {
    record.points.reserve(count);
    for (Adesk::UInt32 i = 0; i < count; ++i)
      record.points.push_back(transform ? transformed(points[i], xform) : points[i]);
  }
  return m_recording->add(std::move(record));
}

template <class G>
void HostRecordingGeometry<G>::getModelToWorldTransform(AcGeMatrix3d& xform) const {
  // What a drawable is told of its transform comes from placement(), whereas records are placed by
  // modelToWorld().
  xform = m_recording->placement();
}

template <class G>
void HostRecordingGeometry<G>::getWorldToModelTransform(AcGeMatrix3d& xform) const {
  xform = m_recording->placement().inverse();
}

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::pushModelTransform(const AcGeMatrix3d& xform) {
  m_recording->pushTransform(xform);
  // kFalse tells the drawable to go on; kTrue would ask it to stop drawing. The other primitives
  // answer the same.
  return Adesk::kFalse;
}

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::pushModelTransform(const AcGeVector3d& normal) {
  // Makes the normal the z axis of what is drawn next. It goes on the same stack as a matrix push,
  // so the same pop ends it.
  m_recording->pushTransform(AcGeMatrix3d().setToPlaneToWorld(normal));
  return Adesk::kFalse;
}

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::popModelTransform() {
  // The answer is dropped, so a pop without a push does nothing.
  m_recording->popTransform();
  return Adesk::kFalse;
}

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::circle(const AcGePoint3d& center, double radius,
                                                const AcGeVector3d& normal) const {
  HostDrawRecord record = newRecord(HostDrawPrimitive::kCircle);
  record.points.push_back(center);
  record.normal = normal;
  record.radius = radius;
  // The record is filled in model coordinates and then placed as a whole. The radius has to be set
  // before this, since the axes of a resulting ellipse are measured from it.
  hostPlaceRecord(record, m_recording->modelToWorld());
  m_recording->add(std::move(record));
  return Adesk::kFalse;
}

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::circle(const AcGePoint3d& first, const AcGePoint3d& second,
                                                const AcGePoint3d& third) const {
  const AcGePoint3d points[3] = {first, second, third};
  recordPoints(HostDrawPrimitive::kCircleThreePoints, 3, points, true);
  return Adesk::kFalse;
}

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::circularArc(const AcGePoint3d& center, double radius,
                                                     const AcGeVector3d& normal, const AcGeVector3d& startVector,
                                                     double sweepAngle, AcGiArcType arcType) const {
  HostDrawRecord record = newRecord(HostDrawPrimitive::kCircularArc);
  record.points.push_back(center);
  record.normal = normal;
  record.direction = startVector;
  record.radius = radius;
  hostPlaceRecord(record, m_recording->modelToWorld());
  // Set after placing, as no transform changes them: the rebuilt normal keeps the arc running
  // counter-clockwise from its start, even when mirrored.
  record.sweepAngle = sweepAngle;
  record.arcType = arcType;
  m_recording->add(std::move(record));
  return Adesk::kFalse;
}

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::circularArc(const AcGePoint3d& start, const AcGePoint3d& point,
                                                     const AcGePoint3d& end, AcGiArcType arcType) const {
  // Three equal points are kept as they are: the consumer decides what a degenerate arc draws.
  const AcGePoint3d points[3] = {start, point, end};
  HostDrawRecord& record = recordPoints(HostDrawPrimitive::kCircularArcThreePoints, 3, points, true);
  record.arcType = arcType;
  return Adesk::kFalse;
}

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::polyline(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList,
                                                  const AcGeVector3d* normal, Adesk::Int32 baseSubEntMarker) const {
  HostDrawRecord& record = recordPoints(HostDrawPrimitive::kPolyline, numVertices, vertexList, true);
  // recordPoints carries the points only, so the normal is transformed here. Without one the
  // record keeps the normal it was made with.
  if (normal != nullptr) record.normal = transformed(*normal, m_recording->modelToWorld()).normal();
  record.subEntityMarker = baseSubEntMarker;
  return Adesk::kFalse;
}

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::polygon(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList) const {
  recordPoints(HostDrawPrimitive::kPolygon, numVertices, vertexList, true);
  return Adesk::kFalse;
}

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::mesh(Adesk::UInt32 rows, Adesk::UInt32 columns,
                                              const AcGePoint3d* vertexList, const AcGiEdgeData*,
                                              const AcGiFaceData*, const AcGiVertexData*, bool) const {
  // The list must hold rows times columns points, 12 for a mesh of 3 by 4. Without a list the rows
  // and columns are still recorded, over no points. Edge, face and vertex data are not recorded.
  HostDrawRecord& record = recordPoints(HostDrawPrimitive::kMesh, vertexList ? rows * columns : 0, vertexList, true);
  record.rows = rows;
  record.columns = columns;
  return Adesk::kFalse;
}

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::shell(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList,
                                               Adesk::UInt32 faceListSize, const Adesk::Int32* faceList,
                                               const AcGiEdgeData*, const AcGiFaceData*, const AcGiVertexData*,
                                               const resbuf*, bool) const {
  HostDrawRecord& record = recordPoints(HostDrawPrimitive::kShell, numVertices, vertexList, true);
  // faceListSize counts the integers of the list, not the faces: one four-sided face is 4, 0, 1,
  // 2, 3, a size of 5. The list is copied as given, its indices unchecked against the points.
  if (faceList != nullptr) record.faceList.assign(faceList, faceList + faceListSize);
  return Adesk::kFalse;
}

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::text(const AcGePoint3d& position, const AcGeVector3d& normal,
                                              const AcGeVector3d& direction, double height, double width,
                                              double oblique, const char* message) const {
  HostDrawRecord record = newRecord(HostDrawPrimitive::kText);
  record.points.push_back(position);
  record.normal = normal;
  record.direction = direction;
  record.text = messageText(message, -1);
  record.height = height;
  record.widthFactor = width;
  record.oblique = oblique;
  hostPlaceRecord(record, m_recording->modelToWorld());
  m_recording->add(std::move(record));
  return Adesk::kFalse;
}

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::text(const AcGePoint3d& position, const AcGeVector3d& normal,
                                              const AcGeVector3d& direction, const char* message,
                                              Adesk::Int32 length, Adesk::Boolean raw,
                                              const AcGiTextStyle& textStyle) const {
  // The other overload places and adds the record with the style's size, width and angle but no
  // message; the lines below complete that record. Under a transform the record's own height,
  // width and angle are the ones that hold, not those of the named style.
  text(position, normal, direction, textStyle.textSize(), textStyle.xScale(), textStyle.obliquingAngle(), nullptr);
  HostDrawRecord& record = m_recording->back();
  record.text = messageText(message, length);
  record.raw = raw != 0;
  record.styleName = textStyle.styleName();
  return Adesk::kFalse;
}

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::xline(const AcGePoint3d& first, const AcGePoint3d& second) const {
  const AcGePoint3d points[2] = {first, second};
  recordPoints(HostDrawPrimitive::kXline, 2, points, true);
  return Adesk::kFalse;
}

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::ray(const AcGePoint3d& basePoint, const AcGePoint3d& throughPoint) const {
  // The second point is a place on the ray, not a direction, so both move alike: (0,0,0) and
  // (1,0,0) moved by 5 along x become (5,0,0) and (6,0,0), still pointing along x.
  const AcGePoint3d points[2] = {basePoint, throughPoint};
  recordPoints(HostDrawPrimitive::kRay, 2, points, true);
  return Adesk::kFalse;
}

// Clip boundaries are not recorded: what is drawn between push and pop is kept whole.
template <class G>
Adesk::Boolean HostRecordingGeometry<G>::pushClipBoundary(AcGiClipBoundary*) {
  return Adesk::kFalse;
}

template <class G>
void HostRecordingGeometry<G>::popClipBoundary() {}

template <class G>
Adesk::Boolean HostRecordingGeometry<G>::worldLine(const AcGePoint3d points[2]) {
  // Already in world coordinates: the model transforms do not apply.
  recordPoints(HostDrawPrimitive::kWorldLine, points ? 2 : 0, points, false);
  return Adesk::kFalse;
}

// The template's bodies are in this source file, so each base it is used with needs an
// instantiation here to link.
template class HostRecordingGeometry<AcGiWorldGeometry>;
template class HostRecordingGeometry<AcGiViewportGeometry>;

// ---------------------------------------------------------------------------------------
// World and viewport geometry

HostRecordingWorldGeometry::HostRecordingWorldGeometry(HostRecordingWorldDraw& owner, HostDrawRecording& recording,
                                                       const HostRecordingTraits& traits)
    : HostRecordingGeometry<AcGiWorldGeometry>(recording, traits, false), m_owner(&owner) {}

Adesk::Boolean HostRecordingWorldGeometry::draw(AcGiDrawable* drawable) const {
  if (drawable == nullptr) return Adesk::kFalse;
  // The nested drawable draws on the owner itself and may change its traits; putting the copy back
  // keeps those changes from the caller's next primitives.
  const HostDrawTraits saved = m_owner->traits().values;
  drawable->worldDraw(m_owner);
  m_owner->traits().values = saved;
  return Adesk::kFalse;
}

HostRecordingViewportGeometry::HostRecordingViewportGeometry(HostRecordingViewportDraw& owner,
                                                             HostDrawRecording& recording,
                                                             const HostRecordingTraits& traits)
    : HostRecordingGeometry<AcGiViewportGeometry>(recording, traits, true), m_owner(&owner) {}

// Eye and device coordinates are recorded as given, with no transform; the record's kind tells a
// consumer which of the two it holds.
Adesk::Boolean HostRecordingViewportGeometry::polylineEye(Adesk::UInt32 n, const AcGePoint3d* points) const {
  recordPoints(HostDrawPrimitive::kPolylineEye, n, points, false);
  return Adesk::kFalse;
}

Adesk::Boolean HostRecordingViewportGeometry::polygonEye(Adesk::UInt32 n, const AcGePoint3d* points) const {
  recordPoints(HostDrawPrimitive::kPolygonEye, n, points, false);
  return Adesk::kFalse;
}

Adesk::Boolean HostRecordingViewportGeometry::polylineDc(Adesk::UInt32 n, const AcGePoint3d* points) const {
  recordPoints(HostDrawPrimitive::kPolylineDc, n, points, false);
  return Adesk::kFalse;
}

Adesk::Boolean HostRecordingViewportGeometry::polygonDc(Adesk::UInt32 n, const AcGePoint3d* points) const {
  recordPoints(HostDrawPrimitive::kPolygonDc, n, points, false);
  return Adesk::kFalse;
}

Adesk::Boolean HostRecordingViewportGeometry::rasterImageDc(const AcGePoint3d& origin, const AcGeVector3d& u,
                                                            const AcGeVector3d& v, const AcGeMatrix2d&, AcDbObjectId,
                                                            Adesk::UInt32, Adesk::UInt32) const {
  // The image is kept as its origin corner and the ends of its two sides: origin (10,20), u
  // (100,0) and v (0,50) give (10,20), (110,20) and (10,70). Its object, matrix and pixel counts
  // are not recorded.
  const AcGePoint3d points[3] = {origin, origin + u, origin + v};
  recordPoints(HostDrawPrimitive::kRasterImageDc, 3, points, false);
  return Adesk::kFalse;
}

Adesk::Boolean HostRecordingViewportGeometry::ownerDrawDc(Adesk::Int32, Adesk::Int32 left, Adesk::Int32 top,
                                                          Adesk::Int32 right, Adesk::Int32 bottom,
                                                          const AcGiOwnerDraw*) const {
  // Two opposite corners of the rectangle, left and top first, at z 0.
  const AcGePoint3d points[2] = {AcGePoint3d(left, top, 0.0), AcGePoint3d(right, bottom, 0.0)};
  recordPoints(HostDrawPrimitive::kOwnerDrawDc, 2, points, false);
  return Adesk::kFalse;
}

Adesk::Boolean HostRecordingViewportGeometry::draw(AcGiDrawable* drawable) const {
  if (drawable == nullptr) return Adesk::kFalse;
  const HostDrawTraits saved = m_owner->traits().values;
  // The world part comes first, and viewportDraw is called only if it answers false, starting from
  // the caller's traits rather than from what the world part set.
  if (!m_owner->drawWorldPart(drawable)) {
    m_owner->traits().values = saved;
    drawable->viewportDraw(m_owner);
  }
  m_owner->traits().values = saved;
  return Adesk::kFalse;
}

// ---------------------------------------------------------------------------------------
// Viewport

void HostRecordingViewport::getWorldToEyeTransform(AcGeMatrix3d& xform) const {
  getEyeToWorldTransform(xform);
  xform.invert();
}

void HostRecordingViewport::getEyeToWorldTransform(AcGeMatrix3d& xform) const {
  // The eye frame has its origin at the target, z towards the viewer, y up and x to the right:
  // direction (0,0,1) with up (0,1,0) gives x (1,0,0). The axes are square to each other only if
  // upVector is square to viewDirection, which is not corrected here.
  const AcGeVector3d z = m_setup->viewDirection.normal();
  const AcGeVector3d y = m_setup->upVector.normal();
  xform.setCoordSystem(m_setup->target, y.crossProduct(z), y, z);
}

void HostRecordingViewport::getModelToEyeTransform(AcGeMatrix3d& xform) const {
  getWorldToEyeTransform(xform);
  // The rightmost matrix acts first: model to world by the placement, then world to eye.
  xform = xform * m_recording->placement();
}

void HostRecordingViewport::getEyeToModelTransform(AcGeMatrix3d& xform) const {
  getModelToEyeTransform(xform);
  xform.invert();
}

void HostRecordingViewport::getNumPixelsInUnitSquare(const AcGePoint3d&, AcGePoint2d& pixelArea, bool) const {
  // Pixels along each axis, not an area, and the same at every point, since the point given is not
  // used: 4 pixels per unit gives (4,4).
  pixelArea = AcGePoint2d(m_setup->pixelsPerUnit, m_setup->pixelsPerUnit);
}

void HostRecordingViewport::getCameraLocation(AcGePoint3d& location) const {
  // The direction's own length does not count: from target (0,0,0), direction (0,0,2) and distance
  // 10 give (0,0,10).
  location = m_setup->target + m_setup->viewDirection.normal() * m_setup->cameraDistance;
}

void HostRecordingViewport::getViewportDcCorners(AcGePoint2d& lowerLeft, AcGePoint2d& upperRight) const {
  lowerLeft = m_setup->lowerLeftDc;
  upperRight = m_setup->upperRightDc;
}

Adesk::Boolean HostRecordingViewport::getFrontAndBackClipValues(Adesk::Boolean& clipFront, Adesk::Boolean& clipBack,
                                                                double& front, double& back) const {
  // No clipping at either plane; the distances are still set so that the caller does not read
  // unset values.
  clipFront = Adesk::kFalse;
  clipBack = Adesk::kFalse;
  front = 0.0;
  back = 0.0;
  return Adesk::kFalse;
}

// ---------------------------------------------------------------------------------------
// Draw contexts

HostRecordingWorldDraw::HostRecordingWorldDraw(HostDrawRecording* shared)
    : m_recording(shared ? shared : &m_ownRecording), m_geometry(*this, *m_recording, m_traits) {}

HostRecordingViewportDraw::HostRecordingViewportDraw()
    : m_geometry(*this, m_recording, m_traits), m_viewport(view, m_recording) {}

// Runs worldDraw in a nested draw on this recording, so records join the same list in order and
// pushed transforms stay in force. Settings, context and traits go in as copies, and trait changes
// end with the nested draw. The answer is the drawable's own: false asks for viewportDraw.
Adesk::Boolean HostRecordingViewportDraw::drawWorldPart(AcGiDrawable* drawable) {
  HostRecordingWorldDraw nested(&m_recording);
  nested.settings = settings;
  nested.drawContext = drawContext;
  nested.drawContext.currentDrawable = drawable;
  nested.traits().values = m_traits.values;
  const Adesk::Boolean answer = drawable->worldDraw(&nested);
  // The nested traits are about to go, so this flag is handed up to the traits that outlive them.
  if (nested.traits().insertResolvedRead) m_traits.setInsertResolvedRead();
  return answer;
}

// The entity's own values, with by-layer and by-block settings left unresolved. The colour is kept
// both as an index and in full.
HostDrawTraits hostEntityTraits(const AcDbEntity& entity) {
  HostDrawTraits traits;
  traits.color = entity.colorIndex();
  traits.trueColor = entity.color().entityColor();
  traits.layerId = entity.layerId();
  traits.lineTypeId = entity.linetypeId();
  traits.lineWeight = entity.lineWeight();
  traits.lineTypeScale = entity.linetypeScale();
  return traits;
}

// Replaces each by-block value of own with the insert's, and where that is by layer, with the
// value of the insert's layer. An entity of colour 0 under an insert of colour 256 on a layer of
// colour 1 gets 1. An insert that is itself by block passes that on, to be resolved by the insert
// around it.
HostDrawTraits hostTraitsInBlock(const HostDrawTraits& own, const HostDrawTraits& insert, const AcDbDatabase* db) {
  const auto* insertLayer = dynamic_cast<const AcDbLayerTableRecord*>(insert.layerId.hostObject());
  const bool insertByColor = insert.trueColor.colorMethod() == AcCmEntityColor::kByColor;
  HostDrawTraits traits = own;
  // The method is tested as well as the index, so an entity with an RGB colour keeps it whatever
  // its index reads.
  if (own.trueColor.colorMethod() != AcCmEntityColor::kByColor && own.color == AcCmColor::kByBlock) {
    traits.color = insert.color;
    traits.trueColor = insert.trueColor;
    if (!insertByColor && insert.color == AcCmColor::kByLayer) {
      // If the insert's layer cannot be found, colour 7 is taken.
      const AcCmColor layerColor = insertLayer != nullptr ? insertLayer->color() : AcCmColor(7);
      traits.color = layerColor.colorIndex();
      traits.trueColor = layerColor.entityColor();
    }
  }
  if (db != nullptr && own.lineTypeId == db->byBlockLinetype()) {
    traits.lineTypeId = insert.lineTypeId;
    // A null linetype on the insert counts as by layer. Without a layer record the insert's own
    // value stays, as it does for the lineweight below.
    if ((insert.lineTypeId.isNull() || insert.lineTypeId == db->byLayerLinetype()) && insertLayer != nullptr)
      traits.lineTypeId = insertLayer->linetypeObjectId();
  }
  if (own.lineWeight == AcDb::kLnWtByBlock) {
    traits.lineWeight = insert.lineWeight;
    if (insert.lineWeight == AcDb::kLnWtByLayer && insertLayer != nullptr) traits.lineWeight = insertLayer->lineWeight();
  }
  traits.layerId = hostLayerInBlock(own.layerId, insert.layerId, db);
  return traits;
}

// An entity on layer zero, or on none, takes the insert's layer; others keep their own. Without a
// database layer zero cannot be told, so only a null layer is replaced.
AcDbObjectId hostLayerInBlock(AcDbObjectId own, AcDbObjectId insert, const AcDbDatabase* db) {
  return own.isNull() || (db != nullptr && own == db->layerZero()) ? insert : own;
}

namespace {

// Only the values are replaced; insertResolvedRead, kept beside them, is not touched.
void startTraits(HostRecordingTraits& traits, const AcDbEntity& entity) { traits.values = hostEntityTraits(entity); }

}  // namespace

// Draws one entity into the recording of worldDraw and, if its worldDraw answers false, into that
// of perViewport. False is answered even after the viewport part was drawn; with a null
// perViewport it tells the caller that part is still to be done.
Adesk::Boolean hostDrawEntity(AcDbEntity* entity, HostRecordingWorldDraw& worldDraw,
                              HostRecordingViewportDraw* perViewport) {
  // True, because nothing is left to draw per viewport.
  if (entity == nullptr) return Adesk::kTrue;
  startTraits(worldDraw.traits(), *entity);
  worldDraw.drawContext.currentDrawable = entity;
  // A proxy shows what its class left for viewers that do not know it.
  if (const auto* proxy = dynamic_cast<const AcDbProxyEntity*>(entity)) {
    // The index of the proxy's first record, so that the change for a wipeout leaves records of
    // entities drawn before it alone.
    const std::size_t from = worldDraw.records().size();
    hostDrawProxyGraphics(proxy->record().graphics, &worldDraw, entity->database());
    // A wipeout's fill hides what lies beneath: it takes the ground's colour, not the one its
    // graphics recorded for the ground of the program that wrote them.
    if (std::strcmp(proxy->originalDxfName(), "WIPEOUT") == 0)
      worldDraw.recording().changeFrom(
          from, [](HostDrawRecord& r) { r.traits.ground = r.traits.fillType == kAcGiFillAlways; });
    worldDraw.drawContext.currentDrawable = nullptr;
    return Adesk::kTrue;
  }
  const Adesk::Boolean answer = entity->worldDraw(&worldDraw);
  worldDraw.drawContext.currentDrawable = nullptr;
  if (!answer && perViewport != nullptr) {
    // The viewport part starts afresh from the entity's traits; what worldDraw set went to the
    // other draw.
    startTraits(perViewport->traits(), *entity);
    perViewport->drawContext.currentDrawable = entity;
    entity->viewportDraw(perViewport);
    perViewport->drawContext.currentDrawable = nullptr;
  }
  return answer;
}
