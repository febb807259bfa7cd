#pragma once
// The text-block vectors of one label block in one viewport: which of its six lines were
// drawn last time, and how far the user moved each line from its computed place. Filed
// inside the owner's record, read with the owner's version.
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGeVector3d.h"
#include "trv_rein_api.h"

struct TRV_REIN_API TRV_CTextBlockVecs {
  static constexpr int kNrOfLines = 6;

  TRV_CTextBlockVecs();

  int numberOfNeededVecs() const;
  void setNeeded(int i, int needed) { m_Needed[i] = needed; }
  int getNeeded(int i) const { return m_Needed[i]; }
  void setVector(int i, const AcGeVector3d& vector) { m_Vector[i] = vector; }
  void addVector(int i, const AcGeVector3d& vector) { m_Vector[i] += vector; }
  const AcGeVector3d& getVector(int i) const { return m_Vector[i]; }
  AcGeVector3d& getVectorNc(int i) { return m_Vector[i]; }
  const AcGeVector3d& getNormal() const { return m_Normal; }
  AcGeVector3d& getNormalNc() { return m_Normal; }
  void setWidthToLeft(double width) { m_WidthToLeft = width; }
  void setWidthToRight(double width) { m_WidthToRight = width; }
  double getWidthToLeft() const { return m_WidthToLeft; }
  double getWidthToRight() const { return m_WidthToRight; }

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);

  void check() const;

  int m_Needed[kNrOfLines];
  AcGeVector3d m_Vector[kNrOfLines];
  AcGeVector3d m_Normal;
  // Worked out while drawing; not filed.
  double m_WidthToLeft = 0.0;
  double m_WidthToRight = 0.0;

 private:
  struct Record;
};
