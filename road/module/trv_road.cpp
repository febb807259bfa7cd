#include "trv_road.h"

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AfxWin.h"
#include "TRV_COStream.h"
#include "trv_moduleglue.h"

namespace {

// Makes the module's own resources current for the time of one lookup.
class OwnResources {
 public:
  OwnResources() : m_Previous(AfxGetResourceHandle()) { AfxSetResourceHandle(trvModuleInstance()); }
  ~OwnResources() { AfxSetResourceHandle(m_Previous); }
  OwnResources(const OwnResources&) = delete;
  OwnResources& operator=(const OwnResources&) = delete;

 private:
  HINSTANCE m_Previous;
};

bool loadOwn(UINT id, CString& text) {
  const OwnResources own;
  return text.LoadString(id) != 0;
}

// The German text of each id, passed as the fallback.
const char* germanText(TRV_RoadString id) {
  switch (id) {
    case kStrContinuous: return "AUSGEZOGEN";
    case kStrDashed: return "STRICHLINIE";
    case kStrDashDot: return "STRICHPUNKT";
    case kStrLeft: return "links";
    case kStrRight: return "rechts";
    case kStrAxis: return "Achse";
    case kStrGradient: return "Gradiente";
  }
  return "";
}

}  // namespace

// Replaces the glue's quiet loader: a missing text is announced on the command line, so a
// damaged resource file shows before anyone wonders about a linetype.
CString trvLoadString(UINT id, CString fallback) {
  CString text;
  if (loadOwn(id, text)) return text;
  const char* const stars = "****************************************************";
  trvBeep << stars << endl;
  trvBeep << setFormat("Achtung String \"%s\" nicht gefunden") << static_cast<const char*>(fallback)
          << endl;
  trvBeep << stars << endl;
  return fallback;
}

CString trvRoadString(TRV_RoadString id) { return trvLoadString(id, germanText(id)); }

CString trvRoadStringQuiet(TRV_RoadString id) {
  CString text;
  if (loadOwn(id, text)) return text;
  return germanText(id);
}

void trvv_provideExplodeLayer(const char* name) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (db == nullptr) return;
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectId layer;
  const bool present = table->getAt(name, layer) == Acad::eOk;
  if (!present && table->upgradeOpen() == Acad::eOk) {
    auto* record = new AcDbLayerTableRecord();
    record->setName(name);
    if (table->add(layer, record) == Acad::eOk) record->close();
    else delete record;
  }
  table->close();
}
