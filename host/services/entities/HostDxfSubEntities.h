#pragma once
#include <string>
#include <vector>

#include "AcadStatus.h"
#include "HostApi.h"
#include "HostDxfItemFiler.h"

class AcDbDxfFiler;
class AcDbEntity;

// A record a DXF file carries after an entity's own, as a file object of its own with a
// handle the writer assigns and the entity as owner (330): the VERTEX records and SEQEND
// of a 2D polyline. `items` follow the object part as dxfOutFields items do.
struct HostDxfSubEntity {
  std::string dxfName;
  std::vector<HostDxfItem> items;
};
// The records that follow the entity in a file, in order; none for entities without any.
HOST_API Acad::ErrorStatus hostDxfSubEntities(const AcDbEntity* entity, std::vector<HostDxfSubEntity>& records);
// Reads one such record (its items after the object part) into the entity read last:
// a VERTEX appends a vertex to a 2D polyline (whose dxfInFields emptied its vertices),
// a SEQEND ends it. eNotApplicable for a record the entity has none of.
HOST_API Acad::ErrorStatus hostDxfReadSubEntity(AcDbEntity* entity, const char* dxfName, AcDbDxfFiler* filer);
