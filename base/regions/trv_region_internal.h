#pragma once
// Helpers shared by the source files of the region and its two subclasses.
#include "AcArray.h"
#include "AcDbObjectId.h"
#include "AcadStatus.h"
#include "CString.h"

class AcDbDxfFiler;
class AcDbObject;
struct resbuf;

namespace trv_region {

// The file name the region's assertion boxes report.
constexpr const char* kAssertFile = "\\src\\basedbx\\trv_ssc";

// The assertion box for a failed host call, reported at the given line.
void assertStatus(Acad::ErrorStatus es, int line);
// The value through the host's printf (labels are "%6.2f").
CString formatValue(const char* format, double value);
// The next DXF item when it has the expected group code. Otherwise the item is pushed
// back, the filer's error is set to eInvalidDxfCode with the region records' message
// (versionGroup: the version's wording) and false is answered.
bool readExpectedGroup(AcDbDxfFiler* filer, int code, resbuf& item, bool versionGroup);
// After a good DWG read: the object's id enters the working drawing's list once, unless
// the object is in no database or in another one, or enter is false.
void enterReadObject(const AcDbObject* object, AcArray<AcDbObjectId>& (*list)(), bool enter);
// The value through a format that must hold exactly one "%d" and nothing else to convert;
// any other text is printed as it is, followed by the value.
CString formatOneInt(const CString& format, int value);
// The double as an int, clamped to the int range (0 for a value that is no number).
int clampToInt(double value);

}  // namespace trv_region
