#pragma once
// The frame around guarded overrides (records, drawing, listing, editing): the open
// assertion, the catch that turns any exception into the override's status, and the
// critical-error line reported once per call site and class. The sites that have reported are
// kept in one registry, so tests can re-arm them all.
#include "trv_sourcesite.h"
#include <typeinfo>
#include <utility>

#include "AcDbObject.h"
#include "AcadStatus.h"
#include "trv_base_api.h"
#include "trv_messages.h"

// True the first time `site` asks for `owner`, false afterwards until the registry is
// re-armed. The owner names the class whose override stands at the site: a line of a
// template serves every class the template is made for, and each reports once of its own.
TRV_BASE_API bool trvFirstReportAt(const TRV_SourceSite& site, const char* owner = "");
// Re-arms every site of every module, and the older-version warning
// (trv_warnOnNewVersion): the next report at each is shown again.
TRV_BASE_API void trvRearmReports();

// The open assertion of a record method: writers need the object readable, readers need it
// writable. Records filed inside another object's record have no open state of their own.
struct TRV_ReadOpen {};
struct TRV_WriteOpen {};
struct TRV_NoOpenCheck {};
inline constexpr TRV_ReadOpen kTrvReadOpen{};
inline constexpr TRV_WriteOpen kTrvWriteOpen{};
inline constexpr TRV_NoOpenCheck kTrvNoOpenCheck{};

namespace trv_recordframe_detail {
inline void assertOpen(const AcDbObject* object, TRV_ReadOpen) { object->assertReadEnabled(); }
inline void assertOpen(AcDbObject* object, TRV_WriteOpen) { object->assertWriteEnabled(); }
inline void assertOpen(const void*, TRV_NoOpenCheck) {}
}  // namespace trv_recordframe_detail

// Runs `body` after the open assertion. Any exception (an Abort in a box included) ends it
// with `onException` and the critical-error line, once per call site and class of `object`.
template <class Result, class Object, class Open, class Body>
Result trvGuarded(Object* object, Open open, Result onException, Body&& body,
                  TRV_SourceSite site = TRV_SourceSite::current()) {
  try {
    trv_recordframe_detail::assertOpen(object, open);
    return std::forward<Body>(body)();
  } catch (...) {
    trv_reportCriticalError(site, typeid(Object).name());
    return onException;
  }
}

// The same for an override that answers nothing.
template <class Object, class Open, class Body>
void trvGuarded(Object* object, Open open, Body&& body,
                TRV_SourceSite site = TRV_SourceSite::current()) {
  try {
    trv_recordframe_detail::assertOpen(object, open);
    std::forward<Body>(body)();
  } catch (...) {
    trv_reportCriticalError(site, typeid(Object).name());
  }
}

// A record method; an exception gives `onException`.
template <class Object, class Open, class Body>
Acad::ErrorStatus trvGuardedRecord(Object* object, Open open, Acad::ErrorStatus onException,
                                   Body&& body,
                                   TRV_SourceSite site = TRV_SourceSite::current()) {
  return trvGuarded(object, open, onException, std::forward<Body>(body), site);
}

// The usual case: an exception gives eNotApplicable.
template <class Object, class Open, class Body>
Acad::ErrorStatus trvGuardedRecord(Object* object, Open open, Body&& body,
                                   TRV_SourceSite site = TRV_SourceSite::current()) {
  return trvGuarded(object, open, Acad::eNotApplicable, std::forward<Body>(body), site);
}
