// Damaged records of the settings objects: a DWG record of the reinforcement parameters,
// style or mesh style cut anywhere (inside a nested line, text, arrangement, anchorage record
// or block too) stops reading with one box and the record's status; a count of the mesh
// parameters larger than the items that follow stops the DXF record with 52 and one box, and
// nothing is made up for it.
#include <gtest/gtest.h>

#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "TRV_CMeshParam.h"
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

TEST_F(SettingsRecordDamage, MeshParameterCountsBeyondTheItemsThatFollowStopWithOneBox) {
  AcDbDatabase source;
  HostDxfItemFiler written;
  ASSERT_EQ(TRV_CMeshParam::instance(&source)->dxfOutFields(&written), Acad::eOk);
  const std::vector<HostDxfItem>& items = written.items();
  struct Case {
    std::size_t at;  // the count's item in the record
    short code;
    Adesk::Int32 count;
  };
  const Case cases[] = {
      {16, 70, 32767},      {19, 70, 2},        {22, 70, 1000},  // steel, mesh, concrete grades
      {28, 90, 5},          {28, 90, INT32_MAX},                // list meshes
      {29, 90, 1000},       {29, 90, INT32_MAX},                // drawing meshes
      {30, 90, 1},          {30, 90, 99999},                    // standard meshes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.at << ": " << c.count);
    ASSERT_LT(c.at, items.size());
    ASSERT_EQ(items[c.at].code, c.code);
    HostDxfItemFiler filer;
    for (std::size_t i = 0; i < items.size(); ++i) {
      HostDxfItem item = items[i];
      if (i == c.at) item.integer = c.count;
      ASSERT_EQ(filer.appendItem(item), Acad::eOk);
    }
    filer.rewind();
    host::MessageBoxes::clearLog();
    AcDbDatabase target;
    TRV_CMeshParam* param = TRV_CMeshParam::instanceNc(&target);
    EXPECT_EQ(param->dxfInFields(&filer), Acad::eBadDxfSequence);
    EXPECT_EQ(assertionBoxes(), 1u);
    EXPECT_EQ(param->getInitDone(), 0);
    CStringArray lists, drawings;
    param->getAllLima().getLimaNames(lists);
    param->getAllLima().getZeimaNames(drawings);
    EXPECT_EQ(lists.GetSize() + drawings.GetSize(), 0);
  }
}

}  // namespace
