// Dictionaries and extension dictionaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcUt.h"
#include "HostDwgItemFiler.h"

namespace {

struct DictionaryFixture : ::testing::Test {
  AcDbDatabase db;
  AcDbDictionary* dict =
      nullptr;  // a dictionary under the named-objects dictionary, open for write
  AcDbObjectId dictId;

  void SetUp() override {
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    dict = new AcDbDictionary();
    ASSERT_EQ(named->setAt("TRV_TEST", dict, dictId), Acad::eOk);
    named->close();
  }

  AcDbObjectId add(const char* key) {
    auto* entry = new AcDbDictionary();
    AcDbObjectId id;
    EXPECT_EQ(dict->setAt(key, entry, id), Acad::eOk);
    entry->close();
    return id;
  }

  void erase(AcDbObjectId id) {
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(object->erase(), Acad::eOk);
    object->close();
  }

  std::vector<std::string> walk() const {
    std::vector<std::string> keys;
    AcDbDictionaryIterator* it = dict->newIterator();
    for (; !it->done(); it->next()) keys.push_back(it->name());
    delete it;
    return keys;
  }
};

TEST_F(DictionaryFixture, EntriesWalkInSortedKeyOrderIgnoringCaseAndSkipErasedOnes) {
  for (const char* key : {"b", "TRV_MESHSTYLE", "A", "TRVI_HATCHCURVE", "a2", "C"}) add(key);
  // Keys sort by their upper-case form ('I' before '_') and keep the case they came with.
  EXPECT_EQ(walk(),
            (std::vector<std::string>{"A", "a2", "b", "C", "TRVI_HATCHCURVE", "TRV_MESHSTYLE"}));

  AcDbObjectId c;
  ASSERT_EQ(dict->getAt("c", c), Acad::eOk);
  erase(c);
  EXPECT_EQ(walk(), (std::vector<std::string>{"A", "a2", "b", "TRVI_HATCHCURVE", "TRV_MESHSTYLE"}));
  EXPECT_EQ(dict->numEntries(), 5u);

  AcDbDictionaryIterator* it = dict->newIterator();
  AcDbObjectId b;
  ASSERT_EQ(dict->getAt("B", b), Acad::eOk);
  EXPECT_TRUE(it->setPosition(b));
  EXPECT_STREQ(it->name(), "b");
  EXPECT_FALSE(it->setPosition(c));  // erased
  EXPECT_STREQ(it->name(), "b");
  AcDbObject* entry = nullptr;
  EXPECT_EQ(it->getObject(entry, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(entry->objectId(), b);
  entry->close();
  EXPECT_TRUE(it->next());
  EXPECT_STREQ(it->name(), "TRVI_HATCHCURVE");
  delete it;
}

TEST_F(DictionaryFixture, LookupStatuses) {
  const AcDbObjectId live = add("LIVE");
  const AcDbObjectId erased = add("ERASED");
  erase(erased);
  const AcDbObjectId busy = add("BUSY");
  AcDbObject* busyObject = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(busyObject, busy, AcDb::kForWrite), Acad::eOk);

  struct Case {
    const char* key;
    Acad::ErrorStatus byId;
    AcDbObjectId id;
    Acad::ErrorStatus byOpen;
    bool has;
  };
  const Case cases[] = {
      {"live", Acad::eOk, live, Acad::eOk, true},
      {"MISSING", Acad::eKeyNotFound, AcDbObjectId::kNull, Acad::eKeyNotFound, false},
      {"Erased", Acad::eWasErased, erased, Acad::eWasErased, false},
      {"BUSY", Acad::eOk, busy, Acad::eWasOpenForWrite, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    AcDbObjectId id;
    EXPECT_EQ(dict->getAt(c.key, id), c.byId);
    EXPECT_EQ(id, c.id);
    AcDbObject* object = nullptr;
    EXPECT_EQ(dict->getAt(c.key, object, AcDb::kForRead), c.byOpen);
    if (object) object->close();
    EXPECT_EQ(dict->has(c.key), c.has);
  }
  busyObject->close();
}

TEST_F(DictionaryFixture, SetAtOwnsReplacesAndRemoveLetsGo) {
  auto* first = new AcDbDictionary();
  AcDbObjectId firstId;
  ASSERT_EQ(dict->setAt("Key", first, firstId), Acad::eOk);
  EXPECT_EQ(first->database(), &db);
  EXPECT_EQ(first->ownerId(), dictId);
  EXPECT_TRUE(first->isWriteEnabled());  // the caller closes it
  first->close();

  char* name = nullptr;
  ASSERT_EQ(dict->nameAt(firstId, name), Acad::eOk);
  EXPECT_STREQ(name, "Key");
  acad_free(name);
  EXPECT_EQ(dict->nameAt(dictId, name), Acad::eKeyNotFound);
  EXPECT_EQ(name, nullptr);

  // The same key again erases the object it held.
  const AcDbObjectId secondId = add("KEY");
  EXPECT_TRUE(firstId.isErased());
  EXPECT_EQ(dict->numEntries(), 1u);
  AcDbObjectId found;
  ASSERT_EQ(dict->getAt("key", found), Acad::eOk);
  EXPECT_EQ(found, secondId);

  EXPECT_EQ(dict->remove("key"), Acad::eOk);
  EXPECT_FALSE(secondId.isErased());
  EXPECT_TRUE(secondId.hostObject()->ownerId().isNull());
  EXPECT_EQ(dict->numEntries(), 0u);
  EXPECT_EQ(dict->remove("key"), Acad::eKeyNotFound);
  const AcDbObjectId third = add("THIRD");
  EXPECT_EQ(dict->remove(third), Acad::eOk);
  EXPECT_FALSE(dict->has(third));

  EXPECT_FALSE(dict->isTreatElementsAsHard());
  dict->setTreatElementsAsHard(true);
  EXPECT_TRUE(dict->isTreatElementsAsHard());

  // Bad input loses nothing.
  auto* stray = new AcDbDictionary();
  AcDbObjectId strayId;
  EXPECT_EQ(dict->setAt("", stray, strayId), Acad::eInvalidInput);
  EXPECT_EQ(stray->database(), nullptr);
  AcDbDictionary loose;
  EXPECT_EQ(loose.setAt("X", stray, strayId), Acad::eNotInDatabase);
  delete stray;
}

// An entry that names another owner's object (as a damaged file can make it) is replaced
// without erasing that object.
TEST_F(DictionaryFixture, SetAtErasesOnlyWhatTheDictionaryOwns) {
  const AcDbObjectId foreign = add("KEY");
  AcDbObject* object = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(object, foreign, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(object->setOwnerId(db.namedObjectsDictionaryId()), Acad::eOk);
  object->close();

  const AcDbObjectId replacement = add("KEY");
  EXPECT_FALSE(foreign.isErased());
  AcDbObjectId found;
  ASSERT_EQ(dict->getAt("KEY", found), Acad::eOk);
  EXPECT_EQ(found, replacement);
}

TEST_F(DictionaryFixture, ExtensionDictionaryIsOwnedAndReleasedOnlyWhenEmpty) {
  AcDbDictionary outside;
  EXPECT_EQ(outside.createExtensionDictionary(), Acad::eNotInDatabase);

  ASSERT_EQ(dict->createExtensionDictionary(), Acad::eOk);
  const AcDbObjectId extId = dict->extensionDictionary();
  ASSERT_FALSE(extId.isNull());
  EXPECT_EQ(dict->createExtensionDictionary(), Acad::eOk);
  EXPECT_EQ(dict->extensionDictionary(), extId);

  AcDbDictionary* ext = nullptr;
  ASSERT_EQ(acdbOpenObject(ext, extId, AcDb::kForWrite), Acad::eOk);  // it was left closed
  EXPECT_EQ(ext->ownerId(), dictId);
  auto* entry = new AcDbDictionary();
  AcDbObjectId entryId;
  ASSERT_EQ(ext->setAt("DATA", entry, entryId), Acad::eOk);
  entry->close();
  ext->close();

  EXPECT_EQ(dict->releaseExtensionDictionary(), Acad::eNotApplicable);
  EXPECT_EQ(dict->extensionDictionary(), extId);
  EXPECT_FALSE(extId.isErased());

  ASSERT_EQ(acdbOpenObject(ext, extId, AcDb::kForWrite), Acad::eOk);
  ext->remove("DATA");
  ext->close();
  EXPECT_EQ(dict->releaseExtensionDictionary(), Acad::eOk);
  EXPECT_TRUE(dict->extensionDictionary().isNull());
  EXPECT_TRUE(extId.isErased());
}

// A record's entry that names no object is no entry, but the dictionary answers that the record
// held its key, until the key is given an object.
TEST_F(DictionaryFixture, RemembersTheKeysItsRecordHeldWithoutAnObject) {
  const AcDbObjectId live = add("LIVE");
  HostDwgItemFiler record(AcDb::kFileFiler);
  ASSERT_EQ(dict->AcDbObject::dwgOutFields(&record), Acad::eOk);
  record.writeBool(false);
  record.writeInt32(2);
  record.writeString("Filed");
  record.writeHardOwnershipId(AcDbObjectId::kNull);
  record.writeString("LIVE");
  record.writeHardOwnershipId(live);
  record.rewind();
  ASSERT_EQ(dict->dwgInFields(&record), Acad::eOk);
  EXPECT_EQ(dict->numEntries(), 1u);
  EXPECT_TRUE(dict->hostFiledWithoutObject("FILED"));
  EXPECT_FALSE(dict->hostFiledWithoutObject("LIVE"));
  EXPECT_FALSE(dict->hostFiledWithoutObject("OTHER"));
  AcDbObjectId set;
  ASSERT_EQ(dict->setAt("Filed", new AcDbDictionary(), set), Acad::eOk);
  set.hostObject()->close();
  EXPECT_FALSE(dict->hostFiledWithoutObject("Filed"));
}

}  // namespace
