// One item declaration run four ways: what each port writes, that both formats read it
// back, and the checks every reader owes a file.
#include "trv_recordfields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "RecordItems.h"
#include "TRV_CBinBlock.h"

namespace {

using namespace recorditems;

enum class Kind { kFirst, kSecond, kThird };

// A record with one item of each kind, a version gate, a count and a field whose kinds differ
// between the formats.
struct Sample {
  static constexpr long kCurrentVersion = 3;
  Kind kind = Kind::kFirst;
  double real = 0.0;
  AcGePoint3d point;
  CString text;
  Adesk::Int32 flag = 0;  // from version 2 on
  Adesk::Int16 symbol = 0;
  std::vector<double> values;
  char reserved[2] = {};
  TRV_CBinBlock<2> block{reserved};

  template <class Io, class Self>
  static void fields(Io& io, Self& s) {
    io.version(kCurrentVersion);
    io.int16(70, s.kind);
    io.real(40, s.real);
    io.point(10, s.point);
    io.text(1, s.text);
    if (io.version() >= 2) io.boolean(290, s.flag);
    io.item(trv_kind::Int16{}, trv_kind::BoolInt16{}, 70, s.symbol);
    Adesk::Int32 count = static_cast<Adesk::Int32>(s.values.size());
    io.count(90, count);
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      s.values.resize(static_cast<std::size_t>(count));
    }
    for (auto& value : s.values) io.real(40, value);
    io.block(s.block);
    io.marker();
  }
};

void fill(Sample& s) {
  s.kind = Kind::kThird;
  s.real = 2.5;
  s.point = AcGePoint3d(1, 2, 3);
  s.text = "T";
  s.flag = 7;
  s.symbol = -3;
  s.values = {0.25, 0.5};
  s.reserved[0] = 'a';
}

template <class Io, class Filer>
Acad::ErrorStatus run(Filer& filer, Sample& s) {
  Io io(&filer, "sampledbx");
  Sample::fields(io, s);
  return io.status();
}

std::size_t boxes() { return host::MessageBoxes::log().size(); }

class RecordFields : public testing::Test {
 protected:
  void SetUp() override { host::MessageBoxes::reset(); }
  void TearDown() override { host::MessageBoxes::reset(); }
};

TEST_F(RecordFields, EachPortFilesTheItemsOfTheDeclarationInOrder) {
  Sample s;
  fill(s);
  HostDwgItemFiler dwg;
  ASSERT_EQ(run<TRV_DwgOut>(dwg, s), Acad::eOk);
  HostDxfItemFiler dxf;
  ASSERT_EQ(run<TRV_DxfOut>(dxf, s), Acad::eOk);
  dxf.rewind();
  // The symbol: 16 bits in DWG, the Boolean writer in DXF; the point as a point.
  HostDwgItemFiler expectedDwg;
  expectedDwg.writeInt32(3);
  expectedDwg.writeInt16(2);
  expectedDwg.writeDouble(2.5);
  expectedDwg.writePoint3d(AcGePoint3d(1, 2, 3));
  expectedDwg.writeString("T");
  expectedDwg.writeBoolean(7);
  expectedDwg.writeInt16(-3);
  expectedDwg.writeInt32(2);
  expectedDwg.writeDouble(0.25);
  expectedDwg.writeDouble(0.5);
  expectedDwg.writeBChunk({2, const_cast<char*>("a\0")});
  expectedDwg.writeInt32(kTrvEndMarker);
  expectSameItems(dwg, expectedDwg);
  HostDxfItemFiler expectedDxf;
  writeDxf(expectedDxf, {{90, I32{3}}, {70, I16{2}}, {40, 2.5}});
  expectedDxf.writePoint3d(trvDxfCode(10), AcGePoint3d(1, 2, 3));
  writeDxf(expectedDxf, {{1, std::string("T")}, {290, Bool32{7}}, {70, Bool32{-3}}, {90, I32{2}}, {40, 0.25},
                         {40, 0.5}, {310, Chunk{std::string("a\0", 2)}}, {90, I32{kTrvEndMarker}}});
  expectedDxf.rewind();
  expectSameItems(dxf, expectedDxf);

  for (int format = 0; format < 2; ++format) {
    SCOPED_TRACE(format == 0 ? "DWG" : "DXF");
    Sample back;
    dwg.rewind();
    dxf.rewind();
    ASSERT_EQ(format == 0 ? run<TRV_DwgIn>(dwg, back) : run<TRV_DxfIn>(dxf, back), Acad::eOk);
    EXPECT_EQ(back.kind, Kind::kThird);
    EXPECT_EQ(back.real, 2.5);
    EXPECT_EQ(back.point, AcGePoint3d(1, 2, 3));
    EXPECT_EQ(std::string(back.text), "T");
    EXPECT_EQ(back.flag, 7);
    EXPECT_EQ(back.symbol, -3);
    EXPECT_EQ(back.values, (std::vector<double>{0.25, 0.5}));
    EXPECT_EQ(back.reserved[0], 'a');
  }
  EXPECT_EQ(boxes(), 0u);
}

// Stored records of other versions and damaged ones, in both formats: the status, the boxes
// and what the fields hold afterwards.
TEST_F(RecordFields, ReadersStopAtTheFirstBadItemWithOneBoxAndTheFormatsStatus) {
  struct Case {
    const char* name;
    std::vector<Item> items;
    Acad::ErrorStatus dwg, dxf;
    std::size_t boxes;
    double real;  // what the real field holds afterwards (it starts at -1)
  };
  const std::vector<Item> tail = {{40, 0.0}, {310, Chunk{"ab"}}, {90, I32{kTrvEndMarker}}};
  auto record = [&](std::vector<Item> head, std::vector<Item> rest) {
    head.insert(head.end(), rest.begin(), rest.end());
    return head;
  };
  const std::vector<Item> body = {{40, 4.0}, {10, AcGePoint3d(1, 1, 1)}, {1, std::string("x")}};
  const std::vector<Case> cases = {
      {"older version without the flag", record(record({{90, I32{1}}, {70, I16{1}}}, body),
                                                 record({{70, I16{0}}, {90, I32{1}}}, tail)),
       Acad::eOk, Acad::eOk, 0, 4.0},
      {"newer version stays a proxy", {{90, I32{4}}, {70, I16{1}}}, Acad::eMakeMeProxy, Acad::eMakeMeProxy, 0, -1.0},
      {"negative count", record(record({{90, I32{3}}, {70, I16{1}}}, body), {{290, Bool32{0}}, {70, I16{0}}, {90, I32{-1}}}),
       Acad::eDwgObjectImproperlyRead, Acad::eBadDxfSequence, 1, 4.0},
      {"count beyond the bound", record(record({{90, I32{3}}, {70, I16{1}}}, body),
                                        {{290, Bool32{0}}, {70, I16{0}}, {90, I32{kTrvCountBound}}}),
       Acad::eDwgObjectImproperlyRead, Acad::eBadDxfSequence, 1, 4.0},
      {"record ends early", {{90, I32{3}}, {70, I16{1}}}, Acad::eDwgObjectImproperlyRead, Acad::eBadDxfSequence, 1,
       -1.0},
      {"real not finite", record({{90, I32{3}}, {70, I16{1}}, {40, std::nan("")}}, body),
       Acad::eDwgObjectImproperlyRead, Acad::eBadDxfSequence, 1, -1.0},
      {"point not finite", record({{90, I32{3}}, {70, I16{1}}, {40, 4.0}, {10, AcGePoint3d(1, -HUGE_VAL, 1)}}, body),
       Acad::eDwgObjectImproperlyRead, Acad::eBadDxfSequence, 1, 4.0},
      // Two values follow, then the block and the marker: a count of five has no entries to
      // read, and is refused before room is made for them.
      {"count beyond the items that follow",
       record(record({{90, I32{3}}, {70, I16{1}}}, body), {{290, Bool32{0}}, {70, I16{0}}, {90, I32{5}}, {40, 0.25},
                                                           {40, 0.5}, {310, Chunk{"ab"}}, {90, I32{kTrvEndMarker}}}),
       Acad::eDwgObjectImproperlyRead, Acad::eBadDxfSequence, 1, 4.0},
  };
  for (const Case& c : cases) {
    for (int format = 0; format < 2; ++format) {
      SCOPED_TRACE(std::string(c.name) + (format == 0 ? " (DWG)" : " (DXF)"));
      host::MessageBoxes::reset();
      Sample s;
      s.real = -1.0;
      Acad::ErrorStatus es;
      if (format == 0) {
        HostDwgItemFiler filer;
        writeItems(filer, c.items);
        filer.rewind();
        es = run<TRV_DwgIn>(filer, s);
      } else {
        HostDxfItemFiler filer;
        writeItems(filer, c.items);
        es = run<TRV_DxfIn>(filer, s);
      }
      EXPECT_EQ(es, format == 0 ? c.dwg : c.dxf);
      EXPECT_EQ(boxes(), c.boxes);
      EXPECT_EQ(s.real, c.real);
      if (es != Acad::eOk) EXPECT_TRUE(s.values.empty());  // nothing made up for a count
    }
  }
}

// DXF only: items are taken by position, so a value of another kind is a bad sequence, never
// a number read as text; a 16-bit field refuses a wider value.
TEST_F(RecordFields, DxfItemsOfAnotherKindOrTooWideAreRefused) {
  struct Case {
    const char* name;
    std::vector<DxfItem> items;
    Adesk::Int16 symbol;  // starts at 9
  };
  const std::vector<DxfItem> head = {{90, I32{3}}, {70, I16{1}}, {40, 4.0}};
  auto with = [&](std::vector<DxfItem> rest) {
    std::vector<DxfItem> all = head;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  const std::vector<Case> cases = {
      {"text where the point stands", with({{1, std::string("x")}}), 9},
      {"symbol beyond 16 bits", with({{10, AcGeVector3d(0, 0, 0)}, {1, std::string("x")}, {290, Bool32{0}},
                                      {70, Bool32{70000}}}),
       9},
      // A file's unsigned 32-bit value is no negative one: neither width takes it.
      {"symbol 4294967295", with({{10, AcGeVector3d(0, 0, 0)}, {1, std::string("x")}, {290, Bool32{0}},
                                  {70, Unsigned32{4294967295u}}}),
       9},
      {"flag 2147483648", with({{10, AcGeVector3d(0, 0, 0)}, {1, std::string("x")}, {290, Unsigned32{2147483648u}}}),
       9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::MessageBoxes::reset();
    HostDxfItemFiler filer;
    writeDxf(filer, c.items);
    filer.rewind();
    Sample s;
    s.symbol = 9;
    EXPECT_EQ(run<TRV_DxfIn>(filer, s), Acad::eBadDxfSequence);
    EXPECT_EQ(boxes(), 1u);
    EXPECT_EQ(s.symbol, c.symbol);
    EXPECT_EQ(s.real, 4.0);
  }
}

// A record of its own subclass: without the marker, or with another class's, nothing of it is
// read (52, one box).
TEST_F(RecordFields, ADxfRecordWithoutItsSubclassMarkerIsRefused) {
  for (const char* marker : {"", "SampleX"}) {
    SCOPED_TRACE(marker);
    host::MessageBoxes::reset();
    HostDxfItemFiler filer;
    if (*marker != '\0') filer.writeString(AcDb::kDxfSubclass, marker);
    writeDxf(filer, {{90, I32{3}}, {70, I16{1}}, {40, 4.0}});
    Sample s;
    TRV_DxfIn io(&filer, "sampledbx");
    io.subclass("Sample");
    Sample::fields(io, s);
    EXPECT_EQ(io.status(), Acad::eBadDxfSequence);
    EXPECT_EQ(boxes(), 1u);
    EXPECT_EQ(s.real, 0.0);
  }
}

// The writers tell the filer what each item is, so that a table over every record can damage
// each one as its reader takes it.
TEST_F(RecordFields, TheWritersDeclareEachItemToTheFiler) {
  using D = HostItemDeclaration;
  Sample s;
  fill(s);
  DeclaringFiler<HostDwgItemFiler> dwg;
  DeclaringFiler<HostDxfItemFiler> dxf;
  ASSERT_EQ(run<TRV_DwgOut>(dwg, s), Acad::eOk);
  ASSERT_EQ(run<TRV_DxfOut>(dxf, s), Acad::eOk);
  // Version, kind, real, point, text, flag, symbol, count, the two values, (no word on the
  // block), marker.
  const std::map<std::size_t, D> expected = {{0, D::kInt32}, {1, D::kInt16}, {2, D::kReal}, {3, D::kReal},
                                             {4, D::kOther}, {5, D::kInt32}, {6, D::kInt16}, {7, D::kCount},
                                             {8, D::kReal},  {9, D::kReal},  {11, D::kInt32}};
  EXPECT_EQ(dwg.declared(), expected);
  EXPECT_EQ(dxf.declared(), expected);
}

}  // namespace
