// The compact item streams of the native format (NativeFileFormat.h).
#include <cstring>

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

int coordinates(HostDwgItemType type) {
  switch (type) {
    case HostDwgItemType::kDouble: return 1;
    case HostDwgItemType::kPoint2d:
    case HostDwgItemType::kVector2d: return 2;
    case HostDwgItemType::kPoint3d:
    case HostDwgItemType::kVector3d: return 3;
    default: return 0;
  }
}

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

void put(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

void putItems(const std::vector<HostDwgItem>& items, ByteWriter& out) {
  out.varint(items.size());
  for (const HostDwgItem& item : items) {
    out.u8(static_cast<std::uint8_t>(item.type));
    if (const int n = coordinates(item.type); n > 0) {
      out.raw(item.values, sizeof(double) * static_cast<std::size_t>(n));
    } else if (isHandle(item.type)) {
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

// Turned into the filer's own byte form, which fromBytes checks and loads in one go.
bool itemsFromCompact(const std::uint8_t* data, std::size_t size, HostDwgItemFiler& target,
                      std::vector<std::uint8_t>& scratch, std::string& error) {
  static_assert(sizeof(double) == 8);
  ByteReader in(data, size);
  std::uint64_t count = 0;
  // Every item takes at least two bytes.
  if (!in.varint(count) || count > in.remaining() / 2) {
    error = "damaged item count";
    return false;
  }
  scratch.clear();
  scratch.insert(scratch.end(), {'H', 'D', 'I', 1});
  put(scratch, count, 4);
  for (std::uint64_t index = 0; index < count; ++index) {
    const std::size_t offset = in.at();
    std::uint8_t tag = 0;
    in.u8(tag);
    const auto type = static_cast<HostDwgItemType>(tag);
    scratch.push_back(tag);
    bool fits = true;
    if (const int n = coordinates(type); n > 0) {
      std::uint8_t bits[24];
      const std::size_t bytes = 8 * static_cast<std::size_t>(n);
      fits = in.raw(bits, bytes);
      scratch.insert(scratch.end(), bits, bits + bytes);
    } else if (isHandle(type)) {
      std::uint64_t handle = 0;
      fits = in.varint(handle);
      put(scratch, handle, 8);
    } else if (isRun(type)) {
      ByteReader::Bytes run;
      fits = in.run(run) && run.size <= UINT32_MAX;
      put(scratch, run.size, 4);
      scratch.insert(scratch.end(), run.data, run.data + run.size);
    } else if (const std::size_t width = integerWidth(type); width > 0) {
      std::uint64_t raw = 0;
      fits = in.varint(raw);
      const std::int64_t v = isSigned(type) ? unzigzag(raw) : static_cast<std::int64_t>(raw);
      fits = fits && stored(v, width, isSigned(type)) == v;
      put(scratch, static_cast<std::uint64_t>(v), width);
    } else if (type == HostDwgItemType::kInt8 || type == HostDwgItemType::kBool) {
      std::uint8_t v = 0;
      fits = in.u8(v);
      scratch.push_back(v);
    } else {
      error = "item " + std::to_string(index) + " at offset " + std::to_string(offset) + ": unknown type tag " +
              std::to_string(tag);
      return false;
    }
    if (!fits || !in.ok()) {
      error = "item " + std::to_string(index) + " (" + hostDwgItemTypeName(type) + ") at offset " +
              std::to_string(offset) + ": damaged value or stream ends";
      return false;
    }
  }
  if (in.remaining() != 0) {
    error = std::to_string(in.remaining()) + " bytes follow the last item at offset " + std::to_string(in.at());
    return false;
  }
  return HostDwgItemFiler::fromBytes(scratch.data(), scratch.size(), target, error);
}

}  // namespace host::native
