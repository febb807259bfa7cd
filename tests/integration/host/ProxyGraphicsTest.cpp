// Proxy graphics: the recorder writes the binary proxy-graphics form, custom entities carry
// it in their DXF records, and an independent reader (ezdxf) decodes what was drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGeMatrix3d.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "EzdxfAudit.h"
#include "HostProxyGraphics.h"
#include "SymbolTableRecords.h"
#include "TestGeometry.h"

namespace {
const AcGeVector3d kZ(0, 0, 1);
}  // namespace

// A module-style entity that only draws.
class ProxyGraphicsTestEntity : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(ProxyGraphicsTestEntity);
  // The layer and linetype that worldDraw sets as traits. Both start as null ids, so whoever makes
  // the entity fills them in before it is drawn.
  AcDbObjectId drawLayer, dashed;
  // The regen type of the latest worldDraw call, kept so that a test can tell which kind of
  // drawing the host asked for; -1 means it has not been drawn yet.
  int regenTypeSeen = -1;

  // Traits stay in force until they are set again, so each primitive inherits what the ones before
  // it left: the layer holds for all four, and colour 1 for everything after the polyline. The
  // linetypes come from database(), so the entity must already be in a drawing. A change here also
  // changes the expected lines of IndependentReaderDecodesWhatTheEntityDrew.
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override {
    regenTypeSeen = wd->regenType();
    AcGiSubEntityTraits& traits = wd->subEntityTraits();
    AcGiWorldGeometry& geometry = wd->geometry();
    traits.setLayer(drawLayer);
    const AcGePoint3d line[3] = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}};
    geometry.polyline(3, line);
    traits.setColor(1);
    traits.setLineType(dashed);
    // The arc starts in the direction of +Y from its centre and sweeps a quarter turn about Z,
    // which a reader reports as 90 to 180 degrees.
    geometry.circularArc(AcGePoint3d(20, 0, 0), 3.0, kZ, AcGeVector3d(0, 1, 0), kPi / 2);
    AcGeMatrix3d shift;
    shift.setTranslation(AcGeVector3d(100, 0, 0));
    // The shift applies to the circle alone: its centre (5,5,0) must come out as (105,5,0), while
    // the text after the pop keeps its own position.
    geometry.pushModelTransform(shift);
    traits.setLineType(database()->continuousLinetype());
    geometry.circle(AcGePoint3d(5, 5, 0), 2.0, kZ);
    geometry.popModelTransform();
    traits.setLineType(database()->byBlockLinetype());
    geometry.text(AcGePoint3d(0, 20, 0), kZ, AcGeVector3d(1, 0, 0), 2.5, 1.0, 0.0, "L88");
    return Adesk::kTrue;
  }
};
HOST_RX_DEFINE_MEMBERS(ProxyGraphicsTestEntity)
HOST_RX_DEFINE_RXINIT(ProxyGraphicsTestEntity, AcDbEntity, 25, 76, 0, "PROXY_GRAPHICS_TEST", "PROXY_GRAPHICS_APP")

namespace {

// Reads four bytes as a little-endian signed integer, highest byte first into the shift: 40 00 00
// 00 in hex gives 64. at() throws on an offset past the end, so a truncated buffer fails the test
// instead of reading stray memory.
std::int32_t int32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes.at(at + i);
  return static_cast<std::int32_t>(value);
}

// Reads eight little-endian bytes as a double. The bits are assembled as an integer and copied
// over with memcpy, because reading them through a cast pointer would break the aliasing and
// alignment rules.
double doubleAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes.at(at + i);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Offsets of the commands of the type, walking the size words from the header on.
std::vector<std::size_t> commandsOf(const std::vector<std::uint8_t>& bytes, HostProxyGraphicsCommand type) {
  std::vector<std::size_t> found;
  for (std::size_t at = 8; at < bytes.size(); at += static_cast<std::size_t>(int32At(bytes, at))) {
    // A command's size counts its own two leading words, size and type, so 8 is the least it can
    // be. EXPECT only records the failure; the break below is what keeps a size of zero from
    // looping for ever.
    EXPECT_GE(int32At(bytes, at), 8);
    if (int32At(bytes, at) < 8) break;
    if (int32At(bytes, at + 4) == static_cast<std::int32_t>(type)) found.push_back(at);
  }
  return found;
}

// A database with the ids of the two entities put into it. The ids resolve to objects the database
// owns, so a test keeps the Drawing alive for as long as it uses pointers taken from them.
struct Drawing {
  std::unique_ptr<AcDbDatabase> db = std::make_unique<AcDbDatabase>();
  AcDbObjectId customId, lineId;
};

// A drawing with the test entity (drawing on layer "Walls", by layer, then in "DASHED",
// "Continuous" and by block) and a host line.
Drawing drawing() {
  ProxyGraphicsTestEntity::rxInit();
  Drawing d;
  AcDbLayerTable* layers = nullptr;
  EXPECT_EQ(acdbOpenObject(layers, d.db->layerTableId(), AcDb::kForWrite), Acad::eOk);
  auto* walls = new AcDbLayerTableRecord();
  walls->setName("Walls");
  AcDbObjectId wallsId;
  EXPECT_EQ(layers->add(wallsId, walls), Acad::eOk);
  walls->close();
  layers->close();
  auto* entity = new ProxyGraphicsTestEntity();
  // Set before the entity is appended, so it is complete by the time anything can draw it.
  entity->drawLayer = wallsId;
  entity->dashed = testsupport::addSymbolTableRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(d.db.get(), "DASHED");
  d.customId = testsupport::appendEntityId(d.db->modelSpaceId(), entity);
  d.lineId = testsupport::appendEntityId(d.db->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  return d;
}

}  // namespace

TEST(ProxyGraphics, CommandsAreLaidOutAsReadersDecodeThem) {
  HostDrawRecord circle;
  circle.kind = HostDrawPrimitive::kCircle;
  circle.points = {AcGePoint3d(1, 2, 3)};
  circle.radius = 4.5;
  circle.normal = kZ;
  HostDrawRecord text;
  text.kind = HostDrawPrimitive::kText;
  text.points = {AcGePoint3d(7, 8, 9)};
  text.normal = kZ;
  text.direction = AcGeVector3d(1, 0, 0);
  text.height = 2.5;
  text.widthFactor = 0.8;
  text.oblique = 0.25;
  text.text = "Hello";  // six bytes with the NUL, padded to eight

  const std::vector<std::uint8_t> bytes = hostEncodeProxyGraphics({circle, text}, nullptr);
  ASSERT_GE(bytes.size(), 8u);
  // The header is two words: the length of the whole buffer, itself included, and then the number
  // of commands.
  EXPECT_EQ(int32At(bytes, 0), static_cast<std::int32_t>(bytes.size()));
  int count = 0;
  for (std::size_t at = 8; at < bytes.size(); at += static_cast<std::size_t>(int32At(bytes, at))) {
    EXPECT_EQ(int32At(bytes, at) % 4, 0) << "command at " << at;
    ++count;
  }
  // The count takes in each command the encoder adds by itself, such as the extents, and not just
  // the two records passed in.
  EXPECT_EQ(int32At(bytes, 4), count);

  const std::vector<std::size_t> circles = commandsOf(bytes, HostProxyGraphicsCommand::kCircle);
  ASSERT_EQ(circles.size(), 1u);
  const std::size_t c = circles[0];
  // The two leading words, the centre (three doubles), the radius and the normal: 64 bytes.
  EXPECT_EQ(int32At(bytes, c), 8 + 24 + 8 + 24);
  EXPECT_EQ(int32At(bytes, c + 4), 2);
  const double expectedCircle[7] = {1, 2, 3, 4.5, 0, 0, 1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(doubleAt(bytes, c + 8 + 8 * i), expectedCircle[i]) << i;

  const std::vector<std::size_t> texts = commandsOf(bytes, HostProxyGraphicsCommand::kText);
  ASSERT_EQ(texts.size(), 1u);
  const std::size_t t = texts[0];
  // The two leading words, then position, normal and direction (72), height, width factor and
  // oblique angle (24), and the padded string (8): 112 bytes, with the string starting at 8 + 96 =
  // 104.
  EXPECT_EQ(int32At(bytes, t), 8 + 72 + 24 + 8);
  EXPECT_EQ(int32At(bytes, t + 4), 10);
  const double expectedText[12] = {7, 8, 9, 0, 0, 1, 1, 0, 0, 2.5, 0.8, 0.25};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(doubleAt(bytes, t + 8 + 8 * i), expectedText[i]) << i;
  const std::string tail(bytes.begin() + static_cast<std::ptrdiff_t>(t + 104),
                         bytes.begin() + static_cast<std::ptrdiff_t>(t + 112));
  // The length is given explicitly, since a string built from the literal alone would stop at the
  // first NUL and lose the padding.
  EXPECT_EQ(tail, std::string("Hello\0\0\0", 8));

  // Extents come first and span the circle and the text's position.
  const std::vector<std::size_t> extents = commandsOf(bytes, HostProxyGraphicsCommand::kExtents);
  ASSERT_EQ(extents.size(), 1u);
  EXPECT_EQ(extents[0], 8u);
  // The circle counts as its centre plus and minus the radius on each axis, Z too: 1 - 4.5, 2 -
  // 4.5 and 3 - 4.5 give the minimum. Its maximum (5.5, 6.5, 7.5) is exceeded by the text's
  // position (7, 8, 9).
  const double expectedExtents[6] = {-3.5, -2.5, -1.5, 7, 8, 9};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(doubleAt(bytes, 16 + 8 * i), expectedExtents[i]) << i;

  // With no records there is no output at all, not even a header.
  EXPECT_TRUE(hostEncodeProxyGraphics({}, nullptr).empty());
}

// Readers that build a three-point arc counter-clockwise from its first point to its third get
// a clockwise arc in the XY plane from its end; every other one goes out as recorded.
TEST(ProxyGraphics, ClockwiseArcsInPlanAreWrittenFromTheirEnd) {
  struct Case {
    const char* what;
    HostDrawPrimitive kind;
    AcGiArcType arcType;
    std::vector<AcGePoint3d> points;
    bool fromEnd;
  };
  // The turn shows in the sign of the XY cross product of the steps from the first point to the
  // second and third: here 100 * 0 - 10 * 200 = -2000, clockwise, where the sag gives +2000. The
  // tilted arc is also negative seen from above, yet stays as recorded because it is not parallel
  // to the XY plane.
  const AcGePoint3d crest[3] = {{200, 40, 0}, {300, 50, 0}, {400, 40, 0}};
  const std::vector<Case> cases = {
      {"crest, clockwise", HostDrawPrimitive::kCircularArcThreePoints, kAcGiArcSimple,
       {crest[0], crest[1], crest[2]}, true},
      {"sag, counter-clockwise", HostDrawPrimitive::kCircularArcThreePoints, kAcGiArcSimple,
       {{500, 20, 0}, {600, 10, 0}, {700, 20, 0}}, false},
      {"clockwise sector above the XY plane", HostDrawPrimitive::kCircularArcThreePoints, kAcGiArcSector,
       {{0, 1, 5}, {1, 0, 5}, {0, -1, 5}}, true},
      {"clockwise chord, its ends past a half turn", HostDrawPrimitive::kCircularArcThreePoints, kAcGiArcChord,
       {{1, 0, 0}, {0, -1, 0}, {0, 1, 0}}, true},
      {"tilted plane", HostDrawPrimitive::kCircularArcThreePoints, kAcGiArcSimple,
       {{0, 0, 0}, {1, 1, 1}, {2, 0, 0}}, false},
      {"collinear", HostDrawPrimitive::kCircularArcThreePoints, kAcGiArcSimple,
       {{0, 0, 0}, {3, 0, 0}, {1, 0, 0}}, false},
      {"clockwise circle", HostDrawPrimitive::kCircleThreePoints, kAcGiArcSimple,
       {crest[0], crest[1], crest[2]}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostDrawRecord record;
    record.kind = c.kind;
    record.arcType = c.arcType;
    record.points = c.points;
    const std::vector<std::uint8_t> bytes = hostEncodeProxyGraphics({record}, nullptr);
    const bool arc = c.kind == HostDrawPrimitive::kCircularArcThreePoints;
    const std::vector<std::size_t> found = commandsOf(
        bytes, arc ? HostProxyGraphicsCommand::kCircularArcThreePoints : HostProxyGraphicsCommand::kCircleThreePoints);
    ASSERT_EQ(found.size(), 1u);
    const std::size_t at = found[0] + 8;
    // Reversal swaps the first and third points only; the middle one stays, so the arc still
    // passes through the same curve.
    const int order[3] = {c.fromEnd ? 2 : 0, 1, c.fromEnd ? 0 : 2};
    for (int i = 0; i < 3; ++i) {
      const AcGePoint3d& p = c.points[static_cast<std::size_t>(order[i])];
      const double expected[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) EXPECT_EQ(doubleAt(bytes, at + 24 * i + 8 * k), expected[k]) << "point " << i;
    }
    // The arc type follows the three points, 3 * 24 = 72 bytes after the first of them.
    if (arc) EXPECT_EQ(int32At(bytes, at + 72), c.arcType);
  }
}

TEST(ProxyGraphics, CustomEntitiesAreRecordedUnlessSwitchedOff) {
  Drawing d = drawing();
  const auto* custom = AcDbEntity::cast(d.customId.hostObject());
  const auto* line = AcDbEntity::cast(d.lineId.hostObject());
  ASSERT_NE(custom, nullptr);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(hostIsCustomEntity(custom));
  EXPECT_FALSE(hostIsCustomEntity(line));

  const std::vector<std::uint8_t> graphics = hostProxyGraphicsOf(custom);
  // Checked after hostProxyGraphicsOf because that call runs worldDraw; the entity must be told
  // that it is being drawn for a proxy.
  EXPECT_EQ(static_cast<const ProxyGraphicsTestEntity*>(custom)->regenTypeSeen, kAcGiSaveWorldDrawForProxy);
  ASSERT_FALSE(graphics.empty());
  EXPECT_EQ(commandsOf(graphics, HostProxyGraphicsCommand::kPolyline).size(), 1u);
  EXPECT_EQ(commandsOf(graphics, HostProxyGraphicsCommand::kCircularArc).size(), 1u);
  EXPECT_EQ(commandsOf(graphics, HostProxyGraphicsCommand::kCircle).size(), 1u);
  EXPECT_EQ(commandsOf(graphics, HostProxyGraphicsCommand::kText).size(), 1u);
  EXPECT_TRUE(hostProxyGraphicsOf(line).empty());

  std::string text, error;
  ASSERT_TRUE(writeDxfText(*d.db, text, error)) << error;
  EXPECT_NE(text.find("\n310\n"), std::string::npos);

  // The switch is consulted on each call, so the same entity that just gave graphics now gives
  // none. The search of the whole text for group 310 works because nothing else in this drawing
  // writes one.
  d.db->setSaveProxyGraphics(false);
  EXPECT_TRUE(hostProxyGraphicsOf(custom).empty());
  ASSERT_TRUE(writeDxfText(*d.db, text, error)) << error;
  EXPECT_EQ(text.find("\n310\n"), std::string::npos);
}

TEST(ProxyGraphics, IndependentReaderDecodesWhatTheEntityDrew) {
  if (!testsupport::ezdxfAvailable())
    GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf (Debian package python3-ezdxf)";
  Drawing d = drawing();
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("cadhost-proxy-graphics-" + std::to_string(getpid()) + ".dxf"))
                               .string();
  std::string error;
  ASSERT_TRUE(writeDxfFile(*d.db, path, error)) << error;
  std::string output;
  // The script prints one line per decoded entity, with the properties that matter for its type.
  // TRV_SOURCE_DIR must be a string literal, as it is joined to its neighbours at compile time.
  const int status = testsupport::ezdxfAudit(
      path, output,
      "sys.path.insert(0, '" TRV_SOURCE_DIR "/tests/support')\n"
      "from ezdxf_proxy_linetypes import proxy_graphic\n"
      "f = lambda v: ','.join('%g' % c for c in v)\n"
      "e = [x for x in doc.modelspace() if x.dxftype() == 'PROXY_GRAPHICS_TEST'][0]\n"
      "for g in proxy_graphic(e.proxy_graphic, doc).virtual_entities():\n"
      "  t, a = g.dxftype(), g.dxf\n"
      "  s = t + ' ' + a.layer + ' ' + str(a.color) + ' ' + a.linetype\n"
      "  if t == 'POLYLINE': s += ' ' + ' '.join(f(v.dxf.location) for v in g.vertices)\n"
      "  if t == 'ARC': s += ' %s r%g %g..%g' % (f(a.center), a.radius, a.start_angle, a.end_angle)\n"
      "  if t == 'CIRCLE': s += ' %s r%g' % (f(a.center), a.radius)\n"
      "  if t == 'TEXT': s += ' %s %s h%g' % (a.text, f(a.insert), a.height)\n"
      "  print('drawn', s)\n");
  std::remove(path.c_str());
  EXPECT_EQ(status, 0) << output;

  // Keeps only the script's own lines, without their prefix, so that other output of the audit
  // does not disturb the comparison.
  std::vector<std::string> drawn;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("drawn ", 0) == 0) drawn.push_back(line.substr(6));
  // Compared in drawing order. Colour 256 is DXF's by-layer value: the polyline was drawn before
  // any colour was set.
  const std::vector<std::string> expected = {
      "POLYLINE Walls 256 BYLAYER 0,0,0 10,0,0 10,5,0",
      "ARC Walls 1 DASHED 20,0,0 r3 90..180",
      "CIRCLE Walls 1 Continuous 105,5,0 r2",
      "TEXT Walls 1 BYBLOCK L88 0,20,0 h2.5",
  };
  EXPECT_EQ(drawn, expected) << output;
}
