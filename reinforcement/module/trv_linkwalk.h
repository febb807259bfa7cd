#pragma once
// The frame of one step of a walk over the links between reinforcement objects (child lists,
// parent ids). A damaged drawing can close these links into a cycle, chain them deeper than
// any sound tree (bar mark, laying line, set of bars, single bar), or list one object many
// times over, directly or through others: a step on an object that the same walk already
// stands on, or one deeper than the bound, does not enter, and the walk passes the object over
// as it passes over a child that does not open. A walk remembers what it learnt of each object
// until it ends, so that it costs a constant per link however many paths lead to an object.
#include "AcDbObjectId.h"
#include "trv_rein_api.h"

class AcDbObject;

enum class TRV_LinkWalk {
  kBarCount,      // the bars below a laying (answers per object)
  kBarsInExtents, // the bars lying in an extents (gathers)
  kAllBars,       // every bar below a laying (gathers)
  kArrowUpdate,   // the arrow update handed down (gathers)
  kProxySave,     // the proxy graphics of a laying and those below it (gathers)
  kCheck,         // the consistency checks of the children (gathers)
  kSetList,       // up the parents to the laying line (one path)
  kRedraw,        // a redraw request climbing the parents (one path)
};

// Keeps a walk's memory for as long as it lives: walks begun one after another inside it
// (over the laying lines of a bar mark, say) are one walk, and an object they share is
// walked once.
class TRV_REIN_API TRV_CLinkWalk {
 public:
  explicit TRV_CLinkWalk(TRV_LinkWalk walk);
  ~TRV_CLinkWalk();
  TRV_CLinkWalk(const TRV_CLinkWalk&) = delete;
  TRV_CLinkWalk& operator=(const TRV_CLinkWalk&) = delete;

 private:
  TRV_LinkWalk m_Walk;
};

class TRV_REIN_API TRV_CLinkStep {
 public:
  // A sound tree is four levels deep; the bound leaves room and keeps the stack small.
  static constexpr int kMaxDepth = 16;

  TRV_CLinkStep(TRV_LinkWalk walk, const AcDbObject* object);
  ~TRV_CLinkStep();
  TRV_CLinkStep(const TRV_CLinkStep&) = delete;
  TRV_CLinkStep& operator=(const TRV_CLinkStep&) = delete;

  // False when the object is on this walk already or the walk is too deep: go no further. A
  // walk that gathers enters an object again only from higher up than before, where the bound
  // lets it reach further below: what it gathers is what every path would gather.
  bool entered() const { return m_Entered; }
  // True when a gathering walk meets the object for the first time (also where the bound
  // keeps it from going further): the object's own part of what is gathered goes in then, once.
  bool firstVisit() const { return m_FirstVisit; }

  // For a walk that answers: the answer the object gave before at this depth of the walk,
  // for the same question (`key` tells the walk's arguments apart), or null.
  const double* known(int key) const;
  // Keeps the answer for the rest of the walk; returns it.
  double remember(int key, double answer) const;

  // Asked of the object of `id` before it is opened as the next step, so that a list that
  // names an object many times opens it once per walk: false when the object stands on the
  // walk or a gathering walk walked it from as high up; the answer it gave at the next depth.
  static bool wouldEnter(TRV_LinkWalk walk, const AcDbObjectId& id);
  static const double* knownNext(TRV_LinkWalk walk, const AcDbObjectId& id, int key);

  // The steps this thread's walks have taken so far, entered or not: what a walk costs, in a
  // measure that does not depend on the machine.
  static unsigned long long stepsTaken();

  // An object of a drawing by its id, which its lists give before it is opened; one outside
  // any drawing by its address.
  struct Key {
    AcDbObjectId id;
    const void* address = nullptr;
    bool operator==(const Key& other) const { return id == other.id && address == other.address; }
  };

 private:
  TRV_LinkWalk m_Walk;
  Key m_Object;
  int m_Depth = 0;
  bool m_Entered = false;
  bool m_FirstVisit = false;
};

// A count held inside what a double holds: a sum or product beyond it stays at its end
// rather than turning infinite (and 0 times infinity into no number at all).
TRV_REIN_API double trvHeldCount(double count);
