// A drawing text style written into the working drawing's text style table: created once,
// updated after, refused without a name or a drawing; and read back from it, the default's
// for a name the drawing lacks.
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

// Loading a style replaces all that an earlier load set: a name the drawing lacks gives the
// drawing's Standard style, never what the style held before.
TEST(TextStyleRecord, LoadsAWholeStyleOrTheDefaultNeverTheOneBefore) {
  AcDbDatabase db;
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  AcDbDatabase* previous = services->workingDatabase();
  services->setWorkingDatabase(&db);
  AcGiTextStyle italic;
  italic.setStyleName("ITALIC");
  italic.setObliquingAngle(0.25);
  italic.setXScale(0.8);
  italic.setFileName("italic.shx");
  AcDbObjectId id;
  ASSERT_EQ(toAcDbTextStyle(italic, id), Acad::eOk);

  AcGiTextStyle style;
  ASSERT_EQ(fromAcDbTextStyle(style, "italic"), Acad::eOk);
  EXPECT_STREQ(style.styleName(), "ITALIC");
  EXPECT_EQ(style.obliquingAngle(), 0.25);
  EXPECT_EQ(style.xScale(), 0.8);
  EXPECT_STREQ(style.fileName(), "italic.shx");
  for (const char* missing : {"NOSUCHSTYLE", "", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(missing ? missing : "(null)");
    ASSERT_EQ(fromAcDbTextStyle(style, "ITALIC"), Acad::eOk);
    EXPECT_EQ(fromAcDbTextStyle(style, missing), Acad::eKeyNotFound);
    EXPECT_STREQ(style.styleName(), "Standard");
    EXPECT_EQ(style.obliquingAngle(), 0.0);
    EXPECT_EQ(style.xScale(), 1.0);
    EXPECT_STREQ(style.fileName(), "txt");
  }
  services->setWorkingDatabase(nullptr);
  EXPECT_EQ(fromAcDbTextStyle(style, "ITALIC"), Acad::eNotInDatabase);
  EXPECT_EQ(style.obliquingAngle(), 0.0);
  services->setWorkingDatabase(previous);
}
