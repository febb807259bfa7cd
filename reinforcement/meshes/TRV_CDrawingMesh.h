#pragma once
// A drawing mesh: a mesh type whose bars the user draws one by one, kept in two sets (bars
// along the mesh's y axis, then along its x axis) in the mesh's own coordinates. The
// list-mesh store keeps the drawing meshes of a drawing by name and files them with its own
// record.
#include <vector>

#include "AcDbExtents.h"
#include "AcGePoint3d.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "trv_rein_api.h"

class AcDbDwgFiler;
class AcDbDxfFiler;
class TRV_CAcMeshField;

// One bar of a drawing mesh.
struct TRV_REIN_API TRV_CPtsDiam {
  AcGePoint3d m_Start;
  AcGePoint3d m_End;
  double m_Diameter = -1.7976931348623157e308;  // metres; unset
  bool m_Flag = false;
};

class TRV_REIN_API TRV_CDrawingMesh {
 public:
  explicit TRV_CDrawingMesh(const TRV_CAcMeshField* owner = nullptr);
  TRV_CDrawingMesh(const TRV_CDrawingMesh& other);
  TRV_CDrawingMesh& operator=(const TRV_CDrawingMesh& other);
  virtual ~TRV_CDrawingMesh();

  // The record; the version of the record that contains it is not used.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);

  const CString& getName() const { return m_Name; }
  void setName(const CString& name) { m_Name = name; }
  const std::vector<TRV_CPtsDiam>& getYBars() const { return m_YBars; }
  const std::vector<TRV_CPtsDiam>& getXBars() const { return m_XBars; }
  const AcDbExtents& getExtents() const { return m_Extents; }
  // The editor sets the extents also on a constant mesh.
  void setExtents(const AcDbExtents& extents) const { m_Extents = extents; }
  bool getUsedFlag() const { return m_bUsed; }
  void setUsedFlag(bool used) { m_bUsed = used; }
  const TRV_CAcMeshField* getMeshField() const { return m_pOwner; }
  void setMeshField(const TRV_CAcMeshField* owner) { m_pOwner = owner; }

  // Stored counts above this make a record damaged.
  static constexpr Adesk::Int32 kMaxBars = 100000;

 private:
  void setExtentsFrom(const AcGePoint3d& minimum, const AcGePoint3d& maximum);

  CString m_Name;
  std::vector<TRV_CPtsDiam> m_YBars;
  std::vector<TRV_CPtsDiam> m_XBars;
  mutable AcDbExtents m_Extents;
  bool m_bUsed = false;
  char m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{&m_Reserved};
  const TRV_CAcMeshField* m_pOwner;
};
