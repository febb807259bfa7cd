/*
 * Turns a status code into text that the caller must not free. Listed codes return their
 * enumerator name as a string literal; other numbers get a text built on first use and kept in a
 * static map.
 */
#include "AcadStatus.h"

#include <map>
#include <string>

const char* acadErrorStatusText(Acad::ErrorStatus status) {
  switch (status) {
// The text comes from the enumerator itself, so HOST_STATUS_NAME(eOk) becomes a case for Acad::eOk
// that returns "eOk". A new status needs a row here to be shown by name.
#define HOST_STATUS_NAME(NAME) \
  case Acad::NAME:             \
    return #NAME;
    HOST_STATUS_NAME(eOk)
    HOST_STATUS_NAME(eNotImplementedYet)
    HOST_STATUS_NAME(eNotApplicable)
    HOST_STATUS_NAME(eInvalidInput)
    HOST_STATUS_NAME(eAmbiguousInput)
    HOST_STATUS_NAME(eAmbiguousOutput)
    HOST_STATUS_NAME(eOutOfMemory)
    HOST_STATUS_NAME(eNullObjectId)
    HOST_STATUS_NAME(eInvalidExtents)
    HOST_STATUS_NAME(eKeyNotFound)
    HOST_STATUS_NAME(eDuplicateKey)
    HOST_STATUS_NAME(eInvalidDwgVersion)
    HOST_STATUS_NAME(eNotThatKindOfClass)
    HOST_STATUS_NAME(eInvalidDxfCode)
    HOST_STATUS_NAME(eBadDxfSequence)
    HOST_STATUS_NAME(eDwgObjectImproperlyRead)
    HOST_STATUS_NAME(eWasErased)
    HOST_STATUS_NAME(ePermanentlyErased)
    HOST_STATUS_NAME(eWasOpenForRead)
    HOST_STATUS_NAME(eWasOpenForWrite)
    HOST_STATUS_NAME(eWasOpenForUndo)
    HOST_STATUS_NAME(eWasNotifying)
    HOST_STATUS_NAME(eWasOpenForNotify)
    HOST_STATUS_NAME(eOnLockedLayer)
    HOST_STATUS_NAME(eCannotBeErasedByCaller)
    HOST_STATUS_NAME(eFixedAllErrors)
    HOST_STATUS_NAME(eLeftErrorsUnfixed)
    HOST_STATUS_NAME(eUnrecoverableErrors)
    HOST_STATUS_NAME(eFileAccessErr)
    HOST_STATUS_NAME(eNotInDatabase)
    HOST_STATUS_NAME(eMakeMeProxy)
#undef HOST_STATUS_NAME
  }
  // Numbers without a name get a text of their own, kept for the life of the process.
  static std::map<int, std::string> unnamed;
  // Inserting into a std::map does not move its other entries, so pointers returned earlier stay
  // valid.
  auto it = unnamed.find(status);
  if (it == unnamed.end())
    it = unnamed.emplace(status, "Acad::ErrorStatus " + std::to_string(static_cast<int>(status)))
             .first;
  return it->second.c_str();
}
