#pragma once
// Module-wide helpers that live with the reinforcement meshes.
#include "AcDbObjectId.h"
#include "CString.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class AcDbEntity;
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
