// The list-mesh store and its record, filed inside the mesh parameters' record (v: theirs).
//
//  #  item                                    DWG        DXF
//  1  list count n                            Int32      90
//  2  n list-mesh records (TRV_CLimaData)     records    their groups
//  3  drawing count m                         Int32      90
//  4  m drawing-mesh records                  records    their groups
//     (TRV_CDrawingMesh, read with v)
//  5  standard count k                        Int32      90
//  6  k mesh-type records (TRV_STLI) of the   records    their groups
//     used standard meshes the working
//     drawing's catalogue knows
//  7  end marker 34566344                     Int32      90 (read, not compared)
//
// Written to a file, list and drawing meshes no position uses are left out. Reading replaces
// the list and drawing meshes; a DWG record read into the working drawing first resets its
// catalogue's version, and the standard meshes of any record but an undo record join the
// catalogue.
#include "TRV_CAllLima.h"

#include <memory>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CDrawingMesh.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CPM.h"
#include "TRV_CStliTab.h"
#include "trv_modulefunctions.h"
#include "trv_nestedrecord.h"

namespace {

// Cuts a stirrup-mesh name ("*-B", "*-BT") back to its catalogue name, at its last dash as
// the catalogue's lookup does, so that names with dashes of their own are found.
CString catalogueName(const CString& meshType) {
  return trv_bmbuma(meshType) ? meshType.Left(meshType.ReverseFind('-')) : meshType;
}

}  // namespace

TRV_CAllLima::TRV_CAllLima(AcDbDatabase* db) : m_pDb(db) {}

TRV_CAllLima::~TRV_CAllLima() {
  clearMeshes();
  if (m_pProjectData != nullptr)
    if (TRV_CMeshField2ARX* companion = TRV_CAcMeshField::getProtExt())
      companion->deleteProjectData(&m_pProjectData);
}

void TRV_CAllLima::clearMeshes() {
  m_LimaData.clear();
  for (auto& [name, mesh] : m_ZeimaData) delete mesh;
  m_ZeimaData.clear();
}

// ---- lookups ----

int TRV_CAllLima::getLimaData(const CString& name, TRV_CLimaData& out) const {
  auto it = m_LimaData.find(name);
  if (it == m_LimaData.end()) return 0;
  out = it->second;
  return 1;
}

int TRV_CAllLima::getZeimaData(const CString& name, TRV_CDrawingMesh& out) const {
  auto it = m_ZeimaData.find(name);
  if (it == m_ZeimaData.end() || it->second == nullptr) return 0;
  out = *it->second;
  return 1;
}

void TRV_CAllLima::getLimaNames(CStringArray& names) const {
  for (const auto& entry : m_LimaData) names.Add(entry.first);
}

void TRV_CAllLima::getZeimaNames(CStringArray& names) const {
  for (const auto& entry : m_ZeimaData) names.Add(entry.first);
}

bool TRV_CAllLima::doesLimaExist(const CString& name) const { return m_LimaData.count(name) != 0; }

bool TRV_CAllLima::doesZeimaExist(const CString& name) const {
  return m_ZeimaData.count(name) != 0;
}

TRV_CProjectData* TRV_CAllLima::getProjectData() {
  if (m_pProjectData == nullptr)
    if (TRV_CMeshField2ARX* companion = TRV_CAcMeshField::getProtExt())
      companion->createProjectData(this);
  return m_pProjectData;
}

void TRV_CAllLima::addUsedStdMesh(const CString& meshType) {
  m_UsedStdMeshes.insert(catalogueName(meshType));
}

void TRV_CAllLima::addLimaData(const TRV_CLimaData& mesh) { m_LimaData[mesh.getName()] = mesh; }

void TRV_CAllLima::removeLimaData(const CString& name) { m_LimaData.erase(name); }

void TRV_CAllLima::addZeimaData(TRV_CDrawingMesh* mesh) {
  if (mesh == nullptr) return;
  TRV_CDrawingMesh*& entry = m_ZeimaData[mesh->getName()];
  if (entry != mesh) delete entry;
  entry = mesh;
}

void TRV_CAllLima::removeZeimaData(const CString& name) {
  auto it = m_ZeimaData.find(name);
  if (it == m_ZeimaData.end()) return;
  delete it->second;
  m_ZeimaData.erase(it);
}

// ---- meshes in use ----

// The position manager does not see every position of a drawing: proxies of classes that
// are not registered never enter it, and laid meshes enter it only as their fields draw. An
// empty manager therefore says nothing about use.
bool TRV_CAllLima::positionsUnknown() {
  TRV_CPM<TRV_CMeshBarBase>* positions = trv_getPM();
  positions->start();
  return positions->nextLabel() == 0;
}

bool TRV_CAllLima::collectUsedNames(std::set<CString>& names) const {
  // Only the working drawing's positions are known here; a store of another drawing keeps
  // all its meshes rather than losing the ones in use.
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  if (m_pDb != nullptr && m_pDb != working) return false;
  if (positionsUnknown()) return false;
  TRV_CPM<TRV_CMeshBarBase>* positions = trv_getPM();
  positions->start();
  while (positions->nextLabel()) {
    TRV_CMeshBarBase* position = positions->current();
    if (const TRV_CMeshPlaced* placed = *position) {
      if (const TRV_CMesh* mesh = placed->getMesh()) names.insert(mesh->getType());
    } else if (const TRV_CBarMark* barMark = *position) {
      names.insert(barMark->getSMType());
    }
  }
  return true;
}

// The drawing's standard meshes join the catalogue; their names are kept apart from the used
// ones, to be written back while no position can say it uses them.
void TRV_CAllLima::keepReadStandardMesh(const TRV_STLI& mesh) {
  TRV_CStliTab::instance()->addMesh(mesh);
  m_ReadStdMeshes.insert(mesh.m_Name);
}

void TRV_CAllLima::meshesToWrite(AcDb::FilerType filerType, LimaMap& lists,
                                 ZeimaMap& drawings) const {
  lists = m_LimaData;
  drawings = m_ZeimaData;
  if (filerType != AcDb::kFileFiler || lists.empty()) return;
  std::set<CString> used;
  if (!collectUsedNames(used)) return;
  std::erase_if(lists, [&used](const auto& entry) { return used.count(entry.first) == 0; });
  std::erase_if(drawings, [&used](const auto& entry) { return used.count(entry.first) == 0; });
}

std::vector<int> TRV_CAllLima::standardMeshesToWrite() const {
  std::set<CString> names = m_UsedStdMeshes;
  if (positionsUnknown()) names.insert(m_ReadStdMeshes.begin(), m_ReadStdMeshes.end());
  const TRV_CStliTab* catalogue = TRV_CStliTab::instance();
  std::vector<int> known;
  for (const CString& name : names)
    if (int index = catalogue->typeIdStli(name); index != -1) known.push_back(index);
  return known;
}

// ---- record ----

struct TRV_CAllLima::Record {
  // The source name the assertion boxes of this file's records show.
  static constexpr const char* kSource = "TRV_CAllLima.cpp";

  // `db`: the database a DWG record is read into.
  template <class Io, class Store>
  static void fields(Io& io, Store& store, AcDbDatabase* db = nullptr) {
    if constexpr (Io::kReading) {
      store.clearMeshes();
      readLists(io, store);
      // The companion refills the catalogue at its next access.
      if constexpr (!Io::kDxf)
        if (db != nullptr && db == acdbHostApplicationServices()->workingDatabase())
          TRV_CStliTab::resetVersionOfWorking();
      readStandardMeshes(io, store);
    } else {
      LimaMap lists;
      ZeimaMap drawings;
      store.meshesToWrite(io.filerType(), lists, drawings);
      io.count(90, static_cast<Adesk::Int32>(lists.size()));
      for (const auto& entry : lists) io.nested(TRV_Unversioned{entry.second});
      io.count(90, static_cast<Adesk::Int32>(drawings.size()));
      for (const auto& entry : drawings) io.nested(*entry.second);
      const std::vector<int> known = store.standardMeshesToWrite();
      io.count(90, static_cast<Adesk::Int32>(known.size()));
      for (int index : known) io.nested(TRV_CStliTab::instance()->getMesh(index));
    }
    Adesk::Int32 endMarker = kEndMarker;  // read, not compared
    io.int32(90, endMarker);
  }

  // The list and drawing meshes, each stored once read whole.
  template <class Io>
  static void readLists(Io& io, TRV_CAllLima& store) {
    Adesk::Int32 count = 0;
    io.count(90, count);
    for (Adesk::Int32 i = 0; i < count && io.ok(); ++i) {
      TRV_CLimaData mesh;
      TRV_Unversioned record{mesh};
      io.nested(record);
      if (io.ok()) store.m_LimaData[mesh.getName()] = mesh;
    }
    count = 0;
    io.count(90, count);
    for (Adesk::Int32 i = 0; i < count && io.ok(); ++i) {
      auto mesh = std::make_unique<TRV_CDrawingMesh>(nullptr);
      io.nested(*mesh);
      if (io.ok()) store.addZeimaData(mesh.release());
    }
  }

  // The standard meshes join the catalogue, but not from an undo record.
  template <class Io>
  static void readStandardMeshes(Io& io, TRV_CAllLima& store) {
    Adesk::Int32 count = 0;
    io.count(90, count);
    for (Adesk::Int32 i = 0; i < count && io.ok(); ++i) {
      TRV_STLI mesh;
      io.nested(mesh);
      if (io.ok() && io.filerType() != AcDb::kUndoFiler) store.keepReadStandardMesh(mesh);
    }
  }
};

Acad::ErrorStatus TRV_CAllLima::dwgOutFields(AcDbDwgFiler* filer) const { return trvNestedOut<Record>(*this, filer); }

Acad::ErrorStatus TRV_CAllLima::dwgInFields(AcDbDwgFiler* filer, long version, AcDbDatabase* db) {
  TRV_DwgIn io(filer, Record::kSource);
  io.assumeVersion(version);
  Record::fields(io, *this, db);
  return io.status();
}

Acad::ErrorStatus TRV_CAllLima::dxfOutFields(AcDbDxfFiler* filer) const { return trvNestedOut<Record>(*this, filer); }

Acad::ErrorStatus TRV_CAllLima::dxfInFields(AcDbDxfFiler* filer, long version) {
  return trvNestedIn<Record>(*this, filer, version);
}
