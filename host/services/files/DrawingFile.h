#pragma once
#include <memory>
#include <string>

#include "HostApi.h"
#include "HostReadReport.h"

class AcDbDatabase;

// Drawing files by their extension, ignoring case:
//   ".dxf"  DXF text (DxfFile.h)
//   ".cdw"  the host's own binary format, "cadhost drawing" (NativeFile.h)
// DWG is not read or written.
enum class DrawingFormat { kUnknown, kDxf, kNative };

HOST_API DrawingFormat drawingFormatOf(const std::string& path);
// "DXF", "cadhost drawing", "unknown".
HOST_API const char* drawingFormatName(DrawingFormat format);

// Reads the drawing. Problems go to the report, each naming its record; null with the reason
// in the report when nothing could be read (missing file, unknown extension, foreign bytes,
// newer format version).
HOST_API std::unique_ptr<AcDbDatabase> openDrawing(const std::string& path, HostReadReport& report);
// Writes the drawing in the format of the path's extension; false with a message otherwise.
HOST_API bool saveDrawing(AcDbDatabase& db, const std::string& path, std::string& error);
