#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "AcadStatus.h"
#include "HostApi.h"
#include "HostReadNotices.h"

// What a drawing reader found. Reading goes on past a damaged record: the record is named
// here and everything readable is kept. Notices say what was kept without being understood
// (a custom class without its module, a newer record kept as a proxy): nothing is lost, so a
// drawing with notices only still reads whole. A value taken is a notice of a value read as
// its record's format states it but not as the file held it (its low bits, a group left out):
// named record by record, never summed up. So is a record that its module's own rule erases
// on reading: the drawing reads whole without it.
enum class HostReadKind { kDamage, kNotice, kValueTaken, kErased };

struct HostReadProblem {
  std::string recordType;  // "LINE", "SECTION", ...; empty when no record was being read
  std::string handle;      // the record's handle as written, empty when it has none
  std::size_t line = 0;    // line (1-based) or record number where the record starts; 0 unknown
  std::string message;     // what was wrong, or what was kept
  HostReadKind kind = HostReadKind::kDamage;
};

struct HOST_API HostReadReport {
  std::vector<HostReadProblem> problems;

  // Nothing was damaged or left out; notices are allowed.
  bool ok() const { return damageCount() == 0; }
  std::size_t damageCount() const;
  std::size_t noticeCount() const { return problems.size() - damageCount(); }
  // The record type and handle are taken escaped (host::escapedText), the message as a message
  // composed of shown texts (host::escapedMessage): they may hold what a file gave, and a message
  // quoting a file's value quotes it with host::quotedText.
  void add(const std::string& recordType, const std::string& handle, std::size_t line, const std::string& message);
  void notice(const std::string& recordType, const std::string& handle, std::size_t line,
              const std::string& message, HostReadKind kind = HostReadKind::kNotice);
  // One line per entry: "line 12: LINE 2A: bad number in group 10"; notices start "notice: ".
  std::string text() const;
};

// While it lives, what modules tell of the objects they change on reading (HostReadNotices)
// becomes notices of the report, and the damage they tell becomes damage of it, naming each
// object's class and handle. The listener before it comes back afterwards.
class HOST_API HostReadNoticeScope {
 public:
  explicit HostReadNoticeScope(HostReadReport& report);
  ~HostReadNoticeScope();
  HostReadNoticeScope(const HostReadNoticeScope&) = delete;
  HostReadNoticeScope& operator=(const HostReadNoticeScope&) = delete;

 private:
  HostReadNotices::Listener m_previous;
};

// A status as reports name it: "eBadDxfSequence (52)".
HOST_API std::string hostStatusText(Acad::ErrorStatus status);
