// The older-version warning, linetype-name helpers, the companion function lookup and the
// parameter records.
#include "trv_utilities.h"

#include <cstring>
#include <map>

#include "AcDbDxfFiler.h"
#include "AcDbObject.h"
#include "AcRxDynamicLinker.h"
#include "AcUt.h"
#include "AfxWin.h"
#include "WinModules.h"
#include "trv_moduleglue.h"

namespace {

// Whether the warning was shown: once while the library is loaded, for all drawings.
bool newVersionWarningShown = false;

// Applications looked for by the warning (names compared exactly) and whether they were
// loaded then.
std::map<CString, bool>& loadedApplicationCache() {
  // Built on the first call and then shared by the warning and its reset.
  static std::map<CString, bool> cache;
  return cache;
}

// The array and its strings belong to the caller. The loop therefore runs on after a match, since
// leaving early would leak the remaining names.
bool isApplicationLoaded(const CString& appName) {
  AcArray<char*>* names = acrxLoadedApps();
  if (names == nullptr) return false;
  bool found = false;
  for (int i = 0; i < names->length(); ++i) {
    if (!found && appName.CompareNoCase((*names)[i]) == 0) found = true;
    acad_free((*names)[i]);
  }
  delete names;
  return found;
}

}  // namespace

void trv_warnOnNewVersion(int storedVersion, int currentVersion, const CString& appName) {
  // Only a stored version below the current one warns: 3 against 5 goes on, 5 against 5 returns.
  if (storedVersion >= currentVersion || newVersionWarningShown) return;
  std::map<CString, bool>& cache = loadedApplicationCache();
  // Only a positive entry is trusted. After a negative one the host is asked again, because the
  // application may have been loaded in the meantime.
  if (auto known = cache.find(appName); known != cache.end() && known->second) return;
  if (isApplicationLoaded(appName)) {
    cache[appName] = true;
    return;
  }
  cache[appName] = false;
  const CString text = trvLoadString(
      19,
      "The drawing contains objects stored by an older version of the modules. When you save "
      "the drawing, you will not be able to work on the file with the old version.");
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION, static_cast<UINT>(-1));
  // From here on calls return at the first test until trvResetNewVersionWarning clears the flag.
  newVersionWarningShown = true;
}

// Both have to be cleared: a remaining positive entry would still suppress the warning for its
// application after the flag is reset.
void trvResetNewVersionWarning() {
  newVersionWarningShown = false;
  loadedApplicationCache().clear();
}

// Works in place and returns the same pointer, so the text must be writable. Only trailing blanks
// go, tabs stay; a text of blanks alone becomes empty.
char* trv_strim(char* text) {
  if (text == nullptr) return nullptr;
  std::size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == ' ') --length;
  text[length] = '\0';
  return text;
}

bool trv_convertableToAscii(const CString&) { return true; }

// Rewrites the prefixed and German spellings in place, then classifies: 1 for by block, 2 for by
// layer, 0 for other names. VONLAYER becomes bylayer and gives 2, while ByLayer gives 2 and keeps
// its spelling.
int trv_check_By_Von(CString& linetypeName, int) {
  if (linetypeName.CompareNoCase("_BYLAYER") == 0 || linetypeName.CompareNoCase("VONLAYER") == 0)
    linetypeName = "bylayer";
  else if (linetypeName.CompareNoCase("_BYBLOCK") == 0 ||
           linetypeName.CompareNoCase("VONBLOCK") == 0)
    linetypeName = "byblock";
  if (linetypeName.CompareNoCase("byblock") == 0) return 1;
  if (linetypeName.CompareNoCase("bylayer") == 0) return 2;
  return 0;
}

void trv_getLocalizedLinetype(CString name, CString& englishName, CString& localName) {
  // The check rewrites its argument, so it gets a copy, and both outputs then receive the
  // normalised spelling.
  CString normalised = name;
  if (trv_check_By_Von(normalised, 0) != 0) {
    englishName = normalised;
    localName = normalised;
    return;
  }
  if (name.IsEmpty()) {
    englishName = "CONTINUOUS";
    localName = "CONTINUOUS";
    return;
  }
  // German standard names, their English names and the string of the current language.
  struct Linetype {
    const char* german;
    const char* english;
    UINT stringId;
  };
  static const Linetype kLinetypes[] = {
      {"AUSGEZOGEN", "CONTINUOUS", 40}, {"STRICHLINIE", "DASHED", 41},
      {"VERDECKT", "HIDDEN", 42},       {"MITTE", "CENTER", 43},
      {"PHANTOM", "PHANTOM", 44},       {"PUNKT", "DOT", 45},
      {"STRICHPUNKT", "DASHDOT", 46},   {"RAND", "BORDER", 47},
      {"GETRENNT", "DIVIDE", 48},
  };
  // Only the German column is searched. A name that is not in it, such as DASHED, leaves both
  // outputs as the caller passed them, so they should be preset.
  for (const Linetype& linetype : kLinetypes) {
    if (name.CompareNoCase(linetype.german) != 0) continue;
    englishName = linetype.english;
    localName = trvLoadString(linetype.stringId, linetype.german);
    return;
  }
}

void* trvGetARXFunctPtr(const char* moduleName, const char* functionName) {
  if (moduleName == nullptr || functionName == nullptr) return nullptr;
  // The module reference taken here is not released, which keeps the returned address valid. The
  // caller has to cast it to the function's real signature.
  HMODULE module = LoadLibraryA(moduleName);
  if (module == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(module, functionName));
}

// Value-initialises both members, so plain numbers or pointers among them start at zero instead of
// being indeterminate.
TRV_CParsData::TRV_CParsData() : m_Value(), m_Flag() {}
TRV_CParsData::TRV_CParsData(const TRV_CParsData& other) = default;
TRV_CParsData& TRV_CParsData::operator=(const TRV_CParsData& other) = default;
TRV_CParsData::~TRV_CParsData() = default;

TRV_CSavepars1::TRV_CSavepars1() = default;
TRV_CSavepars1::TRV_CSavepars1(const TRV_CSavepars1& other) : TRV_CParsData(other) {}
TRV_CSavepars1& TRV_CSavepars1::operator=(const TRV_CSavepars1& other) {
  TRV_CParsData::operator=(other);
  return *this;
}
TRV_CSavepars1::~TRV_CSavepars1() = default;

// ---- records ----

bool trvWritesOnlyTheObjectPart(const AcDbObject* object, AcDbDxfFiler* filer) {
  AcDb::AcDbDwgVersion version = AcDb::kDHL_CURRENT;
  AcDb::MaintenanceReleaseVersion maintenance = AcDb::kMReleaseCurrent;
  Acad::ErrorStatus es = filer->dwgVersion(version, maintenance);
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, __LINE__);
  // For these older formats the base part is written here and true tells the caller that nothing
  // more should follow. For newer ones nothing is written and false is returned.
  if (version > AcDb::kDHL_1012) return false;
  // The qualified name bypasses virtual dispatch. A plain call would run the override of the
  // derived class instead of the base part alone.
  es = object->AcDbObject::dxfOutFields(filer);
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, __LINE__);
  return true;
}
