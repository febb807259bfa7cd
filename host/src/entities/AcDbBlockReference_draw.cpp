#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGiCommonDraw.h"
#include "HostDrawBound.h"
#include "HostInsertClip.h"
#include "HostRecordingDraw.h"

namespace {
thread_local int g_drawDepth = 0;

HostDrawTraits traitsInForce(const AcGiSubEntityTraits& traits) {
  HostDrawTraits values;
  values.color = traits.color();
  values.trueColor = traits.trueColor();
  values.layerId = traits.layerId();
  values.lineTypeId = traits.lineTypeId();
  values.lineWeight = traits.lineWeight();
  values.lineTypeScale = traits.lineTypeScale();
  values.fillType = traits.fillType();
  values.thickness = traits.thickness();
  return values;
}

void setTraits(AcGiSubEntityTraits& traits, const HostDrawTraits& values) {
  traits.setColor(values.color);
  if (values.trueColor.colorMethod() == AcCmEntityColor::kByColor) traits.setTrueColor(values.trueColor);
  traits.setLayer(values.layerId);
  traits.setLineType(values.lineTypeId);
  traits.setLineWeight(values.lineWeight);
  traits.setLineTypeScale(values.lineTypeScale);
  traits.setFillType(values.fillType);
  traits.setThickness(values.thickness);
}
}  // namespace

// The block's entities under the placement, each in its own traits as an entity of a block
// takes them (hostTraitsInBlock). Each is drawn through the context's nested draw, so in a
// viewport those that answer false in worldDraw get their viewportDraw.
void AcDbBlockReference::drawBlockContent(AcGiCommonDraw& draw, const AcGeMatrix3d& placement) const {
  // Every place counts where drawing is bounded, whatever the block holds.
  auto* bound = dynamic_cast<HostDrawBound*>(&draw);
  if (bound != nullptr && !bound->blockPlaced()) return;
  const auto* record = AcDbBlockTableRecord::cast(blockTableRecord().hostObject());
  if (record == nullptr || g_drawDepth >= kMaxDrawNesting) return;
  AcGiGeometry& geometry = draw.geometry();
  AcGiSubEntityTraits& traits = draw.subEntityTraits();
  // Only a bounded context (the renderer's) clips; another draws the block whole.
  const HostInsertClip clip = bound != nullptr ? hostInsertClip(*this) : HostInsertClip{};
  if (clip.state == HostInsertClip::State::kNotApplied) bound->clipNotApplied(clip.filterId, clip.why);
  // The depth, transform, clip and traits are back as they were however drawing ends.
  struct Placed {
    AcGiGeometry& geometry;
    AcGiSubEntityTraits& traits;
    HostDrawBound* clipped;
    const HostDrawTraits insert;
    ~Placed() {
      setTraits(traits, insert);
      if (clipped != nullptr) clipped->clipEnd();
      geometry.popModelTransform();
      --g_drawDepth;
    }
  } placed{geometry, traits, clip.state == HostInsertClip::State::kApplied ? bound : nullptr, traitsInForce(traits)};
  ++g_drawDepth;
  geometry.pushModelTransform(placement);
  if (placed.clipped != nullptr && !bound->clipBegin(clip.filterId, clip.outline, clip.outside)) placed.clipped = nullptr;
  const AcDbDatabase* db = database();
  for (const AcDbObjectId& id : record->hostEntityIds()) {
    if (draw.regenAbort()) break;
    AcDbEntity* entity = AcDbEntity::cast(id.hostObject());
    // Attribute definitions are templates for attributes: an insertion does not show them.
    if (entity == nullptr || entity->isErased() || AcDbAttributeDefinition::cast(entity) != nullptr) continue;
    if (bound != nullptr && bound->drawInBlock(*entity, placed.insert)) continue;
    setTraits(traits, hostTraitsInBlock(hostEntityTraits(*entity), placed.insert,
                                        db != nullptr ? db : entity->database()));
    geometry.draw(entity);
  }
}

// Drawn per viewport, where nested entities can draw per viewport too (polylines do);
// proxy graphics get no viewportDraw, so there the world draw carries the content.
Adesk::Boolean AcDbBlockReference::worldDraw(AcGiWorldDraw* wd) {
  if (wd->regenType() != kAcGiSaveWorldDrawForProxy) return Adesk::kFalse;
  drawBlockContent(*wd, blockTransform());
  return Adesk::kTrue;
}

void AcDbBlockReference::viewportDraw(AcGiViewportDraw* vd) { drawBlockContent(*vd, blockTransform()); }
