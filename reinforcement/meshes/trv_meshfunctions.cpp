#include "trv_meshfunctions.h"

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
  if (view != nullptr && view->getViewType() == 0 && drawsInBarMarkGrid(view)) return 1.0;
  try {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr || trv_getDwgScaleFromSetup(db) <= 0.0) return fallback;
    AcGePoint3d scaled = point;
    scaled.transformBy(TRV_CDrawScaler::getScaleMatrix());
    const ads_point world = {scaled.x, scaled.y, scaled.z};
    ads_point user = {0.0, 0.0, 0.0};
    acdbWcs2Ucs(world, user, Adesk::kFalse);
    const bool inBlock = entity != nullptr && !entity->blockId().isNull();
    if (db->tilemode() == Adesk::kFalse && !inBlock) return 1.0;
    // A region of scale 0 (a damaged file) has no ratio to invert: no correction.
    const double factor = trv_nm_checkEnt(user, 0, inBlock ? entity : nullptr);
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

const TRV_CMeshParam* trv_getMeshParam() { return TRV_CMeshParam::instance(nullptr); }

TRV_CMeshParam* trv_getMeshParamNc() { return TRV_CMeshParam::instanceNc(nullptr); }

Acad::ErrorStatus addAllFromBlock(AcDbObjectIdArray& ids, const AcDbObjectId& blockId) {
  TRV_DAVTransactionManager scope(acdbHostApplicationServices()->workingDatabase());
  AcDbObject* object = nullptr;
  const Acad::ErrorStatus es = scope.getObject(object, blockId, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  const AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(object);
  if (block == nullptr) return Acad::eNotThatKindOfClass;
  AcDbBlockTableRecordIterator* made = nullptr;
  const Acad::ErrorStatus iteratorStatus = block->newIterator(made, true, true);
  if (iteratorStatus != Acad::eOk) return iteratorStatus;
  const std::unique_ptr<AcDbBlockTableRecordIterator> it(made);
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    const Acad::ErrorStatus idStatus = it->getEntityId(id);
    if (idStatus != Acad::eOk) trvAssertFailed(acadErrorStatusText(idStatus), kUserSource, 116);
    ids.append(id);
  }
  return Acad::eOk;
}
