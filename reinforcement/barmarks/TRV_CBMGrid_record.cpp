// The bar-mark grid's record, after the entity part.
//
//  #   item                       DWG       DXF            read when
//  -   subclass marker            -         100 "TRV_CBMGridGrid"
//  1   version 807                Int32     90             always
//  2   insertion point            Point3d   10             always
//  3   cells in one row           Int16     70             always
//  4   grid type                  Int16     70             version > 699 (else kept)
//  5   reserved block (1 byte)    chunk     310            always
//  6   end marker 48664173        Int32     90             always, not compared
//
// DXF items are taken by position (their kinds are checked). A stored grid type outside the
// two kinds is kept as it is; check reports it.
#include "TRV_CBMGrid.h"
#include "trv_recordfields.h"

struct TRV_CBMGrid::Record {
  using Parent = AcDbEntity;
  static constexpr const char* kSource = TRV_CBMGrid::kSource;
  static constexpr const char* kSubclass = "TRV_CBMGridGrid";

  template <class Io, class Grid>
  static void fields(Io& io, Grid& grid) {
    io.version(kCurrentVersion, "VuzudirE.VAD");
    io.point(10, grid.m_InsertPt);
    io.int16(70, grid.m_NrInOneRow);
    if (io.version() > kLastUntypedVersion) io.int16(70, grid.m_GridType);
    io.block(grid.m_ReservedBlock);
    io.marker();
  }
};

Acad::ErrorStatus TRV_CBMGrid::dwgOutFields(AcDbDwgFiler* filer) const { return trvDwgOutRecord<Record>(this, filer); }
Acad::ErrorStatus TRV_CBMGrid::dwgInFields(AcDbDwgFiler* filer) { return trvDwgInRecord<Record>(this, filer); }
Acad::ErrorStatus TRV_CBMGrid::dxfOutFields(AcDbDxfFiler* filer) const { return trvDxfOutRecord<Record>(this, filer); }
Acad::ErrorStatus TRV_CBMGrid::dxfInFields(AcDbDxfFiler* filer) { return trvDxfInRecord<Record>(this, filer); }
