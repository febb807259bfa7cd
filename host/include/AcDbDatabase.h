#pragma once
#include "AcRxObject.h"

// A drawing database. Destroying one tells every event reactor first
// (databaseToBeDestroyed), side databases included, so that per-drawing state keyed by it
// goes with it; a destroyed working database leaves no working database behind.
class HOST_API AcDbDatabase : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbDatabase);

  explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
  ~AcDbDatabase() override;
  AcDbDatabase(const AcDbDatabase&) = delete;
  AcDbDatabase& operator=(const AcDbDatabase&) = delete;
};
