// The text the DXF writer makes: reals in their shortest form with a decimal point, and the
// same text whether the drawing goes to a file in chunks or into memory whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "AcDbText.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "HostReadReport.h"

namespace {

std::string written(AcDbDatabase& db) {
  std::string text, error;
  // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and so need a
  // void function. After a failure the caller still gets whatever text holds.
  EXPECT_TRUE(writeDxfText(db, text, error)) << error;
  return text;
}

}  // namespace

TEST(DxfTextWriter, RealsGoOutInTheirShortestFormWithADecimalPoint) {
  // The exponent form appears where it is shorter than the plain digits: 100000 takes six
  // characters against five for 1e+05, while 12000 takes five against seven for 1.2e+04 and so
  // stays plain and gains ".0".
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.0"},          {-0.0, "-0.0"},         {1.0, "1.0"},         {-7.0, "-7.0"},
      {99999.0, "99999.0"},  {-99999.0, "-99999.0"}, {12000.0, "12000.0"}, {100000.0, "1e+05"},
      {-100000.0, "-1e+05"}, {123456.0, "123456.0"}, {0.1, "0.1"},         {2.5, "2.5"},
      {1e-7, "1e-07"},       {1e300, "1e+300"},      {99999.5, "99999.5"}, {204.0266990661621, "204.0266990661621"},
  };
  for (const auto& real : cases) {
    SCOPED_TRACE(real.text);
    AcDbDatabase db;
    testsupport::appendEntity(db.modelSpaceId(), new AcDbLine(AcGePoint3d(real.value, 0.5, 0.5), AcGePoint3d(1, 1, 1)));
    const std::string text = written(db);
    // The group code before the value and the whole y group after it pin both ends of the number,
    // so extra digits or a missing ".0" fail the search.
    EXPECT_NE(text.find(std::string("AcDbLine\n 10\n") + real.text + "\n 20\n0.5\n"), std::string::npos);
    HostReadReport report;
    auto read = readDxfText(text, report);
    ASSERT_NE(read, nullptr) << report.text();
    const auto* model = dynamic_cast<const AcDbBlockTableRecord*>(read->modelSpaceId().hostObject());
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->hostEntityIds().size(), 1u);
    const auto* line = dynamic_cast<const AcDbLine*>(model->hostEntityIds()[0].hostObject());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->startPoint().x, real.value);
    // -0.0 == 0.0 holds, so the comparison above cannot tell a lost minus sign; the sign bit can.
    EXPECT_EQ(std::signbit(line->startPoint().x), std::signbit(real.value));
  }
}

// A file is written in chunks of a megabyte; texts longer than a line buffer go out whole.
TEST(DxfTextWriter, AFileWrittenInChunksHoldsTheTextWrittenInMemory) {
  AcDbDatabase db;
  const AcDbObjectId model = db.modelSpaceId();
  std::string longText;
  // The numbered words make each stretch of the text different, so a piece dropped or repeated
  // would show.
  for (int i = 0; longText.size() < 5000; ++i) longText += "word" + std::to_string(i) + " ";
  testsupport::appendEntity(model, new AcDbText(AcGePoint3d(1, 2, 0), longText.c_str(), AcDbObjectId::kNull, 2.5, 0));
  // Multiples of 0.37 and thirds give reals of varying length, so the records differ in size.
  for (int i = 0; i < 17000; ++i)
    testsupport::appendEntity(model, new AcDbLine(AcGePoint3d(i * 0.37, i / 3.0, 0), AcGePoint3d(i, i * 1.5, 1)));
  testsupport::appendEntity(model, new AcDbText(AcGePoint3d(3, 4, 0), longText.c_str(), AcDbObjectId::kNull, 2.5, 0));

  const std::string inMemory = written(db);
  // Over 2 MiB, so the file cannot go out in one or two chunks of a megabyte.
  ASSERT_GT(inMemory.size(), std::size_t{2} << 20);
  EXPECT_NE(inMemory.find("\n  1\n" + longText + "\n"), std::string::npos);

  // The process id keeps test processes running at the same time from sharing a file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("dxf_text_writer_" + std::to_string(::getpid()) + ".dxf");
  std::string error;
  ASSERT_TRUE(writeDxfFile(db, path.string(), error)) << error;
  // Binary mode, so the bytes are compared without any line end translation.
  std::ifstream file(path, std::ios::binary);
  const std::string onDisk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of text, as EXPECT_EQ
  // would; the sizes are shown instead.
  EXPECT_TRUE(onDisk == inMemory) << "sizes " << onDisk.size() << " and " << inMemory.size();
}
