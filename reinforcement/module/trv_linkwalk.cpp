#include "trv_linkwalk.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The objects each walk of this thread stands on, outermost first.
std::vector<std::pair<TRV_LinkWalk, const void*>>& steps() {
  thread_local std::vector<std::pair<TRV_LinkWalk, const void*>> path;
  return path;
}

}  // namespace

TRV_CLinkStep::TRV_CLinkStep(TRV_LinkWalk walk, const void* object) {
  auto& path = steps();
  const auto depth = std::count_if(path.begin(), path.end(), [walk](const auto& step) { return step.first == walk; });
  if (depth >= kMaxDepth || std::find(path.begin(), path.end(), std::make_pair(walk, object)) != path.end()) return;
  path.emplace_back(walk, object);
  m_Entered = true;
}

TRV_CLinkStep::~TRV_CLinkStep() {
  if (m_Entered) steps().pop_back();
}
