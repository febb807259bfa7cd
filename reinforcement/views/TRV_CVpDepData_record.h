#pragma once
// The record of the per-viewport display data, filed inside its owner's record; each entry is
// read with the owner's version. Included by the record files of the owners.
//
//  #  item                       DWG                  DXF
//  1  n, entries with a null    Int32                90
//     or valid key
//  2  per entry: key, record    soft pointer, T's    330, T's groups
//
// Reading replaces the entries held once the count is read; an entry whose key or record is
// not read is not stored, and reading stops there.
#include "TRV_CVpDepData.h"
#include "trv_recordfields.h"

template <class T>
template <class Io, class Map>
Acad::ErrorStatus TRV_CVpDepData<T>::fields(Io&& io, Map& map) {
  Adesk::Int32 count = map.filedCount();
  io.count(90, count);
  if constexpr (std::decay_t<Io>::kReading) {
    // A live owner (undo, a DXF re-read) gets the record's entries, not its old ones as well.
    if (io.ok()) map.m_Data.clear();
    for (Adesk::Int32 i = 0; i < count && io.ok(); ++i) {
      AcDbObjectId key;
      T record;
      io.softId(330, key);
      io.nested(record);
      if (io.ok()) map.m_Data[key] = record;
    }
  } else {
    for (const auto& [key, record] : map.m_Data) {
      if (!isFiled(key)) continue;
      io.softId(330, key);
      io.nested(record);
    }
  }
  return io.status();
}

template <class T>
Acad::ErrorStatus TRV_CVpDepData<T>::dwgOutFields(AcDbDwgFiler* filer) const {
  return fields(TRV_DwgOut(filer, "vpdepdata"), *this);
}

template <class T>
Acad::ErrorStatus TRV_CVpDepData<T>::dwgInFields(AcDbDwgFiler* filer, long version) {
  TRV_DwgIn io(filer, "vpdepdata");
  io.assumeVersion(version);
  return fields(io, *this);
}

template <class T>
Acad::ErrorStatus TRV_CVpDepData<T>::dxfOutFields(AcDbDxfFiler* filer) const {
  return fields(TRV_DxfOut(filer, "vpdepdata"), *this);
}

template <class T>
Acad::ErrorStatus TRV_CVpDepData<T>::dxfInFields(AcDbDxfFiler* filer, long version) {
  TRV_DxfIn io(filer, "vpdepdata");
  io.assumeVersion(version);
  return fields(io, *this);
}
