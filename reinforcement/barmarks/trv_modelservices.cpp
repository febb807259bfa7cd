/*
 * Stores three tables of function pointers and uses two of them to open database objects as laying
 * lines, layings or bar-mark views. Each setter copies a whole table over the stored one, and its
 * getter returns a reference to that same storage, so a later install shows through references
 * already held. The open functions read the cast from the stored table at call time and pass it to
 * one shared template.
 */
#include "trv_modelservices.h"

#include "TRV_DAVTransactionManager.h"
#include "trv_objectopen.h"

namespace {

// Constant-initialised: the installers of other units may run first.
constinit TRV_LayingServices s_LayingServices;
constinit TRV_BMViewServices s_BMViewServices;
constinit TRV_MeshServices s_MeshServices;

// The object opened through scope as trvGetObject opens it, answered as T by cast (null
// without the cast).
template <typename T>
T* openAs(T* (*cast)(AcDbObject*), TRV_DAVTransactionManager& scope, const AcDbObjectId& id,
          AcDb::OpenMode mode, bool openErased) {
  AcDbObject* object = trvGetObject<AcDbObject>(scope, id, mode, openErased);
  // The object has been opened before the cast is looked at, so the id goes through scope in the
  // requested mode even while no table is installed.
  return object != nullptr && cast != nullptr ? cast(object) : nullptr;
}

}  // namespace

void trvSetLayingServices(const TRV_LayingServices& services) { s_LayingServices = services; }

const TRV_LayingServices& trvLayingServices() { return s_LayingServices; }

void trvSetBMViewServices(const TRV_BMViewServices& services) { s_BMViewServices = services; }

const TRV_BMViewServices& trvBMViewServices() { return s_BMViewServices; }

void trvSetMeshServices(const TRV_MeshServices& services) { s_MeshServices = services; }

const TRV_MeshServices& trvMeshServices() { return s_MeshServices; }

TRV_CRcSLView* trvOpenLayingLine(TRV_DAVTransactionManager& scope, const AcDbObjectId& id, AcDb::OpenMode mode,
                                 bool openErased) {
  return openAs(s_LayingServices.asLayingLine, scope, id, mode, openErased);
}

TRV_CLayingBase* trvOpenLaying(TRV_DAVTransactionManager& scope, const AcDbObjectId& id, AcDb::OpenMode mode,
                               bool openErased) {
  return openAs(s_LayingServices.asLaying, scope, id, mode, openErased);
}

TRV_CRcBMView* trvOpenBMView(TRV_DAVTransactionManager& scope, const AcDbObjectId& id, AcDb::OpenMode mode,
                             bool openErased) {
  return openAs(s_BMViewServices.asBMView, scope, id, mode, openErased);
}
