#pragma once
// What the bar marks call of the later subsystems: the model objects (the bar mark and the
// older model objects) of their laying children and bar-mark views, the positions of the
// laid meshes. The bar marks come before the layings, views and meshes and may not include
// them, so those install these tables when the module loads; without them no child is a
// laying, no view a bar-mark view and no position a laid mesh.
#include <map>
#include <set>
#include <vector>

#include "AcDb.h"
#include "AcDbObjectId.h"
#include "CString.h"
#include "TRV_CMeshBarBase.h"
#include "TRV_CNBEnums.h"
#include "TRV_CRcEnums.h"

class AcDbAuditInfo;
class AcDbEntity;
class AcDbExtents;
class AcDbObject;
class AcGePoint3d;
class AcGiCommonDraw;
class TRV_CBarMark;
class TRV_CAcMeshField;
class TRV_CLayingBase;
class TRV_CMeshPlaced;
class TRV_CRcBMView;
class TRV_CRcBending;
class TRV_CRcSLView;
class TRV_CRcStyle;
class TRV_CViewObject;
class TRV_DAVTransactionManager;

struct TRV_LayingServices {
  // The object as a laying line, or as any laying; null for another class.
  TRV_CRcSLView* (*asLayingLine)(AcDbObject* object) = nullptr;
  TRV_CLayingBase* (*asLaying)(AcDbObject* object) = nullptr;
  // The laying line as the database object it is, and its id.
  AcDbObject* (*objectOf)(TRV_CRcSLView& line) = nullptr;
  AcDbObjectId (*objectIdOf)(const TRV_CRcSLView& line) = nullptr;
  void (*setParentIdDBX)(TRV_CRcSLView& line, const AcDbObjectId& parent) = nullptr;
  TRV_CRcEnums::LayingType (*getLayingType)(const TRV_CRcSLView& line) = nullptr;
  // The number of the line's own views, and whether it is a spiral view.
  int (*getNrOfChildren)(const TRV_CRcSLView& line) = nullptr;
  bool (*isSpiralView)(const TRV_CRcSLView& line) = nullptr;
  TRV_CNBEnums::KindOfBlock (*kindOfBlock)(const TRV_CRcSLView& line) = nullptr;
  const CString& (*getGroup)(const TRV_CRcSLView& line) = nullptr;
  int (*getDrawTextBlock)(const TRV_CRcSLView& line) = nullptr;
  int (*getDrawNrOfBars)(const TRV_CRcSLView& line) = nullptr;
  double (*getRealNumberOfBars)(const TRV_CRcSLView& line, int withMultiplierArea, int withMultiplier) = nullptr;
  long (*getMulti)(const TRV_CRcSLView& line) = nullptr;
  double (*getRealMulti)(const TRV_CRcSLView& line, const CString& group) = nullptr;
  int (*getMultiplier)(const TRV_CRcSLView& line) = nullptr;
  double (*getVE_CM)(const TRV_CRcSLView& line, int* found, std::map<double, int>* counts) = nullptr;
  void (*getAllBV1SB)(const TRV_CRcSLView& line, std::set<const TRV_CViewObject*>& result) = nullptr;
  void (*barsInExtents)(const TRV_CLayingBase& laying, std::vector<TRV_CViewObject*>& result,
                        const AcDbExtents& extents) = nullptr;
  void (*check)(const TRV_CLayingBase& laying) = nullptr;
  // The audit of a model object's links to its layings and views (trvAuditLinks).
  int (*auditLinks)(AcDbObject& object, AcDbAuditInfo* info) = nullptr;
  // Running-metre frames exist: the VE lengths are then summed from the laying lines.
  bool (*anyCPRMFrames)() = nullptr;
};

struct TRV_BMViewServices {
  TRV_CRcBMView* (*asBMView)(AcDbObject* object) = nullptr;
  // The view is the view of a distribution (VE) mark.
  bool (*isVEView)(const TRV_CRcBMView& view) = nullptr;
  void (*check)(const TRV_CRcBMView& view) = nullptr;
  const TRV_CBarMark* (*getBarMark)(const TRV_CRcBMView& view) = nullptr;
  // The view's secondary-scale correction (always > 0) and its bar style.
  double (*getNmCorrect)(const TRV_CRcBMView& view) = nullptr;
  const TRV_CRcStyle* (*getRcStyle)(const TRV_CRcBMView& view) = nullptr;
  // The view's first bending-roll label (null without one) and its roll factor.
  const TRV_CRcBending* (*getAdditionBendSym)(const TRV_CRcBMView& view) = nullptr;
  double (*getBendingFactor)(const TRV_CRcBending& label) = nullptr;
};

// What a position asks of a laid mesh and of its mesh field.
struct TRV_MeshServices {
  // The position as a laid mesh; null for a bar mark.
  const TRV_CMeshPlaced* (*asMeshPlaced)(const TRV_CMeshBarBase& position) = nullptr;
  TRV_CMeshPlaced* (*asMeshPlacedNc)(TRV_CMeshBarBase& position) = nullptr;
  const TRV_CAcMeshField* (*getMeshField)(const TRV_CMeshPlaced& placed) = nullptr;
  TRV_CAcMeshField* (*getMeshFieldNc)(TRV_CMeshPlaced& placed) = nullptr;
  const TRV_LabelPair& (*getLabelSubLabel)(const TRV_CMeshPlaced& placed) = nullptr;
  int (*isAStirrup)(const TRV_CMeshPlaced& placed) = nullptr;
  int (*equal)(const TRV_CMeshPlaced& placed, const TRV_CMeshPlaced& other) = nullptr;
  int (*like)(const TRV_CMeshPlaced& placed, const TRV_CMeshPlaced& other, int n) = nullptr;
  void (*makeLike)(TRV_CMeshPlaced& placed, const TRV_CMeshPlaced& other) = nullptr;
  double (*getRealMulti)(const TRV_CMeshPlaced& placed, const CString& group) = nullptr;
  double (*getTotalNr)(const TRV_CMeshPlaced& placed, const TRV_LabelPair& label) = nullptr;
  // The mesh field as the entity it is, and how it shows its meshes.
  const AcDbEntity* (*fieldEntity)(const TRV_CAcMeshField& field) = nullptr;
  TRV_CNBEnums::MeshView (*getMeshView)(const TRV_CAcMeshField& field) = nullptr;
  // The secondary-scale correction at a point (point, default, entity, draw context).
  double (*getNM)(const AcGePoint3d& point, double fallback, const AcDbEntity* entity,
                  const AcGiCommonDraw* draw) = nullptr;
};

void trvSetLayingServices(const TRV_LayingServices& services);
const TRV_LayingServices& trvLayingServices();
void trvSetBMViewServices(const TRV_BMViewServices& services);
const TRV_BMViewServices& trvBMViewServices();
void trvSetMeshServices(const TRV_MeshServices& services);
const TRV_MeshServices& trvMeshServices();

// Opens id through scope as trvGetObject does and answers it as a laying line, a laying or a
// bar-mark view; null when it does not open (a proxy does not) or is of another class.
TRV_CRcSLView* trvOpenLayingLine(TRV_DAVTransactionManager& scope, const AcDbObjectId& id, AcDb::OpenMode mode,
                                 bool openErased = false);
TRV_CLayingBase* trvOpenLaying(TRV_DAVTransactionManager& scope, const AcDbObjectId& id, AcDb::OpenMode mode,
                               bool openErased = false);
TRV_CRcBMView* trvOpenBMView(TRV_DAVTransactionManager& scope, const AcDbObjectId& id, AcDb::OpenMode mode,
                             bool openErased = false);
