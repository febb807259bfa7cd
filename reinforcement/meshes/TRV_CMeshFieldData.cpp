// The label distances of a mesh field in one viewport, an entry of the field's per-viewport
// map (no version of their own).
//
//  #  item                    DWG     DXF
//  1  label distances 0, 1    Double  40
#include "TRV_CMeshFieldData.h"

#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_nestedrecord.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\meshflvrdbx";
bool s_CheckRunning = false;

}  // namespace

struct TRV_CMeshFieldData::Record {
  static constexpr const char* kSource = ::kSource;

  template <class Io, class Self>
  static void fields(Io& io, Self& data) {
    for (auto& value : data.m_DistLabelMem) io.real(40, value);
  }
};

Acad::ErrorStatus TRV_CMeshFieldData::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, 0);
}

Acad::ErrorStatus TRV_CMeshFieldData::dwgInFields(AcDbDwgFiler* filer, long version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

Acad::ErrorStatus TRV_CMeshFieldData::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, 0);
}

Acad::ErrorStatus TRV_CMeshFieldData::dxfInFields(AcDbDxfFiler* filer, long version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

void TRV_CMeshFieldData::check() const {
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  for (double value : m_DistLabelMem)
    if (trvDBGChk(value) == 0) trvAssertFailed("trvDBGChk(m_DistLabelMem[i])", kSource, __LINE__);
}
