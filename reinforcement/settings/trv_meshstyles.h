#pragma once
// Mesh styles by name: the dictionary "TRV_MESHSTYLE" of the named-objects dictionary maps
// names to TRV_CMeshStyle objects. It is created on demand with five standard styles, of
// which "STANDARD" is the actual one. The mesh drawing looks its style up here and applies
// it with TRV_CMeshStyle::set_MeshLine and set_Textstyle.
#include "AcadStatus.h"
#include "CString.h"
#include "trv_rein_api.h"

class AcDbDatabase;
class AcDbDictionary;
class TRV_CMeshStyle;

// The entry of the named-objects dictionary that holds the mesh styles.
inline constexpr const char* kTrvMeshStyleDictionary = "TRV_MESHSTYLE";

// "STANDARD".
TRV_REIN_API CString GetDefaultName();

// Makes sure db holds the dictionary with at least the standard styles: a missing
// dictionary is created (not while UNDO or REDO runs) and an empty one is filled. Once per
// document, with the companion application loaded, a dictionary whose "STANDARD" entry came
// back as a proxy is emptied first, so that it is filled afresh.
TRV_REIN_API void init_MeshStyle(AcDbDatabase* db);

// The style of that name in db, closed again, or null when db, the dictionary or the name
// is missing (a missing dictionary is said on the command line). Styles stay resident after
// close, so callers read them through the pointer.
TRV_REIN_API TRV_CMeshStyle* get_MeshStyleObj(CString name, AcDbDatabase* db);
// The actual style of the working database.
TRV_REIN_API TRV_CMeshStyle* get_MeshStyleObj();
// The name of the working database's actual style: the first entry, in the dictionary's
// order, whose actual flag is set; "STANDARD" when there is none.
TRV_REIN_API Acad::ErrorStatus get_actualMeshStyle(CString& name);

// Empties the dictionary (open for read) when its "STANDARD" entry is a proxy; the removed
// objects are not erased.
void clear_ProxyMeshStyles(AcDbDictionary* dictionary);
