#pragma once
// What a paper-space layout adds to the document: model space as seen through its viewports.
#include <ostream>
#include <string>
#include <vector>

#include "SvgRenderer.h"
#include "SvgPrimitives.h"
#include "SvgWriter.h"

class AcDbDatabase;

namespace host::svg {

// TILEMODE as the host has it while it shows a space, restored when the scope ends: 0 while a
// layout's sheet is shown (the layout is current), 1 for model space. Objects read it to tell
// whether they draw through a viewport of the layout (texts readable under its twist, sizes
// on paper).
class ShownSpace {
 public:
  ShownSpace(AcDbDatabase& db, bool paperSpace);
  ~ShownSpace();
  ShownSpace(const ShownSpace&) = delete;
  ShownSpace& operator=(const ShownSpace&) = delete;

 private:
  AcDbDatabase& m_db;
  bool m_tilemode;
};

// What one viewport shows, as SVG: its picture's layer groups as its primitives come (on the
// sheet already), then, once it is drawn, its unbounded lines across its rectangle (beneath the
// rest of its picture) and the part of the sheet its rectangle lets through.
class ViewportText {
 public:
  // clip: the number of its clip path, "viewport-clip-<clip>".
  ViewportText(const SvgRenderer::ViewportPicture& picture, std::size_t clip);
  // From now on its layer groups go to a temporary file as they grow (LayerRuns::spillToFile).
  void spillToFile() { m_layers.spillToFile(); }
  void add(const std::vector<HostDrawRecord>& onSheet, DocumentStyle& style);
  // The picture is drawn: its unbounded lines, set aside in the style, cross its rectangle.
  void end(DocumentStyle& style);
  // Whether it shows anything: a picture that shows nothing is not written.
  bool shows() const { return !m_layers.empty() || !m_crossing.empty(); }
  const std::string& clipPath() const { return m_clipPath; }
  // Only what the rectangle lets through counts for the box.
  void widen(Bounds& bounds) const;
  // Its group, clipped to its viewport, appended or written (LayerRuns::appendTo).
  bool appendTo(std::string& out, std::string& error) const;
  bool writeTo(std::ostream& out, std::string& error) const;

 private:
  AcGePoint3d m_low, m_high;
  std::string m_clipPath;  // its def
  std::string m_group;     // the start of its group
  PictureInPieces m_pieces;
  LayerRuns m_layers;
  std::string m_crossing;
  Bounds m_drawn;
};

}  // namespace host::svg

// What a picture converted as it is drawn holds: model space's text, or a sheet's (its own
// entities' text, which they draw first, and each viewport's).
struct SvgRenderer::Converted {
  host::svg::DocumentStyle style;
  host::svg::LayerRuns runs;
  host::svg::Bounds bounds;
  // A sheet's: its own entities come in pieces (an outline may go on from one to the next),
  // their unbounded lines wait for the sheet's box.
  host::svg::PictureInPieces pieces;
  std::vector<HostDrawRecord> sheetLines;
  std::vector<host::svg::ViewportText> viewports;
  // Of the viewport being drawn.
  AcGeMatrix3d modelToPaper, eyeToWorld;
};
