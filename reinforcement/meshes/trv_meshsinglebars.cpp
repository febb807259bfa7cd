// The single bars of list meshes and drawing meshes. They are not drawn yet: a sheet that
// asks for them draws its outline and label only.
#include "TRV_CMeshPlaced.h"

int TRV_CMeshPlaced::cDrawDrawingMeshBars(AcGiCommonDraw* /*draw*/) const { return 0; }

int TRV_CMeshPlaced::cDrawSingleBars(AcGiCommonDraw* /*draw*/, std::list<TRV_CPtsDiam>* /*bars*/) const { return 1; }

void TRV_CMeshPlaced::getEndPointsLima(std::list<TRV_CPtsDiam>& /*bars*/, TRV_CDrawingMesh* /*drawingMesh*/,
                                       int /*mode*/) const {}
