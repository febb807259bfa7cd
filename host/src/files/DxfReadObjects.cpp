#include "DxfReader.h"

#include <algorithm>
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

namespace {

// Keys as the dictionary compares them: ASCII letters without regard to case, by CString's fold.
// Repeated keys are found by the same comparison as the entry a key reaches.
int compareKeys(const std::string& a, const char* b) { return CString(a.c_str()).CompareNoCase(b); }
bool sameKey(const std::string& a, const char* b) { return compareKeys(a, b) == 0; }

std::string layoutName(const AcDbLayout& layout) {
  const char* name = "";
  layout.getLayoutName(name);
  return name != nullptr ? name : "";
}

}  // namespace

}  // namespace host::dxf

namespace host::files {

bool KeyOrder::operator()(const std::string& a, const std::string& b) const {
  return host::dxf::compareKeys(a, b.c_str()) < 0;
}

std::string keyOfItsOwn(const AcDbDictionary& dictionary, const std::string& key, const AcDbObject& object,
                        std::map<std::string, int, KeyOrder>& tried) {
  AcDbObjectId taken;
  const auto* layout = AcDbLayout::cast(&object);
  const std::string base = layout != nullptr ? host::dxf::layoutName(*layout) : key;
  if (layout != nullptr && !base.empty() && dictionary.getAt(base.c_str(), taken) == Acad::eKeyNotFound) return base;
  for (int& n = tried.emplace(base, 2).first->second;; ++n) {
    const std::string candidate = base + "-" + std::to_string(n);
    if (dictionary.getAt(candidate.c_str(), taken) == Acad::eKeyNotFound) return candidate;
  }
}

}  // namespace host::files

namespace host::dxf {

using host::files::keyOfItsOwn;
using host::files::KeyOrder;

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

// How well an entry suits the dictionary by its rules, with what it names said in `what`: 0
// for one no writer files (null, naming no record, a record owned elsewhere by its kind, among
// layouts anything but a layout, under the root's ACAD_LAYOUT anything but a dictionary of
// layouts); more for an object the dictionary owns and names under this key alone, and more
// again for a layout under its own name or the dictionary of layouts under ACAD_LAYOUT.
int DxfReader::entryRank(const AcDbDictionary& dictionary, const std::string& key, AcDbHandle handle,
                         bool layoutsHere, const EntryCounts& counts, std::string& what) {
  const std::string handleText = dxfHandleText(handle);
  if (handle.isNull()) {
    what = "null";
    return 0;
  }
  const AcDbObject* object = idOf(handle, false).hostObject();
  if (object == nullptr || object->isErased()) {
    const auto kept = m_keptRecordTypes.find(handle);
    what = kept != m_keptRecordTypes.end() ? "the " + kept->second + " " + handleText + ", which belongs elsewhere"
                                           : handleText + ", which no record has";
    return 0;
  }
  what = std::string(object->isA()->name()) + " " + handleText;
  if (AcDbEntity::cast(object) != nullptr || dynamic_cast<const AcDbSymbolTable*>(object) != nullptr ||
      dynamic_cast<const AcDbSymbolTableRecord*>(object) != nullptr) {
    what += ", which belongs elsewhere";
    return 0;
  }
  // The dictionary names it under another key: by an entry besides the one the key reaches.
  AcDbObjectId reached;
  dictionary.getAt(key.c_str(), reached);
  const bool elsewhere = counts.naming(object->objectId()) > (reached == object->objectId() ? 1 : 0);
  const int rank = object->ownerId() == dictionary.objectId() && !elsewhere ? 2 : 1;
  if (layoutsHere) {
    const auto* layout = AcDbLayout::cast(object);
    if (layout == nullptr) {
      if (object->isAProxy()) return rank;
      what += ", which is no layout";
      return 0;
    }
    what = "the layout " + host::quotedText(layoutName(*layout)) + " (" + handleText + ")";
    return sameKey(layoutName(*layout), key.c_str()) ? rank + 2 : rank;
  }
  if (dictionary.objectId() == m_known.namedObjectsDictionary && sameKey(key, "ACAD_LAYOUT")) {
    const auto* layouts = AcDbDictionary::cast(object);
    if (layouts == nullptr || !holdsLayouts(*layouts)) {
      what += layouts == nullptr ? ", which is no dictionary" : ", which holds no layout";
      return 0;
    }
    return rank + 2;
  }
  return rank;
}

int DxfReader::EntryCounts::naming(AcDbObjectId id) const {
  const auto found = entries.find(id);
  return found != entries.end() ? found->second : 0;
}

// Layouts whose names differ in case alone may each stand under its own name: a file may hold
// them, and the host reaches the first by either name (the shell names the others). Of such
// entries of a key, each under a spelling given once, only the first is judged with the rest.
DxfReader::RepeatedKey DxfReader::judgedEntries(const RepeatedKey& given, AcDbObjectId dictionary) {
  if (std::all_of(given.keys.begin(), given.keys.end(), [&](const std::string& key) { return key == given.key; }))
    return given;
  std::map<std::string, int> spellings;
  for (const std::string& key : given.keys) ++spellings[key];
  RepeatedKey judged{given.dictionary, given.key, {}, {}, given.line};
  bool underItsName = false;  // an entry so judged already
  for (std::size_t i = 0; i < given.handles.size(); ++i) {
    const AcDbObjectId id = idOf(given.handles[i], false);
    const auto* layout = isLiveLayout(id) && id.hostObject()->ownerId() == dictionary
                             ? AcDbLayout::cast(id.hostObject())
                             : nullptr;
    const bool itsName = layout != nullptr && spellings[given.keys[i]] == 1 && layoutName(*layout) == given.keys[i];
    if (itsName && underItsName) continue;
    underItsName = underItsName || itsName;
    judged.handles.push_back(given.handles[i]);
    judged.keys.push_back(given.keys[i]);
  }
  return judged;
}

// Of the entries a repeated key gives, the one that suits the dictionary best stands (the
// first of equals); another that names an object the dictionary owns and names nowhere else
// stays under a key of its own, and the rest are dropped, their objects as they came. Named as
// damage with the dictionary, which keeps none of its file's groups. What the dictionary's
// entries name is counted once, and kept as the entries change, so that each key costs what
// it gives.
void DxfReader::resolveRepeatedKeys() {
  EntryCounts counts;
  for (const RepeatedKey& given : m_repeatedKeys) {
    auto* dictionary = AcDbDictionary::cast(given.dictionary.hostObject());
    if (dictionary == nullptr || dictionary->isErased()) continue;
    const auto ownLayout = [&](AcDbObjectId id) {
      return isLiveLayout(id) && id.hostObject()->ownerId() == dictionary->objectId();
    };
    if (counts.dictionary != given.dictionary) {
      counts = {given.dictionary, {}, 0};
      for (const auto& entry : dictionary->hostAllEntries()) {
        ++counts.entries[entry.second];
        if (ownLayout(entry.second)) ++counts.ownLayouts;
      }
    }
    const RepeatedKey repeated = judgedEntries(given, dictionary->objectId());
    if (repeated.handles.size() < 2) continue;
    // The dictionary of layouts owns a layout among its entries.
    bool layoutsHere = counts.ownLayouts > 0;
    for (AcDbHandle handle : repeated.handles) layoutsHere = layoutsHere || ownLayout(idOf(handle, false));
    std::vector<int> ranks;
    std::vector<std::string> whats(repeated.handles.size());
    std::size_t winner = 0;
    for (std::size_t i = 0; i < repeated.handles.size(); ++i) {
      ranks.push_back(entryRank(*dictionary, repeated.key, repeated.handles[i], layoutsHere, counts, whats[i]));
      if (ranks[i] > ranks[winner]) winner = i;
    }
    WriteScope scope(dictionary);
    const char* key = repeated.key.c_str();
    const AcDbObjectId chosen = ranks[winner] > 0 ? idOf(repeated.handles[winner], false) : AcDbObjectId();
    AcDbObjectId current;
    dictionary->getAt(key, current);
    // Only these objects' entries and owners change: their share of the layouts is taken again after.
    std::vector<AcDbObjectId> touched{current};
    for (AcDbHandle handle : repeated.handles) touched.push_back(idOf(handle, false));
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    const auto countLayouts = [&](int sign) {
      for (AcDbObjectId id : touched)
        if (ownLayout(id)) counts.ownLayouts += sign * counts.naming(id);
    };
    const auto entered = [&](AcDbObjectId id) { return counts.naming(id) > 0 && isLive(id); };
    countLayouts(-1);
    if (!chosen.isNull() && current != chosen) {
      // Entries change; the objects keep the owners they were read with.
      AcDbObject* before = current.hostObject();
      const AcDbObjectId beforeOwner = before != nullptr ? before->ownerId() : AcDbObjectId();
      if (dictionary->remove(key) == Acad::eOk) --counts.entries[current];
      if (before != nullptr && (beforeOwner != dictionary->objectId() || entered(current)))
        before->setOwnerId(beforeOwner);
      AcDbObject* object = chosen.hostObject();
      const AcDbObjectId owner = object->ownerId();
      AcDbObjectId set;
      if (dictionary->setAt(repeated.keys[winner].c_str(), object, set) == Acad::eOk) {
        object->setOwnerId(owner);
        ++counts.entries[chosen];
      }
    }
    std::string message = "entry " + host::quotedText(repeated.key) + " is given " +
                          std::to_string(repeated.handles.size()) + " times";
    std::set<std::string> spellings = {repeated.key};
    for (const std::string& spelling : repeated.keys)
      if (spellings.insert(spelling).second)
        message += (spellings.size() == 2 ? ", also as " : ", ") + host::quotedText(spelling);
    message += "; ";
    message += chosen.isNull() ? std::string("none names an object the dictionary may hold")
                               : "kept: the one naming " + whats[winner];
    std::map<std::string, int, KeyOrder> tried;
    for (std::size_t i = 0; i < repeated.handles.size(); ++i) {
      const AcDbObjectId id = idOf(repeated.handles[i], false);
      if (i == winner && !chosen.isNull()) continue;
      if (!chosen.isNull() && id == chosen) {
        message += "; dropped: the one naming it again";
        continue;
      }
      AcDbObject* object = id.hostObject();
      if (ranks[i] >= 2 && object != nullptr && !entered(id)) {
        const std::string own = keyOfItsOwn(*dictionary, repeated.keys[i], *object, tried);
        AcDbObjectId set;
        if (dictionary->setAt(own.c_str(), object, set) == Acad::eOk) {
          ++counts.entries[id];
          if (auto* layout = AcDbLayout::cast(object); layout != nullptr && layoutName(*layout) != own) {
            WriteScope layoutScope(layout);
            layout->setLayoutName(own.c_str());
            m_repairedRecords.insert(id);
          }
          message += "; kept under the key " + host::quotedText(own) + ": the one naming " + whats[i];
          continue;
        }
      }
      message += "; dropped: the one naming " + whats[i];
    }
    countLayouts(+1);
    m_report.add("DICTIONARY", dxfHandleText(dictionary->objectId().handle()), repeated.line, message);
    m_repairedRecords.insert(dictionary->objectId());
  }
}

// A dictionary holds objects of its own: an entry that names a table, a table record, an
// entity or a record kept with one (a BLOCK, each owned elsewhere) is damaged. It is dropped,
// and its object stays where it belongs; finishDrawing may find the entry's own object again.
void DxfReader::dropMisplacedEntries(const Record& record, AcDbDictionary* dictionary) {
  std::vector<std::pair<std::string, std::string>> misplaced;
  for (const auto& [key, id] : dictionary->hostAllEntries()) {
    const AcDbObject* entry = id.hostObject();
    const std::string handle = dxfHandleText(id.handle());
    if (entry != nullptr && entry->isErased()) continue;
    if (AcDbEntity::cast(entry) != nullptr || dynamic_cast<const AcDbSymbolTable*>(entry) != nullptr ||
        dynamic_cast<const AcDbSymbolTableRecord*>(entry) != nullptr)
      misplaced.emplace_back(key, std::string(entry->isA()->name()) + " " + handle + ", which belongs elsewhere");
    else if (const auto kept = m_keptRecordTypes.find(id.handle()); entry == nullptr && kept != m_keptRecordTypes.end())
      misplaced.emplace_back(key, "the " + kept->second + " " + handle + ", which belongs elsewhere");
  }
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
bool DxfReader::holdsLayouts(const AcDbDictionary& dictionary) {
  bool others = false;
  std::unique_ptr<AcDbDictionaryIterator> it(dictionary.newIterator());
  for (; !it->done(); it->next()) {
    const AcDbObject* entry = it->objectId().hostObject();
    if (entry == nullptr || entry->isErased() || entry->isAProxy()) continue;
    if (AcDbLayout::cast(entry) != nullptr) return true;
    others = true;
  }
  return !others;
}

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
