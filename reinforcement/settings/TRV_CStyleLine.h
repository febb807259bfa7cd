#pragma once
// The line element of the drawing styles: linetype, colour, a length and lineweight. Owners
// (reinforcement style, mesh style, running-metre objects) keep it by value and file it
// inside their own records with their own record version.
#include "AcDb.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "CString.h"
#include "gl_tolerances.h"

class AcDbDwgFiler;
class AcDbDxfFiler;
class AcDbLinetypeTable;

// The unset value of optional doubles in style records: the negated largest float, held as
// a double.
inline constexpr double kTrvUnsetDouble = -3.4028234663852886e38;
inline bool trv_isUnsetDouble(double value) { return gl_equal(value, kTrvUnsetDouble); }

struct TRV_CStyleLine {
  // The linetype of string 4 of the module's table, loaded at the first construction while
  // the module is loaded; colour 2, no length, the default lineweight.
  TRV_CStyleLine();
  TRV_CStyleLine(const TRV_CStyleLine&) = default;
  TRV_CStyleLine& operator=(const TRV_CStyleLine&) = default;
  ~TRV_CStyleLine() = default;

  // Reads the layout of the owner's record version. With a linetype table (open for read;
  // null for no check) a stored name the table lacks becomes `replacement`, with a hint on
  // the command line once per run of the same missing name. `lastMissing` and
  // `repeatCount` are the owner's running state for one record read (start: "", 0).
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version, AcDbLinetypeTable* table,
                                const CString& replacement, CString& lastMissing,
                                int& repeatCount);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  // Items by position; the owner checks the name with checkLinetype.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);
  // The name check of dwgInFields, for a record read otherwise (DXF): a drawing reads alike in
  // both forms.
  void checkLinetype(AcDbLinetypeTable* table, const CString& replacement, CString& lastMissing, int& repeatCount);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  CString m_Linetype;  // "_bylayer" and "_byblock" stand for the layer's and the entity's
  Adesk::Int16 m_Color = 2;
  double m_Length = kTrvUnsetDouble;
  AcDb::LineWeight m_LineWeight = AcDb::kLnWtByLwDefault;

 private:
  struct Record;
};
