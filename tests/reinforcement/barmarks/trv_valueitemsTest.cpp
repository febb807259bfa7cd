// Integer items beyond 16 bits in the DXF records of the bar classes. A field the record keeps
// in 16 bits (written as a 16-bit item, or 16 bits in the DWG record) cannot hold the value:
// the record is refused, so that the host keeps it as it came and names it. A flag, which
// both records keep whole, keeps the value.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "HostDxfItemFiler.h"
#include "TRV_CBMGrid.h"
#include "TRV_CBarMark.h"
#include "TRV_CHookValues.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcCoupling.h"

namespace {

constexpr Adesk::Int32 kWide = 40000;

// The object's DXF record with the nth integer item of group `code` after the subclass marker
// `subclass` holding kWide; false when the record has no such item.
bool widenedRecord(const AcDbObject& object, const char* subclass, int code, int nth, HostDxfItemFiler& out) {
  HostDxfItemFiler written;
  if (object.dxfOutFields(&written) != Acad::eOk) return false;
  bool inPart = false;
  bool changed = false;
  for (HostDxfItem item : written.items()) {
    if (item.code == AcDb::kDxfSubclass) inPart = inPart || item.bytes == subclass;
    if (inPart && !changed && item.code == code && item.value == HostDxfItem::Value::kInteger && nth-- == 0) {
      item.integer = kWide;
      changed = true;
    }
    out.appendItem(item);
  }
  out.rewind();
  return changed;
}

class WideIntegers : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarAndTableClasses();
    TRV_CBMGrid::rxInit();
    TRV_CRcCoupling::rxInit();
    acrxBuildClassHierarchy();
  }

 public:
  template <class T>
  T* appended(T* entity) {
    testsupport::appendEntity(m_db->modelSpaceId(), entity);
    return entity;
  }
};

struct Case {
  const char* name;
  std::function<AcDbEntity*(WideIntegers&)> make;  // in the drawing, closed
  const char* subclass;
  int code;
  int nth;
  // Null: the record is refused; otherwise the value read back.
  std::function<Adesk::Int32(const AcDbEntity&)> kept;
};

const TRV_CBarMark& mark(const AcDbEntity& e) { return static_cast<const TRV_CBarMark&>(e); }

TEST_F(WideIntegers, SixteenBitFieldsRefuseTheRecordAndFlagsKeepTheValue) {
  const auto newMark = [](WideIntegers& f) { return f.appended(new TRV_CBarMark()); };
  const auto newView = [](WideIntegers& f) { return f.appended(new TRV_CRcBMView(TRV_CViewObject::kOrig_BM)); };
  const auto newTable = [](WideIntegers& f) -> AcDbEntity* {
    TRV_CBarMark* owner = f.appended(new TRV_CBarMark());
    return f.appended(new TRV_CRcBMStVar(owner, 1, AcGePoint3d::kOrigin));
  };
  const auto newGrid = [](WideIntegers& f) {
    return f.appended(new TRV_CBMGrid(TRV_CBMGrid::kGridRC, AcGePoint3d::kOrigin, 0));
  };
  const auto newCoupling = [](WideIntegers& f) { return f.appended(new TRV_CRcCoupling()); };
  // A default bar mark's 70 items: hook type and other side per end (0 to 3), shape form (4),
  // counts of leg dimensions and entities (5, 6), display comment (7), bending schedule (8),
  // additional bars (9).
  const Case cases[] = {
      {"bar mark: hook type", newMark, "TRV_CBarMark", 70, 0, nullptr},
      {"bar mark: hook on the other side", newMark, "TRV_CBarMark", 70, 1,
       [](const AcDbEntity& e) { return Adesk::Int32{mark(e).getHookValues().m_HookOtherSide[0]}; }},
      {"bar mark: shape form", newMark, "TRV_CBarMark", 70, 4, nullptr},
      {"bar mark: display the comment", newMark, "TRV_CBarMark", 70, 7,
       [](const AcDbEntity& e) { return Adesk::Int32{mark(e).getDisplayComment()}; }},
      {"bar mark: additional bars", newMark, "TRV_CBarMark", 70, 9, nullptr},
      {"view: kind of block", newView, "TRV_CRcBMView", 70, 0, nullptr},
      {"view: bending symbol", newView, "TRV_CRcBMView", 70, 3, nullptr},
      {"table: bars of a row", newTable, "TRV_CRcBMStVar", 70, 0, nullptr},
      {"table: show the table", newTable, "TRV_CRcBMStVar", 90, 3,
       [](const AcDbEntity& e) { return Adesk::Int32{static_cast<const TRV_CRcBMStVar&>(e).showTable()}; }},
      {"grid: cells in a row", newGrid, "TRV_CBMGridGrid", 70, 0, nullptr},
      {"grid: grid type", newGrid, "TRV_CBMGridGrid", 70, 1, nullptr},
      {"coupler: vertex", newCoupling, "TRV_CRcCoupling", 70, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, c.make(*this)->objectId(), AcDb::kForWrite), Acad::eOk);
    HostDxfItemFiler record;
    ASSERT_TRUE(widenedRecord(*entity, c.subclass, c.code, c.nth, record));
    const Acad::ErrorStatus es = entity->dxfInFields(&record);
    entity->close();
    if (c.kept) {
      EXPECT_EQ(es, Acad::eOk);
      EXPECT_EQ(c.kept(*entity), kWide);
    } else {
      EXPECT_EQ(es, Acad::eBadDxfSequence);
      EXPECT_NE(std::string(record.errorMessage()).find("40000"), std::string::npos) << record.errorMessage();
    }
  }
}

}  // namespace
