/*
 * Supplies the class's HOST_RX_DEFINE_MEMBERS members and its defaulted constructor and
 * destructor.
 */
#include "AcDbXline.h"

#include "AcRxClass.h"

HOST_RX_DEFINE_MEMBERS(AcDbXline)

AcDbXline::AcDbXline() = default;
AcDbXline::~AcDbXline() = default;
