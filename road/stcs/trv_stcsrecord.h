#pragma once
// What the standard cross-section definition's record and its sub-records share.
#include "AdeskTypes.h"
#include "trv_recorditems.h"

// The version written; older records differ as the readers say.
inline constexpr Adesk::Int32 kStcsVersion = 105;
// Records up to this version hold the point number as a Boolean.
inline constexpr Adesk::Int32 kStcsLastBooleanNumber = 103;
// Records up to this version close no sub-record with the marker.
inline constexpr Adesk::Int32 kStcsLastUnmarkedSubRecord = 104;
// Records up to this version hold neither the reserved byte nor the hectometre option.
inline constexpr Adesk::Int32 kStcsLastWithoutOption = 102;
// Written after each sub-record, in front of each point and at the end; never compared.
inline constexpr Adesk::Int32 kStcsMarker = 123456789;
inline constexpr const char* kStcsSource = "TRVV164STCS_DBX";
inline constexpr TRV_FilingCheck kStcsFiled(kStcsSource);

// Reads the closing marker of a sub-record where the version has one.
inline bool trvStcsReadSubMarker(TRV_DwgItemReader& in, int version) {
  Adesk::Int32 marker = 0;
  return version <= kStcsLastUnmarkedSubRecord || in.readInt32(marker);
}
