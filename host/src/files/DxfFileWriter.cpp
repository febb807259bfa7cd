// The DXF file writer: R2000 (AC1015) text.
//
// Every record is written as
//   0 <record name>, 5 handle (105 for DIMSTYLE), 102 {ACAD_REACTORS 330 ... 102 } when the
//   object has persistent reactors, 102 {ACAD_XDICTIONARY 360 102 } when it has an extension
//   dictionary, 330 owner, the items of dxfOutFields, then the extended data.
// Custom entities carry their proxy graphics (92 byte count, 310 chunks) at the end of their
// entity part, where other readers look for them.
//
// Records the host keeps no object for (BLOCK, ENDBLK, the VIEW and UCS table heads of a
// drawing that has no such table, the records that follow an entity) keep the handles the
// drawing gave them, which a file read gives (AcDbDatabase::HostRecordHandles); those without
// one get a new handle, kept from then on, so that the same drawing gives the same file and
// no handle is given twice. $HANDSEED is the database's seed, which lies above every handle
// given and every handle a file read named and the drawing keeps as written (a reference to no
// record), and above every record's handle the file holds. A block's BLOCK and ENDBLK go back
// with the groups the file gave them (DxfKeptGroups.h), and a reference to such a record (the
// owner of an attribute's extension dictionary) names its handle.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "FileScopes.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayout.h"
#include "AcDbProxyObject.h"
#include "AcDbSymbolTable.h"
#include "AcRxClass.h"
#include "DxfClasses.h"
#include "DxfFile.h"
#include "DxfKeptGroups.h"
#include "DxfProxies.h"
#include "HostProxyGraphics.h"
#include "DxfTags.h"
#include "HostDxfCommon.h"
#include "HostDxfSubEntities.h"
#include "HostDxfItemFiler.h"
#include "OutputFile.h"

namespace {

// DXF binary lines carry at most 127 bytes.
constexpr std::size_t kGraphicsChunk = 127;

struct WriteFailure {
  std::string message;
};

bool isLive(AcDbObjectId id) {
  const AcDbObject* object = id.hostObject();
  return object != nullptr && !object->isErased();
}

// The record name of an object: the host's name for its class, the proxy's original one,
// or the registered DXF name of a custom class (its class name when it has none).
std::string recordNameOf(const AcDbObject* object) {
  if (dxfIsProxy(object)) return dxfProxyRecordName(object);
  const AcRxClass* cls = object->isA();
  if (cls == nullptr) return "ACAD_UNKNOWN";
  if (const char* host = dxfHostRecordName(cls->name())) return host;
  return cls->dxfName() != nullptr ? cls->dxfName() : cls->name();
}

bool isHostClass(const AcRxClass* cls) { return cls != nullptr && dxfHostRecordName(cls->name()) != nullptr; }

// Opens the object for read while it is written, unless it is readable already.
class ReadScope {
 public:
  explicit ReadScope(const AcDbObject* object) : m_object(const_cast<AcDbObject*>(object)) {
    if (!m_object->isReadEnabled()) m_opened = m_object->hostOpen(AcDb::kForRead, true) == Acad::eOk;
  }
  ~ReadScope() {
    if (m_opened) m_object->close();
  }
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;

 private:
  AcDbObject* m_object;
  bool m_opened = false;
};

class DxfWriter {
 public:
  explicit DxfWriter(AcDbDatabase& db) : m_db(db) {
    m_filer.setDwgVersion(AcDb::kDHL_1015, AcDb::kMReleaseCurrent);
  }

  std::string write() {
    DxfTagWriter body;
    writeBody(body);
    // The header goes in front of the body where the body lies, rather than into a copy of both.
    std::string text = body.release();
    text.insert(0, headerText());
    return text;
  }

  // Everything after the header, which holds the handle seed the body leaves.
  void writeBody(DxfTagWriter& body) {
    m_out = &body;
    classes();
    tables();
    blocks();
    entities();
    objects();
    keptSections();
    m_out->write(0, "EOF");
    m_out = nullptr;
  }

  // The header as it stands (the handle seed as far as the body has come).
  std::string headerText() {
    DxfTagWriter head;
    m_out = &head;
    header();
    m_out = nullptr;
    return head.release();
  }

 private:
  // The handle of a record the host keeps no object for: the one kept, unless it has none or
  // an object or a record written before has it (a damaged file's), then a new one, kept.
  AcDbHandle keptHandle(AcDbHandle& kept) {
    AcDbObjectId taken;
    // A handle the file's references name without an object is the record's own.
    if (kept.isNull() || (m_db.getAcDbObjectId(taken, false, kept) == Acad::eOk && taken.hostObject() != nullptr) ||
        !m_given.insert(kept).second) {
      kept = m_db.hostNewHandle();
      m_given.insert(kept);
    }
    return kept;
  }

  // The same for the record at the slot of those that belong to the owner.
  AcDbHandle recordHandle(AcDbHandle owner, std::size_t slot) {
    std::vector<AcDbHandle>& kept = m_db.hostRecordHandles().byOwner[owner];
    if (kept.size() <= slot) kept.resize(slot + 1);
    return keptHandle(kept[slot]);
  }

  // A record's own handle (5, 105 for a dimension style), noted for the seed.
  void writeRecordHandle(int code, AcDbHandle handle) {
    noteWritten(handle);
    m_out->writeHandle(code, handle);
  }
  void noteWritten(AcDbHandle handle) {
    if (m_highestWritten < handle) m_highestWritten = handle;
  }

  // The database's seed, and above every record's handle written whatever the database holds,
  // so that a program trusting it never gives a new object a handle the file has.
  AcDbHandle seed() const {
    const AcDbHandle seed = m_db.handseed();
    if (m_highestWritten < seed || m_highestWritten.value() == ~Adesk::UInt64{0}) return seed;
    return AcDbHandle(m_highestWritten.value() + 1);
  }

  // A reference to a record the host keeps no object for (the owner of an attribute's
  // extension dictionary) names the record's handle.
  std::string handleOf(AcDbObjectId id) {
    if (id.isNull() || id.database() != &m_db) return "0";
    const bool named = isLive(id) || (id.hostObject() == nullptr && m_keptRecordHandles.has(id.handle()));
    return named ? dxfHandleText(id.handle()) : "0";
  }

  std::string nameOf(AcDbObjectId id) const { return host::filing::recordName(id); }

  // The limits of the current paper layout (the one of *Paper_Space); false where paper space
  // has no live layout that names it back, or its paper states no sheet (the host's page setup).
  bool paperLimits(AcGePoint2d& limMin, AcGePoint2d& limMax) const {
    const auto* block = AcDbBlockTableRecord::cast(m_db.paperSpaceId().hostObject());
    if (block == nullptr || block->isErased()) return false;
    const auto* layout = AcDbLayout::cast(block->getLayoutId().hostObject());
    if (layout == nullptr || layout->isErased() || layout->getBlockTableRecordId() != block->objectId() ||
        !layout->hostStatesSheet())
      return false;
    layout->getLimits(limMin, limMax);
    return true;
  }

  // ---- HEADER ----

  // Each variable is checked as it ends, as a record is: no real that is not finite goes out.
  void variable(std::string_view name) {
    variableEnds();
    m_variable = name;
    m_out->write(9, name);
  }
  void variableEnds() {
    if (const int code = m_out->takeNonFiniteCode())
      throw WriteFailure{"HEADER " + m_variable + ": " + nonFiniteText(code)};
  }

  void header() {
    section("HEADER");
    const auto point = [&](const char* name, const AcGePoint3d& p) {
      variable(name);
      const double xyz[3] = {p.x, p.y, p.z};
      m_out->writePoint(10, xyz, 3);
    };
    const auto direction = [&](const char* name, const AcGeVector3d& v) { point(name, AcGePoint3d(v.x, v.y, v.z)); };
    const auto integer = [&](const char* name, int code, int value) {
      variable(name);
      m_out->writeInteger(code, value);
    };
    // The variables of the file read, as they came.
    std::vector<DxfTag> kept;
    host::dxf::tagsOf(m_db.hostKeptHeader(), kept);
    // A name the file gave that no record has goes back as written while the drawing still
    // has the record the reader took in its place.
    const auto name = [&](const char* variableName, int code, AcDbObjectId id, AcDbObjectId table,
                          AcDbObjectId fallback) {
      std::string text = nameOf(id);
      const auto at = std::find_if(kept.begin(), kept.end(), [&](const DxfTag& t) { return t.is(9, variableName); });
      if (at != kept.end() && at + 1 != kept.end() && at[1].code == code && id == fallback) {
        const std::string written = at[1].text();
        if (host::filing::findRecord(table, written).isNull()) text = written;
      }
      if (text.empty()) return;
      variable(variableName);
      m_out->writeText(code, text);
    };
    const auto given = [&](std::string_view variableName) {
      for (std::size_t i = 0; i + 1 < kept.size(); ++i)
        if (kept[i].is(9, variableName) && kept[i + 1].code != 9) return true;
      return false;
    };
    // Other programs print the current sheet on the header's paper limits. A header that gives
    // either keeps what it gives; one that gives neither gains the current sheet's, where its
    // paper states one. They go where an R2000 header has them: after the file's $PEXTMAX, else
    // before its $UNITMODE, else after $TILEMODE.
    std::vector<std::pair<const char*, AcGePoint2d>> limits;
    if (AcGePoint2d limMin, limMax; !given("$PLIMMIN") && !given("$PLIMMAX") && paperLimits(limMin, limMax))
      limits = {{"$PLIMMIN", limMin}, {"$PLIMMAX", limMax}};
    std::string_view limitsBeside = "$TILEMODE";
    bool limitsBefore = false;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (kept[i].code != 9 || (kept[i].value != "$PEXTMAX" && kept[i].value != "$UNITMODE") || !given(kept[i].value))
        continue;
      limitsBeside = kept[i].value;
      limitsBefore = limitsBeside == "$UNITMODE";
      break;
    }
    const auto writeLimits = [&] {
      for (const auto& [variableName, at] : limits) {
        variable(variableName);
        const double xy[2] = {at.x, at.y};
        m_out->writePoint(10, xy, 2);
      }
      limits.clear();
    };
    const AcDbObjectId standardText = host::filing::findRecord(m_db.textStyleTableId(), "Standard");
    const AcDbObjectId standardDim = host::filing::findRecord(m_db.dimStyleTableId(), "Standard");
    // The host's own variables, in the order it writes them.
    const std::vector<std::pair<std::string, std::function<void()>>> own = {
        {"$ACADVER", [&] { variable("$ACADVER"); m_out->write(1, "AC1015"); }},
        {"$DWGCODEPAGE", [&] { variable("$DWGCODEPAGE"); m_out->write(3, "ANSI_1252"); }},
        {"$HANDSEED", [&] { variable("$HANDSEED"); m_out->writeHandle(5, seed()); }},
        {"$UCSORG", [&] { point("$UCSORG", m_db.ucsorg()); }},
        {"$UCSXDIR", [&] { direction("$UCSXDIR", m_db.ucsxdir()); }},
        {"$UCSYDIR", [&] { direction("$UCSYDIR", m_db.ucsydir()); }},
        {"$PUCSORG", [&] { point("$PUCSORG", m_db.pucsorg()); }},
        {"$PUCSXDIR", [&] { direction("$PUCSXDIR", m_db.pucsxdir()); }},
        {"$PUCSYDIR", [&] { direction("$PUCSYDIR", m_db.pucsydir()); }},
        {"$TILEMODE", [&] { integer("$TILEMODE", 70, m_db.tilemode() ? 1 : 0); }},
        {"$LUPREC", [&] { integer("$LUPREC", 70, m_db.luprec()); }},
        {"$AUNITS", [&] { integer("$AUNITS", 70, m_db.aunits()); }},
        {"$LTSCALE", [&] { variable("$LTSCALE"); m_out->writeDouble(40, m_db.ltscale()); }},
        {"$PROXYGRAPHICS", [&] { integer("$PROXYGRAPHICS", 70, m_db.saveProxyGraphics() ? 1 : 0); }},
        {"$CLAYER", [&] { name("$CLAYER", 8, m_db.clayer(), m_db.layerTableId(), m_db.layerZero()); }},
        {"$CELTYPE", [&] { name("$CELTYPE", 6, m_db.celtype(), m_db.linetypeTableId(), m_db.byLayerLinetype()); }},
        {"$CECOLOR", [&] { integer("$CECOLOR", 62, m_db.cecolor().colorIndex()); }},
        {"$TEXTSTYLE", [&] { name("$TEXTSTYLE", 7, m_db.textstyle(), m_db.textStyleTableId(), standardText); }},
        {"$DIMSTYLE", [&] { name("$DIMSTYLE", 2, m_db.dimstyle(), m_db.dimStyleTableId(), standardDim); }},
        {"$DIMCLRD", [&] { integer("$DIMCLRD", 70, m_db.dimclrd().colorIndex()); }},
    };
    // The variables of the file read go back in their order, the host's own with its values.
    std::set<std::string> written;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (kept[i].code != 9) continue;
      const std::string_view keptName = kept[i].value;
      if (limitsBefore && keptName == limitsBeside) writeLimits();
      const auto it = std::find_if(own.begin(), own.end(), [&](const auto& entry) { return entry.first == keptName; });
      if (it != own.end()) {
        if (written.insert(it->first).second) it->second();
      } else if (i + 1 < kept.size() && kept[i + 1].code != 9) {
        // A variable goes out with its value or not at all (the reader keeps none without one).
        variable(keptName);
        for (; i + 1 < kept.size() && kept[i + 1].code != 9; ++i) m_out->write(kept[i + 1].code, kept[i + 1].value);
      }
      if (!limitsBefore && keptName == limitsBeside) writeLimits();
    }
    for (const auto& [variableName, write] : own) {
      if (written.count(variableName) != 0) continue;
      write();
      if (variableName == limitsBeside) writeLimits();
    }
    variableEnds();
    endSection();
  }

  // ---- CLASSES ----

  struct ClassEntry {
    std::string dxfName, className, appName;
    int proxyFlags = 0;
    int count = 0;
    bool wasProxy = false;
    bool isEntity = false;
  };

  // What the writer asks of an object that its class alone decides, asked once a class.
  struct ClassFacts {
    std::size_t entry = SIZE_MAX;  // its entry in the class list; SIZE_MAX: not listed
    bool proxy = false;            // listed by the class each proxy keeps
    bool customEntity = false;
    bool inObjects = false;  // written in the OBJECTS section
  };

  // Entities, tables and their records have sections of their own.
  static bool inObjectsSection(const AcDbObject* object) {
    return AcDbEntity::cast(object) == nullptr && dynamic_cast<const AcDbSymbolTable*>(object) == nullptr &&
           dynamic_cast<const AcDbSymbolTableRecord*>(object) == nullptr;
  }

  // One pass over the objects, which on a large drawing costs a cache miss each: draws the
  // custom entities when their graphics are saved, counts the objects of each class and notes
  // those of the OBJECTS section.
  void survey(std::vector<ClassEntry>& entries, bool draw) {
    entries.clear();
    m_inObjects.clear();
    std::map<std::string, std::size_t> byName;
    // The entry of the class, made on first use.
    const auto entryOf = [&](ClassEntry entry) {
      const auto [it, added] = byName.emplace(entry.className, entries.size());
      if (added) entries.push_back(std::move(entry));
      return it->second;
    };
    const auto factsOf = [&](const AcDbObject* object, const AcRxClass* cls) {
      ClassFacts facts;
      const auto* entity = AcDbEntity::cast(object);
      facts.proxy = dxfIsProxy(object);
      facts.customEntity = hostIsCustomEntity(entity);
      facts.inObjects = inObjectsSection(object);
      if (!facts.proxy && cls != nullptr && !isHostClass(cls))
        facts.entry = entryOf({recordNameOf(object), cls->name(), cls->appName() ? cls->appName() : "",
                               cls->proxyFlags(), 0, false, entity != nullptr});
      return facts;
    };
    std::unordered_map<const AcRxClass*, ClassFacts> factsOfClass;
    const std::vector<AcDbObjectId> ids = m_db.hostObjectIds();
    m_objectCount = ids.size();
    for (std::size_t at = 0; at < ids.size(); ++at) {
      host::files::fetchAhead(ids, at);
      const AcDbObjectId id = ids[at];
      AcDbObject* object = id.hostObject();
      if (object == nullptr || object->isErased()) continue;
      const AcRxClass* cls = object->isA();
      ClassFacts unclassed;
      const ClassFacts* facts = &unclassed;
      if (cls == nullptr) {
        unclassed = factsOf(object, cls);
      } else {
        auto known = factsOfClass.find(cls);
        if (known == factsOfClass.end()) known = factsOfClass.emplace(cls, factsOf(object, cls)).first;
        facts = &known->second;
      }
      if (draw && facts->customEntity) keepGraphics(static_cast<AcDbEntity*>(object));
      if (facts->inObjects) m_inObjects.push_back(id);
      if (facts->entry != SIZE_MAX) {
        ++entries[facts->entry].count;
      } else if (facts->proxy) {
        DxfProxyClass proxy;
        if (dxfProxyClass(object, proxy))
          ++entries[entryOf({proxy.dxfName, proxy.className, proxy.appName, proxy.proxyFlags, 0, true, proxy.isEntity})]
                .count;
      }
    }
  }

  // Draws a custom entity for its graphics and keeps them for its record, so that it is not
  // drawn a second time as it is written. A drawing that added objects may draw otherwise once
  // they exist: that entity is drawn again for its record.
  void keepGraphics(AcDbEntity* entity) {
    const std::size_t before = m_db.hostObjectIdCount();
    std::vector<std::uint8_t> graphics = hostRecordProxyGraphics(entity);
    if (m_db.hostObjectIdCount() == before) m_graphics[entity] = std::move(graphics);
  }

  void classes() {
    std::vector<ClassEntry> entries;
    // A custom entity drawn for its proxy graphics may add objects to the drawing (a module
    // makes its settings object on first use). Drawn while the entities are written, such an
    // object would miss the class list; drawn before it, it is written like any other: when
    // the drawing added objects, they are counted again, all of them.
    survey(entries, m_db.saveProxyGraphics());
    if (m_db.hostObjectIdCount() != m_objectCount) survey(entries, false);
    section("CLASSES");
    for (const ClassEntry& entry : entries) {
      m_out->write(0, "CLASS");
      m_out->writeText(1, entry.dxfName);
      m_out->writeText(2, entry.className);
      m_out->writeText(3, entry.appName);
      m_out->writeInteger(90, entry.proxyFlags);
      m_out->writeInteger(91, entry.count);
      m_out->writeInteger(280, entry.wasProxy ? 1 : 0);
      m_out->writeInteger(281, entry.isEntity ? 1 : 0);
    }
    endSection();
  }

  // ---- TABLES ----

  AcDbObjectId tableId(const char* tableClass) const {
    const std::string name = tableClass;
    if (name == "AcDbBlockTable") return m_db.blockTableId();
    if (name == "AcDbLayerTable") return m_db.layerTableId();
    if (name == "AcDbLinetypeTable") return m_db.linetypeTableId();
    if (name == "AcDbTextStyleTable") return m_db.textStyleTableId();
    if (name == "AcDbDimStyleTable") return m_db.dimStyleTableId();
    if (name == "AcDbViewportTable") return m_db.viewportTableId();
    if (name == "AcDbRegAppTable") return m_db.regAppTableId();
    if (name == "AcDbViewTable") return m_db.viewTableId();
    if (name == "AcDbUCSTable") return m_db.ucsTableId();
    return AcDbObjectId::kNull;
  }

  void tables() {
    section("TABLES");
    int count = 0;
    const DxfTableKind* kinds = dxfTableKinds(count);
    for (int i = 0; i < count; ++i) {
      const DxfTableKind& kind = kinds[i];
      const auto* table = dynamic_cast<const AcDbSymbolTable*>(tableId(kind.tableClass).hostObject());
      if (table == nullptr || table->isErased()) {
        // A table the drawing lacks (a new drawing's views and UCSs) is written empty, as readers
        // expect it.
        m_out->write(0, "TABLE");
        m_out->write(2, kind.tableName);
        writeRecordHandle(5, keptHandle(m_db.hostRecordHandles().tableHeads[kind.tableName]));
        m_out->write(330, "0");
        m_out->write(100, "AcDbSymbolTable");
        m_out->writeInteger(70, 0);
      } else {
        record(table, "TABLE", kind.tableName);
        const bool dimensionStyles = std::string(kind.tableName) == "DIMSTYLE";
        for (AcDbObjectId recordId : table->hostRecordIds()) {
          if (!isLive(recordId)) continue;
          record(recordId.hostObject(), nullptr, nullptr, dimensionStyles ? 105 : 5);
        }
      }
      m_out->write(0, "ENDTAB");
    }
    endSection();
  }

  // ---- BLOCKS, ENTITIES ----

  std::vector<const AcDbBlockTableRecord*> blockRecords() const {
    std::vector<const AcDbBlockTableRecord*> blocks;
    const auto* table = dynamic_cast<const AcDbBlockTable*>(m_db.blockTableId().hostObject());
    if (table == nullptr) return blocks;
    for (AcDbObjectId id : table->hostRecordIds())
      if (isLive(id))
        if (const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(id.hostObject())) blocks.push_back(block);
    return blocks;
  }

  void blockEntities(const AcDbBlockTableRecord* block) {
    const std::vector<AcDbObjectId>& ids = block->hostEntityIds();
    for (std::size_t at = 0; at < ids.size(); ++at) {
      host::files::fetchAhead(ids, at);
      const AcDbObjectId id = ids[at];
      if (!isLive(id)) continue;
      if (const auto* entity = AcDbEntity::cast(id.hostObject()); entity != nullptr && !entity->isErased())
        writeEntity(entity);
    }
  }

  void blocks() {
    section("BLOCKS");
    std::vector<DxfTag> kept;
    for (const AcDbBlockTableRecord* block : blockRecords()) {
      const auto keptRecords = m_db.hostKeptRecords().find(block->objectId().handle());
      const std::string* following =
          keptRecords != m_db.hostKeptRecords().end() ? &keptRecords->second.following : nullptr;
      const auto blockEnd = [&](bool begin) {
        const AcDbHandle handle = recordHandle(block->objectId().handle(), begin ? 0 : 1);
        noteWritten(handle);
        const bool keeps = following != nullptr && host::dxf::keptBlockEnd(*following, begin, kept);
        host::dxf::writeBlockEnd(*m_out, begin, host::dxf::blockEndForm(*block, handle), keeps ? &kept : nullptr);
        refuseNonFinite(block);
      };
      blockEnd(true);
      // Model space and the current paper space go to the ENTITIES section.
      if (block->objectId() != m_db.modelSpaceId() && block->objectId() != m_db.paperSpaceId())
        blockEntities(block);
      blockEnd(false);
    }
    endSection();
  }

  void entities() {
    section("ENTITIES");
    for (AcDbObjectId id : {m_db.modelSpaceId(), m_db.paperSpaceId()}) {
      if (!isLive(id)) continue;
      if (const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(id.hostObject())) blockEntities(block);
    }
    endSection();
  }

  void writeEntity(const AcDbEntity* entity) {
    record(entity);
    std::vector<HostDxfSubEntity> parts;
    if (Acad::ErrorStatus es = hostDxfSubEntities(entity, parts); es != Acad::eOk)
      fail(entity, "its following records failed with " + hostStatusText(es));
    const AcDbHandle handle = entity->objectId().handle();
    const std::string owner = dxfHandleText(handle);
    const auto kept = m_db.hostKeptRecords().find(handle);
    const bool keptFollowing = kept != m_db.hostKeptRecords().end() && !kept->second.following.empty();
    // The host's own following records go out as they came while the host's form of each is
    // the one read; other records kept with the entity follow them.
    const std::vector<AcDbDatabase::HostKeptRecord> keptParts =
        keptFollowing && !parts.empty() ? host::dxf::keptPartsOf(kept->second.following, parts)
                                        : std::vector<AcDbDatabase::HostKeptRecord>();
    std::size_t slot = 0;
    for (const HostDxfSubEntity& part : parts) {
      m_out->write(0, part.dxfName);
      writeRecordHandle(5, recordHandle(handle, slot));
      if (slot < keptParts.size()) {
        host::dxf::writeWithKept(*m_out, host::dxf::partItems(handle, part), m_handleText, keptParts[slot]);
      } else {
        m_out->write(330, owner);
        items(part.items);
      }
      ++slot;
      refuseNonFinite(entity);
    }
    if (keptFollowing && parts.empty()) following(kept->second.following, handle, slot);
  }

  // The records kept with the entity before, as they came, with the handles kept for them as
  // the host's own following records have (the text's are checked by no one).
  void following(const std::string& text, AcDbHandle entity, std::size_t slot) {
    std::vector<DxfTag> tags;
    if (!host::dxf::tagsOf(text, tags)) return;
    bool renumber = false;
    for (const DxfTag& tag : tags) {
      if (tag.code == 0) renumber = true;
      if (tag.code == 5 && renumber) {
        writeRecordHandle(5, recordHandle(entity, slot++));
        renumber = false;
        continue;
      }
      m_out->write(tag.code, tag.value);
    }
  }

  // ---- OBJECTS ----

  void objects() {
    section("OBJECTS");
    const AcDbObjectId named = m_db.namedObjectsDictionaryId();
    if (isLive(named)) record(named.hostObject());
    // Those the survey noted; surveyed again when objects were added since (no writer here
    // adds any), the class list being written already.
    if (m_db.hostObjectIdCount() != m_objectCount) {
      std::vector<ClassEntry> listedAlready;
      survey(listedAlready, false);
    }
    for (AcDbObjectId id : m_inObjects) {
      const AcDbObject* object = id.hostObject();
      if (object == nullptr || object->isErased() || id == named) continue;
      record(object);
    }
    endSection();
  }

  // The sections kept whole as a file held them (AcDbDatabase::hostKeptSections).
  void keptSections() {
    std::vector<DxfTag> tags;
    if (m_db.hostKeptSections().empty() || !host::dxf::tagsOf(m_db.hostKeptSections(), tags)) return;
    for (const DxfTag& tag : tags) m_out->write(tag.code, tag.value);
  }

  // ---- records ----

  void section(const char* name) {
    m_out->write(0, "SECTION");
    m_out->write(2, name);
  }
  void endSection() { m_out->write(0, "ENDSEC"); }

  [[noreturn]] void fail(const AcDbObject* object, const std::string& what) {
    throw WriteFailure{recordNameOf(object) + " " + dxfHandleText(object->objectId().handle()) + ": " + what};
  }

  static std::string nonFiniteText(int code) {
    return "group " + std::to_string(code) + " holds a real that is not finite, which no reader takes back";
  }

  // Fails the write when the object's groups written since the last check held a real that is
  // not finite: the file would hold a record that reads as damage.
  void refuseNonFinite(const AcDbObject* object) {
    if (const int code = m_out->takeNonFiniteCode()) fail(object, nonFiniteText(code));
  }

  // Writes the object's record; name and tableName stand in for the record name of tables.
  void record(const AcDbObject* object, const char* name = nullptr, const char* tableName = nullptr,
              int handleCode = 5) {
    ReadScope scope(object);
    if (name != nullptr) m_out->write(0, name);
    else m_out->write(0, recordName(object));
    if (tableName != nullptr) m_out->write(2, tableName);
    writeRecordHandle(handleCode, object->objectId().handle());

    std::vector<AcDbObjectId> reactors;
    for (void* entry : *object->reactors())
      if (acdbIsPersistentReactor(entry) && isLive(acdbPersistentReactorObjectId(entry)))
        reactors.push_back(acdbPersistentReactorObjectId(entry));
    if (!reactors.empty()) {
      m_out->write(102, "{ACAD_REACTORS");
      for (AcDbObjectId id : reactors) m_out->write(330, handleOf(id));
      m_out->write(102, "}");
    }
    if (isLive(object->extensionDictionary())) {
      m_out->write(102, "{ACAD_XDICTIONARY");
      m_out->write(360, handleOf(object->extensionDictionary()));
      m_out->write(102, "}");
    }
    if (!dxfProxyHoldsItsOwnerGroup(object)) m_out->write(330, handleOf(object->ownerId()));

    const auto kept = m_db.hostKeptRecords().find(object->objectId().handle());
    const bool keepsGroups =
        kept != m_db.hostKeptRecords().end() && !kept->second.groups.empty() && !dxfIsProxy(object);
    const auto* entity = AcDbEntity::cast(object);
    // Most records go to the text item by item as the object files them: those with no kept
    // groups to merge and no graphics to insert (only proxies and custom entities carry any).
    const bool direct = !keepsGroups && (entity == nullptr || (AcDbProxyEntity::cast(entity) == nullptr &&
                                                                !hostIsCustomEntity(entity)));
    HostDxfItemFiler& filer = emptied(m_filer);
    if (direct) filer.setItemSink(&DxfWriter::writeItemTo, this);
    Acad::ErrorStatus es = Acad::eOk;
    try {
      es = object->dxfOutFields(&filer);
    } catch (const std::exception& e) {
      fail(object, std::string("its record failed: ") + e.what());
    }
    // A record that fails fails the whole write: no text of it stays.
    if (es != Acad::eOk || filer.filerStatus() != Acad::eOk)
      fail(object, "its record failed with " + hostStatusText(es != Acad::eOk ? es : filer.filerStatus()));
    if (keepsGroups && AcDbDictionary::cast(object) != nullptr) {
      // A dictionary's keys are unique: a key the dictionary holds live goes out once.
      AcDbDatabase::HostKeptRecord groups = kept->second;
      groups.groups = host::dxf::keptWithoutLiveKeys(kept->second, filer.items(), [this](AcDbHandle handle) {
        AcDbObjectId id;
        return m_db.getAcDbObjectId(id, false, handle) == Acad::eOk && isLive(id);
      });
      host::dxf::writeWithKept(*m_out, filer.items(), m_handleText, groups);
    } else if (keepsGroups) {
      host::dxf::writeWithKept(*m_out, filer.items(), m_handleText, kept->second);
    } else if (!direct) {
      std::vector<HostDxfItem> withGraphics;
      items(entity != nullptr && insertGraphics(entity, filer.items(), withGraphics) ? withGraphics : filer.items());
    }

    HostDxfItemFiler& xdata = emptied(m_xdata);
    xdata.setItemSink(&DxfWriter::writeItemTo, this);
    if (hostWriteXDataDxf(object, &xdata) != Acad::eOk || xdata.filerStatus() != Acad::eOk)
      fail(object, "its extended data failed");
    refuseNonFinite(object);
    reserveAfterSample();
  }

  static void writeItemTo(void* writer, const HostDxfItem& item) {
    auto* self = static_cast<DxfWriter*>(writer);
    host::dxf::writeItem(*self->m_out, item, self->m_handleText);
  }

  // The filers serve record after record, so that their item lists are not grown again for each.
  static HostDxfItemFiler& emptied(HostDxfItemFiler& filer) {
    filer.setItemSink(nullptr, nullptr);
    filer.clear();
    filer.setPrecision(AcDbDxfFiler::kDfltPrec);
    // Groups at their defaults are left out, as common writers do.
    filer.setIncludesDefaultValues(false);
    return filer;
  }

  // The record name of an object: a proxy's its own, any other object's that of its class,
  // looked up once a class.
  const std::string& recordName(const AcDbObject* object) {
    const AcRxClass* cls = object->isA();
    if (dxfIsProxy(object)) return m_proxyName = recordNameOf(object);
    auto known = m_recordNames.find(cls);
    if (known == m_recordNames.end()) known = m_recordNames.emplace(cls, recordNameOf(object)).first;
    return known->second;
  }

  // Room for the records still to come at the size of the ones so far, so that the text of a
  // large drawing does not grow step by step through copies. Only a guess: without the room
  // the text still grows as it goes.
  void reserveAfterSample() {
    constexpr std::size_t kSample = 256;
    if (m_out->streaming() || ++m_records != kSample || m_objectCount <= kSample) return;
    try {
      m_out->reserve(m_out->size() + m_out->size() / kSample * (m_objectCount - kSample) * 9 / 8);
    } catch (const std::bad_alloc&) {
    }
  }

  // 92 and the 310 chunks go at the end of the entity part, before the next subclass: false
  // when the entity has no graphics to carry, else true with the items and them in `with`.
  bool insertGraphics(const AcDbEntity* entity, const std::vector<HostDxfItem>& own, std::vector<HostDxfItem>& with) {
    std::vector<std::uint8_t> graphics;
    if (const auto kept = m_graphics.find(entity); kept != m_graphics.end()) {
      graphics = std::move(kept->second);
      m_graphics.erase(kept);
    } else {
      graphics = hostProxyGraphicsOf(entity);
    }
    // One that cannot draw itself gives back the graphics it was read with.
    if (graphics.empty() && m_db.saveProxyGraphics() && !m_db.hostReadGraphics().empty() &&
        hostIsCustomEntity(entity)) {
      const auto read = m_db.hostReadGraphics().find(entity->objectId().handle());
      if (read != m_db.hostReadGraphics().end()) graphics = read->second;
    }
    if (graphics.empty()) return false;
    std::vector<HostDxfItem> inserted;
    HostDxfItem size;
    size.code = 92;
    size.value = HostDxfItem::Value::kInteger;
    size.integer = static_cast<Adesk::Int32>(graphics.size());
    inserted.push_back(size);
    for (std::size_t at = 0; at < graphics.size(); at += kGraphicsChunk) {
      HostDxfItem chunk;
      chunk.code = 310;
      chunk.value = HostDxfItem::Value::kBinary;
      chunk.bytes.assign(reinterpret_cast<const char*>(graphics.data() + at),
                         std::min(kGraphicsChunk, graphics.size() - at));
      inserted.push_back(std::move(chunk));
    }
    std::size_t at = own.size();
    for (std::size_t i = 1; i < own.size(); ++i) {
      if (own[i].code == AcDb::kDxfSubclass) {
        at = i;
        break;
      }
    }
    with.reserve(own.size() + inserted.size());
    with.assign(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(at));
    with.insert(with.end(), inserted.begin(), inserted.end());
    with.insert(with.end(), own.begin() + static_cast<std::ptrdiff_t>(at), own.end());
    return true;
  }

  void items(const std::vector<HostDxfItem>& list) { host::dxf::writeItems(*m_out, list, m_handleText); }

  AcDbDatabase& m_db;
  std::set<AcDbHandle> m_given;  // to the records the host keeps no object for, in this file
  host::dxf::KeptRecordHandles m_keptRecordHandles{m_db};  // of those records
  AcDbHandle m_highestWritten;  // of the records written so far
  DxfTagWriter* m_out = nullptr;
  std::size_t m_objectCount = 0;
  std::vector<AcDbObjectId> m_inObjects;  // in handle order
  std::unordered_map<const AcRxClass*, std::string> m_recordNames;
  std::string m_proxyName;  // the last proxy's record name
  // The graphics the survey drew, until their entity is written.
  std::unordered_map<const AcDbEntity*, std::vector<std::uint8_t>> m_graphics;
  const host::dxf::HandleText m_handleText = [this](AcDbObjectId id) { return handleOf(id); };
  HostDxfItemFiler m_filer{AcDb::kFileFiler};
  HostDxfItemFiler m_xdata{AcDb::kFileFiler};
  std::size_t m_records = 0;
  std::string m_variable;  // the header variable being written
};

}  // namespace

bool writeDxfText(AcDbDatabase& db, std::string& text, std::string& error) {
  host::files::WorkingDatabaseScope working(&db);
  try {
    text = DxfWriter(db).write();
    error.clear();
    return true;
  } catch (const WriteFailure& failure) {
    error = failure.message;
    return false;
  }
}

namespace {

enum class Streamed { kDone, kFailed, kHeaderGrew };

// The body streams into the file behind room for the header as it stands before; the header
// goes in front once the body is out. Its length follows the digits of the handle seed, so
// should the body's handles lengthen it, kHeaderGrew: the file is written whole again.
Streamed streamDxf(AcDbDatabase& db, std::FILE* file, std::string& error) {
  host::files::WorkingDatabaseScope working(&db);
  try {
    DxfWriter writer(db);
    const std::size_t room = writer.headerText().size();
    if (fseeko(file, static_cast<off_t>(room), SEEK_SET) != 0) return Streamed::kFailed;
    DxfTagWriter body(file);
    writer.writeBody(body);
    if (!body.flush()) return Streamed::kFailed;
    const std::string header = writer.headerText();
    if (header.size() != room) return Streamed::kHeaderGrew;
    if (fseeko(file, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), file) != header.size())
      return Streamed::kFailed;
    return Streamed::kDone;
  } catch (const WriteFailure& failure) {
    error = failure.message;
    return Streamed::kFailed;
  }
}

}  // namespace

bool writeDxfFile(AcDbDatabase& db, const std::string& path, std::string& error) {
  // Whole or not at all: a failed write leaves the old file as it was (OutputFile.h).
  return writeOutputFile(path, error, [&db, &error](OutputFile& output) {
    const Streamed streamed = output.restartable() ? streamDxf(db, output.stream(), error) : Streamed::kHeaderGrew;
    if (streamed != Streamed::kHeaderGrew) return streamed == Streamed::kDone;
    // A header that grew, or an output that cannot seek (a FIFO, a device): the text is made
    // whole first.
    std::string text;
    if (!writeDxfText(db, text, error) || (output.restartable() && !output.restart())) return false;
    return std::fwrite(text.data(), 1, text.size(), output.stream()) == text.size();
  });
}
