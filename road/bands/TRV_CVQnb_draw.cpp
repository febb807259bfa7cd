// The cross-slope band's display: the left band line (continuous), the right band line
// (hidden) and the zero line (dash-dot), then the station table under the diagram and the
// value labels and legend left of it. The layout (shared with explode) is made here; it holds
// any number of points per side.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcGiCommonDraw.h"
#include "TRV_CVQnb.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_qnbdiagram.h"
#include "trv_recordframe.h"
#include "trv_road.h"
#include "trv_setupaccess.h"
#include "trvv_stations.h"

namespace {

constexpr const char* kHiddenLinetype = "VERDECKT";
constexpr const char* kZeroText = "0,0000";
// Decimals a drawing's LUPREC may ask for in a value text.
constexpr int kMostDecimals = 16;

// The band's own drawing; the working drawing for a band in none. A drawing saved or converted
// without being the working one still draws its bands with its own linetypes and scale.
AcDbDatabase* drawingOf(const AcDbObject* band) {
  AcDbDatabase* db = band->database();
  return db != nullptr ? db : acdbHostApplicationServices()->workingDatabase();
}

// The linetypes of the drawing under the names; a name the drawing lacks gives the null id,
// which is drawn with as it comes.
template <std::size_t N>
void lookUpLinetypes(AcDbDatabase* db, const CString (&names)[N], AcDbObjectId (&ids)[N]) {
  AcDbLinetypeTable* table = nullptr;
  const Acad::ErrorStatus es = db != nullptr ? db->getLinetypeTable(table, AcDb::kForRead) : Acad::eNotInDatabase;
  if (es != Acad::eOk) {
    trvAssertFailed(acadErrorStatusText(es), TRV_CVQnb::kSource, __LINE__);
    return;
  }
  for (std::size_t i = 0; i < N; ++i) table->getAt(names[i], ids[i]);
  const Acad::ErrorStatus closed = table->close();
  if (closed != Acad::eOk) trvAssertFailed(acadErrorStatusText(closed), TRV_CVQnb::kSource, __LINE__);
}

CString stationText(double station) {
  CString text;
  trvv_station_real2cstr(station, text, kTrvvFromDrawing, kTrvvFromDrawing);
  return text;
}

// A cross fall with the drawing's LUPREC decimals.
CString valueText(const AcDbDatabase* db, double value) {
  const int decimals = std::clamp(db != nullptr ? int{db->luprec()} : 4, 0, kMostDecimals);
  CString text;
  text.Format("%.*f", decimals, value);
  return text;
}

void drawLine(const AcGiWorldDraw* wd, const TRV_QnbSegment& segment) {
  const AcGePoint3d points[2] = {segment.from, segment.to};
  wd->geometry().polyline(2, points);
}

void drawText(const AcGiWorldDraw* wd, const TRV_QnbText& text, const AcGeVector3d& normal,
              const AcGeVector3d& direction, const AcGiTextStyle& style) {
  wd->geometry().text(text.position, normal, direction, text.text, -1, Adesk::kFalse, style);
}

}  // namespace

// ---- host draw calls ----

Adesk::Boolean TRV_CVQnb::worldDraw(AcGiWorldDraw* wd) {
  return trvGuarded(this, kTrvNoOpenCheck, Adesk::kTrue, [&] {
    if (wd->isDragging()) wd->subEntityTraits().setSelectionMarker(0);
    scaleAffairs();
    OrdinateMap left, right;
    ABSZISSE_VALUE extents;
    extents.maxY = extents.minY = m_StartPoint.y;
    const Adesk::Boolean drawn = worldDrawQnbPl(wd, left, right, extents);
    worldDrawAxes(wd, left, right, extents);
    return drawn;
  });
}

// The proxy graphics are the diagram. The base class's saveAs would draw it a second time.
void TRV_CVQnb::saveAs(AcGiWorldDraw* wd, AcDb::SaveType) {
  trvGuarded(this, kTrvNoOpenCheck, [&] { worldDraw(wd); });
}

void TRV_CVQnb::scaleAffairs() {
  m_NmRelation = trvv_GetNmForPoint(m_StartPoint);
  textHeightAtScale(trv_getDwgScaleFromSetup(drawingOf(this)));
}

void TRV_CVQnb::textHeightAtScale(double scale) const {
  if (m_TextSizeSet == 0) {
    // The style's height was given in millimetres.
    m_TextStyle.setTextSize(m_TextStyle.textSize() / 1000.0 * scale);
    m_TextSizeSet = 1;
  } else if (!gl_equal(m_LastDwgScale, -DBL_MAX) && !gl_equal(m_LastDwgScale, scale) &&
             std::fabs(m_LastDwgScale) > GL_EPS) {
    m_TextStyle.setTextSize(m_TextStyle.textSize() * scale / m_LastDwgScale);
  }
  m_LastDwgScale = scale;
}

// Without a setup the drawing has no scale yet, and the height waits for one.
void TRV_CVQnb::followDrawingScale() const {
  const double scale = trv_getDwgScaleFromSetup(drawingOf(this));
  if (std::isfinite(scale) && scale > GL_EPS) textHeightAtScale(scale);
}

const AcGiTextStyle& TRV_CVQnb::getTextStyle() const {
  followDrawingScale();
  return m_TextStyle;
}

double TRV_CVQnb::nmDivisor() const {
  return std::isfinite(m_NmRelation) && m_NmRelation > GL_EPS ? m_NmRelation : 1.0;
}

// ---- the layout ----

void TRV_CVQnb::layoutLines(OrdinateMap& left, OrdinateMap& right, ABSZISSE_VALUE& extents,
                            TRV_QnbLines& lines) const {
  const double metresPerUnit = 1000.0 / nmDivisor();
  const struct {
    const PointMap& points;
    OrdinateMap& ordinates;
    std::vector<AcGePoint3d>& drawn;
    bool isLeft;
  } sides[] = {{m_PointsLeft, left, lines.left, true}, {m_PointsRight, right, lines.right, false}};
  for (const auto& side : sides) {
    AcGePoint3d p = m_StartPoint;
    double previousStation = 0.0;
    bool first = true;
    for (const auto& [key, point] : side.points) {
      double q = point->getCrossFall();
      if (side.isLeft && m_DIN == 1) q = -q;
      if (first) {
        p = m_StartPoint;
        if (side.isLeft) extents.maxCrossFall = extents.minCrossFall = q;
      } else {
        // Each side starts at the start point with its own first station.
        p.x += (point->getStation() - previousStation) * metresPerUnit;
      }
      p.y = m_StartPoint.y + q * m_Superelevation;
      if (side.ordinates.find(key) == side.ordinates.end())
        side.ordinates.emplace(key, ORDINATE_VALUE{stationText(point->getStation()), p, q});
      extents.minY = std::min(extents.minY, p.y);
      extents.maxY = std::max(extents.maxY, p.y);
      extents.maxCrossFall = std::max(extents.maxCrossFall, q);
      extents.minCrossFall = std::min(extents.minCrossFall, q);
      side.drawn.push_back(p);
      previousStation = point->getStation();
      first = false;
      lines.hasZeroLine = true;
      lines.zeroStart = m_StartPoint;
      lines.zeroEnd.set(p.x, m_StartPoint.y, p.z);
    }
  }
}

bool TRV_CVQnb::layoutTable(const OrdinateMap& left, const OrdinateMap& right, const ABSZISSE_VALUE& extents,
                            TRV_QnbTable& table) const {
  // A band without left points has no stations to tabulate: its lines stand alone.
  if (left.empty() || m_PointsLeft.empty()) return false;
  const double h = m_TextStyle.textSize();
  table.height = h;
  auto width = [&](const CString& text) { return m_TextStyle.extents(text, Adesk::kFalse, -1, Adesk::kFalse).x; };
  // The first and last left stations, read directly: a band is drawn without being opened.
  const double labelWidth = std::max(width(stationText(m_PointsLeft.begin()->second->getStation())),
                                     width(stationText(m_PointsLeft.rbegin()->second->getStation()))) +
                            3.0;
  const AcDbDatabase* db = drawingOf(this);
  const CString maxText = valueText(db, extents.maxCrossFall), minText = valueText(db, extents.minCrossFall);
  const double valueWidth = std::max(width("+" + maxText), width("-" + minText)) + 1.0;
  const double secondRow = labelWidth + valueWidth + 2.0;
  const double depth = labelWidth + 2.0 * valueWidth + 2.0;
  const double minY = extents.minY;
  const double x0 = m_StartPoint.x;

  // Right values stand under the left entries' stations, for as many as the right side has.
  auto r = right.begin();
  double previousX = 0.0, firstLeftY = m_StartPoint.y, firstRightY = m_StartPoint.y;
  bool first = true;
  for (const auto& [key, entry] : left) {
    double x = entry.position.x;
    if (!first && std::fabs(previousX - x) < h) x = previousX + h;
    table.column.push_back({AcGePoint3d(x, minY - h, 0.0), entry.stationText});
    table.column.push_back({AcGePoint3d(x, minY - h - labelWidth, 0.0), valueText(db, entry.crossFall)});
    if (r != right.end()) {
      table.column.push_back({AcGePoint3d(x, minY - h - secondRow, 0.0), valueText(db, r->second.crossFall)});
      if (first) firstRightY = r->second.position.y;
      ++r;
    }
    if (first) firstLeftY = entry.position.y;
    previousX = x;
    first = false;
  }
  const double rowYs[4] = {minY - 1.0, minY - labelWidth - 1.0, minY - secondRow - 1.0, minY - depth - 1.0};
  for (int i = 0; i < 4; ++i)
    table.rows[i] = {AcGePoint3d(x0, rowYs[i], 0.0), AcGePoint3d(previousX, rowYs[i], 0.0)};
  table.firstStation = {AcGePoint3d(x0, firstLeftY, 0.0), AcGePoint3d(x0, firstRightY, 0.0)};
  table.border = {AcGePoint3d(x0, minY - 1.0, 0.0), AcGePoint3d(x0, minY - depth - 1.0, 0.0)};

  const double x = x0 - valueWidth - 1.0;
  table.maxText = {AcGePoint3d(x, extents.maxY, 0.0), maxText};
  table.minText = {AcGePoint3d(x, minY, 0.0), minText};
  table.zeroText = {AcGePoint3d(x, m_StartPoint.y, 0.0), kZeroText};
  table.name = {AcGePoint3d(x, m_StartPoint.y - h - 1.0, 0.0), m_Name};
  const double y1 = minY - labelWidth - valueWidth / 2.0;
  table.leftLabel = {AcGePoint3d(x, y1, 0.0), trvRoadStringQuiet(kStrLeft)};
  table.leftLegend = {AcGePoint3d(x - 10.0, y1 + h / 2.0, 0.0), AcGePoint3d(x - 1.0, y1 + h / 2.0, 0.0)};
  const double y2 = minY - labelWidth - 1.5 * valueWidth;
  table.rightLabel = {AcGePoint3d(x, y2, 0.0), trvRoadStringQuiet(kStrRight)};
  table.rightLegend = {AcGePoint3d(x - 10.0, y2 + h / 2.0, 0.0), AcGePoint3d(x - 1.0, y2 + h / 2.0, 0.0)};
  return true;
}

// ---- drawing the layout ----

Adesk::Boolean TRV_CVQnb::worldDrawQnbPl(AcGiWorldDraw* wd, OrdinateMap& left, OrdinateMap& right,
                                         ABSZISSE_VALUE& extents) {
  TRV_QnbLines lines;
  layoutLines(left, right, extents, lines);
  const CString names[3] = {trvRoadString(kStrContinuous), kHiddenLinetype, trvRoadString(kStrDashDot)};
  AcDbObjectId linetypes[3];
  lookUpLinetypes(drawingOf(this), names, linetypes);
  AcGiSubEntityTraits& traits = wd->subEntityTraits();
  traits.setFillType(wd->isDragging() ? kAcGiFillNever : kAcGiFillAlways);
  traits.setSelectionMarker(2);
  traits.setLineType(linetypes[0]);
  if (!lines.left.empty()) wd->geometry().polyline(static_cast<Adesk::UInt32>(lines.left.size()), lines.left.data());
  traits.setLineType(linetypes[1]);
  if (!lines.right.empty())
    wd->geometry().polyline(static_cast<Adesk::UInt32>(lines.right.size()), lines.right.data());
  traits.setLineType(linetypes[2]);
  if (lines.hasZeroLine) drawLine(wd, {lines.zeroStart, lines.zeroEnd});
  return Adesk::kTrue;
}

void TRV_CVQnb::worldDrawAxes(AcGiWorldDraw* wd, const OrdinateMap& left, const OrdinateMap& right,
                              const ABSZISSE_VALUE& extents) {
  TRV_QnbTable table;
  if (!layoutTable(left, right, extents, table)) return;
  const CString names[2] = {trvRoadString(kStrContinuous), kHiddenLinetype};
  AcDbObjectId linetypes[2];
  lookUpLinetypes(drawingOf(this), names, linetypes);
  const AcGeVector3d down(0.0, -1.0, 0.0), across(1.0, 0.0, 0.0);
  for (const TRV_QnbText& text : table.column) drawText(wd, text, m_Normal, down, m_TextStyle);
  wd->subEntityTraits().setLineType(linetypes[0]);
  for (const TRV_QnbSegment& row : table.rows) drawLine(wd, row);
  drawLine(wd, table.firstStation);
  drawLine(wd, table.border);
  for (const TRV_QnbText* label : {&table.maxText, &table.minText, &table.zeroText, &table.name, &table.leftLabel})
    drawText(wd, *label, m_Normal, across, m_TextStyle);
  drawLine(wd, table.leftLegend);
  drawText(wd, table.rightLabel, m_Normal, across, m_TextStyle);
  wd->subEntityTraits().setLineType(linetypes[1]);
  drawLine(wd, table.rightLegend);
}
