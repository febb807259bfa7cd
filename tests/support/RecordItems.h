#pragma once
// Records built from item lists, for reading older layouts and damaged records, and
// comparisons of written items with such lists (base and module record tests): lists of one
// format (Value, DxfItem) and lists that serve both formats (Item).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "AcDbObject.h"
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "HostItemDeclaration.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"

namespace recorditems {

using I16 = Adesk::Int16;
using I32 = Adesk::Int32;
// An integer filed through the Boolean writers.
struct Bool32 {
  Adesk::Int32 value;
};
struct Chunk {
  std::string bytes;
};
// A value above INT32_MAX as a DXF file may hold it in an integer group (another program's
// unsigned writer); DWG files it as a UInt32.
struct Unsigned32 {
  std::uint32_t value;
};
using Value = std::variant<I16, I32, Bool32, double, std::string, AcGeVector3d, Chunk, Unsigned32>;

inline void writeDwg(HostDwgItemFiler& filer, const std::vector<Value>& items) {
  for (const Value& item : items) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, I16>) filer.writeInt16(v);
          else if constexpr (std::is_same_v<T, I32>) filer.writeInt32(v);
          else if constexpr (std::is_same_v<T, Bool32>) filer.writeBoolean(v.value);
          else if constexpr (std::is_same_v<T, double>) filer.writeDouble(v);
          else if constexpr (std::is_same_v<T, std::string>) filer.writeString(v.c_str());
          else if constexpr (std::is_same_v<T, AcGeVector3d>) filer.writeVector3d(v);
          else if constexpr (std::is_same_v<T, Unsigned32>) filer.writeUInt32(v.value);
          else filer.writeBChunk({static_cast<short>(v.bytes.size()), const_cast<char*>(v.bytes.data())});
        },
        item);
  }
}

struct DxfItem {
  int code;
  Value value;
};

// An integer item as the DXF file reader makes it of a value above INT32_MAX.
inline HostDxfItem unsignedItem(int code, std::uint32_t value) {
  HostDxfItem item;
  item.code = static_cast<short>(code);
  item.value = HostDxfItem::Value::kInteger;
  item.integer = static_cast<Adesk::Int32>(value);
  item.unsignedInteger = value > INT32_MAX;
  return item;
}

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
          else if constexpr (std::is_same_v<T, Unsigned32>) filer.appendItem(unsignedItem(item.code, v.value));
          else filer.writeBinaryChunk(code, {static_cast<short>(v.bytes.size()), const_cast<char*>(v.bytes.data())});
        },
        item.value);
  }
}

inline void expectSameItems(const HostDwgItemFiler& actual, const HostDwgItemFiler& expected) {
  ASSERT_EQ(actual.items().size(), expected.items().size());
  for (std::size_t i = 0; i < actual.items().size(); ++i) {
    const HostDwgItem& a = actual.items()[i];
    const HostDwgItem& e = expected.items()[i];
    SCOPED_TRACE("item " + std::to_string(i));
    EXPECT_STREQ(hostDwgItemTypeName(a.type), hostDwgItemTypeName(e.type));
    EXPECT_EQ(a.integer, e.integer);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a.values[k], e.values[k]);
    EXPECT_EQ(a.bytes, e.bytes);
    EXPECT_EQ(a.id, e.id);
  }
}

inline void expectSameItems(const HostDxfItemFiler& actual, const HostDxfItemFiler& expected) {
  ASSERT_EQ(actual.items().size(), expected.items().size());
  for (std::size_t i = 0; i < actual.items().size(); ++i) {
    const HostDxfItem& a = actual.items()[i];
    const HostDxfItem& e = expected.items()[i];
    SCOPED_TRACE("item " + std::to_string(i) + ", group " + std::to_string(e.code));
    EXPECT_EQ(a.code, e.code);
    EXPECT_EQ(a.value, e.value);
    EXPECT_EQ(a.integer, e.integer);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a.coordinates[k], e.coordinates[k]);
    EXPECT_EQ(a.bytes, e.bytes);
    EXPECT_EQ(a.id, e.id);
  }
}

inline void expectItems(const HostDwgItemFiler& actual, const std::vector<Value>& items) {
  HostDwgItemFiler expected;
  writeDwg(expected, items);
  expectSameItems(actual, expected);
}

inline void expectItems(const HostDxfItemFiler& actual, const std::vector<DxfItem>& items) {
  HostDxfItemFiler expected;
  writeDxf(expected, items);
  expectSameItems(actual, expected);
}

// ---- one list for both formats ----

using U32 = Adesk::UInt32;
// A flag: a Boolean item in DWG, a 16-bit group in DXF.
struct Flag {
  Adesk::Int32 value;
};
// An Int16 item in DWG, the Boolean writer in DXF (count modes).
struct Mode {
  Adesk::Int32 value;
};
// A soft pointer in DWG, a reference in DXF.
struct Id {
  AcDbObjectId id;
};
using ItemValue =
    std::variant<I16, I32, U32, Flag, Bool32, Mode, double, std::string, AcGeVector3d, AcGePoint3d, Id, Chunk>;
enum Form { kBoth, kDwgOnly, kDxfOnly };
// One item of a record with its DXF group; group 0 marks an item of DWG only as well.
struct Item {
  int code;
  ItemValue value;
  Form form = kBoth;
};

// The items in the filer's format; a DXF filer is rewound for reading.
template <typename Filer>
void writeItems(Filer& filer, const std::vector<Item>& items) {
  constexpr bool dxf = std::is_same_v<Filer, HostDxfItemFiler>;
  for (const Item& item : items) {
    if (item.form == (dxf ? kDwgOnly : kDxfOnly) || (dxf && item.code == 0)) continue;
    const auto code = static_cast<AcDb::DxfCode>(item.code);
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (dxf) {
            if constexpr (std::is_same_v<T, I16>) filer.writeInt16(code, v);
            else if constexpr (std::is_same_v<T, I32>) filer.writeInt32(code, v);
            else if constexpr (std::is_same_v<T, U32>) filer.writeUInt32(code, v);
            else if constexpr (std::is_same_v<T, Flag>) filer.writeInt16(code, static_cast<I16>(v.value));
            else if constexpr (std::is_same_v<T, Bool32> || std::is_same_v<T, Mode>) filer.writeBoolean(code, v.value);
            else if constexpr (std::is_same_v<T, double>) filer.writeDouble(code, v);
            else if constexpr (std::is_same_v<T, std::string>) filer.writeString(code, v.c_str());
            else if constexpr (std::is_same_v<T, AcGeVector3d>) filer.writeVector3d(code, v);
            else if constexpr (std::is_same_v<T, AcGePoint3d>) filer.writePoint3d(code, v);
            else if constexpr (std::is_same_v<T, Id>) filer.writeObjectId(code, v.id);
            else filer.writeBinaryChunk(code, {static_cast<short>(v.bytes.size()), const_cast<char*>(v.bytes.data())});
          } else {
            if constexpr (std::is_same_v<T, I16>) filer.writeInt16(v);
            else if constexpr (std::is_same_v<T, I32>) filer.writeInt32(v);
            else if constexpr (std::is_same_v<T, U32>) filer.writeUInt32(v);
            else if constexpr (std::is_same_v<T, Flag> || std::is_same_v<T, Bool32>) filer.writeBoolean(v.value);
            else if constexpr (std::is_same_v<T, Mode>) filer.writeInt16(static_cast<I16>(v.value));
            else if constexpr (std::is_same_v<T, double>) filer.writeDouble(v);
            else if constexpr (std::is_same_v<T, std::string>) filer.writeString(v.c_str());
            else if constexpr (std::is_same_v<T, AcGeVector3d>) filer.writeVector3d(v);
            else if constexpr (std::is_same_v<T, AcGePoint3d>) filer.writePoint3d(v);
            else if constexpr (std::is_same_v<T, Id>) filer.writeSoftPointerId(AcDbSoftPointerId(v.id));
            else filer.writeBChunk({static_cast<short>(v.bytes.size()), const_cast<char*>(v.bytes.data())});
          }
        },
        item.value);
  }
  if constexpr (dxf) filer.rewind();
}

// An object's record: the host's own part of it first, then the items.
template <typename Filer>
void writeObjectItems(Filer& filer, const std::vector<Item>& items) {
  AcDbObject plain;
  if constexpr (std::is_same_v<Filer, HostDxfItemFiler>)
    plain.dxfOutFields(&filer);
  else
    plain.dwgOutFields(&filer);
  writeItems(filer, items);
}

// The written items against the items of a list.
template <typename Filer>
void expectSameItems(const Filer& actual, const std::vector<Item>& items) {
  Filer expected;
  writeItems(expected, items);
  expectSameItems(actual, expected);
}

// A written object's record against the host's part and the items of a list.
template <typename Filer>
void expectSameObjectItems(const Filer& actual, const std::vector<Item>& items) {
  Filer expected;
  writeObjectItems(expected, items);
  expectSameItems(actual, expected);
}

// An item filer (HostDwgItemFiler, HostDxfItemFiler) that keeps what the writer declared of
// each item, by the item's index.
template <class Base>
class DeclaringFiler : public Base {
 public:
  using Base::Base;
  void hostDeclareNextItem(HostItemDeclaration declaration) override {
    m_Declared[this->items().size()] = declaration;
  }
  const std::map<std::size_t, HostItemDeclaration>& declared() const { return m_Declared; }

 private:
  std::map<std::size_t, HostItemDeclaration> m_Declared;
};

}  // namespace recorditems
