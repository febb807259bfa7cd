/*
 * Checks a stream that collects items as text until endl or an error level closes the message and
 * sends it to the command line or a message box. Formatting of single values is tried on local
 * streams, while message endings go through the global trvBeep. The command line capture, the box
 * log, the thread locale and trvBeep's contents are shared state, so tests that depend on them
 * reset them first. Small builders assemble result buffer chains for the list printers. The last
 * tests print geometry, entities and a viewport, and some of those printers write to trvBeep
 * whichever stream they were called on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AcGeMatrix2d.h"
#include "AcGeMatrix3d.h"
#include "AdsTypes.h"
#include "HostCommandLine.h"
#include "HostMessageBoxes.h"
#include "TRV_COStream.h"
#include "WinLocale.h"

namespace {

constexpr LCID kEnglish = 0x0409;
constexpr LCID kGerman = 0x0407;

// The global stream with its command line captured, no boxes logged and English texts.
class TRV_COStreamTest : public ::testing::Test {
 protected:
  // The level words depend on the thread locale, so English is forced here and the former locale
  // is kept for TearDown; otherwise a test that switches to German would change the words for
  // later ones.
  void SetUp() override {
    m_locale = GetThreadLocale();
    SetThreadLocale(kEnglish);
    host::MessageBoxes::reset();
    // Text or a pending format left in the global stream by an earlier test would otherwise turn
    // up in this one's first message.
    trvBeep.del();
  }
  void TearDown() override {
    trvBeep.del();
    host::MessageBoxes::reset();
    SetThreadLocale(m_locale);
  }
  std::string printed() const { return m_commandLine.text(); }

  host::CommandLineCapture m_commandLine;
  LCID m_locale = 0;
};

template <typename T>
std::string streamed(const T& value) {
  TRV_COStream stream;
  stream << value;
  // getStr() gives null for an empty stream, and a std::string must not be built from a null
  // pointer.
  return stream.getStr() != nullptr ? stream.getStr() : "";
}

TEST_F(TRV_COStreamTest, EndlPrintsTheItemsAndEmptiesTheStream) {
  trvBeep << 'a' << 5 << 2.5 << endl;
  // Items are joined without separators: "a", "5" and "2.500000" run together, and endl adds the
  // newline.
  EXPECT_EQ(printed(), "a52.500000\n");
  EXPECT_EQ(trvBeep.len(), 0u);
  EXPECT_EQ(trvBeep.getStr(), nullptr);

  trvBeep << kTrvOut;  // nothing collected: nothing printed
  EXPECT_EQ(printed(), "a52.500000\n");
}

TEST_F(TRV_COStreamTest, DefaultFormatsOfPlainValues) {
  EXPECT_EQ(streamed(short{-3}), "-3");
  // Written as a difference because 2147483648 does not fit an int; the negated literal would have
  // a wider type and choose another overload.
  EXPECT_EQ(streamed(-2147483647 - 1), "-2147483648");
  // A long is the original 32-bit long: its high half is dropped.
  EXPECT_EQ(streamed(static_cast<long>(0x100000005)), "5");
  EXPECT_EQ(streamed(4000000000u), "4000000000");
  // Only the low 32 bits count, and in 0x1FFFFFFFF they are all set, which gives 4294967295.
  EXPECT_EQ(streamed(static_cast<unsigned long>(0x1FFFFFFFF)), "4294967295");
  EXPECT_EQ(streamed(0.5f), "0.500000");
  EXPECT_EQ(streamed(2.5L), "2.500000");
  EXPECT_EQ(streamed(CString("abc")), "abc");
  EXPECT_EQ(streamed(reinterpret_cast<const void*>(0x1234)), "0x0000000000001234");
  EXPECT_EQ(streamed(AcGePoint3d(1.0, -2.0, 0.5)), "X: 1.000000 Y: -2.000000 Z: 0.500000");
  EXPECT_EQ(streamed(AcGeVector2d(1.0, -2.0)), "X: 1.000000 Y: -2.000000");
  EXPECT_EQ(streamed(AcGeMatrix2d::translation(AcGeVector2d(4.0, 5.0))),
            "1.000000 0.000000 Tx: 4.000000\n"
            "0.000000 1.000000 Ty: 5.000000\n"
            "0.000000 0.000000     1.000000\n");
  // Scaling by 2 about x = 1 needs a shift of 1 - 2 * 1 = -1 to keep the centre in place, hence
  // the Tx value.
  EXPECT_EQ(streamed(AcGeMatrix3d::scaling(2.0, AcGePoint3d(1.0, 0.0, 0.0))),
            "2.000000 0.000000 0.000000 Tx: -1.000000\n"
            "0.000000 2.000000 0.000000 Ty: 0.000000\n"
            "0.000000 0.000000 2.000000 Tz: 0.000000\n"
            "0.000000 0.000000 0.000000     1.000000\n");
}

TEST_F(TRV_COStreamTest, OneShotFormatAppliesToTheNextItemOnly) {
  trvBeep << setFormat("%.2f") << 2.5 << " " << 2.5;
  EXPECT_STREQ(trvBeep.getStr(), "2.50 2.500000");
  trvBeep.del();

  // A later format replaces a pending one.
  trvBeep << setFormat("%x") << setFormat("%05.1f") << 2.5 << 2.5;
  // "%05.1f" pads 2.5 to "002.5"; the second 2.5 follows directly in the default format.
  EXPECT_STREQ(trvBeep.getStr(), "002.52.500000");
  trvBeep.del();

  // One format serves the whole point and so needs three conversions, one for each coordinate; the
  // next point is back to the default.
  trvBeep << setFormat("%.1f|%.1f|%.1f") << AcGePoint3d(1.0, 2.0, 3.0) << AcGePoint3d::kOrigin;
  EXPECT_STREQ(trvBeep.getStr(), "1.0|2.0|3.0X: 0.000000 Y: 0.000000 Z: 0.000000");
  trvBeep.del();

  // Fixed-format items drop the pending format unused.
  resbuf real{};
  real.restype = RTREAL;
  real.resval.rreal = 2.5;
  trvBeep << setFormat("%.4f") << &real << 2.5;
  // The result buffer prints "2.50 " in its own format and still uses up the pending one, so the
  // plain 2.5 after it gets six decimals and not four.
  EXPECT_STREQ(trvBeep.getStr(), "2.50 2.500000");
  EXPECT_EQ(trvBeep.format(), nullptr);
}

TEST_F(TRV_COStreamTest, TextsAreNeverUsedAsFormats) {
  // Taken as a format, this text would make printf look for arguments that were never passed, and
  // %n would even write through one.
  trvBeep << "%s%d%n" << endl;
  EXPECT_EQ(printed(), "%s%d%n\n");
  m_commandLine.clear();

  trvBeep << "50%s" << kTrvHint;
  EXPECT_EQ(printed(), "\n++ HINT: 50%s");
  trvBeep << "%d%%" << kTrvHintBox;
  ASSERT_EQ(host::MessageBoxes::log().size(), 1u);
  // Both percent signs survive; a pass through a formatter would have turned "%%" into "%".
  EXPECT_EQ(host::MessageBoxes::log()[0].text, "++ HINT: \n%d%%");
}

TEST_F(TRV_COStreamTest, FinishingAnEmptyStreamDoesNothingAtAnyLevel) {
  // The severe levels 4, 5, 14 and 15 are in the list too: with nothing collected they do not
  // throw, and the unusual numbers 0, 7 and 20 print nothing either.
  for (int level : {1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 0, 7, 20}) {
    EXPECT_NO_THROW(trvBeep << static_cast<ErrorLevel>(level)) << "level " << level;
  }
  EXPECT_EQ(printed(), "");
  EXPECT_TRUE(host::MessageBoxes::log().empty());
}

// One row of the level table; abandons means that finishing the message throws an exception to
// leave the running command.
struct LevelCase {
  int level;
  const char* text;
  const char* expected;  // line on the command line or text of the box
  bool inBox;
  bool abandons;
};

TEST_F(TRV_COStreamTest, LevelsPrintOrShowTheirLineAndSevereOnesAbandon) {
  // A newline at the start of the text is not doubled: at level 3 "\nabc" follows the prefix on
  // the same line, and at level 13 a single line break stands between prefix and text. Level 10
  // shows its box without that break, while level 20 has it.
  const LevelCase cases[] = {
      {1, "text", "\n++ HINT: text", false, false},
      {2, "abc", "\n+++ WARNING: abc", false, false},
      {3, "\nabc", "\n++++ ERROR: abc", false, false},
      {4, "bad", "\n+++++ SEVERE ERROR: bad", false, true},
      {5, "bug", "\n++++++ PROGRAMERROR: bug", false, true},
      {11, "hint", "++ HINT: \nhint", true, false},
      {12, "warn", "+++ WARNING: \nwarn", true, false},
      {13, "\nabc", "++++ ERROR: \nabc", true, false},
      {14, "x", "+++++ SEVERE ERROR: \nx", true, true},
      {15, "y", "++++++ PROGRAMERROR: \ny", true, true},
      // Levels no caller uses are reported as errors on the channel their number picks.
      {0, "t", "\n++++ ERROR: t", false, false},
      {7, "t", "\n++++ ERROR: t", false, false},
      {10, "t", "++++ ERROR: t", true, false},
      {20, "t", "++++ ERROR: \nt", true, false},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.level);
    // Capture and box log both accumulate, so they are emptied for each row; the checks below
    // expect this row's output alone.
    m_commandLine.clear();
    host::MessageBoxes::reset();
    bool threw = false;
    try {
      trvBeep << c.text << static_cast<ErrorLevel>(c.level);
    } catch (...) {
      threw = true;
    }
    EXPECT_EQ(threw, c.abandons);
    // The stream has to be empty even after a throw, or the abandoned text would lead the next
    // message.
    EXPECT_EQ(trvBeep.len(), 0u);
    if (c.inBox) {
      EXPECT_EQ(printed(), "");
      ASSERT_EQ(host::MessageBoxes::log().size(), 1u);
      EXPECT_EQ(host::MessageBoxes::log()[0].text, c.expected);
      EXPECT_EQ(host::MessageBoxes::log()[0].type, 0u);
      EXPECT_EQ(host::MessageBoxes::log()[0].helpId, 0u);
    } else {
      EXPECT_EQ(printed(), c.expected);
      EXPECT_TRUE(host::MessageBoxes::log().empty());
    }
  }
}

TEST_F(TRV_COStreamTest, LevelWordsFollowTheThreadLocale) {
  SetThreadLocale(kGerman);
  trvBeep << "x" << kTrvError;
  EXPECT_EQ(printed(), "\n++++ FEHLER: x");
  EXPECT_ANY_THROW(trvBeep << "y" << kTrvProgramErrorBox);
  // The box is logged although the statement threw, so the message is shown before the command is
  // abandoned.
  ASSERT_EQ(host::MessageBoxes::log().size(), 1u);
  EXPECT_EQ(host::MessageBoxes::log()[0].text, "++++++ PROGRAMMFEHLER: \ny");
}

TEST_F(TRV_COStreamTest, LongMessagesAreCutTo659Characters) {
  trvBeep << std::string(700, 'x').c_str() << kTrvHint;
  // The limit applies to the text alone; the level prefix is added on top of the 659 characters.
  EXPECT_EQ(printed(), "\n++ HINT: " + std::string(659, 'x'));

  // Items themselves have no length limit.
  trvBeep << std::string(5000, 'y').c_str() << endl;
  // The capture still holds the first message: 10 characters of prefix with its newline, then 659
  // of text. The second adds 5000 characters and the newline from endl.
  EXPECT_EQ(printed().size(), 10 + 659 + 5001);
}

// Nodes linked in the given order.
class Chain {
 public:
  // The links are set after the vector has moved into the member, because they point at its
  // elements; adding nodes later could move those and break the chain. The last node keeps its
  // null link, and comparing i + 1 with the size also holds for an empty vector.
  explicit Chain(std::vector<resbuf> nodes) : m_nodes(std::move(nodes)) {
    for (std::size_t i = 0; i + 1 < m_nodes.size(); ++i) m_nodes[i].rbnext = &m_nodes[i + 1];
  }
  const resbuf* head() const { return m_nodes.data(); }

 private:
  std::vector<resbuf> m_nodes;
};

// Zeroing the whole buffer leaves rbnext null, which ends the chain unless Chain links another
// node behind it.
resbuf node(int type) {
  resbuf rb{};
  rb.restype = static_cast<short>(type);
  return rb;
}
// The node keeps the pointer and not a copy, so the caller's array must live as long as the chain.
resbuf textNode(int type, char* text) {
  resbuf rb = node(type);
  rb.resval.rstring = text;
  return rb;
}
resbuf realNode(int type, double value) {
  resbuf rb = node(type);
  rb.resval.rreal = value;
  return rb;
}
resbuf pointNode(int type, double x, double y, double z) {
  resbuf rb = node(type);
  rb.resval.rpoint[0] = x;
  rb.resval.rpoint[1] = y;
  rb.resval.rpoint[2] = z;
  return rb;
}
resbuf longNode(int type, std::int32_t value) {
  resbuf rb = node(type);
  rb.resval.rlong = value;
  return rb;
}
resbuf nameNode(int type, std::int32_t word) {
  resbuf rb = node(type);
  rb.resval.rlname[0] = word;
  // The second word is a marker: the expected texts show the first word only, so a stray 99 would
  // give away a printer that uses the wrong one.
  rb.resval.rlname[1] = 99;
  return rb;
}

TEST_F(TRV_COStreamTest, ResultValueChain) {
  char text[] = "ab";
  // Values are picked to expose the conversion: 2.346 rounds to 2.35, the 2D point drops its z of
  // 9, the low 16 bits of 0x1FFF9 are 0xFFF9 and read as -7, and entity name -2 appears as
  // 0xfffffffe.
  const Chain chain({node(RTLB), node(RTNONE), realNode(RTREAL, 2.346), realNode(RTANG, 1.0),
                     pointNode(RTPOINT, 1.0, 2.0, 9.0), longNode(RTSHORT, 0x1FFF9),  // rint: -7
                     textNode(RTSTR, text), nameNode(RTENAME, -2), nameNode(RTPICKS, 17),
                     pointNode(RT3DPOINT, 1.0, 2.0, 3.0), longNode(RTLONG, -70000), node(RTDOTE),
                     node(RTNIL), node(RTT), node(RTVOID), node(RTDXF0), node(RTLE), node(5999)});
  trvBeep << chain.head();
  EXPECT_STREQ(trvBeep.getStr(),
               "( RTNONE 2.35 1.00 (1.00 2.00) -7 \"ab\" <Entity name: 0xfffffffe> "
               "<Selection set: 17> (1.00 2.00 3.00) -70000 . nil T RTVOID RTDXF0 ) "
               "Unknown type: 5999");
}

TEST_F(TRV_COStreamTest, DxfGroupChain) {
  char text[] = "LINE";
  char extended[] = "xdata";
  // Single values are printed with a dot after the group code and points without one. The entity
  // name 0x1234 is padded with blanks to eight hex digits, and group 90 keeps its code but has its
  // value reported as an unknown type.
  const Chain chain({textNode(0, text), nameNode(-1, 0x1234), pointNode(10, 1.0, 2.0, 3.0),
                     realNode(40, 1.5), longNode(70, 3), longNode(90, 65537),
                     textNode(1000, extended), pointNode(1010, 4.0, 5.0, 6.0), realNode(1040, 0.25),
                     longNode(1070, -1), pointNode(210, 0.0, 0.0, 1.0)});
  trvBeep << chain.head();
  EXPECT_STREQ(trvBeep.getStr(),
               "(0 . \"LINE\")(-1 . <Entity name:     1234>)(10 1.00 2.00 3.00)(40 . 1.50)"
               "(70 . 3)(90 . Unknown type)(1000 . \"xdata\")(1010 4.00 5.00 6.00)"
               "(1040 . 0.25)(1070 . -1)(210 0.00 0.00 1.00)");
}

}  // namespace

#include "AcGeCircArc3d.h"
#include "AcGeLine3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGePlane.h"

namespace {

TEST(TRV_COStreamGeometry, EntitiesPrintWithTheirFixedFormatsAndDropAPendingFormat) {
  TRV_COStream s;
  s << setFormat("%.1f") << AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 3));
  EXPECT_EQ(s.format(), nullptr);
  EXPECT_STREQ(s.getStr(),
               "LineSeg pt1 0.000000 0.000000 0.000000 \n        pt2 1.000000 2.000000 3.000000 ");
  s.del();
  s << AcGeLine3d(AcGePoint3d(1, 0, 0), AcGeVector3d(0, 2, 0));
  // The direction was given as (0, 2, 0) but is printed with unit length.
  EXPECT_STREQ(s.getStr(),
               "LinearEnt ptOnLine 1.000000 0.000000 0.000000 \n          vecDir   0.000000 1.000000 0.000000 ");
  s.del();
  // With radius 2 and angles from 0 to a quarter turn, the arc starts at (2, 0, 0) and ends at (0,
  // 2, 0).
  s << AcGeCircArc3d(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 2.0, 0.0, 1.5707963267948966);
  const std::string arc = s.getStr();
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the text begins with this string.
  EXPECT_EQ(arc.rfind("Arc ptStart 2.000000 0.000000 0.000000 \n    ptEnd   0.000000 2.000000 0.000000 \n", 0), 0u);
  EXPECT_NE(arc.find("    Radius  2.000000 \n    Winkel1 0.000000 \n    Winkel2 1.570796 \n"), std::string::npos);
}

TEST(TRV_COStreamGeometry, ThePlanePrinterWritesIntoTheGlobalStream) {
  // This test has no fixture to clear the global stream, so it does so itself before and after;
  // the plane's text lands there and the stream on the left stays empty.
  trvBeep.del();
  TRV_COStream other;
  other << AcGePlane(AcGePoint3d(0, 0, 5), AcGeVector3d::kZAxis);
  EXPECT_EQ(other.getStr(), nullptr);
  EXPECT_STREQ(trvBeep.getStr(),
               "AcGePlanarEnt \npointOnPlane : X: 0.000000 Y: 0.000000 Z: 5.000000\nnormal : X: 0.000000 Y: 0.000000 Z: 1.000000");
  trvBeep.del();
}

}  // namespace

#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbRegion.h"

namespace {

// The search resumes one character after each hit, so overlapping matches would count as well; the
// text searched for must not be empty.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(TRV_COStreamEntities, PolylinesPrintTheirSegmentsAndTheLastVertexOfAnOpenOne) {
  struct Case {
    int vertices;
    bool closed;
    int segments;
    bool lastVertex;
  };
  // Three vertices give three segments when closed, and two plus a last vertex when open. Without
  // vertices neither is printed, whether closed or not.
  const Case cases[] = {{3, true, 3, false}, {3, false, 2, true}, {0, false, 0, false}, {0, true, 0, false}};
  for (const Case& c : cases) {
    AcDbPolyline pline;
    // The vertices lie at (0, 0), (1, 1) and (2, 4), and the bulge of 1 at index 1 makes the
    // segment starting there a half circle.
    for (int i = 0; i < c.vertices; ++i) pline.addVertexAt(i, AcGePoint2d(i, i * i), i == 1 ? 1.0 : 0.0);
    pline.setClosed(c.closed);
    TRV_COStream s;
    s << pline;
    const std::string text = s.getStr();
    EXPECT_EQ(text.rfind(c.closed ? "Polyline:\nisClosed JA isOnlyLines" : "Polyline:\nisClosed NEIN", 0), 0u);
    EXPECT_EQ(count(text, "Segment "), c.segments) << c.vertices << c.closed;
    EXPECT_EQ(count(text, "Last Vertex"), c.lastVertex ? 1 : 0);
    // Segment 1 exists only when there are at least two segments, so the empty polylines skip the
    // check.
    if (c.segments > 1) {
      EXPECT_NE(text.find("Segment 1: Bogen Bulge : 1.000000\nVertex      1.000000 1.000000 0.000000\n"), std::string::npos);
    }
  }
}

TEST(TRV_COStreamEntities, LinesAndRegionsPrintTheirData) {
  TRV_COStream s;
  s << AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));
  EXPECT_STREQ(s.getStr(), "Line pt1 0.000000 0.000000 0.000000 \n     pt2 3.000000 4.000000 0.000000 \nnormal() 0.000000 0.000000 1.000000 ");

  AcGePoint3dArray square;
  for (auto p : {AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0), AcGePoint3d(2, 2, 0), AcGePoint3d(0, 2, 0)}) square.append(p);
  // A square of side 2 from the origin has perimeter 8, area 4 and its centroid at (1, 1), the
  // values expected in the text.
  AcDbRegion region(square);
  trvBeep.del();
  TRV_COStream other;
  other << region;
  // As with planes, the region's text goes to trvBeep, which is why that stream was emptied
  // beforehand.
  EXPECT_EQ(other.getStr(), nullptr);
  const std::string text = trvBeep.getStr();
  EXPECT_EQ(text.rfind("AcDbRegion \nPerimeter : 8.000000\nArea : 4.000000\n", 0), 0u);
  EXPECT_NE(text.find("isNull : FALSE\n"), std::string::npos);
  EXPECT_NE(text.find("centroid : X: 1.000000 Y: 1.000000\n"), std::string::npos);
  trvBeep.del();
}

}  // namespace

#include "HostCommandLine.h"
#include "HostRecordingDraw.h"

namespace {

TEST(TRV_COStreamEntities, AViewportPrintsItsDataAndEndsTheLine) {
  HostRecordingViewportDraw draw;
  // The viewport printer finishes the message itself, so the capture has to exist before the
  // output; afterwards the stream is empty and the text is found here.
  host::CommandLineCapture capture;
  TRV_COStream s;
  s << draw.viewport();
  EXPECT_EQ(s.getStr(), nullptr);
  const std::string& text = capture.text();
  EXPECT_EQ(text.rfind("\nModelToEyeTransform\n", 0), 0u);
  EXPECT_NE(text.find("\nisPerspective 0\nCameraLocation X: "), std::string::npos);
  EXPECT_NE(text.find("\nViewportDcCorners:\nlower_left X: "), std::string::npos);
  // The closing line with its two newlines has 24 characters, so a distance of 24 from its start
  // to the end means that nothing follows it.
  EXPECT_EQ(text.size() - text.rfind("\nEnd of viewport Object\n"), 24u);
}

}  // namespace
