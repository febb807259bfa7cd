/*
 * Keeps filed data as a list of typed items, which the read calls must take back in the order and
 * with the types of the write calls. Typed reads go through next(), which checks the type and
 * moves the position; a failure stays in m_status and stops later reads until rewind(). The items
 * lie in m_items or are drawn one by one from a source given to readFrom(), and the first write
 * copies the source's items into m_items. toBytes() and fromBytes() carry the list through a byte
 * stream, where references travel as handles, not ids.
 */
#include "HostDwgItemFiler.h"

#include <cstring>

#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector2d.h"
#include "AcGeVector3d.h"
#include "AcUt.h"

namespace {

constexpr std::uint8_t kSignature[3] = {'H', 'D', 'I'};
constexpr std::uint8_t kFormatVersion = 1;
// 3 signature bytes, 1 version byte and a 4-byte count: fromBytes finds the count at offset 4 and
// the first item at offset 8.
constexpr std::size_t kHeaderSize = 8;  // signature, version, item count
constexpr std::size_t kMaxChunk = 32767;  // ads_binary::clen is a short

// Tests a range, not a list, so it relies on kInt8 being the lowest tag and kInt64 the highest. A
// type added outside these bounds is refused by fromBytes until they are moved.
bool isKnownTag(std::uint8_t tag) {
  return tag >= static_cast<std::uint8_t>(HostDwgItemType::kInt8) &&
         tag <= static_cast<std::uint8_t>(HostDwgItemType::kInt64);
}

// Payload sizes of the fixed-size types; 0 for the types with a length prefix.
std::size_t fixedPayloadSize(HostDwgItemType type) {
  switch (type) {
    case HostDwgItemType::kInt8:
    case HostDwgItemType::kBool: return 1;
    case HostDwgItemType::kInt16:
    case HostDwgItemType::kUInt16: return 2;
    case HostDwgItemType::kInt32:
    case HostDwgItemType::kUInt32:
    case HostDwgItemType::kBoolean: return 4;
    case HostDwgItemType::kInt64:
    case HostDwgItemType::kDouble: return 8;
    case HostDwgItemType::kPoint2d:
    case HostDwgItemType::kVector2d: return 16;
    case HostDwgItemType::kPoint3d:
    case HostDwgItemType::kVector3d: return 24;
    case HostDwgItemType::kHandle:
    case HostDwgItemType::kSoftPointerId:
    case HostDwgItemType::kHardPointerId:
    case HostDwgItemType::kSoftOwnershipId:
    case HostDwgItemType::kHardOwnershipId: return 8;
    // Left for kString, kBytes and kBChunk. toBytes and fromBytes both take 0 to mean a length
    // prefix, so a new fixed-size type needs its own case above.
    default: return 0;
  }
}

// Writes the low bytes first, whatever the machine's own order: 0x1234 in 2 bytes becomes 34 12.
// Higher bits are dropped, so a negative number keeps its two's complement form in the given size:
// -2 in 2 bytes becomes FE FF.
void putUInt(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The inverse of putUInt, with zeros above the bytes read; widen() restores a sign. The caller
// must have checked that size bytes are present. The cast comes before the shift because a byte
// would otherwise be promoted to int, too narrow for shifts of 32 and more.
std::uint64_t getUInt(const std::uint8_t* data, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(data[i]) << (8 * i);
  return value;
}

// Copies the bit pattern, so that every value, negative zero and NaN included, keeps its exact
// bits in the stream. Reading the double through an integer pointer would break the language's
// aliasing rules.
std::uint64_t doubleBits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

double bitsDouble(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Sign or zero extension of a stored payload, by the item type.
Adesk::Int64 widen(HostDwgItemType type, std::uint64_t raw) {
  // The narrowing casts bring back the sign that getUInt leaves out: the bytes FE FF give raw
  // 65534, which is -2 as an Int16. As a UInt16 the same bytes take the default branch and stay
  // 65534.
  switch (type) {
    case HostDwgItemType::kInt8: return static_cast<Adesk::Int8>(raw);
    case HostDwgItemType::kInt16: return static_cast<Adesk::Int16>(raw);
    case HostDwgItemType::kInt32:
    case HostDwgItemType::kBoolean: return static_cast<Adesk::Int32>(raw);
    default: return static_cast<Adesk::Int64>(raw);
  }
}

}  // namespace

const char* hostDwgItemTypeName(HostDwgItemType type) {
  switch (type) {
    case HostDwgItemType::kInt8: return "Int8";
    case HostDwgItemType::kInt16: return "Int16";
    case HostDwgItemType::kUInt16: return "UInt16";
    case HostDwgItemType::kInt32: return "Int32";
    case HostDwgItemType::kUInt32: return "UInt32";
    case HostDwgItemType::kBoolean: return "Boolean";
    case HostDwgItemType::kBool: return "Bool";
    case HostDwgItemType::kDouble: return "Double";
    case HostDwgItemType::kPoint2d: return "Point2d";
    case HostDwgItemType::kPoint3d: return "Point3d";
    case HostDwgItemType::kVector2d: return "Vector2d";
    case HostDwgItemType::kVector3d: return "Vector3d";
    case HostDwgItemType::kString: return "String";
    case HostDwgItemType::kBytes: return "Bytes";
    case HostDwgItemType::kBChunk: return "BChunk";
    case HostDwgItemType::kHandle: return "Handle";
    case HostDwgItemType::kSoftPointerId: return "SoftPointerId";
    case HostDwgItemType::kHardPointerId: return "HardPointerId";
    case HostDwgItemType::kSoftOwnershipId: return "SoftOwnershipId";
    case HostDwgItemType::kHardOwnershipId: return "HardOwnershipId";
    case HostDwgItemType::kInt64: return "Int64";
  }
  return "unknown";
}

namespace {
// Null until hostSetHandleLookup is called; up to then hostLookUpHandle answers eKeyNotFound, and
// references read against a database come out null.
HostHandleLookup handleLookup = nullptr;
}  // namespace

// A later call replaces the earlier lookup. The constant result lets the call initialize a
// namespace-scope variable, and so run before main. The null above cannot overwrite a lookup set
// that early, because constant initialization comes before any dynamic one.
bool hostSetHandleLookup(HostHandleLookup lookup) {
  handleLookup = lookup;
  return true;
}

Acad::ErrorStatus hostLookUpHandle(AcDbDatabase* database, AcDbObjectId& id, const AcDbHandle& handle) {
  return handleLookup != nullptr ? handleLookup(database, id, handle) : Acad::eKeyNotFound;
}

HostDwgItemFiler::HostDwgItemFiler(AcDb::FilerType type, AcDbDatabase* readingDatabase)
    : m_type(type), m_readingDatabase(readingDatabase) {}

HostDwgItemFiler::~HostDwgItemFiler() = default;

Acad::ErrorStatus HostDwgItemFiler::dwgVersion(AcDb::AcDbDwgVersion& version,
                                               AcDb::MaintenanceReleaseVersion& maintenance) const {
  version = m_version;
  maintenance = m_maintenance;
  return Acad::eOk;
}

void HostDwgItemFiler::setDwgVersion(AcDb::AcDbDwgVersion version,
                                     AcDb::MaintenanceReleaseVersion maintenance) {
  m_version = version;
  m_maintenance = maintenance;
}

// ---- reading ----

Acad::ErrorStatus HostDwgItemFiler::fail(Acad::ErrorStatus status) {
  // The status is kept as well as returned: later reads give it back without touching their
  // outputs, so a caller may make several reads and check once.
  m_status = status;
  return status;
}

// The next item when it has the type; otherwise the read fails without consuming anything.
// Inlined into every read: it runs for each field of each object read.
[[gnu::always_inline]] inline const HostDwgItem* HostDwgItemFiler::next(HostDwgItemType type, const void* output) {
  // After a failure nothing more is read, even if the next item would match; otherwise fields
  // could be filled from the wrong items.
  if (m_status != Acad::eOk) return nullptr;
  if (output == nullptr) {
    fail(Acad::eInvalidInput);
    return nullptr;
  }
  const HostDwgItem* item = m_readPosition < itemCount() ? &itemAt(m_readPosition) : nullptr;
  // Covers both the end of the list and an item of another type. The position stays on that item.
  if (item == nullptr || item->type != type) {
    fail(Acad::eDwgObjectImproperlyRead);
    return nullptr;
  }
  ++m_readPosition;
  // An item drawn from a source lies in a slot that is used again, so each read copies the value
  // out before it returns.
  return item;
}

// The item a failed read looked at is read next without asking the source again.
const HostDwgItem& HostDwgItemFiler::sourcedItem(std::size_t index) {
  // The slot holds a single item: a reference returned earlier shows the new item once another
  // index is asked for.
  if (index != m_sourcedIndex) {
    m_source->itemAt(index, m_sourced);
    m_sourcedIndex = index;
  }
  return m_sourced;
}

// Moves the filer from its source to its own list, after which the source is no longer needed. The
// items keep their indexes, so the read position still holds. It is const because the content does
// not change, only where it lies. m_source must not be null here.
void HostDwgItemFiler::listSourcedItems() const {
  m_items.resize(m_source->count());
  for (std::size_t i = 0; i < m_items.size(); ++i) m_source->itemAt(i, m_items[i]);
  m_source = nullptr;
}

// Serves the integer types, which are all held in one 64-bit field. The type has been matched
// before the cast, so a value filed by the write call of the same type comes back unchanged. On
// failure the output is left as it was.
template <typename T>
Acad::ErrorStatus HostDwgItemFiler::readInteger(HostDwgItemType type, T* value) {
  const HostDwgItem* item = next(type, value);
  if (item == nullptr) return m_status;
  *value = static_cast<T>(item->integer);
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::readInt8(Adesk::Int8* value) {
  return readInteger(HostDwgItemType::kInt8, value);
}
Acad::ErrorStatus HostDwgItemFiler::readInt16(Adesk::Int16* value) {
  return readInteger(HostDwgItemType::kInt16, value);
}
Acad::ErrorStatus HostDwgItemFiler::readUInt16(Adesk::UInt16* value) {
  return readInteger(HostDwgItemType::kUInt16, value);
}
Acad::ErrorStatus HostDwgItemFiler::readInt32(Adesk::Int32* value) {
  return readInteger(HostDwgItemType::kInt32, value);
}
Acad::ErrorStatus HostDwgItemFiler::readUInt32(Adesk::UInt32* value) {
  return readInteger(HostDwgItemType::kUInt32, value);
}
Acad::ErrorStatus HostDwgItemFiler::readInt64(Adesk::Int64* value) {
  return readInteger(HostDwgItemType::kInt64, value);
}
Acad::ErrorStatus HostDwgItemFiler::readBoolean(Adesk::Boolean* value) {
  return readInteger(HostDwgItemType::kBoolean, value);
}

Acad::ErrorStatus HostDwgItemFiler::readBool(bool* value) {
  const HostDwgItem* item = next(HostDwgItemType::kBool, value);
  if (item == nullptr) return m_status;
  *value = item->integer != 0;
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::readDouble(double* value) {
  const HostDwgItem* item = next(HostDwgItemType::kDouble, value);
  if (item == nullptr) return m_status;
  *value = item->values[0];
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::readPoint2d(AcGePoint2d* value) {
  const HostDwgItem* item = next(HostDwgItemType::kPoint2d, value);
  if (item == nullptr) return m_status;
  value->set(item->values[0], item->values[1]);
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::readPoint3d(AcGePoint3d* value) {
  const HostDwgItem* item = next(HostDwgItemType::kPoint3d, value);
  if (item == nullptr) return m_status;
  value->set(item->values[0], item->values[1], item->values[2]);
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::readVector2d(AcGeVector2d* value) {
  const HostDwgItem* item = next(HostDwgItemType::kVector2d, value);
  if (item == nullptr) return m_status;
  value->set(item->values[0], item->values[1]);
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::readVector3d(AcGeVector3d* value) {
  const HostDwgItem* item = next(HostDwgItemType::kVector3d, value);
  if (item == nullptr) return m_status;
  value->set(item->values[0], item->values[1], item->values[2]);
  return Acad::eOk;
}

// Gives the caller a copy from acad_malloc, to be released with acad_free. Whatever the pointer
// held before is overwritten, not freed. An empty string still gets a buffer of one byte, the
// terminator.
Acad::ErrorStatus HostDwgItemFiler::readString(char** value) {
  const HostDwgItem* item = next(HostDwgItemType::kString, value);
  if (item == nullptr) return m_status;
  const std::size_t n = item->bytes.size();
  char* copy = static_cast<char*>(acad_malloc(n + 1));
  std::memcpy(copy, item->bytes.data(), n);
  copy[n] = '\0';
  *value = copy;
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::readBytes(void* buffer, Adesk::UInt32 size) {
  if (m_status != Acad::eOk) return m_status;
  // This test stands in for the output check in next(), which would refuse a null buffer even for
  // an empty block.
  if (buffer == nullptr && size > 0) return fail(Acad::eInvalidInput);
  // A raw block of another length would shift every later item.
  if (m_readPosition < itemCount() && itemAt(m_readPosition).type == HostDwgItemType::kBytes &&
      itemAt(m_readPosition).bytes.size() != size)
    return fail(Acad::eDwgObjectImproperlyRead);
  // The buffer may be null for an empty block; the output check is done above.
  const HostDwgItem* item = next(HostDwgItemType::kBytes, this);
  if (item == nullptr) return m_status;
  // memcpy must not be given a null pointer even for zero bytes, hence the test.
  if (size > 0) std::memcpy(buffer, item->bytes.data(), size);
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::readBChunk(ads_binary* value) {
  const HostDwgItem* item = next(HostDwgItemType::kBChunk, value);
  if (item == nullptr) return m_status;
  const std::size_t n = item->bytes.size();
  // An empty chunk gives a null buffer and length 0; otherwise the caller owns the copy.
  char* copy = nullptr;
  if (n > 0) {
    copy = static_cast<char*>(acad_malloc(n));
    std::memcpy(copy, item->bytes.data(), n);
  }
  // The length fits: writeBChunk takes it from a short, and fromBytes refuses chunks above 32767
  // bytes.
  value->clen = static_cast<short>(n);
  value->buf = copy;
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::readHandle(AcDbHandle* value) {
  const HostDwgItem* item = next(HostDwgItemType::kHandle, value);
  if (item == nullptr) return m_status;
  *value = item->handle;
  return Acad::eOk;
}

// Resolves a reference in one of two ways. Without a reading database the id kept by the writer is
// given back; with one, that id is ignored and the handle is looked up there, which lets items
// filed from one database be read into another. Items decoded by fromBytes carry a handle but no
// id, so they need the database.
Acad::ErrorStatus HostDwgItemFiler::readReference(HostDwgItemType type, AcDbObjectId* value) {
  const HostDwgItem* item = next(type, value);
  if (item == nullptr) return m_status;
  AcDbObjectId id;
  if (m_readingDatabase == nullptr) {
    id = item->id;
  } else if (!item->handle.isNull()) {
    // A handle the database does not know leaves the null id: the object is gone.
    if (hostLookUpHandle(m_readingDatabase, id, item->handle) != Acad::eOk) id.setNull();
  }
  // Null ids are not passed to translateId. A reference that ends up null still reads with eOk, so
  // the caller has to test the id itself.
  if (!id.isNull()) id = translateId(id);
  *value = id;
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::readSoftPointerId(AcDbSoftPointerId* value) {
  return readReference(HostDwgItemType::kSoftPointerId, value);
}
Acad::ErrorStatus HostDwgItemFiler::readHardPointerId(AcDbHardPointerId* value) {
  return readReference(HostDwgItemType::kHardPointerId, value);
}
Acad::ErrorStatus HostDwgItemFiler::readSoftOwnershipId(AcDbSoftOwnershipId* value) {
  return readReference(HostDwgItemType::kSoftOwnershipId, value);
}
Acad::ErrorStatus HostDwgItemFiler::readHardOwnershipId(AcDbHardOwnershipId* value) {
  return readReference(HostDwgItemType::kHardOwnershipId, value);
}

AcDbObjectId HostDwgItemFiler::translateId(const AcDbObjectId& id) { return id; }

// ---- writing ----

HostDwgItem& HostDwgItemFiler::append(HostDwgItemType type) {
  // Items are added at the end, wherever the read position is. A source's items have to be listed
  // first, or the new item would be put into a list that lacks the ones before it.
  if (m_source != nullptr) listSourcedItems();
  m_items.emplace_back();
  m_items.back().type = type;
  // The reference holds only until the next append, which may move the vector's storage.
  return m_items.back();
}

Acad::ErrorStatus HostDwgItemFiler::writeInt8(Adesk::Int8 value) {
  append(HostDwgItemType::kInt8).integer = value;
  return Acad::eOk;
}
Acad::ErrorStatus HostDwgItemFiler::writeInt16(Adesk::Int16 value) {
  append(HostDwgItemType::kInt16).integer = value;
  return Acad::eOk;
}
Acad::ErrorStatus HostDwgItemFiler::writeUInt16(Adesk::UInt16 value) {
  append(HostDwgItemType::kUInt16).integer = value;
  return Acad::eOk;
}
Acad::ErrorStatus HostDwgItemFiler::writeInt32(Adesk::Int32 value) {
  append(HostDwgItemType::kInt32).integer = value;
  return Acad::eOk;
}
Acad::ErrorStatus HostDwgItemFiler::writeUInt32(Adesk::UInt32 value) {
  append(HostDwgItemType::kUInt32).integer = value;
  return Acad::eOk;
}
Acad::ErrorStatus HostDwgItemFiler::writeInt64(Adesk::Int64 value) {
  append(HostDwgItemType::kInt64).integer = value;
  return Acad::eOk;
}
Acad::ErrorStatus HostDwgItemFiler::writeBoolean(Adesk::Boolean value) {
  append(HostDwgItemType::kBoolean).integer = value;
  return Acad::eOk;
}
Acad::ErrorStatus HostDwgItemFiler::writeBool(bool value) {
  // Stored as exactly 0 or 1, since fromBytes refuses any other value for this type.
  append(HostDwgItemType::kBool).integer = value ? 1 : 0;
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::writeDouble(double value) {
  append(HostDwgItemType::kDouble).values[0] = value;
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::writePoint2d(const AcGePoint2d& value) {
  HostDwgItem& item = append(HostDwgItemType::kPoint2d);
  item.values[0] = value.x;
  item.values[1] = value.y;
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::writePoint3d(const AcGePoint3d& value) {
  HostDwgItem& item = append(HostDwgItemType::kPoint3d);
  item.values[0] = value.x;
  item.values[1] = value.y;
  item.values[2] = value.z;
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::writeVector2d(const AcGeVector2d& value) {
  HostDwgItem& item = append(HostDwgItemType::kVector2d);
  item.values[0] = value.x;
  item.values[1] = value.y;
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::writeVector3d(const AcGeVector3d& value) {
  HostDwgItem& item = append(HostDwgItemType::kVector3d);
  item.values[0] = value.x;
  item.values[1] = value.y;
  item.values[2] = value.z;
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::writeString(const char* value) {
  // A null string is filed as an empty one, so readString gives back "" and not null.
  append(HostDwgItemType::kString).bytes = value != nullptr ? value : "";
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::writeBytes(const void* buffer, Adesk::UInt32 size) {
  // A refused write appends nothing, and its status also stops reads until rewind().
  if (buffer == nullptr && size > 0) return fail(Acad::eInvalidInput);
  append(HostDwgItemType::kBytes).bytes.assign(static_cast<const char*>(buffer), size);
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::writeBChunk(const ads_binary& value) {
  // A negative length has to be caught before the cast below, which would turn -1 into the largest
  // size_t.
  if (value.clen < 0 || (value.clen > 0 && value.buf == nullptr)) return fail(Acad::eInvalidInput);
  append(HostDwgItemType::kBChunk).bytes.assign(value.buf, static_cast<std::size_t>(value.clen));
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::writeHandle(const AcDbHandle& value) {
  append(HostDwgItemType::kHandle).handle = value;
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::writeReference(HostDwgItemType type, const AcDbObjectId& id) {
  HostDwgItem& item = append(type);
  // Both forms are kept: the id serves reading without a database, the handle serves lookup in a
  // database and the byte stream.
  item.id = id;
  item.handle = id.handle();
  if (!id.isNull()) {
    // Hard references are also gathered in the order written, duplicates included, with null ids
    // left out. The lists are filled only here: items taken in by swapItems, readFrom or fromBytes
    // do not appear in them.
    if (type == HostDwgItemType::kHardPointerId) m_hardPointerIds.push_back(id);
    if (type == HostDwgItemType::kHardOwnershipId) m_hardOwnershipIds.push_back(id);
  }
  return Acad::eOk;
}

Acad::ErrorStatus HostDwgItemFiler::writeSoftPointerId(const AcDbSoftPointerId& value) {
  return writeReference(HostDwgItemType::kSoftPointerId, value);
}
Acad::ErrorStatus HostDwgItemFiler::writeHardPointerId(const AcDbHardPointerId& value) {
  return writeReference(HostDwgItemType::kHardPointerId, value);
}
Acad::ErrorStatus HostDwgItemFiler::writeSoftOwnershipId(const AcDbSoftOwnershipId& value) {
  return writeReference(HostDwgItemType::kSoftOwnershipId, value);
}
Acad::ErrorStatus HostDwgItemFiler::writeHardOwnershipId(const AcDbHardOwnershipId& value) {
  return writeReference(HostDwgItemType::kHardOwnershipId, value);
}

// ---- position ----

Acad::ErrorStatus HostDwgItemFiler::seek(Adesk::Int64 offset, int method) {
  // Offsets count items, not bytes, from the start (0), the read position (1) or the end (2).
  Adesk::Int64 base;
  switch (method) {
    case 0: base = 0; break;
    case 1: base = static_cast<Adesk::Int64>(m_readPosition); break;
    case 2: base = static_cast<Adesk::Int64>(itemCount()); break;
    default: return Acad::eInvalidInput;
  }
  const Adesk::Int64 size = static_cast<Adesk::Int64>(itemCount());
  // Checked without forming base + offset, which could overflow.
  if (offset < -base || offset > size - base) return Acad::eInvalidInput;
  // With 10 items, method 2 and offset -3 lead to item 7. Offset 0 leads to 10, just past the last
  // item, which is allowed, though a read there fails. An earlier failure stays in m_status; only
  // rewind() clears it.
  m_readPosition = static_cast<std::size_t>(base + offset);
  return Acad::eOk;
}

// Clears the status along with the position, so the same items can be read again after a failure.
void HostDwgItemFiler::rewind() {
  m_readPosition = 0;
  m_status = Acad::eOk;
}

void HostDwgItemFiler::reserveItems(std::size_t more) {
  // The source's items must be in m_items first, or the sum below would leave them out.
  if (m_source != nullptr) listSourcedItems();
  m_items.reserve(m_items.size() + more);
}

// Drops the items, the source and the hard reference lists, but the vectors keep their storage, so
// a filer used again for records of like size need not allocate anew. The source itself is not
// changed.
void HostDwgItemFiler::clear() {
  m_items.clear();
  m_source = nullptr;
  m_hardPointerIds.clear();
  m_hardOwnershipIds.clear();
  rewind();
}

// Exchanges the lists without copying items: the caller receives what m_items held. Position,
// status and hard reference lists start afresh, and a source is let go, since reads would
// otherwise go on drawing from it and not from the new list.
void HostDwgItemFiler::swapItems(std::vector<HostDwgItem>& items) {
  m_hardPointerIds.clear();
  m_hardOwnershipIds.clear();
  rewind();
  m_items.swap(items);
  m_source = nullptr;
}

// Keeps only the source's address, so the source must live until reading is done or until a write,
// clear() or swapItems() lets go of it.
void HostDwgItemFiler::readFrom(HostDwgItemSource& source) {
  clear();
  m_source = &source;
  // No item has this index, so the first read asks the new source and does not return an item left
  // in the slot by an earlier one.
  m_sourcedIndex = SIZE_MAX;
}

// ---- bytes ----

std::vector<std::uint8_t> HostDwgItemFiler::toBytes() const {
  std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));
  out.push_back(kFormatVersion);
  putUInt(out, items().size(), 4);
  for (const HostDwgItem& item : m_items) {
    out.push_back(static_cast<std::uint8_t>(item.type));
    const std::size_t fixed = fixedPayloadSize(item.type);
    // The order of the branches matters: coordinates and handles have fixed sizes too, and would
    // otherwise be written from the integer field, which does not hold them.
    if (const int coordinates = hostDwgItemCoordinates(item.type); coordinates > 0) {
      for (int i = 0; i < coordinates; ++i) putUInt(out, doubleBits(item.values[i]), 8);
    } else if (item.type == HostDwgItemType::kHandle || hostDwgItemIsReference(item.type)) {
      // Ids have no meaning outside the running session, so the handle alone is written.
      putUInt(out, item.handle.value(), 8);
    } else if (fixed > 0) {
      putUInt(out, static_cast<std::uint64_t>(item.integer), fixed);
    } else {
      // Tag, length and content: the string "abc" takes 1 + 4 + 3 = 8 bytes, while a Point3d,
      // which needs no length, takes 1 + 24 = 25.
      putUInt(out, item.bytes.size(), 4);
      out.insert(out.end(), item.bytes.begin(), item.bytes.end());
    }
  }
  return out;
}

bool HostDwgItemFiler::fromBytes(const std::uint8_t* data, std::size_t size, HostDwgItemFiler& target,
                                 std::string& error) {
  const auto describe = [](std::size_t index, HostDwgItemType type, std::size_t offset) {
    return "item " + std::to_string(index) + " (" + hostDwgItemTypeName(type) + ") at offset " +
           std::to_string(offset) + ": ";
  };
  if (data == nullptr || size < kHeaderSize) {
    error = "item stream too short for its header: " + std::to_string(size) + " of " +
            std::to_string(kHeaderSize) + " bytes";
    return false;
  }
  if (std::memcmp(data, kSignature, sizeof kSignature) != 0) {
    error = "not an item stream: bad signature";
    return false;
  }
  if (data[3] != kFormatVersion) {
    error = "item stream format version " + std::to_string(data[3]) + " is not supported";
    return false;
  }
  const std::uint64_t count = getUInt(data + 4, 4);
  std::size_t pos = kHeaderSize;
  // Every item takes at least two bytes; a larger count cannot be true.
  if (count > (size - pos) / 2) {
    error = "item count " + std::to_string(count) + " exceeds what " + std::to_string(size - pos) +
            " bytes can hold";
    return false;
  }
  // Decoded into a vector kept between calls: a reader that loads one filer record after record
  // allocates no item storage once the largest record has been seen. The target is changed only on success.
  thread_local std::vector<HostDwgItem> items;
  // The vector outlives the call and may still hold items from a call that failed midway.
  items.clear();
  // The check above bounds this reservation: a stream of 100 bytes can ask for at most (100 - 8) /
  // 2 = 46 items, whatever count it claims.
  items.reserve(static_cast<std::size_t>(count));
  for (std::size_t index = 0; index < count; ++index) {
    const std::size_t itemOffset = pos;
    if (pos >= size) {
      error = "item " + std::to_string(index) + " at offset " + std::to_string(pos) + ": stream ends";
      return false;
    }
    // The tag is tested before the cast, so that the size and name lookups below get a type they
    // know.
    if (!isKnownTag(data[pos])) {
      error = "item " + std::to_string(index) + " at offset " + std::to_string(itemOffset) +
              ": unknown type tag " + std::to_string(data[pos]);
      return false;
    }
    const auto type = static_cast<HostDwgItemType>(data[pos++]);
    std::size_t payload = fixedPayloadSize(type);
    const bool prefixed = payload == 0;
    if (prefixed) {
      // Space is compared as size - pos because pos does not pass size, so the difference cannot
      // wrap. A sum such as pos + length could wrap where size_t has 32 bits, and a huge length
      // would then seem to fit.
      if (size - pos < 4) {
        error = describe(index, type, itemOffset) + "length needs 4 bytes, " + std::to_string(size - pos) +
                " left";
        return false;
      }
      const std::uint64_t length = getUInt(data + pos, 4);
      pos += 4;
      if (length > size - pos) {
        error = describe(index, type, itemOffset) + "length " + std::to_string(length) + " exceeds the " +
                std::to_string(size - pos) + " bytes left";
        return false;
      }
      payload = static_cast<std::size_t>(length);
    } else if (size - pos < payload) {
      error = describe(index, type, itemOffset) + "needs " + std::to_string(payload) + " bytes, " +
              std::to_string(size - pos) + " left";
      return false;
    }
    HostDwgItem& item = items.emplace_back();
    item.type = type;
    const std::uint8_t* p = data + pos;
    if (prefixed) {
      item.bytes.assign(reinterpret_cast<const char*>(p), payload);
      // readString returns zero-terminated text, so a zero byte inside would cut it short for the
      // caller without any error.
      if (type == HostDwgItemType::kString && item.bytes.find('\0') != std::string::npos) {
        error = describe(index, type, itemOffset) + "text holds a zero byte";
        return false;
      }
      if (type == HostDwgItemType::kBChunk && payload > kMaxChunk) {
        error = describe(index, type, itemOffset) + "chunk of " + std::to_string(payload) +
                " bytes exceeds 32767";
        return false;
      }
    } else if (const int coordinates = hostDwgItemCoordinates(type); coordinates > 0) {
      for (int i = 0; i < coordinates; ++i) item.values[i] = bitsDouble(getUInt(p + 8 * i, 8));
    } else if (type == HostDwgItemType::kHandle || hostDwgItemIsReference(type)) {
      item.handle = AcDbHandle(getUInt(p, 8));
    } else {
      const std::uint64_t raw = getUInt(p, payload);
      // Only kBool is held to 0 and 1; a kBoolean is a 4-byte integer and keeps whatever value was
      // stored.
      if (type == HostDwgItemType::kBool && raw > 1) {
        error = describe(index, type, itemOffset) + "value " + std::to_string(raw) + " is not 0 or 1";
        return false;
      }
      item.integer = widen(type, raw);
    }
    pos += payload;
  }
  // Bytes left over mean that the count and the content disagree; accepting them would lose items
  // without notice.
  if (pos != size) {
    error = std::to_string(size - pos) + " bytes follow the last item at offset " + std::to_string(pos);
    return false;
  }
  // Everything has been checked by now. clear() also resets the target's position, status, source
  // and hard reference lists, and the swap then leaves the target's old storage in the kept vector
  // for the next call.
  target.clear();
  target.m_items.swap(items);
  return true;
}
