// The laid-mesh record and the mesh-type record nested in it: round trips in both formats,
// the layouts of older mesh-field versions, damaged records and the list-mesh warning.
#include "TRV_CMeshPlaced.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../barmarks/BarMarkValueFixture.h"
#include "../barmarks/ValueRecordReads.h"
#include "DrawingEntities.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "RecordItems.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshRow.h"
#include "TRV_CMultiplArea.h"
#include "TRV_CRegion.h"

using namespace recorditems;

namespace {

class MeshPlacedRecord : public BarMarkValueFixture {};

const Chunk kReserved{std::string(1, '\0')};
const double kUnset = -3.4028234663852886e38;

// A mesh type's record up to the kind item, as of `version`; `kind` is the stored kind item.
std::vector<Item> meshItems(long version, std::vector<Item> kind = {{90, I16(0)}}) {
  std::vector<Item> items = {{1, std::string("Q188A")}, {40, 6.0}, {40, 2.3}};
  for (int i = 0; i < 5; ++i) items.push_back({40, kUnset});
  items.push_back({90, Flag{1}});
  if (version > 27) items.insert(items.end(), kind.begin(), kind.end());
  items.push_back({70, I16(7)});
  for (double value : {8.0, 6.0}) items.push_back({40, value});
  items.push_back({90, Flag{0}});
  for (double value : {0.15, 0.25}) items.push_back({40, value});
  for (I16 value : {I16(2), I16(0)}) items.push_back({70, value});
  for (int i = 0; i < 3; ++i) items.push_back({40, kUnset});
  items.push_back({1, std::string("B500A")});
  if (version >= 100) items.push_back({310, kReserved});
  items.push_back({90, I32(12345663), version >= 100 ? kBoth : kDwgOnly});
  return items;
}

// The items of a laid mesh as of a version below 700 (the displacement a Double in DWG).
std::vector<Item> placedItems(long version, std::vector<Item> shown) {
  std::vector<Item> items = {{40, 1.5, kDwgOnly}, {210, AcGeVector3d(1.5, 0, 0), kDxfOnly},
                             {40, 5.0},           {40, 2.0},
                             {1, std::string("M3")}};
  if (version > 499) items.push_back({1, std::string("EG")});
  items.insert(items.end(), {{90, I32(4)}, {1, std::string("text")}, {90, I32(2)}, {90, Flag{1}}, {40, 0.25}});
  if (version > 108) items.insert(items.end(), {{40, 0.75}, {40, 0.5}});
  items.push_back({40, 3.0});
  items.insert(items.end(), shown.begin(), shown.end());
  if (version > 99) items.push_back({90, Flag{0}});
  // One text block (line 1 drawn); DWG holds the vectors of drawn lines only before 602.
  if (version >= 300) {
    for (int i = 0; i < (version >= 400 ? 6 : 5); ++i) {
      items.push_back({90, Flag{i == 1 ? 1 : 0}});
      const AcGeVector3d vector = i == 1 ? AcGeVector3d(0, 1, 0) : AcGeVector3d();
      items.push_back({210, vector, i == 1 || version > 601 ? kBoth : kDxfOnly});
    }
  }
  if (version > 99) items.push_back({310, kReserved});
  items.push_back({90, I32(67886778), version > 99 ? kBoth : kDwgOnly});
  return items;
}

// The stirrup display of versions 23 to 699: an angle in degrees and indices.
const std::vector<Item> kShownInDegrees = {{40, 90.0}, {70, I16(3)}, {70, I16(-4)},
                                          {70, I16(2)}, {70, I16(7)}, {40, 1.25}};

TEST_F(MeshPlacedRecord, MeshTypeReadsEveryVersionLayout) {
  struct Case {
    long version;
    std::vector<Item> kind;
    TRV_CNBEnums::KindOfMesh expected;
  };
  const std::vector<Case> cases = {
      {27, {}, TRV_CNBEnums::kStandardMesh},
      {500, {{90, Flag{1}, kDwgOnly}, {90, I32(1), kDxfOnly}}, TRV_CNBEnums::kListMesh},
      {600, {{90, I16(2), kDwgOnly}, {90, I32(2), kDxfOnly}}, TRV_CNBEnums::kDrawingMesh},
      {99, {{90, Flag{1}, kDwgOnly}, {90, I32(1), kDxfOnly}}, TRV_CNBEnums::kListMesh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TRV_CMesh fromDwg, fromDxf;
    readBothFromItems(meshItems(c.version, c.kind), c.version, fromDwg, fromDxf);
    for (const TRV_CMesh* mesh : {&fromDwg, &fromDxf}) {
      EXPECT_EQ(mesh->getType(), "Q188A");
      EXPECT_EQ(mesh->getMaterial(), "B500A");
      EXPECT_EQ(mesh->getMaxWidth(), 2.3);
      EXPECT_EQ(mesh->onlyAsFullMesh(), 1);
      EXPECT_EQ(mesh->kindOfMesh(), c.expected);
      // Written again, every value read comes back in the current layout.
      HostDwgItemFiler dwg;
      mesh->dwgOutFields(&dwg);
      expectSameItems(dwg, meshItems(807, {{90, I16(static_cast<I16>(c.expected))}}));
    }
  }
  EXPECT_EQ(boxes(), 0u);
}

// An item of another kind where a value stands (a text for the largest length) stops the
// read with one box: nothing after it is read, in DWG and DXF alike.
TEST_F(MeshPlacedRecord, ADamagedMeshTypeRecordStopsAtTheFirstWrongItem) {
  std::vector<Item> items = meshItems(807, {{90, I16(1), kDwgOnly}, {90, I32(1), kDxfOnly}});
  items[1] = {1, std::string("6.0")};
  HostDwgItemFiler dwg;
  HostDxfItemFiler dxf;
  writeItems(dwg, items);
  writeItems(dxf, items);
  TRV_CMesh fromDwg, fromDxf;
  EXPECT_EQ(fromDwg.dwgInFields(&dwg, 807), Acad::eDwgObjectImproperlyRead);
  EXPECT_EQ(fromDxf.dxfInFields(&dxf, 807), Acad::eBadDxfSequence);
  for (const TRV_CMesh* mesh : {&fromDwg, &fromDxf}) {
    EXPECT_EQ(mesh->getType(), "Q188A");
    EXPECT_EQ(mesh->getMaxLength(), kUnset);
    EXPECT_EQ(mesh->kindOfMesh(), TRV_CNBEnums::kStandardMesh);
    EXPECT_TRUE(mesh->getMaterial().IsEmpty());
  }
  EXPECT_EQ(boxes(), 2u);
}

TEST_F(MeshPlacedRecord, ChecksTestFilledValuesOnly) {
  TRV_CAcMeshField field;
  TRV_CMeshRow row(&field);  // outlives the sheet, as a row holds its sheets
  TRV_CMeshPlaced sheet;
  sheet.check();
  ASSERT_EQ(boxes(), 1u);  // a new sheet lacks only its row
  EXPECT_NE(host::MessageBoxes::log()[0].text.find("m_pMeshRow"), std::string::npos);
  sheet.setMeshRow(&row);
  sheet.check();
  EXPECT_EQ(boxes(), 1u);
  sheet.setNotDrawnTillNow(2);
  sheet.check();
  ASSERT_EQ(boxes(), 2u);
  EXPECT_NE(host::MessageBoxes::log()[1].text.find("m_NotDrawnTillNow"), std::string::npos);
  sheet.setNotDrawnTillNow(0);
  const TRV_CMeshPlaced copy(sheet);  // a copy has not been drawn
  EXPECT_EQ(copy.getNotDrawnTillNow(), 1);
  // A mesh type without the companion keeps no name, sizes, cross-sections or laps.
  TRV_CMesh().check();
  EXPECT_EQ(boxes(), 9u);
}

TEST_F(MeshPlacedRecord, CopiedSheetOwnsAnIndependentMeshType) {
  TRV_CMeshPlaced first;
  first.setOwnMesh(new TRV_CMesh());
  first.getMeshNc()->setType("Q257A");
  auto* copy = new TRV_CMeshPlaced(first);
  ASSERT_NE(copy->getMesh(), first.getMesh());
  copy->getMeshNc()->setType("R188A");
  delete copy;
  EXPECT_EQ(first.getMesh()->getType(), "Q257A");
}

TEST_F(MeshPlacedRecord, CurrentRecordReadsBackEqualInBothFormats) {
  TRV_CMeshPlaced placed;
  long version = 500;
  {
    // Fill the stored values through an old record, then add what it lacks.
    HostDwgItemFiler dwg;
    writeItems(dwg, placedItems(version, kShownInDegrees));
    ASSERT_EQ(placed.dwgInFields(&dwg, nullptr, version), Acad::eOk);
  }
  placed.setOwnMesh(new TRV_CMesh());
  placed.getMeshNc()->setType("Q188A");
  placed.getTextBlockVecsIdNc().setVector(2, AcGeVector3d(4, 5, 0));

  HostDwgItemFiler dwg;
  HostDxfItemFiler dxf;
  ASSERT_EQ(placed.dwgOutFields(&dwg), Acad::eOk);
  ASSERT_EQ(placed.dxfOutFields(&dxf), Acad::eOk);
  dxf.rewind();
  TRV_CMeshPlaced fromDwg, fromDxf;
  readBoth(dwg, dxf, 807, fromDwg, fromDxf, static_cast<TRV_CMeshRow*>(nullptr));
  for (const TRV_CMeshPlaced* read : {&fromDwg, &fromDxf}) {
    EXPECT_EQ(read->getDisplacement(), AcGeVector2d(1.5, 0));
    EXPECT_EQ(read->getRealLength(), 5.0);
    EXPECT_EQ(read->getLabelSubLabel(), TRV_LabelPair("M3", "EG"));
    EXPECT_EQ(read->getMulti(), 4);
    EXPECT_EQ(read->getText(), "text");
    EXPECT_EQ(read->getDrawBars(), 1);
    EXPECT_DOUBLE_EQ(read->getShownAngle(), M_PI / 2);
    EXPECT_EQ(read->getShownIndex(), 0);
    EXPECT_EQ(read->getShownLength(), 1.25);
    ASSERT_NE(read->getMesh(), nullptr);
    EXPECT_EQ(read->getMesh()->getType(), "Q188A");
    ASSERT_EQ(read->getPlDataMap().entries().size(), 1u);
    const TRV_CMeshRwPlData& label = read->getPlDataMap().entries().begin()->second;
    EXPECT_EQ(label.m_MBView, 2);
    EXPECT_EQ(label.m_LocationDist, 0.75);
    EXPECT_EQ(label.m_DistLabel, 3.0);
    ASSERT_EQ(read->getTextBlockVecsMap().entries().size(), 1u);
    const TRV_CTextBlockVecs& vecs = read->getTextBlockVecsMap().entries().begin()->second;
    EXPECT_EQ(vecs.getVector(2), AcGeVector3d(4, 5, 0));
    EXPECT_EQ(vecs.getVector(1), AcGeVector3d(0, 1, 0));
    EXPECT_EQ(vecs.getNeeded(1), 1);
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(MeshPlacedRecord, OlderVersionsKeepTheirLayouts) {
  struct Case {
    long version;
    std::vector<Item> shown;
    double angle;
    short index;
    double locationDist;
    int withTextBlock;
  };
  const std::vector<Case> cases = {
      {650, kShownInDegrees, M_PI / 2, 0, 0.75, 1},
      {650, {{40, -1.0}, {70, I16(0)}, {40, 1.25}}, -1.0, -1, 0.75, 1},
      {100, kShownInDegrees, M_PI / 2, 0, 0.0, 0},
      {90, kShownInDegrees, M_PI / 2, 0, 0.0, 0},
      {22, {}, -1.0, -1, 0.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TRV_CMeshPlaced fromDwg, fromDxf;
    readBothFromItems(placedItems(c.version, c.shown), c.version, fromDwg, fromDxf,
                      static_cast<TRV_CMeshRow*>(nullptr));
    for (const TRV_CMeshPlaced* read : {&fromDwg, &fromDxf}) {
      EXPECT_EQ(read->getDisplacement(), AcGeVector2d(1.5, 0));
      EXPECT_EQ(read->getSubLabel(), c.version > 499 ? "EG" : "");
      EXPECT_DOUBLE_EQ(read->getShownAngle(), c.angle);
      EXPECT_EQ(read->getShownIndex(), c.index);
      const TRV_CMeshRwPlData& label = read->getPlDataMap().entries().at(AcDbObjectId());
      EXPECT_EQ(label.m_MBView, 2);
      EXPECT_EQ(label.m_LocationMB, 0.25);
      EXPECT_EQ(label.m_LocationDist, c.locationDist);
      EXPECT_EQ(label.m_DistLabel, 3.0);
      EXPECT_EQ(read->getTextBlockVecsMap().entries().size(), static_cast<std::size_t>(c.withTextBlock));
    }
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(MeshPlacedRecord, DamagedCountsAnswerImproperlyRead) {
  // Version 650 with a negative index count; version 807 with a huge viewport count.
  std::vector<Item> negative = placedItems(650, {{40, 90.0}, {70, I16(-3)}});
  negative.resize(negative.size() - 1);
  std::vector<Item> huge = {{210, AcGeVector3d(), kDxfOnly}, {40, 5.0}, {40, 2.0}, {1, std::string("M1")},
                            {1, std::string()}, {90, I32(1)}, {1, std::string()}, {90, Flag{0}},
                            {40, -1.0}, {70, I16(-1)}, {40, -1.0}, {90, Flag{0}}, {90, I32(1000000)}};
  for (const auto& [version, items] : {std::pair{650L, negative}, std::pair{807L, huge}}) {
    SCOPED_TRACE(version);
    HostDwgItemFiler dwg;
    HostDxfItemFiler dxf;
    writeItems(dxf, items);
    if (version == 650) writeItems(dwg, items);
    long v = version;
    TRV_CMeshPlaced fromDwg, fromDxf;
    if (version == 650) {
      EXPECT_EQ(fromDwg.dwgInFields(&dwg, nullptr, v), Acad::eDwgObjectImproperlyRead);
    }
    EXPECT_EQ(fromDxf.dxfInFields(&dxf, nullptr, v), Acad::eBadDxfSequence);
  }
  EXPECT_EQ(boxes(), 3u);
}

TEST_F(MeshPlacedRecord, ListMeshWarningOncePerDrawingAndFilerKind) {
  TRV_CNBEnums::KindOfMesh list = TRV_CNBEnums::kListMesh;
  TRV_CMeshPlaced placed;
  placed.setOwnMesh(new TRV_CMesh(nullptr, nullptr, nullptr, nullptr, nullptr, &list));
  HostDwgItemFiler undo(AcDb::kUndoFiler);
  placed.dwgOutFields(&undo);
  EXPECT_EQ(boxes(), 0u);
  for (int i = 0; i < 2; ++i) {
    HostDwgItemFiler dwg;
    placed.dwgOutFields(&dwg);
    HostDxfItemFiler dxf(AcDb::kFileFiler);
    placed.dxfOutFields(&dxf);
  }
  ASSERT_EQ(boxes(), 2u);
  EXPECT_NE(host::MessageBoxes::log()[0].text.find("list meshes will not be stored"), std::string::npos);
}

TEST_F(MeshPlacedRecord, CopyFilerCarriesTheSheetBeingEdited) {
  TRV_CAcMeshField field;
  field.setRectangular(0);  // only a polygonal field edits a sheet alone
  TRV_CMeshRow row(&field);
  TRV_CMeshPlaced* sheet = row[0];
  field.setMesh4Edit(sheet);
  HostDwgItemFiler copy(AcDb::kCopyFiler);
  ASSERT_EQ(sheet->dwgOutFields(&copy), Acad::eOk);
  field.setMesh4Edit(nullptr);
  auto* read = new TRV_CMeshPlaced();
  long version = 807;
  ASSERT_EQ(read->dwgInFields(&copy, &row, version), Acad::eOk);
  EXPECT_TRUE(copy.atEnd());
  EXPECT_EQ(field.getMesh4Edit(), read);
  delete read;  // a destroyed sheet is no longer the one being edited
  EXPECT_EQ(field.getMesh4Edit(), nullptr);
}

// A sheet counts its multiplier (4 in the record) times the multiplier area at its field's
// insert point, for the field's group only, and once per position mark of an MPOS field.
TEST_F(MeshPlacedRecord, RealMultiIsTheMultiplierTimesTheAreaAtTheInsertPoint) {
  TRV_CRegion::rxInit();
  TRV_CMultiplArea::rxInit();
  acrxBuildClassHierarchy();
  get_MultiplList().append(testsupport::appendEntityId(
      m_db->modelSpaceId(), new TRV_CMultiplArea(AcGePoint2d(0, 0), AcGePoint2d(10, 10), 3, 0)));
  const auto readSheet = [](TRV_CMeshPlaced& sheet, TRV_CMeshRow* row) {
    HostDwgItemFiler dwg;
    writeItems(dwg, placedItems(500, kShownInDegrees));
    long version = 500;
    EXPECT_EQ(sheet.dwgInFields(&dwg, row, version), Acad::eOk);
  };
  struct Case {
    double x;  // of the insert point; the outline lies inside the area
    const char* group;
    int positionMarks;  // 0: a plan view
    double expected;
  };
  const Case cases[] = {
      {5.0, "", 0, 12.0},   {20.0, "", 0, 4.0},    {5.0, "G1", 0, 12.0},
      {5.0, "G2", 0, 0.0},  {5.0, "", 2, 24.0},    {20.0, "G1", 3, 12.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.group << " " << c.positionMarks);
    auto* field = new TRV_CAcMeshField();
    field->addVertexAt(0, AcGePoint2d(1, 1));
    field->addVertexAt(1, AcGePoint2d(3, 1));
    field->setPtInsert(AcGePoint3d(c.x, 5, 0));
    field->setGroup("G1");
    if (c.positionMarks != 0) {
      field->setMeshView(TRV_CNBEnums::kMPOS);
      field->setNrMPOS(static_cast<Adesk::Int16>(c.positionMarks));
    }
    testsupport::appendEntityId(m_db->modelSpaceId(), field);
    TRV_CMeshRow row(field);
    TRV_CMeshPlaced sheet;
    readSheet(sheet, &row);
    EXPECT_EQ(sheet.getRealMulti(c.group), c.expected);
  }
  TRV_CMeshPlaced alone;
  readSheet(alone, nullptr);
  EXPECT_EQ(alone.getRealMulti("G2"), 4.0);  // no field: the multiplier alone
  get_MultiplList().setLogicalLength(0);
}

}  // namespace
