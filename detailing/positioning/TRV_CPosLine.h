#pragma once
// Line positioning: a line between two points with an 18° arrowhead at each end, labelled by
// a positioning symbol that rests beside the line, in the middle or at a distance from the
// start point.
#include "TRV_CPosOnLine.h"

class TRV_DET_API TRV_CPosLine : public TRV_CPosOnLine {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CPosLine);

  static constexpr const char* kSource = "PosLine";
  // The record's items, declared once (TRV_CPosLine.cpp).
  struct Record;

  TRV_CPosLine();
  ~TRV_CPosLine() override;

  // Puts the symbol beside the line, touching it from the side of Normal × direction.
  void setSymbolPosition();
  void commonDraw(AcGiCommonDraw* draw, const AcDbObjectId& viewportId);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  CLSID kindClassId() const override;
  void placeSymbol() override { setSymbolPosition(); }
  void drawOwnParts(AcGiCommonDraw* draw, const AcDbObjectId& viewportId) override { commonDraw(draw, viewportId); }
  bool isLine() const override { return true; }
};
