// The compact item streams of the native format (NativeFileFormat.h).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "AcDbProxyObject.h"
#include "HostObjectHeap.h"
#include "NativeFileFormat.h"

namespace host::native {

namespace {

// Payload width of the integer types in the filer's own byte form; 0 for the others.
std::size_t integerWidth(HostDwgItemType type) {
  switch (type) {
    case HostDwgItemType::kInt16:
    case HostDwgItemType::kUInt16: return 2;
    case HostDwgItemType::kInt32:
    case HostDwgItemType::kUInt32:
    case HostDwgItemType::kBoolean: return 4;
    case HostDwgItemType::kInt64: return 8;
    default: return 0;
  }
}

bool isSigned(HostDwgItemType type) { return type != HostDwgItemType::kUInt16 && type != HostDwgItemType::kUInt32; }

bool isHandle(HostDwgItemType type) {
  return type >= HostDwgItemType::kHandle && type <= HostDwgItemType::kHardOwnershipId;
}

bool isRun(HostDwgItemType type) {
  return type == HostDwgItemType::kString || type == HostDwgItemType::kBytes || type == HostDwgItemType::kBChunk;
}

// The low width bytes of the value, sign-extended when the type is signed.
std::int64_t stored(std::int64_t value, std::size_t width, bool isSignedType) {
  if (width >= sizeof value) return value;
  const unsigned bits = static_cast<unsigned>(8 * width);
  const std::uint64_t low = static_cast<std::uint64_t>(value) & ((std::uint64_t{1} << bits) - 1);
  if (!isSignedType || (low >> (bits - 1)) == 0) return static_cast<std::int64_t>(low);
  return static_cast<std::int64_t>(low | ~((std::uint64_t{1} << bits) - 1));
}

std::uint64_t zigzag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

// Version 3: a coordinate item's tag with this bit is followed by a mask byte: two bits a
// coordinate, the index of its value in kCommonValues, 0 for the 8 bytes that follow.
constexpr std::uint8_t kMasked = 0x80;
constexpr double kCommonValues[4] = {0.0, 0.0, 1.0, -1.0};

std::uint8_t commonValue(double v) {
  if (v == 0.0 && !std::signbit(v)) return 1;
  if (v == 1.0) return 2;
  if (v == -1.0) return 3;
  return 0;
}

// From version 4 on every coordinate takes one of four forms (NativeFileFormat.h).
enum NumberForm : std::uint8_t { kZero = 0, kWhole = 1, kScaled = 2, kBits = 3 };
constexpr unsigned kFormShift = 5;  // a double's form lies in its tag byte, above the type
constexpr std::uint8_t kTypeBits = 0x1F;
constexpr double kPowersOfTen[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
constexpr double kLargestWhole = 9007199254740992.0;  // 2^53: every integer up to it is a double
// Fixed here rather than taken from the DXF code: the numbers of a file must not change with it.
constexpr double kPi = 3.141592653589793;

constexpr std::size_t kLargeItemList = std::size_t{4} << 20;

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

// The value of a scaled number: scales 0 to 7 are decimals of 1 to 8 places, 8 to 15
// degrees of 0 to 7 places turned into radians as the DXF reader turns its angles.
double scaledValue(std::int64_t m, unsigned scale) {
  if (scale < 8) return static_cast<double>(m) / kPowersOfTen[scale + 1];
  return static_cast<double>(m) / kPowersOfTen[scale - 8] * kPi / 180.0;
}

struct CompactNumber {
  NumberForm form = kBits;
  std::uint64_t payload = 0;  // the varint that follows a whole or scaled number
};

// The first of the eight scales from `first` on whose integer gives v back bit for bit;
// false when none does.
bool findScale(double v, double unscaled, unsigned first, CompactNumber& out) {
  for (unsigned scale = first; scale < first + 8; ++scale) {
    const double scaled = unscaled * kPowersOfTen[scale < 8 ? scale + 1 : scale - 8];
    if (!(std::fabs(scaled) <= kLargestWhole)) return false;
    const double whole = std::nearbyint(scaled);
    // Far from an integer: no need to divide to know that it does not come back.
    if (std::fabs(scaled - whole) > std::fabs(scaled) * 1e-9) continue;
    const auto m = static_cast<std::int64_t>(whole);
    if (sameBits(scaledValue(m, scale), v)) {
      out = {kScaled, zigzag(m) << 4 | scale};
      return true;
    }
  }
  return false;
}

// The shortest form that gives v back bit for bit: most numbers of a drawing are small
// integers, short decimals or angles of whole or decimal degrees.
CompactNumber compactNumber(double v) {
  if (sameBits(v, 0.0)) return {kZero, 0};
  // Beyond 2^53, NaN, infinities and -0.0 keep their bits.
  if (!(std::fabs(v) <= kLargestWhole) || v == 0.0) return {kBits, 0};
  if (v == std::trunc(v)) return {kWhole, zigzag(static_cast<std::int64_t>(v))};
  CompactNumber found;
  if (!findScale(v, v, 0, found)) findScale(v, v * 180.0 / kPi, 8, found);
  return found;
}

void putNumber(double v, const CompactNumber& number, ByteWriter& out) {
  if (number.form == kWhole || number.form == kScaled) out.varint(number.payload);
  else if (number.form == kBits) out.raw(&v, sizeof(double));
}

// A coordinate of the form given, p moved past it; false when the stream ends inside it or
// its bits are not finite (then wrong says so).
bool readNumber(unsigned form, const std::uint8_t*& p, const std::uint8_t* end, double& v, const char*& wrong) {
  std::uint64_t payload = 0;
  switch (form) {
    case kZero: v = 0.0; return true;
    case kWhole:
      if (!readVarint(p, end, payload)) return false;
      v = static_cast<double>(unzigzag(payload));
      return true;
    case kScaled:
      if (!readVarint(p, end, payload)) return false;
      v = scaledValue(unzigzag(payload >> 4), static_cast<unsigned>(payload & 15));
      return true;
    default:
      if (end - p < 8) return false;
      std::memcpy(&v, p, sizeof(double));
      p += 8;
      // No drawing value is NaN or infinite: such bits are damage.
      if (std::isfinite(v)) return true;
      wrong = "number is not finite";
      return false;
  }
}

// The coordinates of a version 3 item: a mask byte when the tag says so, then the numbers
// the mask does not give.
bool readMaskedCoordinates(bool masked, int n, const std::uint8_t*& p, const std::uint8_t* end, double* values,
                           const char*& wrong) {
  std::uint8_t mask = 0;
  if (masked) {
    if (p == end) return false;
    mask = *p++;
    if (mask == 0 || (mask >> (2 * n)) != 0) return false;
  }
  for (int i = 0; i < n; ++i) {
    const int common = (mask >> (2 * i)) & 3;
    if (common != 0) values[i] = kCommonValues[common];
    else if (!readNumber(kBits, p, end, values[i], wrong)) return false;
  }
  return true;
}

// The coordinates of an item from version 4 on, of the forms given two bits each.
bool readFormedCoordinates(unsigned forms, int n, const std::uint8_t*& p, const std::uint8_t* end, double* values,
                           const char*& wrong) {
  if ((forms >> (2 * n)) != 0) return false;
  for (int i = 0; i < n; ++i)
    if (!readNumber((forms >> (2 * i)) & 3, p, end, values[i], wrong)) return false;
  return true;
}

}  // namespace

void putItems(const std::vector<HostDwgItem>& items, std::uint32_t version, ByteWriter& out) {
  out.varint(items.size());
  for (const HostDwgItem& item : items) {
    const int n = hostDwgItemCoordinates(item.type);
    if (n > 0 && version >= 4) {
      CompactNumber numbers[3];
      unsigned forms = 0;
      for (int i = 0; i < n; ++i) {
        numbers[i] = compactNumber(item.values[i]);
        forms |= static_cast<unsigned>(numbers[i].form) << (2 * i);
      }
      // A double's form rides in its tag byte; points and vectors have a byte of forms.
      if (n == 1) {
        out.u8(static_cast<std::uint8_t>(static_cast<unsigned>(item.type) | forms << kFormShift));
      } else {
        out.u8(static_cast<std::uint8_t>(item.type));
        out.u8(static_cast<std::uint8_t>(forms));
      }
      for (int i = 0; i < n; ++i) putNumber(item.values[i], numbers[i], out);
      continue;
    }
    if (n > 0) {
      // Zeros and units (most normals, z values, widths and scales) by a mask, the rest as bits.
      std::uint8_t mask = 0;
      for (int i = 0; i < n; ++i) mask |= static_cast<std::uint8_t>(commonValue(item.values[i]) << (2 * i));
      out.u8(static_cast<std::uint8_t>(item.type) | (mask != 0 ? kMasked : 0));
      if (mask != 0) out.u8(mask);
      for (int i = 0; i < n; ++i)
        if (((mask >> (2 * i)) & 3) == 0) out.raw(&item.values[i], sizeof(double));
      continue;
    }
    out.u8(static_cast<std::uint8_t>(item.type));
    if (isHandle(item.type)) {
      out.varint(item.handle.value());
    } else if (isRun(item.type)) {
      out.run(item.bytes.data(), item.bytes.size());
    } else if (const std::size_t width = integerWidth(item.type); width > 0) {
      const std::int64_t v = stored(item.integer, width, isSigned(item.type));
      out.varint(isSigned(item.type) ? zigzag(v) : static_cast<std::uint64_t>(v));
    } else {
      out.u8(static_cast<std::uint8_t>(item.integer));  // Int8, Bool
    }
  }
}

namespace {

// One item of a compact stream into item, every field set; p moves past it. kUnknownTag and
// kDamaged leave what is wrong in wrong.
enum class ItemRead { kWhole, kUnknownTag, kDamaged };

// Inlined into both walks: it is the inner loop of reading a drawing.
[[gnu::always_inline]] inline ItemRead readItem(const std::uint8_t*& p, const std::uint8_t* end, bool formed,
                                                HostDwgItem& item, const char*& wrong) {
  // Past the end the tag reads as 0, which no type has.
  const std::uint8_t byte = p != end ? *p++ : 0;
  // The bits above the type: version 3's mask flag, or from version 4 on a double's form.
  const auto tag = static_cast<std::uint8_t>(byte & (formed ? kTypeBits : ~kMasked));
  const unsigned above = formed ? byte >> kFormShift : byte >> 7;
  const auto type = static_cast<HostDwgItemType>(tag);
  if (type < HostDwgItemType::kInt8 || type > HostDwgItemType::kInt64) return ItemRead::kUnknownTag;
  item.type = type;
  item.integer = 0;
  item.values[0] = item.values[1] = item.values[2] = 0.0;
  item.bytes.clear();
  item.handle = AcDbHandle();
  item.id = AcDbObjectId();
  bool fits = true;
  wrong = "damaged value or stream ends";
  if (const int n = hostDwgItemCoordinates(type); n > 0) {
    if (!formed) {
      fits = readMaskedCoordinates(above != 0, n, p, end, item.values, wrong);
    } else if (n == 1) {
      fits = readFormedCoordinates(above, n, p, end, item.values, wrong);
    } else {
      fits = above == 0 && p != end;
      if (fits) fits = readFormedCoordinates(*p++, n, p, end, item.values, wrong);
    }
  } else if (above != 0) {
    fits = false;
  } else if (isHandle(type)) {
    std::uint64_t handle = 0;
    fits = readVarint(p, end, handle);
    item.handle = AcDbHandle(handle);
  } else if (isRun(type)) {
    std::uint64_t length = 0;
    fits = readVarint(p, end, length) && length <= static_cast<std::uint64_t>(end - p) && length <= UINT32_MAX;
    if (fits) {
      item.bytes.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
      p += length;
    }
    if (fits && type == HostDwgItemType::kString && item.bytes.find('\0') != std::string::npos) {
      fits = false;
      wrong = "text holds a zero byte";
    }
    if (fits && type == HostDwgItemType::kBChunk && length > 32767) {
      fits = false;
      wrong = "chunk exceeds 32767 bytes";
    }
  } else if (const std::size_t width = integerWidth(type); width > 0) {
    std::uint64_t raw = 0;
    fits = readVarint(p, end, raw);
    const std::int64_t v = isSigned(type) ? unzigzag(raw) : static_cast<std::int64_t>(raw);
    fits = fits && stored(v, width, isSigned(type)) == v;
    item.integer = v;
  } else {  // Int8, Bool
    std::uint8_t v = 0;
    fits = p != end;
    if (fits) v = *p++;
    if (fits && type == HostDwgItemType::kBool && v > 1) {
      fits = false;
      wrong = "value is not 0 or 1";
    }
    item.integer = type == HostDwgItemType::kInt8 ? static_cast<Adesk::Int8>(v) : v;
  }
  return fits ? ItemRead::kWhole : ItemRead::kDamaged;
}

// The items of a compact stream one after another, with the checks fromBytes makes of the
// filer's own form; each goes to the item that `place` gives for its index, and is shown to
// `seen` once whole. False with what is damaged.
template <typename Place, typename Seen>
bool walkItems(const std::uint8_t* data, std::size_t size, bool formed, std::size_t count, const std::uint8_t* p,
               Place place, Seen seen, std::string& error) {
  const std::uint8_t* const end = data + size;
  for (std::size_t index = 0; index < count; ++index) {
    const std::uint8_t* const at = p;
    const char* wrong = nullptr;
    HostDwgItem& item = place(index);
    const ItemRead read = readItem(p, end, formed, item, wrong);
    if (read == ItemRead::kWhole) {
      seen(item);
      continue;
    }
    const std::string where = " at offset " + std::to_string(at - data) + ": ";
    if (read == ItemRead::kUnknownTag)
      error = "item " + std::to_string(index) + where + "unknown type tag " + std::to_string(at != end ? *at : 0);
    else
      error = "item " + std::to_string(index) + " (" + hostDwgItemTypeName(item.type) + ")" + where + wrong;
    return false;
  }
  if (p != end) {
    error = std::to_string(end - p) + " bytes follow the last item at offset " + std::to_string(p - data);
    return false;
  }
  return true;
}

// The item count that begins a compact stream, and where the items begin.
bool readItemCount(const std::uint8_t* data, std::size_t size, bool formed, std::size_t& count,
                   const std::uint8_t*& first, std::string& error) {
  ByteReader in(data, size);
  std::uint64_t value = 0;
  // Every item takes at least two bytes, from version 4 on one (a double of 0).
  if (!in.varint(value) || value > in.remaining() / (formed ? 1 : 2)) {
    error = "damaged item count";
    return false;
  }
  count = static_cast<std::size_t>(value);
  first = data + in.at();
  return true;
}

}  // namespace

// Decoded straight into items. Read for every record of a drawing: the bytes are walked by
// pointer.
bool itemsFromCompact(const std::uint8_t* data, std::size_t size, std::uint32_t version, HostDwgItemFiler& target,
                      std::vector<HostDwgItem>& scratch, std::string& error) {
  static_assert(sizeof(double) == 8);
  const bool formed = version >= 4;
  std::size_t count = 0;
  const std::uint8_t* first = nullptr;
  if (!readItemCount(data, size, formed, count, first, error)) return false;
  // A block's list of a million entities takes a hundred megabytes of items.
  if (count > scratch.capacity() && count * sizeof(HostDwgItem) >= kLargeItemList) {
    scratch.reserve(count);
    hostPreferLargePages(scratch.data(), scratch.capacity() * sizeof(HostDwgItem));
  }
  // Items left from the stream before are overwritten in place, keeping their text storage.
  scratch.resize(count);
  HostDwgItem* const items = scratch.data();
  const auto place = [items](std::size_t index) -> HostDwgItem& { return items[index]; };
  if (!walkItems(data, size, formed, count, first, place, [](const HostDwgItem&) {}, error)) return false;
  target.swapItems(scratch);
  return true;
}

bool CompactItemSource::check(const std::uint8_t* data, std::size_t size, std::uint32_t version,
                              std::string& error) {
  m_formed = version >= 4;
  m_end = data + size;
  if (!readItemCount(data, size, m_formed, m_count, m_first, error)) return false;
  m_at = m_first;
  m_index = 0;
  m_dxfItems = false;
  HostDwgItem item;
  return walkItems(
      data, size, m_formed, m_count, m_first, [&item](std::size_t) -> HostDwgItem& { return item; },
      [this](const HostDwgItem& whole) {
        if (whole.type == HostDwgItemType::kString && hostIsDxfItemsTag(whole.bytes)) m_dxfItems = true;
      },
      error);
}

// Items are found by walking from the first: going back starts the walk again. Reading goes
// on in order nearly always, so the walk is kept out of the way.
void CompactItemSource::itemAt(std::size_t index, HostDwgItem& item) {
  if (index != m_index) walkTo(index, item);
  const char* wrong = nullptr;
  readItem(m_at, m_end, m_formed, item, wrong);
  ++m_index;
}

void CompactItemSource::walkTo(std::size_t index, HostDwgItem& scratch) {
  if (index < m_index) {
    m_at = m_first;
    m_index = 0;
  }
  const char* wrong = nullptr;
  for (; m_index < index; ++m_index) readItem(m_at, m_end, m_formed, scratch, wrong);
}

std::string nonFiniteItem(const std::vector<HostDwgItem>& items) {
  for (std::size_t index = 0; index < items.size(); ++index)
    for (int i = 0; i < hostDwgItemCoordinates(items[index].type); ++i)
      if (!std::isfinite(items[index].values[i]))
        return "item " + std::to_string(index) + " (" + hostDwgItemTypeName(items[index].type) +
               "): number is not finite";
  return "";
}

bool itemsFromOwnForm(const std::uint8_t* data, std::size_t size, HostDwgItemFiler& target, std::string& error) {
  HostDwgItemFiler decoded;
  if (!HostDwgItemFiler::fromBytes(data, size, decoded, error)) return false;
  error = nonFiniteItem(decoded.items());
  if (!error.empty()) return false;
  std::vector<HostDwgItem> taken;
  decoded.swapItems(taken);
  target.swapItems(taken);
  return true;
}

void putRecordHandles(const std::map<AcDbHandle, std::vector<AcDbHandle>>& byOwner, ByteWriter& out) {
  out.varint(byOwner.size());
  for (const auto& [owner, handles] : byOwner) {
    out.varint(owner.value());
    out.varint(handles.size());
    for (AcDbHandle handle : handles) out.varint(handle.value());
  }
}

bool recordHandlesFrom(const std::string& bytes, std::map<AcDbHandle, std::vector<AcDbHandle>>& byOwner,
                       std::string& error) {
  ByteReader in(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  std::map<AcDbHandle, std::vector<AcDbHandle>> read;
  std::uint64_t owners = 0;
  // Every owner takes at least two bytes, every handle one.
  bool fits = in.varint(owners) && owners <= in.remaining() / 2;
  for (std::uint64_t i = 0; fits && i < owners; ++i) {
    std::uint64_t owner = 0, count = 0;
    fits = in.varint(owner) && in.varint(count) && count <= in.remaining();
    std::vector<AcDbHandle>& handles = read[AcDbHandle(owner)];
    for (std::uint64_t k = 0; fits && k < count; ++k) {
      std::uint64_t handle = 0;
      fits = in.varint(handle);
      handles.push_back(AcDbHandle(handle));
    }
  }
  if (!fits || in.remaining() != 0) {
    error = "damaged handles of records without objects";
    return false;
  }
  byOwner = std::move(read);
  return true;
}

namespace {

enum KeptLine : std::uint64_t { kText = 0, kInteger = 1, kPadded = 2, kCoordinate = 3, kNumber = 4, kNegative = 5 };

// Every coordinate of the items, in order: the numbers the kept text repeats most.
std::vector<double> coordinatesOf(const std::vector<HostDwgItem>& items) {
  std::vector<double> all;
  for (const HostDwgItem& item : items)
    for (int i = 0; i < hostDwgItemCoordinates(item.type); ++i) all.push_back(item.values[i]);
  return all;
}

void appendShortest(std::string& out, double v) {
  char buf[32];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void appendInteger(std::string& out, std::uint64_t v, bool negative, std::size_t width) {
  char buf[24];
  char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  const std::size_t digits = static_cast<std::size_t>(end - buf) + (negative ? 1 : 0);
  if (width > digits) out.append(width - digits, ' ');
  if (negative) out += '-';
  out.append(buf, end);
}

// The kind and number of a line; kText when no other kind gives it back.
std::uint64_t headerOf(std::string_view line, const std::unordered_map<std::uint64_t, std::size_t>& coordinateAt,
                       double& number) {
  std::string again;
  const std::size_t lead = std::min(line.find_first_not_of(' '), line.size());
  const std::string_view digits = line.substr(lead);
  const bool negative = !digits.empty() && digits[0] == '-';
  std::uint64_t value = 0;
  if (!digits.empty() && digits.size() <= 15) {
    const auto [end, ec] = std::from_chars(digits.data() + (negative ? 1 : 0), digits.data() + digits.size(), value);
    if (ec == std::errc() && end == digits.data() + digits.size() && !(negative && lead > 0) && line.size() <= 7) {
      appendInteger(again, value, negative, lead > 0 ? line.size() : 0);
      if (again == line) {
        if (negative) return value << 3 | kNegative;
        return lead > 0 ? (value << 3 | line.size()) << 3 | kPadded : value << 3 | kInteger;
      }
    }
  }
  if (lead == 0 && !line.empty() && line.size() < 32) {
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), number);
    again.clear();
    if (ec == std::errc() && end == line.data() + line.size()) appendShortest(again, number);
    if (!again.empty() && again == line) {
      std::uint64_t bits;
      std::memcpy(&bits, &number, 8);
      const auto at = coordinateAt.find(bits);
      return at != coordinateAt.end() ? at->second << 3 | kCoordinate : kNumber;
    }
  }
  return static_cast<std::uint64_t>(line.size()) << 3 | kText;
}

}  // namespace

void putKeptText(const std::string& text, const std::vector<HostDwgItem>& items, ByteWriter& out) {
  std::unordered_map<std::uint64_t, std::size_t> coordinateAt;
  const std::vector<double> all = coordinatesOf(items);
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::uint64_t bits;
    std::memcpy(&bits, &all[i], 8);
    coordinateAt.emplace(bits, i);
  }
  const std::string_view whole(text);
  std::uint64_t lines = 1;
  for (char c : whole) lines += c == '\n';
  out.varint(lines);
  for (std::size_t from = 0;;) {
    const std::size_t to = std::min(whole.find('\n', from), whole.size());
    const std::string_view line = whole.substr(from, to - from);
    double number = 0.0;
    const std::uint64_t header = headerOf(line, coordinateAt, number);
    out.varint(header);
    if ((header & 7) == kText) out.raw(line.data(), line.size());
    if ((header & 7) == kNumber) out.raw(&number, 8);
    if (to == whole.size()) break;
    from = to + 1;
  }
}

bool keptTextFrom(const std::uint8_t* data, std::size_t size, const std::vector<HostDwgItem>& items,
                  std::string& text, std::string& error) {
  static_assert(sizeof(double) == 8);
  text.clear();
  ByteReader in(data, size);
  std::uint64_t lines = 0;
  // Every line takes at least a byte.
  if (!in.varint(lines) || lines == 0 || lines > in.remaining()) {
    error = "damaged count of kept lines";
    return false;
  }
  std::vector<double> all;
  for (std::uint64_t i = 0; i < lines; ++i) {
    if (i > 0) text += '\n';
    std::uint64_t header = 0;
    bool fits = in.varint(header);
    const std::uint64_t n = header >> 3;
    switch (header & 7) {
      case kText: {
        fits = fits && n <= in.remaining();
        if (fits) {
          const std::size_t at = text.size();
          text.resize(at + static_cast<std::size_t>(n));
          in.raw(text.data() + at, static_cast<std::size_t>(n));
        }
        break;
      }
      case kInteger: appendInteger(text, n, false, 0); break;
      case kNegative: appendInteger(text, n, true, 0); break;
      case kPadded: appendInteger(text, n >> 3, false, static_cast<std::size_t>(n & 7)); break;
      case kCoordinate:
        if (all.empty()) all = coordinatesOf(items);
        fits = fits && n < all.size();
        if (fits) appendShortest(text, all[static_cast<std::size_t>(n)]);
        break;
      case kNumber: {
        double v = 0.0;
        fits = fits && in.raw(&v, 8);
        if (fits) appendShortest(text, v);
        break;
      }
      default: fits = false;
    }
    if (!fits || !in.ok()) {
      error = "kept line " + std::to_string(i) + " is damaged";
      return false;
    }
  }
  if (in.remaining() != 0) {
    error = "bytes follow the last kept line";
    return false;
  }
  return true;
}

}  // namespace host::native
