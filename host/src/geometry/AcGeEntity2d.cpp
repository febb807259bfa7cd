/*
 * Defines the 2D entity base destructor out of line, with default behaviour.
 */
#include "AcGeEntity2d.h"

AcGeEntity2d::~AcGeEntity2d() = default;
