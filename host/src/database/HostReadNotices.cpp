#include "HostReadNotices.h"

namespace {
HostReadNotices::RecordRead* g_RecordRead = nullptr;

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

void HostReadNotices::tellValueTakenInRecord(const std::string& message) {
  if (g_RecordRead != nullptr) g_RecordRead->m_Taken.push_back(message);
}

HostReadNotices::RecordRead::RecordRead(const AcDbObject& object) : m_Object(object), m_Outer(g_RecordRead) {
  g_RecordRead = this;
}

HostReadNotices::RecordRead::~RecordRead() { g_RecordRead = m_Outer; }

void HostReadNotices::RecordRead::readWhole() {
  for (const std::string& message : m_Taken) tellValueTaken(m_Object, message);
  m_Taken.clear();
}
