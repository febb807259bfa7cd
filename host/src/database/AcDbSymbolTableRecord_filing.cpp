// The records of the symbol table records (the block table record's are in
// AcDbBlockTableRecord_filing.cpp).
//
// DWG: the base files the name (String); each record its data in member order.
// DXF: the base writes its subclass marker only; each record follows with its own marker,
// then 2 name and 70 flags, then its data, since DXF readers look for the name in the
// record's own part:
//   100 AcDbSymbolTableRecord
//   LAYER     100 AcDbLayerTableRecord, 2, 70 (1 frozen, 4 locked), 62 colour (negative
//             when off), 6 linetype name, 370 lineweight
//   LTYPE     100 AcDbLinetypeTableRecord, 2, 70 0, 3 description, 72 65, 73 dash count,
//             40 pattern length, per dash 49 length and 74 0 (DWG: Int32 count, Doubles)
//   STYLE     100 AcDbTextStyleTableRecord, 2 (empty in a shape file's, flag 1), 70 0, 40 fixed
//             height, 41 width factor, 50 obliquing angle (deg), 71 0, 42 last height, 3 font
//             file, 4 big font ""
//   DIMSTYLE  100 AcDbDimStyleTableRecord, 2, 70 0, 40 DIMSCALE, 45 DIMRND, 140 DIMTXT,
//             144 DIMLFAC, 176 DIMCLRD, 178 DIMCLRT, 271 DIMDEC, 274 DIMALTD, 278 DIMDSEP
//             (character code; 0 as some writers file it), 340 DIMTXSTY, 371 DIMLWD (its handle goes in 105, written
//             by the file layer)
//   VPORT     100 AcDbViewportTableRecord, 2, 70 0, 10 (0,0), 11 (1,1), 12 view centre,
//             13 (0,0), 14 and 15 (0.5,0.5), 16 view direction, 17 target, 40 height,
//             41 aspect ratio (width / height), 42 50, 43 0, 44 0, 50 0, 51 twist (deg),
//             71 0, 72 1000, 73 1, 74 3, 75 0, 76 0, 77 0, 78 0
//   APPID     100 AcDbRegAppTableRecord, 2, 70 0
//   VIEW      100 AcDbViewTableRecord, 2, 70 0
//   UCS       100 AcDbUCSTableRecord, 2, 70 0
// (the records by their name only: what else the file held is kept, AcDbDatabase::HostKeptRecord)
// Readers take the groups by code, pass over those they do not keep, and leave the record
// as it was when a value is damaged (eBadDxfSequence / eDwgObjectImproperlyRead).
#include <cmath>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGePoint2d.h"
#include "AcUt.h"
#include "HostDxfCommon.h"

namespace {

using namespace host::filing;

// Lets a plain group number stand where the filer takes an AcDb::DxfCode.
constexpr auto code(int value) { return static_cast<AcDb::DxfCode>(value); }

// Needed beside the range tests: infinity passes a test such as length >= 0.0, and values with no
// lower limit have no other test that would stop NaN.
bool isFiniteValue(double value) { return std::isfinite(value); }
// A text style that names a shape file (complex linetypes draw its shapes) has flag 1 and
// no name of its own.
constexpr Adesk::Int32 kShapeFileFlag = 1;
// Checks the range only, not that the weight is one of the standard ones. Weights are in
// hundredths of a millimetre, so 211 is 2.11 mm, and the negative values from kLnWtByLwDefault up
// are the by-default, by-block and by-layer settings.
bool validLineWeight(int weight) { return weight >= AcDb::kLnWtByLwDefault && weight <= 211; }

// The record's own marker, name and flags.
void writeRecordStart(AcDbDxfFiler* filer, const char* subclass, const std::string& name, int flags) {
  // The marker has to come first, because readRecordPart expects it before it takes any other
  // group.
  filer->writeString(AcDb::kDxfSubclass, subclass);
  filer->writeString(code(2), name.c_str());
  filer->writeInt16(code(70), static_cast<Adesk::Int16>(flags));
}

// Reads the record's own part: 2 and 70 here, every other group through take (false for a
// damaged value). A record without a name is damaged, unless its flags hold nameless.
template <typename Take>
Acad::ErrorStatus readRecordPart(AcDbDxfFiler* filer, const char* subclass, std::string& name,
                                 Adesk::Int32& flags, Take take, Adesk::Int32 nameless = 0) {
  // The marker is consumed before the loop, so a record of another class fails here and none of
  // its groups reach take.
  if (Acad::ErrorStatus es = expectSubclass(filer, subclass); es != Acad::eOk) return es;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  // The loop ends both at the end of the record's part and on a read failure; es tells the two
  // apart and is tested after the loop.
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      // When a group is repeated, the later value replaces the earlier one.
      case 2: ok = takeText(item, name); break;
      case 70: ok = takeInt(item, flags); break;
      default: ok = take(item); break;
    }
    // The first damaged value ends the reading, and its group code goes into the report.
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  // With nameless 0 an empty name is always damaged. With nameless 1 it passes when bit 1 is set
  // in the flags: flags 1 or 5 are accepted, flags 0 or 4 are not. The test waits until the loop
  // is over because 70 may come after 2.
  if (name.empty() && (flags & nameless) == 0) return badDxfRecord(filer, 2);
  return Acad::eOk;
}

// A string item of a DWG record; false (nothing changed) when the read fails.
bool readDwgString(AcDbDwgFiler* filer, std::string& value) {
  char* text = nullptr;
  if (filer->readString(&text) != Acad::eOk) return false;
  value = text != nullptr ? text : "";
  // The filer allocates the text, so it is released here with acad_free once it has been copied.
  // The copy must come first.
  acad_free(text);
  return true;
}

}  // namespace

// ---- AcDbSymbolTableRecord ----

Acad::ErrorStatus AcDbSymbolTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
  // The object's own data precedes the name. DWG items carry no codes, so this order is the
  // format, and dwgInFields has to follow it exactly.
  if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(m_name.c_str());
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTableRecord::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk) return es;
  std::string name;
  if (!readDwgString(filer, name)) return filer->filerStatus();
  // An empty name is damage for records that read through this base. Text styles may have none and
  // so do not use this function.
  if (name.empty()) return badDwgRecord(filer);
  m_name = name;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(AcDb::kDxfSubclass, "AcDbSymbolTableRecord");
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbObject::dxfInFields(filer); es != Acad::eOk) return es;
  // Only the marker is read here. The name is still unset afterwards, and the derived readers set
  // it from their own part with hostSetName.
  return expectSubclass(filer, "AcDbSymbolTableRecord");
}

// ---- AcDbLayerTableRecord ----

Acad::ErrorStatus AcDbLayerTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(filer); es != Acad::eOk) return es;
  // Items are told apart by position alone, so a field added or moved here must be added or moved
  // at the same place in dwgInFields.
  writeColor(filer, m_color);
  filer->writeBool(m_off);
  filer->writeBool(m_frozen);
  filer->writeBool(m_locked);
  filer->writeHardPointerId(m_linetypeId);
  filer->writeInt16(static_cast<Adesk::Int16>(m_lineWeight));
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbLayerTableRecord::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(filer); es != Acad::eOk) return es;
  // Values go into locals first, and the layer's own fields are assigned only after all of them
  // have been read and checked, so a failure cannot leave a mixture of old and new.
  AcCmColor color;
  bool off = false, frozen = false, locked = false;
  AcDbHardPointerId linetype;
  Adesk::Int16 lineWeight = 0;
  const bool colorRead = readColor(filer, color);
  filer->readBool(&off);
  filer->readBool(&frozen);
  filer->readBool(&locked);
  filer->readHardPointerId(&linetype);
  filer->readInt16(&lineWeight);
  // One test after the reads covers them all. It precedes the value checks, so a filer failure is
  // reported with its own status and not as a damaged record.
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (!colorRead || !validLineWeight(lineWeight)) return badDwgRecord(filer);
  m_color = color;
  m_off = off;
  m_frozen = frozen;
  m_locked = locked;
  m_linetypeId = linetype;
  m_lineWeight = static_cast<AcDb::LineWeight>(lineWeight);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfOutFields(filer); es != Acad::eOk) return es;
  // The two states are separate bits: a layer both frozen and locked writes 5.
  writeRecordStart(filer, "AcDbLayerTableRecord", hostName(), (m_frozen ? 1 : 0) | (m_locked ? 4 : 0));
  const auto color = static_cast<Adesk::Int16>(m_color.colorIndex());
  // DXF has no group of its own for the off state; the sign of the colour carries it. Colour 3 is
  // written as 3 when the layer is on and -3 when it is off.
  filer->writeInt16(code(62), m_off ? static_cast<Adesk::Int16>(-color) : color);
  // The true colour is written in addition to the index in 62, so a reader that knows only 62
  // still gets a colour.
  if (m_color.isByColor()) filer->writeInt32(code(420), static_cast<Adesk::Int32>(m_color.rgb()));
  const std::string linetype = recordName(m_linetypeId);
  // Group 6 is written even when the layer has no linetype to name, with Continuous standing in.
  filer->writeString(code(6), linetype.empty() ? "Continuous" : linetype.c_str());
  filer->writeInt16(code(370), static_cast<Adesk::Int16>(m_lineWeight));
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbLayerTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(filer); es != Acad::eOk) return es;
  std::string name, linetypeName;
  // These stand for groups the file leaves out. A trueColor of -1 means that no 420 was read,
  // which no 24-bit colour can be mistaken for.
  Adesk::Int32 flags = 0, color = 7, trueColor = -1, lineWeight = AcDb::kLnWtByLwDefault;
  Acad::ErrorStatus es = readRecordPart(filer, "AcDbLayerTableRecord", name, flags, [&](const resbuf& item) {
    switch (item.restype) {
      // The range is the same on both sides of zero because a negative number is an index with the
      // layer off.
      case 62: return takeInt(item, color) && color >= -257 && color <= 257;
      case 420: return takeInt(item, trueColor);
      case 6: return takeText(item, linetypeName);
      case 370: return takeInt(item, lineWeight) && validLineWeight(lineWeight);
      default: return true;
    }
  });
  if (es != Acad::eOk) return es;
  // A linetype the drawing lacks leaves "Continuous", as a new layer has.
  AcDbObjectId linetype;
  if (const AcDbDatabase* db = namesDatabase(this)) {
    // The name is resolved at once, so the linetypes have to be in the table before the layers are
    // read; otherwise a layer ends up with Continuous. If neither name is found, or there is no
    // database to search, the id stays null.
    linetype = findRecord(db->linetypeTableId(), linetypeName.empty() ? "Continuous" : linetypeName);
    if (linetype.isNull()) linetype = findRecord(db->linetypeTableId(), "Continuous");
  }
  // First change to the record: everything before this line worked on locals.
  hostSetName(name);
  m_frozen = (flags & 1) != 0;
  m_locked = (flags & 4) != 0;
  m_off = color < 0;
  // The sign has already gone into m_off, so -3 becomes off with index 3.
  m_color.setColorIndex(static_cast<Adesk::UInt16>(color < 0 ? -color : color));
  // Comes after setColorIndex so that the true colour wins when the file gives both. The mask
  // keeps the 24 colour bits: 0x01FF0000 becomes 0xFF0000.
  if (trueColor >= 0) m_color.setRGB(static_cast<Adesk::UInt32>(trueColor) & 0xFFFFFF);
  m_linetypeId = linetype;
  m_lineWeight = static_cast<AcDb::LineWeight>(lineWeight);
  return Acad::eOk;
}

// ---- AcDbLinetypeTableRecord ----

Acad::ErrorStatus AcDbLinetypeTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(m_comments.c_str());
  filer->writeDouble(m_patternLength);
  // The count goes before the dashes, since the reader needs it to know how many doubles follow.
  filer->writeInt32(static_cast<Adesk::Int32>(m_dashes.size()));
  for (double dash : m_dashes) filer->writeDouble(dash);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(filer); es != Acad::eOk) return es;
  std::string comments;
  double length = 0.0;
  readDwgString(filer, comments);
  filer->readDouble(&length);
  // Records of .cdw files written before linetypes kept their dashes end after the length.
  Adesk::Int32 count = 0;
  // In those older records count stays 0, so the loop below reads nothing and the linetype has no
  // dashes.
  if (filer->filerStatus() == Acad::eOk && recordHasMoreItems(filer)) filer->readInt32(&count);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  // The count is tested before the vector is made. A negative count cast to size_t would ask for
  // an enormous size, and a large one would allocate memory on the word of a damaged record.
  if (!(length >= 0.0) || !isFiniteValue(length) || count < 0 || count > kMaxDashes) return badDwgRecord(filer);
  std::vector<double> dashes(static_cast<std::size_t>(count));
  for (double& dash : dashes) filer->readDouble(&dash);
  // A second status test is needed because the dashes are read after the first one. Their values
  // are judged only when all reads have succeeded.
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  for (double dash : dashes)
    if (!isFiniteValue(dash)) return badDwgRecord(filer);
  m_comments = comments;
  m_patternLength = length;
  // The local vector is no longer needed, so its storage is moved and not copied.
  m_dashes = std::move(dashes);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfOutFields(filer); es != Acad::eOk) return es;
  writeRecordStart(filer, "AcDbLinetypeTableRecord", hostName(), 0);
  filer->writeString(code(3), m_comments.c_str());
  filer->writeInt16(code(72), 65);  // alignment code 'A'
  // Written for other readers; dxfInFields passes over it and counts the 49 groups.
  filer->writeInt16(code(73), static_cast<Adesk::Int16>(m_dashes.size()));
  filer->writeDouble(code(40), m_patternLength);
  // Each dash is a pair, 49 then 74, and the order of the pairs is the order of the pattern.
  for (double dash : m_dashes) {
    filer->writeDouble(code(49), dash);
    filer->writeInt16(code(74), 0);  // a plain dash: no shape or text in it
  }
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(filer); es != Acad::eOk) return es;
  std::string name, comments;
  Adesk::Int32 flags = 0;
  double length = 0.0;
  std::vector<double> dashes;
  Acad::ErrorStatus es = readRecordPart(filer, "AcDbLinetypeTableRecord", name, flags, [&](const resbuf& item) {
    double dash = 0.0;
    switch (item.restype) {
      case 3: return takeText(item, comments);
      // takeReal stores the value before the range is tested. That does no harm, because length is
      // a local and is dropped when the record is refused.
      case 40: return takeReal(item, length) && length >= 0.0 && isFiniteValue(length);
      case 49:
        // The limit is tested before the push, so exactly kMaxDashes dashes are accepted and one
        // more makes the record damaged. Negative lengths pass, being gaps.
        if (!takeReal(item, dash) || !isFiniteValue(dash) || dashes.size() >= kMaxDashes) return false;
        dashes.push_back(dash);
        return true;
      default: return true;  // alignment, the dash count (the dashes count themselves), shapes in dashes
    }
  });
  if (es != Acad::eOk) return es;
  hostSetName(name);
  m_comments = comments;
  m_patternLength = length;
  m_dashes = std::move(dashes);
  return Acad::eOk;
}

// ---- AcDbTextStyleTableRecord ----

Acad::ErrorStatus AcDbTextStyleTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(filer); es != Acad::eOk) return es;
  // The name comes before these items, written by the base; dwgInFields reads it itself, so a
  // change to what the base files has to be made there too.
  filer->writeDouble(m_textSize);
  filer->writeDouble(m_xScale);
  filer->writeDouble(m_obliquingAngle);
  filer->writeString(m_fileName.c_str());
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbTextStyleTableRecord::dwgInFields(AcDbDwgFiler* filer) {
  // The style of a shape file has no name (its DXF flags say so and are kept with it), so the
  // name is read here without the other records' check.
  if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk) return es;
  // This takes the place of the base's reading of the name and must read just the one string that
  // the base writes. An empty name is accepted.
  std::string name;
  if (!readDwgString(filer, name)) return filer->filerStatus();
  double size = 0.0, xScale = 0.0, oblique = 0.0;
  std::string fileName;
  filer->readDouble(&size);
  filer->readDouble(&xScale);
  filer->readDouble(&oblique);
  // The result can be ignored because a failed string read also shows in the status tested next.
  readDwgString(filer, fileName);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  // A size of zero is valid but a width factor of zero is not. The angle may have either sign and
  // need only be finite.
  if (!(size >= 0.0) || !isFiniteValue(size) || !(xScale > 0.0) || !isFiniteValue(xScale) || !isFiniteValue(oblique))
    return badDwgRecord(filer);
  hostSetName(name);
  m_textSize = size;
  m_xScale = xScale;
  m_obliquingAngle = oblique;
  m_fileName = fileName;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfOutFields(filer); es != Acad::eOk) return es;
  writeRecordStart(filer, "AcDbTextStyleTableRecord", hostName(), 0);
  filer->writeDouble(code(40), m_textSize);
  filer->writeDouble(code(41), m_xScale);
  // DXF angles are in degrees while the field is in radians: pi/6 is written as 30. DWG keeps the
  // radians as they are.
  filer->writeDouble(code(50), toDegrees(m_obliquingAngle));
  filer->writeInt16(code(71), 0);
  // The height last used; the host keeps none, so the fixed height or the usual 2.5 stands.
  filer->writeDouble(code(42), m_textSize > 0.0 ? m_textSize : 2.5);
  filer->writeString(code(3), m_fileName.c_str());
  filer->writeString(code(4), "");
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbTextStyleTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(filer); es != Acad::eOk) return es;
  std::string name, fileName;
  Adesk::Int32 flags = 0;
  // A file without these groups gives a style with no fixed height, normal width and upright
  // letters. The width factor has to start at 1.0, since 0.0 is outside its range.
  double size = 0.0, xScale = 1.0, obliqueDegrees = 0.0;
  // This call passes kShapeFileFlag as its last argument, so a style with flag 1 may lack a name;
  // the other records leave that argument at 0.
  Acad::ErrorStatus es = readRecordPart(filer, "AcDbTextStyleTableRecord", name, flags, [&](const resbuf& item) {
    switch (item.restype) {
      case 40: return takeReal(item, size) && size >= 0.0 && isFiniteValue(size);
      case 41: return takeReal(item, xScale) && xScale > 0.0 && isFiniteValue(xScale);
      case 50: return takeReal(item, obliqueDegrees) && isFiniteValue(obliqueDegrees);
      case 3: return takeText(item, fileName);
      default: return true;
    }
  }, kShapeFileFlag);
  if (es != Acad::eOk) return es;
  hostSetName(name);
  m_textSize = size;
  m_xScale = xScale;
  m_obliquingAngle = toRadians(obliqueDegrees);
  m_fileName = fileName;
  return Acad::eOk;
}

// ---- AcDbDimStyleTableRecord ----

Acad::ErrorStatus AcDbDimStyleTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(filer); es != Acad::eOk) return es;
  // The order here differs from the order of the DXF groups. Only this order matters to
  // dwgInFields, which has no codes to go by.
  filer->writeDouble(m_dimscale);
  filer->writeDouble(m_dimtxt);
  // Of each colour only the index is filed, and the reader restores it with setColorIndex.
  filer->writeUInt16(m_dimclrd.colorIndex());
  filer->writeUInt16(m_dimclrt.colorIndex());
  filer->writeInt16(static_cast<Adesk::Int16>(m_dimlwd));
  filer->writeInt16(static_cast<Adesk::Int16>(m_dimdec));
  filer->writeInt16(static_cast<Adesk::Int16>(m_dimaltd));
  // The separator travels as one signed byte and is cast back to char on reading, so its bit
  // pattern survives whether or not char is signed.
  filer->writeInt8(static_cast<Adesk::Int8>(m_dimdsep));
  filer->writeDouble(m_dimlfac);
  filer->writeDouble(m_dimrnd);
  filer->writeHardPointerId(m_dimtxsty);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbDimStyleTableRecord::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(filer); es != Acad::eOk) return es;
  double scale = 0.0, height = 0.0, lfac = 0.0, rnd = 0.0;
  Adesk::UInt16 clrd = 0, clrt = 0;
  Adesk::Int16 lwd = 0, dec = 0, altd = 0;
  Adesk::Int8 dsep = 0;
  AcDbHardPointerId textStyle;
  // These reads mirror dwgOutFields item for item, in type as well as order. Reading an Int8 as an
  // Int16 would shift everything after it.
  filer->readDouble(&scale);
  filer->readDouble(&height);
  filer->readUInt16(&clrd);
  filer->readUInt16(&clrt);
  filer->readInt16(&lwd);
  filer->readInt16(&dec);
  filer->readInt16(&altd);
  filer->readInt8(&dsep);
  filer->readDouble(&lfac);
  filer->readDouble(&rnd);
  filer->readHardPointerId(&textStyle);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  // The negated comparisons refuse NaN, and the finite tests then refuse infinity. The length
  // factor has no lower limit, so it has only the finite test. The separator is not tested at all:
  // every byte is accepted.
  if (!(scale >= 0.0) || !(height >= 0.0) || !(rnd >= 0.0) || !isFiniteValue(scale) || !isFiniteValue(height) ||
      !isFiniteValue(rnd) || !isFiniteValue(lfac) || clrd > 257 || clrt > 257 || !validLineWeight(lwd) || dec < 0 ||
      dec > 8 || altd < 0 || altd > 8)
    return badDwgRecord(filer);
  m_dimscale = scale;
  m_dimtxt = height;
  m_dimclrd.setColorIndex(clrd);
  m_dimclrt.setColorIndex(clrt);
  m_dimlwd = static_cast<AcDb::LineWeight>(lwd);
  m_dimdec = dec;
  m_dimaltd = altd;
  m_dimdsep = static_cast<char>(dsep);
  m_dimlfac = lfac;
  m_dimrnd = rnd;
  m_dimtxsty = textStyle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDimStyleTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfOutFields(filer); es != Acad::eOk) return es;
  writeRecordStart(filer, "AcDbDimStyleTableRecord", hostName(), 0);
  filer->writeDouble(code(40), m_dimscale);
  filer->writeDouble(code(45), m_dimrnd);
  filer->writeDouble(code(140), m_dimtxt);
  filer->writeDouble(code(144), m_dimlfac);
  // The indexes run from 0 to 257, so they fit a signed 16-bit group.
  filer->writeInt16(code(176), static_cast<Adesk::Int16>(m_dimclrd.colorIndex()));
  filer->writeInt16(code(178), static_cast<Adesk::Int16>(m_dimclrt.colorIndex()));
  filer->writeInt16(code(271), static_cast<Adesk::Int16>(m_dimdec));
  filer->writeInt16(code(274), static_cast<Adesk::Int16>(m_dimaltd));
  // The cast through unsigned char keeps the code positive. Where char is signed, the byte 0xB7
  // would otherwise be written as -73 and refused by dxfInFields, which takes 0 to 255; this way
  // it is 183.
  filer->writeInt16(code(278), static_cast<Adesk::Int16>(static_cast<unsigned char>(m_dimdsep)));
  // With no text style the group is left out, and the reader then leaves the id null.
  if (!m_dimtxsty.isNull()) filer->writeObjectId(code(340), m_dimtxsty);
  filer->writeInt16(code(371), static_cast<Adesk::Int16>(m_dimlwd));
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbDimStyleTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(filer); es != Acad::eOk) return es;
  // Groups the file leaves out keep the values of a new record.
  const AcDbDimStyleTableRecord defaults;
  std::string name;
  Adesk::Int32 flags = 0;
  double scale = defaults.m_dimscale, height = defaults.m_dimtxt, lfac = defaults.m_dimlfac,
         rnd = defaults.m_dimrnd;
  // All of these are Int32, wider than what is filed, because takeInt fills an Int32. The range
  // tests below come before the values are narrowed again.
  Adesk::Int32 clrd = defaults.m_dimclrd.colorIndex(), clrt = defaults.m_dimclrt.colorIndex(),
               lwd = defaults.m_dimlwd, dec = defaults.m_dimdec, altd = defaults.m_dimaltd,
               dsep = static_cast<unsigned char>(defaults.m_dimdsep);
  // Not taken from defaults: without group 340 the style ends with a null text style.
  AcDbObjectId textStyle;
  Acad::ErrorStatus es = readRecordPart(filer, "AcDbDimStyleTableRecord", name, flags, [&](const resbuf& item) {
    switch (item.restype) {
      case 40: return takeReal(item, scale) && scale >= 0.0 && isFiniteValue(scale);
      case 45: return takeReal(item, rnd) && rnd >= 0.0 && isFiniteValue(rnd);
      case 140: return takeReal(item, height) && height >= 0.0 && isFiniteValue(height);
      case 144: return takeReal(item, lfac) && isFiniteValue(lfac);
      // A negative index is damage here, unlike in a layer, where the sign means off.
      case 176: return takeInt(item, clrd) && clrd >= 0 && clrd <= 257;
      case 178: return takeInt(item, clrt) && clrt >= 0 && clrt <= 257;
      case 271: return takeInt(item, dec) && dec >= 0 && dec <= 8;
      case 274: return takeInt(item, altd) && altd >= 0 && altd <= 8;
      // 0, no separator character given, is what some writers file: kept as read.
      case 278: return takeInt(item, dsep) && dsep >= 0 && dsep <= 255;
      case 340: return takeId(item, textStyle);
      case 371: return takeInt(item, lwd) && validLineWeight(lwd);
      default: return true;
    }
  });
  if (es != Acad::eOk) return es;
  // Reached only when every group was read and accepted, so the assignments below cannot fail
  // halfway for a bad value.
  hostSetName(name);
  m_dimscale = scale;
  m_dimtxt = height;
  m_dimclrd.setColorIndex(static_cast<Adesk::UInt16>(clrd));
  m_dimclrt.setColorIndex(static_cast<Adesk::UInt16>(clrt));
  m_dimlwd = static_cast<AcDb::LineWeight>(lwd);
  m_dimdec = dec;
  m_dimaltd = altd;
  // Turns the code back into the byte it was written from, the reverse of the cast in
  // dxfOutFields: 183 becomes 0xB7 again.
  m_dimdsep = static_cast<char>(dsep);
  m_dimlfac = lfac;
  m_dimrnd = rnd;
  m_dimtxsty = textStyle;
  return Acad::eOk;
}

// ---- AcDbViewportTableRecord ----

Acad::ErrorStatus AcDbViewportTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(filer); es != Acad::eOk) return es;
  // DWG keeps height and width as they are, whereas DXF replaces the width by a ratio.
  filer->writePoint2d(m_centerPoint);
  filer->writeDouble(m_height);
  filer->writeDouble(m_width);
  filer->writeVector3d(m_viewDirection);
  filer->writePoint3d(m_target);
  filer->writeDouble(m_viewTwist);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbViewportTableRecord::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(filer); es != Acad::eOk) return es;
  AcGePoint2d center;
  double height = 0.0, width = 0.0, twist = 0.0;
  AcGeVector3d direction;
  AcGePoint3d target;
  filer->readPoint2d(&center);
  filer->readDouble(&height);
  filer->readDouble(&width);
  filer->readVector3d(&direction);
  filer->readPoint3d(&target);
  filer->readDouble(&twist);
  // A failed read leaves through here with the filer's own status, before any field of the
  // viewport is set.
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (!isFiniteValue(height) || !isFiniteValue(width) || !isFiniteValue(twist)) return badDwgRecord(filer);
  m_centerPoint = center;
  m_height = height;
  m_width = width;
  m_viewDirection = direction;
  m_target = target;
  m_viewTwist = twist;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewportTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfOutFields(filer); es != Acad::eOk) return es;
  writeRecordStart(filer, "AcDbViewportTableRecord", hostName(), 0);
  // Groups 10, 11, 13 to 15, 42 to 44 and 50 are constants that the record does not model.
  // dxfInFields passes over them, so other values in a file do not reach the record.
  filer->writePoint2d(code(10), AcGePoint2d(0.0, 0.0));
  filer->writePoint2d(code(11), AcGePoint2d(1.0, 1.0));
  filer->writePoint2d(code(12), m_centerPoint);
  filer->writePoint2d(code(13), AcGePoint2d(0.0, 0.0));
  filer->writePoint2d(code(14), AcGePoint2d(0.5, 0.5));
  filer->writePoint2d(code(15), AcGePoint2d(0.5, 0.5));
  filer->writeVector3d(code(16), m_viewDirection);
  filer->writePoint3d(code(17), m_target);
  filer->writeDouble(code(40), m_height);
  // A width of 20 and a height of 10 give 2. The test avoids dividing by zero, and a viewport of
  // no height gets the ratio 1.
  filer->writeDouble(code(41), m_height != 0.0 ? m_width / m_height : 1.0);
  filer->writeDouble(code(42), 50.0);
  filer->writeDouble(code(43), 0.0);
  filer->writeDouble(code(44), 0.0);
  filer->writeDouble(code(50), 0.0);
  filer->writeDouble(code(51), toDegrees(m_viewTwist));
  // Pairs of group code and value, fixed for each viewport and ignored on reading.
  const int modes[][2] = {{71, 0}, {72, 1000}, {73, 1}, {74, 3}, {75, 0}, {76, 0}, {77, 0}, {78, 0}};
  for (const auto& mode : modes) filer->writeInt16(code(mode[0]), static_cast<Adesk::Int16>(mode[1]));
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbViewportTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(filer); es != Acad::eOk) return es;
  // Supplies the centre, direction, height and aspect ratio for groups the file omits. The target
  // and twist start at zero instead.
  const AcDbViewportTableRecord defaults;
  std::string name;
  Adesk::Int32 flags = 0;
  // The centre is held as a 3D point because takePoint fills one; its z is dropped when the field
  // is set.
  AcGePoint3d center(defaults.m_centerPoint.x, defaults.m_centerPoint.y, 0.0), target;
  AcGeVector3d direction = defaults.m_viewDirection;
  // The ratio and not the width is the default, so a file with only group 40 gets a width in the
  // proportion of a new viewport.
  double height = defaults.m_height, aspect = defaults.m_width / defaults.m_height, twistDegrees = 0.0;
  Acad::ErrorStatus es = readRecordPart(filer, "AcDbViewportTableRecord", name, flags, [&](const resbuf& item) {
    switch (item.restype) {
      case 12: return takePoint(item, center);
      case 16: return takeVector(item, direction);
      case 17: return takePoint(item, target);
      // Strictly above zero here, because the width is the product of height and ratio and a zero
      // would make it vanish.
      case 40: return takeReal(item, height) && height > 0.0 && isFiniteValue(height);
      case 41: return takeReal(item, aspect) && aspect > 0.0 && isFiniteValue(aspect);
      case 51: return takeReal(item, twistDegrees) && isFiniteValue(twistDegrees);
      default: return true;
    }
  });
  if (es != Acad::eOk) return es;
  hostSetName(name);
  m_centerPoint.set(center.x, center.y);
  m_height = height;
  // Worked out after the loop because 40 and 41 may come in either order: a height of 10 and a
  // ratio of 1.5 give a width of 15.
  m_width = aspect * height;
  m_viewDirection = direction;
  m_target = target;
  // The reverse of toDegrees in dxfOutFields; 180 in the file is stored as pi.
  m_viewTwist = toRadians(twistDegrees);
  return Acad::eOk;
}

// ---- the records modelled by their name only ----

Acad::ErrorStatus HostNameOnlyRecord::dwgOutFields(AcDbDwgFiler* filer) const {
  // These records have no data after the name, so in DWG the base does all the work, including the
  // refusal of an empty name.
  return AcDbSymbolTableRecord::dwgOutFields(filer);
}

Acad::ErrorStatus HostNameOnlyRecord::dwgInFields(AcDbDwgFiler* filer) {
  return AcDbSymbolTableRecord::dwgInFields(filer);
}

Acad::ErrorStatus HostNameOnlyRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfOutFields(filer); es != Acad::eOk) return es;
  // One function serves each of the derived classes, since m_subclass carries the marker given to
  // the constructor.
  writeRecordStart(filer, m_subclass, hostName(), 0);
  return filer->filerStatus();
}

Acad::ErrorStatus HostNameOnlyRecord::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(filer); es != Acad::eOk) return es;
  std::string name;
  Adesk::Int32 flags = 0;
  // Every group other than 2 and 70 is accepted without being looked at, so only a wrong marker, a
  // failed read, a damaged name or flags, or a missing name can refuse the record. The flags are
  // read but not stored.
  Acad::ErrorStatus es = readRecordPart(filer, m_subclass, name, flags, [](const resbuf&) { return true; });
  if (es != Acad::eOk) return es;
  hostSetName(name);
  return Acad::eOk;
}
