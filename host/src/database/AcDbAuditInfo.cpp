/*
 * Gathers what an audit reports: running counts of errors found and fixed, and text lines kept in
 * the order they were printed, with the object form of printError building a name and handing over
 * to the text form.
 */
#include "AcDbAuditInfo.h"

#include "AcDbObject.h"
#include "AcRxClass.h"

AcDbAuditInfo::~AcDbAuditInfo() = default;

void AcDbAuditInfo::errorsFound(int count) {
  if (count > 0) m_numErrors += count;
}

void AcDbAuditInfo::errorsFixed(int count) {
  if (count > 0) m_numFixes += count;
}

void AcDbAuditInfo::printError(const char* name, const char* value, const char* validation,
                               const char* defaultValue) {
  // A null column still adds its two-space separator, so "L", null, "ok", null gives "L", four
  // spaces, "ok", two spaces.
  std::string line = name ? name : "";
  for (const char* column : {value, validation, defaultValue}) {
    line += "  ";
    line += column ? column : "";
  }
  m_messages.push_back(line);
}

void AcDbAuditInfo::printError(const AcDbObject* obj, const char* value, const char* validation,
                               const char* defaultValue) {
  std::string name = "(null)";
  if (obj != nullptr) {
    const AcRxClass* cls = obj->isA();
    // Room for the sixteen hex digits of a 64-bit handle and the closing zero.
    char handle[17] = "";
    obj->objectId().handle().getIntoAsciiBuffer(handle);
    name = std::string(cls ? cls->name() : "AcDbObject") + "(" + handle + ")";
  }
  printError(name.c_str(), value, validation, defaultValue);
}
