#include "HostObjectTable.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbObject.h"

namespace {
// Entries live in pages indexed by entry number, so that an entry costs its 24 bytes and
// stays where it is; a page goes once every entry in it is dropped. An entry without a
// database is free (never made, or dropped).
constexpr int kPageShift = 12;
constexpr Adesk::Int32 kPageSize = 1 << kPageShift;

struct Page {
  std::array<HostObjectEntry, kPageSize> entries{};
  Adesk::Int32 live = 0;
};

struct Table {
  std::vector<std::unique_ptr<Page>> pages;
  Adesk::Int32 lastSerial = 0;
};
Table& table() {
  static Table* t = new Table();  // outlives every database, also at process exit
  return *t;
}
}  // namespace

HostObjectEntry* hostFindEntry(Adesk::Int32 serial) {
  Table& t = table();
  if (serial <= 0 || serial > t.lastSerial) return nullptr;
  Page* page = t.pages[static_cast<std::size_t>(serial >> kPageShift)].get();
  if (page == nullptr) return nullptr;
  HostObjectEntry& entry = page->entries[static_cast<std::size_t>(serial & (kPageSize - 1))];
  return entry.database != nullptr ? &entry : nullptr;
}

AcDbObjectId hostNewEntry(AcDbDatabase* db, AcDbHandle handle, AcDbObject* object) {
  Table& t = table();
  if (t.lastSerial == INT32_MAX) {
    // Ids must pass through 32 bits; a process that made two billion objects stops here.
    std::fputs("cadhost: object ids exhausted\n", stderr);
    std::abort();
  }
  const Adesk::Int32 serial = ++t.lastSerial;
  const auto pageIndex = static_cast<std::size_t>(serial >> kPageShift);
  if (pageIndex >= t.pages.size()) t.pages.resize(pageIndex + 1);
  std::unique_ptr<Page>& page = t.pages[pageIndex];
  if (!page) page = std::make_unique<Page>();
  page->entries[static_cast<std::size_t>(serial & (kPageSize - 1))] = HostObjectEntry{db, handle, object};
  ++page->live;
  return AcDbObjectId::fromSerial(serial);
}

void hostDropEntry(Adesk::Int32 serial) {
  HostObjectEntry* entry = hostFindEntry(serial);
  if (entry == nullptr) return;
  *entry = HostObjectEntry{};
  std::unique_ptr<Page>& page = table().pages[static_cast<std::size_t>(serial >> kPageShift)];
  if (--page->live == 0) page.reset();
}

// ---- AcDbObjectId and AcDbHandle ----

const AcDbObjectId AcDbObjectId::kNull;

bool AcDbObjectId::isValid() const { return hostFindEntry(m_serial) != nullptr; }

bool AcDbObjectId::isErased() const {
  HostObjectEntry* entry = hostFindEntry(m_serial);
  return entry != nullptr && entry->object != nullptr && entry->object->isErased();
}

AcDbDatabase* AcDbObjectId::database() const {
  HostObjectEntry* entry = hostFindEntry(m_serial);
  return entry ? entry->database : nullptr;
}

AcDbHandle AcDbObjectId::handle() const {
  HostObjectEntry* entry = hostFindEntry(m_serial);
  return entry ? entry->handle : AcDbHandle();
}

AcDbObject* AcDbObjectId::hostObject() const {
  HostObjectEntry* entry = hostFindEntry(m_serial);
  return entry ? entry->object : nullptr;
}

AcDbObjectId& AcDbObjectId::setFromOldId(Adesk::Int32 oldId) {
  m_serial = oldId;
  return *this;
}

AcDbHandle::AcDbHandle(const char* hexText) {
  m_value = hexText ? std::strtoull(hexText, nullptr, 16) : 0;
}

// Upper-case hex without leading zeros, as "%llX" prints it: every reference a file writer
// writes passes here.
void AcDbHandle::getIntoAsciiBuffer(char* buffer) const {
  static const char kDigits[] = "0123456789ABCDEF";
  int length = 1;
  while (length < 16 && (m_value >> (4 * length)) != 0) ++length;
  for (int i = length - 1; i >= 0; --i) buffer[length - 1 - i] = kDigits[(m_value >> (4 * i)) & 15];
  buffer[length] = '\0';
}
