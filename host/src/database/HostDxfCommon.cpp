/*
 * Gives the record readers and writers their shared steps: counts and colours in DWG, typed items
 * and subclass bounds in DXF, plane coordinates, angles, names and extended data. A DXF reader
 * checks its marker with expectSubclass, loops on nextItem and unpacks each item with a take
 * function, which refuses an item of another kind. Damage is reported through the filer's status,
 * so that later steps see it too. Extended data is turned from file items into a resbuf chain and
 * checked whole before the object is changed.
 */
#include "HostDxfCommon.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <typeinfo>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcGeMatrix3d.h"
#include "AcRxClass.h"
#include "AcUt.h"
#include "HostDwgItemFiler.h"
#include "HostReadNotices.h"
#include "HostResbuf.h"
#include "HostText.h"

namespace host::filing {

namespace {
constexpr double kPi = 3.14159265358979323846;

// The comparison is exact: a normal that is off by the least bit is written and transformed like
// any other.
bool isDefaultNormal(const AcGeVector3d& normal) {
  return normal.x == 0.0 && normal.y == 0.0 && normal.z == 1.0;
}
}  // namespace

// The error is both left on the filer and returned, so a caller that looks at either one stops.
Acad::ErrorStatus badDwgRecord(AcDbDwgFiler* filer) {
  filer->setFilerStatus(Acad::eDwgObjectImproperlyRead);
  return Acad::eDwgObjectImproperlyRead;
}

// Only the host's item filer can tell where its record ends. For another filer the answer is true,
// and the read itself has to show whether anything is there.
bool recordHasMoreItems(const AcDbDwgFiler* filer) {
  const auto* items = dynamic_cast<const HostDwgItemFiler*>(filer);
  return items == nullptr || !items->atEnd();
}

namespace {
constexpr Adesk::UInt16 kTrueColorFollows = 258;
constexpr int kEmbeddedObject = 101;  // the group that begins an embedded object
}

// An indexed colour is one 16-bit value. A true colour is the mark 258 and then a 32-bit RGB
// value, and readColor relies on that order.
void writeColor(AcDbDwgFiler* filer, const AcCmColor& color) {
  if (!color.isByColor()) {
    filer->writeUInt16(color.colorIndex());
    return;
  }
  filer->writeUInt16(kTrueColorFollows);
  filer->writeUInt32(color.rgb());
}

bool readColor(AcDbDwgFiler* filer, AcCmColor& color) {
  Adesk::UInt16 index = 0;
  if (filer->readUInt16(&index) != Acad::eOk) return false;
  // Small values are the index itself. Past them only the mark is accepted, and the RGB after it
  // must fit 24 bits; the caller's colour stays as it was on failure.
  if (index <= AcCmColor::kByLayer + 1) {
    color.setColorIndex(index);
    return true;
  }
  Adesk::UInt32 rgb = 0;
  if (index != kTrueColorFollows || filer->readUInt32(&rgb) != Acad::eOk || rgb > 0xFFFFFF) return false;
  color.setRGB(rgb);
  return true;
}

// Reads a count and refuses one the record cannot hold, before a caller loops or allocates by it.
// itemsPerElement is the least number of items an element takes; zero skips the check against the
// items left. On failure count is 0.
bool readDwgCount(AcDbDwgFiler* filer, Adesk::Int32& count, int itemsPerElement) {
  count = 0;
  Adesk::Int32 value = 0;
  if (filer->readInt32(&value) != Acad::eOk) return false;
  bool fits = value >= 0 && value <= kMaxCount;
  // The host's own filer knows how many items are left: a count beyond them is damage.
  if (fits && itemsPerElement > 0) {
    // The host's filer itself is told by its type, without a dynamic_cast for every record.
    const auto* items = typeid(*filer) == typeid(HostDwgItemFiler) ? static_cast<const HostDwgItemFiler*>(filer)
                                                                   : dynamic_cast<const HostDwgItemFiler*>(filer);
    if (items != nullptr) {
      const std::size_t left = items->itemCount() - items->readPosition();
      // Dividing what is left avoids a product that could overflow: with 10 items left and 3 per
      // element, 3 elements fit and 4 are refused.
      fits = static_cast<std::size_t>(value) <= left / static_cast<std::size_t>(itemsPerElement);
    }
  }
  if (!fits) {
    badDwgRecord(filer);
    return false;
  }
  count = value;
  return true;
}

// Refuses a zero normal, which has no direction, and one whose length is infinite or not a number.
bool usableNormal(const AcGeVector3d& normal) {
  const double length = normal.length();
  return std::isfinite(length) && length > 0.0;
}

Acad::ErrorStatus badDxfRecord(AcDbDxfFiler* filer, int code) {
  filer->setError(Acad::eBadDxfSequence, "Error: bad value or sequence at group code %d", code);
  return Acad::eBadDxfSequence;
}

Acad::ErrorStatus expectSubclass(AcDbDxfFiler* filer, const char* name) {
  // A failure already on the filer is passed on first, so that the marker error does not replace
  // it.
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (filer->atSubclassData(name)) return Acad::eOk;
  filer->setError(Acad::eBadDxfSequence, "Error: expected subclass marker %s", name);
  return Acad::eBadDxfSequence;
}

// Reads the next item of the current subclass. False means either the end or a failure, and status
// tells them apart: it stays eOk at the end of the items or at the next marker.
bool nextItem(AcDbDxfFiler* filer, resbuf& item, Acad::ErrorStatus& status) {
  status = filer->filerStatus();
  if (status != Acad::eOk) return false;
  const Acad::ErrorStatus es = filer->readItem(&item);
  if (es == host::kDxfEndOfItems) return false;
  if (es != Acad::eOk) {
    status = es;
    return false;
  }
  if (item.restype == AcDb::kDxfSubclass) {
    // The marker belongs to the next class's reader, whose expectSubclass must still find it.
    filer->pushBackItem();
    return false;
  }
  // An embedded object (101: an MTEXT's columns from R2018, a multi-line attribute's text)
  // reuses the codes of the record's own groups (10, 40, 1, 3 ...) but is none of them: the
  // host models none, and the groups stay as the file held them (DxfKeptGroups.h).
  if (item.restype == kEmbeddedObject) {
    // The embedded object is skipped up to the next marker, which is put back, or to the end of
    // the items. Both count as a normal end; another error goes to status.
    Acad::ErrorStatus next = Acad::eOk;
    while ((next = filer->readItem(&item)) == Acad::eOk && item.restype != AcDb::kDxfSubclass) {
    }
    if (next == Acad::eOk) filer->pushBackItem();
    else if (next != host::kDxfEndOfItems) status = next;
    return false;
  }
  return true;
}

// The members of resval share storage, so the kind is checked before one is read. The caller's
// value is untouched when the kind is wrong, which lets a default stand.
bool takeReal(const resbuf& item, double& value) {
  if (!hostItemKindIs(item, HostResbufKind::kReal)) return false;
  value = item.resval.rreal;
  return true;
}

bool takeInt(const resbuf& item, Adesk::Int32& value) {
  if (hostItemKindIs(item, HostResbufKind::kInt16)) {
    value = item.resval.rint;
    // The host's 16-bit read keeps a wider value's low bits: the record reads, and says so.
    if (hostItemInteger(item) != value) HostReadNotices::tellLowBitsTakenInRecord(item.restype);
    return true;
  }
  if (hostItemKindIs(item, HostResbufKind::kInt32)) {
    value = item.resval.rlong;
    return true;
  }
  return false;
}

// Tells whether the number the file held fits the width of its group, for callers that must not
// accept the cut value takeInt would give. Items of other kinds pass.
bool fitsItsGroup(const resbuf& item) {
  if (hostItemKindIs(item, HostResbufKind::kInt16)) return hostItemIntegerFits(item, INT16_MIN, INT16_MAX);
  if (hostItemKindIs(item, HostResbufKind::kInt32)) return hostItemIntegerFits(item, INT32_MIN, INT32_MAX);
  return true;
}

// A class that names an application counts as custom; a missing object or class does not.
bool isCustomObject(const AcDbObject* object) {
  const AcRxClass* cls = object != nullptr ? object->isA() : nullptr;
  return cls != nullptr && cls->appName() != nullptr;
}

bool takePoint(const resbuf& item, AcGePoint3d& value) {
  if (!hostItemKindIs(item, HostResbufKind::kPoint)) return false;
  value.set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
  return true;
}

bool takeVector(const resbuf& item, AcGeVector3d& value) {
  if (!hostItemKindIs(item, HostResbufKind::kPoint)) return false;
  value.set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
  return true;
}

bool takeText(const resbuf& item, std::string& value) {
  if (!hostItemKindIs(item, HostResbufKind::kText)) return false;
  // A missing string reads as an empty one.
  value = item.resval.rstring != nullptr ? item.resval.rstring : "";
  return true;
}

bool takeId(const resbuf& item, AcDbObjectId& value) {
  if (!hostItemKindIs(item, HostResbufKind::kEntityName)) return false;
  return acdbGetObjectId(value, item.resval.rlname) == Acad::eOk;
}

// The normal (0,0,1) is left out unless the filer asks for default values.
Acad::ErrorStatus writeNormal(AcDbDxfFiler* filer, const AcGeVector3d& normal) {
  if (isDefaultNormal(normal) && !filer->includesDefaultValues()) return Acad::eOk;
  return filer->writeVector3d(static_cast<AcDb::DxfCode>(210), normal);
}

// For the default normal the two systems agree, so the point is returned without a matrix. An
// unusable normal also returns it unchanged, since no plane can be built from it.
AcGePoint3d worldToObject(const AcGePoint3d& point, const AcGeVector3d& normal) {
  if (isDefaultNormal(normal) || !usableNormal(normal)) return point;
  return AcGeMatrix3d::worldToPlane(normal) * point;
}

AcGePoint3d objectToWorld(const AcGePoint3d& point, const AcGeVector3d& normal) {
  if (isDefaultNormal(normal) || !usableNormal(normal)) return point;
  return AcGeMatrix3d::planeToWorld(normal) * point;
}

// An angle past a fiftieth of the largest double (a file's 1e308 degrees) overflows the product
// of the usual order: divided first, it stays the number it is, and comes back through the other.
double toDegrees(double radians) {
  // The second order is tried only when a finite angle gave an infinite product; an infinite or
  // NaN input keeps its first result.
  const double degrees = radians * 180.0 / kPi;
  return std::isfinite(degrees) || !std::isfinite(radians) ? degrees : radians / kPi * 180.0;
}
double toRadians(double degrees) {
  // For 1e308 degrees the product with pi would be about 3.14e308, beyond the largest double of
  // about 1.8e308; dividing by 180 first gives about 1.75e306.
  const double radians = degrees * kPi / 180.0;
  return std::isfinite(radians) || !std::isfinite(degrees) ? radians : degrees / 180.0 * kPi;
}

// An object that is in no database yet has its names looked up in the working database, which may
// be null.
AcDbDatabase* namesDatabase(const AcDbObject* object) {
  if (object != nullptr && object->database() != nullptr) return object->database();
  return acdbHostApplicationServices()->workingDatabase();
}

std::string recordName(AcDbObjectId id) {
  const auto* record = dynamic_cast<const AcDbSymbolTableRecord*>(id.hostObject());
  return record != nullptr ? record->hostName() : std::string();
}

// An id that leads to no symbol table and a name the table lacks both give the null id.
AcDbObjectId findRecord(AcDbObjectId tableId, const std::string& name) {
  const auto* table = dynamic_cast<const AcDbSymbolTable*>(tableId.hostObject());
  AcDbObjectId id;
  if (table == nullptr || table->getAt(name.c_str(), id) != Acad::eOk) return AcDbObjectId::kNull;
  return id;
}

}  // namespace host::filing

// ---- extended data ----

namespace {

bool isXDataCode(int code) { return code >= 1000 && code <= 1071; }

// An item of extended data written with the writer of its group's kind.
Acad::ErrorStatus writeXDataItem(AcDbDxfFiler* filer, const resbuf* node) {
  // The group code alone decides which member of resval is valid, so it also picks the writer.
  const auto code = static_cast<AcDb::DxfCode>(node->restype);
  switch (hostResbufKind(node->restype)) {
    case HostResbufKind::kText:
      return filer->writeString(code, node->resval.rstring);
    case HostResbufKind::kPoint:
      return filer->writePoint3d(code, AcGePoint3d(node->resval.rpoint[0], node->resval.rpoint[1],
                                                   node->resval.rpoint[2]));
    case HostResbufKind::kReal:
      return filer->writeDouble(code, node->resval.rreal);
    case HostResbufKind::kInt16:
      return filer->writeInt16(code, node->resval.rint);
    case HostResbufKind::kInt32:
      return filer->writeInt32(code, node->resval.rlong);
    case HostResbufKind::kBinary:
      return filer->writeBinaryChunk(code, node->resval.rbinary);
    default:
      return Acad::eOk;  // no value a file can carry
  }
}

// The resbuf of one item; null when its code or value is no extended data.
resbuf* xdataNode(const HostDxfItem& item) {
  if (!isXDataCode(item.code)) return nullptr;
  // The kind the group code demands is compared below with the kind of value the file gave; a
  // mismatch, such as text under a real group, leaves ok false.
  const HostResbufKind kind = hostResbufKind(item.code);
  resbuf* node = acutNewRb(item.code);
  bool ok = false;
  switch (item.value) {
    case HostDxfItem::Value::kText:
      if ((ok = kind == HostResbufKind::kText)) {
        // The string goes into acad_malloc memory because acutRelRb frees it along with the node;
        // the extra byte holds the terminator.
        node->resval.rstring = static_cast<char*>(acad_malloc(item.bytes.size() + 1));
        std::memcpy(node->resval.rstring, item.bytes.c_str(), item.bytes.size() + 1);
      }
      break;
    case HostDxfItem::Value::kPoint:
      if ((ok = kind == HostResbufKind::kPoint))
        for (int i = 0; i < 3; ++i) node->resval.rpoint[i] = item.coordinates[i];
      break;
    case HostDxfItem::Value::kReal:
      if ((ok = kind == HostResbufKind::kReal)) node->resval.rreal = item.coordinates[0];
      break;
    // A value the file held above INT32_MAX fits neither 1070 nor 1071 (a signed long).
    case HostDxfItem::Value::kInteger:
      if (kind == HostResbufKind::kInt16) {
        ok = !item.unsignedInteger && item.integer >= -32768 && item.integer <= 32767;
        // The cast may cut a value out of range, but ok is then false and the node is discarded
        // below.
        node->resval.rint = static_cast<short>(item.integer);
      } else if (kind == HostResbufKind::kInt32) {
        ok = !item.unsignedInteger;
        node->resval.rlong = item.integer;
      }
      break;
    case HostDxfItem::Value::kBinary:
      // The length is stored in a short, so a chunk of more than 32767 bytes cannot be
      // represented. An empty chunk keeps a null buffer.
      if ((ok = kind == HostResbufKind::kBinary && item.bytes.size() <= 32767)) {
        node->resval.rbinary.clen = static_cast<short>(item.bytes.size());
        node->resval.rbinary.buf = nullptr;
        if (!item.bytes.empty()) {
          node->resval.rbinary.buf = static_cast<char*>(acad_malloc(item.bytes.size()));
          std::memcpy(node->resval.rbinary.buf, item.bytes.data(), item.bytes.size());
        }
      }
      break;
    default:
      break;
  }
  if (!ok) {
    // The one exit for refused items, which releases the node and what it owns.
    acutRelRb(node);
    return nullptr;
  }
  return node;
}

// The item as a message names it: its group and its value.
std::string itemText(const HostDxfItem& item) {
  std::string value;
  char number[64];
  switch (item.value) {
    case HostDxfItem::Value::kText:
    case HostDxfItem::Value::kRaw:
      value = host::quotedText(item.bytes);
      break;
    case HostDxfItem::Value::kInteger:
      // An unsigned value is held in a signed field, so -1 there is printed as 4294967295.
      value = item.unsignedInteger ? std::to_string(static_cast<Adesk::UInt32>(item.integer)) : std::to_string(item.integer);
      break;
    case HostDxfItem::Value::kInteger64:
      value = std::to_string(item.integer64);
      break;
    case HostDxfItem::Value::kReal:
    case HostDxfItem::Value::kPoint:
      for (int i = 0; i < (item.value == HostDxfItem::Value::kReal ? 1 : item.dimensions); ++i) {
        // Seventeen significant digits are enough to identify a double exactly.
        std::snprintf(number, sizeof number, "%.17g", item.coordinates[i]);
        value += (i == 0 ? "" : ", ") + std::string(number);
      }
      if (item.value == HostDxfItem::Value::kPoint) value = "(" + value + ")";
      break;
    case HostDxfItem::Value::kBinary:
      value = std::to_string(item.bytes.size()) + " bytes of binary data";
      break;
    case HostDxfItem::Value::kHandle:
      item.handle.getIntoAsciiBuffer(number);
      value = std::string("the handle ") + number;
      break;
    case HostDxfItem::Value::kId:
      value = "an object id";
      break;
  }
  return "group " + std::to_string(item.code) + " holds " + value +
         (isXDataCode(item.code) ? "" : ", which is no group of extended data");
}

}  // namespace

Acad::ErrorStatus hostWriteXDataDxf(const AcDbObject* object, AcDbDxfFiler* filer) {
  if (object == nullptr || filer == nullptr) return Acad::eInvalidInput;
  auto* target = const_cast<AcDbObject*>(object);
  // Remembers whether this call opened the object, so that one the caller had open stays open.
  const bool opened = !object->isReadEnabled() && target->hostOpen(AcDb::kForRead, true) == Acad::eOk;
  resbuf* chain = object->isReadEnabled() ? object->xData() : nullptr;
  // The chain is a copy this function owns, so the object can be closed before writing begins.
  if (opened) target->close();
  Acad::ErrorStatus es = Acad::eOk;
  for (const resbuf* node = chain; node != nullptr && es == Acad::eOk; node = node->rbnext)
    es = writeXDataItem(filer, node);
  acutRelRb(chain);
  return es;
}

// Replaces the object's extended data with the file's. The whole chain is built first, so a bad
// item returns with the object unchanged and, if asked for, the item described in fault. An empty
// list changes nothing.
Acad::ErrorStatus hostReadXDataDxf(AcDbObject* object, const std::vector<HostDxfItem>& items, std::string* fault) {
  if (object == nullptr) return Acad::eInvalidInput;
  if (items.empty()) return Acad::eOk;
  resbuf* chain = nullptr;
  resbuf** tail = &chain;
  for (const HostDxfItem& item : items) {
    // The first item must name an application, since every value belongs to the name before it.
    resbuf* node = &item == &items.front() && item.code != AcDb::kDxfRegAppName ? nullptr : xdataNode(item);
    if (node == nullptr) {
      if (fault != nullptr) *fault = itemText(item);
      acutRelRb(chain);
      return Acad::eBadDxfSequence;
    }
    *tail = node;
    // tail points at the link to fill next, so nodes are appended in file order without walking
    // the chain.
    tail = &node->rbnext;
  }
  // Applications the object has and the file has not lose their data: the file is the whole.
  resbuf* current = object->xData();
  // Collects only the application names, because a name with no values after it makes setXData
  // drop that application's data. If the object has A and B and the file only A, both are cleared
  // and A is then set anew.
  resbuf* removal = nullptr;
  resbuf** removalTail = &removal;
  for (const resbuf* node = current; node != nullptr; node = node->rbnext) {
    if (node->restype != AcDb::kDxfRegAppName) continue;
    *removalTail = hostCopyResbuf(node);
    removalTail = &(*removalTail)->rbnext;
  }
  acutRelRb(current);
  Acad::ErrorStatus es = removal != nullptr ? object->setXData(removal) : Acad::eOk;
  acutRelRb(removal);
  // Set after the removal, which would otherwise wipe the new data, and skipped if the removal
  // failed.
  if (es == Acad::eOk) es = object->setXData(chain);
  acutRelRb(chain);
  return es;
}
