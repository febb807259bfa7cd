#include "DxfKeptGroups.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <exception>
#include <map>
#include <set>
#include <tuple>

#include "AcDbLayout.h"
#include "AcDbObject.h"
#include "AcDbViewport.h"
#include "DxfReader.h"
#include "HostResbuf.h"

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

// Tags and the host's items alike.
template <typename Group>
std::vector<Place> placesOf(const std::vector<Group>& groups) {
  std::vector<Place> places;
  places.reserve(groups.size());
  std::map<std::pair<int, int>, int> seen;
  int subclass = 0;
  for (const Group& group : groups) {
    if (group.code == AcDb::kDxfSubclass) ++subclass;
    // A dictionary entry is the same entry whether it owns its object (360) or not (350).
    const int code = group.code == 360 ? 350 : group.code;
    places.emplace_back(subclass, code, seen[{subclass, code}]++);
  }
  return places;
}

}  // namespace

void writeItem(DxfTagWriter& out, const HostDxfItem& item, const HandleText& handleText) {
  switch (item.value) {
    case HostDxfItem::Value::kText: out.writeText(item.code, item.bytes); break;
    case HostDxfItem::Value::kInteger:
      out.writeInteger(item.code, item.unsignedInteger ? std::int64_t{static_cast<std::uint32_t>(item.integer)}
                                                       : std::int64_t{item.integer});
      break;
    case HostDxfItem::Value::kInteger64: out.writeInteger(item.code, item.integer64); break;
    case HostDxfItem::Value::kReal: out.writeDouble(item.code, item.coordinates[0]); break;
    case HostDxfItem::Value::kPoint: out.writePoint(item.code, item.coordinates, item.dimensions); break;
    case HostDxfItem::Value::kBinary: out.writeBytes(item.code, item.bytes); break;
    case HostDxfItem::Value::kId: out.write(item.code, handleText(item.id)); break;
    case HostDxfItem::Value::kHandle: out.writeHandle(item.code, item.handle); break;
    case HostDxfItem::Value::kRaw:
      if (item.code == HostDxfItem::kNoGroupCode) out.writeLines(item.bytes);
      else out.write(item.code, item.bytes);
      break;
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

namespace {

bool isPointStart(int code) { return code > 0 && code < 5000 && hostResbufKind(code) == HostResbufKind::kPoint; }

// How many tags the group at j takes: a point its y and z groups too.
std::size_t groupLength(const std::vector<DxfTag>& tags, std::size_t j) {
  if (!isPointStart(tags[j].code) || j + 1 >= tags.size() || tags[j + 1].code != tags[j].code + 10) return 1;
  return j + 2 < tags.size() && tags[j + 2].code == tags[j].code + 20 ? 3 : 2;
}

bool textEquals(const DxfTag& tag, std::string_view text) {
  if (tag.value.find('^') == std::string_view::npos) return tag.value == text;
  return tag.text() == text;
}

bool realEquals(const DxfTag& tag, double value) {
  double read = 0.0;
  return tag.toDouble(read) && read == value;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Whether the host's item and the file's group at j hold the same value, numbers as numbers
// and a point's missing z as 0; length: the file's tags it takes.
bool sameGroup(const HostDxfItem& item, const std::vector<DxfTag>& tags, std::size_t j, std::size_t& length) {
  const DxfTag& tag = tags[j];
  length = 1;
  if (tag.code != item.code) return false;
  std::int64_t integer = 0;
  AcDbHandle handle;
  switch (item.value) {
    case HostDxfItem::Value::kText: return textEquals(tag, item.bytes);
    case HostDxfItem::Value::kInteger:
      return tag.toInteger(integer) && static_cast<std::uint32_t>(integer) == static_cast<std::uint32_t>(item.integer);
    case HostDxfItem::Value::kInteger64: return tag.toInteger(integer) && integer == item.integer64;
    case HostDxfItem::Value::kReal: return realEquals(tag, item.coordinates[0]);
    case HostDxfItem::Value::kPoint: {
      length = groupLength(tags, j);
      if (length < 2 || !realEquals(tag, item.coordinates[0]) || !realEquals(tags[j + 1], item.coordinates[1]))
        return false;
      const double z = item.dimensions == 3 ? item.coordinates[2] : 0.0;
      return length == 3 ? realEquals(tags[j + 2], z) : z == 0.0;
    }
    case HostDxfItem::Value::kBinary: {
      std::string bytes;
      return tag.toBytes(bytes) && bytes == item.bytes;
    }
    // A reference to a handle no record has is written as 0: the file's handle is kept instead.
    case HostDxfItem::Value::kId:
      return tag.toHandle(handle) &&
             handle == (item.id.isNull() || item.id.hostObject() == nullptr ? AcDbHandle() : item.id.handle());
    case HostDxfItem::Value::kHandle: return tag.toHandle(handle) && handle == item.handle;
    case HostDxfItem::Value::kRaw: return tag.value == item.bytes;
  }
  return false;
}

// The groups a writer may leave out, at the value a reader takes then: what the host leaves
// out itself and what common writers write all the same.
enum class Default { kNone, kZero, kOne, kByLayerColor, kByLayerWeight, kByLayerName, kStandard, kNormal };

Default defaultOf(std::string_view subclass, int code) {
  switch (code) {
    case 39: return Default::kZero;
    case 210: return Default::kNormal;
    default: break;
  }
  if (subclass == "AcDbEntity") {
    switch (code) {
      case 60: case 67: return Default::kZero;
      case 48: return Default::kOne;
      case 62: return Default::kByLayerColor;
      case 370: return Default::kByLayerWeight;
      case 6: return Default::kByLayerName;
      default: return Default::kNone;
    }
  }
  if (subclass == "AcDbPolyline") return code == 38 || code == 43 ? Default::kZero : Default::kNone;
  if (subclass == "AcDbText") {
    switch (code) {
      case 50: case 51: case 71: case 72: case 73: return Default::kZero;
      case 41: return Default::kOne;
      case 7: return Default::kStandard;
      default: return Default::kNone;
    }
  }
  return Default::kNone;
}

bool isDefaultTag(Default kind, const std::vector<DxfTag>& tags, std::size_t j, std::size_t& length) {
  length = 1;
  double number = 0.0;
  const DxfTag& tag = tags[j];
  switch (kind) {
    case Default::kNone: return false;
    case Default::kZero: return tag.toDouble(number) && number == 0.0;
    case Default::kOne: return tag.toDouble(number) && number == 1.0;
    case Default::kByLayerColor: return tag.toDouble(number) && number == 256.0;
    case Default::kByLayerWeight: return tag.toDouble(number) && number == -1.0;
    case Default::kByLayerName: return equalsIgnoringCase(tag.value, "ByLayer");
    case Default::kStandard: return equalsIgnoringCase(tag.value, "Standard");
    case Default::kNormal: {
      length = groupLength(tags, j);
      double y = 0.0, z = 0.0;
      return length == 3 && tag.toDouble(number) && number == 0.0 && tags[j + 1].toDouble(y) && y == 0.0 &&
             tags[j + 2].toDouble(z) && z == 1.0;
    }
  }
  return false;
}

bool isDefaultItem(Default kind, const HostDxfItem& item) {
  const auto number = [&](double wanted) {
    if (item.value == HostDxfItem::Value::kReal) return item.coordinates[0] == wanted;
    return item.value == HostDxfItem::Value::kInteger && item.integer == wanted;
  };
  switch (kind) {
    case Default::kNone: return false;
    case Default::kZero: return number(0.0);
    case Default::kOne: return number(1.0);
    case Default::kByLayerColor: return number(256.0);
    case Default::kByLayerWeight: return number(-1.0);
    case Default::kByLayerName: return item.value == HostDxfItem::Value::kText && equalsIgnoringCase(item.bytes, "ByLayer");
    case Default::kStandard: return item.value == HostDxfItem::Value::kText && equalsIgnoringCase(item.bytes, "Standard");
    case Default::kNormal:
      return item.value == HostDxfItem::Value::kPoint && item.coordinates[0] == 0.0 && item.coordinates[1] == 0.0 &&
             item.coordinates[2] == 1.0;
  }
  return false;
}

// A place as the kept groups name it: "subclass,code,index"; empty: the end of the record.
std::string placeText(const std::vector<Place>& places, std::size_t i) {
  if (i >= places.size()) return "";
  const Place& place = places[i];
  return std::to_string(std::get<0>(place)) + "," + std::to_string(std::get<1>(place)) + "," +
         std::to_string(std::get<2>(place));
}

bool placeOf(std::string_view text, Place& place) {
  int parts[3] = {0, 0, 0};
  std::size_t part = 0;
  for (char c : text) {
    if (c == ',' && part < 2) {
      ++part;
    } else if (c >= '0' && c <= '9') {
      parts[part] = parts[part] * 10 + (c - '0');
      if (parts[part] > 1000000) return false;
    } else {
      return false;
    }
  }
  if (part != 2) return false;
  place = Place(parts[0], parts[1], parts[2]);
  return true;
}

// The kept groups: each run of the file's groups the host's form lacks goes after a 0 group
// "@place", the place of the host's item it went before; a host item the file held otherwise
// (or not at all) is a 0 group "~place", followed by what the file held in its place. Group
// code 0 never lies inside a record, so the kept text cannot be mistaken for a record's
// groups (the whole groups of a record, as drawings kept them before).
class KeptBuilder {
 public:
  KeptBuilder(const std::vector<HostDxfItem>& items, const std::vector<DxfTag>& tags)
      : m_places(placesOf(items)), m_tags(tags) {}

  void insert(std::size_t beforeItem, std::size_t from, std::size_t to) {
    if (from >= to) return;
    m_out.write(0, "@" + placeText(m_places, beforeItem));
    copy(from, to);
  }
  void replace(std::size_t item, std::size_t from, std::size_t to) {
    m_out.write(0, "~" + placeText(m_places, item));
    copy(from, to);
  }
  bool empty() { return m_out.size() == 0; }
  std::string release() { return m_out.release(); }

 private:
  void copy(std::size_t from, std::size_t to) {
    for (std::size_t j = from; j < to; ++j) m_out.write(m_tags[j].code, m_tags[j].value);
  }
  const std::vector<Place> m_places;
  const std::vector<DxfTag>& m_tags;
  DxfTagWriter m_out;
};

// The next group of the file, from j on and within the subclass, that holds the item.
std::size_t findLater(const HostDxfItem& item, const std::vector<DxfTag>& tags, std::size_t j) {
  for (std::size_t k = j; k < tags.size(); ++k) {
    std::size_t length = 1;
    if (sameGroup(item, tags, k, length)) return k;
    if (tags[k].code == AcDb::kDxfSubclass) break;
  }
  return SIZE_MAX;
}

// The host's items against the file's groups; false when they are the same by value.
bool compareGroups(const std::vector<HostDxfItem>& items, const std::vector<DxfTag>& tags, KeptBuilder* kept) {
  std::size_t i = 0, j = 0;
  std::string_view hostSubclass, fileSubclass;
  bool differs = false;
  const auto take = [&](std::size_t k) {
    if (tags[k].code == AcDb::kDxfSubclass) fileSubclass = tags[k].value;
  };
  while (i < items.size() || j < tags.size()) {
    std::size_t length = 1;
    if (i < items.size() && j < tags.size() && sameGroup(items[i], tags, j, length)) {
      if (items[i].code == AcDb::kDxfSubclass) hostSubclass = fileSubclass = tags[j].value;
      ++i;
      j += length;
      continue;
    }
    if (j < tags.size() && isDefaultTag(defaultOf(fileSubclass, tags[j].code), tags, j, length)) {
      j += length;
      continue;
    }
    if (i < items.size() && isDefaultItem(defaultOf(hostSubclass, items[i].code), items[i])) {
      ++i;
      continue;
    }
    differs = true;
    if (kept == nullptr) return true;
    if (i == items.size()) {  // the file's groups past the host's last
      for (std::size_t k = j; k < tags.size(); ++k) take(k);
      kept->insert(i, j, tags.size());
      j = tags.size();
      continue;
    }
    if (const std::size_t later = j < tags.size() ? findLater(items[i], tags, j) : SIZE_MAX; later != SIZE_MAX) {
      for (std::size_t k = j; k < later; ++k) take(k);
      kept->insert(i, j, later);
      j = later;
      continue;
    }
    // The host's item is not in the file as it is: what the file holds in its place, a group
    // of the same code, stands for it.
    std::size_t to = j;
    if (j < tags.size() && tags[j].code == items[i].code && tags[j].code != AcDb::kDxfSubclass) to = j + groupLength(tags, j);
    kept->replace(i, j, to);
    j = to;
    ++i;
  }
  return differs;
}

// The host's form of the object into the filer, as the file writer writes it: open for read,
// quietly; false where it does not write.
bool writeHostForm(const AcDbObject* object, HostDxfItemFiler& filer) {
  filer.clear();
  filer.setDwgVersion(AcDb::kDHL_1015, AcDb::kMReleaseCurrent);
  filer.setIncludesDefaultValues(false);
  auto* target = const_cast<AcDbObject*>(object);
  const bool opened = !target->isReadEnabled() && target->hostOpen(AcDb::kForRead, true) == Acad::eOk;
  bool written = false;
  try {
    written = object->dxfOutFields(&filer) == Acad::eOk && filer.filerStatus() == Acad::eOk;
  } catch (const std::exception&) {
    written = false;
  }
  if (opened) target->close();
  return written;
}

}  // namespace

bool keepUnmodelled(const AcDbObject* object, std::string_view fileGroups, HostDxfItemFiler& filer,
                    std::vector<DxfTag>& tags, AcDbDatabase::HostKeptRecord& kept) {
  if (!writeHostForm(object, filer)) return false;
  tags.clear();
  if (!tagsOf(fileGroups, tags)) return false;
  tags.erase(std::remove_if(tags.begin(), tags.end(), [](const DxfTag& tag) { return tag.code == 999; }), tags.end());
  // Most records come as the host would write them, by value.
  if (!compareGroups(filer.items(), tags, nullptr)) return false;
  KeptBuilder builder(filer.items(), tags);
  compareGroups(filer.items(), tags, &builder);
  if (builder.empty()) return false;
  kept.groups = builder.release();
  kept.hostForm = hostFormFingerprint(filer.items());
  return true;
}

namespace {

// A viewport's: earlier builds wrote 68 (status) as 1 for every viewport that is on, where the
// host now writes its place in the stacking order. A fingerprint of that earlier form tells a
// record unchanged when the drawing was written: it takes the current form's, with the file's
// status of 1 where it kept none. filer: the host's form as it is now.
void takeEarlierViewportForm(HostDxfItemFiler& filer, AcDbDatabase::HostKeptRecord& kept) {
  const std::uint64_t current = hostFormFingerprint(filer.items());
  if (current == kept.hostForm) return;
  std::vector<HostDxfItem> earlier = filer.items();
  bool inViewport = false;
  for (std::size_t i = 0; i < earlier.size(); ++i) {
    HostDxfItem& item = earlier[i];
    if (item.code == AcDb::kDxfSubclass) inViewport = item.bytes == "AcDbViewport";
    if (!inViewport || item.code != 68 || item.value != HostDxfItem::Value::kInteger) continue;
    if (item.integer == 0 || item.integer == 1) return;  // off, or the same in both forms
    item.integer = 1;
    if (hostFormFingerprint(earlier) != kept.hostForm) return;
    kept.hostForm = current;
    // Where nothing was kept in the status's place the file held the earlier form's 1, which
    // now goes back in its place.
    const std::string instead = "~" + placeText(placesOf(earlier), i);
    std::vector<DxfTag> tags;
    if (kept.groups.compare(0, 3, "  0") != 0 || !tagsOf(kept.groups, tags) ||
        std::any_of(tags.begin(), tags.end(), [&](const DxfTag& tag) { return tag.is(0, instead); }))
      return;
    DxfTagWriter status;
    status.write(0, instead);
    writeItem(status, item, plainHandle);
    kept.groups += status.text();
    return;
  }
}

// A layout's: a record without the paper or the flags held the earlier form's values for them,
// which are the defaults, so the host's form is that form; unchanged since, it takes them from
// the record as the file held it (the host's groups with the kept ones in place), by the DXF
// reader's own rule. filer: the host's form as it is now.
void takeEarlierLayoutForm(AcDbLayout& layout, HostDxfItemFiler& filer, AcDbDatabase::HostKeptRecord& kept) {
  if (!layout.hostReadEarlierRecord() || hostFormFingerprint(filer.items()) != kept.hostForm) return;
  DxfTagWriter text;
  writeWithKept(text, filer.items(), plainHandle, kept);
  std::vector<DxfTag> tags;
  std::vector<HostDxfItem> items;
  std::string error;
  if (!tagsOf(text.text(), tags) || !toItems(tags, 0, tags.size(), items, error)) return;
  HostDxfItemFiler file;
  for (const HostDxfItem& item : items) file.appendItem(item);
  if (layout.hostOpen(AcDb::kForWrite, true) != Acad::eOk) return;
  const Acad::ErrorStatus es = layout.hostTakePaper(&file);
  layout.cancel();  // reading is no modification
  if (es == Acad::eOk && writeHostForm(&layout, filer)) kept.hostForm = hostFormFingerprint(filer.items());
}

}  // namespace

void takeEarlierForm(AcDbObject& object, HostDxfItemFiler& filer, AcDbDatabase::HostKeptRecord& kept) {
  if (!writeHostForm(&object, filer)) return;
  if (auto* layout = AcDbLayout::cast(&object)) takeEarlierLayoutForm(*layout, filer, kept);
  else if (AcDbViewport::cast(&object) != nullptr) takeEarlierViewportForm(filer, kept);
}

std::string keptWithoutLiveKeys(const AcDbDatabase::HostKeptRecord& record, const std::vector<HostDxfItem>& fresh,
                                const std::function<bool(AcDbHandle)>& namesRecord) {
  const std::string& kept = record.groups;
  const auto isEntryId = [](int code) { return code == 350 || code == 360; };
  std::vector<std::pair<std::string_view, AcDbHandle>> live;
  for (std::size_t i = 0; i + 1 < fresh.size(); ++i)
    if (fresh[i].code == 3 && isEntryId(fresh[i + 1].code) && fresh[i + 1].value == HostDxfItem::Value::kId)
      live.emplace_back(fresh[i].bytes, fresh[i + 1].id.handle());
  std::vector<DxfTag> tags;
  // Drawings kept earlier hold the record's whole groups, merged by place: left as they are.
  if (live.empty() || kept.compare(0, 3, "  0") != 0 || !tagsOf(kept, tags)) return kept;
  // While the form is the one read, a kept entry naming a live entry's record may stand for
  // it (the file held the entries in another order); after a change (a key given again, or
  // taken by another) it would go out twice.
  const bool changed = hostFormFingerprint(fresh) != record.hostForm;
  const auto heldLive = [&](const DxfTag& key, const DxfTag& id) {
    AcDbHandle handle;
    if (!id.toHandle(handle)) return false;
    const std::string name = key.text();
    return std::any_of(live.begin(), live.end(), [&](const auto& entry) {
      return (equalsIgnoringCase(entry.first, name) && (handle.isNull() || !namesRecord(handle))) ||
             (changed && handle == entry.second);
    });
  };
  DxfTagWriter out;
  for (std::size_t j = 0; j < tags.size(); ++j) {
    if (tags[j].code == 3 && j + 1 < tags.size() && isEntryId(tags[j + 1].code) && heldLive(tags[j], tags[j + 1])) {
      ++j;
      continue;
    }
    out.write(tags[j].code, tags[j].value);
  }
  return out.release();
}

BlockEndForm blockEndForm(const AcDbBlockTableRecord& block, AcDbHandle handle) {
  BlockEndForm form;
  form.handle = handle;
  form.owner = block.objectId().handle();
  const AcDbDatabase* db = block.database();
  form.paper = block.isLayout() && (db == nullptr || block.objectId() != db->modelSpaceId());
  form.name = block.hostName();
  const char* path = "";
  block.pathName(path);
  form.path = path;
  form.origin = block.origin();
  return form;
}

std::vector<HostDxfItem> partItems(AcDbHandle owner, const HostDxfSubEntity& part) {
  std::vector<HostDxfItem> items;
  items.reserve(part.items.size() + 1);
  HostDxfItem ownerItem;
  ownerItem.code = 330;
  ownerItem.value = HostDxfItem::Value::kHandle;
  ownerItem.handle = owner;
  items.push_back(std::move(ownerItem));
  items.insert(items.end(), part.items.begin(), part.items.end());
  return items;
}

namespace {

void writeOrigin(DxfTagWriter& out, const BlockEndForm& form) {
  const double xyz[3] = {form.origin.x, form.origin.y, form.origin.z};
  out.writePoint(10, xyz, 3);
}

int ownFlags(const BlockEndForm& form) { return form.path.empty() ? 0 : 4; }

// The host's own form of the record after its 0 group.
void writeOwnBlockEnd(DxfTagWriter& out, bool begin, const BlockEndForm& form) {
  out.writeHandle(5, form.handle);
  out.writeHandle(330, form.owner);
  out.write(100, "AcDbEntity");
  if (form.paper) out.writeInteger(67, 1);
  out.write(8, "0");
  if (!begin) {
    out.write(100, "AcDbBlockEnd");
    return;
  }
  out.write(100, "AcDbBlockBegin");
  out.writeText(2, form.name);
  out.writeInteger(70, ownFlags(form));
  writeOrigin(out, form);
  out.writeText(3, form.name);
  out.writeText(1, form.path);
}

// The record's groups after its handle, without comments, and where its owner lies: the first 330 outside the
// application groups (102) before its first subclass or, where it names none, that subclass.
void partGroups(std::vector<DxfTag>& tags, std::size_t& owner) {
  tags.erase(std::remove_if(tags.begin(), tags.end(), [](const DxfTag& tag) { return tag.code == 999; }), tags.end());
  const auto handle = std::find_if(tags.begin(), tags.end(), [](const DxfTag& tag) { return tag.code == 5; });
  if (handle != tags.end()) tags.erase(handle);
  owner = tags.size();
  bool inGroup = false;
  for (std::size_t j = 0; j < tags.size() && owner == tags.size(); ++j) {
    if (tags[j].code == 102) inGroup = tags[j].value.substr(0, 1) == "{";
    else if (!inGroup && (tags[j].code == 330 || tags[j].code == AcDb::kDxfSubclass)) owner = j;
  }
}

}  // namespace

void writeBlockEnd(DxfTagWriter& out, bool begin, const BlockEndForm& form, const std::vector<DxfTag>* kept) {
  out.write(0, begin ? "BLOCK" : "ENDBLK");
  if (kept == nullptr) {
    writeOwnBlockEnd(out, begin, form);
    return;
  }
  // The name and path the kept record held: a group 3 other than the name stays as it came,
  // and so do the flags while the path is set or clear as it was.
  std::string keptName, keptPath;
  for (const DxfTag& tag : *kept) {
    if (tag.code >= 1000) break;
    if (tag.code == 2 && keptName.empty()) keptName = tag.text();
    if (tag.code == 1) keptPath = tag.text();
  }
  out.writeHandle(5, form.handle);
  bool inGroup = false, owner = false, name = false, flags = false, origin = false, path = false;
  // The host's groups the record lacks: the owner before its first subclass, the block's own
  // before its extended data.
  const auto missing = [&] {
    if (!begin) return;
    if (!name) out.writeText(2, form.name);
    if (!flags) out.writeInteger(70, ownFlags(form));
    if (!origin) writeOrigin(out, form);
    if (!path) out.writeText(1, form.path);
    name = flags = origin = path = true;
  };
  for (std::size_t i = 0; i < kept->size(); ++i) {
    const DxfTag& tag = (*kept)[i];
    if (tag.code == 102) inGroup = !tag.value.empty() && tag.value.front() == '{';
    if (tag.code == 102 || inGroup || tag.code == 5) {
      if (tag.code != 5) out.write(tag.code, tag.value);
      continue;
    }
    if ((tag.code == 100 || tag.code == 330) && !owner) {
      out.writeHandle(330, form.owner);
      owner = true;
      if (tag.code == 330) continue;
    }
    if (tag.code >= 1000) {
      missing();
      for (; i < kept->size(); ++i) out.write((*kept)[i].code, (*kept)[i].value);
      return;
    }
    switch (begin ? tag.code : -1) {
      case 2:
        if (name) out.write(tag.code, tag.value);
        else out.writeText(2, form.name);
        name = true;
        break;
      case 3:
        if (tag.text() == keptName) out.writeText(3, form.name);
        else out.write(tag.code, tag.value);
        break;
      case 1:
        out.writeText(1, form.path);
        path = true;
        break;
      case 70: {
        std::int64_t value = 0;
        if (!tag.toInteger(value)) value = ownFlags(form);
        else if (form.path.empty() != keptPath.empty()) value = form.path.empty() ? value & ~std::int64_t{4 | 8} : value | 4;
        out.writeInteger(70, value);
        flags = true;
        break;
      }
      case 10:
        writeOrigin(out, form);
        while (i + 1 < kept->size() && ((*kept)[i + 1].code == 20 || (*kept)[i + 1].code == 30)) ++i;
        origin = true;
        break;
      default: out.write(tag.code, tag.value); break;
    }
  }
  if (!owner) out.writeHandle(330, form.owner);
  missing();
}

bool isOwnBlockEnd(bool begin, const BlockEndForm& form, const std::vector<DxfTag>& groups) {
  DxfTagWriter own;
  writeOwnBlockEnd(own, begin, form);
  std::vector<DxfTag> ownTags;
  if (!tagsOf(own.text(), ownTags) || ownTags.size() != groups.size()) return false;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const DxfTag &file = groups[i], &host = ownTags[i];
    if (file.code != host.code) return false;
    // The handle is kept apart; texts as written, numbers by value.
    if (file.code == 5 || file.value == host.value) continue;
    double a = 0.0, b = 0.0;
    if (file.code == 2 || file.code == 3 || file.code == 1 || file.code == 8 || file.code == 100 ||
        !file.toDouble(a) || !host.toDouble(b) || a != b)
      return false;
  }
  return true;
}

bool keptBlockEnd(const std::string& following, bool begin, std::vector<DxfTag>& groups) {
  groups.clear();
  std::vector<DxfTag> tags;
  if (following.empty() || !tagsOf(following, tags)) return false;
  const std::string_view type = begin ? "BLOCK" : "ENDBLK";
  const auto at = std::find_if(tags.begin(), tags.end(), [&](const DxfTag& tag) { return tag.is(0, type); });
  if (at == tags.end()) return false;
  const auto end = std::find_if(at + 1, tags.end(), [](const DxfTag& tag) { return tag.code == 0; });
  groups.assign(at + 1, end);
  return true;
}

std::string keptParts(AcDbHandle owner, const std::vector<HostDxfSubEntity>& parts,
                      const std::vector<std::string_view>& records, std::vector<DxfTag>& tags) {
  if (parts.size() != records.size()) return {};
  // Most come as the host writes them, but for the owner: nothing to keep.
  bool differs = false;
  std::size_t at = 0;
  for (std::size_t i = 0; i < parts.size() && !differs; ++i) {
    tags.clear();
    if (!tagsOf(records[i], tags)) return {};
    partGroups(tags, at);
    if (at < tags.size() && tags[at].code == 330) tags.erase(tags.begin() + static_cast<std::ptrdiff_t>(at));
    differs = compareGroups(parts[i].items, tags, nullptr);
  }
  if (!differs) return {};
  DxfTagWriter out;
  const std::string ownerText = dxfHandleText(owner);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    char fingerprint[24];
    std::snprintf(fingerprint, sizeof fingerprint, "#%llx",
                  static_cast<unsigned long long>(hostFormFingerprint(partItems(owner, parts[i]))));
    out.write(0, parts[i].dxfName);
    out.write(0, fingerprint);
    tags.clear();
    if (!tagsOf(records[i], tags)) return {};
    partGroups(tags, at);
    for (std::size_t j = 0; j < tags.size(); ++j) {
      if (j == at) out.write(330, ownerText);
      if (j != at || tags[j].code != 330) out.write(tags[j].code, tags[j].value);
    }
    if (at == tags.size()) out.write(330, ownerText);
  }
  return out.release();
}

std::vector<AcDbDatabase::HostKeptRecord> keptPartsOf(const std::string& following,
                                                      const std::vector<HostDxfSubEntity>& parts) {
  std::vector<DxfTag> tags;
  std::vector<AcDbDatabase::HostKeptRecord> kept;
  if (!tagsOf(following, tags)) return {};
  std::vector<std::string> names;
  DxfTagWriter groups;
  const auto close = [&] {
    if (!names.empty()) kept.back().groups = groups.release();
  };
  for (const DxfTag& tag : tags) {
    if (tag.code == 0 && tag.value.substr(0, 1) == "#") {
      if (kept.empty()) return {};
      kept.back().hostForm = std::strtoull(std::string(tag.value.substr(1)).c_str(), nullptr, 16);
    } else if (tag.code == 0) {
      close();
      names.emplace_back(tag.value);
      kept.emplace_back();
    } else if (!kept.empty()) {
      groups.write(tag.code, tag.value);
    }
  }
  close();
  if (names.size() != parts.size()) return {};
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (names[i] != parts[i].dxfName) return {};
  return kept;
}

bool KeptRecordHandles::has(AcDbHandle handle) {
  if (!m_listed) {
    m_listed = true;
    for (const auto& [owner, handles] : m_db.hostRecordHandles().byOwner) m_handles.insert(handles.begin(), handles.end());
    for (const auto& [table, head] : m_db.hostRecordHandles().tableHeads) m_handles.insert(head);
  }
  return m_handles.count(handle) != 0;
}

bool isHostHeaderVariable(const std::string& name) {
  static const std::set<std::string> kWritten = {
      "$ACADVER", "$DWGCODEPAGE", "$HANDSEED", "$UCSORG",   "$UCSXDIR",  "$UCSYDIR",    "$PUCSORG",
      "$PUCSXDIR", "$PUCSYDIR",   "$TILEMODE", "$LUPREC",   "$AUNITS",   "$LTSCALE",    "$PROXYGRAPHICS",
      "$CLAYER",   "$CELTYPE",    "$CECOLOR",  "$TEXTSTYLE", "$DIMSTYLE", "$DIMCLRD"};
  return kWritten.count(name) != 0;
}

bool isHeaderRecordName(std::string_view name) {
  return name == "$CLAYER" || name == "$CELTYPE" || name == "$TEXTSTYLE" || name == "$DIMSTYLE";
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

namespace {

// The host's items with the kept groups beside them (see KeptBuilder). While the host's form
// is the one read, what the file held in place of an item stands for it; after a change the
// host's items win and only the groups it lacks go back, before the items they preceded.
void writeKeptRuns(DxfTagWriter& out, const std::vector<HostDxfItem>& fresh, const HandleText& handleText,
                   const std::vector<DxfTag>& kept, bool unchanged) {
  struct Run {
    std::size_t from, to;
  };
  std::map<Place, std::vector<Run>> before, instead;
  std::vector<Run> atEnd;
  for (std::size_t j = 0; j < kept.size();) {
    std::size_t to = j + 1;
    while (to < kept.size() && kept[to].code != 0) ++to;
    const std::string_view marker = kept[j].value;
    Place place;
    const bool placed = marker.size() > 1 && placeOf(marker.substr(1), place);
    if (marker.substr(0, 1) == "~") {
      if (placed) instead[place].push_back({j + 1, to});
    } else if (placed) {
      before[place].push_back({j + 1, to});
    } else {
      atEnd.push_back({j + 1, to});
    }
    j = to;
  }
  const auto runs = [&](const std::vector<Run>& list) {
    for (const Run& run : list)
      for (std::size_t k = run.from; k < run.to; ++k) out.write(kept[k].code, kept[k].value);
  };
  const std::vector<Place> places = placesOf(fresh);
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    if (auto it = before.find(places[i]); it != before.end()) {
      runs(it->second);
      before.erase(it);
    }
    if (auto it = instead.find(places[i]); unchanged && it != instead.end()) {
      runs(it->second);
      continue;
    }
    writeItem(out, fresh[i], handleText);
  }
  for (const auto& [place, list] : before) runs(list);  // their items are gone: at the end
  runs(atEnd);
}

}  // namespace

void writeWithKept(DxfTagWriter& out, const std::vector<HostDxfItem>& fresh, const HandleText& handleText,
                   const AcDbDatabase::HostKeptRecord& kept) {
  if (kept.groups.compare(0, 3, "  0") == 0) {
    std::vector<DxfTag> runs;
    if (tagsOf(kept.groups, runs)) {
      writeKeptRuns(out, fresh, handleText, runs, hostFormFingerprint(fresh) == kept.hostForm);
      return;
    }
  }
  // The whole groups of the record, as drawings kept them before.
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
