#include "trv_setupaccess.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcRxClass.h"
#include "HostReadNotices.h"
#include "TRV_CDocData.h"
#include "TRV_CObjSetup.h"
#include "TRV_COStream.h"
#include "TRV_CSimpleDocLockDBXBase.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_registry.h"
#include "trv_setup_internal.h"
#include "trv_utilities.h"

namespace {

// Stale flags of the cached setup values, per database: 1 until a getter has read the
// setup object, and again after a setter or a LISP list changed it. The last two are
// module globals that no getter of this library reads; they go stale with the others.
TRV_CDocData<int> g_DwgScaleStale TRV_INIT_ORDER(kTrvInitSetupStaleFlags + 0)(1);
TRV_CDocData<int> g_SetupZDirStale TRV_INIT_ORDER(kTrvInitSetupStaleFlags + 1)(1);
TRV_CDocData<int> g_SetupAngStale TRV_INIT_ORDER(kTrvInitSetupStaleFlags + 2)(1);
TRV_CDocData<int> g_SpareStale4 TRV_INIT_ORDER(kTrvInitSetupStaleFlags + 3)(1);
TRV_CDocData<int> g_SpareStale5 TRV_INIT_ORDER(kTrvInitSetupStaleFlags + 4)(1);

// The host's answer to a write open of the setup object that leaves its id as it is.
constexpr Acad::ErrorStatus kSetupOpenDeclined = static_cast<Acad::ErrorStatus>(320);

constexpr const char* kSetupRegistryKey = "SOFTWARE\\Tarvos\\Tarplan\\16.5\\TARPLAN\\Setup";

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, line);
}

bool undoRedoActive() { return TRV_DAVTransactionManager::getUndoRedoActive(); }

// The setup object of the id, open in the scope; null when it does not open (reported
// unless quiet) or holds another class.
TRV_CObjSetup* openSetup(TRV_DAVTransactionManager& scope, const AcDbObjectId& id,
                         AcDb::OpenMode mode, bool quiet = false) {
  AcDbObject* obj = nullptr;
  const Acad::ErrorStatus es = scope.getObject(obj, id, mode, false, 1);
  if (es != Acad::eOk) {
    if (!quiet) assertStatus(es, __LINE__);
    return nullptr;
  }
  return TRV_CObjSetup::cast(obj);
}

// The scope of every accessor is the setup object's own database, so that a side
// database is read and changed in its own transactions.
template <typename Change>
Acad::ErrorStatus changeSetup(AcDbDatabase* db, Change change) {
  const AcDbObjectId id = trv_setupDictId(db);
  if (!id.isValid()) return Acad::eNotApplicable;
  TRV_DAVTransactionManager scope(id.database());
  TRV_CObjSetup* setup = openSetup(scope, id, AcDb::kForWrite);
  if (setup == nullptr) return Acad::eNotApplicable;
  change(*setup);
  return Acad::eOk;
}

// A positive number stored as text under the setup key, else the fallback.
double registryDefault(const char* valueName, double fallback) {
  double value = -1.0;
  trv_readKey(value, valueName, kSetupRegistryKey, HKEY_CURRENT_USER);
  return value > GL_EPS && std::isfinite(value) ? value : fallback;
}

std::string handleText(const AcDbObjectId& id) {
  char text[20] = "";
  id.handle().getIntoAsciiBuffer(text);
  return text;
}

// A setup object of a newer version, kept as a proxy; another application's object kept so (an
// XRECORD) is none.
bool isSetupProxy(const AcDbObject* obj) {
  const char* original = hostProxyOriginalClassName(obj);
  return original != nullptr && CString(original).CompareNoCase(TRV_CObjSetup::desc()->name()) == 0;
}

// Takes a proxy (a setup object of a newer version) out of "TARPLAN"; true when it was one.
bool removeProxySetup(TRV_DAVTransactionManager& scope, const AcDbObjectId& tarplanId,
                      const AcDbObject* setup) {
  if (!isSetupProxy(setup)) return false;
  // The hint is said only of a newer record: a setup record kept for damage is replaced
  // without it.
  if (HostReadNotices::isNewerRecord(*setup, TRV_CObjSetup::desc()))
    trvBeep << trvLoadString(49,
                             "Die Zeichnung wurde mit einer neueren Version erstellt. Somit werden "
                             "die Zeichnungselemente als Proxies mit Standardeinstellungen aus den "
                             "Tarplan-Optionen geladen.")
            << kTrvHintBox;
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = scope.getObject(obj, tarplanId, AcDb::kForWrite);
  if (es == Acad::eOk) {
    AcDbDictionary* tarplan = AcDbDictionary::cast(obj);
    es = tarplan != nullptr ? tarplan->remove("SETUP") : Acad::eNotThatKindOfClass;
  }
  assertStatus(es, __LINE__);
  return true;
}

// Adds a setup object with the defaults under "SETUP"; its id, or null. "TARPLAN" is opened
// and closed here, not through a transaction: made during a draw, it would stay open for write
// in the drawing's transaction, and every later look-up of "SETUP" would fail.
AcDbObjectId addDefaultSetup(const AcDbObjectId& tarplanId) {
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(obj, tarplanId, AcDb::kForWrite);
  AcDbDictionary* tarplan = es == Acad::eOk ? AcDbDictionary::cast(obj) : nullptr;
  if (tarplan == nullptr) {
    if (obj != nullptr) obj->close();
    assertStatus(es == Acad::eOk ? Acad::eNotThatKindOfClass : es, __LINE__);
    return AcDbObjectId();
  }
  // Owned here until the dictionary takes it; a database that took it all the same owns it.
  auto setup = std::make_unique<TRV_CObjSetup>();
  AcDbObjectId setupId;
  es = tarplan->setAt("SETUP", setup.get(), setupId);
  assertStatus(tarplan->close(), __LINE__);
  if (es != Acad::eOk) {
    if (setup->database() != nullptr) setup.release();
    assertStatus(es, __LINE__);
    return AcDbObjectId();
  }
  assertStatus(setup.release()->close(), __LINE__);
  return setupId;
}

// The "TARPLAN" dictionary the drawing holds already; null when it holds none (or its
// named-objects dictionary does not open).
AcDbObjectId filedTarplanId(AcDbDatabase* db) {
  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
  AcDbObjectId id;
  if (nod->getAt("TARPLAN", id) != Acad::eOk) id = AcDbObjectId();
  nod->close();
  return id;
}

// What the drawing holds of its settings besides the root's "TARPLAN" entry, found in one walk:
// the dictionaries that own a setup object of this system (the root aside), each with the first
// it owns, in handle order, and whether an entity of a module draws with the settings. Walked
// only where the entry does not lead to the settings.
struct SetupHolders {
  std::vector<std::pair<AcDbObjectId, AcDbObjectId>> owners;  // dictionary, setup object
  bool moduleEntities = false;

  AcDbObjectId setupOf(const AcDbObjectId& dict) const {
    for (const auto& owner : owners)
      if (owner.first == dict) return owner.second;
    return AcDbObjectId();
  }
};

SetupHolders findSetupHolders(AcDbDatabase* db) {
  SetupHolders found;
  const AcRxClass* setupClass = TRV_CObjSetup::desc();
  const AcRxClass* entityClass = AcDbEntity::desc();
  std::vector<std::pair<AcDbObjectId, AcDbObjectId>> owned;
  // Every object comes by and only its class and owner are asked: each is looked at where it
  // stands, not opened, and the host's own classes (no application name) go by at once.
  for (const AcDbObjectId& id : db->hostObjectIds()) {
    const AcDbObject* obj = id.hostObject();
    const AcRxClass* cls = obj != nullptr && !obj->isErased() ? obj->isA() : nullptr;
    if (cls == nullptr || cls->appName() == nullptr) continue;
    if (cls->isDerivedFrom(setupClass))
      owned.emplace_back(obj->ownerId(), id);
    else if (!found.moduleEntities)
      found.moduleEntities = !obj->isAProxy() && cls->isDerivedFrom(entityClass);
  }
  for (const auto& [owner, setup] : owned) {
    AcDbObject* obj = nullptr;
    if (owner == db->namedObjectsDictionaryId() || !found.setupOf(owner).isNull() || owner.isErased() ||
        acdbOpenObject(obj, owner, AcDb::kForRead) != Acad::eOk)
      continue;
    if (AcDbDictionary::cast(obj) != nullptr) found.owners.emplace_back(owner, setup);
    obj->close();
  }
  std::sort(found.owners.begin(), found.owners.end(),
            [](const auto& a, const auto& b) { return a.first.handle() < b.first.handle(); });
  return found;
}

// The setup object `found`, which "TARPLAN" owns but does not name (its entry null, missing,
// naming an object the file lacks or one of another class), put under "SETUP" again and told as
// damage, `why` saying what the entry did; null when it cannot be.
AcDbObjectId adoptUnnamedSetup(TRV_DAVTransactionManager& scope, const AcDbObjectId& tarplanId,
                               const AcDbObjectId& found, const std::string& why) {
  if (found.isNull()) return found;
  AcDbObject* obj = nullptr;
  AcDbDictionary* tarplan =
      scope.getObject(obj, tarplanId, AcDb::kForWrite) == Acad::eOk ? AcDbDictionary::cast(obj) : nullptr;
  AcDbObject* setup = nullptr;
  AcDbObjectId named;
  if (tarplan == nullptr || scope.getObject(setup, found, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId();
  // An object the entry named is only dropped from it, never erased with it.
  tarplan->remove("SETUP");
  if (tarplan->setAt("SETUP", setup, named) != Acad::eOk) return AcDbObjectId();
  // The dictionary changes too: named by its handle.
  HostReadNotices::tellDamage(*setup, "the TARPLAN dictionary (" + handleText(tarplanId) + "): its SETUP entry " + why +
                                          "; it names the drawing's setup object again");
  return named;
}

// What the SETUP entry of "TARPLAN" holds.
enum class SetupEntry { kNone, kNoObject, kSetup, kProxy, kOtherClass };

SetupEntry setupEntryOf(const AcDbObjectId& tarplanId, AcDbObjectId& named) {
  named = AcDbObjectId();
  AcDbDictionary* tarplan = nullptr;
  if (acdbOpenObject(tarplan, tarplanId, AcDb::kForRead) != Acad::eOk) return SetupEntry::kNone;
  const Acad::ErrorStatus es = tarplan->getAt("SETUP", named);
  const bool heldNull = es == Acad::eKeyNotFound && tarplan->hostFiledWithoutObject("SETUP");
  tarplan->close();
  if (es == Acad::eKeyNotFound) return heldNull ? SetupEntry::kNoObject : SetupEntry::kNone;
  AcDbObject* obj = nullptr;
  if (es != Acad::eOk || acdbOpenObject(obj, named, AcDb::kForRead) != Acad::eOk) return SetupEntry::kNoObject;
  const SetupEntry entry = isSetupProxy(obj)                       ? SetupEntry::kProxy
                           : TRV_CObjSetup::cast(obj) != nullptr ? SetupEntry::kSetup
                                                                 : SetupEntry::kOtherClass;
  obj->close();
  return entry;
}

// While the drawing is read, its setup object may come after the record that asks: the one
// built so far, or null; nothing is made, replaced or named again before the drawing is read.
AcDbObjectId setupReadSoFar(AcDbDatabase* db) {
  const AcDbObjectId tarplanId = filedTarplanId(db);
  AcDbObjectId named;
  if (tarplanId.isNull() || setupEntryOf(tarplanId, named) != SetupEntry::kSetup) return AcDbObjectId();
  return named;
}

}  // namespace

void trvMarkSetupCachesStale(AcDbDatabase* db) {
  for (TRV_CDocData<int>* flag :
       {&g_DwgScaleStale, &g_SetupZDirStale, &g_SetupAngStale, &g_SpareStale4, &g_SpareStale5})
    flag->get(db) = 1;
}

// ---- the setup object ----

namespace {

// trv_setupDictId; `known`: what the load-time check found of the drawing, so that a repair does
// not walk it again (null: walked where needed).
AcDbObjectId setupDictId(AcDbDatabase* target, const SetupHolders* known) {
  if (target == nullptr) return AcDbObjectId();
  if (HostDrawingRead::isBeingRead(target)) return setupReadSoFar(target);
  const bool undoRedo = undoRedoActive();
  // During UNDO and REDO not even the "TARPLAN" dictionary is created.
  AcDbObjectId tarplanId = undoRedo ? trv_getDictId("TARPLAN", target->namedObjectsDictionaryId())
                                    : filedTarplanId(target);
  // A "TARPLAN" the drawing came with but without its setup object: its entry may be lost.
  const bool filed = !tarplanId.isNull();
  if (tarplanId.isNull() && !undoRedo) tarplanId = trv_getDictId("TARPLAN", target);
  if (tarplanId.isNull()) return AcDbObjectId();
  AcDbObjectId setupId = trv_getDictId("SETUP", tarplanId);
  if (undoRedo) return setupId;
  AcDbObjectId replacedProxy;

  if (!setupId.isNull()) {
    TRV_CSimpleDocLockDBXBase lock;
    TRV_DAVTransactionManager scope(target);
    AcDbObject* setup = nullptr;
    const Acad::ErrorStatus es = scope.getObject(setup, setupId, AcDb::kForWrite, false, 1);
    if (es == kSetupOpenDeclined) return setupId;
    if (es == Acad::eOk && removeProxySetup(scope, tarplanId, setup)) {
      replacedProxy = setupId;
      setupId = AcDbObjectId();
    }
  }
  if (setupId.isNull()) {
    TRV_CSimpleDocLockDBXBase lock;
    TRV_DAVTransactionManager scope(target);
    AcDbObjectId named;
    const SetupEntry entry = filed && replacedProxy.isNull() ? setupEntryOf(tarplanId, named) : SetupEntry::kSetup;
    // The file's own settings before any default ones: a second object would leave them unused.
    if (entry == SetupEntry::kNone || entry == SetupEntry::kNoObject)
      setupId = adoptUnnamedSetup(scope, tarplanId,
                                  (known != nullptr ? *known : findSetupHolders(target)).setupOf(tarplanId),
                                  entry == SetupEntry::kNone ? "was missing" : "named no object (null or dangling)");
    if (setupId.isNull()) {
      setupId = addDefaultSetup(tarplanId);
      AcDbObject* made = nullptr;
      if (entry != SetupEntry::kSetup && !setupId.isNull() &&
          scope.getObject(made, setupId, AcDb::kForRead) == Acad::eOk) {
        // A drawing may leave its settings to the defaults; an entry that leads nowhere is damage.
        if (entry == SetupEntry::kNone)
          HostReadNotices::tell(*made,
                                "the TARPLAN dictionary holds no SETUP entry and the drawing no setup object; "
                                "one with the default settings is made");
        else
          HostReadNotices::tellDamage(*made, "the TARPLAN dictionary (" + handleText(tarplanId) +
                                                 "): its SETUP entry names no object and the drawing holds no "
                                                 "setup object; one with the default settings is made");
      }
      // The dictionary's entry changes: said, with the object that had it.
      if (!replacedProxy.isNull() && !setupId.isNull() &&
          scope.getObject(made, setupId, AcDb::kForRead) == Acad::eOk)
        HostReadNotices::tell(*made, "the TARPLAN dictionary (" + handleText(tarplanId) +
                                         ") names this setup object with the default settings under SETUP "
                                         "in place of the setup object (" + handleText(replacedProxy) +
                                         "), which is kept as a proxy");
    }
  }
  return setupId;
}

// What the root's "TARPLAN" entry names.
enum class RootEntry { kNone, kNoObject, kDictionary, kOther };

RootEntry rootEntryOf(AcDbDatabase* db, AcDbObjectId& named) {
  named = AcDbObjectId();
  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return RootEntry::kNone;
  const Acad::ErrorStatus es = nod->getAt("TARPLAN", named);
  const bool heldNull = es == Acad::eKeyNotFound && nod->hostFiledWithoutObject("TARPLAN");
  nod->close();
  if (es == Acad::eKeyNotFound) return heldNull ? RootEntry::kNoObject : RootEntry::kNone;
  AcDbObject* obj = nullptr;
  if (es != Acad::eOk || acdbOpenObject(obj, named, AcDb::kForRead) != Acad::eOk) return RootEntry::kNoObject;
  const bool dictionary = AcDbDictionary::cast(obj) != nullptr;
  obj->close();
  return dictionary ? RootEntry::kDictionary : RootEntry::kOther;
}

// What an object is, said in a message: "an object of class X (handle)".
std::string objectText(const AcDbObjectId& id) {
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return "an object (" + handleText(id) + ")";
  const std::string text = std::string("an object of class ") + obj->isA()->name() + " (" + handleText(id) + ")";
  obj->close();
  return text;
}

// The keys of the root that name the object, in key order.
std::vector<std::string> rootKeysOf(AcDbDictionary& nod, const AcDbObjectId& id) {
  std::vector<std::string> keys;
  std::unique_ptr<AcDbDictionaryIterator> entries(nod.newIterator());
  for (; !entries->done(); entries->next())
    if (entries->objectId() == id) keys.emplace_back(entries->name());
  return keys;
}

// Whether the dictionary the root's "TARPLAN" entry names, holding no setup object, may be the
// drawing's own (one that leaves its settings to the defaults): one the root owns and names under
// that key alone. Another's (the layout dictionary, one another key names, one another object
// owns) stays as it came and never gets a SETUP entry.
bool mayBeTarplan(AcDbDatabase* db, const AcDbObjectId& id) {
  if (id == db->layoutDictionaryId()) return false;
  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObject* obj = nullptr;
  bool owned = false;
  if (acdbOpenObject(obj, id, AcDb::kForRead) == Acad::eOk) {
    owned = obj->ownerId() == nod->objectId();
    obj->close();
  }
  const bool ours = owned && rootKeysOf(*nod, id).size() == 1;
  nod->close();
  return ours;
}

// Takes the root's "TARPLAN" entry out; the object it named keeps the owner it had.
void dropRootEntry(AcDbDictionary& nod) {
  AcDbObjectId id;
  AcDbObject* obj = nullptr;
  bool owned = false;
  if (nod.getAt("TARPLAN", id) == Acad::eOk && acdbOpenObject(obj, id, AcDb::kForRead) == Acad::eOk) {
    owned = obj->ownerId() == nod.objectId();
    obj->close();
  }
  if (nod.remove("TARPLAN") != Acad::eOk || !owned || acdbOpenObject(obj, id, AcDb::kForWrite) != Acad::eOk) return;
  obj->setOwnerId(nod.objectId());
  obj->close();
}

// Names the dictionary that holds the drawing's setup object under the root's "TARPLAN" again,
// told as damage (`why`: what the entry did): another key that named it is renamed, an entry that
// named another object is dropped from the root, the object kept. `choice` says which was taken
// where several dictionaries hold a setup object. False when it cannot be named.
bool nameTarplanAgain(AcDbDatabase* db, const AcDbObjectId& tarplanId, const std::string& why,
                      const std::string& choice) {
  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForWrite) != Acad::eOk) return false;
  const std::vector<std::string> keys = rootKeysOf(*nod, tarplanId);
  const std::string root = " (named-objects dictionary " + handleText(nod->objectId()) + ")";
  AcDbObjectId named;
  if (nod->getAt("TARPLAN", named) == Acad::eOk && named != tarplanId) dropRootEntry(*nod);
  AcDbObject* tarplan = nullptr;
  bool done = false;
  std::string renamed;
  if (!keys.empty()) {
    done = nod->setName(keys.front().c_str(), "TARPLAN");
    renamed = " (its key " + keys.front() + " is TARPLAN again)";
  } else {
    done = acdbOpenObject(tarplan, tarplanId, AcDb::kForWrite) == Acad::eOk &&
           nod->setAt("TARPLAN", tarplan, named) == Acad::eOk;
    if (tarplan != nullptr) tarplan->close();
  }
  nod->close();
  if (done && acdbOpenObject(tarplan, tarplanId, AcDb::kForRead) == Acad::eOk) {
    HostReadNotices::tellDamage(*tarplan, "the named-objects dictionary's TARPLAN entry " + why +
                                              "; it names the drawing's TARPLAN dictionary again" + renamed + choice +
                                              root);
    tarplan->close();
  }
  return done;
}

// Of the dictionaries that hold a setup object, the one whose SETUP entry names a setup object
// first, then the first by handle; `choice` names each and the one taken where there are several.
AcDbObjectId chosenTarplan(const SetupHolders& holders, std::string& choice) {
  AcDbObjectId chosen;
  for (const auto& owner : holders.owners) {
    AcDbObjectId named;
    if (setupEntryOf(owner.first, named) == SetupEntry::kSetup) {
      chosen = owner.first;
      break;
    }
  }
  if (chosen.isNull()) chosen = holders.owners.front().first;
  choice.clear();
  if (holders.owners.size() < 2) return chosen;
  std::string each;
  for (const auto& owner : holders.owners) each += (each.empty() ? "" : ", ") + handleText(owner.first);
  choice = "; the drawing holds setup objects in the dictionaries " + each + ": the settings of " +
           handleText(chosen) + " are taken, the others left as they are";
  return chosen;
}

void checkSetupEntry(AcDbDatabase* target, const SetupHolders* known) {
  AcDbObjectId keyed, named;
  const RootEntry root = rootEntryOf(target, keyed);
  const SetupEntry entry = root == RootEntry::kDictionary ? setupEntryOf(keyed, named) : SetupEntry::kNone;
  // The drawing's settings where the entries lead: nothing is walked. A proxy under "SETUP" (a
  // newer setup object) is replaced here: replaced during a draw, "TARPLAN" would stay open for
  // write in the drawing's transaction and every later setup access would fail.
  if (entry == SetupEntry::kSetup) return;
  if (entry == SetupEntry::kProxy) {
    trv_setupDictId(target);
    trvMarkSetupCachesStale(target);
    return;
  }
  const SetupHolders holders = known != nullptr ? *known : findSetupHolders(target);
  const AcDbObjectId owned = root == RootEntry::kDictionary ? holders.setupOf(keyed) : AcDbObjectId();
  if (!owned.isNull() || (root == RootEntry::kDictionary && holders.owners.empty() && mayBeTarplan(target, keyed))) {
    // "TARPLAN" owns a setup object its SETUP entry does not name, or the drawing holds none.
    if (entry == SetupEntry::kOtherClass) {
      // An entry no writer files: the drawing's own setup object keeps its settings (where
      // there is none, the entry stays and the accessors give their fallbacks).
      const std::string what = objectText(named);
      TRV_CSimpleDocLockDBXBase lock;
      TRV_DAVTransactionManager scope(target);
      AcDbObject* tarplan = nullptr;
      if (adoptUnnamedSetup(scope, keyed, owned, "named " + what + ", not a setup object").isNull() &&
          acdbOpenObject(tarplan, keyed, AcDb::kForRead) == Acad::eOk) {
        HostReadNotices::tellDamage(*tarplan, "the SETUP entry names " + what +
                                                  ", not a setup object, and the drawing holds none; the "
                                                  "defaults are used");
        tarplan->close();
      }
    } else {
      setupDictId(target, &holders);
    }
    trvMarkSetupCachesStale(target);
    return;
  }
  // The entry does not lead to the drawing's settings: what it did, told with the repair.
  std::string why = "was missing";
  if (root == RootEntry::kNoObject) why = "named no object (null or dangling)";
  if (root == RootEntry::kOther) why = "named " + objectText(keyed) + ", not a dictionary";
  if (root == RootEntry::kDictionary) why = "named a dictionary (" + handleText(keyed) + ") that holds no setup object";
  if (!holders.owners.empty()) {
    std::string choice;
    if (nameTarplanAgain(target, chosenTarplan(holders, choice), why, choice)) checkSetupEntry(target, &holders);
    trvMarkSetupCachesStale(target);
    return;
  }
  // The drawing holds no setup object: an entry that leads nowhere or to another's object leaves
  // the root, the object as it came. Made now, not on the first draw; a drawing that nothing of the modules
  // draws in gets none.
  if (root != RootEntry::kNone) {
    AcDbDictionary* nod = nullptr;
    if (target->getNamedObjectsDictionary(nod, AcDb::kForWrite) == Acad::eOk) {
      dropRootEntry(*nod);
      if (!holders.moduleEntities)
        HostReadNotices::tellDamage(*nod, "the named-objects dictionary's TARPLAN entry " + why +
                                              " and the drawing holds no setup object" +
                                              (root == RootEntry::kNoObject ? "" : "; the entry is left out"));
      nod->close();
    }
  }
  if (!holders.moduleEntities) return;
  AcDbObject* told = nullptr;
  const AcDbObjectId made = setupDictId(target, &holders);
  if (!made.isNull() && acdbOpenObject(told, made, AcDb::kForRead) == Acad::eOk) {
    const std::string text = "the drawing holds no TARPLAN dictionary; one with a setup object with the "
                             "default settings is made";
    if (root == RootEntry::kNone)
      HostReadNotices::tell(*told, text);
    else
      HostReadNotices::tellDamage(*told, "the named-objects dictionary's TARPLAN entry " + why + " and " + text);
    told->close();
  }
  trvMarkSetupCachesStale(target);
}

}  // namespace

AcDbObjectId trv_setupDictId(AcDbDatabase* db) {
  return setupDictId(db != nullptr ? db : acdbHostApplicationServices()->workingDatabase(), nullptr);
}

void trvCheckSetupEntry(AcDbDatabase* db) {
  AcDbDatabase* target = db != nullptr ? db : acdbHostApplicationServices()->workingDatabase();
  if (target == nullptr || undoRedoActive()) return;
  checkSetupEntry(target, nullptr);
}

// ---- getters ----

double trv_getDwgScaleFromSetup(AcDbDatabase* db) {
  static TRV_CDocData<double> s_DwgScale(0.0);
  double& cache = s_DwgScale.get(db);
  int& stale = g_DwgScaleStale.get(db);
  if (stale != 1) return cache;
  const AcDbObjectId id = trv_setupDictId(db);
  if (!id.isValid()) return cache;
  TRV_DAVTransactionManager scope(id.database());
  const TRV_CObjSetup* setup = openSetup(scope, id, AcDb::kForRead);
  if (setup == nullptr) return 1.0;
  setup->getMasstab(cache);
  stale = 0;
  return cache;
}

bool trv_getSmallMmFromSetup(AcDbDatabase* db) {
  const AcDbObjectId id = trv_setupDictId(db);
  if (!id.isValid()) return false;
  TRV_DAVTransactionManager scope(id.database());
  const TRV_CObjSetup* setup = openSetup(scope, id, AcDb::kForRead);
  short smallMm = 0;
  if (setup != nullptr) setup->getSmallMm(smallMm);
  return smallMm != 0;
}

double trv_getScaleFacFromSetup(AcDbDatabase* db) {
  const AcDbObjectId id = trv_setupDictId(db);
  if (!id.isValid()) return 1.0;
  TRV_DAVTransactionManager scope(id.database());
  const TRV_CObjSetup* setup = openSetup(scope, id, AcDb::kForRead, true);
  double factor = 1.0;
  if (setup != nullptr) setup->getScaleFacToMeter(factor);
  return factor;
}

AcGeVector3d trv_getSetupZDirFromSetup(AcDbDatabase* db) {
  static TRV_CDocData<AcGeVector3d> s_SetupZDir(AcGeVector3d::kZAxis);
  AcGeVector3d& cache = s_SetupZDir.get(db);
  int& stale = g_SetupZDirStale.get(db);
  if (stale != 1) return cache;
  const AcDbObjectId id = trv_setupDictId(db);
  if (!id.isValid()) return cache;
  TRV_DAVTransactionManager scope(id.database());
  const TRV_CObjSetup* setup = openSetup(scope, id, AcDb::kForRead);
  if (setup == nullptr) return cache;
  setup->getSetupZDir(cache);
  stale = 0;
  return cache;
}

double trv_getSetupAngFromSetup(AcDbDatabase* db) {
  static TRV_CDocData<double> s_SetupAng(-1.0);
  double& cache = s_SetupAng.get(db);
  int& stale = g_SetupAngStale.get(db);
  if (stale == 0) return cache;
  const AcDbObjectId id = trv_setupDictId(db);
  if (!id.isValid()) return cache;
  TRV_DAVTransactionManager scope(id.database());
  const TRV_CObjSetup* setup = openSetup(scope, id, AcDb::kForRead);
  if (setup == nullptr) return 0.0;
  setup->getSetupAng(cache);
  stale = 0;
  return cache;
}

void trv_getLayDefFile(CString& out, AcDbDatabase* db) {
  if (undoRedoActive()) return;
  const AcDbObjectId id = trv_setupDictId(db);
  if (!id.isValid()) return;
  TRV_DAVTransactionManager scope(id.database());
  if (const TRV_CObjSetup* setup = openSetup(scope, id, AcDb::kForRead)) setup->getLayDefFile(out);
}

namespace {

// A 32-bit flag of the setup object as a bool; false without one.
bool readFlag(AcDbDatabase* db, Acad::ErrorStatus (TRV_CObjSetup::*get)(Adesk::Int32&) const) {
  const AcDbObjectId id = trv_setupDictId(db);
  if (!id.isValid()) return false;
  TRV_DAVTransactionManager scope(id.database());
  const TRV_CObjSetup* setup = openSetup(scope, id, AcDb::kForRead);
  Adesk::Int32 flag = 0;
  if (setup != nullptr) (setup->*get)(flag);
  return flag != 0;
}

}  // namespace

bool trv_getByLayerOnlyFromSetup(AcDbDatabase* db) {
  return readFlag(db, &TRV_CObjSetup::getByLayerOnly);
}

bool trv_getDispCoorZvalFromSetup(AcDbDatabase* db) {
  return readFlag(db, &TRV_CObjSetup::getDispCoorZval);
}

bool trv_getSaveProxyFromSetup(AcDbDatabase* db) {
  return readFlag(db, &TRV_CObjSetup::getSaveProxy);
}

CString trv_getLastPosition(AcDbDatabase* db) {
  const AcDbObjectId id = trv_setupDictId(db);
  if (!id.isValid()) return CString();
  TRV_DAVTransactionManager scope(id.database());
  CString lastPosition = "POS0";
  if (const TRV_CObjSetup* setup = openSetup(scope, id, AcDb::kForRead))
    setup->getLastPosition(lastPosition);
  return lastPosition;
}

// ---- setters ----

Acad::ErrorStatus trv_setDwgScaleToSetup(const double& scale, AcDbDatabase* db) {
  const Acad::ErrorStatus es = changeSetup(db, [&](TRV_CObjSetup& setup) { setup.setMasstab(scale); });
  if (es == Acad::eOk) g_DwgScaleStale.get(db) = 1;
  return es;
}

Acad::ErrorStatus trv_setSmallMmToSetup(const bool& smallMm, AcDbDatabase* db) {
  const short value = smallMm ? 1 : 0;
  return changeSetup(db, [&](TRV_CObjSetup& setup) { setup.setSmallMm(value); });
}

Acad::ErrorStatus trv_setScaleFacToSetup(const double& factor, AcDbDatabase* db) {
  return changeSetup(db, [&](TRV_CObjSetup& setup) { setup.setScaleFacToMeter(factor); });
}

Acad::ErrorStatus trv_setSetupZDirToSetup(const AcGeVector3d& zDir, AcDbDatabase* db) {
  if (undoRedoActive()) return Acad::eOk;
  const Acad::ErrorStatus es = changeSetup(db, [&](TRV_CObjSetup& setup) { setup.setSetupZDir(zDir); });
  if (es == Acad::eOk) g_SetupZDirStale.get(db) = 1;
  return es;
}

Acad::ErrorStatus trv_setSetupAngToSetup(const double& angle, AcDbDatabase* db) {
  if (undoRedoActive()) return Acad::eOk;
  const Acad::ErrorStatus es = changeSetup(db, [&](TRV_CObjSetup& setup) { setup.setSetupAng(angle); });
  if (es == Acad::eOk) g_SetupAngStale.get(db) = 1;
  return es;
}

Acad::ErrorStatus trv_setByLayerOnlyToSetup(const bool& byLayerOnly, AcDbDatabase* db) {
  const Adesk::Int32 value = byLayerOnly ? 1 : 0;
  return changeSetup(db, [&](TRV_CObjSetup& setup) { setup.setByLayerOnly(value); });
}

Acad::ErrorStatus trv_setDispCoorZvalToSetup(const bool& dispCoorZval, AcDbDatabase* db) {
  const Adesk::Int32 value = dispCoorZval ? 1 : 0;
  return changeSetup(db, [&](TRV_CObjSetup& setup) { setup.setDispCoorZval(value); });
}

Acad::ErrorStatus trv_setSaveProxyToSetup(const bool& saveProxy, AcDbDatabase* db) {
  const Adesk::Int32 value = saveProxy ? 1 : 0;
  return changeSetup(db, [&](TRV_CObjSetup& setup) { setup.setSaveProxy(value); });
}

Acad::ErrorStatus trv_setLastPosition(const CString& lastPosition, AcDbDatabase* db) {
  return changeSetup(db, [&](TRV_CObjSetup& setup) { setup.setLastPosition(lastPosition); });
}

// ---- units ----

double trv_scaleFacFromMeter(double metres, AcDbDatabase* db) {
  return std::fabs(trv_getScaleFacFromSetup(db)) * metres;
}

double trv_scaleFacToMeter(double units, AcDbDatabase* db) {
  double factor = std::fabs(trv_getScaleFacFromSetup(db));
  if (!(factor > GL_EPS)) {
    trvAssertFailed("fabs(trv_getScaleFacFromSetup(pDatabase)) > GL_EPS", __FILE__, __LINE__);
    factor = 1.0;
  }
  // A factor from a damaged file must not turn lengths into infinities either.
  if (!std::isfinite(factor)) factor = 1.0;
  return units / factor;
}

// ---- registry defaults ----

double trv_getDefaultScaleFacToMeter() { return registryDefault("ScaleFacToMeter", 1.0); }

void trv_setDefaultScaleFacToMeter(double factor) {
  trv_writeKey(factor, "ScaleFacToMeter", kSetupRegistryKey, HKEY_CURRENT_USER);
}

double trv_getDefaultModelScale() { return registryDefault("ModelMstb", 25.0); }

void trv_setDefaultModelScale(double scale) {
  trv_writeKey(scale, "ModelMstb", kSetupRegistryKey, HKEY_CURRENT_USER);
}
