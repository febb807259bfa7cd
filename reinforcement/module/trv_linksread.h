#pragma once
// The objects whose links to other reinforcement objects a file brought (bar marks, laying
// views), noted by their readers per drawing until the check that runs once the whole drawing
// is read takes them: the check goes over these objects alone, and a drawing without them
// costs it nothing.
#include <vector>

#include "AcDb.h"
#include "AcDbObjectId.h"
#include "trv_rein_api.h"

class AcDbDatabase;
class AcDbObject;

// A reader of such a class notes its object when the filer reads a file.
TRV_REIN_API void trvNoteLinksRead(AcDbObject* object, AcDb::FilerType filerType);
// Such an object forgets itself as it goes.
TRV_REIN_API void trvForgetLinksRead(const AcDbObject* object);
// The drawing's objects noted since it was last asked, in handle order; they are forgotten.
TRV_REIN_API std::vector<AcDbObject*> trvTakeLinksRead(AcDbDatabase* db);

// The same for the objects whose other links a file brought (a mesh field's mesh lines, the
// mesh parameters' layout keys, a bar-mark view's viewport keys), noted by id: the check of
// those links (meshes/trv_recordlinks.h) takes them, in handle order.
TRV_REIN_API void trvNoteRecordLinksRead(const AcDbObject& object, AcDb::FilerType filerType);
TRV_REIN_API std::vector<AcDbObjectId> trvTakeRecordLinksRead(AcDbDatabase* db);
