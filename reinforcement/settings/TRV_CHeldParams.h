#pragma once
// The parameters a holder object files: those of its database, or, while the holder is in no
// database (a copy being cloned), parameters of its own that become its database's once it
// has one. So a copy never reads into the working drawing's parameters.
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"

template <class Params>
class TRV_CHeldParams {
 public:
  TRV_CHeldParams() = default;
  TRV_CHeldParams(const TRV_CHeldParams&) = delete;
  TRV_CHeldParams& operator=(const TRV_CHeldParams&) = delete;
  ~TRV_CHeldParams() { delete m_pPending; }

  // Where a record is read.
  Params* readTarget(AcDbDatabase* db) {
    adopt(db);
    if (db != nullptr) return Params::instanceNc(db);
    if (m_pPending == nullptr) {
      if constexpr (requires { new Params(static_cast<AcDbDatabase*>(nullptr)); })
        m_pPending = new Params(static_cast<AcDbDatabase*>(nullptr));
      else
        m_pPending = new Params();
    }
    return m_pPending;
  }
  // The parameters a record is written from.
  const Params* writeSource(AcDbDatabase* db) const {
    adopt(db);
    if (db == nullptr && m_pPending != nullptr) return m_pPending;
    return Params::instance(db);
  }
  // The holder's own parameters become those of its database, once it has one.
  void adopt(AcDbDatabase* db) const {
    if (m_pPending == nullptr || db == nullptr) return;
    if (db == acdbHostApplicationServices()->workingDatabase()) Params::assertWriteEnabled();
    Params*& slot = Params::ms_pInstance.get(db);
    delete slot;
    slot = m_pPending;
    if constexpr (requires { slot->setDatabase(db); }) slot->setDatabase(db);
    m_pPending = nullptr;
  }

 private:
  mutable Params* m_pPending = nullptr;
};
