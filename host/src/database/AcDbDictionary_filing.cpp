// The dictionary's records.
//   DWG  Bool treat-as-hard, Int32 count, per entry String key and HardOwnershipId
//   DXF  100 AcDbDictionary, 280 treat-as-hard, 281 duplicate-record cloning (1: keep the
//        existing), per entry 3 key and 350 id (360 when the entries are hard-owned)
// Records that leave the drawing (file, deep clone, wblock clone) carry the live entries
// only; undo and copies keep the hidden entries of erased objects too, since an unerase
// brings them back.
#include "AcDbDictionary.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcUt.h"
#include "HostDxfCommon.h"

namespace {

using namespace host::filing;

// An id with no object behind it counts as not live, just like the id of an erased object.
bool isLiveEntry(AcDbObjectId id) {
  const AcDbObject* object = id.hostObject();
  return object != nullptr && !object->isErased();
}

// The three filer types named here write records that leave the drawing; every other type, undo
// among them, gets the hidden entries as well.
bool liveEntriesOnly(AcDb::FilerType type) {
  return type == AcDb::kFileFiler || type == AcDb::kDeepCloneFiler || type == AcDb::kWblockCloneFiler;
}

}  // namespace

Acad::ErrorStatus AcDbDictionary::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer); es != Acad::eOk) return es;
  const bool liveOnly = liveEntriesOnly(filer->filerType());
  // The entries are chosen before anything is written because the count goes out ahead of them.
  // With five entries, two of them erased, a file filer gets count 3 and three entries, while an
  // undo filer gets 5.
  std::vector<const Entries::value_type*> entries;
  for (const auto& entry : m_entries)
    if (!liveOnly || isLiveEntry(entry.second)) entries.push_back(&entry);
  filer->writeBool(m_treatElementsAsHard);
  filer->writeInt32(static_cast<Adesk::Int32>(entries.size()));
  for (const auto* entry : entries) {
    filer->writeString(entry->first.c_str());
    filer->writeHardOwnershipId(entry->second);
  }
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbDictionary::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk) return es;
  bool hard = false;
  filer->readBool(&hard);
  Adesk::Int32 count = 0;
  // A refused count ends the read here with the filer's status, before any member of this class
  // has changed.
  if (!readDwgCount(filer, count, 2)) return filer->filerStatus();
  // Everything is gathered in locals and moved into the members only once the filer has ended
  // well, so a read that breaks off halfway leaves the dictionary's own entries as they were.
  Entries entries;
  std::set<std::string, KeyLess> withoutObject;
  // No writer gives a key twice: each repeated key with its entries, for the reader to name.
  std::vector<HostRepeatedKey> repeated;
  std::map<std::string, std::size_t, KeyLess> repeatedAt;
  for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
    char* key = nullptr;
    AcDbHardOwnershipId id;
    filer->readString(&key);
    filer->readHardOwnershipId(&id);
    // An entry whose object did not come along (a handle the file lacks) is dropped.
    if (filer->filerStatus() == Acad::eOk && key != nullptr && *key != '\0') {
      const auto stored = entries.find(key);
      const auto storedNull = withoutObject.find(key);
      // A key counts as repeated whether its earlier entry had an object or not. The first repeat
      // opens a group that starts with what was stored before. Reading A with a null id, then A
      // with id 5, then A with id 7 gives one group holding null, 5 and 7.
      if (stored != entries.end() || storedNull != withoutObject.end()) {
        // The value offered is the index the new group will get; for a key that already has a
        // group, emplace changes nothing and yields the index stored earlier.
        const auto [at, first] = repeatedAt.emplace(key, repeated.size());
        if (first) {
          repeated.emplace_back();
          if (storedNull != withoutObject.end()) repeated.back().emplace_back(*storedNull, AcDbObjectId());
          if (stored != entries.end()) repeated.back().emplace_back(stored->first, stored->second);
        }
        repeated[at->second].emplace_back(key, id);
      }
      // emplace does not overwrite, so the first entry that has an object wins: in the example
      // above A stays with id 5.
      if (!id.isNull()) entries.emplace(key, id);
      else withoutObject.insert(key);
    }
    // The key is freed on each pass, also when the entry was skipped for an empty key or a failed
    // read.
    acad_free(key);
  }
  // The loop also ends when the filer fails, so the status has to be looked at again before the
  // members are replaced.
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  m_treatElementsAsHard = hard;
  m_entries = std::move(entries);
  m_keysWithoutObject = std::move(withoutObject);
  m_repeatedKeys = std::move(repeated);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(AcDb::kDxfSubclass, "AcDbDictionary");
  filer->writeInt16(static_cast<AcDb::DxfCode>(280), m_treatElementsAsHard ? 1 : 0);
  filer->writeInt16(static_cast<AcDb::DxfCode>(281), 1);
  // The group code repeats what 280 says about ownership. The reader takes 350 and 360 alike and
  // sets the flag from 280 alone.
  const auto idCode = static_cast<AcDb::DxfCode>(m_treatElementsAsHard ? 360 : 350);
  for (const auto& entry : m_entries) {
    // Erased entries are left out here whatever the filer's type, unlike in the DWG form.
    if (!isLiveEntry(entry.second)) continue;
    filer->writeString(static_cast<AcDb::DxfCode>(3), entry.first.c_str());
    filer->writeObjectId(idCode, entry.second);
  }
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbDictionary::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbObject::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbDictionary"); es != Acad::eOk) return es;
  Adesk::Int32 hard = 0, cloning = 0;
  std::string key;
  // Pairs each id with the key before it. An id that comes with no key waiting is refused, and the
  // flag drops after each id so that one key cannot serve two.
  bool haveKey = false;
  Entries entries;
  std::set<std::string, KeyLess> withoutObject;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 280: ok = takeInt(item, hard); break;
      case 281: ok = takeInt(item, cloning); break;
      case 3:
        // An empty key fails the whole record here, where the DWG reader passes over the entry.
        ok = takeText(item, key) && !key.empty();
        haveKey = true;
        break;
      case 350:
      case 360: {
        AcDbObjectId id;
        ok = haveKey && takeId(item, id);
        if (ok && !id.isNull()) entries.emplace(key, id);
        else if (ok) withoutObject.insert(key);
        haveKey = false;
        break;
      }
      default: break;
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  m_treatElementsAsHard = hard != 0;
  m_entries = std::move(entries);
  m_keysWithoutObject = std::move(withoutObject);
  // Repeated keys are gathered by the DWG reader only; clearing them drops what an earlier read
  // may have left.
  m_repeatedKeys.clear();
  return Acad::eOk;
}
