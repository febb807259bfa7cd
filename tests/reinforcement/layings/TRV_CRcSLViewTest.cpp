// The laying line's label data per viewport.
#include "TRV_CRcSLView.h"

#include <gtest/gtest.h>

#include "AcDbViewport.h"
#include "../barmarks/BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "TRV_CMeshParam.h"

namespace {

class RcSLView : public BarMarkValueFixture {};

TEST_F(RcSLView, KeepsItsLabelAnglePerViewportOnlyWhileLabelsArePerViewport) {
  const AcDbObjectId viewportA = testsupport::appendEntityId(m_db->paperSpaceId(), new AcDbViewport());
  const AcDbObjectId viewportB = testsupport::appendEntityId(m_db->paperSpaceId(), new AcDbViewport());
  TRV_CMeshParam::instanceNc()->setTbPerVp(1);
  TRV_CRcSLView line;
  HostRecordingViewportDraw inViewport;
  inViewport.view.viewportObjectId = viewportA;
  line.getSLSoBDataIdNc(AcDbObjectId::kNull).m_Angle4Block = 0.5;
  line.getSLSoBDataNc(&inViewport).m_Angle4Block += 1.0;
  EXPECT_EQ(line.getSLSoBData(&inViewport).m_Angle4Block, 1.5);
  EXPECT_EQ(line.getSLSoBDataId(AcDbObjectId::kNull).m_Angle4Block, 0.5);
  EXPECT_EQ(line.getSLSoBDataId(viewportB).m_Angle4Block, 0.5);
  TRV_CMeshParam::instanceNc()->setTbPerVp(0);
  EXPECT_EQ(line.getSLSoBData(&inViewport).m_Angle4Block, 0.5);
}

}  // namespace
