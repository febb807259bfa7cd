// Transactions hand out each object once across their stack: an inner transaction finds what
// an outer one holds, a write raises the open, a new object withdrawn from the top transaction
// is no longer held, and ending a transaction closes only what it holds.
#include <gtest/gtest.h>

#include <vector>

#include "AcDbDatabase.h"
#include "AcDbLine.h"
#include "AcDbTransactionManager.h"
#include "DrawingEntities.h"

namespace {

AcDbObjectId addLine(AcDbDatabase& db, double y) {
  return testsupport::appendEntityId(db.modelSpaceId(), new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(1, y, 0)));
}

TEST(Transactions, EachObjectIsHeldOnceAcrossTheStack) {
  AcDbDatabase db;
  std::vector<AcDbObjectId> lines;
  for (int i = 0; i < 50; ++i) lines.push_back(addLine(db, i));
  AcDbTransactionManager* manager = db.transactionManager();
  AcTransaction* outer = manager->startTransaction();
  std::vector<AcDbObject*> held;
  for (AcDbObjectId id : lines) {
    AcDbObject* object = nullptr;
    ASSERT_EQ(manager->getObject(object, id, AcDb::kForRead), Acad::eOk);
    held.push_back(object);
  }

  AcTransaction* inner = manager->startTransaction();
  AcDbObject* again = nullptr;
  ASSERT_EQ(manager->getObject(again, lines[17], AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(again, held[17]);
  EXPECT_TRUE(again->isWriteEnabled());
  EXPECT_EQ(manager->hostHolder(lines[17]), outer);

  // A new object handed to the inner transaction, then withdrawn: nobody holds it, and the
  // objects the outer one holds are still found.
  const AcDbObjectId madeId = addLine(db, 100);
  AcDbObject* made = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(made, madeId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(manager->addNewlyCreatedDBRObject(made), Acad::eOk);
  EXPECT_EQ(manager->hostHolder(madeId), inner);
  ASSERT_EQ(manager->addNewlyCreatedDBRObject(made, false), Acad::eOk);
  EXPECT_EQ(manager->hostHolder(madeId), nullptr);
  made->close();
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(manager->hostHolder(lines[i]), outer) << i;

  // Ending the inner transaction leaves the outer one's objects open; ending the outer one
  // closes them.
  ASSERT_EQ(manager->endTransaction(), Acad::eOk);
  EXPECT_TRUE(held[17]->isWriteEnabled());
  ASSERT_EQ(manager->endTransaction(), Acad::eOk);
  EXPECT_EQ(manager->hostHolder(lines[17]), nullptr);
  AcDbObject* reopened = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(reopened, lines[17], AcDb::kForWrite), Acad::eOk);
  reopened->close();
}

}  // namespace
