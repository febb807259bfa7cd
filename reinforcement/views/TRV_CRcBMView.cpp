// The bar-mark view: registration, construction, accessors, styles and the consistency check.
#include "TRV_CRcBMView.h"

#include <cmath>

#include "AcDbHostApplicationServices.h"
#include "TRV_CBarMark.h"
#include "TRV_CDocData.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_CRcStyle.h"
#include "TRV_CSpiralData.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_meshstyles.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_rcstyles.h"
#include "trv_utilities.h"

// Implements the bar-mark view, a polyline entity that takes much of what it reports from its bar
// mark. getBarMark is the hub: label, diameter, shape and hooks are read through it, each with a
// fallback when there is no mark. One id, m_RcStyleId, serves both bar and mesh styles and is
// filled from the companion's default on first use. Geometry comes from the polyline or, for a 3D
// bar, from m_3DBar. Setters need the view open for write, and check() tests the rules that the
// fields must keep.
HOST_RX_DEFINE_MEMBERS(TRV_CRcBMView);
HOST_RX_DEFINE_RXINIT(TRV_CRcBMView, AcDbPolyline, 25, 76, 0, "TRV_B_CADSRC_BARMARK_VIEW",
                      "VEDEDERI_ROD");

namespace {

constexpr const char* kSource = TRV_CRcBMView::kSource;
// Upper limit for the coordinates and lengths tested in the checks below; a larger value is taken
// as damaged data.
constexpr double kBound = 10000000.0;

// One flag for all views, handed to TRV_CCheckScope in check(), so a check started from within
// another view's check sees it as well.
bool s_CheckRunning = false;

// The line comes from the caller, so __LINE__ must be written at the call for the report to point
// to the failed condition.
void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, kSource, line);
}

bool isFlag(Adesk::Int32 value) { return value == 0 || value == 1; }

// The static inside the function is built on first use, so it does not depend on the order in
// which static objects are initialized.
TRV_CDocData<AcDbObjectIdArray>& corrDimLists() {
  static TRV_CDocData<AcDbObjectIdArray> lists;
  return lists;
}

}  // namespace

// ---- construction ----

TRV_CRcBMView::TRV_CRcBMView(ViewType viewType) : TRV_CViewObject(viewType) {
  // Binding the block zeroed the flag.
  m_ExInFwReestablish = 1;
  // Called for its effect on m_BMViewData alone; the returned reference is not needed.
  m_BMViewData.getDataIdNc(AcDbObjectId::kNull);
}

TRV_CRcBMView::TRV_CRcBMView(TRV_CRcBase* owner, ViewType viewType, const AcGePoint3d& insert, double angle,
                             const AcGeVector3d& vecToBlock, int mirrored)
    : TRV_CViewObject(owner, viewType, insert, angle, 0.0, static_cast<TRV_CNBEnums::KindOfBlock>(0)),
      m_IsMirrored(mirrored) {
  m_ExInFwReestablish = 1;
  // The vector is stored with the data of the null id.
  m_BMViewData.getDataIdNc(AcDbObjectId::kNull).setVecToBlock(vecToBlock);
}

TRV_CRcBMView::~TRV_CRcBMView() = default;

// Returns a reference to the list kept for this database, so changes by the caller stay in it.
AcDbObjectIdArray& TRV_CRcBMView::getCorrDimList(AcDbDatabase* db) { return corrDimLists().get(db); }

// ---- styles ----

void TRV_CRcBMView::setRcStyleId(const AcDbObjectId& id) {
  // An unchanged id returns before the write assertion, so this case also works on a view that is
  // open only for read.
  if (id == m_RcStyleId) return;
  // Must precede the assignment, because it records the old state for undo.
  assertWriteEnabled();
  recordGraphicsModified();
  m_RcStyleId = id;
  // The bar mark's table depends on the style as well, so it is opened for write and marked for
  // redrawing.
  if (TRV_CBarMark* mark = getBarMarkNc(); mark != nullptr && !mark->getStVarId().isNull()) {
    TRV_DAVTransactionManager scope(mark->database());
    if (auto* table = trvGetObject<TRV_CRcBMStVar>(scope, mark->getStVarId(), AcDb::kForWrite))
      table->recordGraphicsModified();
  }
  // The companion is told last and so finds the new id already in place.
  if (TRV_CViewObject2ARX* protExt = getProtExt()) protExt->styleIdChanged(this, -1);
}

void TRV_CRcBMView::setRcStyle(const CString& name) {
  const TRV_CBarMark* mark = getBarMark();
  // A stirrup takes its style from the mesh styles, anything else from the bar styles; the same
  // test has to decide both the preparation and the lookup.
  const bool stirrup = mark != nullptr && mark->isAStirrup();
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  // This runs before the lookup, so a style added here can be found by it.
  if (TRV_CViewObject2ARX* protExt = getProtExt()) {
    if (stirrup)
      init_MeshStyle(working);
    else
      protExt->rcStyleNamed(this, name);
  }
  // The casts bring the two unrelated style types to a common base, which is enough to read the
  // object id. An unknown name gives null and leaves the current style in place.
  const AcDbObject* style = stirrup ? static_cast<const AcDbObject*>(get_MeshStyleObj(name, working))
                                    : static_cast<const AcDbObject*>(get_RcStyleObj(name, working));
  if (style != nullptr) setRcStyleId(style->objectId());
}

namespace {

// The stored style, taking the companion's default first when there is none; the id is the
// view's cache, so it is stored without a write assertion.
template <class Style>
Style* openStyle(const TRV_CRcBMView* view, AcDbObjectId& id, AcDb::OpenMode mode) {
  TRV_DAVTransactionManager scope(view->database());
  if (id.isNull()) {
    TRV_CViewObject2ARX* protExt = TRV_CViewObject::getProtExt();
    if (protExt == nullptr) return nullptr;
    // Style decides which default is requested. The id is a reference to the view's member, so the
    // default found here is used directly by the next call.
    id = std::is_same_v<std::remove_const_t<Style>, TRV_CRcStyle> ? protExt->defaultRcStyleId(view)
                                                                  : protExt->defaultMeshStyleId(view);
    if (id.isNull()) return nullptr;
  }
  return trvGetObject<std::remove_const_t<Style>>(scope, id, mode, true, 1);
}

}  // namespace

const TRV_CRcStyle* TRV_CRcBMView::getRcStyle() const {
  // The const_cast lets a read-only query fill in the missing id.
  return openStyle<const TRV_CRcStyle>(this, const_cast<AcDbObjectId&>(m_RcStyleId), AcDb::kForRead);
}
// It is the style that is opened for write here, not the view.
TRV_CRcStyle* TRV_CRcBMView::getRcStyleNc() { return openStyle<TRV_CRcStyle>(this, m_RcStyleId, AcDb::kForWrite); }
const TRV_CMeshStyle* TRV_CRcBMView::getMeshStyle() const {
  // Uses the same m_RcStyleId as the bar styles, so the caller must know which kind the view has;
  // setRcStyle decides that by the stirrup test.
  return openStyle<const TRV_CMeshStyle>(this, const_cast<AcDbObjectId&>(m_RcStyleId), AcDb::kForRead);
}
TRV_CMeshStyle* TRV_CRcBMView::getMeshStyleNc() {
  return openStyle<TRV_CMeshStyle>(this, m_RcStyleId, AcDb::kForWrite);
}

namespace {

// The stored style, or the companion's initial one for a view without (not stored).
template <class Style>
const Style* initialStyle(const TRV_CRcBMView* view,
                          const Style* (TRV_CViewObject2ARX::*initial)(const TRV_CViewObject*)) {
  // Unlike openStyle, this leaves m_RcStyleId null when there is no style, so asking for the
  // initial style does not settle it.
  if (!view->getRcStyleId().isNull()) {
    TRV_DAVTransactionManager scope(view->database());
    return trvGetObject<Style>(scope, view->getRcStyleId(), AcDb::kForRead);
  }
  TRV_CViewObject2ARX* protExt = TRV_CViewObject::getProtExt();
  return protExt != nullptr ? (protExt->*initial)(view) : nullptr;
}

}  // namespace

const TRV_CRcStyle* TRV_CRcBMView::getInitialRcStyleObj() const {
  return initialStyle<TRV_CRcStyle>(this, &TRV_CViewObject2ARX::initialRcStyle);
}

const TRV_CMeshStyle* TRV_CRcBMView::getInitialMeshStyleObj() const {
  return initialStyle<TRV_CMeshStyle>(this, &TRV_CViewObject2ARX::initialMeshStyle);
}

// ---- bar mark ----

const TRV_CBarMark* TRV_CRcBMView::getBarMark() const {
  // Without a stored id the view's base object is used, and the cast gives null when that is not a
  // bar mark. Callers must therefore expect null.
  if (m_BarMarkId.isNull()) return dynamic_cast<const TRV_CBarMark*>(getRcBasePtr());
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CBarMark>(scope, m_BarMarkId, AcDb::kForRead, true, 1);
}

// Only the path through the id opens for write; the fallback returns the pointer as getRcBasePtr
// supplies it.
TRV_CBarMark* TRV_CRcBMView::getBarMarkNc() {
  if (m_BarMarkId.isNull()) return dynamic_cast<TRV_CBarMark*>(getRcBasePtr());
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CBarMark>(scope, m_BarMarkId, AcDb::kForWrite, true, 1);
}

double TRV_CRcBMView::getDiameter() const {
  const TRV_CBarMark* mark = getBarMark();
  return mark != nullptr ? mark->getDiameter() : 0.0;
}

// Returns a reference, so the fallback has to be the base class's label and not a temporary
// string.
const CString& TRV_CRcBMView::getLabel() const {
  const TRV_CBarMark* mark = getBarMark();
  return mark != nullptr ? mark->getLabel() : TRV_CViewObject::getLabel();
}

const CString& TRV_CRcBMView::getSubLabel() const {
  const TRV_CBarMark* mark = getBarMark();
  return mark != nullptr ? mark->getSubLabel() : TRV_CViewObject::getSubLabel();
}

const std::pair<CString, CString>& TRV_CRcBMView::getLabelSubLabel() const {
  const TRV_CBarMark* mark = getBarMark();
  return mark != nullptr ? mark->getLabelSubLabel() : TRV_CViewObject::getLabelSubLabel();
}

// ---- fields ----

void TRV_CRcBMView::setCapped(int end, double value) {
  assertWriteEnabled();
  // The mask keeps the index within the two entries: 2 addresses entry 0 and 3 addresses entry 1.
  m_Capped[end & 1] = value;
}

void TRV_CRcBMView::setEndMarker(int end, int exists, const AcGeVector3d& first, const AcGeVector3d& second) {
  assertWriteEnabled();
  m_bEndMarkerExist[end & 1] = exists;
  // Each end owns two consecutive vectors: end 0 uses entries 0 and 1, end 1 uses entries 2 and 3.
  m_EndMarkerVec[(end & 1) * 2] = first;
  m_EndMarkerVec[(end & 1) * 2 + 1] = second;
}

// Only original and copied views are scaled. A formwork view with 0.5 stored still answers 1.0.
double TRV_CRcBMView::getScaleFactor() const {
  return m_ViewType == kOrig_BM || m_ViewType == kCopy_BM ? m_rScaleFactor : 1.0;
}

int TRV_CRcBMView::getShowAddition() const {
  // Original views and standard blocks show additions regardless of the stored flag.
  // TRV_CAdditions::commonDraw asks this for each view before drawing on it.
  if (m_ViewType == kOrig_BM || m_KindOfBlock == TRV_CNBEnums::kStdBlock) return 1;
  return m_bShowAddition;
}

void TRV_CRcBMView::nextWdReset() const {
  m_WdNoBlock = m_WdOnlyTextBlock = m_WdOutLine = m_WdNoOutLine = m_WdE1ToggledDim = m_WdNoDim = 0;
}

// m_bE1ViewToggled has two readings: for shape 0 it is the answer here, while isE1ViewToggled uses
// it for shapes 12 and 38. A view with exactly two dimension values answers 0.
int TRV_CRcBMView::isB1HookDimOn() const {
  const TRV_CBarMark* mark = getBarMark();
  if (m_VecDimValues.size() == 2 || mark == nullptr || mark->getShape() != 0) return 0;
  return m_bE1ViewToggled;
}

// Requires an original view of shape 12 or 38 whose pitches 0 and 2 are both practically zero;
// missing spiral data answers 0.
int TRV_CRcBMView::isE1ViewSwitchable() const {
  const TRV_CBarMark* mark = getBarMark();
  if (mark == nullptr || m_ViewType != kOrig_BM) return 0;
  if (mark->getShape() != 12 && mark->getShape() != 38) return 0;
  const TRV_CSpiralData* spiral = mark->getSpiralData();
  return spiral != nullptr && std::fabs(spiral->getPitch(0)) < GL_EPS && std::fabs(spiral->getPitch(2)) < GL_EPS
             ? 1
             : 0;
}

// The flag counts only while the view is still switchable, so one left set after a change of shape
// or pitch has no effect.
int TRV_CRcBMView::isE1ViewToggled() const { return m_bE1ViewToggled != 0 && isE1ViewSwitchable() ? 1 : 0; }

int TRV_CRcBMView::getNrOfHooks() const {
  const TRV_CBarMark* mark = getBarMark();
  return mark != nullptr ? mark->getGeoData().getNrOfHooks() : 0;
}

// For a 3D bar this hides the polyline's own count. Code that needs the stored polyline vertices
// must call AcDbPolyline::numVerts() explicitly, as check() does.
unsigned int TRV_CRcBMView::numVerts() const {
  return isA3DBar() ? static_cast<unsigned int>(m_3DBar.numFitPoints()) : AcDbPolyline::numVerts();
}

// Appends to the array and keeps what it already holds.
void TRV_CRcBMView::get3DBarPts(AcGePoint3dArray& points) const {
  for (int i = 0; i < m_3DBar.numFitPoints(); ++i) points.append(m_3DBar.fitPointAt(i));
}

// ---- text block and bending symbols ----

double TRV_CRcBMView::getAngle4TextBlock() const {
  // The stored block angle is relative to the view's. The sum is not wrapped, so 6.0 and 1.0 give
  // 7.0, which is more than a full turn.
  return m_BMViewData.getData(nullptr).getAngle4Block() + m_Angle;
}

AcGePoint3d TRV_CRcBMView::getPt4TextBlock() const {
  if (m_ViewType == kVE_BM) return m_InsertPt;
  AcGePoint3d start = m_InsertPt;
  const Acad::ErrorStatus es = AcDbPolyline::getStartPoint(start);
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
  // The correction moves the point between the start of the line and the insertion point: 1.0
  // gives the insertion point, 0 the start. With the start at x = 10, the insertion at x = 4 and
  // 0.5, the result is x = 7.
  return start - (start - m_InsertPt) * getViewportTBCorrection();
}

TRV_CViewObject::BendingSymbol TRV_CRcBMView::getBendingSymbol(int end) const {
  assertThat(end == 0 || end == 1, "this && (nr == 0 || nr == 1)", __LINE__);
  return m_BendingSymbol[end & 1];
}

void TRV_CRcBMView::setBendingSymbol(BendingSymbol symbol, int end) {
  assertWriteEnabled();
  m_BendingSymbol[end & 1] = symbol;
}

// ---- consistency check ----

void TRV_CBMViewData::check() const {
  assertThat(trvDBGChk(m_VecToBlock) != 0, "trvDBGChk(m_VecToBlock)", __LINE__);
  assertThat(m_VecToBlock.length() < kBound, "m_VecToBlock.length() < 10000000", __LINE__);
  // Both ends of the range are allowed: 0 and a full turn pass, while a small negative angle such
  // as -0.1 fails.
  assertThat(m_Angle4Block >= 0 && m_Angle4Block <= GL_2PI + GL_EPS,
             "m_Angle4Block >= 0 && m_Angle4Block <= M_2PI+GL_EPS", __LINE__);
}

void TRV_CRcBMView::check() const {
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope scope(s_CheckRunning);
  // The scope must be created first; it decides whether this call does the checks or returns at
  // once.
  if (!scope.runs()) return;
  assertThat(m_ViewType == kUndefined || m_ViewType == kOrig_BM || m_ViewType == kCopy_BM ||
                 m_ViewType == kFormwork_BM || m_ViewType == kVE_BM,
             "m_ViewType is a bar-mark view type", __LINE__);
  assertThat(isFlag(m_IsMirrored), "m_IsMirrored == TRUE || m_IsMirrored == FALSE", __LINE__);
  assertThat(m_rScaleFactor > -GL_EPS, "m_rScaleFactor > -GL_EPS", __LINE__);
  assertThat(m_SMMBView >= 0 && m_SMMBView <= 2, "m_SMMBView in {kPosTypeSize, kPosType, kOnlyPos}", __LINE__);
  for (Adesk::Int32 exists : m_bEndMarkerExist)
    assertThat(isFlag(exists), "m_bEndMarkerExist[i] == Adesk::kTrue || m_bEndMarkerExist[i] == Adesk::kFalse",
               __LINE__);
  for (BendingSymbol symbol : m_BendingSymbol)
    assertThat(symbol >= kNoSymbol && symbol <= kLeftDown, "m_BendingSymbol[i] >= kNoSymbol && <= kLeftDown",
               __LINE__);
  // One end may be negative, but not both: -1 and 5 pass, -1 and -1 fail.
  assertThat(m_Capped[0] >= 0 || m_Capped[1] >= 0, "m_Capped[0] >= 0 || m_Capped[1] >= 0", __LINE__);
  assertThat(isFlag(m_WdOutLine), "m_WdOutLine == TRUE || m_WdOutLine == FALSE", __LINE__);
  assertThat(isFlag(m_WdNoOutLine), "m_WdNoOutLine == TRUE || m_WdNoOutLine == FALSE", __LINE__);
  assertThat(!(m_WdOutLine && m_WdNoOutLine), "!(m_WdOutLine && m_WdNoOutLine)", __LINE__);
  assertThat(isFlag(m_bE1ViewToggled), "m_bE1ViewToggled == TRUE || m_bE1ViewToggled == FALSE", __LINE__);
  assertThat(isFlag(m_bShowAddition), "m_bShowAddition == TRUE || m_bShowAddition == FALSE", __LINE__);
  for (const auto& entry : m_BMViewData.entries()) entry.second.check();
  // What follows needs the bar mark and a view that is in a database. For a new view the check
  // ends here, including the base class's part.
  if (isNewObject() || objectId().isNull()) return;
  const TRV_CBarMark* mark = getBarMark();
  if (mark != nullptr && (mark->getShape() == TRV_CNBEnums::kD3 || mark->getShape() == TRV_CNBEnums::kD3a) &&
      m_ExInFwReestablish != 0) {
    assertThat(!isClosed(), "!isClosed()", __LINE__);
    const int num = static_cast<int>(AcDbPolyline::numVerts());
    // Two hooks allow at most eight vertices. The polyline's own count is used, since numVerts()
    // would report the 3D bar's points.
    assertThat(num <= 6 + getNrOfHooks(), "num <= 6+getNrOfHooks()", __LINE__);
    if (num == 6 + getNrOfHooks()) {
      int nrOfArcs = 0;
      // With the full number of vertices the arcs tell the two shapes apart: kD3 has none and kD3a
      // exactly one. Eight vertices mean seven segments to look at.
      for (int i = 0; i + 1 < num; ++i) nrOfArcs += segType(i) == AcDbPolyline::kArc ? 1 : 0;
      assertThat((nrOfArcs == 0 && mark->getShape() == TRV_CNBEnums::kD3) ||
                     (nrOfArcs == 1 && mark->getShape() == TRV_CNBEnums::kD3a),
                 "(nrOfArcs == 0 && pBarMark->getShape() == TRV_CNBEnums::kD3) || (nrOfArcs == 1 && "
                 "pBarMark->getShape() == TRV_CNBEnums::kD3a)",
                 __LINE__);
    }
  }
  if (m_ExInFwReestablish == 0) {
    AcGePoint3d point;
    // Only the status matters here; the second call overwrites the point.
    assertThat(AcDbPolyline::getStartPoint(point) == Acad::eOk, "getStartPoint(ptStart) == Acad::eOk", __LINE__);
    assertThat(AcDbPolyline::getEndPoint(point) == Acad::eOk, "getEndPoint(ptEnd) == Acad::eOk", __LINE__);
  }
  assertThat(isFlag(m_WdNoBlock), "m_WdNoBlock == TRUE || m_WdNoBlock == FALSE", __LINE__);
  assertThat(isFlag(m_WdOutLine), "m_WdOutLine == TRUE || m_WdOutLine == FALSE", __LINE__);
  assertThat(isFlag(m_WdOnlyTextBlock), "m_WdOnlyTextBlock == TRUE || m_WdOnlyTextBlock == FALSE", __LINE__);
  // A bar mark with a kVE_BM view may have no second view.
  if (m_ViewType == kVE_BM && mark != nullptr)
    assertThat(mark->getNrOfViews() <= 1, "pBarMark->getNrOfViews() <= 1", __LINE__);
  for (const TRV_CDimValues& dim : m_VecDimValues) {
    assertThat(std::fabs(dim.m_PosLegDim.x) < kBound && std::fabs(dim.m_PosLegDim.y) < kBound &&
                   std::fabs(dim.m_PosLegDim.z) < kBound,
               "fabs(m_PosLegDim[i]) < 10000000", __LINE__);
    assertThat(isFlag(dim.m_ShowDim), "m_ShowDim == TRUE || m_ShowDim == FALSE", __LINE__);
  }
  // The base class's checks come last and run only for views that passed the early return above.
  TRV_CViewObject::check();
}
