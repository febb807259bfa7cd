/*
 * Supplies the default behaviour of the object model: no cloning, copying or ordering, and
 * equality by identity. Questions about class and protocol are passed to the class object that
 * isA() returns.
 */
#include "AcRxObject.h"

#include "AcRxClass.h"

HOST_RX_DEFINE_MEMBERS(AcRxObject)

AcRxObject::~AcRxObject() = default;

AcRxObject* AcRxObject::clone() const { return nullptr; }

Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject*) { return Acad::eNotApplicable; }

Adesk::Boolean AcRxObject::isEqualTo(const AcRxObject* other) const {
  return other == this ? Adesk::kTrue : Adesk::kFalse;
}

AcRx::Ordering AcRxObject::comparedTo(const AcRxObject*) const { return AcRx::kNotOrderable; }

// Without a class object there is nothing to compare, and the answer is yes for whatever class is
// asked.
bool AcRxObject::isKindOf(const AcRxClass* aClass) const {
  const AcRxClass* mine = isA();
  if (mine == nullptr) return true;
  return mine->isDerivedFrom(aClass);
}

AcRxObject* AcRxObject::x(const AcRxClass* protocolClass) const { return queryX(protocolClass); }

AcRxObject* AcRxObject::queryX(const AcRxClass* protocolClass) const {
  const AcRxClass* mine = isA();
  return mine ? mine->queryX(protocolClass) : nullptr;
}
