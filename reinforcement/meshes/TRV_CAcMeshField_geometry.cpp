// Where the field and its labels lie: corner points, drawn size, MPOS arrows, the second face
// of a side view, label distances, the block it lies in and whether a view cuts it.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "AcDbViewport.h"
#include "AcGeContext.h"
#include "AcGePlane.h"
#include "AcGiCommonDraw.h"
#include "AcUt.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_COStream.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_meshfunctions.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_utilities.h"

namespace {

// Derives the field's points from its insert point, normal, angle and size, and answers questions
// that rest on them. getCornerPts is the base: it takes its size from the edited mesh or from
// getDrawnSize, and its corner order (0 to 1 the width, 0 to 3 the length in plan) supplies the
// axes for getMPOSArrow and isA3dSectionView. getMPOSArrow and getMPOSEndPoint convert between a
// point and a stored distance and angle. Two methods leave state behind: getDistLabel flips its
// selector on each call, and kindOfBlock keeps its last answer.
constexpr double kEpsF = 0.0011920928955078125;
// An MPOS block whose size was never drawn stands as 0.6 by 0.4 round its insert point.
constexpr double kMposHalfX = 0.3, kMposHalfY = 0.2;

// -FLT_MAX marks a distance that was never stored, so 0 and ordinary negative distances count as
// set.
bool isUnset(double value) { return gl_equal(value, -FLT_MAX, GL_EPS); }

// A divisor that is no usable scale counts as 1.
double usableScale(double scale) { return std::isfinite(scale) && scale > GL_EPS ? scale : 1.0; }

bool sameVector(const AcGeVector3d& a, const AcGeVector3d& b) {
  return gl_equal(a.x, b.x) && gl_equal(a.y, b.y) && gl_equal(a.z, b.z);
}

// Opposite vectors match too: (0,0,1) and (0,0,-1) describe the same line of sight.
bool alongEitherWay(const AcGeVector3d& a, const AcGeVector3d& b) { return sameVector(a, b) || sameVector(-a, b); }

bool endsWith(const CString& text, const char* tail) {
  const int n = static_cast<int>(std::strlen(tail));
  return text.GetLength() >= n && text.Right(n) == tail;
}

// The viewport a draw context looks through: its own in a viewport draw, else the
// companion's current one.
AcDbObjectId viewportOf(const AcGiCommonDraw* draw) {
  if (const AcGiViewportDraw* viewportDraw = AcGiViewportDraw::cast(draw)) return viewportDraw->viewportObjectId();
  return getCurViewportObjectIdDBX();
}

// Null when the field has no rows or its first row is empty, so callers test the result before
// use.
const TRV_CMeshPlaced* firstSheet(const TRV_CAcMeshField& field) {
  if (field.getSize() == 0 || field[0].getSize() == 0) return nullptr;
  return field[0][0];
}

}  // namespace

// Only a stirrup mesh outside the side and MPOS views differs from the stored size: one dimension
// becomes the first sheet's shown length. With length 5, width 2 and a shown length of 1.2, a type
// ending in "-BT" gives 5 replaced by 1.2, and another type, or an empty one, gives 2 replaced by
// 1.2.
void TRV_CAcMeshField::getDrawnSize(double& length, double& width) const {
  length = m_Length;
  width = m_Width;
  if (m_IsAStirrup == 0 || m_MeshView == 2 || m_MeshView == TRV_CNBEnums::kMPOS) return;
  const TRV_CMeshPlaced* first = firstSheet(*this);
  if (first == nullptr) return;
  const CString& type = m_Mesh.getType();
  (!type.IsEmpty() && endsWith(type, "-BT") ? length : width) = first->getShownLength();
}

// The caller provides room for at least four points. A view that none of the branches covers
// leaves them untouched, and the result is still 1. The factor counts only when scaled is not
// zero; without one the field's own correction applies.
int TRV_CAcMeshField::getCornerPts(AcGePoint3d* pts, int scaled, const double* factor) const {
  double length = 0.0, width = 0.0;
  if (m_pMesh4Edit != nullptr) {
    length = m_pMesh4Edit->getRealLength();
    width = m_pMesh4Edit->getRealWidth();
  } else {
    getDrawnSize(length, width);
  }
  const AcGeVector3d n = normal();
  const AcGeVector3d xDir = trv_GetArbitraryXAxis(n).normal();
  const AcGeVector3d yDir = n.crossProduct(xDir).normal();
  AcGeVector3d vX, vY;
  const int view = m_MeshView;
  if (view >= 0 && view <= 2) {
    vX = xDir * width;
    vY = yDir * length;
  } else if (view == TRV_CNBEnums::kMPOS) {
    // The stored MPOS size is a half extent, since the corners lie at the insert point plus and
    // minus vX and vY. Each component falls back on its default separately.
    const double sx = m_SizeMBMPOS.x >= GL_EPS ? m_SizeMBMPOS.x : kMposHalfX;
    const double sy = m_SizeMBMPOS.y >= GL_EPS ? m_SizeMBMPOS.y : kMposHalfY;
    vX = xDir * (sx * m_ViewportTBCorrection);
    vY = yDir * (sy * m_ViewportTBCorrection);
  }
  vX.rotateBy(m_Angle, n);
  vY.rotateBy(m_Angle, n);
  // The MPOS block already carries the viewport correction, so scaling it here would size it
  // twice.
  if (scaled != 0 && view != TRV_CNBEnums::kMPOS) {
    const double scale = factor != nullptr ? *factor : m_nmCorrection;
    vX *= scale;
    vY *= scale;
  }
  const AcGePoint3d& p = m_PtInsert;
  // While a mesh is being edited, the plan views start at that mesh's corner 0; the edge-on and
  // MPOS views stay at the insert point.
  const AcGePoint3d b =
      m_pMesh4Edit != nullptr ? m_pMesh4Edit->getCornerPt(static_cast<TRV_CNBEnums::CornerPT>(0)) : p;
  if (view == 0 || view == 1) {
    // In the field's own axes, with width 2, length 5, scale 1 and the base at the origin, the
    // corners run (0,0), (2,0), (2,5), (0,5).
    pts[0] = b;
    pts[1] = b + vX;
    pts[2] = b + vX + vY;
    pts[3] = b + vY;
  } else if (view == 2) {
    // Seen edge-on the field is one line, along its width or its length.
    const AcGeVector3d edge = m_SideView != 0 ? vX : vY;
    // Points 0 and 1 already carry the whole line; the other two only repeat its ends so that four
    // points are filled.
    pts[0] = p;
    pts[1] = p + edge;
    pts[2] = p + edge;
    pts[3] = m_SideView != 0 ? p : p + edge;
  } else if (view == TRV_CNBEnums::kMPOS) {
    pts[0] = p - vX - vY;
    pts[1] = p + vX - vY;
    pts[2] = p + vX + vY;
    pts[3] = p - vX + vY;
  }
  return 1;
}

AcGePoint3d TRV_CAcMeshField::getMPOSEndPoint(int index) const {
  // A bad index yields the insert point, hence an arrow without length instead of a read past the
  // array.
  if (index < 0 || index >= static_cast<int>(m_Arrows4MPOS.size())) return m_PtInsert;
  const TRV_CMPOSArrow& arrow = m_Arrows4MPOS[index];
  const AcGeVector3d n = normal();
  AcGeVector3d v;
  AcGeContext::gOrthoVector(n, v);
  v *= arrow.m_Dist * m_nmCorrection;
  // The stored angle is relative to the field, so adding m_Angle makes the arrows turn with it.
  v.rotateBy(m_Angle + arrow.m_Angle, n);
  return m_PtInsert + v;
}

TRV_CMPOSArrow TRV_CAcMeshField::getMPOSArrow(const AcGePoint3d& point) const {
  const AcGeVector3d v = point - m_PtInsert;
  TRV_CMPOSArrow arrow;
  // Stored distances are free of the correction: at a correction of 0.5 a point 1.0 away is stored
  // as 2.0, which getMPOSEndPoint multiplies by 0.5 again.
  arrow.m_Dist = v.length() / usableScale(m_nmCorrection);
  AcGePoint3d corners[4];
  getCornerPts(corners, 1);
  // Measured from the first edge, which is already turned by m_Angle, so the field's own angle is
  // not part of the stored one.
  arrow.m_Angle = trv_wmod((corners[1] - corners[0]).angleTo(v, normal()));
  return arrow;
}

int TRV_CAcMeshField::bothSides() const {
  return m_MeshView == 2 && std::fabs(m_DistBothSides) > GL_EPS ? 1 : 0;
}

// Shifts the first two points in place, so they must already hold the edge-on line, and a second
// call would shift them again.
void TRV_CAcMeshField::bothSidesPts(AcGePoint3d* pts) const {
  AcGeVector3d v = m_SideView != 0 ? AcGeVector3d(0.0, -m_DistBothSides, 0.0) : AcGeVector3d(m_DistBothSides, 0, 0);
  v.rotateBy(m_Angle, normal());
  v *= m_nmCorrection;
  pts[0] += v;
  pts[1] += v;
}

// Successive calls alternate between the two stored distances: from a selector of 1, the first
// call reads entry 0 and the next entry 1. An additional call would therefore swap the entries for
// the calls after it.
int TRV_CAcMeshField::getDistLabel(const AcGePoint3d* pts, double& distance, const AcGiCommonDraw* draw) const {
  const TRV_CMeshFieldData& entry = m_VpData.getData(draw);
  // Any other value from a file counts as 1, so the index stays 0 or 1.
  m_LabelDistSelector = m_LabelDistSelector == 0 ? 1 : 0;
  const double stored = entry.m_DistLabelMem[m_LabelDistSelector];
  if (isUnset(stored)) {
    if (TRV_CMeshField2ARX* companion = getProtExt()) {
      companion->getDistLabel(const_cast<TRV_CAcMeshField*>(this), pts, distance, draw);
      return 1;
    }
  }
  // A distance the caller passes in wins over the stored one; to receive the stored value it must
  // come in as -FLT_MAX.
  if (isUnset(distance)) distance = stored;
  return 1;
}

int TRV_CAcMeshField::findGSMarker(std::set<const TRV_CMeshPlaced*>& found, long marker) const {
  for (const TRV_CMeshRow& row : m_MeshRowArray) row.findGSMarker(found, marker);
  // Rows add to the caller's set, so entries already in it also make the result 1.
  return found.empty() ? 0 : 1;
}

int TRV_CAcMeshField::isLabelIn() const {
  std::set<const TRV_CMeshPlaced*> sheets;
  findGSMarker(sheets, -1);
  const std::set<CString>& visible = getStaticVisibleLabels();
  // One visible label is enough. An empty list of visible labels gives 0, which is why
  // commonDrawNotDragging tests for that case first.
  for (const TRV_CMeshPlaced* sheet : sheets)
    if (visible.count(sheet->getLabel()) != 0) return 1;
  return 0;
}

CString TRV_CAcMeshField::getNakedType() const {
  const CString& type = m_Mesh.getType();
  return m_IsAStirrup != 0 ? makeNakedSMType(type) : type;
}

double TRV_CAcMeshField::getNrMPOS4CPRM() const {
  // A stirrup MPOS block inside a running-metre frame would count the frame's layings; the
  // frames keep no lengths yet, so every block counts its own items.
  return m_NrMPOS;
}

int TRV_CAcMeshField::testPtOnPLane(const AcGePoint3d& point) const {
  // The tolerance is an absolute distance to either side of the plane: a point 0.001 off still
  // lies on it, one 0.002 off does not.
  return AcGePlane(m_PtInsert, normal()).distanceTo(point) < kEpsF ? 1 : 0;
}

// Without a recompute, for a field outside a drawing, or when no block name is found, the last
// kept kind is returned.
TRV_CNBEnums::KindOfBlock TRV_CAcMeshField::kindOfBlock(int recompute) {
  if (recompute != 0 && !objectId().isNull()) {
    if (const char* block = trv_BlockTable(this)) {
      const bool layout = strcasecmp(block, "*Model_Space") == 0 || strcasecmp(block, "*Paper_Space") == 0;
      m_KindOfBlock = layout ? TRV_CNBEnums::kNoBlock : TRV_CNBEnums::kStdBlock;
    }
  }
  return static_cast<TRV_CNBEnums::KindOfBlock>(m_KindOfBlock);
}

// A plan-view field counts as cut when its labels do not face along its normal but do face along
// the viewport's direction. With normal (0,0,1), label normal (0,-1,0) and direction (0,-1,0) the
// result is 1. On a result of 0 the side is not written.
int TRV_CAcMeshField::isA3dSectionView(const AcGiCommonDraw* draw, TRV_CNBEnums::SideView* side) const {
  if (m_MeshView != 0 && m_MeshView != 1) return 0;
  const TRV_CMeshPlaced* first = firstSheet(*this);
  if (first == nullptr) return 0;
  const AcGeVector3d labels = first->getTextBlockVecs(draw).getNormal();
  const AcGeVector3d n = normal();
  if (alongEitherWay(n, labels)) return 0;
  const AcDbObjectId viewportId = viewportOf(draw);
  if (!viewportId.isValid()) return 0;
  AcGeVector3d direction;
  {
    TRV_DAVTransactionManager scope(viewportId.database());
    AcDbObject* object = nullptr;
    const Acad::ErrorStatus es = scope.getObject(object, viewportId, AcDb::kForRead);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    const AcDbViewport* viewport = AcDbViewport::cast(object);
    // This also catches a failed open, where the object is still null after the assertion.
    if (viewport == nullptr) return 0;
    direction = viewport->viewDirection();
  }
  if (!alongEitherWay(labels, direction)) return 0;
  if (side != nullptr) {
    AcGePoint3d corners[4];
    getCornerPts(corners, 1);
    // Only directions matter here, so the scaling of the corners drops out. Looking along the
    // length gives side 1, along the width 0, and along neither 2.
    const AcGeVector3d eL = (corners[3] - corners[0]).normal();
    const AcGeVector3d eW = (corners[1] - corners[0]).normal();
    *side = static_cast<TRV_CNBEnums::SideView>(alongEitherWay(eL, direction) ? 1 : alongEitherWay(eW, direction) ? 0 : 2);
  }
  return 1;
}

TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CAcMeshField& field) {
  // String 316 is the fixed format "Total %s".
  const auto total = [](UINT id, const char* fallback) {
    // The quantity's name is put into the translated format, so "Breite" prints as "Gesamte
    // Breite".
    CString text;
    text.Format(static_cast<const char*>(trvLoadString(316, "Gesamte %s")),
                static_cast<const char*>(trvLoadString(id, fallback)));
    return text;
  };
  stream << "\n" << trvLoadString(515, "Einf\xFCgepunkt") << ":      " << field.getPtInsert();
  stream << "\n" << trvLoadString(317, "Normalenvektor") << ":    " << field.normal();
  stream << "\n" << trvLoadString(3623, "Winkel") << ":            " << field.getAngle();
  stream << "\n" << total(1593, "Breite") << ":    " << field.getWidth();
  stream << "\n" << total(5111, "L\xE4nge") << ":    " << field.getLength();
  stream << "\n" << trvLoadString(10652, "Benutzte Matte") << ":    " << field.getMesh();
  stream << "\n" << trvLoadString(10653, "Mattenreihen") << ":";
  for (int i = 0; i < field.getSize(); ++i)
    stream << "\n" << trvLoadString(10654, "Reihe Nr.") << ":  " << i + 1 << field[i];
  // The literal is split after \xDC because a hex escape takes in every hex digit that follows,
  // and the "b" would be read as one.
  const CString lap = "Min. " + trvLoadString(10372, "\xDC" "bergreifungsl\xE4nge");
  stream << "\n" << lap << " in X" << ": " << field.getMinLapLength(0);
  stream << "\n" << lap << " in Y" << ": " << field.getMinLapLength(1);
  stream << "\n" << trvLoadString(10630, "Versetzung") << ":                   " << field.getDisplace2nd();
  stream << "\n" << trvLoadString(318, "Rechteckig") << ":       " << field.getRectangular();
  return stream;
}
