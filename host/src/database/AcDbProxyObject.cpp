// Proxies: objects and entities of classes the host could not read, which keep their record
// and write it back unchanged; and demand loading, which tries the class's module first.
#include "AcDbProxyObject.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "AcDbDatabase.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector2d.h"
#include "AcGeVector3d.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "AcUt.h"
#include "AcadAppInfo.h"
#include "HostObjectTable.h"

HOST_RX_DEFINE_MEMBERS(AcDbProxyObject)
HOST_RX_DEFINE_MEMBERS(AcDbProxyEntity)

namespace {

constexpr char kDxfItemsTag[] = "{HOST-DXF-ITEMS}";
// The data of the DXF proxy form: this record's class and item stream, in the item byte form.
constexpr char kProxyDataTag[] = "{HOST-PROXY-RECORD}";
constexpr int kProxyDataVersion = 1;
constexpr Adesk::Int32 kProxyEntityClassId = 498;
constexpr Adesk::Int32 kProxyObjectClassId = 499;
// DXF binary lines hold at most 127 bytes.
constexpr std::size_t kDxfChunk = 127;

// ---- DWG items ----

AcDbObjectId resolve(const HostDwgItem& item, AcDbDatabase* db) {
  if (item.handle.isNull()) return item.id;
  if (db == nullptr) return item.id;
  // A handle the drawing no longer has keeps an entry of its own, so the reference is
  // written back as it was read.
  AcDbObjectId id;
  if (db->getAcDbObjectId(id, true, item.handle) != Acad::eOk) return item.id;
  return id;
}

Acad::ErrorStatus emit(const HostDwgItem& item, AcDbDatabase* db, AcDbDwgFiler* filer) {
  const double* v = item.values;
  switch (item.type) {
    case HostDwgItemType::kInt8: return filer->writeInt8(static_cast<Adesk::Int8>(item.integer));
    case HostDwgItemType::kInt16: return filer->writeInt16(static_cast<Adesk::Int16>(item.integer));
    case HostDwgItemType::kUInt16: return filer->writeUInt16(static_cast<Adesk::UInt16>(item.integer));
    case HostDwgItemType::kInt32: return filer->writeInt32(static_cast<Adesk::Int32>(item.integer));
    case HostDwgItemType::kUInt32: return filer->writeUInt32(static_cast<Adesk::UInt32>(item.integer));
    case HostDwgItemType::kBoolean: return filer->writeBoolean(static_cast<Adesk::Boolean>(item.integer));
    case HostDwgItemType::kBool: return filer->writeBool(item.integer != 0);
    case HostDwgItemType::kDouble: return filer->writeDouble(v[0]);
    case HostDwgItemType::kPoint2d: return filer->writePoint2d(AcGePoint2d(v[0], v[1]));
    case HostDwgItemType::kPoint3d: return filer->writePoint3d(AcGePoint3d(v[0], v[1], v[2]));
    case HostDwgItemType::kVector2d: return filer->writeVector2d(AcGeVector2d(v[0], v[1]));
    case HostDwgItemType::kVector3d: return filer->writeVector3d(AcGeVector3d(v[0], v[1], v[2]));
    case HostDwgItemType::kString: return filer->writeString(item.bytes.c_str());
    case HostDwgItemType::kBytes:
      return filer->writeBytes(item.bytes.data(), static_cast<Adesk::UInt32>(item.bytes.size()));
    case HostDwgItemType::kBChunk: {
      ads_binary chunk{static_cast<short>(item.bytes.size()),
                       item.bytes.empty() ? nullptr : const_cast<char*>(item.bytes.data())};
      return filer->writeBChunk(chunk);
    }
    case HostDwgItemType::kHandle: return filer->writeHandle(item.handle);
    case HostDwgItemType::kSoftPointerId: return filer->writeSoftPointerId(resolve(item, db));
    case HostDwgItemType::kHardPointerId: return filer->writeHardPointerId(resolve(item, db));
    case HostDwgItemType::kSoftOwnershipId: return filer->writeSoftOwnershipId(resolve(item, db));
    case HostDwgItemType::kHardOwnershipId: return filer->writeHardOwnershipId(resolve(item, db));
  }
  return Acad::eInvalidInput;
}

// Reads the next item through the filer's typed call, so that references are resolved and
// translated as for any reader, and writes it to the copy.
Acad::ErrorStatus copyNext(HostDwgItemType type, AcDbDwgFiler* from, HostDwgItemFiler& to) {
  switch (type) {
    case HostDwgItemType::kInt8: {
      Adesk::Int8 x = 0;
      if (from->readInt8(&x) == Acad::eOk) to.writeInt8(x);
      break;
    }
    case HostDwgItemType::kInt16: {
      Adesk::Int16 x = 0;
      if (from->readInt16(&x) == Acad::eOk) to.writeInt16(x);
      break;
    }
    case HostDwgItemType::kUInt16: {
      Adesk::UInt16 x = 0;
      if (from->readUInt16(&x) == Acad::eOk) to.writeUInt16(x);
      break;
    }
    case HostDwgItemType::kInt32: {
      Adesk::Int32 x = 0;
      if (from->readInt32(&x) == Acad::eOk) to.writeInt32(x);
      break;
    }
    case HostDwgItemType::kUInt32: {
      Adesk::UInt32 x = 0;
      if (from->readUInt32(&x) == Acad::eOk) to.writeUInt32(x);
      break;
    }
    case HostDwgItemType::kBoolean: {
      Adesk::Boolean x = 0;
      if (from->readBoolean(&x) == Acad::eOk) to.writeBoolean(x);
      break;
    }
    case HostDwgItemType::kBool: {
      bool x = false;
      if (from->readBool(&x) == Acad::eOk) to.writeBool(x);
      break;
    }
    case HostDwgItemType::kDouble: {
      double x = 0;
      if (from->readDouble(&x) == Acad::eOk) to.writeDouble(x);
      break;
    }
    case HostDwgItemType::kPoint2d: {
      AcGePoint2d x;
      if (from->readPoint2d(&x) == Acad::eOk) to.writePoint2d(x);
      break;
    }
    case HostDwgItemType::kPoint3d: {
      AcGePoint3d x;
      if (from->readPoint3d(&x) == Acad::eOk) to.writePoint3d(x);
      break;
    }
    case HostDwgItemType::kVector2d: {
      AcGeVector2d x;
      if (from->readVector2d(&x) == Acad::eOk) to.writeVector2d(x);
      break;
    }
    case HostDwgItemType::kVector3d: {
      AcGeVector3d x;
      if (from->readVector3d(&x) == Acad::eOk) to.writeVector3d(x);
      break;
    }
    case HostDwgItemType::kString: {
      char* x = nullptr;
      if (from->readString(&x) == Acad::eOk) to.writeString(x);
      acad_free(x);
      break;
    }
    case HostDwgItemType::kBytes:  // taken by captureRest, which knows their length
      break;
    case HostDwgItemType::kBChunk: {
      ads_binary x{0, nullptr};
      if (from->readBChunk(&x) == Acad::eOk) to.writeBChunk(x);
      acad_free(x.buf);
      break;
    }
    case HostDwgItemType::kHandle: {
      AcDbHandle x;
      if (from->readHandle(&x) == Acad::eOk) to.writeHandle(x);
      break;
    }
    case HostDwgItemType::kSoftPointerId: {
      AcDbSoftPointerId x;
      if (from->readSoftPointerId(&x) == Acad::eOk) to.writeSoftPointerId(x);
      break;
    }
    case HostDwgItemType::kHardPointerId: {
      AcDbHardPointerId x;
      if (from->readHardPointerId(&x) == Acad::eOk) to.writeHardPointerId(x);
      break;
    }
    case HostDwgItemType::kSoftOwnershipId: {
      AcDbSoftOwnershipId x;
      if (from->readSoftOwnershipId(&x) == Acad::eOk) to.writeSoftOwnershipId(x);
      break;
    }
    case HostDwgItemType::kHardOwnershipId: {
      AcDbHardOwnershipId x;
      if (from->readHardOwnershipId(&x) == Acad::eOk) to.writeHardOwnershipId(x);
      break;
    }
  }
  return from->filerStatus();
}

// Takes every item left in the filer. A proxy's record can only be taken from the host's
// item filer, whose item types say what to read next.
Acad::ErrorStatus captureRest(AcDbDwgFiler* filer, std::size_t start, HostDwgItemFiler& copy) {
  auto* items = dynamic_cast<HostDwgItemFiler*>(filer);
  if (items == nullptr) return Acad::eNotApplicable;
  items->seek(static_cast<Adesk::Int64>(start), 0);
  while (!items->atEnd()) {
    const HostDwgItem& next = items->items()[items->readPosition()];
    if (next.type == HostDwgItemType::kBytes) {
      // A read of raw bytes must name their length.
      std::vector<char> buffer(next.bytes.begin(), next.bytes.end());
      if (items->readBytes(buffer.data(), static_cast<Adesk::UInt32>(buffer.size())) != Acad::eOk)
        return items->filerStatus();
      copy.writeBytes(buffer.data(), static_cast<Adesk::UInt32>(buffer.size()));
      continue;
    }
    if (Acad::ErrorStatus es = copyNext(next.type, items, copy); es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

// ---- the DXF proxy form ----

void writeChunks(AcDbDxfFiler* filer, const std::vector<std::uint8_t>& data) {
  for (std::size_t at = 0; at < data.size(); at += kDxfChunk) {
    const std::size_t n = std::min(kDxfChunk, data.size() - at);
    ads_binary chunk{static_cast<short>(n),
                     reinterpret_cast<char*>(const_cast<std::uint8_t*>(data.data() + at))};
    filer->writeBinaryChunk(static_cast<AcDb::DxfCode>(310), chunk);
  }
}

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

bool decodeProxyData(const std::string& bytes, HostProxyRecord& record) {
  HostDwgItemFiler data;
  std::string error;
  if (!HostDwgItemFiler::fromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size(), data, error))
    return false;
  const auto& items = data.items();
  using T = HostDwgItemType;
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

// ---- the shared behaviour of both proxy classes ----

// The base class's filing, called on the proxy's own base part.
template <typename Base, typename Proxy>
struct ProxyFiling {
  // The record with its base part written from the live object.
  static void refresh(const Proxy& proxy, HostProxyState& state) {
    if (!state.basePartRead || state.record.dwgBytes.empty()) return;
    HostDwgItemFiler base;
    if (proxy.Base::dwgOutFields(&base) != Acad::eOk) return;
    HostDwgItemFiler current;
    if (dwgOut(proxy, state, &current) != Acad::eOk) return;
    state.record.dwgBytes = current.toBytes();
    state.basePartItems = base.items().size();
  }

  static Acad::ErrorStatus dwgOut(const Proxy& proxy, const HostProxyState& state,
                                  AcDbDwgFiler* filer) {
    if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    const HostProxyRecord& record = state.record;
    if (record.dwgBytes.empty()) return hostWriteDxfItemsAsDwgItems(record.dxfItems, filer);
    HostDwgItemFiler kept;
    std::string error;
    if (!HostDwgItemFiler::fromBytes(record.dwgBytes.data(), record.dwgBytes.size(), kept, error))
      return Acad::eInvalidInput;
    std::size_t first = 0;
    if (state.basePartRead) {
      if (Acad::ErrorStatus es = proxy.Base::dwgOutFields(filer); es != Acad::eOk) return es;
      first = state.basePartItems;
    }
    for (std::size_t i = first; i < kept.items().size(); ++i)
      if (Acad::ErrorStatus es = emit(kept.items()[i], proxy.database(), filer); es != Acad::eOk)
        return es;
    return filer->filerStatus();
  }

  static Acad::ErrorStatus dwgIn(Proxy& proxy, HostProxyState& state, AcDbDwgFiler* filer) {
    if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    auto* items = dynamic_cast<HostDwgItemFiler*>(filer);
    if (items == nullptr) return Acad::eNotApplicable;
    proxy.assertWriteEnabled();
    const std::size_t start = items->readPosition();

    // The base part first, so that the proxy shows its layer and colour; a record whose
    // base part does not read is kept whole.
    state.reading = true;
    bool baseRead = false;
    try {
      baseRead = proxy.Base::dwgInFields(filer) == Acad::eOk;
    } catch (...) {
      baseRead = false;
    }
    state.reading = false;
    const std::size_t baseEnd = items->readPosition();
    items->resetFilerStatus();

    HostDwgItemFiler copy;
    if (Acad::ErrorStatus es = captureRest(filer, start, copy); es != Acad::eOk) return es;
    state.record.dwgBytes = copy.toBytes();
    state.basePartRead = baseRead;
    state.basePartItems = baseRead ? baseEnd - start : 0;
    // A record that came from DXF through the native format is its DXF items again.
    std::vector<HostDxfItem> dxfItems;
    if (hostReadDxfItemsFromDwgItems(copy.items(), 0, dxfItems)) {
      state.record.dxfItems = std::move(dxfItems);
      state.basePartRead = false;
      state.basePartItems = 0;
    }
    return Acad::eOk;
  }

  static Acad::ErrorStatus dxfOut(const Proxy& proxy, const HostProxyState& state,
                                  AcDbDxfFiler* filer) {
    if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    const HostProxyRecord& record = state.record;
    if (!record.dxfItems.empty()) {
      if (auto* items = dynamic_cast<HostDxfItemFiler*>(filer)) {
        for (const HostDxfItem& item : record.dxfItems)
          if (Acad::ErrorStatus es = items->appendItem(item); es != Acad::eOk) return es;
        return Acad::eOk;
      }
      return writeDxfItems(record.dxfItems, proxy.database(), filer);
    }
    if (Acad::ErrorStatus es = proxy.Base::dxfOutFields(filer); es != Acad::eOk) return es;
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
    filer->writeInt32(static_cast<AcDb::DxfCode>(93), static_cast<Adesk::Int32>(data.size() * 8));
    writeChunks(filer, data);
    filer->writeInt32(static_cast<AcDb::DxfCode>(94), 0);
    filer->writeInt32(static_cast<AcDb::DxfCode>(95),
                      static_cast<Adesk::Int32>((record.maintenanceVersion << 16) | (record.dwgVersion & 0xFFFF)));
    filer->writeInt16(static_cast<AcDb::DxfCode>(70), 0);
    return filer->filerStatus();
  }

  static Acad::ErrorStatus writeDxfItems(const std::vector<HostDxfItem>& items, AcDbDatabase* db,
                                         AcDbDxfFiler* filer) {
    for (const HostDxfItem& item : items) {
      const auto code = static_cast<AcDb::DxfCode>(item.code);
      const double* c = item.coordinates;
      switch (item.value) {
        case HostDxfItem::Value::kText: filer->writeString(code, item.bytes.c_str()); break;
        case HostDxfItem::Value::kInteger: filer->writeInt32(code, item.integer); break;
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
          if (db != nullptr && !item.handle.isNull()) db->getAcDbObjectId(id, true, item.handle);
          filer->writeObjectId(code, id);
          break;
        }
      }
    }
    return filer->filerStatus();
  }

  static Acad::ErrorStatus dxfIn(Proxy& proxy, HostProxyState& state, AcDbDxfFiler* filer) {
    if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    auto* items = dynamic_cast<HostDxfItemFiler*>(filer);
    if (items == nullptr) return Acad::eNotApplicable;
    proxy.assertWriteEnabled();
    const std::size_t start = items->readPosition();
    state.reading = true;
    Acad::ErrorStatus baseStatus = Acad::eOk;
    try {
      baseStatus = proxy.Base::dxfInFields(filer);
    } catch (...) {
      baseStatus = Acad::eBadDxfSequence;
    }
    state.reading = false;
    const std::size_t own = items->readPosition();
    const auto& all = items->items();

    HostProxyRecord decoded;
    std::vector<std::uint8_t> graphics;
    const bool ours = baseStatus == Acad::eOk && parseProxyForm(all, own, decoded, graphics);
    if (ours) {
      decoded.graphics = std::move(graphics);
      state.record = std::move(decoded);
    } else {
      // Another program's proxy, or not a proxy form at all: kept as the items it is.
      items->resetFilerStatus();
      HostProxyRecord kept;
      kept.className = Proxy::desc()->name();
      kept.dxfName = Proxy::desc()->dxfName() ? Proxy::desc()->dxfName() : "";
      kept.isEntity = state.record.isEntity;
      kept.proxyFlags = state.record.proxyFlags;
      kept.dxfItems.assign(all.begin() + static_cast<std::ptrdiff_t>(start), all.end());
      kept.graphics = std::move(graphics);
      state.record = std::move(kept);
    }
    state.basePartRead = false;
    state.basePartItems = 0;
    resbuf rb;
    while (items->readItem(&rb) == Acad::eOk) {
    }
    return Acad::eOk;
  }

  // 100 AcDbProxy..., 90, 91, [92 and 310 graphics chunks], 93 and 310 data chunks, object
  // ids up to 94, 95, 70 — with data that this host wrote.
  static bool parseProxyForm(const std::vector<HostDxfItem>& all, std::size_t at,
                             HostProxyRecord& record, std::vector<std::uint8_t>& graphics) {
    auto is = [&](std::size_t i, short code) { return i < all.size() && all[i].code == code; };
    if (!is(at, AcDb::kDxfSubclass)) return false;
    ++at;
    std::string data;
    bool sawData = false;
    while (at < all.size()) {
      const HostDxfItem& item = all[at++];
      if (item.code == 92 || item.code == 93) {
        std::string bytes;
        while (is(at, 310)) bytes += all[at++].bytes;
        if (item.code == 92) {
          graphics.assign(bytes.begin(), bytes.end());
        } else {
          data = std::move(bytes);
          sawData = true;
        }
      }
    }
    return sawData && decodeProxyData(data, record);
  }

  static Acad::ErrorStatus clone(const Proxy& proxy, const HostProxyState& state,
                                 AcDbObject*& clone, Acad::ErrorStatus baseStatus) {
    if (baseStatus != Acad::eOk || clone == nullptr) return baseStatus;
    // The copy filers carry the record but not the class it stands for.
    if (auto* copy = Proxy::cast(clone)) {
      HostProxyState& target = copy->hostState();
      const std::vector<std::uint8_t> bytes = target.record.dwgBytes;
      const bool basePart = target.basePartRead;
      const std::size_t baseItems = target.basePartItems;
      target.record = state.record;
      target.record.dwgBytes = bytes;
      target.basePartRead = basePart;
      target.basePartItems = baseItems;
    }
    return Acad::eOk;
  }
};

using ObjectFiling = ProxyFiling<AcDbObject, AcDbProxyObject>;
using EntityFiling = ProxyFiling<AcDbEntity, AcDbProxyEntity>;

template <typename Proxy>
Proxy* makeProxy(const HostProxyRecord& record) {
  auto* proxy = new Proxy();
  proxy->hostState().record = record;
  return proxy;
}

}  // namespace

// ---- AcDbProxyObject ----

AcDbProxyObject::AcDbProxyObject() = default;
AcDbProxyObject::~AcDbProxyObject() = default;

AcDbProxyObject* AcDbProxyObject::make(const HostProxyRecord& record) {
  AcDbProxyObject* proxy = makeProxy<AcDbProxyObject>(record);
  proxy->m_state.record.isEntity = false;
  return proxy;
}

Acad::ErrorStatus AcDbProxyObject::subClose() {
  if (isWriteEnabled()) ObjectFiling::refresh(*this, m_state);
  return AcDbObject::subClose();
}

Acad::ErrorStatus AcDbProxyObject::dwgInFields(AcDbDwgFiler* filer) {
  return ObjectFiling::dwgIn(*this, m_state, filer);
}
Acad::ErrorStatus AcDbProxyObject::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  return ObjectFiling::dwgOut(*this, m_state, filer);
}
Acad::ErrorStatus AcDbProxyObject::dxfInFields(AcDbDxfFiler* filer) {
  return ObjectFiling::dxfIn(*this, m_state, filer);
}
Acad::ErrorStatus AcDbProxyObject::dxfOutFields(AcDbDxfFiler* filer) const {
  assertReadEnabled();
  return ObjectFiling::dxfOut(*this, m_state, filer);
}

Acad::ErrorStatus AcDbProxyObject::subErase(Adesk::Boolean erasing) {
  if (!(proxyFlags() & HostProxyFlags::kEraseAllowed)) return Acad::eNotApplicable;
  return AcDbObject::subErase(erasing);
}

Acad::ErrorStatus AcDbProxyObject::deepClone(AcDbObject* owner, AcDbObject*& clone,
                                             AcDbIdMapping& idMap, Adesk::Boolean isPrimary) const {
  clone = nullptr;
  if (!(proxyFlags() & HostProxyFlags::kCloningAllowed)) return Acad::eOk;
  return ObjectFiling::clone(*this, m_state, clone,
                             AcDbObject::deepClone(owner, clone, idMap, isPrimary));
}

Acad::ErrorStatus AcDbProxyObject::wblockClone(AcRxObject* owner, AcDbObject*& clone,
                                               AcDbIdMapping& idMap, Adesk::Boolean isPrimary) const {
  clone = nullptr;
  if (!(proxyFlags() & HostProxyFlags::kCloningAllowed)) return Acad::eOk;
  return ObjectFiling::clone(*this, m_state, clone,
                             AcDbObject::wblockClone(owner, clone, idMap, isPrimary));
}

// ---- AcDbProxyEntity ----

AcDbProxyEntity::AcDbProxyEntity() { m_state.record.isEntity = true; }
AcDbProxyEntity::~AcDbProxyEntity() = default;

AcDbProxyEntity* AcDbProxyEntity::make(const HostProxyRecord& record) {
  AcDbProxyEntity* proxy = makeProxy<AcDbProxyEntity>(record);
  proxy->m_state.record.isEntity = true;
  return proxy;
}

Acad::ErrorStatus AcDbProxyEntity::subClose() {
  if (isWriteEnabled()) EntityFiling::refresh(*this, m_state);
  return AcDbEntity::subClose();
}

Acad::ErrorStatus AcDbProxyEntity::dwgInFields(AcDbDwgFiler* filer) {
  return EntityFiling::dwgIn(*this, m_state, filer);
}
Acad::ErrorStatus AcDbProxyEntity::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  return EntityFiling::dwgOut(*this, m_state, filer);
}
Acad::ErrorStatus AcDbProxyEntity::dxfInFields(AcDbDxfFiler* filer) {
  return EntityFiling::dxfIn(*this, m_state, filer);
}
Acad::ErrorStatus AcDbProxyEntity::dxfOutFields(AcDbDxfFiler* filer) const {
  assertReadEnabled();
  return EntityFiling::dxfOut(*this, m_state, filer);
}

Acad::ErrorStatus AcDbProxyEntity::subErase(Adesk::Boolean erasing) {
  if (!(proxyFlags() & HostProxyFlags::kEraseAllowed)) return Acad::eNotApplicable;
  return AcDbEntity::subErase(erasing);
}

Acad::ErrorStatus AcDbProxyEntity::deepClone(AcDbObject* owner, AcDbObject*& clone,
                                             AcDbIdMapping& idMap, Adesk::Boolean isPrimary) const {
  clone = nullptr;
  if (!(proxyFlags() & HostProxyFlags::kCloningAllowed)) return Acad::eOk;
  return EntityFiling::clone(*this, m_state, clone,
                             AcDbEntity::deepClone(owner, clone, idMap, isPrimary));
}

Acad::ErrorStatus AcDbProxyEntity::wblockClone(AcRxObject* owner, AcDbObject*& clone,
                                               AcDbIdMapping& idMap, Adesk::Boolean isPrimary) const {
  clone = nullptr;
  if (!(proxyFlags() & HostProxyFlags::kCloningAllowed)) return Acad::eOk;
  return EntityFiling::clone(*this, m_state, clone,
                             AcDbEntity::wblockClone(owner, clone, idMap, isPrimary));
}

// Changes are free while the proxy is being made or read; once it is in a drawing, the
// flags decide, and the change must be one the written record can carry.
bool AcDbProxyEntity::changeAllowed(int flag) const {
  if (database() == nullptr || m_state.reading) return true;
  return (proxyFlags() & flag) != 0 && m_state.basePartRead;
}

#define HOST_PROXY_GUARDED(FLAG, CALL) \
  if (!changeAllowed(FLAG)) return Acad::eNotApplicable; \
  return CALL

Acad::ErrorStatus AcDbProxyEntity::setColorIndex(Adesk::UInt16 index, Adesk::Boolean doSubents) {
  HOST_PROXY_GUARDED(HostProxyFlags::kColorChangeAllowed, AcDbEntity::setColorIndex(index, doSubents));
}
Acad::ErrorStatus AcDbProxyEntity::setColor(const AcCmColor& color, Adesk::Boolean doSubents) {
  HOST_PROXY_GUARDED(HostProxyFlags::kColorChangeAllowed, AcDbEntity::setColor(color, doSubents));
}
Acad::ErrorStatus AcDbProxyEntity::setLayer(const char* layerName, Adesk::Boolean doSubents) {
  HOST_PROXY_GUARDED(HostProxyFlags::kLayerChangeAllowed, AcDbEntity::setLayer(layerName, doSubents));
}
Acad::ErrorStatus AcDbProxyEntity::setLayer(AcDbObjectId layerId, Adesk::Boolean doSubents) {
  HOST_PROXY_GUARDED(HostProxyFlags::kLayerChangeAllowed, AcDbEntity::setLayer(layerId, doSubents));
}
Acad::ErrorStatus AcDbProxyEntity::setLinetype(const char* name, Adesk::Boolean doSubents) {
  HOST_PROXY_GUARDED(HostProxyFlags::kLinetypeChangeAllowed, AcDbEntity::setLinetype(name, doSubents));
}
Acad::ErrorStatus AcDbProxyEntity::setLinetype(AcDbObjectId id, Adesk::Boolean doSubents) {
  HOST_PROXY_GUARDED(HostProxyFlags::kLinetypeChangeAllowed, AcDbEntity::setLinetype(id, doSubents));
}
Acad::ErrorStatus AcDbProxyEntity::setLineWeight(AcDb::LineWeight weight, Adesk::Boolean doSubents) {
  HOST_PROXY_GUARDED(HostProxyFlags::kLineWeightChangeAllowed, AcDbEntity::setLineWeight(weight, doSubents));
}
Acad::ErrorStatus AcDbProxyEntity::setLinetypeScale(double scale, Adesk::Boolean doSubents) {
  HOST_PROXY_GUARDED(HostProxyFlags::kLinetypeScaleChangeAllowed,
                     AcDbEntity::setLinetypeScale(scale, doSubents));
}
Acad::ErrorStatus AcDbProxyEntity::setVisibility(AcDb::Visibility visibility, Adesk::Boolean doSubents) {
  HOST_PROXY_GUARDED(HostProxyFlags::kVisibilityChangeAllowed,
                     AcDbEntity::setVisibility(visibility, doSubents));
}
Acad::ErrorStatus AcDbProxyEntity::setPropertiesFrom(const AcDbEntity* other, Adesk::Boolean doSubents) {
  constexpr int kAll = HostProxyFlags::kColorChangeAllowed | HostProxyFlags::kLayerChangeAllowed |
                       HostProxyFlags::kLinetypeChangeAllowed |
                       HostProxyFlags::kLinetypeScaleChangeAllowed |
                       HostProxyFlags::kVisibilityChangeAllowed | HostProxyFlags::kLineWeightChangeAllowed;
  if (database() != nullptr && !m_state.reading &&
      ((proxyFlags() & kAll) != kAll || !m_state.basePartRead))
    return Acad::eNotApplicable;
  return AcDbEntity::setPropertiesFrom(other, doSubents);
}
#undef HOST_PROXY_GUARDED

Acad::ErrorStatus AcDbProxyEntity::transformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }

void AcDbProxyEntity::list() const {
  AcDbEntity::list();
  acutPrintf("%19sProxy of class %s (application %s)\n", "", m_state.record.className.c_str(),
             m_state.record.appName.empty() ? "unknown" : m_state.record.appName.c_str());
}

// ---- free functions ----

AcDbObject* hostMakeProxy(const HostProxyRecord& record) {
  if (record.isEntity) return AcDbProxyEntity::make(record);
  return AcDbProxyObject::make(record);
}

bool hostReplaceWithProxy(AcDbObject* resident, AcDbObject* proxy) {
  if (resident == nullptr || proxy == nullptr || proxy->database() != nullptr) return false;
  HostObjectEntry* entry = hostFindEntry(resident->objectId().asOldId());
  if (entry == nullptr || entry->object != resident) return false;
  proxy->hostSetResidence(resident->database(), resident->objectId());
  proxy->setOwnerId(resident->ownerId());
  proxy->hostSetErased(resident->isErased());
  proxy->hostSetNewObject(resident->isNewObject());
  entry->object = proxy;
  delete resident;
  return true;
}

AcRxClass* hostDemandLoadClass(const char* className, const char* appName) {
  if (className == nullptr || *className == '\0') return nullptr;
  if (auto* cls = AcRxClass::cast(acrxClassDictionary->at(className))) return cls;
  if (appName == nullptr || *appName == '\0') return nullptr;
  AcadAppInfo info;
  info.setAppName(appName);
  if (info.readFromRegistry() != AcadApp::eOk) return nullptr;
  const int reasons = info.loadReason();
  if (!(reasons & AcadApp::kOnProxyDetection) || (reasons & AcadApp::kLoadDisabled)) return nullptr;
  if (!acrxDynamicLinker->loadModule(info.moduleName(), false)) return nullptr;
  return AcRxClass::cast(acrxClassDictionary->at(className));
}

Acad::ErrorStatus hostWriteDxfItemsAsDwgItems(const std::vector<HostDxfItem>& items,
                                              AcDbDwgFiler* filer) {
  filer->writeString(kDxfItemsTag);
  filer->writeInt32(static_cast<Adesk::Int32>(items.size()));
  for (const HostDxfItem& item : items) {
    filer->writeInt16(item.code);
    filer->writeInt8(static_cast<Adesk::Int8>(item.value));
    const double* c = item.coordinates;
    switch (item.value) {
      case HostDxfItem::Value::kText: filer->writeString(item.bytes.c_str()); break;
      case HostDxfItem::Value::kInteger: filer->writeInt32(item.integer); break;
      case HostDxfItem::Value::kReal: filer->writeDouble(c[0]); break;
      case HostDxfItem::Value::kPoint:
        filer->writeInt8(static_cast<Adesk::Int8>(item.dimensions));
        filer->writePoint3d(AcGePoint3d(c[0], c[1], c[2]));
        break;
      case HostDxfItem::Value::kBinary: {
        ads_binary chunk{static_cast<short>(item.bytes.size()),
                         item.bytes.empty() ? nullptr : const_cast<char*>(item.bytes.data())};
        filer->writeBChunk(chunk);
        break;
      }
      case HostDxfItem::Value::kId: filer->writeHandle(item.id.handle()); break;
      case HostDxfItem::Value::kHandle: filer->writeHandle(item.handle); break;
    }
  }
  return filer->filerStatus();
}

bool hostReadDxfItemsFromDwgItems(const std::vector<HostDwgItem>& items, std::size_t first,
                                  std::vector<HostDxfItem>& dxfItems) {
  using T = HostDwgItemType;
  using V = HostDxfItem::Value;
  std::size_t at = first;
  auto take = [&](T type) -> const HostDwgItem* {
    if (at >= items.size() || items[at].type != type) return nullptr;
    return &items[at++];
  };
  const HostDwgItem* tag = take(T::kString);
  if (tag == nullptr || tag->bytes != kDxfItemsTag) return false;
  const HostDwgItem* count = take(T::kInt32);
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
        if (!(value = take(T::kString))) return false;
        item.value = V::kText;
        item.bytes = value->bytes;
        break;
      case V::kInteger:
        if (!(value = take(T::kInt32))) return false;
        item.value = V::kInteger;
        item.integer = static_cast<Adesk::Int32>(value->integer);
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
  if (at != items.size()) return false;
  dxfItems = std::move(result);
  return true;
}
