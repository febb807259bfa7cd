#include "HostReadNotices.h"

namespace {
HostReadNotices::Listener& currentListener() {
  static HostReadNotices::Listener listener;
  return listener;
}
}  // namespace

void HostReadNotices::tell(const AcDbObject& object, const std::string& message) {
  if (currentListener()) currentListener()(object, message, Kind::kNotice);
}

void HostReadNotices::tellValueTaken(const AcDbObject& object, const std::string& message) {
  if (currentListener()) currentListener()(object, message, Kind::kValueTaken);
}

void HostReadNotices::tellDamage(const AcDbObject& object, const std::string& message) {
  if (currentListener()) currentListener()(object, message, Kind::kDamage);
}

HostReadNotices::Listener HostReadNotices::setListener(Listener listener) {
  Listener previous = std::move(currentListener());
  currentListener() = std::move(listener);
  return previous;
}
