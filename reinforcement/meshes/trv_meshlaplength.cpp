// Lap-length labels of laid meshes.
#include "trv_meshlaplength.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcGeContext.h"
#include "AcGeMatrix3d.h"
#include "AcGiTextStyle.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshRow.h"
#include "TRV_CMeshStyle.h"
#include "gl_tolerances.h"
#include "trv_drawhelpers.h"
#include "trv_meshgeometry.h"
#include "trv_meshtextstyles.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_setupaccess.h"
#include "trv_textdirection.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kUserSource = "\\src\\b\\DBX\\NBUSERDBX";
// One centimetre is 0.3937 inch. The lap is in metres and trvLapLengthText multiplies by 100
// afterwards, so 0.3 m becomes 0.11811 and then 11.811 inches.
constexpr double kInchPerMetre = 0.3937;  // per centimetre, as the labels always took it

// The lap, the direction the label runs in, and the largest lap that is a lap at all.
struct Lap {
  double length = 0.0;
  AcGeVector3d direction;
  // Half the sheet's size in the label's direction. drawLapLength drops a lap whose amount is
  // larger.
  double limit = 0.0;
  // True when the lap lies between two rows of the field, false when it lies between the first two
  // sheets of the mesh's own row.
  bool betweenRows = false;
};

AcGePoint3d corner(const TRV_CMeshPlaced& placed, int k) {
  return placed.getCornerPt(static_cast<TRV_CNBEnums::CornerPT>(k));
}

// False when the rows the lap lies between are not there.
bool lapOf(const TRV_CMeshPlaced& placed, const TRV_CAcMeshField& field, int dir, int row, Lap& lap) {
  // The row must exist and hold a sheet; drawLapLength tests both before it calls.
  const TRV_CMeshRow& own = *placed.getMeshRow();
  const TRV_CMeshPlaced& r0 = *own[0];
  // A row with a single sheet is compared with itself. Its lap then comes out as the full sheet
  // size, which is above the limit of half a size, so no label appears.
  const TRV_CMeshPlaced& r1 = own.getSize() > 1 ? *own[1] : r0;
  const bool staggersInY = field.getDisplace2nd() == 1;
  const bool acrossWidth = dir == 0;
  lap.direction = corner(placed, acrossWidth ? 2 : 1) - corner(placed, 0);
  const double size = acrossWidth ? r0.getRealWidth() : r0.getRealLength();
  lap.limit = size / 2;
  // The rows follow one another along the direction that is not staggered, so the two flags
  // together tell which kind of lap this is. With getDisplace2nd at 1 the lap across the width is
  // the one between rows.
  lap.betweenRows = staggersInY == acrossWidth;
  if (!lap.betweenRows) {
    // The end of the first sheet less the start of the second: sheets 2.4 wide at 0 and 2.1
    // overlap by 0.3. A gap between them gives a negative value.
    lap.length = r0.getDisplacement().x + size - r1.getDisplacement().x;
    return true;
  }
  // Row 0 has no row before it, so it has no lap of this kind.
  if (row < 1 || row >= field.getSize()) return false;
  const AcGeVector3d& before = field[row - 1].getDisplacement();
  const AcGeVector3d& after = field[row].getDisplacement();
  lap.length = staggersInY ? before.x + size - after.x : before.y + size - after.y;
  return true;
}

// Corners mirrored when the label reads the other way round.
TRV_CNBEnums::CornerPT mirrored(int k) {
  // A half turn of the label swaps the lap's ends and its sides: place 0, above at the positive
  // end, becomes place 3, below at the negative end. The centred places 4 and 5 swap only the end.
  // An index outside the table is kept, and placeAt answers it with the origin.
  static const int kMirror[8] = {3, 2, 1, 0, 6, 7, 4, 5};
  return static_cast<TRV_CNBEnums::CornerPT>(k >= 0 && k < 8 ? kMirror[k] : k);
}

// The text's place in the label's frame: above or below the edge, at the lap's start or
// end, or centred on the edge.
AcGePoint3d placeAt(int k, double lap, double width, double height) {
  // The result is the lower left corner of the text. For a lap of 0.4 and a text 0.2 wide and 0.1
  // high, place 0 gives (0.1, 0.02), which centres the text on the lap's end at 0.2; place 1 gives
  // y = -0.12, so the text's top stays 0.02 below the edge.
  switch (k) {
    case 0: return {lap / 2 - width / 2, 0.2 * height, 0.0};
    case 1: return {lap / 2 - width / 2, -1.2 * height, 0.0};
    case 2: return {-lap / 2 - width / 2, 0.2 * height, 0.0};
    case 3: return {-lap / 2 - width / 2, -1.2 * height, 0.0};
    case 4:
    case 5: return {lap / 2 - width / 2, -0.5 * height, 0.0};
    case 6:
    case 7: return {-lap / 2 - width / 2, -0.5 * height, 0.0};
    default: return AcGePoint3d::kOrigin;
  }
}

// The text record of a lap label made an entity, by mesh view and direction.
int entityTextKind(int view, int dir) {
  // These are the same records as in the two tables of getTSLapL, so a label made an entity
  // matches the drawn one. Change both together.
  static const int kKinds[2][3] = {{5, 13, 20}, {6, 14, 20}};
  return view >= 0 && view < 3 ? kKinds[dir != 0 ? 1 : 0][view] : -1;
}

void addAsEntity(const TRV_CMeshPlaced& placed, const TRV_CAcMeshField& field, const AcGePoint3d& point,
                 const AcGeVector3d& normal, const AcGeVector3d& direction, const CString& text, int dir) {
  const TRV_CMeshStyle* style = field.getMS();
  const int kind = entityTextKind(placed.getMeshView(), dir);
  if (style == nullptr || kind < 0) return;
  const TRV_CStyleText& record = style->getMSText(kind);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbTextStyleTable* table = nullptr;
  if (db == nullptr || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbTextStyleTableRecord* textStyle = nullptr;
  const Acad::ErrorStatus found = table->getAt(record.m_Textstyle, textStyle, AcDb::kForRead);
  // The table is closed before the lookup's result is tested, so a missing text style does not
  // leave it open.
  if (table->close() != Acad::eOk) trvAssertFailed("close", kUserSource, 1263);
  if (found != Acad::eOk) return;
  AcGeVector3d xAxis;
  // The text's rotation is counted from an axis square to the normal. Passing the normal to
  // angleTo gives the angle over the full turn, so opposite directions stay distinct.
  AcGeContext::gOrthoVector(normal.normal(), xAxis);
  auto* label = new AcDbText(point, text, textStyle->objectId(), 0.0, xAxis.angleTo(direction, normal.normal()));
  label->setNormal(normal.normal());
  label->setColorIndex(static_cast<Adesk::UInt16>(record.m_Color));
  label->setWidthFactor(textStyle->xScale());
  // The record's height is a thousandth of the drawing's unit before scaling: a height of 3.5 at a
  // scale of 50 gives 0.175.
  label->setHeight(trv_getDwgScaleFromSetup(db) * record.m_Height / 1000.0);
  // The style record stays open until its id and width factor have been read.
  if (textStyle->close() != Acad::eOk) trvAssertFailed("close", kUserSource, 1264);
  AcDbObjectId id;
  trv_AddToDatabaseDbx(label, id, field.ownerId());
}

}  // namespace

CString trvLapLengthText(double lap, TRV_CNBEnums::Units unit, int precision) {
  double value = lap;
  // The lap arrives in metres and is multiplied by 100 below, so this factor of 10 makes
  // millimetres of it. Metres as the unit get no factor and print as centimetres.
  if (unit == TRV_CNBEnums::kMillimeter) value *= 10.0;
  if (unit == TRV_CNBEnums::kInch) value *= kInchPerMetre;
  // Centimetres of the rounded value; the epsilon keeps 0.5 m from printing 49.
  const double x = std::fabs(trv_round(value, 5)) * 100.0 + GL_EPS;
  // A remainder of up to 0.05 counts as whole: 23.04 prints 23. A value of 23.4 prints 23.4 with a
  // precision set and 23 without, where the format rounds. The whole number is capped before the
  // cast, which a larger value would overflow.
  const double whole = std::floor(x + GL_EPS);
  CString text;
  if (x - whole > 0.05)
    text.Format(precision != 0 && unit != TRV_CNBEnums::kMillimeter ? "%.1f" : "%.0f", x);
  else
    text.Format("%d", static_cast<int>(std::min(std::floor(x), static_cast<double>(INT32_MAX))));
  return text;
}

void drawLapLength(AcGiCommonDraw* draw, const TRV_CMeshPlaced& placed, const AcGePoint3d& anchor,
                   TRV_CNBEnums::CornerPT cornerPt, int dir, int row, int* minLapState) {
  const int view = placed.getMeshView();
  if (view == 2 || view == TRV_CNBEnums::kMPOS) return;
  const TRV_CAcMeshField* field = placed.getMeshField();
  // lapOf reads the row's first sheet without a test of its own, so an empty or missing row has to
  // end here.
  if (field == nullptr || placed.getMeshRow() == nullptr || placed.getMeshRow()->getSize() == 0) return;
  AcGeVector3d n = placed.getNormal();
  // The text's normal is turned to the upper side; the mesh's own normal is still used for the
  // label's frame further down.
  if (n.angleTo(AcGeVector3d::kZAxis) > GL_PI / 2) n = -n;

  Lap lap;
  if (!lapOf(placed, *field, dir, row, lap)) return;
  // Only a polygonal field replaces the measured lap with its minimum and marks it as done. In a
  // rectangular field the state stays 0, so each row gets its own label.
  if (lap.betweenRows && minLapState != nullptr) {
    if (*minLapState == 1) return;
    if (*minLapState == 0 && lap.length > GL_EPS && field->getRectangular() == 0) {
      lap.length = field->getMinLapLength(field->getDisplace2nd() == 1 ? 0 : 1);
      *minLapState = 1;
    }
  }
  if (std::fabs(lap.length) > lap.limit) lap.length = 0.0;
  if (std::fabs(lap.length) <= GL_EPS) return;

  const TRV_CMeshStyle* style = placed.getMS();
  const TRV_CNBEnums::Units unit = style != nullptr ? style->getUnit() : TRV_CNBEnums::kMeter;
  const CString text = trvLapLengthText(lap.length, unit, style != nullptr ? style->getLapPrecision() : 0);

  // The correction applies to the placing alone. The text above was made from the true lap, so the
  // printed number does not change with the scale.
  double length = lap.length * placed.getNmCorrect();
  const AcGiTextStyle ts = getTSLapL(placed, draw, dir);
  // Without a usable text size the extents below would give no sensible place, so nothing is
  // drawn.
  if (gl_equal(ts.textSize(), FLT_MAX, 0.1) || ts.textSize() < 0.0001) return;
  if (draw != nullptr) trv_CommonDrawText(draw, AcGePoint3d::kOrigin, n, lap.direction, "", -1, 0, ts);
  const AcGePoint2d extents = ts.extents(text, false, -1, false);

  // A label in the second direction stands a quarter turn further than the mesh, and the reading
  // test has to see that angle.
  bool turn = turnTextDir(placed.getAngle() + dir * GL_PI / 2, draw) == 1;
  AcGeVector3d v = (turn ? -lap.direction : lap.direction).normal();
  const AcGeVector3d placedNormal = placed.getNormal();
  AcGeMatrix3d frame;
  // X runs along the reading direction and Y square to it in the plane of the mesh, which is the
  // system placeAt counts in.
  frame.setCoordSystem(AcGePoint3d::kOrigin, v, placedNormal.crossProduct(v).normal(), placedNormal);
  // A negative lap is a gap, whose ends lie the other way round, so its places are mirrored and
  // its length is made positive. If the text is turned as well, the two mirrorings cancel and the
  // corner is kept.
  if (length < 0) {
    turn = !turn;
    length = -length;
  }
  const int k = turn ? mirrored(cornerPt) : static_cast<int>(cornerPt);
  AcGePoint3d point = placeAt(k, length, extents.x, extents.y);
  // The frame has its origin at zero, so this only turns the offset; the anchor is added
  // afterwards.
  point.transformBy(frame);
  point += anchor.asVector();

  AcGeVector3d textNormal = n, textDirection = v;
  // A label made an entity takes no user offset and does not advance the field's counter.
  if (draw == nullptr) {
    addAsEntity(placed, *field, point, textNormal, textDirection, text, dir);
    return;
  }
  // The labels of a pass take the user's offsets in order; the field keeps one per label.
  const int counter = field->getLapLengthCounter();
  // The first pass has no entry for a label yet, so one is added and the label stays at its
  // computed place. Stored offsets are relative to the field and are turned by its angle before
  // use.
  if (counter >= field->getLapLengthSize())
    const_cast<TRV_CAcMeshField*>(field)->lapLengthVecAdd();
  else
    point += AcGeVector3d(field->getLapLengthVec(counter)).rotateBy(field->getAngle(), field->normal());
  // This changes only how the text is oriented. The insertion point is already fixed.
  bool mirror = false, upsideDown = false;
  trv_arrangeTextDir(textNormal, textDirection, draw, mirror, upsideDown);
  if (mirror) textNormal = -textNormal;
  if (upsideDown) textDirection = -textDirection;
  if (field->getRectangular() == 0 && field->numVerts() > 1 && field->getPolyMeshData().getDrawExcess() == 0 &&
      trvTestPtInside(point, field->getPurePolyMesh(), 0) != 1)
    return;
  trv_CommonDrawText(draw, point, textNormal, textDirection, text, -1, 0, ts);
  // Only a drawn label gets here. One dropped outside the polygon leaves the counter, so the next
  // label reads the same entry.
  field->incrementLapLengthCounter();
}
