#include "HostReadReport.h"

#include <algorithm>

std::size_t HostReadReport::damageCount() const {
  return static_cast<std::size_t>(std::count_if(problems.begin(), problems.end(), [](const HostReadProblem& p) {
    return p.kind == HostReadKind::kDamage;
  }));
}

std::string HostReadReport::text() const {
  std::string text;
  for (const HostReadProblem& p : problems) {
    if (p.kind == HostReadKind::kNotice) text += "notice: ";
    if (p.line != 0) text += "line " + std::to_string(p.line) + ": ";
    if (!p.recordType.empty()) text += p.recordType + (p.handle.empty() ? "" : " " + p.handle) + ": ";
    text += p.message + "\n";
  }
  return text;
}

std::string hostStatusText(Acad::ErrorStatus status) {
  return std::string(acadErrorStatusText(status)) + " (" + std::to_string(static_cast<int>(status)) + ")";
}
