// The cross-slope band: registration, construction and the accessors the companion uses.
#include "TRV_CVQnb.h"

#include <cfloat>
#include <cmath>

#include "AcDbHostApplicationServices.h"
#include "gl_tolerances.h"
#include "trv_setupaccess.h"
#include "trvv_stations.h"

HOST_RX_DEFINE_MEMBERS(TRV_CVQnb);
HOST_RX_DEFINE_RXINIT(TRV_CVQnb, AcDbEntity, 25, 76, 0, "TRV_V_QNB", "TARPLANV_DBX");

// Null until setProtExt is called; shared by every band.
TRV_CVQnb2ARX* TRV_CVQnb::ms_pProtExt = nullptr;

namespace {

AcDbDatabase* workingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

}  // namespace

// The last drawing scale starts unset: the first display takes the style's height as
// millimetres.
TRV_CVQnb::TRV_CVQnb() : m_LastDwgScale(-DBL_MAX) {}

TRV_CVQnb::~TRV_CVQnb() { clearPoints(); }

// Deletes the points before emptying the maps, because the maps hold plain pointers and would not
// free them.
void TRV_CVQnb::clearPoints() {
  for (PointMap* map : {&m_PointsLeft, &m_PointsRight}) {
    for (auto& [key, point] : *map) delete point;
    map->clear();
  }
}

// The emplace keeps the point already filed under a key, so a second one with the same key is
// deleted here or it would leak.
void TRV_CVQnb::insertRead(PointMap& map, double crossFall, double station) {
  auto* point = new TRV_CVQnbPoint(crossFall, station);
  if (!map.emplace(trvv_station_real2sword(station), point).second) delete point;
}

CString TRV_CVQnb::getQnbName() const {
  assertReadEnabled();
  return m_Name;
}

void TRV_CVQnb::setQnbName(const CString& name) {
  assertWriteEnabled();
  m_Name = name;
}

double TRV_CVQnb::getSuperelevation() const {
  assertReadEnabled();
  return m_Superelevation;
}

void TRV_CVQnb::setSuperelevation(double superelevation) {
  assertWriteEnabled();
  m_Superelevation = superelevation;
}

// Holds only until the next display, where scaleAffairs recomputes it from the start point.
void TRV_CVQnb::setNmRelation(double nmRelation) {
  assertWriteEnabled();
  m_NmRelation = nmRelation;
}

AcGePoint3d TRV_CVQnb::getStartPoint() const {
  assertReadEnabled();
  return m_StartPoint;
}

void TRV_CVQnb::setStartPoint(AcGePoint3d point) {
  assertWriteEnabled();
  m_StartPoint = point;
}

AcDbObjectId TRV_CVQnb::getAssAxisId() const {
  assertReadEnabled();
  return m_AssAxisId;
}

// Points added through this reference must come from new, since clearPoints deletes them; erasing
// an entry does not free its point.
TRV_CVQnb::PointMap& TRV_CVQnb::getPointMapLeft() {
  assertReadEnabled();
  return m_PointsLeft;
}

TRV_CVQnb::PointMap& TRV_CVQnb::getPointMapRight() {
  assertReadEnabled();
  return m_PointsRight;
}

void TRV_CVQnb::setTextSize(double mm) {
  assertWriteEnabled();
  // At scale 500, 2.5 mm becomes 2.5 / 1000 * 500 = 1.25 drawing units.
  m_TextStyle.setTextSize(mm / 1000.0 * trv_getDwgScaleFromSetup(workingDatabase()));
  m_TextSizeSet = 1;
}

// The flag 0 makes textHeightAtScale convert the millimetres later.
void TRV_CVQnb::keepTextSizeForDisplay(double mm) {
  m_TextStyle.setTextSize(mm);
  m_TextSizeSet = 0;
}

double TRV_CVQnb::getTextSize() const {
  assertReadEnabled();
  // Not yet converted: the height is still millimetres.
  if (m_TextSizeSet == 0) return m_TextStyle.textSize();
  const double scale = trv_getDwgScaleFromSetup(workingDatabase());
  // A drawing scale of 0 (undo without a setup object) has no millimetres to give.
  if (!(std::fabs(scale) > GL_EPS)) return m_TextStyle.textSize() * 1000.0;
  // Undoes setTextSize: 1.25 units at scale 500 give 2.5 mm again.
  return m_TextStyle.textSize() / scale * 1000.0;
}

// Only the value 1 inverts the left side in layoutLines; other nonzero values do not.
void TRV_CVQnb::setBoolDIN(int din) {
  assertWriteEnabled();
  m_DIN = din;
}

// The map is sorted by key, so its first entry has the lowest station key.
double TRV_CVQnb::getStartStation() const {
  assertReadEnabled();
  return m_PointsLeft.empty() ? -DBL_MAX : m_PointsLeft.begin()->second->getStation();
}

double TRV_CVQnb::getEndStation() const {
  assertReadEnabled();
  return m_PointsLeft.empty() ? -DBL_MAX : m_PointsLeft.rbegin()->second->getStation();
}

AcGeVector3d TRV_CVQnb::normal() const {
  assertReadEnabled();
  return m_Normal;
}
