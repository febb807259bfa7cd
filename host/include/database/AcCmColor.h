#pragma once
#include "AdeskTypes.h"
#include "HostApi.h"

// An entity or style colour: an index colour, by layer (256) or by block (0).
class HOST_API AcCmColor {
 public:
  static constexpr Adesk::UInt16 kByBlock = 0;
  static constexpr Adesk::UInt16 kByLayer = 256;

  AcCmColor() = default;
  explicit AcCmColor(Adesk::UInt16 index) : m_index(index) {}
  Adesk::UInt16 colorIndex() const { return m_index; }
  void setColorIndex(Adesk::UInt16 index) { m_index = index; }
  bool isByBlock() const { return m_index == kByBlock; }
  bool isByLayer() const { return m_index == kByLayer; }
  bool operator==(const AcCmColor& other) const { return m_index == other.m_index; }
  bool operator!=(const AcCmColor& other) const { return m_index != other.m_index; }

 private:
  Adesk::UInt16 m_index = kByLayer;
};
