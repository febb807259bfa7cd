#pragma once
// The curve queries of the host's curves, computed once for all of them: a curve is a chain
// of pieces (HostCurveMath.h) with the curve's own parameter laid over them. Lines, arcs,
// circles, rays, construction lines and both polyline kinds build their chains exactly;
// any other curve is sampled through its own getPointAtParam.
#include <vector>

#include "AcDb.h"
#include "AcGeArrays.h"
#include "AcadStatus.h"
#include "HostCurveMath.h"

class AcDbEntity;
class AcDbExtents;
class AcDbPolyline;
class AcDb2dPolyline;
class AcGePlane;

namespace host::entities {

// The status of a curve query on a polyline without vertices.
constexpr Acad::ErrorStatus kNoVertices = static_cast<Acad::ErrorStatus>(153);

// A piece carrying the curve parameters [c0, c1]: curve parameter c is the piece parameter
// lower + (c - c0) * scale.
struct ChainPiece {
  host::curve::CurvePiece piece;
  double c0;
  double c1;
  double scale;
};

struct CurveChain {
  std::vector<ChainPiece> pieces;
  bool closed = false;
  // Whether extending continues the first piece before its start and the last after its end.
  bool extendStart = true;
  bool extendEnd = true;

  // Maps [c0, c1] onto the piece's own bounds (identity scale for unbounded pieces).
  void add(const host::curve::CurvePiece& piece, double c0, double c1);
  void addScaled(const host::curve::CurvePiece& piece, double c0, double c1, double scale);

  bool empty() const { return pieces.empty(); }
  double startParam() const { return pieces.front().c0; }
  double endParam() const { return pieces.back().c1; }
  double length() const;

  Acad::ErrorStatus pointAtParam(double param, AcGePoint3d& point) const;
  Acad::ErrorStatus firstDeriv(double param, AcGeVector3d& deriv) const;
  Acad::ErrorStatus secondDeriv(double param, AcGeVector3d& deriv) const;
  Acad::ErrorStatus distAtParam(double param, double& dist) const;
  Acad::ErrorStatus paramAtDist(double dist, double& param) const;
  // eInvalidInput for a point that is not on the curve.
  Acad::ErrorStatus paramAtPoint(const AcGePoint3d& point, double& param) const;
  Acad::ErrorStatus closestPoint(const AcGePoint3d& point, AcGePoint3d& closest, bool extend,
                                 double* param = nullptr) const;
  // The curve point whose projection along the direction comes closest to the point's.
  Acad::ErrorStatus projectedClosestPoint(const AcGePoint3d& point, const AcGeVector3d& direction,
                                          AcGePoint3d& closest, bool extend) const;
  void addToExtents(AcDbExtents& extents) const;
  // The pieces as intersection operands, the open ends continued when extending.
  std::vector<host::curve::CurvePiece> operands(bool extend) const;

 private:
  // The piece holding the parameter (taken round a closed chain); null when it is outside.
  const ChainPiece* locate(double& param) const;
};

// Chains of the polyline kinds, built from their vertices (defined with the classes).
void buildPolylineChain(const AcDbPolyline& polyline, CurveChain& chain);
void build2dPolylineChain(const AcDb2dPolyline& polyline, CurveChain& chain);

// The chain of an entity: the host curves exactly, a viewport as its paper outline, any
// other curve sampled (256 chords) through its parameters. False without a curve form.
bool curveChainOf(const AcDbEntity* entity, CurveChain& chain);

// intersectWith for host entities: the points where the two chains meet, each once, on this
// entity, appended. The projected form meets them as seen along the plane's normal and
// answers the points on this entity. eInvalidInput for a null entity; an entity without a
// curve form meets nothing.
Acad::ErrorStatus intersectEntities(const AcDbEntity* self, const AcDbEntity* other, AcDb::Intersect type,
                                    AcGePoint3dArray& points, const AcGePlane* projection = nullptr);

// The AcDbCurve queries answered from an entity's chain; `empty` is the status for an
// entity without one (a polyline without vertices). Ends that do not exist (a ray's end)
// answer eNotApplicable.
Acad::ErrorStatus queryStartParam(const AcDbEntity* e, double& param, Acad::ErrorStatus empty);
Acad::ErrorStatus queryEndParam(const AcDbEntity* e, double& param, Acad::ErrorStatus empty);
Acad::ErrorStatus queryStartPoint(const AcDbEntity* e, AcGePoint3d& point, Acad::ErrorStatus empty);
Acad::ErrorStatus queryEndPoint(const AcDbEntity* e, AcGePoint3d& point, Acad::ErrorStatus empty);
Acad::ErrorStatus queryPointAtParam(const AcDbEntity* e, double param, AcGePoint3d& point, Acad::ErrorStatus empty);
Acad::ErrorStatus queryParamAtPoint(const AcDbEntity* e, const AcGePoint3d& point, double& param,
                                    Acad::ErrorStatus empty);
Acad::ErrorStatus queryDistAtParam(const AcDbEntity* e, double param, double& dist, Acad::ErrorStatus empty);
Acad::ErrorStatus queryParamAtDist(const AcDbEntity* e, double dist, double& param, Acad::ErrorStatus empty);
Acad::ErrorStatus queryDistAtPoint(const AcDbEntity* e, const AcGePoint3d& point, double& dist,
                                   Acad::ErrorStatus empty);
Acad::ErrorStatus queryPointAtDist(const AcDbEntity* e, double dist, AcGePoint3d& point, Acad::ErrorStatus empty);
Acad::ErrorStatus queryFirstDeriv(const AcDbEntity* e, double param, AcGeVector3d& deriv, Acad::ErrorStatus empty);
Acad::ErrorStatus queryFirstDeriv(const AcDbEntity* e, const AcGePoint3d& point, AcGeVector3d& deriv,
                                  Acad::ErrorStatus empty);
Acad::ErrorStatus querySecondDeriv(const AcDbEntity* e, double param, AcGeVector3d& deriv, Acad::ErrorStatus empty);
Acad::ErrorStatus querySecondDeriv(const AcDbEntity* e, const AcGePoint3d& point, AcGeVector3d& deriv,
                                   Acad::ErrorStatus empty);
Acad::ErrorStatus queryClosestPoint(const AcDbEntity* e, const AcGePoint3d& point, AcGePoint3d& closest,
                                    bool extend, Acad::ErrorStatus empty);
Acad::ErrorStatus queryProjectedClosestPoint(const AcDbEntity* e, const AcGePoint3d& point,
                                             const AcGeVector3d& direction, AcGePoint3d& closest, bool extend,
                                             Acad::ErrorStatus empty);

}  // namespace host::entities

// Defines a curve class's queries and intersections over its chain, one line each.
#define HOST_DEFINE_CHAIN_CURVE_QUERIES(CLASS, EMPTY)                                                        \
  Acad::ErrorStatus CLASS::getStartParam(double& p) const { return host::entities::queryStartParam(this, p, EMPTY); } \
  Acad::ErrorStatus CLASS::getEndParam(double& p) const { return host::entities::queryEndParam(this, p, EMPTY); }     \
  Acad::ErrorStatus CLASS::getStartPoint(AcGePoint3d& p) const {                                             \
    return host::entities::queryStartPoint(this, p, EMPTY);                                                      \
  }                                                                                                          \
  Acad::ErrorStatus CLASS::getEndPoint(AcGePoint3d& p) const { return host::entities::queryEndPoint(this, p, EMPTY); } \
  Acad::ErrorStatus CLASS::getPointAtParam(double c, AcGePoint3d& p) const {                                 \
    return host::entities::queryPointAtParam(this, c, p, EMPTY);                                                 \
  }                                                                                                          \
  Acad::ErrorStatus CLASS::getParamAtPoint(const AcGePoint3d& p, double& c) const {                          \
    return host::entities::queryParamAtPoint(this, p, c, EMPTY);                                                 \
  }                                                                                                          \
  Acad::ErrorStatus CLASS::getDistAtParam(double c, double& d) const {                                       \
    return host::entities::queryDistAtParam(this, c, d, EMPTY);                                                  \
  }                                                                                                          \
  Acad::ErrorStatus CLASS::getParamAtDist(double d, double& c) const {                                       \
    return host::entities::queryParamAtDist(this, d, c, EMPTY);                                                  \
  }                                                                                                          \
  Acad::ErrorStatus CLASS::getDistAtPoint(const AcGePoint3d& p, double& d) const {                           \
    return host::entities::queryDistAtPoint(this, p, d, EMPTY);                                                  \
  }                                                                                                          \
  Acad::ErrorStatus CLASS::getPointAtDist(double d, AcGePoint3d& p) const {                                  \
    return host::entities::queryPointAtDist(this, d, p, EMPTY);                                                  \
  }                                                                                                          \
  Acad::ErrorStatus CLASS::getFirstDeriv(double c, AcGeVector3d& v) const {                                  \
    return host::entities::queryFirstDeriv(this, c, v, EMPTY);                                                   \
  }                                                                                                          \
  Acad::ErrorStatus CLASS::getFirstDeriv(const AcGePoint3d& p, AcGeVector3d& v) const {                      \
    return host::entities::queryFirstDeriv(this, p, v, EMPTY);                                                   \
  }                                                                                                          \
  Acad::ErrorStatus CLASS::getSecondDeriv(double c, AcGeVector3d& v) const {                                 \
    return host::entities::querySecondDeriv(this, c, v, EMPTY);                                                  \
  }                                                                                                          \
  Acad::ErrorStatus CLASS::getSecondDeriv(const AcGePoint3d& p, AcGeVector3d& v) const {                     \
    return host::entities::querySecondDeriv(this, p, v, EMPTY);                                                  \
  }                                                                                                          \
  Acad::ErrorStatus CLASS::getClosestPointTo(const AcGePoint3d& p, AcGePoint3d& q, Adesk::Boolean extend)     \
      const {                                                                                                \
    return host::entities::queryClosestPoint(this, p, q, extend != Adesk::kFalse, EMPTY);                        \
  }                                                                                                          \
  Acad::ErrorStatus CLASS::getClosestPointTo(const AcGePoint3d& p, const AcGeVector3d& n, AcGePoint3d& q,     \
                                             Adesk::Boolean extend) const {                                  \
    return host::entities::queryProjectedClosestPoint(this, p, n, q, extend != Adesk::kFalse, EMPTY);            \
  }                                                                                                          \
  Acad::ErrorStatus CLASS::intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& pts, \
                                         int, int) const {                                                   \
    return host::entities::intersectEntities(this, other, type, pts);                                            \
  }                                                                                                          \
  Acad::ErrorStatus CLASS::intersectWith(const AcDbEntity* other, AcDb::Intersect type,                      \
                                         const AcGePlane& plane, AcGePoint3dArray& pts, int, int) const {   \
    return host::entities::intersectEntities(this, other, type, pts, &plane);                                    \
  }
