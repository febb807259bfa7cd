// The steel-list catalogue and the record of a standard mesh type.
#include "TRV_CStliTab.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "TRV_CModuleState.h"
#include "TRV_CMeshField2ARX.h"
#include "gl_tolerances.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_nestedrecord.h"

// The source name the assertion boxes of this file's records show.
constexpr const char* kSource = "TRV_CStliTab.cpp";

TRV_CDocDataP<TRV_CStliTab*> TRV_CStliTab::ms_pInstance TRV_INIT_RC_GLOBAL(49);

// The catalogues go when the module unloads: their drawings could not delete them once the
// module's code is gone, and no entry may be left pointing at a deleted one.
struct TRV_CStliTab::Releaser {
  ~Releaser() { ms_pInstance.releaseAll(); }
};
TRV_CStliTab::Releaser TRV_CStliTab::ms_Releaser;

namespace {

void setPair(double (&pair)[2], const double* values) {
  pair[0] = values != nullptr ? values[0] : 0.0;
  pair[1] = values != nullptr ? values[1] : 0.0;
}

}  // namespace

// ---- TRV_STLI ----

TRV_STLI::TRV_STLI(const CString& name, double length, double width, double weight,
                   double presentAs0, double presentAs1, double lapLength0, double lapLength1,
                   int onlyFullMesh, double diameter0, double diameter1, int flag,
                   const double* distance, const short* edgeBar, double edgeBarDia,
                   const double* edgeBarDist, const double* overhang,
                   TRV_CNBEnums::KindOfMesh kindOfMesh)
    : m_Name(name), m_Length(length), m_Width(width), m_Weight(weight),
      m_PresentAs{presentAs0, presentAs1}, m_LapLength{lapLength0, lapLength1},
      m_OnlyFullMesh(onlyFullMesh), m_Diameter{diameter0, diameter1}, m_Flag(flag),
      m_EdgeBar{0, 0}, m_EdgeBarDia(edgeBarDia), m_KindOfMesh(kindOfMesh) {
  setPair(m_Distance, distance);
  if (edgeBar != nullptr) {
    m_EdgeBar[0] = edgeBar[0];
    m_EdgeBar[1] = edgeBar[1];
  }
  setPair(m_EdgeBarDist, edgeBarDist);
  setPair(m_Overhang, overhang);
}

// The record of a standard mesh type, filed by the list-mesh store without a version of its
// own.
//
//  #     item                                   DWG       DXF
//  1     name                                   String    1
//  2-8   length, width, weight, areas 0 and 1,  Double    40
//        lap lengths 0 and 1
//  9     whole sheets only                      Boolean   290
//  10-11 diameters 0 and 1                      Double    40
//  12    the companion's flag                   Boolean   290
//  13-14 spacings 0 and 1                       Double    40
//  15-16 edge bars 0 and 1                      Int16     70
//  17-21 edge-bar diameter, edge-bar spacings   Double    40
//        0 and 1, overhangs 0 and 1
//  22    kind of mesh                           Int16     70
//  23    end marker 6434566                     Int32     90 (read, not compared)
struct TRV_STLI::Record {
  static constexpr const char* kSource = ::kSource;

  template <class Io, class Self>
  static void fields(Io& io, Self& mesh) {
    io.text(1, mesh.m_Name);
    for (auto* value : {&mesh.m_Length, &mesh.m_Width, &mesh.m_Weight, &mesh.m_PresentAs[0], &mesh.m_PresentAs[1],
                        &mesh.m_LapLength[0], &mesh.m_LapLength[1]})
      io.real(40, *value);
    io.boolean(290, mesh.m_OnlyFullMesh);
    io.real(40, mesh.m_Diameter[0]);
    io.real(40, mesh.m_Diameter[1]);
    io.boolean(290, mesh.m_Flag);
    io.real(40, mesh.m_Distance[0]);
    io.real(40, mesh.m_Distance[1]);
    io.int16(70, mesh.m_EdgeBar[0]);
    io.int16(70, mesh.m_EdgeBar[1]);
    for (auto* value : {&mesh.m_EdgeBarDia, &mesh.m_EdgeBarDist[0], &mesh.m_EdgeBarDist[1], &mesh.m_Overhang[0],
                        &mesh.m_Overhang[1]})
      io.real(40, *value);
    io.int16(70, mesh.m_KindOfMesh);
    Adesk::Int32 endMarker = kEndMarker;  // read, not compared
    io.int32(90, endMarker);
  }
};

Acad::ErrorStatus TRV_STLI::dwgOutFields(AcDbDwgFiler* filer) const { return trvNestedOut<Record>(*this, filer); }
Acad::ErrorStatus TRV_STLI::dwgInFields(AcDbDwgFiler* filer, long version) {
  return trvNestedIn<Record>(*this, filer, version);
}
Acad::ErrorStatus TRV_STLI::dxfOutFields(AcDbDxfFiler* filer) const { return trvNestedOut<Record>(*this, filer); }
Acad::ErrorStatus TRV_STLI::dxfInFields(AcDbDxfFiler* filer, long version) {
  return trvNestedIn<Record>(*this, filer, version);
}

// ---- TRV_CStliTab ----

TRV_CStliTab* TRV_CStliTab::instance() {
  TRV_CStliTab*& catalogue = ms_pInstance.get();
  if (catalogue == nullptr) catalogue = new TRV_CStliTab();
  if (TRV_CMeshField2ARX* companion = TRV_CModuleState::getProtExt();
      companion != nullptr && catalogue->m_Version <= 0)
    companion->fillStliTab(catalogue);
  return catalogue;
}

void TRV_CStliTab::destroy() {
  TRV_CStliTab*& catalogue = ms_pInstance.get();
  delete catalogue;
  catalogue = nullptr;
}

void TRV_CStliTab::resetVersionOfWorking() {
  TRV_CStliTab*& catalogue = ms_pInstance.get();
  if (catalogue == nullptr) catalogue = new TRV_CStliTab();
  catalogue->m_Version = 0;
}

void TRV_CStliTab::addMesh(const TRV_STLI& mesh) {
  for (const TRV_STLI& known : m_Meshes)
    if (known.m_Name == mesh.m_Name) return;
  m_Meshes.push_back(mesh);
}

int TRV_CStliTab::typeIdDiam(double d) const {
  for (std::size_t i = 0; i < m_Diameters.size(); ++i)
    if (gl_equal(m_Diameters[i].m_NominalDiameter, d)) return static_cast<int>(i);
  return -1;
}

int TRV_CStliTab::typeIdStli(const CString& name) const {
  if (m_Meshes.empty() || name.IsEmpty()) return -1;
  // Compared as a string: names come from drawings and may be longer than the catalogue's.
  CString key = name;
  if (trv_bmbuma(key)) key = key.Left(key.ReverseFind('-'));
  for (std::size_t i = 0; i < m_Meshes.size(); ++i)
    if (m_Meshes[i].m_Name == key) return static_cast<int>(i);
  return -1;
}
