#pragma once
// How the modules read and set the drawing's setup object (TRV_CObjSetup.h): accessors by
// database, caches of the values read while drawing, the registry defaults of a new
// drawing and the conversion between metres and drawing units.
//
// A null database is the working database. The drawing scale, the Z direction and the
// angle are cached per database; their setters, and the LISP list of the object, make the
// cache stale.
#include "AcDbObjectId.h"
#include "AcGeVector3d.h"
#include "AcadStatus.h"
#include "CString.h"
#include "trv_base_api.h"

class AcDbDatabase;

// The setup object under "TARPLAN" / "SETUP" of the named-objects dictionary. Outside UNDO
// and REDO a missing object is created with the defaults, and a proxy (a drawing of a newer
// version) is replaced by a default object after a hint; during them nothing is created or
// removed. The null id when there is none.
// A "TARPLAN" that came with the drawing but names no setup object under "SETUP" is damage:
// the drawing's own setup object is named there again when "TARPLAN" owns one, else a default
// one is made, and either is told to the reader of the drawing.
TRV_BASE_API AcDbObjectId trv_setupDictId(AcDbDatabase* db);
// Runs that repair once the drawing is read (null: the working drawing), so that the damage
// belongs to the read, and replaces a proxy under "SETUP" then, outside any draw. Where the root's
// "TARPLAN" entry leads to a setup object nothing else is looked at; otherwise the drawing is
// walked once. A dictionary that holds a setup object while the entry is missing, null or
// dangling, under another key or names another object is named "TARPLAN" again, as damage (the
// first whose SETUP entry names a setup object, then by handle, each named where there are
// several); an object of another application the entry named stays as it came. Where the drawing
// holds no setup object, the default one is made then, in a "TARPLAN" of its own, when an entity
// of a module will draw with it; a drawing without such entities is left as it is.
void trvCheckSetupEntry(AcDbDatabase* db);

// ---- getters; each answers its default when there is no setup object ----

// Masstab, cached; the cache (0.0 until filled) without a setup object; 1.0 for an object
// of another class.
TRV_BASE_API double trv_getDwgScaleFromSetup(AcDbDatabase* db);
TRV_BASE_API bool trv_getSmallMmFromSetup(AcDbDatabase* db);
// ScaleFacToMeter, not cached; 1.0 without a setup object.
TRV_BASE_API double trv_getScaleFacFromSetup(AcDbDatabase* db);
// SetupZDir, cached (the Z axis until filled).
TRV_BASE_API AcGeVector3d trv_getSetupZDirFromSetup(AcDbDatabase* db);
// SetupAng, cached; the cache (-1.0 until filled) without a setup object; 0.0 for an
// object of another class.
TRV_BASE_API double trv_getSetupAngFromSetup(AcDbDatabase* db);
// LayDefFile into out; out unchanged without a setup object and while UNDO or REDO runs.
TRV_BASE_API void trv_getLayDefFile(CString& out, AcDbDatabase* db);
TRV_BASE_API bool trv_getByLayerOnlyFromSetup(AcDbDatabase* db);
TRV_BASE_API bool trv_getDispCoorZvalFromSetup(AcDbDatabase* db);
TRV_BASE_API bool trv_getSaveProxyFromSetup(AcDbDatabase* db);
// "" without a setup object, "POS0" for an object of another class.
TRV_BASE_API CString trv_getLastPosition(AcDbDatabase* db);

// ---- setters: eOk, or eNotApplicable when no setup object opens for write ----

TRV_BASE_API Acad::ErrorStatus trv_setDwgScaleToSetup(const double& scale, AcDbDatabase* db);
TRV_BASE_API Acad::ErrorStatus trv_setSmallMmToSetup(const bool& smallMm, AcDbDatabase* db);
TRV_BASE_API Acad::ErrorStatus trv_setScaleFacToSetup(const double& factor, AcDbDatabase* db);
// These two change nothing (and answer eOk) while UNDO or REDO runs.
TRV_BASE_API Acad::ErrorStatus trv_setSetupZDirToSetup(const AcGeVector3d& zDir, AcDbDatabase* db);
TRV_BASE_API Acad::ErrorStatus trv_setSetupAngToSetup(const double& angle, AcDbDatabase* db);
TRV_BASE_API Acad::ErrorStatus trv_setByLayerOnlyToSetup(const bool& byLayerOnly, AcDbDatabase* db);
TRV_BASE_API Acad::ErrorStatus trv_setDispCoorZvalToSetup(const bool& dispCoorZval,
                                                          AcDbDatabase* db);
// The stored flag only; the document's save-proxy flag (TRV_CSaveProxyDbx.h) stays.
TRV_BASE_API Acad::ErrorStatus trv_setSaveProxyToSetup(const bool& saveProxy, AcDbDatabase* db);
TRV_BASE_API Acad::ErrorStatus trv_setLastPosition(const CString& lastPosition, AcDbDatabase* db);

// ---- units ----

// |units per metre| x metres.
TRV_BASE_API double trv_scaleFacFromMeter(double metres, AcDbDatabase* db);
// units / |units per metre|; a factor of GL_EPS or less is reported and counts as 1.0.
TRV_BASE_API double trv_scaleFacToMeter(double units, AcDbDatabase* db);

// ---- registry defaults of a new setup object (the current user's Tarplan setup key) ----

// "ScaleFacToMeter"; 1.0 when missing or not a positive number.
TRV_BASE_API double trv_getDefaultScaleFacToMeter();
TRV_BASE_API void trv_setDefaultScaleFacToMeter(double factor);
// "ModelMstb"; 25.0 when missing or not a positive number.
TRV_BASE_API double trv_getDefaultModelScale();
TRV_BASE_API void trv_setDefaultModelScale(double scale);
