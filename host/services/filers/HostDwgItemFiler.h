#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AcDbDwgFiler.h"
#include "HostApi.h"

class AcDbDatabase;

// Finds (creating if needed) the id of a handle in a reading database. The database
// installs it, so that the item filers, which sit below the database, name no database.
using HostHandleLookup = Acad::ErrorStatus (*)(AcDbDatabase* database, AcDbObjectId& id,
                                               const AcDbHandle& handle);
HOST_API bool hostSetHandleLookup(HostHandleLookup lookup);
Acad::ErrorStatus hostLookUpHandle(AcDbDatabase* database, AcDbObjectId& id, const AcDbHandle& handle);

// The type tag of one DWG item. The numbers are part of the byte form (toBytes).
enum class HostDwgItemType : std::uint8_t {
  kInt8 = 1,
  kInt16 = 2,
  kUInt16 = 3,
  kInt32 = 4,
  kUInt32 = 5,
  kBoolean = 6,
  kBool = 7,
  kDouble = 8,
  kPoint2d = 9,
  kPoint3d = 10,
  kVector2d = 11,
  kVector3d = 12,
  kString = 13,
  kBytes = 14,
  kBChunk = 15,
  kHandle = 16,
  kSoftPointerId = 17,
  kHardPointerId = 18,
  kSoftOwnershipId = 19,
  kHardOwnershipId = 20,
  kInt64 = 21,  // after the references: drawings written before it keep their numbers
};

// Whether an item of the type is an object reference (soft or hard, pointer or ownership).
inline bool hostDwgItemIsReference(HostDwgItemType type) {
  return type == HostDwgItemType::kSoftPointerId || type == HostDwgItemType::kHardPointerId ||
         type == HostDwgItemType::kSoftOwnershipId || type == HostDwgItemType::kHardOwnershipId;
}

// The number of doubles an item of the type holds: 1 for a double, 2 or 3 for points and
// vectors, 0 for every other type.
inline int hostDwgItemCoordinates(HostDwgItemType type) {
  switch (type) {
    case HostDwgItemType::kDouble: return 1;
    case HostDwgItemType::kPoint2d:
    case HostDwgItemType::kVector2d: return 2;
    case HostDwgItemType::kPoint3d:
    case HostDwgItemType::kVector3d: return 3;
    default: return 0;
  }
}

// "Int16", "HardPointerId", ...; "unknown" for a number that is no type.
HOST_API const char* hostDwgItemTypeName(HostDwgItemType type);

// One item as written. Integers are kept in `integer` (Int8, Int16 and Int32 sign-extended,
// the unsigned types zero-extended, Bool as 0 or 1), doubles, points and vectors in
// `values`, texts and raw bytes in `bytes`. A reference keeps the referenced object's
// handle and, in memory, the id that was written (null once it came from bytes).
// The type last, beside the id, so that no padding follows either: 80 bytes an item with a
// 32-byte string (a block's list of entities holds one per entity while it is read).
struct HostDwgItem {
  Adesk::Int64 integer = 0;
  double values[3] = {0.0, 0.0, 0.0};
  std::string bytes;
  AcDbHandle handle;
  AcDbObjectId id;
  HostDwgItemType type = HostDwgItemType::kInt32;
};

// Items handed out one at a time from a stream the filer does not hold, so that a record of
// very many items (a block's list of entities read from a file) is never laid out as a list.
// The stream is checked whole before it is handed out: itemAt() does not fail below count().
class HostDwgItemSource {
 public:
  virtual ~HostDwgItemSource() = default;
  virtual std::size_t count() const = 0;
  // The item at the index into item, every field set; quickest asked in order (a source
  // keeps its own place, so that filers copied from one another may share it).
  virtual void itemAt(std::size_t index, HostDwgItem& item) = 0;
};

// The host's DWG filer: an in-memory stream of typed items. Writes append, reads consume
// in order from the read position.
//
// Statuses: reading an item of another type than the one stored, an item of raw bytes of
// another length, or past the last item answers eDwgObjectImproperlyRead (67); a null output
// pointer or a bad write (a negative chunk length, a null buffer with a length) answers
// eInvalidInput (3). Either becomes the filer status. From the first failed read on, every
// read answers the filer status without reading, since the stream position no longer
// matches the record; resetFilerStatus() or rewind() lets reading go on. Writes are never
// refused for an earlier failure.
//
// References are written as the referenced object's handle plus the pointer kind, and read
// back as ids: through the reading database's handles when the filer has one (file round
// trips keep identity, a handle missing there reads as the null id), else as the id that was
// written (copies and undo in the same process; an item that came from bytes then reads as
// the null id). Every id read then passes translateId, which the clone filers override.
class HOST_API HostDwgItemFiler : public AcDbDwgFiler {
 public:
  explicit HostDwgItemFiler(AcDb::FilerType type = AcDb::kFileFiler, AcDbDatabase* readingDatabase = nullptr);
  ~HostDwgItemFiler() override;

  Acad::ErrorStatus filerStatus() const override { return m_status; }
  AcDb::FilerType filerType() const override { return m_type; }
  void setFilerStatus(Acad::ErrorStatus status) override { m_status = status; }
  void resetFilerStatus() override { m_status = Acad::eOk; }
  std::size_t hostItemsLeft() const override { return atEnd() ? 0 : itemCount() - m_readPosition; }
  Acad::ErrorStatus dwgVersion(AcDb::AcDbDwgVersion& version,
                               AcDb::MaintenanceReleaseVersion& maintenance) const override;
  void setDwgVersion(AcDb::AcDbDwgVersion version, AcDb::MaintenanceReleaseVersion maintenance);

  Acad::ErrorStatus readInt8(Adesk::Int8* value) override;
  Acad::ErrorStatus writeInt8(Adesk::Int8 value) override;
  Acad::ErrorStatus readInt16(Adesk::Int16* value) override;
  Acad::ErrorStatus writeInt16(Adesk::Int16 value) override;
  Acad::ErrorStatus readUInt16(Adesk::UInt16* value) override;
  Acad::ErrorStatus writeUInt16(Adesk::UInt16 value) override;
  Acad::ErrorStatus readInt32(Adesk::Int32* value) override;
  Acad::ErrorStatus writeInt32(Adesk::Int32 value) override;
  Acad::ErrorStatus readUInt32(Adesk::UInt32* value) override;
  Acad::ErrorStatus writeUInt32(Adesk::UInt32 value) override;
  Acad::ErrorStatus readInt64(Adesk::Int64* value) override;
  Acad::ErrorStatus writeInt64(Adesk::Int64 value) override;
  Acad::ErrorStatus readBoolean(Adesk::Boolean* value) override;
  Acad::ErrorStatus writeBoolean(Adesk::Boolean value) override;
  Acad::ErrorStatus readBool(bool* value) override;
  Acad::ErrorStatus writeBool(bool value) override;
  Acad::ErrorStatus readDouble(double* value) override;
  Acad::ErrorStatus writeDouble(double value) override;
  Acad::ErrorStatus readPoint2d(AcGePoint2d* value) override;
  Acad::ErrorStatus writePoint2d(const AcGePoint2d& value) override;
  Acad::ErrorStatus readPoint3d(AcGePoint3d* value) override;
  Acad::ErrorStatus writePoint3d(const AcGePoint3d& value) override;
  Acad::ErrorStatus readVector2d(AcGeVector2d* value) override;
  Acad::ErrorStatus writeVector2d(const AcGeVector2d& value) override;
  Acad::ErrorStatus readVector3d(AcGeVector3d* value) override;
  Acad::ErrorStatus writeVector3d(const AcGeVector3d& value) override;
  Acad::ErrorStatus readString(char** value) override;
  Acad::ErrorStatus writeString(const char* value) override;
  Acad::ErrorStatus readBytes(void* buffer, Adesk::UInt32 size) override;
  Acad::ErrorStatus writeBytes(const void* buffer, Adesk::UInt32 size) override;
  Acad::ErrorStatus readBChunk(ads_binary* value) override;
  Acad::ErrorStatus writeBChunk(const ads_binary& value) override;
  Acad::ErrorStatus readHandle(AcDbHandle* value) override;
  Acad::ErrorStatus writeHandle(const AcDbHandle& value) override;
  Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* value) override;
  Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& value) override;
  Acad::ErrorStatus readHardPointerId(AcDbHardPointerId* value) override;
  Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& value) override;
  Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId* value) override;
  Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& value) override;
  Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* value) override;
  Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& value) override;

  Adesk::Int64 tell() const override { return static_cast<Adesk::Int64>(m_readPosition); }
  // Positions outside [0, number of items] answer eInvalidInput and leave the position.
  Acad::ErrorStatus seek(Adesk::Int64 offset, int method) override;

  // The database whose handles references are resolved in when read.
  AcDbDatabase* readingDatabase() const { return m_readingDatabase; }
  void setReadingDatabase(AcDbDatabase* db) { m_readingDatabase = db; }

  // Id translation of every id read (not null). The default keeps the id.
  virtual AcDbObjectId translateId(const AcDbObjectId& id);

  // The items and the read position. Asked of a filer reading a source, the list is made of
  // the source's items, which the filer then holds as its own.
  const std::vector<HostDwgItem>& items() const {
    if (m_source != nullptr) listSourcedItems();
    return m_items;
  }
  std::size_t itemCount() const { return m_source != nullptr ? m_source->count() : m_items.size(); }
  std::size_t readPosition() const { return m_readPosition; }
  bool atEnd() const { return m_readPosition >= itemCount(); }
  // Reads the source's items instead of a list (rewound, status reset, no recorded
  // references) until the list is asked for, written to, swapped or cleared; the source
  // outlives that, and any copy of the filer made meanwhile.
  void readFrom(HostDwgItemSource& source);
  bool readsSource() const { return m_source != nullptr; }
  // Reads again from the first item, with the filer status reset.
  void rewind();
  // Drops all items and the recorded references; the status is reset.
  void clear();
  // Room for that many more items: a record of very many (a block's entities) is laid out
  // once instead of copied at every doubling.
  void reserveItems(std::size_t more);
  // Takes the given items as its own, as fromBytes does once they are checked (read position
  // and status reset, no recorded references); items receives the former ones, so that a
  // reader decoding record after record reuses their storage.
  void swapItems(std::vector<HostDwgItem>& items);

  // Non-null ids written as hard pointers and as hard ownerships, in write order: a wblock
  // clone takes these objects along, a purge counts them as in use.
  const std::vector<AcDbObjectId>& hardPointerIds() const { return m_hardPointerIds; }
  const std::vector<AcDbObjectId>& hardOwnershipIds() const { return m_hardOwnershipIds; }

  // The items as bytes, little-endian:
  //   header   'H' 'D' 'I' 1 (format version), UInt32 number of items
  //   item     UInt8 type tag (HostDwgItemType), then the payload:
  //            Int8, Bool: 1 byte (Bool 0 or 1); Int16, UInt16: 2; Int32, UInt32, Boolean: 4;
  //            Int64: 8; Double: 8 (IEEE 754 bits); Point2d, Vector2d: 16; Point3d, Vector3d: 24;
  //            Handle and the four reference kinds: UInt64 handle (0 = null);
  //            String, Bytes, BChunk: UInt32 length, then the bytes (no terminator; a
  //            string holds no zero byte, a chunk at most 32767 bytes).
  // Nothing may follow the last item.
  std::vector<std::uint8_t> toBytes() const;
  // Replaces the target's items by those of the bytes and rewinds it; its filer type and
  // reading database stay. Damaged input (truncated, unknown tag, bad length, trailing
  // bytes) answers false with a message naming the item and offset, and leaves the target
  // unchanged.
  static bool fromBytes(const std::uint8_t* data, std::size_t size, HostDwgItemFiler& target,
                        std::string& error);

 private:
  const HostDwgItem* next(HostDwgItemType type, const void* output);
  const HostDwgItem& itemAt(std::size_t index) { return m_source == nullptr ? m_items[index] : sourcedItem(index); }
  const HostDwgItem& sourcedItem(std::size_t index);
  void listSourcedItems() const;
  Acad::ErrorStatus fail(Acad::ErrorStatus status);
  HostDwgItem& append(HostDwgItemType type);
  Acad::ErrorStatus writeReference(HostDwgItemType type, const AcDbObjectId& id);
  Acad::ErrorStatus readReference(HostDwgItemType type, AcDbObjectId* id);
  template <typename T>
  Acad::ErrorStatus readInteger(HostDwgItemType type, T* value);

  AcDb::FilerType m_type;
  AcDbDatabase* m_readingDatabase;
  Acad::ErrorStatus m_status = Acad::eOk;
  AcDb::AcDbDwgVersion m_version = AcDb::kDHL_CURRENT;
  AcDb::MaintenanceReleaseVersion m_maintenance = AcDb::kMReleaseCurrent;
  // Mutable for items(), which lists a source's items when asked.
  mutable std::vector<HostDwgItem> m_items;
  std::size_t m_readPosition = 0;
  mutable HostDwgItemSource* m_source = nullptr;
  HostDwgItem m_sourced;  // the source's item last read, and its index
  std::size_t m_sourcedIndex = SIZE_MAX;
  std::vector<AcDbObjectId> m_hardPointerIds;
  std::vector<AcDbObjectId> m_hardOwnershipIds;
};
