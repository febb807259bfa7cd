/*
 * Turns lists of typed values into filer calls and compares a filer's content with such a list.
 * The C++ type of an entry selects the write call, so I16(1), I32(1) and Bool32{1} are three
 * different items. Both expectItems overloads write the expected list into a second filer and
 * compare the two, so expected values pass through the filer's own conversions. DWG entries are
 * known by order and type alone, while DXF entries also carry a group code.
 */
#pragma once
// Records of the settings' value records built from item lists, for reading older layouts
// and damaged records, and comparisons of written items with such lists.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "AcGeVector3d.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"

namespace recorditems {

using I16 = Adesk::Int16;
using I32 = Adesk::Int32;
// An integer filed through the Boolean writers.
struct Bool32 {
  // The wrapper gives the variant a distinct type; a bare Int32 would be the same alternative as
  // I32 and go to writeInt32.
  Adesk::Int32 value;
};
// Kept apart from std::string because a chunk is written with its length and may contain zero
// bytes, while a string is passed as a C string and ends at the first one. The length is cast to
// short, so a chunk must not exceed 32767 bytes.
struct Chunk {
  std::string bytes;
};
using Value = std::variant<I16, I32, Bool32, double, std::string, AcGeVector3d, Chunk>;

inline void writeDwg(HostDwgItemFiler& filer, const std::vector<Value>& items) {
  for (const Value& item : items) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // The branches are resolved at compile time for each type; with a plain if, every call
          // would have to compile for every alternative.
          if constexpr (std::is_same_v<T, I16>) filer.writeInt16(v);
          else if constexpr (std::is_same_v<T, I32>) filer.writeInt32(v);
          else if constexpr (std::is_same_v<T, Bool32>) filer.writeBoolean(v.value);
          else if constexpr (std::is_same_v<T, double>) filer.writeDouble(v);
          else if constexpr (std::is_same_v<T, std::string>) filer.writeString(v.c_str());
          else if constexpr (std::is_same_v<T, AcGeVector3d>) filer.writeVector3d(v);
          else filer.writeBChunk({static_cast<short>(v.bytes.size()), const_cast<char*>(v.bytes.data())});
        },
        item);
  }
}

struct DxfItem {
  int code;
  Value value;
};

// The value's type, not the group code, picks the call: {70, I16(1)} goes through writeInt16 and
// {70, Bool32{1}} through writeBoolean, both under group 70.
inline void writeDxf(HostDxfItemFiler& filer, const std::vector<DxfItem>& items) {
  for (const DxfItem& item : items) {
    const auto code = static_cast<AcDb::DxfCode>(item.code);
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, I16>) filer.writeInt16(code, v);
          else if constexpr (std::is_same_v<T, I32>) filer.writeInt32(code, v);
          else if constexpr (std::is_same_v<T, Bool32>) filer.writeBoolean(code, v.value);
          else if constexpr (std::is_same_v<T, double>) filer.writeDouble(code, v);
          else if constexpr (std::is_same_v<T, std::string>) filer.writeString(code, v.c_str());
          else if constexpr (std::is_same_v<T, AcGeVector3d>) filer.writeVector3d(code, v);
          else filer.writeBinaryChunk(code, {static_cast<short>(v.bytes.size()), const_cast<char*>(v.bytes.data())});
        },
        item.value);
  }
}

inline void expectItems(const HostDwgItemFiler& actual, const std::vector<Value>& items) {
  HostDwgItemFiler expected;
  writeDwg(expected, items);
  // A differing count ends the comparison here, since the loop indexes both lists by the same i.
  // It leaves only this function; the calling test goes on.
  ASSERT_EQ(actual.items().size(), expected.items().size());
  for (std::size_t i = 0; i < actual.items().size(); ++i) {
    const HostDwgItem& a = actual.items()[i];
    const HostDwgItem& e = expected.items()[i];
    SCOPED_TRACE("item " + std::to_string(i));
    // Comparing names instead of enum values makes a failure readable.
    EXPECT_STREQ(hostDwgItemTypeName(a.type), hostDwgItemTypeName(e.type));
    EXPECT_EQ(a.integer, e.integer);
    // Doubles must match exactly, without a tolerance.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a.values[k], e.values[k]);
    EXPECT_EQ(a.bytes, e.bytes);
  }
}

inline void expectItems(const HostDxfItemFiler& actual, const std::vector<DxfItem>& items) {
  HostDxfItemFiler expected;
  writeDxf(expected, items);
  ASSERT_EQ(actual.items().size(), expected.items().size());
  for (std::size_t i = 0; i < actual.items().size(); ++i) {
    const HostDxfItem& a = actual.items()[i];
    const HostDxfItem& e = expected.items()[i];
    // Names the expected group, which helps to find the place when an item is missing or swapped.
    SCOPED_TRACE("item " + std::to_string(i) + ", group " + std::to_string(e.code));
    EXPECT_EQ(a.code, e.code);
    EXPECT_EQ(a.value, e.value);
    EXPECT_EQ(a.integer, e.integer);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a.coordinates[k], e.coordinates[k]);
    EXPECT_EQ(a.bytes, e.bytes);
  }
}

}  // namespace recorditems
