#include "EntitySupport.h"

#include "HostCommandLine.h"
#include "HostText.h"

namespace host::entities {

bool transformNormal(const AcGeMatrix3d& xform, const AcGeVector3d& normal, AcGeVector3d& result) {
  AcGeVector3d x;
  AcGeContext::gOrthoVector(normal, x);
  const AcGeVector3d y = normal.crossProduct(x);
  const AcGeVector3d image = (xform * x).crossProduct(xform * y);
  const double length = image.length();
  if (!(length > 0.0)) return false;
  // A reflection turns x' x y' against the image of the normal's side.
  result = image / length * (xform.det() < 0.0 ? -1.0 : 1.0);
  return true;
}

void listPoint(const char* label, const AcGePoint3d& point) {
  acutPrintf("%18s  X=%10.4f  Y=%10.4f  Z=%10.4f\n", label, point.x, point.y, point.z);
}

void listVector(const char* label, const AcGeVector3d& vector) {
  acutPrintf("%18s  X=%10.4f  Y=%10.4f  Z=%10.4f\n", label, vector.x, vector.y, vector.z);
}

void listValue(const char* label, double value) { acutPrintf("%18s %10.4f\n", label, value); }

// A drawing's text, its controls (line ends included) escaped: the listing's lines are its own.
void listText(const char* label, const char* text) {
  host::printShown("%18s %s\n", label, host::escapedText(text).c_str());
}

}  // namespace host::entities
