#include "trv_linkwalk.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include "AcDbObject.h"

namespace {

using Key = TRV_CLinkStep::Key;

constexpr int kWalkKinds = static_cast<int>(TRV_LinkWalk::kRedraw) + 1;

std::size_t hashOf(const Key& key) {
  return std::hash<AcDbObjectId>()(key.id) ^ std::hash<const void*>()(key.address);
}

struct KeyHash {
  std::size_t operator()(const Key& key) const { return hashOf(key); }
};

struct AnswerKey {
  Key object;
  int depth;
  int question;
  bool operator==(const AnswerKey& other) const {
    return object == other.object && depth == other.depth && question == other.question;
  }
};

struct AnswerKeyHash {
  std::size_t operator()(const AnswerKey& key) const {
    return hashOf(key.object) ^ (static_cast<std::size_t>(key.depth) << 8 | static_cast<std::size_t>(key.question)) *
                                    0x9E3779B97F4A7C15u;
  }
};

// What one kind of walk of this thread knows: the objects it stands on, outermost first, and
// while it lasts, the least depth each object was entered at (walks that gather) or the
// answers found (walks that answer).
struct WalkMemory {
  int holders = 0;
  std::vector<Key> path;
  std::unordered_map<Key, int, KeyHash> shallowest;
  std::unordered_map<AnswerKey, double, AnswerKeyHash> answers;

  void hold() { ++holders; }
  void release() {
    if (--holders > 0) return;
    // A walk over very many objects leaves its tables' buckets behind: cleared, they would
    // cost every later walk their number.
    constexpr std::size_t kKeptBuckets = 1024;
    if (shallowest.bucket_count() > kKeptBuckets) decltype(shallowest)().swap(shallowest);
    if (answers.bucket_count() > kKeptBuckets) decltype(answers)().swap(answers);
    shallowest.clear();
    answers.clear();
  }
  int depth() const { return static_cast<int>(path.size()); }
  bool onPath(const Key& key) const { return std::find(path.begin(), path.end(), key) != path.end(); }
};

thread_local unsigned long long stepsTakenByThread = 0;

WalkMemory& memoryOf(TRV_LinkWalk walk) {
  thread_local WalkMemory memories[kWalkKinds];
  return memories[static_cast<int>(walk)];
}

bool gathers(TRV_LinkWalk walk) {
  switch (walk) {
    case TRV_LinkWalk::kBarsInExtents:
    case TRV_LinkWalk::kAllBars:
    case TRV_LinkWalk::kArrowUpdate:
    case TRV_LinkWalk::kProxySave:
    case TRV_LinkWalk::kCheck: return true;
    default: return false;
  }
}

Key keyOf(const AcDbObject* object) {
  const AcDbObjectId id = object != nullptr ? object->objectId() : AcDbObjectId();
  return id.isNull() ? Key{AcDbObjectId(), object} : Key{id, nullptr};
}

// Whether a gathering walk entered the key before from as high up as the depth: everything
// below it within the bound is in already.
bool walkedFrom(const WalkMemory& memory, const Key& key, int depth) {
  const auto found = memory.shallowest.find(key);
  return found != memory.shallowest.end() && found->second <= depth;
}

}  // namespace

TRV_CLinkWalk::TRV_CLinkWalk(TRV_LinkWalk walk) : m_Walk(walk) { memoryOf(m_Walk).hold(); }

TRV_CLinkWalk::~TRV_CLinkWalk() { memoryOf(m_Walk).release(); }

TRV_CLinkStep::TRV_CLinkStep(TRV_LinkWalk walk, const AcDbObject* object) : m_Walk(walk), m_Object(keyOf(object)) {
  ++stepsTakenByThread;
  WalkMemory& memory = memoryOf(walk);
  m_Depth = memory.depth();
  if (gathers(walk)) {
    // An object on the path was entered higher up. Met where the bound stops the walk, an
    // object still gives its own part, once.
    const auto [entry, first] = memory.shallowest.try_emplace(m_Object, m_Depth);
    m_FirstVisit = first;
    if (!first && entry->second <= m_Depth) return;
    entry->second = m_Depth;
  } else if (memory.onPath(m_Object)) {
    return;
  }
  if (m_Depth >= kMaxDepth) return;
  memory.hold();
  memory.path.push_back(m_Object);
  m_Entered = true;
}

TRV_CLinkStep::~TRV_CLinkStep() {
  if (!m_Entered) return;
  WalkMemory& memory = memoryOf(m_Walk);
  memory.path.pop_back();
  memory.release();
}

const double* TRV_CLinkStep::known(int key) const {
  const WalkMemory& memory = memoryOf(m_Walk);
  const auto found = memory.answers.find(AnswerKey{m_Object, m_Depth, key});
  return found != memory.answers.end() ? &found->second : nullptr;
}

double TRV_CLinkStep::remember(int key, double answer) const {
  if (m_Entered) memoryOf(m_Walk).answers[AnswerKey{m_Object, m_Depth, key}] = answer;
  return answer;
}

unsigned long long TRV_CLinkStep::stepsTaken() { return stepsTakenByThread; }

bool TRV_CLinkStep::wouldEnter(TRV_LinkWalk walk, const AcDbObjectId& id) {
  const WalkMemory& memory = memoryOf(walk);
  const Key key{id, nullptr};
  return gathers(walk) ? !walkedFrom(memory, key, memory.depth()) : !memory.onPath(key);
}

const double* TRV_CLinkStep::knownNext(TRV_LinkWalk walk, const AcDbObjectId& id, int key) {
  const WalkMemory& memory = memoryOf(walk);
  if (memory.answers.empty()) return nullptr;
  const auto found = memory.answers.find(AnswerKey{Key{id, nullptr}, memory.depth(), key});
  return found != memory.answers.end() ? &found->second : nullptr;
}

double trvHeldCount(double count) {
  if (std::isnan(count)) return 0.0;
  return std::clamp(count, -DBL_MAX, DBL_MAX);
}
