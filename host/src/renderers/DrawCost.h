#pragma once
// What a picture costs before it is drawn: block inserts multiply, so a small drawing of blocks
// inserted in one another can draw more entities than any picture can hold.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "AcDbObjectId.h"

class AcDbEntity;

namespace host::svg {

class DrawCost {
 public:
  // The entities a space draws at its top level (hidden ones draw nothing, inserted blocks do).
  explicit DrawCost(std::function<bool(const AcDbEntity*)> shown) : m_shown(std::move(shown)) {}

  // A space (model space, a layout's block) drawn once more.
  void addSpace(AcDbObjectId blockId);
  // Each entity once, however often it is drawn.
  std::uint64_t held() const { return m_held.size(); }
  // Each entity as often as it is drawn: an inserted block's at every place, as deep as inserts
  // draw. Saturates at the largest value.
  std::uint64_t drawn() const { return m_drawn; }
  // A picture is drawn while it draws no more than the larger of a fixed allowance and a
  // multiple of what it holds: a drawing that holds much may show much; one whose inserts
  // multiply a few entities into millions is refused before it is drawn.
  static constexpr std::uint64_t kAllowance = std::uint64_t{1} << 20;
  static constexpr std::uint64_t kPerHeld = 16;
  bool affordable() const;

 private:
  // The entities one insert of the block draws at that nesting depth.
  std::uint64_t content(AcDbObjectId blockId, int depth);
  // What the entity draws itself, inserts followed from that depth.
  std::uint64_t entityCost(const AcDbEntity& entity, int depth);

  std::function<bool(const AcDbEntity*)> m_shown;
  std::map<std::pair<AcDbObjectId, int>, std::uint64_t> m_content;
  std::set<AcDbObjectId> m_held;
  std::uint64_t m_drawn = 0;
};

}  // namespace host::svg
