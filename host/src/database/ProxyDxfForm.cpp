// The DXF proxy form (ACAD_PROXY_OBJECT and ACAD_PROXY_ENTITY with this host's record in its
// data chunks) and a proxy's DXF items kept in a DWG item stream.
#include <algorithm>
#include <iterator>

#include "AcDbDatabase.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "ProxyRecords.h"

namespace {

// Opens the stream that hostWriteDxfItemsAsDwgItems writes. hostReadDxfItemsFromDwgItems refuses a
// stream whose first string differs, so changing this text makes streams already written
// unreadable.
constexpr char kDxfItemsTag[] = "{HOST-DXF-ITEMS}";
// The data of the DXF proxy form: this record's class and item stream, in the item byte form.
constexpr char kProxyDataTag[] = "{HOST-PROXY-RECORD}";
// decodeProxyData tests this for equality, so raising it makes records with the older number fail
// to decode unless that test is widened too.
constexpr int kProxyDataVersion = 1;
constexpr Adesk::Int32 kProxyEntityClassId = 498;
constexpr Adesk::Int32 kProxyObjectClassId = 499;
// DXF binary lines hold at most 127 bytes.
constexpr std::size_t kDxfChunk = 127;

// Splits the bytes, in order, into 310 groups of at most kDxfChunk bytes: 300 bytes go out as 127,
// 127 and 46. Empty data writes no group. Nothing here marks the length, so the caller states the
// size in a group of its own first.
void writeChunks(AcDbDxfFiler* filer, const std::vector<std::uint8_t>& data) {
  for (std::size_t at = 0; at < data.size(); at += kDxfChunk) {
    const std::size_t n = std::min(kDxfChunk, data.size() - at);
    ads_binary chunk{static_cast<short>(n),
                     reinterpret_cast<char*>(const_cast<std::uint8_t*>(data.data() + at))};
    filer->writeBinaryChunk(static_cast<AcDb::DxfCode>(310), chunk);
  }
}

// Files the record's fields as typed items and returns them as bytes. Order and types must match
// layout in decodeProxyData item for item, so a new field has to be added in both places. The
// graphics are left out: writeProxyForm sends them in their own group.
std::vector<std::uint8_t> encodeProxyData(const HostProxyRecord& record) {
  HostDwgItemFiler data;
  data.writeString(kProxyDataTag);
  data.writeInt32(kProxyDataVersion);
  data.writeString(record.className.c_str());
  data.writeString(record.dxfName.c_str());
  data.writeString(record.appName.c_str());
  data.writeInt32(record.proxyFlags);
  data.writeInt32(record.dwgVersion);
  data.writeInt32(record.maintenanceVersion);
  data.writeBool(record.isEntity);
  data.writeBytes(record.dwgBytes.data(), static_cast<Adesk::UInt32>(record.dwgBytes.size()));
  return data.toBytes();
}

// Checks the whole shape before touching record: the bytes must parse, the items must match layout
// in number and type, and tag and version must be equal. A false return therefore leaves record as
// the caller gave it.
bool decodeProxyData(const std::string& bytes, HostProxyRecord& record) {
  HostDwgItemFiler data;
  std::string error;
  if (!HostDwgItemFiler::fromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size(), data, error))
    return false;
  const auto& items = data.items();
  using T = HostDwgItemType;
  // Mirrors the ten writes of encodeProxyData. Once this has matched, the items can be read by
  // fixed index below with their types known.
  const T layout[] = {T::kString, T::kInt32, T::kString, T::kString, T::kString,
                      T::kInt32,  T::kInt32, T::kInt32,  T::kBool,   T::kBytes};
  if (items.size() != std::size(layout)) return false;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].type != layout[i]) return false;
  if (items[0].bytes != kProxyDataTag || items[1].integer != kProxyDataVersion) return false;
  record.className = items[2].bytes;
  record.dxfName = items[3].bytes;
  record.appName = items[4].bytes;
  record.proxyFlags = static_cast<int>(items[5].integer);
  record.dwgVersion = static_cast<int>(items[6].integer);
  record.maintenanceVersion = static_cast<int>(items[7].integer);
  record.isEntity = items[8].integer != 0;
  record.dwgBytes.assign(items[9].bytes.begin(), items[9].bytes.end());
  return true;
}

}  // namespace

namespace host::proxy {

// 100 AcDbProxy..., 90, 91, [92 and 310 graphics chunks], 93 and 310 data chunks, 94, 95, 70.
void writeProxyForm(const HostProxyRecord& record, AcDbDxfFiler* filer) {
  const bool entity = record.isEntity;
  filer->writeString(AcDb::kDxfSubclass, entity ? "AcDbProxyEntity" : "AcDbProxyObject");
  filer->writeInt32(static_cast<AcDb::DxfCode>(90), entity ? kProxyEntityClassId : kProxyObjectClassId);
  // The class number of the DXF class table is not known here; 0 says so.
  filer->writeInt32(static_cast<AcDb::DxfCode>(91), 0);
  if (entity) {
    filer->writeInt32(static_cast<AcDb::DxfCode>(92), static_cast<Adesk::Int32>(record.graphics.size()));
    writeChunks(filer, record.graphics);
  }
  const std::vector<std::uint8_t> data = encodeProxyData(record);
  // Group 93 counts bits, so 100 bytes of data are announced as 800, while group 92 above gives
  // the graphics' size in bytes.
  filer->writeInt32(static_cast<AcDb::DxfCode>(93), static_cast<Adesk::Int32>(data.size() * 8));
  writeChunks(filer, data);
  filer->writeInt32(static_cast<AcDb::DxfCode>(94), 0);
  // The maintenance version takes the high 16 bits and the version the low 16: version 23 with
  // maintenance 5 gives 5 x 65536 + 23 = 327703. The mask keeps the version out of the upper half.
  filer->writeInt32(static_cast<AcDb::DxfCode>(95),
                    static_cast<Adesk::Int32>((record.maintenanceVersion << 16) | (record.dwgVersion & 0xFFFF)));
  filer->writeInt16(static_cast<AcDb::DxfCode>(70), 0);
}

// 100 AcDbProxy..., 90, 91, [92 and 310 graphics chunks], 93 and 310 data chunks, object
// ids up to 94, 95, 70 — with data that this host wrote. Files of R2010 and later give the
// graphics' size in 160: the graphics of another program's proxy are read from either.
bool parseProxyForm(const std::vector<HostDxfItem>& all, std::size_t at,
                    HostProxyRecord& record, std::vector<std::uint8_t>& graphics) {
  // The bound is tested before the code, so the scan below may ask about the position just past
  // the last item.
  auto is = [&](std::size_t i, short code) { return i < all.size() && all[i].code == code; };
  if (!is(at, AcDb::kDxfSubclass)) return false;
  ++at;
  std::string data;
  bool sawData = false;
  // Gathers the run of 310 chunks that directly follows a size group. The announced size is not
  // consulted: a run ends at the first item with another code. Groups such as 90, 91, 94 and 95
  // are stepped over.
  while (at < all.size()) {
    const HostDxfItem& item = all[at++];
    if (item.code == 92 || item.code == 160 || item.code == 93) {
      std::string bytes;
      while (is(at, 310)) bytes += all[at++].bytes;
      if (item.code != 93) {
        // This is filled even when the function goes on to return false, which is how a caller
        // gets the graphics of a proxy whose data this host did not write.
        graphics.assign(bytes.begin(), bytes.end());
      } else {
        data = std::move(bytes);
        sawData = true;
      }
    }
  }
  return sawData && decodeProxyData(data, record);
}

// Replays kept items in their order, choosing the writer's call by the kind of value held, not by
// the group code. Errors of the plain writer calls are not tested one by one; the filer's status
// at the end reports them.
Acad::ErrorStatus writeDxfItems(const std::vector<HostDxfItem>& items, AcDbDatabase* db,
                                AcDbDxfFiler* filer) {
  for (const HostDxfItem& item : items) {
    const auto code = static_cast<AcDb::DxfCode>(item.code);
    const double* c = item.coordinates;
    switch (item.value) {
      case HostDxfItem::Value::kText: filer->writeString(code, item.bytes.c_str()); break;
      // A value above INT32_MAX goes on as the file held it: the item filer takes it whole.
      case HostDxfItem::Value::kInteger:
        // A value such as 3000000000 sits in the signed field as -1294967296 with unsignedInteger
        // set. Passing the whole item keeps that flag, which writeInt32 has no way to carry.
        if (auto* itemFiler = dynamic_cast<HostDxfItemFiler*>(filer); itemFiler != nullptr && item.unsignedInteger)
          itemFiler->appendItem(item);
        else
          filer->writeInt32(code, item.integer);
        break;
      // The DXF filer has no 64-bit writer: only the host's item filer takes such a value.
      case HostDxfItem::Value::kInteger64:
        if (auto* itemFiler = dynamic_cast<HostDxfItemFiler*>(filer); itemFiler != nullptr)
          itemFiler->appendItem(item);
        else
          filer->setError(Acad::eInvalidDxfCode, "a 64-bit integer in group %d", item.code);
        break;
      case HostDxfItem::Value::kReal: filer->writeDouble(code, c[0]); break;
      case HostDxfItem::Value::kPoint:
        if (item.dimensions == 2) filer->writePoint2d(code, AcGePoint2d(c[0], c[1]));
        else filer->writePoint3d(code, AcGePoint3d(c[0], c[1], c[2]));
        break;
      case HostDxfItem::Value::kBinary: {
        ads_binary chunk{static_cast<short>(item.bytes.size()), const_cast<char*>(item.bytes.data())};
        filer->writeBinaryChunk(code, chunk);
        break;
      }
      case HostDxfItem::Value::kId: filer->writeObjectId(code, item.id); break;
      case HostDxfItem::Value::kHandle: {
        AcDbObjectId id;
        // With true as second argument the database makes an entry for a handle it does not know,
        // so the reference survives although its object is absent. Without a database, or for a
        // null handle, the id stays null and is written as such.
        if (db != nullptr && !item.handle.isNull()) db->getAcDbObjectId(id, true, item.handle);
        filer->writeObjectId(code, id);
        break;
      }
      // Only the item filer carries a value that suits no writer's call.
      case HostDxfItem::Value::kRaw:
        if (auto* itemFiler = dynamic_cast<HostDxfItemFiler*>(filer)) {
          // This kind leaves the loop at once on failure, so the items before it have already been
          // written when the error comes back.
          if (Acad::ErrorStatus es = itemFiler->appendItem(item); es != Acad::eOk) return es;
        } else {
          return Acad::eInvalidDxfCode;
        }
        break;
    }
  }
  return filer->filerStatus();
}

}  // namespace host::proxy

// Files the tag, the number of items, then for each item its group code, its kind and its value.
// hostReadDxfItemsFromDwgItems takes them back in exactly this order, so the two functions must
// change together.
Acad::ErrorStatus hostWriteDxfItemsAsDwgItems(const std::vector<HostDxfItem>& items,
                                              AcDbDwgFiler* filer) {
  filer->writeString(kDxfItemsTag);
  filer->writeInt32(static_cast<Adesk::Int32>(items.size()));
  for (const HostDxfItem& item : items) {
    filer->writeInt16(item.code);
    // The enumerator's number itself goes into the stream, so renumbering HostDxfItem::Value would
    // make streams already written read as other kinds.
    filer->writeInt8(static_cast<Adesk::Int8>(item.value));
    const double* c = item.coordinates;
    switch (item.value) {
      case HostDxfItem::Value::kText: filer->writeString(item.bytes.c_str()); break;
      case HostDxfItem::Value::kInteger:
        if (item.unsignedInteger)
          filer->writeUInt32(static_cast<Adesk::UInt32>(item.integer));
        else
          filer->writeInt32(item.integer);
        break;
      case HostDxfItem::Value::kInteger64: filer->writeInt64(item.integer64); break;
      case HostDxfItem::Value::kReal: filer->writeDouble(c[0]); break;
      case HostDxfItem::Value::kPoint:
        // The dimensions go ahead of the point because the point is filed with three coordinates
        // in either case; the reader needs the number to tell a 2D point from a 3D one.
        filer->writeInt8(static_cast<Adesk::Int8>(item.dimensions));
        filer->writePoint3d(AcGePoint3d(c[0], c[1], c[2]));
        break;
      case HostDxfItem::Value::kBinary: {
        ads_binary chunk{static_cast<short>(item.bytes.size()),
                         item.bytes.empty() ? nullptr : const_cast<char*>(item.bytes.data())};
        filer->writeBChunk(chunk);
        break;
      }
      // An id is filed as its handle, so it comes back as a kHandle item, and writeDxfItems then
      // looks it up in the database it is given.
      case HostDxfItem::Value::kId: filer->writeHandle(item.id.handle()); break;
      case HostDxfItem::Value::kHandle: filer->writeHandle(item.handle); break;
      case HostDxfItem::Value::kRaw: filer->writeString(item.bytes.c_str()); break;
    }
  }
  return filer->filerStatus();
}

bool hostIsDxfItemsTag(const std::string& text) { return text == kDxfItemsTag; }

// Rebuilds the items from a stream starting at first. They collect in a local list that replaces
// dxfItems after the last check, so on false the caller's list is unchanged.
bool hostReadDxfItemsFromDwgItems(const std::vector<HostDwgItem>& items, std::size_t first,
                                  std::vector<HostDxfItem>& dxfItems) {
  using T = HostDwgItemType;
  using V = HostDxfItem::Value;
  std::size_t at = first;
  auto take = [&](T type) -> const HostDwgItem* {
    // The position moves on only when the type fits. A failed take can thus be followed by another
    // at the same place, as the integer case does with kInt32 and then kUInt32.
    if (at >= items.size() || items[at].type != type) return nullptr;
    return &items[at++];
  };
  const HostDwgItem* tag = take(T::kString);
  if (tag == nullptr || tag->bytes != kDxfItemsTag) return false;
  const HostDwgItem* count = take(T::kInt32);
  // Each kept item fills at least three stream items (code, kind, value), so a count above the
  // stream's length cannot be true.
  if (count == nullptr || count->integer < 0 ||
      static_cast<std::size_t>(count->integer) > items.size())
    return false;
  std::vector<HostDxfItem> result;
  for (Adesk::Int64 n = 0; n < count->integer; ++n) {
    const HostDwgItem* code = take(T::kInt16);
    const HostDwgItem* kind = take(T::kInt8);
    if (code == nullptr || kind == nullptr) return false;
    HostDxfItem item;
    item.code = static_cast<short>(code->integer);
    const HostDwgItem* value = nullptr;
    switch (static_cast<V>(kind->integer)) {
      case V::kText:
      case V::kRaw:
        if (!(value = take(T::kString))) return false;
        item.value = static_cast<V>(kind->integer);
        item.bytes = value->bytes;
        break;
      case V::kInteger:
        // An unsigned one (a value above INT32_MAX as its file held it) is filed as UInt32.
        if (!(value = take(T::kInt32)) && !(value = take(T::kUInt32))) return false;
        item.value = V::kInteger;
        item.integer = static_cast<Adesk::Int32>(value->integer);
        // The stream's integer is wider than 32 bits, so 3000000000 is seen here as positive and
        // sets the flag, while the cast above has stored its bit pattern as a negative number.
        item.unsignedInteger = value->integer > INT32_MAX;
        break;
      case V::kInteger64:
        if (!(value = take(T::kInt64))) return false;
        item.value = V::kInteger64;
        item.integer64 = value->integer;
        break;
      case V::kReal:
        if (!(value = take(T::kDouble))) return false;
        item.value = V::kReal;
        item.coordinates[0] = value->values[0];
        break;
      case V::kPoint: {
        const HostDwgItem* dimensions = take(T::kInt8);
        if (!dimensions || !(value = take(T::kPoint3d))) return false;
        item.value = V::kPoint;
        item.dimensions = static_cast<int>(dimensions->integer);
        std::copy(value->values, value->values + 3, item.coordinates);
        break;
      }
      case V::kBinary:
        if (!(value = take(T::kBChunk))) return false;
        item.value = V::kBinary;
        item.bytes = value->bytes;
        break;
      case V::kId:
      case V::kHandle:
        if (!(value = take(T::kHandle))) return false;
        item.value = V::kHandle;
        item.handle = value->handle;
        break;
      default:
        return false;
    }
    result.push_back(std::move(item));
  }
  // Items left over after the announced count mean the stream is not of this form, so the whole of
  // it is refused.
  if (at != items.size()) return false;
  dxfItems = std::move(result);
  return true;
}
