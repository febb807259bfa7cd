// Entity properties resolved through the symbol tables, and the common list lines.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcUt.h"
#include "HostCommandLine.h"

namespace {

// Gives every test its own database with one extra layer, "Walls", whose id is kept in walls. The
// tests change entities through the open pointer from appendOpen and compare names through take.
struct EntityFixture : ::testing::Test {
  AcDbDatabase db;
  AcDbObjectId walls;

  void SetUp() override {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName("Walls");
    ASSERT_EQ(layers->add(walls, layer), Acad::eOk);
    layer->close();
    layers->close();
  }

  // The entity comes back still open for write, since appending does not close it, so the caller
  // must close it. The checks are EXPECT because ASSERT cannot be used in a function that returns
  // a value.
  AcDbEntity* appendOpen(AcDbObjectId blockId) {
    AcDbBlockTableRecord* block = nullptr;
    EXPECT_EQ(acdbOpenObject(block, blockId, AcDb::kForWrite), Acad::eOk);
    auto* entity = new AcDbEntity();
    EXPECT_EQ(block->appendAcDbEntity(entity), Acad::eOk);
    block->close();
    return entity;
  }

  // Takes over the buffer: the text is copied first, then the buffer is freed. A null becomes
  // "(null)", so a missing name can be compared like any other.
  static std::string take(char* copy) {
    std::string text = copy ? copy : "(null)";
    acad_free(copy);
    return text;
  }
};

TEST_F(EntityFixture, LayerAndLinetypeResolveByNameIgnoringCase) {
  AcDbEntity* entity = appendOpen(db.modelSpaceId());
  EXPECT_EQ(entity->layerId(), db.clayer());  // appended without a layer
  EXPECT_EQ(entity->linetypeId(), db.celtype());

  struct Case {
    const char* name;
    Acad::ErrorStatus layerStatus;
    const char* layerAfter;
    Acad::ErrorStatus linetypeStatus;
    const char* linetypeAfter;
  };
  // The rows run in order on one entity, so each "after" column carries over from the row before.
  // "WALLS" sets the layer and reads back in the record's own spelling, "Walls"; the two unknown
  // layer names then leave it there until "0" replaces it.
  const Case cases[] = {
      {"WALLS", Acad::eOk, "Walls", Acad::eKeyNotFound, "ByLayer"},
      {"T__GRAD_COPY", Acad::eKeyNotFound, "Walls", Acad::eKeyNotFound, "ByLayer"},
      {"continuous", Acad::eKeyNotFound, "Walls", Acad::eOk, "Continuous"},
      {"0", Acad::eOk, "0", Acad::eKeyNotFound, "Continuous"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(entity->setLayer(c.name), c.layerStatus);
    EXPECT_EQ(take(entity->layer()), c.layerAfter);
    EXPECT_EQ(entity->setLinetype(c.name), c.linetypeStatus);
    EXPECT_EQ(take(entity->linetype()), c.linetypeAfter);
  }

  // Ids must name a live record of the right table.
  EXPECT_EQ(entity->setLayer(db.continuousLinetype()), Acad::eNotThatKindOfClass);
  EXPECT_EQ(entity->setLayer(AcDbObjectId::kNull), Acad::eNullObjectId);
  EXPECT_EQ(entity->setLinetype(db.byBlockLinetype()), Acad::eOk);
  // Both refused ids left the layer as the last row of the table had set it.
  EXPECT_EQ(take(entity->layer()), "0");
  entity->close();

  // Outside any database, names resolve in the working database; without one nothing does.
  AcDbEntity loose;
  EXPECT_EQ(take(loose.layer()), "(null)");
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  // The services object outlives this test and db does not, so the earlier working database is put
  // back at the end. The checks in between are EXPECT, so a failure still reaches that line.
  AcDbDatabase* previous = services->workingDatabase();
  services->setWorkingDatabase(&db);
  EXPECT_EQ(loose.setLayer("walls"), Acad::eOk);
  EXPECT_EQ(loose.layerId(), walls);
  services->setWorkingDatabase(nullptr);
  // The name "0" exists in db, but with no working database there is no layer table to look in.
  EXPECT_EQ(loose.setLayer("0"), Acad::eKeyNotFound);
  services->setWorkingDatabase(previous);
}

TEST_F(EntityFixture, PropertiesCopyFromAnotherEntityAndFromTheDatabaseDefaults) {
  AcDbEntity* source = appendOpen(db.modelSpaceId());
  // Layer and linetype are set to other values than the current ones a new entity receives on
  // appending, so the copy cannot match by default.
  source->setLayer(walls);
  source->setColorIndex(1);
  source->setLinetype(db.continuousLinetype());
  source->setLinetypeScale(2.5);
  source->setLineWeight(AcDb::kLnWt035);
  source->setVisibility(AcDb::kInvisible);

  AcDbEntity copy;
  ASSERT_EQ(copy.setPropertiesFrom(source), Acad::eOk);
  EXPECT_EQ(copy.layerId(), walls);
  EXPECT_EQ(copy.colorIndex(), 1);
  EXPECT_EQ(copy.linetypeId(), db.continuousLinetype());
  EXPECT_DOUBLE_EQ(copy.linetypeScale(), 2.5);
  EXPECT_EQ(copy.lineWeight(), AcDb::kLnWt035);
  EXPECT_EQ(copy.visibility(), AcDb::kInvisible);
  source->close();

  // All three current values are moved away from those of a new drawing before the defaults are
  // taken.
  db.setClayer(walls);
  db.setCecolor(AcCmColor(3));
  db.setCeltype(db.byBlockLinetype());
  AcDbEntity fresh;
  fresh.setDatabaseDefaults(&db);
  EXPECT_EQ(fresh.layerId(), walls);
  EXPECT_EQ(fresh.colorIndex(), 3);
  EXPECT_EQ(fresh.linetypeId(), db.byBlockLinetype());
}

TEST_F(EntityFixture, ListPrintsTypeLayerSpaceAndHandle) {
  struct Case {
    AcDbObjectId block;
    const char* space;
  };
  for (const Case& c :
       {Case{db.modelSpaceId(), "Model space"}, Case{db.paperSpaceId(), "Paper space"}}) {
    SCOPED_TRACE(c.space);
    AcDbEntity* entity = appendOpen(c.block);
    entity->setLayer(walls);
    // Sixteen hexadecimal digits of a 64-bit handle and the terminating null.
    char handle[17];
    entity->objectId().handle().getIntoAsciiBuffer(handle);
    // The buffer holds upper-case digits while the list prints lower-case ones, so a handle "2F"
    // is expected as "2f".
    std::string lowerHandle = handle;
    for (char& ch : lowerHandle)
      ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    host::CommandLineCapture capture;
    entity->list();
    // The first line has 12 spaces, the 10 letters of the class name and 6 more spaces, which puts
    // "Layer:" in column 28, right above "Space:".
    EXPECT_EQ(capture.text(), std::string(12, ' ') + "AcDbEntity      Layer: \"Walls\"\n" +
                                  std::string(28, ' ') + "Space: " + c.space + "\n" +
                                  std::string(19, ' ') + "Handle = " + lowerHandle + "\n");
    entity->close();
  }
}

}  // namespace
