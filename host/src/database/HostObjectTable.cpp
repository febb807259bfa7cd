#include "HostObjectTable.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbObject.h"
#include "HostObjectHeap.h"

namespace {
// Entries live in pages indexed by entry number, so that an entry costs its 24 bytes and
// stays where it is; a page goes once every entry in it is dropped. An entry without a
// database is free (never made, or dropped). A page fills one large page of the system, which
// a drawing of a million objects touches far faster than small ones.
constexpr std::size_t kLargePage = HostObjectHeap::kChunk;
constexpr Adesk::Int32 kPageSize = static_cast<Adesk::Int32>((kLargePage - 64) / sizeof(HostObjectEntry));

struct alignas(kLargePage) Page {
  std::array<HostObjectEntry, kPageSize> entries{};
  Adesk::Int32 live = 0;
};

static_assert(sizeof(Page) == kLargePage);

std::unique_ptr<Page> newPage() {
  void* memory = ::operator new(sizeof(Page), std::align_val_t{alignof(Page)});
  hostPreferLargePages(memory, sizeof(Page));
  return std::unique_ptr<Page>(new (memory) Page());
}

struct Table {
  std::vector<std::unique_ptr<Page>> pages;
  Adesk::Int32 lastSerial = 0;
  // The last page given up, kept for the next one needed: a process that reads drawing after
  // drawing would otherwise clear a fresh page for each database, which costs more than
  // reading a small drawing. Every entry of a page given up is free, so it serves as it is.
  std::unique_ptr<Page> spare;
};
Table& table() {
  static Table* t = new Table();  // outlives every database, also at process exit
  return *t;
}
}  // namespace

HostObjectEntry* hostFindEntry(Adesk::Int32 serial) {
  Table& t = table();
  if (serial <= 0 || serial > t.lastSerial) return nullptr;
  Page* page = t.pages[static_cast<std::size_t>(serial / kPageSize)].get();
  if (page == nullptr) return nullptr;
  HostObjectEntry& entry = page->entries[static_cast<std::size_t>(serial % kPageSize)];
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
  const auto pageIndex = static_cast<std::size_t>(serial / kPageSize);
  if (pageIndex >= t.pages.size()) t.pages.resize(pageIndex + 1);
  std::unique_ptr<Page>& page = t.pages[pageIndex];
  if (!page) page = t.spare ? std::move(t.spare) : newPage();
  page->entries[static_cast<std::size_t>(serial % kPageSize)] = HostObjectEntry{db, handle, object};
  ++page->live;
  return AcDbObjectId::fromSerial(serial);
}

void hostDropEntry(Adesk::Int32 serial) {
  HostObjectEntry* entry = hostFindEntry(serial);
  if (entry == nullptr) return;
  *entry = HostObjectEntry{};
  Table& t = table();
  std::unique_ptr<Page>& page = t.pages[static_cast<std::size_t>(serial / kPageSize)];
  if (--page->live == 0) {
    if (!t.spare) t.spare = std::move(page);
    else page.reset();
  }
}

void hostAllObjects(std::vector<AcDbObject*>& objects) {
  const Table& t = table();
  for (const std::unique_ptr<Page>& page : t.pages) {
    if (!page) continue;
    for (const HostObjectEntry& entry : page->entries)
      if (entry.database != nullptr && entry.object != nullptr) objects.push_back(entry.object);
  }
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
