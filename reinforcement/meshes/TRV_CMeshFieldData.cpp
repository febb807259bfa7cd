#include "TRV_CMeshFieldData.h"

#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\meshflvrdbx";
constexpr TRV_FilingCheck filed(kSource);

bool s_CheckRunning = false;

}  // namespace

Acad::ErrorStatus TRV_CMeshFieldData::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    for (double value : m_DistLabelMem) filed(filer->writeDouble(value));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CMeshFieldData::dwgInFields(AcDbDwgFiler* filer, long /*version*/) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, Acad::eDwgObjectImproperlyRead, [&] {
    TRV_DwgItemReader in(filer, kSource);
    for (double& value : m_DistLabelMem) in.readDouble(value);
    return in.status();
  });
}

Acad::ErrorStatus TRV_CMeshFieldData::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    for (double value : m_DistLabelMem) filed(filer->writeDouble(trvDxfCode(40), value));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CMeshFieldData::dxfInFields(AcDbDxfFiler* filer, long /*version*/) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    TRV_DxfItemReader in(filer, kSource);
    for (double& value : m_DistLabelMem) in.readDouble(value);
    return in.status();
  });
}

void TRV_CMeshFieldData::check() const {
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  for (double value : m_DistLabelMem)
    if (trvDBGChk(value) == 0) trvAssertFailed("trvDBGChk(m_DistLabelMem[i])", kSource, __LINE__);
}
