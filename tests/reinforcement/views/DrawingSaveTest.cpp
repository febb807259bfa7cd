// Saving draws the custom entities for their proxy graphics. What that drawing adds to the
// drawing (the settings object a module makes on first use) must be written like any other
// object: listed among the classes, and read back whole.
#include <gtest/gtest.h>

#include <string>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcDbHostApplicationServices.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "HostReadReport.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMView.h"

namespace {

int occurrences(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

}  // namespace

class DrawingSave : public BarMarkValueFixture {};

TEST_F(DrawingSave, AnObjectMadeWhileDrawingProxyGraphicsIsListedAndReadsBack) {
  TRV_CBarMark::rxInit();
  TRV_CRcBMView::rxInit();
  acrxBuildClassHierarchy();
  // A drawing without the settings object: the bar mark's proxy graphics ask for it.
  AcDbDatabase bare;
  acdbHostApplicationServices()->setWorkingDatabase(&bare);
  const AcDbObjectId viewId =
      testsupport::appendEntityId(bare.modelSpaceId(), new TRV_CRcBMView(TRV_CViewObject::kOrig_BM));
  const AcDbObjectId markId = testsupport::appendEntityId(bare.modelSpaceId(), new TRV_CBarMark());
  {
    TRV_CBarMark* mark = nullptr;
    TRV_CRcBMView* view = nullptr;
    ASSERT_EQ(acdbOpenObject(mark, markId, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(view, viewId, AcDb::kForWrite), Acad::eOk);
    mark->addViewDBX(view);
    view->close();
    mark->close();
  }

  std::string text, error;
  ASSERT_TRUE(writeDxfText(bare, text, error)) << error;
  ASSERT_EQ(occurrences(text, "\n  0\nTRV_CObjSetup\n"), 1) << "the settings object is written";
  EXPECT_EQ(occurrences(text, "\n  0\nCLASS\n  1\nTRV_CObjSetup\n"), 1) << "and its class listed";

  HostReadReport report;
  auto read = readDxfText(text, report);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(report.ok()) << report.text();
  std::string again;
  ASSERT_TRUE(writeDxfText(*read, again, error)) << error;
  EXPECT_EQ(occurrences(again, "\n  0\nTRV_CObjSetup\n"), 1);
  EXPECT_EQ(occurrences(again, "\n  0\nCLASS\n  1\nTRV_CObjSetup\n"), 1);
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
}
