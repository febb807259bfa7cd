// How a row of laid meshes draws itself: a run of like sheets as one piece with one label
// that counts them, unlike sheets at either end alone, or every sheet alone; and the
// lap-length texts at the ends of a run and between rows.
#include <cmath>

#include "AcGiCommonDraw.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshRow.h"
#include "TRV_CMeshStyle.h"
#include "gl_tolerances.h"
#include "trv_drawhelpers.h"
#include "trv_meshblock.h"
#include "trv_meshfunctions.h"
#include "trv_meshgeometry.h"
#include "trv_meshlaplength.h"
#include "trv_meshtextstyles.h"
#include "trv_modulefunctions.h"

namespace {

constexpr int kSideView = 2;
// Both answers are negative so that they cannot collide with the 0 or 1 that commonDrawWholeRow
// hands straight back to its caller.
constexpr int kRunDrawn = -1;
constexpr int kRunSkipped = -2;
// Beyond this a lap-text place is no percentage: an unset or broken record.
constexpr double kLapTextLimit = 10000.0;

// Values 0 to 3 pick a corner of a sheet; 4 to 7 go to drawLapLength as the place of the text.
TRV_CNBEnums::CornerPT corner(int k) { return static_cast<TRV_CNBEnums::CornerPT>(k); }

// t = 0 gives p and t = 1 gives q; t is not clamped, so a fraction outside 0 to 1 lands beyond the
// edge.
AcGePoint3d along(const AcGePoint3d& p, const AcGePoint3d& q, double t) { return p + t * (q - p); }

// The fraction of a lap-length text record; a record out of range is repaired in the style
// itself, so that it reads 10 % from now on.
double lapTextFraction(const TRV_CMeshStyle* style, int kind) {
  if (style == nullptr) return 0.1;
  TRV_CStyleText& text = const_cast<TRV_CMeshStyle*>(style)->getMSText(kind);
  // The limit applies to the fraction, not the percentage: a factor of 25 gives 0.25 and stays,
  // while one above 1000000 in size becomes 10 and gives 0.1. The const_cast is needed because
  // this repair writes into the style.
  if (std::fabs(text.m_Factor / 100.0) > kLapTextLimit) text.m_Factor = 10.0;
  return text.m_Factor / 100.0;
}

// Counts up before setting the marker, so afterwards counter holds the marker of the piece just
// begun, and callers store that same value in the sheets.
void newPiece(const AcGiCommonDraw* draw, int& counter) { trvSetSelectionMarker(draw, ++counter); }

}  // namespace

TRV_CMeshRow::LapFractions TRV_CMeshRow::lapFractions() const {
  static const int kindsA[3] = {5, 13, 20}, kindsB[3] = {6, 14, 20};
  const int view = getMeshView();
  // The view indexes the two tables, so one outside 0 to 2 must leave here. In the side view both
  // tables name record 20, so a and b are equal.
  if (view < 0 || view > kSideView) return {0.1, 0.1};
  const TRV_CMeshStyle* style = getMS();
  const double a = lapTextFraction(style, kindsA[view]);
  return {a, lapTextFraction(style, kindsB[view])};
}

int TRV_CMeshRow::commonDraw(AcGiCommonDraw* draw, int mfdt, int& counter) const {
  if (mfdt != 2 && getSize() > 1 && wholeRowSameType() == 1) return commonDrawWholeRow(draw, counter);
  return commonDrawSingleMeshes(draw, counter);
}

int TRV_CMeshRow::commonDrawSingleMeshes(AcGiCommonDraw* draw, int& counter) const {
  const int n = getSize();
  int result = 1;
  for (int i = 0; i < n; ++i) {
    const TRV_CMeshPlaced* sheet = m_MeshPlacedArray[static_cast<size_t>(i)];
    newPiece(draw, counter);
    sheet->setGSMarker(counter);
    // The flag is 1 just for the first sheet of several; the zeros say that the sheet is not drawn
    // as part of a run.
    result = sheet->commonDraw(draw, 0, i == 0 && n > 1 ? 1 : 0, 0, 0);
    if (i == 0 && n > 1) {
      const LapFractions f = lapFractions();
      // Staggering decides which edge of the first sheet carries the text: the one from corner 1
      // to 3 with fraction b, else the one from corner 2 to 3 with fraction a.
      if (staggersInY())
        drawLapLength(draw, *sheet, along(sheet->getCornerPt(corner(1)), sheet->getCornerPt(corner(3)), f.b),
                      corner(7), 1, 1, nullptr);
      else
        drawLapLength(draw, *sheet, along(sheet->getCornerPt(corner(2)), sheet->getCornerPt(corner(3)), f.a),
                      corner(6), 0, 1, nullptr);
    }
  }
  return result;
}

// Precondition: pts has room for five points, and both indices are valid. first may be greater
// than last, as for two unlike sheets.
void TRV_CMeshRow::rowsCornerPts(AcGePoint3d* pts, unsigned first, unsigned last) const {
  const TRV_CMeshPlaced& a = *m_MeshPlacedArray[first];
  const TRV_CMeshPlaced& b = *m_MeshPlacedArray[last];
  const int view = getMeshView();
  if (view == 0 || view == 1) {
    pts[0] = a.getCornerPt(corner(0));
    // The outline runs through corners 0, 2, 3, 1 and back to 0. A staggered run extends from
    // corner 0 towards 1, so corner 2 comes from the first sheet and corner 1 from the last;
    // otherwise these two swap sheets.
    if (staggersInY()) {
      pts[1] = a.getCornerPt(corner(2));
      pts[3] = b.getCornerPt(corner(1));
    } else {
      pts[1] = b.getCornerPt(corner(2));
      pts[3] = a.getCornerPt(corner(1));
    }
    pts[2] = b.getCornerPt(corner(3));
    pts[4] = pts[0];
  } else if (view == kSideView) {
    pts[0] = a.getCornerPt(corner(0));
    pts[1] = b.getCornerPt(corner(getSideView() != 0 ? 2 : 1));
    pts[2] = pts[0];
  }
}

// Whether the sheets differ so that one of them is drawn alone.
bool TRV_CMeshRow::splitsOff(int i, int j, int stirrup, int oldSplit) const {
  // Stirrup sheets may differ without being split off; for them just the label pair counts, and
  // only when the old piece count applies.
  const TRV_CMeshPlaced& a = *m_MeshPlacedArray[static_cast<size_t>(i)];
  const TRV_CMeshPlaced& b = *m_MeshPlacedArray[static_cast<size_t>(j)];
  return (stirrup == 0 && !(a == b)) || (oldSplit != 0 && a.getLabelSubLabel() != b.getLabelSubLabel());
}

int TRV_CMeshRow::commonDrawWholeRow(AcGiCommonDraw* draw, int& counter) const {
  const TRV_CAcMeshField* field = getMeshField();
  const TRV_CMeshStyle* style = getMS();
  const int n = getSize();
  if (field == nullptr || style == nullptr || n < 2) return commonDrawSingleMeshes(draw, counter);
  int result = 1;
  int first = 0, last = n - 1;
  const int stirrup = isAStirrup();
  const int oldSplit = getOldStirrupSplit(stirrup, m_MeshPlacedArray);
  // Both ends are compared with their inner neighbour. With five sheets of which only the last is
  // unlike, the run is 0 to 3 and sheet 4 follows alone; with two unlike sheets, first becomes 1
  // and last 0, so no run is left.
  const bool endSplit = splitsOff(n - 1, n - 2, stirrup, oldSplit);
  if (endSplit) last = n - 2;
  int f = 1;
  if (splitsOff(0, 1, stirrup, oldSplit)) {
    first = 1;
    // 1 only when two unlike sheets make up the row; with a run to follow, sheet 0 gets 0.
    f = last == 0 ? 1 : 0;
    newPiece(draw, counter);
    m_MeshPlacedArray[0]->setGSMarker(counter);
    result = m_MeshPlacedArray[0]->commonDraw(draw, 0, f, 0, 0);
    f = 0;
    // No run will draw the lap text between two unlike sheets, so it is drawn here, with the
    // reversed pair 1, 0 that drawLapLengthPlaced recognises.
    if (last == 0 && n == 2) {
      AcGePoint3d pts[5];
      rowsCornerPts(pts, 1, 0);
      drawLapLengthPlaced(draw, 1, 0, pts);
    }
  }
  if (last >= first) {
    const int run = drawRun(draw, counter, static_cast<unsigned>(first), static_cast<unsigned>(last), result);
    // An answer of 0 or 1 ends the row at once, so a split-off end sheet is not drawn; a skipped
    // run falls through and that sheet still appears.
    if (run >= 0) return run;
    if (run == kRunDrawn && last > first) f = 0;
  }
  if (endSplit) {
    newPiece(draw, counter);
    m_MeshPlacedArray[static_cast<size_t>(n - 1)]->setGSMarker(counter);
    result = m_MeshPlacedArray[static_cast<size_t>(n - 1)]->commonDraw(draw, 0, f, 0, 0);
  }
  return result;
}

// The run first ... last as one piece. Answers what the row's drawing must answer at once
// (0 for a sheet too small for a polygonal field, 1 for a section line without place), else
// kRunDrawn, or kRunSkipped for a run whose label is not to be shown; result takes the last
// sheet's answer.
int TRV_CMeshRow::drawRun(AcGiCommonDraw* draw, int& counter, unsigned first, unsigned last, int& result) const {
  const TRV_CAcMeshField* field = getMeshField();
  const TRV_CMeshStyle& style = *getMS();
  // Tested before the run takes a marker or draws a line, so a refusal leaves nothing of the run
  // behind.
  if (field->getRectangular() == 0)
    for (unsigned i = first; i <= last; ++i)
      if (m_MeshPlacedArray[i]->tooSmall4Poly() != 0) return 0;
  const std::set<CString>& visible = TRV_CAcMeshField::getStaticVisibleLabels();
  // An empty set means no filter. The first sheet's label stands for the whole run.
  if (!visible.empty() && visible.count(m_MeshPlacedArray[first]->getLabel()) == 0) return kRunSkipped;
  const TRV_CNBEnums::MeshView view = getMeshView();
  AcGePoint3d pts[5];
  rowsCornerPts(pts, first, last);
  // The whole run shares one marker, which is stored in each of its sheets below, so picking any
  // part of it finds them all.
  newPiece(draw, counter);
  setLCLine(style, draw, field, view);
  const int k = view == kSideView ? 2 : 5;
  const bool separately = field->getExcessSeparatly() != 0;
  // The side view's line is drawn even with the frame switched off; the closed outline is not.
  // drawExcessParts takes the number of segments, one less than the points.
  if (field->getDrawFrame() != 0 || k == 2) {
    if (separately)
      field->drawExcessParts(draw, k - 1, pts, 0);
    else
      trv_CommonDrawPolyline(draw, static_cast<Adesk::UInt32>(k), pts, nullptr, -1);
  }
  if (view == kSideView && !gl_equal(field->getDistBothSides(), 0.0, GL_EPS)) {
    AcGePoint3d q[4], other[2];
    field->getCornerPts(q, 1, nullptr);
    field->bothSidesPts(q);
    trv_LotRX(pts[0], q[0], q[1], other[0]);
    trv_LotRX(pts[1], q[0], q[1], other[1]);
    trv_CommonDrawPolyline(draw, 2, other, nullptr, -1);
  }
  drawLapLengthPlaced(draw, first, last, pts);
  const TRV_CMeshRwPlData& data = getRwData(draw);
  AcGeVector3d dir;
  AcGePoint3d line[2];
  if (view == kSideView) {
    // The label distance goes in as a reference to a mutable member, so it can be completed
    // although the row is const.
    if (getSectionViewPts(pts, dir, line, static_cast<TRV_CNBEnums::SideView>(getSideView()),
                          *m_MeshPlacedArray[first], data.getDistLabelNc(), draw, 1) == 0)
      return 1;
    // The side view does not call the sheets' own drawing, so their markers are set here.
    for (unsigned i = first; i <= last; ++i) m_MeshPlacedArray[i]->setGSMarker(counter);
    if (field->getDrawFrame() != 0) drawSVArrows(draw, line, *m_MeshPlacedArray[0]);
  } else {
    getDiagonalPts(pts, dir, line, view, &style, data.getLocationAngle(), draw);
  }
  setLCDiag(style, draw, field, view);
  if (field->getDrawFrame() != 0) {
    if (separately)
      field->drawExcessParts(draw, 1, line, 1);
    else
      trv_CommonDrawPolyline(draw, 2, line, nullptr, -1);
  }
  const AcGePoint3d label = getTextBlockPt(line, data.getLocationMB(), field->normal(), data.getLocationDist());
  // Stirrup rows count pieces over the whole row for the first sheet's label pair; other rows
  // count the sheets of the run, so 1 to 3 gives 3, passed as -3 in the side view.
  double count = isAStirrup() != 0 || getOldStirrupSplit(isAStirrup(), m_MeshPlacedArray) != 0
                     ? getTotalNr(m_MeshPlacedArray[first]->getLabelSubLabel())
                     : static_cast<double>(last - first + 1);
  if (view == kSideView) count = -count;
  drawMeshBlock(draw, dir, label, m_MeshPlacedArray[first], nullptr, count, data.getMBView(),
                data.getLocationAngle(), const_cast<TRV_CMeshRow*>(this)->getTextBlockVecsNc(draw), nullptr, 0);
  if (view == 0 || view == 1) {
    // The last two flags tell a sheet whether it has a neighbour in the run before and after it:
    // in a run 1 to 3, sheet 1 gets 0 and 1, sheet 2 gets 1 and 1, sheet 3 gets 1 and 0.
    for (unsigned i = first; i <= last; ++i) {
      m_MeshPlacedArray[i]->setGSMarker(counter);
      result = m_MeshPlacedArray[i]->commonDraw(draw, 1, i == first && first != last ? 1 : 0, i != first ? 1 : 0,
                                                i != last ? 1 : 0);
    }
  }
  return kRunDrawn;
}

void TRV_CMeshRow::drawLapLengthPlaced(AcGiCommonDraw* draw, unsigned first, unsigned last,
                                       const AcGePoint3d* pts) const {
  const LapFractions f = lapFractions();
  const bool inY = staggersInY();
  const unsigned n = static_cast<unsigned>(getSize());
  // A run that starts the row has no lap before it.
  if (first != 0) {
    const AcGePoint3d anchor = inY ? along(pts[0], pts[1], f.b) : along(pts[0], pts[3], f.a);
    drawLapLength(draw, *m_MeshPlacedArray[first], anchor, corner(inY ? 5 : 4), inY ? 1 : 0, 1, nullptr);
  }
  // No lap follows the row's last sheet. The pair 1, 0 also stops here, as its single lap already
  // has its text from the branch above.
  if (last + 1 >= n || (first == 1 && last == 0 && n == 2)) return;
  // In the staggered case pts[2] to pts[3] runs against pts[0] to pts[1], so the fraction is
  // turned round: 0.1 becomes 0.9 and the text keeps the same side.
  const AcGePoint3d anchor = inY ? along(pts[2], pts[3], 1.0 - f.b) : along(pts[1], pts[2], f.a);
  drawLapLength(draw, *m_MeshPlacedArray[last], anchor, corner(inY ? 7 : 6), inY ? 1 : 0, 1, nullptr);
}

void TRV_CMeshRow::drawLapLengthRow(AcGiCommonDraw* draw, int row, int& minLapState) const {
  const TRV_CAcMeshField* field = getMeshField();
  if (field == nullptr || m_MeshPlacedArray.empty() || field->getSize() == 0 || (*field)[0].getSize() == 0) return;
  const LapFractions f = lapFractions();
  const bool inY = staggersInY();
  // The edge spans the whole row, from its first sheet to its last. The lap itself is taken from
  // the field's very first sheet, whichever row is drawn.
  const AcGePoint3d p = m_MeshPlacedArray.front()->getCornerPt(corner(0));
  const AcGePoint3d q = m_MeshPlacedArray.back()->getCornerPt(corner(inY ? 1 : 2));
  drawLapLength(draw, *(*field)[0][0], along(p, q, inY ? f.a : f.b), corner(4), inY ? 0 : 1, row, &minLapState);
}
