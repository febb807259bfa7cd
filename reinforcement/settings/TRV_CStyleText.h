#pragma once
// The text element of the drawing styles: text style, colour, a factor, text height and
// lineweight. Filed inside its owner's record with the owner's record version.
#include "AcDb.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "CString.h"
#include "TRV_CStyleLine.h"  // kTrvUnsetDouble

class AcDbDwgFiler;
class AcDbDxfFiler;
class AcDbTextStyleTable;

struct TRV_CStyleText {
  TRV_CStyleText() = default;
  TRV_CStyleText(const TRV_CStyleText&) = default;
  TRV_CStyleText& operator=(const TRV_CStyleText&) = default;
  ~TRV_CStyleText() = default;

  // As TRV_CStyleLine::dwgInFields, with the text-style table. A given table is closed
  // after the name check: the caller hands over an open table for each call.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version, AcDbTextStyleTable* table,
                                const CString& replacement, CString& lastMissing,
                                int& repeatCount);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  // Items by position; the owner checks the name with checkTextStyle.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);
  // The name check of dwgInFields, for a record read otherwise (DXF): a drawing reads alike in
  // both forms. A given table is closed, as there.
  void checkTextStyle(AcDbTextStyleTable* table, const CString& replacement, CString& lastMissing, int& repeatCount);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  CString m_Textstyle;
  Adesk::Int16 m_Color = 2;
  double m_Factor = kTrvUnsetDouble;  // filed and copied only
  double m_Height = 3.5;              // before scaling
  AcDb::LineWeight m_LineWeight = AcDb::kLnWtByLwDefault;

 private:
  struct Record;
};
