#include "HostReadReport.h"

std::string HostReadReport::text() const {
  std::string text;
  for (const HostReadProblem& p : problems) {
    if (p.line != 0) text += "line " + std::to_string(p.line) + ": ";
    if (!p.recordType.empty()) text += p.recordType + (p.handle.empty() ? "" : " " + p.handle) + ": ";
    text += p.message + "\n";
  }
  return text;
}
