#pragma once
// Item readers for the value records that the settings objects file inside their own
// records (style elements, steel-list data, anchorage records). Items are taken in order.
// Reading stops at the first failing call: the assertion box is shown once, for that call,
// and the fields not yet read keep their values. DXF items are taken by position, but each
// item's value kind is checked before its member is read: a missing item or one of another
// kind is a bad DXF sequence (52).
#include <source_location>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "AdsTypes.h"
#include "CString.h"

class AcGeVector3d;

// Raises the assertion box with the status text, the source name and the caller's line for
// a failing status; answers whether the status was eOk.
bool trvCheckFiling(Acad::ErrorStatus status, const char* sourceName,
                    std::source_location where = std::source_location::current());

class TRV_DwgItemReader {
 public:
  TRV_DwgItemReader(AcDbDwgFiler* filer, const char* sourceName)
      : m_pFiler(filer), m_SourceName(sourceName) {}

  bool ok() const { return m_Ok; }
  Acad::ErrorStatus status() const { return m_pFiler->filerStatus(); }
  AcDbDwgFiler* filer() const { return m_pFiler; }

  void readInt16(Adesk::Int16& value, std::source_location where = std::source_location::current());
  // A 16-bit item widened with its sign.
  void readInt16(Adesk::Int32& value, std::source_location where = std::source_location::current());
  void readInt16(AcDb::LineWeight& value, std::source_location where = std::source_location::current());
  void readBoolean(Adesk::Int32& value, std::source_location where = std::source_location::current());
  void readDouble(double& value, std::source_location where = std::source_location::current());
  void readVector3d(AcGeVector3d& value, std::source_location where = std::source_location::current());
  void readString(CString& value, std::source_location where = std::source_location::current());
  // Records a failure of a call made outside the reader (a binary block, say).
  void check(Acad::ErrorStatus status, std::source_location where = std::source_location::current());

 private:
  bool take(Acad::ErrorStatus status, const std::source_location& where);

  AcDbDwgFiler* m_pFiler;
  const char* m_SourceName;
  bool m_Ok = true;
};

class TRV_DxfItemReader {
 public:
  TRV_DxfItemReader(AcDbDxfFiler* filer, const char* sourceName)
      : m_pFiler(filer), m_SourceName(sourceName) {}

  bool ok() const { return m_Ok; }
  Acad::ErrorStatus status() const { return m_pFiler->filerStatus(); }

  // Integer items (any integer group) by their low 16 bits, widened with their sign.
  void readInt16(Adesk::Int16& value, std::source_location where = std::source_location::current());
  void readInt16(Adesk::Int32& value, std::source_location where = std::source_location::current());
  void readInt16(AcDb::LineWeight& value, std::source_location where = std::source_location::current());
  // An integer item whole (the Boolean writers keep the full integer).
  void readInt32(Adesk::Int32& value, std::source_location where = std::source_location::current());
  void readDouble(double& value, std::source_location where = std::source_location::current());
  void readVector3d(AcGeVector3d& value, std::source_location where = std::source_location::current());
  void readString(CString& value, std::source_location where = std::source_location::current());
  // The next item when it is a binary chunk; null after a failure. The bytes belong to the
  // filer.
  const resbuf* readBinary(std::source_location where = std::source_location::current());

 private:
  // The next item when it has the kind (integers: either width); null after a failure.
  const resbuf* next(bool (*kindFits)(const resbuf&), const std::source_location& where);

  AcDbDxfFiler* m_pFiler;
  const char* m_SourceName;
  bool m_Ok = true;
  resbuf m_Item{};
};

// ---- names of the style elements ----

// The linetype or text-style name check of the style elements' DWG readers. `tableLacksName`
// is true only when a table was given and has no record of `stored`. The repeat count
// restarts whenever `stored` differs from the last missing name; a missing name is reported
// (kind word: string `kindId` of the module's table) only when the count is 0, and is
// replaced by `replacement`. Answers the name the element takes.
CString trvCheckStyleElementName(const CString& stored, bool tableLacksName, UINT kindId,
                                 const char* kindFallback, const CString& replacement,
                                 CString& lastMissing, int& repeatCount);
