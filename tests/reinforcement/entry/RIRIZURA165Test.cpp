// The reinforcement module's start-up: its entry parameters and class table, the hook's
// reactions (FastLoad, the load reactor, the distribution-bar hint) and the load reactor's
// conversion of old S2 layings.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTableRecord.h"
#include "AcRxClass.h"
#include "AcRxEvent.h"
#include "DrawingEntities.h"
#include "HostMessageBoxes.h"
#include "HostResources.h"
#include "RcStyleItems.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CCPRMFrame.h"
#include "TRV_CLoadReactor.h"
#include "TRV_CPM.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcStyle.h"
#include "WinLocale.h"
#include "trv_moduleglue.h"
#include "trv_registry.h"

// The module's string tables, as the host's resource loader finds them.
extern "C" const HostModuleResources hostModuleResources_RIRIZURA165;

namespace {

// The FastLoad test writes below this key in the current user's hive, and TearDown deletes the
// value again so that no later test reads it.
constexpr const char* kSettingsKey = "SOFTWARE\\Tarvos\\Tarplan\\16.5\\RirizurA\\";
// Hints in a box carry the message level's heading.
const std::string kVeHint =
    "++ HINT: \nThe calculation of the distribution reinforcement in detail frames was changed, "
    "please "
    "control the VE layings";
// Both hints are compared as whole strings, line break and heading included, so a change of
// wording in the English string table has to be repeated here.
const std::string kS2Message =
    "++ HINT: \nIn the drawing have been S2 layings, these have been changed into S1 layings. New "
    "generated Styles with ending '_S2' include the old display";

TEST(ReinforcementModule, NamesItsApplicationAndFile) {
  EXPECT_STREQ(trvModuleParams.appName, "VEDEDERI_ROD");
  EXPECT_STREQ(trvModuleParams.moduleFileName, "RIRIZURA165");
  EXPECT_EQ(trvModuleParams.serviceCount, 0u);
}

// A string that one language's table lacks shows the other language under that locale.
TEST(ReinforcementModule, TheEnglishAndGermanTablesHoldTheSameStrings) {
  // Tables are merged by language, so one language may spread its strings over several tables.
  // Only the ids are compared, not the texts.
  std::map<LANGID, std::set<UINT>> ids;
  for (std::size_t t = 0; t < hostModuleResources_RIRIZURA165.count; ++t) {
    const HostStringTable& table = hostModuleResources_RIRIZURA165.tables[t];
    for (std::size_t i = 0; i < table.count; ++i) ids[table.language].insert(table.strings[i].id);
  }
  // The reference stays valid although the next lookup may insert the German entry, since std::map
  // does not move its elements.
  const std::set<UINT>& english = ids[MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT)];
  EXPECT_EQ(english, ids[MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)]);
  // Two missing languages would also compare equal, as two empty sets. This known id rules that
  // out.
  EXPECT_EQ(english.count(40075), 1u);  // the BREAK warning of views and grids
}

// The comparison is by position: entry i of the module's table must be row i here. A new class
// therefore needs its row at the same place, with its direct parent and its DXF name.
TEST(ReinforcementModule, TheClassTableRegistersEveryClassInOrder) {
  struct Expected {
    const char* name;
    const char* parent;
    const char* dxfName;
  };
  const Expected table[] = {
      {"TRV_CDictParam", "AcDbObject", "TRV_CDictParam"},
      {"TRV_CDictRcParam", "AcDbObject", "TRV_CDictRcParam"},
      {"TRV_CMeshStyle", "AcDbObject", "TRV_CMeshStyle"},
      {"TRV_CRcStyle", "AcDbObject", "TRV_B_CADSRC_RCSTYLE"},
      {"TRV_CAcMeshField", "AcDbPolyline", "TRV_B_REINFORCEMENT_MESH"},
      {"TRV_CBarMark", "AcDbEntity", "TRV_B_CADSRC_BARMARK"},
      {"TRV_CRcBMView", "AcDbPolyline", "TRV_B_CADSRC_BARMARK_VIEW"},
      {"TRV_CRcSLView", "AcDbPolyline", "TRV_B_CADSRC_SETLIST_VIEW"},
      {"TRV_CRcSoBView", "AcDbPolyline", "TRV_B_CADSRC_SETOFBARS_VIEW"},
      {"TRV_CRcSBView", "AcDbPolyline", "TRV_B_CADSRC_SINGLEBAR_VIEW"},
      {"TRV_CRcCoupling", "AcDbPolyline", "TRV_B_CADSRC_COUPLINGBOX"},
      {"TRV_CRcThread", "AcDbPolyline", "TRV_B_CADSRC_THREAD"},
      {"TRV_CRcNut", "AcDbPolyline", "TRV_B_CADSRC_NUT"},
      {"TRV_CRcBending", "AcDbPolyline", "TRV_B_CADSRC_BENDING"},
      {"TRV_CRcBMStVar", "AcDbEntity", "TRV_B_CADSRC_BARMARK_STVAR"},
      {"TRV_CSingleBar", "AcDbEntity", "TRV_B_CADSRC_SINGLEBAR"},
      {"TRV_CSetOfBars", "AcDbEntity", "TRV_B_CADSRC_SETOFBARS"},
      {"TRV_CSetList", "AcDbEntity", "TRV_B_CADSRC_SETLIST"},
      {"TRV_CBMGrid", "AcDbEntity", "TRV_B_BARMARK_GRID"},
      {"TRV_CCPRMFrame", "AcDbPolyline", "TRV_B_CPRMFRAME"},
      {"TRV_CCPRMLaying", "AcDbPolyline", "TRV_B_CPRMLAYING"},
  };
  // The loop below indexes the expected rows by the module's count, so a longer module table would
  // read past the array if this did not stop the test.
  ASSERT_EQ(trvModuleParams.classCount, std::size(table));
  for (std::size_t i = 0; i < trvModuleParams.classCount; ++i) {
    SCOPED_TRACE(table[i].name);
    // The class descriptor is created by rxInit, so desc() may only be asked afterwards.
    trvModuleParams.classTable[i].rxInit();
    AcRxClass* cls = trvModuleParams.classTable[i].desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->name(), table[i].name);
    ASSERT_NE(cls->myParent(), nullptr);
    EXPECT_STREQ(cls->myParent()->name(), table[i].parent);
    EXPECT_STREQ(cls->dxfName(), table[i].dxfName);
    EXPECT_STREQ(cls->appName(), "VEDEDERI_ROD");
    // The version comes in two parts: the return value, and the maintenance number through the
    // reference.
    int maintenance = 0;
    EXPECT_EQ(cls->dwgVersion(maintenance), 25);
    EXPECT_EQ(maintenance, 76);
    EXPECT_EQ(cls->proxyFlags(), 0);
  }
}

// A working drawing; the module's hook runs as the glue runs it.
class ReinforcementStart : public testing::Test {
 protected:
  // The fixed answer lets message boxes return without a user, and locale 0x0409 (US English)
  // selects the table whose texts kVeHint and kS2Message repeat. The classes are registered and
  // the hierarchy built before any of their objects is created. The previous working database is
  // remembered because that setting is global to the process.
  void SetUp() override {
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDOK);
    SetThreadLocale(0x0409);
    TRV_CRcStyle::rxInit();
    TRV_CBarMark::rxInit();
    TRV_CRcBMView::rxInit();
    acrxBuildClassHierarchy();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  // The order matters. The hook's unload code removes a load reactor that a test left registered,
  // and the working database is switched back before m_db is deleted, so the host never points at
  // a deleted one. The registry value and the static FastLoad flag outlive the fixture and are
  // reset by hand.
  void TearDown() override {
    trvModuleHook(-4);
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
    trv_delKey(HKEY_CURRENT_USER, kSettingsKey, "FastLoad");
    TRV_CAcMeshField::setFastLoad(0);
    host::MessageBoxes::reset();
  }

  AcDbObjectId append(AcDbEntity* entity) {
    return testsupport::appendEntityId(m_db->modelSpaceId(), entity);
  }

  // A bar mark of the working drawing's manager with one view of the given type.
  void addBarMark(const char* label, TRV_CViewObject::ViewType viewType) {
    auto* barMark = new TRV_CBarMark();
    barMark->setLabelSubLabel({label, ""});
    append(barMark);
    auto* view = new TRV_CRcBMView(viewType);
    append(view);
    barMark->addViewDBX(view);
    trv_RcEnginePM()->add(barMark);
  }

  // Comparing the whole list checks the number, the order and the text of the boxes at once.
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : host::MessageBoxes::log()) texts.push_back(box.text);
    return texts;
  }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
};

// Only a stored value above 0 switches FastLoad on, and the flag is then 1 whatever the number: 7
// gives 1, while -5, 0 and a missing value give 0.
TEST_F(ReinforcementStart, FastLoadFollowsTheUsersSetting) {
  const struct {
    const char* name;
    bool stored;
    int value;
    int fastLoad;
  } cases[] = {{"missing", false, 0, 0},
               {"0", true, 0, 0},
               {"-5", true, -5, 0},
               {"1", true, 1, 1},
               {"7", true, 7, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the value of the previous round would survive.
    trv_delKey(HKEY_CURRENT_USER, kSettingsKey, "FastLoad");
    if (c.stored) trv_writeKey(c.value, "FastLoad", kSettingsKey, HKEY_CURRENT_USER);
    // The flag starts at the opposite of the expected value, so the hook has to write it in every
    // case. For "missing" it starts at 1 and must end at 0.
    TRV_CAcMeshField::setFastLoad(1 - c.fastLoad);
    trvModuleHook(-3);
    EXPECT_EQ(TRV_CAcMeshField::getFastLoad(), c.fastLoad);
  }
}

TEST_F(ReinforcementStart, OneLoadReactorLivesFromStartToUnload) {
  AcRxEvent* events = acrxEvent();
  // Other code may have reactors registered as well, so only the difference to this count is
  // checked.
  const int before = events->numReactors();
  trvModuleHook(-3);
  trvModuleHook(-3);  // a second start keeps the reactor
  EXPECT_EQ(events->numReactors(), before + 1);
  trvModuleHook(-4);
  EXPECT_EQ(events->numReactors(), before);
  trvModuleHook(-4);  // nothing left to remove
  EXPECT_EQ(events->numReactors(), before);
}

// The other tests tie reactions to the codes -1, -3 and -4. None of those is in this list, so no
// box may appear.
TEST_F(ReinforcementStart, OtherCodesDoNothingAndAbortDoesNotThrow) {
  for (int code : {1, -2, 0, 7}) EXPECT_NO_THROW(trvModuleHook(code)) << code;
  EXPECT_TRUE(host::MessageBoxes::log().empty());
}

// The hint needs both conditions, frames and a VE view, but the mark on the drawing is set in all
// three cases. A drawing that had no reason for the hint at its first load is thus not hinted
// later either.
TEST_F(ReinforcementStart, TheLoadedDrawingIsMarkedAndHintedOnlyWithFramesAndAVeView) {
  TRV_CCPRMFrame frame;
  struct Case {
    const char* name;
    bool frames;
    TRV_CViewObject::ViewType view;
    bool hint;
  };
  const Case cases[] = {
      {"no frames", false, TRV_CViewObject::kVE_BM, false},
      {"frames, original views only", true, TRV_CViewObject::kOrig_BM, false},
      {"frames and a VE view", true, TRV_CViewObject::kVE_BM, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a drawing that is not marked yet. The new database becomes the working one
    // before the old one is deleted, so the host is never left with a dangling pointer.
    AcDbDatabase* db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(db);
    delete m_db;
    m_db = db;
    host::MessageBoxes::clearLog();
    // The first mark never has a VE view. In the hint case only the second one does, so looking at
    // the first mark alone would not be enough.
    addBarMark("1", TRV_CViewObject::kOrig_BM);
    addBarMark("2", c.view);
    if (c.frames) TRV_CCPRMFrame::ms_AllCPRMFramesMDI.get().insert(&frame);
    ASSERT_EQ(TRV_CRcParam::instance()->getVEOptimizeNew(), 0);
    trvModuleHook(-1);
    EXPECT_EQ(boxTexts(), c.hint ? std::vector<std::string>{kVeHint} : std::vector<std::string>{});
    EXPECT_EQ(TRV_CRcParam::instance()->getVEOptimizeNew(), 1);
    // A marked drawing is never hinted again.
    host::MessageBoxes::clearLog();
    trvModuleHook(-1);
    EXPECT_TRUE(host::MessageBoxes::log().empty());
    // The set holds a plain pointer to the local frame, so it must be emptied before the next case
    // and before the frame goes out of scope.
    TRV_CCPRMFrame::ms_AllCPRMFramesMDI.get().clear();
  }
}

// ---- the load reactor ----

class S2Conversion : public ReinforcementStart {
 protected:
  // The styles are looked up in the named objects dictionary under TRV_RCSTYLE. Both dictionaries
  // are closed again so that the helpers and the conversion can open them, and m_stylesId is kept
  // for that.
  void SetUp() override {
    ReinforcementStart::SetUp();
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    auto* styles = new AcDbDictionary();
    ASSERT_EQ(named->setAt("TRV_RCSTYLE", styles, m_stylesId), Acad::eOk);
    named->close();
    styles->close();
  }

  // A style in the dictionary; from an S2-era record (version 399) when old.
  TRV_CRcStyle* addStyle(const char* name, bool old) {
    AcDbDictionary* styles = nullptr;
    EXPECT_EQ(acdbOpenObject(styles, m_stylesId, AcDb::kForWrite), Acad::eOk);
    auto* style = new TRV_CRcStyle();
    AcDbObjectId id;
    EXPECT_EQ(styles->setAt(name, style, id), Acad::eOk);
    styles->close();
    if (old) {
      HostDwgItemFiler filer;
      rcstyleitems::writeObjectItems(filer, rcstyleitems::storedRecord(399));
      EXPECT_EQ(style->dwgInFields(&filer), Acad::eOk);
      host::MessageBoxes::clearLog();  // the older-version warning
    }
    style->close();
    return style;
  }

  // Passing no style leaves the laying's style id null. The queue is filled by hand here, so a
  // test can also have a laying that uses an old style without being due for conversion.
  TRV_CRcSLView* addLaying(const TRV_CRcStyle* style, bool queued = true) {
    auto* view = new TRV_CRcSLView();
    if (style != nullptr) view->setRcStyleId(style->objectId());
    append(view);
    if (queued) TRV_CRcSLView::addConvertS2ToS1(view);
    return view;
  }

  // The iterator delivers the names sorted, and the expected lists rely on it: RC_OTHER comes
  // first although it is added after RC_STANDARD. The caller owns the iterator and has to delete
  // it.
  std::vector<std::string> styleNames() const {
    AcDbDictionary* styles = nullptr;
    EXPECT_EQ(acdbOpenObject(styles, m_stylesId, AcDb::kForRead), Acad::eOk);
    std::vector<std::string> names;
    AcDbDictionaryIterator* it = styles->newIterator();
    for (; !it->done(); it->next()) names.emplace_back(it->name());
    delete it;
    styles->close();
    return names;
  }

  AcDbObjectId m_stylesId;
};

// The style is an old one here, but no laying is queued. The queue alone decides whether anything
// is converted.
TEST_F(S2Conversion, ADrawingWithoutS2LayingsGetsNoMessageAndNoStyle) {
  addStyle("RC_STANDARD", true);
  addLaying(nullptr, false);
  TRV_CLoadReactor reactor;
  reactor.initialDwgFileOpenComplete(m_db);
  EXPECT_EQ(styleNames(), std::vector<std::string>{"RC_STANDARD"});
  EXPECT_TRUE(host::MessageBoxes::log().empty());
}

TEST_F(S2Conversion, EachStyleIsClonedOnceAndTheLayingsMoveToTheClones) {
  // Two queued layings share this style, a third uses another one, and a fourth shares it without
  // being queued. This separates cloning per style from cloning per laying, and queued layings
  // from the rest.
  const TRV_CRcStyle* standard = addStyle("RC_STANDARD", true);
  addStyle("RC_STANDARD_S2", false);  // the name is taken
  const TRV_CRcStyle* other = addStyle("RC_OTHER", false);
  TRV_CRcSLView* a = addLaying(standard);
  TRV_CRcSLView* b = addLaying(standard);
  TRV_CRcSLView* c = addLaying(other);
  TRV_CRcSLView* unqueued = addLaying(standard, false);

  TRV_CLoadReactor reactor;
  reactor.initialDwgFileOpenComplete(nullptr);  // converts also without a database

  // Two clones for three queued layings. The ending is added until the name is free:
  // RC_STANDARD_S2 exists already, so the clone becomes RC_STANDARD_S2_S2, and the existing style
  // is not reused.
  EXPECT_EQ(styleNames(), (std::vector<std::string>{"RC_OTHER", "RC_OTHER_S2", "RC_STANDARD",
                                                    "RC_STANDARD_S2", "RC_STANDARD_S2_S2"}));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{kS2Message});
  EXPECT_TRUE(TRV_CRcSLView::getConvertS2ToS1().empty());

  const TRV_CRcStyle* standardS1 = a->getRcStyle();
  ASSERT_NE(standardS1, nullptr);
  EXPECT_NE(standardS1, standard);
  // Equal ids show that the second laying found the clone made for the first one.
  EXPECT_EQ(b->getRcStyleId(), a->getRcStyleId());
  EXPECT_EQ(unqueued->getRcStyleId(), standard->objectId());
  // The S2 look: the old line as the cut display, the old radius as the minimum radius.
  EXPECT_EQ(standardS1->getRcLine(TRV_CRcEnums::kLnCutDisplay).m_Color, 77);
  // Of the two source styles only this one was read from the version 399 record, so the 12.0 here
  // and the colour 77 above come from that record.
  EXPECT_EQ(standardS1->getMinRadius(), 12.0);
  EXPECT_EQ(standardS1->getRcLine(0).m_Color, 100);
  // A style that never was an S2 style has no S2 values to give.
  const TRV_CRcStyle* otherS1 = c->getRcStyle();
  ASSERT_NE(otherS1, nullptr);
  // The source of this clone was never read from a record. It keeps 6.0 and colour 2 where the
  // clone of the old style has 12.0 and 77.
  EXPECT_EQ(otherS1->getMinRadius(), 6.0);
  EXPECT_EQ(otherS1->getRcLine(TRV_CRcEnums::kLnCutDisplay).m_Color, 2);
}

// Two failures in one run: the first laying has no style to open, the second has a valid style
// whose clone cannot be stored. The styles have to be added before the dictionary is removed,
// since addStyle opens it.
TEST_F(S2Conversion, LayingsKeepTheirStyleWhenItCannotBeOpenedOrCloned) {
  const TRV_CRcStyle* standard = addStyle("RC_STANDARD", true);
  TRV_CRcSLView* styleless = addLaying(nullptr);
  TRV_CRcSLView* laying = addLaying(standard);
  // No style dictionary: the clone has no place to go.
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(named->remove("TRV_RCSTYLE"), Acad::eOk);
  named->close();

  TRV_CLoadReactor reactor;
  reactor.initialDwgFileOpenComplete(m_db);
  EXPECT_TRUE(styleless->getRcStyleId().isNull());
  EXPECT_EQ(laying->getRcStyleId(), standard->objectId());
  // Layings that could not be converted leave the queue too, so they are not tried again with the
  // next drawing.
  EXPECT_TRUE(TRV_CRcSLView::getConvertS2ToS1().empty());
}

// The spirals are kept in one set per database. Under kProd_AcDb the reactor works on the drawing
// just read, under kProd_ACAD on the working drawing, and a set is emptied once its spirals are
// handled.
TEST_F(S2Conversion, OldSpiralsAreRepairedInTheReadDrawingOnlyADatabaseEngineSwitchesTo) {
  AcDbDatabase* read = new AcDbDatabase();
  TRV_CRcSBView view;
  TRV_CRcSBView* spiral = &view;
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  for (auto product :
       {AcDbHostApplicationServices::kProd_AcDb, AcDbHostApplicationServices::kProd_ACAD}) {
    SCOPED_TRACE(product);
    // The same pointer goes into both sets, so the one that is empty afterwards tells which
    // drawing the reactor worked on.
    TRV_CRcSBView::ms_OldSpirals.get(read).insert(spiral);
    TRV_CRcSBView::ms_OldSpirals.get(m_db).insert(spiral);
    services->setProdcode(product);
    TRV_CLoadReactor reactor;
    reactor.initialDwgFileOpenComplete(read);
    // Any switch to the read drawing must be undone by the time the reactor returns, for either
    // product.
    EXPECT_EQ(services->workingDatabase(), m_db);
    const bool engine = product == AcDbHostApplicationServices::kProd_AcDb;
    EXPECT_EQ(TRV_CRcSBView::ms_OldSpirals.get(read).empty(), engine);
    EXPECT_EQ(TRV_CRcSBView::ms_OldSpirals.get(m_db).empty(), !engine);
    // One of the two sets is still filled at this point. It would carry over into the next round
    // and would outlive the local view it points to.
    TRV_CRcSBView::ms_OldSpirals.get(read).clear();
    TRV_CRcSBView::ms_OldSpirals.get(m_db).clear();
  }
  delete read;
}

// The queue holds plain pointers, so a laying deleted before the conversion has to take itself
// out, or the reactor would follow a dangling pointer. This view was never appended to a database,
// so the test deletes it itself.
TEST_F(S2Conversion, ADestroyedLayingLeavesTheQueue) {
  auto* view = new TRV_CRcSLView();
  TRV_CRcSLView::addConvertS2ToS1(view);
  EXPECT_EQ(TRV_CRcSLView::getConvertS2ToS1().size(), 1u);
  delete view;
  EXPECT_TRUE(TRV_CRcSLView::getConvertS2ToS1().empty());
}

}  // namespace
