// Proxy graphics read back: each command of the binary form drawn on a world draw.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbSymbolTable.h"
#include "AcGiCommonDraw.h"
#include "AcGiGeometry.h"
#include "AcGiSubEntityTraits.h"
#include "HostProxyGraphics.h"

namespace {

using Command = HostProxyGraphicsCommand;

// Little-endian reader of one command's data; reads past its end fail and stay failed.
class CommandReader {
 public:
  CommandReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  bool ok() const { return m_ok; }
  std::int32_t int32() {
    std::uint32_t value = 0;
    if (take(4))
      for (int i = 0; i < 4; ++i) value |= std::uint32_t(m_data[m_at - 4 + i]) << (8 * i);
    return static_cast<std::int32_t>(value);
  }
  double real() {
    std::uint64_t bits = 0;
    if (take(8))
      for (int i = 0; i < 8; ++i) bits |= std::uint64_t(m_data[m_at - 8 + i]) << (8 * i);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  AcGePoint3d point() {
    const double x = real(), y = real(), z = real();
    return AcGePoint3d(x, y, z);
  }
  AcGeVector3d vector() {
    const double x = real(), y = real(), z = real();
    return AcGeVector3d(x, y, z);
  }
  // count points; a count larger than the data left fails.
  std::vector<AcGePoint3d> points(std::int32_t count) {
    std::vector<AcGePoint3d> list;
    if (count < 0 || static_cast<std::size_t>(count) > (m_size - m_at) / 24) m_ok = false;
    for (std::int32_t i = 0; m_ok && i < count; ++i) list.push_back(point());
    return list;
  }
  std::string text() {
    std::string s;
    while (m_at < m_size && m_data[m_at] != 0) s += static_cast<char>(m_data[m_at++]);
    return s;
  }

 private:
  bool take(std::size_t n) {
    if (!m_ok || m_size - m_at < n) return m_ok = false;
    m_at += n;
    return true;
  }

  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
  bool m_ok = true;
};

// The live record at the index, counting as the DXF writer writes the table, those left
// uncounted aside.
AcDbObjectId recordAt(AcDbDatabase* db, AcDbObjectId tableId, std::int32_t index,
                      std::initializer_list<AcDbObjectId> uncounted = {}) {
  const auto* table = db ? dynamic_cast<const AcDbSymbolTable*>(tableId.hostObject()) : nullptr;
  if (table == nullptr || index < 0) return AcDbObjectId::kNull;
  for (AcDbObjectId id : table->hostRecordIds()) {
    const AcDbObject* record = id.hostObject();
    if (record == nullptr || record->isErased()) continue;
    if (std::find(uncounted.begin(), uncounted.end(), id) != uncounted.end()) continue;
    if (index-- == 0) return id;
  }
  return AcDbObjectId::kNull;
}

AcDbObjectId linetypeAt(AcDbDatabase* db, std::int32_t index) {
  if (db == nullptr) return AcDbObjectId::kNull;
  if (index == kProxyGraphicsLinetypeByBlock) return db->byBlockLinetype();
  if (index == kProxyGraphicsLinetypeByLayer) return db->byLayerLinetype();
  return recordAt(db, db->linetypeTableId(), index, {db->byBlockLinetype(), db->byLayerLinetype()});
}

// A true colour command: the method in the top byte (0xC2 RGB, 0xC3 an index, 0xC0 by layer,
// 0xC1 by block).
void setTrueColor(AcGiSubEntityTraits& traits, std::uint32_t raw) {
  switch (raw >> 24) {
    case 0xC0: traits.setColor(256); break;
    case 0xC1: traits.setColor(0); break;
    case 0xC3: traits.setColor(static_cast<Adesk::UInt16>(raw & 0xFF)); break;
    default: traits.setTrueColor(AcCmEntityColor(raw >> 16 & 0xFF, raw >> 8 & 0xFF, raw & 0xFF)); break;
  }
}

// Sets a trait; false for a command that is not one.
bool applyTrait(Command type, CommandReader& in, AcGiSubEntityTraits& traits, AcDbDatabase* db, bool& fill) {
  switch (type) {
    case Command::kColor: traits.setColor(static_cast<Adesk::UInt16>(in.int32())); return true;
    case Command::kTrueColor: setTrueColor(traits, static_cast<std::uint32_t>(in.int32())); return true;
    case Command::kLayer:
      if (AcDbObjectId id = recordAt(db, db ? db->layerTableId() : AcDbObjectId::kNull, in.int32()); !id.isNull())
        traits.setLayer(id);
      return true;
    case Command::kLinetype:
      if (AcDbObjectId id = linetypeAt(db, in.int32()); !id.isNull()) traits.setLineType(id);
      return true;
    case Command::kMarker: traits.setSelectionMarker(in.int32()); return true;
    case Command::kFill: fill = in.int32() != 0; return true;
    case Command::kLineweight: traits.setLineWeight(static_cast<AcDb::LineWeight>(in.int32())); return true;
    case Command::kLinetypeScale: traits.setLineTypeScale(in.real()); return true;
    case Command::kThickness: traits.setThickness(in.real()); return true;
    default: return false;
  }
}

void drawPrimitive(Command type, CommandReader& in, AcGiWorldGeometry& g) {
  switch (type) {
    case Command::kCircle: {
      const AcGePoint3d center = in.point();
      const double radius = in.real();
      const AcGeVector3d normal = in.vector();
      if (in.ok()) g.circle(center, radius, normal);
      break;
    }
    case Command::kCircleThreePoints: {
      const AcGePoint3d a = in.point(), b = in.point(), c = in.point();
      if (in.ok()) g.circle(a, b, c);
      break;
    }
    case Command::kCircularArc: {
      const AcGePoint3d center = in.point();
      const double radius = in.real();
      const AcGeVector3d normal = in.vector(), start = in.vector();
      const double sweep = in.real();
      const std::int32_t arcType = in.int32();
      if (in.ok() && arcType >= kAcGiArcSimple && arcType <= kAcGiArcChord)
        g.circularArc(center, radius, normal, start, sweep, static_cast<AcGiArcType>(arcType));
      break;
    }
    case Command::kCircularArcThreePoints: {
      const AcGePoint3d a = in.point(), b = in.point(), c = in.point();
      const std::int32_t arcType = in.int32();
      if (in.ok() && arcType >= kAcGiArcSimple && arcType <= kAcGiArcChord)
        g.circularArc(a, b, c, static_cast<AcGiArcType>(arcType));
      break;
    }
    case Command::kPolyline:
    case Command::kPolygon: {
      const std::vector<AcGePoint3d> points = in.points(in.int32());
      if (!in.ok() || points.empty()) break;
      const auto n = static_cast<Adesk::UInt32>(points.size());
      if (type == Command::kPolyline) g.polyline(n, points.data());
      else g.polygon(n, points.data());
      break;
    }
    case Command::kMesh: {
      const std::int32_t rows = in.int32(), columns = in.int32();
      if (rows <= 0 || columns <= 0 || rows > (1 << 20) / columns) break;
      const std::vector<AcGePoint3d> points = in.points(rows * columns);
      if (in.ok()) g.mesh(static_cast<Adesk::UInt32>(rows), static_cast<Adesk::UInt32>(columns), points.data());
      break;
    }
    case Command::kShell: {
      const std::vector<AcGePoint3d> points = in.points(in.int32());
      const std::int32_t size = in.int32();
      std::vector<Adesk::Int32> faces;
      for (std::int32_t i = 0; in.ok() && i < size; ++i) faces.push_back(in.int32());
      if (in.ok() && !points.empty())
        g.shell(static_cast<Adesk::UInt32>(points.size()), points.data(), static_cast<Adesk::UInt32>(faces.size()),
                faces.data());
      break;
    }
    case Command::kText: {
      const AcGePoint3d position = in.point();
      const AcGeVector3d normal = in.vector(), direction = in.vector();
      const double height = in.real(), width = in.real(), oblique = in.real();
      const std::string message = in.text();
      if (in.ok()) g.text(position, normal, direction, height, width, oblique, message.c_str());
      break;
    }
    case Command::kXline:
    case Command::kRay: {
      const AcGePoint3d a = in.point(), b = in.point();
      if (!in.ok()) break;
      if (type == Command::kXline) g.xline(a, b);
      else g.ray(a, b);
      break;
    }
    default:
      break;  // extents, and kinds this reader does not draw
  }
}

std::uint32_t word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= std::uint32_t(bytes[at + i]) << (8 * i);
  return value;
}

bool fillable(Command type) { return type == Command::kPolygon || type == Command::kMesh || type == Command::kShell; }

bool drawable(Command type) {
  switch (type) {
    case Command::kCircle:
    case Command::kCircleThreePoints:
    case Command::kCircularArc:
    case Command::kCircularArcThreePoints:
    case Command::kPolyline:
    case Command::kPolygon:
    case Command::kMesh:
    case Command::kShell:
    case Command::kText:
    case Command::kXline:
    case Command::kRay:
      return true;
    default:
      return false;
  }
}

bool isPush(Command type) { return type == Command::kPushMatrix || type == Command::kPushMatrix2; }

// One command of the stream: its type and its data.
struct Entry {
  Command type;
  const std::uint8_t* data;
  std::size_t size;
};

// Each command the header counts, found by its size word, up to a damaged one.
template <class Each>
void forEachCommand(const std::vector<std::uint8_t>& graphics, Each each) {
  if (graphics.size() < 8) return;
  const std::uint32_t count = word(graphics, 4);
  std::size_t at = 8;
  for (std::uint32_t i = 0; i < count && graphics.size() - at >= 8; ++i) {
    const std::uint32_t size = word(graphics, at);
    if (size < 8 || size > graphics.size() - at) break;
    each(Entry{static_cast<Command>(word(graphics, at + 4)), graphics.data() + at + 8, size - 8});
    at += size;
  }
}

// Whether each push, in the order of the stream, has its pop: one that has not leaves its
// part out from the start.
std::vector<bool> pushesPopped(const std::vector<std::uint8_t>& graphics) {
  std::vector<bool> popped;
  std::vector<std::size_t> open;
  forEachCommand(graphics, [&](const Entry& entry) {
    if (isPush(entry.type)) {
      open.push_back(popped.size());
      popped.push_back(false);
    } else if (entry.type == Command::kPopMatrix && !open.empty()) {
      popped[open.back()] = true;
      open.pop_back();
    }
  });
  return popped;
}

// The matrix of a push (16 numbers row by row, the translation in the last column), or why it
// cannot be a model transform: what it would draw would be misplaced or collapsed.
const char* readMatrix(const Entry& push, AcGeMatrix3d& matrix) {
  if (push.type != Command::kPushMatrix) return "a matrix command of a form this reader does not know";
  CommandReader in(push.data, push.size);
  for (auto& row : matrix.entry)
    for (double& value : row) value = in.real();
  if (!in.ok()) return "a damaged matrix (fewer than 16 numbers)";
  for (const auto& row : matrix.entry)
    for (double value : row)
      if (!std::isfinite(value)) return "a damaged matrix (numbers that are not finite)";
  const auto& m = matrix.entry;
  if (m[3][0] != 0.0 || m[3][1] != 0.0 || m[3][2] != 0.0 || m[3][3] != 1.0) return "a matrix with perspective";
  // Invertible by the volume its axes span against the most they could span at their lengths,
  // so that a small scale is not taken for a collapse.
  const AcGeVector3d x(m[0][0], m[1][0], m[2][0]), y(m[0][1], m[1][1], m[2][1]), z(m[0][2], m[1][2], m[2][2]);
  const double volume = std::fabs(x.dotProduct(y.crossProduct(z)));
  if (!(volume > 1e-12 * x.length() * y.length() * z.length())) return "a matrix that cannot be inverted";
  return nullptr;
}

// Walks the commands with the model transforms they push: a push that cannot be applied leaves
// everything up to its pop undrawn, pushes inside it included, and what it leaves is named.
// Without a draw it only finds what would be left out.
class Walk {
 public:
  Walk(const std::vector<std::uint8_t>& graphics, AcGiWorldDraw* draw, AcDbDatabase* db)
      : m_graphics(graphics), m_draw(draw), m_db(db), m_popped(pushesPopped(graphics)) {}
  ~Walk() {
    for (const Frame& frame : m_frames)
      if (frame.applied) m_draw->geometry().popModelTransform();
  }

  bool pushes() const { return !m_popped.empty(); }

  void run() {
    bool fill = false;
    forEachCommand(m_graphics, [&](const Entry& entry) {
      const Command type = entry.type;
      CommandReader in(entry.data, entry.size);
      if (isPush(type)) {
        push(entry);
      } else if (type == Command::kPopMatrix) {
        pop();
      } else if (m_draw != nullptr && applyTrait(type, in, m_draw->subEntityTraits(), m_db, fill)) {
        // traits hold after a pop, as the host's do
      } else if (m_leftOutBy != nullptr) {
        if (drawable(type)) leftOut(m_leftOutBy);
        if (fillable(type)) fill = false;  // the fill was for the primitive left out
      } else if (m_draw != nullptr) {
        draw(type, in, fill);
      }
    });
  }

  // Why parts were left out, each reason once.
  std::string leftOut() const {
    std::string text;
    for (const std::string& why : m_reasons) text += (text.empty() ? "" : ", ") + why;
    return text;
  }

 private:
  struct Frame {
    bool applied;
    const char* leftOutBy;  // the outermost push left out, in force inside this one
  };

  void push(const Entry& entry) {
    AcGeMatrix3d matrix;
    const char* why = m_leftOutBy;
    if (why == nullptr) why = m_popped[m_pushes] ? readMatrix(entry, matrix) : "a matrix pushed and never popped";
    ++m_pushes;
    const bool applied = why == nullptr;
    if (applied && m_draw != nullptr) m_draw->geometry().pushModelTransform(matrix);
    m_frames.push_back(Frame{applied && m_draw != nullptr, m_leftOutBy});
    m_leftOutBy = why;
  }
  // A pop with no push left to end is skipped.
  void pop() {
    if (m_frames.empty()) return;
    if (m_frames.back().applied) m_draw->geometry().popModelTransform();
    m_leftOutBy = m_frames.back().leftOutBy;
    m_frames.pop_back();
  }
  void draw(Command type, CommandReader& in, bool& fill) {
    AcGiSubEntityTraits& traits = m_draw->subEntityTraits();
    if (fillable(type)) traits.setFillType(fill ? kAcGiFillAlways : kAcGiFillNever);
    drawPrimitive(type, in, m_draw->geometry());
    // The fill holds for the one primitive after it.
    if (fillable(type) && fill) {
      traits.setFillType(kAcGiFillNever);
      fill = false;
    }
  }
  void leftOut(const char* why) {
    if (std::find(m_reasons.begin(), m_reasons.end(), why) == m_reasons.end()) m_reasons.emplace_back(why);
  }

  const std::vector<std::uint8_t>& m_graphics;
  AcGiWorldDraw* m_draw;
  AcDbDatabase* m_db;
  const std::vector<bool> m_popped;  // by push: one that its pop ends
  std::size_t m_pushes = 0;          // pushes walked so far
  std::vector<Frame> m_frames;
  const char* m_leftOutBy = nullptr;  // why what is drawn now is left out
  std::vector<std::string> m_reasons;
};

}  // namespace

bool hostDrawProxyGraphics(const std::vector<std::uint8_t>& graphics, AcGiWorldDraw* draw, AcDbDatabase* db) {
  if (draw == nullptr || graphics.size() < 8 || word(graphics, 4) == 0) return false;
  Walk(graphics, draw, db).run();
  return true;
}

std::string hostProxyGraphicsLeftOut(const std::vector<std::uint8_t>& graphics) {
  Walk walk(graphics, nullptr, nullptr);
  if (!walk.pushes()) return {};
  walk.run();
  return walk.leftOut();
}
