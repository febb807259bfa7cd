#pragma once
// The frame of one step of a walk over the links between reinforcement objects (child lists,
// parent ids). A damaged drawing can close these links into a cycle or chain them deeper than
// any sound tree (bar mark, laying line, set of bars, single bar): a step on an object that the
// same walk already stands on, or one deeper than the bound, does not enter, and the walk
// passes the object over as it passes over a child that does not open.
#include "trv_rein_api.h"

enum class TRV_LinkWalk {
  kBarCount,      // the bars below a laying
  kBarsInExtents, // the bars lying in an extents
  kAllBars,       // every bar below a laying
  kArrowUpdate,   // the arrow update handed down
  kProxySave,     // the proxy graphics of a laying and those below it
  kCheck,         // the consistency checks of the children
  kSetList,       // up the parents to the laying line
  kRedraw,        // a redraw request climbing the parents
};

class TRV_REIN_API TRV_CLinkStep {
 public:
  // A sound tree is four levels deep; the bound leaves room and keeps the stack small.
  static constexpr int kMaxDepth = 16;

  TRV_CLinkStep(TRV_LinkWalk walk, const void* object);
  ~TRV_CLinkStep();
  TRV_CLinkStep(const TRV_CLinkStep&) = delete;
  TRV_CLinkStep& operator=(const TRV_CLinkStep&) = delete;

  // False when the object is on this walk already or the walk is too deep: go no further.
  bool entered() const { return m_Entered; }

 private:
  bool m_Entered = false;
};
