#include "DxfReader.h"

#include <cmath>

#include "AcDbSymbolTable.h"
#include "DxfKeptGroups.h"
#include "HostDxfCommon.h"
#include "HostText.h"

namespace host::dxf {

namespace {

AcDb::AcDbDwgVersion versionOf(std::string_view acadver) {
  if (acadver == "AC1009") return AcDb::kDHL_1012;
  if (acadver == "AC1012") return AcDb::kDHL_1013;
  if (acadver == "AC1014") return AcDb::kDHL_1014;
  if (acadver == "AC1015") return AcDb::kDHL_1015;
  if (acadver > "AC1015") return AcDb::kDHL_1800;
  return AcDb::kDHL_1015;
}

}  // namespace

void DxfReader::readHeader(const Record& section) {
  // Every variable in file order; those the host writes itself by name only. A second text
  // also holds the values of the variables naming records, for when one of them names a
  // record the file does not hold: then it is written back as it came (applyHeader).
  DxfTagWriter kept, keptWithNames;
  bool keepsAny = false;
  const auto& tags = section.tags;
  for (std::size_t i = 1; i < tags.size();) {
    if (tags[i].code != 9) {
      ++i;  // groups before the first variable belong to none
      continue;
    }
    const std::string name(tags[i].value);
    std::size_t end = i + 1;
    while (end < tags.size() && tags[end].code != 9) ++end;
    // A variable is damaged as a record is: without a value (no reader takes it back), or
    // with one that does not suit its group (a real that is not finite, an integer beyond 32
    // bits).
    std::string problem;
    std::vector<HostDxfItem> items;
    if (end == i + 1) problem = " without a value";
    else if (std::string error; !toItems(tags, i + 1, end, items, error)) problem = ": " + error;
    if (!problem.empty()) {
      m_report.add("HEADER", "", tags[i].line, "variable " + name + problem + "; left out");
      i = end;
      continue;
    }
    std::vector<DxfTag>& values = m_header[name];
    values.assign(tags.begin() + static_cast<std::ptrdiff_t>(i + 1), tags.begin() + static_cast<std::ptrdiff_t>(end));
    const bool own = isHostHeaderVariable(name), withName = own && isHeaderRecordName(name);
    kept.write(9, name);
    keptWithNames.write(9, name);
    for (const DxfTag& tag : values) {
      if (!own) kept.write(tag.code, tag.value);
      if (!own || withName) keptWithNames.write(tag.code, tag.value);
    }
    keepsAny = keepsAny || !own;
    i = end;
  }
  if (keepsAny) m_db->hostKeptHeader() = kept.release();
  m_keptHeaderWithNames = keptWithNames.release();
  if (const DxfTag* version = headerTag("$ACADVER", 1)) {
    m_version = versionOf(version->value);
    // R13 and R14 records carry their subclass markers as R2000's do: such a file reads as any
    // other, and a record that lacks its markers is named on its own.
    if (version->value < "AC1015")
      m_report.notice("HEADER", "", version->line,
                      "DXF version " + std::string(version->value) +
                          " (R13 or R14) is read as its records are written; it is written as R2000");
  }
}

const DxfTag* DxfReader::headerTag(const std::string& name, int code) const {
  auto it = m_header.find(name);
  if (it == m_header.end()) return nullptr;
  for (const DxfTag& tag : it->second)
    if (tag.code == code) return &tag;
  return nullptr;
}

void DxfReader::headerProblem(const std::string& name) {
  m_report.add("HEADER", "", 0, "bad value of " + name + "; the default stays");
}

std::optional<std::int64_t> DxfReader::headerInteger(const std::string& name, int code, std::int64_t low,
                                                     std::int64_t high) {
  const DxfTag* tag = headerTag(name, code);
  std::int64_t value = 0;
  if (tag == nullptr) return std::nullopt;
  if (!tag->toInteger(value) || value < low || value > high) {
    headerProblem(name);
    return std::nullopt;
  }
  return value;
}

std::optional<double> DxfReader::headerReal(const std::string& name, int code) {
  const DxfTag* tag = headerTag(name, code);
  double value = 0.0;
  if (tag == nullptr) return std::nullopt;
  if (!tag->toDouble(value) || !std::isfinite(value)) {
    headerProblem(name);
    return std::nullopt;
  }
  return value;
}

// A point variable (10, 20, 30); the fallback for a missing one.
AcGeVector3d DxfReader::headerVector(const std::string& name, const AcGeVector3d& fallback) {
  auto x = headerReal(name, 10), y = headerReal(name, 20), z = headerReal(name, 30);
  if (!x || !y) return fallback;
  return AcGeVector3d(*x, *y, z ? *z : 0.0);
}

AcDbObjectId DxfReader::headerRecord(const std::string& name, int code, AcDbObjectId tableId, AcDbObjectId fallback) {
  const DxfTag* tag = headerTag(name, code);
  if (tag == nullptr) return fallback;
  const std::string wanted = tag->text();
  const AcDbObjectId id = host::filing::findRecord(tableId, wanted);
  if (id.isNull()) {
    // Some writers name a record they never write (a dimension style of their template):
    // nothing of the drawing is lost, and the name goes back as it came.
    m_report.notice("HEADER", "", 0,
                    name + " names " + host::quotedText(wanted) + ", which the file does not hold; kept as written");
    m_db->hostKeptHeader() = m_keptHeaderWithNames;
    return fallback;
  }
  return id;
}

// Records read their database's current records while they are read, as in a drawing the host
// opens (the .cdw reader sets them before its first record too): set once the tables are read,
// without a word; applyHeader sets them again, and names what the file lacks, at the end.
void DxfReader::presetCurrentRecords() {
  const auto found = [this](const char* name, int code, AcDbObjectId tableId) {
    const DxfTag* tag = headerTag(name, code);
    return tag == nullptr ? AcDbObjectId::kNull : host::filing::findRecord(tableId, tag->text());
  };
  if (const AcDbObjectId id = found("$CLAYER", 8, m_known.layerTable); !id.isNull()) m_db->setClayer(id);
  if (const AcDbObjectId id = found("$CELTYPE", 6, m_known.linetypeTable); !id.isNull()) m_db->setCeltype(id);
  const AcDbObjectId textStyle = found("$TEXTSTYLE", 7, m_known.textStyleTable);
  m_db->setTextstyle(!textStyle.isNull() ? textStyle : recordIn(m_known.textStyleTable, "Standard"));
  if (const AcDbObjectId id = found("$DIMSTYLE", 2, m_known.dimStyleTable); !id.isNull()) m_db->setDimstyle(id);
}

void DxfReader::applyHeader() {
  AcDbDatabase& db = *m_db;
  if (auto v = headerInteger("$TILEMODE", 70, 0, 1)) db.setTilemode(*v != 0);
  if (auto v = headerInteger("$LUPREC", 70, 0, 8)) db.setLuprec(static_cast<Adesk::Int16>(*v));
  if (auto v = headerInteger("$AUNITS", 70, 0, 4)) db.setAunits(static_cast<Adesk::Int16>(*v));
  if (auto v = headerReal("$LTSCALE", 40); v && *v > 0.0) db.setLtscale(*v);
  if (auto v = headerInteger("$PROXYGRAPHICS", 70, 0, 1)) db.setSaveProxyGraphics(*v != 0);
  if (auto v = headerInteger("$CECOLOR", 62, 0, 257)) db.setCecolor(AcCmColor(static_cast<Adesk::UInt16>(*v)));
  if (auto v = headerInteger("$DIMCLRD", 70, 0, 257)) db.setDimclrd(AcCmColor(static_cast<Adesk::UInt16>(*v)));
  const auto origin = [](const AcGeVector3d& v) { return AcGePoint3d(v.x, v.y, v.z); };
  db.setUcs(origin(headerVector("$UCSORG", AcGeVector3d(0, 0, 0))), headerVector("$UCSXDIR", AcGeVector3d(1, 0, 0)),
            headerVector("$UCSYDIR", AcGeVector3d(0, 1, 0)));
  db.setPucs(origin(headerVector("$PUCSORG", AcGeVector3d(0, 0, 0))),
             headerVector("$PUCSXDIR", AcGeVector3d(1, 0, 0)), headerVector("$PUCSYDIR", AcGeVector3d(0, 1, 0)));
  db.setClayer(headerRecord("$CLAYER", 8, m_known.layerTable, m_known.layerZero));
  db.setCeltype(headerRecord("$CELTYPE", 6, m_known.linetypeTable, m_known.byLayerLinetype));
  db.setTextstyle(headerRecord("$TEXTSTYLE", 7, m_known.textStyleTable,
                               recordIn(m_known.textStyleTable, "Standard")));
  db.setDimstyle(headerRecord("$DIMSTYLE", 2, m_known.dimStyleTable, recordIn(m_known.dimStyleTable, "Standard")));
}

}  // namespace host::dxf
