/*
 * Defines the AcDbRay members made by HOST_RX_DEFINE_MEMBERS, its constructor and destructor.
 */
#include "AcDbRay.h"

#include "AcRxClass.h"

HOST_RX_DEFINE_MEMBERS(AcDbRay)

AcDbRay::AcDbRay() = default;
AcDbRay::~AcDbRay() = default;
