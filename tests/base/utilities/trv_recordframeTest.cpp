// The frame of guarded overrides: open assertion, exception to status, report once per site.
#include "trv_recordframe.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "AcDbDatabase.h"
#include "HostCommandLine.h"
#include "HostMessageBoxes.h"
#include "trv_utilities.h"

namespace {

// Counts the reports in the captured text by the phrase they carry. Each search resumes one
// character past the last hit, so a hit isn't found twice, and an empty text gives 0.
std::size_t criticalLines(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("Kritischer Fehler"); at != std::string::npos;
       at = text.find("Kritischer Fehler", at + 1))
    ++count;
  return count;
}

// Two distinct sites, each a guarded writer that throws.
Acad::ErrorStatus failingWriter(const AcDbObject* object) {
  // The lambda names its return type because a body that only throws would otherwise be deduced as
  // void.
  return trvGuardedRecord(object, kTrvReadOpen, []() -> Acad::ErrorStatus { throw std::runtime_error("x"); });
}
Acad::ErrorStatus otherFailingWriter(const AcDbObject* object) {
  // An int is not a std::exception, so the frame needs a handler that catches whatever is thrown.
  return trvGuardedRecord(object, kTrvReadOpen, []() -> Acad::ErrorStatus { throw 1; });
}

// One site, a line of a template, made for two classes.
template <class Object>
Acad::ErrorStatus failingFor(const Object* object) {
  // FirstOwner and SecondOwner are plain structs that cannot be opened, hence kTrvNoOpenCheck.
  return trvGuardedRecord(object, kTrvNoOpenCheck, []() -> Acad::ErrorStatus { throw 1; });
}
struct FirstOwner {};
struct SecondOwner {};

class RecordFrame : public testing::Test {
 protected:
  void SetUp() override {
    // The record of which sites have reported outlives a test; without this, a site that reported
    // in an earlier test would stay silent here.
    trvRearmReports();
    m_db = new AcDbDatabase();
    m_object = new AcDbObject();
    EXPECT_EQ(m_db->addAcDbObject(m_id, m_object), Acad::eOk);
    // Closed again so that each test opens the object in the mode it needs.
    m_object->close();
  }
  void TearDown() override { delete m_db; }

  AcDbDatabase* m_db = nullptr;
  AcDbObjectId m_id;
  AcDbObject* m_object = nullptr;
};

TEST_F(RecordFrame, EachSiteReportsOnceUntilRearmed) {
  host::CommandLineCapture capture;
  ASSERT_EQ(acdbOpenObject(m_object, m_id, AcDb::kForRead), Acad::eOk);
  // Three passes over two sites make six failures but only two reports.
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(failingWriter(m_object), Acad::eNotApplicable);
    EXPECT_EQ(otherFailingWriter(m_object), Acad::eNotApplicable);
  }
  EXPECT_EQ(criticalLines(capture.text()), 2u);
  trvRearmReports();
  // Of these two failures only the first reports, so the count goes from 2 to 3.
  failingWriter(m_object);
  failingWriter(m_object);
  EXPECT_EQ(criticalLines(capture.text()), 3u);
  m_object->close();
}

TEST_F(RecordFrame, ASiteSharedByTwoClassesReportsOnceForEach) {
  host::CommandLineCapture capture;
  const FirstOwner first;
  const SecondOwner second;
  // Four failures at one source line give two reports, so the line alone cannot identify a site:
  // the class counts too.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(failingFor(&first), Acad::eNotApplicable);
    EXPECT_EQ(failingFor(&second), Acad::eNotApplicable);
  }
  EXPECT_EQ(criticalLines(capture.text()), 2u);
}

// The older-version warning is re-armed with the sites.
TEST_F(RecordFrame, RearmingAlsoRearmsTheOlderVersionWarning) {
  host::MessageBoxes::reset();
  trv_warnOnNewVersion(1, 2, "NoSuchApplication.arx");
  trv_warnOnNewVersion(1, 2, "NoSuchApplication.arx");
  EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
  trvRearmReports();
  trv_warnOnNewVersion(1, 2, "NoSuchApplication.arx");
  EXPECT_EQ(host::MessageBoxes::log().size(), 2u);
  host::MessageBoxes::reset();
}

TEST_F(RecordFrame, TheBodysStatusPassesAndAnExceptionGivesTheChosenStatus) {
  ASSERT_EQ(acdbOpenObject(m_object, m_id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(trvGuardedRecord(m_object, kTrvWriteOpen, [] { return Acad::eMakeMeProxy; }), Acad::eMakeMeProxy);
  // The thrown value is itself a status, and eOk at that. It must not pass for the body's result;
  // the status given as the third argument is returned.
  EXPECT_EQ(trvGuardedRecord(m_object, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead,
                             []() -> Acad::ErrorStatus { throw Acad::eOk; }),
            Acad::eDwgObjectImproperlyRead);
  m_object->close();
}

// A reader on an object open for read, or a writer on a closed one, never runs its body.
TEST_F(RecordFrame, TheOpenAssertionStopsTheBodyAndReports) {
  host::CommandLineCapture capture;
  bool ran = false;
  const auto body = [&] {
    ran = true;
    return Acad::eOk;
  };
  ASSERT_EQ(acdbOpenObject(m_object, m_id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(trvGuardedRecord(m_object, kTrvReadOpen, body), Acad::eOk);
  EXPECT_TRUE(ran);
  // Cleared once for both refusals below, so the later check covers the two of them.
  ran = false;
  EXPECT_EQ(trvGuardedRecord(m_object, kTrvWriteOpen, body), Acad::eNotApplicable);
  m_object->close();
  EXPECT_EQ(trvGuardedRecord(static_cast<const AcDbObject*>(m_object), kTrvReadOpen, body),
            Acad::eNotApplicable);
  EXPECT_FALSE(ran);
  // The two refused calls stand on different lines and so count as two sites; the accepted read
  // adds no report.
  EXPECT_EQ(criticalLines(capture.text()), 2u);
  // The object is still closed here, but without the open check the body runs.
  EXPECT_EQ(trvGuardedRecord(m_object, kTrvNoOpenCheck, body), Acad::eOk);
  EXPECT_TRUE(ran);
}

}  // namespace
