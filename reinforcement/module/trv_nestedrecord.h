#pragma once
// The four filing functions of a record filed inside its owner's record, over the one
// declaration of its items (`Record::fields(io, self)`, `Record::kSource` naming the source in
// its boxes). The readers read in the owner's version; the writers file the current layout.
// Nothing is caught here: an exception reaches the owner's filing function, whose own catch
// answers for the whole record (`trvGuardedNestedOut`/`In` catch at the nested record instead).
#include "trv_recordfields.h"

template <class Record, class Self>
Acad::ErrorStatus trvNestedOut(const Self& self, AcDbDwgFiler* filer) {
  return trv_recordfields_detail::runNested<TRV_DwgOut, Record>(self, filer, 0);
}

template <class Record, class Self>
Acad::ErrorStatus trvNestedOut(const Self& self, AcDbDxfFiler* filer) {
  return trv_recordfields_detail::runNested<TRV_DxfOut, Record>(self, filer, 0);
}

template <class Record, class Self>
Acad::ErrorStatus trvNestedIn(Self& self, AcDbDwgFiler* filer, long version) {
  return trv_recordfields_detail::runNested<TRV_DwgIn, Record>(self, filer, version);
}

template <class Record, class Self>
Acad::ErrorStatus trvNestedIn(Self& self, AcDbDxfFiler* filer, long version) {
  return trv_recordfields_detail::runNested<TRV_DxfIn, Record>(self, filer, version);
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
