#pragma once
// What the value records filed inside the module's records (hook values, extract additions,
// spiral data, text-block vectors, label data) and their owners declare alike.
#include "AdeskTypes.h"
#include "gl_tolerances.h"
#include "trv_recordfields.h"

// The layout a value record is written in: its owners' current version (a bar mark's, a
// view's, a mesh field's).
inline constexpr long kTrvValueRecordVersion = 807;

// A length that may be unset (-FLT_MAX): DXF text keeps about seven digits of it, so a value
// read back this close is the unset one again.
template <class Io, class T>
void trvUnsetLengthItem(Io& io, T& field, double unset) {
  io.real(40, field);
  if constexpr (Io::kDxf && Io::kReading)
    if (io.ok() && gl_equal(field, unset, 1.1920928955078125e-3)) field = unset;
}

// The value that closes each part of the extract additions, read and not compared.
template <class Io>
void trvExtractMarker(Io& io) {
  Adesk::Int32 marker = 12345663;
  io.int32(90, marker);
}
