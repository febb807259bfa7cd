#pragma once
// The DXF file reader's shared state. The driver (DxfFileReader.cpp) splits the text into
// records and sections; each section has a source of its own (DxfRead*.cpp), and every one of
// them reads through the tag layer.
//
// Records are read in file order. Each record's object part (handle, reactors, extension
// dictionary, owner) is taken apart by the reader; its own items go to dxfInFields of an
// object made by its class, and the groups from the first 1001 on become its extended data.
// References may name records further down: the handle gets its entry first and the object
// fills it when it is read.
//
// Classes are found by record name: custom classes through the CLASSES section's C++ class
// name (loaded on demand when they are not registered), host classes by their names. A
// record of a class that stays unknown, or whose reader answers eMakeMeProxy, becomes a proxy
// that keeps its items. A host record that does not read is left out and named in the report,
// as is every damaged record; everything readable is kept.
//
// The symbol tables are tied to the database as they are read, so that entities and later
// records find layers, linetypes, styles and blocks by name. After the last section the
// drawing is completed where the file leaves something out that every drawing has (the
// tables, layer "0", the standard linetypes, styles, model and paper space with their
// layouts), and the header's system variables are set.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "AcDbDatabase.h"
#include "DxfClasses.h"
#include "DxfDatabaseIds.h"
#include "DxfFile.h"
#include "DxfProxies.h"
#include "DxfTags.h"
#include "HostDxfItemFiler.h"
#include "HostReadNotices.h"

class AcDbBlockTableRecord;
class AcDbDictionary;
class AcDbEntity;
class AcDbSymbolTableRecord;
class AcRxClass;

namespace host::dxf {

class KeptRecordHandles;

// ---- records ----

struct Record {
  std::string type;
  std::size_t line = 0;
  std::vector<DxfTag> tags;
  std::string damage;  // a tag of the record that could not be read
  // With damage: every pair is in tags, those whose code line is no group code as
  // damagedPair tags.
  bool pairsWhole = true;
};

// The object part of a record, its own items and its extended data.
struct Parsed {
  std::string handleText;
  AcDbHandle handle;
  std::optional<AcDbHandle> owner;
  std::vector<AcDbHandle> reactors;
  std::size_t nullReactors = 0;  // null entries of the reactor group, which name nothing
  AcDbHandle extensionDictionary;
  std::vector<HostDxfItem> items;
  std::vector<HostDxfItem> xdata;
  // The proxy graphics (the 310 groups of the entity part) are decoded only where a proxy
  // keeps them: a live class draws its own.
  std::vector<std::size_t> graphicsTags;
  std::vector<std::uint8_t> graphics;
  std::size_t itemsFrom = 0, itemsTo = 0;  // the own items' groups in the record
  // What the tag layer refused in the record (parse with mayKeep): the items then hold every
  // group from the own items on, the refused ones as their text, for a proxy to keep.
  std::string unreadable;
  bool rawExtendedData = false;  // kept: the extended data raw (keepGroups)

  // Empty again, its lists keeping their room: one record after another is parsed into it
  // without asking for memory each time.
  void clear() {
    handleText.clear();
    handle = AcDbHandle();
    owner.reset();
    reactors.clear();
    nullReactors = 0;
    extensionDictionary = AcDbHandle();
    items.clear();
    xdata.clear();
    graphicsTags.clear();
    graphics.clear();
    itemsFrom = itemsTo = 0;
    unreadable.clear();
    rawExtendedData = false;
  }
};

struct ClassEntry {
  std::string className, appName;
  int proxyFlags = 0;
};

enum class Context { kTable, kEntity, kObject };

// Turns tags into items: points gather their y and z groups, references become handles; false,
// with the error, at a value that does not suit its group. With graphicsTags, the entity
// part's proxy graphics (92 and 310 after the AcDbEntity marker, up to the next marker) are
// left out of the items and their 310 groups noted. With keepText, every group goes on: those
// that do not suit their group as raw items (their value line as it came), and the answer is
// false with the first such error. A handle group that holds no handle reads through
// handleOfName where one is given (a table record naming a record by its name).
using HandleOfName = std::function<bool(const DxfTag&, AcDbHandle&)>;
bool toItems(const std::vector<DxfTag>& tags, std::size_t from, std::size_t to, std::vector<HostDxfItem>& items,
             std::string& error, std::vector<std::size_t>* graphicsTags = nullptr, bool keepText = false,
             const HandleOfName* handleOfName = nullptr);

bool isLive(AcDbObjectId id);
bool isLiveBlock(AcDbObjectId id);
bool isLiveLayout(AcDbObjectId id);

// Opens a resident object for write the way a new one opens (a layer lock does not stop
// the reader) and closes it quietly: reading a drawing notifies no one.
bool openForReading(AcDbObject* object);
void finishReading(AcDbObject* object, bool opened);

class WriteScope {
 public:
  explicit WriteScope(AcDbObject* object) : m_object(object), m_opened(openForReading(object)) {}
  ~WriteScope() { finishReading(m_object, m_opened); }
  WriteScope(const WriteScope&) = delete;
  WriteScope& operator=(const WriteScope&) = delete;

 private:
  AcDbObject* m_object;
  bool m_opened;
};

// Sets the owner, persistent reactors and extension dictionary through the object part of
// the object's DWG record, the one place that holds them; the extended data goes with the
// object part unless it is kept.
void setObjectPart(AcDbObject* object, AcDbObjectId owner, const std::vector<AcDbObjectId>& reactors,
                   AcDbObjectId extensionDictionary, bool keepExtendedData = false);
// Drops the persistent reactors and the extension dictionary of the object that name one of the
// missing ids (entries no record filled), noting their handles in dropped; true when it dropped any.
bool dropLinksNamingNothing(AcDbObject* object, const std::set<AcDbObjectId>& missing,
                            std::set<AcDbHandle>& dropped);

class DxfReader {
 public:
  DxfReader(std::string_view text, HostReadReport& report) : m_text(text), m_tags(text), m_report(report) {}

  std::unique_ptr<AcDbDatabase> read();

 private:
  // ---- tags and records (DxfFileReader.cpp) ----
  void reserveHandles();
  void finishReserve();
  void raiseSeedAbove(AcDbHandle highest);
  AcDbHandle highestRecordHandle() const;
  bool textNamesHandle(AcDbHandle handle);
  void raiseSeedAboveKept(AcDbHandle kept);
  void noteRecordHandles(std::string_view type, const Record& record);
  void keepRecordHandle(AcDbObjectId owner, std::size_t slot, const Record& record);
  void keepTableHeadHandle(const Record& head, const DxfTableKind& kind);
  AcDbHandle noteKeptHandle(const Record& record, AcDbHandle owner, std::size_t slot, const char* table);
  void checkKeptRecordHandles();
  void problem(const Record& record, const std::string& handle, std::string message);
  // A record without a handle group, named with the handle it gets.
  void noteNewHandle(const std::string& type, AcDbHandle handle, std::size_t line);
  bool nextRecord(Record& record);
  bool nextRecordStart(DxfTag& tag);
  void readRecordTags(Record& record);
  void dropDamagedVariable(Record& header);
  void readSection(const Record& section);
  // A record of a section kept whole (ACDSDATA, THUMBNAILIMAGE) as the file held its groups.
  static void keepRecordText(DxfTagWriter& out, const std::string& type, const std::vector<DxfTag>& tags);
  void endSection(const std::string& name);
  bool keepsDespiteDamage(const std::string& section, const Record& record);
  static std::string handleTextOf(const Record& record);
  void finishDrawing();
  void keepUnmodelledGroups();
  void keepGraphicsOfWhatDrawsNothing();
  void reportDanglingReferences();
  void reportReferencesToKeptRecords(const std::vector<AcDbHandle>& named);
  // "TYPE HANDLE (line N)" of the records whose references name each of the handles.
  std::map<AcDbHandle, std::string> referrersOf(const std::vector<AcDbHandle>& handles, bool butOwned = false) const;
  // How a record names a handle: as a persistent reactor, as its extension dictionary, in data
  // that goes back as the file gave it (1005 of extended data, an XRECORD's handle groups), or
  // otherwise.
  enum class Reference { kReactor, kExtensionDictionary, kKept, kOther };
  struct Referrer {
    std::string record;
    Reference kind;
  };
  using Referrers = std::array<std::string, 4>;  // the records, by Reference
  std::map<AcDbHandle, Referrers> referrersByKind(const std::vector<AcDbHandle>& handles) const;
  std::map<AcDbHandle, std::vector<Referrer>> scanReferrers(const std::vector<AcDbHandle>& handles,
                                                            bool butOwned) const;
  static std::string listedRecords(const std::vector<Referrer>& by, bool ofKind,
                                   Reference kind = Reference::kOther);

  // ---- HEADER and system variables (DxfReadHeader.cpp) ----
  void readHeader(const Record& section);
  const DxfTag* headerTag(const std::string& name, int code) const;
  void headerProblem(const std::string& name);
  std::optional<std::int64_t> headerInteger(const std::string& name, int code, std::int64_t low, std::int64_t high);
  std::optional<double> headerReal(const std::string& name, int code);
  AcGeVector3d headerVector(const std::string& name, const AcGeVector3d& fallback);
  AcDbObjectId headerRecord(const std::string& name, int code, AcDbObjectId tableId, AcDbObjectId fallback);
  void applyHeader();
  void presetCurrentRecords();

  // ---- CLASSES and the classes of records (DxfReadClasses.cpp) ----
  struct Choice {
    AcRxClass* cls = nullptr;
    bool proxy = false;
    DxfProxyClass proxyClass;
  };
  void readClass(const Record& record);
  AcRxClass* registeredByDxfName(const std::string& name);
  Choice choose(const Record& record, bool entity);
  static bool isStandardRecord(const Record& record, const Choice& choice);
  AcDbObject* make(AcRxClass* cls);

  // ---- reading a record into an object (DxfReadRecords.cpp) ----
  AcDbObjectId idOf(AcDbHandle handle, bool create = true);
  // With mayKeep, own items or extended data the tag layer refuses do not fail the record: they
  // are noted in out.unreadable, with every group kept (keepGroups).
  bool parse(const Record& record, std::size_t first, bool entity, Parsed& out, bool mayKeep = false);
  // A table record's handle group that names a record by its name takes that record, of the
  // table the group points into, where that table is read already (a notice says so).
  bool handleOfName(const Record& record, const DxfTag& tag, AcDbHandle& handle);
  void keepGroups(const Record& record, Parsed& parsed, bool graphicsApart, bool xdataRaw);
  // Notes the handles of the items (those of the handle kind, and the texts of 1005 and of
  // 390-399) in m_keptReferences; such a text that is no handle is named.
  void noteKeptReferences(const Record& record, const Parsed& parsed, const std::vector<HostDxfItem>& items);
  // Decodes the entity's proxy graphics into parsed.graphics; false (reported, the record left out)
  // for a damaged one, unless the record is kept whole: then they stay among its groups.
  bool decodeGraphics(const Record& record, const Choice& choice, Parsed& parsed);
  // Sets the 310 groups of a custom entity whose class a module tests aside until the drawing
  // is read (HostReadGraphics).
  void setGraphicsAside(const Record& record, const Parsed& parsed, const AcDbObject* object);
  bool add(const Record& record, AcDbObject* object, Parsed& parsed, AcDbObjectId& id);
  AcDbObject* readRecord(const Record& record, std::size_t first, Context context, AcDbObjectId owner,
                         Parsed& parsed);
  // The object part as ids of the drawing.
  struct ObjectPart {
    AcDbObjectId owner;
    std::vector<AcDbObjectId> reactors;
    AcDbObjectId extensionDictionary;
  };
  // The persistent reactors as ids of the drawing; a null entry, which names nothing, is named.
  std::vector<AcDbObjectId> reactorsOf(const Record& record, const Parsed& parsed);
  AcDbObject* newObject(const Record& record, const Choice& choice, const Parsed& parsed, bool entity);
  bool readFields(const Record& record, Choice& choice, Parsed& parsed, const ObjectPart& part,
                  AcDbObject*& object, bool& opened);
  // readTo: how many items the reader took (the last of them the one it refused, on failure).
  Acad::ErrorStatus readOwnItems(AcDbObject* object, Parsed& parsed, std::string& message,
                                 std::size_t* readTo = nullptr);
  bool keepAsProxy(const Record& record, Choice& choice, const Parsed& parsed, AcDbObject*& object, bool& opened);
  static void standIn(Choice& choice);
  static bool keepsWhole(const Record& record, const Choice& choice);

  // ---- TABLES and the records every drawing has (DxfReadTables.cpp) ----
  void readTablesRecord(const Record& record);
  void startTable(const Record& record);
  void makeTable(const Record& record, const DxfTableKind& kind);
  AcDbObject* readTableObject(const Record& record, const DxfTableKind& kind, Parsed& parsed);
  AcDbObject* tableInPlaceOfHead(const Record& record, const DxfTableKind& kind);
  bool inCurrentTable(const Record& record) const;
  bool joinTableOfItsType(const Record& record);
  void endTable();
  AcDbObjectId& knownTable(const std::string& tableClass);
  AcDbObjectId addRecord(AcDbObjectId tableId, AcDbSymbolTableRecord* record);
  AcDbObjectId recordIn(AcDbObjectId tableId, const char* name);
  template <typename Record>
  AcDbObjectId ensureRecord(AcDbObjectId tableId, const char* name);
  void ensureTable(const char* tableClass);
  void noteRepeatedTextStyles();
  void finishTables();
  void checkDimensionStyleLinks();

  // ---- BLOCKS (DxfReadBlocks.cpp) ----
  void readBlocksRecord(const Record& record);
  void startBlock(const Record& record);
  AcDbObjectId blockNamed(const std::string& name);
  AcDbObjectId addBlock(const std::string& name);
  void keepBlockEnds();
  void dropBlockEndLinksNamingNothing(std::vector<DxfTag>& groups, KeptRecordHandles& keptRecords);

  // ---- ENTITIES (DxfReadEntities.cpp) ----
  void readEntity(const Record& record, AcDbObjectId block);
  void readFollowingRecord(const Record& record);
  void keepPartText(const Record& record);
  bool keepFollowingRecord(const Record& record);

  // ---- OBJECTS and the layouts every drawing has (DxfReadObjects.cpp) ----
  void readObjectsRecord(const Record& record);
  void noteRepeatedKeys(const Record& record, AcDbObjectId dictionary);
  void resolveRepeatedKeys();
  void dropMisplacedEntries(const Record& record, AcDbDictionary* dictionary);
  void dropMisplacedLayoutEntries();
  void repairRootLayoutEntry(AcDbDictionary& named, bool entered, AcDbObjectId layoutsId);
  // Drops the entry, names it (what it names, and why that cannot stand there) and leaves it to
  // restoreDroppedEntries.
  void dropEntry(AcDbDictionary& dictionary, const std::string& type, std::size_t line, const std::string& key,
                 const std::string& named);
  void restoreDroppedEntries();
  bool adoptLayout(AcDbObjectId blockId, AcDbBlockTableRecord& block, AcDbDictionary& layouts, bool model);
  bool takeNamingLayout(AcDbObjectId blockId, AcDbBlockTableRecord& block, AcDbDictionary& layouts);
  void ensureLayouts();
  void ensureLayout(AcDbObjectId blockId, const std::string& wanted, int tabOrder);

  std::string_view m_text;
  DxfTagReader m_tags;
  HostReadReport& m_report;
  bool m_handlesReserved = false;
  bool m_seedTaken = false;  // the header's $HANDSEED
  bool m_irregularText = false;  // damaged or stray groups, or text after EOF: records may not show every handle
  AcDbHandle m_highestRead;      // the highest handle that counts, of the records read
  std::optional<std::vector<AcDbHandle>> m_textHandles;  // every handle the text names, sorted, once asked
  AcDbDatabase* m_db = nullptr;
  std::optional<Record> m_pending;
  std::string m_cutSection;  // the section the text ends inside, if any
  std::set<std::string> m_keptSectionNames;  // the sections kept whole so far
  AcDb::AcDbDwgVersion m_version = AcDb::kDHL_1015;
  std::map<std::string, std::vector<DxfTag>> m_header;
  std::string m_keptHeaderWithNames;  // the header's variables with the names of records (readHeader)
  std::map<std::string, ClassEntry> m_classes;
  DxfWellKnownIds m_known;

  const DxfTableKind* m_table = nullptr;
  DxfTableKind m_unknownTable{"", nullptr, nullptr};
  AcDbObjectId m_tableId;
  std::vector<AcDbObjectId> m_tableRecords;
  std::optional<Record> m_bareHead;  // of a table made at its first record (startTable)
  bool m_tablesFinished = false;
  // The handles a dimension style's groups 340-347 give, checked once every record is read.
  struct DimensionStyleLink {
    std::string handleText;
    std::size_t line;
    int code;
    AcDbHandle named;
  };
  std::vector<DimensionStyleLink> m_dimensionStyleLinks;

  AcDbObjectId m_block;
  // Each block's BLOCK and ENDBLK groups (after the 0 group), kept with the block where they
  // are not the host's own form once the drawing is read (keepBlockEnds).
  struct BlockEnds {
    std::optional<std::vector<DxfTag>> begin, end;
  };
  std::map<AcDbObjectId, BlockEnds> m_blockEnds;
  std::set<AcDbHandle> m_droppedBlockEndLinks;  // the handles their dropped links named
  AcDbEntity* m_lastEntity = nullptr;
  Parsed m_entityParsed;  // serves entity after entity (readEntity)
  // The entity before keeps the records that follow it (attributes of a block reference,
  // vertices of a polyline the host keeps as a proxy) as they came, up to their SEQEND.
  bool m_keepFollowing = false;
  // The groups of each record read into the entity read last (a 2D polyline's vertices), as
  // the file's text, kept with it at its SEQEND while every one of them read.
  std::vector<std::string_view> m_partRecords;
  std::vector<DxfTag> m_partTags;
  bool m_partsWhole = false;
  std::map<AcDbObjectId, std::vector<AcDbObjectId>> m_entities;
  bool m_sawObject = false;
  // Host records with the span of their own groups in the text, to compare with the host's
  // form of them once the drawing is read (DxfKeptGroups.h).
  HostLargeArray<std::pair<AcDbObjectId, std::string_view>> m_hostRecordGroups;
  // Entities that may draw nothing once the drawing is read, with the span of the text from
  // their first 310 value to the end of their last.
  struct GraphicsAside {
    AcDbObjectId id;
    HostReadGraphics::DrawsNothing test;
    std::string_view span;
  };
  std::vector<GraphicsAside> m_graphicsAside;
  // Proxies this read made: without them (and without problems) every pointer names a live
  // record, so nothing can have lost what it draws from.
  std::size_t m_proxiesMade = 0;
  std::size_t m_problemsBefore = m_report.problems.size();
  // The test of the class last asked, since entities of a class mostly come together.
  const AcRxClass* m_testedClass = nullptr;
  HostReadGraphics::DrawsNothing m_classTest = nullptr;
  struct DroppedEntry {
    AcDbObjectId dictionary;
    std::string key;
    std::size_t line;
  };
  std::vector<DroppedEntry> m_droppedEntries;
  // Keys a dictionary record gives more than once, in any letter case, with every handle given
  // under each and the key as it was given with it, in the order of the file: judged once every
  // record is read (resolveRepeatedKeys).
  struct RepeatedKey {
    AcDbObjectId dictionary;
    std::string key;  // as first given
    std::vector<AcDbHandle> handles;
    std::vector<std::string> keys;
    std::size_t line;
  };
  std::vector<RepeatedKey> m_repeatedKeys;
  // The dictionaries' lines, to name a damaged entry found once the drawing is read.
  std::map<AcDbObjectId, std::size_t> m_dictionaryLines;
  // The types of the records the host keeps a handle of but no object for (BLOCK, ENDBLK, an
  // entity's VERTEX and SEQEND): no dictionary entry may name them.
  std::map<AcDbHandle, std::string> m_keptRecordTypes;
  // Those records in file order, and the heads of tables made at their first record, checked
  // once every record is read (checkKeptRecordHandles): one without a handle group, or whose
  // handle group holds no handle, or a handle another record has, gets a new one.
  struct KeptHandle {
    AcDbHandle owner;
    std::size_t slot;
    const char* table;  // a table head's: its table's name (owner null, slot the table's kind)
    std::string type, handleText;
    std::size_t line;
    bool bad;
    bool none;  // no handle group
  };
  std::vector<KeptHandle> m_keptHandles;
  // Records whose file groups are known to be wrong: they keep none of them, so the host's
  // repaired form is what gets written.
  std::set<AcDbObjectId> m_repairedRecords;
  // The record read last had damaged groups of its own left out (a table record's), and the
  // text of the groups such records kept, in place of their span of the file's text.
  bool m_groupsLeftOut = false;
  std::deque<std::string> m_groupsRead;
  // The owners records name by handle: one no record has loses nothing (reportDanglingReferences).
  std::set<AcDbHandle> m_ownerHandles;
  // The handles the host's own records refer to: one no record has goes back as the file
  // gave it (DxfKeptGroups.h), so it loses nothing.
  std::set<AcDbHandle> m_standardReferences;
  // The handles that XRECORD data (its handle groups, 390-399, 480 and 481 among them) and
  // extended data (1005) name: they go back as the file gave them, and one no record has is named.
  std::set<AcDbHandle> m_keptReferences;
};

}  // namespace host::dxf
