#include "HostReadNotices.h"

namespace {
HostReadNotices::Listener& currentListener() {
  static HostReadNotices::Listener listener;
  return listener;
}
}  // namespace

void HostReadNotices::tell(const AcDbObject& object, const std::string& message) {
  if (currentListener()) currentListener()(object, message, false);
}

void HostReadNotices::tellDamage(const AcDbObject& object, const std::string& message) {
  if (currentListener()) currentListener()(object, message, true);
}

HostReadNotices::Listener HostReadNotices::setListener(Listener listener) {
  Listener previous = std::move(currentListener());
  currentListener() = std::move(listener);
  return previous;
}
