#pragma once
// What a picture costs, in points, by one rule, before drawing and while drawing alike: every
// point a primitive records counts one (each vertex of a polyline or polygon, a polyline's
// segment its two ends; the centre of a circle or arc; a text's position and each of its
// characters; each entry of a shell's face list), a primitive at least one; and every place a
// block insert draws its block at counts one (each cell of a grid insert), whatever the block
// holds. Block inserts and viewports multiply what a drawing holds, so a small drawing can cost
// more than any picture can hold: the cost is estimated before drawing and counted as drawn.
// The host's own entities draw the same wherever they are drawn: the estimate draws each once
// and multiplies, so that it is what drawing counts. What a custom entity draws may follow the
// view: inside a block it is drawn once for the view (the drawing then places that drawing at
// every place of the block), and counts what it draws there at each place; one whose drawing
// follows its place is drawn anew at each place, and what each place draws is counted as it is
// drawn. At the top of a space it is known only once it is drawn: the estimate counts it
// nothing, drawing counts it. A clipped insert's boundary counts its points and one for its end
// at each place.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AcDbExtents.h"
#include "AcDbObjectId.h"
#include "AcGeMatrix3d.h"

class AcDbBlockReference;
class AcDbBlockTableRecord;
class AcDbDatabase;
class AcDbEntity;
class HostRecordingViewportDraw;
class HostRecordingWorldDraw;
struct HostDrawRecord;

namespace host::svg {

// The points one primitive counts.
std::uint64_t recordedPoints(const HostDrawRecord& record);

// An insert of the host's own, whose drawing is its block's content at each of its places (a
// custom entity derived from one draws as it likes); null for any other entity.
const AcDbBlockReference* hostInsert(const AcDbEntity& entity);

// Whether the entity is drawn on the layer it takes (in a block, its own or the insert's:
// hostLayerInBlock), at the top of a space and in blocks at any depth alike: not where it is
// invisible or its layer is frozen. An insert on a layer that is off still draws what its block
// holds on other layers: only what it holds on layer 0 takes the insert's layer and is hidden.
bool shownOn(const AcDbEntity& entity, AcDbObjectId layerId);

// Each entity of the block that an insert draws: the live ones but attribute definitions.
void forBlockContent(const AcDbBlockTableRecord& block, const std::function<void(AcDbObjectId, const AcDbEntity&)>& each);

// A custom entity, whose drawing may follow the view: inside a block it is drawn once for the
// view and placed at each place of the block, or drawn at each place where it follows it.
bool drawnOncePerBlock(const AcDbEntity& entity);

// Where what entities draw lies, kept for every entity and block asked about once.
class DrawnExtents {
 public:
  // A box around everything the entity draws: its extents, a text's grown by its height (the
  // viewer's glyphs reach past the metric), a polyline's by half its widest segment. Unknown for
  // a custom entity or a proxy (they draw as they like, a custom entity as the view asks),
  // unbounded lines and inserts of blocks that hold any of these.
  struct Box {
    bool known = false;
    AcDbExtents box;  // empty where the entity draws nothing
  };
  Box of(const AcDbEntity& entity) { return entityBox(entity, 0); }

 private:
  Box entityBox(const AcDbEntity& entity, int depth);
  // The block's content in block coordinates, as drawn at that nesting depth.
  Box blockBox(AcDbObjectId blockId, int depth);
  std::unordered_map<AcDbObjectId, Box> m_entities;  // of entities other than inserts
  std::map<std::pair<AcDbObjectId, int>, Box> m_blocks;
};

// A viewport's window onto model space: it shows what can meet its part of the sheet, grown by a
// margin for line widths.
class ViewWindow {
 public:
  // sheet: the part of the sheet the viewport shows (its rectangle and its clip boundary).
  ViewWindow(const AcGeMatrix3d& modelToPaper, AcDbExtents sheet, DrawnExtents& extents);
  // False only for an entity known to draw nothing there.
  bool shows(const AcDbEntity& entity) const;
  // On the sheet, more than the widest lineweight (2.11) reaches past a line.
  static constexpr double kMargin = 2.5;

 private:
  AcGeMatrix3d m_modelToPaper;
  AcDbExtents m_sheet;
  DrawnExtents* m_extents;
};

class BoundedViewportDraw;

// A space drawn once more: all of it, or what a viewport's window shows; in the view of the
// context it is drawn through, which draws what custom entities of blocks draw there.
struct SpaceView {
  AcDbObjectId blockId;
  const ViewWindow* window = nullptr;
  BoundedViewportDraw* view = nullptr;
};

class DrawCost {
 public:
  // shown: whether the entity draws at the top level of a space (hidden ones draw nothing,
  // inserted blocks do).
  DrawCost(AcDbDatabase& db, std::function<bool(const AcDbEntity*)> shown);
  ~DrawCost();
  DrawCost(const DrawCost&) = delete;
  DrawCost& operator=(const DrawCost&) = delete;

  void addSpace(const SpaceView& space);
  // Each entity once, however often it is drawn: the points it draws (an insert and a custom
  // entity one).
  std::uint64_t held() const { return m_held; }
  // What drawing costs, as it counts it but for what custom entities draw. Counted up to
  // kCounted: past it, only that it is more is known.
  std::uint64_t drawn() const { return m_drawn; }
  static constexpr std::uint64_t kCounted = 1'000'000'000'000'000;
  // A picture is drawn while it costs no more than the larger of a fixed allowance and a
  // multiple of what the drawing holds: a drawing that holds much may show much; one whose
  // inserts multiply a few entities into millions is refused.
  static constexpr std::uint64_t kAllowance = std::uint64_t{1} << 22;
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
  // What one insert of the block draws at that nesting depth.
  std::uint64_t content(AcDbObjectId blockId, int depth);
  // What the entity costs, drawn at the top of a space or inside an insert at that depth.
  std::uint64_t entityCost(const AcDbEntity& entity, int depth, bool top);
  // The points a host entity records when drawn once (a proxy draws its graphics at the top only).
  std::uint64_t ownPoints(const AcDbEntity& entity, bool top);
  std::uint64_t drawnInBlock(const AcDbEntity& entity);
  void hold(AcDbObjectId id, const AcDbEntity& entity, bool top);

  std::function<bool(const AcDbEntity*)> m_shown;
  std::unique_ptr<HostRecordingViewportDraw> m_scratch;  // where entities are drawn once
  std::unique_ptr<HostRecordingWorldDraw> m_scratchWorld;
  std::map<std::pair<AcDbObjectId, bool>, std::uint64_t> m_own;
  std::map<std::tuple<AcDbObjectId, int, const BoundedViewportDraw*>, std::uint64_t> m_content;
  BoundedViewportDraw* m_view = nullptr;  // of the space being added
  std::set<AcDbObjectId> m_heldIds;
  std::map<AcDbObjectId, int> m_spaces;  // how often each space is drawn
  std::uint64_t m_held = 0;
  std::uint64_t m_drawn = 0;
  bool m_inserted = false;  // an insert drew something
};

}  // namespace host::svg
