#include "TRV_CCustomArrangement.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "trv_recorditems.h"

namespace {

// The assertion box names the style elements' source by this.
constexpr const char* kSource = "msobjdbx";
// Records before this version carry vectors 0 to 3 only.
constexpr long kFifthVectorSince = 400;

int storedVectors(long version) {
  return version >= kFifthVectorSince ? TRV_CCustomArrangement::kVectorCount
                                      : TRV_CCustomArrangement::kVectorCount - 1;
}

}  // namespace

Acad::ErrorStatus TRV_CCustomArrangement::dwgInFields(AcDbDwgFiler* filer, long version) {
  TRV_DwgItemReader in(filer, kSource);
  in.readBoolean(m_CustomArranged);
  for (int i = 0; i < storedVectors(version); ++i) in.readVector3d(m_Vectors[i]);
  return in.status();
}

Acad::ErrorStatus TRV_CCustomArrangement::dwgOutFields(AcDbDwgFiler* filer) const {
  trvCheckFiling(filer->writeBoolean(m_CustomArranged), kSource);
  for (const AcGeVector3d& vector : m_Vectors) trvCheckFiling(filer->writeVector3d(vector), kSource);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CCustomArrangement::dxfInFields(AcDbDxfFiler* filer, long version) {
  TRV_DxfItemReader in(filer, kSource);
  in.readInt16(m_CustomArranged);
  for (int i = 0; i < storedVectors(version); ++i) in.readVector3d(m_Vectors[i]);
  return in.status();
}

Acad::ErrorStatus TRV_CCustomArrangement::dxfOutFields(AcDbDxfFiler* filer) const {
  // The flag goes through the Boolean writer, which keeps the whole integer.
  trvCheckFiling(filer->writeBoolean(trvDxfCode(70), m_CustomArranged), kSource);
  for (const AcGeVector3d& vector : m_Vectors)
    trvCheckFiling(filer->writeVector3d(trvDxfCode(210), vector), kSource);
  return filer->filerStatus();
}
