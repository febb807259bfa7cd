// The grid axis's display: its line, a circle and a label at each labelled end, sized in paper
// millimetres and, by the drawing's switches, cut at the edges and clip boundary of the
// viewport it is shown in and kept at a constant size on screen.
//
// The symbol moves of the clip steps apply only with the clip switch on: without it the
// symbols stay at the axis ends, wherever the ends lie. A start symbol moved to the clip
// boundary is measured as one moved to an edge.
#include <cmath>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbViewport.h"
#include "AcGeLineSeg3d.h"
#include "AcGiCommonDraw.h"
#include "AcGiTextStyle.h"
#include "AcGiTextStyleRecord.h"
#include "TRV_CAxis.h"
#include "TRV_CAxisRightClick.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CSaveProxyDbx.h"
#include "gl_tolerances.h"
#include "trv_axisswitches.h"
#include "trv_drawhelpers.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_recordframe.h"
#include "trv_setupaccess.h"
#include "trv_textdirection.h"

namespace {

// Parameters beyond this are no cut of the segment.
constexpr double kFarParameter = 1e10;

bool inside(const AcGePoint3d& p, const AcGePoint2d& ll, const AcGePoint2d& ur) {
  return ll.x <= p.x && p.x <= ur.x && ll.y <= p.y && p.y <= ur.y;
}

// The viewport of the id opened for read; null when it does not open as one.
AcDbViewport* openViewport(AcDbObjectId id) {
  AcDbViewport* viewport = nullptr;
  if (id.isNull() || acdbOpenObject(viewport, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  return viewport;
}

// The eye-system rectangle a paper-space viewport shows. The host answers the device corners
// in pixels from the viewport's lower left; the rectangle's centre is the view centre, and a
// model unit is the pixel size of the view.
bool eyeCorners(AcGiViewportDraw* vp, const AcDbViewport& viewport, AcGePoint2d& ll, AcGePoint2d& ur) {
  AcGePoint2d dcLow, dcHigh, pixels;
  vp->viewport().getViewportDcCorners(dcLow, dcHigh);
  AcGePoint3d target;
  vp->viewport().getCameraTarget(target);
  vp->viewport().getNumPixelsInUnitSquare(target, pixels);
  if (!(pixels.x > GL_EPS) || !(pixels.y > GL_EPS)) return false;
  const AcGePoint2d centre = viewport.viewCenter();
  const double halfWidth = (dcHigh.x - dcLow.x) / pixels.x / 2.0;
  const double halfHeight = (dcHigh.y - dcLow.y) / pixels.y / 2.0;
  ll.set(centre.x - halfWidth, centre.y - halfHeight);
  ur.set(centre.x + halfWidth, centre.y + halfHeight);
  return true;
}

// The parameter of a point on the segment start-end, by projection.
double parameterOn(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& point) {
  const AcGeVector3d along = end - start;
  const double length2 = along.dotProduct(along);
  return length2 > GL_EPS ? (point - start).dotProduct(along) / length2 : 0.0;
}

}  // namespace

// ---- host draw calls ----

Adesk::Boolean TRV_CAxis::worldDraw(AcGiWorldDraw* wd) {
  // Only the proxy graphics are drawn for the world; everything else per viewport.
  return wd->regenType() == kAcGiSaveWorldDrawForProxy ? Adesk::kTrue : Adesk::kFalse;
}

void TRV_CAxis::viewportDraw(AcGiViewportDraw* vd) { commonDraw(vd); }

void TRV_CAxis::saveAs(AcGiWorldDraw* wd, AcDb::SaveType) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    if (trv_getSaveProxy() != 0) commonDraw(wd);
  });
}

// ---- scale and frame ----

bool TRV_CAxis::isInModelSpace() const {
  const AcDbDatabase* db = database();
  return db != nullptr && !blockId().isNull() && blockId() == db->modelSpaceId();
}

double TRV_CAxis::labelScale(AcGiCommonDraw* draw) const {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  double s0 = trv_getDwgScaleFromSetup(database());
  if (auto* vp = AcGiViewportDraw::cast(draw)) {
    if (AcDbViewport* viewport = openViewport(vp->viewportObjectId())) {
      const double s = viewport->customScale();
      viewport->close();
      // A scaled viewport shows a model-space axis at its own scale.
      if (!gl_equal(s, 1.0) && s > GL_EPS && isInModelSpace()) {
        const double unitsPerMetre = trv_scaleFacFromMeter(1.0, working);
        if (s * unitsPerMetre > GL_EPS) s0 = 1000.0 / (s * unitsPerMetre);
      }
    }
  }
  return s0 * trv_getScaleFacFromSetup(database()) / 1000.0;
}

AcDbObjectId TRV_CAxis::companionViewportId() {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  if (ms_protExt == nullptr || working == nullptr || working->tilemode()) return AcDbObjectId::kNull;
  return ms_protExt->getCurViewportId();
}

int TRV_CAxis::zeroDirectionFrame(AcDbObjectId viewportId, AcGeVector3d& xAxis, AcGeVector3d& yAxis) const {
  const AcGeVector3d z = trv_getSetupZDirFromSetup(nullptr).normal();
  xAxis = trv_GetArbitraryXAxis(z);
  xAxis.rotateBy(trv_getSetupAngFromSetup(nullptr), z);
  xAxis = xAxis.normal();
  yAxis = xAxis.crossProduct(z).normal();
  if (viewportId.isNull() || !viewportId.isValid()) return 0;
  AcDbViewport* viewport = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(viewport, viewportId, AcDb::kForRead);
  if (es != Acad::eOk) {
    trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    return 0;
  }
  AcGeMatrix3d toPaper;
  modelspace2paperspace(viewport, toPaper);
  viewport->close();
  // The sheet's axes seen in the model.
  const AcGeMatrix3d toModel = toPaper.inverse();
  xAxis = (toModel * AcGeVector3d::kXAxis).normal();
  yAxis = (toModel * AcGeVector3d::kYAxis).normal();
  return 1;
}

// ---- the clip steps' measures ----

double TRV_CAxis::trv_lengthAxis(const AcGePoint3d& p, const AcGePoint3d& q, int& movedStart, int& movedEnd) const {
  if (m_CaptionStart != 0 && m_CaptionEnd != 0) {
    if (movedStart != 0 && movedEnd != 0) return p.distanceTo(q);
    if (movedStart != 0) return p.distanceTo(m_EndPoint);
    if (movedEnd != 0) return m_StartPoint.distanceTo(q);
    return 0.0;
  }
  if (m_CaptionStart != 0) return p.distanceTo(m_EndPoint);
  if (m_CaptionEnd != 0) return m_StartPoint.distanceTo(q);
  return m_StartPoint.distanceTo(m_EndPoint);
}

void TRV_CAxis::trv_turnText(AcGePoint3d& startLabel, AcGePoint3d& endLabel, AcGeVector3d& normal,
                             AcGeVector3d& direction, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                             const AcGePoint2d& labelBox, int paper, AcGiCommonDraw* draw) {
  bool mirrored = false, upsideDown = false;
  trv_arrangeTextDir(normal, direction, draw, mirrored, upsideDown);
  setExplTurnText(upsideDown ? 1 : 0);
  if (m_AngleZero != 0) {
    std::swap(xAxis, yAxis);
    upsideDown = false;
    if (paper == 1) xAxis = -xAxis;
  }
  direction = centreLabels(upsideDown, xAxis, yAxis, labelBox, startLabel, endLabel);
  if (mirrored) normal = -normal;
}

AcGeVector3d TRV_CAxis::centreLabels(bool upsideDown, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
                                     const AcGePoint2d& labelBox, AcGePoint3d& startLabel, AcGePoint3d& endLabel) {
  const AcGeVector3d vX = upsideDown ? -yAxis : yAxis;
  const AcGeVector3d vY = upsideDown ? -xAxis : xAxis;
  // Back half the width along the reading, down half the height.
  const AcGeVector3d shift = -vX * (labelBox.x / 2.0) + vY * (labelBox.y / 2.0);
  startLabel += shift;
  endLabel += shift;
  return vX;
}

void TRV_CAxis::labelStyle(double size, AcGiTextStyle& style) const {
  AcDbTextStyleTableRecord* record = nullptr;
  if (acdbOpenObject(record, m_TextStyleId, AcDb::kForRead) == Acad::eOk) {
    const char* name = nullptr;
    record->getName(name);
    const std::string styleName = name != nullptr ? name : "";
    record->close();
    fromAcDbTextStyle(style, styleName.c_str());
  }
  style.setTextSize(size);
}

double TRV_CAxis::symbolRadius(const AcGiTextStyle& style, double k) const {
  std::string probe(static_cast<std::size_t>(m_PosNumber.GetLength()), 'M');
  if (m_Size == 0 && probe.size() < 4) probe = "MMM";
  const AcGePoint2d box = style.extents(probe.c_str(), Adesk::kFalse, -1, Adesk::kFalse);
  return std::sqrt(box.x * box.x + box.y * box.y) / 2.0 + k;
}

// ---- the display ----

void TRV_CAxis::commonDraw(AcGiCommonDraw* draw) {
  try {
    AcGiSubEntityTraits& traits = draw->subEntityTraits();
    Adesk::Int32 marker = 0;
    const AcGePoint3d ends[2] = {m_StartPoint, m_EndPoint};
    if (draw->isDragging()) {
      traits.setColor(colorIndex());
      traits.setSelectionMarker(marker);
      trv_CommonDrawPolyline(draw, 2, ends, nullptr, -1);
      return;
    }
    const AcGeVector3d u = (m_EndPoint - m_StartPoint).normal();
    auto* vp = AcGiViewportDraw::cast(draw);
    const TRV_CGiViewportDraw* own = TRV_CGiViewportDraw::cast(draw);

    double k = labelScale(draw);
    if (vp != nullptr && trv_getAxisVpAdjust() && !draw->context()->isPlotGeneration()) {
      AcGePoint3d target;
      AcGePoint2d pixels;
      vp->viewport().getCameraTarget(target);
      vp->viewport().getNumPixelsInUnitSquare(target, pixels);
      if (pixels.x > GL_EPS) k = m_dTHmm / pixels.x * 1.5;
    }

    AcGiTextStyle style;
    labelStyle(k * m_dTHmm, style);
    const double r = symbolRadius(style, k);

    m_StartCentre = m_StartPoint - r * u;
    m_EndCentre = m_EndPoint + r * u;
    AcGePoint3d l = m_StartCentre, m = m_EndCentre;
    const AcGePoint2d labelBox = style.extents(m_PosNumber, Adesk::kFalse, -1, Adesk::kFalse);

    // The viewport's rectangle in eye coordinates and the axis seen in it.
    bool clipped = false, haveEdges = false;
    AcGePoint3dArray cuts, clipCuts;
    AcGePoint2d ll, ur;
    AcGePoint3d sp(m_StartPoint.x, m_StartPoint.y, 0.0), ep(m_EndPoint.x, m_EndPoint.y, 0.0);
    AcGeMatrix3d eyeToModel;
    if (vp != nullptr && own == nullptr) {
      calcVportIntPoints(vp, clipped, clipCuts);
      // Model space has no rectangle of its own here: its view is the whole drawing.
      if (AcDbViewport* viewport = openViewport(vp->viewportObjectId())) {
        haveEdges = eyeCorners(vp, *viewport, ll, ur);
        viewport->close();
      }
      if (haveEdges) {
        AcGeMatrix3d modelToEye;
        vp->viewport().getModelToEyeTransform(modelToEye);
        vp->viewport().getEyeToModelTransform(eyeToModel);
        sp = modelToEye * m_StartPoint;
        ep = modelToEye * m_EndPoint;
        sp.z = 0.0;
        ep.z = 0.0;
      }
    }

    bool edgeHit = false;
    if (haveEdges) {
      const AcGePoint2d ul(ll.x, ur.y), lr(ur.x, ll.y);
      const AcGePoint2d corners[5] = {ll, ul, ur, lr, ll};
      for (int i = 0; i < 4; ++i) {
        const AcGePoint3d edgeStart(corners[i].x, corners[i].y, 0.0);
        AcGePoint3d edgeEnd, hit;
        if (trv_interceptPoints(corners[i + 1], edgeStart, edgeEnd, sp, ep, hit, eyeToModel, cuts) == 1)
          edgeHit = true;
      }
    }

    int movedStart = 0, movedEnd = 0, startOnClip = 0;
    AcGePoint3d toEdgeStart, toEdgeEnd, toClip;
    if (m_CaptionStart != 0 && edgeHit && !inside(sp, ll, ur)) {
      if (cuts.length() > 1 && l.distanceTo(cuts[0]) > l.distanceTo(cuts.last())) std::swap(cuts[0], cuts[1]);
      if (!cuts.isEmpty()) {
        toEdgeStart = cuts[0];
        movedStart = m_CaptionEnd == 0 || 4.0 * r < cuts[0].distanceTo(m_EndCentre) ? 1 : 0;
        cuts.removeAt(0);
      }
    }
    if (m_CaptionEnd != 0 && edgeHit && !inside(ep, ll, ur)) {
      if (cuts.length() > 1) {
        if (m_EndCentre.distanceTo(cuts[0]) > m_EndCentre.distanceTo(cuts.last()))
          cuts.removeAt(0);
        else
          cuts.removeLast();
      }
      if (!cuts.isEmpty()) {
        toEdgeEnd = cuts[0];
        movedEnd = 1;
      }
    }
    // The nearest crossing of the clip boundary on the way from the start.
    double clipParameter = 0.0;
    const double endParameter = 1.0;
    for (int i = 0; i < clipCuts.length(); ++i) {
      const double t = parameterOn(m_StartPoint, m_EndPoint, clipCuts[i]);
      if (t < endParameter && t < kFarParameter && (startOnClip == 0 || t < clipParameter)) {
        clipParameter = t;
        toClip = clipCuts[i];
        startOnClip = 1;
      }
    }

    const bool clip = trv_getAxisVpClip();
    AcGePoint3d h0 = m_StartPoint, e0 = m_EndPoint;
    if (clip) {
      if (movedStart != 0) l = toEdgeStart;
      if (startOnClip != 0) l = toClip;
      if (movedEnd != 0) m = toEdgeEnd;
      if (clipped && clipCuts.length() > 1 && movedStart != 0 && startOnClip != 0)
        l = parameterOn(m_StartPoint, m_EndPoint, toEdgeStart) > clipParameter ? toEdgeStart : toClip;
    }

    AcGeVector3d xAxis = u, yAxis = m_Normal.crossProduct(u);
    int paper = 0;
    if (m_AngleZero != 0) {
      AcDbObjectId viewportId;
      if (vp != nullptr && vp->viewport().viewportId() != 0) viewportId = vp->viewportObjectId();
      if (viewportId.isNull()) viewportId = companionViewportId();
      paper = zeroDirectionFrame(viewportId, xAxis, yAxis);
    }

    // Symbols moved inside: the line is shortened to meet them. A start moved to the clip
    // boundary counts as one moved to an edge.
    int movedToStart = movedStart != 0 || startOnClip != 0 ? 1 : 0;
    const bool moving = clip && (movedToStart != 0 || movedEnd != 0);
    if (moving) {
      const AcGePoint3d startSymbol = l, endSymbol = m;
      const AcGeVector3d d = (trv_lengthAxis(l, m, movedToStart, movedEnd) - 3.0 * r) * u;
      if (movedToStart != 0) h0 = l = (movedEnd != 0 ? endSymbol : m_EndPoint) - d;
      if (movedEnd != 0) e0 = m = (movedToStart != 0 ? startSymbol : m_StartPoint) + d;
    }

    traits.setColor(colorIndex());
    traits.setSelectionMarker(marker);
    const AcGePoint3d line[2] = {m_CaptionStart != 0 ? h0 : m_StartPoint, m_CaptionEnd != 0 ? e0 : m_EndPoint};
    trv_CommonDrawPolyline(draw, 2, line, nullptr, -1);

    if (moving) {
      const AcGeVector3d d = (trv_lengthAxis(h0, e0, movedToStart, movedEnd) + r) * u;
      if (movedToStart != 0 && movedEnd != 0) {
        const AcGePoint3d oldL = l;
        l = m - d;
        m = oldL + d;
      } else if (movedToStart != 0) {
        l = m_EndPoint - d;
      } else {
        m = m_StartPoint + d;
      }
    }

    traits.setLineType(m_ContinuousLinetypeId);
    if (m_SymbolType == kSymbolCircle) {
      traits.setSelectionMarker(++marker);
      if (m_CaptionStart != 0) trv_CommonDrawCircle(draw, l, r, m_Normal);
      if (m_CaptionEnd != 0) trv_CommonDrawCircle(draw, m, r, m_Normal);
    }
    traits.setColor(m_TextColorIndex);
    traits.setSelectionMarker(++marker);

    AcGeVector3d textNormal = m_Normal, direction = yAxis;
    trv_turnText(l, m, textNormal, direction, xAxis, yAxis, labelBox, paper, draw);
    if (own != nullptr) {
      const double scaler = TRV_CDrawScaler::getScaleFactor();
      if (scaler > GL_EPS) style.setTextSize(k * m_dTHmm / scaler);
    }
    if (m_CaptionStart != 0) trv_CommonDrawText(draw, l, textNormal, direction, m_PosNumber, -1, 0, style);
    if (m_CaptionEnd != 0) trv_CommonDrawText(draw, m, textNormal, direction, m_PosNumber, -1, 0, style);
    traits.setSelectionMarker(++marker);
  } catch (...) {
    // A failing display ends this axis's drawing silently.
  }
}
