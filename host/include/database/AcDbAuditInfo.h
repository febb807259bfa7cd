#pragma once
#include <string>
#include <vector>

#include "AdeskTypes.h"
#include "HostApi.h"

class AcDbObject;

// What an audit is asked to do and what it found. Objects report through errorsFound and
// errorsFixed (counts add up over the audit) and may describe each error with printError;
// the messages are collected in order for the caller to show.
class HOST_API AcDbAuditInfo {
 public:
  explicit AcDbAuditInfo(bool fixErrors = false) : m_fixErrors(fixErrors) {}
  virtual ~AcDbAuditInfo();

  Adesk::Boolean fixErrors() const { return m_fixErrors ? Adesk::kTrue : Adesk::kFalse; }
  void setFixErrors(bool fix) { m_fixErrors = fix; }

  // Counts below 1 are ignored.
  void errorsFound(int count);
  void errorsFixed(int count);
  int numErrors() const { return m_numErrors; }
  int numFixes() const { return m_numFixes; }

  // One message line: name, value, validation and default in columns, e.g.
  // "AcDbLine(2F)  Layer 7  Invalid  Set to 0".
  void printError(const char* name, const char* value, const char* validation,
                  const char* defaultValue);
  // The same with the object's class name and handle as the name.
  void printError(const AcDbObject* obj, const char* value, const char* validation,
                  const char* defaultValue);
  const std::vector<std::string>& messages() const { return m_messages; }

 private:
  bool m_fixErrors;
  int m_numErrors = 0;
  int m_numFixes = 0;
  std::vector<std::string> m_messages;
};
