#pragma once
// The list-mesh store of a drawing: list meshes (by their bar layout) and drawing meshes
// (as single bars) by name, the names of the standard catalogue meshes the drawing uses and
// the project header of the schedules. It is a member of the drawing's mesh parameters and
// travels with their record, so that a drawing carries the definitions of every mesh it
// uses. Names are compared byte-wise and case-sensitively.
#include <map>
#include <set>
#include <vector>

#include "AcDb.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "CString.h"
#include "TRV_CLimaData.h"
#include "trv_rein_api.h"

class AcDbDatabase;
class AcDbDwgFiler;
class AcDbDxfFiler;
class TRV_CDrawingMesh;
class TRV_CMeshParam;
class TRV_CProjectData;
struct TRV_STLI;

class TRV_REIN_API TRV_CAllLima {
 public:
  // 1 and a copy in `out` when the name is in the store, else 0 and `out` unchanged.
  int getLimaData(const CString& name, TRV_CLimaData& out) const;
  int getZeimaData(const CString& name, TRV_CDrawingMesh& out) const;
  // Append the names in store order; the array is not emptied first.
  void getLimaNames(CStringArray& names) const;
  void getZeimaNames(CStringArray& names) const;
  bool doesLimaExist(const CString& name) const;
  bool doesZeimaExist(const CString& name) const;

  // The project data; while there are none, the companion application is first asked to
  // create them. Null when there still are none.
  TRV_CProjectData* getProjectData();
  // For the companion application: the store owns nothing of the project data, which the
  // companion creates and releases.
  void setProjectData(TRV_CProjectData* projectData) { m_pProjectData = projectData; }

  // Records a standard mesh as used; a stirrup-mesh name is recorded without its suffix.
  void addUsedStdMesh(const CString& meshType);
  const std::set<CString>& getUsedStdMeshes() const { return m_UsedStdMeshes; }

  // For the companion application, which fills the store. Adding replaces an entry of the
  // same name; the store owns the drawing meshes it is given.
  void addLimaData(const TRV_CLimaData& mesh);
  void removeLimaData(const CString& name);
  void addZeimaData(TRV_CDrawingMesh* mesh);
  void removeZeimaData(const CString& name);

  // The record, filed inside the mesh parameters' record with their version. Written to a
  // file, list and drawing meshes that no laid mesh or bar mark uses are left out; every
  // other filer gets them all. Reading replaces the list and drawing meshes.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version, AcDbDatabase* db);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  static constexpr Adesk::Int32 kEndMarker = 34566344;

 private:
  friend class TRV_CMeshParam;
  struct Record;
  // `db` is the database whose mesh parameters hold the store.
  explicit TRV_CAllLima(AcDbDatabase* db = nullptr);
  ~TRV_CAllLima();
  TRV_CAllLima(const TRV_CAllLima&) = delete;
  TRV_CAllLima& operator=(const TRV_CAllLima&) = delete;

  using LimaMap = std::map<CString, TRV_CLimaData>;
  using ZeimaMap = std::map<CString, TRV_CDrawingMesh*>;

  // The names of the meshes that the laid meshes and bar marks of the store's drawing use;
  // false when they cannot be known (the drawing is not the working one).
  bool collectUsedNames(std::set<CString>& names) const;
  // The copies to write: everything, or for a file without the meshes not in use.
  void meshesToWrite(AcDb::FilerType filerType, LimaMap& lists, ZeimaMap& drawings) const;
  // True when no position can say which meshes it uses: then nothing read is left out.
  static bool positionsUnknown();
  // Catalogue indexes of the standard meshes to write: the used ones, and while positions
  // are unknown those the drawing brought.
  std::vector<int> standardMeshesToWrite() const;
  void keepReadStandardMesh(const TRV_STLI& mesh);
  void clearMeshes();

  AcDbDatabase* m_pDb;
  LimaMap m_LimaData;
  ZeimaMap m_ZeimaData;
  TRV_CProjectData* m_pProjectData = nullptr;
  std::set<CString> m_UsedStdMeshes;
  std::set<CString> m_ReadStdMeshes;
};
