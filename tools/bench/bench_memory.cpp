// Heap held per resident entity: builds N entities of each simple class (and a mix of them)
// straight into model space of a fresh database and reports the heap growth per entity, so
// that the overhead of objects, ids and handles can be followed apart from the file readers.
// With file arguments it reads each drawing (DXF or .cdw) and reports the heap per object.
// Run by hand on a release build; the figures are meaningless under the sanitizers.
//   bench_memory [-n N] [drawing...]
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AcDbArc.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "DxfFile.h"
#include "HostObjectHeap.h"
#include "HostReadReport.h"
#include "NativeFile.h"

namespace {

// The global heap and the host's heap of drawing objects.
std::size_t heapInUse() {
  malloc_trim(0);
  return mallinfo2().uordblks + HostObjectHeap::objectBytesInUse();
}

const char* const kLayers[] = {"WALLS", "AXES", "TEXT", "DIMS"};

AcDbEntity* makeEntity(int kind, int i) {
  const double x = (i % 1000) * 10.0, y = (i / 1000) * 10.0;
  switch (kind) {
    case 0:
      return new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 5, y + 3, 0));
    case 1:
      return new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, 2.5);
    case 2:
      return new AcDbArc(AcGePoint3d(x, y, 0), 3.0, 0.25, 2.5);
    case 3: {
      char text[32];
      std::snprintf(text, sizeof text, "T%d", i);
      return new AcDbText(AcGePoint3d(x, y, 0), text, AcDbObjectId::kNull, 2.5, 0.0);
    }
    default: {
      // 4 to 20 vertices, some with bulges, as in the mixed drawings of the file benchmark.
      const unsigned int count = 4 + static_cast<unsigned int>(i % 17);
      auto* polyline = new AcDbPolyline(count);
      for (unsigned int v = 0; v < count; ++v)
        polyline->addVertexAt(v, AcGePoint2d(x + v, y + (v % 2)), v % 3 == 0 ? 0.5 : 0.0);
      return polyline;
    }
  }
}

void ensureLayers(AcDbDatabase& db) {
  AcDbLayerTable* layers = nullptr;
  if (db.getLayerTable(layers, AcDb::kForWrite) != Acad::eOk) std::abort();
  for (const char* name : kLayers) {
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(name);
    AcDbObjectId id;
    if (layers->add(id, layer) != Acad::eOk) std::abort();
    layer->close();
  }
  layers->close();
}

// Heap per entity for N entities made by the kinds given (one kind, or all in turn).
double bytesPerEntity(int n, const std::vector<int>& kinds) {
  auto db = std::make_unique<AcDbDatabase>();
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  ensureLayers(*db);
  const std::size_t before = heapInUse();
  AcDbBlockTableRecord* model = nullptr;
  if (acdbOpenObject(model, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) std::abort();
  for (int i = 0; i < n; ++i) {
    AcDbEntity* entity = makeEntity(kinds[static_cast<std::size_t>(i) % kinds.size()], i);
    entity->setLayer(kLayers[i % 4]);
    AcDbObjectId id;
    if (model->appendAcDbEntity(id, entity) != Acad::eOk) std::abort();
    entity->close();
  }
  model->close();
  const std::size_t after = heapInUse();
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  return static_cast<double>(after - before) / n;
}

void readDrawing(const std::string& path) {
  const std::size_t before = heapInUse();
  HostReadReport report;
  const bool native = path.size() > 4 && path.compare(path.size() - 4, 4, ".cdw") == 0;
  std::unique_ptr<AcDbDatabase> db = native ? readNativeFile(path, report) : readDxfFile(path, report);
  if (!db) {
    std::fprintf(stderr, "bench_memory: cannot read %s\n", path.c_str());
    return;
  }
  const std::size_t after = heapInUse();
  const std::size_t objects = db->hostObjectIds().size();
  std::size_t keptBytes = 0;
  for (const auto& [handle, kept] : db->hostKeptRecords()) keptBytes += kept.groups.size() + kept.following.size();
  std::printf("%-40s %10zu objects %10.1f bytes/object (%zu records keep %zu bytes of file text)\n", path.c_str(),
              objects, static_cast<double>(after - before) / static_cast<double>(objects),
              db->hostKeptRecords().size(), keptBytes);
}

}  // namespace

int main(int argc, char** argv) {
  int n = 100000;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc)
      n = std::atoi(argv[++i]);
    else
      files.emplace_back(argv[i]);
  }
  if (n <= 0) n = 1;
  if (!files.empty()) {
    for (const std::string& file : files) readDrawing(file);
    return 0;
  }
  // One warm-up round so that class descriptions and other lazily made state are not counted.
  bytesPerEntity(100, {0, 1, 2, 3, 4});
  const char* const names[] = {"LINE", "CIRCLE", "ARC", "TEXT", "LWPOLYLINE (4-20)"};
  std::printf("sizeof: AcDbObject %zu, AcDbEntity %zu, AcDbLine %zu, AcDbCircle %zu, AcDbArc %zu, "
              "AcDbText %zu, AcDbPolyline %zu\n",
              sizeof(AcDbObject), sizeof(AcDbEntity), sizeof(AcDbLine), sizeof(AcDbCircle), sizeof(AcDbArc),
              sizeof(AcDbText), sizeof(AcDbPolyline));
  std::printf("heap per entity, %d entities in model space:\n", n);
  for (int kind = 0; kind < 5; ++kind) std::printf("  %-20s %8.1f bytes\n", names[kind], bytesPerEntity(n, {kind}));
  std::printf("  %-20s %8.1f bytes\n", "mixed", bytesPerEntity(n, {0, 1, 2, 3, 4}));
  return 0;
}
