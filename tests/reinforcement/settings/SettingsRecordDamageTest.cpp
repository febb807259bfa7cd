// Damaged records of the settings objects, over every place a record can end early: a DWG
// record of the reinforcement parameters, style or mesh style cut anywhere (inside a nested
// line, text, arrangement or anchorage record too) stops reading with one box and the
// record's status.
#include <gtest/gtest.h>

#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "HostDwgItemFiler.h"
#include "HostMessageBoxes.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "WinLocale.h"

namespace {

class SettingsRecordDamage : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDOK);
    SetThreadLocale(0x0409);
    TRV_CRcStyle::rxInit();
    TRV_CMeshStyle::rxInit();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
    host::MessageBoxes::reset();
  }

  // Boxes other than the one-time warning about older records.
  static std::size_t assertionBoxes() {
    std::size_t count = 0;
    for (const auto& box : host::MessageBoxes::log()) count += box.type != (MB_OK | MB_ICONEXCLAMATION);
    return count;
  }

  // Reads each cut of the written record (every length short of the whole) with `read`,
  // expecting `status` and one box each time.
  template <class Read>
  static void everyCut(const HostDwgItemFiler& written, Acad::ErrorStatus status, Read read) {
    const std::vector<HostDwgItem>& items = written.items();
    ASSERT_GT(items.size(), 10u);
    for (std::size_t length = 1; length < items.size(); ++length) {
      SCOPED_TRACE(length);
      std::vector<HostDwgItem> cut(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(length));
      HostDwgItemFiler filer;
      filer.swapItems(cut);
      host::MessageBoxes::clearLog();
      EXPECT_EQ(read(filer), status);
      EXPECT_EQ(assertionBoxes(), 1u);
    }
  }

  template <class Style>
  Style* newStyleInDrawing() {
    auto* style = new Style();
    AcDbObjectId id;
    EXPECT_EQ(m_db->addAcDbObject(id, style), Acad::eOk);
    return style;
  }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
};

TEST_F(SettingsRecordDamage, TheReinforcementParametersCutAnywhereShowOneBox) {
  HostDwgItemFiler written;
  ASSERT_EQ(TRV_CRcParam::instance(m_db)->dwgOutFields(&written), Acad::eOk);
  everyCut(written, Acad::eDwgObjectImproperlyRead, [&](HostDwgItemFiler& filer) {
    AcDbDatabase db;
    return TRV_CRcParam::instanceNc(&db)->dwgInFields(&filer);
  });
}

TEST_F(SettingsRecordDamage, TheStylesCutAnywhereShowOneBox) {
  {
    TRV_CRcStyle* style = newStyleInDrawing<TRV_CRcStyle>();
    HostDwgItemFiler written;
    ASSERT_EQ(style->dwgOutFields(&written), Acad::eOk);
    everyCut(written, Acad::eDwgObjectImproperlyRead, [&](HostDwgItemFiler& filer) {
      TRV_CRcStyle* read = newStyleInDrawing<TRV_CRcStyle>();
      const Acad::ErrorStatus es = read->dwgInFields(&filer);
      read->close();
      return es;
    });
    style->close();
  }
  {
    TRV_CMeshStyle* style = newStyleInDrawing<TRV_CMeshStyle>();
    HostDwgItemFiler written;
    ASSERT_EQ(style->dwgOutFields(&written), Acad::eOk);
    everyCut(written, Acad::eDwgObjectImproperlyRead, [&](HostDwgItemFiler& filer) {
      TRV_CMeshStyle* read = newStyleInDrawing<TRV_CMeshStyle>();
      const Acad::ErrorStatus es = read->dwgInFields(&filer);
      read->close();
      return es;
    });
    style->close();
  }
}

}  // namespace
