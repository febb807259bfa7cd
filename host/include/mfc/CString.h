#pragma once
#include <compare>
#include <cstdarg>
#include <string>
#include <vector>

#include "HostApi.h"
#include "WinTypes.h"

// MFC's string class on single-byte Windows-1252 text: one byte per character, so the
// diameter signs 0xF8/0xD8 and umlauts are single bytes that every member keeps. A plain
// value type; comparisons are byte-wise in unsigned byte order, as _mbscmp compares.
// Indices and counts are int as in MFC; out-of-range counts are clamped, not errors.
class HOST_API CString {
 public:
  CString();
  CString(const CString& other);
  CString(CString&& other) noexcept;
  CString(const char* text);  // NOLINT: implicit as in MFC; null gives an empty string
  CString(const char* text, int length);
  CString(char ch, int count = 1);
  ~CString();

  CString& operator=(const CString& other);
  CString& operator=(CString&& other) noexcept;
  CString& operator=(const char* text);
  CString& operator=(char ch);

  CString& operator+=(const CString& text);
  CString& operator+=(const char* text);
  CString& operator+=(char ch);

  // LPCTSTR: valid until the string changes.
  operator const char*() const;

  // Reading index GetLength() gives the terminating 0 as MFC allows; beyond that
  // std::out_of_range. SetAt needs an index inside the string.
  char operator[](int index) const;
  char GetAt(int index) const;
  void SetAt(int index, char ch);

  int GetLength() const;
  bool IsEmpty() const;
  void Empty();

  // Negative, zero or positive. A null text compares as empty. CompareNoCase folds
  // ASCII letters only.
  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;

  // printf formatting through host::formatV (the original runtime's rules: 32-bit %d
  // and %ld, ties rounded away from zero). The arguments may alias this string.
  // No printf format attribute: its checks assume glibc's 64-bit long.
  void Format(const char* format, ...);
  void FormatV(const char* format, va_list args);
  void AppendFormat(const char* format, ...);
  void AppendFormatV(const char* format, va_list args);

  // -1 when absent or when start lies beyond the end (or is negative).
  int Find(char ch, int start = 0) const;
  int Find(const char* text, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* set) const;

  // Counts and indices are clamped to the string: a negative count gives an empty
  // string, an index beyond the end gives an empty string.
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;

  // Without argument the blanks space, tab, CR and LF are trimmed.
  CString& TrimLeft();
  CString& TrimLeft(char ch);
  CString& TrimLeft(const char* set);
  CString& TrimRight();
  CString& TrimRight(char ch);
  CString& TrimRight(const char* set);
  CString& Trim();
  CString& Trim(char ch);
  CString& Trim(const char* set);

  // Answers the number of replacements; an empty or null old text replaces nothing.
  int Replace(const char* oldText, const char* newText);
  int Replace(char oldCh, char newCh);

  // ASCII letters only: bytes 0x80-0xFF stay as they are.
  CString& MakeUpper();
  CString& MakeLower();

  // Answer the new length; indices are clamped to the string.
  int Insert(int index, char ch);
  int Insert(int index, const char* text);
  int Delete(int index, int count = 1);
  // Answers the number of bytes removed.
  int Remove(char ch);

  // Direct access for C-style writers. GetBuffer gives room for at least minLength
  // characters plus a terminator; ReleaseBuffer(-1) takes the length up to the first 0.
  char* GetBuffer(int minLength = 0);
  void ReleaseBuffer(int newLength = -1);
  char* GetBufferSetLength(int newLength);

  // Loads the string from the current resource handle (AfxGetResourceHandle) in the
  // thread locale's language. FALSE, and the string unchanged, when there is none.
  BOOL LoadString(UINT id);

  friend HOST_API CString operator+(const CString& left, const CString& right);
  friend HOST_API CString operator+(const CString& left, const char* right);
  friend HOST_API CString operator+(const char* left, const CString& right);
  friend HOST_API CString operator+(const CString& left, char right);
  friend HOST_API CString operator+(char left, const CString& right);

 private:
  std::string m_text;
};

HOST_API bool operator==(const CString& left, const CString& right);
HOST_API bool operator==(const CString& left, const char* right);
HOST_API bool operator==(const char* left, const CString& right);
HOST_API bool operator!=(const CString& left, const CString& right);
HOST_API bool operator!=(const CString& left, const char* right);
HOST_API bool operator!=(const char* left, const CString& right);
// Three-way comparison in the same byte order: without it, pairs and tuples of strings would
// compare the text pointers the conversion gives.
HOST_API std::strong_ordering operator<=>(const CString& left, const CString& right);
HOST_API std::strong_ordering operator<=>(const CString& left, const char* right);
HOST_API bool operator<(const CString& left, const CString& right);
HOST_API bool operator<(const CString& left, const char* right);
HOST_API bool operator<(const char* left, const CString& right);
HOST_API bool operator>(const CString& left, const CString& right);
HOST_API bool operator>(const CString& left, const char* right);
HOST_API bool operator>(const char* left, const CString& right);
HOST_API bool operator<=(const CString& left, const CString& right);
HOST_API bool operator<=(const CString& left, const char* right);
HOST_API bool operator<=(const char* left, const CString& right);
HOST_API bool operator>=(const CString& left, const CString& right);
HOST_API bool operator>=(const CString& left, const char* right);
HOST_API bool operator>=(const char* left, const CString& right);

// MFC's array of strings. Indices outside the array throw std::out_of_range, except
// that SetSize and InsertAt grow it (new elements are empty).
class HOST_API CStringArray {
 public:
  int GetSize() const;
  int GetCount() const;
  int GetUpperBound() const;
  bool IsEmpty() const;
  // growBy is accepted for MFC's signature; storage grows as needed anyway.
  void SetSize(int newSize, int growBy = -1);

  const CString& GetAt(int index) const;
  CString& GetAt(int index);
  void SetAt(int index, const char* text);
  CString& ElementAt(int index);
  const CString& operator[](int index) const;
  CString& operator[](int index);

  // Answer the index of the (first) added element.
  int Add(const char* text);
  int Add(const CString& text);
  int Append(const CStringArray& other);
  void Copy(const CStringArray& other);

  void InsertAt(int index, const char* text, int count = 1);
  void InsertAt(int startIndex, const CStringArray* other);
  void RemoveAt(int index, int count = 1);
  void RemoveAll();

 private:
  std::vector<CString> m_items;
};
