// The gradient's display: the profile line of grades and vertical curves with each curve's
// tangents, text block and incline symbol, and below it the axis block, a table of the
// stations and heights with the height labels and the gradient's name.
#include <algorithm>
#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcGi.h"
#include "AcGiCommonDraw.h"
#include "TRV_CVGrad.h"
#include "TRV_CVGrad2ARX.h"
#include "TRV_CVGrad_profile.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_road.h"
#include "trvv_stations.h"

namespace {

// Draws the gradient in two passes that share an ordinate map and an extents record. worldDraw
// first sends walkProfile over the points with a sink that turns each piece into graphics, and the
// walk fills the map and the extents on the way. Only then can the axis block be laid out, because
// its rows, widths and base line come from those two. walkProfile and axisBlock compute without
// drawing, so explode can run them with a sink and output of its own.
AcDbDatabase* working() { return acdbHostApplicationServices()->workingDatabase(); }

// The working drawing's continuous linetype by the module's name for it; null when the drawing
// lacks it.
AcDbObjectId continuousLinetype() {
  AcDbObjectId id;
  AcDbDatabase* db = working();
  if (db == nullptr) return id;
  const CString name = trvRoadString(kStrContinuous);
  AcDbLinetypeTable* table = nullptr;
  const Acad::ErrorStatus es = db->getLinetypeTable(table, AcDb::kForRead);
  if (es != Acad::eOk) {
    trvAssertFailed(acadErrorStatusText(es), TRV_CVGrad::kSource, __LINE__);
    return id;
  }
  table->getAt(name, id);
  table->close();
  return id;
}

void line(AcGiWorldDraw* draw, const AcGePoint3d& from, const AcGePoint3d& to) {
  const AcGePoint3d points[2] = {from, to};
  draw->geometry().polyline(2, points);
}

// The display's sink: grades as lines, curves as arcs with their tangents and text blocks.
class DrawSink : public TRV_CVGrad::ProfileSink {
 public:
  // The sink keeps plain pointers and owns nothing; it lives on the stack of worldDrawGradPl for
  // the length of one walk.
  DrawSink(AcGiWorldDraw* draw, TRV_CVGrad* grad, AcDbObjectId continuous)
      : m_pDraw(draw), m_pGrad(grad), m_Continuous(continuous) {}

  void start(const AcGePoint3d&) override {}
  void straight(const AcGePoint3d& from, const AcGePoint3d& to) override { line(m_pDraw, from, to); }
  // Draws the grade from the pen to the curve, the arc, then the two tangents that meet at the
  // tangent point. The text block comes last, after the linetype has been set.
  void curve(const AcGePoint3d& pen, const AcGePoint3d& curveStart, const AcGePoint3d& apex,
             const AcGePoint3d& curveEnd, const AcGePoint3d& tangentPoint, const TRV_CVGradPoint& point) override {
    line(m_pDraw, pen, curveStart);
    // A curve of no length (no grade change, no radius) has no arc to draw.
    if (!curveStart.isEqualTo(curveEnd)) m_pDraw->geometry().circularArc(curveStart, apex, curveEnd);
    line(m_pDraw, curveStart, tangentPoint);
    line(m_pDraw, tangentPoint, curveEnd);
    // The continuous linetype stays in force for all that follows, the axis block included.
    if (!m_Continuous.isNull()) m_pDraw->subEntityTraits().setLineType(m_Continuous);
    point.textBlock(m_pDraw, tangentPoint, m_pGrad);
  }
  void inclineSymbol(const AcGePoint3d& tangentPoint, const TRV_CVGradPoint& point) override {
    point.inclineText(m_pDraw, tangentPoint, m_pGrad);
  }

 private:
  AcGiWorldDraw* m_pDraw;
  TRV_CVGrad* m_pGrad;
  AcDbObjectId m_Continuous;
};

}  // namespace

int TRV_CVGrad::precision() {
  const AcDbDatabase* db = working();
  // Heights take their decimals from the drawing's linear precision, held to 0 to 16 because the
  // value goes straight into "%.*f". Without a working drawing it is 4.
  return std::clamp(db != nullptr ? static_cast<int>(db->luprec()) : 4, 0, 16);
}

double TRV_CVGrad::textWidth(const CString& text) const {
  return m_TextStyle.extents(text, Adesk::kFalse, -1, Adesk::kFalse).x;
}

Adesk::Boolean TRV_CVGrad::worldDraw(AcGiWorldDraw* draw) {
  return trvGuarded(this, kTrvNoOpenCheck, Adesk::kTrue, [&] {
    // An empty gradient has no profile to draw.
    if (m_Points.empty()) return Adesk::kTrue;
    TRV_OrdinateMap ordinates;
    ABSZISSE_VALUE extents;
    // Only the drawn y range is seeded here; walkProfile seeds the height range from the first
    // point. The check for an empty gradient must stay ahead of this, since axisBlock dereferences
    // the first and last point.
    extents.maxY = extents.minY = m_StartPoint.y;
    scaleAffairs();
    const int result = worldDrawGradPl(draw, ordinates, extents);
    if (ms_pProtExt != nullptr) ms_pProtExt->notifyWorldDraw(this);
    worldDrawAxes(draw, ordinates, extents);
    return static_cast<Adesk::Boolean>(result);
  });
}

// The proxy graphics are the display once: the base's saveAs would draw it a second time.
void TRV_CVGrad::saveAs(AcGiWorldDraw* draw, AcDb::SaveType) {
  trvGuarded(this, kTrvNoOpenCheck, [&] { worldDraw(draw); });
}

int TRV_CVGrad::worldDrawGradPl(AcGiWorldDraw* draw, TRV_OrdinateMap& ordinates, ABSZISSE_VALUE& extents) {
  // Looked up once per draw and handed to the sink, so the linetype table is not opened again for
  // each curve.
  const AcDbObjectId continuous = continuousLinetype();
  draw->subEntityTraits().setFillType(kAcGiFillNever);
  draw->subEntityTraits().setSelectionMarker(2);
  DrawSink sink(draw, this, continuous);
  walkProfile(sink, ordinates, extents);
  return 1;
}

// Places each point relative to the one before it and passes the pieces to the sink. Two positions
// are carried along: base is the last tangent point, from which the next offset is measured, and
// pen is where the drawn line last ended.
void TRV_CVGrad::walkProfile(ProfileSink& sink, TRV_OrdinateMap& ordinates, ABSZISSE_VALUE& extents) const {
  const double nm = nmForDrawing();
  AcGePoint3d base, pen;
  double previousStation = 0.0, previousHeight = 0.0;
  bool first = true;
  for (const auto& [key, point] : m_Points) {
    const double height = point->getHeight();
    const double station = point->getStation();
    AcGePoint3d drawn = m_StartPoint;
    double shown = height;
    if (first) {
      base = pen = m_StartPoint;
      // Despite their names, maxCrossFall and minCrossFall hold heights here, and axisBlock prints
      // them as such.
      extents.maxCrossFall = extents.minCrossFall = height;
      sink.start(m_StartPoint);
    } else {
      // Offsets are divided by the scale value nm, and heights are stretched by the
      // superelevation. With nm 500 and superelevation 10000, stations 100 apart lie 200 units
      // apart, and a rise of 2 is drawn as 40.
      drawn = base + AcGeVector3d((station - previousStation) * 1000.0 / nm,
                                  (height - previousHeight) * m_Superelevation / nm, 0.0);
      if (m_ShowRadius == 0) {
        sink.straight(base, drawn);
      } else if (m_ShowRadius == 1 && !point->hasRadius()) {
        sink.straight(pen, drawn);
        pen = drawn;
      } else if (m_ShowRadius == 1) {
        AcGePoint3d curveStart, curveEnd, apex;
        AcGePoint2d startStationHeight;
        // The order of these two calls is fixed: the curve's ends and startStationHeight go from
        // the first into the second.
        point->getRoundingOffPoints(m_Superelevation, nm, drawn, ordinates, curveStart, curveEnd, startStationHeight);
        point->getDomeOrSagPoint(m_Superelevation, nm, curveStart, curveEnd, station, height, ordinates, apex,
                                 startStationHeight);
        sink.curve(pen, curveStart, apex, curveEnd, drawn, *point);
        // The next grade starts at the curve's end, while base still moves to the tangent point
        // below.
        pen = curveEnd;
        // With curves shown, the table gets the height corrected by getStich; the extents further
        // down keep the tangent point's own height.
        shown = height + point->getStich();
      }
      base = drawn;
      // This depends on the radius alone, so the symbol appears even when curves are drawn as
      // plain grades. The first point gets none.
      if (point->hasRadius()) sink.inclineSymbol(drawn, *point);
    }
    trvv_registerOrdinate(ordinates, station, drawn, shown);
    extents.minY = std::min(extents.minY, drawn.y);
    extents.maxY = std::max(extents.maxY, drawn.y);
    extents.maxCrossFall = std::max(extents.maxCrossFall, height);
    extents.minCrossFall = std::min(extents.minCrossFall, height);
    previousStation = station;
    previousHeight = height;
    first = false;
  }
}

// Lays out the table from the results of a finished walk and needs at least one point. Texts and
// lines are returned as data, so the display and explode differ only in margins and in how they
// output them.
TRV_CVGrad::AxisBlock TRV_CVGrad::axisBlock(const TRV_OrdinateMap& ordinates, const ABSZISSE_VALUE& extents,
                                            bool exploding) const {
  AxisBlock block;
  const int decimals = precision();
  const double ts = m_TextStyle.textSize();
  CString maxText, minText, startText, endText;
  maxText.Format("%.*f", decimals, extents.maxCrossFall);
  minText.Format("%.*f", decimals, extents.minCrossFall);
  trvv_station_real2cstr(m_Points.begin()->second->getStation(), startText, kTrvvFromDrawing, kTrvvFromDrawing);
  trvv_station_real2cstr(m_Points.rbegin()->second->getStation(), endText, kTrvvFromDrawing, kTrvvFromDrawing);
  // The display leaves room for the marks of additional stations; explode draws none.
  const CString heightMark = exploding ? "" : "  *";
  const CString heightPad = exploding ? "" : " ";
  const CString stationMark = exploding ? "" : " *";
  // w1 is the room for the height labels left of the table, w2 the length of the station texts,
  // which run downwards. Each includes a margin of 1.
  const double w1 = std::max(textWidth(heightMark + maxText), textWidth(heightPad + minText)) + 1.0;
  const double w2 = std::max(textWidth(stationMark + startText), textWidth(stationMark + endText)) + 1.0;
  const double w = w1 + w2 + 1.0;
  // Rounds down to a multiple of ten, also below zero: 123.4 gives 120 and -3 gives -10.
  const double baseHeight = std::floor(extents.minCrossFall / 10.0) * 10.0;
  const double heightRange = extents.maxCrossFall - extents.minCrossFall;
  // Puts the base line where baseHeight would lie at the profile's vertical scale. Heights 123.4
  // to 143.4 drawn from y 50 to 250 give 50 - 3.4 * 200 / 20 = 16. A level profile would divide by
  // zero, so it takes the lowest y.
  block.yBase = gl_equal(extents.maxCrossFall, extents.minCrossFall)
                    ? extents.minY
                    : extents.minY - (extents.minCrossFall - baseHeight) * (extents.maxY - extents.minY) / heightRange;
  // The height row starts below the station row: with yBase 16 and w2 20 it lies at -7 in the
  // display and at -5 when exploding.
  block.yHeight = block.yBase - w2 - (exploding ? 1.0 : 3.0);

  double lastX = 0.0;
  bool first = true;
  for (const auto& [key, ordinate] : ordinates) {
    double x = ordinate.position.x;
    // Texts closer than a text height move apart.
    if (!first && std::fabs(lastX - x) < ts) x = lastX + ts;
    CString height;
    height.Format("%.*f", decimals, ordinate.crossFall);
    block.columns.push_back({AcGePoint3d(x, block.yBase, 0.0), kTrvvDownwards, ordinate.stationText});
    block.usedX.push_back(x);
    block.columns.push_back({AcGePoint3d(x, block.yHeight, 0.0), kTrvvDownwards, height});
    // The next text is compared with the x actually used, not with the ordinate's own. At text
    // size 3.5, ordinates at 10 and 11 put their texts at 10 and 13.5.
    lastX = x;
    first = false;
  }

  const double x0 = m_StartPoint.x;
  // The dividing line lies 1 unit above the height row in both layouts.
  const double middle = block.yBase - w2 - (exploding ? 0.0 : 2.0);
  for (double y : {block.yBase, middle, block.yBase - w})
    block.lines.push_back({AcGePoint3d(x0, y, 0.0), AcGePoint3d(lastX, y, 0.0)});
  // The left edge runs from the highest drawn point down to the bottom line, joining the profile
  // to its table.
  block.lines.push_back({AcGePoint3d(x0, extents.maxY, 0.0), AcGePoint3d(x0, block.yBase - w, 0.0)});

  block.labels.push_back({AcGePoint3d(x0 - w1, extents.maxY, 0.0), kTrvvAcross, maxText});
  block.labels.push_back({AcGePoint3d(x0 - w1, extents.minY, 0.0), kTrvvAcross, minText});
  // The name goes one text height plus 1 below the smallest height's label, so the two do not
  // overlap.
  block.labels.push_back({AcGePoint3d(x0 - w1, extents.minY - ts - 1.0, 0.0), kTrvvAcross, m_Name});
  return block;
}

void TRV_CVGrad::worldDrawAxes(AcGiWorldDraw* draw, TRV_OrdinateMap& ordinates, ABSZISSE_VALUE& extents) {
  // Not const, because the additional stations append their x to usedX.
  AxisBlock block = axisBlock(ordinates, extents, false);
  auto text = [&](const AxisBlock::Text& t) {
    draw->geometry().text(t.position, m_Normal, t.direction, t.text, -1, Adesk::kFalse, m_TextStyle);
  };
  for (const AxisBlock::Text& t : block.columns) text(t);
  if (m_DrawUserStations)
    worldDrawAxisAdditionalStation(draw, m_UserStations, block.yBase, block.yHeight, block.usedX, kTrvvDownwards,
                                   ordinates);
  if (m_DrawAxisStations)
    worldDrawAxisAdditionalStation(draw, m_AxisStations, block.yBase, block.yHeight, block.usedX, kTrvvDownwards,
                                   ordinates);
  for (const AxisBlock::Line& l : block.lines) line(draw, l.from, l.to);
  for (const AxisBlock::Text& t : block.labels) text(t);
}

// Adds marked stations to the two rows of the table. The x is the one stored with each entry, and
// only the y values come from the axis block.
void TRV_CVGrad::worldDrawAxisAdditionalStation(AcGiWorldDraw* draw, const TRV_OrdinateMap& stations,
                                                double yStation, double yHeight, std::vector<double>& usedX,
                                                const AcGeVector3d& direction, const TRV_OrdinateMap& ordinates) {
  const int decimals = precision();
  for (const auto& [key, entry] : stations) {
    // A station the profile labels already is not repeated.
    if (ordinates.count(key) != 0) continue;
    const double x = entry.position.x;
    // The asterisk is what axisBlock reserves width for when it measures the station texts for the
    // display.
    const CString label = "*" + entry.stationText;
    draw->geometry().text(AcGePoint3d(x, yStation, 0.0), m_Normal, direction, label, -1, Adesk::kFalse,
                          m_TextStyle);
    usedX.push_back(x);
    CString height;
    height.Format("%.*f", decimals, entry.crossFall);
    draw->geometry().text(AcGePoint3d(x, yHeight, 0.0), m_Normal, direction, height, -1, Adesk::kFalse,
                          m_TextStyle);
  }
}
