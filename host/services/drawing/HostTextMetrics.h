#pragma once
#include <string>
#include <vector>

#include "AcGePoint2d.h"
#include "HostApi.h"

// The host's one font model. Every text the host measures or draws goes through it: the
// extents of text and multi-line text entities, AcGiTextStyle::extents and the SVG renderer.
// Layouts of labels and tables depend on it, so it is simple and fixed:
//
//  - Every displayed character advances 0.6 x height x width factor; a line's width is the
//    sum of its advances (no kerning, no side bearings, a space is a character like others).
//  - Ascent = height, descent = 0: a line's box runs from its baseline up to its height,
//    whatever the characters. The oblique angle shears the box but leaves the advance.
//  - Displayed characters are the bytes of the text (single-byte code page), and each
//    "\U+XXXX" (a character the code page lacks, see HostText.h) one character. Unless the
//    text is raw, the control codes count as the symbol they stand for: "%%c", "%%d",
//    "%%p" (diameter, degree, plus-minus) and "%%%" as one character, "%%nnn" (three
//    digits, a character code) as one, "%%o" and "%%u" (overline and underline switches)
//    as none.
namespace host::text {

constexpr double kAdvanceFactor = 0.6;

// The text as displayed: control codes replaced by their bytes (0xF8 diameter, 0xB0
// degree, 0xB1 plus-minus, the character of "%%nnn") and switches dropped; "\U+XXXX" of a
// character Windows-1252 has becomes its byte, the others stay escapes. length -1
// means up to the terminating zero.
HOST_API std::string displayText(const char* text, int length = -1, bool raw = false);
// The number of displayed characters.
HOST_API int characterCount(const char* text, int length = -1, bool raw = false);
// Width (x) and height (y) of a one-line text: characters x 0.6 x height x width factor,
// and the height. An empty text is zero wide and still one height high.
HOST_API AcGePoint2d extents(const char* text, int length, bool raw, double height, double widthFactor = 1.0);

// A multi-line text laid out with the same metric. The contents' formatting codes apply from
// where they stand to the end of the group "{...}" they were set in (or of the text):
//  - "\P" (and a line feed) ends a paragraph; with a wrap width above zero, lines also break
//    at the last space before they would grow wider than it (a longer word stays whole).
//  - "\H<v>;" sets the character height to v, "\H<v>x;" to v times the current one;
//    "\W<v>;" / "\W<v>x;" the width factor likewise; "\Q<degrees>;" the oblique angle.
//  - "\C<index>;" sets an index colour (0 by block, 256 by layer), "\c<rgb>;" a true colour
//    (red in the low byte, blue in the high one); "\f<typeface>|...;" and "\F<file>;" the
//    font (kept for the run; the metric stays this one).
//  - "\L" / "\l", "\O" / "\o" and "\K" / "\k" switch underline, overline and strike-through.
//  - "\S<top>^<bottom>;" (also with "/" or "#") is a stacked fraction, drawn and measured as
//    "top/bottom" on the line at the current height.
//  - "\~" is a space; "\\", "\{" and "\}" the characters themselves; "\U+XXXX" one
//    character; the other codes with an argument up to ";" (\A \T \p) are dropped; "%%"
//    codes as in one-line texts.
//  - Lines are stacked with 5/3 of a line's height between baselines: the block's height is
//    the first line's height plus 5/3 of the height of each further line. A line's height
//    is that of its highest character (the current height when it is empty).
// Each line is cut into runs, the stretches of one format, all on the line's baseline.
struct MTextColor {
  enum Kind { kInherit, kIndex, kRgb };
  Kind kind = kInherit;  // kInherit: the entity's own colour
  int index = 256;
  unsigned char red = 0, green = 0, blue = 0;
  bool operator==(const MTextColor&) const = default;
};

struct MTextFormat {
  double height = 0.0;
  double widthFactor = 1.0;
  double oblique = 0.0;  // radians
  MTextColor color;
  std::string font;  // empty: the text style's
  bool underline = false;
  bool overline = false;
  bool strikeThrough = false;
  double rise = 0.0;  // of the baseline above the line's: superscripts and subscripts
  bool operator==(const MTextFormat&) const = default;
};

struct MTextRun {
  std::string text;     // the displayed characters
  double offset = 0.0;  // from the line's start
  double width = 0.0;
  MTextFormat format;
};

struct MTextLine {
  std::string text;   // the displayed characters (stacked fractions as "top/bottom", a
                      // superscript or subscript as its characters)
  double width = 0.0;
  double height = 0.0;
  double baseline = 0.0;  // distance from the top of the block down to the line's baseline
  std::vector<MTextRun> runs;
};

struct MTextLayout {
  std::vector<MTextLine> lines;
  double width = 0.0;   // the widest line
  double height = 0.0;
};

HOST_API MTextLayout layoutMText(const char* contents, double textHeight, double wrapWidth = 0.0,
                                 double widthFactor = 1.0);

}  // namespace host::text
