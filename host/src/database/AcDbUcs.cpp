/*
 * Converts points and vectors between the user (UCS), world (WCS) and object (ECS) coordinate
 * systems. Each conversion builds a frame of an origin and three perpendicular unit axes, from the
 * database's UCS or from a normal, then applies it one way or the other. Conversions between UCS
 * and ECS go through world coordinates. A frame that cannot be built makes the call return zero,
 * or kFalse for the matrix.
 */
#include "AcDbUcs.h"

#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcGeMatrix3d.h"

namespace {

struct Frame {
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
};

// A vector too short to have a direction comes back as it was with ok false; nothing is divided by
// a length near zero.
AcGeVector3d unit(const AcGeVector3d& v, bool& ok) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  ok = length > 1e-12;
  return ok ? AcGeVector3d(v.x / length, v.y / length, v.z / length) : v;
}

AcGeVector3d cross(const AcGeVector3d& a, const AcGeVector3d& b) {
  return AcGeVector3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Only the X direction is taken as stored. Z is X cross Y, and Y is then rebuilt from both, so a
// skewed pair still gives right angles: X (1,0,0) with Y (1,1,0) yields Z (0,0,1) and Y (0,1,0).
// Parallel directions leave no Z and fail. Without a database the frame is the world's.
bool ucsFrame(AcDbDatabase* db, Frame& f) {
  if (db == nullptr) db = acdbHostApplicationServices()->workingDatabase();
  f.origin = db ? db->ucsorg() : AcGePoint3d();
  bool okX = true, okZ = true;
  f.x = unit(db ? db->ucsxdir() : AcGeVector3d(1, 0, 0), okX);
  f.z = unit(cross(f.x, db ? db->ucsydir() : AcGeVector3d(0, 1, 0)), okZ);
  f.y = cross(f.z, f.x);
  return okX && okZ;
}

// The arbitrary-axis rule of the drawing format.
bool ecsFrame(const ads_point normal, Frame& f) {
  bool ok = true;
  f.origin = AcGePoint3d();
  f.z = unit(AcGeVector3d(normal[0], normal[1], normal[2]), ok);
  if (!ok) return false;
  // The helper axis must not be near parallel to the normal, or the cross product fades. Normal
  // (0,0,1) takes world Y and gives X (1,0,0); normal (1,0,0) takes world Z and gives X (0,1,0).
  const AcGeVector3d w = (std::fabs(f.z.x) < 1.0 / 64 && std::fabs(f.z.y) < 1.0 / 64)
                             ? AcGeVector3d(0, 1, 0)
                             : AcGeVector3d(0, 0, 1);
  f.x = unit(cross(w, f.z), ok);
  f.y = cross(f.z, f.x);
  return ok;
}

void toWorld(const Frame& f, const ads_point from, ads_point to, bool vector) {
  // Copied first, so that from and to may be the same array.
  const double p[3] = {from[0], from[1], from[2]};
  for (int i = 0; i < 3; ++i) {
    const double o[3] = {f.origin.x, f.origin.y, f.origin.z};
    const double ax[3] = {f.x.x, f.x.y, f.x.z}, ay[3] = {f.y.x, f.y.y, f.y.z},
                 az[3] = {f.z.x, f.z.y, f.z.z};
    to[i] = (vector ? 0.0 : o[i]) + p[0] * ax[i] + p[1] * ay[i] + p[2] * az[i];
  }
}

void fromWorld(const Frame& f, const ads_point from, ads_point to, bool vector) {
  AcGeVector3d d(from[0], from[1], from[2]);
  if (!vector) d = AcGeVector3d(d.x - f.origin.x, d.y - f.origin.y, d.z - f.origin.z);
  // Dot products with the axes undo toWorld because the axes are perpendicular and of unit length.
  const double r[3] = {d.x * f.x.x + d.y * f.x.y + d.z * f.x.z,
                       d.x * f.y.x + d.y * f.y.y + d.z * f.y.z,
                       d.x * f.z.x + d.y * f.z.y + d.z * f.z.z};
  to[0] = r[0];
  to[1] = r[1];
  to[2] = r[2];
}

}  // namespace

int acdbUcs2Wcs(const ads_point from, ads_point to, Adesk::Boolean vector) {
  Frame ucs;
  if (!ucsFrame(nullptr, ucs)) return 0;
  toWorld(ucs, from, to, vector);
  return 1;
}

int acdbWcs2Ucs(const ads_point from, ads_point to, Adesk::Boolean vector) {
  Frame ucs;
  if (!ucsFrame(nullptr, ucs)) return 0;
  fromWorld(ucs, from, to, vector);
  return 1;
}

int acdbWcs2Ecs(const ads_point from, ads_point to, const ads_point normal, Adesk::Boolean vector) {
  Frame ecs;
  if (!ecsFrame(normal, ecs)) return 0;
  fromWorld(ecs, from, to, vector);
  return 1;
}

int acdbEcs2Wcs(const ads_point from, ads_point to, const ads_point normal, Adesk::Boolean vector) {
  Frame ecs;
  if (!ecsFrame(normal, ecs)) return 0;
  toWorld(ecs, from, to, vector);
  return 1;
}

int acdbUcs2Ecs(const ads_point from, ads_point to, const ads_point normal, Adesk::Boolean vector) {
  ads_point world;
  return acdbUcs2Wcs(from, world, vector) && acdbWcs2Ecs(world, to, normal, vector);
}

int acdbEcs2Ucs(const ads_point from, ads_point to, const ads_point normal, Adesk::Boolean vector) {
  ads_point world;
  return acdbEcs2Wcs(from, world, normal, vector) && acdbWcs2Ucs(world, to, vector);
}

Adesk::Boolean acdbUcsMatrix(AcGeMatrix3d& matrix, AcDbDatabase* db) {
  Frame ucs;
  if (!ucsFrame(db, ucs)) return Adesk::kFalse;
  // The axes become the columns and the origin the fourth column, so the matrix takes UCS to
  // world; the identity supplies the bottom row. On failure the caller's matrix is left untouched.
  matrix = AcGeMatrix3d::kIdentity;
  const double axes[3][3] = {{ucs.x.x, ucs.y.x, ucs.z.x}, {ucs.x.y, ucs.y.y, ucs.z.y},
                             {ucs.x.z, ucs.y.z, ucs.z.z}};
  const double origin[3] = {ucs.origin.x, ucs.origin.y, ucs.origin.z};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) matrix.entry[i][j] = axes[i][j];
    matrix.entry[i][3] = origin[i];
  }
  return Adesk::kTrue;
}
