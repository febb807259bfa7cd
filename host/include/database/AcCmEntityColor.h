/*
 * Holds a colour in one of two forms, with a method tag that the setters switch and that
 * comparison uses to pick the fields it reads.
 */
#pragma once
#include "AdeskTypes.h"

// A colour given either as an index (0 by block, 256 by layer) or as red, green and blue.
class AcCmEntityColor {
 public:
  enum ColorMethod : int { kByIndex = 0, kByColor = 1 };

  AcCmEntityColor() = default;
  explicit AcCmEntityColor(Adesk::UInt16 index) : m_index(index) {}
  AcCmEntityColor(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) { setRGB(red, green, blue); }

  ColorMethod colorMethod() const { return m_method; }
  Adesk::UInt16 colorIndex() const { return m_index; }
  void setColorIndex(Adesk::UInt16 index) { m_method = kByIndex; m_index = index; }
  // Leaves m_index as it was, so a colour built from RGB still answers 256 from colorIndex();
  // check colorMethod() before reading either form.
  void setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
    m_method = kByColor;
    m_red = red;
    m_green = green;
    m_blue = blue;
  }
  Adesk::UInt8 red() const { return m_red; }
  Adesk::UInt8 green() const { return m_green; }
  Adesk::UInt8 blue() const { return m_blue; }
  bool operator==(const AcCmEntityColor& o) const {
    // Leftovers of the other form don't count: after setRGB(1, 2, 3) and setColorIndex(7), the
    // colour equals one built from index 7.
    return m_method == o.m_method &&
           (m_method == kByIndex ? m_index == o.m_index
                                 : m_red == o.m_red && m_green == o.m_green && m_blue == o.m_blue);
  }
  bool operator!=(const AcCmEntityColor& o) const { return !(*this == o); }

 private:
  ColorMethod m_method = kByIndex;
  Adesk::UInt16 m_index = 256;
  Adesk::UInt8 m_red = 0;
  Adesk::UInt8 m_green = 0;
  Adesk::UInt8 m_blue = 0;
};
