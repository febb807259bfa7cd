// The hatch-curve reactor's records, after the object part.
//
//  #   item                        DWG               DXF      read when
//  -   subclass marker             -                 100 "TRVIhatchCurveReactor"
//  1   version 2                   UInt16            70
//  2   curve                       soft pointer      330
//  3   hatch type                  Int16             71
//  4   flag                        Int16             72
//  5   direction option            Int16             73
//  6   symbol block                soft pointer      331
//  7   from the start of the curve Boolean           290
//  8   spacing                     Double            40
//  9   scale                       Double            41
// 10   start width                 Double            42
// 11   end width                   Double            43
// 12   insertion option            Int16             74
// 13   offset                      Vector3d          10
// 14   start parameter             Double            44
// 15   end parameter               Double            45
// 16   number of symbols           Int32             90 (non-null ids only)
// 17   the symbol ids              soft pointers     330 each (DXF: non-null ids only)
// 18   spare byte                  chunk             310
// 19   angle                       Double            46       version > 1
// 20   count fixed                 Int16             75       version > 1
// 21   spacing fixed               Int16             76       version > 1
//
// No end marker and no older-version warning. The DXF record is read in this fixed order and
// every group code but the symbol ids' is checked. Reading replaces the symbol list; an id that
// no longer names an object is dropped, the stored count kept.
#include <string>

#include "AcDbDxfFiler.h"
#include "HostReadNotices.h"
#include "TRVIhatchCurveReactor.h"
#include "trv_recordfields.h"

struct TRVIhatchCurveReactor::Record {
  using Parent = AcDbObject;
  static constexpr const char* kSource = TRVIhatchCurveReactor::kSource;
  static constexpr const char* kSubclass = "TRVIhatchCurveReactor";

  template <class Io, class Reactor>
  static void fields(Io& io, Reactor& r) {
    trvCheckedVersion16(io, kCurrentVersion);
    io.softId(330, r.m_CurveId);
    io.int16(71, r.m_HatchType);
    io.int16(72, r.m_Flag);
    io.int16(73, r.m_DirNormal);
    io.softId(331, r.m_BlkRecId);
    io.boolean(290, r.m_FromStartCurve);
    io.real(40, r.m_InsDist);
    io.real(41, r.m_Scalefact);
    io.real(42, r.m_StartWidth);
    io.real(43, r.m_EndWidth);
    io.int16(74, r.m_InsFlag);
    io.vector(10, r.m_Offvec);
    io.real(44, r.m_StartParam);
    io.real(45, r.m_EndParam);
    symbols(io, r);
    io.block(r.m_ReservedBlock);
    if (io.version() > kLastVersionWithoutAngle) {
      io.real(46, r.m_Ang);
      io.int16(75, r.m_FixAnz);
      io.int16(76, r.m_FixDist);
    }
  }

  // The symbol ids are taken by their kind; the stored count is kept.
  template <class Io, class Reactor>
  static void symbols(Io& io, Reactor& r) {
    trvCheckCodes(io, nullptr);
    const Adesk::Int32 count = trvSoftIdList(io, 90, 330, r.m_SymbIds);
    if constexpr (Io::kReading) {
      if (io.ok()) r.m_AnzSymb = count;
      // The list keeps no empty places: a file's null (or, in DWG, invalid) entries leave it.
      if (io.ok() && r.m_SymbIds.length() < count)
        HostReadNotices::tellValueTakenInRecord(
            "the list of " + std::to_string(count) + " symbols (group 330) names nothing at " +
            std::to_string(count - r.m_SymbIds.length()) + " of its places: those are left out, " +
            std::to_string(r.m_SymbIds.length()) + " kept");
    }
    trvCheckCodes(io, kTrvExpectedCode);
  }
};

Acad::ErrorStatus TRVIhatchCurveReactor::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvDwgOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRVIhatchCurveReactor::dwgInFields(AcDbDwgFiler* filer) {
  return trvReadRecordNotApplicableOnException<Record, TRV_DwgIn>(this, filer);
}

Acad::ErrorStatus TRVIhatchCurveReactor::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvDxfOutRecord<Record>(this, filer);
}

// A record without the subclass marker, or of another subclass, is damage (52).
Acad::ErrorStatus TRVIhatchCurveReactor::dxfInFields(AcDbDxfFiler* filer) {
  return trvDxfInRecord<Record>(this, filer);
}
