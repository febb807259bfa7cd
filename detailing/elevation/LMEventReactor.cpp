/*
 * Keeps elevation marks and their chains linked while the host clones objects. Before ids are
 * translated, beginDeepCloneXlation finds the marks in the mapping and clones their chains into it
 * where the context calls for it. Afterwards endDeepClone walks the same mapping and, for copies
 * within a drawing, enters the cloned marks in the chain's copy, or in the original chain if none
 * was made. The mapping is the only state passed between the two steps. Opening a drawing runs the
 * link repair.
 */
#include "LMEventReactor.h"

#include <memory>
#include <vector>

#include "AcDbIdMapping.h"
#include "AcDbObject.h"
#include "TRV_CHoehenKote.h"
#include "TRV_CHoehenKotenKette.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_elevationlinks.h"
#include "trv_objectopen.h"

namespace {

enum class ChainClone { kDeep, kWblock };

// Opening the object as a mark is the type test. It is closed at once, so that the later opens do
// not meet an object still held here.
bool isMark(AcDbObjectId id) {
  TRV_CHoehenKote* mark = nullptr;
  if (trvOpenObject(mark, id, AcDb::kForRead) != Acad::eOk) return false;
  mark->close();
  return true;
}

// Collects the keys, which are the originals; the copies are the values of the pairs.
AcDbObjectIdArray markKeys(const AcDbIdMapping& mapping) {
  AcDbObjectIdArray marks;
  std::unique_ptr<AcDbIdMappingIter> walk(mapping.newIterator());
  for (walk->start(); !walk->done(); walk->next()) {
    AcDbIdPair pair;
    if (walk->getMap(pair) && isMark(pair.key())) marks.append(pair.key());
  }
  return marks;
}

bool lookUp(const AcDbIdMapping& mapping, AcDbObjectId id, AcDbIdPair& pair) {
  // compute takes the key from the pair and fills in the rest, so whatever the pair held before is
  // overwritten.
  pair = AcDbIdPair(id, AcDbObjectId::kNull, false, false, true);
  return mapping.compute(pair);
}

// Clones the chain of the mark into the block that holds (or will hold) the mark's copy. A
// chain the mapping holds already is not cloned again. False ends the whole step: *status
// then carries the host's answer.
bool cloneChainFor(const TRV_CHoehenKote& mark, const TRV_CHoehenKotenKette& chain,
                   AcDbIdMapping& mapping, ChainClone how, bool empty, Acad::ErrorStatus* status) {
  AcDbIdPair known;
  // Marks of one chain arrive here one after the other: the first has the chain cloned, the others
  // find it in the mapping and go on.
  if (lookUp(mapping, chain.objectId(), known)) return true;
  AcDbIdPair pair;
  // The original's owner is the fallback, used when the mark has no entry in the mapping or its
  // copy does not open.
  AcDbObjectId ownerId = mark.ownerId();
  bool primary = false;
  if (lookUp(mapping, mark.objectId(), pair)) {
    TRV_CClosing<AcDbObject> copy;
    if (acdbOpenObject(copy.out(), pair.value(), AcDb::kForRead) == Acad::eOk) ownerId = copy->ownerId();
    primary = pair.isPrimary();
  }
  TRV_CClosing<AcDbObject> owner;
  // Opened for writing because the clone is added to this owner. If that fails, this chain is
  // skipped and the other marks still get their turn.
  if (acdbOpenObject(owner.out(), ownerId, AcDb::kForWrite) != Acad::eOk) return true;
  AcDbObject* clone = nullptr;
  *status = how == ChainClone::kDeep
                ? chain.deepClone(owner.get(), clone, mapping, primary)
                : chain.wblockClone(owner.get(), clone, mapping, primary);
  if (*status != Acad::eOk) return false;
  if (clone == nullptr) return true;
  // endDeepClone adds the cloned marks again, so the references taken over from the original list
  // are dropped first.
  if (empty)
    if (auto* chainClone = TRV_CHoehenKotenKette::cast(clone)) chainClone->removeAll();
  // The clone was made by hand during the cloning and still holds ids awaiting translation; this
  // tells the host so. It has to happen before the close.
  clone->setAcDbObjectIdsInFlux();
  *status = clone->close();
  return *status == Acad::eOk;
}

}  // namespace

LMEventReactor::~LMEventReactor() = default;

void LMEventReactor::beginDeepCloneXlation(AcDbIdMapping& mapping, Acad::ErrorStatus* status) {
  *status = Acad::eOk;
  const AcDbObjectIdArray marks = markKeys(mapping);
  if (marks.isEmpty()) return;
  AcDb::DeepCloneType context = AcDb::kDcCopy;
  mapping.deepCloneContext(context);

  switch (context) {
    case AcDb::kDcCopy: {
      TRV_DAVTransactionManager scope;
      for (int i = 0; i < marks.length(); ++i) {
        // A mark or chain that does not open is skipped: the host hears of no exception.
        try {
          TRV_CAutoAcPtr<TRV_CHoehenKote> mark(marks[i], AcDb::kForRead);
          if (mark.get() == nullptr) continue;
          // With three marks in a chain and two of them copied, no chain is cloned here;
          // endDeepClone then finds no entry and adds both copies to the original.
          TRV_CAutoAcPtr<TRV_CHoehenKotenKette> chain = mark->getKotenKette();
          // Copies of only some marks join the original chain at the end.
          if (chain.get() == nullptr || !chain->allKotenSelected(marks)) continue;
          // Returning at once keeps the error in *status, where a further mark could overwrite it.
          if (!cloneChainFor(*mark, *chain, mapping, ChainClone::kDeep, false, status)) return;
        } catch (...) {
        }
      }
      return;
    }
    case AcDb::kDcObjects:
    case AcDb::kDcBlock:
    case AcDb::kDcExplode:
    case AcDb::kDcWblock:
    case AcDb::kDcWblkObjects: {
      // Both contexts that write objects out to another database need wblockClone; the remaining
      // ones here use deepClone.
      const bool wblock = context == AcDb::kDcWblock || context == AcDb::kDcWblkObjects;
      // Chosen objects and blocks list exactly their copied marks: the list is refilled.
      const bool empty = context == AcDb::kDcObjects || context == AcDb::kDcBlock;
      for (int i = 0; i < marks.length(); ++i) {
        try {
          TRV_CAutoAcPtr<TRV_CHoehenKote> mark(marks[i], AcDb::kForRead);
          if (mark.get() == nullptr) continue;
          TRV_CAutoAcPtr<TRV_CHoehenKotenKette> chain = mark->getKotenKette();
          if (chain.get() == nullptr) continue;
          if (!cloneChainFor(*mark, *chain, mapping, wblock ? ChainClone::kWblock : ChainClone::kDeep,
                             empty, status))
            return;
        } catch (...) {
        }
      }
      return;
    }
    default:
      return;
  }
}

void LMEventReactor::endDeepClone(AcDbIdMapping& mapping) {
  try {
    AcDb::DeepCloneType context = AcDb::kDcCopy;
    mapping.deepCloneContext(context);
    std::unique_ptr<AcDbIdMappingIter> walk(mapping.newIterator());
    for (walk->start(); !walk->done(); walk->next()) {
      AcDbIdPair pair;
      if (!walk->getMap(pair)) continue;
      // The mapping also lists other kinds of objects. Their copies do not open as a mark and are
      // passed over.
      TRV_COpenedObject<TRV_CHoehenKote> clone(pair.value(), AcDb::kForWrite, false, 1, 1);
      if (clone.status() != Acad::eOk || clone.get() == nullptr) continue;
      switch (context) {
        case AcDb::kDcCopy:
        case AcDb::kDcObjects:
        case AcDb::kDcBlock: {
          AcDbIdPair chainPair;
          const AcDbObjectId chainId = clone->getKotenKettenId();
          // Takes the chain's copy if the mapping has one, otherwise the id as it stands.
          const AcDbObjectId joined = lookUp(mapping, chainId, chainPair) ? chainPair.value() : chainId;
          TRV_CAutoAcPtr<TRV_CHoehenKotenKette> chain(joined, AcDb::kForWrite);
          if (chain.get() == nullptr) break;
          // The link is stored on both sides, so the chain's list and the mark's chain id have to
          // be set together.
          chain->add(*clone);
          clone->setKotenKette(chain->objectId());
          if (context == AcDb::kDcCopy) clone->renormalize();
          break;
        }
        // These contexts leave the chain membership alone and only renormalize the copy.
        case AcDb::kDcExplode:
        case AcDb::kDcInsert:
        case AcDb::kDcWblkObjects:
          clone->renormalize();
          break;
        default:
          break;
      }
    }
  } catch (...) {
    // The host must not hear of it; the walk ends.
  }
}

void LMEventReactor::initialDwgFileOpenComplete(AcDbDatabase* db) {
  // Links that lead nowhere sound go before anything follows them.
  trvRepairElevationLinks(db);
}
