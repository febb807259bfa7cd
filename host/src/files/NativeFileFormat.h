#pragma once
// The pieces of the native drawing format shared by its writer and reader (NativeFile.h
// describes the layout).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "HostDwgItemFiler.h"

namespace host::native {

constexpr char kMagic[] = "CADHOST-DRAWING\x1A";
constexpr std::size_t kMagicSize = 16;
constexpr std::size_t kSectionHeaderSize = 12;  // tag, length, checksum

constexpr char kHeaderTag[] = "HEAD";
constexpr char kClassTag[] = "CLAS";
constexpr char kObjectTag[] = "OBJ ";
constexpr char kEndTag[] = "END ";

constexpr std::uint8_t kErasedFlag = 0x01;
// From version 4 on an object record says by flags what follows its items; with neither, the
// items fill the rest of the record and carry no length.
constexpr std::uint8_t kGraphicsFlag = 0x02;
constexpr std::uint8_t kKeptFlag = 0x04;
// The flags a record of the version may carry; any other bit is damage.
constexpr std::uint8_t knownRecordFlags(std::uint32_t version) {
  return version >= 4 ? kErasedFlag | kGraphicsFlag | kKeptFlag : kErasedFlag;
}

// One entry of the class table.
struct ClassEntry {
  std::string name, dxfName, appName;
  int proxyFlags = 0, dwgVersion = 0, maintenance = 0;
  bool isEntity = false;

  auto key() const {
    return std::make_tuple(name, dxfName, appName, proxyFlags, dwgVersion, maintenance, isEntity);
  }
};

// CRC-32 with the IEEE polynomial, as zip and PNG use it: every record's checksum
// (NativeChecksum.cpp).
std::uint32_t crc32(const std::uint8_t* data, std::size_t size);

// Appends little-endian numbers and byte runs.
class ByteWriter {
 public:
  void u8(std::uint8_t v) { m_bytes.push_back(static_cast<char>(v)); }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // Seven bits a byte, low first; the high bit says that more follow.
  void varint(std::uint64_t v) {
    for (; v >= 0x80; v >>= 7) u8(static_cast<std::uint8_t>(v | 0x80));
    u8(static_cast<std::uint8_t>(v));
  }
  // A varint length, then the bytes.
  void run(const void* data, std::size_t size) {
    varint(size);
    raw(data, size);
  }
  void raw(const void* data, std::size_t size) {
    m_bytes.append(static_cast<const char*>(data), size);
  }
  // A UInt32 length, then the bytes.
  void block(const std::vector<std::uint8_t>& data) {
    u32(static_cast<std::uint32_t>(data.size()));
    raw(data.data(), data.size());
  }
  // A section whose payload follows: its length and checksum are filled in by endSection.
  std::size_t beginSection(const char* tag) {
    raw(tag, 4);
    const std::size_t at = m_bytes.size();
    m_bytes.resize(at + 8);
    return at;
  }
  void endSection(std::size_t at) {
    const std::size_t payload = at + 8;
    put32(at, static_cast<std::uint32_t>(m_bytes.size() - payload));
    put32(at + 4, crc32(reinterpret_cast<const std::uint8_t*>(m_bytes.data()) + payload,
                        m_bytes.size() - payload));
  }
  void reserve(std::size_t size) { m_bytes.reserve(size); }
  std::size_t size() const { return m_bytes.size(); }
  std::string& bytes() { return m_bytes; }

 private:
  void put32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) m_bytes[at + i] = static_cast<char>(v >> (8 * i));
  }

  std::string m_bytes;
};

// A varint at p (seven bits a byte, low first), p moved past it; false when it runs past the
// end or beyond 64 bits.
inline bool readVarint(const std::uint8_t*& p, const std::uint8_t* end, std::uint64_t& v) {
  // Most varints (counts, small numbers, lengths) are one byte.
  if (p != end && *p < 0x80) {
    v = *p++;
    return true;
  }
  v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (p == end) return false;
    const std::uint8_t b = *p++;
    // The tenth byte holds the top bit only.
    if (shift == 63 && b > 1) return false;
    v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) return true;
  }
  return false;
}

// Reads little-endian numbers and byte runs; every read past the end fails and leaves the
// reader failed.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool u8(std::uint8_t& v) {
    if (!need(1)) return false;
    v = m_data[m_at++];
    return true;
  }
  bool u32(std::uint32_t& v) {
    if (!need(4)) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(m_data[m_at++]) << (8 * i);
    return true;
  }
  bool u64(std::uint64_t& v) {
    if (!need(8)) return false;
    v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(m_data[m_at++]) << (8 * i);
    return true;
  }
  // A UInt32 length, then that many bytes, taken where they lie in the data read.
  struct Bytes {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
  };
  bool block(Bytes& out) {
    std::uint32_t n = 0;
    if (!u32(n) || !need(n)) return false;
    out = {m_data + m_at, n};
    m_at += n;
    return true;
  }
  bool varint(std::uint64_t& v) {
    if (!m_ok) return false;
    const std::uint8_t* at = m_data + m_at;
    m_ok = readVarint(at, m_data + m_size, v);
    m_at = static_cast<std::size_t>(at - m_data);
    return m_ok;
  }
  // A varint length, then that many bytes, taken where they lie.
  bool run(Bytes& out) {
    std::uint64_t n = 0;
    if (!varint(n) || !need(n)) return false;
    out = {m_data + m_at, static_cast<std::size_t>(n)};
    m_at += static_cast<std::size_t>(n);
    return true;
  }
  bool raw(void* out, std::size_t size) {
    if (!need(size)) return false;
    std::memcpy(out, m_data + m_at, size);
    m_at += size;
    return true;
  }
  bool skip(std::size_t size) {
    if (!need(size)) return false;
    m_at += size;
    return true;
  }
  std::size_t at() const { return m_at; }
  std::size_t remaining() const { return m_size - m_at; }
  bool ok() const { return m_ok; }

 private:
  bool need(std::size_t n) {
    if (!m_ok || m_size - m_at < n) return m_ok = false;
    return true;
  }
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
  bool m_ok = true;
};

// Item streams from version 3 on: a varint item count, then per item its type tag
// (HostDwgItemType) and its value: Int8 and Bool one byte; Int16, Int32, Int64 and Boolean a zigzag
// varint, UInt16 and UInt32 a varint; a handle or reference its handle as a varint (0 = null);
// String, Bytes and BChunk a varint length and the bytes. Doubles, points and vectors:
//   version 3: their IEEE 754 bits, 8 bytes a coordinate, except that a tag with bit 0x80 is
//     followed by a mask byte, two bits a coordinate (1: 0.0, 2: 1.0, 3: -1.0, 0: its 8 bytes
//     follow);
//   from version 4 on: two bits a coordinate give its form, for a double in bits 5 and 6 of
//     its tag, for a point or vector in a byte after the tag (first coordinate lowest):
//       0  0.0 (not -0.0), nothing follows
//       1  an integer m, a zigzag varint: the value m
//       2  a zigzag varint of m, shifted left by 4 above a scale s: the value m / 10^(s+1) for
//          s < 8, (m / 10^(s-8)) * pi / 180 otherwise (an angle of degrees, as DXF holds it)
//       3  its IEEE 754 bits, 8 bytes
//     A writer takes a form only where it gives the number back bit for bit.
// A coordinate that is not finite is damage.
void putItems(const std::vector<HostDwgItem>& items, std::uint32_t version, ByteWriter& out);
// Fills the filer with the items of a compact stream of the version, as
// HostDwgItemFiler::fromBytes does with its own form (scratch is reused from one stream to the
// next). False with what is damaged, the filer unchanged.
bool itemsFromCompact(const std::uint8_t* data, std::size_t size, std::uint32_t version, HostDwgItemFiler& target,
                      std::vector<HostDwgItem>& scratch, std::string& error);
// The items of a compact stream handed out one at a time (HostDwgItemSource), for a record of
// very many items, which then takes no list of them. check() comes first and walks the whole
// stream as itemsFromCompact does.
class CompactItemSource final : public HostDwgItemSource {
 public:
  // False with what is damaged, as itemsFromCompact answers; the bytes outlive the source.
  bool check(const std::uint8_t* data, std::size_t size, std::uint32_t version, std::string& error);
  // Whether a text item of the stream checked tags DXF items (hostIsDxfItemsTag).
  bool holdsDxfItems() const { return m_dxfItems; }
  std::size_t count() const override { return m_count; }
  void itemAt(std::size_t index, HostDwgItem& item) override;

 private:
  [[gnu::noinline]] void walkTo(std::size_t index, HostDwgItem& scratch);
  const std::uint8_t* m_first = nullptr;
  const std::uint8_t* m_at = nullptr;  // where the item numbered m_index begins
  const std::uint8_t* m_end = nullptr;
  std::size_t m_index = 0;
  std::size_t m_count = 0;
  bool m_formed = true;
  bool m_dxfItems = false;
};
// The same of the filer's own form (the items of version 2), whose decoding in
// HostDwgItemFiler::fromBytes keeps every double bit for bit.
bool itemsFromOwnForm(const std::uint8_t* data, std::size_t size, HostDwgItemFiler& target, std::string& error);
// "item N (type): number is not finite" for the first item holding a NaN or an infinity (no
// drawing value is one); empty when there is none.
std::string nonFiniteItem(const std::vector<HostDwgItem>& items);

// The handles of the records the host keeps no object for, by what they belong to
// (AcDbDatabase::HostRecordHandles::byOwner), a header setting: a varint count of owners,
// then per owner its handle, a varint count and the handles (0 = none kept), all varints.
void putRecordHandles(const std::map<AcDbHandle, std::vector<AcDbHandle>>& byOwner, ByteWriter& out);
bool recordHandlesFrom(const std::string& bytes, std::map<AcDbHandle, std::vector<AcDbHandle>>& byOwner,
                       std::string& error);

// What a DXF file held beyond the host's form (text of DXF groups, kept verbatim), from
// version 3 on: a varint count of its lines (the pieces between line breaks, the last one
// after the last break), then per line a varint header whose low 3 bits give its kind and the
// rest a number n:
//   0  n bytes of text that follow
//   1  the integer n, written plainly
//   2  the integer n >> 3, right-aligned to the width n & 7
//   3  the number the coordinate n of the record's items holds, in its shortest form
//   4  the number of the 8 bytes that follow (IEEE 754), in its shortest form
//   5  the integer -n, written plainly
// A line takes a kind only where that kind gives it back byte for byte.
void putKeptText(const std::string& text, const std::vector<HostDwgItem>& items, ByteWriter& out);
bool keptTextFrom(const std::uint8_t* data, std::size_t size, const std::vector<HostDwgItem>& items,
                  std::string& text, std::string& error);

}  // namespace host::native
