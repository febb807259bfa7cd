#pragma once
#include "HostApi.h"

class AcDbDatabase;
class AcDbLayoutManager;

// The host's services to the database layer: the working database (which keys all
// per-drawing state and may be null) and the product the host is.
class HOST_API AcDbHostApplicationServices {
 public:
  enum ProdIdCode : int {
    kProd_ACAD = 1,
    kProd_LT = 2,
    kProd_OEM = 3,
    kProd_AcDb = 4,  // a drawing-database engine without the CAD application
  };

  AcDbHostApplicationServices() = default;
  virtual ~AcDbHostApplicationServices();

  AcDbDatabase* workingDatabase() const { return m_workingDatabase; }
  void setWorkingDatabase(AcDbDatabase* db) { m_workingDatabase = db; }

  virtual ProdIdCode prodcode() const { return m_prodcode; }
  void setProdcode(ProdIdCode code) { m_prodcode = code; }

  // The layouts of the drawings (AcDbLayoutManager.h).
  AcDbLayoutManager* layoutManager() const;

 private:
  AcDbDatabase* m_workingDatabase = nullptr;
  ProdIdCode m_prodcode = kProd_ACAD;
};

HOST_API AcDbHostApplicationServices* acdbHostApplicationServices();

// The current drawing's database: the working database.
HOST_API AcDbDatabase* acdbCurDwg();
