// Drawings made by an independent DXF library (python3-ezdxf) through the shell's convert,
// DXF to DXF and through the native format, compared record by record and group by group
// with the same library (lossless_drawing.py says what it compares and what it lets pass).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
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

TEST_F(LosslessRoundTrip, TheCustomObjectsOfTheSamplesComeBackWhole) {
  roundTrip(kHere.parent_path().parent_path() / "examples" / "regions.dxf");
}

}  // namespace
