/*
 * Turns DXF text into pairs of group code and value, and writes such pairs back as text. The
 * reader walks the text once, handing out lines as views into it, so that text has to stay in
 * place while they are in use. A value stays text until one of the tag's conversions is asked for,
 * and a conversion that fails leaves its output untouched. After next() answers kError, the caller
 * can take the pair raw with takeDamagedPair() or skip ahead with resync(). The writer gathers
 * lines in a stage that drain() empties into a file or a string; a failed file write is remembered
 * and answered by flush().
 */
#include "DxfTags.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "HostText.h"

namespace {

// Strips spaces and tabs from both ends without copying; a value of blanks alone becomes empty,
// which the number and handle conversions refuse.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Takes either letter case and answers -1 for anything else, so callers test the sign before
// shifting the digit in.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// ---- values ----

bool DxfTag::toInteger(std::int64_t& out) const {
  std::string_view text = trimmed(value);
  // from_chars takes no leading plus sign, so it is removed here: "+12" reads as 12.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  std::int64_t parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The whole text has to be used up: "12.0" stops at the point and fails, as does a number beyond
  // 64 bits.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = parsed;
  return true;
}

bool DxfTag::toDouble(double& out) const {
  std::string_view text = trimmed(value);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double parsed = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // "nan" and "inf" parse, but no drawing value is one: they are damage, as "1e309" is.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
  out = parsed;
  return true;
}

bool DxfTag::toHandle(AcDbHandle& out) const {
  const std::string_view text = trimmed(value);
  // Sixteen hex digits fill the 64 bits of a handle; a seventeenth would push the first ones out
  // in the shift below. The limit counts leading zeros too.
  if (text.empty() || text.size() > 16) return false;
  Adesk::UInt64 parsed = 0;
  for (char c : text) {
    const int digit = hexDigit(c);
    if (digit < 0) return false;
    // Each digit moves the earlier ones up four bits: "1F" gives 1, then 1 * 16 + 15 = 31. A "0"
    // succeeds and gives the null handle.
    parsed = (parsed << 4) | static_cast<Adesk::UInt64>(digit);
  }
  out = AcDbHandle(parsed);
  return true;
}

bool DxfTag::toBytes(std::string& out) const {
  const std::string_view text = trimmed(value);
  // Two digits make a byte, so an odd count cannot be whole. An empty value passes and gives no
  // bytes.
  if (text.size() % 2 != 0) return false;
  std::string bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = hexDigit(text[i]);
    const int low = hexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<char>((high << 4) | low));
  }
  out = std::move(bytes);
  return true;
}

// Undoes the caret escapes that writeText() makes. A caret before any other character, or at the
// end of the value, stands for itself and is kept.
std::string DxfTag::text() const {
  std::string result;
  result.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '^' && i + 1 < value.size()) {
      const char next = value[i + 1];
      if (next == ' ') {
        result.push_back('^');
        ++i;
        continue;
      }
      // The 32 characters from '@' to '_' stand for the control codes 0 to 31: "^I" gives 'I' -
      // '@' = 9, a tab, and "^J" gives 10, a line feed.
      if (next >= '@' && next <= '_') {
        result.push_back(static_cast<char>(next - '@'));
        ++i;
        continue;
      }
    }
    result.push_back(c);
  }
  return result;
}

// ---- reading ----

DxfTagReader::DxfTagReader(std::string_view text) : m_text(text) {}

// Moves past one line and counts it. The last line may lack its line feed, and a line feed at the
// very end of the text opens no further empty line.
bool DxfTagReader::readLine(std::string_view& line) {
  if (m_position >= m_text.size()) return false;
  std::size_t end = m_text.find('\n', m_position);
  if (end == std::string_view::npos) end = m_text.size();
  line = m_text.substr(m_position, end - m_position);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  m_position = end < m_text.size() ? end + 1 : end;
  ++m_line;
  return true;
}

DxfTagReader::Result DxfTagReader::next(DxfTag& tag) {
  // The tag comes from m_last, since the position already lies behind it; the line count does not
  // change either.
  if (m_pushedBack) {
    m_pushedBack = false;
    tag = m_last;
    return Result::kTag;
  }
  // The fast path moves nothing unless it reads a whole pair, so the general path below can start
  // again from the same position.
  if (nextPlain(tag)) return Result::kTag;
  std::string_view codeLine;
  // Blank lines between pairs are tolerated at the end of the text only.
  do {
    if (!readLine(codeLine)) return Result::kEnd;
  } while (trimmed(codeLine).empty() && m_position >= m_text.size());
  const std::size_t codeLineNumber = m_line;
  const std::string_view codeText = trimmed(codeLine);
  int code = 0;
  auto [end, ec] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
  if (codeText.empty() || ec != std::errc() || end != codeText.data() + codeText.size()) {
    m_error = "bad group code " + host::quotedText(codeText, 40, true);
    m_errorLine = codeLineNumber;
    // Only the code line has been consumed at this point. Keeping it lets takeDamagedPair() join
    // it with the value line still to come.
    m_badCodeLine = codeLine;
    return Result::kError;
  }
  // Cleared so that the error for a missing value below leaves no code line for takeDamagedPair()
  // to pick up.
  m_badCodeLine = {};
  std::string_view valueLine;
  if (!readLine(valueLine)) {
    // Only the text's end leaves a code without its value line: the reader names that end.
    m_error = "group code " + std::to_string(code) + " without a value";
    m_errorLine = codeLineNumber;
    return Result::kError;
  }
  tag.code = code;
  tag.value = valueLine;
  tag.line = codeLineNumber;
  tag.damagedPair = false;
  m_last = tag;
  return Result::kTag;
}

// Most pairs: a code line of blanks and at most nine digits, a value line, each ended by a
// line feed (a carriage return before it dropped). Anything else is left to next().
bool DxfTagReader::nextPlain(DxfTag& tag) {
  const char* p = m_text.data() + m_position;
  const char* const end = m_text.data() + m_text.size();
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  const char* const digits = p;
  // Nine digits cannot overflow an int. With a tenth, the loop stops on a digit, the line feed
  // test below fails, and next() decides about the code. Negative codes go there as well.
  int code = 0;
  while (p < end && *p >= '0' && *p <= '9' && p - digits < 9) code = code * 10 + (*p++ - '0');
  if (p == digits) return false;
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  if (p < end && *p == '\r') ++p;
  if (p >= end || *p != '\n') return false;
  const char* const value = ++p;
  if (value >= end) return false;
  const auto* lineEnd = static_cast<const char*>(std::memchr(value, '\n', static_cast<std::size_t>(end - value)));
  if (lineEnd == nullptr) return false;
  std::size_t length = static_cast<std::size_t>(lineEnd - value);
  if (length > 0 && value[length - 1] == '\r') --length;
  tag.code = code;
  tag.value = std::string_view(value, length);
  tag.line = m_line + 1;
  tag.damagedPair = false;
  m_line += 2;
  // Position, line count and m_last change only here, once both lines are known to be complete.
  m_position = static_cast<std::size_t>(lineEnd + 1 - m_text.data());
  m_last = tag;
  return true;
}

// Takes the pair whose code line next() refused, so that its text is not lost. The kept code line
// is given up in the process: a second call answers false, as does a code line with no value line
// after it.
bool DxfTagReader::takeDamagedPair(DxfTag& tag) {
  const std::string_view codeLine = std::exchange(m_badCodeLine, {});
  std::string_view valueLine;
  if (codeLine.data() == nullptr || !readLine(valueLine)) return false;
  // The lowest int marks a code that could not be read; damagedPair says the same outright.
  tag.code = std::numeric_limits<int>::min();
  tag.damagedPair = true;
  // Both lines lie next to each other in the same text, so one view from the start of the code
  // line to the end of the value line covers them, including the line break between them.
  tag.value = std::string_view(codeLine.data(), static_cast<std::size_t>(valueLine.data() + valueLine.size() - codeLine.data()));
  tag.line = m_line - 1;
  m_last = tag;
  return true;
}

// Splits such a joined value at its first line feed and drops the carriage return before it:
// "abc\r\n12" comes back as "abc\n12". The code line handed out is a view into value, not into the
// result.
std::string dxfDamagedPairLines(std::string_view value, std::string_view* codeLine) {
  const std::size_t end = std::min(value.find('\n'), value.size());
  std::string_view code = value.substr(0, end);
  if (!code.empty() && code.back() == '\r') code.remove_suffix(1);
  if (codeLine != nullptr) *codeLine = code;
  std::string lines(code);
  lines += '\n';
  lines += value.substr(std::min(end + 1, value.size()));
  return lines;
}

// Holds one tag: the next call of next() gives the last one again, and calling this twice in a row
// does no more than once.
void DxfTagReader::pushBack() { m_pushedBack = true; }

// A record starts with a line holding only 0 and a line with the record name; a value 0
// is followed by a group code instead. A header variable starts with a line holding only 9
// and its "$" name, which no value 9 is followed by either.
bool DxfTagReader::resync(bool variables) {
  m_pushedBack = false;
  std::string_view line;
  while (true) {
    const std::size_t start = m_position;
    const std::size_t startLine = m_line;
    if (!readLine(line)) return false;
    const std::string_view code = trimmed(line);
    if (code != "0" && !(variables && code == "9")) continue;
    const std::size_t afterCode = m_position;
    const std::size_t afterCodeLine = m_line;
    std::string_view name;
    if (!readLine(name)) return false;
    name = trimmed(name);
    const bool record = code == "0" && !name.empty() &&
                        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (record || (code == "9" && !name.empty() && name[0] == '$')) {
      m_position = start;
      m_line = startLine;
      return true;
    }
    // Goes back to just after the code line, because the line tried as a name may itself be the
    // code of a real start: in "0", "0", "LINE" the first pair is refused and the second accepted.
    m_position = afterCode;
    m_line = afterCodeLine;
  }
}

// Looks at the line at the position without consuming it. The answer is empty for a blank line and
// at the end of the text alike, and a tag pushed back is not considered.
std::string_view DxfTagReader::peekLine() const {
  if (m_position >= m_text.size()) return {};
  std::size_t end = m_text.find('\n', m_position);
  if (end == std::string_view::npos) end = m_text.size();
  std::string_view line = m_text.substr(m_position, end - m_position);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// ---- writing ----

namespace {

// Room for the longest shortest double ("-2.2250738585072014e-308") and a ".0".
constexpr std::size_t kDoubleRoom = 32;

// The one routine for reals: the shortest text that reads back as the same double, written at
// `at`; answers its end.
char* formatDouble(char* at, double value) {
  // Whole numbers below 100000 (zeros, unit normals, small counts: most reals of a drawing) print
  // as their digits, as to_chars prints them, without its search for the shortest digits.
  if (value > -1e5 && value < 1e5) {
    const int whole = static_cast<int>(value);
    // Negative zero is left to the general path, which writes "-0.0"; printed as an int it would
    // lose its sign. The limit of 100000 matters too: from there to_chars may choose an exponent
    // as the shorter form, as in "1e+05".
    if (whole == value && !(whole == 0 && std::signbit(value))) {
      at = std::to_chars(at, at + 8, whole).ptr;
      *at++ = '.';
      *at++ = '0';
      return at;
    }
  }
  // Two places stay free for the ".0" that may be added below.
  const auto [end, ec] = std::to_chars(at, at + kDoubleRoom - 2, value);
  if (ec != std::errc()) return at;
  // Other readers expect a decimal point in real groups (to_chars writes a lower-case exponent).
  if (!std::isfinite(value) || std::find_if(at, end, [](char c) { return c == '.' || c == 'e'; }) != end) return end;
  end[0] = '.';
  end[1] = '0';
  return end + 2;
}

}  // namespace

std::string dxfHandleText(AcDbHandle handle) {
  char buffer[24];
  handle.getIntoAsciiBuffer(buffer);
  return std::string(buffer);
}

std::string dxfDoubleText(double value) {
  char buffer[kDoubleRoom];
  return std::string(buffer, formatDouble(buffer, value));
}

// Writes the code and its line feed and answers where the value goes. Room for the value and its
// line end is asked for at once, so the caller can write straight on; m_used is left to the
// caller. 5 comes out as "  5", 1071 in full.
char* DxfTagWriter::codeLine(int code, std::size_t value) {
  char* at = room(16 + value + 1);
  // The code right-aligned in three columns, as "%3d" prints it.
  if (code >= 0 && code < 1000) {
    at[0] = code >= 100 ? static_cast<char>('0' + code / 100) : ' ';
    at[1] = code >= 10 ? static_cast<char>('0' + code / 10 % 10) : ' ';
    at[2] = static_cast<char>('0' + code % 10);
    at += 3;
  } else {
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, code).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    for (std::size_t pad = length; pad < 3; ++pad) *at++ = ' ';
    std::memcpy(at, digits, length);
    at += length;
  }
  *at++ = '\n';
  return at;
}

void DxfTagWriter::drain() {
  if (m_used == 0) return;
  if (m_sink == nullptr) m_text.append(m_stage, m_used);
  else if (std::fwrite(m_stage, 1, m_used, m_sink) != m_used) m_failed = true;
  m_used = 0;
}

void DxfTagWriter::writeLongLine(std::string_view text) {
  // What is staged, possibly this value's own code line, has to go out first to keep the order of
  // the file.
  drain();
  if (m_sink == nullptr) m_text.append(text);
  else if (std::fwrite(text.data(), 1, text.size(), m_sink) != text.size()) m_failed = true;
  endLine(room(1));
}

void DxfTagWriter::write(int code, std::string_view value) {
  if (value.size() > kLongValue) {
    // No endLine() follows the code line here, so its characters are counted by hand before the
    // stage is drained.
    m_used = static_cast<std::size_t>(codeLine(code, 0) - m_stage);
    writeLongLine(value);
    return;
  }
  char* at = codeLine(code, value.size());
  if (!value.empty()) std::memcpy(at, value.data(), value.size());
  endLine(at + value.size());
}

// Takes text that may already hold several lines, as it stands, and ends the last of them.
void DxfTagWriter::writeLines(std::string_view lines) {
  if (lines.size() > kLongValue) return writeLongLine(lines);
  char* at = room(lines.size() + 1);
  std::memcpy(at, lines.data(), lines.size());
  endLine(at + lines.size());
}

// Answers for every write so far, not just the last one. Without a file there is nothing to flush
// beyond the stage.
bool DxfTagWriter::flush() {
  drain();
  return !m_failed && (m_sink == nullptr || std::fflush(m_sink) == 0);
}

void DxfTagWriter::writeText(int code, std::string_view text) {
  // The cast matters where char is signed: bytes from 128 up would be negative and pass for
  // control codes.
  const auto plain = [](char c) { return c != '^' && static_cast<unsigned char>(c) >= 32; };
  if (std::all_of(text.begin(), text.end(), plain)) return write(code, text);
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '^') {
      escaped += "^ ";
    } else if (byte < 32) {
      escaped.push_back('^');
      // A line feed, 10, becomes "^J" (10 + 64 = 74), so text with line breaks still fits on one
      // value line.
      escaped.push_back(static_cast<char>(byte + '@'));
    } else {
      escaped.push_back(c);
    }
  }
  write(code, escaped);
}

void DxfTagWriter::writeInteger(int code, std::int64_t value) {
  char* at = codeLine(code, 24);
  endLine(std::to_chars(at, at + 24, value).ptr);
}

void DxfTagWriter::writeDouble(int code, double value) {
  // Remembers the code of the first value that is no finite number; the value is written all the
  // same.
  if (!std::isfinite(value) && m_nonFiniteCode == 0) m_nonFiniteCode = code;
  char* at = codeLine(code, kDoubleRoom);
  endLine(formatDouble(at, value));
}

void DxfTagWriter::writeHandle(int code, AcDbHandle handle) {
  char* at = codeLine(code, 24);
  handle.getIntoAsciiBuffer(at);
  // The handle arrives as a terminated string, so its length is measured before the line is ended.
  endLine(at + std::strlen(at));
}

void DxfTagWriter::writePoint(int code, const double* coordinates, int dimensions) {
  // The coordinates of a point lie ten codes apart: code 11 gives 11, 21 and 31. Dimensions beyond
  // three are ignored.
  for (int i = 0; i < dimensions && i < 3; ++i) writeDouble(code + 10 * i, coordinates[i]);
}

void DxfTagWriter::writeBytes(int code, std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  const auto hexOf = [](std::string_view from, char* to) {
    for (char c : from) {
      const auto byte = static_cast<unsigned char>(c);
      *to++ = kDigits[byte >> 4];
      *to++ = kDigits[byte & 15];
    }
    return to;
  };
  // Each byte takes two digits. Short data is converted right in the stage; longer data goes
  // through a string of its own to write(), which passes it on as a long line.
  if (bytes.size() * 2 <= kLongValue) {
    char* at = codeLine(code, bytes.size() * 2);
    endLine(hexOf(bytes, at));
    return;
  }
  std::string hex(bytes.size() * 2, '\0');
  hexOf(bytes, hex.data());
  write(code, hex);
}
