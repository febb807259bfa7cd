#pragma once
// The common part of the older model objects of a laying: the set list, its sets of bars and
// their single bars. Drawings of older versions keep a laying's data in them; the current
// format keeps it in the laying views. While its DWG record is read each object hands its
// data to its own view (view 0), re-links the views and erases itself, so that none is ever
// saved: the writers write nothing of their own.
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectId.h"
#include "TRV_CRcBase.h"
#include "trv_recorditems.h"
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

  // The frame of the readers: the model-object part, the class's fields (`fields` takes the
  // item reader and the stored version), the chunk and the end marker; `convert` runs after a
  // whole record. Reading stops at the first failing item (67 from DWG, 52 from DXF).
  template <class Block, class Fields, class Convert>
  Acad::ErrorStatus readDwgRecord(AcDbDwgFiler* filer, const char* source, Block& chunk, Fields fields,
                                  Convert convert) {
    long version = 0;
    const Acad::ErrorStatus base = dwgInFieldsRc(filer, version);
    if (base == Acad::eMakeMeProxy) return base;
    if (base != Acad::eOk) return Acad::eDwgObjectImproperlyRead;
    TRV_DwgItemReader in(filer, source);
    fields(in, version);
    if (in.ok()) in.check(chunk.dwgInFields(filer));
    Adesk::Int32 marker = 0;
    if (!in.readInt32(marker)) return Acad::eDwgObjectImproperlyRead;
    convert();
    return filer->filerStatus();
  }
  template <class Block, class Fields, class Convert>
  Acad::ErrorStatus readDxfRecord(AcDbDxfFiler* filer, const char* subclass, const char* source, Block& chunk,
                                  Fields fields, Convert convert) {
    long version = 0;
    const Acad::ErrorStatus base = dxfInFieldsRc(filer, subclass, version);
    if (base != Acad::eOk) return base;
    TRV_DxfItemReader in(filer, source);
    fields(in, version);
    if (const resbuf* block = in.readBinary()) chunk.dxfInFields(*block);
    Adesk::Int32 marker = 0;
    if (!in.readInt32(marker)) return Acad::eBadDxfSequence;
    convert();
    return filer->filerStatus();
  }
};
