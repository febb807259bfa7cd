#include "TRV_CAcMeshField.h"

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTableRecord.h"
#include "AcUt.h"
#include "TRV_CExtractAdds.h"
#include "TRV_CMeshStyle.h"
#include "TRV_DAVTransactionManager.h"
#include "TRV_CViewObject.h"
#include "trv_meshblock.h"
#include "trv_meshframes.h"
#include "trv_meshfunctions.h"
#include "trv_meshstyles.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"

HOST_RX_DEFINE_MEMBERS(TRV_CAcMeshField);
HOST_RX_DEFINE_RXINIT(TRV_CAcMeshField, AcDbPolyline, 25, 76, 0, "TRV_B_REINFORCEMENT_MESH",
                      "VEDEDERI_ROD");

TRV_CMeshField2ARX* TRV_CAcMeshField::ms_pProtExt = nullptr;
int TRV_CAcMeshField::ms_FastLoad = 0;
int TRV_CAcMeshField::ms_TRVU_Active = 0;
TRV_CDocData<int> TRV_CAcMeshField::ms_LoadComplete TRV_INIT_RC_GLOBAL(29)(0);
TRV_CDocData<int> TRV_CAcMeshField::ms_BEditActive TRV_INIT_RC_GLOBAL(30)(0);
TRV_CDocData<std::set<TRV_CAcMeshField::LabelChange>> TRV_CAcMeshField::ms_Labels2Change TRV_INIT_RC_GLOBAL(31);
TRV_CDocData<std::set<AcDbObjectId>> TRV_CAcMeshField::ms_Objects2Redraw TRV_INIT_RC_GLOBAL(32);
TRV_CDocData<std::set<AcDbObjectId>> TRV_CAcMeshField::ms_Blocks2Redraw TRV_INIT_RC_GLOBAL(33);

namespace {
// The bar views' draw frame reads the load state through these; the views cannot include
// the meshes.
const int s_FrameServicesInstalled = [] {
  TRV_CViewObject::FrameServices services;
  services.getLoadComplete = &TRV_CAcMeshField::getLoadComplete;
  services.setLoadComplete = &TRV_CAcMeshField::setLoadComplete;
  services.getFastLoad = &TRV_CAcMeshField::getFastLoad;
  services.addObject2Redraw = &TRV_CAcMeshField::addObject2Redraw;
  services.getViewportTBCorrection = &trv_GetViewPortTBCorrection;
  TRV_CViewObject::setFrameServices(services);
  TRV_CViewObject::TextBlockServices textBlock;
  textBlock.turnTextDir = &turnTextDir;
  textBlock.drawFrame = &drawFrame;
  textBlock.drawMeshBlock = &drawMeshBlock;
  TRV_CViewObject::setTextBlockServices(textBlock);
  return 1;
}();
}  // namespace

TRV_CAcMeshField::TRV_CAcMeshField() = default;

int TRV_CAcMeshField::getBEditActive() { return ms_BEditActive.get(); }

void TRV_CAcMeshField::setBEditActive(int active) { ms_BEditActive.get() = active; }

void TRV_CAcMeshField::addLabel2Change(const LabelChange& change) { ms_Labels2Change.get().insert(change); }

const std::set<TRV_CAcMeshField::LabelChange>& TRV_CAcMeshField::getLabels2Change() {
  return ms_Labels2Change.get();
}

void TRV_CAcMeshField::clearLabels2Change() { ms_Labels2Change.get().clear(); }

std::set<CString>& TRV_CAcMeshField::getStaticVisibleLabels() {
  static TRV_CDocData<std::set<CString>> labels;
  return labels.get();
}

TRV_CAcMeshField::~TRV_CAcMeshField() = default;

void TRV_CAcMeshField::setExtractAdds(TRV_CExtractAdds* adds) {
  if (adds != m_pExtractAdds.get()) m_pExtractAdds.reset(adds);
  if (adds != nullptr) m_IsAStirrup = 1;
}

void TRV_CAcMeshField::setMeshStyle(TRV_CMeshStyle* style) {
  m_pMeshStyle = style;
  m_MeshStyleName = style != nullptr ? style->getMSObjName() : CString();
}

const TRV_CMeshStyle* TRV_CAcMeshField::getMeshStyle() const {
  if (m_pMeshStyle == nullptr || TRV_CMeshStyle::isLive(m_pMeshStyle)) return m_pMeshStyle;
  AcDbDatabase* db = database() != nullptr ? database() : acdbHostApplicationServices()->workingDatabase();
  m_pMeshStyle = get_MeshStyleObj(m_MeshStyleName, db);
  return m_pMeshStyle;
}

int TRV_CAcMeshField::getLoadComplete() { return ms_LoadComplete.get(); }

void TRV_CAcMeshField::setLoadComplete() { ms_LoadComplete.get() = 1; }

void TRV_CAcMeshField::addObject2Redraw(AcDbEntity* entity) {
  AcDbDatabase* db = entity->database();
  if (db == nullptr) return;  // nothing to open again later
  if (!entity->ownerId().isNull()) {
    TRV_DAVTransactionManager scope(db);
    auto* block = trvGetObject<AcDbBlockTableRecord>(scope, entity->ownerId(), AcDb::kForRead);
    if (block != nullptr) {
      const char* name = nullptr;
      block->getName(name);
      const CString blockName(name != nullptr ? name : "");
      if (blockName != "*Model_Space" && blockName != "*Paper_Space")
        ms_Blocks2Redraw.get(db).insert(block->objectId());
    }
  }
  if (!entity->isErased()) ms_Objects2Redraw.get(db).insert(entity->objectId());
}

void TRV_CAcMeshField::redrawObject2Redraw() {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  std::set<AcDbObjectId>& queued = ms_Objects2Redraw.get();
  if (working != nullptr && !working->tilemode()) {
    TRV_DAVTransactionManager scope(working);
    for (const AcDbObjectId& id : queued) {
      AcDbObject* object = nullptr;
      if (scope.getObject(object, id, AcDb::kForWrite) != Acad::eOk) continue;  // gone since
      if (auto* entity = AcDbEntity::cast(object)) entity->recordGraphicsModified(Adesk::kTrue);
    }
  }
  queued.clear();
  redrawBlocks2Redraw();
  setLoadComplete();
}

void TRV_CAcMeshField::redrawBlocks2Redraw() {
  std::set<AcDbObjectId>& queued = ms_Blocks2Redraw.get();
  if (!queued.empty()) {
    TRV_DAVTransactionManager scope;
    for (const AcDbObjectId& id : queued) {
      AcDbObject* object = nullptr;
      if (scope.getObject(object, id, AcDb::kForWrite) != Acad::eOk) continue;  // gone since
      auto* block = AcDbBlockTableRecord::cast(object);
      if (block == nullptr) continue;
      AcDbObjectIdArray references;
      block->getBlockReferenceIds(references);
      for (int i = 0; i < references.length(); ++i) {
        AcDbObject* reference = nullptr;
        const Acad::ErrorStatus es = scope.getObject(reference, references[i], AcDb::kForWrite);
        if (es != Acad::eOk || reference == nullptr) {
          trvAssertFailed(acadErrorStatusText(es), __FILE__, __LINE__);
          continue;
        }
        if (auto* entity = AcDbEntity::cast(reference)) entity->recordGraphicsModified(Adesk::kTrue);
      }
    }
  }
  queued.clear();
}
