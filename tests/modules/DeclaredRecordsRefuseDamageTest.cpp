// Every declared record of every module, as the sample drawings hold it, refuses damage item
// by item. The record ports tell the filer what each item they write is (its width, a real, a
// count), so the table is driven by the declarations themselves: a record declared later joins
// it without a line here. For each record, each declared item is given a value one beyond its
// width, a real that is not finite, a count beyond the items that follow, and the DXF record
// loses its subclass marker or carries another class's; a DWG record is also cut at each of its
// items. Each read is refused (52 from DXF, a failing status from DWG) with one box at most,
// and the record as written reads back with neither. The setup object's DXF reader takes every
// integer group by its low 16 bits, so its integers are not widened there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "AcRxClass.h"
#include "DxfFile.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "LoadedModules.h"
#include "RecordItems.h"

namespace {

constexpr double kNotFinite[] = {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL};

// A record as its object wrote it, with what was declared of its items.
template <class Item>
struct Written {
  std::vector<Item> items;
  std::map<std::size_t, HostItemDeclaration> declared;
};

struct Outcome {
  Acad::ErrorStatus status;
  std::size_t boxes;
  std::string texts;  // of the boxes
};

bool isHostMarker(const HostDxfItem& item) { return item.bytes.rfind("AcDb", 0) == 0; }

class DeclaredRecords : public EveryModuleLoaded {
 protected:
  // The drawings go first, while the modules can still drop what they hold for them.
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(previousWorkingDatabase());
    m_Drawings.clear();
    EveryModuleLoaded::TearDown();
  }

  // The first object of each module class in each sample drawing.
  std::vector<std::pair<std::string, AcDbObject*>> sampledObjects() {
    std::vector<std::pair<std::string, AcDbObject*>> found;
    std::vector<std::filesystem::path> samples;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TRV_SOURCE_DIR) + "/examples"))
      if (entry.path().extension() == ".dxf") samples.push_back(entry.path());
    std::sort(samples.begin(), samples.end());
    for (const auto& sample : samples) {
      HostReadReport report;
      m_Drawings.push_back(readDxfFile(sample.string(), report));
      if (m_Drawings.back() == nullptr) {
        ADD_FAILURE() << sample << " does not read";
        continue;
      }
      std::set<std::string> seen;
      for (AcDbObject* obj : objectsOf(*m_Drawings.back())) {
        const std::string name = obj->isA() != nullptr ? obj->isA()->name() : "";
        if (name.rfind("TRV", 0) != 0 || !seen.insert(name).second) continue;
        found.emplace_back(sample.filename().string() + " " + name, obj);
      }
    }
    return found;
  }

  // The object's record in the filer's format, with what was declared of its items.
  template <class Filer>
  static auto write(AcDbObject* obj) {
    recorditems::DeclaringFiler<Filer> out(AcDb::kFileFiler);
    EXPECT_EQ(obj->hostOpen(AcDb::kForRead, true), Acad::eOk);
    if constexpr (std::is_same_v<Filer, HostDxfItemFiler>)
      EXPECT_EQ(obj->dxfOutFields(&out), Acad::eOk);
    else
      EXPECT_EQ(obj->dwgOutFields(&out), Acad::eOk);
    obj->close();
    return Written<std::decay_t<decltype(out.items()[0])>>{out.items(), out.declared()};
  }

  // The items read back into the object, in its drawing (as undo reads a record again).
  static Outcome readDxf(AcDbObject* obj, const std::vector<HostDxfItem>& items) {
    HostDxfItemFiler in(AcDb::kFileFiler);
    in.setReadingDatabase(obj->database());
    for (const HostDxfItem& item : items) EXPECT_EQ(in.appendItem(item), Acad::eOk);
    return read(obj, [&] { return obj->dxfInFields(&in); }, in);
  }
  static Outcome readDwg(AcDbObject* obj, std::vector<HostDwgItem> items) {
    HostDwgItemFiler in(AcDb::kFileFiler, obj->database());
    in.swapItems(items);
    return read(obj, [&] { return obj->dwgInFields(&in); }, in);
  }
  template <class Read, class Filer>
  static Outcome read(AcDbObject* obj, Read&& readFields, const Filer& in) {
    EXPECT_EQ(obj->hostOpen(AcDb::kForWrite, true), Acad::eOk);
    host::MessageBoxes::clearLog();
    const Acad::ErrorStatus es = readFields();
    // Assertion boxes only: a module's own notice of a damaged object (moved to a layer of its
    // own) is no report of a failing read.
    Outcome outcome{es != Acad::eOk ? es : in.filerStatus(), 0, {}};
    for (const auto& box : host::MessageBoxes::log()) {
      outcome.texts += "[" + box.text + "] ";
      if (box.text.rfind("Assertion failed!", 0) == 0) ++outcome.boxes;
    }
    obj->close();
    return outcome;
  }

  std::vector<std::unique_ptr<AcDbDatabase>> m_Drawings;
};

// One damaged copy of a record: what was done, and the items.
template <class Item>
struct Damaged {
  std::string what;
  std::vector<Item> items;
};

// The DXF record's damaged copies: its own part starts at its first subclass marker that is
// not the host's; the host's parts inside it (a hole's polyline) are the host's to check.
std::vector<Damaged<HostDxfItem>> damagedDxf(const Written<HostDxfItem>& record, bool integersCut) {
  std::vector<Damaged<HostDxfItem>> copies;
  const auto& items = record.items;
  bool own = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const HostDxfItem& item = items[i];
    const std::string at = "item " + std::to_string(i) + " (group " + std::to_string(item.code) + ")";
    if (item.code == AcDb::kDxfSubclass) {
      own = !isHostMarker(item);
      if (!own) continue;
      auto without = items;
      without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
      copies.push_back({"without the marker " + item.bytes, without});
      auto other = items;
      other[i].bytes += "X";
      copies.push_back({"with the marker " + other[i].bytes, other});
      continue;
    }
    const auto declared = record.declared.find(i);
    if (!own || declared == record.declared.end()) continue;
    const auto withInteger = [&](const std::string& what, std::int64_t value) {
      if (integersCut) return;
      auto copy = items;
      copy[i].integer = static_cast<Adesk::Int32>(static_cast<std::uint32_t>(value));
      copy[i].unsignedInteger = value > INT32_MAX;
      copies.push_back({at + " " + what + " " + std::to_string(value), copy});
    };
    switch (declared->second) {
      case HostItemDeclaration::kInt16:
        for (std::int64_t v : {32768, -32769}) withInteger("16-bit", v);
        break;
      case HostItemDeclaration::kUInt16:
        for (std::int64_t v : {65536, -32769}) withInteger("unsigned 16-bit", v);
        break;
      case HostItemDeclaration::kInt32:
        withInteger("32-bit", std::int64_t{INT32_MAX} + 1);
        break;
      case HostItemDeclaration::kCount:
        withInteger("count beyond the items that follow", static_cast<std::int64_t>(items.size() - i));
        withInteger("count", INT32_MAX);
        break;
      case HostItemDeclaration::kReal:
        for (double v : kNotFinite) {
          auto copy = items;
          copy[i].coordinates[i % (copy[i].value == HostDxfItem::Value::kPoint ? 2 : 1)] = v;
          copies.push_back({at + " not finite " + std::to_string(v), copy});
        }
        break;
      case HostItemDeclaration::kUInt32:  // every 32-bit value is one; wider ones do not parse
      case HostItemDeclaration::kOther:
        break;
    }
  }
  return copies;
}

// The DWG record's damaged copies: reals not finite, counts beyond the items that follow, and
// the record cut at each item of its own part.
std::vector<Damaged<HostDwgItem>> damagedDwg(const Written<HostDwgItem>& record) {
  std::vector<Damaged<HostDwgItem>> copies;
  const auto& items = record.items;
  // Cut at every item from the first declared one on, nested records' items included.
  for (std::size_t i = record.declared.empty() ? items.size() : record.declared.begin()->first; i < items.size(); ++i)
    copies.push_back({"cut before item " + std::to_string(i) + " (" + hostDwgItemTypeName(items[i].type) + ")",
                      {items.begin(), items.begin() + static_cast<std::ptrdiff_t>(i)}});
  for (const auto& [i, declaration] : record.declared) {
    const std::string at = "item " + std::to_string(i) + " (" + hostDwgItemTypeName(items[i].type) + ")";
    if (declaration == HostItemDeclaration::kReal) {
      for (double v : kNotFinite) {
        auto copy = items;
        copy[i].values[i % hostDwgItemCoordinates(copy[i].type)] = v;
        copies.push_back({at + " not finite " + std::to_string(v), copy});
      }
    } else if (declaration == HostItemDeclaration::kCount) {
      auto copy = items;
      copy[i].integer = static_cast<Adesk::Int64>(items.size() - i);
      copies.push_back({at + " count beyond the items that follow", copy});
    }
  }
  return copies;
}

TEST_F(DeclaredRecords, RefuseEveryDamagedItemWithOneBoxAtMost) {
  std::size_t declaredRecords = 0;
  for (const auto& [label, obj] : sampledObjects()) {
    SCOPED_TRACE(label);
    // The open drawing, as the host's documents are: per-drawing data goes with it.
    acdbHostApplicationServices()->setWorkingDatabase(obj->database());
    const Written<HostDxfItem> dxf = write<HostDxfItemFiler>(obj);
    const Written<HostDwgItem> dwg = write<HostDwgItemFiler>(obj);
    if (dxf.declared.empty() && dwg.declared.empty()) continue;  // filed by hand
    ++declaredRecords;
    // Last, the record as written again, so that the drawing keeps what it held.
    struct Restore {
      AcDbObject* obj;
      const Written<HostDwgItem>& dwg;
      ~Restore() { readDwg(obj, dwg.items); }
    } restore{obj, dwg};

    // The record as written reads back without a box; each damaged copy is refused with one
    // at most.
    AcDbObject* const object = obj;
    const auto expectRefused = [&](const char* format, const auto& written, const auto& copies, auto read,
                                   auto refused) {
      SCOPED_TRACE(format);
      const Outcome plain = read(object, written.items);
      ASSERT_EQ(plain.status, Acad::eOk) << "the record as written";
      EXPECT_EQ(plain.boxes, 0u) << plain.texts;
      for (const auto& copy : copies) {
        SCOPED_TRACE(copy.what);
        const Outcome outcome = read(object, copy.items);
        EXPECT_TRUE(refused(outcome.status)) << outcome.status;
        EXPECT_LE(outcome.boxes, 1u) << outcome.texts;
      }
    };
    const bool integersCut = std::string(obj->isA()->name()) == "TRV_CObjSetup";
    expectRefused("DXF", dxf, damagedDxf(dxf, integersCut), readDxf,
                  [](Acad::ErrorStatus es) { return es == Acad::eBadDxfSequence; });
    expectRefused("DWG", dwg, damagedDwg(dwg), readDwg, [](Acad::ErrorStatus es) { return es != Acad::eOk; });
  }
  // Every module's samples hold declared records: the table is not empty by mistake.
  EXPECT_GE(declaredRecords, 20u);
}

}  // namespace
