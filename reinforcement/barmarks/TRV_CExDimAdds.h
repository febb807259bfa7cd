#pragma once
// The dimension additions of one bent bar shape: per dimension the offset of its text and
// whether it is shown, and the entities drawn with the dimensions. Filed only inside the
// owner's record, read with its version.
#include <cstdint>
#include <vector>

#include "AcArray.h"
#include "AcDbObjectId.h"
#include "AcGeVector3d.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "TRV_CBinBlock.h"
#include "trv_rein_api.h"

class AcDbDwgFiler;
class AcDbDxfFiler;
class AcGeMatrix3d;
class AcGiCommonDraw;
class TRV_CExGeoAdds;

// One dimension of a shape: the displacement of its text from the computed position, and
// whether it is drawn.
struct TRV_CDimValues {
  AcGeVector3d m_PosLegDim;
  Adesk::Boolean m_ShowDim = Adesk::kTrue;
};

class TRV_REIN_API TRV_CExDimAdds {
 public:
  TRV_CExDimAdds();
  TRV_CExDimAdds(const TRV_CExDimAdds& other);
  TRV_CExDimAdds& operator=(const TRV_CExDimAdds& other);
  ~TRV_CExDimAdds() = default;

  virtual void dummy() {}

  const std::vector<TRV_CDimValues>& getVecDimValues() const { return m_VecDimValues; }
  std::vector<TRV_CDimValues>& getVecDimValuesNc() { return m_VecDimValues; }
  void setVecDimValues(const std::vector<TRV_CDimValues>& values) { m_VecDimValues = values; }
  int getNumberDim() const { return static_cast<int>(m_VecDimValues.size()); }
  const AcDbObjectIdArray& getEntityIds() const { return m_EntityIds; }
  AcDbObjectIdArray& getEntityIdsNc() { return m_EntityIds; }

  // The geometry part when these are the dimension part of extract additions, else null.
  const TRV_CExGeoAdds* getExGeoAdds() const;
  TRV_CExGeoAdds* getExGeoAddsNc();

  // Every text offset transformed by the matrix.
  void transformBy(const AcGeMatrix3d& matrix);
  // Draws the entities of the id list into the context; ids that no longer open leave the
  // list.
  void drawRadialDim(AcGiCommonDraw* draw) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, const long& version);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, const long& version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

 private:
  template <typename In>
  void readFields(In& in, long version);

  std::vector<TRV_CDimValues> m_VecDimValues;
  // Ids that no longer open are dropped while drawing.
  mutable AcDbObjectIdArray m_EntityIds;
  std::int32_t m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{reinterpret_cast<char*>(&m_Reserved)};
};
