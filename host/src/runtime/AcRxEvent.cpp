/*
 * Keeps a list of reactors and tells them about database and deep-clone events; a reactor
 * overrides the events it wants, since the base versions do nothing. The fire methods each wrap
 * one reactor call in a lambda and hand it to deliver, which alone handles changes to the list
 * during a notification. The list does not own its reactors, so a reactor must be removed before
 * it is destroyed.
 */
#include "AcRxEvent.h"

#include <algorithm>

#include "AcRxClass.h"

HOST_RX_DEFINE_MEMBERS(AcRxEventReactor)
HOST_RX_DEFINE_MEMBERS(AcRxEvent)

void AcRxEventReactor::dwgFileOpened(AcDbDatabase*, const char*) {}
void AcRxEventReactor::initialDwgFileOpenComplete(AcDbDatabase*) {}
void AcRxEventReactor::databaseConstructed(AcDbDatabase*) {}
void AcRxEventReactor::databaseToBeDestroyed(AcDbDatabase*) {}
void AcRxEventReactor::beginSave(AcDbDatabase*, const char*) {}
void AcRxEventReactor::saveComplete(AcDbDatabase*, const char*) {}
void AcRxEventReactor::beginDeepClone(AcDbDatabase*, AcDbIdMapping&) {}
void AcRxEventReactor::beginDeepCloneXlation(AcDbIdMapping&, Acad::ErrorStatus*) {}
void AcRxEventReactor::abortDeepClone(AcDbIdMapping&) {}
void AcRxEventReactor::endDeepClone(AcDbIdMapping&) {}

// Null and repeated reactors are ignored, so a reactor is told once per event however often it was
// added, and one removal is enough.
void AcRxEvent::addReactor(AcRxEventReactor* reactor) {
  if (reactor != nullptr && !hasReactor(reactor)) m_reactors.push_back(reactor);
}

void AcRxEvent::removeReactor(AcRxEventReactor* reactor) {
  m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

// Compares addresses only, so deliver can ask about a reactor that an earlier call removed and
// deleted.
bool AcRxEvent::hasReactor(const AcRxEventReactor* reactor) const {
  return std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end();
}

// A reactor may add or remove reactors (itself included) while it is told something; those
// removed before their turn are skipped, those added wait for the next notification.
template <typename Call>
void AcRxEvent::deliver(Call call) {
  // With A, B and C listed, suppose A removes B and adds D. The snapshot still holds A, B and C, B
  // fails the test, and D is not in it, so only A and C are called.
  const std::vector<AcRxEventReactor*> snapshot = m_reactors;
  for (AcRxEventReactor* reactor : snapshot)
    if (hasReactor(reactor)) call(reactor);
}

void AcRxEvent::fireDwgFileOpened(AcDbDatabase* db, const char* fileName) {
  deliver([&](AcRxEventReactor* r) { r->dwgFileOpened(db, fileName); });
}
void AcRxEvent::fireInitialDwgFileOpenComplete(AcDbDatabase* db) {
  deliver([&](AcRxEventReactor* r) { r->initialDwgFileOpenComplete(db); });
}
void AcRxEvent::fireDatabaseConstructed(AcDbDatabase* db) {
  deliver([&](AcRxEventReactor* r) { r->databaseConstructed(db); });
}
void AcRxEvent::fireDatabaseToBeDestroyed(AcDbDatabase* db) {
  deliver([&](AcRxEventReactor* r) { r->databaseToBeDestroyed(db); });
}
void AcRxEvent::fireBeginSave(AcDbDatabase* db, const char* intendedName) {
  deliver([&](AcRxEventReactor* r) { r->beginSave(db, intendedName); });
}
void AcRxEvent::fireSaveComplete(AcDbDatabase* db, const char* actualName) {
  deliver([&](AcRxEventReactor* r) { r->saveComplete(db, actualName); });
}
void AcRxEvent::fireBeginDeepClone(AcDbDatabase* to, AcDbIdMapping& idMap) {
  deliver([&](AcRxEventReactor* r) { r->beginDeepClone(to, idMap); });
}
// The reactors share one map and one status pointer, so a later reactor sees what an earlier one
// wrote and can overwrite it.
void AcRxEvent::fireBeginDeepCloneXlation(AcDbIdMapping& idMap, Acad::ErrorStatus* status) {
  deliver([&](AcRxEventReactor* r) { r->beginDeepCloneXlation(idMap, status); });
}
void AcRxEvent::fireAbortDeepClone(AcDbIdMapping& idMap) {
  deliver([&](AcRxEventReactor* r) { r->abortDeepClone(idMap); });
}
void AcRxEvent::fireEndDeepClone(AcDbIdMapping& idMap) {
  deliver([&](AcRxEventReactor* r) { r->endDeepClone(idMap); });
}
