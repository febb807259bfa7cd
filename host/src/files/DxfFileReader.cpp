// The DXF file reader.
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
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FileScopes.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayout.h"
#include "AcDbSymbolTable.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "DxfClasses.h"
#include "DxfDatabaseIds.h"
#include "DxfFile.h"
#include "DxfProxies.h"
#include "DxfTags.h"
#include "HostDwgItemFiler.h"
#include "HostDxfCommon.h"
#include "HostDxfSubEntities.h"
#include "HostDxfItemFiler.h"
#include "HostResbuf.h"

namespace {

// ---- records ----

struct Record {
  std::string type;
  std::size_t line = 0;
  std::vector<DxfTag> tags;
  std::string damage;  // a tag of the record that could not be read
};

// The object part of a record, its own items and its extended data.
struct Parsed {
  std::string handleText;
  AcDbHandle handle;
  std::optional<AcDbHandle> owner;
  std::vector<AcDbHandle> reactors;
  AcDbHandle extensionDictionary;
  std::vector<HostDxfItem> items;
  std::vector<HostDxfItem> xdata;
  std::vector<std::uint8_t> graphics;
};

struct ClassEntry {
  std::string className, appName;
  int proxyFlags = 0;
};

enum class Context { kTable, kEntity, kObject };

bool isPointStart(int code) {
  return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 ||
         (code >= 1010 && code <= 1013);
}

HostResbufKind groupKind(int code) {
  if (code <= 0 || code >= 5000) return HostResbufKind::kNone;
  return hostResbufKind(code);
}

// Turns tags into items: points gather their y and z groups, references become handles.
bool toItems(const std::vector<DxfTag>& tags, std::size_t from, std::size_t to,
             std::vector<HostDxfItem>& items, std::string& error) {
  for (std::size_t i = from; i < to; ++i) {
    const DxfTag& tag = tags[i];
    HostDxfItem item;
    item.code = static_cast<short>(tag.code);
    bool ok = true;
    switch (groupKind(tag.code)) {
      case HostResbufKind::kText:
        item.value = HostDxfItem::Value::kText;
        item.bytes = tag.text();
        break;
      case HostResbufKind::kInt16:
      case HostResbufKind::kInt32: {
        std::int64_t value = 0;
        const bool wide = groupKind(tag.code) == HostResbufKind::kInt32;
        ok = tag.toInteger(value) &&
             (wide ? value >= INT32_MIN && value <= UINT32_MAX : value >= INT16_MIN && value <= UINT16_MAX);
        item.value = HostDxfItem::Value::kInteger;
        item.integer = static_cast<Adesk::Int32>(static_cast<std::uint32_t>(value));
        break;
      }
      case HostResbufKind::kReal:
        item.value = HostDxfItem::Value::kReal;
        ok = tag.toDouble(item.coordinates[0]);
        break;
      case HostResbufKind::kPoint: {
        if (!isPointStart(tag.code)) {
          error = "group " + std::to_string(tag.code) + " without the x group of its point";
          return false;
        }
        item.value = HostDxfItem::Value::kPoint;
        ok = tag.toDouble(item.coordinates[0]);
        if (ok && (i + 1 >= to || tags[i + 1].code != tag.code + 10)) {
          error = "point group " + std::to_string(tag.code) + " without its y group " + std::to_string(tag.code + 10);
          return false;
        }
        ok = ok && tags[++i].toDouble(item.coordinates[1]);
        item.dimensions = 2;
        if (ok && i + 1 < to && tags[i + 1].code == tag.code + 20) {
          ok = tags[++i].toDouble(item.coordinates[2]);
          item.dimensions = 3;
        }
        break;
      }
      case HostResbufKind::kBinary:
        item.value = HostDxfItem::Value::kBinary;
        ok = tag.toBytes(item.bytes) && item.bytes.size() <= 32767;
        break;
      case HostResbufKind::kEntityName:
        item.value = HostDxfItem::Value::kHandle;
        ok = tag.toHandle(item.handle);
        break;
      case HostResbufKind::kNone:
        error = "unknown group code " + std::to_string(tag.code);
        return false;
    }
    if (!ok) {
      error = "bad value \"" + tags[i].value.substr(0, 40) + "\" in group " + std::to_string(tags[i].code);
      return false;
    }
    items.push_back(std::move(item));
  }
  return true;
}

// The graphics of a custom entity (92 and 310 in its entity part) are taken out of its items.
void takeGraphics(std::vector<HostDxfItem>& items, std::vector<std::uint8_t>& graphics) {
  if (items.empty() || items[0].code != AcDb::kDxfSubclass || items[0].bytes != "AcDbEntity") return;
  std::size_t i = 1;
  while (i < items.size() && items[i].code != AcDb::kDxfSubclass) {
    if (items[i].code == 92 || items[i].code == 310) {
      if (items[i].code == 310) graphics.insert(graphics.end(), items[i].bytes.begin(), items[i].bytes.end());
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}

AcDb::AcDbDwgVersion versionOf(const std::string& acadver) {
  if (acadver == "AC1009") return AcDb::kDHL_1012;
  if (acadver == "AC1012") return AcDb::kDHL_1013;
  if (acadver == "AC1014") return AcDb::kDHL_1014;
  if (acadver == "AC1015") return AcDb::kDHL_1015;
  if (acadver > "AC1015") return AcDb::kDHL_1800;
  return AcDb::kDHL_1015;
}

bool isLive(AcDbObjectId id) {
  const AcDbObject* object = id.hostObject();
  return object != nullptr && !object->isErased();
}

// Sets the owner, persistent reactors and extension dictionary through the object part of
// the object's DWG record, the one place that holds them.
void setObjectPart(AcDbObject* object, AcDbObjectId owner, const std::vector<AcDbObjectId>& reactors,
                   AcDbObjectId extensionDictionary) {
  HostDwgItemFiler part(AcDb::kFileFiler);
  part.writeSoftPointerId(owner);
  part.writeInt32(static_cast<Adesk::Int32>(reactors.size()));
  for (AcDbObjectId id : reactors) part.writeSoftPointerId(id);
  part.writeHardOwnershipId(extensionDictionary);
  part.writeInt32(0);
  part.rewind();
  object->AcDbObject::dwgInFields(&part);
}

// Opens a resident object for write the way a new one opens (a layer lock does not stop
// the reader) and closes it quietly: reading a drawing notifies no one.
bool openForReading(AcDbObject* object) {
  if (object->isWriteEnabled()) return false;
  object->hostSetNewObject(true);
  return object->hostOpen(AcDb::kForWrite, true) == Acad::eOk;
}

void finishReading(AcDbObject* object, bool opened) {
  if (opened) object->cancel();
  object->hostSetNewObject(false);
}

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

class DxfReader {
 public:
  DxfReader(std::string_view text, HostReadReport& report) : m_text(text), m_tags(text), m_report(report) {}

  std::unique_ptr<AcDbDatabase> read() {
    auto db = std::make_unique<AcDbDatabase>(false, true);
    m_db = db.get();
    host::files::ReadingScope scope(m_db);
    reserveHandles();
    bool sawSection = false, sawEof = false;
    Record record;
    while (nextRecord(record)) {
      if (record.type == "EOF") {
        sawEof = true;
        break;
      }
      if (record.type != "SECTION") {
        problem(record, "", "record outside any section; left out");
        continue;
      }
      sawSection = true;
      readSection(record);
    }
    if (!sawSection) {
      m_report.add("", "", 0, "no DXF sections found: the text is no DXF drawing");
      return nullptr;
    }
    if (!sawEof) m_report.add("EOF", "", m_lastLine, "the file ends without EOF: it is truncated");
    finishTables();
    finishDrawing();
    return db;
  }

 private:
  // ---- tags and records ----

  // Objects the reader adds itself (a layer an entity names, a missing standard record) get
  // handles above every record's, so that no record read later finds its handle taken. The
  // records the host keeps no object for do not count: their handles are given anew on
  // writing.
  void reserveHandles() {
    DxfTagReader scan(m_text);
    DxfTag tag;
    std::string type;
    AcDbHandle highest;
    for (auto result = scan.next(tag); result != DxfTagReader::Result::kEnd; result = scan.next(tag)) {
      if (result == DxfTagReader::Result::kError) {
        if (!scan.resync()) break;
        continue;
      }
      if (tag.code == 0) type = tag.value;
      AcDbHandle handle;
      if ((tag.code == 5 || tag.code == 105) && type != "BLOCK" && type != "ENDBLK" && type != "VERTEX" &&
          type != "SEQEND" && type != "TABLE" && type != "SECTION" && tag.toHandle(handle) && highest < handle)
        highest = handle;
    }
    AcDbObjectId id;
    if (!highest.isNull() && m_db->getAcDbObjectId(id, true, highest) == Acad::eOk) m_reserved = highest;
  }

  void problem(const Record& record, const std::string& handle, std::string message) {
    m_report.add(record.type, handle, record.line, std::move(message));
  }

  // The next record: a 0 group and the groups up to the next one. Damaged tags make the
  // record damaged; reading goes on at the next record.
  bool nextRecord(Record& record) {
    if (m_pending) {
      record = std::move(*m_pending);
      m_pending.reset();
      return true;
    }
    DxfTag tag;
    bool strayReported = false;
    while (true) {
      const auto result = m_tags.next(tag);
      if (result == DxfTagReader::Result::kEnd) return false;
      if (result == DxfTagReader::Result::kError) {
        m_report.add("", "", m_tags.errorLine(), m_tags.error());
        if (!m_tags.resync()) return false;
        continue;
      }
      m_lastLine = tag.line;
      if (tag.code == 0) break;
      if (tag.code == 999) continue;
      if (!strayReported)
        m_report.add("", "", tag.line, "group " + std::to_string(tag.code) + " outside any record; left out");
      strayReported = true;
    }
    record.type = tag.value;
    while (!record.type.empty() && (record.type.back() == ' ' || record.type.back() == '\t')) record.type.pop_back();
    while (!record.type.empty() && (record.type.front() == ' ' || record.type.front() == '\t')) record.type.erase(0, 1);
    record.line = tag.line;
    record.tags.clear();
    record.damage.clear();
    while (true) {
      const auto result = m_tags.next(tag);
      if (result == DxfTagReader::Result::kEnd) break;
      if (result == DxfTagReader::Result::kError) {
        record.damage = m_tags.error() + " at line " + std::to_string(m_tags.errorLine());
        m_tags.resync();
        break;
      }
      m_lastLine = tag.line;
      if (tag.code == 0) {
        m_tags.pushBack();
        break;
      }
      if (tag.code != 999) record.tags.push_back(tag);
    }
    return true;
  }

  // ---- sections ----

  void readSection(const Record& section) {
    const std::string name = !section.tags.empty() && section.tags[0].code == 2 ? section.tags[0].value : "";
    if (name == "HEADER") readHeader(section);
    if (name == "BLOCKS" || name == "ENTITIES" || name == "OBJECTS") finishTables();
    const bool known = name == "HEADER" || name == "CLASSES" || name == "TABLES" || name == "BLOCKS" ||
                       name == "ENTITIES" || name == "OBJECTS";
    if (!known && name != "THUMBNAILIMAGE")
      problem(section, "", "section \"" + name + "\" is not read; its records are left out");
    Record record;
    while (nextRecord(record)) {
      if (record.type == "ENDSEC") {
        endSection(name);
        return;
      }
      if (record.type == "SECTION" || record.type == "EOF") {
        m_pending = std::move(record);
        break;
      }
      if (!record.damage.empty()) {
        problem(record, handleTextOf(record), "damaged record (" + record.damage + "); left out");
        continue;
      }
      if (name == "CLASSES") readClass(record);
      else if (name == "TABLES") readTablesRecord(record);
      else if (name == "BLOCKS") readBlocksRecord(record);
      else if (name == "ENTITIES") readEntity(record, AcDbObjectId::kNull);
      else if (name == "OBJECTS") readObjectsRecord(record);
    }
    problem(section, "", "section " + name + " is not closed by ENDSEC: the file is truncated or damaged");
    endSection(name);
  }

  void endSection(const std::string& name) {
    if (name == "TABLES") endTable();
    if (name == "BLOCKS") m_block = AcDbObjectId::kNull;
    m_lastEntity = nullptr;
  }

  static std::string handleTextOf(const Record& record) {
    for (const DxfTag& tag : record.tags)
      if (tag.code == 5 || tag.code == 105) return tag.value;
    return "";
  }

  // ---- HEADER ----

  void readHeader(const Record& section) {
    std::string name;
    for (std::size_t i = 1; i < section.tags.size(); ++i) {
      const DxfTag& tag = section.tags[i];
      if (tag.code == 9) {
        name = tag.value;
        m_header[name].clear();
      } else if (!name.empty()) {
        m_header[name].push_back(tag);
      }
    }
    if (const DxfTag* version = headerTag("$ACADVER", 1)) {
      m_version = versionOf(version->value);
      if (version->value < "AC1015")
        problem(section, "", "DXF version " + version->value +
                                 " is older than R2000; records without subclass markers do not read");
    }
    if (const DxfTag* codepage = headerTag("$DWGCODEPAGE", 3); codepage != nullptr && codepage->value != "ANSI_1252")
      problem(section, "", "code page " + codepage->value + ": texts are kept as their bytes (Windows-1252)");
  }

  const DxfTag* headerTag(const std::string& name, int code) const {
    auto it = m_header.find(name);
    if (it == m_header.end()) return nullptr;
    for (const DxfTag& tag : it->second)
      if (tag.code == code) return &tag;
    return nullptr;
  }

  // ---- CLASSES ----

  void readClass(const Record& record) {
    if (record.type != "CLASS") {
      problem(record, "", "only CLASS records belong to the CLASSES section; left out");
      return;
    }
    std::string dxfName;
    ClassEntry entry;
    for (const DxfTag& tag : record.tags) {
      std::int64_t value = 0;
      switch (tag.code) {
        case 1: dxfName = tag.text(); break;
        case 2: entry.className = tag.text(); break;
        case 3: entry.appName = tag.text(); break;
        case 90:
          if (!tag.toInteger(value)) {
            problem(record, "", "bad proxy flags \"" + tag.value + "\"");
            return;
          }
          entry.proxyFlags = static_cast<int>(value);
          break;
        default: break;
      }
    }
    if (dxfName.empty() || entry.className.empty()) {
      problem(record, "", "class without record name or class name; left out");
      return;
    }
    m_classes[dxfName] = entry;
  }

  // ---- record parsing ----

  AcDbObjectId idOf(AcDbHandle handle, bool create = true) {
    AcDbObjectId id;
    if (handle.isNull() || m_db->getAcDbObjectId(id, create, handle) != Acad::eOk) return AcDbObjectId::kNull;
    return id;
  }

  // Takes the object part off the record and turns the rest into items. False, with the
  // problem reported, for a damaged record.
  bool parse(const Record& record, std::size_t first, bool entity, Parsed& out) {
    const auto& tags = record.tags;
    std::size_t i = first;
    bool haveHandle = false;
    const auto fail = [&](const std::string& message) {
      problem(record, out.handleText, message + "; left out");
      return false;
    };
    while (i < tags.size()) {
      const DxfTag& tag = tags[i];
      if ((tag.code == 5 || tag.code == 105) && !haveHandle) {
        out.handleText = tag.value;
        if (!tag.toHandle(out.handle) || out.handle.isNull()) return fail("bad handle \"" + tag.value + "\"");
        haveHandle = true;
        ++i;
      } else if (tag.code == 102 && !tag.value.empty() && tag.value[0] == '{') {
        const std::string group = tag.value.substr(1);
        for (++i; i < tags.size() && !(tags[i].code == 102 && tags[i].value == "}"); ++i) {
          AcDbHandle handle;
          if ((tags[i].code == 330 || tags[i].code == 360) && !tags[i].toHandle(handle))
            return fail("bad handle \"" + tags[i].value + "\" in group " + group);
          if (group == "ACAD_REACTORS" && tags[i].code == 330 && !handle.isNull()) out.reactors.push_back(handle);
          if (group == "ACAD_XDICTIONARY" && tags[i].code == 360) out.extensionDictionary = handle;
        }
        if (i >= tags.size()) return fail("application group " + group + " without its closing 102 group");
        if (group != "ACAD_REACTORS" && group != "ACAD_XDICTIONARY")
          problem(record, out.handleText, "application group " + group + " is not kept");
        ++i;
      } else if (tag.code == 330 && !out.owner) {
        AcDbHandle owner;
        if (!tag.toHandle(owner)) return fail("bad owner handle \"" + tag.value + "\"");
        out.owner = owner;
        ++i;
      } else {
        break;
      }
    }
    std::size_t xdata = i;
    while (xdata < tags.size() && tags[xdata].code != AcDb::kDxfRegAppName) ++xdata;
    std::string error;
    if (!toItems(tags, i, xdata, out.items, error)) return fail(error);
    if (!toItems(tags, xdata, tags.size(), out.xdata, error)) return fail("extended data: " + error);
    if (entity) takeGraphics(out.items, out.graphics);
    return true;
  }

  // ---- classes of records ----

  struct Choice {
    AcRxClass* cls = nullptr;
    bool proxy = false;
    DxfProxyClass proxyClass;
  };

  AcRxClass* registeredByDxfName(const std::string& name) {
    AcRxDictionaryIterator it(*acrxClassDictionary);
    for (; !it.done(); it.next()) {
      auto* cls = AcRxClass::cast(it.object());
      if (cls != nullptr && cls->dxfName() != nullptr && name == cls->dxfName()) return cls;
    }
    return nullptr;
  }

  Choice choose(const Record& record, bool entity) {
    Choice choice;
    choice.proxyClass.dxfName = record.type;
    choice.proxyClass.isEntity = entity;
    if (auto it = m_classes.find(record.type); it != m_classes.end()) {
      const ClassEntry& entry = it->second;
      choice.cls = dxfDemandLoadClass(entry.className, entry.appName);
      if (choice.cls != nullptr) return choice;
      choice.proxy = true;
      choice.proxyClass.className = entry.className;
      choice.proxyClass.appName = entry.appName;
      choice.proxyClass.proxyFlags = entry.proxyFlags;
      return choice;
    }
    if (const char* host = dxfHostClassName(record.type.c_str()))
      choice.cls = AcRxClass::cast(acrxClassDictionary->at(host));
    if (choice.cls == nullptr) choice.cls = registeredByDxfName(record.type);
    choice.proxy = choice.cls == nullptr;
    return choice;
  }

  AcDbObject* make(AcRxClass* cls) {
    if (AcDbObject* object = dxfMakeHostObject(cls->name())) return object;
    AcRxObject* made = cls->create();
    auto* object = dynamic_cast<AcDbObject*>(made);
    if (object == nullptr) delete made;
    return object;
  }

  // Makes the object resident under its handle; a handle the file gives twice, or none,
  // gets a new one.
  bool add(const Record& record, AcDbObject* object, Parsed& parsed, AcDbObjectId& id) {
    if (!parsed.handle.isNull()) {
      const Acad::ErrorStatus es = m_db->hostAddObjectWithHandle(id, object, parsed.handle);
      if (es == Acad::eOk) return true;
      if (es != Acad::eDuplicateKey) return false;
    }
    AcDbHandle fresh = m_db->handseed();
    AcDbObjectId taken;
    while (m_db->getAcDbObjectId(taken, false, fresh) == Acad::eOk) ++fresh;
    if (!parsed.handle.isNull())
      problem(record, parsed.handleText, "handle given twice; the record gets handle " + dxfHandleText(fresh));
    parsed.handle = fresh;
    return m_db->hostAddObjectWithHandle(id, object, fresh) == Acad::eOk;
  }

  // Reads a record into a new resident object of its class, or a proxy. Null (reported)
  // when it does not read.
  AcDbObject* readRecord(const Record& record, std::size_t first, Context context, AcDbObjectId owner,
                         Parsed& parsed) {
    const bool entity = context == Context::kEntity;
    if (!parse(record, first, entity, parsed)) return nullptr;
    Choice choice = choose(record, entity);

    AcDbObject* object = nullptr;
    if (choice.proxy) {
      object = dxfMakeProxy(choice.proxyClass, parsed.items, parsed.graphics);
      problem(record, parsed.handleText,
              choice.proxyClass.className.empty()
                  ? "record type " + record.type + " is unknown; kept as a proxy"
                  : "class " + choice.proxyClass.className + " (application " + choice.proxyClass.appName +
                        ") is not available; kept as a proxy");
    } else {
      object = make(choice.cls);
      if (object == nullptr) {
        problem(record, parsed.handleText, "class " + std::string(choice.cls->name()) + " cannot be made; left out");
        return nullptr;
      }
    }
    if ((AcDbEntity::cast(object) != nullptr) != entity) {
      problem(record, parsed.handleText,
              entity ? "an object where entities belong; left out" : "an entity outside any block; left out");
      delete object;
      return nullptr;
    }
    AcDbObjectId id;
    if (!add(record, object, parsed, id)) {
      problem(record, parsed.handleText, "cannot be added to the drawing; left out");
      delete object;
      return nullptr;
    }

    std::vector<AcDbObjectId> reactors;
    for (AcDbHandle handle : parsed.reactors) reactors.push_back(idOf(handle));
    const AcDbObjectId ownerId = !owner.isNull() ? owner : (parsed.owner ? idOf(*parsed.owner) : AcDbObjectId::kNull);
    const AcDbObjectId extensionDictionary = idOf(parsed.extensionDictionary);

    // The object stays open for write, as a new object, until it is read whole; closing it
    // quietly afterwards tells no one, since reading changes nothing.
    bool opened = openForReading(object);
    if (!choice.proxy) {
      setObjectPart(object, ownerId, reactors, extensionDictionary);
      HostDxfItemFiler filer(AcDb::kFileFiler);
      filer.setReadingDatabase(m_db);
      filer.setDwgVersion(m_version, AcDb::kMReleaseCurrent);
      for (const HostDxfItem& item : parsed.items) filer.appendItem(item);
      Acad::ErrorStatus es = Acad::eOk;
      std::string message;
      try {
        es = object->dxfInFields(&filer);
      } catch (const std::exception& e) {
        es = Acad::eBadDxfSequence;
        message = e.what();
      }
      if (es == Acad::eOk && filer.filerStatus() != Acad::eOk) es = filer.filerStatus();
      if (message.empty()) message = filer.errorMessage();
      const bool custom = dxfHostRecordName(choice.cls->name()) == nullptr;
      if (es != Acad::eOk && (custom || es == Acad::eMakeMeProxy)) {
        // The record is kept whole in a proxy in the object's place.
        if (es != Acad::eMakeMeProxy)
          problem(record, parsed.handleText,
                  "the reader of " + std::string(choice.cls->name()) + " failed (status " + std::to_string(es) +
                      (message.empty() ? "" : ": " + message) + "); kept as a proxy");
        choice.proxyClass.className = choice.cls->name();
        choice.proxyClass.appName = choice.cls->appName() ? choice.cls->appName() : "";
        choice.proxyClass.proxyFlags = choice.cls->proxyFlags();
        if (opened) object->cancel();
        AcDbObject* proxy = dxfMakeProxy(choice.proxyClass, parsed.items, parsed.graphics);
        if (!dxfReplaceWithProxy(object, proxy)) {
          delete proxy;
          finishReading(object, false);
          object->hostSetErased(true);
          problem(record, parsed.handleText, "cannot be kept as a proxy; left out");
          return nullptr;
        }
        object = proxy;
        opened = openForReading(object);
        choice.proxy = true;
      } else if (es != Acad::eOk) {
        problem(record, parsed.handleText,
                "does not read (status " + std::to_string(es) + (message.empty() ? "" : ": " + message) +
                    "); left out");
        finishReading(object, opened);
        object->hostSetErased(true);
        return nullptr;
      }
    }
    if (choice.proxy) {
      setObjectPart(object, ownerId, reactors, extensionDictionary);
      dxfReadProxyEntityPart(object, m_db);
    }
    if (!parsed.xdata.empty() && hostReadXDataDxf(object, parsed.xdata) != Acad::eOk)
      problem(record, parsed.handleText, "damaged extended data; left out");
    finishReading(object, opened);
    return object;
  }

  // ---- TABLES ----

  void readTablesRecord(const Record& record) {
    if (record.type == "TABLE") {
      startTable(record);
      return;
    }
    if (record.type == "ENDTAB") {
      endTable();
      return;
    }
    if (m_table == nullptr) {
      problem(record, handleTextOf(record), "table record outside any table; left out");
      return;
    }
    if (m_table->recordClass == nullptr || dxfHostClassName(record.type.c_str()) == nullptr ||
        std::strcmp(dxfHostClassName(record.type.c_str()), m_table->recordClass) != 0) {
      problem(record, handleTextOf(record),
              std::string(m_table->recordClass == nullptr ? "the host keeps no " : "not a record of the ") +
                  m_table->tableName + " table; left out");
      return;
    }
    Parsed parsed;
    AcDbObject* object = readRecord(record, 0, Context::kTable, m_tableId, parsed);
    if (object != nullptr) m_tableRecords.push_back(object->objectId());
  }

  void startTable(const Record& record) {
    endTable();
    const std::string name = !record.tags.empty() && record.tags[0].code == 2 ? record.tags[0].value : "";
    const DxfTableKind* kind = dxfTableKind(name);
    if (kind == nullptr) {
      problem(record, handleTextOf(record), "unknown table \"" + name + "\"; its records are left out");
      m_table = &m_unknownTable;
      return;
    }
    m_table = kind;
    if (kind->tableClass == nullptr) return;
    AcDbObjectId& known = knownTable(kind->tableClass);
    if (!known.isNull()) {
      problem(record, handleTextOf(record), "second " + name + " table; its records join the first");
      m_tableId = known;
      m_tableRecords = static_cast<AcDbSymbolTable*>(known.hostObject())->hostRecordIds();
      return;
    }
    Parsed parsed;
    if (AcDbObject* table = readTableObject(record, *kind, parsed)) {
      known = table->objectId();
      m_tableId = known;
      dxfSetWellKnownIds(*m_db, m_known);
    }
  }

  AcDbObject* readTableObject(const Record& record, const DxfTableKind& kind, Parsed& parsed) {
    if (!parse(record, 1, false, parsed)) return nullptr;
    AcDbObject* table = dxfMakeHostObject(kind.tableClass);
    AcDbObjectId id;
    if (!add(record, table, parsed, id)) {
      problem(record, parsed.handleText, "cannot be added to the drawing; left out");
      delete table;
      return nullptr;
    }
    WriteScope scope(table);
    setObjectPart(table, AcDbObjectId::kNull, {}, idOf(parsed.extensionDictionary));
    HostDxfItemFiler filer(AcDb::kFileFiler);
    filer.setReadingDatabase(m_db);
    for (const HostDxfItem& item : parsed.items) filer.appendItem(item);
    if (table->dxfInFields(&filer) != Acad::eOk)
      problem(record, parsed.handleText, std::string("table head does not read: ") + filer.errorMessage());
    if (!parsed.xdata.empty() && hostReadXDataDxf(table, parsed.xdata) != Acad::eOk)
      problem(record, parsed.handleText, "damaged extended data; left out");
    return table;
  }

  void endTable() {
    if (m_table == nullptr) return;
    if (auto* table = dynamic_cast<AcDbSymbolTable*>(m_tableId.hostObject())) table->hostSetRecordIds(m_tableRecords);
    m_table = nullptr;
    m_tableId = AcDbObjectId::kNull;
    m_tableRecords.clear();
  }

  AcDbObjectId& knownTable(const std::string& tableClass) {
    if (tableClass == "AcDbBlockTable") return m_known.blockTable;
    if (tableClass == "AcDbLayerTable") return m_known.layerTable;
    if (tableClass == "AcDbLinetypeTable") return m_known.linetypeTable;
    if (tableClass == "AcDbTextStyleTable") return m_known.textStyleTable;
    if (tableClass == "AcDbDimStyleTable") return m_known.dimStyleTable;
    if (tableClass == "AcDbViewportTable") return m_known.viewportTable;
    return m_known.regAppTable;
  }

  // ---- BLOCKS and ENTITIES ----

  void readBlocksRecord(const Record& record) {
    if (record.type == "BLOCK") {
      startBlock(record);
    } else if (record.type == "ENDBLK") {
      m_block = AcDbObjectId::kNull;
      m_lastEntity = nullptr;
    } else if (m_block.isNull()) {
      problem(record, handleTextOf(record), "entity outside any BLOCK; left out");
    } else {
      readEntity(record, m_block);
    }
  }

  void startBlock(const Record& record) {
    m_block = AcDbObjectId::kNull;
    m_lastEntity = nullptr;
    Parsed parsed;
    if (!parse(record, 0, true, parsed)) return;
    std::string name, path;
    AcGePoint3d origin;
    for (const HostDxfItem& item : parsed.items) {
      if (item.code == 2 && name.empty()) name = item.bytes;
      if (item.code == 1) path = item.bytes;
      if (item.code == 10) origin.set(item.coordinates[0], item.coordinates[1], item.coordinates[2]);
    }
    AcDbObjectId block = parsed.owner ? idOf(*parsed.owner, false) : AcDbObjectId::kNull;
    if (dynamic_cast<AcDbBlockTableRecord*>(block.hostObject()) == nullptr) block = blockNamed(name);
    if (block.isNull() && !name.empty()) block = addBlock(name);
    auto* btr = dynamic_cast<AcDbBlockTableRecord*>(block.hostObject());
    if (btr == nullptr) {
      problem(record, parsed.handleText, "block \"" + name + "\" has no block record; its entities are left out");
      return;
    }
    WriteScope scope(btr);
    btr->setOrigin(origin);
    btr->setPathName(path.c_str());
    m_block = block;
  }

  AcDbObjectId blockNamed(const std::string& name) {
    return name.empty() ? AcDbObjectId::kNull : host::filing::findRecord(m_known.blockTable, name);
  }

  // A block the BLOCKS section defines but the block table lacks (older files have none).
  AcDbObjectId addBlock(const std::string& name) {
    auto* block = new AcDbBlockTableRecord();
    block->hostSetName(name);
    return addRecord(m_known.blockTable, block);
  }

  AcDbObjectId addRecord(AcDbObjectId tableId, AcDbSymbolTableRecord* record) {
    AcDbSymbolTable* table = nullptr;
    AcDbObjectId id;
    if (acdbOpenObject(table, tableId, AcDb::kForWrite) != Acad::eOk) {
      delete record;
      return id;
    }
    if (table->add(id, record) == Acad::eOk) {
      record->close();
    } else {
      delete record;
    }
    table->cancel();
    return id;
  }

  void readEntity(const Record& record, AcDbObjectId block) {
    if (record.type == "VERTEX" || record.type == "SEQEND") {
      readFollowingRecord(record);
      return;
    }
    m_lastEntity = nullptr;
    Parsed parsed;
    // The owner: the block being read, else the record's own, else the space its 67 group names.
    AcDbObjectId owner = block;
    if (owner.isNull()) {
      for (const DxfTag& tag : record.tags) {
        if (tag.code == 100) break;
        AcDbHandle handle;
        if (tag.code == 330 && tag.toHandle(handle)) {
          owner = idOf(handle, false);
          break;
        }
      }
      if (dynamic_cast<AcDbBlockTableRecord*>(owner.hostObject()) == nullptr) {
        const bool paper = std::any_of(record.tags.begin(), record.tags.end(), [](const DxfTag& tag) {
          std::int64_t value = 0;
          return tag.code == 67 && tag.toInteger(value) && value == 1;
        });
        owner = paper ? m_known.paperSpace : m_known.modelSpace;
      }
    }
    AcDbObject* object = readRecord(record, 0, Context::kEntity, owner, parsed);
    if (object == nullptr) return;
    m_entities[owner].push_back(object->objectId());
    m_lastEntity = AcDbEntity::cast(object);
  }

  // VERTEX and SEQEND records belong to the entity before them.
  void readFollowingRecord(const Record& record) {
    Parsed parsed;
    if (!parse(record, 0, false, parsed)) return;
    if (m_lastEntity == nullptr) {
      problem(record, parsed.handleText, "no entity before it to belong to; left out");
      return;
    }
    HostDxfItemFiler filer(AcDb::kFileFiler);
    filer.setReadingDatabase(m_db);
    for (const HostDxfItem& item : parsed.items) filer.appendItem(item);
    WriteScope scope(m_lastEntity);
    Acad::ErrorStatus es = Acad::eOk;
    try {
      es = hostDxfReadSubEntity(m_lastEntity, record.type.c_str(), &filer);
    } catch (const std::exception&) {
      es = Acad::eBadDxfSequence;
    }
    if (es != Acad::eOk)
      problem(record, parsed.handleText,
              es == Acad::eNotApplicable ? "the entity before it has no such records; left out"
                                         : "does not read (status " + std::to_string(es) + "); left out");
    if (record.type == "SEQEND") m_lastEntity = nullptr;
  }

  // ---- OBJECTS ----

  void readObjectsRecord(const Record& record) {
    Parsed parsed;
    AcDbObject* object = readRecord(record, 0, Context::kObject, AcDbObjectId::kNull, parsed);
    // The named-objects dictionary comes first.
    if (object != nullptr && m_known.namedObjectsDictionary.isNull() && !m_sawObject &&
        AcDbDictionary::cast(object) != nullptr)
      m_known.namedObjectsDictionary = object->objectId();
    m_sawObject = true;
  }

  // ---- completing the drawing ----

  AcDbObjectId recordIn(AcDbObjectId tableId, const char* name) { return host::filing::findRecord(tableId, name); }

  template <typename Record>
  AcDbObjectId ensureRecord(AcDbObjectId tableId, const char* name) {
    if (AcDbObjectId id = recordIn(tableId, name); !id.isNull()) return id;
    auto* record = new Record();
    record->hostSetName(name);
    return addRecord(tableId, record);
  }

  void ensureTable(const char* tableClass) {
    AcDbObjectId& id = knownTable(tableClass);
    if (isLive(id)) return;
    AcDbObject* table = dxfMakeHostObject(tableClass);
    if (m_db->addAcDbObject(id, table) != Acad::eOk) {
      delete table;
      return;
    }
    table->close();
  }

  // Once the tables are read: what every drawing has, and the well-known records.
  void finishTables() {
    if (m_tablesFinished) return;
    m_tablesFinished = true;
    endTable();
    for (const char* table : {"AcDbBlockTable", "AcDbLayerTable", "AcDbLinetypeTable", "AcDbTextStyleTable",
                              "AcDbDimStyleTable", "AcDbViewportTable", "AcDbRegAppTable"})
      ensureTable(table);
    dxfSetWellKnownIds(*m_db, m_known);
    m_known.byBlockLinetype = ensureRecord<AcDbLinetypeTableRecord>(m_known.linetypeTable, "ByBlock");
    m_known.byLayerLinetype = ensureRecord<AcDbLinetypeTableRecord>(m_known.linetypeTable, "ByLayer");
    m_known.continuousLinetype = ensureRecord<AcDbLinetypeTableRecord>(m_known.linetypeTable, "Continuous");
    dxfSetWellKnownIds(*m_db, m_known);
    m_known.layerZero = ensureRecord<AcDbLayerTableRecord>(m_known.layerTable, "0");
    const AcDbObjectId standard = ensureRecord<AcDbTextStyleTableRecord>(m_known.textStyleTable, "Standard");
    if (recordIn(m_known.dimStyleTable, "Standard").isNull()) {
      auto* style = new AcDbDimStyleTableRecord();
      style->hostSetName("Standard");
      style->setDimtxsty(standard);
      addRecord(m_known.dimStyleTable, style);
    }
    ensureRecord<AcDbRegAppTableRecord>(m_known.regAppTable, "ACAD");
    ensureRecord<AcDbViewportTableRecord>(m_known.viewportTable, "*Active");
    m_known.modelSpace = ensureRecord<AcDbBlockTableRecord>(m_known.blockTable, "*Model_Space");
    m_known.paperSpace = ensureRecord<AcDbBlockTableRecord>(m_known.blockTable, "*Paper_Space");
    dxfSetWellKnownIds(*m_db, m_known);
  }

  void finishDrawing() {
    for (auto& [block, ids] : m_entities)
      if (auto* btr = dynamic_cast<AcDbBlockTableRecord*>(block.hostObject())) btr->hostSetEntityIds(ids);

    if (!isLive(m_known.namedObjectsDictionary)) {
      auto* named = new AcDbDictionary();
      if (m_db->addAcDbObject(m_known.namedObjectsDictionary, named) == Acad::eOk) named->close();
      else delete named;
    }
    auto* named = AcDbDictionary::cast(m_known.namedObjectsDictionary.hostObject());
    if (named != nullptr) {
      WriteScope scope(named);
      AcDbObjectId layouts;
      if (named->getAt("ACAD_LAYOUT", layouts) != Acad::eOk || AcDbDictionary::cast(layouts.hostObject()) == nullptr) {
        auto* dictionary = new AcDbDictionary();
        if (named->setAt("ACAD_LAYOUT", dictionary, layouts) == Acad::eOk) dictionary->close();
        else delete dictionary;
      }
      m_known.layoutDictionary = layouts;
    }
    ensureLayout(m_known.modelSpace, "Model", 0);
    ensureLayout(m_known.paperSpace, "Layout1", 1);
    dxfSetWellKnownIds(*m_db, m_known);
    applyHeader();
    reportDanglingReferences();
  }

  void ensureLayout(AcDbObjectId blockId, const std::string& wanted, int tabOrder) {
    auto* block = dynamic_cast<AcDbBlockTableRecord*>(blockId.hostObject());
    auto* layouts = AcDbDictionary::cast(m_known.layoutDictionary.hostObject());
    if (block == nullptr || layouts == nullptr || AcDbLayout::cast(block->getLayoutId().hostObject()) != nullptr)
      return;
    std::string name = wanted;
    for (int n = 2; layouts->has(name.c_str()); ++n) name = wanted.substr(0, wanted.size() - 1) + std::to_string(n);
    auto* layout = new AcDbLayout();
    layout->setLayoutName(name.c_str());
    layout->setTabOrder(tabOrder);
    layout->setBlockTableRecordId(blockId);
    WriteScope layoutsScope(layouts);
    AcDbObjectId layoutId;
    if (layouts->setAt(name.c_str(), layout, layoutId) != Acad::eOk) {
      delete layout;
      return;
    }
    layout->close();
    WriteScope blockScope(block);
    block->setLayoutId(layoutId);
  }

  // ---- system variables ----

  void headerProblem(const std::string& name) {
    m_report.add("HEADER", "", 0, "bad value of " + name + "; the default stays");
  }

  std::optional<std::int64_t> headerInteger(const std::string& name, int code, std::int64_t low, std::int64_t high) {
    const DxfTag* tag = headerTag(name, code);
    std::int64_t value = 0;
    if (tag == nullptr) return std::nullopt;
    if (!tag->toInteger(value) || value < low || value > high) {
      headerProblem(name);
      return std::nullopt;
    }
    return value;
  }

  std::optional<double> headerReal(const std::string& name, int code) {
    const DxfTag* tag = headerTag(name, code);
    double value = 0.0;
    if (tag == nullptr) return std::nullopt;
    if (!tag->toDouble(value) || !std::isfinite(value)) {
      headerProblem(name);
      return std::nullopt;
    }
    return value;
  }

  // A point variable (10, 20, 30); the fallback for a missing one.
  AcGeVector3d headerVector(const std::string& name, const AcGeVector3d& fallback) {
    auto x = headerReal(name, 10), y = headerReal(name, 20), z = headerReal(name, 30);
    if (!x || !y) return fallback;
    return AcGeVector3d(*x, *y, z ? *z : 0.0);
  }

  AcDbObjectId headerRecord(const std::string& name, int code, AcDbObjectId tableId, AcDbObjectId fallback) {
    const DxfTag* tag = headerTag(name, code);
    if (tag == nullptr) return fallback;
    const AcDbObjectId id = host::filing::findRecord(tableId, tag->text());
    if (id.isNull()) {
      headerProblem(name);
      return fallback;
    }
    return id;
  }

  void applyHeader() {
    AcDbDatabase& db = *m_db;
    if (auto v = headerInteger("$TILEMODE", 70, 0, 1)) db.setTilemode(*v != 0);
    if (auto v = headerInteger("$LUPREC", 70, 0, 8)) db.setLuprec(static_cast<Adesk::Int16>(*v));
    if (auto v = headerInteger("$AUNITS", 70, 0, 4)) db.setAunits(static_cast<Adesk::Int16>(*v));
    if (auto v = headerReal("$LTSCALE", 40); v && *v > 0.0) db.setLtscale(*v);
    if (auto v = headerInteger("$PROXYGRAPHICS", 70, 0, 1)) db.setSaveProxyGraphics(*v != 0);
    if (auto v = headerInteger("$CECOLOR", 62, 0, 257)) db.setCecolor(AcCmColor(static_cast<Adesk::UInt16>(*v)));
    if (auto v = headerInteger("$DIMCLRD", 70, 0, 257)) db.setDimclrd(AcCmColor(static_cast<Adesk::UInt16>(*v)));
    const auto origin = [](const AcGeVector3d& v) { return AcGePoint3d(v.x, v.y, v.z); };
    db.setUcs(origin(headerVector("$UCSORG", AcGeVector3d(0, 0, 0))), headerVector("$UCSXDIR", AcGeVector3d(1, 0, 0)),
              headerVector("$UCSYDIR", AcGeVector3d(0, 1, 0)));
    db.setPucs(origin(headerVector("$PUCSORG", AcGeVector3d(0, 0, 0))),
               headerVector("$PUCSXDIR", AcGeVector3d(1, 0, 0)), headerVector("$PUCSYDIR", AcGeVector3d(0, 1, 0)));
    db.setClayer(headerRecord("$CLAYER", 8, m_known.layerTable, m_known.layerZero));
    db.setCeltype(headerRecord("$CELTYPE", 6, m_known.linetypeTable, m_known.byLayerLinetype));
    db.setTextstyle(headerRecord("$TEXTSTYLE", 7, m_known.textStyleTable,
                                 recordIn(m_known.textStyleTable, "Standard")));
    db.setDimstyle(headerRecord("$DIMSTYLE", 2, m_known.dimStyleTable, recordIn(m_known.dimStyleTable, "Standard")));
  }

  void reportDanglingReferences() {
    for (AcDbObjectId id : m_db->hostObjectIds())
      if (id.hostObject() == nullptr && id.handle() != m_reserved)
        m_report.add("", dxfHandleText(id.handle()), 0, "handle referred to, but no record of the file has it");
  }

  std::string_view m_text;
  DxfTagReader m_tags;
  HostReadReport& m_report;
  AcDbHandle m_reserved;
  AcDbDatabase* m_db = nullptr;
  std::optional<Record> m_pending;
  std::size_t m_lastLine = 0;
  AcDb::AcDbDwgVersion m_version = AcDb::kDHL_1015;
  std::map<std::string, std::vector<DxfTag>> m_header;
  std::map<std::string, ClassEntry> m_classes;
  DxfWellKnownIds m_known;

  const DxfTableKind* m_table = nullptr;
  DxfTableKind m_unknownTable{"", nullptr, nullptr};
  AcDbObjectId m_tableId;
  std::vector<AcDbObjectId> m_tableRecords;
  bool m_tablesFinished = false;

  AcDbObjectId m_block;
  AcDbEntity* m_lastEntity = nullptr;
  std::map<AcDbObjectId, std::vector<AcDbObjectId>> m_entities;
  bool m_sawObject = false;
};

}  // namespace

std::unique_ptr<AcDbDatabase> readDxfText(const std::string& text, HostReadReport& report) {
  static const char kBinarySentinel[] = "AutoCAD Binary DXF";
  if (text.compare(0, sizeof kBinarySentinel - 1, kBinarySentinel) == 0) {
    report.add("", "", 0, "binary DXF is not read; save the drawing as DXF text");
    return nullptr;
  }
  return DxfReader(text, report).read();
}

std::unique_ptr<AcDbDatabase> readDxfFile(const std::string& path, HostReadReport& report) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    report.add("", "", 0, "cannot open " + path);
    return nullptr;
  }
  std::ostringstream content;
  content << file.rdbuf();
  if (file.bad()) {
    report.add("", "", 0, "cannot read " + path);
    return nullptr;
  }
  std::unique_ptr<AcDbDatabase> db = readDxfText(content.str(), report);
  if (db) db->hostSetFileName(path.c_str());
  return db;
}
