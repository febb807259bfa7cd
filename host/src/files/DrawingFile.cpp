// The drawing-file front door: the format follows the extension.
#include "DrawingFile.h"

#include <strings.h>

#include <filesystem>

#include "AcDbDatabase.h"
#include "DxfFile.h"
#include "NativeFile.h"

namespace {

const char kSupported[] = "use .dxf (DXF) or .cdw (cadhost drawing)";

}  // namespace

// Goes by the last extension in any letter case and doesn't look into the file: "plan.DXF" is DXF,
// "plan.dxf.bak" is unknown. A file named just ".dxf" has no extension for std::filesystem and is
// unknown too.
DrawingFormat drawingFormatOf(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  if (strcasecmp(extension.c_str(), ".dxf") == 0) return DrawingFormat::kDxf;
  if (strcasecmp(extension.c_str(), hostNativeFileExtension) == 0) return DrawingFormat::kNative;
  return DrawingFormat::kUnknown;
}

const char* drawingFormatName(DrawingFormat format) {
  switch (format) {
    case DrawingFormat::kDxf: return "DXF";
    case DrawingFormat::kNative: return "cadhost drawing";
    case DrawingFormat::kUnknown: break;
  }
  return "unknown";
}

// Reached only for kUnknown, so ".dwg" gets an answer of its own instead of being called an
// unknown format.
static std::string unsupported(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  if (strcasecmp(extension.c_str(), ".dwg") == 0) return std::string("DWG files are not supported; ") + kSupported;
  return std::string("unknown drawing format; ") + kSupported;
}

// The caller owns the database returned. For a missing file or an unknown format the result is
// null and the reason is in the report.
std::unique_ptr<AcDbDatabase> openDrawing(const std::string& path, HostReadReport& report) {
  // What the modules do to objects while they are read belongs to this report.
  const HostReadNoticeScope notices(report);
  // With an error code the check returns false where it would otherwise throw. A directory fails
  // it too.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    report.add("", "", 0, "no such file");
    return nullptr;
  }
  switch (drawingFormatOf(path)) {
    case DrawingFormat::kDxf: return readDxfFile(path, report);
    case DrawingFormat::kNative: return readNativeFile(path, report);
    case DrawingFormat::kUnknown: break;
  }
  report.add("", "", 0, unsupported(path));
  return nullptr;
}

bool saveDrawing(AcDbDatabase& db, const std::string& path, std::string& error) {
  switch (drawingFormatOf(path)) {
    case DrawingFormat::kDxf: return writeDxfFile(db, path, error);
    case DrawingFormat::kNative: return writeNativeFile(db, path, error);
    case DrawingFormat::kUnknown: break;
  }
  // An unknown extension ends here before a writer is called, so nothing on disk is touched.
  error = path + ": " + unsupported(path);
  return false;
}
