// How a mesh field shows itself: per viewport or once for all, the rows and its own outline
// and holes, the reduced form while it is dragged, the parts of meshes outside the field and
// the proxy graphics. Display is also where a field without rows removes itself.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcGiCommonDraw.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CModuleState.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_drawhelpers.h"
#include "trv_entityframe.h"
#include "trv_meshfunctions.h"
#include "trv_meshgeometry.h"
#include "trv_meshstyles.h"
#include "trv_meshtextstyles.h"
#include "trv_modulefunctions.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

namespace {

constexpr int kSideView = 2;
constexpr int kFieldLine = 7;
constexpr double kUnset = -3.4028234663852886e38;

bool sameLook(const TRV_CStyleLine& a, const TRV_CStyleLine& b) {
  return a.m_Linetype == b.m_Linetype && a.m_Color == b.m_Color && a.m_LineWeight == b.m_LineWeight;
}

void drawLine(AcGiCommonDraw* draw, const AcGePoint3d* pts, unsigned count) {
  trv_CommonDrawPolyline(draw, count, pts, nullptr, -1);
}

// The points where the segment crosses the outline.
void crossings(const AcGePoint3d& from, const AcGePoint3d& to, const AcDbPolyline& outline,
               std::vector<AcGePoint3d>& points) {
  AcDbLine line(from, to);
  AcGePoint3dArray found;
  if (line.intersectWith(&outline, AcDb::kOnBothOperands, found, 0, 0) != Acad::eOk) return;
  for (int i = 0; i < found.length(); ++i) points.push_back(found[i]);
}

// A style comes back closed from its lookup: whoever reads it holds it open for read in the
// scope. A style outside any drawing is read as it is; null when it does not open.
TRV_CMeshStyle* openForRead(TRV_CMeshStyle* style, std::optional<TRV_DAVTransactionManager>& scope) {
  if (!style->objectId().isValid()) return style;
  scope.emplace(style->database());
  return trvGetObject<TRV_CMeshStyle>(*scope, style->objectId(), AcDb::kForRead, true, 1);
}

// Erases an object its caller holds open for read, the one reader: the open is raised to
// write for the erase (a locked layer unlocked first) and handed back for read.
Acad::ErrorStatus eraseThroughReadOpen(AcDbEntity& entity) {
  Acad::ErrorStatus es = entity.upgradeOpen();
  if (es == Acad::eOnLockedLayer) {
    trvUnlockObjLayer(entity.objectId(), false);
    es = entity.upgradeOpen();
  }
  if (es != Acad::eOk) return es;
  es = entity.erase(Adesk::kTrue);
  const Acad::ErrorStatus back = entity.downgradeOpen();
  return es != Acad::eOk ? es : back;
}

}  // namespace

// The style by its name, in the field's drawing or the working one, when the field holds none
// or one that has gone.
void TRV_CAcMeshField::lookUpMeshStyle() {
  if (m_pMeshStyle != nullptr && TRV_CMeshStyle::isLive(m_pMeshStyle)) return;
  AcDbDatabase* db = database() != nullptr ? database() : acdbHostApplicationServices()->workingDatabase();
  m_pMeshStyle = get_MeshStyleObj(m_MeshStyleName, db);
}

// ---- host entry points ----

Adesk::Boolean TRV_CAcMeshField::worldDraw(AcGiWorldDraw* wd) {
  return trvGuarded(this, kTrvNoOpenCheck, Adesk::Boolean(Adesk::kTrue), [&]() -> Adesk::Boolean {
    calcExcessSeparatly(wd);
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    if (getLoadComplete() == 0 && working != nullptr && !working->tilemode()) {
      // A layout draws before the drawing has loaded: the module redraws the queue then.
      addObject2Redraw(this);
      m_DisplayGuard = 1;
      return Adesk::kTrue;
    }
    if (m_DisplayGuard != 0 && getFastLoad() != 0) {
      TRV_CDrawScaler scaler(wd);
      trvWhileDrawing(m_WorldDrawActive, [&] { commonDraw(wd); });
      m_DisplayGuard = 0;
      return Adesk::kTrue;
    }
    return Adesk::kFalse;
  });
}

void TRV_CAcMeshField::viewportDraw(AcGiViewportDraw* vd) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CDrawScaler scaler(vd);
    trvWhileDrawing(m_WorldDrawActive, [&] { commonDraw(vd); });
  });
}

void TRV_CAcMeshField::saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CViewObject2ARX* viewInterface = TRV_CModuleState::getViewProtExt();
    if (isErased() || objectId().isNull()) return;
    trvSaveScaledProxyGraphics(this, wd, saveType, viewInterface != nullptr ? viewInterface->saveCode() : 24,
                               [&] { commonDraw(wd); });
  });
}

// ---- the common drawing ----

void TRV_CAcMeshField::commonDraw(AcGiCommonDraw* draw) {
  TRV_CViewObject2ARX* viewInterface = TRV_CModuleState::getViewProtExt();
  if (viewInterface != nullptr && viewInterface->drawVeto() != 0) return;
  if (getStaticEraseList().count(this) != 0 || m_MeshRowArray.empty()) {
    eraseItself();
    return;
  }
  trvSetSelectionMarker(draw, 1);
  lookUpMeshStyle();
  if (m_pMeshStyle == nullptr) return;
  // The style stays open for read while the field draws.
  std::optional<TRV_DAVTransactionManager> scope;
  TRV_CMeshStyle* open = openForRead(m_pMeshStyle, scope);
  if (open == nullptr) return;
  m_pMeshStyle = open;
  const bool standard = draw->regenType() == kAcGiStandardDisplay;
  if (standard && database() == nullptr) m_nmCorrection = trv_getNM(m_PtInsert, m_nmCorrection, this, draw);
  setViewportTBCorrection(trv_GetViewPortTBCorrection(draw));
  if (draw->isDragging() && (m_MeshView != TRV_CNBEnums::kMPOS || m_IsAStirrup != 0)) {
    try {
      commonDrawDragging(draw);
    } catch (...) {
      // A dragged outline that fails is simply not shown for this move.
    }
  } else {
    commonDrawNotDragging(draw);
  }
  if (standard) setDrawOnlyFrame(0);
  setDraw4PolymeshDlg(0);
}

// A field the companion wants gone, or one without rows, erases itself. A failure keeps the
// request for the next display and says why.
void TRV_CAcMeshField::eraseItself() {
  Acad::ErrorStatus es = Acad::eOk;
  if (isWriteEnabled()) {
    es = erase(Adesk::kTrue);
  } else if (!isErased()) {
    {
      TRV_DAVTransactionManager scope(database());
      AcDbObject* self = nullptr;
      es = scope.getObject(self, objectId(), AcDb::kForWrite, false, 1);
      if (es == Acad::eOk) es = self->erase(Adesk::kTrue);
    }
    // The display holds the field open for read: that open is raised for the erase.
    if (es == Acad::eWasOpenForRead) es = eraseThroughReadOpen(*this);
  }
  if (es != Acad::eOk) {
    trvAssertFailed(acadErrorStatusText(es), "\\src\\b\\DBX\\meshflvrdbx.cpp", 282);
    return;
  }
  getStaticEraseList().erase(this);
}

void TRV_CAcMeshField::commonDrawNotDragging(AcGiCommonDraw* draw) {
  if (isErased()) return;
  resetLapLengthCounter();
  const bool standard = draw->regenType() == kAcGiStandardDisplay;
  if (m_SizeChanged != 0 && database() != nullptr && standard) {
    m_LapLengthVecs.clear();
    if (m_Rectangular == 0) {
      addPolygonalsToReInit(this);
    } else if (TRV_CMeshField2ARX* protExt = getProtExt()) {
      if (protExt->reInitRectangular(this) != 0) return;
    }
  }
  setLabelDistSelector(1);
  if ((standard && !objectId().isNull()) || (m_Rectangular == 0 && getDraw4PolymeshDlg() != 0)) {
    kindOfBlock(1);
    correctPM(draw);
  }
  if (m_MeshView == TRV_CNBEnums::kMPOS)
    m_Arrows4MPOS.erase(std::remove_if(m_Arrows4MPOS.begin(), m_Arrows4MPOS.end(),
                                       [](const TRV_CMPOSArrow& a) { return gl_equal(a.m_Dist, 0.0, GL_EPS); }),
                        m_Arrows4MPOS.end());
  const std::set<CString>& visible = getStaticVisibleLabels();
  if (visible.empty() || isLabelIn() != 0) {
    int rowCounter = 0, lapCounter = 0;
    for (size_t k = 0; k < m_MeshRowArray.size(); ++k) {
      if (getDrawOnlyFrame() == 0) m_MeshRowArray[k].commonDraw(draw, m_MFDT, rowCounter);
      if (k > 0 && visible.empty())
        m_MeshRowArray[k].drawLapLengthRow(draw, m_Rectangular != 0 ? 1 : static_cast<int>(k), lapCounter);
    }
    if (m_Rectangular == 0 && visible.empty() && getDraw4PolymeshDlg() == 0) {
      drawOwnOutlines(draw);
    }
  }
  TRV_CMeshFieldData& data = getMeshFieldDataNc(draw);
  if (m_MeshView == kSideView && gl_equal(data.m_DistLabelMem[1], kUnset, GL_EPS))
    data.m_DistLabelMem[1] = data.m_DistLabelMem[0];
}

// The field's polyline and its holes in line kind 7 of the style.
void TRV_CAcMeshField::drawOwnOutlines(AcGiCommonDraw* draw) const {
  m_pMeshStyle->set_MeshLine(draw, this, static_cast<TRV_CMSEnums::LineName>(kFieldLine), 1);
  trv_CommonDrawPline(draw, *this, -1);
  for (int i = 0; i < m_PolyMesh.getNrOfHoles(); ++i) trv_CommonDrawPline(draw, m_PolyMesh.getaHole(i), -1);
}

void TRV_CAcMeshField::commonDrawDragging(AcGiCommonDraw* draw) {
  setLCLine(*m_pMeshStyle, draw, this, m_MeshView);
  bool degenerate = false;
  if (m_Rectangular == 0 && numVerts() == 2) {
    AcGePoint3d a, b;
    if (getPointAt(0, a) != Acad::eOk) trvAssertFailed("getPointAt(0)", kSource, 537);
    if (getPointAt(1, b) != Acad::eOk) trvAssertFailed("getPointAt(1)", kSource, 538);
    degenerate = a == b;
  }
  if (m_Rectangular != 0 || degenerate) {
    AcGePoint3d pts[5];
    getCornerPts(pts, 1, nullptr);
    pts[4] = pts[0];
    if (m_pDrawingMesh == nullptr) drawLine(draw, pts, m_MeshView == kSideView ? 2 : 5);
    if (m_MeshView == kSideView && !gl_equal(m_DistBothSides, 0.0, GL_EPS)) {
      bothSidesPts(pts);
      drawLine(draw, pts, 2);
    }
  } else {
    trv_CommonDrawPline(draw, *this, -1);
  }
  for (size_t i = 0; i < m_Arrows4MPOS.size(); ++i) {
    const AcGePoint3d arrow[2] = {m_PtInsert, getMPOSEndPoint(static_cast<int>(i))};
    drawLine(draw, arrow, 2);
  }
  const TRV_CMeshPlaced* first =
      !m_MeshRowArray.empty() && m_MeshRowArray[0].getSize() > 0 ? m_MeshRowArray[0][0] : nullptr;
  if (first == nullptr) return;
  if (m_pDrawingMesh != nullptr)
    first->cDrawDrawingMeshBars(draw);
  else if (m_Mesh.kindOfMesh() == TRV_CNBEnums::kDrawingMesh && m_DrawZMDim != 0)
    first->cDrawSingleBars(draw, nullptr);
}

// ---- excess parts ----

int TRV_CAcMeshField::calcExcessSeparatly(const AcGiCommonDraw* draw) {
  if (m_Rectangular != 0 || getDraw4PolymeshDlg() != 0 ||
      (draw != nullptr && (draw->isDragging() || draw->regenType() != kAcGiStandardDisplay))) {
    m_DrawExcessSeparatly = 0;
    return 0;
  }
  if (m_PolyMesh.getDrawExcess() == 0) {
    trv_copyPoly(*this, m_PurePolyMesh);
    m_DrawExcessSeparatly = 1;
    return 1;
  }
  // Called before the field draws, so the style may not have been looked up yet.
  lookUpMeshStyle();
  if (m_pMeshStyle == nullptr) return 0;
  std::optional<TRV_DAVTransactionManager> scope;
  const TRV_CMeshStyle* style = openForRead(m_pMeshStyle, scope);
  if (style == nullptr) return 0;
  const bool plan0 = m_MeshView == 0;
  m_DrawExcessSeparatly =
      sameLook(style->getMSLine(plan0 ? 0 : 8), style->getMSLine(plan0 ? 6 : 12)) ? 0 : 1;
  if (m_DrawExcessSeparatly != 0) trv_copyPoly(*this, m_PurePolyMesh);
  return m_DrawExcessSeparatly;
}

void TRV_CAcMeshField::drawExcessParts(AcGiCommonDraw* draw, int n, const AcGePoint3d* points, int inside) const {
  for (int i = 0; i < n; ++i) {
    const AcGePoint3d& from = points[i];
    const AcGePoint3d& to = points[i + 1];
    std::vector<AcGePoint3d> cuts{from, to};
    crossings(from, to, m_PurePolyMesh, cuts);
    for (int h = 0; h < m_PolyMesh.getNrOfHoles(); ++h) crossings(from, to, m_PolyMesh.getaHole(h), cuts);
    std::sort(cuts.begin(), cuts.end(), [&](const AcGePoint3d& a, const AcGePoint3d& b) {
      return from.distanceTo(a) < from.distanceTo(b);
    });
    cuts.erase(std::unique(cuts.begin(), cuts.end(),
                           [&](const AcGePoint3d& a, const AcGePoint3d& b) {
                             return a.isEqualTo(b) || from.distanceTo(a) == from.distanceTo(b);
                           }),
               cuts.end());
    for (size_t k = 1; k < cuts.size(); ++k) drawExcessPart(draw, cuts[k - 1], cuts[k], inside);
  }
}

void TRV_CAcMeshField::drawExcessPart(AcGiCommonDraw* draw, const AcGePoint3d& from, const AcGePoint3d& to,
                                      int inside) const {
  AcGePoint3d middle;
  trv_pzzpRX(from, to, 0.5, middle);
  bool in = trvTestPtInside(middle, m_PurePolyMesh, 0) != 0;
  for (int h = 0; in && h < m_PolyMesh.getNrOfHoles(); ++h)
    if (trvTestPtInside(middle, m_PolyMesh.getaHole(h), 0) != 0) in = false;
  if (!in && m_PolyMesh.getDrawExcess() == 0) return;
  const TRV_CMeshStyle* style = getMeshStyle();
  if (style != nullptr) {
    if (!in)
      setLCExcess(*style, draw, this, m_MeshView);
    else if (inside != 0)
      style->set_MeshLine(draw, this, static_cast<TRV_CMSEnums::LineName>(m_MeshView != 0 ? 9 : 1), 1);
    else
      setLCLine(*style, draw, this, m_MeshView);
  }
  const AcGePoint3d piece[2] = {from, to};
  drawLine(draw, piece, 2);
}
