// The mesh parameters: creation, grades per layout and their record (current version 807).
//
//  #    field                                   DWG                 DXF            since
//  1,2  version 807, marker 12345663            Int32               90, 90         all
//  3,4  used steel-list table, user project     String              1, 1           600
//  3a   table selector (instead of 3 and 4)     Int16               -              <600
//  5    count mode                              Int16               70 (Boolean)   all
//  6-8  prefix, count variable, suffix          String              1              all
//  9-12 tolerances equal/similar, long/cross    Double              40             all
//  13   use likeness for polygonal fields       Boolean             290            700
//  14   count in blocks                         Boolean             290            800
//  15   text blocks per viewport                Boolean             290            800
//  16   length factor                           Int16               70             200
//  17-19 steel, mesh, concrete grades: count,   Int16, (soft id,    70, (330, 1)   700
//       then per non-null key id and text        String)
//  17a  the three grades of the active layout   3 x String          -              400-699
//  20   concrete lap length                     Double              40             400
//  21,22 BFE influence factors 0 and 1          Double              40             800
//  23   list-mesh store                         record              record         600
//  24   scale, an 8-byte block                  chunk               310            100
//  25   marker 12345663                         Int32               90             all
#include "TRV_CMeshParam.h"

#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayoutManager.h"
#include "TRV_CModuleState.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_materialnames.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_utilities.h"

// The source name the assertion boxes of this file's records show.
constexpr const char* kSource = "TRV_CMeshParam.cpp";
constexpr TRV_FilingCheck check(kSource);

TRV_CDocDataP<TRV_CMeshParam*> TRV_CMeshParam::ms_pInstance TRV_INIT_RC_GLOBAL(22);

// The instances go when the module unloads: their drawings could not delete them once the
// module's code is gone, and no entry may be left pointing at a deleted one.
struct TRV_CMeshParam::Releaser {
  ~Releaser() { ms_pInstance.releaseAll(); }
};
TRV_CMeshParam::Releaser TRV_CMeshParam::ms_Releaser;

namespace {

const char* const kCompanion = "VuzudirE.VAD";
constexpr Adesk::Int32 kOldestVersion = 22;

TRV_CMeshField2ARX* meshCompanion() { return TRV_CModuleState::getProtExt(); }

}  // namespace

// ---- creation ----

TRV_CMeshParam::TRV_CMeshParam(AcDbDatabase* db) : m_AllLima(db) {
  const AcDbObjectId key = activeLayoutKey();
  m_SteelGrades[key];
  m_MeshGrades[key];
  m_ConcreteGrades[key];
  m_MuMScale = 25.0;  // after the block bound its bytes
}

const TRV_CMeshParam* TRV_CMeshParam::instance(AcDbDatabase* db) {
  TRV_CMeshParam*& param = ms_pInstance.get(db);
  if (param == nullptr) {
    AcDbDatabase* owner = db != nullptr ? db : acdbHostApplicationServices()->workingDatabase();
    param = new TRV_CMeshParam(owner);
    if (TRV_CMeshField2ARX* companion = meshCompanion()) {
      companion->initMeshParam(param, db);
    } else {
      if (param->m_UsedStliTab.IsEmpty()) param->m_UsedStliTab = "trvstli_49.tab";
      if (param->m_UsedBsUsrDvb.IsEmpty()) param->m_UsedBsUsrDvb = "trvbsusr_49.dvb";
    }
  }
  if (TRV_CMeshField2ARX* companion = meshCompanion(); companion != nullptr && param->m_InitDone == 0)
    companion->initMeshParam(param, nullptr);
  return param;
}

TRV_CMeshParam* TRV_CMeshParam::instanceNc(AcDbDatabase* db) {
  if (db == nullptr || db == acdbHostApplicationServices()->workingDatabase())
    assertWriteEnabled();
  return const_cast<TRV_CMeshParam*>(instance(db));
}

void TRV_CMeshParam::assertWriteEnabled() {
  if (TRV_CMeshField2ARX* companion = meshCompanion()) companion->notifyMeshParamWrite();
}

const TRV_CAllLima& TRV_CMeshParam::getAllLima() const {
  const_cast<TRV_CAllLima&>(m_AllLima).getProjectData();
  return m_AllLima;
}

TRV_CAllLima& TRV_CMeshParam::getAllLimaNc() {
  m_AllLima.getProjectData();
  return m_AllLima;
}

// ---- grades ----

AcDbObjectId TRV_CMeshParam::activeLayoutKey() {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  AcDbLayoutManager* layouts = acdbHostApplicationServices()->layoutManager();
  if (working == nullptr || layouts == nullptr) return AcDbObjectId();
  const AcDbObjectId id = layouts->getActiveLayoutBTRId(working);
  if (id.isNull()) return id;
  TRV_DAVTransactionManager scope(working);
  AcDbObject* record = nullptr;
  if (scope.getObject(record, id, AcDb::kForRead) != Acad::eOk || record == nullptr)
    return AcDbObjectId();
  return id;
}

const CString& TRV_CMeshParam::grade(GradeMap& grades, GradeKind kind, AcDbDatabase* db) const {
  const AcDbObjectId key = activeLayoutKey();
  auto entry = db == acdbHostApplicationServices()->workingDatabase() ? grades.find(key)
                                                                      : grades.begin();
  if (entry != grades.end() && !entry->second.IsEmpty()) return entry->second;

  assertWriteEnabled();
  // Each lookup asks the interface it calls; both are installed together by the companion.
  TRV_CMeshField2ARX* meshes = meshCompanion();
  TRV_CViewObject2ARX* views = TRV_CModuleState::getViewProtExt();
  const bool asked = kind == GradeKind::kSteel ? views != nullptr : meshes != nullptr;
  if (asked) {
    CString text;
    if (kind == GradeKind::kSteel)
      views->steelGradeText(text, 1);
    else if (kind == GradeKind::kMesh)
      meshes->getMeshGradeText(text, 1);
    else
      meshes->getConcreteGradeText(text, 1);
    CString& stored = grades[key];
    stored = text;
    return stored;
  }
  const CString first = grades.empty() ? CString() : grades.begin()->second;
  CString& stored = grades[key];
  stored = first;
  return stored;
}

const CString& TRV_CMeshParam::getSteelGrade(AcDbDatabase* db) const {
  return grade(m_SteelGrades, GradeKind::kSteel, db);
}

const CString& TRV_CMeshParam::getMeshGrade(AcDbDatabase* db) const {
  return grade(m_MeshGrades, GradeKind::kMesh, db);
}

const CString& TRV_CMeshParam::getConcreteGrade(AcDbDatabase* db) const {
  return grade(m_ConcreteGrades, GradeKind::kConcrete, db);
}

void TRV_CMeshParam::setSteelGrade(const CString& text) { m_SteelGrades[activeLayoutKey()] = text; }

void TRV_CMeshParam::setMeshGrade(const CString& text) { m_MeshGrades[activeLayoutKey()] = text; }

void TRV_CMeshParam::setConcreteGrade(const CString& text) {
  m_ConcreteGrades[activeLayoutKey()] = text;
}

void TRV_CMeshParam::initDefaultValuesDBX() {
  TRV_CMeshParam* working = instanceNc();
  CString text;
  trv_bmmatrDBX(text);
  working->setMeshGrade(text);
  trv_bsmatrDBX(text);
  working->setSteelGrade(text);
  char buffer[16] = {};
  working->setConcreteGrade(trv_bbmatrDBX(buffer));
  m_ConcreteLapLength = 3.0;
}

// ---- records ----

namespace {

// Grade maps: entries whose key is null are not written.
template <typename Write>
void writeGrades(const std::map<AcDbObjectId, CString>& grades, Write write) {
  Adesk::Int16 count = 0;
  for (const auto& entry : grades)
    if (!entry.first.isNull()) ++count;
  write(count, nullptr);
  for (const auto& entry : grades)
    if (!entry.first.isNull()) write(count, &entry);
}

class DwgParamIn : public TRV_DwgItemReader {
 public:
  explicit DwgParamIn(AcDbDwgFiler* filer) : TRV_DwgItemReader(filer, kSource) {}
  void flag(int& field) { readBoolean(field); }
  // An id of a drawing object that no longer exists is dropped like a null one.
  bool keepKey(const AcDbObjectId& id) const { return !id.isNull() && id.isValid(); }
  void id(AcDbObjectId& value) { readSoftPointer(value); }
  void store(TRV_CAllLima& store, long version, AcDbDatabase* db) {
    if (ok()) take(store.dwgInFields(filer(), version, db));
  }
  void block(TRV_CBinBlock<8>& block) {
    if (ok()) take(block.dwgInFields(filer()));
  }
};

class DxfParamIn : public TRV_DxfItemReader {
 public:
  explicit DxfParamIn(AcDbDxfFiler* filer) : TRV_DxfItemReader(filer, kSource) {}
  void flag(int& field) { readInt16(field); }
  bool keepKey(const AcDbObjectId& id) const { return !id.isNull(); }
  void id(AcDbObjectId& value) { readObjectId(value); }
  void store(TRV_CAllLima& store, long version, AcDbDatabase* /*db*/) {
    if (ok()) take(store.dxfInFields(filer(), version));
  }
  void block(TRV_CBinBlock<8>& block) {
    if (ok()) take(block.dxfInFields(filer()));
  }
};

}  // namespace

template <typename In>
void TRV_CMeshParam::readFields(In& in, Adesk::Int32 v, AcDbDatabase* db) {
  Adesk::Int32 marker = 0;  // read, not compared
  in.readInt32(marker);
  if (v >= 600) {
    in.readString(m_UsedStliTab);
    in.readString(m_UsedBsUsrDvb);
  } else {
    Adesk::Int16 selector = 0;
    if (in.readInt16(selector)) {
      m_UsedStliTab = selector == 1 ? "trvstli_43.tab" : "trvstli_49.tab";
      m_UsedBsUsrDvb = selector == 1 ? "trvbsusr_43.dvb" : "trvbsusr_49.dvb";
    }
  }
  in.readInt16(m_CountMode);
  in.readString(m_Prefix);
  in.readString(m_CountVar);
  in.readString(m_Suffix);
  in.readDouble(m_TolEqLong);
  in.readDouble(m_TolEqCross);
  in.readDouble(m_TolSimLong);
  in.readDouble(m_TolSimCross);
  if (v >= 700) in.flag(m_UseLike4Poly);
  if (v >= 800) {
    in.flag(m_CountInBlks);
    in.flag(m_TbPerVp);
  } else {
    m_CountInBlks = 0;
    m_TbPerVp = 0;
  }
  if (v >= 200) in.readInt16(m_LengthFac);

  if (v >= 700) {
    for (GradeMap* grades : {&m_SteelGrades, &m_MeshGrades, &m_ConcreteGrades}) {
      Adesk::Int16 count = 0;
      if (!in.readInt16(count)) break;
      if (count < 0) {
        in.fail();
        break;
      }
      // The record replaces the grades of every layout.
      grades->clear();
      for (int i = 0; i < count && in.ok(); ++i) {
        AcDbObjectId key;
        CString text;
        in.id(key);
        in.readString(text);
        if (in.ok() && in.keepKey(key)) (*grades)[key] = text;
      }
    }
  } else if (v >= 400) {
    // One grade each, for the layout active while the drawing is read.
    const AcDbObjectId key = activeLayoutKey();
    for (GradeMap* grades : {&m_SteelGrades, &m_MeshGrades, &m_ConcreteGrades}) {
      CString text;
      if (in.readString(text)) (*grades)[key] = text;
    }
  }
  if (v < 400) {
    if (meshCompanion() == nullptr && in.ok()) initDefaultValuesDBX();
  } else {
    in.readDouble(m_ConcreteLapLength);
  }
  if (v >= 800) {
    in.readDouble(m_BfeInfluenceFactor[0]);
    in.readDouble(m_BfeInfluenceFactor[1]);
  }
  if (v >= 600) in.store(m_AllLima, v, db);
  if (v >= 100) in.block(m_MuMScaleBlock);
  Adesk::Int32 endMarker = 0;  // read, not compared
  in.readInt32(endMarker);
  // A record that stopped early leaves the parameters to the companion's initialisation.
  if (in.ok()) m_InitDone = 1;
}

Acad::ErrorStatus TRV_CMeshParam::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    check(filer->writeInt32(kCurrentVersion));
    check(filer->writeInt32(kMarker));
    check(filer->writeString(m_UsedStliTab));
    check(filer->writeString(m_UsedBsUsrDvb));
    check(filer->writeInt16(static_cast<Adesk::Int16>(m_CountMode)));
    check(filer->writeString(m_Prefix));
    check(filer->writeString(m_CountVar));
    check(filer->writeString(m_Suffix));
    for (double value : {m_TolEqLong, m_TolEqCross, m_TolSimLong, m_TolSimCross})
      check(filer->writeDouble(value));
    check(filer->writeBoolean(m_UseLike4Poly));
    check(filer->writeBoolean(m_CountInBlks));
    check(filer->writeBoolean(m_TbPerVp));
    check(filer->writeInt16(m_LengthFac));
    for (const GradeMap* grades : {&m_SteelGrades, &m_MeshGrades, &m_ConcreteGrades})
      writeGrades(*grades, [filer](Adesk::Int16 count, const GradeMap::value_type* entry) {
        if (entry == nullptr) {
          check(filer->writeInt16(count));
          return;
        }
        check(filer->writeSoftPointerId(AcDbSoftPointerId(entry->first)));
        check(filer->writeString(entry->second));
      });
    check(filer->writeDouble(m_ConcreteLapLength));
    check(filer->writeDouble(m_BfeInfluenceFactor[0]));
    check(filer->writeDouble(m_BfeInfluenceFactor[1]));
    m_AllLima.dwgOutFields(filer);
    m_MuMScaleBlock.dwgOutFields(filer);
    check(filer->writeInt32(kMarker));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CMeshParam::dwgInFields(AcDbDwgFiler* filer, AcDbDatabase* db) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    DwgParamIn in(filer);
    Adesk::Int32 version = 0;
    if (!in.readInt32(version)) return filer->filerStatus();
    if (version < kOldestVersion || version > kCurrentVersion) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(version, kCurrentVersion, kCompanion);
    readFields(in, version, db);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CMeshParam::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    check(filer->writeInt32(trvDxfCode(90), kCurrentVersion));
    check(filer->writeInt32(trvDxfCode(90), kMarker));
    check(filer->writeString(trvDxfCode(1), m_UsedStliTab));
    check(filer->writeString(trvDxfCode(1), m_UsedBsUsrDvb));
    check(filer->writeBoolean(trvDxfCode(70), m_CountMode));
    check(filer->writeString(trvDxfCode(1), m_Prefix));
    check(filer->writeString(trvDxfCode(1), m_CountVar));
    check(filer->writeString(trvDxfCode(1), m_Suffix));
    for (double value : {m_TolEqLong, m_TolEqCross, m_TolSimLong, m_TolSimCross})
      check(filer->writeDouble(trvDxfCode(40), value));
    for (int flag : {m_UseLike4Poly, m_CountInBlks, m_TbPerVp})
      check(filer->writeBoolean(trvDxfCode(290), flag));
    check(filer->writeInt16(trvDxfCode(70), m_LengthFac));
    for (const GradeMap* grades : {&m_SteelGrades, &m_MeshGrades, &m_ConcreteGrades})
      writeGrades(*grades, [filer](Adesk::Int16 count, const GradeMap::value_type* entry) {
        if (entry == nullptr) {
          check(filer->writeInt16(trvDxfCode(70), count));
          return;
        }
        check(filer->writeObjectId(trvDxfCode(330), entry->first));
        check(filer->writeString(trvDxfCode(1), entry->second));
      });
    check(filer->writeDouble(trvDxfCode(40), m_ConcreteLapLength));
    check(filer->writeDouble(trvDxfCode(40), m_BfeInfluenceFactor[0]));
    check(filer->writeDouble(trvDxfCode(40), m_BfeInfluenceFactor[1]));
    m_AllLima.dxfOutFields(filer);
    m_MuMScaleBlock.dxfOutFields(filer);
    check(filer->writeInt32(trvDxfCode(90), kMarker));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CMeshParam::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    DxfParamIn in(filer);
    Adesk::Int32 version = 0;
    if (!in.readInt32(version)) return filer->filerStatus();
    if (version < kOldestVersion || version > kCurrentVersion) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(version, kCurrentVersion, kCompanion);
    readFields(in, version, nullptr);
    return filer->filerStatus();
  });
}
