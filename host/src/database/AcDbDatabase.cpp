#include "AcDbDatabase.h"

#include "AcDbHostApplicationServices.h"
#include "AcRxClass.h"
#include "AcRxEvent.h"

HOST_RX_DEFINE_MEMBERS(AcDbDatabase)

AcDbDatabase::AcDbDatabase(bool, bool) { acrxEvent()->fireDatabaseConstructed(this); }

AcDbDatabase::~AcDbDatabase() {
  acrxEvent()->fireDatabaseToBeDestroyed(this);
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  if (services->workingDatabase() == this) services->setWorkingDatabase(nullptr);
}
