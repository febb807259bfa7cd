// Stretching, cloning and extending a mesh field. Stretch points are the companion's grips,
// copies need the bar-view companion, and a field never extends like a curve.
#include "TRV_CAcMeshField.h"
#include "TRV_CGripAppData.h"
#include "TRV_CModuleState.h"
#include "trv_barfunctions.h"
#include "trv_companionclone.h"
#include "trv_recordframe.h"

// Stretching is expressed through the grips: the stretch points are the grip positions copied out,
// and a move turns the stretch indices into grip data for moveGripPointsAt, so both directions
// depend on the same grip order. Both clone methods hand trvCloneWithCompanionOnly the test for
// the companion and the host's clone as a lambda. The two extend overloads report eOk and change
// nothing.
Acad::ErrorStatus TRV_CAcMeshField::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    AcDbGripDataPtrArray grips;
    const Acad::ErrorStatus es = getGripPoints(grips, 0.0, 0, AcGeVector3d(0.0, 0.0, 0.0), 0);
    trvCopyGripData2PtArray(grips, stretchPoints);
    // The grip objects are owned here once getGripPoints has filled the array, so they are freed
    // after their points are copied, even when the status is a failure.
    for (int i = 0; i < grips.length(); ++i) delete grips[i];
    return es;
  });
}

Acad::ErrorStatus TRV_CAcMeshField::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    assertWriteEnabled(Adesk::kTrue, Adesk::kTrue);
    // The hull must outlive the moveGripPointsAt call, because the grip data passed on is taken
    // from it.
    TRV_CGripAppDataHull hull;
    trvCopyIntArray2AppData(indices, hull);
    return moveGripPointsAt(hull.getGripAddData(), offset, 0);
  });
}

Acad::ErrorStatus TRV_CAcMeshField::deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                              Adesk::Boolean isPrimary) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    return trvCloneWithCompanionOnly(TRV_CModuleState::getViewProtExt() != nullptr, this, clone, [&] {
      // The companion's grip stretch copies the field itself; a host copy would double it.
      if (getCurrentCmd() == "GRIP_STRETCH") {
        clone = nullptr;
        return Acad::eNotApplicable;
      }
      // The qualified call names the AcDbObject version directly; an unqualified one would come
      // back into this override.
      return AcDbObject::deepClone(owner, clone, idMap, isPrimary);
    });
  });
}

Acad::ErrorStatus TRV_CAcMeshField::wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                                Adesk::Boolean isPrimary) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    return trvCloneWithCompanionOnly(TRV_CModuleState::getViewProtExt() != nullptr, this, clone,
                                     [&] { return AcDbObject::wblockClone(owner, clone, idMap, isPrimary); });
  });
}

Acad::ErrorStatus TRV_CAcMeshField::extend(double /*newParam*/) { return Acad::eOk; }

Acad::ErrorStatus TRV_CAcMeshField::extend(Adesk::Boolean /*extendStart*/, const AcGePoint3d& /*toPoint*/) {
  return Acad::eOk;
}
