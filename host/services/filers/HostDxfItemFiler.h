#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AcDbDxfFiler.h"
#include "HostApi.h"

class AcDbDatabase;

// One DXF item: its group code and value. A reference written by an object holds the id
// (a file writer prints id.handle()); a reference parsed from a file holds the handle and is
// turned into an id when it is read. A group whose value does not suit its code (a real group
// of "-inf", a point without its y group) is kRaw: its value line as the file held it, which
// only a proxy keeps and writes back; reading it is an error. A kRaw item of code
// kNoGroupCode holds a pair as the file had it, whose code line is no group code or a code this
// field cannot hold: bytes hold its code line and its value line, a line feed between them.
struct HostDxfItem {
  // The numbers are filed with a proxy's items in the native format: new kinds go last.
  enum class Value : std::uint8_t { kText, kInteger, kReal, kPoint, kBinary, kId, kHandle, kInteger64, kRaw };
  static constexpr short kNoGroupCode = -32768;

  short code = 0;
  Value value = Value::kInteger;
  bool unsignedInteger = false;        // kInteger: the file wrote the value above INT32_MAX
  Adesk::Int32 integer = 0;            // the 32-bit value as written
  Adesk::Int64 integer64 = 0;          // kInteger64 (groups 160-169)
  double coordinates[3] = {0.0, 0.0, 0.0};  // kReal: [0]; kPoint: x, y, z
  int dimensions = 0;                  // kPoint: 2 or 3 (a 2D point has no z group in a file)
  std::string bytes;                   // kText, kBinary, kRaw
  AcDbObjectId id;                     // kId
  AcDbHandle handle;                   // kHandle
};

// The host's DXF filer: items in memory, in written order. Doubles are kept exact; a file
// writer must print them with enough digits to read back the same value ("%.17g").
//
// Texts and binary values that readItem hands out point into the filer's own items: the
// reader must not free them, and they stay valid while the filer lives and its items are
// not changed (at least until the next read).
class HOST_API HostDxfItemFiler : public AcDbDxfFiler {
 public:
  // Bag filer (3) for DXF in memory, file filer (0) for files.
  explicit HostDxfItemFiler(AcDb::FilerType type = AcDb::kBagFiler);
  ~HostDxfItemFiler() override;

  Acad::ErrorStatus filerStatus() const override { return m_status; }
  AcDb::FilerType filerType() const override { return m_type; }
  void resetFilerStatus() override;
  const char* errorMessage() const override { return m_message.c_str(); }

  Adesk::Boolean atSubclassData(const char* subclassName) override;
  Acad::ErrorStatus readItem(resbuf* item) override;
  Acad::ErrorStatus pushBackItem() override;
  Adesk::Boolean atEOF() const override { return m_readPosition >= m_items.size(); }
  std::size_t hostItemsLeft() const override { return atEOF() ? 0 : m_items.size() - m_readPosition; }

  Acad::ErrorStatus dwgVersion(AcDb::AcDbDwgVersion& version,
                               AcDb::MaintenanceReleaseVersion& maintenance) const override;
  void setDwgVersion(AcDb::AcDbDwgVersion version, AcDb::MaintenanceReleaseVersion maintenance);
  // True unless set otherwise.
  Adesk::Boolean includesDefaultValues() const override { return m_includesDefaults; }
  void setIncludesDefaultValues(bool include) { m_includesDefaults = include; }
  int precision() const override { return m_precision; }
  void setPrecision(int precision) override { m_precision = precision; }

  Acad::ErrorStatus writeString(AcDb::DxfCode code, const char* value) override;
  Acad::ErrorStatus writeInt8(AcDb::DxfCode code, Adesk::Int8 value) override;
  Acad::ErrorStatus writeInt16(AcDb::DxfCode code, Adesk::Int16 value) override;
  Acad::ErrorStatus writeUInt16(AcDb::DxfCode code, Adesk::UInt16 value) override;
  Acad::ErrorStatus writeInt32(AcDb::DxfCode code, Adesk::Int32 value) override;
  Acad::ErrorStatus writeUInt32(AcDb::DxfCode code, Adesk::UInt32 value) override;
  Acad::ErrorStatus writeBoolean(AcDb::DxfCode code, Adesk::Boolean value) override;
  Acad::ErrorStatus writeBool(AcDb::DxfCode code, Adesk::Boolean value) override;
  Acad::ErrorStatus writeDouble(AcDb::DxfCode code, double value, int precision = kDfltPrec) override;
  Acad::ErrorStatus writePoint2d(AcDb::DxfCode code, const AcGePoint2d& value,
                                 int precision = kDfltPrec) override;
  Acad::ErrorStatus writePoint3d(AcDb::DxfCode code, const AcGePoint3d& value,
                                 int precision = kDfltPrec) override;
  Acad::ErrorStatus writeVector2d(AcDb::DxfCode code, const AcGeVector2d& value,
                                  int precision = kDfltPrec) override;
  Acad::ErrorStatus writeVector3d(AcDb::DxfCode code, const AcGeVector3d& value,
                                  int precision = kDfltPrec) override;
  Acad::ErrorStatus writeObjectId(AcDb::DxfCode code, const AcDbObjectId& value) override;
  Acad::ErrorStatus writeBinaryChunk(AcDb::DxfCode code, const ads_binary& value) override;

  // Items go to the sink as they are written, instead of into the list, for a writer that
  // needs none of them after; a null sink: into the list again.
  using ItemSink = void (*)(void* context, const HostDxfItem& item);
  void setItemSink(ItemSink sink, void* context) {
    m_sink = sink;
    m_sinkContext = context;
  }

  // The items, for a file writer, and the way in for a file reader: appendItem checks that
  // the value suits the code's kind (eInvalidDxfCode otherwise, without touching the filer
  // status) and that a binary value fits a chunk (at most 32767 bytes).
  const std::vector<HostDxfItem>& items() const { return m_items; }
  Acad::ErrorStatus appendItem(const HostDxfItem& item);
  // Room for the items a reader is about to append.
  void reserveItems(std::size_t count) { m_items.reserve(count); }
  // A reader's items taken as they are, without a copy, when the filer holds none and every
  // one would pass appendItem; false (nothing taken) otherwise. giveBackItems returns them.
  bool borrowItems(std::vector<HostDxfItem>& items);
  void giveBackItems(std::vector<HostDxfItem>& items) {
    items.swap(m_items);
    m_items.clear();
    m_readPosition = 0;
  }
  // The database whose handles turn the references parsed from a file into ids; without
  // one, and for a handle it does not know, such a reference reads as the null id.
  AcDbDatabase* readingDatabase() const { return m_readingDatabase; }
  void setReadingDatabase(AcDbDatabase* db) { m_readingDatabase = db; }

  std::size_t readPosition() const { return m_readPosition; }
  // Reads again from the first item; the status is kept.
  void rewind();
  // Drops the items; status and message are reset.
  void clear();

 protected:
  void hostSetError(Acad::ErrorStatus status, const std::string& message) override;

 private:
  Acad::ErrorStatus store(HostDxfItem&& item);

  AcDb::FilerType m_type;
  Acad::ErrorStatus m_status = Acad::eOk;
  std::string m_message;
  AcDb::AcDbDwgVersion m_version = AcDb::kDHL_CURRENT;
  AcDb::MaintenanceReleaseVersion m_maintenance = AcDb::kMReleaseCurrent;
  bool m_includesDefaults = true;
  int m_precision = kDfltPrec;
  AcDbDatabase* m_readingDatabase = nullptr;
  std::vector<HostDxfItem> m_items;
  std::size_t m_readPosition = 0;
  bool m_canPushBack = false;
  ItemSink m_sink = nullptr;
  void* m_sinkContext = nullptr;
};
