/*
 * Carries the TARPLAN dictionary of the source drawing into the destination database when a deep
 * clone begins as a WBLOCK. The callback takes the clone kind and both databases from the id map,
 * finds the dictionary, marks its elements as hard-owned and then clones it. Exceptions are
 * reported here and do not reach the host.
 */
#include "TRV_NODEdReactor.h"

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbIdMapping.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_messages.h"
#include "trv_setup_internal.h"

namespace {

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, line);
}

bool isWblock(const AcDbIdMapping& idMap) {
  AcDb::DeepCloneType context = AcDb::kDcCopy;
  return idMap.deepCloneContext(context) == Acad::eOk && context == AcDb::kDcWblock;
}

// The "TARPLAN" entry of the drawing's named-objects dictionary; null when there is none.
AcDbObjectId tarplanDictionaryId(AcDbDatabase* db) {
  AcDbObjectId id;
  AcDbDictionary* nod = nullptr;
  if (db == nullptr || db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return id;
  // A failed lookup resets the id, so callers can rely on isNull alone.
  if (nod->getAt("TARPLAN", id) != Acad::eOk) id = AcDbObjectId();
  assertStatus(nod->close(), __LINE__);
  return id;
}

}  // namespace

TRV_NODEdReactor::TRV_NODEdReactor() = default;
TRV_NODEdReactor::~TRV_NODEdReactor() = default;

void TRV_NODEdReactor::beginDeepCloneXlation(AcDbIdMapping& idMap, Acad::ErrorStatus*) {
  // Declared outside the try block so that the handler can see whether the dictionary is still
  // open.
  AcDbDictionary* tarplan = nullptr;
  try {
    if (!isWblock(idMap)) return;
    AcDbDatabase* origin = nullptr;
    AcDbDatabase* destination = nullptr;
    idMap.origDb(origin);
    idMap.destDb(destination);
    const AcDbObjectId tarplanId = tarplanDictionaryId(origin);
    if (tarplanId.isNull()) return;
    const Acad::ErrorStatus opened = trvOpenObject(tarplan, tarplanId, AcDb::kForRead);
    assertStatus(opened, __LINE__);
    if (tarplan == nullptr) return;

    if (isWblock(idMap)) {
      // Hard-owned elements travel with the dictionary's clone; the setting stays.
      if (tarplan->upgradeOpen() == Acad::eOk) {
        // Changing this flag needs write access, hence the upgrade before it and the downgrade
        // after it.
        tarplan->setTreatElementsAsHard(true);
        AcDbObjectId setupId;
        AcDbObject* setup = nullptr;
        if (tarplan->getAt("SETUP", setupId) == Acad::eOk &&
            acdbOpenAcDbObject(setup, setupId, AcDb::kForRead) == Acad::eOk)
          setup->close();
        assertStatus(tarplan->downgradeOpen(), __LINE__);
      }
      AcDbObject* clone = nullptr;
      assertStatus(tarplan->wblockClone(destination, clone, idMap, Adesk::kFalse), __LINE__);
      // A new clone is handed back open and must be closed; clone stays null if none was made.
      if (clone != nullptr) assertStatus(clone->close(), __LINE__);
    }
    // tarplan is cleared before the close, so an exception from assertStatus cannot make the
    // handler close the dictionary a second time.
    AcDbDictionary* done = tarplan;
    tarplan = nullptr;
    assertStatus(done->close(), __LINE__);
  } catch (...) {
    // WBLOCK goes on; the dictionary is not left open.
    if (tarplan != nullptr) tarplan->close();
    trv_reportCriticalError();
  }
}
