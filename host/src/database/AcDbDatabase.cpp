#include "AcDbDatabase.h"

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>
#include <utility>

#include "AcDbHostApplicationServices.h"
#include "AcDbObject.h"
#include "AcDbTransactionManager.h"
#include "AcRxClass.h"
#include "AcRxEvent.h"
#include "HostDwgItemFiler.h"
#include "HostObjectTable.h"

namespace {

// Item filers reading into a database find the objects of the handles they read here.
const bool kHandleLookup = hostSetHandleLookup([](AcDbDatabase* database, AcDbObjectId& id,
                                                  const AcDbHandle& handle) {
  return database->getAcDbObjectId(id, true, handle);
});

}  // namespace

HOST_RX_DEFINE_MEMBERS(AcDbDatabase)

AcDbDatabase::AcDbDatabase(bool buildDefault, bool) {
  if (buildDefault) buildDefaultDrawing();
  acrxEvent()->fireDatabaseConstructed(this);
}

AcDbDatabase::~AcDbDatabase() {
  acrxEvent()->fireDatabaseToBeDestroyed(this);
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  if (services->workingDatabase() == this) services->setWorkingDatabase(nullptr);
  m_transactionManager.reset();
  // Newest first; the entries go after every object, so that a destructor may still look
  // at the ids of the database.
  const auto& serials = hostSerialsInHandleOrder();
  // On a large drawing each object is a cache miss: the one a few places on is fetched meanwhile.
  constexpr std::size_t kAhead = 8;
  for (std::size_t left = serials.size(); left > 0; --left) {
    if (left > kAhead)
      if (const AcDbObject* ahead = AcDbObjectId::fromSerial(serials[left - 1 - kAhead]).hostObject())
        __builtin_prefetch(ahead);
    delete AcDbObjectId::fromSerial(serials[left - 1]).hostObject();
  }
  for (Adesk::Int32 serial : serials) hostDropEntry(serial);
}

namespace {

Adesk::UInt32 handleLow(AcDbHandle handle) { return static_cast<Adesk::UInt32>(handle.value()); }

// Handles are mostly made, and met by readers, one after another: runs of 16 handles keep
// neighbouring slots, so that a large table is not walked at random, and a multiplicative hash
// spreads the runs. The run's block is the product's top bits: the golden ratio spaces
// consecutive runs evenly only there (middle bits piled a million handles into clusters
// walked 27 slots deep). Taken of the low half that a slot keeps, so that growing the table
// reads no entry.
std::size_t slotOfLow(Adesk::UInt32 low, std::size_t mask) {
  const int blockBits = std::max(static_cast<int>(std::bit_width(mask)) - 4, 1);
  const std::uint64_t block = (std::uint64_t{low >> 4} * 0x9E3779B97F4A7C15ull) >> (64 - blockBits);
  return static_cast<std::size_t>(block << 4 | (low & 15)) & mask;
}
std::size_t handleSlot(AcDbHandle handle, std::size_t mask) { return slotOfLow(handleLow(handle), mask); }

}  // namespace

Adesk::Int32 AcDbDatabase::hostFindHandle(AcDbHandle handle) const {
  if (m_handleSlots.empty()) return 0;
  // While every handle indexed fits in the low half a slot keeps (drawings rarely hold
  // others), a slot's low half is the whole handle: no entry is read to confirm it.
  const bool lowHalfWhole = (m_greatestHandle.value() >> 32) == 0;
  if (lowHalfWhole && (handle.value() >> 32) != 0) return 0;
  const std::size_t mask = m_handleSlots.size() - 1;
  // Handles are mostly met one after another: halfway through a run, the next run's slots
  // are fetched, which on a large table lie anywhere.
  if ((handleLow(handle) & 15) == 8) {
    const std::size_t next = slotOfLow(handleLow(handle) + 8, mask);
    __builtin_prefetch(&m_handleSlots[next]);
    __builtin_prefetch(&m_handleSlots[next | 8]);
  }
  for (std::size_t i = handleSlot(handle, mask);; i = (i + 1) & mask) {
    const HostHandleSlot& slot = m_handleSlots[i];
    if (slot.serial == 0) return 0;
    if (slot.handleLow == handleLow(handle) && (lowHalfWhole || hostFindEntry(slot.serial)->handle == handle))
      return slot.serial;
  }
}

void AcDbDatabase::hostRehashHandles(std::size_t slotCount) {
  // A drawing of a million objects has a table of tens of megabytes, touched all over.
  HostLargeArray<HostHandleSlot> slots(slotCount, HostHandleSlot{0, 0});
  const std::size_t mask = slots.size() - 1;
  for (const HostHandleSlot& slot : m_handleSlots) {
    if (slot.serial == 0) continue;
    std::size_t i = slotOfLow(slot.handleLow, mask);
    while (slots[i].serial != 0) i = (i + 1) & mask;
    slots[i] = slot;
  }
  m_handleSlots = std::move(slots);
}

void AcDbDatabase::hostIndexHandle(AcDbHandle handle, Adesk::Int32 serial) {
  // At most three quarters full, so that a search meets an empty slot soon.
  if ((m_serials.size() + 1) * 4 > m_handleSlots.size() * 3)
    hostRehashHandles(std::max<std::size_t>(64, m_handleSlots.size() * 2));
  const std::size_t mask = m_handleSlots.size() - 1;
  std::size_t i = handleSlot(handle, mask);
  while (m_handleSlots[i].serial != 0) i = (i + 1) & mask;
  m_handleSlots[i] = HostHandleSlot{handleLow(handle), serial};
  if (handle < m_greatestHandle) m_serialsSorted = false;
  else m_greatestHandle = handle;
  m_serials.push_back(serial);
}

void AcDbDatabase::hostReserveObjects(std::size_t count) {
  const std::size_t total = m_serials.size() + count;
  std::size_t slots = std::max<std::size_t>(64, m_handleSlots.size());
  while (total * 4 > slots * 3) slots *= 2;
  if (slots > m_handleSlots.size()) hostRehashHandles(slots);
  m_serials.reserve(total);
}

int AcDbDatabase::hostKeptFollowingCount(AcDbHandle entity, const char* dxfName) const {
  const auto kept = m_keptRecords.find(entity);
  if (kept == m_keptRecords.end()) return 0;
  // The records are DXF text, each starting with its 0 group at the start of a line.
  const std::string& text = kept->second.following;
  const std::string start = std::string("  0\n") + dxfName + "\n";
  int count = 0;
  for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + start.size()))
    if (at == 0 || text[at - 1] == '\n') ++count;
  return count;
}

// A value line of DXF text with its caret escapes ("^J" a line feed, "^ " a caret) undone.
static std::string dxfTextValue(std::string_view line) {
  std::string text;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '^' && i + 1 < line.size()) {
      const char next = line[++i];
      text += next == ' ' ? '^' : static_cast<char>(next & 0x1F);
    } else {
      text += line[i];
    }
  }
  return text;
}

std::vector<AcDbDatabase::HostKeptAttribute> AcDbDatabase::hostKeptAttributes(AcDbHandle entity) const {
  std::vector<HostKeptAttribute> attributes;
  const auto kept = m_keptRecords.find(entity);
  if (kept == m_keptRecords.end()) return attributes;
  // The records are DXF text the host wrote itself: a code line and a value line, pair by pair.
  const std::string& text = kept->second.following;
  bool inAttribute = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t codeEnd = text.find('\n', at);
    if (codeEnd == std::string::npos) break;
    const std::size_t valueEnd = std::min(text.find('\n', codeEnd + 1), text.size());
    const std::string_view code = std::string_view(text).substr(at, codeEnd - at);
    const std::string_view value = std::string_view(text).substr(codeEnd + 1, valueEnd - codeEnd - 1);
    at = valueEnd + 1;
    const std::size_t digits = code.find_first_not_of(' ');
    if (digits == std::string_view::npos) continue;
    const std::string_view number = code.substr(digits);
    if (number == "0") {
      inAttribute = value == "ATTRIB";
      if (inAttribute) attributes.emplace_back();
    } else if (inAttribute && number == "1") {
      attributes.back().value = dxfTextValue(value);
    } else if (inAttribute && number == "2") {
      attributes.back().tag = dxfTextValue(value);
    }
  }
  return attributes;
}

const HostLargeArray<Adesk::Int32>& AcDbDatabase::hostSerialsInHandleOrder() const {
  if (!m_serialsSorted) {
    // Sorted with their handles beside them: looking each handle up in the entry table at every
    // comparison misses the cache on large drawings.
    HostLargeArray<std::pair<Adesk::UInt64, Adesk::Int32>> keyed;
    keyed.reserve(m_serials.size());
    for (Adesk::Int32 serial : m_serials) keyed.emplace_back(hostFindEntry(serial)->handle.value(), serial);
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < keyed.size(); ++i) m_serials[i] = keyed[i].second;
    m_serialsSorted = true;
  }
  return m_serials;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* obj) {
  if (const HostNewHandleHook hook = m_newHandleHook) {
    m_newHandleHook = nullptr;
    hook(m_newHandleContext);
  }
  Acad::ErrorStatus es = hostAddObjectWithHandle(id, obj, hostNewHandle());
  if (es == Acad::eOk) obj->hostOpen(AcDb::kForWrite, true);
  return es;
}

AcDbHandle AcDbDatabase::hostNewHandle() {
  AcDbHandle handle = m_handseed;
  // Past the last handle the search wraps round to 1: a handle in use is never given again,
  // nor one a file being read gives a record not read yet.
  const bool wraps = !hostHasHandleAbove(m_handseed) && m_handleNamedHook != nullptr;
  while (handle.isNull() || hostFindHandle(handle) != 0 || (wraps && m_handleNamedHook(m_handleNamedContext, handle)))
    ++handle;
  hostRaiseHandseedAbove(handle);
  return handle;
}

Acad::ErrorStatus AcDbDatabase::hostAddObjectWithHandle(AcDbObjectId& id, AcDbObject* obj,
                                                        AcDbHandle handle) {
  if (obj == nullptr || handle.isNull()) return Acad::eInvalidInput;
  if (obj->database() != nullptr) return Acad::eInvalidInput;
  if (const Adesk::Int32 known = hostFindHandle(handle)) {
    // A handle referred to before its object was read holds an empty entry.
    const AcDbObjectId found = AcDbObjectId::fromSerial(known);
    const Acad::ErrorStatus es = hostAddObjectAtEntry(found, obj);
    if (es == Acad::eOk) id = found;
    return es;
  }
  id = hostNewEntry(this, handle, obj);
  hostIndexHandle(handle, id.asOldId());
  obj->hostSetResidence(this, id);
  obj->hostSetNewObject(true);
  hostRaiseHandseedAbove(handle);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::hostAddObjectAtEntry(AcDbObjectId id, AcDbObject* obj) {
  if (obj == nullptr || obj->database() != nullptr) return Acad::eInvalidInput;
  HostObjectEntry* entry = hostFindEntry(id.asOldId());
  if (entry == nullptr || entry->database != this) return Acad::eInvalidInput;
  if (entry->object != nullptr) return Acad::eDuplicateKey;
  entry->object = obj;
  obj->hostSetResidence(this, id);
  obj->hostSetNewObject(true);
  hostRaiseHandseedAbove(entry->handle);
  return Acad::eOk;
}

// With createIfNotFound, an unknown handle gets an entry without an object, which the
// object fills when it is read: references may come before the objects they name.
Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                                const AcDbHandle& handle, Adesk::UInt32) {
  const Adesk::Int32 known = hostFindHandle(handle);
  if (known == 0) {
    id = AcDbObjectId::kNull;
    if (!createIfNotFound || handle.isNull()) return Acad::eKeyNotFound;
    id = hostNewEntry(this, handle, nullptr);
    hostIndexHandle(handle, id.asOldId());
    return Acad::eOk;
  }
  id = AcDbObjectId::fromSerial(known);
  return Acad::eOk;
}

std::vector<AcDbObjectId> AcDbDatabase::hostObjectIds() const {
  const auto& serials = hostSerialsInHandleOrder();
  std::vector<AcDbObjectId> ids;
  ids.reserve(serials.size());
  for (Adesk::Int32 serial : serials) ids.push_back(AcDbObjectId::fromSerial(serial));
  return ids;
}

AcDbTransactionManager* AcDbDatabase::transactionManager() const {
  if (!m_transactionManager)
    m_transactionManager = std::make_unique<AcDbTransactionManager>(const_cast<AcDbDatabase*>(this));
  return m_transactionManager.get();
}

void AcDbDatabase::setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                          const AcGeVector3d& yAxis) {
  m_ucsorg = origin;
  m_ucsxdir = xAxis;
  m_ucsydir = yAxis;
}

void AcDbDatabase::setPucs(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                           const AcGeVector3d& yAxis) {
  m_pucsorg = origin;
  m_pucsxdir = xAxis;
  m_pucsydir = yAxis;
}

void AcDbDatabase::hostSetWellKnownIds(const HostWellKnownIds& ids) {
  m_blockTableId = ids.blockTable;
  m_layerTableId = ids.layerTable;
  m_linetypeTableId = ids.linetypeTable;
  m_textStyleTableId = ids.textStyleTable;
  m_dimStyleTableId = ids.dimStyleTable;
  m_viewportTableId = ids.viewportTable;
  m_regAppTableId = ids.regAppTable;
  m_viewTableId = ids.viewTable;
  m_ucsTableId = ids.ucsTable;
  m_namedObjectsDictionaryId = ids.namedObjectsDictionary;
  m_layoutDictionaryId = ids.layoutDictionary;
  m_modelSpaceId = ids.modelSpace;
  m_byLayerLinetypeId = ids.byLayerLinetype;
  m_byBlockLinetypeId = ids.byBlockLinetype;
  m_continuousLinetypeId = ids.continuousLinetype;
  m_layerZeroId = ids.layerZero;
  hostSetPaperSpaceId(ids.paperSpace);
}
