// The per-viewport data map, with the layings' label angle as its record: the key a draw
// context gives, new viewports starting from the first entry, the record in both formats,
// keys that are not filed, and damaged records.
#include "TRV_CVpDepData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbLine.h"
#include "AcDbViewport.h"
#include "../barmarks/BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"
#include "TRV_CMeshParam.h"
#include "TRV_CSLSoBData.h"
#include "TRV_CVpDepData_record.h"

using namespace recorditems;

namespace {

using AngleMap = TRV_CVpDepData<TRV_CSLSoBData>;

class VpDepData : public BarMarkValueFixture {
 protected:
  // The base SetUp comes first because the viewports are appended to the paper space of its m_db.
  // Real viewports are needed to get ids that are valid as keys, since the record leaves out
  // invalid ones.
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    m_ViewportA = testsupport::appendEntityId(m_db->paperSpaceId(), new AcDbViewport());
    m_ViewportB = testsupport::appendEntityId(m_db->paperSpaceId(), new AcDbViewport());
  }
  static void perViewport(int on) { TRV_CMeshParam::instanceNc()->setTbPerVp(on); }

  // A new entry starts as a copy of the first one, but each angle is assigned straight after its
  // lookup, so the order of the list does not affect the values.
  static AngleMap withAngles(const std::vector<std::pair<AcDbObjectId, double>>& entries) {
    AngleMap map;
    for (const auto& [key, angle] : entries) map.getDataIdNc(key).m_Angle4Block = angle;
    return map;
  }

  AcDbObjectId m_ViewportA, m_ViewportB;
};

TEST_F(VpDepData, DrawContextsGiveTheirViewportOnlyWhileLabelsArePerViewport) {
  companion::InstalledMeshField meshField;
  // The companion's current viewport is B while the viewport draw names A, so the resulting key
  // tells which of the two sources was used.
  meshField.currentViewport = m_ViewportB;
  HostRecordingWorldDraw world;
  HostRecordingViewportDraw inViewport;
  inViewport.view.viewportObjectId = m_ViewportA;
  struct Case {
    int perViewport;
    const AcGiCommonDraw* draw;
    AcDbObjectId key;
  };
  const AcDbObjectId null;
  // With the switch at 0 every context gives the null key, even a viewport draw. At 1 the viewport
  // draw gives its own viewport, and the world draw and the missing draw fall back to the
  // companion's current one.
  for (const Case& c : {Case{0, nullptr, null}, Case{0, &world, null}, Case{0, &inViewport, null},
                        Case{1, nullptr, m_ViewportB}, Case{1, &world, m_ViewportB},
                        Case{1, &inViewport, m_ViewportA}}) {
    SCOPED_TRACE(std::to_string(c.perViewport) + (c.draw == nullptr ? " none" : c.draw == &world ? " world" : " vp"));
    perViewport(c.perViewport);
    // The key is compared directly because a lookup under a wrong key would insert a copy of the
    // first entry and still return 0.5.
    EXPECT_EQ(trvVpDepDataKey(c.draw), c.key);
    AngleMap map;
    map.getDataNc(c.draw).m_Angle4Block = 0.5;
    // The size is checked before getDataId, which would itself add an entry for a key that is not
    // there.
    EXPECT_EQ(map.size(), 1);
    EXPECT_EQ(map.getDataId(c.key).m_Angle4Block, 0.5);
  }
}

// The switch is on, yet a world draw or no draw gives the null key, since there is no companion to
// ask for the current viewport.
TEST_F(VpDepData, WithoutTheCompanionOnlyAViewportDrawNamesAViewport) {
  perViewport(1);
  HostRecordingWorldDraw world;
  HostRecordingViewportDraw inViewport;
  inViewport.view.viewportObjectId = m_ViewportA;
  EXPECT_TRUE(trvVpDepDataKey(&world).isNull());
  EXPECT_TRUE(trvVpDepDataKey(nullptr).isNull());
  EXPECT_EQ(trvVpDepDataKey(&inViewport), m_ViewportA);
}

TEST_F(VpDepData, ANewViewportStartsFromTheFirstEntryAndAnEmptyMapFromTheDefault) {
  AngleMap empty;
  EXPECT_EQ(empty.getDataId(m_ViewportB).m_Angle4Block, 0.0);
  EXPECT_EQ(empty.size(), 1);  // the const lookup inserts too

  AngleMap map = withAngles({{m_ViewportB, 2.0}});
  EXPECT_EQ(map.getDataIdNc(m_ViewportA).m_Angle4Block, 2.0);
  // The null entry is the third one made and copies 2.0 like the one for A. It is then changed to
  // 1.0, so that an entry copied from it can be told from one copied from A or B.
  TRV_CSLSoBData& shared = map.getDataIdNc(AcDbObjectId::kNull);
  EXPECT_EQ(shared.m_Angle4Block, 2.0);
  shared.m_Angle4Block = 1.0;
  // The null key sorts first, so later viewports start from it.
  const AcDbObjectId viewportC = testsupport::appendEntityId(m_db->paperSpaceId(), new AcDbViewport());
  EXPECT_EQ(map.getData(nullptr).m_Angle4Block, 1.0);
  EXPECT_EQ(map.getDataId(viewportC).m_Angle4Block, 1.0);
  // Changing the entry that others start from leaves existing ones alone: the copy is made once,
  // on insertion.
  EXPECT_EQ(map.getDataId(m_ViewportB).m_Angle4Block, 2.0);
  // The four entries are B, A, null and viewport C; getData(nullptr) found the null entry and
  // added nothing.
  EXPECT_EQ(map.size(), 4);
}

TEST_F(VpDepData, WritesNullAndValidKeysOnlyAndBothFormatsReadBack) {
  // The id outlives its database, which is destroyed at the end of the block. That makes a key
  // which is neither null nor valid, as the two assertions below confirm before the test relies on
  // it.
  AcDbObjectId gone;
  {
    AcDbDatabase other;
    gone = testsupport::appendEntityId(other.modelSpaceId(), new AcDbLine());
  }
  ASSERT_FALSE(gone.isNull());
  ASSERT_FALSE(gone.isValid());
  const AcDbObjectId null;
  const AngleMap map = withAngles({{null, 0.25}, {gone, 9.0}, {m_ViewportA, 1.5}});
  HostDwgItemFiler dwg;
  HostDxfItemFiler dxf;
  ASSERT_EQ(map.dwgOutFields(&dwg), Acad::eOk);
  ASSERT_EQ(map.dxfOutFields(&dxf), Acad::eOk);
  // The count is 2 although the map holds three entries: it has to match the pairs that follow,
  // and the entry under the dead id is left out of both. Each pair is the key and then its angle,
  // with the null key first.
  const std::vector<Item> expected = {{90, I32(2)}, {330, Id{null}}, {40, 0.25}, {330, Id{m_ViewportA}}, {40, 1.5}};
  expectSameItems(dwg, expected);
  expectSameItems(dxf, expected);

  // Reading replaces what the map holds, as an undo or a DXF re-read of a live owner needs.
  dxf.rewind();
  // Both maps start with an entry for B that must vanish. The DWG one also holds A at 0.0, which
  // must become 1.5.
  AngleMap fromDwg = withAngles({{m_ViewportB, 3.0}, {m_ViewportA, 0.0}});
  AngleMap fromDxf = withAngles({{m_ViewportB, 3.0}});
  EXPECT_EQ(fromDwg.dwgInFields(&dwg, 807), Acad::eOk);
  EXPECT_EQ(fromDxf.dxfInFields(&dxf, 807), Acad::eOk);
  EXPECT_TRUE(dwg.atEnd());
  for (const AngleMap* read : {&fromDwg, &fromDxf}) {
    EXPECT_EQ(read->size(), 2);
    EXPECT_EQ(read->getDataId(null).m_Angle4Block, 0.25);
    EXPECT_EQ(read->getDataId(m_ViewportA).m_Angle4Block, 1.5);
    // B is looked for through entries(), because getDataId would insert it.
    EXPECT_EQ(read->entries().count(m_ViewportB), 0u);
  }
  EXPECT_EQ(boxes(), 0u);
}

// A count that is negative or far too large is refused, as is a key of the wrong type. In the last
// row the count promises two entries but the items end after the second key, so B has a key and no
// angle.
TEST_F(VpDepData, DamagedRecordsAnswerTheBadRecordStatusAndStoreNoHalfEntry) {
  struct Case {
    const char* what;
    std::vector<Item> items;
  };
  const Case cases[] = {
      {"negative count", {{90, I32(-1)}}},
      {"huge count", {{90, I32(100000)}}},
      {"text for a key", {{90, I32(1)}, {1, std::string("vp")}, {40, 1.0}}},
      {"missing record", {{90, I32(2)}, {330, Id{m_ViewportA}}, {40, 1.0}, {330, Id{m_ViewportB}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostDwgItemFiler dwg;
    writeItems(dwg, c.items);
    HostDxfItemFiler dxf;
    writeItems(dxf, c.items);
    AngleMap fromDwg, fromDxf;
    // The same damage is reported with a different status for each format.
    EXPECT_EQ(fromDwg.dwgInFields(&dwg, 807), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(fromDxf.dxfInFields(&dxf, 807), Acad::eBadDxfSequence);
    // contains does not insert, unlike the lookups. B occurs only in the last row's items, so that
    // is the row where this check matters.
    EXPECT_FALSE(fromDwg.contains(m_ViewportB));
    EXPECT_FALSE(fromDxf.contains(m_ViewportB));
  }
}

}  // namespace
