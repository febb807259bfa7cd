// The record by DIN 1045, filed inside the reinforcement parameters' record (v: that record's
// stored version).
//
//  #   item                      DWG       DXF                        read when
//  1-2 members 1, 2              Int16     70, 70                     always
//  3   member 3                  Double    40                         always
//  4-5 members 4, 5              Int16     70, 70                     always
//  6   member 6                  Double    40                         always
//  7   member 7                  Int16     70                         always
//  8   flag 8                    Boolean   70 Int16                   always
//  9   member 9                  Int16     70                         always
//  10  flag 10                   Boolean   290 (Boolean writer)       v >= 709
//  11  member 11                 Double    40                         v >= 709
//  12  reserved byte             chunk 1   310                        always
#include "TRV_CLoLue.h"

#include "trv_nestedrecord.h"

struct TRV_CLoLue1045::Record {
  static constexpr const char* kSource = __FILE__;
  // Members 10 and 11 came with this version of the parameters record.
  static constexpr long kMembers10And11Since = 709;

  template <class Io, class Self>
  static void fields(Io& io, Self& record) {
    io.int16(70, record.m_Int1);
    io.int16(70, record.m_Int2);
    io.real(40, record.m_Real3);
    io.int16(70, record.m_Int4);
    io.int16(70, record.m_Int5);
    io.real(40, record.m_Real6);
    io.int16(70, record.m_Int7);
    io.item(trv_kind::Bool{}, trv_kind::Int16{}, 70, record.m_Flag8);
    io.int16(70, record.m_Int9);
    if (!Io::kReading || io.version() >= kMembers10And11Since) {
      io.boolean(290, record.m_Flag10);
      io.real(40, record.m_Real11);
    }
    io.block(record.m_ReservedBlock);
  }
};

TRV_CLoLue1045::TRV_CLoLue1045() : m_Reserved{}, m_ReservedBlock(m_Reserved) {}

TRV_CLoLue1045::TRV_CLoLue1045(const TRV_CLoLue1045& other) : TRV_CLoLue1045() { *this = other; }

TRV_CLoLue1045& TRV_CLoLue1045::operator=(const TRV_CLoLue1045& other) {
  m_Int1 = other.m_Int1;
  m_Int2 = other.m_Int2;
  m_Real3 = other.m_Real3;
  m_Int4 = other.m_Int4;
  m_Int5 = other.m_Int5;
  m_Real6 = other.m_Real6;
  m_Int7 = other.m_Int7;
  m_Flag8 = other.m_Flag8;
  m_Int9 = other.m_Int9;
  m_Flag10 = other.m_Flag10;
  m_Real11 = other.m_Real11;
  m_Reserved[0] = other.m_Reserved[0];
  return *this;
}

Acad::ErrorStatus TRV_CLoLue1045::dwgInFields(AcDbDwgFiler* filer, long version) {
  return trvNestedIn<Record>(*this, filer, version);
}
Acad::ErrorStatus TRV_CLoLue1045::dwgOutFields(AcDbDwgFiler* filer) const { return trvNestedOut<Record>(*this, filer); }
Acad::ErrorStatus TRV_CLoLue1045::dxfInFields(AcDbDxfFiler* filer, long version) {
  return trvNestedIn<Record>(*this, filer, version);
}
Acad::ErrorStatus TRV_CLoLue1045::dxfOutFields(AcDbDxfFiler* filer) const { return trvNestedOut<Record>(*this, filer); }
