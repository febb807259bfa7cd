/*
 * Anchors the point class by defining its virtual destructor out of line.
 */
#include "TRV_CVQnbPoint.h"

TRV_CVQnbPoint::~TRV_CVQnbPoint() = default;
