// Label data of layings per viewport, nested in the owner's record without a version word.
//
//  #  item                 DWG      DXF   read when
//  1  turn of the label    Double   40    always; DWG brings it into [0, 2 pi)
#include "TRV_CSLSoBData.h"

#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_utilities.h"
#include "trv_valuerecordfields.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\rcsldbx";

bool s_CheckRunning = false;

}  // namespace

struct TRV_CSLSoBData::Record {
  static constexpr const char* kSource = ::kSource;

  template <class Io, class Data>
  static void fields(Io& io, Data& data) {
    io.real(40, data.m_Angle4Block);
    if constexpr (Io::kReading && !Io::kDxf)
      if (io.ok()) data.m_Angle4Block = trv_wmod(data.m_Angle4Block);
  }
};

Acad::ErrorStatus TRV_CSLSoBData::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, kTrvValueRecordVersion);
}

Acad::ErrorStatus TRV_CSLSoBData::dwgInFields(AcDbDwgFiler* filer, long version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

Acad::ErrorStatus TRV_CSLSoBData::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, kTrvValueRecordVersion);
}

Acad::ErrorStatus TRV_CSLSoBData::dxfInFields(AcDbDxfFiler* filer, long version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

void TRV_CSLSoBData::check() const {
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  if (!(m_Angle4Block >= 0. && m_Angle4Block <= 2 * GL_PI + GL_EPS))
    trvAssertFailed("m_Angle4Block >= 0. && m_Angle4Block <= M_2PI+GL_EPS", kSource, __LINE__);
}
