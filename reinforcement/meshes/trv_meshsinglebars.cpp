// The single bars of laid meshes: a drawing mesh's from the list-mesh store, a list mesh's
// built from its parameters, and the field's own drawing mesh while it is edited.
#include <list>

#include "AcGeMatrix3d.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CAllLima.h"
#include "TRV_CBMListenMatte.h"
#include "TRV_CDrawingMesh.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshStyle.h"
#include "trv_drawhelpers.h"
#include "trv_meshfunctions.h"
#include "trv_polyline.h"

int TRV_CMeshPlaced::cDrawDrawingMeshBars(AcGiCommonDraw* draw) const {
  const TRV_CAcMeshField* field = getMeshField();
  const TRV_CDrawingMesh* mesh = field != nullptr ? field->getDrawingMesh() : nullptr;
  if (mesh == nullptr) return 0;
  // The field's drawing mesh lies at the field's insertion point, whichever sheet draws it.
  if (mesh->getMeshField() == field) return mesh->commonDraw(draw, nullptr, nullptr, 1, nullptr);
  TRV_CDrawingMesh shown(*mesh);
  shown.setMeshField(field);
  return shown.commonDraw(draw, nullptr, nullptr, 1, nullptr);
}

int TRV_CMeshPlaced::cDrawSingleBars(AcGiCommonDraw* draw, std::list<TRV_CPtsDiam>* bars) const {
  const TRV_CAcMeshField* field = getMeshField();
  const TRV_CMesh* mesh = getMesh();
  if (field == nullptr || mesh == nullptr) return 1;
  const TRV_CMeshStyle* style = getMS();
  if (draw != nullptr && style != nullptr) style->set_MeshLine(draw, field, TRV_CMSEnums::kLnSingleBars, 1);
  TRV_CDrawingMesh drawingMesh(field);
  if (mesh->kindOfMesh() == TRV_CNBEnums::kDrawingMesh) {
    const TRV_CMeshParam* param = trv_getMeshParam();
    if (param != nullptr && param->getAllLima().getZeimaData(mesh->getType(), drawingMesh) != 0) {
      drawingMesh.setMeshField(field);
      drawingMesh.commonDraw(draw, bars, nullptr, 0, nullptr);
    }
    return 1;
  }
  std::list<TRV_CPtsDiam> local;
  std::list<TRV_CPtsDiam>& target = bars != nullptr ? *bars : local;
  const int mode = bars != nullptr || field->getDrawZMDim() != 0 ? 0 : 1;
  getEndPointsLima(target, &drawingMesh, mode);
  drawingMesh.invertYBarSequence();
  if (draw == nullptr) return 1;
  for (const TRV_CPtsDiam& bar : target) {
    const AcGePoint3d pts[2] = {bar.m_Start, bar.m_End};
    trv_CommonDrawPolyline(draw, 2, pts, nullptr, -1);
  }
  // The drawing mesh holds this sheet's bars: it draws on this sheet.
  drawingMesh.commonDraw(draw, bars, nullptr, 0, this);
  return 1;
}

void TRV_CMeshPlaced::getEndPointsLima(std::list<TRV_CPtsDiam>& bars, TRV_CDrawingMesh* drawingMesh,
                                       int mode) const {
  const TRV_CMesh* mesh = getMesh();
  if (mesh == nullptr) return;
  const double nm = getNmCorrect();
  const MATTEN sheet{mesh->getMaterial(), mesh->getType(), nm * m_RealWidth, nm * m_RealLength};
  std::list<TRV_CElemDiam> elements;
  TRV_CImage image(&elements);
  TRV_CBMListenMatte(sheet).Draw(image, mode);
  const AcGeMatrix3d turn =
      AcGeMatrix3d::translation(getInsertPt().asVector()) * AcGeMatrix3d::rotation(getAngle(), getNormal());
  // The image's y axis runs against the sheet's length.
  const double top = nm * m_RealLength;
  for (const TRV_CElemDiam& element : elements) {
    double a[3], b[3];
    trv_el_apt(&element, a);
    trv_el_ept(&element, b);
    TRV_CPtsDiam bar;
    bar.m_Start.set(a[0], top - a[1], a[2]);
    bar.m_End.set(b[0], top - b[1], b[2]);
    bar.m_Diameter = element.m_Diameter;
    bar.m_Flag = element.m_DoubleBar != 0;
    if (drawingMesh != nullptr) drawingMesh->addBar(bar);
    bar.m_Start.transformBy(turn);
    bar.m_End.transformBy(turn);
    bars.push_back(bar);
  }
}
