// Undo through the undo filer, copies, deep clone, wblock and the database audit.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AcDbAuditInfo.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbDwgFiler.h"
#include "AcDbIdMapping.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbSymbolTable.h"
#include "AcRxClass.h"
#include "AcRxEvent.h"
#include "DrawingEntities.h"

namespace {

// A record of numbers and one hard pointer. The reader keeps the values it met and the
// filer type of each read, so a test sees whether a read met the live object or a new one.
struct ProbeRecord {
  std::vector<int> values;
  AcDbObjectId target;
  std::vector<std::vector<int>> seenBeforeRead;
  std::vector<int> filerTypes;

  void write(AcDbDwgFiler* filer) const {
    filer->writeInt32(static_cast<Adesk::Int32>(values.size()));
    for (int value : values) filer->writeInt32(value);
    filer->writeHardPointerId(target);
  }
  Acad::ErrorStatus read(AcDbDwgFiler* filer) {
    seenBeforeRead.push_back(values);
    filerTypes.push_back(filer->filerType());
    Adesk::Int32 count = 0;
    if (filer->readInt32(&count) != Acad::eOk || count < 0 || count > 100)
      return Acad::eDwgObjectImproperlyRead;
    std::vector<int> read(static_cast<std::size_t>(count));
    for (int& value : read) {
      Adesk::Int32 item = 0;
      filer->readInt32(&item);
      value = item;
    }
    AcDbHardPointerId id;
    filer->readHardPointerId(&id);
    if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    values = read;
    target = id;
    return Acad::eOk;
  }
};

class ProbeEntity : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(ProbeEntity);
  ProbeRecord record;
  bool nullClone = false;  // answers deepClone with eOk and no copy, as module classes may
  int auditErrors = 0;     // found by audit, and fixed when the audit fixes errors
  Acad::ErrorStatus auditFailure = Acad::eOk;

  void setValues(std::vector<int> values) {
    assertWriteEnabled();
    record.values = std::move(values);
  }
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer); es != Acad::eOk) return es;
    record.write(filer);
    return filer->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    assertWriteEnabled();
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer); es != Acad::eOk) return es;
    return record.read(filer);
  }
  Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                              Adesk::Boolean isPrimary) const override {
    if (!nullClone) return AcDbEntity::deepClone(owner, clone, idMap, isPrimary);
    clone = nullptr;
    return Acad::eOk;
  }
  Acad::ErrorStatus audit(AcDbAuditInfo* info) override {
    if (auditFailure != Acad::eOk) return auditFailure;
    if (auditErrors == 0) return AcDbEntity::audit(info);
    info->errorsFound(auditErrors);
    info->printError(this, "values", "invalid", info->fixErrors() ? "cleared" : "left");
    if (!info->fixErrors()) return Acad::eLeftErrorsUnfixed;
    assertWriteEnabled();
    info->errorsFixed(auditErrors);
    auditErrors = 0;
    return Acad::eFixedAllErrors;
  }
};

class ProbeObject : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(ProbeObject);
  ProbeRecord record;

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer); es != Acad::eOk) return es;
    record.write(filer);
    return filer->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    assertWriteEnabled();
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk) return es;
    return record.read(filer);
  }
};

// Derived in C++ but never registered: a copy by its class's pseudo-constructor would be a
// plain probe.
class UnregisteredProbe : public ProbeEntity {};

HOST_RX_DEFINE_MEMBERS(ProbeEntity)
HOST_RX_DEFINE_RXINIT(ProbeEntity, AcDbEntity, 25, 76, 0, "TEST_PROBE_ENTITY", "TEST_APP")
HOST_RX_DEFINE_MEMBERS(ProbeObject)
HOST_RX_DEFINE_RXINIT(ProbeObject, AcDbObject, 25, 76, 0, "TEST_PROBE_OBJECT", "TEST_APP")

struct CloneEvents : AcRxEventReactor {
  int begin = 0, xlation = 0, abort = 0, end = 0;
  AcDb::DeepCloneType context = AcDb::kDcCopy;
  Acad::ErrorStatus translationAnswer = Acad::eOk;

  void beginDeepClone(AcDbDatabase*, AcDbIdMapping& idMap) override {
    ++begin;
    idMap.deepCloneContext(context);
  }
  void beginDeepCloneXlation(AcDbIdMapping&, Acad::ErrorStatus* status) override {
    ++xlation;
    if (translationAnswer != Acad::eOk) *status = translationAnswer;
  }
  void abortDeepClone(AcDbIdMapping&) override { ++abort; }
  void endDeepClone(AcDbIdMapping&) override { ++end; }
};

template <typename T>
T* resident(AcDbObjectId id) {
  return dynamic_cast<T*>(id.hostObject());
}

AcDbObjectId appendProbe(AcDbDatabase& db, std::vector<int> values,
                         AcDbObjectId target = AcDbObjectId::kNull) {
  auto* probe = new ProbeEntity();
  probe->record.values = std::move(values);
  probe->record.target = target;
  return testsupport::appendEntityId(db.modelSpaceId(), probe);
}

AcDbObjectId addLayer(AcDbDatabase& db, const char* name, Adesk::UInt16 color) {
  AcDbLayerTable* layers = nullptr;
  EXPECT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  auto* layer = new AcDbLayerTableRecord();
  layer->setName(name);
  layer->setColor(AcCmColor(color));
  AcDbObjectId id;
  EXPECT_EQ(layers->add(id, layer), Acad::eOk);
  layer->close();
  layers->close();
  return id;
}

// The dictionary of the key in the named-objects dictionary, made when missing.
AcDbDictionary* openNamedDictionary(AcDbDatabase& db, const char* key) {
  AcDbDictionary* named = nullptr;
  EXPECT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  AcDbObject* found = nullptr;
  AcDbDictionary* dict = nullptr;
  if (named->getAt(key, found, AcDb::kForWrite) == Acad::eOk) {
    dict = AcDbDictionary::cast(found);
  } else {
    dict = new AcDbDictionary();
    AcDbObjectId id;
    EXPECT_EQ(named->setAt(key, dict, id), Acad::eOk);
  }
  named->close();
  return dict;
}

AcDbObjectIdArray idsOf(std::initializer_list<AcDbObjectId> ids) {
  AcDbObjectIdArray array;
  for (const AcDbObjectId& id : ids) array.append(id);
  return array;
}

class CloneUndo : public testing::Test {
 protected:
  void SetUp() override {
    ProbeEntity::rxInit();
    ProbeObject::rxInit();
    acrxBuildClassHierarchy();
    acrxEvent()->addReactor(&events);
  }
  void TearDown() override {
    acrxEvent()->removeReactor(&events);
    db.reset();
    deleteAcRxClass(ProbeObject::desc());
    deleteAcRxClass(ProbeEntity::desc());
  }

  // Opens the probe for write, edits it and closes it, inside one undo group.
  void editInGroup(AcDbObjectId id, const std::function<void(ProbeEntity*)>& edit) {
    db->startUndoGroup();
    ProbeEntity* probe = nullptr;
    ASSERT_EQ(acdbOpenObject(probe, id, AcDb::kForWrite), Acad::eOk);
    edit(probe);
    probe->close();
    EXPECT_EQ(db->endUndoGroup(), Acad::eOk);
  }

  std::unique_ptr<AcDbDatabase> db = std::make_unique<AcDbDatabase>();
  CloneEvents events;
};

// ---- undo ----

TEST_F(CloneUndo, UndoReadsTheStateBeforeTheGroupBackIntoTheLiveObject) {
  struct Case {
    const char* what;
    std::function<void(ProbeEntity*)> edit;
    std::vector<int> metByTheReader;  // the live state the undo read replaces
  };
  const Case cases[] = {
      {"values replaced", [](ProbeEntity* p) { p->setValues({7, 8}); }, {7, 8}},
      {"replaced twice: recorded once, at the first change",
       [](ProbeEntity* p) {
         p->setValues({5});
         p->setValues({6});
       },
       {6}},
      {"erased", [](ProbeEntity* p) { p->erase(); }, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AcDbObjectId id = appendProbe(*db, {1, 2, 3});
    ProbeEntity* live = resident<ProbeEntity>(id);
    editInGroup(id, c.edit);
    ASSERT_EQ(db->undo(), Acad::eOk);
    EXPECT_EQ(id.hostObject(), live);
    EXPECT_EQ(live->record.values, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(live->isErased());
    EXPECT_EQ(live->record.seenBeforeRead.back(), c.metByTheReader);
    EXPECT_EQ(live->record.filerTypes.back(), AcDb::kUndoFiler);
    EXPECT_FALSE(live->isWriteEnabled());  // opened for the read and closed again
  }
}

TEST_F(CloneUndo, UndoRestoresPolylineVerticesInTheSameObject) {
  auto* polyline = new AcDbPolyline();
  for (unsigned int i = 0; i < 3; ++i)
    polyline->addVertexAt(i, AcGePoint2d(10.0 * i, i == 2 ? 10.0 : 0.0));
  const AcDbObjectId id = testsupport::appendEntityId(db->modelSpaceId(), polyline);

  db->startUndoGroup();
  AcDbPolyline* edited = nullptr;
  ASSERT_EQ(acdbOpenObject(edited, id, AcDb::kForWrite), Acad::eOk);
  edited->setPointAt(1, AcGePoint2d(5.0, 5.0));
  edited->addVertexAt(3, AcGePoint2d(0.0, 10.0));
  edited->close();
  db->endUndoGroup();
  ASSERT_EQ(db->undo(), Acad::eOk);

  EXPECT_EQ(id.hostObject(), polyline);
  ASSERT_EQ(polyline->numVerts(), 3u);
  AcGePoint2d point;
  polyline->getPointAt(1, point);
  EXPECT_EQ(point, AcGePoint2d(10.0, 0.0));
}

TEST_F(CloneUndo, UndoErasesWhatTheGroupCreatedWhileRecordingWasOn) {
  const AcDbObjectId edited = appendProbe(*db, {1});
  db->startUndoGroup();
  const AcDbObjectId created = appendProbe(*db, {2});
  db->disableUndoRecording(Adesk::kTrue);
  const AcDbObjectId unrecorded = appendProbe(*db, {3});
  ProbeEntity* probe = nullptr;
  ASSERT_EQ(acdbOpenObject(probe, edited, AcDb::kForWrite), Acad::eOk);
  probe->setValues({9});
  probe->close();
  db->disableUndoRecording(Adesk::kFalse);
  db->endUndoGroup();

  ASSERT_EQ(db->undo(), Acad::eOk);
  EXPECT_TRUE(created.isErased());
  EXPECT_FALSE(unrecorded.isErased());
  EXPECT_EQ(resident<ProbeEntity>(edited)->record.values, std::vector<int>{9});
}

TEST_F(CloneUndo, UndoRefusesWhileAGroupIsOpenOrAnObjectIsHeldForRead) {
  EXPECT_EQ(db->undo(), Acad::eNotApplicable);
  EXPECT_EQ(db->endUndoGroup(), Acad::eNotApplicable);
  const AcDbObjectId id = appendProbe(*db, {1});
  db->startUndoGroup();  // the inner group joins it
  editInGroup(id, [](ProbeEntity* p) { p->setValues({2}); });
  EXPECT_TRUE(db->isUndoGroupOpen());
  EXPECT_EQ(db->undo(), Acad::eNotApplicable);
  db->endUndoGroup();
  EXPECT_EQ(db->numUndoGroups(), 1);

  ProbeEntity* reader = nullptr;
  ASSERT_EQ(acdbOpenObject(reader, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(db->undo(), Acad::eWasOpenForRead);
  EXPECT_EQ(reader->record.values, std::vector<int>{2});  // nothing taken back
  reader->close();
  EXPECT_EQ(db->undo(), Acad::eOk);
  EXPECT_EQ(reader->record.values, std::vector<int>{1});
  EXPECT_EQ(db->numUndoGroups(), 0);
}

// ---- copies ----

TEST_F(CloneUndo, CloneIsAFreshCopyOutsideAnyDatabase) {
  const AcDbObjectId lineId = testsupport::appendEntityId(db->modelSpaceId(), new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6)));
  const AcDbLine* line = resident<AcDbLine>(lineId);
  std::unique_ptr<AcDbLine> lineCopy(AcDbLine::cast(line->clone()));
  ASSERT_NE(lineCopy, nullptr);
  EXPECT_EQ(lineCopy->database(), nullptr);
  EXPECT_TRUE(lineCopy->objectId().isNull());
  EXPECT_EQ(lineCopy->startPoint(), line->startPoint());
  EXPECT_EQ(lineCopy->endPoint(), line->endPoint());
  EXPECT_EQ(lineCopy->layerId(), line->layerId());

  const ProbeEntity* probe = resident<ProbeEntity>(appendProbe(*db, {4, 5}, lineId));
  std::unique_ptr<AcRxObject> copy(probe->clone());
  const auto* probeCopy = dynamic_cast<const ProbeEntity*>(copy.get());
  ASSERT_NE(probeCopy, nullptr);
  EXPECT_EQ(probeCopy->database(), nullptr);
  EXPECT_EQ(probeCopy->record.values, probe->record.values);
  EXPECT_EQ(probeCopy->record.target, lineId);
  EXPECT_EQ(probeCopy->record.filerTypes, std::vector<int>{AcDb::kCopyFiler});
  EXPECT_EQ(probeCopy->record.seenBeforeRead, std::vector<std::vector<int>>{{}});

  UnregisteredProbe unregistered;
  EXPECT_EQ(unregistered.clone(), nullptr);
}

// ---- deep clone ----

TEST_F(CloneUndo, DeepCloneCopiesIntoTheOwnerAndTranslatesIdsThroughTheMapping) {
  struct Case {
    const char* what;
    bool nullClone;  // of the first object
    Acad::ErrorStatus translationAnswer;
    Acad::ErrorStatus expected;
    int aborts, ends;
  };
  const Case cases[] = {
      {"copies", false, Acad::eOk, Acad::eOk, 0, 1},
      {"a null clone is accepted", true, Acad::eOk, Acad::eOk, 0, 1},
      {"a reactor refuses the translation", false, Acad::eNotApplicable, Acad::eNotApplicable, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events = CloneEvents();
    events.translationAnswer = c.translationAnswer;
    const AcDbObjectId outside = appendProbe(*db, {3});
    const AcDbObjectId second = appendProbe(*db, {2}, outside);
    const AcDbObjectId first = appendProbe(*db, {1}, second);
    resident<ProbeEntity>(first)->nullClone = c.nullClone;

    AcDbIdMapping idMap;
    EXPECT_EQ(db->deepCloneObjects(idsOf({first, second}), db->modelSpaceId(), idMap), c.expected);
    EXPECT_EQ(events.begin, 1);
    EXPECT_EQ(events.xlation, 1);
    EXPECT_EQ(events.abort, c.aborts);
    EXPECT_EQ(events.end, c.ends);
    EXPECT_EQ(events.context, AcDb::kDcObjects);

    AcDbIdPair firstPair(first, AcDbObjectId::kNull, false), secondPair(second, AcDbObjectId::kNull, false);
    EXPECT_EQ(idMap.compute(firstPair), !c.nullClone);
    ASSERT_TRUE(idMap.compute(secondPair));
    EXPECT_TRUE(secondPair.isCloned());
    EXPECT_TRUE(secondPair.isPrimary());
    const auto* secondCopy = resident<ProbeEntity>(secondPair.value());
    ASSERT_NE(secondCopy, nullptr);
    if (c.expected != Acad::eOk) {
      EXPECT_TRUE(secondCopy->isErased());
      continue;
    }
    EXPECT_EQ(secondCopy->ownerId(), db->modelSpaceId());
    EXPECT_EQ(secondCopy->record.values, std::vector<int>{2});
    EXPECT_EQ(secondCopy->record.target, outside);  // no pair: stays
    EXPECT_EQ(secondCopy->record.filerTypes,
              (std::vector<int>{AcDb::kDeepCloneFiler, AcDb::kIdXlateFiler}));
    if (!c.nullClone) {
      EXPECT_EQ(resident<ProbeEntity>(firstPair.value())->record.target, secondPair.value());
    }
  }
}

// ---- wblock ----

TEST_F(CloneUndo, WblockCarriesHardPointerTargetsAndHardDictionaryElements) {
  struct Case {
    bool treatElementsAsHard;
    std::vector<std::string> keysCarried;
  };
  const Case cases[] = {{false, {"S1"}}, {true, {"S1", "S2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.treatElementsAsHard);
    AcDbDatabase source;
    AcDbDictionary* styles = openNamedDictionary(source, "TEST_STYLES");
    styles->setTreatElementsAsHard(c.treatElementsAsHard);
    AcDbObjectId styleIds[2];
    for (int i = 0; i < 2; ++i) {
      auto* style = new ProbeObject();
      style->record.values = {10 + i};
      ASSERT_EQ(styles->setAt(i == 0 ? "S1" : "S2", style, styleIds[i]), Acad::eOk);
      style->close();
    }
    styles->close();
    auto* entity = new ProbeEntity();
    entity->record.values = {1};
    entity->record.target = styleIds[0];
    entity->setLayer(addLayer(source, "CUSTOM", 3));
    const AcDbObjectId entityId = testsupport::appendEntityId(source.modelSpaceId(), entity);

    AcDbDatabase* written = nullptr;
    ASSERT_EQ(source.wblock(written, idsOf({entityId}), AcGePoint3d(1, 2, 0)), Acad::eOk);
    std::unique_ptr<AcDbDatabase> out(written);
    EXPECT_EQ(out->insbase(), AcGePoint3d(1, 2, 0));
    EXPECT_EQ(events.context, AcDb::kDcWblock);

    const auto* space = resident<AcDbBlockTableRecord>(out->modelSpaceId());
    ASSERT_EQ(space->hostEntityIds().size(), 1u);
    const auto* copy = resident<ProbeEntity>(space->hostEntityIds()[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->record.values, std::vector<int>{1});
    EXPECT_EQ(copy->record.filerTypes,
              (std::vector<int>{AcDb::kWblockCloneFiler, AcDb::kIdXlateFiler}));
    const auto* layer = resident<AcDbLayerTableRecord>(copy->layerId());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->database(), out.get());
    EXPECT_EQ(layer->hostName(), "CUSTOM");
    EXPECT_EQ(layer->color().colorIndex(), 3);

    const auto* style = resident<ProbeObject>(copy->record.target);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->database(), out.get());
    EXPECT_EQ(style->record.values, std::vector<int>{10});
    AcDbDictionary* outStyles = openNamedDictionary(*out, "TEST_STYLES");
    AcDbObjectId entry;
    EXPECT_EQ(outStyles->getAt("S1", entry), Acad::eOk);
    EXPECT_EQ(entry, copy->record.target);
    std::vector<std::string> keys;
    AcDbDictionaryIterator* it = outStyles->newIterator();
    for (; !it->done(); it->next()) keys.push_back(it->name());
    delete it;
    outStyles->close();
    EXPECT_EQ(keys, c.keysCarried);
  }
}

TEST_F(CloneUndo, WblockCloneObjectsMapsRecordsOfTakenNamesByTheCloningRule) {
  struct Case {
    AcDb::DuplicateRecordCloning drc;
    Adesk::UInt16 colorAfter;
  };
  const Case cases[] = {{AcDb::kDrcIgnore, 5}, {AcDb::kDrcReplace, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drc);
    AcDbDatabase dest;
    const AcDbObjectId destLayer = addLayer(dest, "CUSTOM", 5);
    auto* entity = new ProbeEntity();
    entity->setLayer(addLayer(*db, "CUSTOM", 1));
    const AcDbObjectId entityId = testsupport::appendEntityId(db->modelSpaceId(), entity);

    AcDbIdMapping idMap;
    ASSERT_EQ(db->wblockCloneObjects(idsOf({entityId}), dest.modelSpaceId(), idMap, c.drc), Acad::eOk);
    AcDbIdPair pair(entityId, AcDbObjectId::kNull, false);
    ASSERT_TRUE(idMap.compute(pair));
    EXPECT_EQ(resident<ProbeEntity>(pair.value())->layerId(), destLayer);
    EXPECT_EQ(resident<AcDbLayerTableRecord>(destLayer)->color().colorIndex(), c.colorAfter);
    db = std::make_unique<AcDbDatabase>();
  }
}

// ---- audit ----

TEST_F(CloneUndo, AuditDatabaseAddsUpWhatTheObjectsReportAndNamesEachError) {
  struct Case {
    const char* what;
    bool fix;
    int errorsA, errorsB;
    Acad::ErrorStatus failureB;
    Acad::ErrorStatus expected;
    int found, fixed;
  };
  const Case cases[] = {
      {"clean", false, 0, 0, Acad::eOk, Acad::eOk, 0, 0},
      {"found, not to be fixed", false, 2, 1, Acad::eOk, Acad::eLeftErrorsUnfixed, 3, 0},
      {"found and fixed", true, 2, 1, Acad::eOk, Acad::eFixedAllErrors, 3, 3},
      {"an object cannot recover", true, 2, 0, Acad::eUnrecoverableErrors,
       Acad::eUnrecoverableErrors, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db = std::make_unique<AcDbDatabase>();
    auto* a = resident<ProbeEntity>(appendProbe(*db, {1}));
    auto* b = resident<ProbeEntity>(appendProbe(*db, {2}));
    a->auditErrors = c.errorsA;
    b->auditErrors = c.errorsB;
    b->auditFailure = c.failureB;

    AcDbAuditInfo info;
    info.setFixErrors(c.fix);
    EXPECT_EQ(db->auditDatabase(info), c.expected);
    EXPECT_EQ(info.numErrors(), c.found);
    EXPECT_EQ(info.numFixes(), c.fixed);
    // Every error counted has a line: the probe describes one of its errors, and the audit
    // names the object with the number of those it left undescribed.
    EXPECT_EQ(info.messages().size(), static_cast<std::size_t>(c.found));
    const std::string undescribed = "1 error  found by its own audit, which does not describe it  ";
    if (c.errorsA > 1)
      EXPECT_NE(info.messages()[1].find(undescribed + (c.fix ? "fixed" : "left")), std::string::npos)
          << info.messages()[1];
    if (c.fix) {
      EXPECT_EQ(a->auditErrors, 0);
    }
  }
}

}  // namespace
