#pragma once
// The names the settings decide: the material names of bar and mesh steel by the steel-list
// table of the mesh parameters, and the catalogue names of shape forms under the bending-shape
// norm of the reinforcement parameters.
#include "CString.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

// The material names of bar and mesh steel: "550M" / "550S" when the working drawing's
// mesh parameters use the steel-list table "trvstli_43.tab" (exact comparison), else
// "500M" / "500S".
TRV_REIN_API void trv_bmmatrDBX(CString& material);
TRV_REIN_API void trv_bsmatrDBX(CString& material);

// "B 25" into the buffer, which is returned.
TRV_REIN_API char* trv_bbmatrDBX(char* buffer);

// The catalogue name of a shape form; form 40 is "99-3D" under the alternative bending-shape
// norm of the working drawing, else "X3D". A form without a name raises the assertion box
// and answers "Never to reach!".
TRV_REIN_API CString trvGetShapeAsStr(TRV_CNBEnums::ShapeForm form);
// The form of a catalogue name (exact comparison): "12" gives 24, "VE" and the empty text 21,
// an unknown name 10.
TRV_REIN_API TRV_CNBEnums::ShapeForm trvGetStrAsShape(const CString& name);
