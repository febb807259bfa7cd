#include "DxfKeptGroups.h"

#include <exception>
#include <map>
#include <set>
#include <tuple>

#include "AcDbObject.h"

namespace host::dxf {

namespace {

std::string plainHandle(AcDbObjectId id) { return id.isNull() ? "0" : dxfHandleText(id.handle()); }

std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// A group's place in its record: the subclass it is in, its code, and which of that code's
// groups in the subclass it is.
using Place = std::tuple<int, int, int>;

std::vector<Place> placesOf(const std::vector<DxfTag>& tags) {
  std::vector<Place> places;
  places.reserve(tags.size());
  std::map<std::pair<int, int>, int> seen;
  int subclass = 0;
  for (const DxfTag& tag : tags) {
    if (tag.code == AcDb::kDxfSubclass) ++subclass;
    // A dictionary entry is the same entry whether it owns its object (360) or not (350).
    const int code = tag.code == 360 ? 350 : tag.code;
    places.emplace_back(subclass, code, seen[{subclass, code}]++);
  }
  return places;
}

}  // namespace

void writeItem(DxfTagWriter& out, const HostDxfItem& item, const HandleText& handleText) {
  switch (item.value) {
    case HostDxfItem::Value::kText: out.writeText(item.code, item.bytes); break;
    case HostDxfItem::Value::kInteger: out.writeInteger(item.code, item.integer); break;
    case HostDxfItem::Value::kReal: out.writeDouble(item.code, item.coordinates[0]); break;
    case HostDxfItem::Value::kPoint: out.writePoint(item.code, item.coordinates, item.dimensions); break;
    case HostDxfItem::Value::kBinary: out.writeBytes(item.code, item.bytes); break;
    case HostDxfItem::Value::kId: out.write(item.code, handleText(item.id)); break;
    case HostDxfItem::Value::kHandle: out.writeHandle(item.code, item.handle); break;
  }
}

void writeItems(DxfTagWriter& out, const std::vector<HostDxfItem>& items, const HandleText& handleText) {
  for (const HostDxfItem& item : items) writeItem(out, item, handleText);
}

std::uint64_t hostFormFingerprint(const std::vector<HostDxfItem>& items) {
  DxfTagWriter text;
  writeItems(text, items, plainHandle);
  return fnv1a(text.text());
}

std::string_view groupsSpan(std::string_view text, const std::vector<DxfTag>& tags, std::size_t from, std::size_t to) {
  if (from >= to) return {};
  // Back from the first value over its code line.
  const char* begin = tags[from].value.data();
  const char* const textBegin = text.data();
  if (begin > textBegin) --begin;  // the code line's end
  while (begin > textBegin && begin[-1] != '\n') --begin;
  // On to the end of the last value's line.
  const char* end = tags[to - 1].value.data() + tags[to - 1].value.size();
  const char* const textEnd = text.data() + text.size();
  if (end < textEnd && *end == '\r') ++end;
  if (end < textEnd && *end == '\n') ++end;
  return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

bool keepUnmodelled(const AcDbObject* object, std::string_view fileGroups, AcDbDatabase::HostKeptRecord& kept) {
  HostDxfItemFiler filer(AcDb::kFileFiler);
  filer.setDwgVersion(AcDb::kDHL_1015, AcDb::kMReleaseCurrent);
  // About a group per 12 bytes of the file's text: the items are placed once, not grown.
  filer.reserveItems(fileGroups.size() / 12 + 8);
  // Written as the file writer writes it: open for read, quietly.
  auto* target = const_cast<AcDbObject*>(object);
  const bool opened = !target->isReadEnabled() && target->hostOpen(AcDb::kForRead, true) == Acad::eOk;
  bool written = false;
  try {
    written = object->dxfOutFields(&filer) == Acad::eOk && filer.filerStatus() == Acad::eOk;
  } catch (const std::exception&) {
    written = false;
  }
  if (opened) target->close();
  if (!written) return false;
  DxfTagWriter host;
  host.reserve(fileGroups.size() + 64);  // mostly the same text: grown once, not line by line
  writeItems(host, filer.items(), plainHandle);
  // Most records come as the host writes them: then their span is the host's text itself.
  const std::string& hostText = host.text();
  if (hostText == fileGroups) return false;
  // Otherwise the groups as read (comments dropped) written as the host writes them.
  std::vector<DxfTag> tags;
  tagsOf(fileGroups, tags);
  DxfTagWriter file;
  for (const DxfTag& tag : tags)
    if (tag.code != 999) file.write(tag.code, tag.value);
  std::string fileText = file.release();
  if (hostText == fileText) return false;
  kept.groups = std::move(fileText);
  kept.hostForm = fnv1a(host.text());
  return true;
}

bool isHostHeaderVariable(const std::string& name) {
  static const std::set<std::string> kWritten = {
      "$ACADVER", "$DWGCODEPAGE", "$HANDSEED", "$UCSORG",   "$UCSXDIR",  "$UCSYDIR",    "$PUCSORG",
      "$PUCSXDIR", "$PUCSYDIR",   "$TILEMODE", "$LUPREC",   "$AUNITS",   "$LTSCALE",    "$PROXYGRAPHICS",
      "$CLAYER",   "$CELTYPE",    "$CECOLOR",  "$TEXTSTYLE", "$DIMSTYLE", "$DIMCLRD"};
  return kWritten.count(name) != 0;
}

bool tagsOf(std::string_view text, std::vector<DxfTag>& tags) {
  DxfTagReader reader(text);
  DxfTag tag;
  for (auto result = reader.next(tag); result != DxfTagReader::Result::kEnd; result = reader.next(tag)) {
    if (result == DxfTagReader::Result::kError) return false;
    tags.push_back(tag);
  }
  return true;
}

void writeWithKept(DxfTagWriter& out, const std::vector<HostDxfItem>& fresh, const HandleText& handleText,
                   const AcDbDatabase::HostKeptRecord& kept) {
  if (hostFormFingerprint(fresh) == kept.hostForm) {
    std::vector<DxfTag> tags;
    if (tagsOf(kept.groups, tags)) {
      for (const DxfTag& tag : tags) out.write(tag.code, tag.value);
      return;
    }
  }
  DxfTagWriter hostText;
  writeItems(hostText, fresh, handleText);
  std::vector<DxfTag> host, file;
  if (!tagsOf(hostText.text(), host) || !tagsOf(kept.groups, file)) {
    writeItems(out, fresh, handleText);
    return;
  }
  // The host's groups in their order; each kept group goes out just before the host group
  // that followed it in the file, the rest at the end.
  const std::vector<Place> hostPlaces = placesOf(host), filePlaces = placesOf(file);
  std::map<Place, std::size_t> inFile;
  for (std::size_t i = 0; i < file.size(); ++i) inFile.emplace(filePlaces[i], i);
  std::map<Place, bool> inHost;
  for (const Place& place : hostPlaces) inHost.emplace(place, true);
  std::size_t next = 0;
  const auto keptUpTo = [&](std::size_t end) {
    for (; next < end; ++next)
      if (!inHost.count(filePlaces[next])) out.write(file[next].code, file[next].value);
  };
  for (std::size_t i = 0; i < host.size(); ++i) {
    if (auto it = inFile.find(hostPlaces[i]); it != inFile.end() && it->second >= next) keptUpTo(it->second + 1);
    out.write(host[i].code, host[i].value);
  }
  keptUpTo(file.size());
}

}  // namespace host::dxf
