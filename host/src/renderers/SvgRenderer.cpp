// The renderer: entities drawn through the recording contexts, and the document written from
// what they drew. Layouts and viewports are in SvgLayouts.cpp, primitives become elements in
// SvgPrimitives.cpp, and SvgWriter.cpp writes the elements.
#include "SvgRenderer.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>

#include "AcDbBlockReference.h"
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbProxyObject.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbViewport.h"
#include "AcRxClass.h"
#include "DrawCost.h"
#include "DrawOrder.h"
#include "HostProxyGraphics.h"
#include "SvgLayouts.h"
#include "SvgPrimitives.h"

using namespace host::svg;

namespace {
constexpr std::string_view kEnd = "</svg>\n";

// A kept standard entity by its DXF name, a custom one by its class, another program's proxy
// as ACAD_PROXY_ENTITY.
std::string proxyKind(const AcDbEntity* entity) {
  if (const auto* proxy = AcDbProxyEntity::cast(entity)) {
    const std::string cls = proxy->originalClassName();
    if (!cls.empty() && cls != AcDbProxyEntity::desc()->name()) return cls;
    if (*proxy->originalDxfName() != '\0') return proxy->originalDxfName();
  }
  const AcRxClass* cls = entity->isA();
  return cls != nullptr && cls->dxfName() != nullptr ? cls->dxfName() : "ACAD_PROXY_ENTITY";
}

std::string classKind(const AcDbEntity* entity) {
  const AcRxClass* cls = entity->isA();
  return entity->isAProxy() || cls == nullptr ? proxyKind(entity) : cls->name();
}

// The head of a model-space picture and its unbounded lines across its box, beneath the rest:
// their layers and lineweights join the picture's, which is why the style is a copy.
std::string modelHead(DocumentStyle style, const Bounds& bounds, bool dark) {
  const ViewBox box = viewBoxOf(bounds, Paper{});
  const std::vector<HostDrawRecord> lines = std::move(style.unbounded);
  LayerRuns crossing;
  collectUnbounded(lines, box, style, crossing);
  return documentStart(box, Paper{}, dark, style.weights) + crossing.svg();
}

// A class name with its article, as a message says it ("an AcDbLine", "a TRV_CHoehenKote").
std::string withArticle(const std::string& name) {
  const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(name.empty() ? 'x' : name[0])));
  return (std::string("aeiou").find(first) != std::string::npos ? "an " : "a ") + name;
}
}  // namespace

// The records not counted yet.
bool BoundedViewportDraw::count() const {
  const std::vector<HostDrawRecord>& drawn = records();
  for (; m_counted < drawn.size(); ++m_counted) m_budget->spent = DrawCost::plus(m_budget->spent, recordedPoints(drawn[m_counted]));
  return !m_budget->over();
}

Adesk::Boolean BoundedViewportDraw::regenAbort() const { return !count() || HostRecordingViewportDraw::regenAbort(); }

bool BoundedViewportDraw::blockPlaced() {
  m_budget->spent = DrawCost::plus(m_budget->spent, 1);
  if (!count()) return false;
  if (m_release && m_clipDepth == 0 && m_placing == 0 && records().size() >= m_releaseAt) {
    m_release();
    recounted();
  }
  return !HostRecordingViewportDraw::regenAbort();
}

// Drawn in a context of its own that answers this one's view, with no transform in force and
// the entity's own traits, against a budget as large as the picture's: an entity that alone
// draws more is over it. It shares the drawings, so that what it places is drawn once too. What
// the drawing asked tells whether it may stand for every place.
const BlockDrawing& BoundedViewportDraw::blockDrawing(AcDbEntity& entity) {
  const auto known = m_drawings->find(entity.objectId());
  if (known != m_drawings->end()) return known->second;
  DrawBudget budget{m_budget->limit, 0};
  BoundedViewportDraw alone(budget);
  alone.m_drawings = m_drawings;
  alone.m_clipsNotApplied = m_clipsNotApplied;
  alone.view = view;
  alone.settings = settings;
  alone.drawContext = drawContext;
  alone.drawContext.currentDrawable = &entity;
  alone.traits().values = hostEntityTraits(entity);
  alone.geometry().draw(&entity);
  alone.count();
  BlockDrawing drawing;
  drawing.records = alone.recording().take();
  std::uint64_t recorded = 0;
  for (const HostDrawRecord& record : drawing.records) recorded = DrawCost::plus(recorded, recordedPoints(record));
  drawing.points = std::max(budget.spent, recorded);
  drawing.places = drawing.points - recorded;
  drawing.followsPlace = alone.recording().placeAsked() || alone.traits().insertResolvedRead;
  if (drawing.followsPlace) drawing.records.clear();
  return m_drawings->emplace(entity.objectId(), std::move(drawing)).first->second;
}

// With the transform and the traits the insert gives it, as AcDbBlockReference draws what its
// block holds; what it records takes the insert's traits as a drawing placed from the block does.
void BoundedViewportDraw::drawAtPlace(AcDbEntity& entity, const HostDrawTraits& insert) {
  AcGiDrawable* const drawing = drawContext.currentDrawable;
  const std::size_t from = records().size();
  struct Restore {
    BoundedViewportDraw& draw;
    const HostDrawTraits before;
    AcGiDrawable* drawing;
    ~Restore() {
      draw.traits().values = before;
      draw.drawContext.currentDrawable = drawing;
      --draw.m_placing;
    }
  } restore{*this, traits().values, drawing};
  ++m_placing;
  traits().values = hostTraitsInBlock(hostEntityTraits(entity), insert, drawContext.db);
  drawContext.currentDrawable = &entity;
  geometry().draw(&entity);
  recording().changeFrom(from, [&](HostDrawRecord& record) {
    record.traits = hostTraitsInBlock(record.traits, insert, drawContext.db);
  });
}

bool BoundedViewportDraw::drawInBlock(AcDbEntity& entity, const HostDrawTraits& insert) {
  if (!shownOn(entity, hostLayerInBlock(entity.layerId(), insert.layerId, drawContext.db))) return true;
  if (entity.objectId().isNull() || !drawnOncePerBlock(entity)) return false;
  const BlockDrawing& drawing = blockDrawing(entity);
  if (drawing.followsPlace) {
    drawAtPlace(entity, insert);
    return true;
  }
  m_budget->spent = DrawCost::plus(m_budget->spent, drawing.places);
  if (m_budget->over()) return true;
  const AcGeMatrix3d placement = recording().modelToWorld();
  for (const HostDrawRecord& record : drawing.records) {
    HostDrawRecord& placed = recording().add(record);
    hostPlaceRecord(placed, placement);
    placed.traits = hostTraitsInBlock(record.traits, insert, drawContext.db);
  }
  return true;
}

bool BoundedViewportDraw::clipBegin(AcDbObjectId filterId, const std::vector<AcGePoint3d>& outline, bool outside) {
  HostDrawRecord clip;
  clip.kind = HostDrawPrimitive::kClipBegin;
  clip.clipOutside = outside;
  clip.fromViewportDraw = true;
  clip.traits = traits().values;
  clip.points = outline;
  hostPlaceRecord(clip, recording().modelToWorld());
  Bounds box;
  for (const AcGePoint3d& p : clip.points) box.add(p);
  if (!finiteRecord(clip) || !fitsPicture(box, Paper{})) {
    clipNotApplied(filterId, "an insert's clip whose boundary does not fit a picture");
    return false;
  }
  recording().add(std::move(clip));
  ++m_clipDepth;
  return true;
}

void BoundedViewportDraw::clipEnd() {
  HostDrawRecord end;
  end.kind = HostDrawPrimitive::kClipEnd;
  end.fromViewportDraw = true;
  end.traits = traits().values;
  recording().add(std::move(end));
  --m_clipDepth;
}

void BoundedViewportDraw::clipNotApplied(AcDbObjectId filterId, const std::string& why) {
  m_clipsNotApplied->emplace(filterId, why);
}

SvgRenderer::SvgRenderer(AcDbDatabase& db)
    : m_db(&db), m_viewportDraw(m_budget), m_worldDraw(&m_viewportDraw.recording()) {
  m_worldDraw.drawContext.db = &db;
  m_viewportDraw.drawContext.db = &db;
  m_viewportDraw.reportClipsTo(m_clipsNotApplied);
}

bool SvgRenderer::entityShown(const AcDbEntity* entity) const {
  return entity != nullptr && shownOn(*entity, entity->layerId());
}

void SvgRenderer::noteUndrawnIn(AcDbObjectId blockId, AcDbObjectId layerId, int depth) {
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(blockId.hostObject());
  if (block == nullptr || depth >= AcDbBlockReference::kMaxDrawNesting ||
      !m_blocksNoted.emplace(blockId, layerId, depth).second)
    return;
  forBlockContent(*block, [&](AcDbObjectId id, const AcDbEntity& entity) {
    const AcDbObjectId layer = hostLayerInBlock(entity.layerId(), layerId, m_db);
    if (!shownOn(entity, layer)) return;
    if (const AcDbBlockReference* insert = hostInsert(entity)) {
      if (const int attributes = m_db->hostKeptFollowingCount(id.handle(), "ATTRIB"))
        m_keptAttributes.emplace(id, attributes);
      noteUndrawnIn(insert->blockTableRecord(), layer, depth + 1);
    } else if (entity.isAProxy()) {
      m_notDrawn.emplace(id, proxyKind(&entity));
    }
  });
}

void SvgRenderer::drawEntity(AcDbEntity* entity) {
  if (entityShown(entity)) hostDrawEntity(entity, m_worldDraw, &m_viewportDraw);
}

void SvgRenderer::convertAsDrawn() {
  m_converted = std::make_shared<Converted>();
  m_converted->style.db = m_db;
  m_converted->style.origin.movable = true;
  m_converted->runs.spillToFile();
  m_viewportDraw.recording().clear();
  convertReleased(m_viewportDraw);
}

void SvgRenderer::convertReleased(BoundedViewportDraw& viewportDraw) {
  viewportDraw.setRelease(std::size_t{1} << 12, [this, &viewportDraw] {
    if (!m_converted) return;
    checkDrawn(viewportDraw);
    convertDrawn(viewportDraw);
    m_drawing.start = 0;
  });
}

void SvgRenderer::checkDrawn(BoundedViewportDraw& viewportDraw) {
  // A damaged entity may draw with numbers that are not finite: those primitives are left out,
  // and the entity is named among what was not drawn.
  if (viewportDraw.recording().dropFrom(m_drawing.start, finiteRecord) > 0)
    m_notDrawn.emplace(m_drawing.id, classKind(m_drawing.entity) + " (parts whose numbers are not finite)");
  if (viewportDraw.records().size() > m_drawing.start) m_drawing.drew = true;
}

bool SvgRenderer::drawModelSpace(std::string& error) {
  m_paperSpace = false;
  m_sheetInInches = false;
  m_dashesOnPaper = false;
  m_viewports.clear();
  const ShownSpace shown(*m_db, false);
  return affordable({SpaceView{m_db->modelSpaceId(), nullptr, &m_viewportDraw}}, "model space", error) &&
         drawBlock(m_db->modelSpaceId(), m_worldDraw, m_viewportDraw, error);
}

// Estimated before anything is drawn, so that a picture refused by what the drawing holds costs
// no more than counting it; what the estimate cannot see (a custom entity's drawing) is
// counted as it is drawn against the same bound.
bool SvgRenderer::affordable(const std::vector<SpaceView>& spaces, const std::string& what, std::string& error) {
  m_viewportDraw.newView();
  DrawCost cost(*m_db, [this](const AcDbEntity* entity) { return entityShown(entity); });
  for (const SpaceView& space : spaces) cost.addSpace(space);
  m_budget = DrawBudget{cost.limit(), 0};
  m_budgetOf = what;
  m_held = cost.held();
  m_viewportDraw.recounted();
  if (cost.affordable()) return true;
  error = what + " would draw " + DrawCost::count(cost.drawn()) + " points through " + cost.cause() + ", from " +
          overBudget();
  return false;
}

std::string SvgRenderer::overBudget() const {
  return DrawCost::count(m_held) + " that the drawing holds; a picture draws at most " +
         std::to_string(DrawCost::kAllowance) + " points, or " + std::to_string(DrawCost::kPerHeld) +
         " for each point held: not drawn";
}

bool SvgRenderer::drawBlock(AcDbObjectId blockId, HostRecordingWorldDraw& worldDraw,
                            BoundedViewportDraw& viewportDraw, std::string& error, const ViewWindow* window) {
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(blockId.hostObject());
  if (block == nullptr) {
    error = blockId == m_db->modelSpaceId() ? "the drawing has no model space" : "the layout has no block";
    return false;
  }
  const std::vector<AcDbObjectId> ids = drawOrder(*block);  // a copy: drawing may append
  for (AcDbObjectId id : ids) {
    const AcDbObject* object = id.hostObject();
    if (object == nullptr || object->isErased()) continue;
    AcDbEntity* entity = nullptr;
    const bool opened = acdbOpenObject(entity, id, AcDb::kForRead) == Acad::eOk;
    // An entity someone holds open for write still draws: drawing only reads it.
    if (!opened) entity = dynamic_cast<AcDbEntity*>(id.hostObject());
    if (entity == nullptr) continue;
    std::string failure;
    bool within = true;
    try {
      m_drawing = Drawing{id, entity, viewportDraw.records().size(), false};
      if (entityShown(entity) && (window == nullptr || window->shows(*entity))) {
        hostDrawEntity(entity, worldDraw, &viewportDraw);
        within = viewportDraw.count();
        checkDrawn(viewportDraw);
        noteLeftOut(id, *entity);
        if (entity->isAProxy() && !m_drawing.drew && m_notDrawn.count(id) == 0)
          m_notDrawn.emplace(id, proxyKind(entity));
        if (const int attributes = m_db->hostKeptFollowingCount(id.handle(), "ATTRIB"))
          m_keptAttributes.emplace(id, attributes);
        if (const AcDbBlockReference* insert = hostInsert(*entity))
          noteUndrawnIn(insert->blockTableRecord(), entity->layerId(), 0);
      }
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown error";
    }
    if (opened) entity->close();
    if (!within) {
      error = m_budgetOf + " would draw more than " + std::to_string(m_budget.limit) +
              " points (the bound was passed drawing " + withArticle(classKind(entity)) + "), from " + overBudget();
      return false;
    }
    if (m_converted && failure.empty()) convertDrawn(viewportDraw);
    viewportDraw.recounted();
    if (!failure.empty()) {
      const AcRxClass* cls = entity->isA();
      error = "drawing " + withArticle(cls ? cls->name() : "entity") + " failed: " + failure;
      return false;
    }
  }
  return true;
}

// What a proxy's graphics leave undrawn (under a matrix that cannot be applied, past damage, in
// commands not drawn), and an entity of a standard kind that the host does not model, drawn by
// the proxy graphics it carries:
// the proxy by its kind, with its handle where its own graphics are damaged, and why.
void SvgRenderer::noteLeftOut(AcDbObjectId id, const AcDbEntity& entity) {
  const auto* proxy = AcDbProxyEntity::cast(&entity);
  if (proxy == nullptr) return;
  const HostProxyGraphicsLeftOut left = hostProxyGraphicsLeftOut(proxy->record().graphics);
  std::string why;
  const auto add = [&why](const std::string& part) { why += (why.empty() ? "" : "; ") + part; };
  if (m_drawing.drew && hostIsStandardProxy(proxy->record())) add("its proxy graphics drawn in its place");
  if (!left.underMatrix.empty()) add("what its proxy graphics draw under " + left.underMatrix);
  if (!left.damage.empty()) add("what its proxy graphics hold " + left.damage);
  if (!left.commands.empty()) add("proxy-graphics commands not drawn: " + left.commands);
  if (why.empty()) return;
  if (!left.underMatrix.empty() || !left.damage.empty()) {
    char handle[17] = "";
    id.handle().getIntoAsciiBuffer(handle);
    why = "handle " + std::string(handle) + ": " + why;
  }
  m_notDrawn.emplace(id, proxyKind(&entity) + " (" + why + ")");
}

SvgNotDrawn SvgRenderer::notDrawn() const {
  SvgNotDrawn kinds;
  for (const auto& [id, kind] : m_notDrawn) ++kinds[kind];
  for (const auto& [id, count] : m_keptAttributes) kinds["ATTRIB"] += count;
  for (const auto& [id, why] : m_clipsNotApplied) ++kinds["SPATIAL_FILTER (" + why + ": the insert is drawn whole)"];
  return kinds;
}

bool SvgRenderer::darkBackground() const {
  return m_background == SvgBackground::kDefault ? !m_paperSpace : m_background == SvgBackground::kDark;
}

void SvgRenderer::convertDrawn(BoundedViewportDraw& viewportDraw) {
  m_converted->style.dark = darkBackground();
  if (&viewportDraw != &m_viewportDraw) {
    convertViewportDrawn(viewportDraw);
    return;
  }
  AcGeMatrix3d eyeToWorld;
  m_viewportDraw.viewport().getEyeToWorldTransform(eyeToWorld);
  Converted& converted = *m_converted;
  // Taken, not cleared: an insert that is still drawing keeps its transforms.
  if (m_paperSpace)
    converted.pieces.collect(m_viewportDraw.recording().take(), eyeToWorld, converted.style, converted.runs,
                             converted.bounds);
  else
    collect(m_viewportDraw.recording().take(), eyeToWorld, converted.style, converted.runs, converted.bounds);
}

std::string SvgRenderer::document() const {
  std::string svg, error;
  Bounds drawn;
  document(svg, drawn, error);
  return svg;
}

bool SvgRenderer::document(std::string& svg, std::string& error) const {
  Bounds drawn;
  std::string text;
  if (!document(text, drawn, error) || !fits(drawn, error)) return false;
  svg = std::move(text);
  return true;
}

Paper SvgRenderer::paper() const { return Paper{m_paperSpace, m_sheetInInches}; }

bool SvgRenderer::fits(const Bounds& drawn, std::string& error) const {
  if (fitsPicture(drawn, paper())) return true;
  error = m_budgetOf + " spans more than a picture holds (its numbers would pass 3.4e38, the largest that viewers "
                       "compute with): not drawn";
  return false;
}

// The background is the renderer's: a model space that drew nothing converted nothing either.
bool SvgRenderer::document(std::string& svg, Bounds& drawn, std::string& error) const {
  if (m_paperSpace) {
    Converted held;
    if (!m_converted) convertHeld(held);
    const Converted& sheet = m_converted ? *m_converted : held;
    std::string text = sheetHead(sheet, drawn);
    for (const ViewportText& picture : sheet.viewports)
      if (!picture.appendTo(text, error)) return false;
    if (!sheet.runs.appendTo(text, error)) return false;
    text += kEnd;
    svg = std::move(text);
    return true;
  }
  if (m_converted) {
    const Converted& converted = *m_converted;
    drawn = converted.bounds;
    std::string text = modelHead(converted.style, converted.bounds, darkBackground());
    text.reserve(text.size() + converted.runs.size() + kEnd.size());
    if (!converted.runs.appendTo(text, error)) return false;
    text += kEnd;
    svg = std::move(text);
    return true;
  }
  AcGeMatrix3d eyeToWorld;
  m_viewportDraw.viewport().getEyeToWorldTransform(eyeToWorld);
  DocumentStyle style;
  style.db = m_db;
  style.dark = darkBackground();
  style.origin.movable = true;
  LayerRuns own;
  Bounds bounds;
  collect(primitives(), eyeToWorld, style, own, bounds);
  drawn = bounds;
  svg = modelHead(style, bounds, style.dark) + own.svg() + "</svg>\n";
  return true;
}

// As drawLayout converts a sheet as it is drawn: its own entities first, then each viewport's
// picture.
void SvgRenderer::convertHeld(Converted& sheet) const {
  AcGeMatrix3d eyeToWorld;
  m_viewportDraw.viewport().getEyeToWorldTransform(eyeToWorld);
  sheet.style.db = m_db;
  sheet.style.dark = darkBackground();
  collect(primitives(), eyeToWorld, sheet.style, sheet.runs, sheet.bounds);
  sheet.sheetLines = std::move(sheet.style.unbounded);
  sheet.style.unbounded.clear();
  for (std::size_t k = 0; k < m_viewports.size(); ++k) {
    ViewportText& picture = sheet.viewports.emplace_back(m_viewports[k], k + 1);
    picture.add(m_viewports[k].primitives, sheet.style);
    picture.end(sheet.style);
  }
}

// Viewport pictures first: the layout's own entities, frames included, lie on top; its own
// unbounded lines cross the sheet beneath them all, and join the picture's layers and
// lineweights last (which is why the style is a copy).
std::string SvgRenderer::sheetHead(const Converted& sheet, Bounds& drawn) const {
  DocumentStyle style = sheet.style;
  Bounds bounds = sheet.bounds;
  std::string defs;
  for (const ViewportText& picture : sheet.viewports) {
    picture.widen(bounds);
    if (picture.shows()) defs += picture.clipPath();
  }
  if (bounds.empty) addSheet(bounds);
  drawn = bounds;
  const ViewBox box = viewBoxOf(bounds, paper());
  LayerRuns crossing;
  collectUnbounded(sheet.sheetLines, box, style, crossing);
  std::string svg = documentStart(box, paper(), style.dark, style.weights);
  if (!defs.empty()) svg += "<defs>\n" + defs + "</defs>\n";
  return svg + crossing.svg();
}

// An empty layout is a blank sheet: its own viewport's rectangle (the paper), or a sheet of
// A4 landscape in the sheet's units where it has none.
void SvgRenderer::addSheet(Bounds& bounds) const {
  const auto* sheet = dynamic_cast<const AcDbViewport*>(m_viewportDraw.view.viewportObjectId.hostObject());
  if (sheet != nullptr && sheet->width() > 0.0 && sheet->height() > 0.0) {
    const AcGeVector3d half(sheet->width() / 2.0, sheet->height() / 2.0, 0.0);
    bounds.add(sheet->centerPoint() - half);
    bounds.add(sheet->centerPoint() + half);
    return;
  }
  const double unitsPerMm = paper().unitsPerMm();
  bounds.add(0.0, 0.0);
  bounds.add(297.0 * unitsPerMm, 210.0 * unitsPerMm);
}

void SvgRenderer::writeDocument(std::ostream& out) const {
  std::string error;
  if (!writeDocument(out, error, false)) out.setstate(std::ios::failbit);
}

bool SvgRenderer::writeDocument(std::ostream& out, std::string& error) const { return writeDocument(out, error, true); }

// What is converted as drawn is written piece by piece from where it was spilled.
bool SvgRenderer::writeDocument(std::ostream& out, std::string& error, bool checked) const {
  if (!m_converted) {
    std::string svg;
    if (checked) {
      if (!document(svg, error)) return false;
    } else {
      svg = document();
    }
    out << svg;
    return true;
  }
  const Converted& converted = *m_converted;
  Bounds drawn = converted.bounds;
  const std::string head =
      m_paperSpace ? sheetHead(converted, drawn) : modelHead(converted.style, converted.bounds, darkBackground());
  if (checked && !fits(drawn, error)) return false;
  out << head;
  for (const ViewportText& picture : converted.viewports)
    if (!picture.writeTo(out, error)) return false;
  if (!converted.runs.writeTo(out, error)) return false;
  out << kEnd;
  return true;
}

bool renderModelSpaceSvg(AcDbDatabase& db, std::string& svg, std::string& error, SvgBackground background,
                         SvgNotDrawn* notDrawn) {
  SvgRenderer renderer(db);
  renderer.setBackground(background);
  renderer.convertAsDrawn();
  const bool drawn = renderer.drawModelSpace(error);
  if (notDrawn != nullptr) *notDrawn = renderer.notDrawn();
  return drawn && renderer.document(svg, error);
}
