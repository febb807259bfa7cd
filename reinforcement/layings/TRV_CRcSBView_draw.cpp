// The single-bar view's drawing: a bar seen lengthwise as its outline (or a filled strip of
// its real width) with its laying line's bending symbols at its ends, a bar seen in section
// as a circle with a cut marker, the bundles of a section laying, the second bar of a double
// shear link, the arrow line of a section bar to its label and the up-bending symbols at the
// bar's ends.
#include <cfloat>
#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcGeMatrix3d.h"
#include "AcGiCommonDraw.h"
#include "AcGiSubEntityTraits.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CSimpleDocLockDBX.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_drawhelpers.h"
#include "trv_entityframe.h"
#include "trv_meshgeometry.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

namespace {

// The draw style whose cut is a square without circle.
constexpr int kSquareCut = 3;
// The stretch of a three-bar bundle's first offset across the bundle: its bars stand on a
// triangle rather than a line.
constexpr double kTriangleStretch = 1.155;
constexpr double kThirdTurn = 2.0943951023931953;
// The up-bending symbol's barb angle, pi/16 to nine decimals as the symbols have always
// been drawn.
constexpr double kBarbAngle = 0.196349541;

void drawLine(const AcGiCommonDraw* draw, const AcGePoint3d& from, const AcGePoint3d& to) {
  const AcGePoint3d points[2] = {from, to};
  trv_CommonDrawPolyline(draw, 2, points, nullptr, -1);
}

// The scale of a line kind as a size: a style whose kind has no positive finite length
// gives none.
bool isSize(double value) { return std::isfinite(value) && value > GL_EPS; }

bool isLayingType(TRV_CRcEnums::LayingType type, std::initializer_list<int> types) {
  for (const int t : types)
    if (static_cast<int>(type) == t) return true;
  return false;
}

// Runs the change on the view opened for write. The host holds the view open for read while
// it draws it: the write open goes through that and is given back after.
template <class Change>
void whileWritable(TRV_CRcSBView& view, AcDbDatabase* db, Change&& change) {
  if (view.isWriteEnabled()) {
    change(view);
    return;
  }
  if (view.upgradeOpen() == Acad::eOk) {
    struct Downgrade {
      TRV_CRcSBView& view;
      ~Downgrade() { view.downgradeOpen(); }
    } downgrade{view};
    change(view);
    return;
  }
  // Not open at all, or on a locked layer: through a scope that unlocks it for the change.
  TRV_DAVTransactionManager scope(db);
  if (TRV_CRcSBView* self = trvGetObject<TRV_CRcSBView>(scope, view.objectId(), AcDb::kForWrite, false, 1))
    change(*self);
}

}  // namespace

// ---- the host's entry ----

void TRV_CRcSBView::viewportDraw(AcGiViewportDraw* vd) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CDrawScaler scaler(vd);
    trvWhileDrawing(m_WorldDrawActive, [&] { commonDraw(vd); });
  });
}

void TRV_CRcSBView::commonDraw(AcGiCommonDraw* draw) {
  TRV_CViewObject2ARX* protExt = getProtExt();
  if (protExt != nullptr && protExt->drawVeto() != 0) return;
  TRV_DAVTransactionManager scope(database());
  if (!objectId().isNull() && draw->regenType() == kAcGiStandardDisplay) checkStartPoint();
  if (commonDrawBase(draw) == 0) return;
  const TRV_CRcSoBView* parent = getSoBView();
  if (parent == nullptr) return;
  const TRV_CRcSLView* line = getRcSLView();
  if (line == nullptr || line->isErased()) {
    eraseOrphan(draw);
    return;
  }
  if (line->getNoRealWD() != 0 && TRV_CGiViewportDraw::cast(draw) == nullptr) return;
  // Without a style there is nothing to draw the bar with.
  if (getRcStyle() == nullptr) return;
  switch (getLayingType()) {
    case TRV_CRcEnums::kLT_BV1:
    case TRV_CRcEnums::kLT_BV2:
    case TRV_CRcEnums::kLT_BV3:
    case TRV_CRcEnums::kLT_Harp:
    case TRV_CRcEnums::kLT_Spiral:
    case TRV_CRcEnums::kLT_VE:
      commonDrawBar(draw);
      break;
    case TRV_CRcEnums::kLT_S1:
    case TRV_CRcEnums::kLT_S1S: {
      const TRV_CSimpleDocLockDBX lock(database());
      if (parent->getDrawAllBars() != 0 && parent->getDrawNoBars() == 0) cDrawS1CutDisplay(draw);
      break;
    }
    default:
      break;
  }
}

void TRV_CRcSBView::eraseOrphan(const AcGiCommonDraw* draw) {
  // Only the display of the drawing itself may change it: not a capture, a drag, UNDO or a
  // view that is no part of a drawing.
  if (objectId().isNull() || draw->isDragging() || draw->regenType() != kAcGiStandardDisplay ||
      TRV_DAVTransactionManager::getUndoRedoActive())
    return;
  whileWritable(*this, database(), [](TRV_CRcSBView& self) {
    // Without the companion a laying view refuses to be erased: it stays, as the others do.
    const Acad::ErrorStatus es = self.erase(Adesk::kTrue);
    if (es != Acad::eOk && es != Acad::eCannotBeErasedByCaller)
      trvAssertFailed("es == eOk || es == eCannotBeErasedByCaller", kSource, __LINE__);
  });
}

void TRV_CRcSBView::checkStartPoint() {
  AcGePoint3d start, end;
  if (getStartPoint(start) != Acad::eOk || getEndPoint(end) != Acad::eOk) return;
  if (start != end || start == m_InsertPt) return;
  // A write open during UNDO would be recorded as a change of its own.
  if (TRV_DAVTransactionManager::getUndoRedoActive()) return;
  const AcGeMatrix3d move = AcGeMatrix3d::translation(m_InsertPt - start);
  // The polyline's own move: the companion has no say in it.
  whileWritable(*this, acdbHostApplicationServices()->workingDatabase(),
                [&](TRV_CRcSBView& self) { self.AcDbPolyline::transformBy(move); });
}

// ---- radii and the small steps ----

double TRV_CRcSBView::realRadius() const { return getRealDiameter() / 2000.0 * m_nmCorrection; }

double TRV_CRcSBView::cutRadius(const TRV_CRcStyle& style) const {
  return std::fmax(realRadius(), style.getMinRadius() / 1000.0);
}

double TRV_CRcSBView::bundleDistance(const TRV_CRcStyle& style) const {
  return std::fmax(getDiameter() / 2000.0 * m_nmCorrection, style.getMinRadius() / 1100.0);
}

void TRV_CRcSBView::nextMarker(const AcGiCommonDraw* draw) { trvSetSelectionMarker(draw, ++m_SelMarker); }

void TRV_CRcSBView::fillAsParent(AcGiCommonDraw* draw) const {
  const TRV_CRcSoBView* parent = getSoBView();
  const bool filled = parent != nullptr && parent->getDrawFilled() != 0 && !draw->isDragging();
  draw->subEntityTraits().setFillType(filled ? kAcGiFillAlways : kAcGiFillNever);
}

// ---- lengthwise bars ----

int TRV_CRcSBView::commonDrawBar(AcGiCommonDraw* draw) {
  const TRV_CRcSoBView* parent = getSoBView();
  const TRV_CRcStyle* style = getRcStyle();
  if (parent == nullptr || style == nullptr) return 1;
  const int index = getChildIndex();
  if (!draw->isDragging() && index != -1 && parent->drawBarNr(index) == 0) return 1;
  style->set_RcLine(draw, this, TRV_CRcEnums::kLnBarPolylineType8);
  if (cutDisplay() == 1) return cDrawCutDisplay(draw, m_InsertPt);
  const TRV_CRcEnums::LayingType type = getLayingType();
  if (parent->offset2Inside(draw) != 0 &&
      !isLayingType(type, {TRV_CRcEnums::kLT_BV3, TRV_CRcEnums::kLT_Spiral, TRV_CRcEnums::kLT_VE}))
    cDrawAsSquare(draw);
  else
    trv_CommonDrawPline(draw, *this, 1);
  // The laying line's symbols at the bar's ends.
  cDrawBendingSymbols(draw);
  return 1;
}

int TRV_CRcSBView::cDrawAsSquare(AcGiCommonDraw* draw) {
  nextMarker(draw);
  AcGePoint3d start, end;
  if (getStartPoint(start) != Acad::eOk || getEndPoint(end) != Acad::eOk) return 1;
  AcGeVector3d d = (end - start).rotateBy(GL_PI / 2.0, normal());
  // A bar without length has no side to widen to.
  if (d.length() <= GL_EPS) return 1;
  d = d.normal() * realRadius();
  const AcGePoint3d strip[5] = {start + d, end + d, end - d, start - d, start + d};
  fillAsParent(draw);
  trv_CommonDrawPolygon(draw, 5, strip);
  return 1;
}

// ---- bars in section ----

int TRV_CRcSBView::cDrawCutDisplay(AcGiCommonDraw* draw, const AcGePoint3d& point) {
  const TRV_CRcStyle* style = getRcStyle();
  const TRV_CRcSLView* line = getRcSLView();
  if (style == nullptr || line == nullptr) return 1;
  const double radius = cutRadius(*style);
  const bool doubleShear = line->isDoubleShear() != 0;
  const AcGeVector3d offset = doubleShear ? getOffset4DoubleSheer() : AcGeVector3d();
  style->set_RcLine(draw, this, TRV_CRcEnums::kLnCutDisplay);
  fillAsParent(draw);
  if (static_cast<int>(style->getDrawStyle()) != kSquareCut)
    trv_CommonDrawCircle(draw, point + offset, radius, normal());
  cDrawCutMarker(draw, point + offset, radius);
  if (doubleShear) cDrawDoubleShear(draw, radius, offset);
  if (getLayingType() == TRV_CRcEnums::kLT_S1 && m_DrawS1Line != 0 && m_NoArrow == 0) cDrawArrow4S1(draw);
  if (m_Sym4UpBending[0].length() > GL_EPS) cDrawSym4UpBending(draw, 0, offset);
  return 1;
}

AcGeVector3d TRV_CRcSBView::getOffset4DoubleSheer() const {
  const TRV_CRcParam* params = TRV_CRcParam::instance();
  AcGePoint3d end;
  if (params == nullptr || params->getLinLay2InsideCut() != 1 || getEndPoint(end) != Acad::eOk) return AcGeVector3d();
  const AcGeVector3d along = end - m_InsertPt;
  if (along.length() <= GL_EPS) return AcGeVector3d();
  return along.normal() * (getDiameter() / 2000.0);
}

int TRV_CRcSBView::cDrawDoubleShear(AcGiCommonDraw* draw, double radius, const AcGeVector3d& offset) {
  const TRV_CRcStyle* style = getRcStyle();
  AcGePoint3d end;
  if (style == nullptr || getEndPoint(end) != Acad::eOk) return 1;
  const AcGePoint3d second = end - offset;
  nextMarker(draw);
  if (static_cast<int>(style->getDrawStyle()) != kSquareCut) trv_CommonDrawCircle(draw, second, radius, normal());
  cDrawCutMarker(draw, second, radius);
  if (m_Sym4UpBending[1].length() > GL_EPS) cDrawSym4UpBending(draw, 1, -offset);
  return 1;
}

int TRV_CRcSBView::cDrawCutMarker(AcGiCommonDraw* draw, const AcGePoint3d& centre, double radius) {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return 1;
  const int drawStyle = static_cast<int>(style->getDrawStyle());
  // The diagonals of the marker reach three radii from the centre.
  const double half = drawStyle == kSquareCut ? radius : std::sqrt(2.0 * radius * radius) * 1.5;
  AcGePoint3d corners[5] = {{centre.x - half, centre.y - half, centre.z},
                            {centre.x + half, centre.y - half, centre.z},
                            {centre.x + half, centre.y + half, centre.z},
                            {centre.x - half, centre.y + half, centre.z},
                            {centre.x - half, centre.y - half, centre.z}};
  switch (drawStyle) {
    case 1:
      drawLine(draw, corners[1], corners[3]);
      drawLine(draw, corners[0], corners[2]);
      break;
    case 2:
      drawLine(draw, corners[0], corners[2]);
      break;
    case kSquareCut:
      cDrawSBRect(draw, centre, corners);
      break;
    default:
      break;
  }
  return 1;
}

int TRV_CRcSBView::cDrawSBRect(AcGiCommonDraw* draw, const AcGePoint3d& centre, AcGePoint3d corners[5]) {
  // Squares of other layings stand axis-parallel: an angle along the parent's arc is not
  // worked out for them.
  const TRV_CRcSoBView* parent = getSoBView();
  if (parent != nullptr &&
      isLayingType(getLayingType(), {TRV_CRcEnums::kLT_BV1, TRV_CRcEnums::kLT_BV2, TRV_CRcEnums::kLT_Harp}) &&
      std::fabs(parent->getAngle()) > GL_EPS) {
    const AcGeMatrix3d turn = AcGeMatrix3d::rotation(parent->getAngle(), normal(), centre);
    for (int i = 0; i < 5; ++i) corners[i].transformBy(turn);
  }
  trv_CommonDrawPolygon(draw, 5, corners);
  return 1;
}

int TRV_CRcSBView::cDrawS1CutDisplay(AcGiCommonDraw* draw) {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return 1;
  // A bundle count outside 2 and 3 (from a damaged file) shows the single bar.
  if (m_Nr4BarBundles != 2 && m_Nr4BarBundles != 3) return cDrawCutDisplay(draw, m_InsertPt);
  const AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const AcGeVector3d ucsY = db != nullptr ? db->ucsydir() : AcGeVector3d::kYAxis;
  AcGeVector3d v = (ucsY.length() > GL_EPS ? ucsY.normal() : AcGeVector3d::kYAxis) * bundleDistance(*style);
  if (m_Nr4BarBundles == 3) v.y *= kTriangleStretch;
  v.rotateBy(m_Angle, normal());
  cDrawCutDisplay(draw, m_InsertPt + v);
  if (m_Nr4BarBundles == 2) {
    v.rotateBy(GL_PI, normal());
    return cDrawCutDisplay(draw, m_InsertPt + v);
  }
  for (int i = 0; i < 2; ++i) {
    v.rotateBy(kThirdTurn, normal());
    cDrawCutDisplay(draw, m_InsertPt + v);
  }
  return 1;
}

// ---- the arrow line of a section bar and the up-bending symbols ----

int TRV_CRcSBView::cDrawArrow4S1(AcGiCommonDraw* draw) {
  const TRV_CRcSoBView* parent = getSoBView();
  const TRV_CRcStyle* style = getRcStyle();
  if (parent == nullptr || style == nullptr) return 1;
  TRV_CViewObject2ARX* protExt = getProtExt();
  if (draw->isDragging() && protExt != nullptr && protExt->drawSectionBarArrow(parent) != 0) return 1;
  nextMarker(draw);
  double maxLength = DBL_MAX;
  AcGePoint3d pts[2] = {parent->getPtInsert(), m_InsertPt};
  const bool withArrows = parent->getNrOfArrows() != 0;
  if (withArrows) {
    const AcDbLine harp(parent->getPtInsert(), parent->getPtInsert() + parent->getVecArrowNr(0));
    AcGePoint3d closest;
    if (harp.getClosestPointTo(m_InsertPt, closest, Adesk::kFalse) == Acad::eOk) pts[0] = closest;
    const double scale = style->set_RcLineSize(draw, this, TRV_CRcEnums::kLnOffsets);
    const double length = scale * m_ViewportTBCorrection * (style->getAdjSize() != 0 ? m_nmCorrection : 1.0);
    // A style without a length for the line leaves it uncut.
    if (isSize(length)) maxLength = length;
  } else {
    style->set_RcLine(draw, this, TRV_CRcEnums::kLnBV3AndS1Arrows);
  }
  cDrawArrows(draw, pts, parent->getLabelFrame(draw), withArrows ? 1 : 0, maxLength);
  return 1;
}

int TRV_CRcSBView::cDrawSym4UpBending(AcGiCommonDraw* draw, int end, const AcGeVector3d& offset) {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr || (end != 0 && end != 1)) return 1;
  const double size = style->set_RcLineSize(draw, this, TRV_CRcEnums::kLnBendingSymbols) * m_ViewportTBCorrection *
                      (style->getAdjSize() != 0 ? m_nmCorrection : 1.0);
  AcGePoint3d base = m_InsertPt;
  if (end == 1 && getEndPoint(base) != Acad::eOk) return 1;
  base += offset;
  const AcGePoint3d tip = base + getSym4UpBending(end);
  nextMarker(draw);
  drawLine(draw, base, tip);
  // A style without a size for the symbols draws the stem alone.
  if (!isSize(size)) return 1;
  const AcGeVector3d stem = tip - base;
  double alpha = trv_wmod(std::atan2(stem.y, stem.x));
  if (zAxisDown(normal()) != 0) alpha = -alpha;
  static const double barbCos = std::cos(kBarbAngle);
  static const double barbSin = std::sin(kBarbAngle);
  for (const double side : {1.0, -1.0}) {
    AcGeVector3d barb(-barbCos * size, side * barbSin * size, 0.0);
    barb.rotateBy(alpha, normal());
    nextMarker(draw);
    drawLine(draw, tip + barb, tip);
  }
  return 1;
}
