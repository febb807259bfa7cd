// The macro dictionary object: its class, construction, copies and audit.
#include "TRV_CMacroDictObj.h"

#include <gtest/gtest.h>

#include "AcDbAuditInfo.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "ClassRegistration.h"
#include "MacroRecordSamples.h"

namespace {

class MacroDictObj : public testing::Test {
 protected:
  // The class descriptor exists only once rxInit has run. Repeating it before each test is
  // harmless, because a second registration keeps the first descriptor.
  void SetUp() override { TRV_CMacroDictObj::rxInit(); }
};

TEST_F(MacroDictObj, TheClassCarriesItsRegistrationData) {
  testsupport::expectClassRegistration(
      TRV_CMacroDictObj::desc(),
      {"TRV_CMacroDictObj", "AcDbObject", "TRV_MACRO_DICT_OBJ", "TRV_MacroDict", 25, 76, 0x81});
  // Registering again leaves the registration alone.
  AcRxClass* registered = TRV_CMacroDictObj::desc();
  TRV_CMacroDictObj::rxInit();
  EXPECT_EQ(TRV_CMacroDictObj::desc(), registered);
  TRV_CMacroDictObj obj;
  EXPECT_EQ(TRV_CMacroDictObj::cast(&obj), &obj);
  // A dictionary is also an AcDbObject, so the null result shows that cast tests for this class
  // and not merely for the common parent.
  AcDbDictionary other;
  EXPECT_EQ(TRV_CMacroDictObj::cast(&other), nullptr);
}

TEST_F(MacroDictObj, ANewObjectIsKindZeroWithDefaultRecordsAndEmptyLists) {
  const TRV_CMacroDictObj obj;
  EXPECT_EQ(obj.m_MacroKind, 0);
  EXPECT_TRUE(obj.m_Kind0.wdi.empty() && obj.m_Kind0.wab.empty() && obj.m_Kind0.whoe.empty() &&
              obj.m_Kind0.waus.empty());
  // The 1 here and the -1 below come from the records' own constructors; blocks that were merely
  // zeroed would fail.
  EXPECT_EQ(obj.m_Kind1.general.number1, 1);
  EXPECT_FALSE(obj.m_Kind1.stairConnec.flag1);
  for (const TRV_Dorvik::ciReinf& reinf : obj.m_Kind2.reinf) EXPECT_EQ(reinf.number1, -1);
  EXPECT_EQ(obj.m_Kind3.reinf.number1, -1);
  EXPECT_EQ(obj.m_Kind3.real1, 0.0);
}

// Copies take every block, lists, texts and unfiled members included, but not the source's
// place in a database.
TEST_F(MacroDictObj, CopiesTakeEveryBlockButNotTheDatabaseIdentity) {
  TRV_CMacroDictObj source;
  // fillKind also sets m_MacroKind, so counting down from 3 fills all four blocks and ends on kind
  // 0, the value expected of the copies below.
  for (int kind = 3; kind >= 0; --kind) macrosamples::fillKind(source, kind);
  // Neither this number nor real8 of the seventh reinforcement is filed, so a copy made by writing
  // and reading a record would lose both.
  source.m_Kind1.number = 5;
  source.m_Kind2.reinf[6].real8 = 6.5;
  AcDbDatabase db;
  AcDbObjectId id;
  // The database takes a copy, so source stays outside it and can be changed freely later.
  auto* stored = new TRV_CMacroDictObj(source);
  ASSERT_EQ(db.addAcDbObject(id, stored), Acad::eOk);
  stored->close();

  TRV_CMacroDictObj* added = nullptr;
  ASSERT_EQ(acdbOpenObject(added, id, AcDb::kForRead), Acad::eOk);
  // Both copies are taken from the object in the database, which has an id and a database to leave
  // behind; copying source would prove nothing about identity.
  const TRV_CMacroDictObj copy(*added);
  TRV_CMacroDictObj assigned;
  assigned = *added;
  added->close();
  // The cast gives both pointers one type, which the braced list needs for its element type to be
  // deduced.
  for (const TRV_CMacroDictObj* made : {&copy, static_cast<const TRV_CMacroDictObj*>(&assigned)}) {
    EXPECT_TRUE(made->objectId().isNull());
    EXPECT_EQ(made->database(), nullptr);
    EXPECT_EQ(made->m_MacroKind, 0);
    EXPECT_EQ(made->m_Kind0, source.m_Kind0);
    EXPECT_EQ(made->m_Kind1, source.m_Kind1);
    EXPECT_EQ(made->m_Kind2, source.m_Kind2);
    EXPECT_EQ(made->m_Kind3, source.m_Kind3);
  }
  // The copy's lists are its own.
  source.m_Kind0.wdi.clear();
  EXPECT_EQ(copy.m_Kind0.wdi.size(), 2u);
}

// An audit that fixes errors runs on objects open for write, one that only checks on objects
// open for read.
TEST_F(MacroDictObj, AuditChecksNothingOfItsOwnAndWantsTheOpenModeOfItsKind) {
  AcDbDatabase db;
  AcDbObjectId id;
  TRV_CMacroDictObj* obj = new TRV_CMacroDictObj();
  ASSERT_EQ(db.addAcDbObject(id, obj), Acad::eOk);
  obj->close();
  AcDbAuditInfo fixing(true), checking(false);
  ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(obj->audit(&fixing), Acad::eOk);
  EXPECT_EQ(obj->audit(&checking), Acad::eOk);
  // Open for write alone does not mark the object as modified, and neither audit wrote to it.
  EXPECT_FALSE(obj->isModified());
  obj->close();
  ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(obj->audit(&checking), Acad::eOk);
  // The abort leaves the object open, so it still has to be closed afterwards.
  EXPECT_THROW(obj->audit(&fixing), HostAbort);
  obj->close();
  EXPECT_EQ(fixing.numErrors() + checking.numErrors(), 0);
  // The drawing's audit either way.
  EXPECT_EQ(db.auditDatabase(checking), Acad::eOk);
  EXPECT_EQ(db.auditDatabase(fixing), Acad::eOk);
}

}  // namespace
