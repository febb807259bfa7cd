// Mesh line and text records by drawing element and mesh view.
#include "trv_meshtextstyles.h"

#include "TRV_CAcMeshField.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcBMView.h"
#include "gl_tolerances.h"

#include <cfloat>

namespace {

// Both applyLine and applyText test for this value before they cast to an enum, so it does not
// reach a style as a record number.
constexpr int kNone = -1;
// A bar view is no mesh view; it uses the last column of the tables.
constexpr int kViewOfBarView = 4;

// Record of an element in the views 0 to 4; kNone where the view has none.
using ViewTable = int[5];

// An index outside the five columns gives kNone as well and does not read past the table. In the
// table of setLCLine, view 1 gives record 8 and view 3 gives kNone.
int recordFor(const ViewTable& table, int view) { return view >= 0 && view < 5 ? table[view] : kNone; }

// A style for elements that have no record: it outlives every call.
const AcGiTextStyle& noTextStyle() {
  // Callers receive a reference, so the style has to be static; a local one would be gone on
  // return.
  static const AcGiTextStyle style;
  return style;
}

// The line record applied to the draw context, and its length; -FLT_MAX when none applies.
double applyLine(const TRV_CMeshStyle& style, AcGiCommonDraw* draw, const AcDbEntity* entity, int record,
                 int convert) {
  // Nothing is applied here, so the draw context keeps the line it had. setLCLapL tests for this
  // answer.
  if (record == kNone) return -FLT_MAX;
  return style.set_MeshLine(draw, entity, static_cast<TRV_CMSEnums::LineName>(record), convert);
}

// The answer refers to the style's own object or to the shared empty one. Without a style or a
// record the draw context is left alone.
const AcGiTextStyle& applyText(const TRV_CMeshStyle* style, AcGiCommonDraw* draw, int record, double factor) {
  if (style == nullptr || record == kNone) return noTextStyle();
  return style->set_Textstyle(draw, static_cast<TRV_CMSEnums::TextName>(record), factor);
}

// The label-block texts: a laid mesh by its view, a bar view by view 4.
const AcGiTextStyle& blockText(const ViewTable& table, const TRV_CMeshPlaced* placed, const TRV_CRcBMView* view,
                               AcGiCommonDraw* draw) {
  // A laid mesh goes first if both are given. Each source supplies its own style and its own scale
  // correction.
  if (placed != nullptr)
    return applyText(placed->getMS(), draw, recordFor(table, getMeshView(*placed)), getNmCorrect(*placed));
  if (view != nullptr)
    return applyText(view->getMeshStyle(), draw, recordFor(table, kViewOfBarView), view->getNmCorrect());
  return noTextStyle();
}

}  // namespace

// A laid mesh without a field counts as view 0 and so takes the first column of the tables.
TRV_CNBEnums::MeshView getMeshView(const TRV_CMeshPlaced& placed) {
  const TRV_CAcMeshField* field = placed.getMeshField();
  return field != nullptr ? field->getMeshView() : static_cast<TRV_CNBEnums::MeshView>(0);
}

double getNmCorrect(const TRV_CMeshPlaced& placed) { return placed.getNmCorrect(); }

void setLCLine(const TRV_CMeshStyle& style, AcGiCommonDraw* draw, const AcDbEntity* entity,
               TRV_CNBEnums::MeshView view) {
  // Views 3 and 4 have no record here, so the call leaves the current line in place.
  static const ViewTable kLine = {0, 8, 13, kNone, kNone};
  applyLine(style, draw, entity, recordFor(kLine, view), 1);
}

void setLCExcess(const TRV_CMeshStyle& style, AcGiCommonDraw* draw, const AcDbEntity* entity,
                 TRV_CNBEnums::MeshView view) {
  // Only views 0 and 1 have a line for the excess.
  static const ViewTable kExcess = {6, 12, kNone, kNone, kNone};
  applyLine(style, draw, entity, recordFor(kExcess, view), 1);
}

double setLCLapL(const TRV_CMeshStyle& style, AcGiCommonDraw* draw, const AcDbEntity* entity,
                 TRV_CNBEnums::MeshView view) {
  static const ViewTable kLap = {2, 10, kNone, kNone, kNone};
  const double scale = applyLine(style, draw, entity, recordFor(kLap, view), 0);
  // When no line applies, as in view 2, the caller gets 10.0 and never sees the unset mark.
  return gl_equal(scale, -FLT_MAX, GL_EPS) ? 10.0 : scale;
}

void setLCDiag(const TRV_CMeshStyle& style, AcGiCommonDraw* draw, const AcDbEntity* entity,
               TRV_CNBEnums::MeshView view) {
  static const ViewTable kDiag = {1, 9, 14, kNone, kNone};
  applyLine(style, draw, entity, recordFor(kDiag, view), 1);
}

void setLCFrame(const TRV_CMeshStyle& style, AcGiCommonDraw* draw, const AcDbEntity* entity,
                TRV_CNBEnums::MeshView view) {
  // The frame is the one line element with a record in all five columns, so bar views get a frame
  // line too.
  static const ViewTable kFrame = {3, 11, 16, 22, 19};
  applyLine(style, draw, entity, recordFor(kFrame, view), 1);
}

double setLCArrow(const TRV_CMeshStyle& style, AcGiCommonDraw* draw, const AcDbEntity* entity) {
  // The arrow has one record for all views and so needs no table. drawSVArrows takes half of the
  // answer as its arrow size and tests it for the unset mark first.
  return applyLine(style, draw, entity, 15, 1);
}

const AcGiTextStyle& getTSPos(const TRV_CMeshPlaced* placed, const TRV_CRcBMView* view, AcGiCommonDraw* draw) {
  // The column follows the view: a laid mesh in view 1 takes record 8, a bar view takes record 22.
  // The type, size and text tables below work the same way.
  static const ViewTable kPos = {0, 8, 15, 30, 22};
  return blockText(kPos, placed, view, draw);
}

const AcGiTextStyle& getTSType(const TRV_CMeshPlaced* placed, const TRV_CRcBMView* view, AcGiCommonDraw* draw) {
  static const ViewTable kType = {3, 11, 18, 33, 24};
  return blockText(kType, placed, view, draw);
}

const AcGiTextStyle& getTSSize(const TRV_CMeshPlaced* placed, const TRV_CRcBMView* view, AcGiCommonDraw* draw) {
  static const ViewTable kSize = {4, 12, 19, 34, 25};
  return blockText(kSize, placed, view, draw);
}

const AcGiTextStyle& getTSText(const TRV_CMeshPlaced* placed, const TRV_CRcBMView* view, AcGiCommonDraw* draw) {
  static const ViewTable kText = {2, 10, 17, 32, 23};
  return blockText(kText, placed, view, draw);
}

const AcGiTextStyle& getTSMult(const TRV_CMeshPlaced& placed, AcGiCommonDraw* draw) {
  // No bar view is passed to blockText here, so the last column is read only if a mesh field
  // itself reports view 4, and it then gives the empty style.
  static const ViewTable kMult = {1, 9, 16, 31, kNone};
  return blockText(kMult, &placed, nullptr, draw);
}

const AcGiTextStyle& getTSLayDir(const TRV_CMeshPlaced& placed, AcGiCommonDraw* draw) {
  // One record serves every view; the table is there so that the lookup goes through blockText and
  // takes the mesh's style and correction.
  static const ViewTable kLayDir = {21, 21, 21, 21, 21};
  return blockText(kLayDir, &placed, nullptr, draw);
}

const AcGiTextStyle& getTSLapL(const TRV_CMeshPlaced& placed, AcGiCommonDraw* draw, int flag) {
  // The flag is the lap's direction: view 0 takes record 5 for direction 0 and 6 for the other,
  // while view 2 uses 20 for both. The first three columns have to agree with entityTextKind in
  // the lap-length code.
  static const ViewTable kLap = {5, 13, 20, kNone, kNone};
  static const ViewTable kLapFlagged = {6, 14, 20, kNone, kNone};
  return blockText(flag != 0 ? kLapFlagged : kLap, &placed, nullptr, draw);
}
