// The placement of a drawing-mesh dimension, nested in the mesh field's record without a
// version word of its own.
//
//  #  item         DWG       DXF  filed when
//  1  distance     Double    40   always
//  2  text shift   Vector3d  210  always
//  3  direction    Int32     -    copy filers only
#include "TRV_CPosZMDim.h"

#include <type_traits>

#include "trv_recordfields.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\NBDRAWMB";

template <class Io, class Dim>
Acad::ErrorStatus dimFields(Io&& io, Dim& dim) {
  io.real(40, dim.m_Dist);
  io.vector(210, dim.m_TextShift);
  // The direction is worked out again at each drawing; only a copy takes it along.
  if constexpr (!std::decay_t<Io>::kDxf) {
    if (io.filerType() == AcDb::kCopyFiler) io.int32(90, dim.m_Direction);
  }
  return io.status();
}

}  // namespace

Acad::ErrorStatus TRV_CPosZMDim::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] { return dimFields(TRV_DwgOut(filer, kSource), *this); });
}

Acad::ErrorStatus TRV_CPosZMDim::dwgInFields(AcDbDwgFiler* filer, long /*version*/) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, Acad::eDwgObjectImproperlyRead,
                          [&] { return dimFields(TRV_DwgIn(filer, kSource), *this); });
}

Acad::ErrorStatus TRV_CPosZMDim::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] { return dimFields(TRV_DxfOut(filer, kSource), *this); });
}

Acad::ErrorStatus TRV_CPosZMDim::dxfInFields(AcDbDxfFiler* filer, long /*version*/) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] { return dimFields(TRV_DxfIn(filer, kSource), *this); });
}
