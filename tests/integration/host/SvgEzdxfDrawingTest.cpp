// A drawing made by an independent DXF library drawn as other viewers draw it: the index and
// true colours, the file's order, proxies by their proxy graphics; and its colours kept
// through both file formats.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "AcDbDatabase.h"
#include "DrawingFile.h"
#include "EzdxfAudit.h"
#include "HostReadReport.h"
#include "SvgRenderer.h"

namespace {

// Lines in index colours 1-255 (colour i at y = -i), a true-colour line on a magenta layer and
// a line on a true-colour layer, a solid hatch on a later layer with a text after it on an
// earlier one, and two proxies: one with graphics (blue polyline from (70,0) to (80,10)), one
// without. The library does not write proxy graphics, so they are put into the file after it.
const char kMakeDrawing[] = R"(import sys, struct, ezdxf
doc = ezdxf.new('R2010')
msp = doc.modelspace()
doc.layers.add('A', color=7)
doc.layers.add('Magenta', color=6)
doc.layers.add('Teal').rgb = (0, 128, 128)
doc.layers.add('Z-Later', color=3)
doc.layers.add('Proxies', color=1)
for i in range(1, 256):
    msp.add_line((0, -i), (10, -i), dxfattribs={'layer': 'A', 'color': i})
msp.add_line((20, 0), (30, 0), dxfattribs={'layer': 'Magenta', 'true_color': 0xFF8000})
msp.add_line((20, -2), (30, -2), dxfattribs={'layer': 'Teal'})
hatch = msp.add_hatch(color=3, dxfattribs={'layer': 'Z-Later'})
hatch.paths.add_polyline_path([(40, 0), (60, 0), (60, 20), (40, 20)])
msp.add_text('over the hatch', dxfattribs={'layer': 'A', 'height': 2, 'insert': (42, 10)})
for _ in range(2):
    msp.new_entity('ACAD_PROXY_ENTITY', {'layer': 'Proxies'})
doc.saveas(sys.argv[1])
def command(kind, data):
    return struct.pack('<ii', 8 + len(data), kind) + data
body = command(14, struct.pack('<i', 5)) + command(6, struct.pack('<i6d', 2, 70, 0, 0, 80, 10, 0))
graphics = struct.pack('<ii', 8 + len(body), 2) + body
text = open(sys.argv[1]).read()
marker = 'ACAD_PROXY_ENTITY\n'
at = text.index('  8\nProxies\n', text.index(marker)) + len('  8\nProxies\n')
own = '100\nAcDbProxyEntity\n 90\n498\n 91\n499\n 92\n%d\n310\n%s\n 93\n0\n 95\n0\n 70\n0\n' % (len(graphics), graphics.hex().upper())
open(sys.argv[1], 'w').write(text[:at] + own + text[at:])
)";

std::string temporaryPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("cadhost-svg-" + std::to_string(getpid()) + "-" + name))
      .string();
}

// A text made before a solid hatch that it lies on, moved above it by the sort table, and a
// line made last that the table does not name: it sorts by its own handle, below the text.
const char kMakeSortedDrawing[] = R"(import sys, ezdxf
doc = ezdxf.new('R2010')
msp = doc.modelspace()
text = msp.add_text('over the hatch', dxfattribs={'height': 2, 'insert': (42, 10)})
hatch = msp.add_hatch(color=3)
hatch.paths.add_polyline_path([(40, 0), (60, 0), (60, 20), (40, 20)])
msp.add_line((40, 30), (60, 30), dxfattribs={'color': 5})
msp.set_redraw_order([(text.dxf.handle, 'FFFF')])
doc.saveas(sys.argv[1])
)";

struct EzdxfPicture : ::testing::Test {
  std::string dxf = temporaryPath("made.dxf");

  virtual const char* makeDrawing() const { return kMakeDrawing; }

  void SetUp() override {
    if (!testsupport::ezdxfAvailable())
      GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf (Debian package python3-ezdxf)";
    const std::string script = temporaryPath("make.py");
    std::ofstream(script) << makeDrawing();
    std::string output;
    const int status = testsupport::ezdxfRunScript(script, {dxf}, output);
    std::remove(script.c_str());
    ASSERT_EQ(status, 0) << output;
  }
  void TearDown() override { std::remove(dxf.c_str()); }

  static std::string render(const std::string& path, SvgNotDrawn& notDrawn) {
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> db = openDrawing(path, report);
    EXPECT_TRUE(db != nullptr) << path;
    if (db == nullptr) return {};
    std::string svg, error;
    EXPECT_TRUE(renderModelSpaceSvg(*db, svg, error, SvgBackground::kDefault, &notDrawn)) << error;
    return svg;
  }
};

TEST_F(EzdxfPicture, ColoursOrderAndProxiesAreDrawnAsOtherViewersDrawThem) {
  SvgNotDrawn notDrawn;
  const std::string svg = render(dxf, notDrawn);
  const std::pair<int, const char*> indexColours[] = {
      {1, "#ff0000"},  {2, "#ffff00"},  {3, "#00ff00"},  {5, "#0000ff"},  {7, "#ffffff"},
      {8, "#808080"},  {9, "#c0c0c0"},  {30, "#ff7f00"}, {42, "#a57c00"}, {250, "#333333"},
      {254, "#bebebe"}, {255, "#ffffff"}};
  for (const auto& [index, colour] : indexColours) {
    const std::string line = "<path d=\"M0," + std::to_string(index) + "l10,0\" stroke=\"" + colour + "\"";
    EXPECT_NE(svg.find(line), std::string::npos) << line;
  }
  EXPECT_NE(svg.find("<path d=\"M20,0l10,0\" stroke=\"#ff8000\""), std::string::npos);
  EXPECT_NE(svg.find("<path d=\"M20,2l10,0\" stroke=\"#008080\""), std::string::npos);
  // The text comes after the hatch that it lies on, though its layer was drawn on first.
  const auto hatch = svg.find("<g class=\"layer-Z-Later\""), text = svg.find(">over the hatch</text>");
  ASSERT_NE(hatch, std::string::npos) << svg;
  EXPECT_LT(svg.find("<g class=\"layer-A\""), hatch);
  EXPECT_GT(text, hatch);
  // The proxy with graphics in their colour on its layer; the other one counted.
  EXPECT_NE(svg.find("<g class=\"layer-Proxies\" data-layer=\"Proxies\">\n<path d=\"M70,0l10,-10\" "
                     "stroke=\"#0000ff\""),
            std::string::npos)
      << svg;
  EXPECT_EQ(notDrawn, (SvgNotDrawn{{"ACAD_PROXY_ENTITY", 1}}));
}

TEST_F(EzdxfPicture, TrueColoursSurviveBothFileFormats) {
  SvgNotDrawn notDrawn;
  const std::string original = render(dxf, notDrawn);
  for (const char* extension : {".cdw", ".dxf"}) {
    SCOPED_TRACE(extension);
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> db = openDrawing(dxf, report);
    ASSERT_TRUE(db != nullptr);
    const std::string copy = temporaryPath(std::string("copy") + extension);
    std::string error;
    ASSERT_TRUE(saveDrawing(*db, copy, error)) << error;
    // Whole, proxies included: a proxy read from another program's DXF keeps its layer.
    EXPECT_TRUE(render(copy, notDrawn) == original);
    EXPECT_EQ(notDrawn, (SvgNotDrawn{{"ACAD_PROXY_ENTITY", 1}}));
    std::remove(copy.c_str());
  }
}

struct EzdxfSortedPicture : EzdxfPicture {
  const char* makeDrawing() const override { return kMakeSortedDrawing; }
};

TEST_F(EzdxfSortedPicture, SortTableOrdersTheDrawingThroughBothFileFormats) {
  const std::string cdw = temporaryPath("sorted.cdw"), back = temporaryPath("sorted.dxf");
  {
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> db = openDrawing(dxf, report);
    ASSERT_TRUE(db != nullptr);
    std::string error;
    ASSERT_TRUE(saveDrawing(*db, cdw, error)) << error;
    db = openDrawing(cdw, report);
    ASSERT_TRUE(db != nullptr);
    ASSERT_TRUE(saveDrawing(*db, back, error)) << error;
  }
  for (const std::string& path : {dxf, cdw, back}) {
    SCOPED_TRACE(path);
    SvgNotDrawn notDrawn;
    const std::string svg = render(path, notDrawn);
    const auto hatch = svg.find("<path"), line = svg.find("<path d=\"M40,-30l20,0\""),
               text = svg.find(">over the hatch</text>");
    ASSERT_NE(hatch, std::string::npos) << svg;
    ASSERT_NE(line, std::string::npos) << svg;
    EXPECT_LT(hatch, line);
    EXPECT_LT(line, text);
  }
  // The table as another program reads it.
  std::string output;
  EXPECT_EQ(testsupport::ezdxfAudit(back, output,
                                    "order = dict(doc.modelspace().get_redraw_order())\n"
                                    "print('sorted', [h for h, s in order.items() if s == 'FFFF'])\n"),
            0)
      << output;
  EXPECT_NE(output.find("sorted ['"), std::string::npos) << output;
  std::remove(cdw.c_str());
  std::remove(back.c_str());
}

}  // namespace
