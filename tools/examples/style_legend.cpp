// Draws a legend of every reinforcement style and every mesh style of a drawing, as a
// companion application shows them: one short line per line kind, drawn after the style put
// the kind on the draw context (set_RcLine, set_MeshLine), with the kind's number and name
// beside it, and one sample text per text kind, drawn with the text style the style set up
// for it (set_RcText, set_Textstyle). Each legend is one SVG of the host's renderer:
// OUTFOLDER/legend-rc-<style>.svg and OUTFOLDER/legend-mesh-<style>.svg, names made safe
// for files. A drawing without styles writes nothing. The styles are only read (and open
// for read while their legend is drawn): a drawing without mesh styles gets none made.
//
// Usage: style_legend DRAWING OUTFOLDER
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGiCommonDraw.h"
#include "AcGiGeometry.h"
#include "AcGiSubEntityTraits.h"
#include "AcGiTextStyle.h"
#include "AcRxDynamicLinker.h"
#include "DrawingFile.h"
#include "OutputFile.h"
#include "SvgRenderer.h"
#include "TRV_CMSEnums.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcEnums.h"
#include "TRV_CRcStyle.h"
#include "module_linking.h"
#include "trv_meshstyles.h"
#include "trv_module_list.h"
#include "trv_rcstyles.h"

namespace fs = std::filesystem;

namespace {

const char* const kRcLineNames[TRV_CRcEnums::kNrOfLines] = {
    "bar polyline, view types 0 and 3", "acute arcs, view type 0", "bar polyline, view type 1",
    "acute arcs, view type 1", "frame of a bar-mark text block", "couplers", "threads", "anchor nuts",
    "line to an addition text", "bending-diameter additions", "end markers", "bar polyline, view type 2",
    "acute arcs, view type 2", "bar polyline, view type 8", "cut display of single bars",
    "spiral dimensions, set lines", "arrows of set views", "BV2 marks and arrows", "bending symbols",
    "BV2 marks", "offsets, S1 arrows, harp marks", "frame of other text blocks", "cut markers",
    "arrows and cut markers", "BV3 and S1 arrows", "laying line of set lists", "arrow to the bar mark",
    "not used", "not used"};

const char* const kRcTextNames[TRV_CRcEnums::kNrOfTexts] = {
    "label with bar mark", "not used", "count and diameter, view type 0", "not used",
    "distance, view types 0 to 2", "count and diameter, view type 3", "not used",
    "dimensions, view type 0", "not used", "STVAR caption", "STVAR table", "bending diameter",
    "additions", "distance, view type 3", "free text, view type 3", "free text, shapes 12 and 38",
    "count with bar mark", "comment", "end markers", "count and diameter, view type 2",
    "dimensions, other view types", "not used", "not used", "label without bar mark",
    "free text without bar mark", "count and diameter without bar mark", "distance without bar mark",
    "count without bar mark", "lap lengths, spiral dimensions"};

const char* const kMeshLineNames[TRV_CMSEnums::kNrOfLines] = {
    "mesh lines, view 0", "diagonals, view 0", "lap lengths, view 0", "label frames, view 0",
    "single bars", "drawing-mesh dimensions", "excess parts, view 0", "field outline",
    "mesh lines, view 1", "diagonals, view 1", "lap lengths, view 1", "label frames, view 1",
    "excess parts, view 1", "mesh lines, view 2", "diagonals, view 2", "section arrow",
    "label frames, view 2", "polyline, view type 1", "polyline, other view types",
    "label frames, view 4", "bending additions", "end markers", "label frames, view 3",
    "text-block arrow", "cut markers"};

const char* const kMeshTextNames[TRV_CMSEnums::kNrOfTexts] = {
    "position, view 0", "count, view 0", "text, view 0", "mesh type, view 0", "size, view 0",
    "lap length, view 0", "lap-length flag, view 0", "drawing-mesh dimensions",
    "position, view 1", "count, view 1", "text, view 1", "mesh type, view 1", "size, view 1",
    "lap length, view 1", "lap-length flag, view 1", "position, view 2", "count, view 2",
    "text, view 2", "mesh type, view 2", "size, view 2", "lap length, view 2", "laying direction",
    "position, view 4", "text, view 4", "mesh type, view 4", "size, view 4", "stirrup bend",
    "bar-mark dimensions", "bending diameter", "end markers", "position, view 3", "count, view 3",
    "text, view 3", "mesh type, view 3", "size, view 3"};

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof(text), pattern, value);
  return text;
}

std::string weightText(AcDb::LineWeight weight) {
  switch (weight) {
    case AcDb::kLnWtByLayer: return "lineweight by layer";
    case AcDb::kLnWtByBlock: return "lineweight by block";
    case AcDb::kLnWtByLwDefault: return "default lineweight";
    default: return format("%.2f mm", static_cast<int>(weight) / 100.0);
  }
}

std::string describe(const TRV_CStyleLine& line) {
  std::string text = (line.m_Linetype.IsEmpty() ? std::string("(no linetype)") : std::string(line.m_Linetype)) +
                     ", colour " + std::to_string(line.m_Color) + ", " + weightText(line.m_LineWeight);
  if (!trv_isUnsetDouble(line.m_Length)) text += format(", length %g", line.m_Length);
  return text;
}

std::string describe(const TRV_CStyleText& text) {
  return (text.m_Textstyle.IsEmpty() ? std::string("(no text style)") : std::string(text.m_Textstyle)) +
         format(", %g mm", text.m_Height) + ", colour " + std::to_string(text.m_Color);
}

// What a legend shows of one style: the names of its kinds and how to apply each.
struct LegendContent {
  std::string title;
  std::vector<const char*> lineNames;
  std::vector<const char*> textNames;
  // Puts line kind `kind` on the traits.
  std::function<void(AcGiCommonDraw*, const AcDbEntity*, int)> applyLine;
  // Puts text kind `kind` on the traits and answers the text style set up for it.
  std::function<const AcGiTextStyle&(AcGiCommonDraw*, int)> applyText;
  std::function<std::string(int)> describeLine;
  std::function<std::string(int)> describeText;
};

// Sizes on paper, in millimetres; the drawing's scale turns them into drawing units.
constexpr double kTitleHeight = 5.0;
constexpr double kLabelHeight = 2.5;
constexpr double kRowPitch = 7.0;
constexpr double kSampleLine = 20.0;
constexpr double kTextColumn = 170.0;
constexpr double kSampleColumn = 55.0;  // from the text column: after the record's description

// The length of one repetition of a linetype's dashes; 0 for none or a continuous line.
double patternLength(AcDbObjectId linetypeId) {
  AcDbLinetypeTableRecord* linetype = nullptr;
  if (linetypeId.isNull() || acdbOpenObject(linetype, linetypeId, AcDb::kForRead) != Acad::eOk) return 0.0;
  const double length = linetype->patternLength();
  linetype->close();
  return length;
}

// The legend as an entity that the host's renderer draws: it is never added to the drawing.
class StyleLegend : public AcDbEntity {
 public:
  explicit StyleLegend(const LegendContent& content) : m_content(content) {}

  Adesk::Boolean worldDraw(AcGiWorldDraw* draw) override {
    // Paper millimetres in drawing units, by the drawing's own text-size rule.
    const double mm = getScaledTextSize(draw, 1.0, 1.0);
    AcGiGeometry& geometry = draw->geometry();
    const AcGeVector3d normal = AcGeVector3d::kZAxis, along = AcGeVector3d::kXAxis;
    auto plain = [&] {
      AcGiSubEntityTraits& traits = draw->subEntityTraits();
      traits.setColor(7);
      traits.setLineType(AcDbObjectId::kNull);
      traits.setLineWeight(AcDb::kLnWtByLwDefault);
    };
    auto label = [&](double x, double y, double height, const std::string& text) {
      geometry.text(AcGePoint3d(x * mm, y * mm, 0), normal, along, height * mm, 1.0, 0.0, text.c_str());
    };

    plain();
    label(0, 0, kTitleHeight, m_content.title);
    label(0, -2 * kRowPitch, kLabelHeight * 1.4, "Line kinds");

    // Each sample line long enough for two repetitions of its linetype's pattern (at least
    // two dashes), the labels in one column after the longest.
    const int lineKinds = static_cast<int>(m_content.lineNames.size());
    std::vector<double> sampleLength(lineKinds, kSampleLine);
    for (int kind = 0; kind < lineKinds; ++kind) {
      m_content.applyLine(draw, this, kind);
      const AcGiSubEntityTraits& traits = draw->subEntityTraits();
      const double pattern = patternLength(traits.lineTypeId()) * traits.lineTypeScale() / mm;
      sampleLength[kind] = std::max(kSampleLine, 2 * pattern + kLabelHeight);
    }
    const double labelColumn = *std::max_element(sampleLength.begin(), sampleLength.end()) + 4;
    double y = -3 * kRowPitch;
    for (int kind = 0; kind < lineKinds; ++kind) {
      m_content.applyLine(draw, this, kind);
      const AcGePoint3d ends[2] = {AcGePoint3d(0, (y + kLabelHeight / 2) * mm, 0),
                                   AcGePoint3d(sampleLength[kind] * mm, (y + kLabelHeight / 2) * mm, 0)};
      geometry.polyline(2, ends);
      plain();
      label(labelColumn, y, kLabelHeight,
            "Line " + std::to_string(kind) + ": " + m_content.lineNames[kind] + " - " +
                m_content.describeLine(kind));
      y -= kRowPitch;
    }

    // A row as high as its tallest text: a sample taller than the description lowers its
    // row's baseline, so that it stays below the row above.
    const double textColumn = std::max(kTextColumn, labelColumn + kTextColumn - kSampleLine - 4);
    label(textColumn, -2 * kRowPitch, kLabelHeight * 1.4, "Text kinds");
    y = -3 * kRowPitch;
    for (int kind = 0; kind < static_cast<int>(m_content.textNames.size()); ++kind) {
      const double sampleHeight = m_content.applyText(draw, kind).textSize() / mm;
      y -= std::max(0.0, sampleHeight - kLabelHeight);
      plain();
      label(textColumn, y, kLabelHeight, m_content.describeText(kind));
      const AcGiTextStyle& style = m_content.applyText(draw, kind);
      const std::string sample = "Text " + std::to_string(kind) + ": " + m_content.textNames[kind];
      geometry.text(AcGePoint3d((textColumn + kSampleColumn) * mm, y * mm, 0), normal, along, sample.c_str(), -1,
                    Adesk::kFalse, style);
      plain();
      y -= kRowPitch;
    }
    return Adesk::kTrue;
  }

 private:
  const LegendContent& m_content;
};

LegendContent rcContent(const TRV_CRcStyle& style, const std::string& name) {
  LegendContent content;
  content.title = "Reinforcement style " + name;
  content.lineNames.assign(std::begin(kRcLineNames), std::end(kRcLineNames));
  content.textNames.assign(std::begin(kRcTextNames), std::end(kRcTextNames));
  content.applyLine = [&style](AcGiCommonDraw* draw, const AcDbEntity* entity, int kind) {
    style.set_RcLine(draw, entity, static_cast<TRV_CRcEnums::LineName>(kind));
  };
  content.applyText = [&style](AcGiCommonDraw* draw, int kind) -> const AcGiTextStyle& {
    return style.set_RcText(draw, static_cast<TRV_CRcEnums::TextName>(kind), 1.0);
  };
  content.describeLine = [&style](int kind) { return describe(style.getRcLine(kind)); };
  content.describeText = [&style](int kind) { return describe(style.getRcText(kind)); };
  return content;
}

LegendContent meshContent(const TRV_CMeshStyle& style, const std::string& name) {
  LegendContent content;
  content.title = "Mesh style " + name;
  content.lineNames.assign(std::begin(kMeshLineNames), std::end(kMeshLineNames));
  content.textNames.assign(std::begin(kMeshTextNames), std::end(kMeshTextNames));
  content.applyLine = [&style](AcGiCommonDraw* draw, const AcDbEntity* entity, int kind) {
    style.set_MeshLine(draw, entity, static_cast<TRV_CMSEnums::LineName>(kind), 1);
  };
  content.applyText = [&style](AcGiCommonDraw* draw, int kind) -> const AcGiTextStyle& {
    return style.set_Textstyle(draw, static_cast<TRV_CMSEnums::TextName>(kind), 1.0);
  };
  content.describeLine = [&style](int kind) { return describe(style.getMSLine(kind)); };
  content.describeText = [&style](int kind) { return describe(style.getMSText(kind)); };
  return content;
}

// The names of the entries of the named-objects dictionary's entry `dictionaryName`, sorted;
// none when it is missing.
std::vector<std::string> styleNames(AcDbDatabase& db, const char* dictionaryName) {
  std::vector<std::string> names;
  AcDbDictionary* named = nullptr;
  if (db.getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk) return names;
  AcDbObject* entry = nullptr;
  if (named->getAt(dictionaryName, entry, AcDb::kForRead) == Acad::eOk) {
    if (AcDbDictionary* styles = AcDbDictionary::cast(entry)) {
      std::unique_ptr<AcDbDictionaryIterator> it(styles->newIterator());
      for (; it && !it->done(); it->next()) names.push_back(it->name());
    }
    entry->close();
  }
  named->close();
  std::sort(names.begin(), names.end());
  return names;
}

// Letters, digits, '-' and '_' stay; anything else becomes '_'. A name that another style's
// name already took gets "-2", "-3", ...
std::string fileNameFor(const std::string& kind, const std::string& style, std::set<std::string>& taken) {
  std::string safe;
  for (char c : style) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    safe += keep ? c : '_';
  }
  if (safe.empty()) safe = "_";
  std::string file = "legend-" + kind + "-" + safe + ".svg";
  for (int n = 2; taken.count(file); ++n) file = "legend-" + kind + "-" + safe + "-" + std::to_string(n) + ".svg";
  taken.insert(file);
  return file;
}

bool writeLegend(AcDbDatabase& db, const LegendContent& content, const fs::path& file) {
  StyleLegend legend(content);
  legend.setDatabaseDefaults(&db);
  SvgRenderer renderer(db);
  renderer.drawEntity(&legend);
  std::string error;
  if (!writeOutputFile(file.string(), renderer.document(), error)) {
    std::fprintf(stderr, "style_legend: %s\n", error.c_str());
    return false;
  }
  std::printf("%s: %zu line kinds, %zu text kinds\n", file.filename().c_str(), content.lineNames.size(),
              content.textNames.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: style_legend DRAWING OUTFOLDER\n");
    return 2;
  }
  const std::string path = argv[1];
  const fs::path folder = argv[2];
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "style_legend: %s is not a folder\n", folder.c_str());
    return 2;
  }

  const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
  for (const char* name : kTrvModules) {
    const std::string module = std::string(name) + ".dbx";
    if (!acrxDynamicLinker->loadModule((bin / module).c_str(), false)) {
      std::fprintf(stderr, "style_legend: cannot load %s: %s\n", module.c_str(),
                   acrxDynamicLinker->lastError().c_str());
      return 1;
    }
  }

  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = openDrawing(path, report);
  std::istringstream problems(report.text());
  for (std::string line; std::getline(problems, line);)
    std::fprintf(stderr, "style_legend: %s: %s\n", path.c_str(), line.c_str());
  if (!db) return 1;
  // The styles size their lines and texts by the working drawing's scale.
  acdbHostApplicationServices()->setWorkingDatabase(db.get());

  bool ok = true;
  std::set<std::string> taken;
  for (const std::string& name : styleNames(*db, kTrvRcStyleDictionary)) {
    const TRV_CRcStyle* found = get_RcStyleObj(name.c_str(), db.get());
    TRV_CRcStyle* style = nullptr;
    if (found == nullptr || acdbOpenObject(style, found->objectId(), AcDb::kForRead) != Acad::eOk) {
      std::fprintf(stderr, "style_legend: %s: reinforcement style %s cannot be read\n", path.c_str(), name.c_str());
      ok = false;
      continue;
    }
    ok = writeLegend(*db, rcContent(*style, name), folder / fileNameFor("rc", name, taken)) && ok;
    style->close();
  }
  for (const std::string& name : styleNames(*db, kTrvMeshStyleDictionary)) {
    const TRV_CMeshStyle* found = get_MeshStyleObj(name.c_str(), db.get());
    TRV_CMeshStyle* style = nullptr;
    if (found == nullptr || acdbOpenObject(style, found->objectId(), AcDb::kForRead) != Acad::eOk) {
      std::fprintf(stderr, "style_legend: %s: mesh style %s cannot be read\n", path.c_str(), name.c_str());
      ok = false;
      continue;
    }
    ok = writeLegend(*db, meshContent(*style, name), folder / fileNameFor("mesh", name, taken)) && ok;
    style->close();
  }

  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  return ok && report.ok() ? 0 : 1;
}
