// Cloning of objects through the copy filers.
#include "AcDbObject.h"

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
