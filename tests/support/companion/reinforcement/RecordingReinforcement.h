/*
 * The doubles are built in layers: CallLog keeps the names, RecordingEntitySlots adds the common
 * entity operations on top of an interface, RecordingGripSlots adds typed grip operations, and the
 * concrete classes add what is particular to their interface. The mesh field double joins its
 * interface and the log directly. Installed wraps a double and registers it with the owning class.
 * A test sets answers and hooks, runs the code under test, then reads the log and the recorded
 * arguments; this state belongs to each double and is not shared between them.
 */
#pragma once
// The companion application's interfaces of the reinforcement module as recording doubles.
// Each records the names of its own operations in call order; what an operation does beyond
// that a test sets through the public hooks. The Installed... types install themselves
// for their lifetime.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "ScopedInstall.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CAddition2ARX.h"
#include "TRV_CAdditions.h"
#include "TRV_CBMGrid.h"
#include "TRV_CBMGrid2ARX.h"
#include "TRV_CBarMark.h"
#include "TRV_CBarMark2ARX.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_CRcBMStVar2ARX.h"
#include "TRV_CRcStyle.h"
#include "TRV_CViewObject.h"
#include "TRV_CViewObject2ARX.h"

namespace companion {

// Base of the doubles, keeping repeated names as separate entries. Recording is protected, so a
// test can read and clear the log but not write to it.
class CallLog {
 public:
  // A reference to the live log: it grows with later calls and is emptied by clear, so copy it to
  // compare before and after.
  const std::vector<std::string>& calls() const { return m_calls; }
  int count(const std::string& name) const;
  // Empties the names only; marks, points, locked databases and other recorded arguments stay, so
  // after a clear they may cover more calls than the log.
  void clear() { m_calls.clear(); }

 protected:
  void record(const char* name) { m_calls.emplace_back(name); }

 private:
  std::vector<std::string> m_calls;
};

// The entity slots that the module forwards to an interface, recorded by name; each answers
// `entityStatus`.
template <typename Interface>
class RecordingEntitySlots : public Interface, public CallLog {
 public:
  using Interface::getGripPoints;
  using Interface::moveGripPointsAt;

  void infoEdit(AcDbEntity*) const override { note("infoEdit"); }
  // Shares enabled with trviExplodeEnabled, so a test cannot give the two slots different answers
  // at one time.
  int infoEditMultiEnabled(const AcDbEntity*, const AcDbObjectIdArray&) const override {
    note("infoEditMultiEnabled");
    return enabled;
  }
  int trviExplodeEnabled(const AcDbEntity*) const override {
    note("trviExplodeEnabled");
    return enabled;
  }
  Acad::ErrorStatus audit(AcDbObject*, AcDbAuditInfo*) override { return answer("audit"); }
  // The replacement object, its id and the int are reference parameters that stay as the caller
  // set them, even when the status is eOk.
  Acad::ErrorStatus decomposeForSave(AcDbObject*, AcDb::AcDbDwgVersion, AcDbObject*&,
                                     AcDbObjectId&, int&) override {
    return answer("decomposeForSave");
  }
  Acad::ErrorStatus subErase(AcDbObject*, int) override { return answer("subErase"); }
  Acad::ErrorStatus explode(const AcDbEntity*, AcDbVoidPtrArray&) override {
    return answer("explode");
  }
  Acad::ErrorStatus getStretchPoints(const AcDbEntity*, AcGePoint3dArray&) override {
    return answer("getStretchPoints");
  }
  Acad::ErrorStatus moveStretchPointsAt(AcDbEntity*, const AcDbIntArray&,
                                        const AcGeVector3d&) override {
    return answer("moveStretchPointsAt");
  }
  Acad::ErrorStatus transformBy(AcDbEntity*, const AcGeMatrix3d&) override {
    return answer("transformBy");
  }

  // One status for all slots that go through answer: setting it to an error for one step makes
  // audit, explode, transformBy and the rest fail alike until it is set back.
  Acad::ErrorStatus entityStatus = Acad::eOk;
  int enabled = 1;

 protected:
  Acad::ErrorStatus answer(const char* name) {
    record(name);
    return entityStatus;
  }
  // The context-menu slots are const.
  void note(const char* name) const { const_cast<RecordingEntitySlots*>(this)->record(name); }
};

// The grip-data forms of the grip operations, for an interface over entities of type Entity.
template <typename Interface, typename Entity>
class RecordingGripSlots : public RecordingEntitySlots<Interface> {
 public:
  using RecordingEntitySlots<Interface>::getGripPoints;
  using RecordingEntitySlots<Interface>::moveGripPointsAt;

  Acad::ErrorStatus getGripPoints(Entity*, AcDbGripDataPtrArray&, double, int,
                                  const AcGeVector3d&, int) override {
    // The base class depends on a template parameter, so its members are found only through
    // this->.
    return this->answer("getGripPoints");
  }
  Acad::ErrorStatus moveGripPointsAt(Entity*, const AcDbIntArray& indices, const AcGeVector3d&,
                                     int) override {
    movedIndices = indices;
    return this->answer("moveGripPointsAt");
  }

  // Holds the last grip move only: moves with {0, 1} and then {3} leave {3}, while the log has two
  // entries.
  AcDbIntArray movedIndices;
};

// The operations of its own that receive a mark each add one entry to marks, in step with their
// names: labelChanged on A and then redrawChildren on B gives A, B. The style and parameter
// operations and the inherited slots add none, so an index into the log is not an index into
// marks.
class RecordingBarMark : public RecordingEntitySlots<TRV_CBarMark2ARX> {
 public:
  const CString& getRcStyleLayer(const TRV_CRcStyle* style) override;
  void initRcStyleDefaults(TRV_CRcStyle* style, int styleType) override;
  void initRcParam(TRV_CRcParam* param) override;
  void prepareRcStyles() override;
  void labelChanged(TRV_CBarMark* mark, int first, int second) override;
  int likeMeshPlaced(const TRV_CBarMark* mark, const TRV_CMeshPlaced& placed, int n) override;
  int likeBarMark(const TRV_CBarMark* mark, const TRV_CBarMark& other, int n) override;
  void listBendingForm(const TRV_CBarMark* mark, int first, int second) override;
  void redrawChildren(TRV_CBarMark* mark) override;
  void origViewDrawn(TRV_CBarMark* mark) override;

  CString layer = "COMPANION_LAYER";
  int likeAnswer = 1;
  // The marks the mark operations were given, in call order.
  std::vector<const TRV_CBarMark*> marks;
  std::function<void(TRV_CRcStyle*, TRV_CRcStyle::StyleType)> onInitRcStyleDefaults;
  // Runs inside initRcParam; a companion usually fills the parameters and calls init.
  std::function<void(TRV_CRcParam*)> onInitRcParam;
};

// Most of its answers are plain members that the test sets beforehand; the offset curve operations
// follow entityStatus instead, as the inherited status slots do.
class RecordingViewObject : public RecordingGripSlots<TRV_CViewObject2ARX, TRV_CRcBMView> {
 public:
  void assertRcParamWrite() override;
  void steelGradeText(CString& text, int flag) override;
  void rcParamStringsRead() override;
  void prepareRcParamStrings() override;
  Acad::ErrorStatus getOffsetCurves(const TRV_CViewObject* view, double distance,
                                    AcDbVoidPtrArray& curves) override;
  Acad::ErrorStatus getOffsetCurvesBM(const TRV_CRcBMView* view, double distance,
                                      AcDbVoidPtrArray& curves) override;
  int drawVeto() override;
  void purgeReferences(const TRV_CViewObject* view, AcDbDwgFiler* filer) override;
  int saveCode() override;
  AcDbObjectId defaultRcStyleId(const TRV_CViewObject* view) override;
  AcDbObjectId defaultMeshStyleId(const TRV_CViewObject* view) override;
  CString activeCommand() override;
  CString currentCommand() override;
  const TRV_CRcStyle* initialRcStyle(const TRV_CViewObject* view) override;
  const TRV_CMeshStyle* initialMeshStyle(const TRV_CViewObject* view) override;
  CString rcStyleName(const TRV_CRcStyle* style) override;
  CString meshStyleName(const TRV_CMeshStyle* style) override;
  void rcStyleNamed(TRV_CViewObject* view, const CString& name) override;
  void styleIdChanged(TRV_CViewObject* view, int flag) override;
  double bendingRollRadius(double diameter, const CString& material, int flag) override;
  // The array bound has no effect: the parameter is a pointer, which is why the definition can
  // spell it AcGePoint3d*.
  void drawArrows(const TRV_CViewObject* view, AcGiCommonDraw* draw, AcGePoint3d pts[2]) override;
  int drawSectionSoB() override;
  int drawSectionBarArrow(const TRV_CViewObject* parent) override;

  CString steelGrade = "B500B";
  int veto = 0;
  int sectionAnswer = 0;
  int sectionBarArrowAnswer = 0;
  int code = 24;
  CString activeCommandName;
  CString currentCommandName;
  AcDbObjectId defaultRcStyle;
  AcDbObjectId defaultMeshStyle;
  // Not owned and null until set; the style must stay alive for as long as it may be asked for.
  const TRV_CRcStyle* initialRc = nullptr;
  const TRV_CMeshStyle* initialMesh = nullptr;
  CString styleName = "COMPANION_STYLE";
  double bendingRadius = 0.05;
  std::function<void()> onPrepareRcParamStrings;
};

// Built directly on its interface and the log, so it has no entityStatus or enabled: the grip
// operations answer eOk, and only getOsnapPoints has a status to set.
class RecordingMeshField : public TRV_CMeshField2ARX, public CallLog {
 public:
  using TRV_CMeshField2ARX::getGripPoints;
  using TRV_CMeshField2ARX::moveGripPointsAt;

  Acad::ErrorStatus getGripPoints(TRV_CAcMeshField* field, AcDbGripDataPtrArray& grips,
                                  double curViewUnitSize, int gripSize,
                                  const AcGeVector3d& curViewDir, int bitflags) override;
  Acad::ErrorStatus getOsnapPoints(const AcDbEntity* entity, AcDb::OsnapMode mode, int gsMarker,
                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                   const AcGeMatrix3d& viewTransform, AcGePoint3dArray& points,
                                   AcDbIntArray& geomIds) override;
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

  // What getOsnapPoints appends and answers, and what it was last given.
  std::vector<AcGePoint3d> osnapPoints;
  // Answered after the points were appended, so an error status can come with points.
  Acad::ErrorStatus osnapStatus = Acad::eOk;
  const AcDbEntity* osnapEntity = nullptr;
  AcDb::OsnapMode osnapMode = AcDb::kOsModeEnd;
  int osnapMarker = 0;
  AcGePoint3d osnapPick, osnapLast;
  // The grips getGripPoints hands out (the caller deletes them), and what the last grip
  // move was given (the application data live no longer than the call).
  std::vector<AcGePoint3d> gripPoints;
  // A move of grips {0, 2} whose application data carry 5 and 7 gives {0, 2} here and {5, 7} in
  // movedAppDataIndices.
  AcDbIntArray movedIndices;
  std::vector<int> movedAppDataIndices;  // the indices the application data carried
  AcDbObjectId currentViewport;
  CString meshStyleLayer = "COMPANION_MESH_LAYER";
  CString meshGrade = "B500A";
  CString concreteGrade = "C30/37";
  // Not owned; getStliTab answers this pointer as it is, and fillStliTab does not set it.
  TRV_CStliTab* stliTab = nullptr;
  // The databases the lock operations were given, in order (null for the current one).
  std::vector<const AcDbDatabase*> lockedDatabases;
  // Hooks are optional; with one unset its operation is recorded and leaves the arguments alone.
  // They run inside the call, so what they do is complete before the caller goes on.
  std::function<void(TRV_CMesh*, const CString*, const CString*)> onInitMesh;
  std::function<void(TRV_CMeshStyle*, TRV_CMeshStyle::StyleType)> onInitMeshStyle;
  std::function<void(TRV_CMeshParam*, AcDbDatabase*)> onInitMeshParam;
  std::function<void(TRV_CStliTab*)> onFillStliTab;
  std::function<void(TRV_CAllLima*)> onCreateProjectData;
  std::function<void(TRV_CProjectData**)> onDeleteProjectData;
};

// Needs nothing of its own: the inherited slots record, answer entityStatus or enabled, and keep
// the moved indices.
class RecordingAddition : public RecordingGripSlots<TRV_CAddition2ARX, TRV_CAdditions> {};

class RecordingStVar : public RecordingGripSlots<TRV_CRcBMStVar2ARX, TRV_CRcBMStVar> {};

class RecordingGrid : public RecordingGripSlots<TRV_CBMGrid2ARX, TRV_CBMGrid> {
 public:
  // Stored by value, so the point stays readable after the call; the grid itself is not kept.
  void pointNotice(TRV_CBMGrid*, const AcGePoint3d& point) override {
    record("pointNotice");
    points.push_back(point);
  }

  std::vector<AcGePoint3d> points;
};

// A recording interface that installs itself through its owning class for its lifetime.
template <typename Recording, typename Owner>
class Installed : public Recording {
  using Interface = std::remove_pointer_t<decltype(Owner::getProtExt())>;

 private:
  // As a member of the derived class this is built after the whole Recording base and destroyed
  // before it, so the owner is not given a double whose base is unbuilt or already gone. Each
  // install puts back what it found, so nested ones must end in reverse order: with A and then B
  // installed, ending B restores A, and ending A restores what came before.
  ScopedInstall<Interface> m_install{this, &Owner::getProtExt, &Owner::setProtExt};
};

using InstalledBarMark = Installed<RecordingBarMark, TRV_CBarMark>;
using InstalledViewObject = Installed<RecordingViewObject, TRV_CViewObject>;
using InstalledMeshField = Installed<RecordingMeshField, TRV_CAcMeshField>;
using InstalledAddition = Installed<RecordingAddition, TRV_CAdditions>;
using InstalledStVar = Installed<RecordingStVar, TRV_CRcBMStVar>;
using InstalledGrid = Installed<RecordingGrid, TRV_CBMGrid>;

}  // namespace companion
