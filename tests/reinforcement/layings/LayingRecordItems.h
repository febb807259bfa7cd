#pragma once
// Stored records of laying views built from item lists: the view-object part of a version
// (no additions, no text lines) and the laying's part, for the layings' record tests.
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include <memory>

#include "AcDbPolyline.h"
#include "AcDbProxyObject.h"
#include "DrawingEntities.h"
#include "HostReadReport.h"
#include "NativeFile.h"
#include "RecordItems.h"

namespace layingitems {

using namespace recorditems;

// The host's polyline part (the outline given, else one without vertices) and the view-object
// part of a stored record of the version.
template <typename Filer>
void writeViewObjectPart(Filer& filer, long version, const char* subclass, Adesk::Int32 viewType,
                         const AcDbPolyline* outline = nullptr) {
  constexpr bool dxf = std::is_same_v<Filer, HostDxfItemFiler>;
  AcDbPolyline none;
  const AcDbPolyline& plain = outline != nullptr ? *outline : none;
  std::vector<Item> items = {{90, I32(version)}, {10, AcGePoint3d(1, 2, 0)}, {50, 0.0}, {50, 0.0}};
  if (version < 200) items.push_back({0, Id{AcDbObjectId()}, kDwgOnly});
  items.insert(items.end(), {{90, I32(viewType)}, {40, 1.0}});
  if (version > 799) items.insert(items.end(), {{90, I32(1)}, {330, Id{AcDbObjectId()}}});
  for (int line = 0; line < (version >= 400 ? 6 : 5); ++line) {
    items.push_back({90, Bool32{0}});
    items.push_back({210, AcGeVector3d(), version > 601 ? kBoth : kDxfOnly});
  }
  if (version > 799) items.push_back({210, AcGeVector3d(0, 0, 1)});
  if constexpr (dxf) {
    plain.dxfOutFields(&filer);
    filer.writeString(AcDb::kDxfSubclass, subclass);
  } else {
    plain.dwgOutFields(&filer);
  }
  writeItems(filer, items);
  if constexpr (!dxf)
    if (version < 200) filer.writeHardPointerId(AcDbHardPointerId(AcDbObjectId()));
  items = {{90, I32(0)}};
  if (version >= 800) items.push_back({70, I32(0), kDwgOnly});
  items.insert(items.end(), {{70, I16(0), kDxfOnly}, {310, Chunk{std::string(1, '\0')}}, {90, I32(48664173)}});
  writeItems(filer, items);
}

// The laying's part with n entries and the filed ids.
inline std::vector<Item> layingItems(const AcDbObjectId& parent, I32 n, const std::vector<AcDbObjectId>& ids) {
  std::vector<Item> items = {{330, Id{parent}}, {90, n}, {90, I32(ids.size())}};
  for (const AcDbObjectId& id : ids) items.push_back({330, Id{id}});
  items.insert(items.end(), {{310, Chunk{std::string(1, '\0')}}, {90, I32(48664173)}});
  return items;
}

// Reads a record into a new view of the class in the drawing, open for write as a file does.
template <class View, class Filer>
Acad::ErrorStatus readIntoNewView(AcDbDatabase* db, Filer& filer, View*& view) {
  view = new View();
  testsupport::appendEntityId(db->modelSpaceId(), view);
  View* open = nullptr;
  EXPECT_EQ(acdbOpenObject(open, view->objectId(), AcDb::kForWrite), Acad::eOk);
  Acad::ErrorStatus es = Acad::eNotApplicable;
  if constexpr (std::is_same_v<Filer, HostDxfItemFiler>) {
    filer.rewind();
    es = view->dxfInFields(&filer);
  } else {
    es = view->dwgInFields(&filer);
  }
  view->close();
  return es;
}

// A stored record read from a file filer into a new view: the view-object part of the
// version, the laying's part when the version has one, and the view's own items, which
// writeOwn(filer) writes. `whole` tells whether every item was read.
template <class View>
struct StoredView {
  Acad::ErrorStatus status = Acad::eOk;
  View* view = nullptr;
  bool whole = false;
};
// A record that writeRecord(filer) writes to a file filer of the format, read into a new view
// of the drawing.
template <class View, class WriteRecord>
StoredView<View> readWrittenRecord(AcDbDatabase* db, bool dxf, WriteRecord writeRecord) {
  StoredView<View> stored;
  auto run = [&](auto& filer) {
    writeRecord(filer);
    stored.status = readIntoNewView(db, filer, stored.view);
    if constexpr (std::is_same_v<std::decay_t<decltype(filer)>, HostDxfItemFiler>)
      stored.whole = filer.atEOF();
    else
      stored.whole = filer.atEnd();
  };
  if (dxf) {
    HostDxfItemFiler filer(AcDb::kFileFiler);
    run(filer);
  } else {
    HostDwgItemFiler filer(AcDb::kFileFiler, db);
    run(filer);
  }
  return stored;
}

template <class View, class WriteOwn>
StoredView<View> readStoredView(AcDbDatabase* db, bool dxf, long version, const char* subclass, Adesk::Int32 viewType,
                                const std::vector<Item>& layingPart, WriteOwn writeOwn,
                                const AcDbPolyline* outline = nullptr) {
  return readWrittenRecord<View>(db, dxf, [&](auto& filer) {
    writeViewObjectPart(filer, version, subclass, viewType, outline);
    if (version >= 200) writeItems(filer, layingPart);
    writeOwn(filer);
  });
}

// A laying view of a newer version in the drawing `db`, saved and read back twice: it stays a
// proxy whose record is the one it was made with.
inline void expectNewerRecordStaysAProxy(AcDbDatabase* db, const char* className, const char* dxfName,
                                         Adesk::Int32 viewType) {
  HostDwgItemFiler filer(AcDb::kFileFiler, db);
  writeViewObjectPart(filer, 808, className, viewType);
  writeItems(filer, {{90, I32(12345)}});
  HostProxyRecord record;
  record.className = className;
  record.dxfName = dxfName;
  record.appName = "VEDEDERI_ROD";
  record.isEntity = true;
  record.dwgVersion = 25;
  record.maintenanceVersion = 76;
  record.dwgBytes = filer.toBytes();
  const AcDbObjectId id = testsupport::appendEntityId(db->modelSpaceId(), AcDbProxyEntity::make(record));
  std::string bytes, error;
  AcDbDatabase* source = db;
  std::unique_ptr<AcDbDatabase> read;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(writeNativeBuffer(*source, bytes, error)) << error;
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> next =
        readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
    ASSERT_NE(next, nullptr);
    read = std::move(next);
    source = read.get();
    AcDbObjectId at;
    read->getAcDbObjectId(at, false, id.handle());
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(object, at, AcDb::kForRead), Acad::eOk);
    auto* proxy = dynamic_cast<AcDbProxyEntity*>(object);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->record().dwgBytes, record.dwgBytes);
    object->close();
  }
}

}  // namespace layingitems
