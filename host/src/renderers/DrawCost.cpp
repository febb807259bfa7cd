#include "DrawCost.h"

#include <algorithm>
#include <limits>

#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbMInsertBlock.h"
#include "AcDbSymbolTableRecord.h"
#include "DrawOrder.h"

namespace host::svg {

namespace {

constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();

std::uint64_t plus(std::uint64_t a, std::uint64_t b) { return a > kMost - b ? kMost : a + b; }

std::uint64_t times(std::uint64_t a, std::uint64_t b) { return b != 0 && a > kMost / b ? kMost : a * b; }

}  // namespace

void DrawCost::addSpace(AcDbObjectId blockId) {
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(blockId.hostObject());
  if (block == nullptr) return;
  for (AcDbObjectId id : drawOrder(*block)) {
    const auto* entity = dynamic_cast<const AcDbEntity*>(id.hostObject());
    if (entity == nullptr || entity->isErased()) continue;
    m_held.insert(id);
    if (m_shown(entity)) m_drawn = plus(m_drawn, entityCost(*entity, 0));
  }
}

bool DrawCost::affordable() const { return m_drawn <= std::max(kAllowance, times(held(), kPerHeld)); }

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
    m_held.insert(id);
    drawn = plus(drawn, entityCost(*entity, depth + 1));
  }
  m_content.emplace(std::make_pair(blockId, depth), drawn);
  return drawn;
}

std::uint64_t DrawCost::entityCost(const AcDbEntity& entity, int depth) {
  const AcDbBlockReference* insert = AcDbBlockReference::cast(&entity);
  if (insert == nullptr) return 1;
  std::uint64_t places = 1;
  if (const AcDbMInsertBlock* grid = AcDbMInsertBlock::cast(&entity))
    places = std::uint64_t{grid->columns()} * grid->rows();
  return plus(1, times(places, content(insert->blockTableRecord(), depth)));
}

}  // namespace host::svg
