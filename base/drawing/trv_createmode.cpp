#include "trv_createmode.h"

#include <cmath>
#include <memory>

#include "AcDbArc.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbHatch.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "AcDbText.h"
#include "AcGeContext.h"
#include "AcGiTextStyle.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CGiSubEntityTraits.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_utilities.h"

namespace {
constexpr const char* kSource = "wdcommon";

// The module-wide creation settings: one for the whole module, not per document.
struct CreateModeBlock {
  int createAndDraw = 0;
  AcDbObjectId originBlockRecord;
};
CreateModeBlock gCreateMode TRV_INIT_ORDER(kTrvInitCreateModeBlock);

// Reports a failing host call; the creation goes on after Retry or Ignore.
bool failed(Acad::ErrorStatus es, int line) {
  if (es == Acad::eOk) return false;
  trvAssertFailed(acadErrorStatusText(es), kSource, line);
  return true;
}

AcDbDatabase* workingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// The captured arc's angles are measured from its own reference vector; a host arc measures
// them from the arbitrary X axis of its normal.
double angleOffsetToOcs(const AcGeCircArc3d& arc) {
  return trv_GetArbitraryXAxis(arc.normal()).angleTo(arc.refVec(), arc.normal());
}

AcDbObjectId textStyleId(const AcGiTextStyle& textStyle) {
  AcDbObjectId id;
  AcDbDatabase* db = workingDatabase();
  if (db == nullptr) return id;
  AcDbTextStyleTable* table = nullptr;
  if (failed(db->getTextStyleTable(table, AcDb::kForRead), __LINE__)) return id;
  const char* name = textStyle.styleName();
  // Closed before any box: an Abort there would leave the table open.
  const Acad::ErrorStatus lookup = table->getAt(name != nullptr && *name != '\0' ? name : "Standard", id);
  const Acad::ErrorStatus closed = table->close();
  failed(lookup, __LINE__);
  failed(closed, __LINE__);
  return id;
}

// Whether the origin block opens for write as trv_AddToDatabaseDbx opens it. That function
// leaves the entity alone when the block does not open and deletes it when the append fails,
// and answers 0 for both: asked first, the caller knows which happened.
bool originBlockOpens() {
  TRV_DAVTransactionManager scope(gCreateMode.originBlockRecord.database());
  AcDbObject* obj = nullptr;
  return scope.getObject(obj, gCreateMode.originBlockRecord, AcDb::kForWrite) == Acad::eOk &&
         AcDbBlockTableRecord::cast(obj) != nullptr;
}

void applyTraits(AcDbEntity* entity, const TRV_CGiSubEntityTraits& traits) {
  entity->setColorIndex(traits.color(), Adesk::kTrue);
  entity->setLayer(traits.layerId(), Adesk::kTrue);
  entity->setLinetype(traits.lineTypeId(), Adesk::kTrue);
  entity->setLineWeight(traits.lineWeight(), Adesk::kTrue);
  entity->setLinetypeScale(traits.lineTypeScale(), Adesk::kTrue);
}

// Hands the entity to the origin block: its new id, or null when it was not appended. Either
// way the caller no longer owns the entity: one that was not appended is gone (deleted here
// or by the failed append) unless it already lived in a database.
AcDbObjectId appendToOrigin(AcDbEntity* entity) {
  const bool blockOpens = originBlockOpens();
  AcDbObjectId newId;
  if (trv_AddToDatabaseDbx(entity, newId, gCreateMode.originBlockRecord) != 0) return newId;
  if (!blockOpens && entity != nullptr && entity->database() == nullptr) delete entity;
  return AcDbObjectId::kNull;
}

// The solid fill of a full circle, bounded by the circle itself.
void fillCircle(AcDbObjectId circleId, const AcGePoint3d& center, const AcGeVector3d& normal,
                const TRV_CGiSubEntityTraits& traits) {
  // Ours until it is handed over: an Abort in a box before then would leak it.
  auto hatch = std::make_unique<AcDbHatch>();
  failed(hatch->setNormal(normal), __LINE__);
  // Set as well, so that a circle off the origin's plane gets its fill in its own plane.
  failed(hatch->setElevation(center.asVector().dotProduct(normal.normal())), __LINE__);
  failed(hatch->setAssociative(true), __LINE__);
  failed(hatch->setPattern(AcDbHatch::kPreDefined, "SOLID"), __LINE__);
  AcDbObjectIdArray ids;
  ids.append(circleId);
  failed(hatch->appendLoop(AcDbHatch::kExternal, ids), __LINE__);
  failed(hatch->evaluateHatch(false), __LINE__);
  setEntityProperties(hatch.release(), traits);
}
}  // namespace

void trvSetCreateAndDrawEntites(int on) { gCreateMode.createAndDraw = on; }

bool trvGetCreateAndDrawEntites(AcGiRegenType regen) {
  return gCreateMode.createAndDraw != 0 && regen == kAcGiStandardDisplay;
}

void trvSetBTRObjIdOrigin(const AcDbObjectId& blockRecordId) { gCreateMode.originBlockRecord = blockRecordId; }

bool setEntityProperties(AcDbEntity* entity, const TRV_CGiSubEntityTraits& traits) {
  applyTraits(entity, traits);
  return !appendToOrigin(entity).isNull();
}

void pushBackLine(AcGeLineSeg3d& segment, TRV_CGiSubEntityTraits& traits, std::vector<AcGeLineSeg3d>& segments,
                  AcGiRegenType regen) {
  if (!trvGetCreateAndDrawEntites(regen)) {
    segments.push_back(segment);
    return;
  }
  auto* line = new AcDbLine(segment.startPoint(), segment.endPoint());
  line->setThickness(traits.thickness());
  setEntityProperties(line, traits);
}

void pushBackArc(AcGeCircArc3d& arc, TRV_CGiSubEntityTraits& traits, std::vector<AcGeCircArc3d>& arcs,
                 AcGiRegenType regen) {
  if (!trvGetCreateAndDrawEntites(regen)) {
    arcs.push_back(arc);
    return;
  }
  const double start = arc.startAng();
  const double end = arc.endAng();
  if (!gl_equal(start, end) && gl_equal(trv_wmod(start), trv_wmod(end))) {
    auto* circle = new AcDbCircle(arc.center(), arc.normal(), arc.radius());
    circle->setThickness(traits.thickness());
    applyTraits(circle, traits);
    // The circle belongs to the block now, or is gone: only its id is used.
    const AcDbObjectId circleId = appendToOrigin(circle);
    if (traits.fillType() == kAcGiFillAlways && !circleId.isNull())
      fillCircle(circleId, arc.center(), arc.normal(), traits);
    return;
  }
  // Placed by its normal, with the angles rebased on the normal's arbitrary X axis: a host
  // arc made from the stored angles alone would lie in the XY plane, turned.
  const double offset = angleOffsetToOcs(arc);
  auto* hostArc = new AcDbArc(arc.center(), arc.normal(), arc.radius(), start + offset, end + offset);
  hostArc->setThickness(traits.thickness());
  setEntityProperties(hostArc, traits);
}

void pushBackText(const AcGePoint3d& position, const AcGeVector3d& offset, TRV_CGiSubEntityTraits& traits,
                  std::vector<AcGePoint3d>& points, AcGiRegenType regen, const AcGeVector3d& normal,
                  const AcGeVector3d& direction, const char* text, const AcGiTextStyle& textStyle) {
  if (!trvGetCreateAndDrawEntites(regen)) {
    points.push_back(position + offset);
    return;
  }
  const AcDbObjectId styleId = textStyleId(textStyle);
  AcGeVector3d xAxis;
  AcGeContext::gOrthoVector(normal, xAxis);
  const double rotation = xAxis.angleTo(direction, normal);
  auto* entity = new AcDbText(position, text != nullptr ? text : "", styleId,
                              TRV_CDrawScaler::getScaleFactor() * textStyle.textSize(), rotation);
  entity->setWidthFactor(textStyle.xScale());
  entity->setOblique(textStyle.obliquingAngle());
  entity->setNormal(normal);
  setEntityProperties(entity, traits);
}

void pushBackDrawable(AcGiDrawable* drawable, AcGiRegenType regen, const AcGeMatrix3d& modelTransform) {
  if (!trvGetCreateAndDrawEntites(regen)) return;
  // Only entities can be cloned into the block.
  const AcDbEntity* source = dynamic_cast<const AcDbEntity*>(drawable);
  if (source == nullptr) return;
  AcDbEntity* clone = AcDbEntity::cast(source->clone());
  if (clone == nullptr) return;
  const AcDbObjectId newId = appendToOrigin(clone);
  if (newId.isNull()) return;
  if (modelTransform.isEqualTo(AcGeMatrix3d::kIdentity)) return;
  if (clone->isWriteEnabled()) {
    clone->transformBy(modelTransform);
    return;
  }
  TRV_DAVTransactionManager scope(workingDatabase());
  AcDbObject* obj = nullptr;
  if (failed(scope.getObject(obj, newId, AcDb::kForWrite, false, 1), __LINE__)) return;
  auto* entity = AcDbEntity::cast(obj);
  if (entity == nullptr) return;
  entity->assertWriteEnabled();
  entity->transformBy(modelTransform);
}

void trvCreatePolygonFill(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList, const AcGeMatrix3d& modelTransform,
                          const TRV_CGiSubEntityTraits& traits) {
  if (vertexList == nullptr || numVertices < 3) return;
  std::vector<AcGePoint3d> q(numVertices);
  for (Adesk::UInt32 i = 0; i < numVertices; ++i) q[i] = modelTransform * vertexList[i];

  // The first three distinct points give the plane.
  std::vector<AcGePoint3d> distinct{q[0]};
  for (Adesk::UInt32 i = 1; i < numVertices && distinct.size() < 3; ++i) {
    bool isNew = true;
    for (const AcGePoint3d& listed : distinct)
      if (q[i].distanceTo(listed) < GL_EPS) isNew = false;
    if (isNew) distinct.push_back(q[i]);
  }
  if (distinct.size() < 3) return;
  const AcGePoint3d& a = distinct[0];
  AcGeVector3d normal = (a - distinct[1]).crossProduct(a - distinct[2]);
  // Three points on one line span no plane: no fill.
  if (normal.length() <= GL_EPS) return;
  normal.normalize();
  for (Adesk::UInt32 k = 1; k < numVertices; ++k)
    if (std::fabs((q[k] - a).dotProduct(normal)) > GL_EPS) return;

  // Ours until it is handed over: an Abort in a box before then would leak it.
  auto hatch = std::make_unique<AcDbHatch>();
  failed(hatch->setNormal(normal), __LINE__);
  // The signed offset of the plane from the origin along the normal.
  failed(hatch->setElevation(a.asVector().dotProduct(normal)), __LINE__);
  failed(hatch->setPattern(AcDbHatch::kPreDefined, "SOLID"), __LINE__);

  AcGeMatrix3d ecs;
  hatch->getEcs(ecs);
  const AcGeMatrix3d toHatch = ecs.inverse();
  AcGePoint2dArray vertices;
  AcGeDoubleArray bulges;
  for (const AcGePoint3d& point : q) {
    const AcGePoint3d projected = point - normal * (point - a).dotProduct(normal);
    const AcGePoint3d local = toHatch * projected;
    const AcGePoint2d vertex(local.x, local.y);
    if (!vertices.isEmpty() && vertex.isEqualTo(vertices.last())) continue;
    vertices.append(vertex);
    bulges.append(0.0);
  }
  if (!vertices.last().isEqualTo(vertices.first())) {
    vertices.append(vertices.first());
    bulges.append(0.0);
  }
  failed(hatch->appendLoop(AcDbHatch::kDefault, vertices, bulges), __LINE__);
  failed(hatch->evaluateHatch(false), __LINE__);
  setEntityProperties(hatch.release(), traits);
}
