#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "HostApi.h"

// What a drawing reader found wrong. Reading goes on past a damaged record: the record is
// named here and everything readable is kept.
struct HostReadProblem {
  std::string recordType;  // "LINE", "SECTION", ...; empty when no record was being read
  std::string handle;      // the record's handle as written, empty when it has none
  std::size_t line = 0;    // line (1-based) or record number where the record starts; 0 unknown
  std::string message;     // what was wrong
};

struct HOST_API HostReadReport {
  std::vector<HostReadProblem> problems;

  bool ok() const { return problems.empty(); }
  void add(std::string recordType, std::string handle, std::size_t line, std::string message) {
    problems.push_back({std::move(recordType), std::move(handle), line, std::move(message)});
  }
  // One line per problem: "line 12: LINE 2A: bad number in group 10".
  std::string text() const;
};
