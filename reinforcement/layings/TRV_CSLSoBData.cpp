// Label data of layings per viewport, nested in the owner's record: one Double (DXF 40),
// m_Angle4Block, in every version.
#include "TRV_CSLSoBData.h"

#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\rcsldbx";
constexpr TRV_FilingCheck filed(kSource);

bool s_CheckRunning = false;

}  // namespace

Acad::ErrorStatus TRV_CSLSoBData::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    filed(filer->writeDouble(m_Angle4Block));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CSLSoBData::dwgInFields(AcDbDwgFiler* filer, long /*version*/) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, Acad::eDwgObjectImproperlyRead, [&] {
    TRV_DwgItemReader in(filer, kSource);
    if (in.readDouble(m_Angle4Block)) m_Angle4Block = trv_wmod(m_Angle4Block);
    return in.status();
  });
}

Acad::ErrorStatus TRV_CSLSoBData::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    filed(filer->writeDouble(trvDxfCode(40), m_Angle4Block));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CSLSoBData::dxfInFields(AcDbDxfFiler* filer, long /*version*/) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    TRV_DxfItemReader in(filer, kSource);
    in.readDouble(m_Angle4Block);
    return in.status();
  });
}

void TRV_CSLSoBData::check() const {
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  if (!(m_Angle4Block >= 0. && m_Angle4Block <= 2 * GL_PI + GL_EPS))
    trvAssertFailed("m_Angle4Block >= 0. && m_Angle4Block <= M_2PI+GL_EPS", kSource, __LINE__);
}
