#pragma once
// The SVG elements the renderer writes: numbers, points, paths, arcs, circles, texts, layer
// groups and the document's head. What is drawn, where and on which layer the renderer decides.
#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <numbers>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AcDbObjectId.h"
#include "HostRecordingDraw.h"

namespace host::svg {

inline constexpr double kPi = std::numbers::pi;

// Lengths (radii, dashes, sizes) carry seven significant digits, far below what a viewer shows;
// coordinates go on the picture's grid instead (PictureOrigin::gridExponent). Written
// locale-free as plain decimals, never with an exponent; noise around zero prints as 0.
inline constexpr int kSignificantDigits = 7;
inline constexpr double kNoise = 1e-9;
void appendNum(std::string& out, double v);
std::string num(double v);

// units x 10^exponent as a plain decimal, without trailing zeros after the point.
void appendScaled(std::string& out, long long units, int exponent);
// v rounded to the grid of 10^exponent.
void appendOnGrid(std::string& out, double v, int exponent);

struct Bounds {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool empty = true;
  // A point that is not finite was added (and left out): a picture cannot hold it.
  bool overflowed = false;
  void add(double x, double y);
  void add(const AcGePoint3d& p) { add(p.x, p.y); }
  // The larger side.
  double extent() const { return empty ? 0.0 : std::max(maxX - minX, maxY - minY); }
};

// Where a model-space picture's coordinates start, and the grid they are written on. Viewers
// compute in single precision, so a plan at national-grid coordinates (x = 32,500,000) written
// as it stands loses metres: its picture is placed at the first point its first element draws
// (never an arc's centre, which may lie far off), rounded to a multiple of kStep units, or of a
// finer power of ten for an element so small that the rounding would move it by more than a
// thousand times its size. A drawing whose first point lies within half a step of the world
// origin keeps world coordinates. A sheet (movable false) never moves.
struct PictureOrigin {
  static constexpr double kStep = 1000.0;
  // The finest unit a sheet's coordinates are written in, as a power of ten: a micrometre of
  // paper, far below what a printer shows.
  static constexpr int kSheetUnit = -3;
  bool movable = false;
  bool placed = false;
  double x = 0.0, y = 0.0;
  // Places a movable origin, unless placed, by an element's first drawn point and its size.
  void place(const AcGePoint3d& drawn, double size);
  // The point in the picture's coordinates (a movable origin not yet placed is placed there).
  AcGePoint3d local(const AcGePoint3d& p);
  // The grid every coordinate is written on, as the exponent of its unit: the seventh
  // significant digit of the picture's extent so far, the element being written included
  // (a hundredth of a pixel or less of the picture's nominal width, wherever the picture lies and
  // however small it is), on a sheet no finer than kSheetUnit, and never finer than a double
  // carries the picture's coordinates.
  int gridExponent(const Bounds& picture) const;
};

// An arc in the form the renderer draws: counter-clockwise about its normal from start.
struct Arc {
  AcGePoint3d center;
  double radius = 0.0;
  AcGeVector3d normal{0, 0, 1};
  AcGeVector3d start{1, 0, 0};  // unit
  double sweep = 0.0;
  AcGiArcType type = kAcGiArcSimple;
  // An arc out of shape (HostDrawRecord::ellipseX): centre + ellipseX cos t + ellipseY sin t.
  AcGeVector3d ellipseX, ellipseY;
  bool elliptical() const { return !ellipseX.isZeroLength() || !ellipseY.isZeroLength(); }
};

// The elements of one primitive in one colour and lineweight, appended to out (a buffer the
// caller reuses, so that no primitive makes strings of its own); what they cover widens bounds.
class ElementWriter {
 public:
  // Points are written and bounded relative to the origin.
  ElementWriter(const std::string& color, int weight, bool filled, PictureOrigin& origin, Bounds& bounds,
                std::string& out);
  // The dash attributes (dashAttributes in SvgRenderer.h) that strokes of open outlines carry; none by default.
  void setDash(const std::string& dash) { m_dash = &dash; }

  void polyline(const std::vector<AcGePoint3d>& points);
  // The path data of an open outline alone ("M p0 l ..."), for an element that holds several;
  // arcs (by the index of the point each reaches, in order) are circular arcs in plan, whose
  // steps are "a" commands.
  void pathData(const std::vector<AcGePoint3d>& points, const std::vector<std::pair<std::size_t, Arc>>& arcs) {
    appendPoints(points, &arcs);
  }
  // The arc's ends, turning about its unit normal; false where the normal has no length.
  static bool arcEnds(const Arc& arc, AcGePoint3d& start, AcGePoint3d& end);
  // The attributes an open outline's element carries.
  void strokeAttributes() { style(false); }
  void polygon(const std::vector<AcGePoint3d>& points);
  // Closed loops as one path, filled by the even-odd rule: a loop inside another is a hole.
  void loops(const std::vector<std::vector<AcGePoint3d>>& loops);
  void arc(const Arc& arc);
  void circle(const AcGePoint3d& center, double radius);
  void text(const HostDrawRecord& r);

 private:
  // The stroke, lineweight class and fill: closed outlines are filled when the fill type says so.
  void style(bool area);
  // "M p0 l ... z" of one closed loop.
  void appendLoop(const std::vector<AcGePoint3d>& points);
  // "M" and the first point, then "l" and each point from the one before, on the picture's grid
  // (PictureOrigin::gridExponent): every step is a whole number of units, so each point lands
  // where rounding it alone would put it, however many points there are, and a step takes the
  // few digits a small one needs.
  void appendPoints(const std::vector<AcGePoint3d>& points,
                    const std::vector<std::pair<std::size_t, Arc>>* arcs = nullptr);
  // An elliptical arc in plan, its centre already in the picture's coordinates.
  void ellipticalArc(const Arc& arc);
  // The grid of an arc whose points are in the bounds (a sector's centre is added here).
  int gridOf(const Arc& arc);
  // The path's closing and its style, for circular and elliptical arcs alike.
  void finishArc(const Arc& arc, int grid);
  // Places the origin by the first of the points and their size.
  void placeOrigin(const std::vector<AcGePoint3d>& points);
  // The arc's exact box (turning about its unit normal): its ends and where x or y is extreme.
  void addArcExtremes(const Arc& arc, const AcGeVector3d& axis);

  const std::string& m_color;
  int m_weight;
  bool m_filled;
  PictureOrigin& m_origin;
  Bounds& m_bounds;
  std::string& m_out;
  const std::string* m_dash = nullptr;
};

// The power of ten (1 for heights of 1 and more) that brings a text's height to at least 1.
double textMagnification(double height);

// False for texts that show nothing: empty, of height 0.0001 or less, or FLT_MAX.
bool textDrawn(const HostDrawRecord& r);

// Layer classes: "layer-" and the name with anything but ASCII letters, digits, '-' and '_' as
// '_' (so that a name with spaces or one starting with a digit still gives a valid class), and
// "-2", "-3" ... where two names come out the same. One per document, so that a layer has one
// class in every picture of it.
class LayerClasses {
 public:
  const std::string& of(AcDbObjectId layerId, const std::string& name);

 private:
  std::map<AcDbObjectId, std::string> m_classOf;
  std::set<std::string> m_taken;
};

// Elements in the order they are drawn. Consecutive elements of one layer share a group that
// carries the layer: <g class="layer-..." data-layer="name">. Consecutive open outlines of one
// layer and style share one path element, each a subpath of it, up to kPathData bytes.
class LayerRuns {
 public:
  void add(const std::string& layerClass, const std::string& layerName, const std::string& elements);
  // One open outline's path data and its element's attributes (ElementWriter::strokeAttributes).
  void addOutline(const std::string& layerClass, const std::string& layerName, const std::string& attributes,
                  const std::string& pathData);
  // Markup of a group around layer groups (its start, "</g>\n" its end) where the elements
  // stand: the open path element and layer group are closed first.
  void addGroupMarkup(const std::string& markup);
  bool empty() const { return m_body.empty() && m_spilled == 0; }
  // The text of runs kept in memory (never spillToFile).
  std::string svg() const;
  // The length of the text, and the text appended or written: false, with "cannot write the
  // picture: ..." and nothing appended, where the temporary file gives back less than went in.
  std::size_t size() const { return m_spilled + m_body.size() + m_pathEnd.size() + (m_open ? kClose.size() : 0); }
  bool appendTo(std::string& out, std::string& error) const;
  bool writeTo(std::ostream& out, std::string& error) const;
  // From now on the elements go to a temporary file once a quarter of a megabyte has gathered,
  // so that a large picture is not held in memory: an unnamed file of the user's alone, in the
  // folder TMPDIR names, or in the system's where it names none or one that takes no file.
  // Where no temporary file can be made, or once a write to it fails, what did not land stays.
  void spillToFile();

 private:
  static constexpr std::string_view kClose = "</g>\n";
  // Small enough that the one buffer the elements gather in stays in the caches.
  static constexpr std::size_t kSpillAt = std::size_t{1} << 18;
  void spill();
  // Into the group of the layer, the path element that is open closed.
  void enter(const std::string& layerClass, const std::string& layerName);
  // Enough to keep an element's data short for any viewer while most outlines share one.
  static constexpr std::size_t kPathData = std::size_t{1} << 16;
  // Every spilled byte, in pieces, to the sink; false with the reason where fewer come back.
  template <typename Sink>
  bool readSpilled(Sink sink, std::string& error) const;

  std::string m_body;   // what is not spilled
  std::string m_class;  // of the open group
  bool m_open = false;
  std::string m_pathAttributes;  // of the open path element
  std::string m_pathEnd;         // what closes it: empty while none is open
  std::size_t m_pathData = 0;    // its data's bytes
  struct SpillFile;
  std::shared_ptr<const SpillFile> m_file;
  bool m_spilling = false;    // false again once a write to the file failed
  std::size_t m_spilled = 0;  // the bytes the file took: it holds them from its start
};

struct ViewBox {
  double x = 0, y = 0, w = 0, h = 0;
};

inline constexpr double kMmPerInch = 25.4;

// What a picture is drawn on: model space has no paper; a sheet's unit is a millimetre, or an
// inch where its layout's plot settings give its paper in inches and a paper size.
struct Paper {
  bool sheet = false;
  bool inches = false;
  // The sheet's units to a millimetre of its paper.
  double unitsPerMm() const { return inches ? 1.0 / kMmPerInch : 1.0; }
};

// The drawn box with a margin of 5 % of its larger side, y flipped. A sheet's margin is at least
// a millimetre; a picture of model space keeps its proportion whatever its units (a drawing of
// 0.85 m in metres fills its picture as one of 850 mm does), and only a box without size gets
// a margin of one unit.
ViewBox viewBoxOf(Bounds bounds, const Paper& paper);

// Whether a picture holds what lies in the bounds: viewers compute in single precision, so every
// number of its box, margin included, lies within the largest float (about 3.4 x 10^38), and no
// point of it overflowed.
bool fitsPicture(const Bounds& bounds, const Paper& paper);

// The head, the lineweight classes and a rect of the background's colour.
std::string documentStart(const ViewBox& box, const Paper& paper, bool dark, const std::set<int>& weights);

}  // namespace host::svg
