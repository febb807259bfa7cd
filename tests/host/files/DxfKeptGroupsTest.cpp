// Groups of a DXF file that the host reads but does not model go back where they were, in
// DXF and through the native format, also after the host changed the record.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbSymbolTable.h"
#include "DxfFile.h"
#include "HostReadReport.h"
#include "NativeFile.h"
#include "SymbolTableRecords.h"

namespace {

std::string dxfOf(AcDbDatabase& db) {
  std::string text, error;
  EXPECT_TRUE(writeDxfText(db, text, error)) << error;
  return text;
}

std::unique_ptr<AcDbDatabase> read(const std::string& text) {
  HostReadReport report;
  auto db = readDxfText(text, report);
  EXPECT_TRUE(report.ok()) << report.text();
  return db;
}

void insertAfter(std::string& text, const std::string& anchor, const std::string& groups) {
  const std::size_t at = text.find(anchor);
  ASSERT_NE(at, std::string::npos) << anchor;
  text.insert(at + anchor.size(), groups);
}

// A drawing of the host's own with a header variable, a layer's plot flag and a block
// reference's attribute sequence it does not model.
std::string drawingWithUnmodelledGroups() {
  AcDbDatabase db;
  testsupport::addSymbolTableRecord<AcDbBlockTable, AcDbBlockTableRecord>(&db, "TAG");
  std::string text = dxfOf(db);
  insertAfter(text, "  9\n$ACADVER\n  1\nAC1015\n", "  9\n$INSUNITS\n 70\n4\n");
  insertAfter(text, "AcDbLayerTableRecord\n  2\n0\n", "290\n0\n");
  insertAfter(text, "  0\nSECTION\n  2\nENTITIES\n",
              "  0\nINSERT\n  5\nF000\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n 66\n1\n"
              "  2\nTAG\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
              "  0\nATTRIB\n  5\nF001\n330\nF000\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n0.0\n 20\n0.0\n"
              " 30\n0.0\n 40\n1.0\n  1\nC4\n100\nAcDbAttribute\n  2\nTAG\n 70\n0\n"
              "  0\nSEQEND\n  5\nF002\n330\nF000\n100\nAcDbEntity\n  8\n0\n");
  return text;
}

TEST(DxfKeptGroups, UnmodelledGroupsGoBackInPlaceThroughBothFormats) {
  const std::string original = drawingWithUnmodelledGroups();
  auto db = read(original);
  ASSERT_NE(db, nullptr);
  const std::string once = dxfOf(*db);
  for (const char* kept : {"  9\n$INSUNITS\n 70\n4\n", "AcDbLayerTableRecord\n  2\n0\n290\n0\n",
                           "AcDbBlockReference\n 66\n1\n", "330\nF000\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n",
                           "AcDbAttribute\n  2\nTAG\n 70\n0\n  0\nSEQEND\n"})
    EXPECT_NE(once.find(kept), std::string::npos) << kept;
  EXPECT_EQ(dxfOf(*read(once)), once);

  std::string bytes, error;
  ASSERT_TRUE(writeNativeBuffer(*db, bytes, error)) << error;
  HostReadReport report;
  auto back = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(report.ok()) << report.text();
  EXPECT_EQ(dxfOf(*back), once);
}

TEST(DxfKeptGroups, AChangedRecordKeepsItsUnmodelledGroupsBesideTheChange) {
  auto db = read(drawingWithUnmodelledGroups());
  ASSERT_NE(db, nullptr);
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, db->layerZero(), AcDb::kForWrite), Acad::eOk);
  layer->setColor(AcCmColor(static_cast<Adesk::UInt16>(5)));
  layer->close();
  const std::string text = dxfOf(*db);
  const std::size_t at = text.find("AcDbLayerTableRecord\n  2\n0\n290\n0\n");
  ASSERT_NE(at, std::string::npos) << text.substr(text.find("AcDbLayerTableRecord"), 200);
  EXPECT_NE(text.find(" 62\n5\n", at), std::string::npos);
}

}  // namespace
