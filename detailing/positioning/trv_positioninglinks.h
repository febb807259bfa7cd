#pragma once
// A positioning symbol's link to its style as a file may leave it, checked once the drawing is
// read, so that every verb names what the audit and the listing would meet: a null link is
// bound to the drawing's style "Standard" as the symbol's audit binds it (a notice), and a link
// that names the symbol itself or anything but a positioning style is damage, the symbol taking
// "Standard" where the drawing holds it. A link to nothing that opens is the host's to name.
#include "AcDb.h"

class AcDbDatabase;
class AcDbObject;

// A symbol read from a file notes itself for the check that runs once its drawing is read.
void trvNotePositioningSymbolRead(const AcDbObject& symbol, AcDb::FilerType filerType);
// Every symbol the drawing's file brought, once the whole drawing is read.
void trvRepairPositioningLinks(AcDbDatabase* db);
