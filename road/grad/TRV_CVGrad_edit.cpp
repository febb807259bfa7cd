// What a gradient answers to editing and queries: grips, grip moves and listing belong to the
// companion; deep cloning and erasing notify it; the gradient moves itself, answers snaps,
// extents and intersections from its own display, and explodes into plain entities on the
// layer T__GRAD_COPY.
#include <algorithm>
#include <cmath>

#include "AcDb2dPolyline.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbText.h"
#include "TRV_CVGrad.h"
#include "trv_road.h"
#include "TRV_CVGrad2ARX.h"
#include "TRV_CVGrad_profile.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_capturequeries.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trvv_stations.h"

namespace {

// What explode answers when it fails; the entities appended until then are the host's.
constexpr auto kExplodeFailed = static_cast<Acad::ErrorStatus>(159);
// Rotation of the axis block's column texts: reading downwards.
constexpr double kDownwards = 3.0 * GL_PI / 2.0;

AcDbDatabase* working() { return acdbHostApplicationServices()->workingDatabase(); }

// The explode's bulge of a curve from start to end through the apex (x and y only): the arc of
// the point's radius over the chord, clockwise when the curve turns that way. A chord beyond
// the diameter takes the half circle.
double curveBulge(const AcGePoint3d& start, const AcGePoint3d& apex, const AcGePoint3d& end, double radius) {
  const double chord = std::hypot(end.x - start.x, end.y - start.y);
  if (radius <= GL_EPS) return 0.0;
  const double alpha = std::asin(std::clamp(chord / 2.0 / radius, -1.0, 1.0));
  const double bulge = std::tan(alpha / 2.0);
  const double turn = (apex.x - start.x) * (end.y - start.y) - (apex.y - start.y) * (end.x - start.x);
  return turn < 0.0 ? -bulge : bulge;
}

// Explode's sink: one vertex list with a bulge per vertex, and the labels as entities.
class ExplodeSink : public TRV_CVGrad::ProfileSink {
 public:
  ExplodeSink(AcDbVoidPtrArray& entities, const TRV_CVGrad& grad) : m_Entities(entities), m_Grad(grad) {}

  void start(const AcGePoint3d& point) override { vertex(point, 0.0); }
  void straight(const AcGePoint3d& from, const AcGePoint3d& to) override {
    vertex(from, 0.0);
    vertex(to, 0.0);
  }
  // The tangents are not exploded.
  void curve(const AcGePoint3d&, const AcGePoint3d& curveStart, const AcGePoint3d& apex, const AcGePoint3d& curveEnd,
             const AcGePoint3d& tangentPoint, const TRV_CVGradPoint& point) override {
    vertex(curveStart, curveBulge(curveStart, apex, curveEnd, point.getRootRadius()));
    vertex(curveEnd, 0.0);
    point.textBlockExplode(m_Entities, tangentPoint, &m_Grad);
  }
  void inclineSymbol(const AcGePoint3d& tangentPoint, const TRV_CVGradPoint& point) override {
    point.inclineTextExplode(m_Entities, tangentPoint, &m_Grad);
  }

  void appendLine() const { trvvAppendExplodedPolyline(m_Entities, m_Points, m_Bulges); }

 private:
  // A vertex on the last one adds no segment of length 0: it gives that vertex its bulge.
  void vertex(const AcGePoint3d& point, double bulge) {
    if (!m_Points.empty() && m_Points.back().isEqualTo(point)) {
      if (bulge != 0.0) m_Bulges.back() = bulge;
      return;
    }
    m_Points.push_back(point);
    m_Bulges.push_back(bulge);
  }

  AcDbVoidPtrArray& m_Entities;
  const TRV_CVGrad& m_Grad;
  std::vector<AcGePoint3d> m_Points;
  std::vector<double> m_Bulges;
};

// The interface's own operations: through a const pointer the protocol base class's slots of
// the same names do not compete.
const TRV_CVGrad2ARX* companion() { return TRV_CVGrad::getProtExt(); }

}  // namespace

void trvvAppendExploded(AcDbVoidPtrArray& entities, AcDbEntity* entity) {
  entity->setLayer(TRV_CVGrad::kExplodeLayer, Adesk::kTrue);
  entities.append(entity);
}

void trvvAppendExplodedText(AcDbVoidPtrArray& entities, const TRV_CVGrad& grad, const AcGePoint3d& position,
                            const CString& text, double rotation) {
  const AcDbDatabase* db = working();
  auto* entity = new AcDbText(position, text, db != nullptr ? db->textstyle() : AcDbObjectId::kNull,
                              grad.getTextStyle().textSize(), rotation);
  entity->setWidthFactor(grad.getTextStyle().xScale());
  trvvAppendExploded(entities, entity);
}

void trvvAppendExplodedPolyline(AcDbVoidPtrArray& entities, const std::vector<AcGePoint3d>& points,
                                const std::vector<double>& bulges) {
  AcGePoint3dArray vertices;
  for (const AcGePoint3d& point : points) vertices.append(point);
  AcGeDoubleArray bulgeArray;
  for (double bulge : bulges) bulgeArray.append(bulge);
  trvvAppendExploded(entities, new AcDb2dPolyline(AcDb::k2dSimplePoly, vertices, 0.0, Adesk::kFalse, 0.0, 0.0,
                                                  bulges.empty() ? nullptr : &bulgeArray));
}

// ---- through the companion ----

Acad::ErrorStatus TRV_CVGrad::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                            AcDbIntArray& geomIds) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (ms_pProtExt == nullptr) return Acad::eOk;
    return companion()->getGripPoints(this, gripPoints, osnapModes, geomIds);
  });
}

Acad::ErrorStatus TRV_CVGrad::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (ms_pProtExt == nullptr) return Acad::eOk;
    return companion()->moveGripPointsAt(this, indices, offset);
  });
}

void TRV_CVGrad::list() const {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    if (ms_pProtExt != nullptr) companion()->list(this);
  });
}

Acad::ErrorStatus TRV_CVGrad::deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                        Adesk::Boolean isPrimary) const {
  return trvGuarded(this, kTrvReadOpen, Acad::eNotApplicable, [&] {
    const Acad::ErrorStatus es = AcDbObject::deepClone(owner, clone, idMap, isPrimary);
    if (es != Acad::eOk) return es;
    // The host hands the copy back open for write; a copy made earlier comes back as none.
    if (TRV_CVGrad* copy = TRV_CVGrad::cast(clone)) copy->setBClone(1);
    if (ms_pProtExt != nullptr) ms_pProtExt->notifyDeepClone();
    return es;
  });
}

Acad::ErrorStatus TRV_CVGrad::subErase(Adesk::Boolean erasing) {
  return trvGuarded(this, kTrvWriteOpen, Acad::eNotApplicable, [&] {
    const Acad::ErrorStatus es = AcDbEntity::subErase(erasing);
    if (es == Acad::eOk && ms_pProtExt != nullptr) ms_pProtExt->notifySubErase(this, erasing);
    return es;
  });
}

// ---- own ----

Acad::ErrorStatus TRV_CVGrad::transformBy(const AcGeMatrix3d& xform) {
  return trvGuarded(this, kTrvWriteOpen, Acad::eNotApplicable, [&] {
    // The whole drawing hangs on the start point; the stations keep their stored x.
    m_StartPoint.transformBy(xform);
    m_NmRelation = trvv_GetNmForPoint(m_StartPoint);
    return Acad::eOk;
  });
}

Acad::ErrorStatus TRV_CVGrad::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                             const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                             AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_DAVTransactionManager scope(working(), 0);
    assertReadEnabled();
    return trv_getOsnapPoints(this, mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
  });
}

Acad::ErrorStatus TRV_CVGrad::getGeomExtents(AcDbExtents& extents) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_DAVTransactionManager scope(working(), 0);
    assertReadEnabled();
    return trv_getGeomExtents(this, extents);
  });
}

Acad::ErrorStatus TRV_CVGrad::intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                            int thisGsMarker, int otherGsMarker) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_DAVTransactionManager scope(working(), 0);
    assertReadEnabled();
    return trv_intersectWith(this, other, type, points, thisGsMarker, otherGsMarker);
  });
}

Acad::ErrorStatus TRV_CVGrad::explode(AcDbVoidPtrArray& entitySet) const {
  try {
    assertReadEnabled();
    // An empty gradient draws nothing, and leaves nothing.
    if (m_Points.empty()) return Acad::eOk;
    // A gradient read and not displayed since has no height at its drawing's scale yet.
    followDrawingScale();
    trvv_provideExplodeLayer(TRV_CVGrad::kExplodeLayer);
    TRV_OrdinateMap ordinates;
    ABSZISSE_VALUE extents;
    extents.maxY = extents.minY = m_StartPoint.y;
    explodeGradPl(entitySet, ordinates, extents);
    explodeAxes(entitySet, ordinates, extents);
    return Acad::eOk;
  } catch (...) {
    return kExplodeFailed;
  }
}

void TRV_CVGrad::explodeGradPl(AcDbVoidPtrArray& entities, TRV_OrdinateMap& ordinates,
                               ABSZISSE_VALUE& extents) const {
  ExplodeSink sink(entities, *this);
  walkProfile(sink, ordinates, extents);
  sink.appendLine();
}

void TRV_CVGrad::explodeAxes(AcDbVoidPtrArray& entities, const TRV_OrdinateMap& ordinates,
                             const ABSZISSE_VALUE& extents) const {
  const AxisBlock block = axisBlock(ordinates, extents, true);
  for (const AxisBlock::Text& text : block.columns)
    trvvAppendExplodedText(entities, *this, text.position, text.text, kDownwards);
  for (const AxisBlock::Line& line : block.lines) trvvAppendExplodedPolyline(entities, {line.from, line.to});
  for (const AxisBlock::Text& text : block.labels) trvvAppendExplodedText(entities, *this, text.position, text.text, 0.0);
}
