// Helpers shared by the region's and its subclasses' source files.
#include "trv_region_internal.h"

#include <climits>
#include <cmath>
#include <map>
#include <unordered_map>

#include "AcDbDxfFiler.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObject.h"
#include "AdsTypes.h"
#include "TRV_CDocData.h"
#include "trv_moduleglue.h"
#include "trv_utilities.h"

namespace trv_region {

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kAssertFile, line);
}

CString formatValue(const char* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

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

namespace {

// Where each id of a list stands, so that reading a drawing does not scan the list once per
// region. Anyone may change the lists, so the index takes in what was appended since it last
// looked, and starts again when the part it knows was cut or changed at its ends; a hit is
// checked against the list itself.
struct ListIndex {
  int length = 0;            // ids [0, length) are indexed
  AcDbObjectId first, last;  // the list's ids 0 and length - 1 when they were indexed
  std::unordered_map<AcDbObjectId, int> positions;
};

bool listHolds(const AcArray<AcDbObjectId>& ids, ListIndex& index, AcDbObjectId id) {
  const int length = ids.length();
  const AcDbObjectId* items = ids.asArrayPtr();
  if (index.length > length ||
      (index.length > 0 && (items[0] != index.first || items[index.length - 1] != index.last)))
    index = ListIndex();
  for (int i = index.length; i < length; ++i) index.positions.emplace(items[i], i);
  index.length = length;
  if (length > 0) {
    index.first = items[0];
    index.last = items[length - 1];
  }
  const auto found = index.positions.find(id);
  if (found == index.positions.end()) return false;
  if (found->second < length && items[found->second] == id) return true;
  index = ListIndex();  // moved since it was indexed
  return ids.contains(id);
}

}  // namespace

void enterReadObject(const AcDbObject* object, AcArray<AcDbObjectId>& (*list)(),
                                 bool enter) {
  const AcDbObjectId id = object->objectId();
  if (id.isNull() || !id.isValid()) return;
  if (object->database() != acdbHostApplicationServices()->workingDatabase()) return;
  AcArray<AcDbObjectId>& ids = list();
  // One index per list of the working drawing; it goes with the drawing.
  static TRV_CDocData<std::map<const void*, ListIndex>> s_indexes;
  if (listHolds(ids, s_indexes.get()[&ids], id) || !enter) return;
  ids.append(id);
}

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

int clampToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

}  // namespace trv_region
