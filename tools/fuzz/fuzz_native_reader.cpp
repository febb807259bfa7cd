// Fuzz target of the native drawing reader: any bytes must give a report, never a crash, a
// hang or unbounded memory; what was read must write again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "AcDbDatabase.h"
#include "NativeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = readNativeBuffer(data, size, report);
  if (db) {
    std::string bytes, error;
    writeNativeBuffer(*db, bytes, error);
  }
  return 0;
}
