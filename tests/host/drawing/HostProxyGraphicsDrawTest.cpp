// Proxy graphics drawn back: streams built byte by byte from the documented command layout
// (size, type, data; little-endian; the matrix of a push as 16 doubles row by row, the
// translation in the last column), not as the host's recorder writes them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "HostProxyGraphics.h"
#include "HostRecordingDraw.h"
#include "SymbolTableRecords.h"

namespace {

class Stream {
 public:
  Stream& command(std::int32_t type, const std::vector<std::uint8_t>& data = {}) {
    put(m_body, static_cast<std::uint32_t>(8 + data.size()));
    put(m_body, static_cast<std::uint32_t>(type));
    m_body.insert(m_body.end(), data.begin(), data.end());
    ++m_count;
    return *this;
  }
  // The 16 entries of a push, row by row.
  Stream& push(std::initializer_list<double> entries, std::int32_t type = 29) { return command(type, reals(entries)); }
  Stream& translate(double x, double y) { return push({1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, 0, 0, 0, 0, 1}); }
  Stream& pop() { return command(31); }
  Stream& polygon(std::initializer_list<double> xy) { return points(7, xy); }
  Stream& polyline(std::initializer_list<double> xy) { return points(6, xy); }
  Stream& linetype(std::int32_t number) { return command(18, word(static_cast<std::uint32_t>(number))); }
  // A polyline's count and points, then its normal.
  Stream& polylineWithNormal(std::initializer_list<double> xy, std::initializer_list<double> normal) {
    std::vector<std::uint8_t> data = pointData(xy);
    const std::vector<std::uint8_t> n = reals(normal);
    data.insert(data.end(), n.begin(), n.end());
    return command(32, data);
  }
  // A text at x, y in the plan, of height 2, its message as given (command 10: code-page bytes
  // and a zero; 36: UTF-16 units and a zero unit), padded to 4 bytes.
  Stream& text(double x, double y, const std::string& message, bool unicode = false) {
    std::vector<std::uint8_t> data = reals({x, y, 0, 0, 0, 1, 1, 0, 0, 2, 1, 0});
    data.insert(data.end(), message.begin(), message.end());
    data.insert(data.end(), unicode ? 2 : 1, 0);
    while (data.size() % 4 != 0) data.push_back(0);
    return command(unicode ? 36 : 10, data);
  }
  Stream& trueColor(std::uint32_t raw) { return command(22, word(raw)); }
  Stream& fill(bool on) { return command(20, word(on ? 1 : 0)); }

  std::vector<std::uint8_t> bytes() const { return bytes(m_count); }
  // With the count the header gives.
  std::vector<std::uint8_t> bytes(int count) const {
    std::vector<std::uint8_t> out;
    put(out, static_cast<std::uint32_t>(8 + m_body.size()));
    put(out, static_cast<std::uint32_t>(count));
    out.insert(out.end(), m_body.begin(), m_body.end());
    return out;
  }
  static std::vector<std::uint8_t> word(std::uint32_t value) {
    std::vector<std::uint8_t> out;
    put(out, value);
    return out;
  }

  static std::vector<std::uint8_t> reals(std::initializer_list<double> values) {
    std::vector<std::uint8_t> out;
    for (double value : values) {
      std::uint64_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    return out;
  }

 private:
  static void put(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  // Points in the plan, given as x, y pairs, after their count.
  static std::vector<std::uint8_t> pointData(std::initializer_list<double> xy) {
    std::vector<std::uint8_t> data;
    put(data, static_cast<std::uint32_t>(xy.size() / 2));
    for (auto at = xy.begin(); at != xy.end(); at += 2) {
      const std::vector<std::uint8_t> point = reals({at[0], at[1], 0.0});
      data.insert(data.end(), point.begin(), point.end());
    }
    return data;
  }
  Stream& points(std::int32_t type, std::initializer_list<double> xy) { return command(type, pointData(xy)); }

  std::vector<std::uint8_t> m_body;
  int m_count = 0;
};

// What was drawn, one primitive a line: its kind, whether filled, its points in the plan and a
// text's message.
std::string drawn(const std::vector<HostDrawRecord>& records) {
  std::ostringstream out;
  for (const HostDrawRecord& record : records) {
    out << (record.kind == HostDrawPrimitive::kPolygon ? "polygon"
            : record.kind == HostDrawPrimitive::kText  ? "text"
                                                       : "polyline");
    if (record.traits.fillType == kAcGiFillAlways) out << " filled";
    for (const AcGePoint3d& p : record.points) out << ' ' << std::round(p.x * 1e6) / 1e6 << ',' << std::round(p.y * 1e6) / 1e6;
    if (record.kind == HostDrawPrimitive::kText) out << ' ' << record.text;
    out << '\n';
  }
  return out.str();
}

// The traits a primitive was drawn with, in words, to compare whole.
std::string traitsOf(const HostDrawRecord& record) {
  const HostDrawTraits& t = record.traits;
  std::ostringstream out;
  out << "colour " << t.color << ", true colour " << int(t.trueColor.colorMethod()) << ':' << int(t.trueColor.red())
      << ',' << int(t.trueColor.green()) << ',' << int(t.trueColor.blue()) << ", layer " << t.layerId.asOldId()
      << ", linetype " << t.lineTypeId.asOldId() << ", marker " << t.selectionMarker << ", fill " << t.fillType
      << ", lineweight " << t.lineWeight << ", linetype scale " << t.lineTypeScale << ", thickness " << t.thickness;
  return out.str();
}

}  // namespace

// What follows a pushed matrix is drawn through it, composed with those pushed before, until
// its pop; a matrix that cannot be applied leaves what it governs undrawn, and says why.
TEST(HostProxyGraphicsDraw, WhatAPushedMatrixGovernsIsDrawnThroughItOrLeftOutAndNamed) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    Stream stream;
    const char* drawn;
    const char* leftOut;
  } cases[] = {
      {"a translation, then popped",
       Stream().translate(800, -360).polygon({0, 0, 100, 0, 100, -10}).pop().polyline({0, 0, 1, 1}),
       "polygon 800,-360 900,-360 900,-370\npolyline 0,0 1,1\n", ""},
      {"a quarter turn pushed inside a translation",
       Stream()
           .translate(100, 0)
           .push({0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})
           .polygon({1, 0, 2, 0, 2, 1})
           .pop()
           .polyline({1, 0, 2, 0})
           .pop()
           .polyline({1, 0, 2, 0}),
       "polygon 100,1 100,2 99,2\npolyline 101,0 102,0\npolyline 1,0 2,0\n", ""},
      {"a matrix of scale 0",
       Stream().push({0, 0, 0, 800, 0, 0, 0, -360, 0, 0, 0, 0, 0, 0, 0, 1}).polygon({0, 0, 100, 0, 100, -10}).pop()
           .polyline({0, 0, 1, 1}),
       "polyline 0,0 1,1\n", "a matrix that cannot be inverted"},
      {"a push without its pop",
       Stream().polyline({0, 0, 1, 1}).translate(800, -360).polygon({0, 0, 100, 0, 100, -10}),
       "polyline 0,0 1,1\n", "a matrix pushed and never popped"},
      {"a matrix cut short",
       Stream().command(29, Stream::reals({1, 0, 0, 800, 0, 1, 0, -360, 0, 0, 1, 0, 0, 0, 0}))
           .polygon({0, 0, 100, 0, 100, -10}).pop().polyline({0, 0, 1, 1}),
       "polyline 0,0 1,1\n", "a damaged matrix (fewer than 16 numbers)"},
      {"a matrix that is not a number",
       Stream().push({1, 0, 0, nan, 0, 1, 0, -360, 0, 0, 1, 0, 0, 0, 0, 1}).polygon({0, 0, 100, 0, 100, -10}).pop()
           .polyline({0, 0, 1, 1}),
       "polyline 0,0 1,1\n", "a damaged matrix (numbers that are not finite)"},
      {"a matrix with perspective",
       Stream().push({1, 0, 0, 800, 0, 1, 0, -360, 0, 0, 1, 0, 0.001, 0, 0, 1}).polygon({0, 0, 100, 0, 100, -10}).pop()
           .polyline({0, 0, 1, 1}),
       "polyline 0,0 1,1\n", "a matrix with perspective"},
      // The other form of push is not read: what it governs is not guessed at.
      {"a push of the other form",
       Stream().push({1, 0, 0, 800, 0, 1, 0, -360, 0, 0, 1, 0, 0, 0, 0, 1}, 30).polygon({0, 0, 100, 0, 100, -10}).pop()
           .polyline({0, 0, 1, 1}),
       "polyline 0,0 1,1\n", "a matrix command of a form this reader does not know"},
      // An undrawn push holds what is pushed inside it undrawn too; the outer transform holds after it.
      {"an inner matrix of scale 0",
       Stream()
           .translate(100, 0)
           .push({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})
           .translate(5, 5)
           .polygon({0, 0, 1, 0, 1, 1})
           .pop()
           .pop()
           .polyline({1, 0, 2, 0})
           .pop(),
       "polyline 101,0 102,0\n", "a matrix that cannot be inverted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostRecordingWorldDraw draw;
    EXPECT_TRUE(hostDrawProxyGraphics(c.stream.bytes(), &draw, nullptr));
    EXPECT_EQ(drawn(draw.records()), c.drawn);
    EXPECT_EQ(draw.recording().transformDepth(), 0u);
    const HostProxyGraphicsLeftOut left = hostProxyGraphicsLeftOut(c.stream.bytes());
    EXPECT_EQ(left.underMatrix, c.leftOut);
    EXPECT_EQ(left.damage + left.commands, "");
  }
}

// Linetypes are numbered as other programs write them: the table's records without ByBlock and
// ByLayer, which are 32766 and 32767. A number past the table leaves the linetype as it was.
TEST(HostProxyGraphicsDraw, LinetypesAreNumberedWithoutByBlockAndByLayer) {
  AcDbDatabase db;  // ByBlock, ByLayer, Continuous, then these
  const auto linetype = [&](const char* name) {
    return testsupport::addSymbolTableRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(&db, name);
  };
  const AcDbObjectId dashed = linetype("DASHED"), hidden = linetype("HIDDEN");
  const struct {
    const char* name;
    std::vector<std::int32_t> numbers;
    AcDbObjectId drawn;
  } cases[] = {
      {"0", {0}, db.continuousLinetype()},
      {"1", {1}, dashed},
      {"2", {2}, hidden},
      {"ByBlock after a linetype", {1, 32766}, db.byBlockLinetype()},
      {"ByLayer after a linetype", {1, 32767}, db.byLayerLinetype()},
      {"a number past the table", {2, 3}, hidden},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stream stream;
    for (std::int32_t number : c.numbers) stream.linetype(number);
    HostRecordingWorldDraw draw;
    ASSERT_TRUE(hostDrawProxyGraphics(stream.polyline({0, 0, 1, 1}).bytes(), &draw, &db));
    ASSERT_EQ(draw.records().size(), 1u);
    EXPECT_EQ(draw.records()[0].traits.lineTypeId, c.drawn);
  }
}

// Every command is drawn, or named among what is left out with why: a polyline with its normal
// and a text in UTF-16 draw as their plain forms do (through a pushed matrix too); kinds this
// reader does not draw are named once each; damage names what it leaves out, and the commands
// before it still draw.
TEST(HostProxyGraphicsDraw, EveryCommandIsDrawnOrNamedWithWhy) {
  // "Ü€Ω" and a character beyond the basic plane, in UTF-16: what Windows-1252 lacks stays an escape.
  const std::string unicode("\xDC\x00\xAC\x20\xA9\x03\x3D\xD8\x00\xDE", 10);
  const std::vector<std::uint8_t> text2(96, 0);  // size and data are all a command needs to be skipped
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* drawn;
    const char* damage;
    const char* commands;
  } cases[] = {
      {"a polyline with its normal, moved by a matrix",
       Stream().translate(800, -360).polylineWithNormal({0, 0, 100, 0, 100, -10}, {0, 0, 1}).pop().bytes(),
       "polyline 800,-360 900,-360 900,-370\n", "", ""},
      {"a text in UTF-16 beside one in the code page",
       Stream().text(1, 2, "Plan").text(3, 4, unicode, true).bytes(),
       "text 1,2 Plan\ntext 3,4 \xDC\x80\\U+03A9\\U+D83D\\U+DE00\n", "", ""},
      {"kinds not drawn, each named once, around what is drawn",
       Stream()
           .command(11, text2)
           .command(38, text2)
           .command(44, text2)
           .polyline({0, 0, 1, 1})
           .command(44, text2)
           .command(33, text2)
           .command(27, text2)
           .command(28)
           .command(37, text2)
           .command(26, text2)
           .command(1, text2)
           .bytes(),
       "polyline 0,0 1,1\n", "",
       "TEXT2, Unicode TEXT2, elliptic arcs, lightweight polylines, clips (what they clip is drawn whole), commands "
       "of type 37"},
      {"a command of size 0", [] {
         std::vector<std::uint8_t> b = Stream().polyline({0, 0, 1, 1}).polyline({2, 2, 3, 3}).bytes();
         b[8 + 60] = 0;  // the second polyline's size
         return b;
       }(),
       "polyline 0,0 1,1\n", "from a damaged command on (size 0 at byte 68 of 128)", ""},
      {"a command of a negative size", [] {
         std::vector<std::uint8_t> b = Stream().polyline({0, 0, 1, 1}).bytes();
         b[8] = 0xF8, b[9] = b[10] = b[11] = 0xFF;
         return b;
       }(),
       "", "from a damaged command on (size -8 at byte 8 of 68)", ""},
      {"a command past the stream's end",
       [] {
         std::vector<std::uint8_t> b = Stream().polyline({0, 0, 1, 1}).polyline({2, 2, 3, 3}).bytes();
         b.resize(b.size() - 8);
         return b;
       }(),
       "polyline 0,0 1,1\n", "from a damaged command on (size 60 at byte 68 of 120)", ""},
      {"a header that counts fewer commands than it holds",
       Stream().polyline({0, 0, 1, 1}).polyline({2, 2, 3, 3}).bytes(1), "polyline 0,0 1,1\n",
       "past the 1 command their head counts", ""},
      {"a polyline whose points end early",
       [] {
         std::vector<std::uint8_t> b = Stream().polyline({0, 0, 1, 1}).polyline({2, 2, 3, 3}).bytes();
         b[8 + 60 + 8] = 3;  // the second polyline counts three points
         return b;
       }(),
       "polyline 0,0 1,1\n", "in damaged commands (polylines)", ""},
      {"a colour without its number before a polyline whose points end early",
       [] {
         std::vector<std::uint8_t> b = Stream().polyline({0, 0, 1, 1}).command(14).polyline({2, 2, 3, 3}).bytes();
         b[8 + 60 + 8 + 8] = 3;  // the second polyline counts three points
         return b;
       }(),
       "polyline 0,0 1,1\n", "in damaged commands (colours, polylines)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostRecordingWorldDraw draw;
    hostDrawProxyGraphics(c.bytes, &draw, nullptr);
    EXPECT_EQ(drawn(draw.records()), c.drawn);
    const HostProxyGraphicsLeftOut left = hostProxyGraphicsLeftOut(c.bytes);
    EXPECT_EQ(left.damage, c.damage);
    EXPECT_EQ(left.commands, c.commands);
    EXPECT_EQ(left.underMatrix, "");
  }
}

// A trait whose data does not read is left out and named by its kind: the one set before it stays
// in force, not the 0 an unread number would give. Layers and linetypes are numbered as in
// LinetypesAreNumberedWithoutByBlockAndByLayer.
TEST(HostProxyGraphicsDraw, ATraitWhoseDataDoesNotReadLeavesTheOneBeforeIt) {
  AcDbDatabase db;
  testsupport::addSymbolTableRecord<AcDbLayerTable, AcDbLayerTableRecord>(&db, "A");
  testsupport::addSymbolTableRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(&db, "DASHED");
  const struct {
    std::int32_t type;
    std::vector<std::uint8_t> value, cutShort;
    const char* kind;
  } cases[] = {
      {14, Stream::word(3), {}, "colours"},
      {22, Stream::word(0xC2FF0000), {0, 0}, "true colours"},
      {16, Stream::word(1), {}, "layers"},
      {18, Stream::word(1), {}, "linetypes"},
      {19, Stream::word(5), {}, "markers"},
      {20, Stream::word(1), {}, "fills"},
      {23, Stream::word(50), {}, "lineweights"},
      {24, Stream::reals({2}), Stream::word(0), "linetype scales"},
      {25, Stream::reals({3}), Stream::word(0), "thicknesses"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::vector<std::uint8_t> set = Stream().command(c.type, c.value).polygon({0, 0, 1, 0, 1, 1}).bytes();
    const std::vector<std::uint8_t> damaged =
        Stream().command(c.type, c.value).command(c.type, c.cutShort).polygon({0, 0, 1, 0, 1, 1}).bytes();
    HostRecordingWorldDraw setDraw, damagedDraw;
    ASSERT_TRUE(hostDrawProxyGraphics(set, &setDraw, &db));
    ASSERT_TRUE(hostDrawProxyGraphics(damaged, &damagedDraw, &db));
    ASSERT_EQ(setDraw.records().size(), 1u);
    ASSERT_EQ(damagedDraw.records().size(), 1u);
    EXPECT_NE(traitsOf(setDraw.records()[0]), traitsOf(HostDrawRecord{}));
    EXPECT_EQ(traitsOf(damagedDraw.records()[0]), traitsOf(setDraw.records()[0]));
    EXPECT_EQ(hostProxyGraphicsLeftOut(set).damage, "");
    EXPECT_EQ(hostProxyGraphicsLeftOut(damaged).damage, std::string("in damaged commands (") + c.kind + ")");
  }
}

// A fill holds for the one primitive after it; the colour stays for what follows.
TEST(HostProxyGraphicsDraw, AFillHoldsForThePrimitiveAfterIt) {
  const Stream wipeout = Stream()
                             .trueColor(0xC2000000)
                             .fill(true)
                             .polygon({0, 0, 10, 0, 10, 5, 0, 5})
                             .polyline({0, 0, 10, 0, 10, 5, 0, 5, 0, 0});
  HostRecordingWorldDraw draw;
  ASSERT_TRUE(hostDrawProxyGraphics(wipeout.bytes(), &draw, nullptr));
  EXPECT_EQ(drawn(draw.records()), "polygon filled 0,0 10,0 10,5 0,5\npolyline 0,0 10,0 10,5 0,5 0,0\n");
  ASSERT_EQ(draw.records().size(), 2u);
  EXPECT_EQ(draw.records()[0].traits.fillType, kAcGiFillAlways);
  EXPECT_TRUE(draw.records()[1].traits.trueColor == AcCmEntityColor(0, 0, 0));
}
