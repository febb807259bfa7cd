// The shell as scripts see it: exit statuses per verb, what goes to standard error, and that
// an output is written whole or not at all.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out, err;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// How often the text holds what.
std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The groups of the record that starts so in a DXF text ("" when it holds none).
std::string recordOf(const std::string& dxf, const std::string& record) {
  const std::size_t start = dxf.find("  0\n" + record);
  if (start == std::string::npos) return "";
  return dxf.substr(start, dxf.find("\n  0\n", start + 1) + 1 - start);
}

class CadhostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string folder = (fs::temp_directory_path() / "cadhost-shell-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    m_folder = folder;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }

  // Runs a command line through sh with the shell's path as $CADHOST, in the test's folder.
  Result sh(const std::string& command, const std::string& shell = CADHOST_PATH) const {
    const std::string out = (m_folder / "stdout").string(), err = (m_folder / "stderr").string();
    const std::string line = "cd '" + m_folder.string() + "' && CADHOST='" + shell + "' CADHOST_REGISTRY='" +
                             (m_folder / "registry.reg").string() + "' sh -c '" + command + "' >'" + out +
                             "' 2>'" + err + "'";
    Result run;
    const int raw = std::system(line.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
  }
  Result cadhost(const std::string& arguments) const { return sh("exec \"$CADHOST\" " + arguments); }
  // Runs a Python script that makes drawings with ezdxf in the test's folder.
  Result ezdxf(const std::string& script) const {
    std::ofstream(m_folder / "make.py") << "import ezdxf\n" << script;
    return sh("exec /usr/bin/python3 make.py");
  }

  // A copy of the regions sample cut in the middle of its entities.
  std::string truncatedSample() const {
    const std::string text = readFile(sample("regions.dxf"));
    const fs::path path = m_folder / "truncated.dxf";
    std::ofstream(path, std::ios::binary) << text.substr(0, text.find("ENTITIES") + 2000);
    return path.string();
  }
  static std::string sample(const std::string& name) { return std::string(EXAMPLES_DIR) + "/" + name; }

  // The bar-mark sample with a second stirrup mark: a copy of mark "8" (handle 37) under the
  // handle and label given, with the views of "8" or with none. Answers the file's name.
  std::string withCopiedStirrupMark(const std::string& handle, const std::string& label, bool views) const {
    std::string text = readFile(sample("reinforcement-barmarks.dxf"));
    const std::size_t start = text.find("  0\nTRV_B_CADSRC_BARMARK\n  5\n37\n");
    EXPECT_NE(start, std::string::npos);
    if (start == std::string::npos) return "";
    const std::size_t end = text.find("\n  0\n", start) + 1;
    std::string copy = text.substr(start, end - start);
    const auto change = [&copy](const std::string& from, const std::string& to) {
      copy.replace(copy.find(from), from.size(), to);
    };
    change("\n37\n", "\n" + handle + "\n");
    change("\n  1\n8\n", "\n  1\n" + label + "\n");
    if (!views) change("\n 90\n2\n330\n38\n330\n39\n", "\n 90\n0\n");
    text.insert(end, copy);
    const std::string name = "stirrup-" + handle + ".dxf";
    std::ofstream(m_folder / name, std::ios::binary) << text;
    return name;
  }
  // The sample with one group of a record changed: the record's start (its 0 and 5 groups)
  // and the group as it stands and as it becomes. Answers the file's name.
  std::string withGroupChanged(const std::string& name, const std::string& record, const std::string& from,
                               const std::string& to) const {
    return written(changed(readFile(sample(name)), record, from, to), "changed-" + name);
  }
  static bool holdsBarMark(const std::string& dxf, const std::string& handle) {
    return dxf.find("  0\nTRV_B_CADSRC_BARMARK\n  5\n" + handle + "\n") != std::string::npos;
  }

  // The text with the first `from` after `after`, within the record that holds `after`,
  // replaced by `to`.
  static std::string changed(std::string text, const std::string& after, const std::string& from,
                             const std::string& to) {
    const std::size_t start = text.find(after), at = text.find(from, start), end = text.find("\n  0\n", start + 1);
    EXPECT_TRUE(start != std::string::npos && at < end) << after << from;
    if (start != std::string::npos && at < end) text.replace(at, from.size(), to);
    return text;
  }
  // The text as a file of the test's folder; answers its name.
  std::string written(const std::string& text, const std::string& name) const {
    std::ofstream(m_folder / name, std::ios::binary) << text;
    return name;
  }
  // No control byte but line ends, and no C1 control (CSI, or the file's 0x9D) in UTF-8.
  static void expectNoTerminalControl(const std::string& text) {
    for (const char byte : text)
      EXPECT_TRUE(static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F || byte == '\n') << int(byte) << text;
    for (const char* c1 : {"\xC2\x9B", "\xC2\x9D"}) EXPECT_EQ(text.find(c1), std::string::npos) << "a C1 control in UTF-8";
  }
  static bool sanitizerSpoke(const Result& run) {
    return run.err.find("Sanitizer") != std::string::npos || run.err.find("runtime error") != std::string::npos;
  }

  // Every file of the test's folder apart from the captured streams and the registry.
  std::vector<std::string> filesLeft() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
      const std::string name = entry.path().filename().string();
      if (name != "stdout" && name != "stderr" && name.rfind("registry.reg", 0) != 0 && name != "truncated.dxf")
        names.push_back(name);
    }
    return names;
  }

  // The head of a script that makes drawings holding proxies as other programs write them:
  // command(kind, data) and graphics(*commands) give proxy graphics in their binary form, and
  // with_proxies(d, name, graphic) adds to d's model space an ACAD_PROXY_ENTITY a layer of the dict
  // graphic, holding that layer's graphics, saves d as name and answers the file read back.
  static constexpr const char* kProxyScript = R"(import struct, ezdxf
def command(kind, data=b''):
    return struct.pack('<ii', 8 + len(data), kind) + data
def graphics(*commands):
    body = b''.join(commands)
    return struct.pack('<ii', 8 + len(body), len(commands)) + body
def with_proxies(d, name, graphic):
    for layer in graphic:
        d.layers.add(layer)
        d.modelspace().new_entity('ACAD_PROXY_ENTITY', {'layer': layer})
    d.saveas(name)
    text = open(name).read()
    for layer, data in graphic.items():
        at = text.index('  8\n%s\n' % layer, text.index('ACAD_PROXY_ENTITY\n')) + len('  8\n%s\n' % layer)
        own = '100\nAcDbProxyEntity\n 90\n498\n 91\n499\n 92\n%d\n310\n%s\n 93\n0\n 95\n0\n 70\n0\n' % (len(data), data.hex().upper())
        text = text[:at] + own + text[at:]
    open(name, 'w').write(text)
    return ezdxf.readfile(name)
)";

  // Runs a Python script with ezdxf in the test's folder; false when ezdxf is not installed.
  bool runEzdxf(const std::string& name, const std::string& script, const std::string& arguments = "") const {
    std::ofstream(m_folder / name) << script;
    const Result run = sh("exec /usr/bin/python3 " + name + " " + arguments);
    if (run.status != 0 && run.err.find("No module named 'ezdxf'") != std::string::npos) return false;
    EXPECT_EQ(run.status, 0) << name << " " << arguments << "\n" << run.out << run.err;
    return true;
  }

  // Each drawing <name>.dxf, and a .cdw made of it, draws its sheet Layout1 with those dashes (the
  // stroke-dasharray of each dashed path, in order) and writes the layout's flags (its 70) back so.
  struct SheetDashes {
    const char* name;
    const char* flags;
    std::vector<std::string> dashes;
  };
  void expectSheetDashes(const std::vector<SheetDashes>& cases) const {
    const std::regex dasharray("stroke-dasharray=\"([^\"]*)\"");
    for (const auto& c : cases) {
      const std::string name = c.name;
      const Result converted = cadhost("convert " + name + ".dxf " + name + ".cdw");
      ASSERT_EQ(converted.status, 0) << name << "\n" << converted.err;
      for (const std::string& file : {name + ".dxf", name + ".cdw"}) {
        SCOPED_TRACE(file);
        const Result run = cadhost("render " + file + " --layout Layout1 -o " + name + ".svg");
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string svg = readFile(m_folder / (name + ".svg"));
        std::vector<std::string> dashes;
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), dasharray); it != std::sregex_iterator(); ++it)
          dashes.push_back((*it)[1]);
        EXPECT_EQ(dashes, c.dashes) << svg;
        ASSERT_EQ(cadhost("convert " + file + " back.dxf").status, 0);
        const std::string back = readFile(m_folder / "back.dxf");
        EXPECT_NE(back.find(std::string("AcDbLayout\n  1\nLayout1\n 70\n") + c.flags + "\n"), std::string::npos)
            << "the layout does not write its flags " << c.flags;
      }
    }
  }

  // The first line the last script printed (a handle it names).
  std::string firstPrintedLine() const {
    const std::string printed = readFile(m_folder / "stdout");
    return printed.substr(0, printed.find('\n'));
  }

  // The CPU time (user and system) that the commands run since the last call took.
  static double cpuSecondsSince(double& before) {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const double now = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    const double spent = now - before;
    before = now;
    return spent;
  }

  // The layings sample with the set-of-bars view `view` of the laying line `line` grown into a
  // fan-out of sound links: `levels` levels of `width` views (the first is `view`), the line
  // listing each view of the first level, each view listing every view of the level below
  // `times` times, and those of the last level holding the view's own list. Answers the
  // file's name.
  std::string fannedOut(const std::string& view, const std::string& line, int levels, int width, int times) const {
    std::string text = readFile(sample("reinforcement-layings.dxf"));
    const auto recordAt = [&text](const std::string& kind, const std::string& handle) {
      const std::size_t start = text.find("  0\n" + kind + "\n  5\n" + handle + "\n");
      EXPECT_NE(start, std::string::npos) << kind << " " << handle;
      return std::make_pair(start, text.find("\n  0\n", start + 1) + 1);
    };
    const auto [start, end] = recordAt("TRV_B_CADSRC_SETOFBARS_VIEW", view);
    const std::string record = text.substr(start, end - start);
    std::smatch own;
    const std::regex ownList("\n330\n" + line + "\n 90\n\\d+\n 90\n\\d+\n(330\n[0-9A-F]+\n)*");
    EXPECT_TRUE(std::regex_search(record, own, ownList)) << record;
    std::vector<std::vector<std::string>> handles(levels);
    for (int level = 0; level < levels; ++level)
      for (int i = 0; i < width; ++i) {
        char handle[16];
        std::snprintf(handle, sizeof handle, "%X", 0x1000 + level * 0x100 + i);
        handles[level].push_back(level == 0 && i == 0 ? view : handle);
      }
    // A child list: its length, the number of ids filed, the ids.
    const auto list = [](const std::vector<std::string>& children, int each) {
      std::string ids;
      for (const std::string& child : children)
        for (int i = 0; i < each; ++i) ids += "330\n" + child + "\n";
      const std::string count = std::to_string(children.size() * each);
      return "\n 90\n" + count + "\n 90\n" + count + "\n" + ids;
    };
    std::string views;
    for (int level = 0; level < levels; ++level)
      for (const std::string& handle : handles[level]) {
        std::string copy = record;
        copy.replace(copy.find("\n  5\n" + view + "\n"), view.size() + 6, "\n  5\n" + handle + "\n");
        const std::string parent = level == 0 ? line : handles[level - 1].front();
        const std::string children = level + 1 < levels ? list(handles[level + 1], times)
                                                        : own.str().substr(line.size() + 5);
        copy.replace(copy.find(own.str()), own.length(), "\n330\n" + parent + children);
        views += copy;
      }
    text.replace(start, end - start, views);
    const auto [lineStart, lineEnd] = recordAt("TRV_B_CADSRC_SETLIST_VIEW", line);
    std::string lineRecord = text.substr(lineStart, lineEnd - lineStart);
    const std::string onlyView = "\n 90\n1\n 90\n1\n330\n" + view + "\n";
    EXPECT_NE(lineRecord.find(onlyView), std::string::npos) << lineRecord;
    lineRecord.replace(lineRecord.find(onlyView), onlyView.size(), list(handles[0], 1));
    text.replace(lineStart, lineEnd - lineStart, lineRecord);
    return written(text, "fan-" + view + "-" + std::to_string(levels) + "x" + std::to_string(width) + "x" +
                             std::to_string(times) + ".dxf");
  }

  fs::path m_folder;
};

TEST_F(CadhostTest, ExitStatusPerVerb) {
  const std::string good = sample("regions.dxf"), damaged = truncatedSample();
  struct Case {
    std::string arguments;
    int status;
    const char* err;  // a text standard error must hold; empty: standard error stays empty
  };
  const Case cases[] = {
      {"modules", 0, ""},
      {"info " + good, 0, ""},
      {"list " + good, 0, ""},
      {"audit " + good, 0, ""},
      {"convert " + good + " out.dxf", 0, ""},
      {"convert " + good + " out.cdw", 0, ""},
      {"render " + good + " -o out.svg", 0, ""},
      {"render " + good + " --all-layouts -o all.svg", 0, ""},
      {"--version", 0, ""},
      {"render --help", 0, ""},
      // Damaged input: each verb says so and exits 1; convert writes only with --force.
      {"info " + damaged, 1, "truncated"},
      {"list " + damaged, 1, "truncated"},
      {"audit " + damaged, 1, "truncated"},
      {"render " + damaged + " -o damaged.svg", 1, "truncated"},
      {"convert " + damaged + " refused.dxf", 1, "is not written"},
      {"convert --force " + damaged + " forced.dxf", 1, "damaged custom records as they came"},
      {"info missing.dxf", 1, "no such file"},
      {"info .", 1, "is a folder"},
      // Usage errors.
      {"", 2, "usage:"},
      {"explode " + good, 2, "unknown verb"},
      {"info", 2, "takes 1 file name"},
      {"info " + good + " " + good, 2, "takes 1 file name"},
      {"info --force " + good, 2, "does not take --force"},
      {"convert -o x.svg " + good + " out.dxf", 2, "does not take -o"},
      {"render " + good + " -o picture.png", 2, "must end in .svg"},
      {"render " + good + " --layout Model --all-layouts", 2, "exclude each other"},
      {"render " + good + " -o", 2, "needs a value"},
      {"--colour " + good, 2, "unknown option"},
      {"--answer maybe info " + good, 2, "unknown button"},
      {"convert " + good + " out.dwg", 2, "unknown drawing format"},
  };
  for (const Case& c : cases) {
    const Result run = cadhost(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
    if (*c.err == 0) EXPECT_EQ(run.err, "") << c.arguments;
    else EXPECT_NE(run.err.find(c.err), std::string::npos) << c.arguments << "\n" << run.err;
  }
  for (const char* written : {"out.dxf", "out.cdw", "out.svg", "all-Model.svg", "forced.dxf"})
    EXPECT_TRUE(fs::exists(m_folder / written)) << written;
  EXPECT_FALSE(fs::exists(m_folder / "refused.dxf"));
  EXPECT_FALSE(fs::exists(m_folder / "picture.png"));
}

TEST_F(CadhostTest, HelpPerVerbListsItsOwnOptions) {
  const Result render = cadhost("render --help"), info = cadhost("info --help"), all = cadhost("--help");
  EXPECT_NE(render.out.find("--layout"), std::string::npos);
  EXPECT_EQ(render.out.find("--force"), std::string::npos);
  EXPECT_EQ(info.out.find("--layout"), std::string::npos);
  EXPECT_NE(info.out.find("--answer"), std::string::npos);
  for (const char* text : {"exit status", "0 ", "1 ", "2 ", "--version", "--verbose"})
    EXPECT_NE(all.out.find(text), std::string::npos) << text;
}

// A full disk, made by a file size limit: the write fails with its reason, the old file stays
// as it was and no temporary file is left behind.
TEST_F(CadhostTest, AFailedWriteSaysWhyAndLeavesNoPartialOutput) {
  const std::string good = sample("regions.dxf");
  for (const char* output : {"picture.svg", "drawing.dxf", "drawing.cdw"}) {
    std::ofstream(m_folder / output) << "old";
    const std::string verb = fs::path(output).extension() == ".svg" ? "render " + good + " -o " : "convert " + good + " ";
    const Result run = sh(std::string("trap \"\" XFSZ; ulimit -f 1; exec \"$CADHOST\" ") + verb + output);
    EXPECT_EQ(run.status, 1) << output;
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(m_folder / output), "old") << output;
    fs::remove(m_folder / output);
  }
  EXPECT_EQ(filesLeft(), std::vector<std::string>{});

  const Result full = sh("exec \"$CADHOST\" render " + good + " -o - >/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
  const Result toStdout = cadhost("render " + good + " -o -");
  EXPECT_EQ(toStdout.status, 0);
  EXPECT_EQ(toStdout.out.rfind("<?xml", 0), 0u);
  EXPECT_FALSE(fs::exists(m_folder / "-"));
}

// Each kind of output goes through the host's one writer: a link planted at the name the old
// writers took leads nowhere, an output that is a link is written through it with its mode kept,
// and a full device is a failed write that names the output.
TEST_F(CadhostTest, OutputsFollowTheirOwnLinksOnlyAndKeepTheirMode) {
  const std::string good = sample("regions.dxf");
  std::ofstream(m_folder / "victim") << "victim";
  fs::create_directory(m_folder / "real");
  const struct {
    const char* extension;
    const char* head;
  } outputs[] = {{".dxf", "  0\nSECTION\n"}, {".cdw", "CADHOST-DRAWING"}, {".svg", "<?xml"}};
  for (const auto& output : outputs) {
    const std::string ext = output.extension, out = "out" + ext, real = "real/drawing" + ext;
    const std::string verb = ext == ".svg" ? "render " + good + " -o " : "convert " + good + " ";
    fs::create_symlink(m_folder / "victim", m_folder / (out + ".tmp"));
    std::ofstream(m_folder / real) << "old";
    fs::permissions(m_folder / real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, m_folder / out);
    const Result run = cadhost(verb + out);
    EXPECT_EQ(run.status, 0) << out << "\n" << run.err;
    EXPECT_EQ(fs::read_symlink(m_folder / out), real);
    EXPECT_EQ(readFile(m_folder / real).rfind(output.head, 0), 0u) << out;
    EXPECT_EQ(fs::status(m_folder / real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read) << out;

    fs::create_symlink("/dev/full", m_folder / ("full" + ext));
    const Result full = cadhost(verb + "full" + ext);
    EXPECT_EQ(full.status, 1) << ext;
    EXPECT_NE(full.err.find("cannot write full" + ext + ": No space left on device"), std::string::npos) << full.err;
  }
  EXPECT_EQ(readFile(m_folder / "victim"), "victim");
  EXPECT_EQ(std::distance(fs::directory_iterator(m_folder / "real"), fs::directory_iterator()), 3)
      << "the three drawings and no temporary beside them";
}

// A shell without its modules keeps the custom objects as proxies: a notice per class, exit 0,
// the same from DXF and from the host's own format, and convert writes without --force.
TEST_F(CadhostTest, KeptProxiesAreNoticesAndExitTheSameFromEitherFormat) {
  const std::string sampleDxf = sample("reinforcement-settings.dxf");
  ASSERT_EQ(cadhost("convert " + sampleDxf + " settings.cdw").status, 0);
  const fs::path bare = m_folder / "bare";
  fs::create_directory(bare);
  const fs::path bin = fs::path(CADHOST_PATH).parent_path();
  fs::copy_file(bin / "cadhost", bare / "cadhost");
  fs::copy_file(bin / "libcadhost.so", bare / "libcadhost.so");
  fs::remove(m_folder / "registry.reg");  // no demand-load entries lead back to the modules

  for (const std::string& input : {sampleDxf, std::string("settings.cdw")}) {
    const Result run = sh("exec \"$CADHOST\" convert " + input + " copy.dxf", (bare / "cadhost").string());
    EXPECT_EQ(run.status, 0) << input << "\n" << run.err;
    EXPECT_NE(run.err.find("no module found beside the shell"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("notice: 5 records: class TRV_CMeshStyle"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("line "), std::string::npos) << "notices name each record only with --verbose";
    const Result verbose = sh("exec \"$CADHOST\" --verbose info " + input, (bare / "cadhost").string());
    EXPECT_EQ(verbose.status, 0);
    EXPECT_NE(verbose.err.find("(TRV_CMeshStyle"), std::string::npos) << verbose.err;
    EXPECT_TRUE(fs::exists(m_folder / "copy.dxf"));
    fs::remove(m_folder / "copy.dxf");
  }
}

// ezdxf's R2000 template names the dimension style "ISO-25" in its header but writes no such
// record; such a drawing reads and converts whole, the name going back as it came.
TEST_F(CadhostTest, AnEzdxfDrawingReadsAndConvertsWithNoticesOnly) {
  const Result made = ezdxf("d = ezdxf.new('R2000')\n"
                           "m = d.modelspace()\n"
                           "m.add_line((0, 0), (1, 1))\n"
                           "m.add_text('T', dxfattribs={'height': 1.0})\n"
                           "d.saveas('ez.dxf')\n");
  if (made.status != 0) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed: " << made.err;
  for (const std::string verb : {"info ez.dxf", "convert ez.dxf back.dxf", "convert ez.dxf back.cdw"}) {
    const Result run = cadhost(verb);
    EXPECT_EQ(run.status, 0) << verb << "\n" << run.err;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
      EXPECT_NE(line.find("notice: "), std::string::npos) << verb << ": " << line;
    EXPECT_NE(run.err.find("$DIMSTYLE names \"ISO-25\""), std::string::npos) << run.err;
  }
  for (const char* back : {"back.dxf", "back.cdw"}) {
    ASSERT_EQ(cadhost(std::string("convert ") + back + " again.dxf").status, 0) << back;
    EXPECT_NE(readFile(m_folder / "again.dxf").find("$DIMSTYLE\n  2\nISO-25\n"), std::string::npos) << back;
  }
}

// A plan at national-grid coordinates, as ezdxf writes road and site drawings, renders as the
// same plan at the origin does: every number of its picture fits single precision.
TEST_F(CadhostTest, ASurveyedPlanRendersAsThePlanAtTheOrigin) {
  const Result made = ezdxf("for name, x, y in (('origin', 0, 0), ('grid', 32500000, 5600000)):\n"
                           "    d = ezdxf.new('R2010')\n"
                           "    m = d.modelspace()\n"
                           "    m.add_line((x, y), (x + 10, y))\n"
                           "    m.add_circle((x + 5, y + 2), 1.5)\n"
                           "    m.add_arc((x + 8, y + 2), 1.25, 0, 180)\n"
                           "    m.add_text('N 12', dxfattribs={'height': 0.5, 'insert': (x + 1, y + 3)})\n"
                           "    d.saveas(name + '.dxf')\n");
  if (made.status != 0) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed: " << made.err;
  for (const char* name : {"origin", "grid"})
    ASSERT_EQ(cadhost(std::string("render ") + name + ".dxf -o " + name + ".svg").status, 0) << name;
  const std::string grid = readFile(m_folder / "grid.svg");
  EXPECT_EQ(grid, readFile(m_folder / "origin.svg"));
  EXPECT_EQ(grid.find("32500"), std::string::npos) << grid;
  EXPECT_EQ(grid.find("56000"), std::string::npos) << grid;
}

// What a block holds is shown by the rules of the top of a space at every depth, as ezdxf writes
// the drawing: an invisible part and a nested insert on a frozen layer show nothing, one on a
// layer that is off only what its block holds on other layers. The picture is the one of the
// drawing without what is hidden.
TEST_F(CadhostTest, ABlockHidesWhatTheTopOfASpaceWouldHide) {
  const Result made = ezdxf(R"py(# ezdxf keeps no invisibility (group 60) on save: the invisible part's group is written by hand.
for name, hidden in (('nested', True), ('shown', False)):
    d = ezdxf.new('R2010')
    d.layers.add('R', color=1)
    d.layers.add('HIDDEN', color=2)
    d.layers.add('FROZEN', color=3).freeze()
    d.layers.add('OFF', color=4).off()
    inner = d.blocks.new('INNER')
    inner.add_line((0, 10), (5, 10), dxfattribs={'layer': 'R'})
    if hidden: inner.add_line((0, 20), (5, 20))
    outer = d.blocks.new('OUTER')
    outer.add_line((0, 0), (5, 0), dxfattribs={'layer': 'R'})
    if hidden:
        outer.add_line((0, 30), (5, 30), dxfattribs={'layer': 'HIDDEN'})
        outer.add_blockref('INNER', (100, 0), dxfattribs={'layer': 'FROZEN'})
    outer.add_blockref('INNER', (200, 0), dxfattribs={'layer': 'OFF'})
    d.modelspace().add_blockref('OUTER', (0, 0))
    d.saveas(name + '.dxf')
    text = open(name + '.dxf').read()
    open(name + '.dxf', 'w').write(text.replace('  8\nHIDDEN\n100\nAcDbLine\n', '  8\nHIDDEN\n 60\n1\n100\nAcDbLine\n'))
    assert not hidden or [e.dxf.invisible for e in ezdxf.readfile(name + '.dxf').blocks['OUTER']][1] == 1
)py");
  if (made.status != 0) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed: " << made.err;
  for (const char* name : {"nested", "shown"})
    ASSERT_EQ(cadhost(std::string("render ") + name + ".dxf -o " + name + ".svg").status, 0) << name;
  EXPECT_EQ(readFile(m_folder / "nested.svg"), readFile(m_folder / "shown.svg"));
}

// A sheet whose layout gives its paper in inches and a paper size (a Letter sheet as ezdxf
// writes it: a frame 10.5 x 8, five lines 0.1 apart of lineweight 0.25 mm and a hairline) is
// drawn in inches, straight from the DXF and through .cdw: 0.25 mm is 0.25 / 25.4 of a unit,
// the hairline's 0.13 mm likewise, the least margin a millimetre, the size stated in inches, and
// the sheet left blank A4. Without a paper size, in millimetres or pixels, or with a paper size
// but no units (72 left out) or units the host does not know (3), the sheet is in millimetres,
// and those two layouts go back with their 72 as they came, through DXF and .cdw alike.
TEST_F(CadhostTest, ASheetIsDrawnInTheUnitsItsPaperIsGivenIn) {
  const Result made = ezdxf(R"py(for name, units, width, height in (('inches', 0, 279.4, 215.9), ('unsized', 0, 0, 0),
                                   ('millimetres', 1, 279.4, 215.9), ('pixels', 2, 279.4, 215.9),
                                   ('no-units', 1, 279.4, 215.9), ('unknown-units', 1, 279.4, 215.9)):
    d = ezdxf.new('R2010')
    sheet = d.layouts.get('Layout1')
    setup = sheet.dxf_layout.dxf
    setup.plot_paper_units, setup.paper_width, setup.paper_height = units, width, height
    sheet.add_lwpolyline([(0, 0), (10.5, 0), (10.5, 8), (0, 8)], close=True, dxfattribs={'lineweight': 25})
    for k in range(5):
        sheet.add_line((1, 1 + 0.1 * k), (5, 1 + 0.1 * k), dxfattribs={'lineweight': 25})
    sheet.add_line((1, 2), (5, 2), dxfattribs={'lineweight': 0})
    d.saveas(name + '.dxf')
    if name.endswith('-units'):  # ezdxf writes none but units it knows
        text = open(name + '.dxf').read()
        at = text.index('\n 72\n1\n', text.index('\n 44\n279.4\n'))
        open(name + '.dxf', 'w').write(text[:at] + ('\n 72\n3' if name == 'unknown-units' else '') + text[at + 6:])
    if name == 'inches':
        for entity in list(sheet):
            sheet.delete_entity(entity)
        d.saveas('blank.dxf')
)py");
  if (made.status != 0) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed: " << made.err;
  const std::string inMillimetres = ".lw13{stroke-width:0.13}.lw25{stroke-width:0.25}";
  const std::string sizeInMillimetres = "width=\"12.5mm\" height=\"10mm\"";
  const struct {
    const char* name;
    std::string widths;  // the lineweight classes: the hairline's, then 0.25 mm
    std::string size;
    const char* units;  // the plot settings' units as the file gave them; null: not looked at
  } cases[] = {
      {"inches", ".lw13{stroke-width:0.00511811}.lw25{stroke-width:0.00984252}", "width=\"11.55in\" height=\"9.05in\"",
       nullptr},
      {"unsized", inMillimetres, sizeInMillimetres, nullptr},
      {"millimetres", inMillimetres, sizeInMillimetres, nullptr},
      {"pixels", inMillimetres, sizeInMillimetres, nullptr},
      {"no-units", inMillimetres, sizeInMillimetres, ""},
      {"unknown-units", inMillimetres, sizeInMillimetres, "\n 72\n3\n"},
      // A blank sheet without a viewport of its own is A4 landscape, 297 x 210 mm, with its margin.
      {"blank", "", "width=\"12.8622in\" height=\"9.437008in\"", nullptr},
  };
  for (const auto& c : cases) {
    const std::string name = c.name;
    ASSERT_EQ(cadhost("convert " + name + ".dxf " + name + ".cdw").status, 0) << name;
    for (const std::string& file : {name + ".dxf", name + ".cdw"}) {
      const Result run = cadhost("render " + file + " --layout Layout1 -o " + name + ".svg");
      ASSERT_EQ(run.status, 0) << file << "\n" << run.err;
      const std::string svg = readFile(m_folder / (name + ".svg"));
      EXPECT_NE(svg.find(c.widths), std::string::npos) << file << "\n" << svg;
      EXPECT_NE(svg.find(c.size), std::string::npos) << file << "\n" << svg;
      if (c.units == nullptr) continue;
      ASSERT_EQ(cadhost("convert " + file + " back.dxf").status, 0) << file;
      const std::string settings = recordOf(readFile(m_folder / "back.dxf"), "LAYOUT\n  5\n1E\n");
      const std::string plotSettings = settings.substr(0, settings.find("AcDbLayout"));
      if (*c.units == 0)
        EXPECT_EQ(plotSettings.find("\n 72\n"), std::string::npos) << file << "\n" << settings;
      else
        EXPECT_NE(plotSettings.find(c.units), std::string::npos) << file << "\n" << settings;
    }
  }
}

// A dashed line (dash 1, gap 0.5; $LTSCALE 2 and its own scale 1.5: dash 3, gap 1.5) seen
// through a 1:1 and a 1:2 view. Where the layout's flag (PSLTSCALE, the bit of value 1 in its 70) is set,
// both views draw those lengths on the sheet whatever their scale; where it is clear, the 1:2
// view halves them. The flag, whole, goes back as it came and holds through .cdw.
TEST_F(CadhostTest, DashesSeenThroughAViewportFollowTheLayoutsLinetypeScaleFlag) {
  const Result made = ezdxf(R"py(for name, flags in (('on-paper', 1), ('with-view', 0), ('limits-checked', 2)):
    d = ezdxf.new('R2010')
    d.header['$LTSCALE'] = 2
    d.linetypes.new('SPACED', dxfattribs={'description': 'spaced', 'pattern': [1.5, 1.0, -0.5]})
    d.modelspace().add_line((0, 0), (40, 0), dxfattribs={'linetype': 'SPACED', 'ltscale': 1.5})
    sheet = d.layouts.get('Layout1')
    sheet.dxf_layout.dxf.layout_flags = flags
    sheet.add_viewport(center=(60, 50), size=(80, 40), view_center_point=(20, 0), view_height=40)
    sheet.add_viewport(center=(60, 120), size=(80, 40), view_center_point=(20, 0), view_height=80)
    d.saveas(name + '.dxf')
)py");
  if (made.status != 0) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed: " << made.err;
  expectSheetDashes({
      {"on-paper", "1", {"3 1.5", "3 1.5"}},  // the 1:1 view's, then the 1:2 view's
      {"with-view", "0", {"3 1.5", "1.5 0.75"}},
      {"limits-checked", "2", {"3 1.5", "1.5 0.75"}},
  });
}

// An R14 file holds no layouts: the host makes the sheet's, and the header's $PSLTSCALE is the
// file's only word on how the linetypes seen through its viewports are scaled. A dashed line
// (dash 10, gap 5, $LTSCALE 2) seen at 1:1 and at 1:4: with $PSLTSCALE 0 the 1:4 view draws its
// dashes a quarter as long, with 1 (or none given) both draw them as long on the sheet; from
// DXF and .cdw alike, and the layout made writes its flag so.
TEST_F(CadhostTest, AnR14SheetScalesItsViewsLinetypesAsItsHeaderSays) {
  const Result made = ezdxf(R"py(
def records(tags):
    record = []
    for tag in tags:
        if tag[0] == '0' and record:
            yield record
            record = []
        record.append(tag)
    yield record

d = ezdxf.new('R2000')
d.header['$LTSCALE'] = 2
d.linetypes.new('SPACED', dxfattribs={'description': 'spaced', 'pattern': [15.0, 10.0, -5.0]})
d.modelspace().add_line((0, 0), (160, 0), dxfattribs={'linetype': 'SPACED'})
sheet = d.layouts.get('Layout1')
sheet.add_viewport(center=(60, 50), size=(80, 40), view_center_point=(40, 0), view_height=40)
sheet.add_viewport(center=(60, 120), size=(80, 40), view_center_point=(80, 0), view_height=160)
d.saveas('r2000.dxf')
lines = open('r2000.dxf').read().split('\n')
tags = [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
layouts = {record[1][1] for record in records(tags) if record[0] == ('0', 'LAYOUT')}
kept = []
for record in records(tags):
    if record[0] == ('0', 'LAYOUT'):
        continue
    if record[0] == ('0', 'DICTIONARY') and ('3', 'ACAD_LAYOUT') in record:
        at = record.index(('3', 'ACAD_LAYOUT'))
        layouts.add(record[at + 1][1])
        del record[at:at + 2]
    if record[0] == ('0', 'DICTIONARY') and record[1][1] in layouts:
        continue
    kept += [tag for tag in record if not (tag[0] == '340' and record[0] == ('0', 'BLOCK_RECORD'))]
text = ''.join('%3s\n%s\n' % tag for tag in kept).replace('AC1015', 'AC1014')
assert '$PSLTSCALE\n 70\n1\n' in text and '\n  0\nLAYOUT\n' not in text and 'ACAD_LAYOUT' not in text
for name, value in (('given-0', '0'), ('given-1', '1')):
    open(name + '.dxf', 'w').write(text.replace('$PSLTSCALE\n 70\n1\n', '$PSLTSCALE\n 70\n%s\n' % value))
open('none.dxf', 'w').write(text.replace('  9\n$PSLTSCALE\n 70\n1\n', ''))
)py");
  if (made.status != 0) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed: " << made.err;
  expectSheetDashes({
      {"given-0", "0", {"20 10", "5 2.5"}},  // the 1:1 view's, then the 1:4 view's
      {"given-1", "1", {"20 10", "20 10"}},
      {"none", "1", {"20 10", "20 10"}},
  });
}

// Other programs print the current sheet on the header's paper limits. An ezdxf drawing whose
// header gives them (here A4, while its sheet is A3) keeps them as written, once, through DXF
// and .cdw; one whose header lacks them gets the current layout's, where an R2000 header has
// them: after $PEXTMAX, before $UNITMODE.
TEST_F(CadhostTest, TheHeadersPaperLimitsAreKeptElseTheCurrentSheets) {
  const Result made = ezdxf(R"py(d = ezdxf.new('R2000')
setup = d.layouts.get('Layout1').dxf_layout.dxf
setup.plot_paper_units, setup.paper_width, setup.paper_height = 1, 420, 297
setup.limmin, setup.limmax = (-7.5, -10), (412.5, 287)
d.saveas('sheet.dxf')
text = open('sheet.dxf').read()
limits = '  9\n$PLIMMIN\n 10\n-7.5\n 20\n-10.0\n  9\n$PLIMMAX\n 10\n412.5\n 20\n287.0\n'
assert limits in text
open('given.dxf', 'w').write(text.replace(limits, '  9\n$PLIMMIN\n 10\n0\n 20\n0\n  9\n$PLIMMAX\n 10\n297\n 20\n210\n'))
open('none.dxf', 'w').write(text.replace(limits, ''))
open('min-only.dxf', 'w').write(text.replace(limits, '  9\n$PLIMMIN\n 10\n0\n 20\n0\n'))
open('max-only.dxf', 'w').write(text.replace(limits, '  9\n$PLIMMAX\n 10\n297\n 20\n210\n'))
)py");
  if (made.status != 0) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed: " << made.err;
  const std::string sheets =
      R"(  9\n\$PLIMMIN\n 10\n-7\.5\n 20\n-10\.0\n  9\n\$PLIMMAX\n 10\n412\.5\n 20\n287\.0\n)"
      R"(  9\n\$UNITMODE\n)";
  const struct {
    const char* name;
    std::string limits;  // a pattern of what the header holds
    std::size_t mins, maxes;
  } cases[] = {
      {"given", R"(  9\n\$PLIMMIN\n 10\n0\n 20\n0\n  9\n\$PLIMMAX\n 10\n297\n 20\n210\n)", 1, 1},
      {"none", R"(  9\n\$PEXTMAX\n 10\n[^\n]+\n 20\n[^\n]+\n 30\n[^\n]+\n)" + sheets, 1, 1},
      // A header that gives one keeps it, and gains not the other.
      {"min-only", R"(  9\n\$PLIMMIN\n 10\n0\n 20\n0\n  9\n\$UNITMODE\n)", 1, 0},
      {"max-only", R"(  9\n\$PLIMMAX\n 10\n297\n 20\n210\n  9\n\$UNITMODE\n)", 0, 1},
  };
  for (const auto& c : cases) {
    const std::string name = c.name;
    for (const std::string& steps : {"convert " + name + ".dxf back.dxf",
                                     "convert " + name + ".dxf back.cdw && \"$CADHOST\" convert back.cdw back.dxf",
                                     "convert " + name + ".dxf back.dxf && \"$CADHOST\" convert back.dxf again.cdw && "
                                     "\"$CADHOST\" convert again.cdw back.dxf"}) {
      ASSERT_EQ(sh("\"$CADHOST\" " + steps).status, 0) << steps;
      const std::string back = readFile(m_folder / "back.dxf");
      const std::string header = back.substr(0, back.find("ENDSEC"));
      EXPECT_TRUE(std::regex_search(header, std::regex(c.limits))) << steps << "\n" << header;
      EXPECT_EQ(occurrences(header, "$PLIMMIN\n"), c.mins) << steps;
      EXPECT_EQ(occurrences(header, "$PLIMMAX\n"), c.maxes) << steps;
    }
  }
}

// A drawing that gives no layout and no paper limits (a header and six lines) states no sheet:
// the layout the host makes for it has the page setup's defaults, and other programs, told
// those as paper limits, print on a page of 12 x 9 units. Its header gains none, through DXF
// and .cdw alike, nor when the file written is read again.
TEST_F(CadhostTest, ADrawingThatGivesNoSheetGetsNoPaperLimits) {
  std::string box = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                    "  0\nSECTION\n  2\nENTITIES\n";
  const char* lines[6][4] = {{"0", "0", "100", "0"}, {"100", "0", "100", "50"}, {"100", "50", "0", "50"},
                             {"0", "50", "0", "0"},   {"0", "0", "100", "50"},   {"0", "50", "100", "0"}};
  int handle = 0x20;
  for (const auto& l : lines)
    box += "  0\nLINE\n  5\n" + std::to_string(handle++) + "\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n" + l[0] +
           "\n 20\n" + l[1] + "\n 11\n" + l[2] + "\n 21\n" + l[3] + "\n";
  written(box + "  0\nENDSEC\n  0\nEOF\n", "box.dxf");
  for (const std::string& steps :
       {std::string("convert box.dxf back.dxf"),
        std::string("convert box.dxf box.cdw && \"$CADHOST\" convert box.cdw back.dxf"),
        std::string("convert box.dxf once.dxf && \"$CADHOST\" convert once.dxf once.cdw && "
                    "\"$CADHOST\" convert once.cdw back.dxf")}) {
    const Result run = sh("\"$CADHOST\" " + steps);
    ASSERT_EQ(run.status, 0) << steps << "\n" << run.err;
    const std::string back = readFile(m_folder / "back.dxf");
    EXPECT_EQ(back.find("$PLIM"), std::string::npos) << steps << "\n" << back.substr(0, back.find("ENDSEC"));
    EXPECT_EQ(occurrences(back, "\nLINE\n"), 6u) << steps;
  }
}

// A drawing dxflib 3.26 wrote (lines, arcs, circles, texts, a polyline with vertices, an
// ellipse, an insert of a paper-space block) reads and converts without damage.
TEST_F(CadhostTest, ADxflibDrawingReadsAndConvertsWithNoticesOnly) {
  const std::string drawing = std::string(EXAMPLES_DIR) + "/../tests/shell/dxflib-drawing.dxf";
  for (const std::string& verb : {"info " + drawing, "convert " + drawing + " back.dxf"}) {
    const Result run = cadhost(verb);
    EXPECT_EQ(run.status, 0) << verb << "\n" << run.err;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
      EXPECT_NE(line.find("notice: "), std::string::npos) << verb << ": " << line;
  }
}

TEST_F(CadhostTest, ListStartsEachEntityOnALineOfItsOwn) {
  for (const char* name : {"regions.dxf", "reinforcement-settings.dxf", "reinforcement-meshes.dxf"}) {
    const Result run = cadhost("list " + sample(name));
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    int headers = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.find("Layer: \"") == std::string::npos) continue;
      ++headers;
      EXPECT_TRUE(std::regex_search(line, std::regex("^ *[A-Za-z0-9_]+ +Layer: \""))) << line;
    }
    EXPECT_GT(headers, 0) << name;
  }
}

// Bar marks have no graphics: the listing is how a user sees them.
TEST_F(CadhostTest, ListShowsTheExtractOfEveryBarMark) {
  const Result run = cadhost("list " + sample("reinforcement-barmarks.dxf"));
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* label : {"1", "2", "3", "4", "5"}) {
    const std::string extract = std::string("Das ist ein Auszug\nPosition/Mark:     \"") + label +
                                "\"\nMaterial     :     \"B500B\"\nZus\xC3\xA4tze:   keine\n";
    EXPECT_NE(run.out.find(extract), std::string::npos) << label << "\n" << run.out;
  }
  // The bar-mark grid lists nothing of its own: the host's header stands for it.
  EXPECT_TRUE(std::regex_search(run.out, std::regex("\n *TRV_B_BARMARK_GRID +Layer: \"BMGRID\""))) << run.out;
}

// Mesh fields are listed each under its class's name, with its size and its meshes.
TEST_F(CadhostTest, ListShowsEveryMeshFieldWithItsMeshes) {
  const Result run = cadhost("list " + sample("reinforcement-meshes.dxf"));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto count = [&](const std::string& pattern) {
    const std::regex found(pattern);
    return std::distance(std::sregex_iterator(run.out.begin(), run.out.end(), found), std::sregex_iterator());
  };
  EXPECT_EQ(count("\n *TRV_B_REINFORCEMENT_MESH +Layer: \"MESHES\""), 7) << run.out;
  EXPECT_EQ(count("\nTotal width : [0-9.]+\nTotal Length: [0-9.]+\n\nUsed meshes: \n"), 7) << run.out;
  EXPECT_GE(count("\nNumber of meshes: [0-9]+\\.[0-9]{2}\nPosition        : "), 3) << run.out;
}

// The mesh parameters of the mesh sample with the number of edge bars at the start of its
// list mesh (the first group 90 of value 2 after the version) set to `bars`: a number that
// would draw more bars than any record holds damages the record, which is named and kept as a proxy, and nothing is
// written; a large but possible one is read and written back as it is.
TEST_F(CadhostTest, AListMeshWithEdgeBarsBeyondEveryBoundIsNamedAndNotWritten) {
  const std::string text = readFile(sample("reinforcement-meshes.dxf"));
  const std::size_t param = text.find("\n100\nTRV_CDictParam\n 90\n807\n");
  ASSERT_NE(param, std::string::npos);
  const std::string two = "\n 90\n2\n";
  const std::size_t at = text.find(two, param);
  ASSERT_NE(at, std::string::npos);
  const auto withBars = [&](const std::string& bars) {
    std::string copy = text;
    copy.replace(at, two.size(), "\n 90\n" + bars + "\n");
    return written(copy, "bars" + bars + ".dxf");
  };
  for (const std::string bars : {"2147483647", "100000", "-2147483648"}) {
    SCOPED_TRACE(bars);
    const Result run = cadhost("convert " + withBars(bars) + " out.dxf");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("the reader of TRV_CDictParam failed (eBadDxfSequence (52)"), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(m_folder / "out.dxf"));
  }
  const Result run = cadhost("convert " + withBars("1000") + " out.dxf");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string written = readFile(m_folder / "out.dxf");
  EXPECT_NE(written.find("\n 90\n1000\n", written.find("\n100\nTRV_CDictParam\n")), std::string::npos);
}

// A bar mark without views stays whatever the way through the formats: without the
// companion nobody, not even the mark itself, erases it.
TEST_F(CadhostTest, ABarMarkWithoutViewsStaysThroughEitherFormat) {
  const std::string input = withCopiedStirrupMark("FFF0", "9", false);
  struct Step {
    std::string in, out;
  };
  for (const Step& step : {Step{input, "direct.dxf"}, Step{input, "copy.cdw"}, Step{"copy.cdw", "back.dxf"}}) {
    const Result run = cadhost("convert " + step.in + " " + step.out);
    EXPECT_EQ(run.status, 0) << step.out << "\n" << run.err;
    EXPECT_EQ(run.err, "") << step.out;
  }
  EXPECT_TRUE(holdsBarMark(readFile(m_folder / "direct.dxf"), "FFF0"));
  EXPECT_TRUE(holdsBarMark(readFile(m_folder / "back.dxf"), "FFF0"));
}

// Two equal stirrup marks: drawing them raises no box (the merge waits for a regeneration
// that may change them), and an SVG written to standard output is nothing but the SVG.
TEST_F(CadhostTest, RenderingTwoEqualBarMarksToStandardOutputWritesAWholeSvgAndNoBox) {
  const std::string input = withCopiedStirrupMark("FFF1", "8", true);
  const Result run = sh("exec \"$CADHOST\" render " + input + " -o - >picture.svg");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::ofstream(m_folder / "parse.py") << "import sys, xml.dom.minidom\nxml.dom.minidom.parse(sys.argv[1])\n";
  const Result parsed = sh("exec python3 parse.py picture.svg");
  EXPECT_EQ(parsed.status, 0) << parsed.err;
  for (const char* verb : {"audit", "convert"}) {
    const Result other = cadhost(std::string(verb) + " " + input + (*verb == 'c' ? " copy.dxf" : ""));
    EXPECT_EQ(other.status, 0) << verb << "\n" << other.err;
    EXPECT_EQ(other.err, "") << verb;
  }
}

// Texts in each way a DXF file encodes them: UTF-8 (R2007 and later, whatever the code page
// says), the code page with "\U+" escapes for the rest (ezdxf's R2000), and another declared
// code page. Through DXF and through .cdw and back, every text of TEXT, MTEXT and attribute
// values reads the same in ezdxf, and list and info show them (and a layout's name) as they are;
// render finds that layout by its name as typed.
TEST_F(CadhostTest, TextsKeepEveryCharacterInEachEncodingOfTheFile) {
  const std::string make = R"(import re, sys
import ezdxf
version, name = sys.argv[1], sys.argv[2]
text = open('text.txt', encoding='utf-8').read()
d = ezdxf.new(version)
m = d.modelspace()
m.add_text(text, dxfattribs={'height': 1.0})
m.add_mtext(text + '\\P' + text, dxfattribs={'char_height': 1.0, 'insert': (0, 5)})
b = d.blocks.new('POS')
b.add_attdef('NR', (0, 0), dxfattribs={'height': 0.5})
m.add_blockref('POS', (10, 0)).add_attrib('NR', text, (10, 0))
d.layouts.new(text)
d.saveas(name)
if len(sys.argv) > 3:  # the same text in another code page, the escapes undone
    dxf = open(name, encoding='cp1252').read().replace('ANSI_1252', sys.argv[3])
    dxf = re.sub(r'\\U\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), dxf)
    open(name, 'w', encoding='cp' + sys.argv[3][5:]).write(dxf)
)";
  const std::string compare = R"(import re, sys
import ezdxf
def texts(path):
    found = []
    for e in ezdxf.readfile(path).modelspace():
        if e.dxftype() == 'TEXT': found.append(e.dxf.text)
        elif e.dxftype() == 'MTEXT': found.append(e.text)
        elif e.dxftype() == 'INSERT': found += [a.dxf.text for a in e.attribs]
    # An R2000 file holds what its code page lacks as escapes: the same characters.
    return [re.sub(r'\\U\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), t) for t in found]
first = texts(sys.argv[1])
assert len(first) == 3, first
for other in sys.argv[2:]:
    assert texts(other) == first, (other, texts(other), first)
)";
  std::ofstream(m_folder / "compare.py") << compare;
  struct Case {
    const char* version;
    const char* text;
    const char* codePage;  // empty: as ezdxf writes it
  } cases[] = {
      {"R2010", "Bewehrung \xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F \xC3\x98" "16", ""},
      {"R2010", "Greek \xCE\xB1\xCE\xB2 Polish \xC4\x85\xC5\x82 \xE2\x8C\x80 12", ""},
      {"R2000", "Greek \xCE\xB1\xCE\xB2\xCE\xB3 Polish \xC4\x85\xC4\x99\xC5\x82\xC5\x9B\xC5\xBC", ""},
      {"R2000", "Polish \xC4\x85\xC4\x99\xC5\x82\xC5\x9B\xC5\xBC Z\xC3\xBCrich", "ANSI_1250"},
  };
  for (const Case& c : cases) {
    std::ofstream(m_folder / "text.txt") << c.text;
    const std::string arguments = std::string(c.version) + " in.dxf " + c.codePage;
    if (!runEzdxf("make.py", make, arguments)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
    for (const std::string verb : {"convert in.dxf out.dxf", "convert in.dxf out.cdw", "convert out.cdw back.dxf"}) {
      const Result run = cadhost(verb);
      EXPECT_EQ(run.status, 0) << arguments << ": " << verb << "\n" << run.err;
      EXPECT_EQ(run.err.find("code page"), std::string::npos) << run.err;
    }
    const Result compared = sh("exec /usr/bin/python3 compare.py in.dxf out.dxf back.dxf");
    EXPECT_EQ(compared.status, 0) << arguments << "\n" << compared.err;
    const Result listed = cadhost("list in.dxf");
    EXPECT_NE(listed.out.find(std::string("text ") + c.text + "\n"), std::string::npos) << arguments << listed.out;
    // The contents as held, their format codes' backslash shown doubled as every text's is.
    EXPECT_NE(listed.out.find(std::string("Contents ") + c.text + "\\\\P" + c.text + "\n"), std::string::npos)
        << arguments << listed.out;
    const Result info = cadhost("info in.dxf");
    EXPECT_NE(info.out.find(std::string("\n  ") + c.text + " "), std::string::npos) << arguments << info.out;
    // The layout is found by its name as typed, and named so in render's notice.
    const Result rendered = cadhost(std::string("render in.dxf --layout \"") + c.text + "\" -o layout.svg");
    EXPECT_EQ(rendered.status, 0) << arguments << "\n" << rendered.err;
    EXPECT_NE(rendered.err.find(std::string("layout ") + c.text + " holds no entities"), std::string::npos)
        << arguments << rendered.err;
  }
}

// Attributes of block inserts are kept with their insert, not modelled: info counts them
// under their DXF name and list shows each under its insert, from DXF and from .cdw, and
// render says it left them undrawn.
TEST_F(CadhostTest, AttributesAreCountedListedAndNamedAsKeptUndrawn) {
  const std::string make = R"(import ezdxf
d = ezdxf.new('R2000')
m = d.modelspace()
b = d.blocks.new('TITLE')
b.add_line((0, 0), (10, 0))
b.add_attdef('NAME', (0, 1))
for x in (0, 20):
    r = m.add_blockref('TITLE', (x, 0))
    r.add_attrib('NAME', 'Plan', (x, 1))
    r.add_attrib('DATE', '2026', (x, 2))
d.saveas('title.dxf')
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  ASSERT_EQ(cadhost("convert title.dxf title.cdw").status, 0);
  for (const char* input : {"title.dxf", "title.cdw"}) {
    const Result info = cadhost(std::string("info ") + input);
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_TRUE(std::regex_search(info.out, std::regex("\n  ATTRIB \\(kept, not modelled\\) +ATTRIB +- +4\n")))
        << input << "\n" << info.out;
    const Result list = cadhost(std::string("list ") + input);
    EXPECT_EQ(list.status, 0) << list.err;
    const std::string attributes = "     Attribute tag NAME\n             value Plan\n"
                                   "     Attribute tag DATE\n             value 2026\n";
    const std::size_t first = list.out.find(attributes);
    EXPECT_NE(first, std::string::npos) << input << "\n" << list.out;
    EXPECT_NE(list.out.find(attributes, first + 1), std::string::npos) << input << "\n" << list.out;
  }
  const Result render = cadhost("render title.dxf -o title.svg");
  EXPECT_EQ(render.status, 0) << render.err;
  EXPECT_NE(render.err.find("notice: layout Model: not drawn: 4 ATTRIB, kept unchanged"), std::string::npos)
      << render.err;
}

// What render leaves undrawn it names wherever it stands: kinds the host keeps without drawing
// them held in a block and in a block inserted there, and the attributes of an insert there,
// each entity once however often its block is drawn; one on a frozen layer shows nowhere and is
// not named.
TEST_F(CadhostTest, RenderNamesWhatItLeavesUndrawnInBlocksToo) {
  const std::string make = R"(import ezdxf
d = ezdxf.new('R2000')
d.layers.add('FROZEN').freeze()
inner = d.blocks.new('INNER')
inner.add_ellipse((0, 0), major_axis=(2, 0), ratio=0.5)
inner.add_line((0, 0), (1, 0))
tag = d.blocks.new('TAG')
tag.add_attdef('NAME', (0, 0))
outer = d.blocks.new('OUTER')
outer.add_ellipse((0, 0), major_axis=(3, 0), ratio=0.5)
outer.add_ellipse((0, 0), major_axis=(3, 0), ratio=0.5, dxfattribs={'layer': 'FROZEN'})
outer.add_leader([(0, 0), (2, 2)])
outer.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(3, 0)).render()
outer.add_blockref('INNER', (5, 0))
outer.add_blockref('TAG', (8, 0)).add_attrib('NAME', 'x', (8, 0))
for x in (0, 20): d.modelspace().add_blockref('OUTER', (x, 0))
d.saveas('held.dxf')
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  const Result render = cadhost("render held.dxf -o held.svg");
  EXPECT_EQ(render.status, 0) << render.err;
  EXPECT_NE(render.err.find("notice: layout Model: not drawn: 1 ATTRIB, 1 DIMENSION, 2 ELLIPSE, 1 LEADER, kept "
                            "unchanged"),
            std::string::npos)
      << render.err;
}

// A table kept as a proxy whose graphics move it before drawing, as another program writes it:
// the header fill lands where the matrix puts it (ezdxf decodes it there too), and a proxy whose
// matrix is never popped shows nothing of what it governs and is named, with its handle.
TEST_F(CadhostTest, AProxyDrawsWhatItsPushedMatrixGovernsWhereTheMatrixPutsIt) {
  const std::string make = std::string(kProxyScript) + R"(from ezdxf.proxygraphic import ProxyGraphic
move = command(29, struct.pack('<16d', 1, 0, 0, 800, 0, 1, 0, -360, 0, 0, 1, 0, 0, 0, 0, 1))
fill = command(7, struct.pack('<i12d', 4, 0, 0, 0, 90, 0, 0, 90, -8, 0, 0, -8, 0))
graphic = {'Table': graphics(command(14, struct.pack('<i', 5)), move, command(20, struct.pack('<i', 1)), fill,
                             command(31)),
           'Damaged': graphics(command(14, struct.pack('<i', 3)), move, fill)}
d = ezdxf.new('R2010')
d.modelspace().add_line((0, 0), (10, 0))
d = with_proxies(d, 'table.dxf', graphic)
table = d.modelspace().query('ACAD_PROXY_ENTITY[layer=="Table"]')[0]
header = list(ProxyGraphic(table.proxy_graphic, d).virtual_entities())[0]  # a filled polygon: a hatch
assert [tuple(v)[:2] for v in header.paths[0].vertices] == [(800, -360), (890, -360), (890, -368), (800, -368)]
print(d.modelspace().query('ACAD_PROXY_ENTITY[layer=="Damaged"]')[0].dxf.handle)
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  const std::string damaged = firstPrintedLine();
  const Result render = cadhost("render table.dxf -o table.svg");
  EXPECT_EQ(render.status, 0) << render.err;
  const std::string svg = readFile(m_folder / "table.svg");
  EXPECT_NE(svg.find("<path d=\"M800,360l90,0 0,8 -90,0z\" stroke=\"#0000ff\" class=\"lw25\" fill=\"#0000ff\"/>"),
            std::string::npos)
      << svg;
  EXPECT_EQ(svg.find("#00ff00"), std::string::npos) << svg;
  EXPECT_EQ(occurrences(svg, "<path"), 2u) << svg;
  EXPECT_NE(render.err.find("notice: layout Model: not drawn: 1 ACAD_PROXY_ENTITY (handle " + damaged +
                            ": what its proxy graphics draw under a matrix pushed and never popped), kept unchanged"),
            std::string::npos)
      << damaged << "\n" << render.err;
}

// A multileader's arrowhead as another program leaves it in proxy graphics: true black, filled,
// then the leader line in the same colour. The fill takes the colour rule its line takes: white
// on the dark model picture, black on a light ground (a wipeout's mask alone takes the ground).
TEST_F(CadhostTest, AProxyFillInTheGroundsColourShowsAsItsLineDoes) {
  const std::string make = std::string(kProxyScript) + R"(from ezdxf.proxygraphic import ProxyGraphic
arrow = graphics(command(22, struct.pack('<I', 0xC2000000)), command(20, struct.pack('<i', 1)),
                 command(7, struct.pack('<i9d', 3, 0, 0, 0, 4, 1, 0, 4, -1, 0)),
                 command(6, struct.pack('<i6d', 2, 4, 0, 0, 20, 0, 0)))
d = with_proxies(ezdxf.new('R2010'), 'arrow.dxf', {'Leader': arrow})
head, line = ProxyGraphic(d.modelspace().query('ACAD_PROXY_ENTITY')[0].proxy_graphic, d).virtual_entities()
assert head.dxftype() == 'HATCH' and head.dxf.true_color == 0 and line.dxf.true_color == 0
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  for (const auto& [background, shown] : {std::pair{"", "#ffffff"}, std::pair{" --background light", "#000000"}}) {
    const Result render = cadhost(std::string("render arrow.dxf -o arrow.svg") + background);
    EXPECT_EQ(render.status, 0) << render.err;
    const std::string svg = readFile(m_folder / "arrow.svg");
    EXPECT_NE(svg.find(std::string("<path d=\"M0,0l4,-1 0,2z\" stroke=\"") + shown + "\" class=\"lw25\" fill=\"" +
                       shown + "\"/>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find(std::string("<path d=\"M4,0l16,0\" stroke=\"") + shown + "\""), std::string::npos) << svg;
  }
}

// A proxy whose colour command holds no number: the colour before it stays (green, not the
// ByBlock a number 0 would give), and render names the proxy by its handle and the damage as it
// names a damaged primitive, with the same exit status: the picture is made.
TEST_F(CadhostTest, AProxyTraitWhoseDataDoesNotReadIsLeftOutAndNamed) {
  const std::string make = std::string(kProxyScript) + R"(
line = command(6, struct.pack('<i6d', 2, 0, 0, 0, 10, 5, 0))
d = with_proxies(ezdxf.new('R2010'), 'short.dxf', {'Short': graphics(command(14, struct.pack('<i', 3)), command(14),
                                                                     line)})
print(d.modelspace().query('ACAD_PROXY_ENTITY')[0].dxf.handle)
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  const std::string handle = firstPrintedLine();
  const Result render = cadhost("render short.dxf -o short.svg");
  EXPECT_EQ(render.status, 0) << render.err;
  EXPECT_NE(readFile(m_folder / "short.svg").find("<path d=\"M0,0l10,-5\" stroke=\"#00ff00\""), std::string::npos);
  EXPECT_NE(render.err.find("notice: layout Model: not drawn: 1 ACAD_PROXY_ENTITY (handle " + handle +
                            ": what its proxy graphics hold in damaged commands (colours)), kept unchanged"),
            std::string::npos)
      << handle << "\n" << render.err;
}

// A plan of a newer file (R2013), whose proxies give their graphics' size in 160: a table's grid
// as a polyline with its normal and its title in UTF-16 are drawn (ezdxf decodes them alike), its
// cell text (Unicode TEXT2) is named as not drawn, and a wipeout's mask (true black, filled, as R13
// files write it) hides what lies beneath in the ground's black on the dark picture. Written back,
// the proxy keeps its 160.
TEST_F(CadhostTest, AProxyOfANewerFileDrawsItsCommandsOrNamesThem) {
  const std::string make = R"(import struct, ezdxf
from ezdxf.proxygraphic import ProxyGraphic
def command(kind, data=b''):
    data += b'\0' * (-len(data) % 4)
    return struct.pack('<ii', 8 + len(data), kind) + data
def graphics(*commands):
    body = b''.join(commands)
    return struct.pack('<ii', 8 + len(body), len(commands)) + body
def utf16(text):
    data = text.encode('utf-16-le') + b'\0\0'
    return data + b'\0' * (-len(data) % 4)
grid = graphics(command(32, struct.pack('<i12d', 3, 0, 0, 0, 100, 0, 0, 100, 50, 0, 0, 0, 1)),
                command(36, struct.pack('<12d', 5, 5, 0, 0, 0, 1, 1, 0, 0, 2.5, 1, 0) + utf16('Tür Ω')),
                command(38, struct.pack('<9d', 5, 20, 0, 0, 0, 1, 1, 0, 0) + utf16('cell') +
                        struct.pack('<2i4d9i', 4, 0, 2.5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) + utf16('Arial') +
                        utf16('arial.ttf') + utf16('')))
outline = struct.pack('<i12d', 4, 10, 10, 0, 60, 10, 0, 60, 30, 0, 10, 30, 0)
mask = graphics(command(22, struct.pack('<I', 0xC2000000)), command(20, struct.pack('<i', 1)), command(7, outline),
                command(6, struct.pack('<i15d', 5, 10, 10, 0, 60, 10, 0, 60, 30, 0, 10, 30, 0, 10, 10, 0)))
d = ezdxf.new('R2013')
m = d.modelspace()
m.add_line((0, 0), (100, 50))
d.layers.add('Grid')
m.new_entity('ACAD_PROXY_ENTITY', {'layer': 'Grid'})
m.add_wipeout([(10, 10), (60, 30)]).proxy_graphic = mask
d.saveas('plan.dxf')
text = open('plan.dxf').read()
at = text.index('  8\nGrid\n', text.index('ACAD_PROXY_ENTITY\n')) + len('  8\nGrid\n')
own = '100\nAcDbProxyEntity\n 90\n498\n 91\n499\n 95\n0\n 70\n0\n160\n%d\n310\n%s\n' % (len(grid), grid.hex().upper())
open('plan.dxf', 'w').write(text[:at] + own + text[at:])
d = ezdxf.readfile('plan.dxf')
lines, title, cell = ProxyGraphic(d.modelspace().query('ACAD_PROXY_ENTITY')[0].proxy_graphic, d).virtual_entities()
assert [tuple(v.dxf.location)[:2] for v in lines.vertices] == [(0, 0), (100, 0), (100, 50)]
assert (title.dxf.text, cell.dxf.text) == ('Tür Ω', 'cell'), (title.dxf.text, cell.dxf.text)
fill, frame = ProxyGraphic(d.modelspace().query('WIPEOUT')[0].proxy_graphic, d).virtual_entities()
assert fill.dxftype() == 'HATCH' and fill.dxf.true_color == 0
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  const Result render = cadhost("render plan.dxf -o plan.svg");
  EXPECT_EQ(render.status, 0) << render.err;
  EXPECT_NE(render.err.find("notice: layout Model: not drawn: 1 ACAD_PROXY_ENTITY (proxy-graphics commands not "
                            "drawn: Unicode TEXT2), 1 AcDbWipeout (its proxy graphics drawn in its place), kept "
                            "unchanged"),
            std::string::npos)
      << render.err;
  const std::string svg = readFile(m_folder / "plan.svg");
  EXPECT_NE(svg.find("<path d=\"M0,0l100,0 0,-50\" stroke=\"#ffffff\""), std::string::npos) << svg;
  EXPECT_NE(svg.find(">T\xC3\xBCr \xCE\xA9</text>"), std::string::npos) << svg;
  // The wipeout's mask takes the ground, whatever ground: its recorded black would be a white
  // patch on the dark model picture and a black one on a light ground.
  for (const auto& [background, ground, contrast] :
       {std::tuple{"", "#000000", "#ffffff"}, std::tuple{" --background light", "#ffffff", "#000000"}}) {
    ASSERT_EQ(cadhost(std::string("render plan.dxf -o mask.svg") + background).status, 0);
    const std::string mask = readFile(m_folder / "mask.svg");
    EXPECT_NE(mask.find(std::string("<path d=\"M10,-10l50,0 0,-20 -50,0z\" stroke=\"") + ground +
                        "\" class=\"lw25\" fill=\"" + ground + "\"/>"),
              std::string::npos)
        << mask;
    EXPECT_EQ(mask.find(std::string("fill=\"") + contrast + "\"/>"), std::string::npos) << mask;
  }

  ASSERT_EQ(cadhost("convert plan.dxf back.dxf").status, 0);
  const std::string back = readFile(m_folder / "back.dxf");
  EXPECT_NE(back.find(" 70\n0\n160\n436\n310\n"), std::string::npos) << back;
}

// A layer of true colour black, where templates put their titles and field tables, shows on the
// dark model picture as colour 7 does, and stays black on a sheet's white.
TEST_F(CadhostTest, TrueBlackShowsOnTheDarkModelPicture) {
  const std::string make = R"(import ezdxf
d = ezdxf.new('R2010')
d.layers.add('TITLES', true_color=0)
d.modelspace().add_line((0, 0), (10, 0), dxfattribs={'layer': 'TITLES'})
d.saveas('titles.dxf')
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  ASSERT_NE(readFile(m_folder / "titles.dxf").find("\nTITLES\n 70\n0\n 62\n7\n420\n0\n"), std::string::npos);
  for (const auto& [background, stroke] : {std::pair{"", "#ffffff"}, std::pair{" --background light", "#000000"}}) {
    const Result render = cadhost(std::string("render titles.dxf -o titles.svg") + background);
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_NE(readFile(m_folder / "titles.svg").find(std::string("<path d=\"M0,0l10,0\" stroke=\"") + stroke + "\""),
              std::string::npos)
        << background;
  }
}

// A drawing wider than viewers compute (a line as wide as a double) is refused as a picture that
// cannot be drawn: exit 1, the reason named, nothing written.
TEST_F(CadhostTest, APictureWiderThanViewersHoldIsRefused) {
  const std::string make = R"(import ezdxf
d = ezdxf.new('R2000')
d.modelspace().add_line((-1e308, 0), (1e308, 0))
d.saveas('wide.dxf')
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  const Result render = cadhost("render wide.dxf -o wide.svg");
  EXPECT_EQ(render.status, 1);
  EXPECT_NE(render.err.find("cadhost: wide.dxf: model space spans more than a picture holds"), std::string::npos)
      << render.err;
  EXPECT_FALSE(fs::exists(m_folder / "wide.svg"));
}

// Blocks inserted in one another multiply: what a picture would draw is counted before it is
// drawn, by the rule drawing counts by, and one that draws far more than its drawing holds is
// refused at once; one the count lets through is drawn whole. A viewport counts what it shows.
TEST_F(CadhostTest, BlocksInsertedInOneAnotherAreDrawnOrRefusedByWhatTheyExpandTo) {
  const std::string make = R"(import ezdxf
def nested(file, levels, width):
    d = ezdxf.new('R2000')
    for i in range(levels):
        b = d.blocks.new('L%d' % i)
        if i == levels - 1: b.add_line((0, 0), (1, 1))
        else:
            for k in range(width): b.add_blockref('L%d' % (i + 1), (0, 2 * k))
    for k in range(width): d.modelspace().add_blockref('L0', (2 * width * k, 0))
    sheet = d.layouts.new('Sheet')
    sheet.add_viewport(center=(150, 100), size=(200, 150), view_center_point=(0, 0), view_height=100)
    d.saveas(file)
nested('nested.dxf', 5, 50)
nested('fine.dxf', 3, 10)
d = ezdxf.new('R2000')
d.blocks.new('LINE').add_line((0, 0), (1, 1))
d.modelspace().add_blockref('LINE', (0, 0)).grid(size=(2000, 2000), spacing=(2, 2))
d.saveas('grid.dxf')
d = ezdxf.new('R2000')
b = d.blocks.new('SELF')
b.add_line((0, 0), (1, 1))
b.add_blockref('SELF', (2, 0))
b.add_blockref('SELF', (0, 2))
d.modelspace().add_blockref('SELF', (0, 0))
d.saveas('self.dxf')
b.query('INSERT')[0].grid(size=(2, 2), spacing=(2, 2))
d.saveas('self-grid.dxf')
d = ezdxf.new('R2000')
d.modelspace().add_lwpolyline([(i, i % 2) for i in range(25000)])
sheet = d.layouts.new('Sheet')
for k in range(100): sheet.add_viewport(center=(2 * k, 0), size=(1, 1), view_center_point=(0, 0), view_height=10)
d.saveas('views.dxf')
def labels(file, inserts):
    d = ezdxf.new('R2000')
    label = d.blocks.new('LABEL')
    label.add_text('x' * 4092, height=0.00005)  # too low to be written, counted all the same
    label.add_line((0, 0), (1, 0))
    for k in range(inserts): d.modelspace().add_blockref('LABEL', (0, k))
    d.saveas(file)
labels('bound.dxf', 1024)
labels('past.dxf', 1025)
d = ezdxf.new('R2000')
d.blocks.new('EMPTY')
d.blocks.new('GRID').add_blockref('EMPTY', (0, 0)).grid(size=(1000, 1000), spacing=(1, 1))
d.modelspace().add_blockref('GRID', (0, 0)).grid(size=(1000, 1000), spacing=(1000, 1000))
d.saveas('empty.dxf')
# The detailing sample's first wood hatch (a custom entity) in a block, a grid insert of that
# in another block, and one insert of the grid.
d = ezdxf.readfile(')" + sample("detailing-rectangles.dxf") + R"(')
hatch = d.modelspace().query('TRV_WOODHATCH')[0]
d.modelspace().move_to_layout(hatch, d.blocks.new('WOOD'))
cells = d.blocks.new('GRID').add_blockref('WOOD', (0, 0))
d.modelspace().add_blockref('GRID', (0, 0))
cells.grid(size=(1000, 1000), spacing=(1, 1))
d.saveas('wood-million.dxf')
cells.grid(size=(10, 10), spacing=(1, 1))
d.saveas('wood-cells.dxf')
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  struct Case {
    const char* arguments;
    const char* err;  // empty: drawn
    int lines = 0;    // drawn: the polylines of the picture
    const char* out = "";
    int arcs = -1;    // drawn, where given: the arcs of the picture
  };
  const Case cases[] = {
      // 50 inserts of 50 of 50 ... of a line: 312,500,000 lines of two points and the 318,877,550
      // inserts on the way.
      {"nested.dxf -o nested.svg", "model space would draw 943877550 points through its block inserts, from 252 "
                                   "that the drawing holds; a picture draws at most 4194304 points, or 16 for each "
                                   "point held: not drawn"},
      // The one insert of the 50 that the viewport's view meets, and the viewport's frame.
      {"nested.dxf --layout Sheet -o sheet.svg", "the layout \"Sheet\" would draw 18877556 points"},
      // The layouts refused stop no other: the empty one is drawn.
      {"nested.dxf --all-layouts -o all.svg", "model space would draw 943877550 points", 0, "all-Layout1.svg\n"},
      // Each of the 4,000,000 places counts one, and its line two.
      {"grid.dxf -o grid.svg", "model space would draw 12000000 points"},
      // A grid of 1,000 x 1,000 places of a grid as large of an empty block: every place counts.
      {"empty.dxf -o empty.svg", "model space would draw 1000001000000 points through its block inserts"},
      // Until inserts stop 32 deep: 2^32 - 1 lines, twice as many inserts and the first one.
      {"self.dxf -o self.svg", "model space would draw 17179869181 points"},
      // Four places at each of 32 levels: past what is worth counting.
      {"self-grid.dxf -o self-grid.svg", "model space would draw more than 1000000000000000 points through its block "
                                         "inserts"},
      // A polyline of 24,999 segments seen through 100 viewports (and their frames): no insert
      // multiplies it.
      {"views.dxf --layout Sheet -o views.svg", "the layout \"Sheet\" would draw 5000300 points through its 100 "
                                                "viewports, from 50498 that the drawing holds"},
      {"fine.dxf -o fine.svg", "", 1000},
      // The 4 inserts of the 10 that the viewport's view meets, and the viewport's frame.
      {"fine.dxf --layout Sheet -o fine-sheet.svg", "", 401},
      // 1,024 places of a text's position and 4,092 characters, a line's two ends and the place:
      // 4,194,304 points, as many as a picture draws, all of them drawn; one more place is refused.
      {"bound.dxf -o bound.svg", "", 1024},
      {"past.dxf -o past.svg", "model space would draw 4198400 points through its block inserts, from 5120 that the "
                               "drawing holds"},
      // The hatch draws 17 rings (arcs of a point each) in its block, once: a million cells and
      // their places cost 18,000,000 points, refused before any is drawn. 1,000 x 100 cells
      // would cost 1,800,000, within the bound, and be drawn (a picture of 179 MB).
      {"wood-million.dxf -o wood-million.svg", "model space would draw 18000205 points through its block inserts, "
                                               "from 177 that the drawing holds"},
      // 100 cells of 17 rings each, and the 15 of the sample's other hatch.
      {"wood-cells.dxf -o wood-cells.svg", "", 8, "", 1715},
  };
  double cpu = 0.0;
  cpuSecondsSince(cpu);
  for (const Case& c : cases) {
    const Result run = cadhost(std::string("render ") + c.arguments);
    const std::string output = std::string(c.arguments).substr(std::string(c.arguments).rfind(' ') + 1);
    if (*c.err == 0) {
      EXPECT_EQ(run.status, 0) << c.arguments << "\n" << run.err;
      const std::string svg = readFile(m_folder / output);
      // Each line is a subpath of a first point and one run of steps: "M x,y l dx,dy".
      static const std::regex steps("[0-9]l[-0-9]");
      const auto lines = std::distance(std::sregex_iterator(svg.begin(), svg.end(), steps), std::sregex_iterator());
      EXPECT_EQ(lines, c.lines) << c.arguments;
      static const std::regex arc(" A[0-9]");
      const auto arcs = std::distance(std::sregex_iterator(svg.begin(), svg.end(), arc), std::sregex_iterator());
      if (c.arcs >= 0) EXPECT_EQ(arcs, c.arcs) << c.arguments;
      continue;
    }
    EXPECT_EQ(run.status, 1) << c.arguments;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.arguments << "\n" << run.err;
    EXPECT_EQ(run.out, c.out) << c.arguments;
    EXPECT_FALSE(fs::exists(m_folder / output)) << c.arguments;
  }
  EXPECT_FALSE(fs::exists(m_folder / "all-Model.svg"));
  EXPECT_LT(cpuSecondsSince(cpu), 30.0);
}

// One large entity of each kind under nested inserts costs what it draws, not one: its
// picture is refused before anything is drawn, quickly, with nothing written.
TEST_F(CadhostTest, OneLargeEntityUnderNestedInsertsIsRefusedByWhatItDraws) {
  const std::string make = R"(import ezdxf
def nested(name, fill):
    d = ezdxf.new('R2000')
    fill(d.blocks.new('L4'))
    for level in (3, 2, 1):
        block = d.blocks.new('L%d' % level)
        for k in range(16): block.add_blockref('L%d' % (level + 1), (k, 0))
    for k in range(16): d.modelspace().add_blockref('L1', (0, k))
    d.saveas(name)
def loops(block):
    hatch = block.add_hatch()
    for i in range(1000): hatch.paths.add_polyline_path([(i, 0), (i + 0.5, 0), (i, 0.5)])
nested('polyline.dxf', lambda block: block.add_lwpolyline([(i, i % 2) for i in range(500)]))
nested('mtext.dxf', lambda block: block.add_mtext('x' * 1000))
nested('hatch.dxf', loops)
nested('spline.dxf', lambda block: block.add_spline([(i, i % 3) for i in range(1000)]))
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  struct Case {
    const char* drawing;
    const char* err;
  };
  // 65,536 copies of the entity as it draws, and the 69,904 places of inserts on the way.
  const Case cases[] = {
      // 499 segments of two points.
      {"polyline.dxf", "model space would draw 65474832 points through its block inserts, from 1062 that the drawing "
                       "holds; a picture draws at most 4194304 points, or 16 for each point held: not drawn"},
      // Its position and characters.
      {"mtext.dxf", "model space would draw 65671440 points through its block inserts"},
      // Its 1,000 loops' 3,000 points and their faces' 4,000 entries.
      {"hatch.dxf", "model space would draw 458821904 points through its block inserts"},
      // The 15,985 points it is drawn through.
      {"spline.dxf", "model space would draw 1047662864 points through its block inserts"},
  };
  double cpu = 0.0;
  cpuSecondsSince(cpu);
  for (const Case& c : cases) {
    const Result run = cadhost(std::string("render ") + c.drawing + " -o out.svg");
    EXPECT_EQ(run.status, 1) << c.drawing;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.drawing << "\n" << run.err;
    EXPECT_EQ(run.out, "") << c.drawing;
    EXPECT_FALSE(fs::exists(m_folder / "out.svg")) << c.drawing;
  }
  EXPECT_LT(cpuSecondsSince(cpu), 12.0);
}

// A layout's own viewport (the sheet) is the one numbered 1; where none is, it is the first of
// the viewports that show the sheet in place to have status 1, else the first of them in
// drawing order (a file saved while a view was active gives that view status 1), and rendering
// says which. Model space then shows through the real viewport alone, at its scale (a circle of
// radius 5 about (50, 50) at 2:1 about (100, 100)), not at 1:1 across the sheet, and the sheet
// draws no frame. A viewport of status 1 that shows no sheet in place is a view of the model,
// as every viewport of a layout without its own viewport is. A further viewport numbered 1 shows
// no model either (other readers leave it out too) and is named.
TEST_F(CadhostTest, ASheetsOwnViewportIsFoundByItsNumberElseByItsStatusElseFirst) {
  const std::string make = R"(import ezdxf
def sheet(file, page=True, ids=None, statuses=None, view_first=False, beside=0):
    d = ezdxf.new('R2010')
    d.modelspace().add_circle((50, 50), 5)
    layout = d.layout('Layout1')
    if page: layout.page_setup(size=(420, 297), margins=(10, 10, 10, 10), units='mm')
    layout.add_viewport(center=(100, 100), size=(100, 80), view_center_point=(50, 50), view_height=40)
    for k in range(beside):
        layout.add_viewport(center=(200 + 60 * k, 100), size=(50, 50), view_center_point=(50, 50), view_height=20)
    viewports = list(layout.query('VIEWPORT'))
    for viewport, number in zip(viewports, ids or []): viewport.dxf.id = number
    for viewport, status in zip(viewports, statuses or []): viewport.dxf.status = status
    if view_first: layout.set_redraw_order({viewports[-1].dxf.handle: '1', viewports[0].dxf.handle: '2'})
    d.saveas(file)
    with open('handles.txt', 'a') as out: out.write('%s %s\n' % (file, ' '.join(v.dxf.handle for v in viewports)))
sheet('unnumbered.dxf', ids=[-1, -1])
sheet('ezdxf-shape.dxf', ids=[1, 2], statuses=[2, 1])
sheet('stacked.dxf', ids=[-1, -1], statuses=[1, 2], view_first=True)
sheet('no-status-one.dxf', ids=[-1, -1], statuses=[2, 3])
sheet('view-active.dxf', ids=[-1, -1], statuses=[2, 1])
sheet('view-first.dxf', ids=[-1, -1], statuses=[2, 3], view_first=True)
sheet('views-alone.dxf', page=False, ids=[-1], statuses=[1])
sheet('ones-beside.dxf', ids=[1, 2, 1, 1], statuses=[1, 2, 3, 4], beside=2)
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  std::map<std::string, std::vector<std::string>> viewportHandles;
  std::istringstream handles(readFile(m_folder / "handles.txt"));
  for (std::string line; std::getline(handles, line);) {
    std::istringstream words(line);
    std::string file;
    words >> file;
    for (std::string handle; words >> handle;) viewportHandles[file].push_back(handle);
  }
  viewportHandles["stacked.cdw"] = viewportHandles["stacked.dxf"];
  ASSERT_EQ(cadhost("convert stacked.dxf stacked.cdw").status, 0);
  const std::string byStatus = ", numbered -1, taken for the layout's own viewport by its status 1: the sheet, not a "
                               "view of the model), kept unchanged";
  const std::string first = ", numbered -1, taken for the layout's own viewport as the first in its drawing order, "
                            "none having status 1: the sheet, not a view of the model), kept unchanged";
  const std::string firstInPlace = ", numbered -1, taken for the layout's own viewport as the first in its drawing "
                                   "order to show the sheet in place, none of those having status 1: the sheet, not "
                                   "a view of the model), kept unchanged";
  struct Case {
    std::string file;
    std::string notice;  // after "VIEWPORT (handle <the layout's own viewport>"; none where found by number
    std::size_t beside = 0;  // the last viewports, numbered 1 beside the sheet's own
  };
  const Case cases[] = {
      // ezdxf's page set-up and one viewport, then every number -1: both have status 1.
      {"unnumbered.dxf", byStatus},
      // As ezdxf's own test files: the sheet numbered 1 of status 2, the view 2 of status 1.
      {"ezdxf-shape.dxf", ""},
      // A stacking order: the sheet status 1, the view 2 and drawn before it; a .cdw keeps on
      // or off alone, so both are status 1 there.
      {"stacked.dxf", byStatus},
      {"stacked.cdw", byStatus},
      {"no-status-one.dxf", first},
      // The view active when the file was saved: status 1 is the view's, the sheet's is 2.
      {"view-active.dxf", firstInPlace},
      // None of status 1, and the view drawn before the sheet.
      {"view-first.dxf", firstInPlace},
      // The view alone, as the layouts this host writes hold them.
      {"views-alone.dxf", ""},
      // Two more numbered 1 after the sheet's own and its view: each named, neither drawn.
      {"ones-beside.dxf", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Result render = cadhost("render " + c.file + " --layout Layout1 -o sheet.svg");
    ASSERT_EQ(render.status, 0) << render.err;
    const std::string svg = readFile(m_folder / "sheet.svg");
    EXPECT_EQ(occurrences(svg, "<g class=\"viewport\""), 1u) << svg;
    EXPECT_NE(svg.find("<clipPath id=\"viewport-clip-1\"><rect x=\"50\" y=\"-140\" width=\"100\" height=\"80\"/>"),
              std::string::npos)
        << svg;
    EXPECT_EQ(occurrences(svg, "<circle "), 1u) << svg;
    EXPECT_NE(svg.find("<circle cx=\"100\" cy=\"-100\" r=\"10\""), std::string::npos) << svg;
    // The view's frame alone: the sheet's (462 wide) is not drawn.
    EXPECT_NE(svg.find("M50,-60l100,0 0,-80 -100,0 0,80"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("l462,0"), std::string::npos) << svg;
    const std::vector<std::string>& viewports = viewportHandles[c.file];
    if (c.notice.empty() && c.beside == 0)
      EXPECT_EQ(render.err.find("VIEWPORT ("), std::string::npos) << render.err;
    else if (!c.notice.empty())
      EXPECT_NE(render.err.find("cadhost: " + c.file + ": notice: layout Layout1: not drawn: 1 VIEWPORT (handle " +
                                viewports.front() + c.notice + "\n"),
                std::string::npos)
          << render.err;
    for (std::size_t k = viewports.size() - c.beside; k < viewports.size(); ++k)
      EXPECT_NE(render.err.find("1 VIEWPORT (handle " + viewports[k] + ", numbered 1 as the layout's own viewport, "
                                "handle " + viewports.front() + ", before it: the model is not shown through it), "),
                std::string::npos)
          << render.err;
  }
}

// A viewport draws and counts only what can meet its view: each of six viewports over a sixth
// of model space holds that sixth, a strongly zoomed detail holds the line it shows and none of
// the texts about it, and the sheet costs what they show; six viewports over all of it cost six
// times model space and are refused.
TEST_F(CadhostTest, ASheetDrawsAndCountsWhatItsViewportsShow) {
  const std::string make = R"(import ezdxf
d = ezdxf.new('R2000')
label = d.blocks.new('LABEL')
label.add_text('x' * 20000, height=1e-8)  # too low to be written even in the detail, counted all the same
label.add_line((0, 0), (5, 0))
m = d.modelspace()
for c in range(6):
    for i in range(10): m.add_blockref('LABEL', (1000 * c + 10 * i, 10 * i))
    m.add_text('C%d' % c, height=2).set_placement((1000 * c, -5))
sheet = d.layouts.new('Sheet')
for c in range(6):
    sheet.add_viewport(center=(40 + 70 * (c % 3), 40 + 70 * (c // 3)), size=(60, 60),
                       view_center_point=(1000 * c + 45, 45), view_height=120)
sheet.add_viewport(center=(250, 40), size=(40, 40), view_center_point=(2.5, 0), view_height=0.04)
every = d.layouts.new('All')
for c in range(6):
    every.add_viewport(center=(40 + 70 * c, 40), size=(60, 60), view_center_point=(3000, 0), view_height=10000)
d.saveas('sheet.dxf')
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  const Result run = cadhost("render sheet.dxf --layout Sheet -o sheet.svg");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string svg = readFile(m_folder / "sheet.svg");
  // The viewports' groups in their order (numbers 2 to 8), each with its lines (a polyline
  // element each, or a subpath's run of steps each where lines of one style share a path) and texts.
  static const std::regex line("<polyline|[0-9]l[-0-9]");
  std::vector<std::pair<std::size_t, std::size_t>> shown;
  for (std::size_t at = svg.find("<g class=\"viewport\""); at != std::string::npos;
       at = svg.find("<g class=\"viewport\"", at + 1)) {
    const std::string group = svg.substr(at, svg.find("</g>\n</g>\n", at) - at);
    const auto lines = std::distance(std::sregex_iterator(group.begin(), group.end(), line), std::sregex_iterator());
    shown.emplace_back(static_cast<std::size_t>(lines), occurrences(group, "<text"));
  }
  const std::vector<std::pair<std::size_t, std::size_t>> expected = {{10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}, {1, 0}};
  EXPECT_EQ(shown, expected);
  const Result every = cadhost("render sheet.dxf --layout All -o all.svg");
  EXPECT_EQ(every.status, 1);
  EXPECT_NE(every.err.find("the layout \"All\" would draw 7201578 points through its block inserts and its 6 "
                           "viewports"),
            std::string::npos)
      << every.err;
  EXPECT_FALSE(fs::exists(m_folder / "all.svg"));
}

// --all-layouts writes one file per layout: a layout's name keeps its letters of any script in
// UTF-8, anything else becomes '_', and names that would meet (ASCII case aside) are told apart
// in the order of the layouts, cut short to what the file system takes; a file the run wrote is
// never written over, and a layout refused so stops no other. A layout whose name the host takes
// for an earlier one's is named wherever layouts are listed or drawn.
TEST_F(CadhostTest, EveryLayoutGetsAFileOfItsOwn) {
  std::string umlauts;
  for (int i = 0; i < 130; ++i) umlauts += "Ü";  // 260 bytes in UTF-8
  struct Case {
    std::string layout;  // in UTF-8
    std::string file;    // none for a layout that another of the same name hides
  };
  const Case cases[] = {
      {"Model", "n-Model.svg"},
      {"A B", "n-A_B.svg"},
      {"A_B", "n-A_B-2.svg"},
      {"A.B", "n-A.B.svg"},
      // Cut to what the file system takes (255 bytes), between two characters.
      {umlauts, "n-" + umlauts.substr(0, 124 * 2) + ".svg"},
      {"Détail", "n-Détail.svg"},
      {"Dètail", "n-Dètail.svg"},
      {"a+b", "n-a_b-3.svg"},
      {"A_B-2", "n-A_B-2-2.svg"},
      {"../x/y", "n-.._x_y.svg"},
      {"Δelta №1", "n-Δelta__1.svg"},
      // Names the host takes for those of layouts before them.
      {"Plan A", "n-Plan_A.svg"},
      {"plan a", ""},
      {"détail", ""},
      {"model", ""},
  };
  // ezdxf takes neither a slash nor two names that differ in case only: the file can.
  std::string make = "d = ezdxf.new('R2000')\nd.layouts.rename('Layout1', '" + cases[1].layout + "')\n", placed;
  // Each layout draws a circle of its own radius, so that every file shows whose picture it is.
  for (std::size_t i = 1; i < std::size(cases); ++i) {
    std::string name = cases[i].layout;
    if (name == "../x/y" || cases[i].file.empty()) {
      name = "XNAME" + std::to_string(10 + i);
      placed += "text = text.replace(b'" + name + "', '" + cases[i].layout + "'.encode('cp1252'))\n";
    }
    make += std::string("d.layouts.") + (i == 1 ? "get('" : "new('") + name + "').add_circle((0, 0), " +
            std::to_string(i) + ")\n";
  }
  make += "d.modelspace().add_circle((0, 0), 100)\nd.saveas('n.dxf')\ntext = open('n.dxf', 'rb').read()\n" + placed +
          "open('n.dxf', 'wb').write(text)\n";
  if (!runEzdxf("make.py", "import ezdxf\n" + make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";

  // The hidden layouts are named by every verb that lists or draws layouts, with the one their
  // name reaches; render names those that the layout asked for hides.
  const std::string hidden[] = {"layout plan a: its name reaches layout Plan A",
                                "layout détail: its name reaches layout Détail",
                                "layout model: its name reaches layout Model"};
  const Result run = cadhost("render n.dxf --all-layouts");
  EXPECT_EQ(run.status, 0) << run.err;
  std::string named;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    if (cases[i].file.empty()) continue;
    named += cases[i].file + "\n";
    const std::string radius = "r=\"" + std::to_string(i == 0 ? 100 : i) + "\"";
    EXPECT_NE(readFile(m_folder / cases[i].file).find(radius), std::string::npos) << cases[i].layout;
  }
  EXPECT_EQ(run.out, named);
  const struct {
    const char* verb;
    Result said;
    std::size_t named;  // how many of the hidden layouts are named, from the first
  } verbs[] = {{"render --all-layouts", run, 3}, {"info", cadhost("info n.dxf"), 3}, {"list", cadhost("list n.dxf"), 3},
               {"render --layout", cadhost("render n.dxf --layout \"plan a\" -o one.svg"), 1}};
  for (const auto& v : verbs) {
    EXPECT_EQ(v.said.status, 0) << v.verb << "\n" << v.said.err;
    for (std::size_t k = 0; k < std::size(hidden); ++k)
      EXPECT_EQ(v.said.err.find("cadhost: n.dxf: notice: " + hidden[k] +
                                " (ASCII letters compared without case); kept, but not listed or drawn\n") !=
                    std::string::npos,
                k < v.named)
          << v.verb << "\n" << v.said.err;
  }
  EXPECT_NE(readFile(m_folder / "one.svg").find("r=\"11\""), std::string::npos);

  // A name the file system takes for a file written before (here a link to it) is refused; every
  // other layout is drawn.
  for (const Case& c : cases)
    if (!c.file.empty() && c.layout != "A B") fs::remove(m_folder / c.file);
  fs::create_symlink("n-A_B.svg", m_folder / "n-A_B-2.svg");
  const Result met = cadhost("render n.dxf --all-layouts");
  EXPECT_EQ(met.status, 1);
  EXPECT_NE(met.err.find("n-A_B-2.svg: the file system takes this name for n-A_B.svg, the picture of layout A B; "
                         "layout A_B is not written over it"),
            std::string::npos)
      << met.err;
  EXPECT_NE(met.err.find("cadhost: n.dxf: 1 of 12 layouts not written (each named above): A_B\n"), std::string::npos)
      << met.err;
  EXPECT_NE(readFile(m_folder / "n-A_B.svg").find("r=\"1\""), std::string::npos);
  for (std::size_t i = 3; i < std::size(cases); ++i)
    if (!cases[i].file.empty())
      EXPECT_NE(readFile(m_folder / cases[i].file).find("r=\"" + std::to_string(i) + "\""), std::string::npos)
          << cases[i].layout;
}

// A file may list a layout under another key than its name: render finds it by the name that
// info lists, a name before another layout's key, and by its key where no layout has that name.
TEST_F(CadhostTest, LayoutsListedUnderAnotherKeyAreDrawnByTheirNames) {
  if (!runEzdxf("make.py", R"(import ezdxf
d = ezdxf.new('R2000')
d.modelspace().add_circle((0, 0), 100)
d.layouts.get('Layout1').add_circle((0, 0), 1)
d.layouts.new('Sheet').add_circle((0, 0), 2)
d.layouts.new('Empty')
keys = d.rootdict['ACAD_LAYOUT']
moved = {'Sheet': 'Back', 'Layout1': 'Sheet', 'Empty': 'Blank'}
layouts = {name: keys[name] for name in moved}
for name in moved: keys.discard(name)
for name, key in moved.items(): keys[key] = layouts[name]
d.saveas('k.dxf')
assert {key: layout.dxf.name for key, layout in ezdxf.readfile('k.dxf').rootdict['ACAD_LAYOUT'].items()} == \
    {'Model': 'Model', 'Sheet': 'Layout1', 'Back': 'Sheet', 'Blank': 'Empty'}
)"))
    GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";

  const struct {
    const char* layout;
    const char* circle;  // the radius of the layout's circle; none for the empty layout
  } drawn[] = {{"Layout1", "r=\"1\""}, {"Sheet", "r=\"2\""}, {"back", "r=\"2\""}, {"Blank", nullptr}};
  for (const auto& d : drawn) {
    const Result run = cadhost(std::string("render k.dxf --layout ") + d.layout + " -o one.svg");
    EXPECT_EQ(run.status, 0) << d.layout << "\n" << run.err;
    const std::string svg = readFile(m_folder / "one.svg");
    EXPECT_EQ(occurrences(svg, "<circle"), d.circle != nullptr ? 1U : 0U) << d.layout;
    if (d.circle != nullptr) EXPECT_NE(svg.find(d.circle), std::string::npos) << d.layout;
    EXPECT_EQ(run.err.find(std::string("notice: layout ") + d.layout + " holds no entities") != std::string::npos,
              d.circle == nullptr)
        << d.layout << "\n" << run.err;
  }

  const Result all = cadhost("render k.dxf --all-layouts -o all.svg");
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.out, "all-Model.svg\nall-Layout1.svg\nall-Sheet.svg\nall-Empty.svg\n");
  EXPECT_NE(readFile(m_folder / "all-Layout1.svg").find("r=\"1\""), std::string::npos);
  EXPECT_NE(readFile(m_folder / "all-Sheet.svg").find("r=\"2\""), std::string::npos);

  const Result unknown = cadhost("render k.dxf --layout Nowhere -o none.svg");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("no layout named \"Nowhere\"; the layouts are: Model, Layout1, Sheet, Empty\n"),
            std::string::npos)
      << unknown.err;
  EXPECT_FALSE(fs::exists(m_folder / "none.svg"));
}

// Of two layouts whose names are the same or differ only in ASCII case, each under a key of its
// own, the first (by key; Model before any) is the one the name reaches: it is listed and drawn
// once, by its name and by --all-layouts; the other is kept, named in every verb's notice, and
// drawn by neither its name nor its key.
TEST_F(CadhostTest, OfTwoLayoutsOfOneNameUnderKeysOfTheirOwnTheFirstIsListedAndDrawnOnce) {
  if (!runEzdxf("make.py", R"(import ezdxf
def make(path, layouts):
    d = ezdxf.new('R2000')
    d.modelspace().add_circle((0, 0), 100)
    keys = d.rootdict['ACAD_LAYOUT']
    for i, (key, name, radii) in enumerate(layouts):
        layout = d.layouts.get('Layout1') if i == 0 else d.layouts.new('X%d' % i)
        for r in radii: layout.add_circle((0, 0), r)
        old = 'Layout1' if i == 0 else 'X%d' % i
        record = keys[old]
        keys.discard(old)
        keys[key] = record
        record.dxf.name = name
    d.saveas(path)
make('dup.dxf', [('K1', 'Dup', [10]), ('K2', 'Dup', [20])])
make('plan.dxf', [('A-key', 'Plan', [1]), ('plan', 'plan', [2, 3])])
make('model.dxf', [('A-key', 'model', [7])])
)"))
    GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  const struct {
    const char* file;
    const char* shown;    // the layout listed and drawn, and its circles' radii
    std::vector<std::string> radii;
    const char* hidden;   // the other, drawn by none of its names
    std::vector<std::string> words;  // the names and keys that reach the shown layout
    const char* hiddenKey;
  } cases[] = {
      {"dup", "Dup", {"10"}, "Dup", {"Dup", "dup", "K1"}, "K2"},
      {"plan", "Plan", {"1"}, "plan", {"Plan", "plan", "A-key"}, nullptr},
      {"model", "Model", {"100"}, "model", {"Model", "model"}, "A-key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = std::string(c.file) + ".dxf";
    const std::string notice = "cadhost: " + file + ": notice: layout " + c.hidden + ": its name reaches layout " +
                               c.shown + " (ASCII letters compared without case); kept, but not listed or drawn\n";
    const auto circles = [&](const std::string& svgFile) {
      const std::string svg = readFile(m_folder / svgFile);
      std::vector<std::string> radii;
      static const std::regex circle("<circle [^>]*r=\"([^\"]*)\"");
      for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circle); it != std::sregex_iterator(); ++it)
        radii.push_back((*it)[1]);
      return radii;
    };
    const bool model = std::string(c.shown) == "Model";
    const Result all = cadhost("render " + file + " --all-layouts -o all.svg");
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, model ? "all-Model.svg\n" : "all-Model.svg\nall-" + std::string(c.shown) + ".svg\n");
    EXPECT_EQ(occurrences(all.err, notice), 1u) << all.err;
    EXPECT_EQ(circles("all-" + std::string(c.shown) + ".svg"), c.radii);
    for (const char* verb : {"info", "list"}) {
      const Result run = cadhost(std::string(verb) + " " + file);
      EXPECT_EQ(run.status, 0) << verb << "\n" << run.err;
      EXPECT_EQ(occurrences(run.err, notice), 1u) << verb << "\n" << run.err;
    }
    const Result info = cadhost("info " + file);
    EXPECT_EQ(occurrences(info.out, std::string("\n  ") + c.hidden + " "), std::string(c.hidden) == c.shown ? 1u : 0u)
        << info.out;
    for (const std::string& word : c.words) {
      const Result run = cadhost("render " + file + " --layout " + word + " -o one.svg");
      EXPECT_EQ(run.status, 0) << word << "\n" << run.err;
      EXPECT_EQ(circles("one.svg"), c.radii) << word;
    }
    if (c.hiddenKey == nullptr) continue;
    const Result byKey = cadhost("render " + file + " --layout " + c.hiddenKey + " -o key.svg");
    EXPECT_EQ(byKey.status, 1) << byKey.err;
    EXPECT_NE(byKey.err.find("no layout named \"" + std::string(c.hiddenKey) + "\""), std::string::npos) << byKey.err;
    EXPECT_FALSE(fs::exists(m_folder / "key.svg"));
  }
}

// Standard output that cannot be written (a full disk) fails the verb with the reason.
TEST_F(CadhostTest, EveryVerbFailsWhenItsStandardOutputCannotBeWritten) {
  const std::string good = sample("regions.dxf");
  for (const std::string& arguments :
       {"info " + good, "list " + good, "audit " + good, std::string("modules"), std::string("--help"),
        std::string("info --help"), std::string("--version")}) {
    const Result run = sh("exec \"$CADHOST\" " + arguments + " >/dev/full");
    EXPECT_EQ(run.status, 1) << arguments;
    EXPECT_NE(run.err.find("cadhost: standard output could not be written: No space left on device"),
              std::string::npos)
        << arguments << "\n" << run.err;
  }
}

// What a file holds reaches the terminal only escaped: a binary file named .dxf, a record type
// holding an escape sequence. Standard error then holds no control byte but line ends, and no
// C1 control in UTF-8.
TEST_F(CadhostTest, NoMessageSendsTheFilesControlBytesToTheTerminal) {
  written("\x1b]0;owned\x07\x1b[2J\xff\xfe\x01\nELF\n" + std::string(300, '\x9d'), "binary.dxf");
  std::string record = readFile(sample("regions.dxf"));
  const std::size_t line = record.find("\n  0\nLINE\n");
  ASSERT_NE(line, std::string::npos);
  written(record.replace(line, 10, "\n  0\nLI\x1b[5mNE\x9d\n"), "record.dxf");
  const struct {
    const char* arguments;
    int status;
    const char* said;
  } cases[] = {
      {"info binary.dxf", 1, "bad group code \"\\x1b]0;owned\\x07\\x1b[2J\\xff\\xfe\\x01\""},
      {"audit record.dxf", 0, "record type LI\\x1b[5mNE\\x9d is unknown"},
      // A path as the shell names it: its own bytes, not a drawing's, escaped alike.
      {"info \"gone\x1b]0;owned\x07\xC2\x9B\x9b.dxf\"", 1, "cadhost: gone\\x1b]0;owned\\x07\\u009b\\x9b.dxf: "},
  };
  for (const auto& c : cases) {
    const Result run = cadhost(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << c.arguments << "\n" << run.err;
    expectNoTerminalControl(run.err);
  }
}

// The listing shows a drawing's names and texts as messages do: every control a terminal acts
// on (CSI, OSC, BEL, DEL, backspace, C1 as a byte and as "\U+" escape) escaped, in the host's
// listing and a module's alike, a quoted layer name's quote and backslash escaped; the
// listing's own line ends stay.
TEST_F(CadhostTest, ListingsShowTheDrawingsControlsEscaped) {
  const std::string make = R"(import ezdxf
d = ezdxf.new('R2000')
d.layers.add('LAYERX')
d.blocks.new('BLOCKX').add_line((0, 0), (1, 0))
m = d.modelspace()
m.add_text('TEXTX', dxfattribs={'layer': 'LAYERX'})
m.add_blockref('BLOCKX', (5, 0))
d.layouts.new('LAYOUTX').add_line((0, 0), (1, 1))
d.saveas('plain.dxf')
data = open('plain.dxf', 'rb').read()
for name, value in [(b'LAYERX', b'La\x1b[31myer"q\\'), (b'TEXTX', b'T\x1b]0;owned\x07ext\x7f\\U+009B\x9d\\x1b'),
                    (b'BLOCKX', b'Bl\x1b[2Jock\\'), (b'LAYOUTX', b'Lay\x1b[5mout\x08\\')]:
    data = data.replace(name, value)
open('con\\trols.dxf', 'wb').write(data)
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  const std::string axis =
      withGroupChanged("axes.dxf", "  0\nTRV_AXIS\n  5\n1C\n", "\n  1\nA\n", "\n  1\nA\x1b[31m\x07\\U+009B\\q\n");
  // A text's own backslash is shown doubled, so that its four characters \x1b do not pass for
  // an escaped ESC; so is a path's.
  const struct {
    std::string arguments;
    std::vector<std::string> shown;
  } cases[] = {
      {"list \"con\\\\trols.dxf\"",
       {"Layer: \"La\\x1b[31myer\\\"q\\\\\"\n", "text T\\x1b]0;owned\\x07ext\\x7f\\u009b\\x9d\\\\x1b\n",
        "Block Name Bl\\x1b[2Jock\\\\\n", "\nLayout Lay\\x1b[5mout\\x08\\\\\n"}},
      {"info \"con\\\\trols.dxf\"", {"file     con\\\\trols.dxf\n", "  Lay\\x1b[5mout\\x08\\\\ "}},
      {"list " + axis, {"Label   : A\\x1b[31m\\x07\\u009b\\\\q\n"}},
      // A class the modules do not know names its proxies by the file's own words.
      {"info " + written(changed(readFile(sample("axes.dxf")), "CLASS\n  1\nTRV_AXIS\n",
                                 "\n  2\nTRV_CAxis\n  3\nTRVIAXIS_DBX\n", "\n  2\nTRV_\x1b[31mCAxis\n  3\nTRVI\x1b[2JAXIS\\\n"),
                         "classes.dxf"),
       {"  TRV_\\x1b[31mCAxis (proxy) ", " TRVI\\x1b[2JAXIS\\\\ "}},
  };
  for (const auto& c : cases) {
    const Result run = cadhost(c.arguments);
    EXPECT_EQ(run.status, 0) << c.arguments << "\n" << run.err;
    for (const std::string& shown : c.shown) EXPECT_NE(run.out.find(shown), std::string::npos) << shown << run.out;
    expectNoTerminalControl(run.out);
  }
}

// Standard output takes the SVG of render -o -, and a drawing through a link named with its
// format; an output named without one is a usage error. Another user's link in a sticky folder
// that everyone may write is not followed, at the output's name or at a folder of its path (root
// gives the link another owner; others skip that).
TEST_F(CadhostTest, StandardOutputAndLinksInSharedFolders) {
  const std::string good = sample("regions.dxf");
  fs::create_symlink("/dev/stdout", m_folder / "out.dxf");
  const struct {
    std::string arguments;
    int status;
    const char* head;  // of standard output; null: standard output stays empty
  } cases[] = {
      {"render " + good + " -o -", 0, "<?xml"},
      {"convert " + good + " out.dxf", 0, "  0\nSECTION\n"},
      {"convert " + good + " /dev/stdout", 2, nullptr},
      {"convert " + good + " -", 2, nullptr},
  };
  for (const auto& c : cases) {
    const Result run = cadhost(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
    if (c.head != nullptr) EXPECT_EQ(run.out.rfind(c.head, 0), 0u) << c.arguments;
    else EXPECT_EQ(run.out, "") << c.arguments;
  }

  if (::geteuid() != 0) GTEST_SKIP() << "giving a link another owner needs root";
  fs::create_directory(m_folder / "shared");
  fs::permissions(m_folder / "shared", fs::perms::all | fs::perms::sticky_bit);
  fs::create_directory(m_folder / "mine");
  std::ofstream(m_folder / "mine" / "notes.dxf") << "notes";
  // Another user's link at the output's name, and at a folder of its path.
  fs::create_symlink(m_folder / "mine" / "notes.dxf", m_folder / "shared" / "out.dxf");
  fs::create_symlink(m_folder / "mine", m_folder / "shared" / "work");
  for (const std::string link : {"shared/out.dxf", "shared/work"}) {
    ASSERT_EQ(::lchown((m_folder / link).c_str(), 4242, 4242), 0);
    const std::string out = link == "shared/work" ? "shared/work/notes.dxf" : link;
    const Result run = cadhost("convert " + good + " " + out);
    EXPECT_EQ(run.status, 1) << out;
    EXPECT_NE(run.err.find("cannot write " + out + ": the symbolic link " + link + " lies in a sticky folder"),
              std::string::npos)
        << run.err;
  }
  EXPECT_EQ(readFile(m_folder / "mine" / "notes.dxf"), "notes");
  EXPECT_EQ(std::distance(fs::directory_iterator(m_folder / "mine"), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(m_folder / "shared"), fs::directory_iterator()), 2);
}

// The registry is changed under its lock only: with a link planted where the lock goes, the
// run names the lock and exits 1, and neither the registry nor the link's target is written.
TEST_F(CadhostTest, ARegistryChangeWithoutItsLockIsRefusedAndNamed) {
  std::ofstream(m_folder / "registry.reg") << "";
  fs::create_symlink(m_folder / "victim", m_folder / "registry.reg.lock");
  const Result run = cadhost("info " + sample("regions.dxf"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("registry " + (m_folder / "registry.reg").string() + " left as it was: its lock " +
                         (m_folder / "registry.reg.lock").string() + " cannot be taken"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(readFile(m_folder / "registry.reg"), "");
  EXPECT_FALSE(fs::exists(fs::symlink_status(m_folder / "victim")));
}

// A registry that is not a regular file, or that lies behind another user's link in a sticky
// folder that everyone may write, is named and neither read nor written, exit 1; a FIFO is not
// waited on. The link's target, the victim's own registry, stays as it was with no lock beside it
// (root gives the link another owner; others skip that row).
TEST_F(CadhostTest, ARegistryThatIsNoRegularFileOrLiesBehindAnotherUsersLinkIsNamedAndLeft) {
  fs::create_directory(m_folder / "shared");
  fs::permissions(m_folder / "shared", fs::perms::all | fs::perms::sticky_bit);
  fs::create_directory(m_folder / "mine");
  std::ofstream(m_folder / "mine" / "registry.reg") << "; the victim's\n";
  fs::create_symlink(m_folder / "mine", m_folder / "shared" / "work");
  const bool root = ::geteuid() == 0;
  if (root) EXPECT_EQ(::lchown((m_folder / "shared" / "work").c_str(), 4242, 4242), 0);
  const struct {
    const char* registry;
    const char* named;  // what the message says of it
  } cases[] = {
      {"folder.reg", "it is a folder, not a regular file"},
      {"fifo.reg", "it is a FIFO, not a regular file"},
      {"shared/work/registry.reg", "the symbolic link shared/work lies in a sticky folder"},
  };
  fs::create_directory(m_folder / "folder.reg");
  ASSERT_EQ(::mkfifo((m_folder / "fifo.reg").c_str(), 0600), 0);
  for (const auto& c : cases) {
    if (!root && std::string(c.registry).rfind("shared/", 0) == 0) continue;
    const Result run = sh(std::string("CADHOST_REGISTRY=") + c.registry + " exec timeout 60 \"$CADHOST\" info " +
                          sample("regions.dxf"));
    EXPECT_EQ(run.status, 1) << c.registry << "\n" << run.err;
    EXPECT_NE(run.err.find(std::string("registry ") + c.registry + " left as it was: " + c.named), std::string::npos)
        << run.err;
  }
  EXPECT_TRUE(fs::is_directory(m_folder / "folder.reg"));
  EXPECT_TRUE(fs::is_fifo(m_folder / "fifo.reg"));
  EXPECT_FALSE(fs::exists(m_folder / "fifo.reg.lock"));
  EXPECT_EQ(readFile(m_folder / "mine" / "registry.reg"), "; the victim's\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(m_folder / "mine"), fs::directory_iterator()), 1);
}

// An R12 file is refused in one line that says why, before anything is written.
TEST_F(CadhostTest, AnR12DrawingIsRefusedInOneLineAndNothingIsWritten) {
  const std::string make = R"(import ezdxf
d = ezdxf.new('R12')
d.modelspace().add_line((0, 0), (1, 1))
d.modelspace().add_text('R12')
d.saveas('old.dxf')
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  for (const std::string arguments : {"info old.dxf", "render old.dxf --all-layouts -o old.svg",
                                      "render old.dxf -o old.svg", "convert old.dxf new.cdw"}) {
    const Result run = cadhost(arguments);
    EXPECT_EQ(run.status, 1) << arguments;
    EXPECT_EQ(run.err,
              "cadhost: old.dxf: DXF version AC1009 (R12 or older) is not read: its records have no subclass "
              "markers; save the drawing as DXF R2000 or later\n")
        << arguments;
    EXPECT_EQ(run.out, "") << arguments;
  }
  EXPECT_EQ(filesLeft(), (std::vector<std::string>{"make.py", "old.dxf"}));
}

// dxflib gives its dimension style a text style (340) no record has: the reference goes back
// as it came, through DXF and through .cdw, so reading gives a notice and exits 0.
TEST_F(CadhostTest, ADanglingHandleOfAStandardRecordIsANoticeAndKept) {
  const std::string make = R"(import ezdxf
d = ezdxf.new('R2000')
d.modelspace().add_line((0, 0), (1, 1))
d.saveas('plain.dxf')
text = open('plain.dxf').read()
at = text.index('371\n', text.index('  0\nDIMSTYLE\n105\n'))
open('dangling.dxf', 'w').write(text[:at] + '340\nABC9\n' + text[at:])
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  for (const std::string verb : {"info dangling.dxf", "convert dangling.dxf out.dxf", "convert dangling.dxf out.cdw",
                                 "convert out.cdw back.dxf"}) {
    const Result run = cadhost(verb);
    EXPECT_EQ(run.status, 0) << verb << "\n" << run.err;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
      EXPECT_NE(line.find("notice: "), std::string::npos) << verb << ": " << line;
  }
  EXPECT_NE(cadhost("info dangling.dxf").err.find("handle referred to by a standard record"), std::string::npos);
  for (const char* written : {"out.dxf", "back.dxf"})
    EXPECT_NE(readFile(m_folder / written).find("\n340\nABC9\n371\n"), std::string::npos) << written;
}

// A drawing an earlier build wrote from ezdxf's DXF (earlier-viewports.cdw; that build wrote
// 68 as 1 for every viewport that is on) converts back to DXF with each viewport's groups as
// the DXF held them, as the DXF itself converts: the sheet's own status 1, its views' 1, 3 and
// 2 (numbered 3, 4 and 5), circle zoom 100 and UCS flag 0.
TEST_F(CadhostTest, ViewportsOfADrawingAnEarlierBuildWroteKeepTheirFilesGroups) {
  const std::string folder = std::string(EXAMPLES_DIR) + "/../tests/shell/";
  for (const char* file : {"earlier-viewports.cdw", "earlier-viewports.dxf"}) {
    const Result run = cadhost("convert " + folder + file + " " + file + ".dxf");
    ASSERT_EQ(run.status, 0) << file << "\n" << run.err;
  }
  const std::string fromCdw = readFile(m_folder / "earlier-viewports.cdw.dxf"),
                    fromDxf = readFile(m_folder / "earlier-viewports.dxf.dxf");
  const struct {
    const char* handle;
    const char* status;
  } viewports[] = {{"30", "1"}, {"31", "1"}, {"32", "3"}, {"33", "2"}};
  for (const auto& viewport : viewports) {
    SCOPED_TRACE(viewport.handle);
    const std::string record = recordOf(fromCdw, std::string("VIEWPORT\n  5\n") + viewport.handle + "\n");
    EXPECT_NE(record.find(std::string("\n 68\n") + viewport.status + "\n"), std::string::npos) << record;
    EXPECT_NE(record.find("\n 72\n100\n"), std::string::npos) << record;
    EXPECT_NE(record.find("\n 71\n0\n"), std::string::npos) << record;
    EXPECT_EQ(record, recordOf(fromDxf, std::string("VIEWPORT\n  5\n") + viewport.handle + "\n"));
  }
}

// A drawing ezdxf made (earlier-paper.dxf: a Letter sheet in inches, its layout's flags 0, a
// 1:2 view onto a dashed line) as two earlier builds wrote it: earlier-paper.cdw, whose layout
// records held no paper or flags (those stood only in the groups kept from the DXF), and
// earlier-flags.cdw, whose held the paper but no flags. Either draws the sheet as the DXF does
// (in inches, the view's dashes halved), writes the layout's DXF groups as the DXF does, and
// a .cdw written of it now holds them in the record.
TEST_F(CadhostTest, LayoutsOfADrawingAnEarlierBuildWroteTakeThePaperAndFlagsItKept) {
  const std::string folder = std::string(EXAMPLES_DIR) + "/../tests/shell/";
  const std::string dxf = folder + "earlier-paper.dxf";
  ASSERT_EQ(cadhost("render " + dxf + " --layout Layout1 -o expected.svg").status, 0);
  ASSERT_EQ(cadhost("convert " + dxf + " expected.dxf").status, 0);
  const std::string picture = readFile(m_folder / "expected.svg");
  ASSERT_NE(picture.find("width=\"11.55in\""), std::string::npos) << picture;
  ASSERT_NE(picture.find("stroke-dasharray=\"1.5 0.75\""), std::string::npos) << picture;
  const std::string layout = recordOf(readFile(m_folder / "expected.dxf"), "LAYOUT\n  5\n1E\n");
  for (const char* earlier : {"earlier-paper.cdw", "earlier-flags.cdw"}) {
    SCOPED_TRACE(earlier);
    ASSERT_EQ(cadhost("convert " + folder + earlier + " now.cdw").status, 0);
    for (const std::string& file : {folder + earlier, std::string("now.cdw")}) {
      SCOPED_TRACE(file);
      const Result run = cadhost("render " + file + " --layout Layout1 -o sheet.svg");
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(readFile(m_folder / "sheet.svg"), picture);
      ASSERT_EQ(cadhost("convert " + file + " back.dxf").status, 0);
      EXPECT_EQ(recordOf(readFile(m_folder / "back.dxf"), "LAYOUT\n  5\n1E\n"), layout);
    }
  }
}

// The host part of a custom entity comes back as read, as a plain entity's does: a
// rectangle's polyline flags beyond closed and plinegen, a wood hatch's pattern-double flag.
// A value wider than its item is damage, named, never cut to its low bits.
TEST_F(CadhostTest, HostPartsOfCustomEntitiesComeBackAsRead) {
  const std::string rectangle = "TRV_RECTLWPOLYLINE\n  5\n1E\n";
  const struct {
    std::string record;
    const char* from;
    const char* to;
    const char* damage;  // empty: read and written back as it is
  } cases[] = {
      {rectangle, "\n 70\n1\n", "\n 70\n-1\n", ""},
      {rectangle, "\n 70\n1\n", "\n 70\n256\n", ""},
      {rectangle, "\n 70\n1\n", "\n 70\n-32768\n", ""},
      {"LWPOLYLINE\n  5\n23\n", "\n 70\n1\n", "\n 70\n-1\n", ""},
      {"TRV_WOODHATCH\n  5\n1F\n", "\n 77\n0\n", "\n 77\n32767\n", ""},
      {rectangle, "\n  8\nTIMBER\n", "\n  8\nTIMBER\n 62\n7\n420\n16777215\n", ""},
      {rectangle, "\n  8\nTIMBER\n", "\n  8\nTIMBER\n420\n16777216\n",
       "(TRV_RECTLWPOLYLINE 1E): the reader of TRV_CRectangle failed"},
      {rectangle, "\n 70\n1\n", "\n 70\n65536\n", "(TRV_RECTLWPOLYLINE 1E): the reader of TRV_CRectangle failed"},
      {rectangle, "\n 70\n1\n", "\n 70\n-32769\n", "(TRV_RECTLWPOLYLINE 1E): the reader of TRV_CRectangle failed"},
      {rectangle, "\n 70\n1\n", "\n 70\n4294967295\n", "(TRV_RECTLWPOLYLINE 1E): the reader of TRV_CRectangle failed"},
      {"TRV_WOODHATCH\n  5\n1F\n", "\n 77\n0\n", "\n 77\n32768\n", "(TRV_WOODHATCH 1F): the reader of TRV_CWoodHatch failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record + c.to);
    const std::string changed = withGroupChanged("detailing-rectangles.dxf", c.record, c.from, c.to);
    const Result run = cadhost("convert --force " + changed + " out.dxf");
    if (*c.damage == 0) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
      EXPECT_NE(recordOf(readFile(m_folder / "out.dxf"), c.record).find(c.to), std::string::npos);
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find(c.damage), std::string::npos) << run.err;
      // Kept as a proxy with the value as it came.
      EXPECT_NE(recordOf(readFile(m_folder / "out.dxf"), c.record).find(c.to), std::string::npos);
    }
  }
}

// The setup object takes every integer group by its low 16 bits, the 32-bit ones too: the
// record reads whole, the shell names each cut in a notice (file, record, group, the value as
// held and as taken) and exits 0, and the values taken are what the drawing holds from then on.
TEST_F(CadhostTest, TheSetupObjectsCutGroupsReadWholeAndAreNamedInNotices) {
  const std::string setup = "TRV_CObjSetup\n  5\n17\n";
  const std::string name = written(changed(changed(readFile(sample("regions.dxf")), setup, "\n374\n70\n",
                                                   "\n 94\n65554\n"),
                                           setup, "\n 96\n0\n", "\n 96\n65541\n"),
                                   "setup-cut.dxf");
  const Result run = cadhost("convert " + name + " out.dxf");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "cadhost: setup-cut.dxf: notice: (TRV_CObjSetup 17): group 94 (LineWeight[4]) holds 65554; taken as 18, "
            "its low 16 bits\n"
            "cadhost: setup-cut.dxf: notice: (TRV_CObjSetup 17): group 96 (DispCoorZval) holds 65541; taken as 5, "
            "its low 16 bits\n");
  const std::string out = recordOf(readFile(m_folder / "out.dxf"), setup);
  EXPECT_NE(out.find("\n374\n18\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n 96\n5\n"), std::string::npos) << out;
  EXPECT_EQ(cadhost("info out.dxf").err, "");
}

// A host record takes a 16-bit group by its low 16 bits, as the host's reader does: a viewport
// numbered 65537 is numbered 1, the sheet's own number, and its view is not drawn. The cut is
// told in a notice (the group; the record under --verbose) and the exit status stays 0; a value
// that fits gives none. The drawing reads and draws as one holding the value taken,
// and convert writes the file's value back.
TEST_F(CadhostTest, AViewportNumberCutToItsLow16BitsIsNamedAndReadAsTheValueTaken) {
  const std::string make = R"(import sys, ezdxf
for number in sys.argv[1:]:
    d = ezdxf.new('R2010')
    d.modelspace().add_circle((50, 50), 5)
    layout = d.layout('Layout1')
    layout.page_setup(size=(420, 297), margins=(10, 10, 10, 10), units='mm')
    view = layout.add_viewport(center=(100, 100), size=(100, 80), view_center_point=(50, 50), view_height=40)
    view.dxf.id = int(number)
    d.saveas('number%s.dxf' % number)
print(view.dxf.handle)
)";
  const struct {
    std::string held, taken;  // the same where the value fits
  } cases[] = {{"65537", "1"}, {"32768", "-32768"}, {"2147483648", "0"},
               {"2", "2"},     {"32767", "32767"},   {"-32768", "-32768"}, {"-1", "-1"}};
  std::string numbers;
  for (const auto& c : cases) numbers += " " + c.held + (c.taken != c.held ? " " + c.taken : "");
  if (!runEzdxf("make.py", make, numbers)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  const std::string view = firstPrintedLine();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    const std::string held = "number" + c.held + ".dxf", taken = "number" + c.taken + ".dxf";
    const Result run = cadhost("render " + held + " --layout Layout1 -o held.svg");
    ASSERT_EQ(run.status, 0) << run.err;
    if (held == taken) {
      EXPECT_EQ(run.err.find("group 69"), std::string::npos) << run.err;
      continue;
    }
    const std::string notice =
        "cadhost: " + held + ": notice: 1 record: group 69 holds a value beyond 16 bits; taken as its low 16 bits\n";
    std::string err = run.err;
    ASSERT_NE(err.find(notice), std::string::npos) << err;
    err.erase(err.find(notice), notice.size());
    for (std::size_t at = err.find(held); at != std::string::npos; at = err.find(held, at + taken.size()))
      err.replace(at, held.size(), taken);
    const Result twin = cadhost("render " + taken + " --layout Layout1 -o taken.svg");
    EXPECT_EQ(err, twin.err);
    EXPECT_EQ(readFile(m_folder / "held.svg"), readFile(m_folder / "taken.svg"));
    ASSERT_EQ(cadhost("convert " + held + " out.dxf").status, 0);
    const std::string record = recordOf(readFile(m_folder / "out.dxf"), "VIEWPORT\n  5\n" + view + "\n");
    EXPECT_NE(record.find("\n 69\n" + c.held + "\n"), std::string::npos) << record;
  }
}

// Every host record takes its 16-bit groups so and tells each cut as other notices are told: one
// line per group with its count, whatever the values, and each record named under --verbose
// (a table record and a dictionary by their handle alone): an entity's colour, a polyline's
// flags, a layer's colour, a dictionary's cloning flag.
TEST_F(CadhostTest, EachHostRecordTellsA16BitGroupCutToItsLowBitsAsACountedNotice) {
  const std::string make = R"(import ezdxf
d = ezdxf.new('R2010')
m = d.modelspace()
lines = [m.add_line((0, k), (10, k)) for k in range(3)]
for line, colour in zip(lines, (65537, 65538, 131073)):
    line.dxf.unprotected_set('color', colour)
polyline = m.add_lwpolyline([(0, 0), (10, 0), (10, 10)])
polyline.dxf.flags = 65537
layer = d.layers.add('CUT')
layer.dxf.unprotected_set('color', 65538)
d.rootdict.dxf.unprotected_set('cloning', 65537)
d.saveas('cut.dxf')
print(' '.join(line.dxf.handle for line in lines), polyline.dxf.handle, layer.dxf.handle, d.rootdict.dxf.handle)
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  std::istringstream printed(firstPrintedLine());
  std::string lines[3], polyline, layer, dictionary;
  printed >> lines[0] >> lines[1] >> lines[2] >> polyline >> layer >> dictionary;
  const std::string cut = " holds a value beyond 16 bits; taken as its low 16 bits";
  const Result run = cadhost("info cut.dxf");
  EXPECT_EQ(run.status, 0) << run.err;
  for (const std::string& notice : {"4 records: group 62" + cut + " (--verbose names each)\n",
                                    "1 record: group 70" + cut + "\n", "1 record: group 281" + cut + "\n"})
    EXPECT_NE(run.err.find("cadhost: cut.dxf: notice: " + notice), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(" holds 6"), std::string::npos) << run.err;
  const Result verbose = cadhost("info cut.dxf --verbose");
  EXPECT_EQ(verbose.status, 0) << verbose.err;
  for (const std::string& notice :
       {"(LINE " + lines[0] + "): group 62", "(LINE " + lines[1] + "): group 62", "(LINE " + lines[2] + "): group 62",
        "(LWPOLYLINE " + polyline + "): group 70", "(handle " + layer + "): group 62",
        "(handle " + dictionary + "): group 281"})
    EXPECT_NE(verbose.err.find("cadhost: cut.dxf: notice: " + notice + cut + "\n"), std::string::npos) << verbose.err;
}

// A chain whose zero direction's y is 1e308 would give its marks infinite heights as they are
// drawn for the file: each mark keeps the height it showed, so neither the DXF nor the .cdw
// record, nor a DXF made from that .cdw, holds a real that is not finite (which no reader takes
// back, and which the DXF writer refuses).
TEST_F(CadhostTest, AChainWhoseHeightsOverflowWritesOnlyFiniteReals) {
  const std::string changed = withGroupChanged("detailing-elevation-marks.dxf", "TRV_HOEHENKOTENKETTE\n  5\n34\n",
                                               "\n 20\n0.0\n", "\n 20\n1e308\n");
  EXPECT_EQ(cadhost("info " + changed).status, 0);
  ASSERT_EQ(cadhost("convert " + changed + " native.cdw").status, 0);
  for (const std::string& input : {changed, std::string("native.cdw")}) {
    const Result run = cadhost("convert " + input + " out.dxf");
    EXPECT_EQ(run.status, 0) << input << "\n" << run.err;
    const std::string out = readFile(m_folder / "out.dxf");
    EXPECT_EQ(out.find("inf\n"), std::string::npos) << input;
    EXPECT_EQ(out.find("nan\n"), std::string::npos) << input;
    EXPECT_EQ(cadhost("info out.dxf").status, 0) << input;
  }
}

// Header variables are read as records are: one with a group code that is no number (letters,
// or more digits than any code has, in its value's code or its own 9) or without a value is
// named and left out, the drawing counts as damaged, and the variables after it stay. What
// convert --force writes reads in ezdxf.
TEST_F(CadhostTest, ADamagedHeaderVariableIsNamedAndLeftOut) {
  const std::string make = R"(import ezdxf
d = ezdxf.new('R2000')
d.header['$INSBASE'] = (1, 2, 3)
d.header['$LTSCALE'] = 2.5
d.modelspace().add_line((0, 0), (1, 1))
d.saveas('plain.dxf')
text = open('plain.dxf').read()
variable = '  9\n$INSBASE\n 10\n1.0\n 20\n2.0\n 30\n3.0\n'
assert variable in text
for name, damaged in (('letters', '  9\n$INSBASE\nabc\n1.0\n 20\n2.0\n 30\n3.0\n'),
                      ('digits', '  9\n$INSBASE\n12345678901234567890\n1.0\n 20\n2.0\n 30\n3.0\n'),
                      ('name', 'abc\n$INSBASE\n 10\n1.0\n 20\n2.0\n 30\n3.0\n'),
                      ('empty', '  9\n$INSBASE\n')):
    open(name + '.dxf', 'w').write(text.replace(variable, damaged))
)";
  const std::string check = R"(import sys, ezdxf
for name in sys.argv[1:]:
    text = open(name).read()
    assert '\n$INSBASE\n' not in text, name
    d = ezdxf.readfile(name)
    assert d.header['$LTSCALE'] == 2.5, name
    assert '$EXTMIN' in d.header, name
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  std::string forced;
  for (const char* name : {"letters", "digits", "name", "empty"}) {
    SCOPED_TRACE(name);
    const Result info = cadhost(std::string("info ") + name + ".dxf");
    EXPECT_EQ(info.status, 1);
    EXPECT_NE(info.err.find("variable $INSBASE"), std::string::npos) << info.err;
    EXPECT_NE(info.err.find("left out"), std::string::npos) << info.err;
    EXPECT_EQ(cadhost(std::string("convert ") + name + ".dxf refused.dxf").status, 1);
    EXPECT_FALSE(fs::exists(m_folder / "refused.dxf"));
    EXPECT_EQ(cadhost(std::string("convert --force ") + name + ".dxf forced-" + name + ".dxf").status, 1);
    forced += std::string(" forced-") + name + ".dxf";
  }
  runEzdxf("check.py", check, forced);
}

// A DXF that begins with the UTF-8 byte-order mark reads as one without it.
TEST_F(CadhostTest, AByteOrderMarkIsNoPartOfTheDrawing) {
  const std::string make = R"(import ezdxf
d = ezdxf.new('R2000')
d.header['$INSBASE'] = (1, 2, 3)
d.modelspace().add_line((0, 0), (1, 1))
d.saveas('plain.dxf')
open('bom.dxf', 'wb').write(b'\xef\xbb\xbf' + open('plain.dxf', 'rb').read())
)";
  const std::string check = R"(import ezdxf
assert ezdxf.readfile('out.dxf').header['$INSBASE'] == (1, 2, 3)
)";
  if (!runEzdxf("make.py", make)) GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed";
  const Result plain = cadhost("info plain.dxf"), bom = cadhost("info bom.dxf");
  const auto asPlain = [](std::string text) { return std::regex_replace(text, std::regex("bom\\.dxf"), "plain.dxf"); };
  EXPECT_EQ(bom.status, 0) << bom.err;
  EXPECT_EQ(asPlain(bom.out), plain.out);
  EXPECT_EQ(asPlain(bom.err), plain.err);
  EXPECT_EQ(cadhost("convert bom.dxf out.dxf").status, 0);
  runEzdxf("check.py", check);
}

// The set-of-bars view 50 of the bar-mark sample lists itself, or its own laying line 4F, in
// place of its first single bar (a place holder): every verb names the link and stops at it;
// written with --force the place holder is back, as in the sample.
TEST_F(CadhostTest, AViewListThatLeadsBackIsNamedDroppedAndNeverFollowed) {
  ASSERT_EQ(cadhost("convert " + sample("reinforcement-barmarks.dxf") + " clean.dxf").status, 0);
  const std::string children = "\n330\n4F\n 90\n9\n 90\n9\n330\n";
  for (const auto& [child, named] :
       {std::pair<std::string, std::string>{"50", "child 1 of 9 names the set-of-bars view itself"},
        {"4F", "child 1 of 9 names a set-list view (handle 4F) above the set-of-bars view"}}) {
    SCOPED_TRACE(child);
    const std::string file = written(changed(readFile(sample("reinforcement-barmarks.dxf")),
                                             "TRV_B_CADSRC_SETOFBARS_VIEW\n  5\n50\n", children + "0\n",
                                             children + child + "\n"),
                                     "child-" + child + ".dxf");
    for (const std::string verb : {"info", "list", "audit", "render", "convert"}) {
      const Result run = cadhost(verb + " " + file + (verb == "render" ? " -o out.svg" : verb == "convert" ? " out.cdw" : ""));
      EXPECT_EQ(run.status, 1) << verb << "\n" << run.err;
      EXPECT_NE(run.err.find(file + ": (TRV_B_CADSRC_SETOFBARS_VIEW 50): " + named), std::string::npos)
          << verb << "\n" << run.err;
      EXPECT_FALSE(sanitizerSpoke(run)) << verb << "\n" << run.err;
    }
    EXPECT_EQ(cadhost("convert --force " + file + " forced.dxf").status, 1);
    EXPECT_EQ(readFile(m_folder / "forced.dxf"), readFile(m_folder / "clean.dxf"));
  }
}

// Links a damaged file may leave between elevation marks and chains, a table's link to its bar
// mark, a bar mark's child list, a mesh field's mesh lines, the mesh parameters' grade keys, a
// bar-mark view's viewport keys, a block record's layout link and dictionary entries: each verb
// names the same thing with the same exit status. A link of the wrong kind is damage (a mark
// takes the chain that lists it, a chain drops the entry, a table keeps it and the graphics it
// was read with, a block takes the layout that names it, the rest are dropped); a child listed
// again is dropped alike from either format, in a notice. Where the repair is made on reading,
// a .cdw written with --force reads back silently as the DXF written so (or, where the DXF
// gives a block a new handle, as the sample).
TEST_F(CadhostTest, EveryVerbNamesTheSameLinkDamage) {
  struct Change {
    const char* record;
    const char* from;
    const char* to;
  };
  enum class Back { kNotRead, kAsForced, kAsSample };
  struct Case {
    const char* name;
    const char* sample;
    std::vector<Change> changes;
    int status;
    const char* said;
    Back back = Back::kNotRead;
    // The verbs read through one path: a row of a kind already run by every verb is named by
    // the conversion to .cdw alone.
    bool everyVerb = true;
  };
  const char* mark35 = "TRV_HOEHENKOTE\n  5\n35\n";
  const char* table = "TRV_B_CADSRC_BARMARK_STVAR\n  5\n2E\n";
  const char* listing = "TRV_B_CADSRC_BARMARK\n  5\n1F\n";
  const char* mesh26 = "TRV_B_REINFORCEMENT_MESH\n  5\n26\n";
  const char* params = "TRV_CDictParam\n  5\n2A\n";
  const char* view23 = "TRV_B_CADSRC_BARMARK_VIEW\n  5\n23\n";
  const char* modelSpace = "BLOCK_RECORD\n  5\n12\n";
  const Case cases[] = {
      {"mark-names-itself", "detailing-elevation-marks.dxf", {{mark35, "\n330\n34\n", "\n330\n35\n"}}, 1,
       "(TRV_HOEHENKOTE 35): chain link names the elevation mark itself; the mark takes the chain that lists it "
       "(handle 34)"},
      {"marks-name-each-other", "detailing-elevation-marks.dxf",
       {{mark35, "\n330\n34\n", "\n330\n36\n"}, {"TRV_HOEHENKOTE\n  5\n36\n", "\n330\n34\n", "\n330\n35\n"}}, 1,
       "(TRV_HOEHENKOTE 36): chain link names an elevation mark (handle 35), not an elevation-mark chain; the mark "
       "takes the chain that lists it (handle 34)"},
      {"chain-lists-itself", "detailing-elevation-marks.dxf",
       {{"TRV_HOEHENKOTENKETTE\n  5\n34\n", "\n 91\n7\n330\n35\n", "\n 91\n7\n330\n34\n"}}, 1,
       "(TRV_HOEHENKOTENKETTE 34): mark 1 of 7 names the chain itself; the mark that names the chain there "
       "(handle 35) is put back in its place"},
      {"table-names-the-style", "reinforcement-barmarks.dxf", {{table, "\n330\n2F\n", "\n330\n20\n"}}, 1,
       "(TRV_B_CADSRC_BARMARK_STVAR 2E): bar-mark link names a TRV_B_CADSRC_RCSTYLE (handle 20), not a bar mark; "
       "the table keeps it as read"},
      {"child-listed-twice-more", "reinforcement-layings.dxf",
       {{listing, "\n 90\n9\n 90\n9\n330\n24\n", "\n 90\n11\n 90\n11\n330\n24\n330\n24\n330\n24\n"}}, 0,
       "notice: (TRV_B_CADSRC_BARMARK 1F): the child list of 11 entries names handle 24 3 times: each is kept at "
       "its last place, 9 entries kept"},
      {"mesh-line-names-its-field", "reinforcement-meshes.dxf", {{mesh26, "\n330\n25\n", "\n330\n26\n"}}, 1,
       "(TRV_B_REINFORCEMENT_MESH 26): MPOS mesh line 1 of 1 names the mesh field itself; the reference is dropped",
       Back::kAsForced},
      {"mesh-line-names-a-mesh", "reinforcement-meshes.dxf", {{mesh26, "\n330\n25\n", "\n330\n27\n"}}, 1,
       "(TRV_B_REINFORCEMENT_MESH 26): MPOS mesh line 1 of 1 names a TRV_B_REINFORCEMENT_MESH (handle 27), which is "
       "no mesh line; the reference is dropped",
       Back::kAsForced, false},
      {"mesh-line-names-model-space", "reinforcement-meshes.dxf", {{mesh26, "\n330\n25\n", "\n330\n12\n"}}, 1,
       "(TRV_B_REINFORCEMENT_MESH 26): MPOS mesh line 1 of 1 names an AcDbBlockTableRecord (handle 12), which is no "
       "mesh line; the reference is dropped",
       Back::kAsForced, false},
      {"grade-of-no-layout", "reinforcement-settings.dxf", {{params, "\n330\n12\n  1\nB500A\n", "\n330\n0\n  1\nB500A\n"}},
       1, "(TRV_CDictParam 2A): steel grade 1 of 1 (\"B500A\") names no layout (its key is null); the entry is dropped",
       Back::kAsForced, false},
      {"grade-of-a-mesh-style", "reinforcement-settings.dxf",
       {{params, "\n330\n12\n  1\nB500A\n", "\n330\n24\n  1\nB500A\n"}}, 1,
       "(TRV_CDictParam 2A): steel grade 1 of 1 (\"B500A\") names a TRV_CMeshStyle (handle 24), which is no layout's "
       "block; the entry is dropped",
       Back::kAsForced, false},
      {"label-of-the-bar-mark", "reinforcement-barmarks.dxf",
       {{view23, "\n330\n0\n210\n-0.4\n", "\n330\n22\n210\n-0.4\n"}}, 1,
       "(TRV_B_CADSRC_BARMARK_VIEW 23): label entry 1 of 1 names a TRV_B_CADSRC_BARMARK (handle 22), which is no "
       "viewport; the entry is dropped",
       Back::kAsForced, false},
      {"model-space-layout-itself", "reinforcement-barmarks.dxf", {{modelSpace, "\n340\n13\n", "\n340\n12\n"}}, 1,
       "(AcDbBlockTableRecord 12): the layout link names the block itself; set to the layout \"Model\" (13), which "
       "names the block",
       Back::kAsSample},
      {"layout-entry-a-dictionary", "reinforcement-barmarks.dxf",
       {{"DICTIONARY\n  5\n11\n", "\nLayout1\n350\n15\n", "\nLayout1\n350\n1F\n"}}, 1,
       "line 7843 (DICTIONARY 11): entry \"Layout1\" names AcDbDictionary 1F, which is no layout; the entry is dropped",
       Back::kAsSample, false},
      {"entry-a-block", "reinforcement-barmarks.dxf",
       {{"DICTIONARY\n  5\n8\n", "\nTRV_MESHSTYLE\n350\n31\n", "\nTRV_MESHSTYLE\n350\n5E\n"}}, 1,
       "line 7815 (DICTIONARY 8): entry \"TRV_MESHSTYLE\" names the BLOCK 5E, which belongs elsewhere; the entry is "
       "dropped",
       Back::kAsSample, false},
  };
  std::string forcedText;
  std::map<std::string, std::string> sampleText;  // each sample as the shell writes it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = readFile(sample(c.sample));
    for (const Change& change : c.changes) text = changed(text, change.record, change.from, change.to);
    const std::string file = written(text, std::string(c.name) + ".dxf");
    for (const std::string verb : {"info", "audit", "render", "convert"}) {
      if (!c.everyVerb) break;
      const Result run = cadhost(verb + " " + file + (verb == "render" ? " -o out.svg" : verb == "convert" ? " out.cdw" : ""));
      EXPECT_EQ(run.status, c.status) << verb << "\n" << run.err;
      EXPECT_NE(run.err.find(file + ": " + c.said), std::string::npos) << verb << "\n" << run.err;
      EXPECT_FALSE(sanitizerSpoke(run)) << verb << "\n" << run.err;
    }
    if (c.back == Back::kNotRead) continue;
    const Result forced = cadhost("convert --force " + file + " forced.cdw");
    EXPECT_EQ(forced.status, 1);
    EXPECT_NE(forced.err.find(file + ": " + c.said), std::string::npos) << forced.err;
    const Result back = cadhost("convert forced.cdw back.dxf");
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.err.find(": ("), std::string::npos) << back.err;
    std::string& expected = c.back == Back::kAsForced ? forcedText : sampleText[c.sample];
    if (c.back == Back::kAsForced || expected.empty()) {
      const bool forcedRead = c.back == Back::kAsForced;
      EXPECT_EQ(cadhost("convert " + (forcedRead ? "--force " + file : sample(c.sample)) + " expected.dxf").status,
                forcedRead ? 1 : 0);
      expected = readFile(m_folder / "expected.dxf");
    }
    EXPECT_EQ(readFile(m_folder / "back.dxf"), expected);
  }
  // The marks take their chain again, the table stays whole with its graphics, and the list reads
  // the same through .cdw as through DXF: what a sound drawing writes, but for the table's link.
  ASSERT_EQ(cadhost("convert " + sample("detailing-elevation-marks.dxf") + " marks.dxf").status, 0);
  EXPECT_EQ(cadhost("convert --force mark-names-itself.dxf forced.dxf").status, 1);
  EXPECT_EQ(readFile(m_folder / "forced.dxf"), readFile(m_folder / "marks.dxf"));
  // The mark whose entry the chain lost goes back in its place: the chain and its zero line are
  // as they were, and nothing is left for the next audit.
  EXPECT_EQ(cadhost("convert --force chain-lists-itself.dxf forced.dxf").status, 1);
  EXPECT_EQ(readFile(m_folder / "forced.dxf"), readFile(m_folder / "marks.dxf"));
  EXPECT_EQ(cadhost("audit forced.dxf").status, 0);
  ASSERT_EQ(cadhost("convert " + sample("reinforcement-barmarks.dxf") + " barmarks.dxf").status, 0);
  EXPECT_EQ(cadhost("convert --force table-names-the-style.dxf forced.dxf").status, 1);
  const std::string whole = changed(recordOf(readFile(m_folder / "barmarks.dxf"), table), "\nTRV_CRcBMStVar\n",
                                    "\n330\n2F\n", "\n330\n20\n");
  ASSERT_NE(whole.find("\n 92\n"), std::string::npos);
  EXPECT_EQ(recordOf(readFile(m_folder / "forced.dxf"), table), whole);
  ASSERT_EQ(cadhost("convert " + sample("reinforcement-layings.dxf") + " layings.dxf").status, 0);
  EXPECT_EQ(cadhost("convert out.cdw back.dxf").status, 0);
  EXPECT_EQ(readFile(m_folder / "back.dxf"), readFile(m_folder / "layings.dxf"));
}

// The record that starts so in a DXF text, without the proxy graphics of its entity part.
std::string recordWithoutGraphics(const std::string& dxf, const std::string& start) {
  const std::size_t at = dxf.find("  0\n" + start);
  if (at == std::string::npos) return "";
  std::istringstream lines(dxf.substr(at, dxf.find("\n  0\n", at + 1) + 1 - at));
  std::string kept;
  bool graphics = false;
  for (std::string code, value; std::getline(lines, code) && std::getline(lines, value);) {
    graphics = code == " 92" || (graphics && code == "310");
    if (!graphics) kept += code + "\n" + value + "\n";
  }
  return kept;
}

// A laying line of a newer record is the ordinary case for a proxy: its set of bars, which
// cannot ask it for the laying type, reads back from either format with its lists as filed
// (a pointer set: no child id filed out of two, and one cut-mark list beyond its arrows), and
// through DXF with its graphics as read.
TEST_F(CadhostTest, TheSetsOfANewerLayingLineReadBackWithTheirListsAsFiled) {
  const std::string set = "TRV_B_CADSRC_SETOFBARS_VIEW\n  5\n25\n";
  const std::string file = withGroupChanged("reinforcement-layings.dxf", "TRV_B_CADSRC_SETLIST_VIEW\n  5\n24\n",
                                            "\nTRV_CRcSLView\n 90\n807\n", "\nTRV_CRcSLView\n 90\n809\n");
  const std::string asFiled = recordWithoutGraphics(readFile(m_folder / file), set);
  ASSERT_NE(asFiled.find("\n 90\n2\n 90\n0\n310\n"), std::string::npos);  // 2 children, none filed
  const char* steps[][2] = {{"", "direct.dxf"}, {"", "newer.cdw"}, {"newer.cdw", "back.dxf"}, {"back.dxf", "again.cdw"}};
  for (const auto& step : steps) {
    const std::string from = *step[0] != 0 ? step[0] : file;
    const Result run = cadhost("convert " + from + " " + step[1]);
    EXPECT_EQ(run.status, 0) << from << " -> " << step[1] << "\n" << run.err;
    EXPECT_EQ(run.err.find("failed"), std::string::npos) << run.err;
  }
  for (const char* written : {"direct.dxf", "back.dxf"})
    EXPECT_EQ(recordWithoutGraphics(readFile(m_folder / written), set), asFiled) << written;
  // Without its laying line the set draws nothing: it keeps the graphics it was read with,
  // through DXF and through .cdw alike.
  const std::string whole = recordOf(readFile(m_folder / file), set);
  ASSERT_NE(whole.find("\n 92\n"), std::string::npos);
  ASSERT_EQ(cadhost("convert direct.dxf twice.dxf").status, 0);
  for (const char* written : {"direct.dxf", "twice.dxf", "back.dxf"})
    EXPECT_EQ(recordOf(readFile(m_folder / written), set), whole) << written;
}

// A list length its filed ids do not fill (a laying line's 1 -> 32768 with its one id) is
// named, and the record kept as it came rather than written back with 32767 null ids.
TEST_F(CadhostTest, AListLengthBeyondItsFiledIdsIsNamedAndKeptAsFiled) {
  const std::string line = "TRV_B_CADSRC_SETLIST_VIEW\n  5\n24\n";
  const std::string file = withGroupChanged("reinforcement-layings.dxf", line, "\n330\n1F\n 90\n1\n 90\n1\n",
                                            "\n330\n1F\n 90\n32768\n 90\n1\n");
  const std::string asFiled = recordOf(readFile(m_folder / file), line);
  for (const std::string verb : {"info", "audit", "convert"}) {
    const Result run = cadhost(verb + " " + file + (verb == "convert" ? " out.dxf" : ""));
    EXPECT_EQ(run.status, 1) << verb << "\n" << run.err;
    EXPECT_NE(run.err.find("(TRV_B_CADSRC_SETLIST_VIEW 24): the reader of TRV_CRcSLView failed"), std::string::npos)
        << verb << "\n" << run.err;
  }
  EXPECT_EQ(cadhost("convert --force " + file + " forced.dxf").status, 1);
  EXPECT_EQ(cadhost("convert --force " + file + " forced.cdw").status, 1);
  EXPECT_EQ(cadhost("convert --force forced.cdw back.dxf").status, 1);
  for (const char* written : {"forced.dxf", "back.dxf"}) {
    const std::string dxf = readFile(m_folder / written);
    EXPECT_EQ(recordOf(dxf, line), asFiled) << written;
    EXPECT_LT(dxf.size(), readFile(m_folder / file).size() + 1000) << written;
  }
}

// A positioning object read without its style is bound to "Standard" as its audit binds it, once
// the drawing is read, and a notice says so: every verb reads it alike, and the audit finds
// nothing left to bind.
TEST_F(CadhostTest, APositioningObjectWithoutItsStyleIsBoundOnReadingAndSaysSo) {
  const std::string file =
      withGroupChanged("detailing-positioning.dxf", "\nTRV_CPosSymbol\n 90\n1\n", "\n340\n22\n", "\n340\n0\n");
  const std::string said = "cadhost: " + file +
                           ": notice: 1 record: style link is null; it takes the drawing's style \"Standard\" (handle 21), "
                           "as its audit binds it\n";
  for (const std::string verb : {"info", "audit"}) {
    const Result run = cadhost(verb + " " + file);
    EXPECT_EQ(run.status, 0) << verb;
    EXPECT_EQ(run.err, said) << verb;
  }
  EXPECT_EQ(cadhost("audit " + file).out, "0 errors found, 0 fixed\n");
}

// The detailing sample's "TARPLAN" dictionary with a SETUP entry that names no setup object
// (scale 50, the marks' size): an entry that leads nowhere or to another class is damage, and
// the object "TARPLAN" owns is used, through either format, so the marks keep their size; without
// one a default object is made and named. A drawing that holds neither the entry nor a setup
// object is sound: the default object is a notice, and convert writes. The same one level up: a
// root's TARPLAN entry missing, null, under another key, or naming another object (the layout
// dictionary, the setup object) while a dictionary holds the drawing's setup object: that one is
// named again as damage, and its settings stand; where several do, each is named. Another
// application's dictionary stays as it came and gets no SETUP entry; a drawing without a setup
// object gets the default one when it is read, so that no draw makes it.
TEST_F(CadhostTest, ASetupEntryThatNamesNoSetupObjectIsNamedAndTheDrawingsOwnIsUsed) {
  const std::string marks = sample("detailing-elevation-marks.dxf"), text = readFile(marks);
  const std::string entry = "\n  3\nSETUP\n350\n17\n", own = "  0\nTRV_CObjSetup\n  5\n17\n";
  ASSERT_EQ(cadhost("render " + marks + " -o clean.svg").status, 0);
  const std::string setup = recordOf(text, "TRV_CObjSetup\n  5\n17\n");
  ASSERT_NE(setup.find("\n 41\n50.0\n"), std::string::npos);
  const std::string tarplan = recordOf(text, "DICTIONARY\n  5\n16\n"), markSize = "\n 40\n50.0\n";
  const auto entryNaming = [&](const std::string& to) { return changed(text, "DICTIONARY\n  5\n16\n", entry, to); };
  const auto rootNaming = [&](const std::string& to) { return changed(text, "DICTIONARY\n  5\n8\n", "\n  3\nTARPLAN\n350\n16\n", to); };
  const std::string again = "names the drawing's setup object again", made = "one with the default settings is made";
  const std::string tarplanAgain = "; it names the drawing's TARPLAN dictionary again";
  const std::string tarplanMade = "the drawing holds no TARPLAN dictionary; one with a setup object with the default settings is made";
  // Without the root's entry: TARPLAN owned by the layout dictionary; another application's
  // dictionary of the root, unnamed, with a SETUP entry naming its own record in place of
  // TARPLAN and the setup object; a second setup object (scale 25) in a second unnamed one.
  const std::string unnamed = rootNaming("\n"), layoutOwned = changed(unnamed, "DICTIONARY\n  5\n16\n", "\n330\n8\n", "\n330\n11\n");
  std::string foreign = changed(changed(unnamed, "$HANDSEED", "\n4E\n", "\n4F\n"), "DICTIONARY\n  5\n16\n", entry, "\n  3\nSETUP\n350\n4E\n");
  foreign.replace(foreign.find(setup), setup.size(), "  0\nXRECORD\n  5\n4E\n330\n16\n100\nAcDbXrecord\n280\n1\n  1\nother\n");
  std::string twoHolders = changed(unnamed, "$HANDSEED", "\n4E\n", "\n50\n");
  twoHolders.insert(twoHolders.find(setup) + setup.size(),
                    changed(changed(tarplan, "DICTIONARY", "\n  5\n16\n", "\n  5\n4E\n"), "DICTIONARY", "\n350\n17\n", "\n350\n4F\n") +
                        changed(changed(changed(setup, "TRV_CObjSetup", "\n  5\n17\n", "\n  5\n4F\n"), "TRV_CObjSetup",
                                        "\n330\n16\n", "\n330\n4E\n"), "TRV_CObjSetup", "\n 41\n50.0\n", "\n 41\n25.0\n"));
  const std::string layout = "DICTIONARY\n  5\n11\n";
  const struct {
    const char* name;
    std::string text;
    std::string told;
    int status;         // 1: damage, named with the record in `where`
    const char* where;
    bool ownSettings;   // the marks keep the drawing's scale
    std::size_t setups; // in the output
    std::vector<std::string> asCame;  // records the output holds as the file did
  } cases[] = {
      {"null", entryNaming("\n  3\nSETUP\n350\n0\n"), "SETUP entry named no object (null or dangling); it " + again, 1,
       "(TRV_CObjSetup ", true, 1, {}},
      {"missing", entryNaming("\n"), "SETUP entry was missing; it " + again, 1, "(TRV_CObjSetup ", true, 1, {}},
      {"dangling", entryNaming("\n  3\nSETUP\n350\nABC9\n"), "SETUP entry named no object (null or dangling); it " + again,
       1, "(TRV_CObjSetup ", true, 1, {}},
      // The layout dictionary: an object of another class (the setup object's 97 stays 1).
      {"other-class", entryNaming("\n  3\nSETUP\n350\n11\n"),
       "named an object of class AcDbDictionary (11), not a setup object", 1, "(TRV_CObjSetup ", true, 1, {layout}},
      {"dangling-no-object", changed(entryNaming("\n  3\nSETUP\n350\nABC9\n"), own, setup, ""), made, 1,
       "(TRV_CObjSetup ", false, 1, {}},
      {"no-object", changed(entryNaming("\n"), own, setup, ""), made, 0, "", false, 1, {}},
      {"tarplan-missing", unnamed, "TARPLAN entry was missing" + tarplanAgain, 1, "(handle 16)", true, 1, {}},
      {"tarplan-null", rootNaming("\n  3\nTARPLAN\n350\n0\n"), "TARPLAN entry named no object (null or dangling)" + tarplanAgain,
       1, "(handle 16)", true, 1, {}},
      {"tarplan-dangling", rootNaming("\n  3\nTARPLAN\n350\nABC9\n"),
       "TARPLAN entry named no object (null or dangling)" + tarplanAgain, 1, "(handle 16)", true, 1, {}},
      {"tarplan-other-key", rootNaming("\n  3\nTARPLANX\n350\n16\n"),
       "TARPLAN entry was missing" + tarplanAgain + " (its key TARPLANX is TARPLAN again)", 1, "(handle 16)", true, 1, {}},
      {"tarplan-layout", rootNaming("\n  3\nTARPLAN\n350\n11\n"),
       "TARPLAN entry named a dictionary (11) that holds no setup object" + tarplanAgain, 1, "(handle 16)", true, 1, {layout}},
      {"tarplan-setup", rootNaming("\n  3\nTARPLAN\n350\n17\n"),
       "TARPLAN entry named an object of class TRV_CObjSetup (17), not a dictionary" + tarplanAgain, 1, "(handle 16)", true, 1,
       {}},
      {"tarplan-layout-owned", layoutOwned, "TARPLAN entry was missing" + tarplanAgain, 1, "(handle 16)", true, 1, {layout}},
      {"tarplan-two", twoHolders,
       tarplanAgain + "; the drawing holds setup objects in the dictionaries 16, 4E: the settings of 16 are taken", 1,
       "(handle 16)", true, 2, {"DICTIONARY\n  5\n4E\n", "TRV_CObjSetup\n  5\n4F\n"}},
      {"tarplan-gone", changed(changed(unnamed, own, setup, ""), "  0\nDICTIONARY\n  5\n16\n", tarplan, ""),
       tarplanMade, 0, "", false, 1, {}},
      {"tarplan-foreign", foreign, tarplanMade, 0, "", false, 1, {"DICTIONARY\n  5\n16\n", "XRECORD\n  5\n4E\n"}},
      {"tarplan-layout-gone", changed(changed(rootNaming("\n  3\nTARPLAN\n350\n11\n"), own, setup, ""),
                                      "  0\nDICTIONARY\n  5\n16\n", tarplan, ""),
       "TARPLAN entry named a dictionary (11) that holds no setup object and " + tarplanMade, 1, "(TRV_CObjSetup ", false, 1,
       {layout}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = written(c.text, std::string(c.name) + ".dxf");
    // A damaged drawing is written with --force only; through .cdw it reads back clean.
    const std::string force = c.status == 1 ? "--force " : "";
    for (const std::string& verb : {"render " + file + " -o damaged.svg", "convert " + force + file + " out.cdw"}) {
      const Result run = cadhost(verb);
      EXPECT_EQ(run.status, c.status) << verb << "\n" << run.err;
      EXPECT_EQ(run.err.find(c.status == 1 ? c.where : "(TRV_CObjSetup ") != std::string::npos, c.status == 1)
          << verb << "\n" << run.err;
      EXPECT_NE(run.err.find(c.told), std::string::npos) << verb << "\n" << run.err;
      EXPECT_EQ(run.err.find("[message box]"), std::string::npos) << verb << "\n" << run.err;
    }
    if (c.ownSettings) EXPECT_EQ(readFile(m_folder / "damaged.svg"), readFile(m_folder / "clean.svg"));
    const Result back = cadhost("convert out.cdw back.dxf");
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.err, "");
    std::vector<std::string> outputs = {"back.dxf"};
    // The null or dangling entry the file held is kept with the dictionary's other groups: it
    // must not go out beside the live one, written as DXF directly either.
    if (occurrences(c.text, "\n350\n0\n") + occurrences(c.text, "\n350\nABC9\n") != 0) {
      ASSERT_EQ(cadhost("convert --force " + file + " direct.dxf").status, 1);
      outputs.push_back("direct.dxf");
    }
    for (const std::string& output : outputs) {
      SCOPED_TRACE(output);
      const std::string dxf = readFile(m_folder / output);
      // The setup objects the drawing holds, and one made only where it held none; the entry
      // names the drawing's own where it had one.
      EXPECT_EQ(occurrences(dxf, "  0\nTRV_CObjSetup\n"), c.setups);
      const bool kept = c.text.find(setup) != std::string::npos;
      EXPECT_EQ(dxf.find(entry) != std::string::npos, kept);
      if (kept) EXPECT_EQ(recordOf(dxf, "TRV_CObjSetup\n  5\n17\n"), setup);
      EXPECT_EQ(occurrences(dxf, markSize) == occurrences(text, markSize), c.ownSettings);
      // Keys are unique: one TARPLAN entry, and one SETUP entry in each TARPLAN dictionary.
      EXPECT_EQ(occurrences(dxf, "\n  3\nTARPLAN\n350\n"), 1u);
      EXPECT_EQ(occurrences(dxf, "\n  3\nSETUP\n350\n"), c.setups + (c.name == std::string("tarplan-foreign")));
      for (const std::string& record : c.asCame) EXPECT_EQ(recordOf(dxf, record), recordOf(c.text, record)) << record;
    }
  }
}

// The DXF text with its records' handles given anew (references follow) and the OBJECTS section
// in handle order after its root dictionary: `reorder` takes the records' handles in order and
// ranks them, the first of its list getting the lowest handle. The order in which a drawing
// that made those objects early or late holds them, and in which the .cdw reader meets them.
template <class Reorder>
std::string withHandlesReordered(const std::string& text, Reorder reorder) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  const auto codeAt = [&lines](std::size_t i) { return std::stoi(lines[i]); };
  const auto isHandleCode = [](int code) {
    return code == 5 || code == 105 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399) ||
           code == 480 || code == 481 || code == 1005;
  };
  const auto value = [](const std::string& handle) { return std::stoull(handle, nullptr, 16); };
  // The records' handles, outside the header (whose $HANDSEED is a group 5 too); a table's
  // follows its name.
  std::vector<std::string> handles;
  std::string section;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (codeAt(i) == 2 && i >= 2 && lines[i - 1] == "SECTION") section = lines[i + 1];
    const bool table = i >= 4 && codeAt(i - 2) == 2 && lines[i - 3] == "TABLE" && codeAt(i - 4) == 0;
    if ((codeAt(i) == 5 || codeAt(i) == 105) && (codeAt(i - 2) == 0 || table) && section != "HEADER")
      handles.push_back(lines[i + 1]);
  }
  std::sort(handles.begin(), handles.end(), [&](const auto& a, const auto& b) { return value(a) < value(b); });
  const std::vector<std::string> ranked = reorder(handles);
  std::map<std::string, std::string> renamed;
  for (std::size_t i = 0; i < handles.size(); ++i) renamed[ranked[i]] = handles[i];
  section.clear();
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (codeAt(i) == 2 && i >= 2 && lines[i - 1] == "SECTION") section = lines[i + 1];
    if (isHandleCode(codeAt(i)) && section != "HEADER" && renamed.count(lines[i + 1]) != 0)
      lines[i + 1] = renamed[lines[i + 1]];
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  // The OBJECTS records after the root dictionary, by handle.
  const std::size_t start = out.find("  0\n", out.find("\n  2\nOBJECTS\n") + 1);
  const std::size_t end = out.find("  0\nENDSEC\n", start);
  std::vector<std::pair<unsigned long long, std::string>> records;
  for (std::size_t at = out.find("\n  0\n", start) + 1; at < end;) {
    const std::size_t next = std::min(out.find("\n  0\n", at) + 1, end);
    const std::size_t handle = out.find("\n  5\n", at) + 5;
    records.emplace_back(value(out.substr(handle, out.find('\n', handle) - handle)), out.substr(at, next - at));
    at = next;
  }
  std::stable_sort(records.begin(), records.end());
  std::string objects;
  for (const auto& record : records) objects += record.second;
  const std::size_t root = out.find("\n  0\n", start) + 1;
  return out.substr(0, root) + objects + out.substr(end);
}

// The records of the handles `moved` given the first or the last handles; every other record
// keeps its rank.
std::string withRecordsRenumbered(const std::string& text, const std::vector<std::string>& moved, bool first) {
  return withHandlesReordered(text, [&](const std::vector<std::string>& handles) {
    std::vector<std::string> ranked;
    for (const std::string& h : handles)
      if (std::find(moved.begin(), moved.end(), h) == moved.end()) ranked.push_back(h);
    ranked.insert(first ? ranked.begin() : ranked.end(), moved.begin(), moved.end());
    return ranked;
  });
}

// Records are built in handle order from .cdw and in file order from DXF; a reader that asks for
// the drawing scale (the gradient's, the bar views') may come before the setup object. Wherever
// "TARPLAN" and the setup object stand, both formats read the drawing's own setup and make none:
// one "TARPLAN", the setup objects the file holds, the scale of the one SETUP names, exit 0, and
// the .cdw reads back as its DXF does. Among them: a newer setup object kept as a proxy beside
// the default one its first opening made, and a SETUP entry naming the second setup object.
TEST_F(CadhostTest, TheDrawingsOwnSetupIsReadWhereverItsRecordsStandByHandle) {
  const std::string profile = readFile(sample("road-profile.dxf"));
  ASSERT_EQ(cadhost("render " + sample("road-profile.dxf") + " -o sample.svg").status, 0);
  const std::string setup = recordOf(profile, "TRV_CObjSetup\n  5\n17\n");
  ASSERT_NE(setup.find("\n 41\n2500.0\n"), std::string::npos);
  // A second setup object (scale 500) beyond the handle seed, named by SETUP; the first stays
  // owned by "TARPLAN".
  std::string second = changed(profile, "DICTIONARY\n  5\n16\n", "\n350\n17\n", "\n350\n2B\n");
  second.insert(second.find(setup) + setup.size(),
                changed(changed(setup, "TRV_CObjSetup", "\n  5\n17\n", "\n  5\n2B\n"), "TRV_CObjSetup",
                        "\n 41\n2500.0\n", "\n 41\n500.0\n"));
  second = changed(second, "$HANDSEED", "\n2B\n", "\n30\n");
  const struct {
    const char* name;
    std::string text;
    std::size_t setups;
    const char* scale;  // of the setup object SETUP names
    bool drawn;         // drawn as the sample is
  } cases[] = {
      {"first", withRecordsRenumbered(profile, {"16", "17"}, true), 1, "2500.0", true},
      {"middle", profile, 1, "2500.0", true},
      {"last", withRecordsRenumbered(profile, {"16", "17"}, false), 1, "2500.0", true},
      {"newer", changed(profile, "TRV_CObjSetup\n  5\n17\n", "\n 70\n9\n", "\n 70\n10\n"), 2, "25.0", false},
      {"second", second, 2, "500.0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = written(c.text, std::string(c.name) + ".dxf");
    for (const std::string& verb : {"convert " + file + " direct.dxf", "convert " + file + " drawing.cdw",
                                    std::string("convert drawing.cdw back.dxf")}) {
      const Result run = cadhost(verb);
      EXPECT_EQ(run.status, 0) << verb << "\n" << run.err;
    }
    const std::string back = readFile(m_folder / "back.dxf");
    EXPECT_EQ(back, readFile(m_folder / "direct.dxf"));
    EXPECT_EQ(occurrences(back, "\n  3\nTARPLAN\n"), 1u);
    EXPECT_EQ(occurrences(back, "  0\nTRV_CObjSetup\n"), c.setups);
    std::smatch named;
    ASSERT_TRUE(std::regex_search(back, named, std::regex("\n  3\nSETUP\n350\n([0-9A-F]+)\n")));
    const std::string namedSetup = recordOf(back, "TRV_CObjSetup\n  5\n" + named[1].str() + "\n");
    EXPECT_NE(namedSetup.find("\n 41\n" + std::string(c.scale) + "\n"), std::string::npos) << namedSetup;
    if (!c.drawn) continue;
    ASSERT_EQ(cadhost("render drawing.cdw -o drawing.svg").status, 0);
    EXPECT_EQ(readFile(m_folder / "drawing.svg"), readFile(m_folder / "sample.svg"));
  }
}

// The DXF text with a copy of a table record (its type, its name and the name the styles store)
// under the stored name and "2", with the drawing's next handle, and every name item (group 1) of
// the records after the tables that names it switched to the copy: a linetype or a text style
// made after the styles that name it.
struct TableRecordCopy {
  const char* type;
  const char* name;
  const char* stored;
};
std::string withNewestCopy(std::string text, const TableRecordCopy& copy) {
  const std::string renamed = std::string(copy.stored) + "2";
  const std::size_t nameAt = text.find("\n  2\n" + std::string(copy.name) + "\n", text.find("  0\n" + std::string(copy.type) + "\n"));
  const std::size_t start = text.rfind("\n  0\n", nameAt) + 1, end = text.find("\n  0\n", nameAt) + 1;
  const std::size_t seedAt = text.find("\n  5\n", text.find("$HANDSEED")) + 5;
  const std::string seed = text.substr(seedAt, text.find('\n', seedAt) - seedAt);
  std::string record = text.substr(start, end - start);
  const std::size_t handleAt = record.find("\n  5\n") + 5;
  record.replace(handleAt, record.find('\n', handleAt) - handleAt, seed);
  record.replace(record.find("\n  2\n" + std::string(copy.name) + "\n") + 5, std::strlen(copy.name), renamed);
  text.insert(end, record);
  std::ostringstream next;
  next << std::uppercase << std::hex << std::stoull(seed, nullptr, 16) + 1;
  text.replace(seedAt, seed.size(), next.str());
  const std::string from = "\n  1\n" + std::string(copy.stored) + "\n", to = "\n  1\n" + renamed + "\n";
  for (std::size_t at = text.find(from, text.find("\n  2\nBLOCKS\n")); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A style's reader checks the linetype and text style names it holds against the drawing's
// tables and opens the current records; a .cdw is read in handle order but for its tables and
// their records, which come first, as in DXF. A linetype and a text style made after the styles
// that name them, every handle reversed, or the reinforcement style's handle swapped with a
// table's or a record's: the .cdw reads clean, and back as its DXF does, the names kept and a
// running-metre frame's layings listed alike.
TEST_F(CadhostTest, StylesKeepTheTableRecordsTheyNameInAnyHandleOrder) {
  const TableRecordCopy dashed{"LTYPE", "DASHED", "DASHED"}, romans{"STYLE", "ROMANS", "ROMANS"},
      continuous{"LTYPE", "Continuous", "CONTINUOUS"};
  const auto newest = [](const std::string& name, std::vector<TableRecordCopy> copies) {
    std::string text = readFile(sample(name));
    for (const TableRecordCopy& copy : copies) text = withNewestCopy(text, copy);
    return text;
  };
  const auto reversed = [](const std::string& name) {
    return withHandlesReordered(readFile(sample(name)), [](std::vector<std::string> handles) {
      std::reverse(handles.begin(), handles.end());
      return handles;
    });
  };
  // The reinforcement style of the settings sample (22) and another record.
  const auto swapped = [](const std::string& other) {
    return withHandlesReordered(readFile(sample("reinforcement-settings.dxf")), [&](std::vector<std::string> handles) {
      std::iter_swap(std::find(handles.begin(), handles.end(), "22"), std::find(handles.begin(), handles.end(), other));
      return handles;
    });
  };
  // Names the drawing does not hold: replaced, with a hint, from DXF as from .cdw.
  const auto missing = [](std::string text) {
    text = changed(text, "100\nTRV_CRcStyle\n", "\n  1\nROMANS\n", "\n  1\nNOSUCH\n");
    return changed(text, "100\nTRV_CRcStyle\n", "\n  1\nCENTER\n", "\n  1\nNOSUCHLT\n");
  };
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> names;  // name items the output holds
    bool replaced = false;           // whether names were replaced (NOSUCH, NOSUCHLT)
    bool reordered = false;          // whether a set was read out of handle order (and said so)
  } cases[] = {
      {"settings-newest", newest("reinforcement-settings.dxf", {dashed, romans}), {"DASHED2", "ROMANS2"}},
      {"meshes-newest", newest("reinforcement-meshes.dxf", {continuous}), {"CONTINUOUS2"}},
      {"settings-reversed", reversed("reinforcement-settings.dxf"), {"DASHED", "ROMANS"}},
      {"barmarks-reversed", reversed("reinforcement-barmarks.dxf"), {"DASHED", "ROMANS"}},
      {"layings-reversed", reversed("reinforcement-layings.dxf"), {"CONTINUOUS"}, false, true},
      {"style-linetype-table", swapped("4"), {"DASHED", "ROMANS"}},
      {"style-text-style", swapped("1C"), {"DASHED", "ROMANS"}},
      {"barmarks-missing", missing(readFile(sample("reinforcement-barmarks.dxf"))), {"Standard"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = written(c.text, std::string(c.name) + ".dxf");
    // The DXF read says nothing of the names the drawing holds (the mesh sample's save has its
    // own box); the .cdw says what the DXF says. Names replaced on reading are written replaced,
    // and a frame's layings in the order of their handles, so the .cdw reads back without a word
    // of them.
    const Result direct = cadhost("convert " + file + " direct.dxf");
    EXPECT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(direct.err.find("HINT") != std::string::npos, c.replaced) << direct.err;
    EXPECT_EQ(direct.err.find("Assertion failed"), std::string::npos) << direct.err;
    const Result toCdw = cadhost("convert " + file + " drawing.cdw"), back = cadhost("convert drawing.cdw back.dxf");
    EXPECT_EQ(toCdw.status, 0);
    EXPECT_EQ(toCdw.err, direct.err);
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(back.err, c.replaced || c.reordered ? "" : direct.err);
    EXPECT_EQ(direct.err.find("kept in the order of their handles") != std::string::npos, c.reordered) << direct.err;
    const std::string output = readFile(m_folder / "back.dxf");
    EXPECT_EQ(output, readFile(m_folder / "direct.dxf"));
    for (const std::string& name : c.names) EXPECT_NE(output.find("\n  1\n" + name + "\n"), std::string::npos) << name;
    EXPECT_EQ(output.find("NOSUCH"), std::string::npos);
  }
}

// A newer setup object is a proxy that the drawing's load replaces with a default one after its
// hint, and says so: rendering the marks then meets no "TARPLAN" left open by a replacement made
// mid-draw.
TEST_F(CadhostTest, ANewerSetupObjectIsReplacedOnceWithItsHintAndTheMarksRenderClean) {
  const std::string text = readFile(sample("detailing-elevation-marks.dxf"));
  const std::string file =
      written(changed(text, "TRV_CObjSetup\n  5\n17\n", "\n 70\n9\n", "\n 70\n10\n"), "newer-setup.dxf");
  const Result run = cadhost("render " + file + " -o newer.svg");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("Assertion failed"), std::string::npos) << run.err;
  EXPECT_EQ(occurrences(run.err, "[message box]"), 1u) << run.err;
  EXPECT_NE(run.err.find("newer version"), std::string::npos) << run.err;
  // The dictionary's changed entry is said, with the object that had it.
  EXPECT_NE(run.err.find("TARPLAN dictionary (16) names this setup object with the default settings under SETUP "
                         "in place of the setup object (17)"),
            std::string::npos)
      << run.err;
}

// A band's or a gradient's station whose key (millimetres) does not fit an int: the record is
// refused, named and kept as a proxy, with one box.
TEST_F(CadhostTest, AStationBeyondTheKeyRangeRefusesItsBandOrGradient) {
  const struct {
    const char* sample;
    const char* record;
    const char* station;
    const char* named;
  } objects[] = {
      {"road-cross-slope-band.dxf", "TRV_CVQnb\n 70\n105\n", "\n 40\n0.005\n", "(TRV_V_QNB "},
      {"road-profile.dxf", "TRV_CVGrad\n 70\n105\n", "\n 40\n0.3\n", "(TRV_V_GRADIENT "},
  };
  for (const auto& object : objects) {
    for (const std::string station : {"3.4e38", "-1e20", "1e308"}) {
      SCOPED_TRACE(std::string(object.sample) + " " + station);
      const std::string file = written(
          changed(readFile(sample(object.sample)), object.record, object.station, "\n 40\n" + station + "\n"),
          "station.dxf");
      const Result run = cadhost("convert " + file + " out.dxf");
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_NE(run.err.find(object.named), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("kept as a proxy"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("[message box]"), run.err.rfind("[message box]")) << run.err;  // one box
      EXPECT_FALSE(sanitizerSpoke(run)) << run.err;
    }
  }
}

// An elevation-mark chain whose base lies at y = 1e308 with a base height of -1e308 gives its
// marks heights beyond a double: each mark keeps the height it showed, nothing infinite is
// written.
TEST_F(CadhostTest, AChainBeyondWhatAHeightHoldsLeavesItsMarksAsTheyWere) {
  const std::string chain = "\nTRV_CHoehenKotenKette\n 90\n";
  const std::string file = written(
      changed(changed(readFile(sample("detailing-elevation-marks.dxf")), chain, "\n 21\n0.0\n", "\n 21\n1e308\n"),
              chain, "\n 41\n0.0\n", "\n 41\n-1e308\n"),
      "extreme.dxf");
  ASSERT_EQ(cadhost("convert " + sample("detailing-elevation-marks.dxf") + " clean.dxf").status, 0);
  const Result run = cadhost("convert " + file + " out.dxf");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(sanitizerSpoke(run)) << run.err;
  const std::string out = readFile(m_folder / "out.dxf");
  EXPECT_EQ(out.find("inf\n"), std::string::npos);
  EXPECT_EQ(out.find("nan\n"), std::string::npos);
  // Only the chain's own two values differ from the sample read as it is.
  std::istringstream outLines(out), cleanLines(readFile(m_folder / "clean.dxf"));
  std::vector<std::string> changed;
  for (std::string a, b; std::getline(outLines, a) && std::getline(cleanLines, b);)
    if (a != b) changed.push_back(a);
  EXPECT_EQ(changed, (std::vector<std::string>{"-1e+308", "1e+308"}));
}

// The CPU time a fan-out may take: a second in an optimised build (which takes about a tenth);
// the test build, with the sanitizers and without optimisation, runs some twenty-five times
// slower. A walk over every path takes minutes in either.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kFanOutSeconds = 10.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double kFanOutSeconds = 10.0;
#else
constexpr double kFanOutSeconds = 1.0;
#endif
#else
constexpr double kFanOutSeconds = 1.0;
#endif

// Set-of-bars views that list others many times over, each link sound: every walk takes each
// view once, so that a chain of six views each listing the next 50 times (50^5 paths) and four
// levels of 50 views each listing all 50 of the next convert and render within a second, and
// the labels count the bars of every path (the pointer laying counts its own list only; the
// arrow laying's 13 place holders count one each), a count beyond an int held at its end.
TEST_F(CadhostTest, FanOutsOfSetOfBarsViewsConvertAndRenderWithinASecond) {
  const std::string bars = "\xC3\xB8" "12";  // the label's diameter: a bar count, then "ø12"
  const struct {
    const char* view;  // 25 a pointer laying, 37 an arrow laying
    const char* line;
    int levels, width, times;
    std::vector<std::string> labels;
  } shapes[] = {
      // The line: 2 * (2 * 3)^2 * 13; the bar mark: its other 64 bars as well.
      {"37", "36", 3, 2, 3, {" 936" + bars + "<", " 1000" + bars + ","}},
      {"37", "36", 6, 1, 50, {" 650" + bars + "<", " 81250000" + bars + "<", " 2147483647" + bars + ","}},
      {"37", "36", 4, 50, 1, {" 81250000" + bars + "<", " 81250064" + bars + ","}},
      {"25", "24", 6, 1, 50, {}},
      {"25", "24", 4, 50, 1, {}},
  };
  for (const auto& shape : shapes) {
    const std::string file = fannedOut(shape.view, shape.line, shape.levels, shape.width, shape.times);
    SCOPED_TRACE(file);
    double cpu = 0.0;
    cpuSecondsSince(cpu);
    for (const std::string& arguments : {"convert " + file + " out.dxf", "convert " + file + " out.cdw",
                                        "render " + file + " -o out.svg"}) {
      const Result run = cadhost(arguments);
      EXPECT_LT(cpuSecondsSince(cpu), kFanOutSeconds) << arguments;
      EXPECT_EQ(run.status, 0) << arguments << "\n" << run.err;
      EXPECT_FALSE(sanitizerSpoke(run)) << run.err;
    }
    const std::string svg = readFile(m_folder / "out.svg");
    for (const std::string& label : shape.labels) EXPECT_NE(svg.find(label), std::string::npos) << label;
  }
}

}  // namespace
