/*
 * Supplies the geometry and appearance that laid meshes and bar views need while they are drawn.
 * The label helpers share one pattern: they derive a direction from the given points, ask readable
 * whether the text has to run the other way, and scale sizes by the mesh's correction only if its
 * style wants that. An unset size travels as -FLT_MAX and is replaced by a default before it is
 * used. The scale correction is independent of these helpers, and the block listing at the end
 * only reads the working database.
 */
#include "trv_meshfunctions.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbViewport.h"
#include "AcDbPolyline.h"
#include "AcGeCircArc3d.h"
#include "AcGeInterval.h"
#include "AcGeLine3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGiCommonDraw.h"
#include "AcGiSubEntityTraits.h"
#include "AcUt.h"
#include "TRV_CDrawScaler.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBMGrid.h"
#include "TRV_CDocData.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CPM.h"
#include "TRV_CHookValues.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "gl_tolerances.h"
#include "AcDbUcs.h"
#include "TRV_CRcBMView.h"
#include "trv_polyline.h"
#include "trv_regionlookups.h"
#include "trv_setupaccess.h"
#include "trv_textdirection.h"
#include "trv_utilities.h"
#include "trv_drawhelpers.h"
#include "trv_meshgeometry.h"
#include "trv_meshtextstyles.h"

namespace {
constexpr const char* kUserSource = "\\src\\b\\DBX\\NBUSERDBX";
}  // namespace

// The manager of bar marks and laid meshes lives with the other position managers.
void TRV_CMeshPlaced::destroyPM() { TRV_CMeshBarBase::destroyPM(); }

namespace {

// Whether a bar-mark view draws in a bar-mark grid, where secondary scales do not apply.
bool drawsInBarMarkGrid(const TRV_CRcBMView* view) { return TRV_CBMGrid::getBMGrid(view) != nullptr; }

}  // namespace

double trv_getNM(const AcGePoint3d& point, double fallback, const AcDbEntity* entity,
                 const AcGiCommonDraw* /*draw*/) {
  const TRV_CRcBMView* view = TRV_CRcBMView::cast(entity);
  // This test comes before the database lookup, so a view in a grid gets 1.0 even where the
  // drawing has no scale.
  if (view != nullptr && view->getViewType() == 0 && drawsInBarMarkGrid(view)) return 1.0;
  try {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr || trv_getDwgScaleFromSetup(db) <= 0.0) return fallback;
    // The region lookup is given user coordinates, so the point passes through the draw scaler's
    // matrix and then from world to user system. The false flag converts it as a point and not as
    // a displacement, so the origin of the user system counts.
    AcGePoint3d scaled = point;
    scaled.transformBy(TRV_CDrawScaler::getScaleMatrix());
    const ads_point world = {scaled.x, scaled.y, scaled.z};
    ads_point user = {0.0, 0.0, 0.0};
    acdbWcs2Ucs(world, user, Adesk::kFalse);
    // An entity that has no owning block yet counts as outside blocks, and so does a call without
    // an entity; with tile mode off both get 1.0.
    const bool inBlock = entity != nullptr && !entity->blockId().isNull();
    if (db->tilemode() == Adesk::kFalse && !inBlock) return 1.0;
    // A region of scale 0 (a damaged file) has no ratio to invert: no correction.
    const double factor = trv_nm_checkEnt(user, 0, inBlock ? entity : nullptr);
    // A factor of 0.5 gives a correction of 2. A factor that is not finite or not above the
    // tolerance gives 1.0, which also keeps the division below from running into zero.
    if (!std::isfinite(factor) || factor <= GL_EPS) return 1.0;
    return 1.0 / factor;
  } catch (...) {
    return fallback;
  }
}

void setPolyLine(const TRV_CRcStyle* rcStyle, const TRV_CMeshStyle* meshStyle, AcGiCommonDraw* draw,
                 const AcDbEntity* entity, TRV_CViewObject::ViewType viewType) {
  struct Kinds {
    TRV_CRcEnums::LineName rc;
    TRV_CMSEnums::LineName mesh;
  };
  // Only the cases that end in break reach the use of this pair, and each of them sets both names;
  // the others return first.
  Kinds kinds{};
  switch (viewType) {
    case TRV_CViewObject::kOrig_BM:
    case TRV_CViewObject::kVE_BM:
      kinds = {TRV_CRcEnums::kLnBarPolyline, TRV_CMSEnums::kLnPolylineOther};
      break;
    case TRV_CViewObject::kFormwork_BM:
      kinds = {TRV_CRcEnums::kLnBarPolylineType1, TRV_CMSEnums::kLnPolylineType1};
      break;
    case TRV_CViewObject::kCopy_BM:
      kinds = {TRV_CRcEnums::kLnBarPolylineType2, TRV_CMSEnums::kLnPolylineOther};
      break;
    case TRV_CViewObject::kOrig_SB:
      // Single bars are always drawn with a reinforcement style.
      if (rcStyle != nullptr) rcStyle->set_RcLine(draw, entity, TRV_CRcEnums::kLnBarPolylineType8);
      return;
    default:
      return;
  }
  if (rcStyle != nullptr)
    rcStyle->set_RcLine(draw, entity, kinds.rc);
  else if (meshStyle != nullptr)
    meshStyle->set_MeshLine(draw, entity, kinds.mesh, 1);
}

namespace {

constexpr double kHalfPi = GL_PI / 2;
// The arrows of a side view whose style gives no arrow size.
constexpr double kDefaultArrow = 0.05;

// The angle of the vector in the XY plane, 0 to 2 pi, as the host measures it.
double planarAngle(const AcGeVector3d& v) { return trv_wmod(std::atan2(v.y, v.x)); }

// -FLT_MAX is the mark for a missing size. The comparison has a tolerance, so the value has to be
// tested before any arithmetic changes it.
bool isUnset(double value) { return gl_equal(value, -FLT_MAX, GL_EPS); }

// The angle alone decides the flip, not the vector, so callers pass the angle at which the text
// will finally stand.
AcGeVector3d readable(const AcGeVector3d& v, double angle, const AcGiCommonDraw* draw) {
  return turnTextDir(angle, draw) == 1 ? -v : v;
}

// A mesh without a style keeps its sizes uncorrected.
bool adjustsSizes(const TRV_CMeshPlaced& placed) {
  const TRV_CMeshStyle* style = placed.getMS();
  return style != nullptr && style->getAdjSize() != 0;
}

}  // namespace

void getDiagonalPts(const AcGePoint3d pts[4], AcGeVector3d& textDir, AcGePoint3d diag[2], TRV_CNBEnums::MeshView view,
                    const TRV_CMeshStyle* style, double angle, const AcGiCommonDraw* draw) {
  if (style == nullptr) return;
  const double t = style->getTiltAngle();
  // With a tilt of 0.2, a diagonal at 1.6 lies just past the vertical (1.571) but not beyond
  // 1.771, so the second diagonal is taken; at 2.0 the first is taken again. The same band of
  // width t follows 3 pi / 2.
  const double a1 = planarAngle(pts[2] - pts[0]);
  const double a2 = planarAngle(pts[3] - pts[1]);
  // The first diagonal unless it stands steeper than the tilt allows past the vertical.
  const bool first = a1 <= kHalfPi || (kHalfPi + t < a1 && a1 < 3 * kHalfPi) || a1 > 3 * kHalfPi + t;
  if (first == (view == 0)) {
    diag[0] = pts[0];
    diag[1] = pts[2];
    // The mesh angle is added only for the reading test. The direction handed back stays in the
    // coordinates of the corners.
    textDir = readable(pts[2] - pts[0], trv_wmod(a1 + angle), draw);
  } else {
    diag[0] = pts[1];
    diag[1] = pts[3];
    textDir = readable(pts[3] - pts[1], trv_wmod(a2 + angle), draw);
  }
}

void drawSVArrows(AcGiCommonDraw* draw, const AcGePoint3d pts[2], const TRV_CMeshPlaced& placed) {
  const TRV_CMeshStyle* style = placed.getMS();
  // This call also applies the arrow line to the draw context, so it has to come before the
  // strokes are drawn.
  const double length = style != nullptr ? setLCArrow(*style, draw, placed.getMeshField()) : -FLT_MAX;
  // An unset arrow length is tested before halving: half the unset value is no size either.
  double s = kDefaultArrow;
  if (!isUnset(length)) {
    s = length * 0.5;
    // Only a size from the style is corrected; the default arrow is used as it is.
    if (adjustsSizes(placed)) s *= placed.getNmCorrect();
  }
  const AcGeVector3d d = (pts[1] - pts[0]).normal();
  // rotateBy changes the vector it is called on, so a copy is turned and d stays available for the
  // strokes.
  const AcGeVector3d p = AcGeVector3d(d).rotateBy(kHalfPi, placed.getTextBlockVecs(draw).getNormal());
  for (int end = 0; end < 2; ++end) {
    const AcGePoint3d& e = pts[end];
    // The strokes point outwards: back along the line at the start, forward at the end.
    const AcGeVector3d back = (end == 0 ? 0.75 : -0.75) * s * d;
    // For s = 0.05 the cross line is 0.1 long, and the two strokes start 0.0375 along the line and
    // 0.01875 to either side of it, meeting in the end point.
    const AcGePoint3d lines[3][2] = {{e + s * p, e - s * p},
                                     {e + back + 0.375 * s * p, e},
                                     {e + back - 0.375 * s * p, e}};
    for (const auto& line : lines) trv_CommonDrawPolyline(draw, 2, line, nullptr, -1);
  }
}

int getSectionViewPts(const AcGePoint3d pts[2], AcGeVector3d& textDir, AcGePoint3d out[2],
                      TRV_CNBEnums::SideView side, const TRV_CMeshPlaced& placed, double& dist,
                      const AcGiCommonDraw* draw, int askField) {
  const AcGeVector3d n = placed.getTextBlockVecs(draw).getNormal();
  const AcGeVector3d d = (pts[1] - pts[0]).normal();
  AcGeVector3d p = AcGeVector3d(d).rotateBy(kHalfPi, n);
  // The points are filled in before the field is asked, because getDistLabel is handed them. When
  // it answers 0 the function ends here and the reading direction stays as the caller had it.
  out[0] = pts[0];
  out[1] = pts[1];
  if (askField != 0) {
    const TRV_CAcMeshField* field = placed.getMeshField();
    if (field == nullptr || field->getDistLabel(out, dist, draw) == 0) return 0;
  }
  // dist is a reference, so the default of 1 also reaches the caller. A distance the caller passes
  // in is used as it is when the field is not asked.
  if (isUnset(dist)) dist = 1.0;
  if (side == 1) {
    textDir = readable(d, placed.getAngle(), draw);
    // For a line along +X seen with the normal +Z the perpendicular is +Y, so a distance of 0.5
    // moves the label line by -0.5 in Y.
    p *= -dist;
  } else if (side == 0) {
    // This side reads a quarter turn further than the mesh angle, and another half turn when
    // zAxisDown reports the normal as pointing down.
    double a = placed.getAngle() + kHalfPi;
    if (zAxisDown(n) != 0) a = trv_wmod(a + GL_PI);
    textDir = readable(d, a, draw);
    p *= -dist;
  }
  // The correction goes into the offset only; the distance returned through dist stays
  // uncorrected.
  if (adjustsSizes(placed)) p *= placed.getNmCorrect();
  out[0] += p;
  out[1] += p;
  return 1;
}

const TRV_CMeshParam* trv_getMeshParam() { return TRV_CMeshParam::instance(nullptr); }

TRV_CMeshParam* trv_getMeshParamNc() { return TRV_CMeshParam::instanceNc(nullptr); }

Acad::ErrorStatus addAllFromBlock(AcDbObjectIdArray& ids, const AcDbObjectId& blockId) {
  // Declared first and so destroyed last: the iterator below is freed while this scope still holds
  // the block.
  TRV_DAVTransactionManager scope(acdbHostApplicationServices()->workingDatabase());
  AcDbObject* object = nullptr;
  const Acad::ErrorStatus es = scope.getObject(object, blockId, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  const AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(object);
  if (block == nullptr) return Acad::eNotThatKindOfClass;
  AcDbBlockTableRecordIterator* made = nullptr;
  const Acad::ErrorStatus iteratorStatus = block->newIterator(made, true, true);
  if (iteratorStatus != Acad::eOk) return iteratorStatus;
  // newIterator hands over a raw pointer that the caller must delete. Taking it here frees it on
  // every way out of the loop.
  const std::unique_ptr<AcDbBlockTableRecordIterator> it(made);
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    const Acad::ErrorStatus idStatus = it->getEntityId(id);
    if (idStatus != Acad::eOk) trvAssertFailed(acadErrorStatusText(idStatus), kUserSource, 116);
    ids.append(id);
  }
  return Acad::eOk;
}
