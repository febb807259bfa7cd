#pragma once
#include "HostApi.h"

// Status values of host operations. The type holds any integer: callers return and
// compare numbers that have no name, and the numbers of the named values are fixed.
namespace Acad {
enum ErrorStatus : int {
  eOk = 0,
  eNotImplementedYet = 1,
  eNotApplicable = 2,
  eInvalidInput = 3,
  eAmbiguousInput = 4,
  eAmbiguousOutput = 5,
  eOutOfMemory = 6,
  eNullObjectId = 16,
  eInvalidExtents = 30,
  eKeyNotFound = 22,
  eDuplicateKey = 24,
  eInvalidDwgVersion = 37,
  eNotThatKindOfClass = 46,
  eInvalidDxfCode = 50,
  eBadDxfSequence = 52,
  eDwgObjectImproperlyRead = 67,
  eWasErased = 80,
  ePermanentlyErased = 81,
  eWasOpenForRead = 82,
  eWasOpenForWrite = 83,
  eWasOpenForUndo = 84,
  eWasNotifying = 85,
  eWasOpenForNotify = 86,
  eOnLockedLayer = 87,
  eCannotBeErasedByCaller = 105,
  eFixedAllErrors = 120,
  eLeftErrorsUnfixed = 122,
  eUnrecoverableErrors = 123,
  eFileAccessErr = 130,
  eNotInDatabase = 135,
  eMakeMeProxy = 301,
};
}  // namespace Acad

// The status's name, or a descriptive text for numbers without a name. Never null.
HOST_API const char* acadErrorStatusText(Acad::ErrorStatus status);
