/*
 * Gives each region test its own working drawing, outlines to put into it, and writers that
 * compose DWG and DXF records by hand. The fixture makes its database the working one and puts the
 * previous one back afterwards. The writers let the host polyline write its fields first and then
 * append a list of variant items, where the type held by an item picks the filer call.
 * expectSameItems compares two filers of one kind item by item.
 */
#pragma once
// A working drawing with the region classes registered, and small builders for the region
// tests.
#include <gtest/gtest.h>

#include <memory>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbPolyline.h"
#include "AcDbSymbolTableRecord.h"
#include "AcRxClass.h"
#include "DrawingEntities.h"
#include "HostMessageBoxes.h"
#include "TRV_CMultiplArea.h"
#include "TRV_CObjSetup.h"
#include "TRV_CRegion.h"
#include "TRV_CSecondaryScale.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

namespace regiontest {

class RegionDrawing : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    trvRearmReports();
    // Every class the drawing may come to hold: the setup object is made on first use.
    TRV_CObjSetup::rxInit();
    TRV_CRegion::rxInit();
    TRV_CSecondaryScale::rxInit();
    TRV_CMultiplArea::rxInit();
    // Built after the last rxInit, so that the classes registered above are part of the hierarchy.
    acrxBuildClassHierarchy();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = std::make_unique<AcDbDatabase>();
    acdbHostApplicationServices()->setWorkingDatabase(m_db.get());
  }
  void TearDown() override {
    // The previous database goes back before m_db is destroyed, so that the host services do not
    // keep a pointer to a deleted drawing.
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    m_db.reset();
    trvResetNewVersionWarning();
    host::MessageBoxes::reset();
  }

  // Appends the entity to the space (model space by default) and closes it.
  AcDbObjectId append(AcDbEntity* entity, AcDbObjectId space = AcDbObjectId::kNull) {
    return testsupport::appendEntityId(space.isNull() ? m_db->modelSpaceId() : space, entity);
  }

  // Number of message boxes logged since the last reset, which SetUp does for each test.
  static std::size_t boxes() { return host::MessageBoxes::log().size(); }

  AcDbDatabase* m_previous = nullptr;
  // Made in SetUp and not with the fixture, because the classes must be registered before the
  // database exists.
  std::unique_ptr<AcDbDatabase> m_db;
};

// A labelled rectangle (0,0)-(6,3) with every field away from its default.
inline void fillLabelledRectangle(TRV_CRegion& region) {
  region.setRect(AcGePoint2d(0, 0), AcGePoint2d(6, 3), 0);
  region.setText("Bereich A");
  region.setTextWidth(0.9);
  region.setTextHeight(0.4);
}

// A closed polyline through the points (x, y pairs), all bulges 0 but the one given.
inline void addOutline(AcDbPolyline& pline, std::initializer_list<AcGePoint2d> points,
                       int bulgedSegment = -1, double bulge = 0.0) {
  unsigned int i = 0;
  for (const AcGePoint2d& point : points) {
    // A bulge belongs to the segment that starts at its vertex: bulgedSegment 1 with bulge 1.0
    // makes a half circle from the second point to the third. The default -1 matches no index, so
    // all segments stay straight.
    pline.addVertexAt(i, point, static_cast<int>(i) == bulgedSegment ? bulge : 0.0);
    ++i;
  }
  // Closing adds the segment from the last point to the first, so callers do not repeat the first
  // point.
  pline.setClosed(Adesk::kTrue);
}

// Returns the vertex positions in order; bulges and the closed flag are not part of the result.
inline std::vector<AcGePoint2d> vertices(const AcDbPolyline& pline) {
  std::vector<AcGePoint2d> points;
  for (unsigned int i = 0; i < pline.numVerts(); ++i) {
    AcGePoint2d point;
    pline.getPointAt(i, point);
    points.push_back(point);
  }
  return points;
}

}  // namespace regiontest

#include <string>
#include <variant>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"

namespace regiontest {

// Items of a record behind the host polyline's own part.
struct U16 {
  // A type of its own keeps unsigned items apart from the Int16 alternative, so that a test has to
  // say which one it writes.
  Adesk::UInt16 value;
};
// Wrapped because std::string already stands for text in the variant; raw bytes are written with
// their size and may contain nulls.
struct Bytes {
  std::string bytes;
};
using Item = std::variant<U16, Adesk::Int16, double, std::string, AcGePoint3d, Bytes>;

inline void writeDwg(HostDwgItemFiler& filer, const AcDbPolyline& outline, const std::vector<Item>& items) {
  outline.dwgOutFields(&filer);
  for (const Item& item : items) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // Each alternative compiles only its own branch; with a plain if, every filer call would
          // have to accept every type.
          if constexpr (std::is_same_v<T, U16>) filer.writeUInt16(v.value);
          else if constexpr (std::is_same_v<T, Adesk::Int16>) filer.writeInt16(v);
          else if constexpr (std::is_same_v<T, double>) filer.writeDouble(v);
          else if constexpr (std::is_same_v<T, std::string>) filer.writeString(v.c_str());
          else if constexpr (std::is_same_v<T, AcGePoint3d>) filer.writePoint3d(v);
          else filer.writeBytes(v.bytes.data(), static_cast<Adesk::UInt32>(v.bytes.size()));
        },
        item);
  }
}

struct DxfItem {
  int code;
  Item value;
};

inline void writeDxf(HostDxfItemFiler& filer, const AcDbPolyline& outline, const std::vector<DxfItem>& items) {
  outline.dxfOutFields(&filer);
  for (const DxfItem& item : items) {
    const auto code = static_cast<AcDb::DxfCode>(item.code);
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, U16>) filer.writeUInt16(code, v.value);
          else if constexpr (std::is_same_v<T, Adesk::Int16>) filer.writeInt16(code, v);
          else if constexpr (std::is_same_v<T, double>) filer.writeDouble(code, v);
          else if constexpr (std::is_same_v<T, std::string>) filer.writeString(code, v.c_str());
          else if constexpr (std::is_same_v<T, AcGePoint3d>) filer.writePoint3d(code, v);
        },
        item.value);
  }
}

// Every item of the filer against the expected one.
template <typename Filer, typename Expected>
void expectSameItems(const Filer& actual, const Expected& expected) {
  // Stops before the loop indexes past the shorter list. The assertion leaves only this function;
  // the calling test goes on.
  ASSERT_EQ(actual.items().size(), expected.items().size());
  for (std::size_t i = 0; i < actual.items().size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    const auto& a = actual.items()[i];
    const auto& e = expected.items()[i];
    // The items of the two filers have different members, so the choice must be made at compile
    // time.
    if constexpr (std::is_same_v<Filer, HostDxfItemFiler>) {
      EXPECT_EQ(a.code, e.code);
      EXPECT_EQ(a.value, e.value);
      for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(a.coordinates[k], e.coordinates[k]);
    } else {
      EXPECT_EQ(a.type, e.type);
      for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(a.values[k], e.values[k]);
    }
    EXPECT_EQ(a.integer, e.integer);
    EXPECT_EQ(a.bytes, e.bytes);
  }
}

}  // namespace regiontest
