#pragma once
// A drawing with records of every kind the host files, for the file-format tests.
#include <memory>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbObject.h"

// A module-style object: fields read back by position, one of them a reference.
class DxfFileTestObject : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(DxfFileTestObject);
  Adesk::Int32 count = 0;
  std::string label;
  double length = 0.0;
  AcDbObjectId target;

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
};

namespace testsupport {

// Tables, a block with an attribute definition, every host entity in model space, a second
// layout, a viewport, and a line with extended data, an extension dictionary and a
// persistent reactor: a DxfFileTestObject in the named-objects dictionary that points at it.
std::unique_ptr<AcDbDatabase> richDrawing();

}  // namespace testsupport
