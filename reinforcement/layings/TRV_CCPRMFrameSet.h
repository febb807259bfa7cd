#pragma once
// The running-metre frames of one drawing, in address order, and the lookup of the
// frame at a point. Every set-of-bars view and mesh field asks for the frame it lies
// in when it draws, so the lookup goes through an index by position rather than over
// every frame: built when first asked, dropped whenever the set changes or one of its
// frames is opened for write or closed after it.
#include <cstddef>
#include <memory>
#include <set>

#include "AcGePoint3d.h"
#include "TRV_CDocData.h"
#include "trv_rein_api.h"

class AcDbDatabase;
class TRV_CCPRMFrame;

class TRV_REIN_API TRV_CCPRMFrameSet {
 public:
  using const_iterator = std::set<TRV_CCPRMFrame*>::const_iterator;

  TRV_CCPRMFrameSet();
  // A copy takes the frames; its index is built when it is first asked.
  TRV_CCPRMFrameSet(const TRV_CCPRMFrameSet& other);
  TRV_CCPRMFrameSet& operator=(const TRV_CCPRMFrameSet& other);
  ~TRV_CCPRMFrameSet();

  const std::set<TRV_CCPRMFrame*>& frames() const { return m_frames; }
  const_iterator begin() const { return m_frames.begin(); }
  const_iterator end() const { return m_frames.end(); }
  std::size_t size() const { return m_frames.size(); }
  bool empty() const { return m_frames.empty(); }
  std::size_t count(TRV_CCPRMFrame* frame) const { return m_frames.count(frame); }

  // Each change drops the index, also an insert of a frame already held: a frame read
  // again (undo, a second read) may have moved.
  void insert(TRV_CCPRMFrame* frame);
  void erase(const TRV_CCPRMFrame* frame);
  void clear();
  // Leaves out the erased frames.
  void dropErased();
  void invalidate();

  // The first frame in address order, erased ones left out, whose outline holds the
  // point (boundary outside); null when none.
  TRV_CCPRMFrame* frameAt(const AcGePoint3d& point);

 private:
  struct Index;
  const Index& index();

  std::set<TRV_CCPRMFrame*> m_frames;
  std::unique_ptr<Index> m_index;
};

// The frame set of each drawing (the working one for a null database).
class TRV_REIN_API TRV_CCPRMFrameSets : public TRV_CDocData<TRV_CCPRMFrameSet> {
 public:
  // Takes the frame out of every drawing's set, making no entry.
  void forget(const TRV_CCPRMFrame* frame);
  // The drawing's set without its erased frames.
  TRV_CCPRMFrameSet& live(AcDbDatabase* db = nullptr);
  // Drops the index of the drawing's set, if it has one; makes no entry.
  void invalidate(AcDbDatabase* db);
};
