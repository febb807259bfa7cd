#pragma once
// The four filing functions of a record filed inside its owner's record, over the one
// declaration of its items (`Record::fields(io, self)`, `Record::kSource` naming the source in
// its boxes). The readers read in the owner's version; the writers file the current layout.
// Nothing is caught here: an exception reaches the owner's filing function.
#include "trv_recordfields.h"

template <class Record, class Self>
Acad::ErrorStatus trvNestedOut(const Self& self, AcDbDwgFiler* filer) {
  TRV_DwgOut io(filer, Record::kSource);
  Record::fields(io, self);
  return io.status();
}

template <class Record, class Self>
Acad::ErrorStatus trvNestedOut(const Self& self, AcDbDxfFiler* filer) {
  TRV_DxfOut io(filer, Record::kSource);
  Record::fields(io, self);
  return io.status();
}

template <class Record, class Self>
Acad::ErrorStatus trvNestedIn(Self& self, AcDbDwgFiler* filer, long version) {
  TRV_DwgIn io(filer, Record::kSource);
  io.assumeVersion(version);
  Record::fields(io, self);
  return io.status();
}

template <class Record, class Self>
Acad::ErrorStatus trvNestedIn(Self& self, AcDbDxfFiler* filer, long version) {
  TRV_DxfIn io(filer, Record::kSource);
  io.assumeVersion(version);
  Record::fields(io, self);
  return io.status();
}

// A nested record whose readers take no version, as the ports' `nested` items see it.
template <class Part>
struct TRV_Unversioned {
  Part& part;

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const { return part.dwgOutFields(filer); }
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const { return part.dxfOutFields(filer); }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long /*version*/) { return part.dwgInFields(filer); }
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long /*version*/) { return part.dxfInFields(filer); }
};
template <class Part>
TRV_Unversioned(Part&) -> TRV_Unversioned<Part>;
