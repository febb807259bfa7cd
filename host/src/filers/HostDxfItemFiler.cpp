/*
 * Holds one object's DXF data as a sequence of typed items and converts between those items and
 * typed calls. Each write method builds an item and ends in store, which checks that the value
 * suits the group code, then hands the item to the sink if one is set or appends it to the list.
 * Reading walks the same list with a position: readItem turns the item there into a resbuf and
 * steps on, and pushBackItem can undo one such step. A reader's ready-made items come in through
 * appendItem or borrowItems, which apply stricter checks than store.
 */
#include "HostDxfItemFiler.h"

#include <cstring>

#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector2d.h"
#include "AcGeVector3d.h"
#include "HostDwgItemFiler.h"
#include "HostText.h"

namespace {

constexpr std::size_t kMaxChunk = 32767;  // ads_binary::clen is a short

// The kind of a group code in an object's data. Code 0 starts the next object in a file and
// result types (5000 on) are no group codes, so neither can be written.
HostResbufKind groupKind(int code) {
  // Negative codes are refused with 0, so 1 and 4999 are the outermost codes that reach
  // hostResbufKind.
  if (code <= 0 || code >= 5000) return HostResbufKind::kNone;
  return hostResbufKind(code);
}

// Pairs the kind a code calls for with the form the value is held in. 16-bit and 32-bit codes both
// take kInteger, so a number's width isn't checked here. kNone matches nothing but kRaw, which
// passes under whatever code it has.
bool suits(HostResbufKind kind, HostDxfItem::Value value) {
  switch (value) {
    case HostDxfItem::Value::kText: return kind == HostResbufKind::kText;
    case HostDxfItem::Value::kInteger: return kind == HostResbufKind::kInt16 || kind == HostResbufKind::kInt32;
    case HostDxfItem::Value::kInteger64: return kind == HostResbufKind::kInt64;
    case HostDxfItem::Value::kReal: return kind == HostResbufKind::kReal;
    case HostDxfItem::Value::kPoint: return kind == HostResbufKind::kPoint;
    case HostDxfItem::Value::kBinary: return kind == HostResbufKind::kBinary;
    case HostDxfItem::Value::kId:
    case HostDxfItem::Value::kHandle: return kind == HostResbufKind::kEntityName;
    case HostDxfItem::Value::kRaw: return true;
  }
  return false;
}

HostDxfItem makeItem(AcDb::DxfCode code, HostDxfItem::Value value) {
  HostDxfItem item;
  item.code = static_cast<short>(code);
  item.value = value;
  return item;
}

HostDxfItem integerItem(AcDb::DxfCode code, Adesk::Int32 value) {
  HostDxfItem item = makeItem(code, HostDxfItem::Value::kInteger);
  item.integer = value;
  return item;
}

// A 2D point is stored with three coordinates as well; dimensions alone tells (1, 2) from (1, 2,
// 0).
HostDxfItem pointItem(AcDb::DxfCode code, double x, double y, double z, int dimensions) {
  HostDxfItem item = makeItem(code, HostDxfItem::Value::kPoint);
  item.coordinates[0] = x;
  item.coordinates[1] = y;
  item.coordinates[2] = z;
  item.dimensions = dimensions;
  return item;
}

}  // namespace

HostDxfItemFiler::HostDxfItemFiler(AcDb::FilerType type) : m_type(type) {}

HostDxfItemFiler::~HostDxfItemFiler() = default;

void HostDxfItemFiler::resetFilerStatus() {
  m_status = Acad::eOk;
  m_message.clear();
}

void HostDxfItemFiler::hostSetError(Acad::ErrorStatus status, const std::string& message) {
  m_status = status;
  m_message = message;
}

Acad::ErrorStatus HostDxfItemFiler::dwgVersion(AcDb::AcDbDwgVersion& version,
                                               AcDb::MaintenanceReleaseVersion& maintenance) const {
  version = m_version;
  maintenance = m_maintenance;
  return Acad::eOk;
}

void HostDxfItemFiler::setDwgVersion(AcDb::AcDbDwgVersion version,
                                     AcDb::MaintenanceReleaseVersion maintenance) {
  m_version = version;
  m_maintenance = maintenance;
}

// ---- reading ----

Adesk::Boolean HostDxfItemFiler::atSubclassData(const char* subclassName) {
  // Consumes the marker only on a match, so a caller can try one subclass name after another
  // against the same item. After a match the marker can be pushed back like an item that was read.
  if (subclassName == nullptr || atEOF()) return Adesk::kFalse;
  const HostDxfItem& item = m_items[m_readPosition];
  if (item.code != AcDb::kDxfSubclass || item.value != HostDxfItem::Value::kText ||
      item.bytes != subclassName)
    return Adesk::kFalse;
  ++m_readPosition;
  m_canPushBack = true;
  return Adesk::kTrue;
}

Acad::ErrorStatus HostDxfItemFiler::readItem(resbuf* rb) {
  if (rb == nullptr) return Acad::eInvalidInput;
  // Running out of items is told by the return value alone; m_status stays as it was.
  if (atEOF()) return host::kDxfEndOfItems;
  const HostDxfItem& item = m_items[m_readPosition];
  if (item.value == HostDxfItem::Value::kRaw) {
    // The position doesn't move, so reading again meets the same item and fails the same way.
    // Without a group code, the message quotes the text up to the first line break: "abc\n12" is
    // reported as "abc".
    hostSetError(Acad::eBadDxfSequence,
                 item.code == HostDxfItem::kNoGroupCode
                     ? "bad group code " + host::quotedText(item.bytes.substr(0, item.bytes.find('\n')), 40, true)
                     : "group " + std::to_string(item.code) + " holds " + host::quotedText(item.bytes) +
                           ", no value of its kind");
    return m_status;
  }
  rb->restype = item.code;
  // Clearing the whole union first leaves no bytes of an earlier value behind the narrower
  // members. The second slot of rlname is thus zero for an integer unless the unsigned mark is put
  // there.
  std::memset(&rb->resval, 0, sizeof rb->resval);
  switch (item.value) {
    case HostDxfItem::Value::kText:
      // The text is lent, not copied: it belongs to the item in m_items, so the caller must not
      // free it or change it, and must be done with it before the list changes. The same goes for
      // the binary buffer.
      rb->resval.rstring = const_cast<char*>(item.bytes.c_str());
      break;
    case HostDxfItem::Value::kInteger:
      // rint aliases the low half of rlong: a 16-bit read of any integer group gives its
      // low 16 bits, sign-extended, which is its value where it fits (hostItemInteger).
      rb->resval.rlong = item.integer;
      if (item.unsignedInteger) rb->resval.rlname[1] = kHostUnsignedIntegerMark;
      break;
    case HostDxfItem::Value::kInteger64:
      rb->resval.mnInt64 = item.integer64;
      break;
    case HostDxfItem::Value::kReal:
      rb->resval.rreal = item.coordinates[0];
      break;
    case HostDxfItem::Value::kPoint:
      // The resbuf doesn't carry dimensions; a point from writePoint2d arrives here with z 0.
      for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = item.coordinates[i];
      break;
    case HostDxfItem::Value::kBinary:
      // The cast holds because checkItem caps a chunk at 32767 bytes and writeBinaryChunk takes
      // its length from a short.
      rb->resval.rbinary.clen = static_cast<short>(item.bytes.size());
      rb->resval.rbinary.buf = item.bytes.empty() ? nullptr : const_cast<char*>(item.bytes.data());
      break;
    case HostDxfItem::Value::kId:
      rb->resval.rlname[0] = item.id.asOldId();
      break;
    // The handle is looked up when it is read, not when it is stored, so the answer depends on the
    // database set at that moment. With no database, a null handle or a failed lookup, the caller
    // gets a null id and the read still succeeds.
    case HostDxfItem::Value::kHandle: {
      AcDbObjectId id;
      if (m_readingDatabase != nullptr && !item.handle.isNull() &&
          hostLookUpHandle(m_readingDatabase, id, item.handle) != Acad::eOk)
        id.setNull();
      rb->resval.rlname[0] = id.asOldId();
      break;
    }
    case HostDxfItem::Value::kRaw: break;
  }
  ++m_readPosition;
  m_canPushBack = true;
  return Acad::eOk;
}

// Goes back one item at most. After reading items 0 and 1 the position is 2; a push back makes it
// 1, and a second one is refused until another item is read.
Acad::ErrorStatus HostDxfItemFiler::pushBackItem() {
  if (!m_canPushBack || m_readPosition == 0) return Acad::eInvalidInput;
  --m_readPosition;
  m_canPushBack = false;
  return Acad::eOk;
}

void HostDxfItemFiler::rewind() {
  m_readPosition = 0;
  m_canPushBack = false;
}

// Ends the life of pointers that readItem gave out. The sink, the version and the reading database
// stay set.
void HostDxfItemFiler::clear() {
  m_items.clear();
  rewind();
  resetFilerStatus();
}

// ---- writing ----

namespace {

// Whether a reader's item may go into the filer: a value of its code's kind, a binary value
// that fits a chunk, a point of 2 or 3 dimensions.
Acad::ErrorStatus checkItem(const HostDxfItem& item) {
  // A kRaw item gets through here and is only refused when readItem reaches it, so bad data is
  // reported at the point where an object asks for it.
  if (!suits(groupKind(item.code), item.value)) return Acad::eInvalidDxfCode;
  if (item.value == HostDxfItem::Value::kBinary && item.bytes.size() > kMaxChunk) return Acad::eInvalidInput;
  if (item.value == HostDxfItem::Value::kPoint && item.dimensions != 2 && item.dimensions != 3)
    return Acad::eInvalidInput;
  return Acad::eOk;
}

}  // namespace

// A refusal is returned but not recorded in m_status, unlike in store. With a sink set, the item
// goes there and is not kept.
Acad::ErrorStatus HostDxfItemFiler::appendItem(const HostDxfItem& item) {
  const Acad::ErrorStatus es = checkItem(item);
  if (es != Acad::eOk) return es;
  if (m_sink != nullptr) m_sink(m_sinkContext, item);
  else m_items.push_back(item);
  return es;
}

// Takes the whole list by swapping, so no item is copied and the caller's vector comes back empty.
// All items are checked before the swap: on false, both lists are as they were.
bool HostDxfItemFiler::borrowItems(std::vector<HostDxfItem>& items) {
  if (!m_items.empty()) return false;
  for (const HostDxfItem& item : items)
    if (checkItem(item) != Acad::eOk) return false;
  m_items.swap(items);
  // m_canPushBack needs no reset here, since pushBackItem refuses at position 0 whatever the flag
  // says.
  m_readPosition = 0;
  return true;
}

// A sink gets the item by reference, and the write methods pass temporaries, so it must copy what
// it wants to keep beyond the call.
Acad::ErrorStatus HostDxfItemFiler::store(HostDxfItem&& item) {
  if (!suits(groupKind(item.code), item.value)) {
    // Success doesn't reset the status, so one refused write stays visible through later good ones
    // until resetFilerStatus or clear.
    m_status = Acad::eInvalidDxfCode;
    return m_status;
  }
  if (m_sink != nullptr) m_sink(m_sinkContext, item);
  else m_items.push_back(std::move(item));
  return Acad::eOk;
}

Acad::ErrorStatus HostDxfItemFiler::writeString(AcDb::DxfCode code, const char* value) {
  HostDxfItem item = makeItem(code, HostDxfItem::Value::kText);
  // A null pointer is written as an empty string, as std::string can't be built from null.
  item.bytes = value != nullptr ? value : "";
  return store(std::move(item));
}

Acad::ErrorStatus HostDxfItemFiler::writeInt8(AcDb::DxfCode code, Adesk::Int8 value) {
  return store(integerItem(code, value));
}
Acad::ErrorStatus HostDxfItemFiler::writeInt16(AcDb::DxfCode code, Adesk::Int16 value) {
  return store(integerItem(code, value));
}
// The value widens without loss: 65535 is stored as 65535, though a 16-bit read of it through rint
// gives -1.
Acad::ErrorStatus HostDxfItemFiler::writeUInt16(AcDb::DxfCode code, Adesk::UInt16 value) {
  return store(integerItem(code, value));
}
Acad::ErrorStatus HostDxfItemFiler::writeInt32(AcDb::DxfCode code, Adesk::Int32 value) {
  return store(integerItem(code, value));
}
// For example, 3000000000 is stored as -1294967296.
Acad::ErrorStatus HostDxfItemFiler::writeUInt32(AcDb::DxfCode code, Adesk::UInt32 value) {
  // Goes out as the signed 32-bit value of the same bits, as the host's long does.
  return store(integerItem(code, static_cast<Adesk::Int32>(value)));
}
Acad::ErrorStatus HostDxfItemFiler::writeBoolean(AcDb::DxfCode code, Adesk::Boolean value) {
  return store(integerItem(code, value));
}
Acad::ErrorStatus HostDxfItemFiler::writeBool(AcDb::DxfCode code, Adesk::Boolean value) {
  return store(integerItem(code, value));
}

// The precision argument is ignored and the double is kept in full. The number sits in the first
// coordinate, where readItem looks for a kReal.
Acad::ErrorStatus HostDxfItemFiler::writeDouble(AcDb::DxfCode code, double value, int) {
  HostDxfItem item = makeItem(code, HostDxfItem::Value::kReal);
  item.coordinates[0] = value;
  return store(std::move(item));
}

Acad::ErrorStatus HostDxfItemFiler::writePoint2d(AcDb::DxfCode code, const AcGePoint2d& value, int) {
  return store(pointItem(code, value.x, value.y, 0.0, 2));
}
Acad::ErrorStatus HostDxfItemFiler::writePoint3d(AcDb::DxfCode code, const AcGePoint3d& value, int) {
  return store(pointItem(code, value.x, value.y, value.z, 3));
}
Acad::ErrorStatus HostDxfItemFiler::writeVector2d(AcDb::DxfCode code, const AcGeVector2d& value, int) {
  return store(pointItem(code, value.x, value.y, 0.0, 2));
}
Acad::ErrorStatus HostDxfItemFiler::writeVector3d(AcDb::DxfCode code, const AcGeVector3d& value, int) {
  return store(pointItem(code, value.x, value.y, value.z, 3));
}

// Keeps the id itself, so reading it back needs no database, unlike a kHandle item.
Acad::ErrorStatus HostDxfItemFiler::writeObjectId(AcDb::DxfCode code, const AcDbObjectId& value) {
  HostDxfItem item = makeItem(code, HostDxfItem::Value::kId);
  item.id = value;
  return store(std::move(item));
}

Acad::ErrorStatus HostDxfItemFiler::writeBinaryChunk(AcDb::DxfCode code, const ads_binary& value) {
  // A negative length has to be stopped before the cast to size_t, where -1 would become the
  // largest size there is. Length 0 with a null buffer is allowed and gives an empty chunk.
  if (value.clen < 0 || (value.clen > 0 && value.buf == nullptr)) {
    m_status = Acad::eInvalidInput;
    return m_status;
  }
  HostDxfItem item = makeItem(code, HostDxfItem::Value::kBinary);
  item.bytes.assign(value.buf != nullptr ? value.buf : "", static_cast<std::size_t>(value.clen));
  return store(std::move(item));
}
