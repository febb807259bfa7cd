// The bar views of a pointer laying's label come from the managers' index of each label: the
// same views as a walk over every bar mark and labelled laying of the drawing, as objects are
// added, relabelled, erased, brought back, undone and read again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "DxfFile.h"
#include "HostReadReport.h"
#include "SoBDrawFixture.h"
#include "TRV_CBarMark.h"
#include "TRV_CPM.h"

namespace {

using Bars = std::set<const TRV_CViewObject*>;

// The walk the drawing did before it kept an index: the bar mark of the label met first,
// then every laying of the label laid along a line.
Bars walkedBarsOf(const CString& label) {
  Bars result;
  TRV_CPM<TRV_CBarMark>* marks = trv_RcEnginePM();
  marks->start();
  while (marks->next() != 0) {
    if (marks->current()->getLabel() != label) continue;
    marks->current()->getAllBV1SB(result);
    break;
  }
  marks->restore();
  TRV_CPM<TRV_CRcSLView>* layings = trv_getNSPM();
  layings->start();
  while (layings->next() != 0) {
    const TRV_CRcSLView* laying = layings->current();
    const TRV_CRcEnums::LayingType type = laying->getLayingType();
    const bool alongALine = type == TRV_CRcEnums::kLT_BV1 || type == TRV_CRcEnums::kLT_BV2 ||
                            type == TRV_CRcEnums::kLT_Harp || type == TRV_CRcEnums::kLT_BV3 ||
                            type == TRV_CRcEnums::kLT_VE;
    if (alongALine && laying->getLabel() == label) laying->getAllBV1SB(result);
  }
  layings->restore();
  return result;
}

class SoBLabels : public SoBDraw {
 protected:
  // A bar mark with the label and an original view of its own.
  AcDbObjectId markOf(const char* label, double y) {
    TRV_CBarMark* mark = newMark(2, 12.0);
    AcDbObject* open = nullptr;
    EXPECT_EQ(acdbOpenObject(open, mark->objectId(), AcDb::kForWrite), Acad::eOk);
    mark->setLabelSubLabel({label, ""});
    open->close();
    placeView(mark, TRV_CViewObject::kOrig_BM, {{0.0, y}, {4.0, y}});
    return mark->objectId();
  }
  // A laying of the type and label without bar mark, with two bars.
  AcDbObjectId layingOf(TRV_CRcEnums::LayingType type, const char* label, double y) {
    const AcGePoint3d at(20.0, y, 0.0);
    TRV_CRcSoBView* view = SoBDraw::layingOf(type, at);
    TRV_CRcSoBView* open = nullptr;
    EXPECT_EQ(acdbOpenObject(open, m_ViewId, AcDb::kForWrite), Acad::eOk);
    addBar(view, at + AcGeVector3d(1, -1, 0), at + AcGeVector3d(1, 1, 0));
    addBar(view, at + AcGeVector3d(2, -1, 0), at + AcGeVector3d(2, 1, 0));
    open->close();
    relabel(m_LineId, label);
    return m_LineId;
  }
  static void relabel(const AcDbObjectId& id, const char* label) {
    AcDbEntity* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
    if (auto* mark = TRV_CBarMark::cast(open)) mark->setLabelSubLabel({label, ""});
    // As a command changes it: the laying's setter leaves the undo record to its caller.
    open->assertWriteEnabled();
    if (auto* laying = TRV_CRcSLView::cast(open)) laying->setLabelSubLabel({label, ""});
    open->close();
  }
  static void setErased(const AcDbObjectId& id, bool erased) {
    AcDbObject* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite, true), Acad::eOk);
    EXPECT_EQ(open->erase(erased ? Adesk::kTrue : Adesk::kFalse), Acad::eOk);
    open->close();
  }
  // Draws every entity of the working drawing as a regeneration does: the marks and
  // layings register with their managers.
  static void regenerate() {
    for (const AcDbObjectId& id : modelSpaceIds(acdbHostApplicationServices()->workingDatabase()))
      drawnAsTheHostDraws(id);
  }
  // Every set-of-bars view of the working drawing answers its label's bar views as the walk
  // does; answers the number of views whose answer was not empty.
  static int expectAnswersOfTheWalk() {
    int answered = 0;
    for (const AcDbObjectId& id : modelSpaceIds(acdbHostApplicationServices()->workingDatabase())) {
      TRV_CRcSoBView* view = nullptr;
      if (acdbOpenObject(view, id, AcDb::kForRead, true) != Acad::eOk) continue;
      Bars indexed;
      view->getAllBV1SBOfLabel(indexed);
      const Bars walked = walkedBarsOf(view->getLabel());
      EXPECT_EQ(indexed, walked) << "label " << view->getLabel();
      if (!indexed.empty()) ++answered;
      view->close();
    }
    return answered;
  }
};

TEST_F(SoBLabels, TheIndexAnswersAsTheWalkThroughEditsUndoAndReading) {
  // Two marks of one label: the walk takes the one it meets first.
  const AcDbObjectId four = markOf("4", 0.0);
  const AcDbObjectId fourAgain = markOf("4", 2.0);
  const AcDbObjectId five = markOf("5", 4.0);
  const AcDbObjectId arrows = layingOf(TRV_CRcEnums::kLT_BV1, "4", 0.0);
  const AcDbObjectId pointer = layingOf(TRV_CRcEnums::kLT_BV3, "5", 10.0);
  const AcDbObjectId section = layingOf(TRV_CRcEnums::kLT_S1, "4", 20.0);
  const AcDbObjectId harp = layingOf(TRV_CRcEnums::kLT_Harp, "6", 30.0);
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  AcDbDatabase* db = m_db;
  const Step steps[] = {
      {"added and drawn", [] { regenerate(); }},
      {"a mark relabelled", [&] { relabel(fourAgain, "6"); }},
      {"the first mark of a label relabelled", [&] { relabel(four, "5"); }},
      {"a laying relabelled", [&] { relabel(harp, "4"); }},
      {"a laying relabelled to a kind the walk leaves out", [&] { relabel(section, "5"); }},
      {"a laying erased", [&] { setErased(arrows, true); }},
      {"and brought back", [&] { setErased(arrows, false); }},
      {"relabelled inside an undo group", [&] {
         db->startUndoGroup();
         relabel(pointer, "4");
         relabel(five, "4");
         db->endUndoGroup();
       }},
      {"undone", [&] { ASSERT_EQ(db->undo(), Acad::eOk); }},
      {"drawn again", [] { regenerate(); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_GT(expectAnswersOfTheWalk(), 0);
  }
  {
    TRV_CRcSLView* laying = nullptr;
    ASSERT_EQ(acdbOpenObject(laying, pointer, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(laying->getLabel(), "5");  // the undo took the label back
    laying->close();
  }

  // Read again, the drawing's objects register as they are drawn.
  std::string text, error;
  ASSERT_TRUE(writeDxfText(*m_db, text, error)) << error;
  HostReadReport report;
  const std::unique_ptr<AcDbDatabase> read = readDxfText(text, report);
  ASSERT_NE(read, nullptr);
  acdbHostApplicationServices()->setWorkingDatabase(read.get());
  EXPECT_EQ(expectAnswersOfTheWalk(), 0);
  regenerate();
  EXPECT_GT(expectAnswersOfTheWalk(), 0);
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
  EXPECT_EQ(boxes(), 0u);
}

}  // namespace
