#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGiCommonDraw.h"
#include "HostDrawBound.h"

namespace {
thread_local int g_drawDepth = 0;
}  // namespace

// The block's entities under the placement. Each is drawn through the context's nested draw,
// so in a viewport those that answer false in worldDraw get their viewportDraw.
void AcDbBlockReference::drawBlockContent(AcGiCommonDraw& draw, const AcGeMatrix3d& placement) const {
  // Every place counts where drawing is bounded, whatever the block holds.
  if (auto* bound = dynamic_cast<HostDrawBound*>(&draw); bound != nullptr && !bound->blockPlaced()) return;
  const auto* record = AcDbBlockTableRecord::cast(blockTableRecord().hostObject());
  if (record == nullptr || g_drawDepth >= kMaxDrawNesting) return;
  ++g_drawDepth;
  AcGiGeometry& geometry = draw.geometry();
  geometry.pushModelTransform(placement);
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
  drawBlockContent(*wd, blockTransform());
  return Adesk::kTrue;
}

void AcDbBlockReference::viewportDraw(AcGiViewportDraw* vd) { drawBlockContent(*vd, blockTransform()); }
