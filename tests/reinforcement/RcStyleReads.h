/*
 * Compares a style with what storedRecord(v) put into its list, for whichever version v is passed.
 * Filed values are recomputed from the slot formulas; the others must equal a new style's value, a
 * fixed default or the value of another slot. lineFiled and textFiled make that choice, so
 * changing a threshold there moves record and expectation together. The record must be built with
 * the default arguments, because scale 75 and six arrangements are expected.
 */
#pragma once
// The checks of a style read from storedRecord(v) of RcStyleItems.h.
#include <gtest/gtest.h>

#include <string>

#include "AcGeVector3d.h"
#include "RcStyleItems.h"
#include "TRV_CRcStyle.h"

namespace rcstyleitems {

// What a new style reads from storedRecord(v).
inline void expectReadAs(const TRV_CRcStyle& s, int v) {
  // Source of the defaults that a record of version v doesn't overwrite.
  const TRV_CRcStyle fresh;
  EXPECT_STREQ(s.getLayer(), "T__MINE");
  EXPECT_EQ(s.getUnit(), 3);
  EXPECT_EQ(s.getDrawStyle(), 2);
  EXPECT_EQ(s.getIntersec(), -2);
  EXPECT_STREQ(s.getBMCopyText(), "Nr.");
  EXPECT_STREQ(s.getDistText(), "~");
  EXPECT_EQ(s.getPosAngleNull(), 1);
  for (int k = 0; k < 29; ++k) {
    SCOPED_TRACE("line " + std::to_string(k));
    const TRV_CStyleLine& line = s.getRcLine(k);
    int source = k;
    // Slots 1, 3 and 12 borrow from 0, 2 and 11 when not filed. At v = 700 slot 3 takes colour
    // 102, length 3.5 and weight 15 from slot 2, but its linetype must be "DASHED".
    if (!lineFiled(k, v) && (k == 1 || k == 3 || k == 12)) source = k == 1 ? 0 : k == 3 ? 2 : 11;
    if (lineFiled(source, v)) {
      EXPECT_STREQ(line.m_Linetype, source == k ? "Continuous" : "DASHED");
      EXPECT_EQ(line.m_Color, 100 + source);
      EXPECT_EQ(line.m_Length, 1.5 + source);
      EXPECT_EQ(line.m_LineWeight, v >= 200 ? 13 + source : -3);
    } else {
      // Only slots 9, 10 and 23 get here. Slot 10 follows the colour of text 18, which is 218 for
      // versions 400 to 710 and 2 before 400.
      EXPECT_EQ(line.m_Color, k == 10 ? s.getRcText(18).m_Color : 2);
      EXPECT_EQ(line.m_Length, k == 23 ? 0.0 : fresh.getRcLine(k).m_Length);
    }
  }
  for (int k = 0; k < 29; ++k) {
    SCOPED_TRACE("text " + std::to_string(k));
    const TRV_CStyleText& text = s.getRcText(k);
    EXPECT_EQ(text.m_Color, textFiled(k, v) ? 200 + k : 2);
    EXPECT_EQ(text.m_Height, textFiled(k, v) ? 2.0 + k : 3.5);
    // At version 400 exactly the weight is still -3, though all texts are filed.
    EXPECT_EQ(text.m_LineWeight, textFiled(k, v) && v >= 401 ? 50 : -3);
  }
  EXPECT_EQ(s.getFrameForm(), 5);
  EXPECT_EQ(s.getAdjSize(), 1);
  // Versions 115 to 599 store a 1 at this place, yet 0 is expected: the old flag must be read
  // past, not taken over.
  EXPECT_EQ(s.getMultiAtNum(), v >= 600 ? 1 : 0);
  EXPECT_EQ(s.getIsActual(), 1);
  EXPECT_EQ(s.getFromScale(), 75.0);
  EXPECT_EQ(s.getSumDemerge(), v >= 600 ? 1 : 0);
  EXPECT_EQ(s.getMinRadius(), 8.0);
  EXPECT_EQ(s.hasOldS2Values(), v < 400);
  if (v < 400) {
    EXPECT_EQ(s.getRadiusOldS2(), 12.0);
    // These are the values of the extra line stored after slot 14.
    EXPECT_EQ(s.getLineOldS2().m_Color, 77);
    EXPECT_EQ(s.getLineOldS2().m_Length, 0.75);
  }
  EXPECT_STREQ(s.getVEText(), v > 100 ? "VX" : fresh.getVEText());
  EXPECT_STREQ(s.getVElfdmText(), "lm");
  EXPECT_STREQ(s.getVELapLText(), "UEL");
  EXPECT_STREQ(s.getSpiralWinding(), v >= 114 ? " Wdg" : fresh.getSpiralWinding());
  EXPECT_STREQ(s.getSpiralPitch(), v >= 114 ? "s=" : "");
  EXPECT_STREQ(s.getE3Lap(), v >= 115 ? "E3" : fresh.getE3Lap());
  EXPECT_EQ(s.getStVarPrecision(), v >= 117 ? 3u : 2u);
  EXPECT_STREQ(s.getStVarPosText(), v >= 117 ? "P." : "Pos.");
  EXPECT_STREQ(s.getStVariMText(), v >= 700 ? "iM" : "i.M.");
  EXPECT_STREQ(s.getBendingDiamText(), v >= 201 ? "dbr" : "ds");
  EXPECT_EQ(s.getNrOfCustomArrangements(), v >= 201 ? 6 : 5);
  if (v >= 201) {
    // Index 3 is odd, hence a set flag. The vectors are checked in the last arrangement, where an
    // earlier miscount would show; the fifth one exists only from 400 and is otherwise a default
    // vector.
    EXPECT_EQ(s.isCustomArranged(3), 1);
    EXPECT_EQ(s.getCAVector(5, 3), AcGeVector3d(5, 3, 1));
    EXPECT_EQ(s.getCAVector(5, 4), v >= 400 ? AcGeVector3d(5, 4, 1) : AcGeVector3d());
  }
  EXPECT_EQ(s.getCappedSupernatant(), v >= 400 ? 0.3 : 0.2);
  EXPECT_EQ(s.getCappedGap(), v >= 400 ? 0.07 : 0.05);
  EXPECT_STREQ(s.getTextAfterDiam(), v >= 700 ? ";" : ",");
  EXPECT_STREQ(s.getTextBevorLen(), v >= 700 ? "l=" : "L=");
  EXPECT_STREQ(s.getTextAfterLen(), v >= 700 ? "m" : "");
  EXPECT_EQ(s.getDisplayUnit(), v >= 700 ? 0 : 1);
  // Before 800 the sign lived in the trailing block.
  EXPECT_STREQ(s.getDiamSign(), v >= 800 ? "\xF8" : "D");
  // Both come from the trailing block, so they hold for every version.
  EXPECT_EQ(s.getLayDistRound(), 0.25);
  EXPECT_EQ(s.getBarNumberAsDiam(), 1);
}

}  // namespace rcstyleitems
