/*
 * Brings a drawing that has just been read up to the current form: links are repaired first, then
 * old spirals and stirrup mesh fields, and last the queued S2 layings are converted. The
 * conversion takes its layings from the queue kept by TRV_CRcSLView, has each style cloned into
 * the working drawing's style dictionary under a new name, and points the layings at the clone.
 * The working database of the host services is shared state here, and the database-engine branch
 * switches it for the time of the repairs. Database errors go to the assertion report and the
 * steps carry on with what they have. A separate check walks the bar marks and shows a hint about
 * the changed computation.
 */
#include "TRV_CLoadReactor.h"

#include <map>
#include <memory>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcUt.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_COStream.h"
#include "TRV_CPM.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcStyle.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_layinglinks.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_rcstyles.h"
#include "trv_recordlinks.h"

namespace {

// Host products: 4 is a drawing-database engine without the CAD application.
constexpr int kProductDatabaseEngine = 4;

bool succeeded(Acad::ErrorStatus es, int line) {
  if (es == Acad::eOk) return true;
  trvAssertFailed(acadErrorStatusText(es), __FILE__, line);
  return false;
}

}  // namespace

TRV_CLoadReactor::~TRV_CLoadReactor() = default;

void TRV_CLoadReactor::initialDwgFileOpenComplete(AcDbDatabase* db) {
  if (db != nullptr) {
    // Links that lead nowhere sound go before anything walks them.
    trvRepairDrawingLinks(db);
    trvRepairRecordLinks(db);
    const auto repairOldRecords = [db] {
      TRV_CRcSBView::correctOldSpirals();
      TRV_CAcMeshField::convertOldStirrups(db);
    };
    AcDbHostApplicationServices* services = acdbHostApplicationServices();
    if (static_cast<int>(services->prodcode()) == kProductDatabaseEngine) {
      // Without the CAD application the drawing read is not the working one yet.
      AcDbDatabase* previous = services->workingDatabase();
      services->setWorkingDatabase(db);
      repairOldRecords();
      // With no working drawing before, db stays the working one.
      if (previous != nullptr) services->setWorkingDatabase(previous);
    } else {
      repairOldRecords();
    }
  }
  convertS2LayingsToS1();
}

void convertS2LayingsToS1() {
  TRV_DAVTransactionManager scope;
  const std::set<TRV_CRcSLView*>& queue = TRV_CRcSLView::getConvertS2ToS1();
  // Keyed by the style, so layings that share one also share its clone: three layings with two
  // styles make two clones. A null result is stored too, so a style that could not be cloned is
  // not tried again for its next laying.
  std::map<const TRV_CRcStyle*, AcDbObject*> clones;
  for (TRV_CRcSLView* view : queue) {
    const TRV_CRcStyle* style = view->getRcStyle();
    if (style == nullptr) continue;
    auto known = clones.find(style);
    if (known == clones.end()) known = clones.emplace(style, cloneStyleForS1(style)).first;
    AcDbObject* clone = known->second;
    if (clone == nullptr) continue;
    if (TRV_CRcSLView* writable =
            trvGetObject<TRV_CRcSLView>(scope, view->objectId(), AcDb::kForWrite, false, 1))
      writable->setRcStyleId(clone->objectId());
  }
  if (!queue.empty())
    trvBeep << trvLoadString(13509,
                             "In der Zeichnung befanden sich S2 Verlegungen, diese wurde in S1 "
                             "Typen umgewandelt. Neu generierte Stile mit Endung '_S2' erzeugen "
                             "das alte Aussehen")
            << kTrvHintBox;
  // Comes last, after the loop and the hint have read the queue; entries left in it would be
  // converted again at the next run.
  TRV_CRcSLView::clearConvertS2ToS1();
}

AcDbObject* cloneStyleForS1(const TRV_CRcStyle* style) {
  // Owned here until the style dictionary takes it.
  std::unique_ptr<TRV_CRcStyle> clone(TRV_CRcStyle::cast(style->clone()));
  if (clone == nullptr) return nullptr;
  // Only a style read from an S2-era record has S2 values to give.
  if (style->hasOldS2Values()) {
    clone->setRcLine(TRV_CRcEnums::kLnCutDisplay, style->getLineOldS2());
    clone->setMinRadius(style->getRadiusOldS2());
  }
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  TRV_CClosing<AcDbDictionary> named;
  TRV_CClosing<AcDbObject> styles;
  if (db != nullptr && succeeded(db->getNamedObjectsDictionary(named.out(), AcDb::kForRead), __LINE__)) {
    // An entry of that name that is no dictionary is closed again at once, as it cannot take the
    // clone.
    if (succeeded(named->getAt(kTrvRcStyleDictionary, styles.out(), AcDb::kForWrite), __LINE__) &&
        AcDbDictionary::cast(styles.get()) == nullptr)
      succeeded(styles.close(), __LINE__);
    succeeded(named.close(), __LINE__);
  }
  AcDbObjectId cloneId;
  TRV_CClosing<TRV_CRcStyle> added;
  if (styles.get() != nullptr) {
    auto* dictionary = AcDbDictionary::cast(styles.get());
    const CString name = makeS2StyleName(style->objectId(), dictionary);
    if (!name.IsEmpty()) {
      // The id, not the status, tells whether the dictionary took the clone. Once it has, the
      // database owns the object and the unique_ptr must let go of it, or it would be deleted
      // twice; the object is still open and is handed to added for closing.
      const Acad::ErrorStatus es = dictionary->setAt(name, clone.get(), cloneId);
      if (!cloneId.isNull()) added.out() = clone.release();
      succeeded(es, __LINE__);
    }
    succeeded(styles.close(), __LINE__);
  }
  // A clone that found no place is dropped: its layings keep their style.
  if (cloneId.isNull()) return nullptr;
  // The pointer is fetched before the close. The caller receives a closed object, and
  // convertS2LayingsToS1 asks it only for its id.
  AcDbObject* placed = added.get();
  succeeded(added.close(), __LINE__);
  return placed;
}

// Returns an empty name when the style is not found in the dictionary, and cloneStyleForS1 then
// adds nothing. The loop appends before it tests, so the result differs from the style's own name:
// "Std" gives "Std_S2", or "Std_S2_S2" if that is taken.
CString makeS2StyleName(AcDbObjectId styleId, AcDbDictionary* dictionary) {
  char* stored = nullptr;
  if (!succeeded(dictionary->nameAt(styleId, stored), __LINE__)) return CString();
  CString name = stored;
  // nameAt allocates the string for the caller, so it is freed once the CString holds its copy.
  acad_free(stored);
  do {
    name += "_S2";
  } while (dictionary->has(name));
  return name;
}

void warnChangedVECalculation() {
  TRV_CPM<TRV_CBarMark>* positions = trv_RcEnginePM();
  positions->start();
  while (positions->nextLabel()) {
    // The position object as its bar mark.
    const TRV_CBarMark* barMark = *static_cast<const TRV_CMeshBarBase*>(positions->current());
    const TRV_CRcBMView* original = barMark != nullptr ? barMark->getBMOrig() : nullptr;
    if (original == nullptr) continue;
    if (original->getViewType() == TRV_CViewObject::kVE_BM) {
      trvBeep << trvLoadString(40196,
                               "Die Berechnung der Verteilereisen im Detailrahmen wurde "
                               "ge\xE4ndert, bitte VE Verlegungen kontrollieren")
              << kTrvHintBox;
      // One match is enough: the hint appears at most once per call.
      return;
    }
  }
}
