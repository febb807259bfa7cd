/*
 * Turns what an entity draws into the binary proxy graphics that stand in for it when its class is
 * gone. The entity's saveAs draws into a recorder whose traits start from the entity's own
 * properties; the records are then encoded as an extents command followed by attribute commands
 * and primitives in drawing order. Attributes are state that carries over to later primitives, so
 * they are written when they change and ahead of the primitive they apply to. A class deletion
 * callback runs this recording while the class's code can still be called.
 */
#include "HostProxyGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbProxyObject.h"
#include "AcDbSymbolTable.h"
#include "AcGeCircArc3d.h"
#include "AcRxClass.h"
#include "HostBuiltinClasses.h"

namespace {

using Command = HostProxyGraphicsCommand;

// Little-endian writer of one command at a time; the size word is filled in at the end.
class GraphicsWriter {
 public:
  // Leaves a zero where the size belongs, as it is known only at end(). One command has to be
  // ended before the next begins, since a single start position is kept.
  void begin(Command type) {
    m_start = m_bytes.size();
    int32(0);
    int32(static_cast<std::int32_t>(type));
  }
  void end() {
    while ((m_bytes.size() - m_start) % 4 != 0) m_bytes.push_back(0);
    // The size covers the whole command, its own 8 bytes of size and type and the padding
    // included: a colour command is 4 + 4 + 4 = 12. A text command has 104 bytes ahead of its
    // string, so "AB" with its NUL makes 107, padded to 108.
    put(m_start, static_cast<std::uint32_t>(m_bytes.size() - m_start));
    ++m_count;
  }
  void int32(std::int32_t value) {
    m_bytes.resize(m_bytes.size() + 4);
    put(m_bytes.size() - 4, static_cast<std::uint32_t>(value));
  }
  void real(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Shifting the bit pattern yields the low byte first on a machine of either byte order.
    for (int i = 0; i < 8; ++i) m_bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  void point(const AcGePoint3d& p) { real(p.x), real(p.y), real(p.z); }
  void vector(const AcGeVector3d& v) { real(v.x), real(v.y), real(v.z); }
  void points(const std::vector<AcGePoint3d>& list) {
    int32(static_cast<std::int32_t>(list.size()));
    for (const AcGePoint3d& p : list) point(p);
  }
  // NUL-terminated; end() pads it to 4 bytes.
  void text(const std::string& s) {
    m_bytes.insert(m_bytes.end(), s.begin(), s.end());
    m_bytes.push_back(0);
  }

  std::vector<std::uint8_t> finish() {
    // No command means no bytes at all, not a header with a zero count.
    if (m_count == 0) return {};
    std::vector<std::uint8_t> out(8);
    out.insert(out.end(), m_bytes.begin(), m_bytes.end());
    // put() works on m_bytes, so the new buffer with room for the header is swapped in before the
    // two words are filled. The total includes the header: a single 12-byte command gives size 20
    // and count 1. The buffer is moved out, so the writer is finished after this.
    std::swap(out, m_bytes);
    put(0, static_cast<std::uint32_t>(m_bytes.size()));
    put(4, static_cast<std::uint32_t>(m_count));
    return std::move(m_bytes);
  }

 private:
  void put(std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) m_bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }

  std::vector<std::uint8_t> m_bytes;
  std::size_t m_start = 0;
  int m_count = 0;
};

// The index of a record among the table's live records, as the DXF writer writes them, those
// left uncounted aside.
std::optional<std::int32_t> recordIndex(AcDbObjectId tableId, AcDbObjectId recordId,
                                        std::initializer_list<AcDbObjectId> uncounted = {}) {
  if (recordId.isNull()) return std::nullopt;
  const auto* table = dynamic_cast<const AcDbSymbolTable*>(tableId.hostObject());
  if (table == nullptr) return std::nullopt;
  std::int32_t index = 0;
  for (AcDbObjectId id : table->hostRecordIds()) {
    const AcDbObject* record = id.hostObject();
    // Erased records do not take up an index: with a live record, an erased one and then the
    // wanted one, the result is 1, not 2. Asking for an erased record finds nothing.
    if (record == nullptr || record->isErased()) continue;
    if (std::find(uncounted.begin(), uncounted.end(), id) != uncounted.end()) continue;
    if (id == recordId) return index;
    ++index;
  }
  return std::nullopt;
}

// ByBlock and ByLayer have fixed values of their own and are left out of the count. In a table of
// ByBlock, ByLayer, Continuous and Dashed, Dashed is therefore 1.
std::optional<std::int32_t> linetypeIndex(const AcDbDatabase& db, AcDbObjectId linetypeId) {
  if (linetypeId.isNull()) return std::nullopt;
  if (linetypeId == db.byBlockLinetype()) return kProxyGraphicsLinetypeByBlock;
  if (linetypeId == db.byLayerLinetype()) return kProxyGraphicsLinetypeByLayer;
  return recordIndex(db.linetypeTableId(), linetypeId, {db.byBlockLinetype(), db.byLayerLinetype()});
}

bool isFillable(HostDrawPrimitive kind) {
  return kind == HostDrawPrimitive::kPolygon || kind == HostDrawPrimitive::kMesh ||
         kind == HostDrawPrimitive::kShell;
}

// Writes the attribute commands whose values differ from the last ones written.
class TraitsWriter {
 public:
  TraitsWriter(GraphicsWriter& out, AcDbDatabase* db) : m_out(out), m_db(db) {}

  // Brings the output's attribute state up to this record and must run before its primitive is
  // written. The first call writes the attributes without comparing, because there is no earlier
  // state; layer and linetype also need a database to be turned into indexes.
  void update(const HostDrawRecord& record) {
    const HostDrawTraits& t = record.traits;
    const bool rgb = t.trueColor.colorMethod() == AcCmEntityColor::kByColor;
    // A switch between true colour and colour index counts as a change by itself. Otherwise just
    // the value in use is compared, so a difference in the unused one writes nothing.
    if (m_first || rgb != m_rgb || (rgb ? t.trueColor != m_last.trueColor : t.color != m_last.color)) {
      if (rgb) {
        // The three components sit below a fixed high byte: red 255, green 128, blue 0 gives
        // 0xC2FF8000. The cast to a signed word keeps those bits.
        const std::uint32_t raw = 0xC2000000u | (std::uint32_t(t.trueColor.red()) << 16) |
                                  (std::uint32_t(t.trueColor.green()) << 8) | t.trueColor.blue();
        integer(Command::kTrueColor, static_cast<std::int32_t>(raw));
      } else {
        integer(Command::kColor, t.color);
      }
    }
    if (m_db != nullptr && (m_first || t.layerId != m_last.layerId)) {
      if (auto index = recordIndex(m_db->layerTableId(), t.layerId)) integer(Command::kLayer, *index);
    }
    if (m_db != nullptr && (m_first || t.lineTypeId != m_last.lineTypeId)) {
      if (auto index = linetypeIndex(*m_db, t.lineTypeId)) integer(Command::kLinetype, *index);
    }
    if (m_first || t.lineWeight != m_last.lineWeight) integer(Command::kLineweight, t.lineWeight);
    if (m_first || t.lineTypeScale != m_last.lineTypeScale) real(Command::kLinetypeScale, t.lineTypeScale);
    if (m_first || t.thickness != m_last.thickness) real(Command::kThickness, t.thickness);
    if (m_first || t.selectionMarker != m_last.selectionMarker) integer(Command::kMarker, t.selectionMarker);
    if (isFillable(record.kind)) {
      const bool fill = t.fillType == kAcGiFillAlways;
      // Fill on is repeated for each filled primitive, while fill off is written once after an on.
      // Two filled polygons followed by two outlined ones give 1, 1, 0 and then nothing. Other
      // primitives leave this state alone.
      if (fill || m_fill) integer(Command::kFill, fill ? 1 : 0);
      m_fill = fill;
    }
    m_last = t;
    m_rgb = rgb;
    m_first = false;
  }

 private:
  void integer(Command type, std::int32_t value) {
    m_out.begin(type);
    m_out.int32(value);
    m_out.end();
  }
  void real(Command type, double value) {
    m_out.begin(type);
    m_out.real(value);
    m_out.end();
  }

  GraphicsWriter& m_out;
  AcDbDatabase* m_db;
  HostDrawTraits m_last;
  bool m_first = true;
  bool m_rgb = false;
  bool m_fill = false;
};

// A box around everything finite that was drawn; false when nothing was.
bool extentsOf(const std::vector<HostDrawRecord>& records, AcGePoint3d& low, AcGePoint3d& high) {
  bool any = false;
  auto add = [&](const AcGePoint3d& p, double r) {
    // The radius is applied along all three axes whatever the plane of the circle, so the box may
    // be larger than needed but does not cut it: centre (5,5,0) with radius 2 gives (3,3,-2) to
    // (7,7,2). An arc counts as its full circle.
    const AcGePoint3d a(p.x - r, p.y - r, p.z - r), b(p.x + r, p.y + r, p.z + r);
    if (!any) {
      low = a, high = b, any = true;
      return;
    }
    low.set(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z));
    high.set(std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z));
  };
  for (const HostDrawRecord& r : records) {
    // These run on without end, so their points say nothing about a useful box.
    if (r.kind == HostDrawPrimitive::kXline || r.kind == HostDrawPrimitive::kRay) continue;
    const bool round = r.kind == HostDrawPrimitive::kCircle || r.kind == HostDrawPrimitive::kCircularArc;
    for (const AcGePoint3d& p : r.points) add(p, round ? r.radius : 0.0);
  }
  return any;
}

// Whether the arc through the three points lies in a plane parallel to XY (its normal off the Z
// axis by a billionth at most) and runs clockwise seen from +Z; collinear points make no arc.
bool clockwiseInPlan(const AcGePoint3d& start, const AcGePoint3d& middle, const AcGePoint3d& end) {
  const AcGeCircArc3d arc(start, middle, end);
  const AcGeVector3d normal = arc.normal();
  // The normal follows the direction from start over middle to end, so a negative z means
  // clockwise from above. The radius test comes first and rejects collinear points.
  return arc.radius() > 0.0 && normal.z < 0.0 && std::hypot(normal.x, normal.y) <= 1e-9;
}

// Writes one command for the record. The point counts are tested before begin(), because returning
// after it would leave a command with no size and no place in the count. These tests must agree
// with isWritten.
void writePrimitive(GraphicsWriter& out, const HostDrawRecord& r) {
  switch (r.kind) {
    case HostDrawPrimitive::kCircle:
      if (r.points.empty()) return;
      out.begin(Command::kCircle);
      out.point(r.points[0]), out.real(r.radius), out.vector(r.normal);
      break;
    case HostDrawPrimitive::kCircleThreePoints:
      if (r.points.size() < 3) return;
      out.begin(Command::kCircleThreePoints);
      for (int i = 0; i < 3; ++i) out.point(r.points[i]);
      break;
    case HostDrawPrimitive::kCircularArc:
      if (r.points.empty()) return;
      out.begin(Command::kCircularArc);
      out.point(r.points[0]), out.real(r.radius), out.vector(r.normal), out.vector(r.direction);
      out.real(r.sweepAngle), out.int32(r.arcType);
      break;
    case HostDrawPrimitive::kCircularArcThreePoints: {
      if (r.points.size() < 3) return;
      // Readers that build the arc counter-clockwise from the first point to the third, whatever
      // the middle one (ezdxf and the viewers on it), draw a clockwise one as the rest of its
      // circle: it goes out from its end, the same arc.
      const bool fromEnd = clockwiseInPlan(r.points[0], r.points[1], r.points[2]);
      out.begin(Command::kCircularArcThreePoints);
      // Take (1,0), (0,-1), (-1,0): it runs clockwise, so it goes out as (-1,0), (0,-1), (1,0),
      // which is the same lower half circle taken counter-clockwise.
      out.point(r.points[fromEnd ? 2 : 0]), out.point(r.points[1]), out.point(r.points[fromEnd ? 0 : 2]);
      out.int32(r.arcType);
      break;
    }
    case HostDrawPrimitive::kPolyline:
    case HostDrawPrimitive::kWorldLine:
      out.begin(Command::kPolyline);
      out.points(r.points);
      break;
    case HostDrawPrimitive::kPolygon:
      out.begin(Command::kPolygon);
      out.points(r.points);
      break;
    case HostDrawPrimitive::kMesh:
      out.begin(Command::kMesh);
      out.int32(static_cast<std::int32_t>(r.rows)), out.int32(static_cast<std::int32_t>(r.columns));
      // No point count precedes these: a reader derives it from rows and columns, so the record
      // must hold exactly that many points.
      for (const AcGePoint3d& p : r.points) out.point(p);
      out.int32(0), out.int32(0), out.int32(0);  // no edge, face or vertex traits
      break;
    case HostDrawPrimitive::kShell:
      out.begin(Command::kShell);
      out.points(r.points);
      // This is the number of entries in the list, not of faces. A single square face is listed as
      // 4, 0, 1, 2, 3 and so gives 5.
      out.int32(static_cast<std::int32_t>(r.faceList.size()));
      for (Adesk::Int32 entry : r.faceList) out.int32(entry);
      out.int32(0), out.int32(0), out.int32(0);  // no edge, face or vertex traits
      break;
    case HostDrawPrimitive::kText:
      if (r.points.empty()) return;
      out.begin(Command::kText);
      out.point(r.points[0]), out.vector(r.normal), out.vector(r.direction);
      out.real(r.height), out.real(r.widthFactor), out.real(r.oblique);
      out.text(r.text);
      break;
    case HostDrawPrimitive::kXline:
    case HostDrawPrimitive::kRay:
      if (r.points.size() < 2) return;
      out.begin(r.kind == HostDrawPrimitive::kXline ? Command::kXline : Command::kRay);
      out.point(r.points[0]), out.point(r.points[1]);
      break;
    default:
      return;  // viewport-only primitives
  }
  out.end();
}

// Tells beforehand whether writePrimitive would produce a command worth keeping. Without this
// filter a skipped record would still put out its attribute commands, and a drawing with nothing
// to show would not give an empty result.
bool isWritten(const HostDrawRecord& r) {
  switch (r.kind) {
    case HostDrawPrimitive::kPolyline:
    case HostDrawPrimitive::kWorldLine:
    case HostDrawPrimitive::kPolygon:
    case HostDrawPrimitive::kMesh:
    case HostDrawPrimitive::kShell:
      return true;
    case HostDrawPrimitive::kCircleThreePoints:
    case HostDrawPrimitive::kCircularArcThreePoints:
      return r.points.size() >= 3;
    case HostDrawPrimitive::kXline:
    case HostDrawPrimitive::kRay:
      return r.points.size() >= 2;
    case HostDrawPrimitive::kCircle:
    case HostDrawPrimitive::kCircularArc:
    case HostDrawPrimitive::kText:
      // An empty text only makes a style current before measuring: nothing to show.
      return !r.points.empty() && (r.kind != HostDrawPrimitive::kText || !r.text.empty());
    default:
      return false;
  }
}

}  // namespace

// The regeneration type lets an entity's saveAs see that it is drawing for proxy graphics.
HostProxyGraphicsWorldDraw::HostProxyGraphicsWorldDraw() { setRegenType(kAcGiSaveWorldDrawForProxy); }

std::vector<std::uint8_t> HostProxyGraphicsWorldDraw::toBytes(AcDbDatabase* db) const {
  return hostEncodeProxyGraphics(records(), db);
}

std::vector<std::uint8_t> hostEncodeProxyGraphics(const std::vector<HostDrawRecord>& records, AcDbDatabase* db) {
  // Points into the caller's list without copying; the pointers are used only within this call.
  std::vector<const HostDrawRecord*> written;
  for (const HostDrawRecord& r : records)
    if (isWritten(r)) written.push_back(&r);
  if (written.empty()) return {};

  GraphicsWriter out;
  AcGePoint3d low, high;
  // Drawings made up of xlines and rays alone have no finite box, and the command is then left
  // out.
  if (extentsOf(records, low, high)) {
    out.begin(Command::kExtents);
    out.point(low), out.point(high);
    out.end();
  }
  TraitsWriter traits(out, db);
  for (const HostDrawRecord* r : written) {
    traits.update(*r);
    writePrimitive(out, *r);
  }
  return out.finish();
}

namespace {

// Runs the entity's saveAs with the recorder, the traits starting from its own properties.
void drawForProxyGraphics(AcDbEntity* entity, HostProxyGraphicsWorldDraw& recorder) {
  // Seeding the recorder makes primitives drawn before the entity sets any trait carry the
  // entity's own colour, layer and linetype instead of the recorder's defaults.
  HostDrawTraits& start = recorder.traits().values;
  start.color = entity->colorIndex();
  start.trueColor = entity->color().entityColor();
  start.layerId = entity->layerId();
  start.lineTypeId = entity->linetypeId();
  start.lineWeight = entity->lineWeight();
  start.lineTypeScale = entity->linetypeScale();
  recorder.drawContext.db = entity->database();
  recorder.drawContext.currentDrawable = entity;
  // DXF files are written as R2000.
  entity->saveAs(&recorder, AcDb::k2000Save);
}

}  // namespace

std::vector<std::uint8_t> hostRecordProxyGraphics(AcDbEntity* entity) {
  if (entity == nullptr) return {};
  HostProxyGraphicsWorldDraw recorder;
  drawForProxyGraphics(entity, recorder);
  // The records hold layer and linetype ids, so encoding needs the entity's database to turn them
  // into table indexes.
  return recorder.toBytes(entity->database());
}

// Runs the same drawing but drops the records, for callers that want the effects of saveAs and not
// the bytes.
void hostDrawAsForProxyGraphics(AcDbEntity* entity) {
  if (entity == nullptr) return;
  HostProxyGraphicsWorldDraw recorder;
  drawForProxyGraphics(entity, recorder);
}

namespace {
// A module's classes go before its code: their objects stay in the drawing as proxies that
// show what they drew.
const bool kProxiesOfDeletedClasses = hostOnClassDeletion(
    [](const AcRxClass* deleted) { hostTurnIntoProxies(deleted, &hostRecordProxyGraphics); });
}  // namespace

// Goes by the class's application name: a class registered without one counts as built in. A null
// entity is not custom.
bool hostIsCustomEntity(const AcDbEntity* entity) {
  if (entity == nullptr) return false;
  const AcRxClass* cls = entity->isA();
  return cls != nullptr && cls->appName() != nullptr;
}
