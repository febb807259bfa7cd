#include "trv_elevationlinks.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>
#include <set>
#include <string>

#include "AcDbAuditInfo.h"
#include "AcRxClass.h"
#include "HostReadNotices.h"
#include "TRV_CDocData.h"
#include "TRV_CHoehenKote.h"
#include "TRV_CHoehenKotenKette.h"

namespace {

// Per drawing, the marks and chains its file brought, until the check once it is read.
TRV_CDocData<std::set<AcDbObjectId>>& linksRead() {
  static TRV_CDocData<std::set<AcDbObjectId>> ids;
  return ids;
}

// Per drawing, the chains whose file list held null entries: the list's length in the file and
// the places of the null ones.
using TRV_NullEntries = std::map<AcDbObjectId, std::pair<int, std::vector<int>>>;
TRV_CDocData<TRV_NullEntries>& nullEntriesRead() {
  static TRV_CDocData<TRV_NullEntries> chains;
  return chains;
}

CString handleText(const AcDbObjectId& id) {
  char text[20] = "";
  id.handle().getIntoAsciiBuffer(text);
  return text;
}

// "an elevation mark (handle 36)", or the DXF name of any other class.
CString described(const AcDbObject& object) {
  CString name;
  if (TRV_CHoehenKote::cast(&object) != nullptr) {
    name = "an elevation mark";
  } else if (TRV_CHoehenKotenKette::cast(&object) != nullptr) {
    name = "an elevation-mark chain";
  } else {
    const AcRxClass* cls = object.isA();
    name = CString("a ") + (cls != nullptr && cls->dxfName() != nullptr ? cls->dxfName() : "object");
  }
  return name + " (handle " + handleText(object.objectId()) + ")";
}

// A mark's chain link, dropped or taken over by the one chain that lists the mark.
int checkMark(TRV_CHoehenKote& mark, bool fix, const TRV_ElevationLinkReport& report,
              const TRV_ChainsListing* listing) {
  const CString damage = trvElevationLinkDamage(mark, mark.getKotenKettenId(), true);
  if (damage.IsEmpty()) return 0;
  CString done;
  if (fix) {
    AcDbObjectId chain;
    if (listing != nullptr)
      if (const auto found = listing->find(mark.objectId()); found != listing->end() && found->second.size() == 1)
        chain = found->second.front();
    mark.setKotenKette(chain);
    done = chain.isNull() ? CString("the reference is dropped")
                          : "the mark takes the chain that lists it (handle " + handleText(chain) + ")";
  }
  report("chain link", damage, done);
  return 1;
}

// A chain's list keeps no empty places (its records file only the ids there are): a dropped
// entry leaves it, the first one too, which no height could be computed from.
int checkChain(TRV_CHoehenKotenKette& chain, bool fix, const TRV_ElevationLinkReport& report) {
  const AcArray<AcDbSoftPointerId>& ids = chain.getMarkIds();
  std::vector<int> damaged;
  for (int i = 0; i < ids.length(); ++i) {
    const CString damage = trvElevationLinkDamage(chain, ids[i], false);
    if (damage.IsEmpty()) continue;
    CString link;
    link.Format("mark %d of %d", i + 1, ids.length());
    report(link, damage, fix ? "the reference is dropped" : "");
    damaged.push_back(i);
  }
  if (fix)
    for (auto i = damaged.rbegin(); i != damaged.rend(); ++i) chain.removeMarkAt(*i);
  return static_cast<int>(damaged.size());
}

// Checks one object: read first, and opened for write only to drop what is damaged.
void repair(const AcDbObjectId& id, const TRV_ChainsListing& listing) {
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return;
  const auto quiet = [](const CString&, const CString&, const CString&) {};
  const bool damaged = trvCheckElevationLinks(*object, false, quiet) > 0;
  object->close();
  if (!damaged || acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return;
  trvCheckElevationLinks(*object, true,
                         [object](const CString& link, const CString& damage, const CString& done) {
                           HostReadNotices::tellDamage(*object, std::string(link + " " + damage + "; " + done));
                         },
                         &listing);
  object->close();
}

// The chain's list as its file gave it: the entries read, with the null ones the reader left
// out back in their places.
std::vector<AcDbObjectId> fileListOf(const TRV_CHoehenKotenKette& chain, const TRV_NullEntries& nulls) {
  std::vector<AcDbObjectId> list;
  for (const AcDbSoftPointerId& id : chain.getMarkIds()) list.push_back(id);
  const auto found = nulls.find(chain.objectId());
  if (found != nulls.end())
    for (int place : found->second.second)
      if (place >= 0 && place <= static_cast<int>(list.size()))
        list.insert(list.begin() + place, AcDbObjectId::kNull);
  return list;
}

// A chain's list once its drawing is read: the entries that are null, name the chain itself or
// no mark, or name a mark listed again further on are damage. Each gives its place to a mark
// that names the chain and that the list no longer holds, if one is left (by handle), or
// leaves the list. `namers` are the marks that name the chain, sound links only.
void repairChain(const AcDbObjectId& id, const TRV_NullEntries& nulls, std::vector<AcDbObjectId> namers) {
  TRV_CHoehenKotenKette* chain = nullptr;
  if (acdbOpenObject(chain, id, AcDb::kForRead) != Acad::eOk) return;
  const std::vector<AcDbObjectId> list = fileListOf(*chain, nulls);
  struct Entry {
    int place;
    CString damage;
  };
  std::vector<Entry> damaged;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    CString damage;
    if (list[i].isNull()) {
      damage = "is null";
    } else if (damage = trvElevationLinkDamage(*chain, list[i], false); damage.IsEmpty()) {
      const auto later = std::find(list.begin() + i + 1, list.end(), list[i]);
      if (later != list.end())
        damage.Format("names handle %s again as mark %d: it keeps its last place",
                      static_cast<const char*>(handleText(list[i])), static_cast<int>(later - list.begin()) + 1);
    }
    if (!damage.IsEmpty()) damaged.push_back({i, damage});
  }
  chain->close();
  if (damaged.empty()) return;
  // The marks that name the chain and that none of its sound entries lists, in handle order.
  std::set<AcDbObjectId> listed;
  for (int i = 0; i < static_cast<int>(list.size()); ++i)
    if (std::none_of(damaged.begin(), damaged.end(), [i](const Entry& e) { return e.place == i; }))
      listed.insert(list[i]);
  namers.erase(std::remove_if(namers.begin(), namers.end(),
                              [&](const AcDbObjectId& mark) { return listed.count(mark) != 0; }),
               namers.end());
  std::sort(namers.begin(), namers.end(),
            [](const AcDbObjectId& a, const AcDbObjectId& b) { return a.handle() < b.handle(); });
  if (acdbOpenObject(chain, id, AcDb::kForWrite) != Acad::eOk) return;
  std::vector<AcDbObjectId> repaired = list;
  std::vector<bool> dropped(list.size(), false);
  std::size_t next = 0;
  for (const Entry& entry : damaged) {
    CString link, done;
    link.Format("mark %d of %d", entry.place + 1, static_cast<int>(list.size()));
    if (next < namers.size()) {
      repaired[entry.place] = namers[next++];
      done = "the mark that names the chain there (handle " + handleText(repaired[entry.place]) +
             ") is put back in its place";
    } else {
      dropped[entry.place] = true;
      done = "the reference is dropped";
    }
    HostReadNotices::tellDamage(*chain, std::string(link + " " + entry.damage + "; " + done));
  }
  // The list as repaired: the entries the reader kept are set again, the dropped ones leave it.
  AcArray<AcDbSoftPointerId> ids;
  for (std::size_t i = 0; i < repaired.size(); ++i)
    if (!dropped[i]) ids.append(AcDbSoftPointerId(repaired[i]));
  chain->setMarkIds(ids);
  chain->close();
}

// A mark whose chain link is null while one chain of the drawing lists it takes that chain.
void repairNullChainLink(const AcDbObjectId& id, const TRV_ChainsListing& listing) {
  const auto found = listing.find(id);
  if (found == listing.end() || found->second.size() != 1) return;
  TRV_CHoehenKote* mark = nullptr;
  if (acdbOpenObject(mark, id, AcDb::kForRead) != Acad::eOk) return;
  const bool null = mark->getKotenKettenId().isNull();
  mark->close();
  if (!null || acdbOpenObject(mark, id, AcDb::kForWrite) != Acad::eOk) return;
  mark->setKotenKette(found->second.front());
  HostReadNotices::tellDamage(*mark, std::string("chain link is null; the mark takes the chain that lists it (handle " +
                                                 handleText(found->second.front()) + ")"));
  mark->close();
}

}  // namespace

CString trvElevationLinkDamage(const AcDbObject& owner, const AcDbObjectId& id, bool toChain) {
  if (id.isNull() || id.database() != owner.database()) return CString();
  if (id == owner.objectId())
    return toChain ? "names the elevation mark itself" : "names the chain itself";
  AcDbObject* target = nullptr;
  if (acdbOpenObject(target, id, AcDb::kForRead, true) != Acad::eOk) return CString();
  CString damage;
  if (!target->isAProxy()) {
    if (toChain && TRV_CHoehenKotenKette::cast(target) == nullptr)
      damage = "names " + described(*target) + ", not an elevation-mark chain";
    else if (!toChain && TRV_CHoehenKote::cast(target) == nullptr)
      damage = "names " + described(*target) + ", not an elevation mark";
  }
  target->close();
  return damage;
}

int trvCheckElevationLinks(AcDbObject& object, bool fix, const TRV_ElevationLinkReport& report,
                           const TRV_ChainsListing* listing) {
  if (fix) object.assertWriteEnabled();
  if (auto* mark = TRV_CHoehenKote::cast(&object)) return checkMark(*mark, fix, report, listing);
  if (auto* chain = TRV_CHoehenKotenKette::cast(&object)) return checkChain(*chain, fix, report);
  return 0;
}

int trvAuditElevationLinks(AcDbObject& object, AcDbAuditInfo* info) {
  if (info == nullptr) return 0;
  const bool fix = info->fixErrors() != Adesk::kFalse;
  const int found = trvCheckElevationLinks(object, fix, [&](const CString& link, const CString& damage,
                                                             const CString& done) {
    info->printError(&object, link, damage, fix ? done : CString("left"));
  });
  info->errorsFound(found);
  if (fix) info->errorsFixed(found);
  return found;
}

void trvNoteElevationLinksRead(const AcDbObject& object, AcDb::FilerType filerType) {
  if (filerType == AcDb::kFileFiler && object.database() != nullptr && !object.objectId().isNull())
    linksRead().get(object.database()).insert(object.objectId());
}

void trvNoteNullChainEntries(const AcDbObject& chain, AcDb::FilerType filerType, int count,
                             const std::vector<int>& places) {
  if (filerType != AcDb::kFileFiler || chain.database() == nullptr || chain.objectId().isNull()) return;
  TRV_NullEntries& chains = nullEntriesRead().get(chain.database());
  if (places.empty())
    chains.erase(chain.objectId());
  else
    chains[chain.objectId()] = {count, places};
}

void trvRepairElevationLinks(AcDbDatabase* db) {
  if (db == nullptr) return;
  std::set<AcDbObjectId> ids;
  ids.swap(linksRead().get(db));
  TRV_NullEntries nulls;
  nulls.swap(nullEntriesRead().get(db));
  // The chains that list each mark, as the file gave them, and the marks that name each chain
  // by a sound link.
  TRV_ChainsListing listing;
  std::map<AcDbObjectId, std::vector<AcDbObjectId>> namers;
  std::vector<AcDbObjectId> chains;
  for (const AcDbObjectId& id : ids) {
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) continue;
    if (const auto* chain = TRV_CHoehenKotenKette::cast(object)) {
      chains.push_back(id);
      for (const AcDbSoftPointerId& mark : chain->getMarkIds()) {
        std::vector<AcDbObjectId>& listers = listing[mark];
        if (std::find(listers.begin(), listers.end(), id) == listers.end()) listers.push_back(id);
      }
    } else if (const auto* mark = TRV_CHoehenKote::cast(object)) {
      const AcDbObjectId named = mark->getKotenKettenId();
      if (!named.isNull() && trvElevationLinkDamage(*mark, named, true).IsEmpty()) namers[named].push_back(id);
    }
    object->close();
  }
  // The chains first: a mark put back in its chain's list is no longer one that lacks its chain.
  for (const AcDbObjectId& id : chains) repairChain(id, nulls, namers[id]);
  for (const AcDbObjectId& id : ids) {
    repair(id, listing);
    repairNullChainLink(id, listing);
  }
}
