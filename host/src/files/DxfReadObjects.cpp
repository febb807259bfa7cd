#include "DxfReader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "AcDbDictionary.h"
#include "AcDbEntity.h"
#include "AcDbLayout.h"
#include "AcDbSymbolTable.h"
#include "AcRxClass.h"
#include "CString.h"
#include "FileScopes.h"
#include "HostText.h"
#include "RepeatedKeys.h"

namespace host::dxf {

void DxfReader::readObjectsRecord(const Record& record) {
  Parsed parsed;
  AcDbObject* object = readRecord(record, 0, Context::kObject, AcDbObjectId::kNull, parsed);
  if (auto* dictionary = AcDbDictionary::cast(object)) {
    m_dictionaryLines[dictionary->objectId()] = record.line;
    noteRepeatedKeys(record, dictionary->objectId());
    dropMisplacedEntries(record, dictionary);
  }
  // The named-objects dictionary comes first.
  if (object != nullptr && m_known.namedObjectsDictionary.isNull() && !m_sawObject &&
      AcDbDictionary::cast(object) != nullptr)
    m_known.namedObjectsDictionary = object->objectId();
  m_sawObject = true;
}

using host::files::GivenEntry;
using host::files::holdsLayouts;
using host::files::KeyOrder;
using host::files::layoutName;
using host::files::sameKey;

// A dictionary's keys are unique: no writer gives one twice, in any letter case, since the
// dictionary finds a key without regard to case. The dictionary holds the first object given
// under a key for now; which entry stands is judged once every record is read.
void DxfReader::noteRepeatedKeys(const Record& record, AcDbObjectId dictionary) {
  std::vector<std::pair<std::string, AcDbHandle>> entries;
  bool own = false;  // past the AcDbDictionary marker
  std::optional<std::string> key;
  for (const DxfTag& tag : record.tags) {
    if (tag.code == 100) {
      own = tag.value == "AcDbDictionary";
      key.reset();
    } else if (own && tag.code == 3) {
      key = tag.text();
    } else if (own && (tag.code == 350 || tag.code == 360) && key) {
      AcDbHandle handle;
      if (tag.toHandle(handle)) entries.emplace_back(*key, handle);
      key.reset();
    }
  }
  if (entries.size() < 2) return;
  std::map<std::string, std::size_t, KeyOrder> keyAt;  // each key's place in `given`
  std::vector<RepeatedKey> given;
  for (auto& [entryKey, handle] : entries) {
    const auto [at, first] = keyAt.emplace(entryKey, given.size());
    if (first) given.push_back({dictionary, entryKey, {}, {}, record.line});
    given[at->second].handles.push_back(handle);
    given[at->second].keys.push_back(std::move(entryKey));
  }
  for (RepeatedKey& repeated : given)
    if (repeated.handles.size() > 1) m_repeatedKeys.push_back(std::move(repeated));
}

// Which entry of a repeated key stands is judged as the .cdw reader judges it (RepeatedKeys),
// once every record is read. Named as damage with the dictionary, which keeps none of its file's
// groups.
void DxfReader::resolveRepeatedKeys() {
  host::files::RepeatedKeys judge(m_known.namedObjectsDictionary, &m_keptRecordTypes, true);
  std::vector<GivenEntry> given;
  for (const RepeatedKey& repeated : m_repeatedKeys) {
    auto* dictionary = AcDbDictionary::cast(repeated.dictionary.hostObject());
    if (dictionary == nullptr || dictionary->isErased()) continue;
    given.clear();
    for (std::size_t i = 0; i < repeated.handles.size(); ++i)
      given.push_back({repeated.keys[i], repeated.handles[i], idOf(repeated.handles[i], false)});
    WriteScope scope(dictionary);
    const host::files::RepeatedKeys::Judged judged = judge.resolve(*dictionary, given);
    for (const auto& [id, name] : judged.renamed) {
      auto* layout = AcDbLayout::cast(id.hostObject());
      WriteScope layoutScope(layout);
      layout->setLayoutName(name.c_str());
      m_repairedRecords.insert(id);
    }
    if (judged.message.empty()) continue;
    m_report.add("DICTIONARY", dxfHandleText(dictionary->objectId().handle()), repeated.line, judged.message);
    m_repairedRecords.insert(dictionary->objectId());
  }
}

// A dictionary holds objects of its own: an entry that names a table, a table record, an
// entity or a record kept with one (a BLOCK, each owned elsewhere) is damaged. It is dropped,
// and its object stays where it belongs; finishDrawing may find the entry's own object again.
void DxfReader::dropMisplacedEntries(const Record& record, AcDbDictionary* dictionary) {
  std::vector<std::pair<std::string, std::string>> misplaced;
  dictionary->hostVisitEntries([&](const std::string& key, AcDbObjectId id) {
    const AcDbObject* entry = id.hostObject();
    const std::string handle = dxfHandleText(id.handle());
    if (entry != nullptr && entry->isErased()) return;
    if (AcDbEntity::cast(entry) != nullptr || dynamic_cast<const AcDbSymbolTable*>(entry) != nullptr ||
        dynamic_cast<const AcDbSymbolTableRecord*>(entry) != nullptr)
      misplaced.emplace_back(key, std::string(entry->isA()->name()) + " " + handle + ", which belongs elsewhere");
    else if (const auto kept = m_keptRecordTypes.find(id.handle()); entry == nullptr && kept != m_keptRecordTypes.end())
      misplaced.emplace_back(key, "the " + kept->second + " " + handle + ", which belongs elsewhere");
  });
  for (const auto& [key, named] : misplaced) dropEntry(*dictionary, record.type, record.line, key, named);
}

// The layout dictionary holds layouts alone; its entries' objects come after it in the file.
void DxfReader::dropMisplacedLayoutEntries() {
  auto* named = AcDbDictionary::cast(m_known.namedObjectsDictionary.hostObject());
  if (named == nullptr) return;
  AcDbObjectId layoutsId;
  const bool entered = named->getAt("ACAD_LAYOUT", layoutsId) == Acad::eOk;
  auto* layouts = AcDbDictionary::cast(layoutsId.hostObject());
  if (!entered || layouts == nullptr || !holdsLayouts(*layouts)) {
    repairRootLayoutEntry(*named, entered, layoutsId);
    return;
  }
  std::vector<std::pair<std::string, std::string>> misplaced;
  std::unique_ptr<AcDbDictionaryIterator> it(layouts->newIterator());
  for (; !it->done(); it->next()) {
    const AcDbObject* entry = it->objectId().hostObject();
    const auto* layout = AcDbLayout::cast(entry);
    const std::string handle = dxfHandleText(it->objectId().handle());
    AcDbObjectId own;
    if (entry != nullptr && !entry->isErased() && !entry->isAProxy() && layout == nullptr)
      misplaced.emplace_back(it->name(), std::string(entry->isA()->name()) + " " + handle + ", which is no layout");
    // A layout is entered under its name: an entry that names one its own entry names too
    // names another layout's.
    else if (layout != nullptr && !sameKey(layoutName(*layout), it->name()) &&
             layouts->getAt(layoutName(*layout).c_str(), own) == Acad::eOk && own == it->objectId())
      misplaced.emplace_back(it->name(), "the layout " + host::quotedText(layoutName(*layout)) + " (" + handle +
                                             "), which its own entry names");
  }
  for (const auto& [key, what] : misplaced) dropEntry(*layouts, "DICTIONARY", m_dictionaryLines[layoutsId], key, what);
}

// The root's layout entry that is missing (null, or naming nothing, as a file may leave it)
// or names anything but a dictionary of layouts (another's dictionary, perhaps) is what is
// damaged, not what it names: it goes to the dictionary the layouts name as their owner, or,
// without one, is dropped for a new one (ensureLayouts). A missing entry is told in a notice.
void DxfReader::repairRootLayoutEntry(AcDbDictionary& named, bool entered, AcDbObjectId layoutsId) {
  std::set<AcDbObjectId> owners;
  for (AcDbObjectId id : m_db->hostObjectIds())
    if (isLive(id) && AcDbLayout::cast(id.hostObject()) != nullptr &&
        AcDbDictionary::cast(id.hostObject()->ownerId().hostObject()) != nullptr)
      owners.insert(id.hostObject()->ownerId());
  if (!entered && owners.size() != 1) return;
  WriteScope scope(&named);
  std::string message = "no entry \"ACAD_LAYOUT\" names a dictionary; ";
  if (entered) {
    AcDbObject* target = layoutsId.hostObject();
    const std::string handle = dxfHandleText(layoutsId.handle());
    message = "entry \"ACAD_LAYOUT\" names " +
              (target == nullptr || target->isErased()        ? handle + ", which no record has"
               : AcDbDictionary::cast(target) == nullptr       ? std::string(target->isA()->name()) + " " + handle +
                                                                   ", which is no dictionary"
                                                               : "DICTIONARY " + handle + ", which holds no layout") +
              "; ";
    // Out of the entry first, so that what it named is neither erased nor left without its
    // owner where another entry (its own) names it.
    named.remove("ACAD_LAYOUT");
    if (target != nullptr && named.has(layoutsId)) target->setOwnerId(named.objectId());
  }
  AcDbObjectId set;
  const bool taken = owners.size() == 1 && named.setAt("ACAD_LAYOUT", owners.begin()->hostObject(), set) == Acad::eOk;
  if (!entered && !taken) return;
  message += taken ? "set to DICTIONARY " + dxfHandleText(set.handle()) + ", which holds the layouts"
                   : std::string("the entry is dropped");
  const std::string handle = dxfHandleText(named.objectId().handle());
  const std::size_t line = m_dictionaryLines[named.objectId()];
  if (entered) m_report.add("DICTIONARY", handle, line, message);
  else m_report.notice("DICTIONARY", handle, line, message);
  m_repairedRecords.insert(named.objectId());
}

// Whether the dictionary holds a layout, or nothing that a layout dictionary could not.
void DxfReader::dropEntry(AcDbDictionary& dictionary, const std::string& type, std::size_t line,
                          const std::string& key, const std::string& named) {
  WriteScope scope(&dictionary);
  AcDbObjectId id;
  dictionary.getAt(key.c_str(), id);
  AcDbObject* object = id.hostObject();
  const AcDbObjectId owner = object != nullptr ? object->ownerId() : AcDbObjectId();
  dictionary.remove(key.c_str());
  // An object another key still names stays the dictionary's.
  if (object != nullptr && dictionary.has(id)) object->setOwnerId(owner);
  m_report.add(type, dxfHandleText(dictionary.objectId().handle()), line,
               "entry " + host::quotedText(key) + " names " + named + "; the entry is dropped");
  m_droppedEntries.push_back({dictionary.objectId(), key, line});
  m_repairedRecords.insert(dictionary.objectId());
}

// A dropped entry gets its object back when exactly one object names the dictionary as its
// owner without being one of its entries.
void DxfReader::restoreDroppedEntries() {
  for (const auto& [dictionaryId, key, line] : m_droppedEntries) {
    auto* dictionary = AcDbDictionary::cast(dictionaryId.hostObject());
    if (dictionary == nullptr || dictionary->has(key.c_str())) continue;
    AcDbObject* found = nullptr;
    int candidates = 0;
    for (AcDbObjectId id : m_db->hostObjectIds()) {
      AcDbObject* object = id.hostObject();
      if (isLive(id) && object->ownerId() == dictionaryId && !dictionary->has(id)) {
        found = object;
        ++candidates;
      }
    }
    if (candidates != 1) continue;
    WriteScope scope(dictionary);
    AcDbObjectId id;
    if (dictionary->setAt(key.c_str(), found, id) == Acad::eOk)
      m_report.add("DICTIONARY", dxfHandleText(dictionaryId.handle()), line,
                   "entry " + host::quotedText(key) + " names " + dxfHandleText(id.handle()) +
                       " again, the one object of the dictionary that no entry named");
  }
}

// The named-objects dictionary with its layout dictionary, and a layout for each space.
void DxfReader::ensureLayouts() {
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
}

void DxfReader::ensureLayout(AcDbObjectId blockId, const std::string& wanted, int tabOrder) {
  auto* block = dynamic_cast<AcDbBlockTableRecord*>(blockId.hostObject());
  auto* layouts = AcDbDictionary::cast(m_known.layoutDictionary.hostObject());
  if (block == nullptr || layouts == nullptr || isLiveLayout(block->getLayoutId())) return;
  if (takeNamingLayout(blockId, *block, *layouts)) return;
  if (adoptLayout(blockId, *block, *layouts, tabOrder == 0)) return;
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
  // A sheet the file gives no layout for (R13 and R14 files give none) scales the linetypes seen
  // through its viewports as the header's $PSLTSCALE says: the file's only word on it.
  std::int64_t scaled = 0;
  if (const DxfTag* given = headerTag("$PSLTSCALE", 70); given != nullptr && blockId == m_known.paperSpace &&
                                                          given->toInteger(scaled))
    layout->setPSLTSCALE(static_cast<Adesk::Int16>(scaled) != 0);
  layout->close();
  // No writer files a layout link that names no layout.
  if (!block->getLayoutId().isNull())
    m_report.add(block->isA()->name(), dxfHandleText(blockId.handle()), 0,
                 "the layout link names " + dxfHandleText(block->getLayoutId().handle()) +
                     ", which is no layout; set to a new layout " + host::quotedText(name) +
                     ", as no layout names the block");
  m_repairedRecords.insert(blockId);
  WriteScope blockScope(block);
  block->setLayoutId(layoutId);
}

// A block whose layout link names anything but a layout (itself, an entity, nothing) takes the
// layout that names it as its block: the file holds it, and another made in its place would stand
// beside it under a new name.
bool DxfReader::takeNamingLayout(AcDbObjectId blockId, AcDbBlockTableRecord& block, AcDbDictionary& layouts) {
  std::unique_ptr<AcDbDictionaryIterator> it(layouts.newIterator());
  for (; !it->done(); it->next()) {
    auto* layout = AcDbLayout::cast(it->objectId().hostObject());
    if (layout == nullptr || layout->isErased() || layout->getBlockTableRecordId() != blockId) continue;
    const AcDbObjectId named = block.getLayoutId();
    const AcDbObject* target = named.hostObject();
    const std::string taken = "; set to the layout " + host::quotedText(it->name()) + " (" +
                              dxfHandleText(layout->objectId().handle()) + "), which names the block";
    // A file may leave the link out: the layout that names the block is the one it stands for.
    if (named.isNull())
      m_report.notice(block.isA()->name(), dxfHandleText(blockId.handle()), 0, "the layout link is null" + taken);
    else
      m_report.add(block.isA()->name(), dxfHandleText(blockId.handle()), 0,
                   "the layout link names " +
                       (named == blockId ? std::string("the block itself")
                        : target == nullptr || target->isErased()
                            ? dxfHandleText(named.handle()) + ", which no record has"
                            : std::string(target->isA()->name()) + " " + dxfHandleText(named.handle()) +
                                  ", which is no layout") +
                       taken);
    WriteScope blockScope(&block);
    block.setLayoutId(layout->objectId());
    m_repairedRecords.insert(blockId);
    return true;
  }
  return false;
}

}  // namespace host::dxf

namespace host::dxf {

// A layout whose block record was left out as damaged serves the block that took its place:
// the model layout (tab 0) for model space, a paper-space one for paper space.
bool DxfReader::adoptLayout(AcDbObjectId blockId, AcDbBlockTableRecord& block, AcDbDictionary& layouts, bool model) {
  std::unique_ptr<AcDbDictionaryIterator> it(layouts.newIterator());
  for (; !it->done(); it->next()) {
    auto* layout = AcDbLayout::cast(it->objectId().hostObject());
    if (layout == nullptr || isLiveBlock(layout->getBlockTableRecordId()) || (layout->getTabOrder() == 0) != model)
      continue;
    WriteScope layoutScope(layout);
    layout->setBlockTableRecordId(blockId);
    WriteScope blockScope(&block);
    block.setLayoutId(layout->objectId());
    return true;
  }
  return false;
}

}  // namespace host::dxf
