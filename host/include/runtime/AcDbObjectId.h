#pragma once
#include <cstddef>
#include <functional>

#include "AcArray.h"
#include "AdeskTypes.h"
#include "HostApi.h"

class AcDbDatabase;
class AcDbObject;

// A database handle: a 64-bit number unique within its database, written as hexadecimal.
class HOST_API AcDbHandle {
 public:
  AcDbHandle() = default;
  explicit AcDbHandle(Adesk::UInt64 value) : m_value(value) {}
  explicit AcDbHandle(const char* hexText);

  bool isNull() const { return m_value == 0; }
  void setNull() { m_value = 0; }
  Adesk::UInt64 value() const { return m_value; }
  // Writes the hexadecimal text in upper case; the buffer needs 17 bytes.
  void getIntoAsciiBuffer(char* buffer) const;
  AcDbHandle& operator++() {
    ++m_value;
    return *this;
  }
  bool operator==(const AcDbHandle& other) const { return m_value == other.m_value; }
  bool operator!=(const AcDbHandle& other) const { return m_value != other.m_value; }
  bool operator<(const AcDbHandle& other) const { return m_value < other.m_value; }

 private:
  Adesk::UInt64 m_value = 0;
};

// A reference to an object's entry in its database. Ids are numbered in the order their
// entries were made, process-wide, so that the order of ids is the same from run to run and
// an id passes through a 32-bit number (asOldId). An id of a destroyed database is no longer
// valid: it stays comparable but reaches no object.
class HOST_API AcDbObjectId {
 public:
  AcDbObjectId() = default;

  static const AcDbObjectId kNull;

  bool isNull() const { return m_serial == 0; }
  void setNull() { m_serial = 0; }
  // Not null and its database still exists.
  bool isValid() const;
  bool isErased() const;
  AcDbDatabase* database() const;
  AcDbHandle handle() const;
  // The object of the entry, resident whether open or not; null for an invalid id.
  AcDbObject* hostObject() const;

  Adesk::Int32 asOldId() const { return m_serial; }
  AcDbObjectId& setFromOldId(Adesk::Int32 oldId);

  bool operator==(const AcDbObjectId& other) const { return m_serial == other.m_serial; }
  bool operator!=(const AcDbObjectId& other) const { return m_serial != other.m_serial; }
  bool operator<(const AcDbObjectId& other) const { return m_serial < other.m_serial; }
  bool operator>(const AcDbObjectId& other) const { return m_serial > other.m_serial; }
  bool operator<=(const AcDbObjectId& other) const { return m_serial <= other.m_serial; }
  bool operator>=(const AcDbObjectId& other) const { return m_serial >= other.m_serial; }

  // Host bookkeeping: the id of an entry number.
  static AcDbObjectId fromSerial(Adesk::Int32 serial) {
    AcDbObjectId id;
    id.m_serial = serial;
    return id;
  }

 private:
  Adesk::Int32 m_serial = 0;
};

// Id types that say how a reference is filed. They convert to and from plain ids.
#define HOST_DECLARE_ID_KIND(NAME)                                   \
  class HOST_API NAME : public AcDbObjectId {                        \
   public:                                                           \
    NAME() = default;                                                \
    NAME(const AcDbObjectId& id) : AcDbObjectId(id) {}               \
    NAME& operator=(const AcDbObjectId& id) {                        \
      AcDbObjectId::operator=(id);                                   \
      return *this;                                                  \
    }                                                                \
  }
HOST_DECLARE_ID_KIND(AcDbSoftPointerId);
HOST_DECLARE_ID_KIND(AcDbHardPointerId);
HOST_DECLARE_ID_KIND(AcDbSoftOwnershipId);
HOST_DECLARE_ID_KIND(AcDbHardOwnershipId);
#undef HOST_DECLARE_ID_KIND

using AcDbObjectIdArray = AcArray<AcDbObjectId>;
using AcDbIntArray = AcArray<int>;
using AcDbVoidPtrArray = AcArray<void*>;

template <>
struct std::hash<AcDbObjectId> {
  std::size_t operator()(const AcDbObjectId& id) const noexcept {
    return std::hash<Adesk::Int32>()(id.asOldId());
  }
};
