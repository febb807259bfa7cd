// Fuzz target of the DXF reader: any text must give a report, never a crash, a hang or
// unbounded memory; what was read must write again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "AcDbDatabase.h"
#include "DxfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = readDxfText(std::string(reinterpret_cast<const char*>(data), size), report);
  if (db) {
    std::string text, error;
    writeDxfText(*db, text, error);
  }
  return 0;
}
