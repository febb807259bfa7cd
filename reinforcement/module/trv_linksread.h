#pragma once
// The objects whose links to other reinforcement objects a file brought (bar marks, laying
// views), noted by their readers per drawing until the check that runs once the whole drawing
// is read takes them: the check goes over these objects alone, and a drawing without them
// costs it nothing.
#include <vector>

#include "AcDb.h"
#include "trv_rein_api.h"

class AcDbDatabase;
class AcDbObject;

// A reader of such a class notes its object when the filer reads a file.
TRV_REIN_API void trvNoteLinksRead(AcDbObject* object, AcDb::FilerType filerType);
// Such an object forgets itself as it goes.
TRV_REIN_API void trvForgetLinksRead(const AcDbObject* object);
// The drawing's objects noted since it was last asked, in handle order; they are forgotten.
TRV_REIN_API std::vector<AcDbObject*> trvTakeLinksRead(AcDbDatabase* db);
