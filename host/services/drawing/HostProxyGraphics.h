#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HostApi.h"
#include "HostRecordingDraw.h"

class AcDbDatabase;
class AcDbEntity;
class AcGiWorldDraw;

// Proxy graphics: what a custom entity draws for viewers that do not know its class, in the
// binary proxy-entity-graphics form (little-endian; a header of total size and command count,
// then commands of size, type and data, each padded to 4 bytes).
//
// The recorder is a world draw of regen type kAcGiSaveWorldDrawForProxy. Its isA() is
// exactly AcGiWorldDraw::desc(), as with every host context. Primitives are written with the
// model transforms already applied (no PUSH_MATRIX commands), so a reader needs no matrix
// stack. Traits become attribute commands written before the first primitive that uses them:
// colour (true colour when an RGB colour is set), layer and linetype as indices into the
// database's tables in the order the DXF writer writes them (left out when the record is not
// in the table or there is no database; ByBlock and ByLayer have linetype numbers of their
// own, below), lineweight, linetype scale, thickness, selection
// marker, and fill before each fillable primitive (readers reset it after each one).
// Texts are written as TEXT (style name dropped; the style's size, width and oblique angle
// kept) in the database's single-byte code page. Viewport-only primitives never reach a
// world draw and are not written.
class HOST_API HostProxyGraphicsWorldDraw : public HostRecordingWorldDraw {
 public:
  HostProxyGraphicsWorldDraw();

  // What was drawn so far, in the binary form; the layer and linetype indices are looked up
  // in the database's tables.
  std::vector<std::uint8_t> toBytes(AcDbDatabase* db) const;
};

// The command types of the binary form: those the recorder writes, the model transforms that
// the reader follows, and those it reads or names without drawing them.
enum class HostProxyGraphicsCommand : std::int32_t {
  kExtents = 1,
  kCircle = 2,
  kCircleThreePoints = 3,
  kCircularArc = 4,
  kCircularArcThreePoints = 5,
  kPolyline = 6,
  kPolygon = 7,
  kMesh = 8,
  kShell = 9,
  kText = 10,
  kText2 = 11,
  kXline = 12,
  kRay = 13,
  kColor = 14,
  kLayer = 16,
  kLinetype = 18,
  kMarker = 19,
  kFill = 20,
  kTrueColor = 22,
  kLineweight = 23,
  kLinetypeScale = 24,
  kThickness = 25,
  kPlotStyleName = 26,
  kPushClip = 27,
  kPopClip = 28,
  // Read, never written: a push's matrix is 16 numbers row by row, the translation in the last
  // column; the other form's layout is not known here.
  kPushMatrix = 29,
  kPushMatrix2 = 30,
  kPopMatrix = 31,
  // Read, never written: a polyline's count and points, then its normal; a text as kText's, its
  // message in UTF-16 (little-endian, ended by a zero unit).
  kPolylineWithNormal = 32,
  kLightweightPolyline = 33,
  kMaterial = 34,
  kMapper = 35,
  kUnicodeText = 36,
  kUnicodeText2 = 38,
  kEllipticArc = 44,
};

// The linetype command numbers the table's records without ByBlock and ByLayer, which take
// these two numbers, as other programs write and read it.
constexpr std::int32_t kProxyGraphicsLinetypeByBlock = 32766;
constexpr std::int32_t kProxyGraphicsLinetypeByLayer = 32767;

// Encodes recorded primitives (world coordinates) in the binary form. Empty when there are
// none: an entity that draws nothing carries no proxy graphics.
HOST_API std::vector<std::uint8_t> hostEncodeProxyGraphics(const std::vector<HostDrawRecord>& records,
                                                           AcDbDatabase* db);

// Runs the entity's saveAs with a recorder (the traits starting from the entity's own
// properties) and encodes what it drew in its database's terms.
HOST_API std::vector<std::uint8_t> hostRecordProxyGraphics(AcDbEntity* entity);
// The same drawing without the encoding, for what drawing does to the drawing (a module may
// make an object on first use) where the graphics themselves are not wanted.
HOST_API void hostDrawAsForProxyGraphics(AcDbEntity* entity);

// A custom entity is one whose class an application registered: its class object names an
// application. The host's own classes register without one.
HOST_API bool hostIsCustomEntity(const AcDbEntity* entity);

// Draws proxy graphics in the binary form (as the recorder writes them, and other writers'
// commands of the same kinds) on a world draw: primitives with their colour, true colour,
// layer and linetype (indices into the database's tables in DXF order), lineweight, linetype
// scale, thickness, marker and fill; a polyline with its normal as a polyline, a text in UTF-16
// as a text. What lies between a pushed matrix and its pop is drawn through the matrix, composed
// with those pushed before it, as a block's content is; a matrix that cannot be applied
// (damaged, not invertible, with perspective, of the other form, or never popped) leaves what it
// governs undrawn. Commands of other kinds (clips, TEXT2, lightweight polylines, elliptic
// arcs ...) are skipped by their size; a command whose data does not read is skipped (one that
// sets a trait leaves the trait as it was), and a damaged command (of a size that cannot be)
// ends the drawing there, as the header's count of commands does. hostProxyGraphicsLeftOut names
// what is left undrawn so. False when the graphics hold no commands or their header is damaged.
HOST_API bool hostDrawProxyGraphics(const std::vector<std::uint8_t>& graphics, AcGiWorldDraw* draw,
                                    AcDbDatabase* db);

// What hostDrawProxyGraphics leaves undrawn, each reason once and in the order of the stream;
// all empty when it leaves nothing out.
struct HostProxyGraphicsLeftOut {
  // Why what pushed matrices govern is left out ("a matrix that cannot be inverted, a matrix
  // pushed and never popped").
  std::string underMatrix;
  // Damage, by what it leaves out: "from a damaged command on (size 0 at byte 16 of 40)",
  // "past the 2 commands their head counts", "in damaged commands (polylines)".
  std::string damage;
  // The kinds of commands the reader does not draw ("TEXT2, clips, elliptic arcs").
  std::string commands;

  bool empty() const { return underMatrix.empty() && damage.empty() && commands.empty(); }
};
HOST_API HostProxyGraphicsLeftOut hostProxyGraphicsLeftOut(const std::vector<std::uint8_t>& graphics);
