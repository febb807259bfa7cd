/*
 * The operations log their names and then follow a few patterns: answer a public member or a fixed
 * value, copy arguments into members for later checks, call a hook if one is set, or do nothing
 * more. Arguments that no member or hook takes are dropped. Hooks run after the name is logged, so
 * calls they cause on the same double appear later in its log. Clearing the log does not reset the
 * other recorded data.
 */
#include "RecordingReinforcement.h"

#include "TRV_CGripAppData.h"

#include <algorithm>

namespace companion {

// Compares whole names with case, so a partial or misspelt name gives 0. After drawVeto, saveCode,
// drawVeto the count of drawVeto is 2.
int CallLog::count(const std::string& name) const {
  return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), name));
}

// ---- bar marks ----

const CString& RecordingBarMark::getRcStyleLayer(const TRV_CRcStyle*) {
  record("getRcStyleLayer");
  // A reference to the member itself, valid only as long as this double; a test that changes layer
  // also changes what holders of the reference see.
  return layer;
}

void RecordingBarMark::initRcStyleDefaults(TRV_CRcStyle* style, int styleType) {
  record("initRcStyleDefaults");
  // An empty std::function would throw bad_function_call, so each hook is tested before it is
  // called.
  if (onInitRcStyleDefaults)
    onInitRcStyleDefaults(style, static_cast<TRV_CRcStyle::StyleType>(styleType));
}

void RecordingBarMark::initRcParam(TRV_CRcParam* param) {
  record("initRcParam");
  if (onInitRcParam) onInitRcParam(param);
}

void RecordingBarMark::prepareRcStyles() { record("prepareRcStyles"); }

void RecordingBarMark::labelChanged(TRV_CBarMark* mark, int, int) {
  record("labelChanged");
  // Kept as a bare pointer: the entry does not keep the mark alive and must not be dereferenced
  // after the mark is gone.
  marks.push_back(mark);
}

int RecordingBarMark::likeMeshPlaced(const TRV_CBarMark* mark, const TRV_CMeshPlaced&, int) {
  record("likeMeshPlaced");
  marks.push_back(mark);
  return likeAnswer;
}

int RecordingBarMark::likeBarMark(const TRV_CBarMark* mark, const TRV_CBarMark&, int) {
  record("likeBarMark");
  marks.push_back(mark);
  return likeAnswer;
}

void RecordingBarMark::listBendingForm(const TRV_CBarMark* mark, int, int) {
  record("listBendingForm");
  marks.push_back(mark);
}

void RecordingBarMark::redrawChildren(TRV_CBarMark* mark) {
  record("redrawChildren");
  marks.push_back(mark);
}

void RecordingBarMark::origViewDrawn(TRV_CBarMark* mark) {
  record("origViewDrawn");
  marks.push_back(mark);
}

// ---- bar views ----

void RecordingViewObject::assertRcParamWrite() { record("assertRcParamWrite"); }

void RecordingViewObject::steelGradeText(CString& text, int) {
  record("steelGradeText");
  text = steelGrade;
}

void RecordingViewObject::rcParamStringsRead() { record("rcParamStringsRead"); }

void RecordingViewObject::prepareRcParamStrings() {
  record("prepareRcParamStrings");
  if (onPrepareRcParamStrings) onPrepareRcParamStrings();
}

Acad::ErrorStatus RecordingViewObject::getOffsetCurves(const TRV_CViewObject*, double,
                                                      AcDbVoidPtrArray&) {
  // Appends no curves whatever the status, so with the default eOk the caller sees success with an
  // unchanged array.
  return answer("getOffsetCurves");
}

Acad::ErrorStatus RecordingViewObject::getOffsetCurvesBM(const TRV_CRcBMView*, double,
                                                        AcDbVoidPtrArray&) {
  return answer("getOffsetCurvesBM");
}

int RecordingViewObject::drawVeto() {
  record("drawVeto");
  return veto;
}

void RecordingViewObject::drawArrows(const TRV_CViewObject*, AcGiCommonDraw*, AcGePoint3d*) { record("drawArrows"); }

int RecordingViewObject::drawSectionSoB() {
  record("drawSectionSoB");
  return sectionAnswer;
}

int RecordingViewObject::drawSectionBarArrow(const TRV_CViewObject*) {
  record("drawSectionBarArrow");
  return sectionBarArrowAnswer;
}

void RecordingViewObject::purgeReferences(const TRV_CViewObject*, AcDbDwgFiler*) {
  record("purgeReferences");
}

int RecordingViewObject::saveCode() {
  record("saveCode");
  return code;
}

AcDbObjectId RecordingViewObject::defaultRcStyleId(const TRV_CViewObject*) {
  record("defaultRcStyleId");
  return defaultRcStyle;
}

AcDbObjectId RecordingViewObject::defaultMeshStyleId(const TRV_CViewObject*) {
  record("defaultMeshStyleId");
  return defaultMeshStyle;
}

CString RecordingViewObject::activeCommand() {
  record("activeCommand");
  return activeCommandName;
}

CString RecordingViewObject::currentCommand() {
  record("currentCommand");
  return currentCommandName;
}

const TRV_CRcStyle* RecordingViewObject::initialRcStyle(const TRV_CViewObject*) {
  record("initialRcStyle");
  return initialRc;
}

const TRV_CMeshStyle* RecordingViewObject::initialMeshStyle(const TRV_CViewObject*) {
  record("initialMeshStyle");
  return initialMesh;
}

CString RecordingViewObject::rcStyleName(const TRV_CRcStyle*) {
  record("rcStyleName");
  return styleName;
}

CString RecordingViewObject::meshStyleName(const TRV_CMeshStyle*) {
  record("meshStyleName");
  return styleName;
}

void RecordingViewObject::rcStyleNamed(TRV_CViewObject*, const CString&) {
  record("rcStyleNamed");
}

void RecordingViewObject::styleIdChanged(TRV_CViewObject*, int) { record("styleIdChanged"); }

double RecordingViewObject::bendingRollRadius(double, const CString&, int) {
  record("bendingRollRadius");
  // The same radius for each diameter, material and flag: 0.012 and 0.028 both give 0.05 by
  // default.
  return bendingRadius;
}

// ---- mesh fields ----

Acad::ErrorStatus RecordingMeshField::getGripPoints(TRV_CAcMeshField*, AcDbGripDataPtrArray& grips, double,
                                                    int, const AcGeVector3d&, int) {
  record("getGripPoints");
  // New grip objects are allocated on each call and carry null application data, so two calls with
  // three points give six separate objects.
  for (const AcGePoint3d& point : gripPoints) grips.append(new AcDbGripData(point, nullptr));
  return Acad::eOk;
}

void RecordingMeshField::unusedOperation() { record("unusedOperation"); }

Acad::ErrorStatus RecordingMeshField::getOsnapPoints(const AcDbEntity* entity, AcDb::OsnapMode mode, int gsMarker,
                                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                     const AcGeMatrix3d&, AcGePoint3dArray& points,
                                                     AcDbIntArray&) {
  record("getOsnapPoints");
  // These fields are overwritten at each call and so describe the latest one; the view transform
  // is not kept.
  osnapEntity = entity;
  osnapMode = mode;
  osnapMarker = gsMarker;
  osnapPick = pickPoint;
  osnapLast = lastPoint;
  // Appended, not assigned: points the caller already had stay in front. This happens even if
  // osnapStatus is an error, and the geometry ids are left untouched.
  for (const AcGePoint3d& point : osnapPoints) points.append(point);
  return osnapStatus;
}

Acad::ErrorStatus RecordingMeshField::moveGripPointsAt(TRV_CAcMeshField*, const AcDbIntArray& indices,
                                                       const AcGeVector3d&, int,
                                                       const AcDbVoidPtrArray& appData) {
  record("moveGripPointsAt");
  movedIndices = indices;
  // Without this the list would mix the indices of successive moves, while movedIndices holds just
  // the last.
  movedAppDataIndices.clear();
  // Every entry must point to a live TRV_CGripAppData, since the cast from a void pointer is
  // unchecked.
  for (int i = 0; i < appData.length(); ++i)
    movedAppDataIndices.push_back(static_cast<const TRV_CGripAppData*>(appData[i])->index());
  return Acad::eOk;
}

void RecordingMeshField::createProjectData(TRV_CAllLima* store) {
  record("createProjectData");
  if (onCreateProjectData) onCreateProjectData(store);
}

void RecordingMeshField::notifyMeshParamWrite() { record("notifyMeshParamWrite"); }

void RecordingMeshField::deleteProjectData(TRV_CProjectData** projectData) {
  record("deleteProjectData");
  // The hook gets the address of the caller's pointer, so it can free the data and set the pointer
  // to null. With no hook nothing is released.
  if (onDeleteProjectData) onDeleteProjectData(projectData);
}

void RecordingMeshField::drawImageElement(TRV_CImage*, Adesk::Int16, const TRV_CElemDiam*) {
  record("drawImageElement");
}

void RecordingMeshField::destroyImage() { record("destroyImage"); }

AcDbObjectId RecordingMeshField::getCurViewportId() {
  record("getCurViewportId");
  return currentViewport;
}

void RecordingMeshField::getDistLabel(TRV_CAcMeshField*, const AcGePoint3d*, double&,
                                      const AcGiCommonDraw*) {
  // The distance keeps the value the caller passed in.
  record("getDistLabel");
}

CString RecordingMeshField::getMeshStyleLayer(const TRV_CMeshStyle*) {
  record("getMeshStyleLayer");
  return meshStyleLayer;
}

TRV_CStliTab* RecordingMeshField::getStliTab() {
  record("getStliTab");
  return stliTab;
}

void RecordingMeshField::importMeshStyle(TRV_CAcMeshField*) { record("importMeshStyle"); }

int RecordingMeshField::reInitRectangular(TRV_CAcMeshField*) {
  record("reInitRectangular");
  return 0;
}

int RecordingMeshField::like(const TRV_CMeshPlaced&, const TRV_CMeshPlaced&, int) {
  record("like");
  return 0;
}

int RecordingMeshField::diameterToPopup(TRV_CListenMatte_DCL*, double) {
  record("diameterToPopup");
  return -1;
}

double RecordingMeshField::popupToDiameter(TRV_CListenMatte_DCL*, int) {
  record("popupToDiameter");
  // The lowest finite double, returned for any index, so it stands well apart from a real
  // diameter.
  return -1.7976931348623157e308;
}

void RecordingMeshField::runCommand(const CString&) { record("runCommand"); }

void RecordingMeshField::lockDocument(const AcDbDatabase* db) {
  record("lockDocument");
  // Locks add entries but unlockDocument removes none: locking db, unlocking, then locking the
  // current document leaves db and null here and three names in the log.
  lockedDatabases.push_back(db);
}

void RecordingMeshField::lockCurrentDocument() {
  record("lockCurrentDocument");
  // A null passed to lockDocument looks the same in this list and differs only in the recorded
  // name.
  lockedDatabases.push_back(nullptr);
}

void RecordingMeshField::unlockDocument() { record("unlockDocument"); }

void RecordingMeshField::getMeshGradeText(CString& text, int) {
  record("getMeshGradeText");
  text = meshGrade;
}

void RecordingMeshField::getConcreteGradeText(CString& text, int) {
  record("getConcreteGradeText");
  text = concreteGrade;
}

void RecordingMeshField::initMeshStyle(TRV_CMeshStyle* style, int styleType) {
  record("initMeshStyle");
  if (onInitMeshStyle) onInitMeshStyle(style, static_cast<TRV_CMeshStyle::StyleType>(styleType));
}

void RecordingMeshField::initMesh(TRV_CMesh* mesh, const CString* type, const CString* material,
                                  const double*, const double*) {
  record("initMesh");
  // The hook sees just the mesh, the type and the material; the two double pointers are not passed
  // on.
  if (onInitMesh) onInitMesh(mesh, type, material);
}

void RecordingMeshField::initMeshParam(TRV_CMeshParam* param, AcDbDatabase* db) {
  record("initMeshParam");
  if (onInitMeshParam) onInitMeshParam(param, db);
}

void RecordingMeshField::fillStliTab(TRV_CStliTab* table) {
  record("fillStliTab");
  if (onFillStliTab) onFillStliTab(table);
}

}  // namespace companion
