// The event notifier and the database destruction it announces.
#include <gtest/gtest.h>

#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcRxEvent.h"

namespace {

// Stores the pointers it is handed and never dereferences them, so a test can still compare an
// address after the database behind it has been deleted.
struct Recorder : AcRxEventReactor {
  std::vector<AcDbDatabase*> destroyed;
  std::vector<AcDbDatabase*> constructed;
  AcRxEventReactor* removeOnNotice = nullptr;
  void databaseConstructed(AcDbDatabase* db) override { constructed.push_back(db); }
  void databaseToBeDestroyed(AcDbDatabase* db) override {
    destroyed.push_back(db);
    // Runs while the notifier is still going through its reactors, so the removal has to count for
    // the notice being delivered, not just for the next one.
    if (removeOnNotice) acrxEvent()->removeReactor(removeOnNotice);
  }
};

TEST(EventNotifier, AReactorAddedTwiceHearsEachNotificationOnce) {
  Recorder r;
  acrxEvent()->addReactor(&r);
  acrxEvent()->addReactor(&r);
  auto* db = new AcDbDatabase();
  delete db;
  EXPECT_EQ(r.constructed.size(), 1u);
  // db is already deleted here; only its address is compared.
  EXPECT_EQ(r.destroyed, std::vector<AcDbDatabase*>{db});
  acrxEvent()->removeReactor(&r);
  delete new AcDbDatabase();
  EXPECT_EQ(r.destroyed.size(), 1u);
}

TEST(EventNotifier, AReactorRemovedDuringDeliveryHearsNothingMore) {
  Recorder first, second;
  // The test counts on first being told before second, which is why first is also added first:
  // second must be gone before its turn comes.
  first.removeOnNotice = &second;
  acrxEvent()->addReactor(&first);
  acrxEvent()->addReactor(&second);
  delete new AcDbDatabase();
  EXPECT_EQ(first.destroyed.size(), 1u);
  EXPECT_TRUE(second.destroyed.empty());
  acrxEvent()->removeReactor(&first);
}

TEST(WorkingDatabase, SwitchesAndIsClearedWhenItsDatabaseGoes) {
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  AcDbDatabase* previous = services->workingDatabase();
  auto* side = new AcDbDatabase(false, true);
  services->setWorkingDatabase(side);
  EXPECT_EQ(services->workingDatabase(), side);
  delete side;
  EXPECT_EQ(services->workingDatabase(), nullptr);
  // Puts back the database found at the start, since the services object outlives this test and
  // later tests would otherwise find null.
  services->setWorkingDatabase(previous);

  EXPECT_NE(services->prodcode(), AcDbHostApplicationServices::kProd_AcDb);
}

}  // namespace
