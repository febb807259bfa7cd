#pragma once
// What the records of the road's objects share: their version, text size, ids and text items
// kept as std::string, around records declared once (trv_recordfields.h).
#include <string>
#include <vector>

#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "CString.h"
#include "trv_recordfields.h"
#include "trv_recordframe.h"
#include "trv_road.h"

// The version the road's entities write.
inline constexpr Adesk::Int32 kTrvRoadVersion = 105;

// The text size (mm) a band or gradient files from the version after `lastWithout`; `keep`
// takes what a record holds (in DXF, without one, the old default).
template <class Io, class Keep>
void trvRoadTextSize(Io& io, long lastWithout, double written, Keep&& keep) {
  if constexpr (Io::kReading) {
    double size = 3.5;
    if (io.version() > lastWithout) io.real(40, size);
    if (io.ok() && (Io::kDxf || io.version() > lastWithout)) keep(size);
  } else {
    io.real(40, written);
  }
}

// The road's version item: 32 bits in DWG, a 16-bit group 70 in DXF.
template <class Io>
void trvRoadVersion(Io& io, long current = kTrvRoadVersion, bool readNewer = false) {
  trvVersionItem(io, trv_kind::Int32{}, trv_kind::Int16{}, 70, current, kTrvRoadCompanion, readNewer);
}

// A text item into a std::string.
template <class Io, class Text>
void trvRoadText(Io& io, int code, Text& text) {
  CString item(text.c_str());
  io.text(code, item);
  if constexpr (Io::kReading)
    if (io.ok()) text = static_cast<const char*>(item);
}

// A count, then that many references: soft pointers in DWG, object ids under 330 in DXF.
template <class Io, class Ids>
void trvRoadIds(Io& io, Ids& ids) {
  trvCountedList(io, 90, ids, [](Io& in, auto& id) { in.softId(330, id); });
}
