// The steel-list catalogue and the record of a standard mesh type.
#include "TRV_CStliTab.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "TRV_CModuleState.h"
#include "TRV_CMeshField2ARX.h"
#include "gl_tolerances.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_recorditems.h"

// The source name the assertion boxes of this file's records show.
constexpr const char* kSource = "TRV_CStliTab.cpp";
constexpr TRV_FilingCheck check(kSource);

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

Acad::ErrorStatus TRV_STLI::dwgOutFields(AcDbDwgFiler* filer) const {
  check(filer->writeString(m_Name));
  check(filer->writeDouble(m_Length));
  check(filer->writeDouble(m_Width));
  check(filer->writeDouble(m_Weight));
  check(filer->writeDouble(m_PresentAs[0]));
  check(filer->writeDouble(m_PresentAs[1]));
  check(filer->writeDouble(m_LapLength[0]));
  check(filer->writeDouble(m_LapLength[1]));
  check(filer->writeBoolean(m_OnlyFullMesh));
  check(filer->writeDouble(m_Diameter[0]));
  check(filer->writeDouble(m_Diameter[1]));
  check(filer->writeBoolean(m_Flag));
  check(filer->writeDouble(m_Distance[0]));
  check(filer->writeDouble(m_Distance[1]));
  check(filer->writeInt16(m_EdgeBar[0]));
  check(filer->writeInt16(m_EdgeBar[1]));
  check(filer->writeDouble(m_EdgeBarDia));
  check(filer->writeDouble(m_EdgeBarDist[0]));
  check(filer->writeDouble(m_EdgeBarDist[1]));
  check(filer->writeDouble(m_Overhang[0]));
  check(filer->writeDouble(m_Overhang[1]));
  check(filer->writeInt16(static_cast<Adesk::Int16>(m_KindOfMesh)));
  check(filer->writeInt32(kEndMarker));
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_STLI::dwgInFields(AcDbDwgFiler* filer, long /*version*/) {
  TRV_DwgItemReader in(filer, kSource);
  in.readString(m_Name);
  in.readDouble(m_Length);
  in.readDouble(m_Width);
  in.readDouble(m_Weight);
  in.readDouble(m_PresentAs[0]);
  in.readDouble(m_PresentAs[1]);
  in.readDouble(m_LapLength[0]);
  in.readDouble(m_LapLength[1]);
  in.readBoolean(m_OnlyFullMesh);
  in.readDouble(m_Diameter[0]);
  in.readDouble(m_Diameter[1]);
  in.readBoolean(m_Flag);
  in.readDouble(m_Distance[0]);
  in.readDouble(m_Distance[1]);
  in.readInt16(m_EdgeBar[0]);
  in.readInt16(m_EdgeBar[1]);
  in.readDouble(m_EdgeBarDia);
  in.readDouble(m_EdgeBarDist[0]);
  in.readDouble(m_EdgeBarDist[1]);
  in.readDouble(m_Overhang[0]);
  in.readDouble(m_Overhang[1]);
  in.readInt16(m_KindOfMesh);
  Adesk::Int32 endMarker = 0;  // read, not compared
  in.readInt32(endMarker);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_STLI::dxfOutFields(AcDbDxfFiler* filer) const {
  check(filer->writeString(trvDxfCode(1), m_Name));
  for (double value : {m_Length, m_Width, m_Weight, m_PresentAs[0], m_PresentAs[1],
                       m_LapLength[0], m_LapLength[1]})
    check(filer->writeDouble(trvDxfCode(40), value));
  check(filer->writeBoolean(trvDxfCode(290), m_OnlyFullMesh));
  check(filer->writeDouble(trvDxfCode(40), m_Diameter[0]));
  check(filer->writeDouble(trvDxfCode(40), m_Diameter[1]));
  check(filer->writeBoolean(trvDxfCode(290), m_Flag));
  check(filer->writeDouble(trvDxfCode(40), m_Distance[0]));
  check(filer->writeDouble(trvDxfCode(40), m_Distance[1]));
  check(filer->writeInt16(trvDxfCode(70), m_EdgeBar[0]));
  check(filer->writeInt16(trvDxfCode(70), m_EdgeBar[1]));
  for (double value : {m_EdgeBarDia, m_EdgeBarDist[0], m_EdgeBarDist[1], m_Overhang[0],
                       m_Overhang[1]})
    check(filer->writeDouble(trvDxfCode(40), value));
  check(filer->writeInt16(trvDxfCode(70), static_cast<Adesk::Int16>(m_KindOfMesh)));
  check(filer->writeInt32(trvDxfCode(90), kEndMarker));
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_STLI::dxfInFields(AcDbDxfFiler* filer, long /*version*/) {
  TRV_DxfItemReader in(filer, kSource);
  in.readString(m_Name);
  for (double* value : {&m_Length, &m_Width, &m_Weight, &m_PresentAs[0], &m_PresentAs[1],
                        &m_LapLength[0], &m_LapLength[1]})
    in.readDouble(*value);
  in.readInt32(m_OnlyFullMesh);
  in.readDouble(m_Diameter[0]);
  in.readDouble(m_Diameter[1]);
  in.readInt32(m_Flag);
  in.readDouble(m_Distance[0]);
  in.readDouble(m_Distance[1]);
  in.readInt16(m_EdgeBar[0]);
  in.readInt16(m_EdgeBar[1]);
  for (double* value : {&m_EdgeBarDia, &m_EdgeBarDist[0], &m_EdgeBarDist[1], &m_Overhang[0],
                        &m_Overhang[1]})
    in.readDouble(*value);
  in.readInt16(m_KindOfMesh);
  Adesk::Int32 endMarker = 0;
  in.readInt32(endMarker);
  return filer->filerStatus();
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
