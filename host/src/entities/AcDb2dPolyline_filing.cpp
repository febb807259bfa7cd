// Records of the 2D polyline.
//   DWG: Int16 type, Bool closed, Double elevation, Double thickness, Double default start
//        and end width, Vector3d normal, Int32 vertex count; per vertex Point2d, Double
//        bulge, Double start width, Double end width.
//   DXF: POLYLINE, followed by VERTEX records and a SEQEND (HostDxfCommon.h).
#include <cstring>
#include <string>

#include "AcDb2dPolyline.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "HostDxfCommon.h"
#include "HostDxfItemFiler.h"
#include "HostDxfSubEntities.h"

using namespace host::filing;

namespace {
// Bits of group 70, combined with OR: a closed quadratic spline writes 1 | 4 = 5.
constexpr int kClosed = 1;
constexpr int kCurveFit = 2;
constexpr int kSplineFit = 4;
// Values of group 75, compared as whole numbers and not as bits. They matter only when the spline
// bit of group 70 is set.
constexpr int kQuadratic = 5;
constexpr int kCubic = 6;

// Guards the cast from a filed integer to the enum; it relies on the enum running without gaps
// from simple to cubic.
bool validType(int type) { return type >= AcDb::k2dSimplePoly && type <= AcDb::k2dCubicSplinePoly; }
}  // namespace

// The order of the writes is the record format, so a change here needs the same change in
// dwgInFields. The count goes ahead of the vertices because the reader needs it to know where they
// stop. Widths are written raw, negative ones included, so a vertex that follows the defaults
// still does so after reading.
Acad::ErrorStatus AcDb2dPolyline::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writeInt16(static_cast<Adesk::Int16>(m_type));
  filer->writeBool(m_closed);
  filer->writeDouble(m_elevation);
  filer->writeDouble(m_thickness);
  filer->writeDouble(m_defaultStartWidth);
  filer->writeDouble(m_defaultEndWidth);
  filer->writeVector3d(m_normal);
  filer->writeInt32(static_cast<Adesk::Int32>(m_vertices.size()));
  for (const Vertex& v : m_vertices) {
    filer->writePoint2d(v.point);
    filer->writeDouble(v.bulge);
    filer->writeDouble(v.startWidth);
    filer->writeDouble(v.endWidth);
  }
  return filer->filerStatus();
}

// Reads into locals and assigns the members only after the whole record has passed its checks. A
// failure therefore leaves this class's members as they were, although the base class has already
// read its own part.
Acad::ErrorStatus AcDb2dPolyline::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer); es != Acad::eOk) return es;
  Adesk::Int16 type = 0;
  bool closed = false;
  double elevation = 0.0, thickness = 0.0, startWidth = 0.0, endWidth = 0.0;
  AcGeVector3d normal;
  filer->readInt16(&type);
  filer->readBool(&closed);
  filer->readDouble(&elevation);
  filer->readDouble(&thickness);
  filer->readDouble(&startWidth);
  filer->readDouble(&endWidth);
  filer->readVector3d(&normal);
  Adesk::Int32 count = 0;
  // The count is checked before it drives the loop below.
  if (!readDwgCount(filer, count, 4)) return filer->filerStatus();
  std::vector<Vertex> vertices;
  // Testing the status on each pass ends the loop at the first failed read instead of running on
  // to the filed count. A vertex read only in part may still be appended, but the status check
  // after the loop discards the list.
  for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
    Vertex v;
    filer->readPoint2d(&v.point);
    filer->readDouble(&v.bulge);
    filer->readDouble(&v.startWidth);
    filer->readDouble(&v.endWidth);
    vertices.push_back(v);
  }
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (!validType(type) || !usableNormal(normal)) return badDwgRecord(filer);
  m_type = static_cast<AcDb::Poly2dType>(type);
  m_closed = closed;
  m_elevation = elevation;
  m_thickness = thickness;
  m_defaultStartWidth = startWidth;
  m_defaultEndWidth = endWidth;
  m_normal = normal;
  m_vertices = std::move(vertices);
  return Acad::eOk;
}

// Writes the polyline's own record only; the vertices go out separately through
// hostDxfSubEntities. The type is split over two groups: a closed cubic spline gives flags 1 | 4 =
// 5 in group 70 and 6 in group 75, while a curve fit sets just its bit and leaves group 75 at 0.
Acad::ErrorStatus AcDb2dPolyline::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbCurve::dxfOutFields(filer); es != Acad::eOk) return es;
  int flags = m_closed ? kClosed : 0;
  int curveType = 0;
  switch (m_type) {
    case AcDb::k2dFitCurvePoly: flags |= kCurveFit; break;
    case AcDb::k2dQuadSplinePoly: flags |= kSplineFit; curveType = kQuadratic; break;
    case AcDb::k2dCubicSplinePoly: flags |= kSplineFit; curveType = kCubic; break;
    default: break;
  }
  filer->writeString(AcDb::kDxfSubclass, "AcDb2dPolyline");
  // Group 66 announces that vertex records follow.
  filer->writeInt16(static_cast<AcDb::DxfCode>(66), 1);
  // Only z carries information here, the elevation; dxfInFields likewise uses just origin.z.
  filer->writePoint3d(static_cast<AcDb::DxfCode>(10), AcGePoint3d(0.0, 0.0, m_elevation));
  // Zero is left out, as the reader starts from a thickness of 0.
  if (m_thickness != 0.0) filer->writeDouble(static_cast<AcDb::DxfCode>(39), m_thickness);
  filer->writeInt16(static_cast<AcDb::DxfCode>(70), static_cast<Adesk::Int16>(flags));
  filer->writeDouble(static_cast<AcDb::DxfCode>(40), m_defaultStartWidth);
  filer->writeDouble(static_cast<AcDb::DxfCode>(41), m_defaultEndWidth);
  filer->writeInt16(static_cast<AcDb::DxfCode>(75), static_cast<Adesk::Int16>(curveType));
  writeNormal(filer, m_normal);
  return filer->filerStatus();
}

// Collects the groups in any order into locals, then assigns the members together. Missing groups
// keep the starting values: a simple open polyline, zero widths and thickness, and a Z normal.
Acad::ErrorStatus AcDb2dPolyline::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDb2dPolyline"); es != Acad::eOk) return es;
  AcGePoint3d origin;
  Adesk::Int32 flags = 0, curveType = 0;
  double thickness = 0.0, startWidth = 0.0, endWidth = 0.0;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 10: ok = takePoint(item, origin); break;
      case 39: ok = takeReal(item, thickness); break;
      case 70: ok = takeInt(item, flags); break;
      case 40: ok = takeReal(item, startWidth); break;
      case 41: ok = takeReal(item, endWidth); break;
      case 75: ok = takeInt(item, curveType); break;
      case 210: ok = takeVector(item, normal) && usableNormal(normal); break;
      default: break;  // 66 and the groups of other programs
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  // The loop ends both at the end of the part and on a read error; es tells the two apart.
  if (es != Acad::eOk) return es;
  // Polylines with 3D or mesh flags are other entities.
  if ((flags & (8 | 16 | 64)) != 0) return badDxfRecord(filer, 70);
  AcDb::Poly2dType type = AcDb::k2dSimplePoly;
  // The spline bit takes precedence over the curve fit bit. Within splines only 5 in group 75
  // gives a quadratic one; any other value, a missing group included, gives a cubic one.
  if (flags & kSplineFit)
    type = curveType == kQuadratic ? AcDb::k2dQuadSplinePoly : AcDb::k2dCubicSplinePoly;
  else if (flags & kCurveFit)
    type = AcDb::k2dFitCurvePoly;
  m_type = type;
  m_closed = (flags & kClosed) != 0;
  m_elevation = origin.z;
  m_thickness = thickness;
  m_defaultStartWidth = startWidth;
  m_defaultEndWidth = endWidth;
  m_normal = normal;
  // The vertices follow as records of their own (hostDxfReadSubEntity).
  m_vertices.clear();
  return Acad::eOk;
}

// Writes one vertex without the common entity part, which hostDxfSubEntities puts in front.
Acad::ErrorStatus AcDb2dPolyline::hostDxfOutVertex(unsigned int index, AcDbDxfFiler* filer) const {
  if (index >= m_vertices.size()) return Acad::eInvalidInput;
  const Vertex& v = m_vertices[index];
  filer->writeString(AcDb::kDxfSubclass, "AcDbVertex");
  filer->writeString(AcDb::kDxfSubclass, "AcDb2dVertex");
  // The elevation is repeated as z in each vertex; hostDxfInVertex drops it again and relies on
  // the polyline's own.
  filer->writePoint3d(static_cast<AcDb::DxfCode>(10), AcGePoint3d(v.point.x, v.point.y, m_elevation));
  // A negative width is left out, because it stands for the polyline's default and is not a width
  // to file.
  if (v.startWidth >= 0.0) filer->writeDouble(static_cast<AcDb::DxfCode>(40), v.startWidth);
  if (v.endWidth >= 0.0) filer->writeDouble(static_cast<AcDb::DxfCode>(41), v.endWidth);
  if (v.bulge != 0.0) filer->writeDouble(static_cast<AcDb::DxfCode>(42), v.bulge);
  filer->writeInt16(static_cast<AcDb::DxfCode>(70), 0);
  return filer->filerStatus();
}

// Appends one vertex, so the records must arrive in drawing order and after dxfInFields, which
// empties the list. The vertex is added only once its record has been read without error.
Acad::ErrorStatus AcDb2dPolyline::hostDxfInVertex(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbVertex"); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDb2dVertex"); es != Acad::eOk) return es;
  // Checked before the record is parsed, so the list cannot grow past kMaxCount however many
  // vertex records follow.
  if (m_vertices.size() >= static_cast<std::size_t>(kMaxCount)) return badDxfRecord(filer, 10);
  Vertex v;
  AcGePoint3d point;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 10: ok = takePoint(item, point); break;
      case 40: ok = takeReal(item, v.startWidth); break;
      case 41: ok = takeReal(item, v.endWidth); break;
      case 42: ok = takeReal(item, v.bulge); break;
      default: break;  // 70 flags, 50 tangent, 91 id
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  v.point.set(point.x, point.y);
  m_vertices.push_back(v);
  return Acad::eOk;
}

// The records that follow a 2D polyline in a DXF file.

Acad::ErrorStatus hostDxfSubEntities(const AcDbEntity* entity, std::vector<HostDxfSubEntity>& records) {
  records.clear();
  const auto* polyline = AcDb2dPolyline::cast(entity);
  if (polyline == nullptr) return Acad::eOk;
  // An empty layer name falls back to layer "0".
  const std::string layer = [&] {
    std::string name = host::filing::recordName(entity->layerId());
    return name.empty() ? std::string("0") : name;
  }();
  // One filer for them all, its items handed over part by part: the reader compares every
  // polyline it reads with these.
  records.reserve(polyline->numVerts() + 1);
  HostDxfItemFiler filer;
  // The loop runs one step past the last vertex on purpose: with 3 vertices, i = 0 to 2 write
  // VERTEX and i = 3 writes SEQEND, which has only the common part.
  for (unsigned int i = 0; i <= polyline->numVerts(); ++i) {
    const bool seqend = i == polyline->numVerts();
    filer.clear();
    filer.writeString(AcDb::kDxfSubclass, "AcDbEntity");
    filer.writeString(static_cast<AcDb::DxfCode>(8), layer.c_str());
    if (!seqend) {
      if (Acad::ErrorStatus es = polyline->hostDxfOutVertex(i, &filer); es != Acad::eOk) return es;
    }
    // Tested before the record is added, so a record that failed to write does not enter the list.
    // Those added earlier stay in it, and the caller has to go by the returned status.
    if (filer.filerStatus() != Acad::eOk) return filer.filerStatus();
    records.push_back({seqend ? "SEQEND" : "VERTEX", {}});
    filer.giveBackItems(records.back().items);
  }
  return Acad::eOk;
}

// Counterpart of hostDxfSubEntities for a single record. eNotApplicable means that the entity or
// the record name is not handled here, as opposed to an error in the data.
Acad::ErrorStatus hostDxfReadSubEntity(AcDbEntity* entity, const char* dxfName, AcDbDxfFiler* filer) {
  auto* polyline = AcDb2dPolyline::cast(entity);
  if (polyline == nullptr || dxfName == nullptr || filer == nullptr) return Acad::eNotApplicable;
  const bool vertex = std::strcmp(dxfName, "VERTEX") == 0;
  if (!vertex && std::strcmp(dxfName, "SEQEND") != 0) return Acad::eNotApplicable;
  // The common part of a sub-entity repeats its owner's; only the polyline's counts.
  if (Acad::ErrorStatus es = host::filing::expectSubclass(filer, "AcDbEntity"); es != Acad::eOk) return es;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  // The empty body is intended: the loop reads past the common items so that the filer stands at
  // the vertex part that hostDxfInVertex expects.
  while (host::filing::nextItem(filer, item, es)) {
  }
  if (es != Acad::eOk) return es;
  // SEQEND has nothing to store, so reading its common part completes it.
  return vertex ? polyline->hostDxfInVertex(filer) : Acad::eOk;
}
