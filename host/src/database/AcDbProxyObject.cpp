// Proxies: objects and entities of classes the host could not read, which keep their record
// and write it back unchanged. The DWG item copier, the DXF proxy form and demand loading live
// in files of their own.
#include "AcDbProxyObject.h"

#include <set>

#include "AcDbDatabase.h"
#include "AcRxClass.h"
#include "AcUt.h"
#include "HostCommandLine.h"
#include "HostObjectTable.h"
#include "HostText.h"
#include "ProxyRecords.h"

HOST_RX_DEFINE_MEMBERS(AcDbProxyObject)
HOST_RX_DEFINE_MEMBERS(AcDbProxyEntity)

const char* hostProxyOriginalClassName(const AcDbObject* object) {
  if (const auto* proxy = AcDbProxyObject::cast(object)) return proxy->originalClassName();
  if (const auto* proxy = AcDbProxyEntity::cast(object)) return proxy->originalClassName();
  return nullptr;
}

namespace {

using namespace host::proxy;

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
    // DXF items kept beside the item stream no longer hold the changed base part: the
    // stream alone goes on, in DXF in the proxy form.
    state.record.dxfItems.clear();
  }

  static Acad::ErrorStatus dwgOut(const Proxy& proxy, const HostProxyState& state,
                                  AcDbDwgFiler* filer) {
    if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    const HostProxyRecord& record = state.record;
    // A record from DXF goes with the object part of the live proxy first (owner, reactors,
    // extension dictionary, extended data), which its DXF items do not hold.
    if (record.dwgBytes.empty()) {
      if (Acad::ErrorStatus es = proxy.Base::dwgOutFields(filer); es != Acad::eOk) return es;
      return hostWriteDxfItemsAsDwgItems(record.dxfItems, filer);
    }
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
    // (Behind the base part; records written before the base part went with them have none.)
    std::vector<HostDxfItem> dxfItems;
    if ((baseRead && hostReadDxfItemsFromDwgItems(copy.items(), baseEnd - start, dxfItems)) ||
        hostReadDxfItemsFromDwgItems(copy.items(), 0, dxfItems)) {
      state.record.dxfItems = std::move(dxfItems);
      state.record.dwgBytes.clear();
      state.basePartRead = false;
      state.basePartItems = 0;
    }
    return Acad::eOk;
  }

  static Acad::ErrorStatus dxfOut(const Proxy& proxy, const HostProxyState& state,
                                  AcDbDxfFiler* filer) {
    if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    const HostProxyRecord& record = state.record;
    // A record read from DXF is its items, even none (ACDBPLACEHOLDER has no groups of its own).
    if (!record.dxfItems.empty() || (record.dwgBytes.empty() && !record.dxfName.empty())) {
      if (auto* items = dynamic_cast<HostDxfItemFiler*>(filer)) {
        for (const HostDxfItem& item : record.dxfItems)
          if (Acad::ErrorStatus es = items->appendItem(item); es != Acad::eOk) return es;
        return Acad::eOk;
      }
      return writeDxfItems(record.dxfItems, proxy.database(), filer);
    }
    if (Acad::ErrorStatus es = proxy.Base::dxfOutFields(filer); es != Acad::eOk) return es;
    writeProxyForm(record, filer);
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
  // A standard entity the host keeps without modelling it lists under its own DXF name.
  if (m_state.record.className.empty() && !m_state.record.dxfName.empty()) {
    listAs(m_state.record.dxfName.c_str());
    host::printShown("%19sKept unchanged (the host does not model or draw %s)\n", "",
               host::escapedText(m_state.record.dxfName).c_str());
    return;
  }
  AcDbEntity::list();
  host::printShown("%19sProxy of class %s (application %s)\n", "", host::escapedText(m_state.record.className).c_str(),
             m_state.record.appName.empty() ? "unknown" : host::escapedText(m_state.record.appName).c_str());
}

// ---- free functions ----

AcDbObject* hostMakeProxy(const HostProxyRecord& record) {
  if (record.isEntity) return AcDbProxyEntity::make(record);
  return AcDbProxyObject::make(record);
}

void hostNoteNewerRecord(AcDbObject* proxy) {
  if (auto* object = AcDbProxyObject::cast(proxy)) object->hostState().newerRecord = true;
  if (auto* entity = AcDbProxyEntity::cast(proxy)) entity->hostState().newerRecord = true;
}

// Records of the drawing format's own classes that the host does not model: kept without a
// word, as the host keeps them; custom classes without their module are worth a notice.
bool hostIsStandardRecord(const std::string& recordName, const std::string& appName) {
  static const std::set<std::string> kStandard = {
      "ACAD_TABLE", "ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER", "ATTRIB", "BODY", "CELLSTYLEMAP", "DATATABLE",
      "DBCOLOR", "DICTIONARYVAR", "DIMASSOC", "DIMENSION", "ELLIPSE", "FIELD", "FIELDLIST", "GEODATA", "GROUP",
      "HELIX", "IDBUFFER", "IMAGE", "IMAGEDEF", "IMAGEDEF_REACTOR", "LAYER_FILTER", "LAYER_INDEX", "LEADER",
      "LIGHT", "MATERIAL", "MESH", "MLEADERSTYLE", "MLINE", "MLINESTYLE", "MTEXT", "MULTILEADER", "OLE2FRAME",
      "OLEFRAME", "PLOTSETTINGS", "POLYLINE", "RASTERVARIABLES", "REGION", "SCALE", "SECTION", "SHAPE",
      "SORTENTSTABLE", "SPATIAL_FILTER", "SPATIAL_INDEX", "SUN", "TABLESTYLE", "TOLERANCE", "TRACE", "3DFACE",
      "3DSOLID", "UNDERLAY", "VISUALSTYLE", "WIPEOUT", "WIPEOUTVARIABLES", "XRECORD"};
  return kStandard.count(recordName) != 0 || appName == "ObjectDBX Classes" ||
         appName.rfind("ACDB_", 0) == 0;
}

bool hostIsStandardProxy(const HostProxyRecord& record) {
  return record.className.empty() || hostIsStandardRecord(record.dxfName, record.appName);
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

