#pragma once
// Display data of one object per viewport (label placement, text-block vectors), keyed by
// the viewport's object id; the null id stands for every viewport at once. Filed inside the
// owner's record (TRV_CVpDepData_record.h, included by the owners' record files).
#include <map>

#include "AcDbObjectId.h"
#include "AcadStatus.h"
#include "trv_rein_api.h"

class AcDbDwgFiler;
class AcDbDxfFiler;
class AcGiCommonDraw;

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

  // The record; entries missing from a record read stay (the map is not emptied first).
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);

 private:
  template <class Io, class Map>
  static Acad::ErrorStatus fields(Io&& io, Map& map);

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
