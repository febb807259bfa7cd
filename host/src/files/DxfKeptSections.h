#pragma once
// The sections the host does not model but keeps whole, to write them back after OBJECTS as a
// file held them (AcDbDatabase::hostKeptSections): a solid's modeler data (ACDSDATA) and the
// preview image (THUMBNAILIMAGE). The DXF reader checks each record as it reads such a section,
// and the .cdw reader checks the text it kept with the same check: what goes out is what readers
// of the format take, and it cannot add a second section of another kind to a file.
#include <string>
#include <string_view>
#include <vector>

#include "DxfTags.h"

namespace host::dxf {

// Whether the reader keeps a section of this name whole.
bool isKeptSection(std::string_view name);
// The message for a kept section left out as damaged.
std::string damagedSectionText(std::string_view name, const std::string& why);

// What is wrong with a record of a kept section (the SECTION record itself for its head, its
// name group first): records of a kind the section does not hold, binary data (310) of an odd
// number of hex digits or another character, and byte counts (THUMBNAILIMAGE 90, ACDSDATA 94)
// that the data after them does not fill exactly. Empty when it is sound.
std::string keptSectionDamage(std::string_view section, std::string_view type, const std::vector<DxfTag>& groups);

// The sound sections of kept text (the .cdw setting): each a kept kind, given once, closed by
// ENDSEC, and sound by keptSectionDamage. Every other part of the text (another section, a
// second one of a name, a damaged or unclosed one, records outside any section) is left out
// and said in damage, one entry each.
std::string soundKeptSections(std::string_view text, std::vector<std::string>& damage);

}  // namespace host::dxf
