// The region's DWG and DXF records: the current layout, round trips, older versions from
// item lists, newer versions and damaged DXF records.
#include <gtest/gtest.h>

#include "DxfFile.h"
#include "HostCommandLine.h"
#include "HostReadReport.h"
#include "RegionTestSupport.h"
#include "TRV_CMultiplArea.h"
#include "TRV_CRegion.h"
#include "TRV_CSecondaryScale.h"
#include "trv_setupaccess.h"

namespace {

using namespace regiontest;

class RegionRecord : public RegionDrawing {
 protected:
  static void expectSameFields(const TRV_CRegion& a, const TRV_CRegion& b) {
    EXPECT_EQ(a.isRectangle(), b.isRectangle());
    EXPECT_STREQ(a.getText(), b.getText());
    EXPECT_EQ(a.getTextPt(), b.getTextPt());
    EXPECT_EQ(a.getTextHeight(), b.getTextHeight());
    EXPECT_EQ(a.getTextWidth(), b.getTextWidth());
    EXPECT_EQ(vertices(a), vertices(b));
    // The offset is derived from the text point: the label stays where it was.
    EXPECT_TRUE(b.calcTextPt2().isEqualTo(b.getTextPt()));
  }
  // The outline of fillLabelledRectangle(), as a plain polyline writes it.
  static const AcDbPolyline& outline() {
    static const AcDbPolyline* pline = [] {
      auto* made = new AcDbPolyline();
      addOutline(*made, {{0, 0}, {6, 0}, {6, 3}, {0, 3}});
      return made;
    }();
    return *pline;
  }
};

TEST_F(RegionRecord, DwgRecordFollowsThePolylineAndRoundTrips) {
  TRV_CRegion region;
  fillLabelledRectangle(region);
  HostDwgItemFiler written;
  ASSERT_EQ(region.dwgOutFields(&written), Acad::eOk);
  HostDwgItemFiler expected;
  writeDwg(expected, outline(), {U16{2}, Adesk::Int16(1), std::string("Bereich A"), region.getTextPt(), 0.4, 0.9});
  expectSameItems(written, expected);

  TRV_CRegion copy;
  ASSERT_EQ(copy.dwgInFields(&written), Acad::eOk);
  EXPECT_TRUE(written.atEnd());
  expectSameFields(region, copy);
}

TEST_F(RegionRecord, OlderDwgRecordsKeepTheLabelIn128BytesAndRaiseNoWarning) {
  std::string block = "Alt";
  block.resize(128, '\0');
  block.replace(10, 4, "junk");  // behind the terminator: not part of the text
  const std::string fullBlock(128, 'x');
  struct Case {
    Adesk::UInt16 version;
    Item text;
    const char* expected;
  };
  const Case cases[] = {
      {0, Bytes{block}, "Alt"},
      {1, Bytes{block}, "Alt"},
      {1, Bytes{fullBlock}, nullptr},  // no terminator: cut to the label bound
      {2, std::string("Neu"), "Neu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    HostDwgItemFiler filer;
    writeDwg(filer, outline(), {U16{c.version}, Adesk::Int16(1), c.text, AcGePoint3d(5, 2, 0), 0.3, 0.7});
    TRV_CRegion region;
    ASSERT_EQ(region.dwgInFields(&filer), Acad::eOk);
    EXPECT_TRUE(filer.atEnd());
    EXPECT_EQ(std::string(region.getText()),
              c.expected ? std::string(c.expected) : std::string(TRV_CRegion::kMaxTextLength, 'x'));
    EXPECT_EQ(region.getTextPt(), AcGePoint3d(5, 2, 0));
    EXPECT_EQ(region.getTextHeight(), 0.3);
    EXPECT_EQ(region.getTextWidth(), 0.7);
    EXPECT_EQ(region.isRectangle(), 1);
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(RegionRecord, ANewerRecordStaysAProxyInBothFormats) {
  HostDwgItemFiler dwg;
  writeDwg(dwg, outline(), {U16{3}, Adesk::Int16(1), std::string("X"), AcGePoint3d(), 1.0, 1.0});
  TRV_CRegion fromDwg;
  EXPECT_EQ(fromDwg.dwgInFields(&dwg), Acad::eMakeMeProxy);
  EXPECT_STREQ(fromDwg.getText(), "  0.00");

  HostDxfItemFiler dxf;
  writeDxf(dxf, outline(), {{100, std::string("TRV_CRegion")}, {70, U16{3}}, {71, Adesk::Int16(1)}});
  TRV_CRegion fromDxf;
  EXPECT_EQ(fromDxf.dxfInFields(&dxf), Acad::eMakeMeProxy);
  EXPECT_EQ(fromDxf.isRectangle(), 0);
}

TEST_F(RegionRecord, DxfRecordFollowsTheTableAndKeepsAMovedLabelWhereItWas) {
  TRV_CRegion region;
  fillLabelledRectangle(region);
  HostDxfItemFiler written;
  ASSERT_EQ(region.dxfOutFields(&written), Acad::eOk);
  HostDxfItemFiler expected;
  writeDxf(expected, outline(),
           {{100, std::string("TRV_CRegion")}, {70, U16{2}}, {71, Adesk::Int16(1)},
            {1, std::string("Bereich A")}, {10, region.getTextPt()}, {41, 0.4}, {42, 0.9}});
  expectSameItems(written, expected);
  TRV_CRegion copy;
  ASSERT_EQ(copy.dxfInFields(&written), Acad::eOk);
  expectSameFields(region, copy);

  // A label moved by hand in the file stays at its new place through the next display.
  HostDxfItemFiler moved;
  writeDxf(moved, outline(),
           {{100, std::string("TRV_CRegion")}, {70, U16{2}}, {71, Adesk::Int16(1)},
            {1, std::string("B")}, {10, AcGePoint3d(1, 1, 0)}, {41, 0.4}, {42, 0.9}});
  TRV_CRegion read;
  ASSERT_EQ(read.dxfInFields(&moved), Acad::eOk);
  read.calcTextPt();
  EXPECT_TRUE(read.getTextPt().isEqualTo(AcGePoint3d(1, 1, 0)));
}

TEST_F(RegionRecord, AMissingDxfGroupEndsTheReadWithTheFilersError) {
  struct Case {
    const char* what;
    std::vector<DxfItem> items;
    int missing;
    const char* message;
  };
  const Case cases[] = {
      {"no version", {{71, Adesk::Int16(1)}}, 70, "nError: expected object version group code 70"},
      {"no text", {{70, U16{2}}, {71, Adesk::Int16(1)}, {10, AcGePoint3d()}}, 1, "nError: expected group code 1"},
      {"record ends early", {{70, U16{2}}, {71, Adesk::Int16(1)}, {1, std::string("A")}}, 10,
       "nError: expected group code 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<DxfItem> items{{100, std::string("TRV_CRegion")}};
    items.insert(items.end(), c.items.begin(), c.items.end());
    HostDxfItemFiler filer;
    writeDxf(filer, outline(), items);
    TRV_CRegion region;
    EXPECT_EQ(region.dxfInFields(&filer), Acad::eInvalidDxfCode);
    EXPECT_STREQ(filer.errorMessage(), c.message);
  }
  // The unexpected group is pushed back for whoever reads next.
  HostDxfItemFiler filer;
  writeDxf(filer, outline(), {{100, std::string("TRV_CRegion")}, {71, Adesk::Int16(1)}});
  TRV_CRegion region;
  region.dxfInFields(&filer);
  filer.resetFilerStatus();
  resbuf item;
  ASSERT_EQ(filer.readItem(&item), Acad::eOk);
  EXPECT_EQ(item.restype, 71);
}

TEST_F(RegionRecord, AReaderThatFailsByExceptionAnswersNotApplicableAndReportsOnce) {
  auto* region = new TRV_CRegion();
  region->setRect(AcGePoint2d(0, 0), AcGePoint2d(1, 1), 0);
  const AcDbObjectId id = append(region);
  TRV_CRegion* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForRead), Acad::eOk);  // readers need write
  host::CommandLineCapture capture;
  for (int pass = 0; pass < 2; ++pass) {
    HostDwgItemFiler dwg;
    writeDwg(dwg, outline(), {U16{2}});
    EXPECT_EQ(opened->dwgInFields(&dwg), Acad::eNotApplicable);
  }
  opened->close();
  std::size_t reports = 0;
  for (std::size_t at = capture.text().find("Kritischer Fehler"); at != std::string::npos;
       at = capture.text().find("Kritischer Fehler", at + 1))
    ++reports;
  EXPECT_EQ(reports, 1u);
}

// Only the label's read raises a box: a record that ends early answers the filer's own
// status, keeps the fields not reached, and leaves the text offset alone.
TEST_F(RegionRecord, ADwgRecordThatEndsEarlyAnswersTheFilersStatusWithoutABox) {
  HostDwgItemFiler filer;
  writeDwg(filer, outline(), {U16{2}, Adesk::Int16(1), std::string("Kurz")});
  TRV_CRegion region;
  region.setTextWidth(0.5);
  const Acad::ErrorStatus read = region.dwgInFields(&filer);
  EXPECT_NE(read, Acad::eOk);
  EXPECT_EQ(read, filer.filerStatus());
  EXPECT_EQ(boxes(), 0u);
  EXPECT_STREQ(region.getText(), "Kurz");
  EXPECT_EQ(region.getTextWidth(), 0.5);
}

// A filer that hands out the label and fails all the same.
class LabelThenFailureFiler : public HostDwgItemFiler {
 public:
  Acad::ErrorStatus readString(char** value) override {
    HostDwgItemFiler::readString(value);
    return Acad::eInvalidInput;
  }
};

// The label is freed before the box: an Abort there leaks nothing (the sanitizer's leak check
// watches it) and ends the read.
TEST_F(RegionRecord, AnAbortAfterAFailedLabelReadEndsTheRead) {
  LabelThenFailureFiler filer;
  writeDwg(filer, outline(), {U16{2}, Adesk::Int16(1), std::string("Lost"), AcGePoint3d(), 1.0, 1.0});
  TRV_CRegion region;
  host::MessageBoxes::script({IDABORT});
  EXPECT_EQ(region.dwgInFields(&filer), Acad::eNotApplicable);
  EXPECT_EQ(boxes(), 1u);
  EXPECT_STRNE(region.getText(), "Lost");
}

// ---- whole drawings ----

TEST_F(RegionRecord, ANewerRegionInAFileStaysAProxyAndIsWrittenBackUnchanged) {
  ASSERT_FALSE(trv_setupDictId(m_db.get()).isNull());
  auto* scale = new TRV_CSecondaryScale(AcGePoint2d(0, 0), AcGePoint2d(10, 5), 20.0, 0);
  const AcDbObjectId id = append(scale);
  std::string text, error;
  ASSERT_TRUE(writeDxfText(*m_db, text, error)) << error;
  const std::string current = "100\nTRV_CSecondaryScale\n 70\n1\n";
  const std::size_t at = text.find(current);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, current.size(), "100\nTRV_CSecondaryScale\n 70\n2\n");

  HostReadReport report;
  auto fromText = readDxfText(text, report);
  ASSERT_NE(fromText, nullptr);
  AcDbObject* read = nullptr;
  AcDbObjectId readId;
  ASSERT_EQ(fromText->getAcDbObjectId(readId, false, id.handle()), Acad::eOk);
  ASSERT_EQ(acdbOpenAcDbObject(read, readId, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(read->isAProxy());
  read->close();
  std::string again;
  ASSERT_TRUE(writeDxfText(*fromText, again, error)) << error;
  // The record is kept as it was; the classes section only marks the class as proxied.
  EXPECT_NE(again.find("100\nTRV_CSecondaryScale\n 70\n2\n 40\n20.0"), std::string::npos);
}

}  // namespace
