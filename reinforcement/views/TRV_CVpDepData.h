#pragma once
// Display data of one object per viewport (label placement, text-block vectors), keyed by
// the viewport's object id; the null id stands for every viewport at once. Filed inside the
// owner's record, each entry read with the owner's version.
//
//  #  item                       DWG                  DXF
//  1  n, entries with a null    Int32                90
//     or valid key
//  2  per entry: key, record    soft pointer, T's    330, T's groups
#include <map>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectId.h"
#include "trv_recordfields.h"
#include "trv_recorditems.h"
#include "trv_rein_api.h"

class AcGiCommonDraw;

// The row in which the two formats of the entries differ, for readers that walk both: the
// id item.
inline bool trvReadId(TRV_DwgItemReader& in, AcDbObjectId& id) { return in.readSoftPointer(id); }
inline bool trvReadId(TRV_DxfItemReader& in, AcDbObjectId& id) { return in.readObjectId(id); }

// The key of a draw context: the null id while texts are not placed per viewport (the mesh
// parameters of the working drawing say so); otherwise the viewport drawn through, or the
// companion application's current viewport for any other context or none.
TRV_REIN_API AcDbObjectId trvVpDepDataKey(const AcGiCommonDraw* draw);

template <class T>
class TRV_CVpDepData {
 public:
  // The entry for a draw context; a new viewport starts from the first entry's record.
  T& getDataNc(const AcGiCommonDraw* draw) { return getDataIdNc(trvVpDepDataKey(draw)); }
  const T& getData(const AcGiCommonDraw* draw) const { return getDataId(trvVpDepDataKey(draw)); }

  // The entry of a key; a missing one is made from a copy of the first entry's record (the
  // null key sorts first), or a default record in an empty map.
  T& getDataIdNc(const AcDbObjectId& key) {
    auto found = m_Data.find(key);
    if (found != m_Data.end()) return found->second;
    const T first = m_Data.empty() ? T() : m_Data.begin()->second;
    return m_Data.emplace(key, first).first->second;
  }
  // Inserts like the writable form: the lookup is the same for readers.
  const T& getDataId(const AcDbObjectId& key) const {
    return const_cast<TRV_CVpDepData*>(this)->getDataIdNc(key);
  }

  int size() const { return static_cast<int>(m_Data.size()); }
  bool contains(const AcDbObjectId& key) const { return m_Data.count(key) != 0; }
  const std::map<AcDbObjectId, T>& entries() const { return m_Data; }
  std::map<AcDbObjectId, T>& entriesNc() { return m_Data; }

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const {
    const TRV_FilingCheck filed(kSource);
    filed(filer->writeInt32(filedCount()));
    for (const auto& [key, record] : m_Data) {
      if (!isFiled(key)) continue;
      filed(filer->writeSoftPointerId(AcDbSoftPointerId(key)));
      filed(record.dwgOutFields(filer));
    }
    return filer->filerStatus();
  }

  // Entries missing from the record stay: the map is not emptied first.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version) {
    TRV_DwgItemReader in(filer, kSource);
    return readEntries(in, version) ? filer->filerStatus() : Acad::eDwgObjectImproperlyRead;
  }

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const {
    const TRV_FilingCheck filed(kSource);
    filed(filer->writeInt32(trvDxfCode(90), filedCount()));
    for (const auto& [key, record] : m_Data) {
      if (!isFiled(key)) continue;
      filed(filer->writeObjectId(trvDxfCode(330), key));
      filed(record.dxfOutFields(filer));
    }
    return filer->filerStatus();
  }

  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version) {
    TRV_DxfItemReader in(filer, kSource);
    return readEntries(in, version) ? filer->filerStatus() : Acad::eBadDxfSequence;
  }

 private:
  static constexpr const char* kSource = "vpdepdata";

  // A record whose key is not read is not stored; reading stops there.
  template <class In>
  bool readEntries(In& in, long version) {
    Adesk::Int32 count = 0;
    if (!in.readInt32(count)) return false;
    if (!trvCountFits(count)) {
      in.fail();
      return false;
    }
    for (Adesk::Int32 i = 0; i < count; ++i) {
      AcDbObjectId key;
      T record;
      if (!trvReadId(in, key) || !in.take(trvReadNestedRecord(record, in.filer(), version))) return false;
      m_Data[key] = record;
    }
    return true;
  }

  // Keys of erased-and-purged or foreign objects are neither counted nor written.
  static bool isFiled(const AcDbObjectId& key) { return key.isNull() || key.isValid(); }
  Adesk::Int32 filedCount() const {
    Adesk::Int32 count = 0;
    for (const auto& entry : m_Data) count += isFiled(entry.first) ? 1 : 0;
    return count;
  }

  // Lookups insert; the map is part of the owner's state all the same.
  mutable std::map<AcDbObjectId, T> m_Data;
};
