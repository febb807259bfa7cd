#include "trv_rcstyles.h"

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGiCommonDraw.h"
#include "AcGiTextStyle.h"
#include "AcGiTextStyleRecord.h"
#include "AcUt.h"
#include "TRV_CBarMark2ARX.h"
#include "TRV_CModuleState.h"
#include "TRV_CRcStyle.h"
#include "TRV_CSimpleDocLockDBX.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_setupaccess.h"

namespace {

const char* const kSourceFile = "rcstyledbx";
constexpr double kSizeCap = 3.4028234663852886e35;
constexpr double kCappedSize = 0.00001;

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSourceFile, line);
}

AcDbDatabase* orWorking(AcDbDatabase* db) {
  return db != nullptr ? db : acdbHostApplicationServices()->workingDatabase();
}

// The lookup of both getters; the lock is the caller's.
TRV_CRcStyle* lookUp(const CString& name, AcDbDatabase* db, AcDb::OpenMode mode) {
  if (db == nullptr) return nullptr;
  TRV_CClosing<AcDbDictionary> named;
  Acad::ErrorStatus es = db->getNamedObjectsDictionary(named.out(), mode);
  assertStatus(es, __LINE__);
  if (es != Acad::eOk) return nullptr;
  TRV_CClosing<AcDbObject> entry;
  es = named->getAt(kTrvRcStyleDictionary, entry.out(), mode);
  auto* styles = es == Acad::eOk ? AcDbDictionary::cast(entry.get()) : nullptr;
  if (styles == nullptr) {
    acutPrintf("\nUnable to access rcStyle dictionary");
    if (entry.get() != nullptr) assertStatus(entry.close(), __LINE__);
    assertStatus(named.close(), __LINE__);
    return nullptr;
  }
  assertStatus(named.close(), __LINE__);
  TRV_CClosing<AcDbObject> object;
  es = styles->getAt(name, object.out(), mode);
  assertStatus(entry.close(), __LINE__);
  if (es != Acad::eOk || object.get() == nullptr) return nullptr;
  // Another class under the name is no style; it is closed again all the same.
  TRV_CRcStyle* style = TRV_CRcStyle::cast(object.get());
  assertStatus(object.close(), __LINE__);
  return style;
}

}  // namespace

CString GetDefaultRcName() { return "RC_STANDARD"; }

const TRV_CRcStyle* get_RcStyleObj(const CString& name, AcDbDatabase* db) {
  if (TRV_CBarMark2ARX* companion = TRV_CModuleState::getBarMarkProtExt()) companion->prepareRcStyles();
  TRV_CSimpleDocLockDBX lock;
  return lookUp(name, orWorking(db), AcDb::kForRead);
}

TRV_CRcStyle* get_RcStyleObjNc(const CString& name, AcDbDatabase* db) {
  if (TRV_CBarMark2ARX* companion = TRV_CModuleState::getBarMarkProtExt()) companion->prepareRcStyles();
  db = orWorking(db);
  TRV_CSimpleDocLockDBX lock(db);
  return lookUp(name, db, AcDb::kForWrite);
}

double getScaledTextSize(const AcGiCommonDraw* draw, double factor, double height) {
  double size = factor * height;
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  const bool layoutCurrent = working != nullptr && !working->tilemode();
  if (AcGiViewportDraw::cast(draw) != nullptr && layoutCurrent) {
    // -1 (the remembered viewport no longer opens) or a scale that is not a number would
    // give negative or meaningless sizes; 0 still gives the capped size below.
    double viewportScale = getViewportScale(draw);
    if (!(viewportScale >= 0.0)) viewportScale = 1.0;
    size /= viewportScale;
  } else
    size *= trv_getDwgScaleFromSetup(working) / 1000.0;
  if (size > kSizeCap) size = kCappedSize;
  return size;
}

Acad::ErrorStatus trv_fromAcDbTextStyle(AcGiTextStyle& style, const char* name) {
  // Loads the whole record, or the default for a name the drawing lacks: a text never keeps
  // the style of the text drawn before it.
  return fromAcDbTextStyle(style, name);
}
