#pragma once
// The database's well-known ids as a file reader finds them.
#include "AcDbDatabase.h"

using DxfWellKnownIds = AcDbDatabase::HostWellKnownIds;

// Makes them the database's (tables, named-objects dictionary, layout blocks, linetypes,
// layer "0").
inline void dxfSetWellKnownIds(AcDbDatabase& db, const DxfWellKnownIds& ids) {
  db.hostSetWellKnownIds(ids);
}
