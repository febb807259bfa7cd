// The database audit: every live object audits itself into one audit info.
#include <exception>
#include <string>

#include "AcDbAuditInfo.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObject.h"
#include "HostObjectAccess.h"

namespace {

// Repairs create objects in the working database (layers for damaged objects, dictionaries),
// so the audited database is the working one while it runs.
class WorkingDatabaseScope {
 public:
  explicit WorkingDatabaseScope(AcDbDatabase* db)
      : m_services(acdbHostApplicationServices()), m_previous(m_services->workingDatabase()) {
    m_services->setWorkingDatabase(db);
  }
  ~WorkingDatabaseScope() { m_services->setWorkingDatabase(m_previous); }
  WorkingDatabaseScope(const WorkingDatabaseScope&) = delete;
  WorkingDatabaseScope& operator=(const WorkingDatabaseScope&) = delete;

 private:
  AcDbHostApplicationServices* m_services;
  AcDbDatabase* m_previous;
};

// An object whose audit counts more errors than it describes is named with the rest: every
// error an audit counts is told with its object.
void nameUndescribed(const AcDbObject* obj, AcDbAuditInfo& info, int errorsBefore, int fixesBefore,
                     std::size_t messagesBefore) {
  const int counted = info.numErrors() - errorsBefore;
  const int described = static_cast<int>(info.messages().size() - messagesBefore);
  if (counted <= described) return;
  const int unnamed = counted - described;
  const int fixed = info.numFixes() - fixesBefore;
  const std::string errors = std::to_string(unnamed) + (unnamed == 1 ? " error" : " errors");
  info.printError(obj, errors.c_str(), "found by its own audit, which does not describe it",
                  fixed >= counted ? "fixed" : fixed > 0 ? "partly fixed" : "left");
}

// The object's audit status; false when it could not be opened (its open status in es).
bool auditObject(AcDbObject* obj, AcDbAuditInfo& info, Acad::ErrorStatus& es) {
  if (info.fixErrors()) {
    HostWriteAccess access(obj);
    if ((es = access.status()) != Acad::eOk) return false;
    es = obj->audit(&info);
    return true;
  }
  HostReadAccess access(obj);
  if ((es = access.status()) != Acad::eOk) return false;
  es = obj->audit(&info);
  return true;
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::auditDatabase(AcDbAuditInfo& info) {
  WorkingDatabaseScope working(this);
  bool unrecoverable = false;
  // Objects that the repairs create are not audited in the same run.
  for (const AcDbObjectId& id : hostObjectIds()) {
    AcDbObject* obj = id.hostObject();
    if (obj == nullptr || obj->isErased()) continue;
    Acad::ErrorStatus es = Acad::eOk;
    const int errorsBefore = info.numErrors(), fixesBefore = info.numFixes();
    const std::size_t messagesBefore = info.messages().size();
    try {
      if (!auditObject(obj, info, es)) {
        // Held open by someone else: left out, and said so.
        info.printError(obj, "open", acadErrorStatusText(es), "not audited");
        continue;
      }
    } catch (const std::exception& e) {
      info.printError(obj, "audit", e.what(), "unrecoverable");
      es = Acad::eUnrecoverableErrors;
    } catch (...) {
      info.printError(obj, "audit", "exception", "unrecoverable");
      es = Acad::eUnrecoverableErrors;
    }
    nameUndescribed(obj, info, errorsBefore, fixesBefore, messagesBefore);
    if (es != Acad::eOk && es != Acad::eFixedAllErrors && es != Acad::eLeftErrorsUnfixed)
      unrecoverable = true;
  }
  if (unrecoverable) return Acad::eUnrecoverableErrors;
  if (info.numErrors() == 0) return Acad::eOk;
  return info.numFixes() >= info.numErrors() ? Acad::eFixedAllErrors : Acad::eLeftErrorsUnfixed;
}
