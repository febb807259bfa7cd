// Fixed-length byte fields through the host's DWG and DXF filers.
#include "TRV_CBinBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"

namespace {

// The first test expects the block to write its chunk under group 310, so a chunk stored by hand
// with this code looks to dxfInFields like one of the block's own.
constexpr AcDb::DxfCode kBinary = static_cast<AcDb::DxfCode>(310);

// The explicit size keeps zero bytes in the string; built from the pointer alone it would end at
// the first 0 and hide differences behind it.
std::string bytesOf(const char* buffer, int size) { return std::string(buffer, static_cast<std::size_t>(size)); }

// The box log outlives a single test, so it is emptied before and after each one and boxes()
// counts what the running test raised.
class BinBlock : public testing::Test {
 protected:
  void SetUp() override { host::MessageBoxes::reset(); }
  void TearDown() override { host::MessageBoxes::reset(); }
  static std::size_t boxes() { return host::MessageBoxes::log().size(); }
};

TEST_F(BinBlock, ABlockOf116BytesFilesAllItsBytesWithTheSpareOnesZeroed) {
  char owner[116];
  std::memset(owner, 0xCC, sizeof owner);  // whatever the owner's memory held
  TRV_CBinBlock<116> block(owner);
  // Binding has zeroed the owner's memory, so values must be set after the constructor; a 7 stored
  // earlier would be lost.
  owner[0] = 7;
  // Bytes 12 to 16 take the five letters and the rest of the 12-byte field stays 0, which is what
  // the expected string is built from.
  block.setText(12, 12, "B500A");

  HostDwgItemFiler dwg;
  ASSERT_EQ(block.dwgOutFields(&dwg), Acad::eOk);
  ASSERT_EQ(dwg.items().size(), 1u);
  std::string expected(116, '\0');
  expected[0] = 7;
  expected.replace(12, 5, "B500A");
  EXPECT_EQ(dwg.items()[0].type, HostDwgItemType::kBChunk);
  EXPECT_EQ(dwg.items()[0].bytes, expected);

  HostDxfItemFiler dxf;
  ASSERT_EQ(block.dxfOutFields(&dxf), Acad::eOk);
  ASSERT_EQ(dxf.items().size(), 1u);
  EXPECT_EQ(dxf.items()[0].code, 310);
  EXPECT_EQ(dxf.items()[0].bytes, expected);

  char copy[116];
  TRV_CBinBlock<116> readBack(copy);
  ASSERT_EQ(readBack.dwgInFields(&dwg), Acad::eOk);
  EXPECT_EQ(bytesOf(copy, 116), expected);
  // Overwriting the copy proves that the second read delivers the bytes itself and does not merely
  // find those left by the first.
  std::memset(copy, 1, sizeof copy);
  ASSERT_EQ(readBack.dxfInFields(&dxf), Acad::eOk);
  EXPECT_EQ(bytesOf(copy, 116), expected);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(BinBlock, BindingToAnotherBlockCopiesItsBytesFromTwoBytesOn) {
  char source[12] = "abcdefghijk";
  TRV_CBinBlock<12> original(source);  // zeroes
  // The text is put back because binding wiped it; its 11 letters and the terminator fill the 12
  // bytes exactly.
  std::memcpy(source, "abcdefghijk", 12);
  char target[12];
  TRV_CBinBlock<12> copied(target, &original);
  EXPECT_EQ(bytesOf(target, 12), bytesOf(source, 12));

  char flag = 'x';
  TRV_CBinBlock<1> one(&flag);
  flag = 'y';
  char otherFlag = 'z';
  TRV_CBinBlock<1> notCopied(&otherFlag, &one);
  // A one-byte block is below the two-byte limit for copying, so the flag shows the 0 from
  // binding, neither its own 'z' nor the other block's 'y'.
  EXPECT_EQ(otherFlag, '\0');
}

// What a 16-byte block takes from stored chunks of each length, through the three readers.
TEST_F(BinBlock, StoredChunksGiveAtMostTheBlocksLengthAndChunksOfOneByteOrLessNothing) {
  struct Case {
    int stored;
    std::string expected;  // the owner's 16 bytes after reading
  };
  const std::string before(16, '#');
  const std::string twenty = "0123456789ABCDEFGHIJ";
  // A 20-byte chunk is cut to 16, an 8-byte chunk replaces bytes 0 to 7 and leaves eight '#'
  // behind them, and a chunk of 1 or 0 bytes changes nothing.
  const Case cases[] = {
      {20, twenty.substr(0, 16)},
      {16, twenty.substr(0, 16)},
      {8, twenty.substr(0, 8) + before.substr(8)},
      {2, twenty.substr(0, 2) + before.substr(2)},
      {1, before},
      {0, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const ads_binary chunk{static_cast<short>(c.stored), const_cast<char*>(twenty.data())};
    char owner[16];
    TRV_CBinBlock<16> block(owner);

    HostDwgItemFiler dwg;
    ASSERT_EQ(dwg.writeBChunk(chunk), Acad::eOk);
    // The marks go in after binding, which would have zeroed them, and are renewed before each
    // reader so that untouched bytes can be told from read ones.
    std::memcpy(owner, before.data(), 16);
    EXPECT_EQ(block.dwgInFields(&dwg), Acad::eOk);
    EXPECT_EQ(bytesOf(owner, 16), c.expected);
    EXPECT_EQ(block.length(), 16);

    HostDxfItemFiler dxf;
    ASSERT_EQ(dxf.writeBinaryChunk(kBinary, chunk), Acad::eOk);
    std::memcpy(owner, before.data(), 16);
    EXPECT_EQ(block.dxfInFields(&dxf), Acad::eOk);
    EXPECT_EQ(bytesOf(owner, 16), c.expected);

    // The read above has used up the only group, so the filer goes back to the start to fetch it
    // again for the overload that takes a group already read.
    dxf.rewind();
    resbuf group{};
    ASSERT_EQ(dxf.readItem(&group), Acad::eOk);
    std::memcpy(owner, before.data(), 16);
    EXPECT_EQ(block.dxfInFields(group), Acad::eOk);
    EXPECT_EQ(bytesOf(owner, 16), c.expected);
  }
}

TEST_F(BinBlock, AOneByteBlockKeepsTheValueItsOwnerGaveIt) {
  char flag = 0;
  TRV_CBinBlock<1> block(&flag);
  flag = 'Q';
  HostDwgItemFiler dwg;
  ASSERT_EQ(block.dwgOutFields(&dwg), Acad::eOk);
  flag = 'R';
  EXPECT_EQ(block.dwgInFields(&dwg), Acad::eOk);
  // Writing and reading both report success, yet the stored 'Q' does not come back: a chunk of one
  // byte gives nothing, so the owner's later value stands.
  EXPECT_EQ(flag, 'R');
}

TEST_F(BinBlock, AMissingOrMisplacedGroupIsABadSequenceAndLeavesTheBytes) {
  char owner[4] = {1, 2, 3, 4};
  TRV_CBinBlock<4> block(owner);
  // The initial values were zeroed by binding and are written again, so that the last check can
  // show that no failed read touched them.
  std::memcpy(owner, "\1\2\3\4", 4);

  HostDxfItemFiler wrongKind;
  ASSERT_EQ(wrongKind.writeString(AcDb::kDxfText, "not binary"), Acad::eOk);
  EXPECT_EQ(block.dxfInFields(&wrongKind), Acad::eBadDxfSequence);
  // The failure is also left in the filer's own status, not only in the returned code.
  EXPECT_EQ(wrongKind.filerStatus(), Acad::eBadDxfSequence);

  HostDxfItemFiler empty;
  EXPECT_EQ(block.dxfInFields(&empty), Acad::eBadDxfSequence);

  resbuf text{};
  text.restype = 1;
  text.resval.rstring = const_cast<char*>("x");
  EXPECT_EQ(block.dxfInFields(text), Acad::eBadDxfSequence);

  HostDwgItemFiler dwg;
  ASSERT_EQ(dwg.writeInt32(5), Acad::eOk);
  EXPECT_EQ(block.dwgInFields(&dwg), Acad::eDwgObjectImproperlyRead);

  EXPECT_EQ(bytesOf(owner, 4), std::string("\1\2\3\4", 4));
  EXPECT_EQ(boxes(), 3u);  // one per failing filer read; the given group raises none
}

TEST_F(BinBlock, TextsStayInsideTheirFieldAndTheBlock) {
  char owner[24];
  TRV_CBinBlock<24> block(owner);
  block.setText(12, 12, "a text longer than its field");
  EXPECT_EQ(std::string(block.getText(12, 12)), "a text long");  // 11 characters and the 0
  EXPECT_EQ(owner[23], '\0');

  // A field without terminator gives its whole length, never bytes behind it.
  std::memset(owner, 'x', sizeof owner);
  EXPECT_EQ(std::string(block.getText(0, 5)), "xxxxx");
  EXPECT_EQ(std::string(block.getText(20, 12)), "xxxx");  // cut at the block's end
  EXPECT_EQ(std::string(block.getText(24, 4)), "");
  EXPECT_EQ(std::string(block.getText(-1, 4)), "");

  // The field would run from 20 to 31, but the block ends at 24, so four bytes remain: three
  // letters and the terminator.
  block.setText(20, 12, "abcdefgh");
  EXPECT_EQ(bytesOf(owner + 20, 4), std::string("abc\0", 4));
  EXPECT_EQ(owner[19], 'x');
}

}  // namespace
