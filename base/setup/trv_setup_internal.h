#pragma once
// What the setup object and the setup accessors share inside the library.

class AcDbDatabase;

// Marks every cached setup value of the drawing as stale (null: the working drawing), so
// that the next getters read the setup object again.
void trvMarkSetupCachesStale(AcDbDatabase* db);
