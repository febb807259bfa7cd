// Mesh styles by name: the dictionary "TRV_MESHSTYLE" created on demand with the five
// standard styles (not during UNDO or REDO), the proxy check with the companion, the actual
// style, style names and the linetypes and text styles a style names, and set_MeshLine and
// set_Textstyle in model space and in a layout viewport.
#include "trv_meshstyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayoutManager.h"
#include "AcDbLine.h"
#include "AcDbProxyObject.h"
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
#include "TRV_CMeshStyle.h"
#include "TRV_CObjSetup.h"
#include "TRV_DAVTransactionManager.h"
#include "WinLocale.h"
#include "trv_setupaccess.h"

namespace {

// The order counts: it is the order of creation, and the position of a name is the type number
// given to the companion, so "TRVI25" is type 2.
const char* const kStandardNames[] = {"STANDARD", "TRVI18", "TRVI25", "TRVI35", "TRVI50"};

class MeshStyles : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    SetThreadLocale(0x0409);
    // Both classes have to be registered with the ObjectARX runtime before a drawing can hold or
    // open their objects.
    TRV_CObjSetup::rxInit();
    TRV_CMeshStyle::rxInit();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
    // A drawing scale of 100 goes into the expected lengths and text sizes further down; changing
    // it here changes those numbers.
    ASSERT_EQ(trv_setDwgScaleToSetup(100.0, m_db), Acad::eOk);
  }
  void TearDown() override {
    // The flag is static and would outlast the test. Left at an undo command, it would stop later
    // tests from creating the dictionary.
    TRV_DAVTransactionManager::setUndoRedoActiveFlag("");
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
    host::MessageBoxes::reset();
  }

  // The dictionary's entries in its own order, with their ids.
  std::vector<std::pair<std::string, AcDbObjectId>> entries() {
    std::vector<std::pair<std::string, AcDbObjectId>> result;
    AcDbDictionary* named = nullptr;
    AcDbDictionary* styles = nullptr;
    if (m_db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk) return result;
    AcDbObjectId id;
    const bool found = named->getAt(kTrvMeshStyleDictionary, id) == Acad::eOk;
    named->close();
    // Stops with an empty list when the dictionary is missing or does not open. Nothing is created
    // here, so the helper can check the state before the first lookup as well.
    if (!found || acdbOpenObject(styles, id, AcDb::kForRead) != Acad::eOk) return result;
    AcDbDictionaryIterator* it = styles->newIterator();
    for (; !it->done(); it->next()) result.emplace_back(it->name(), it->objectId());
    // The iterator belongs to the caller, and it is deleted before the dictionary it walks is
    // closed.
    delete it;
    styles->close();
    return result;
  }

  // Asks the named objects dictionary directly. Going through get_MeshStyleObj would create the
  // very dictionary whose absence is to be checked.
  bool hasDictionary() {
    AcDbDictionary* named = nullptr;
    EXPECT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
    const bool has = named->has(kTrvMeshStyleDictionary);
    named->close();
    return has;
  }

  // Puts an object under a name of the style dictionary, replacing what was there.
  void putEntry(const char* name, AcDbObject* object) {
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    // The dictionary has to exist already, so tests call init_MeshStyle before they put entries
    // in.
    ASSERT_EQ(named->getAt(kTrvMeshStyleDictionary, id), Acad::eOk);
    named->close();
    AcDbDictionary* styles = nullptr;
    ASSERT_EQ(acdbOpenObject(styles, id, AcDb::kForWrite), Acad::eOk);
    if (styles->has(name)) styles->remove(name);
    ASSERT_EQ(styles->setAt(name, object, id), Acad::eOk);
    // After setAt the drawing owns the object, which is still open; it has to be closed here and
    // must not be deleted.
    object->close();
    styles->close();
  }

  // Looks the style up by name and opens the same object for writing through its id. The name has
  // to exist, since the result is used at once, and the caller has to close the style.
  TRV_CMeshStyle* openForWrite(const char* name) {
    TRV_CMeshStyle* style = get_MeshStyleObj(name, m_db);
    TRV_CMeshStyle* opened = nullptr;
    EXPECT_EQ(acdbOpenObject(opened, style->objectId(), AcDb::kForWrite), Acad::eOk);
    return opened;
  }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
};

TEST_F(MeshStyles, ANewDrawingGetsTheFiveStandardStylesInOrderWithStandardActual) {
  companion::InstalledMeshField meshField;
  std::vector<int> types;
  // Records the type numbers in the order of the calls, which shows both that each style is
  // initialised once and in which order.
  meshField.onInitMeshStyle = [&](TRV_CMeshStyle*, int type) { types.push_back(type); };
  EXPECT_FALSE(hasDictionary());

  // Asks for the third style only; the lookup still has to create all five.
  TRV_CMeshStyle* style = get_MeshStyleObj("TRVI25", m_db);
  ASSERT_NE(style, nullptr);
  // Created in the order of the list: ids ascend in that order.
  const auto found = entries();
  ASSERT_EQ(found.size(), 5u);
  std::vector<AcDbObjectId> ids;
  for (const char* name : kStandardNames) {
    // Found by name, so the check does not rest on the order of the dictionary's iterator. The
    // order of creation is read from the ids instead.
    auto it = std::find_if(found.begin(), found.end(), [&](const auto& e) { return e.first == name; });
    ASSERT_NE(it, found.end()) << name;
    ids.push_back(it->second);
  }
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i - 1], ids[i]);
  EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(style->objectId(), ids[2]);

  CString actual;
  EXPECT_EQ(get_actualMeshStyle(actual), Acad::eOk);
  EXPECT_STREQ(actual, "STANDARD");
  ASSERT_NE(get_MeshStyleObj(), nullptr);
  // Without arguments the lookup answers the actual style, which in a new drawing is "STANDARD"
  // with the first id.
  EXPECT_EQ(get_MeshStyleObj()->objectId(), ids[0]);
  // An unknown name gives null even though the dictionary exists, and so does a null database;
  // neither falls back to "STANDARD".
  EXPECT_EQ(get_MeshStyleObj("NOSUCHSTYLE", m_db), nullptr);
  EXPECT_EQ(get_MeshStyleObj("STANDARD", nullptr), nullptr);
  // The dictionary was made under the document locks, with undo recording back on after.
  EXPECT_GE(meshField.count("lockCurrentDocument"), 1);
  EXPECT_EQ(meshField.count("lockDocument"), 1);
  EXPECT_TRUE(m_db->undoRecording());
}

TEST_F(MeshStyles, NoDictionaryIsCreatedWhileUndoOrRedoRuns) {
  for (const char* command : {"UNDO", "U", "REDO", "MREDO"}) {
    SCOPED_TRACE(command);
    TRV_DAVTransactionManager::setUndoRedoActiveFlag(command);
    host::CommandLineCapture output;
    EXPECT_EQ(get_MeshStyleObj("STANDARD", m_db), nullptr);
    EXPECT_NE(output.text().find("Unable to access MeshStyle dictionary"), std::string::npos);
    // Each failed lookup leaves the drawing as it was, so the next command in the list meets the
    // same state without a dictionary.
    EXPECT_FALSE(hasDictionary());
  }
  // The flag holds a command name, and one that is neither undo nor redo does not block the
  // creation.
  TRV_DAVTransactionManager::setUndoRedoActiveFlag("LINE");
  EXPECT_NE(get_MeshStyleObj("STANDARD", m_db), nullptr);
}

TEST_F(MeshStyles, AnEmptyDictionaryIsFilledAtTheNextLookup) {
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  auto* empty = new AcDbDictionary();
  // Puts the dictionary in by hand, so that it exists but has no entries. A check for its
  // existence alone would not be enough to get the styles.
  ASSERT_EQ(named->setAt(kTrvMeshStyleDictionary, empty, id), Acad::eOk);
  empty->close();
  named->close();
  EXPECT_TRUE(entries().empty());
  EXPECT_NE(get_MeshStyleObj("TRVI50", m_db), nullptr);
  EXPECT_EQ(entries().size(), 5u);
}

TEST_F(MeshStyles, WithTheCompanionAProxyStandardEmptiesTheDictionaryOncePerDocument) {
  init_MeshStyle(m_db);
  // A style outside the standard five, which shows whether the dictionary was emptied: it is lost
  // then and not created again.
  putEntry("MINE", new TRV_CMeshStyle());
  putEntry("STANDARD", new AcDbProxyObject());
  {
    // Without the companion no proxy check runs.
    EXPECT_NE(get_MeshStyleObj("MINE", m_db), nullptr);
    // The entry is there, but a proxy is not a mesh style, so the lookup answers null rather than
    // an object of the wrong class.
    EXPECT_EQ(get_MeshStyleObj("STANDARD", m_db), nullptr);
  }
  companion::InstalledMeshField meshField;
  // The first lookup with the companion finds the proxy under "STANDARD", empties the dictionary
  // and fills it with the five standard styles, so "MINE" is gone.
  EXPECT_EQ(get_MeshStyleObj("MINE", m_db), nullptr);
  EXPECT_NE(get_MeshStyleObj("STANDARD", m_db), nullptr);
  EXPECT_EQ(entries().size(), 5u);
  // A later proxy in the same document stays.
  putEntry("STANDARD", new AcDbProxyObject());
  // The check has already run for this document, so the proxy stays and is answered with null. The
  // five entries are now four styles and the proxy.
  EXPECT_EQ(get_MeshStyleObj("STANDARD", m_db), nullptr);
  EXPECT_EQ(entries().size(), 5u);
}

TEST_F(MeshStyles, TheActualStyleIsTheFirstMarkedOneInTheDictionarysOrder) {
  init_MeshStyle(m_db);
  // "TRVI50" is marked before "TRVI18", so the expected "TRVI18" can only come from the order of
  // the dictionary and not from the order of marking.
  for (const char* name : {"STANDARD", "TRVI50", "TRVI18"}) {
    TRV_CMeshStyle* style = openForWrite(name);
    style->setIsActual(std::string(name) != "STANDARD");
    style->close();
  }
  CString actual;
  EXPECT_EQ(get_actualMeshStyle(actual), Acad::eOk);
  EXPECT_STREQ(actual, "TRVI18");
  // None marked: "STANDARD".
  for (const char* name : {"TRVI50", "TRVI18"}) {
    TRV_CMeshStyle* style = openForWrite(name);
    style->setIsActual(0);
    style->close();
  }
  EXPECT_EQ(get_actualMeshStyle(actual), Acad::eOk);
  // With no style marked, the answer falls back to "STANDARD", although its own mark was taken
  // away above.
  EXPECT_STREQ(actual, "STANDARD");
}

TEST_F(MeshStyles, AStyleKnowsItsEntryName) {
  EXPECT_STREQ(get_MeshStyleObj("TRVI35", m_db)->getMSObjName(), "TRVI35");
  const TRV_CMeshStyle loose;
  // A style that is in no dictionary has no entry to take a name from and answers "STANDARD".
  EXPECT_STREQ(loose.getMSObjName(), "STANDARD");
}

TEST_F(MeshStyles, LinetypesAndTextStylesAreListedOnceAndOnlyWhenTheDrawingHasThem) {
  init_MeshStyle(m_db);
  TRV_CMeshStyle* style = openForWrite("STANDARD");
  // Sets the linetype of indices 0 to 24, so no default name can add an entry of its own. Index 3
  // gets a linetype that the drawing does not have.
  for (int k = 0; k < 25; ++k) {
    TRV_CStyleLine line = style->getMSLine(k);
    line.m_Linetype = k == 3 ? "NOSUCHTYPE" : "Continuous";
    style->setMSLine(k, line);
  }
  for (int k = 0; k < 35; ++k) {
    TRV_CStyleText text = style->getMSText(k);
    text.m_Textstyle = "Standard";
    style->setMSText(k, text);
  }
  AcDbObjectIdArray linetypes, textStyles;
  // Starts the array with a null id. The expected length of 2 is this one plus "Continuous": 24
  // lines name it but it is listed once, and the missing type adds nothing.
  linetypes.append(AcDbObjectId());  // not emptied first
  style->getAllLinetypes(linetypes);
  style->getAllTextstyles(textStyles);
  style->close();

  AcDbLinetypeTable* lt = nullptr;
  AcDbObjectId continuous;
  ASSERT_EQ(m_db->getLinetypeTable(lt, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(lt->getAt("Continuous", continuous), Acad::eOk);
  lt->close();
  ASSERT_EQ(linetypes.length(), 2);
  EXPECT_EQ(linetypes[1], continuous);
  // All 35 texts name "Standard", which has to give a single id.
  EXPECT_EQ(textStyles.length(), 1);
}

// ---- application to draw contexts ----

class MeshStyleDrawing : public MeshStyles {
 protected:
  void SetUp() override {
    // The base SetUp makes the drawing and its scale first; init_MeshStyle and openForWrite below
    // both need them.
    MeshStyles::SetUp();
    init_MeshStyle(m_db);
    TRV_CMeshStyle* style = openForWrite("STANDARD");
    TRV_CStyleLine line;
    line.m_Linetype = "Continuous";
    line.m_Color = 5;
    line.m_Length = 2.0;
    line.m_LineWeight = AcDb::kLnWt035;
    style->setMSLine(TRV_CMSEnums::kLnSectionArrow, line);
    // The cut marker shares linetype, colour and lineweight with the section arrow and differs
    // only in its length, which is not set.
    line.m_Length = kTrvUnsetDouble;
    style->setMSLine(TRV_CMSEnums::kLnCutMarker, line);
    TRV_CStyleText text;
    // Only the colour is changed, so the height stays at its default of 3.5, from which the
    // expected text sizes are worked out.
    text.m_Color = 6;
    style->setMSText(TRV_CMSEnums::kTxPos0, text);
    style->close();
    m_style = get_MeshStyleObj("STANDARD", m_db);
  }

  // A viewport of scale 0.02 (1:50) on the current layout's sheet, the layout current.
  AcDbViewport* addLayoutViewport() { return testsupport::addScaledSheetViewport(m_db, 0.02); }

  // Not owned by the fixture: the style lives in the drawing, so the pointer is good only until
  // TearDown deletes the database.
  const TRV_CMeshStyle* m_style = nullptr;
};

TEST_F(MeshStyleDrawing, SetMeshLinePutsTheTraitsOnAndConvertsTheLengthByWhereItDraws) {
  // The line is never added to a database, so the test owns it and deletes it at the end.
  auto* entity = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  // A viewport draw in model space through the active viewport.
  HostRecordingViewportDraw modelView;
  modelView.view.viewportObjectId = acdbGetCurVportId(m_db);
  ASSERT_FALSE(modelView.view.viewportObjectId.isNull());
  // With 0 as the last argument the stored length comes back as it is; with 1 it is converted. In
  // model space that gives 2.0 x 100 / 50 = 4.0.
  EXPECT_EQ(m_style->set_MeshLine(&modelView, entity, TRV_CMSEnums::kLnSectionArrow, 0), 2.0);
  EXPECT_EQ(modelView.traits().values.color, 5);
  EXPECT_EQ(modelView.traits().values.lineTypeScale, 1.0);
  EXPECT_EQ(modelView.traits().values.lineWeight, AcDb::kLnWt035);
  EXPECT_DOUBLE_EQ(m_style->set_MeshLine(&modelView, entity, TRV_CMSEnums::kLnSectionArrow, 1),
                   2.0 * 100 / 50);
  // A world draw without the companion knows no viewport: the length stays.
  HostRecordingWorldDraw world;
  EXPECT_EQ(m_style->set_MeshLine(&world, entity, TRV_CMSEnums::kLnSectionArrow, 1), 2.0);
  // A length that is not set has to come back as exactly that value. Scaled, it would no longer be
  // recognised as unset.
  EXPECT_EQ(m_style->set_MeshLine(&world, entity, TRV_CMSEnums::kLnCutMarker, 1), kTrvUnsetDouble);

  // In a layout viewport of scale 0.02: on paper, then by the drawing scale.
  const AcDbViewport* viewport = addLayoutViewport();
  HostRecordingViewportDraw layoutView;
  hostSetViewportFrom(layoutView, *viewport);
  // Worked out: 0.02 x 100 = 2, 2.0 x 1000 / 2 = 1000 on paper, then x 100 / 50 = 2000.
  EXPECT_DOUBLE_EQ(m_style->set_MeshLine(&layoutView, entity, TRV_CMSEnums::kLnSectionArrow, 1),
                   2.0 * 1000 / (0.02 * 100) * 100 / 50);
  // The unset length is kept in the layout as well, so the check for it has to come before either
  // conversion.
  EXPECT_EQ(m_style->set_MeshLine(&layoutView, entity, TRV_CMSEnums::kLnCutMarker, 1),
            kTrvUnsetDouble);
  EXPECT_EQ(m_style->set_MeshLine(&layoutView, entity, TRV_CMSEnums::kLnSectionArrow, 0), 2.0);
  delete entity;
}

TEST_F(MeshStyleDrawing, SetMeshLineSurvivesADrawingScaleOfZeroInALayout) {
  auto* entity = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  const AcDbViewport* viewport = addLayoutViewport();
  HostRecordingViewportDraw layoutView;
  hostSetViewportFrom(layoutView, *viewport);
  // In the layout rule the divisor is viewport scale times drawing scale, here 0.02 x 0 = 0. The
  // length has to be worked out without that division.
  ASSERT_EQ(trv_setDwgScaleToSetup(0.0, m_db), Acad::eOk);
  const double length = m_style->set_MeshLine(&layoutView, entity, TRV_CMSEnums::kLnSectionArrow, 1);
  EXPECT_TRUE(std::isfinite(length));
  EXPECT_EQ(length, 0.0);  // model-space rule: 2.0 x 0 / 50
  delete entity;
}

TEST_F(MeshStyleDrawing, SetTextstyleSizesTheStylesOwnTextStyleAndUsesTheFactorOnlyWithSizeAdjust) {
  HostRecordingWorldDraw world;
  const AcGiTextStyle& text = m_style->set_Textstyle(&world, TRV_CMSEnums::kTxPos0, 2.0);
  // 3.5 x 100 / 1000 = 0.35. The factor 2.0 passed above has no effect, because size adjustment is
  // off at this point.
  EXPECT_DOUBLE_EQ(text.textSize(), 3.5 * 100 / 1000);
  EXPECT_EQ(world.traits().values.color, 6);
  // The same address comes back for another text and without a draw context: the style has one
  // text style of its own. A reference from an earlier call therefore shows the latest call's
  // values, so read what you need before calling again.
  EXPECT_EQ(&m_style->set_Textstyle(nullptr, TRV_CMSEnums::kTxType3, 1.0), &text);

  TRV_CMeshStyle* style = openForWrite("STANDARD");
  // Changed through a second pointer to the same object in the drawing, so m_style sees the new
  // setting without being fetched again.
  style->setAdjSize(1);
  style->close();
  // With size adjustment on, the factor counts: 2.0 x 0.35 = 0.7.
  EXPECT_DOUBLE_EQ(m_style->set_Textstyle(&world, TRV_CMSEnums::kTxPos0, 2.0).textSize(),
                   2.0 * 3.5 * 100 / 1000);
}

}  // namespace
