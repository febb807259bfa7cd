#pragma once
// The companion application's interfaces of the reinforcement module as recording doubles.
// Each records the names of its own operations in call order; what an operation does beyond
// that a test sets through the public hooks. The Installed... classes install themselves
// for their lifetime.
#include <functional>
#include <string>
#include <vector>

#include "ScopedInstall.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CBarMark2ARX.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcStyle.h"
#include "TRV_CViewObject.h"
#include "TRV_CViewObject2ARX.h"

namespace companion {

class CallLog {
 public:
  const std::vector<std::string>& calls() const { return m_calls; }
  int count(const std::string& name) const;
  void clear() { m_calls.clear(); }

 protected:
  void record(const char* name) { m_calls.emplace_back(name); }

 private:
  std::vector<std::string> m_calls;
};

class RecordingBarMark : public TRV_CBarMark2ARX, public CallLog {
 public:
  const CString& getRcStyleLayer(const TRV_CRcStyle* style) override;
  void initRcStyleDefaults(TRV_CRcStyle* style, int styleType) override;
  void initRcParam(TRV_CRcParam* param) override;
  void prepareRcStyles() override;

  CString layer = "COMPANION_LAYER";
  std::function<void(TRV_CRcStyle*, TRV_CRcStyle::StyleType)> onInitRcStyleDefaults;
  // Runs inside initRcParam; a companion usually fills the parameters and calls init.
  std::function<void(TRV_CRcParam*)> onInitRcParam;
};

class RecordingViewObject : public TRV_CViewObject2ARX, public CallLog {
 public:
  void assertRcParamWrite() override;
  void steelGradeText(CString& text, int flag) override;
  void rcParamStringsRead() override;
  void prepareRcParamStrings() override;

  CString steelGrade = "B500B";
  std::function<void()> onPrepareRcParamStrings;
};

class RecordingMeshField : public TRV_CMeshField2ARX, public CallLog {
 public:
  using TRV_CMeshField2ARX::getGripPoints;
  using TRV_CMeshField2ARX::moveGripPointsAt;

  Acad::ErrorStatus getGripPoints(TRV_CAcMeshField* field, AcDbGripDataPtrArray& grips,
                                  double curViewUnitSize, int gripSize,
                                  const AcGeVector3d& curViewDir, int bitflags) override;
  void unusedOperation() override;
  Acad::ErrorStatus moveGripPointsAt(TRV_CAcMeshField* field, const AcDbIntArray& indices,
                                     const AcGeVector3d& offset, int bitflags,
                                     const AcDbVoidPtrArray& appData) override;
  void createProjectData(TRV_CAllLima* store) override;
  void notifyMeshParamWrite() override;
  void deleteProjectData(TRV_CProjectData** projectData) override;
  void drawImageElement(TRV_CImage* image, Adesk::Int16 kind, const TRV_CElemDiam* element) override;
  void destroyImage() override;
  AcDbObjectId getCurViewportId() override;
  void getDistLabel(TRV_CAcMeshField* field, const AcGePoint3d* labelPoints, double& distance,
                    const AcGiCommonDraw* draw) override;
  CString getMeshStyleLayer(const TRV_CMeshStyle* style) override;
  TRV_CStliTab* getStliTab() override;
  void importMeshStyle(TRV_CAcMeshField* field) override;
  int reInitRectangular(TRV_CAcMeshField* field) override;
  int like(const TRV_CMeshPlaced& mesh, const TRV_CMeshPlaced& other, int flag) override;
  int diameterToPopup(TRV_CListenMatte_DCL* dialog, double diameter) override;
  double popupToDiameter(TRV_CListenMatte_DCL* dialog, int index) override;
  void runCommand(const CString& text) override;
  void lockDocument(const AcDbDatabase* db) override;
  void lockCurrentDocument() override;
  void unlockDocument() override;
  void getMeshGradeText(CString& text, int flag) override;
  void getConcreteGradeText(CString& text, int flag) override;
  void initMeshStyle(TRV_CMeshStyle* style, int styleType) override;
  void initMesh(TRV_CMesh* mesh, const CString* type, const CString* material,
                const double* maxLength, const double* maxWidth) override;
  void initMeshParam(TRV_CMeshParam* param, AcDbDatabase* db) override;
  void fillStliTab(TRV_CStliTab* table) override;

  AcDbObjectId currentViewport;
  CString meshStyleLayer = "COMPANION_MESH_LAYER";
  CString meshGrade = "B500A";
  CString concreteGrade = "C30/37";
  TRV_CStliTab* stliTab = nullptr;
  // The databases the lock operations were given, in order (null for the current one).
  std::vector<const AcDbDatabase*> lockedDatabases;
  std::function<void(TRV_CMesh*, const CString*, const CString*)> onInitMesh;
  std::function<void(TRV_CMeshStyle*, TRV_CMeshStyle::StyleType)> onInitMeshStyle;
  std::function<void(TRV_CMeshParam*, AcDbDatabase*)> onInitMeshParam;
  std::function<void(TRV_CStliTab*)> onFillStliTab;
  std::function<void(TRV_CAllLima*)> onCreateProjectData;
  std::function<void(TRV_CProjectData**)> onDeleteProjectData;
};

class InstalledBarMark : public RecordingBarMark {
 private:
  ScopedInstall<TRV_CBarMark2ARX> m_install{this, &TRV_CBarMark::getProtExt,
                                            &TRV_CBarMark::setProtExt};
};

class InstalledViewObject : public RecordingViewObject {
 private:
  ScopedInstall<TRV_CViewObject2ARX> m_install{this, &TRV_CViewObject::getProtExt,
                                               &TRV_CViewObject::setProtExt};
};

class InstalledMeshField : public RecordingMeshField {
 private:
  ScopedInstall<TRV_CMeshField2ARX> m_install{this, &TRV_CAcMeshField::getProtExt,
                                              &TRV_CAcMeshField::setProtExt};
};

}  // namespace companion
