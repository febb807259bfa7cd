// The rectangle: construction from two or three points, its centre and side midpoints, and its
// records (the polyline's, under the rectangle's class).
#include "TRV_CRectangle.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbUcs.h"
#include "AcGeLine2d.h"
#include "AcGeMatrix3d.h"
#include "trv_recordframe.h"

HOST_RX_DEFINE_MEMBERS(TRV_CRectangle);
HOST_RX_DEFINE_RXINIT(TRV_CRectangle, AcDbPolyline, 25, 76, 0x3FF, "TRV_RECTLWPOLYLINE", "TARPLAN_DBX");

// Null until setProtExt is called. The class stores the pointer without owning it, and grip
// editing falls back to its own code while it is null.
TRV_CRectangle2ARX* TRV_CRectangle::ms_pProtExt = nullptr;

namespace {

// The meeting point of the line through p along v and the line through q along w.
bool meet(const AcGePoint2d& p, const AcGeVector2d& v, const AcGePoint2d& q, const AcGeVector2d& w,
          AcGePoint2d& point) {
  // False for parallel lines, which is how the construction methods learn that their input spans
  // no rectangle.
  return AcGeLine2d(p, v).intersectWith(AcGeLine2d(q, w), point);
}

// The foot of p on the line through q along v.
bool foot(const AcGePoint2d& p, const AcGePoint2d& q, const AcGeVector2d& v, AcGePoint2d& point) {
  // Intersects the line with its perpendicular through p.
  return meet(q, v, p, v.perpVector(), point);
}

AcGePoint2d mirrored(AcGePoint2d point, const AcGeLine2d& line) { return point.mirror(line); }

}  // namespace

// The 4 reserves room and adds no vertices, so numVerts() is still 0 and the first create takes
// its branch for a new polyline.
TRV_CRectangle::TRV_CRectangle() : AcDbPolyline(4) {}

TRV_CRectangle::TRV_CRectangle(const AcGePoint2d& p0, const AcGePoint2d& p1, const AcGePoint2d& p2,
                               const AcGePoint2d& p3, int ucs)
    : AcDbPolyline(4) {
  create(p0, p1, p2, p3, ucs);
}

TRV_CRectangle::TRV_CRectangle(const TRV_CRectangle& other) : AcDbPolyline(4) { *this = other; }

TRV_CRectangle& TRV_CRectangle::operator=(const TRV_CRectangle& other) {
  if (this == &other) return *this;
  // Drops the present vertices, so that the loop below appends to an empty polyline whatever this
  // one held before.
  reset(Adesk::kFalse, 0);
  for (unsigned int i = 0; i < other.numVerts(); ++i) {
    AcGePoint2d point;
    double bulge = 0.0, startWidth = -1.0, endWidth = -1.0;
    other.getPointAt(i, point);
    other.getBulgeAt(i, bulge);
    other.getWidthsAt(i, startWidth, endWidth);
    addVertexAt(i, point, bulge, startWidth, endWidth);
  }
  setClosed(other.isClosed());
  setNormal(other.normal());
  setElevation(other.elevation());
  setThickness(other.thickness());
  setPropertiesFrom(&other);
  return *this;
}

TRV_CRectangle::~TRV_CRectangle() = default;

// Writes the corners in one of two ways. A polyline without vertices is built flat and then
// carried as a whole into the UCS, which also gives it its normal and elevation. One that has
// vertices keeps its plane, and the corners are converted into it one by one.
void TRV_CRectangle::create(const AcGePoint2d& c0, const AcGePoint2d& c1, const AcGePoint2d& c2,
                            const AcGePoint2d& c3, int ucs) {
  const AcGePoint2d corners[4] = {c0, c1, c2, c3};
  if (numVerts() == 0) {
    for (unsigned int i = 0; i < 4; ++i) addVertexAt(i, corners[i], 0.0, -1.0, -1.0);
    setClosed(Adesk::kTrue);
    if (ucs != 0) {
      AcGeMatrix3d toWorld;
      acdbUcsMatrix(toWorld, acdbHostApplicationServices()->workingDatabase());
      transformBy(toWorld);
    }
    return;
  }
  const AcGeVector3d n = normal();
  const ads_point along = {n.x, n.y, n.z};
  for (unsigned int i = 0; i < 4; ++i) {
    AcGePoint2d point = corners[i];
    if (ucs != 0) {
      const ads_point from = {point.x, point.y, 0.0};
      ads_point to;
      // Converts a point, not a displacement. The resulting z is dropped, so the polyline's
      // elevation stays as it was.
      acdbUcs2Ecs(from, to, along, Adesk::kFalse);
      point.set(to[0], to[1]);
    }
    // Removing before inserting at the same index keeps the vertex count. If there are fewer than
    // four vertices, the missing ones are appended. A replaced vertex loses its bulge and its own
    // widths.
    if (i < numVerts()) removeVertexAt(i);
    addVertexAt(i, point, 0.0, -1.0, -1.0);
  }
  setClosed(Adesk::kTrue);
}

int TRV_CRectangle::set2p(const AcGePoint2d& p1, const AcGePoint2d& p2, int ucs) {
  // (0,0) and (4,3) give (0,0), (0,3), (4,3), (4,0). Nothing is intersected here, so equal
  // coordinates are accepted and give a collapsed rectangle.
  create(p1, AcGePoint2d(p1.x, p2.y), p2, AcGePoint2d(p2.x, p1.y), ucs);
  return 1;
}

int TRV_CRectangle::set3p(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3, int ucs) {
  const AcGeVector2d v = p1 - p2;
  AcGePoint2d c, d;
  // Drops p1 and p2 squarely onto the line through p3. With (0,0), (4,0) and (1,3) the feet are
  // (0,3) and (4,3), so only the distance of p3 from the side counts.
  if (!foot(p1, p3, v, c) || !foot(p2, p3, v, d)) return 0;
  create(p1, p2, d, c, ucs);
  return 1;
}

// Also carries the corner and side moves of the editing code, which pass the fixed corner as p1
// and the vertex index as sel.
int TRV_CRectangle::set3pDir(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3, int ucs,
                             int sel) {
  const AcGeVector2d v = p1 - p2;
  AcGePoint2d a, b;
  // With p1 = (0,0), p2 = (4,0) and p3 = (5,3), A is (5,0) and B is (0,3). The length of p1-p2
  // does not matter, only its direction.
  if (!foot(p3, p1, v, a) || !foot(p1, p3, v, b)) return 0;
  // Round the rectangle the corners follow p3, B, p1, A; sel says where p3 starts.
  const AcGePoint2d cycle[4] = {p3, b, p1, a};
  // Rotates the cycle without reversing it. For sel = 1 the start is 3, giving A, p3, B, p1 with
  // p3 at vertex 1; sel = 6 starts at 2 and puts p3 at vertex 2.
  const int start = (sel >= 0 && sel <= 8) ? (4 - sel % 4) % 4 : 2;
  create(cycle[start], cycle[(start + 1) % 4], cycle[(start + 2) % 4], cycle[(start + 3) % 4], ucs);
  return 1;
}

int TRV_CRectangle::setCenter(const AcGePoint2d& c, const AcGePoint2d& p, const AcGePoint2d& q, int ucs) {
  const AcGeVector2d v = c - p;
  AcGePoint2d test, x;
  // Only x is used further; the first intersection is a check. With c = (0,0), p = (4,0) and q =
  // (1,2) the corner x is (4,2).
  if (!meet(q, v, c, v.perpVector(), test) || !meet(q, v, p, v.perpVector(), x)) return 0;
  const AcGeLine2d m1(c, v), m2(c, v.perpVector());
  // Mirroring x on the two axes through c gives the other corners, here (-4,-2), (-4,2), (4,2),
  // (4,-2).
  create(mirrored(mirrored(x, m1), m2), mirrored(x, m2), x, mirrored(x, m1), ucs);
  return 1;
}

int TRV_CRectangle::setCenterDir(const AcGePoint2d& c, const AcGePoint2d& d, const AcGePoint2d& q, int ucs) {
  const AcGeVector2d v = c - d;
  AcGePoint2d test1, test2;
  // Both feet serve only as a check, since q is already a corner and is mirrored directly.
  if (!foot(q, c, v, test1) || !foot(c, q, v, test2)) return 0;
  const AcGeLine2d m1(c, v), m2(c, v.perpVector());
  create(mirrored(mirrored(q, m1), m2), mirrored(q, m2), q, mirrored(q, m1), ucs);
  return 1;
}

int TRV_CRectangle::setBase(const AcGePoint2d& b, const AcGePoint2d& p, const AcGePoint2d& q, int ucs) {
  const AcGeVector2d v = b - p;
  AcGePoint2d test, x;
  // x is the corner above p at the height of q. For b = (0,0), p = (4,0) and q = (1,3) it is
  // (4,3), and mirroring on the line through b gives (-4,0) and (-4,3).
  if (!meet(q, v, b, v.perpVector(), test) || !meet(q, v, p, v.perpVector(), x)) return 0;
  const AcGeLine2d m(b, v.perpVector());
  create(mirrored(p, m), p, x, mirrored(x, m), ucs);
  return 1;
}

int TRV_CRectangle::setBaseDir(const AcGePoint2d& b, const AcGePoint2d& d, const AcGePoint2d& q, int ucs) {
  const AcGeVector2d v = b - d;
  AcGePoint2d x1, test;
  // x1 is the base corner below q, and test is only a check. With b = (0,0), d = (1,0) and q =
  // (4,3), x1 is (4,0).
  if (!foot(q, b, v, x1) || !foot(b, q, v, test)) return 0;
  const AcGeLine2d m(b, v.perpVector());
  create(mirrored(x1, m), x1, q, mirrored(q, m), ucs);
  return 1;
}

// ---- queries ----

AcGePoint2d TRV_CRectangle::vertex2d(unsigned int index) const {
  AcGePoint2d point;
  // The status is not looked at, so callers keep the index below numVerts().
  getPointAt(index, point);
  return point;
}

AcGePoint2d TRV_CRectangle::toPlane(const AcGePoint3d& world) const {
  const AcGeVector3d n = normal();
  const ads_point along = {n.x, n.y, n.z};
  const ads_point from = {world.x, world.y, world.z};
  ads_point to;
  acdbWcs2Ecs(from, to, along, Adesk::kFalse);
  // Dropping the z projects a point that lies off the plane onto it along the normal.
  return AcGePoint2d(to[0], to[1]);
}

// A polyline of fewer than four vertices has no diagonals.
int TRV_CRectangle::getCenterPoint2d(AcGePoint2d& center) const {
  if (numVerts() < 4) return 0;
  // Fails when the diagonals are parallel, as in a rectangle collapsed to a line.
  return AcGeLine2d(vertex2d(0), vertex2d(2)).intersectWith(AcGeLine2d(vertex2d(1), vertex2d(3)), center) ? 1
                                                                                                            : 0;
}

int TRV_CRectangle::getCenterPoint3d(AcGePoint3d& center) const {
  AcGePoint2d inPlane;
  if (!getCenterPoint2d(inPlane)) return 0;
  const AcGeVector3d n = normal();
  const ads_point along = {n.x, n.y, n.z};
  // The elevation supplies the z that the plane point lacks. Without it the centre would land in
  // the parallel plane through the origin.
  const ads_point from = {inPlane.x, inPlane.y, elevation()};
  ads_point to;
  acdbEcs2Wcs(from, to, along, Adesk::kFalse);
  center.set(to[0], to[1], to[2]);
  return 1;
}

int TRV_CRectangle::getEdgePoints3d(AcGePoint3dArray& points) const {
  if (numVerts() < 4) return 0;
  for (unsigned int k = 0; k < 4; ++k) {
    AcGePoint3d start, end;
    getPointAt(k, start);
    getPointAt((k + 1) % 4, end);
    // Appends without clearing, so callers that index the result by side must pass an empty array.
    // Entry k belongs to the side from vertex k to k + 1, and entry 3 closes back to vertex 0.
    points.append(end + (start - end) / 2.0);
  }
  return 1;
}

TRV_CRectangle2ARX* TRV_CRectangle::getProtExt() { return ms_pProtExt; }
void TRV_CRectangle::setProtExt(TRV_CRectangle2ARX* protExt) { ms_pProtExt = protExt; }

// ---- records: the polyline's ----

Acad::ErrorStatus TRV_CRectangle::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    // The filer is asked only once the polyline has read its fields without error. A field added
    // to the class would have to be read and written in the same order in all four record methods.
    const Acad::ErrorStatus es = AcDbPolyline::dwgInFields(filer);
    return es != Acad::eOk ? es : filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRectangle::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    // The outcome is taken from the filer, which holds the state of the whole write.
    AcDbPolyline::dwgOutFields(filer);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRectangle::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    const Acad::ErrorStatus es = AcDbPolyline::dxfInFields(filer);
    return es != Acad::eOk ? es : filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRectangle::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    AcDbPolyline::dxfOutFields(filer);
    return filer->filerStatus();
  });
}
