#pragma once
// The extract additions of a stirrup mesh: the geometry and dimension parts of the bar mark
// that the mesh field makes of its bent mesh, plus the extract's translation and flags.
// Filed only inside the mesh field's record, read with its version.
#include <cstdint>

#include "AcGeVector3d.h"
#include "TRV_CExDimAdds.h"
#include "TRV_CExGeoAdds.h"
#include "trv_rein_api.h"

class TRV_CAcMeshField;

class TRV_REIN_API TRV_CExtractAdds final : public TRV_CExGeoAdds, public TRV_CExDimAdds {
 public:
  TRV_CExtractAdds();
  TRV_CExtractAdds(const TRV_CExtractAdds& other);
  TRV_CExtractAdds& operator=(const TRV_CExtractAdds& other);
  ~TRV_CExtractAdds() = default;

  void dummy() override {}

  const AcGeVector3d& getTransVector() const { return m_TransVector; }
  int getIsLong() const { return m_IsLong; }
  int getShowExtrFW() const { return m_ShowExtrFW; }
  int getMirrorFlag() const { return m_MirrorFlag; }

  // The translation transformed by the matrix. Mirroring toggles the mirror flag and turns
  // every text offset round (the offsets themselves are not transformed).
  void transformBy(const AcGeMatrix3d& matrix, int mirror);

  // `owner` is the mesh field whose record is read.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, TRV_CAcMeshField* owner, const long& version);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, TRV_CAcMeshField* owner, const long& version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

 private:
  struct Record;

  AcGeVector3d m_TransVector;
  Adesk::Boolean m_IsLong = Adesk::kTrue;
  Adesk::Boolean m_ShowExtrFW = Adesk::kFalse;
  Adesk::Boolean m_MirrorFlag = Adesk::kFalse;
  std::int32_t m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{reinterpret_cast<char*>(&m_Reserved)};
};
