#pragma once
#include "AcArray.h"
#include "AcRxEvent.h"
#include "trv_base_api.h"

class AcDbDatabase;

// Base of the per-document holders: the manager tells each holder to drop a drawing's
// entry when the host destroys the drawing's database.
class TRV_BASE_API TRV_CDocDataBase {
 public:
  virtual void remove(AcDbDatabase* db) = 0;

 protected:
  // Holders are destroyed through their own type.
  ~TRV_CDocDataBase() = default;
};

// The one per-document data manager of the process. It hears the host's database
// destruction and passes it to every attached holder, in attach order.
class TRV_BASE_API TRV_CMDIDataManager : public AcRxEventReactor {
 public:
  static TRV_CMDIDataManager* instance();
  // Deletes the manager and takes its reactor off the host. Holders attached to it stay
  // attached and are handed to the next manager that instance() creates.
  static void destroy();

  ~TRV_CMDIDataManager() override;
  TRV_CMDIDataManager& operator=(const TRV_CMDIDataManager& other);

  void attach(TRV_CDocDataBase* holder);
  void detach(TRV_CDocDataBase* holder);
  void databaseToBeDestroyed(AcDbDatabase* db) override;

  // Holders attached to whichever manager exists; null when there is none. Used by
  // holders that are going away, which must not bring a manager into being.
  static void detachFromCurrent(TRV_CDocDataBase* holder);
  int numHolders() const { return m_holders.length(); }

 private:
  TRV_CMDIDataManager();

  AcArray<TRV_CDocDataBase*> m_holders{0, 8};
  static TRV_CMDIDataManager* m_pInstance;
};

TRV_BASE_API TRV_CMDIDataManager* trv_getMDIDataManager();
