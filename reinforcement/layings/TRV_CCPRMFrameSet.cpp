#include "TRV_CCPRMFrameSet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "AcDbExtents.h"
#include "AcGeVector3d.h"
#include "TRV_CCPRMFrame.h"
#include "trv_meshgeometry.h"
#include "trv_polyline.h"

namespace {

// A frame's outline extents in plan, widened a little so that rounding never keeps out a
// point the outline test takes in.
struct Entry {
  double x0, y0, x1, y1;
  TRV_CCPRMFrame* frame;
  bool holdsInPlan(const AcGePoint3d& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// A frame spanning more cells than this is looked at for every point instead.
constexpr long kMostCells = 16;

bool planExtents(const TRV_CCPRMFrame& frame, Entry& entry) {
  // Flat in plan only: for any other normal the plan box says nothing of the outline's plane.
  if (!frame.normal().isEqualTo(AcGeVector3d::kZAxis)) return false;
  AcDbExtents extents;
  // The outline alone: the frame's own extents take in its text.
  if (frame.AcDbPolyline::getGeomExtents(extents) != Acad::eOk) return false;
  const AcGePoint3d low = extents.minPoint(), high = extents.maxPoint();
  if (!(low.x <= high.x && low.y <= high.y)) return false;
  const double margin =
      1e-7 * (1.0 + std::max({std::fabs(low.x), std::fabs(low.y), std::fabs(high.x), std::fabs(high.y)}));
  entry = {low.x - margin, low.y - margin, high.x + margin, high.y + margin, const_cast<TRV_CCPRMFrame*>(&frame)};
  return true;
}

bool outlineHolds(const TRV_CCPRMFrame& frame, const AcGePoint3d& point) {
  // The outline alone: the frame's own curve queries answer from its drawing, text included.
  AcDbPolyline outline;
  trv_copyPoly(frame, outline);
  return trvTestPtInside(point, outline, 0) != 0;
}

}  // namespace

struct TRV_CCPRMFrameSet::Index {
  // Frames whose outline may change unseen (outside a drawing, open for write) or that lie
  // outside the plan: tested in full for every point.
  std::vector<TRV_CCPRMFrame*> loose;
  std::vector<Entry> wide;
  // A grid over the frames' plan extents, about one cell per frame; each cell's frames in
  // address order, cell after cell.
  double x0 = 0.0, y0 = 0.0, cellX = 1.0, cellY = 1.0;
  long cols = 0, rows = 0;
  std::vector<std::size_t> start;
  std::vector<Entry> cells;

  long column(double x) const { return std::clamp(static_cast<long>(std::floor((x - x0) / cellX)), 0L, cols - 1); }
  long row(double y) const { return std::clamp(static_cast<long>(std::floor((y - y0) / cellY)), 0L, rows - 1); }

  void build(const std::set<TRV_CCPRMFrame*>& frames) {
    std::vector<Entry> placed;
    for (TRV_CCPRMFrame* frame : frames) {
      Entry entry{};
      if (!frame->isWriteEnabled() && planExtents(*frame, entry))
        placed.push_back(entry);
      else
        loose.push_back(frame);
    }
    if (placed.empty()) return;
    double x1 = placed.front().x1, y1 = placed.front().y1;
    x0 = placed.front().x0;
    y0 = placed.front().y0;
    for (const Entry& e : placed) {
      x0 = std::min(x0, e.x0);
      y0 = std::min(y0, e.y0);
      x1 = std::max(x1, e.x1);
      y1 = std::max(y1, e.y1);
    }
    const long n = static_cast<long>(placed.size());
    const double width = std::max(x1 - x0, 1e-9), height = std::max(y1 - y0, 1e-9);
    cols = std::clamp(std::lround(std::sqrt(static_cast<double>(n) * width / height)), 1L, n);
    rows = std::clamp(n / cols, 1L, n);
    cellX = width / static_cast<double>(cols);
    cellY = height / static_cast<double>(rows);

    std::vector<Entry> inGrid;
    for (const Entry& e : placed) {
      const long spanned = (column(e.x1) - column(e.x0) + 1) * (row(e.y1) - row(e.y0) + 1);
      (spanned > kMostCells ? wide : inGrid).push_back(e);
    }
    start.assign(static_cast<std::size_t>(cols * rows) + 1, 0);
    const auto eachCell = [this](const Entry& e, const auto& visit) {
      for (long r = row(e.y0); r <= row(e.y1); ++r)
        for (long c = column(e.x0); c <= column(e.x1); ++c) visit(static_cast<std::size_t>(r * cols + c));
    };
    for (const Entry& e : inGrid) eachCell(e, [this](std::size_t cell) { ++start[cell + 1]; });
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    cells.resize(start.back());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (const Entry& e : inGrid) eachCell(e, [&](std::size_t cell) { cells[next[cell]++] = e; });
  }
};

TRV_CCPRMFrameSet::TRV_CCPRMFrameSet() = default;
TRV_CCPRMFrameSet::TRV_CCPRMFrameSet(const TRV_CCPRMFrameSet& other) : m_frames(other.m_frames) {}
TRV_CCPRMFrameSet& TRV_CCPRMFrameSet::operator=(const TRV_CCPRMFrameSet& other) {
  m_frames = other.m_frames;
  invalidate();
  return *this;
}
TRV_CCPRMFrameSet::~TRV_CCPRMFrameSet() = default;

void TRV_CCPRMFrameSet::invalidate() { m_index.reset(); }

void TRV_CCPRMFrameSet::insert(TRV_CCPRMFrame* frame) {
  m_frames.insert(frame);
  invalidate();
}

void TRV_CCPRMFrameSet::erase(const TRV_CCPRMFrame* frame) {
  if (m_frames.erase(const_cast<TRV_CCPRMFrame*>(frame)) != 0) invalidate();
}

void TRV_CCPRMFrameSet::clear() {
  m_frames.clear();
  invalidate();
}

void TRV_CCPRMFrameSet::dropErased() {
  if (std::erase_if(m_frames, [](const TRV_CCPRMFrame* frame) { return frame->isErased(); }) != 0) invalidate();
}

const TRV_CCPRMFrameSet::Index& TRV_CCPRMFrameSet::index() {
  if (m_index == nullptr) {
    // Erased frames leave the set here, once per index, rather than at every lookup.
    dropErased();
    auto built = std::make_unique<Index>();
    built->build(m_frames);
    m_index = std::move(built);
  }
  return *m_index;
}

TRV_CCPRMFrame* TRV_CCPRMFrameSet::frameAt(const AcGePoint3d& point) {
  const Index& found = index();
  // Each list is in address order: the first frame of a list that holds the point is its
  // answer, and nothing past the best so far can be better.
  TRV_CCPRMFrame* best = nullptr;
  const auto before = [&best](const TRV_CCPRMFrame* frame) {
    return best == nullptr || std::less<const TRV_CCPRMFrame*>()(frame, best);
  };
  const auto take = [&](TRV_CCPRMFrame* frame) {
    if (frame->isErased() || !outlineHolds(*frame, point)) return false;
    best = frame;
    return true;
  };
  const auto search = [&](const Entry* from, const Entry* to) {
    for (const Entry* e = from; e != to && before(e->frame); ++e)
      if (e->holdsInPlan(point) && take(e->frame)) return;
  };
  if (found.cols > 0) {
    const double cx = (point.x - found.x0) / found.cellX, cy = (point.y - found.y0) / found.cellY;
    if (cx >= 0.0 && cy >= 0.0 && cx <= static_cast<double>(found.cols) && cy <= static_cast<double>(found.rows)) {
      const std::size_t cell = static_cast<std::size_t>(found.row(point.y) * found.cols + found.column(point.x));
      search(found.cells.data() + found.start[cell], found.cells.data() + found.start[cell + 1]);
    }
  }
  search(found.wide.data(), found.wide.data() + found.wide.size());
  for (TRV_CCPRMFrame* frame : found.loose)
    if (!before(frame) || take(frame)) break;
  return best;
}

void TRV_CCPRMFrameSets::forget(const TRV_CCPRMFrame* frame) {
  if (m_pMap == nullptr) return;
  for (auto& entry : *m_pMap) entry.second.erase(frame);
}

TRV_CCPRMFrameSet& TRV_CCPRMFrameSets::live(AcDbDatabase* db) {
  TRV_CCPRMFrameSet& frames = get(db);
  frames.dropErased();
  return frames;
}

void TRV_CCPRMFrameSets::invalidate(AcDbDatabase* db) {
  if (m_pMap == nullptr || db == nullptr) return;
  if (const auto it = m_pMap->find(db); it != m_pMap->end()) it->second.invalidate();
}
