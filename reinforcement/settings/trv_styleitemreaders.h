#pragma once
// The line and text records inside the two style records (reinforcement style and mesh
// style), as nested records of the record ports: both readers get what the style looks up for
// them (`Lookups::read`: the drawing's tables, the name that replaces a missing one, the
// running state of the missing-name notice), so that a drawing reads alike in both forms.
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcadStatus.h"

template <class Element, class Lookups>
struct TRV_StyleElementRecord {
  Element& element;
  Lookups* lookups;

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const { return element.dwgOutFields(filer); }
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const { return element.dxfOutFields(filer); }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version) { return lookups->read(element, filer, version); }
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version) { return lookups->read(element, filer, version); }
};

// The record of `element` for the port `Io`.
template <class Io, class Element, class Lookups>
void trvStyleElement(Io& io, Element& element, Lookups& lookups) {
  TRV_StyleElementRecord<Element, Lookups> record{element, &lookups};
  io.nested(record);
}
