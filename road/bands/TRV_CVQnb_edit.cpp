// The cross-slope band's explode into plain host entities (the layout of its display, on the
// layer "T__QNB_COPY"), and its answers to the host's entity requests: it moves by its start
// point, offers no grips, tells the companion of an erase and of a listing, cannot be copied,
// and takes its snaps, extents and intersections from its own drawn lines.
#include <numbers>

#include "AcDb2dPolyline.h"
#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbText.h"
#include "TRV_CVQnb.h"
#include "trv_road.h"
#include "TRV_CVQnb2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_capturequeries.h"
#include "trv_qnbdiagram.h"
#include "trv_recordframe.h"
#include "trvv_stations.h"

namespace {

// What an explode answers when it fails part-way; the entities already made stay.
constexpr auto kCannotExplode = static_cast<Acad::ErrorStatus>(159);
// Station table texts read downwards.
constexpr double kDownwards = 3.0 * std::numbers::pi / 2.0;

AcDbDatabase* workingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// The entity on the explode layer, appended to the set.
void add(AcDbVoidPtrArray& entitySet, AcDbEntity* entity) {
  entity->setLayer(TRV_CVQnb::kExplodeLayer);
  entitySet.append(entity);
}

void addPolyline(AcDbVoidPtrArray& entitySet, const std::vector<AcGePoint3d>& points) {
  AcGePoint3dArray vertices;
  for (const AcGePoint3d& point : points) vertices.append(point);
  add(entitySet, new AcDb2dPolyline(AcDb::k2dSimplePoly, vertices));
}

void addTwoVertexPolyline(AcDbVoidPtrArray& entitySet, const TRV_QnbSegment& segment) {
  addPolyline(entitySet, std::vector<AcGePoint3d>{segment.from, segment.to});
}

void addLine(AcDbVoidPtrArray& entitySet, const TRV_QnbSegment& segment) {
  add(entitySet, new AcDbLine(segment.from, segment.to));
}

void addText(AcDbVoidPtrArray& entitySet, const TRV_QnbText& text, double height, double rotation,
             double widthFactor) {
  const AcDbDatabase* db = workingDatabase();
  auto* entity = new AcDbText(text.position, text.text, db != nullptr ? db->textstyle() : AcDbObjectId::kNull,
                              height, rotation);
  entity->setWidthFactor(widthFactor);
  add(entitySet, entity);
}

}  // namespace

// ---- explode ----

Acad::ErrorStatus TRV_CVQnb::explode(AcDbVoidPtrArray& entitySet) const {
  try {
    assertReadEnabled();
    // A band read and not displayed since still holds its height in millimetres.
    followDrawingScale();
    trvv_provideExplodeLayer(kExplodeLayer);
    OrdinateMap left, right;
    ABSZISSE_VALUE extents;
    extents.maxY = extents.minY = m_StartPoint.y;
    explodeQNBPls(entitySet, left, right, extents);
    explodeAxes(entitySet, left, right, extents);
    return Acad::eOk;
  } catch (...) {
    return kCannotExplode;
  }
}

void TRV_CVQnb::explodeQNBPls(AcDbVoidPtrArray& entitySet, OrdinateMap& left, OrdinateMap& right,
                              ABSZISSE_VALUE& extents) const {
  TRV_QnbLines lines;
  layoutLines(left, right, extents, lines);
  if (!lines.left.empty()) addPolyline(entitySet, lines.left);
  if (!lines.right.empty()) addPolyline(entitySet, lines.right);
  if (lines.hasZeroLine) addTwoVertexPolyline(entitySet, {lines.zeroStart, lines.zeroEnd});
}

void TRV_CVQnb::explodeAxes(AcDbVoidPtrArray& entitySet, const OrdinateMap& left, const OrdinateMap& right,
                            const ABSZISSE_VALUE& extents) const {
  TRV_QnbTable table;
  if (!layoutTable(left, right, extents, table)) return;
  const double h = table.height, widthFactor = m_TextStyle.xScale();
  for (const TRV_QnbText& text : table.column) addText(entitySet, text, h, kDownwards, widthFactor);
  for (const TRV_QnbSegment& row : table.rows) addTwoVertexPolyline(entitySet, row);
  addTwoVertexPolyline(entitySet, table.firstStation);
  addLine(entitySet, table.border);
  for (const TRV_QnbText* label : {&table.maxText, &table.minText, &table.zeroText, &table.name})
    addText(entitySet, *label, h, 0.0, widthFactor);
  addText(entitySet, table.leftLabel, h, 0.0, widthFactor);
  addLine(entitySet, table.leftLegend);
  addText(entitySet, table.rightLabel, h, 0.0, widthFactor);
  addLine(entitySet, table.rightLegend);
}

// ---- editing ----

Acad::ErrorStatus TRV_CVQnb::transformBy(const AcGeMatrix3d& xform) {
  return trvGuarded(this, kTrvWriteOpen, Acad::eNotApplicable, [&] {
    // The diagram is rebuilt from its start point: it moves, and stays axis-parallel.
    m_StartPoint.transformBy(xform);
    m_NmRelation = trvv_GetNmForPoint(m_StartPoint);
    return Acad::eOk;
  });
}

Acad::ErrorStatus TRV_CVQnb::getGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const {
  return trvGuarded(this, kTrvReadOpen, Acad::eNotApplicable, [] { return Acad::eOk; });
}

Acad::ErrorStatus TRV_CVQnb::moveGripPointsAt(const AcDbIntArray&, const AcGeVector3d&) {
  return trvGuarded(this, kTrvWriteOpen, Acad::eNotApplicable, [] { return Acad::eOk; });
}

Acad::ErrorStatus TRV_CVQnb::subErase(Adesk::Boolean erasing) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    const Acad::ErrorStatus es = AcDbEntity::subErase(erasing);
    // The companion's answer is not looked at.
    if (es == Acad::eOk && ms_pProtExt != nullptr) ms_pProtExt->notifySubErase(this, erasing);
    return es;
  });
}

// Copying yields no band.
Acad::ErrorStatus TRV_CVQnb::deepClone(AcDbObject*, AcDbObject*& clone, AcDbIdMapping&, Adesk::Boolean) const {
  clone = nullptr;
  return Acad::eOk;
}

void TRV_CVQnb::list() const {
  trvGuarded(this, kTrvReadOpen, [&] {
    AcDbEntity::list();
    // The companion's own listing, not the protocol slot of the same name.
    if (const TRV_CVQnb2ARX* companion = ms_pProtExt) companion->list(this);
  });
}

// ---- queries on the drawn lines ----

Acad::ErrorStatus TRV_CVQnb::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                            const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                            AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const {
  return trvGuarded(this, kTrvReadOpen, Acad::eNotApplicable, [&] {
    TRV_DAVTransactionManager scope(workingDatabase());
    return trv_getOsnapPoints(this, mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
  });
}

Acad::ErrorStatus TRV_CVQnb::getGeomExtents(AcDbExtents& extents) const {
  return trvGuarded(this, kTrvReadOpen, Acad::eNotApplicable, [&] {
    TRV_DAVTransactionManager scope(workingDatabase());
    return trv_getGeomExtents(this, extents);
  });
}

Acad::ErrorStatus TRV_CVQnb::intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                           int thisGsMarker, int otherGsMarker) const {
  return trvGuarded(this, kTrvReadOpen, Acad::eNotApplicable, [&] {
    TRV_DAVTransactionManager scope(workingDatabase());
    return trv_intersectWith(this, other, type, points, thisGsMarker, otherGsMarker);
  });
}
