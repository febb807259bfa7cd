// The world capture context: its fixed answers, its traits and context, and its runtime
// class, which tells it apart from the host's own world draw.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "HostRecordingDraw.h"
#include "TRV_CGiContext.h"
#include "TRV_CGiSubEntityTraits.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"

namespace {

// Checks the world capture's construction defaults, the traits it hands to drawing code, and the
// runtime class that sets it apart from the host's draws. This guard swaps in a scratch working
// database for as long as it lives. Its members are initialised in order, so the previous database
// is noted before the new one exists, and the destructor body restores it before db is destroyed.
// Class registration is global and outlasts a test, which is why the last test can register again
// and compare descriptors.
struct WorkingDatabase {
  AcDbDatabase* previous = acdbHostApplicationServices()->workingDatabase();
  AcDbDatabase db;
  WorkingDatabase() { acdbHostApplicationServices()->setWorkingDatabase(&db); }
  ~WorkingDatabase() { acdbHostApplicationServices()->setWorkingDatabase(previous); }
};

TEST(WorldCapture, ADefaultCaptureIsAStandardDisplayThatCollectsEveryMarker) {
  WorkingDatabase working;
  TRV_CGiWorldDraw draw;
  EXPECT_EQ(draw.regenType(), kAcGiStandardDisplay);
  // As a signed 32-bit number this is INT32_MIN, the marker value that selects every piece
  // whatever marker it is drawn under.
  EXPECT_EQ(draw.markerToDraw(), static_cast<Adesk::Int32>(0x80000000u));
  EXPECT_TRUE(draw.myGeometry().collect());
  EXPECT_EQ(&draw.geometry(), draw.rawGeometry());
  EXPECT_EQ(&draw.geometry(), &draw.myGeometry());
  EXPECT_FALSE(draw.regenAbort());
  EXPECT_FALSE(draw.isDragging());
  EXPECT_EQ(draw.deviation(kAcGiMaxDevForCurve, AcGePoint3d()), 0.0);
  EXPECT_EQ(draw.numberOfIsolines(), 1u);

  AcGiContext* context = draw.context();
  EXPECT_FALSE(context->isPsOut());
  EXPECT_FALSE(context->isPlotGeneration());
  EXPECT_FALSE(context->isBoundaryClipping());
  EXPECT_EQ(context->database(), &working.db);

  const TRV_CGiWorldDraw query(kTrvRegenForExtents, 0, 7);
  EXPECT_EQ(static_cast<int>(query.regenType()), 13);
  EXPECT_EQ(query.markerToDraw(), 7);
  // A capture for marker 7 does not collect yet, because its traits start at marker 0. With the
  // default marker collecting is on from the start.
  EXPECT_FALSE(query.myGeometry().collect());
}

TEST(WorldCapture, TraitsStartFromTheCaptureDefaultsAndKeepWhatIsSet) {
  TRV_CGiWorldDraw draw;
  auto* traits = TRV_CGiSubEntityTraits::cast(&draw.subEntityTraits());
  // The cast gives null for an object of another class, and everything below dereferences the
  // pointer.
  ASSERT_NE(traits, nullptr);
  EXPECT_EQ(traits->selectionMarker(), 0);
  EXPECT_EQ(traits->color(), 0);
  EXPECT_TRUE(traits->layerId().isNull());
  EXPECT_TRUE(traits->lineTypeId().isNull());
  EXPECT_EQ(traits->fillType(), kAcGiFillNever);
  EXPECT_EQ(traits->thickness(), 1.0);
  EXPECT_EQ(traits->lineWeight(), AcDb::kLnWtByLwDefault);
  EXPECT_EQ(traits->lineTypeScale(), 1.0);

  traits->setSelectionMarker(static_cast<Adesk::Int32>(0x80000000u));
  traits->setColor(3);
  // The colour index and the true colour are kept apart: setting (1, 2, 3) here leaves the index
  // at the 3 set just before.
  traits->setTrueColor(AcCmEntityColor(1, 2, 3));
  traits->setFillType(kAcGiFillAlways);
  traits->setThickness(0.5);
  traits->setLineWeight(AcDb::kLnWt050);
  traits->setLineTypeScale(2.0);
  // Every value set above differs from its default, so a member forgotten by the copy constructor
  // would show up as a default in the checks below.
  const TRV_CGiSubEntityTraits copy(*traits);
  EXPECT_EQ(copy.selectionMarker(), INT32_MIN);
  EXPECT_EQ(copy.color(), 3);
  EXPECT_EQ(copy.trueColor(), AcCmEntityColor(1, 2, 3));
  EXPECT_EQ(copy.fillType(), kAcGiFillAlways);
  EXPECT_EQ(copy.thickness(), 0.5);
  EXPECT_EQ(copy.lineWeight(), AcDb::kLnWt050);
  EXPECT_EQ(copy.lineTypeScale(), 2.0);
}

// Drawing code tells the host's contexts from the captures by their exact class; neither may
// pass for the other.
TEST(WorldCapture, CastsTellCapturesFromTheHostsOwnContexts) {
  TRV_CGiViewportDraw::rxInit();
  TRV_CGiWorldDraw::rxInit();
  // The hierarchy is built after both registrations, since this call links each new class to its
  // parent; the casts and myParent() below depend on those links.
  acrxBuildClassHierarchy();

  TRV_CGiWorldDraw worldCapture;
  TRV_CGiViewportDraw viewportCapture(AcDbObjectId::kNull);
  HostRecordingWorldDraw hostWorld;
  HostRecordingViewportDraw hostViewport;

  EXPECT_EQ(TRV_CGiWorldDraw::cast(&worldCapture), &worldCapture);
  // The host's draw is of the parent class, and a cast to a derived class fails for it. The
  // reverse cast further down succeeds.
  EXPECT_EQ(TRV_CGiWorldDraw::cast(&hostWorld), nullptr);
  EXPECT_EQ(TRV_CGiWorldDraw::cast(&viewportCapture), nullptr);
  EXPECT_EQ(TRV_CGiWorldDraw::cast(nullptr), nullptr);
  EXPECT_EQ(TRV_CGiViewportDraw::cast(&viewportCapture), &viewportCapture);
  EXPECT_EQ(TRV_CGiViewportDraw::cast(&hostViewport), nullptr);
  EXPECT_EQ(TRV_CGiViewportDraw::cast(&worldCapture), nullptr);

  // The captures are still host draws of their kind, but not exactly.
  EXPECT_EQ(AcGiWorldDraw::cast(&worldCapture), &worldCapture);
  EXPECT_EQ(AcGiViewportDraw::cast(&viewportCapture), &viewportCapture);
  EXPECT_EQ(AcGiViewportDraw::cast(&worldCapture), nullptr);
  // Comparing isA() with desc() tests for the exact class, where a cast would also accept derived
  // ones. This is how a capture can be told from a host draw although it casts to the host type.
  EXPECT_NE(worldCapture.isA(), AcGiWorldDraw::desc());
  EXPECT_NE(viewportCapture.isA(), AcGiViewportDraw::desc());
  EXPECT_EQ(hostWorld.isA(), AcGiWorldDraw::desc());
  EXPECT_EQ(hostViewport.isA(), AcGiViewportDraw::desc());
  EXPECT_STREQ(worldCapture.isA()->name(), "TRV_CGiWorldDraw");
  EXPECT_STREQ(worldCapture.isA()->myParent()->name(), "AcGiWorldDraw");
  EXPECT_STREQ(viewportCapture.isA()->myParent()->name(), "AcGiViewportDraw");
}

TEST(WorldCapture, RegisteringAgainKeepsTheOneClass) {
  TRV_CGiWorldDraw::rxInit();
  AcRxClass* registered = TRV_CGiWorldDraw::desc();
  ASSERT_NE(registered, nullptr);
  EXPECT_NO_THROW(TRV_CGiWorldDraw::rxInit());
  // The descriptor must stay the same object, because casts and isA() comparisons work on its
  // address.
  EXPECT_EQ(TRV_CGiWorldDraw::desc(), registered);
  EXPECT_EQ(acrxClassDictionary->at("TRV_CGiWorldDraw"), registered);
  // The class is registered without a function to create instances and without names for filing,
  // so it serves type tests only.
  EXPECT_EQ(registered->create(), nullptr);
  EXPECT_EQ(registered->dxfName(), nullptr);
  EXPECT_EQ(registered->appName(), nullptr);
}

}  // namespace
