// Reinforcement styles by name and their application to draw contexts: lookup in
// "TRV_RCSTYLE", set_RcLine and set_RcText in model space and in a layout viewport, and the
// companion application's part in a style's defaults, layer and lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbViewport.h"
#include "AcGiTextStyle.h"
#include "HostCommandLine.h"
#include "HostMessageBoxes.h"
#include "HostRecordingDraw.h"
#include "HostViewportDisplay.h"
#include "RecordingReinforcement.h"
#include "SheetViewports.h"
#include "SymbolTableRecords.h"
#include "TRV_CObjSetup.h"
#include "TRV_CRcStyle.h"
#include "WinLocale.h"
#include "trv_rcstyles.h"
#include "trv_setupaccess.h"

namespace {

// Checks how a reinforcement style is found by name and how its line and text settings reach a
// draw context. Each test starts with a fresh working database at drawing scale 100, and many
// expected sizes rest on that scale. The helpers put styles, linetypes, lines and viewports into
// that database, which then owns them, so the tests keep plain pointers and delete none of them.
// Objects come back closed: a test opens the style for write, stores a line record, closes it,
// then calls set_RcLine or set_RcText and reads the recorded traits or the returned size.
class RcStyles : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    SetThreadLocale(0x0409);
    TRV_CObjSetup::rxInit();
    TRV_CRcStyle::rxInit();
    // Kept so that TearDown can put back the database that was current before the test.
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
    // At scale 100 a model-space text of height 3.5 comes out as 0.35 and a line length of 2.0 as
    // 4.0. A test that needs another scale sets it again itself.
    ASSERT_EQ(trv_setDwgScaleToSetup(100.0, m_db), Acad::eOk);
  }
  void TearDown() override {
    // The host gets its former database back before m_db is deleted, so it never points at a freed
    // one. The delete also frees the objects the test added to the drawing.
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
    host::MessageBoxes::reset();
  }

  // "TRV_RCSTYLE" with the style "RC_STANDARD" in it.
  TRV_CRcStyle* addStyleDictionary() {
    AcDbDictionary* named = nullptr;
    EXPECT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    auto* styles = new AcDbDictionary();
    AcDbObjectId id;
    // A newly added object stays open for write until it is closed, so the style can go into the
    // dictionary right away.
    EXPECT_EQ(named->setAt("TRV_RCSTYLE", styles, id), Acad::eOk);
    named->close();
    auto* style = new TRV_CRcStyle();
    EXPECT_EQ(styles->setAt("RC_STANDARD", style, id), Acad::eOk);
    styles->close();
    style->close();
    return style;
  }

  AcDbObjectId addLinetype(const char* name) {
    return testsupport::addSymbolTableRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(m_db, name);
  }

  // A line in model space on a layer drawn dashed, itself drawn dash-dotted.
  AcDbLine* addLine(AcDbObjectId layerLinetype, AcDbObjectId ownLinetype) {
    AcDbLayerTable* layers = nullptr;
    EXPECT_EQ(m_db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName("BARS");
    layer->setLinetypeObjectId(layerLinetype);
    AcDbObjectId layerId;
    EXPECT_EQ(layers->add(layerId, layer), Acad::eOk);
    layer->close();
    layers->close();
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    line->setLayer(layerId);
    // The line's own linetype differs from its layer's, which lets a test tell by-layer from
    // by-block resolution.
    line->setLinetype(ownLinetype);
    AcDbBlockTableRecord* model = nullptr;
    EXPECT_EQ(acdbOpenObject(model, m_db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(model->appendAcDbEntity(line), Acad::eOk);
    model->close();
    line->close();
    return line;
  }

  // A viewport of scale 0.02 (1:50) on the current layout's sheet, the layout current.
  AcDbViewport* addLayoutViewport() { return testsupport::addScaledSheetViewport(m_db, 0.02); }

  static bool openForWrite(TRV_CRcStyle* style) {
    TRV_CRcStyle* opened = nullptr;
    // Besides the open status this checks that the id leads back to the very object the test
    // holds.
    return acdbOpenObject(opened, style->objectId(), AcDb::kForWrite) == Acad::eOk &&
           opened == style;
  }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
};

// ---- lookup ----

TEST_F(RcStyles, LookupFindsTheStyleByNameAndAnswersItClosed) {
  EXPECT_STREQ(GetDefaultRcName(), "RC_STANDARD");
  const TRV_CRcStyle* style = addStyleDictionary();
  host::CommandLineCapture capture;
  EXPECT_EQ(get_RcStyleObj("RC_STANDARD", m_db), style);
  EXPECT_EQ(get_RcStyleObj("RC_STANDARD", nullptr), style);  // the working drawing
  TRV_CRcStyle* writable = get_RcStyleObjNc("RC_STANDARD", m_db);
  EXPECT_EQ(writable, style);
  // The non-const lookup leaves the style closed too, so a caller has to open it before changing
  // it.
  EXPECT_FALSE(style->isWriteEnabled());
  EXPECT_FALSE(style->isReadEnabled());
  // An unknown name in an existing dictionary gives null without a message; only a missing
  // dictionary is reported on the command line.
  EXPECT_EQ(get_RcStyleObj("RC_OTHER", m_db), nullptr);
  EXPECT_EQ(get_RcStyleObjNc("RC_OTHER", m_db), nullptr);
  EXPECT_EQ(capture.text(), "");
}

TEST_F(RcStyles, WithoutTheDictionaryEachLookupSaysSoAndAnswersNull) {
  host::CommandLineCapture capture;
  EXPECT_EQ(get_RcStyleObj("RC_STANDARD", m_db), nullptr);
  EXPECT_EQ(get_RcStyleObjNc("RC_STANDARD", m_db), nullptr);
  EXPECT_EQ(capture.text(),
            "\nUnable to access rcStyle dictionary\nUnable to access rcStyle dictionary");
  EXPECT_TRUE(host::MessageBoxes::log().empty());
}

TEST_F(RcStyles, TheCompanionFillsDefaultsNamesTheLayerAndPreparesEachLookup) {
  // Installed before the style is made, because the style asks for its defaults while it is being
  // created.
  companion::InstalledBarMark barMarks;
  int styleType = -1;
  barMarks.onInitRcStyleDefaults = [&](TRV_CRcStyle* style, int type) {
    styleType = type;
    style->setDistText("companion");
  };
  const TRV_CRcStyle* style = addStyleDictionary();
  EXPECT_EQ(styleType, 0);
  EXPECT_STREQ(style->getDistText(), "companion");
  EXPECT_STREQ(style->getLayer(), "COMPANION_LAYER");
  get_RcStyleObj("RC_STANDARD", m_db);
  get_RcStyleObjNc("RC_STANDARD", m_db);
  // The first two entries precede the lookups; each lookup then adds one prepareRcStyles, whether
  // it is the const or the non-const one.
  EXPECT_EQ(barMarks.calls(), (std::vector<std::string>{"initRcStyleDefaults", "getRcStyleLayer",
                                                        "prepareRcStyles", "prepareRcStyles"}));
}

TEST_F(RcStyles, ReadingLocksTheCurrentDocumentAndChangingTheDrawingsOwn) {
  addStyleDictionary();
  // Installed after the dictionary is built, so the log holds only the locks of the two lookups.
  companion::InstalledMeshField meshes;
  get_RcStyleObj("RC_STANDARD", m_db);
  get_RcStyleObjNc("RC_STANDARD", m_db);
  EXPECT_EQ(meshes.calls(), (std::vector<std::string>{"lockCurrentDocument", "unlockDocument",
                                                      "lockDocument", "unlockDocument"}));
  // The null entry belongs to the const lookup: it locks the current document even though m_db was
  // passed. The non-const one locks the document of the database it was given.
  EXPECT_EQ(meshes.lockedDatabases, (std::vector<const AcDbDatabase*>{nullptr, m_db}));
}

// ---- set_RcLine ----

TEST_F(RcStyles, SetRcLinePutsTheLineKindOnTheTraits) {
  const AcDbObjectId dashed = addLinetype("DASHED2");
  const AcDbObjectId dashDot = addLinetype("DASHDOT2");
  const AcDbLine* line = addLine(dashed, dashDot);
  AcDbObjectId continuous;
  {
    AcDbLinetypeTable* table = nullptr;
    m_db->getLinetypeTable(table, AcDb::kForRead);
    table->getAt("Continuous", continuous);
    table->close();
  }
  TRV_CRcStyle* style = addStyleDictionary();
  const struct {
    const char* linetype;
    // "_bylayer" resolves to the linetype of the line's layer and "_byblock" to the line's own;
    // other names are looked up in the drawing, and one it lacks gives a null id.
    AcDbObjectId expected;
  } cases[] = {
      {"_bylayer", dashed}, {"_byblock", dashDot}, {"Continuous", continuous}, {"NOSUCHTYPE", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.linetype);
    TRV_CStyleLine record;
    record.m_Linetype = c.linetype;
    record.m_Color = 300;  // passed on unchanged, whatever it is
    record.m_LineWeight = AcDb::kLnWt035;
    ASSERT_TRUE(openForWrite(style));
    style->setRcLine(TRV_CRcEnums::kLnLayingLine, record);
    style->close();
    HostRecordingWorldDraw draw;
    // Preset to 5.0 so that the 1.0 expected below shows set_RcLine resetting the scale.
    draw.traits().setLineTypeScale(5.0);
    // The record's length is left unset here, so it comes back unchanged although the drawing
    // scale of 100 would double a given length.
    EXPECT_EQ(style->set_RcLine(&draw, line, TRV_CRcEnums::kLnLayingLine), record.m_Length);
    const HostDrawTraits& traits = draw.traits().values;
    EXPECT_EQ(traits.lineTypeId, c.expected);
    EXPECT_EQ(traits.color, 300);
    EXPECT_EQ(traits.lineTypeScale, 1.0);
    EXPECT_EQ(traits.lineWeight, AcDb::kLnWt035);
  }
}

TEST_F(RcStyles, SetRcLineScalesTheLengthByTheDrawingScalePer50) {
  const AcDbLine* line = addLine(AcDbObjectId(), AcDbObjectId());
  TRV_CRcStyle* style = addStyleDictionary();
  TRV_CStyleLine record;
  ASSERT_TRUE(openForWrite(style));
  style->setRcLine(TRV_CRcEnums::kLnArrowToBarMark, record);
  // The style holds its own copy of the record, so this change reaches only the kLnOffsets entry
  // stored next; the arrow line keeps the unset length.
  record.m_Length = 2.0;
  style->setRcLine(TRV_CRcEnums::kLnOffsets, record);
  style->close();
  for (double scale : {100.0, 50.0}) {
    SCOPED_TRACE(scale);
    // The scale is read at each call, so the same style answers 2.0 x 100 / 50 = 4.0 first and 2.0
    // x 50 / 50 = 2.0 next.
    ASSERT_EQ(trv_setDwgScaleToSetup(scale, m_db), Acad::eOk);
    HostRecordingWorldDraw draw;
    EXPECT_EQ(style->set_RcLine(&draw, line, TRV_CRcEnums::kLnOffsets), scale / 25.0);
    // The unset length comes back as it is.
    EXPECT_EQ(style->set_RcLine(&draw, line, TRV_CRcEnums::kLnArrowToBarMark), kTrvUnsetDouble);
    // Taken as a size, the unset length is none; a given one is as set_RcLine answers it.
    EXPECT_EQ(style->set_RcLineSize(&draw, line, TRV_CRcEnums::kLnArrowToBarMark), 0.0);
    EXPECT_EQ(style->set_RcLineSize(&draw, line, TRV_CRcEnums::kLnOffsets), scale / 25.0);
  }
}

TEST_F(RcStyles, SetRcLineAssertsWriteAccess) {
  TRV_CRcStyle* style = addStyleDictionary();
  // addStyleDictionary hands the style back closed, so setRcLine has no write access.
  EXPECT_ANY_THROW(style->setRcLine(0, TRV_CStyleLine()));
}

// ---- set_RcText ----

TEST_F(RcStyles, SetRcTextSizesTextsForModelSpaceAndSetsColourAndLineweight) {
  TRV_CRcStyle* style = addStyleDictionary();
  HostRecordingWorldDraw draw;
  // Colour and lineweight start at values other than the style's, so the checks below prove that
  // set_RcText replaces both.
  draw.traits().setColor(7);
  draw.traits().setLineWeight(AcDb::kLnWt050);
  // Drawing scale 100, height 3.5: 3.5 x 100 / 1000.
  EXPECT_DOUBLE_EQ(style->set_RcText(&draw, TRV_CRcEnums::kTxLabel, 1.0).textSize(), 0.35);
  EXPECT_EQ(draw.traits().values.color, 2);
  EXPECT_EQ(draw.traits().values.lineWeight, AcDb::kLnWtByLwDefault);
  // Without size adjust the factor counts as 1.0; with it, it multiplies.
  EXPECT_DOUBLE_EQ(style->set_RcText(&draw, TRV_CRcEnums::kTxLabel, 2.0).textSize(), 0.35);
  style->setAdjSize(1);  // no open-state check
  EXPECT_DOUBLE_EQ(style->set_RcText(&draw, TRV_CRcEnums::kTxLabel, 2.0).textSize(), 0.7);
}

TEST_F(RcStyles, SetRcTextWithoutADrawContextSetsNoTraitsButStillSizesTheStyle) {
  const TRV_CRcStyle* style = addStyleDictionary();
  const AcGiTextStyle& text = style->set_RcText(nullptr, TRV_CRcEnums::kTxLapLength, 1.0);
  EXPECT_DOUBLE_EQ(text.textSize(), 0.35);
  // The object is the style's own: the next call overwrites it.
  EXPECT_EQ(&style->set_RcText(nullptr, TRV_CRcEnums::kTxLabel, 1.0), &text);
}

TEST_F(RcStyles, InALayoutViewportTextsDivideByTheViewportScaleAndLinesDoNot) {
  const AcDbLine* line = addLine(AcDbObjectId(), AcDbObjectId());
  const AcDbViewport* viewport = addLayoutViewport();
  TRV_CRcStyle* style = addStyleDictionary();
  TRV_CStyleLine record;
  record.m_Length = 2.0;
  record.m_Color = 5;
  ASSERT_TRUE(openForWrite(style));
  style->setRcLine(TRV_CRcEnums::kLnLayingLine, record);
  style->close();
  HostRecordingViewportDraw draw;
  hostSetViewportFrom(draw, *viewport);
  // 2.0 x 100 / 50 = 4.0: the drawing scale counts for line lengths even on a layout, and the
  // viewport scale of 0.02 plays no part.
  EXPECT_EQ(style->set_RcLine(&draw, line, TRV_CRcEnums::kLnLayingLine), 4.0);
  EXPECT_EQ(draw.traits().values.color, 5);
  // 3.5 / 0.02; the drawing scale does not count on a layout.
  EXPECT_DOUBLE_EQ(style->set_RcText(&draw, TRV_CRcEnums::kTxLabel, 1.0).textSize(), 175.0);
  // Here the factor is applied directly: 2.0 x 3.5 / 0.02 = 350.
  EXPECT_DOUBLE_EQ(getScaledTextSize(&draw, 2.0, 3.5), 350.0);
  // A world draw on a layout, and the same viewport draw with model space current, take the
  // model-space rule.
  HostRecordingWorldDraw world;
  EXPECT_DOUBLE_EQ(getScaledTextSize(&world, 1.0, 3.5), 0.35);
  // Tilemode on makes model space current, so the draw's viewport no longer counts and 3.5 x 100 /
  // 1000 applies.
  m_db->setTilemode(Adesk::kTrue);
  EXPECT_DOUBLE_EQ(getScaledTextSize(&draw, 1.0, 3.5), 0.35);
}

TEST_F(RcStyles, AViewportThatNoLongerOpensLeavesTextsUnscaledNotNegative) {
  AcDbViewport* viewport = addLayoutViewport();
  HostRecordingViewportDraw draw;
  hostSetViewportFrom(draw, *viewport);
  AcDbViewport* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, viewport->objectId(), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(opened->erase(), Acad::eOk);
  opened->close();
  // Only factor times height remains, 2.0 x 3.5 = 7.0; neither the viewport scale (350) nor the
  // model-space rule (0.7) is applied.
  EXPECT_DOUBLE_EQ(getScaledTextSize(&draw, 2.0, 3.5), 7.0);
}

TEST_F(RcStyles, TextSizesBeyondTheCapBecomeTiny) {
  // At scale 1000 the model-space factor is 1000 / 1000 = 1, so the heights below reach the cap
  // unchanged. The cap lies between 3.4e35 and 3.5e35, and a null draw context follows the
  // model-space rule.
  ASSERT_EQ(trv_setDwgScaleToSetup(1000.0, m_db), Acad::eOk);
  EXPECT_EQ(getScaledTextSize(nullptr, 1.0, 3.5e35), 0.00001);
  EXPECT_DOUBLE_EQ(getScaledTextSize(nullptr, 1.0, 3.4e35), 3.4e35);
}

TEST_F(RcStyles, TextStylesAreFilledFromTheDrawingsRecordsByName) {
  AcDbTextStyleTable* table = nullptr;
  ASSERT_EQ(m_db->getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
  auto* record = new AcDbTextStyleTableRecord();
  record->setName("ISO");
  record->setFileName("isocp.shx");
  record->setXScale(0.8);
  AcDbObjectId id;
  ASSERT_EQ(table->add(id, record), Acad::eOk);
  record->close();
  table->close();
  AcGiTextStyle filled;
  // The name matches regardless of case, and the filled style takes the record's own spelling,
  // "ISO". No database is passed; the working one is searched.
  ASSERT_EQ(trv_fromAcDbTextStyle(filled, "iso"), Acad::eOk);
  EXPECT_STREQ(filled.styleName(), "ISO");
  EXPECT_STREQ(filled.fileName(), "isocp.shx");
  EXPECT_EQ(filled.xScale(), 0.8);
  // A name the drawing lacks gives the default, never the style loaded before.
  EXPECT_NE(trv_fromAcDbTextStyle(filled, "NOSUCHSTYLE"), Acad::eOk);
  EXPECT_STREQ(filled.styleName(), "Standard");
  EXPECT_EQ(filled.xScale(), 1.0);
}

}  // namespace
