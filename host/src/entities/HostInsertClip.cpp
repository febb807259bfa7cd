#include "HostInsertClip.h"

#include <cmath>
#include <string>
#include <vector>

#include "AcDbBlockReference.h"
#include "AcDbDictionary.h"
#include "AcDbProxyObject.h"
#include "AcGePoint2d.h"
#include "AcGeMatrix3d.h"

namespace {

// The items of the filter's own part, after its subclass marker.
const std::vector<HostDxfItem>* filterItems(const AcDbObject& object, std::size_t& first) {
  const auto* proxy = dynamic_cast<const AcDbProxyObject*>(&object);
  if (proxy == nullptr) return nullptr;
  const std::vector<HostDxfItem>& items = proxy->record().dxfItems;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].code == AcDb::kDxfSubclass && items[i].bytes == "AcDbSpatialFilter") {
      first = i + 1;
      return &items;
    }
  return nullptr;
}

// Reads the items in the record's order (group, value kind); false at the first that differs.
class Items {
 public:
  Items(const std::vector<HostDxfItem>& items, std::size_t at) : m_items(items), m_at(at) {}
  bool point(short code, AcGePoint3d& p) {
    if (!next(code, HostDxfItem::Value::kPoint)) return false;
    const double* c = m_items[m_at++].coordinates;
    p.set(c[0], c[1], c[2]);
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  }
  bool integer(short code, int& value) {
    if (!next(code, HostDxfItem::Value::kInteger)) return false;
    value = m_items[m_at++].integer;
    return true;
  }
  bool real(short code, double& value) {
    if (!next(code, HostDxfItem::Value::kReal)) return false;
    value = m_items[m_at++].coordinates[0];
    return std::isfinite(value);
  }

 private:
  bool next(short code, HostDxfItem::Value kind) const {
    return m_at < m_items.size() && m_items[m_at].code == code && m_items[m_at].value == kind;
  }
  const std::vector<HostDxfItem>& m_items;
  std::size_t m_at;
};

// The points of a boundary as the filter gives them; two points are the opposite corners of a
// rectangle whose sides are those of the block's frame once they are taken there.
std::vector<AcGePoint3d> toBlock(const std::vector<AcGePoint3d>& boundary, const AcGeMatrix3d& placementInverse) {
  std::vector<AcGePoint3d> outline;
  for (const AcGePoint3d& p : boundary) outline.push_back(placementInverse * AcGePoint3d(p.x, p.y, 0.0));
  if (outline.size() == 2) {
    const AcGePoint3d low = outline[0], high = outline[1];
    outline = {low, AcGePoint3d(high.x, low.y, low.z), high, AcGePoint3d(low.x, high.y, low.z)};
  }
  return outline;
}

bool enclosesSomething(const std::vector<AcGePoint3d>& outline) {
  double area = 0.0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const AcGePoint3d& a = outline[i];
    const AcGePoint3d& b = outline[(i + 1) % outline.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return std::fabs(area) > 0.0;
}

// The text item of the given value, from `from` on; items.size() where there is none.
std::size_t findText(const std::vector<HostDxfItem>& items, std::size_t from, const char* value) {
  for (std::size_t i = from; i < items.size(); ++i)
    if (items[i].value == HostDxfItem::Value::kText && items[i].bytes == value) return i;
  return items.size();
}

// The points (group 10) that follow the item at `at`.
std::vector<AcGePoint3d> pointsAfter(const std::vector<HostDxfItem>& items, std::size_t at) {
  std::vector<AcGePoint3d> points;
  for (std::size_t i = at + 1; i < items.size() && items[i].code == 10 && items[i].value == HostDxfItem::Value::kPoint;
       ++i) {
    const double* c = items[i].coordinates;
    if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(c[2])) return {};
    points.emplace_back(c[0], c[1], c[2]);
  }
  return points;
}

enum class Inversion { kNone, kInverted, kUnreadable };

// An inverted clip (one that shows what lies outside its boundary) is told by the round-trip
// record in the filter's extension dictionary: under ACAD_INVERTEDCLIP_ROUNDTRIP the boundary
// that is inverted, under ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE the filter's own boundary as it
// stood then, which tells that no program unaware of the inversion changed the filter since.
// Anything else under the inversion's name cannot be read for certain.
Inversion readInversion(const AcDbObject& filter, const std::vector<AcGePoint3d>& boundary,
                        std::vector<AcGePoint3d>& inverted) {
  const auto* extensions = dynamic_cast<const AcDbDictionary*>(filter.extensionDictionary().hostObject());
  AcDbObjectId roundTripId;
  if (extensions == nullptr || extensions->isErased() ||
      extensions->getAt("ACAD_XREC_ROUNDTRIP", roundTripId) != Acad::eOk)
    return Inversion::kNone;
  const AcDbObject* roundTrip = roundTripId.hostObject();
  if (roundTrip == nullptr || roundTrip->isErased()) return Inversion::kNone;
  const auto* proxy = dynamic_cast<const AcDbProxyObject*>(roundTrip);
  if (proxy == nullptr) return Inversion::kUnreadable;
  const std::vector<HostDxfItem>& items = proxy->record().dxfItems;
  const std::size_t data = findText(items, 0, "AcDbXrecord");
  if (data == items.size()) return Inversion::kUnreadable;
  const std::size_t marker = findText(items, data + 1, "ACAD_INVERTEDCLIP_ROUNDTRIP");
  if (marker == items.size()) return Inversion::kNone;
  inverted = pointsAfter(items, marker);
  const std::size_t compare = findText(items, marker + 1, "ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE");
  if (inverted.size() < 2 || compare == items.size() ||
      findText(items, marker + 1, "ACAD_INVERTEDCLIP_ROUNDTRIP") != items.size())
    return Inversion::kUnreadable;
  const std::vector<AcGePoint3d> stood = pointsAfter(items, compare);
  if (stood.size() != boundary.size()) return Inversion::kUnreadable;
  for (std::size_t i = 0; i < stood.size(); ++i)
    if (!AcGePoint2d(stood[i].x, stood[i].y).isEqualTo(AcGePoint2d(boundary[i].x, boundary[i].y)))
      return Inversion::kUnreadable;
  return Inversion::kInverted;
}

bool isIdentity(const double* rows) {
  for (int i = 0; i < 12; ++i)
    if (std::fabs(rows[i] - (i % 5 == 0 ? 1.0 : 0.0)) > 1e-9) return false;
  return true;
}

// The record as the format lays it out: the boundary's count and points, its normal and
// origin, the clipping switch, the front and back planes with their distances, then two 3 x 4
// matrices of 12 reals each, row by row. The points lie in the drawing's coordinates as the
// insert stood when it was clipped; the first matrix is the inverse of the insert's placement
// then, which takes them into the block's frame, so the clip stays on its part of the block
// however the insert (or a copy, which keeps the filter) is placed later. The second has been
// the identity in every file seen: another is a boundary that lies otherwise.
HostInsertClip readFilter(const AcDbObject& filter, const std::vector<HostDxfItem>& items, std::size_t first) {
  HostInsertClip clip;
  clip.filterId = filter.objectId();
  clip.state = HostInsertClip::State::kNotApplied;
  clip.why = "an insert's clip whose record cannot be read";
  Items in(items, first);
  int count = 0;
  if (!in.integer(70, count) || count < 2 || static_cast<std::size_t>(count) > items.size()) return clip;
  std::vector<AcGePoint3d> boundary(static_cast<std::size_t>(count));
  for (AcGePoint3d& p : boundary)
    if (!in.point(10, p)) return clip;
  AcGePoint3d normal, origin;
  int enabled = 0, front = 0, back = 0;
  double distance = 0.0;
  if (!in.point(210, normal) || !in.point(11, origin) || !in.integer(71, enabled) || !in.integer(72, front))
    return clip;
  if (front != 0 && !in.real(40, distance)) return clip;
  if (!in.integer(73, back) || (back != 0 && !in.real(41, distance))) return clip;
  double values[24];
  for (double& value : values)
    if (!in.real(40, value)) return clip;
  if (enabled == 0) return HostInsertClip{};  // clipping switched off: drawn whole
  AcGeMatrix3d placementInverse;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column) placementInverse.entry[row][column] = values[4 * row + column];
  // Pictures are plans: a boundary is applied where it lies in the x-y plane of the drawing
  // and of the block.
  const AcGeMatrix3d& m = placementInverse;
  const bool plan = std::fabs(normal.x) < 1e-9 && std::fabs(normal.y) < 1e-9 && normal.z > 0.0 &&
                    std::fabs(origin.x) < 1e-9 && std::fabs(origin.y) < 1e-9 && isIdentity(values + 12) &&
                    std::fabs(m.entry[2][0]) < 1e-9 && std::fabs(m.entry[2][1]) < 1e-9 &&
                    std::fabs(m.entry[0][2]) < 1e-9 && std::fabs(m.entry[1][2]) < 1e-9;
  const double determinant = m.entry[0][0] * m.entry[1][1] - m.entry[0][1] * m.entry[1][0];
  if (!plan || !(std::fabs(determinant) > 1e-12)) {
    clip.why = "an insert's clip whose boundary does not lie in the block's plan";
    return clip;
  }
  if (front != 0 || back != 0) {
    clip.why = "an insert's clip by front or back planes, which a plan cannot show";
    return clip;
  }
  std::vector<AcGePoint3d> inverted;
  switch (readInversion(filter, boundary, inverted)) {
    case Inversion::kUnreadable:
      clip.why = "an inverted insert clip whose round-trip data cannot be read for certain";
      return clip;
    case Inversion::kInverted:
      clip.outside = true;
      boundary = inverted;
      break;
    case Inversion::kNone:
      break;
  }
  clip.outline = toBlock(boundary, placementInverse);
  if (!enclosesSomething(clip.outline)) {
    clip.outline.clear();
    clip.outside = false;
    clip.why = "an insert's clip whose boundary encloses nothing";
    return clip;
  }
  clip.state = HostInsertClip::State::kApplied;
  clip.why.clear();
  return clip;
}

}  // namespace

HostInsertClip hostInsertClip(const AcDbBlockReference& insert) {
  const auto* extensions = dynamic_cast<const AcDbDictionary*>(insert.extensionDictionary().hostObject());
  AcDbObjectId filtersId, filterId;
  if (extensions == nullptr || extensions->isErased() || extensions->getAt("ACAD_FILTER", filtersId) != Acad::eOk)
    return {};
  const auto* filters = dynamic_cast<const AcDbDictionary*>(filtersId.hostObject());
  if (filters == nullptr || filters->isErased() || filters->getAt("SPATIAL", filterId) != Acad::eOk) return {};
  const AcDbObject* filter = filterId.hostObject();
  if (filter == nullptr || filter->isErased()) return {};
  std::size_t first = 0;
  const std::vector<HostDxfItem>* items = filterItems(*filter, first);
  if (items == nullptr) {
    HostInsertClip clip;
    clip.state = HostInsertClip::State::kNotApplied;
    clip.filterId = filterId;
    clip.why = "an insert's clip that is no spatial filter the host can read";
    return clip;
  }
  return readFilter(*filter, *items, first);
}
