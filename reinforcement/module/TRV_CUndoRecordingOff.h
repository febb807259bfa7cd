#pragma once
// Undo recording of a drawing is off for the time of a scope and back as it was on every
// exit, for work that the user must not undo piece by piece (setting up a drawing's
// dictionaries, converting the records of older drawings).
#include "AcDbDatabase.h"

class TRV_CUndoRecordingOff {
 public:
  explicit TRV_CUndoRecordingOff(AcDbDatabase* db) : m_db(db), m_wasOn(db->undoRecording()) {
    m_db->disableUndoRecording(true);
  }
  ~TRV_CUndoRecordingOff() { m_db->disableUndoRecording(!m_wasOn); }
  TRV_CUndoRecordingOff(const TRV_CUndoRecordingOff&) = delete;
  TRV_CUndoRecordingOff& operator=(const TRV_CUndoRecordingOff&) = delete;

 private:
  AcDbDatabase* m_db;
  bool m_wasOn;
};
