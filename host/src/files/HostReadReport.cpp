/*
 * Gathers what a read has to tell about a drawing as a list of entries, and prints them one line
 * each in the order they came. Callers add entries directly, or objects raise them through
 * HostReadNotices while a HostReadNoticeScope stands; both ways pass through entry(), which
 * escapes the texts before they are kept.
 */
#include "HostReadReport.h"

#include <algorithm>

#include "AcDbObject.h"
#include "AcRxClass.h"
#include "HostText.h"

namespace {

HostReadProblem entry(const std::string& recordType, const std::string& handle, std::size_t line,
                      const std::string& message, HostReadKind kind) {
  return {host::escapedText(recordType), host::escapedText(handle), line, host::escapedMessage(message), kind};
}

}  // namespace

void HostReadReport::add(const std::string& recordType, const std::string& handle, std::size_t line,
                         const std::string& message) {
  problems.push_back(entry(recordType, handle, line, message, HostReadKind::kDamage));
}

void HostReadReport::notice(const std::string& recordType, const std::string& handle, std::size_t line,
                            const std::string& message, HostReadKind kind) {
  problems.push_back(entry(recordType, handle, line, message, kind));
}

std::size_t HostReadReport::damageCount() const {
  return static_cast<std::size_t>(std::count_if(problems.begin(), problems.end(), [](const HostReadProblem& p) {
    return p.kind == HostReadKind::kDamage;
  }));
}

std::string HostReadReport::text() const {
  std::string text;
  for (const HostReadProblem& p : problems) {
    if (p.kind != HostReadKind::kDamage) text += "notice: ";
    if (p.line != 0) text += "line " + std::to_string(p.line) + ": ";
    if (!p.recordType.empty()) text += p.recordType + (p.handle.empty() ? "" : " " + p.handle) + ": ";
    text += p.message + "\n";
  }
  return text;
}

HostReadNoticeScope::HostReadNoticeScope(HostReadReport& report) {
  // The listener holds the report by reference, so the report must outlive this scope.
  m_previous = HostReadNotices::setListener([&report](const AcDbObject& object, const std::string& message,
                                                      HostReadNotices::Kind kind) {
    const AcRxClass* cls = object.isA();
    // A class without a DXF name gives an empty type, as a std::string cannot be made from null.
    const char* type = cls != nullptr && cls->dxfName() != nullptr ? cls->dxfName() : "";
    char handle[20] = "";
    if (!object.objectId().isNull()) object.objectId().handle().getIntoAsciiBuffer(handle);
    switch (kind) {
      case HostReadNotices::Kind::kDamage: report.add(type, handle, 0, message); break;
      case HostReadNotices::Kind::kValueTaken: report.notice(type, handle, 0, message, HostReadKind::kValueTaken); break;
      case HostReadNotices::Kind::kNotice: report.notice(type, handle, 0, message); break;
      case HostReadNotices::Kind::kErased: report.notice(type, handle, 0, message, HostReadKind::kErased); break;
    }
  });
}

// Puts back the listener found at the start, so nested scopes must end in reverse order.
HostReadNoticeScope::~HostReadNoticeScope() { HostReadNotices::setListener(std::move(m_previous)); }

// The number follows the text: eOk ends in "(0)".
std::string hostStatusText(Acad::ErrorStatus status) {
  return std::string(acadErrorStatusText(status)) + " (" + std::to_string(static_cast<int>(status)) + ")";
}
