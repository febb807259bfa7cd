#include "DrawCost.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbHatch.h"
#include "AcDbLine.h"
#include "AcDbMInsertBlock.h"
#include "AcDbMText.h"
#include "AcDbPoint.h"
#include "AcDbPolyline.h"
#include "AcDbProxyObject.h"
#include "AcDbRay.h"
#include "AcDbRegion.h"
#include "AcDbSolid.h"
#include "AcDbSpline.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcDbViewport.h"
#include "AcDbXline.h"
#include "DrawOrder.h"
#include "HostInsertClip.h"
#include "HostRecordingDraw.h"
#include "SvgRenderer.h"

namespace host::svg {

const AcDbBlockReference* hostInsert(const AcDbEntity& entity) {
  const AcRxClass* cls = entity.isA();
  return cls == AcDbBlockReference::desc() || cls == AcDbMInsertBlock::desc()
             ? static_cast<const AcDbBlockReference*>(&entity)
             : nullptr;
}

bool shownOn(const AcDbEntity& entity, AcDbObjectId layerId) {
  if (entity.isErased() || entity.visibility() == AcDb::kInvisible) return false;
  const auto* layer = dynamic_cast<const AcDbLayerTableRecord*>(layerId.hostObject());
  return layer == nullptr || (!layer->isFrozen() && (!layer->isOff() || hostInsert(entity) != nullptr));
}

namespace {
constexpr std::uint64_t kMore = DrawCost::kCounted + 1;

// The host's own entities other than inserts, and proxies (their graphics): they draw the same
// in every view and at every place.
bool drawsAlike(const AcDbEntity& entity) {
  static const AcRxClass* const kClasses[] = {
      AcDbLine::desc(),   AcDbArc::desc(),    AcDbCircle::desc(), AcDbPolyline::desc(), AcDb2dPolyline::desc(),
      AcDbText::desc(),   AcDbMText::desc(),  AcDbHatch::desc(),  AcDbSpline::desc(),   AcDbRegion::desc(),
      AcDbPoint::desc(),  AcDbSolid::desc(),  AcDbRay::desc(),    AcDbXline::desc(),    AcDbViewport::desc(),
      AcDbAttributeDefinition::desc(), AcDbProxyEntity::desc()};
  return std::find(std::begin(kClasses), std::end(kClasses), entity.isA()) != std::end(kClasses);
}

// What an insert draws: its block's live entities but attribute definitions.
template <typename Each>
void forContent(const AcDbBlockTableRecord& block, Each each) {
  for (const AcDbObjectId& id : block.hostEntityIds()) {
    const AcDbEntity* entity = AcDbEntity::cast(id.hostObject());
    if (entity == nullptr || entity->isErased() || AcDbAttributeDefinition::cast(entity) != nullptr) continue;
    each(id, *entity);
  }
}

void grow(AcDbExtents& box, double by) {
  if (!(by > 0.0)) return;
  box.expandBy(AcGeVector3d(by, by, by));
  box.expandBy(AcGeVector3d(-by, -by, -by));
}

double widestSegment(const AcDbPolyline& polyline) {
  double widest = 0.0;
  if (!polyline.hasWidth()) return widest;
  for (unsigned int i = 0; i < polyline.numVerts(); ++i) {
    double start = 0.0, end = 0.0;
    polyline.getWidthsAt(i, start, end);
    widest = std::max({widest, start, end});
  }
  return widest;
}

// What the entity's glyphs or widths draw past its extents.
double drawnPast(const AcDbEntity& entity) {
  if (const auto* text = AcDbText::cast(&entity)) return std::fabs(text->height());
  if (const auto* mtext = AcDbMText::cast(&entity)) return std::fabs(mtext->textHeight());
  if (const auto* polyline = AcDbPolyline::cast(&entity)) return widestSegment(*polyline) / 2.0;
  if (const auto* old = AcDb2dPolyline::cast(&entity)) {
    const std::unique_ptr<AcDbPolyline> outline(old->hostAsLightweight());
    return outline != nullptr ? widestSegment(*outline) / 2.0 : 0.0;
  }
  return 0.0;
}
}  // namespace

void forBlockContent(const AcDbBlockTableRecord& block, const std::function<void(AcDbObjectId, const AcDbEntity&)>& each) {
  forContent(block, each);
}

bool drawnOncePerBlock(const AcDbEntity& entity) { return hostInsert(entity) == nullptr && !drawsAlike(entity); }

std::uint64_t recordedPoints(const HostDrawRecord& r) {
  return std::max<std::uint64_t>(1, r.points.size() + r.text.size() + r.faceList.size());
}

DrawnExtents::Box DrawnExtents::entityBox(const AcDbEntity& entity, int depth) {
  if (const AcDbBlockReference* insert = hostInsert(entity)) {
    const Box content = blockBox(insert->blockTableRecord(), depth);
    if (!content.known || content.box.isEmpty()) return content;
    Box placed{true, {}};
    // The cells of a grid are the first cell moved: the corner cells bound them all.
    const auto* grid = AcDbMInsertBlock::cast(insert);
    const int columns = grid != nullptr ? grid->columns() : 1, rows = grid != nullptr ? grid->rows() : 1;
    for (int row : {0, rows - 1})
      for (int column : {0, columns - 1}) {
        AcDbExtents cell = content.box;
        cell.transformBy(grid != nullptr ? grid->cellTransform(column, row) : insert->blockTransform());
        placed.box.addExt(cell);
      }
    return placed;
  }
  const auto known = m_entities.find(entity.objectId());
  if (known != m_entities.end() && !entity.objectId().isNull()) return known->second;
  Box box;
  AcDbExtents extents;
  if (drawsAlike(entity) && !entity.isAProxy() && entity.getGeomExtents(extents) == Acad::eOk) {
    grow(extents, drawnPast(entity));
    box = Box{true, extents};
  }
  if (!entity.objectId().isNull()) m_entities.emplace(entity.objectId(), box);
  return box;
}

DrawnExtents::Box DrawnExtents::blockBox(AcDbObjectId blockId, int depth) {
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(blockId.hostObject());
  if (block == nullptr || depth >= AcDbBlockReference::kMaxDrawNesting) return Box{true, {}};  // nothing drawn
  const auto known = m_blocks.find({blockId, depth});
  if (known != m_blocks.end()) return known->second;
  Box content{true, {}};
  forContent(*block, [&](AcDbObjectId, const AcDbEntity& entity) {
    if (!content.known) return;
    const Box part = entityBox(entity, depth + 1);
    if (!part.known) content = Box{};
    else content.box.addExt(part.box);
  });
  m_blocks.emplace(std::make_pair(blockId, depth), content);
  return content;
}

ViewWindow::ViewWindow(const AcGeMatrix3d& modelToPaper, AcDbExtents sheet, DrawnExtents& extents)
    : m_modelToPaper(modelToPaper), m_sheet(sheet), m_extents(&extents) {
  grow(m_sheet, kMargin);
}

bool ViewWindow::shows(const AcDbEntity& entity) const {
  const DrawnExtents::Box drawn = m_extents->of(entity);
  if (!drawn.known) return true;
  if (drawn.box.isEmpty()) return false;
  AcDbExtents onSheet = drawn.box;
  onSheet.transformBy(m_modelToPaper);
  const AcGePoint3d low = onSheet.minPoint(), high = onSheet.maxPoint();
  const AcGePoint3d sheetLow = m_sheet.minPoint(), sheetHigh = m_sheet.maxPoint();
  // Numbers that are not finite compare false: such an entity is drawn, and its parts dropped there.
  return !(low.x > sheetHigh.x || high.x < sheetLow.x || low.y > sheetHigh.y || high.y < sheetLow.y);
}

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

DrawCost::DrawCost(AcDbDatabase& db, std::function<bool(const AcDbEntity*)> shown)
    : m_shown(std::move(shown)), m_scratch(std::make_unique<HostRecordingViewportDraw>()) {
  m_scratch->drawContext.db = &db;
  m_scratchWorld = std::make_unique<HostRecordingWorldDraw>(&m_scratch->recording());
  m_scratchWorld->drawContext.db = &db;
}

DrawCost::~DrawCost() = default;

// Drawn as drawing will draw it: at the top of a space by the host's protocol, inside an insert
// as the insert draws its content.
std::uint64_t DrawCost::ownPoints(const AcDbEntity& entity, bool top) {
  const auto key = std::make_pair(entity.objectId(), top);
  const auto known = m_own.find(key);
  if (known != m_own.end()) return known->second;
  auto* drawn = const_cast<AcDbEntity*>(&entity);  // drawing only reads it
  try {
    if (top) hostDrawEntity(drawn, *m_scratchWorld, m_scratch.get());
    else m_scratch->geometry().draw(drawn);
  } catch (...) {
    // Drawing it for the picture fails the same way, and says so there.
  }
  std::uint64_t points = 0;
  for (const HostDrawRecord& record : m_scratch->records()) points = plus(points, recordedPoints(record));
  m_scratch->recording().clear();
  m_own.emplace(key, points);
  return points;
}

void DrawCost::hold(AcDbObjectId id, const AcDbEntity& entity, bool top) {
  if (!m_heldIds.insert(id).second) return;
  const bool own = hostInsert(entity) == nullptr && drawsAlike(entity);
  m_held = plus(m_held, std::max<std::uint64_t>(1, own ? ownPoints(entity, top) : 1));
}

void DrawCost::addSpace(const SpaceView& space) {
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(space.blockId.hostObject());
  if (block == nullptr) return;
  ++m_spaces[space.blockId];
  m_view = space.view;
  for (AcDbObjectId id : drawOrder(*block)) {
    const auto* entity = dynamic_cast<const AcDbEntity*>(id.hostObject());
    if (entity == nullptr || entity->isErased()) continue;
    hold(id, *entity, true);
    if (m_shown(entity) && (space.window == nullptr || space.window->shows(*entity)))
      m_drawn = plus(m_drawn, entityCost(*entity, 0, true));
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

// As AcDbBlockReference draws its content, and nothing of a block inserted deeper than inserts
// draw.
std::uint64_t DrawCost::content(AcDbObjectId blockId, int depth) {
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(blockId.hostObject());
  if (block == nullptr || depth >= AcDbBlockReference::kMaxDrawNesting) return 0;
  const auto key = std::make_tuple(blockId, depth, static_cast<const BoundedViewportDraw*>(m_view));
  const auto known = m_content.find(key);
  if (known != m_content.end()) return known->second;
  std::uint64_t drawn = 0;
  forContent(*block, [&](AcDbObjectId id, const AcDbEntity& entity) {
    hold(id, entity, false);
    drawn = plus(drawn, entityCost(entity, depth + 1, false));
  });
  m_content.emplace(key, drawn);
  return drawn;
}

// What a custom entity of a block draws in the view, as drawing will place it.
std::uint64_t DrawCost::drawnInBlock(const AcDbEntity& entity) {
  if (m_view == nullptr || entity.objectId().isNull()) return 0;
  try {
    return m_view->blockDrawing(const_cast<AcDbEntity&>(entity)).points;  // drawing only reads it
  } catch (...) {
    return 0;  // drawing it for the picture fails the same way, and says so there
  }
}

// An insert counts one at each of its places, its clip's boundary and end, and its block's
// content there.
std::uint64_t DrawCost::entityCost(const AcDbEntity& entity, int depth, bool top) {
  const AcDbBlockReference* insert = hostInsert(entity);
  if (insert == nullptr) return drawsAlike(entity) ? ownPoints(entity, top) : top ? 0 : drawnInBlock(entity);
  std::uint64_t places = 1;
  if (const AcDbMInsertBlock* grid = AcDbMInsertBlock::cast(insert))
    places = std::uint64_t{grid->columns()} * grid->rows();
  const std::uint64_t drawn = content(insert->blockTableRecord(), depth);
  if (drawn > 0) m_inserted = true;
  // As the insert clips: where it draws its block at all.
  const bool drawsBlock = depth < AcDbBlockReference::kMaxDrawNesting &&
                          AcDbBlockTableRecord::cast(insert->blockTableRecord().hostObject()) != nullptr;
  const HostInsertClip clip = drawsBlock ? hostInsertClip(*insert) : HostInsertClip{};
  const std::uint64_t clipped = clip.state == HostInsertClip::State::kApplied ? clip.outline.size() + 1 : 0;
  return times(places, plus(plus(1, clipped), drawn));
}

}  // namespace host::svg
