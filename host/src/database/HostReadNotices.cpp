/*
 * Passes messages about objects to one process-wide listener and drops them when none is set.
 * Messages about the record in hand can be held back: while a RecordRead is in scope, the two
 * InRecord calls collect into it, and readWhole sends them on. HostDrawingRead keeps a similar
 * chain of the databases being read. Separately, a list pairs classes with test functions, found
 * by an entity's class, and loses a class's entry when that class is deleted.
 */
#include "HostReadNotices.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "AcDbEntity.h"
#include "AcDbProxyObject.h"
#include "AcRxClass.h"
#include "HostBuiltinClasses.h"

namespace {
HostReadNotices::RecordRead* g_RecordRead = nullptr;
HostDrawingRead* g_DrawingRead = nullptr;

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

void HostReadNotices::tellErased(const AcDbObject& object, const std::string& message) {
  if (currentListener()) currentListener()(object, message, Kind::kErased);
}

// Hands back the listener it replaces, so a caller can put it back later; an empty one turns the
// messages off.
HostReadNotices::Listener HostReadNotices::setListener(Listener listener) {
  Listener previous = std::move(currentListener());
  currentListener() = std::move(listener);
  return previous;
}

// The stored class name must equal the name of cls, so a proxy of a class derived from cls does
// not count.
bool HostReadNotices::isNewerRecord(const AcDbObject& object, const AcRxClass* cls) {
  if (cls == nullptr) return false;
  if (const auto* proxy = AcDbProxyObject::cast(&object))
    return proxy->isNewerRecord() && proxy->record().className == cls->name();
  if (const auto* proxy = AcDbProxyEntity::cast(&object))
    return proxy->isNewerRecord() && proxy->record().className == cls->name();
  return false;
}

void HostReadNotices::tellValueTakenInRecord(const std::string& message) {
  if (g_RecordRead != nullptr) g_RecordRead->m_Taken.push_back(message);
}

// Each group code is kept once per record: 70, 71, 70 leaves two entries and so two notices.
void HostReadNotices::tellLowBitsTakenInRecord(int groupCode) {
  if (g_RecordRead == nullptr) return;
  std::vector<int>& codes = g_RecordRead->m_LowBitsTaken;
  if (std::find(codes.begin(), codes.end(), groupCode) == codes.end()) codes.push_back(groupCode);
}

// Records may nest: the innermost one collects, and the outer one resumes when it ends, so they
// must end in reverse order.
HostReadNotices::RecordRead::RecordRead(const AcDbObject& object) : m_Object(object), m_Outer(g_RecordRead) {
  g_RecordRead = this;
}

HostReadNotices::RecordRead::~RecordRead() { g_RecordRead = m_Outer; }

// A record that ends without this call takes its held messages with it. Clearing the lists keeps a
// second call from repeating them.
void HostReadNotices::RecordRead::readWhole() {
  for (const std::string& message : m_Taken) tellValueTaken(m_Object, message);
  m_Taken.clear();
  for (int code : m_LowBitsTaken)
    tell(m_Object, "group " + std::to_string(code) + " holds a value beyond 16 bits; taken as its low 16 bits");
  m_LowBitsTaken.clear();
}

HostDrawingRead::HostDrawingRead(const AcDbDatabase* db) : m_Db(db), m_Outer(g_DrawingRead) { g_DrawingRead = this; }

HostDrawingRead::~HostDrawingRead() { g_DrawingRead = m_Outer; }

// Walks outwards through the whole chain, so a database still counts while another is read inside
// its read.
bool HostDrawingRead::isBeingRead(const AcDbDatabase* db) {
  for (const HostDrawingRead* read = g_DrawingRead; read != nullptr; read = read->m_Outer)
    if (read->m_Db == db) return true;
  return false;
}

namespace {
struct GraphicsTest {
  const AcRxClass* cls;
  HostReadGraphics::DrawsNothing test;
  bool askedAlways;
};
std::vector<GraphicsTest>& graphicsTests() {
  static std::vector<GraphicsTest> tests;
  return tests;
}
// A class that goes takes its test with it.
const bool kTestsGoWithTheirClass =
    hostOnClassDeletion([](const AcRxClass* deleted) { HostReadGraphics::setTest(deleted, nullptr); });
}  // namespace

// Removing first leaves at most one entry per class; a null test just removes.
void HostReadGraphics::setTest(const AcRxClass* cls, DrawsNothing test, bool askedAlways) {
  auto& tests = graphicsTests();
  tests.erase(std::remove_if(tests.begin(), tests.end(), [cls](const GraphicsTest& entry) { return entry.cls == cls; }),
              tests.end());
  if (cls != nullptr && test != nullptr) tests.push_back({cls, test, askedAlways});
}

bool HostReadGraphics::askedAlways(DrawsNothing test) {
  const auto& tests = graphicsTests();
  return std::any_of(tests.begin(), tests.end(),
                     [test](const GraphicsTest& entry) { return entry.test == test && entry.askedAlways; });
}

// The first entry that fits wins, in the order of registration, and setting a test again moves its
// class to the end.
HostReadGraphics::DrawsNothing HostReadGraphics::testFor(const AcDbEntity& entity) {
  (void)kTestsGoWithTheirClass;
  for (const GraphicsTest& entry : graphicsTests())
    if (entity.isKindOf(entry.cls)) return entry.test;
  return nullptr;
}
