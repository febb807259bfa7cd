#include "DxfReader.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <limits>

#include "AcDbEntity.h"
#include "AcDbLayout.h"
#include "AcDbProxyObject.h"
#include "AcDbSymbolTable.h"
#include "AcRxClass.h"
#include "HostDwgItemFiler.h"
#include "HostDxfCommon.h"
#include "HostReadNotices.h"
#include "HostResbuf.h"
#include "DxfKeptGroups.h"
#include "HostText.h"

namespace host::dxf {

namespace {

// A group as the file held it, for a record kept whole. A pair whose code line is no group
// code goes as both its lines, as does one whose code an item cannot hold: a code beyond 16
// bits, or the one that marks such lines among items.
HostDxfItem rawItem(const DxfTag& tag) {
  HostDxfItem raw;
  raw.value = HostDxfItem::Value::kRaw;
  if (tag.damagedPair) {
    raw.code = HostDxfItem::kNoGroupCode;
    raw.bytes = dxfDamagedPairLines(tag.value);
  } else if (tag.code <= HostDxfItem::kNoGroupCode || tag.code > std::numeric_limits<short>::max()) {
    raw.code = HostDxfItem::kNoGroupCode;
    raw.bytes = std::to_string(tag.code) + '\n' + std::string(tag.value);
  } else {
    raw.code = static_cast<short>(tag.code);
    raw.bytes = tag.value;
  }
  return raw;
}

std::string badCodeText(const DxfTag& tag) {
  std::string_view codeLine;
  dxfDamagedPairLines(tag.value, &codeLine);
  return "bad group code " + host::quotedText(codeLine, 40, true) + " at line " + std::to_string(tag.line);
}

// Only a dimension style names records of other tables in its handle groups.
bool takesNames(const Record& record, bool entity) { return !entity && record.type == "DIMSTYLE"; }

HostResbufKind groupKind(int code) {
  if (code <= 0 || code >= 5000) return HostResbufKind::kNone;
  return hostResbufKind(code);
}

}  // namespace

bool toItems(const std::vector<DxfTag>& tags, std::size_t from, std::size_t to, std::vector<HostDxfItem>& items,
             std::string& error, std::vector<std::size_t>* graphicsTags, bool keepText,
             const HandleOfName* handleOfName) {
  std::string refused;
  // A damaged owner group kept ahead of the entity part (DxfReader::parse) does not hide it.
  AcDbHandle owner;
  const std::size_t part = from + 1 < to && tags[from].code == 330 && !tags[from].toHandle(owner) ? from + 1 : from;
  bool entityPart = graphicsTags != nullptr && part < to && tags[part].code == AcDb::kDxfSubclass &&
                    tags[part].value == "AcDbEntity";
  for (std::size_t i = from; i < to; ++i) {
    const DxfTag& tag = tags[i];
    if (entityPart && i > part) {
      if (tag.code == AcDb::kDxfSubclass) {
        entityPart = false;
      } else if (tag.code == 92 || tag.code == 160 || tag.code == 310) {  // the size in 92, or 160 in newer files
        if (tag.code == 310) graphicsTags->push_back(i);
        continue;
      }
    }
    const std::size_t start = i;
    HostDxfItem item;
    item.code = static_cast<short>(tag.code);
    bool ok = true;
    std::string why;
    if (tag.damagedPair) why = badCodeText(tag);
    switch (why.empty() ? groupKind(tag.code) : HostResbufKind::kNone) {
      case HostResbufKind::kText:
        item.value = HostDxfItem::Value::kText;
        item.bytes = tag.text();
        break;
      case HostResbufKind::kInt16:
      case HostResbufKind::kInt32: {
        // The Boolean writers keep the whole integer in any integer group, so a 16-bit group
        // may hold 32 bits; another program may write a 32-bit value unsigned. The item keeps
        // the bits and whether the file held them above INT32_MAX, so that a reader can refuse
        // a value wider than its field (hostItemInteger) rather than take its low half.
        std::int64_t value = 0;
        ok = tag.toInteger(value) && value >= INT32_MIN && value <= UINT32_MAX;
        item.value = HostDxfItem::Value::kInteger;
        item.integer = static_cast<Adesk::Int32>(static_cast<std::uint32_t>(value));
        item.unsignedInteger = value > INT32_MAX;
        break;
      }
      case HostResbufKind::kInt64:
        item.value = HostDxfItem::Value::kInteger64;
        ok = tag.toInteger(item.integer64);
        break;
      case HostResbufKind::kReal:
        item.value = HostDxfItem::Value::kReal;
        ok = tag.toDouble(item.coordinates[0]);
        break;
      case HostResbufKind::kPoint: {
        item.value = HostDxfItem::Value::kPoint;
        ok = tag.toDouble(item.coordinates[0]);
        if (ok && (i + 1 >= to || tags[i + 1].code != tag.code + 10)) {
          why = "point group " + std::to_string(tag.code) + " without its y group " + std::to_string(tag.code + 10);
          ok = false;
          break;
        }
        ok = ok && tags[++i].toDouble(item.coordinates[1]);
        item.dimensions = 2;
        if (ok && i + 1 < to && tags[i + 1].code == tag.code + 20) {
          ok = tags[++i].toDouble(item.coordinates[2]);
          item.dimensions = 3;
        }
        break;
      }
      case HostResbufKind::kBinary:
        item.value = HostDxfItem::Value::kBinary;
        ok = tag.toBytes(item.bytes) && item.bytes.size() <= 32767;
        break;
      case HostResbufKind::kEntityName:
        // An empty handle group (some writers leave one for a reference they do not set)
        // names nothing: a null reference.
        item.value = HostDxfItem::Value::kHandle;
        ok = tag.toHandle(item.handle) || tag.value.find_first_not_of(" \t") == std::string_view::npos ||
             (handleOfName != nullptr && (*handleOfName)(tag, item.handle));
        break;
      case HostResbufKind::kNone:
        if (why.empty()) why = "unknown group code " + std::to_string(tag.code);
        ok = false;
        break;
    }
    if (!ok) {
      if (why.empty())
        why = "bad value " + host::quotedText(tags[i].value) + " in group " + std::to_string(tags[i].code);
      if (!keepText) {
        error = std::move(why);
        return false;
      }
      if (refused.empty()) refused = std::move(why);
      // The groups taken for the item go on as the file held them.
      for (std::size_t at = start; at <= i; ++at) items.push_back(rawItem(tags[at]));
      continue;
    }
    items.push_back(std::move(item));
  }
  if (refused.empty()) return true;
  error = std::move(refused);
  return false;
}

AcDbObjectId DxfReader::idOf(AcDbHandle handle, bool create) {
  AcDbObjectId id;
  if (handle.isNull() || m_db->getAcDbObjectId(id, create, handle) != Acad::eOk) return AcDbObjectId::kNull;
  return id;
}

// Takes the object part off the record and turns the rest into items. False, with the
// problem reported, for a damaged record.
bool DxfReader::parse(const Record& record, std::size_t first, bool entity, Parsed& out, bool mayKeep) {
  const auto& tags = record.tags;
  std::size_t i = first;
  bool haveHandle = false;
  const auto fail = [&](const std::string& message) {
    problem(record, out.handleText, message + "; the record is left out");
    return false;
  };
  std::string badOwner;
  while (i < tags.size()) {
    const DxfTag& tag = tags[i];
    // A damaged pair where the handle should be leaves nothing to keep the record under.
    if (tag.damagedPair && !haveHandle) return fail("damaged record (" + badCodeText(tag) + ")");
    if ((tag.code == 5 || tag.code == 105) && !haveHandle) {
      out.handleText = tag.value;
      if (!tag.toHandle(out.handle) || out.handle.isNull()) return fail("bad handle " + host::quotedText(tag.value));
      haveHandle = true;
      ++i;
    } else if (tag.code == 102 && !tag.value.empty() && tag.value[0] == '{') {
      const std::string group(tag.value.substr(1));
      for (++i; i < tags.size() && !(tags[i].code == 102 && tags[i].value == "}"); ++i) {
        AcDbHandle handle;
        if (tags[i].damagedPair) return fail("damaged record (" + badCodeText(tags[i]) + ")");
        if ((tags[i].code == 330 || tags[i].code == 360) && !tags[i].toHandle(handle))
          return fail("bad handle " + host::quotedText(tags[i].value) + " in group " + group);
        if (group == "ACAD_REACTORS" && tags[i].code == 330) {
          if (handle.isNull()) ++out.nullReactors;
          else out.reactors.push_back(handle);
        }
        if (group == "ACAD_XDICTIONARY" && tags[i].code == 360) out.extensionDictionary = handle;
      }
      if (i >= tags.size()) return fail("application group " + group + " without its closing 102 group");
      if (group != "ACAD_REACTORS" && group != "ACAD_XDICTIONARY")
        problem(record, out.handleText, "application group " + group + " is not kept");
      ++i;
    } else if (tag.code == 330 && !out.owner) {
      AcDbHandle owner;
      if (!tag.toHandle(owner)) {
        if (!mayKeep) return fail("bad owner handle " + host::quotedText(tag.value));
        // It goes on with the record's own groups as it came, in place of the owner the
        // record would be written with (dxfProxyHoldsItsOwnerGroup).
        badOwner = "bad owner handle " + host::quotedText(tag.value);
        break;
      }
      out.owner = owner;
      ++i;
    } else {
      break;
    }
  }
  std::size_t xdata = i;
  while (xdata < tags.size() && tags[xdata].code != AcDb::kDxfRegAppName) ++xdata;
  std::string error;
  out.itemsFrom = i;
  out.itemsTo = xdata;
  out.items.reserve(xdata - i);
  const HandleOfName named = [&](const DxfTag& tag, AcDbHandle& handle) { return handleOfName(record, tag, handle); };
  if (!toItems(tags, i, xdata, out.items, error, entity ? &out.graphicsTags : nullptr, false,
               takesNames(record, entity) ? &named : nullptr)) {
    if (!mayKeep) return fail(error);
    out.unreadable = badOwner.empty() ? error : badOwner;
    keepGroups(record, out, entity, false);
  } else if (!toItems(tags, xdata, tags.size(), out.xdata, error)) {
    if (!mayKeep) return fail("extended data: " + error);
    out.unreadable = "extended data: " + error;
    keepGroups(record, out, entity, true);
  } else if (!out.xdata.empty()) {
    noteKeptReferences(record, out, out.xdata);
  }
  return true;
}

bool DxfReader::handleOfName(const Record& record, const DxfTag& tag, AcDbHandle& handle) {
  // The tables a dimension style's handle groups point into: its text style, its arrow
  // blocks, its linetypes.
  AcDbObjectId table;
  const char* kind = "";
  if (tag.code == 340) {
    table = m_known.textStyleTable;
    kind = "text style";
  } else if (tag.code >= 341 && tag.code <= 344) {
    table = m_known.blockTable;
    kind = "block";
  } else if (tag.code >= 345 && tag.code <= 347) {
    table = m_known.linetypeTable;
    kind = "linetype";
  }
  if (table.isNull()) return false;
  const std::string name = tag.text();
  const AcDbObjectId id = recordIn(table, name.c_str());
  if (id.isNull()) return false;
  handle = id.handle();
  m_report.notice(record.type, handleTextOf(record), tag.line,
                  "group " + std::to_string(tag.code) + " holds the name " + host::quotedText(name) +
                      " where a handle belongs; it takes the " + kind + " of that name (handle " +
                      dxfHandleText(handle) + ")");
  return true;
}

void DxfReader::noteKeptReferences(const Record& record, const Parsed& parsed, const std::vector<HostDxfItem>& items) {
  for (const HostDxfItem& item : items) {
    AcDbHandle handle = item.handle;
    // Handles written as text: 1005 of extended data, 390-399 of XRECORD data.
    const bool handleText = item.value == HostDxfItem::Value::kText &&
                            (item.code == kXDataHandle || (item.code >= 390 && item.code <= 399));
    if (handleText && !DxfTag{item.code, item.bytes}.toHandle(handle))
      problem(record, parsed.handleText,
              std::string(item.code == kXDataHandle ? "extended data: " : "") + "group " + std::to_string(item.code) +
                  " holds " + host::quotedText(item.bytes) + ", which is no handle; kept as written");
    else if ((handleText || item.value == HostDxfItem::Value::kHandle) && !handle.isNull())
      m_keptReferences.insert(handle);
  }
}

// The record's groups from its own items on, its extended data among them, every one an item
// as it came: what a proxy keeps of a record that cannot be read otherwise. Damaged extended
// data goes on raw from its first group, so that no class reader takes it for its own groups.
void DxfReader::keepGroups(const Record& record, Parsed& parsed, bool graphicsApart, bool xdataRaw) {
  parsed.rawExtendedData = parsed.rawExtendedData || xdataRaw;
  const std::size_t xdata = parsed.rawExtendedData ? parsed.itemsTo : record.tags.size();
  parsed.items.clear();
  parsed.xdata.clear();
  parsed.graphicsTags.clear();
  parsed.graphics.clear();
  std::string refused;
  const HandleOfName named = [&](const DxfTag& tag, AcDbHandle& handle) { return handleOfName(record, tag, handle); };
  toItems(record.tags, parsed.itemsFrom, xdata, parsed.items, refused, graphicsApart ? &parsed.graphicsTags : nullptr,
          true, takesNames(record, graphicsApart) ? &named : nullptr);
  for (std::size_t at = xdata; at < record.tags.size(); ++at) parsed.items.push_back(rawItem(record.tags[at]));
}

// Whether a record that does not read is kept whole as a proxy: a custom record is, a standard
// one (a host record, or a kept one of no class entry) is left out.
bool DxfReader::keepsWhole(const Record& record, const Choice& choice) {
  if (choice.proxy) return !choice.proxyClass.className.empty() && !isStandardRecord(record, choice);
  return choice.cls != nullptr && dxfHostRecordName(choice.cls->name()) == nullptr;
}

bool DxfReader::decodeGraphics(const Record& record, const Choice& choice, Parsed& parsed) {
  if (!parsed.graphics.empty()) return true;
  std::string chunk;
  for (std::size_t at : parsed.graphicsTags) {
    const DxfTag& tag = record.tags[at];
    if (!tag.toBytes(chunk) || chunk.size() > 32767) {
      const std::string bad = "bad value " + host::quotedText(tag.value) + " in group 310";
      parsed.graphics.clear();
      if (!keepsWhole(record, choice)) {
        problem(record, parsed.handleText, bad + "; the record is left out");
        return false;
      }
      // The graphics stay among the record's groups as they came, and the proxy has none to draw.
      if (parsed.unreadable.empty()) {
        parsed.unreadable = bad;
        problem(record, parsed.handleText, bad + "; kept unchanged as a proxy");
      }
      keepGroups(record, parsed, false, false);
      return true;
    }
    parsed.graphics.insert(parsed.graphics.end(), chunk.begin(), chunk.end());
  }
  return true;
}

void DxfReader::setGraphicsAside(const Record& record, const Parsed& parsed, const AcDbObject* object) {
  const auto* entity = AcDbEntity::cast(object);
  if (entity == nullptr) return;
  if (entity->isA() != m_testedClass) {
    m_testedClass = entity->isA();
    m_classTest = HostReadGraphics::testFor(*entity);
  }
  if (m_classTest == nullptr) return;
  const std::string_view first = record.tags[parsed.graphicsTags.front()].value;
  const std::string_view last = record.tags[parsed.graphicsTags.back()].value;
  m_graphicsAside.push_back(
      {object->objectId(), m_classTest,
       std::string_view(first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data()))});
}

// Makes the object resident under its handle; a handle the file gives twice, or none,
// gets a new one. A record without a handle group is what writers of the older form write: a
// notice names it.
bool DxfReader::add(const Record& record, AcDbObject* object, Parsed& parsed, AcDbObjectId& id) {
  if (!parsed.handle.isNull()) {
    const Acad::ErrorStatus es = m_db->hostAddObjectWithHandle(id, object, parsed.handle);
    if (es == Acad::eOk) return true;
    if (es != Acad::eDuplicateKey) return false;
  }
  // Above every handle of the file, so that no record read later finds its own taken.
  reserveHandles();
  const AcDbHandle fresh = m_db->hostNewHandle();
  if (!parsed.handle.isNull())
    problem(record, parsed.handleText, "handle given twice; the record gets handle " + dxfHandleText(fresh));
  else if (handleTextOf(record).empty())
    noteNewHandle(record.type, fresh, record.line);
  parsed.handle = fresh;
  return m_db->hostAddObjectWithHandle(id, object, fresh) == Acad::eOk;
}

// Reads a record into a new resident object of its class, or a proxy. Null (reported)
// when it does not read.
AcDbObject* DxfReader::readRecord(const Record& record, std::size_t first, Context context, AcDbObjectId owner,
                                  Parsed& parsed) {
  const bool entity = context == Context::kEntity;
  m_groupsLeftOut = false;
  if (!parse(record, first, entity, parsed, true)) return nullptr;
  Choice choice = choose(record, entity);
  if (!parsed.unreadable.empty() && context == Context::kTable && !parsed.rawExtendedData) {
    // A table record keeps what reads of it: the groups that do not are left out, named.
    parsed.items.erase(std::remove_if(parsed.items.begin(), parsed.items.end(),
                                      [](const HostDxfItem& item) { return item.value == HostDxfItem::Value::kRaw; }),
                       parsed.items.end());
    problem(record, parsed.handleText, parsed.unreadable + "; the group is left out, the record kept");
    parsed.unreadable.clear();
    m_groupsLeftOut = true;
  }
  if (!parsed.unreadable.empty()) {
    if (!keepsWhole(record, choice)) {
      problem(record, parsed.handleText, parsed.unreadable + "; the record is left out");
      return nullptr;
    }
    problem(record, parsed.handleText, parsed.unreadable + "; kept unchanged as a proxy");
    standIn(choice);
  }
  if (choice.proxy && !decodeGraphics(record, choice, parsed)) return nullptr;
  if (choice.proxy && parsed.unreadable.empty() && record.type == "XRECORD")
    noteKeptReferences(record, parsed, parsed.items);
  AcDbObject* object = newObject(record, choice, parsed, entity);
  if (object == nullptr) return nullptr;
  AcDbObjectId id;
  if (!add(record, object, parsed, id)) {
    problem(record, parsed.handleText, "cannot be added to the drawing; left out");
    delete object;
    return nullptr;
  }

  ObjectPart part;
  part.reactors = reactorsOf(record, parsed);
  part.owner = !owner.isNull() ? owner : (parsed.owner ? idOf(*parsed.owner) : AcDbObjectId::kNull);
  if (owner.isNull() && parsed.owner && !parsed.owner->isNull()) m_ownerHandles.insert(*parsed.owner);
  // A record that stands where its owner group does not say (an entity of a block, a table's
  // record) belongs where it stands, and names that owner when written: said, so that the change
  // of the group is not silent.
  if (!owner.isNull() && parsed.owner && *parsed.owner != owner.handle())
    m_report.notice(record.type, parsed.handleText, record.line,
                    "its owner group names another record than the one it stands in; it names the one it stands "
                    "in when written");
  part.extensionDictionary = idOf(parsed.extensionDictionary);

  // The object stays open for write, as a new object, until it is read whole; closing it
  // quietly afterwards tells no one, since reading changes nothing.
  bool opened = openForReading(object);
  if (!choice.proxy && !readFields(record, choice, parsed, part, object, opened)) return nullptr;
  if (!choice.proxy && dxfHostRecordName(object->isA()->name()) != nullptr) {
    std::string_view groups = groupsSpan(m_text, record.tags, parsed.itemsFrom, parsed.itemsTo);
    if (m_groupsLeftOut) {
      // The groups read, without those left out: the file's text would bring them back.
      DxfTagWriter text;
      writeItems(text, parsed.items, [](AcDbObjectId ref) { return dxfHandleText(ref.handle()); });
      groups = m_groupsRead.emplace_back(text.release());
    }
    m_hostRecordGroups.emplace_back(object->objectId(), groups);
    for (const HostDxfItem& item : parsed.items)
      if (item.value == HostDxfItem::Value::kHandle && !item.handle.isNull()) m_standardReferences.insert(item.handle);
  }
  if (choice.proxy) {
    ++m_proxiesMade;
    setObjectPart(object, part.owner, part.reactors, part.extensionDictionary);
    dxfReadProxyEntityPart(object, m_db);
  } else if (!parsed.graphicsTags.empty()) {
    setGraphicsAside(record, parsed, object);
  }
  std::string fault;
  if (!parsed.xdata.empty() && hostReadXDataDxf(object, parsed.xdata, &fault) != Acad::eOk) {
    if (!keepsWhole(record, choice)) {
      problem(record, parsed.handleText, "damaged extended data (" + fault + "); the extended data is left out");
    } else {
      // Extended data out of place may hold the record's own groups: the proxy keeps them all.
      problem(record, parsed.handleText, "damaged extended data (" + fault + "); kept unchanged as a proxy");
      keepGroups(record, parsed, entity, true);
      if (!decodeGraphics(record, choice, parsed) || !keepAsProxy(record, choice, parsed, object, opened))
        return nullptr;
      setObjectPart(object, part.owner, part.reactors, part.extensionDictionary);
      dxfReadProxyEntityPart(object, m_db);
    }
  }
  finishReading(object, opened);
  return object;
}

std::vector<AcDbObjectId> DxfReader::reactorsOf(const Record& record, const Parsed& parsed) {
  std::vector<AcDbObjectId> reactors;
  reactors.reserve(parsed.reactors.size());
  for (AcDbHandle handle : parsed.reactors) reactors.push_back(idOf(handle));
  if (parsed.nullReactors > 0)
    m_report.notice(record.type, parsed.handleText, record.line,
                    "its reactor group holds a null entry, which names nothing; it is not kept");
  return reactors;
}

// An object of the chosen class, or a proxy; null (reported) when there is none of the kind
// the section holds.
AcDbObject* DxfReader::newObject(const Record& record, const Choice& choice, const Parsed& parsed, bool entity) {
  AcDbObject* object = nullptr;
  if (choice.proxy) {
    object = dxfMakeProxy(choice.proxyClass, parsed.items, parsed.graphics);
    // A class that is there but cannot read the record has been named already.
    if (choice.cls == nullptr && !isStandardRecord(record, choice))
      m_report.notice(record.type, parsed.handleText, record.line,
                      choice.proxyClass.className.empty()
                          ? "record type " + record.type + " is unknown; kept as a proxy"
                          : "class " + choice.proxyClass.className + " (application " + choice.proxyClass.appName +
                                ") is not available; kept as a proxy");
  } else {
    object = make(choice.cls);
    if (object == nullptr) {
      problem(record, parsed.handleText, "class " + std::string(choice.cls->name()) + " cannot be made; left out");
      return nullptr;
    }
  }
  if ((AcDbEntity::cast(object) != nullptr) != entity) {
    problem(record, parsed.handleText,
            entity ? "an object where entities belong; left out" : "an entity outside any block; left out");
    delete object;
    return nullptr;
  }
  return object;
}

// The object part and the record's own items through the class's reader. A custom class
// whose reader fails, and any that answers eMakeMeProxy, leaves a proxy in its place; false
// (reported, the object erased) for a host record that does not read.
bool DxfReader::readFields(const Record& record, Choice& choice, Parsed& parsed, const ObjectPart& part,
                           AcDbObject*& object, bool& opened) {
  setObjectPart(object, part.owner, part.reactors, part.extensionDictionary);
  std::string message;
  std::size_t failedAt = 0;
  Acad::ErrorStatus es = readOwnItems(object, parsed, message, &failedAt);
  const bool custom = dxfHostRecordName(choice.cls->name()) == nullptr;
  // A symbol table record whose reader refuses one of its groups (a value out of range) is
  // read again without it, and the group is named: the record and its other groups stay.
  const bool tableRecord = dynamic_cast<AcDbSymbolTableRecord*>(object) != nullptr;
  for (std::size_t tries = parsed.items.size(); es == Acad::eBadDxfSequence && tableRecord && tries > 0; --tries) {
    if (failedAt == 0 || failedAt > parsed.items.size()) break;
    // The item the reader took last is the one it refused where the message names its group
    // (not so for a record that lacks its marker or name).
    const HostDxfItem& bad = parsed.items[failedAt - 1];
    const std::string named = "group code " + std::to_string(bad.code);
    const std::size_t at = message.find(named);
    const std::size_t after = at + named.size();
    if (bad.code == AcDb::kDxfSubclass || bad.code == 2 || at == std::string::npos ||
        (after < message.size() && std::isdigit(static_cast<unsigned char>(message[after])) != 0))
      break;
    problem(record, parsed.handleText,
            "does not read (" + hostStatusText(es) + (message.empty() ? "" : ": " + message) +
                "); the group is left out, the record kept");
    parsed.items.erase(parsed.items.begin() + static_cast<std::ptrdiff_t>(failedAt - 1));
    m_groupsLeftOut = true;
    message.clear();
    es = readOwnItems(object, parsed, message, &failedAt);
  }
  if (es != Acad::eOk && (custom || es == Acad::eMakeMeProxy)) {
    if (!decodeGraphics(record, choice, parsed)) {
      finishReading(object, opened);
      object->hostSetErased(true);
      return false;
    }
    if (es != Acad::eMakeMeProxy)
      problem(record, parsed.handleText,
              "the reader of " + std::string(choice.cls->name()) + " failed (" + hostStatusText(es) +
                  (message.empty() ? "" : ": " + message) + "); kept as a proxy");
    else
      m_report.notice(record.type, parsed.handleText, record.line,
                      "a newer record than class " + std::string(choice.cls->name()) +
                          " reads; kept unchanged as a proxy");
    if (!keepAsProxy(record, choice, parsed, object, opened)) return false;
    if (es == Acad::eMakeMeProxy) hostNoteNewerRecord(object);
    return true;
  }
  if (es != Acad::eOk) {
    problem(record, parsed.handleText,
            "does not read (" + hostStatusText(es) + (message.empty() ? "" : ": " + message) +
                "); the record is left out");
    finishReading(object, opened);
    object->hostSetErased(true);
    return false;
  }
  return true;
}

Acad::ErrorStatus DxfReader::readOwnItems(AcDbObject* object, Parsed& parsed, std::string& message,
                                          std::size_t* readTo) {
  HostDxfItemFiler filer(AcDb::kFileFiler);
  filer.setReadingDatabase(m_db);
  filer.setDwgVersion(m_version, AcDb::kMReleaseCurrent);
  // The parsed items are lent to the filer, not copied, and come back after the read.
  const bool lent = filer.borrowItems(parsed.items);
  if (!lent) {
    filer.reserveItems(parsed.items.size());
    for (const HostDxfItem& item : parsed.items) filer.appendItem(item);
  }
  Acad::ErrorStatus es = Acad::eOk;
  HostReadNotices::RecordRead reading(*object);
  try {
    es = object->dxfInFields(&filer);
  } catch (const std::exception& e) {
    es = Acad::eBadDxfSequence;
    message = e.what();
  }
  if (readTo != nullptr) *readTo = filer.readPosition();
  if (lent) filer.giveBackItems(parsed.items);
  if (es == Acad::eOk && filer.filerStatus() != Acad::eOk) es = filer.filerStatus();
  if (es == Acad::eOk) reading.readWhole();
  if (message.empty()) message = filer.errorMessage();
  return es;
}

// The record is kept whole in a proxy in the object's place.
bool DxfReader::keepAsProxy(const Record& record, Choice& choice, const Parsed& parsed, AcDbObject*& object,
                            bool& opened) {
  standIn(choice);
  if (opened) object->cancel();
  AcDbObject* proxy = dxfMakeProxy(choice.proxyClass, parsed.items, parsed.graphics);
  if (!dxfReplaceWithProxy(object, proxy)) {
    delete proxy;
    finishReading(object, false);
    object->hostSetErased(true);
    problem(record, parsed.handleText, "cannot be kept as a proxy; left out");
    return false;
  }
  object = proxy;
  opened = openForReading(object);
  return true;
}

// The choice becomes a proxy that stands for its class.
void DxfReader::standIn(Choice& choice) {
  if (choice.proxy) return;
  choice.proxyClass.className = choice.cls->name();
  choice.proxyClass.appName = choice.cls->appName() ? choice.cls->appName() : "";
  choice.proxyClass.proxyFlags = choice.cls->proxyFlags();
  choice.proxy = true;
}

bool isLive(AcDbObjectId id) {
  const AcDbObject* object = id.hostObject();
  return object != nullptr && !object->isErased();
}

bool isLiveBlock(AcDbObjectId id) {
  return isLive(id) && dynamic_cast<const AcDbBlockTableRecord*>(id.hostObject()) != nullptr;
}

bool isLiveLayout(AcDbObjectId id) { return isLive(id) && AcDbLayout::cast(id.hostObject()) != nullptr; }

// Sets the owner, persistent reactors and extension dictionary through the object part of
// the object's DWG record, the one place that holds them.
void setObjectPart(AcDbObject* object, AcDbObjectId owner, const std::vector<AcDbObjectId>& reactors,
                   AcDbObjectId extensionDictionary, bool keepExtendedData) {
  HostDwgItemFiler part(AcDb::kFileFiler);
  part.writeSoftPointerId(owner);
  part.writeInt32(static_cast<Adesk::Int32>(reactors.size()));
  for (AcDbObjectId id : reactors) part.writeSoftPointerId(id);
  part.writeHardOwnershipId(extensionDictionary);
  if (keepExtendedData) {
    // A copy filer carries no object part: what the object files to it is its extended data alone.
    HostDwgItemFiler xdata(AcDb::kCopyFiler);
    object->AcDbObject::dwgOutFields(&xdata);
    std::vector<HostDwgItem> items = part.items();
    items.insert(items.end(), xdata.items().begin(), xdata.items().end());
    part.swapItems(items);
  } else {
    part.writeInt32(0);
  }
  part.rewind();
  object->AcDbObject::dwgInFields(&part);
}

bool dropLinksNamingNothing(AcDbObject* object, const std::set<AcDbObjectId>& missing,
                            std::set<AcDbHandle>& dropped) {
  std::vector<AcDbObjectId> reactors;
  bool drops = false;
  for (void* entry : *object->reactors()) {
    if (!acdbIsPersistentReactor(entry)) continue;
    const AcDbObjectId reactor = acdbPersistentReactorObjectId(entry);
    if (missing.count(reactor) == 0) {
      reactors.push_back(reactor);
      continue;
    }
    dropped.insert(reactor.handle());
    drops = true;
  }
  AcDbObjectId dictionary = object->extensionDictionary();
  if (missing.count(dictionary) != 0) {
    dropped.insert(dictionary.handle());
    dictionary = AcDbObjectId::kNull;
    drops = true;
  }
  if (drops) setObjectPart(object, object->ownerId(), reactors, dictionary, true);
  return drops;
}

// Opens a resident object for write the way a new one opens (a layer lock does not stop
// the reader) and closes it quietly: reading a drawing notifies no one.
bool openForReading(AcDbObject* object) {
  if (object->isWriteEnabled()) return false;
  object->hostSetNewObject(true);
  return object->hostOpen(AcDb::kForWrite, true) == Acad::eOk;
}

void finishReading(AcDbObject* object, bool opened) {
  if (opened) object->cancel();
  object->hostSetNewObject(false);
}

}  // namespace host::dxf
