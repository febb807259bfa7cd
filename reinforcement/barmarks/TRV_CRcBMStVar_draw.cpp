// The drawing of a variable-length table: a block of single-line texts, the caption row (the
// position caption, one caption per varying leg in alphabetical order, the length caption)
// and one row per bar type (count and label, the leg lengths, the full length). The layout
// is measured from the text extents at every draw, in the text kinds of the drawing style of
// the bar mark's original view.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcGeTol.h"
#include "AcGiCommonDraw.h"
#include "AcGiGeometry.h"
#include "AcGiTextStyle.h"
#include "TRV_CModuleState.h"
#include "TRV_CBarMark.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CSaveProxyDbx.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_drawhelpers.h"
#include "trv_entityframe.h"
#include "trv_meshfunctions.h"
#include "trv_polyline.h"
#include "trv_recordframe.h"
#include "trv_textblock.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Texts this small are not drawn.
constexpr double kSmallestText = 0.0001;

bool drawable(const AcGiTextStyle& style) { return style.textSize() > kSmallestText; }

bool isDiagonalForm(int form) {
  return form == 3 || form == 27 || form == 4 || form == 30 || form == 5 || form == 35;
}

AcGePoint2d measure(const AcGiTextStyle& style, const CString& text) {
  return style.extents(text, Adesk::kTrue, -1, Adesk::kFalse);
}

// Draws the text along t when its style's size allows.
void drawText(AcGiCommonDraw* draw, const AcGeVector3d& n, const AcGeVector3d& t, const AcGePoint3d& at,
              const CString& text, const AcGiTextStyle& style) {
  if (drawable(style)) trv_CommonDrawText(draw, at, n, t, text, -1, 0, style);
}

// Half the room a text leaves in a column of the width.
double centred(double width, double textWidth) { return width > textWidth ? (width - textWidth) / 2.0 : 0.0; }

// A row's first cell: its bar count (times the laying lines' multiplier), its additional bars
// and its label.
CString rowText(const TRV_CStVarNum& counts, int multiplier, const CString& label) {
  CString adds, text;
  if (counts.m_NumAdds >= 1) adds.Format("(+%d)", static_cast<int>(counts.m_NumAdds));
  text.Format("%3d%sx%-4s", counts.m_Number * multiplier, static_cast<const char*>(adds),
              static_cast<const char*>(label));
  return text;
}

}  // namespace

// What one drawing of the table measures and collects.
struct TRV_CRcBMStVar::Layout {
  AcGeVector3d n, x, t;
  double w[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  // Leg captions by text (plain byte order) with their slot numbers, the slots' positions,
  // and the slots in caption order.
  std::map<std::string, int> captions;
  std::vector<AcGePoint3d> positions;
  std::vector<int> order;
  bool diagonal = false, left = false, right = false, upright1 = false, upright2 = false;
  AcGePoint3d cursor, rowPoint;
  AcGeVector3d step;
  CString captionFormat, lengthCaption;
  int form = 0;
  int multiplier = 1;
  // The widest first cell of the rows: the rows stand left-aligned in the first column, as
  // one block centred in it, so that their counts line up whatever additional bars a row has.
  double rowsWidth = 0.0;
  CString sideLeft, sideRight;
};


// ---- host calls ----

Adesk::Boolean TRV_CRcBMStVar::worldDraw(AcGiWorldDraw* /*wd*/) { return Adesk::kFalse; }

void TRV_CRcBMStVar::viewportDraw(AcGiViewportDraw* vd) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    if (TRV_CModuleState::getLoadComplete() == 0 && working != nullptr && working->tilemode() != 1) {
      TRV_CModuleState::addObject2Redraw(this);
      return;
    }
    TRV_CDrawScaler scaler(vd);
    commonDraw(vd);
  });
}

void TRV_CRcBMStVar::saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CViewObject2ARX* viewInterface = TRV_CViewObject::getProtExt();
    trvSaveScaledProxyGraphics(this, wd, saveType, viewInterface != nullptr ? viewInterface->saveCode() : 24,
                               [&] { commonDraw(wd); });
  });
}

// ---- the table ----

void TRV_CRcBMStVar::commonDraw(AcGiCommonDraw* draw) {
  TRV_CViewObject2ARX* viewInterface = TRV_CViewObject::getProtExt();
  if (viewInterface != nullptr && viewInterface->drawVeto() != 0) return;
  TRV_DAVTransactionManager scope(database());
  if (!isPlaced() || m_ShowTable == Adesk::kFalse) return;
  m_nmCorrection = trv_getNM(m_PtInsert, m_nmCorrection, this, draw);
  m_ViewportTBCorrection = trv_GetViewPortTBCorrection(draw);
  const TRV_CBarMark* mark = getBarMark();
  const TRV_CRcBMView* view = mark != nullptr ? mark->getBMOrig() : nullptr;
  const TRV_CRcStyle* style = view != nullptr ? view->getRcStyle() : nullptr;
  if (style == nullptr) return;
  Layout layout;
  layout.form = mark->getShape();
  layout.n = view->normal();
  AcGeTol tenDegrees;
  tenDegrees.setEqualVector(0.984807753012208);
  if (layout.n.isParallelTo(AcGeVector3d::kZAxis, tenDegrees) && layout.n.angleTo(AcGeVector3d::kZAxis) > kPi / 2.0)
    layout.n = -layout.n;
  const double a = getTwistAngle(draw) - m_Angle;
  layout.x = trv_GetArbitraryXAxis(layout.n).normal().rotateBy(-a, layout.n);
  const int unit = style->getUnit();
  const char* unitName = unit == 0 ? "m" : unit == 1 ? "mm" : unit == 2 ? "in" : "cm";
  layout.captionFormat.Format("-%%s-[%s]", unitName);
  layout.lengthCaption.Format("-L-[%s]", unitName);
  // The texts read as the text block's do; a turned reading angle turns them back along the rows.
  AcGeMatrix3d textSystem;
  trvTextCoordSystem(layout.t, textSystem, -a, layout.n, draw);
  if (std::fabs(-a - trvReadableAngle(-a, draw)) > kPi / 4.0) layout.t = -layout.t;
  getTableWith(draw, *style, layout);
  cDrawCaption(draw, *style, layout);
  for (const auto& caption : layout.captions) layout.order.push_back(caption.second);
  cDrawTable(draw, *style, *view, layout);
}

namespace {

// The style's text kind for the table's correction, with an empty text drawn first so that
// the draw context takes its style.
AcGiTextStyle prepareKind(AcGiCommonDraw* draw, const TRV_CRcStyle& style, TRV_CRcEnums::TextName kind,
                                 double correction) {
  AcGiTextStyle text = style.set_RcText(draw, kind, correction);
  if (drawable(text))
    trv_CommonDrawText(draw, AcGePoint3d::kOrigin, AcGeVector3d(0, 0, 0), AcGeVector3d(0, 0, 0), "", -1, 0, text);
  return text;
}

}  // namespace

void TRV_CRcBMStVar::getTableWith(AcGiCommonDraw* draw, const TRV_CRcStyle& style, Layout& layout) const {
  const AcGiTextStyle caption = prepareKind(draw, style, TRV_CRcEnums::kTxStVarCaption, m_nmCorrection);
  CString captionA;
  captionA.Format(layout.captionFormat, "A");
  const AcGePoint2d pos = measure(caption, style.getStVarPosText());
  const AcGePoint2d a = measure(caption, captionA);
  const AcGePoint2d length = measure(caption, layout.lengthCaption);
  const AcGePoint2d space9 = measure(caption, " ");
  const AcGiTextStyle table = prepareKind(draw, style, TRV_CRcEnums::kTxStVarTable, m_nmCorrection);
  CString sample, part, sum;
  sample.Format("%3d%sx%-4s", 123, "", "10.10");
  part.Format(getStrPartTable(), 88.88);
  sum.Format(getStrSumTable(), 88.88);
  const AcGePoint2d row = measure(table, sample);
  const AcGePoint2d partExtents = measure(table, part);
  const AcGePoint2d sumExtents = measure(table, sum);
  const AcGePoint2d space10 = measure(table, " ");
  const int multiplier = getWdMulti("");
  layout.multiplier = multiplier != 0 ? multiplier : 1;
  for (int i = 0; i < static_cast<int>(m_Rows.size()); ++i)
    layout.rowsWidth = std::max(layout.rowsWidth, measure(table, rowText(m_Rows[i], layout.multiplier, getLabel(i))).x);
  // The first column holds the widest row too: a row with additional bars is longer than the
  // sample row and would run into the next column.
  layout.w[0] = std::max({pos.x, row.x, layout.rowsWidth});
  layout.w[1] = a.x >= partExtents.x ? a.x : partExtents.x;
  layout.w[2] = length.x >= sumExtents.x ? length.x : sumExtents.x;
  layout.w[3] = space9.x >= space10.x ? space9.x : space10.x;
  layout.w[4] = pos.y;
  layout.w[5] = partExtents.x;
}

void TRV_CRcBMStVar::cDrawCaption(AcGiCommonDraw* draw, const TRV_CRcStyle& style, Layout& layout) const {
  const AcGiTextStyle caption = prepareKind(draw, style, TRV_CRcEnums::kTxStVarCaption, m_nmCorrection);
  const CString& posText = style.getStVarPosText();
  drawText(draw, layout.n, layout.t, m_PtInsert + layout.x * centred(layout.w[0], measure(caption, posText).x), posText,
           caption);
  layout.cursor = m_PtInsert + layout.x * (layout.w[0] + layout.w[3]);
  getSidesBesideDiagonal(static_cast<TRV_CNBEnums::ShapeForm>(layout.form), layout.sideLeft, layout.sideRight);
  const bool diagonalForm = isDiagonalForm(layout.form);
  const int columns = getNumColumns();
  for (int k = 0;; ++k) {
    const bool more = k < columns || (k == columns && diagonalForm && (layout.left || layout.right)) ||
                      (layout.form == 29 && k >= columns && (layout.left || layout.right));
    if (!more) break;
    calcCaptionParts(k, caption, drawable(caption), layout);
    if (layout.form == 29) {
      if (layout.left) layout.upright1 = true;
      if (layout.right) layout.upright2 = true;
    }
  }
  std::size_t j = 0;
  for (const auto& entry : layout.captions) {
    if (j >= layout.positions.size()) break;
    drawText(draw, layout.n, layout.t, layout.positions[j++], CString(entry.first.c_str()), caption);
  }
  drawText(draw, layout.n, layout.t,
           layout.cursor + layout.x * centred(layout.w[2], measure(caption, layout.lengthCaption).x),
           layout.lengthCaption, caption);
}

void TRV_CRcBMStVar::calcCaptionParts(int slot, const AcGiTextStyle& text, bool isDrawable, Layout& layout) const {
  CString letter;
  if (slot < getNumColumns()) {
    int lv = m_Columns[slot].getLegsVar();
    if (lv == 2 && (layout.form == 7 || layout.form == 25)) lv = 1;
    letter = getLegAsStr(lv, static_cast<TRV_CNBEnums::ShapeForm>(layout.form));
    if (letter == layout.sideLeft && layout.form != 30 && !layout.sideLeft.IsEmpty())
      layout.left = true;
    else if (letter == layout.sideRight && !layout.sideRight.IsEmpty())
      layout.right = true;
    if (layout.form == 29 && lv == 0) layout.left = true;
    if (layout.form == 29 && lv == 2) layout.right = true;
  } else if (layout.form == 27) {
    letter = "A";
  } else if (layout.form == 30 || layout.form == 35) {
    letter = "B";
  } else if (layout.form == 29) {
    letter = layout.left ? "D" : "E";
    (layout.left ? layout.left : layout.right) = false;
  } else {
    letter = "F";
  }
  if (letter == "A" || letter == "B" || letter == "F") {
    if (slot >= getNumColumns()) layout.diagonal = true;
  }
  CString caption;
  caption.Format(layout.captionFormat, static_cast<const char*>(letter));
  const std::string key(static_cast<const char*>(caption));
  if (layout.captions.count(key) != 0) return;
  const AcGePoint3d at = layout.cursor + layout.x * centred(layout.w[1], measure(text, caption).x);
  if (isDrawable) {
    layout.captions.emplace(key, static_cast<int>(layout.captions.size()));
    layout.positions.push_back(at);
  }
  layout.cursor += layout.x * (layout.w[1] + layout.w[3]);
}

void TRV_CRcBMStVar::cDrawTable(AcGiCommonDraw* draw, const TRV_CRcStyle& style, const TRV_CRcBMView& view,
                                Layout& layout) const {
  const AcGiTextStyle table = prepareKind(draw, style, TRV_CRcEnums::kTxStVarTable, m_nmCorrection);
  AcGeVector3d down = layout.t;
  down.rotateBy(-kPi / 2.0, view.normal());
  layout.step = down.normal() * (1.5 * measure(table, "L").y);
  const AcGeVector3d y = layout.n.crossProduct(layout.x).normal();
  layout.rowPoint = m_PtInsert + y * (layout.w[4] / 3.0);
  for (int i = 0; i < static_cast<int>(m_Rows.size()); ++i) cDrawRow(draw, i, table, layout);
}

void TRV_CRcBMStVar::cDrawRow(AcGiCommonDraw* draw, int row, const AcGiTextStyle& text, Layout& layout) const {
  layout.rowPoint += layout.step;
  layout.cursor = layout.rowPoint;
  drawText(draw, layout.n, layout.t, layout.rowPoint + layout.x * centred(layout.w[0], layout.rowsWidth),
           rowText(m_Rows[row], layout.multiplier, getLabel(row)), text);
  layout.cursor += layout.x * (layout.w[0] + layout.w[3]);
  const double o = layout.w[1] > layout.w[5] ? (layout.w[1] - layout.w[5]) / 2.0 : 0.0;
  const int columns = getNumColumns();
  const CString format = getStrPartTable();
  for (int k = 0;; ++k) {
    const bool more = k < columns || (k == columns && (layout.diagonal || layout.upright1 || layout.upright2)) ||
                      (k == columns + 1 && layout.upright1 && layout.upright2);
    if (!more) break;
    if (k >= static_cast<int>(layout.order.size())) continue;
    const int j = layout.order[k];
    double value = 0.0;
    bool shown = true;
    if (j < columns) {
      const TRV_CStVarLeg& column = m_Columns[j];
      if (column.getLegsVar() == 1 && (layout.form == 30 || layout.form == 35))
        value = diagonalLength(row);
      else if (column.hasLegLength(row))
        value = toStyleUnit(column.getLegLength(row));
      else
        shown = false;  // a damaged record left the row without this length
    } else if (layout.form != 29) {
      value = diagonalLength(row);
    } else if (k == columns && (layout.upright1 || layout.upright2)) {
      value = uprightLength25(layout.upright1 ? 1 : 0, row);
    } else if (k == columns + 1 && layout.upright2) {
      value = uprightLength25(0, row);
    }
    if (shown) {
      CString cell;
      cell.Format(format, value);
      drawText(draw, layout.n, layout.t, layout.cursor + layout.x * o, cell, text);
    }
    layout.cursor += layout.x * (layout.w[1] + layout.w[3]);
  }
  CString sum;
  sum.Format(getStrSumTable(), toStyleUnit(getSumLength(row)));
  drawText(draw, layout.n, layout.t, layout.cursor + layout.x * o, sum, text);
}

