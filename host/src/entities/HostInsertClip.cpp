#include "HostInsertClip.h"

#include <cmath>

#include "AcDbBlockReference.h"
#include "AcDbDictionary.h"
#include "AcDbProxyObject.h"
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

// The record as the format lays it out: the boundary's count and points in the clip's frame,
// its normal and origin, the clipping switch, the front and back planes with their distances,
// then the inverse of the insert's placement when it was clipped and the block's frame to the
// clip's frame (each 12 reals, the rows of a 3 x 4 matrix).
HostInsertClip readFilter(AcDbObjectId filterId, const std::vector<HostDxfItem>& items, std::size_t first) {
  HostInsertClip clip;
  clip.filterId = filterId;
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
  AcGeMatrix3d toClip;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column) toClip.entry[row][column] = values[12 + 4 * row + column];
  // Pictures are plans: a boundary is applied where it lies in the block's x-y plane.
  const bool plan = std::fabs(normal.x) < 1e-9 && std::fabs(normal.y) < 1e-9 && normal.z > 0.0 &&
                    std::fabs(toClip.entry[2][0]) < 1e-9 && std::fabs(toClip.entry[2][1]) < 1e-9 &&
                    std::fabs(toClip.entry[0][2]) < 1e-9 && std::fabs(toClip.entry[1][2]) < 1e-9;
  const double determinant = toClip.entry[0][0] * toClip.entry[1][1] - toClip.entry[0][1] * toClip.entry[1][0];
  if (!plan || !(std::fabs(determinant) > 1e-12)) {
    clip.why = "an insert's clip whose boundary does not lie in the block's plan";
    return clip;
  }
  if (front != 0 || back != 0) {
    clip.why = "an insert's clip by front or back planes, which a plan cannot show";
    return clip;
  }
  if (count == 2) {
    const AcGePoint3d low = boundary[0], high = boundary[1];
    boundary = {low, AcGePoint3d(high.x, low.y, 0.0), high, AcGePoint3d(low.x, high.y, 0.0)};
  }
  const AcGeMatrix3d toBlock = toClip.inverse();
  double area = 0.0;
  for (std::size_t i = 0; i < boundary.size(); ++i) {
    const AcGePoint3d& a = boundary[i];
    const AcGePoint3d& b = boundary[(i + 1) % boundary.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (!(std::fabs(area) > 0.0)) {
    clip.why = "an insert's clip whose boundary encloses nothing";
    return clip;
  }
  for (const AcGePoint3d& p : boundary) clip.outline.push_back(toBlock * AcGePoint3d(p.x, p.y, 0.0));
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
  return readFilter(filterId, *items, first);
}
