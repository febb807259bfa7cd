#pragma once
// The check of the linetype and text-style names the style elements read from a record.
#include "CString.h"
#include "WinTypes.h"

// The linetype or text-style name check of the style elements' DWG readers. `tableLacksName`
// is true only when a table was given and has no record of `stored`. The repeat count
// restarts whenever `stored` differs from the last missing name; a missing name is reported
// (kind word: string `kindId` of the module's table) only when the count is 0, and is
// replaced by `replacement`. Answers the name the element takes.
CString trvCheckStyleElementName(const CString& stored, bool tableLacksName, UINT kindId,
                                 const char* kindFallback, const CString& replacement,
                                 CString& lastMissing, int& repeatCount);

// What a reader without the check takes: the stored name, once it was read.
inline void trvTakeStoredName(bool read, const CString& stored, CString& name) {
  if (read) name = stored;
}

// The name item of a style element's record (group 1): a reader hands the stored name to
// `named(read, stored, name)` (trvTakeStoredName, or a check against the drawing's table).
template <class Io, class Name, class Named>
void trvStyleElementNameItem(Io& io, Name& name, Named&& named) {
  if constexpr (Io::kReading) {
    CString stored;
    io.text(1, stored);
    named(io.ok(), stored, name);
  } else {
    io.text(1, name);
  }
}
