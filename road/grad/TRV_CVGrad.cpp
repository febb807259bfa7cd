/*
 * Keeps a gradient's tangent points, drawing values and text size, and derives grades, text height
 * and the drawing's divisor from them. The points sit in a map ordered by station key and are
 * deleted with the gradient. A text size in millimetres is the lasting value; the style's height
 * is recalculated from it and the drawing scale whenever the style is asked for. The plain
 * accessors here assert the open state, while scaleAffairs, getTextStyle and nmForDrawing do not.
 */
#include "TRV_CVGrad.h"

#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "TRV_CVGrad2ARX.h"
#include "gl_tolerances.h"
#include "trv_road.h"
#include "trv_setupaccess.h"
#include "trvv_stations.h"

HOST_RX_DEFINE_MEMBERS(TRV_CVGrad);
HOST_RX_DEFINE_RXINIT(TRV_CVGrad, AcDbEntity, 25, 76, 0, "TRV_V_GRADIENT", "TARPLANV_DBX");

TRV_CVGrad2ARX* TRV_CVGrad::ms_pProtExt = nullptr;


TRV_CVGrad::TRV_CVGrad() = default;

TRV_CVGrad::~TRV_CVGrad() { clearPoints(); }

void TRV_CVGrad::clearPoints() {
  for (auto& [key, point] : m_Points) delete point;
  m_Points.clear();
}

// Hands out the live map, not a copy: the gradient deletes a point added to it, and whoever takes
// an entry out must delete its point.
TRV_CVGrad::PointMap& TRV_CVGrad::getPointMap() {
  assertReadEnabled();
  return m_Points;
}

CString TRV_CVGrad::getGradName() const {
  assertReadEnabled();
  return m_Name;
}

void TRV_CVGrad::setGradName(const CString& name) {
  assertWriteEnabled();
  m_Name = name;
}

double TRV_CVGrad::getSuperelevation() const {
  assertReadEnabled();
  return m_Superelevation;
}

void TRV_CVGrad::setSuperelevation(double factor) {
  assertWriteEnabled();
  m_Superelevation = factor;
}

int TRV_CVGrad::getShowRadius() const {
  assertReadEnabled();
  return m_ShowRadius;
}

void TRV_CVGrad::setShowRadius(int show) {
  assertWriteEnabled();
  m_ShowRadius = show;
}

AcDbObjectId TRV_CVGrad::getAssAxisId() const {
  assertReadEnabled();
  return m_AssAxisId;
}

void TRV_CVGrad::setNmRelation(double ratio) {
  assertWriteEnabled();
  m_NmRelation = ratio;
}

AcGePoint3d TRV_CVGrad::getStartPoint() const {
  assertReadEnabled();
  return m_StartPoint;
}

void TRV_CVGrad::setStartPoint(const AcGePoint3d& point) {
  assertWriteEnabled();
  m_StartPoint = point;
}

void TRV_CVGrad::setBClone(int clone) {
  assertWriteEnabled();
  m_BClone = clone;
}

void TRV_CVGrad::setBdrawAxisStations(bool draw) {
  assertWriteEnabled();
  m_DrawAxisStations = draw;
}

void TRV_CVGrad::setBdrawUserStations(bool draw) {
  assertWriteEnabled();
  m_DrawUserStations = draw;
}

double TRV_CVGrad::getStartStation() const {
  assertReadEnabled();
  // The map is ordered by station key, so its first entry is the start of the gradient and its
  // last the end.
  return m_Points.empty() ? kTrvvUndefined : m_Points.begin()->second->getStation();
}

double TRV_CVGrad::getEndStation() const {
  assertReadEnabled();
  return m_Points.empty() ? kTrvvUndefined : m_Points.rbegin()->second->getStation();
}

double TRV_CVGrad::getStartHeight() const {
  assertReadEnabled();
  return m_Points.empty() ? kTrvvUndefined : m_Points.begin()->second->getHeight();
}

// ---- text size and scale ----

double TRV_CVGrad::drawingScale() const {
  // The gradient's own drawing, once it is in one: another may be the working drawing.
  AcDbDatabase* db = database() != nullptr ? database() : acdbHostApplicationServices()->workingDatabase();
  const double scale = trv_getDwgScaleFromSetup(db);
  // No scale yet (during UNDO without a setup object): heights stay as they are.
  return std::isfinite(scale) && scale > GL_EPS ? scale : 1.0;
}

double TRV_CVGrad::getTextSize() const {
  assertReadEnabled();
  if (m_TextSizeSet != 0 && m_TextSizeMm != kTrvvUndefined) return m_TextSizeMm;
  // Without a size in millimetres the style's height is converted back: 2.5 drawing units at scale
  // 500 give 5 mm.
  return m_TextStyle.textSize() / drawingScale() * 1000.0;
}

void TRV_CVGrad::setTextSize(double millimetres) {
  assertWriteEnabled();
  takeTextSize(millimetres);
  followDrawingScale();
}

void TRV_CVGrad::takeTextSize(double millimetres) {
  m_TextSizeSet = 1;
  m_TextSizeMm = millimetres;
}

void TRV_CVGrad::scaleAffairs() {
  // Replaces what setNmRelation stored, so a ratio set there lasts only until the next call.
  m_NmRelation = trvv_GetNmForPoint(m_StartPoint);
  // The height found on a gradient without a size is taken as a size in millimetres.
  if (m_TextSizeSet == 0 || m_TextSizeMm == kTrvvUndefined) takeTextSize(m_TextStyle.textSize());
  followDrawingScale();
}

// Held in millimetres, the height follows every change of the drawing scale.
void TRV_CVGrad::followDrawingScale() const {
  // setTextSize with kTrvvUndefined raises the flag but leaves no usable size, hence both tests.
  if (m_TextSizeSet == 0 || m_TextSizeMm == kTrvvUndefined) return;
  const double scale = drawingScale();
  // A size of 3.5 mm at scale 200 gives a height of 0.7 drawing units.
  m_TextStyle.setTextSize(m_TextSizeMm * scale / 1000.0);
  m_LastDwgScale = scale;
}

const AcGiTextStyle& TRV_CVGrad::getTextStyle() const {
  followDrawingScale();
  return m_TextStyle;
}

double TRV_CVGrad::nmForDrawing() const {
  return std::isfinite(m_NmRelation) && m_NmRelation > GL_EPS ? m_NmRelation : 1.0;
}

// The points store their grades, so this must run again after a height or station changes. The
// first point's incoming and the last point's outgoing grade are left as they were.
void TRV_CVGrad::recomputeInclines() {
  TRV_CVGradPoint* previous = nullptr;
  for (auto& [key, point] : m_Points) {
    if (previous != nullptr) {
      // Stations are in kilometres, heights in metres: from 1.000 to 1.200, rising from 100 to
      // 104, the run is 200 m and the grade 2 percent.
      const double run = (point->getStation() - previous->getStation()) * 1000.0;
      // Two points of one key cannot be; a zero run from damaged data is taken as level.
      const double grade = std::fabs(run) > GL_EPS ? (point->getHeight() - previous->getHeight()) / run * 100.0 : 0.0;
      point->setInclinePrev(grade);
      previous->setInclineFollow(grade);
    }
    previous = point;
  }
}
