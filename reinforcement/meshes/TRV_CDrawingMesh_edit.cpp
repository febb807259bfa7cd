// Editing a drawing mesh bar by bar, its matrices and the helpers of its dimensions.
#include <algorithm>

#include "AcGeLineSeg3d.h"
#include "AcGeVector3d.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CDrawingMesh.h"
#include "gl_tolerances.h"
#include "trv_modulefunctions.h"

namespace {

// Sorts single bars into the two bar sets of a drawing mesh, removes them again, builds the matrix
// that places the mesh and compares bars for its dimensions. addBar() picks the set by direction
// and asks isLongEnough() for crossings with the other set, while deleteBar() finds its bar
// through the tolerant operator==. The free functions further down work on pairs of neighbouring
// or given bars.
constexpr double kEpsF = 0.0011920928955078125;

bool samePoint(const AcGePoint3d& a, const AcGePoint3d& b, double tol) {
  return gl_equal(a.x, b.x, tol) && gl_equal(a.y, b.y, tol) && gl_equal(a.z, b.z, tol);
}

double barLength(const TRV_CPtsDiam& bar) { return bar.m_Start.distanceTo(bar.m_End); }

}  // namespace

bool TRV_CPtsDiam::operator==(const TRV_CPtsDiam& other) const {
  return samePoint(m_Start, other.m_Start, kEpsF) && samePoint(m_End, other.m_End, kEpsF) &&
         gl_equal(m_Diameter, other.m_Diameter, kEpsF);
}

int TRV_CDrawingMesh::addBar(const TRV_CPtsDiam& bar) {
  const AcGeVector3d d = bar.m_End - bar.m_Start;
  AcGeTol tol = AcGeContext::gTol;
  tol.setEqualVector(tol.equalVector() * 1000.0);
  // A list mesh takes any bar; other meshes only bars that cross two of the other set, so an
  // empty one takes none.
  const bool listMesh =
      m_pOwner != nullptr && m_pOwner->getMesh().kindOfMesh() == TRV_CNBEnums::kListMesh;
  std::vector<TRV_CPtsDiam>* sets[2] = {&m_YBars, &m_XBars};
  for (int k = 0; k < 2; ++k) {
    std::vector<TRV_CPtsDiam>& set = *sets[k];
    // An empty set has no direction yet, so the bar is compared with itself and passes. The first
    // bar of a list mesh therefore joins the Y bars, and the first one not parallel to it the X
    // bars.
    const AcGeVector3d reference = set.empty() ? d : set.front().m_End - set.front().m_Start;
    if (!reference.isParallelTo(d, tol)) continue;
    // 1 - k names the other set, since isLongEnough() takes 0 for the Y bars and 1 for the X bars.
    if (listMesh || isLongEnough(bar, 1 - k) != 0) {
      set.push_back(bar);
      return 1;
    }
  }
  return 0;
}

int TRV_CDrawingMesh::isLongEnough(const TRV_CPtsDiam& bar, int set) const {
  const AcGeLineSeg3d line(bar.m_Start, bar.m_End);
  int count = 0;
  for (const TRV_CPtsDiam& other : set == 0 ? m_YBars : m_XBars) {
    AcGePoint3d crossing;
    if (line.intersectWith(AcGeLineSeg3d(other.m_Start, other.m_End), crossing)) ++count;
    if (count > 1) break;
  }
  return count > 1 ? 1 : 0;
}

void TRV_CDrawingMesh::deleteBar(const TRV_CPtsDiam& bar) {
  for (std::vector<TRV_CPtsDiam>* set : {&m_YBars, &m_XBars}) {
    // operator== leaves m_Flag out, and just the first match goes, Y bars before X bars; an equal
    // second bar stays.
    const auto found = std::find(set->begin(), set->end(), bar);
    if (found != set->end()) {
      set->erase(found);
      return;
    }
  }
}

void TRV_CDrawingMesh::invertYBarSequence() { std::reverse(m_YBars.begin(), m_YBars.end()); }

void TRV_CDrawingMesh::invertXBarSequence() { std::reverse(m_XBars.begin(), m_XBars.end()); }

double TRV_CDrawingMesh::getNmCorrect() const {
  return m_pOwner != nullptr ? m_pOwner->getNmCorrect() : 1.0;
}

void TRV_CDrawingMesh::getTransformMat(AcGeMatrix3d& matrix, int inverse,
                                       const AcGePoint3d* base) const {
  // Without an owner the mesh lies unturned in the XY plane.
  double angle = m_pOwner != nullptr ? m_pOwner->getAngle() : 0.0;
  const AcGeVector3d normal = m_pOwner != nullptr ? m_pOwner->normal() : AcGeVector3d::kZAxis;
  AcGePoint3d p;
  if (base != nullptr)
    p = *base;
  else if (m_pOwner != nullptr)
    p = m_pOwner->getPtInsert();
  AcGeVector3d t = p.asVector();
  if (inverse != 0) {
    angle = -angle;
    t = -t;
  }
  const AcGeMatrix3d r = AcGeMatrix3d::rotation(angle, normal, p);
  const AcGeMatrix3d s = AcGeMatrix3d::scaling(getNmCorrect(), p);
  const AcGeMatrix3d m = AcGeMatrix3d::translation(t);
  // The rightmost matrix acts first: forward, a point is shifted by p, then scaled and turned
  // about p; with inverse the turn comes first and the shift last.
  matrix = inverse != 0 ? m * s * r : r * s * m;
}

int equalBar(const TRV_CPtsDiam& a, const TRV_CPtsDiam& b) {
  return gl_equal(barLength(a), barLength(b), kEpsF) && gl_equal(a.m_Diameter, b.m_Diameter) &&
                 a.m_Flag == b.m_Flag
             ? 1
             : 0;
}

int equalDist(const TRV_CPtsDiam& a, const TRV_CPtsDiam& b, double& dist) {
  AcGePoint3d foot;
  trv_LotRX(a.m_Start, b.m_Start, b.m_End, foot);
  const double x = a.m_Start.distanceTo(foot);
  // dist is input and output: below GL_EPS it counts as not set and takes the distance found.
  // Starting from 0, a distance of 150 is stored and gives 1; a following 200 gives 0.
  if (dist < GL_EPS) {
    dist = x;
    return 1;
  }
  return gl_equal(dist, x) ? 1 : 0;
}

void copyNonZero(const std::vector<TRV_CPtsDiam>& bars, std::vector<const TRV_CPtsDiam*>& out) {
  // bars must not be empty. out is appended to and points into bars, so its entries hold only
  // while that vector stays unchanged.
  out.push_back(&bars.front());
  for (size_t i = 1; i < bars.size(); ++i) {
    double dist = 0.0;
    equalDist(bars[i], bars[i - 1], dist);
    if (dist > GL_EPS) out.push_back(&bars[i]);
  }
}

bool TRV_CDimPts::operator()(const AcGePoint3d& a, const AcGePoint3d& b) const {
  const double ca[3] = {a.x, a.y, a.z};
  const double cb[3] = {b.x, b.y, b.z};
  // The first coordinate that differs decides: (0, 5, 9) comes before (0, 7, 1).
  for (int i = 0; i < 3; ++i)
    if (!gl_equal(ca[i], cb[i])) return cb[i] - ca[i] > GL_EPS;
  return false;
}
