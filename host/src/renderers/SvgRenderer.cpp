// The renderer: entities drawn through the recording contexts, and the document written from
// what they drew. Layouts and viewports are in SvgLayouts.cpp, primitives become elements in
// SvgPrimitives.cpp, and SvgWriter.cpp writes the elements.
#include "SvgRenderer.h"

#include <exception>
#include <memory>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbSymbolTableRecord.h"
#include "AcRxClass.h"
#include "SvgLayouts.h"
#include "SvgPrimitives.h"

using namespace host::svg;

SvgRenderer::SvgRenderer(AcDbDatabase& db) : m_db(&db), m_worldDraw(&m_viewportDraw.recording()) {
  m_worldDraw.drawContext.db = &db;
  m_viewportDraw.drawContext.db = &db;
}

bool SvgRenderer::layerShown(AcDbObjectId layerId) const {
  const auto* layer = dynamic_cast<const AcDbLayerTableRecord*>(layerId.hostObject());
  return layer == nullptr || (!layer->isOff() && !layer->isFrozen());
}

bool SvgRenderer::entityShown(const AcDbEntity* entity) const {
  return entity != nullptr && !entity->isErased() && entity->visibility() != AcDb::kInvisible &&
         layerShown(entity->layerId());
}

void SvgRenderer::drawEntity(AcDbEntity* entity) {
  if (entityShown(entity)) hostDrawEntity(entity, m_worldDraw, &m_viewportDraw);
}

void SvgRenderer::convertAsDrawn() {
  m_converted = std::make_shared<Converted>();
  m_viewportDraw.recording().clear();
}

bool SvgRenderer::drawModelSpace(std::string& error) {
  m_paperSpace = false;
  m_viewports.clear();
  return drawBlock(m_db->modelSpaceId(), m_worldDraw, m_viewportDraw, error);
}

bool SvgRenderer::drawBlock(AcDbObjectId blockId, HostRecordingWorldDraw& worldDraw,
                            HostRecordingViewportDraw& viewportDraw, std::string& error) {
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(blockId.hostObject());
  if (block == nullptr) {
    error = blockId == m_db->modelSpaceId() ? "the drawing has no model space" : "the layout has no block";
    return false;
  }
  const std::vector<AcDbObjectId> ids = block->hostEntityIds();  // drawing may append
  for (AcDbObjectId id : ids) {
    const AcDbObject* object = id.hostObject();
    if (object == nullptr || object->isErased()) continue;
    AcDbEntity* entity = nullptr;
    const bool opened = acdbOpenObject(entity, id, AcDb::kForRead) == Acad::eOk;
    // An entity someone holds open for write still draws: drawing only reads it.
    if (!opened) entity = dynamic_cast<AcDbEntity*>(id.hostObject());
    if (entity == nullptr) continue;
    std::string failure;
    try {
      if (entityShown(entity)) hostDrawEntity(entity, worldDraw, &viewportDraw);
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown error";
    }
    if (opened) entity->close();
    if (m_converted && &viewportDraw == &m_viewportDraw && failure.empty()) convertDrawn();
    if (!failure.empty()) {
      const AcRxClass* cls = entity->isA();
      error = std::string("drawing a ") + (cls ? cls->name() : "entity") + " failed: " + failure;
      return false;
    }
  }
  return true;
}

struct SvgRenderer::Converted {
  LayerGroups layers;
  Bounds bounds;
  std::set<int> weights;
};

void SvgRenderer::convertDrawn() {
  AcGeMatrix3d eyeToWorld;
  m_viewportDraw.viewport().getEyeToWorldTransform(eyeToWorld);
  collect(m_viewportDraw.records(), eyeToWorld, *m_db, m_converted->layers, m_converted->bounds,
          m_converted->weights);
  m_viewportDraw.recording().clear();
}

std::string SvgRenderer::document() const {
  if (m_converted) {
    const std::string start = documentStart(viewBoxOf(m_converted->bounds), false, m_converted->weights);
    std::size_t size = start.size() + 8;
    for (const LayerGroups::Group& group : m_converted->layers.groups) size += group.name.size() + group.body.size() + 16;
    std::string svg;
    svg.reserve(size);
    svg += start;
    svg += m_converted->layers.svg("id");
    svg += "</svg>\n";
    return svg;
  }
  AcGeMatrix3d eyeToWorld;
  m_viewportDraw.viewport().getEyeToWorldTransform(eyeToWorld);
  LayerGroups own;
  Bounds bounds;
  std::set<int> weights;
  collect(primitives(), eyeToWorld, *m_db, own, bounds, weights);
  if (!m_paperSpace) return documentStart(viewBoxOf(bounds), false, weights) + own.svg("id") + "</svg>\n";

  // Viewport pictures first: the layout's own entities, frames included, lie on top.
  const ViewportPictures pictures = viewportPictures(m_viewports, *m_db, bounds, weights);
  std::string svg = documentStart(viewBoxOf(bounds), true, weights);
  if (!pictures.defs.empty()) svg += "<defs>\n" + pictures.defs + "</defs>\n";
  return svg + pictures.pictures + own.svg("id") + "</svg>\n";
}

bool renderModelSpaceSvg(AcDbDatabase& db, std::string& svg, std::string& error) {
  SvgRenderer renderer(db);
  renderer.convertAsDrawn();
  if (!renderer.drawModelSpace(error)) return false;
  svg = renderer.document();
  return true;
}
