/*
 * Carries the drawing's "TARPLAN" dictionary along when a WBLOCK writes objects to another
 * database. At the start of the clone's translation phase it looks the dictionary up in the origin
 * database, marks its elements as hard-owned and clones it into the destination through the same
 * id map. Other kinds of deep clone, and drawings without the dictionary, are left alone.
 */
#include "TRV_NODEdReactor.h"

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbIdMapping.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_recordframe.h"
#include "trv_setup_internal.h"

namespace {

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, line);
}

bool isWblock(const AcDbIdMapping& idMap) {
  // Starts as a plain copy, so a context that cannot be read counts as no WBLOCK.
  AcDb::DeepCloneType context = AcDb::kDcCopy;
  return idMap.deepCloneContext(context) == Acad::eOk && context == AcDb::kDcWblock;
}

// The "TARPLAN" entry of the drawing's named-objects dictionary; null when there is none.
AcDbObjectId tarplanDictionaryId(AcDbDatabase* db) {
  AcDbObjectId id;
  TRV_CClosing<AcDbDictionary> nod;
  if (db == nullptr || db->getNamedObjectsDictionary(nod.out(), AcDb::kForRead) != Acad::eOk) return id;
  // Reset on failure, because the caller takes any id that is not null as an existing dictionary.
  if (nod->getAt("TARPLAN", id) != Acad::eOk) id = AcDbObjectId();
  assertStatus(nod.close(), __LINE__);
  return id;
}

}  // namespace

TRV_NODEdReactor::TRV_NODEdReactor() = default;
TRV_NODEdReactor::~TRV_NODEdReactor() = default;

void TRV_NODEdReactor::beginDeepCloneXlation(AcDbIdMapping& idMap, Acad::ErrorStatus*) {
  // WBLOCK goes on whatever ends this.
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    if (!isWblock(idMap)) return;
    AcDbDatabase* origin = nullptr;
    AcDbDatabase* destination = nullptr;
    idMap.origDb(origin);
    idMap.destDb(destination);
    const AcDbObjectId tarplanId = tarplanDictionaryId(origin);
    if (tarplanId.isNull()) return;
    // The dictionary is never left open, whatever ends this.
    TRV_CClosing<AcDbDictionary> tarplan;
    const Acad::ErrorStatus opened = trvOpenObject(tarplan.out(), tarplanId, AcDb::kForRead);
    assertStatus(opened, __LINE__);
    if (tarplan.get() == nullptr) return;

    if (isWblock(idMap)) {
      // Hard-owned elements travel with the dictionary's clone; the setting stays.
      if (tarplan->upgradeOpen() == Acad::eOk) {
        tarplan->setTreatElementsAsHard(true);
        AcDbObjectId setupId;
        TRV_CClosing<AcDbObject> setup;
        if (tarplan->getAt("SETUP", setupId) == Acad::eOk &&
            acdbOpenAcDbObject(setup.out(), setupId, AcDb::kForRead) == Acad::eOk)
          setup.close();
        assertStatus(tarplan->downgradeOpen(), __LINE__);
      }
      TRV_CClosing<AcDbObject> clone;
      assertStatus(tarplan->wblockClone(destination, clone.out(), idMap, Adesk::kFalse), __LINE__);
      // The call may succeed without producing a clone, so the pointer decides whether there is
      // one to close.
      if (clone.get() != nullptr) assertStatus(clone.close(), __LINE__);
    }
    assertStatus(tarplan.close(), __LINE__);
  });
}
