// The runtime class system: registration by the host's convention, kind tests and casts,
// protocol extension, and the system registry's fixed entries.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "AcRxEvent.h"
#include "AcRxService.h"
#include "AcUt.h"

namespace {

class TestShape : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(TestShape);
};
class TestCircle : public TestShape {
 public:
  HOST_RX_DECLARE_MEMBERS(TestCircle);
};
// Declared like a registered class but never registered: isA() answers null. Such classes
// derive in C++ from the class they are cast to, as the host's draw-context traits do.
class TestUnregistered : public TestCircle {
 public:
  HOST_RX_DECLARE_MEMBERS(TestUnregistered);
};

// The names and the 0x49 given for TestCircle are read back in
// RegistrationDataIsKeptForReadingAndTheClassTable, so a change here needs the same change there.
HOST_RX_DEFINE_MEMBERS(TestShape)
HOST_RX_DEFINE_RXINIT(TestShape, AcRxObject, 25, 76, 0, "TEST_SHAPE", "TEST_APP")
HOST_RX_DEFINE_MEMBERS(TestCircle)
HOST_RX_DEFINE_RXINIT(TestCircle, TestShape, 25, 76, 0x49, "TEST_CIRCLE", "TEST_APP")
HOST_RX_DEFINE_MEMBERS(TestUnregistered)

class Runtime : public testing::Test {
 protected:
  // rxInit registers each class under its parent's name; the hierarchy build afterwards turns
  // those names into parent links. Without it myParent(), and with it the kind tests and the
  // extension lookup, would have nothing to follow.
  void SetUp() override {
    TestShape::rxInit();
    TestCircle::rxInit();
    acrxBuildClassHierarchy();
  }
  // Child first, then parent. Class objects sit in a dictionary shared by the whole process, so a
  // class left behind would leak into the next test's SetUp.
  void TearDown() override {
    deleteAcRxClass(TestCircle::desc());
    deleteAcRxClass(TestShape::desc());
  }
};

TEST_F(Runtime, SystemRegistryHoldsItsFixedEntries) {
  for (const char* key : {"ClassDictionary", "ServiceDictionary", "DynamicLinker", "AcRxEvent"})
    EXPECT_NE(acrxSysRegistry()->at(key), nullptr) << key;
  EXPECT_EQ(acrxSysRegistry()->at("NoSuchEntry"), nullptr);
  EXPECT_EQ(acrxSysRegistry()->at("DynamicLinker"), acrxDynamicLinker);
  EXPECT_EQ(acrxClassDictionary->at("AcDbDatabase"), AcDbDatabase::desc());
}

TEST_F(Runtime, KindTestsFollowTheRegisteredHierarchy) {
  TestCircle circle;
  TestShape shape;
  EXPECT_EQ(circle.isA(), TestCircle::desc());
  EXPECT_TRUE(circle.isKindOf(TestShape::desc()));
  EXPECT_TRUE(circle.isKindOf(AcRxObject::desc()));
  EXPECT_FALSE(shape.isKindOf(TestCircle::desc()));
  // A successful cast gives back the same object; a failed one, like a null argument, gives null
  // instead of throwing.
  EXPECT_EQ(TestShape::cast(&circle), &circle);
  EXPECT_EQ(TestCircle::cast(&shape), nullptr);
  EXPECT_EQ(TestCircle::cast(nullptr), nullptr);
  EXPECT_EQ(AcDbDatabase::cast(&circle), nullptr);
}

// With isA() null there is no class to compare, and isKindOf answers true even for AcDbDatabase,
// which TestUnregistered has no relation to. A cast therefore succeeds on any registered class, so
// only the C++ derivation makes the resulting pointer usable.
TEST_F(Runtime, AnObjectOfAnUnregisteredClassIsKindOfEverything) {
  TestUnregistered stray;
  EXPECT_EQ(stray.isA(), nullptr);
  EXPECT_TRUE(stray.isKindOf(TestCircle::desc()));
  EXPECT_TRUE(stray.isKindOf(AcDbDatabase::desc()));
  EXPECT_EQ(TestCircle::cast(&stray), &stray);
}

TEST_F(Runtime, RegistrationIsIdempotentAndAForeignClassObjectIsAMismatch) {
  AcRxClass* first = TestShape::desc();
  TestShape::rxInit();
  acrxBuildClassHierarchy();
  // The second rxInit kept the existing class object, so pointers taken earlier, such as the
  // parent link in TestCircle, stay valid.
  EXPECT_EQ(TestShape::desc(), first);
  EXPECT_EQ(TestCircle::desc()->myParent(), first);

  // Another class object under the name: the convention ends the host.
  deleteAcRxClass(TestCircle::desc());
  // Takes the name that was just freed, so the dictionary now holds a class object that TestCircle
  // did not create.
  AcRxClass* impostor = newAcRxClass("TestCircle", "AcRxObject");
  AcRxClass* cached = impostor;  // a class cache that was bound to an older object
  // gpDesc is given the address of a pointer to a class here, not of a class object, hence the
  // cast. rxInit then meets a binding that is not its own and throws HostAbort.
  TestCircle::gpDesc = reinterpret_cast<AcRxClass*>(&cached);
  EXPECT_THROW(TestCircle::rxInit(), HostAbort);
  // cached is a local variable, so its address must not stay in gpDesc past this test; TearDown
  // still asks for TestCircle::desc().
  TestCircle::gpDesc = nullptr;
  deleteAcRxClass(impostor);
  // TestShape is still registered from SetUp, and creating a second class object under a name in
  // use aborts as well.
  EXPECT_THROW(newAcRxClass("TestShape", "AcRxObject"), HostAbort);
}

TEST_F(Runtime, DeletingAClassUnbindsItsChildrenAndCaches) {
  // Taken before the parent is deleted: the same child object is followed through losing its
  // parent and getting it back.
  AcRxClass* circleClass = TestCircle::desc();
  deleteAcRxClass(TestShape::desc());
  EXPECT_EQ(TestShape::gpDesc, nullptr);
  EXPECT_EQ(circleClass->myParent(), nullptr);
  // A parent registered again is bound by the next hierarchy build.
  TestShape::rxInit();
  acrxBuildClassHierarchy();
  EXPECT_EQ(circleClass->myParent(), TestShape::desc());
}

TEST_F(Runtime, RegistrationDataIsKeptForReadingAndTheClassTable) {
  AcRxClass* cls = TestCircle::desc();
  EXPECT_STREQ(cls->name(), "TestCircle");
  EXPECT_STREQ(cls->dxfName(), "TEST_CIRCLE");
  EXPECT_STREQ(cls->appName(), "TEST_APP");
  EXPECT_EQ(cls->proxyFlags(), 0x49);
  // create() builds an instance through the class object alone and returns it as AcRxObject; the
  // caller owns it and deletes it below.
  AcRxObject* made = cls->create();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->isA(), cls);
  delete made;
}

TEST_F(Runtime, ProtocolExtensionIsFoundThroughTheParentChain) {
  auto* extension = new AcRxService();
  // The null result shows that no extension was set for this protocol before.
  EXPECT_EQ(TestShape::desc()->addX(AcRxService::desc(), extension), nullptr);
  TestCircle circle;
  TestUnregistered stray;
  // The extension was added to TestShape only; the lookup starts at the circle's own class and
  // goes on to its parent.
  EXPECT_EQ(circle.x(AcRxService::desc()), extension);
  EXPECT_EQ(circle.x(AcRxEvent::desc()), nullptr);
  // stray derives from TestCircle in C++, but the search starts from isA(), which is null, so
  // there is no chain to climb.
  EXPECT_EQ(stray.x(AcRxService::desc()), nullptr);
  // delX hands the object back instead of deleting it, so the test stays its owner and frees it at
  // the end.
  EXPECT_EQ(TestShape::desc()->delX(AcRxService::desc()), extension);
  EXPECT_EQ(circle.x(AcRxService::desc()), nullptr);
  delete extension;
}

TEST(Services, RegisteringANameTwiceGivesTheSameObject) {
  AcRxService* service = acrxRegisterService("TEST_SERVICE");
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(acrxRegisterService("TEST_SERVICE"), service);
  EXPECT_EQ(acrxServiceDictionary->at("TEST_SERVICE"), service);
  // remove() returns the object it takes out, which is deleted here so the service does not
  // outlive the test. A second remove finds no entry and returns null.
  delete acrxServiceDictionary->remove("TEST_SERVICE");
  EXPECT_EQ(acrxServiceDictionary->remove("TEST_SERVICE"), nullptr);
}

TEST(StatusTexts, EveryNumberHasAText) {
  EXPECT_STREQ(acadErrorStatusText(Acad::eOk), "eOk");
  EXPECT_STREQ(acadErrorStatusText(Acad::eMakeMeProxy), "eMakeMeProxy");
  // A number without a name of its own yields a text with the number in it, so callers can print
  // the result without a null check.
  EXPECT_STREQ(acadErrorStatusText(static_cast<Acad::ErrorStatus>(331)), "Acad::ErrorStatus 331");
}

TEST(LoadedApps, RegisteredNamesCountAsLoadedUntilForgotten) {
  acrxDynamicLinker->registerAppName("VuzudirE.VAD");
  // The list and the names in it belong to the caller and are freed differently: each name with
  // acad_free, the list itself with delete. The names are copied into strings before that.
  auto names = [] {
    std::vector<std::string> out;
    AcArray<char*>* list = acrxLoadedApps();
    for (char* name : *list) {
      out.push_back(name);
      acad_free(name);
    }
    delete list;
    return out;
  };
  const std::vector<std::string> loaded = names();
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "VuzudirE.VAD"), 1);
  // The same name in other letter case adds no second entry, and the upper-case form below removes
  // it. The size check also relies on no other application being registered in this process.
  acrxDynamicLinker->registerAppName("vuzudire.vad");
  EXPECT_EQ(names().size(), 1u);
  acrxDynamicLinker->unregisterAppName("VUZUDIRE.VAD");
  EXPECT_TRUE(names().empty());
}

}  // namespace

namespace {
TEST(HostClasses, ExistUnderTheirExactNamesWithTheHostsParentChain) {
  // Gives an empty string for a missing class as well as for one without a parent, so either shows
  // up as a text mismatch instead of a null dereference.
  auto parentOf = [](const char* name) -> std::string {
    auto* cls = static_cast<AcRxClass*>(acrxClassDictionary->at(name));
    return cls && cls->myParent() ? cls->myParent()->name() : "";
  };
  EXPECT_EQ(parentOf("AcDbPolyline"), "AcDbCurve");
  EXPECT_EQ(parentOf("AcDbCurve"), "AcDbEntity");
  EXPECT_EQ(parentOf("AcDbEntity"), "AcDbObject");
  EXPECT_EQ(parentOf("AcDbObject"), "AcRxObject");
  // Only the presence of these names is checked, not their parents.
  for (const char* name : {"AcGiWorldDraw", "AcGiViewportDraw", "AcGiWorldGeometry",
                           "AcGiViewportGeometry", "AcGiViewport", "AcGiSubEntityTraits",
                           "AcGiContext", "AcDbHatch", "AcDbSolid", "AcDbAttributeDefinition"})
    EXPECT_NE(acrxClassDictionary->at(name), nullptr) << name;
}
}  // namespace
