/*
 * Implements an MFC-style byte string over std::string and an array of such strings over
 * std::vector. C string arguments pass through viewOf, which makes null an empty text, and
 * positions in the editing methods are clamped to the string rather than rejected.
 * Single-character access and the array methods throw std::out_of_range instead. The comparison
 * operators rest on Compare, and where an argument may point into the object being changed, the
 * new value is built or copied first.
 */
#include "CString.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "AfxWin.h"
#include "HostFormat.h"
#include "HostResources.h"

namespace {

constexpr const char* kBlanks = " \t\r\n";

// Building a string_view from a null pointer is undefined, hence the test.
std::string_view viewOf(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// Byte-wise in unsigned byte order, as _mbscmp on a single-byte code page.
int compareBytes(std::string_view left, std::string_view right) {
  int result = left.compare(right);  // char_traits<char> compares as unsigned char
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Maps only A to Z, whatever the locale; bytes above 127 stay as they are.
char asciiLower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }
char asciiUpper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// Brings a position or count into 0 to length, so negative values act as 0 and large ones as the
// end.
int clampedLength(long long value, int length) {
  return static_cast<int>(std::clamp<long long>(value, 0, length));
}

}  // namespace

CString::CString() = default;
CString::CString(const CString& other) = default;
CString::CString(CString&& other) noexcept = default;
CString::CString(const char* text) : m_text(viewOf(text)) {}
// Copies exactly length bytes, zeros included, so text must have that many readable; null or a
// length below 1 gives an empty string.
CString::CString(const char* text, int length)
    : m_text(text && length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string()) {}
CString::CString(char ch, int count) : m_text(count > 0 ? static_cast<std::size_t>(count) : 0, ch) {}
CString::~CString() = default;

CString& CString::operator=(const CString& other) = default;
CString& CString::operator=(CString&& other) noexcept = default;
CString& CString::operator=(const char* text) {
  m_text = viewOf(text);  // assign copies first, so text may point into this string
  return *this;
}
CString& CString::operator=(char ch) {
  m_text.assign(1, ch);
  return *this;
}

CString& CString::operator+=(const CString& text) {
  m_text += text.m_text;
  return *this;
}
CString& CString::operator+=(const char* text) {
  m_text.append(viewOf(text));
  return *this;
}
CString& CString::operator+=(char ch) {
  m_text += ch;
  return *this;
}

// The pointer stays valid only until the string is next changed or destroyed.
CString::operator const char*() const { return m_text.c_str(); }

char CString::operator[](int index) const { return GetAt(index); }

char CString::GetAt(int index) const {
  // An index equal to the length is allowed and reads the terminating 0; SetAt refuses it, since
  // the terminator must not be overwritten.
  if (index < 0 || index > GetLength()) throw std::out_of_range("CString::GetAt: index outside the string");
  return m_text.c_str()[index];
}

void CString::SetAt(int index, char ch) {
  if (index < 0 || index >= GetLength()) throw std::out_of_range("CString::SetAt: index outside the string");
  m_text[static_cast<std::size_t>(index)] = ch;
}

int CString::GetLength() const { return static_cast<int>(m_text.size()); }
bool CString::IsEmpty() const { return m_text.empty(); }
void CString::Empty() { m_text.clear(); }

int CString::Compare(const char* text) const { return compareBytes(m_text, viewOf(text)); }

// Folding to lower case puts characters such as '_' before the letters. The first difference
// decides; without one the shorter text is the smaller, so "AB" against "abc" gives -1.
int CString::CompareNoCase(const char* text) const {
  std::string_view other = viewOf(text);
  std::size_t common = std::min(m_text.size(), other.size());
  for (std::size_t i = 0; i < common; ++i) {
    auto left = static_cast<unsigned char>(asciiLower(m_text[i]));
    auto right = static_cast<unsigned char>(asciiLower(other[i]));
    if (left != right) return left < right ? -1 : 1;
  }
  return m_text.size() == other.size() ? 0 : (m_text.size() < other.size() ? -1 : 1);
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

// Formatting finishes before the assignment, so arguments may point into this string.
void CString::FormatV(const char* format, va_list args) { m_text = host::formatV(format, args); }

void CString::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}

// The formatted text is complete before it is appended, so arguments may point into this string.
void CString::AppendFormatV(const char* format, va_list args) { m_text += host::formatV(format, args); }

int CString::Find(char ch, int start) const {
  // Unlike the text search below, a start at the very end finds nothing, because no character is
  // left there.
  if (start < 0 || start >= GetLength()) return -1;
  std::size_t at = m_text.find(ch, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* text, int start) const {
  // A start equal to the length is accepted: there an empty text still matches and the length is
  // returned.
  if (text == nullptr || start < 0 || start > GetLength()) return -1;
  // Searching ends at an embedded 0, as the C library search does.
  std::string_view haystack(m_text.c_str());
  // With an embedded 0 the searched part is shorter than GetLength(): for 'a', 'b', 0, 'c', 'd' a
  // start of 4 lies beyond its length of 2.
  if (static_cast<std::size_t>(start) > haystack.size()) return -1;
  std::size_t at = haystack.find(text, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
  std::size_t at = m_text.rfind(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* set) const {
  std::string_view chars = viewOf(set);
  // set is a list of single characters, not a substring; an empty list matches nothing.
  if (chars.empty()) return -1;
  std::size_t at = m_text.find_first_of(chars);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  int length = GetLength();
  // Clamped before the subtraction, so Right(10) of "abc" starts at 0 and not at -7.
  int n = clampedLength(count, length);
  return Mid(length - n, n);
}

// The full length is more than remains after first, and the other overload cuts it down.
CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  int length = GetLength();
  int start = clampedLength(first, length);
  // Limited to what follows start: Mid(4, 5) of "abcdef" gives "ef", and a start past the end
  // gives an empty string.
  int n = clampedLength(count, length - start);
  CString result;
  result.m_text.assign(m_text, static_cast<std::size_t>(start), static_cast<std::size_t>(n));
  return result;
}

CString& CString::TrimLeft() { return TrimLeft(kBlanks); }
CString& CString::TrimLeft(char ch) { return TrimLeft(std::string(1, ch).c_str()); }
CString& CString::TrimLeft(const char* set) {
  std::string_view chars = viewOf(set);
  if (chars.empty()) return *this;
  // When the string consists only of characters from the set, the search returns npos; the minimum
  // turns that into the size and the whole string goes.
  m_text.erase(0, std::min(m_text.find_first_not_of(chars), m_text.size()));
  return *this;
}

CString& CString::TrimRight() { return TrimRight(kBlanks); }
CString& CString::TrimRight(char ch) {
  std::size_t keep = m_text.find_last_not_of(ch);
  // For "ab" followed by two blanks, the last character to keep is at 1 and erasing begins at 2.
  // npos means nothing is kept.
  m_text.erase(keep == std::string::npos ? 0 : keep + 1);
  return *this;
}
CString& CString::TrimRight(const char* set) {
  std::string_view chars = viewOf(set);
  if (chars.empty()) return *this;
  std::size_t keep = m_text.find_last_not_of(chars);
  m_text.erase(keep == std::string::npos ? 0 : keep + 1);
  return *this;
}

// Trimming the right end first leaves fewer bytes for the left erase to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

int CString::Replace(const char* oldText, const char* newText) {
  std::string_view from = viewOf(oldText);
  // An empty pattern matches at each position without moving pos on, so the loop below would never
  // end.
  if (from.empty()) return 0;
  std::string to(viewOf(newText));  // a copy: newText may point into this string
  std::string result;
  int count = 0;
  std::size_t pos = 0;
  // Searches the unchanged original from behind the last match, so inserted text is not searched
  // again: replacing "aa" by "a" in "aaa" gives "aa" and a count of 1. It also keeps from valid if
  // oldText points into this string.
  for (std::size_t at = m_text.find(from); at != std::string::npos; at = m_text.find(from, pos)) {
    result.append(m_text, pos, at - pos);
    result += to;
    pos = at + from.size();
    ++count;
  }
  if (count == 0) return 0;
  result.append(m_text, pos, std::string::npos);
  m_text = std::move(result);
  return count;
}

int CString::Replace(char oldCh, char newCh) {
  // Equal characters report 0 replacements, even when the character occurs.
  if (oldCh == newCh) return 0;
  int count = 0;
  for (char& ch : m_text) {
    if (ch == oldCh) {
      ch = newCh;
      ++count;
    }
  }
  return count;
}

CString& CString::MakeUpper() {
  for (char& ch : m_text) ch = asciiUpper(ch);
  return *this;
}

CString& CString::MakeLower() {
  for (char& ch : m_text) ch = asciiLower(ch);
  return *this;
}

// A negative index inserts at the front and one past the end appends; the result is the new
// length.
int CString::Insert(int index, char ch) {
  m_text.insert(static_cast<std::size_t>(clampedLength(index, GetLength())), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char* text) {
  // Copied because text may point into this string, whose buffer the insertion shifts or
  // reallocates.
  std::string insert(viewOf(text));
  m_text.insert(static_cast<std::size_t>(clampedLength(index, GetLength())), insert);
  return GetLength();
}

int CString::Delete(int index, int count) {
  int start = clampedLength(index, GetLength());
  // Delete(3, 10) on "abcde" removes the two characters left after position 3 and returns 3.
  int n = clampedLength(count, GetLength() - start);
  m_text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(n));
  return GetLength();
}

int CString::Remove(char ch) {
  auto removed = std::erase(m_text, ch);
  return static_cast<int>(removed);
}

// Growing raises the length itself and fills with zero bytes, so GetLength() reports minLength
// until ReleaseBuffer sets the real length. The pointer is good until the next change of the
// string.
char* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_text.resize(static_cast<std::size_t>(minLength));
  return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    // Cuts at the first 0: after GetBuffer(10) and writing "hello" with its terminator, the length
    // drops from 10 to 5.
    m_text.resize(std::strlen(m_text.c_str()));
  } else {
    // The given length is taken as it is; one beyond the current length pads with zero bytes.
    m_text.resize(static_cast<std::size_t>(newLength));
  }
}

// The length is already final on return, so no ReleaseBuffer is needed when the caller fills the
// buffer completely. A negative length counts as 0.
char* CString::GetBufferSetLength(int newLength) {
  m_text.resize(static_cast<std::size_t>(std::max(newLength, 0)));
  return m_text.data();
}

BOOL CString::LoadString(UINT id) {
  std::string text;
  // Loaded into a local first, so a failed load leaves the string as it was. The module is the one
  // last given to AfxSetResourceHandle, or the executable by default.
  if (!hostLoadStringResource(AfxGetResourceHandle(), id, text)) return FALSE;
  m_text = std::move(text);
  return TRUE;
}

CString operator+(const CString& left, const CString& right) {
  CString result(left);
  result += right;
  return result;
}
CString operator+(const CString& left, const char* right) {
  CString result(left);
  result += right;
  return result;
}
CString operator+(const char* left, const CString& right) {
  CString result(left);
  result += right;
  return result;
}
CString operator+(const CString& left, char right) {
  CString result(left);
  result += right;
  return result;
}
CString operator+(char left, const CString& right) {
  CString result(left);
  result += right;
  return result;
}

// Compare gives -1, 0 or 1, and comparing that with 0 turns it into the ordering.
std::strong_ordering operator<=>(const CString& left, const CString& right) { return left.Compare(right) <=> 0; }
std::strong_ordering operator<=>(const CString& left, const char* right) { return left.Compare(right) <=> 0; }
bool operator==(const CString& left, const CString& right) { return left.Compare(right) == 0; }
bool operator==(const CString& left, const char* right) { return left.Compare(right) == 0; }
bool operator==(const char* left, const CString& right) { return right.Compare(left) == 0; }
bool operator!=(const CString& left, const CString& right) { return left.Compare(right) != 0; }
bool operator!=(const CString& left, const char* right) { return left.Compare(right) != 0; }
bool operator!=(const char* left, const CString& right) { return right.Compare(left) != 0; }
bool operator<(const CString& left, const CString& right) { return left.Compare(right) < 0; }
bool operator<(const CString& left, const char* right) { return left.Compare(right) < 0; }
// With the C string on the left the operands change places, so the relation is mirrored: "a" < s
// holds when s.Compare("a") is above 0.
bool operator<(const char* left, const CString& right) { return right.Compare(left) > 0; }
bool operator>(const CString& left, const CString& right) { return left.Compare(right) > 0; }
bool operator>(const CString& left, const char* right) { return left.Compare(right) > 0; }
bool operator>(const char* left, const CString& right) { return right.Compare(left) < 0; }
bool operator<=(const CString& left, const CString& right) { return left.Compare(right) <= 0; }
bool operator<=(const CString& left, const char* right) { return left.Compare(right) <= 0; }
bool operator<=(const char* left, const CString& right) { return right.Compare(left) >= 0; }
bool operator>=(const CString& left, const CString& right) { return left.Compare(right) >= 0; }
bool operator>=(const CString& left, const char* right) { return left.Compare(right) >= 0; }
bool operator>=(const char* left, const CString& right) { return right.Compare(left) <= 0; }

// CStringArray

namespace {

void checkIndex(int index, std::size_t size, const char* member) {
  // The sign is tested first, because a negative index would turn into a huge unsigned value in
  // the cast.
  if (index < 0 || static_cast<std::size_t>(index) >= size)
    throw std::out_of_range(std::string("CStringArray::") + member + ": index outside the array");
}

}  // namespace

int CStringArray::GetSize() const { return static_cast<int>(m_items.size()); }
int CStringArray::GetCount() const { return GetSize(); }
// Gives -1 for an empty array, so a loop from 0 up to and including it does not run.
int CStringArray::GetUpperBound() const { return GetSize() - 1; }
bool CStringArray::IsEmpty() const { return m_items.empty(); }

// Growing adds empty strings and shrinking drops those at the end. The growth step is ignored, as
// the vector manages its own capacity.
void CStringArray::SetSize(int newSize, int /*growBy*/) {
  if (newSize < 0) throw std::out_of_range("CStringArray::SetSize: negative size");
  m_items.resize(static_cast<std::size_t>(newSize));
}

const CString& CStringArray::GetAt(int index) const {
  checkIndex(index, m_items.size(), "GetAt");
  return m_items[static_cast<std::size_t>(index)];
}

CString& CStringArray::GetAt(int index) {
  checkIndex(index, m_items.size(), "GetAt");
  return m_items[static_cast<std::size_t>(index)];
}

void CStringArray::SetAt(int index, const char* text) {
  checkIndex(index, m_items.size(), "SetAt");
  // Assigning a null pointer makes the element empty, and text may point into the element itself.
  m_items[static_cast<std::size_t>(index)] = text;
}

// The reference allows changes in place, but a later insertion or removal can leave it dangling.
CString& CStringArray::ElementAt(int index) {
  checkIndex(index, m_items.size(), "ElementAt");
  return m_items[static_cast<std::size_t>(index)];
}

const CString& CStringArray::operator[](int index) const { return GetAt(index); }
CString& CStringArray::operator[](int index) { return ElementAt(index); }

int CStringArray::Add(const char* text) { return Add(CString(text)); }

int CStringArray::Add(const CString& text) {
  m_items.push_back(text);
  return GetUpperBound();
}

// Returns the index of the first appended element, which is the old size: appending to an array of
// 3 gives 3, even when other is empty.
int CStringArray::Append(const CStringArray& other) {
  int first = GetSize();
  if (&other == this) {
    // A vector must not insert a range of its own elements, so appending the array to itself goes
    // through a copy.
    std::vector<CString> copy(m_items);
    m_items.insert(m_items.end(), copy.begin(), copy.end());
  } else {
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
  }
  return first;
}

void CStringArray::Copy(const CStringArray& other) {
  if (&other != this) m_items = other.m_items;
}

void CStringArray::InsertAt(int index, const char* text, int count) {
  if (index < 0) throw std::out_of_range("CStringArray::InsertAt: negative index");
  if (count <= 0) return;
  CString item(text);  // a copy: text may be an element of this array
  auto at = static_cast<std::size_t>(index);
  // An index past the end first fills the gap with empty strings: inserting one text at 5 into an
  // array of 2 gives 6 elements.
  if (at > m_items.size()) m_items.resize(at);
  m_items.insert(m_items.begin() + index, static_cast<std::size_t>(count), item);
}

void CStringArray::InsertAt(int startIndex, const CStringArray* other) {
  if (startIndex < 0) throw std::out_of_range("CStringArray::InsertAt: negative index");
  if (other == nullptr || other->m_items.empty()) return;
  // Copied because other may be this array, whose iterators the resize and the insertion would
  // invalidate.
  std::vector<CString> items(other->m_items);
  auto at = static_cast<std::size_t>(startIndex);
  if (at > m_items.size()) m_items.resize(at);
  m_items.insert(m_items.begin() + startIndex, items.begin(), items.end());
}

void CStringArray::RemoveAt(int index, int count) {
  // Adding as size_t avoids an int overflow for large arguments. A count of 0 is accepted even at
  // the end, and a range that does not fit throws before anything is removed.
  if (count < 0 || index < 0 || static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > m_items.size())
    throw std::out_of_range("CStringArray::RemoveAt: range outside the array");
  m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
}

void CStringArray::RemoveAll() { m_items.clear(); }
