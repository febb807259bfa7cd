// Undo recording through the undo filer.
#include "AcDbDatabase.h"

void AcDbDatabase::hostRecordUndo(AcDbObject*) {}
