#pragma once
#include <vector>

#include "AcRxObject.h"

class AcDbDatabase;
class AcDbIdMapping;

// Receiver of the host's application events. Every notification does nothing unless
// overridden.
class HOST_API AcRxEventReactor : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcRxEventReactor);
  AcRxEventReactor() = default;

  virtual void dwgFileOpened(AcDbDatabase* db, const char* fileName);
  virtual void initialDwgFileOpenComplete(AcDbDatabase* db);
  virtual void databaseConstructed(AcDbDatabase* db);
  virtual void databaseToBeDestroyed(AcDbDatabase* db);
  virtual void beginSave(AcDbDatabase* db, const char* intendedName);
  virtual void saveComplete(AcDbDatabase* db, const char* actualName);
  virtual void beginDeepClone(AcDbDatabase* to, AcDbIdMapping& idMap);
  virtual void beginDeepCloneXlation(AcDbIdMapping& idMap, Acad::ErrorStatus* status);
  virtual void abortDeepClone(AcDbIdMapping& idMap);
  virtual void endDeepClone(AcDbIdMapping& idMap);
};

// The host's event notifier, "AcRxEvent" in the system registry. A reactor added twice
// still hears each notification once; a removed reactor hears nothing more, also when it is
// removed while a notification is being delivered.
class HOST_API AcRxEvent : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcRxEvent);
  AcRxEvent() = default;

  void addReactor(AcRxEventReactor* reactor);
  void removeReactor(AcRxEventReactor* reactor);
  bool hasReactor(const AcRxEventReactor* reactor) const;
  int numReactors() const { return static_cast<int>(m_reactors.size()); }

  // Delivery, called by the host.
  void fireDwgFileOpened(AcDbDatabase* db, const char* fileName);
  void fireInitialDwgFileOpenComplete(AcDbDatabase* db);
  void fireDatabaseConstructed(AcDbDatabase* db);
  void fireDatabaseToBeDestroyed(AcDbDatabase* db);
  void fireBeginSave(AcDbDatabase* db, const char* intendedName);
  void fireSaveComplete(AcDbDatabase* db, const char* actualName);
  void fireBeginDeepClone(AcDbDatabase* to, AcDbIdMapping& idMap);
  void fireBeginDeepCloneXlation(AcDbIdMapping& idMap, Acad::ErrorStatus* status);
  void fireAbortDeepClone(AcDbIdMapping& idMap);
  void fireEndDeepClone(AcDbIdMapping& idMap);

 private:
  template <typename Call>
  void deliver(Call call);
  std::vector<AcRxEventReactor*> m_reactors;
};

// The notifier of the system registry.
HOST_API AcRxEvent* acrxEvent();
