/*
 * Finds or creates a drawing's style dictionary and carries its entries along when objects are
 * cloned into another drawing. The deep-clone route merges entry by entry and fills the id
 * mapping, while the wblock route clones the dictionary object whole. Both take their two
 * databases from the mapping and must run before references are translated, because that is when
 * the pairs they add are used.
 */
#include "trv_positioningstyles.h"

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbIdMapping.h"
#include "TRVCPositioningStyle.h"
#include "trv_moduleglue.h"

namespace {

constexpr const char* kSource = "PosSymbol";

void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, kSource, line);
}

// The caller passes its own line number, so a failed close is reported where it happened and not
// here.
void closeReported(AcDbObject* object, int line) {
  const Acad::ErrorStatus es = object->close();
  assertThat(es == Acad::eOk, acadErrorStatusText(es), line);
}

// The mapping's source and destination; a missing source is the destination.
void mappingDatabases(AcDbIdMapping& idMap, AcDbDatabase*& source, AcDbDatabase*& destination) {
  source = destination = nullptr;
  Acad::ErrorStatus es = idMap.origDb(source);
  assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
  es = idMap.destDb(destination);
  assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
  if (source == nullptr) source = destination;
}

}  // namespace

Acad::ErrorStatus getPositioningDictionary(AcDbDatabase* db, AcDbObjectId& dictId, const char* name) {
  if (db == nullptr) return Acad::eNotInDatabase;
  AcDbDictionary* named = nullptr;
  // Opened for write even when the entry exists, since a missing one is added through the same
  // pointer.
  Acad::ErrorStatus es = acdbOpenObject(named, db->namedObjectsDictionaryId(), AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  if (named->getAt(name, dictId) != Acad::eOk) {
    auto* dict = new AcDbDictionary();
    es = named->setAt(name, dict, dictId);
    // After a successful setAt the dictionary belongs to the database and may only be closed.
    // After a failed one it still belongs to this function, which deletes it.
    if (es == Acad::eOk) closeReported(dict, __LINE__);
    else delete dict;
  }
  closeReported(named, __LINE__);
  return es;
}

void deepCloneStyles(AcDbIdMapping& idMap) {
  AcDbDatabase* source = nullptr;
  AcDbDatabase* destination = nullptr;
  mappingDatabases(idMap, source, destination);
  AcDbObjectId sourceDictId, destDictId;
  if (getPositioningDictionary(source, sourceDictId) != Acad::eOk) return;
  if (getPositioningDictionary(destination, destDictId) != Acad::eOk &&
      getPositioningDictionary(destination, destDictId) != Acad::eOk)
    return;
  AcDbDictionary* sourceDict = nullptr;
  if (acdbOpenObject(sourceDict, sourceDictId, AcDb::kForRead) != Acad::eOk) return;
  AcDbDictionary* destDict = nullptr;
  // The same dictionary, open for read already: it serves as both.
  if (acdbOpenObject(destDict, destDictId, AcDb::kForWrite) != Acad::eOk) destDict = sourceDict;
  AcDbDictionaryIterator* iterator = sourceDict->newIterator();
  for (; !iterator->done(); iterator->next()) {
    AcDbObject* style = nullptr;
    if (iterator->getObject(style, AcDb::kForRead) != Acad::eOk) continue;
    AcDbObjectId existing;
    // The name decides, not the content: a destination style of the same name wins, even if its
    // settings differ.
    if (destDict->getAt(iterator->name(), existing) != Acad::eOk) {
      AcDbObject* clone = nullptr;
      style->deepClone(destDict, clone, idMap, Adesk::kTrue);
      if (clone != nullptr) {
        AcDbObjectId cloneId;
        // Cloning may already have entered the clone under this name, so it is added only when the
        // name is still free.
        if (!destDict->has(iterator->name())) destDict->setAt(iterator->name(), clone, cloneId);
        clone->close();
      }
    } else {
      // Pairs the source style with the existing one, marked as not cloned, so that references in
      // cloned symbols are redirected to the destination's style.
      idMap.assign(AcDbIdPair(style->objectId(), existing, false));
    }
    style->close();
  }
  delete iterator;
  sourceDict->close();
  // When one dictionary serves as both, the close above has already released it.
  if (destDict != sourceDict) destDict->close();
}

void wblockCloneStyles(AcDbIdMapping& idMap) {
  AcDbDatabase* source = nullptr;
  AcDbDatabase* destination = nullptr;
  mappingDatabases(idMap, source, destination);
  if (source == nullptr || destination == nullptr) return;
  AcDbDictionary* named = nullptr;
  // Looked up directly for read, because getPositioningDictionary would create an empty dictionary
  // in the source.
  if (acdbOpenObject(named, source->namedObjectsDictionaryId(), AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectId dictId;
  const bool found = named->getAt(kTrvPositioningDictName, dictId) == Acad::eOk;
  named->close();
  if (!found) return;
  AcDbDictionary* dict = nullptr;
  if (acdbOpenObject(dict, dictId, AcDb::kForRead) != Acad::eOk) return;
  Acad::ErrorStatus es = dict->upgradeOpen();
  // A wblock clone follows hard ownership. Without this flag the dictionary could arrive without
  // its styles.
  if (es == Acad::eOk) dict->setTreatElementsAsHard(Adesk::kTrue);
  AcDbObject* clone = nullptr;
  es = dict->wblockClone(destination, clone, idMap, Adesk::kFalse);
  assertThat(es == Acad::eOk || es == Acad::eWasOpenForWrite,
             "es == Acad::eOk || es == Acad::eWasOpenForWrite", __LINE__);
  if (clone != nullptr) clone->close();
  dict->close();
}
