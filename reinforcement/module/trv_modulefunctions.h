#pragma once
// Module-wide helpers of drawing and naming: the viewport a context draws into and its
// scale and twist, linetypes by name, selection markers, text directions, the foot of a
// perpendicular, the names of stirrup-mesh types and the DXF output for old versions. Low
// in the module, beside its state.
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "CString.h"
#include "TRV_CModuleState.h"
#include "WinTypes.h"
#include "trv_rein_api.h"

class AcDbDxfFiler;
class AcDbEntity;
class AcDbObject;
class AcGiCommonDraw;

// The id of the current viewport as the companion application reports it; the null id
// without the mesh-field interface.
TRV_REIN_API AcDbObjectId getCurViewportObjectIdDBX();

// The linetype to draw the entity with: for "_bylayer" that of the entity's layer, for
// "_byblock" the entity's own, else the record of that name in the working database's
// linetype table (the null id when there is none). Both special names compare exactly.
TRV_REIN_API AcDbObjectId trvGetLinetypeId(const AcDbEntity* entity, const CString& name);

// The custom scale of the viewport the context draws into, times the drawing scaler's
// factor. The viewport is the context's own when it is exactly the host's viewport draw,
// else the companion's current one; the last one found is remembered per drawing. 1.0 when
// none is known, -1.0 when the id is no viewport.
TRV_REIN_API double getViewportScale(const AcGiCommonDraw* draw);

// 1 for a stirrup-mesh type name (ending in "-B" or "-BT"), else 0.
TRV_REIN_API int trv_bmbuma(const CString& meshType);

// A stirrup-mesh type without its "-B" or "-BT" ending; any other type unchanged.
TRV_REIN_API CString makeNakedSMType(const CString& meshType);

// The foot of the perpendicular from the point on the line through a and b, extended
// beyond both.
TRV_REIN_API void trv_LotRX(const AcGePoint3d& point, const AcGePoint3d& a, const AcGePoint3d& b,
                            AcGePoint3d& foot);

// The selection marker of the graphics that follow in the draw context.
TRV_REIN_API void trvSetSelectionMarker(const AcGiCommonDraw* draw, int marker);

// 1 when a text at this angle must be turned by pi to read correctly in the draw context.
TRV_REIN_API int turnTextDir(double angle, const AcGiCommonDraw* draw);

// The twist angle of the draw context's viewport; outside a viewport draw 0. A viewport draw
// without a valid viewport takes it from the working drawing's user coordinate system.
TRV_REIN_API double getTwistAngle(const AcGiCommonDraw* draw);

// The factor of text-block sizes in a paper-space viewport: 1000 / (viewport scale x
// drawing scale); 1.0 in model space and where no viewport is known.
TRV_REIN_API double trv_GetViewPortTBCorrection(AcGiCommonDraw* draw);

// For a DXF of drawing version 19 (R12) or lower: writes only the object's AcDbObject part
// and answers 1, so that the caller writes nothing of its own and returns eOk. Otherwise
// writes nothing and answers 0.
TRV_REIN_API int avoidR12DXFOUT(const AcDbObject* object, AcDbDxfFiler* filer);

// The class id of an object: the companion application's while its view interface is
// installed, else the one of the object's host class.
template <class HostClass>
void trvCompanionClassId(const HostClass* object, CLSID* classId, const CLSID& companionId) {
  if (TRV_CModuleState::getViewProtExt() == nullptr)
    object->HostClass::getClassID(classId);
  else if (classId != nullptr)
    *classId = companionId;
}
