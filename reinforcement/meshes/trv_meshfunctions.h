#pragma once
// Module-wide helpers that live with the reinforcement meshes.
#include "AcDbObjectId.h"
#include "CString.h"
#include "AcGePoint3d.h"
#include "TRV_CNBEnums.h"
#include "TRV_CViewObject.h"
#include "trv_rein_api.h"

class AcDbEntity;
class AcDbPolyline;
class AcGiCommonDraw;
class TRV_CHookValues;
class TRV_CMeshStyle;
class TRV_CRcStyle;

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

// The material names of bar and mesh steel: "550M" / "550S" when the working drawing's
// mesh parameters use the steel-list table "trvstli_43.tab" (exact comparison), else
// "500M" / "500S".
TRV_REIN_API void trv_bmmatrDBX(CString& material);
TRV_REIN_API void trv_bsmatrDBX(CString& material);

// "B 25" into the buffer, which is returned.
TRV_REIN_API char* trv_bbmatrDBX(char* buffer);

// 1 for a stirrup-mesh type name (ending in "-B" or "-BT"), else 0.
TRV_REIN_API int trv_bmbuma(const CString& meshType);

// The catalogue name of a shape form; form 40 is "99-3D" under the alternative bending-shape
// norm of the working drawing, else "X3D". A form without a name raises the assertion box
// and answers "Never to reach!".
TRV_REIN_API CString trvGetShapeAsStr(TRV_CNBEnums::ShapeForm form);
// The form of a catalogue name (exact comparison): "12" gives 24, "VE" and the empty text 21,
// an unknown name 10.
TRV_REIN_API TRV_CNBEnums::ShapeForm trvGetStrAsShape(const CString& name);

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

// The secondary-scale correction at the point for the entity: 1 / the scale the secondary
// regions give there; 1.0 for a bar-mark view of type 0 in a bar-mark grid and for a
// paper-space entity outside blocks; the fallback when the drawing has no scale or a lookup
// throws. The draw context is not used.
TRV_REIN_API double trv_getNM(const AcGePoint3d& point, double fallback, const AcDbEntity* entity,
                              const AcGiCommonDraw* draw);

// The line appearance of a view's polyline by its view type: from the reinforcement style
// when there is one, else from the mesh style; other types are left as they are.
TRV_REIN_API void setPolyLine(const TRV_CRcStyle* rcStyle, const TRV_CMeshStyle* meshStyle,
                              AcGiCommonDraw* draw, const AcDbEntity* entity,
                              TRV_CViewObject::ViewType viewType);

// The length of leg `leg` of a bar's polyline: a line's length or an arc's length along the
// arc; 0 for a leg the polyline does not have. With withHooks, a start hook moves the legs
// on by one segment and an end hook takes the last segment away.
TRV_REIN_API double trvGetLegLength(const AcDbPolyline& bar, const TRV_CHookValues& hooks, int leg, int withHooks);
