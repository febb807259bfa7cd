// Opening, erasing and owning database objects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbEntity.h"
#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "DrawingEntities.h"

namespace {

// An entity whose erase and unerase can be refused, as the modules' subErase does.
struct VetoEntity : AcDbEntity {
  // Can be changed between calls, so one entity can accept an erase and then refuse the unerase.
  Acad::ErrorStatus answer = Acad::eOk;
  // The argument is ignored: the same answer goes to an erase and to an unerase.
  Acad::ErrorStatus subErase(Adesk::Boolean) override { return answer; }
};

// The database is held by pointer so that a test can destroy it half way and then question the ids
// that outlive it.
struct ObjectFixture : ::testing::Test {
  std::unique_ptr<AcDbDatabase> db = std::make_unique<AcDbDatabase>();

  // Hands the entity over to model space and returns with it closed, so a test can open it again
  // in the mode it needs.
  AcDbObjectId append(AcDbEntity* entity) {
    return testsupport::appendEntityId(db->modelSpaceId(), entity);
  }

  // The lock is set while the layer is still outside the table. Both the layer and the table are
  // closed before the id is returned, which leaves the layer free for a later open, such as the
  // one that unlocks it.
  AcDbObjectId addLayer(const char* name, bool locked) {
    AcDbLayerTable* layers = nullptr;
    EXPECT_EQ(db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(name);
    layer->setIsLocked(locked);
    AcDbObjectId id;
    EXPECT_EQ(layers->add(id, layer), Acad::eOk);
    layer->close();
    layers->close();
    return id;
  }
};

TEST_F(ObjectFixture, OpenStatusesFollowTheObjectsState) {
  const AcDbObjectId lockedLayer = addLayer("LOCKED", true);
  struct Case {
    const char* what;
    // Brings the entity from open for write into the state the row is about; whatever it leaves
    // open is what the second open meets.
    std::function<void(AcDbEntity*)> prepare;  // the entity comes open for write
    AcDb::OpenMode mode;
    bool openErased;
    Acad::ErrorStatus expected;
  };
  const auto close = [](AcDbEntity* e) { e->close(); };
  const auto readOpen = [](AcDbEntity* e) { e->downgradeOpen(); };
  // Nothing to do: appending has already left the entity open for write.
  const auto writeOpen = [](AcDbEntity*) {};
  // The write open is given up first, then a notify open is made and left standing; the pointer it
  // yields is not needed.
  const auto notifyOpen = [](AcDbEntity* e) {
    e->close();
    AcDbObject* notified = nullptr;
    acdbOpenAcDbObject(notified, e->objectId(), AcDb::kForNotify);
  };
  const auto erase = [](AcDbEntity* e) {
    e->erase();
    e->close();
  };
  // The layer is changed while the entity is open for write. The lock counts only at the next open
  // for write, so this change itself goes through.
  const auto lock = [&](AcDbEntity* e) {
    e->setLayer(lockedLayer);
    e->close();
  };
  // Read together, the rows give the rules: a write open shuts out readers and writers but lets a
  // notify open in; a read open admits more readers and no writer; a notify open admits a reader
  // and no writer. An erased object opens only when openErased is given, and a locked layer stops
  // writing but not reading.
  const Case cases[] = {
      {"closed, read", close, AcDb::kForRead, false, Acad::eOk},
      {"closed, write", close, AcDb::kForWrite, false, Acad::eOk},
      {"read opens repeat", readOpen, AcDb::kForRead, false, Acad::eOk},
      {"write over read", readOpen, AcDb::kForWrite, false, Acad::eWasOpenForRead},
      {"read over write", writeOpen, AcDb::kForRead, false, Acad::eWasOpenForWrite},
      {"write over write", writeOpen, AcDb::kForWrite, false, Acad::eWasOpenForWrite},
      {"notify over write", writeOpen, AcDb::kForNotify, false, Acad::eOk},
      {"write over notify", notifyOpen, AcDb::kForWrite, false, Acad::eWasOpenForNotify},
      {"read over notify", notifyOpen, AcDb::kForRead, false, Acad::eOk},
      {"erased", erase, AcDb::kForRead, false, Acad::eWasErased},
      {"erased, openErased", erase, AcDb::kForWrite, true, Acad::eOk},
      {"locked layer, write", lock, AcDb::kForWrite, false, Acad::eOnLockedLayer},
      {"locked layer, read", lock, AcDb::kForRead, false, Acad::eOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    // Appended here and not through the fixture's append, because prepare needs the entity still
    // open for write. Each row has a new entity, so an open left by one row cannot affect the
    // next.
    auto* entity = new AcDbEntity();
    AcDbObjectId id;
    ASSERT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
    space->close();
    c.prepare(entity);
    AcDbEntity* opened = nullptr;
    EXPECT_EQ(acdbOpenObject(opened, id, c.mode, c.openErased), c.expected);
    // The pointer starts null, so this also checks that a refused open hands out no object.
    EXPECT_EQ(opened != nullptr, c.expected == Acad::eOk);
  }
}

TEST_F(ObjectFixture, OpenStatusesOfIdsThatReachNoObjectOrAnotherClass) {
  const AcDbObjectId entityId = append(new AcDbEntity());
  AcDbDictionary* dictionary = nullptr;
  // The id names a live entity, but the pointer type asks for a dictionary, so the class decides
  // the status.
  EXPECT_EQ(acdbOpenObject(dictionary, entityId, AcDb::kForRead), Acad::eNotThatKindOfClass);
  EXPECT_EQ(dictionary, nullptr);
  AcDbEntity* entity = nullptr;  // the failed typed open left nothing open
  EXPECT_EQ(acdbOpenObject(entity, entityId, AcDb::kForWrite), Acad::eOk);
  entity->close();

  EXPECT_EQ(acdbOpenObject(entity, AcDbObjectId::kNull, AcDb::kForRead), Acad::eNullObjectId);
  // The id outlives its database. It still differs from a null id: it turns invalid, and opening
  // it reports a permanently erased object where the null id gave eNullObjectId.
  db.reset();
  EXPECT_FALSE(entityId.isValid());
  EXPECT_EQ(acdbOpenObject(entity, entityId, AcDb::kForRead), Acad::ePermanentlyErased);
}

TEST_F(ObjectFixture, AWriteOpenOnALockedLayerSucceedsOnceTheLayerIsUnlocked) {
  const AcDbObjectId layerId = addLayer("LOCKED", true);
  auto* entity = new AcDbEntity();
  entity->setLayer(layerId);
  const AcDbObjectId id = append(entity);  // appending to a locked layer is allowed
  AcDbEntity* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForRead), Acad::eOk);
  // Raising a read open to write meets the same layer check as a fresh open for write. The refusal
  // leaves the read open in place, so it must still be closed.
  EXPECT_EQ(opened->upgradeOpen(), Acad::eOnLockedLayer);
  opened->close();

  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, layerId, AcDb::kForWrite), Acad::eOk);
  layer->setIsLocked(false);
  layer->close();
  // The entity was not touched in between; only its layer changed. The lock is therefore looked up
  // through the layer at each open and not remembered by the entity.
  ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForWrite), Acad::eOk);
  opened->close();
}

TEST_F(ObjectFixture, EraseAndUneraseGoThroughSubErase) {
  struct Case {
    Acad::ErrorStatus answer;
    bool erasedAfterErase;
  };
  for (const Case c : {Case{Acad::eOk, true}, Case{Acad::eCannotBeErasedByCaller, false}}) {
    SCOPED_TRACE(c.answer);
    auto* entity = new VetoEntity();
    const AcDbObjectId id = append(entity);
    // Set through the derived pointer, since opened is typed as the base class; both point to the
    // same object.
    entity->answer = c.answer;
    AcDbEntity* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForWrite), Acad::eOk);
    // The status from subErase comes back unchanged, and the erased state changes only when that
    // status is eOk. The object and its id must agree on the state.
    EXPECT_EQ(opened->erase(), c.answer);
    EXPECT_EQ(opened->isErased(), c.erasedAfterErase);
    EXPECT_EQ(id.isErased(), c.erasedAfterErase);
    opened->close();
  }

  // A refused unerase leaves the object erased.
  auto* entity = new VetoEntity();
  const AcDbObjectId id = append(entity);
  AcDbEntity* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(opened->erase(), Acad::eOk);
  // The erase above was accepted with eOk; from here the same object refuses, so the next call
  // fails in the other direction.
  entity->answer = Acad::eCannotBeErasedByCaller;
  EXPECT_EQ(opened->erase(Adesk::kFalse), Acad::eCannotBeErasedByCaller);
  EXPECT_TRUE(opened->isErased());
  entity->answer = Acad::eOk;
  // A refusal is not final: the same call succeeds once subErase agrees. The object can then be
  // opened without openErased.
  EXPECT_EQ(opened->erase(Adesk::kFalse), Acad::eOk);
  EXPECT_FALSE(opened->isErased());
  opened->close();
  EXPECT_EQ(acdbOpenObject(opened, id, AcDb::kForRead), Acad::eOk);
  opened->close();
}

TEST_F(ObjectFixture, AddedObjectsAreOwnedOpenForWriteAndNewUntilClosed) {
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* entity = new AcDbEntity();
  // A new object can be written to before it has an id, which is why the other tests can set a
  // layer or a name before adding the object.
  EXPECT_TRUE(entity->isWriteEnabled());  // outside a database
  EXPECT_TRUE(entity->objectId().isNull());
  AcDbObjectId id;
  ASSERT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
  // An object can be added just once. The refused call changes nothing, as the id and owner checks
  // below show.
  EXPECT_EQ(space->appendAcDbEntity(entity), Acad::eInvalidInput);  // already resident
  // Closing the owner does not close the entity: it stays open for write and new until its own
  // close.
  space->close();

  EXPECT_EQ(entity->database(), db.get());
  EXPECT_EQ(entity->objectId(), id);
  EXPECT_EQ(entity->ownerId(), db->modelSpaceId());
  EXPECT_EQ(entity->blockId(), db->modelSpaceId());
  EXPECT_TRUE(entity->isWriteEnabled());
  EXPECT_TRUE(entity->isNewObject());
  EXPECT_EQ(entity->close(), Acad::eOk);
  EXPECT_FALSE(entity->isWriteEnabled());
  EXPECT_FALSE(entity->isNewObject());
  // The id leads to the very pointer that was added, without an open, so tests may keep using the
  // raw pointer after closing the object.
  EXPECT_EQ(id.hostObject(), entity);  // resident after close

  // The owners of the default records are their tables; the tables have none.
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, db->layerZero(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(layer->ownerId(), db->layerTableId());
  layer->close();
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(layers->ownerId().isNull());
  layers->close();
}

}  // namespace

namespace {
TEST(ForwardReferences, AHandleNamedBeforeItsObjectIsFilledWhenTheObjectArrives) {
  AcDbDatabase db(false);
  AcDbObjectId early;
  // With the second argument false the call only looks, so the unknown handle stays unknown. With
  // true, the next line makes an entry that has an id but no object yet.
  ASSERT_EQ(db.getAcDbObjectId(early, false, AcDbHandle(0x40)), Acad::eKeyNotFound);
  ASSERT_EQ(db.getAcDbObjectId(early, true, AcDbHandle(0x40)), Acad::eOk);
  EXPECT_EQ(early.hostObject(), nullptr);
  AcDbObject* dummy = nullptr;
  // An id whose entry is still empty opens with the same status as one whose database is gone.
  EXPECT_EQ(acdbOpenAcDbObject(dummy, early, AcDb::kForRead), Acad::ePermanentlyErased);
  auto* obj = new AcDbObject();
  AcDbObjectId added;
  // The object fills the entry already made for 0x40, so the id handed out earlier starts to reach
  // it and no second id appears.
  ASSERT_EQ(db.hostAddObjectWithHandle(added, obj, AcDbHandle(0x40)), Acad::eOk);
  EXPECT_EQ(added, early);
  EXPECT_EQ(early.hostObject(), obj);
  // A refused object stays with the caller, so the unique_ptr frees it. The failed call comes last
  // because it may write to added.
  auto second = std::make_unique<AcDbObject>();
  EXPECT_EQ(db.hostAddObjectWithHandle(added, second.get(), AcDbHandle(0x40)), Acad::eDuplicateKey);
}
}  // namespace

namespace {
TEST(HandleIndex, ManyHandlesInAnyOrderAreFoundAndListedInHandleOrder) {
  // Enough objects for the index to grow several times and to fill more than one page of
  // entries; handles given from the top down, with forward references in between.
  auto db = std::make_unique<AcDbDatabase>(false);
  const int count = 10000;
  std::vector<AcDbObjectId> ids;
  for (int i = count; i > 0; --i) {
    // Handles run down from 0x10000 + 30000 = 95536 to 0x10000 + 3 = 65539, in steps of 3, so
    // there are unused handles between them.
    const AcDbHandle handle(static_cast<Adesk::UInt64>(0x10000) + static_cast<Adesk::UInt64>(i) * 3);
    AcDbObjectId id;
    // Every seventh handle is asked for before its object exists, 1428 times in all, and the
    // object must then receive the id already given out.
    if (i % 7 == 0) {
      ASSERT_EQ(db->getAcDbObjectId(id, true, handle), Acad::eOk);
    }
    auto* obj = new AcDbObject();
    AcDbObjectId added;
    ASSERT_EQ(db->hostAddObjectWithHandle(added, obj, handle), Acad::eOk);
    if (i % 7 == 0) {
      EXPECT_EQ(added, id);
    }
    ids.push_back(added);
  }
  for (int i = count; i > 0; --i) {
    AcDbObjectId found;
    const AcDbHandle handle(static_cast<Adesk::UInt64>(0x10000) + static_cast<Adesk::UInt64>(i) * 3);
    ASSERT_EQ(db->getAcDbObjectId(found, false, handle), Acad::eOk);
    // The ids were stored from the top handle down, so number i sits at count - i: 10000 at index
    // 0 and 1 at index 9999.
    EXPECT_EQ(found, ids[static_cast<std::size_t>(count - i)]);
    EXPECT_EQ(found.handle(), handle);
    // Handles that differ only above the low 32 bits are other handles.
    const AcDbHandle far(handle.value() + (static_cast<Adesk::UInt64>(1) << 32));
    // Adding 2^32 keeps the low 32 bits, so a comparison of the low halves alone would wrongly
    // find the object.
    EXPECT_EQ(db->getAcDbObjectId(found, false, far), Acad::eKeyNotFound);
  }
  const std::vector<AcDbObjectId> listed = db->hostObjectIds();
  // The exact count shows that an entry made ahead of its object is not listed a second time.
  ASSERT_EQ(listed.size(), static_cast<std::size_t>(count));
  // Strictly rising handles prove the order and rule out duplicates, although the objects were
  // added in falling order.
  for (std::size_t i = 1; i < listed.size(); ++i) ASSERT_TRUE(listed[i - 1].handle() < listed[i].handle());
  // An object added without a handle takes the next free one after the greatest.
  AcDbObjectId next;
  ASSERT_EQ(db->addAcDbObject(next, new AcDbObject()), Acad::eOk);
  // The greatest handle is 95536, so the next one is 95537; the gaps left by the steps of 3 are
  // not filled.
  EXPECT_EQ(next.handle().value(), 0x10000u + static_cast<Adesk::UInt64>(count) * 3 + 1);
  next.hostObject()->close();
  EXPECT_EQ(db->hostObjectIds().back(), next);

  const AcDbObjectId kept = ids.front();
  // Ids kept past the end of their database must still answer: not valid, no object, no database.
  db.reset();
  EXPECT_FALSE(kept.isValid());
  EXPECT_EQ(kept.hostObject(), nullptr);
  EXPECT_EQ(next.database(), nullptr);
}
}  // namespace

TEST(HandleText, UpperCaseHexWithoutLeadingZerosAndBackAgain) {
  // Zero must give one digit and not an empty text. The two values around 2^32 check the step from
  // eight digits to nine, and the last fills all sixteen.
  const std::pair<Adesk::UInt64, const char*> cases[] = {
      {0, "0"}, {0xF, "F"}, {0x10, "10"}, {0x1A2B, "1A2B"}, {0xFFFFFFFFull, "FFFFFFFF"},
      {0x100000000ull, "100000000"}, {0xFFFFFFFFFFFFFFFFull, "FFFFFFFFFFFFFFFF"}};
  for (const auto& [value, text] : cases) {
    char buffer[17];
    AcDbHandle(value).getIntoAsciiBuffer(buffer);
    EXPECT_STREQ(buffer, text);
    // The text is parsed back into a handle, so writing and reading are checked against each
    // other.
    EXPECT_EQ(AcDbHandle(text).value(), value) << text;
  }
}

TEST(HandleIndex, HandlesAboveThirtyTwoBitsAreToldFromTheirLowHalves) {
  // Once a handle beyond 32 bits is indexed, a slot's low half no longer names its handle.
  auto db = std::make_unique<AcDbDatabase>(false);
  // The two handles are 0x1234 and 0x100001234, which share their low 32 bits.
  const AcDbHandle low(0x1234), high((static_cast<Adesk::UInt64>(1) << 32) + 0x1234);
  AcDbObjectId lowId, highId, found;
  ASSERT_EQ(db->hostAddObjectWithHandle(lowId, new AcDbObject(), low), Acad::eOk);
  // Asked while only the low handle is present: a match on the low half would return its object
  // here.
  EXPECT_EQ(db->getAcDbObjectId(found, false, high), Acad::eKeyNotFound);
  ASSERT_EQ(db->hostAddObjectWithHandle(highId, new AcDbObject(), high), Acad::eOk);
  ASSERT_NE(lowId, highId);
  for (const auto& [handle, id] : {std::pair{low, lowId}, std::pair{high, highId}}) {
    ASSERT_EQ(db->getAcDbObjectId(found, false, handle), Acad::eOk);
    EXPECT_EQ(found, id);
  }
  // A third handle with the same low half, 0x200001234, never added. It is looked up after a wide
  // handle has entered the index, when two entries could be mistaken for it.
  const AcDbHandle twin((static_cast<Adesk::UInt64>(2) << 32) + 0x1234);
  EXPECT_EQ(db->getAcDbObjectId(found, false, twin), Acad::eKeyNotFound);
  lowId.hostObject()->close();
  highId.hostObject()->close();
}

TEST(HandleIndex, AnObjectFillsTheEntryMadeForItsHandleOnlyOnceAndOnlyInItsDatabase) {
  auto db = std::make_unique<AcDbDatabase>(false);
  auto other = std::make_unique<AcDbDatabase>(false);
  AcDbObjectId made;
  ASSERT_EQ(db->getAcDbObjectId(made, true, AcDbHandle(0x77)), Acad::eOk);
  auto stranger = std::make_unique<AcDbObject>();
  // The entry belongs to db, so the other database refuses it. The stranger stays unowned, is
  // tried again below, and is freed by its unique_ptr after both refusals.
  EXPECT_EQ(other->hostAddObjectAtEntry(made, stranger.get()), Acad::eInvalidInput);
  auto* obj = new AcDbObject();
  // Here the id names the entry, where hostAddObjectWithHandle takes a handle. The object takes
  // over the id made for it, and the entry then counts as filled.
  ASSERT_EQ(db->hostAddObjectAtEntry(made, obj), Acad::eOk);
  EXPECT_EQ(obj->objectId(), made);
  EXPECT_EQ(obj->database(), db.get());
  EXPECT_EQ(db->hostAddObjectAtEntry(made, stranger.get()), Acad::eDuplicateKey);
  // New handles are given above it.
  AcDbObjectId next;
  ASSERT_EQ(db->addAcDbObject(next, new AcDbObject()), Acad::eOk);
  // The greatest handle is 0x77, though it was first made as an entry without an object, so the
  // next is 0x78.
  EXPECT_EQ(next.handle().value(), 0x78u);
  next.hostObject()->close();
  obj->close();
}

namespace {

// A plain object, not an entity, that watches entities' graphics.
struct GraphicsWatcher : AcDbObject {
  // Counts the calls, so the test can tell one notification from several.
  int told = 0;
  void modifiedGraphics(const AcDbEntity*) override { ++told; }
};

TEST_F(ObjectFixture, AnObjectThatIsNoEntityHearsOfTheGraphicsOfTheEntityItWatches) {
  auto* watcher = new GraphicsWatcher();
  AcDbObjectId watcherId;
  ASSERT_EQ(db->addAcDbObject(watcherId, watcher), Acad::eOk);
  // The database keeps the closed object resident, so the raw pointer can still be read for the
  // count at the end.
  watcher->close();
  const AcDbObjectId lineId = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbEntity* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForWrite), Acad::eOk);
  // The watcher is registered by its id, which is why it had to be added to the database first.
  line->addPersistentReactor(watcherId);
  line->setColorIndex(3);
  line->close();
  // One colour change in one write open gives exactly one call; attaching the reactor adds none.
  EXPECT_EQ(watcher->told, 1);
}

}  // namespace
