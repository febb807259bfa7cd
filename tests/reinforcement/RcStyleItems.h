/*
 * Builds the ordered item list of one style record as layout version v stores it, so that reading
 * can be tried for old and new layouts alike. storedRecord does the assembly: it asks lineFiled
 * and textFiled which of the 29 line and 29 text slots the version has, appends lines through
 * lineItems and puts trailingBlock near the end. Neighbouring items often share a group code, so
 * their order alone tells them apart and must not change.
 */
#pragma once
// Records of the reinforcement style built from item lists: the items of each version's
// layout with their DXF groups (written by RecordItems.h into both host filers).
#include <cstring>
#include <string>
#include <vector>

#include "AcGeVector3d.h"
#include "RecordItems.h"

namespace rcstyleitems {

using recorditems::Chunk;
using recorditems::Flag;
using recorditems::I16;
using recorditems::I32;
using recorditems::Item;
using recorditems::U32;
using recorditems::writeObjectItems;

// ---- a stored record of version v, every value away from the defaults ----

inline constexpr int kCurrent = 807;

// Tells whether layout v has line slot k. At v = 400, slots 9 and 23 are in and 1, 3, 10 and 12
// are still out, so 25 of the 29 lines are stored.
inline bool lineFiled(int k, int v) {
  if (k == 9 && v < 104) return false;
  if (k == 23 && v < 400) return false;
  if (k == 10 && v < 711) return false;
  if ((k == 1 || k == 3 || k == 12) && v < 704) return false;
  return true;
}
// The same question for text slot k: at v = 114 slots 15 and 16 are in, 17 and 18 follow at 400,
// so 27 texts are stored.
inline bool textFiled(int k, int v) {
  if ((k == 15 || k == 16) && v < 114) return false;
  if ((k == 17 || k == 18) && v < 400) return false;
  return true;
}

// Colour and line weight both use group 70; only their places before and after the length
// distinguish them. Below version 200 the weight is left out and the argument has no effect.
inline void lineItems(std::vector<Item>& items, int v, const std::string& linetype, int color,
                      double length, int weight) {
  items.push_back({1, linetype});
  items.push_back({70, I16(color)});
  items.push_back({40, length});
  if (v >= 200) items.push_back({70, I16(weight)});
}

// The trailing block: rounding 0.25, bar number as diameter 1, an old diameter sign "D".
inline std::string trailingBlock() {
  // Zero filling leaves a terminator after the one-character sign at byte 12. The double takes
  // bytes 0 to 7 and the integer bytes 8 to 11, copied in the machine's own byte order.
  std::string bytes(24, '\0');
  const double rounding = 0.25;
  const std::int32_t barNumber = 1;
  std::memcpy(&bytes[0], &rounding, 8);
  std::memcpy(&bytes[8], &barNumber, 4);
  bytes[12] = 'D';
  return bytes;
}

// A non-zero `always` leaves out the scale item that otherwise follows it. `arrangements` sets
// both the stored count and the number of arrangement groups, so the two agree; it matters only
// from version 201.
inline std::vector<Item> storedRecord(int v, int always = 0, int arrangements = 6) {
  std::vector<Item> items{{90, I32(v)},
                          {0, I32(static_cast<I32>(0x92F68FF4u))},
                          {1, std::string("T__MINE")},
                          {70, I16(3)},
                          {70, I16(2)},
                          {70, I16(-2)},
                          {1, std::string("Nr.")},
                          {1, std::string("~")},
                          {70, Flag{1}}};
  // Values grow with the slot, so a shifted read is noticed: slot 5 gets colour 105, length 6.5
  // and weight 18.
  for (int k = 0; k < 29; ++k) {
    if (lineFiled(k, v)) lineItems(items, v, "Continuous", 100 + k, 1.5 + k, 13 + k);
    // Layouts before 400 hold one extra line directly after slot 14; a reader that doesn't take it
    // here misreads everything behind it.
    if (k == 14 && v < 400) lineItems(items, v, "Continuous", 77, 0.75, 35);
  }
  for (int k = 0; k < 29; ++k) {
    if (!textFiled(k, v)) continue;
    items.push_back({1, std::string("Standard")});
    items.push_back({40, 2.0 + k});
    items.push_back({70, I16(200 + k)});
    items.push_back({40, 0.5 + k});
    // The text weight starts at 401, not 400, so a version 400 record has four items per text.
    if (v >= 401) items.push_back({70, I16(50)});
  }
  items.push_back({70, I16(5)});                            // frame form
  items.push_back({70, Flag{1}});                           // size adjust
  // From 115 to 599 a flag stands where 600 and later keep the count at the label. It is set to 1
  // so that a reader mistaking one for the other is caught.
  if (v >= 115 && v < 600) items.push_back({70, Flag{1}});  // dropped
  if (v >= 600) items.push_back({70, Flag{1}});             // count at label
  items.push_back({70, Flag{1}});                           // actual
  items.push_back({70, Flag{always}});
  if (always == 0) items.push_back({40, 75.0});
  if (v >= 600) items.push_back({70, Flag{1}});  // sum demerge
  if (v <= 108) items.push_back({70, Flag{1}});  // dropped
  items.push_back({40, 8.0});                    // minimum radius
  if (v < 400) items.push_back({40, 12.0});      // old S2 radius
  if (v > 100) items.push_back({1, std::string("VX")});
  items.push_back({1, std::string("lm")});
  items.push_back({1, std::string("UEL")});
  if (v >= 114) {
    items.push_back({1, std::string(" Wdg")});
    items.push_back({1, std::string("s=")});
  }
  if (v >= 115) items.push_back({1, std::string("E3")});
  if (v >= 117) {
    items.push_back({90, U32(3)});
    items.push_back({1, std::string("P.")});
  }
  if (v >= 700) items.push_back({1, std::string("iM")});
  if (v >= 201) {
    items.push_back({1, std::string("dbr")});
    items.push_back({70, I16(arrangements)});
    for (int i = 0; i < arrangements; ++i) {
      // Flags alternate 0, 1, 0, 1 and so on. Each vector holds its own indices (i, j, 1); six
      // arrangements make 24 vectors before version 400 and 30 from then on.
      items.push_back({70, Flag{i % 2}});
      for (int j = 0; j < (v >= 400 ? 5 : 4); ++j) items.push_back({210, AcGeVector3d(i, j, 1.0)});
    }
  }
  if (v >= 400) {
    items.push_back({40, 0.3});
    items.push_back({40, 0.07});
  }
  if (v >= 700) {
    items.push_back({1, std::string(";")});
    items.push_back({1, std::string("l=")});
    items.push_back({1, std::string("m")});
    items.push_back({70, Flag{0}});
  }
  if (v >= 800) items.push_back({1, std::string("\xF8")});
  // Written for every version, so from 800 on the record holds two signs, the item just before and
  // the "D" in here.
  items.push_back({310, Chunk{trailingBlock()}});
  // Repeats the value of the record's second item, so the same number stands near the start and at
  // the end.
  items.push_back({90, I32(static_cast<I32>(0x92F68FF4u))});
  return items;
}

// Works on its own copy, leaving the caller's list without the subclass marker.
inline std::vector<Item> withSubclass(std::vector<Item> items) {
  items.insert(items.begin(), {100, std::string("TRV_CRcStyle")});
  return items;
}

}  // namespace rcstyleitems
