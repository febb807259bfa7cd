#include "HostTextMetrics.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "HostText.h"

namespace host::text {

namespace {

// Reads one "%%" control code at text[i] (the first '%'); appends what it displays and
// answers the bytes it took, or 0 when text[i] starts no code.
std::size_t readPercentCode(const char* text, std::size_t i, std::size_t n, std::string& out) {
  if (i + 2 >= n || text[i] != '%' || text[i + 1] != '%') return 0;
  const char c = text[i + 2];
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'c':
      out += '\xF8';
      return 3;
    case 'd':
      out += '\xB0';
      return 3;
    case 'p':
      out += '\xB1';
      return 3;
    case '%':
      out += '%';
      return 3;
    case 'o':
    case 'u':
      return 3;
    default:
      break;
  }
  if (i + 4 < n && std::isdigit(static_cast<unsigned char>(c)) &&
      std::isdigit(static_cast<unsigned char>(text[i + 3])) && std::isdigit(static_cast<unsigned char>(text[i + 4]))) {
    out += static_cast<char>(std::atoi(std::string(text + i + 2, 3).c_str()) & 0xFF);
    return 5;
  }
  return 0;
}

std::size_t lengthOf(const char* text, int length) {
  if (text == nullptr) return 0;
  return length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
}

double advance(std::size_t characters, double height, double widthFactor) {
  return static_cast<double>(characters) * kAdvanceFactor * height * widthFactor;
}

// A "\U+XXXX" at text[i] as displayed: the Windows-1252 byte where the code page has the
// character, else the escape itself, which goes to UTF-8 as the character. Answers the
// bytes it took, 0 when no escape starts there.
std::size_t shownCharacter(const char* text, std::size_t i, std::size_t n, std::string& out) {
  unsigned codePoint = 0;
  const std::size_t used = host::unicodeEscapeAt(std::string_view(text, n), i, codePoint);
  if (used == 0) return 0;
  const char byte = host::codePointToCp1252(codePoint);
  // A backslash before "U+XXXX" stays an escape, or the text after it would read as one.
  unsigned next = 0;
  const bool escapesAnEscape =
      byte == '\\' &&
      host::unicodeEscapeAt("\\" + std::string(text + i + used, std::min<std::size_t>(n - i - used, 12)), 0, next) != 0;
  if ((byte != '?' || codePoint == '?') && !escapesAnEscape) out += byte;
  else out.append(text + i, used);
  return used;
}

// Displayed characters of a displayed text: an escape left in it counts as one.
std::size_t shownCount(const std::string& shown) {
  std::size_t count = 0;
  unsigned codePoint = 0;
  for (std::size_t i = 0; i < shown.size(); ++count) {
    const std::size_t escape = host::unicodeEscapeAt(shown, i, codePoint);
    i += escape == 0 ? 1 : escape;
  }
  return count;
}

struct Glyph {
  std::string text;
  double advance = 0.0;
  MTextFormat format;
  bool breakable = false;  // a space a line may break at
  bool paragraph = false;
};

// The argument of a code up to its ';' (or the end), from position i; i moves past it.
std::string readArgument(const char* text, std::size_t& i, std::size_t n) {
  const std::size_t start = i;
  while (i < n && text[i] != ';') ++i;
  std::string argument(text + start, i - start);
  if (i < n) ++i;
  return argument;
}

// "\H" and "\W" values: v sets, "vx" multiplies.
double applyFactor(const std::string& argument, double current) {
  if (argument.empty()) return current;
  const double value = std::atof(argument.c_str());
  const bool relative = argument.back() == 'x' || argument.back() == 'X';
  const double result = relative ? current * value : value;
  return result > 0.0 ? result : current;
}

// "\C<index>;" and "\c<rgb>;"; a value that is no colour leaves the current one.
void applyColor(const std::string& argument, bool trueColor, MTextColor& color) {
  char* end = nullptr;
  const long value = std::strtol(argument.c_str(), &end, 10);
  if (argument.empty() || *end != '\0' || value < 0) return;
  if (!trueColor) {
    if (value > 256) return;
    color = MTextColor{MTextColor::kIndex, static_cast<int>(value)};
    return;
  }
  color = MTextColor{MTextColor::kRgb};
  color.red = static_cast<unsigned char>(value & 0xFF);
  color.green = static_cast<unsigned char>((value >> 8) & 0xFF);
  color.blue = static_cast<unsigned char>((value >> 16) & 0xFF);
}

// The format codes of a single letter; false for other letters.
bool applySwitch(char code, MTextFormat& format) {
  switch (code) {
    case 'L': format.underline = true; return true;
    case 'l': format.underline = false; return true;
    case 'O': format.overline = true; return true;
    case 'o': format.overline = false; return true;
    case 'K': format.strikeThrough = true; return true;
    case 'k': format.strikeThrough = false; return true;
    default: return false;
  }
}

// The format codes with an argument; false for other letters (whose argument is not read).
bool applyFormatCode(char code, const char* text, std::size_t& i, std::size_t n, MTextFormat& format) {
  switch (code) {
    case 'H': format.height = applyFactor(readArgument(text, i, n), format.height); return true;
    case 'W': format.widthFactor = applyFactor(readArgument(text, i, n), format.widthFactor); return true;
    case 'Q': format.oblique = std::atof(readArgument(text, i, n).c_str()) * 3.141592653589793 / 180.0; return true;
    case 'C':
    case 'c': applyColor(readArgument(text, i, n), code == 'c', format.color); return true;
    case 'f':
    case 'F': {
      const std::string font = readArgument(text, i, n);
      format.font = font.substr(0, font.find('|'));  // "|b1|i0|..." are the typeface's options
      return true;
    }
    default: return false;
  }
}

// Superscripts and subscripts are this part of the text's height.
constexpr double kStackedHeight = 0.7;

// "\U+XXXX" (read past "\U"): the character, '?' for a malformed one. The index moves past
// the hexadecimal digits.
std::string unicodeCharacter(const char* text, std::size_t& i, std::size_t n) {
  std::string shown;
  const std::size_t used = shownCharacter(text, i - 2, n, shown);
  if (used == 0) return "?";
  i += used - 2;
  return shown;
}

std::vector<Glyph> readGlyphs(const char* text, std::size_t n, double textHeight, double widthFactor) {
  std::vector<Glyph> glyphs;
  std::vector<MTextFormat> groups;
  MTextFormat format;
  format.height = textHeight;
  format.widthFactor = widthFactor;
  const auto character = [&](const std::string& shown, bool breakable) {
    glyphs.push_back({shown, advance(shownCount(shown), format.height, format.widthFactor), format, breakable, false});
  };
  const auto paragraph = [&] { glyphs.push_back({"", 0.0, format, false, true}); };
  std::size_t i = 0;
  while (i < n) {
    const char c = text[i];
    if (c == '{') {
      groups.push_back(format);
      ++i;
    } else if (c == '}') {
      if (!groups.empty()) {
        format = groups.back();
        groups.pop_back();
      }
      ++i;
    } else if (c == '\n') {
      paragraph();
      ++i;
    } else if (c == '\\' && i + 1 < n) {
      const char code = text[i + 1];
      i += 2;
      if (applySwitch(code, format) || applyFormatCode(code, text, i, n, format)) continue;
      switch (code) {
        case 'P':
          paragraph();
          break;
        case '~':
          character(" ", false);
          break;
        case '\\': {
          // A backslash before "U+XXXX" is shown as an escape of its own, so that the text
          // after it stays text when it leaves as UTF-8.
          unsigned codePoint = 0;
          const bool beforeEscape = host::unicodeEscapeAt(std::string_view(text, n), i - 1, codePoint) > 0;
          character(beforeEscape ? "\\U+005C" : "\\", false);
          break;
        }
        case '{':
        case '}':
          character(std::string(1, code), false);
          break;
        case 'S': {
          const std::string stack = readArgument(text, i, n);
          const std::size_t split = stack.find_first_of("^/#");
          const std::string top = displayText(stack.substr(0, split).c_str());
          const std::string bottom = split == std::string::npos ? "" : displayText(stack.substr(split + 1).c_str());
          // "2^" is a superscript and "^2" a subscript, in the smaller height stacks use;
          // anything else a fraction on one line.
          if (split != std::string::npos && stack[split] == '^' && (top.empty() || bottom.empty())) {
            MTextFormat small = format;
            small.height = format.height * kStackedHeight;
            small.rise = top.empty() ? -format.height * (1.0 - kStackedHeight) : format.height * (1.0 - kStackedHeight);
            const std::string& shown = top.empty() ? bottom : top;
            glyphs.push_back({shown, advance(shown.size(), small.height, small.widthFactor), small, false, false});
            break;
          }
          // Measured as drawn, so that what follows starts after it.
          const std::string shown = top + "/" + bottom;
          glyphs.push_back({shown, advance(shown.size(), format.height, format.widthFactor), format, false, false});
          break;
        }
        case 'U':
          character(unicodeCharacter(text, i, n), false);
          break;
        case 'A':
        case 'T':
        case 'p':
          readArgument(text, i, n);
          break;
        default:
          character(std::string(1, code), false);
          break;
      }
    } else {
      std::string shown;
      const std::size_t used = readPercentCode(text, i, n, shown);
      if (used > 0) {
        if (!shown.empty()) character(shown, false);
        i += used;
      } else {
        character(std::string(1, c), c == ' ');
        ++i;
      }
    }
  }
  return glyphs;
}

}  // namespace

std::string displayText(const char* text, int length, bool raw) {
  const std::size_t n = lengthOf(text, length);
  std::string out;
  for (std::size_t i = 0; i < n;) {
    // "\U+XXXX" is how a character is held, not a control code: raw texts show it too.
    std::size_t used = shownCharacter(text, i, n, out);
    if (used == 0 && !raw) used = readPercentCode(text, i, n, out);
    if (used > 0) {
      i += used;
    } else {
      out += text[i];
      ++i;
    }
  }
  return out;
}

int characterCount(const char* text, int length, bool raw) {
  return static_cast<int>(shownCount(displayText(text, length, raw)));
}

AcGePoint2d extents(const char* text, int length, bool raw, double height, double widthFactor) {
  return {advance(shownCount(displayText(text, length, raw)), height, widthFactor), height};
}

MTextLayout layoutMText(const char* contents, double textHeight, double wrapWidth, double widthFactor) {
  const std::size_t n = lengthOf(contents, -1);
  const std::vector<Glyph> glyphs = readGlyphs(contents, n, textHeight, widthFactor);
  MTextLayout layout;
  std::vector<Glyph> line;
  double lineWidth = 0.0;
  double emptyHeight = textHeight;
  const auto finish = [&](std::vector<Glyph>& glyphsOfLine) {
    MTextLine out;
    for (const Glyph& g : glyphsOfLine) {
      if (out.runs.empty() || !(out.runs.back().format == g.format)) out.runs.push_back({"", out.width, 0.0, g.format});
      out.runs.back().text += g.text;
      out.runs.back().width += g.advance;
      out.text += g.text;
      out.width += g.advance;
      out.height = std::max(out.height, g.format.height);
    }
    if (glyphsOfLine.empty()) out.height = emptyHeight;
    const double pitch = layout.lines.empty() ? out.height : out.height * 5.0 / 3.0;
    out.baseline = (layout.lines.empty() ? 0.0 : layout.lines.back().baseline) + pitch;
    layout.width = std::max(layout.width, out.width);
    layout.height = out.baseline;
    layout.lines.push_back(out);
    glyphsOfLine.clear();
    lineWidth = 0.0;
  };
  for (const Glyph& g : glyphs) {
    if (g.paragraph) {
      emptyHeight = g.format.height;
      finish(line);
      continue;
    }
    line.push_back(g);
    lineWidth += g.advance;
    if (wrapWidth > 0.0 && lineWidth > wrapWidth * (1.0 + 1e-12)) {
      // Break at the last space that leaves something on the line; the space goes.
      for (std::size_t s = line.size(); s-- > 1;) {
        if (!line[s].breakable) continue;
        std::vector<Glyph> rest(line.begin() + static_cast<std::ptrdiff_t>(s) + 1, line.end());
        line.resize(s);
        finish(line);
        line = rest;
        for (const Glyph& r : line) lineWidth += r.advance;
        break;
      }
    }
    emptyHeight = g.format.height;
  }
  finish(line);
  return layout;
}

}  // namespace host::text
