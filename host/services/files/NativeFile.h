#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "HostApi.h"
#include "HostReadReport.h"

class AcDbDatabase;

// The host's own binary drawing format (file extension ".cdw", "cadhost drawing"). It is not
// DWG: a versioned container of a class table and object records, each record holding the
// object's DWG filer item stream.
//
// Layout, little-endian throughout:
//   magic     16 bytes "CADHOST-DRAWING\x1A" (the 0x1A stops text tools that type the file)
//   version   UInt32, the format version (hostNativeFormatVersion)
//   sections  one after another, each
//               tag       4 bytes: "HEAD", "CLAS", "OBJ " or "END "
//               length    UInt32, bytes of the payload
//               checksum  UInt32, CRC-32 (IEEE) of the payload
//               payload
//             in this order: HEAD, CLAS, one OBJ per object in handle order, CLAS again (a
//             copy of the first, from version 2 on), END (empty).
//
// HEAD: an item stream (HostDwgItemFiler::toBytes) of pairs, a String name then its value:
//   TILEMODE Boolean; UCSORG, PUCSORG, INSBASE Point3d; UCSXDIR, UCSYDIR, PUCSXDIR, PUCSYDIR
//   Vector3d; LUPREC, AUNITS Int16; CECOLOR, DIMCLRD UInt16 (colour index); LTSCALE Double;
//   CLAYER, CELTYPE, TEXTSTYLE, DIMSTYLE Handle; and the well-known objects as Handle:
//   BLOCK_TABLE, LAYER_TABLE, LINETYPE_TABLE, TEXTSTYLE_TABLE, DIMSTYLE_TABLE,
//   VIEWPORT_TABLE, REGAPP_TABLE, NAMED_OBJECTS, LAYOUTS, MODEL_SPACE, PAPER_SPACE,
//   BYLAYER_LINETYPE, BYBLOCK_LINETYPE, CONTINUOUS_LINETYPE, LAYER_ZERO. Files written since
//   the handles of records without objects are kept also hold HANDSEED Handle (the seed,
//   which may lie above every record's handle), TABLE_HEAD <table name> Handle, and
//   RECORD_HANDLES Bytes (NativeFileFormat.h); older files lack them and read as before. A
//   drawing read from a DXF file with sections kept whole (ACDSDATA, THUMBNAILIMAGE) holds them
//   in DXF_SECTIONS String (AcDbDatabase::hostKeptSections), checked on reading as the DXF
//   reader checks them (a section of another name, a second one of a name or a damaged one is
//   named and left out); files without it read as before, and readers of earlier builds skip it.
//   A reader skips names it does not know, each named in a notice (a newer writer's setting);
//   a missing name keeps the new database's default.
// CLAS: an item stream: UInt32 count, then per class String name, String DXF name, String
//   application name, Int32 proxy flags, Int32 DWG version, Int32 maintenance release,
//   Bool entity. Every class used by a record is listed, in order of first use; a proxy
//   lists the class it stands for. A reader takes the first copy that reads whole.
// OBJ: UInt64 handle, UInt32 class index, UInt64 owner handle (0 for none), UInt8 flags
//   (bit 0 erased: earlier builds wrote erased objects, which a reader leaves out), UInt32 length + the item stream of dwgOutFields with the file filer
//   (HostDwgItemFiler::toBytes), UInt32 length + proxy graphics (empty for host classes): a
//   proxy's, or those a custom entity that cannot draw itself came with from DXF
//   (AcDbDatabase::hostReadGraphics; builds before them pass over graphics of a live class).
// From version 3 on the records are compact: HEAD and CLAS hold the same items as a compact
//   item stream (NativeFileFormat.h: varint count, per item its type tag and value, integers
//   and handles as varints), and OBJ holds varint handle, varint class index, varint owner
//   handle, UInt8 flags, varint length + the compact item stream, varint length + proxy
//   graphics, then optionally what a DXF file held beyond the host's form (varint length +
//   groups, varint host form, varint length + following groups).
// From version 4 on doubles, points and vectors are compact too (NativeFileFormat.h), and OBJ
//   flags say what follows the items (bit 1 proxy graphics, bit 2 what a DXF file held beyond
//   the host's form): with neither, the items fill the rest of the record without a length;
//   otherwise they have their varint length, and the graphics and the DXF groups follow as
//   above where their bits are set.
// Lengths and checksums let a reader leave out a damaged record and go on with the next.
//
// Reading makes the tables and their records first, then every other object, each in handle
// order: readers of other records look names up in the tables, as in a DXF file, whose tables
// come first. It makes each object by its class (demand loading an unknown class first); a class
// that stays unknown, or a reader that answers eMakeMeProxy or fails, gives a proxy that
// keeps the record. A record that came from DXF (tagged DXF items, see AcDbProxyObject.h) is
// read with the class's dxfInFields when the class is known. A table or table record whose
// reader fails is left out instead, as the DXF reader leaves it out: tables list records of
// their kind only. A table or block record that is damaged or missing is made again under its
// handle, holding the records or entities that name it as their owner.

// Version 1 files have no copy of the class table; they are read as before. Version 3 writes
// the records compactly (see NativeFileFormat.h): varints for handles, class numbers, lengths
// and integers, item streams without their own headers. Version 4 stores most doubles in a
// few bytes (small integers, short decimals, angles of whole degrees), bit for bit, and
// leaves out the lengths an object record does not need.
constexpr std::uint32_t hostNativeFormatVersion = 4;
constexpr char hostNativeFileExtension[] = ".cdw";

// Writes the whole database but its erased objects, which are left out as DXF leaves them
// out. The file appears complete or not at all. False with a message naming the object when a record cannot be written.
HOST_API bool writeNativeFile(AcDbDatabase& db, const std::string& path, std::string& error);
HOST_API bool writeNativeBuffer(AcDbDatabase& db, std::string& bytes, std::string& error);
// In an earlier format version (2 to the current one), for the readers of older builds.
HOST_API bool writeNativeBufferOfVersion(AcDbDatabase& db, std::uint32_t version, std::string& bytes,
                                         std::string& error);

// Reads a drawing. Problems are reported per record (type = class name or section tag,
// handle in hex, line = record number counted from 1 over the sections) and every readable
// record is kept. Null, with the reason in the report, when the bytes are no native drawing,
// of a newer format version, or the file cannot be read.
HOST_API std::unique_ptr<AcDbDatabase> readNativeFile(const std::string& path, HostReadReport& report);
HOST_API std::unique_ptr<AcDbDatabase> readNativeBuffer(const std::uint8_t* data, std::size_t size,
                                                        HostReadReport& report);

// True when the bytes begin with the native magic text; the version follows in *version
// when the bytes hold it.
HOST_API bool hostIsNativeDrawing(const std::uint8_t* data, std::size_t size,
                                  std::uint32_t* version = nullptr);
