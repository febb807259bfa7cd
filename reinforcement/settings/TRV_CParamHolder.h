#pragma once
// A holder object of a drawing's parameters: it has no data of its own, and its records
// are those of the parameters of its database (or, while it is in no database, of its own
// copy; see TRV_CHeldParams). The holders differ only in what Traits gives:
//   kSubclass          the DXF subclass marker
//   DwgReaderOpen      the open assertion of the DWG reader (TRV_ReadOpen or TRV_WriteOpen)
//   kDwgReaderFailure  the DWG reader's status when an exception ends it
//   kBaseReadSource    the source named in the box when the base record does not read;
//                      null: the base record's status is not looked at
//   kMarkerWriteSource the source named in the box when the subclass marker does not
//                      write; null: not looked at
//   kSkipR12Dxf        whether the DXF writer writes nothing into an R12 DXF file
// A DXF record without the subclass marker, or with another class's, is refused as damaged
// (and so kept as a proxy) rather than leaving the parameters as they are.
#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObject.h"
#include "TRV_CHeldParams.h"
#include "trv_linksread.h"
#include "trv_modulefunctions.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"

template <class Params, class Traits>
class TRV_CParamHolder : public AcDbObject {
 public:
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    return trvGuardedRecord(this, typename Traits::DwgReaderOpen{}, Traits::kDwgReaderFailure, [&] {
      const Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
      if (Traits::kBaseReadSource != nullptr) trvCheckFiling(es, Traits::kBaseReadSource);
      // A database-engine host reads drawings that are not the working one.
      AcDbHostApplicationServices* services = acdbHostApplicationServices();
      if (services->prodcode() == AcDbHostApplicationServices::kProd_AcDb &&
          filer->filerType() == AcDb::kFileFiler && database() != nullptr)
        services->setWorkingDatabase(database());
      Params* params = m_Params.readTarget(database());
      Acad::ErrorStatus read;
      if constexpr (requires { params->dwgInFields(filer, database()); })
        read = params->dwgInFields(filer, database());
      else
        read = params->dwgInFields(filer);
      trvNoteRecordLinksRead(*this, filer->filerType());
      return read == Acad::eMakeMeProxy ? read : filer->filerStatus();
    });
  }

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    return trvGuardedRecord(this, kTrvReadOpen, [&] {
      AcDbObject::dwgOutFields(filer);
      m_Params.writeSource(database())->dwgOutFields(filer);
      return filer->filerStatus();
    });
  }

  // A newer record stays a proxy here too, so that saving does not replace it.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override {
    return trvGuardedRecord(this, kTrvWriteOpen, [&] {
      if (AcDbObject::dxfInFields(filer) != Acad::eOk) return filer->filerStatus();
      if (!filer->atSubclassData(Traits::kSubclass)) {
        filer->setError(Acad::eBadDxfSequence, "Error: expected subclass marker %s", Traits::kSubclass);
        return Acad::eBadDxfSequence;
      }
      if (m_Params.readTarget(database())->dxfInFields(filer) == Acad::eMakeMeProxy) return Acad::eMakeMeProxy;
      trvNoteRecordLinksRead(*this, filer->filerType());
      return filer->filerStatus();
    });
  }

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override {
    return trvGuardedRecord(this, kTrvReadOpen, [&] {
      if (Traits::kSkipR12Dxf && avoidR12DXFOUT(this, filer)) return Acad::eOk;
      AcDbObject::dxfOutFields(filer);
      const Acad::ErrorStatus marker = filer->writeString(AcDb::kDxfSubclass, Traits::kSubclass);
      if (Traits::kMarkerWriteSource != nullptr) trvCheckFiling(marker, Traits::kMarkerWriteSource);
      m_Params.writeSource(database())->dxfOutFields(filer);
      return filer->filerStatus();
    });
  }

  // A copy made outside any database (clone, deep clone, wblock clone) hands the parameters
  // it read to the database it was added to when it is first closed there.
  Acad::ErrorStatus subClose() override {
    m_Params.adopt(database());
    return AcDbObject::subClose();
  }

 private:
  TRV_CHeldParams<Params> m_Params;
};
