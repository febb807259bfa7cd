#pragma once
// The style dictionary "TRV_POSITIONING" of the named-objects dictionary, and how the styles
// travel with positioning symbols cloned into another drawing.
#include "AcDbObjectId.h"
#include "AcadStatus.h"

class AcDbDatabase;
class AcDbIdMapping;

inline constexpr const char* kTrvPositioningDictName = "TRV_POSITIONING";

// The dictionary's id in db, created empty when missing.
Acad::ErrorStatus getPositioningDictionary(AcDbDatabase* db, AcDbObjectId& dictId,
                                           const char* name = kTrvPositioningDictName);
// Before a deep clone: the styles the destination lacks are copied under their names; the
// others are mapped to the destination's style of the same name.
void deepCloneStyles(AcDbIdMapping& idMap);
// Before a wblock clone: the whole style dictionary goes into the written drawing.
void wblockCloneStyles(AcDbIdMapping& idMap);
