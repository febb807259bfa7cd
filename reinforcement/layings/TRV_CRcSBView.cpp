/*
 * Represents one bar, or a bundle of bars, as a polyline that belongs to a set-of-bars view. The
 * bar finds that parent through its stored id and climbs from it to the laying line and bar mark,
 * so style reads and changes go to the laying line. Spirals from old records take two steps: they
 * are queued per drawing when read, and a later call for the working database rebuilds them
 * through their parent and empties the queue. The consistency check reports bad members and also
 * realigns the insertion point with the start of the polyline.
 */
#include "TRV_CRcSBView.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CSpiralData.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_linkwalk.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"

namespace {

constexpr const char* kSource = TRV_CRcSBView::kSource;

// Shared by the views of this class and handed to the scope in check(), which decides whether that
// run may go on.
bool s_CheckRunning = false;

void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, kSource, line);
}

bool isFlag(int value) { return value == 0 || value == 1; }

// The bounds are exclusive, so infinities, NaN and FLT_MAX itself fail.
bool withinFloat(double value) { return value > -FLT_MAX && value < FLT_MAX; }

// Also fails for -DBL_MAX, the value that marks an unset coordinate in the arrow drawing.
bool withinDouble(double value) { return value > -DBL_MAX && value < DBL_MAX; }

}  // namespace

HOST_RX_DEFINE_MEMBERS(TRV_CRcSBView);
HOST_RX_DEFINE_RXINIT(TRV_CRcSBView, AcDbPolyline, 25, 76, 0, "TRV_B_CADSRC_SINGLEBAR_VIEW", "VEDEDERI_ROD");

// Holds plain pointers, one set per drawing. queueIfOldSpiral fills it, correctOldSpirals empties
// it, and the destructor takes a dying view out.
TRV_CDocObjects<std::set<TRV_CRcSBView*>> TRV_CRcSBView::ms_OldSpirals TRV_INIT_RC_GLOBAL(39);

TRV_CRcSBView::TRV_CRcSBView()
    : TRV_CRcSBView(kUndefined, AcGePoint3d::kOrigin, 0.0, nullptr, TRV_CNBEnums::kNoBlock) {}

TRV_CRcSBView::TRV_CRcSBView(ViewType viewType, const AcGePoint3d& insert, double angle, TRV_CBarMark* barMark,
                             TRV_CNBEnums::KindOfBlock kind)
    : TRV_CLayingBase(barMark, kind, viewType, insert, angle, 0.0) {}

// The set must never keep a destroyed view.
TRV_CRcSBView::~TRV_CRcSBView() {
  // Without making an entry: a view destroyed with its drawing must not bring it back.
  ms_OldSpirals.forget(this);
}

// ---- parents ----

const TRV_CRcSoBView* TRV_CRcSBView::getSoBView() const {
  if (m_ParentId.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcSoBView>(scope, m_ParentId, AcDb::kForRead, true, 1);
}

const TRV_CViewObject* TRV_CRcSBView::getParentView() const { return getSoBView(); }

// The write-open counterpart of getSoBView. Callers here cast the result statically to
// TRV_CRcSoBView, so it must not return another kind of view.
TRV_CViewObject* TRV_CRcSBView::getParentViewNc() {
  if (m_ParentId.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcSoBView>(scope, m_ParentId, AcDb::kForWrite, true, 1);
}

// Climbs from bar to set to laying line; a missing link gives null, which the style getters pass
// on as a null id or null style.
const TRV_CRcSLView* TRV_CRcSBView::getRcSLView() const {
  const TRV_CRcSoBView* parent = getSoBView();
  return parent != nullptr ? parent->getRcSLView() : nullptr;
}

TRV_CRcSLView* TRV_CRcSBView::getRcSLViewNc() {
  auto* parent = static_cast<TRV_CRcSoBView*>(getParentViewNc());
  return parent != nullptr ? parent->getRcSLViewNc() : nullptr;
}

TRV_CBarMark* TRV_CRcSBView::getBarMarkNc() {
  auto* parent = static_cast<TRV_CRcSoBView*>(getParentViewNc());
  return parent != nullptr ? parent->getBarMarkNc() : nullptr;
}

const AcDbObjectId& TRV_CRcSBView::getRcStyleId() const {
  const TRV_CRcSLView* line = getRcSLView();
  // The result is a reference, so the fallback has to be the lasting kNull and not a local id.
  return line != nullptr ? line->getRcStyleId() : AcDbObjectId::kNull;
}

const TRV_CRcStyle* TRV_CRcSBView::getRcStyle() const {
  const TRV_CRcSLView* line = getRcSLView();
  return line != nullptr ? line->getRcStyle() : nullptr;
}

TRV_CRcStyle* TRV_CRcSBView::getRcStyleNc() {
  TRV_DAVTransactionManager scope(database());
  TRV_CRcSLView* line = getRcSLViewNc();
  return line != nullptr ? line->getRcStyleNc() : nullptr;
}

void TRV_CRcSBView::setRcStyle(const CString& name) {
  // The laying line stays open for write while it takes the change.
  TRV_DAVTransactionManager scope(database());
  if (TRV_CRcSLView* line = getRcSLViewNc()) line->setRcStyle(name);
}

void TRV_CRcSBView::setRcStyleId(const AcDbObjectId& id) {
  TRV_DAVTransactionManager scope(database());
  if (TRV_CRcSLView* line = getRcSLViewNc()) line->setRcStyleId(id);
}

// ---- members ----

void TRV_CRcSBView::setDrawS1Line(int draw) {
  assertWriteEnabled();
  m_DrawS1Line = draw;
}

void TRV_CRcSBView::setNr4BarBundles(Adesk::Int16 count) {
  assertWriteEnabled();
  m_Nr4BarBundles = count;
}

// The stored stem is unscaled and unrotated; size and angle are applied on each read. A stem of
// (2,0,0) with a correction of 10 and an angle of 90 degrees about +Z is returned as (0,20,0).
AcGeVector3d TRV_CRcSBView::getSym4UpBending(int i) const {
  if (i < 0 || i > 1) return AcGeVector3d();
  return (m_Sym4UpBending[i] * m_nmCorrection).rotateBy(m_Angle, normal());
}

// Expects the unscaled, unrotated stem. Passing back a value from getSym4UpBending would apply
// scale and rotation twice.
void TRV_CRcSBView::setSym4UpBending(int i, const AcGeVector3d& stem) {
  if (i < 0 || i > 1) return;
  assertWriteEnabled();
  m_Sym4UpBending[i] = stem;
}

double TRV_CRcSBView::correctionDivisor() const {
  // Zero, negative, tiny, infinite and NaN corrections yield 1.0, so getLengthInM can divide
  // without a test.
  return m_nmCorrection > GL_EPS && std::isfinite(m_nmCorrection) ? m_nmCorrection : 1.0;
}

double TRV_CRcSBView::getLengthInM() const {
  AcGePoint3d start, end;
  if (getStartPoint(start) != Acad::eOk || getEndPoint(end) != Acad::eOk) return 0.0;
  // Measures straight from end to end, not along the bends. Ends 500 apart with a correction of
  // 100 give 5.
  return start.distanceTo(end) / correctionDivisor();
}

// The parent's setting comes first, then the vertex count: fewer than two vertices give 1, more
// than two give 0, and exactly two give 1 when they coincide.
int TRV_CRcSBView::cutDisplay() const {
  const TRV_CRcSoBView* parent = getSoBView();
  if (parent != nullptr && parent->getDrawCutDisplay() != 0) return 1;
  if (numVerts() < 2) return 1;
  if (numVerts() > 2) return 0;
  AcGePoint3d first, second;
  AcDbPolyline::getPointAt(0, first);
  AcDbPolyline::getPointAt(1, second);
  return first == second ? 1 : 0;
}

// Builds a closed rectangle about the line from first to last vertex, as far to each side as the
// second vertex lies from it. Vertices (0,0), (1,2), ..., (10,0) give v = (0,-2) and the corners
// (0,-2), (0,2), (10,2), (10,-2), (0,-2).
void TRV_CRcSBView::getSpiralCornerPts(AcGePoint3d corners[5]) const {
  AcGePoint3d first, second, last;
  const unsigned int count = numVerts();
  if (count > 0) {
    getPointAt(0, first);
    // With a single vertex the second point repeats the first, so the rectangle shrinks to that
    // point.
    getPointAt(count > 1 ? 1 : 0, second);
    getPointAt(count - 1, last);
  }
  // The foot of the perpendicular from the second vertex; the first vertex when the line
  // has no direction.
  AcGePoint3d foot = first;
  const AcGeVector3d along = last - first;
  if (along.length() > GL_EPS) foot = first + along * ((second - first).dotProduct(along) / along.dotProduct(along));
  const AcGeVector3d v = foot - second;
  corners[0] = first + v;
  corners[1] = first - v;
  corners[2] = last - v;
  corners[3] = last + v;
  corners[4] = first + v;
}

// ---- laying-base operations ----

double TRV_CRcSBView::getRealNumberOfBars(int /*withMultiplierArea*/, int /*withMultiplier*/) const {
  // A view counts as the number of bars in its bundle; both multiplier switches are ignored.
  return m_Nr4BarBundles;
}

int TRV_CRcSBView::isToDelete() const { return isErased() ? 0 : 1; }

void TRV_CRcSBView::barsInExtents(std::vector<TRV_CViewObject*>& result, const AcDbExtents& extents) const {
  // A bar that several sets list is one bar.
  const TRV_CLinkStep step(TRV_LinkWalk::kBarsInExtents, this);
  if (!step.firstVisit()) return;
  TRV_DAVTransactionManager scope(database());
  // The arrow line reaches out to the label: it is no part of the bar.
  struct NoArrow {
    // The destructor switches the arrow back on however the function is left, even by an
    // exception.
    const TRV_CRcSBView& view;
    ~NoArrow() { view.cDrawNoArrow(0); }
  } noArrow{*this};
  // Must come before the extents test, or the arrow would count towards the bar's size.
  cDrawNoArrow(1);
  if (isInExtents(extents) != 0) result.push_back(const_cast<TRV_CRcSBView*>(this));
}

void TRV_CRcSBView::getAllBV1SB(std::set<const TRV_CViewObject*>& result) const {
  TRV_DAVTransactionManager scope(database());
  // Bars displayed as a cut are left out of the result.
  if (cutDisplay() == 0) result.insert(this);
}

// ---- spiral repair ----

void TRV_CRcSBView::queueIfOldSpiral(long version) {
  // Only a view of a drawing waits, and only in that drawing's set.
  if (version >= 200 || numVerts() <= 2 || database() == nullptr) return;
  // A view read more than once is still queued once, because the set keeps each pointer a single
  // time.
  ms_OldSpirals.get(database()).insert(this);
}

void TRV_CRcSBView::correctOldSpirals() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  // A copy: the repair opens and changes the views while the set is walked.
  const std::set<TRV_CRcSBView*> views = ms_OldSpirals.live(db);
  if (views.empty()) return;
  TRV_DAVTransactionManager scope(db);
  for (TRV_CRcSBView* view : views)
    if (view->getLayingType() == TRV_CRcEnums::kLT_Spiral) view->correctOldSpiral();
  // Empties the whole entry, including views skipped for not being spirals, so a second call does
  // not rebuild the same bars.
  ms_OldSpirals.get(db).clear();
}

void TRV_CRcSBView::correctOldSpiral() {
  TRV_DAVTransactionManager scope(acdbHostApplicationServices()->workingDatabase());
  const TRV_CBarMark* barMark = getBarMark();
  auto* parent = static_cast<TRV_CRcSoBView*>(getParentViewNc());
  TRV_CSpiralData* spiral = getSpiralDataNc();
  // Opens this same view for write within the scope; getting anything but this object back ends
  // the repair before a member is changed.
  TRV_CRcSBView* self = trvGetObject<TRV_CRcSBView>(scope, objectId(), AcDb::kForWrite, false, 1);
  // A laying that lacks a part keeps its old geometry.
  if (barMark == nullptr || parent == nullptr || spiral == nullptr || self != this) {
    trvAssertFailed("pBarMark && pSoBView && pSpiralData", kSource, __LINE__);
    return;
  }
  assertWriteEnabled();
  parent->assertWriteEnabled();
  const double diameter = barMark->getSpiralDiameter();
  AcGePoint3d second;
  // The old second vertex becomes the insertion point. This has to precede calcTotalSpiral, which
  // takes m_InsertPt as input; if the vertex can't be read, the present point is kept.
  if (getPointAt(1, second) == Acad::eOk) m_InsertPt = second;
  std::vector<AcGePoint3d> points;
  spiral->calcTotalSpiral(m_InsertPt, m_Angle, normal(), diameter, points, m_nmCorrection);
  // The parent, not this view, takes the computed points, which is why it was opened for write
  // above.
  parent->createChildrenSpiral(&points);
}

// ---- consistency ----

void TRV_CRcSBView::check() {
  // Undo and redo are left alone, as is a session with the debug check switched off.
  if (DebugCheckActive == 0 || TRV_DAVTransactionManager::getUndoRedoActive()) return;
  const TRV_CCheckScope running(s_CheckRunning);
  if (!running.runs()) return;
  // The laying's check runs the view object's as well.
  TRV_CLayingBase::check();
  assertThat(isFlag(m_DrawS1Line), "m_DrawS1Line ==Adesk::kTrue || m_DrawS1Line ==Adesk::kFalse", __LINE__);
  assertThat(isFlag(m_Reestablish), "m_Reestablish==Adesk::kTrue || m_Reestablish==Adesk::kFalse", __LINE__);
  assertThat(m_Nr4BarBundles >= 1 && m_Nr4BarBundles <= 3, "m_Nr4BarBundles >= 1 && m_Nr4BarBundles <= 3",
             __LINE__);
  for (const AcGeVector3d& stem : m_Sym4UpBending)
    for (const double component : {stem.x, stem.y, stem.z})
      assertThat(withinFloat(component), "m_Sym4UpBending[i][j]>-FLT_MAX && m_Sym4UpBending[i][j]< FLT_MAX",
                 __LINE__);
  AcGePoint3d start, end;
  const bool hasEnds = getStartPoint(start) == Acad::eOk && getEndPoint(end) == Acad::eOk;
  // When either end can't be read, the coordinate tests and the insertion point update at the end
  // are both skipped.
  if (hasEnds) {
    const char* startTexts[3] = {"startPoint[X] > -DBL_MAX && startPoint[X] < DBL_MAX",
                                 "startPoint[Y] > -DBL_MAX && startPoint[Y] < DBL_MAX",
                                 "startPoint[Z] > -DBL_MAX && startPoint[Z] < DBL_MAX"};
    const char* endTexts[3] = {"endPoint [X] > -DBL_MAX && endPoint [X] < DBL_MAX",
                               "endPoint [Y] > -DBL_MAX && endPoint [Y] < DBL_MAX",
                               "endPoint [Z] > -DBL_MAX && endPoint [Z] < DBL_MAX"};
    const double starts[3] = {start.x, start.y, start.z};
    const double ends[3] = {end.x, end.y, end.z};
    for (int j = 0; j < 3; ++j) {
      assertThat(withinDouble(starts[j]), startTexts[j], __LINE__);
      assertThat(withinDouble(ends[j]), endTexts[j], __LINE__);
    }
  }
  assertThat(m_ViewType == kUndefined || m_ViewType == kSpiral || m_ViewType == kOrig_SB,
             "m_ViewType == kUndefined || m_ViewType == kSpiral || m_ViewType == kOrig_SB", __LINE__);
  // This step changes the view: the insertion point follows the polyline's start. A bar whose ends
  // coincide keeps its own point.
  if (hasEnds && start != end) m_InsertPt = start;
}
