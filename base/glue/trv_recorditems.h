#pragma once
// Item readers for the records of the settings objects and for the value records they file
// inside their own (style elements, steel-list data, anchorage records, mesh settings).
// Items are taken in order. Reading stops at the first failing call: the assertion box is
// shown once, for that call, naming the record's source file, and the fields not yet read
// keep their values. DXF items are taken by position, but each item's value kind is checked
// before its member is read: a missing item or one of another kind is a bad DXF sequence
// (52), never a number read as a pointer. A value the field cannot hold is damage in both
// formats: an integer wider than its item, a real or coordinate that is not finite. Each read
// answers whether the record goes on.
#include <cstddef>
#include <cstdint>

#include "trv_sourcesite.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectId.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "AdsTypes.h"
#include "CString.h"

class AcGePoint3d;
class AcGeVector3d;

// Raises the assertion box with the status text, the source name and the caller's line for
// a failing status; answers whether the status was eOk.
bool trvCheckFiling(Acad::ErrorStatus status, const char* sourceName,
                    TRV_SourceSite where = TRV_SourceSite::current());

// The check of a record writer's calls: each failing call raises the box, naming the source
// file, and writing goes on (the filer keeps its first failure as its status).
class TRV_FilingCheck {
 public:
  constexpr explicit TRV_FilingCheck(const char* sourceName) : m_SourceName(sourceName) {}
  bool operator()(Acad::ErrorStatus status,
                  TRV_SourceSite where = TRV_SourceSite::current()) const {
    return trvCheckFiling(status, m_SourceName, where);
  }

 private:
  const char* m_SourceName;
};

constexpr AcDb::DxfCode trvDxfCode(int code) { return static_cast<AcDb::DxfCode>(code); }

// The value that closes a record of the module's objects; written always, never compared.
inline constexpr Adesk::Int32 kTrvEndMarker = 48664173;

// A list or map in a record holds fewer entries than this: a stored count that is negative or
// this large is damage, not data.
inline constexpr Adesk::Int32 kTrvCountBound = 100000;
constexpr bool trvCountFits(Adesk::Int32 count) { return count >= 0 && count < kTrvCountBound; }
// A count of entries that must all follow in the filer: within the bound and the items left.
template <class Filer>
bool trvCountFits(Adesk::Int32 count, const Filer* filer) {
  return trvCountFits(count) && static_cast<std::size_t>(count) <= filer->hostItemsLeft();
}

// The checks of a DXF item's value against its field, shared by every record reader: false,
// with the filer's error set (52, unless it already failed), for an integer item whose whole
// value lies outside [low, high], and for a real or point item that is not finite.
bool trvDxfIntegerFits(AcDbDxfFiler* filer, const resbuf& item, std::int64_t low, std::int64_t high);
bool trvDxfRealFinite(AcDbDxfFiler* filer, const resbuf& item);

class TRV_DwgItemReader {
 public:
  TRV_DwgItemReader(AcDbDwgFiler* filer, const char* sourceName)
      : m_pFiler(filer), m_SourceName(sourceName) {}

  bool ok() const { return m_Ok; }
  Acad::ErrorStatus status() const { return m_pFiler->filerStatus(); }
  AcDbDwgFiler* filer() const { return m_pFiler; }

  // A 16-bit item into any integer or enumeration field, widened with its sign.
  template <typename T>
  bool readInt16(T& field, TRV_SourceSite where = TRV_SourceSite::current()) {
    Adesk::Int16 stored = 0;
    if (!m_Ok || !done(m_pFiler->readInt16(&stored), where)) return false;
    field = static_cast<T>(stored);
    return true;
  }
  template <typename T>
  bool readInt32(T& field, TRV_SourceSite where = TRV_SourceSite::current()) {
    Adesk::Int32 stored = 0;
    if (!m_Ok || !done(m_pFiler->readInt32(&stored), where)) return false;
    field = static_cast<T>(stored);
    return true;
  }
  template <typename T>
  bool readUInt32(T& field, TRV_SourceSite where = TRV_SourceSite::current()) {
    Adesk::UInt32 stored = 0;
    if (!m_Ok || !done(m_pFiler->readUInt32(&stored), where)) return false;
    field = static_cast<T>(stored);
    return true;
  }
  template <typename T>
  bool readBoolean(T& field, TRV_SourceSite where = TRV_SourceSite::current()) {
    Adesk::Boolean stored = 0;
    if (!m_Ok || !done(m_pFiler->readBoolean(&stored), where)) return false;
    field = static_cast<T>(stored);
    return true;
  }
  bool readDouble(double& value, TRV_SourceSite where = TRV_SourceSite::current());
  bool readVector3d(AcGeVector3d& value, TRV_SourceSite where = TRV_SourceSite::current());
  bool readString(CString& value, TRV_SourceSite where = TRV_SourceSite::current());
  bool readSoftPointer(AcDbObjectId& value, TRV_SourceSite where = TRV_SourceSite::current());
  bool readHardPointer(AcDbObjectId& value, TRV_SourceSite where = TRV_SourceSite::current());
  // The point is kept as it was when the item fails.
  bool readPoint3d(AcGePoint3d& value, TRV_SourceSite where = TRV_SourceSite::current());
  // Records a failure of a call made outside the reader (a binary block, say).
  bool check(Acad::ErrorStatus status, TRV_SourceSite where = TRV_SourceSite::current());
  // Whether coordinates read outside the reader are finite; the record fails otherwise.
  bool finite(double x, double y, TRV_SourceSite where = TRV_SourceSite::current());
  // Marks the record as damaged (a count out of range): 67, with the box.
  void fail(TRV_SourceSite where = TRV_SourceSite::current());
  // Takes the status of a nested record's reader, which has shown its own box.
  bool take(Acad::ErrorStatus status);

 private:
  bool done(Acad::ErrorStatus status, const TRV_SourceSite& where);
  template <typename Value>
  bool readReal(Value& value, Acad::ErrorStatus (AcDbDwgFiler::*read)(Value*), const TRV_SourceSite& where);

  AcDbDwgFiler* m_pFiler;
  const char* m_SourceName;
  bool m_Ok = true;
};

class TRV_DxfItemReader {
 public:
  TRV_DxfItemReader(AcDbDxfFiler* filer, const char* sourceName)
      : m_pFiler(filer), m_SourceName(sourceName) {}

  bool ok() const { return m_Ok; }
  Acad::ErrorStatus status() const { return m_pFiler->filerStatus(); }
  AcDbDxfFiler* filer() const { return m_pFiler; }

  // Integer items (any integer group: the Boolean writers keep the whole integer in any) into
  // a field of the item's width, widened with their sign. A whole value beyond that width was
  // not written by the record's writer: rather than cut it to its low bits, the record is
  // refused as a bad sequence that names the group and the value.
  template <typename T>
  bool readInt16(T& field, TRV_SourceSite where = TRV_SourceSite::current()) {
    return readInteger(field, INT16_MIN, INT16_MAX, where);
  }
  template <typename T>
  bool readInt32(T& field, TRV_SourceSite where = TRV_SourceSite::current()) {
    return readInteger(field, INT32_MIN, INT32_MAX, where);
  }
  // The writer files an unsigned value's bits as a signed 32-bit one; another program may
  // write it unsigned. Either reads.
  template <typename T>
  bool readUInt32(T& field, TRV_SourceSite where = TRV_SourceSite::current()) {
    return readInteger(field, INT32_MIN, UINT32_MAX, where);
  }
  // The DXF filer's Boolean writer keeps the whole integer: read like readInt32.
  template <typename T>
  bool readBoolean(T& field, TRV_SourceSite where = TRV_SourceSite::current()) {
    return readInt32(field, where);
  }
  // An integer item whose whole value lies in [low, high], into the field (its bits where the
  // field is narrower than the range, as for the unsigned ones).
  template <typename T>
  bool readInteger(T& field, std::int64_t low, std::int64_t high, TRV_SourceSite where = TRV_SourceSite::current()) {
    const resbuf* item = nextInteger(low, high, where);
    if (item == nullptr) return false;
    field = static_cast<T>(hostItemInteger(*item));
    return true;
  }
  bool readDouble(double& value, TRV_SourceSite where = TRV_SourceSite::current());
  bool readVector3d(AcGeVector3d& value, TRV_SourceSite where = TRV_SourceSite::current());
  bool readString(CString& value, TRV_SourceSite where = TRV_SourceSite::current());
  // A reference item; an id the drawing does not know gives the null id.
  bool readObjectId(AcDbObjectId& value, TRV_SourceSite where = TRV_SourceSite::current());
  // The next item when it is a binary chunk; null after a failure. The bytes belong to the
  // filer.
  const resbuf* readBinary(TRV_SourceSite where = TRV_SourceSite::current());
  // The record's subclass marker: without it, or with another class's, the record is a bad
  // sequence (with the box) and none of its items is read.
  bool readSubclass(const char* name, TRV_SourceSite where = TRV_SourceSite::current());
  // Marks the record as damaged (a count out of range): a bad sequence, with the box.
  void fail(TRV_SourceSite where = TRV_SourceSite::current());
  // Takes the status of a nested record's reader, which has shown its own box.
  bool take(Acad::ErrorStatus status);

 private:
  static bool isInteger(const resbuf& item);
  // The next item when it has the kind (integers: either width); null after a failure.
  const resbuf* next(bool (*kindFits)(const resbuf&), const TRV_SourceSite& where);
  // The next integer item when its whole value lies in [low, high]; null after a failure.
  const resbuf* nextInteger(std::int64_t low, std::int64_t high, const TRV_SourceSite& where);
  // The next real or point item of the kind when it is finite; null after a failure.
  const resbuf* nextReal(bool (*kindFits)(const resbuf&), const TRV_SourceSite& where);
  // Fails the record for an item whose value is damage (the filer's message set before).
  void refuse(const TRV_SourceSite& where);

  AcDbDxfFiler* m_pFiler;
  const char* m_SourceName;
  bool m_Ok = true;
  resbuf m_Item{};
};
