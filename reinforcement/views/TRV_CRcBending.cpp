// The bending-roll diameter label: its centre at the bend, its symbol, text, LIST and record.
//
//  #  item                     DWG                  DXF         read when
//  1  common additions part    (TRV_CAdditions_record.h, subclass "TRV_CRcBending")
//  2  factor                   Double               40          always
//  -  one more double          Double               one item    v < 105, dropped
//  3  reserved byte            binary chunk (1)     310         always
//  4  end marker 48664173      Int32                90          always, not compared
//
// The item marked "-" is read only.
#include "TRV_CRcBending.h"

#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcGiCommonDraw.h"
#include "AcGiSubEntityTraits.h"
#include "AcGiTextStyle.h"
#include "TRV_CAdditions_record.h"
#include "TRV_CBarMark.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CMeshStyle.h"
#include "TRV_COStream.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_additiondraw.h"
#include "trv_barfunctions.h"
#include "trv_checkscope.h"
#include "trv_drawhelpers.h"
#include "trv_entityframe.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"
#include "trv_recordfields.h"
#include "trv_recordframe.h"

// Draws, lists, checks and files the label that states the roll diameter at one bend of a bar-mark
// view. Drawing starts in viewportDraw and goes on to commonDraw, which sets the line traits and
// the text correction, gets the roll's centre from getPtMiddle or getPtMiddle3D, then passes the
// centre to cDrawBendingSym and the bend's vertex to cDrawText. The centre is not stored: it is
// worked out at each draw from the view's shape, scale factor and bar mark. Drawing also changes
// the label itself, since m_ViewportTBCorrection must be set before the text is placed and
// m_Vertex may be lowered.
HOST_RX_DEFINE_MEMBERS(TRV_CRcBending);
// The runtime parent given here is AcDbPolyline, the same as Record::Parent, although the C++ base
// is TRV_CAdditions.
HOST_RX_DEFINE_RXINIT(TRV_CRcBending, AcDbPolyline, 25, 76, 0, "TRV_B_CADSRC_BENDING", "VEDEDERI_ROD");

namespace {

constexpr const char* kSource = TRV_CAdditions::kSource;
constexpr TRV_FilingCheck filed(kSource);
// Records before this version carry one more double after the factor.
constexpr long kFirstWithoutExtra = 105;

// One flag for all labels, not one per object; check() hands it to its scope to decide whether the
// tests run.
bool s_CheckRunning = false;

// The line is passed in by the caller, so a report points at the failed condition and not at this
// helper.
void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, kSource, line);
}

// The half angle of the bend from the incoming direction a to the outgoing b about the
// normal: positive for a bend to the left, negative to the right.
double halfAngle(const AcGeVector3d& a, const AcGeVector3d& b, const AcGeVector3d& normal) {
  // The angle runs from 0 to a full turn about the normal, so the order of a and b matters. 90
  // degrees gives 45; 270 degrees gives -(360 - 270) / 2 = -45. Turning a by the result therefore
  // lands on the bisector of the smaller angle between a and b, whichever side b is on.
  const double alpha = a.angleTo(b, normal);
  return alpha <= M_PI ? alpha / 2.0 : -(2.0 * M_PI - alpha) / 2.0;
}

}  // namespace

// ---- construction ----

TRV_CRcBending::TRV_CRcBending() : TRV_CRcBending(AcDbObjectId::kNull, 0, AcGePoint3d::kOrigin, 0.0, kUnset) {}

TRV_CRcBending::TRV_CRcBending(const AcDbObjectId& view, short vertex, const AcGePoint3d& insertion, double angle,
                               double factor)
    : TRV_CAdditions(view, vertex, insertion, angle, "", "", 0), m_Factor(factor) {
  // Index 1 is valid only once vertex 0 exists, so the order is fixed. The symbol is computed from
  // the view's shape and not from these two points.
  filed(addVertexAt(0, AcGePoint2d(0.0, 0.0)));
  filed(addVertexAt(1, AcGePoint2d(0.0, 0.0)));
}

TRV_CRcBending::~TRV_CRcBending() = default;

// Null both for a missing view and for a view of another kind; each caller here tests for it
// before use.
const TRV_CRcBMView* TRV_CRcBending::getBMView() const { return dynamic_cast<const TRV_CRcBMView*>(getViewObj()); }

// The view's shape and 3D bar as the view displays them.
static void scaledShape(const TRV_CRcBMView* view, AcDbPolyline& shape, AcGePolyline3d& bar) {
  // Both outputs belong to the caller and are filled before the correction, which takes the two
  // together. The callers pass locals, so the corrected points last for one draw only.
  bar = view->get3DBarData();
  trv_copyPoly(*view, shape);
  view->correct4ScaleFactor(shape, bar);
}

short TRV_CRcBending::pullBackVertex(int count) const {
  // The bend needs a following segment; the lowered index is kept (a drawing cache, like
  // the view's own corrections).
  short& index = const_cast<TRV_CRcBending*>(this)->m_Vertex;
  while (index > 0 && index + 1 >= count) --index;
  // A negative index ends as 0. Example: index 4 with count 4 drops to 2, the last vertex that
  // still has a following one. Nothing here raises the index again if the shape later gains
  // vertices.
  if (index < 0) index = 0;
  return index;
}

double TRV_CRcBending::rollRadius(const TRV_CRcBMView* view) const {
  // Without a bar mark the diameter is 0, so the radius is 0 and the centre falls on the vertex.
  // Example: diameter 20 and factor 7 give 20 / 1000 * 7 / 2 = 0.07. Callers apply getNmCorrect
  // and the scale factor themselves; doing it here as well would count them twice.
  const TRV_CBarMark* mark = view->getBarMark();
  const double diameter = mark != nullptr ? mark->getDiameter() : 0.0;
  return diameter / 1000.0 * m_Factor / 2.0;
}

// ---- drawing ----

void TRV_CRcBending::viewportDraw(AcGiViewportDraw* vd) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    const TRV_CViewObject::FrameServices& services = TRV_CViewObject::getFrameServices();
    const AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    const bool loaded = services.getLoadComplete == nullptr || services.getLoadComplete() != 0;
    // During loading, with the working database in paper space, the label only queues itself for a
    // later redraw and draws nothing now. A missing getLoadComplete service counts as loaded.
    if (!loaded && working != nullptr && !working->tilemode()) {
      if (services.addObject2Redraw != nullptr) services.addObject2Redraw(this);
      return;
    }
    // The scaler is a local that must outlive the commonDraw call below, so it is built first and
    // kept until the lambda ends.
    TRV_CDrawScaler scaler(vd);
    trvWhileDrawing(m_WorldDrawActive, [&] { commonDraw(vd); });
  });
}

void TRV_CRcBending::commonDraw(AcGiCommonDraw* draw) {
  TRV_CViewObject2ARX* viewProt = TRV_CViewObject::getProtExt();
  if (viewProt != nullptr && viewProt->drawVeto() != 0) return;
  TRV_DAVTransactionManager scope(database());
  draw->subEntityTraits().setSelectionMarker(1);
  const TRV_CViewObject::FrameServices& services = TRV_CViewObject::getFrameServices();
  // cDrawText reads this value, so it has to be set before the text is drawn. Without the service
  // it is 1.0, which puts the text exactly at m_InsertPt.
  m_ViewportTBCorrection = services.getViewportTBCorrection != nullptr ? services.getViewportTBCorrection(draw) : 1.0;
  setAdditionLine(draw);
  // The roll stays an outline, so the bar and the diameter line remain visible inside the circle.
  draw->subEntityTraits().setFillType(kAcGiFillNever);
  const TRV_CRcBMView* view = getBMView();
  if (view == nullptr) return;
  // A label belongs on the bar mark's own view; copies lose theirs while the companion runs.
  if (view->getViewType() != TRV_CViewObject::kOrig_BM && trvAdditionCurrentCmd() != "WBLOCK" &&
      viewProt != nullptr && view->kindOfBlock() != TRV_CNBEnums::kStdBlock &&
      !TRV_DAVTransactionManager::getUndoRedoActive()) {
    // The label erases itself from within its own draw, and needs a write-open pointer for that
    // because the draw does not supply one. The return keeps the erased label from being drawn
    // once more.
    TRV_CRcBending* self = trvGetObject<TRV_CRcBending>(scope, objectId(), AcDb::kForWrite, false, 1);
    if (self == nullptr || self->erase() != Acad::eOk) trvAssertFailed("es == Acad::eOk", kSource, __LINE__);
    return;
  }
  // An unset factor has no roll to draw.
  if (view->getScaleFactor() <= GL_EPS || m_Factor <= 0.0) return;
  AcGePoint3d textPoint;
  // Starts as the label's own normal and is replaced only by getPtMiddle3D when it finds a real
  // bend; the symbol is then drawn in the plane of that bend.
  AcGeVector3d rollNormal = normal();
  const AcGePoint3d centre =
      view->isA3DBar() ? getPtMiddle3D(draw, textPoint, rollNormal) : getPtMiddle(draw, textPoint);
  cDrawBendingSym(draw, centre, rollNormal);
  cDrawText(draw, textPoint);
}

AcGePoint3d TRV_CRcBending::getPtMiddle(const AcGiCommonDraw* draw, AcGePoint3d& textPoint) const {
  const TRV_CRcBMView* view = getBMView();
  if (view == nullptr) return textPoint;
  AcDbPolyline shape;
  AcGePolyline3d bar;
  scaledShape(view, shape, bar);
  const int count = static_cast<int>(shape.numVerts());
  if (count < 2) return textPoint;
  // With at least two vertices the lowered index always has a segment after it, which the
  // derivative at index + 1e-6 relies on.
  const short index = pullBackVertex(count);
  shape.getPointAt(static_cast<unsigned>(index), textPoint);
  // At the first vertex there is no incoming leg: its direction is taken as the outgoing one.
  AcGeVector3d a, b;
  // The direction jumps at a vertex, so it is sampled just before and just after it. At index 0
  // both samples lie on the first segment; if that is straight, the half angle becomes 90 degrees
  // and the centre sits at distance r square to the segment.
  const double before = index > 0 ? index - 1e-6 : 0.0;
  if (shape.getFirstDeriv(before, a) != Acad::eOk) trvAssertFailed("getFirstDeriv", kSource, __LINE__);
  if (shape.getFirstDeriv(index + 1e-6, b) != Acad::eOk) trvAssertFailed("getFirstDeriv", kSource, __LINE__);
  // Reversed, a points from the vertex back along the incoming leg, so a and b both leave the
  // vertex. Example: in along +x and out along +y gives a = -x, an angle of 270 degrees and h =
  // -45; turning a by h points up and left, into the corner.
  a = -a;
  if (a.isZeroLength()) return textPoint;
  const double h = halfAngle(a, b, normal());
  double r = rollRadius(view);
  const TRV_CBarMark* mark = view->getBarMark();
  const TRV_CRcParam* params = TRV_CRcParam::instance(database());
  const int form = mark != nullptr ? static_cast<int>(mark->getShape()) : -1;
  // The bar's real diameter is added when the outline is drawn, or when the parameter asks for it,
  // the shape is 8 or 39 and the legs enclose less than 90 degrees (half angle below 45). Only the
  // centre moves: cDrawBendingSym takes its radius from rollRadius again, so the circle keeps its
  // size.
  if (mark != nullptr &&
      (view->isToDrawOutline(draw, 0) || (params != nullptr && params->getDim4AcuteAngle() != 0 &&
                                          (form == 8 || form == 39) && std::fabs(h) < M_PI / 4.0)))
    r += mark->getRealDiameter() / 1000.0;
  // A fold-back bend has no centre off the vertex.
  const double sine = std::sin(std::fabs(h));
  if (sine <= GL_EPS) return textPoint;
  // A circle of radius r touching both legs has its centre r / sin(h) from the vertex. With r =
  // 0.07 and a half angle of 45 degrees that is about 0.099; with 30 degrees it is 0.14.
  const double e = view->getNmCorrect() * r / sine;
  AcGeVector3d offset = a.normal() * (e * view->getScaleFactor());
  offset.rotateBy(h, normal());
  return textPoint + offset;
}

AcGePoint3d TRV_CRcBending::getPtMiddle3D(const AcGiCommonDraw*, AcGePoint3d& textPoint, AcGeVector3d& rollNormal) const {
  const TRV_CRcBMView* view = getBMView();
  if (view == nullptr) return textPoint;
  AcDbPolyline shape;
  AcGePolyline3d bar;
  scaledShape(view, shape, bar);
  const int count = bar.numFitPoints();
  if (count < 1) return textPoint;
  const short index = pullBackVertex(count);
  textPoint = bar.fitPointAt(index);
  // Only an inner point of the bar has a bend.
  if (index == 0 || index + 1 >= count) return textPoint;
  // Here a runs into the vertex along the incoming leg and b runs into it from the next point, so
  // both point out of the bend. That is the reverse of getPtMiddle and the reason the offset is
  // subtracted at the end.
  const AcGeVector3d a = textPoint - bar.fitPointAt(index - 1);
  const AcGeVector3d b = textPoint - bar.fitPointAt(index + 1);
  const AcGeVector3d across = b.crossProduct(a);
  // The cross product vanishes when the legs are in line, whether straight on or folded back;
  // there is then no plane for the roll, and rollNormal keeps the caller's value.
  if (across.isZeroLength() || a.isZeroLength()) return textPoint;
  rollNormal = across.normal();
  // Since rollNormal comes from b x a, the turn from a to b is more than half a circle and h is
  // negative. A right-angled bend gives 270 degrees and h = -45, which turns a towards b.
  const double h = halfAngle(a, b, rollNormal);
  const double sine = std::sin(std::fabs(h));
  if (sine <= GL_EPS) return textPoint;
  const double e = view->getNmCorrect() * rollRadius(view) / sine * view->getScaleFactor();
  AcGeVector3d offset = a.normal() * e;
  offset.rotateBy(h, rollNormal);
  return textPoint - offset;
}

int TRV_CRcBending::cDrawBendingSym(AcGiCommonDraw* draw, const AcGePoint3d& centre, const AcGeVector3d& rollNormal) {
  const TRV_CRcBMView* view = getBMView();
  if (view == nullptr) return 0;
  const double s = view->getScaleFactor();
  if (s < GL_EPS) return 0;
  const double R = view->getNmCorrect() * rollRadius(view) * s;
  trv_CommonDrawCircle(draw, centre, R, rollNormal);
  const AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  // A diameter line at 45 degrees (pi / 4) to the UCS x axis, running from centre + t to centre -
  // t and so 2R long.
  AcGeVector3d t = (working != nullptr ? working->ucsxdir() : AcGeVector3d::kXAxis).normal() * R;
  t.rotateBy(0.7853981633974483, rollNormal);
  const AcGePoint3d ends[2] = {centre + t, centre - t};
  trv_CommonDrawPolyline(draw, 2, ends, nullptr, -1);
  cDrawArrow(draw, ends[0], ends[1], rollNormal);
  cDrawArrow(draw, ends[1], ends[0], rollNormal);
  return 0;
}

int TRV_CRcBending::cDrawArrow(AcGiCommonDraw* draw, const AcGePoint3d& tip, const AcGePoint3d& towards,
                               const AcGeVector3d& rollNormal) {
  // Each barb is 0.27 of the distance between the tips, or 0.54 R for the roll symbol. The barbs
  // lie 0.2 rad to either side of the line: the second turn of -0.4 starts from +0.2 and ends at
  // -0.2.
  AcGeVector3d v = (towards - tip) * 0.27;
  v.rotateBy(0.2, rollNormal);
  const AcGePoint3d first[2] = {tip, tip + v};
  trv_CommonDrawPolyline(draw, 2, first, nullptr, -1);
  v.rotateBy(-0.4, rollNormal);
  const AcGePoint3d second[2] = {tip, tip + v};
  trv_CommonDrawPolyline(draw, 2, second, nullptr, -1);
  return 0;
}

int TRV_CRcBending::cDrawText(AcGiCommonDraw* draw, const AcGePoint3d& vertexPoint) {
  const TRV_CRcBMView* view = getBMView();
  if (view == nullptr) return 1;
  const TRV_CRcStyle* rcStyle = view->getRcStyle();
  // The bar style takes precedence and the mesh style is asked only without one. With neither
  // there is no text style, so the label shows its symbol without text.
  const TRV_CMeshStyle* meshStyle = rcStyle == nullptr ? view->getMeshStyle() : nullptr;
  if (rcStyle == nullptr && meshStyle == nullptr) return 1;
  const double factor = view->getNmCorrect();
  const AcGiTextStyle& textStyle = rcStyle != nullptr
                                       ? rcStyle->set_RcText(draw, TRV_CRcEnums::kTxBending, factor)
                                       : meshStyle->set_Textstyle(draw, TRV_CMSEnums::kTxBendingDiam, factor);
  CString text;
  // %g drops trailing zeros: 4.0 is written as 4 and 2.5 as 2.5, followed directly by the style's
  // word. The cast is needed because a CString object must not go through the variable arguments.
  text.Format("%g%s", m_Factor,
              static_cast<const char*>(rcStyle != nullptr ? rcStyle->getBendingDiamText()
                                                          : meshStyle->getBendingDiamText()));
  const AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  AcGeVector3d direction = working != nullptr ? working->ucsxdir() : AcGeVector3d::kXAxis;
  // m_Angle counts from the UCS x axis. If the text would have to be turned, the direction is
  // reversed while the position stays.
  direction.rotateBy(m_Angle, normal());
  if (trvAdditionTurnTextDir(m_Angle, draw)) direction = -direction;
  // Moves the text along the line from the vertex to the insertion point: a correction of 1 gives
  // m_InsertPt itself, 0.5 the midpoint and 2 twice the distance.
  const AcGePoint3d position = vertexPoint - (vertexPoint - m_InsertPt) * m_ViewportTBCorrection;
  if (textStyle.textSize() > 0.0001)
    trv_CommonDrawText(draw, position, normal(), direction, text, -1, 0, textStyle);
  return 1;
}

void TRV_CRcBending::setAdditionLine(AcGiCommonDraw* draw) const {
  const TRV_CViewObject* view = getViewObj();
  if (view == nullptr) return;
  // Same precedence as in cDrawText, but through the general view, so it also works for a view
  // that is not a bar-mark view. Without either style the traits stay as they were.
  if (const TRV_CRcStyle* style = view->getRcStyle())
    style->set_RcLine(draw, this, TRV_CRcEnums::kLnBending);
  else if (const TRV_CMeshStyle* meshStyle = view->getMeshStyle())
    meshStyle->set_MeshLine(draw, this, TRV_CMSEnums::kLnBendingAddition, 1);
}

// ---- check and LIST ----

void TRV_CRcBending::check() const {
  if (DebugCheckActive == 0) return;
  TRV_CAdditions::check();
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  // An unset factor is valid, because the default constructor leaves it so; zero and other
  // negative values are not.
  assertThat((m_Factor > 0. && m_Factor < FLT_MAX) || gl_equal(m_Factor, kUnset, GL_EPS),
             "(m_Factor > 0. && m_Factor < FLT_MAX) || EQUAL ( m_Factor, -FLT_MAX, GL_EPS )", __LINE__);
  // These three conditions mirror what the constructor hands to the base: empty text, empty
  // material and no leader.
  assertThat(m_Text.IsEmpty(), "m_Text == _T(\"\")", __LINE__);
  assertThat(m_Material.IsEmpty(), "m_Material == _T(\"\")", __LINE__);
  assertThat(m_ShowLine == 0, "m_ShowLine == Adesk::kFalse", __LINE__);
}

void TRV_CRcBending::list() const {
  trvGuarded(this, kTrvReadOpen, [&] {
    CString factor;
    factor.Format("%.1f", m_Factor);
    trvBeep << trvLoadString(10440, "Biegerollendurchmesser [ds]") << " " << factor << endl;
    if (TRV_CViewObject2ARX* protExt = TRV_CViewObject::getProtExt()) {
      const TRV_CViewObject* view = getViewObj();
      trvBeep << trvLoadString(10728, "Stabstahlstil") << " : "
              << protExt->rcStyleName(view != nullptr ? view->getRcStyle() : nullptr) << endl;
    }
    trvBeep << trvLoadString(515, "Einf\xFCgepunkt") << " : " << m_InsertPt << endl;
    // layer() returns a string that the caller owns, hence the acad_free after printing.
    char* layerName = layer();
    trvBeep << trvLoadString(1041, "Layer") << " : " << (layerName != nullptr ? layerName : "") << endl;
    acad_free(layerName);
  });
}

// ---- records ----

struct TRV_CRcBending::Record {
  using Parent = AcDbPolyline;
  static constexpr const char* kSource = TRV_CAdditions::kSource;
  static constexpr const char* kSubclass = "TRV_CRcBending";

  template <class Io, class Bending>
  static void fields(Io& io, Bending& bending) {
    // The same sequence serves reading and writing, so the order of these calls is the stored
    // layout; moving one would misread existing records.
    commonFields(io, bending);
    io.real(40, bending.m_Factor);
    if (io.version() < kFirstWithoutExtra) {
      // The value must still be taken from the record, or the tail would start one double too
      // early. It goes into a local and is forgotten.
      double dropped = 0.0;
      io.real(40, dropped);
    }
    tailFields(io, bending);
  }
};

Acad::ErrorStatus TRV_CRcBending::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvDwgOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CRcBending::dwgInFields(AcDbDwgFiler* filer) { return trvDwgInRecord<Record>(this, filer); }

Acad::ErrorStatus TRV_CRcBending::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvDxfOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CRcBending::dxfInFields(AcDbDxfFiler* filer) { return trvDxfInRecord<Record>(this, filer); }
