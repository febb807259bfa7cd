// The record of a custom arrangement, filed inside a style's record (v: the style's stored
// version).
//
//  #  item               DWG        DXF                      read when
//  1  arranged flag      Boolean    70 (Boolean writer,      always
//                                   read back in 16 bits)
//  2  vectors 0 to 3     Vector3d   210                      always
//  3  vector 4           Vector3d   210                      v >= 400
#include "TRV_CCustomArrangement.h"

#include "trv_nestedrecord.h"

struct TRV_CCustomArrangement::Record {
  // The assertion box names the style elements' source by this.
  static constexpr const char* kSource = "msobjdbx";
  // Records before this version carry vectors 0 to 3 only.
  static constexpr long kFifthVectorSince = 400;

  template <class Io, class Self>
  static void fields(Io& io, Self& arrangement) {
    io.item(trv_kind::Bool{}, trv_kind::BoolInt16{}, 70, arrangement.m_CustomArranged);
    const bool fifth = !Io::kReading || io.version() >= kFifthVectorSince;
    for (int i = 0; i < (fifth ? kVectorCount : kVectorCount - 1); ++i) io.vector(210, arrangement.m_Vectors[i]);
  }
};

Acad::ErrorStatus TRV_CCustomArrangement::dwgInFields(AcDbDwgFiler* filer, long version) {
  return trvNestedIn<Record>(*this, filer, version);
}
Acad::ErrorStatus TRV_CCustomArrangement::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvNestedOut<Record>(*this, filer);
}
Acad::ErrorStatus TRV_CCustomArrangement::dxfInFields(AcDbDxfFiler* filer, long version) {
  return trvNestedIn<Record>(*this, filer, version);
}
Acad::ErrorStatus TRV_CCustomArrangement::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvNestedOut<Record>(*this, filer);
}
