// cadhost: the host shell. It loads every module that stands beside it, as the host loads
// its object enablers, and answers the verb given on its command line.
#include <locale.h>
#include <strings.h>
#include <unistd.h>
#include <wctype.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "AcDbAuditInfo.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayout.h"
#include "AcDbLayoutManager.h"
#include "AcDbProxyObject.h"
#include "AcDbSymbolTableRecord.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "AcRxEvent.h"
#include "AcUt.h"
#include "DrawingFile.h"
#include "DxfFile.h"
#include "HostCommandLine.h"
#include "HostMessageBoxes.h"
#include "HostText.h"
#include "NativeFile.h"
#include "OutputFile.h"
#include "SvgRenderer.h"
#include "WinModules.h"
#include "WinRegistry.h"

namespace fs = std::filesystem;

namespace {

// Exit statuses, as --help documents them.
constexpr int kExitOk = 0;
constexpr int kExitDamaged = 1;
constexpr int kExitUsage = 2;

const char kVersion[] = "cadhost 16.5 (DXF R2000 text; cadhost drawings, format version %u)\n";

const char kUsage[] =
    "usage: cadhost [options] <verb> [files]\n"
    "       cadhost <verb> --help      the verb's own options\n"
    "\n"
    "verbs:\n"
    "  modules          list the loaded modules and the classes each registered\n"
    "  info FILE        format and version, classes used, objects by class and\n"
    "                   entities per layout\n"
    "  list FILE        list every entity, model space first, then the layouts\n"
    "  audit FILE       audit the drawing and report the errors found\n"
    "  convert IN OUT   write IN in the format of OUT's extension; when IN had\n"
    "                   damaged records, OUT is not written unless --force is given\n"
    "  render FILE      draw model space or a layout (--layout) as SVG, in the\n"
    "                   drawing's order, into the file given by -o (default: FILE\n"
    "                   with the extension .svg); layouts show model space through\n"
    "                   their viewports\n"
    "\n"
    "Drawings are DXF (.dxf) or cadhost drawings (.cdw), the host's own binary\n"
    "format; the extension decides. Damaged records are named on standard error and\n"
    "everything readable is kept. Records kept without being understood (a custom\n"
    "class whose module is not loaded, a newer record kept as a proxy) give a notice:\n"
    "nothing of them is lost. A value read as its record's format takes it, not as\n"
    "the file held it (cut to its low 16 bits, or its group left out), is named in a\n"
    "notice too, and so is a record that its module's own rule erases on reading.\n"
    "Files are written whole or not at all.\n"
    "\n"
    "exit status:\n"
    "  0  read (and written) without loss; notices may have been given\n"
    "  1  the drawing had damaged or unreadable records (each named), could not be\n"
    "     read at all, an output could not be written (the reason is given), or a\n"
    "     module raised an error message box\n"
    "  2  usage error: unknown verb or option, missing or extra arguments\n"
    "\n"
    "options:\n";

struct Option {
  const char* name;
  const char* value;  // the value's placeholder; null: the option takes none
  const char* verbs;  // the verbs that take it, space-separated; null: every verb
  const char* help;
};

const Option kOptions[] = {
    {"--answer", "BUTTON", nullptr,
     "answer message boxes with BUTTON where the box offers it (ok, cancel, abort,\n"
     "retry, ignore, yes, no); by default boxes are answered OK or Ignore"},
    {"--verbose", nullptr, nullptr, "name each record behind a notice, not only their count"},
    {"--force", nullptr, "convert", "write OUT even when IN had damaged records"},
    {"-o", "OUT.svg", "render", "the SVG file to write; - writes to standard output"},
    {"--layout", "NAME", "render", "the layout to draw (default Model)"},
    {"--all-layouts", nullptr, "render", "one SVG per layout, OUT-<layout>.svg"},
    {"--background", "dark|light", "render",
     "the screen to draw for (default dark for model space, light for paper-space\nlayouts)"},
    {"--help", nullptr, nullptr, "show this text (after a verb: the verb's options)"},
    {"--version", nullptr, nullptr, "show the version"},
};

struct Verb {
  const char* name;
  std::size_t files;
  const char* usage;
};

const Verb kVerbs[] = {
    {"modules", 0, "modules"},       {"info", 1, "info FILE"},         {"list", 1, "list FILE"},
    {"audit", 1, "audit FILE"},      {"convert", 2, "convert IN OUT"}, {"render", 1, "render FILE"},
};

bool takes(const Option& option, const std::string& verb) {
  if (option.verbs == nullptr) return true;
  const std::string list = std::string(" ") + option.verbs + " ";
  return list.find(" " + verb + " ") != std::string::npos;
}

// The options for one verb ("*": those of every verb; empty: all, naming each one's verbs).
void printOptions(std::FILE* out, const std::string& verb) {
  for (const Option& option : kOptions) {
    if (verb == "*" && option.verbs != nullptr) continue;
    if (!verb.empty() && verb != "*" && (option.verbs == nullptr || !takes(option, verb))) continue;
    std::string text = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
    if (verb.empty() && option.verbs != nullptr) text += std::string(" (") + option.verbs + ")";
    const std::size_t column = 22;
    const std::string indent(column, ' ');
    text += text.size() + 1 > column ? "\n" + indent : std::string(column - text.size(), ' ');
    for (const char* c = option.help; *c != 0; ++c) text += *c == '\n' ? "\n" + indent : std::string(1, *c);
    std::fprintf(out, "%s\n", text.c_str());
  }
}

void printVerbHelp(const Verb& verb) {
  std::printf("usage: cadhost [options] %s\n\noptions of %s:\n", verb.usage, verb.name);
  bool any = false;
  for (const Option& option : kOptions) any = any || (option.verbs != nullptr && takes(option, verb.name));
  if (any) printOptions(stdout, verb.name);
  else std::printf("  (none of its own)\n");
  std::printf("\noptions of every verb:\n");
  printOptions(stdout, "*");
}

const std::map<std::string, int> kButtons = {
    {"ok", IDOK},       {"cancel", IDCANCEL}, {"abort", IDABORT}, {"retry", IDRETRY},
    {"ignore", IDIGNORE}, {"yes", IDYES},     {"no", IDNO},
};

const char* buttonName(int answer) {
  for (const auto& [name, id] : kButtons)
    if (id == answer) return name.c_str();
  return "?";
}

// The command line's text on a stream (standard output while list lists, standard error
// otherwise), remembering whether the last line is complete.
struct CommandLineOutput {
  std::FILE* stream = stdout;
  bool lineOpen = false;
  std::size_t written = 0;
  void write(const std::string& text) { put(text, host::escapedText(text, true)); }
  // Lines whose values the host escaped as it put them together: escaped once, not again.
  void writeShown(const std::string& text) { put(text, host::escapedMessage(text, false, true)); }
  // A drawing's values reach the command line inside the writer's lines: they are escaped as
  // everywhere, the writer's own line ends and tabs stay.
  void put(const std::string& text, const std::string& shown) {
    if (text.empty()) return;
    written += text.size();
    const std::string utf8 = host::cp1252ToUtf8(shown);
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    lineOpen = text.back() != '\n';
  }
  void endLine() {
    if (lineOpen) write("\n");
  }
};

// What a module prints on the command line is a message, like its boxes: it goes to standard
// error, so that standard output carries only what the verb makes (an SVG with -o -). The
// listing of list is the one exception: list puts its own sink in place. The shell's own lines
// on standard error start on a line of their own.
CommandLineOutput commandLineMessages{stderr};

// The characters of a UTF-8 text: the columns it takes in a table.
int columnsOf(const std::string& utf8) {
  return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A text of the drawing (a name, a module's message) for the terminal: UTF-8, its controls
// escaped (a drawing's text must not steer the terminal), padded to a width in characters.
std::string shown(const std::string& text, int width = 0) {
  std::string utf8 = host::cp1252ToUtf8(host::escapedText(text));
  const int characters = columnsOf(utf8);
  if (characters < width) utf8.append(static_cast<std::size_t>(width - characters), ' ');
  return utf8;
}

// A message of the host's that names the drawing's texts shown already (a read report's): UTF-8,
// controls that reached it raw escaped, its escapes kept.
std::string shownMessage(const std::string& text) { return host::cp1252ToUtf8(host::escapedMessage(text)); }

// A path as the shell names it: UTF-8, its controls escaped (a file's name must not steer the
// terminal either).
std::string shownPath(const std::string& path) { return host::escapedUtf8(path); }

// The message names paths and the drawing's texts shown already: only controls that reached it
// raw are escaped.
int fail(const std::string& message, int status = kExitDamaged) {
  commandLineMessages.endLine();
  std::fprintf(stderr, "cadhost: %s\n", host::escapedMessage(message, true).c_str());
  return status;
}

int usageError(const std::string& message) { return fail(message + " (see --help)", kExitUsage); }

bool verbose = false;

std::set<std::string> registeredClassNames() {
  std::set<std::string> names;
  AcRxDictionaryIterator it(*acrxClassDictionary);
  for (; !it.done(); it.next()) names.insert(it.key());
  return names;
}

struct LoadedModule {
  std::string file;
  std::vector<std::string> classes;  // registered while the module started
};

// Loads the modules beside the shell, the base library first since the others rely on it.
// A module that fails to load is reported and the rest still load.
std::vector<LoadedModule> loadModules(const fs::path& folder, bool& allLoaded) {
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".dbx") files.push_back(it->path().filename().string());
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    const bool aBase = strcasecmp(a.c_str(), "VOZIDODA165.dbx") == 0;
    const bool bBase = strcasecmp(b.c_str(), "VOZIDODA165.dbx") == 0;
    return aBase != bBase ? aBase : a < b;
  });

  std::vector<LoadedModule> loaded;
  allLoaded = true;
  for (const std::string& file : files) {
    if (acrxDynamicLinker->isModuleLoaded(file.c_str())) continue;
    const std::set<std::string> before = registeredClassNames();
    if (!acrxDynamicLinker->loadModule((folder / file).c_str(), false)) {
      std::fprintf(stderr, "cadhost: cannot load %s: %s\n", shownPath(file).c_str(),
                   shownPath(acrxDynamicLinker->lastError()).c_str());
      allLoaded = false;
      continue;
    }
    LoadedModule module{file, {}};
    for (const std::string& name : registeredClassNames())
      if (!before.count(name)) module.classes.push_back(name);
    loaded.push_back(module);
  }
  return loaded;
}

void printModules(const std::vector<LoadedModule>& modules) {
  for (const LoadedModule& module : modules) {
    std::printf("%s\n", shownPath(module.file).c_str());
    if (module.classes.empty()) std::printf("  (no classes)\n");
    for (const std::string& name : module.classes) {
      auto* cls = static_cast<AcRxClass*>(acrxClassDictionary->at(name.c_str()));
      if (cls == nullptr) continue;
      int maint = 0;
      const int dwg = cls->dwgVersion(maint);
      std::printf("  %-28s parent %-20s dxf %-28s app %-14s version %d.%d\n", cls->name(),
                  cls->parentName(), cls->dxfName() ? cls->dxfName() : "-",
                  cls->appName() ? cls->appName() : "-", dwg, maint);
    }
  }
}

// ---- drawings ----

// Damage is named record by record, and so is a value taken otherwise than the file held it.
// Notices say what was kept without being understood: one line per kind with its count, or
// every record with --verbose.
void printReport(const std::string& path, const HostReadReport& report, bool native) {
  commandLineMessages.endLine();
  std::vector<std::string> kinds;
  std::map<std::string, std::size_t> counts;
  for (const HostReadProblem& p : report.problems) {
    const bool notice = p.kind != HostReadKind::kDamage;
    if (p.kind == HostReadKind::kNotice && !verbose) {
      if (counts[p.message]++ == 0) kinds.push_back(p.message);
      continue;
    }
    std::string where;
    if (p.line != 0) where = (native ? "record " : "line ") + std::to_string(p.line);
    std::string record = p.recordType;
    if (!p.handle.empty()) record += (record.empty() ? "handle " : " ") + p.handle;
    if (!record.empty()) where += (where.empty() ? "" : " ") + ("(" + record + ")");
    std::fprintf(stderr, "cadhost: %s: %s%s%s%s\n", shownPath(path).c_str(), notice ? "notice: " : "",
                 shownMessage(where).c_str(), where.empty() ? "" : ": ", shownMessage(p.message).c_str());
  }
  for (const std::string& kind : kinds) {
    const std::size_t count = counts[kind];
    std::fprintf(stderr, "cadhost: %s: notice: %zu record%s: %s%s\n", shownPath(path).c_str(), count, count == 1 ? "" : "s",
                 shownMessage(kind).c_str(), count == 1 ? "" : " (--verbose names each)");
  }
}

// An open drawing as the working database: the modules hear kLoadDwgMsg once it is read, then
// that its first opening is complete (their repairs of old records and their checks of what
// only the whole drawing shows run there, and belong to the read report), and kUnloadDwgMsg
// before it closes.
class OpenDrawing {
 public:
  explicit OpenDrawing(const std::string& path) : m_path(path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      m_report.add("", "", 0, "is a folder, not a drawing");
    } else {
      m_db = openDrawing(path, m_report);
    }
    if (m_db) {
      const HostReadNoticeScope notices(m_report);
      acdbHostApplicationServices()->setWorkingDatabase(m_db.get());
      acrxDynamicLinker->sendToAll(AcRx::kLoadDwgMsg);
      acrxEvent()->fireInitialDwgFileOpenComplete(m_db.get());
    }
    printReport(path, m_report, drawingFormatOf(path) == DrawingFormat::kNative);
  }
  ~OpenDrawing() {
    if (!m_db) return;
    acrxDynamicLinker->sendToAll(AcRx::kUnloadDwgMsg);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  }
  OpenDrawing(const OpenDrawing&) = delete;
  OpenDrawing& operator=(const OpenDrawing&) = delete;

  AcDbDatabase* db() const { return m_db.get(); }
  bool damaged() const { return !m_report.ok(); }
  int status() const { return damaged() ? kExitDamaged : kExitOk; }

 private:
  std::string m_path;
  HostReadReport m_report;
  std::unique_ptr<AcDbDatabase> m_db;
};

// Writes an output whole or not at all (OutputFile.h); "-" is standard output. write puts the
// content on the stream; when it returns false (with its reason in error) nothing is kept.
// False with the reason.
bool writeOutputWith(const std::string& path, std::string& error, const std::function<bool(std::ostream&)>& write) {
  OutputFile output;
  const bool opened = path == "-" ? output.openStandardOutput(error) : output.open(path, error);
  return opened && output.write(error, [&write](OutputFile& file) { return write(file.text()); });
}

struct LayoutBlock {
  std::string name;
  int tabOrder;
  AcDbObjectId block;
  AcDbObjectId layout;  // null for the model space of a drawing without layouts
};

// Model space, then the paper-space layouts by tab order.
std::vector<LayoutBlock> layoutsOf(AcDbDatabase* db) {
  std::vector<LayoutBlock> layouts;
  // Those the names reach: a layout another of its name hides is listed by none.
  for (AcDbObjectId id : acdbHostApplicationServices()->layoutManager()->hostListedLayouts(db)) {
    AcDbLayout* layout = nullptr;
    if (acdbOpenObject(layout, id, AcDb::kForRead) != Acad::eOk) continue;
    const char* name = "";
    layout->getLayoutName(name);
    layouts.push_back({name, layout->getTabOrder(), layout->getBlockTableRecordId(), id});
    layout->close();
  }
  if (layouts.empty()) layouts.push_back({"Model", 0, db->modelSpaceId(), AcDbObjectId()});
  std::stable_sort(layouts.begin(), layouts.end(), [&](const LayoutBlock& a, const LayoutBlock& b) {
    const bool aModel = a.block == db->modelSpaceId(), bModel = b.block == db->modelSpaceId();
    return aModel != bModel ? aModel : a.tabOrder < b.tabOrder;
  });
  return layouts;
}

// The host finds a layout by its name with ASCII letters compared without case, so of two
// layouts whose names differ only so, or not at all ("Plan A", "plan a"; "model" beside Model),
// the name reaches one (AcDbLayoutManager::findLayoutNamed) and the other is reached by no name
// or key: kept, but neither listed nor drawn. Each such layout is named, with the one that its
// name reaches; with `reached` given, only those that a lookup of that layout's name would have
// reached.
void noteHiddenLayouts(const std::string& path, AcDbDatabase* db, const AcDbObjectId* reached = nullptr) {
  const auto* dict = dynamic_cast<const AcDbDictionary*>(db->layoutDictionaryId().hostObject());
  if (dict == nullptr) return;
  AcDbLayoutManager* manager = acdbHostApplicationServices()->layoutManager();
  const std::vector<AcDbObjectId> listedIds = manager->hostListedLayouts(db);
  const std::set<AcDbObjectId> listed(listedIds.begin(), listedIds.end());
  struct Hidden {
    int tabOrder;
    std::string name, by;
  };
  std::vector<Hidden> hidden;
  for (AcDbObjectId id : db->hostObjectIds()) {
    // Nearly every object is no layout: its class says so at a fraction of the cast's cost.
    const AcDbObject* object = id.hostObject();
    const auto* layout = object != nullptr && object->isKindOf(AcDbLayout::desc())
                             ? dynamic_cast<const AcDbLayout*>(object)
                             : nullptr;
    if (layout == nullptr || layout->isErased() || listed.count(id) != 0) continue;
    const char* name = "";
    layout->getLayoutName(name);
    const AcDbObjectId byId = name != nullptr ? manager->findLayoutNamed(name, db) : AcDbObjectId();
    if (byId.isNull()) continue;
    if (reached != nullptr && byId != *reached) continue;
    const char* by = "";
    if (const auto* other = dynamic_cast<const AcDbLayout*>(byId.hostObject())) other->getLayoutName(by);
    hidden.push_back({layout->getTabOrder(), name, by != nullptr ? by : ""});
  }
  std::stable_sort(hidden.begin(), hidden.end(),
                   [](const Hidden& a, const Hidden& b) { return a.tabOrder < b.tabOrder; });
  for (const Hidden& layout : hidden)
    std::fprintf(stderr,
                 "cadhost: %s: notice: layout %s: its name reaches layout %s (ASCII letters compared without case); "
                 "kept, but not listed or drawn\n",
                 shownPath(path).c_str(), shown(layout.name).c_str(), shown(layout.by).c_str());
}

std::vector<AcDbObjectId> liveEntitiesOf(AcDbObjectId blockId) {
  std::vector<AcDbObjectId> ids;
  if (auto* block = dynamic_cast<AcDbBlockTableRecord*>(blockId.hostObject()))
    for (AcDbObjectId id : block->hostEntityIds())
      if (id.hostObject() != nullptr && !id.isErased()) ids.push_back(id);
  return ids;
}

// The DXF version text ($ACADVER) near the top of a DXF file.
std::string dxfVersionOf(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  for (int n = 0; n < 200 && std::getline(file, line); ++n) {
    if (line.rfind("$ACADVER", 0) != 0) continue;
    std::string code, value;
    if (std::getline(file, code) && std::getline(file, value)) {
      while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
      return value;
    }
  }
  return "unknown";
}

std::string versionOf(const std::string& path) {
  if (drawingFormatOf(path) == DrawingFormat::kDxf) return dxfVersionOf(path);
  std::ifstream file(path, std::ios::binary);
  char head[20] = {};
  file.read(head, sizeof(head));
  std::uint32_t version = 0;
  if (hostIsNativeDrawing(reinterpret_cast<const std::uint8_t*>(head),
                          static_cast<std::size_t>(file.gcount()), &version))
    return std::to_string(version);
  return "unknown";
}

// The class an object is counted under: a proxy's is the class it stands for.
std::string classNameOf(const AcDbObject* obj, std::string& dxfName, std::string& appName) {
  const HostProxyRecord* record = nullptr;
  if (auto* proxy = dynamic_cast<const AcDbProxyEntity*>(obj)) record = &proxy->record();
  if (auto* proxy = dynamic_cast<const AcDbProxyObject*>(obj)) record = &proxy->record();
  if (record != nullptr) {
    dxfName = record->dxfName;
    appName = record->appName;
    // A standard record the host keeps without modelling it has no class: its DXF name says what it is.
    if (record->className.empty()) return record->dxfName + " (kept, not modelled)";
    return record->className + " (proxy)";
  }
  const AcRxClass* cls = obj->isA();
  dxfName = cls && cls->dxfName() ? cls->dxfName() : "";
  appName = cls && cls->appName() ? cls->appName() : "";
  return cls ? cls->name() : "(unregistered class)";
}

int infoVerb(const std::string& path) {
  OpenDrawing drawing(path);
  if (!drawing.db()) return kExitDamaged;
  AcDbDatabase* db = drawing.db();
  noteHiddenLayouts(path, db);
  struct Count {
    std::string dxfName, appName;
    int objects = 0;
  };
  std::map<std::string, Count> classes;
  // Counted by class first and named once per class: a drawing holds millions of objects.
  struct OfClass {
    const AcDbObject* sample;  // names the class
    int objects;
  };
  std::unordered_map<const AcRxClass*, OfClass> byClass;
  int objects = 0, erased = 0;
  const auto add = [&](const AcDbObject* obj, int n) {
    std::string dxfName, appName;
    Count& count = classes[classNameOf(obj, dxfName, appName)];
    count.dxfName = dxfName;
    count.appName = appName;
    count.objects += n;
  };
  for (AcDbObjectId id : db->hostObjectIds()) {
    const AcDbObject* obj = id.hostObject();
    if (obj == nullptr) continue;
    ++objects;
    if (obj->isErased()) {
      ++erased;
      continue;
    }
    // A proxy counts under the class it stands for, which differs from proxy to proxy.
    if (obj->isAProxy()) {
      add(obj, 1);
      continue;
    }
    ++byClass.try_emplace(obj->isA(), OfClass{obj, 0}).first->second.objects;
  }
  for (const auto& [cls, of] : byClass) add(of.sample, of.objects);
  // The attributes of block inserts stay with their insert, unmodelled: counted by their DXF
  // name all the same, as the other kinds kept so.
  int attributes = 0;
  for (const auto& [handle, kept] : db->hostKeptRecords()) {
    AcDbObjectId id;
    if (kept.following.empty() || db->getAcDbObjectId(id, false, handle) != Acad::eOk) continue;
    const AcDbObject* obj = id.hostObject();
    if (obj != nullptr && !obj->isErased()) attributes += db->hostKeptFollowingCount(handle, "ATTRIB");
  }
  if (attributes > 0) {
    Count& count = classes["ATTRIB (kept, not modelled)"];
    count.dxfName = "ATTRIB";
    count.objects += attributes;
  }
  const std::vector<LayoutBlock> layouts = layoutsOf(db);
  // Columns as wide as their longest entry, so that long class names keep the table straight.
  int nameWidth = 34, dxfWidth = 22, appWidth = 16;
  // A proxy's names come from the file: shown escaped, as every text of it is.
  const auto shownWidth = [](const std::string& text) { return columnsOf(shown(text)); };
  for (const auto& [name, count] : classes) {
    nameWidth = std::max(nameWidth, shownWidth(name));
    dxfWidth = std::max(dxfWidth, shownWidth(count.dxfName));
    appWidth = std::max(appWidth, shownWidth(count.appName));
  }
  for (const LayoutBlock& layout : layouts) nameWidth = std::max(nameWidth, shownWidth(layout.name));
  std::printf("file     %s\n", shownPath(path).c_str());
  std::printf("format   %s, version %s\n", drawingFormatName(drawingFormatOf(path)), versionOf(path).c_str());
  std::printf("objects  %d (%d erased)\n", objects, erased);
  std::printf("classes  (class, DXF name, application: live objects)\n");
  for (const auto& [name, count] : classes)
    std::printf("  %s %s %s %6d\n", shown(name, nameWidth).c_str(),
                shown(count.dxfName.empty() ? "-" : count.dxfName, dxfWidth).c_str(),
                shown(count.appName.empty() ? "-" : count.appName, appWidth).c_str(), count.objects);
  std::printf("layouts  (layout: entities)\n");
  for (const LayoutBlock& layout : layouts)
    std::printf("  %s %6zu\n", shown(layout.name, nameWidth).c_str(), liveEntitiesOf(layout.block).size());
  return drawing.status();
}

int listVerb(const std::string& path) {
  OpenDrawing drawing(path);
  if (!drawing.db()) return kExitDamaged;
  noteHiddenLayouts(path, drawing.db());
  CommandLineOutput output;
  const host::CommandLine::Sink previous =
      host::CommandLine::setSink([&output](const std::string& text) { output.write(text); });
  const host::CommandLine::Sink previousShown =
      host::CommandLine::setShownSink([&output](const std::string& text) { output.writeShown(text); });
  for (const LayoutBlock& layout : layoutsOf(drawing.db())) {
    output.endLine();
    // The listing keeps its own line ends: a name's are escaped here.
    host::printShown("\nLayout %s\n", host::escapedText(layout.name).c_str());
    for (AcDbObjectId id : liveEntitiesOf(layout.block)) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
      // Each listing starts on a line of its own, whatever the one before left open.
      output.endLine();
      const std::size_t before = output.written;
      entity->list();
      // An object whose own listing prints nothing still shows up, by the host's header.
      if (output.written == before) entity->AcDbEntity::list();
      entity->close();
    }
  }
  output.endLine();
  host::CommandLine::setSink(previous);
  host::CommandLine::setShownSink(previousShown);
  return drawing.status();
}

int auditVerb(const std::string& path) {
  OpenDrawing drawing(path);
  if (!drawing.db()) return kExitDamaged;
  AcDbAuditInfo info(false);
  const Acad::ErrorStatus es = drawing.db()->auditDatabase(info);
  for (const std::string& message : info.messages()) std::printf("%s\n", shown(message).c_str());
  std::printf("%d error%s found, %d fixed\n", info.numErrors(), info.numErrors() == 1 ? "" : "s",
              info.numFixes());
  // Errors fixed or left are what the audit found; only one that stopped could not finish.
  if (es != Acad::eOk && es != Acad::eFixedAllErrors && es != Acad::eLeftErrorsUnfixed)
    return fail(shownPath(path) + ": the audit could not finish (" + hostStatusText(es) + ")");
  if (drawing.damaged())
    return fail(shownPath(path) + ": the drawing was damaged as it was read (named above); the audit saw what was read");
  return info.numErrors() > 0 ? kExitDamaged : kExitOk;
}

int convertVerb(const std::string& in, const std::string& out, bool force) {
  if (drawingFormatOf(out) == DrawingFormat::kUnknown)
    return usageError(shownPath(out) + ": unknown drawing format; use .dxf (DXF) or .cdw (cadhost drawing)");
  OpenDrawing drawing(in);
  if (!drawing.db()) return kExitDamaged;
  if (drawing.damaged() && !force)
    return fail(shownPath(in) + " had damaged records; " + shownPath(out) +
                " is not written (--force writes it: damaged custom records as they came, unreadable standard records "
                "left out)");
  // Streamed into the file as it is written (a temporary renamed at the end): a large
  // drawing is never held whole beside the drawing.
  std::string error;
  if (!saveDrawing(*drawing.db(), out, error))
    return fail(shownPath(error.rfind("cannot write", 0) == 0 ? error : out + ": " + error));
  if (drawing.damaged())
    std::fprintf(stderr,
                 "cadhost: %s written with the damaged custom records as they came and without the unreadable "
                 "standard records, each named above\n",
                 shownPath(out).c_str());
  return drawing.status();
}

// A layout name (the host's Windows-1252 text) as part of a file name, in UTF-8: letters and
// digits of any script, '-', '_' and '.' stay, every other character becomes '_'. Letters are
// told by Unicode (the C.UTF-8 locale), not by the environment's locale, so that a drawing gives
// the same names everywhere; where that locale is missing only ASCII ones stay.
std::string fileNamePart(const std::string& name) {
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  const std::string utf8 = host::cp1252ToUtf8(name);
  std::string part;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::uint32_t wide = lead;
    const std::size_t length = lead < 0x80 ? 1 : std::max<std::size_t>(1, host::decodeUtf8(utf8, i, wide));
    const std::string character = utf8.substr(i, length);
    i += length;
    if (length == 1) {
      part += std::isalnum(lead) || lead == '-' || lead == '_' || lead == '.' ? static_cast<char>(lead) : '_';
      continue;
    }
    const bool letter = unicode != static_cast<locale_t>(nullptr) && iswalnum_l(static_cast<wint_t>(wide), unicode);
    part += letter ? character : "_";
  }
  return part;
}

// The longest start of a UTF-8 text within a number of bytes, cut between characters.
std::string utf8Start(const std::string& text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

// The longest file name (in bytes) that the folder's file system takes.
std::size_t longestFileName(const fs::path& folder) {
  const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

// One file name per layout, in the order of the layouts: a name that another layout's already
// has (ASCII letters compared without case, as some file systems do) gets "-2", "-3" ... . A
// layout's part is cut short where the whole name would be too long for the output's folder.
std::vector<std::string> layoutFileNames(const std::vector<std::string>& layouts, const fs::path& output) {
  const std::string head = output.stem().string() + "-", tail = output.extension().string();
  const std::size_t limit = longestFileName(output.parent_path());
  std::set<std::string> taken;
  std::vector<std::string> names;
  for (const std::string& layout : layouts) {
    const std::string part = fileNamePart(layout);
    std::string name;
    for (int k = 1;; ++k) {
      const std::string suffix = (k > 1 ? "-" + std::to_string(k) : "") + tail;
      const std::size_t fixed = head.size() + suffix.size();
      name = head + utf8Start(part, fixed < limit ? limit - fixed : 0) + suffix;
      std::string key = name;
      for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (taken.insert(key).second) break;
    }
    names.push_back(name);
  }
  return names;
}

// Whether the layout that the name reaches, as render finds it (by its key too), holds no entities.
bool isEmptyLayout(AcDbDatabase* db, const std::string& name) {
  const AcDbObjectId reached = acdbHostApplicationServices()->layoutManager()->findLayoutNamed(name.c_str(), db);
  for (const LayoutBlock& layout : layoutsOf(db))
    if (reached.isNull() ? strcasecmp(layout.name.c_str(), name.c_str()) == 0 : layout.layout == reached)
      return liveEntitiesOf(layout.block).empty();
  return false;
}

int renderOne(const std::string& path, AcDbDatabase* db, const std::string& layout, const std::string& output,
              SvgBackground background) {
  std::string error;
  bool shownError = false;  // the picture's own failure, shown already; the output's names it raw
  // The picture goes straight into the output as it is written: a large drawing's SVG is never
  // held whole.
  const bool written = writeOutputWith(output, error, [&](std::ostream& out) {
    SvgNotDrawn notDrawn;
    if (!renderLayoutSvg(*db, layout, out, error, background, &notDrawn)) {
      error = shownPath(path) + ": " + shown(error);
      shownError = true;
      return false;
    }
    // What the host keeps but cannot show (standard entities it does not model, proxies
    // without proxy graphics): say which kinds, rather than leave them out silently.
    if (!notDrawn.empty()) {
      std::string kinds;
      for (const auto& [kind, count] : notDrawn) kinds += std::to_string(count) + " " + kind + ", ";
      std::fprintf(stderr, "cadhost: %s: notice: layout %s: not drawn: %skept unchanged\n", shownPath(path).c_str(),
                   shown(layout).c_str(), kinds.c_str());
    }
    if (isEmptyLayout(db, layout))
      std::fprintf(stderr, "cadhost: %s: notice: layout %s holds no entities; its picture is empty\n",
                   shownPath(path).c_str(), shown(layout).c_str());
    return true;
  });
  return written ? kExitOk : fail(shownError ? error : shownPath(error));
}

int renderVerb(const std::string& path, std::string output, const std::string& layout, bool allLayouts,
               SvgBackground background) {
  if (allLayouts && !layout.empty()) return usageError("--layout and --all-layouts exclude each other");
  if (output.empty()) output = fs::path(path).replace_extension(".svg").string();
  const bool toStandardOutput = output == "-";
  if (!toStandardOutput && strcasecmp(fs::path(output).extension().c_str(), ".svg") != 0)
    return usageError("-o " + shownPath(output) + ": the output is SVG, so its name must end in .svg (or be - for standard output)");
  if (toStandardOutput && allLayouts) return usageError("--all-layouts writes one file per layout; -o - cannot take them");
  OpenDrawing drawing(path);
  if (!drawing.db()) return kExitDamaged;
  if (!allLayouts) {
    // The name is typed in UTF-8; the drawing holds its names in the host's form.
    const std::string name = layout.empty() ? "Model" : host::utf8ToHostText(layout);
    const AcDbObjectId reached =
        acdbHostApplicationServices()->layoutManager()->findLayoutNamed(name.c_str(), drawing.db());
    if (!reached.isNull()) noteHiddenLayouts(path, drawing.db(), &reached);
    if (const int status = renderOne(path, drawing.db(), name, output, background)) return status;
    return drawing.status();
  }
  noteHiddenLayouts(path, drawing.db());
  const fs::path out(output);
  const std::vector<std::string> layouts = hostLayoutNames(*drawing.db());
  const std::vector<std::string> names = layoutFileNames(layouts, out);
  std::vector<fs::path> written;
  std::vector<std::string> writtenFor;
  // A layout that cannot be written is named, and the others are drawn all the same.
  std::string refused;
  std::size_t refusedCount = 0;
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    fs::path file = out;
    file.replace_filename(names[i]);
    // Names told apart may still meet on a file system that folds them (case, Unicode forms):
    // a file this run wrote is never written over.
    bool met = false;
    for (std::size_t k = 0; k < written.size() && !met; ++k) {
      std::error_code ignored;
      met = fs::equivalent(file, written[k], ignored);
      if (met)
        fail(shownPath(file.string()) + ": the file system takes this name for " + shownPath(written[k].string()) +
             ", the picture of layout " + shown(writtenFor[k]) + "; layout " + shown(layouts[i]) +
             " is not written over it");
    }
    if (met || renderOne(path, drawing.db(), layouts[i], file.string(), background) != kExitOk) {
      refused += (refusedCount++ == 0 ? "" : ", ") + shown(layouts[i]);
      continue;
    }
    written.push_back(file);
    writtenFor.push_back(layouts[i]);
    std::printf("%s\n", shownPath(file.string()).c_str());
  }
  if (refusedCount > 0)
    return fail(shownPath(path) + ": " + std::to_string(refusedCount) + " of " + std::to_string(layouts.size()) +
                " layouts not written (each named above): " + refused);
  return drawing.status();
}

const Verb* findVerb(const std::string& name) {
  for (const Verb& verb : kVerbs)
    if (name == verb.name) return &verb;
  return nullptr;
}

const Option* findOption(const std::string& name) {
  for (const Option& option : kOptions)
    if (name == option.name) return &option;
  return nullptr;
}

// Message boxes go to standard error with their answer; an error box (a module's assertion)
// is counted, since the verb then did not do all it should.
int errorBoxes = 0;

void showBox(const host::MessageBoxRecord& box) {
  commandLineMessages.endLine();
  std::fprintf(stderr, "[message box] %s\n[answer] %s\n", host::cp1252ToUtf8(host::escapedText(box.text, true)).c_str(),
               buttonName(box.answer));
  if ((box.type & MB_ICONMASK) == MB_ICONHAND) ++errorBoxes;
}

// What a verb printed that did not reach standard output (a full disk, a closed pipe) is an
// output not written: said, and the status 1 unless a worse one stands.
int finishStandardOutput(int status) {
  errno = 0;
  bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  int error = errno;
  if (std::fclose(stdout) != 0 && !failed) {
    failed = true;
    error = errno;
  }
  if (!failed) return status;
  const int reported = fail(std::string("standard output could not be written: ") +
                            (error != 0 ? std::strerror(error) : "write error"));
  return status == kExitOk ? reported : status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words;
  std::map<std::string, std::string> given;  // option -> value ("" for a flag)
  bool help = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h") {
      help = true;
      continue;
    }
    if (arg == "-" || arg.empty() || arg[0] != '-') {
      words.push_back(arg);
      continue;
    }
    const Option* option = findOption(arg);
    if (option == nullptr) return usageError("unknown option: " + shownPath(arg));
    if (option->value != nullptr && i + 1 >= argc) return usageError(arg + " needs a value (" + option->value + ")");
    given[arg] = option->value != nullptr ? argv[++i] : "";
  }
  help = help || given.count("--help");
  if (given.count("--version")) {
    std::printf(kVersion, static_cast<unsigned>(hostNativeFormatVersion));
    return finishStandardOutput(kExitOk);
  }
  const Verb* verb = words.empty() ? nullptr : findVerb(words[0]);
  if (help) {
    if (verb != nullptr) {
      printVerbHelp(*verb);
    } else {
      std::fputs(kUsage, stdout);
      printOptions(stdout, "");
    }
    return finishStandardOutput(kExitOk);
  }
  if (words.empty()) {
    std::fputs(kUsage, stderr);
    printOptions(stderr, "");
    return kExitUsage;
  }
  if (verb == nullptr) return usageError("unknown verb: " + shownPath(words[0]));
  if (words.size() != verb->files + 1)
    return usageError(std::string(verb->name) + " takes " + std::to_string(verb->files) + " file name" +
                      (verb->files == 1 ? "" : "s"));
  for (const auto& [name, value] : given)
    if (!takes(*findOption(name), verb->name))
      return fail(std::string(verb->name) + " does not take " + name + " (see cadhost " + verb->name + " --help)",
                  kExitUsage);
  if (given.count("--answer")) {
    auto button = kButtons.find(given["--answer"]);
    if (button == kButtons.end()) return usageError("unknown button: " + shownPath(given["--answer"]));
    host::MessageBoxes::setFixedAnswer(button->second);
  }
  SvgBackground background = SvgBackground::kDefault;
  if (given.count("--background")) {
    const std::string& value = given["--background"];
    if (value != "dark" && value != "light") return usageError("--background takes dark or light");
    background = value == "dark" ? SvgBackground::kDark : SvgBackground::kLight;
  }
  verbose = given.count("--verbose") != 0;
  host::MessageBoxes::setObserver(showBox);
  host::CommandLine::setSink([](const std::string& text) { commandLineMessages.write(text); });
  host::CommandLine::setShownSink([](const std::string& text) { commandLineMessages.writeShown(text); });

  char self[4096] = "";
  GetModuleFileNameA(nullptr, self, sizeof(self));
  const fs::path folder = fs::path(self).parent_path();
  acrxDynamicLinker->setSearchPath({folder.string()});

  bool allLoaded = true;
  int status = kExitOk;
  try {
    const std::vector<LoadedModule> modules = loadModules(folder, allLoaded);
    if (modules.empty() && allLoaded)
      std::fprintf(stderr, "cadhost: notice: no module found beside the shell in %s; custom objects stay proxies\n",
                   shownPath(folder.string()).c_str());
    for (const std::string& line : host::registry::unparsedLines())
      std::fprintf(stderr, "cadhost: notice: registry %s: %s: does not parse; kept as it is\n",
                   shownPath(host::registry::storePath()).c_str(), shownPath(line).c_str());
    const std::string command = verb->name;
    if (command == "modules") printModules(modules);
    else if (command == "info") status = infoVerb(words[1]);
    else if (command == "list") status = listVerb(words[1]);
    else if (command == "audit") status = auditVerb(words[1]);
    else if (command == "render")
      status = renderVerb(words[1], given.count("-o") ? given["-o"] : "", given.count("--layout") ? given["--layout"] : "",
                          given.count("--all-layouts") != 0, background);
    else status = convertVerb(words[1], words[2], given.count("--force") != 0);
  } catch (const std::exception& e) {
    status = fail(shownPath(e.what()));
  }
  acrxDynamicLinker->unloadAll();
  if (errorBoxes > 0 && status == kExitOk)
    status = fail(std::to_string(errorBoxes) + " error message box" + (errorBoxes == 1 ? "" : "es") +
                  " raised by a module; the result may be incomplete");
  if (!allLoaded && status == kExitOk) status = kExitDamaged;
  // A setting not saved (a module's, a demand-load entry) is a change the next run misses.
  if (const std::string refused = host::registry::refusedChange(); !refused.empty()) {
    const int reported = fail("registry " + shownPath(host::registry::storePath()) + " left as it was: " + shownPath(refused) +
                              "; the changes of this run are not saved");
    if (status == kExitOk) status = reported;
  }
  return finishStandardOutput(status);
}
