// Per-document holders against the host's own database destruction.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "TRV_CDocData.h"

namespace {

// Counts the living objects, so that a delete done inside a holder shows as a drop in alive.
struct Counted {
  static int alive;
  Counted() { ++alive; }
  ~Counted() { --alive; }
};
int Counted::alive = 0;

// Every test starts with two databases, of which m_first is the working one. A test that deletes a
// database itself must null its pointer, since TearDown deletes both and only a null pointer makes
// that harmless.
class DocData : public testing::Test {
 protected:
  void SetUp() override {
    m_previous = services()->workingDatabase();
    m_first = new AcDbDatabase();
    m_second = new AcDbDatabase(false, true);  // a side database
    services()->setWorkingDatabase(m_first);
  }
  void TearDown() override {
    delete m_first;
    delete m_second;
    services()->setWorkingDatabase(m_previous);
  }
  static AcDbHostApplicationServices* services() { return acdbHostApplicationServices(); }
  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_first = nullptr;
  AcDbDatabase* m_second = nullptr;
};

TEST_F(DocData, GetFollowsTheWorkingDatabaseAndStartsFromTheDefault) {
  TRV_CDocData<int> flag(1);
  flag.get() = 5;
  EXPECT_EQ(flag.get(m_first), 5);
  services()->setWorkingDatabase(m_second);
  // Writing 5 through the reference from get() changed the entry of m_first alone, so m_second
  // still begins with the default 1.
  EXPECT_EQ(flag.get(), 1);
  flag.get() = 9;
  services()->setWorkingDatabase(m_first);
  EXPECT_EQ(flag.get(), 5);
  EXPECT_EQ(flag.get(m_second), 9);
}

TEST_F(DocData, SetAlwaysWritesTheWorkingDatabasesEntry) {
  TRV_CDocData<double> scale(1.0);
  // This gives m_second an entry before set() runs, so the later check shows that set() picks the
  // working database and not the one asked for last.
  EXPECT_EQ(scale.get(m_second), 1.0);
  scale.set(25.0);
  EXPECT_EQ(scale.get(m_first), 25.0);
  EXPECT_EQ(scale.get(m_second), 1.0);
}

TEST_F(DocData, ADestroyedDatabasesEntryIsGoneSideDatabasesIncluded) {
  TRV_CDocData<int> counter(0);
  counter.get(m_second) = 3;
  AcDbDatabase* address = m_second;
  delete m_second;
  m_second = nullptr;
  // The entry went with the database: the address, should it come again, starts afresh.
  EXPECT_EQ(counter.get(address), 0);
  // No database stands behind this address any more, so no destruction will clear the entry that
  // get() has just made, and it is removed by hand.
  counter.remove(address);
}

TEST_F(DocData, RemoveBeforeAnyUseAndOfANullDatabaseDoesNothing) {
  TRV_CDocData<int> untouched(7);
  untouched.remove(m_first);
  untouched.remove(nullptr);
  EXPECT_EQ(untouched.get(), 7);
  untouched.get() = 8;
  untouched.remove(nullptr);  // not the working database
  EXPECT_EQ(untouched.get(), 8);
}

TEST_F(DocData, PointerHoldersDeleteAnObjectWithItsDatabaseOnly) {
  Counted::alive = 0;
  auto* holder = new TRV_CDocDataP<Counted*>();
  holder->get(m_first) = new Counted();
  Counted* kept = new Counted();
  holder->get(m_second) = kept;
  EXPECT_EQ(holder->getAllValues().size(), 2u);
  delete m_first;
  m_first = nullptr;
  // Two objects were alive; the one held for m_first was deleted along with its database.
  EXPECT_EQ(Counted::alive, 1);
  EXPECT_EQ(holder->getAllValues(), std::vector<Counted*>{kept});
  // The holder going first leaves its objects alone.
  delete holder;
  EXPECT_EQ(Counted::alive, 1);
  // Deleting the holder freed nothing, so the remaining object belongs to the test.
  delete kept;
}

TEST_F(DocData, HoldersOutliveARecreatedManager) {
  TRV_CDocData<int> flag(1);
  flag.get(m_second) = 4;
  TRV_CMDIDataManager::destroy();
  TRV_CMDIDataManager::instance();
  delete m_second;
  m_second = nullptr;
  // The pointer is null by now, and no value was stored for it or for m_first, so the default 1
  // comes back instead of the 4.
  EXPECT_EQ(flag.get(m_second), 1);
}

TEST_F(DocData, AttachAndDetachKeepTheManagersList) {
  TRV_CMDIDataManager* manager = trv_getMDIDataManager();
  // Other holders may already be registered in the process, so the counts are taken relative to
  // this number.
  const int before = manager->numHolders();
  {
    TRV_CDocData<bool> a(false);
    TRV_CDocDataP<int*> b;
    EXPECT_EQ(manager->numHolders(), before + 2);
    manager->detach(&a);
    manager->detach(&a);  // not attached: nothing
    EXPECT_EQ(manager->numHolders(), before + 1);
    // Attached again, the holder is back in the list when the scope ends, and the two destructors
    // bring the count down to its starting value.
    manager->attach(&a);
  }
  EXPECT_EQ(manager->numHolders(), before);
}

}  // namespace
