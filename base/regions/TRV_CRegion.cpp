// The region: registration, fields, label placement and outline construction.
#include "TRV_CRegion.h"

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcDbUcs.h"
#include "AcGeLine2d.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_region_internal.h"

HOST_RX_DEFINE_MEMBERS(TRV_CRegion);
HOST_RX_DEFINE_RXINIT(TRV_CRegion, AcDbPolyline, 25, 76, 0, "TRV_CREGIONLWPOLYLINE",
                      "TRViBASE_DBX");

TRV_CRegion2ARX* TRV_CRegion::ms_pProtExt = nullptr;


using trv_region::assertStatus;

// Read as printf reads it, the format pads the value to six characters, so a new region's label is
// two blanks and 0.00.
TRV_CRegion::TRV_CRegion() : m_Text(trv_region::formatValue("%6.2f", 0.0)) {}

// The base starts empty and the assignment does all the copying, so a new field has to be added in
// operator= alone.
TRV_CRegion::TRV_CRegion(const TRV_CRegion& other) : AcDbPolyline() { *this = other; }

TRV_CRegion& TRV_CRegion::operator=(const TRV_CRegion& other) {
  // Without this test the reset below would empty the outline before the loop could read it.
  if (this == &other) return *this;
  // The outline through the polyline's own reset and vertex calls: the host's polyline
  // offers no assignment of its data.
  reset(Adesk::kFalse, 0);
  // After the reset, i equals the number of vertices already copied, so each call appends and the
  // order is kept.
  for (unsigned int i = 0; i < other.numVerts(); ++i) {
    AcGePoint2d point;
    double bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
    other.getPointAt(i, point);
    other.getBulgeAt(i, bulge);
    other.getWidthsAt(i, startWidth, endWidth);
    addVertexAt(i, point, bulge, startWidth, endWidth);
  }
  setClosed(other.isClosed());
  setNormal(other.normal());
  setElevation(other.elevation());
  setThickness(other.thickness());
  setPlinegen(other.hasPlinegen());
  setPropertiesFrom(&other);
  // Text point and offset are copied rather than derived again; they fit because the outline they
  // refer to has been copied too.
  m_RectFlag = other.m_RectFlag;
  m_Text = other.m_Text;
  m_TextPt = other.m_TextPt;
  m_TextWidth = other.m_TextWidth;
  m_TextHeight = other.m_TextHeight;
  m_TextOffset = other.m_TextOffset;
  return *this;
}

TRV_CRegion::~TRV_CRegion() = default;

// ---- fields ----

void TRV_CRegion::setRectFlag(int flag) {
  assertWriteEnabled();
  // Zero makes the region a polygon; for the edge and stretch code any other value is a rectangle.
  m_RectFlag = static_cast<Adesk::Int16>(flag);
}
Adesk::Int16 TRV_CRegion::isRectangle() const {
  assertReadEnabled();
  return m_RectFlag;
}
void TRV_CRegion::setText(const CString& text) {
  assertWriteEnabled();
  // The record reader cuts to the same limit, so a label set here comes back from a drawing no
  // shorter.
  m_Text = text.Left(kMaxTextLength);
}
CString TRV_CRegion::getText() const {
  assertReadEnabled();
  return m_Text;
}
void TRV_CRegion::setTextWidth(double width) {
  assertWriteEnabled();
  // The value serves as a width factor for the letters, not as a length. Unlike the height, a new
  // width does not place the label again.
  m_TextWidth = width;
}
double TRV_CRegion::getTextWidth() const {
  assertReadEnabled();
  return m_TextWidth;
}
double TRV_CRegion::getTextHeight() const {
  assertReadEnabled();
  return m_TextHeight;
}
void TRV_CRegion::setTextPt(AcGePoint3d point) {
  assertWriteEnabled();
  // The offset stays as it was, so the next calcTextPt puts the old place back unless setPtOffset
  // is called after this.
  m_TextPt = point;
}
AcGePoint3d TRV_CRegion::getTextPt() const {
  assertReadEnabled();
  return m_TextPt;
}
void TRV_CRegion::setTextHeight(double height) {
  assertWriteEnabled();
  m_TextHeight = height;
  // The height must be stored first because the label is measured with it, and the offset comes
  // last because it is taken from the new point.
  getTextInsertPoint3d(m_TextPt);
  setPtOffset();
}

// ---- label placement ----

bool TRV_CRegion::outlineExtents(AcDbExtents& extents, int line) const {
  // An outline without vertices is an ordinary case, answered before the host is asked, so that it
  // raises no status report.
  if (numVerts() == 0) return false;
  const Acad::ErrorStatus es = AcDbPolyline::getGeomExtents(extents);
  assertStatus(es, line);
  return es == Acad::eOk;
}

// Places the label so that its upper right end meets the outline's upper right corner. A trial
// text is set at the corner and its overhang is taken off: with the corner at (100, 50) and the
// text reaching (112, 53), the point becomes (88, 47). Without extents the point is left alone,
// and the answer is still 1.
int TRV_CRegion::getTextInsertPoint3d(AcGePoint3d& point) const {
  AcDbExtents extents;
  if (!outlineExtents(extents, 782)) return 1;
  const AcGePoint3d corner = extents.maxPoint();

  AcDbObjectId styleId;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbTextStyleTable* table = nullptr;
  if (db != nullptr) {
    Acad::ErrorStatus es = db->getTextStyleTable(table, AcDb::kForRead);
    assertStatus(es, 794);
    if (es == Acad::eOk) {
      // Closed before any box: an Abort there would leave the table open.
      const Acad::ErrorStatus lookup = table->getAt("STANDARD", styleId);
      const Acad::ErrorStatus closed = table->close();
      assertStatus(lookup, 797);
      assertStatus(closed, 798);
    }
  }

  AcDbText text(corner, m_Text, styleId, m_TextHeight, 0.0);
  // A factor of zero or less is not passed on; the trial text then keeps its own.
  if (m_TextWidth > 0.0) assertStatus(text.setWidthFactor(m_TextWidth), 803);
  AcDbExtents textExtents;
  const Acad::ErrorStatus es = text.getGeomExtents(textExtents);
  assertStatus(es, 804);
  // If the text cannot be measured the overhang counts as zero and the label point falls on the
  // corner.
  const AcGePoint3d textMax = es == Acad::eOk ? textExtents.maxPoint() : corner;
  point.set(corner.x - (textMax.x - corner.x), corner.y - (textMax.y - corner.y), corner.z);
  return 1;
}

// Stores the way from the label point to the upper corner: corner (100, 50) and label (88, 47)
// give (12, 3). calcTextPt reverses this, so it must run whenever the label itself was moved.
void TRV_CRegion::setPtOffset() {
  AcDbExtents extents;
  if (outlineExtents(extents, 820)) m_TextOffset = extents.maxPoint() - m_TextPt;
}

// Keeps the label in place while the outline changes under it. If the corner moves from x 100 to
// 110, the offset grows from 12 to 22 and calcTextPt still finds 88. The extents must be taken
// before the edit.
void TRV_CRegion::setPtOffset(AcDbExtents& before) {
  AcDbExtents extents;
  if (outlineExtents(extents, 830)) m_TextOffset += extents.maxPoint() - before.maxPoint();
}

// Lets the label follow the upper corner at its stored offset; without extents the old point
// stays.
void TRV_CRegion::calcTextPt() {
  AcDbExtents extents;
  if (outlineExtents(extents, 839)) m_TextPt = extents.maxPoint() - m_TextOffset;
}

// Gives the same point as calcTextPt without storing it, so it also serves a region open for read.
AcGePoint3d TRV_CRegion::calcTextPt2() const {
  AcDbExtents extents;
  if (!outlineExtents(extents, 849)) return m_TextPt;
  return extents.maxPoint() - m_TextOffset;
}

void TRV_CRegion::boundingBox(AcGePoint3d& min, AcGePoint3d& max) const {
  AcDbExtents extents;
  // Without extents neither argument is written, so the caller has to preset both.
  if (!outlineExtents(extents, 403)) return;
  min = extents.minPoint();
  max = extents.maxPoint();
}

// ---- outline ----

void TRV_CRegion::transformByUcs() {
  AcGeMatrix3d ucs;
  acdbUcsMatrix(ucs, acdbHostApplicationServices()->workingDatabase());
  // Through the virtual: the companion places the region; without it nothing moves.
  transformBy(ucs);
}

int TRV_CRegion::setRect(AcGePoint2d p1, AcGePoint2d p2, int inUcs) {
  assertWriteEnabled();
  // The corners go behind whatever vertices exist, so the outline should be empty. Points (0, 0)
  // and (4, 2) give (0, 0), (4, 0), (4, 2), (0, 2).
  addVertexAt(numVerts(), p1);
  addVertexAt(numVerts(), AcGePoint2d(p2.x, p1.y));
  addVertexAt(numVerts(), p2);
  addVertexAt(numVerts(), AcGePoint2d(p1.x, p2.y));
  setClosed(Adesk::kTrue);
  if (inUcs) transformByUcs();
  m_RectFlag = 1;
  return 1;
}

int TRV_CRegion::setPoly(const AcGePoint2dArray& points, int inUcs) {
  assertWriteEnabled();
  for (int i = 0; i < points.length(); ++i) addVertexAt(numVerts(), points[i]);
  setClosed(Adesk::kTrue);
  if (inUcs) transformByUcs();
  m_RectFlag = 0;
  return 1;
}

// Builds a rectangle from corner p1, opposite corner p3 and the direction of p1-p2; the length to
// p2 does not matter. With (0, 0), (5, 0) and (4, 3), a is (4, 0) and b is (0, 3).
int TRV_CRegion::set3pDir(AcGePoint2d p1, AcGePoint2d p2, AcGePoint2d p3, int inUcs) {
  assertWriteEnabled();
  const AcGeVector2d d = p1 - p2;
  const AcGeVector2d n = d.perpVector();
  AcGePoint2d a, b;
  // Both missing corners are found before the outline is touched, so an answer of 0 leaves the
  // region unchanged.
  if (!AcGeLine2d(p1, d).intersectWith(AcGeLine2d(p3, n), a)) return 0;
  if (!AcGeLine2d(p3, d).intersectWith(AcGeLine2d(p1, n), b)) return 0;
  createRectangle(p1, a, p3, b, inUcs);
  calcTextPt();
  return 1;
}

int TRV_CRegion::createRectangle(AcGePoint2d p0, AcGePoint2d p1, AcGePoint2d p2, AcGePoint2d p3,
                                 int inUcs) {
  m_RectFlag = 1;
  const AcGePoint2d corners[4] = {p0, p1, p2, p3};
  if (numVerts() == 0) {
    for (const AcGePoint2d& corner : corners) addVertexAt(numVerts(), corner);
    setClosed(Adesk::kTrue);
    if (inUcs) transformByUcs();
    return 1;
  }
  // An existing outline already has its plane, so each corner is converted into that plane's
  // coordinates instead of transforming the whole region.
  const AcGeVector3d n = normal();
  const ads_point normalPt = {n.x, n.y, n.z};
  for (unsigned int i = 0; i < 4; ++i) {
    AcGePoint2d corner = corners[i];
    if (inUcs) {
      ads_point point = {corner.x, corner.y, 0.0};
      acdbUcs2Ecs(point, point, normalPt, Adesk::kFalse);
      corner.set(point[0], point[1]);
    }
    // Replacing in place also fills up a short outline: with three vertices, 0 to 2 are exchanged
    // and 3 is added. The new vertices carry no bulge.
    if (i < numVerts()) removeVertexAt(i);
    addVertexAt(i, corner);
  }
  // A rectangle has four corners: what a polygon had beyond them goes.
  while (numVerts() > 4) removeVertexAt(numVerts() - 1);
  setClosed(Adesk::kTrue);
  return 1;
}

int TRV_CRegion::getEdgePoints3d(AcGePoint3dArray& points) const {
  assertReadEnabled();
  // A polygon gets an emptied array, whereas a rectangle's points are appended, so callers pass an
  // empty one.
  if (m_RectFlag == 0 || numVerts() < 4) {
    points.setLogicalLength(0);
    return 1;
  }
  for (unsigned int i = 0; i < 4; ++i) {
    AcGePoint3d from, to;
    getPointAt(i, from);
    // Midpoint i belongs to the side from vertex i to the next, side 3 closing back to 0.
    // moveStretchPointsAt relies on this numbering.
    getPointAt((i + 1) % 4, to);
    points.append(to + (from - to) / 2.0);
  }
  return 1;
}

int TRV_CRegion::getMovePoint3d(AcGePoint3d&) const { return 0; }

Adesk::Int16 TRV_CRegion::isPointInside(const AcGePoint3d& point) const {
  AcDbExtents extents;
  if (!outlineExtents(extents, 417)) return 0;
  const AcGePoint3d min = extents.minPoint(), max = extents.maxPoint();
  // The cheap box test comes first and ignores z.
  if (point.x < min.x || point.x > max.x || point.y < min.y || point.y > max.y) return 0;
  // Inside the box, a region not yet in a database gets -1, meaning undecided, so callers must not
  // read the result as a plain yes or no.
  if (objectId().isNull()) return -1;
  return trv_isPointInsideCurve(this, point) == 1 ? 1 : 0;
}

// Appends the polyline's vertices to the region's own and then erases the polyline. An object that
// cannot be opened or is no polyline leaves the region as it was.
void TRV_CRegion::takeOverOutline(AcDbObjectId polylineId) {
  TRV_CClosing<AcDbEntity> entity;
  if (trvOpenObject(entity.out(), polylineId, AcDb::kForRead) != Acad::eOk) return;
  const AcDbPolyline* source = AcDbPolyline::cast(entity.get());
  if (source == nullptr) {
    entity.close();
    return;
  }
  setPropertiesFrom(source);
  setNormal(source->normal());
  setElevation(source->elevation());
  setThickness(source->thickness());
  for (unsigned int i = 0; i < source->numVerts(); ++i) {
    AcGePoint2d point;
    double bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
    source->getPointAt(i, point);
    source->getBulgeAt(i, bulge);
    source->getWidthsAt(i, startWidth, endWidth);
    addVertexAt(numVerts(), point, bulge, startWidth, endWidth);
  }
  // The region is closed even when the source polyline was open.
  setClosed(Adesk::kTrue);
  // The source was opened for read and erasing needs write; if the upgrade fails, the polyline
  // stays in the drawing beside the region.
  if (entity->upgradeOpen() == Acad::eOk) entity->erase();
  entity.close();
}
