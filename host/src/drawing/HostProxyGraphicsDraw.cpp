// Proxy graphics read back: each command of the binary form drawn on a world draw.
#include <algorithm>
#include <cmath>
#include <cstdint>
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
#include "HostText.h"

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
  // UTF-16 units up to a zero one, in the host's text form; one without its zero unit fails.
  std::string unicodeText() {
    std::string utf8;
    for (;;) {
      const unsigned unit = unit16();
      if (!m_ok || unit == 0) break;
      unsigned codePoint = unit;
      // A surrogate pair is one character; a lone surrogate becomes '?'.
      if (unit >= 0xD800 && unit < 0xDC00 && m_size - m_at >= 2) {
        const unsigned low = m_data[m_at] | unsigned(m_data[m_at + 1]) << 8;
        if (low >= 0xDC00 && low < 0xE000) {
          m_at += 2;
          codePoint = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
      }
      host::appendUtf8(utf8, codePoint);
    }
    return host::utf8ToHostText(utf8);
  }

 private:
  unsigned unit16() { return take(2) ? m_data[m_at - 2] | unsigned(m_data[m_at - 1]) << 8 : 0; }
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

// Reads a trait and sets it (a fill on fill, for the primitive after it), or only reads it
// without traits; false when its data does not read, and the trait stays as it was.
bool applyTrait(Command type, CommandReader& in, AcGiSubEntityTraits* traits, AcDbDatabase* db, bool& fill) {
  const bool real = type == Command::kLinetypeScale || type == Command::kThickness;
  const std::int32_t number = real ? 0 : in.int32();
  const double value = real ? in.real() : 0.0;
  if (!in.ok()) return false;
  if (type == Command::kFill) fill = number != 0;
  if (traits == nullptr) return true;
  switch (type) {
    case Command::kColor: traits->setColor(static_cast<Adesk::UInt16>(number)); break;
    case Command::kTrueColor: setTrueColor(*traits, static_cast<std::uint32_t>(number)); break;
    case Command::kLayer:
      if (AcDbObjectId id = recordAt(db, db ? db->layerTableId() : AcDbObjectId::kNull, number); !id.isNull())
        traits->setLayer(id);
      break;
    case Command::kLinetype:
      if (AcDbObjectId id = linetypeAt(db, number); !id.isNull()) traits->setLineType(id);
      break;
    case Command::kMarker: traits->setSelectionMarker(number); break;
    case Command::kLineweight: traits->setLineWeight(static_cast<AcDb::LineWeight>(number)); break;
    case Command::kLinetypeScale: traits->setLineTypeScale(value); break;
    case Command::kThickness: traits->setThickness(value); break;
    default: break;
  }
  return true;
}

// Reads a primitive and draws it on g, or only reads it without one; false when its data does
// not read or holds what the primitive cannot take.
bool drawPrimitive(Command type, CommandReader& in, AcGiWorldGeometry* g) {
  switch (type) {
    case Command::kCircle: {
      const AcGePoint3d center = in.point();
      const double radius = in.real();
      const AcGeVector3d normal = in.vector();
      if (!in.ok()) return false;
      if (g) g->circle(center, radius, normal);
      return true;
    }
    case Command::kCircleThreePoints: {
      const AcGePoint3d a = in.point(), b = in.point(), c = in.point();
      if (!in.ok()) return false;
      if (g) g->circle(a, b, c);
      return true;
    }
    case Command::kCircularArc: {
      const AcGePoint3d center = in.point();
      const double radius = in.real();
      const AcGeVector3d normal = in.vector(), start = in.vector();
      const double sweep = in.real();
      const std::int32_t arcType = in.int32();
      if (!in.ok() || arcType < kAcGiArcSimple || arcType > kAcGiArcChord) return false;
      if (g) g->circularArc(center, radius, normal, start, sweep, static_cast<AcGiArcType>(arcType));
      return true;
    }
    case Command::kCircularArcThreePoints: {
      const AcGePoint3d a = in.point(), b = in.point(), c = in.point();
      const std::int32_t arcType = in.int32();
      if (!in.ok() || arcType < kAcGiArcSimple || arcType > kAcGiArcChord) return false;
      if (g) g->circularArc(a, b, c, static_cast<AcGiArcType>(arcType));
      return true;
    }
    case Command::kPolyline:
    case Command::kPolygon:
    case Command::kPolylineWithNormal: {
      const std::vector<AcGePoint3d> points = in.points(in.int32());
      // The normal changes nothing of a polyline drawn in the plan of its points.
      if (type == Command::kPolylineWithNormal) in.vector();
      if (!in.ok()) return false;
      const auto n = static_cast<Adesk::UInt32>(points.size());
      if (g == nullptr || n == 0) return true;
      if (type == Command::kPolygon) g->polygon(n, points.data());
      else g->polyline(n, points.data());
      return true;
    }
    case Command::kMesh: {
      const std::int32_t rows = in.int32(), columns = in.int32();
      // A count beyond the data fails as the points are read.
      const std::int64_t count = std::int64_t{rows} * columns;
      if (rows < 0 || columns < 0 || count > INT32_MAX) return false;
      const std::vector<AcGePoint3d> points = in.points(static_cast<std::int32_t>(count));
      if (!in.ok()) return false;
      if (g && count > 0) g->mesh(static_cast<Adesk::UInt32>(rows), static_cast<Adesk::UInt32>(columns), points.data());
      return true;
    }
    case Command::kShell: {
      const std::vector<AcGePoint3d> points = in.points(in.int32());
      const std::int32_t size = in.int32();
      std::vector<Adesk::Int32> faces;
      for (std::int32_t i = 0; in.ok() && i < size; ++i) faces.push_back(in.int32());
      if (!in.ok()) return false;
      if (g && !points.empty())
        g->shell(static_cast<Adesk::UInt32>(points.size()), points.data(), static_cast<Adesk::UInt32>(faces.size()),
                 faces.data());
      return true;
    }
    case Command::kText:
    case Command::kUnicodeText: {
      const AcGePoint3d position = in.point();
      const AcGeVector3d normal = in.vector(), direction = in.vector();
      const double height = in.real(), width = in.real(), oblique = in.real();
      const std::string message = type == Command::kText ? in.text() : in.unicodeText();
      if (!in.ok()) return false;
      if (g) g->text(position, normal, direction, height, width, oblique, message.c_str());
      return true;
    }
    case Command::kXline:
    case Command::kRay: {
      const AcGePoint3d a = in.point(), b = in.point();
      if (!in.ok()) return false;
      if (g == nullptr) return true;
      if (type == Command::kXline) g->xline(a, b);
      else g->ray(a, b);
      return true;
    }
    default:
      return true;  // extents, and kinds this reader does not draw
  }
}

std::uint32_t word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= std::uint32_t(bytes[at + i]) << (8 * i);
  return value;
}

bool fillable(Command type) { return type == Command::kPolygon || type == Command::kMesh || type == Command::kShell; }

// What a primitive is called where its commands are named; null for a command that is none.
const char* primitiveName(Command type) {
  switch (type) {
    case Command::kCircle:
    case Command::kCircleThreePoints: return "circles";
    case Command::kCircularArc:
    case Command::kCircularArcThreePoints: return "arcs";
    case Command::kPolyline:
    case Command::kPolylineWithNormal: return "polylines";
    case Command::kPolygon: return "polygons";
    case Command::kMesh: return "meshes";
    case Command::kShell: return "shells";
    case Command::kText:
    case Command::kUnicodeText: return "texts";
    case Command::kXline: return "construction lines";
    case Command::kRay: return "rays";
    default: return nullptr;
  }
}

bool drawable(Command type) { return primitiveName(type) != nullptr; }

// What a trait is called where its commands are named; null for a command that sets none.
const char* traitName(Command type) {
  switch (type) {
    case Command::kColor: return "colours";
    case Command::kTrueColor: return "true colours";
    case Command::kLayer: return "layers";
    case Command::kLinetype: return "linetypes";
    case Command::kMarker: return "markers";
    case Command::kFill: return "fills";
    case Command::kLineweight: return "lineweights";
    case Command::kLinetypeScale: return "linetype scales";
    case Command::kThickness: return "thicknesses";
    default: return nullptr;
  }
}

// The commands besides traits that draw nothing of themselves: bounds, and what this reader
// passes by.
bool drawsNothing(Command type) {
  switch (type) {
    case Command::kExtents:
    case Command::kPlotStyleName:
    case Command::kPopClip:
    case Command::kPushMatrix:
    case Command::kPushMatrix2:
    case Command::kPopMatrix:
    case Command::kMaterial:
    case Command::kMapper:
      return true;
    default:
      return false;
  }
}

// A command this reader reads past without drawing what it would draw, as its notice names it.
std::string notDrawnName(Command type) {
  switch (type) {
    case Command::kText2: return "TEXT2";
    case Command::kUnicodeText2: return "Unicode TEXT2";
    case Command::kLightweightPolyline: return "lightweight polylines";
    case Command::kPushClip: return "clips (what they clip is drawn whole)";
    case Command::kEllipticArc: return "elliptic arcs";
    default: return "commands of type " + std::to_string(static_cast<std::int32_t>(type));
  }
}

bool isPush(Command type) { return type == Command::kPushMatrix || type == Command::kPushMatrix2; }

// One command of the stream: its type and its data.
struct Entry {
  Command type;
  const std::uint8_t* data;
  std::size_t size;
};

// Each command the header counts, found by its size word, up to a damaged one. Answers the
// damage that ends the walk: a command of a size that cannot be (below its own 8 bytes, or past
// the stream's end), or commands past the header's count.
template <class Each>
std::string forEachCommand(const std::vector<std::uint8_t>& graphics, Each each) {
  if (graphics.size() < 8) return {};
  const std::uint32_t count = word(graphics, 4);
  std::size_t at = 8;
  std::uint32_t i = 0;
  for (; i < count && graphics.size() - at >= 8; ++i) {
    const std::uint32_t size = word(graphics, at);
    if (size < 8 || size > graphics.size() - at)
      return "from a damaged command on (size " + std::to_string(static_cast<std::int32_t>(size)) + " at byte " +
             std::to_string(at) + " of " + std::to_string(graphics.size()) + ")";
    each(Entry{static_cast<Command>(word(graphics, at + 4)), graphics.data() + at + 8, size - 8});
    at += size;
  }
  if (i == count && graphics.size() - at >= 8)
    return "past the " + std::to_string(count) + (count == 1 ? " command" : " commands") + " their head counts";
  return {};
}

// Whether each push, in the order of the stream, has its pop: one that has not leaves its
// part out from the start.
std::vector<bool> pushesPopped(const std::vector<std::uint8_t>& graphics) {
  std::vector<bool> popped;
  std::vector<std::size_t> open;
  (void)forEachCommand(graphics, [&](const Entry& entry) {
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
// everything up to its pop undrawn, pushes inside it included, and what it leaves is named, as
// are the commands it does not draw and the damage it meets. Without a draw it only finds what
// would be left out.
class Walk {
 public:
  Walk(const std::vector<std::uint8_t>& graphics, AcGiWorldDraw* draw, AcDbDatabase* db)
      : m_graphics(graphics), m_draw(draw), m_db(db), m_popped(pushesPopped(graphics)) {}
  ~Walk() {
    for (const Frame& frame : m_frames)
      if (frame.applied) m_draw->geometry().popModelTransform();
  }

  void run() {
    bool fill = false;
    const std::string damage = forEachCommand(m_graphics, [&](const Entry& entry) {
      const Command type = entry.type;
      CommandReader in(entry.data, entry.size);
      if (isPush(type)) {
        push(entry);
      } else if (type == Command::kPopMatrix) {
        pop();
      } else if (const char* trait = traitName(type)) {
        // Traits hold after a pop, as the host's do, so they are set under a matrix left out too.
        if (!applyTrait(type, in, m_draw ? &m_draw->subEntityTraits() : nullptr, m_db, fill)) note(m_damaged, trait);
      } else if (!drawable(type)) {
        if (!drawsNothing(type)) note(m_commands, notDrawnName(type));
      } else if (m_leftOutBy != nullptr) {
        note(m_underMatrix, m_leftOutBy);
        if (fillable(type)) fill = false;  // the fill was for the primitive left out
      } else if (!draw(type, in, fill)) {
        note(m_damaged, primitiveName(type));
      }
    });
    if (!damage.empty()) m_damage.push_back(damage);
    if (!m_damaged.empty()) m_damage.push_back("in damaged commands (" + joined(m_damaged) + ")");
  }

  HostProxyGraphicsLeftOut leftOut() const { return {joined(m_underMatrix), joined(m_damage), joined(m_commands)}; }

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
  // False when the primitive's data does not read.
  bool draw(Command type, CommandReader& in, bool& fill) {
    if (m_draw == nullptr) return drawPrimitive(type, in, nullptr);
    AcGiSubEntityTraits& traits = m_draw->subEntityTraits();
    if (fillable(type)) traits.setFillType(fill ? kAcGiFillAlways : kAcGiFillNever);
    const bool read = drawPrimitive(type, in, &m_draw->geometry());
    // The fill holds for the one primitive after it.
    if (fillable(type) && fill) {
      traits.setFillType(kAcGiFillNever);
      fill = false;
    }
    return read;
  }
  static void note(std::vector<std::string>& reasons, const std::string& why) {
    if (std::find(reasons.begin(), reasons.end(), why) == reasons.end()) reasons.push_back(why);
  }
  static std::string joined(const std::vector<std::string>& reasons) {
    std::string text;
    for (const std::string& why : reasons) text += (text.empty() ? "" : ", ") + why;
    return text;
  }

  const std::vector<std::uint8_t>& m_graphics;
  AcGiWorldDraw* m_draw;
  AcDbDatabase* m_db;
  const std::vector<bool> m_popped;  // by push: one that its pop ends
  std::size_t m_pushes = 0;          // pushes walked so far
  std::vector<Frame> m_frames;
  const char* m_leftOutBy = nullptr;  // why what is drawn now is left out
  // What is left out, each reason once, in the order met.
  std::vector<std::string> m_underMatrix, m_damage, m_commands;
  std::vector<std::string> m_damaged;  // the kinds of primitives and traits whose data did not read
};

}  // namespace

bool hostDrawProxyGraphics(const std::vector<std::uint8_t>& graphics, AcGiWorldDraw* draw, AcDbDatabase* db) {
  if (draw == nullptr || graphics.size() < 8 || word(graphics, 4) == 0) return false;
  Walk(graphics, draw, db).run();
  return true;
}

HostProxyGraphicsLeftOut hostProxyGraphicsLeftOut(const std::vector<std::uint8_t>& graphics) {
  Walk walk(graphics, nullptr, nullptr);
  walk.run();
  return walk.leftOut();
}
