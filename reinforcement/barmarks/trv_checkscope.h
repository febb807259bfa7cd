#pragma once
// The frame of a consistency check of a value record: it runs neither while an undo or redo
// command runs nor inside another check of the same kind. The flag is cleared on every way
// out, an exception passing through included.
#include "TRV_DAVTransactionManager.h"
#include "trv_rein_api.h"

// The module-wide switch of the consistency checks (non-zero: they run), on from the start;
// the companion application may switch it.
extern TRV_REIN_API int DebugCheckActive;

class TRV_CCheckScope {
 public:
  explicit TRV_CCheckScope(bool& running)
      : m_Running(running), m_Runs(!running && !TRV_DAVTransactionManager::getUndoRedoActive()) {
    if (m_Runs) m_Running = true;
  }
  ~TRV_CCheckScope() {
    if (m_Runs) m_Running = false;
  }
  TRV_CCheckScope(const TRV_CCheckScope&) = delete;
  TRV_CCheckScope& operator=(const TRV_CCheckScope&) = delete;

  bool runs() const { return m_Runs; }

 private:
  bool& m_Running;
  bool m_Runs;
};
