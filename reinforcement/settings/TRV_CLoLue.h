#pragma once
// The anchorage and lap-length records. The companion application fills and interprets
// them; these modules create them with defaults, copy and file them, so their members
// carry their positions for names.
#include <cstddef>

#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "TRV_CBinBlock.h"

class AcDbDwgFiler;
class AcDbDxfFiler;

// The record of the older rule set. Its 40 bytes are bytes 8 to 47 of the reinforcement
// parameters' fixed block, so the layout is part of the file format.
struct TRV_CLoLue {
  Adesk::Int32 m_Values[7] = {1, 1, 2, 2, 1, 3, 1};  // bytes 0-27
  Adesk::Int32 m_Spare = 0;                          // bytes 28-31: alignment, filed as 0
  double m_Real = 1.0;                               // bytes 32-39
};
static_assert(sizeof(TRV_CLoLue) == 40 && offsetof(TRV_CLoLue, m_Real) == 32,
              "the record is 40 bytes of the parameters' block");

// The record by DIN 1045, filed inside the reinforcement parameters' record; its readers
// take that record's stored version.
class TRV_CLoLue1045 {
 public:
  TRV_CLoLue1045();
  TRV_CLoLue1045(const TRV_CLoLue1045& other);
  TRV_CLoLue1045& operator=(const TRV_CLoLue1045& other);
  ~TRV_CLoLue1045() = default;

  // Members 10 and 11 are read from version 709 on; older records leave them as they are.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  Adesk::Int32 m_Int1 = 0;
  Adesk::Int32 m_Int2 = 0;
  double m_Real3 = 500.0;
  Adesk::Int32 m_Int4 = 0;
  Adesk::Int32 m_Int5 = 0;
  double m_Real6 = 1.0;
  Adesk::Int32 m_Int7 = 0;
  Adesk::Int32 m_Flag8 = 0;
  Adesk::Int32 m_Int9 = 0;
  Adesk::Int32 m_Flag10 = 0;
  double m_Real11 = 0.0;

 private:
  struct Record;
  char m_Reserved[1];
  TRV_CBinBlock<1> m_ReservedBlock;  // binds and zeroes m_Reserved
};
