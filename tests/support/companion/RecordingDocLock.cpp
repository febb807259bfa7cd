/*
 * Logs each lock or unlock and adjusts the depth before the observer runs, so it sees updated
 * state.
 */
#include "RecordingDocLock.h"

namespace companion {

void RecordingDocLock::lockDocument(const AcDbDatabase* db) {
  m_calls.push_back({true, db});
  ++m_depth;
  if (m_observer) m_observer(m_calls.back());
}

void RecordingDocLock::unlockDocument() {
  m_calls.push_back({false, nullptr});
  --m_depth;
  if (m_observer) m_observer(m_calls.back());
}

}  // namespace companion
