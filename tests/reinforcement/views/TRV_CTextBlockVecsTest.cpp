// Text-block vectors: the record in both formats for every owner version that changes its
// layout, and the consistency check; the placement of a drawing-mesh dimension and what each
// filer carries of it.
#include "TRV_CTextBlockVecs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObject.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "HostReadNotices.h"
#include "RecordItems.h"
#include "TRV_CPosZMDim.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_checkscope.h"

using namespace recorditems;

namespace {

class TextBlockVecs : public testing::Test {
 protected:
  void SetUp() override {
    // The message-box log is shared by the whole program, so it is emptied before and after each
    // test. The fixed answer lets a failed check carry on without waiting for a user.
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
  }
  void TearDown() override { host::MessageBoxes::reset(); }
  static std::size_t boxes() { return host::MessageBoxes::log().size(); }
};

// It differs from the zero vector and from the default normal, so a vector that was read can be
// told from one left as constructed.
const AcGeVector3d kMoved(1.0, 2.0, 0.0);

// Reads the items in either format as a record nested in an owner of the current version.
template <class Record>
Acad::ErrorStatus readItems(Record& record, const std::vector<Item>& items, bool dxf) {
  if (dxf) {
    HostDxfItemFiler filer;
    writeItems(filer, items);
    // 807 selects the full layout: six lines, a vector for every line whether drawn or not, and
    // the normal at the end.
    return record.dxfInFields(&filer, 807);
  }
  HostDwgItemFiler filer;
  writeItems(filer, items);
  return record.dwgInFields(&filer, 807);
}

TEST_F(TextBlockVecs, WritesSixLinesAndTheNormalAndReadsThemBack) {
  TRV_CTextBlockVecs vecs;
  EXPECT_EQ(vecs.numberOfNeededVecs(), 0);
  vecs.setNeeded(3, 1);
  vecs.setNeeded(5, 1);
  vecs.addVector(3, AcGeVector3d(1, 0, 0));
  vecs.addVector(3, AcGeVector3d(1, 0, 0));
  vecs.setVector(5, kMoved);
  vecs.getNormalNc() = AcGeVector3d(0, 0, -1);
  vecs.setWidthToLeft(3.0);
  EXPECT_EQ(vecs.numberOfNeededVecs(), 2);
  EXPECT_EQ(vecs.getVector(3), AcGeVector3d(2, 0, 0));

  HostDwgItemFiler dwg;
  HostDxfItemFiler dxf;
  ASSERT_EQ(vecs.dwgOutFields(&dwg), Acad::eOk);
  ASSERT_EQ(vecs.dxfOutFields(&dxf), Acad::eOk);
  std::vector<Item> items;
  // Flag and vector alternate line by line, which makes 12 items, and the normal is the
  // thirteenth. Both formats must give this same sequence.
  for (int i = 0; i < 6; ++i) {
    items.push_back({90, Bool32{vecs.getNeeded(i)}});
    items.push_back({210, vecs.getVector(i)});
  }
  items.push_back({210, AcGeVector3d(0, 0, -1)});
  expectSameItems(dwg, items);
  expectSameItems(dxf, items);

  // The DXF filer is set back to its first item before it is read; the DWG filer is handed over as
  // it was written.
  dxf.rewind();
  TRV_CTextBlockVecs fromDwg, fromDxf;
  EXPECT_EQ(fromDwg.dwgInFields(&dwg, 807), Acad::eOk);
  EXPECT_EQ(fromDxf.dxfInFields(&dxf, 807), Acad::eOk);
  for (const TRV_CTextBlockVecs* read : {&fromDwg, &fromDxf}) {
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(read->getNeeded(i), vecs.getNeeded(i));
      EXPECT_EQ(read->getVector(i), vecs.getVector(i));
    }
    EXPECT_EQ(read->getNormal(), AcGeVector3d(0, 0, -1));
    EXPECT_EQ(read->getWidthToLeft(), 0.0);  // not filed
  }
  // A copy takes the widths along, unlike the record.
  const TRV_CTextBlockVecs copy(vecs);
  EXPECT_EQ(copy.getWidthToLeft(), 3.0);
  EXPECT_EQ(copy.getVector(5), kMoved);
}

// Lines 0 and 2 drawn (with vectors), line 1 not: what each owner version stores.
TEST_F(TextBlockVecs, OwnerVersionsDecideTheLinesVectorsAndNormal) {
  struct Case {
    long version;
    int lines;
    bool everyVector;  // DWG: vectors of undrawn lines too
    bool normal;
  };
  // The versions come in pairs on either side of a change: 399/400 adds the sixth line, 601/602
  // the DWG vectors of undrawn lines, 799/800 the normal.
  for (const Case& c : {Case{399, 5, false, false}, Case{400, 6, false, false}, Case{601, 6, false, false},
                        Case{602, 6, true, false}, Case{799, 6, true, false}, Case{800, 6, true, true}}) {
    SCOPED_TRACE(c.version);
    std::vector<Item> items;
    for (int i = 0; i < c.lines; ++i) {
      const bool needed = i % 2 == 0;
      items.push_back({90, Flag{needed ? 1 : 0}});
      items.push_back({210, kMoved, needed || c.everyVector ? kBoth : kDxfOnly});
    }
    if (c.normal) items.push_back({210, AcGeVector3d(1, 0, 0)});
    HostDwgItemFiler dwg;
    writeItems(dwg, items);
    HostDxfItemFiler dxf;
    writeItems(dxf, items);
    TRV_CTextBlockVecs fromDwg, fromDxf;
    fromDwg.setNeeded(5, 1);
    fromDxf.setNeeded(5, 1);
    EXPECT_EQ(fromDwg.dwgInFields(&dwg, c.version), Acad::eOk);
    EXPECT_EQ(fromDxf.dxfInFields(&dxf, c.version), Acad::eOk);
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_TRUE(dxf.atEOF());
    for (const TRV_CTextBlockVecs* read : {&fromDwg, &fromDxf}) {
      EXPECT_EQ(read->getVector(0), kMoved);
      EXPECT_EQ(read->getNeeded(1), 0);
      // A five-line record leaves line 5 as it was.
      EXPECT_EQ(read->getNeeded(5), c.lines == 6 ? 0 : 1);
      EXPECT_EQ(read->getNormal(), c.normal ? AcGeVector3d(1, 0, 0) : AcGeVector3d(0, 0, 1));
    }
    // For an undrawn line the older DWG record has no vector to read, so the constructed zero
    // vector stays; the DXF reader takes the stored one whatever the flag says.
    EXPECT_EQ(fromDwg.getVector(1), c.everyVector ? kMoved : AcGeVector3d());
    EXPECT_EQ(fromDxf.getVector(1), kMoved);
  }
  EXPECT_EQ(boxes(), 0u);
}

// DXF: a flag is its integer's low 16 bits, sign-extended; each one cut so is told as a value
// taken of the record being read, once it has read whole.
TEST_F(TextBlockVecs, DxfFlagsAreTheirLow16BitsAndACutOneIsToldAsAValueTaken) {
  struct Case {
    Adesk::Int32 held;
    int taken;
    const char* notice;  // null: none
  };
  // 65537 is 0x10001 and keeps 1, 65536 is 0x10000 and keeps 0, -65535 is 0xFFFF0001 and keeps 1.
  // -1 has the low bits 0xFFFF, which extend back to -1, so nothing is lost and no notice follows.
  // A flag of 2 is read as it stands; reading does not judge it.
  const Case cases[] = {
      {1, 1, nullptr},
      {2, 2, nullptr},
      {-1, -1, nullptr},
      {65537, 1, "group 90 (a text line's needed flag) holds 65537; taken as 1, its low 16 bits"},
      {65536, 0, "group 90 (a text line's needed flag) holds 65536; taken as 0, its low 16 bits"},
      {-65535, 1, "group 90 (a text line's needed flag) holds -65535; taken as 1, its low 16 bits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    std::vector<Item> items = {{90, I32(c.held)}, {210, kMoved}};
    for (int i = 1; i < 6; ++i) items.insert(items.end(), {{90, I32(0)}, {210, kMoved}});
    items.push_back({210, AcGeVector3d(0, 0, 1)});
    std::vector<std::string> told;
    // The listener is global and refers to the local vector told, so the previous one must be back
    // in place before this pass of the loop ends.
    const HostReadNotices::Listener previous = HostReadNotices::setListener(
        [&told](const AcDbObject&, const std::string& message, HostReadNotices::Kind) { told.push_back(message); });
    const AcDbObject owner;
    TRV_CTextBlockVecs vecs;
    {
      // The inner block ends the record's reading while the listener is still installed, so a
      // notice given at its end is caught too.
      HostReadNotices::RecordRead reading(owner);
      EXPECT_EQ(readItems(vecs, items, true), Acad::eOk);
      reading.readWhole();
    }
    HostReadNotices::setListener(previous);
    EXPECT_EQ(vecs.getNeeded(0), c.taken);
    EXPECT_EQ(told, c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
  }
  EXPECT_EQ(boxes(), 0u);
}

// A damaged record stops at the first bad item with one box; what follows it stays unread.
TEST_F(TextBlockVecs, ADamagedRecordStopsAtTheFirstBadItemWithOneBox) {
  struct Case {
    const char* what;
    std::vector<Item> items;
  };
  const std::vector<Case> cases = {
      {"cut after two lines", {{90, Flag{1}}, {210, kMoved}, {90, Flag{1}}, {210, kMoved}}},
      {"a real where a flag belongs", {{90, Flag{1}}, {210, kMoved}, {40, 2.5}, {210, kMoved}, {90, Flag{1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool dxf : {false, true}) {
      host::MessageBoxes::reset();
      host::MessageBoxes::setFixedAnswer(IDIGNORE);
      TRV_CTextBlockVecs vecs;
      vecs.setNeeded(4, 1);
      EXPECT_NE(readItems(vecs, c.items, dxf), Acad::eOk) << dxf;
      EXPECT_EQ(boxes(), 1u) << dxf;
      EXPECT_EQ(vecs.getVector(0), kMoved) << dxf;
      EXPECT_EQ(vecs.getNeeded(4), 1) << dxf;
      EXPECT_EQ(vecs.getNormal(), AcGeVector3d(0, 0, 1)) << dxf;
    }
  }
}

TEST_F(TextBlockVecs, CheckAcceptsANearlyUnitNormalAndReportsBrokenValues) {
  TRV_CTextBlockVecs vecs;
  // A length of 1.001 passes and 1.01 is reported, so the tolerance lies between a deviation of
  // 0.001 and one of 0.01.
  vecs.getNormalNc() = AcGeVector3d(0, 0, 1.001);
  vecs.check();
  EXPECT_EQ(boxes(), 0u);
  vecs.getNormalNc() = AcGeVector3d(0, 0, 1.01);
  vecs.setNeeded(0, 2);
  vecs.setVector(1, AcGeVector3d(1e9, 0, 0));
  vecs.check();
  // The three broken values give three boxes, the normal's last. The assertion also protects the
  // access to the third log entry below.
  ASSERT_EQ(boxes(), 3u);
  EXPECT_NE(host::MessageBoxes::log()[2].text.find("EQUAL( m_Normal.length(), 1., GL_EPS_F )"), std::string::npos);
}

TEST_F(TextBlockVecs, CheckIsQuietWhileSwitchedOffOrDuringUndo) {
  TRV_CTextBlockVecs broken;
  broken.setNeeded(0, 2);
  DebugCheckActive = 0;
  broken.check();
  DebugCheckActive = 1;
  AcDbDatabase* previous = acdbHostApplicationServices()->workingDatabase();
  AcDbDatabase db;
  // The undo flag is set and cleared with this local database as the working one. The previous
  // database must be made current again before the local one is destroyed at the end of the test.
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  TRV_DAVTransactionManager::setUndoRedoActiveFlag("UNDO");
  broken.check();
  TRV_DAVTransactionManager::setUndoRedoActiveFlag("LINE");
  EXPECT_EQ(boxes(), 0u);
  // The same object is reported as soon as the undo is over, which shows that the earlier silence
  // came from the switches and not from sound values.
  broken.check();
  EXPECT_EQ(boxes(), 1u);
  acdbHostApplicationServices()->setWorkingDatabase(previous);
}

// The placement of a drawing-mesh dimension, the other value record filed this way.
class PosZMDim : public TextBlockVecs {
 protected:
  // Each value differs from what a new placement holds (0.2, the zero vector and 0), so a field
  // that was not carried shows up as its default.
  static TRV_CPosZMDim placed() {
    TRV_CPosZMDim dim;
    dim.m_Dist = 0.45;
    dim.m_TextShift = AcGeVector3d(1, -2, 0);
    dim.m_Direction = 3;
    return dim;
  }
};

// The direction is worked out at each drawing: only a copy takes it along.
TEST_F(PosZMDim, OnlyACopyCarriesTheDirection) {
  for (const AcDb::FilerType type : {AcDb::kFileFiler, AcDb::kUndoFiler, AcDb::kCopyFiler}) {
    SCOPED_TRACE(type);
    HostDwgItemFiler filer(type);
    ASSERT_EQ(placed().dwgOutFields(&filer), Acad::eOk);
    std::vector<Item> items = {{40, 0.45}, {210, AcGeVector3d(1, -2, 0)}};
    // The direction comes last in the record, so a copy differs from a filed record by one item at
    // the end. Writer and reader must decide by the same filer type, or the reader would run out
    // of step.
    if (type == AcDb::kCopyFiler) items.push_back({90, I32(3)});
    expectSameItems(filer, items);
    TRV_CPosZMDim read;
    EXPECT_EQ(read.dwgInFields(&filer, 807), Acad::eOk);
    EXPECT_TRUE(filer.atEnd());
    EXPECT_EQ(read.m_Dist, 0.45);
    EXPECT_EQ(read.m_TextShift, AcGeVector3d(1, -2, 0));
    EXPECT_EQ(read.m_Direction, type == AcDb::kCopyFiler ? 3 : 0);
  }
  HostDxfItemFiler dxf;
  ASSERT_EQ(placed().dxfOutFields(&dxf), Acad::eOk);
  expectSameItems(dxf, {{40, 0.45}, {210, AcGeVector3d(1, -2, 0)}});
  dxf.rewind();
  TRV_CPosZMDim read;
  EXPECT_EQ(read.dxfInFields(&dxf, 807), Acad::eOk);
  EXPECT_EQ(read.m_Dist, 0.45);
  EXPECT_EQ(read.m_TextShift, AcGeVector3d(1, -2, 0));
  EXPECT_EQ(read.m_Direction, 0);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(PosZMDim, ADamagedRecordFailsWithOneBox) {
  for (const bool dxf : {false, true}) {
    SCOPED_TRACE(dxf);
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    // A point where the distance belongs, then nothing more.
    const std::vector<Item> items = {{210, AcGeVector3d(1, 1, 0)}};
    TRV_CPosZMDim read;
    EXPECT_NE(readItems(read, items, dxf), Acad::eOk);
    EXPECT_EQ(boxes(), 1u);
    EXPECT_EQ(read.m_Dist, 0.2);
    EXPECT_EQ(read.m_TextShift, AcGeVector3d());
  }
}

}  // namespace
