#pragma once
// The database's well-known ids as a file reader finds them.
#include "AcDbObjectId.h"

class AcDbDatabase;

struct DxfWellKnownIds {
  AcDbObjectId blockTable, layerTable, linetypeTable, textStyleTable, dimStyleTable, viewportTable,
      regAppTable, namedObjectsDictionary, layoutDictionary, modelSpace, paperSpace, byLayerLinetype,
      byBlockLinetype, continuousLinetype, layerZero;
};

// Makes them the database's (tables, named-objects dictionary, layout blocks, linetypes,
// layer "0").
void dxfSetWellKnownIds(AcDbDatabase& db, const DxfWellKnownIds& ids);
