// The bar mark in its drawing: its views, its registration in the position managers, and
// what the host asks of it (drawing as bookkeeping, erasing during UNDO/REDO, listing,
// cloning, the class id).
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "AcDbBlockReference.h"
#include "AcDbIdMapping.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "HostCommandLine.h"
#include "HostProxyGraphics.h"
#include "HostRecordingDraw.h"
#include "RecordingReinforcement.h"
#include "TRV_CBarMark.h"
#include "TRV_CMeshParam.h"
#include "TRV_CPM.h"
#include "TRV_CRcBMView.h"
#include "TRV_CSaveProxyDbx.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_objectopen.h"
#include "trv_recordframe.h"

namespace {

using View = TRV_CViewObject::ViewType;

// Test bodies work with object ids instead of pointers. The helpers create and append an entity,
// and the test then reopens it either through a transaction scope with open, or with
// acdbOpenObject and a close of its own.
class BarMarkInDrawing : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarClasses();
  }
  void TearDown() override {
    // The flag is set on the class, not on an object, so it outlives a test. Clearing it here
    // keeps a test that stops early at an ASSERT from leaving "UNDO" active for the next one.
    TRV_DAVTransactionManager::setUndoRedoActiveFlag("");
    BarMarkValueFixture::TearDown();
  }

  // A default argument cannot read m_db, so a null block id is the default and is turned into the
  // model space id in the body.
  AcDbObjectId append(AcDbEntity* entity, AcDbObjectId block = AcDbObjectId::kNull) {
    return testsupport::appendEntityId(block.isNull() ? m_db->modelSpaceId() : block, entity);
  }
  // A view of the type whose polyline has the given number of vertices along x.
  AcDbObjectId view(View type, int vertices = 2) {
    // Any vertices the constructor gave the view are taken off from the end first, so the polyline
    // ends up with exactly the number asked for.
    auto* shape = new TRV_CRcBMView(type);
    while (static_cast<int>(shape->numVerts()) > 0) shape->removeVertexAt(shape->numVerts() - 1);
    // For 3 vertices this gives (0,0), (1,0) and (2,0). The tests use the vertex count to tell
    // which view a shape was taken from.
    for (int i = 0; i < vertices; ++i) shape->addVertexAt(i, AcGePoint2d(i, 0.0));
    return append(shape);
  }
  // A mark with the label and the views, in the block given (model space by default).
  AcDbObjectId mark(const char* label, std::initializer_list<AcDbObjectId> views, const char* smType = "",
                    AcDbObjectId block = AcDbObjectId::kNull) {
    auto* created = new TRV_CBarMark();
    created->setLabelSubLabel({label, ""});
    // The tests get a stirrup mark by passing a type such as "Q257"; the empty default gives an
    // ordinary mark.
    created->setSMTypeDBX(smType);
    // The ids go straight into the mark's list and not through addViewDBX, so this helper does not
    // set the views' reference back to the mark.
    for (const AcDbObjectId& id : views) created->getViewIdsNc().append(id);
    return append(created, block);
  }
  // Opens for write within the scope, and the tests do not close such objects themselves. An
  // erased object is reached only by passing openErased as true.
  template <typename T>
  T* open(TRV_DAVTransactionManager& scope, const AcDbObjectId& id, bool openErased = false) {
    return trvGetObject<T>(scope, id, AcDb::kForWrite, openErased);
  }
  // Looks only in the manager that belongs to the mark's kind: trv_getPM for stirrup marks,
  // trv_RcEnginePM for the others. A test that must rule out the other manager has to ask it
  // directly with countOf.
  static bool registered(TRV_CBarMark* mark) {
    return mark->isAStirrup() != 0 ? trv_getPM()->contains(mark) != 0 : trv_RcEnginePM()->contains(mark) != 0;
  }
  // EXPECT is used here because the ASSERT macros return without a value and do not compile in a
  // function that returns one. Record and table are closed before the id is handed out, so the
  // block can be opened again by the caller.
  AcDbObjectId block(const char* name) {
    AcDbBlockTable* blocks = nullptr;
    EXPECT_EQ(m_db->getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbBlockTableRecord();
    record->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(blocks->add(id, record), Acad::eOk);
    record->close();
    blocks->close();
    return id;
  }
};

// ---- views ----

TEST_F(BarMarkInDrawing, TheOriginalViewAndTheShapeComeFromTheRightView) {
  // Entities are appended before the scope opens the model space through its transaction.
  const AcDbObjectId ve = view(View::kVE_BM, 3);
  // The kVE_BM view lies between two copies and has a vertex count of its own, so a result of 3
  // shows that it was picked by its type and not by its position.
  const AcDbObjectId mixedId = mark("1", {view(View::kCopy_BM, 2), ve, view(View::kCopy_BM, 4)});
  const AcDbObjectId formworkId = mark("2", {view(View::kFormwork_BM, 2), view(View::kFormwork_BM, 5)});
  // The only copy is in the middle with 4 vertices, between formwork views with 2 and 6. Taking
  // the first view would give 2, taking the last would give 6.
  const AcDbObjectId copiedId =
      mark("3", {view(View::kFormwork_BM, 2), view(View::kCopy_BM, 4), view(View::kFormwork_BM, 6)});
  const AcDbObjectId bareId = mark("4", {});
  TRV_DAVTransactionManager scope(m_db);
  TRV_CBarMark* mixed = open<TRV_CBarMark>(scope, mixedId);
  ASSERT_NE(mixed->getBMOrig(), nullptr);
  // A kVE_BM view counts as the original, just as a kOrig_BM view does elsewhere in these tests.
  EXPECT_EQ(mixed->getBMOrig()->objectId(), ve);
  EXPECT_EQ(mixed->getBMOrigNc()->objectId(), ve);
  EXPECT_EQ(mixed->existACopy(), 1);
  // The same polyline is used for every mark below. Each successful copy replaces its vertices, so
  // the count goes 3, 5, 4 and then stays at 4 when the bare mark has nothing to copy.
  AcDbPolyline shape;
  EXPECT_EQ(mixed->copyShape2Poly(shape), Acad::eOk);
  EXPECT_EQ(shape.numVerts(), 3u);

  // Without an original or a copy the last view gives the shape.
  TRV_CBarMark* formwork = open<TRV_CBarMark>(scope, formworkId);
  EXPECT_EQ(formwork->getBMOrig(), nullptr);
  EXPECT_EQ(formwork->existACopy(), 0);
  EXPECT_EQ(formwork->copyShape2Poly(shape), Acad::eOk);
  EXPECT_EQ(shape.numVerts(), 5u);

  // A copy comes before the last view; no view leaves the polyline alone.
  TRV_CBarMark* copied = open<TRV_CBarMark>(scope, copiedId);
  EXPECT_EQ(copied->copyShape2Poly(shape), Acad::eOk);
  EXPECT_EQ(shape.numVerts(), 4u);
  TRV_CBarMark* bare = open<TRV_CBarMark>(scope, bareId);
  EXPECT_EQ(bare->copyShape2Poly(shape), Acad::eNotApplicable);
  EXPECT_EQ(shape.numVerts(), 4u);
  EXPECT_EQ(bare->getNumVerts(), 0);
  EXPECT_EQ(bare->isToDelete(), 1);
  EXPECT_EQ(copied->isToDelete(), 0);
}

// A hook takes up one vertex at its end of the bar. With 5 vertices the plain bar runs from 0 to
// 4, hooks at both ends leave 1 to 3, and a hook at the end only leaves 0 to 3.
TEST_F(BarMarkInDrawing, HooksMoveTheFirstAndLastVertexOfTheBar) {
  const AcDbObjectId id = mark("1", {view(View::kOrig_BM, 5)});
  TRV_DAVTransactionManager scope(m_db);
  TRV_CBarMark* bar = open<TRV_CBarMark>(scope, id);
  const struct {
    TRV_CNBEnums::HookType start, end;
    int first, last, hooks;
  } cases[] = {{TRV_CNBEnums::kNoHook, TRV_CNBEnums::kNoHook, 0, 4, 0},
               {TRV_CNBEnums::kStdHook, TRV_CNBEnums::kStdHook, 1, 3, 2},
               {TRV_CNBEnums::kNoHook, TRV_CNBEnums::k180Hook, 0, 3, 1}};
  for (const auto& c : cases) {
    // Index 0 of m_HookType is the hook at the start, index 1 the one at the end.
    bar->getHookValuesNc().m_HookType[0] = c.start;
    bar->getHookValuesNc().m_HookType[1] = c.end;
    // The number of vertices stays 5 whatever the hooks are; only the start and end indices move.
    EXPECT_EQ(bar->getNumVerts(), 5);
    EXPECT_EQ(bar->getStartVert(), c.first) << c.start;
    EXPECT_EQ(bar->getEndVert(), c.last) << c.end;
    EXPECT_EQ(bar->getNrOfHooks(), c.hooks);
  }
}

TEST_F(BarMarkInDrawing, AddingAViewPointsItToTheMarkAndAppendsItEvenTwice) {
  const AcDbObjectId id = mark("1", {}), shapeId = view(View::kOrig_BM);
  TRV_DAVTransactionManager scope(m_db);
  TRV_CBarMark* bar = open<TRV_CBarMark>(scope, id);
  auto* shape = open<TRV_CRcBMView>(scope, shapeId);
  // The results 1 and 2 match the number of views held after each call. The same view is not
  // filtered out, so its id is in the list twice and a caller who wants it once must check
  // beforehand.
  EXPECT_EQ(bar->addViewDBX(shape), 1);
  EXPECT_EQ(bar->addViewDBX(shape), 2);
  EXPECT_EQ(shape->getBarMarkId(), bar->objectId());
  EXPECT_EQ(bar->getViewIds()[1], shape->objectId());
  EXPECT_EQ(boxes(), 0u);
}

// ---- registration ----

TEST_F(BarMarkInDrawing, CorrectPMRegistersALabelledMarkOfTheModelSpaceOnce) {
  // This mark has a label and a view like the one in model space, so the block it lies in is the
  // only reason left for it not to be registered.
  const AcDbObjectId inBlockId = mark("8", {view(View::kOrig_BM)}, "", block("DETAIL"));
  const AcDbObjectId id = mark("7", {view(View::kOrig_BM)}), unlabelledId = mark("", {view(View::kOrig_BM)});
  TRV_DAVTransactionManager scope(m_db);
  TRV_CBarMark* bar = open<TRV_CBarMark>(scope, id);
  EXPECT_EQ(bar->correctPM(1), 1);
  // Calling it again must not add a second entry: the count for the label stays at 1.
  EXPECT_EQ(bar->correctPM(1), 1);
  EXPECT_EQ(trv_RcEnginePM()->countOf({"7", ""}), 1);
  trv_RemoveFromPositionManagement(*bar);
  EXPECT_FALSE(registered(bar));

  TRV_CBarMark* unlabelled = open<TRV_CBarMark>(scope, unlabelledId);
  // The result is 1 here too, although nothing was registered. The return value therefore does not
  // tell whether the mark is in a manager; that has to be asked separately.
  EXPECT_EQ(unlabelled->correctPM(1), 1);
  EXPECT_FALSE(registered(unlabelled));

  TRV_CBarMark* inBlock = open<TRV_CBarMark>(scope, inBlockId);
  EXPECT_EQ(inBlock->correctPM(1), 1);
  EXPECT_FALSE(registered(inBlock));
  EXPECT_EQ(inBlock->kindOfBlock(), TRV_CNBEnums::kStdBlock);
}

// Merging stirrup mark B into A: B's original view goes, its other views move to A as they
// are, and B, emptied, is erased.
TEST_F(BarMarkInDrawing, AMarkGivingUpItsViewsLosesItsOriginalAndIsErased) {
  companion::InstalledBarMark companion;
  companion::InstalledViewObject views;  // which lets the original view go
  const AcDbObjectId aId = mark("S1", {view(View::kOrig_BM)}, "Q257");
  const AcDbObjectId bOrig = view(View::kOrig_BM), bCopy = view(View::kCopy_BM);
  const AcDbObjectId bId = mark("S1", {bOrig, bCopy}, "Q257");
  TRV_DAVTransactionManager scope(m_db);
  TRV_CBarMark* a = open<TRV_CBarMark>(scope, aId);
  TRV_CBarMark* b = open<TRV_CBarMark>(scope, bId);
  // With the flag set, A goes from its own original to that original plus bCopy, while B goes from
  // bOrig and bCopy to an empty list. A keeps its one original because B's is erased instead of
  // moved.
  a->getAllViewsFrom(b, 1);
  EXPECT_TRUE(b->isErased());
  EXPECT_EQ(companion.count("subErase"), 1);
  // Once erased, B must not be among the marks waiting to be redrawn.
  EXPECT_EQ(TRV_CBarMark::getCollected4Redraw().count(b), 0u);
  EXPECT_EQ(b->getNrOfViews(), 0);
  ASSERT_EQ(a->getNrOfViews(), 2);
  EXPECT_EQ(a->getViewIds()[1], bCopy);
  EXPECT_EQ(open<TRV_CRcBMView>(scope, bCopy)->getViewType(), View::kCopy_BM);
  EXPECT_EQ(open<TRV_CRcBMView>(scope, bCopy)->getBarMarkId(), aId);
  // The view has been erased by now, so it can only be opened with openErased set.
  const TRV_CRcBMView* erased = open<TRV_CRcBMView>(scope, bOrig, true);
  EXPECT_TRUE(erased->isErased());
  // The view no longer counts as an original even in its erased state: its type was changed to
  // kFormwork_BM on the way out.
  EXPECT_EQ(erased->getViewType(), View::kFormwork_BM);
  EXPECT_EQ(boxes(), 0u);
}

// Without the flag (and without a grid) the original view moves too, as the kind of view the
// taking mark keeps for it.
TEST_F(BarMarkInDrawing, TakingOverViewsTurnsAnOriginalIntoAFormworkOrACopy) {
  // One round with stirrup marks, where the original becomes a formwork view, and one with
  // ordinary marks, where it becomes a copy. The scope ends with each round, so the next round
  // appends its entities outside a transaction.
  for (const char* smType : {"Q257", ""}) {
    const AcDbObjectId orig = view(View::kOrig_BM);
    const AcDbObjectId takerId = mark("A", {}, smType), giverId = mark("B", {orig}, smType);
    TRV_DAVTransactionManager scope(m_db);
    TRV_CBarMark* taker = open<TRV_CBarMark>(scope, takerId);
    TRV_CBarMark* giver = open<TRV_CBarMark>(scope, giverId);
    taker->getAllViewsFrom(giver, 0);
    ASSERT_EQ(taker->getNrOfViews(), 1) << smType;
    const TRV_CRcBMView* moved = open<TRV_CRcBMView>(scope, orig);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->getViewType(), *smType ? View::kFormwork_BM : View::kCopy_BM);
    // Emptied, the other mark refuses to go without the companion: it waits to be redrawn.
    EXPECT_EQ(giver->getNrOfViews(), 0);
    EXPECT_FALSE(giver->isErased());
    EXPECT_EQ(TRV_CBarMark::getCollected4Redraw().count(giver), 1u);
    // The collection is shared by all marks and would otherwise carry this round's giver into the
    // next one.
    TRV_CBarMark::clearCollected4Redraw();
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(BarMarkInDrawing, OnlyStirrupMarksCollectTheirLaidMeshes) {
  const AcDbObjectId ordinaryId = mark("1", {view(View::kOrig_BM)});
  const AcDbObjectId stirrupId = mark("S", {view(View::kOrig_BM)}, "Q257");
  TRV_DAVTransactionManager scope(m_db);
  TRV_CBarMark* ordinary = open<TRV_CBarMark>(scope, ordinaryId);
  // The single null entry makes a change visible: for the ordinary mark the size stays 1, so the
  // call neither cleared the vector nor added to it.
  std::vector<TRV_CMeshPlaced*> placed(1, nullptr);
  EXPECT_EQ(ordinary->getAllMeshPlaced(placed), 0);
  EXPECT_EQ(placed.size(), 1u);
  TRV_CBarMark* stirrup = open<TRV_CBarMark>(scope, stirrupId);
  stirrup->correctPM(1);
  EXPECT_EQ(stirrup->getAllMeshPlaced(placed), 1);
  EXPECT_EQ(placed.size(), 1u);
  EXPECT_EQ(stirrup->getSMLayed(), 0);
  // For an ordinary mark one child id is enough to raise getSMLayed to 1. The id of the mark's own
  // view is used, so no mesh has to be built.
  ordinary->getChildIdsNc().append(ordinary->getViewIds()[0]);
  EXPECT_EQ(ordinary->getSMLayed(), 1);
}

// ---- erasing ----

TEST_F(BarMarkInDrawing, WithoutTheCompanionAMarkWithViewsRefusesToGoButUndoKeepsTheBooks) {
  const AcDbObjectId id = mark("3", {view(View::kOrig_BM)});
  TRV_CBarMark* bar = nullptr;
  ASSERT_EQ(acdbOpenObject(bar, id, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(bar->correctPM(1), 1);
  // Outside UNDO and REDO a refused erase leaves everything as it was, the registration included.
  EXPECT_EQ(bar->erase(), Acad::eCannotBeErasedByCaller);
  EXPECT_FALSE(bar->isErased());
  EXPECT_TRUE(registered(bar));

  TRV_DAVTransactionManager::setUndoRedoActiveFlag("UNDO");
  // During UNDO the erase is still refused with the same status, yet the mark leaves its position
  // manager. The bookkeeping does not depend on whether the erase itself succeeds.
  EXPECT_EQ(bar->erase(), Acad::eCannotBeErasedByCaller);
  EXPECT_FALSE(registered(bar));
  {
    // With the companion installed the erase goes through, and taking it back registers the mark
    // again, although it was in no manager when this block began.
    companion::InstalledBarMark companion;
    EXPECT_EQ(bar->erase(), Acad::eOk);
    EXPECT_EQ(bar->erase(Adesk::kFalse), Acad::eOk);
    EXPECT_TRUE(registered(bar));
  }
  bar->close();
}

TEST_F(BarMarkInDrawing, StirrupMarksFollowTheMeshBarManagerDuringUndo) {
  companion::InstalledBarMark companion;
  const AcDbObjectId id = mark("S2", {view(View::kOrig_BM)}, "Q257");
  TRV_CBarMark* bar = nullptr;
  ASSERT_EQ(acdbOpenObject(bar, id, AcDb::kForWrite), Acad::eOk);
  // REDO has the same effect on the registration as UNDO.
  TRV_DAVTransactionManager::setUndoRedoActiveFlag("REDO");
  EXPECT_EQ(bar->erase(Adesk::kFalse), Acad::eOk);  // not erased: nothing to do
  EXPECT_EQ(bar->erase(), Acad::eOk);
  EXPECT_TRUE(bar->isErased());
  EXPECT_EQ(bar->erase(Adesk::kFalse), Acad::eOk);
  EXPECT_EQ(trv_getPM()->countOf({"S2", ""}), 1);
  // For a label the manager does not hold, countOf gives -1 and not 0. Checking both managers
  // shows that the stirrup mark went only into the one for its kind.
  EXPECT_EQ(trv_RcEnginePM()->countOf({"S2", ""}), -1);
  EXPECT_EQ(bar->erase(), Acad::eOk);
  EXPECT_EQ(trv_getPM()->countOf({"S2", ""}), -1);
  // Four erase calls were made but only three reached the companion, since the first one asked to
  // restore a mark that was not erased.
  EXPECT_EQ(companion.count("subErase"), 3);
  bar->close();
}

// ---- drawing as bookkeeping ----

TEST_F(BarMarkInDrawing, AStandardDisplayRegistersTheMarkAndRedrawsItsChildrenOutsideARegen) {
  companion::InstalledBarMark companion;
  companion::InstalledViewObject views;
  const AcDbObjectId id = mark("5", {view(View::kOrig_BM)});
  TRV_DAVTransactionManager scope(m_db);
  TRV_CBarMark* bar = open<TRV_CBarMark>(scope, id);
  // The mark's own view also serves as its child, so that there is something to redraw.
  bar->getChildIdsNc().append(bar->getViewIds()[0]);
  bar->setNoChildRedraw(Adesk::kTrue);
  HostRecordingViewportDraw draw;
  // During REGEN the display registers the mark but leaves the child redraw flag set and does not
  // ask for the children.
  views.currentCommandName = "REGEN";
  bar->viewportDraw(&draw);
  EXPECT_TRUE(registered(bar));
  EXPECT_EQ(bar->getNoChildRedraw(), Adesk::kTrue);
  EXPECT_EQ(companion.count("redrawChildren"), 0);
  // Under another command the same call resets the flag and asks the companion once to redraw the
  // children, even though the flag was set on entry.
  views.currentCommandName = "MOVE";
  bar->viewportDraw(&draw);
  EXPECT_EQ(bar->getNoChildRedraw(), Adesk::kFalse);
  EXPECT_EQ(companion.count("redrawChildren"), 1);
  EXPECT_FALSE(bar->isErased());
  // The companion's draw veto stops everything.
  bar->setNoChildRedraw(Adesk::kTrue);
  // The flag was set again just before, so finding it still set shows that the veto took effect
  // before the point where drawing resets it.
  views.veto = 1;
  bar->viewportDraw(&draw);
  EXPECT_EQ(bar->getNoChildRedraw(), Adesk::kTrue);
}

// Without the companion the mark's own erase is refused too: it stays, and says nothing.
TEST_F(BarMarkInDrawing, AMarkWithoutViewsErasesItselfOnlyAtAStandardDisplayOutsideUndoWithTheCompanion) {
  // The first row meets every condition and is the only one that ends erased. Each later row
  // changes exactly one of them: dragging, the regen type, the UNDO flag or the companion.
  const struct {
    bool companion;
    bool dragging;
    int regenType;
    const char* command;
    bool erased;
  } cases[] = {{true, false, kAcGiStandardDisplay, "", true},
               {true, true, kAcGiStandardDisplay, "", false},
               {true, false, kAcGiHideOrShadeCommand, "", false},
               {true, false, kAcGiStandardDisplay, "UNDO", false},
               {false, false, kAcGiStandardDisplay, "", false}};
  for (const auto& c : cases) {
    std::unique_ptr<companion::InstalledBarMark> companion;
    // The variable does not hide the namespace of the same name, because a name in front of :: is
    // looked up only among namespaces and types. The object lives until the end of the round, so
    // the companion is installed only for the rows that ask for it.
    if (c.companion) companion = std::make_unique<companion::InstalledBarMark>();
    const AcDbObjectId id = mark("9", {});
    TRV_CBarMark* bar = nullptr;
    // The mark is open only for read when it is drawn, as in a normal display, and in the first
    // row it must still manage to erase itself.
    ASSERT_EQ(acdbOpenObject(bar, id, AcDb::kForRead), Acad::eOk);
    TRV_DAVTransactionManager::setUndoRedoActiveFlag(c.command);
    HostRecordingViewportDraw draw;
    draw.settings.dragging = c.dragging;
    draw.setRegenType(c.regenType);
    bar->viewportDraw(&draw);
    // Reset at once, so that the next round creates its mark with no UNDO active.
    TRV_DAVTransactionManager::setUndoRedoActiveFlag("");
    EXPECT_EQ(bar->isErased(), c.erased) << c.companion << c.regenType << c.dragging << c.command;
    EXPECT_FALSE(registered(bar));
    bar->close();
  }
  EXPECT_EQ(boxes(), 0u);
}

// Counted inside blocks, a mark of a block definition waits for extraction and has the
// block's references drawn again; it is not registered.
TEST_F(BarMarkInDrawing, AMarkInABlockCountedInsideBlocksRedrawsTheBlockReferences) {
  companion::InstalledBarMark companion;
  const AcDbObjectId detail = block("DETAIL");
  const AcDbObjectId reference = append(new AcDbBlockReference(AcGePoint3d::kOrigin, detail));
  const AcDbObjectId id = mark("6", {view(View::kOrig_BM)}, "", detail);
  // The parameters are one shared instance, so the old setting is kept here and put back at the
  // end for the tests that follow.
  const int before = TRV_CMeshParam::instance()->getCountInBlks();
  TRV_CMeshParam::instanceNc()->setCountInBlks(1);
  // Emptied first, so that finding the mark in the collection can only be due to the draw below.
  TRV_CBarMark::clearCollected4ExtractFromBlock();
  {
    TRV_DAVTransactionManager scope(m_db);
    TRV_CBarMark* bar = open<TRV_CBarMark>(scope, id);
    bar->calcKindOfBlock();
    AcDbBlockReference* insert = open<AcDbBlockReference>(scope, reference);
    // The flag is cleared before drawing; if it is set afterwards, the mark's draw must have
    // caused it.
    insert->recordGraphicsModified(Adesk::kFalse);
    HostRecordingViewportDraw draw;
    bar->viewportDraw(&draw);
    EXPECT_EQ(TRV_CBarMark::getCollected4ExtractFromBlock().count(bar), 1u);
    EXPECT_FALSE(registered(bar));
    EXPECT_TRUE(insert->isGraphicsModified());
  }
  TRV_CBarMark::clearCollected4ExtractFromBlock();
  TRV_CMeshParam::instanceNc()->setCountInBlks(before);
  EXPECT_EQ(boxes(), 0u);
}

// Saving proxy graphics draws nothing of the mark's own and erases no mark: it is no display.
TEST_F(BarMarkInDrawing, ProxyGraphicsHoldNothingOfTheMarkAndKeepAViewlessMark) {
  const AcDbObjectId id = mark("1", {});
  TRV_CBarMark* bar = nullptr;
  ASSERT_EQ(acdbOpenObject(bar, id, AcDb::kForRead), Acad::eOk);
  trv_setSaveProxy(1);
  const std::vector<std::uint8_t> graphics = hostRecordProxyGraphics(bar);
  HostRecordingWorldDraw decoded;
  // An empty recording is accepted; one with content has to decode without error. In both cases no
  // drawn record may come out.
  EXPECT_TRUE(graphics.empty() || hostDrawProxyGraphics(graphics, &decoded, m_db));
  EXPECT_TRUE(decoded.records().empty());
  EXPECT_FALSE(bar->isErased());
  bar->close();
}

// With the companion the host clones the mark; the clone is registered at its first display.
TEST_F(BarMarkInDrawing, ACloneJoinsThePositionManagerWhenItIsFirstDrawn) {
  companion::InstalledBarMark companion;
  companion::InstalledViewObject views;
  const AcDbObjectId id = mark("4", {view(View::kOrig_BM)});
  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(acdbOpenObject(model, m_db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  TRV_CBarMark* bar = nullptr;
  ASSERT_EQ(acdbOpenObject(bar, id, AcDb::kForRead), Acad::eOk);
  AcDbIdMapping idMap;
  AcDbObject* clone = nullptr;
  // The block table record opened above is the owner of the clone. The clone comes back open,
  // which is why the test closes it along with the source.
  EXPECT_EQ(bar->deepClone(model, clone, idMap), Acad::eOk);
  auto* copy = dynamic_cast<TRV_CBarMark*>(clone);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->getLabel(), "4");
  EXPECT_EQ(copy->getViewIds().length(), 1);
  HostRecordingViewportDraw draw;
  // The source mark has not been registered yet either, so both are drawn: one entry each makes
  // the count of 2 for label "4".
  bar->viewportDraw(&draw);
  copy->viewportDraw(&draw);
  ASSERT_EQ(copy->database(), m_db);
  EXPECT_EQ(trv_RcEnginePM()->countOf({"4", ""}), 2);
  bar->close();
  copy->close();
  model->close();
}

// ---- listing, auditing, cloning, class id ----

TEST_F(BarMarkInDrawing, ListWritesTheExtractDump) {
  auto* bar = new TRV_CBarMark(TRV_CExGeoAdds(), TRV_CExDimAdds(), 0.0, "B500B");
  bar->setLabelSubLabel({"12", ""});
  const AcDbObjectId id = append(bar);
  TRV_CBarMark* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForRead), Acad::eOk);
  // Capturing starts only after the mark is open, so that the text holds nothing but the output of
  // list.
  host::CommandLineCapture commandLine;
  opened->list();
  opened->close();
  // The text is compared byte for byte. \xE4 is one single-byte character, and the t after it ends
  // the escape because it is not a hex digit.
  EXPECT_EQ(commandLine.text(),
            "\nDas ist ein Auszug\nPosition/Mark:     \"12\"\nMaterial     :     \"B500B\"\nZus\xE4tze:   keine\n");
}

TEST_F(BarMarkInDrawing, AuditCloningAndTheClassIdAskTheCompanion) {
  const AcDbObjectId id = mark("1", {view(View::kOrig_BM)});
  TRV_CBarMark* bar = nullptr;
  ASSERT_EQ(acdbOpenObject(bar, id, AcDb::kForRead), Acad::eOk);
  AcDbIdMapping idMap;
  // The pointer starts out non-null, so a null afterwards proves that the call wrote to it.
  // Without the companion both clone calls report eOk but deliver no clone, so a caller has to
  // check the pointer as well as the status.
  AcDbObject* clone = bar;
  EXPECT_EQ(bar->deepClone(nullptr, clone, idMap), Acad::eOk);
  EXPECT_EQ(clone, nullptr);
  clone = bar;
  EXPECT_EQ(bar->wblockClone(nullptr, clone, idMap), Acad::eOk);
  EXPECT_EQ(clone, nullptr);
  EXPECT_EQ(bar->audit(nullptr), Acad::eOk);
  CLSID classId{};
  // A non-zero start value shows that the call clears the id when no companion answers, instead of
  // leaving it alone.
  classId.Data1 = 7;
  EXPECT_EQ(bar->getClassID(&classId), Acad::eOk);
  EXPECT_EQ(classId.Data1, 0u);
  {
    // The class id comes with the view object companion; the bar mark companion is not needed for
    // it.
    companion::InstalledViewObject views;
    EXPECT_EQ(bar->getClassID(&classId), Acad::eOk);
    EXPECT_EQ(classId.Data1, 0x01351EF3u);
    EXPECT_EQ(classId.Data3, 0x11D3u);
    EXPECT_EQ(classId.Data4[7], 0x2Cu);
  }
  companion::InstalledBarMark companion;
  // The status set here is passed through as the result of audit, which without a companion was
  // eOk.
  companion.entityStatus = Acad::eInvalidInput;
  EXPECT_EQ(bar->audit(nullptr), Acad::eInvalidInput);
  EXPECT_EQ(companion.count("audit"), 1);
  bar->close();
}

}  // namespace
