/*
 * Wraps a std::vector behind int lengths and indexes, with its own growth step and range check.
 * Element access and removeAt go through checked, while append and insertAt call grow before they
 * add an element. The searches share findFrom, which answers -1 for no match. A call that
 * reallocates the storage invalidates pointers, references and iterators taken earlier.
 */
#pragma once
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

// The host's growable array: a logical length over storage that grows by a set amount, or
// doubles when that is more.
// Indexes outside the logical length are programming errors and throw.
template <typename T>
class AcArray {
 public:
  // The physical length only reserves storage: the array starts empty, so index 0 throws until an
  // element is added.
  explicit AcArray(int physicalLength = 0, int growLength = 8)
      : m_growLength(growLength > 0 ? growLength : 8) {
    m_items.reserve(physicalLength > 0 ? static_cast<std::size_t>(physicalLength) : 0);
  }

  int length() const { return static_cast<int>(m_items.size()); }
  int logicalLength() const { return length(); }
  int physicalLength() const { return static_cast<int>(m_items.capacity()); }
  int growLength() const { return m_growLength; }
  AcArray& setGrowLength(int n) {
    if (n > 0) m_growLength = n;
    return *this;
  }
  bool isEmpty() const { return m_items.empty(); }

  T& operator[](int i) { return m_items.at(checked(i)); }
  const T& operator[](int i) const { return m_items.at(checked(i)); }
  T& at(int i) { return (*this)[i]; }
  const T& at(int i) const { return (*this)[i]; }
  T& first() { return (*this)[0]; }
  // On an empty array the index is -1, which throws.
  T& last() { return (*this)[length() - 1]; }
  const T* asArrayPtr() const { return m_items.data(); }
  T* asArrayPtr() { return m_items.data(); }

  int append(const T& value) {
    grow();
    m_items.push_back(value);
    return length() - 1;
  }
  AcArray& append(const AcArray& other) {
    for (const T& v : other.m_items) append(v);
    return *this;
  }
  AcArray& insertAt(int index, const T& value) {
    // Unlike element access, index == length() is allowed here and adds at the end.
    if (index < 0 || index > length()) throw std::out_of_range("AcArray::insertAt");
    grow();
    m_items.insert(m_items.begin() + index, value);
    return *this;
  }
  AcArray& removeAt(int index) {
    m_items.erase(m_items.begin() + checked(index));
    return *this;
  }
  AcArray& removeFirst() { return removeAt(0); }
  AcArray& removeLast() { return removeAt(length() - 1); }
  // Removes only the first match at or after start; later elements move down by one.
  bool remove(const T& value, int start = 0) {
    int i = findFrom(value, start);
    if (i < 0) return false;
    removeAt(i);
    return true;
  }
  AcArray& removeAll() {
    m_items.clear();
    return *this;
  }
  AcArray& setAt(int index, const T& value) {
    (*this)[index] = value;
    return *this;
  }
  // New elements are value-initialized (zero for numbers, null for pointers); a negative n empties
  // the array.
  AcArray& setLogicalLength(int n) {
    m_items.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return *this;
  }
  AcArray& setPhysicalLength(int n) {
    // Only ever raises the capacity; a smaller n changes nothing.
    if (n > physicalLength()) m_items.reserve(static_cast<std::size_t>(n));
    return *this;
  }
  bool contains(const T& value, int start = 0) const { return findFrom(value, start) >= 0; }
  // Without a match, index keeps its old value.
  bool find(const T& value, int& index, int start = 0) const {
    int i = findFrom(value, start);
    if (i < 0) return false;
    index = i;
    return true;
  }
  // Uses T's own ==, so types that compare within a tolerance match that way here too. A negative
  // start searches from 0.
  int findFrom(const T& value, int start) const {
    for (int i = std::max(start, 0); i < length(); ++i)
      if (m_items[static_cast<std::size_t>(i)] == value) return i;
    return -1;
  }
  AcArray& reverse() {
    std::reverse(m_items.begin(), m_items.end());
    return *this;
  }
  bool operator==(const AcArray& other) const { return m_items == other.m_items; }

  auto begin() { return m_items.begin(); }
  auto end() { return m_items.end(); }
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

 private:
  std::size_t checked(int i) const {
    if (i < 0 || i >= length()) throw std::out_of_range("AcArray index");
    return static_cast<std::size_t>(i);
  }
  // At least the grow length, and at least double: appends in a loop stay linear.
  void grow() {
    // With a grow length of 8, a full capacity of 4 asks for max(12, 8) = 12, and a full 12 asks
    // for max(20, 24) = 24.
    if (m_items.size() == m_items.capacity())
      m_items.reserve(std::max(m_items.capacity() + static_cast<std::size_t>(m_growLength), 2 * m_items.capacity()));
  }

  std::vector<T> m_items;
  int m_growLength;
};
