#pragma once
// The companion's document lock as a recording double.
#include <functional>
#include <vector>

#include "ScopedInstall.h"
#include "TRV_CSimpleDocLock2ARX.h"

namespace companion {

// Records each lock and unlock in order. An observer, when set, runs inside each call, so
// that a test can look at the drawing while the lock is taken or given back.
class RecordingDocLock : public TRV_CSimpleDocLock2ARX {
 public:
  struct Call {
    bool lock;                // false for an unlock
    const AcDbDatabase* db;   // the database a lock was asked for; null for an unlock
  };

  void lockDocument(const AcDbDatabase* db) override;
  void unlockDocument() override;

  const std::vector<Call>& calls() const { return m_calls; }
  // Locks taken and not yet given back.
  int depth() const { return m_depth; }
  void setObserver(std::function<void(const Call&)> observer) { m_observer = std::move(observer); }

 private:
  std::vector<Call> m_calls;
  int m_depth = 0;
  std::function<void(const Call&)> m_observer;
};

// A recording lock installed as the companion's interface while it lives.
class InstalledDocLock : public RecordingDocLock {
 private:
  ScopedInstall<TRV_CSimpleDocLock2ARX> m_install{this, &TRV_CProtExtBase::getProtExt,
                                                  &TRV_CProtExtBase::setProtExt};
};

}  // namespace companion
