// Drawings made by an independent DXF library (python3-ezdxf) through the shell's convert,
// DXF to DXF and through the native format, compared record by record and group by group
// with the same library (lossless_drawing.py says what it compares and what it lets pass).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "EzdxfAudit.h"

namespace {

namespace fs = std::filesystem;

const fs::path kHere = fs::path(TRV_SOURCE_DIR) / "tests" / "integration";

struct Outcome {
  int status = -1;
  std::string output;
};

// stdout and stderr apart: stderr goes to a file of its own.
Outcome run(const std::string& command, std::string* errors = nullptr) {
  const fs::path errorFile = fs::temp_directory_path() / ("cadhost-lossless-err-" + std::to_string(getpid()));
  Outcome result;
  std::FILE* pipe = popen((command + " 2>'" + errorFile.string() + "'").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::string text;
  if (std::FILE* file = std::fopen(errorFile.c_str(), "r")) {
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) text += buffer;
    std::fclose(file);
  }
  std::remove(errorFile.c_str());
  if (errors != nullptr) *errors = text;
  else result.output += text;
  return result;
}

// The script runs in the binary's one ezdxf process.
Outcome losslessDrawing(const std::vector<std::string>& arguments) {
  Outcome result;
  result.status = testsupport::ezdxfRunScript((kHere / "lossless_drawing.py").string(), arguments, result.output);
  return result;
}

class LosslessRoundTrip : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::ezdxfAvailable())
      GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf (Debian package python3-ezdxf)";
    m_cadhost = (fs::canonical("/proc/self/exe").parent_path() / "cadhost").string();
    if (!fs::exists(m_cadhost)) GTEST_SKIP() << "cadhost is not built beside the tests";
    m_dir = fs::temp_directory_path() / ("cadhost-lossless-" + std::to_string(getpid()));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!m_dir.empty()) fs::remove_all(m_dir, ignored);
  }

  // convert from -> to: exit 0 and nothing on stderr.
  void convert(const fs::path& from, const fs::path& to) {
    std::string errors;
    const Outcome result = run("CADHOST_REGISTRY='" + (m_dir / "registry.reg").string() + "' '" + m_cadhost +
                               "' convert '" + from.string() + "' '" + to.string() + "'",
                           &errors);
    EXPECT_EQ(result.status, 0) << result.output << errors;
    EXPECT_EQ(errors, "") << from << " -> " << to;
  }

  // Every record and group of the original in the copy.
  void expectSame(const fs::path& original, const fs::path& copy) {
    const Outcome result = losslessDrawing({"compare", original.string(), copy.string()});
    EXPECT_EQ(result.status, 0) << original << " -> " << copy << ":\n" << result.output;
  }

  void roundTrip(const fs::path& original) {
    const fs::path dxf = m_dir / "copy.dxf", native = m_dir / "copy.cdw", back = m_dir / "back.dxf";
    convert(original, dxf);
    expectSame(original, dxf);
    convert(original, native);
    convert(native, back);
    expectSame(original, back);
  }

  std::string m_cadhost;
  fs::path m_dir;
};

TEST_F(LosslessRoundTrip, AnOrdinaryDrawingComesBackWhole) {
  const fs::path original = m_dir / "ordinary.dxf";
  const Outcome made = losslessDrawing({"make", original.string()});
  ASSERT_EQ(made.status, 0) << made.output;
  roundTrip(original);
}

// A floor plan as a new user draws one (floor_plan_drawing.py): it renders with its wall hatch
// open over the room, its dashed lines dashed and every cell of its column grid, names the kinds
// it keeps without drawing them, and comes back whole through both formats.
TEST_F(LosslessRoundTrip, AFloorPlanRendersNamingWhatItLeavesUndrawnAndComesBackWhole) {
  const fs::path original = m_dir / "floor-plan.dxf", picture = m_dir / "floor-plan.svg";
  Outcome made;
  made.status = testsupport::ezdxfRunScript((kHere / "floor_plan_drawing.py").string(), {original.string()},
                                            made.output);
  ASSERT_EQ(made.status, 0) << made.output;
  const std::string cadhost = "CADHOST_REGISTRY='" + (m_dir / "registry.reg").string() + "' '" + m_cadhost + "' ";

  std::string errors;
  const Outcome rendered = run(cadhost + "render '" + original.string() + "' -o '" + picture.string() + "'", &errors);
  EXPECT_EQ(rendered.status, 0) << errors;
  EXPECT_NE(errors.find("layout Model: not drawn: 1 3DFACE, 2 ATTRIB, 1 DIMENSION, 2 ELLIPSE, 1 LEADER, "
                        "kept unchanged"),
            std::string::npos)
      << errors;
  const Outcome svg = run("cat '" + picture.string() + "'");
  // The walls: one path of the outline and the room, filled even-odd.
  EXPECT_NE(svg.output.find("<path d=\"M0,0l10,0 0,-8 -10,0z M0.3,-0.3l9.4,0 0,-7.4 -9.4,0z\""
                            " fill-rule=\"evenodd\" stroke=\"#ff0000\""),
            std::string::npos)
      << svg.output;
  EXPECT_NE(svg.output.find("<path d=\"M0,-9l10,0\" stroke=\"#ffffff\" class=\"lw25\" fill=\"none\""
                            " stroke-dasharray="),
            std::string::npos);
  EXPECT_NE(svg.output.find("<path d=\"M0,-10l10,0\" stroke=\"#0000ff\" class=\"lw25\" fill=\"none\""
                            " stroke-dasharray=\"0.25 0.125\""),
            std::string::npos);
  for (const char* corner : {"M1.9,-1.9l0.2,0 ", "M7.9,-1.9l0.2,0 ", "M1.9,-3.9l0.2,0 ", "M7.9,-3.9l0.2,0 "})
    EXPECT_NE(svg.output.find(corner), std::string::npos) << corner;

  const Outcome listed = run(cadhost + "list '" + original.string() + "'");
  EXPECT_EQ(listed.status, 0) << listed.output;
  for (const char* line : {"ELLIPSE      Layer", "DIMENSION      Layer", "LEADER      Layer", "3DFACE      Layer",
                           "Kept unchanged (the host does not model or draw ELLIPSE)", "columns 3", "rows 2"})
    EXPECT_NE(listed.output.find(line), std::string::npos) << line << "\n" << listed.output;
  EXPECT_EQ(listed.output.find("application unknown"), std::string::npos) << listed.output;

  roundTrip(original);
}

// Every range of the reference's table of group codes (lossless_drawing.py CODE_RANGES): in an
// XRECORD, in extended data and in the header, 64-bit values and handles of 480 and 481 with
// the rest, group for group.
TEST_F(LosslessRoundTrip, EveryRangeOfGroupCodesComesBackGroupForGroup) {
  const fs::path original = m_dir / "codes.dxf";
  const Outcome made = losslessDrawing({"codes", original.string()});
  ASSERT_EQ(made.status, 0) << made.output;
  roundTrip(original);
}

// A few entities in a new drawing of each version: every verb reads it as undamaged, and from
// R2013 on its $REQUIREDVERSIONS (a 64-bit group) comes back with its value.
TEST_F(LosslessRoundTrip, DrawingsOfEveryVersionOpenThroughEveryVerb) {
  const std::string cadhost = "CADHOST_REGISTRY='" + (m_dir / "registry.reg").string() + "' '" + m_cadhost + "' ";
  for (const char* version : {"R2000", "R2004", "R2007", "R2010", "R2013", "R2018"}) {
    SCOPED_TRACE(version);
    const fs::path original = m_dir / (std::string(version) + ".dxf"), copy = m_dir / "copy.dxf";
    const Outcome made = losslessDrawing({"version", original.string(), version});
    ASSERT_EQ(made.status, 0) << made.output;
    const std::string file = " '" + original.string() + "'";
    for (const std::string& verb : {"info" + file, "list" + file, "audit" + file,
                                   "render" + file + " -o '" + (m_dir / "plan.svg").string() + "'",
                                   "convert" + file + " '" + copy.string() + "'"}) {
      const Outcome result = run(cadhost + verb + " >/dev/null");
      EXPECT_EQ(result.status, 0) << verb << "\n" << result.output;
    }
    expectSame(original, copy);
    const bool required = std::string(version) >= "R2013";
    const Outcome header = run("grep -c -x 4611686018427387909 '" + copy.string() + "'");
    EXPECT_EQ(header.output, required ? "1\n" : "0\n");
  }
}

// A saved view and a named UCS, with their extended data, extension dictionary and reactors,
// come back whole through both formats, and so does the proxy-graphics switch; info counts them.
TEST_F(LosslessRoundTrip, SavedViewsAndNamedUcssComeBackWhole) {
  for (const char* version : {"R2000", "R2018"}) {
    SCOPED_TRACE(version);
    const fs::path original = m_dir / (std::string("views-") + version + ".dxf");
    const Outcome made = losslessDrawing({"views", original.string(), version});
    ASSERT_EQ(made.status, 0) << made.output;
    roundTrip(original);
    const Outcome info = run("CADHOST_REGISTRY='" + (m_dir / "registry.reg").string() + "' '" + m_cadhost +
                             "' info '" + (m_dir / "copy.cdw").string() + "'");
    EXPECT_EQ(info.status, 0) << info.output;
    for (const char* counted : {"AcDbViewTableRecord ", "AcDbUCSTableRecord "}) {
      const std::size_t at = info.output.find(counted);
      ASSERT_NE(at, std::string::npos) << info.output;
      const std::string line = info.output.substr(at, info.output.find('\n', at) - at);
      EXPECT_EQ(line.substr(line.size() - 2), " 1") << info.output;
    }
  }
}

// Every record type the independent reader writes, with every attribute it defines for the
// type off its default, extended data, an extension dictionary and reactors, in model space,
// a block and a paper-space layout, and every header variable (every_attribute.py): each
// version's drawing comes back record for record through both formats, but for what the
// comparer names.
TEST_F(LosslessRoundTrip, EveryAttributeOfEveryRecordComesBackInEveryVersion) {
  const fs::path dxf = m_dir / "copy.dxf", native = m_dir / "copy.cdw", back = m_dir / "back.dxf";
  const std::string script = (kHere / "every_attribute.py").string();
  for (const char* version : {"R2000", "R2004", "R2007", "R2010", "R2013", "R2018"}) {
    SCOPED_TRACE(version);
    const fs::path original = m_dir / (std::string(version) + ".dxf");
    Outcome made;
    made.status = testsupport::ezdxfRunScript(script, {"make", original.string(), version}, made.output);
    ASSERT_EQ(made.status, 0) << made.output;
    for (const auto& [from, to] : {std::pair{original, dxf}, std::pair{original, native}, std::pair{native, back}}) {
      std::string errors;
      const Outcome result = run("CADHOST_REGISTRY='" + (m_dir / "registry.reg").string() + "' '" + m_cadhost +
                                     "' convert '" + from.string() + "' '" + to.string() + "'",
                                 &errors);
      EXPECT_EQ(result.status, 0) << from << " -> " << to << "\n" << errors;
      // Notices only (kept as a proxy, say): what the system could not keep would be named.
      std::istringstream lines(errors);
      for (std::string line; std::getline(lines, line);)
        EXPECT_NE(line.find(": notice: "), std::string::npos) << from << " -> " << to << ": " << line;
    }
    for (const auto& [copy, route] : {std::pair{dxf, "DXF"}, std::pair{back, ".cdw"}}) {
      Outcome compared;
      compared.status =
          testsupport::ezdxfRunScript(script, {"compare", original.string(), copy.string(), route}, compared.output);
      EXPECT_EQ(compared.status, 0) << route << ":\n" << compared.output;
    }
  }
}

TEST_F(LosslessRoundTrip, TheCustomObjectsOfTheSamplesComeBackWhole) {
  roundTrip(kHere.parent_path().parent_path() / "examples" / "regions.dxf");
}

}  // namespace
