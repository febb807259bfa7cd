#pragma once
// What a picture costs, in points: every vertex, circle or arc centre and character drawn counts
// one, and so does every block insert drawn (following one is work even where it draws nothing).
// Block inserts and viewports multiply what a drawing holds, so a small drawing can cost more
// than any picture can hold: the cost is estimated before drawing and counted as drawn.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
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
  std::uint64_t held() const { return m_held; }
  // Each entity as often as it is drawn: an inserted block's at every place, as deep as inserts
  // draw. Counted up to kCounted: past it, only that it is more is known.
  std::uint64_t drawn() const { return m_drawn; }
  static constexpr std::uint64_t kCounted = 1'000'000'000'000'000;
  // A picture is drawn while it costs no more than the larger of a fixed allowance and a
  // multiple of what the drawing holds: a drawing that holds much may show much; one whose
  // inserts multiply a few entities into millions is refused.
  static constexpr std::uint64_t kAllowance = std::uint64_t{1} << 20;
  static constexpr std::uint64_t kPerHeld = 16;
  std::uint64_t limit() const;
  bool affordable() const { return m_drawn <= limit(); }
  // What multiplied the cost: "block inserts", "N viewports" or both.
  std::string cause() const;

  // Saturating at kCounted + 1 (more than kCounted).
  static std::uint64_t plus(std::uint64_t a, std::uint64_t b);
  static std::uint64_t times(std::uint64_t a, std::uint64_t b);
  // The count in words: "more than ..." once it is past kCounted.
  static std::string count(std::uint64_t n);

 private:
  // The points one insert of the block draws at that nesting depth.
  std::uint64_t content(AcDbObjectId blockId, int depth);
  // What the entity draws itself, inserts followed from that depth.
  std::uint64_t entityCost(const AcDbEntity& entity, int depth);
  void hold(AcDbObjectId id, const AcDbEntity& entity);

  std::function<bool(const AcDbEntity*)> m_shown;
  std::map<std::pair<AcDbObjectId, int>, std::uint64_t> m_content;
  std::set<AcDbObjectId> m_heldIds;
  std::map<AcDbObjectId, int> m_spaces;  // how often each space is drawn
  std::uint64_t m_held = 0;
  std::uint64_t m_drawn = 0;
  bool m_inserted = false;  // an insert drew something
};

// The points an entity draws on its own, estimated from what it holds without drawing it (at
// least 1): vertices, characters, hatch loops, spline points.
std::uint64_t ownCost(const AcDbEntity& entity);

}  // namespace host::svg
