#pragma once
// What area, line and single positioning share over the symbol: they draw their own parts per
// viewport only (leaders and lines follow the viewport's scale), snap and move grips alike, and
// file a part of their own after the symbol's record, opened by its version and closed by a
// reserved byte.
#include "TRV_CPosSymbol.h"

class TRV_DET_API TRV_CPosKindBase : public TRV_CPosSymbol {
 public:
  static constexpr Adesk::UInt32 kCurrentVersionNumber = 1;

  using TRV_CPosSymbol::TRV_CPosSymbol;

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;
  void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) override;
  using AcDbEntity::getOsnapPoints;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  using AcDbEntity::moveGripPointsAt;
  Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  // A single moved grip goes through its index, then the entity's own move answers.
  Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                     const int bitflags) override;
  Acad::ErrorStatus getClassID(CLSID* classId) const override;

 protected:
  // The class id of the kind.
  virtual CLSID kindClassId() const = 0;
  // The class's own parts after the symbol: its line or its leaders (its commonDraw).
  virtual void drawOwnParts(AcGiCommonDraw* draw, const AcDbObjectId& viewportId) = 0;

  // Closes each class's part of the record.
  char m_Reserved[1];
  TRV_CBinBlock<1> m_ReservedBlock{m_Reserved};
};
