// The mesh row: its sheets and copies, its record in both formats with the layouts of older
// field versions, damaged counts, the sheets a DWG read drops, and its queries.
#include "TRV_CMeshRow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../barmarks/BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "RecordItems.h"
#include "trv_recorditems.h"
#include "RecordingReinforcement.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshPlaced.h"

using namespace recorditems;

namespace {

// Equality tests below compare sizes with this exact value, so its digits must not be rounded or
// shortened.
const double kUnset = -3.4028234663852886e38;
// One zero byte, filed just before the closing number of a record; the item builders below add it
// from field version 100 on.
const Chunk kReserved{std::string(1, '\0')};

// Fixture for the row tests: it builds a field with known mesh values and gives sheets their size,
// label, place and, if wanted, a mesh type of their own. Message boxes are counted through
// boxes(), which most tests expect to stay at 0.
class MeshRow : public BarMarkValueFixture {
 protected:
  // A field of the catalogue mesh Q188A (6.0 x 2.3, laps 0.3 across and 0.5 along), as the
  // companion fills a new field's mesh type.
  static std::unique_ptr<TRV_CAcMeshField> catalogueField(int rectangular) {
    // The catalogue mesh gets its values by reading a record at version 807, so the items must
    // stay in exactly the order the mesh reads them. The two laps, 0.3 and 0.5, are the seventh
    // and eighth items.
    TRV_CMesh catalogue;
    HostDwgItemFiler items;
    writeItems(items, {{1, std::string("Q188A")}, {40, 6.0}, {40, 2.3}, {40, 3.0}, {40, 1.88}, {40, 1.88},
                       {40, 0.3},  {40, 0.5},  {90, Flag{0}}, {90, I16(0)}, {70, I16(0)}, {40, 0.006},
                       {40, 0.006}, {90, Flag{0}}, {40, 0.15}, {40, 0.15}, {70, I16(0)}, {70, I16(0)},
                       {40, kUnset}, {40, kUnset}, {40, kUnset}, {1, std::string("B500A")}, {310, kReserved},
                       {90, I32(12345663)}});
    EXPECT_EQ(catalogue.dwgInFields(&items, 807), Acad::eOk);
    companion::InstalledMeshField companion;
    // The callback captures the local mesh by reference. That holds because the mesh is declared
    // before the companion and so outlives it, and because the field is built while the companion
    // is still installed.
    companion.onInitMesh = [&](TRV_CMesh* mesh, const CString*, const CString*) { *mesh = catalogue; };
    auto field = std::make_unique<TRV_CAcMeshField>();
    field->setRectangular(rectangular);
    return field;
  }

  // A sheet of the size, label and displacement along the row; `own` gives it a mesh type of
  // its own.
  static void setSheet(TRV_CMeshRow& row, int i, double length, double width, const char* label, double x = 0.0,
                       const char* own = nullptr) {
    TRV_CMeshPlaced& sheet = *row[i];
    const AcGeVector2d displacement(x, 0.0);
    // Passing pointers lets a caller leave a value out: other tests call initGeoPL with a null
    // displacement and set the size alone.
    sheet.initGeoPL(&displacement, &length, &width);
    sheet.setLabelSubLabel(TRV_LabelPair(label, ""));
    if (own != nullptr) {
      // The own mesh has to be in place before its type is set. Otherwise the name would not land
      // on a mesh belonging to this sheet alone, and the tests that mix own types with the field's
      // type would lose their difference.
      sheet.setOwnMesh(new TRV_CMesh());
      sheet.getMeshNc()->setType(own);
    }
  }
};

// ---- items of older layouts ----

// The text-block record as field version v files it: line 1 drawn, and line 5 from 400 on;
// DWG keeps the vectors of drawn lines only before 602.
std::vector<Item> textBlockItems(long v) {
  std::vector<Item> items;
  for (int i = 0; i < (v >= 400 ? 6 : 5); ++i) {
    const bool needed = i == 1 || i == 5;
    items.push_back({90, Flag{needed ? 1 : 0}});
    // A drawn line i carries the vector (0, i, 0), so a value read into the wrong slot shows up.
    // Up to 601 the vector of a line not drawn goes to DXF alone; from 602 both formats get it.
    items.push_back({210, needed ? AcGeVector3d(0, i, 0) : AcGeVector3d(), needed || v > 601 ? kBoth : kDxfOnly});
  }
  // The normal is filed from 800 on. It points down here so that it cannot be mistaken for the
  // upward normal expected after reading an older record.
  if (v > 799) items.push_back({210, AcGeVector3d(0, 0, -1)});
  return items;
}

// The label data of the row's null viewport: kind 1, location 0.25, distance 0.75, angle 0.5
// (from 109 on), label distance 3.
std::vector<Item> labelItems(long v) {
  std::vector<Item> items = {{90, I32(1)}, {40, 0.25}};
  // The distance and angle go between the location and the label distance. At 108 the record is 1,
  // 0.25, 3.0; at 109 it is 1, 0.25, 0.75, 0.5, 3.0.
  if (v > 108) items.insert(items.end(), {{40, 0.75}, {40, 0.5}});
  items.push_back({40, 3.0});
  return items;
}

// A sheet "M1" of 5 x 2 after its displacement, as version v files it.
std::vector<Item> sheetItems(long v) {
  // Items are appended strictly in filing order, and each version test adds or drops a field at
  // its own place. The displacement comes first in a sheet's record but is written by the caller,
  // as it differs between the formats.
  std::vector<Item> items = {{40, 5.0}, {40, 2.0}, {1, std::string("M1")}};
  if (v > 499) items.push_back({1, std::string()});
  items.insert(items.end(), {{90, I32(1)}, {1, std::string()}});
  if (v < 800) items.push_back({90, I32(3)});
  items.push_back({90, Flag{0}});
  if (v < 800) {
    items.insert(items.end(), {{40, 0.5}, {40, kUnset}});
    // Inserting before the last item puts the two zeros between the pair just added: 0.5, kUnset
    // up to version 108 becomes 0.5, 0, 0, kUnset from 109 to 799.
    if (v > 108) items.insert(items.end() - 1, {{40, 0.0}, {40, 0.0}});
  }
  // The limits 22 and 23 lie below the oldest version the tests use, 90, so these items are
  // present in every case run here; what still changes is the short, 0 up to 699 and -1 from 700
  // on.
  if (v > 22) items.push_back({40, -1.0});
  if (v > 699) items.push_back({70, I16(-1)});
  else if (v > 22) items.push_back({70, I16(0)});
  if (v > 23) items.push_back({40, -1.0});
  if (v > 99) items.push_back({90, Flag{0}});
  // From 800 two zero counts take the place of the sheet's direct label values and text block:
  // this sheet has no per-viewport entries.
  if (v > 799) items.insert(items.end(), {{90, I32(0)}, {90, I32(0)}});
  // The sheet's own text block: no line drawn.
  for (int i = 0; v >= 300 && v < 800 && i < (v >= 400 ? 6 : 5); ++i)
    items.insert(items.end(), {{90, Flag{0}}, {210, AcGeVector3d(), v > 601 ? kBoth : kDxfOnly}});
  if (v > 99) items.push_back({310, kReserved});
  // Before version 100 the closing number is filed in DWG alone, so a DXF read of such a record
  // must not expect it.
  items.push_back({90, I32(67886778), v > 99 ? kBoth : kDwgOnly});
  return items;
}

// The row record of version v with one sheet, in both formats; DWG files the sheet's
// displacement as a Double before 700. From 800 the per-viewport entries are under `key`.
void writeRowRecord(long v, HostDwgItemFiler& dwg, HostDxfItemFiler& dxf, AcDbObjectId key = AcDbObjectId()) {
  // The record is written in three parts, head, sheet displacement and tail, because the
  // displacement is the one value that takes a different call in each format.
  std::vector<Item> head = {{210, AcGeVector3d(0, 2.15, 0)}};
  // Up to 799 the row's label values stand before the sheet count, without a key. From 800 they
  // move behind the sheets.
  if (v < 800) {
    const std::vector<Item> label = labelItems(v);
    head.insert(head.end(), label.begin(), label.end());
  }
  head.push_back({90, I32(1)});
  writeItems(dwg, head);
  writeItems(dxf, head);
  if (v >= 700)
    dwg.writeVector2d(AcGeVector2d(1.5, 0));
  else
    dwg.writeDouble(1.5);
  // DXF gets a three-dimensional vector at every version, with z left at 0; the version split
  // applies to DWG alone.
  dxf.writeVector3d(trvDxfCode(210), AcGeVector3d(1.5, 0, 0));
  std::vector<Item> tail = sheetItems(v);
  if (v > 799) {
    // Each per-viewport group is a count followed by a key and its data. The first count and key
    // belong to the label data, the second pair at the end of this block to the text-block record
    // appended next.
    tail.insert(tail.end(), {{90, I32(1)}, {330, Id{key}}});
    const std::vector<Item> label = labelItems(v);
    tail.insert(tail.end(), label.begin(), label.end());
    tail.insert(tail.end(), {{90, I32(1)}, {330, Id{key}}});
  }
  // Between 300 and 799 the text-block record stands here with no count or key before it; below
  // 300 there is none.
  if (v >= 300) {
    const std::vector<Item> vecs = textBlockItems(v);
    tail.insert(tail.end(), vecs.begin(), vecs.end());
  }
  if (v > 99) tail.push_back({310, kReserved});
  tail.push_back({90, I32(12345663), v > 99 ? kBoth : kDwgOnly});
  writeItems(dwg, tail);
  writeItems(dxf, tail);
}

// ---- construction and copies ----

TEST_F(MeshRow, CopiesOwnTheirSheetsAndTakeEveryValue) {
  TRV_CAcMeshField field;
  // A new row already holds one sheet that points back to it, so the tests need a resize only for
  // another number.
  TRV_CMeshRow row(&field);
  ASSERT_EQ(row.getSize(), 1);
  EXPECT_EQ(row[0]->getMeshRow(), &row);
  row.setDisplacement(AcGeVector3d(0, 4.3, 0));
  row.getRWDataIdNc().setLocationMB(0.8);
  row.getTextBlockVecsNc(nullptr).setNeeded(2, 1);
  row.resize(2);
  setSheet(row, 1, 5.0, 2.0, "M2");

  TRV_CMeshRow copy(row);
  TRV_CMeshRow assigned(&field);
  // Starting with three sheets makes the assignment shrink its target to the two of the source, a
  // path the copy constructor does not take.
  assigned.resize(3);
  assigned = row;
  for (const TRV_CMeshRow* other : {&copy, &assigned}) {
    ASSERT_EQ(other->getSize(), 2);
    for (int i = 0; i < 2; ++i) {
      // The sheets must be separate objects that point back to their new row. A copy sharing
      // pointers would leave the sheets of the copies dangling after the resize further down.
      EXPECT_NE((*other)[i], row[i]);
      EXPECT_EQ((*other)[i]->getMeshRow(), other);
    }
    EXPECT_EQ((*other)[1]->getLabel(), "M2");
    EXPECT_EQ(other->getMeshField(), &field);
    EXPECT_EQ(other->getDisplacement(), AcGeVector3d(0, 4.3, 0));
    EXPECT_EQ(other->getRwDataId().getLocationMB(), 0.8);
    EXPECT_EQ(other->getTextBlockVecs(nullptr).getNeeded(2), 1);
  }
  row.resize(1);  // surplus sheets are deleted, the copies stay
  EXPECT_EQ(copy[1]->getLabel(), "M2");
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(MeshRow, ARowKnowsWhetherItLeadsItsField) {
  // The field is created with new and not deleted here, since appending it to model space hands it
  // to the database.
  auto* field = new TRV_CAcMeshField();
  const AcDbObjectId id = testsupport::appendEntityId(m_db->modelSpaceId(), field);
  EXPECT_EQ((*field)[0].is1stInField(), 1);
  EXPECT_EQ((*field)[0].objectId(), id);
  // This row refers to the same field but is not the row held at its index 0, so knowing the field
  // is not enough to count as its first.
  TRV_CMeshRow other(field);
  EXPECT_EQ(other.is1stInField(), 0);
  EXPECT_EQ(TRV_CMeshRow().is1stInField(), 0);
  EXPECT_TRUE(TRV_CMeshRow().objectId().isNull());
}

TEST_F(MeshRow, CheckNamesAMissingFieldAndAnEmptyRow) {
  TRV_CAcMeshField field;
  TRV_CMeshRow sound(&field);
  sound.check();
  EXPECT_EQ(boxes(), 0u);
  // Each faulty row adds one box: this one has a sheet but no field, the next a field but no
  // sheet. The log is then checked in the same order.
  TRV_CMeshRow fieldless(nullptr);
  fieldless.check();
  TRV_CMeshRow empty(&field);
  empty.resize(0);
  empty.check();
  ASSERT_EQ(boxes(), 2u);
  EXPECT_NE(host::MessageBoxes::log()[0].text.find("m_pAcMeshField"), std::string::npos);
  EXPECT_NE(host::MessageBoxes::log()[1].text.find("m_MeshPlacedArray.size()"), std::string::npos);
}

// ---- the record ----

TEST_F(MeshRow, ANewRowFilesTheCurrentLayout) {
  TRV_CAcMeshField field;
  const TRV_CMeshRow row(&field);
  HostDwgItemFiler dwg, expectedDwg;
  HostDxfItemFiler dxf, expectedDxf;
  ASSERT_EQ(row.dwgOutFields(&dwg), Acad::eOk);
  ASSERT_EQ(row.dxfOutFields(&dxf), Acad::eOk);
  const std::vector<Item> head = {{210, AcGeVector3d()}, {90, I32(1)}};
  // After the sheet come two zero counts, because a new row has no label data and no text-block
  // entries, then the reserved byte and the closing number.
  const std::vector<Item> tail = {{90, I32(0)}, {90, I32(0)}, {310, kReserved}, {90, I32(12345663)}};
  writeItems(expectedDwg, head);
  // The sheet writes its own part of the expected record, so this test fixes the row's frame
  // around it and does not depend on the sheet's layout.
  row[0]->dwgOutFields(&expectedDwg);
  writeItems(expectedDwg, tail);
  writeItems(expectedDxf, head);
  row[0]->dxfOutFields(&expectedDxf);
  writeItems(expectedDxf, tail);
  expectSameItems(dwg, expectedDwg);
  expectSameItems(dxf, expectedDxf);
}

TEST_F(MeshRow, CurrentRecordReadsBackEqualAndReplacesTheHeldSheets) {
  TRV_CAcMeshField field;
  TRV_CMeshRow row(&field);
  row.resize(3);
  setSheet(row, 0, 5.0, 2.0, "M1");
  setSheet(row, 1, 5.0, 2.0, "M1", 4.5);
  setSheet(row, 2, 3.0, 2.0, "M2", 9.0, "Q257A");
  row.setDisplacement(AcGeVector3d(0, 1.65, 0));
  // This setter and the next each bring an entry into being for the null viewport. The reads below
  // must therefore find one entry in each map.
  row.getRWDataIdNc().setMBView(TRV_CNBEnums::kOnlyPos);
  row.getTextBlockVecsNc(nullptr).setVector(3, AcGeVector3d(1, 2, 0));
  HostDwgItemFiler dwg;
  HostDxfItemFiler dxf;
  ASSERT_EQ(row.dwgOutFields(&dwg), Acad::eOk);
  ASSERT_EQ(row.dxfOutFields(&dxf), Acad::eOk);
  // The row has just written these items itself, so the filer goes back to the start before it is
  // read.
  dxf.rewind();

  TRV_CAcMeshField other;
  TRV_CMeshRow fromDwg(nullptr), fromDxf(nullptr);
  for (TRV_CMeshRow* read : {&fromDwg, &fromDxf}) {
    // The target rows begin with four sheets, a text-block entry and no field. A read that
    // appended instead of replacing would end with more than three sheets, and the field can only
    // come from the argument.
    read->resize(4);
    read->getTextBlockVecsNc(nullptr);
  }
  long version = 807;
  EXPECT_EQ(fromDwg.dwgInFields(&dwg, &other, version), Acad::eOk);
  EXPECT_EQ(fromDxf.dxfInFields(&dxf, &other, version), Acad::eOk);
  EXPECT_TRUE(dwg.atEnd());
  EXPECT_TRUE(dxf.atEOF());
  for (const TRV_CMeshRow* read : {&fromDwg, &fromDxf}) {
    EXPECT_EQ(read->getMeshField(), &other);
    EXPECT_EQ(read->getDisplacement(), AcGeVector3d(0, 1.65, 0));
    ASSERT_EQ(read->getSize(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ((*read)[i]->getMeshRow(), read);
      EXPECT_EQ((*read)[i]->getLabelSubLabel(), row[i]->getLabelSubLabel());
      EXPECT_EQ((*read)[i]->getDisplacement(), row[i]->getDisplacement());
    }
    EXPECT_EQ((*read)[2]->getMesh()->getType(), "Q257A");
    EXPECT_EQ(read->getRwDataMap().size(), 1);
    EXPECT_EQ(read->getRwDataId().getMBView(), TRV_CNBEnums::kOnlyPos);
    EXPECT_EQ(read->getTextBlockVecsMap().size(), 1);
    EXPECT_EQ(read->getTextBlockVecs(nullptr).getVector(3), AcGeVector3d(1, 2, 0));
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(MeshRow, OlderFieldVersionsKeepTheirLayouts) {
  struct Case {
    long version;
    double locationDist;
    int textBlockLines;  // lines marked as drawn; 0: no text-block record
  };
  // The versions sit on both sides of the layout changes: 108 and 109 for the label distance, 601
  // and 602 for undrawn vectors in DWG, 799 and 800 for the per-viewport groups. Where a value is
  // not in the record, as the label distance at 108, the expected result is 0.
  const Case cases[] = {{90, 0.0, 0},  {100, 0.0, 0}, {108, 0.0, 0}, {109, 0.75, 0}, {300, 0.75, 1},
                        {400, 0.75, 2}, {601, 0.75, 2}, {602, 0.75, 2}, {799, 0.75, 2}, {800, 0.75, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    HostDwgItemFiler dwg;
    HostDxfItemFiler dxf;
    writeRowRecord(c.version, dwg, dxf);
    TRV_CAcMeshField field;
    TRV_CMeshRow fromDwg(nullptr), fromDxf(nullptr);
    long version = c.version;
    EXPECT_EQ(fromDwg.dwgInFields(&dwg, &field, version), Acad::eOk);
    EXPECT_EQ(fromDxf.dxfInFields(&dxf, &field, version), Acad::eOk);
    // Reaching the end proves that no item was left over. A field read at the wrong version would
    // shift the ones after it or leave a remainder.
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_TRUE(dxf.atEOF());
    for (const TRV_CMeshRow* read : {&fromDwg, &fromDxf}) {
      EXPECT_EQ(read->getDisplacement(), AcGeVector3d(0, 2.15, 0));
      ASSERT_EQ(read->getSize(), 1);
      EXPECT_EQ((*read)[0]->getLabel(), "M1");
      EXPECT_EQ((*read)[0]->getDisplacement(), AcGeVector2d(1.5, 0));
      // Old records carry no viewport key, and their single set of values is found under the null
      // id. The 800 record names the null id itself, so one lookup serves every case.
      const TRV_CMeshRwPlData& label = read->getRwDataMap().entries().at(AcDbObjectId());
      EXPECT_EQ(label.getMBView(), TRV_CNBEnums::kPosType);
      EXPECT_EQ(label.getLocationMB(), 0.25);
      EXPECT_EQ(label.getLocationDist(), c.locationDist);
      EXPECT_EQ(label.getDistLabel(), 3.0);
      ASSERT_EQ(read->getTextBlockVecsMap().size(), c.textBlockLines > 0 ? 1 : 0);
      if (c.textBlockLines == 0) continue;
      const TRV_CTextBlockVecs& vecs = read->getTextBlockVecsMap().entries().at(AcDbObjectId());
      EXPECT_EQ(vecs.numberOfNeededVecs(), c.textBlockLines);
      EXPECT_EQ(vecs.getVector(1), AcGeVector3d(0, 1, 0));
      // Records before 800 hold no normal, and the upward one is expected; from 800 the downward
      // one in the record counts.
      EXPECT_EQ(vecs.getNormal(), AcGeVector3d(0, 0, c.version > 799 ? -1 : 1));
    }
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(MeshRow, ReadingReplacesThePerViewportData) {
  TRV_CAcMeshField field;
  TRV_CMeshRow fromDwg(nullptr), fromDxf(nullptr);
  // The same two rows are read twice, first with the model space id as key, then with the null id.
  // If entries were merged, the second pass would find two in each map instead of the last key
  // alone.
  for (const AcDbObjectId key : {m_db->modelSpaceId(), AcDbObjectId()}) {
    HostDwgItemFiler dwg;
    HostDxfItemFiler dxf;
    writeRowRecord(800, dwg, dxf, key);
    long version = 800;
    EXPECT_EQ(fromDwg.dwgInFields(&dwg, &field, version), Acad::eOk);
    EXPECT_EQ(fromDxf.dxfInFields(&dxf, &field, version), Acad::eOk);
    for (const TRV_CMeshRow* read : {&fromDwg, &fromDxf}) {
      ASSERT_EQ(read->getRwDataMap().size(), 1);
      EXPECT_TRUE(read->getRwDataMap().contains(key));
      ASSERT_EQ(read->getTextBlockVecsMap().size(), 1);
      EXPECT_TRUE(read->getTextBlockVecsMap().contains(key));
    }
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(MeshRow, DwgReadDropsTinyNonStirrupSheetsAndDxfKeepsThem) {
  struct Case {
    const char* name;
    double length, width;
    int stirrup;
    int keptByDwg;
  };
  // A size of 0.001 in either direction is enough to drop the sheet, while 0.0012 in both keeps
  // it, so the limit lies between them. An unset size is dropped too, and in a stirrup field the
  // 0.001 sheet stays.
  const Case cases[] = {
      {"short", 0.001, 2.0, 0, 2},     {"narrow", 5.0, 0.001, 0, 2}, {"unset", kUnset, kUnset, 0, 2},
      {"small enough", 0.0012, 0.0012, 0, 3}, {"stirrup", 0.001, 2.0, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRV_CAcMeshField field;
    field.setIsAStirrup(c.stirrup);
    TRV_CMeshRow row(&field);
    row.resize(3);
    setSheet(row, 0, 5.0, 2.0, "M1");
    setSheet(row, 1, 5.0, 2.0, "M1");
    setSheet(row, 2, 5.0, 2.0, "M2");
    // The unset case sets the size alone and passes no displacement or label.
    if (c.length != kUnset) setSheet(row, 1, c.length, c.width, "M1");
    else row[1]->initGeoPL(nullptr, &c.length, &c.width);
    HostDwgItemFiler dwg;
    HostDxfItemFiler dxf;
    row.dwgOutFields(&dwg);
    row.dxfOutFields(&dxf);
    dxf.rewind();
    TRV_CMeshRow fromDwg(nullptr), fromDxf(nullptr);
    long version = 807;
    EXPECT_EQ(fromDwg.dwgInFields(&dwg, &field, version), Acad::eOk);
    EXPECT_EQ(fromDxf.dxfInFields(&dxf, &field, version), Acad::eOk);
    // A dropped sheet must still be read in full. Stopping early would leave items behind and
    // shift the next sheet's values.
    EXPECT_TRUE(dwg.atEnd());
    ASSERT_EQ(fromDwg.getSize(), c.keptByDwg);
    // The last sheet alone is labelled M2, so finding it at the end shows that the middle sheet
    // went and its successor moved up.
    EXPECT_EQ(fromDwg[c.keptByDwg - 1]->getLabel(), "M2");
    EXPECT_EQ(fromDxf.getSize(), 3);
  }
  EXPECT_EQ(boxes(), 0u);
}

// Damaged counts and a sheet of the wrong kinds: the read stops there with one box.
TEST_F(MeshRow, DamagedRecordsStopTheReadWithOneBox) {
  struct Case {
    const char* name;
    I32 count;
    Item firstSheetItem;
  };
  const Case cases[] = {{"negative count", I32(-1), {40, 5.0}},
                        {"huge count", I32(100000), {40, 5.0}},
                        {"least count", I32(INT32_MIN), {40, 5.0}},
                        {"sheet displacement a text", I32(2), {1, std::string("not a sheet")}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The box log carries over from one case to the next, so it is cleared to let each case count
    // its own two boxes, one per format.
    host::MessageBoxes::reset();
    // For the bad counts, the two items after the count must stay unread. In the last case the
    // count 2 is acceptable, but a text stands where the first sheet's displacement belongs, and
    // the final item stays unread.
    const std::vector<Item> items = {{210, AcGeVector3d(0, 1, 0)}, {90, c.count}, c.firstSheetItem, {90, I32(0)}};
    HostDwgItemFiler dwg;
    HostDxfItemFiler dxf;
    writeItems(dwg, items);
    writeItems(dxf, items);
    TRV_CAcMeshField field;
    TRV_CMeshRow fromDwg(&field), fromDxf(&field);
    long version = 807;
    EXPECT_EQ(fromDwg.dwgInFields(&dwg, &field, version), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(fromDxf.dxfInFields(&dxf, &field, version), Acad::eBadDxfSequence);
    EXPECT_EQ(boxes(), 2u);
    EXPECT_FALSE(dwg.atEnd());  // nothing read past the damage
    EXPECT_FALSE(dxf.atEOF());
    // A bad count keeps the held sheet; a bad sheet is the only one read.
    EXPECT_EQ(fromDwg.getSize(), 1);
    EXPECT_EQ(fromDxf.getSize(), 1);
  }
}

// ---- queries ----

TEST_F(MeshRow, LengthAndWidthFollowTheFieldKind) {
  // The polygonal case works out as 2 + 2.5 + 2 = 6.5 for the widths, less two laps of 0.3 between
  // three sheets, which gives 5.9. The rectangular rows report the width of a field that was never
  // laid out, 0.
  struct Case {
    int rectangular;
    const char* ownFirst;  // the first sheet's own mesh type, if any
    double length, width;
  };
  // Sheets 5 x 2, 4 x 2.5, 3 x 2; the field is 0 x 0 (never laid out); laps 0.3 and 0.5.
  const Case cases[] = {
      {1, nullptr, 5.0, 0.0},        // the first sheet of the field's type; the field's width
      {1, "Q257A", 4.0, 0.0},        // the first sheet has a type of its own: the second counts
      {0, nullptr, 5.0, 6.5 - 2 * 0.3},  // polygonal, staggered in X: widths add up less the laps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rectangular);
    std::unique_ptr<TRV_CAcMeshField> field = catalogueField(c.rectangular);
    TRV_CMeshRow row(field.get());
    row.resize(3);
    setSheet(row, 0, 5.0, 2.0, "M1", 0.0, c.ownFirst);
    setSheet(row, 1, 4.0, 2.5, "M1");
    setSheet(row, 2, 3.0, 2.0, "M2");
    EXPECT_DOUBLE_EQ(row.getLength(), c.length);
    EXPECT_DOUBLE_EQ(row.getWidth(), c.width);
  }
  // A row left empty by a read, or without field, measures nothing.
  std::unique_ptr<TRV_CAcMeshField> field = catalogueField(1);
  // The two rows fail for different reasons: this one has a field but no sheets, the other a sheet
  // but no field. Both must give 0 without reaching through a missing object.
  TRV_CMeshRow empty(field.get());
  empty.resize(0);
  TRV_CMeshRow fieldless(nullptr);
  for (const TRV_CMeshRow* row : {&empty, &fieldless}) {
    EXPECT_EQ(row->getLength(), 0.0);
    EXPECT_EQ(row->getWidth(), 0.0);
    EXPECT_EQ(row->wholeRowSameType(), 0);
  }
  EXPECT_EQ(empty.getFirstNotModified(), nullptr);
}

TEST_F(MeshRow, FirstNotModifiedIsTheFirstSheetOfTheFieldsType) {
  TRV_CAcMeshField field;
  TRV_CMeshRow row(&field);
  row.resize(3);
  setSheet(row, 0, 5.0, 2.0, "M1", 0.0, "Q257A");
  setSheet(row, 1, 5.0, 2.0, "M1", 0.0, "Q257A");
  EXPECT_EQ(row.getFirstNotModified(), row[2]);
  setSheet(row, 2, 5.0, 2.0, "M1", 0.0, "Q257A");
  // With no sheet of the field's type left, the result is still a sheet of the row; a null pointer
  // comes back for an empty row, as the test before this one checks.
  EXPECT_EQ(row.getFirstNotModified(), row[0]);  // none: sheet 0
}

TEST_F(MeshRow, SameTypeAlongAPolygonalRowLeavesItsEndsFree) {
  struct Case {
    const char* name;
    std::vector<double> x;      // displacements along the row; the step is 2.3 - 0.3
    std::vector<const char*> types;  // a sheet's own type, nullptr: the field's
    std::vector<const char*> labels;
    int same;
  };
  // Trace of the third case: the middle sheets stand at 1, 3 and 5, each 2.0 apart, so the end
  // steps of 1.0 and 1.5 and the end types do not matter. In the fourth, the step from 3 to 5.5 is
  // 2.5 and the row fails. With two sheets, the first may differ but the second may not.
  const Case cases[] = {
      {"two sheets, the first cut", {0.0, 1.1}, {"Q257A", nullptr}, {"M1", "M2"}, 1},
      {"two sheets, the second of another type", {0.0, 1.1}, {nullptr, "Q257A"}, {"M1", "M1"}, 0},
      {"full steps, ends of other types", {0.0, 1.0, 3.0, 5.0, 6.5}, {"R1", nullptr, nullptr, nullptr, "R2"},
       {"A", "M1", "M1", "M1", "B"}, 1},
      {"a gap in the middle", {0.0, 1.0, 3.0, 5.5, 7.0}, {nullptr, nullptr, nullptr, nullptr, nullptr},
       {"M1", "M1", "M1", "M1", "M1"}, 0},
      {"another label in the middle", {0.0, 1.0, 3.0, 5.0}, {nullptr, nullptr, nullptr, nullptr},
       {"M1", "M1", "M2", "M1"}, 0},
      {"one sheet", {0.0}, {nullptr}, {"M1"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TRV_CAcMeshField> field = catalogueField(0);
    TRV_CMeshRow row(field.get());
    row.resize(static_cast<unsigned>(c.x.size()));
    for (std::size_t i = 0; i < c.x.size(); ++i)
      setSheet(row, static_cast<int>(i), 2.3, 6.0, c.labels[i], c.x[i], c.types[i]);
    // In a polygonal field the general query must agree with the polygonal one; the rectangular
    // rule is tried separately below.
    EXPECT_EQ(row.wholeRowSameTypePoly(), c.same);
    EXPECT_EQ(row.wholeRowSameType(), c.same);
  }
  // A rectangular field asks every sheet for the field's type.
  std::unique_ptr<TRV_CAcMeshField> field = catalogueField(1);
  TRV_CMeshRow row(field.get());
  row.resize(2);
  EXPECT_EQ(row.wholeRowSameType(), 1);
  setSheet(row, 1, 2.3, 6.0, "M1", 0.0, "Q257A");
  EXPECT_EQ(row.wholeRowSameType(), 0);
}

TEST_F(MeshRow, LabelsPositionsAndMarkersOfTheSheets) {
  TRV_CAcMeshField field;
  TRV_CMeshRow row(&field);
  EXPECT_EQ(row.wholeRowSameLabel(), 1);
  row.resize(4);
  const char* labels[] = {"M1", "M1", "", "M2"};
  for (int i = 0; i < 4; ++i) setSheet(row, i, 5.0, 2.0, labels[i]);
  EXPECT_EQ(row.wholeRowSameLabel(), 0);
  // The map starts with two M2, so the result 3 shows that the row adds to a count already there.
  // The empty label of sheet 2 gets no entry.
  std::map<CString, int> count{{"M2", 2}};
  row.getAllPositions(count);
  EXPECT_EQ(count, (std::map<CString, int>{{"M1", 2}, {"M2", 3}}));

  row[1]->setGSMarker(7);
  row[3]->setGSMarker(7);
  std::set<const TRV_CMeshPlaced*> found;
  EXPECT_EQ(row.findGSMarker(found, 7), 1);
  EXPECT_EQ(found, (std::set<const TRV_CMeshPlaced*>{row[1], row[3]}));
  found.clear();
  // A marker of -1 matches every sheet, including the two that carry 7. The set is cleared first
  // because the search adds to it.
  row.findGSMarker(found, -1);
  EXPECT_EQ(found.size(), 4u);
  TRV_CMeshRow copy(row);
  EXPECT_EQ(copy[3]->getGSMarker(), 7);

  row.getTextBlockVecsNc(nullptr).setNeeded(0, 1);
  row[2]->getTextBlockVecsNc(nullptr).setNeeded(4, 1);
  row[2]->getTextBlockVecsNc(nullptr).setNeeded(5, 1);
  // One line needed by the row and two by its third sheet make 3, so the count covers the sheets'
  // own text blocks as well.
  EXPECT_EQ(row.getAdditionalTextBlockGrips(nullptr), 3);

  setSheet(row, 2, 5.0, 2.0, "M1");
  setSheet(row, 3, 5.0, 2.0, "M1");
  EXPECT_EQ(row.wholeRowSameLabel(), 1);
}

// The row's corners: those at its start from the first sheet, those at its end from the last
// sheet, or from the first one at the front.
TEST_F(MeshRow, CornersComeFromTheFirstSheetAndTheLastUnlessAtTheFront) {
  TRV_CAcMeshField field;
  TRV_CMeshRow& row = field[0];
  row.resize(3);
  for (int i = 0; i < 3; ++i) setSheet(row, i, 5.0, 2.0, "M1", 4.5 * i);
  using Corner = TRV_CNBEnums::CornerPT;
  // If the first and last sheets had the same corner here, the loop below could not tell which one
  // the row had asked.
  ASSERT_NE(row[2]->getCornerPt(Corner(2)), row[0]->getCornerPt(Corner(2)));
  for (int k = 0; k < 4; ++k) {
    // Corners 0 and 1 lie at the row's start, 2 and 3 at its end. The second argument set to 1
    // takes all four from the first sheet.
    const TRV_CMeshPlaced* end = k < 2 ? row[0] : row[2];
    EXPECT_EQ(row.getCornerPt(Corner(k), 0), end->getCornerPt(Corner(k))) << k;
    EXPECT_EQ(row.getCornerPt(Corner(k), 1), row[0]->getCornerPt(Corner(k))) << k;
  }
  // An index just outside 0 to 3 gives the origin, and so does a row without sheets.
  for (int k : {-1, 4}) EXPECT_EQ(row.getCornerPt(Corner(k), 0), AcGePoint3d::kOrigin) << k;
  row.resize(0);
  EXPECT_EQ(row.getCornerPt(Corner(2), 0), AcGePoint3d::kOrigin);
}

TEST_F(MeshRow, EqualSheetsTakeTheOtherSize) {
  TRV_CAcMeshField field;
  field.getMeshNc().setType("Q188A");
  TRV_CMeshRow row(&field);
  row.resize(3);
  setSheet(row, 0, 5.0, 2.0, "M1");
  setSheet(row, 1, 5.0, 2.0, "M1");
  setSheet(row, 2, 3.0, 2.0, "M1");
  TRV_CMeshPlaced model;
  const double length = 5.01, width = 2.01;
  model.initGeoPL(nullptr, &length, &width);
  // The first argument is a sheet of this same row. Sheets matching its 5 x 2 take the model's
  // 5.01 x 2.01, while the sheet itself is left alone.
  row.makeEqual(*row[0], model);
  EXPECT_EQ(row[0]->getRealLength(), 5.0);  // a itself keeps its size
  EXPECT_EQ(row[1]->getRealLength(), 5.01);
  EXPECT_EQ(row[2]->getRealLength(), 3.0);  // not equal to a
}

TEST_F(MeshRow, TheOldStirrupSplitHintsOncePerDrawing) {
  TRV_CAcMeshField field;
  TRV_CMeshRow row(&field);
  row.resize(3);
  const char* labels[] = {"M1", "M1", "M2"};
  for (int i = 0; i < 3; ++i) setSheet(row, i, 5.0, 2.0, labels[i]);
  EXPECT_EQ(getOldStirrupSplit(0, row.getMeshPlacedArray()), 0);
  EXPECT_EQ(boxes(), 0u);
  // The answer is 1 both times, but the hint appears once: showing it is remembered, the result is
  // worked out on each call.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(getOldStirrupSplit(1, row.getMeshPlacedArray()), 1);
  ASSERT_EQ(boxes(), 1u);
  EXPECT_EQ(host::MessageBoxes::log()[0].text.rfind("++ HINT:", 0), 0u);

  AcDbDatabase other;
  // Another working database brings the hint up again. The fixture's database is put back before
  // the local one goes out of scope, so that no later call works on a destroyed drawing.
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  EXPECT_EQ(getOldStirrupSplit(1, row.getMeshPlacedArray()), 1);
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
  EXPECT_EQ(boxes(), 2u);

  // Once the labels agree, or a single sheet is left, there is no split even with the first
  // argument set to 1.
  setSheet(row, 2, 5.0, 2.0, "M1");
  EXPECT_EQ(getOldStirrupSplit(1, row.getMeshPlacedArray()), 0);
  row.resize(1);
  EXPECT_EQ(getOldStirrupSplit(1, row.getMeshPlacedArray()), 0);
}

}  // namespace
