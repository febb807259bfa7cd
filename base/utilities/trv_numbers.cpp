// Angle, rounding and number-text helpers, and the plausibility checks of values.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcGeMatrix2d.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint2d.h"
#include "AcGeVector2d.h"
#include "AcGeVector3d.h"
#include "AdsTypes.h"
#include "CString.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_utilities.h"

namespace {

// A precision beyond this adds nothing a double holds, and a negative or huge one (LUPREC
// comes from the drawing) would make no valid or a runaway text.
int clampedPrecision(int decimals) { return std::clamp(decimals, 0, 16); }

// The original runtime's atoi: no digits give 0, values beyond int stop at its limits.
int atoiClamped(const char* text) {
  const long long value = std::strtoll(text, nullptr, 10);
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The caller's buffer must hold the text, as with the original's sprintf.
void copyText(const CString& text, char* buffer) {
  const auto size = static_cast<std::size_t>(text.GetLength()) + 1;
  std::memcpy(buffer, static_cast<const char*>(text), size);
}

bool finiteDouble(double x) { return x >= -DBL_MAX && x <= DBL_MAX; }

}  // namespace

double trv_wmod(double angle) {
  double reduced = angle - GL_2PI * std::floor(angle / GL_2PI);
  // A tiny negative angle gives 2pi - tiny, which rounds to 2pi itself: that is 0.
  if (reduced >= GL_2PI) reduced = 0.0;
  return reduced;
}

double trv_round(double x, int decimals) {
  const double factor = std::pow(10.0, decimals);
  const double v = x * factor;
  const double whole = v >= 0.0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
  return whole / factor;
}

double trv_round1(double x, double step) {
  if (step <= GL_EPS) return x;
  const double quotient = (x + GL_EPS) / step;
  // Room for the integer digits of any double.
  char text[DBL_MAX_10_EXP + 8] = "";
  if (trv_rtos1(quotient, 0, text) != RTNORM)
    trvAssertFailed("trv_rtos1 ( zahl, 0, strZahl ) == RTNORM", __FILE__, __LINE__);
  return atoiClamped(text) * step;
}

int trv_rtos1(double x, int decimals, char* buffer) {
  if (buffer == nullptr) return RTERROR;
  if (decimals < 0) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    decimals = db != nullptr ? db->luprec() : 4;  // a new drawing's LUPREC
  }
  CString text;
  text.Format("%0.*f", clampedPrecision(decimals), x);
  copyText(text, buffer);
  return RTNORM;
}

char* trv_ftos(double x, short minDecimals, short decimals, char* buffer) {
  if (buffer == nullptr) return nullptr;
  CString text;
  text.Format("%.*f", clampedPrecision(decimals), x);
  const int point = text.Find('.');
  if (point >= 0) {
    const int keep = std::max<int>(minDecimals, 0);
    int length = text.GetLength();
    while (length - point - 1 > keep && text[length - 1] == '0') --length;
    if (length - point - 1 == 0) length = point;
    text = text.Left(length);
  }
  copyText(text, buffer);
  return buffer;
}

void trv_pzzpRX(const AcGePoint3d& p1, const AcGePoint3d& p2, double t, AcGePoint3d& out) {
  out = p1 + t * (p2 - p1);
}

void trv_get_nvec(double normal[3]) {
  AcGeVector3d z = AcGeVector3d::kZAxis;
  if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase())
    z = db->ucsxdir().crossProduct(db->ucsydir()).normal();
  normal[0] = z.x;
  normal[1] = z.y;
  normal[2] = z.z;
}

int trvDBGChk(double value) { return finiteDouble(value) ? 1 : 0; }

int trvDBGChk(float value) { return value >= -FLT_MAX && value <= FLT_MAX ? 1 : 0; }

int trvDBGChk(const AcGePoint2d& point) { return finiteDouble(point.x) && finiteDouble(point.y); }

int trvDBGChk(const AcGePoint3d& point) {
  return finiteDouble(point.x) && finiteDouble(point.y) && finiteDouble(point.z);
}

int trvDBGChk(const AcGeVector2d& vector) {
  return finiteDouble(vector.x) && finiteDouble(vector.y);
}

int trvDBGChk(const AcGeVector3d& vector) {
  return finiteDouble(vector.x) && finiteDouble(vector.y) && finiteDouble(vector.z);
}

int trvDBGChk(const AcGeMatrix2d& matrix) {
  for (const auto& row : matrix.entry)
    for (double value : row)
      if (!finiteDouble(value)) return 0;
  return 1;
}

int trvDBGChk(const AcGeMatrix3d& matrix) {
  for (const auto& row : matrix.entry)
    for (double value : row)
      if (!finiteDouble(value)) return 0;
  return 1;
}
