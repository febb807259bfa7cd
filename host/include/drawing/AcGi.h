#pragma once
#include "AdeskTypes.h"
#include "HostApi.h"

// The drawing enumerations and the small value types the drawing interfaces pass.

// Regen types carry any int: the host uses 2 to 6, capture contexts report their own codes
// (11 and above) and callers compare them as plain numbers.
enum AcGiRegenType : int {
  eAcGiRegenTypeInvalid = 0,
  kAcGiStandardDisplay = 2,
  kAcGiHideOrShadeCommand = 3,
  kAcGiShadedDisplay = 4,
  kAcGiForExplode = 5,
  kAcGiSaveWorldDrawForProxy = 6
};

enum AcGiArcType : int { kAcGiArcSimple = 0, kAcGiArcSector = 1, kAcGiArcChord = 2 };

enum AcGiFillType : int { kAcGiFillAlways = 1, kAcGiFillNever = 2 };

enum AcGiColorIntensity : int {
  kAcGiMinColorIntensity = 0,
  kAcGiColorIntensity1 = 1,
  kAcGiColorIntensity2 = 2,
  kAcGiColorIntensity3 = 3,
  kAcGiColorIntensity4 = 4,
  kAcGiColorIntensity5 = 5,
  kAcGiColorIntensity6 = 6,
  kAcGiMaxColorIntensity = 6
};

enum AcGiDeviationType : int {
  kAcGiMaxDevForCircle = 0,
  kAcGiMaxDevForCurve = 1,
  kAcGiMaxDevForBoundary = 2,
  kAcGiMaxDevForIsoline = 3,
  kAcGiMaxDevForFacet = 4
};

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

// Passed through to the contexts untouched; no host code looks inside.
struct AcGiClipBoundary;
class AcGiEdgeData;
class AcGiFaceData;
class AcGiVertexData;
class AcGiOwnerDraw;
