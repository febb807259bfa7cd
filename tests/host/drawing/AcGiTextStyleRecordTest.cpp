// A drawing text style written into the working drawing's text style table: created once,
// updated after, refused without a name or a drawing.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGiTextStyle.h"
#include "AcGiTextStyleRecord.h"

TEST(TextStyleRecord, IsCreatedOnceAndTakesTheStyleEachTime) {
  AcDbDatabase db;
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  AcDbDatabase* previous = services->workingDatabase();
  services->setWorkingDatabase(&db);
  AcGiTextStyle style;
  style.setStyleName("COMMENTS");
  style.setTextSize(0.35);
  style.setXScale(0.8);
  style.setFileName("romans.shx");
  AcDbObjectId first, second;
  ASSERT_EQ(toAcDbTextStyle(style, first), Acad::eOk);
  style.setTextSize(0.5);
  ASSERT_EQ(toAcDbTextStyle(style, second), Acad::eOk);
  EXPECT_EQ(first, second);
  AcDbTextStyleTable* table = nullptr;
  ASSERT_EQ(db.getTextStyleTable(table, AcDb::kForRead), Acad::eOk);
  AcDbObjectId found;
  EXPECT_EQ(table->getAt("COMMENTS", found), Acad::eOk);
  table->close();
  EXPECT_EQ(found, first);
  AcDbTextStyleTableRecord* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, first, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(record->textSize(), 0.5);
  EXPECT_EQ(record->xScale(), 0.8);
  const char* file = nullptr;
  record->fileName(file);
  EXPECT_STREQ(file, "romans.shx");
  record->close();

  style.setStyleName("");
  EXPECT_EQ(toAcDbTextStyle(style, found), Acad::eInvalidInput);
  services->setWorkingDatabase(nullptr);
  style.setStyleName("COMMENTS");
  EXPECT_EQ(toAcDbTextStyle(style, found), Acad::eNotInDatabase);
  services->setWorkingDatabase(previous);
}
