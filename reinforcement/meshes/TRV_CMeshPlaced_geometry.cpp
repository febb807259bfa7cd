// Where a laid mesh lies: its insert point and corners in the field's plane.
#include <string>

#include "AcGeMatrix3d.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshRow.h"
#include "trv_polyline.h"

namespace {

// The field's axes: the sheet's width runs along x, its length along y.
struct Axes {
  AcGeVector3d x, y, normal;
  double angle, scale;
  AcGeMatrix3d turn;  // by the field's angle about its normal, worked out once per query
};

// A null field leaves world axes, angle 0 and scale 1, so both queries below also work for a sheet
// without a field.
Axes axesOf(const TRV_CAcMeshField* field) {
  Axes axes{AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, 0.0, 1.0, AcGeMatrix3d()};
  if (field != nullptr) {
    axes.normal = field->normal();
    axes.x = trv_GetArbitraryXAxis(axes.normal).normal();
    // Normal cross x, in this order, keeps the system right-handed; the reverse order would mirror
    // the sheet.
    axes.y = axes.normal.crossProduct(axes.x).normal();
    axes.angle = field->getAngle();
    axes.scale = field->getNmCorrect();
  }
  axes.turn = AcGeMatrix3d::rotation(axes.angle, axes.normal);
  return axes;
}

// As rotateBy turns it.
AcGeVector3d turned(const AcGeVector3d& v, const Axes& axes) { return axes.turn * v; }

bool endsWith(const CString& text, const char* tail) {
  const int n = static_cast<int>(std::char_traits<char>::length(tail));
  return text.GetLength() >= n && text.Right(n) == tail;
}

}  // namespace

// Adds the row's and the sheet's own offset, each scaled and turned, to the field's insert point.
// With a field at (10, 10), normal Z, angle 0, scale 1, row offset (0, 5) and own offset (2, 0),
// the result is (12, 15).
AcGePoint3d TRV_CMeshPlaced::getInsertPt() const {
  const TRV_CAcMeshField* field = getMeshField();
  const Axes axes = axesOf(field);
  AcGeMatrix3d system;
  system.setCoordSystem(AcGePoint3d::kOrigin, axes.x, axes.y, axes.normal);
  AcGeVector3d row = m_pMeshRow != nullptr ? m_pMeshRow->getDisplacement() : AcGeVector3d();
  // A rectangular field keeps its row offsets in world terms already.
  if (field == nullptr || field->getRectangular() == 0) row = system * row;
  // Here the sheets of a row follow one another along y while their x still holds the distance
  // along the row, so the parts trade places: an own offset (2, 0) acts as (0, 2).
  const bool swapped = field != nullptr && field->getDisplace2nd() == 1;
  AcGeVector3d own = swapped ? AcGeVector3d(m_Displacement.y, m_Displacement.x, 0.0)
                             : AcGeVector3d(m_Displacement.x, m_Displacement.y, 0.0);
  own = system * own;
  const AcGePoint3d origin = field != nullptr ? field->getPtInsert() : AcGePoint3d::kOrigin;
  return origin + turned(row * axes.scale, axes) + turned(own * axes.scale, axes);
}

// Corner 0 is the insert point, 1 lies one length away along y, 2 one width away along x, and 3
// both.
AcGePoint3d TRV_CMeshPlaced::getCornerPt(TRV_CNBEnums::CornerPT k) const {
  const TRV_CAcMeshField* field = getMeshField();
  const Axes axes = axesOf(field);
  double length = m_RealLength, width = m_RealWidth;
  // m_ShownLength replaces one side only. The extract decides which; the type ending counts only
  // when there is no extract.
  if (isAStirrup() != 0 && m_ShownAngle >= 0.0 && m_ShownIndex >= 0) {
    bool alongLength = true;
    const TRV_CBarMark* extract = m_LabelSubLabel.first.IsEmpty() ? nullptr : getExtract();
    if (extract != nullptr)
      alongLength = extract->getSMLong() != 0;
    else if (field != nullptr && endsWith(field->getMesh().getType(), "-BT"))
      alongLength = false;
    (alongLength ? length : width) = m_ShownLength;
  }
  const AcGePoint3d insert = getInsertPt();
  const AcGeVector3d alongL = turned(axes.y * (axes.scale * length), axes);
  const AcGeVector3d alongW = turned(axes.x * (axes.scale * width), axes);
  switch (static_cast<int>(k)) {
    case 1:
      return insert + alongL;
    case 2:
      return insert + alongW;
    case 3:
      return insert + alongW + alongL;
    default:
      return insert;
  }
}
