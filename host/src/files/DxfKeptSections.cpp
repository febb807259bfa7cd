/*
 * Checks the text of sections kept whole and passes on those that are sound. soundKeptSections
 * parses the text into tags, walks it record by record and gathers the open section in a writer,
 * while keptSectionDamage judges each record and answers with an empty string when it finds
 * nothing wrong. A section joins the result only at its ENDSEC, so it is returned whole or left
 * out with a message in damage.
 */
#include "DxfKeptSections.h"

#include <cstdint>
#include <set>

#include "DxfKeptGroups.h"
#include "HostText.h"

namespace host::dxf {

namespace {

// Hex digits in pairs and nothing else: readers of binary groups take no blank either.
bool isBinaryText(const DxfTag& tag, std::size_t& bytes) {
  std::string decoded;
  if (tag.value.find_first_of(" \t") != std::string_view::npos || !tag.toBytes(decoded)) return false;
  bytes = decoded.size();
  return true;
}

}  // namespace

bool isKeptSection(std::string_view name) { return name == "ACDSDATA" || name == "THUMBNAILIMAGE"; }

std::string damagedSectionText(std::string_view name, const std::string& why) {
  return "section " + std::string(name) + " is damaged (" + why + "); it is left out";
}

std::string keptSectionDamage(std::string_view section, std::string_view type, const std::vector<DxfTag>& groups) {
  const bool preview = section == "THUMBNAILIMAGE";
  const bool head = type == "SECTION";
  // A preview is its head's groups alone; the modeler data are schemas and records.
  if (!head && (preview || (type != "ACDSSCHEMA" && type != "ACDSRECORD")))
    return "it holds a record " + host::quotedText(type) + ", which no such section holds";
  const int countCode = preview ? 90 : 94;
  const std::string countName = "byte count (" + std::to_string(countCode) + ")";
  // The data (310) after a byte count fill it exactly.
  std::int64_t count = 0, bytes = 0;
  // True while the last group other than 310 was a byte count, so that 310 groups may follow.
  bool counting = false;
  // Empty when the run is complete. A count of 4 followed by 310 groups "0A0B" and "0C" gives 3
  // bytes, and so a message.
  const auto filled = [&] {
    return !counting || bytes == count
               ? std::string()
               : countName + " " + std::to_string(count) + " where its data holds " + std::to_string(bytes) + " bytes";
  };
  // A head's first group is its name, which the caller has read already.
  for (std::size_t i = head ? 1 : 0; i < groups.size(); ++i) {
    const DxfTag& tag = groups[i];
    if (tag.code == 310) {
      std::size_t size = 0;
      if (!counting) return "binary data (310) without its " + countName;
      if (!isBinaryText(tag, size)) return "binary data (310) that is no even number of hex digits";
      bytes += static_cast<std::int64_t>(size);
      continue;
    }
    // Any group but 310 ends the run before it, which must be checked before toInteger overwrites
    // count. A count of 0 without data passes.
    if (std::string unfilled = filled(); !unfilled.empty()) return unfilled;
    counting = tag.code == countCode;
    if (counting && (!tag.toInteger(count) || count < 0))
      return "bad " + countName + " " + host::quotedText(tag.value);
    bytes = 0;
    if (preview && !counting) return "group " + std::to_string(tag.code) + ", which no preview image holds";
  }
  // The last run has no group after it to end it.
  return filled();
}

std::string soundKeptSections(std::string_view text, std::vector<std::string>& damage) {
  std::vector<DxfTag> tags;
  if (!tagsOf(text, tags)) {
    damage.push_back("its text is damaged; the sections it keeps are left out");
    return {};
  }
  std::string sound;
  // A name enters at its ENDSEC only, so a damaged section does not keep out a later sound one of
  // the same name.
  std::set<std::string, std::less<>> kept;
  DxfTagWriter section;
  std::string name;    // of the section open
  bool open = false;   // inside a section
  bool taken = false;  // the open section is sound so far
  const auto leaveUnclosed = [&] {
    damage.push_back("section " + host::quotedText(name) + " is not closed by ENDSEC; it is left out");
    section.release();
    open = taken = false;
  };
  for (std::size_t at = 0; at < tags.size();) {
    // A record runs from its 0 group up to the next one, or to the end of the tags.
    std::size_t end = at + 1;
    while (end < tags.size() && tags[end].code != 0) ++end;
    const std::vector<DxfTag> groups(tags.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                     tags.begin() + static_cast<std::ptrdiff_t>(end));
    const DxfTag& first = tags[at];
    const std::string_view type = first.value;
    // Moved on before the checks, since several of them continue the loop.
    at = end;
    // Only the first pass can meet this, as later ones start at a 0 group.
    if (first.code != 0) {
      damage.push_back("groups outside any record; left out");
      continue;
    }
    if (type == "SECTION") {
      if (open) leaveUnclosed();
      open = true;
      // Without a leading 2 group the name is empty, which is reported as a section not kept.
      name = !groups.empty() && groups[0].code == 2 ? std::string(groups[0].value) : std::string();
      if (!isKeptSection(name))
        damage.push_back("section " + host::quotedText(name) + " is not one kept whole; it is left out");
      else if (kept.count(name) != 0)
        damage.push_back("a second section " + name + "; it is left out");
      else if (std::string why = keptSectionDamage(name, type, groups); !why.empty())
        damage.push_back(damagedSectionText(name, why));
      else
        taken = true;
    } else if (!open) {
      damage.push_back("a record " + host::quotedText(type) + " outside any section; left out");
      continue;
    } else if (type == "ENDSEC") {
      if (taken && !groups.empty()) damage.push_back(damagedSectionText(name, "groups after its ENDSEC"));
      if (taken && groups.empty()) {
        section.write(0, "ENDSEC");
        sound += section.release();
        kept.insert(name);
      }
      // Drops what a section had gathered before its damage was found, so that it does not run
      // into the next one.
      section.release();
      open = taken = false;
      continue;
    } else if (taken) {
      if (std::string why = keptSectionDamage(name, type, groups); !why.empty()) {
        damage.push_back(damagedSectionText(name, why));
        // The section stays open, so its remaining records are skipped up to ENDSEC and not
        // reported as outside any section.
        taken = false;
      }
    }
    if (!taken) continue;
    section.write(0, type);
    for (const DxfTag& group : groups) section.write(group.code, group.value);
  }
  if (open) leaveUnclosed();
  return sound;
}

}  // namespace host::dxf
