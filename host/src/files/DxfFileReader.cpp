// The DXF file reader's driver: the text into records and sections, each section to its
// reader (DxfRead*.cpp), and the drawing completed at the end. DxfReader.h says how it reads.
#include "DxfReader.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "AcDbEntity.h"
#include "AcDbSymbolTable.h"
#include "DxfKeptGroups.h"
#include "DxfKeptSections.h"
#include "FileScopes.h"
#include "HostText.h"
#include "MappedFile.h"

namespace host::dxf {

std::unique_ptr<AcDbDatabase> DxfReader::read() {
  auto db = std::make_unique<AcDbDatabase>(false, true);
  m_db = db.get();
  // Room for a handle per record, so that the handle table is not grown and rehashed step by
  // step on a large drawing: a record starts at each 0 group, as the writers put it.
  std::size_t records = 0;
  for (std::size_t at = m_text.find("\n  0\n"); at != std::string_view::npos; at = m_text.find("\n  0\n", at + 5))
    ++records;
  m_db->hostReserveObjects(records);
  m_hostRecordGroups.reserve(records);
  host::files::ReadingScope scope(m_db);
  // The database calls back before it gives its first new handle; the guard ends that with
  // the read, however it ends.
  m_db->hostBeforeNewHandle([](void* reader) { static_cast<DxfReader*>(reader)->reserveHandles(); }, this);
  m_db->hostAvoidNamedHandles(
      [](void* reader, AcDbHandle handle) { return static_cast<DxfReader*>(reader)->textNamesHandle(handle); }, this);
  struct EndHook {
    AcDbDatabase* db;
    ~EndHook() {
      db->hostBeforeNewHandle(nullptr, nullptr);
      db->hostAvoidNamedHandles(nullptr, nullptr);
    }
  } endHook{m_db};
  bool sawSection = false, sawEof = false;
  Record record;
  while (nextRecord(record)) {
    if (record.type == "EOF") {
      sawEof = true;
      // The pass would have read on past the end: what follows may hold handles.
      DxfTag after;
      if (m_tags.next(after) != DxfTagReader::Result::kEnd) m_irregularText = true;
      break;
    }
    if (record.type != "SECTION") {
      problem(record, "", "record outside any section; left out");
      continue;
    }
    sawSection = true;
    readSection(record);
  }
  finishReserve();
  if (!sawSection) {
    m_report.add("", "", 0, "no DXF sections found: the text is no DXF drawing");
    return nullptr;
  }
  // The end of a short text is said once, at its last line, with the section it cuts.
  if (!sawEof)
    m_report.add("EOF", "", m_tags.linesRead(),
                 "the file ends without EOF" +
                     (m_cutSection.empty() ? std::string()
                                           : " inside section " + m_cutSection + ", which is not closed by ENDSEC") +
                     ": it is truncated");
  finishTables();
  finishDrawing();
  return db;
}

// Objects the reader adds itself (a layer an entity names, a missing standard record) get
// handles above every record's, so that no record read later finds its handle taken, and
// above the file's seed. Every record counts, those the host keeps no object for too: the
// drawing keeps their handles. The highest is found by a pass over the whole text only when
// the reader adds an object before the end; otherwise the records read have shown it by
// then (see finishReserve).
void DxfReader::reserveHandles() {
  if (m_handlesReserved) return;
  m_handlesReserved = true;
  m_db->hostBeforeNewHandle(nullptr, nullptr);
  raiseSeedAbove(highestRecordHandle());
}

// At the end of the read: the reservation a pass would have made, from the records read
// when they showed every tag.
void DxfReader::finishReserve() {
  m_db->hostBeforeNewHandle(nullptr, nullptr);
  if (m_handlesReserved) {
    raiseSeedAbove(AcDbHandle());  // a header after the first object added
    return;
  }
  if (m_irregularText) {
    reserveHandles();
    return;
  }
  m_handlesReserved = true;
  raiseSeedAbove(m_highestRead);
}

// The seed above the handle and at least at the file's $HANDSEED, which lies above the
// handles the drawing gave to records erased since.
void DxfReader::raiseSeedAbove(AcDbHandle highest) {
  if (!highest.isNull()) m_db->hostRaiseHandseedAbove(highest);
  const DxfTag* tag = headerTag("$HANDSEED", 5);
  AcDbHandle seed;
  if (tag == nullptr || m_seedTaken) return;
  m_seedTaken = true;
  if (!tag->toHandle(seed) || seed.isNull()) {
    headerProblem("$HANDSEED");
    return;
  }
  m_db->hostRaiseHandseed(seed);
}

// The highest handle of the records (the header's variables, its $HANDSEED among them, lie in
// its SECTION record), and of data kept as written (1005 of extended data, an XRECORD's data):
// an object made before the end of the read must not take one of those, which then would name it.
AcDbHandle DxfReader::highestRecordHandle() const {
  DxfTagReader scan(m_text);
  DxfTag tag;
  std::string_view type;
  bool xrecordData = false;
  AcDbHandle highest;
  for (auto result = scan.next(tag); result != DxfTagReader::Result::kEnd; result = scan.next(tag)) {
    if (result == DxfTagReader::Result::kError) {
      if (!scan.resync()) break;
      continue;
    }
    if (tag.code == 0) {
      type = tag.value;
      xrecordData = false;
    }
    xrecordData = xrecordData || (type == "XRECORD" && tag.is(AcDb::kDxfSubclass, "AcDbXrecord"));
    const bool own = (tag.code == 5 || tag.code == 105) && type != "SECTION";
    const bool kept = tag.code == kXDataHandle || (xrecordData && isReferenceCode(tag.code));
    AcDbHandle handle;
    // The last handle of the range leaves the seed where the others put it.
    if ((own || kept) && tag.toHandle(handle) && highest < handle && AcDbDatabase::hostHasHandleAbove(handle))
      highest = handle;
  }
  return highest;
}

// Whether a record of the text has the handle or a reference names it. Asked only once the seed
// has reached the last handle and new handles are sought from the bottom, where records not
// read yet lie; the handles are gathered at the first question.
bool DxfReader::textNamesHandle(AcDbHandle handle) {
  if (!m_textHandles) {
    m_textHandles.emplace();
    DxfTagReader scan(m_text);
    DxfTag tag;
    AcDbHandle named;
    for (auto result = scan.next(tag); result != DxfTagReader::Result::kEnd; result = scan.next(tag)) {
      if (result == DxfTagReader::Result::kError) {
        if (!scan.resync()) break;
        continue;
      }
      if ((tag.code == 5 || tag.code == 105 || isReferenceCode(tag.code)) && tag.toHandle(named))
        m_textHandles->push_back(named);
    }
    std::sort(m_textHandles->begin(), m_textHandles->end());
  }
  return std::binary_search(m_textHandles->begin(), m_textHandles->end(), handle);
}

// The seed above a handle kept as written, as above every record's. None lies above the last
// handle of the range: the seed stays where the records put it, so that the handles the
// reader gives and those of the next record a program makes come from there.
void DxfReader::raiseSeedAboveKept(AcDbHandle kept) {
  if (AcDbDatabase::hostHasHandleAbove(kept)) {
    m_db->hostRaiseHandseedAbove(kept);
    return;
  }
  m_report.notice("", dxfHandleText(kept), 0,
                  "the last handle of the range: the handle seed cannot lie above it, and is not raised for it");
}

// The records' handles as highestRecordHandle counts them, over the records as they are read;
// the handles of data kept as written raise the seed once the drawing is read
// (reportDanglingReferences).
void DxfReader::noteRecordHandles(std::string_view type, const Record& record) {
  if (type == "SECTION") return;
  for (const DxfTag& tag : record.tags) {
    AcDbHandle handle;
    if ((tag.code == 5 || tag.code == 105) && tag.toHandle(handle) && m_highestRead < handle &&
        AcDbDatabase::hostHasHandleAbove(handle))
      m_highestRead = handle;
  }
}

// Keeps the handle of a record the host keeps no object for under what the record belongs
// to, at the slot (SIZE_MAX: after those kept), so that the drawing writes it again; a
// record without a handle group gets a new one (checkKeptRecordHandles).
void DxfReader::keepRecordHandle(AcDbObjectId owner, std::size_t slot, const Record& record) {
  if (owner.isNull()) return;
  std::vector<AcDbHandle>& kept = m_db->hostRecordHandles().byOwner[owner.handle()];
  if (slot == SIZE_MAX) slot = kept.size();
  if (kept.size() <= slot) kept.resize(slot + 1);
  kept[slot] = noteKeptHandle(record, owner.handle(), slot, nullptr);
  if (!kept[slot].isNull()) m_keptRecordTypes[kept[slot]] = record.type;
}

// The same for the head of a table the host makes no object for (a bare head, startTable).
void DxfReader::keepTableHeadHandle(const Record& head, const DxfTableKind& kind) {
  int count = 0;
  const auto slot = static_cast<std::size_t>(&kind - dxfTableKinds(count));
  m_db->hostRecordHandles().tableHeads[kind.tableName] = noteKeptHandle(head, AcDbHandle(), slot, kind.tableName);
}

// The record's handle (null where its handle group holds none, or it has no group), noted for
// checkKeptRecordHandles.
AcDbHandle DxfReader::noteKeptHandle(const Record& record, AcDbHandle owner, std::size_t slot, const char* table) {
  AcDbHandle handle;
  const auto tag = std::find_if(record.tags.begin(), record.tags.end(), [](const DxfTag& t) { return t.code == 5; });
  const bool none = tag == record.tags.end();
  const bool bad = !none && (!tag->toHandle(handle) || handle.isNull());
  if (bad) handle = AcDbHandle();
  m_keptHandles.push_back(
      {owner, slot, table, record.type, none ? std::string() : std::string(tag->value), record.line, bad || none, none});
  return handle;
}

// A kept record's handle that is no handle, or that an object or a kept record before it has,
// is damage as an object's is: the record gets a new handle, named. An object keeps its
// handle, since references name it. A record without a handle group gets one in a notice, as
// an object does (add). A block the file defines again keeps the later definition's records
// only: the earlier ones are not written, nor checked.
void DxfReader::checkKeptRecordHandles() {
  std::set<std::pair<AcDbHandle, std::size_t>> later;  // owner and slot
  std::vector<bool> written(m_keptHandles.size());
  for (std::size_t i = m_keptHandles.size(); i-- > 0;)
    written[i] = later.emplace(m_keptHandles[i].owner, m_keptHandles[i].slot).second;
  std::set<AcDbHandle> given;
  auto& handles = m_db->hostRecordHandles();
  for (std::size_t i = 0; i < m_keptHandles.size(); ++i) {
    if (!written[i]) continue;
    const KeptHandle& record = m_keptHandles[i];
    AcDbHandle& kept = record.table != nullptr ? handles.tableHeads[record.table]
                                               : handles.byOwner[record.owner][record.slot];
    // A table head is no record a reference or an entry may name in its own right.
    const auto type = [&](AcDbHandle handle) {
      if (record.table == nullptr) m_keptRecordTypes[handle] = record.type;
    };
    AcDbObjectId id;
    const bool taken = !record.bad && m_db->getAcDbObjectId(id, false, kept) == Acad::eOk && id.hostObject() != nullptr;
    if (!record.bad && !taken && given.insert(kept).second) {
      type(kept);
      continue;
    }
    if (taken && record.table == nullptr) m_keptRecordTypes.erase(kept);
    kept = m_db->hostNewHandle();
    given.insert(kept);
    type(kept);
    if (record.none)
      noteNewHandle(record.type, kept, record.line);
    else
      m_report.add(record.type, record.handleText, record.line,
                   (record.bad ? "bad handle " + host::quotedText(record.handleText) : std::string("handle given twice")) +
                       "; the record gets handle " + dxfHandleText(kept));
  }
  m_keptHandles.clear();
}

void DxfReader::noteNewHandle(const std::string& type, AcDbHandle handle, std::size_t line) {
  m_report.notice(type, dxfHandleText(handle), line,
                  "the record has no handle group, as writers of the older form file it; it gets a new handle");
}

void DxfReader::problem(const Record& record, const std::string& handle, std::string message) {
  m_report.add(record.type, handle, record.line, std::move(message));
}

// The next record: a 0 group and the groups up to the next one. Damaged tags make the
// record damaged; reading goes on at the next record.
bool DxfReader::nextRecord(Record& record) {
  if (m_pending) {
    record = std::move(*m_pending);
    m_pending.reset();
    return true;
  }
  DxfTag tag;
  if (!nextRecordStart(tag)) return false;
  const std::string_view rawType = tag.value;
  record.type = tag.value;
  while (!record.type.empty() && (record.type.back() == ' ' || record.type.back() == '\t')) record.type.pop_back();
  while (!record.type.empty() && (record.type.front() == ' ' || record.type.front() == '\t')) record.type.erase(0, 1);
  record.line = tag.line;
  readRecordTags(record);
  noteRecordHandles(rawType, record);
  return true;
}

// The next 0 group; stray groups before it are reported once. False at the end of the text.
bool DxfReader::nextRecordStart(DxfTag& tag) {
  bool strayReported = false;
  while (true) {
    const auto result = m_tags.next(tag);
    if (result == DxfTagReader::Result::kEnd) return false;
    if (result == DxfTagReader::Result::kError) {
      m_irregularText = true;
      m_report.add("", "", m_tags.errorLine(), m_tags.error());
      if (!m_tags.resync()) return false;
      continue;
    }
    if (tag.code == 0) return true;
    if (tag.code == 999) continue;
    m_irregularText = true;
    if (!strayReported)
      m_report.add("", "", tag.line, "group " + std::to_string(tag.code) + " outside any record; left out");
    strayReported = true;
  }
}

// The groups up to the next 0 group, which is left for the next record; comments dropped.
void DxfReader::readRecordTags(Record& record) {
  record.tags.clear();
  record.damage.clear();
  record.pairsWhole = true;
  DxfTag tag;
  while (true) {
    const auto result = m_tags.next(tag);
    if (result == DxfTagReader::Result::kEnd) break;
    if (result == DxfTagReader::Result::kError) {
      m_irregularText = true;
      // The header's variables are its records: a damaged one is left out, the rest read on.
      if (record.type == "SECTION" && !record.tags.empty() && record.tags[0].code == 2 &&
          record.tags[0].value == "HEADER") {
        dropDamagedVariable(record);
        if (m_tags.resync(true)) continue;
        break;
      }
      if (record.damage.empty()) record.damage = m_tags.error() + " at line " + std::to_string(m_tags.errorLine());
      // A code line that is no group code, with its value line: the pair goes on with the
      // record as it came, for a record kept whole (keepsDespiteDamage).
      if (m_tags.takeDamagedPair(tag)) {
        record.tags.push_back(tag);
        continue;
      }
      record.pairsWhole = false;
      m_tags.resync();
      break;
    }
    if (tag.code == 0) {
      m_tags.pushBack();
      break;
    }
    if (tag.code != 999) record.tags.push_back(tag);
  }
}

// The variable a damaged tag of the header belongs to goes, named: the one the tag's value
// names when the tag is its 9 group, else the last one begun.
void DxfReader::dropDamagedVariable(Record& header) {
  const std::string_view value = m_tags.peekLine();
  const std::string_view named = value.substr(std::min(value.find_first_not_of(" \t"), value.size()));
  std::string name;
  if (!named.empty() && named.front() == '$') {
    name = named.substr(0, named.find_last_not_of(" \t") + 1);
  } else {
    const auto begun = std::find_if(header.tags.rbegin(), header.tags.rend(), [](const DxfTag& t) { return t.code == 9; });
    if (begun != header.tags.rend()) {
      name = begun->value;
      header.tags.erase(std::prev(begun.base()), header.tags.end());
    }
  }
  m_report.add("HEADER", "", m_tags.errorLine(),
               (name.empty() ? std::string("a group") : "variable " + name) + ": " + m_tags.error() + "; left out");
}

void DxfReader::readSection(const Record& section) {
  const std::string name(!section.tags.empty() && section.tags[0].code == 2 ? section.tags[0].value : "");
  if (name == "HEADER") readHeader(section);
  if (name == "BLOCKS" || name == "ENTITIES" || name == "OBJECTS") finishTables();
  const bool known = name == "HEADER" || name == "CLASSES" || name == "TABLES" || name == "BLOCKS" ||
                     name == "ENTITIES" || name == "OBJECTS";
  // A solid's modeler data and the preview image: the host models neither, and keeps them
  // whole, as they came, for the records that name them (a 3DSOLID's ACDSRECORD).
  // Each once: a file is written with one of each.
  std::optional<DxfTagWriter> kept;
  if (host::dxf::isKeptSection(name)) {
    const std::string why =
        section.damage.empty() ? host::dxf::keptSectionDamage(name, section.type, section.tags) : section.damage;
    if (m_keptSectionNames.count(name) != 0) {
      problem(section, "", "a second section " + name + "; it is left out");
    } else if (!why.empty()) {
      problem(section, "", host::dxf::damagedSectionText(name, why));
    } else {
      kept.emplace();
      keepRecordText(*kept, "SECTION", section.tags);
    }
  } else if (!known) {
    problem(section, "", "section " + host::quotedText(name) + " is not read; its records are left out");
  }
  const auto endKept = [&] {
    if (!kept) return;
    kept->write(0, "ENDSEC");
    m_db->hostKeptSections() += kept->release();
    m_keptSectionNames.insert(name);
  };
  Record record;
  while (nextRecord(record)) {
    if (record.type == "ENDSEC") {
      endKept();
      endSection(name);
      return;
    }
    if (record.type == "SECTION" || record.type == "EOF") {
      m_pending = std::move(record);
      problem(section, "", "section " + name + " is not closed by ENDSEC: the file is damaged");
      endKept();
      endSection(name);
      return;
    }
    if (!record.damage.empty() && !keepsDespiteDamage(name, record)) {
      problem(record, handleTextOf(record), "damaged record (" + record.damage + "); left out");
      continue;
    }
    if (kept) {
      if (const std::string why = host::dxf::keptSectionDamage(name, record.type, record.tags); !why.empty()) {
        problem(record, "", host::dxf::damagedSectionText(name, why));
        kept.reset();
      } else {
        keepRecordText(*kept, record.type, record.tags);
      }
    }
    if (name == "CLASSES") readClass(record);
    else if (name == "TABLES") readTablesRecord(record);
    else if (name == "BLOCKS") readBlocksRecord(record);
    else if (name == "ENTITIES") readEntity(record, AcDbObjectId::kNull);
    else if (name == "OBJECTS") readObjectsRecord(record);
  }
  // The text ends inside the section: said with the end (read).
  m_cutSection = name;
  endKept();
  endSection(name);
}

void DxfReader::keepRecordText(DxfTagWriter& out, const std::string& type, const std::vector<DxfTag>& tags) {
  out.write(0, type);
  for (const DxfTag& tag : tags) out.write(tag.code, tag.value);
}

// A record whose damage is code lines that are no group codes, each with its value line, is
// read on where it is kept whole as a proxy (a custom record of an entity or object section):
// the pairs go with it as they came, as values its groups cannot hold do.
bool DxfReader::keepsDespiteDamage(const std::string& section, const Record& record) {
  if (!record.pairsWhole) return false;
  const bool entity =
      section == "ENTITIES" || (section == "BLOCKS" && record.type != "BLOCK" && record.type != "ENDBLK");
  return (entity || section == "OBJECTS") && keepsWhole(record, choose(record, entity));
}

void DxfReader::endSection(const std::string& name) {
  if (name == "TABLES") endTable();
  if (name == "BLOCKS") m_block = AcDbObjectId::kNull;
  m_lastEntity = nullptr;
  m_keepFollowing = false;
}

std::string DxfReader::handleTextOf(const Record& record) {
  for (const DxfTag& tag : record.tags)
    if (tag.code == 5 || tag.code == 105) return std::string(tag.value);
  return "";
}

void DxfReader::finishDrawing() {
  for (auto& [block, ids] : m_entities)
    if (auto* btr = dynamic_cast<AcDbBlockTableRecord*>(block.hostObject())) btr->hostSetEntityIds(ids);
  resolveRepeatedKeys();
  dropMisplacedLayoutEntries();
  restoreDroppedEntries();
  ensureLayouts();
  dxfSetWellKnownIds(*m_db, m_known);
  for (AcDbObjectId repaired : host::files::repairLayoutLinks(*m_db, m_report)) m_repairedRecords.insert(repaired);
  applyHeader();
  checkDimensionStyleLinks();
  checkKeptRecordHandles();
  keepBlockEnds();
  keepUnmodelledGroups();
  reportDanglingReferences();
  keepGraphicsOfWhatDrawsNothing();
}

// Asked once every record is resident, so that the test sees what the entity draws from. The
// graphics go with the entity as the file gave them; damaged ones are not kept.
void DxfReader::keepGraphicsOfWhatDrawsNothing() {
  if (m_proxiesMade == 0 && m_report.problems.size() == m_problemsBefore)
    m_graphicsAside.erase(std::remove_if(m_graphicsAside.begin(), m_graphicsAside.end(),
                                         [](const GraphicsAside& aside) { return !HostReadGraphics::askedAlways(aside.test); }),
                          m_graphicsAside.end());
  std::string chunk;
  for (const GraphicsAside& aside : m_graphicsAside) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, aside.id, AcDb::kForRead) != Acad::eOk) continue;
    const bool drawsNothing = aside.test(*entity);
    entity->close();
    if (!drawsNothing) continue;
    // The span starts at the first value line; the 310 pairs follow it (others are skipped).
    const std::size_t firstEnd = std::min(aside.span.find('\n'), aside.span.size());
    DxfTag tag{310, aside.span.substr(0, firstEnd)};
    if (!tag.value.empty() && tag.value.back() == '\r') tag.value.remove_suffix(1);
    DxfTagReader rest(aside.span.substr(std::min(firstEnd + 1, aside.span.size())));
    std::vector<std::uint8_t> graphics;
    bool whole = true;
    DxfTagReader::Result next = DxfTagReader::Result::kTag;
    do {
      if (tag.code != 310) continue;
      whole = tag.toBytes(chunk) && chunk.size() <= 32767;
      if (!whole) break;
      graphics.insert(graphics.end(), chunk.begin(), chunk.end());
    } while ((next = rest.next(tag)) == DxfTagReader::Result::kTag);
    whole = whole && next != DxfTagReader::Result::kError;
    if (whole && !graphics.empty()) m_db->hostReadGraphics()[aside.id.handle()] = std::move(graphics);
  }
  m_graphicsAside.clear();
  m_graphicsAside.shrink_to_fit();
}

void DxfReader::keepUnmodelledGroups() {
  HostDxfItemFiler filer(AcDb::kFileFiler);
  std::vector<DxfTag> tags;
  for (auto& [id, text] : m_hostRecordGroups) {
    const AcDbObject* object = id.hostObject();
    AcDbDatabase::HostKeptRecord kept;
    if (object == nullptr || object->isErased() || m_repairedRecords.count(id) != 0 ||
        !keepUnmodelled(object, text, filer, tags, kept))
      continue;
    AcDbDatabase::HostKeptRecord& entry = m_db->hostKeptRecords()[id.handle()];
    entry.groups = std::move(kept.groups);
    entry.hostForm = kept.hostForm;
  }
  m_hostRecordGroups.clear();
}

// A handle that no record of the file has, by the way a reference names it:
// - the owner of records that lie where they belong (some writers give every record one
//   placeholder): they lose nothing;
// - a reference of a standard record's own groups (a dimension style's text style): kept as written;
// - a persistent reactor or an extension dictionary, what a drawing keeps of a record erased
//   since: the link is dropped;
// - a handle of extended data (1005) or of XRECORD data, another application's: kept as written;
// - any other reference (our modules' links among them): damage, the reference null when
//   written (kept as written where it stands in such data).
// Each but damage is named in a notice. The seed goes above every handle kept as written, as
// it lies above every record's, so that no record made later takes it.
void DxfReader::reportDanglingReferences() {
  std::vector<AcDbHandle> dangling;
  // A record the host keeps no object for (BLOCK, ENDBLK, ATTRIB) has its handle: what names
  // it (an extension dictionary as its owner) names a record of the file.
  KeptRecordHandles keptRecords(*m_db);
  std::vector<AcDbHandle> keptNamed;  // kept records that references name
  std::vector<AcDbHandle> ownersMissing;
  std::set<AcDbObjectId> missing;  // entries that references made and no record filled
  for (AcDbObjectId id : m_db->hostObjectIds()) {
    if (id.hostObject() != nullptr) continue;
    if (keptRecords.has(id.handle())) {
      keptNamed.push_back(id.handle());
      continue;
    }
    missing.insert(id);
    if (m_ownerHandles.count(id.handle()) != 0) {
      ownersMissing.push_back(id.handle());
    } else if (m_standardReferences.count(id.handle()) != 0) {
      m_report.notice("", dxfHandleText(id.handle()), 0,
                      "handle referred to by a standard record, but no record of the file has it; kept as written");
      raiseSeedAboveKept(id.handle());
    } else {
      dangling.push_back(id.handle());
    }
  }
  // Those of XRECORD data and extended data, which no object was asked for.
  const std::size_t asked = dangling.size();
  AcDbObjectId id;
  for (AcDbHandle handle : m_keptReferences)
    if (m_db->getAcDbObjectId(id, false, handle) != Acad::eOk)
      (keptRecords.has(handle) ? keptNamed : dangling).push_back(handle);
  std::set<AcDbHandle> dropped(m_droppedBlockEndLinks.begin(), m_droppedBlockEndLinks.end());
  if (!missing.empty())
    for (AcDbObjectId held : m_db->hostObjectIds())
      if (AcDbObject* object = held.hostObject()) dropLinksNamingNothing(object, missing, dropped);
  // The records that name a missing owner are written under the one that holds them.
  if (!ownersMissing.empty()) {
    std::map<AcDbHandle, std::string> owned = referrersOf(ownersMissing);
    for (AcDbHandle handle : ownersMissing)
      m_report.notice("", dxfHandleText(handle), 0,
                      "owner handle of " + (owned[handle].empty() ? std::string("records") : owned[handle]) +
                          ", but no record of the file has it");
  }
  reportReferencesToKeptRecords(keptNamed);
  if (dangling.empty() && dropped.empty()) return;
  // The records that refer to them, read again from the text by the way they do.
  std::vector<AcDbHandle> named(dropped.begin(), dropped.end());
  named.insert(named.end(), dangling.begin(), dangling.end());
  std::map<AcDbHandle, Referrers> referrers = referrersByKind(named);
  const auto by = [&](AcDbHandle handle, Reference kind) -> const std::string& {
    return referrers[handle][static_cast<std::size_t>(kind)];
  };
  for (AcDbHandle handle : dropped) {
    const std::string& reactors = by(handle, Reference::kReactor);
    const std::string& dictionaries = by(handle, Reference::kExtensionDictionary);
    if (!reactors.empty() || dictionaries.empty())
      m_report.notice("", dxfHandleText(handle), 0,
                      "handle named as a reactor by " + (reactors.empty() ? std::string("records") : reactors) +
                          ", but no record of the file has it; the reactor is dropped");
    if (!dictionaries.empty())
      m_report.notice("", dxfHandleText(handle), 0,
                      "handle named as the extension dictionary of " + dictionaries +
                          ", but no record of the file has it; the link is dropped");
  }
  for (std::size_t i = 0; i < dangling.size(); ++i) {
    const AcDbHandle handle = dangling[i];
    const std::string& kept = by(handle, Reference::kKept);
    const std::string& other = by(handle, Reference::kOther);
    // Each way the records name it has its outcome; where the text shows none (nor a link
    // dropped), the way the reader met it stands for it: an object's reference, or kept data.
    const bool fromObject = i < asked;
    const bool shown = !kept.empty() || !other.empty() || dropped.count(handle) != 0;
    const bool inKeptData = !kept.empty() || (!shown && !fromObject);
    const bool otherwise = !other.empty() || (!shown && fromObject);
    if (inKeptData)
      m_report.notice("", dxfHandleText(handle), 0,
                      (kept.empty() ? std::string("handle referred to") : "handle referred to by " + kept) +
                          ", but no record of the file has it; kept as written");
    if (otherwise)
      m_report.add("", dxfHandleText(handle), 0,
                   other.empty() ? "handle referred to, but no record of the file has it"
                                 : "handle referred to by " + other + ", but no record of the file has it; " +
                                       (fromObject ? "the reference is null when written" : "kept as written"));
    if (inKeptData || !fromObject) raiseSeedAboveKept(handle);
  }
}

// A block's begin or end record, an attribute or a vertex holds nothing a reference can name
// but the extension dictionary it owns (whose owner and reactor name it): any other reference
// to one is damage, named with the records that make it. The reference is written as it came.
void DxfReader::reportReferencesToKeptRecords(const std::vector<AcDbHandle>& named) {
  if (named.empty()) return;
  for (const auto& [handle, by] : referrersOf(named, true)) {
    const auto type = m_keptRecordTypes.find(handle);
    m_report.add("", dxfHandleText(handle), 0,
                 "handle of " + (type != m_keptRecordTypes.end() ? "a " + type->second : std::string("a table")) +
                     " record, which holds nothing a reference can name, referred to by " + by + "; kept as written");
  }
}

std::map<AcDbHandle, std::string> DxfReader::referrersOf(const std::vector<AcDbHandle>& handles, bool butOwned) const {
  std::map<AcDbHandle, std::string> found;
  for (const auto& [named, by] : scanReferrers(handles, butOwned)) found[named] = listedRecords(by, false);
  return found;
}

std::map<AcDbHandle, DxfReader::Referrers> DxfReader::referrersByKind(const std::vector<AcDbHandle>& handles) const {
  std::map<AcDbHandle, Referrers> found;
  for (const auto& [named, by] : scanReferrers(handles, false))
    for (std::size_t kind = 0; kind < found[named].size(); ++kind)
      found[named][kind] = listedRecords(by, true, static_cast<Reference>(kind));
  return found;
}

// "TYPE HANDLE (line N)" of the records, the first few of them.
std::string DxfReader::listedRecords(const std::vector<Referrer>& by, bool ofKind, Reference kind) {
  constexpr std::size_t kNamed = 5;
  std::string text;
  std::size_t count = 0;
  const std::string* last = nullptr;
  for (const Referrer& referrer : by) {
    if ((ofKind && referrer.kind != kind) || (last != nullptr && *last == referrer.record)) continue;
    last = &referrer.record;
    if (count++ < kNamed) text += (count == 1 ? "" : ", ") + referrer.record;
  }
  if (count > kNamed) text += " and " + std::to_string(count - kNamed) + " more records";
  return text;
}

// The records whose references name each of the handles, in file order, read again from the
// text: only a drawing that refers to what it lacks pays for it. With `butOwned`, a record's
// references to its own owner are not counted.
std::map<AcDbHandle, std::vector<DxfReader::Referrer>> DxfReader::scanReferrers(const std::vector<AcDbHandle>& handles,
                                                                               bool butOwned) const {
  const std::set<AcDbHandle> wanted(handles.begin(), handles.end());
  std::map<AcDbHandle, std::vector<Referrer>> listed;
  DxfTagReader scan(m_text);
  DxfTag tag;
  std::string type, handle;
  std::size_t line = 0;
  // The record's references to wanted handles, and its owner (its first 330 outside braces).
  std::vector<std::pair<AcDbHandle, Reference>> refs;
  AcDbHandle owner;
  std::string_view braced;  // the application group the tags stand in, if any
  bool ownerSeen = false;
  const auto endRecord = [&] {
    for (const auto& [ref, kind] : refs) {
      if (butOwned && ownerSeen && ref == owner) continue;
      std::vector<Referrer>& by = listed[ref];
      std::string record = type + " " + handle + " (line " + std::to_string(line) + ")";
      if (by.empty() || by.back().record != record || by.back().kind != kind) by.push_back({std::move(record), kind});
    }
    refs.clear();
  };
  for (auto result = scan.next(tag); result != DxfTagReader::Result::kEnd; result = scan.next(tag)) {
    if (result == DxfTagReader::Result::kError) {
      if (!scan.resync()) break;
      continue;
    }
    if (tag.code == 0) {
      endRecord();
      type = std::string(tag.value);
      handle.clear();
      line = tag.line;
      braced = {};
      ownerSeen = false;
    } else if ((tag.code == 5 || tag.code == 105) && handle.empty()) {
      handle = std::string(tag.value);
    } else if (tag.code == 102) {
      braced = !tag.value.empty() && tag.value.front() == '{' ? tag.value : std::string_view();
    } else if (isReferenceCode(tag.code)) {
      AcDbHandle named;
      if (!tag.toHandle(named)) continue;
      const bool isOwner = tag.code == 330 && braced.empty() && !ownerSeen;
      if (isOwner) {
        ownerSeen = true;
        owner = named;
      }
      if (wanted.count(named) == 0) continue;
      Reference kind = Reference::kOther;
      if (braced == "{ACAD_REACTORS" && tag.code == 330) kind = Reference::kReactor;
      else if (braced == "{ACAD_XDICTIONARY" && tag.code == 360) kind = Reference::kExtensionDictionary;
      else if (tag.code == kXDataHandle || (type == "XRECORD" && braced.empty() && !isOwner)) kind = Reference::kKept;
      refs.emplace_back(named, kind);
    }
  }
  endRecord();
  return listed;
}

}  // namespace host::dxf

namespace {

// What decides how the text reads, from its header before anything is read.
struct TextFacts {
  std::string_view version;   // $ACADVER
  std::string_view codePage;  // $DWGCODEPAGE
  std::size_t codePageLine = 0;
};

std::string_view trimmedValue(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  return value;
}

// The header is the first section: the scan ends with it, or at once without one.
TextFacts textFactsOf(std::string_view text) {
  TextFacts facts;
  DxfTagReader scan(text);
  DxfTag tag;
  std::string_view variable;
  bool inHeader = false;
  for (auto result = scan.next(tag); result != DxfTagReader::Result::kEnd; result = scan.next(tag)) {
    // A damaged variable does not hide those after it (the reader leaves it out, named).
    if (result == DxfTagReader::Result::kError) {
      if (!inHeader || !scan.resync(true)) break;
      continue;
    }
    if (tag.code == 0 && tag.value == "ENDSEC") break;
    if (!inHeader && tag.code == 2) {
      if (trimmedValue(tag.value) != "HEADER") break;
      inHeader = true;
    } else if (tag.code == 9) {
      variable = trimmedValue(tag.value);
    } else if (variable == "$ACADVER" && tag.code == 1) {
      facts.version = trimmedValue(tag.value);
    } else if (variable == "$DWGCODEPAGE" && tag.code == 3) {
      facts.codePage = trimmedValue(tag.value);
      facts.codePageLine = tag.line;
    }
  }
  return facts;
}

// Whether the text holds records but no subclass marker anywhere: R12 and older write none, and
// some of them no $ACADVER either.
bool holdsRecordsWithoutMarkers(std::string_view text) {
  if (text.find("AcDb") != std::string_view::npos) return false;
  DxfTagReader scan(text);
  DxfTag tag;
  for (auto result = scan.next(tag); result != DxfTagReader::Result::kEnd; result = scan.next(tag)) {
    if (result == DxfTagReader::Result::kError) return false;
    const std::string_view value = trimmedValue(tag.value);
    if (tag.code == 0 && value != "SECTION" && value != "ENDSEC" && value != "EOF") return true;
  }
  return false;
}

// A text in a Windows code page ("ANSI_1250": 1250) in the host's form; false when the code
// page is not known here. A byte the code page does not define stays as it is.
bool decodeCodePage(std::string_view text, std::string_view codePage, std::string& out) {
  if (codePage.substr(0, 5) != "ANSI_" || codePage.size() == 5) return false;
  const std::string name = "CP" + std::string(codePage.substr(5));
  iconv_t converter = iconv_open("UTF-8", name.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  std::string utf8;
  utf8.reserve(text.size() + text.size() / 8);
  char buffer[4096];
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  while (inLeft > 0) {
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    const std::size_t done = iconv(converter, &in, &inLeft, &to, &toLeft);
    utf8.append(buffer, static_cast<std::size_t>(to - buffer));
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      utf8 += host::cp1252ToUtf8(std::string_view(in, 1));
      ++in;
      --inLeft;
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(converter);
  out = host::utf8ToHostText(utf8);
  return true;
}

std::unique_ptr<AcDbDatabase> readDxfView(std::string_view text, HostReadReport& report) {
  // Some programs begin the text with the UTF-8 byte-order mark; it is no part of the first
  // group. Texts then read as any file's of the version do.
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  static constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";
  if (text.substr(0, kBinarySentinel.size()) == kBinarySentinel) {
    report.add("", "", 0, "binary DXF is not read; save the drawing as DXF text");
    return nullptr;
  }
  const TextFacts facts = textFactsOf(text);
  // R12 and older records have no subclass markers: read as the host reads records, every
  // one of them would be damaged.
  const bool olderVersion = !facts.version.empty() && facts.version < "AC1012";
  if (olderVersion || (facts.version.empty() && holdsRecordsWithoutMarkers(text))) {
    report.add("", "", 0,
               "DXF " + (olderVersion ? "version " + std::string(facts.version) : std::string("without $ACADVER")) +
                   " (R12 or older) is not read: its records have no subclass markers; save the drawing as "
                   "DXF R2000 or later");
    return nullptr;
  }
  // Texts are UTF-8 from R2007 (AC1021) on, whatever the code page says, and in the declared
  // code page before; the host holds them in Windows-1252 with "\U+XXXX" for the rest.
  std::string decoded;
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!plain && facts.version >= "AC1021") {
    decoded = host::utf8ToHostText(text);
    text = decoded;
  } else if (!plain && !facts.codePage.empty() && facts.codePage != "ANSI_1252") {
    if (decodeCodePage(text, facts.codePage, decoded))
      text = decoded;
    else
      report.add("HEADER", "", facts.codePageLine,
                 "code page " + std::string(facts.codePage) + ": texts are kept as their bytes (Windows-1252)");
  }
  return host::dxf::DxfReader(text, report).read();
}

}  // namespace

std::unique_ptr<AcDbDatabase> readDxfText(const std::string& text, HostReadReport& report) {
  return readDxfView(text, report);
}

std::unique_ptr<AcDbDatabase> readDxfFile(const std::string& path, HostReadReport& report) {
  const host::files::MappedFile file(path);
  if (!file.opened()) {
    report.add("", "", 0, "cannot open " + path);
    return nullptr;
  }
  if (!file.ok()) {
    report.add("", "", 0, "cannot read " + path);
    return nullptr;
  }
  std::unique_ptr<AcDbDatabase> db = readDxfView(file.text(), report);
  if (db) db->hostSetFileName(path.c_str());
  return db;
}
