#pragma once
// The three view additions that mark the end of a bar: a coupler (the collar joining two
// bars), a thread and an anchor nut. One family: they differ only in their sizes, line
// kind, symbol, LIST name and registration, so they share this header.
#include "TRV_CAdditions.h"
#include "trv_rein_api.h"

// Declares the members every kind of the family has.
#define TRV_END_ADDITION_MEMBERS(CLASS)                                                                       \
 public:                                                                                                    \
  HOST_RX_DECLARE_MEMBERS(CLASS);                                                                           \
  /* No view, vertex 0, at the origin, unturned, no texts. */                                               \
  CLASS();                                                                                                  \
  /* The leader is shown. */                                                                                \
  CLASS(const AcDbObjectId& view, short vertex, const AcGePoint3d& insertion, double angle, const CString& text, \
        const CString& material);                                                                           \
  ~CLASS() override;                                                                                        \
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;                                              \
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;                                       \
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;                                              \
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;                                       \
  void list() const override;                                                                               \
  void getFactors(double& length, double& width, double scaleFactor) const override;                        \
  void getFactorsOutl(double& length, double& width) const override;                                        \
  void getVectors(double length, double width, AcGeVector3d& u, AcGeVector3d& w) const override;            \
  void setAdditionLine(AcGiCommonDraw* draw) const override;                                                \
  int cDrawSymbol(AcGiCommonDraw* draw, const AcGePoint3d& point, const AcGeVector3d& u, const AcGeVector3d& w, \
                  double length) const override

// A filled rectangle along the bar from the vertex.
class TRV_REIN_API TRV_CRcCoupling : public TRV_CAdditions {
  TRV_END_ADDITION_MEMBERS(TRV_CRcCoupling);
};

// A cross over the bar end.
class TRV_REIN_API TRV_CRcThread : public TRV_CAdditions {
  TRV_END_ADDITION_MEMBERS(TRV_CRcThread);
};

// The outline of a rectangle across the bar end.
class TRV_REIN_API TRV_CRcNut : public TRV_CAdditions {
  TRV_END_ADDITION_MEMBERS(TRV_CRcNut);
};

#undef TRV_END_ADDITION_MEMBERS
