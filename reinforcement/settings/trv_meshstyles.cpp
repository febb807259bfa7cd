// The mesh style dictionary, the lookups of mesh styles and their application to draw
// contexts.
#include "trv_meshstyles.h"

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcGiCommonDraw.h"
#include "AcGiSubEntityTraits.h"
#include "AcGiTextStyle.h"
#include "AcUt.h"
#include "TRV_CModuleState.h"
#include "TRV_CDocData.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CSimpleDocLockDBX.h"
#include "TRV_CUndoRecordingOff.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_modulefunctions.h"
#include "trv_objectopen.h"
#include "trv_rcstyles.h"
#include "trv_recorditems.h"
#include "trv_setupaccess.h"

// The source name the assertion boxes of this file's records show.
constexpr const char* kSource = "trv_meshstyles.cpp";
constexpr TRV_FilingCheck check(kSource);

namespace {

const char* const kDefaultName = "STANDARD";

// Whether the proxy check of the dictionary has still to run, per document.
TRV_CDocData<int>& proxyCheckPending() {
  // Built on the first call. 1 means the check is still due; init_MeshStyle stores 0 once it has
  // run.
  static TRV_CDocData<int> pending(1);
  return pending;
}

// The mesh style dictionary of db, open for read, or null; says so on the command line
// when the entry cannot be opened.
AcDbDictionary* openStyleDictionary(AcDbDatabase* db) {
  // The caller gets the dictionary still open and has to close it.
  TRV_CClosing<AcDbDictionary> named;
  if (db == nullptr || db->getNamedObjectsDictionary(named.out(), AcDb::kForRead) != Acad::eOk)
    return nullptr;
  TRV_CClosing<AcDbObject> entry;
  const Acad::ErrorStatus es = named->getAt(kTrvMeshStyleDictionary, entry.out(), AcDb::kForRead);
  check(named.close());
  AcDbDictionary* dictionary = es == Acad::eOk ? AcDbDictionary::cast(entry.get()) : nullptr;
  if (dictionary == nullptr) {
    // Something other than a dictionary lies under the entry's name; it is closed here because
    // nothing is handed out.
    if (entry.get() != nullptr) check(entry.close());
    acutPrintf("%s", "\nUnable to access MeshStyle dictionary");
    return nullptr;
  }
  // entry and dictionary point to the same open object. Letting go of it here keeps it open for
  // the caller.
  entry.release();
  return dictionary;
}

// The ids of the records `names` that the table of db holds (erased ones left out).
template <typename Table>
void appendRecordIds(AcDbDatabase* db, const std::set<CString>& names, AcDbObjectIdArray& ids) {
  // Ids are added behind those already in the array. As names is a set, a name used by several
  // lines or texts is looked up once and gives one id.
  TRV_CClosing<Table> table;
  if (db == nullptr || db->getSymbolTable(table.out(), AcDb::kForRead) != Acad::eOk) return;
  for (const CString& name : names) {
    AcDbObjectId id;
    if (table->getAt(name, id) == Acad::eOk && !id.isNull()) ids.append(id);
  }
  check(table.close());
}

}  // namespace

CString GetDefaultName() { return kDefaultName; }

// The "STANDARD" entry stands for the whole dictionary: if it is missing or a real style, nothing
// is removed. The pointer must not be null.
void clear_ProxyMeshStyles(AcDbDictionary* dictionary) {
  TRV_CClosing<AcDbObject> standard;
  if (dictionary->getAt(kDefaultName, standard.out(), AcDb::kForRead) != Acad::eOk) return;
  const bool isProxy = standard->isAProxy();
  // Closed before the loop below, which opens the same object for write; an object still open for
  // read would refuse that.
  check(standard.close());
  if (!isProxy) return;
  // Styles of a newer version than this module knows are given up for the defaults.
  if (!dictionary->isWriteEnabled()) check(dictionary->upgradeOpen());
  // The ids are gathered first, so that removing entries does not change the dictionary under a
  // running iterator.
  std::vector<AcDbObjectId> ids;
  const std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
  for (; !it->done(); it->next()) ids.push_back(it->objectId());
  for (const AcDbObjectId& id : ids) {
    TRV_CClosing<AcDbObject> entry;
    // An entry that cannot be opened for write stays in, and the caller then finds a dictionary
    // that is not empty.
    if (acdbOpenAcDbObject(entry.out(), id, AcDb::kForWrite) != Acad::eOk) continue;
    check(dictionary->remove(id));
    check(entry.close());
  }
}

// Runs in three steps: find or make the dictionary, empty it if it holds proxies, fill it if it
// has no entries. The order matters, because a dictionary emptied by the second step is refilled
// by the third in the same call. On a filled dictionary the call changes nothing, so the lookups
// can call it each time.
void init_MeshStyle(AcDbDatabase* db) {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  if (working == nullptr) return;
  const TRV_CUndoRecordingOff undoOff(working);
  if (db == nullptr) return;

  TRV_CClosing<AcDbDictionary> named;
  if (db->getNamedObjectsDictionary(named.out(), AcDb::kForRead) != Acad::eOk) return;
  TRV_CClosing<AcDbObject> entry;
  Acad::ErrorStatus es = named->getAt(kTrvMeshStyleDictionary, entry.out(), AcDb::kForRead);
  // The style dictionary, open (for read when found, for write when made here).
  TRV_CClosing<AcDbDictionary> dictionary;
  // The open object passes from entry to dictionary, so it has one holder and is closed once.
  if (es == Acad::eOk && AcDbDictionary::cast(entry.get()) != nullptr)
    dictionary.out() = AcDbDictionary::cast(entry.release());
  // Only a missing key leads to a new dictionary. With another error, or an object of another
  // class under the name, nothing is made or replaced.
  if (es == Acad::eKeyNotFound && !TRV_DAVTransactionManager::getUndoRedoActive()) {
    TRV_CSimpleDocLockDBX lockCurrent;
    // Owned here until the named-objects dictionary takes it.
    auto made = std::make_unique<AcDbDictionary>();
    // The named-objects dictionary is still open for read from the lookup and has to be closed
    // before it can be opened for write.
    check(named.close());
    TRV_CSimpleDocLockDBX lockDrawing(db);
    if (db->getNamedObjectsDictionary(named.out(), AcDb::kForWrite) == Acad::eOk) {
      AcDbObjectId id;
      es = named->setAt(kTrvMeshStyleDictionary, made.get(), id);
      // Ownership is given up only after setAt has succeeded; on failure made still deletes the
      // new dictionary.
      if (es == Acad::eOk) dictionary.out() = made.release();
      check(es);
    }
  } else if (dictionary.get() == nullptr) {
    if (entry.get() != nullptr) check(entry.close());
  }
  // May be null here, when opening it again for write has failed.
  if (named.get() != nullptr) check(named.close());
  if (dictionary.get() == nullptr) return;

  int& pending = proxyCheckPending().get();
  // While the dictionary is empty or the companion is not loaded, pending stays 1 and the check is
  // tried again on the next call.
  if (pending == 1 && dictionary->numEntries() > 0 && TRV_CModuleState::getProtExt() != nullptr) {
    clear_ProxyMeshStyles(dictionary.get());
    pending = 0;
  }
  if (dictionary->numEntries() == 0) {
    // A dictionary made above is already open for write; one that was found is open for read and
    // must be upgraded before setAt.
    if (!dictionary->isWriteEnabled()) check(dictionary->upgradeOpen());
    static const struct {
      const char* name;
      TRV_CMeshStyle::StyleType type;
    } kStandardStyles[] = {
        {kDefaultName, TRV_CMeshStyle::kStandard}, {"TRVI18", TRV_CMeshStyle::kTrvi18},
        {"TRVI25", TRV_CMeshStyle::kTrvi25},       {"TRVI35", TRV_CMeshStyle::kTrvi35},
        {"TRVI50", TRV_CMeshStyle::kTrvi50},
    };
    for (const auto& standard : kStandardStyles) {
      // Owned here until the dictionary takes it; closed once appended.
      auto style = std::make_unique<TRV_CMeshStyle>(standard.type);
      // Exactly one of the five gets the flag, so get_actualMeshStyle finds "STANDARD" in a
      // freshly filled dictionary.
      if (standard.type == TRV_CMeshStyle::kStandard) style->setIsActual(1);
      AcDbObjectId id;
      es = dictionary->setAt(standard.name, style.get(), id);
      TRV_CClosing<TRV_CMeshStyle> appended;
      if (es == Acad::eOk) appended.out() = style.release();
      check(es);
      if (appended.get() != nullptr) check(appended.close());
    }
  }
  check(dictionary.close());
}

// Only the working database is filled on demand. For another db the dictionary has to exist
// already, otherwise the result is null.
TRV_CMeshStyle* get_MeshStyleObj(CString name, AcDbDatabase* db) {
  TRV_CSimpleDocLockDBX lock;
  if (db == nullptr) return nullptr;
  init_MeshStyle(acdbHostApplicationServices()->workingDatabase());
  TRV_CClosing<AcDbDictionary> dictionary;
  dictionary.out() = openStyleDictionary(db);
  if (dictionary.get() == nullptr) return nullptr;
  TRV_CClosing<AcDbObject> entry;
  const Acad::ErrorStatus es = dictionary->getAt(name, entry.out(), AcDb::kForRead);
  // Closed before the result is looked at, so that a missing name does not leave the dictionary
  // open.
  check(dictionary.close());
  if (es != Acad::eOk) return nullptr;
  // A proxy in place of a style is no style. The object outlives its close (the database
  // owns it).
  AcDbObject* object = entry.get();
  check(entry.close());
  return TRV_CMeshStyle::cast(object);
}

TRV_CMeshStyle* get_MeshStyleObj() {
  CString name;
  // The status can be ignored: name is set to "STANDARD" before anything in there can fail.
  get_actualMeshStyle(name);
  return get_MeshStyleObj(name, acdbHostApplicationServices()->workingDatabase());
}

Acad::ErrorStatus get_actualMeshStyle(CString& name) {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  init_MeshStyle(working);
  // Set before the first test, so that name is usable whatever status is returned.
  name = kDefaultName;
  TRV_CClosing<AcDbDictionary> named;
  Acad::ErrorStatus es = working != nullptr
                             ? working->getNamedObjectsDictionary(named.out(), AcDb::kForRead)
                             : Acad::eNotInDatabase;
  if (es != Acad::eOk) return es;
  TRV_CClosing<AcDbObject> entry;
  es = named->getAt(kTrvMeshStyleDictionary, entry.out(), AcDb::kForRead);
  check(named.close());
  AcDbDictionary* dictionary = es == Acad::eOk ? AcDbDictionary::cast(entry.get()) : nullptr;
  if (dictionary == nullptr) {
    acutPrintf("%s", "\nUnable to access MeshStyle dictionary");
    if (entry.get() != nullptr) check(entry.close());
    // es is still eOk when the entry exists but is no dictionary; the caller must not take that
    // for success.
    return es != Acad::eOk ? es : Acad::eNotThatKindOfClass;
  }
  const std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
  for (; !it->done(); it->next()) {
    TRV_CClosing<AcDbObject> object;
    // An entry that cannot be opened is passed over and does not end the search.
    if (it->getObject(object.out(), AcDb::kForRead) != Acad::eOk) continue;
    const TRV_CMeshStyle* style = TRV_CMeshStyle::cast(object.get());
    // The cast gives null for a proxy or a foreign object, which therefore never counts as actual.
    const bool actual = style != nullptr && style->getIsActual() == 1;
    check(object.close());
    if (actual) {
      name = it->name();
      break;
    }
  }
  // entry is the dictionary itself, so it may be closed only after the iterator has done its work.
  check(entry.close());
  return Acad::eOk;
}

// ---- members of TRV_CMeshStyle ----

CString TRV_CMeshStyle::getMSObjName() const {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  TRV_CClosing<AcDbDictionary> dictionary;
  // The first pass only looks. If it finds no dictionary, the second lets init_MeshStyle create it
  // and looks again; without a working database the loop ends at once.
  for (int attempt = 0; attempt < 2 && dictionary.get() == nullptr; ++attempt) {
    if (attempt == 1) init_MeshStyle(working);
    TRV_CClosing<AcDbDictionary> named;
    if (working == nullptr || working->getNamedObjectsDictionary(named.out(), AcDb::kForRead) != Acad::eOk)
      break;
    TRV_CClosing<AcDbObject> entry;
    if (named->getAt(kTrvMeshStyleDictionary, entry.out(), AcDb::kForRead) == Acad::eOk) {
      dictionary.out() = AcDbDictionary::cast(entry.get());
      if (dictionary.get() == nullptr) check(entry.close());
      else entry.release();
    }
    check(named.close());
  }
  CString name = kDefaultName;
  if (dictionary.get() == nullptr) return name;
  // A style that is erased or not yet in a database has no entry to find and answers "STANDARD".
  if (!isErased() && !objectId().isNull()) {
    const std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
    // The search goes by id in the working database's dictionary, so a style of another drawing is
    // not found there and also answers "STANDARD".
    if (it->setPosition(objectId())) name = it->name();
  }
  check(dictionary.close());
  return name;
}

CString TRV_CMeshStyle::getLayer() const {
  // With the companion loaded its answer takes the place of m_Layer.
  if (TRV_CMeshField2ARX* companion = TRV_CModuleState::getProtExt())
    return companion->getMeshStyleLayer(this);
  return m_Layer;
}

// The names are looked up in the style's own database, not the working one; a style outside any
// database adds no ids.
void TRV_CMeshStyle::getAllLinetypes(AcDbObjectIdArray& ids) const {
  std::set<CString> names;
  for (const TRV_CStyleLine& line : m_MSLine) names.insert(line.m_Linetype);
  appendRecordIds<AcDbLinetypeTable>(database(), names, ids);
}

void TRV_CMeshStyle::getAllTextstyles(AcDbObjectIdArray& ids) const {
  std::set<CString> names;
  for (const TRV_CStyleText& text : m_MSText) names.insert(text.m_Textstyle);
  appendRecordIds<AcDbTextStyleTable>(database(), names, ids);
}

// Sets the line's traits on draw and returns its length, scaled if convert is not 0. With a null
// draw no traits are set, but the length is still worked out.
double TRV_CMeshStyle::set_MeshLine(AcGiCommonDraw* draw, const AcDbEntity* entity,
                                    TRV_CMSEnums::LineName kind, int convert) const {
  const TRV_CStyleLine& line = m_MSLine[kind];
  const AcDbObjectId linetype = trvGetLinetypeId(entity, line.m_Linetype);
  if (draw != nullptr) {
    AcGiSubEntityTraits& traits = draw->subEntityTraits();
    traits.setColor(static_cast<Adesk::UInt16>(line.m_Color));
    traits.setLineType(linetype);
    traits.setLineTypeScale(1.0);
    traits.setLineWeight(line.m_LineWeight);
  }
  double length = line.m_Length;
  // The unset marker must come back unchanged, since scaling would turn it into an ordinary number
  // that callers no longer recognise.
  if (convert == 0 || trv_isUnsetDouble(length)) return length;

  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  const double drawingScale = trv_getDwgScaleFromSetup(working);
  const AcGiViewportDraw* viewportDraw = draw != nullptr ? AcGiViewportDraw::cast(draw) : nullptr;
  if (viewportDraw != nullptr && working != nullptr && !working->tilemode()) {
    // In a layout the length is given on paper; a viewport or drawing scale that cannot
    // divide leaves it as in model space.
    const double paperScale = getViewportScale(draw) * drawingScale / 1000.0;
    // Viewport scale 5 and drawing scale 100 give a paperScale of 5 * 100 / 1000 = 0.5, so a
    // length of 10 becomes 20 here and, with the factor 100 / 50 below, 40 in the end.
    if (std::isfinite(paperScale) && paperScale > GL_EPS) length /= paperScale;
  }
  const AcDbObjectId viewport =
      viewportDraw != nullptr ? viewportDraw->viewportObjectId() : getCurViewportObjectIdDBX();
  // Lengths are given for a drawing scale of 1:50.
  if (!viewport.isNull()) length *= drawingScale / 50.0;
  return length;
}

// The reference is to the style's single text style object, which the next call overwrites; use it
// before asking for another text.
const AcGiTextStyle& TRV_CMeshStyle::set_Textstyle(AcGiCommonDraw* draw,
                                                   TRV_CMSEnums::TextName kind,
                                                   double factor) const {
  const TRV_CStyleText& text = m_MSText[kind];
  if (draw != nullptr) {
    AcGiSubEntityTraits& traits = draw->subEntityTraits();
    traits.setColor(static_cast<Adesk::UInt16>(text.m_Color));
    traits.setLineWeight(text.m_LineWeight);
  }
  // With m_AdjSize at 0 the caller's factor is ignored.
  const double f = m_AdjSize != 0 ? factor : 1.0;
  // A text style that cannot be loaded leaves the object as it was; the size is set anyway.
  try {
    trv_fromAcDbTextStyle(*m_pTextStyle, text.m_Textstyle);
    m_pTextStyle->loadStyleRec();
  } catch (...) {
  }
  // Must follow the loading, which fills the whole object and would overwrite the size. In model
  // space a height of 2.5, factor 2 and drawing scale 50 give 5 * 50 / 1000 = 0.25.
  m_pTextStyle->setTextSize(getScaledTextSize(draw, f, text.m_Height));
  return *m_pTextStyle;
}
