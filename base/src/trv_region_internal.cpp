// Helpers shared by the region's and its subclasses' source files.
#include "trv_region_internal.h"

#include <climits>
#include <cmath>

#include "AcDbDxfFiler.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObject.h"
#include "AdsTypes.h"
#include "trv_moduleglue.h"

namespace trv_region {

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kAssertFile, line);
}

CString formatValue(const char* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

// On a mismatch the item goes back to the filer, so the next read sees it again, and the filer
// carries the error. The versionGroup flag changes the message text and nothing else.
bool readExpectedGroup(AcDbDxfFiler* filer, int code, resbuf& item, bool versionGroup) {
  const Acad::ErrorStatus es = filer->readItem(&item);
  if (es == Acad::eOk && item.restype == code) return true;
  if (es == Acad::eOk) filer->pushBackItem();
  if (versionGroup)
    filer->setError(Acad::eInvalidDxfCode, "nError: expected object version group code %d", code);
  else
    filer->setError(Acad::eInvalidDxfCode, "nError: expected group code %d", code);
  return false;
}

void enterReadObject(const AcDbObject* object, AcArray<AcDbObjectId>& (*list)(),
                                 bool enter) {
  const AcDbObjectId id = object->objectId();
  // Objects without a valid id, or from a database other than the working one, are not listed.
  if (id.isNull() || !id.isValid()) return;
  if (object->database() != acdbHostApplicationServices()->workingDatabase()) return;
  AcArray<AcDbObjectId>& ids = list();
  if (ids.contains(id) || !enter) return;
  ids.append(id);
}

// The value replaces a lone %d and is otherwise appended: with 5, "Row %d" and "Row" both give
// "Row 5". Text such as "50%" is passed as an argument, giving "50% 5", so a stray percent sign is
// never read as a conversion.
CString formatOneInt(const CString& format, int value) {
  const char* text = format;
  int conversions = 0;
  bool onlyD = true;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c != '%') continue;
    ++conversions;
    if (c[1] != 'd') onlyD = false;
  }
  CString result;
  if (conversions == 1 && onlyD)
    result.Format(text, value);
  else
    result.Format("%s %d", text, value);
  return result;
}

// Converting NaN or an out-of-range double to int is undefined, so these cases are settled before
// the cast. The rest is cut toward zero: -2.7 gives -2.
int clampToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

}  // namespace trv_region
