#pragma once
// Item readers of the value records that the bar marks and mesh fields file inside their own
// records (hook values, extract additions, spiral data). The same reading code walks both
// formats: the rows that differ between DWG and DXF are the functions here.
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectId.h"
#include "TRV_CBinBlock.h"
#include "trv_recorditems.h"

// A 16-bit count of either reader; a negative one fails the record.
template <class Reader>
bool readCount(Reader& in, int& value) {
  Adesk::Int16 stored = 0;
  if (!in.readInt16(stored)) return false;
  if (stored < 0) {
    in.fail();
    return false;
  }
  value = stored;
  return true;
}

class TRV_CValueDwgIn : public TRV_DwgItemReader {
 public:
  TRV_CValueDwgIn(AcDbDwgFiler* filer, const char* sourceName) : TRV_DwgItemReader(filer, sourceName) {}

  // A flag filed through the Boolean writer.
  template <typename T>
  void flag(T& field) {
    readBoolean(field);
  }
  // A 16-bit count; a negative one makes the record damaged (false).
  bool count(int& value) { return readCount(*this, value); }
  // An entity reference; `keep` tells whether it is to be kept (a null id is not).
  bool entityId(AcDbObjectId& id, bool& keep) {
    AcDbHardPointerId stored;
    if (!check(filer()->readHardPointerId(&stored))) return false;
    id = stored;
    keep = !id.isNull();
    return true;
  }
  template <int N>
  void block(TRV_CBinBlock<N>& block) {
    if (ok()) take(block.dwgInFields(filer()));
  }
  template <class Record, class... Args>
  void nested(Record& record, Args... args) {
    if (ok()) take(record.dwgInFields(filer(), args...));
  }
};

class TRV_CValueDxfIn : public TRV_DxfItemReader {
 public:
  TRV_CValueDxfIn(AcDbDxfFiler* filer, const char* sourceName) : TRV_DxfItemReader(filer, sourceName) {}

  // Flags are taken whole, as the DWG reader takes them: the Boolean writer keeps the full
  // integer.
  template <typename T>
  void flag(T& field) {
    readBoolean(field);
  }
  bool count(int& value) { return readCount(*this, value); }
  // Every reference item is kept, a null one included.
  bool entityId(AcDbObjectId& id, bool& keep) {
    keep = readObjectId(id);
    return keep;
  }
  template <int N>
  void block(TRV_CBinBlock<N>& block) {
    if (ok()) take(block.dxfInFields(filer()));
  }
  template <class Record, class... Args>
  void nested(Record& record, Args... args) {
    if (ok()) take(record.dxfInFields(filer(), args...));
  }
};
