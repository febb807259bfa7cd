#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HostApi.h"
#include "HostReadReport.h"

class AcDbDatabase;
class AcDbEntity;

// DXF drawing files: R2000 (AC1015) text with HEADER, CLASSES, TABLES, BLOCKS, ENTITIES and
// OBJECTS, and the sections kept whole as a file held them (ACDSDATA, THUMBNAILIMAGE). Texts are the database's single-byte Windows-1252 bytes with "\U+XXXX" for the
// characters it lacks (HostText.h), written as they are ($DWGCODEPAGE ANSI_1252). Files are
// read in their own encoding: UTF-8 from R2007 (AC1021) on, the declared code page before.
// R12 and older files are refused.

// Writes every live object of the database. False with a message when the file cannot be
// written or an object's record fails; nothing is left half-written under the path then.
HOST_API bool writeDxfFile(AcDbDatabase& db, const std::string& path, std::string& error);
// The same text in memory.
HOST_API bool writeDxfText(AcDbDatabase& db, std::string& text, std::string& error);

// Reads a drawing. Damaged records are named in the report and left out; everything else is
// kept. Null only when nothing could be read at all (a missing file, no DXF text), with the
// reason in the report.
HOST_API std::unique_ptr<AcDbDatabase> readDxfFile(const std::string& path, HostReadReport& report);
HOST_API std::unique_ptr<AcDbDatabase> readDxfText(const std::string& text, HostReadReport& report);

// The proxy graphics that a custom entity's DXF record carries (groups 92 and 310 of its
// entity part), in the binary proxy-graphics form; empty writes none.
HOST_API std::vector<std::uint8_t> hostProxyGraphicsOf(const AcDbEntity* entity);
