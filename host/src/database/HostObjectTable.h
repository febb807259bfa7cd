#pragma once
// The process-wide table of object entries behind AcDbObjectId. Entries are numbered in
// the order they are made; a database drops its entries when it is destroyed.
#include <vector>

#include "AcDbObjectId.h"

class AcDbDatabase;
class AcDbObject;

struct HostObjectEntry {
  AcDbDatabase* database;
  AcDbHandle handle;
  AcDbObject* object;
};

HostObjectEntry* hostFindEntry(Adesk::Int32 serial);
AcDbObjectId hostNewEntry(AcDbDatabase* db, AcDbHandle handle, AcDbObject* object);
void hostDropEntry(Adesk::Int32 serial);
// The objects of every live entry, in the order the entries were made.
void hostAllObjects(std::vector<AcDbObject*>& objects);
