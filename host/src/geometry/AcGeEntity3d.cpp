/*
 * Defines the 3D entity base destructor out of line, with default behaviour.
 */
#include "AcGeEntity3d.h"

AcGeEntity3d::~AcGeEntity3d() = default;
