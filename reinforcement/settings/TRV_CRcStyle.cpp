/*
 * Builds a style object with default texts, layer and text style, and gives access to some of its
 * values. The constructor sets built-in defaults first, then lets the bar-mark companion, if
 * present, adjust them. Two numbers have no field of their own: their accessors copy them in and
 * out of a raw byte block at fixed offsets.
 */
#include "TRV_CRcStyle.h"

#include <cstring>

#include "AcGiTextStyle.h"
#include "TRV_CBarMark2ARX.h"
#include "TRV_CModuleState.h"
#include "trv_moduleglue.h"

HOST_RX_DEFINE_MEMBERS(TRV_CRcStyle);
HOST_RX_DEFINE_RXINIT(TRV_CRcStyle, AcDbObject, 25, 76, 0, "TRV_B_CADSRC_RCSTYLE",
                      "VEDEDERI_ROD");

namespace {

constexpr int kDefaultArrangements = 5;
// The double fills bytes 0 to 7, so the 32-bit value can start at byte 8 without overlap.
constexpr int kLayDistRoundOffset = 0;
constexpr int kBarNumberAsDiamOffset = 8;

}  // namespace

TRV_CRcStyle::TRV_CRcStyle(StyleType type)
    : m_Layer("T__STST"),
      m_BMCopyText(trvLoadString(10021, "Pos.")),
      m_DistText("-"),
      m_pTextStyle(new AcGiTextStyle()),
      m_VEText(trvLoadString(10646, "VE")),
      m_VElfdmText(trvLoadString(10733, "lfd")),
      m_VELapLText(trvLoadString(10372, "\xDC" "bergreifungsl\xE4nge")),
      m_SpiralWinding(trvLoadString(10466, " Windungen")),
      m_SpiralPitch(""),
      m_E3Lap("\xDC" "bergreifung"),
      m_StVarPosText("Pos."),
      m_StVariMText("i.M."),
      m_BendingDiamText("ds"),
      m_TextAfterDiam(","),
      m_TextBevorLen("L="),
      m_TextAfterLen(""),
      m_DiamSign("\xF8"),
      m_CustomArrangements(kDefaultArrangements) {
  // The block binding zeroed all 24 bytes, the spare bytes 16-23 included.
  setLayDistRound(0.5);
  setBarNumberAsDiam(0);
  // Runs last so that the companion's values replace those set above; without a companion they
  // stand and type has no effect.
  if (TRV_CBarMark2ARX* companion = TRV_CModuleState::getBarMarkProtExt())
    companion->initRcStyleDefaults(this, type);
}

// The style owns the text style allocated in its constructor.
TRV_CRcStyle::~TRV_CRcStyle() { delete m_pTextStyle; }

const CString& TRV_CRcStyle::getLayer() const {
  // The companion's answer takes precedence; m_Layer is only the fallback.
  if (TRV_CBarMark2ARX* companion = TRV_CModuleState::getBarMarkProtExt())
    return companion->getRcStyleLayer(this);
  return m_Layer;
}

void TRV_CRcStyle::setRcLine(int i, const TRV_CStyleLine& line) {
  // Must precede the change, so that undo can record the old state.
  assertWriteEnabled();
  m_RcLine[i] = line;
}

double TRV_CRcStyle::getLayDistRound() const {
  double value = 0.0;
  // Copying bytes avoids any alignment demand on the block.
  std::memcpy(&value, m_TrailingBytes + kLayDistRoundOffset, sizeof(value));
  return value;
}

void TRV_CRcStyle::setLayDistRound(double rounding) {
  std::memcpy(m_TrailingBytes + kLayDistRoundOffset, &rounding, sizeof(rounding));
}

int TRV_CRcStyle::getBarNumberAsDiam() const {
  std::int32_t value = 0;
  std::memcpy(&value, m_TrailingBytes + kBarNumberAsDiamOffset, sizeof(value));
  return value;
}

// Keeps the whole integer: 2 reads back as 2, not 1.
void TRV_CRcStyle::setBarNumberAsDiam(int on) {
  const std::int32_t value = on;
  std::memcpy(m_TrailingBytes + kBarNumberAsDiamOffset, &value, sizeof(value));
}
