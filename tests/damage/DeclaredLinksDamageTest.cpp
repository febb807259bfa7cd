// Every link of every declared record of the modules, as the sample drawings hold it, and the
// standard records' links the host reads, damaged one at a time in each way a file can damage
// a link, and read by every verb as the shell runs them. The declared records tell the filer
// what each item they write is, so the id items are found from the declarations: a record
// declared later joins the table without a line here. One record per declared id item is
// damaged (the one with the longest run of such items, so that an entry can repeat another):
// null, a handle no record has, the record itself, its owner, the first record of each other
// kind the sample holds, and an entry repeating the one before it. Each reading is a verb's:
// read and checked as the shell opens a drawing (info), audited, listed, drawn, converted to
// DXF and to the native format, and the native copy read back. Every verb must come to the same
// exit status, the damaged record named where it is 1, no record of the DXF written may differ
// from the damaged file's without a message naming it, and a native copy written with exit 0
// reads back with exit 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AcDbAuditInfo.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayout.h"
#include "AcDbSymbolTable.h"
#include "AcRxClass.h"
#include "AcRxDynamicLinker.h"
#include "AcRxEvent.h"
#include "DxfFile.h"
#include "EzdxfAudit.h"
#include "HostCommandLine.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "HostReadReport.h"
#include "LoadedModules.h"
#include "NativeFile.h"
#include "RecordItems.h"
#include "SvgRenderer.h"

namespace {

// ---- the DXF text, record by record ----

std::string trimmed(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  const std::size_t last = line.find_last_not_of(" \r");
  return first == std::string::npos ? "" : line.substr(first, last - first + 1);
}

struct Record {
  std::string type, handle;
  std::size_t start = 0, end = 0;  // line of its 0 group; line after its last group
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string textOf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::vector<Record> recordsOf(const std::vector<std::string>& lines) {
  std::vector<Record> records;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const std::string code = trimmed(lines[i]);
    if (code == "0") {
      if (!records.empty()) records.back().end = i;
      records.push_back({trimmed(lines[i + 1]), "", i, lines.size()});
    } else if (!records.empty() && records.back().handle.empty() && (code == "5" || code == "105")) {
      records.back().handle = trimmed(lines[i + 1]);
    }
  }
  return records;
}

const Record* recordWithHandle(const std::vector<Record>& records, const std::string& handle) {
  for (const Record& record : records)
    if (record.handle == handle) return &record;
  return nullptr;
}

// Where a link stands in its record: the `occurrence`th group of `code` after the group
// (anchorCode, anchor); with no anchor, from the record's start, outside its 102 groups.
struct Place {
  std::string anchorCode, anchor;
  std::string code;
  int occurrence = 0;
};

// The line of the place's value in the record; 0 when the record has none.
std::size_t lineOf(const std::vector<std::string>& lines, const Record& record, const Place& place) {
  std::size_t i = record.start + 2;
  if (!place.anchorCode.empty()) {
    while (i < record.end && !(trimmed(lines[i]) == place.anchorCode && trimmed(lines[i + 1]) == place.anchor)) i += 2;
    i += 2;
  }
  int seen = 0;
  bool braced = false;
  for (; i < record.end; i += 2) {
    const std::string code = trimmed(lines[i]);
    if (place.anchorCode.empty() && code == "102") {
      braced = trimmed(lines[i + 1]) != "}";
      continue;
    }
    if (braced || code != place.code) continue;
    if (seen++ == place.occurrence) return i + 1;
  }
  return 0;
}

// A record's groups for comparing, without the proxy graphics of a custom entity (they draw what
// the object draws as it was read).
std::vector<std::string> comparedGroups(const std::vector<std::string>& lines, const Record& record) {
  std::vector<std::string> groups;
  bool entityPart = false;
  for (std::size_t i = record.start; i + 1 < record.end; i += 2) {
    const std::string code = trimmed(lines[i]), value = trimmed(lines[i + 1]);
    if (code == "100") entityPart = value == "AcDbEntity" && record.type.rfind("TRV", 0) == 0;
    if (entityPart && (code == "92" || code == "310")) continue;
    groups.push_back(code + " " + value);
  }
  return groups;
}

// ---- the verbs, as the shell runs them, in this process ----

struct Opened {
  std::unique_ptr<AcDbDatabase> db;
  HostReadReport report;
};

int errorBoxesSince(std::size_t from) {
  int boxes = 0;
  const auto& log = host::MessageBoxes::log();
  for (std::size_t i = from; i < log.size(); ++i) boxes += (log[i].type & MB_ICONMASK) == MB_ICONHAND ? 1 : 0;
  return boxes;
}

std::string boxTextsSince(std::size_t from) {
  std::string texts;
  const auto& log = host::MessageBoxes::log();
  for (std::size_t i = from; i < log.size(); ++i) texts += "[" + log[i].text + "] ";
  return texts;
}

// Read as the shell opens a drawing: the modules hear it loaded, then its first opening complete,
// and what they tell goes into the report.
void openAsTheShell(Opened& opened) {
  if (!opened.db) return;
  const HostReadNoticeScope notices(opened.report);
  acdbHostApplicationServices()->setWorkingDatabase(opened.db.get());
  acrxDynamicLinker->sendToAll(AcRx::kLoadDwgMsg);
  acrxEvent()->fireInitialDwgFileOpenComplete(opened.db.get());
}

void close(Opened& opened) {
  if (!opened.db) return;
  acrxDynamicLinker->sendToAll(AcRx::kUnloadDwgMsg);
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  opened.db.reset();
}

// What each verb came to: its exit status and what it said.
struct Verbs {
  std::map<std::string, int> status;  // by verb
  std::string said;                   // the read reports, the audit and the boxes
  HostReadReport report;              // of the damaged file
  std::string dxf;                    // the DXF written
  bool crashedOut = false;
};

// Reads a drawing, saying what it finds in the report.
using Reader = std::function<std::unique_ptr<AcDbDatabase>(HostReadReport&)>;

// The verbs that follow reading: each exits 1 where the drawing was damaged, a module raised an
// error box, or its own work failed.
Verbs runVerbs(const Reader& read) {
  Verbs verbs;
  std::size_t boxes = host::MessageBoxes::log().size();
  Opened opened;
  {
    const HostReadNoticeScope notices(opened.report);  // as openDrawing reads
    opened.db = read(opened.report);
  }
  openAsTheShell(opened);
  verbs.report = opened.report;
  verbs.said = verbs.report.text();
  const bool damaged = !verbs.report.ok() || !opened.db;
  const int readBoxes = errorBoxesSince(boxes);
  verbs.said += boxTextsSince(boxes);
  const auto status = [&](const std::string& verb, bool failed) {
    const int raised = errorBoxesSince(boxes);
    verbs.said += boxTextsSince(boxes);
    verbs.status[verb] = damaged || readBoxes > 0 || raised > 0 || failed ? 1 : 0;
    boxes = host::MessageBoxes::log().size();
  };
  status("info", false);
  if (!opened.db) return verbs;
  AcDbDatabase& db = *opened.db;
  std::string error, native;
  status("convert to DXF", !writeDxfText(db, verbs.dxf, error));
  status("convert to .cdw", !writeNativeBuffer(db, native, error));
  {
    const host::CommandLine::Sink previous = host::CommandLine::setSink([](const std::string&) {});
    for (AcDbObjectId id : db.hostObjectIds()) {
      AcDbEntity* entity = nullptr;
      if (id.isErased() || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
      entity->list();
      entity->close();
    }
    host::CommandLine::setSink(previous);
    status("list", false);
  }
  // render draws model space unless told otherwise.
  std::string svg;
  status("render", !renderLayoutSvg(db, "Model", svg, error));
  // Last: the audit may bind what it finds unbound, even when it fixes nothing.
  {
    AcDbAuditInfo info(false);
    const Acad::ErrorStatus es = db.auditDatabase(info);
    for (const std::string& message : info.messages()) verbs.said += "audit: " + message + "\n";
    status("audit", info.numErrors() > 0 ||
                        (es != Acad::eOk && es != Acad::eFixedAllErrors && es != Acad::eLeftErrorsUnfixed));
  }
  close(opened);
  // The native copy read back, where convert wrote it with exit 0.
  if (verbs.status["convert to .cdw"] == 0) {
    Opened back;
    {
      const HostReadNoticeScope notices(back.report);
      back.db = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(native.data()), native.size(), back.report);
    }
    openAsTheShell(back);
    verbs.said += "read back: " + back.report.text();
    status(".cdw read back", !back.report.ok() || !back.db);
    close(back);
  }
  return verbs;
}

// runVerbs, a failure where an exception leaves a verb; false then.
bool verbsRan(const Reader& read, Verbs& verbs) {
  try {
    verbs = runVerbs(read);
    return true;
  } catch (...) {
    ADD_FAILURE() << "an exception left a verb";
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    return false;
  }
}

bool verbsRan(const std::string& text, Verbs& verbs) {
  return verbsRan([&](HostReadReport& report) { return readDxfText(text, report); }, verbs);
}

// The written DXF handed to the independent reader, whose audit must find nothing.
void expectReaderAudits(const std::string& dxf, const std::filesystem::path& written) {
  if (!testsupport::ezdxfAvailable()) return;
  std::ofstream(written, std::ios::binary) << dxf;
  std::string said;
  EXPECT_EQ(testsupport::ezdxfAudit(written.string(), said), 0) << said;
}

// Whether the report names the record: by its handle, or in a message ("handle 2A)", "by
// TRV_AXIS 1C (line 7)").
bool names(const HostReadReport& report, const std::string& handle) {
  const auto token = [&](const std::string& text) {
    for (std::size_t at = text.find(handle); at != std::string::npos; at = text.find(handle, at + 1)) {
      const char before = at > 0 ? text[at - 1] : ' ', after = at + handle.size() < text.size() ? text[at + handle.size()] : ' ';
      if ((before == ' ' || before == '(') && (after == ' ' || after == ')' || after == ',' || after == ':'))
        return true;
    }
    return false;
  };
  for (const HostReadProblem& problem : report.problems)
    if (problem.handle == handle || token(problem.message)) return true;
  return false;
}

// ---- the links ----

// One link to damage: a record of a sample and where the link stands in it.
struct Link {
  std::string name;    // its class and place, as the table names it
  std::string sample;  // file name
  std::string handle;  // of the record
  Place place;
  int run = 1;  // entries of the list the link starts
};

struct Damage {
  std::string what;  // "null", "dangling", "itself", "its owner", "a LINE", "a repeat"
  Place place;
  std::string value;
};


class DeclaredLinks : public EveryModuleLoaded {
 protected:
  static std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The samples' texts by file name.
  static std::map<std::string, std::string> samples() {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TRV_SOURCE_DIR) + "/examples"))
      if (entry.path().extension() == ".dxf") found[entry.path().filename().string()] = readText(entry.path());
    return found;
  }

  // The declared id items of every module record of the samples: per class and place, the
  // record whose run of such items there is longest.
  // With the kinds of record (DXF names) that the declared links of each sample name.
  static std::vector<Link> declaredLinks(const std::map<std::string, std::string>& texts,
                                         std::map<std::string, std::set<std::string>>& namedKinds) {
    std::map<std::string, Link> links;
    std::map<std::string, std::size_t> sizes;  // of the sample of each link
    for (const auto& [sample, text] : texts) {
      HostReadReport report;
      std::unique_ptr<AcDbDatabase> db = readDxfText(text, report);
      if (!db) continue;
      acdbHostApplicationServices()->setWorkingDatabase(db.get());
      for (AcDbObject* obj : objectsOf(*db)) {
        const std::string name = obj->isA() != nullptr ? obj->isA()->name() : "";
        if (name.rfind("TRV", 0) != 0) continue;
        recorditems::DeclaringFiler<HostDxfItemFiler> out(AcDb::kFileFiler);
        if (obj->hostOpen(AcDb::kForRead, true) != Acad::eOk) continue;
        obj->dxfOutFields(&out);
        obj->close();
        const auto& items = out.items();
        const auto isId = [&](std::size_t i) {
          const auto declared = out.declared().find(i);
          return declared != out.declared().end() && declared->second == HostItemDeclaration::kOther &&
                 items[i].value == HostDxfItem::Value::kId;
        };
        std::string marker;
        std::map<int, int> seen;  // per code since the marker
        for (std::size_t i = 0; i < items.size(); ++i) {
          const HostDxfItem& item = items[i];
          if (item.code == AcDb::kDxfSubclass) {
            marker = item.bytes;
            seen.clear();
            continue;
          }
          const int occurrence = seen[item.code]++;
          if (isId(i) && item.id.hostObject() != nullptr && item.id.hostObject()->isA() != nullptr &&
              item.id.hostObject()->isA()->dxfName() != nullptr)
            namedKinds[sample].insert(item.id.hostObject()->isA()->dxfName());
          // An id right after another of its group continues that one's run.
          if (!isId(i) || (i > 0 && items[i - 1].code == item.code && isId(i - 1))) continue;
          int run = 1;
          while (i + run < items.size() && items[i + run].code == item.code && isId(i + run)) ++run;
          // The entries of a list of several items each stand after the same item: one place.
          const std::string key = name + " " + marker + " " + std::to_string(item.code) + " after " +
                                  (i > 0 ? std::to_string(items[i - 1].code) : std::string("-"));
          char handle[20] = "";
          obj->objectId().handle().getIntoAsciiBuffer(handle);
          const Link link{key, sample, handle, {"100", marker, std::to_string(item.code), occurrence}, run};
          // A record whose list can repeat an entry, then the smallest sample (the cheapest to read).
          const auto there = links.find(key);
          const bool better = there == links.end() || (there->second.run < 2 && run >= 2) ||
                              ((there->second.run >= 2) == (run >= 2) && text.size() < sizes[key]);
          if (better) {
            links[key] = link;
            sizes[key] = text.size();
          }
        }
      }
      acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    std::vector<Link> found;
    for (const auto& [key, link] : links) found.push_back(link);
    return found;
  }
};

bool holdsGroup(const std::vector<std::string>& lines, const Record& record, const std::string& code,
                const std::string& value) {
  for (std::size_t i = record.start + 2; i + 1 < record.end; i += 2)
    if (trimmed(lines[i]) == code && trimmed(lines[i + 1]) == value) return true;
  return false;
}

// The standard records' links the host reads, from the first sample that holds each.
std::vector<Link> standardLinks(const std::map<std::string, std::string>& texts) {
  struct Site {
    std::string name;
    bool (*is)(const std::vector<std::string>& lines, const Record& record);
    Place place;
  };
  const Site sites[] = {
      {"model-space block record's layout (340)",
       [](const auto& lines, const Record& r) { return r.type == "BLOCK_RECORD" && holdsGroup(lines, r, "2", "*Model_Space"); },
       {"", "", "340", 0}},
      {"root dictionary's first entry (350)", [](const auto&, const Record& r) { return r.type == "DICTIONARY"; },
       {"", "", "350", 0}},
      {"layout dictionary's entry (350)",
       [](const auto& lines, const Record& r) { return r.type == "DICTIONARY" && holdsGroup(lines, r, "3", "Model"); },
       {"", "", "350", 0}},
      {"layout's block (330 after AcDbLayout)", [](const auto&, const Record& r) { return r.type == "LAYOUT"; },
       {"100", "AcDbLayout", "330", 0}},
      {"a LINE's owner (330)", [](const auto&, const Record& r) { return r.type == "LINE"; }, {"", "", "330", 0}},
      {"a layer's owner (330)", [](const auto&, const Record& r) { return r.type == "LAYER"; }, {"", "", "330", 0}},
      {"a custom entity's owner (330)",
       [](const auto& lines, const Record& r) {
         return r.type.rfind("TRV", 0) == 0 && holdsGroup(lines, r, "100", "AcDbEntity");
       },
       {"", "", "330", 0}},
      {"a custom object's owner (330)",
       [](const auto& lines, const Record& r) {
         return r.type.rfind("TRV", 0) == 0 && !holdsGroup(lines, r, "100", "AcDbEntity");
       },
       {"", "", "330", 0}},
      {"a reactor (330 in {ACAD_REACTORS)",
       [](const auto& lines, const Record& r) { return holdsGroup(lines, r, "102", "{ACAD_REACTORS"); },
       {"102", "{ACAD_REACTORS", "330", 0}},
      {"an extension dictionary (360 in {ACAD_XDICTIONARY)",
       [](const auto& lines, const Record& r) { return holdsGroup(lines, r, "102", "{ACAD_XDICTIONARY"); },
       {"102", "{ACAD_XDICTIONARY", "360", 0}},
  };
  std::vector<Link> links;
  for (const Site& site : sites) {
    for (const auto& [sample, text] : texts) {
      const std::vector<std::string> lines = linesOf(text);
      const std::vector<Record> records = recordsOf(lines);
      const auto record = std::find_if(records.begin(), records.end(), [&](const Record& r) {
        return !r.handle.empty() && site.is(lines, r) && lineOf(lines, r, site.place) != 0;
      });
      if (record == records.end()) continue;
      links.push_back({site.name, sample, record->handle, site.place, 1});
      break;
    }
  }
  return links;
}

// The record's owner: its first 330 outside its 102 groups.
std::string ownerOf(const std::vector<std::string>& lines, const Record& record) {
  const std::size_t at = lineOf(lines, record, {"", "", "330", 0});
  return at != 0 ? trimmed(lines[at]) : "";
}

// Each way a file can damage the link, with the value it gives.
std::vector<Damage> damagesOf(const Link& link, const std::vector<std::string>& lines,
                              const std::vector<Record>& records, const std::set<std::string>& namedKinds) {
  const Record* record = recordWithHandle(records, link.handle);
  std::vector<Damage> damages;
  if (record == nullptr) return damages;
  const std::size_t at = lineOf(lines, *record, link.place);
  if (at == 0) return damages;
  const std::string current = trimmed(lines[at]);
  const auto add = [&](const std::string& what, const std::string& value) {
    if (value == current || value.empty()) return;
    for (const Damage& done : damages)
      if (done.value == value) return;
    damages.push_back({what, link.place, value});
  };
  add("null", "0");
  add("dangling", "FFFFF0");
  add("itself", link.handle);
  add("its owner", ownerOf(lines, *record));
  // One record of each kind the sample holds, as far as a link's reader tells them apart.
  const std::string own = record->type;
  const std::pair<const char*, bool (*)(const std::vector<std::string>&, const Record&, const std::string&)> kinds[] = {
      {"a standard entity",
       [](const auto& lines, const Record& r, const std::string&) {
         return r.type.rfind("TRV", 0) != 0 && r.type != "BLOCK" && r.type != "ENDBLK" &&
                holdsGroup(lines, r, "100", "AcDbEntity");
       }},
      {"a layer", [](const auto&, const Record& r, const std::string&) { return r.type == "LAYER"; }},
      {"a block record", [](const auto&, const Record& r, const std::string&) { return r.type == "BLOCK_RECORD"; }},
      {"a BLOCK", [](const auto&, const Record& r, const std::string&) { return r.type == "BLOCK"; }},
      {"a dictionary", [](const auto&, const Record& r, const std::string&) { return r.type == "DICTIONARY"; }},
      {"another custom entity",
       [](const auto& lines, const Record& r, const std::string& own) {
         return r.type.rfind("TRV", 0) == 0 && r.type != own && holdsGroup(lines, r, "100", "AcDbEntity");
       }},
      {"another custom object",
       [](const auto& lines, const Record& r, const std::string& own) {
         return r.type.rfind("TRV", 0) == 0 && r.type != own && !holdsGroup(lines, r, "100", "AcDbEntity");
       }},
      {"another of its class", [](const auto&, const Record& r, const std::string& own) { return r.type == own; }},
  };
  // A module record's link is taken for the kinds the sample's links name (below): the other
  // kinds of custom record and the table records add only time to it.
  const bool byNamedKinds = link.place.anchorCode == "100" &&
                            std::any_of(namedKinds.begin(), namedKinds.end(),
                                        [&](const std::string& kind) { return kind != own; });
  for (const auto& kind : kinds) {
    const auto is = kind.second;
    const std::string what = kind.first;
    if (byNamedKinds && (what == "a layer" || what.rfind("another custom", 0) == 0)) continue;
    const auto other = std::find_if(records.begin(), records.end(), [&](const Record& r) {
      return !r.handle.empty() && r.handle != link.handle && r.handle != current && is(lines, r, own);
    });
    if (other != records.end()) add(what + (" " + other->type), other->handle);
  }
  // And each kind the sample's links name: what a link may be taken for.
  for (const std::string& kind : namedKinds) {
    const auto other = std::find_if(records.begin(), records.end(), [&](const Record& r) {
      return r.type == kind && r.handle != link.handle && r.handle != current;
    });
    if (other != records.end()) add("a " + kind, other->handle);
  }
  if (link.run > 1) {
    Place second = link.place;
    ++second.occurrence;
    damages.push_back({"a repeat", second, current});
  }
  return damages;
}

// The records that stand for something of the drawing (not the file's frame).
bool compared(const Record& record) {
  static const std::set<std::string> others = {"SECTION", "ENDSEC", "TABLE", "ENDTAB", "EOF", "CLASS"};
  return others.count(record.type) == 0;
}

// Records of the written DXF that differ from the damaged text's and that no message names.
std::vector<std::string> unnamedChanges(const std::vector<std::string>& damaged, const std::string& written,
                                        const HostReadReport& report) {
  const std::vector<std::string> out = linesOf(written);
  const std::vector<Record> before = recordsOf(damaged), after = recordsOf(out);
  std::map<std::string, const Record*> byHandle;  // of the output, the first of each
  for (const Record& record : after) byHandle.emplace(record.handle, &record);
  std::vector<std::string> changes;
  std::set<std::string> seen;
  for (const Record& record : before) {
    if (record.handle.empty() || !compared(record)) continue;
    seen.insert(record.handle);
    const auto found = byHandle.find(record.handle);
    const Record* copy = found != byHandle.end() ? found->second : nullptr;
    if (copy != nullptr && comparedGroups(damaged, record) == comparedGroups(out, *copy)) continue;
    if (names(report, record.handle)) continue;
    changes.push_back(record.type + " " + record.handle + (copy == nullptr ? " is lost" : " changed"));
  }
  for (const Record& record : after)
    if (!record.handle.empty() && compared(record) && seen.count(record.handle) == 0 && !names(report, record.handle))
      changes.push_back(record.type + " " + record.handle + " is new");
  return changes;
}

TEST_F(DeclaredLinks, EveryVerbNamesEachDamagedLinkAlike) {
  const std::map<std::string, std::string> texts = samples();
  std::map<std::string, std::set<std::string>> namedKinds;
  std::vector<Link> links = declaredLinks(texts, namedKinds);
  // Every module's samples hold declared links: the table is not empty by mistake.
  EXPECT_GE(links.size(), 20u);
  for (const Link& link : standardLinks(texts)) links.push_back(link);
  std::size_t variants = 0;
  for (const Link& link : links) {
    const std::vector<std::string> lines = linesOf(texts.at(link.sample));
    const std::vector<Record> records = recordsOf(lines);
    for (const Damage& damage : damagesOf(link, lines, records, namedKinds[link.sample])) {
      const std::string row = link.name + " / " + damage.what;
      SCOPED_TRACE(row + " (" + link.sample + ", record " + link.handle + ")");
      std::vector<std::string> damaged = lines;
      damaged[lineOf(damaged, *recordWithHandle(records, link.handle), damage.place)] = damage.value;
      ++variants;
      Verbs verbs;
      if (!verbsRan(textOf(damaged), verbs)) continue;
      const int read = verbs.status.at("info");
      for (const auto& [verb, status] : verbs.status)
        EXPECT_EQ(status, read) << verb << " differs from info\n" << verbs.said;
      if (read == 1 && !verbs.report.ok())
        EXPECT_TRUE(names(verbs.report, link.handle)) << "the damaged record is not named\n" << verbs.said;
      if (!verbs.dxf.empty()) {
        const std::vector<std::string> changes = unnamedChanges(damaged, verbs.dxf, verbs.report);
        EXPECT_TRUE(changes.empty()) << ::testing::PrintToString(changes) << "\n" << verbs.said;
      }
    }
  }
  std::fprintf(stderr, "%zu links, %zu damaged variants\n", links.size(), variants);
}


// ---- keys given twice (in any case), layouts crossed, another application's dictionary under TARPLAN ----
// Shapes of the file's dictionaries and layouts rather than of one link: every key of every
// dictionary of the samples given again (first naming an entity, last the sound record again),
// every layout's three links (its block, its block's layout, its entry) naming another layout's
// record, two layouts' block links or their blocks' layout links exchanged, each layout's block
// link naming an ordinary block, and the root's TARPLAN key naming another application's
// dictionary, with a SETUP entry of its own and without. Each is damage, named; the output holds the sample's records where they were
// repaired and the damaged text's elsewhere, and the independent reader opens it.

struct Shape {
  std::string name, sample;
  std::vector<std::string> lines;      // the damaged text
  std::vector<std::string> named;      // the records the damage is named with
  std::vector<std::string> restored;   // records the output holds as the sample did
  std::vector<std::string> asCame;     // records the output holds as the damaged text did
};

std::vector<std::string> groupsOf(const std::vector<std::string>& lines, const std::string& handle) {
  const std::vector<Record> records = recordsOf(lines);
  const Record* record = recordWithHandle(records, handle);
  return record != nullptr ? comparedGroups(lines, *record) : std::vector<std::string>{};
}

struct Entry {
  std::string key, code, handle;
  std::size_t keyLine;  // the line of its 3 group's code
};

std::vector<Entry> entriesOf(const std::vector<std::string>& lines, const Record& record) {
  std::vector<Entry> entries;
  for (std::size_t i = record.start + 2; i + 3 < record.end; i += 2)
    if (trimmed(lines[i]) == "3" && (trimmed(lines[i + 2]) == "350" || trimmed(lines[i + 2]) == "360"))
      entries.push_back({trimmed(lines[i + 1]), trimmed(lines[i + 2]), trimmed(lines[i + 3]), i});
  return entries;
}

// Every dictionary the root leads to, with the keys that lead there ("" for the root).
std::vector<std::pair<std::string, const Record*>> dictionariesOf(const std::vector<std::string>& lines,
                                                                  const std::vector<Record>& records) {
  std::vector<std::pair<std::string, const Record*>> found;
  const auto root = std::find_if(records.begin(), records.end(), [](const Record& r) { return r.type == "DICTIONARY"; });
  if (root == records.end()) return found;
  found.emplace_back("", &*root);
  std::set<std::string> seen = {root->handle};
  for (std::size_t i = 0; i < found.size(); ++i)
    for (const Entry& entry : entriesOf(lines, *found[i].second)) {
      const Record* child = recordWithHandle(records, entry.handle);
      if (child != nullptr && child->type == "DICTIONARY" && seen.insert(child->handle).second)
        found.emplace_back(found[i].first + "/" + entry.key, child);
    }
  return found;
}

// The samples, the smallest first: a shape found in several is taken from the cheapest.
std::vector<std::string> bySize(const std::map<std::string, std::string>& texts) {
  std::vector<std::string> names;
  for (const auto& [sample, text] : texts) names.push_back(sample);
  std::stable_sort(names.begin(), names.end(),
                   [&](const std::string& a, const std::string& b) { return texts.at(a).size() < texts.at(b).size(); });
  return names;
}

// Per sample, one text with every key that no smaller sample's dictionary of the same place
// gives (found by the keys leading to it) given three times: first naming an entity, then as the
// sample has it, then again.
std::vector<Shape> repeatedKeys(const std::map<std::string, std::string>& texts) {
  std::vector<Shape> shapes;
  std::set<std::string> done;  // dictionary and key
  for (const std::string& sample : bySize(texts)) {
    const std::vector<std::string> lines = linesOf(texts.at(sample));
    const std::vector<Record> records = recordsOf(lines);
    const auto entity = std::find_if(records.begin(), records.end(), [&](const Record& r) {
      return r.type != "BLOCK" && r.type != "ENDBLK" && !r.handle.empty() && holdsGroup(lines, r, "100", "AcDbEntity");
    });
    if (entity == records.end()) continue;
    Shape shape{"every key given again, first naming " + entity->type + ":", sample, lines, {}, {entity->handle}, {}};
    std::vector<Entry> repeated;
    for (const auto& [path, dictionary] : dictionariesOf(lines, records))
      for (const Entry& entry : entriesOf(lines, *dictionary)) {
        if (!done.insert(path + "/" + entry.key).second) continue;
        shape.name += " " + (path.empty() ? std::string("(root)") : path) + "/" + entry.key;
        if (shape.named.empty() || shape.named.back() != dictionary->handle) {
          shape.named.push_back(dictionary->handle);
          shape.restored.push_back(dictionary->handle);
        }
        shape.restored.push_back(entry.handle);
        repeated.push_back(entry);
      }
    if (repeated.empty()) continue;
    // From the last, so that the lines of those before stay where they are.
    std::sort(repeated.begin(), repeated.end(), [](const Entry& a, const Entry& b) { return a.keyLine > b.keyLine; });
    for (const Entry& entry : repeated) {
      shape.lines.insert(shape.lines.begin() + static_cast<std::ptrdiff_t>(entry.keyLine + 4),
                         {"  3", entry.key, entry.code, entry.handle});
      shape.lines.insert(shape.lines.begin() + static_cast<std::ptrdiff_t>(entry.keyLine),
                         {"  3", entry.key, entry.code, entity->handle});
    }
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

std::vector<Shape> crossedLayouts(const std::map<std::string, std::string>& texts) {
  std::vector<Shape> shapes;
  const std::string sample = bySize(texts).front();
  const std::vector<std::string> lines = linesOf(texts.at(sample));
  const std::vector<Record> records = recordsOf(lines);
  const auto dictionaries = dictionariesOf(lines, records);
  const auto layouts = std::find_if(dictionaries.begin(), dictionaries.end(), [](const auto& d) { return d.first == "/ACAD_LAYOUT"; });
  if (layouts == dictionaries.end()) return shapes;
  const Record& dictionary = *layouts->second;
  const Place blockLink{"100", "AcDbLayout", "330", 0}, layoutLink{"", "", "340", 0};
  const auto blockOf = [&](const std::string& layout) {
    const Record* record = recordWithHandle(records, layout);
    const std::size_t at = record != nullptr ? lineOf(lines, *record, blockLink) : 0;
    return at != 0 ? trimmed(lines[at]) : std::string();
  };
  const std::vector<Entry> entries = entriesOf(lines, dictionary);
  for (const Entry& entry : entries)
    for (const Entry& other : entries) {
      const Record* block = recordWithHandle(records, blockOf(entry.handle));
      if (other.handle == entry.handle || block == nullptr || blockOf(other.handle).empty()) continue;
      const std::string at = "layout " + entry.key + "'s ";
      const std::string toward = " names " + other.key + "'s";
      const std::vector<std::string> restored = {entry.handle, block->handle, dictionary.handle};
      std::vector<std::string> damaged = lines;
      damaged[lineOf(lines, *recordWithHandle(records, entry.handle), blockLink)] = blockOf(other.handle);
      shapes.push_back({at + "block" + toward, sample, damaged, {entry.handle}, restored, {}});
      damaged = lines;
      damaged[lineOf(lines, *block, layoutLink)] = other.handle;
      shapes.push_back({at + "block record's layout" + toward, sample, damaged, {block->handle}, restored, {}});
      damaged = lines;
      damaged[entry.keyLine + 3] = other.handle;
      shapes.push_back({at + "entry" + toward, sample, damaged, {dictionary.handle}, restored, {}});
      // Both links of a kind exchanged, each record of the other kind still naming its own: no
      // layout and block name each other (once for each two layouts).
      const Record* otherBlock = recordWithHandle(records, blockOf(other.handle));
      if (entry.keyLine > other.keyLine || otherBlock == nullptr) continue;
      const std::vector<std::string> both = {entry.handle, block->handle, other.handle, otherBlock->handle,
                                             dictionary.handle};
      damaged = lines;
      damaged[lineOf(lines, *recordWithHandle(records, entry.handle), blockLink)] = otherBlock->handle;
      damaged[lineOf(lines, *recordWithHandle(records, other.handle), blockLink)] = block->handle;
      shapes.push_back({"layouts " + entry.key + "'s and " + other.key + "'s blocks exchanged", sample, damaged,
                        {entry.handle, other.handle}, both, {}});
      damaged = lines;
      damaged[lineOf(lines, *block, layoutLink)] = other.handle;
      damaged[lineOf(lines, *otherBlock, layoutLink)] = entry.handle;
      shapes.push_back({"layouts " + entry.key + "'s and " + other.key + "'s block records' layouts exchanged", sample,
                        damaged, {block->handle, otherBlock->handle}, both, {}});
    }
  return shapes;
}

// Each layout's block link naming an ordinary block (whose layout link names no layout), from the
// smallest sample that holds one.
std::vector<Shape> layoutsOnOrdinaryBlocks(const std::map<std::string, std::string>& texts) {
  std::vector<Shape> shapes;
  const Place blockLink{"100", "AcDbLayout", "330", 0};
  for (const std::string& sample : bySize(texts)) {
    const std::vector<std::string> lines = linesOf(texts.at(sample));
    const std::vector<Record> records = recordsOf(lines);
    const auto ordinary = std::find_if(records.begin(), records.end(), [&](const Record& r) {
      const std::size_t name = lineOf(lines, r, {"", "", "2", 0}), layout = lineOf(lines, r, {"", "", "340", 0});
      return r.type == "BLOCK_RECORD" && name != 0 && trimmed(lines[name]).rfind('*', 0) != 0 &&
             (layout == 0 || trimmed(lines[layout]) == "0");
    });
    const auto dictionaries = dictionariesOf(lines, records);
    const auto layouts = std::find_if(dictionaries.begin(), dictionaries.end(), [](const auto& d) { return d.first == "/ACAD_LAYOUT"; });
    if (ordinary == records.end() || layouts == dictionaries.end()) continue;
    for (const Entry& entry : entriesOf(lines, *layouts->second)) {
      const Record* layout = recordWithHandle(records, entry.handle);
      const std::size_t at = layout != nullptr ? lineOf(lines, *layout, blockLink) : 0;
      if (at == 0) continue;
      std::vector<std::string> damaged = lines;
      damaged[at] = ordinary->handle;
      shapes.push_back({"layout " + entry.key + "'s block names the ordinary block " + ordinary->handle, sample, damaged,
                        {entry.handle}, {entry.handle, trimmed(lines[at]), ordinary->handle, layouts->second->handle}, {}});
    }
    break;
  }
  return shapes;
}

// The root's TARPLAN key names another application's dictionary, and the drawing's own stands
// under another key.
std::vector<Shape> foreignTarplan(const std::map<std::string, std::string>& texts) {
  std::vector<Shape> shapes;
  for (const std::string& sample : bySize(texts)) {
    const std::vector<std::string> lines = linesOf(texts.at(sample));
    const std::vector<Record> records = recordsOf(lines);
    const auto dictionaries = dictionariesOf(lines, records);
    if (dictionaries.empty()) continue;
    const Record& root = *dictionaries.front().second;
    const std::vector<Entry> entries = entriesOf(lines, root);
    const auto tarplan = std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.key == "TARPLAN"; });
    const auto end = std::find_if(records.rbegin(), records.rend(), [](const Record& r) { return r.type == "ENDSEC"; });
    if (tarplan == entries.end() || end == records.rend()) continue;
    const Record* own = recordWithHandle(records, tarplan->handle);
    const std::vector<Entry> setup = own != nullptr ? entriesOf(lines, *own) : std::vector<Entry>{};
    for (const std::string key : {"SETUP", "OPTIONS"}) {
      std::vector<std::string> damaged = lines;
      damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(end->start),
                     {"  0", "DICTIONARY", "  5", "FFF0", "330", root.handle, "100", "AcDbDictionary", "280", "0", "281",
                      "1", "  3", key, "350", "FFF1", "  0", "XRECORD", "  5", "FFF1", "330", "FFF0", "100",
                      "AcDbXrecord", "280", "1", "  1", "another application's"});
      damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(tarplan->keyLine + 4), {"  3", "TARPLAN", "350", "FFF0"});
      damaged[tarplan->keyLine + 1] = "TARPLANX";
      std::vector<std::string> restored = {root.handle, tarplan->handle};
      for (const Entry& entry : setup) restored.push_back(entry.handle);
      shapes.push_back({"root's TARPLAN names another application's dictionary with " + key, sample, damaged,
                        {tarplan->handle, root.handle}, restored, {"FFF0", "FFF1"}});
    }
    break;
  }
  return shapes;
}

// The keys the host looks up, given again in lower case, before the sound entry and after it: the
// root's TARPLAN and ACAD_LAYOUT, the layout dictionary's Layout1 and Model. Each names an
// elevation-mark chain, a linetype or another entry's object of its dictionary. The dictionary
// finds keys without regard to case, so each is a key given twice.
std::vector<Shape> keysInAnotherCase(const std::map<std::string, std::string>& texts) {
  std::vector<Shape> shapes;
  const std::string sample = "detailing-elevation-marks.dxf";
  const std::vector<std::string> lines = linesOf(texts.at(sample));
  const std::vector<Record> records = recordsOf(lines);
  const auto firstOf = [&](const std::string& type) {
    return std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.type == type; });
  };
  const auto chain = firstOf("TRV_HOEHENKOTENKETTE"), linetype = firstOf("LTYPE");
  if (chain == records.end() || linetype == records.end()) return shapes;
  const std::map<std::string, std::set<std::string>> looked = {{"", {"TARPLAN", "ACAD_LAYOUT"}},
                                                               {"/ACAD_LAYOUT", {"Layout1", "Model"}}};
  for (const auto& [path, dictionary] : dictionariesOf(lines, records)) {
    const auto keys = looked.find(path);
    if (keys == looked.end()) continue;
    const std::vector<Entry> entries = entriesOf(lines, *dictionary);
    for (const Entry& entry : entries) {
      if (keys->second.count(entry.key) == 0) continue;
      const auto sibling =
          std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key != entry.key; });
      std::string lower = entry.key;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      const std::pair<std::string, std::string> targets[] = {{chain->type, chain->handle},
                                                             {linetype->type, linetype->handle},
                                                             {"the object of " + sibling->key, sibling->handle}};
      for (const auto& [what, target] : targets)
        for (const bool before : {true, false}) {
          std::vector<std::string> damaged = lines;
          damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(entry.keyLine + (before ? 0 : 4)),
                         {"  3", lower, entry.code, target});
          const std::string name = (path.empty() ? std::string("(root)") : path) + "/" + entry.key +
                                   " given again as " + lower + (before ? " before it" : " after it") + ", naming " +
                                   what;
          shapes.push_back({name, sample, damaged, {dictionary->handle}, {dictionary->handle, entry.handle}, {target}});
        }
    }
  }
  return shapes;
}

TEST_F(DeclaredLinks, EveryVerbNamesRepeatedKeysAndCrossedLayoutsAlike) {
  const std::map<std::string, std::string> texts = samples();
  std::vector<Shape> shapes = repeatedKeys(texts);
  EXPECT_GE(shapes.size(), 5u);  // every module's dictionaries among them
  for (std::vector<Shape> more : {crossedLayouts(texts), layoutsOnOrdinaryBlocks(texts), foreignTarplan(texts),
                                    keysInAnotherCase(texts)}) {
    EXPECT_FALSE(more.empty());
    shapes.insert(shapes.end(), more.begin(), more.end());
  }
  const std::filesystem::path written = std::filesystem::path(::testing::TempDir()) /
                                        ("link-damage-shape-" + std::to_string(::getpid()) + ".dxf");
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name + " (" + shape.sample + ")");
    Verbs verbs;
    if (!verbsRan(textOf(shape.lines), verbs)) continue;
    for (const auto& [verb, status] : verbs.status) EXPECT_EQ(status, 1) << verb << "\n" << verbs.said;
    for (const std::string& handle : shape.named)
      EXPECT_TRUE(names(verbs.report, handle)) << "the damage is not named with " << handle << "\n" << verbs.said;
    ASSERT_FALSE(verbs.dxf.empty()) << verbs.said;
    EXPECT_EQ(unnamedChanges(shape.lines, verbs.dxf, verbs.report), std::vector<std::string>{}) << verbs.said;
    const std::vector<std::string> out = linesOf(verbs.dxf), sample = linesOf(texts.at(shape.sample));
    for (const std::string& handle : shape.restored)
      EXPECT_EQ(groupsOf(out, handle), groupsOf(sample, handle)) << "record " << handle << "\n" << verbs.said;
    for (const std::string& handle : shape.asCame)
      EXPECT_EQ(groupsOf(out, handle), groupsOf(shape.lines, handle)) << "record " << handle << "\n" << verbs.said;
    expectReaderAudits(verbs.dxf, written);
  }
  std::fprintf(stderr, "%zu shapes\n", shapes.size());
}

// The same crossings in a .cdw, whose reader pairs layouts and blocks by the same rules: the
// sample read, its links crossed in memory (where its DXF reader cannot repair them), written in
// the native format and read by every verb. Each is named, and the output holds the layouts and
// blocks as the sound sample's .cdw gives them.
TEST_F(DeclaredLinks, EveryVerbNamesCrossedLayoutsOfANativeDrawingAlike) {
  const std::string text = readText(std::string(TRV_SOURCE_DIR) + "/examples/detailing-rectangles.dxf");
  enum Which { kModelLayout, kSheetLayout, kModelBlock, kSheetBlock, kOrdinaryBlock };
  struct Row {
    std::string name;
    std::vector<std::pair<Which, Which>> links;  // the record whose link is set, and what it names
    std::vector<Which> named;
  };
  const Row rows[] = {
      {"layouts' blocks exchanged", {{kModelLayout, kSheetBlock}, {kSheetLayout, kModelBlock}}, {kModelLayout, kSheetLayout}},
      {"blocks' layouts exchanged", {{kModelBlock, kSheetLayout}, {kSheetBlock, kModelLayout}}, {kModelBlock, kSheetBlock}},
      {"Model's block an ordinary block", {{kModelLayout, kOrdinaryBlock}}, {kModelLayout}},
      {"the sheet's block an ordinary block", {{kSheetLayout, kOrdinaryBlock}}, {kSheetLayout}},
  };
  // The native form of the sample with the links set; the handles of the records by kind.
  std::map<Which, std::string> handles;
  const auto nativeWith = [&](const std::vector<std::pair<Which, Which>>& links) {
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> db = readDxfText(text, report);
    std::string native, error;
    if (!db || !report.ok()) return native;
    std::map<Which, AcDbObjectId> ids = {{kModelBlock, db->modelSpaceId()}, {kSheetBlock, db->paperSpaceId()}};
    for (const auto& [block, layout] : {std::pair{kModelBlock, kModelLayout}, std::pair{kSheetBlock, kSheetLayout}}) {
      AcDbBlockTableRecord* record = nullptr;
      if (acdbOpenObject(record, ids[block], AcDb::kForRead) != Acad::eOk) return native;
      ids[layout] = record->getLayoutId();
      record->close();
    }
    if (const auto* blocks = AcDbBlockTable::cast(db->blockTableId().hostObject()))
      blocks->getAt("TRV_BATTEN", ids[kOrdinaryBlock]);
    for (const auto& [which, id] : ids) {
      char handle[20] = "";
      id.handle().getIntoAsciiBuffer(handle);
      handles[which] = handle;
    }
    for (const auto& [which, named] : links) {
      AcDbObject* object = nullptr;
      if (acdbOpenObject(object, ids[which], AcDb::kForWrite) != Acad::eOk) return native;
      if (auto* layout = AcDbLayout::cast(object)) layout->setBlockTableRecordId(ids[named]);
      if (auto* block = AcDbBlockTableRecord::cast(object)) block->setLayoutId(ids[named]);
      object->close();
    }
    writeNativeBuffer(*db, native, error);
    return native;
  };
  const auto reading = [](const std::string& native) -> Reader {
    return [&native](HostReadReport& report) {
      return readNativeBuffer(reinterpret_cast<const std::uint8_t*>(native.data()), native.size(), report);
    };
  };
  const std::string sound = nativeWith({});
  ASSERT_FALSE(sound.empty());
  ASSERT_EQ(handles.size(), 5u);
  Verbs soundVerbs;
  ASSERT_TRUE(verbsRan(reading(sound), soundVerbs));
  for (const auto& [verb, status] : soundVerbs.status) ASSERT_EQ(status, 0) << verb << "\n" << soundVerbs.said;
  const std::vector<std::string> expected = linesOf(soundVerbs.dxf);
  const std::filesystem::path written = std::filesystem::path(::testing::TempDir()) /
                                        ("link-damage-native-" + std::to_string(::getpid()) + ".dxf");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string native = nativeWith(row.links);
    ASSERT_FALSE(native.empty());
    Verbs verbs;
    if (!verbsRan(reading(native), verbs)) continue;
    for (const auto& [verb, status] : verbs.status) EXPECT_EQ(status, 1) << verb << "\n" << verbs.said;
    for (Which which : row.named)
      EXPECT_TRUE(names(verbs.report, handles[which])) << "the damage is not named with " << handles[which] << "\n"
                                                       << verbs.said;
    ASSERT_FALSE(verbs.dxf.empty()) << verbs.said;
    const std::vector<std::string> out = linesOf(verbs.dxf);
    for (const auto& [which, handle] : handles)
      EXPECT_EQ(groupsOf(out, handle), groupsOf(expected, handle)) << "record " << handle << "\n" << verbs.said;
    expectReaderAudits(verbs.dxf, written);
  }
}

// ---- a record's handle given twice, or none ----

// One record of each kind whose handle is given again: its handle group holds another record's
// handle (one of each section's kinds, before and after it in the file), or, for a block's
// begin and end records, which the host keeps no object for, no handle at all. And an entity's
// extended data naming a begin or end record, and a mesh field's null mesh line, which its
// own rule drops (a notice). Every verb must name it alike, change nothing else, and write a
// DXF the independent reader opens and audits clean.
TEST_F(DeclaredLinks, EveryRecordKindsHandleGivenTwiceIsNamedAlike) {
  const std::string sample = "road-cross-sections.dxf";
  const std::vector<std::string> lines = linesOf(readText(std::string(TRV_SOURCE_DIR) + "/examples/" + sample));
  const std::vector<Record> records = recordsOf(lines);
  using Is = bool (*)(const std::vector<std::string>&, const Record&);
  const std::pair<const char*, Is> kinds[] = {
      {"a LAYER", [](const auto&, const Record& r) { return r.type == "LAYER"; }},
      {"a BLOCK", [](const auto&, const Record& r) { return r.type == "BLOCK"; }},
      {"an ENDBLK", [](const auto&, const Record& r) { return r.type == "ENDBLK"; }},
      {"a standard entity", [](const auto&, const Record& r) { return r.type == "LINE"; }},
      {"a custom entity",
       [](const auto& lines, const Record& r) {
         return r.type.rfind("TRV", 0) == 0 && holdsGroup(lines, r, "100", "AcDbEntity");
       }},
      {"a custom object",
       [](const auto& lines, const Record& r) {
         return r.type.rfind("TRV", 0) == 0 && !holdsGroup(lines, r, "100", "AcDbEntity");
       }},
  };
  std::map<std::string, const Record*> first;  // of each kind
  for (const auto& kind : kinds) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const Record& r) { return !r.handle.empty() && kind.second(lines, r); });
    ASSERT_NE(found, records.end()) << kind.first;
    first[kind.first] = &*found;
  }
  struct Row {
    std::string name;
    std::vector<std::string> damaged;
    std::string named;  // the handle the report names
    int status = 1;
  };
  std::vector<Row> rows;
  const auto withHandle = [&](const Record& record, const std::string& handle) {
    std::vector<std::string> damaged = lines;
    damaged[lineOf(lines, record, {"", "", "5", 0})] = handle;
    return damaged;
  };
  for (const auto& [name, is] : kinds) {
    const Record& record = *first[name];
    for (const auto& [other, otherIs] : kinds)
      if (other != name)
        rows.push_back({std::string(name) + " given the handle of " + other, withHandle(record, first[other]->handle),
                        first[other]->handle});
    if (record.type == "BLOCK" || record.type == "ENDBLK")
      for (const char* bad : {"XYZ", "0"})
        rows.push_back({std::string(name) + " with handle " + bad, withHandle(record, bad), bad});
  }
  for (const char* named : {"a BLOCK", "an ENDBLK"}) {
    std::vector<std::string> damaged = lines;
    const Record& line = *first["a standard entity"];
    damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(line.end),
                   {"1001", "ACAD", "1005", first[named]->handle});
    rows.push_back({std::string("a LINE's extended data naming ") + named, damaged, first[named]->handle});
  }
  {
    std::vector<std::string> meshes = linesOf(readText(std::string(TRV_SOURCE_DIR) + "/examples/reinforcement-meshes.dxf"));
    const std::vector<Record> fields = recordsOf(meshes);
    const Record* field = recordWithHandle(fields, "26");  // its one MPOS mesh line names the LINE 25
    ASSERT_NE(field, nullptr);
    // Among the field's 330 groups, the viewport keys of its label entries among them.
    std::size_t at = 0;
    for (int k = 0; (at = lineOf(meshes, *field, {"100", "TRV_CAcMeshField", "330", k})) != 0; ++k)
      if (trimmed(meshes[at]) == "25") break;
    ASSERT_NE(at, 0u);
    meshes[at] = "0";
    rows.push_back({"a mesh field's null mesh line", meshes, "26", 0});
  }
  const std::filesystem::path written = std::filesystem::temp_directory_path() /
                                        ("cadhost-handles-" + std::to_string(::getpid()) + ".dxf");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Verbs verbs;
    if (!verbsRan(textOf(row.damaged), verbs)) continue;
    for (const auto& [verb, status] : verbs.status) EXPECT_EQ(status, row.status) << verb << "\n" << verbs.said;
    EXPECT_TRUE(names(verbs.report, row.named)) << "the damaged record is not named\n" << verbs.said;
    ASSERT_FALSE(verbs.dxf.empty()) << verbs.said;
    const std::vector<std::string> changes = unnamedChanges(row.damaged, verbs.dxf, verbs.report);
    EXPECT_TRUE(changes.empty()) << ::testing::PrintToString(changes) << "\n" << verbs.said;
    expectReaderAudits(verbs.dxf, written);
  }
  std::filesystem::remove(written);
}

}  // namespace
