// The forms DXF text may take beyond the host's own: other line ends, comments, unpadded
// group codes and the written forms of numbers read as the host's form does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "DxfFile.h"
#include "RichDrawing.h"

namespace {

std::string written(AcDbDatabase& db) {
  std::string text, error;
  EXPECT_TRUE(writeDxfText(db, text, error)) << error;
  return text;
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The rich drawing's line that starts at (x, 0.2, 0.3).
const AcDbLine* richLine(const AcDbDatabase& db) {
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(db.modelSpaceId().hostObject());
  for (AcDbObjectId id : block->hostEntityIds()) {
    const auto* line = dynamic_cast<const AcDbLine*>(id.hostObject());
    if (line != nullptr && line->startPoint().y == 0.2 && line->startPoint().z == 0.3) return line;
  }
  return nullptr;
}

}  // namespace

// Whatever form the file had, the drawing read is the one the host's form gives: each
// record's groups are compared with the host's form of the object, so a form that is only
// different text must not count as groups the host does not model.
TEST(DxfTextForms, OtherFormsOfTheSameGroupsWriteAsTheHostsForm) {
  auto drawing = testsupport::richDrawing();
  const std::string hostForm = written(*drawing);
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"CR LF line ends", replacedAll(hostForm, "\n", "\r\n")},
      {"comments inside records", replacedAll(hostForm, "\n  8\n", "\n999\na comment\n  8\n")},
      {"group codes not padded", replacedAll(replacedAll(hostForm, "\n 10\n", "\n10\n"), "\n  8\n", "\n8\n")},
  };
  for (const auto& form : cases) {
    SCOPED_TRACE(form.name);
    ASSERT_NE(form.text, hostForm);
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> read = readDxfText(form.text, report);
    ASSERT_NE(read, nullptr) << report.text();
    EXPECT_TRUE(report.ok()) << report.text();
    EXPECT_EQ(written(*read), hostForm);
  }
}

TEST(DxfTextForms, NumbersInTheirWrittenForms) {
  auto drawing = testsupport::richDrawing();
  const std::string hostForm = written(*drawing);
  const std::string startX = "AcDbLine\n 10\n0.1\n";
  ASSERT_NE(hostForm.find(startX), std::string::npos);
  const struct {
    const char* value;
    bool reads;
    double x;
  } cases[] = {
      {"0.1", true, 0.1},   {" 0.1\t", true, 0.1}, {"+0.1", true, 0.1}, {"1e-1", true, 0.1},
      {"1E2", true, 100.0}, {"7", true, 7.0},      {"-0", true, -0.0},  {"0.1x", false, 0},
      {"", false, 0},       {"--1", false, 0},     {"0x10", false, 0},  {"1,5", false, 0},
      // Numbers no drawing holds: beyond a double, or not finite.
      {"1e309", false, 0},  {"-1e309", false, 0},  {"nan", false, 0},   {"NaN", false, 0},
      {"-nan", false, 0},   {"nan(1)", false, 0},  {"inf", false, 0},   {"-inf", false, 0},
      {"INF", false, 0},    {"infinity", false, 0}, {"-Infinity", false, 0},
  };
  for (const auto& number : cases) {
    SCOPED_TRACE(std::string("value \"") + number.value + "\"");
    std::string text = hostForm;
    text.replace(text.find(startX), startX.size(), std::string("AcDbLine\n 10\n") + number.value + "\n");
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> read = readDxfText(text, report);
    ASSERT_NE(read, nullptr) << report.text();
    const AcDbLine* line = richLine(*read);
    if (number.reads) {
      EXPECT_TRUE(report.ok()) << report.text();
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->startPoint().x, number.x);
    } else {
      EXPECT_EQ(line, nullptr);
      EXPECT_NE(report.text().find("bad value"), std::string::npos) << report.text();
    }
  }
}

// Texts are UTF-8 from R2007 on and in the declared code page before, a byte-order mark or not; either way they come
// in as the host holds them, Windows-1252 with "\U+XXXX" for the rest, and write as the
// host's form. A code page not known here keeps the bytes and says so.
TEST(DxfTextForms, TextsReadInTheEncodingOfTheFile) {
  auto drawing = testsupport::richDrawing();
  // The diameter sign as a code: code page 1250 has no byte for it.
  const std::string hostForm = replacedAll(replacedAll(written(*drawing), "\nWalls\n", "\n\\U+0142\\U+0105 W\xE4nde\n"),
                                           "\n\xF8" "12 L", "\n%%c12 L");
  const auto polishAs = [&](const std::string& version, const std::string& codePage, const std::string& name) {
    return replacedAll(replacedAll(replacedAll(hostForm, "\n\\U+0142\\U+0105 W\xE4nde\n", "\n" + name + "\n"),
                                   "\nAC1015\n", "\n" + version + "\n"),
                       "\nANSI_1252\n", "\n" + codePage + "\n");
  };
  const struct {
    const char* name;
    std::string text;
    const char* problem;  // empty: read as the host's form
  } cases[] = {
      {"R2010 in UTF-8 whatever the code page", polishAs("AC1024", "ANSI_1250", "\xC5\x82\xC4\x85 W\xC3\xA4nde"), ""},
      {"R2000 in the host's form", hostForm, ""},
      // Some programs begin the text with the UTF-8 byte-order mark; it is no part of it.
      {"R2010 with a byte-order mark", "\xEF\xBB\xBF" + polishAs("AC1024", "ANSI_1250", "\xC5\x82\xC4\x85 W\xC3\xA4nde"),
       ""},
      {"R2000 with a byte-order mark", "\xEF\xBB\xBF" + hostForm, ""},
      {"R2004 in code page 1250", polishAs("AC1018", "ANSI_1250", "\xB3\xB9 W\xE4nde"), ""},
      {"a code page not known here", polishAs("AC1018", "ANSI_4711", "\xB3\xB9"),
       "code page ANSI_4711: texts are kept as their bytes (Windows-1252)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> read = readDxfText(c.text, report);
    ASSERT_NE(read, nullptr) << report.text();
    if (*c.problem == 0) {
      EXPECT_TRUE(report.ok()) << report.text();
      EXPECT_EQ(written(*read), hostForm);
    } else {
      EXPECT_NE(report.text().find(c.problem), std::string::npos) << report.text();
    }
  }
}
