#pragma once
#include "AcCmEntityColor.h"
#include "AdeskTypes.h"
#include "HostApi.h"

// An entity or style colour: an index colour, by layer (256), by block (0), or a true colour.
// A true colour keeps the nearest index colour as its colorIndex(), as files write it beside
// the RGB value for readers that know only index colours.
class HOST_API AcCmColor {
 public:
  static constexpr Adesk::UInt16 kByBlock = 0;
  static constexpr Adesk::UInt16 kByLayer = 256;

  AcCmColor() = default;
  explicit AcCmColor(Adesk::UInt16 index) : m_index(index) {}
  Adesk::UInt16 colorIndex() const { return m_index; }
  void setColorIndex(Adesk::UInt16 index) {
    m_index = index;
    m_byColor = false;
    m_rgb = 0;
  }
  bool isByBlock() const { return !m_byColor && m_index == kByBlock; }
  bool isByLayer() const { return !m_byColor && m_index == kByLayer; }
  bool isByColor() const { return m_byColor; }
  void setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);
  // 0xRRGGBB, as group 420 holds it.
  void setRGB(Adesk::UInt32 rgb) { setRGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }
  Adesk::UInt32 rgb() const { return m_rgb; }
  Adesk::UInt8 red() const { return m_rgb >> 16 & 0xFF; }
  Adesk::UInt8 green() const { return m_rgb >> 8 & 0xFF; }
  Adesk::UInt8 blue() const { return m_rgb & 0xFF; }
  // The colour as draw traits carry it: its RGB value or its index.
  AcCmEntityColor entityColor() const {
    return m_byColor ? AcCmEntityColor(red(), green(), blue()) : AcCmEntityColor(m_index);
  }
  bool operator==(const AcCmColor& other) const {
    return m_byColor == other.m_byColor && m_index == other.m_index && m_rgb == other.m_rgb;
  }
  bool operator!=(const AcCmColor& other) const { return !(*this == other); }

  // 0xRRGGBB of an index colour 1-255 as a dark screen shows it (7 white); 0 for any other index.
  static Adesk::UInt32 lookUpRGB(Adesk::UInt16 colorIndex);
  // The index colour 1-255 nearest to the RGB value.
  static Adesk::UInt16 lookUpACI(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);

 private:
  Adesk::UInt16 m_index = kByLayer;
  bool m_byColor = false;
  Adesk::UInt32 m_rgb = 0;
};
