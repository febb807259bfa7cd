#pragma once
// The frame of the record methods of a laying view below its laying line: the open check
// with the status an exception answers, a transaction scope on the view's drawing, the
// view-object and laying parts, then the view's own items, which fields(io) runs with the
// record's version set. A reader stops after a failing part (the part has shown its box; a
// newer record stays a proxy).
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"
#include "trv_recordfields.h"
#include "trv_recordframe.h"

namespace trv_layingrecord {

template <class View, class Fields>
Acad::ErrorStatus dwgOut(const View* view, AcDbDwgFiler* filer, const char* source, Acad::ErrorStatus caught,
                         Fields&& fields) {
  return trvGuardedRecord(view, kTrvReadOpen, caught, [&] {
    TRV_DAVTransactionManager scope(view->database());
    const Acad::ErrorStatus es = view->dwgOutFieldsRc(filer);
    if (es != Acad::eOk) return es;
    TRV_DwgOut io(filer, source);
    io.assumeVersion(View::kCurrentVersion);
    fields(io);
    return io.status();
  });
}

template <class View, class Fields>
Acad::ErrorStatus dwgIn(View* view, AcDbDwgFiler* filer, const char* source, Fields&& fields) {
  return trvGuardedRecord(view, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    TRV_DAVTransactionManager scope(view->database());
    long version = 0;
    const Acad::ErrorStatus es = view->dwgInFieldsRc(filer, version);
    if (es != Acad::eOk) return es;
    TRV_DwgIn io(filer, source);
    io.assumeVersion(version);
    fields(io);
    return io.status();
  });
}

template <class View, class Fields>
Acad::ErrorStatus dxfOut(const View* view, AcDbDxfFiler* filer, const char* source, const char* subclass,
                         Acad::ErrorStatus caught, Fields&& fields) {
  return trvGuardedRecord(view, kTrvReadOpen, caught, [&] {
    if (trvWritesOnlyTheObjectPart(view, filer)) return Acad::eOk;
    TRV_DAVTransactionManager scope(view->database());
    const Acad::ErrorStatus es = view->dxfOutFieldsRc(filer, subclass);
    if (es != Acad::eOk) return es;
    TRV_DxfOut io(filer, source);
    io.assumeVersion(View::kCurrentVersion);
    fields(io);
    return io.status();
  });
}

template <class View, class Fields>
Acad::ErrorStatus dxfIn(View* view, AcDbDxfFiler* filer, const char* source, const char* subclass,
                        Acad::ErrorStatus caught, Fields&& fields) {
  return trvGuardedRecord(view, kTrvWriteOpen, caught, [&] {
    TRV_DAVTransactionManager scope(view->database());
    long version = 0;
    const Acad::ErrorStatus es = view->dxfInFieldsRc(filer, subclass, version);
    if (es != Acad::eOk) return es;
    TRV_DxfIn io(filer, source);
    io.assumeVersion(version);
    fields(io);
    return io.status();
  });
}

}  // namespace trv_layingrecord
