#include "RepeatedKeys.h"

#include <algorithm>
#include <memory>
#include <set>

#include "AcDbDictionary.h"
#include "AcDbEntity.h"
#include "AcDbLayout.h"
#include "AcDbSymbolTable.h"
#include "AcRxClass.h"
#include "CString.h"
#include "HostText.h"

namespace host::files {

namespace {

// Keys as the dictionary compares them: ASCII letters without regard to case, by CString's fold.
// Repeated keys are found by the same comparison as the entry a key reaches.
int compareKeys(const std::string& a, const char* b) { return CString(a.c_str()).CompareNoCase(b); }

std::string handleText(AcDbHandle handle) {
  char text[24];
  handle.getIntoAsciiBuffer(text);
  return text;
}

bool isLiveObject(const AcDbObject* object) { return object != nullptr && !object->isErased(); }

}  // namespace

bool KeyOrder::operator()(const std::string& a, const std::string& b) const { return compareKeys(a, b.c_str()) < 0; }

bool sameKey(const std::string& a, const char* b) { return compareKeys(a, b) == 0; }

std::string layoutName(const AcDbLayout& layout) {
  const char* name = "";
  layout.getLayoutName(name);
  return name != nullptr ? name : "";
}

bool holdsLayouts(const AcDbDictionary& dictionary) {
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

std::string keyOfItsOwn(const AcDbDictionary& dictionary, const std::string& key, const AcDbObject& object,
                        std::map<std::string, int, KeyOrder>& tried) {
  AcDbObjectId taken;
  const auto* layout = AcDbLayout::cast(&object);
  const std::string base = layout != nullptr ? layoutName(*layout) : key;
  if (layout != nullptr && !base.empty() && dictionary.getAt(base.c_str(), taken) == Acad::eKeyNotFound) return base;
  for (int& n = tried.emplace(base, 2).first->second;; ++n) {
    const std::string candidate = base + "-" + std::to_string(n);
    if (dictionary.getAt(candidate.c_str(), taken) == Acad::eKeyNotFound) return candidate;
  }
}

int RepeatedKeys::naming(AcDbObjectId id) const {
  const auto found = m_entries.find(id);
  return found != m_entries.end() ? found->second : 0;
}

bool RepeatedKeys::ownLayout(AcDbObjectId id) const {
  const AcDbObject* object = id.hostObject();
  return isLiveObject(object) && AcDbLayout::cast(object) != nullptr && object->ownerId() == m_dictionary;
}

void RepeatedKeys::count(const AcDbDictionary& dictionary) {
  m_dictionary = dictionary.objectId();
  m_entries.clear();
  m_ownLayouts = 0;
  dictionary.hostVisitEntries([&](const std::string&, AcDbObjectId id) {
    ++m_entries[id];
    if (ownLayout(id)) ++m_ownLayouts;
  });
}

// How well an entry suits the dictionary by its rules, with what it names said in `what`: 0
// for one no writer files (null, naming no record, a record owned elsewhere by its kind, among
// layouts anything but a layout, under the root's ACAD_LAYOUT anything but a dictionary of
// layouts); more for an object the dictionary owns and names under this key alone, and more
// again for a layout under its own name or the dictionary of layouts under ACAD_LAYOUT.
int RepeatedKeys::rank(const AcDbDictionary& dictionary, const std::string& key, const GivenEntry& entry,
                       bool layoutsHere, std::string& what) const {
  const std::string handle = handleText(entry.handle);
  if (entry.handle.isNull()) {
    what = "null";
    return 0;
  }
  const AcDbObject* object = entry.id.hostObject();
  if (!isLiveObject(object)) {
    std::string keptType;
    if (m_keptRecordTypes != nullptr)
      if (const auto kept = m_keptRecordTypes->find(entry.handle); kept != m_keptRecordTypes->end())
        keptType = kept->second;
    what = !keptType.empty() ? "the " + keptType + " " + handle + ", which belongs elsewhere"
                             : handle + ", which no record has";
    return 0;
  }
  what = std::string(object->isA()->name()) + " " + handle;
  if (AcDbEntity::cast(object) != nullptr || dynamic_cast<const AcDbSymbolTable*>(object) != nullptr ||
      dynamic_cast<const AcDbSymbolTableRecord*>(object) != nullptr) {
    what += ", which belongs elsewhere";
    return 0;
  }
  // The dictionary names it under another key: by an entry besides the one the key reaches.
  AcDbObjectId reached;
  dictionary.getAt(key.c_str(), reached);
  const bool elsewhere = naming(object->objectId()) > (reached == object->objectId() ? 1 : 0);
  const int rank = object->ownerId() == dictionary.objectId() && !elsewhere ? 2 : 1;
  if (layoutsHere) {
    const auto* layout = AcDbLayout::cast(object);
    if (layout == nullptr) {
      if (object->isAProxy()) return rank;
      what += ", which is no layout";
      return 0;
    }
    what = "the layout " + host::quotedText(layoutName(*layout)) + " (" + handle + ")";
    return sameKey(layoutName(*layout), key.c_str()) ? rank + 2 : rank;
  }
  if (dictionary.objectId() == m_namedObjects && sameKey(key, "ACAD_LAYOUT")) {
    const auto* layouts = AcDbDictionary::cast(object);
    if (layouts == nullptr || !holdsLayouts(*layouts)) {
      what += layouts == nullptr ? ", which is no dictionary" : ", which holds no layout";
      return 0;
    }
    return rank + 2;
  }
  return rank;
}

// Layouts whose names differ in case alone may each stand under its own name where the format
// holds them: the host reaches the first by either name (the shell names the others). Of such
// entries of a key, each under a spelling given once, only the first is judged with the rest.
std::vector<GivenEntry> RepeatedKeys::judgedEntries(const std::vector<GivenEntry>& given,
                                                    AcDbObjectId dictionary) const {
  const std::string& key = given.front().key;
  if (!m_layoutsOfNamesApartInCase ||
      std::all_of(given.begin(), given.end(), [&](const GivenEntry& entry) { return entry.key == key; }))
    return given;
  std::map<std::string, int> spellings;
  for (const GivenEntry& entry : given) ++spellings[entry.key];
  std::vector<GivenEntry> judged;
  bool underItsName = false;  // an entry so judged already
  for (const GivenEntry& entry : given) {
    const AcDbObject* object = entry.id.hostObject();
    const auto* layout = isLiveObject(object) && object->ownerId() == dictionary ? AcDbLayout::cast(object) : nullptr;
    const bool itsName = layout != nullptr && spellings[entry.key] == 1 && layoutName(*layout) == entry.key;
    if (itsName && underItsName) continue;
    underItsName = underItsName || itsName;
    judged.push_back(entry);
  }
  return judged;
}

RepeatedKeys::Judged RepeatedKeys::resolve(AcDbDictionary& dictionary, const std::vector<GivenEntry>& given) {
  Judged judged;
  if (given.empty()) return judged;
  if (m_dictionary != dictionary.objectId()) count(dictionary);
  const std::vector<GivenEntry> entries = judgedEntries(given, dictionary.objectId());
  if (entries.size() < 2) return judged;
  const std::string& key = given.front().key;
  // The dictionary of layouts owns a layout among its entries.
  bool layoutsHere = m_ownLayouts > 0;
  for (const GivenEntry& entry : entries) layoutsHere = layoutsHere || ownLayout(entry.id);
  std::vector<int> ranks;
  std::vector<std::string> whats(entries.size());
  std::size_t winner = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ranks.push_back(rank(dictionary, key, entries[i], layoutsHere, whats[i]));
    if (ranks[i] > ranks[winner]) winner = i;
  }
  const AcDbObjectId chosen = ranks[winner] > 0 ? entries[winner].id : AcDbObjectId();
  AcDbObjectId current;
  dictionary.getAt(key.c_str(), current);
  // Only these objects' entries and owners change: their share of the layouts is taken again after.
  std::vector<AcDbObjectId> touched{current};
  for (const GivenEntry& entry : entries) touched.push_back(entry.id);
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  const auto countLayouts = [&](int sign) {
    for (AcDbObjectId id : touched)
      if (ownLayout(id)) m_ownLayouts += sign * naming(id);
  };
  const auto entered = [&](AcDbObjectId id) { return naming(id) > 0 && isLiveObject(id.hostObject()); };
  countLayouts(-1);
  if (!chosen.isNull() && current != chosen) {
    // Entries change; the objects keep the owners they were read with.
    AcDbObject* before = current.hostObject();
    const AcDbObjectId beforeOwner = before != nullptr ? before->ownerId() : AcDbObjectId();
    if (dictionary.remove(key.c_str()) == Acad::eOk) --m_entries[current];
    if (before != nullptr && (beforeOwner != dictionary.objectId() || entered(current))) before->setOwnerId(beforeOwner);
    AcDbObject* object = chosen.hostObject();
    const AcDbObjectId owner = object->ownerId();
    AcDbObjectId set;
    if (dictionary.setAt(entries[winner].key.c_str(), object, set) == Acad::eOk) {
      object->setOwnerId(owner);
      ++m_entries[chosen];
    }
  }
  std::string& message = judged.message;
  message = "entry " + host::quotedText(key) + " is given " + std::to_string(entries.size()) + " times";
  std::set<std::string> spellings = {key};
  for (const GivenEntry& entry : entries)
    if (spellings.insert(entry.key).second)
      message += (spellings.size() == 2 ? ", also as " : ", ") + host::quotedText(entry.key);
  message += "; ";
  message += chosen.isNull() ? std::string("none names an object the dictionary may hold")
                             : "kept: the one naming " + whats[winner];
  std::map<std::string, int, KeyOrder> tried;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const AcDbObjectId id = entries[i].id;
    if (i == winner && !chosen.isNull()) continue;
    if (!chosen.isNull() && id == chosen) {
      message += "; dropped: the one naming it again";
      continue;
    }
    AcDbObject* object = id.hostObject();
    if (ranks[i] >= 2 && object != nullptr && !entered(id)) {
      const std::string own = keyOfItsOwn(dictionary, entries[i].key, *object, tried);
      AcDbObjectId set;
      if (dictionary.setAt(own.c_str(), object, set) == Acad::eOk) {
        ++m_entries[id];
        if (auto* layout = AcDbLayout::cast(object); layout != nullptr && layoutName(*layout) != own)
          judged.renamed.emplace_back(id, own);
        message += "; kept under the key " + host::quotedText(own) + ": the one naming " + whats[i];
        continue;
      }
    }
    message += "; dropped: the one naming " + whats[i];
  }
  countLayouts(+1);
  return judged;
}

}  // namespace host::files
