// cadhost: the host shell. It loads every module that stands beside it, as the host loads
// its object enablers, and answers the verb given on its command line.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AcDbAuditInfo.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayout.h"
#include "AcDbProxyObject.h"
#include "AcDbSymbolTableRecord.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "AcUt.h"
#include "DrawingFile.h"
#include "HostCommandLine.h"
#include "HostMessageBoxes.h"
#include "HostText.h"
#include "NativeFile.h"
#include "SvgRenderer.h"
#include "WinModules.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: cadhost [options] <verb> [files]\n"
    "\n"
    "verbs:\n"
    "  modules          list the loaded modules and the classes each registered\n"
    "  info FILE        format and version, classes used, objects by class and\n"
    "                   entities per layout\n"
    "  list FILE        list every entity, model space first, then the layouts\n"
    "  audit FILE       audit the drawing and report the errors found\n"
    "  convert IN OUT   write IN in the format of OUT's extension; when IN had\n"
    "                   problems, OUT is not written unless --force is given\n"
    "  render FILE      draw model space or a layout (--layout) as SVG, in the\n"
    "                   drawing's order, into the file given by -o (default: FILE with\n"
    "                   the extension .svg); layouts show model space through\n"
    "                   their viewports\n"
    "\n"
    "Drawings are DXF (.dxf) or cadhost drawings (.cdw), the host's own binary\n"
    "format; the extension decides. Problems found while reading are reported on\n"
    "standard error, naming the record, and end with a non-zero exit status;\n"
    "everything readable is kept.\n"
    "\n"
    "options:\n"
    "  --answer BUTTON  answer message boxes with BUTTON where the box offers it\n"
    "                   (ok, cancel, abort, retry, ignore, yes, no); by default\n"
    "                   boxes are answered OK or Ignore\n"
    "  --force          convert: write OUT even when IN had problems\n"
    "  -o OUT.svg       render: the SVG file to write\n"
    "  --layout NAME    render: the layout to draw (default Model)\n"
    "  --all-layouts    render: one SVG per layout, OUT-<layout>.svg\n"
    "  --background dark|light\n"
    "                   render: the screen to draw for (default dark for model\n"
    "                   space, light for paper-space layouts)\n"
    "  --help           show this text\n";

const std::map<std::string, int> kButtons = {
    {"ok", IDOK},       {"cancel", IDCANCEL}, {"abort", IDABORT}, {"retry", IDRETRY},
    {"ignore", IDIGNORE}, {"yes", IDYES},     {"no", IDNO},
};

const char* buttonName(int answer) {
  for (const auto& [name, id] : kButtons)
    if (id == answer) return name.c_str();
  return "?";
}

int fail(const std::string& message) {
  std::fprintf(stderr, "cadhost: %s\n", message.c_str());
  return 1;
}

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
      std::fprintf(stderr, "cadhost: cannot load %s: %s\n", file.c_str(),
                   acrxDynamicLinker->lastError().c_str());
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
    std::printf("%s\n", module.file.c_str());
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

void printProblems(const std::string& path, const HostReadReport& report, bool native) {
  for (const HostReadProblem& p : report.problems) {
    std::string where;
    if (p.line != 0) where = (native ? "record " : "line ") + std::to_string(p.line);
    std::string record = p.recordType;
    if (!p.handle.empty()) record += (record.empty() ? "handle " : " ") + p.handle;
    if (!record.empty()) where += (where.empty() ? "" : " ") + ("(" + record + ")");
    std::fprintf(stderr, "cadhost: %s: %s%s%s\n", path.c_str(), where.c_str(), where.empty() ? "" : ": ",
                 p.message.c_str());
  }
}

// An open drawing as the working database: the modules hear kLoadDwgMsg once it is read and
// kUnloadDwgMsg before it closes.
class OpenDrawing {
 public:
  explicit OpenDrawing(const std::string& path) : m_path(path) {
    m_db = openDrawing(path, m_report);
    printProblems(path, m_report, drawingFormatOf(path) == DrawingFormat::kNative);
    if (!m_db) return;
    acdbHostApplicationServices()->setWorkingDatabase(m_db.get());
    acrxDynamicLinker->sendToAll(AcRx::kLoadDwgMsg);
  }
  ~OpenDrawing() {
    if (!m_db) return;
    acrxDynamicLinker->sendToAll(AcRx::kUnloadDwgMsg);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  }
  OpenDrawing(const OpenDrawing&) = delete;
  OpenDrawing& operator=(const OpenDrawing&) = delete;

  AcDbDatabase* db() const { return m_db.get(); }
  bool hadProblems() const { return !m_report.ok(); }

 private:
  std::string m_path;
  HostReadReport m_report;
  std::unique_ptr<AcDbDatabase> m_db;
};

struct LayoutBlock {
  std::string name;
  int tabOrder;
  AcDbObjectId block;
};

// Model space, then the paper-space layouts by tab order.
std::vector<LayoutBlock> layoutsOf(AcDbDatabase* db) {
  std::vector<LayoutBlock> layouts;
  if (auto* dict = dynamic_cast<AcDbDictionary*>(db->layoutDictionaryId().hostObject())) {
    std::unique_ptr<AcDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next()) {
      AcDbLayout* layout = nullptr;
      if (acdbOpenObject(layout, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      const char* name = "";
      layout->getLayoutName(name);
      layouts.push_back({name, layout->getTabOrder(), layout->getBlockTableRecordId()});
      layout->close();
    }
  }
  if (layouts.empty()) layouts.push_back({"Model", 0, db->modelSpaceId()});
  std::stable_sort(layouts.begin(), layouts.end(), [&](const LayoutBlock& a, const LayoutBlock& b) {
    const bool aModel = a.block == db->modelSpaceId(), bModel = b.block == db->modelSpaceId();
    return aModel != bModel ? aModel : a.tabOrder < b.tabOrder;
  });
  return layouts;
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
    return record->className + " (proxy)";
  }
  const AcRxClass* cls = obj->isA();
  dxfName = cls && cls->dxfName() ? cls->dxfName() : "";
  appName = cls && cls->appName() ? cls->appName() : "";
  return cls ? cls->name() : "(unregistered class)";
}

int infoVerb(const std::string& path) {
  OpenDrawing drawing(path);
  if (!drawing.db()) return 1;
  AcDbDatabase* db = drawing.db();
  struct Count {
    std::string dxfName, appName;
    int objects = 0;
  };
  std::map<std::string, Count> classes;
  int objects = 0, erased = 0;
  for (AcDbObjectId id : db->hostObjectIds()) {
    const AcDbObject* obj = id.hostObject();
    if (obj == nullptr) continue;
    ++objects;
    if (obj->isErased()) {
      ++erased;
      continue;
    }
    std::string dxfName, appName;
    Count& count = classes[classNameOf(obj, dxfName, appName)];
    count.dxfName = dxfName;
    count.appName = appName;
    ++count.objects;
  }
  std::printf("file     %s\n", path.c_str());
  std::printf("format   %s, version %s\n", drawingFormatName(drawingFormatOf(path)), versionOf(path).c_str());
  std::printf("objects  %d (%d erased)\n", objects, erased);
  std::printf("classes  (class, DXF name, application: live objects)\n");
  for (const auto& [name, count] : classes)
    std::printf("  %-34s %-22s %-16s %6d\n", name.c_str(), count.dxfName.empty() ? "-" : count.dxfName.c_str(),
                count.appName.empty() ? "-" : count.appName.c_str(), count.objects);
  std::printf("layouts  (layout: entities)\n");
  for (const LayoutBlock& layout : layoutsOf(db))
    std::printf("  %-34s %6zu\n", layout.name.c_str(), liveEntitiesOf(layout.block).size());
  return drawing.hadProblems() ? 1 : 0;
}

int listVerb(const std::string& path) {
  OpenDrawing drawing(path);
  if (!drawing.db()) return 1;
  for (const LayoutBlock& layout : layoutsOf(drawing.db())) {
    acutPrintf("\nLayout %s\n", layout.name.c_str());
    for (AcDbObjectId id : liveEntitiesOf(layout.block)) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
      entity->list();
      entity->close();
    }
  }
  return drawing.hadProblems() ? 1 : 0;
}

int auditVerb(const std::string& path) {
  OpenDrawing drawing(path);
  if (!drawing.db()) return 1;
  AcDbAuditInfo info(false);
  const Acad::ErrorStatus es = drawing.db()->auditDatabase(info);
  for (const std::string& message : info.messages()) std::printf("%s\n", message.c_str());
  std::printf("%d error%s found, %d fixed\n", info.numErrors(), info.numErrors() == 1 ? "" : "s",
              info.numFixes());
  if (es == Acad::eUnrecoverableErrors) std::fprintf(stderr, "cadhost: %s: the audit could not finish\n", path.c_str());
  return drawing.hadProblems() || es != Acad::eOk ? 1 : 0;
}

int convertVerb(const std::string& in, const std::string& out, bool force) {
  if (drawingFormatOf(out) == DrawingFormat::kUnknown) {
    std::string error;
    AcDbDatabase empty(false, true);
    saveDrawing(empty, out, error);  // the message names the formats
    return fail(error);
  }
  OpenDrawing drawing(in);
  if (!drawing.db()) return 1;
  if (drawing.hadProblems() && !force)
    return fail(in + " had problems; " + out + " is not written (--force writes what was readable)");
  std::string error;
  if (!saveDrawing(*drawing.db(), out, error)) return fail(error);
  if (drawing.hadProblems()) std::fprintf(stderr, "cadhost: %s written with the readable records only\n", out.c_str());
  return drawing.hadProblems() ? 1 : 0;
}

bool writeSvg(const std::string& output, const std::string& svg) {
  std::ofstream file(output, std::ios::binary | std::ios::trunc);
  if (!file || !file.write(svg.data(), static_cast<std::streamsize>(svg.size())) || !file.flush()) {
    fail("cannot write " + output);
    return false;
  }
  return true;
}

// A layout name as part of a file name: characters other than letters, digits, '-', '_' and
// '.' become '_'.
std::string fileNamePart(const std::string& name) {
  std::string part = name;
  for (char& c : part)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') c = '_';
  return part;
}

// Proxies without proxy graphics show nothing: say so rather than leave them out silently.
void noticeNotDrawn(const std::string& path, const std::string& layout, int notDrawn) {
  if (notDrawn > 0)
    std::fprintf(stderr, "cadhost: %s, %s: %d object%s not drawn (proxies without proxy graphics)\n", path.c_str(),
                 layout.c_str(), notDrawn, notDrawn == 1 ? "" : "s");
}

int renderVerb(const std::string& path, std::string output, const std::string& layout, bool allLayouts,
               SvgBackground background) {
  if (allLayouts && !layout.empty()) return fail("--layout and --all-layouts exclude each other");
  if (output.empty()) output = fs::path(path).replace_extension(".svg").string();
  OpenDrawing drawing(path);
  if (!drawing.db()) return 1;
  std::string svg, error;
  int notDrawn = 0;
  if (!allLayouts) {
    const std::string name = layout.empty() ? "Model" : layout;
    if (!renderLayoutSvg(*drawing.db(), name, svg, error, background, &notDrawn)) return fail(path + ": " + error);
    noticeNotDrawn(path, name, notDrawn);
    if (!writeSvg(output, svg)) return 1;
    return drawing.hadProblems() ? 1 : 0;
  }
  const fs::path out(output);
  const std::string extension = out.has_extension() ? out.extension().string() : ".svg";
  for (const std::string& name : hostLayoutNames(*drawing.db())) {
    if (!renderLayoutSvg(*drawing.db(), name, svg, error, background, &notDrawn)) return fail(path + ": " + error);
    noticeNotDrawn(path, name, notDrawn);
    fs::path file = out;
    file.replace_filename(out.stem().string() + "-" + fileNamePart(name) + extension);
    if (!writeSvg(file.string(), svg)) return 1;
    std::printf("%s\n", file.string().c_str());
  }
  return drawing.hadProblems() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> verbs;
  bool force = false, allLayouts = false;
  std::string output, layout;
  SvgBackground background = SvgBackground::kDefault;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--force") {
      force = true;
      continue;
    }
    if (arg == "--all-layouts") {
      allLayouts = true;
      continue;
    }
    if (arg == "--answer") {
      if (i + 1 >= argc) return fail("--answer needs a button name");
      auto button = kButtons.find(argv[++i]);
      if (button == kButtons.end()) return fail(std::string("unknown button: ") + argv[i]);
      host::MessageBoxes::setFixedAnswer(button->second);
      continue;
    }
    if (arg == "--background") {
      const std::string value = i + 1 < argc ? argv[++i] : "";
      if (value != "dark" && value != "light") return fail("--background takes dark or light");
      background = value == "dark" ? SvgBackground::kDark : SvgBackground::kLight;
      continue;
    }
    if (arg == "-o" || arg == "--layout") {
      if (i + 1 >= argc) return fail(arg + " needs a value");
      (arg == "-o" ? output : layout) = argv[++i];
      continue;
    }
    if (arg.rfind("--", 0) == 0) return fail("unknown option: " + arg + " (see --help)");
    verbs.push_back(arg);
  }
  if (verbs.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::map<std::string, std::size_t> kArguments = {
      {"modules", 0}, {"info", 1}, {"list", 1}, {"audit", 1}, {"convert", 2}, {"render", 1}};
  const auto verb = kArguments.find(verbs[0]);
  if (verb == kArguments.end()) return fail("unknown verb: " + verbs[0] + " (see --help)");
  if (verbs.size() != verb->second + 1)
    return fail(verbs[0] + " takes " + std::to_string(verb->second) + " file name" +
                (verb->second == 1 ? "" : "s") + " (see --help)");

  host::MessageBoxes::setObserver([](const host::MessageBoxRecord& box) {
    std::fprintf(stderr, "[message box] %s\n[answer] %s\n", host::cp1252ToUtf8(box.text).c_str(),
                 buttonName(box.answer));
  });

  char self[4096] = "";
  GetModuleFileNameA(nullptr, self, sizeof(self));
  const fs::path folder = fs::path(self).parent_path();
  acrxDynamicLinker->setSearchPath({folder.string()});

  bool allLoaded = true;
  int status = 0;
  try {
    const std::vector<LoadedModule> modules = loadModules(folder, allLoaded);
    if (verbs[0] == "modules") printModules(modules);
    else if (verbs[0] == "info") status = infoVerb(verbs[1]);
    else if (verbs[0] == "list") status = listVerb(verbs[1]);
    else if (verbs[0] == "audit") status = auditVerb(verbs[1]);
    else if (verbs[0] == "render") status = renderVerb(verbs[1], output, layout, allLayouts, background);
    else status = convertVerb(verbs[1], verbs[2], force);
  } catch (const std::exception& e) {
    status = fail(e.what());
  }
  acrxDynamicLinker->unloadAll();
  return status != 0 ? status : (allLoaded ? 0 : 1);
}
