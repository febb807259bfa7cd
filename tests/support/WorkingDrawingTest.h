#pragma once
// A test with a working drawing of its own, English texts and assertion boxes answered at once
// and counted; the previous working drawing and locale come back afterwards.
#include <gtest/gtest.h>

#include <cstddef>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "HostMessageBoxes.h"
#include "WinLocale.h"

namespace testsupport {

class WorkingDrawingTest : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    m_locale = GetThreadLocale();
    SetThreadLocale(0x0409);
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
    m_db = nullptr;
    SetThreadLocale(m_locale);
    host::MessageBoxes::reset();
  }
  static std::size_t boxes() { return host::MessageBoxes::log().size(); }

  LCID m_locale = 0;
  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
};

}  // namespace testsupport
