// Damaged records of the settings objects: a DWG record of the reinforcement parameters,
// style or mesh style cut anywhere (inside a nested line, text, arrangement, anchorage record
// or block too) stops reading with one box and the record's status; a count of the mesh
// parameters larger than the items that follow stops the DXF record with 52 and one box, and
// nothing is made up for it.
#include <gtest/gtest.h>

#include <vector>

#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "StyleRecordFixture.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"

namespace {

class SettingsRecordDamage : public StyleRecordFixture<TRV_CRcStyle> {
 protected:
  void SetUp() override {
    StyleRecordFixture::SetUp();
    TRV_CMeshStyle::rxInit();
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

  // Every cut of a style's DWG record, read into a new style of the drawing.
  template <class Style>
  void styleCuts() {
    auto* style = new Style();
    AcDbObjectId id;
    ASSERT_EQ(m_db->addAcDbObject(id, style), Acad::eOk);
    HostDwgItemFiler written;
    ASSERT_EQ(style->dwgOutFields(&written), Acad::eOk);
    style->close();
    everyCut(written, Acad::eDwgObjectImproperlyRead, [&](HostDwgItemFiler& filer) {
      auto* read = new Style();
      EXPECT_EQ(m_db->addAcDbObject(id, read), Acad::eOk);
      const Acad::ErrorStatus es = read->dwgInFields(&filer);
      read->close();
      return es;
    });
  }
};

TEST_F(SettingsRecordDamage, TheReinforcementParametersCutAnywhereShowOneBox) {
  // Entries in the nested diameters and in the string list, so that cuts fall inside them.
  TRV_CRcParam* param = TRV_CRcParam::instanceNc(m_db);
  for (double diameter : {10.0, 12.0}) {
    CString text;
    param->getSTLIinDWG().addDiameter(diameter, 0.0, text);
  }
  param->getStringList().push_back("kept");
  HostDwgItemFiler written;
  ASSERT_EQ(param->dwgOutFields(&written), Acad::eOk);
  everyCut(written, Acad::eDwgObjectImproperlyRead, [&](HostDwgItemFiler& filer) {
    AcDbDatabase db;
    return TRV_CRcParam::instanceNc(&db)->dwgInFields(&filer);
  });
}

TEST_F(SettingsRecordDamage, TheStylesCutAnywhereShowOneBox) {
  styleCuts<TRV_CRcStyle>();
  styleCuts<TRV_CMeshStyle>();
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
