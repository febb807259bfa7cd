// Label data of laid meshes and mesh rows per viewport, nested in the owner's record.
//
//  #  item              DWG     DXF  read when
//  1  m_MBView          Int32   90   always
//  2  m_LocationMB      Double  40   always
//  3  m_LocationDist    Double  40   version > 108
//  4  m_LocationAngle   Double  40   version > 108
//  5  m_DistLabel       Double  40   always
#include "TRV_CMeshRwPlData.h"

#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\nbmeshrwdbx";
constexpr TRV_FilingCheck filed(kSource);

bool s_CheckRunning = false;

void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, kSource, line);
}

template <class In>
Acad::ErrorStatus readData(TRV_CMeshRwPlData& data, In& in, long version) {
  in.readInt32(data.m_MBView);
  in.readDouble(data.m_LocationMB);
  if (version > 108) {
    in.readDouble(data.m_LocationDist);
    in.readDouble(data.m_LocationAngle);
  }
  in.readDouble(data.m_DistLabel);
  return in.status();
}

}  // namespace

Acad::ErrorStatus TRV_CMeshRwPlData::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    filed(filer->writeInt32(m_MBView));
    for (double value : {m_LocationMB, m_LocationDist, m_LocationAngle, m_DistLabel}) filed(filer->writeDouble(value));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CMeshRwPlData::dwgInFields(AcDbDwgFiler* filer, long version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, Acad::eDwgObjectImproperlyRead, [&] {
    TRV_DwgItemReader in(filer, kSource);
    return readData(*this, in, version);
  });
}

Acad::ErrorStatus TRV_CMeshRwPlData::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    filed(filer->writeInt32(trvDxfCode(90), m_MBView));
    for (double value : {m_LocationMB, m_LocationDist, m_LocationAngle, m_DistLabel})
      filed(filer->writeDouble(trvDxfCode(40), value));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CMeshRwPlData::dxfInFields(AcDbDxfFiler* filer, long version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    TRV_DxfItemReader in(filer, kSource);
    return readData(*this, in, version);
  });
}

void TRV_CMeshRwPlData::check() const {
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  assertThat(m_MBView == TRV_CNBEnums::kPosTypeSize || m_MBView == TRV_CNBEnums::kPosType ||
                 m_MBView == TRV_CNBEnums::kOnlyPos || m_MBView == TRV_CNBEnums::kUndefined,
             "m_MBView == TRV_CNBEnums::kPosTypeSize || m_MBView == TRV_CNBEnums::kPosType || m_MBView == "
             "TRV_CNBEnums::kOnlyPos || m_MBView == TRV_CNBEnums::kUndefined",
             1317);
  assertThat(m_LocationMB > -FLT_MAX && m_LocationMB < FLT_MAX, "m_LocationMB > -FLT_MAX && m_LocationMB < FLT_MAX",
             1318);
  assertThat(m_LocationDist > -FLT_MAX && m_LocationDist < FLT_MAX,
             "m_LocationDist > -FLT_MAX && m_LocationDist < FLT_MAX", 1319);
  assertThat(m_LocationAngle >= 0. && m_LocationAngle < 2 * GL_PI, "m_LocationAngle >= 0. && m_LocationAngle < M_2PI",
             1320);
  assertThat(trvDBGChk(m_DistLabel) != 0, "trvDBGChk(m_DistLabel)", 1321);
}
