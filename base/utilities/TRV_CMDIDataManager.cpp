/*
 * Keeps the list of per-document data holders and tells them when a database is about to be
 * destroyed. The manager is created on first use and registers itself for host events. If it is
 * destroyed while holders remain, they wait in a static list that the next manager takes over.
 */
#include "TRV_CMDIDataManager.h"

#include "AcRxDictionary.h"

TRV_CMDIDataManager* TRV_CMDIDataManager::m_pInstance = nullptr;

namespace {

// Holders of a manager that was destroyed, waiting for the next one.
AcArray<TRV_CDocDataBase*>& waitingHolders() {
  static AcArray<TRV_CDocDataBase*> holders(0, 8);
  return holders;
}

// Null when the registry has no such entry, which is why callers test the result.
AcRxEvent* hostEvents() { return AcRxEvent::cast(acrxSysRegistry()->at("AcRxEvent")); }

}  // namespace

TRV_CMDIDataManager::TRV_CMDIDataManager() {
  m_holders = waitingHolders();
  waitingHolders().removeAll();
  if (AcRxEvent* events = hostEvents()) events->addReactor(this);
}

TRV_CMDIDataManager::~TRV_CMDIDataManager() {
  if (AcRxEvent* events = hostEvents()) events->removeReactor(this);
}

TRV_CMDIDataManager& TRV_CMDIDataManager::operator=(const TRV_CMDIDataManager& other) {
  m_holders = other.m_holders;
  return *this;
}

TRV_CMDIDataManager* TRV_CMDIDataManager::instance() {
  if (m_pInstance == nullptr) m_pInstance = new TRV_CMDIDataManager();
  return m_pInstance;
}

void TRV_CMDIDataManager::destroy() {
  if (m_pInstance == nullptr) return;
  // Saved before the delete, because the list dies with the manager.
  waitingHolders().append(m_pInstance->m_holders);
  delete m_pInstance;
  m_pInstance = nullptr;
}

void TRV_CMDIDataManager::attach(TRV_CDocDataBase* holder) { m_holders.append(holder); }

void TRV_CMDIDataManager::detach(TRV_CDocDataBase* holder) { m_holders.remove(holder); }

// A holder may outlive the manager, so it is removed from whichever list has it now, without
// creating a manager.
void TRV_CMDIDataManager::detachFromCurrent(TRV_CDocDataBase* holder) {
  if (m_pInstance != nullptr)
    m_pInstance->detach(holder);
  else
    waitingHolders().remove(holder);
}

void TRV_CMDIDataManager::databaseToBeDestroyed(AcDbDatabase* db) {
  // By index over a copy: a holder's remove may delete objects that own holders.
  const AcArray<TRV_CDocDataBase*> holders = m_holders;
  // Holders detached since the copy was taken are skipped before their pointer is used.
  for (int i = 0; i < holders.length(); ++i)
    if (m_holders.contains(holders[i])) holders[i]->remove(db);
}

TRV_CMDIDataManager* trv_getMDIDataManager() { return TRV_CMDIDataManager::instance(); }
