// The anchorage and lap-length records: the byte layout of the older record, and the DIN 1045
// record's DWG and DXF records with their version gate.
#include "TRV_CLoLue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HostMessageBoxes.h"
#include "RecordItems.h"

using namespace recorditems;

namespace {

TEST(LoLue, ItsFortyBytesHoldTheDefaultsWithTheAlignmentBytesZero) {
  const TRV_CLoLue record;
  unsigned char bytes[40];
  std::memcpy(bytes, &record, sizeof bytes);
  // The seven integers take bytes 0 to 27, four bytes each, so value i is looked up at offset 4 *
  // i.
  const Adesk::Int32 expected[7] = {1, 1, 2, 2, 1, 3, 1};
  for (int i = 0; i < 7; ++i) {
    Adesk::Int32 value = 0;
    // Copied out instead of read through a cast pointer, which keeps the access valid for a plain
    // byte array.
    std::memcpy(&value, bytes + 4 * i, 4);
    EXPECT_EQ(value, expected[i]) << "bytes " << 4 * i;
  }
  // Seven integers end at byte 28 and the double starts at 32, leaving four filler bytes. The OR
  // of the four is zero only if each of them is.
  EXPECT_EQ(bytes[28] | bytes[29] | bytes[30] | bytes[31], 0);
  double real = 0.0;
  std::memcpy(&real, bytes + 32, 8);
  EXPECT_EQ(real, 1.0);

  TRV_CLoLue changed;
  changed.m_Values[6] = 9;
  changed.m_Real = 2.5;
  TRV_CLoLue copy;
  copy = changed;
  // A byte comparison includes the filler bytes as well, so the assignment must leave them equal
  // too and not just the eight values.
  EXPECT_EQ(std::memcmp(&copy, &changed, sizeof copy), 0);
}

// ---- the DIN 1045 record ----

struct Members {
  int int1, int2;
  double real3;
  int int4, int5;
  double real6;
  int int7, flag8, int9, flag10;
  double real11;
  // The doubles are compared exactly. That holds because they are filed and read back, not
  // computed.
  bool operator==(const Members&) const = default;
};

// GoogleTest finds this function by argument lookup and prints the values when a comparison fails,
// instead of raw bytes.
void PrintTo(const Members& m, std::ostream* os) {
  *os << m.int1 << ' ' << m.int2 << ' ' << m.real3 << ' ' << m.int4 << ' ' << m.int5 << ' '
      << m.real6 << ' ' << m.int7 << ' ' << m.flag8 << ' ' << m.int9 << ' ' << m.flag10 << ' '
      << m.real11;
}

// Lets a whole record be compared in one expectation. A member added to the record has to be added
// here and in recordOf, or the tests will not notice it.
Members membersOf(const TRV_CLoLue1045& r) {
  return {r.m_Int1, r.m_Int2, r.m_Real3, r.m_Int4, r.m_Int5, r.m_Real6,
          r.m_Int7, r.m_Flag8, r.m_Int9, r.m_Flag10, r.m_Real11};
}

TRV_CLoLue1045 recordOf(const Members& m) {
  TRV_CLoLue1045 r;
  r.m_Int1 = m.int1;
  r.m_Int2 = m.int2;
  r.m_Real3 = m.real3;
  r.m_Int4 = m.int4;
  r.m_Int5 = m.int5;
  r.m_Real6 = m.real6;
  r.m_Int7 = m.int7;
  r.m_Flag8 = m.flag8;
  r.m_Int9 = m.int9;
  r.m_Flag10 = m.flag10;
  r.m_Real11 = m.real11;
  return r;
}

// Neighbouring members differ, so an exchange between them is seen. Flag 10 is 7 and not 1, which
// shows that a Bool32 item passes its value on unchanged.
const Members kStored{1, -2, 250.0, 3, 4, 1.5, 5, 1, 6, 7, 0.25};

// The flag leaves out members 10 and 11, as records below version 709 do. The chunk stays the last
// item either way, and the test of the reserved byte relies on that.
std::vector<Value> dwgItems(const Members& m, bool withMembers10And11, const std::string& block) {
  std::vector<Value> items{I16(m.int1), I16(m.int2), m.real3, I16(m.int4), I16(m.int5), m.real6,
                           I16(m.int7), Bool32{m.flag8}, I16(m.int9)};
  if (withMembers10And11) {
    items.push_back(Bool32{m.flag10});
    items.push_back(m.real11);
  }
  items.push_back(Chunk{block});
  return items;
}

std::vector<DxfItem> dxfItems(const Members& m, bool withMembers10And11, const std::string& block) {
  std::vector<DxfItem> items{{70, I16(m.int1)}, {70, I16(m.int2)}, {40, m.real3},
                             {70, I16(m.int4)}, {70, I16(m.int5)}, {40, m.real6},
                             {70, I16(m.int7)}, {70, I16(m.flag8)}, {70, I16(m.int9)}};
  if (withMembers10And11) {
    // Flag 10 has group 290 here while flag 8 is a 16-bit item under 70, so the two flags take
    // different forms in DXF.
    items.push_back({290, Bool32{m.flag10}});
    items.push_back({40, m.real11});
  }
  items.push_back({310, Chunk{block}});
  return items;
}

TEST(LoLue1045, DefaultsAndWritersFollowTheMemberTable) {
  EXPECT_EQ(membersOf(TRV_CLoLue1045()), (Members{0, 0, 500.0, 0, 0, 1.0, 0, 0, 0, 0, 0.0}));
  const TRV_CLoLue1045 source = recordOf(kStored);
  HostDwgItemFiler dwg;
  ASSERT_EQ(source.dwgOutFields(&dwg), Acad::eOk);
  // A new record's reserved byte is zero, and the writer files it as a chunk of length one. The
  // length is given explicitly because a plain literal would end at the zero.
  expectItems(dwg, dwgItems(kStored, true, std::string(1, '\0')));
  HostDxfItemFiler dxf;
  ASSERT_EQ(source.dxfOutFields(&dxf), Acad::eOk);
  expectItems(dxf, dxfItems(kStored, true, std::string(1, '\0')));
}

// Members 10 and 11 came with version 709 of the parameters record; older records keep them.
TEST(LoLue1045, MembersTenAndElevenAreReadFromVersion709On) {
  // Every member differs from kStored, so a member that was not read cannot pass as read. Below
  // version 709 the 3 and 4.5 must survive.
  const Members before{9, 9, 9.0, 9, 9, 9.0, 9, 9, 9, 3, 4.5};
  for (long version : {1L, 708L, 709L, 800L}) {
    SCOPED_TRACE("version " + std::to_string(version));
    const bool both = version >= 709;
    Members expected = kStored;
    if (!both) {
      expected.flag10 = before.flag10;
      expected.real11 = before.real11;
    }
    HostDwgItemFiler dwg;
    writeDwg(dwg, dwgItems(kStored, both, "\x05"));
    TRV_CLoLue1045 fromDwg = recordOf(before);
    EXPECT_EQ(fromDwg.dwgInFields(&dwg, version), Acad::eOk);
    // For 708 the record has no items for members 10 and 11; reaching the end with the right
    // values shows that the chunk was not taken for one of them.
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_EQ(membersOf(fromDwg), expected);

    HostDxfItemFiler dxf;
    writeDxf(dxf, dxfItems(kStored, both, "\x05"));
    TRV_CLoLue1045 fromDxf = recordOf(before);
    EXPECT_EQ(fromDxf.dxfInFields(&dxf, version), Acad::eOk);
    EXPECT_TRUE(dxf.atEOF());
    EXPECT_EQ(membersOf(fromDxf), expected);
  }
}

// The reserved byte: a stored chunk of one byte is not copied back, a longer one gives its
// first byte; copies carry it.
TEST(LoLue1045, TheReservedByteIsTakenOnlyFromALongerChunkAndCopied) {
  struct Case {
    std::string stored;
    std::string written;
  };
  // One stored byte, 7, leaves the reserved byte at zero; two bytes, 5 and 6, make it 5.
  for (const Case& c : {Case{"\x07", std::string(1, '\0')}, Case{"\x05\x06", "\x05"}}) {
    SCOPED_TRACE(c.stored.size());
    HostDwgItemFiler in;
    writeDwg(in, dwgItems(kStored, true, c.stored));
    TRV_CLoLue1045 record;
    ASSERT_EQ(record.dwgInFields(&in, 709), Acad::eOk);
    const TRV_CLoLue1045 copied(record);
    TRV_CLoLue1045 assigned;
    assigned = record;
    // The byte is visible only through the writer, so the record, its copy and the assigned one
    // are each written out and compared.
    const TRV_CLoLue1045* const records[] = {&record, &copied, &assigned};
    for (const TRV_CLoLue1045* r : records) {
      HostDwgItemFiler out;
      ASSERT_EQ(r->dwgOutFields(&out), Acad::eOk);
      EXPECT_EQ(out.items().back().bytes, c.written);
      EXPECT_EQ(membersOf(*r), kStored);
    }
  }
}

TEST(LoLue1045, DamagedRecordsStopAtTheFirstBadItemWithOneBox) {
  const Members before{9, 9, 9.0, 9, 9, 9.0, 9, 9, 9, 3, 4.5};
  // The state after a stop at the third item: the first two members are new, the others still hold
  // their presets.
  Members partly = before;
  partly.int1 = kStored.int1;
  partly.int2 = kStored.int2;

  host::MessageBoxes::reset();
  std::vector<Value> dwg = dwgItems(kStored, true, "\x05");
  dwg[2] = I16(250);  // an integer where the double belongs
  HostDwgItemFiler dwgFiler;
  writeDwg(dwgFiler, dwg);
  TRV_CLoLue1045 fromDwg = recordOf(before);
  EXPECT_EQ(fromDwg.dwgInFields(&dwgFiler, 709), Acad::eDwgObjectImproperlyRead);
  EXPECT_EQ(membersOf(fromDwg), partly);
  EXPECT_EQ(host::MessageBoxes::log().size(), 1u);

  // Two items end before the first double, which gives `partly`. Eleven items are all the members
  // without the closing chunk, so the members equal kStored and the read still fails.
  for (std::size_t cut : {std::size_t{2}, std::size_t{11}}) {
    SCOPED_TRACE("DXF cut after " + std::to_string(cut) + " items");
    host::MessageBoxes::reset();
    std::vector<DxfItem> items = dxfItems(kStored, true, "\x05");
    items.resize(cut);
    HostDxfItemFiler dxfFiler;
    writeDxf(dxfFiler, items);
    TRV_CLoLue1045 fromDxf = recordOf(before);
    EXPECT_EQ(fromDxf.dxfInFields(&dxfFiler, 709), Acad::eBadDxfSequence);
    EXPECT_EQ(membersOf(fromDxf), cut == 2 ? partly : kStored);
    EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
  }
  host::MessageBoxes::reset();
}

}  // namespace
