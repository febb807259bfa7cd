// Custom arrangements of the drawing styles: records of both layouts in DWG and DXF.
#include "TRV_CCustomArrangement.h"

#include <gtest/gtest.h>

#include <string>

#include "HostMessageBoxes.h"
#include "RecordItems.h"

using namespace recorditems;

namespace {

// A preset for the fifth vector that no expected record holds; with base (1, 2, 3) the fifth would
// be (5, 10, 15), so finding (9, 9, 9) after a read shows the slot was left alone.
const AcGeVector3d kBefore(9, 9, 9);

// Vector i becomes base * (i + 1), so the vectors differ from one another for a nonzero base and a
// swapped or shifted slot shows up. Base (1, -2, 0.5) gives (5, -10, 2.5) as the fifth; a zero
// base gives five zero vectors.
TRV_CCustomArrangement arrangementOf(Adesk::Int32 flag, const AcGeVector3d& base) {
  TRV_CCustomArrangement a;
  a.m_CustomArranged = flag;
  for (int i = 0; i < TRV_CCustomArrangement::kVectorCount; ++i)
    a.m_Vectors[i] = base * static_cast<double>(i + 1);
  return a;
}

void expectEqual(const TRV_CCustomArrangement& actual, const TRV_CCustomArrangement& expected) {
  EXPECT_EQ(actual.m_CustomArranged, expected.m_CustomArranged);
  for (int i = 0; i < TRV_CCustomArrangement::kVectorCount; ++i) {
    SCOPED_TRACE("vector " + std::to_string(i));
    EXPECT_TRUE(actual.m_Vectors[i] == expected.m_Vectors[i]);
  }
}

TEST(CustomArrangement, DefaultsToNotArrangedWithZeroVectors) {
  const TRV_CCustomArrangement a;
  expectEqual(a, arrangementOf(0, AcGeVector3d(0, 0, 0)));
}

TEST(CustomArrangement, WritersFileTheFlagAndFiveVectorsAndReadThemBack) {
  const TRV_CCustomArrangement source = arrangementOf(1, AcGeVector3d(1, -2, 0.5));
  HostDwgItemFiler dwg;
  ASSERT_EQ(source.dwgOutFields(&dwg), Acad::eOk);
  std::vector<Value> dwgItems{Bool32{1}};
  std::vector<DxfItem> dxfItems{{70, Bool32{1}}};
  // The expected lists are built from the source's own vectors in index order, which ties the
  // filed order to the array order.
  for (const AcGeVector3d& v : source.m_Vectors) {
    dwgItems.push_back(v);
    dxfItems.push_back({210, v});
  }
  expectItems(dwg, dwgItems);
  HostDxfItemFiler dxf;
  ASSERT_EQ(source.dxfOutFields(&dxf), Acad::eOk);
  expectItems(dxf, dxfItems);

  TRV_CCustomArrangement fromDwg, fromDxf;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg, 400), Acad::eOk);
  ASSERT_EQ(fromDxf.dxfInFields(&dxf, 400), Acad::eOk);
  expectEqual(fromDwg, source);
  expectEqual(fromDxf, source);
}

// Owners below version 400 stored four vectors; the fifth keeps the record's own.
TEST(CustomArrangement, TheFifthVectorIsReadFromOwnerVersion400On) {
  const AcGeVector3d base(1, 2, 3);
  // 399 and 400 sit on the two sides of the gate: 399 stores four vectors, 400 stores five. 1 and
  // 709 check that nothing else changes further away.
  for (long version : {1L, 399L, 400L, 709L}) {
    SCOPED_TRACE("version " + std::to_string(version));
    const int stored = version >= 400 ? 5 : 4;
    std::vector<Value> dwgItems{Bool32{1}};
    // The flag is a 16-bit item here although the writer files a Bool32 under 70, so the DXF
    // reader has to accept this form too.
    std::vector<DxfItem> dxfItems{{70, I16(1)}};
    for (int i = 0; i < stored; ++i) {
      dwgItems.push_back(base * static_cast<double>(i + 1));
      dxfItems.push_back({210, base * static_cast<double>(i + 1)});
    }
    TRV_CCustomArrangement expected = arrangementOf(1, base);
    if (stored == 4) expected.m_Vectors[4] = kBefore;

    HostDwgItemFiler dwg;
    writeDwg(dwg, dwgItems);
    TRV_CCustomArrangement fromDwg = arrangementOf(0, AcGeVector3d(0, 0, 0));
    fromDwg.m_Vectors[4] = kBefore;
    EXPECT_EQ(fromDwg.dwgInFields(&dwg, version), Acad::eOk);
    // With four stored vectors this also shows that the reader did not ask for a fifth, and with
    // five that it left none behind.
    EXPECT_TRUE(dwg.atEnd());
    expectEqual(fromDwg, expected);

    HostDxfItemFiler dxf;
    writeDxf(dxf, dxfItems);
    TRV_CCustomArrangement fromDxf = arrangementOf(0, AcGeVector3d(0, 0, 0));
    fromDxf.m_Vectors[4] = kBefore;
    EXPECT_EQ(fromDxf.dxfInFields(&dxf, version), Acad::eOk);
    EXPECT_TRUE(dxf.atEOF());
    expectEqual(fromDxf, expected);
  }
}

TEST(CustomArrangement, DamagedRecordsStopAtTheFirstBadItemWithOneBox) {
  host::MessageBoxes::reset();
  HostDwgItemFiler dwg;
  // The integer stands where vector 1 belongs. A reader that skipped it and went on would put (0,
  // 1, 0) into a later slot.
  writeDwg(dwg, {Bool32{1}, AcGeVector3d(1, 0, 0), I16(3), AcGeVector3d(0, 1, 0)});
  TRV_CCustomArrangement fromDwg;
  EXPECT_EQ(fromDwg.dwgInFields(&dwg, 400), Acad::eDwgObjectImproperlyRead);
  EXPECT_TRUE(fromDwg.m_Vectors[0] == AcGeVector3d(1, 0, 0));
  EXPECT_TRUE(fromDwg.m_Vectors[2] == AcGeVector3d(0, 0, 0));  // not read past the bad item
  EXPECT_EQ(host::MessageBoxes::log().size(), 1u);

  // Emptied so that the count below covers the DXF read alone.
  host::MessageBoxes::clearLog();
  HostDxfItemFiler dxf;
  // Group 40 comes where the second 210 is due; the vector read before it is kept.
  writeDxf(dxf, {{70, I16(1)}, {210, AcGeVector3d(1, 0, 0)}, {40, 1.0}});
  TRV_CCustomArrangement fromDxf;
  EXPECT_EQ(fromDxf.dxfInFields(&dxf, 400), Acad::eBadDxfSequence);
  EXPECT_TRUE(fromDxf.m_Vectors[0] == AcGeVector3d(1, 0, 0));
  EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
  host::MessageBoxes::reset();
}

}  // namespace
