// The parts library of another CAD program (Debian's librecad-data): every drawing is read as
// `cadhost info` reads it, and every one that reads goes through DXF and through the native
// format, each copy compared record by record with its original by the independent reader
// (library_round_trip.py). All of it in this one process and one Python run: a process per
// drawing would cost minutes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "DrawingFile.h"
#include "DxfFile.h"
#include "EzdxfAudit.h"
#include "NativeFile.h"

namespace {

namespace fs = std::filesystem;

const fs::path kLibreCadLibrary = "/usr/share/librecad/library";
const fs::path kLibraryScripts = fs::path(TRV_SOURCE_DIR) / "tests" / "integration";

// The program that wrote the file, as it names itself in the comment that opens it (999);
// empty where it names none.
std::string writerOf(const fs::path& path) {
  std::ifstream file(path);
  std::string code, comment;
  if (!std::getline(file, code) || !std::getline(file, comment)) return "";
  const auto trim = [](std::string& text) {
    text.erase(0, text.find_first_not_of(" \t"));
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  };
  trim(code);
  trim(comment);
  return code == "999" ? comment : "";
}

// What dxflib writes that the host refuses, each record named: records without their
// subclass markers (the README says such records do not read), and in its oldest version an
// ENDSEC amid the header variables.
bool isDxflibHabit(const HostReadProblem& problem) {
  const bool withoutMarker = problem.message.find("expected subclass marker") != std::string::npos &&
                             !problem.recordType.empty() && !problem.handle.empty();
  const bool strayEnd = problem.recordType == "ENDSEC" && problem.message.find("outside any section") != std::string::npos;
  return withoutMarker || strayEnd;
}

TEST(LibreCadLibrary, EveryDrawingReadsAndThoseThatReadComeBackWholeThroughBothFormats) {
  if (!fs::is_directory(kLibreCadLibrary)) GTEST_SKIP() << kLibreCadLibrary << " is missing (Debian package librecad-data)";
  if (!testsupport::ezdxfAvailable()) GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf (python3-ezdxf)";
  std::vector<fs::path> drawings;
  for (const auto& entry : fs::recursive_directory_iterator(kLibreCadLibrary))
    if (entry.is_regular_file() && entry.path().extension() == ".dxf") drawings.push_back(entry.path());
  std::sort(drawings.begin(), drawings.end());
  ASSERT_GT(drawings.size(), 1000u);

  const fs::path dir = fs::temp_directory_path() / ("cadhost-library-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream manifest(dir / "manifest.txt");
  std::map<std::string, int> refusedBy;
  for (std::size_t n = 0; n < drawings.size(); ++n) {
    const std::string original = drawings[n].string();
    SCOPED_TRACE(original);
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> db = openDrawing(original, report);
    ASSERT_NE(db, nullptr) << report.text();
    if (!report.ok()) {
      // Only dxflib's drawings may be refused, and only for what it is known to write.
      const std::string writer = writerOf(drawings[n]);
      EXPECT_EQ(writer.rfind("dxflib", 0), 0u) << report.text();
      for (const HostReadProblem& problem : report.problems)
        if (problem.kind == HostReadKind::kDamage) EXPECT_TRUE(isDxflibHabit(problem)) << report.text();
      ++refusedBy[writer];
      continue;
    }
    // Written in memory and put down plainly: a saved drawing's file is synced to the disk,
    // which for a thousand drawings costs more than reading them.
    const std::string copy = (dir / (std::to_string(n) + ".dxf")).string();
    const std::string back = (dir / (std::to_string(n) + ".back.dxf")).string();
    std::string text, native, error;
    ASSERT_TRUE(writeDxfText(*db, text, error)) << error;
    ASSERT_TRUE(writeNativeBuffer(*db, native, error)) << error;
    db.reset();
    std::ofstream(copy, std::ios::binary) << text;
    HostReadReport nativeReport;
    const HostReadNoticeScope notices(nativeReport);
    std::unique_ptr<AcDbDatabase> read =
        readNativeBuffer(reinterpret_cast<const std::uint8_t*>(native.data()), native.size(), nativeReport);
    ASSERT_NE(read, nullptr) << nativeReport.text();
    EXPECT_TRUE(nativeReport.ok()) << nativeReport.text();
    std::string backText;
    ASSERT_TRUE(writeDxfText(*read, backText, error)) << error;
    manifest << original << '\t' << copy << "\tDXF\n";
    // Where the native format gives back the very text DXF gave, the one check serves both.
    if (backText != text) {
      std::ofstream(back, std::ios::binary) << backText;
      manifest << original << '\t' << back << "\t.cdw\n";
    }
  }
  manifest.close();
  for (const auto& [writer, count] : refusedBy) std::printf("refused, as written by %s: %d\n", writer.c_str(), count);

  std::string output;
  const int status =
      testsupport::ezdxfRunScript((kLibraryScripts / "library_round_trip.py").string(), {(dir / "manifest.txt").string()}, output);
  EXPECT_EQ(status, 0) << output.substr(0, 20000);
  std::printf("%s", output.substr(output.size() > 200 ? output.size() - 200 : 0).c_str());
  std::error_code ignored;
  if (!HasFailure()) fs::remove_all(dir, ignored);
}

}  // namespace
