// The contents of a new drawing, symbol table lookups and iterators, block records, layouts
// and the current viewport.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AcDbBlockReference.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayout.h"
#include "AcDbLine.h"
#include "AcDbLayoutManager.h"
#include "AcDbSymbolTable.h"
#include "AcDbViewport.h"
#include "AcRxClass.h"
#include "AcUt.h"
#include "DrawingEntities.h"
#include "SymbolTableRecords.h"

namespace {

// Reads the name through the resident object without opening it, so it works whatever the object's
// open state. The cast is unchecked: the id must name a symbol table record. The text is copied on
// return, so a later rename does not alter it.
std::string nameOf(AcDbObjectId id) {
  const char* name = nullptr;
  static_cast<AcDbSymbolTableRecord*>(id.hostObject())->getName(name);
  return name;
}

struct TableFixture : ::testing::Test {
  AcDbDatabase db;

  // The record is marked erased but stays listed in its table, which the lookups below depend on.
  // A failed ASSERT leaves only this helper, not the test that called it.
  void erase(AcDbObjectId id) {
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(object->erase(), Acad::eOk);
    object->close();
  }
};

TEST_F(TableFixture, ANewDrawingHasTheDefaultRecordsAllClosed) {
  struct Case {
    AcDbObjectId table;
    const char* name;  // exactly as the host names it
  };
  const Case cases[] = {
      {db.blockTableId(), "*Model_Space"},
      {db.blockTableId(), "*Paper_Space"},
      {db.layerTableId(), "0"},
      {db.linetypeTableId(), "ByBlock"},
      {db.linetypeTableId(), "ByLayer"},
      {db.linetypeTableId(), "Continuous"},
      {db.textStyleTableId(), "Standard"},
      {db.dimStyleTableId(), "Standard"},
      {db.regAppTableId(), "ACAD"},
      {db.viewportTableId(), "*Active"},
  };
  // Lookups ignore case, so finding the record proves little about its spelling; the comparison
  // through nameOf is exact.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbSymbolTable* table = nullptr;
    ASSERT_EQ(acdbOpenObject(table, c.table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(table->getAt(c.name, id), Acad::eOk);
    EXPECT_EQ(nameOf(id), c.name);
    table->close();
  }

  EXPECT_EQ(nameOf(db.modelSpaceId()), "*Model_Space");
  EXPECT_EQ(nameOf(db.paperSpaceId()), "*Paper_Space");
  EXPECT_EQ(nameOf(db.layerZero()), "0");
  EXPECT_EQ(nameOf(db.continuousLinetype()), "Continuous");
  EXPECT_EQ(db.clayer(), db.layerZero());
  // A new entity follows its layer, and layer "0" itself names Continuous, as checked below.
  EXPECT_EQ(db.celtype(), db.byLayerLinetype());
  EXPECT_EQ(nameOf(db.textstyle()), "Standard");
  EXPECT_EQ(nameOf(db.dimstyle()), "Standard");
  auto* layer0 = static_cast<AcDbLayerTableRecord*>(db.layerZero().hostObject());
  EXPECT_EQ(layer0->linetypeObjectId(), db.continuousLinetype());
  EXPECT_EQ(layer0->color().colorIndex(), 7);
  auto* dimStyle = static_cast<AcDbDimStyleTableRecord*>(db.dimstyle().hostObject());
  EXPECT_EQ(dimStyle->dimtxsty(), db.textstyle());
  EXPECT_DOUBLE_EQ(dimStyle->dimtxt(), 0.18);
  EXPECT_EQ(dimStyle->dimdsep(), '.');
  EXPECT_TRUE(dimStyle->dimclrd().isByBlock());

  // Layouts "Model" and "Layout1" under ACAD_LAYOUT, tied to their blocks both ways.
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  AcDbObjectId layoutsId;
  EXPECT_EQ(named->getAt("ACAD_LAYOUT", layoutsId), Acad::eOk);
  EXPECT_EQ(layoutsId, db.layoutDictionaryId());
  named->close();
  // Follows the link from block to layout and back again, so a layout tied to the wrong block is
  // noticed.
  for (AcDbObjectId block : {db.modelSpaceId(), db.paperSpaceId()}) {
    auto* record = static_cast<AcDbBlockTableRecord*>(block.hostObject());
    ASSERT_TRUE(record->isLayout());
    // The cast gives null for an object of another class, which the next line catches before the
    // pointer is used.
    auto* layout = AcDbLayout::cast(record->getLayoutId().hostObject());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getBlockTableRecordId(), block);
    EXPECT_EQ(layout->ownerId(), db.layoutDictionaryId());
  }
  AcDbLayoutManager* layouts = acdbHostApplicationServices()->layoutManager();
  EXPECT_EQ(layouts->countLayouts(&db), 2);
  // Found with other capitals than the stored name, which is read back as "Layout1" below.
  const AcDbObjectId paperLayout = layouts->findLayoutNamed("LAYOUT1", &db);
  ASSERT_FALSE(paperLayout.isNull());
  const char* layoutName = nullptr;
  static_cast<AcDbLayout*>(paperLayout.hostObject())->getLayoutName(layoutName);
  EXPECT_STREQ(layoutName, "Layout1");
  EXPECT_EQ(static_cast<AcDbLayout*>(paperLayout.hostObject())->getTabOrder(), 1);

  // Walks every object of the new drawing: one left readable would still be open from the
  // drawing's construction. The class name in the message tells which object it was.
  for (AcDbObjectId id : db.hostObjectIds()) {
    AcDbObject* object = id.hostObject();
    EXPECT_FALSE(object->isReadEnabled() || object->isNewObject()) << object->isA()->name();
  }

  AcDbDatabase bare(false, true);
  AcDbBlockTable* blocks = nullptr;
  // This database was built without a block table, so the id behind the call is null and the open
  // reports that.
  EXPECT_EQ(bare.getBlockTable(blocks, AcDb::kForRead), Acad::eNullObjectId);
}

TEST_F(TableFixture, LookupsIgnoreCaseAndPassOverErasedRecords) {
  const AcDbObjectId walls = testsupport::addSymbolTableRecord(db.layerTableId(), new AcDbLayerTableRecord(), "Walls");
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(layers->getAt("WALLS", id), Acad::eOk);
  EXPECT_EQ(id, walls);
  EXPECT_TRUE(layers->has("walls"));
  EXPECT_TRUE(layers->has(walls));

  auto* duplicate = new AcDbLayerTableRecord();
  duplicate->setName("wALLS");
  // The refused record still belongs to the test. It is kept and added again further down, once
  // the name is free.
  EXPECT_EQ(layers->add(duplicate), Acad::eDuplicateKey);
  AcDbLayerTableRecord* zero = nullptr;
  ASSERT_EQ(acdbOpenObject(zero, db.layerZero(), AcDb::kForWrite), Acad::eOk);
  // Renaming is checked against the table just as adding is. Layer "0" keeps its name, as the walk
  // below shows.
  EXPECT_EQ(zero->setName("walls"), Acad::eDuplicateKey);
  zero->close();
  auto* unnamed = new AcDbLayerTableRecord();
  // A record must have its name before it is added. The refusal leaves it without a database, so
  // the test has to delete it.
  EXPECT_EQ(layers->add(unnamed), Acad::eInvalidInput);
  EXPECT_EQ(unnamed->database(), nullptr);
  delete unnamed;
  auto* foreign = new AcDbLinetypeTableRecord();
  foreign->setName("DASHED");
  // The base class's add takes a record of any kind, so the wrong kind is found at run time. The
  // record was not taken over and is deleted here.
  EXPECT_EQ(layers->AcDbSymbolTable::add(foreign), Acad::eNotThatKindOfClass);
  delete foreign;

  erase(walls);
  EXPECT_EQ(layers->getAt("Walls", id), Acad::eKeyNotFound);
  EXPECT_FALSE(layers->has("Walls"));
  EXPECT_FALSE(layers->has(walls));
  // The last argument lets the lookup return erased records, which shows that the erased one is
  // still listed under its name.
  EXPECT_EQ(layers->getAt("Walls", id, true), Acad::eOk);
  EXPECT_EQ(id, walls);
  AcDbLayerTableRecord* record = nullptr;
  EXPECT_EQ(layers->getAt("Walls", record, AcDb::kForRead, true), Acad::eOk);
  record->close();

  // A new record may take the name of an erased one; lookups then find the new one.
  AcDbObjectId again;
  // The erased "Walls" is still in the table at this point. Only live records block a name, so the
  // record refused before is now accepted.
  ASSERT_EQ(layers->add(again, duplicate), Acad::eOk);
  duplicate->close();
  EXPECT_EQ(layers->getAt("walls", id), Acad::eOk);
  EXPECT_EQ(id, again);
  // No linetype was ever set on this layer, so adding it to the table supplied the drawing's
  // Continuous.
  EXPECT_EQ(duplicate->linetypeObjectId(), db.continuousLinetype());

  std::vector<std::string> names;
  AcDbLayerTableIterator* it = nullptr;
  // Started without options, the iterator passes over erased records: "0" and "wALLS" are seen,
  // but not the erased "Walls" listed between them. The caller owns the iterator and must delete
  // it.
  layers->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(it->getRecord(layer, AcDb::kForRead), Acad::eOk);
    const char* name = nullptr;
    layer->getName(name);
    names.push_back(name);
    layer->close();
  }
  EXPECT_EQ(names, (std::vector<std::string>{"0", "wALLS"}));
  EXPECT_EQ(it->seek(walls), Acad::eOk);  // erased records can be sought
  AcDbObjectId at;
  EXPECT_EQ(it->getRecordId(at), Acad::eOk);
  EXPECT_EQ(at, walls);
  // A linetype's id is not in the layer table, so there is no place to move to.
  EXPECT_EQ(it->seek(db.continuousLinetype()), Acad::eKeyNotFound);
  delete it;
  layers->close();

  AcDbLinetypeTable* linetypes = nullptr;
  // The type of the pointer selects which table is opened.
  ASSERT_EQ(db.getSymbolTable(linetypes, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(linetypes->getAt("CONTINUOUS", id), Acad::eOk);
  EXPECT_EQ(id, db.continuousLinetype());
  EXPECT_EQ(linetypes->getAt("AUSGEZOGEN", id), Acad::eKeyNotFound);
  // The id held Continuous from the lookup before, so a failed lookup clears it and leaves no old
  // result behind.
  EXPECT_TRUE(id.isNull());
  linetypes->close();
}

// A damaged file may leave a table listing what is no record of it: lookups pass over it.
TEST_F(TableFixture, LookupsPassOverListedObjectsOfAnotherKind) {
  const AcDbObjectId line = testsupport::appendEntityId(db.modelSpaceId(), new AcDbLine());
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  std::vector<AcDbObjectId> listed = layers->hostRecordIds();
  // The foreign ids go in front, so every search meets the line and the linetype before it reaches
  // a layer.
  listed.insert(listed.begin(), {line, db.continuousLinetype()});
  layers->hostSetRecordIds(listed);
  AcDbObjectId id;
  // The listed linetype does bear this name, so a search by name alone would return it. Its class
  // rules it out, even with erased records let in.
  EXPECT_EQ(layers->getAt("Continuous", id, true), Acad::eKeyNotFound);
  EXPECT_FALSE(layers->has("Continuous"));
  // The search continues past the two foreign objects and does not stop at them.
  EXPECT_EQ(layers->getAt("0", id), Acad::eOk);
  EXPECT_EQ(id, db.layerZero());
  layers->close();
}

TEST_F(TableFixture, BlockIterationFollowsAppendOrderAndSkipsErasedEntities) {
  std::vector<AcDbObjectId> ids;
  for (int i = 0; i < 4; ++i) ids.push_back(testsupport::appendEntityId(db.modelSpaceId(), new AcDbEntity()));
  // One erased entity lies in the middle and one at the end, so both the steps and the start of a
  // backward walk have something to skip.
  erase(ids[1]);
  erase(ids[3]);

  auto* space = static_cast<AcDbBlockTableRecord*>(db.modelSpaceId().hostObject());
  // Direction and skipping are passed to newIterator and again to each step: the first fixes where
  // the walk starts, the second how it moves on, and the two must agree.
  auto walk = [&](bool forward, bool skipDeleted) {
    std::vector<AcDbObjectId> seen;
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it, forward, skipDeleted);
    for (; !it->done(); it->step(forward, skipDeleted)) {
      AcDbObjectId id;
      it->getEntityId(id);
      seen.push_back(id);
    }
    delete it;
    return seen;
  };
  EXPECT_EQ(walk(true, true), (std::vector<AcDbObjectId>{ids[0], ids[2]}));
  // The backward walk has to start on ids[2], since ids[3] is erased.
  EXPECT_EQ(walk(false, true), (std::vector<AcDbObjectId>{ids[2], ids[0]}));
  EXPECT_EQ(walk(true, false), ids);

  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(it->getEntity(entity, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(entity->objectId(), ids[0]);
  entity->close();
  // Seeking can stop on an erased entity, but opening it from there still fails unless erased
  // objects are asked for.
  ASSERT_EQ(it->seek(ids[1]), Acad::eOk);
  EXPECT_EQ(it->getEntity(entity, AcDb::kForRead), Acad::eWasErased);
  delete it;

  // The block table walks in table order, which is the order the records were added.
  const AcDbObjectId detail = testsupport::addSymbolTableRecord(db.blockTableId(), new AcDbBlockTableRecord(), "DETAIL");
  std::vector<AcDbObjectId> blocks;
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableIterator* blockIt = nullptr;
  table->newIterator(blockIt);
  for (; !blockIt->done(); blockIt->step()) {
    AcDbObjectId id;
    blockIt->getRecordId(id);
    blocks.push_back(id);
  }
  delete blockIt;
  table->close();
  // The two blocks of the new drawing come first and the added one last.
  EXPECT_EQ(blocks, (std::vector<AcDbObjectId>{db.modelSpaceId(), db.paperSpaceId(), detail}));
}

TEST_F(TableFixture, BlockReferencesAreFoundDirectlyAndThroughNestedBlocks) {
  const AcDbObjectId inner = testsupport::addSymbolTableRecord(db.blockTableId(), new AcDbBlockTableRecord(), "INNER");
  const AcDbObjectId outer = testsupport::addSymbolTableRecord(db.blockTableId(), new AcDbBlockTableRecord(), "OUTER");
  // Puts a reference to block into the block named by into, and returns the reference's id.
  auto insert = [&](AcDbObjectId into, AcDbObjectId block) {
    return testsupport::appendEntityId(into, new AcDbBlockReference(AcGePoint3d::kOrigin, block));
  };
  // The setup: OUTER holds one INNER, and model space holds one INNER and one OUTER. The erased
  // INNER and the plain entity added after them must not show up in any result.
  const AcDbObjectId innerInOuter = insert(outer, inner);
  const AcDbObjectId innerInModel = insert(db.modelSpaceId(), inner);
  const AcDbObjectId outerInModel = insert(db.modelSpaceId(), outer);
  erase(insert(db.modelSpaceId(), inner));
  testsupport::appendEntityId(db.modelSpaceId(), new AcDbEntity());

  auto* block = static_cast<AcDbBlockTableRecord*>(inner.hostObject());
  AcDbObjectIdArray direct, all;
  ASSERT_EQ(block->getBlockReferenceIds(direct), Acad::eOk);
  // With false, references to blocks that contain this block count too. OUTER holds an INNER, so
  // the reference to OUTER in model space joins the two direct ones.
  ASSERT_EQ(block->getBlockReferenceIds(all, false), Acad::eOk);

  // Sorting both results by id makes the comparison independent of the order in which they are
  // collected; the expected lists are in creation order.
  auto sorted = [](const AcDbObjectIdArray& ids) {
    std::vector<AcDbObjectId> v(ids.asArrayPtr(), ids.asArrayPtr() + ids.length());
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(direct), (std::vector<AcDbObjectId>{innerInOuter, innerInModel}));
  EXPECT_EQ(sorted(all), (std::vector<AcDbObjectId>{innerInOuter, innerInModel, outerInModel}));
  EXPECT_FALSE(block->isFromExternalReference());
}

// A block drawn by an object that inserts no reference to it is marked referenced by id,
// without an open; anything but a live record is refused and left as it was.
TEST_F(TableFixture, BlocksAreMarkedReferencedByIdAlone) {
  const AcDbObjectId symbol = testsupport::addSymbolTableRecord(db.blockTableId(), new AcDbBlockTableRecord(), "SYMBOL");
  const AcDbObjectId gone = testsupport::addSymbolTableRecord(db.blockTableId(), new AcDbBlockTableRecord(), "GONE");
  erase(gone);
  const AcDbObjectId line = testsupport::appendEntityId(db.modelSpaceId(), new AcDbLine());
  // The record is looked at without being opened, so the flag can be read before and after the
  // calls by id.
  auto* record = static_cast<AcDbSymbolTableRecord*>(symbol.hostObject());
  EXPECT_FALSE(record->hostIsReferenced());
  struct Case {
    AcDbObjectId id;
    Acad::ErrorStatus status;
  };
  const Case cases[] = {
      {AcDbObjectId::kNull, Acad::eNullObjectId},
      {gone, Acad::eWasErased},
      {line, Acad::eNotThatKindOfClass},
      {symbol, Acad::eOk},
  };
  for (const Case& c : cases) EXPECT_EQ(acdbSetReferenced(c.id), c.status);
  EXPECT_TRUE(record->hostIsReferenced());
  // The refused calls must leave no trace: neither the erased block nor model space, which holds
  // the refused line, may end up marked.
  EXPECT_FALSE(static_cast<AcDbSymbolTableRecord*>(gone.hostObject())->hostIsReferenced());
  EXPECT_FALSE(static_cast<AcDbSymbolTableRecord*>(db.modelSpaceId().hostObject())->hostIsReferenced());
}

// A file may list a layout under another key than its name. The name reaches it, before
// another layout's key; a key reaches its layout where no layout has it as its name.
TEST_F(TableFixture, LayoutsAreFoundByTheirNamesBeforeTheKeysTheyAreListedUnder) {
  AcDbDictionary* dictionary = nullptr;
  ASSERT_EQ(acdbOpenObject(dictionary, db.layoutDictionaryId(), AcDb::kForWrite), Acad::eOk);
  // Adds a layout whose own name differs from its dictionary key. Like any added object it comes
  // back open and is closed here.
  const auto listed = [dictionary](const char* key, const char* name) {
    auto* layout = new AcDbLayout();
    layout->setLayoutName(name);
    AcDbObjectId id;
    EXPECT_EQ(dictionary->setAt(key, layout, id), Acad::eOk);
    layout->close();
    return id;
  };
  // "Sheet" is now both the key of the first layout and the name of the second, so a lookup for it
  // has to choose between them.
  const AcDbObjectId sheet = listed("Sheet", "Layout2"), back = listed("Back", "Sheet");
  dictionary->close();

  AcDbLayoutManager* layouts = acdbHostApplicationServices()->layoutManager();
  const AcDbObjectId paper = static_cast<AcDbBlockTableRecord*>(db.paperSpaceId().hostObject())->getLayoutId();
  // "layout2" reaches the first layout by name. "SHEET" gives the second, because its name wins
  // over the first one's key. "back" is no layout's name, so it falls back to the key, and
  // "Nowhere" gives a null id.
  const struct {
    const char* name;
    AcDbObjectId found;
  } cases[] = {{"layout2", sheet}, {"SHEET", back}, {"back", back}, {"Layout1", paper}, {"Nowhere", AcDbObjectId()}};
  for (const auto& c : cases) EXPECT_EQ(layouts->findLayoutNamed(c.name, &db), c.found) << c.name;
}

TEST_F(TableFixture, LayoutSwitchingDrivesTheActiveBlockAndTheCurrentViewport) {
  AcDbLayoutManager* layouts = acdbHostApplicationServices()->layoutManager();
  AcDbObjectId active;
  ASSERT_EQ(
      static_cast<AcDbViewportTable*>(db.viewportTableId().hostObject())->getAt("*ACTIVE", active),
      Acad::eOk);
  EXPECT_EQ(layouts->getActiveLayoutBTRId(&db), db.modelSpaceId());
  // While model space is active, the current viewport is the "*Active" record of the viewport
  // table and not an entity.
  EXPECT_EQ(acdbGetCurVportId(&db), active);

  // A second paper-space layout, as a drawing with two layout tabs has it.
  const AcDbObjectId oldPaper = db.paperSpaceId();
  AcDbBlockTableRecord* secondBlock = new AcDbBlockTableRecord();
  const AcDbObjectId second = testsupport::addSymbolTableRecord(db.blockTableId(), secondBlock, "*Paper_Space0");
  AcDbDictionary* dictionary = nullptr;
  ASSERT_EQ(acdbOpenObject(dictionary, db.layoutDictionaryId(), AcDb::kForWrite), Acad::eOk);
  auto* layout = new AcDbLayout();
  layout->setLayoutName("Layout2");
  // Ties the layout to its block. The link back can be set only once the dictionary has given the
  // layout an id, so the block is opened again below.
  layout->setBlockTableRecordId(second);
  AcDbObjectId layoutId;
  ASSERT_EQ(dictionary->setAt("Layout2", layout, layoutId), Acad::eOk);
  layout->close();
  dictionary->close();
  ASSERT_EQ(acdbOpenObject(secondBlock, second, AcDb::kForWrite), Acad::eOk);
  secondBlock->setLayoutId(layoutId);
  secondBlock->close();

  // An unknown name is refused without switching anything: the drawing stays in model space.
  EXPECT_EQ(layouts->setCurrentLayout("Nowhere", &db), Acad::eKeyNotFound);
  EXPECT_TRUE(db.tilemode());

  // Switching to a paper layout turns tilemode off and makes its block the paper space. The ids
  // stay as they are and the two blocks trade names: the active one becomes "*Paper_Space" and the
  // former one takes "*Paper_Space0".
  ASSERT_EQ(layouts->setCurrentLayout("LAYOUT2", &db), Acad::eOk);
  EXPECT_FALSE(db.tilemode());
  EXPECT_EQ(db.paperSpaceId(), second);
  EXPECT_EQ(layouts->getActiveLayoutBTRId(&db), second);
  EXPECT_EQ(nameOf(second), "*Paper_Space");
  EXPECT_EQ(nameOf(oldPaper), "*Paper_Space0");
  EXPECT_TRUE(acdbGetCurVportId(&db).isNull());  // no viewport yet

  // A plain entity stands before the viewports, so the search for the current viewport has to pass
  // over it.
  testsupport::appendEntityId(second, new AcDbEntity());
  const AcDbObjectId own = testsupport::appendEntityId(second, new AcDbViewport());
  const AcDbObjectId view = testsupport::appendEntityId(second, new AcDbViewport());
  // Neither viewport is numbered yet, so the first in the block is taken.
  EXPECT_EQ(acdbGetCurVportId(&db), own);
  // Numbered 1, the first is the layout's own viewport, the sheet: the view after it is current,
  // and the sheet only once the layout holds no view.
  static_cast<AcDbViewport*>(own.hostObject())->hostSetNumber(1);
  EXPECT_EQ(acdbGetCurVportId(&db), view);
  AcDbViewport* erased = nullptr;
  ASSERT_EQ(acdbOpenObject(erased, view, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(erased->erase(), Acad::eOk);
  erased->close();
  // The erased view no longer counts, which leaves the sheet as the only viewport.
  EXPECT_EQ(acdbGetCurVportId(&db), own);

  // A layout's name is its key in the layout dictionary.
  ASSERT_EQ(acdbOpenObject(layout, layoutId, AcDb::kForWrite), Acad::eOk);
  // Another layout is called "Model", and case does not make a name different, so the rename is
  // refused.
  EXPECT_EQ(layout->setLayoutName("model"), Acad::eDuplicateKey);
  EXPECT_EQ(layout->setLayoutName("Beams"), Acad::eOk);
  layout->close();
  // The rename moved the dictionary entry along with the name: the new name finds the same id and
  // the old one finds nothing.
  EXPECT_EQ(layouts->findLayoutNamed("BEAMS", &db), layoutId);
  EXPECT_TRUE(layouts->findLayoutNamed("Layout2", &db).isNull());

  ASSERT_EQ(layouts->setCurrentLayout("Model", &db), Acad::eOk);
  EXPECT_TRUE(db.tilemode());
  EXPECT_EQ(layouts->getActiveLayoutBTRId(&db), db.modelSpaceId());

  // The working database answers for a null one.
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  AcDbDatabase* previous = services->workingDatabase();
  services->setWorkingDatabase(&db);
  EXPECT_EQ(acdbCurDwg(), &db);
  EXPECT_EQ(layouts->getActiveLayoutBTRId(), db.modelSpaceId());
  // Model, Layout1 and the layout now called Beams.
  EXPECT_EQ(layouts->countLayouts(), 3);
  services->setWorkingDatabase(nullptr);
  // With neither an argument nor a working database, the answer is a null id.
  EXPECT_TRUE(layouts->getActiveLayoutBTRId().isNull());
  // Puts back the earlier working database, since db is destroyed with the fixture and the
  // services object lives on.
  services->setWorkingDatabase(previous);
}

}  // namespace
