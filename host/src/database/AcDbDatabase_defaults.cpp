#include "AcDbDatabase.h"

// The default contents of a new drawing.
void AcDbDatabase::buildDefaultDrawing() {}
