#pragma once
// Parameter records filled with values that tell every field apart, the DWG items each is
// filed as (in the filing order of its table), and macro dictionary objects of each kind
// built from them: for the record tests of the macro module.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "HostDwgItemFiler.h"
#include "RecordItems.h"
#include "TRV_CMacroDictObj.h"

namespace macrosamples {

using namespace TRV_Dorvik;

struct U16 {
  Adesk::UInt16 value;
};
struct I16 {
  Adesk::Int16 value;
};
struct U32 {
  Adesk::UInt32 value;
};
struct Flag {
  bool value;
};
using Item = std::variant<U16, I16, U32, Flag, double, std::string>;
using Items = std::vector<Item>;

inline Items operator+(Items left, const Items& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

inline void writeItems(HostDwgItemFiler& filer, const Items& items) {
  for (const Item& item : items) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, U16>) filer.writeUInt16(v.value);
          else if constexpr (std::is_same_v<T, I16>) filer.writeInt16(v.value);
          else if constexpr (std::is_same_v<T, U32>) filer.writeUInt32(v.value);
          else if constexpr (std::is_same_v<T, Flag>) filer.writeBool(v.value);
          else if constexpr (std::is_same_v<T, double>) filer.writeDouble(v);
          else filer.writeString(v.c_str());
        },
        item);
  }
}

// An object's record: the host's part, then the items.
inline void writeObjectItems(HostDwgItemFiler& filer, const Items& items) {
  AcDbObject plain;
  plain.dwgOutFields(&filer);
  writeItems(filer, items);
}

inline void expectObjectItems(const HostDwgItemFiler& written, const Items& items) {
  HostDwgItemFiler expected;
  writeObjectItems(expected, items);
  recorditems::expectSameItems(written, expected);
}

// ---- records and their items; n tells apart records of one type in one block ----

inline ciGeneral general(int n) {
  ciGeneral r;
  r.flag1 = true;
  r.text1 = ("general " + std::to_string(n)).c_str();
  r.text2 = "second";
  r.text3 = "third";
  r.number1 = -3 - n;  // negative: filed as Int16 and widened with its sign
  return r;
}
inline Items generalItems(int n) {
  return {"general " + std::to_string(n), I16{static_cast<Adesk::Int16>(-3 - n)}, Flag{true},
          std::string("second"), std::string("third")};
}

inline ciReinf reinf(int n) {
  ciReinf r;
  const double base = 10.0 * n;
  r.real1 = base + 1, r.real2 = base + 2, r.real3 = base + 3;
  r.real4 = base + 4, r.real5 = base + 5, r.real6 = base + 6;
  r.flag1 = true;
  r.flag2 = false;
  r.text1 = ("reinf " + std::to_string(n)).c_str();
  return r;
}
inline Items reinfItems(int n) {
  const double base = 10.0 * n;
  return {base + 3, base + 6, base + 1, base + 4, base + 2, base + 5, Flag{false}, Flag{true},
          "reinf " + std::to_string(n)};
}

inline ciValueSet valueSet() {
  ciValueSet r;
  r.flag1 = true;
  r.flag2 = false;
  r.values = {0.5, 1.5, 2.5, 3.5, 4.5, 5.5};
  return r;
}
inline Items valueSetItems() { return {Flag{true}, Flag{false}, 0.5, 1.5, 2.5, 3.5, 4.5, 5.5}; }

inline ciGEO geo() { return {1.25, 2.25, 3.25}; }
inline Items geoItems() { return {1.25, 2.25, 3.25}; }

inline ciWDI wdi(int n) { return {100.0 + n, 200.0 + n, -7 - n}; }
inline Items wdiItems(int n) { return {100.0 + n, 200.0 + n, I16{static_cast<Adesk::Int16>(-7 - n)}}; }

// number1 -1 is filed as UInt16 and comes back as 65535.
inline ciWAB wab(int n) { return {-1, 1.0 + n, 2.0 + n, 3.0 + n, 40 + n}; }
inline Items wabItems(int n) {
  return {U16{65535}, 1.0 + n, 2.0 + n, 3.0 + n, U16{static_cast<Adesk::UInt16>(40 + n)}};
}

inline ciWHOE whoe(int n) { return {5 + n, 0.1 + n, 0.2 + n, 0.3 + n, true}; }
inline Items whoeItems(int n) {
  return {U16{static_cast<Adesk::UInt16>(5 + n)}, 0.1 + n, 0.2 + n, 0.3 + n, Flag{true}};
}

inline ciWAUS waus(int n) { return {9 + n, 1.0, 2.0, 3.0, 4.0, 5.0 + n, false, true}; }
inline Items wausItems(int n) {
  return {U16{static_cast<Adesk::UInt16>(9 + n)}, 1.0, 2.0, 3.0, 4.0, 5.0 + n, Flag{false}, Flag{true}};
}

inline ciHook hook() { return {12, 0.75}; }
inline Items hookItems() { return {0.75, U16{12}}; }

inline ciColumnGeo columnGeo() { return {1.0, 2.0, 3.0, 4.0, 5.0, -6, 7}; }
inline Items columnGeoItems() { return {1.0, 2.0, 3.0, 4.0, 5.0, I16{-6}, I16{7}}; }

inline ciShaftGeo shaftGeo() { return {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, true}; }
inline Items shaftGeoItems() { return {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, Flag{true}}; }

inline ciShaftGeoPump shaftGeoPump() { return {7.0, 6.0, 5.0, 4.0, 3.0, 2.0, 1.0, true}; }
inline Items shaftGeoPumpItems() { return {7.0, 6.0, 5.0, 4.0, 3.0, 2.0, 1.0, Flag{true}}; }

inline ciStairConnec stairConnec() { return {true, 1.0, 2.0, 3, 4, 5.0, 6.0}; }
inline Items stairConnecItems() { return {U16{3}, U16{4}, 1.0, 2.0, 5.0, 6.0, Flag{true}}; }

inline ciStairGeo stairGeo() { return {11, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0}; }
inline Items stairGeoItems() { return {U16{11}, 4.0, 8.0, 2.0, 1.0, 7.0, 3.0, 5.0, 6.0, 9.0}; }

// A list's count and its records.
template <typename Make>
Items listItems(int count, Make itemsOf) {
  Items items{U32{static_cast<Adesk::UInt32>(count)}};
  for (int i = 0; i < count; ++i) items = items + itemsOf(i);
  return items;
}

// ---- objects: the block of `kind` filled with the records above, every filed field set ----

inline void fillKind0(TRV_CMacroDictObj& obj) {
  auto& b = obj.m_Kind0;
  b.geo = geo();
  b.wdi = {wdi(0), wdi(1)};
  b.wab = {wab(0)};
  b.whoe = {whoe(0), whoe(1), whoe(2)};
  b.waus = {waus(0), waus(1)};
  for (int i = 0; i < 3; ++i) b.reinf[i] = reinf(i);
  b.general = general(0);
  b.valueSet = valueSet();
  b.hook = hook();
}
inline void fillKind1(TRV_CMacroDictObj& obj) {
  auto& b = obj.m_Kind1;
  b.general = general(1);
  b.valueSet = valueSet();
  b.stairGeo = stairGeo();
  b.stairConnec = stairConnec();
  for (int i = 0; i < 6; ++i) b.reinf[i] = reinf(i);
}
inline void fillKind2(TRV_CMacroDictObj& obj) {
  auto& b = obj.m_Kind2;
  b.general = general(2);
  b.valueSet = valueSet();
  b.shaftGeo = shaftGeo();
  b.shaftGeoPump = shaftGeoPump();
  for (int i = 0; i < 4; ++i) b.reinf[i] = reinf(i);
}
// Of the value set only the first flag and value are filed.
inline void fillKind3(TRV_CMacroDictObj& obj) {
  auto& b = obj.m_Kind3;
  b.general = general(3);
  b.valueSet.flag1 = true;
  b.valueSet.values[0] = 0.5;
  b.columnGeo = columnGeo();
  b.reinf = reinf(1);
  b.real1 = 8.5;
  b.real2 = -8.5;
}

// The items after version and kind of an object filled by fillKind<kind>.
inline Items kindItems(int kind) {
  switch (kind) {
    case 0:
      return geoItems() + listItems(1, wabItems) + listItems(2, wausItems) + listItems(2, wdiItems) +
             listItems(3, whoeItems) + reinfItems(0) + reinfItems(1) + reinfItems(2) + generalItems(0) +
             valueSetItems() + hookItems();
    case 1:
      return generalItems(1) + valueSetItems() + stairGeoItems() + stairConnecItems() + reinfItems(0) +
             reinfItems(1) + reinfItems(2) + reinfItems(3) + reinfItems(4) + reinfItems(5);
    case 2:
      return generalItems(2) + valueSetItems() + shaftGeoItems() + shaftGeoPumpItems() + reinfItems(0) +
             reinfItems(1) + reinfItems(2) + reinfItems(3);
    case 3:
      return generalItems(3) + Items{Flag{true}, 0.5} + columnGeoItems() + reinfItems(1) + Items{8.5, -8.5};
    default:
      return {};
  }
}

inline void fillKind(TRV_CMacroDictObj& obj, int kind) {
  obj.m_MacroKind = kind;
  switch (kind) {
    case 0: fillKind0(obj); break;
    case 1: fillKind1(obj); break;
    case 2: fillKind2(obj); break;
    case 3: fillKind3(obj); break;
    default: break;
  }
}

// What an object filled for the kind reads back as from its DWG record into a new object: the
// block of the kind, the version in the kind-0 block, and a WAB's number1 of -1, filed as
// UInt16, as 65535.
inline TRV_CMacroDictObj readBack(int kind) {
  TRV_CMacroDictObj expected;
  fillKind(expected, kind);
  expected.m_Kind0.version = 1;
  if (kind == 0) expected.m_Kind0.wab[0].number1 = 65535;
  return expected;
}

inline void expectSameBlocks(const TRV_CMacroDictObj& actual, const TRV_CMacroDictObj& expected) {
  EXPECT_EQ(actual.m_MacroKind, expected.m_MacroKind);
  EXPECT_EQ(actual.m_Kind0, expected.m_Kind0);
  EXPECT_EQ(actual.m_Kind1, expected.m_Kind1);
  EXPECT_EQ(actual.m_Kind2, expected.m_Kind2);
  EXPECT_EQ(actual.m_Kind3, expected.m_Kind3);
}

}  // namespace macrosamples
