#pragma once
// The companion's region interface as a recording double that also does the work: grips
// at the vertices, grip moves and transformations of the outline, explode into the
// outline's lines and arcs, erase allowed.
#include <cstddef>
#include <string>
#include <vector>

#include "ScopedInstall.h"
#include "TRV_CRegion.h"
#include "TRV_CRegion2ARX.h"

namespace companion {

class RecordingRegion : public TRV_CRegion2ARX {
 public:
  struct Call {
    std::string operation;  // "subErase", "explode", "transformBy", "getGripPoints", "moveGripPointsAt"
    const AcDbObject* object = nullptr;
    std::vector<int> indices;    // grip moves
    AcGeVector3d offset;         // grip moves
    int flags = 0;               // erasing, or the grip operations' bit flags
    std::size_t appDataCount = 0;  // grip moves: the application data passed on
  };

  using TRV_CRegion2ARX::getGripPoints;
  using TRV_CRegion2ARX::moveGripPointsAt;

  Acad::ErrorStatus subErase(AcDbObject* object, int erasing) override;
  Acad::ErrorStatus explode(const AcDbEntity* entity, AcDbVoidPtrArray& entitySet) override;
  Acad::ErrorStatus transformBy(AcDbEntity* entity, const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGripPoints(const AcDbEntity* entity, AcDbGripDataPtrArray& grips,
                                  double curViewUnitSize, int gripSize,
                                  const AcGeVector3d& curViewDir, int bitflags) override;
  Acad::ErrorStatus moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,
                                     const AcGeVector3d& offset, int bitflags,
                                     const AcDbVoidPtrArray& appData) override;

  const std::vector<Call>& calls() const { return m_calls; }
  // What subErase answers (eOk: the erase goes through).
  Acad::ErrorStatus eraseStatus = Acad::eOk;

 private:
  std::vector<Call> m_calls;
};

// A recording region interface installed while it lives.
class InstalledRegion : public RecordingRegion {
 private:
  ScopedInstall<TRV_CRegion2ARX> m_install{this, &TRV_CRegion::getProtExt, &TRV_CRegion::setProtExt};
};

}  // namespace companion
