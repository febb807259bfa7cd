#include "trv_elevationlinks.h"

#include <algorithm>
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

void trvRepairElevationLinks(AcDbDatabase* db) {
  if (db == nullptr) return;
  std::set<AcDbObjectId> ids;
  ids.swap(linksRead().get(db));
  // The chains that list each mark, as the file gave them.
  TRV_ChainsListing listing;
  for (const AcDbObjectId& id : ids) {
    TRV_CHoehenKotenKette* chain = nullptr;
    if (acdbOpenObject(chain, id, AcDb::kForRead) != Acad::eOk) continue;
    for (const AcDbSoftPointerId& mark : chain->getMarkIds()) {
      std::vector<AcDbObjectId>& chains = listing[mark];
      if (std::find(chains.begin(), chains.end(), id) == chains.end()) chains.push_back(id);
    }
    chain->close();
  }
  for (const AcDbObjectId& id : ids) repair(id, listing);
}
