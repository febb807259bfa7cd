/*
 * Formats filer errors, takes integers out of result buffers and converts between object ids and
 * ads_name pairs.
 */
#include "AcDbDxfFiler.h"

#include <cstdarg>

#include "HostFormat.h"

AcDbDxfFiler::~AcDbDxfFiler() = default;

void AcDbDxfFiler::setError(Acad::ErrorStatus status, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = host::formatV(format != nullptr ? format : "", args);
  va_end(args);
  hostSetError(status, message);
}

Acad::ErrorStatus AcDbDxfFiler::readResBuf(resbuf* item) { return readItem(item); }

bool hostItemKindIs(const resbuf& item, HostResbufKind kind) {
  return hostResbufKind(item.restype) == kind;
}

std::int64_t hostItemInteger(const resbuf& item) {
  if (hostItemKindIs(item, HostResbufKind::kInt64)) return item.resval.mnInt64;
  // The mark beside the value says that its 32 bits are unsigned: a stored -1 then reads as
  // 4294967295.
  if (item.resval.rlname[1] == kHostUnsignedIntegerMark) return static_cast<std::uint32_t>(item.resval.rlong);
  return item.resval.rlong;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name) {
  if (name == nullptr) return Acad::eInvalidInput;
  AcDbObjectId found;
  found.setFromOldId(name[0]);
  // A null id passes through as a valid answer; only a non-null id that is not valid fails, and it
  // clears the output first.
  if (!found.isNull() && !found.isValid()) {
    id.setNull();
    return Acad::eInvalidInput;
  }
  id = found;
  return Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id) {
  name[0] = id.asOldId();
  name[1] = 0;
  return Acad::eOk;
}
