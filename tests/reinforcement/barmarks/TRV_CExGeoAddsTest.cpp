// Geometry additions: defaults, both records at the current version and the older layouts.
#include "TRV_CExGeoAdds.h"

#include <gtest/gtest.h>

#include "BarMarkValueFixture.h"
#include "RecordItems.h"
#include "ValueRecordReads.h"

using namespace recorditems;

namespace {

class ExGeoAdds : public BarMarkValueFixture {};

// Type and side flag of the first hook, the same pair for the second, then the two lengths. The
// length has to stay last, because the layout before version 700 is made below by cutting off the
// final item.
const std::vector<Item> kHookItems = {{70, I16(1)}, {70, Bool32{1}}, {70, I16(0)}, {70, Bool32{0}}, {40, 4.0}, {40, 4.0}};

// The first list is taken by value, so shared constants such as the hook items stay unchanged when
// something is appended.
std::vector<Item> concat(std::vector<Item> items, const std::vector<Item>& more) {
  items.insert(items.end(), more.begin(), more.end());
  return items;
}

TEST_F(ExGeoAdds, DefaultsHaveNoDiameterNoHooksAndForm10) {
  const TRV_CExGeoAdds adds;
  EXPECT_EQ(adds.getStDiam(), 0.0);
  EXPECT_EQ(adds.getNrOfHooks(), 0);
  EXPECT_EQ(adds.getShape(), 10);
  // Geometry additions standing alone have no dimension part to point to; inside extract additions
  // the same call finds one.
  EXPECT_EQ(adds.getExDimAdds(), nullptr);
  EXPECT_TRUE(adds == TRV_CExGeoAdds());
}

TEST_F(ExGeoAdds, RecordsFollowTheTableAndReadBackEqual) {
  TRV_CExGeoAdds adds;
  adds.setStDiam(12.0);
  adds.setShape(static_cast<TRV_CNBEnums::ShapeForm>(31));
  adds.getHookValuesNc().m_HookType[0] = TRV_CNBEnums::kStdHook;
  adds.getHookValuesNc().m_HookOtherSide[0] = Adesk::kTrue;
  // Sets both hook lengths at once, which gives the two closing 4.0 items of the hook data even
  // though only the first hook has a type.
  adds.getHookValuesNc().setBothLength(4.0);
  HostDwgItemFiler dwg;
  ASSERT_EQ(adds.dwgOutFields(&dwg), Acad::eOk);
  HostDxfItemFiler dxf;
  ASSERT_EQ(adds.dxfOutFields(&dxf), Acad::eOk);
  // The shape number is the one item whose width depends on the format: 32 bits in DWG, 16 bits in
  // DXF. Both variants stand in the list, each marked for its filer.
  const std::vector<Item> items =
      concat(concat({{40, 12.0}}, kHookItems), {{70, I32(31), kDwgOnly}, {70, I16(31), kDxfOnly},
                                                {310, Chunk{std::string(1, '\0')}}, {90, I32(12345663)}});
  expectSameItems(dwg, items);
  expectSameItems(dxf, items);

  TRV_CExGeoAdds fromDwg;
  TRV_CExGeoAdds fromDxf;
  readBoth(dwg, dxf, 807, fromDwg, fromDxf);
  EXPECT_TRUE(fromDwg == adds);
  EXPECT_TRUE(fromDxf == adds);
}

// Before the hook layout a single item follows the diameter, a real at version 32 and a vector at
// 99 and 105. It must be consumed without producing a hook, or the shape after it would be
// misread. The tail is present at 105 but not at 99.
TEST_F(ExGeoAdds, OlderRecordsSkipTheirHookDataAndEndEarlier) {
  const std::vector<Item> shapeItems = {{70, I32(3), kDwgOnly}, {70, I16(3), kDxfOnly}};
  const std::vector<Item> tail = {{310, Chunk{std::string(1, '\0')}}, {90, I32(12345663)}};
  struct Case {
    long version;
    std::vector<Item> items;
    int hooks;
  };
  const std::vector<Case> cases = {
      {32, concat({{40, 8.0}, {40, 1.0}}, shapeItems), 0},
      {99, concat({{40, 8.0}, {10, AcGeVector3d(1, 2, 3)}}, shapeItems), 0},
      {105, concat(concat({{40, 8.0}, {10, AcGeVector3d(1, 2, 3)}}, shapeItems), tail), 0},
      // Hook records before 700 hold one length.
      {111, concat(concat(concat({{40, 8.0}}, {kHookItems.begin(), kHookItems.end() - 1}), shapeItems), tail), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TRV_CExGeoAdds fromDwg;
    TRV_CExGeoAdds fromDxf;
    readBothFromItems(c.items, c.version, fromDwg, fromDxf);
    for (const TRV_CExGeoAdds* adds : {&fromDwg, &fromDxf}) {
      EXPECT_EQ(adds->getStDiam(), 8.0);
      EXPECT_EQ(adds->getShape(), 3);
      EXPECT_EQ(adds->getNrOfHooks(), c.hooks);
    }
  }
  EXPECT_EQ(boxes(), 0u);
}

// The text stands where the hook type is due, right after the diameter. Each format must stop
// there with its own error code and one box, which makes two in all.
TEST_F(ExGeoAdds, AnItemOfAnotherKindStopsTheReadWithOneBox) {
  const std::vector<Item> items = {{40, 8.0}, {1, std::string("no hooks")}, {70, I16(0)}};
  HostDwgItemFiler dwg;
  writeItems(dwg, items);
  HostDxfItemFiler dxf;
  writeItems(dxf, items);
  TRV_CExGeoAdds adds;
  EXPECT_EQ(adds.dwgInFields(&dwg, 807), Acad::eDwgObjectImproperlyRead);
  EXPECT_EQ(adds.dxfInFields(&dxf, 807), Acad::eBadDxfSequence);
  EXPECT_EQ(boxes(), 2u);
}

}  // namespace
