#include "DrawCost.h"

#include <algorithm>
#include <cstring>

#include "AcDb2dPolyline.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbHatch.h"
#include "AcDbLine.h"
#include "AcDbMInsertBlock.h"
#include "AcDbMText.h"
#include "AcDbPolyline.h"
#include "AcDbSpline.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "DrawOrder.h"

namespace host::svg {

namespace {
constexpr std::uint64_t kMore = DrawCost::kCounted + 1;

// A polyline draws segment by segment, two points each.
std::uint64_t segmentPoints(unsigned int vertices) { return vertices > 1 ? 2 * (std::uint64_t{vertices} - 1) : 1; }
}  // namespace

std::uint64_t DrawCost::plus(std::uint64_t a, std::uint64_t b) {
  return std::min(std::min(a, kMore) + std::min(b, kMore), kMore);
}

std::uint64_t DrawCost::times(std::uint64_t a, std::uint64_t b) {
  a = std::min(a, kMore);
  b = std::min(b, kMore);
  return b != 0 && a > kMore / b ? kMore : std::min(a * b, kMore);
}

std::string DrawCost::count(std::uint64_t n) {
  return n > kCounted ? "more than " + std::to_string(kCounted) : std::to_string(n);
}

std::uint64_t ownCost(const AcDbEntity& entity) {
  std::uint64_t points = 1;
  if (AcDbLine::cast(&entity) != nullptr) points = 2;
  else if (const auto* polyline = AcDbPolyline::cast(&entity)) points = segmentPoints(polyline->numVerts());
  else if (const auto* old = AcDb2dPolyline::cast(&entity)) points = segmentPoints(old->numVerts());
  else if (const auto* text = AcDbText::cast(&entity)) points = std::strlen(text->textStringConst());
  else if (const auto* mtext = AcDbMText::cast(&entity)) points = std::strlen(mtext->contentsConst());
  else if (const auto* hatch = AcDbHatch::cast(&entity)) points = static_cast<std::uint64_t>(hatch->numLoops());
  else if (const auto* spline = AcDbSpline::cast(&entity))
    points = static_cast<std::uint64_t>(std::max(spline->numControlPoints(), spline->numFitPoints()));
  return std::max<std::uint64_t>(points, 1);
}

void DrawCost::hold(AcDbObjectId id, const AcDbEntity& entity) {
  if (m_heldIds.insert(id).second) m_held = plus(m_held, ownCost(entity));
}

void DrawCost::addSpace(AcDbObjectId blockId) {
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(blockId.hostObject());
  if (block == nullptr) return;
  ++m_spaces[blockId];
  for (AcDbObjectId id : drawOrder(*block)) {
    const auto* entity = dynamic_cast<const AcDbEntity*>(id.hostObject());
    if (entity == nullptr || entity->isErased()) continue;
    hold(id, *entity);
    if (m_shown(entity)) m_drawn = plus(m_drawn, entityCost(*entity, 0));
  }
}

std::uint64_t DrawCost::limit() const { return std::max(kAllowance, times(m_held, kPerHeld)); }

std::string DrawCost::cause() const {
  int viewports = 0;
  for (const auto& [space, times] : m_spaces) viewports = std::max(viewports, times);
  if (viewports < 2) return "its block inserts";
  const std::string shown = "its " + std::to_string(viewports) + " viewports";
  return m_inserted ? "its block inserts and " + shown : shown;
}

// As AcDbBlockReference draws its content: every live entity but attribute definitions, and
// nothing of a block inserted deeper than inserts draw.
std::uint64_t DrawCost::content(AcDbObjectId blockId, int depth) {
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(blockId.hostObject());
  if (block == nullptr || depth >= AcDbBlockReference::kMaxDrawNesting) return 0;
  const auto known = m_content.find({blockId, depth});
  if (known != m_content.end()) return known->second;
  std::uint64_t drawn = 0;
  for (const AcDbObjectId& id : block->hostEntityIds()) {
    const AcDbEntity* entity = AcDbEntity::cast(id.hostObject());
    if (entity == nullptr || entity->isErased() || AcDbAttributeDefinition::cast(entity) != nullptr) continue;
    hold(id, *entity);
    drawn = plus(drawn, entityCost(*entity, depth + 1));
  }
  m_content.emplace(std::make_pair(blockId, depth), drawn);
  return drawn;
}

// An insert counts one wherever it is drawn, and its block's content at each of its places.
std::uint64_t DrawCost::entityCost(const AcDbEntity& entity, int depth) {
  const AcDbBlockReference* insert = AcDbBlockReference::cast(&entity);
  if (insert == nullptr) return ownCost(entity);
  std::uint64_t places = 1;
  if (const AcDbMInsertBlock* grid = AcDbMInsertBlock::cast(&entity))
    places = std::uint64_t{grid->columns()} * grid->rows();
  const std::uint64_t drawn = times(places, content(insert->blockTableRecord(), depth));
  if (drawn > 0) m_inserted = true;
  return plus(1, drawn);
}

}  // namespace host::svg
