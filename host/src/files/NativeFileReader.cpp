// Reading the native drawing format (NativeFile.h). Reading goes on past every damaged
// record: the record is named in the report and everything readable is kept.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <set>

#include "FileScopes.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbEntity.h"
#include "AcDbLayout.h"
#include "AcDbProxyObject.h"
#include "AcDbSymbolTable.h"
#include "AcDbViewport.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcRxClass.h"
#include "AcUt.h"
#include "DxfClasses.h"
#include "DxfKeptGroups.h"
#include "DxfKeptSections.h"
#include "HostDwgItemFiler.h"
#include "HostText.h"
#include "MappedFile.h"
#include "NativeFile.h"
#include "NativeFileFormat.h"
#include "RepeatedKeys.h"

namespace {

using host::native::ByteReader;
using host::native::ClassEntry;

constexpr std::size_t kPreambleSize = host::native::kMagicSize + 4;

std::string handleText(AcDbHandle handle) {
  char text[17];
  handle.getIntoAsciiBuffer(text);
  return text;
}

std::string flagsText(std::uint8_t flags) {
  static const char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[flags >> 4] + kDigits[flags & 15];
}

bool isTag(const std::uint8_t* at, const char* tag) { return std::memcmp(at, tag, 4) == 0; }

bool knownTag(const std::uint8_t* at) {
  using namespace host::native;
  return isTag(at, kHeaderTag) || isTag(at, kClassTag) || isTag(at, kObjectTag) || isTag(at, kEndTag);
}

std::uint32_t u32At(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Fuzzing builds take every checksum as right, so that the fuzzer reaches the records behind.
bool checksumMatches(const std::uint8_t* payload, std::size_t size, std::uint32_t checksum) {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  (void)payload, (void)size, (void)checksum;
  return true;
#else
  return host::native::crc32(payload, size) == checksum;
#endif
}

// The entries of a class table. False when it does not read whole, with what is wrong in
// error; the entries before the damage are taken.
// An item stream in the form of the version: compact from version 3 on.
bool loadItems(std::uint32_t version, const std::uint8_t* data, std::size_t size, HostDwgItemFiler& target,
               std::vector<HostDwgItem>& scratch, std::string& error) {
  if (version >= 3) return host::native::itemsFromCompact(data, size, version, target, scratch, error);
  return host::native::itemsFromOwnForm(data, size, target, error);
}

bool parseClassTable(std::uint32_t version, const std::uint8_t* payload, std::size_t size,
                     std::vector<ClassEntry>& classes, std::string& error) {
  HostDwgItemFiler items;
  std::vector<HostDwgItem> scratch;
  if (!loadItems(version, payload, size, items, scratch, error)) {
    error = "damaged class table (" + error + "); no object can be made";
    return false;
  }
  Adesk::UInt32 count = 0;
  if (items.readUInt32(&count) != Acad::eOk) {
    error = "damaged class table: no class count";
    return false;
  }
  for (Adesk::UInt32 i = 0; i < count; ++i) {
    char* texts[3] = {nullptr, nullptr, nullptr};
    Adesk::Int32 numbers[3] = {0, 0, 0};
    bool entity = false;
    for (char*& text : texts) items.readString(&text);
    for (Adesk::Int32& n : numbers) items.readInt32(&n);
    items.readBool(&entity);
    if (items.filerStatus() == Acad::eOk)
      classes.push_back({texts[0], texts[1], texts[2], numbers[0], numbers[1], numbers[2], entity});
    for (char* text : texts) acad_free(text);
    if (items.filerStatus() != Acad::eOk) {
      error = "damaged class table at class " + std::to_string(i) + "; the classes after it are unknown";
      return false;
    }
  }
  if (!items.atEnd()) error = "items after the last class are ignored";
  return true;
}

bool sameClasses(const std::vector<ClassEntry>& a, const std::vector<ClassEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const ClassEntry& x, const ClassEntry& y) { return x.key() == y.key(); });
}

// Records of more items than this are read without a list of their items, and keep no item
// storage of their size for the small records after them.
constexpr std::size_t kItemsKept = 4096;

bool manyItems(const ByteReader::Bytes& items) {
  if (items.size <= kItemsKept) return false;  // an item takes at least a byte
  const std::uint8_t* p = items.data;
  std::uint64_t count = 0;
  return host::native::readVarint(p, items.data + items.size, count) && count > kItemsKept;
}

struct ObjectRecord {
  std::size_t number = 0;
  AcDbHandle handle;
  std::uint32_t classIndex = 0;
  AcDbHandle owner;
  std::uint8_t flags = 0;
  // Both lie in the data being read, which outlives the reader.
  ByteReader::Bytes items;
  ByteReader::Bytes graphics;
  // What a DXF file held beyond the host's form (AcDbDatabase::HostKeptRecord); optional.
  ByteReader::Bytes keptGroups, keptFollowing;
  std::uint64_t keptForm = 0;
};

// Where an object record lies: all the reader keeps of it between the scan and the build, so
// that a large drawing holds no decoded copy of its record headers. The header is decoded
// again where it is needed.
struct RecordPlace {
  const std::uint8_t* payload = nullptr;
  std::uint32_t size = 0;  // a section's length is 32 bits
  Adesk::Int32 entry = 0;  // the number of the entry made for its handle, once made
  std::size_t number = 0;
  // Kept from the scan, so that making the entries does not read the file a third time.
  AcDbHandle handle;
};

class NativeReader {
 public:
  NativeReader(const std::uint8_t* data, std::size_t size, HostReadReport& report)
      : m_data(data), m_size(size), m_report(report) {}

  std::unique_ptr<AcDbDatabase> read();

 private:
  void problem(const std::string& type, const std::string& handle, std::size_t number,
               const std::string& message) {
    m_report.add(type, handle, number, message);
  }
  void scanSections();
  std::size_t countSections() const;
  std::size_t findNextSection(std::size_t from) const;
  void takeSection(const char* tag, const std::uint8_t* payload, std::size_t size, std::size_t number);
  void readHeader(const std::uint8_t* payload, std::size_t size, std::size_t number);
  static bool isKnownSetting(const std::string& name);
  void takeClassTable(const std::uint8_t* payload, std::size_t size, std::size_t number);
  void readObjectRecord(const std::uint8_t* payload, std::size_t size, std::size_t number);
  // False when the fields do not fill the record exactly; handleRead tells whether the
  // handle itself came out whole.
  bool decodeObjectRecord(const RecordPlace& place, ObjectRecord& record, bool& handleRead) const;
  std::string typeOf(const ObjectRecord& record) const;

  AcRxClass* classFor(std::uint32_t index);
  bool holdsMembers(std::uint32_t index) const { return m_resolved[index].first && m_holdsMembers[index]; }
  // A table or a table record (block records among them).
  bool isTableKind(std::uint32_t index) {
    return index < m_classes.size() && classFor(index) != nullptr && m_tableKind[index];
  }
  void buildObject(AcDbDatabase& db, const ObjectRecord& record, AcDbObjectId madeId);
  void placeNeighbours();
  void nameDamagedRecords(AcDbDatabase& db);
  void settleOwners();
  void replaceUnreadable(AcDbDatabase& db);
  void nameRepeatedKeys();
  void noteOwner(AcDbObjectId id, const ObjectRecord& record);
  void replaceMissingContainers(AcDbDatabase& db);
  void keepMembersOfTheirKind();
  void takeEarlierForms(AcDbDatabase& db);
  void applyHeader(AcDbDatabase& db);
  void recoverWellKnownIds(AcDbDatabase& db, AcDbDatabase::HostWellKnownIds& known);
  void applyHeaderIds(AcDbDatabase& db);
  void keepHandles(AcDbDatabase& db);
  void noteHeldHandles(AcDbObject* obj, const std::vector<HostDxfItem>& dxfItems);
  void raiseSeedAboveHeldHandles(AcDbDatabase& db);
  void holdHandle(AcDbHandle handle);
  AcDbObjectId headerId(AcDbDatabase& db, const char* name) const;
  template <typename IdOf>
  static AcDbDatabase::HostWellKnownIds headerWellKnownIds(IdOf id);

  bool load(const std::uint8_t* data, std::size_t size, HostDwgItemFiler& target, std::string& error) {
    return loadItems(m_version, data, size, target, m_scratch, error);
  }

  const std::uint8_t* m_data;
  std::size_t m_size;
  HostReadReport& m_report;
  std::uint32_t m_version = 0;
  std::vector<HostDwgItem> m_scratch;  // compact item streams are decoded here, then swapped into a filer
  // One filer loaded record after record, so that its item storage is reused.
  HostDwgItemFiler m_filer{AcDb::kFileFiler, nullptr};
  host::native::CompactItemSource m_source;  // the items of the record read, when streamed
  bool m_sawHeader = false, m_sawClasses = false, m_classesWhole = false;
  std::map<std::string, HostDwgItem> m_header;
  std::vector<ClassEntry> m_classes;
  std::vector<std::pair<bool, AcRxClass*>> m_resolved;  // by class number: looked up, class
  std::vector<bool> m_holdsMembers;  // by class number: a table or a block record
  std::vector<bool> m_tableKind;     // by class number: a table or a table record
  // Tables and block records read, whose members are checked once every record is read.
  std::vector<AcDbObjectId> m_containers;
  // Viewports and layouts with kept DXF groups, whose earlier form is told once every record
  // is read.
  std::vector<AcDbObjectId> m_keptEarlierForms;
  // An object record whose checksum failed: its problem in the report, the handle it holds
  // (0 when unreadable), and the handles of the whole records around it (records come in
  // handle order), from which its true handle is told again.
  struct DamagedRecord {
    std::size_t problem = 0, number = 0;
    std::uint64_t handle = 0;
    std::size_t recordsBefore = 0;
    std::uint64_t previous = 0, next = UINT64_MAX;
  };
  std::vector<DamagedRecord> m_damaged;
  std::map<std::uint64_t, std::size_t> m_damagedNumbers;  // record number by handle told
  HostLargeArray<RecordPlace> m_records;
  // The highest handle of extended data (1005) and of DXF items (an XRECORD's data) read.
  AcDbHandle m_highestHeld;
  AcDbHandle m_lastOwner;
  AcDbObjectId m_lastOwnerId;
  // The owners records name, once for each run of records of one owner.
  std::vector<AcDbObjectId> m_owners;
  // Objects whose items name another owner than their record does (never so in a file a
  // build wrote), with the record's owner.
  struct OwnerDisagreement {
    AcDbObjectId id, recordOwner;
    std::size_t number = 0;
    std::string type;
  };
  std::vector<OwnerDisagreement> m_ownerDisagreements;
  // Layouts and dictionaries whose readers failed: left out, and one of their kind made in
  // their place once every record is read. A dictionary's entries are those its items name.
  struct Unreadable {
    AcDbObjectId id, owner;
    std::size_t number = 0;
    std::string type, failure;
    std::vector<std::pair<std::string, AcDbHandle>> entries;
  };
  std::vector<Unreadable> m_unreadable;
  // Dictionaries whose record gives a key more than once (hostRepeatedKeys).
  struct Repeated {
    AcDbObjectId id;
    std::size_t number = 0;
    std::string type;
  };
  std::vector<Repeated> m_repeated;
};

std::unique_ptr<AcDbDatabase> NativeReader::read() {
  std::uint32_t version = 0;
  if (!hostIsNativeDrawing(m_data, m_size, &version)) {
    problem("", "", 0, "not a cadhost drawing: the magic text \"CADHOST-DRAWING\" is missing");
    return nullptr;
  }
  if (m_size < kPreambleSize) {
    problem("", "", 0, "the file ends inside its format version: it is truncated");
    return nullptr;
  }
  if (version > hostNativeFormatVersion) {
    problem("", "", 0,
            "the drawing has format version " + std::to_string(version) +
                ", newer than this program reads (" + std::to_string(hostNativeFormatVersion) +
                "); open it with a newer cadhost");
    return nullptr;
  }
  if (version == 0) {
    problem("", "", 0, "the format version is 0, which no cadhost writes: the file is damaged");
    return nullptr;
  }
  m_version = version;

  scanSections();
  placeNeighbours();
  if (!m_sawHeader) problem("HEAD", "", 0, "the header is missing; default settings are used");
  if (!m_sawClasses) problem("CLAS", "", 0, "the class table is missing; no object can be made");

  auto db = std::make_unique<AcDbDatabase>(false, true);
  host::files::ReadingScope scope(db.get());
  // An entry for every handle first, so that references to objects later in the file
  // resolve while earlier objects are read.
  db->hostReserveObjects(m_records.size());
  // Entry numbers only grow: an entry numbered above every one made before was made now, and
  // a handle whose entry is numbered from the first one made here on was named by an earlier
  // record. The records kept stay in place, in file order.
  Adesk::Int32 firstMade = 0, lastMade = 0;
  std::size_t kept = 0;
  ObjectRecord record;
  bool handleRead = false;
  for (const RecordPlace& place : m_records) {
    // Only the handle here; the whole header where there is something to report.
    const AcDbHandle handle = place.handle;
    if (handle.isNull()) {
      decodeObjectRecord(place, record, handleRead);
      problem(typeOf(record), "0", record.number, "the record has the null handle; left out");
      continue;
    }
    AcDbObjectId id;
    db->getAcDbObjectId(id, true, handle);
    const Adesk::Int32 serial = id.asOldId();
    if (serial > lastMade) {
      if (firstMade == 0) firstMade = serial;
      lastMade = serial;
    } else if (firstMade != 0 && serial >= firstMade) {
      decodeObjectRecord(place, record, handleRead);
      problem(typeOf(record), handleText(record.handle), record.number, "a second record with this handle; left out");
      continue;
    }
    m_records[kept] = place;
    m_records[kept++].entry = serial;
  }
  m_records.resize(kept);
  applyHeaderIds(*db);
  const auto build = [&](const RecordPlace& place) {
    decodeObjectRecord(place, record, handleRead);
    buildObject(*db, record, AcDbObjectId::fromSerial(place.entry));
    // The filer lets go of a streamed record's source; a record of very many items laid out as
    // a list keeps no storage of its size for the small records after it.
    if (m_filer.readsSource()) m_filer.clear();
    if (m_scratch.capacity() > kItemsKept) std::vector<HostDwgItem>().swap(m_scratch);
    if (m_filer.items().capacity() > kItemsKept) {
      std::vector<HostDwgItem> none;
      m_filer.swapItems(none);
    }
  };
  // The tables and their records first, then every other record, each in handle order: other
  // records' readers look names up in the tables and open the current records, as they do in a
  // DXF file, which holds its tables first. Handles alone would put a linetype made after a
  // style behind the style that names it.
  std::vector<bool> table(m_records.size());
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    decodeObjectRecord(m_records[i], record, handleRead);
    table[i] = isTableKind(record.classIndex);
  }
  for (bool tables : {true, false})
    for (std::size_t i = 0; i < m_records.size(); ++i)
      if (table[i] == tables) build(m_records[i]);
  raiseSeedAboveHeldHandles(*db);
  nameDamagedRecords(*db);
  settleOwners();
  replaceMissingContainers(*db);
  replaceUnreadable(*db);
  nameRepeatedKeys();
  keepMembersOfTheirKind();
  applyHeader(*db);
  host::files::repairLayoutLinks(*db, m_report);
  takeEarlierForms(*db);
  return db;
}

// Kept records of a drawing an earlier build wrote (host::dxf::takeEarlierForm).
void NativeReader::takeEarlierForms(AcDbDatabase& db) {
  if (m_keptEarlierForms.empty()) return;
  HostDxfItemFiler filer(AcDb::kFileFiler);
  for (AcDbObjectId id : m_keptEarlierForms) {
    AcDbObject* object = id.hostObject();
    const auto kept = db.hostKeptRecords().find(id.handle());
    if (object != nullptr && !object->isErased() && kept != db.hostKeptRecords().end())
      host::dxf::takeEarlierForm(*object, filer, kept->second);
  }
}

// ---- sections ----

// The sections the file holds by their lengths, so that the list of records is made once; a
// damaged header ends the count early, and the list then grows as it must.
std::size_t NativeReader::countSections() const {
  std::size_t count = 0;
  for (std::size_t at = kPreambleSize; m_size - at >= host::native::kSectionHeaderSize; ++count) {
    const std::uint32_t length = u32At(m_data + at + 4);
    if (length > m_size - at - host::native::kSectionHeaderSize) break;
    at += host::native::kSectionHeaderSize + length;
  }
  return count;
}

void NativeReader::scanSections() {
  m_records.reserve(countSections());
  std::size_t at = kPreambleSize;
  std::size_t number = 0;
  bool sawEnd = false;
  while (at < m_size) {
    ++number;
    if (m_size - at < host::native::kSectionHeaderSize) {
      problem("", "", number, "the file ends inside a record header: it is truncated");
      return;
    }
    const std::uint8_t* head = m_data + at;
    const std::uint32_t length = u32At(head + 4);
    const std::uint32_t checksum = u32At(head + 8);
    const std::size_t room = m_size - at - host::native::kSectionHeaderSize;
    if (!knownTag(head) || length > room) {
      const std::size_t next = findNextSection(at + 1);
      if (next == std::string::npos) {
        problem("", "", number,
                knownTag(head) ? "the file ends inside this record: it is truncated; the record is left out"
                               : "damaged record header at byte " + std::to_string(at) +
                                     "; the rest of the file (" + std::to_string(m_size - at) +
                                     " bytes) holds no readable record");
        return;
      }
      problem("", "", number,
              "damaged record header at byte " + std::to_string(at) + "; " +
                  std::to_string(next - at) + " bytes skipped to the next readable record");
      at = next;
      continue;
    }
    const std::uint8_t* payload = head + host::native::kSectionHeaderSize;
    const std::string tag(reinterpret_cast<const char*>(head), 4);
    if (!checksumMatches(payload, length, checksum)) {
      std::string handle;
      std::uint64_t value = 0;
      if (isTag(head, host::native::kObjectTag) && length >= (m_version >= 3 ? 1 : 8)) {
        ByteReader r(payload, length);
        if (m_version >= 3 ? r.varint(value) : r.u64(value)) handle = handleText(AcDbHandle(value));
      }
      problem(tag == host::native::kObjectTag ? "OBJ" : tag, handle, number,
              handle.empty() ? "checksum mismatch: the record is damaged and left out"
                             : "checksum mismatch: the record is damaged and left out (its handle may be damaged too)");
      // Its handle is told again once the drawing is read (nameDamagedRecords).
      if (isTag(head, host::native::kObjectTag))
        m_damaged.push_back({m_report.problems.size() - 1, number, value, m_records.size(), 0});
    } else if (isTag(head, host::native::kEndTag)) {
      sawEnd = true;
      const std::size_t after = at + host::native::kSectionHeaderSize + length;
      if (after != m_size)
        problem("END", "", number, std::to_string(m_size - after) + " bytes after the end marker are ignored");
      break;
    } else {
      takeSection(tag.c_str(), payload, length, number);
    }
    at += host::native::kSectionHeaderSize + length;
  }
  if (!sawEnd) problem("", "", number + 1, "the file ends without its end marker: it is truncated");
}

// The next place from which a whole record with a matching checksum follows.
std::size_t NativeReader::findNextSection(std::size_t from) const {
  for (std::size_t at = from; at + host::native::kSectionHeaderSize <= m_size; ++at) {
    const std::uint8_t* head = m_data + at;
    if (!knownTag(head)) continue;
    const std::uint32_t length = u32At(head + 4);
    if (length > m_size - at - host::native::kSectionHeaderSize) continue;
    if (checksumMatches(head + host::native::kSectionHeaderSize, length, u32At(head + 8))) return at;
  }
  return std::string::npos;
}

void NativeReader::takeSection(const char* tag, const std::uint8_t* payload, std::size_t size,
                               std::size_t number) {
  if (std::strcmp(tag, host::native::kHeaderTag) == 0) {
    if (m_sawHeader) problem("HEAD", "", number, "a second header; left out");
    else readHeader(payload, size, number);
    m_sawHeader = true;
  } else if (std::strcmp(tag, host::native::kClassTag) == 0) {
    takeClassTable(payload, size, number);
  } else {
    readObjectRecord(payload, size, number);
  }
}

void NativeReader::readHeader(const std::uint8_t* payload, std::size_t size, std::size_t number) {
  HostDwgItemFiler items;
  std::string error;
  if (!load(payload, size, items, error)) {
    problem("HEAD", "", number, "damaged header (" + error + "); default settings are used");
    return;
  }
  const auto& list = items.items();
  for (std::size_t i = 0; i < list.size(); i += 2) {
    if (list[i].type != HostDwgItemType::kString || i + 1 >= list.size()) {
      problem("HEAD", "", number, "damaged header at item " + std::to_string(i) + "; the settings after it are not read");
      return;
    }
    m_header[list[i].bytes] = list[i + 1];
  }
  for (const auto& [name, value] : m_header)
    if (!isKnownSetting(name))
      m_report.notice("HEAD", "", number, "the setting " + host::quotedText(name) +
                                              " is not one this build reads (a newer writer's); left out");
}

// The settings that builds have written (NativeFile.h); a reader of this build knows them all.
bool NativeReader::isKnownSetting(const std::string& name) {
  static const std::set<std::string> kKnown = {
      "TILEMODE", "UCSORG", "UCSXDIR", "UCSYDIR", "PUCSORG", "PUCSXDIR", "PUCSYDIR", "INSBASE", "LUPREC",
      "AUNITS", "CECOLOR", "DIMCLRD", "LTSCALE", "PROXYGRAPHICS", "DXF_HEADER", "DXF_SECTIONS", "CLAYER",
      "CELTYPE", "TEXTSTYLE", "DIMSTYLE", "BLOCK_TABLE", "LAYER_TABLE", "LINETYPE_TABLE", "TEXTSTYLE_TABLE",
      "DIMSTYLE_TABLE", "VIEWPORT_TABLE", "REGAPP_TABLE", "VIEW_TABLE", "UCS_TABLE", "NAMED_OBJECTS", "LAYOUTS",
      "MODEL_SPACE", "PAPER_SPACE", "BYLAYER_LINETYPE", "BYBLOCK_LINETYPE", "CONTINUOUS_LINETYPE", "LAYER_ZERO",
      "HANDSEED", "RECORD_HANDLES"};
  return kKnown.count(name) != 0 || name.rfind("TABLE_HEAD ", 0) == 0;
}

// The class table is written twice, before and after the records: the first copy that reads
// whole is used. A damaged copy is named, and so is a copy that differs from the table used.
void NativeReader::takeClassTable(const std::uint8_t* payload, std::size_t size, std::size_t number) {
  std::vector<ClassEntry> classes;
  std::string error;
  const bool whole = parseClassTable(m_version, payload, size, classes, error);
  if (m_classesWhole) {
    if (!whole || !sameClasses(classes, m_classes))
      problem("CLAS", "", number, "the copy of the class table differs from the table; the table is used");
    return;
  }
  if (!error.empty()) problem("CLAS", "", number, error);
  // The copy lies behind the records; the table is damaged or missing when it is the one used.
  if ((m_sawClasses || !m_records.empty()) && (whole || classes.size() > m_classes.size()))
    problem("CLAS", "", number, "the class table is damaged or missing; its copy is used");
  if (whole || classes.size() > m_classes.size()) m_classes = std::move(classes);
  m_classesWhole = whole;
  m_sawClasses = true;
}

void NativeReader::readObjectRecord(const std::uint8_t* payload, std::size_t size, std::size_t number) {
  RecordPlace place{payload, static_cast<std::uint32_t>(size), 0, number, AcDbHandle()};
  ObjectRecord record;
  bool handleRead = false;
  if (!decodeObjectRecord(place, record, handleRead)) {
    problem("OBJ", handleRead ? handleText(record.handle) : "", number,
            "the record's fields do not fill it exactly; left out");
    return;
  }
  // A flags byte with bits no build writes is damage: its erased bit is not trusted either, and
  // the record is read as the live one it most likely is, so that nothing is lost unnamed.
  if (const std::uint8_t unknown = record.flags & ~host::native::knownRecordFlags(m_version); unknown != 0) {
    problem(typeOf(record), handleText(record.handle), number,
            "the record's flags (" + flagsText(record.flags) + ") hold bits no cadhost writes; read as a live record");
  } else if ((record.flags & host::native::kErasedFlag) != 0) {
    // Earlier builds saved erased objects; they are left out unread, as they would be now.
    return;
  }
  place.handle = record.handle;
  m_records.push_back(place);
}

bool NativeReader::decodeObjectRecord(const RecordPlace& place, ObjectRecord& record, bool& handleRead) const {
  record = ObjectRecord();
  record.number = place.number;
  const std::size_t size = place.size;
  ByteReader r(place.payload, size);
  std::uint64_t handle = 0, owner = 0;
  if (m_version >= 4) {
    std::uint64_t classIndex = 0;
    r.varint(handle);
    // A number no table holds reads as out of the table, and is reported so.
    if (r.varint(classIndex)) record.classIndex = static_cast<std::uint32_t>(std::min<std::uint64_t>(classIndex, UINT32_MAX));
    r.varint(owner);
    r.u8(record.flags);
    using host::native::kGraphicsFlag, host::native::kKeptFlag;
    if (!r.ok() || (record.flags & (kGraphicsFlag | kKeptFlag)) != 0) {
      r.run(record.items);
    } else {
      // The items to the end of the record.
      record.items = {place.payload + r.at(), r.remaining()};
      r.skip(r.remaining());
    }
    if ((record.flags & kGraphicsFlag) != 0) r.run(record.graphics);
    if ((record.flags & kKeptFlag) != 0) {
      r.run(record.keptGroups);
      r.varint(record.keptForm);
      r.run(record.keptFollowing);
    }
  } else if (m_version == 3) {
    std::uint64_t classIndex = 0;
    r.varint(handle);
    if (r.varint(classIndex)) record.classIndex = static_cast<std::uint32_t>(std::min<std::uint64_t>(classIndex, UINT32_MAX));
    r.varint(owner);
    r.u8(record.flags);
    r.run(record.items);
    r.run(record.graphics);
    if (r.ok() && r.remaining() != 0) {
      r.run(record.keptGroups);
      r.varint(record.keptForm);
      r.run(record.keptFollowing);
    }
  } else {
    r.u64(handle);
    r.u32(record.classIndex);
    r.u64(owner);
    r.u8(record.flags);
    r.block(record.items);
    r.block(record.graphics);
    if (r.ok() && r.remaining() != 0) {
      r.block(record.keptGroups);
      r.u64(record.keptForm);
      r.block(record.keptFollowing);
    }
  }
  record.handle = AcDbHandle(handle);
  record.owner = AcDbHandle(owner);
  handleRead = r.ok() || (m_version >= 3 ? handle != 0 : size >= 8);
  return r.ok() && r.remaining() == 0;
}

std::string NativeReader::typeOf(const ObjectRecord& record) const {
  if (record.classIndex < m_classes.size()) return m_classes[record.classIndex].name;
  return "OBJ";
}

// ---- objects ----

AcRxClass* NativeReader::classFor(std::uint32_t index) {
  if (m_resolved.size() < m_classes.size()) m_resolved.resize(m_classes.size());
  if (m_resolved[index].first) return m_resolved[index].second;
  const ClassEntry& entry = m_classes[index];
  AcRxClass* cls = hostDemandLoadClass(entry.name.c_str(), entry.appName.c_str());
  // A proxy read back stands for the class it keeps, never for the proxy classes themselves.
  if (cls == AcDbProxyObject::desc() || cls == AcDbProxyEntity::desc()) cls = nullptr;
  m_resolved[index] = {true, cls};
  if (m_holdsMembers.size() < m_classes.size()) m_holdsMembers.resize(m_classes.size());
  m_holdsMembers[index] = cls != nullptr && (cls->isDerivedFrom(AcDbSymbolTable::desc()) ||
                                             cls->isDerivedFrom(AcDbBlockTableRecord::desc()));
  if (m_tableKind.size() < m_classes.size()) m_tableKind.resize(m_classes.size());
  m_tableKind[index] = cls != nullptr && (cls->isDerivedFrom(AcDbSymbolTable::desc()) ||
                                          cls->isDerivedFrom(AcDbSymbolTableRecord::desc()));
  return cls;
}

// Reads a record into an object; a status or the text of what was thrown.
Acad::ErrorStatus readInto(AcDbObject* obj, HostDwgItemFiler& filer, const std::vector<HostDxfItem>* dxfItems,
                           bool objectPartFirst, AcDbDatabase& db, std::string& thrown, bool& allRead) {
  try {
    if (dxfItems != nullptr) {
      // Owner, reactors, extension dictionary and extended data, which the items do not hold.
      if (objectPartFirst) obj->AcDbObject::dwgInFields(&filer);
      HostDxfItemFiler dxf(AcDb::kFileFiler);
      dxf.setReadingDatabase(&db);
      for (const HostDxfItem& item : *dxfItems) dxf.appendItem(item);
      Acad::ErrorStatus es = obj->dxfInFields(&dxf);
      allRead = dxf.atEOF();
      return es == Acad::eOk ? dxf.filerStatus() : es;
    }
    Acad::ErrorStatus es = obj->dwgInFields(&filer);
    allRead = filer.atEnd();
    return es == Acad::eOk ? filer.filerStatus() : es;
  } catch (const std::exception& e) {
    thrown = e.what();
  } catch (...) {
    thrown = "an exception";
  }
  return Acad::eDwgObjectImproperlyRead;
}

// madeId: the entry made for the record's handle before any record was built.
void NativeReader::buildObject(AcDbDatabase& db, const ObjectRecord& record, AcDbObjectId madeId) {
  // Its text only for the report: most records have nothing to report.
  const auto handle = [&record] { return handleText(record.handle); };
  if (record.classIndex >= m_classes.size()) {
    problem("OBJ", handle(), record.number,
            "class number " + std::to_string(record.classIndex) + " is not in the class table; left out");
    return;
  }
  const ClassEntry& entry = m_classes[record.classIndex];
  HostDwgItemFiler& filer = m_filer;
  filer.setReadingDatabase(&db);
  filer.setDwgVersion(AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent);
  std::string error;
  // A record of very many items (a block's list of entities) is read from its bytes one item
  // at a time instead of laid out as a list: for a class that reads it, and when it keeps no
  // DXF text, which refers to its items by number.
  const bool streamed = m_version >= 3 && manyItems(record.items) && record.keptGroups.size == 0 &&
                        record.keptFollowing.size == 0 && classFor(record.classIndex) != nullptr;
  if (streamed ? !m_source.check(record.items.data, record.items.size, m_version, error)
               : !load(record.items.data, record.items.size, filer, error)) {
    problem(entry.name, handle(), record.number, "damaged item stream (" + error + "); left out");
    return;
  }
  if (streamed) filer.readFrom(m_source);
  // A record from DXF: its DXF items, behind the object part of the proxy that wrote it.
  std::vector<HostDxfItem> dxfItems;
  bool fromDxf = false;
  std::size_t dxfFrom = 0;
  // They begin with a text item: the other items are passed over without a call. A streamed
  // record is listed for them only where its check met their tag.
  if (!streamed || m_source.holdsDxfItems()) {
    const std::vector<HostDwgItem>& listed = filer.items();
    for (; dxfFrom < listed.size() && !fromDxf; ++dxfFrom)
      fromDxf = listed[dxfFrom].type == HostDwgItemType::kString &&
                hostReadDxfItemsFromDwgItems(listed, dxfFrom, dxfItems);
  }
  const bool objectPartFirst = fromDxf && dxfFrom > 1;

  // Made only for the records a proxy keeps.
  auto identity = [&] {
    HostProxyRecord made;
    made.className = entry.name;
    made.dxfName = entry.dxfName;
    made.appName = entry.appName;
    made.proxyFlags = entry.proxyFlags;
    made.isEntity = entry.isEntity;
    made.dwgVersion = entry.dwgVersion;
    made.maintenanceVersion = entry.maintenance;
    made.graphics.assign(record.graphics.data, record.graphics.data + record.graphics.size);
    return made;
  };

  AcDbObject* obj = nullptr;
  if (AcRxClass* cls = classFor(record.classIndex)) {
    AcRxObject* made = cls->create();
    // Told by the class tree rather than a dynamic_cast, which compares type names across
    // modules for every record; an object without a class is not taken for one.
    obj = made != nullptr && made->isA() != nullptr ? AcDbObject::cast(made) : nullptr;
    if (obj == nullptr) delete made;
    // Tables, records, dictionaries and layouts have no pseudo-constructor.
    if (obj == nullptr) obj = dxfMakeHostObject(cls->name());
  }
  const bool proxy = obj == nullptr;
  if (proxy) obj = hostMakeProxy(identity());

  if (db.hostAddObjectAtEntry(madeId, obj) != Acad::eOk) {
    problem(entry.name, handle(), record.number, "the handle is taken; left out");
    delete obj;
    return;
  }
  // Most records have the owner of the record before (model space, a table, a dictionary).
  if (record.owner != m_lastOwner) {
    m_lastOwner = record.owner;
    m_lastOwnerId = AcDbObjectId();
    if (!record.owner.isNull()) db.getAcDbObjectId(m_lastOwnerId, true, record.owner);
    if (!m_lastOwnerId.isNull()) m_owners.push_back(m_lastOwnerId);
  }
  obj->setOwnerId(m_lastOwnerId);
  if (record.keptGroups.size != 0 || record.keptFollowing.size != 0) {
    AcDbDatabase::HostKeptRecord kept;
    kept.hostForm = record.keptForm;
    bool whole = true;
    if (m_version < 3) {
      kept.groups.assign(reinterpret_cast<const char*>(record.keptGroups.data), record.keptGroups.size);
      kept.following.assign(reinterpret_cast<const char*>(record.keptFollowing.data), record.keptFollowing.size);
    } else if (!host::native::keptTextFrom(record.keptGroups.data, record.keptGroups.size, filer.items(), kept.groups,
                                           error) ||
               !host::native::keptTextFrom(record.keptFollowing.data, record.keptFollowing.size, filer.items(),
                                           kept.following, error)) {
      // The object itself reads: it is written again from its own form.
      problem(entry.name, handle(), record.number, "damaged DXF groups kept with the record (" + error + "); left out");
      whole = false;
    }
    if (whole) db.hostKeptRecords()[record.handle] = std::move(kept);
    const bool mayBeOfEarlierForm = AcDbViewport::cast(obj) != nullptr || AcDbLayout::cast(obj) != nullptr;
    if (whole && record.keptGroups.size != 0 && mayBeOfEarlierForm) m_keptEarlierForms.push_back(madeId);
  }

  // Opened as an object being added, which no locked layer refuses.
  obj->hostOpen(AcDb::kForWrite, true);
  std::string thrown;
  bool allRead = true;
  const Acad::ErrorStatus es =
      readInto(obj, filer, proxy || !fromDxf ? nullptr : &dxfItems, objectPartFirst, db, thrown, allRead);
  noteHeldHandles(obj, dxfItems);
  // Reading is no modification: cancel ends the open without telling persistent reactors.
  obj->cancel();
  obj->hostSetNewObject(false);
  // A record from DXF that its class reads only in part (a proxy's groups with extended data
  // out of place among them) stays whole as a proxy, as the DXF reader kept it.
  const bool readInPart = es == Acad::eOk && !allRead && fromDxf && !proxy;
  if (es == Acad::eOk && !readInPart) {
    noteOwner(madeId, record);
    // The graphics a custom entity that cannot draw itself came with, for the DXF it is written to.
    if (!proxy && record.graphics.size != 0)
      db.hostReadGraphics()[record.handle].assign(record.graphics.data, record.graphics.data + record.graphics.size);
    if (!proxy && holdsMembers(record.classIndex)) m_containers.push_back(madeId);
    if (const auto* dictionary = AcDbDictionary::cast(obj);
        dictionary != nullptr && !dictionary->hostRepeatedKeys().empty())
      m_repeated.push_back({madeId, record.number, entry.name});
    if (proxy && !hostIsStandardRecord(entry.dxfName, entry.appName))
      m_report.notice(entry.name, handle(), record.number,
                      "class " + entry.name + " (application " + entry.appName + ") is not available; kept as a proxy");
    if (!allRead)
      problem(entry.name, handle(), record.number,
              "the class's reader left part of the record unread; that part is lost when the "
              "drawing is saved");
    return;
  }
  if (proxy) {
    problem(entry.name, handle(), record.number,
            std::string("the record could not be kept (") +
                (thrown.empty() ? acadErrorStatusText(es) : thrown.c_str()) + ")");
    return;
  }
  // A table or table record that does not read is left out, as the DXF reader leaves it out:
  // the host takes what a table lists for records of its kind, never for a proxy. What it
  // owned gets a new container (replaceMissingContainers).
  if (AcDbSymbolTable::cast(obj) != nullptr || AcDbSymbolTableRecord::cast(obj) != nullptr) {
    obj->hostSetErased(true);
    problem(entry.name, handle(), record.number,
            std::string("does not read (") + (thrown.empty() ? acadErrorStatusText(es) : thrown.c_str()) +
                "); left out");
    return;
  }
  // Nor does a layout or a dictionary become a proxy: other programs take no proxy where a
  // layout or the drawing's dictionaries must stand. One of its kind takes its place
  // (replaceUnreadable).
  const bool layout = AcDbLayout::cast(obj) != nullptr;
  if (layout || AcDbDictionary::cast(obj) != nullptr) {
    obj->hostSetErased(true);
    Unreadable unreadable{madeId, m_lastOwnerId, record.number, entry.name,
                          thrown.empty() ? acadErrorStatusText(es) : thrown, {}};
    HostDwgItemFiler again(AcDb::kFileFiler, &db);
    if (!layout && load(record.items.data, record.items.size, again, error)) {
      // An entry is a key followed by the id of its object.
      const std::vector<HostDwgItem>& items = again.items();
      for (std::size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i].type == HostDwgItemType::kString && !items[i].bytes.empty() &&
            hostDwgItemIsReference(items[i + 1].type) && !items[i + 1].handle.isNull())
          unreadable.entries.emplace_back(items[i].bytes, items[i + 1].handle);
    }
    m_unreadable.push_back(std::move(unreadable));
    return;
  }
  // The class's reader asked for a proxy or failed: a proxy keeps the record instead.
  AcDbObject* keeper = hostMakeProxy(identity());
  HostDwgItemFiler again(AcDb::kFileFiler, &db);
  load(record.items.data, record.items.size, again, error);
  keeper->dwgInFields(&again);
  hostReplaceWithProxy(obj, keeper);
  keeper->hostSetNewObject(false);
  noteOwner(madeId, record);
  if (readInPart)
    problem(entry.name, handle(), record.number,
            "the class's reader left part of the record unread; the record is kept unchanged as a proxy");
  else if (es != Acad::eMakeMeProxy)
    problem(entry.name, handle(), record.number,
            std::string("the class's reader failed (") +
                (thrown.empty() ? acadErrorStatusText(es) : thrown.c_str()) +
                "); the record is kept unchanged as a proxy");
  else {
    hostNoteNewerRecord(keeper);
    m_report.notice(entry.name, handle(), record.number,
                    "a newer record than class " + entry.name + " reads; kept unchanged as a proxy");
  }
}

// ---- damage ----

// The handles of the whole records around each damaged one, taken before records are left
// out for other reasons.
void NativeReader::placeNeighbours() {
  for (DamagedRecord& damaged : m_damaged) {
    if (damaged.recordsBefore > 0) damaged.previous = m_records[damaged.recordsBefore - 1].handle.value();
    if (damaged.recordsBefore < m_records.size()) damaged.next = m_records[damaged.recordsBefore].handle.value();
  }
}

// A record whose checksum failed may hold a damaged handle. Its true handle is one that the
// drawing refers to but no record holds, between the handles of the records around it: the
// handle it holds when that is such a one, else the only such one. Without either, the
// report names the handles around it.
void NativeReader::nameDamagedRecords(AcDbDatabase& db) {
  if (m_damaged.empty()) return;
  std::vector<std::uint64_t> missing;
  for (AcDbObjectId id : db.hostObjectIds())
    if (id.hostObject() == nullptr) missing.push_back(id.handle().value());
  std::sort(missing.begin(), missing.end());
  const auto isMissing = [&](std::uint64_t handle) { return std::binary_search(missing.begin(), missing.end(), handle); };
  const auto inRange = [](const DamagedRecord& d, std::uint64_t handle) { return d.previous < handle && handle < d.next; };
  std::set<std::uint64_t> told;
  const auto name = [&](DamagedRecord& damaged, std::uint64_t handle, std::string message) {
    HostReadProblem& said = m_report.problems[damaged.problem];
    said.handle = handle == 0 ? "" : handleText(AcDbHandle(handle));
    said.message = std::move(message);
    if (handle == 0) return;
    told.insert(handle);
    m_damagedNumbers[handle] = damaged.number;
  };
  std::vector<DamagedRecord*> untold;
  for (DamagedRecord& damaged : m_damaged) {
    if (damaged.handle != 0 && inRange(damaged, damaged.handle) && isMissing(damaged.handle))
      name(damaged, damaged.handle, "checksum mismatch: the record is damaged and left out");
    else
      untold.push_back(&damaged);
  }
  for (DamagedRecord* damaged : untold) {
    std::vector<std::uint64_t> candidates;
    if (damaged->previous < damaged->next)
      for (auto it = std::upper_bound(missing.begin(), missing.end(), damaged->previous);
           it != missing.end() && *it < damaged->next; ++it)
        if (told.count(*it) == 0) candidates.push_back(*it);
    AcDbObjectId held;
    const bool heldFree = damaged->handle != 0 && inRange(*damaged, damaged->handle) &&
                          (db.getAcDbObjectId(held, false, AcDbHandle(damaged->handle)) != Acad::eOk ||
                           held.hostObject() == nullptr);
    if (candidates.size() == 1) {
      name(*damaged, candidates[0],
           "checksum mismatch: the record is damaged and left out (the handle it holds is damaged too; "
           "this is the handle the drawing refers to it by)");
    } else if (!heldFree) {
      std::string where = "a record";
      if (damaged->previous != 0) where += " after handle " + handleText(AcDbHandle(damaged->previous));
      if (damaged->next != UINT64_MAX)
        where += std::string(damaged->previous != 0 ? " and" : "") + " before handle " +
                 handleText(AcDbHandle(damaged->next));
      name(*damaged, 0, "checksum mismatch: " + where + " is damaged and left out; its handle cannot be told");
    }
  }
}

// The container a member names as its owner: a block record for an entity, the table of its
// kind for a table record; empty for any other.
std::string containerClassOf(const AcDbObject* member) {
  if (AcDbEntity::cast(member) != nullptr) return AcDbBlockTableRecord::desc()->name();
  if (AcDbSymbolTableRecord::cast(member) == nullptr) return "";
  int count = 0;
  const DxfTableKind* kinds = dxfTableKinds(count);
  for (int i = 0; i < count; ++i)
    if (kinds[i].recordClass != nullptr && std::strcmp(kinds[i].recordClass, member->isA()->name()) == 0)
      return kinds[i].tableClass;
  return "";
}

bool isGone(AcDbObjectId id) {
  const AcDbObject* object = id.hostObject();
  return object == nullptr || object->isErased();
}

void NativeReader::noteOwner(AcDbObjectId id, const ObjectRecord& record) {
  // A proxy's items are the record it keeps, as it came, not its object part now.
  const AcDbObject* object = id.hostObject();
  if (object != nullptr && !object->isAProxy() && object->ownerId() != m_lastOwnerId)
    m_ownerDisagreements.push_back({id, m_lastOwnerId, record.number, typeOf(record)});
}

// An object whose items name another owner than its record does is named, and keeps the
// record's owner unless only the items' one is there: an owner that names no record is never
// taken silently, and the owner the file is written with is the one the reader sees again.
// The record's owner that is gone is made again with the containers.
void NativeReader::settleOwners() {
  const auto there = [](AcDbObjectId id) { return id.isNull() || !isGone(id); };
  const auto named = [](AcDbObjectId id) {
    if (id.isNull()) return std::string("none");
    return handleText(id.handle()) + (isGone(id) ? " (no record has it)" : "");
  };
  for (const OwnerDisagreement& d : m_ownerDisagreements) {
    AcDbObject* object = d.id.hostObject();
    if (object == nullptr || object->isErased()) continue;
    const AcDbObjectId itemsOwner = object->ownerId();
    const AcDbObjectId kept = there(d.recordOwner) || !there(itemsOwner) ? d.recordOwner : itemsOwner;
    problem(d.type, handleText(d.id.handle()), d.number,
            "its items name the owner " + named(itemsOwner) + ", its record " + named(d.recordOwner) + "; " +
                (kept.isNull() ? std::string("no owner") : handleText(kept.handle())) + " is kept");
    object->setOwnerId(kept);
    if (kept != d.recordOwner && !kept.isNull()) m_owners.push_back(kept);
  }
  std::vector<OwnerDisagreement>().swap(m_ownerDisagreements);
}

// Puts a new object under an id whose record is missing, or in the place of one left out.
bool placeAt(AcDbDatabase& db, AcDbObjectId id, AcDbObject* made) {
  AcDbObject* leftOut = id.hostObject();
  if (leftOut == nullptr) return db.hostAddObjectAtEntry(id, made) == Acad::eOk;
  if (!hostReplaceWithProxy(leftOut, made)) return false;
  made->hostSetErased(false);
  return true;
}

// The name of a block record made again: the spaces' names, a further layout's paper space,
// or a name that says it was recovered.
std::string blockNameFor(AcDbDatabase& db, AcDbObjectId block, AcDbObjectId modelSpace, AcDbObjectId paperSpace,
                         AcDbObjectId& layoutId) {
  if (const auto* layouts = AcDbDictionary::cast(db.layoutDictionaryId().hostObject())) {
    std::unique_ptr<AcDbDictionaryIterator> it(layouts->newIterator());
    for (; !it->done(); it->next())
      if (const auto* layout = AcDbLayout::cast(it->objectId().hostObject());
          layout != nullptr && layout->getBlockTableRecordId() == block)
        layoutId = it->objectId();
  }
  if (block == modelSpace) return "*Model_Space";
  if (block == paperSpace) return "*Paper_Space";
  const auto* blocks = AcDbBlockTable::cast(db.blockTableId().hostObject());
  if (!layoutId.isNull() && blocks != nullptr)
    for (int n = 0;; ++n)
      if (std::string name = "*Paper_Space" + std::to_string(n); !blocks->has(name.c_str())) return name;
  return "Recovered_" + handleText(block.handle());
}

// A container whose record is missing or left out loses nothing it owned: a new container of
// its kind takes its handle, so that what refers to it finds it again, and holds the members
// that name it as their owner, as the DXF reader keeps the records of a damaged table. The
// header's tables and spaces are made again even when they held nothing.
void NativeReader::replaceMissingContainers(AcDbDatabase& db) {
  struct Missing {
    AcDbObjectId id;
    std::string className;
    std::vector<AcDbObjectId> members;
  };
  std::vector<Missing> missing;
  std::map<AcDbObjectId, std::size_t> missingAt;
  AcDbObjectId lastOwner;
  bool lastGone = false;
  // The records are walked for their owners only when one of them is gone.
  const bool ownerGone = std::any_of(m_owners.begin(), m_owners.end(), isGone);
  std::vector<AcDbObjectId>().swap(m_owners);
  for (std::size_t i = 0; ownerGone && i < m_records.size(); ++i) {
    const RecordPlace& place = m_records[i];
    const AcDbObjectId id = AcDbObjectId::fromSerial(place.entry);
    const AcDbObject* object = id.hostObject();
    if (object == nullptr || object->isErased() || object->ownerId().isNull()) continue;
    // Most records have the owner of the record before.
    if (object->ownerId() != lastOwner) {
      lastOwner = object->ownerId();
      lastGone = isGone(lastOwner);
    }
    if (!lastGone) continue;
    auto [at, added] = missingAt.emplace(lastOwner, missing.size());
    if (added) missing.push_back({lastOwner, "", {}});
    Missing& owner = missing[at->second];
    if (owner.className.empty()) owner.className = containerClassOf(object);
    owner.members.push_back(id);
  }
  static const std::pair<const char*, const char*> kHeaderContainers[] = {
      {"BLOCK_TABLE", "AcDbBlockTable"},         {"LAYER_TABLE", "AcDbLayerTable"},
      {"LINETYPE_TABLE", "AcDbLinetypeTable"},   {"TEXTSTYLE_TABLE", "AcDbTextStyleTable"},
      {"DIMSTYLE_TABLE", "AcDbDimStyleTable"},   {"VIEWPORT_TABLE", "AcDbViewportTable"},
      {"REGAPP_TABLE", "AcDbRegAppTable"},       {"VIEW_TABLE", "AcDbViewTable"},
      {"UCS_TABLE", "AcDbUCSTable"},             {"MODEL_SPACE", "AcDbBlockTableRecord"},
      {"PAPER_SPACE", "AcDbBlockTableRecord"},
  };
  for (const auto& [name, className] : kHeaderContainers) {
    const AcDbObjectId id = headerId(db, name);
    if (!id.isNull() && isGone(id) && missingAt.emplace(id, missing.size()).second)
      missing.push_back({id, className, {}});
  }
  // The tables first: a block record made again is listed in the block table.
  std::stable_partition(missing.begin(), missing.end(),
                        [](const Missing& m) { return m.className != AcDbBlockTableRecord::desc()->name(); });
  const auto counted = [](std::size_t n, const char* one, const char* more) {
    return std::to_string(n) + " " + (n == 1 ? one : more);
  };
  for (const Missing& container : missing) {
    AcDbObject* made = container.className.empty() ? nullptr : dxfMakeHostObject(container.className.c_str());
    if (made == nullptr) continue;  // a dictionary's objects, say: they are kept as they are
    if (!placeAt(db, container.id, made)) {
      delete made;
      continue;
    }
    made->hostOpen(AcDb::kForWrite, true);
    std::vector<AcDbObjectId> kept;
    std::string what;
    if (auto* table = AcDbSymbolTable::cast(made)) {
      for (AcDbObjectId member : container.members)
        if (table->hostHoldsRecord(member.hostObject())) kept.push_back(member);
      table->hostSetRecordIds(kept);
      what = "a new " + container.className + " in its place keeps the " + counted(kept.size(), "record", "records") +
             " it owned";
    } else if (auto* block = AcDbBlockTableRecord::cast(made)) {
      for (AcDbObjectId member : container.members)
        if (AcDbEntity::cast(member.hostObject()) != nullptr) kept.push_back(member);
      AcDbObjectId layoutId;
      const std::string name =
          blockNameFor(db, container.id, headerId(db, "MODEL_SPACE"), headerId(db, "PAPER_SPACE"), layoutId);
      block->hostSetName(name);
      block->setLayoutId(layoutId);
      block->hostSetEntityIds(kept);
      block->setOwnerId(db.blockTableId());
      if (auto* blocks = AcDbBlockTable::cast(db.blockTableId().hostObject())) {
        std::vector<AcDbObjectId> listed = blocks->hostRecordIds();
        if (std::find(listed.begin(), listed.end(), container.id) == listed.end()) {
          listed.push_back(container.id);
          blocks->hostSetRecordIds(std::move(listed));
        }
      }
      what = "a new block " + host::quotedText(name) + " in its place keeps the " + counted(kept.size(), "entity", "entities") +
             " it owned";
    }
    made->cancel();
    made->hostSetNewObject(false);
    const auto number = m_damagedNumbers.find(container.id.handle().value());
    problem(container.className, handleText(container.id.handle()),
            number == m_damagedNumbers.end() ? 0 : number->second, "damaged or missing; " + what);
  }
}

// A layout takes the name its dictionary lists it under and the block that names it; a
// dictionary the entries its record names whose objects are there.
void NativeReader::replaceUnreadable(AcDbDatabase& db) {
  for (const Unreadable& unreadable : m_unreadable) {
    const bool layout = unreadable.type == AcDbLayout::desc()->name();
    AcDbObject* made = layout ? static_cast<AcDbObject*>(new AcDbLayout()) : new AcDbDictionary();
    if (!placeAt(db, unreadable.id, made)) {
      delete made;
      continue;
    }
    made->hostOpen(AcDb::kForWrite, true);
    made->setOwnerId(unreadable.owner);
    std::string what;
    if (auto* newLayout = AcDbLayout::cast(made)) {
      std::string name = "Layout" + handleText(unreadable.id.handle());
      if (const auto* layouts = AcDbDictionary::cast(unreadable.owner.hostObject())) {
        std::unique_ptr<AcDbDictionaryIterator> it(layouts->newIterator());
        for (; !it->done(); it->next())
          if (it->objectId() == unreadable.id) name = it->name();
      }
      AcDbObjectId block;
      if (const auto* blocks = AcDbBlockTable::cast(db.blockTableId().hostObject()))
        for (AcDbObjectId id : blocks->hostRecordIds())
          if (const auto* record = AcDbBlockTableRecord::cast(id.hostObject());
              record != nullptr && !record->isErased() && record->getLayoutId() == unreadable.id)
            block = id;
      newLayout->setLayoutName(name.c_str());
      newLayout->setTabOrder(block == db.modelSpaceId() ? 0 : 1);
      newLayout->setBlockTableRecordId(block);
      what = "a new layout " + host::quotedText(name) + " in its place" +
             (block.isNull() ? std::string(" names no block, as no block names it")
                             : " keeps the block " + handleText(block.handle()) + " that names it");
    } else {
      auto* dictionary = AcDbDictionary::cast(made);
      int kept = 0;
      for (const auto& [key, handle] : unreadable.entries) {
        AcDbObjectId id;
        AcDbObject* member = db.getAcDbObjectId(id, false, handle) == Acad::eOk ? id.hostObject() : nullptr;
        if (member == nullptr || member->isErased() || dictionary->has(key.c_str())) continue;
        if (dictionary->setAt(key.c_str(), member, id) == Acad::eOk) ++kept;
      }
      what = "a new dictionary in its place keeps the " + std::to_string(kept) + " of " +
             std::to_string(unreadable.entries.size()) +
             (unreadable.entries.size() == 1 ? " entry" : " entries") + " its record names whose objects are there";
    }
    made->cancel();
    made->hostSetNewObject(false);
    problem(unreadable.type, handleText(unreadable.id.handle()), unreadable.number,
            "does not read (" + unreadable.failure + "); " + what);
  }
}

// A key a dictionary's record gives twice, in any letter case, is damage: judged as the DXF
// reader judges it (RepeatedKeys), so that no object is left owned by a dictionary that does not
// list it. Two layouts of names apart in case alone are a repeat here: the writer lists one.
void NativeReader::nameRepeatedKeys() {
  if (m_repeated.empty()) return;
  host::files::RepeatedKeys judge(m_repeated.front().id.database()->namedObjectsDictionaryId(), nullptr, false);
  std::vector<host::files::GivenEntry> given;
  // Opened as an object being read, which tells no reactor.
  const auto asRead = [](AcDbObject* object, auto change) {
    object->hostSetNewObject(true);
    object->hostOpen(AcDb::kForWrite, true);
    change();
    object->cancel();
    object->hostSetNewObject(false);
  };
  for (const Repeated& repeated : m_repeated) {
    auto* dictionary = AcDbDictionary::cast(repeated.id.hostObject());
    if (dictionary == nullptr || dictionary->isErased()) continue;
    asRead(dictionary, [&] {
      for (const AcDbDictionary::HostRepeatedKey& entries : dictionary->hostRepeatedKeys()) {
        given.clear();
        for (const auto& [key, id] : entries) given.push_back({key, id.handle(), id});
        const host::files::RepeatedKeys::Judged judged = judge.resolve(*dictionary, given);
        for (const auto& renamed : judged.renamed) {
          auto* layout = AcDbLayout::cast(renamed.first.hostObject());
          asRead(layout, [&] { layout->setLayoutName(renamed.second.c_str()); });
        }
        if (!judged.message.empty())
          problem(repeated.type, handleText(repeated.id.handle()), repeated.number, judged.message);
      }
    });
  }
}

// A table lists records of its kind only and a block its entities only, but a damaged file
// may list anything there: an object whose record was left out, or another object through a
// damaged handle. Those are dropped from the list, and a live object of another kind is named.
void NativeReader::keepMembersOfTheirKind() {
  const auto keepOfKind = [this](const AcDbObject* container, const std::vector<AcDbObjectId>& members,
                                 auto holds, const char* kind, std::vector<AcDbObjectId>& kept) {
    const auto belongs = [&](AcDbObjectId id) {
      const AcDbObject* member = id.hostObject();
      return member != nullptr && !member->isErased() && holds(member);
    };
    if (std::all_of(members.begin(), members.end(), belongs)) return false;
    for (AcDbObjectId id : members) {
      if (belongs(id)) {
        kept.push_back(id);
      } else if (const AcDbObject* member = id.hostObject(); member != nullptr && !member->isErased()) {
        const AcRxClass* cls = member->isA();
        problem(container->isA()->name(), handleText(container->objectId().handle()), 0,
                std::string("lists ") + (cls != nullptr ? cls->name() : "an object") + " " +
                    handleText(id.handle()) + ", which is no " + kind + "; dropped from the list");
      }
    }
    return true;
  };
  for (AcDbObjectId id : m_containers) {
    AcDbObject* container = id.hostObject();
    if (container == nullptr || container->isErased()) continue;
    std::vector<AcDbObjectId> kept;
    if (auto* table = AcDbSymbolTable::cast(container)) {
      const auto holds = [table](const AcDbObject* member) { return table->hostHoldsRecord(member); };
      if (keepOfKind(table, table->hostRecordIds(), holds, "record of the table", kept))
        table->hostSetRecordIds(std::move(kept));
    } else if (auto* block = AcDbBlockTableRecord::cast(container)) {
      const auto holds = [](const AcDbObject* member) { return AcDbEntity::cast(member) != nullptr; };
      if (keepOfKind(block, block->hostEntityIds(), holds, "entity", kept)) block->hostSetEntityIds(std::move(kept));
    }
  }
}

// ---- header ----

void NativeReader::applyHeader(AcDbDatabase& db) {
  auto item = [&](const char* name, HostDwgItemType type) -> const HostDwgItem* {
    auto it = m_header.find(name);
    if (it == m_header.end()) return nullptr;
    if (it->second.type != type) {
      problem("HEAD", "", 0, std::string("the setting ") + name + " has the wrong type; the default is used");
      return nullptr;
    }
    return &it->second;
  };
  auto point = [&](const char* name, AcGePoint3d fallback) {
    const HostDwgItem* i = item(name, HostDwgItemType::kPoint3d);
    return i ? AcGePoint3d(i->values[0], i->values[1], i->values[2]) : fallback;
  };
  auto vector = [&](const char* name, AcGeVector3d fallback) {
    const HostDwgItem* i = item(name, HostDwgItemType::kVector3d);
    return i ? AcGeVector3d(i->values[0], i->values[1], i->values[2]) : fallback;
  };
  auto id = [&](const char* name) {
    return item(name, HostDwgItemType::kHandle) != nullptr ? headerId(db, name) : AcDbObjectId();
  };

  if (const HostDwgItem* i = item("TILEMODE", HostDwgItemType::kBoolean))
    db.setTilemode(static_cast<Adesk::Boolean>(i->integer));
  db.setUcs(point("UCSORG", db.ucsorg()), vector("UCSXDIR", db.ucsxdir()), vector("UCSYDIR", db.ucsydir()));
  db.setPucs(point("PUCSORG", db.pucsorg()), vector("PUCSXDIR", db.pucsxdir()),
             vector("PUCSYDIR", db.pucsydir()));
  db.setInsbase(point("INSBASE", db.insbase()));
  if (const HostDwgItem* i = item("LUPREC", HostDwgItemType::kInt16))
    db.setLuprec(static_cast<Adesk::Int16>(i->integer));
  if (const HostDwgItem* i = item("AUNITS", HostDwgItemType::kInt16))
    db.setAunits(static_cast<Adesk::Int16>(i->integer));
  if (const HostDwgItem* i = item("CECOLOR", HostDwgItemType::kUInt16))
    db.setCecolor(AcCmColor(static_cast<Adesk::UInt16>(i->integer)));
  if (const HostDwgItem* i = item("DIMCLRD", HostDwgItemType::kUInt16))
    db.setDimclrd(AcCmColor(static_cast<Adesk::UInt16>(i->integer)));
  if (const HostDwgItem* i = item("LTSCALE", HostDwgItemType::kDouble)) db.setLtscale(i->values[0]);
  if (const HostDwgItem* i = item("PROXYGRAPHICS", HostDwgItemType::kBoolean))
    db.setSaveProxyGraphics(i->integer != 0);
  if (const HostDwgItem* i = item("DXF_HEADER", HostDwgItemType::kString)) db.hostKeptHeader() = i->bytes;
  if (const HostDwgItem* i = item("DXF_SECTIONS", HostDwgItemType::kString)) {
    // Checked as the DXF reader checks the sections it keeps: the text goes out into DXF files.
    std::vector<std::string> damage;
    db.hostKeptSections() = host::dxf::soundKeptSections(i->bytes, damage);
    for (const std::string& what : damage) problem("HEAD", "", 0, "the setting DXF_SECTIONS: " + what);
  }
  db.setClayer(id("CLAYER"));
  db.setCeltype(id("CELTYPE"));
  db.setTextstyle(id("TEXTSTYLE"));
  db.setDimstyle(id("DIMSTYLE"));

  AcDbDatabase::HostWellKnownIds known = headerWellKnownIds(id);
  recoverWellKnownIds(db, known);
  db.hostSetWellKnownIds(known);
  if (db.clayer().hostObject() == nullptr) db.setClayer(known.layerZero);
  if (db.celtype().hostObject() == nullptr) db.setCeltype(known.byLayerLinetype);
}

// The id of a handle setting; null when it is missing, of another type or names no record.
AcDbObjectId NativeReader::headerId(AcDbDatabase& db, const char* name) const {
  AcDbObjectId result;
  auto it = m_header.find(name);
  if (it != m_header.end() && it->second.type == HostDwgItemType::kHandle && !it->second.handle.isNull())
    db.getAcDbObjectId(result, false, it->second.handle);
  return result;
}

template <typename IdOf>
AcDbDatabase::HostWellKnownIds NativeReader::headerWellKnownIds(IdOf id) {
  AcDbDatabase::HostWellKnownIds known;
  known.blockTable = id("BLOCK_TABLE");
  known.layerTable = id("LAYER_TABLE");
  known.linetypeTable = id("LINETYPE_TABLE");
  known.textStyleTable = id("TEXTSTYLE_TABLE");
  known.dimStyleTable = id("DIMSTYLE_TABLE");
  known.viewportTable = id("VIEWPORT_TABLE");
  known.regAppTable = id("REGAPP_TABLE");
  known.viewTable = id("VIEW_TABLE");
  known.ucsTable = id("UCS_TABLE");
  known.namedObjectsDictionary = id("NAMED_OBJECTS");
  known.layoutDictionary = id("LAYOUTS");
  known.modelSpace = id("MODEL_SPACE");
  known.paperSpace = id("PAPER_SPACE");
  known.byLayerLinetype = id("BYLAYER_LINETYPE");
  known.byBlockLinetype = id("BYBLOCK_LINETYPE");
  known.continuousLinetype = id("CONTINUOUS_LINETYPE");
  known.layerZero = id("LAYER_ZERO");
  return known;
}

// Records read their database's tables and current records while they are read, as they
// do in a drawing the host opens: the header's ids are set before the first record.
void NativeReader::applyHeaderIds(AcDbDatabase& db) {
  keepHandles(db);
  auto id = [&](const char* name) { return headerId(db, name); };
  db.hostSetWellKnownIds(headerWellKnownIds(id));
  db.setClayer(id("CLAYER"));
  db.setCeltype(id("CELTYPE"));
  db.setTextstyle(id("TEXTSTYLE"));
  db.setDimstyle(id("DIMSTYLE"));
}

// The handle seed and the handles of the records the host keeps no object for, before any
// object is made: the seed at the file's (which lies above objects erased since) and above every
// record's handle and every kept one, so that objects the read makes come above them. Handles
// that name no record move it once every record is read (raiseSeedAboveHeldHandles); objects
// made later move it themselves.
void NativeReader::keepHandles(AcDbDatabase& db) {
  AcDbDatabase::HostRecordHandles& kept = db.hostRecordHandles();
  const auto raiseAbove = [&](AcDbHandle handle) {
    if (!handle.isNull()) db.hostRaiseHandseedAbove(handle);
  };
  for (const auto& [name, item] : m_header) {
    if (item.type != HostDwgItemType::kHandle) continue;
    if (name == "HANDSEED") db.hostRaiseHandseed(item.handle);
    if (name.rfind("TABLE_HEAD ", 0) == 0) raiseAbove(kept.tableHeads[name.substr(11)] = item.handle);
  }
  for (const RecordPlace& place : m_records) raiseAbove(place.handle);
  const auto handles = m_header.find("RECORD_HANDLES");
  if (handles == m_header.end()) return;
  std::string error;
  if (handles->second.type != HostDwgItemType::kBytes ||
      !host::native::recordHandlesFrom(handles->second.bytes, kept.byOwner, error)) {
    problem("HEAD", "", 0, "the setting RECORD_HANDLES is damaged; those records get new handles");
    return;
  }
  for (const auto& [owner, list] : kept.byOwner)
    for (AcDbHandle handle : list) raiseAbove(handle);
}

// The handles of the object's extended data (1005) and of the DXF items its record holds (an
// XRECORD's data, which a proxy keeps): written back as they came, whether or not a record has
// them. The object is still open from its reading.
void NativeReader::noteHeldHandles(AcDbObject* obj, const std::vector<HostDxfItem>& dxfItems) {
  const auto hold = [&](int code, std::string_view text) {
    AcDbHandle handle;
    if (host::dxf::isReferenceCode(code) && DxfTag{code, text}.toHandle(handle)) holdHandle(handle);
  };
  for (const HostDxfItem& item : dxfItems) {
    if (item.value == HostDxfItem::Value::kHandle) holdHandle(item.handle);
    if (item.value == HostDxfItem::Value::kText) hold(item.code, item.bytes);
  }
  if (!obj->isReadEnabled()) return;
  resbuf* xdata = obj->xData();
  for (const resbuf* node = xdata; node != nullptr; node = node->rbnext)
    if (node->restype == host::dxf::kXDataHandle && node->resval.rstring != nullptr)
      hold(node->restype, node->resval.rstring);
  acutRelRb(xdata);
}

// The seed above every handle the drawing holds and writes back as it came, whether or not a
// record has it, as it lies above every record's: the handles noted of extended data and DXF
// items, and the handle groups kept with records (a dimension style's arrow block, whose
// reference the host's form holds too). Otherwise the next record a program makes may take
// one, which the kept reference then names. A handle only named otherwise is not counted: an
// owner the items name in disagreement with the record is not written. A file a build wrote
// holds none at or above its seed, and keeps it.
void NativeReader::raiseSeedAboveHeldHandles(AcDbDatabase& db) {
  std::vector<DxfTag> tags;
  for (const auto& [handle, kept] : db.hostKeptRecords()) {
    tags.clear();
    host::dxf::tagsOf(kept.groups, tags);
    host::dxf::tagsOf(kept.following, tags);
    AcDbHandle named;
    for (const DxfTag& tag : tags)
      if (host::dxf::isReferenceCode(tag.code) && tag.toHandle(named)) holdHandle(named);
  }
  if (!m_highestHeld.isNull()) db.hostRaiseHandseedAbove(m_highestHeld);
}

// The last handle of the range, which no seed lies above, leaves the seed where it is, as the
// DXF reader leaves it.
void NativeReader::holdHandle(AcDbHandle handle) {
  if (m_highestHeld < handle && AcDbDatabase::hostHasHandleAbove(handle)) m_highestHeld = handle;
}

// The first live object of the class.
template <typename T>
AcDbObjectId firstOf(AcDbDatabase& db) {
  for (AcDbObjectId id : db.hostObjectIds())
    if (const auto* obj = dynamic_cast<const T*>(id.hostObject()); obj && !obj->isErased()) return id;
  return AcDbObjectId();
}

AcDbObjectId recordNamed(AcDbObjectId tableId, const char* name) {
  const auto* table = dynamic_cast<const AcDbSymbolTable*>(tableId.hostObject());
  if (table == nullptr) return AcDbObjectId();
  for (AcDbObjectId id : table->hostRecordIds()) {
    const auto* record = dynamic_cast<const AcDbSymbolTableRecord*>(id.hostObject());
    if (record && !record->isErased() && strcasecmp(record->hostName().c_str(), name) == 0) return id;
  }
  return AcDbObjectId();
}

// A header that was damaged or left out loses the well-known ids; the objects themselves are
// found again by class and name, so that the drawing stays usable.
void NativeReader::recoverWellKnownIds(AcDbDatabase& db, AcDbDatabase::HostWellKnownIds& known) {
  // Searched for only when the slot is empty: a search walks every object of the drawing.
  auto take = [](AcDbObjectId& slot, auto find) {
    if (slot.isNull() || slot.hostObject() == nullptr) slot = find();
  };
  // A new drawing has no view or UCS table: those are looked for only where the header named
  // one or lost the tables.
  const bool headerLost = known.blockTable.hostObject() == nullptr;
  if (headerLost || m_header.count("VIEW_TABLE") != 0)
    take(known.viewTable, [&] { return firstOf<AcDbViewTable>(db); });
  if (headerLost || m_header.count("UCS_TABLE") != 0)
    take(known.ucsTable, [&] { return firstOf<AcDbUCSTable>(db); });
  take(known.blockTable, [&] { return firstOf<AcDbBlockTable>(db); });
  take(known.layerTable, [&] { return firstOf<AcDbLayerTable>(db); });
  take(known.linetypeTable, [&] { return firstOf<AcDbLinetypeTable>(db); });
  take(known.textStyleTable, [&] { return firstOf<AcDbTextStyleTable>(db); });
  take(known.dimStyleTable, [&] { return firstOf<AcDbDimStyleTable>(db); });
  take(known.viewportTable, [&] { return firstOf<AcDbViewportTable>(db); });
  take(known.regAppTable, [&] { return firstOf<AcDbRegAppTable>(db); });
  if (known.namedObjectsDictionary.hostObject() == nullptr) {
    // The named-objects dictionary is the dictionary nothing owns.
    for (AcDbObjectId id : db.hostObjectIds())
      if (const auto* dict = dynamic_cast<const AcDbDictionary*>(id.hostObject());
          dict && !dict->isErased() && dict->ownerId().isNull()) {
        known.namedObjectsDictionary = id;
        break;
      }
  }
  if (const auto* named = dynamic_cast<const AcDbDictionary*>(known.namedObjectsDictionary.hostObject())) {
    AcDbObjectId layouts;
    if (named->getAt("ACAD_LAYOUT", layouts) == Acad::eOk) take(known.layoutDictionary, [&] { return layouts; });
  }
  take(known.modelSpace, [&] { return recordNamed(known.blockTable, "*Model_Space"); });
  take(known.paperSpace, [&] { return recordNamed(known.blockTable, "*Paper_Space"); });
  take(known.byLayerLinetype, [&] { return recordNamed(known.linetypeTable, "ByLayer"); });
  take(known.byBlockLinetype, [&] { return recordNamed(known.linetypeTable, "ByBlock"); });
  take(known.continuousLinetype, [&] { return recordNamed(known.linetypeTable, "Continuous"); });
  take(known.layerZero, [&] { return recordNamed(known.layerTable, "0"); });
}

}  // namespace

bool hostIsNativeDrawing(const std::uint8_t* data, std::size_t size, std::uint32_t* version) {
  if (data == nullptr || size < host::native::kMagicSize ||
      std::memcmp(data, host::native::kMagic, host::native::kMagicSize) != 0)
    return false;
  if (version != nullptr && size >= kPreambleSize) *version = u32At(data + host::native::kMagicSize);
  return true;
}

std::unique_ptr<AcDbDatabase> readNativeBuffer(const std::uint8_t* data, std::size_t size,
                                               HostReadReport& report) {
  return NativeReader(data, size, report).read();
}

std::unique_ptr<AcDbDatabase> readNativeFile(const std::string& path, HostReadReport& report) {
  // Mapped rather than copied: the records' bytes are read in place.
  const host::files::MappedFile file(path);
  if (!file.opened()) {
    report.add("", "", 0, "cannot open the file");
    return nullptr;
  }
  if (!file.ok()) {
    report.add("", "", 0, "cannot read the file");
    return nullptr;
  }
  std::unique_ptr<AcDbDatabase> db = readNativeBuffer(file.bytes(), file.size(), report);
  if (db) db->hostSetFileName(path.c_str());
  return db;
}
