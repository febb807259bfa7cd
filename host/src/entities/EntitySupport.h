#pragma once
// Small pieces the host entities share: write access, normals, caller-owned text copies,
// thickness in boxes and the common listing lines.
#include <cstring>
#include <string>

#include "AcDbEntity.h"
#include "AcDbExtents.h"
#include "AcUt.h"

namespace host::entities {

// Asserts write access and marks the graphics modified: every geometry setter starts here.
inline void beginChange(AcDbEntity* entity) {
  entity->assertWriteEnabled();
  entity->recordGraphicsModified();
}

// The unit vector of a normal; false for a zero vector.
inline bool unitNormal(const AcGeVector3d& in, AcGeVector3d& out) {
  const double length = in.length();
  if (!(length > 0.0)) return false;
  out = in / length;
  return true;
}

// A copy that the caller frees with acad_free.
inline char* callerCopy(const std::string& text) {
  char* copy = static_cast<char*>(acad_malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// The box grown by the extrusion of its contents along the normal.
inline void addThickness(AcDbExtents& extents, const AcGeVector3d& normal, double thickness) {
  if (thickness == 0.0 || extents.isEmpty()) return;
  const AcGeVector3d shift = normal * thickness;
  const AcGePoint3d low = extents.minPoint(), high = extents.maxPoint();
  extents.addPoint(low + shift);
  extents.addPoint(high + shift);
}

// The image of a normal under a matrix (the inverse transpose, so that it stays normal to
// the image of its plane), unit length; false when the matrix flattens the plane.
bool transformNormal(const AcGeMatrix3d& xform, const AcGeVector3d& normal, AcGeVector3d& result);

// Listing lines in the host's layout: a label right-aligned in 18 columns, then the value.
void listPoint(const char* label, const AcGePoint3d& point);
void listVector(const char* label, const AcGeVector3d& vector);
void listValue(const char* label, double value);
void listText(const char* label, const char* text);

}  // namespace host::entities
