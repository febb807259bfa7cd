#pragma once
// The common part of the older model objects of a laying: the set list, its sets of bars and
// their single bars. Drawings of older versions keep a laying's data in them; the current
// format keeps it in the laying views. While its DWG record is read each object hands its
// data to its own view (view 0), re-links the views and erases itself, so that none is ever
// saved: the writers write nothing of their own.
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectId.h"
#include <type_traits>

#include "TRV_CRcBase.h"
#include "trv_recordfields.h"
#include "trv_recordframe.h"
#include "trv_rein_api.h"

class TRV_REIN_API TRV_CLegacyBar : public TRV_CRcBase {
 public:
  TRV_CLegacyBar() : TRV_CRcBase(nullptr, TRV_CNBEnums::kNoBlock) {}
  ~TRV_CLegacyBar() override;

  // Nothing is written, not even the entity part.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // The object's own view: entry 0 of its view list; null without one.
  AcDbObjectId getOwnViewId() const { return m_ViewIdList.isEmpty() ? AcDbObjectId() : m_ViewIdList[0]; }
  // The parent of a record older than version 200: a bar mark, set list or set of bars.
  const AcDbObjectId& getParentId() const { return getOldReference(); }

  // Nothing to test.
  virtual void check() const {}

 protected:
  // Erases the object once; a failure raises the assertion box and reading goes on.
  void eraseLegacy(const char* source);

  // The readers, read-only records: the model-object part, then what `Record::fields (io,
  // object)` declares into a `Record` (the class's items, its chunk and the end marker);
  // `convert` takes the record once it is read whole. Reading stops at the first failing item
  // with one box (67 from DWG, 52 from DXF); an exception answers 67 from DWG, else
  // eNotApplicable, reported once for the caller's site.
  template <class Record, class Object, class Filer, class Convert>
  static Acad::ErrorStatus readRecord(Object& object, Filer* filer, Convert convert,
                                      TRV_SourceSite site = TRV_SourceSite::current()) {
    using Port = std::conditional_t<std::is_convertible_v<Filer*, AcDbDxfFiler*>, TRV_DxfIn, TRV_DwgIn>;
    const Acad::ErrorStatus caught = Port::kDxf ? Acad::eNotApplicable : Acad::eDwgObjectImproperlyRead;
    return trvGuardedRecord(&object, kTrvWriteOpen, caught, [&] {
      long version = 0;
      Acad::ErrorStatus base = Acad::eOk;
      if constexpr (Port::kDxf) {
        base = object.dxfInFieldsRc(filer, Record::kSubclass, version);
      } else {
        base = object.dwgInFieldsRc(filer, version);
        if (base != Acad::eOk && base != Acad::eMakeMeProxy) base = Acad::eDwgObjectImproperlyRead;
      }
      if (base != Acad::eOk) return base;
      Port io(filer, Object::kSource);
      io.assumeVersion(version);
      Record record;
      record.fields(io, object);
      if (!io.ok()) return io.status();
      convert(record);
      return filer->filerStatus();
    }, site);
  }
};
