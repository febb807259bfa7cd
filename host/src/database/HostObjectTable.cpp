#include "HostObjectTable.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "AcDbDatabase.h"
#include "AcDbObject.h"

namespace {
struct Table {
  std::unordered_map<Adesk::Int32, HostObjectEntry> entries;
  Adesk::Int32 lastSerial = 0;
};
Table& table() {
  static Table* t = new Table();  // outlives every database, also at process exit
  return *t;
}
}  // namespace

HostObjectEntry* hostFindEntry(Adesk::Int32 serial) {
  if (serial == 0) return nullptr;
  auto it = table().entries.find(serial);
  return it == table().entries.end() ? nullptr : &it->second;
}

AcDbObjectId hostNewEntry(AcDbDatabase* db, AcDbHandle handle, AcDbObject* object) {
  Table& t = table();
  if (t.lastSerial == INT32_MAX) {
    // Ids must pass through 32 bits; a process that made two billion objects stops here.
    std::fputs("cadhost: object ids exhausted\n", stderr);
    std::abort();
  }
  const Adesk::Int32 serial = ++t.lastSerial;
  t.entries.emplace(serial, HostObjectEntry{db, handle, object});
  return AcDbObjectId::fromSerial(serial);
}

void hostDropEntry(Adesk::Int32 serial) { table().entries.erase(serial); }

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

void AcDbHandle::getIntoAsciiBuffer(char* buffer) const {
  std::snprintf(buffer, 17, "%llX", static_cast<unsigned long long>(m_value));
}
