#pragma once
// The mesh parameters of a drawing: the steel-list table and user project in use, the
// numbering of mesh positions, the tolerances for equal and similar meshes, display
// switches, the steel, mesh and concrete grades per layout, the concrete lap length, two
// BFE influence factors, a scale and the list-mesh store. One set per database, created on
// demand and filed through the holder object TRV_CDictParam.
#include <functional>
#include <map>
#include <vector>

#include "AcDbObjectId.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "CString.h"
#include "TRV_CAllLima.h"
#include "TRV_CBinBlock.h"
#include "TRV_CDocData.h"
#include "TRV_CParamEnums.h"
#include "trv_rein_api.h"

class AcDbDatabase;
class AcDbDwgFiler;
class AcDbDxfFiler;

class TRV_REIN_API TRV_CMeshParam {
 public:
  // The parameters of db (null: the working database), created on first use and offered to
  // the companion application while it has not initialised them.
  static const TRV_CMeshParam* instance(AcDbDatabase* db = nullptr);
  // The same for changing them; for the working database the companion is told first.
  static TRV_CMeshParam* instanceNc(AcDbDatabase* db = nullptr);
  // Tells the companion application that the working drawing's parameters change.
  static void assertWriteEnabled();

  const CString& getUsedStliTab() const { return m_UsedStliTab; }
  void setUsedStliTab(const CString& name) { m_UsedStliTab = name; }
  const CString& getUsedBsUsrDvb() const { return m_UsedBsUsrDvb; }
  void setUsedBsUsrDvb(const CString& name) { m_UsedBsUsrDvb = name; }
  TRV_CParamEnums::CountMode getCountMode() const { return m_CountMode; }
  void setCountMode(TRV_CParamEnums::CountMode mode) { m_CountMode = mode; }
  const CString& getPrefix() const { return m_Prefix; }
  void setPrefix(const CString& text) { m_Prefix = text; }
  const CString& getCountVar() const { return m_CountVar; }
  void setCountVar(const CString& text) { m_CountVar = text; }
  const CString& getSuffix() const { return m_Suffix; }
  void setSuffix(const CString& text) { m_Suffix = text; }
  double getTolEqLong() const { return m_TolEqLong; }
  void setTolEqLong(double value) { m_TolEqLong = value; }
  double getTolEqCross() const { return m_TolEqCross; }
  void setTolEqCross(double value) { m_TolEqCross = value; }
  double getTolSimLong() const { return m_TolSimLong; }
  void setTolSimLong(double value) { m_TolSimLong = value; }
  double getTolSimCross() const { return m_TolSimCross; }
  void setTolSimCross(double value) { m_TolSimCross = value; }
  int getUseLike4Poly() const { return m_UseLike4Poly; }
  void setUseLike4Poly(int on) { m_UseLike4Poly = on; }
  int getCountInBlks() const { return m_CountInBlks; }
  void setCountInBlks(int on) { m_CountInBlks = on; }
  int getTbPerVp() const { return m_TbPerVp; }
  void setTbPerVp(int on) { m_TbPerVp = on; }
  short getLengthFac() const { return m_LengthFac; }
  void setLengthFac(short factor) { m_LengthFac = factor; }

  // The grade of the active layout when `db` is the working database, else the first one
  // stored. A missing or empty grade is asked from the companion application, or copied
  // from the first one stored, and kept under the active layout.
  const CString& getSteelGrade(AcDbDatabase* db) const;
  const CString& getMeshGrade(AcDbDatabase* db) const;
  const CString& getConcreteGrade(AcDbDatabase* db) const;
  // Store the grade under the active layout of the working database.
  void setSteelGrade(const CString& text);
  void setMeshGrade(const CString& text);
  void setConcreteGrade(const CString& text);

  double getConcreteLapLength() const { return m_ConcreteLapLength; }
  void setConcreteLapLength(double length) { m_ConcreteLapLength = length; }
  // Index 0 or 1, not checked.
  double getBfeInfluenceFactor(int index) const { return m_BfeInfluenceFactor[index]; }
  void setBfeInfluenceFactor(int index, double value) { m_BfeInfluenceFactor[index] = value; }
  double getMuMScale() const { return m_MuMScale; }
  void setMuMScale(double scale) { m_MuMScale = scale; }
  int getInitDone() const { return m_InitDone; }
  void setInitDone() { m_InitDone = 1; }

  // Both ask the companion application for missing project data first.
  const TRV_CAllLima& getAllLima() const;
  TRV_CAllLima& getAllLimaNc();

  // Without the companion application: the grades of the working drawing from its
  // steel-list table, and a concrete lap length of 3.0 here.
  void initDefaultValuesDBX();

  // `db` is the database of the record being read.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, AcDbDatabase* db);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  static constexpr Adesk::Int32 kCurrentVersion = 807;
  static constexpr Adesk::Int32 kMarker = 12345663;

  // The grade entries the last record read brought whose key names no layout's block (a null
  // key, which the reader drops, or another object): each is told to `report` ("steel grade 1
  // of 2 ...") and, where the reader kept it, dropped. For the check once the drawing is read.
  void dropGradesOfNoLayout(const std::function<void(const CString& message)>& report);

  // The id under which the working drawing's grades are kept: the block of its active
  // layout; null when that cannot be opened.
  static AcDbObjectId activeLayoutKey();

 private:
  using GradeMap = std::map<AcDbObjectId, CString>;
  friend class TRV_CDocDataP<TRV_CMeshParam*>;
  // Reads a copy's record into parameters of its own until the copy has a database.
  friend class TRV_CDictParam;
  template <class> friend class TRV_CHeldParams;
  // Deletes every instance when the module unloads.
  struct Releaser;
  static Releaser ms_Releaser;

  explicit TRV_CMeshParam(AcDbDatabase* db);
  ~TRV_CMeshParam() = default;
  TRV_CMeshParam(const TRV_CMeshParam&) = delete;
  TRV_CMeshParam& operator=(const TRV_CMeshParam&) = delete;

  // The database whose parameters these become (the list-mesh store asks it).
  void setDatabase(AcDbDatabase* db) { m_AllLima.m_pDb = db; }

  enum class GradeKind { kSteel, kMesh, kConcrete };
  const CString& grade(GradeMap& grades, GradeKind kind, AcDbDatabase* db) const;
  struct Record;

  static TRV_CDocDataP<TRV_CMeshParam*> ms_pInstance;

  CString m_UsedStliTab;
  CString m_UsedBsUsrDvb;
  TRV_CParamEnums::CountMode m_CountMode = static_cast<TRV_CParamEnums::CountMode>(0);
  CString m_Prefix;
  CString m_CountVar = "1";
  CString m_Suffix;
  double m_TolEqLong = 1.0;
  double m_TolEqCross = 1.0;
  double m_TolSimLong = 5.0;
  double m_TolSimCross = 5.0;
  int m_UseLike4Poly = 1;
  int m_CountInBlks = 0;
  int m_TbPerVp = 0;
  short m_LengthFac = 1;
  // Grade lookups fill in missing layouts, also through the const interface.
  mutable GradeMap m_SteelGrades;
  mutable GradeMap m_MeshGrades;
  mutable GradeMap m_ConcreteGrades;
  double m_ConcreteLapLength = -3.4028234663852886e+38;  // unset
  double m_BfeInfluenceFactor[2] = {0.25, 0.5};
  TRV_CAllLima m_AllLima;
  // Each grade entry of the last record read: its map, place, count, key and text.
  struct GradeRead {
    GradeKind kind;
    int place, count;
    AcDbObjectId key;
    CString text;
  };
  std::vector<GradeRead> m_GradesRead;
  double m_MuMScale;
  TRV_CBinBlock<8> m_MuMScaleBlock{reinterpret_cast<char*>(&m_MuMScale)};
  int m_InitDone = 0;
};
