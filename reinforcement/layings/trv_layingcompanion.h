#pragma once
// The laying views hand their entity operations to the companion application; without it a
// view stays as it is and answers eOk.
#include "TRV_CViewObject.h"
#include "TRV_CViewObject2ARX.h"
#include "trv_recordframe.h"

// Runs the companion's answer, or answers eOk without the companion; a failure inside it is
// reported once and answered with eNotApplicable.
template <class View, class Call>
Acad::ErrorStatus trvAskCompanion(View* view, Call&& call) {
  return trvGuarded(view, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CViewObject2ARX* protExt = TRV_CViewObject::getProtExt();
    return protExt != nullptr ? call(protExt) : Acad::eOk;
  });
}
