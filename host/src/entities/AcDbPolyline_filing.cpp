// Records of the lightweight polyline.
//   DWG: Int32 vertex count, Bool closed, Bool plinegen, Double constant width, Double
//        elevation, Double thickness, Vector3d normal; per vertex Point2d, Double bulge,
//        Double start width, Double end width.
//   DXF: LWPOLYLINE (HostDxfCommon.h).
#include <algorithm>
#include <cmath>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbPolyline.h"
#include "HostDxfCommon.h"

using namespace host::filing;

namespace {
// Bits of the flags group 70. DWG files the same two flags as separate bools, so these values
// matter to DXF alone.
constexpr int kClosed = 1;
constexpr int kPlinegen = 128;
}  // namespace

// DWG values carry no tags, so the order and types here must match dwgInFields call for call. A
// field added on one side only would shift the meaning of everything read after it.
Acad::ErrorStatus AcDbPolyline::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writeInt32(static_cast<Adesk::Int32>(m_vertices.size()));
  filer->writeBool(m_closed);
  filer->writeBool(m_plinegen);
  filer->writeDouble(m_constantWidth);
  filer->writeDouble(m_elevation);
  filer->writeDouble(m_thickness);
  filer->writeVector3d(m_normal);
  for (unsigned int i = 0; i < numVerts(); ++i) {
    // Widths are filed for every vertex, own or not, so each vertex takes the same five doubles
    // and the reader needs no marker.
    const Widths own = widthsOf(i);
    filer->writePoint2d(m_vertices[i].point);
    filer->writeDouble(m_vertices[i].bulge);
    filer->writeDouble(own.start);
    filer->writeDouble(own.end);
  }
  return filer->filerStatus();
}

// Everything is read into locals and assigned only after the checks at the end, so a failed read
// leaves the members set below as they were. The base class part has already been read by then.
Acad::ErrorStatus AcDbPolyline::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer); es != Acad::eOk) return es;
  Adesk::Int32 count = 0;
  if (!readDwgCount(filer, count, 4)) return filer->filerStatus();
  bool closed = false, plinegen = false;
  double constantWidth = 0.0, elevation = 0.0, thickness = 0.0;
  AcGeVector3d normal;
  filer->readBool(&closed);
  filer->readBool(&plinegen);
  filer->readDouble(&constantWidth);
  filer->readDouble(&elevation);
  filer->readDouble(&thickness);
  filer->readVector3d(&normal);
  std::vector<Vertex> vertices;
  std::vector<Widths> widths;  // made only once a vertex has widths of its own
  // The count comes from the record, so it reserves at most 4096 entries up front; a count of
  // 1000000 still works, the vector growing as vertices really arrive.
  vertices.reserve(static_cast<std::size_t>(std::min(count, Adesk::Int32{4096})));
  for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
    Vertex v;
    Widths own;
    filer->readPoint2d(&v.point);
    filer->readDouble(&v.bulge);
    filer->readDouble(&own.start);
    filer->readDouble(&own.end);
    vertices.push_back(v);
    // The vertex is already in the list here, so the earlier ones get default widths first. If
    // index 3 is the first with its own, there are 4 vertices: resize to 3, then the push makes 4.
    if (widths.empty() && own.isOwn()) widths.resize(vertices.size() - 1);
    // The second test is for vertex 0: the resize above is then to 0 and leaves the list empty,
    // yet its widths must be kept.
    if (!widths.empty() || own.isOwn()) widths.push_back(own);
  }
  // Checked before the values are judged, so a read that broke off reports the filer's own error
  // rather than a bad record.
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (!usableNormal(normal) || constantWidth < 0.0) return badDwgRecord(filer);
  // The widths are either empty or exactly one per vertex at this point.
  adoptVertices(std::move(vertices), std::move(widths));
  m_closed = closed;
  m_plinegen = plinegen;
  m_constantWidth = constantWidth;
  m_elevation = elevation;
  m_thickness = thickness;
  m_normal = normal;
  return Acad::eOk;
}

// Group 10 has to come first for each vertex, because dxfInFields gives groups 40, 41 and 42 to
// the latest vertex it has seen.
Acad::ErrorStatus AcDbPolyline::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbCurve::dxfOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(AcDb::kDxfSubclass, "AcDbPolyline");
  filer->writeInt32(static_cast<AcDb::DxfCode>(90), static_cast<Adesk::Int32>(m_vertices.size()));
  // Closed with plinegen gives 1 | 128 = 129. The other flags are stored without these two bits,
  // so they cannot switch either on.
  filer->writeInt16(static_cast<AcDb::DxfCode>(70),
                    static_cast<Adesk::Int16>((m_closed ? kClosed : 0) | (m_plinegen ? kPlinegen : 0) | m_otherFlags));
  // Leaving out a zero loses nothing, as dxfInFields starts width, elevation and thickness at 0.0.
  if (filer->includesDefaultValues() || m_constantWidth != 0.0)
    filer->writeDouble(static_cast<AcDb::DxfCode>(43), m_constantWidth);
  if (m_elevation != 0.0) filer->writeDouble(static_cast<AcDb::DxfCode>(38), m_elevation);
  if (m_thickness != 0.0) filer->writeDouble(static_cast<AcDb::DxfCode>(39), m_thickness);
  for (unsigned int i = 0; i < numVerts(); ++i) {
    const Vertex& v = m_vertices[i];
    const Widths own = widthsOf(i);
    filer->writePoint2d(static_cast<AcDb::DxfCode>(10), v.point);
    // A vertex without widths of its own takes the constant width.
    if (own.start >= 0.0) filer->writeDouble(static_cast<AcDb::DxfCode>(40), own.start);
    if (own.end >= 0.0) filer->writeDouble(static_cast<AcDb::DxfCode>(41), own.end);
    if (v.bulge != 0.0) filer->writeDouble(static_cast<AcDb::DxfCode>(42), v.bulge);
  }
  writeNormal(filer, m_normal);
  return filer->filerStatus();
}

// Groups are taken in whatever order they come, except that 40, 41 and 42 need a vertex before
// them. As in dwgInFields, the members below change only once the whole record has passed.
Acad::ErrorStatus AcDbPolyline::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbPolyline"); es != Acad::eOk) return es;
  // A count of -1 means that no group 90 was read, which turns off the comparison after the loop.
  Adesk::Int32 count = -1, flags = 0;
  double constantWidth = 0.0, elevation = 0.0, thickness = 0.0;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  std::vector<Vertex> vertices;
  // Made at the first width of a vertex's own, then one per vertex.
  std::vector<Widths> widths;
  // Gives the width entry of the latest vertex. With three vertices read and no widths yet, it
  // makes three entries and returns the third. It needs at least one vertex, since back() on an
  // empty list is undefined; cases 40 and 41 therefore test for one before calling it.
  const auto ownWidths = [&]() -> Widths& {
    if (widths.empty()) widths.resize(vertices.size());
    return widths.back();
  };
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  const bool custom = isCustomObject(this);
  while (nextItem(filer, item, es)) {
    // Stands before the switch so that, for custom objects, it also covers the codes the switch
    // passes over.
    if (custom && !fitsItsGroup(item)) return badDxfRecord(filer, item.restype);
    bool ok = true;
    AcGePoint3d point;
    switch (item.restype) {
      case 90:
        ok = takeInt(item, count) && count >= 0 && count <= kMaxCount;
        // Room for the vertices the record announces (within reason: the count may lie), so
        // that a resident polyline holds no spare capacity.
        if (ok && vertices.empty()) vertices.reserve(static_cast<std::size_t>(std::min(count, Adesk::Int32{4096})));
        break;
      case 70: ok = takeInt(item, flags); break;
      case 43: ok = takeReal(item, constantWidth) && constantWidth >= 0.0; break;
      case 38: ok = takeReal(item, elevation); break;
      case 39: ok = takeReal(item, thickness); break;
      case 10:
        // The limit is tested here as well as in case 90, because the announced count may be
        // absent or too small. Only x and y are kept; the height comes from group 38.
        ok = takePoint(item, point) && static_cast<Adesk::Int32>(vertices.size()) < kMaxCount;
        if (ok) {
          vertices.push_back(Vertex{AcGePoint2d(point.x, point.y)});
          // Once the width list exists it must grow with the vertices, or back() would reach the
          // entry of an earlier vertex.
          if (!widths.empty()) widths.emplace_back();
        }
        break;
      case 40: ok = !vertices.empty() && takeReal(item, ownWidths().start); break;
      case 41: ok = !vertices.empty() && takeReal(item, ownWidths().end); break;
      case 42: ok = !vertices.empty() && takeReal(item, vertices.back().bulge); break;
      case 210: ok = takeVector(item, normal) && usableNormal(normal); break;
      default: break;
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  // An announced count must match: 5 announced with 4 vertices read fails the record on group 90.
  if (count >= 0 && count != static_cast<Adesk::Int32>(vertices.size())) return badDxfRecord(filer, 90);
  adoptVertices(std::move(vertices), std::move(widths));
  // For example, flags of 131 (128 + 2 + 1) set both bools and leave 2 as the other bits.
  m_closed = (flags & kClosed) != 0;
  m_plinegen = (flags & kPlinegen) != 0;
  // A plain polyline keeps the other bits in its kept groups, which travel through .cdw too.
  m_otherFlags = custom ? static_cast<Adesk::Int16>(flags & ~(kClosed | kPlinegen)) : 0;
  m_constantWidth = constantWidth;
  m_elevation = elevation;
  m_thickness = thickness;
  m_normal = normal;
  return Acad::eOk;
}
