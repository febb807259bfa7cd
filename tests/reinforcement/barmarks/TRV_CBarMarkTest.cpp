// The bar mark: construction, both records at the current version and every older gate,
// newer and damaged records, the effects of reading a file, whole drawings in both formats,
// the consistency check and the per-drawing class state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostReadReport.h"
#include "NativeFile.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"
#include "TRV_CRcParam.h"
#include "TRV_CBarMark.h"
#include "TRV_CPM.h"
#include "TRV_CRcBMView.h"
#include "TRV_CSpiralData.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_checkscope.h"
#include "trv_recordframe.h"

using namespace recorditems;

namespace {

constexpr double kUnset = TRV_CBarMark::kUnset;
// The length is given because a string built from the literal alone would end at its zero byte and
// be empty; the reserved block holds exactly one byte.
const Chunk kReserved{std::string(1, '\0')};

TRV_CNBEnums::ShapeForm form(int value) { return static_cast<TRV_CNBEnums::ShapeForm>(value); }

// The demonstration marks: label, shape form, diameter.
struct Demo {
  const char* label;
  int shape;
  double diameter;
};
// Tests pick entries by index, so the order matters: entry 0 serves as the plain mark, entry 1 is
// expected to note diameter 12.0, and entry 4 has form 12, the one for which demoMark prepares
// spiral data.
const Demo kDemo[] = {{"1", 0, 10.0}, {"2", 3, 12.0}, {"3", 18, 16.0}, {"4", 26, 20.0}, {"5", 12, 8.0}};

// Tests either build marks and pass them through the real writers and readers, or build the stored
// items by hand with basePart, geoItems, dimItems and plainRecord. The hand-built lists let a test
// choose any version or damage any item.
class BarMark : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarClasses();
    // The view needs its class registered first. Its id goes into the demonstration marks and
    // hand-built records, because a mark read from a DWG file without a view tries to erase
    // itself.
    m_View = append(new TRV_CRcBMView(TRV_CViewObject::kOrig_BM));
  }
  void TearDown() override {
    // The check test turns this global switch off. TearDown runs even when an ASSERT ends a test
    // early, so the next test starts with checks active.
    DebugCheckActive = 1;
    BarMarkValueFixture::TearDown();
  }
  // Entities appended here are left to the drawing and the tests do not delete them. Marks that
  // never go through this method are deleted by the test that made them.
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }

  // A demonstration mark with a view; the spiral E1 takes the drawing's spiral template.
  TRV_CBarMark* demoMark(const Demo& demo) {
    TRV_CExGeoAdds geo;
    geo.setStDiam(demo.diameter);
    geo.setShape(form(demo.shape));
    // The constructor picks the template up from the static pointer and leaves that pointer null,
    // so the template must be in place before the mark is created. Other forms leave the static
    // pointer alone.
    if (demo.shape == 12) {
      auto* spiral = new TRV_CSpiralData(nullptr);
      spiral->setDist(0, 1.5);
      spiral->setPitch(0, 0.1);
      TRV_CBarMark::getStaticSpiralData() = spiral;
    }
    auto* mark = new TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, "B500B", "demo", 1);
    mark->setLabelSubLabel({demo.label, ""});
    // The id is put straight into the mark's list; the view itself is not told about the mark.
    mark->getViewIdsNc().append(m_View);
    return mark;
  }

  // The model-object part of a stored record with one view, then the mark's items.
  std::vector<Item> basePart(long version) const {
    // The version must stay the first item, because the newer-record test overwrites element 0.
    // The count 1 belongs to the view id after it. Below version 200 two more items are filed,
    // marked DWG only since DXF refuses such records.
    std::vector<Item> items = {{90, I32(version)}};
    if (version < 200) items.push_back({0, Id{AcDbObjectId()}, kDwgOnly});
    items.insert(items.end(), {{90, I32(0)}, {90, I32(0)}, {90, I32(1)}, {330, Id{m_View}}});
    if (version < 200) items.push_back({0, std::string("old"), kDwgOnly});
    items.insert(items.end(), {kReservedItem(), {90, I32(48664173)}});
    return items;
  }
  static Item kReservedItem() { return {310, kReserved}; }

  // The items as a record of a file in both formats, read into the two marks.
  static void readFileRecord(const std::vector<Item>& items, TRV_CBarMark& fromDwg, TRV_CBarMark& fromDxf) {
    // Both filers get the same list. The end checks matter as much as the status: a reader that
    // skips a version gate or takes one item too many could still return eOk, but would not stop
    // exactly at the end.
    HostDwgItemFiler dwg;
    writeRecord(dwg, items);
    HostDxfItemFiler dxf(AcDb::kFileFiler);
    writeRecord(dxf, items);
    EXPECT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
    EXPECT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_TRUE(dxf.atEOF());
  }

  // A whole record of version 700 or later with plain values; the rotations of form 40.
  std::vector<Item> plainRecord(long version, int shape, AcDbObjectId table,
                                const std::vector<Item>& rotations = {}, double addition = kUnset) const;

  template <typename Filer>
  static void writeRecord(Filer& filer, const std::vector<Item>& items) {
    // A record opens with the entity part, here that of a plain entity with default properties.
    // DXF then needs the subclass marker before the mark's items; DWG has no counterpart.
    AcDbEntity plain;
    if constexpr (std::is_same_v<Filer, HostDxfItemFiler>) {
      plain.dxfOutFields(&filer);
      filer.writeString(AcDb::kDxfSubclass, "TRV_CBarMark");
    } else {
      plain.dwgOutFields(&filer);
    }
    writeItems(filer, items);
  }

  // Id of the original view made in SetUp; the E2 test also uses it as an arbitrary table id that
  // is not null.
  AcDbObjectId m_View;
};

// The items of the geometry additions (no hooks), dimension additions (none) and hook
// values (none) at a version.
std::vector<Item> geoItems(long version, int shape) {
  // Example: version 110 gives the diameter, a vector, the form and the closing block. Version 700
  // gives the diameter, five hook items, one more double, the form and the closing block. Between
  // 105 and 110 the hook items are filed in the mark's own part instead, which the older-records
  // test adds itself.
  std::vector<Item> items = {{40, 12.0}};
  if (version < 111) {
    items.push_back({10, AcGeVector3d(0, 0, 0)});
  } else {
    items.insert(items.end(), {{70, I16(0)}, {70, Bool32{0}}, {70, I16(0)}, {70, Bool32{0}}, {40, 0.0}});
    if (version >= 700) items.push_back({40, 0.0});
  }
  // The form has a different width in each format: 32 bits in DWG, 16 bits in DXF.
  items.insert(items.end(), {{70, I32(shape), kDwgOnly}, {70, I16(static_cast<I16>(shape)), kDxfOnly}});
  if (version >= 100) items.insert(items.end(), {{310, kReserved}, {90, I32(12345663)}});
  return items;
}

std::vector<Item> dimItems(long version) {
  // Both numbers are 0, so no dimension data follow. The gates are one version apart: 33 files
  // neither, 34 files one, 35 both. The records built in these tests start at 100 and so have
  // both.
  std::vector<Item> items;
  if (version > 34) items.push_back({70, I16(0)});
  if (version > 33) items.push_back({70, I16(0)});
  if (version > 99) items.insert(items.end(), {{310, kReserved}, {90, I32(12345663)}});
  return items;
}

void add(std::vector<Item>& items, const std::vector<Item>& more) { items.insert(items.end(), more.begin(), more.end()); }

std::vector<Item> BarMark::plainRecord(long version, int shape, AcDbObjectId table,
                                      const std::vector<Item>& rotations, double addition) const {
  // Valid from version 700 on, as no old shape name is written. The order is the readers' order
  // and nothing in the list names a field, so a new item has to go in at its exact place.
  std::vector<Item> items = basePart(version);
  add(items, {{1, std::string("9")}, {1, std::string("")}});
  add(items, geoItems(version, shape));
  add(items, dimItems(version));
  // After the table id and material come the comment, its display flag, the bending-list flag, the
  // additional number, the bend angle and two unset running-metre values.
  add(items, {{330, Id{table}}, {1, std::string("B500B")}, {1, std::string("")}, {70, Bool32{0}}, {70, Bool32{1}},
              {70, I16(0)}, {40, 0.0}, {40, kUnset}, {40, kUnset}});
  // The mark's own running-metre addition exists from version 807 on; writing it for 711 would
  // shift the items after it.
  if (version >= 807) items.push_back({40, addition});
  // These are the bending radius, the spiral flag, the group, the stirrup-mesh type with a further
  // text, its long flag and its length.
  add(items, {{40, 0.0}, {70, Bool32{0}}, {1, std::string("")}, {1, std::string("")}, {1, std::string("")},
              {290, Bool32{0}}, {40, kUnset}});
  // The reader takes two more doubles for form 40 and none for other forms, so the caller has to
  // pass rotations that fit the form.
  add(items, rotations);
  add(items, {kReservedItem(), {90, I32(48664173)}});
  return items;
}

// ---- construction ----

TEST_F(BarMark, DefaultsAndConstruction) {
  const TRV_CBarMark plain;
  // A mark made without geometry has form 10, for which an unknown bending radius stays unset; the
  // set form 0 below turns it into 0.
  EXPECT_EQ(plain.getShape(), 10);
  EXPECT_EQ(plain.getBendingRadius(), kUnset);  // form 10: not asked for
  EXPECT_EQ(plain.getShowInBendinglist(), Adesk::kTrue);
  EXPECT_EQ(plain.getDisplayComment(), Adesk::kFalse);
  EXPECT_EQ(plain.getVECurrentMeter(), kUnset);
  EXPECT_EQ(plain.getVE_LL(), kUnset);
  EXPECT_EQ(plain.getVECPRMAddition(), TRV_CRcParam::instance()->getCPRMAddition());  // none of its own
  EXPECT_EQ(plain.getSMLength(), kUnset);
  EXPECT_EQ(plain.getSpiralData(), nullptr);
  EXPECT_EQ(plain.isExtract(), 1);

  // A set shape without a companion: an unknown radius becomes 0, a given one stays.
  TRV_CExGeoAdds geo;
  geo.setShape(form(0));
  EXPECT_EQ(TRV_CBarMark(geo).getBendingRadius(), 0.0);
  EXPECT_EQ(TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, "", "", 0, TRV_CNBEnums::kNoBlock, nullptr, 0.02)
                .getBendingRadius(),
            0.02);

  // An unknown radius comes from the companion when there is one.
  {
    // The companion is installed for this block only, so the constructions after it run without
    // one again.
    companion::InstalledViewObject views;
    views.bendingRadius = 0.03;
    EXPECT_EQ(TRV_CBarMark(geo).getBendingRadius(), 0.03);
  }

  // The spiral template serves one spiral mark only.
  TRV_CBarMark* spiral = demoMark(kDemo[4]);
  ASSERT_NE(spiral->getSpiralData(), nullptr);
  EXPECT_EQ(spiral->getSpiralData()->getOwner(), spiral);
  EXPECT_EQ(spiral->getSpiralData()->getDist(0), 1.5);
  EXPECT_EQ(TRV_CBarMark::getStaticSpiralData(), nullptr);
  delete spiral;

  TRV_CBarMark trimmed;
  trimmed.setLabelSubLabel({"  12 ", " a "});
  EXPECT_STREQ(trimmed.getLabel(), "12");
  EXPECT_STREQ(trimmed.getSubLabel(), "a");
  // The stored type has no ending here. The getter adds one by the long flag: \"Q257\" gives
  // \"Q257-BT\", and \"Q257-B\" once the flag is set.
  trimmed.setSMTypeDBX("Q257");
  EXPECT_STREQ(trimmed.getSMTypeNoNaked(), "Q257-BT");
  trimmed.setSMLongDBX(Adesk::kTrue);
  EXPECT_STREQ(trimmed.getSMTypeNoNaked(), "Q257-B");
  EXPECT_EQ(trimmed.isAStirrup(), 1);
}

// Unlike the older model objects, a drawn bar mark stays.
TEST_F(BarMark, ADrawnMarkAsksForTheViewportsAndStays) {
  auto* mark = new TRV_CBarMark();
  append(mark);
  // Returning false from worldDraw makes the host call viewportDraw for each viewport, which is
  // where a view-dependent entity draws. The mark must not erase itself on the way.
  EXPECT_FALSE(mark->worldDraw(nullptr));
  EXPECT_FALSE(mark->isErased());
}

// ---- records ----

// Each record read back is written again item for item as the original.
TEST_F(BarMark, DemonstrationMarksWriteAndReadBackEqualInBothFormats) {
  for (const Demo& demo : kDemo) {
    SCOPED_TRACE(demo.label);
    TRV_CBarMark* mark = demoMark(demo);
    HostDwgItemFiler dwg;
    ASSERT_EQ(mark->dwgOutFields(&dwg), Acad::eOk);
    HostDxfItemFiler dxf(AcDb::kFileFiler);
    ASSERT_EQ(mark->dxfOutFields(&dxf), Acad::eOk);
    // Writing leaves the DXF filer at its end, so it has to go back to the start before it can be
    // read.
    dxf.rewind();

    TRV_CBarMark fromDwg, fromDxf;
    ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
    ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_TRUE(dxf.atEOF());
    EXPECT_EQ(TRV_CBarMark::getDWGVersionNumber(), 807);
    for (const TRV_CBarMark* read : {&fromDwg, &fromDxf}) {
      EXPECT_STREQ(read->getLabel(), demo.label);
      EXPECT_EQ(read->getShape(), demo.shape);
      EXPECT_EQ(read->getDiameter(), demo.diameter);
      EXPECT_STREQ(read->getMaterial(), "B500B");
      // Only the form 12 mark carries spiral data; the other records must not create any.
      EXPECT_EQ(read->getSpiralData() != nullptr, demo.shape == 12);
    }
    // Comparing the getters covers a few fields. Writing the read mark again and comparing item by
    // item also catches a field that is read into the wrong member or lost.
    HostDwgItemFiler dwgAgain;
    fromDwg.dwgOutFields(&dwgAgain);
    expectSameItems(dwgAgain, dwg);
    HostDxfItemFiler dxfAgain;
    fromDxf.dxfOutFields(&dxfAgain);
    expectSameItems(dxfAgain, dxf);
    delete mark;
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(BarMark, AFree3DBarKeepsItsTwoRotationsAndOtherFormsFileNone) {
  for (const int shape : {40, 0}) {
    SCOPED_TRACE(shape);
    TRV_CBarMark* mark = demoMark({"9", shape, 10.0});
    HostDwgItemFiler dwg;
    mark->dwgOutFields(&dwg);
    // The two rotations are the last doubles before the reserved block.
    const std::size_t n = dwg.items().size();
    // Counted from the end, the closing number is n-1 and the reserved block n-2. For form 40, n-3
    // and n-4 are the rotations and n-5 the stirrup-mesh length, three doubles in a row. For form
    // 0 the length is already n-3 and n-4 is the long flag, so the condition is false.
    EXPECT_EQ(dwg.items()[n - 3].type == HostDwgItemType::kDouble &&
                  dwg.items()[n - 4].type == HostDwgItemType::kDouble &&
                  dwg.items()[n - 5].type == HostDwgItemType::kDouble,
              shape == 40);
    delete mark;
  }
  // Rotations are set only through a record: read one with two different angles.
  const std::vector<Item> items = plainRecord(807, 40, AcDbObjectId(), {{40, 0.5}, {40, 1.25}});
  HostDwgItemFiler dwg;
  writeRecord(dwg, items);
  HostDxfItemFiler dxf(AcDb::kFileFiler);
  writeRecord(dxf, items);
  TRV_CBarMark fromDwg, fromDxf;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  for (const TRV_CBarMark* read : {&fromDwg, &fromDxf}) {
    // The angles differ, 0.5 and 1.25, so a reader that swapped the two axes would be caught.
    EXPECT_EQ(read->get3DBarRotationX(), 0.5);
    EXPECT_EQ(read->get3DBarRotationY(), 1.25);
  }
  HostDwgItemFiler again;
  fromDwg.dwgOutFields(&again);
  expectSameItems(again, dwg);
}

// A mark's own running-metre addition counts; without one (unset, or negative) the drawing's
// does. The record keeps what the mark holds.
TEST_F(BarMark, TheRunningMetreAdditionFallsBackToTheDrawingsAndTheRecordKeepsTheMarksOwn) {
  TRV_CRcParam::instanceNc()->setCPRMAddition(12.5);
  struct Case {
    double stored, answered;
  };
  // Zero is a valid addition of the mark's own and must not fall back to 12.5; -1.0 does fall
  // back.
  for (const Case& c : {Case{0.4, 0.4}, Case{0.0, 0.0}, Case{kUnset, 12.5}, Case{-1.0, 12.5}}) {
    SCOPED_TRACE(c.stored);
    const std::vector<Item> items = plainRecord(807, 3, AcDbObjectId(), {}, c.stored);
    TRV_CBarMark fromDwg, fromDxf;
    readFileRecord(items, fromDwg, fromDxf);
    EXPECT_EQ(fromDwg.getVECPRMAddition(), c.answered);
    EXPECT_EQ(fromDxf.getVECPRMAddition(), c.answered);
    // The rewritten record must hold the stored value, for example -1.0, and not the 12.5 that the
    // getter answers. Otherwise saving a drawing would freeze its current parameter into the mark.
    HostDwgItemFiler again, expected;
    fromDwg.dwgOutFields(&again);
    writeRecord(expected, items);
    expectSameItems(again, expected);
  }
}

// Older records: every gate of both readers, from item lists (DXF refuses records below 200).
TEST_F(BarMark, OlderRecordsAreReadThroughEveryVersionGate) {
  struct Case {
    long version;
    const char* shapeName;  // the old name of the shape form, filed below 700
    int storedShape;
    int dwgShape, dxfShape;
    double bendAngle;  // as the DWG reader takes it
  };
  // Versions sit on or beside the gates. Below 700 the name can overrule the stored form: \"C1\"
  // with a stored 0 is read as 3. The D3 rows show where the two readers differ: at 301 DWG keeps
  // the stored 0 while DXF takes 15 from the name.
  const Case cases[] = {
      {100, "B4", 14, 14, 14, 5.0},   // the fifth of the six doubles
      {100, "B2", 1, 1, 1, 3.0},      // the third
      {100, "B1", 0, 0, 0, 0.0},      // none
      {104, "C1", 0, 3, 3, 0.0},      // no bending radius yet
      {110, "C1", 0, 3, 3, 0.5},      // bending radius and hook values
      {113, "D3", 15, 15, 15, 0.5},   // the name keeps D3 as the stored form
      {114, "C1", 0, 3, 3, 0.5},      // spiral flag
      {301, "D3", 0, 0, 15, 0.5},     // the DWG reader drops a D3 name, DXF takes it
      {302, "C1", 0, 3, 3, 0.5},      // group
      {499, "C1", 0, 3, 3, 0.5},      // comment flag and a dropped flag
      {500, "C1", 0, 3, 3, 0.5},      // sub-label
      {699, "C1", 0, 3, 3, 0.5},
      {700, nullptr, 3, 3, 3, 0.5},   // no name; schedule flag and stirrup-mesh members
      {806, nullptr, 3, 3, 3, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const long v = c.version;
    // The list is built in filing order, with each condition standing for one version gate of the
    // readers. Moving a line changes the tested format.
    std::vector<Item> items = basePart(v);
    items.push_back({1, std::string("7")});
    if (v >= 500) items.push_back({1, std::string("S")});
    add(items, geoItems(v, c.storedShape));
    add(items, dimItems(v));
    add(items, {{330, Id{AcDbObjectId()}}, {1, std::string("B500B")}});
    if (v < 700) items.push_back({1, std::string(c.shapeName)});
    items.push_back({1, std::string("note")});
    if (v >= 400) items.push_back({70, Bool32{1}});
    if (v >= 700) items.push_back({70, Bool32{0}});
    items.push_back({70, I16(2)});
    // From 107 on one bend angle is filed. Before that there are two texts and six doubles, and
    // the shape name selects which double is the angle. They hold 1.0 to 6.0, so the value shows
    // the position taken: \"B4\" gives 5.0, \"B2\" gives 3.0, and \"B1\" none, leaving 0.0.
    if (v >= 107) {
      items.push_back({40, 0.5});
    } else {
      add(items, {{0, std::string("a")}, {0, std::string("b")}});
      for (double d = 1.0; d <= 6.0; d += 1.0) items.push_back({0, d});
    }
    add(items, {{40, 3.0}, {40, 0.8}});
    if (v >= 807) items.push_back({40, 0.2});
    if (v >= 105) items.push_back({40, 0.024});
    // Hook type 1 is filed here, while geoItems files 0 from version 111 on. The later check on
    // m_HookType therefore tells which of the two places the reader used.
    if (v >= 105 && v < 111)
      add(items, {{70, I16(1)}, {70, Bool32{0}}, {70, I16(0)}, {70, Bool32{0}}, {40, 0.1}});
    if (v >= 114) items.push_back({70, Bool32{0}});
    if (v >= 302) items.push_back({1, std::string("G1")});
    if (v >= 700)
      add(items, {{1, std::string("Q257-B")}, {1, std::string("T")}, {290, Bool32{1}}, {40, 0.0}});
    if (v >= 400 && v < 700) items.push_back({70, Bool32{1}});
    add(items, {kReservedItem(), {90, I32(48664173)}});

    HostDwgItemFiler dwg;
    writeRecord(dwg, items);
    // The set holds pointers to marks, and the marks of this loop are locals whose addresses can
    // recur in the next round. Without clearing, an entry from an earlier case could be counted
    // for this one.
    TRV_CBarMark::clearSetOfStirrup105();
    HostDxfItemFiler dxf(AcDb::kFileFiler);
    writeRecord(dxf, items);
    TRV_CBarMark fromDwg, fromDxf;
    ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
    EXPECT_TRUE(dwg.atEnd());
    // Asked before the DXF record is read, so the number comes from the DWG reader.
    EXPECT_EQ(TRV_CBarMark::getDWGVersionNumber(), v);
    const bool dxfReads = v >= 200;
    ASSERT_EQ(fromDxf.dxfInFields(&dxf), dxfReads ? Acad::eOk : Acad::eMakeMeProxy);
    if (dxfReads) {
      EXPECT_TRUE(dxf.atEOF());
    }

    // From a file, records older than 106 wait for their stirrups to be converted.
    EXPECT_EQ(TRV_CBarMark::getSetOfStirrup105().count(&fromDwg), v < 106 ? 1u : 0u);
    EXPECT_EQ(fromDwg.getShape(), c.dwgShape);
    EXPECT_EQ(fromDwg.getBendAngle(), c.bendAngle);
    // A DXF record refused below version 200 leaves its mark unread, so only the DWG mark is
    // compared there.
    for (const TRV_CBarMark* read : dxfReads ? std::vector<const TRV_CBarMark*>{&fromDwg, &fromDxf}
                                             : std::vector<const TRV_CBarMark*>{&fromDwg}) {
      EXPECT_STREQ(read->getLabel(), "7");
      EXPECT_STREQ(read->getSubLabel(), v >= 500 ? "S" : "");
      EXPECT_STREQ(read->getComment(), "note");
      EXPECT_EQ(read->getDisplayComment(), v >= 400 ? Adesk::kTrue : Adesk::kFalse);
      EXPECT_EQ(read->getShowInBendinglist(), v >= 700 ? Adesk::kFalse : Adesk::kTrue);
      EXPECT_EQ(read->getAddNumber(), 2);
      EXPECT_EQ(read->getVECurrentMeter(), 3.0);
      EXPECT_EQ(read->getVE_LL(), 0.8);
      EXPECT_EQ(read->getVECPRMAddition(), TRV_CRcParam::instance()->getCPRMAddition());  // none filed
      // Versions 100 and 104 file no radius, and reading must leave it unset instead of turning it
      // into 0 as the constructor does for a set form.
      EXPECT_EQ(read->getBendingRadius(), v >= 105 ? 0.024 : kUnset);
      EXPECT_EQ(read->getHookValues().m_HookType[0], v >= 105 && v < 111 ? 1 : 0);
      EXPECT_STREQ(read->getGroup(), v >= 302 ? "G1" : "");
      EXPECT_STREQ(read->getSMType(), v >= 700 ? "Q257-B" : "");
      EXPECT_EQ(read->getSMLong(), v >= 700 ? Adesk::kTrue : Adesk::kFalse);
      EXPECT_EQ(read->getSMLength(), kUnset);  // a stored 0.0 is unset
    }
    if (dxfReads) {
      EXPECT_EQ(fromDxf.getShape(), c.dxfShape);
    }
  }
  // Fourteen cases in two formats share one notice. The count relies on SetUp arming the once-only
  // reports again, since an earlier test may have used the notice up.
  ASSERT_EQ(boxes(), 1u);  // the older-version notice, once
}

TEST_F(BarMark, ANewerRecordIsAProxyAndDamagedRecordsReadImproperlyWithOneBox) {
  std::vector<Item> newer = basePart(807);
  // Only the version and the model-object part are filed. Both readers must decide by the version
  // before they need the mark's items; reading on would run off the end and raise a box.
  newer[0] = {90, I32(808)};
  HostDwgItemFiler dwg;
  writeRecord(dwg, newer);
  HostDxfItemFiler dxf;
  writeRecord(dxf, newer);
  TRV_CBarMark fromDwg, fromDxf;
  EXPECT_EQ(fromDwg.dwgInFields(&dwg), Acad::eMakeMeProxy);
  EXPECT_EQ(fromDxf.dxfInFields(&dxf), Acad::eMakeMeProxy);
  EXPECT_EQ(boxes(), 0u);

  struct Case {
    const char* what;
    std::vector<Item> tail;
  };
  std::vector<Item> negativeDimensionCount = {{1, std::string("1")}, {1, std::string("")}};
  add(negativeDimensionCount, geoItems(807, 0));
  // The dimension count follows the geometry part directly, so -1 is met after a complete nested
  // part has been read.
  negativeDimensionCount.push_back({70, I16(-1)});
  // Damage inside a nested part shows that part's box only.
  const Case cases[] = {
      {"cut after the label", {{1, std::string("1")}, {1, std::string("")}}},
      {"text for the table id", {{1, std::string("1")}, {1, std::string("")}, {1, std::string("x")}}},
      {"text for a hook type", {{1, std::string("1")}, {1, std::string("")}, {40, 12.0}, {1, std::string("x")}}},
      {"negative dimension count", negativeDimensionCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Item> items = basePart(807);
    add(items, c.tail);
    // The log is cleared for each case: one box after the DWG read and a second after the DXF read
    // mean that each reader reported the damage once.
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    HostDwgItemFiler damagedDwg;
    writeRecord(damagedDwg, items);
    TRV_CBarMark mark;
    EXPECT_EQ(mark.dwgInFields(&damagedDwg), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(boxes(), 1u);
    HostDxfItemFiler damagedDxf;
    writeRecord(damagedDxf, items);
    TRV_CBarMark other;
    EXPECT_EQ(other.dxfInFields(&damagedDxf), Acad::eBadDxfSequence);
    EXPECT_EQ(boxes(), 2u);
  }
  // A damaged model-object part: its own box only.
  host::MessageBoxes::reset();
  host::MessageBoxes::setFixedAnswer(IDIGNORE);
  HostDwgItemFiler badCount;
  // Both counts after the version are -1, so reading fails before it reaches any item of the mark
  // itself.
  writeRecord(badCount, {{90, I32(807)}, {90, I32(-1)}, {90, I32(-1)}});
  TRV_CBarMark mark;
  EXPECT_EQ(mark.dwgInFields(&badCount), Acad::eDwgObjectImproperlyRead);
  EXPECT_EQ(boxes(), 1u);
}

TEST_F(BarMark, DxfForR12WritesNoBarMarkData) {
  TRV_CBarMark* mark = demoMark(kDemo[0]);
  HostDxfItemFiler dxf;
  dxf.setDwgVersion(AcDb::kDHL_1012, AcDb::kMReleaseCurrent);
  ASSERT_EQ(mark->dxfOutFields(&dxf), Acad::eOk);
  HostDxfItemFiler plain;
  // The qualified call bypasses the overrides and writes the plain object part alone. The expected
  // record thus lacks even the entity's fields, not just the mark's.
  mark->AcDbObject::dxfOutFields(&plain);
  expectSameItems(dxf, plain);
  delete mark;
}

// ---- effects of reading a file ----

// A mark read from a DWG file without a view erases itself, and the read report names it;
// without the companion the erase is refused and the mark stays, silently. DXF keeps it.
TEST_F(BarMark, ReadingAFileErasesAViewlessMarkFromDwgOnlyWithTheCompanionAndNotesItsDiameter) {
  TRV_CBarMark* source = demoMark(kDemo[1]);
  // The view is taken out of the source before writing, so both records are filed without one.
  source->getViewIdsNc().setLogicalLength(0);
  for (const bool companionLoaded : {false, true}) {
    SCOPED_TRACE(companionLoaded);
    std::unique_ptr<companion::InstalledBarMark> companion;
    // Held by a pointer so that it stays installed until the end of this round, beyond the
    // condition that creates it.
    if (companionLoaded) companion = std::make_unique<companion::InstalledBarMark>();
    auto* viewless = new TRV_CBarMark();
    const AcDbObjectId id = append(viewless);
    HostDwgItemFiler dwg;
    source->dwgOutFields(&dwg);
    HostDxfItemFiler dxf(AcDb::kFileFiler);
    source->dxfOutFields(&dxf);
    dxf.rewind();

    HostReadReport report;
    const HostReadNoticeScope notices(report);
    AcDbEntity* opened = nullptr;
    // The mark has to be open for write, because reading may erase it.
    ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForWrite), Acad::eOk);
    // DXF is read first: the DWG read that follows can erase the mark, and then its being kept by
    // DXF could no longer be seen.
    EXPECT_EQ(viewless->dxfInFields(&dxf), Acad::eOk);
    EXPECT_FALSE(viewless->isErased());
    EXPECT_EQ(report.problems.size(), 0u);
    EXPECT_EQ(viewless->dwgInFields(&dwg), Acad::eOk);
    EXPECT_EQ(viewless->isErased(), companionLoaded);
    opened->close();
    char handle[20] = "";
    id.handle().getIntoAsciiBuffer(handle);
    if (companionLoaded) {
      ASSERT_EQ(report.noticeCount(), 1u);
      EXPECT_EQ(report.problems[0].recordType, "TRV_B_CADSRC_BARMARK");
      EXPECT_EQ(report.problems[0].handle, handle);
    } else {
      EXPECT_EQ(report.problems.size(), 0u);
    }
    // The notice about the erased mark does not count as a failed read.
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(boxes(), 0u);
    // The source is the second demonstration mark, with diameter 12.0 and material B500B. The pair
    // is noted with or without the companion.
    EXPECT_EQ(TRV_CRcBase::getMissingDBR().count(TRV_CDblStr{12.0, "B500B"}), 1u);
  }
  delete source;
}

TEST_F(BarMark, TheE2HintIsShownOncePerDrawingAndFilerKind) {
  // A table (any id will do) with an E2 shape in a record older than 712.
  const std::vector<Item> items = plainRecord(711, 7, m_View);
  // Three rounds with new marks in both formats make six reads. Two hints, one for DWG and one for
  // DXF, show that the limit is kept per drawing and not per mark.
  for (int i = 0; i < 3; ++i) {
    TRV_CBarMark fromDwg, fromDxf;
    readFileRecord(items, fromDwg, fromDxf);
  }
  std::size_t hints = 0;
  // Boxes are selected by their text because these old records raise the older-version notice as
  // well.
  for (const auto& box : host::MessageBoxes::log())
    if (box.text.find("E2 bar shapes") != std::string::npos) ++hints;
  EXPECT_EQ(hints, 2u);
}

TEST_F(BarMark, AnUndoThatChangesTheLabelTellsTheCompanion) {
  TRV_CBarMark* mark = demoMark(kDemo[0]);
  HostDwgItemFiler undo(AcDb::kUndoFiler);
  mark->dwgOutFields(&undo);
  TRV_CBarMark other;
  other.setLabelSubLabel({"8", ""});
  EXPECT_EQ(other.dwgInFields(&undo), Acad::eOk);  // without a companion nobody is told
  EXPECT_STREQ(other.getLabel(), "1");
  {
    companion::InstalledBarMark barMarks;
    // The record holds label \"1\". Reading it over \"8\" changes the label and gives one call;
    // reading it over \"1\" changes nothing and gives none.
    for (const char* label : {"8", "1"}) {  // a changed label, then the same one
      other.setLabelSubLabel({label, ""});
      // The filer was read to its end before, so each further read has to start from the
      // beginning.
      undo.rewind();
      EXPECT_EQ(other.dwgInFields(&undo), Acad::eOk);
    }
    EXPECT_EQ(barMarks.calls(), std::vector<std::string>{"labelChanged"});
    EXPECT_EQ(barMarks.marks, std::vector<const TRV_CBarMark*>{&other});
  }
  // A record without spiral data drops the spiral of the mark it is read into.
  TRV_CBarMark* spiral = demoMark(kDemo[4]);
  HostDwgItemFiler again(AcDb::kUndoFiler);
  mark->dwgOutFields(&again);
  EXPECT_EQ(spiral->dwgInFields(&again), Acad::eOk);
  EXPECT_EQ(spiral->getSpiralData(), nullptr);
  delete spiral;
  delete mark;
}

// ---- whole drawings ----

TEST_F(BarMark, MarksSurviveBothFileFormatsAndANewerOneComesBackUnchanged) {
  std::vector<AcDbObjectId> ids;
  for (const Demo& demo : kDemo) ids.push_back(append(demoMark(demo)));
  std::string text, error;
  ASSERT_TRUE(writeDxfText(*m_db, text, error)) << error;

  std::string bytes;
  ASSERT_TRUE(writeNativeBuffer(*m_db, bytes, error)) << error;
  HostReadReport nativeReport;
  auto fromNative =
      readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), nativeReport);
  ASSERT_NE(fromNative, nullptr);
  std::string throughNative;
  ASSERT_TRUE(writeDxfText(*fromNative, throughNative, error)) << error;
  // Comparing the complete DXF texts covers every object of the drawing, including the spiral data
  // of form 12, and not only the marks' getters.
  EXPECT_EQ(throughNative, text);

  // The first mark's record made newer: a proxy that is written back as it was.
  const std::string current = "100\nTRV_CBarMark\n 90\n807\n";
  // The search finds the first mark's record, which belongs to ids[0] because the marks were
  // appended in that order.
  const std::size_t at = text.find(current);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, current.size(), "100\nTRV_CBarMark\n 90\n808\n");
  HostReadReport report;
  auto fromText = readDxfText(text, report);
  ASSERT_NE(fromText, nullptr);
  AcDbObjectId readId;
  // Handles are kept in the file, so the mark's old handle finds the proxy in the new drawing.
  ASSERT_EQ(fromText->getAcDbObjectId(readId, false, ids[0].handle()), Acad::eOk);
  AcDbObject* read = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(read, readId, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(read->isAProxy());
  read->close();
  std::string again;
  ASSERT_TRUE(writeDxfText(*fromText, again, error)) << error;
  // The handle group after the name distinguishes the entity from other places where the name may
  // stand. The record then runs up to the next group 0.
  const std::size_t start = text.find("TRV_B_CADSRC_BARMARK\n  5\n");
  ASSERT_NE(start, std::string::npos);
  const std::string record = text.substr(start, text.find("\n  0\n", start) - start);
  EXPECT_NE(again.find(record), std::string::npos);
  // The proxy keeps the record through the native format as well.
  std::string proxyBytes;
  ASSERT_TRUE(writeNativeBuffer(*fromText, proxyBytes, error)) << error;
  auto proxyNative =
      readNativeBuffer(reinterpret_cast<const std::uint8_t*>(proxyBytes.data()), proxyBytes.size(), report);
  ASSERT_NE(proxyNative, nullptr);
  std::string fromProxyNative;
  ASSERT_TRUE(writeDxfText(*proxyNative, fromProxyNative, error)) << error;
  EXPECT_NE(fromProxyNative.find(record), std::string::npos);
}

// ---- check ----

TEST_F(BarMark, CheckRunsWhateverTheSwitchAndReportsEachBrokenInvariant) {
  TRV_CBarMark* mark = demoMark(kDemo[0]);
  DebugCheckActive = 0;
  mark->check();
  // The check turns the switch on itself, so it cannot be silenced by the switch.
  EXPECT_EQ(DebugCheckActive, 1);
  EXPECT_EQ(boxes(), 0u);

  // Two invariants are broken: the flag is neither 0 nor 1, and the mesh length is 0.0 where only
  // unset or a real length is accepted. The length is reported twice, which makes three boxes.
  TRV_CBarMark::setLongInfo(2);
  mark->setSMLength(0.0);
  mark->check();
  std::vector<std::string> texts;
  for (const auto& box : host::MessageBoxes::log()) texts.push_back(box.text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find("ms_LongInfo == TRUE"), std::string::npos);
  EXPECT_NE(texts[1].find("EQUAL(m_SMLength, -FLT_MAX, GL_EPS)"), std::string::npos);
  EXPECT_NE(texts[2].find("EQUAL(m_SMLength, -FLT_MAX, GL_EPS)"), std::string::npos);

  host::MessageBoxes::reset();
  host::MessageBoxes::setFixedAnswer(IDIGNORE);
  TRV_DAVTransactionManager::setUndoRedoActiveFlag("UNDO");
  // Both broken values are still in place, so the absence of boxes comes from the active UNDO
  // alone.
  mark->check();
  TRV_DAVTransactionManager::setUndoRedoActiveFlag("LINE");
  EXPECT_EQ(boxes(), 0u);
  // This is class state and would outlive the mark, so it is put back for later tests.
  TRV_CBarMark::setLongInfo(0);
  delete mark;
}

// ---- class state ----

TEST_F(BarMark, ClassStateIsPerDrawing) {
  EXPECT_EQ(TRV_CBarMark::getDWGVersionNumber(), -1);
  auto* inDrawing = new TRV_CBarMark();
  append(inDrawing);
  auto* inBlock = new TRV_CBarMark(TRV_CExGeoAdds(), TRV_CExDimAdds(), 0.0, "", "", 0, TRV_CNBEnums::kStdBlock);
  TRV_CBarMark loose;
  TRV_CBarMark::addCollected4Redraw(inDrawing);
  TRV_CBarMark::addCollected4Redraw(inBlock);
  // The two collections differ: a mark in no drawing is refused for redraw but accepted for
  // re-establishing, where only null is dropped.
  TRV_CBarMark::addCollected4Redraw(&loose);  // in no drawing
  TRV_CBarMark::addCollected4Reestablish(nullptr);
  TRV_CBarMark::addCollected4Reestablish(&loose);
  TRV_CBarMark::addCollected4ExtractFromBlock(inDrawing);
  EXPECT_EQ(TRV_CBarMark::getCollected4Redraw(), TRV_CBarMark::MarkSet{inDrawing});
  EXPECT_EQ(TRV_CBarMark::getCollected4Reestablish(), TRV_CBarMark::MarkSet{&loose});
  EXPECT_EQ(TRV_CBarMark::getCollected4ExtractFromBlock().size(), 1u);
  TRV_CBarMark::removeCollected4ExtractFromBlock(inDrawing);
  EXPECT_TRUE(TRV_CBarMark::getCollected4ExtractFromBlock().empty());
  TRV_CBarMark::setGridToBeRedrawnRC(true);
  TRV_CBarMark::newGreatest();

  AcDbDatabase other;
  // Class state follows the working drawing: the second drawing starts empty, and switching back
  // brings the first one's values again. The switch back must come before the local drawing is
  // destroyed.
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  EXPECT_TRUE(TRV_CBarMark::getCollected4Redraw().empty());
  EXPECT_FALSE(TRV_CBarMark::getGridToBeRedrawnRC());
  EXPECT_FALSE(TRV_CBarMark::getCalculateNewTopPosition());
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
  EXPECT_TRUE(TRV_CBarMark::getGridToBeRedrawnRC());
  EXPECT_TRUE(TRV_CBarMark::getCalculateNewTopPosition());
  // The sets hold bare pointers, so they are emptied before the local mark goes.
  TRV_CBarMark::clearCollected4Redraw();
  TRV_CBarMark::clearCollected4Reestablish();
  EXPECT_TRUE(TRV_CBarMark::getCollected4Redraw().empty());
  delete inBlock;
}

TEST_F(BarMark, PositionHooks) {
  using P = TRV_LabelPair;
  EXPECT_TRUE(TRV_CBarMark::posSort(P{"-", ""}, P{"1", ""}));
  EXPECT_FALSE(TRV_CBarMark::posSort(P{"1", ""}, P{"-", ""}));
  EXPECT_FALSE(TRV_CBarMark::posSort(P{"-", ""}, P{"-", ""}));  // strict
  // Numbers are compared by value; as text, \"10\" would come before \"2\".
  EXPECT_TRUE(TRV_CBarMark::posSort(P{"2", ""}, P{"10", ""}));
  // Without the alternative numbering the labels decide first.
  EXPECT_FALSE(TRV_CBarMark::posSort(P{"5", "A"}, P{"1", "B"}));

  // A mark registered in the manager leaves it when it goes, and the like-question resets.
  auto* mark = new TRV_CBarMark();
  mark->setLabelSubLabel({"3", ""});
  trv_RcEnginePM()->add(mark);
  // Set to 1 beforehand so that the 0 after the delete shows the destructor's reset.
  TRV_CBarMark::setAskForLike(1);
  delete mark;
  EXPECT_EQ(TRV_CBarMark::getAskForLike(), 0);
  auto* kept = new TRV_CBarMark();
  kept->setLabelSubLabel({"4", ""});
  trv_RcEnginePM()->add(kept);
  // The manager lets go of its marks without deleting them, so the test still owns this one and
  // deletes it afterwards.
  TRV_CBarMark::destroyPM();
  EXPECT_EQ(trv_RcEnginePM()->contains(kept), 0);
  delete kept;

  TRV_CRcParam* params = TRV_CRcParam::instanceNc();
  params->setPrefix("P");
  params->setCountVar("1");
  // The first label joins the prefix and the start value, \"P\" and \"1\" to \"P1\"; the sub-label
  // is passed through.
  EXPECT_EQ(TRV_CBarMark::firstPos("X"), (P{"P1", "X"}));

  EXPECT_STREQ(TRV_CBarMark::msg4Empty(), "No Steelbar objects found in position management");
}

}  // namespace
