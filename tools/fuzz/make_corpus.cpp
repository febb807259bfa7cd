// Writes the seed inputs of the fuzz corpora: a small drawing in both formats, with a proxy
// of each origin, and damaged copies of it (truncated, flipped bytes, a newer version).
//   make_corpus CORPUS_FOLDER   (writes CORPUS_FOLDER/dxf/seed-* and CORPUS_FOLDER/native/seed-v<version>-*)
#include <cstdio>
#include <filesystem>
#include <string>

#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbLine.h"
#include "AcDbProxyObject.h"
#include "AcDbSymbolTable.h"
#include "DxfFile.h"
#include "NativeFile.h"
#include "OutputFile.h"

namespace fs = std::filesystem;

namespace {

void append(AcDbDatabase& db, AcDbObjectId space, AcDbEntity* entity) {
  AcDbBlockTableRecord* block = nullptr;
  acdbOpenObject(block, space, AcDb::kForWrite);
  block->appendAcDbEntity(entity);
  entity->close();
  block->close();
}

HostDxfItem text(short code, const char* value) {
  HostDxfItem item;
  item.code = code;
  item.value = HostDxfItem::Value::kText;
  item.bytes = value;
  return item;
}

void build(AcDbDatabase& db) {
  AcDbLayerTable* layers = nullptr;
  db.getLayerTable(layers, AcDb::kForWrite);
  auto* walls = new AcDbLayerTableRecord();
  walls->setName("WALLS");
  AcDbObjectId wallsId;
  layers->add(wallsId, walls);
  walls->close();
  layers->close();
  auto* line = new AcDbLine(AcGePoint3d(1, 2, 0), AcGePoint3d(4, 6, 0));
  line->setLayer(wallsId);
  append(db, db.modelSpaceId(), line);
  append(db, db.modelSpaceId(), new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 5));
  append(db, db.paperSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));

  HostProxyRecord fromDxf;
  fromDxf.className = "SEED_CShape";
  fromDxf.dxfName = "SEED_SHAPE";
  fromDxf.appName = "SEED_APP";
  fromDxf.isEntity = true;
  fromDxf.proxyFlags = 0x49;
  fromDxf.dxfItems = {text(100, "AcDbEntity"), text(8, "0"), text(100, "SEED_CShape"), text(1, "kept")};
  append(db, db.modelSpaceId(), AcDbProxyEntity::make(fromDxf));
}

// A seed that cannot be written is said; the others are written all the same.
bool saved = true;

void save(const fs::path& path, const std::string& bytes) {
  std::string error;
  if (writeOutputFile(path.string(), bytes, error)) return;
  std::fprintf(stderr, "%s\n", error.c_str());
  saved = false;
}

std::string flipped(std::string bytes, std::size_t at) {
  if (at < bytes.size()) bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  fs::create_directories(root / "native");
  fs::create_directories(root / "dxf");
  AcDbDatabase db;
  build(db);
  std::string native, dxf, error;
  if (!writeNativeBuffer(db, native, error) || !writeDxfText(db, dxf, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  // Native seeds carry the format version in their names: those of older versions stay in the
  // corpus, so that the replay goes on covering the reader of each version.
  const fs::path n = root / "native";
  const std::string seed = "seed-v" + std::to_string(hostNativeFormatVersion) + "-";
  save(n / (seed + "valid.cdw"), native);
  save(n / "seed-empty.cdw", "");
  save(n / (seed + "magic-only.cdw"), native.substr(0, 16));
  save(n / (seed + "truncated-half.cdw"), native.substr(0, native.size() / 2));
  save(n / (seed + "truncated-end.cdw"), native.substr(0, native.size() - 12));
  save(n / (seed + "flipped-header.cdw"), flipped(native, 40));
  save(n / (seed + "flipped-middle.cdw"), flipped(native, native.size() / 2));
  save(n / (seed + "flipped-late.cdw"), flipped(native, native.size() - 100));
  std::string newer = native;
  newer[16] = static_cast<char>(hostNativeFormatVersion + 1);
  save(n / (seed + "newer-version.cdw"), newer);
  save(n / (seed + "foreign-dxf.cdw"), dxf.substr(0, 200));

  const fs::path d = root / "dxf";
  save(d / "seed-valid.dxf", dxf);
  save(d / "seed-empty.dxf", "");
  save(d / "seed-truncated-half.dxf", dxf.substr(0, dxf.size() / 2));
  save(d / "seed-flipped-middle.dxf", flipped(dxf, dxf.size() / 2));
  save(d / "seed-foreign-native.dxf", native.substr(0, 300));
  std::string badCode = dxf;
  if (auto at = badCode.find("\n 10\n"); at != std::string::npos) badCode.replace(at, 5, "\nXX\n");
  save(d / "seed-bad-group-code.dxf", badCode);
  save(d / "seed-byte-order-mark.dxf", "\xEF\xBB\xBF" + dxf);
  // Header variables as damaged records: one whose own 9 group is no code, one without a value.
  std::string header = dxf;
  if (auto at = header.find("  9\n$UCSXDIR\n"); at != std::string::npos) header.replace(at, 3, "x9 ");
  if (auto at = header.find("  9\n$TILEMODE\n"); at != std::string::npos)
    header.erase(at + 14, header.find("  9\n", at + 14) - (at + 14));
  save(d / "seed-damaged-header.dxf", header);
  return saved ? 0 : 1;
}
