// Result-buffer helpers: kinds, deep copies, the owning holder and the list printer.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "AcUt.h"
#include "HostCommandLine.h"
#include "HostMessageBoxes.h"
#include "TRV_CPResbuf.h"

namespace {

// Puts the text in memory from the host's allocator, because acutRelRb releases the strings of a
// list along with its nodes; a literal or a new[] buffer must not be hung on a node. The text must
// not be null.
char* hostText(const char* text) {
  auto* copy = static_cast<char*>(acad_malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

// Small node builders; chain() links them in order.
resbuf* node(int type) { return acutNewRb(type); }
resbuf* text(int type, const char* value) {
  resbuf* rb = acutNewRb(type);
  rb->resval.rstring = hostText(value);
  return rb;
}
resbuf* shortValue(int type, short value) {
  resbuf* rb = acutNewRb(type);
  rb->resval.rint = value;
  return rb;
}
resbuf* longValue(int type, std::int32_t value) {
  resbuf* rb = acutNewRb(type);
  rb->resval.rlong = value;
  return rb;
}
resbuf* real(int type, double value) {
  resbuf* rb = acutNewRb(type);
  rb->resval.rreal = value;
  return rb;
}
resbuf* point(int type, double x, double y, double z) {
  resbuf* rb = acutNewRb(type);
  rb->resval.rpoint[0] = x;
  rb->resval.rpoint[1] = y;
  rb->resval.rpoint[2] = z;
  return rb;
}
// A length of 0 allocates nothing and leaves the buffer pointer as acutNewRb set it, which the
// copy test expects to be null.
resbuf* chunk(int type, const char* bytes, short length) {
  resbuf* rb = acutNewRb(type);
  rb->resval.rbinary.clen = length;
  if (length > 0) {
    rb->resval.rbinary.buf = static_cast<char*>(acad_malloc(static_cast<std::size_t>(length)));
    std::memcpy(rb->resval.rbinary.buf, bytes, static_cast<std::size_t>(length));
  }
  return rb;
}
// Links the nodes in the order given and returns the first, or null for an empty list. The last
// node keeps the null link it was created with, which ends the list.
resbuf* chain(std::initializer_list<resbuf*> nodes) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (resbuf* rb : nodes) {
    *tail = rb;
    // The tail is the address of the link to fill next, so the first node needs no special case.
    tail = &rb->rbnext;
  }
  return head;
}

// Takes over the list: it is released after printing, so a list can be passed only once. The
// capture must exist before the printer runs, or the text would miss it.
std::string printed(resbuf* list) {
  host::CommandLineCapture capture;
  trv_printRblist(list);
  std::string text = capture.text();
  acutRelRb(list);
  return text;
}

TEST(trvResbuf, DxfTypeGivesTheKindOfAGroupCode) {
  // The entity type can change the answer for one code: 11 is a 2D point for type 7 but a 3D point
  // for type 1, and for type 3 code 15 is 2D while 16 is 3D. The last column is the extended-data
  // flag, set here for the codes from 1000 up.
  const struct {
    int code, entityType;
    short kind;
    int extended;
  } cases[] = {
      {1040, 1, RTREAL, 1},  {1071, 1, RTLONG, 1},   {1000, 1, RTSTR, 1},
      {11, 7, RTPOINT, 0},   {11, 1, RT3DPOINT, 0},  {15, 3, RTPOINT, 0},
      {16, 3, RT3DPOINT, 0}, {90, 1, RTLONG, 0},     {330, 1, RTSHORT, 0},
      {310, 1, kTrvBinaryChunk, 0}, {1310, 1, kTrvBinaryChunk, 1},
      {210, 7, RT3DPOINT, 0}, {85, 1, RTNONE, 0},    {-1, 1, RTENAME, 0},
      {-3, 1, RTSHORT, 0},   {-4, 1, RTSTR, 0},      {999, 1, RTSTR, 0},
      {500, 1, RTNONE, 0},
  };
  for (const auto& c : cases) {
    // Starts at a value that is neither answer, so a call that fails to write the flag is noticed.
    int extended = -1;
    EXPECT_EQ(trv_dxftype(c.code, c.entityType, &extended), c.kind) << c.code;
    EXPECT_EQ(extended, c.extended) << c.code;
  }
  EXPECT_EQ(trv_dxftype(40, 1), RTREAL);  // the flag is optional
}

TEST(trvResbuf, CopyOwnsEveryTextAndChunk) {
  // Ten nodes that mix owned memory with plain values. The chunks of 1, 2 and 0 bytes probe the
  // lengths where a copy could drop or misread a buffer.
  resbuf* source = chain({
      text(1, "label"), text(RTSTR, "result"), chunk(310, "\x7F", 1), chunk(310, "ab", 2),
      chunk(310, nullptr, 0), chunk(1004, "xyz", 3), text(390, "1A"), real(40, 2.5),
      point(10, 1, 2, 3), node(1),  // a text node without text
  });
  resbuf* copy = trv_rbcpy(nullptr, source);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(trv_rbcpy(source, nullptr), nullptr);

  // Compare against the source node by node before releasing it.
  int count = 0;
  // The loop runs while either list has nodes, so a copy that is too short or too long reaches the
  // assertion, which stops the test before a null node is followed.
  for (resbuf *s = source, *c = copy; s != nullptr || c != nullptr;
       s = s->rbnext, c = c->rbnext, ++count) {
    ASSERT_TRUE(s != nullptr && c != nullptr) << count;
    EXPECT_EQ(c->restype, s->restype);
  }
  EXPECT_EQ(count, 10);
  // The source goes before the values are checked, so a text or chunk the copy merely shared would
  // now be read after its release.
  acutRelRb(source);

  resbuf* rb = copy;
  EXPECT_STREQ(rb->resval.rstring, "label");
  rb = rb->rbnext;
  EXPECT_STREQ(rb->resval.rstring, "result");
  rb = rb->rbnext;
  ASSERT_EQ(rb->resval.rbinary.clen, 1);  // a one-byte chunk is kept
  EXPECT_EQ(rb->resval.rbinary.buf[0], '\x7F');
  rb = rb->rbnext;
  ASSERT_EQ(rb->resval.rbinary.clen, 2);
  EXPECT_EQ(std::string(rb->resval.rbinary.buf, 2), "ab");
  rb = rb->rbnext;
  EXPECT_EQ(rb->resval.rbinary.clen, 0);
  EXPECT_EQ(rb->resval.rbinary.buf, nullptr);
  rb = rb->rbnext;
  ASSERT_EQ(rb->resval.rbinary.clen, 3);  // extended-data chunk, not a text
  EXPECT_EQ(std::string(rb->resval.rbinary.buf, 3), "xyz");
  rb = rb->rbnext;
  EXPECT_STREQ(rb->resval.rstring, "1A");
  rb = rb->rbnext;
  EXPECT_EQ(rb->resval.rreal, 2.5);
  rb = rb->rbnext;
  EXPECT_EQ(rb->resval.rpoint[2], 3.0);
  // A text node without a text stays null in the copy and does not become an empty string.
  EXPECT_EQ(rb->rbnext->resval.rstring, nullptr);
  // Released once, with the sanitizer watching for shared buffers.
  EXPECT_EQ(trv_relrb(copy), nullptr);
  EXPECT_EQ(trv_relrb(nullptr), nullptr);
}

TEST(trvResbuf, AssocFindsTheFirstNodeOfTheCode) {
  resbuf* list = chain({text(0, "LINE"), text(8, "first"), text(8, "second")});
  // Two nodes carry code 8; the one nearer the head is returned, as a node of the list itself and
  // not a copy.
  resbuf* found = trv_assoc(list, 8);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->resval.rstring, "first");
  EXPECT_EQ(trv_assoc(list, 62), nullptr);
  EXPECT_EQ(trv_assoc(nullptr, 8), nullptr);
  acutRelRb(list);
}

TEST(trvResbuf, PrinterWritesTheHostsListNotation) {
  // The lists show the printer's two modes. In the plain mode a newline inside a text is written
  // as an escape; after a group code it goes out raw, and even a result type gets a dotted pair,
  // so RTREAL 2.0 becomes (5001 . 2.000). The text 50% must come out unchanged, which fails if it
  // is used as a format string. Entity names are hexadecimal, padded to eight places: 0x1f prints
  // as six blanks and 1f, and -1 as ffffffff.
  const struct {
    resbuf* list;
    const char* expected;
  } cases[] = {
      {chain({node(RTLB), shortValue(RTSHORT, 1), node(RTDOTE), shortValue(RTSHORT, 2),
              node(RTLE)}),
       "(1 . 2 ))"},
      // Plain until the first group code, dotted from there on.
      {chain({text(RTSTR, "\nnext line"), text(RTSTR, "50%"), real(RTREAL, 1.5),
              point(RTPOINT, 1, 2, 0), longValue(RTLONG, 70000), node(RTNIL), node(RTVOID),
              node(RTT)}),
       "\"\\nnext line\" \"50%\" 1.500 (1.000 2.000 0.000) 70000 NIL   #5021 "},
      {chain({text(8, "0"), point(10, 1, 2, 3), shortValue(70, -3), real(RTREAL, 2.0),
              longValue(1071, -5), chunk(310, "a", 1), text(RTSTR, "\nx")}),
       "(8 . \"0\") (10 . 1.000 2.000 3.000) (70 . -3) (5001 . 2.000) (1071 . -5) #310 "
       "(5005 . \"\nx\") "},
      // Entity names and selection sets print their first word in 32 bits.
      {chain({longValue(RTENAME, 0x1f), longValue(RTPICKS, 7), longValue(-1, -1)}),
       "<Entity name:       1f> <Selection set: 7> (-1 . <Entity name: ffffffff>) "},
      {nullptr, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(printed(c.list), c.expected);
}

// The log of message boxes and the scripted answers are shared by the whole process, so they are
// cleared on both sides of each test.
class trvResbufHolder : public testing::Test {
 protected:
  void SetUp() override { host::MessageBoxes::reset(); }
  void TearDown() override { host::MessageBoxes::reset(); }
  const std::vector<host::MessageBoxRecord>& boxes() { return host::MessageBoxes::log(); }
};

TEST_F(trvResbufHolder, KeepsItsOwnCopyAndCopiesDeeply) {
  resbuf* source = chain({text(1, "kept"), shortValue(70, 4)});
  TRV_CPResbuf holder(source);
  // The holder copied the chain, so the caller still owns the source and releases it.
  acutRelRb(source);
  ASSERT_NE(holder.getValue(), nullptr);
  EXPECT_STREQ(holder.getValue()->resval.rstring, "kept");
  {
    // The inner block ends the copy's life before the holder's text is read again; a shared buffer
    // would be gone by then.
    TRV_CPResbuf copy(holder);
    EXPECT_NE(copy.getValue()->resval.rstring, holder.getValue()->resval.rstring);
    EXPECT_EQ(copy.getValue()->rbnext->resval.rint, 4);
  }
  EXPECT_STREQ(holder.getValue()->resval.rstring, "kept");
  EXPECT_TRUE(boxes().empty());
}

TEST_F(trvResbufHolder, AnEmptyHolderRaisesTheBox) {
  {
    TRV_CPResbuf empty;
    EXPECT_EQ(empty.getValue(), nullptr);
    TRV_CPResbuf copy(empty);
    TRV_CPResbuf fromNull(nullptr);
    EXPECT_EQ(boxes().size(), 2u);  // getValue and the copy; a null chain is no error
  }
  // Each of the three empty holders raises it again when it ends.
  ASSERT_EQ(boxes().size(), 5u);
  for (const auto& box : boxes()) EXPECT_NE(box.text.find("m_prb"), std::string::npos);
}

TEST_F(trvResbufHolder, AbortInTheBoxNeverLeavesTheDestructor) {
  // The scripted answer goes to the box that the destructor raises. An exception leaving a
  // destructor ends the program by default, so Abort must be swallowed there.
  host::MessageBoxes::script({IDABORT});
  EXPECT_NO_THROW({ TRV_CPResbuf empty; });
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].text.find("m_prb"), std::string::npos);
  EXPECT_EQ(boxes()[0].answer, IDABORT);
  // Elsewhere Abort ends the operation with the library's exception.
  host::MessageBoxes::script({IDABORT, IDIGNORE});
  TRV_CPResbuf empty;
  // Abort answers the box of getValue, which throws. The second scripted answer, Ignore, is left
  // for the box the holder raises when it ends with the test.
  EXPECT_ANY_THROW(empty.getValue());
}

}  // namespace
