/*
 * Keeps the module's shared state: plain statics hold one value for all drawings, while the
 * TRV_CDocData members hold one per drawing, and get() without an argument reaches the working
 * drawing's. Redrawing runs in two phases. addObject2Redraw files ids under the entity's own
 * database; redrawObject2Redraw later takes the working drawing's queue, goes on to the blocks and
 * sets the load flag last. The loaded drawing must therefore be the working one by then.
 */
#include "TRV_CModuleState.h"

#include "AcDbSymbolTableRecord.h"
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcUt.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"

TRV_CMeshField2ARX* TRV_CModuleState::ms_pProtExt = nullptr;
TRV_CViewObject2ARX* TRV_CModuleState::ms_pViewProtExt = nullptr;
TRV_CBarMark2ARX* TRV_CModuleState::ms_pBarMarkProtExt = nullptr;
double TRV_CModuleState::ms_BMGridVPCorrect = 1.0;
int TRV_CModuleState::ms_FastLoad = 0;
int TRV_CModuleState::ms_TRVU_Active = 0;
TRV_CDocData<int> TRV_CModuleState::ms_LoadComplete TRV_INIT_RC_GLOBAL(29)(0);
TRV_CDocData<int> TRV_CModuleState::ms_BEditActive TRV_INIT_RC_GLOBAL(30)(0);
TRV_CDocData<std::set<TRV_CModuleState::LabelChange>> TRV_CModuleState::ms_Labels2Change TRV_INIT_RC_GLOBAL(31);
TRV_CDocData<std::set<AcDbObjectId>> TRV_CModuleState::ms_Objects2Redraw TRV_INIT_RC_GLOBAL(32);
TRV_CDocData<std::set<AcDbObjectId>> TRV_CModuleState::ms_Blocks2Redraw TRV_INIT_RC_GLOBAL(33);

int TRV_CModuleState::getBEditActive() { return ms_BEditActive.get(); }

void TRV_CModuleState::setBEditActive(int active) { ms_BEditActive.get() = active; }

// The set keeps a renaming added twice only once and orders the changes by their old label pair
// first.
void TRV_CModuleState::addLabel2Change(const LabelChange& change) { ms_Labels2Change.get().insert(change); }

// The reference is to the live set, so clearLabels2Change also empties what a caller still holds;
// copy the set to keep the changes.
const std::set<TRV_CModuleState::LabelChange>& TRV_CModuleState::getLabels2Change() {
  return ms_Labels2Change.get();
}

void TRV_CModuleState::clearLabels2Change() { ms_Labels2Change.get().clear(); }

// The static is built on the first call, and callers change the drawing's set in place through the
// returned reference.
std::set<CString>& TRV_CModuleState::getStaticVisibleLabels() {
  static TRV_CDocData<std::set<CString>> labels;
  return labels.get();
}

int TRV_CModuleState::getLoadComplete() { return ms_LoadComplete.get(); }

void TRV_CModuleState::setLoadComplete() { ms_LoadComplete.get() = 1; }

void TRV_CModuleState::addObject2Redraw(AcDbEntity* entity) {
  AcDbDatabase* db = entity->database();
  if (db == nullptr) return;  // nothing to open again later
  if (!entity->ownerId().isNull()) {
    TRV_DAVTransactionManager scope(db);
    auto* block = trvGetObject<AcDbBlockTableRecord>(scope, entity->ownerId(), AcDb::kForRead);
    if (block != nullptr) {
      const char* name = nullptr;
      block->getName(name);
      const CString blockName(name != nullptr ? name : "");
      if (blockName != "*Model_Space" && blockName != "*Paper_Space")
        ms_Blocks2Redraw.get(db).insert(block->objectId());
    }
  }
  // An erased entity is left out only here: its block was queued above, so the block's references
  // are still marked modified.
  if (!entity->isErased()) ms_Objects2Redraw.get(db).insert(entity->objectId());
}

void TRV_CModuleState::redrawObject2Redraw() {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  std::set<AcDbObjectId>& queued = ms_Objects2Redraw.get();
  if (working != nullptr && !working->tilemode()) {
    TRV_DAVTransactionManager scope(working);
    for (const AcDbObjectId& id : queued) {
      AcDbObject* object = nullptr;
      if (scope.getObject(object, id, AcDb::kForWrite) != Acad::eOk) continue;  // gone since
      if (auto* entity = AcDbEntity::cast(object)) entity->recordGraphicsModified(Adesk::kTrue);
    }
  }
  queued.clear();
  // The blocks are refreshed with model space current too; only the entity loop above depends on
  // tilemode.
  redrawBlocks2Redraw();
  setLoadComplete();
}

void TRV_CModuleState::redrawBlocks2Redraw() {
  std::set<AcDbObjectId>& queued = ms_Blocks2Redraw.get();
  if (!queued.empty()) {
    TRV_DAVTransactionManager scope;
    for (const AcDbObjectId& id : queued) {
      AcDbObject* object = nullptr;
      if (scope.getObject(object, id, AcDb::kForWrite) != Acad::eOk) continue;  // gone since
      auto* block = AcDbBlockTableRecord::cast(object);
      if (block == nullptr) continue;
      AcDbObjectIdArray references;
      block->getBlockReferenceIds(references);
      for (int i = 0; i < references.length(); ++i) {
        AcDbObject* reference = nullptr;
        const Acad::ErrorStatus es = scope.getObject(reference, references[i], AcDb::kForWrite);
        if (es != Acad::eOk || reference == nullptr) {
          // A reference that fails to open is reported, unlike a vanished block, and the loop goes
          // on: if the second of three fails, the first and third are still marked.
          trvAssertFailed(acadErrorStatusText(es), __FILE__, __LINE__);
          continue;
        }
        if (auto* entity = AcDbEntity::cast(reference)) entity->recordGraphicsModified(Adesk::kTrue);
      }
    }
  }
  queued.clear();
}
