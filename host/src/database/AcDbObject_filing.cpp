// The object's own part of its records and its cloning. The filers and the clone
// machinery carry these; until they exist an object files nothing of its own.
#include "AcDbObject.h"

Acad::ErrorStatus AcDbObject::dwgInFields(AcDbDwgFiler*) { return Acad::eOk; }
Acad::ErrorStatus AcDbObject::dwgOutFields(AcDbDwgFiler*) const { return Acad::eOk; }
Acad::ErrorStatus AcDbObject::dxfInFields(AcDbDxfFiler*) { return Acad::eOk; }
Acad::ErrorStatus AcDbObject::dxfOutFields(AcDbDxfFiler*) const { return Acad::eOk; }

Acad::ErrorStatus AcDbObject::deepClone(AcDbObject*, AcDbObject*& clone, AcDbIdMapping&,
                                        Adesk::Boolean) const {
  clone = nullptr;
  return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbObject::wblockClone(AcRxObject*, AcDbObject*& clone, AcDbIdMapping&,
                                          Adesk::Boolean) const {
  clone = nullptr;
  return Acad::eNotImplementedYet;
}
