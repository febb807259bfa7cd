#pragma once
// Small helpers that every module uses: the warning for objects of an older version,
// angle and number helpers, linetype-name helpers, database helpers, the lookup of a
// companion's exported function and plausibility checks of geometric values.
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "CString.h"
#include "trv_base_api.h"

class AcDbDatabase;
class AcDbDxfFiler;
class AcDbObject;
class AcDbEntity;
class AcGePoint2d;
class AcGeVector2d;
class AcGeVector3d;
class AcGeMatrix2d;
class AcGeMatrix3d;

// ---- version warning ----

// Called by record readers after reading their version, with the companion application
// that edits the class. Shows once while the library is loaded, the first time an older
// object is read whose companion is not loaded, that saving makes the drawing unusable for
// the older version.
TRV_BASE_API void trv_warnOnNewVersion(int storedVersion, int currentVersion,
                                       const CString& appName);
// Forgets that the warning was shown and which applications were found (tests only; not
// exported).
void trvResetNewVersionWarning();

// ---- records ----

// Whether a DXF writer files only the AcDbObject part of `object`: objects of the modules
// have no R12 form, so an R12 DXF gets their common part alone (and true).
TRV_BASE_API bool trvWritesOnlyTheObjectPart(const AcDbObject* object, AcDbDxfFiler* filer);

// ---- numbers ----

// The angle reduced by whole turns into [0, 2pi).
TRV_BASE_API double trv_wmod(double angle);
// x rounded to the number of decimals, halves away from zero.
TRV_BASE_API double trv_round(double x, int decimals);
// x rounded to a multiple of step; x itself for a step of GL_EPS or less.
TRV_BASE_API double trv_round1(double x, double step);
// x as text with the decimals (negative: the working drawing's LUPREC) into the caller's
// buffer; RTNORM, or RTERROR for a null buffer. Precisions are clamped to 0..16.
TRV_BASE_API int trv_rtos1(double x, int decimals, char* buffer);
// x as text with the decimals, trailing zeros dropped down to minDecimals and the point
// dropped with the last decimal. Answers the buffer.
TRV_BASE_API char* trv_ftos(double x, short minDecimals, short decimals, char* buffer);
// The point p1 + t (p2 - p1).
TRV_BASE_API void trv_pzzpRX(const AcGePoint3d& p1, const AcGePoint3d& p2, double t,
                             AcGePoint3d& out);
// The unit normal of the working drawing's UCS (world Z without a working drawing).
TRV_BASE_API void trv_get_nvec(double normal[3]);

// 1 when every component is a finite value of the type's range, else 0.
TRV_BASE_API int trvDBGChk(double value);
TRV_BASE_API int trvDBGChk(float value);
TRV_BASE_API int trvDBGChk(const AcGePoint2d& point);
TRV_BASE_API int trvDBGChk(const AcGePoint3d& point);
TRV_BASE_API int trvDBGChk(const AcGeVector2d& vector);
TRV_BASE_API int trvDBGChk(const AcGeVector3d& vector);
TRV_BASE_API int trvDBGChk(const AcGeMatrix2d& matrix);
TRV_BASE_API int trvDBGChk(const AcGeMatrix3d& matrix);

// ---- texts and linetype names ----

// Trailing blanks removed in place; answers the text.
TRV_BASE_API char* trv_strim(char* text);
TRV_BASE_API bool trv_convertableToAscii(const CString& text);
// Turns "_BYLAYER"/"VONLAYER" into "bylayer" and "_BYBLOCK"/"VONBLOCK" into "byblock"
// (any case); then 1 for "byblock", 2 for "bylayer", else 0. The second argument is unused.
TRV_BASE_API int trv_check_By_Von(CString& linetypeName, int);
// The English and the current-language name of a German standard linetype name. A name
// that is no such linetype leaves both outputs as they were.
TRV_BASE_API void trv_getLocalizedLinetype(CString name, CString& englishName,
                                           CString& localName);

// ---- database ----

// The name of the block that owns the entity, or null. The text stays valid while the
// library is loaded (the library keeps one copy of each name it answered).
TRV_BASE_API const char* trv_BlockTable(const AcDbEntity* entity);
// Appends the entity to the block and closes it: 1. 0 when the block cannot be opened (the
// entity is left alone) or the append fails (the entity is deleted); a box says which.
TRV_BASE_API int trv_AddToDatabaseDbx(AcDbEntity* entity, AcDbObjectId& newId,
                                      const AcDbObjectId& blockRecordId);
// The sub-dictionary of the named-objects dictionary, created when missing.
TRV_BASE_API AcDbObjectId trv_getDictId(const char* name, AcDbDatabase* db);
// The entry of a dictionary, not created; the null id when missing.
TRV_BASE_API AcDbObjectId trv_getDictId(const char* name, AcDbObjectId parentId);
// As the first, creating the dictionary inside a transaction.
TRV_BASE_API AcDbObjectId trv_getDictId(const CString& name, AcDbDatabase* db);

// ---- companions ----

// The address of a function exported by an already loaded module, or null.
TRV_BASE_API void* trvGetARXFunctPtr(const char* moduleName, const char* functionName);

// ---- parameter records ----

// Parameter records that the companions keep and copy; nothing in the modules reads their
// fields.
class TRV_BASE_API TRV_CParsData {
 public:
  TRV_CParsData();
  TRV_CParsData(const TRV_CParsData& other);
  TRV_CParsData& operator=(const TRV_CParsData& other);
  ~TRV_CParsData();

  CString m_Text[4];
  double m_Value[20];
  int m_Flag[10];
  AcGePoint3d m_Point[2];
};

class TRV_BASE_API TRV_CSavepars1 : public TRV_CParsData {
 public:
  TRV_CSavepars1();
  TRV_CSavepars1(const TRV_CSavepars1& other);
  TRV_CSavepars1& operator=(const TRV_CSavepars1& other);
  ~TRV_CSavepars1();
};
