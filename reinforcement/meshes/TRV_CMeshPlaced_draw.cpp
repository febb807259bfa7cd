// How a laid mesh draws itself: alone in plan, side or MPOS view, or as a sheet inside a row
// that its row draws as one piece, and the cut marks of the MPOS arrows.
#include <algorithm>
#include <cmath>
#include <vector>

#include "AcDbEntity.h"
#include "AcDbLine.h"
#include "AcGePlane.h"
#include "AcGiCommonDraw.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CAllLima.h"
#include "TRV_CBarMark.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshRow.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcBMView.h"
#include "TRV_CViewObject.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_barfunctions.h"
#include "trv_drawhelpers.h"
#include "trv_meshblock.h"
#include "trv_meshfunctions.h"
#include "trv_meshgeometry.h"
#include "trv_meshlaplength.h"
#include "trv_meshtextstyles.h"
#include "trv_modulefunctions.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"
#include "trv_utilities.h"

namespace {

// The view is compared as a plain int, so this value must stay in step with the mesh view
// enumeration. Views 0 and 1 are the plan views.
constexpr int kSideView = 2;
constexpr int kCutMarkLine = 24;

TRV_CNBEnums::CornerPT corner(int k) { return static_cast<TRV_CNBEnums::CornerPT>(k); }

// Compares component by component, so two parallel vectors of different length, or a vector and
// its opposite, count as different.
bool sameVector(const AcGeVector3d& a, const AcGeVector3d& b) {
  return gl_equal(a.x, b.x, GL_EPS) && gl_equal(a.y, b.y, GL_EPS) && gl_equal(a.z, b.z, GL_EPS);
}

// Computed once for the process.
double sqrtTwo() {
  static const double value = std::sqrt(2.0);
  return value;
}

void drawLine(AcGiCommonDraw* draw, const AcGePoint3d* pts, unsigned count) {
  trv_CommonDrawPolyline(draw, count, pts, nullptr, -1);
}

}  // namespace

// The caller supplies room for 5 outline points and 2 diagonal points. The corners are taken as 0,
// 2, 3, 1 because numeric order would cross the sheet: with corners (0,0), (6,0), (0,2), (6,2) the
// outline runs (0,0), (0,2), (6,2), (6,0), (0,0).
AcGePoint3d TRV_CMeshPlaced::getPtsMesh(AcGePoint3d* outline, AcGeVector3d& dir, AcGePoint3d* diagonal,
                                        const AcGiCommonDraw* draw) const {
  outline[0] = getCornerPt(corner(0));
  outline[1] = getCornerPt(corner(2));
  outline[2] = getCornerPt(corner(3));
  outline[3] = getCornerPt(corner(1));
  outline[4] = outline[0];
  const AcGeVector3d normal = getTextBlockVecs(draw).getNormal();
  // Seen through a view that looks at the sheet aslant, the outline lies in the label's plane.
  if (!sameVector(normal, getNormal()) && !normal.isZeroLength()) {
    // The plane passes through outline[0], so that point needs no projection and the loop starts
    // at 1.
    const AcGePlane plane(outline[0], normal);
    for (int i = 1; i < 5; ++i) outline[i] = outline[i].orthoProject(plane);
  }
  const TRV_CMeshRwPlData& data = getPlData(draw);
  // Must follow the projection, so that the diagonal and label direction are worked out from the
  // outline as it will be drawn.
  getDiagonalPts(outline, dir, diagonal, getMeshView(), getMS(), data.getLocationAngle(), draw);
  const TRV_CAcMeshField* field = getMeshField();
  if (field != nullptr && field->getDraw4PolymeshDlg() != 0) return AcGePoint3d::kOrigin;
  return getTextBlockPt(diagonal, data.getLocationMB(), getNormal(), data.getLocationDist());
}

// Lap lengths become fractions of the edge they are measured along: direction 0 against the width,
// direction 1 against the length. A lap of 0.5 on a length of 5.0 gives ty = 0.1, hence points at
// 10 % and 90 % of edges 0-1 and 2-3. A lap as long as the sheet or longer adds no points in that
// direction.
Acad::ErrorStatus TRV_CMeshPlaced::osnapNode(AcGePoint3dArray& pts) const {
  const TRV_CMesh* mesh = getMesh();
  if (mesh == nullptr) return Acad::eOk;
  const AcGePoint3d c0 = getCornerPt(corner(0)), c1 = getCornerPt(corner(1)), c2 = getCornerPt(corner(2)),
                    c3 = getCornerPt(corner(3));
  const double tx = mesh->getLapLength(0) / m_RealWidth;
  const double ty = mesh->getLapLength(1) / m_RealLength;
  const int view = getMeshView();
  // A side view shows one edge only: side view 0 keeps the points along the length, side view 1
  // those along the width.
  if (ty < 1.0 && !(view == kSideView && getSideView() != 0)) {
    pts.append(c0 + ty * (c1 - c0));
    pts.append(c1 + ty * (c0 - c1));
    pts.append(c2 + ty * (c3 - c2));
    pts.append(c3 + ty * (c2 - c3));
  }
  if (tx < 1.0 && !(view == kSideView && getSideView() != 1)) {
    pts.append(c0 + tx * (c2 - c0));
    pts.append(c2 + tx * (c0 - c2));
    pts.append(c3 + tx * (c1 - c3));
    pts.append(c1 + tx * (c3 - c1));
  }
  return Acad::eOk;
}

int TRV_CMeshPlaced::tooSmall4Poly() const {
  const TRV_CAcMeshField* field = getMeshField();
  if (field == nullptr) return 0;
  // A local copy, so the fallback limits below are not written back to the field. x limits the
  // width and y the length.
  AcGePoint2d s = field->getPolyMeshData().getMinimalSize();
  // A negative minimum means that none is set, and one and a half lap lengths take its place. With
  // a smallest lap of 0.4 the limit is just over 0.6, so a sheet 0.6 long is too small.
  if (s.y < 0.0) s.y = std::fabs(1.5 * field->getMinLapLength(1) + GL_EPS);
  if (s.x < 0.0) s.x = std::fabs(1.5 * field->getMinLapLength(0) + GL_EPS);
  return m_RealLength <= s.y || m_RealWidth <= s.x ? 1 : 0;
}

int TRV_CMeshPlaced::singleBarsDrawn() const {
  const int view = getMeshView();
  return m_DrawBars != 0 && (view == 0 || view == 1) ? 1 : 0;
}

int TRV_CMeshPlaced::commonDraw(AcGiCommonDraw* draw, int type, int a, int b, int c) const {
  const std::set<CString>& visible = TRV_CAcMeshField::getStaticVisibleLabels();
  // This exit comes before the not-drawn flag is cleared, so a sheet hidden by the filter still
  // counts as never drawn, and its mesh type is not registered below.
  if (!visible.empty() && visible.count(getLabel()) == 0) return 0;
  const TRV_CMesh* mesh = getMesh();
  // Drawing also records which standard mesh types are in use. This is left out while the 3DORBIT
  // command runs and when no protocol extension is present.
  if (mesh != nullptr && mesh->kindOfMesh() == TRV_CNBEnums::kStandardMesh && TRV_CViewObject::getProtExt() != nullptr &&
      getCurrentCmd() != "3DORBIT") {
    TRV_CMeshParam* param = trv_getMeshParamNc();
    if (param != nullptr) param->getAllLimaNc().addUsedStdMesh(mesh->getType());
  }
  // The meaning of the result depends on the branch: a side view answers 1 when its label finds no
  // place, a plan or MPOS view answers 0, and a view not handled here leaves 1.
  int result = 1;
  if (type == 0) {
    switch (static_cast<int>(getMeshView())) {
      case 0:
      case 1:
        result = cDrawSingleMesh(draw);
        break;
      case kSideView:
        result = cDrawSingleMeshSV(draw, a);
        break;
      case TRV_CNBEnums::kMPOS:
        result = cDrawMPOS(draw);
        break;
      default:
        break;
    }
  } else {
    result = cDrawMeshInRow(draw, a, b, c);
  }
  // Cleared whatever the branch answered, even if it gave up early. The member is mutable because
  // drawing is const.
  m_NotDrawnTillNow = 0;
  return result;
}

// Draws in the order frame, label block, bars, and answers 0 in all cases. The field is tested
// only after getPtsMesh, which copes without one.
int TRV_CMeshPlaced::cDrawSingleMesh(AcGiCommonDraw* draw) const {
  const TRV_CAcMeshField* field = getMeshField();
  AcGePoint3d outline[5], diagonal[2];
  AcGeVector3d dir;
  const AcGePoint3d label = getPtsMesh(outline, dir, diagonal, draw);
  if (field == nullptr) return 0;
  const TRV_CMeshStyle* style = getMS();
  if (field->getDrawingMesh() == nullptr && field->getDrawFrame() != 0) {
    if (field->getExcessSeparatly() != 0) {
      // drawExcessParts is given the number of segments, 4 and 1, whereas drawLine takes the
      // number of points, 5 and 2, for the same arrays.
      field->drawExcessParts(draw, 4, outline, 0);
      field->drawExcessParts(draw, 1, diagonal, 1);
    } else if (style != nullptr) {
      setLCLine(*style, draw, field, getMeshView());
      drawLine(draw, outline, 5);
      setLCDiag(*style, draw, field, getMeshView());
      drawLine(draw, diagonal, 2);
    }
  }
  // For the polygon dialog getPtsMesh answers the origin instead of a label point, so the label
  // must not be drawn then.
  if (field->getDraw4PolymeshDlg() == 0) {
    const TRV_CMeshRwPlData& data = getPlData(draw);
    // The label block gets the modifiable text vectors of this draw context, hence the const_cast.
    // getPtsMesh takes its projection normal from the same map, so a change there affects the next
    // outline.
    drawMeshBlock(draw, dir, label, this, nullptr, 1.0, data.getMBView(), data.getLocationAngle(),
                  const_cast<TRV_CMeshPlaced*>(this)->getTextBlockVecsNc(draw), nullptr, 0);
  }
  if (isAStirrup() != 0) return 0;
  // The field's drawing mesh takes precedence over single bars. Without one, bars appear when the
  // sheet asks for them in a plan view, or when the field's mesh type is a drawing mesh and the
  // field has getDrawZMDim set.
  if (field->getDrawingMesh() != nullptr)
    cDrawDrawingMeshBars(draw);
  else if (singleBarsDrawn() != 0 ||
           (field->getMesh().kindOfMesh() == TRV_CNBEnums::kDrawingMesh && field->getDrawZMDim() != 0))
    cDrawSingleBars(draw, nullptr);
  return 0;
}

int TRV_CMeshPlaced::cDrawSingleMeshSV(AcGiCommonDraw* draw, int negate) const {
  const TRV_CAcMeshField* field = getMeshField();
  const TRV_CMeshStyle* style = getMS();
  if (field == nullptr) return 1;
  // Seen from the side the sheet shrinks to one edge: corner 0 to 1, the length, for side view 0,
  // otherwise corner 0 to 2, the width.
  AcGePoint3d line[2] = {getCornerPt(corner(0)), getCornerPt(corner(getSideView() != 0 ? 2 : 1))};
  if (style != nullptr) setLCLine(*style, draw, field, getMeshView());
  drawLine(draw, line, 2);
  // A distance other than zero gives a second line. bothSidesPts has to adjust the field's corners
  // first, because trv_LotRX derives both ends of that line from q[0] and q[1] and the ends of the
  // first line.
  if (!gl_equal(field->getDistBothSides(), 0.0, GL_EPS)) {
    AcGePoint3d q[4];
    field->getCornerPts(q, 1, nullptr);
    field->bothSidesPts(q);
    AcGePoint3d other[2];
    trv_LotRX(line[0], q[0], q[1], other[0]);
    trv_LotRX(line[1], q[0], q[1], other[1]);
    drawLine(draw, other, 2);
  }
  const TRV_CMeshRwPlData& data = getPlData(draw);
  AcGeVector3d dir;
  AcGePoint3d section[2];
  // On failure the edge lines are already drawn; only the arrows, the section line and the label
  // are left out.
  if (getSectionViewPts(line, dir, section, static_cast<TRV_CNBEnums::SideView>(getSideView()), *this,
                        data.getDistLabelNc(), draw, 1) == 0)
    return 1;
  if (field->getDrawFrame() != 0) {
    drawSVArrows(draw, section, *this);
    if (style != nullptr) setLCDiag(*style, draw, field, getMeshView());
    drawLine(draw, section, 2);
  }
  const AcGePoint3d label = getTextBlockPt(section, data.getLocationMB(), getNormal(), data.getLocationDist());
  // A stirrup sheet shows its number of stirrup pieces, other sheets 1. With negate set, 12 pieces
  // are passed on as -12.
  double number = isAStirrup() != 0 ? getTotalNr(m_LabelSubLabel) : 1.0;
  if (negate != 0) number = -number;
  drawMeshBlock(draw, dir, label, this, nullptr, number, data.getMBView(), data.getLocationAngle(),
                const_cast<TRV_CMeshPlaced*>(this)->getTextBlockVecsNc(draw), nullptr, 0);
  return 0;
}

// Draws only the label block, placed at the field's insert point and directed along the field's
// first edge, reversed when turnTextDir asks for it. The sheet's own corners play no part.
int TRV_CMeshPlaced::cDrawMPOS(AcGiCommonDraw* draw) const {
  const TRV_CAcMeshField* field = getMeshField();
  if (field == nullptr) return 0;
  AcGePoint3d q[4];
  field->getCornerPts(q, 1, nullptr);
  const AcGeVector3d dir = turnTextDir(field->getAngle(), draw) != 0 ? q[0] - q[1] : q[1] - q[0];
  const TRV_CMeshRwPlData& data = getPlData(draw);
  drawMeshBlock(draw, dir, field->getPtInsert(), this, nullptr, field->getNrMPOS4CPRM(), data.getMBView(),
                data.getLocationAngle(), const_cast<TRV_CMeshPlaced*>(this)->getTextBlockVecsNc(draw), nullptr, 0);
  return 0;
}

// Draws short stubs at the sheet's edges where it meets its neighbours. With the corners (0,0),
// (6,0), (0,2), (6,2), t = 0.1 and view 0, stagger 0 gives (6,0)-(5.4,0) and (5.4,2)-(6,2), while
// stagger 1 gives (6,0)-(6,0.2) and (0,0)-(0,0.2). View 1 starts the stubs at the opposite ends.
// Any other stagger draws no stubs, only the lap text if wanted.
int TRV_CMeshPlaced::cDrawMeshInRow(AcGiCommonDraw* draw, int lapText, int notFirst, int notLast) const {
  const TRV_CAcMeshField* field = getMeshField();
  const TRV_CMeshStyle* style = getMS();
  if (field == nullptr || style == nullptr || field->getDrawFrame() == 0) return 0;
  const int view = getMeshView();
  AcGePoint3d p[5] = {getCornerPt(corner(0)), getCornerPt(corner(2)), getCornerPt(corner(3)), getCornerPt(corner(1)),
                      AcGePoint3d()};
  // The style answers a percentage of the edge length: 10 becomes t = 0.1.
  const double t = setLCLapL(*style, draw, field, getMeshView()) / 100.0;
  const int stagger = field->getDisplace2nd();
  const bool inY = stagger == 1;
  if (inY) {
    if (view == 1) {
      std::swap(p[0], p[1]);
      std::swap(p[2], p[3]);
    }
    // The order matters: p[4] needs the old p[2], and p[2] needs the old p[1], before each is
    // overwritten.
    p[4] = p[3] + t * (p[2] - p[3]);
    p[2] = p[0] + t * (p[1] - p[0]);
    p[1] = p[0];
  } else {
    if (view == 1) {
      std::swap(p[0], p[3]);
      std::swap(p[1], p[2]);
    }
    p[4] = p[3] + t * (p[0] - p[3]);
    p[1] = p[2] + t * (p[1] - p[2]);
  }
  const bool inX = stagger == 0;
  // The stub on the side of a missing neighbour is dropped, so the first and the last sheet of a
  // row get one stub each and a single sheet none.
  const bool drawA = (inX && notFirst != 0) || (inY && notLast != 0);
  const bool drawB = (inX && notLast != 0) || (inY && notFirst != 0);
  const bool separately = field->getExcessSeparatly() != 0;
  const AcGePoint3d lineA[2] = {p[3], p[4]}, lineB[2] = {p[1], p[2]};
  if (drawA) {
    if (separately)
      field->drawExcessParts(draw, 1, lineA, 0);
    else
      drawLine(draw, lineA, 2);
  }
  // Only the plain drawing of line B can change the answer; the outcome of line A is not passed
  // on.
  int result = 1;
  if (drawB) {
    if (separately)
      field->drawExcessParts(draw, 1, lineB, 0);
    else
      result = trv_CommonDrawPolyline(draw, 2, lineB, nullptr, -1) ? 1 : 0;
  }
  if (lapText != 0)
    drawLapLength(draw, *this, inY ? p[4] : p[1], corner(view == 0 ? 3 : 2), inY ? 1 : 0, 1, nullptr);
  return result;
}

int TRV_CMeshPlaced::cDrawMPOSCutMarker(AcGiCommonDraw* draw, const AcDbPolyline& arrow, const TRV_CBarMark* extract,
                                        int arrowIndex) const {
  TRV_CAcMeshField* field = const_cast<TRV_CMeshPlaced*>(this)->getMeshFieldNc();
  if (field == nullptr || arrowIndex < 0) return 0;
  // Crossing a view or a line can draw a mesh field, whose cut marks cross their lines again:
  // a field's cut marks are not drawn while they are being drawn.
  static std::vector<const TRV_CAcMeshField*> drawing;
  if (std::find(drawing.begin(), drawing.end(), field) != drawing.end()) return 0;
  // The destructor takes the field off the list on every way out of the function, so later drawing
  // of the field is not blocked.
  struct Drawing {
    explicit Drawing(const TRV_CAcMeshField* field) { drawing.push_back(field); }
    ~Drawing() { drawing.pop_back(); }
  } marked(field);
  const AcGeVector3d xAxis = trv_GetArbitraryXAxis(field->normal());
  std::vector<std::vector<BV3CutMark>>& lists = field->getCutMarksNc();
  if (static_cast<int>(lists.size()) <= arrowIndex) lists.resize(static_cast<size_t>(arrowIndex) + 1);
  // A reference into the field's lists, so they must not be resized while it is in use. A nested
  // call for the same field returns before its resize.
  std::vector<BV3CutMark>& old = lists[static_cast<size_t>(arrowIndex)];
  std::vector<BV3CutMark> marks;
  int views = 0;
  if (extract != nullptr) {
    views = extract->getNrOfViews();
    for (int j = 0; j < views; ++j) {
      const TRV_CRcBMView* view = extract->getViewNr(j);
      if (view == nullptr) continue;
      AcGePoint3dArray points;
      if (view->intersectWith(&arrow, AcDb::kOnBothOperands, points, 0, 0) == Acad::eOk && points.length() > 0)
        cDrawMPOSCutMarker2(draw, arrow, view, points[0], old, marks, xAxis, j);
    }
  }
  // Mesh lines are crossed in scaled coordinates, extract views in unscaled ones. The arrow is
  // therefore scaled for the lines and the crossing scaled back: under a doubling matrix a
  // crossing at (6,2) becomes (3,1).
  AcDbPolyline scaled;
  trv_copyPoly(arrow, scaled);
  scaled.transformBy(TRV_CDrawScaler::getScaleMatrix());
  std::vector<AcDbObjectId>& lines = field->getMPOSMeshlinesNc();
  TRV_DAVTransactionManager scope(field->database());
  for (size_t k = 0; k < lines.size();) {
    const AcDbCurve* curve = lines[k].isValid() ? trvGetObject<AcDbCurve>(scope, lines[k], AcDb::kForRead) : nullptr;
    // A mesh field is no mesh line: crossing it would draw its own cut marks.
    if (TRV_CAcMeshField::cast(curve) != nullptr) {
      ++k;
      continue;
    }
    if (curve == nullptr) {
      // A mesh line that no longer opens as a curve leaves the field's list.
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
      // k stays as it is, because erasing has moved the next line into this place.
      continue;
    }
    AcGePoint3dArray points;
    if (curve->intersectWith(&scaled, AcDb::kOnBothOperands, points, 0, 0) == Acad::eOk && points.length() > 0) {
      const AcGePoint3d cut = points[0].transformBy(TRV_CDrawScaler::getScaleMatrixInverse());
      // Mesh lines are numbered after the extract's views, so the two never share an index: with 3
      // views the first line has index 3. Only the first crossing of a curve is marked.
      cDrawMPOSCutMarker2(draw, arrow, curve, cut, old, marks, xAxis, static_cast<int>(k) + views);
    }
    ++k;
  }
  // Replaced only now, because the calls above still compare with the old marks. A mark whose
  // curve no longer crosses the arrow is dropped here.
  lists[static_cast<size_t>(arrowIndex)] = marks;
  return 0;
}

int TRV_CMeshPlaced::cDrawMPOSCutMarker2(AcGiCommonDraw* draw, const AcDbPolyline& arrow, const AcDbCurve* curve,
                                         const AcGePoint3d& cut, std::vector<BV3CutMark>& oldMarks,
                                         std::vector<BV3CutMark>& newMarks, const AcGeVector3d& xAxis,
                                         int index) const {
  const TRV_CAcMeshField* field = getMeshField();
  const TRV_CMeshStyle* style = getMS();
  if (curve == nullptr || field == nullptr || style == nullptr) return 0;
  const bool isView = TRV_CRcBMView::cast(curve) != nullptr;
  const double size =
      style->set_MeshLine(draw, field, static_cast<TRV_CMSEnums::LineName>(kCutMarkLine), 1) *
      field->getViewportTBCorrection();
  // A slash vector (half, half) has the length size: for 0.2, half is about 0.141, and the slash
  // reaches 0.2 to either side of the cut.
  const double half = size / sqrtTwo();
  double param = 0.0;
  // cut arrives unscaled. A mesh line needs it scaled again to find the parameter, and a copy is
  // transformed because cut is const.
  const AcGePoint3d onCurve = isView ? cut : AcGePoint3d(cut).transformBy(TRV_CDrawScaler::getScaleMatrix());
  const int off = curve->getParamAtPoint(onCurve, param) != Acad::eOk ? 1 : 0;
  // Comes before the tests on visibility and size, so the mark lists are kept up to date even when
  // nothing is drawn.
  trvRecalcNewCutMark(draw != nullptr ? draw->regenType() : kAcGiStandardDisplay, index, cut, oldMarks, newMarks);
  if (newMarks.empty() || newMarks.back().m_DrawCut == 0) return 1;
  int kind = static_cast<int>(style->getIntersec());
  AcGeVector3d u, v;
  // v is requested only when the style itself asks for kind 2. If kind 0 turns into 2 below, v is
  // still zero and the slash starts from the 45 degree vector.
  const int found = trvCalcCutMarker(cut, curve, &arrow, u, kind == 2 ? &v : nullptr, field->normal());
  if (kind == 0) kind = off == 0 ? 2 : found;
  if (size <= GL_EPS) return 1;
  if (kind == 1) {
    trv_CommonDrawCircle(draw, cut, size, field->normal());
  } else if (kind == 2) {
    AcGeVector3d h(half, half, 0.0);
    if (v.length() > GL_EPS) h = v.normal() * half * 1.414213562;
    // The slash follows the direction u: for a normal along Z and u along the x axis, the 45
    // degree vector turns by -90 to -45 degrees; for u at 90 degrees it stays as it is. Off the
    // curve it is not turned.
    if (off == 0 && !u.isZeroLength()) h.rotateBy(xAxis.angleTo(u, field->normal()) - GL_PI / 2, field->normal());
    const AcGePoint3d slash[2] = {cut - h, cut + h};
    drawLine(draw, slash, 2);
  }
  return 1;
}
