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
//
// A version below 22 or above 807 stays a proxy. The flags are 16-bit values read back in
// DXF. A grade whose layout is null (in DWG: or no longer exists) is not kept; a record
// below 400 without the companion takes the defaults of initDefaultValuesDBX. A record read
// whole marks the parameters initialised.
#include "TRV_CMeshParam.h"

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayoutManager.h"
#include "AcDbSymbolTableRecord.h"
#include "AcRxClass.h"
#include "TRV_CModuleState.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_materialnames.h"
#include "trv_moduleglue.h"
#include "trv_nestedrecord.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

// The source name the assertion boxes of this file's records show.
constexpr const char* kSource = "TRV_CMeshParam.cpp";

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

void TRV_CMeshParam::dropGradesOfNoLayout(const std::function<void(const CString& message)>& report) {
  std::vector<GradeRead> read;
  read.swap(m_GradesRead);
  for (const GradeRead& entry : read) {
    CString named;
    if (!entry.key.isNull()) {
      AcDbObject* object = nullptr;
      if (acdbOpenObject(object, entry.key, AcDb::kForRead, true) != Acad::eOk) continue;
      if (!object->isAProxy() && AcDbBlockTableRecord::cast(object) == nullptr) {
        const AcRxClass* cls = object->isA();
        char handle[20] = "";
        entry.key.handle().getIntoAsciiBuffer(handle);
        named.Format("a %s (handle %s)", cls == nullptr ? "object" : cls->dxfName() != nullptr ? cls->dxfName() : cls->name(),
                     handle);
      }
      object->close();
      if (named.IsEmpty()) continue;
      GradeMap& grades = entry.kind == GradeKind::kSteel  ? m_SteelGrades
                         : entry.kind == GradeKind::kMesh ? m_MeshGrades
                                                          : m_ConcreteGrades;
      if (auto found = grades.find(entry.key); found != grades.end() && found->second == entry.text) grades.erase(found);
    }
    const char* what = entry.kind == GradeKind::kSteel ? "steel" : entry.kind == GradeKind::kMesh ? "mesh" : "concrete";
    CString message;
    message.Format("%s grade %d of %d (\"%s\") %s; the entry is dropped", what, entry.place, entry.count,
                   static_cast<const char*>(entry.text),
                   entry.key.isNull() ? "names no layout (its key is null)"
                                      : static_cast<const char*>("names " + named + ", which is no layout's block"));
    report(message);
  }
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

struct TRV_CMeshParam::Record {
  static constexpr const char* kSource = ::kSource;

  // Flags: Booleans in DWG; the Boolean writer in DXF, read back in 16 bits.
  template <class Io, class T>
  static void flag(Io& io, int code, T& field) {
    io.item(trv_kind::Bool{}, trv_kind::BoolInt16{}, code, field);
  }

  // The list-mesh store as it is read, with the database a DWG record is read into.
  struct StoreRead {
    TRV_CAllLima& store;
    AcDbDatabase* db;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version) { return store.dwgInFields(filer, version, db); }
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version) { return store.dxfInFields(filer, version); }
  };

  template <class Io, class Param>
  static void fields(Io& io, Param& param, AcDbDatabase* db = nullptr) {
    io.version(kCurrentVersion, kCompanion, kOldestVersion);
    if (!io.ok()) return;
    const long v = io.version();
    Adesk::Int32 marker = kMarker;  // read, not compared
    io.int32(90, marker);
    if (v >= 600) {
      io.text(1, param.m_UsedStliTab);
      io.text(1, param.m_UsedBsUsrDvb);
    } else if constexpr (Io::kReading) {
      Adesk::Int16 selector = 0;
      io.int16(70, selector);
      if (io.ok()) {
        param.m_UsedStliTab = selector == 1 ? "trvstli_43.tab" : "trvstli_49.tab";
        param.m_UsedBsUsrDvb = selector == 1 ? "trvbsusr_43.dvb" : "trvbsusr_49.dvb";
      }
    }
    io.item(trv_kind::Int16{}, trv_kind::BoolInt16{}, 70, param.m_CountMode);
    io.text(1, param.m_Prefix);
    io.text(1, param.m_CountVar);
    io.text(1, param.m_Suffix);
    for (auto* value : {&param.m_TolEqLong, &param.m_TolEqCross, &param.m_TolSimLong, &param.m_TolSimCross})
      io.real(40, *value);
    if (v >= 700) flag(io, 290, param.m_UseLike4Poly);
    if (v >= 800) {
      flag(io, 290, param.m_CountInBlks);
      flag(io, 290, param.m_TbPerVp);
    } else if constexpr (Io::kReading) {
      param.m_CountInBlks = 0;
      param.m_TbPerVp = 0;
    }
    if (v >= 200) io.int16(70, param.m_LengthFac);
    if (v >= 700) {
      if constexpr (Io::kReading) param.m_GradesRead.clear();
      gradeMap(io, param.m_SteelGrades, GradeKind::kSteel, param.m_GradesRead);
      gradeMap(io, param.m_MeshGrades, GradeKind::kMesh, param.m_GradesRead);
      gradeMap(io, param.m_ConcreteGrades, GradeKind::kConcrete, param.m_GradesRead);
    } else if constexpr (Io::kReading) {
      // One grade each, for the layout active while the drawing is read.
      if (v >= 400) {
        const AcDbObjectId key = activeLayoutKey();
        for (GradeMap* grades : {&param.m_SteelGrades, &param.m_MeshGrades, &param.m_ConcreteGrades}) {
          CString text;
          io.text(1, text);
          if (io.ok()) (*grades)[key] = text;
        }
      }
    }
    if (v >= 400) {
      io.real(40, param.m_ConcreteLapLength);
    } else if constexpr (Io::kReading) {
      if (meshCompanion() == nullptr && io.ok()) param.initDefaultValuesDBX();
    }
    if (v >= 800) {
      io.real(40, param.m_BfeInfluenceFactor[0]);
      io.real(40, param.m_BfeInfluenceFactor[1]);
    }
    if (v >= 600) {
      if constexpr (Io::kReading) {
        StoreRead store{param.m_AllLima, db};
        io.nested(store);
      } else {
        io.nested(param.m_AllLima);
      }
    }
    if (v >= 100) io.block(param.m_MuMScaleBlock);
    io.int32(90, marker);
    // A record that stopped early leaves the parameters to the companion's initialisation.
    if constexpr (Io::kReading)
      if (io.ok()) param.m_InitDone = 1;
  }

  // A 16-bit count of the grades whose layout is not null, then each layout and its grade.
  // The record replaces the grades of every layout.
  template <class Io, class Grades, class Read>
  static void gradeMap(Io& io, Grades& grades, GradeKind kind, Read& read) {
    Adesk::Int16 count = 0;
    for (const auto& entry : grades)
      if (!entry.first.isNull()) ++count;
    trvCountItem(io, trv_kind::Int16{}, trv_kind::Int16{}, 70, count);
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      grades.clear();
      for (int i = 0; i < count && io.ok(); ++i) {
        AcDbObjectId key;
        CString text;
        io.softId(330, key);
        io.text(1, text);
        // An id of a drawing object that no longer exists is dropped like a null one.
        if (io.ok() && !key.isNull() && (Io::kDxf || key.isValid())) grades[key] = text;
        if (io.ok()) read.push_back({kind, i + 1, static_cast<int>(count), key, text});
      }
    } else {
      (void)kind;
      (void)read;
      for (const auto& [key, text] : grades) {
        if (key.isNull()) continue;
        io.softId(330, key);
        io.text(1, text);
      }
    }
  }
};

Acad::ErrorStatus TRV_CMeshParam::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, 0);
}

Acad::ErrorStatus TRV_CMeshParam::dwgInFields(AcDbDwgFiler* filer, AcDbDatabase* db) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    TRV_DwgIn io(filer, kSource);
    Record::fields(io, *this, db);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CMeshParam::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, 0);
}

Acad::ErrorStatus TRV_CMeshParam::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedNestedIn<Record>(*this, filer, 0);
}
