#pragma once
// Viewports on the current layout's sheet for the tests that draw through a layout.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbViewport.h"

namespace testsupport {

// Appends the viewport to the sheet, closes it and makes the layout current (TILEMODE 0).
inline AcDbViewport* putOnSheet(AcDbDatabase* db, AcDbViewport* viewport) {
  AcDbBlockTableRecord* paper = nullptr;
  EXPECT_EQ(acdbOpenObject(paper, db->paperSpaceId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(paper->appendAcDbEntity(viewport), Acad::eOk);
  paper->close();
  viewport->close();
  db->setTilemode(Adesk::kFalse);
  return viewport;
}

// A sheet area 150 x 100 about (100, 50) at the given custom scale.
inline AcDbViewport* addScaledSheetViewport(AcDbDatabase* db, double customScale) {
  auto* viewport = new AcDbViewport();
  viewport->setCenterPoint(AcGePoint3d(100, 50, 0));
  viewport->setWidth(150);
  viewport->setHeight(100);
  viewport->setCustomScale(customScale);
  return putOnSheet(db, viewport);
}

}  // namespace testsupport
