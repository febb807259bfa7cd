// The services of the bar marks, bar views and meshes that the settings use: the position
// manager's cursor, the original view of a bar mark, the laid mesh's way to its field, the
// deferred display, the document lock, the length texts and the DXF version guard.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "AcDbBlockReference.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbLine.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbViewport.h"
#include "AcRxClass.h"
#include "DrawingEntities.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "HostRecordingDraw.h"
#include "RecordingReinforcement.h"
#include "ScopedInstall.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBMGrid.h"
#include "TRV_CBarMark.h"
#include "TRV_CDrawingMesh.h"
#include "TRV_CExtractAdds.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CHookValues.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshRow.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CObjSetup.h"
#include "TRV_CPM.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CRegion.h"
#include "TRV_CSecondaryScale.h"
#include "TRV_CSimpleDocLockDBX.h"
#include "trv_barfunctions.h"
#include "trv_meshfunctions.h"
#include "trv_modulefunctions.h"
#include "trv_objectopen.h"
#include "trv_setupaccess.h"

namespace {

// Gives each test a fresh working drawing, so that state kept per drawing, such as the position
// managers, the redraw queues and the label changes, starts empty. The message box log is cleared
// as well, which lets a test count the boxes it raised itself.
class ReinforcementServices : public testing::Test {
 protected:
  // The rxInit calls come before acrxBuildClassHierarchy, which links the newly registered classes
  // into the runtime class tree. Casts and typed opens of these classes rely on that tree, so a
  // test that registers further classes has to build it again.
  void SetUp() override {
    host::MessageBoxes::reset();
    TRV_CObjSetup::rxInit();  // drawing reads the scale from the drawing's setup object
    TRV_CBarMark::rxInit();
    TRV_CRcBMView::rxInit();
    TRV_CAcMeshField::rxInit();
    TRV_CMeshStyle::rxInit();
    acrxBuildClassHierarchy();
    // Saved before the new drawing is set, because TearDown hands this pointer back to the host.
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  // Deleting the drawing frees the entities that were appended to it, so a test has to delete only
  // what it made on the heap and neither appended nor handed over.
  void TearDown() override {
    delete m_db;
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    host::MessageBoxes::reset();
  }

  // Appends the entity to model space (or to the block) and closes it.
  AcDbObjectId append(AcDbEntity* entity, AcDbObjectId owner = AcDbObjectId::kNull) {
    // A null owner stands for the model space of m_db, whichever layout is current. The entity is
    // closed on return, so a test that wants to erase it opens it again through the returned id.
    return testsupport::appendEntityId(owner.isNull() ? m_db->modelSpaceId() : owner, entity);
  }

  // The mark comes from the heap and belongs to the caller until it is appended to a drawing.
  // Marks that go only into a manager are deleted by their test.
  static TRV_CBarMark* mark(const char* label, const char* subLabel = "") {
    auto* result = new TRV_CBarMark();
    result->setLabelSubLabel({label, subLabel});
    return result;
  }

  // Borrowed from the host and not deleted here.
  AcDbDatabase* m_previous = nullptr;
  // Owned by the fixture: made in SetUp and deleted in TearDown.
  AcDbDatabase* m_db = nullptr;
};

// ---- position manager ----

TEST_F(ReinforcementServices, TheCursorWalksLabelsAndObjectsInOrder) {
  // Two calls in one drawing must yield the same manager. If they did not, a mark added through
  // one pointer could not be found through the other.
  TRV_CPM<TRV_CBarMark>* manager = trv_RcEnginePM();
  EXPECT_EQ(manager, trv_RcEnginePM());
  manager->start();
  EXPECT_EQ(manager->nextLabel(), 0);  // an empty manager ends at once
  EXPECT_EQ(manager->next(), 0);

  // The labels go in unsorted and with "1" twice, so insertion order, label order and object count
  // all differ: four objects, but three labels.
  std::vector<TRV_CBarMark*> marks = {mark("2"), mark("1"), mark("1"), mark("3")};
  for (TRV_CBarMark* m : marks) EXPECT_EQ(manager->add(m), 1);
  TRV_CBarMark* unlabelled = mark("");
  // A mark with an empty label is refused with 0, which is why neither of the walks below meets
  // it.
  EXPECT_EQ(manager->add(unlabelled), 0);

  std::vector<std::string> labels;
  // start() puts the cursor before the first entry, so the loop has to step before it reads
  // current(). nextLabel() stops once per label, so the second mark labelled "1" adds no text.
  manager->start();
  while (manager->nextLabel()) labels.emplace_back(manager->current()->getLabelSubLabel().first);
  EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3"}));

  std::vector<TRV_CBarMark*> walked;
  // The label walk left the cursor at the end; without another start() this loop would find
  // nothing.
  manager->start();
  while (manager->next()) walked.push_back(manager->current());
  // Sorted, the four are the two marks "1", then "2", which is marks[0] at index 2, then "3",
  // which is marks[3] at index 3.
  ASSERT_EQ(walked.size(), 4u);
  EXPECT_EQ(walked[2], marks[0]);
  EXPECT_EQ(walked[3], marks[3]);
  // Which of marks[1] and marks[2] comes first depends on the heap, so the test compares the two
  // addresses instead of naming one.
  EXPECT_LT(walked[0], walked[1]);  // one label's objects by address

  // Removal goes by object and not by label: marks[2] bears the same label "1" and stays.
  EXPECT_EQ(manager->remove(marks[1]), 1);
  EXPECT_EQ(manager->contains(marks[1]), 0);
  EXPECT_EQ(manager->contains(marks[2]), 1);
  for (TRV_CBarMark* m : marks) delete m;
  delete unlabelled;
}

TEST_F(ReinforcementServices, BarMarksComeBeforeLaidMeshesOfTheirLabel) {
  TRV_CPM<TRV_CMeshBarBase>* manager = trv_getPM();
  TRV_CMeshPlaced placed;
  placed.setLabelSubLabel({"1", ""});
  TRV_CBarMark* barMark = mark("1");
  // The laid mesh is added first, so the order found below can only come from the sorting and not
  // from the order of adding.
  manager->add(&placed);
  manager->add(barMark);
  manager->start();
  ASSERT_TRUE(manager->next());
  const TRV_CMeshBarBase* first = manager->current();
  // An entry converts to a pointer of either kind, and the conversion to the kind it is not gives
  // null. Callers can therefore tell the two apart by testing the result.
  EXPECT_EQ(static_cast<const TRV_CBarMark*>(*first), barMark);
  EXPECT_EQ(static_cast<const TRV_CMeshPlaced*>(*first), nullptr);
  ASSERT_TRUE(manager->next());
  EXPECT_EQ(static_cast<const TRV_CMeshPlaced*>(*manager->current()), &placed);
  EXPECT_EQ(manager->next(), 0);
  // Both are taken out before the bar mark is deleted and the laid mesh leaves the stack, so the
  // manager is left with no pointer to a dead object.
  manager->remove(&placed);
  manager->remove(barMark);
  delete barMark;
}

TEST_F(ReinforcementServices, EachDrawingHasItsOwnManagers) {
  TRV_CPM<TRV_CBarMark>* first = trv_RcEnginePM();
  TRV_CPM<TRV_CRcSLView>* layings = trv_getNSPM();
  AcDbDatabase other;
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  // The first drawing's managers are still alive here, so different addresses really mean
  // different managers.
  EXPECT_NE(trv_RcEnginePM(), first);
  EXPECT_NE(trv_getNSPM(), layings);
  // Switched back while the other drawing still exists. It ends with this scope, and the working
  // database must not point to it by then.
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
  EXPECT_EQ(trv_RcEnginePM(), first);
  EXPECT_EQ(trv_getNSPM(), layings);
}

// ---- bar marks and their views ----

TEST_F(ReinforcementServices, TheOriginalViewIsTheFirstOfKindOriginalOrVe) {
  TRV_CBarMark* barMark = mark("1");
  const AcDbObjectId markId = append(barMark);
  std::vector<AcDbObjectId> views;
  for (TRV_CViewObject::ViewType type :
       {TRV_CViewObject::kCopy_BM, TRV_CViewObject::kVE_BM, TRV_CViewObject::kOrig_BM}) {
    // The kinds arrive as copy, VE, original. Index 1 is thus the first view that qualifies,
    // although a view of the kind original follows at index 2.
    auto* view = new TRV_CRcBMView(type);
    views.push_back(append(view));
    // The result is the number of views after adding, here 1, 2 and 3. Adding also sets the way
    // back from the view to its mark, which the next check reads.
    EXPECT_EQ(barMark->addViewDBX(view), static_cast<int>(views.size()));
    EXPECT_EQ(view->getBarMarkId(), markId);
  }
  EXPECT_EQ(barMark->getNrOfViews(), 3);
  const TRV_CRcBMView* original = barMark->getBMOrig();
  ASSERT_NE(original, nullptr);
  // The order of adding decides, not a preference for kOrig_BM: views[1] is the VE view. A search
  // that looked for kOrig_BM first would return views[2] and fail here.
  EXPECT_EQ(original->objectId(), views[1]);
  EXPECT_EQ(barMark->getViewNr(0)->objectId(), views[0]);
  // With three views the valid indices are 0 to 2; an index past either end gives null instead of
  // failing.
  EXPECT_EQ(barMark->getViewNr(3), nullptr);
  EXPECT_EQ(barMark->getViewNr(-1), nullptr);

  // A mark without views has no original, and its getSMType() is then an empty text, so callers
  // need no check of their own before asking.
  TRV_CBarMark* lonely = mark("2");
  append(lonely);
  EXPECT_EQ(lonely->getBMOrig(), nullptr);
  EXPECT_TRUE(lonely->getSMType().IsEmpty());
}

TEST_F(ReinforcementServices, ABarMarkViewFindsItsMeshStyleByIdOnly) {
  auto* view = new TRV_CRcBMView(TRV_CViewObject::kOrig_BM);
  append(view);
  EXPECT_EQ(view->getMeshStyle(), nullptr);  // no style id

  AcDbDictionary* named = nullptr;
  ASSERT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId styleId, otherId;
  // The named objects dictionary takes the style over with setAt, which leaves it open for the
  // caller to close. The pointer stays good for the comparison below because the drawing keeps the
  // object.
  auto* style = new TRV_CMeshStyle();
  ASSERT_EQ(named->setAt("STYLE", style, styleId), Acad::eOk);
  style->close();
  // A dictionary serves as an existing object of the wrong class: its id is valid and opens, but
  // it is no mesh style.
  auto* other = new AcDbDictionary();
  ASSERT_EQ(named->setAt("OTHER", other, otherId), Acad::eOk);
  other->close();
  named->close();

  view->setStyleId(styleId);
  EXPECT_EQ(view->getMeshStyle(), style);
  // A style id that leads to another class must give null, not the object under a wrong type.
  view->setStyleId(otherId);
  EXPECT_EQ(view->getMeshStyle(), nullptr);
}

// ---- meshes ----

TEST_F(ReinforcementServices, ALaidMeshReachesItsFieldMeshAndStyleThroughItsRow) {
  TRV_CAcMeshField field;
  // The type is set on the field's own mesh, from which the sheet reads it as long as it has no
  // mesh of its own.
  field.getMeshNc().setType("Q188A");
  TRV_CMeshRow row(&field);
  // A row built on a field starts with one sheet, so row[0] is there without any being added.
  ASSERT_EQ(row.getSize(), 1);
  TRV_CMeshPlaced* placed = row[0];
  EXPECT_EQ(placed->getMeshRow(), &row);
  EXPECT_EQ(placed->getMeshFieldNc(), &field);
  EXPECT_EQ(placed->getMeshNc()->getType(), CString("Q188A"));
  EXPECT_EQ(placed->getMS(), nullptr);

  // The style is declared after the field and so dies before it. That is why the last line of this
  // test takes the pointer out of the field again.
  TRV_CMeshStyle style;
  field.setMeshStyle(&style);
  EXPECT_EQ(placed->getMS(), &style);
  // From here the sheet answers with its own mesh instead of the field's. Setting "LIST1" must
  // leave the field at "Q188A", or the change would reach the field's other sheets.
  placed->setOwnMesh(new TRV_CMesh());
  placed->getMeshNc()->setType("LIST1");
  EXPECT_EQ(placed->getMeshNc()->getType(), CString("LIST1"));
  EXPECT_EQ(field.getMesh().getType(), CString("Q188A"));

  // A copied row owns copies that point to the copy.
  TRV_CMeshRow copy(row);
  // The copy is deep: its sheet is a new object whose row pointer leads to the copy, and the
  // sheet's own mesh "LIST1" came along. A row pointer copied as it stands would still lead to the
  // first row.
  EXPECT_NE(copy[0], placed);
  EXPECT_EQ(copy[0]->getMeshRow(), &copy);
  EXPECT_EQ(copy[0]->getMeshNc()->getType(), CString("LIST1"));
  // Clears the borrowed pointer while the style still exists; the field outlives the style in this
  // scope.
  field.setMeshStyle(nullptr);
}

TEST_F(ReinforcementServices, ALaidMeshWithoutRowOrFieldAnswersNull) {
  // The way from a sheet to its field can break at two places: this sheet has no row, while the
  // next one has a row whose field is null. Both must give null at every step that depends on the
  // field.
  TRV_CMeshPlaced alone;
  TRV_CMeshRow fieldless(nullptr);
  for (TRV_CMeshPlaced* placed : {&alone, fieldless[0]}) {
    EXPECT_EQ(placed->getMeshField(), nullptr);
    EXPECT_EQ(placed->getMeshFieldNc(), nullptr);
    EXPECT_EQ(placed->getMesh(), nullptr);
    EXPECT_EQ(placed->getMeshNc(), nullptr);
    EXPECT_EQ(placed->getMS(), nullptr);
  }
}

TEST_F(ReinforcementServices, ACastFindsOnlyMeshFields) {
  TRV_CAcMeshField field;
  AcDbPolyline polyline;
  // The cast goes by runtime class, so it needs the registration done in SetUp. Null goes in and
  // comes out as null, which lets callers cast the result of a search unchecked.
  EXPECT_EQ(TRV_CAcMeshField::cast(&field), &field);
  EXPECT_EQ(TRV_CAcMeshField::cast(&polyline), nullptr);
  EXPECT_EQ(TRV_CAcMeshField::cast(nullptr), nullptr);
}

TEST_F(ReinforcementServices, TheCompanionFillsANewMeshType) {
  const CString type = "R257A";
  {
    TRV_CMesh plain(&type);
    EXPECT_TRUE(plain.getType().IsEmpty());  // the type argument is the companion's to store
  }
  // The companion is installed from here to the end of the scope. The mesh built before it is
  // therefore not in its count, and the single initMesh call below belongs to the mesh named
  // filled.
  companion::InstalledMeshField meshField;
  // The type arrives as a pointer that may be null, so the hook tests it before it reads the text.
  meshField.onInitMesh = [](TRV_CMesh* mesh, const CString* given, const CString*) {
    if (given != nullptr) mesh->setType(*given);
  };
  TRV_CMesh filled(&type);
  EXPECT_EQ(filled.getType(), type);
  EXPECT_EQ(meshField.count("initMesh"), 1);
}

TEST_F(ReinforcementServices, DeferredEntitiesAreRedrawnOutsideModelSpaceOnly) {
  // Model space: the queue is emptied without touching the entities.
  auto* line = new AcDbPolyline();
  const AcDbObjectId lineId = append(line);
  // The mark is cleared first, so that a mark found after the redraw could come only from the
  // redraw.
  line->recordGraphicsModified(Adesk::kFalse);
  TRV_CAcMeshField::addObject2Redraw(line);
  EXPECT_EQ(TRV_CAcMeshField::ms_Objects2Redraw.get().size(), 1u);
  TRV_CAcMeshField::redrawObject2Redraw();
  EXPECT_TRUE(TRV_CAcMeshField::ms_Objects2Redraw.get().empty());
  EXPECT_FALSE(line->isGraphicsModified());
  // The redraw in model space also leaves the load-complete flag at 1, even though it drew
  // nothing.
  EXPECT_EQ(TRV_CAcMeshField::getLoadComplete(), 1);

  // A layout: the queued entity is marked, an erased one is not queued, and the block of an
  // entity in a block definition is refreshed through its references.
  m_db->setTilemode(Adesk::kFalse);
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(m_db->getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
  auto* block = new AcDbBlockTableRecord();
  block->setName("DETAIL");
  AcDbObjectId blockId;
  ASSERT_EQ(blocks->add(blockId, block), Acad::eOk);
  block->close();
  blocks->close();
  auto* inBlock = new AcDbPolyline();
  // This entity sits in a block definition and shows only where the block is inserted. Queuing it
  // therefore has to note the block too.
  append(inBlock, blockId);
  auto* reference = new AcDbBlockReference(AcGePoint3d::kOrigin, blockId);
  append(reference);
  // Cleared so that the later check proves the reference was marked through its block; the
  // reference itself is not queued.
  reference->recordGraphicsModified(Adesk::kFalse);
  auto* erased = new AcDbPolyline();
  const AcDbObjectId erasedId = append(erased);
  AcDbObject* object = nullptr;
  // An erased object stays in memory until its drawing goes, so the pointer can still be handed to
  // addObject2Redraw below.
  ASSERT_EQ(acdbOpenAcDbObject(object, erasedId, AcDb::kForWrite), Acad::eOk);
  object->erase();
  object->close();

  TRV_CAcMeshField::addObject2Redraw(line);
  TRV_CAcMeshField::addObject2Redraw(inBlock);
  TRV_CAcMeshField::addObject2Redraw(erased);
  // Three calls leave two entities, line and inBlock, because the erased one is turned away. The
  // one block noted is that of inBlock; line lies in model space and adds none.
  EXPECT_EQ(TRV_CAcMeshField::ms_Objects2Redraw.get().size(), 2u);
  EXPECT_EQ(TRV_CAcMeshField::ms_Blocks2Redraw.get().size(), 1u);
  TRV_CAcMeshField::redrawObject2Redraw();
  EXPECT_TRUE(line->isGraphicsModified());
  EXPECT_TRUE(reference->isGraphicsModified());
  EXPECT_TRUE(TRV_CAcMeshField::ms_Blocks2Redraw.get().empty());
  EXPECT_TRUE(host::MessageBoxes::log().empty());

  // An entity erased after it was queued is passed over; one of another drawing waits in
  // that drawing's queue and goes with that drawing.
  line->recordGraphicsModified(Adesk::kFalse);
  // Queued while it is alive and erased afterwards, so the check made when queuing cannot catch
  // it. The redraw itself has to look again.
  TRV_CAcMeshField::addObject2Redraw(line);
  ASSERT_EQ(acdbOpenAcDbObject(object, lineId, AcDb::kForWrite), Acad::eOk);
  object->erase();
  object->close();
  {
    AcDbDatabase side;
    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, side.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* elsewhere = new AcDbPolyline();
    ASSERT_EQ(model->appendAcDbEntity(elsewhere), Acad::eOk);
    model->close();
    elsewhere->close();
    TRV_CAcMeshField::addObject2Redraw(elsewhere);
    // Without an argument get() answers for the working drawing. The entity belongs to side, so
    // its queue has to be asked for by that drawing.
    EXPECT_EQ(TRV_CAcMeshField::ms_Objects2Redraw.get(&side).size(), 1u);
  }
  // The side drawing and its polyline are gone by now. A queue shared between drawings would make
  // this call reach into freed memory.
  TRV_CAcMeshField::redrawObject2Redraw();
  EXPECT_FALSE(line->isGraphicsModified());
  // The erased entity is dropped from the queue as well; left there, it would be tried again at
  // each redraw.
  EXPECT_TRUE(TRV_CAcMeshField::ms_Objects2Redraw.get().empty());
  EXPECT_TRUE(host::MessageBoxes::log().empty());
}

TEST_F(ReinforcementServices, TheDocumentLockAsksTheCompanionWhenItIsThere) {
  { TRV_CSimpleDocLockDBX nothing; }  // without the companion: no call, no failure
  companion::InstalledMeshField meshField;
  {
    // Without an argument the lock asks for the current document, with a drawing it asks for that
    // drawing's document. Each destructor then makes one unlock call, which gives the four calls
    // checked below.
    TRV_CSimpleDocLockDBX current;
    TRV_CSimpleDocLockDBX ofDrawing(m_db);
  }
  EXPECT_EQ(meshField.calls(), (std::vector<std::string>{"lockCurrentDocument", "lockDocument",
                                                          "unlockDocument", "unlockDocument"}));
  // The call for the current document is recorded with a null drawing, so the two entries show
  // which constructor made which call.
  EXPECT_EQ(meshField.lockedDatabases, (std::vector<const AcDbDatabase*>{nullptr, m_db}));
}

// The lock keeps no record of what it locked: each end asks whether the companion is there.
TEST_F(ReinforcementServices, EachEndOfTheDocumentLockAsksForTheCompanionAfresh) {
  using Install = companion::ScopedInstall<TRV_CMeshField2ARX>;
  // The two flags say whether the companion is there when the lock begins and when it ends; calls
  // lists what it should have recorded.
  struct Case {
    const char* name;
    bool installedAtStart;
    bool installedAtEnd;
    std::vector<std::string> calls;
  };
  // Installed late, the constructor finds nobody to ask, yet the destructor finds the companion
  // and calls unlockDocument. Removed inside, it is the other way round: a lock call without its
  // unlock.
  for (const Case& c : {Case{"installed late", false, true, {"unlockDocument"}},
                        Case{"removed inside", true, false, {"lockDocument"}},
                        Case{"never there", false, false, {}}}) {
    SCOPED_TRACE(c.name);
    // Declared before install, so that the companion outlives its installation and the installed
    // pointer does not outlast the object.
    companion::RecordingMeshField meshField;
    // The optional lets the installation begin or end in the middle of the lock's life, which a
    // plain scoped object could not do.
    std::optional<Install> install;
    if (c.installedAtStart) install.emplace(&meshField, &TRV_CAcMeshField::getProtExt, &TRV_CAcMeshField::setProtExt);
    {
      TRV_CSimpleDocLockDBX lock(nullptr);
      // Something changes here only if the two flags differ. In the case "never there" both are
      // false and the lock passes without a call.
      if (c.installedAtEnd != install.has_value()) {
        if (c.installedAtEnd)
          install.emplace(&meshField, &TRV_CAcMeshField::getProtExt, &TRV_CAcMeshField::setProtExt);
        else
          install.reset();
      }
    }
    // Ended by hand, because in the case "installed late" the companion is still installed at this
    // point.
    install.reset();
    EXPECT_EQ(meshField.calls(), c.calls);
    // The database form passes its pointer on as it is, null included.
    EXPECT_EQ(meshField.lockedDatabases.size(), c.installedAtStart ? 1u : 0u);
    if (!meshField.lockedDatabases.empty()) {
      EXPECT_EQ(meshField.lockedDatabases[0], nullptr);
    }
  }
  EXPECT_EQ(TRV_CAcMeshField::getProtExt(), nullptr);
}

TEST_F(ReinforcementServices, TheCurrentViewportComesFromTheCompanion) {
  EXPECT_TRUE(getCurViewportObjectIdDBX().isNull());
  companion::InstalledMeshField meshField;
  auto* viewport = new AcDbViewport();
  // The viewport is put into paper space and its id given to the companion; the function must pass
  // on just that id.
  meshField.currentViewport = append(viewport, m_db->paperSpaceId());
  EXPECT_EQ(getCurViewportObjectIdDBX(), meshField.currentViewport);
}

TEST_F(ReinforcementServices, ViewportScaleIsRememberedPerDrawing) {
  // With neither a companion nor an earlier viewport the scale falls back to 1.0, so lengths
  // multiplied by it stay as they are.
  EXPECT_DOUBLE_EQ(getViewportScale(nullptr), 1.0);  // no viewport known
  companion::InstalledMeshField meshField;
  auto* viewport = new AcDbViewport();
  // A paper height of 10 at a custom scale of 0.02 shows 10 / 0.02 = 500 units of the drawing.
  viewport->setHeight(10.0);
  viewport->setCustomScale(0.02);
  meshField.currentViewport = append(viewport, m_db->paperSpaceId());
  EXPECT_DOUBLE_EQ(getViewportScale(nullptr), 0.02);
  meshField.currentViewport = AcDbObjectId::kNull;
  EXPECT_DOUBLE_EQ(getViewportScale(nullptr), 0.02);  // the remembered one
  // This id is valid but names no viewport. The answer is -1.0 and neither the remembered 0.02 nor
  // 1.0, so callers have to check the sign before they divide by the scale.
  meshField.currentViewport = m_db->modelSpaceId();   // no viewport
  EXPECT_DOUBLE_EQ(getViewportScale(nullptr), -1.0);
}

TEST_F(ReinforcementServices, StirrupMeshNamesEndInBOrBT) {
  // The ending is compared by its exact case, so "-b" does not count. An ending with nothing in
  // front of it does, and a type that merely contains a letter after the digits does not.
  for (const auto& [name, expected] : std::vector<std::pair<const char*, int>>{
           {"Q188-B", 1}, {"R257A-BT", 1}, {"Q188A", 0}, {"-B", 1}, {"Q188-b", 0}, {"", 0}})
    EXPECT_EQ(trv_bmbuma(name), expected) << name;
  // The text needs five characters with its closing null, so a buffer of eight is enough. The
  // function returns the text itself, which allows its use inside an expression.
  char buffer[8];
  EXPECT_STREQ(trv_bbmatrDBX(buffer), "B 25");
}

TEST_F(ReinforcementServices, SteelMaterialsFollowTheDrawingsSteelListTableExactly) {
  struct Case {
    const char* table;
    const char* bar;
    const char* mesh;
  };
  // The 550 grades belong to the one name "trvstli_43.tab" in lower case. The same name in
  // capitals gives the 500 grades, just as another table does, so a comparison that ignored case
  // would change the second row.
  for (const Case& c : std::vector<Case>{{"trvstli_43.tab", "550M", "550S"},
                                         {"TRVSTLI_43.TAB", "500M", "500S"},
                                         {"trvstli_49.tab", "500M", "500S"}}) {
    // The material functions take no table argument; they read its name from the mesh parameters,
    // so it has to be set before each pair of calls.
    TRV_CMeshParam::instanceNc(nullptr)->setUsedStliTab(c.table);
    CString bar, mesh;
    trv_bmmatrDBX(bar);
    trv_bsmatrDBX(mesh);
    EXPECT_STREQ(bar, c.bar) << c.table;
    EXPECT_STREQ(mesh, c.mesh) << c.table;
  }
}

TEST_F(ReinforcementServices, LinetypesComeFromTheLayerTheEntityOrTheTable) {
  auto* line = new AcDbPolyline();
  append(line);
  AcDbLinetypeTable* linetypes = nullptr;
  ASSERT_EQ(m_db->getLinetypeTable(linetypes, AcDb::kForRead), Acad::eOk);
  AcDbObjectId continuous;
  ASSERT_EQ(linetypes->getAt("Continuous", continuous), Acad::eOk);
  linetypes->close();
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, line->layerId(), AcDb::kForRead), Acad::eOk);
  // Read from the layer record directly, so the expected id does not come from the function under
  // test.
  const AcDbObjectId layerLinetype = layer->linetypeObjectId();
  layer->close();

  // "_bylayer" is resolved to the linetype the layer really has, while "_byblock" gives the id the
  // entity itself holds. Other names are looked up in the linetype table.
  EXPECT_EQ(trvGetLinetypeId(line, "_bylayer"), layerLinetype);
  EXPECT_EQ(trvGetLinetypeId(line, "_byblock"), line->linetypeId());
  EXPECT_EQ(trvGetLinetypeId(line, "Continuous"), continuous);
  // An unknown name is an ordinary answer, a null id without a message box, so the caller has to
  // test the id before using it.
  EXPECT_TRUE(trvGetLinetypeId(line, "NOT_THERE").isNull());
  EXPECT_TRUE(trvGetLinetypeId(line, "_BYLAYER").isNull());  // the special names are exact
  EXPECT_TRUE(host::MessageBoxes::log().empty());
}

TEST_F(ReinforcementServices, ABlocksLiveEntitiesAreAppendedInOrder) {
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(m_db->getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId emptyId, blockId;
  // Pairs each block name with the variable that receives its id, so both blocks are made by the
  // same steps. The record is named before it is added, since the table files it under that name.
  for (auto [name, id] : {std::pair{"EMPTY", &emptyId}, std::pair{"DETAIL", &blockId}}) {
    auto* block = new AcDbBlockTableRecord();
    block->setName(name);
    ASSERT_EQ(blocks->add(*id, block), Acad::eOk);
    block->close();
  }
  blocks->close();
  const AcDbObjectId first = append(new AcDbPolyline(), blockId);
  // The erased entity lies between two live ones, so the test shows that it is skipped and that
  // the walk goes on behind it.
  const AcDbObjectId erasedId = append(new AcDbPolyline(), blockId);
  const AcDbObjectId last = append(new AcDbLine(), blockId);
  AcDbObject* object = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(object, erasedId, AcDb::kForWrite), Acad::eOk);
  object->erase();
  object->close();

  // One id is in the array beforehand. It must survive in first place, which shows that the
  // function appends and does not start the array afresh.
  const AcDbObjectId before = append(new AcDbPolyline());
  AcDbObjectIdArray ids;
  ids.append(before);
  // An empty block is no error: the status is eOk and the array stays as it was.
  EXPECT_EQ(addAllFromBlock(ids, emptyId), Acad::eOk);
  EXPECT_EQ(ids.length(), 1);
  EXPECT_EQ(addAllFromBlock(ids, blockId), Acad::eOk);
  // One id from before and two live entities make three. The line counts like the polyline, so the
  // class of the entity plays no part.
  ASSERT_EQ(ids.length(), 3);
  EXPECT_EQ(ids[0], before);
  EXPECT_EQ(ids[1], first);
  EXPECT_EQ(ids[2], last);
  // Ids of other objects, or none, add nothing and say why.
  EXPECT_EQ(addAllFromBlock(ids, before), Acad::eNotThatKindOfClass);
  EXPECT_NE(addAllFromBlock(ids, AcDbObjectId::kNull), Acad::eOk);
  // The two failing calls must leave no half-filled result behind, so the length is still 3.
  EXPECT_EQ(ids.length(), 3);
  EXPECT_TRUE(host::MessageBoxes::log().empty());
}

// ---- module-wide helpers of the bar marks ----

TEST_F(ReinforcementServices, LengthTextsRoundToTheUnitsStep) {
  struct Case {
    double length;
    // Null means that the caller names no unit; the style, if there is one, then provides it.
    TRV_CNBEnums::Units* unit;
    const char* text;
  };
  TRV_CNBEnums::Units mm = TRV_CNBEnums::kMillimeter, inch = TRV_CNBEnums::kInch;
  // With neither unit nor style the step is 0.5: 12.7 / 0.5 = 25.4 rounds to 25 and gives 12.5,
  // while 8.03 gives 16.06, then 16, and prints as 8. Millimetres go to whole numbers, so 2.5
  // becomes 3. A length within a tiny distance of zero gives an empty text.
  const std::vector<Case> cases = {
      {0.0, nullptr, ""},       {-1e-12, nullptr, ""},    {16.0, nullptr, "16"},
      {12.7, nullptr, "12.5"},  {2.04, &mm, "2"},        {2.5, &mm, "3"},
      {-3.2, &inch, "-3.2"},    {2.99999999999, nullptr, "3"}, {9.52, nullptr, "9.5"},
      {8.03, nullptr, "8"},
      // A whole negative length prints itself, not the length truncated toward zero.
      {-3.0, nullptr, "-3"},    {-3.02, nullptr, "-3"},
      // Whole lengths beyond the int range are clamped to it.
      {3e9, nullptr, "2147483647"}, {-3e9, nullptr, "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_STREQ(trv_GetStr4Block(c.length, nullptr, c.unit), c.text) << c.length;

  // A style gives its unit and, for metres and centimetres, its laying-distance step.
  TRV_CRcStyle style;
  style.setUnit(TRV_CNBEnums::kCentimeter);
  style.setLayDistRound(5.0);
  // The pair pins a rule finer than rounding to the nearest multiple of 5, under which 13.4 would
  // become 15 as well. Keep both lines when the rounding is changed.
  EXPECT_STREQ(trv_GetStr4Block(13.7, &style, nullptr), "15");
  EXPECT_STREQ(trv_GetStr4Block(13.4, &style, nullptr), "13");
  // A unit given by the caller goes before the style's. Millimetres round 13.7 to the whole number
  // 14, and the style's step of 5 has no say.
  EXPECT_STREQ(trv_GetStr4Block(13.7, &style, &mm), "14");
}

TEST_F(ReinforcementServices, OnlyR12DxfKeepsTheCustomFieldsOut) {
  TRV_CBarMark barMark;
  for (const auto& [version, expected] : std::vector<std::pair<AcDb::AcDbDwgVersion, int>>{
           {AcDb::kDHL_1012, 1}, {AcDb::kDHL_1013, 0}, {AcDb::kDHL_CURRENT, 0}}) {
    HostDxfItemFiler filer;
    // The decision rests on the version held by the filer, so it must be set before the call.
    filer.setDwgVersion(version, AcDb::kMReleaseCurrent);
    EXPECT_EQ(avoidR12DXFOUT(&barMark, &filer), expected) << version;
    // Serves as the yardstick. For the R12 version it takes what AcDbObject writes by itself, and
    // for the others it stays empty. A result of 1 thus means that the base part is already
    // written, a result of 0 that nothing is and the caller goes on.
    HostDxfItemFiler base;
    if (expected) barMark.AcDbObject::dxfOutFields(&base);
    EXPECT_EQ(filer.items().size(), base.items().size());
  }
}

TEST_F(ReinforcementServices, TheGridCorrectionIsOneUntilSomebodySetsIt) {
  EXPECT_EQ(TRV_CBMGrid::getVPCorrect(), 1.0);
}

// ---- drawing meshes ----

TRV_CDrawingMesh drawingMesh() {
  // A mesh with a name, flag and extents but no bars. The test of damaged records reads into it,
  // so a failing read meets an object that already holds data.
  TRV_CDrawingMesh mesh;
  mesh.setName("DM1");
  mesh.setUsedFlag(true);
  AcDbExtents extents;
  extents.set(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 5, 0));
  mesh.setExtents(extents);
  return mesh;
}

TEST_F(ReinforcementServices, ADrawingMeshRoundTripsAndDropsBarsAcrossTheirSet) {
  // Y bars: one along y (kept), one along x (dropped), a point (kept); X bars: one along y
  // (dropped), one along x (kept).
  const std::vector<std::pair<AcGePoint3d, AcGePoint3d>> yBars = {
      {{0, 0, 0}, {0, 5, 0}}, {{0, 0, 0}, {5, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}};
  // Each set holds one bar that runs across it. The point among the Y bars has no direction and so
  // cannot be across, which is why it is kept.
  const std::vector<std::pair<AcGePoint3d, AcGePoint3d>> xBars = {
      {{0, 0, 0}, {0, 5, 0}}, {{0, 1, 0}, {2, 1, 0}}};
  // The same record is written by hand into both filers. The order of the items is the file
  // format, and the reader takes them in just this order: name, Y bars, X bars, extents, flag,
  // reserved chunk, closing number.
  HostDwgItemFiler dwg;
  HostDxfItemFiler dxf;
  dwg.writeString("DM1");
  dxf.writeString(static_cast<AcDb::DxfCode>(1), "DM1");
  for (const auto* set : {&yBars, &xBars}) {
    // The number of bars comes before the bars, since the reader needs it to know where the set
    // ends. It counts the bars that will be dropped as well.
    dwg.writeInt32(static_cast<Adesk::Int32>(set->size()));
    dxf.writeInt32(static_cast<AcDb::DxfCode>(90), static_cast<Adesk::Int32>(set->size()));
    for (const auto& [start, end] : *set) {
      dwg.writePoint3d(start);
      dwg.writePoint3d(end);
      dwg.writeDouble(0.012);
      dwg.writeBoolean(1);
      dxf.writePoint3d(static_cast<AcDb::DxfCode>(210), start);
      dxf.writePoint3d(static_cast<AcDb::DxfCode>(210), end);
      dxf.writeDouble(static_cast<AcDb::DxfCode>(40), 0.012);
      dxf.writeBool(static_cast<AcDb::DxfCode>(290), 1);
    }
  }
  dwg.writePoint3d(AcGePoint3d(0, 0, 0));
  dwg.writePoint3d(AcGePoint3d(2, 5, 0));
  dwg.writeBoolean(1);
  // The chunk wants a pointer to writable memory, hence the cast below where it is written.
  const char reserved = 0;
  dwg.writeBChunk({1, const_cast<char*>(&reserved)});
  dwg.writeInt32(34445663);
  dxf.writePoint3d(static_cast<AcDb::DxfCode>(210), AcGePoint3d(0, 0, 0));
  dxf.writePoint3d(static_cast<AcDb::DxfCode>(210), AcGePoint3d(2, 5, 0));
  dxf.writeBool(static_cast<AcDb::DxfCode>(290), 1);
  dxf.writeBinaryChunk(static_cast<AcDb::DxfCode>(310), {1, const_cast<char*>(&reserved)});
  dxf.writeInt32(static_cast<AcDb::DxfCode>(90), 34445663);

  TRV_CAcMeshField owner;
  // Both formats run through the same checks, so a difference between the two readers shows up
  // here.
  for (bool fromDxf : {false, true}) {
    TRV_CDrawingMesh mesh(&owner);
    const Acad::ErrorStatus es = fromDxf ? mesh.dxfInFields(&dxf, 0) : mesh.dwgInFields(&dwg, 0);
    ASSERT_EQ(es, Acad::eOk) << fromDxf;
    EXPECT_EQ(mesh.getName(), CString("DM1"));
    // Three Y bars were filed and the one along x is dropped, leaving two. Of the two X bars only
    // the second stays, and its end (2, 1, 0) is checked next.
    EXPECT_EQ(mesh.getYBars().size(), 2u);
    ASSERT_EQ(mesh.getXBars().size(), 1u);
    EXPECT_EQ(mesh.getXBars()[0].m_End, AcGePoint3d(2, 1, 0));
    EXPECT_TRUE(mesh.getXBars()[0].m_Flag);
    EXPECT_TRUE(mesh.getUsedFlag());
    EXPECT_EQ(mesh.getExtents().maxPoint(), AcGePoint3d(2, 5, 0));
    EXPECT_EQ(mesh.getMeshField(), &owner);  // not filed

    // Written and read back into another mesh: the same.
    HostDwgItemFiler dwgOut;
    HostDxfItemFiler dxfOut;
    ASSERT_EQ(mesh.dwgOutFields(&dwgOut), Acad::eOk);
    ASSERT_EQ(mesh.dxfOutFields(&dxfOut), Acad::eOk);
    TRV_CDrawingMesh again;
    ASSERT_EQ(fromDxf ? again.dxfInFields(&dxfOut, 0) : again.dwgInFields(&dwgOut, 0), Acad::eOk);
    // The writer must count the bars it still has: 2 and 1, not the 3 and 2 first read. A stale
    // count would shift the items that follow.
    EXPECT_EQ(again.getYBars().size(), 2u);
    EXPECT_EQ(again.getXBars().size(), 1u);
    EXPECT_EQ(again.getExtents().minPoint(), AcGePoint3d(0, 0, 0));
    TRV_CDrawingMesh assigned;
    // Assignment must carry the bars along with the simple values, so their number is checked and
    // not just the name.
    assigned = again;
    EXPECT_EQ(assigned.getName(), CString("DM1"));
    EXPECT_EQ(assigned.getYBars().size(), 2u);
  }
  EXPECT_TRUE(host::MessageBoxes::log().empty());
}

TEST_F(ReinforcementServices, ADamagedDrawingMeshRecordFailsWithOneBox) {
  // One count below the valid range and one just above it. The reader has to refuse both before it
  // loops or makes room for bars.
  for (Adesk::Int32 count : {-1, TRV_CDrawingMesh::kMaxBars + 1}) {
    host::MessageBoxes::clearLog();
    HostDwgItemFiler dwg;
    dwg.writeString("BAD");
    dwg.writeInt32(count);
    HostDxfItemFiler dxf;
    dxf.writeString(static_cast<AcDb::DxfCode>(1), "BAD");
    dxf.writeInt32(static_cast<AcDb::DxfCode>(90), count);
    // The record ends after the count, so the reader has to fail on the number itself and not on
    // the end of the data.
    TRV_CDrawingMesh mesh = drawingMesh();
    EXPECT_EQ(mesh.dwgInFields(&dwg, 0), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(mesh.dxfInFields(&dxf, 0), Acad::eBadDxfSequence);
    // One box from the DWG read and one from the DXF read. A second box for one failure would make
    // the number exceed 2.
    EXPECT_EQ(host::MessageBoxes::log().size(), 2u);
  }
  // An item of another kind where a point belongs.
  host::MessageBoxes::clearLog();
  HostDxfItemFiler dxf;
  dxf.writeString(static_cast<AcDb::DxfCode>(1), "BAD");
  dxf.writeInt32(static_cast<AcDb::DxfCode>(90), 1);
  // The count of 1 is valid, so the reader gets as far as the first bar and meets a text where its
  // start point belongs.
  dxf.writeString(static_cast<AcDb::DxfCode>(1), "not a point");
  TRV_CDrawingMesh mesh;
  EXPECT_EQ(mesh.dxfInFields(&dxf, 0), Acad::eBadDxfSequence);
  EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
}

}  // namespace

namespace {

// ---- services the bar marks and bar views draw with ----

TEST_F(ReinforcementServices, NakedStirrupMeshTypesLoseTheirEndingOnly) {
  // The types that change here are those trv_bmbuma answers with 1. Both go by the same exact
  // endings, so "Q188-b" keeps its ending and "-B" is left empty.
  for (const auto& [type, naked] : std::vector<std::pair<const char*, const char*>>{
           {"Q188-B", "Q188"}, {"R257A-BT", "R257A"}, {"Q188A", "Q188A"}, {"-B", ""}, {"Q188-b", "Q188-b"}, {"", ""}})
    EXPECT_EQ(makeNakedSMType(type), naked) << type;
}

TEST_F(ReinforcementServices, FootOfThePerpendicularLiesOnTheExtendedLine) {
  struct Case {
    AcGePoint3d point, a, b, foot;
  };
  // The line is taken as endless: the point (9, 2) falls on (9, 0) although b ends at x = 4. The
  // third case has a vertical line, where a slope of dy / dx could not be formed.
  for (const Case& c : {Case{{1, 5, 0}, {0, 0, 0}, {4, 0, 0}, {1, 0, 0}},
                        Case{{9, 2, 0}, {0, 0, 0}, {4, 0, 0}, {9, 0, 0}},     // beyond b
                        Case{{0, 0, 0}, {1, -1, 0}, {1, 1, 0}, {1, 0, 0}},
                        Case{{3, 3, 0}, {2, 2, 0}, {2, 2, 0}, {2, 2, 0}}}) {  // no line: the point itself
    AcGePoint3d foot;
    trv_LotRX(c.point, c.a, c.b, foot);
    EXPECT_TRUE(foot.isEqualTo(c.foot)) << foot.x << " " << foot.y;
  }
}

TEST_F(ReinforcementServices, TextsPointingLeftAreTurned) {
  // A result of 1 asks the caller to turn the text by half a circle. Directions of 0 and 45
  // degrees stay, 180 and 225 degrees are turned.
  EXPECT_EQ(turnTextDir(0.0, nullptr), 0);
  EXPECT_EQ(turnTextDir(0.25 * M_PI, nullptr), 0);
  EXPECT_EQ(turnTextDir(M_PI, nullptr), 1);
  EXPECT_EQ(turnTextDir(1.25 * M_PI, nullptr), 1);
  // One turn must be enough: the text at 180 degrees is turned to 0, and 0 is not turned again.
  // Otherwise a text could flip at every redraw.
  EXPECT_EQ(turnTextDir(turnTextDir(M_PI, nullptr) ? 0.0 : M_PI, nullptr), 0);
}

TEST_F(ReinforcementServices, SecondaryScaleCorrectionIsTheInverseOfTheRegionsRatio) {
  // This test needs classes the fixture does not register all of, so it registers them and builds
  // the class hierarchy again before making a region.
  TRV_CObjSetup::rxInit();
  TRV_CRegion::rxInit();
  TRV_CSecondaryScale::rxInit();
  acrxBuildClassHierarchy();
  ASSERT_EQ(trv_setDwgScaleToSetup(100.0, m_db), Acad::eOk);
  const AcDbObjectId region = append(new TRV_CSecondaryScale(AcGePoint2d(0, 0), AcGePoint2d(10, 5), 20.0, 0));
  // A region counts only when its id is in this list; appending it to the drawing is not enough.
  get_SecScaleList().append(region);
  const AcDbObjectId lineId = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbEntity* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForRead), Acad::eOk);
  // The point lies within the region of scale 20 in a drawing of scale 100. The ratio is 20 / 100
  // = 0.2 and its inverse 5.
  EXPECT_DOUBLE_EQ(trv_getNM(AcGePoint3d(2, 2, 0), 7.0, line, nullptr), 5.0);
  // x = 20 lies beyond the region's edge at 10. The drawing scale is known, so the result is 1.0
  // and not the fallback 7.0.
  EXPECT_DOUBLE_EQ(trv_getNM(AcGePoint3d(20, 2, 0), 7.0, line, nullptr), 1.0);
  // A region of scale 0 gives no ratio to invert.
  const AcDbObjectId flat = append(new TRV_CSecondaryScale(AcGePoint2d(30, 0), AcGePoint2d(40, 5), 0.0, 0));
  get_SecScaleList().append(flat);
  EXPECT_DOUBLE_EQ(trv_getNM(AcGePoint3d(32, 2, 0), 7.0, line, nullptr), 1.0);
  get_SecScaleList().remove(flat);
  // Paper space outside any block: no correction; without a drawing scale: the fallback.
  m_db->setTilemode(Adesk::kFalse);
  EXPECT_DOUBLE_EQ(trv_getNM(AcGePoint3d(2, 2, 0), 7.0, nullptr, nullptr), 1.0);
  // A drawing scale of -1 counts as none. Only then is the second argument returned, here 7.0.
  ASSERT_EQ(trv_setDwgScaleToSetup(-1.0, m_db), Acad::eOk);
  EXPECT_DOUBLE_EQ(trv_getNM(AcGePoint3d(2, 2, 0), 7.0, line, nullptr), 7.0);
  line->close();
  // Taken out again, so that the list does not keep an id of the drawing TearDown deletes.
  get_SecScaleList().remove(region);
}

TEST_F(ReinforcementServices, TextBlockCorrectionFollowsTheViewportInPaperSpaceOnly) {
  companion::InstalledMeshField meshField;
  auto* viewport = new AcDbViewport();
  viewport->setHeight(10.0);
  viewport->setCustomScale(0.02);
  meshField.currentViewport = append(viewport, m_db->paperSpaceId());
  m_db->setTilemode(Adesk::kTrue);
  // In model space the viewport is ignored, although the companion names one with a usable scale.
  EXPECT_DOUBLE_EQ(trv_GetViewPortTBCorrection(nullptr), 1.0);
  m_db->setTilemode(Adesk::kFalse);
  const double scale = trv_getDwgScaleFromSetup(m_db);
  // The expected value below divides by this scale, so the test stops here if the setup gives
  // none.
  ASSERT_GT(scale, 0.0);
  EXPECT_DOUBLE_EQ(trv_GetViewPortTBCorrection(nullptr), 1000.0 / (0.02 * scale));
  // The viewport scale is now -1. Used in the formula it would give a negative factor, so the
  // correction has to fall back to 1.0.
  meshField.currentViewport = m_db->modelSpaceId();  // no viewport: scale -1
  EXPECT_DOUBLE_EQ(trv_GetViewPortTBCorrection(nullptr), 1.0);
  meshField.currentViewport = AcDbObjectId::kNull;
  EXPECT_DOUBLE_EQ(trv_GetViewPortTBCorrection(nullptr), 1.0);  // no viewport known
  EXPECT_DOUBLE_EQ(getTwistAngle(nullptr), 0.0);
}

// Where the viewport or drawing scale gives no ratio, text blocks keep their size.
TEST_F(ReinforcementServices, TextBlockCorrectionOfAViewportDrawIsOneWithoutARatio) {
  auto* viewport = new AcDbViewport();
  viewport->setHeight(10.0);
  const AcDbObjectId viewportId = append(viewport, m_db->paperSpaceId());
  m_db->setTilemode(Adesk::kFalse);
  struct Case {
    double viewportScale;
    double drawingScale;
    bool ofViewport;  // else the id names the model-space record (scale -1)
    double correction;
  };
  // The correction is 1000 / (viewport scale * drawing scale): 0.02 * 50 = 1 gives 1000, and 0.5 *
  // 20 = 10 gives 100. A drawing scale of 0 or -1, or an id that is no viewport, gives 1.0.
  for (const Case& c : {Case{0.02, 50.0, true, 1000.0}, Case{0.5, 20.0, true, 100.0},
                        Case{0.02, 0.0, true, 1.0}, Case{0.02, -1.0, true, 1.0}, Case{0.02, 50.0, false, 1.0}}) {
    SCOPED_TRACE(testing::Message() << c.viewportScale << " " << c.drawingScale << " " << c.ofViewport);
    // Opened for writing and closed again before the correction is asked for, because that call
    // has to open the same viewport itself.
    TRV_CClosing<AcDbViewport> open;
    ASSERT_EQ(acdbOpenObject(open.out(), viewportId, AcDb::kForWrite), Acad::eOk);
    open->setCustomScale(c.viewportScale);
    open.close();
    ASSERT_EQ(trv_setDwgScaleToSetup(c.drawingScale, m_db), Acad::eOk);
    HostRecordingViewportDraw draw;
    draw.view.viewportObjectId = c.ofViewport ? viewportId : m_db->modelSpaceId();
    EXPECT_DOUBLE_EQ(trv_GetViewPortTBCorrection(&draw), c.correction);
  }
}

// A capturing context has no viewport of its own: it takes the one the host drew last,
// unless the host's last context was a world draw.
TEST_F(ReinforcementServices, ACapturingContextTakesTheViewportOfTheHostsLastViewportDraw) {
  auto* viewport = new AcDbViewport();
  viewport->setHeight(10.0);
  viewport->setCustomScale(0.02);
  const AcDbObjectId viewportId = append(viewport, m_db->paperSpaceId());
  m_db->setTilemode(Adesk::kFalse);
  ASSERT_EQ(trv_setDwgScaleToSetup(50.0, m_db), Acad::eOk);
  // The context is given the viewport's id, and still the correction is 1.0: what counts is the
  // host's last viewport draw, and there has been none yet.
  TRV_CGiViewportDraw capture(viewportId);
  EXPECT_DOUBLE_EQ(trv_GetViewPortTBCorrection(&capture), 1.0);  // no host draw seen yet
  HostRecordingViewportDraw hostDraw;
  hostDraw.view.viewportObjectId = viewportId;
  // This call also remembers the viewport for capturing contexts, so the order of these checks
  // matters. 1000 / (0.02 * 50) gives 1000.
  EXPECT_DOUBLE_EQ(trv_GetViewPortTBCorrection(&hostDraw), 1000.0);
  EXPECT_DOUBLE_EQ(trv_GetViewPortTBCorrection(&capture), 1000.0);
  HostRecordingWorldDraw worldDraw;
  // A world draw has no viewport. It makes the code forget the remembered one, so the next
  // question from the capturing context falls back to 1.0.
  EXPECT_DOUBLE_EQ(trv_GetViewPortTBCorrection(&worldDraw), 1.0);
  EXPECT_DOUBLE_EQ(trv_GetViewPortTBCorrection(&capture), 1.0);
  m_db->setTilemode(Adesk::kTrue);
  EXPECT_DOUBLE_EQ(trv_GetViewPortTBCorrection(&hostDraw), 1.0);  // model space
}

TEST_F(ReinforcementServices, TheTwistComesFromTheViewportOrTheUserCoordinateSystem) {
  auto* viewport = new AcDbViewport();
  viewport->setHeight(10.0);
  // The viewport's twist of 0.3 and the user coordinate system's turn of 0.5 differ, so each
  // result below shows where it came from.
  viewport->setTwistAngle(0.3);
  const AcDbObjectId viewportId = append(viewport, m_db->paperSpaceId());
  m_db->setUcs(AcGePoint3d::kOrigin, AcGeVector3d(std::cos(0.5), std::sin(0.5), 0),
               AcGeVector3d(-std::sin(0.5), std::cos(0.5), 0));
  HostRecordingWorldDraw worldDraw;
  // A world draw has no view to be twisted, so neither of the two angles is used.
  EXPECT_DOUBLE_EQ(getTwistAngle(&worldDraw), 0.0);
  HostRecordingViewportDraw draw;
  draw.view.viewportObjectId = viewportId;
  EXPECT_DOUBLE_EQ(getTwistAngle(&draw), 0.3);
  draw.view.viewportObjectId = AcDbObjectId::kNull;
  // Without a viewport the angle is that of the user coordinate system with its sign reversed: x
  // axis at 0.5, twist -0.5. It passes through sine and cosine, hence the small tolerance.
  EXPECT_NEAR(getTwistAngle(&draw), -0.5, 1e-12);
  EXPECT_TRUE(host::MessageBoxes::log().empty());
  // An erased viewport does not open: the box names the place, and there is no twist.
  host::MessageBoxes::setFixedAnswer(IDIGNORE);
  TRV_CClosing<AcDbViewport> open;
  ASSERT_EQ(acdbOpenObject(open.out(), viewportId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(open->erase(), Acad::eOk);
  // Closed before drawing, so the open that fails below fails because of the erasure and not
  // because the viewport is still open for writing.
  open.close();
  draw.view.viewportObjectId = viewportId;
  EXPECT_DOUBLE_EQ(getTwistAngle(&draw), 0.0);
  ASSERT_EQ(host::MessageBoxes::log().size(), 1u);
  // The place named in the box is part of the check, so it has to stay the same when the code that
  // raises the box is edited.
  EXPECT_NE(host::MessageBoxes::log()[0].text.find("Line 669"), std::string::npos);
}

TEST_F(ReinforcementServices, NumberingStateIsKeptPerDrawing) {
  TRV_CAcMeshField::setBEditActive(1);
  const TRV_CAcMeshField::LabelChange change{{"1", ""}, {"2", ""}};
  TRV_CAcMeshField::addLabel2Change(change);
  // The same change a second time adds nothing, so the count below is 1 and a label is not
  // renumbered twice.
  TRV_CAcMeshField::addLabel2Change(change);
  TRV_CAcMeshField::getStaticVisibleLabels().insert("1");
  EXPECT_EQ(TRV_CAcMeshField::getLabels2Change().size(), 1u);
  AcDbDatabase other;
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  // The other drawing starts with the flag off and both collections empty, whatever the first one
  // holds.
  EXPECT_EQ(TRV_CAcMeshField::getBEditActive(), 0);
  EXPECT_TRUE(TRV_CAcMeshField::getLabels2Change().empty());
  EXPECT_TRUE(TRV_CAcMeshField::getStaticVisibleLabels().empty());
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
  EXPECT_EQ(TRV_CAcMeshField::getBEditActive(), 1);
  TRV_CAcMeshField::clearLabels2Change();
  EXPECT_TRUE(TRV_CAcMeshField::getLabels2Change().empty());
}

TEST_F(ReinforcementServices, LabelPairsSortNumbersByValue) {
  TRV_CMeshParam* param = TRV_CMeshParam::instanceNc();
  // aFirst is the answer to posSort(a, b) and bFirst the answer to posSort(b, a). Both false means
  // the labels are equal in order; both true would be no valid order for sorting.
  struct Case {
    const char *prefix, *suffix;
    TRV_CParamEnums::CountMode mode;
    TRV_LabelPair a, b;
    bool aFirst, bFirst;
  };
  const auto numbers = TRV_CParamEnums::kNumbers;
  // With prefix M and suffix x in number mode, M2x and M10x compare as 2 and 10. In letter mode
  // they compare as texts, where "1" comes before "2" and M10x goes first. M5 lacks the suffix and
  // is no mesh number, so it is compared with the bare "M", sorts after it and thus after M9x.
  const Case cases[] = {
      {"", "", numbers, {"2", ""}, {"10", ""}, true, false},
      {"", "", numbers, {"1", ""}, {"1", "a"}, false, false},  // sub-labels play no part
      {"", "", numbers, {"1", ""}, {"A", ""}, true, false},    // digits before letters
      {"", "", numbers, {"A2", ""}, {"A10", ""}, true, false}, // same letters, then numbers
      {"", "", numbers, {"02", ""}, {"1", ""}, true, false},   // a leading zero is no number
      {"", "", numbers, {"3a", ""}, {"3b", ""}, true, false},  // equal numbers: the rest decides
      {"M", "x", numbers, {"M2x", ""}, {"M10x", ""}, true, false},
      {"M", "x", TRV_CParamEnums::kLetters, {"M2x", ""}, {"M10x", ""}, false, true},
      {"M", "", numbers, {"M9", ""}, {"M10", ""}, true, false},
      {"M", "", TRV_CParamEnums::kLetters, {"M10", ""}, {"M9", ""}, true, false},
      {"", "", numbers, {"10", ""}, {"A", ""}, true, false},
      {"", "", numbers, {"A9", ""}, {"A10", ""}, true, false},
      {"", "", numbers, {"A09", ""}, {"A9", ""}, true, false},   // whole strings
      {"", "", numbers, {"A1a", ""}, {"A1b", ""}, true, false},
      {"", "", numbers, {"99999999999", ""}, {"100000000000", ""}, true, false},
      {"M", "", numbers, {"M09", ""}, {"M9", ""}, true, false},   // one value: the texts decide
      // A label outside the mesh numbering sorts before or after all of its labels, as it sorts
      // against the bare prefix.
      {"M", "x", numbers, {"M9x", ""}, {"M5", ""}, true, false},
      {"M", "x", numbers, {"A7", ""}, {"M9x", ""}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a.first) + " / " + std::string(c.b.first));
    // posSort takes two labels and no settings; it reads prefix, suffix and count mode from the
    // mesh parameters, so they are set before each comparison.
    param->setPrefix(c.prefix);
    param->setSuffix(c.suffix);
    param->setCountMode(c.mode);
    EXPECT_EQ(TRV_CMeshPlaced::posSort(c.a, c.b), c.aFirst);
    EXPECT_EQ(TRV_CMeshPlaced::posSort(c.b, c.a), c.bFirst);
  }
  // Prefix "M" and suffix "x" are left over from the last case above, and with the count "1" they
  // give "M1x". A new last case with other settings would change this result.
  param->setCountVar("1");
  EXPECT_EQ(TRV_CMeshPlaced::firstPos("s"), (TRV_LabelPair{"M1x", "s"}));
}

// Leaks and double deletes show under the sanitizers.
TEST_F(ReinforcementServices, AMeshFieldOwnsItsExtractAdditions) {
  TRV_CAcMeshField field;
  EXPECT_EQ(field.getExtractAdds(), nullptr);
  auto* adds = new TRV_CExtractAdds();
  // The field takes the record over and deletes it itself, so the test keeps no ownership of adds.
  field.setExtractAdds(adds);
  // Setting the record the field already has must not delete it, or the field would be left with a
  // dead pointer.
  field.setExtractAdds(adds);  // the same record again: kept
  EXPECT_EQ(field.getExtractAdds(), adds);
  // Replaces the first record, which the field deletes; adds must not be used from here on. The
  // second record goes with the field.
  field.setExtractAdds(new TRV_CExtractAdds());
  EXPECT_NE(field.getExtractAdds(), nullptr);
}

TEST_F(ReinforcementServices, LegLengthsFollowTheSegmentsAndTheHooks) {
  AcDbPolyline bar;
  bar.addVertexAt(0, AcGePoint2d(0, 0));
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 means 180 degrees. From (3, 0)
  // to (3, 2) the radius is 1 and the length pi.
  bar.addVertexAt(1, AcGePoint2d(3, 0), 1.0);  // a half circle of radius 1
  bar.addVertexAt(2, AcGePoint2d(3, 2));
  bar.addVertexAt(3, AcGePoint2d(1, 2));
  TRV_CHookValues none;
  TRV_CHookValues both;
  // Hooks at both ends turn the first and the last segment of the polyline into hooks, which
  // leaves the arc as the one leg between them.
  both.m_HookType[0] = both.m_HookType[1] = TRV_CNBEnums::kStdHook;
  struct Case {
    const TRV_CHookValues* hooks;
    int leg, withHooks;
    double length;
  };
  // Without hooks the legs 0 to 2 are the segments 3, pi and 2, and an index outside them gives 0.
  // With both hooks and withHooks 1, leg 0 is already the arc and leg 1 does not exist. With
  // withHooks 0 the index counts plain segments, so leg 1 is the arc again.
  for (const Case& c : {Case{&none, 0, 1, 3.0}, Case{&none, 1, 1, M_PI}, Case{&none, 2, 1, 2.0},
                        Case{&none, 3, 1, 0.0}, Case{&none, -1, 1, 0.0}, Case{&both, 0, 1, M_PI},
                        Case{&both, 1, 1, 0.0}, Case{&both, 1, 0, M_PI}}) {
    SCOPED_TRACE(c.leg);
    EXPECT_NEAR(trvGetLegLength(bar, *c.hooks, c.leg, c.withHooks), c.length, 1e-9);
  }
}

}  // namespace

// ---- laid meshes ----

TEST_F(ReinforcementServices, BendingDataMakesAStirrupFieldWhoseSheetsLoseTheTypeEnding) {
  TRV_CAcMeshField field;
  field.getMeshNc().setType("Q257-BT");
  TRV_CMeshRow row(&field);
  // The type ends in "-BT", yet the sheet is no stirrup sheet: the field's bending data decide,
  // not the name. The ending therefore stays for now.
  EXPECT_EQ(row[0]->isAStirrup(), 0);
  EXPECT_EQ(row[0]->getNakedType(), CString("Q257-BT"));
  field.setExtractAdds(new TRV_CExtractAdds());
  field.setExtractAdds(nullptr);  // dropping the data leaves the field a stirrup field
  EXPECT_EQ(row[0]->isAStirrup(), 1);
  EXPECT_EQ(row[0]->getNakedType(), CString("Q257"));
  // A sheet without a row has no field to ask, so it is no stirrup and its type is empty.
  EXPECT_EQ(TRV_CMeshPlaced().isAStirrup(), 0);
  EXPECT_TRUE(TRV_CMeshPlaced().getNakedType().IsEmpty());
}

TEST_F(ReinforcementServices, SheetsAreEqualWithinTheEqualityTolerances) {
  TRV_CMeshParam* param = TRV_CMeshParam::instanceNc();
  // Kept so that the last line can restore it; the tolerance is changed case by case below.
  const double previous = param->getTolEqLong();
  TRV_CAcMeshField field;
  field.getMeshNc().setType("Q188A");
  TRV_CMeshRow row(&field);
  TRV_CMeshPlaced& a = *row[0];
  const double five = 5.0, wide = 2.15;
  a.initGeoPL(nullptr, &five, &wide);
  struct Case {
    double tolEqLong, length;
    const char *subLabel, *type, *material;
    int equal;
  };
  // The lengths 5.00 and 5.04 differ by 0.04, which passes at a tolerance of 5 and fails at 3. A
  // different sub-label or mesh type makes the sheets unequal whatever their size.
  const Case cases[] = {
      {5, 5.04, "", "Q188A", "", 1},  {3, 5.04, "", "Q188A", "", 0},
      {5, 5.04, "s", "Q188A", "", 0}, {5, 5.00, "", "Q257A", "", 0},
      {5, 5.00, "", "Q188A", "B500A", 1},  // an empty material matches any
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    param->setTolEqLong(c.tolEqLong);
    // Starts as a copy of a, so that each case differs from it only in what is set below.
    TRV_CMeshPlaced b(a);
    b.initGeoPL(nullptr, &c.length, nullptr);
    b.setLabelSubLabel({"", c.subLabel});
    // Gives the copy a mesh of its own. Otherwise the type and material set next would go to the
    // field's mesh, which a reads too, and the sheets could not differ.
    b.setOwnMesh(new TRV_CMesh());
    b.getMeshNc()->setType(c.type);
    b.getMeshNc()->setMaterial(c.material);
    EXPECT_EQ(a.equal(b), c.equal);
    EXPECT_EQ(b == a, c.equal);
  }
  param->setTolEqLong(previous);
}

TEST_F(ReinforcementServices, ASheetTakesASimilarSizeOnly) {
  TRV_CMeshPlaced a, b;
  const double length = 5.0, width = 2.0;
  a.initGeoPL(nullptr, &length, &width);
  EXPECT_EQ(a.minimalChangeSize(5.0, 2.0), 1);
  // 5 % of 5.0 is 0.25, so a change of 0.5 is refused. The size must then stay at 5.0, as the next
  // line checks.
  EXPECT_EQ(a.minimalChangeSize(5.5, 2.0), 0);  // 0.5 beyond the 5 % similarity
  EXPECT_DOUBLE_EQ(a.getRealLength(), 5.0);
  // Changes of 0.04 and 0.03 lie within 5 % of the length 5 and the width 2, so both are taken
  // over.
  EXPECT_EQ(a.minimalChangeSize(5.04, 2.03), 1);
  EXPECT_DOUBLE_EQ(a.getRealWidth(), 2.03);
  b.makeLike(a);
  EXPECT_DOUBLE_EQ(b.getRealLength(), 5.04);
  EXPECT_DOUBLE_EQ(b.getRealWidth(), 2.03);
}

TEST_F(ReinforcementServices, LikenessAndTheGreatestLabelNeedTheCompanion) {
  TRV_CMeshPlaced a, b;
  EXPECT_EQ(a.like(b, 0), 0);
  TRV_CMeshPlaced::newGreatest();  // without the companion: nothing happens
  companion::InstalledMeshField meshField;
  // The recording companion answers 0 here too, so the result alone would not show that it was
  // asked; the list of calls does.
  EXPECT_EQ(a.like(b, 1), 0);
  TRV_CMeshPlaced::newGreatest();
  // The two calls made before the companion was installed must not appear. newGreatest() reaches
  // the companion as a command to run.
  EXPECT_EQ(meshField.calls(), (std::vector<std::string>{"like", "runCommand"}));
}

TEST_F(ReinforcementServices, DestroyingTheManagerLeavesAFreshOne) {
  TRV_CMeshPlaced placed;
  placed.setLabelSubLabel({"1", ""});
  // The manager holds just a pointer: the sheet lives on the stack and stays valid after the
  // manager is destroyed.
  trv_getPM()->add(&placed);
  ASSERT_EQ(trv_getPM()->contains(&placed), 1);
  TRV_CMeshPlaced::destroyPM();
  TRV_CMeshPlaced::destroyPM();  // none left: nothing to do
  // Asking for the manager makes a new, empty one, so callers must not keep the old pointer across
  // destroyPM().
  EXPECT_EQ(trv_getPM()->contains(&placed), 0);
}
