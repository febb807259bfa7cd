// The set-of-bars view's drawing: the host's entry per viewport, the choice by laying type,
// and the pointer, section, section-schema and spiral layings. The arrow, oblique-stroke and
// harp layings draw with their base lines elsewhere.
#include <cfloat>
#include <cmath>

#include "AcDbHostApplicationServices.h"
#include "AcDbUcs.h"
#include "AcGeMatrix3d.h"
#include "AcGiCommonDraw.h"
#include "AcGiTextStyle.h"
#include "TRV_CBarMark.h"
#include "TRV_CDocData.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CSimpleDocLockDBX.h"
#include "TRV_CSpiralData.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_barfunctions.h"
#include "trv_drawhelpers.h"
#include "trv_layingstrokes.h"
#include "trv_entityframe.h"
#include "trv_modulefunctions.h"
#include "trv_objectopen.h"
#include "trv_recordframe.h"
#include "trv_regionlookups.h"
#include "trv_utilities.h"

namespace {

// Texts at or below this size are not drawn.
constexpr double kMinTextSize = 0.0001;

bool isUnset(const AcGePoint3d& point) {
  return point.x == -DBL_MAX && point.y == -DBL_MAX && point.z == -DBL_MAX;
}

// A displacement from the user coordinate system into world coordinates.
AcGeVector3d ucsVectorToWorld(const AcGeVector3d& v) {
  ads_point from = {v.x, v.y, v.z};
  ads_point to = {v.x, v.y, v.z};
  if (acdbUcs2Wcs(from, to, Adesk::kTrue) != 0) return AcGeVector3d(to[0], to[1], to[2]);
  return v;
}

// The point of the segment from a to b nearest to q (the segment not extended).
AcGePoint3d nearestOnSegment(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& q) {
  const AcGeVector3d ab = b - a;
  const double length2 = ab.dotProduct(ab);
  if (length2 <= GL_EPS * GL_EPS) return a;
  const double t = (q - a).dotProduct(ab) / length2;
  return a + ab * (t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t));
}

// The label block into a frame emptied first, unless the laying line hides the block (a
// dragged laying shows it all the same).
int drawLabel(const TRV_CRcSoBView& view, AcGiCommonDraw* draw, AcDbPolyline& frame) {
  frame.reset(Adesk::kFalse, 0);
  const TRV_CRcSLView* line = view.getRcSLView();
  if (line != nullptr && line->getDrawTextBlock() == 0 && !draw->isDragging()) return 1;
  return view.drawBlock(draw, frame);
}

// Moves a polyline by an offset and back again on every way out.
class MovedFor {
 public:
  MovedFor(AcDbPolyline& polyline, const AcGeVector3d& offset) : m_Polyline(polyline), m_Offset(offset) {
    m_Polyline.transformBy(AcGeMatrix3d::translation(m_Offset));
  }
  ~MovedFor() { m_Polyline.transformBy(AcGeMatrix3d::translation(-m_Offset)); }
  MovedFor(const MovedFor&) = delete;
  MovedFor& operator=(const MovedFor&) = delete;

 private:
  AcDbPolyline& m_Polyline;
  AcGeVector3d m_Offset;
};

}  // namespace

// ---- the host's entry and the choice by laying type ----

void TRV_CRcSoBView::viewportDraw(AcGiViewportDraw* vd) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CDrawScaler scaler(vd);
    trvWhileDrawing(m_WorldDrawActive, [&] { commonDraw(vd); });
  });
}

void TRV_CRcSoBView::commonDraw(AcGiCommonDraw* draw) {
  TRV_CViewObject2ARX* protExt = getProtExt();
  if (protExt != nullptr && protExt->drawVeto() != 0) return;
  TRV_DAVTransactionManager scope(database());
  const TRV_CSimpleDocLockDBX lock(database());
  if (commonDrawBase(draw) == 0) return;
  const TRV_CRcSLView* line = getRcSLView();
  // A laying line that leaves the display to its own drawing still lets the capture
  // contexts see the view.
  if (line != nullptr && line->getNoRealWD() != 0 && TRV_CGiViewportDraw::cast(draw) == nullptr) return;
  if (!draw->isDragging() && draw->regenType() == kAcGiStandardDisplay) setHotGripSOB(-1);
  const TRV_CRcEnums::LayingType type = getLayingType();
  if (m_BV2LapText.empty() && type == TRV_CRcEnums::kLT_BV2)
    m_BV2LapText.assign(3, AcGeVector3d());
  else if (!m_BV2LapText.empty() && type != TRV_CRcEnums::kLT_BV2 && type != TRV_CRcEnums::kLT_Spiral)
    m_BV2LapText.clear();
  if (!draw->isDragging()) {
    const AcGePoint3d at = TRV_CDrawScaler::getScaleMatrix() * m_InsertPt;
    const double point[3] = {at.x, at.y, at.z};
    const long multiplier = PvmuChkEnt(point, this);
    if (multiplier != m_MultiAtInsert) {
      m_MultiAtInsert = multiplier;
      // The bar mark counts the laying's bars with the multiplier: its label must follow.
      const TRV_CBarMark* mark = getBarMark();
      if (mark != nullptr && TRV_CBarMark::getProtExt() != nullptr) TRV_CBarMark::addCollected4Redraw(mark);
    }
  }
  // Without a style there is nothing to draw the laying with.
  if (getRcStyle() == nullptr) return;
  switch (type) {
    case TRV_CRcEnums::kLT_BV3:
      commonDrawBV3(draw);
      break;
    case TRV_CRcEnums::kLT_S1:
      commonDrawS1(draw);
      break;
    case TRV_CRcEnums::kLT_S1S:
      commonDrawS1S(draw);
      break;
    case TRV_CRcEnums::kLT_Spiral:
      commonDrawSpiral(draw);
      break;
    case TRV_CRcEnums::kLT_BV1:
    case TRV_CRcEnums::kLT_BV2:
    case TRV_CRcEnums::kLT_Harp:
      // Arrow, oblique-stroke and harp layings draw along their base lines, straight or
      // along an arc.
      if (getPartLengthType() != 0)
        commonDrawArc(draw);
      else
        commonDrawBV1(draw);
      break;
    default:
      // Distribution bars and undefined layings draw nothing of their own.
      break;
  }
}

// ---- pointer layings ----

int TRV_CRcSoBView::commonDrawBV3(AcGiCommonDraw* draw) {
  m_ShownLength = 0.0;
  if (isUnset(m_InsertPt)) return 0;
  return drawLabel(*this, draw, getLabelFrameNc(draw));
}

int TRV_CRcSoBView::drawSoBSpecial(AcGiCommonDraw* draw, const AcDbPolyline& frame) const {
  switch (getLayingType()) {
    case TRV_CRcEnums::kLT_BV3:
      return drawBV3Arrows(draw, frame);
    case TRV_CRcEnums::kLT_S1:
      drawS1Arrows(draw, frame);
      return drawBV3Arrows(draw, frame);
    case TRV_CRcEnums::kLT_S1S:
      if (draw->isDragging() && getNrOfChildren() == 1) return drawS1Arrows(draw, frame);
      return 1;
    default:
      return 1;
  }
}

int TRV_CRcSoBView::framesOwnLabel() const {
  const TRV_CRcSLView* line = getRcSLView();
  return line != nullptr && line->drawSetList() == 0 ? 1 : 0;
}

int TRV_CRcSoBView::drawBV3Arrows(AcGiCommonDraw* draw, const AcDbPolyline& frame) const {
  const int arrows = getNrOfArrows();
  const int pointers = arrows + hasABV3PtrSpecial();
  const TRV_CRcStyle* style = getRcStyle();
  // The selection markers count on through the drawing pass.
  int& marker = const_cast<TRV_CRcSoBView*>(this)->m_SelMarker;
  // The bars of the label, which the pointers mark where they cross them: the managers that
  // know them are the working drawing's.
  std::set<const TRV_CViewObject*> bars;
  if (pointers > 0 && !draw->isDragging() && getLayingType() == TRV_CRcEnums::kLT_BV3 && database() != nullptr &&
      database() == acdbHostApplicationServices()->workingDatabase())
    getAllBV1SBOfLabel(bars);
  for (int i = 0; i < pointers; ++i) {
    AcGePoint3d pts[2] = {m_InsertPt, m_InsertPt + getVecArrowNr(i)};
    if (i == arrows) {
      const Acad::ErrorStatus es = getStartPoint(pts[1]);
      if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    }
    if (style != nullptr) style->set_RcLine(draw, this, TRV_CRcEnums::kLnBV3AndS1Arrows);
    trvSetSelectionMarker(draw, ++marker);
    cDrawArrows(draw, pts, frame, 1, DBL_MAX);
    if (i == arrows) drawBV3PtrSpecial(draw, frame);
    if (!bars.empty()) cDrawCutMarkerBV3(draw, pts, i, bars);
  }
  return 1;
}

void TRV_CRcSoBView::drawBV3PtrSpecial(AcGiCommonDraw* draw, const AcDbPolyline& /*frame*/) const {
  trv_CommonDrawPline(draw, *this, -1);
}

// ---- section layings ----

int TRV_CRcSoBView::commonDrawS1(AcGiCommonDraw* draw) {
  const CString command = getCurrentCmd();
  m_ShownLength = 0.0;
  TRV_CViewObject2ARX* protExt = getProtExt();
  if (command != "REGEN" && command != "LAYOUT_CONTROL" && !TRV_DAVTransactionManager::getUndoRedoActive() &&
      !draw->isDragging() && draw->regenType() == kAcGiStandardDisplay) {
    if (protExt != nullptr) {
      TRV_DAVTransactionManager scope(database());
      for (int i = 0; i < getNrOfChildren(); ++i) {
        if (m_ChildIdList[i].isNull()) continue;
        if (auto* bar = trvGetObject<TRV_CRcSBView>(scope, m_ChildIdList[i], AcDb::kForWrite))
          bar->recordGraphicsModified();
      }
    }
    const TRV_CRcSLView* line = getRcSLView();
    if (getNrOfArrows() == 1 && m_RecalcS1Harp != 0 && line != nullptr && line->getDrawTextBlock() == 1)
      cutS1HarpLine();
  }
  const int answer = protExt != nullptr ? protExt->drawSectionSoB() : 0;
  if (command == "WBLOCK" && answer == 1) return 1;
  return commonDrawBV3(draw);
}

void TRV_CRcSoBView::cutS1HarpLine() {
  TRV_DAVTransactionManager scope(database());
  const AcGePoint3d start = m_InsertPt;
  const AcGePoint3d end = start + getVecArrowNr(0);
  AcGePoint3d farthest = start;
  int bars = 0;
  for (int i = 0; i < getNrOfChildren(); ++i) {
    const TRV_CRcSBView* bar = getChildNrView(i);
    if (bar == nullptr) continue;
    ++bars;
    const AcGePoint3d onLine = nearestOnSegment(start, end, bar->getPtInsert());
    if (onLine.distanceTo(start) > farthest.distanceTo(start)) farthest = onLine;
  }
  // Without a bar to end at, the harp line is kept rather than cut to nothing.
  if (bars == 0) return;
  // The display holds the view for read: it is upgraded for the change, or keeps its harp
  // line until a later display may change it.
  bool upgraded = false;
  if (!isWriteEnabled()) {
    if (upgradeOpen() != Acad::eOk) return;
    upgraded = true;
  }
  // Given back for read on every way out, as the display opened it.
  struct Downgrade {
    AcDbObject* object;
    ~Downgrade() {
      if (object != nullptr) object->downgradeOpen();
    }
  } downgrade{upgraded ? this : nullptr};
  deleteArrow(0);
  // A correction of 0 from a file would give no finite arrow: it counts as none.
  const double correction = m_nmCorrection > GL_EPS && std::isfinite(m_nmCorrection) ? m_nmCorrection : 1.0;
  addArrow((farthest - start) / correction, -1);
  m_RecalcS1Harp = 0;
}

int TRV_CRcSoBView::drawS1Arrows(AcGiCommonDraw* draw, const AcDbPolyline& frame) const {
  AcGePoint3d pts[2] = {m_InsertPt, m_InsertPt};
  if (const TRV_CRcStyle* style = getRcStyle()) style->set_RcLine(draw, this, TRV_CRcEnums::kLnBV3AndS1Arrows);
  for (int i = 0; i < getNrOfChildren(); ++i) {
    const TRV_CRcSBView* bar = getChildNrView(i);
    if (bar == nullptr) continue;
    pts[1] = bar->getPtInsert();
    if (getNrOfArrows() > 0)
      cDrawS1Harp(draw, pts[1]);
    else
      cDrawArrows(draw, pts, frame, 0, DBL_MAX);
  }
  return 1;
}

void TRV_CRcSoBView::cDrawS1Harp(AcGiCommonDraw* draw, const AcGePoint3d& barPoint) const {
  if (!draw->isDragging()) return;
  trv_drawStroke(draw, nearestOnSegment(m_InsertPt, m_InsertPt + getVecArrowNr(0), barPoint), barPoint);
}

// ---- section-schema layings ----

int TRV_CRcSoBView::commonDrawS1S(AcGiCommonDraw* draw) {
  m_ShownLength = 0.0;
  AcDbPolyline& frame = getLabelFrameNc(draw);
  const int result = isUnset(m_InsertPt) ? 0 : drawLabel(*this, draw, frame);
  const TRV_CRcSBView* middle = getMiddleBar();
  if (getNrOfChildren() <= 1 || middle == nullptr || frame.numVerts() == 0) return result;
  const AcGePoint3d centre = middle->getPtInsert();
  // The copies take the frame's line, whatever the label's texts left in the traits.
  getRcStyle()->set_RcLine(draw, this, TRV_CRcEnums::kLnFrameOther);
  for (int i = 0; i < getNrOfChildren(); ++i) {
    const TRV_CRcSBView* bar = i == getNrMiddle() ? nullptr : getChildNrView(i);
    if (bar == nullptr) continue;
    const MovedFor moved(frame, (bar->getPtInsert() - centre) * ms_StretchFactor);
    if (AcGiViewportDraw* viewportDraw = AcGiViewportDraw::cast(draw))
      frame.viewportDraw(viewportDraw);
    else if (AcGiWorldDraw* worldDraw = AcGiWorldDraw::cast(draw))
      frame.worldDraw(worldDraw);
  }
  return result;
}

// ---- spiral layings ----

int TRV_CRcSoBView::commonDrawSpiral(AcGiCommonDraw* draw) {
  TRV_DAVTransactionManager scope(database());
  const TRV_CRcSBView* first = getChildNrView(0);
  const TRV_CSpiralData* spiral = getSpiralData();
  if (spiral == nullptr) return 1;
  // The dimensions run across the spiral's first bar.
  if (first != nullptr) m_Angle = trv_wmod(first->getAngle() + M_PI / 2);
  if (m_DrawFilled != 0) cDrawSpiralSingleDims(draw, *spiral);
  if (m_DrawBaseLine != 0) cDrawSpiralSummaryDim(draw, *spiral, nullptr, 0);
  return 1;
}

void TRV_CRcSoBView::cDrawSpiralSingleDims(AcGiCommonDraw* draw, const TRV_CSpiralData& spiral) {
  const TRV_CRcSBView* first = getChildNrView(0);
  const AcGeVector3d barNormal = first != nullptr ? first->normal() : normal();
  const AcGeVector3d v =
      ucsVectorToWorld(AcGeVector3d(spiral.getSumLength() * m_nmCorrection, 0.0, 0.0).rotateBy(m_Angle, barNormal));
  const AcGeVector3d u = v.isZeroLength() ? v : v.normal();
  const AcGePoint3d p0 = spiralPoint(0);
  const AcGePoint3d p1 = p0 + v;
  getRcStyle()->set_RcLine(draw, this, TRV_CRcEnums::kLnSpiralDimAndSoBLines);
  trv_drawStroke(draw, p0, p1);
  drawBV2Mark(draw, p0, m_Angle, 1);
  drawBV2Mark(draw, p1, trv_wmod(m_Angle + M_PI), 1);
  const double z0 = spiral.getDist(0) * m_nmCorrection;
  const double z1 = spiral.getDist(1) * m_nmCorrection;
  const double z2 = spiral.getDist(2) * m_nmCorrection;
  const AcGePoint3d zoneStart = p0 + u * z0;
  const AcGePoint3d zoneEnd = p1 - u * z2;
  if (z0 > GL_EPS) drawBV2Mark(draw, zoneStart, m_Angle, 1);
  if (z2 > GL_EPS) drawBV2Mark(draw, zoneEnd, m_Angle, 1);
  if (z0 > GL_EPS) cDrawSpiralSingleDim(draw, p0, zoneStart, 0, v);
  if (z1 > GL_EPS) cDrawSpiralSingleDim(draw, zoneStart, zoneEnd, 1, v);
  if (z2 > GL_EPS) cDrawSpiralSingleDim(draw, zoneEnd, p1, 2, v);
}

void TRV_CRcSoBView::cDrawSpiralSingleDim(AcGiCommonDraw* draw, const AcGePoint3d& a, const AcGePoint3d& b,
                                          int zone, AcGeVector3d direction) {
  const TRV_CRcSBView* first = getChildNrView(0);
  const AcGeVector3d barNormal = first != nullptr ? first->normal() : normal();
  AcGeVector3d textNormal = barNormal;
  AcGePoint3d position;
  CString text;
  calcBV2LapsPts(draw, position, a, b, 0.0, zone, textNormal, direction, text, 1);
  direction = ucsVectorToWorld(direction);
  // Set after the position: its computation uses the style's text object too.
  const AcGiTextStyle& textStyle = getRcStyle()->set_RcText(draw, TRV_CRcEnums::kTxLapLength, m_nmCorrection);
  if (textStyle.textSize() > kMinTextSize) trv_CommonDrawText(draw, position, barNormal, direction, text, -1, 0, textStyle);
}

AcGePoint3d TRV_CRcSoBView::spiralPoint(int i) {
  if (getChildNrView(0) != nullptr) return getPtInsertSpiral(i);
  // Without its first bar the spiral is dimensioned from its own point, turned as it stands.
  if (i == 0 || getNrOfArrows() < 2) return m_InsertPt;
  const TRV_CRcStyle* style = getRcStyle();
  const double scale = style != nullptr && style->getAdjSize() != 0 ? m_nmCorrection : 1.0;
  return m_InsertPt + (m_VecArrowsSoBBV3[1] * scale).rotateBy(m_Angle - M_PI / 2, normal());
}

bool TRV_CRcSoBView::getSpiralDimStart(AcGePoint3d& start, AcGeVector3d& normal) {
  start = spiralPoint(1);
  if (const TRV_CRcSBView* first = getChildNrView(0)) normal = first->normal();
  return true;
}

AcGeVector3d TRV_CRcSoBView::getLapTextOffset(int index) const {
  if (index < 0 || index >= static_cast<int>(m_BV2LapText.size())) return AcGeVector3d();
  return m_BV2LapText[index];
}
