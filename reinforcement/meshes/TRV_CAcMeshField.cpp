/*
 * Sets up and tears down a mesh field, a polyline entity that holds rows of laid meshes, and keeps
 * the queues in which fields wait for later work. The constructor leaves a field with one row and
 * a placeholder outline. Fields are queued under their own drawing for dimension correction or
 * re-initialisation; the queues hold bare pointers, so the destructor has to withdraw the field
 * from them. Load state, label changes and redraws are passed on to TRV_CModuleState. On loading,
 * the file also hands the bar views the functions they need from the meshes.
 */
#include "TRV_CAcMeshField.h"

#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTableRecord.h"
#include "AcUt.h"
#include "TRV_CDrawingMesh.h"
#include "TRV_CExtractAdds.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CPM.h"
#include "TRV_CRcParam.h"
#include "TRV_DAVTransactionManager.h"
#include "TRV_CViewObject.h"
#include "trv_barfunctions.h"
#include "trv_stirrupdims.h"
#include "trv_meshblock.h"
#include "trv_meshframes.h"
#include "trv_meshfunctions.h"
#include "trv_meshgeometry.h"
#include "trv_meshstyles.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"

HOST_RX_DEFINE_MEMBERS(TRV_CAcMeshField);
HOST_RX_DEFINE_RXINIT(TRV_CAcMeshField, AcDbPolyline, 25, 76, 0, "TRV_B_REINFORCEMENT_MESH",
                      "VEDEDERI_ROD");

// The exported names of the module-wide state; the state itself lives low in the module.
TRV_CDocData<int>& TRV_CAcMeshField::ms_LoadComplete = TRV_CModuleState::ms_LoadComplete;
// A reference, not a second value: a change through either name is seen through the other.
TRV_CDocData<int>& TRV_CAcMeshField::ms_BEditActive = TRV_CModuleState::ms_BEditActive;
TRV_CDocData<std::set<TRV_CAcMeshField::LabelChange>>& TRV_CAcMeshField::ms_Labels2Change =
    TRV_CModuleState::ms_Labels2Change;
TRV_CDocData<std::set<AcDbObjectId>>& TRV_CAcMeshField::ms_Objects2Redraw = TRV_CModuleState::ms_Objects2Redraw;
TRV_CDocData<std::set<AcDbObjectId>>& TRV_CAcMeshField::ms_Blocks2Redraw = TRV_CModuleState::ms_Blocks2Redraw;

// Unlike the per-drawing data above, these plain ints hold one value for all open drawings.
int TRV_CAcMeshField::ms_BlockInsert = 0;
int TRV_CAcMeshField::ms_checkStirrup = 0;
int TRV_CAcMeshField::ms_BGFM = 0;
int TRV_CAcMeshField::ms_DwgIsClosing = 0;

namespace {

TRV_CDocData<int> s_ImportMS TRV_INIT_RC_GLOBAL(25)(0);
// A vector, so a field queued twice is corrected twice; the set below keeps a field once however
// often it is added.
TRV_CDocObjects<std::vector<TRV_CAcMeshField*>> s_MeshCorrDim TRV_INIT_RC_GLOBAL(26);
TRV_CDocObjects<std::set<TRV_CAcMeshField*>> s_PolygonalsToReInit TRV_INIT_RC_GLOBAL(34);

// The queue of the field's own drawing (the working one for a field of none).
AcDbDatabase* drawingOf(const TRV_CAcMeshField* field) {
  return field->database() != nullptr ? field->database() : acdbHostApplicationServices()->workingDatabase();
}

// The bar views' draw frame reads the load state through these; the views cannot include
// the meshes.
const int s_FrameServicesInstalled = [] {
  // Runs while the module loads, before any field exists, so only addresses of static or free
  // functions are handed over.
  TRV_CViewObject::FrameServices services;
  services.getLoadComplete = &TRV_CAcMeshField::getLoadComplete;
  services.setLoadComplete = &TRV_CAcMeshField::setLoadComplete;
  services.getFastLoad = &TRV_CAcMeshField::getFastLoad;
  services.addObject2Redraw = &TRV_CAcMeshField::addObject2Redraw;
  services.getViewportTBCorrection = &trv_GetViewPortTBCorrection;
  services.getNM = &trv_getNM;
  services.calcCutMarker = &trvCalcCutMarker;
  services.recalcNewCutMark = &trvRecalcNewCutMark;
  TRV_CViewObject::setFrameServices(services);
  TRV_CViewObject::TextBlockServices textBlock;
  textBlock.turnTextDir = &turnTextDir;
  textBlock.drawFrame = &drawFrame;
  textBlock.drawMeshBlock = &drawMeshBlock;
  TRV_CViewObject::setTextBlockServices(textBlock);
  return 1;
}();
}  // namespace

// The member m_Mesh is built from the arguments before the body runs, which the lap lengths read
// below rely on.
TRV_CAcMeshField::TRV_CAcMeshField(const CString* type, const CString* material, const double* maxLength,
                                   const double* maxWidth, const int* onlyAsFullMesh)
    : m_Mesh(type, material, maxLength, maxWidth, onlyAsFullMesh) {
  // A field starts as a degenerate outline at the origin; the companion lays it out.
  for (unsigned int index = 0; index < 2; ++index)
    if (addVertexAt(index, AcGePoint2d(0.0, 0.0), 0.0, -1.0, -1.0) != Acad::eOk)
      trvAssertFailed("addVertexAt", kSource, __LINE__);
  // With the normal along Z and elevation 0 the outline lies in the world XY plane.
  if (setNormal(AcGeVector3d(0.0, 0.0, 1.0)) != Acad::eOk) trvAssertFailed("setNormal", kSource, __LINE__);
  setElevation(0.0);
  // The minimum lap in both directions starts at the mesh's own lap length.
  for (int direction = 0; direction < 2; ++direction) m_MinLapLength[direction] = m_Mesh.getLapLength(direction);
  m_MeshRowArray.emplace_back(this);
  // Without a working drawing the current parameters are not asked, and the group keeps its
  // default.
  if (acdbHostApplicationServices()->workingDatabase() != nullptr) m_Group = trvGetRcParam()->getActualGroup();
}

void TRV_CAcMeshField::saveOldGeoValues() {
  // Once a size change is flagged, the saved values stay those from before the first change. With
  // a width of 2 saved and the flag then set, a later call at width 3 leaves m_OldWidth at 2. The
  // flag is not set here, so until a caller sets it each call overwrites the saved values.
  if (m_SizeChanged != 0) return;
  m_OldPtInsert = m_PtInsert;
  m_OldWidth = m_Width;
  m_OldLength = m_Length;
}

int TRV_CAcMeshField::getBEditActive() { return TRV_CModuleState::getBEditActive(); }

void TRV_CAcMeshField::setBEditActive(int active) { TRV_CModuleState::setBEditActive(active); }

void TRV_CAcMeshField::addLabel2Change(const LabelChange& change) { TRV_CModuleState::addLabel2Change(change); }

const std::set<TRV_CAcMeshField::LabelChange>& TRV_CAcMeshField::getLabels2Change() {
  return TRV_CModuleState::getLabels2Change();
}

void TRV_CAcMeshField::clearLabels2Change() { TRV_CModuleState::clearLabels2Change(); }

std::set<CString>& TRV_CAcMeshField::getStaticVisibleLabels() { return TRV_CModuleState::getStaticVisibleLabels(); }

TRV_CAcMeshField::~TRV_CAcMeshField() {
  // The laid meshes go with their rows; the numbering must not keep them.
  if (acdbHostApplicationServices()->workingDatabase() != nullptr) {
    // This has to happen in the destructor's body: the rows are members and are destroyed only
    // after it, so their meshes can still be passed to the numbering here.
    TRV_CPM<TRV_CMeshBarBase>* positions = trv_getPM();
    for (const TRV_CMeshRow& row : m_MeshRowArray)
      for (int index = 0; index < row.getSize(); ++index)
        positions->remove(row[index]);
  }
  // A pointer left in one of these lists would be followed after the field is gone, as meshCorrDim
  // does with its queue.
  s_MeshCorrDim.forget(this);
  s_PolygonalsToReInit.forget(this);
  ms_OldStirrups.forget(this);
  getStaticEraseList().erase(this);
}

int TRV_CAcMeshField::getImportMS() { return s_ImportMS.get(); }

void TRV_CAcMeshField::setImportMS(int import) { s_ImportMS.get() = import; }

void TRV_CAcMeshField::addMeshCorrDim(TRV_CAcMeshField* field) {
  s_MeshCorrDim.get(drawingOf(field)).push_back(field);
}

// Corrects the queued fields in the order they were added, then empties the queue; fields without
// extract adds are skipped and leave it too. Nothing called in the loop may add to this queue,
// because push_back can move the vector's storage under the loop.
void TRV_CAcMeshField::meshCorrDim() {
  std::vector<TRV_CAcMeshField*>& corrections = s_MeshCorrDim.get();
  for (TRV_CAcMeshField* field : corrections) {
    TRV_CExtractAdds* adds = field->m_pExtractAdds.get();
    if (adds == nullptr) continue;
    trvCorrOldDim(field, field->m_nmCorrection, adds->getShape(), adds->getVecDimValuesNc(),
                  adds->getHookValues());
  }
  corrections.clear();
}

int TRV_CAcMeshField::meshCorrDimLength() { return static_cast<int>(s_MeshCorrDim.get().size()); }

void TRV_CAcMeshField::addPolygonalsToReInit(TRV_CAcMeshField* field) {
  s_PolygonalsToReInit.get(drawingOf(field)).insert(field);
}

// The reference is to the live set, so a loop over it must not destroy or queue fields of that
// drawing.
const std::set<TRV_CAcMeshField*>& TRV_CAcMeshField::getPolygonalsToReInit() { return s_PolygonalsToReInit.get(); }

void TRV_CAcMeshField::delPolygonalsToReInit() { s_PolygonalsToReInit.get().clear(); }

// One list for all drawings, built on first use. It does not own the fields; each takes itself out
// when destroyed.
std::set<TRV_CAcMeshField*>& TRV_CAcMeshField::getStaticEraseList() {
  static std::set<TRV_CAcMeshField*> eraseList;
  return eraseList;
}

// Takes ownership and deletes the former adds. The comparison matters when the current pointer is
// passed in again: reset would delete the very object it is meant to keep. Null drops the adds but
// leaves m_IsAStirrup as it was.
void TRV_CAcMeshField::setExtractAdds(TRV_CExtractAdds* adds) {
  if (adds != m_pExtractAdds.get()) m_pExtractAdds.reset(adds);
  if (adds != nullptr) m_IsAStirrup = 1;
}

// Owned in the same way as the extract adds. The link back to the field is renewed even when the
// same mesh is passed in again.
void TRV_CAcMeshField::setDrawingMesh(TRV_CDrawingMesh* mesh) {
  if (mesh != m_pDrawingMesh.get()) m_pDrawingMesh.reset(mesh);
  if (mesh != nullptr) mesh->setMeshField(this);
}

// Only the first row is asked, and a field without rows answers 0.
double TRV_CAcMeshField::getTotalNr(const std::pair<CString, CString>& label) const {
  return m_MeshRowArray.empty() ? 0.0 : m_MeshRowArray.front().getTotalNr(label);
}

// Rows are dropped and added at the end, so the remaining ones keep their content: from 3 rows,
// resize(5) appends two new ones and resize(1) keeps just the first.
void TRV_CAcMeshField::resize(unsigned rows) {
  while (m_MeshRowArray.size() > rows) m_MeshRowArray.pop_back();
  while (m_MeshRowArray.size() < rows) m_MeshRowArray.emplace_back(this);
}

// Null unless the field is a stirrup with at least one row; the first row then supplies the bar
// mark.
const TRV_CBarMark* TRV_CAcMeshField::getExtract() const {
  if (m_IsAStirrup == 0 || m_MeshRowArray.empty()) return nullptr;
  return m_MeshRowArray.front().getExtract();
}

int TRV_CAcMeshField::correctPM(const AcGiCommonDraw* draw) {
  for (TRV_CMeshRow& row : m_MeshRowArray) row.correctPM(draw);
  return 1;
}

void TRV_CAcMeshField::makeEqual(const TRV_CMeshPlaced& model, const TRV_CMeshPlaced& size) {
  for (TRV_CMeshRow& row : m_MeshRowArray) row.makeEqual(model, size);
}

unsigned int TRV_CAcMeshField::nrInBlcRefTbl() const {
  AcDbBlockTableRecord* owner = nullptr;
  if (acdbOpenObject(owner, ownerId(), AcDb::kForRead) != Acad::eOk) return 0;
  AcDbObjectIdArray references;
  owner->getBlockReferenceIds(references);
  owner->close();
  return 0;
}

// The name is kept beside the pointer so that getMeshStyle can find the style again once the
// pointer is no longer live. Null clears both.
void TRV_CAcMeshField::setMeshStyle(TRV_CMeshStyle* style) {
  m_pMeshStyle = style;
  m_MeshStyleName = style != nullptr ? style->getMSObjName() : CString();
}

// The stored pointer may outlive its style, so it is checked with isLive before it is handed out,
// and a stale one is replaced by a lookup by name in the field's drawing. Null is returned as it
// is: after setMeshStyle(nullptr) or a lookup that found nothing, no further lookup is made.
const TRV_CMeshStyle* TRV_CAcMeshField::getMeshStyle() const {
  if (m_pMeshStyle == nullptr || TRV_CMeshStyle::isLive(m_pMeshStyle)) return m_pMeshStyle;
  AcDbDatabase* db = database() != nullptr ? database() : acdbHostApplicationServices()->workingDatabase();
  m_pMeshStyle = get_MeshStyleObj(m_MeshStyleName, db);
  return m_pMeshStyle;
}

int TRV_CAcMeshField::getLoadComplete() { return TRV_CModuleState::getLoadComplete(); }

void TRV_CAcMeshField::setLoadComplete() { TRV_CModuleState::setLoadComplete(); }

// Also installed as a frame service above, so its signature must keep matching that table.
void TRV_CAcMeshField::addObject2Redraw(AcDbEntity* entity) { TRV_CModuleState::addObject2Redraw(entity); }

void TRV_CAcMeshField::redrawObject2Redraw() { TRV_CModuleState::redrawObject2Redraw(); }

void TRV_CAcMeshField::redrawBlocks2Redraw() { TRV_CModuleState::redrawBlocks2Redraw(); }
