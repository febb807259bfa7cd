#pragma once
// The steel-list catalogue of a drawing: standard mesh types, bar diameters and spacing
// rows. Nothing is built in: the companion application loads it from its steel-list tables,
// and drawings add the standard mesh types they carry (list-mesh store). One catalogue per
// working database.
#include <vector>

#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "CString.h"
#include "TRV_CDocData.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class AcDbDwgFiler;
class AcDbDxfFiler;

// One standard mesh type. Per-direction members hold index 0 and 1 for the two bar
// directions. Also a record of its own (no version), filed by the list-mesh store.
struct TRV_REIN_API TRV_STLI {
  // An empty name; the readers or an assignment set the rest (held at 0 until then, so
  // that a record that fails half-way files no undefined value).
  TRV_STLI() {}
  // A null pointer sets both values of that pair to 0.
  TRV_STLI(const CString& name, double length, double width, double weight, double presentAs0,
           double presentAs1, double lapLength0, double lapLength1, int onlyFullMesh,
           double diameter0, double diameter1, int flag, const double* distance,
           const short* edgeBar, double edgeBarDia, const double* edgeBarDist,
           const double* overhang, TRV_CNBEnums::KindOfMesh kindOfMesh);

  // The version is that of the record that contains this one; the layout has none.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  static constexpr Adesk::Int32 kEndMarker = 6434566;

  CString m_Name;
  double m_Length = 0.0;
  double m_Width = 0.0;
  double m_Weight = 0.0;
  double m_PresentAs[2] = {};
  double m_LapLength[2] = {};
  int m_OnlyFullMesh = 0;
  double m_Diameter[2] = {};
  int m_Flag = 0;  // the companion's; kept, copied and filed unchanged
  double m_Distance[2] = {};
  short m_EdgeBar[2] = {};
  double m_EdgeBarDia = 0.0;
  double m_EdgeBarDist[2] = {};
  double m_Overhang[2] = {};
  TRV_CNBEnums::KindOfMesh m_KindOfMesh = TRV_CNBEnums::kStandardMesh;

 private:
  struct Record;
};

// One spacing row: two texts and a number (the companion's meaning).
struct TRV_REIN_API TRV_ABST {
  TRV_ABST() {}
  TRV_ABST(const CString& text1, const CString& text2, double value)
      : m_Text1(text1), m_Text2(text2), m_Value(value) {}
  // The texts only.
  bool operator==(const TRV_ABST& other) const {
    return m_Text1 == other.m_Text1 && m_Text2 == other.m_Text2;
  }

  CString m_Text1;
  CString m_Text2;
  double m_Value = 0.0;
};

class TRV_REIN_API TRV_CStliTab {
 public:
  // One diameter row.
  struct TRV_DIAM {
    TRV_DIAM() {}
    TRV_DIAM(double nominalDiameter, double realDiameter, double weight, double crossection,
             int norm, const CString& barNumber, const CString& material, int color)
        : m_NominalDiameter(nominalDiameter), m_RealDiameter(realDiameter), m_Weight(weight),
          m_Crossection(crossection), m_Norm(norm), m_BarNumber(barNumber),
          m_Material(material), m_Color(color) {}

    double m_NominalDiameter = 0.0;
    double m_RealDiameter = 0.0;
    double m_Weight = 0.0;
    double m_Crossection = 0.0;
    int m_Norm = 0;
    CString m_BarNumber;
    CString m_Material;
    int m_Color = 0;
  };

  // The working database's catalogue, created empty (version -1) on first use; with the
  // companion installed it is (re)filled while its version is 0 or lower.
  static TRV_CStliTab* instance();
  // Deletes the working database's catalogue; the next instance() starts empty.
  static void destroy();
  // Sets the working database's catalogue (created empty when missing) to version 0, so
  // that the companion refills it at the next instance(); for a drawing just read.
  static void resetVersionOfWorking();

  long getVersion() const { return m_Version; }
  void setVersion(long version) { m_Version = static_cast<Adesk::Int32>(version); }

  unsigned sizeStli() const { return static_cast<unsigned>(m_Meshes.size()); }
  unsigned sizeDiam() const { return static_cast<unsigned>(m_Diameters.size()); }

  const TRV_STLI& getMesh(int i) const { return m_Meshes[i]; }
  // A mesh type whose name is there already (exact comparison) is not added.
  void addMesh(const TRV_STLI& mesh);
  // For the companion that fills the catalogue.
  void addDiam(const TRV_DIAM& row) { m_Diameters.push_back(row); }
  void addAbst(const TRV_ABST& row) { m_Spacings.push_back(row); }

  // Mesh-type accessors: the index of the mesh type, the direction first where there is one.
  const CString& type(int i) const { return m_Meshes[i].m_Name; }
  double length(int i) const { return m_Meshes[i].m_Length; }
  double width(int i) const { return m_Meshes[i].m_Width; }
  double weight(int i) const { return m_Meshes[i].m_Weight; }
  double presentAs(int dir, int i) const { return m_Meshes[i].m_PresentAs[dir]; }
  double lapLength(int dir, int i) const { return m_Meshes[i].m_LapLength[dir]; }
  int onlyFullMesh(int i) const { return m_Meshes[i].m_OnlyFullMesh; }
  double diameter(int dir, int i) const { return m_Meshes[i].m_Diameter[dir]; }
  double distance(int dir, int i) const { return m_Meshes[i].m_Distance[dir]; }
  short edgeBar(int dir, int i) const { return m_Meshes[i].m_EdgeBar[dir]; }
  double edgeBarDia(int i) const { return m_Meshes[i].m_EdgeBarDia; }
  double edgeBarDist(int dir, int i) const { return m_Meshes[i].m_EdgeBarDist[dir]; }
  double overhang(int dir, int i) const { return m_Meshes[i].m_Overhang[dir]; }
  TRV_CNBEnums::KindOfMesh kindOfMesh(int i) const { return m_Meshes[i].m_KindOfMesh; }

  // Diameter-row accessors by row index.
  double diamNominalDiameter(int i) const { return m_Diameters[i].m_NominalDiameter; }
  double diamRealDiameter(int i) const { return m_Diameters[i].m_RealDiameter; }
  double diamWeight(int i) const { return m_Diameters[i].m_Weight; }
  double diamCrossection(int i) const { return m_Diameters[i].m_Crossection; }
  int diamNorm(int i) const { return m_Diameters[i].m_Norm; }
  const CString& diamBarNumber(int i) const { return m_Diameters[i].m_BarNumber; }
  const CString& diamMaterial(int i) const { return m_Diameters[i].m_Material; }
  int diamColor(int i) const { return m_Diameters[i].m_Color; }

  // The first diameter row whose nominal diameter equals d (GL_EPS comparison), else -1.
  int typeIdDiam(double d) const;
  // The first mesh type of that name, else -1; a stirrup-mesh name ("*-B", "*-BT") is
  // looked up without its suffix.
  int typeIdStli(const CString& name) const;

 private:
  TRV_CStliTab() = default;
  ~TRV_CStliTab() = default;
  friend class TRV_CDocDataP<TRV_CStliTab*>;
  // Deletes every instance when the module unloads.
  struct Releaser;
  static Releaser ms_Releaser;

  static TRV_CDocDataP<TRV_CStliTab*> ms_pInstance;

  Adesk::Int32 m_Version = -1;
  std::vector<TRV_STLI> m_Meshes;
  std::vector<TRV_DIAM> m_Diameters;
  std::vector<TRV_ABST> m_Spacings;
};
