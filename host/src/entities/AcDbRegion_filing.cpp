// Records of the region.
//   DWG: Int32 outline point count and a Point3d each, Vector3d normal.
//   DXF: REGION (HostDxfCommon.h): the outline as an ACIS body (text format, version 700)
//        of one planar face whose loop runs through the outline with straight edges.
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbRegion.h"
#include "AcGeContext.h"
#include "HostCurveMath.h"
#include "HostDxfCommon.h"

using namespace host::filing;

namespace {

constexpr int kSatVersion = 700;
constexpr std::size_t kMaxPiece = 255;  // bytes of a DXF text group

// ---- the text of the body ----

std::string number(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string triple(double x, double y, double z) { return number(x) + " " + number(y) + " " + number(z); }
std::string ref(std::size_t index) { return '$' + std::to_string(index); }

// The region's face: its loop runs counter-clockwise about the plane normal.
std::vector<std::string> satLines(const std::vector<AcGePoint3d>& outline, const AcGeVector3d& regionNormal) {
  std::vector<std::string> lines = {
      std::to_string(kSatVersion) + " 0 1 0 ",
      "@8 CAD host @12 ACIS 7.00 NT @24 Thu Jan 01 00:00:00 1970 ",
      "1 9.9999999999999995e-007 1e-010 ",
  };
  if (outline.empty()) {
    lines.push_back("body $-1 -1 $-1 $-1 $-1 $-1 #");
    lines.push_back("End-of-ACIS-data ");
    return lines;
  }
  const AcGeVector3d normal =
      host::curve::polygonNormal(outline).dotProduct(regionNormal) < 0.0 ? -regionNormal : regionNormal;
  AcGeVector3d xAxis;
  AcGeContext::gOrthoVector(normal, xAxis);
  const std::size_t n = outline.size();
  // Records 0-5, then per outline point a coedge, edge, vertex, point and straight curve.
  const auto coedge = [](std::size_t i) { return 6 + 5 * i; };
  lines.push_back("body $-1 -1 $-1 $1 $-1 $-1 #");
  lines.push_back("lump $-1 -1 $-1 $-1 $2 $0 #");
  lines.push_back("shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #");
  lines.push_back("face $-1 -1 $-1 $-1 $4 $2 $-1 $5 forward double out #");
  lines.push_back("loop $-1 -1 $-1 $-1 " + ref(coedge(0)) + " $3 #");
  const AcGePoint3d& root = outline.front();
  lines.push_back("plane-surface $-1 -1 $-1 " + triple(root.x, root.y, root.z) + " " +
                  triple(normal.x, normal.y, normal.z) + " " + triple(xAxis.x, xAxis.y, xAxis.z) +
                  " forward_v I I I I #");
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t next = (i + 1) % n, previous = (i + n - 1) % n;
    const AcGePoint3d& p = outline[i];
    AcGeVector3d direction = outline[next] - p;
    const double length = direction.length();
    direction = length > 0.0 ? direction / length : xAxis;
    const std::size_t c = coedge(i);
    lines.push_back("coedge $-1 -1 $-1 " + ref(coedge(next)) + " " + ref(coedge(previous)) + " $-1 " + ref(c + 1) +
                    " forward $4 $-1 #");
    lines.push_back("edge $-1 -1 $-1 " + ref(c + 2) + " 0 " + ref(coedge(next) + 2) + " " + number(length) + " " +
                    ref(c) + " " + ref(c + 4) + " forward @7 unknown #");
    lines.push_back("vertex $-1 -1 $-1 " + ref(c + 1) + " " + ref(c + 3) + " #");
    lines.push_back("point $-1 -1 $-1 " + triple(p.x, p.y, p.z) + " #");
    lines.push_back("straight-curve $-1 -1 $-1 " + triple(p.x, p.y, p.z) + " " +
                    triple(direction.x, direction.y, direction.z) + " I I #");
  }
  lines.push_back("End-of-ACIS-data ");
  return lines;
}

// The file form of the text: each byte turned as DXF keeps ACIS text; 'A' becomes "^ ",
// since a caret alone starts a control character in DXF.
std::string encode(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == ' ') out += ' ';
    else if (c == '_') out += '@';
    else if (c == '@') out += '_';
    else if (c >= 0x41 && c <= 0x5E) {
      out += static_cast<char>(0x9F - c);
      if (c == 'A') out += ' ';
    } else {
      out += static_cast<char>(c ^ 0x5F);
    }
  }
  return out;
}

std::string decode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == ' ') out += ' ';
    else if (c == '@') out += '_';
    else if (c == '_') out += '@';
    else if (c >= 0x41 && c <= 0x5E) {
      out += static_cast<char>(0x9F - c);
      if (c == 0x5E && i + 1 < text.size() && text[i + 1] == ' ') ++i;
    } else {
      out += static_cast<char>(c ^ 0x5F);
    }
  }
  return out;
}

// ---- reading the body back ----

using Record = std::vector<std::string>;

// The records of the text after its three header lines: tokens up to each "#". Strings
// ("@7 unknown") are one token.
bool parseRecords(const std::vector<std::string>& lines, int& version, std::vector<Record>& records) {
  if (lines.size() < 3) return false;
  version = std::atoi(lines[0].c_str());
  std::string text;
  for (std::size_t i = 3; i < lines.size(); ++i) text += lines[i] + " ";
  Record record;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string token = text.substr(i, end - i);
    if (token.size() > 1 && token[0] == '@') {
      const std::size_t length = static_cast<std::size_t>(std::atol(token.c_str() + 1));
      if (end + 1 + length > text.size()) return false;
      token = text.substr(end + 1, length);
      end = end + 1 + length;
    } else if (token == "#") {
      records.push_back(std::move(record));
      record.clear();
      if (records.size() > static_cast<std::size_t>(kMaxCount)) return false;
      i = end;
      continue;
    } else if (token.rfind("End-of-", 0) == 0) {
      break;
    }
    record.push_back(std::move(token));
    i = end;
  }
  return true;
}

class Body {
 public:
  Body(const std::vector<Record>& records, std::size_t first) : m_records(records), m_first(first) {}

  // The record a reference token ("$n") of the given record field reaches, of the type;
  // null otherwise.
  const Record* follow(const Record& record, std::size_t field, const char* type) const {
    const std::size_t at = m_first + field;
    if (at >= record.size() || record[at].size() < 2 || record[at][0] != '$') return nullptr;
    const long index = std::atol(record[at].c_str() + 1);
    if (index < 0 || static_cast<std::size_t>(index) >= m_records.size()) return nullptr;
    const Record& target = m_records[static_cast<std::size_t>(index)];
    return !target.empty() && target[0] == type ? &target : nullptr;
  }
  bool isNull(const Record& record, std::size_t field) const {
    const std::size_t at = m_first + field;
    return at < record.size() && record[at] == "$-1";
  }
  bool numbers(const Record& record, std::size_t field, double* values, int count) const {
    for (int k = 0; k < count; ++k) {
      const std::size_t at = m_first + field + static_cast<std::size_t>(k);
      if (at >= record.size()) return false;
      const std::string& token = record[at];
      if (std::from_chars(token.data(), token.data() + token.size(), values[k]).ec != std::errc()) return false;
    }
    return true;
  }
  std::string word(const Record& record, std::size_t field) const {
    const std::size_t at = m_first + field;
    return at < record.size() ? record[at] : std::string();
  }

 private:
  const std::vector<Record>& m_records;
  std::size_t m_first;  // where a record's data starts after its type and attribute
};

// The outline of a body of one planar face with one loop of straight edges. False for any
// other body; an empty body gives an empty outline.
bool readOutline(const std::vector<Record>& records, int version, std::vector<AcGePoint3d>& outline,
                 AcGeVector3d& normal) {
  outline.clear();
  if (version < kSatVersion || records.empty() || records[0].empty() || records[0][0] != "body") return false;
  // Data fields after type, attribute and id: pattern, then the references of each type.
  const Body body(records, 3);
  const Record& top = records[0];
  if (body.isNull(top, 1)) return true;  // no lump: a null region
  const Record* lump = body.follow(top, 1, "lump");
  const Record* shell = lump ? body.follow(*lump, 2, "shell") : nullptr;
  const Record* face = shell ? body.follow(*shell, 3, "face") : nullptr;
  if (face == nullptr || !body.isNull(*lump, 1) || !body.isNull(*shell, 1) || !body.isNull(*face, 1)) return false;
  const Record* loop = body.follow(*face, 2, "loop");
  const Record* surface = body.follow(*face, 5, "plane-surface");
  double n[3];
  if (loop == nullptr || surface == nullptr || !body.isNull(*loop, 1) || !body.numbers(*surface, 4, n, 3))
    return false;
  normal.set(n[0], n[1], n[2]);
  if (body.word(*face, 6) == "reversed") normal = -normal;

  const Record* first = body.follow(*loop, 2, "coedge");
  const Record* coedge = first;
  while (coedge != nullptr) {
    const Record* edge = body.follow(*coedge, 4, "edge");
    if (edge == nullptr || body.follow(*edge, 6, "straight-curve") == nullptr) return false;
    const bool forward = body.word(*coedge, 5) == "forward";
    const Record* vertex = body.follow(*edge, forward ? 1 : 3, "vertex");
    const Record* point = vertex ? body.follow(*vertex, 2, "point") : nullptr;
    double p[3];
    if (point == nullptr || !body.numbers(*point, 1, p, 3)) return false;
    outline.emplace_back(p[0], p[1], p[2]);
    if (outline.size() > records.size()) return false;  // a loop that does not close
    coedge = body.follow(*coedge, 1, "coedge");
    if (coedge == first) break;
  }
  return coedge == first && outline.size() >= 3;
}

// The region's normal points up whichever way its outline runs.
AcGeVector3d upwards(AcGeVector3d normal) {
  if (normal.z < 0.0 || (normal.z == 0.0 && (normal.y < 0.0 || (normal.y == 0.0 && normal.x < 0.0)))) normal.negate();
  return normal;
}

}  // namespace

Acad::ErrorStatus AcDbRegion::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writeInt32(static_cast<Adesk::Int32>(m_outline.size()));
  for (const AcGePoint3d& point : m_outline) filer->writePoint3d(point);
  filer->writeVector3d(m_normal);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbRegion::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer); es != Acad::eOk) return es;
  Adesk::Int32 count = 0;
  if (!readDwgCount(filer, count, 1)) return filer->filerStatus();
  std::vector<AcGePoint3d> outline;
  for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
    AcGePoint3d point;
    filer->readPoint3d(&point);
    outline.push_back(point);
  }
  AcGeVector3d normal;
  filer->readVector3d(&normal);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  // A region has no outline (null) or one of at least three points.
  if (!usableNormal(normal) || count == 1 || count == 2) return badDwgRecord(filer);
  m_outline = std::move(outline);
  m_normal = normal;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(AcDb::kDxfSubclass, "AcDbModelerGeometry");
  filer->writeInt16(static_cast<AcDb::DxfCode>(70), 1);
  for (const std::string& line : satLines(m_outline, m_normal)) {
    const std::string text = encode(line);
    for (std::size_t start = 0; start == 0 || start < text.size(); start += kMaxPiece)
      filer->writeString(static_cast<AcDb::DxfCode>(start == 0 ? 1 : 3), text.substr(start, kMaxPiece).c_str());
  }
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbRegion::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbModelerGeometry"); es != Acad::eOk) return es;
  std::vector<std::string> lines;
  std::string piece;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  while (nextItem(filer, item, es)) {
    if (item.restype != 1 && item.restype != 3) continue;  // 70 format, 290/2 of later versions
    if (!takeText(item, piece)) return badDxfRecord(filer, item.restype);
    if (item.restype == 1 || lines.empty()) {
      if (lines.size() >= static_cast<std::size_t>(kMaxCount)) return badDxfRecord(filer, 1);
      lines.push_back(decode(piece));
    } else {
      lines.back() += decode(piece);
    }
  }
  if (es != Acad::eOk) return es;
  int version = 0;
  std::vector<Record> records;
  std::vector<AcGePoint3d> outline;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  // A body the host cannot hold (no text, curved edges, several faces) stays as it was read.
  if (!parseRecords(lines, version, records) || !readOutline(records, version, outline, normal) ||
      (!outline.empty() && !usableNormal(normal)))
    return Acad::eMakeMeProxy;
  m_outline = std::move(outline);
  m_normal = m_outline.empty() ? AcGeVector3d::kZAxis : upwards(normal);
  return Acad::eOk;
}
