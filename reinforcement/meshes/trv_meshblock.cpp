// The label block of laid meshes and stirrup bar views.
#include "trv_meshblock.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <optional>

#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcGeContext.h"
#include "AcGiCommonDraw.h"
#include "AcGiContext.h"
#include "AcUt.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshRow.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CTextBlockVecs.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_barfunctions.h"
#include "trv_drawhelpers.h"
#include "trv_meshframes.h"
#include "trv_meshfunctions.h"
#include "trv_meshtextstyles.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"
#include "trv_textdirection.h"
#include "trv_utilities.h"

namespace {

// The mesh view a block carries when it labels a bar view, which has none of its own. typePart
// treats it like kMPOS, and setLCFrame receives it cast to a MeshView.
constexpr int kViewOfBarView = 4;
// Regen types from here on are capture passes that want no label blocks.
constexpr int kFirstCaptureRegen = 35;
// These numbers are slots shared by the displacement vectors, their needed flags and the caller's
// six line points. They must stay within 0 to 5 and match the loop in drawMeshBlock that clears
// the flags.
constexpr int kTypeLine = 0, kSizeLine = 1, kTextLine = 2, kMultiLine = 3, kLapLine = 4, kBendLine = 5;
constexpr int kLapFactorText = 20;  // its factor places the lap or distance line
constexpr int kMposArrowLine = 23;  // the line of MPOS arrows
constexpr int kBendText = 26;

// A text style of size FLT_MAX hides its line.
bool isHidden(const AcGiTextStyle& style) { return gl_equal(style.textSize(), FLT_MAX, 0.1); }

// The normal and direction a text is drawn with so that it reads from the view.
void arrange(AcGeVector3d& normal, AcGeVector3d& direction, const AcGiCommonDraw* draw) {
  // Both arguments are changed in place, so callers that still need the true normal pass a copy.
  // The two flips are independent: one turns the text over, the other turns it half round.
  bool mirrored = false, upsideDown = false;
  trv_arrangeTextDir(normal, direction, draw, mirrored, upsideDown);
  if (mirrored) normal = -normal;
  if (upsideDown) direction = -direction;
}

// Turns a normal that points more than 90 degrees away from world Z, so (0, 0, -1) becomes (0, 0,
// 1); one at exactly 90 degrees stays as it is.
AcGeVector3d upwards(AcGeVector3d normal) {
  return normal.angleTo(AcGeVector3d::kZAxis) > GL_PI / 2 ? -normal : normal;
}

// The number is passed before the text, so the pattern must hold its floating point conversion
// first and %s second: "%.2f %s" with 2.5 and "A" gives "2.50 A".
CString format(const char* pattern, const CString& text, double value) {
  CString result;
  result.Format(pattern, value, static_cast<const char*>(text));
  return result;
}

// Metres and inches with two places, millimetres and centimetres as short as they go.
CString lengthText(double length, TRV_CNBEnums::Units unit) {
  // The conversion works on the by-value parameter, so the caller's length is untouched. A
  // converted 2.5 prints as "2.50" in metres, while 250 in millimetres prints as "250"; the unit
  // name is not added.
  CString name;
  trvGetLengthInUnit(unit, length, name);
  CString result;
  result.Format(unit == TRV_CNBEnums::kMeter || unit == TRV_CNBEnums::kInch ? "%.2f" : "%g", length);
  return result;
}

// What a block reads from its laid mesh (and its field) or view.
struct Block {
  AcGiCommonDraw* draw;
  // Exactly one of placed and view is set; drawMeshBlock checks this before it builds the block.
  // Members below that test one of them for null rely on the other being there.
  const TRV_CMeshPlaced* placed;
  const TRV_CRcBMView* view;
  const TRV_CBarMark* mark;  // the view's
  // May be null, so whatever takes words or line settings from the style has to test it first.
  const TRV_CMeshStyle* style;
  int meshView;
  TRV_CTextBlockVecs& vectors;
  AcGePoint3d* linePoints;
  // Turns block coordinates into world ones: x runs along the reading direction, y to the upper
  // side of the text. It has no shift of its own. Frame, reading and gap hold no usable values
  // until getPtMiddle has filled them.
  AcGeMatrix3d frame;
  AcGeVector3d normal, xAxis, reading;
  double gap = 0.0;
  // Set for an MPOS block whose angle makes its text turn round; the type line and the text line
  // then change sides.
  bool flipped = false;
  const TRV_CAcMeshField* field = nullptr;  // the laid mesh's
  bool drawingMesh = false;                 // the field is drawn as single bars

  double tbCorrection() const {
    if (view != nullptr) return view->getViewportTBCorrection();
    return field != nullptr ? field->getViewportTBCorrection() : 1.0;
  }
  int sideView() const { return view != nullptr ? 1 : placed->getSideView(); }
  // Zero is a value of its own for a laid mesh, shown as "0*"; a bar view counts as 1 and so gets
  // no multiplier.
  int multiplier() const { return placed != nullptr ? placed->getMulti() : 1; }

  // The stored vector is relative to xAxis, so it is scaled and then turned by the angle from
  // xAxis to the reading direction. With normal Z, xAxis X, reading Y and correction 1, a stored
  // (1, 0, 0) becomes (0, 1, 0).
  AcGeVector3d displacement(int line) const {
    AcGeVector3d d = vectors.getVector(line) * tbCorrection();
    return d.rotateBy(xAxis.angleTo(reading, normal), normal);
  }
  AcGePoint3d place(const AcGePoint3d& anchor, double x, double y) const {
    return anchor + frame * AcGeVector3d(x, y, 0.0);
  }
  void drawText(const AcGePoint3d& at, AcGeVector3d textNormal, const CString& text,
                const AcGiTextStyle& textStyle) const {
    // Normal and direction are local copies here: arrange may flip them for this one text without
    // disturbing the block's own reading direction, which later lines still need.
    AcGeVector3d direction = reading;
    arrange(textNormal, direction, draw);
    trv_CommonDrawText(draw, at, textNormal, direction, text, -1, 0, textStyle);
  }
};

// Where a line stands after it is placed: its text's extents, the offset from the anchor and
// the displacement. Unplaced lines measure nothing.
struct Placed {
  // The zeros matter: the lay direction, the lap line and the bend note add up the measures of
  // earlier lines, and a hidden or dropped line must take no room in those sums.
  bool done = false;
  double width = 0.0, height = 0.0, letter = 0.0;
  AcGePoint3d at;
  AcGeVector3d displacement;
};

using Offset = std::function<AcGeVector3d(const Placed& measured, bool flipped)>;

// Measures the text first, because the offset function needs its extents to align it, and adds the
// user's displacement last. A hidden style returns before the needed flag is set and leaves the
// caller's line point untouched.
Placed placeLine(const Block& b, int line, const AcGePoint3d& anchor, const CString& text,
                 const AcGiTextStyle& style, const Offset& offset, const AcGeVector3d* ownNormal = nullptr) {
  Placed p;
  if (isHidden(style)) return p;
  const AcGePoint2d extents = style.extents(text, false, -1, false);
  p.width = extents.x;
  p.height = extents.y;
  // The height of a plain capital serves to centre a line on its anchor, so that the centring does
  // not depend on which letters the text holds.
  p.letter = style.extents("L", false, -1, false).y;
  p.displacement = b.displacement(line);
  p.at = anchor + b.frame * offset(p, b.flipped) + p.displacement;
  p.done = true;
  // Set for collected points as well as for drawn text, so both kinds of call report the same
  // lines.
  b.vectors.setNeeded(line, 1);
  if (b.linePoints != nullptr)
    b.linePoints[line] = p.at;
  else
    b.drawText(p.at, ownNormal != nullptr ? *ownNormal : b.normal, text, style);
  return p;
}

// The companion application's grade takes precedence; without it the working database's parameters
// decide. With neither, the result is empty, and a non-empty material then counts as different
// from the grade.
CString meshGrade() {
  CString grade;
  if (TRV_CMeshField2ARX* companion = TRV_CAcMeshField::getProtExt()) {
    companion->getMeshGradeText(grade, 1);
    return grade;
  }
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  const TRV_CMeshParam* parameters = TRV_CMeshParam::instance(working);
  return parameters != nullptr ? parameters->getMeshGrade(working) : grade;
}

// The type part of the type line; false drops the whole line.
bool typePart(const Block& b, double count, CString& text) {
  // A laid mesh without a mesh type drops the line, as does a stirrup without its mark or style;
  // text is left unchanged in those cases.
  const TRV_CMesh* mesh = b.placed != nullptr ? b.placed->getMesh() : nullptr;
  if (b.placed != nullptr) {
    if (mesh == nullptr) return false;
    if (b.placed->isAStirrup() != 0) {
      // A stirrup sheet names its type by the field's extract and ends it as the style says.
      const TRV_CBarMark* extract = b.field != nullptr ? b.field->getExtract() : nullptr;
      if (extract == nullptr || b.style == nullptr) return false;
      text = mesh->getTypeNaked(extract) + (extract->getSMLong() ? b.style->getStirrupB() : b.style->getStirrupBT());
    } else {
      text = mesh->getType();
    }
  } else {
    if (b.mark == nullptr || b.style == nullptr) return false;
    text = b.mark->getSMType() + (b.mark->getSMLong() ? b.style->getStirrupB() : b.style->getStirrupBT());
  }
  // Whether the count is shown depends on the view. A count of 1 is written for MPOS and bar views
  // but not elsewhere; 0.5 is written in view 2 as well, while the remaining views show only
  // counts above 1.
  bool prefix = false;
  if (b.meshView == TRV_CNBEnums::kMPOS || b.meshView == kViewOfBarView)
    prefix = count > GL_EPS;
  else if (b.meshView == 2)
    prefix = !gl_equal(count, 1.0);
  else
    prefix = count > 1.0 + GL_EPS;
  if (prefix) {
    // Counts within GL_EPS of a whole number are printed without places: 3 gives "3 A", 2.5 gives
    // "2.50 A".
    const double whole = std::round(count);
    CString prefixed;
    if (std::fabs(count - whole) < GL_EPS)
      prefixed.Format("%d %s", static_cast<int>(whole), static_cast<const char*>(text));
    else
      prefixed = format("%.2f %s", text, count);
    text = prefixed;
  }
  // The multiplier goes in front of the count, so multiplier 2 and count 3 give "2*3 A".
  // drawMeshBlock tests the same condition to leave out the separate multiplier line; change both
  // together or it appears twice or not at all.
  if (b.style != nullptr && b.style->getMultiAtNum() != 0 && b.multiplier() > 1) {
    CString multiplied;
    multiplied.Format("%d*%s", b.multiplier(), static_cast<const char*>(text));
    text = multiplied;
  }
  // The blank is part of the measured width. It also keeps the text from being empty, so the
  // caller draws the line even for a nameless type.
  text = " " + text;
  return true;
}

// Offsets lead from the anchor to the start of the text. The type line starts at its anchor, or
// ends there when flipped: width 2 and letter height 0.3 give (0, -0.15), or (-2, -0.15) flipped.
AcGeVector3d typeOffset(const Placed& p, bool flipped) {
  return AcGeVector3d(flipped ? -p.width : 0.0, -p.letter / 2, 0.0);
}
AcGeVector3d sizeOffset(const Placed& p, bool) { return AcGeVector3d(0.0, -p.height, 0.0); }
// The counterpart of typeOffset on the other side of the label: the text ends at its anchor and,
// when flipped, starts there.
AcGeVector3d textOffset(const Placed& p, bool flipped) {
  return AcGeVector3d(flipped ? 0.0 : -p.width, -p.letter / 2, 0.0);
}
AcGeVector3d multiOffset(const Placed& p, bool) { return AcGeVector3d(-p.width, 0.0, 0.0); }
// Centred under its anchor, with the whole text height below it.
AcGeVector3d bendOffset(const Placed& p, bool) { return AcGeVector3d(-p.width / 2, -p.height, 0.0); }

}  // namespace

// Laid meshes give their real length and width; a bar view gives its bar length and stirrup
// length.
void getSize(const AcGiCommonDraw* draw, const TRV_CMeshPlaced* placed, const TRV_CRcBMView* view, double& first,
             double& second) {
  if (placed != nullptr) {
    // A stirrup field shown by type (MFDT 1) whose first row is one piece labels the type's size.
    const TRV_CAcMeshField* field = placed->getMeshField();
    if (field != nullptr && field->isAStirrup() != 0 && field->getMFDT() == 1 && field->getSize() > 0 &&
        field->operator[](0).getSize() > 1 && getOldStirrupSplit(1, field->operator[](0).getMeshPlacedArray()) == 0) {
      first = field->getMesh().getMaxLength();
      second = field->getMesh().getMaxWidth();
      return;
    }
    first = placed->getRealLength();
    second = placed->getRealWidth();
    return;
  }
  const TRV_CBarMark* mark = view != nullptr ? view->getBarMark() : nullptr;
  // Both results stay as the caller set them, so they have to be initialised before the call.
  if (mark == nullptr) return;
  // Measuring the bar length leaves the mark as it is.
  const double length = const_cast<TRV_CBarMark*>(mark)->getLengthInM(draw, true, nullptr);
  // A stirrup length never set is not printed as the float maximum: it measures nothing.
  const double stirrup = mark->getSMLength() <= -FLT_MAX ? 0.0 : mark->getSMLength();
  // The mark's long flag decides the order: the bar length comes first when it is set, the stirrup
  // length otherwise.
  first = mark->getSMLong() ? length : stirrup;
  second = mark->getSMLong() ? stirrup : length;
}

AcGePoint3d getPtMiddle(const TRV_CMeshPlaced* placed, const TRV_CRcBMView* view, AcGePoint2d& box, double& gap,
                        AcGePoint2d& extents, AcGeMatrix3d& frame, const AcGePoint3d& insert, int positionHidden,
                        AcGeVector3d& reading, const AcGeVector3d& direction, const CString& label,
                        AcGiCommonDraw* draw, const AcGeVector3d& normal) {
  // With a hidden position the height stays 0, so the gap is 0 too, and anchors counted in gaps
  // move together.
  double h = 0.0;
  if (positionHidden == 0) {
    const AcGiTextStyle style = getTSPos(placed, view, draw);
    h = style.textSize();
    AcGePoint2d low, high;
    const Acad::ErrorStatus es =
        style.extentsBox(label.IsEmpty() ? "1" : static_cast<const char*>(label), false, -1, false, low, high);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, __LINE__);
    // Adding low and high, not subtracting them, counts the margin before the text on both sides.
    // With x from 0.1 to 1.9 the extent is 2.0; a text started at -1.0 then covers -0.9 to 0.9 and
    // is centred.
    extents = AcGePoint2d(low.x + high.x, low.y + high.y);
  }
  // The width is at least the label's height, so a narrow "1" still gets a box as wide as it is
  // tall. The height is the text size, not the measured extent.
  box = AcGePoint2d(std::max(extents.x, extents.y), h);

  // The reading direction must be arranged before the frame is built on it. A copy of the normal
  // is passed, since the frame has to keep the true one even where the text is turned over.
  reading = direction.normal();
  AcGeVector3d arrangedNormal = normal;
  arrange(arrangedNormal, reading, draw);
  frame.setCoordSystem(AcGePoint3d::kOrigin, reading, normal.crossProduct(reading).normal(), normal);
  gap = box.y * 0.25;

  // A bar view counts as view 0 here, unlike in the block itself, and so is set left of and above
  // the insertion point. Box width 0.4, label height 0.25 and gap 0.0625 give the offset (-0.2625,
  // 0.25).
  const int meshView = placed != nullptr ? getMeshView(*placed) : 0;
  if (meshView >= 0 && meshView <= 2)
    return insert + frame * AcGeVector3d(-box.x / 2 - gap, extents.y / 2 + 2 * gap, 0.0);
  if (meshView == TRV_CNBEnums::kMPOS) return insert;
  return AcGePoint3d::kOrigin;
}

namespace {

// The distance between the first two sheets of the laid mesh's row, and its word: the
// overlap where the field laps in that direction, else the distance.
CString lapOrDistanceText(const Block& b) {
  // Needs a field, a style and a row with at least one sheet; the caller checks the first two. A
  // row of one sheet is measured between its own corners.
  const TRV_CMeshRow& row = *b.placed->getMeshRow();
  const TRV_CMeshPlaced& p0 = *row[0];
  const TRV_CMeshPlaced& p1 = row.getSize() > 1 ? *row[1] : p0;
  const int side = b.placed->getSideView();
  // The drawing scale is divided out again: corners 0.5 apart at scale 2 print as "0.25m". A scale
  // that is not finite or not above GL_EPS counts as 1, which avoids dividing by it.
  const double scale = b.field->getNmCorrect();
  const double distance =
      p0.getCornerPt(static_cast<TRV_CNBEnums::CornerPT>(side != 0 ? 2 : 1))
          .distanceTo(p1.getCornerPt(static_cast<TRV_CNBEnums::CornerPT>(0))) /
      (std::isfinite(scale) && scale > GL_EPS ? scale : 1.0);
  // The number is a plain distance either way; only the word tells an overlap from a gap. The lap
  // index is the reverse of the side view: side 0 asks for index 1.
  const CString& word = b.field->getMinLapLength(side == 0 ? 1 : 0) > 0 ? b.style->getOverlap() : b.style->getDistance();
  CString text;
  text.Format("%s %.2fm", static_cast<const char*>(word), distance);
  return text;
}

// The arrows of an MPOS block from the frame to each arrow's end, with their cut marks.
void drawMposArrows(const Block& b, const AcDbPolyline& frame) {
  const TRV_CAcMeshField& field = *b.field;
  b.style->set_MeshLine(b.draw, &field, static_cast<TRV_CMSEnums::LineName>(kMposArrowLine), 1);
  const TRV_CBarMark* extract =
      !field.getArrows4MPOS().empty() && field.isAStirrup() != 0 ? field.getExtract() : nullptr;
  // Null for a field without sheets; the arrows are then drawn without cut marks.
  const TRV_CMeshPlaced* first = field.getSize() > 0 && field[0].getSize() > 0 ? field[0][0] : nullptr;
  for (int i = 0; i < static_cast<int>(field.getArrows4MPOS().size()); ++i) {
    // Marker 1 stands for the block itself, so the arrows count from 2 and can be picked singly.
    // The marker is set back to 1 after the loop for whatever is drawn next.
    trvSetSelectionMarker(b.draw, i + 2);
    AcDbPolyline arrow;
    const Acad::ErrorStatus normalSet = arrow.setNormal(field.normal());
    if (normalSet != Acad::eOk) trvAssertFailed(acadErrorStatusText(normalSet), __FILE__, __LINE__);
    // The ray runs from the insertion point to the arrow's end, and its cut with the frame becomes
    // the arrow's start, so the line does not run through the label.
    AcDbLine ray(field.getPtInsert(), field.getMPOSEndPoint(i));
    AcGePoint3dArray cuts;
    const Acad::ErrorStatus cut = ray.intersectWith(&frame, AcDb::kOnBothOperands, cuts);
    if (cut != Acad::eOk) trvAssertFailed(acadErrorStatusText(cut), __FILE__, __LINE__);
    // An end point that lies inside the frame gives no cut, and that arrow is left out.
    if (cuts.length() < 1) continue;
    const AcGePoint3d ends[2] = {cuts[0], field.getMPOSEndPoint(i)};
    for (unsigned k = 0; k < 2; ++k) {
      const Acad::ErrorStatus added = trvAddVertexAt(arrow, k, ends[k], 0.0, -1.0, -1.0);
      if (added != Acad::eOk) trvAssertFailed(acadErrorStatusText(added), __FILE__, __LINE__);
    }
    trv_CommonDrawPolyline(b.draw, 2, ends, nullptr, -1);
    // The polyline serves the cut marker alone, and only if both vertices went in; the visible
    // line is drawn from the two points.
    if ((extract != nullptr || field.hasMPOSaMeshline() != 0) && arrow.numVerts() == 2 && first != nullptr)
      first->cDrawMPOSCutMarker(b.draw, arrow, extract, i);
  }
  trvSetSelectionMarker(b.draw, 1);
}

}  // namespace

// The label box sets the gap unit, and the anchors are counted from the block's middle in that
// unit. The type and size lines have to be placed before the lap line and the bend note, which
// build on their measures.
void drawMeshBlock(AcGiCommonDraw* draw, AcGeVector3d direction, const AcGePoint3d& insert,
                   const TRV_CMeshPlaced* placed, const TRV_CRcBMView* view, double count,
                   TRV_CNBEnums::MBView content, double angle, TRV_CTextBlockVecs& vectors, AcGePoint3d* linePoints,
                   int mirror) {
  // A block belongs to exactly one laid mesh or view.
  if (draw == nullptr || (placed == nullptr) == (view == nullptr)) return;
  const TRV_CAcMeshField* field = placed != nullptr ? placed->getMeshField() : nullptr;
  // The polygon dialog shows the sheets without their labels.
  if (field != nullptr && field->getDraw4PolymeshDlg() != 0) return;
  const AcGeVector3d normal = vectors.getNormal();
  AcGeVector3d xAxis;
  AcGeContext::gOrthoVector(normal, xAxis);
  direction.rotateBy(angle, normal);
  // Mirroring turns a reading angle of 30 degrees into 150. If text at the resulting angle would
  // have to be turned, the direction is reversed before anything is laid out along it.
  double readingAngle = xAxis.angleTo(direction, normal);
  if (mirror != 0) readingAngle = trv_wmod(GL_PI - readingAngle);
  if (turnTextDir(readingAngle, draw) == 1) direction = -direction;

  if (static_cast<int>(draw->regenType()) >= kFirstCaptureRegen) return;
  // Cleared here and set again by placeLine, so lines that are hidden or do not apply end up as
  // not needed. The returns above leave the flags of an earlier drawing standing.
  for (int i = 0; i < 6; ++i) vectors.setNeeded(i, 0);

  const TRV_CBarMark* mark = placed == nullptr && view != nullptr ? view->getBarMark() : nullptr;
  const TRV_CMeshStyle* style = placed != nullptr ? placed->getMS() : view->getMeshStyle();
  // A view's style comes back closed; it stays open for read while the block is drawn.
  std::optional<TRV_DAVTransactionManager> scope;
  // The transaction sits in the optional so that it lasts to the end of the function. A style
  // without a valid object id is used as it came.
  if (placed == nullptr && style != nullptr && style->objectId().isValid()) {
    scope.emplace(view->database());
    style = trvGetObject<TRV_CMeshStyle>(*scope, style->objectId(), AcDb::kForRead, true, 1);
  }
  Block b{draw, placed, view, mark, style,
          placed != nullptr ? static_cast<int>(getMeshView(*placed)) : kViewOfBarView,
          vectors, linePoints, AcGeMatrix3d(), normal, xAxis, AcGeVector3d()};
  b.field = field;
  b.drawingMesh = field != nullptr && field->getDrawingMesh() != nullptr;

  const CString label = placed != nullptr ? placed->getLabel() : view->getLabel();
  const AcGiTextStyle positionStyle = getTSPos(placed, view, draw);
  const bool positionHidden = isHidden(positionStyle);

  AcGeVector3d labelNormal = normal;
  AcGeVector3d unused = xAxis;
  arrange(labelNormal, unused, draw);

  // Has to be taken before the sign is dropped: -1 lets the lap line appear, 1 and 0.5 do not. The
  // type line sees the absolute value only.
  const bool countShown = count > 1.0 || count < 0.0;
  count = std::fabs(count);

  AcGePoint2d box, extents;
  const AcGePoint3d middle = getPtMiddle(placed, view, box, b.gap, extents, b.frame, insert, positionHidden ? 1 : 0,
                                         b.reading, direction, label, draw, normal);
  AcGeVector3d labelReading = b.reading;
  arrange(labelNormal, labelReading, draw);

  // For a label 0.6 by 0.3 with text size 0.4, g is 0.1: the type line is anchored at x 0.5, the
  // text at x -0.8, the multiplier at (-0.4, 0.25) and the size at (-0.8, -0.45), counted from the
  // middle.
  const double g = b.gap;
  const double h = box.y;
  b.flipped = b.meshView == TRV_CNBEnums::kMPOS && turnTextDir(placed->getAngle(), draw) == 1;
  const double turn = b.flipped ? -1.0 : 1.0;
  const AcGePoint3d labelAnchor = b.place(middle, -extents.x / 2, -std::min(h, extents.y) / 2);
  const AcGePoint3d typeAnchor = b.place(middle, turn * (box.x / 2 + 2 * g), 0.0);
  const AcGePoint3d multiAnchor = b.place(middle, -box.x / 2 - g, extents.y / 2 + g);
  const AcGePoint3d textAnchor = b.place(middle, turn * (-box.x / 2 - 5 * g), 0.0);
  const AcGePoint3d sizeAnchor = b.place(middle, -box.x - 2 * g, -extents.y / 2 - 3 * g);

  if (!b.drawingMesh && !positionHidden)
    trv_CommonDrawText(draw, labelAnchor, labelNormal, labelReading, label, -1, 0, positionStyle);

  if (!b.drawingMesh && b.style != nullptr) {
    const AcDbEntity* entity = placed != nullptr ? static_cast<const AcDbEntity*>(field) : view;
    // The line settings come before drawFrame because they apply to what is drawn after them.
    // drawFrame also hands back the outline, which the MPOS arrows are then cut against.
    setLCFrame(*b.style, draw, entity, static_cast<TRV_CNBEnums::MeshView>(b.meshView));
    AcDbPolyline outline;
    outline.setNormal(normal);
    const AcGePoint3d frameSize =
        drawFrame(draw, normal, middle, AcGePoint2d(box.x, extents.y), g, b.frame, b.style->getFrameForm(), outline);
    if (field != nullptr) {
      // The field's size of the MPOS block is drawing state that places its corners.
      const_cast<TRV_CAcMeshField*>(field)->setSizeMBMPOS(frameSize.x, frameSize.y);
      if (b.meshView == TRV_CNBEnums::kMPOS) drawMposArrows(b, outline);
    }
  }

  // Type line: the type part, then a material that differs from the grade.
  CString typeText;
  Placed type;
  if (b.drawingMesh) {
    typeText = trvLoadString(13526, "Zeichnungsmatte");
    type = placeLine(b, kTypeLine, typeAnchor, typeText, getTSType(placed, view, draw), typeOffset);
  } else if (content == TRV_CNBEnums::kOnlyPos || typePart(b, count, typeText)) {
    // With kOnlyPos typePart is not called and the text is still empty, so a line appears only if
    // the material differs from the grade.
    const TRV_CMesh* mesh = placed != nullptr ? placed->getMesh() : nullptr;
    const CString material = mesh != nullptr ? mesh->getMaterial() : mark != nullptr ? mark->getMaterial() : CString();
    if (material != meshGrade()) typeText += " " + material;
    if (!typeText.IsEmpty())
      type = placeLine(b, kTypeLine, typeAnchor, typeText, getTSType(placed, view, draw), typeOffset);
  }

  // The lay direction has no slot of its own, so it is left out when points are collected. It
  // follows the type line by that line's measured width and moves along with its displacement.
  if (placed != nullptr && b.meshView == 2 && content != TRV_CNBEnums::kOnlyPos && b.sideView() != 2 &&
      linePoints == nullptr && b.style != nullptr) {
    const AcGiTextStyle layStyle = getTSLayDir(*placed, draw);
    if (!isHidden(layStyle)) {
      const AcGePoint3d at =
          b.place(typeAnchor, box.x / 2 + 2 * g + type.width, -type.letter / 2) + type.displacement;
      b.drawText(at, normal, b.sideView() == 1 ? b.style->getAcross() : b.style->getAlong(), layStyle);
    }
  }

  Placed size;
  if ((content == TRV_CNBEnums::kPosTypeSize || b.drawingMesh) && b.style != nullptr &&
      !(b.meshView == TRV_CNBEnums::kMPOS && draw->isDragging())) {
    // This text stays for a drawing mesh; other meshes replace it with their two lengths.
    CString sizeText = trvLoadString(13525, "in Bearbeitung");
    if (!b.drawingMesh) {
      double first = 0.0, second = 0.0;
      getSize(draw, placed, view, first, second);
      // The style's text goes in front: it is no format of its own.
      CString lengths;
      lengths.Format("%s/%s", static_cast<const char*>(lengthText(first, b.style->getUnit())),
                     static_cast<const char*>(lengthText(second, b.style->getUnit())));
      sizeText = b.style->getText4Dim() + lengths;
    }
    size = placeLine(b, kSizeLine, sizeAnchor, sizeText, getTSSize(placed, view, draw), sizeOffset);
  }

  if (placed != nullptr && field != nullptr && b.style != nullptr && b.meshView == 2 && countShown) {
    // The factor is a percentage of the line's own width: 50 shifts it by half its width, and an
    // unset factor not at all.
    const double factor = b.style->getMSText(kLapFactorText).m_Factor;
    const double f = gl_equal(factor, kTrvUnsetDouble) ? 0.0 : factor / 100.0;
    const double below = size.height + (content == TRV_CNBEnums::kPosTypeSize ? 2 * g : 0.0);
    const AcGeVector3d lapNormal = upwards(placed->getNormal());
    placeLine(
        b, kLapLine, sizeAnchor, lapOrDistanceText(b), getTSLapL(*placed, draw, 0),
        [f, below](const Placed& p, bool) { return AcGeVector3d(f * p.width, -p.height - below, 0.0); }, &lapNormal);
  }

  if (mark != nullptr && !mark->getSMLong() && b.style != nullptr) {
    // A stirrup's bend note keeps clear of where the lines were moved to.
    const bool plain = mark->isAStirrup() != 0;
    // Worked out again from the anchor because a mark that is itself a stirrup ignores the user's
    // displacements. If the type line was not placed, this is the anchor itself.
    const AcGePoint3d typeAt = typeAnchor + b.frame * typeOffset(type, b.flipped) +
                               (plain ? AcGeVector3d() : type.displacement);
    const AcGePoint3d sizeAt =
        sizeAnchor + b.frame * sizeOffset(size, false) + (plain ? AcGeVector3d() : size.displacement);
    // Combines the type line's world x with the size line's world y: x 5, y 2 and g 0.1 put the
    // note's anchor at (4.95, 1.7).
    const AcGePoint3d start(typeAt.x - g / 2, sizeAt.y - 3 * g, sizeAt.z);
    const AcGeVector3d bendNormal = upwards(view->normal());
    placeLine(b, kBendLine, start, b.style->getStirrupBend(),
              b.style->set_Textstyle(draw, static_cast<TRV_CMSEnums::TextName>(kBendText), view->getNmCorrect()),
              bendOffset, &bendNormal);
  }
  if (b.drawingMesh) return;

  const int multi = b.multiplier();
  if (placed != nullptr && (multi == 0 || multi > 1)) {
    const TRV_CRcParam* parameters = TRV_CRcParam::instance();
    // A multiplier of 0 can be kept off plots by a parameter; on screen "0*" still shows.
    const bool noPlot = multi == 0 && parameters != nullptr && parameters->getNoPlotMult_0() != 0 &&
                        draw->context() != nullptr && draw->context()->isPlotGeneration();
    // Repeats typePart's condition, so that a multiplier already written in the type line is not
    // drawn again.
    const bool onType = multi > 1 && b.style != nullptr && b.style->getMultiAtNum() != 0;
    if (!noPlot && !onType) {
      CString text;
      text.Format("%d*", multi);
      placeLine(b, kMultiLine, multiAnchor, text, getTSMult(*placed, draw), multiOffset);
    }
  }

  const CString text = placed != nullptr ? placed->getText() : mark != nullptr ? mark->getSMText() : CString();
  if (!text.IsEmpty()) placeLine(b, kTextLine, textAnchor, text, getTSText(placed, view, draw), textOffset);
}
