// The variable-length table as an entity: its registration and defaults, its records in both
// forms (field orders, version gates, damaged records, the self-erase of an orphan), what it
// answers the host with and without the companion, and its consistency test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbGripData.h"
#include "AcDbIdMapping.h"
#include "AcGePlane.h"
#include "BarMarkValueFixture.h"
#include "ClassRegistration.h"
#include "DrawingEntities.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostReadNotices.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMStVar.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"

using namespace recorditems;

namespace {

constexpr double kUnset = TRV_CStVarLeg::kUnset;
const Chunk kReserved{std::string(1, '\0')};

class StVarTable : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarAndTableClasses();
  }
  void TearDown() override {
    DebugCheckActive = 1;
    BarMarkValueFixture::TearDown();
  }
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }

  // A bar mark of the shape form in the drawing (no views: the records do not need them).
  AcDbObjectId markOf(int shape) {
    TRV_CExGeoAdds geo;
    geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(shape));
    return append(new TRV_CBarMark(geo));
  }

  // A record: the entity part (of `entity`, else a plain one), version, bar-mark id and
  // point, then the items.
  template <typename Filer>
  static void writeRecord(Filer& filer, long version, AcDbObjectId mark, const std::vector<Item>& items,
                          const AcDbEntity* entity = nullptr) {
    AcDbEntity blank;
    const AcDbEntity& plain = entity != nullptr ? *entity : blank;
    const AcGePoint3d at(1.0, 2.0, 0.0);
    if constexpr (std::is_same_v<Filer, HostDxfItemFiler>) {
      plain.AcDbEntity::dxfOutFields(&filer);
      filer.writeString(AcDb::kDxfSubclass, "TRV_CRcBMStVar");
      filer.writeInt32(AcDb::DxfCode(90), static_cast<Adesk::Int32>(version));
      filer.writeObjectId(AcDb::DxfCode(330), mark);
      filer.writePoint3d(AcDb::DxfCode(10), at);
    } else {
      plain.AcDbEntity::dwgOutFields(&filer);
      filer.writeInt32(static_cast<Adesk::Int32>(version));
      filer.writeSoftPointerId(AcDbSoftPointerId(mark));
      filer.writePoint3d(at);
    }
    writeItems(filer, items);
  }
};

// A column of leg `leg` with its lengths; the formwork reference from version 600 on, in the
// order of each form.
std::vector<Item> columnItems(long version, I16 leg, const std::vector<double>& lengths, AcDbObjectId fwId) {
  std::vector<Item> items = {{70, leg}, {70, I32(static_cast<I32>(lengths.size())), kDwgOnly},
                             {70, I16(static_cast<I16>(lengths.size())), kDxfOnly}};
  for (double length : lengths) items.push_back({40, length});
  items.insert(items.end(), {{40, 1.0}, {40, 2.0}, {70, I16(3)}, {70, Flag{1}}, {70, Flag{0}}});
  if (version >= 600) {
    items.insert(items.end(), {{40, 0.5, kDwgOnly}, {40, 0.25, kDwgOnly}, {330, Id{fwId}, kDwgOnly},
                               {330, Id{fwId}, kDwgOnly}, {330, Id{fwId}, kDwgOnly}});
    items.insert(items.end(), {{40, 0.5, kDxfOnly}, {330, Id{fwId}, kDxfOnly}, {40, 0.25, kDxfOnly},
                               {330, Id{fwId}, kDxfOnly}, {330, Id{fwId}, kDxfOnly}});
    items.insert(items.end(), {{90, Bool32{1}}, {90, I32(48664173)}});
  }
  items.push_back({90, I32(48664173)});
  return items;
}

// The items after the point of a table with the given columns and rows (bars, additional).
std::vector<Item> tableItems(const std::vector<std::vector<Item>>& columns,
                             const std::vector<std::pair<I16, I16>>& rows, I32 columnCount = -2) {
  std::vector<Item> items = {{40, 0.0}, {40, 1.0}, {90, columnCount == -2 ? static_cast<I32>(columns.size()) : columnCount}};
  for (const auto& column : columns) items.insert(items.end(), column.begin(), column.end());
  items.push_back({90, I32(static_cast<I32>(rows.size()))});
  for (const auto& row : rows) items.insert(items.end(), {{70, row.first}, {70, row.second}});
  items.insert(items.end(), {{90, Flag{1}, kDwgOnly}, {90, Bool32{1}, kDxfOnly}, {310, kReserved},
                             {90, I32(48664173)}});
  return items;
}

TEST_F(StVarTable, RegistersAndStartsWithItsDefaults) {
  testsupport::expectClassRegistration(TRV_CRcBMStVar::desc(), {"TRV_CRcBMStVar", "AcDbEntity",
                                                                "TRV_B_CADSRC_BARMARK_STVAR", "VEDEDERI_ROD", 25,
                                                                76, 0});
  TRV_CRcBMStVar pseudo;
  EXPECT_FALSE(pseudo.isPlaced());
  EXPECT_EQ(pseudo.getNumber(), 0);
  EXPECT_TRUE(pseudo.getBarMarkId().isNull());

  TRV_CRcBMStVar table(nullptr, 3, AcGePoint3d(1, 2, 0));
  ASSERT_EQ(table.getNumber(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(table.getNumRow(i).getNumber(), 1);
    EXPECT_EQ(table.getNumRow(i).getNumAdds(), 0);
  }
  EXPECT_EQ(table.getNumColumns(), 0);
  EXPECT_EQ(table.showTable(), Adesk::kTrue);
  EXPECT_EQ(table.getLastDimPicked(), -1);
  EXPECT_DOUBLE_EQ(table.getNmCorrect(), 1.0);
  table.setAngle(-GL_PI / 2.0);
  EXPECT_NEAR(table.getAngle(), 1.5 * GL_PI, 1e-12);

  TRV_CStVarLeg column(1, 0.5, 1.5);
  column.setLegLength(3);
  column.setLeg(1, 2.5);
  column.setLeg(2, 0.75);
  EXPECT_DOUBLE_EQ(column.getLegLength(0), 0.0);
  EXPECT_DOUBLE_EQ(column.getMaxLeg(), 2.5);
  EXPECT_DOUBLE_EQ(column.getMinLeg(), 0.0);
  TRV_CStVarFW formwork;
  formwork.setFirstId(table.getBarMarkId());
  EXPECT_EQ(formwork.hasValidValues(), 0);
}

// The writer's items pin both field orders, the formwork reference's included; what is read
// back writes the same items again.
TEST_F(StVarTable, RecordsRoundTripInBothFormsWithTheirOwnFieldOrders) {
  const AcDbObjectId mark = markOf(0);
  const std::vector<Item> expected =
      tableItems({columnItems(807, 1, {1.2, 1.35}, mark), columnItems(807, 3, {0.4, 0.5}, mark)}, {{4, 0}, {4, 2}});
  HostDwgItemFiler dwg;
  writeRecord(dwg, 807, mark, expected);
  HostDxfItemFiler dxf;
  writeRecord(dxf, 807, mark, expected);
  TRV_CRcBMStVar fromDwg, fromDxf;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  for (TRV_CRcBMStVar* table : {&fromDwg, &fromDxf}) {
    EXPECT_EQ(table->getBarMarkId(), mark);
    EXPECT_EQ(table->getPtInsert(), AcGePoint3d(1.0, 2.0, 0.0));
    ASSERT_EQ(table->getNumColumns(), 2);
    EXPECT_EQ(table->getColumn(1).getLegsVar(), 3);
    EXPECT_DOUBLE_EQ(table->getColumn(0).getLegLength(1), 1.35);
    EXPECT_EQ(table->getColumn(0).getStVarFW().getFlag(), Adesk::kTrue);
    EXPECT_DOUBLE_EQ(table->getColumn(0).getStVarFW().getSecondValue(), 0.25);
    EXPECT_EQ(table->getColumn(0).getStVarFW().hasValidValues(), 1);
    EXPECT_EQ(table->getNumRow(1).getNumAdds(), 2);

    HostDwgItemFiler dwgAgain;
    ASSERT_EQ(table->dwgOutFields(&dwgAgain), Acad::eOk);
    HostDwgItemFiler dwgExpected;
    writeRecord(dwgExpected, 807, mark, expected, table);
    expectSameItems(dwgAgain, dwgExpected);
    HostDxfItemFiler dxfAgain;
    ASSERT_EQ(table->dxfOutFields(&dxfAgain), Acad::eOk);
    HostDxfItemFiler dxfExpected;
    writeRecord(dxfExpected, 807, mark, expected, table);
    expectSameItems(dxfAgain, dxfExpected);
  }
  EXPECT_EQ(boxes(), 0u);
}

// Old E2 tables counted their varying leg one lower; formwork references came with 600;
// versions outside what a reader knows stay proxies.
TEST_F(StVarTable, VersionGatesOfBothReaders) {
  const AcDbObjectId e2 = markOf(7);
  const AcDbObjectId fw = markOf(0);
  struct Case {
    long version;
    bool dxf;
    Acad::ErrorStatus status;
    short legsVar;
    bool formwork;
  };
  const Case cases[] = {
      {712, false, Acad::eOk, 2, true},   {713, false, Acad::eOk, 1, true},  {712, true, Acad::eOk, 2, true},
      {599, false, Acad::eOk, 2, false},  {600, false, Acad::eOk, 2, true},  {109, false, Acad::eMakeMeProxy, 1, false},
      {110, false, Acad::eOk, 2, false},  {199, true, Acad::eMakeMeProxy, 1, false},
      {808, false, Acad::eMakeMeProxy, 1, false}, {808, true, Acad::eMakeMeProxy, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << (c.dxf ? " DXF" : " DWG"));
    const std::vector<Item> items = tableItems({columnItems(c.version, 1, {1.0}, fw)}, {{1, 0}});
    TRV_CRcBMStVar table;
    Acad::ErrorStatus es;
    if (c.dxf) {
      HostDxfItemFiler dxf;
      writeRecord(dxf, c.version, e2, items);
      es = table.dxfInFields(&dxf);
    } else {
      HostDwgItemFiler dwg;
      writeRecord(dwg, c.version, e2, items);
      es = table.dwgInFields(&dwg);
    }
    ASSERT_EQ(es, c.status);
    if (es != Acad::eOk) continue;
    EXPECT_EQ(table.getColumn(0).getLegsVar(), c.legsVar);
    EXPECT_EQ(table.getColumn(0).getStVarFW().getFirstId() == fw, c.formwork);
    EXPECT_DOUBLE_EQ(table.getColumn(0).getStVarFW().getFirstValue(), c.formwork ? 0.5 : 0.0);
  }
}

// Counts that a list cannot hold and items of another kind fail the record with one box.
TEST_F(StVarTable, DamagedRecordsFailWithOneBox) {
  const AcDbObjectId mark = markOf(0);
  const std::vector<Item> good = columnItems(807, 1, {1.0}, mark);
  std::vector<Item> negativeLegs = good;
  negativeLegs[1] = {70, I32(-1), kDwgOnly};
  negativeLegs[2] = {70, I16(-1), kDxfOnly};
  std::vector<Item> textForLength = good;
  textForLength[3] = {1, std::string("x")};
  struct Case {
    const char* what;
    std::vector<Item> items;
  };
  const Case cases[] = {
      {"negative column count", tableItems({}, {}, -1)},
      {"column count beyond any list", tableItems({}, {}, 100000)},
      {"negative count of lengths", tableItems({negativeLegs}, {{1, 0}})},
      {"a text for a length", tableItems({textForLength}, {{1, 0}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    HostDwgItemFiler dwg;
    writeRecord(dwg, 807, mark, c.items);
    TRV_CRcBMStVar fromDwg;
    EXPECT_EQ(fromDwg.dwgInFields(&dwg), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(boxes(), 1u);
    HostDxfItemFiler dxf;
    writeRecord(dxf, 807, mark, c.items);
    TRV_CRcBMStVar fromDxf;
    EXPECT_EQ(fromDxf.dxfInFields(&dxf), Acad::eBadDxfSequence);
    EXPECT_EQ(boxes(), 2u);
  }
}

// A table without bar mark goes when read: from DXF always, from DWG only while the bar
// mark's companion is there. Read from a file, its going is a notice of the reader's report;
// a table that stays is told nothing. An R12 DXF gets none of its data.
TEST_F(StVarTable, AnOrphanErasesItselfWhenReadAndR12GetsNothing) {
  const std::vector<Item> items = tableItems({}, {{1, 0}});
  std::vector<std::pair<std::string, HostReadNotices::Kind>> told;
  const HostReadNotices::Listener previous = HostReadNotices::setListener(
      [&](const AcDbObject&, const std::string& message, HostReadNotices::Kind kind) {
        told.emplace_back(message, kind);
      });
  for (const AcDb::FilerType type : {AcDb::kBagFiler, AcDb::kFileFiler}) {
    for (int form = 0; form < 3; ++form) {
      SCOPED_TRACE(std::to_string(type) + " " + std::to_string(form));
      told.clear();
      std::unique_ptr<companion::InstalledBarMark> companionApp;
      if (form == 2) companionApp = std::make_unique<companion::InstalledBarMark>();
      auto* table = new TRV_CRcBMStVar(nullptr, 1, AcGePoint3d(0, 0, 0));
      const AcDbObjectId id = append(table);
      AcDbEntity* opened = nullptr;
      ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForWrite), Acad::eOk);
      if (form == 0) {
        HostDxfItemFiler dxf(type);
        writeRecord(dxf, 807, AcDbObjectId(), items);
        EXPECT_EQ(table->dxfInFields(&dxf), Acad::eOk);
      } else {
        HostDwgItemFiler dwg(type);
        writeRecord(dwg, 807, AcDbObjectId(), items);
        EXPECT_EQ(table->dwgInFields(&dwg), Acad::eOk);
      }
      const bool erased = form != 1;
      EXPECT_EQ(table->isErased(), erased);
      if (type == AcDb::kFileFiler && erased) {
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, "the table names no bar mark (its link is null): erased on reading");
        EXPECT_EQ(told[0].second, HostReadNotices::Kind::kErased);
      } else {
        EXPECT_TRUE(told.empty());
      }
      opened->close();
    }
  }
  HostReadNotices::setListener(previous);
  TRV_CRcBMStVar table(nullptr, 2, AcGePoint3d(0, 0, 0));
  HostDxfItemFiler r12;
  r12.setDwgVersion(AcDb::kDHL_1012, AcDb::kMReleaseCurrent);
  ASSERT_EQ(table.dxfOutFields(&r12), Acad::eOk);
  HostDxfItemFiler plain;
  table.AcDbObject::dxfOutFields(&plain);
  expectSameItems(r12, plain);
}

// Without the companion the table keeps still: no grips, no moves, no erase by others (only
// an orphan's own), no clone; with it each request goes there.
TEST_F(StVarTable, HostRequestsGoToTheCompanionOrTakeTheirDefaults) {
  auto* table = new TRV_CRcBMStVar(nullptr, 1, AcGePoint3d(3, 4, 0));
  table->setBarMarkId(markOf(0));
  append(table);
  AcDbEntity* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, table->objectId(), AcDb::kForWrite), Acad::eOk);
  AcGeMatrix3d move;
  move.setToTranslation(AcGeVector3d(1, 0, 0));
  AcDbIntArray indices;
  indices.append(0);
  AcGePoint3dArray points;
  AcDbIntArray modes, ids;
  EXPECT_EQ(table->getGripPoints(points, modes, ids), Acad::eOk);
  EXPECT_EQ(table->getStretchPoints(points), Acad::eOk);
  EXPECT_TRUE(points.isEmpty());
  EXPECT_EQ(table->transformBy(move), Acad::eOk);
  EXPECT_EQ(table->moveStretchPointsAt(indices, AcGeVector3d(1, 0, 0)), Acad::eOk);
  EXPECT_EQ(table->getPtInsert(), AcGePoint3d(3, 4, 0));
  EXPECT_EQ(table->subErase(Adesk::kTrue), Acad::eCannotBeErasedByCaller);
  EXPECT_FALSE(table->isPlanar());
  AcGePlane plane;
  AcDb::Planarity planarity;
  EXPECT_EQ(table->getPlane(plane, planarity), Acad::eNotApplicable);
  AcDbIdMapping map;
  AcDbObject* clone = table;
  EXPECT_EQ(table->deepClone(nullptr, clone, map), Acad::eOk);
  EXPECT_EQ(clone, nullptr);

  companion::InstalledStVar companionApp;
  EXPECT_EQ(table->transformBy(move), Acad::eOk);
  EXPECT_EQ(table->subErase(Adesk::kTrue), Acad::eOk);
  EXPECT_EQ(table->getStretchPoints(points), Acad::eOk);
  // A zero move of an existing table moves nothing.
  EXPECT_EQ(table->moveStretchPointsAt(indices, AcGeVector3d(0, 0, 0)), Acad::eOk);
  EXPECT_EQ(table->moveStretchPointsAt(indices, AcGeVector3d(1, 0, 0)), Acad::eOk);
  const std::vector<std::string> calls = {"transformBy", "subErase", "getGripPoints", "moveGripPointsAt"};
  EXPECT_EQ(companionApp.calls(), calls);
  ASSERT_EQ(companionApp.movedIndices.length(), 1);
  EXPECT_EQ(companionApp.movedIndices[0], 0);
  opened->close();
}

// Each broken rule raises its box and the test goes on; the switch off tests nothing.
TEST_F(StVarTable, TheCheckReportsEachBrokenRule) {
  TRV_CRcBMStVar table(nullptr, 2, AcGePoint3d(0, 0, 0));
  table.check();
  EXPECT_EQ(boxes(), 0u);
  table.setNmCorrect(0.0);
  table.getNumRowNc(1).m_Number = -1;
  table.getColumnsNc().push_back(TRV_CStVarLeg(100, 1.0, 1.0));
  table.getColumnsNc().push_back(TRV_CStVarLeg(-1, 1.0, kUnset));
  table.check();
  // m_nmCorrection, m_LegsVar < 100, the explicit column's start, m_Number.
  EXPECT_EQ(boxes(), 4u);
  DebugCheckActive = 0;
  table.check();
  EXPECT_EQ(boxes(), 4u);
}

}  // namespace
