#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "AcDb.h"
#include "AcDbObjectId.h"
#include "HostApi.h"
#include "HostDrawBound.h"
#include "HostRecordingDraw.h"

class AcDbDatabase;
class AcDbEntity;
class AcDbViewport;
namespace host::svg {
struct Bounds;
struct Paper;
class DrawnExtents;
class ViewWindow;
struct SpaceView;
}

// The host's vector renderer. It draws entities through the host's own world and viewport
// contexts (the recording ones: they answer isA() with exactly the AcGi descriptors), which
// collect every primitive in world coordinates with its traits, then writes one SVG document.
//
// The document: y axis flipped (world y up, SVG y down), a viewBox around the drawing's
// extents with a margin of 5 % of the larger side (on a sheet at least 1 mm), a background rect (black
// on a dark background, white on a light one), then the primitives in the order they were drawn
// (entities in the order of their block, or of the block's sort-entities table where it has
// one): consecutive primitives on one layer share a group <g class="layer-..." data-layer=
// "name"> (class: the name made valid, unique per layer; see LayerClasses).
//  - Colours: the index colours 1-255 by the host's table (AcCmColor::lookUpRGB), with 7 white on
//    a dark background and black on a light one. ByLayer takes the layer's colour, ByBlock draws
//    as 7 outside blocks. A true colour (the entity's or the layer's) is used as is, but for
//    the background's own colour (black on dark, white on light), which draws as 7. An entity
//    of a block keeps its own colour, linetype and lineweight; what is ByBlock takes the
//    insert's, and an entity on layer 0 takes the insert's layer (hostTraitsInBlock).
//  - An insert clipped by its spatial filter (HostInsertClip) is a group clipped to its boundary
//    (clipPath "insert-clip-<k>"); only what the boundary lets through widens the picture. A
//    boundary that does not fit a picture (fitsPicture) is not applied and is named.
//  - Linetypes: ByLayer takes the layer's, ByBlock draws Continuous. Open strokes of a
//    linetype with dashes carry stroke-dasharray (and stroke-dashoffset where the pattern
//    starts with a gap), in user units: the dashes times LTSCALE times the entity's linetype
//    scale, and through a viewport times the view's scale. A linetype that gives only its
//    pattern length draws two thirds dash, one third gap. Filled areas and texts draw solid.
//  - Lineweights: ByLayer takes the layer's, ByBlock and Default are 0.25 mm, anything thinner
//    than 0.13 mm (0 included) draws 0.13 mm. Each stroke names its lineweight by a class
//    (lw25 for 0.25 mm) and the <style> block gives each class used its stroke-width in user
//    units, so that the width is right in every viewer (no vector-effect: zooming scales the
//    lines, as on a plot). Model space has no paper: the document is a picture 1200 px wide
//    (width="1200", height by the viewBox's aspect) and a stroke is as wide as the lineweight
//    at 96 px per inch on that picture: lineweight in mm x 96 / 25.4 x viewBox width / 1200.
//    A paper-space layout is a sheet in millimetres: width and height are the viewBox's in mm
//    and a stroke's width in user units is the lineweight in mm (0.25 mm draws 0.25). Where the
//    layout's plot settings give its paper in inches and give a paper size, the sheet is in
//    inches: width and height in "in", and a stroke's width the lineweight in inches (0.25 mm
//    draws 0.25 / 25.4); its least margin is a millimetre likewise.
//  - Open outlines are paths of a first point and relative steps ("M x,y l dx,dy ..."): the
//    lines of one style that meet end to start (a polyline's segments, its bulges as "a" arc
//    steps) are one outline, and consecutive outlines of one layer and style are the subpaths
//    of one <path>; a dashed one keeps a path for each segment, where its pattern starts again.
//    An outline's steps are whole multiples of the unit of its largest coordinate's seventh
//    significant digit (on a sheet no finer than a micrometre), so that every point lands where
//    rounding it alone puts it; other numbers carry seven significant digits, never an exponent.
//    Polygons are closed paths (filled when the fill type is always),
//    circles <circle>, arcs SVG arc commands (sectors and chords closed; circles and arcs that
//    a block inserted with unequal scales draws out of shape are elliptical arc commands with
//    their two radii and turn), meshes and shells
//    their edges; a filled shell (a solid hatch) is one path of all its faces with
//    fill-rule="evenodd", so that its holes stay open. Texts are <text> at their position turned along their direction, font-size
//    the height, x scaled by the width factor and sheared by the oblique angle, their length
//    fixed to the host font metric's width; displayed characters in UTF-8, XML-escaped.
//    A text lower than one unit scales its own coordinate system down by a power of ten and
//    writes font-size and textLength in it (height 0.25: scale(0.1), font-size 2.5), so that
//    no viewer lays out a font smaller than one unit.
//  - Model space is written relative to its picture's origin, its first drawn point rounded to
//    a multiple of 1000 units (world coordinates while that is 0), so that the numbers stay
//    small for viewers that compute in single precision: a plan at national-grid coordinates
//    draws as the same plan at the world origin.
//  - Geometry is projected on the plan (x, y): circles and arcs in tilted planes draw as in
//    plan. Not drawn: unbounded lines (xline, ray: they have no extents), device-coordinate
//    primitives, raster images, empty texts and texts of height 0.0001 or less or FLT_MAX.
//  - Primitives on a layer that is off or frozen are not drawn. An insert on a layer that is
//    off draws what its block holds on other layers; on a frozen layer it draws nothing.
//  - A proxy entity draws its proxy graphics; a proxy without them draws nothing and is
//    counted under its kind (notDrawn()): the DXF name of a standard entity the host keeps
//    without modelling it (ELLIPSE, DIMENSION ...), else the class it stands for. What its
//    graphics leave undrawn under a matrix that cannot be applied is named with its handle. Inside a
//    block a proxy draws nothing and is counted so. The attributes of a block insert, which
//    the host keeps with it unmodelled, are not drawn either and are counted as ATTRIB, in
//    blocks too.
//
// A paper-space layout draws in paper units: first model space as seen through each viewport
// of the layout that is on (the layout's own paper-space viewport, number 1, shows nothing),
// each of the entities that can meet its view (DrawCost's ViewWindow), each viewport in a
// <g class="viewport"> clipped to its rectangle (clipPath "viewport-clip-<k>") with
// its layer groups; then the layout's own entities, viewport frames included. Model coordinates reach the sheet through
// hostModelToPaperTransform (parallel views; perspective is not applied). Circles and arcs
// that the view tilts are drawn as polylines through points on them. The viewBox is the box
// of what is drawn (viewport pictures only within their rectangles) with the margin above; a
// layout that draws nothing is its blank sheet (the rectangle of its own viewport, else A4
// landscape, 297 x 210 mm).
// A layout draws as the host shows the current layout, under TILEMODE 0, and model space under
// TILEMODE 1 (objects follow a viewport's view only while a layout is current); the drawing's
// own TILEMODE is back when drawing ends.
// The screen a picture is made for. kDefault: dark for model space (as CAD users look at it),
// light for a paper-space layout (paper).
enum class SvgBackground { kDefault, kDark, kLight };

// The kinds of entity left undrawn, each with how many: the drawing keeps them unchanged.
using SvgNotDrawn = std::map<std::string, int>;

namespace host::svg {
// What a picture may draw and has drawn so far, in points (DrawCost states the rule): every
// point a primitive records and every place a block insert draws its block at.
struct DrawBudget {
  std::uint64_t limit = UINT64_MAX;
  std::uint64_t spent = 0;
  bool over() const { return spent > limit; }
};

// What a custom entity of a block draws in one view, in the block's frame and its own traits:
// drawn once, placed at every place of the block, unless it follows its place (it asked where
// it is placed, or read a trait an insert resolves): it is then drawn at each place, and its
// records are not kept. points: what it costs at each place (its records' points and the
// places of inserts it draws), as drawn here.
struct BlockDrawing {
  std::vector<HostDrawRecord> records;
  std::uint64_t points = 0;
  std::uint64_t places = 0;
  bool followsPlace = false;
};
using BlockDrawings = std::map<AcDbObjectId, BlockDrawing>;
// Inserts' clips that could not be applied: the filter, with what a notice says of it.
using ClipsNotApplied = std::map<AcDbObjectId, std::string>;

// A viewport draw that counts what is recorded into it against the picture's budget, so that
// no entity's drawing escapes the bound, a custom entity's own included. Block inserts tell it
// each place they draw at and ask regenAbort before each entity they draw: what was recorded
// since is counted there, and once the picture is over its budget they draw no more. What a
// custom entity of a block draws it draws once for the view (blockDrawing) and places as often
// as the block is placed, or at each place where its drawing follows the place; an insert's
// clip it records around what the insert draws.
class HOST_API BoundedViewportDraw : public HostRecordingViewportDraw, public HostDrawBound {
 public:
  explicit BoundedViewportDraw(DrawBudget& budget)
      : m_budget(&budget), m_drawings(std::make_shared<BlockDrawings>()), m_clipsNotApplied(&m_ownClips) {}
  Adesk::Boolean regenAbort() const override;
  bool blockPlaced() override;
  bool drawInBlock(AcDbEntity& entity, const HostDrawTraits& insert) override;
  // A clip whose boundary, where it is placed, does not fit a picture (fitsPicture) is not applied.
  bool clipBegin(AcDbObjectId filterId, const std::vector<AcGePoint3d>& outline, bool outside) override;
  void clipEnd() override;
  void clipNotApplied(AcDbObjectId filterId, const std::string& why) override;
  // What was recorded since the last count is counted: false once the picture is over budget.
  bool count() const;
  // Records were dropped or let go: those left count as counted.
  void recounted() { m_counted = records().size(); }
  // What the custom entity of a block draws in this view, drawn the first time it is asked
  // for. Throws what its drawing throws (nothing is kept then).
  const BlockDrawing& blockDrawing(AcDbEntity& entity);
  // The view changed: what was drawn for the last one is let go.
  void newView() { m_drawings = std::make_shared<BlockDrawings>(); }
  void reportClipsTo(ClipsNotApplied& clips) { m_clipsNotApplied = &clips; }
  // Called where a block is placed, outside any clip, once at least that many records are
  // held: it may let them go, so that a large insert is not held whole.
  void setRelease(std::size_t atRecords, std::function<void()> release) {
    m_releaseAt = atRecords;
    m_release = std::move(release);
  }

 private:
  std::size_t m_releaseAt = 0;
  std::function<void()> m_release;
  // Draws the entity of a block where the insert places it, as the host draws a block's content.
  void drawAtPlace(AcDbEntity& entity, const HostDrawTraits& insert);
  int m_clipDepth = 0;
  int m_placing = 0;  // entities being drawn at their place: what they record is kept until it takes the insert's traits
  DrawBudget* m_budget;
  mutable std::size_t m_counted = 0;
  std::shared_ptr<BlockDrawings> m_drawings;  // shared with the contexts that draw them
  ClipsNotApplied m_ownClips;
  ClipsNotApplied* m_clipsNotApplied;
};
}  // namespace host::svg

class HOST_API SvgRenderer {
 public:
  explicit SvgRenderer(AcDbDatabase& db);
  SvgRenderer(const SvgRenderer&) = delete;
  SvgRenderer& operator=(const SvgRenderer&) = delete;

  // The host's draw protocol for one entity of model space: worldDraw, then viewportDraw once
  // when worldDraw answered false. Erased and invisible entities and those on a layer that is
  // off or frozen draw nothing.
  void drawEntity(AcDbEntity* entity);
  // Every entity of the model-space block in order. False with a message when the database
  // has no model space, an entity's drawing threw, or the picture would pass its bound (in
  // points, see DrawCost: refused before drawing where the estimate shows it, otherwise
  // drawing stops where the count passes it).
  bool drawModelSpace(std::string& error);
  // The layout of the name (without regard to case): "Model" draws model space; a paper-space
  // layout draws model space through each viewport that is on and not number 1 (every entity
  // that can meet its view:
  // worldDraw, then viewportDraw in that viewport when worldDraw answered false, the viewport
  // draw answering that viewport's view), and the layout's own entities, drawn before them (in a
  // plan view of the sheet whose viewport object is the layout's own viewport). False with a
  // message when there is no such layout (the message lists the layouts) or drawing failed or
  // passed the bound.
  bool drawLayout(const std::string& layoutName, std::string& error);

  // What drawLayout drew through one viewport.
  struct ViewportPicture {
    AcDbObjectId viewportId;
    int number = -1;
    AcGePoint3d lowerLeft, upperRight;       // the paper rectangle the picture is clipped to
    // The outline of a clip boundary on the sheet, when the viewport is clipped by one (it
    // then takes the rectangle's place); empty otherwise.
    std::vector<AcGePoint3d> clipOutline;
    std::vector<HostDrawRecord> primitives;  // in paper coordinates; none where converted as drawn
  };

  // From now on model space, or a sheet's own entities and each of its viewports' pictures, is
  // turned into SVG text entity by entity as it is drawn, and the primitives are let go: a
  // large drawing never holds all its primitives at once. document() gives the same text;
  // primitives() and each viewport's primitives stay empty.
  void convertAsDrawn();

  // Model space, or the paper-space layout's own entities in paper coordinates.
  const std::vector<HostDrawRecord>& primitives() const { return m_viewportDraw.records(); }
  const std::vector<ViewportPicture>& viewports() const { return m_viewports; }
  // Empty where a converted picture's temporary file gives back less than went in (the forms
  // with a message say so).
  std::string document() const;
  // The same text, written out piece by piece: a converted model space is not held whole. The
  // stream fails where the text cannot be read back.
  void writeDocument(std::ostream& out) const;
  // The same, or false with a message, nothing given or written, where the picture does not fit
  // (host::svg::fitsPicture): its box would hold numbers that no viewer reads. False with
  // "cannot write the picture: ..." where a temporary file gives back less than went in: nothing
  // given, and the text written so far is not whole (an OutputFile discards it).
  bool document(std::string& svg, std::string& error) const;
  bool writeDocument(std::ostream& out, std::string& error) const;

  // Set before drawing: the colours are resolved as the primitives are converted.
  void setBackground(SvgBackground background) { m_background = background; }
  bool darkBackground() const;
  // Proxy entities drawn so far that carry no proxy graphics (nothing shows of them), and those
  // of the blocks drawn so far, by kind, and the attributes (ATTRIB) of the block inserts drawn
  // so far, in blocks too.
  SvgNotDrawn notDrawn() const;

 private:
  bool entityShown(const AcDbEntity* entity) const;
  // What the block, drawn at that nesting depth by an insert whose layer what it holds on layer
  // 0 takes, leaves undrawn, named as at the top of a space: its proxies (they draw their
  // graphics at the top only) and the attributes of its inserts, through the blocks inserted in
  // it; what is not shown there (shownOn) is not named.
  void noteUndrawnIn(AcDbObjectId blockId, AcDbObjectId layerId, int depth);
  // A proxy whose graphics leave parts undrawn is named with why, and a kept standard entity
  // whose proxy graphics are drawn in its place is named so.
  void noteLeftOut(AcDbObjectId id, const AcDbEntity& entity);
  // The block's entities, those a viewport's window shows where one is given.
  bool drawBlock(AcDbObjectId blockId, HostRecordingWorldDraw& worldDraw, host::svg::BoundedViewportDraw& viewportDraw,
                 std::string& error, const host::svg::ViewWindow* window = nullptr);
  bool drawViewport(const AcDbViewport& viewport, host::svg::BoundedViewportDraw& viewportDraw,
                    const host::svg::ViewWindow& window, std::string& error);
  // False with a message naming the cost when drawing the spaces (model space once for each
  // viewport that shows it, what its window shows) would cost too much for what the drawing
  // holds; otherwise the picture's budget is set for drawing them.
  bool affordable(const std::vector<host::svg::SpaceView>& spaces, const std::string& what, std::string& error);
  void addSheet(host::svg::Bounds& bounds) const;
  // The document, and the box of what it draws; false with a message where it cannot be read back.
  bool document(std::string& svg, host::svg::Bounds& drawn, std::string& error) const;
  // What the picture is drawn on: model space, or the sheet in its units.
  host::svg::Paper paper() const;
  // False with a message where a picture of what is drawn in the box does not fit.
  bool fits(const host::svg::Bounds& drawn, std::string& error) const;
  // The document written, where it fits if checked.
  bool writeDocument(std::ostream& out, std::string& error, bool checked) const;
  // The end of a refusal's message: what the drawing holds and the bound.
  std::string overBudget() const;

  AcDbDatabase* m_db;
  host::svg::DrawBudget m_budget;  // of the picture being drawn
  std::string m_budgetOf;          // "model space", "the layout ..."
  std::uint64_t m_held = 0;        // the points the drawing holds, for the message
  host::svg::BoundedViewportDraw m_viewportDraw;
  HostRecordingWorldDraw m_worldDraw;  // draws into the viewport draw's recording
  bool m_paperSpace = false;           // drawLayout drew a paper-space layout
  bool m_sheetInInches = false;        // its plot settings give its paper in inches and a paper size
  bool m_dashesOnPaper = false;        // its flag (PSLTSCALE) keeps dashes seen through a viewport as on paper
  SvgBackground m_background = SvgBackground::kDefault;
  std::map<AcDbObjectId, std::string> m_notDrawn;  // proxies that drew nothing, with their kind
  std::map<AcDbObjectId, int> m_keptAttributes;    // inserts drawn, with the attributes they keep
  std::set<std::tuple<AcDbObjectId, AcDbObjectId, int>> m_blocksNoted;  // by noteUndrawnIn: block, layer, depth
  host::svg::ClipsNotApplied m_clipsNotApplied;
  std::vector<ViewportPicture> m_viewports;
  struct Converted;
  std::shared_ptr<Converted> m_converted;  // set by convertAsDrawn
  // What the viewport draw holds into m_converted: model space's or the sheet's own, or the
  // viewport's being drawn.
  void convertDrawn(host::svg::BoundedViewportDraw& viewportDraw);
  void convertViewportDrawn(host::svg::BoundedViewportDraw& viewportDraw);
  // Its large inserts are converted as they draw, a few thousand primitives at a time.
  void convertReleased(host::svg::BoundedViewportDraw& viewportDraw);
  // The head of a sheet's document up to its viewports' pictures, and the box it draws.
  std::string sheetHead(const Converted& sheet, host::svg::Bounds& drawn) const;
  // The sheet held whole (not converted as drawn), converted.
  void convertHeld(Converted& sheet) const;
  // The records of the entity being drawn from where they start: those whose numbers are not
  // finite dropped (the entity then named), and whether any were left.
  void checkDrawn(host::svg::BoundedViewportDraw& viewportDraw);
  struct Drawing {
    AcDbObjectId id;
    const AcDbEntity* entity = nullptr;
    std::size_t start = 0;  // its first record
    bool drew = false;
  } m_drawing;
};

// Model space as an SVG document. False with a message when it could not be drawn. notDrawn
// (when given) receives the kinds of proxies without graphics and their numbers.
HOST_API bool renderModelSpaceSvg(AcDbDatabase& db, std::string& svg, std::string& error,
                                  SvgBackground background = SvgBackground::kDefault, SvgNotDrawn* notDrawn = nullptr);
// A layout ("Model" or a paper-space layout, by name without regard to case) as an SVG
// document. False with a message when there is no such layout or it could not be drawn.
HOST_API bool renderLayoutSvg(AcDbDatabase& db, const std::string& layoutName, std::string& svg, std::string& error,
                              SvgBackground background = SvgBackground::kDefault, SvgNotDrawn* notDrawn = nullptr);
// The same, written to out as it is made: for large drawings, whose text need not be held.
HOST_API bool renderLayoutSvg(AcDbDatabase& db, const std::string& layoutName, std::ostream& out, std::string& error,
                              SvgBackground background = SvgBackground::kDefault, SvgNotDrawn* notDrawn = nullptr);
// The names of the drawing's layouts: "Model" first, then the others by tab order.
HOST_API std::vector<std::string> hostLayoutNames(AcDbDatabase& db);

namespace host::svg {
// "#rrggbb" of an index colour 1-255 on the background; 7 and anything else outside the table
// give the foreground (white on dark, black on light).
HOST_API std::string indexColor(int colorIndex, bool darkBackground);
HOST_API std::string rgbColor(Adesk::UInt32 rgb);
HOST_API std::string backgroundColor(bool dark);
// The width in px of the model-space picture (its nominal size: viewers may scale it).
inline constexpr double kModelPictureWidth = 1200.0;
// The lineweight, in hundredths of a millimetre, that a resolved lineweight draws with:
// Default and ByBlock 25, anything below 13 (0 included) 13.
HOST_API int drawnLineWeight(int lineWeight);
// Stroke width in user units of a resolved lineweight where a millimetre of the picture is
// unitsPerMm user units (1 on a sheet in millimetres).
HOST_API double strokeWidth(int lineWeight, double unitsPerMm);
// User units per millimetre of a model-space picture whose viewBox is that wide: the picture is
// kModelPictureWidth px wide at 96 px per inch.
HOST_API double modelUnitsPerMm(double viewBoxWidth);
// stroke-dasharray (and stroke-dashoffset) of a linetype's dashes (positive draws, negative
// is a gap, 0 a dot) at the scale, starting where the pattern starts; empty for a pattern that
// draws solid.
HOST_API std::string dashAttributes(const std::vector<double>& dashes, double scale);
// Text for XML content and attribute values: & < > " ' escaped.
HOST_API std::string escapeXml(const std::string& utf8);
}  // namespace host::svg
