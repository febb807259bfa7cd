/*
 * Measures a running-metre laying, builds its label, and draws it with its strip, group line and
 * arrowheads. commonDraw drives the drawing: it stores the viewport correction, draws the polyline
 * and the strip, then passes to drawGroupline, which draws the text before the line because the
 * text size also sets the arrow size. Strip and group line both come from sideOfChord, so they
 * follow the straight chord between the ends, not the polyline's bends. The detail text is read
 * from the frame through the stored id. Apart from the drawing, check tests the stored values, and
 * a per-drawing set collects frames for redraw.
 */
#include "TRV_CCPRMLaying.h"

#include <cfloat>
#include <cmath>

#include "AcDbHostApplicationServices.h"
#include "AcDbUcs.h"
#include "AcGiCommonDraw.h"
#include "AcGiSubEntityTraits.h"
#include "AcGiTextStyle.h"
#include "TRV_CCPRMEntity_impl.h"
#include "TRV_CCPRMFrame.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CModuleState.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_drawhelpers.h"
#include "trv_modulefunctions.h"
#include "trv_modelservices.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"
#include "trv_regionlookups.h"
#include "trv_utilities.h"

// Pairs with the extern template declaration in the header: the template's members are
// instantiated here, so other users of the header link to this one instance.
template class TRV_CCPRMEntity<TRV_CCPRMLaying>;

HOST_RX_DEFINE_MEMBERS(TRV_CCPRMLaying);
HOST_RX_DEFINE_RXINIT(TRV_CCPRMLaying, AcDbPolyline, 25, 76, 0, "TRV_B_CPRMLAYING", "VEDEDERI_ROD");

TRV_CDocObjects<std::set<TRV_CCPRMFrame*>> TRV_CCPRMLaying::ms_Collected4Redraw TRV_INIT_RC_GLOBAL(2);
TRV_CCPRMLaying2ARX* TRV_CCPRMLaying::ms_pProtExt = nullptr;
TRV_CCPRMLayingContextMenu* TRV_CCPRMLaying::ms_pCPRMLayingContextMenu = nullptr;

namespace {

bool s_CheckRunning = false;

// pi/8 as the barbs have always been drawn, to nine decimals.
constexpr double kBarbAngle = 0.392699082;

// Compares each coordinate by itself, with gl_equal's tolerance, so ends that differ by rounding
// still count as coinciding.
bool samePoint(const AcGePoint3d& a, const AcGePoint3d& b) {
  return gl_equal(a.x, b.x) && gl_equal(a.y, b.y) && gl_equal(a.z, b.z);
}

// The secondary-scale correction as a factor, through the meshes' services
// (layings come before meshes); one that is no positive number, or no
// correction installed, changes nothing.
double secondaryScale(const AcGePoint3d& point, const AcDbEntity* entity, const AcGiCommonDraw* draw) {
  const auto getNM = trvMeshServices().getNM;
  if (getNM == nullptr) return 1.0;
  const double nm = getNM(point, 1.0, entity, draw);
  return std::isfinite(nm) && nm > GL_EPS ? nm : 1.0;
}

}  // namespace

TRV_CCPRMLaying::TRV_CCPRMLaying() : TRV_CCPRMLaying(AcDbObjectId::kNull, 0) {}

// Stores the frame's id but does not add the laying to the frame's own list. check expects it
// there unless the laying is temporary, so the caller has to see to that.
TRV_CCPRMLaying::TRV_CCPRMLaying(const AcDbObjectId& frameId, int onlyTemporary)
    : m_FrameId(frameId), m_OnlyTemporary(onlyTemporary) {
  calcIsInABlock();
}

TRV_CCPRMLaying::~TRV_CCPRMLaying() = default;

// The sign is dropped to keep the rule m_LengthOnly >= 0 that check tests: -4.1 is stored as 4.1.
void TRV_CCPRMLaying::setLengthOnly(double length) { m_LengthOnly = std::fabs(length); }

// ---- consistency ----

void TRV_CCPRMLaying::check() const {
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope running(s_CheckRunning);
  if (!running.runs()) return;
  assertInvariant(m_DisplayLength == Adesk::kTrue || m_DisplayLength == Adesk::kFalse,
                  "m_DisplayLength == Adesk::kTrue || m_DisplayLength == Adesk::kFalse", __LINE__);
  assertInvariant(std::fabs(m_Dist2Groupline) < 100000000., "fabs(m_Dist2Groupline) < 100000000.", __LINE__);
  assertInvariant(std::fabs(m_LayingWidth) < 100000000., "fabs(m_LayingWidth) < 100000000.", __LINE__);
  assertInvariant(gl_equal(m_StyleGroupline.m_Length, -FLT_MAX, GL_EPS),
                  "EQUAL ( m_StyleGroupline.m_Length, -FLT_MAX, GL_EPS )", __LINE__);
  assertInvariant(!m_StyleGroupline.m_Linetype.IsEmpty(), "!m_StyleGroupline.m_Linetype.IsEmpty()", __LINE__);
  assertInvariant(m_StyleGroupline.m_Color >= 0, "m_StyleGroupline.m_Color >= 0", __LINE__);
  assertInvariant(m_StyleGroupline.m_LineWeight >= -3, "m_StyleGroupline.m_LineWeight >= -3", __LINE__);
  // The range is half open: a full turn has to be stored as 0, not as 2 pi.
  assertInvariant(m_Angle4Block >= 0. && m_Angle4Block < GL_2PI, "m_Angle4Block >= 0. && m_Angle4Block < M_2PI",
                  __LINE__);
  assertInvariant(m_LengthOnly >= 0., "m_LengthOnly >= 0.", __LINE__);
  assertInvariant(trvDBGChk(m_vecToBlock) != 0, "trvDBGChk(m_vecToBlock)", __LINE__);
  // The remaining tests need the frame. A laying without one has nothing to compare, and a new
  // object may not be in its frame's list yet.
  if (m_FrameId.isNull() || isNewObject()) return;
  const TRV_CCPRMFrame* frame = getFrameObj();
  assertInvariant(frame != nullptr, "pCPRMFrame", __LINE__);
  if (frame == nullptr) return;
  const TRV_CCPRMLayingIds& added = frame->getAddedCPRMLayings();
  assertInvariant(m_OnlyTemporary != 0 || added.find(objectId()) != added.end(),
                  "m_OnlyTemporary || addedLayings.find(objectId()) != addedLayings.end()", __LINE__);
}

// ---- length and text ----

double TRV_CCPRMLaying::getLength(const AcGiCommonDraw* draw, int withMultiplier, int withLengthOnly) const {
  // A polyline 8.2 long with secondary scale 2 and multiplier 3 gives 8.2 / 2 * 3 = 12.3. Without
  // geometry the start stays at the origin and the length at 0.
  double length = 0.0;
  double factor = 1.0;
  AcGePoint3d start;
  const bool hasGeometry = numVerts() > 0 && getStartPoint(start) == Acad::eOk;
  if (withMultiplier != 0) {
    // The multiplier areas are looked up in user coordinates under the draw scale, so the world
    // point is converted first; kFalse marks it as a point, not a displacement.
    ads_point ucs = {start.x, start.y, start.z};
    acdbWcs2Ucs(ucs, ucs, Adesk::kFalse);
    start = AcGePoint3d(ucs[0], ucs[1], ucs[2]).transformBy(TRV_CDrawScaler::getScaleMatrix());
    const double point[3] = {start.x, start.y, start.z};
    factor = PvmuChkEnt(point, this);
  }
  double endParam = 0.0;
  double distance = 0.0;
  // A multiplier of practically zero skips the measuring, and the product below stays practically
  // zero too.
  if (factor > GL_EPS && hasGeometry && getEndParam(endParam) == Acad::eOk &&
      getDistAtParam(endParam, distance) == Acad::eOk)
    length = distance / secondaryScale(start, this, draw);
  // The fixed length is not divided by the secondary scale but is still multiplied: 4.1 stored
  // with multiplier 3 gives 12.3.
  if (length < GL_EPS && withLengthOnly != 0) length = m_LengthOnly;
  return length * factor;
}

const TRV_CCPRMFrame* TRV_CCPRMLaying::getFrameObj() const {
  if (m_FrameId.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CCPRMFrame>(scope, m_FrameId, AcDb::kForRead, true, 1);
}

double TRV_CCPRMLaying::getAngle() const {
  AcGeVector3d derivative;
  // A laying without a usable direction, such as one of zero length, counts as lying along the
  // arbitrary X axis.
  if (getFirstDeriv(0.0, derivative) != Acad::eOk || derivative.isZeroLength()) return 0.0;
  return trv_wmod(trv_GetArbitraryXAxis(normal()).angleTo(derivative, normal()));
}

CString TRV_CCPRMLaying::getText2Display(const AcGiCommonDraw* draw) const {
  const TRV_CCPRMFrame* frame = getFrameObj();
  CString text;
  // The detail goes in as an argument, not as the format, so a percent sign in it is printed as it
  // stands.
  text.Format("%s", m_OnlyTemporary != 0 || frame == nullptr ? "" : static_cast<const char*>(frame->getStrDetail()));
  // The test leaves out the fixed length, so a zero-length laying shows its length even with the
  // display switched off. The printed value then falls back on the fixed length; neither call
  // applies the multiplier.
  if (m_DisplayLength != 0 || getLength(draw, 0, 0) < GL_EPS) {
    CString length;
    length.Format(", %.2f %s", getLength(draw, 0, 1), static_cast<const char*>(trvLoadString(320, "lfdm")));
    text += length;
  }
  return text;
}

// ---- group line, strip and text position ----

AcGeVector3d TRV_CCPRMLaying::sideOfChord(const AcGiCommonDraw* draw, double distance) const {
  AcGePoint3d start;
  AcGePoint3d end;
  if (numVerts() == 0 || getStartPoint(start) != Acad::eOk || getEndPoint(end) != Acad::eOk) return AcGeVector3d();
  // With normal Z, a chord of (10, 0, 0), distance 0.5 and secondary scale 2 give (0, -1, 0). The
  // scale multiplies here, whereas getLength divides by it. Coinciding ends give a zero vector.
  AcGeVector3d side = (end - start).rotateBy(-GL_PI / 2.0, normal());
  if (side.isZeroLength()) return side;
  return side.normalize() * distance * secondaryScale(start, this, draw);
}

int TRV_CCPRMLaying::getGrouplinePts(const AcGiCommonDraw* draw, AcGePoint3d pts[2]) const {
  getStartPoint(pts[0]);
  getEndPoint(pts[1]);
  if (samePoint(pts[0], pts[1])) return 0;
  const AcGeVector3d side = sideOfChord(draw, m_Dist2Groupline);
  // The side vector points right, so subtracting it moves the line left; a negative distance would
  // put it on the right.
  pts[0] -= side;
  pts[1] -= side;
  return 1;
}

int TRV_CCPRMLaying::getAdditionalLayingPts(const AcGiCommonDraw* draw, AcGePoint3d q[4]) const {
  getStartPoint(q[0]);
  getEndPoint(q[3]);
  const AcGeVector3d side = sideOfChord(draw, m_LayingWidth);
  // The corners run round the strip in order, so that joining them in sequence does not cross the
  // strip.
  q[1] = q[0] + side;
  q[2] = q[3] + side;
  return 1;
}

void TRV_CCPRMLaying::getTextStyle(AcGiTextStyle& style, const AcGiCommonDraw* draw) const {
  TRV_CCPRMFrame::fillTextStyle(style, draw, m_StyleText);
}

AcGePoint3d TRV_CCPRMLaying::getPtText(AcGeVector3d& direction, AcGiTextStyle& style, const CString& text,
                                       const AcGiCommonDraw* draw, AcGePoint3d p1, AcGePoint3d p2) const {
  const bool degenerate = samePoint(p1, p2);
  direction = degenerate ? trv_GetArbitraryXAxis(normal()) : p2 - p1;
  double angle = getAngle();
  // The tolerances keep a laying at 90 degrees as it is and turn one at 270 degrees, so both read
  // upwards. At 180 degrees the text starts from p2 with angle 0.
  if (angle > GL_PI / 2.0 + GL_EPS && angle < 3.0 * GL_PI / 2.0 + GL_EPS) {
    // It would read upside down: from the other end.
    p1 = p2;
    angle = trv_wmod(angle + GL_PI);
    direction = -direction;
  }
  getTextStyle(style, draw);
  if (!degenerate) {
    double width = style.extents(text, Adesk::kFalse, -1, Adesk::kFalse).x;
    // Without a draw context the width takes the correction kept by the last commonDraw, which is
    // 1 before any drawing.
    if (draw == nullptr) width *= m_ViewportTBCorrection;
    // normalize and rotateBy change the vector they are called on, hence the copies; direction
    // must keep its full length for the centring.
    const AcGeVector3d unit = AcGeVector3d(direction).normalize();
    // For a chord of 10 and a text 4 wide the start moves in by 3. A text wider than the chord
    // gives a negative shift and sticks out equally at both ends.
    p1 += unit * ((direction.length() - width) / 2.0);
    p1 += AcGeVector3d(unit).rotateBy(GL_PI / 2.0, normal()) *
          (style.textSize() / TRV_CModuleState::getBMGridVPCorrect() / 4.0);
    // The stored offset turns with the laying, so the text keeps its place relative to the line.
    // Coinciding ends skip this offset along with the centring and lift.
    p1 += AcGeVector3d(m_vecToBlock).rotateBy(angle + m_Angle4Block, normal());
  }
  direction.rotateBy(m_Angle4Block, normal());
  return p1;
}

// ---- the redraw collection ----

void TRV_CCPRMLaying::addCollected4Redraw(TRV_CCPRMFrame* frame) {
  // Frames in blocks or in a drawing other than the working one are left out, as the set used
  // below is fetched without naming a database. It holds plain pointers, so a frame must stay
  // alive while it is collected.
  if (frame == nullptr || frame->isInABlock() != 0 ||
      frame->database() != acdbHostApplicationServices()->workingDatabase())
    return;
  ms_Collected4Redraw.get().insert(frame);
}

const std::set<TRV_CCPRMFrame*>& TRV_CCPRMLaying::getCollected4Redraw() { return ms_Collected4Redraw.get(); }

void TRV_CCPRMLaying::clearCollected4Redraw() { ms_Collected4Redraw.get().clear(); }

// ---- drawing ----

void TRV_CCPRMLaying::commonDraw(AcGiCommonDraw* draw) {
  TRV_CViewObject2ARX* viewInterface = TRV_CModuleState::getViewProtExt();
  if (viewInterface != nullptr && viewInterface->drawVeto() != 0) return;
  // Has to come before the text is placed and is kept for later getPtText calls without a draw
  // context.
  m_ViewportTBCorrection = trv_GetViewPortTBCorrection(draw);
  trv_CommonDrawPline(draw, *this, -1);
  AcGePoint3d strip[4];
  getAdditionalLayingPts(draw, strip);
  trv_CommonDrawPolyline(draw, 4, strip, nullptr, -1);
  drawGroupline(draw);
}

void TRV_CCPRMLaying::drawGroupline(AcGiCommonDraw* draw) {
  AcGePoint3d pts[2];
  const int hasGroupline = getGrouplinePts(draw, pts);
  // Comes before the early return so that a laying with coinciding ends still shows its text, and
  // before the line's traits because drawText sets traits of its own.
  const double size = drawText(draw, pts);
  if (hasGroupline == 0) return;
  AcGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setColor(static_cast<Adesk::UInt16>(m_StyleGroupline.m_Color));
  traits.setLineWeight(m_StyleGroupline.m_LineWeight);
  // The linetype is looked up by name in the laying's database; a name not found leaves the
  // current linetype in force.
  if (database() != nullptr) {
    const AcDbObjectId linetype = trvGetLinetypeId(this, m_StyleGroupline.m_Linetype);
    if (!linetype.isNull()) traits.setLineType(linetype);
  }
  trv_CommonDrawPolyline(draw, 2, pts, nullptr, -1);
  drawArrows(draw, size, pts);
}

double TRV_CCPRMLaying::drawText(AcGiCommonDraw* draw, const AcGePoint3d pts[2]) {
  const CString text = getText2Display(draw);
  AcGiTextStyle style;
  AcGeVector3d direction;
  const AcGePoint3d position = getPtText(direction, style, text, draw, pts[0], pts[1]);
  TRV_CCPRMFrame::setTextTraits(draw, m_StyleText);
  // While dragging the text is left out, but its size is still returned because the arrows are
  // scaled by it.
  if (!draw->isDragging()) trv_CommonDrawText(draw, position, normal(), direction, text, -1, 0, style);
  return style.textSize();
}

void TRV_CCPRMLaying::drawArrows(AcGiCommonDraw* draw, double size, const AcGePoint3d pts[2]) const {
  static const double c = std::cos(kBarbAngle);
  static const double sn = std::sin(kBarbAngle);
  // With text size 2, s is 1: the stem is 1.2 long and each barb 1 long, reaching about 0.92 along
  // the line and 0.38 to either side.
  const double s = size / 2.0;
  const AcGeVector3d x = trv_GetArbitraryXAxis(normal()).normalize();
  const AcGeVector3d y = normal().crossProduct(x).normalize();
  const double angle = getAngle();
  const AcGeVector3d stem = (y * (1.2 * s)).rotateBy(angle, normal());
  drawOneArrow(draw, 0, pts, stem, x * (c * s) + y * (sn * s), x * (c * s) - y * (sn * s), angle);
  // The barbs of the far end run back along -x, mirroring those of the start, so both arrowheads
  // open towards the middle of the line.
  drawOneArrow(draw, 1, pts, stem, y * (sn * s) - x * (c * s), -x * (c * s) - y * (sn * s), angle);
}

void TRV_CCPRMLaying::drawOneArrow(AcGiCommonDraw* draw, int end, const AcGePoint3d pts[2], const AcGeVector3d& stem,
                                   AcGeVector3d barb1, AcGeVector3d barb2, double angle) const {
  const AcGePoint3d& p = pts[end];
  AcGePoint3d tick[2] = {p + stem, p};
  trv_pzzpRX(p + stem, p, 2.0, tick[1]);
  trv_CommonDrawPolyline(draw, 2, tick, nullptr, -1);
  for (AcGeVector3d* barb : {&barb1, &barb2}) {
    // The barbs arrive unturned and are rotated here in place, which is why they are passed by
    // value; the stem was already turned by drawArrows and must not be turned again.
    const AcGePoint3d line[2] = {p + barb->rotateBy(angle, normal()), p};
    trv_CommonDrawPolyline(draw, 2, line, nullptr, -1);
  }
}
