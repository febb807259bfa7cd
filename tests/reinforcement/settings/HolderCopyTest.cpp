// Copies of the two parameter holders. The host's clone, deep clone and wblock clone read the
// record into a copy that is in no database yet: the values must reach the database the copy
// joins, and the working drawing must keep its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbIdMapping.h"
#include "AcRxClass.h"
#include "HostMessageBoxes.h"
#include "TRV_CDictParam.h"
#include "TRV_CDictRcParam.h"
#include "TRV_CLimaData.h"
#include "TRV_CMeshParam.h"
#include "TRV_CRcParam.h"

namespace {

// Makes db the working drawing for the scope.
class WorkingDrawing {
 public:
  explicit WorkingDrawing(AcDbDatabase* db) : m_previous(acdbHostApplicationServices()->workingDatabase()) {
    acdbHostApplicationServices()->setWorkingDatabase(db);
  }
  ~WorkingDrawing() { acdbHostApplicationServices()->setWorkingDatabase(m_previous); }

 private:
  AcDbDatabase* m_previous;
};

AcDbObjectId entryOf(AcDbDatabase& db, const char* dictionaryName, const char* entryName) {
  AcDbDictionary* named = nullptr;
  AcDbObjectId id;
  if (db.getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk) return id;
  if (dictionaryName == nullptr) {
    named->getAt(entryName, id);
    named->close();
    return id;
  }
  AcDbObjectId dictionaryId;
  named->getAt(dictionaryName, dictionaryId);
  named->close();
  AcDbDictionary* dictionary = nullptr;
  if (acdbOpenObject(dictionary, dictionaryId, AcDb::kForRead) != Acad::eOk) return id;
  dictionary->getAt(entryName, id);
  dictionary->close();
  return id;
}

// A new dictionary under `name` in the named-objects dictionary.
AcDbObjectId addDictionary(AcDbDatabase& db, const char* name) {
  AcDbDictionary* named = nullptr;
  EXPECT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  auto* dictionary = new AcDbDictionary();
  EXPECT_EQ(named->setAt(name, dictionary, id), Acad::eOk);
  dictionary->close();
  named->close();
  return id;
}

// One kind of holder: places parameters named `tag` with their holder in a drawing, and
// reads back the tag a drawing's parameters carry.
struct HolderKind {
  const char* name;
  std::function<AcDbObjectId(AcDbDatabase&, const char* tag)> place;
  std::function<std::string(AcDbDatabase&)> tagOf;
};

const HolderKind kRcHolder{
    "reinforcement parameters",
    [](AcDbDatabase& db, const char* tag) {
      WorkingDrawing working(&db);
      TRV_CRcParam::instanceNc(&db)->setPrefix(tag);
      TRV_CRcParam::instanceNc(&db)->init();
      return entryOf(db, "TRV_RCPARAMDICT", "TRV_RCPARAMETERS");
    },
    [](AcDbDatabase& db) { return std::string(TRV_CRcParam::instance(&db)->getPrefix()); },
};

// The list meshes travel in the record too: each drawing keeps a list mesh named by its tag.
const HolderKind kMeshHolder{
    "mesh parameters",
    [](AcDbDatabase& db, const char* tag) {
      WorkingDrawing working(&db);
      TRV_CMeshParam* param = TRV_CMeshParam::instanceNc(&db);
      param->setPrefix(tag);
      TRV_CLimaData list;
      list.setName(tag);
      param->getAllLimaNc().addLimaData(list);
      AcDbDictionary* named = nullptr;
      EXPECT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
      AcDbObjectId id;
      auto* holder = new TRV_CDictParam();
      EXPECT_EQ(named->setAt("TRV_MESHPARAM", holder, id), Acad::eOk);
      holder->close();
      named->close();
      return id;
    },
    [](AcDbDatabase& db) {
      const TRV_CMeshParam* param = TRV_CMeshParam::instance(&db);
      std::string tag(param->getPrefix());
      CStringArray lists;
      param->getAllLima().getLimaNames(lists);
      for (int i = 0; i < lists.GetSize(); ++i) tag += "/" + std::string(lists[i]);
      return tag;
    },
};

// A tag as the placing gives it back for each kind.
std::string expected(const HolderKind& kind, const char* tag) {
  return &kind == &kMeshHolder ? std::string(tag) + "/" + tag : std::string(tag);
}

class HolderCopy : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    TRV_CDictRcParam::rxInit();
    TRV_CDictParam::rxInit();
    acrxBuildClassHierarchy();
  }
  void TearDown() override { host::MessageBoxes::reset(); }
};

enum class Copy { kWblockIntoOther, kDeepCloneInSide, kCloneThenAddToOther };
const char* const kCopyNames[] = {"wblock clone into D", "deep clone in S", "clone, then add to D"};

TEST_F(HolderCopy, ACopyCarriesItsDrawingsParametersAndTheWorkingDrawingKeepsItsOwn) {
  for (const HolderKind* kind : {&kRcHolder, &kMeshHolder}) {
    for (Copy copy : {Copy::kWblockIntoOther, Copy::kDeepCloneInSide, Copy::kCloneThenAddToOther}) {
      SCOPED_TRACE(std::string(kind->name) + ", " + kCopyNames[static_cast<int>(copy)]);
      // W is the working drawing, S the side drawing whose holder is copied, D another one.
      AcDbDatabase w, s, d;
      WorkingDrawing working(&w);
      kind->place(w, "W");
      const AcDbObjectId sideHolder = kind->place(s, "S");
      ASSERT_FALSE(sideHolder.isNull());
      AcDbDatabase* destination = copy == Copy::kDeepCloneInSide ? &s : &d;

      if (copy == Copy::kCloneThenAddToOther) {
        AcDbObject* original = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(original, sideHolder, AcDb::kForRead), Acad::eOk);
        auto* made = static_cast<AcDbObject*>(original->clone());
        original->close();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(kind->tagOf(w), expected(*kind, "W"));
        AcDbObjectId id;
        ASSERT_EQ(d.addAcDbObject(id, made), Acad::eOk);
        made->close();
      } else {
        const AcDbObjectId owner = addDictionary(*destination, "COPIES");
        AcDbObjectIdArray ids;
        ids.append(sideHolder);
        AcDbIdMapping idMap;
        ASSERT_EQ(copy == Copy::kWblockIntoOther
                      ? s.wblockCloneObjects(ids, owner, idMap, AcDb::kDrcIgnore)
                      : s.deepCloneObjects(ids, owner, idMap),
                  Acad::eOk);
      }
      EXPECT_EQ(kind->tagOf(w), expected(*kind, "W"));
      EXPECT_EQ(kind->tagOf(s), expected(*kind, "S"));
      EXPECT_EQ(kind->tagOf(*destination), expected(*kind, "S"));
    }
  }
}

}  // namespace
