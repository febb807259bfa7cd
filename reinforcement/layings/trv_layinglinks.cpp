#include "trv_layinglinks.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "AcDbAuditInfo.h"
#include "AcRxClass.h"
#include "HostReadNotices.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CSetList.h"
#include "TRV_CSetOfBars.h"
#include "TRV_CSingleBar.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_linksread.h"
#include "trv_linkwalk.h"

namespace {

// What stands at either end of a link, as far as the tree cares.
enum class Kind { kOther, kBarMark, kLegacyBar, kLayingLine, kSetOfBars, kSingleBar, kBarMarkView, kTable };

// Tells the kinds by the class tree, one class after another up from the object's own, compared
// with the classes of the tree's kinds (a dynamic_cast compares type names across modules).
// The classes are looked up once for a check.
class KindTable {
 public:
  Kind of(const AcDbObject* object) const {
    const AcRxClass* cls = object != nullptr ? object->isA() : nullptr;
    // An object without a class is taken for none (the host takes it for a kind of every class).
    for (; cls != nullptr; cls = cls->myParent())
      for (const auto& [known, kind] : m_Kinds)
        if (cls == known) return kind;
    return Kind::kOther;
  }

 private:
  // The older forms have a class each; their common base has none.
  const std::pair<const AcRxClass*, Kind> m_Kinds[9] = {
      {TRV_CRcSLView::desc(), Kind::kLayingLine}, {TRV_CRcSoBView::desc(), Kind::kSetOfBars},
      {TRV_CRcSBView::desc(), Kind::kSingleBar},  {TRV_CRcBMView::desc(), Kind::kBarMarkView},
      {TRV_CBarMark::desc(), Kind::kBarMark},     {TRV_CSetList::desc(), Kind::kLegacyBar},
      {TRV_CSetOfBars::desc(), Kind::kLegacyBar}, {TRV_CSingleBar::desc(), Kind::kLegacyBar},
      {TRV_CRcBMStVar::desc(), Kind::kTable},
  };
};

const char* nameOf(Kind kind) {
  switch (kind) {
    case Kind::kBarMark: return "bar mark";
    case Kind::kLegacyBar: return "set list of the older form";
    case Kind::kLayingLine: return "set-list view";
    case Kind::kSetOfBars: return "set-of-bars view";
    case Kind::kSingleBar: return "single-bar view";
    case Kind::kBarMarkView: return "bar-mark view";
    case Kind::kTable: return "variable-length table";
    case Kind::kOther: break;
  }
  return "object";
}

CString handleOf(const AcDbObjectId& id) {
  char text[20] = "";
  id.handle().getIntoAsciiBuffer(text);
  return text;
}

// What a link names, as far as the tree cares: read once and let go.
struct Named {
  AcDbObjectId id;
  Kind kind = Kind::kOther;
  const char* dxfName = nullptr;  // of its class
  AcDbObjectId parent;            // a laying view's
};

// "a set-list view (handle 4F)", or the class's DXF name for any other object.
CString described(const Named& object) {
  CString name = object.kind != Kind::kOther ? nameOf(object.kind)
                 : object.dxfName != nullptr ? object.dxfName
                                             : "object";
  return "a " + name + " (handle " + handleOf(object.id) + ")";
}

bool isLaying(Kind kind) { return kind == Kind::kLayingLine || kind == Kind::kSetOfBars || kind == Kind::kSingleBar; }

// The kinds a list or parent of an owner may name. A laying view's list may hold any laying view
// or bar-mark view (the laying base's own check asks no more, and its bar count knows laying lines
// below a laying), but for a set-list view's: it holds its sets of bars, whose first one every
// laying below it asks for (a bar-mark view there fails that), never a bar-mark view. Any laying
// view may be the parent of a set or a bar.
bool childFits(Kind owner, Kind child) {
  switch (owner) {
    case Kind::kBarMark: return child == Kind::kLayingLine || child == Kind::kLegacyBar;
    case Kind::kLayingLine: return isLaying(child);
    case Kind::kSetOfBars:
    case Kind::kSingleBar: return isLaying(child) || child == Kind::kBarMarkView;
    default: return true;
  }
}

bool parentFits(Kind owner, Kind parent) {
  switch (owner) {
    case Kind::kLayingLine:
      return parent == Kind::kBarMark || parent == Kind::kLegacyBar || parent == Kind::kBarMarkView || isLaying(parent);
    case Kind::kSetOfBars:
    case Kind::kSingleBar: return isLaying(parent);
    default: return true;
  }
}

class LinkCheck {
 public:
  LinkCheck(AcDbObject& owner, const KindTable& kinds, Kind kind, bool fix, const TRV_LinkReport& report)
      : m_Owner(owner), m_Kinds(kinds), m_Kind(kind), m_Fix(fix), m_Report(report) {}

  int run() {
    if (isLaying(m_Kind)) {
      auto& laying = static_cast<TRV_CLayingBase&>(m_Owner);
      collectAncestors(laying);
      collectRing(laying);
      checkParent(laying);
      checkList(laying.getChildIdsNc(), "child", &childFits);
    } else if (m_Kind == Kind::kBarMark) {
      auto* mark = static_cast<TRV_CBarMark*>(&m_Owner);
      checkList(mark->getChildIdsNc(), "child", &childFits);
      checkList(mark->getViewIdsNc(), "view", [](Kind, Kind view) { return view == Kind::kBarMarkView; });
    } else if (m_Kind == Kind::kTable) {
      checkBarMark(static_cast<const TRV_CRcBMStVar&>(m_Owner).getBarMarkId());
    }
    return m_Found;
  }

 private:
  // The object a link names, read (erased ones too); nothing when there is nothing to judge:
  // no object, another drawing, a proxy, or one that does not open.
  std::optional<Named> target(const AcDbObjectId& id) {
    std::optional<Named> named;
    read(id, [&](const AcDbObject& object, Kind kind) {
      const AcRxClass* cls = object.isA();
      named = Named{id, kind, cls != nullptr ? cls->dxfName() : nullptr, AcDbObjectId()};
      if (isLaying(kind)) named->parent = static_cast<const TRV_CLayingBase&>(object).getParentId();
    });
    return named;
  }

  // Hands the object a link names to `use` with its kind, if there is one to judge. It is opened
  // and closed at once; one held open for write elsewhere is read through a transaction.
  template <class Use>
  void read(const AcDbObjectId& id, Use&& use) {
    if (id.isNull() || id.database() != m_Owner.database()) return;
    AcDbObject* object = nullptr;
    const bool opened = acdbOpenObject(object, id, AcDb::kForRead, true) == Acad::eOk;
    if (!opened) {
      if (!m_Scope) m_Scope.emplace(m_Owner.database());
      if (m_Scope->getObject(object, id, AcDb::kForRead, true, 1) != Acad::eOk) object = nullptr;
    }
    if (object != nullptr && !object->isAProxy()) use(*object, m_Kinds.of(object));
    if (opened) object->close();
  }

  // The ids above the laying, parent by parent, as far as sound parents reach (a parent of the
  // wrong kind is damage of its own, not the laying's tree).
  void collectAncestors(const TRV_CLayingBase& laying) {
    m_ParentsLeadBack = ancestorsOf(m_Owner.objectId(), m_Kind, laying.getParentId(), m_Ancestors);
  }

  // The ids above the laying view `self` of the kind and parent given. When the parents lead
  // back to it, the damage is its own parent, and what the ring passed through is no ancestor of
  // it (its own children among them): none, and the answer is true unless it is its own parent.
  bool ancestorsOf(const AcDbObjectId& self, Kind kind, AcDbObjectId id, std::vector<AcDbObjectId>& ancestors) {
    for (int depth = 0; depth < TRV_CLinkStep::kMaxDepth && !id.isNull(); ++depth) {
      if (id == self) {
        ancestors.clear();
        return depth > 0;
      }
      const std::optional<Named> parent = target(id);
      if (!parent || !parentFits(kind, parent->kind) ||
          std::find(ancestors.begin(), ancestors.end(), id) != ancestors.end())
        return false;
      ancestors.push_back(id);
      if (!isLaying(parent->kind)) return false;
      kind = parent->kind;
      id = parent->parent;
    }
    return false;
  }

  // Whether the lists below the laying lead back to it, as deep as the bound; with the maps, each
  // object's holders, and the kind and parent of each laying whose list was read.
  bool walkDown(const TRV_CLayingBase& laying, std::unordered_map<AcDbObjectId, std::vector<AcDbObjectId>>* listedBy,
                std::unordered_map<AcDbObjectId, std::pair<Kind, AcDbObjectId>>* layings) {
    const AcDbObjectId owner = m_Owner.objectId();
    std::unordered_set<AcDbObjectId> seen;
    std::vector<AcDbObjectId> level;
    bool closes = false;
    const auto list = [&](const AcDbObjectId& holder, const TRV_CLayingBase& of, std::vector<AcDbObjectId>& next) {
      for (const AcDbObjectId& id : of.getChildIds()) {
        if (id.isNull()) continue;
        if (listedBy != nullptr) (*listedBy)[id].push_back(holder);
        if (id == owner)
          closes = closes || holder != owner;  // the owner's own name in its list is damage of its own
        else if (seen.insert(id).second)
          next.push_back(id);
      }
    };
    list(owner, laying, level);
    for (int depth = 1; depth < TRV_CLinkStep::kMaxDepth && !level.empty(); ++depth) {
      std::vector<AcDbObjectId> next;
      for (const AcDbObjectId& id : level)
        read(id, [&](const AcDbObject& object, Kind kind) {
          if (!isLaying(kind)) return;
          const auto& below = static_cast<const TRV_CLayingBase&>(object);
          if (layings != nullptr) layings->emplace(id, std::make_pair(kind, below.getParentId()));
          list(id, below, next);
        });
      level = std::move(next);
    }
    return closes;
  }

  // The laying views below the laying whose lists lead back to it, through lists alone: a list
  // that names an object above its own owner in the tree is that owner's damage, and leads
  // nowhere here. A walk stands on at most the bound's number of objects, so only a ring as short
  // as that turns a walk back on itself: the search goes no deeper, reading each list once.
  void collectRing(const TRV_CLayingBase& laying) {
    std::unordered_map<AcDbObjectId, std::vector<AcDbObjectId>> listedBy;
    std::unordered_map<AcDbObjectId, std::pair<Kind, AcDbObjectId>> layings;  // kind and parent
    // Most trees lead nowhere back: only then are the lists kept that the way back takes.
    if (!walkDown(laying, nullptr, nullptr) || !walkDown(laying, &listedBy, &layings)) return;
    // Back from the owner along the lists that name it, and those that name them.
    const AcDbObjectId owner = m_Owner.objectId();
    std::unordered_map<AcDbObjectId, std::vector<AcDbObjectId>> above;
    const auto listsAbove = [&](const AcDbObjectId& holder, const AcDbObjectId& id) {
      auto [ancestors, first] = above.try_emplace(holder);
      if (first) ancestorsOf(holder, layings[holder].first, layings[holder].second, ancestors->second);
      return std::find(ancestors->second.begin(), ancestors->second.end(), id) != ancestors->second.end();
    };
    std::vector<AcDbObjectId> back = {owner};
    while (!back.empty()) {
      const AcDbObjectId id = back.back();
      back.pop_back();
      for (const AcDbObjectId& holder : listedBy[id])
        if (holder != owner && m_LeadBack.count(holder) == 0 && !listsAbove(holder, id)) {
          m_LeadBack.insert(holder);
          back.push_back(holder);
        }
    }
  }

  bool isAncestor(const AcDbObjectId& id) const {
    return std::find(m_Ancestors.begin(), m_Ancestors.end(), id) != m_Ancestors.end();
  }

  void damaged(const CString& link, const CString& damage) {
    ++m_Found;
    m_Report(link, damage);
  }

  void checkParent(TRV_CLayingBase& laying) {
    const AcDbObjectId id = laying.getParentId();
    if (id.isNull()) return;
    CString damage;
    if (id == m_Owner.objectId()) {
      damage = CString("names the ") + nameOf(m_Kind) + " itself";
    } else if (const std::optional<Named> parent = target(id); parent && !parentFits(m_Kind, parent->kind)) {
      damage = "names " + described(*parent) + ", which cannot be the parent of a " + nameOf(m_Kind);
    } else if (parent && m_ParentsLeadBack) {
      damage = "names " + described(*parent) + ", whose parents lead back to the " + nameOf(m_Kind);
    }
    if (damage.IsEmpty()) return;
    damaged("parent", damage);
    if (m_Fix) {
      m_Owner.assertWriteEnabled();
      laying.setParentIdDBX(AcDbObjectId::kNull);
    }
  }

  // A table's link to its bar mark. It is kept as read, whatever the fix: the table draws
  // nothing without its bar mark and keeps the graphics it was read with, and a null link
  // would erase it when read again.
  void checkBarMark(const AcDbObjectId& id) {
    if (id.isNull()) return;
    if (id == m_Owner.objectId()) {
      damaged("bar-mark link", CString("names the ") + nameOf(m_Kind) + " itself");
    } else if (const std::optional<Named> mark = target(id); mark && mark->kind != Kind::kBarMark) {
      damaged("bar-mark link", "names " + described(*mark) + ", not a bar mark");
    }
  }

  template <class Fits>
  void checkList(AcDbObjectIdArray& ids, const char* what, Fits&& fits) {
    for (int i = 0; i < ids.length(); ++i) {
      const AcDbObjectId id = ids[i];
      if (id.isNull()) continue;
      CString damage;
      if (id == m_Owner.objectId()) {
        damage = CString("names the ") + nameOf(m_Kind) + " itself: the list leads back to its owner";
      } else if (const std::optional<Named> child = target(id)) {
        if (isAncestor(id))
          damage = "names " + described(*child) + " above the " + nameOf(m_Kind) +
                   " in its tree: the list leads back to its owner";
        else if (!fits(m_Kind, child->kind))
          damage = "names " + described(*child) + ", which cannot stand in the list of a " + nameOf(m_Kind);
        else if (m_LeadBack.count(id) != 0)
          damage = "names " + described(*child) + ", whose lists lead back to the " + nameOf(m_Kind);
      }
      if (damage.IsEmpty()) continue;
      CString link;
      link.Format("%s %d of %d", what, i + 1, ids.length());
      damaged(link, damage);
      if (m_Fix) {
        m_Owner.assertWriteEnabled();
        ids[i] = AcDbObjectId::kNull;
      }
    }
  }

  AcDbObject& m_Owner;
  const KindTable& m_Kinds;
  Kind m_Kind;
  bool m_Fix;
  const TRV_LinkReport& m_Report;
  std::optional<TRV_DAVTransactionManager> m_Scope;
  std::vector<AcDbObjectId> m_Ancestors;  // as deep as the bound at most
  std::unordered_set<AcDbObjectId> m_LeadBack;  // below the laying, listing their way back to it
  bool m_ParentsLeadBack = false;
  int m_Found = 0;
};

// The laying views read, by the parent each names: a list that loses its entry for one of them
// takes it back in that place.
using ParentsNamed = std::unordered_map<AcDbObjectId, std::vector<AcDbObjectId>>;

// The child list of a bar mark or laying view, or null.
AcDbObjectIdArray* childListOf(AcDbObject& object, Kind kind) {
  if (isLaying(kind)) return &static_cast<TRV_CLayingBase&>(object).getChildIdsNc();
  if (kind == Kind::kBarMark) return &static_cast<TRV_CBarMark&>(object).getChildIdsNc();
  return nullptr;
}

// Whether `id` stands above the owner, parent by parent (it would lead the list back).
bool isAbove(const AcDbObjectId& id, const AcDbObject& owner, const KindTable& kinds) {
  AcDbObjectId parent = isLaying(kinds.of(&owner)) ? static_cast<const TRV_CLayingBase&>(owner).getParentId()
                                                    : AcDbObjectId();
  for (int depth = 0; depth < TRV_CLinkStep::kMaxDepth && !parent.isNull(); ++depth) {
    if (parent == id || parent == owner.objectId()) return true;
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, parent, AcDb::kForRead) != Acad::eOk) return false;
    const bool laying = isLaying(kinds.of(object));
    parent = laying ? static_cast<const TRV_CLayingBase*>(object)->getParentId() : AcDbObjectId();
    object->close();
  }
  return false;
}

// The places of the owner's list that the fix emptied get the views that name the owner as their
// parent and that the list no longer holds, in the order of their handles, where their kind fits.
void putBack(AcDbObject& owner, Kind kind, const AcDbObjectIdArray& before, const ParentsNamed& named) {
  AcDbObjectIdArray* list = childListOf(owner, kind);
  const auto found = named.find(owner.objectId());
  if (list == nullptr || found == named.end()) return;
  std::vector<AcDbObjectId> orphans;
  for (const AcDbObjectId& id : found->second)
    if (!list->contains(id)) orphans.push_back(id);
  std::sort(orphans.begin(), orphans.end(),
            [](const AcDbObjectId& a, const AcDbObjectId& b) { return a.handle() < b.handle(); });
  const KindTable kinds;
  std::size_t next = 0;
  for (int i = 0; i < list->length() && i < before.length() && next < orphans.size(); ++i) {
    if (!(*list)[i].isNull() || before[i].isNull()) continue;
    AcDbObject* orphan = nullptr;
    Kind orphanKind = Kind::kOther;
    if (acdbOpenObject(orphan, orphans[next], AcDb::kForRead) == Acad::eOk) {
      orphanKind = kinds.of(orphan);
      orphan->close();
    }
    if (!childFits(kind, orphanKind) || !parentFits(orphanKind, kind) || isAbove(orphans[next], owner, kinds)) {
      ++next;
      --i;
      continue;
    }
    (*list)[i] = orphans[next++];
    CString said;
    said.Format("child %d of %d: the %s that names the %s as its parent (handle %s) is put back in its place", i + 1,
                list->length(), nameOf(orphanKind), nameOf(kind), static_cast<const char*>(handleOf((*list)[i])));
    HostReadNotices::tellDamage(owner, std::string(said));
  }
}

// A table that names no bar mark erases itself on reading; the bar mark that names it loses
// it, and says so.
void tellTableErased(const TRV_CBarMark& mark) {
  const AcDbObjectId id = mark.getStVarId();
  AcDbObject* table = nullptr;
  if (id.isNull() || acdbOpenObject(table, id, AcDb::kForRead, true) != Acad::eOk) return;
  if (table->isErased() && KindTable().of(table) == Kind::kTable)
    HostReadNotices::tell(mark, std::string("its variable-length table (handle " + handleOf(id) +
                                            ") names no bar mark and was erased on reading; the link goes with it"));
  table->close();
}

// Checks one object: read first, and opened for write only to drop what is damaged.
void repairEntity(const AcDbObjectId& id, const ParentsNamed& named) {
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return;
  const Kind kind = KindTable().of(object);
  if (kind == Kind::kTable) {
    trvCheckLinks(*object, false, [object](const CString& link, const CString& damage) {
      HostReadNotices::tellDamage(*object, std::string(link + " " + damage + "; the table keeps it as read"));
    });
    object->close();
    return;
  }
  if (kind == Kind::kBarMark) tellTableErased(static_cast<const TRV_CBarMark&>(*object));
  const bool damaged = trvCheckLinks(*object, false, [](const CString&, const CString&) {}) > 0;
  object->close();
  if (!damaged || acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return;
  const AcDbObjectIdArray* list = childListOf(*object, kind);
  const AcDbObjectIdArray before = list != nullptr ? *list : AcDbObjectIdArray();
  trvCheckLinks(*object, true, [object](const CString& link, const CString& damage) {
    HostReadNotices::tellDamage(*object, std::string(link + " " + damage + "; the reference is dropped"));
  });
  putBack(*object, kind, before, named);
  object->close();
}

}  // namespace

int trvCheckLinks(AcDbObject& object, bool fix, const TRV_LinkReport& report) {
  const KindTable kinds;
  const Kind kind = kinds.of(&object);
  if (!isLaying(kind) && kind != Kind::kBarMark && kind != Kind::kTable) return 0;
  return LinkCheck(object, kinds, kind, fix, report).run();
}

int trvAuditLinks(AcDbObject& object, AcDbAuditInfo* info) {
  if (info == nullptr) return 0;
  // A table's link is kept as read: it is never fixed.
  const bool fix = info->fixErrors() != Adesk::kFalse && KindTable().of(&object) != Kind::kTable;
  const int found = trvCheckLinks(object, fix, [&](const CString& link, const CString& damage) {
    info->printError(&object, link, damage, fix ? "dropped" : "left");
  });
  info->errorsFound(found);
  if (fix) info->errorsFixed(found);
  return found;
}

void trvRepairDrawingLinks(AcDbDatabase* db) {
  // The objects that hold such links, as their readers noted them: a drawing's other objects
  // are not looked at.
  const std::vector<AcDbObject*> read = trvTakeLinksRead(db);
  ParentsNamed named;
  const KindTable kinds;
  for (AcDbObject* object : read)
    if (isLaying(kinds.of(object)))
      named[static_cast<const TRV_CLayingBase*>(object)->getParentId()].push_back(object->objectId());
  for (AcDbObject* object : read) repairEntity(object->objectId(), named);
}
