/*
 * Describes a viewport to drawing code, mostly with fixed answers: identity transforms and a view
 * direction along Z. Construction copies the id and the perspective flag from the viewport entity,
 * then opens the active viewport record for read and holds it open until the destructor closes it.
 * Failed host calls are reported through a box that may throw, which decides the order of closing
 * and reporting.
 */
#include "TRV_CGiViewport.h"

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbViewport.h"
#include "AcRxClass.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"
#include "trv_setupaccess.h"

AcRxClass* TRV_CGiViewport::gpDesc = nullptr;
AcRxClass* TRV_CGiViewport::desc() { return hostLookupClassDesc("TRV_CGiViewport", &TRV_CGiViewport::gpDesc); }
AcRxClass* TRV_CGiViewport::isA() const { return TRV_CGiViewport::desc(); }
HOST_RX_DEFINE_RXINIT_NAME_ONLY(TRV_CGiViewport, AcGiViewport)

namespace {
constexpr const char* kSource = "TRVVPDRAW";

// Answers true for a failure, so that a caller can report and branch in one expression. It returns
// at all only if the box does not throw.
bool reportFailure(Acad::ErrorStatus es, int line) {
  if (es == Acad::eOk) return false;
  trvAssertFailed(acadErrorStatusText(es), kSource, line);
  return true;
}
}  // namespace

TRV_CGiViewport::TRV_CGiViewport(const AcDbObjectId& viewportId) {
  // A null id ends construction before anything is opened, so there is no record for the
  // destructor to close.
  if (viewportId.isNull()) return;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  TRV_DAVTransactionManager scope(db);
  AcDbObject* obj = nullptr;
  if (!reportFailure(scope.getObject(obj, viewportId, AcDb::kForRead, false, 1), __LINE__)) {
    // Copied now: the entity was opened in a transaction that may end before this object.
    if (const AcDbViewport* viewport = AcDbViewport::cast(obj)) {
      m_ViewportId = viewportId;
      m_bPerspective = viewport->isPerspectiveOn();
    }
  }
  if (db == nullptr) return;
  AcDbViewportTable* table = nullptr;
  if (reportFailure(db->getViewportTable(table, AcDb::kForRead), __LINE__)) return;
  // Both closed before a box can throw: this destructor does not run when the constructor
  // is left by an Abort.
  const Acad::ErrorStatus lookup = table->getAt("*ACTIVE", m_pActiveRecord, AcDb::kForRead);
  const Acad::ErrorStatus closed = table->close();
  try {
    reportFailure(lookup, __LINE__);
    reportFailure(closed, __LINE__);
  } catch (...) {
    // Only a successful lookup leaves a record to close. Its status is dropped, since an exception
    // is already on its way out.
    if (lookup == Acad::eOk && m_pActiveRecord != nullptr) m_pActiveRecord->close();
    m_pActiveRecord = nullptr;
    throw;
  }
}

// The box may throw on Abort; nothing may leave a destructor.
TRV_CGiViewport::~TRV_CGiViewport() {
  if (m_pActiveRecord == nullptr) return;
  try {
    reportFailure(m_pActiveRecord->close(), __LINE__);
  } catch (...) {
  }
}

void TRV_CGiViewport::getModelToEyeTransform(AcGeMatrix3d& xform) const { xform.setToIdentity(); }
void TRV_CGiViewport::getEyeToModelTransform(AcGeMatrix3d& xform) const { xform.setToIdentity(); }
void TRV_CGiViewport::getWorldToEyeTransform(AcGeMatrix3d& xform) const { xform.setToIdentity(); }
void TRV_CGiViewport::getEyeToWorldTransform(AcGeMatrix3d& xform) const { xform.setToIdentity(); }

void TRV_CGiViewport::getNumPixelsInUnitSquare(const AcGePoint3d&, AcGePoint2d& pixelArea, bool) const {
  // The density is 1000 scaled by the units of the working database, the same in both directions
  // and for every point.
  const double v = trv_scaleFacToMeter(1000.0, acdbHostApplicationServices()->workingDatabase());
  pixelArea.set(v, v);
}

// The id is set only when the constructor could open an AcDbViewport.
Adesk::Int32 TRV_CGiViewport::viewportId() const { return m_ViewportId.asOldId(); }

AcGeVector3d TRV_CGiViewport::viewDir() const { return AcGeVector3d::kZAxis; }
