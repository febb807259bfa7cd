#pragma once
// The reinforcement-mesh field: a polyline whose outline is the area that welded-wire meshes
// cover. Here its mesh type, its run-time mesh style and its names for the module-wide state
// (the companion interface, the fast-load switch, the numbering state and the deferred
// display of a drawing that loads with a layout current), which lives low in the module.
#include <memory>
#include <set>
#include <utility>

#include "AcDbPolyline.h"
#include "CString.h"
#include "TRV_CDocData.h"
#include "TRV_CMesh.h"
#include "TRV_CModuleState.h"
#include "trv_rein_api.h"

class AcDbBlockTableRecord;
class AcDbEntity;
class TRV_CExtractAdds;
class TRV_CMeshField2ARX;
class TRV_CMeshPlaced;
class TRV_CMeshStyle;

class TRV_REIN_API TRV_CAcMeshField : public AcDbPolyline {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CAcMeshField);

  TRV_CAcMeshField();
  ~TRV_CAcMeshField() override;

  // The module-wide state under the names the mesh field always gave it; each forwards to
  // TRV_CModuleState, which says what it holds.
  static TRV_CMeshField2ARX* getProtExt() { return TRV_CModuleState::getProtExt(); }
  static void setProtExt(TRV_CMeshField2ARX* protExt) { TRV_CModuleState::setProtExt(protExt); }
  static int getFastLoad() { return TRV_CModuleState::getFastLoad(); }
  static void setFastLoad(int on) { TRV_CModuleState::setFastLoad(on); }
  static int getTRVU_Active() { return TRV_CModuleState::getTRVU_Active(); }
  static void setTRVU_Active() { TRV_CModuleState::setTRVU_Active(); }
  static int getBEditActive();
  static void setBEditActive(int active);
  using LabelChange = TRV_CModuleState::LabelChange;
  static void addLabel2Change(const LabelChange& change);
  static const std::set<LabelChange>& getLabels2Change();
  static void clearLabels2Change();
  static std::set<CString>& getStaticVisibleLabels();
  static int getLoadComplete();
  static void setLoadComplete();
  static void addObject2Redraw(AcDbEntity* entity);
  static void redrawObject2Redraw();
  static void redrawBlocks2Redraw();

  TRV_CNBEnums::MeshView getMeshView() const { return m_MeshView; }

  // Non-zero for a stirrup-mesh field: a bent mesh that is made into bars.
  int isAStirrup() const { return m_IsAStirrup; }
  void setIsAStirrup(int stirrup) { m_IsAStirrup = stirrup; }

  // The bending data of a stirrup-mesh field; null for other fields. The field owns the
  // record it is given and deletes the one it replaces; only stirrup meshes have bending
  // data, so a record makes the field one.
  const TRV_CExtractAdds* getExtractAdds() const { return m_pExtractAdds.get(); }
  void setExtractAdds(TRV_CExtractAdds* adds);

  const TRV_CMesh& getMesh() const { return m_Mesh; }
  TRV_CMesh& getMeshNc() { return m_Mesh; }
  // The laid mesh being edited alone (not owned, not filed); null when none.
  const TRV_CMeshPlaced* getMesh4Edit() const { return m_pMesh4Edit; }
  void setMesh4Edit(TRV_CMeshPlaced* placed) { m_pMesh4Edit = placed; }

  // The run-time pointer to the field's mesh style: not filed, no open-mode check. Null
  // detaches the field from a style that is being destroyed. The style's name is kept with
  // it: a field whose style is gone (a re-read or destroyed style object) finds the style
  // of that name again instead of using a dangling pointer.
  void setMeshStyle(TRV_CMeshStyle* style);
  const TRV_CMeshStyle* getMeshStyle() const;

  static TRV_CDocData<int>& ms_LoadComplete;
  static TRV_CDocData<std::set<AcDbObjectId>>& ms_Objects2Redraw;
  static TRV_CDocData<std::set<AcDbObjectId>>& ms_Blocks2Redraw;
  static TRV_CDocData<int>& ms_BEditActive;
  static TRV_CDocData<std::set<LabelChange>>& ms_Labels2Change;

 private:
  TRV_CMesh m_Mesh;
  TRV_CNBEnums::MeshView m_MeshView = static_cast<TRV_CNBEnums::MeshView>(0);
  int m_IsAStirrup = 0;
  std::unique_ptr<TRV_CExtractAdds> m_pExtractAdds;
  mutable TRV_CMeshStyle* m_pMeshStyle = nullptr;
  CString m_MeshStyleName;
  TRV_CMeshPlaced* m_pMesh4Edit = nullptr;
};
