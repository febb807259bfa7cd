// Every output goes through one writer: whole or not at all, never through a name planted in
// its folder, keeping what the user set on the file. Each case runs for the DXF, the .cdw and
// the SVG writer.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "AcDbLine.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "NativeFile.h"
#include "OutputFile.h"
#include "SizeLimitedChild.h"
#include "SvgRenderer.h"
#include "WorkingDrawingTest.h"

namespace {

namespace fs = std::filesystem;

using Writer = std::function<bool(AcDbDatabase&, const std::string&, std::string&)>;

// As the shell renders: the picture streams into the output.
bool writeSvgFile(AcDbDatabase& db, const std::string& path, std::string& error) {
  return writeOutputFile(path, error,
                         [&](OutputFile& output) { return renderLayoutSvg(db, "Model", output.text(), error); });
}

const struct {
  const char* extension;
  Writer write;
} kWriters[] = {{".dxf", writeDxfFile}, {".cdw", writeNativeFile}, {".svg", writeSvgFile}};

// The size limit that stands for a full disk, well below every output of the drawing.
constexpr rlim_t kSizeLimit = 16 * 1024;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << text;
  ::chmod(path.c_str(), mode);
}

mode_t modeOf(const fs::path& path) {
  struct stat found {};
  return ::stat(path.c_str(), &found) == 0 ? found.st_mode & 07777 : 0;
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// One output of one writer in a folder of its own.
struct Scene {
  fs::path folder, out, elsewhere;  // elsewhere: files outside the output's folder
  std::string extension;
  std::string expected;  // what the writer makes of the drawing
  std::function<bool(std::string&)> write;
  std::thread reader;
  std::string readThrough;
  fs::path name(const std::string& stem) const { return folder / (stem + extension); }
};

enum class Run { kHere, kDiskFull, kKilled };

struct Case {
  const char* what;
  std::function<void(Scene&)> before;
  Run run;
  const char* failure;  // null: the write succeeds; else a part of its message
  std::function<void(Scene&)> after;
};

class OutputFileTest : public testsupport::WorkingDrawingTest {
 protected:
  void SetUp() override {
    WorkingDrawingTest::SetUp();
    m_umask = ::umask(022);
    std::string folder = (fs::temp_directory_path() / "output-file-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    m_root = folder;
    // In two colours by turns: each line an element of its own, so that the picture is large too.
    for (int i = 0; i < 1500; ++i) {
      auto* line = new AcDbLine(AcGePoint3d(i * 0.5, 0, 0), AcGePoint3d(i * 0.5, 7.25, 0));
      line->setColorIndex(static_cast<Adesk::UInt16>(1 + i % 2));
      testsupport::appendEntity(m_db->modelSpaceId(), line);
    }
  }
  void TearDown() override {
    ::umask(m_umask);
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
    WorkingDrawingTest::TearDown();
  }

  mode_t m_umask = 022;
  fs::path m_root;
};

const Case kCases[] = {
    {"links planted at the names a writer might pick lead nowhere",
     [](Scene& s) {
       writeFile(s.elsewhere / "victim", "victim");
       const std::string out = s.out.filename().string();
       for (const std::string& name : {out + ".tmp", std::string("out.tmp"), "." + out + ".tmp", "." + out + ".XXXXXX", out + "~"})
         fs::create_symlink(s.elsewhere / "victim", s.folder / name);
       fs::create_symlink(s.elsewhere / "made", s.folder / (s.out.filename().string() + ".new"));
     },
     Run::kHere, nullptr,
     [](Scene& s) {
       EXPECT_EQ(readFile(s.elsewhere / "victim"), "victim");
       EXPECT_FALSE(fs::exists(s.elsewhere / "made"));
       EXPECT_TRUE(fs::is_symlink(s.folder / (s.out.filename().string() + ".tmp")));
       EXPECT_FALSE(fs::is_symlink(s.out));
     }},
    {"a stale temporary stays as it is",
     [](Scene& s) { writeFile(s.out.string() + ".tmp", "stale"); }, Run::kHere, nullptr,
     [](Scene& s) { EXPECT_EQ(readFile(s.out.string() + ".tmp"), "stale"); }},
    {"a read-only stale temporary gives the output no mode",
     [](Scene& s) { writeFile(s.out.string() + ".tmp", "stale", 0444); }, Run::kHere, nullptr,
     [](Scene& s) {
       EXPECT_EQ(modeOf(s.out), 0644u);
       EXPECT_EQ(readFile(s.out.string() + ".tmp"), "stale");
     }},
    {"a folder at the old temporary's name is no matter",
     [](Scene& s) { fs::create_directory(s.out.string() + ".tmp"); }, Run::kHere, nullptr,
     [](Scene& s) { EXPECT_TRUE(fs::is_directory(s.out.string() + ".tmp")); }},
    {"a folder at the output's name is refused",
     [](Scene& s) {
       fs::create_directory(s.out);
       writeFile(s.out / "inside", "kept");
     },
     Run::kHere, "is a folder", [](Scene& s) { EXPECT_EQ(readFile(s.out / "inside"), "kept"); }},
    {"mode 600 is kept", [](Scene& s) { writeFile(s.out, "old", 0600); }, Run::kHere, nullptr,
     [](Scene& s) { EXPECT_EQ(modeOf(s.out), 0600u); }},
    {"mode 640 is kept", [](Scene& s) { writeFile(s.out, "old", 0640); }, Run::kHere, nullptr,
     [](Scene& s) { EXPECT_EQ(modeOf(s.out), 0640u); }},
    {"owner and group are kept where the process may set them",
     [](Scene& s) {
       writeFile(s.out, "old", 0640);
       if (::geteuid() == 0) EXPECT_EQ(::chown(s.out.c_str(), 4242, 4343), 0);
     },
     Run::kHere, nullptr,
     [](Scene& s) {
       struct stat found {};
       ASSERT_EQ(::stat(s.out.c_str(), &found), 0);
       EXPECT_EQ(found.st_uid, ::geteuid() == 0 ? 4242u : ::geteuid());
       if (::geteuid() == 0) EXPECT_EQ(found.st_gid, 4343u);
       EXPECT_EQ(found.st_mode & 07777, 0640u);
     }},
    {"a new file takes the umask's mode", [](Scene&) { ::umask(027); }, Run::kHere, nullptr,
     [](Scene& s) {
       ::umask(022);
       EXPECT_EQ(modeOf(s.out), 0640u);
     }},
    {"a symbolic link as output: its file is written, the link stays",
     [](Scene& s) {
       fs::create_directory(s.folder / "real");
       writeFile(s.folder / "real" / "drawing", "old", 0640);
       fs::create_symlink("real/drawing", s.out);
     },
     Run::kHere, nullptr,
     [](Scene& s) {
       EXPECT_EQ(fs::read_symlink(s.out), "real/drawing");
       EXPECT_EQ(readFile(s.folder / "real" / "drawing"), s.expected);
       EXPECT_EQ(modeOf(s.folder / "real" / "drawing"), 0640u);
       EXPECT_EQ(namesIn(s.folder / "real"), std::set<std::string>{"drawing"});
     }},
    {"a chain of links ending nowhere makes the file at its end",
     [](Scene& s) {
       fs::create_symlink(s.elsewhere / "made", s.folder / "middle");
       fs::create_symlink("middle", s.out);
     },
     Run::kHere, nullptr,
     [](Scene& s) {
       EXPECT_EQ(fs::read_symlink(s.out), "middle");
       EXPECT_EQ(readFile(s.elsewhere / "made"), s.expected);
     }},
    {"a hard-linked output gets a new file under its name",
     [](Scene& s) {
       writeFile(s.out, "old");
       fs::create_hard_link(s.out, s.name("other"));
     },
     Run::kHere, nullptr, [](Scene& s) { EXPECT_EQ(readFile(s.name("other")), "old"); }},
    {"a FIFO is written in place",
     [](Scene& s) {
       ASSERT_EQ(::mkfifo(s.out.c_str(), 0600), 0);
       s.reader = std::thread([&s] { s.readThrough = readFile(s.out); });
     },
     Run::kHere, nullptr,
     [](Scene& s) {
       s.reader.join();
       EXPECT_TRUE(s.readThrough == s.expected) << s.readThrough.size() << " bytes of " << s.expected.size();
       EXPECT_TRUE(fs::is_fifo(s.out));
     }},
    {"a full device through a link says so",
     [](Scene& s) { fs::create_symlink("/dev/full", s.out); }, Run::kHere, "No space left on device",
     [](Scene& s) { EXPECT_EQ(fs::read_symlink(s.out), "/dev/full"); }},
    {"a full disk leaves the old file",
     [](Scene& s) { writeFile(s.out, "old", 0600); }, Run::kDiskFull, "File too large",
     [](Scene& s) { EXPECT_EQ(modeOf(s.out), 0600u); }},
    {"a write killed part-way leaves the old file, and its temporary is never taken again",
     [](Scene& s) { writeFile(s.out, "old"); }, Run::kKilled, nullptr,
     [](Scene& s) {
       const std::set<std::string> once = namesIn(s.folder);
       ASSERT_TRUE(testsupport::runUnderSizeLimit(kSizeLimit, true, s.write).killed);
       std::set<std::string> leftovers = namesIn(s.folder);
       ASSERT_EQ(leftovers.size(), once.size() + 1) << "a second killed write takes a name of its own";
       leftovers.erase(s.out.filename().string());
       // A link planted where a killed write wrote leads nowhere either.
       const fs::path first = s.folder / *leftovers.begin(), second = s.folder / *leftovers.rbegin();
       const std::string secondText = readFile(second);
       fs::remove(first);
       writeFile(s.elsewhere / "victim", "victim");
       fs::create_symlink(s.elsewhere / "victim", first);
       std::string error;
       ASSERT_TRUE(s.write(error)) << error;
       EXPECT_EQ(readFile(s.out), s.expected);
       EXPECT_EQ(readFile(s.elsewhere / "victim"), "victim");
       EXPECT_EQ(readFile(second), secondText);
     }},
};

TEST_F(OutputFileTest, EveryWriterWritesWholeThroughNoPlantedNameAndKeepsTheFilesSettings) {
  for (const auto& writer : kWriters) {
    const fs::path reference = m_root / (std::string("reference") + writer.extension);
    std::string error;
    ASSERT_TRUE(writer.write(*m_db, reference.string(), error)) << error;
    const std::string expected = readFile(reference);
    ASSERT_GT(expected.size(), 4 * kSizeLimit) << writer.extension;
    int n = 0;
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(writer.extension) + ": " + c.what);
      Scene s;
      s.folder = m_root / (writer.extension + 1 + std::to_string(++n));
      s.elsewhere = s.folder.string() + "-elsewhere";
      fs::create_directories(s.folder);
      fs::create_directories(s.elsewhere);
      s.extension = writer.extension;
      s.out = s.name("out");
      s.expected = expected;
      s.write = [&](std::string& message) { return writer.write(*m_db, s.out.string(), message); };
      c.before(s);
      const std::set<std::string> before = namesIn(s.folder);
      const std::string old = fs::is_regular_file(fs::symlink_status(s.out)) ? readFile(s.out) : "";

      bool written = false;
      error.clear();
      if (c.run == Run::kHere) {
        written = s.write(error);
      } else {
        const testsupport::ChildEnd end = testsupport::runUnderSizeLimit(kSizeLimit, c.run == Run::kKilled, s.write);
        EXPECT_EQ(end.killed, c.run == Run::kKilled);
        written = end.succeeded;
        error = end.text;
      }

      std::set<std::string> left = namesIn(s.folder), expectedNames = before;
      if (c.failure == nullptr && c.run != Run::kKilled) {
        EXPECT_TRUE(written) << error;
        expectedNames.insert(s.out.filename().string());
        if (fs::is_regular_file(s.out)) EXPECT_TRUE(readFile(s.out) == expected) << "the output is not whole";
      } else {
        EXPECT_FALSE(written);
        if (fs::is_regular_file(fs::symlink_status(s.out))) EXPECT_EQ(readFile(s.out), old);
        if (c.run == Run::kKilled) {
          // The killed write's temporary stays, beside the untouched output.
          EXPECT_EQ(left.size(), before.size() + 1);
          for (const std::string& name : before) left.erase(name);
          ASSERT_EQ(left.size(), 1u);
          EXPECT_EQ(left.begin()->rfind("." + s.out.filename().string() + ".", 0), 0u) << *left.begin();
          left = namesIn(s.folder);
          expectedNames = left;
        } else {
          EXPECT_NE(error.find("cannot write " + s.out.string() + ": "), std::string::npos) << error;
          EXPECT_NE(error.find(c.failure), std::string::npos) << error;
        }
      }
      EXPECT_EQ(left, expectedNames) << "only the output may appear in its folder";
      c.after(s);
    }
  }
}

// The same writer for bytes at hand and for standard output's kind of output: a failed content
// keeps nothing and its own reason.
TEST_F(OutputFileTest, AContentThatFailsKeepsTheOldFileAndItsReason) {
  const fs::path out = m_root / "kept.svg";
  writeFile(out, "old", 0600);
  std::string error;
  EXPECT_FALSE(writeOutputFile(out.string(), error, [&error](OutputFile& output) {
    output.text() << "half a picture";
    error = "the drawing failed";
    return false;
  }));
  EXPECT_EQ(error, "the drawing failed");
  EXPECT_EQ(readFile(out), "old");
  EXPECT_EQ(namesIn(m_root), std::set<std::string>{"kept.svg"});
  ASSERT_TRUE(writeOutputFile(out.string(), "new", error)) << error;
  EXPECT_EQ(readFile(out), "new");
  EXPECT_EQ(modeOf(out), 0600u);
}

// The handle seed's digits grow while the body is written (the records without handles get
// theirs then): the DXF text starts over in the same temporary, and the file is the whole text.
TEST_F(OutputFileTest, ADxfHeaderThatGrowsStartsTheFileOverInItsTemporary) {
  AcDbDatabase db;
  while (db.handseed().value() < 0xFE)
    testsupport::appendEntity(db.modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  const fs::path out = m_root / "grown.dxf";
  writeFile(out, "old", 0640);
  std::string error, text;
  ASSERT_TRUE(writeDxfFile(db, out.string(), error)) << error;
  ASSERT_GE(db.handseed().value(), 0x100u) << "the body gave no handles";
  ASSERT_TRUE(writeDxfText(db, text, error)) << error;
  EXPECT_TRUE(readFile(out) == text) << "the file is not the text";
  EXPECT_EQ(modeOf(out), 0640u);
  EXPECT_EQ(namesIn(m_root), std::set<std::string>{"grown.dxf"});
}

// A link in a sticky folder that everyone may write is followed only when it is the user's or
// the folder owner's, as the kernel's fs.protected_symlinks rule has it, wherever it stands on
// the output's path: another user's link in /tmp must point the user's output neither at a file
// of the user's nor into a folder of the user's. Owners other than the user are given with
// chown, which needs root; without it those cases are skipped.
TEST_F(OutputFileTest, EveryLinkOnAnOutputsPathInASharedFolderIsFollowedOnlyWhenTheUserOrTheFolderOwnerOwnsIt) {
  const uid_t me = ::geteuid(), other = me == 4242 ? 4243 : 4242;
  // Where the link in the shared folder stands on the output's path.
  enum class Shape { kName, kNameThroughMine, kFolder, kFolderInMyLink };
  const struct {
    const char* what;
    Shape shape;
  } shapes[] = {
      {"the output's name", Shape::kName},
      {"the output's name, reached through the user's own link elsewhere", Shape::kNameThroughMine},
      {"a folder of the output's path", Shape::kFolder},
      {"a folder in the text of the user's own link elsewhere", Shape::kFolderInMyLink},
  };
  const struct {
    const char* what;
    mode_t folderMode;
    bool folderOthers;  // the shared folder belongs to the other user
    bool linkOthers;    // the link belongs to the other user
    bool followed;
  } owners[] = {
      {"the user's link in a sticky shared folder", 01777, false, false, true},
      {"another's link in the user's sticky shared folder", 01777, false, true, false},
      {"the folder owner's link in a sticky shared folder", 01777, true, true, true},
      {"another's link in a shared folder without the sticky bit", 0777, false, true, true},
      {"another's link in a sticky folder only its owner may write", 01755, true, true, true},
  };
  int n = 0;
  for (const auto& shape : shapes) {
    for (const auto& c : owners) {
      SCOPED_TRACE(std::string(shape.what) + ": " + c.what);
      if ((c.folderOthers || c.linkOthers) && me != 0) continue;
      const fs::path shared = m_root / ("shared" + std::to_string(++n)), home = m_root / ("home" + std::to_string(n));
      fs::create_directories(shared);
      fs::create_directories(home);
      const bool folderLink = shape.shape == Shape::kFolder || shape.shape == Shape::kFolderInMyLink;
      const bool throughMine = shape.shape == Shape::kNameThroughMine || shape.shape == Shape::kFolderInMyLink;
      const fs::path link = shared / (folderLink ? "work" : "out.dxf"), mine = home / "mine.dxf";
      // The first name is a file there, the second none: neither may be written.
      for (const std::string target : {"notes.txt", "made"}) {
        writeFile(home / "notes.txt", "notes");
        fs::remove(home / "made");
        fs::remove(link);
        if (folderLink) fs::create_symlink("../home" + std::to_string(n), link);
        else fs::create_symlink(home / target, link);
        if (c.linkOthers) ASSERT_EQ(::lchown(link.c_str(), other, other), 0);
        const fs::path viaShared = folderLink ? link / target : link;
        fs::remove(mine);
        if (throughMine) fs::create_symlink(viaShared, mine);
        const fs::path out = throughMine ? mine : viaShared;
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
        if (c.folderOthers) ASSERT_EQ(::chown(shared.c_str(), other, other), 0);
        std::string error;
        const bool written = writeOutputFile(out.string(), "drawing", error);
        ASSERT_EQ(::chown(shared.c_str(), me, ::getegid()), 0);
        EXPECT_EQ(written, c.followed) << error;
        std::set<std::string> names{"notes.txt"};
        if (throughMine) names.insert("mine.dxf");
        if (c.followed) {
          EXPECT_EQ(readFile(home / target), "drawing");
          names.insert(target);
        } else {
          EXPECT_NE(error.find("cannot write " + out.string() + ": the symbolic link " + link.string() + " lies in"),
                    std::string::npos)
              << error;
          EXPECT_NE(error.find("is not followed"), std::string::npos) << error;
          EXPECT_EQ(readFile(home / "notes.txt"), "notes");
        }
        EXPECT_EQ(namesIn(home), names) << "a temporary is left, or a file made where it may not be";
        EXPECT_EQ(namesIn(shared), std::set<std::string>{link.filename().string()});
        EXPECT_TRUE(fs::is_symlink(link));
      }
    }
  }
}

// The output's folder is opened once: a link to it swapped for another while the content is
// written moves neither the output nor its temporary, and a failed write leaves no temporary in
// either folder.
TEST_F(OutputFileTest, AFolderLinkSwappedWhileWritingMovesNothing) {
  const fs::path first = m_root / "first", second = m_root / "second", mine = m_root / "mine";
  fs::create_directories(first);
  fs::create_directories(second);
  for (const bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds ? "written" : "failed");
    fs::remove(first / "out.dxf");
    fs::remove(mine);
    fs::create_symlink("first", mine);
    std::string error;
    const bool written = writeOutputFile((mine / "out.dxf").string(), error, [&](OutputFile& output) {
      output.text() << "drawing";
      fs::remove(mine);
      fs::create_symlink("second", mine);
      if (!succeeds) error = "the drawing failed";
      return succeeds;
    });
    EXPECT_EQ(written, succeeds) << error;
    EXPECT_EQ(namesIn(first), succeeds ? std::set<std::string>{"out.dxf"} : std::set<std::string>{});
    if (succeeds) EXPECT_EQ(readFile(first / "out.dxf"), "drawing");
    EXPECT_EQ(namesIn(second), std::set<std::string>{});
  }
}

}  // namespace
