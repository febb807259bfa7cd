#pragma once
// A sample drawing's object written through its own DXF writer and read back into a new
// object of its class with one 16-bit group set to a value beyond 16 bits: the reader must
// refuse it as damaged with one box. Shared by the tables over the modules' readers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AcDbObject.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "DxfFile.h"
#include "HostDxfItemFiler.h"
#include "LoadedModules.h"

namespace widegroups {

// The group `code` after the subclass marker `marker` of a record of class `className`,
// found in the sample drawing `sample`.
struct Reader {
  const char* module;
  const char* sample;
  const char* className;
  const char* marker;
  int code;
};

// Values no 16-bit group holds: above 65535 (cut to 0 and 16960 by a 16-bit read) and below
// -32768.
inline const Adesk::Int32 kWideValues[] = {65536, 1000000, -40000};

class WideGroupValues : public LoadedModules {
 protected:
  void TearDown() override {
    m_db.reset();
    LoadedModules::TearDown();
  }

  // The DXF items of the first object of the reader's class in its sample.
  std::vector<HostDxfItem> recordOf(const Reader& r) {
    for (const char* module : {"VOZIDODA165.dbx", r.module}) load(module);
    HostReadReport report;
    m_db = readDxfFile(std::string(TRV_SOURCE_DIR) + "/examples/" + r.sample, report);
    if (m_db == nullptr) return {};
    for (AcDbObject* obj : objectsOf(*m_db)) {
      if (obj->isA() == nullptr || std::string(obj->isA()->name()) != r.className) continue;
      HostDxfItemFiler out(AcDb::kFileFiler);
      EXPECT_EQ(obj->hostOpen(AcDb::kForRead, true), Acad::eOk);
      EXPECT_EQ(obj->dxfOutFields(&out), Acad::eOk);
      obj->close();
      return out.items();
    }
    ADD_FAILURE() << "no " << r.className << " in " << r.sample;
    return {};
  }

  // The status of reading the items into a new object of the class, and the boxes shown.
  Acad::ErrorStatus readBack(const Reader& r, const std::vector<HostDxfItem>& items, std::size_t& boxes) {
    auto* cls = static_cast<AcRxClass*>(acrxClassDictionary->at(r.className));
    std::unique_ptr<AcDbObject> fresh(cls != nullptr ? AcDbObject::cast(cls->create()) : nullptr);
    if (fresh == nullptr) return Acad::eNotApplicable;
    HostDxfItemFiler in(AcDb::kFileFiler);
    in.setReadingDatabase(m_db.get());
    for (const HostDxfItem& item : items) EXPECT_EQ(in.appendItem(item), Acad::eOk);
    host::MessageBoxes::clearLog();
    const Acad::ErrorStatus es = fresh->dxfInFields(&in);
    boxes = host::MessageBoxes::log().size();
    return es;
  }

  // Every wide value in the reader's group: refused with 52 and one box (at most one where
  // `mayOmitBox`: a module reader that hands the host part's failure back as it is); the
  // record as written reads back without either.
  void expectRefused(const Reader& r, bool mayOmitBox = false) {
    SCOPED_TRACE(std::string(r.className) + " group " + std::to_string(r.code));
    const std::vector<HostDxfItem> items = recordOf(r);
    ASSERT_FALSE(items.empty());
    std::size_t boxes = 0;
    ASSERT_EQ(readBack(r, items, boxes), Acad::eOk);
    EXPECT_EQ(boxes, 0u);
    std::size_t at = 0;
    while (at < items.size() && !(items[at].code == 100 && items[at].bytes == r.marker)) ++at;
    while (at < items.size() && items[at].code != r.code) ++at;
    ASSERT_LT(at, items.size()) << "no group " << r.code << " after " << r.marker;
    for (Adesk::Int32 value : kWideValues) {
      SCOPED_TRACE(value);
      std::vector<HostDxfItem> wide = items;
      wide[at].integer = value;
      EXPECT_EQ(readBack(r, wide, boxes), Acad::eBadDxfSequence);
      if (mayOmitBox) {
        EXPECT_LE(boxes, 1u);
      } else {
        EXPECT_EQ(boxes, 1u);
      }
    }
  }

  std::unique_ptr<AcDbDatabase> m_db;
};

}  // namespace widegroups
