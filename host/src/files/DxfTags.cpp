#include "DxfTags.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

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
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  std::int64_t parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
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
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = parsed;
  return true;
}

bool DxfTag::toHandle(AcDbHandle& out) const {
  const std::string_view text = trimmed(value);
  if (text.empty() || text.size() > 16) return false;
  Adesk::UInt64 parsed = 0;
  for (char c : text) {
    const int digit = hexDigit(c);
    if (digit < 0) return false;
    parsed = (parsed << 4) | static_cast<Adesk::UInt64>(digit);
  }
  out = AcDbHandle(parsed);
  return true;
}

bool DxfTag::toBytes(std::string& out) const {
  const std::string_view text = trimmed(value);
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
  if (m_pushedBack) {
    m_pushedBack = false;
    tag = m_last;
    return Result::kTag;
  }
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
    m_error = "bad group code \"" + std::string(codeText.substr(0, 40)) + "\"";
    m_errorLine = codeLineNumber;
    return Result::kError;
  }
  std::string_view valueLine;
  if (!readLine(valueLine)) {
    m_error = "group code " + std::to_string(code) + " without a value at the end of the text";
    m_errorLine = codeLineNumber;
    return Result::kError;
  }
  tag.code = code;
  tag.value = valueLine;
  tag.line = codeLineNumber;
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
  m_line += 2;
  m_position = static_cast<std::size_t>(lineEnd + 1 - m_text.data());
  m_last = tag;
  return true;
}

void DxfTagReader::pushBack() { m_pushedBack = true; }

// A record starts with a line holding only 0 and a line with the record name; a value 0
// is followed by a group code instead.
bool DxfTagReader::resync() {
  m_pushedBack = false;
  std::string_view line;
  while (true) {
    const std::size_t start = m_position;
    const std::size_t startLine = m_line;
    if (!readLine(line)) return false;
    if (trimmed(line) != "0") continue;
    const std::size_t afterCode = m_position;
    const std::size_t afterCodeLine = m_line;
    std::string_view name;
    if (!readLine(name)) return false;
    name = trimmed(name);
    if (!name.empty() && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
      m_position = start;
      m_line = startLine;
      return true;
    }
    m_position = afterCode;
    m_line = afterCodeLine;
  }
}

// ---- writing ----

namespace {

using NumberBuffer = char[64];

// The one routine for reals: the shortest text that reads back as the same double.
std::string_view doubleText(double value, NumberBuffer& buffer) {
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 2, value);
  if (ec != std::errc()) return {};
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  // Other readers expect a decimal point in real groups.
  if (std::isfinite(value) && text.find_first_of(".eE") == std::string_view::npos) {
    *end++ = '.';
    *end++ = '0';
    text = std::string_view(buffer, static_cast<std::size_t>(end - buffer));
  }
  return text;
}

std::string_view handleText(AcDbHandle handle, NumberBuffer& buffer) {
  handle.getIntoAsciiBuffer(buffer);
  return buffer;
}

}  // namespace

std::string dxfHandleText(AcDbHandle handle) {
  NumberBuffer buffer;
  return std::string(handleText(handle, buffer));
}

std::string dxfDoubleText(double value) {
  NumberBuffer buffer;
  return std::string(doubleText(value, buffer));
}

void DxfTagWriter::write(int code, std::string_view value) {
  // The code right-aligned in three columns, as "%3d" prints it, without printf's cost per tag;
  // a tag of the usual length goes into the text in one piece.
  char line[96];
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, code);
  const std::size_t length = static_cast<std::size_t>(end - digits);
  const std::size_t pad = length < 3 ? 3 - length : 0;
  std::memset(line, ' ', pad);
  std::memcpy(line + pad, digits, length);
  std::size_t used = pad + length;
  line[used++] = '\n';
  if (value.size() < sizeof line - used) {
    if (!value.empty()) std::memcpy(line + used, value.data(), value.size());
    used += value.size();
    line[used++] = '\n';
    m_text.append(line, used);
  } else {
    m_text.append(line, used);
    m_text += value;
    m_text += '\n';
  }
  spill();
}

bool DxfTagWriter::flush() {
  if (m_sink != nullptr && !m_text.empty()) {
    if (std::fwrite(m_text.data(), 1, m_text.size(), m_sink) != m_text.size()) m_failed = true;
    m_text.clear();
  }
  return !m_failed && (m_sink == nullptr || std::fflush(m_sink) == 0);
}

void DxfTagWriter::writeText(int code, std::string_view text) {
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
      escaped.push_back(static_cast<char>(byte + '@'));
    } else {
      escaped.push_back(c);
    }
  }
  write(code, escaped);
}

void DxfTagWriter::writeInteger(int code, std::int64_t value) {
  NumberBuffer buffer;
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  write(code, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void DxfTagWriter::writeDouble(int code, double value) {
  NumberBuffer buffer;
  write(code, doubleText(value, buffer));
}

void DxfTagWriter::writeHandle(int code, AcDbHandle handle) {
  NumberBuffer buffer;
  write(code, handleText(handle, buffer));
}

void DxfTagWriter::writePoint(int code, const double* coordinates, int dimensions) {
  for (int i = 0; i < dimensions && i < 3; ++i) writeDouble(code + 10 * i, coordinates[i]);
}

void DxfTagWriter::writeBytes(int code, std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  write(code, hex);
}
