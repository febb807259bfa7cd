// Paper-space layouts: model space drawn through each viewport, carried onto the sheet and
// clipped to the viewport's rectangle; and the drawing's layout names.
#include "SvgLayouts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include <strings.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayout.h"
#include "AcDbLayoutManager.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbPolyline.h"
#include "AcDbViewport.h"
#include "DrawCost.h"
#include "DrawOrder.h"
#include "HostViewportDisplay.h"
#include "SvgPrimitives.h"

using host::svg::drawOrder;
using host::svg::kPi;

namespace {

// Points on an arc (or a whole circle), for arcs that a view tilts: SVG draws no ellipse arcs
// of ours, a polyline through enough points does.
std::vector<AcGePoint3d> arcPoints(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                                   const AcGeVector3d& start, double sweep) {
  constexpr int kPerTurn = 72;
  const int steps = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) / (2.0 * kPi) * kPerTurn)));
  std::vector<AcGePoint3d> points;
  for (int i = 0; i <= steps; ++i) {
    AcGeVector3d v = start.normal() * radius;
    v.rotateBy(sweep * i / steps, normal);
    points.push_back(center + v);
  }
  return points;
}

// A circle or arc through three points in the centre form, so that a view that tilts it is
// followed; collinear and equal points stay as they are.
void toCentreForm(HostDrawRecord& r) {
  const bool threePoints =
      r.kind == HostDrawPrimitive::kCircleThreePoints || r.kind == HostDrawPrimitive::kCircularArcThreePoints;
  if (!threePoints || r.points.size() != 3) return;
  const AcGePoint3d &a = r.points[0], &b = r.points[1], &c = r.points[2];
  const AcGeVector3d u = b - a, v = c - a, w = u.crossProduct(v);
  if (!(w.length() > 1e-12 * std::max(u.lengthSqrd(), v.lengthSqrd()))) return;
  const AcGePoint3d center =
      a + (v.crossProduct(w) * u.lengthSqrd() + w.crossProduct(u) * v.lengthSqrd()) / (2.0 * w.lengthSqrd());
  const AcGeVector3d start = a - center, end = c - center;
  r.normal = w.normal();
  r.direction = start.normal();
  r.radius = start.length();
  r.sweepAngle = 2.0 * kPi;
  if (r.kind == HostDrawPrimitive::kCircularArcThreePoints) {
    r.sweepAngle = std::atan2(start.crossProduct(end).dotProduct(r.normal), start.dotProduct(end));
    if (r.sweepAngle <= 0.0) r.sweepAngle += 2.0 * kPi;
  }
  r.kind = r.kind == HostDrawPrimitive::kCircleThreePoints ? HostDrawPrimitive::kCircle
                                                           : HostDrawPrimitive::kCircularArc;
  r.points = {center};
}

// A circle or arc that the view tilts, as a polyline (or polygon) on the sheet; false for
// anything else.
bool tiltedArcOnPaper(HostDrawRecord& r, const AcGeMatrix3d& modelToPaper) {
  const bool arc = r.kind == HostDrawPrimitive::kCircle || r.kind == HostDrawPrimitive::kCircularArc;
  if (!arc || r.points.empty() || !(r.normal.length() > 1e-12)) return false;
  if (!r.ellipseX.isZeroLength() || !r.ellipseY.isZeroLength()) return false;  // drawn as an ellipse in any view
  const AcGeVector3d normal = (modelToPaper * r.normal).normal();
  if (!(std::fabs(std::fabs(normal.z) - 1.0) > 1e-9)) return false;
  const bool circle = r.kind == HostDrawPrimitive::kCircle;
  const AcGeVector3d start = circle ? r.normal.perpVector() : r.direction;
  std::vector<AcGePoint3d> points =
      arcPoints(r.points[0], r.radius, r.normal.normal(), start, circle ? 2.0 * kPi : r.sweepAngle);
  const bool closed = circle || r.arcType == kAcGiArcSector || r.arcType == kAcGiArcChord;
  if (!circle && r.arcType == kAcGiArcSector) points.push_back(r.points[0]);
  for (AcGePoint3d& p : points) p = modelToPaper * p;
  r.points = std::move(points);
  // A circle outline stays an outline unless it was filled.
  r.kind = closed && (!circle || r.traits.fillType == kAcGiFillAlways) ? HostDrawPrimitive::kPolygon
                                                                       : HostDrawPrimitive::kPolyline;
  return true;
}

// A model-space primitive on the sheet, where it stands. The transform is a similarity with a
// positive determinant (a rotation, a uniform scale and a shift), so sweeps keep their sense.
// Dashes shrink and grow with the view, unless the layout keeps them as long as on paper.
class ToPaper {
 public:
  ToPaper(const AcGeMatrix3d& modelToPaper, const AcGeMatrix3d& eyeToWorld, bool dashesOnPaper)
      : m_modelToPaper(modelToPaper), m_eyeToWorld(eyeToWorld), m_scale(modelToPaper.scale()),
        m_dashScale(dashesOnPaper ? 1.0 : m_scale) {}
  void operator()(HostDrawRecord& r) const {
    if (r.kind == HostDrawPrimitive::kPolylineEye || r.kind == HostDrawPrimitive::kPolygonEye) {
      for (AcGePoint3d& p : r.points) p = m_eyeToWorld * p;
      r.kind = r.kind == HostDrawPrimitive::kPolylineEye ? HostDrawPrimitive::kPolyline : HostDrawPrimitive::kPolygon;
    }
    switch (r.kind) {
      case HostDrawPrimitive::kPolylineDc:
      case HostDrawPrimitive::kPolygonDc:
      case HostDrawPrimitive::kRasterImageDc:
      case HostDrawPrimitive::kOwnerDrawDc:
        return;  // device coordinates are not drawn
      default:
        break;
    }
    toCentreForm(r);
    r.traits.lineTypeScale *= m_dashScale;
    if (tiltedArcOnPaper(r, m_modelToPaper)) return;
    for (AcGePoint3d& p : r.points) p = m_modelToPaper * p;
    if (r.normal.length() > 1e-12) r.normal = (m_modelToPaper * r.normal).normal();
    if (r.direction.length() > 1e-12) r.direction = (m_modelToPaper * r.direction).normal();
    r.radius *= m_scale;
    r.ellipseX = m_modelToPaper * r.ellipseX;
    r.ellipseY = m_modelToPaper * r.ellipseY;
    r.height *= m_scale;
  }

 private:
  AcGeMatrix3d m_modelToPaper, m_eyeToWorld;
  double m_scale, m_dashScale;
};

// A sheet is in millimetres, unless its layout's plot settings give its paper in inches and a
// paper size: imperial drawings' sheets (11 x 8.5, 36 x 24 units) are then in inches. Without a
// paper size the units are the host's default page setup, and say nothing of the sheet.
bool sheetInInches(const AcDbLayout& layout) {
  double width = 0.0, height = 0.0;
  layout.getPlotPaperSize(width, height);
  return layout.plotPaperUnits() == AcDbLayout::kInches && width > 0.0 && height > 0.0;
}

// The outline of a viewport's clip boundary on the sheet: a polyline's straight segments by
// their vertices, its arcs and any other curve by points along it. Empty when the viewport
// is not clipped so or its boundary is no closed curve that opens.
std::vector<AcGePoint3d> clipOutline(const AcDbViewport& viewport) {
  std::vector<AcGePoint3d> outline;
  if (!viewport.isNonRectClipOn()) return outline;
  const auto* curve = dynamic_cast<const AcDbCurve*>(viewport.nonRectClipEntityId().hostObject());
  if (curve == nullptr || curve->isErased()) return outline;
  double start = 0.0, end = 0.0;
  if (curve->getStartParam(start) != Acad::eOk || curve->getEndParam(end) != Acad::eOk || !(end > start))
    return outline;
  const auto* polyline = dynamic_cast<const AcDbPolyline*>(curve);
  constexpr int kArcSteps = 16, kCurveSteps = 128;
  const int segments = polyline != nullptr ? static_cast<int>(std::ceil(end - start - 1e-9)) : 1;
  for (int i = 0; i < segments; ++i) {
    double bulge = 0.0;
    if (polyline != nullptr) polyline->getBulgeAt(static_cast<unsigned int>(i), bulge);
    const int steps = polyline == nullptr ? kCurveSteps : (std::fabs(bulge) > 1e-12 ? kArcSteps : 1);
    const double from = polyline != nullptr ? start + i : start;
    const double span = polyline != nullptr ? std::min(1.0, end - from) : end - start;
    for (int k = 0; k < steps; ++k) {
      AcGePoint3d point;
      if (curve->getPointAtParam(from + span * k / steps, point) == Acad::eOk) outline.push_back(point);
    }
  }
  if (outline.size() < 3) outline.clear();
  return outline;
}

// The part of the sheet the viewport shows: its rectangle, and its clip boundary where one
// takes the rectangle's place.
AcDbExtents shownSheet(const AcDbViewport& viewport) {
  const AcGeVector3d half(viewport.width() / 2.0, viewport.height() / 2.0, 0.0);
  AcDbExtents sheet(viewport.centerPoint() - half, viewport.centerPoint() + half);
  for (const AcGePoint3d& p : clipOutline(viewport)) sheet.addPoint(p);
  return sheet;
}

// A viewport whose view puts each point of its rectangle where it stands shows the sheet in
// place, as a layout's own viewport does, not a view of the model.
bool showsItsOwnSheet(const AcDbViewport& viewport) {
  if (!(viewport.width() > 0.0 && viewport.height() > 0.0)) return false;
  const AcGeMatrix3d modelToPaper = hostModelToPaperTransform(viewport);
  const double tolerance = 1e-6 * std::max(viewport.width(), viewport.height());
  const AcGePoint3d center = viewport.centerPoint();
  for (const AcGeVector3d& corner : {AcGeVector3d(-viewport.width() / 2.0, -viewport.height() / 2.0, 0.0),
                                     AcGeVector3d(viewport.width() / 2.0, -viewport.height() / 2.0, 0.0),
                                     AcGeVector3d(-viewport.width() / 2.0, viewport.height() / 2.0, 0.0)}) {
    const AcGePoint3d p = center + corner;
    if (!((modelToPaper * p).distanceTo(p) <= tolerance)) return false;
  }
  return true;
}

std::string handleText(const AcDbObject& object) {
  char handle[17];
  object.objectId().handle().getIntoAsciiBuffer(handle);
  return handle;
}

// A layout's own viewport, the sheet, and the notice that says how it was found where its
// number did not tell (empty where it did).
struct SheetViewport {
  const AcDbViewport* viewport = nullptr;
  std::string notice;
};

// The layout's own viewport among its viewports in drawing order: the one numbered 1. Files
// whose writer numbers none mark it by its status 1 or put it first; but this host and other
// writers give every viewport that is on status 1 (a .cdw keeps no other), a file saved while
// a view was active gives that view status 1, and a layout may hold views of the model alone
// (as earlier builds of this host wrote them), so only viewports that show the sheet are looked at.
SheetViewport sheetViewport(const std::vector<const AcDbViewport*>& viewports) {
  for (const AcDbViewport* viewport : viewports)
    if (viewport->number() == 1) return {viewport, ""};
  std::vector<const AcDbViewport*> showingTheSheet;
  std::copy_if(viewports.begin(), viewports.end(), std::back_inserter(showingTheSheet),
               [](const AcDbViewport* viewport) { return showsItsOwnSheet(*viewport); });
  if (showingTheSheet.empty()) return {};
  const auto statusOne = [](const AcDbViewport* viewport) { return viewport->hostStatus() == 1; };
  const auto byStatus = std::find_if(showingTheSheet.begin(), showingTheSheet.end(), statusOne);
  const AcDbViewport* found = byStatus != showingTheSheet.end() ? *byStatus : showingTheSheet.front();
  std::string how = "by its status 1";
  // Said as the first of those that show the sheet where a view precedes it or has status 1.
  if (byStatus == showingTheSheet.end())
    how = found == viewports.front() && std::none_of(viewports.begin(), viewports.end(), statusOne)
              ? "as the first in its drawing order, none having status 1"
              : "as the first in its drawing order to show the sheet in place, none of those having status 1";
  return {found, "VIEWPORT (handle " + handleText(*found) + ", numbered " + std::to_string(found->number()) +
                     ", taken for the layout's own viewport " + how + ": the sheet, not a view of the model)"};
}

// While a layout is drawn its own viewport is number 1, as the host numbers the viewports of
// the layout it shows: whatever asks a viewport's number (its frame, sizes on paper) sees the
// sheet. The number read is given back afterwards.
class NumberedWhileShown {
 public:
  explicit NumberedWhileShown(AcDbViewport* viewport) : m_viewport(viewport) {
    if (m_viewport == nullptr) return;
    m_number = m_viewport->number();
    m_viewport->hostSetNumber(1);
  }
  ~NumberedWhileShown() {
    if (m_viewport != nullptr) m_viewport->hostSetNumber(m_number);
  }
  NumberedWhileShown(const NumberedWhileShown&) = delete;
  NumberedWhileShown& operator=(const NumberedWhileShown&) = delete;

 private:
  AcDbViewport* m_viewport;
  int m_number = 1;
};

}  // namespace

bool SvgRenderer::drawViewport(const AcDbViewport& viewport, host::svg::BoundedViewportDraw& viewportDraw,
                               const host::svg::ViewWindow& window, std::string& error) {
  ViewportPicture picture;
  picture.viewportId = viewport.objectId();
  picture.number = viewport.number();
  const AcGeVector3d half(viewport.width() / 2.0, viewport.height() / 2.0, 0.0);
  picture.lowerLeft = viewport.centerPoint() - half;
  picture.upperRight = viewport.centerPoint() + half;
  picture.clipOutline = clipOutline(viewport);
  const AcGeMatrix3d modelToPaper = hostModelToPaperTransform(viewport);
  AcGeMatrix3d eyeToWorld;
  viewportDraw.viewport().getEyeToWorldTransform(eyeToWorld);
  if (m_converted) {
    m_converted->modelToPaper = modelToPaper;
    m_converted->eyeToWorld = eyeToWorld;
    m_converted->viewports.emplace_back(picture, m_viewports.size() + 1).spillToFile();
  }

  viewportDraw.recounted();
  HostRecordingWorldDraw worldDraw(&viewportDraw.recording());
  worldDraw.drawContext.db = m_db;
  if (!drawBlock(m_db->modelSpaceId(), worldDraw, viewportDraw, error, &window)) return false;

  if (m_converted) {
    m_converted->viewports.back().end(m_converted->style);
  } else {
    // Turned to paper where they stand: a sheet holds its viewports' primitives once, not twice.
    picture.primitives = viewportDraw.recording().take();
    std::for_each(picture.primitives.begin(), picture.primitives.end(),
                  ToPaper(modelToPaper, eyeToWorld, m_dashesOnPaper));
  }
  m_viewports.push_back(std::move(picture));
  return true;
}

// Turned to paper as they come, as they would be all at once.
void SvgRenderer::convertViewportDrawn(host::svg::BoundedViewportDraw& viewportDraw) {
  Converted& converted = *m_converted;
  std::vector<HostDrawRecord> drawn = viewportDraw.recording().take();
  std::for_each(drawn.begin(), drawn.end(), ToPaper(converted.modelToPaper, converted.eyeToWorld, m_dashesOnPaper));
  converted.viewports.back().add(drawn, converted.style);
}

bool SvgRenderer::drawLayout(const std::string& layoutName, std::string& error) {
  AcDbLayoutManager* manager = acdbHostApplicationServices()->layoutManager();
  const auto* layout = dynamic_cast<const AcDbLayout*>(manager->findLayoutNamed(layoutName.c_str(), m_db).hostObject());
  // A drawing without layouts still has model space.
  if ((layout == nullptr || layout->isErased()) && strcasecmp(layoutName.c_str(), "Model") == 0)
    return drawModelSpace(error);
  if (layout == nullptr || layout->isErased()) {
    error = "no layout named \"" + layoutName + "\"; the layouts are:";
    const std::vector<std::string> names = hostLayoutNames(*m_db);
    for (std::size_t i = 0; i < names.size(); ++i) error += (i ? ", " : " ") + names[i];
    return false;
  }
  const AcDbObjectId blockId = layout->getBlockTableRecordId();
  if (blockId == m_db->modelSpaceId()) return drawModelSpace(error);
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(blockId.hostObject());
  if (block == nullptr || block->isErased()) {
    error = "the layout \"" + layoutName + "\" has no block";
    return false;
  }
  m_paperSpace = true;
  m_sheetInInches = sheetInInches(*layout);
  m_dashesOnPaper = layout->getPSLTSCALE();
  m_viewports.clear();
  if (m_converted) {
    m_converted = std::make_shared<Converted>();
    m_converted->style.db = m_db;
    m_converted->style.dark = darkBackground();
    m_converted->runs.spillToFile();
  }
  const host::svg::ShownSpace shown(*m_db, true);

  // The layout's own viewport is the sheet: paper-space entities are drawn in it.
  m_viewportDraw.view = HostViewSetup{};
  std::vector<const AcDbViewport*> viewports;
  for (AcDbObjectId id : drawOrder(*block)) {
    const auto* viewport = dynamic_cast<const AcDbViewport*>(id.hostObject());
    if (viewport != nullptr && !viewport->isErased()) viewports.push_back(viewport);
  }
  const SheetViewport sheet = sheetViewport(viewports);
  if (sheet.viewport != nullptr) m_viewportDraw.view.viewportObjectId = sheet.viewport->objectId();
  if (!sheet.notice.empty()) m_notDrawn.emplace(sheet.viewport->objectId(), sheet.notice);
  const NumberedWhileShown numbered(
      sheet.notice.empty() ? nullptr : dynamic_cast<AcDbViewport*>(sheet.viewport->objectId().hostObject()));
  std::vector<const AcDbViewport*> shownThrough;
  for (const AcDbViewport* viewport : viewports) {
    if (viewport == sheet.viewport || !viewport->isOn() || !(viewport->width() > 0.0 && viewport->height() > 0.0))
      continue;
    // A viewport numbered 1 is the sheet and shows no model; beside the sheet, one more so
    // numbered is named, not drawn as a view, as other readers leave it out too.
    if (viewport->number() != 1)
      shownThrough.push_back(viewport);
    else
      m_notDrawn.emplace(viewport->objectId(), "VIEWPORT (handle " + handleText(*viewport) +
                                                   ", numbered 1 as the layout's own viewport, handle " +
                                                   handleText(*sheet.viewport) +
                                                   ", before it: the model is not shown through it)");
  }
  // Each viewport draws and counts only what can meet its view.
  host::svg::DrawnExtents extents;
  std::vector<host::svg::ViewWindow> windows;
  std::vector<std::unique_ptr<host::svg::BoundedViewportDraw>> views;
  for (const AcDbViewport* viewport : shownThrough) {
    windows.emplace_back(hostModelToPaperTransform(*viewport), shownSheet(*viewport), extents);
    auto& view = views.emplace_back(std::make_unique<host::svg::BoundedViewportDraw>(m_budget));
    hostSetViewportFrom(*view, *viewport);
    view->drawContext.db = m_db;
    view->reportClipsTo(m_clipsNotApplied);
    if (m_converted) convertReleased(*view);
  }
  std::vector<host::svg::SpaceView> spaces;
  for (std::size_t k = 0; k < windows.size(); ++k) spaces.push_back({m_db->modelSpaceId(), &windows[k], views[k].get()});
  spaces.push_back({blockId, nullptr, &m_viewportDraw});
  if (!affordable(spaces, "the layout \"" + layoutName + "\"", error)) return false;
  // The layout's own entities lie on top of the viewports' pictures, but are drawn first: as the
  // pictures are turned into text, what comes first names the layers and numbers the clips.
  if (!drawBlock(blockId, m_worldDraw, m_viewportDraw, error)) return false;
  if (m_converted) {
    m_converted->pieces.end(m_converted->style, m_converted->runs, m_converted->bounds);
    m_converted->sheetLines = std::move(m_converted->style.unbounded);
    m_converted->style.unbounded.clear();
  }
  for (std::size_t k = 0; k < shownThrough.size(); ++k)
    if (!drawViewport(*shownThrough[k], *views[k], windows[k], error)) return false;
  return true;
}

namespace host::svg {

ShownSpace::ShownSpace(AcDbDatabase& db, bool paperSpace) : m_db(db), m_tilemode(db.tilemode()) {
  db.setTilemode(paperSpace ? Adesk::kFalse : Adesk::kTrue);
}

ShownSpace::~ShownSpace() { m_db.setTilemode(m_tilemode ? Adesk::kTrue : Adesk::kFalse); }

namespace {

// The viewport's rectangle, or the outline of its clip boundary.
std::string clipShape(const SvgRenderer::ViewportPicture& picture) {
  const AcGePoint3d& low = picture.lowerLeft;
  const AcGePoint3d& high = picture.upperRight;
  if (picture.clipOutline.empty())
    return "<rect x=\"" + num(low.x) + "\" y=\"" + num(-high.y) + "\" width=\"" + num(high.x - low.x) +
           "\" height=\"" + num(high.y - low.y) + "\"/>";
  std::string points;
  for (const AcGePoint3d& p : picture.clipOutline) {
    if (!points.empty()) points += ' ';
    points += num(p.x);
    points += ',';
    points += num(-p.y);
  }
  return "<polygon points=\"" + points + "\"/>";
}

constexpr std::string_view kGroupEnd = "</g>\n";

}  // namespace

ViewportText::ViewportText(const SvgRenderer::ViewportPicture& picture, std::size_t clip)
    : m_low(picture.lowerLeft), m_high(picture.upperRight) {
  const std::string id = "viewport-clip-" + std::to_string(clip);
  m_clipPath = "<clipPath id=\"" + id + "\">" + clipShape(picture) + "</clipPath>\n";
  m_group = "<g class=\"viewport\" data-viewport=\"" + std::to_string(picture.number) + "\" clip-path=\"url(#" + id +
            ")\">\n";
}

void ViewportText::add(const std::vector<HostDrawRecord>& onSheet, DocumentStyle& style) {
  m_pieces.collect(onSheet, AcGeMatrix3d(), style, m_layers, m_drawn);
}

void ViewportText::end(DocumentStyle& style) {
  m_pieces.end(style, m_layers, m_drawn);
  const std::vector<HostDrawRecord> lines = std::move(style.unbounded);
  style.unbounded.clear();
  LayerRuns crossing;
  collectUnbounded(lines, ViewBox{m_low.x, -m_high.y, m_high.x - m_low.x, m_high.y - m_low.y}, style, crossing);
  m_crossing = crossing.svg();
}

void ViewportText::widen(Bounds& bounds) const {
  if (!shows()) return;
  const double minX = std::max(m_drawn.minX, m_low.x), maxX = std::min(m_drawn.maxX, m_high.x);
  const double minY = std::max(m_drawn.minY, m_low.y), maxY = std::min(m_drawn.maxY, m_high.y);
  if (!m_drawn.empty && minX <= maxX && minY <= maxY) {
    bounds.add(minX, minY);
    bounds.add(maxX, maxY);
  }
  bounds.overflowed = bounds.overflowed || m_drawn.overflowed;
}

bool ViewportText::appendTo(std::string& out, std::string& error) const {
  if (!shows()) return true;
  out += m_group;
  out += m_crossing;
  if (!m_layers.appendTo(out, error)) return false;
  out += kGroupEnd;
  return true;
}

bool ViewportText::writeTo(std::ostream& out, std::string& error) const {
  if (!shows()) return true;
  out << m_group << m_crossing;
  if (!m_layers.writeTo(out, error)) return false;
  out << kGroupEnd;
  return true;
}

}  // namespace host::svg

namespace {

// Model space is turned into SVG as it is drawn (a paper-space layout ends that), so that its
// primitives are never all held at once.
template <typename Write>
bool renderLayout(AcDbDatabase& db, const std::string& layoutName, std::string& error, SvgBackground background,
                  SvgNotDrawn* notDrawn, Write write) {
  SvgRenderer renderer(db);
  renderer.setBackground(background);
  renderer.convertAsDrawn();
  const bool drawn = renderer.drawLayout(layoutName, error);
  if (notDrawn != nullptr) *notDrawn = renderer.notDrawn();
  return drawn && write(renderer);
}

}  // namespace

bool renderLayoutSvg(AcDbDatabase& db, const std::string& layoutName, std::string& svg, std::string& error,
                     SvgBackground background, SvgNotDrawn* notDrawn) {
  return renderLayout(db, layoutName, error, background, notDrawn,
                      [&](const SvgRenderer& renderer) { return renderer.document(svg, error); });
}

bool renderLayoutSvg(AcDbDatabase& db, const std::string& layoutName, std::ostream& out, std::string& error,
                     SvgBackground background, SvgNotDrawn* notDrawn) {
  return renderLayout(db, layoutName, error, background, notDrawn,
                      [&](const SvgRenderer& renderer) { return renderer.writeDocument(out, error); });
}

std::vector<std::string> hostLayoutNames(AcDbDatabase& db) {
  struct Entry {
    std::string name;
    int tabOrder;
    bool model;
  };
  std::vector<Entry> entries;
  // Those the names reach: a layout another of its name hides is drawn by none.
  for (AcDbObjectId id : acdbHostApplicationServices()->layoutManager()->hostListedLayouts(&db)) {
    const auto* layout = dynamic_cast<const AcDbLayout*>(id.hostObject());
    const char* name = "";
    layout->getLayoutName(name);
    const bool model = layout->getBlockTableRecordId() == db.modelSpaceId();
    entries.push_back({name ? name : "", layout->getTabOrder(), model});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.model != b.model ? a.model : a.tabOrder < b.tabOrder;
  });
  std::vector<std::string> names;
  if (entries.empty() || !entries.front().model) names.push_back("Model");
  for (const Entry& entry : entries) names.push_back(entry.name);
  return names;
}
