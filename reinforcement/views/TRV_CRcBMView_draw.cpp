// The bar-mark view's drawing: the per-viewport entry, the draw driver that decides which
// pieces each view type draws, and the predicates the pieces ask.
#include <cmath>

#include "AcDbHostApplicationServices.h"
#include "AcGiCommonDraw.h"
#include "AcGiContext.h"
#include "TRV_CBMGrid.h"
#include "TRV_CBarMark.h"
#include "TRV_CMeshBarBase.h"
#include "TRV_CPM.h"
#include "TRV_CDocData.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "TRV_CSimpleDocLockDBX.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_modulefunctions.h"
#include "trv_objectopen.h"
#include "trv_recordframe.h"
#include "trv_setupaccess.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kMgSource = "viewbmmgdbx";

// The last drawing scale isToDrawOutline used, per drawing.
TRV_CDocData<double>& lastScale() {
  static TRV_CDocData<double> scale(1.0);
  return scale;
}

// The hot-grip index of the bar-mark views, per drawing; the driver resets it.
TRV_CDocData<int>& hotGripBMMG() {
  static TRV_CDocData<int> index(-1);
  return index;
}

// An original view whose bar mark has a grid stands in a cell of that grid.
bool inBarMarkGrid(const TRV_CRcBMView& view) {
  return view.getViewType() == TRV_CViewObject::kOrig_BM && TRV_CBMGrid::getBMGrid(&view) != nullptr;
}

// Holds a filed member at a temporary value and puts the old one back on every way out.
template <class T>
class TemporaryValue {
 public:
  TemporaryValue(T& member, T value, bool active) : m_Member(member), m_Old(member), m_Active(active) {
    if (m_Active) m_Member = value;
  }
  ~TemporaryValue() {
    if (m_Active) m_Member = m_Old;
  }
  TemporaryValue(const TemporaryValue&) = delete;
  TemporaryValue& operator=(const TemporaryValue&) = delete;

 private:
  T& m_Member;
  T m_Old;
  bool m_Active;
};

}  // namespace

int getScale(const AcGiCommonDraw* draw, double& scale) {
  const AcGiViewportDraw* viewportDraw = AcGiViewportDraw::cast(draw);
  const AcDbObjectId viewportId =
      viewportDraw != nullptr ? viewportDraw->viewportObjectId() : getCurViewportObjectIdDBX();
  // A viewport scale of 0 would give no finite scale; it counts as no viewport scale.
  const double viewportScale = viewportId.isNull() ? -1.0 : getViewportScale(draw);
  scale = viewportScale > GL_EPS ? 1000.0 / viewportScale : -1.0;
  if (scale < 0.0) scale = trv_getDwgScaleFromSetup(acdbHostApplicationServices()->workingDatabase());
  return 1;
}

int TRV_CRcBMView::getHotGripBMMG() { return hotGripBMMG().get(); }
void TRV_CRcBMView::setHotGripBMMG(int grip) { hotGripBMMG().get() = grip; }

// ---- the host's entry ----

void TRV_CRcBMView::viewportDraw(AcGiViewportDraw* vd) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_DAVTransactionManager scope(database());
    TRV_CDrawScaler scaler(vd);
    // Cleared on every way out: a draw that throws is not drawing any more.
    struct Active {
      int& flag;
      ~Active() { flag = 0; }
    } active{m_WorldDrawActive = 1};
    commonDraw(vd);
  });
}

// ---- the driver ----

void TRV_CRcBMView::eraseOrphan() {
  if (TRV_DAVTransactionManager::getUndoRedoActive() || getProtExt() == nullptr || objectId().isNull()) return;
  TRV_DAVTransactionManager scope(database());
  TRV_CRcBMView* self = trvGetObject<TRV_CRcBMView>(scope, objectId(), AcDb::kForWrite, false, 1);
  if (self == nullptr) return;
  const Acad::ErrorStatus es = self->erase();
  if (es != Acad::eOk && es != Acad::eCannotBeErasedByCaller)
    trvAssertFailed("es == eOk || es == eCannotBeErasedByCaller", kMgSource, 236);
}

void TRV_CRcBMView::commonDraw(AcGiCommonDraw* draw) {
  TRV_CViewObject2ARX* protExt = getProtExt();
  if (protExt != nullptr && protExt->drawVeto() != 0) return;
  const TRV_CBarMark* mark = getBarMark();
  if (mark == nullptr || mark->isErased() || mark->getNrOfViews() == 0 ||
      (m_ViewType == kFormwork_BM && m_rScaleFactor < GL_EPS)) {
    eraseOrphan();
    return;
  }
  if (commonDrawBase(draw) == 0) return;
  const int stirrup = mark->isAStirrup();
  const TRV_CMeshStyle* meshStyle = stirrup ? getInitialMeshStyleObj() : nullptr;
  const TRV_CRcStyle* rcStyle = stirrup ? nullptr : getInitialRcStyleObj();
  if (meshStyle == nullptr && rcStyle == nullptr) return;
  const CString command = protExt != nullptr ? protExt->currentCommand() : CString();
  const bool regen = command == "REGEN" || command == "LAYOUT_CONTROL";
  const TRV_CRcParam* params = TRV_CRcParam::instance(database());
  if (params != nullptr && params->getNoExtractPlot() != 0 && (m_ViewType == kOrig_BM || m_ViewType == kCopy_BM) &&
      draw->context() != nullptr && draw->context()->isPlotGeneration())
    return;
  const TRV_CSimpleDocLockDBX lock(database());
  drawPieces(draw, stirrup, regen);
}

void TRV_CRcBMView::drawPieces(AcGiCommonDraw* draw, int stirrup, bool regen) {
  // A view without scale draws its shape at scale 1 while only the shape is asked for;
  // the filed value comes back on every way out.
  const TemporaryValue<double> scale(m_rScaleFactor, 1.0,
                                     m_rScaleFactor < GL_EPS && m_WdNoBlock != 0 && m_WdNoDim != 0);
  AcDbPolyline shape;
  const bool standard = draw->regenType() == kAcGiStandardDisplay;
  if (m_WdOnlyTextBlock == 0 && m_rScaleFactor > GL_EPS) {
    AcGePolyline3d bar = m_3DBar;
    const int form = getBarMark() != nullptr ? static_cast<int>(getBarMark()->getShape()) : -1;
    if (m_ViewType == kOrig_BM && isE1ViewToggled())
      commonDrawE1Changed(draw, shape);
    else if (m_ViewType != kVE_BM)
      commonDrawRealPoly(draw, shape);
    if (form != 13 && !(form == 2 && !draw->isDragging())) correct4ScaleFactor(shape, bar);
    if (!isE1ViewToggled() && !(m_WdNoBlock != 0 && m_WdNoDim != 0) &&
        (m_ViewType == kOrig_BM || m_ViewType == kCopy_BM))
      cDrawDimension(draw, shape, bar);
  }
  if (m_ViewType != kFormwork_BM && m_WdNoBlock == 0) {
    if (stirrup) {
      drawMeshBlock(draw, 0);
    } else {
      AcDbPolyline block;
      drawBlock(draw, block);
    }
  }
  if (!draw->isDragging() && standard) hotGripBMMG().get() = -1;
  if (standard && !regen) redrawAdditions();
  if (m_WdOutLine != 0 || m_WdOnlyTextBlock != 0 || m_rScaleFactor <= GL_EPS) return;
  for (int end = 0; end < 2; ++end)
    if (m_bEndMarkerExist[end] != 0 && !isA3DBar() && !inBarMarkGrid(*this)) cDrawEndMarker(draw, end, shape);
  cDrawBendingSymbols(draw);
}

// ---- the label of a stirrup view: the mesh label block ----

// The sum of the real multipliers of the objects under the label pair (of its last entry
// when several compare equal); -1.0 when none is registered.
static double getRealMulti4Label(const TRV_CPM<TRV_CMeshBarBase>& pm, const TRV_LabelPair& label) {
  double result = -1.0;
  pm.forEachLabel([&](const TRV_LabelPair& pair, const auto& objects) {
    if (pair != label) return;
    double sum = 0.0;
    for (const TRV_CMeshBarBase* object : objects) sum += object->getRealMulti(CString());
    result = sum;
  });
  return result;
}

void TRV_CRcBMView::drawMeshBlock(AcGiCommonDraw* draw, int) {
  const TextBlockServices& services = getTextBlockServices();
  if (services.drawMeshBlock == nullptr) return;
  double count = 0.0;
  if (const TRV_CPM<TRV_CMeshBarBase>* pm = trv_getPM()) count = std::ceil(getRealMulti4Label(*pm, getLabelSubLabel()));
  if (count < 0.0) count = 0.0;
  services.drawMeshBlock(draw, AcGeVector3d::kXAxis, m_InsertPt + getBMViewData(draw).getVecToBlock(), nullptr, this,
                         count, static_cast<TRV_CNBEnums::MBView>(m_SMMBView), getAngle4TextBlock(),
                         getTextBlockVecsNc(draw), nullptr, 0);
}

// ---- predicates ----

bool TRV_CRcBMView::isToDrawOutline(const AcGiCommonDraw* draw, int noScaleTest) const {
  if (m_WdNoOutLine != 0 || isA3DBar()) return false;
  if (getBarMark() == nullptr || isToDrawSchematic() || inBarMarkGrid(*this) || !m_SetOfBarId.isNull()) return false;
  if (m_ExInFwReestablish == 0) return false;
  double& scale = lastScale().get(database());
  if (noScaleTest == 0) getScale(draw, scale);
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return false;
  return style->getAlways() != 0 || style->getFromScale() >= scale / m_nmCorrection - 0.0011920928955078125;
}

int TRV_CRcBMView::isToDrawSchematic() const {
  if (m_WdNoDim != 0 || !inBarMarkGrid(*this)) return 0;
  const TRV_CRcParam* params = TRV_CRcParam::instance(database());
  return params != nullptr && params->getBMGridOnlySchematic() != 0 ? 1 : 0;
}

int TRV_CRcBMView::isToDrawB2LockVisible() const {
  if (m_ViewType != kOrig_BM && m_ViewType != kCopy_BM) return 0;
  const TRV_CRcParam* params = TRV_CRcParam::instance(database());
  const TRV_CBarMark* mark = getBarMark();
  return params != nullptr && params->getB2LockVisible() != 0 && mark != nullptr && mark->getShape() == 1 &&
                 std::fabs(mark->getBendAngle()) < 0.017
             ? 1
             : 0;
}

int TRV_CRcBMView::isASideCapped() const {
  return getBarMark() != nullptr && !isToDrawSchematic() && (m_Capped[0] > GL_EPS || m_Capped[1] > GL_EPS) &&
                 m_ExInFwReestablish != 0
             ? 1
             : 0;
}

void TRV_CRcBMView::getStyleCapValues(double& supernatant, double& gap) const {
  if (const TRV_CRcStyle* style = getRcStyle()) {
    supernatant = style->getCappedSupernatant();
    gap = style->getCappedGap();
  } else if (const TRV_CMeshStyle* meshStyle = getMeshStyle()) {
    supernatant = meshStyle->getCappedSupernatant();
    gap = meshStyle->getCappedGap();
  }
}
