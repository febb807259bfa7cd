#pragma once
// The sinks of the capture contexts and their creation mode. In the collection mode the
// sinks append what an entity draws to the capture's vectors; in the creation mode, which
// only a companion application switches on, they turn it into plain host entities (lines,
// arcs, circles, texts, solid hatches, clones of nested drawables) with the drawn traits,
// appended to the chosen block table record.
#include <vector>

#include "AcDbObjectId.h"
#include "AcGeCircArc3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcGi.h"
#include "trv_base_api.h"

class AcDbEntity;
class AcGiDrawable;
class AcGiTextStyle;
class TRV_CGiSubEntityTraits;

// The module-wide creation flag (off at load) and target block table record (null at
// load); shared by every capture context and document.
TRV_BASE_API void trvSetCreateAndDrawEntites(int on);
// True when the flag is on and the capture is a standard display (regen type 2): captures
// for the geometry queries never create entities.
TRV_BASE_API bool trvGetCreateAndDrawEntites(AcGiRegenType regen);
TRV_BASE_API void trvSetBTRObjIdOrigin(const AcDbObjectId& blockRecordId);

// Gives a created entity the traits' colour index, layer, linetype, lineweight and linetype
// scale, then appends it to the target block table record and closes it: true. False when it
// could not be appended; it is then deleted unless it already lived in a database. Either way
// the caller no longer owns it.
TRV_BASE_API bool setEntityProperties(AcDbEntity* entity, const TRV_CGiSubEntityTraits& traits);

// The sinks; segments, arcs and points are in world coordinates.
TRV_BASE_API void pushBackLine(AcGeLineSeg3d& segment, TRV_CGiSubEntityTraits& traits,
                               std::vector<AcGeLineSeg3d>& segments, AcGiRegenType regen);
TRV_BASE_API void pushBackArc(AcGeCircArc3d& arc, TRV_CGiSubEntityTraits& traits, std::vector<AcGeCircArc3d>& arcs,
                              AcGiRegenType regen);
// position + offset is the fourth corner of the text's box; the creation mode makes a text
// at position instead.
TRV_BASE_API void pushBackText(const AcGePoint3d& position, const AcGeVector3d& offset, TRV_CGiSubEntityTraits& traits,
                               std::vector<AcGePoint3d>& points, AcGiRegenType regen, const AcGeVector3d& normal,
                               const AcGeVector3d& direction, const char* text, const AcGiTextStyle& textStyle);
TRV_BASE_API void pushBackDrawable(AcGiDrawable* drawable, AcGiRegenType regen, const AcGeMatrix3d& modelTransform);
// The solid fill of a drawn polygon in the creation mode; nothing when the points do not
// span one plane.
TRV_BASE_API void trvCreatePolygonFill(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList,
                                       const AcGeMatrix3d& modelTransform, const TRV_CGiSubEntityTraits& traits);
