// How the drawing files and regeneration grow with the size of the drawing. Four kinds of
// drawing: mixed standard entities (LINE, LWPOLYLINE with 4 to 20 vertices and bulges, ARC,
// CIRCLE, TEXT on a few layers), the modules' own regions, the foreign path (a drawing of
// lines, arcs, circles, texts and polylines as python3-ezdxf writes it, made once into the
// folder bench-data beside the benchmark and read from there) and bar marks with a view
// each (copies of a plain mark of the bar-mark sample; the count is of marks), mesh fields
// (copies of the mesh sample's fields; the count is of fields, compared per object with the bar
// marks in a table of its own at the end), and one drawing per sample family (layings,
// elevation marks, positioning symbols, rectangles, road profiles, cross sections, cross-slope
// bands, axes: the sample's custom objects copied by copy_objects.py; the count is of objects),
// so that a cost growing faster than the drawing shows as a step from 10k to 100k. Each is timed as a
// DXF file read and written, a native file read and written, and regenerated to SVG; with dxflib
// installed, dxflib parsing the same DXF file is the reference, and a table of ratios to it
// closes the run. Counters: "per_entity" (time per entity), "first" (seconds per entity of the
// untimed run before the timing), "peak_B" (peak memory growth of one read, bytes per
// entity), "resident_B" (what the read drawing holds, bytes per entity).
//
// SheetSvg: a sheet of four viewports over a block placed 100,000 times against model space
// (sheetDrawing), with "peak_MB" (peak memory growth of one rendering).
//
// Sizes 10k and 100k; BENCH_DRAWINGS_1M=1 adds 1M (long: minutes and a few GB).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "AcDbArc.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbMInsertBlock.h"
#include "AcDbPolyline.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcDbViewport.h"
#include "AcRxDynamicLinker.h"
#include "DxfFile.h"
#include "HostReadReport.h"
#include "NativeFile.h"
#include "SvgRenderer.h"
#include "TRV_CMultiplArea.h"
#include "TRV_CSecondaryScale.h"
#include "trv_module_list.h"
#include "trv_setupaccess.h"

#ifdef TRV_BENCH_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

namespace {

enum Kind {
  kStandard = 0,
  kRegions = 1,
  kForeign = 2,
  kBarMarks = 3,
  kMeshes = 4,
  // The sample families: each sample's custom objects copied (copy_objects.py beside this).
  kLayings = 5,
  kElevationMarks = 6,
  kPositioning = 7,
  kRectangles = 8,
  kRoadProfiles = 9,
  kCrossSections = 10,
  kCrossSlopeBands = 11,
  kAxes = 12,
};
const char* const kKindNames[] = {"standard",          "regions",        "ezdxf",     "barmarks",
                                  "meshes",            "layings",        "elevation", "positioning",
                                  "rectangles",        "profiles",       "sections",  "bands",
                                  "axes"};
// The sample each family is copied from.
const char* const kFamilySamples[] = {"reinforcement-layings", "detailing-elevation-marks", "detailing-positioning",
                                      "detailing-rectangles",  "road-profile",             "road-cross-sections",
                                      "road-cross-slope-band", "axes"};
bool isFamily(long kind) { return kind >= kLayings && kind <= kAxes; }

std::filesystem::path g_directory;
std::filesystem::path g_bin;

// ---- drawings ----

void append(AcDbBlockTableRecord* model, AcDbEntity* entity) {
  AcDbObjectId id;
  if (model->appendAcDbEntity(id, entity) != Acad::eOk) std::abort();
  entity->close();
}

void addStandardEntities(AcDbDatabase& db, AcDbBlockTableRecord* model, int count) {
  std::vector<AcDbObjectId> layers;
  AcDbLayerTable* table = nullptr;
  if (db.getLayerTable(table, AcDb::kForWrite) != Acad::eOk) std::abort();
  for (const char* name : {"Walls", "Axes", "Text", "Details"}) {
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(name);
    AcDbObjectId id;
    if (table->add(id, layer) != Acad::eOk) std::abort();
    layer->close();
    layers.push_back(id);
  }
  table->close();
  std::uint32_t seed = 12345;  // the same drawing every run
  const auto random = [&seed](double low, double high) {
    seed = seed * 1664525u + 1013904223u;
    return low + (high - low) * (seed >> 8) / double(1u << 24);
  };
  for (int i = 0; i < count; ++i) {
    const double x = random(0, 10000), y = random(0, 10000);
    AcDbEntity* entity = nullptr;
    switch (i % 5) {
      case 0: entity = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + random(-50, 50), y + random(-50, 50), 0)); break;
      case 1: {
        auto* polyline = new AcDbPolyline();
        const int vertices = 4 + i % 17;
        for (int v = 0; v < vertices; ++v)
          polyline->addVertexAt(v, AcGePoint2d(x + random(-40, 40), y + random(-40, 40)), v % 3 == 0 ? random(-1, 1) : 0.0);
        polyline->setClosed(i % 2 == 0);
        entity = polyline;
        break;
      }
      case 2: entity = new AcDbArc(AcGePoint3d(x, y, 0), random(1, 30), random(0, 3), random(3, 6)); break;
      case 3: entity = new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, random(1, 30)); break;
      default: entity = new AcDbText(AcGePoint3d(x, y, 0), ("Label " + std::to_string(i)).c_str(), AcDbObjectId::kNull, 2.5, random(0, 1)); break;
    }
    entity->setLayer(layers[static_cast<std::size_t>(i) % layers.size()]);
    append(model, entity);
  }
}

void addRegions(AcDbBlockTableRecord* model, int count) {
  const int columns = 100;
  for (int i = 0; i < count; ++i) {
    const double x = (i % columns) * 12.0, y = (i / columns) * 8.0;
    const AcGePoint2d low(x, y), high(x + 10, y + 6);
    TRV_CRegion* region = nullptr;
    if (i % 2 == 0)
      region = new TRV_CSecondaryScale(low, high, i % 4 == 0 ? 50.0 : 20.0, 0);
    else
      region = new TRV_CMultiplArea(low, high, 2 + i % 5, 0);
    append(model, region);
  }
}

std::unique_ptr<AcDbDatabase> makeDrawing(Kind kind, int count) {
  auto db = std::make_unique<AcDbDatabase>();
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  trv_setScaleFacToSetup(1.0, db.get());
  trv_setDwgScaleToSetup(100.0, db.get());
  AcDbBlockTableRecord* model = nullptr;
  if (acdbOpenObject(model, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) std::abort();
  if (kind == kStandard)
    addStandardEntities(*db, model, count);
  else
    addRegions(model, count);
  model->close();
  return db;
}

// The ezdxf drawing of the count, made once into bench-data beside the benchmark (python3
// with ezdxf, /usr/bin/python3 first) and kept there for later runs.
std::string foreignDrawing(int count) {
  const std::filesystem::path folder = g_bin / "bench-data";
  const std::filesystem::path path = folder / ("ezdxf-" + std::to_string(count) + ".dxf");
  if (std::filesystem::exists(path)) return path.string();
  std::filesystem::create_directories(folder);
  const std::string script = std::string(TRV_BENCH_SOURCE_DIR) + "/ezdxf_drawing.py";
  const std::string made = path.string() + ".part";
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    const std::string command =
        std::string(python) + " '" + script + "' " + std::to_string(count) + " '" + made + "' 2>/dev/null";
    if (std::system(command.c_str()) == 0) {
      std::filesystem::rename(made, path);
      return path.string();
    }
  }
  std::fprintf(stderr, "bench_drawings: python3 with ezdxf is needed for the foreign drawings\n");
  std::exit(1);
}

// The bar-mark sample with `count` copies of its plain mark 24 (label 2) and that mark's view 25,
// each copy under handles of its own and a label of its own. A plain mark: equal stirrups would
// merge into the first one as they register.
std::string barMarkDrawing(int count) {
  std::ifstream in(std::string(TRV_BENCH_EXAMPLES_DIR) + "/reinforcement-barmarks.dxf", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto record = [&](const std::string& type, const std::string& handle) {
    const std::size_t start = text.find("  0\n" + type + "\n  5\n" + handle + "\n");
    if (start == std::string::npos) {
      std::fprintf(stderr, "bench_drawings: the bar-mark sample has no %s %s\n", type.c_str(), handle.c_str());
      std::exit(1);
    }
    return text.substr(start, text.find("\n  0\n", start) + 1 - start);
  };
  const std::string mark = record("TRV_B_CADSRC_BARMARK", "24");
  const std::string view = record("TRV_B_CADSRC_BARMARK_VIEW", "25");
  const auto replaced = [](std::string copy, const std::string& from, const std::string& to) {
    const std::size_t at = copy.find(from);
    return at == std::string::npos ? copy : copy.replace(at, from.size(), to);
  };
  const auto hex = [](unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", value);
    return std::string(buffer);
  };
  std::string copies;
  for (int i = 0; i < count; ++i) {
    const unsigned base = 0x100000u + 2u * static_cast<unsigned>(i);
    const std::string own = hex(base), viewHandle = hex(base + 1);
    std::string copy = replaced(mark, "\n  5\n24\n", "\n  5\n" + own + "\n");
    copy = replaced(copy, "\n330\n25\n", "\n330\n" + viewHandle + "\n");
    copies += replaced(copy, "\n  1\n2\n", "\n  1\nM" + std::to_string(i) + "\n");
    copies += replaced(view, "\n  5\n25\n", "\n  5\n" + viewHandle + "\n");
  }
  const std::size_t end = text.find("  0\nTRV_B_CADSRC_BARMARK\n  5\n24\n");
  text.insert(end, copies);
  const std::string path = (g_directory / ("barmarks" + std::to_string(count) + "-source.dxf")).string();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The mesh sample with `count` mesh fields: copies of its fields, taken in turn, each under a
// handle of its own, so that every kind of field the sample shows weighs alike.
std::string meshDrawing(int count) {
  std::ifstream in(std::string(TRV_BENCH_EXAMPLES_DIR) + "/reinforcement-meshes.dxf", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string start = "  0\nTRV_B_REINFORCEMENT_MESH\n  5\n";
  std::vector<std::pair<std::string, std::string>> fields;  // (handle, record after it)
  for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
    const std::size_t handle = at + start.size(), body = text.find('\n', handle);
    fields.emplace_back(text.substr(handle, body - handle), text.substr(body, text.find("\n  0\n", body) + 1 - body));
  }
  if (fields.empty()) {
    std::fprintf(stderr, "bench_drawings: the mesh sample has no mesh field\n");
    std::exit(1);
  }
  std::string copies;
  for (int i = 0; i < count; ++i) {
    char handle[16];
    std::snprintf(handle, sizeof handle, "%X", 0x100000u + static_cast<unsigned>(i));
    copies += start + handle + fields[static_cast<std::size_t>(i) % fields.size()].second;
  }
  text.insert(text.find(start), copies);
  const std::string path = (g_directory / ("meshes" + std::to_string(count) + "-source.dxf")).string();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The smallest sample with a dictionary of `count` XRECORDs under the root's key BENCH_KEYS: each
// under a key of its own (shape 0), each key given twice naming its record again (1), or one key
// given for all of them (2), the way a damaged file repeats keys; or (3) 2 x `count` records under
// the keys A000000 ... and B000000 .... Each record is some 100 bytes.
std::string keysDrawing(int shape, int count) {
  std::ifstream in(std::string(TRV_BENCH_EXAMPLES_DIR) + "/macro-parameters.dxf", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t objects = text.find("\nOBJECTS\n");
  const std::size_t rootEntries = objects == std::string::npos ? objects : text.find("\n281\n1\n", objects);
  const std::size_t end = objects == std::string::npos ? objects : text.find("  0\nENDSEC\n", objects);
  if (rootEntries == std::string::npos || end == std::string::npos) {
    std::fprintf(stderr, "bench_drawings: the macro sample has no root dictionary\n");
    std::exit(1);
  }
  const auto hex = [](unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", value);
    return std::string(buffer);
  };
  const std::string dictionary = hex(0x100000u);
  std::string entries, records;
  for (int i = 0; i < (shape == 3 ? 2 * count : count); ++i) {
    char lettered[16];
    std::snprintf(lettered, sizeof lettered, "%c%06d", i < count ? 'A' : 'B', i % count);
    const std::string key = shape == 3 ? std::string(lettered) : shape == 2 ? std::string("K") : "K" + std::to_string(i);
    const std::string handle = hex(0x100001u + static_cast<unsigned>(i));
    const std::string entry = "  3\n" + key + "\n350\n" + handle + "\n";
    entries += shape == 1 ? entry + entry : entry;
    records += "  0\nXRECORD\n  5\n" + handle + "\n330\n" + dictionary + "\n100\nAcDbXrecord\n280\n1\n  1\nvalue " +
               std::to_string(i) + "\n";
  }
  text.insert(end, "  0\nDICTIONARY\n  5\n" + dictionary + "\n330\n8\n100\nAcDbDictionary\n280\n0\n281\n1\n" +
                       entries + records);
  text.insert(rootEntries + 7, "  3\nBENCH_KEYS\n350\n" + dictionary + "\n");
  const std::string path =
      (g_directory / ("keys" + std::to_string(count) + "-" + std::to_string(shape) + ".dxf")).string();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A sample family's drawing: the sample's custom objects copied until there are `count`, each
// copy under handles of its own, by the script beside the benchmark.
std::string familyDrawing(Kind kind, int count) {
  const std::string sample = std::string(TRV_BENCH_EXAMPLES_DIR) + "/" + kFamilySamples[kind - kLayings] + ".dxf";
  const std::string path = (g_directory / (std::string(kKindNames[kind]) + std::to_string(count) + "-source.dxf")).string();
  const std::string script = std::string(TRV_BENCH_SOURCE_DIR) + "/copy_objects.py";
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    const std::string command = std::string(python) + " '" + script + "' '" + sample + "' " + std::to_string(count) +
                                " '" + path + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) return path;
  }
  std::fprintf(stderr, "bench_drawings: python3 is needed to copy %s\n", sample.c_str());
  std::exit(1);
}

// A drawing with its DXF and native files, built and written once and kept: repetitions run
// interleaved (--benchmark_enable_random_interleaving) come back to it. A drawing made by
// another program, or from a copied sample, is read from its file as it is.
struct Drawing {
  std::unique_ptr<AcDbDatabase> db;
  std::string dxf, native;
};

std::unique_ptr<AcDbDatabase> readWhole(const std::string& path) {
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = readDxfFile(path, report);
  if (!db || !report.ok()) {
    std::fprintf(stderr, "bench_drawings: %s does not read whole:\n%s", path.c_str(), report.text().c_str());
    std::exit(1);
  }
  return db;
}

// Freed before main returns: the objects of the modules' classes go while the modules' own
// per-document state (made at first use, so torn down before a static of this file) is alive.
std::map<std::pair<int, int>, Drawing>& drawings() {
  static std::map<std::pair<int, int>, Drawing> kept;
  return kept;
}

Drawing& drawing(Kind kind, int count) {
  Drawing& current = drawings()[{kind, count}];
  if (!current.db) {
    const std::string stem = (g_directory / (std::string(kKindNames[kind]) + std::to_string(count))).string();
    current.dxf = stem + ".dxf";
    current.native = stem + ".cdw";
    const bool fromFile = kind == kForeign || kind == kBarMarks || kind == kMeshes || isFamily(kind);
    if (fromFile) {
      current.dxf = kind == kForeign    ? foreignDrawing(count)
                    : kind == kBarMarks ? barMarkDrawing(count)
                    : kind == kMeshes   ? meshDrawing(count)
                                        : familyDrawing(kind, count);
      current.db = readWhole(current.dxf);
      acdbHostApplicationServices()->setWorkingDatabase(current.db.get());
    } else {
      current.db = makeDrawing(kind, count);
    }
    std::string error;
    const bool dxfMade = fromFile || writeDxfFile(*current.db, current.dxf, error);
    if (!dxfMade || !writeNativeFile(*current.db, current.native, error)) {
      std::fprintf(stderr, "bench_drawings: %s\n", error.c_str());
      std::abort();
    }
  }
  return current;
}

Drawing& drawing(benchmark::State& state) {
  Drawing& current = drawing(static_cast<Kind>(state.range(0)), static_cast<int>(state.range(1)));
  acdbHostApplicationServices()->setWorkingDatabase(current.db.get());
  return current;
}

// ---- memory ----

long statusKilobytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, std::strlen(key), key) == 0) return std::atol(line.c_str() + std::strlen(key));
  return 0;
}

// Peak and resident growth of one read: the high-water mark is reset before it.
struct MemoryProbe {
  long base = 0;
  MemoryProbe() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    base = statusKilobytes("VmRSS:");
  }
  long peak() const { return (statusKilobytes("VmHWM:") - base) * 1024; }
  long resident() const { return (statusKilobytes("VmRSS:") - base) * 1024; }
};

void counters(benchmark::State& state, long peak = -1, long resident = -1) {
  const double entities = static_cast<double>(state.range(1));
  state.counters["per_entity"] =
      benchmark::Counter(entities, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (peak >= 0) state.counters["peak_B"] = static_cast<double>(peak) / entities;
  if (resident >= 0) state.counters["resident_B"] = static_cast<double>(resident) / entities;
}

// ---- the timings ----

// The first run of a timing pays for memory the process has not touched before (in a virtual
// machine a page fault can cost tens of microseconds), which a small drawing spreads over its
// many iterations and a large one, run once, does not. So that every size is measured alike,
// each timing begins after one untimed run, whose time per entity the counter "first" shows.
template <typename Run>
void firstRun(benchmark::State& state, Run run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  state.counters["first"] = took.count() / static_cast<double>(state.range(1));
}

using ReadFile = std::unique_ptr<AcDbDatabase> (*)(const std::string&, HostReadReport&);
using WriteFile = bool (*)(AcDbDatabase&, const std::string&, std::string&);

// Reads the file; one more read outside the timing gives the memory figures.
void timeRead(benchmark::State& state, const std::string& path, ReadFile read) {
  firstRun(state, [&] {
    HostReadReport report;
    read(path, report);
  });
  for (auto _ : state) {
    HostReadReport report;
    if (!read(path, report)) state.SkipWithError("the file did not read");
  }
  long peak = 0, resident = 0;
  {
    MemoryProbe probe;
    HostReadReport report;
    auto db = read(path, report);
    peak = probe.peak();
    resident = probe.resident();
  }
  counters(state, peak, resident);
}

void timeWrite(benchmark::State& state, const char* name, WriteFile write) {
  Drawing& current = drawing(state);
  const std::string path = (g_directory / name).string();
  std::string error;
  firstRun(state, [&] { write(*current.db, path, error); });
  for (auto _ : state)
    if (!write(*current.db, path, error)) state.SkipWithError(error.c_str());
  counters(state);
}

void DxfRead(benchmark::State& state) { timeRead(state, drawing(state).dxf, readDxfFile); }
void DxfWrite(benchmark::State& state) { timeWrite(state, "written.dxf", writeDxfFile); }
void NativeRead(benchmark::State& state) { timeRead(state, drawing(state).native, readNativeFile); }
void NativeWrite(benchmark::State& state) { timeWrite(state, "written.cdw", writeNativeFile); }

// Model space streamed into a file, as the shell renders it: the stream is opened outside the
// timing. The peak is that of one more regeneration outside the timing: a memory probe gives
// the process's free memory back, which each timed run then took again from the system (a
// cost of its own, which made small drawings look slower per entity than large ones).
void RegenerateSvg(benchmark::State& state) {
  Drawing& current = drawing(state);
  const std::string path = (g_directory / "regenerated.svg").string();
  std::string error;
  firstRun(state, [&] {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    renderLayoutSvg(*current.db, "Model", out, error);
  });
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    state.ResumeTiming();
    if (!renderLayoutSvg(*current.db, "Model", out, error)) state.SkipWithError(error.c_str());
    out.flush();
  }
  long peak = 0;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    MemoryProbe probe;
    renderLayoutSvg(*current.db, "Model", out, error);
    out.flush();
    peak = probe.peak();
  }
  counters(state, peak);
}

// Reading a dictionary whose keys are given once, twice, or one for all (keysDrawing): the
// repeated keys are damage the reader names and repairs, at a cost that grows with the entries
// as reading them once does.
void DxfReadKeys(benchmark::State& state) {
  static std::map<std::pair<long, long>, std::string> made;
  std::string& path = made[{state.range(0), state.range(1)}];
  if (path.empty()) path = keysDrawing(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  timeRead(state, path, readDxfFile);
}

// A sheet of four viewports, each showing the whole of a block placed 100,000 times by one grid
// insert (a line, a circle and an arc), beside model space: the sheet draws model space four
// times, and should cost about four times its time and no more than its memory. sheet:0 is
// model space, sheet:1 the layout; the closing table sets one against the other.
AcDbDatabase& sheetDrawing() {
  static std::unique_ptr<AcDbDatabase> db;
  if (db) return *db;
  db = std::make_unique<AcDbDatabase>();
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  AcDbBlockTable* blocks = nullptr;
  if (db->getBlockTable(blocks, AcDb::kForWrite) != Acad::eOk) std::abort();
  auto* block = new AcDbBlockTableRecord();
  block->setName("CELL");
  AcDbObjectId cell;
  if (blocks->add(cell, block) != Acad::eOk) std::abort();
  blocks->close();
  for (AcDbEntity* part : std::initializer_list<AcDbEntity*>{
           new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(8, 6, 0)),
           new AcDbCircle(AcGePoint3d(4, 3, 0), AcGeVector3d::kZAxis, 2.5), new AcDbArc(AcGePoint3d(4, 3, 0), 3.5, 0.25, 2.5)}) {
    if (block->appendAcDbEntity(part) != Acad::eOk) std::abort();
    part->close();
  }
  block->close();
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) std::abort();
  append(space, new AcDbMInsertBlock(AcGePoint3d(0, 0, 0), cell, 1000, 100, 10.0, 10.0));
  space->close();
  if (acdbOpenObject(space, db->paperSpaceId(), AcDb::kForWrite) != Acad::eOk) std::abort();
  const auto viewport = [&](int number, double x, double y, double width, double height) {
    auto* view = new AcDbViewport();
    view->setCenterPoint(AcGePoint3d(x, y, 0));
    view->setWidth(width);
    view->setHeight(height);
    view->hostSetNumber(number);
    view->setViewCenter(AcGePoint2d(5000, 500));
    view->setViewHeight(7000);  // the grid's 10,000 units across fill the width
    append(space, view);
  };
  viewport(1, 148.5, 105, 297, 210);
  for (int k = 0; k < 4; ++k) viewport(k + 2, 75 + 150 * (k % 2), 55 + 100 * (k / 2), 140, 90);
  space->close();
  return *db;
}

void SheetSvg(benchmark::State& state) {
  AcDbDatabase& db = sheetDrawing();
  const char* layout = state.range(0) == 1 ? "Layout1" : "Model";
  const std::string path = (g_directory / "sheet.svg").string();
  std::string error;
  const auto render = [&] {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!renderLayoutSvg(db, layout, out, error)) state.SkipWithError(error.c_str());
  };
  firstRun(state, render);
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    state.ResumeTiming();
    if (!renderLayoutSvg(db, layout, out, error)) state.SkipWithError(error.c_str());
    out.flush();
  }
  long peak = 0;
  {
    MemoryProbe probe;
    render();
    peak = probe.peak();
  }
  counters(state, peak);
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
}

// The .cdw of keysDrawing's shape 3: `count` keys A000000 ... and as many B000000 ..., or (with
// repeats) the B keys respelled a000000 ..., each the key of an A record given again in another
// case. The respelled records' checksums are set again, so that only the keys are damaged.
std::string caseKeysNative(bool repeats, int count) {
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = readDxfFile(keysDrawing(3, count), report);
  const std::string path =
      (g_directory / ("case-keys" + std::to_string(count) + (repeats ? "-repeated" : "") + ".cdw")).string();
  std::string error;
  if (!db || !writeNativeFile(*db, path, error)) {
    std::fprintf(stderr, "bench_drawings: the keys drawing does not convert: %s\n", error.c_str());
    std::exit(1);
  }
  if (!repeats) return path;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A key is a string of seven bytes, its length before it.
  for (std::size_t at = bytes.find("\x07" "B0"); at != std::string::npos; at = bytes.find("\x07" "B0", at + 1))
    if (at + 8 <= bytes.size() &&
        std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at) + 2, bytes.begin() + static_cast<std::ptrdiff_t>(at) + 8,
                    [](char c) { return c >= '0' && c <= '9'; }))
      bytes[at + 1] = 'a';
  // Each section after the magic text and the version: tag, length, CRC-32 of the payload, payload.
  const auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
  };
  for (std::size_t at = 20; at + 12 <= bytes.size(); at += 12 + u32(at + 4)) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = at + 12; i < at + 12 + u32(at + 4) && i < bytes.size(); ++i) {
      crc ^= static_cast<std::uint8_t>(bytes[i]);
      for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    crc ^= 0xFFFFFFFFu;
    for (std::size_t i = 0; i < 4; ++i) bytes[at + 8 + i] = static_cast<char>(crc >> (8 * i));
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

// Reading a .cdw whose dictionary gives `keys` keys once each, or each twice in another letter
// case (caseKeysNative): the repeats cost what they give, as in DxfReadKeys.
void NativeReadKeys(benchmark::State& state) {
  static std::map<std::pair<long, long>, std::string> made;
  std::string& path = made[{state.range(0), state.range(1)}];
  if (path.empty()) path = caseKeysNative(state.range(0) != 0, static_cast<int>(state.range(1)));
  timeRead(state, path, readNativeFile);
}

#ifdef TRV_BENCH_DXFLIB
// The reference: dxflib parsing the file into its callbacks, counting what it finds.
class Counting : public DL_CreationAdapter {
 public:
  void addLine(const DL_LineData&) override { ++entities; }
  void addArc(const DL_ArcData&) override { ++entities; }
  void addCircle(const DL_CircleData&) override { ++entities; }
  void addPolyline(const DL_PolylineData&) override { ++entities; }
  void addVertex(const DL_VertexData&) override { ++vertices; }
  void addText(const DL_TextData&) override { ++entities; }
  long entities = 0, vertices = 0;
};

void DxflibParse(benchmark::State& state) {
  const std::string path = drawing(state).dxf;
  firstRun(state, [&] {
    Counting counting;
    DL_Dxf dxf;
    dxf.in(path, &counting);
  });
  for (auto _ : state) {
    Counting counting;
    DL_Dxf dxf;
    if (!dxf.in(path, &counting)) state.SkipWithError("dxflib did not read the file");
    benchmark::DoNotOptimize(counting.entities);
  }
  long peak = 0;
  {
    MemoryProbe probe;
    Counting counting;
    DL_Dxf dxf;
    dxf.in(path, &counting);
    peak = probe.peak();
  }
  counters(state, peak);
}
#endif

const std::string kTimingOrder[] = {"DxflibParse", "DxfRead",       "DxfWrite",   "NativeRead",
                                    "NativeWrite", "RegenerateSvg", "DxfReadKeys", "NativeReadKeys",
                                    "SheetSvg"};

struct Registered {
  std::string name;
  Kind kind;
  int count;
};
std::vector<Registered> g_registered;

// Registered so that the timings of a drawing follow each other.
void registerAll() {
  std::vector<long> counts{10000, 100000};
  if (const char* big = std::getenv("BENCH_DRAWINGS_1M"); big != nullptr && *big == '1') counts.push_back(1000000);
  const std::pair<const char*, void (*)(benchmark::State&)> timings[] = {
#ifdef TRV_BENCH_DXFLIB
      {"DxflibParse", DxflibParse},
#endif
      {"DxfRead", DxfRead},       {"DxfWrite", DxfWrite},          {"NativeRead", NativeRead},
      {"NativeWrite", NativeWrite}, {"RegenerateSvg", RegenerateSvg},
  };
  for (long kind = kStandard; kind <= kAxes; ++kind)
    for (long count : counts)
      for (const auto& [name, function] : timings) {
        // dxflib knows no regions, bar marks, meshes nor samples' objects; 1M of them take
        // longer than is worth.
        const bool custom = kind != kStandard && kind != kForeign;
        if (custom && std::string(name) == "DxflibParse") continue;
        if (custom && kind != kRegions && count >= 1000000) continue;
        // A 1M timing of half a second ran once: one sample of a machine whose speed wanders.
        const bool large = count >= 1000000;
        g_registered.push_back({std::string(name) + "/kind:" + std::to_string(kind) + "/entities:" +
                                    std::to_string(count) + (large ? "/min_time:2.000" : "") + "/real_time",
                                static_cast<Kind>(kind), static_cast<int>(count)});
        auto* timing = benchmark::RegisterBenchmark(name, function)
                           ->Args({kind, count})
                           ->ArgNames({"kind", "entities"})
                           ->Unit(benchmark::kMillisecond)
                           ->UseRealTime();
        if (large) timing->MinTime(2.0);
      }
  // The dictionaries of repeated keys: a step from 4k to 16k shows a cost growing faster than the entries.
  // The same key counts in a .cdw, without and with each key given again in another case.
  const struct {
    const char* name;
    void (*function)(benchmark::State&);
    long shapes;
    const char* counted;
  } keyTimings[] = {{"DxfReadKeys", DxfReadKeys, 3, "entries"}, {"NativeReadKeys", NativeReadKeys, 2, "keys"}};
  for (const auto& keys : keyTimings)
    for (long shape = 0; shape < keys.shapes; ++shape)
      for (long count : {4000L, 16000L})
        benchmark::RegisterBenchmark(keys.name, keys.function)
            ->Args({shape, count})
            ->ArgNames({"shape", keys.counted})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
  for (long sheet : {0L, 1L})
    benchmark::RegisterBenchmark("SheetSvg", SheetSvg)
        ->Args({sheet, 100000})
        ->ArgNames({"sheet", "places"})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// Prints as the console does and keeps each run's real time (the median when repeated) for
// the closing table of ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = run.run_name.function_name + "/" + run.run_name.args;
      Figure& figure = m_figures[name];
      const auto peak = run.counters.find("peak_MB");
      if (median || !figure.fromMedian)
        figure = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(), median,
                  peak == run.counters.end() ? 0.0 : peak->second.value};
      m_order.push_back(name);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::vector<std::string> names;
    for (const std::string& name : m_order)
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    // In the order registered, also when the repetitions ran interleaved: by kind, size, timing.
    const auto key = [](const std::string& name) {
      const auto number = [&](const char* label) {
        const std::size_t at = name.find(label);
        return at == std::string::npos ? 0L : std::atol(name.c_str() + at + std::strlen(label));
      };
      const std::string timing = name.substr(0, name.find('/'));
      const auto place = std::find(std::begin(kTimingOrder), std::end(kTimingOrder), timing) - std::begin(kTimingOrder);
      return std::make_tuple(number("kind:"), number("entities:"), place);
    };
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
    // On a shared machine the CPU times are the steadier figures: the ratios are theirs.
    // CPU time per entity shows how each timing grows with the drawing.
    std::printf("\n%-40s %10s %10s %10s %14s %10s\n", "timing", "real ms", "CPU ms", "CPU us/e", "x DxflibParse",
                "x DxfRead");
    for (const std::string& name : names) {
      const std::string args = name.substr(name.find('/'));
      const Figure& figure = m_figures[name];
      const std::size_t count = name.find("entities:");
      const double entities = count == std::string::npos ? 0 : std::atof(name.c_str() + count + 9);
      std::printf("%-40s %10.1f %10.1f %10.3f %14s %10s\n", name.c_str(), figure.time, figure.cpu,
                  entities > 0 ? figure.cpu * 1000 / entities : 0.0, ratio(figure.cpu, "DxflibParse" + args).c_str(),
                  ratio(figure.cpu, "DxfRead" + args).c_str());
    }
    // A mesh field against a bar mark with its view: what one object of each sample costs.
    std::printf("\n%-40s %14s\n", "per object", "x barmarks");
    for (const std::string& name : names) {
      const std::size_t kind = name.find("kind:" + std::to_string(kMeshes));
      if (kind == std::string::npos) continue;
      std::string bars = name;
      bars.replace(kind, 6, "kind:" + std::to_string(kBarMarks));
      std::printf("%-40s %14s\n", name.c_str(), ratio(m_figures[name].cpu, bars).c_str());
    }
    // Repeated keys against the same number of entries each under a key of its own.
    std::printf("\n%-40s %14s\n", "dictionary keys", "x shape:0");
    for (const std::string& name : names) {
      const bool keys = name.rfind("DxfReadKeys/shape:", 0) == 0 || name.rfind("NativeReadKeys/shape:", 0) == 0;
      const std::size_t shape = keys ? name.find("shape:") : std::string::npos;
      if (shape == std::string::npos) continue;
      std::string once = name;
      once.replace(shape, 7, "shape:0");
      std::printf("%-40s %14s\n", name.c_str(), ratio(m_figures[name].cpu, once).c_str());
    }
    // The sheet of four viewports against model space: time and peak memory.
    const auto model = m_figures.find("SheetSvg/sheet:0/places:100000");
    const auto sheet = m_figures.find("SheetSvg/sheet:1/places:100000");
    if (model != m_figures.end() && sheet != m_figures.end() && model->second.time > 0 && model->second.peakMB > 0) {
      std::printf("\n%-40s %10s %10s %12s %12s\n", "sheet of 4 viewports", "real ms", "peak MB", "time x model",
                  "peak x model");
      std::printf("%-40s %10.1f %10.1f\n", "model space", model->second.time, model->second.peakMB);
      std::printf("%-40s %10.1f %10.1f %12.2f %12.2f\n", "the sheet", sheet->second.time, sheet->second.peakMB,
                  sheet->second.time / model->second.time, sheet->second.peakMB / model->second.peakMB);
    }
  }

 private:
  std::string ratio(double time, const std::string& reference) {
    const auto found = m_figures.find(reference);
    if (found == m_figures.end() || found->second.cpu <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", time / found->second.cpu);
    return text;
  }

  struct Figure {
    double time = 0, cpu = 0;
    bool fromMedian = false;
    double peakMB = 0;
  };
  std::map<std::string, Figure> m_figures;
  std::vector<std::string> m_order;
};

}  // namespace

int main(int argc, char** argv) {
  // Freed memory stays in the process until a memory probe gives it back, so that a timed run
  // measures the code rather than how fast the system hands out pages the run before gave back
  // (that cost shows in the counter "first").
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  char registry[] = "/tmp/bench_drawings_registry_XXXXXX";
  const int fd = mkstemp(registry);
  if (fd < 0) return 1;
  close(fd);
  char directory[] = "/tmp/bench_drawings_XXXXXX";
  if (mkdtemp(directory) == nullptr) return 1;
  g_directory = directory;
  setenv("CADHOST_REGISTRY", registry, 1);
  const std::filesystem::path bin = std::filesystem::canonical("/proc/self/exe").parent_path();
  g_bin = bin;
  // Every module of the list, the bar marks' among them; the base library first.
  for (const char* module : kTrvModules) {
    if (!acrxDynamicLinker->loadModule((bin / (std::string(module) + ".dbx")).c_str(), false)) {
      std::fprintf(stderr, "bench_drawings: cannot load %s\n", module);
      return 1;
    }
  }
  registerAll();
  benchmark::Initialize(&argc, argv);
  // The drawings the filter selects are built before any timing, one after another, as a
  // drawing read from its file lies in memory. Built among the memory freed by the timings of
  // smaller drawings, a 1M drawing's objects lay scattered over the heap, and writing it took
  // a third longer per entity than writing it built alone.
  std::string filter = benchmark::GetBenchmarkFilter();
  const bool negative = !filter.empty() && filter[0] == '-';
  if (negative) filter.erase(0, 1);
  if (filter.empty() || filter == "all") filter = ".";
  const std::regex selects(filter, std::regex::extended);
  for (const Registered& timing : g_registered)
    if (std::regex_search(timing.name, selects) != negative) drawing(timing.kind, timing.count);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  drawings().clear();
  std::filesystem::remove_all(g_directory);
  std::remove(registry);
  std::remove((std::string(registry) + ".lock").c_str());
  return 0;
}
