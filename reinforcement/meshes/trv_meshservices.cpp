// What the positions ask of laid meshes and their mesh fields, installed for them when the
// module loads: the bar marks come before the meshes and cannot include them.
#include "TRV_CAcMeshField.h"
#include "TRV_CMeshPlaced.h"
#include "trv_meshfunctions.h"
#include "trv_modelservices.h"

namespace {

// The initialiser of this constant runs with the module's static initialisation, so no one has to
// call it. The 1 it answers has no meaning; it only gives the constant a value.
const int s_MeshServicesInstalled = [] {
  TRV_MeshServices services;
  // The cast gives null for a position that is not a laid mesh, so a caller has to test the answer
  // before using it.
  services.asMeshPlaced = [](const TRV_CMeshBarBase& position) {
    return dynamic_cast<const TRV_CMeshPlaced*>(&position);
  };
  services.asMeshPlacedNc = [](TRV_CMeshBarBase& position) { return dynamic_cast<TRV_CMeshPlaced*>(&position); };
  services.getMeshField = [](const TRV_CMeshPlaced& placed) { return placed.getMeshField(); };
  services.getMeshFieldNc = [](TRV_CMeshPlaced& placed) { return placed.getMeshFieldNc(); };
  // The return type is spelled out because a lambda would otherwise deduce a plain value and
  // return a copy of the label pair.
  services.getLabelSubLabel = [](const TRV_CMeshPlaced& placed) -> const TRV_LabelPair& {
    return placed.getLabelSubLabel();
  };
  services.isAStirrup = [](const TRV_CMeshPlaced& placed) { return placed.isAStirrup(); };
  services.equal = [](const TRV_CMeshPlaced& placed, const TRV_CMeshPlaced& other) { return placed.equal(other); };
  services.like = [](const TRV_CMeshPlaced& placed, const TRV_CMeshPlaced& other, int n) {
    return placed.like(other, n);
  };
  services.makeLike = [](TRV_CMeshPlaced& placed, const TRV_CMeshPlaced& other) { placed.makeLike(other); };
  services.getRealMulti = [](const TRV_CMeshPlaced& placed, const CString& group) {
    return placed.getRealMulti(group);
  };
  services.getTotalNr = [](const TRV_CMeshPlaced& placed, const TRV_LabelPair& label) {
    return placed.getTotalNr(label);
  };
  // The step from the field to its base class needs the full class definition, which this file
  // includes.
  services.fieldEntity = [](const TRV_CAcMeshField& field) -> const AcDbEntity* { return &field; };
  services.getMeshView = [](const TRV_CAcMeshField& field) { return field.getMeshView(); };
  services.getNM = &trv_getNM;
  // The table is handed over last, when its entries have been filled in.
  trvSetMeshServices(services);
  return 1;
}();

}  // namespace
