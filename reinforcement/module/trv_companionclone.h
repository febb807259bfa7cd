#pragma once
// Copies of the reinforcement objects are the companion application's work: the host's clone
// runs only while the companion is loaded; without it nothing is cloned.
#include "AcDbObject.h"

template <class HostClone>
Acad::ErrorStatus trvCloneWithCompanionOnly(bool companionLoaded, const AcDbObject* object, AcDbObject*& clone,
                                            HostClone hostClone) {
  if (companionLoaded) return hostClone();
  object->assertReadEnabled();
  clone = nullptr;
  return Acad::eOk;
}
