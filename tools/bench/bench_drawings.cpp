// How the drawing files and regeneration grow with the number of regions: drawings of
// secondary-scale regions and multiplier areas (half each, in a grid) written and read as
// DXF and in the native format, and regenerated to SVG. The "per_entity" counter is the
// time per region; it should stay flat as the drawings grow.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTableRecord.h"
#include "AcRxDynamicLinker.h"
#include "DxfFile.h"
#include "HostReadReport.h"
#include "NativeFile.h"
#include "SvgRenderer.h"
#include "TRV_CMultiplArea.h"
#include "TRV_CSecondaryScale.h"
#include "trv_setupaccess.h"

namespace {

std::unique_ptr<AcDbDatabase> makeDrawing(int regions) {
  auto db = std::make_unique<AcDbDatabase>();
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  trv_setScaleFacToSetup(1.0, db.get());
  trv_setDwgScaleToSetup(100.0, db.get());
  AcDbBlockTableRecord* model = nullptr;
  if (acdbOpenObject(model, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) std::abort();
  const int columns = 100;
  for (int i = 0; i < regions; ++i) {
    const double x = (i % columns) * 12.0, y = (i / columns) * 8.0;
    const AcGePoint2d low(x, y), high(x + 10, y + 6);
    TRV_CRegion* region = nullptr;
    if (i % 2 == 0)
      region = new TRV_CSecondaryScale(low, high, i % 4 == 0 ? 50.0 : 20.0, 0);
    else
      region = new TRV_CMultiplArea(low, high, 2 + i % 5, 0);
    AcDbObjectId id;
    if (model->appendAcDbEntity(id, region) != Acad::eOk) std::abort();
    region->close();
  }
  model->close();
  return db;
}

// One drawing per size, built once.
AcDbDatabase& drawing(int regions) {
  static std::map<int, std::unique_ptr<AcDbDatabase>> drawings;
  auto& db = drawings[regions];
  if (!db) db = makeDrawing(regions);
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  return *db;
}

void perEntity(benchmark::State& state) {
  state.counters["per_entity"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void DxfWrite(benchmark::State& state) {
  AcDbDatabase& db = drawing(static_cast<int>(state.range(0)));
  std::string text, error;
  for (auto _ : state) {
    if (!writeDxfText(db, text, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(text.data());
  }
  perEntity(state);
}

void DxfRead(benchmark::State& state) {
  std::string text, error;
  writeDxfText(drawing(static_cast<int>(state.range(0))), text, error);
  for (auto _ : state) {
    HostReadReport report;
    auto db = readDxfText(text, report);
    if (!db) state.SkipWithError("the DXF text did not read");
  }
  perEntity(state);
}

void NativeWrite(benchmark::State& state) {
  AcDbDatabase& db = drawing(static_cast<int>(state.range(0)));
  std::string bytes, error;
  for (auto _ : state) {
    if (!writeNativeBuffer(db, bytes, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(bytes.data());
  }
  perEntity(state);
}

void NativeRead(benchmark::State& state) {
  std::string bytes, error;
  writeNativeBuffer(drawing(static_cast<int>(state.range(0))), bytes, error);
  for (auto _ : state) {
    HostReadReport report;
    auto db = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
    if (!db) state.SkipWithError("the native drawing did not read");
  }
  perEntity(state);
}

void RegenerateSvg(benchmark::State& state) {
  AcDbDatabase& db = drawing(static_cast<int>(state.range(0)));
  std::string svg, error;
  for (auto _ : state) {
    if (!renderModelSpaceSvg(db, svg, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(svg.data());
  }
  perEntity(state);
}

#define SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(DxfWrite) SIZES;
BENCHMARK(DxfRead) SIZES;
BENCHMARK(NativeWrite) SIZES;
BENCHMARK(NativeRead) SIZES;
BENCHMARK(RegenerateSvg) SIZES;

}  // namespace

int main(int argc, char** argv) {
  char registry[] = "/tmp/bench_drawings_registry_XXXXXX";
  const int fd = mkstemp(registry);
  if (fd < 0) return 1;
  close(fd);
  setenv("CADHOST_REGISTRY", registry, 1);
  const std::filesystem::path bin = std::filesystem::canonical("/proc/self/exe").parent_path();
  if (!acrxDynamicLinker->loadModule((bin / "VOZIDODA165.dbx").c_str(), false)) {
    std::fprintf(stderr, "bench_drawings: cannot load the base library\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(registry);
  return 0;
}
