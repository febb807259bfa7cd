#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGiCommonDraw.h"

namespace {
// A block that inserts itself, directly or through others, stops here.
constexpr int kMaxNesting = 32;
thread_local int g_drawDepth = 0;
}  // namespace

// The block's entities under the block transform. Each is drawn through the context's
// nested draw, so in a viewport those that answer false in worldDraw get their viewportDraw.
static void drawContent(const AcDbBlockReference& reference, AcGiCommonDraw& draw) {
  const auto* record = AcDbBlockTableRecord::cast(reference.blockTableRecord().hostObject());
  if (record == nullptr || g_drawDepth >= kMaxNesting) return;
  ++g_drawDepth;
  AcGiGeometry& geometry = draw.geometry();
  geometry.pushModelTransform(reference.blockTransform());
  for (const AcDbObjectId& id : record->hostEntityIds()) {
    if (draw.regenAbort()) break;
    AcDbEntity* entity = AcDbEntity::cast(id.hostObject());
    // Attribute definitions are templates for attributes: an insertion does not show them.
    if (entity == nullptr || entity->isErased() || AcDbAttributeDefinition::cast(entity) != nullptr) continue;
    geometry.draw(entity);
  }
  geometry.popModelTransform();
  --g_drawDepth;
}

// Drawn per viewport, where nested entities can draw per viewport too (polylines do);
// proxy graphics get no viewportDraw, so there the world draw carries the content.
Adesk::Boolean AcDbBlockReference::worldDraw(AcGiWorldDraw* wd) {
  if (wd->regenType() != kAcGiSaveWorldDrawForProxy) return Adesk::kFalse;
  drawContent(*this, *wd);
  return Adesk::kTrue;
}

void AcDbBlockReference::viewportDraw(AcGiViewportDraw* vd) { drawContent(*this, *vd); }
