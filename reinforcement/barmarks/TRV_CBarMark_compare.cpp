// Whether two bar marks, or a stirrup-mesh mark and a laid stirrup mesh, describe the same bar
// (so that the numbering gives them one label), the hand-over of likeness to the companion,
// and makeLike, which copies one mark's bar onto another.
#include <cfloat>
#include <cmath>

#include "AcDbPolyline.h"
#include "AcGeCurve3d.h"
#include "AcGeMatrix3d.h"
#include "AcGePolyline3d.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CAdditions.h"
#include "TRV_CBarMark.h"
#include "TRV_CBarMark2ARX.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcBending.h"
#include "TRV_CRcParam.h"
#include "TRV_CSpiralData.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_hookcorrection.h"
#include "trv_meshfunctions.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"

namespace {

bool isUnset(double value) { return gl_equal(value, -static_cast<double>(FLT_MAX), GL_EPS); }

bool isSpiralForm(int form) { return form == 12 || form == 38; }

constexpr int kFree3DForm = 40;

double startStraight(const TRV_CBarMark& mark) { return mark.getHookValues().m_LengthDS[0]; }

// a / b where b can be used as a divisor; else the neutral 1.0 (G5).
double ratio(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(b) <= GL_EPS) return 1.0;
  return a / b;
}

// The matrix that aligns a 3D bar's coordinate system with the world's: the first of the
// view's rotate-to-zero matrices (asked without applying them, which changes nothing).
AcGeMatrix3d alignToWorld(const TRV_CRcBMView& view) {
  AcGeMatrix3d matrices[3];
  const_cast<TRV_CRcBMView&>(view).rotate3DBarToZero(0, matrices);
  return matrices[0];
}

// The view's bending-roll label takes no part in the matching one by one: the bending-roll
// texts of the marks are compared on their own before.
bool isBendingLabel(const TRV_CRcBMView& view, const TRV_CAdditions& addition) {
  return static_cast<const TRV_CAdditions*>(view.getAdditionBendSym()) == &addition;
}

// Every addition of a finds one of b's of the same kind at the same place; the counts are
// compared by the caller.
bool additionsMatch(const TRV_CRcBMView& a, const TRV_CRcBMView& b) {
  for (int i = 0; i < a.getNrOfAdds(); ++i) {
    const TRV_CAdditions* x = a.getAddNr(i);
    if (x == nullptr || isBendingLabel(a, *x)) continue;
    bool found = false;
    for (int j = 0; j < b.getNrOfAdds() && !found; ++j) {
      const TRV_CAdditions* y = b.getAddNr(j);
      if (y == nullptr || isBendingLabel(b, *y)) continue;
      found = x->isA() == y->isA() && x->getVertex() == y->getVertex() && x->getText() == y->getText() &&
              x->getMaterial() == y->getMaterial();
    }
    if (!found) return false;
  }
  return true;
}

// Steps 11 and 12: the additions of the original views and the stirrup-mesh sizes.
int compareAdditionsAndStirrups(const TRV_CBarMark& a, const TRV_CBarMark& b, int result) {
  const TRV_CRcBMView* origA = a.getBMOrig();
  const TRV_CRcBMView* origB = b.getBMOrig();
  if (origA != nullptr && origB != nullptr) {
    if (origA->getNrOfAdds() != origB->getNrOfAdds()) return 0;
    if (origA->getNrOfAdds() > 0 && !additionsMatch(*origA, *origB)) return 0;
  }
  if (a.isAStirrup() != 0 && b.isAStirrup() != 0) {
    if (a.getSMType() != b.getSMType() || a.getSMLong() != b.getSMLong()) return 0;
    const TRV_CMeshParam* param = TRV_CMeshParam::instance(nullptr);
    const double tol = (a.getSMLong() ? param->getTolEqCross() : param->getTolEqLong()) / 100;
    return gl_equal(a.getSMLength(), b.getSMLength(), tol) ? result : 0;
  }
  return result;
}

AcGePoint3d startPoint(const AcDbPolyline& pl) {
  AcGePoint3d point;
  const Acad::ErrorStatus es = pl.getStartPoint(point);
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, __LINE__);
  return point;
}

}  // namespace

// ---- equality of two marks ----

int operator==(const TRV_CBarMark& a, const TRV_CBarMark& b) {
  if (&a == &b) return 1;
  if (a.database() != nullptr && b.database() != nullptr && a.database() != b.database()) return 1;
  if (a.getSubLabel() != b.getSubLabel() || a.getSMType() != b.getSMType()) return 0;
  if (a.getBMOrig() != nullptr && b.getBMOrig() != nullptr && a.getBendingDiam() != b.getBendingDiam()) return 0;
  int result = 1;
  if (a.isAStirrup() == 0 && b.isAStirrup() == 0 && !gl_equal(a.getDiameter(), b.getDiameter(), GL_EPS)) {
    result = 0;
  } else if ((!a.getStVarId().isNull() || !b.getStVarId().isNull()) && a.getStVarId() != b.getStVarId()) {
    result = 0;
  }
  const bool freeA = a.getShape() == kFree3DForm, freeB = b.getShape() == kFree3DForm;
  if (result == 1 && a.getNrOfViews() > 0 && b.getNrOfViews() > 0) {
    if (freeA && freeB)
      result = compare3DShapes(a, b, 1);
    else if (freeA || freeB)
      result = 0;
    else
      result = compare2DShapes(a, b, 1);
  }
  // Marks whose hooks were never measured (no start straight length) pass on their hooks.
  if (result == 1 && a.getGeoData() != b.getGeoData() && !isUnset(startStraight(a)) && !isUnset(startStraight(b)))
    result = 0;
  if (result == 1 && (a.getMaterial() != b.getMaterial() || a.getShape() != b.getShape())) result = 0;
  if (result == 1 && isSpiralForm(a.getShape()) && isSpiralForm(b.getShape())) {
    const TRV_CSpiralData* sa = a.getSpiralData();
    const TRV_CSpiralData* sb = b.getSpiralData();
    const bool sameData = (sa == nullptr || sb == nullptr) ? sa == sb : *sa == *sb;
    result = sameData && gl_equal(a.getSpiralDiameter(), b.getSpiralDiameter(), GL_EPS) ? 1 : 0;
  }
  return compareAdditionsAndStirrups(a, b, result);
}

int TRV_CBarMark::equal(const TRV_CBarMark& other) const { return *this == other; }

int TRV_CBarMark::like(const TRV_CBarMark& other, int n) const {
  return ms_pProtExt != nullptr ? ms_pProtExt->likeBarMark(this, other, n) : 0;
}

// ---- a stirrup-mesh mark and a laid stirrup mesh ----

int TRV_CBarMark::equal(const TRV_CMeshPlaced& placed) const {
  const TRV_CAcMeshField* field = placed.getMeshField();
  if (ms_pProtExt == nullptr || (field != nullptr && field->database() != database()))
    return placed.isAStirrup() != 0 ? 1 : 0;
  if (getSubLabel() != placed.getSubLabel() || placed.isAStirrup() == 0) return 0;
  if (placed.getNakedType() != m_SMType) return 0;
  const TRV_CMeshParam* param = TRV_CMeshParam::instance(nullptr);
  const double tc = param->getTolEqCross() / 100 + GL_EPS;
  const double tl = param->getTolEqLong() / 100 + GL_EPS;
  // The length is measured on the views, which the measuring may open; the mark stays as it is.
  const double lm = const_cast<TRV_CBarMark*>(this)->getLengthInM(nullptr, true);
  const double rl = placed.getRealLength(), rw = placed.getRealWidth();
  if (m_SMLong) return gl_equal(lm, rl, tl) && rw - tc <= m_SMLength ? 1 : 0;
  return rl - tc <= m_SMLength && gl_equal(lm, rw, tc) ? 1 : 0;
}

int TRV_CBarMark::like(const TRV_CMeshPlaced& placed, int n) const {
  if (placed.isAStirrup() == 0 || ms_pProtExt == nullptr) return 0;
  return ms_pProtExt->likeMeshPlaced(this, placed, n);
}

// ---- segment tolerances ----

void TRV_CBarMark::setTolerances4Compare(AcArray<double>& tols, int equalMode) const {
  const TRV_CRcParam* param = TRV_CRcParam::instance(nullptr);
  double mid = (equalMode != 0 ? param->getEqualMid() : param->getSimMid()) * 0.01 + GL_EPS;
  double end = (equalMode != 0 ? param->getEqualEnd() : param->getSimEnd()) * 0.01 + GL_EPS;
  if (getShape() == 0) end = mid;
  tols.setLogicalLength(0);
  tols.setGrowLength(8);
  const TRV_CRcBMView* first = getViewNr(0);
  if (first == nullptr) return;
  const int n = static_cast<int>(first->numVerts());
  for (int i = 0; i < n - 1; ++i) tols.append(mid);
  const TRV_CHookValues& hooks = getHookValues();
  const int s = hooks.m_HookType[0] != TRV_CNBEnums::kNoHook ? 1 : 0;
  const int t = n - 2 - (hooks.m_HookType[1] != TRV_CNBEnums::kNoHook ? 1 : 0);
  // A bar too short for its hooks has no such segment: only indexes that exist are set.
  if (s >= 0 && s < tols.length()) tols[s] = end;
  if (t >= 0 && t < tols.length()) tols[t] = end;
}

// ---- shapes ----

int compare2DShapes(const TRV_CBarMark& a, const TRV_CBarMark& b, int equalMode) {
  AcDbPolyline pa, pb;
  a.copyShape2Poly(pa);
  b.copyShape2Poly(pb);
  const double ha = startStraight(a), hb = startStraight(b);
  const bool hooksDiffer = !gl_equal(ha, hb, GL_EPS) && !isUnset(ha) && !isUnset(hb);
  if (!hooksDiffer && a.getShape() == 0 && b.getShape() == 0 && pa.numVerts() == 7 && pb.numVerts() == 5) {
    // A closed stirrup drawn with its hooks against one drawn without them.
    AcDbPolyline stripped;
    getPolyWithoutHooks(a.getHookValues(), a.getNumVerts(), pa, stripped, nullptr);
    trv_copyPoly(stripped, pa);
  }
  const AcGePoint3d startA = startPoint(pa), startB = startPoint(pb);
  // Both shapes in the secondary scale of b.
  const double scale = ratio(trv_getNM(startB, 1.0, &b, nullptr), trv_getNM(startA, 1.0, &a, nullptr));
  pa.transformBy(AcGeMatrix3d::scaling(scale, AcGePoint3d::kOrigin));
  AcArray<double> tols;
  a.setTolerances4Compare(tols, equalMode);
  if (hooksDiffer) return 0;
  const bool tryOthers = true;
  return trv_comparePoly(pa, pb, nullptr, tols.isEmpty() ? nullptr : &tols, &tryOthers, &tryOthers);
}

int compare3DShapes(const TRV_CBarMark& a, const TRV_CBarMark& b, int equalMode) {
  const TRV_CRcBMView* origA = a.getBMOrig();
  const TRV_CRcBMView* origB = b.getBMOrig();
  if (origA == nullptr || origB == nullptr) return 0;
  AcGePolyline3d barA = origA->get3DBarData(), barB = origB->get3DBarData();
  if (barA.numFitPoints() != barB.numFitPoints()) return 0;
  barA.transformBy(alignToWorld(*origA));
  barB.transformBy(alignToWorld(*origB));
  AcArray<double> tols;
  a.setTolerances4Compare(tols, equalMode);
  bool flag = false;
  return compare3DPoly(barA, barB, tols, flag);
}

int compare3DPoly(const AcGePolyline3d& pa, const AcGePolyline3d& pb, const AcArray<double>& tols, bool& /*flag*/) {
  if (pa.numKnots() != pb.numKnots() || pa.isClosed() != pb.isClosed()) return 0;
  const int n = pa.numFitPoints();
  AcGeVoidPointerArray curvesA, curvesB;
  AcGeIntArray newA, newB;
  const bool exploded = pa.explode(curvesA, newA) && pb.explode(curvesB, newB);
  int result = exploded ? 1 : 0;
  for (int i = 0; result == 1 && i < n - 1; ++i) {
    // A tolerance list shorter than the bar (a first view of fewer points) allows nothing more.
    const double t = i < tols.length() ? tols[i] : GL_EPS;
    AcGeTol tol;
    tol.setEqualPoint(t);
    tol.setEqualVector(t);
    const auto* sa = i < curvesA.length() ? static_cast<const AcGeCurve3d*>(curvesA[i]) : nullptr;
    const auto* sb = i < curvesB.length() ? static_cast<const AcGeCurve3d*>(curvesB[i]) : nullptr;
    AcGePoint3d startA, endA, startB, endB;
    if (sa == nullptr || sb == nullptr || !sa->hasStartPoint(startA) || !sa->hasEndPoint(endA) ||
        !sb->hasStartPoint(startB) || !sb->hasEndPoint(endB) || !startA.isEqualTo(startB, tol) ||
        !endA.isEqualTo(endB, tol) ||
        std::fabs(sa->length(0.0, 1.0) - sb->length(0.0, 1.0)) > t)
      result = 0;
  }
  for (int i = 0; i < curvesA.length(); ++i) delete static_cast<AcGeCurve3d*>(curvesA[i]);
  for (int i = 0; i < curvesB.length(); ++i) delete static_cast<AcGeCurve3d*>(curvesB[i]);
  return result;
}

// ---- copying a bar ----

void TRV_CBarMark::makeLike(const TRV_CBarMark& src) {
  assertWriteEnabled();
  if (&src == this) return;
  m_LabelSubLabel = src.m_LabelSubLabel;
  m_GeoData = src.m_GeoData;
  m_DimData = src.m_DimData;
  m_Material = src.m_Material;
  TRV_DAVTransactionManager scope(database());
  // A source without a view has no bar to hand on: the views stay as they are.
  const TRV_CRcBMView* source = src.getViewNr(0);
  if (source == nullptr) return;
  for (int i = 0; i < getNrOfViews(); ++i) {
    TRV_CRcBMView* view = getViewNrNc(i);
    if (view == nullptr || view == source) continue;
    if (source->isA3DBar() != 0) {
      AcGePolyline3d bar = source->get3DBarData();
      bar.transformBy(alignToWorld(*source));
      bar.transformBy(alignToWorld(*view).inverse());
      view->get3DBarDataNc() = bar;
      const AcGePoint3d start = bar.startPoint();
      view->initGeoVO(&start, nullptr, nullptr, nullptr);
      continue;
    }
    AcDbPolyline copy, placed;
    trv_copyPoly(*source, copy);
    copy.transformBy(AcGeMatrix3d::scaling(ratio(view->getNmCorrect(), source->getNmCorrect()), AcGePoint3d::kOrigin));
    trv_moveIntoPoly(copy, *view, placed);
    view->assertWriteEnabled();
    trv_copyPoly(placed, *view);
  }
}
