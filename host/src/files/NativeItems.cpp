// The compact item streams of the native format (NativeFileFormat.h).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>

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
  const unsigned bits = static_cast<unsigned>(8 * width);
  const std::uint64_t low = static_cast<std::uint64_t>(value) & ((std::uint64_t{1} << bits) - 1);
  if (!isSignedType || (low >> (bits - 1)) == 0) return static_cast<std::int64_t>(low);
  return static_cast<std::int64_t>(low | ~((std::uint64_t{1} << bits) - 1));
}

std::uint64_t zigzag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

// A coordinate item's tag with this bit is followed by a mask byte: two bits a coordinate,
// the index of its value in kCommonValues, 0 for the 8 bytes that follow.
constexpr std::uint8_t kMasked = 0x80;
constexpr double kCommonValues[4] = {0.0, 0.0, 1.0, -1.0};

std::uint8_t commonValue(double v) {
  if (v == 0.0 && !std::signbit(v)) return 1;
  if (v == 1.0) return 2;
  if (v == -1.0) return 3;
  return 0;
}

}  // namespace

void putItems(const std::vector<HostDwgItem>& items, ByteWriter& out) {
  out.varint(items.size());
  for (const HostDwgItem& item : items) {
    if (const int n = hostDwgItemCoordinates(item.type); n > 0) {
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

// Decoded straight into items, with the checks fromBytes makes of the filer's own form. Read
// for every record of a drawing: the bytes are walked by pointer.
bool itemsFromCompact(const std::uint8_t* data, std::size_t size, HostDwgItemFiler& target,
                      std::vector<HostDwgItem>& scratch, std::string& error) {
  static_assert(sizeof(double) == 8);
  ByteReader in(data, size);
  std::uint64_t count = 0;
  // Every item takes at least two bytes.
  if (!in.varint(count) || count > in.remaining() / 2) {
    error = "damaged item count";
    return false;
  }
  // Items left from the stream before are overwritten in place, keeping their text storage;
  // the ones made now are empty already.
  const std::size_t reused = std::min<std::size_t>(scratch.size(), static_cast<std::size_t>(count));
  scratch.resize(static_cast<std::size_t>(count));
  HostDwgItem* const items = scratch.data();
  const std::uint8_t* p = data + in.at();
  const std::uint8_t* const end = data + size;
  for (std::size_t index = 0; index < count; ++index) {
    const std::size_t offset = static_cast<std::size_t>(p - data);
    // Past the end the tag reads as 0, which no type has.
    const std::uint8_t byte = p != end ? *p++ : 0;
    const bool masked = (byte & kMasked) != 0;
    const auto tag = static_cast<std::uint8_t>(byte & ~kMasked);
    const auto type = static_cast<HostDwgItemType>(tag);
    HostDwgItem& item = items[index];
    item.type = type;
    if (index < reused) {
      item.integer = 0;
      item.values[0] = item.values[1] = item.values[2] = 0.0;
      item.bytes.clear();
      item.handle = AcDbHandle();
      item.id = AcDbObjectId();
    }
    bool fits = true;
    const char* wrong = "damaged value or stream ends";
    if (const int n = hostDwgItemCoordinates(type); n > 0) {
      std::uint8_t mask = 0;
      if (masked) {
        fits = p != end;
        if (fits) mask = *p++;
        fits = fits && mask != 0 && (mask >> (2 * n)) == 0;
      }
      for (int i = 0; fits && i < n; ++i) {
        const int common = (mask >> (2 * i)) & 3;
        if (common != 0) {
          item.values[i] = kCommonValues[common];
        } else if (end - p >= 8) {
          std::memcpy(&item.values[i], p, sizeof(double));
          p += 8;
        } else {
          fits = false;
        }
        // No drawing value is NaN or infinite: such bits are damage.
        if (fits && !std::isfinite(item.values[i])) {
          fits = false;
          wrong = "number is not finite";
        }
      }
    } else if (masked) {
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
    } else if (type == HostDwgItemType::kInt8 || type == HostDwgItemType::kBool) {
      std::uint8_t v = 0;
      fits = p != end;
      if (fits) v = *p++;
      if (fits && type == HostDwgItemType::kBool && v > 1) {
        fits = false;
        wrong = "value is not 0 or 1";
      }
      item.integer = type == HostDwgItemType::kInt8 ? static_cast<Adesk::Int8>(v) : v;
    } else {
      error = "item " + std::to_string(index) + " at offset " + std::to_string(offset) + ": unknown type tag " +
              std::to_string(tag);
      return false;
    }
    if (!fits) {
      error = "item " + std::to_string(index) + " (" + hostDwgItemTypeName(type) + ") at offset " +
              std::to_string(offset) + ": " + wrong;
      return false;
    }
  }
  if (p != end) {
    error = std::to_string(end - p) + " bytes follow the last item at offset " + std::to_string(p - data);
    return false;
  }
  target.swapItems(scratch);
  return true;
}

bool itemsFromOwnForm(const std::uint8_t* data, std::size_t size, HostDwgItemFiler& target, std::string& error) {
  HostDwgItemFiler decoded;
  if (!HostDwgItemFiler::fromBytes(data, size, decoded, error)) return false;
  const std::vector<HostDwgItem>& items = decoded.items();
  for (std::size_t index = 0; index < items.size(); ++index)
    for (int i = 0; i < hostDwgItemCoordinates(items[index].type); ++i)
      if (!std::isfinite(items[index].values[i])) {
        error = "item " + std::to_string(index) + " (" + hostDwgItemTypeName(items[index].type) +
                "): number is not finite";
        return false;
      }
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
