// Texts and multi-line texts measured with the host's one font model.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AcDbAttributeDefinition.h"
#include "AcDbExtents.h"
#include "AcDbMText.h"
#include "AcDbText.h"
#include "AcUt.h"
#include "HostTextMetrics.h"
#include "TestGeometry.h"

namespace {

constexpr double kTol = 1e-9;

TEST(HostTextMetrics, AdvanceIsSixTenthsOfTheHeightPerCharacter) {
  struct Case {
    const char* text;
    bool raw;
    int characters;
  };
  const Case cases[] = {
      {"888", false, 3},       {"", false, 0},        {"%%c12", false, 3},  {"%%c12", true, 5},
      {"50%%%", false, 3},     {"%%uA%%u", false, 1}, {"%%176x", false, 2}, {"%%", false, 2},
      // A character held as "\U+XXXX" is one, raw or not.
      {"\\U+03B1\\U+00e9x", false, 3}, {"\\U+03B1", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(host::text::characterCount(c.text, -1, c.raw), c.characters);
    const AcGePoint2d size = host::text::extents(c.text, -1, c.raw, 2.5, 0.8);
    EXPECT_NEAR(size.x, c.characters * 0.6 * 2.5 * 0.8, kTol);
    EXPECT_EQ(size.y, 2.5);
  }
  EXPECT_EQ(host::text::displayText("%%c%%d%%p"), "\xF8\xB0\xB1");
  // Windows-1252 shows the characters it has; the others stay escapes until they leave as UTF-8.
  EXPECT_EQ(host::text::displayText("a\\U+00e9\\U+03b1"), "a\xE9\\U+03b1");
  EXPECT_EQ(host::text::characterCount("8888", 2), 2);  // a length limits the text
}

TEST(AcDbText, ExtentsByAlignment) {
  struct Case {
    const char* name;
    AcDb::TextHorzMode horizontal;
    AcDb::TextVertMode vertical;
    double rotation;
    AcGePoint3d min;
    AcGePoint3d max;
  };
  // "ABC" at height 2: 3.6 wide. Position (10,20); alignment point (0,0).
  const Case cases[] = {
      {"left on the baseline at the position", AcDb::kTextLeft, AcDb::kTextBase, 0.0, {10, 20, 0}, {13.6, 22, 0}},
      {"turned a quarter", AcDb::kTextLeft, AcDb::kTextBase, kPi / 2, {8, 20, 0}, {10, 23.6, 0}},
      {"centred", AcDb::kTextCenter, AcDb::kTextBase, 0.0, {-1.8, 0, 0}, {1.8, 2, 0}},
      {"right, top", AcDb::kTextRight, AcDb::kTextTop, 0.0, {-3.6, -2, 0}, {0, 0, 0}},
      {"middle", AcDb::kTextMid, AcDb::kTextBase, 0.0, {-1.8, -1, 0}, {1.8, 1, 0}},
      {"left, vertical middle", AcDb::kTextLeft, AcDb::kTextVertMid, 0.0, {0, -1, 0}, {3.6, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbText text(AcGePoint3d(10, 20, 0), "ABC", AcDbObjectId::kNull, 2.0, c.rotation);
    text.setAlignmentPoint(AcGePoint3d(0, 0, 0));
    text.setHorizontalMode(c.horizontal);
    text.setVerticalMode(c.vertical);
    AcDbExtents extents;
    ASSERT_EQ(text.getGeomExtents(extents), Acad::eOk);
    EXPECT_POINT(extents.minPoint(), c.min.x, c.min.y, c.min.z);
    EXPECT_POINT(extents.maxPoint(), c.max.x, c.max.y, c.max.z);
  }
  // Width factor and oblique angle: the box widens by both.
  AcDbText slanted(AcGePoint3d(0, 0, 0), "AB", AcDbObjectId::kNull, 1.0);
  slanted.setWidthFactor(2.0);
  slanted.setOblique(kPi / 4);
  AcDbExtents extents;
  ASSERT_EQ(slanted.getGeomExtents(extents), Acad::eOk);
  EXPECT_NEAR(extents.maxPoint().x, 2.4 + 1.0, kTol);
  // An aligned text runs from its position to its alignment point and keeps its shape.
  AcDbText aligned(AcGePoint3d(0, 0, 0), "AB", AcDbObjectId::kNull, 1.0);
  aligned.setHorizontalMode(AcDb::kTextAlign);
  aligned.setAlignmentPoint(AcGePoint3d(0, 2.4, 0));
  ASSERT_EQ(aligned.getGeomExtents(extents), Acad::eOk);
  EXPECT_POINT(extents.minPoint(), -2.0, 0.0, 0.0);
  EXPECT_POINT(extents.maxPoint(), 0.0, 2.4, 0.0);
  EXPECT_EQ(aligned.setHorizontalMode(static_cast<AcDb::TextHorzMode>(9)), Acad::eInvalidInput);
}

TEST(AcDbText, TransformScalesHeightAndTurnsRotation) {
  AcDbText text(AcGePoint3d(1, 0, 0), "X", AcDbObjectId::kNull, 1.0);
  const AcGeMatrix3d turnAndGrow =
      AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(3.0);
  ASSERT_EQ(text.transformBy(turnAndGrow), Acad::eOk);
  EXPECT_POINT(text.position(), 0.0, 3.0, 0.0);
  EXPECT_NEAR(text.height(), 3.0, kTol);
  EXPECT_NEAR(text.rotation(), kPi / 2, kTol);
  EXPECT_NEAR(text.widthFactor(), 1.0, kTol);

  char* copy = text.textString();
  EXPECT_STREQ(copy, "X");
  acad_free(copy);
  EXPECT_EQ(text.setTextString(nullptr), Acad::eInvalidInput);
}

TEST(AcDbAttributeDefinition, TagPromptAndTextOfItsOwn) {
  AcDbAttributeDefinition definition(AcGePoint3d(1, 2, 0), "value", "TRV_LM_INSERT_POINT", "Point?");
  definition.setHorizontalMode(AcDb::kTextCenter);
  char* tag = definition.tag();
  char* prompt = definition.prompt();
  EXPECT_STREQ(tag, "TRV_LM_INSERT_POINT");
  EXPECT_STREQ(prompt, "Point?");
  acad_free(tag);
  acad_free(prompt);
  EXPECT_NE(AcDbText::cast(&definition), nullptr);
  std::unique_ptr<AcDbAttributeDefinition> copy(AcDbAttributeDefinition::cast(definition.clone()));
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->tagConst(), "TRV_LM_INSERT_POINT");
  EXPECT_EQ(copy->horizontalMode(), AcDb::kTextCenter);
  EXPECT_POINT(copy->position(), 1.0, 2.0, 0.0);
}

TEST(AcDbMText, ActualSizeReadsTheFormattingCodes) {
  struct Case {
    const char* contents;
    double width;  // wrap width
    double actualWidth;
    double actualHeight;
  };
  // Height 1: 0.6 per character, 5/3 between baselines.
  const Case cases[] = {
      {"AB", 0.0, 1.2, 1.0},
      {"AB\\PCDE", 0.0, 1.8, 1.0 + 5.0 / 3.0},
      {"ONE TWO THREE", 4.5, 4.2, 1.0 + 5.0 / 3.0},        // wrapped at the space that overflows
      {"ONE TWO THREE", 2.0, 3.0, 1.0 + 2.0 * 5.0 / 3.0},
      {"LONGWORD", 2.0, 4.8, 1.0},                          // a word longer than the width stays whole
      {"{\\H2x;AB}C", 0.0, 2.4 + 0.6, 2.0},               // a group doubles the height
      {"\\A1;1\\S1^2;", 0.0, 2.4, 1.0},                    // a stacked fraction as wide as drawn: "1/2"
      {"%%c12\\P\\H0.5;x", 0.0, 1.8, 1.0 + 0.5 * 5.0 / 3.0},
      {"a\\\\b\\~c", 0.0, 3.0, 1.0},
      {"", 0.0, 0.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    AcDbMText text;
    text.setTextHeight(1.0);
    text.setWidth(c.width);
    text.setContents(c.contents);
    EXPECT_NEAR(text.actualWidth(), c.actualWidth, kTol);
    EXPECT_NEAR(text.actualHeight(), c.actualHeight, kTol);
  }
  EXPECT_STREQ(AcDbMText::paragraphBreak(), "\\P");
}

// A run as "line:text@offset h<height>" and what its format adds.
std::string describe(int line, const host::text::MTextRun& run) {
  const auto number = [](double v) {
    std::string text = std::to_string(std::round(v * 1000) / 1000);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  };
  const host::text::MTextFormat& f = run.format;
  std::string out = std::to_string(line) + ":" + run.text + "@" + number(run.offset) + " h" + number(f.height);
  if (f.widthFactor != 1.0) out += " w" + number(f.widthFactor);
  if (f.oblique != 0.0) out += " q" + number(f.oblique * 180 / kPi);
  if (f.color.kind == host::text::MTextColor::kIndex) out += " C" + std::to_string(f.color.index);
  if (f.color.kind == host::text::MTextColor::kRgb)
    out += " rgb" + std::to_string(f.color.red) + "," + std::to_string(f.color.green) + "," +
           std::to_string(f.color.blue);
  if (!f.font.empty()) out += " f" + f.font;
  if (f.underline) out += " L";
  if (f.overline) out += " O";
  if (f.strikeThrough) out += " K";
  if (f.rise != 0.0) out += " r" + number(f.rise);
  return out;
}

TEST(HostTextMetrics, InlineCodesFormatTheirOwnRunOfText) {
  struct Case {
    const char* contents;
    std::vector<std::string> runs;
  };
  // Height 1: 0.6 per character at width factor 1.
  const Case cases[] = {
      {"A{\\H2;BC}D", {"0:A@0 h1", "0:BC@0.6 h2", "0:D@3 h1"}},      // only the group is higher
      {"\\H0.5x;ab\\Pc", {"0:ab@0 h0.5", "1:c@0 h0.5"}},              // to the end of the text
      {"\\C1;red\\C256;lay", {"0:red@0 h1 C1", "0:lay@1.8 h1 C256"}},
      {"{\\c255;R}{\\c16711680;B}", {"0:R@0 h1 rgb255,0,0", "0:B@0.6 h1 rgb0,0,255"}},  // red in the low byte
      {"\\C300;x\\c;y", {"0:xy@0 h1"}},                                 // no colour: nothing changes
      {"{\\fArial|b1|i0|c0|p34;X}{\\Fromans.shx;Y}", {"0:X@0 h1 fArial", "0:Y@0.6 h1 fromans.shx"}},
      {"\\LU\\lN\\Oo\\oK\\Ks\\k.", {"0:U@0 h1 L", "0:N@0.6 h1", "0:o@1.2 h1 O", "0:K@1.8 h1", "0:s@2.4 h1 K",
                                      "0:.@3 h1"}},
      {"{\\W2;\\Q15;ab}c", {"0:ab@0 h1 w2 q15", "0:c@2.4 h1"}},
      {"\\A1;1\\S1^2;\\~x", {"0:11/2 x@0 h1"}},                           // stacked and hard spaces are plain text
      // The run after a fraction starts where the fraction as drawn ends.
      {"\\S1/2;{\\C1;x}\\S3#4;{\\L\\S12/5;}", {"0:1/2@0 h1", "0:x@1.8 h1 C1", "0:3/4@2.4 h1", "0:12/5@4.2 h1 L"}},
      {"a\\Pb\\P", {"0:a@0 h1", "1:b@0 h1"}},
      // A one-sided stack is a superscript or a subscript, smaller and raised or lowered.
      {"m\\S2^;", {"0:m@0 h1", "0:2@0.6 h0.7 r0.3"}},
      {"H\\S^2;O", {"0:H@0 h1", "0:2@0.6 h0.7 r-0.3", "0:O@1.02 h1"}},
      // A Unicode character in Windows-1252; one it lacks stays an escape, one character wide.
      {"m\\U+00B2 \\U+00e9\\U+4E2D{\\H2;x}", {"0:m\xB2 \xE9\\U+4E2D@0 h1", "0:x@3 h2"}},
      // An escaped backslash before "U+XXXX" leaves it text: shown as the escape of a backslash.
      {"\\\\U+4E2D", {"0:\\U+005CU+4E2D@0 h1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    const host::text::MTextLayout layout = host::text::layoutMText(c.contents, 1.0);
    std::vector<std::string> runs;
    for (std::size_t line = 0; line < layout.lines.size(); ++line) {
      for (const host::text::MTextRun& run : layout.lines[line].runs) {
        runs.push_back(describe(static_cast<int>(line), run));
        // The renderer and AcGiTextStyle::extents measure a run's characters alike.
        EXPECT_NEAR(run.width,
                    host::text::extents(run.text.c_str(), -1, true, run.format.height, run.format.widthFactor).x, kTol);
      }
    }
    EXPECT_EQ(runs, c.runs);
  }
}

TEST(AcDbMText, ExtentsPlacedByTheAttachmentPoint) {
  struct Case {
    AcDbMText::AttachmentPoint attachment;
    AcGePoint3d min;
    AcGePoint3d max;
  };
  // "ABCD" at height 2: 4.8 wide, 2 high, located at (10,10).
  const Case cases[] = {
      {AcDbMText::kTopLeft, {10, 8, 0}, {14.8, 10, 0}},
      {AcDbMText::kMiddleCenter, {7.6, 9, 0}, {12.4, 11, 0}},
      {AcDbMText::kBottomRight, {5.2, 10, 0}, {10, 12, 0}},
  };
  for (const Case& c : cases) {
    AcDbMText text;
    text.setContents("ABCD");
    text.setTextHeight(2.0);
    text.setLocation(AcGePoint3d(10, 10, 0));
    ASSERT_EQ(text.setAttachment(c.attachment), Acad::eOk);
    AcDbExtents extents;
    ASSERT_EQ(text.getGeomExtents(extents), Acad::eOk);
    EXPECT_POINT(extents.minPoint(), c.min.x, c.min.y, c.min.z);
    EXPECT_POINT(extents.maxPoint(), c.max.x, c.max.y, c.max.z);
  }
  AcDbMText text;
  EXPECT_EQ(text.setAttachment(static_cast<AcDbMText::AttachmentPoint>(10)), Acad::eInvalidInput);
  EXPECT_EQ(text.setDirection(AcGeVector3d(0, 0, 1)), Acad::eInvalidInput);  // along the normal
  ASSERT_EQ(text.setDirection(AcGeVector3d(0, 2, 5)), Acad::eOk);           // projected into the plane
  EXPECT_POINT(text.direction(), 0.0, 1.0, 0.0);
}

}  // namespace
